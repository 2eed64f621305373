// ZrXmlNode: tree operations, attribute table and the UTF-8 export the reader reads back into an equal tree.
#include "core/ZrXmlNode.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"

#include <atomic>
#include <new>

ZrXmlNode::ReportErrorFunction ZrXmlNode::s_pReportError = nullptr;

namespace
{
ZrConstString16 CutAtZero(const ZrStringBase16& name)
{
    u32 n = 0;
    while (n < name.m_uLength && name.m_pText[n] != 0)
        ++n;
    return ZrConstString16(name.m_pText, n);
}

} // namespace

//-----------------------------------------------------------------------------
// Life
//-----------------------------------------------------------------------------

ZrXmlNode::~ZrXmlNode()
{
    for (u32 i = 0; i < m_uChildCount; ++i) {
        m_ppChildren[i]->m_pParent = nullptr;
        Release(m_ppChildren[i]);
    }
    ZrAllocator::Free(m_ppChildren);
    for (u32 i = 0; i < m_uAttributeCount; ++i)
        m_pAttributes[i].~Attribute();
    ZrAllocator::Free(m_pAttributes);
    ZrAllocator::Free(m_puAttributeIndex);
}

void ZrXmlNode::AddRef(ZrXmlNode* node)
{
    if (node)
        std::atomic_ref<i32>(node->m_iRefCount).fetch_add(1, std::memory_order_relaxed);
}

void ZrXmlNode::Release(ZrXmlNode* node)
{
    if (!node)
        return;
    if (std::atomic_ref<i32>(node->m_iRefCount).fetch_sub(1, std::memory_order_acq_rel) == 1) {
        node->~ZrXmlNode();
        ZrAllocator::Free(node);
    }
}

i32 ZrXmlNode::GetRefCount() const
{
    return std::atomic_ref<i32>(const_cast<i32&>(m_iRefCount)).load();
}

ZrRefPtr<ZrXmlNode> ZrXmlNode::CreateNode(ZrXmlNode* parent, const ZrStringBase16& name)
{
    void* memory = ZrAllocator::Alloc(sizeof(ZrXmlNode), alignof(ZrXmlNode));
    if (!memory) {
        ZR_LOG_ERROR("Out of memory for an XML node\n");
        return ZrRefPtr<ZrXmlNode>();
    }
    ZrRefPtr<ZrXmlNode> node(new (memory) ZrXmlNode());
    node->m_strName = name;
    if (parent)
        parent->AttachChild(node.Get());
    return node;
}

//-----------------------------------------------------------------------------
// Children
//-----------------------------------------------------------------------------

bool ZrXmlNode::GrowChildren()
{
    if (m_uChildCount < m_uChildCapacity)
        return true;
    const u32 capacity = m_uChildCapacity ? m_uChildCapacity * 2 : 4;
    void* grown = ZrAllocator::Realloc(m_ppChildren, capacity * sizeof(ZrXmlNode*), alignof(ZrXmlNode*));
    if (!grown) {
        ZR_LOG_ERROR("Out of memory for XML children\n");
        return false;
    }
    m_ppChildren = static_cast<ZrXmlNode**>(grown);
    m_uChildCapacity = capacity;
    return true;
}

ZrXmlNode* ZrXmlNode::RemoveAt(u32 index)
{
    ZrXmlNode* child = m_ppChildren[index];
    for (u32 i = index + 1; i < m_uChildCount; ++i)
        m_ppChildren[i - 1] = m_ppChildren[i];
    --m_uChildCount;
    child->m_pParent = nullptr;
    return child;
}

void ZrXmlNode::InsertAt(u32 index, ZrXmlNode* child)
{
    if (!GrowChildren()) {
        Release(child);
        return;
    }
    for (u32 i = m_uChildCount; i > index; --i)
        m_ppChildren[i] = m_ppChildren[i - 1];
    m_ppChildren[index] = child;
    ++m_uChildCount;
    child->m_pParent = this;
}

bool ZrXmlNode::IsSelfOrAncestor(const ZrXmlNode* node) const
{
    // Attaching an ancestor would make a cycle that nothing could free, so it is refused like the node itself.
    for (const ZrXmlNode* p = this; p; p = p->m_pParent)
        if (p == node)
            return true;
    return false;
}

