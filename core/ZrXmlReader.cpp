// ZrXmlReader: byte-order-mark detection, decoding to UTF-16 and the single-pass parser of the XML dialect.
#include "core/ZrXmlReader.h"

#include "core/ZrAllocator.h"
#include "core/ZrString.h"
#include "core/ZrXmlNode.h"

namespace
{
bool IsBlank(char16_t c)
{
    return c == u'\t' || c == u'\v' || c == u'\f' || c == u'\r' || c == u' ';
}

bool IsSpace(char16_t c)
{
    return IsBlank(c) || c == u'\n';
}

// XML 1.0 allows no other control characters and neither U+FFFE nor U+FFFF in texts, raw or as references.
bool IsForbidden(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
}

// ASCII letters and the letters from U+00C0 on, as the writer's name sanitiser takes them.
bool IsNameStart(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool IsNameChar(char16_t c)
{
    return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == u':';
}

// A growable unit buffer with the reader's 16-bit length limit.
class UnitBuffer
{
public:
    ~UnitBuffer() { ZrAllocator::Free(m_pUnits); }
    // The limit applies to what is stored: a text may hold collapsed blanks beyond it that trimming cuts again.
    bool Add(char16_t c, u32 limit = ZrXmlNode::MAX_TEXT_UNITS)
    {
        if (m_uLength >= limit)
            return false;
        if (m_uLength == m_uCapacity) {
            const u32 capacity = m_uCapacity ? m_uCapacity * 2 : 64;
            void* grown = ZrAllocator::Realloc(m_pUnits, capacity * sizeof(char16_t), alignof(char16_t));
            if (!grown)
                return false;
            m_pUnits = static_cast<char16_t*>(grown);
            m_uCapacity = capacity;
        }
        m_pUnits[m_uLength++] = c;
        return true;
    }
    void Clear() { m_uLength = 0; }
    void Truncate(u32 length) { m_uLength = length < m_uLength ? length : m_uLength; }
    u32 Length() const { return m_uLength; }
    ZrConstString16 View() const { return ZrConstString16(m_pUnits ? m_pUnits : u"", m_uLength); }

private:
    char16_t* m_pUnits = nullptr;
    u32 m_uLength = 0;
    u32 m_uCapacity = 0;
};

class Parser
{
public:
    Parser(const char16_t* units, u32 count) : m_pUnits(units), m_uCount(count) {}

    ZrRefPtr<ZrXmlNode> Run(u32* line);
    // Notes whether an element of this name is read.
    void Watch(const ZrStringBase16* name) { m_pWatched = name; }
    bool SawWatched() const { return m_bSawWatched; }
    u32 GetNodeCount() const { return m_uNodes; }

private:
    bool AtEnd() const { return m_uPos >= m_uCount; }
    // Callers test AtEnd first: U+0000 is a character like any other.
    char16_t Peek() const { return m_pUnits[m_uPos]; }
    char16_t Next()
    {
        const char16_t c = m_pUnits[m_uPos++];
        if (c == u'\n')
            ++m_uLine;
        return c;
    }
    bool Expect(char16_t c)
    {
        if (AtEnd() || Peek() != c)
            return false;
        Next();
        return true;
    }
    void SkipSpaces()
    {
        while (!AtEnd() && IsSpace(Peek()))
            Next();
    }
    // Everything up to the next "<", which is not consumed.
    bool SkipToTag()
    {
        while (!AtEnd() && Peek() != u'<')
            Next();
        return !AtEnd();
    }

    bool Markup();
    bool Declaration();
    bool Comment();
    bool Name(UnitBuffer& out);
    bool Reference(UnitBuffer& out);
    bool AttributeValue(char16_t quote, UnitBuffer& out);
    bool OpenElement(ZrXmlNode* parent, ZrRefPtr<ZrXmlNode>& node, bool* selfClosed);
    bool Text(ZrXmlNode* node);
    bool EndTag(const ZrXmlNode* node);

    const char16_t* m_pUnits;
    u32 m_uCount;
    u32 m_uPos = 0;
    u32 m_uLine = 1;
    UnitBuffer m_kComment; // comments waiting for the next element
    UnitBuffer m_kName;
    UnitBuffer m_kValue;
    const ZrStringBase16* m_pWatched = nullptr;
    bool m_bSawWatched = false;
    u32 m_uNodes = 0;
};

// After "<" with "!" or "?" next: a comment, or a declaration or instruction that is skipped.
bool Parser::Markup()
{
    if (Next() == u'?')
        return Declaration();
    if (AtEnd())
        return false;
    if (Peek() == u'-' && m_uPos + 1 < m_uCount && m_pUnits[m_uPos + 1] == u'-') {
        Next();
        Next();
        return Comment();
    }
    if (Peek() == u'>')
        return false;
    if (Peek() == u'-' && m_uPos + 1 < m_uCount && m_pUnits[m_uPos + 1] == u'>')
        return false;
    return Declaration();
}

// Up to the first ">" outside square brackets.
bool Parser::Declaration()
{
    u32 depth = 0;
    while (!AtEnd()) {
        const char16_t c = Next();
        if (c == u'[') {
            ++depth;
        } else if (c == u']') {
            if (depth == 0)
                return false;
            --depth;
        } else if (c == u'>' && depth == 0) {
            return true;
        }
    }
    return false;
}

// Runs to two or more dashes and ">"; the dashes beyond the last two belong to the text.
bool Parser::Comment()
{
    if (m_kComment.Length() && !m_kComment.Add(u'\n'))
        return false;
    while (!AtEnd()) {
        const char16_t c = Next();
        if (c != u'-') {
            if (!m_kComment.Add(c))
                return false;
            continue;
        }
        u32 dashes = 1;
        while (!AtEnd() && Peek() == u'-') {
            Next();
            ++dashes;
        }
        const bool closes = dashes >= 2 && !AtEnd() && Peek() == u'>';
        if (closes) {
            Next();
            dashes -= 2;
        }
        for (u32 i = 0; i < dashes; ++i)
            if (!m_kComment.Add(u'-'))
                return false;
        if (closes)
            return true;
    }
    return false;
}

bool Parser::Name(UnitBuffer& out)
{
    out.Clear();
    if (AtEnd() || !IsNameStart(Peek()))
        return false;
    while (!AtEnd() && IsNameChar(Peek()))
        if (!out.Add(Next()))
            return false;
    return true;
}

// After "&": the fixed names or a numeric code up to U+FFFF, ended by ";".
bool Parser::Reference(UnitBuffer& out)
{
    if (AtEnd())
        return false;
    if (Peek() == u'#') {
        Next();
        u32 base = 10;
        if (!AtEnd() && Peek() == u'x') {
            Next();
            base = 16;
        }
        u32 value = 0;
        u32 digits = 0;
        while (!AtEnd()) {
            const char16_t c = Peek();
            u32 d;
            if (c >= u'0' && c <= u'9')
                d = c - u'0';
            else if (base == 16 && c >= u'a' && c <= u'f')
                d = c - u'a' + 10;
            else if (base == 16 && c >= u'A' && c <= u'F')
                d = c - u'A' + 10;
            else
                break;
            value = value * base + d;
            if (value > 0xFFFF)
                return false;
            ++digits;
            Next();
        }
        if (digits == 0 || !Expect(u';') || IsForbidden(static_cast<char16_t>(value)))
            return false;
        return out.Add(static_cast<char16_t>(value));
    }
    static const struct
    {
        const char16_t* m_pName;
        char16_t m_uChar;
    } s_aNames[] = {
        {u"amp", u'&'}, {u"apos", u'\''}, {u"quot", u'"'}, {u"lt", u'<'},
        {u"gt", u'>'},  {u"nl", u'\n'},   {u"nbsp", 0x00A0},
    };
    char16_t name[5];
    u32 length = 0;
    while (!AtEnd() && Peek() != u';') {
        if (length == 4)
            return false;
        name[length++] = Next();
    }
    if (!Expect(u';'))
        return false;
    for (const auto& entry : s_aNames) {
        u32 i = 0;
        while (i < length && entry.m_pName[i] != 0 && entry.m_pName[i] == name[i])
            ++i;
        if (i == length && entry.m_pName[i] == 0)
            return out.Add(entry.m_uChar);
    }
    return false;
}

// Every blank or line feed becomes one space; "<" is refused.
bool Parser::AttributeValue(char16_t quote, UnitBuffer& out)
{
    out.Clear();
    while (!AtEnd()) {
        const char16_t c = Next();
        if (c == quote)
            return true;
        if (c == u'<' || IsForbidden(c))
            return false;
        bool ok;
        if (c == u'&')
            ok = Reference(out);
        else
            ok = out.Add(IsSpace(c) ? u' ' : c);
        if (!ok)
            return false;
    }
    return false;
}

// After "<": the name, the attributes and "/>" or ">".
bool Parser::OpenElement(ZrXmlNode* parent, ZrRefPtr<ZrXmlNode>& node, bool* selfClosed)
{
    if (!Name(m_kName) || AtEnd())
        return false;
    const char16_t stop = Peek();
    if (!IsSpace(stop) && stop != u'/' && stop != u'>')
        return false;
    node = ZrXmlNode::CreateNode(parent, m_kName.View());
    if (!node)
        return false;
    ++m_uNodes;
    if (m_pWatched && !m_bSawWatched && node->GetName() == *m_pWatched)
        m_bSawWatched = true;
    node->SetComment(m_kComment.View());
    m_kComment.Clear();
    for (;;) {
        SkipSpaces();
        if (AtEnd())
            return false;
        if (Peek() == u'/') {
            Next();
            *selfClosed = true;
            return Expect(u'>');
        }
        if (Peek() == u'>') {
            Next();
            *selfClosed = false;
            return true;
        }
        if (!Name(m_kName))
            return false;
        SkipSpaces();
        if (!Expect(u'='))
            return false;
        SkipSpaces();
        if (AtEnd() || (Peek() != u'"' && Peek() != u'\''))
            return false;
        if (!AttributeValue(Next(), m_kValue))
            return false;
        node->GetOrAddAttribute(m_kName.View()) = m_kValue.View();
    }
}

// The text up to the first "<": literal blanks collapse, a line feed swallows the blanks after it, and both are
// trimmed at the ends. Characters from references never collapse or trim.
bool Parser::Text(ZrXmlNode* node)
{
    enum ELast { LAST_OTHER, LAST_BLANK, LAST_LINE_FEED };
    // Collapsing leaves at most one blank and one line feed after the last kept character.
    constexpr u32 PENDING_LIMIT = ZrXmlNode::MAX_TEXT_UNITS + 2;
    m_kValue.Clear();
    ELast last = LAST_OTHER;
    u32 keep = 0;
    while (!AtEnd() && Peek() != u'<') {
        const char16_t c = Next();
        bool ok = true;
        if (IsForbidden(c))
            return false;
        if (c == u'\n') {
            if (m_kValue.Length() && last != LAST_LINE_FEED) {
                ok = m_kValue.Add(c, PENDING_LIMIT);
                last = LAST_LINE_FEED;
            }
        } else if (IsBlank(c)) {
            if (m_kValue.Length() && last == LAST_OTHER) {
                ok = m_kValue.Add(c, PENDING_LIMIT);
                last = LAST_BLANK;
            }
        } else {
            ok = c == u'&' ? Reference(m_kValue) : m_kValue.Add(c);
            last = LAST_OTHER;
            keep = m_kValue.Length();
        }
        if (!ok)
            return false;
    }
    if (AtEnd())
        return false;
    m_kValue.Truncate(keep);
    node->SetText(m_kValue.View());
    return true;
}

// After "</": the open element's name exactly, optional blanks, ">".
bool Parser::EndTag(const ZrXmlNode* node)
{
    const ZrString16& name = node->GetName();
    for (u32 i = 0; i < name.Length(); ++i)
        if (AtEnd() || Next() != name[i])
            return false;
    if (AtEnd() || (!IsSpace(Peek()) && Peek() != u'>'))
        return false;
    SkipSpaces();
    return Expect(u'>');
}

ZrRefPtr<ZrXmlNode> Parser::Run(u32* line)
{
    ZrRefPtr<ZrXmlNode> root;
    bool selfClosed = false;
    bool ok = false;
    // Blanks, comments and declarations before the document element.
    for (;;) {
        SkipSpaces();
        if (!Expect(u'<') || AtEnd())
            break;
        const char16_t c = Peek();
        if (c == u'!' || c == u'?') {
            if (!Markup())
                break;
            continue;
        }
        if (c != u'/')
            ok = OpenElement(nullptr, root, &selfClosed);
        break;
    }
    if (ok && !selfClosed) {
        ZrXmlNode* current = root.Get();
        u32 depth = 1;
        ok = Text(current);
        // Each pass starts at a "<".
        while (ok) {
            Next();
            if (AtEnd()) {
                ok = false;
                break;
            }
            const char16_t c = Peek();
            if (c == u'/') {
                Next();
                m_kComment.Clear();
                if (!EndTag(current)) {
                    ok = false;
                    break;
                }
                current = current->GetParent();
                --depth;
                if (!current)
                    break;
                ok = SkipToTag();
            } else if (c == u'!' || c == u'?') {
                // After a comment or declaration only blanks, line feeds and the next "<" may follow.
                if (!Markup()) {
                    ok = false;
                    break;
                }
                SkipSpaces();
                ok = !AtEnd() && Peek() == u'<';
            } else {
                ZrRefPtr<ZrXmlNode> child;
                if (!OpenElement(current, child, &selfClosed)) {
                    ok = false;
                } else if (selfClosed) {
                    ok = SkipToTag();
                } else if (++depth > ZrXmlReader::MAX_DEPTH) {
                    ok = false;
                } else {
                    current = child.Get();
                    ok = Text(current);
                }
            }
        }
    }
    if (!ok) {
        *line = m_uLine;
        return ZrRefPtr<ZrXmlNode>();
    }
    *line = 0;
    return root;
}

// Decodes the bytes after the mark; a sequence cut by the end stops the decoding there, so the parser fails when
// it needs more input and succeeds when the document ended before it.
char16_t* Decode(const u8* bytes, u32 count, u32* unitCount, bool* badMark)
{
    *badMark = false;
    ZrXmlReader::EEncoding encoding = ZrXmlReader::ENCODING_BYTES;
    u32 i = 0;
    if (count >= 1 && bytes[0] == 0xFF) {
        if (count < 2 || bytes[1] != 0xFE)
            return *badMark = true, nullptr;
        encoding = ZrXmlReader::ENCODING_UTF16_LE;
        i = 2;
    } else if (count >= 1 && bytes[0] == 0xFE) {
        if (count < 2 || bytes[1] != 0xFF)
            return *badMark = true, nullptr;
        encoding = ZrXmlReader::ENCODING_UTF16_BE;
        i = 2;
    } else if (count >= 1 && bytes[0] == 0xEF) {
        if (count < 3 || bytes[1] != 0xBB || bytes[2] != 0xBF)
            return *badMark = true, nullptr;
        encoding = ZrXmlReader::ENCODING_UTF8;
        i = 3;
    }
    char16_t* units = static_cast<char16_t*>(ZrAllocator::Alloc(static_cast<u32>((count - i + 1) * sizeof(char16_t)), alignof(char16_t)));
    if (!units)
        return nullptr;
    u32 n = 0;
    switch (encoding) {
    case ZrXmlReader::ENCODING_BYTES:
        for (; i < count; ++i)
            units[n++] = bytes[i];
        break;
    case ZrXmlReader::ENCODING_UTF16_LE:
        for (; i + 1 < count; i += 2)
            units[n++] = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        break;
    case ZrXmlReader::ENCODING_UTF16_BE:
        for (; i + 1 < count; i += 2)
            units[n++] = static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1]);
        break;
    case ZrXmlReader::ENCODING_UTF8:
        while (i < count) {
            const u8 b = bytes[i];
            if (b < 0x80) {
                units[n++] = b;
                i += 1;
            } else if (b < 0xC0) {
                units[n++] = 0; // stray continuation byte
                i += 1;
            } else if (b < 0xE0) {
                if (i + 1 >= count)
                    break;
                units[n++] = static_cast<char16_t>(((b & 0x1F) << 6) | (bytes[i + 1] & 0x3F));
                i += 2;
            } else if (b < 0xF0) {
                if (i + 2 >= count)
                    break;
                units[n++] = static_cast<char16_t>(((b & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) | (bytes[i + 2] & 0x3F));
                i += 3;
            } else {
                if (i + 3 >= count)
                    break;
                // A character beyond the 16-bit units becomes its surrogate pair, as the writer's
                // one-unit-at-a-time encoding reads back; a lead past U+10FFFF stays U+0000 (refused).
                const u32 code = ((b & 0x07u) << 18) | ((bytes[i + 1] & 0x3Fu) << 12) | ((bytes[i + 2] & 0x3Fu) << 6) |
                                 (bytes[i + 3] & 0x3Fu);
                if (b < 0xF5 && code >= 0x10000 && code <= 0x10FFFF) {
                    units[n++] = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
                    units[n++] = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
                } else {
                    units[n++] = 0;
                }
                i += 4;
            }
        }
        break;
    }
    *unitCount = n;
    return units;
}
} // namespace