// Takes the child out of its former parent; the caller receives one reference either way.
static ZrXmlNode* TakeOut(ZrXmlNode* child)
{
    ZrXmlNode* parent = child->GetParent();
    if (parent) {
        ZrRefPtr<ZrXmlNode> held = parent->DetachChild(child);
        if (held)
            return held.Detach();
    }
    ZrXmlNode::AddRef(child);
    return child;
}

ZrRefPtr<ZrXmlNode> ZrXmlNode::AddChild(const ZrStringBase16& name)
{
    return CreateNode(this, name);
}

void ZrXmlNode::AttachChild(ZrXmlNode* child)
{
    if (!child)
        return;
    if (IsSelfOrAncestor(child)) {
        ZR_LOG_WARNING("Cannot attach an XML node to itself\n");
        return;
    }
    ZrXmlNode* held = TakeOut(child);
    InsertAt(m_uChildCount, held);
}

void ZrXmlNode::InsertChildBefore(ZrXmlNode* position, ZrXmlNode* child)
{
    if (!child)
        return;
    if (IsSelfOrAncestor(child)) {
        ZR_LOG_WARNING("Cannot attach an XML node to itself\n");
        return;
    }
    if (position == child && child->m_pParent == this)
        return;
    ZrXmlNode* held = TakeOut(child);
    u32 index = 0;
    if (position) {
        index = m_uChildCount;
        for (u32 i = 0; i < m_uChildCount; ++i) {
            if (m_ppChildren[i] == position) {
                index = i;
                break;
            }
        }
        if (index == m_uChildCount)
            ZR_LOG_WARNING("You cannot specify a position node that is not a child\n");
    }
    InsertAt(index, held);
}

ZrRefPtr<ZrXmlNode> ZrXmlNode::DetachChild(ZrXmlNode* child)
{
    ZrRefPtr<ZrXmlNode> result;
    if (!child || child->m_pParent != this)
        return result;
    for (u32 i = 0; i < m_uChildCount; ++i) {
        if (m_ppChildren[i] == child) {
            result.Adopt(RemoveAt(i));
            break;
        }
    }
    return result;
}

ZrXmlNode* ZrXmlNode::FindChild(const ZrStringBase16& name, u32* index) const
{
    for (u32 i = index ? *index : 0; i < m_uChildCount; ++i) {
        if (ZrSameText(m_ppChildren[i]->m_strName, name)) {
            if (index)
                *index = i + 1;
            return m_ppChildren[i];
        }
    }
    return nullptr;
}

bool ZrXmlNode::GetRequiredChild(const ZrStringBase16& name, ZrGameStream* stream, ZrXmlNode** child) const
{
    ZrXmlNode* found = FindChild(name);
    if (child)
        *child = found;
    if (found)
        return true;
    const ZrString8 message = ZrString8("Cannot find a <%1> child in the <%2> node").Arg(name).Arg(m_strName);
    if (s_pReportError)
        s_pReportError(stream, message);
    else
        ZR_LOG_WARNING("%s\n", message.CStr());
    return false;
}

u32 ZrXmlNode::CountNodes() const
{
    u32 count = 1;
    for (u32 i = 0; i < m_uChildCount; ++i)
        count += m_ppChildren[i]->CountNodes();
    return count;
}

//-----------------------------------------------------------------------------
// Attributes
//-----------------------------------------------------------------------------

u32 ZrXmlNode::HashName(const ZrStringBase16& name)
{
    u32 hash = 2166136261u;
    for (u32 i = 0; i < name.m_uLength; ++i)
        hash = (hash ^ name.m_pText[i]) * 16777619u;
    return hash;
}

void ZrXmlNode::IndexAttribute(u32 position)
{
    if (m_uAttributeCount <= INDEX_THRESHOLD)
        return;
    if (!m_puAttributeIndex || m_uAttributeCount * 2 > m_uAttributeIndexSize) {
        u32 size = 64;
        while (size < m_uAttributeCount * 4)
            size *= 2;
        u32* index = static_cast<u32*>(ZrAllocator::Alloc(size * sizeof(u32), alignof(u32)));
        if (!index) {
            // Without an index the linear search answers.
            ZrAllocator::Free(m_puAttributeIndex);
            m_puAttributeIndex = nullptr;
            m_uAttributeIndexSize = 0;
            return;
        }
        ZrAllocator::Free(m_puAttributeIndex);
        m_puAttributeIndex = index;
        m_uAttributeIndexSize = size;
        for (u32 i = 0; i < size; ++i)
            index[i] = 0;
        for (u32 i = 0; i < m_uAttributeCount; ++i) {
            u32 slot = HashName(m_pAttributes[i].m_strName) & (size - 1);
            while (index[slot])
                slot = (slot + 1) & (size - 1);
            index[slot] = i + 1;
        }
        return;
    }
    u32 slot = HashName(m_pAttributes[position].m_strName) & (m_uAttributeIndexSize - 1);
    while (m_puAttributeIndex[slot])
        slot = (slot + 1) & (m_uAttributeIndexSize - 1);
    m_puAttributeIndex[slot] = position + 1;
}

const ZrXmlNode::Attribute* ZrXmlNode::Lookup(const ZrStringBase16& name) const
{
    // The index covers every attribute once it exists (attributes are never removed).
    if (m_puAttributeIndex && m_uAttributeCount > INDEX_THRESHOLD) {
        u32 slot = HashName(name) & (m_uAttributeIndexSize - 1);
        while (m_puAttributeIndex[slot]) {
            const Attribute& a = m_pAttributes[m_puAttributeIndex[slot] - 1];
            if (ZrSameText(a.m_strName, name))
                return &a;
            slot = (slot + 1) & (m_uAttributeIndexSize - 1);
        }
        return nullptr;
    }
    for (u32 i = 0; i < m_uAttributeCount; ++i)
        if (ZrSameText(m_pAttributes[i].m_strName, name))
            return &m_pAttributes[i];
    return nullptr;
}

ZrXmlNode::Attribute* ZrXmlNode::Lookup(const ZrStringBase16& name)
{
    return const_cast<Attribute*>(static_cast<const ZrXmlNode*>(this)->Lookup(name));
}

bool ZrXmlNode::FindAttribute(const ZrStringBase16& name, ZrString16& out) const
{
    const Attribute* attribute = Lookup(CutAtZero(name));
    if (!attribute)
        return false;
    out = attribute->m_strValue;
    return true;
}

bool ZrXmlNode::GetAttribute(const ZrStringBase16& name, ZrString16& out) const
{
    return FindAttribute(name, out);
}

bool ZrXmlNode::GetAttribute(const char16_t* name, ZrString16& out) const
{
    return FindAttribute(ZrConstString16(name), out);
}

bool ZrXmlNode::HasAttribute(const ZrStringBase16& name) const
{
    return Lookup(CutAtZero(name)) != nullptr;
}

const ZrString16* ZrXmlNode::FindAttributeValue(const ZrStringBase16& name) const
{
    const Attribute* attribute = Lookup(CutAtZero(name));
    return attribute ? &attribute->m_strValue : nullptr;
}

ZrString16& ZrXmlNode::GetOrAddAttribute(const ZrStringBase16& name)
{
    const ZrConstString16 key = CutAtZero(name);
    if (Attribute* found = Lookup(key))
        return found->m_strValue;
    if (m_uAttributeCount == m_uAttributeCapacity) {
        const u32 capacity = m_uAttributeCapacity ? m_uAttributeCapacity * 2 : 4;
        Attribute* grown = static_cast<Attribute*>(ZrAllocator::Alloc(capacity * sizeof(Attribute), alignof(Attribute)));
        for (u32 i = 0; i < m_uAttributeCount; ++i) {
            new (&grown[i]) Attribute{static_cast<ZrString16&&>(m_pAttributes[i].m_strName), static_cast<ZrString16&&>(m_pAttributes[i].m_strValue)};
            m_pAttributes[i].~Attribute();
        }
        ZrAllocator::Free(m_pAttributes);
        m_pAttributes = grown;
        m_uAttributeCapacity = capacity;
    }
    Attribute* added = new (&m_pAttributes[m_uAttributeCount++]) Attribute();
    added->m_strName = key;
    IndexAttribute(m_uAttributeCount - 1);
    return added->m_strValue;
}

void ZrXmlNode::SetAttribute(const ZrStringBase16& name, const ZrStringBase16& text, const ZrStringBase16& defaultText)
{
    GetOrAddAttribute(name) = text.IsEmpty() ? defaultText : text;
}