ZrRefPtr<ZrXmlNode> ZrXmlReader::ParseBytes(const u8* bytes, u32 count, u32* line)
{
    return ParseBytes(bytes, count, line, ZrConstString16(), nullptr);
}

ZrRefPtr<ZrXmlNode> ZrXmlReader::ParseBytes(const u8* bytes, u32 count, u32* line, const ZrStringBase16& watched,
                                            bool* sawWatched, u32* nodeCount)
{
    if (sawWatched)
        *sawWatched = false;
    if (nodeCount)
        *nodeCount = 0;
    u32 dummy;
    if (!line)
        line = &dummy;
    *line = 0;
    if (!bytes || count == 0 || count > MAX_INPUT_BYTES)
        return ZrRefPtr<ZrXmlNode>();
    u32 unitCount = 0;
    bool badMark = false;
    char16_t* units = Decode(bytes, count, &unitCount, &badMark);
    if (!units)
        return ZrRefPtr<ZrXmlNode>();
    ZrRefPtr<ZrXmlNode> root;
    if (unitCount) {
        Parser parser(units, unitCount);
        if (sawWatched)
            parser.Watch(&watched);
        root = parser.Run(line);
        if (sawWatched)
            *sawWatched = parser.SawWatched();
        if (nodeCount && root)
            *nodeCount = parser.GetNodeCount();
    }
    ZrAllocator::Free(units);
    return root;
}