void ZrXmlNode::SetAttributeFromText(const ZrStringBase16& name, const char* text)
{
    ZrString16 wide;
    wide.FromString8(ZrConstString8(text));
    GetOrAddAttribute(name) = wide;
}

void ZrXmlNode::SetAttributeOrNumber(const ZrStringBase16& name, const ZrStringBase16& text, i32 number)
{
    if (!text.IsEmpty()) {
        GetOrAddAttribute(name) = text;
        return;
    }
    ZrString16 digits;
    digits.SetNumber(number);
    GetOrAddAttribute(name) = digits;
}

//-----------------------------------------------------------------------------
// Work list
//-----------------------------------------------------------------------------

ZrXmlNodeWorkList::~ZrXmlNodeWorkList()
{
    while (m_uCount)
        ZrXmlNode::Release(m_ppNodes[--m_uCount]);
    ZrAllocator::Free(m_ppNodes);
}

void ZrXmlNodeWorkList::Push(ZrXmlNode* node)
{
    if (m_uCount == m_uCapacity) {
        const u32 capacity = m_uCapacity ? m_uCapacity * 2 : 32;
        m_ppNodes = static_cast<ZrXmlNode**>(ZrAllocator::Realloc(m_ppNodes, capacity * sizeof(ZrXmlNode*), alignof(ZrXmlNode*)));
        m_uCapacity = capacity;
    }
    ZrXmlNode::AddRef(node);
    m_ppNodes[m_uCount++] = node;
}

void ZrXmlNodeWorkList::PushChildren(ZrXmlNode* node)
{
    for (u32 i = node->GetChildCount(); i > 0; --i)
        Push(node->GetChild(i - 1));
}

ZrRefPtr<ZrXmlNode> ZrXmlNodeWorkList::Pop()
{
    ZrRefPtr<ZrXmlNode> node;
    node.Adopt(m_ppNodes[--m_uCount]);
    return node;
}

//-----------------------------------------------------------------------------
// Export
//-----------------------------------------------------------------------------

namespace
{
// Letters as the reader takes them in names: ASCII letters and the Latin-1 and later letters from U+00C0.
bool IsReaderNameStart(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

class Utf8Writer
{
public:
    Utf8Writer(ZrXmlNode::WriteFunction write, void* context) : m_pWrite(write), m_pContext(context) {}

    // One write per unit; surrogate halves are encoded one by one.
    bool Unit(char16_t c)
    {
        u8 bytes[3];
        u32 n;
        if (c < 0x80) {
            bytes[0] = static_cast<u8>(c);
            n = 1;
        } else if (c < 0x800) {
            bytes[0] = static_cast<u8>(0xC0 | (c >> 6));
            bytes[1] = static_cast<u8>(0x80 | (c & 0x3F));
            n = 2;
        } else {
            bytes[0] = static_cast<u8>(0xE0 | (c >> 12));
            bytes[1] = static_cast<u8>(0x80 | ((c >> 6) & 0x3F));
            bytes[2] = static_cast<u8>(0x80 | (c & 0x3F));
            n = 3;
        }
        return m_pWrite(m_pContext, bytes, n);
    }
    bool Ascii(const char* text)
    {
        for (; *text; ++text)
            if (!Unit(static_cast<char16_t>(*text)))
                return false;
        return true;
    }
    bool Units(const char16_t* text, u32 count)
    {
        for (u32 i = 0; i < count; ++i)
            if (!Unit(text[i]))
                return false;
        return true;
    }
    bool Tabs(u32 count)
    {
        for (u32 i = 0; i < count; ++i)
            if (!Unit(u'\t'))
                return false;
        return true;
    }
    bool Name(const ZrString16& name)
    {
        bool started = false;
        for (u32 i = 0; i < name.Length(); ++i) {
            const char16_t c = name[i];
            if (!started) {
                if (!IsReaderNameStart(c) && c != u':')
                    continue;
                started = true;
            } else if (!IsReaderNameStart(c) && !IsDigit(c) && c != u':' && c != u'-' && c != u'.') {
                continue;
            }
            if (!Unit(c))
                return false;
        }
        return true;
    }
    // The escapes of the table in one pass; each maps one character, so only "&" first matters. Tabs and carriage
    // returns are written as references, which the reader neither collapses nor trims; characters XML does not
    // allow at all fail the export.
    bool Escaped(const char16_t* text, u32 count, bool escapeLineFeed)
    {
        for (u32 i = 0; i < count; ++i) {
            const char16_t c = text[i];
            if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF) {
                ZR_LOG_WARNING("Cannot export the character U+%04X: XML does not allow it\n", static_cast<u32>(c));
                return false;
            }
            bool ok;
            switch (c) {
            case u'\t': ok = Ascii("&#x9;"); break;
            case u'\r': ok = Ascii("&#xD;"); break;
            case u'&': ok = Ascii("&amp;"); break;
            case u'\'': ok = Ascii("&apos;"); break;
            case u'"': ok = Ascii("&quot;"); break;
            case u'<': ok = Ascii("&lt;"); break;
            case u'>': ok = Ascii("&gt;"); break;
            case u' ': ok = Ascii("&#x20;"); break;
            case u'\n': ok = escapeLineFeed ? Ascii("&nl;") : Unit(c); break;
            default: ok = Unit(c); break;
            }
            if (!ok)
                return false;
        }
        return true;
    }

private:
    ZrXmlNode::WriteFunction m_pWrite;
    void* m_pContext;
};
} // namespace

bool ZrXmlNode::ExportDocument(WriteFunction write, void* context, const ZrXmlNode* root)
{
    if (!root) {
        ZR_LOG_WARNING("Cannot export an empty XML document\n");
        return false;
    }
    static const u8 s_aMark[3] = {0xEF, 0xBB, 0xBF};
    if (!write(context, s_aMark, 3))
        return false;
    Utf8Writer writer(write, context);
    if (!writer.Ascii("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"))
        return false;
    return root->Export(write, context, 0, true);
}

bool ZrXmlNode::Export(WriteFunction write, void* context, u32 depth, bool indent) const
{
    if (m_strName.IsEmpty()) {
        ZR_LOG_WARNING("Cannot export an XML node without tag name\n");
        return false;
    }
    Utf8Writer w(write, context);
    const char* end = indent ? "\n" : "";

    if (!m_strComment.IsEmpty()) {
        ZrString16 comment(m_strComment);
        comment.ReplaceAll(u"-->", u"=->");
        u32 start = 0;
        const u32 length = comment.Length();
        while (start < length) {
            u32 stop = start;
            while (stop < length && comment[stop] != u'\n')
                ++stop;
            if (!w.Tabs(depth) || !w.Ascii("<!--") || !w.Units(comment.CStr() + start, stop - start) || !w.Ascii("-->\n"))
                return false;
            start = stop + 1;
        }
    }

    if ((indent && !w.Tabs(depth)) || !w.Ascii("<") || !w.Name(m_strName))
        return false;
    for (u32 i = 0; i < m_uAttributeCount; ++i) {
        const Attribute& a = m_pAttributes[i];
        if (!w.Ascii(" ") || !w.Name(a.m_strName) || !w.Ascii("=\"") ||
            !w.Escaped(a.m_strValue.CStr(), a.m_strValue.Length(), true) || !w.Ascii("\""))
            return false;
    }

    const bool hasText = !m_strText.IsEmpty();
    if (hasText) {
        if (!w.Ascii(">") || !w.Ascii(end))
            return false;
        // A raw line feed survives reading only between two other characters; the others are written as "&nl;".
        const u32 length = m_strText.Length();
        auto breaksLine = [&](u32 at) { return at > 0 && at + 1 < length && m_strText[at - 1] != u'\n'; };
        u32 start = 0;
        for (;;) {
            u32 stop = start;
            while (stop < length && (m_strText[stop] != u'\n' || !breaksLine(stop)))
                ++stop;
            if ((indent && !w.Tabs(depth + 1)) || !w.Escaped(m_strText.CStr() + start, stop - start, true) || !w.Ascii("\n"))
                return false;
            if (stop >= length)
                break;
            start = stop + 1;
        }
    }
    if (m_uChildCount) {
        if (!hasText && (!w.Ascii(">") || !w.Ascii(end)))
            return false;
        for (u32 i = 0; i < m_uChildCount; ++i)
            if (!m_ppChildren[i]->Export(write, context, depth + 1, indent))
                return false;
    }
    if (hasText || m_uChildCount)
        return (!indent || w.Tabs(depth)) && w.Ascii("</") && w.Name(m_strName) && w.Ascii(">") && w.Ascii(end);
    return w.Ascii("/>") && w.Ascii(end);
}
