// ZrTagList: packing, sharing, parsing and lookup of object tags.
#include "scene/ZrTagList.h"

#include "core/ZrAllocator.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

#include <cstring>

namespace
{
constexpr u32 HEADER_BYTES = sizeof(LightRefObject);
constexpr u32 TAG_OVERHEAD = 9; // length, label, terminating 0

u32 LoadU32(const u8* at)
{
    u32 value;
    std::memcpy(&value, at, 4);
    return value;
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrTagList, "ZrTagList", ZrRttiObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrTagList, 0, nullptr)

ZrTagList::ZrTagList(const ZrTagList& other) : m_pBuffer(other.m_pBuffer)
{
    if (m_pBuffer)
        LightRefObject::AddRef(reinterpret_cast<u32*>(m_pBuffer));
}

ZrTagList& ZrTagList::operator=(const ZrTagList& other)
{
    if (other.m_pBuffer == m_pBuffer)
        return *this;
    if (other.m_pBuffer)
        LightRefObject::AddRef(reinterpret_cast<u32*>(other.m_pBuffer));
    Clear();
    m_pBuffer = other.m_pBuffer;
    return *this;
}

ZrTagList::~ZrTagList()
{
    Clear();
}

void ZrTagList::Clear()
{
    if (m_pBuffer)
        LightRefObject::Release(m_pBuffer);
    m_pBuffer = nullptr;
}

u32 ZrTagList::DataBytes() const
{
    return m_pBuffer ? reinterpret_cast<const LightRefObject*>(m_pBuffer)->m_uCapacity : 0;
}

const u8* ZrTagList::Data() const
{
    return m_pBuffer ? m_pBuffer + HEADER_BYTES : nullptr;
}

ZrTagList::Iterator::Iterator(const ZrTagList& list) : m_pAt(list.Data()), m_pEnd(list.Data() + list.DataBytes()) {}

bool ZrTagList::Iterator::Next(Tag* tag)
{
    if (!m_pAt || m_pAt + TAG_OVERHEAD > m_pEnd)
        return false;
    u32 length = LoadU32(m_pAt);
    tag->m_uLength = length;
    tag->m_kLabel = ZrLabel8::FromValue(LoadU32(m_pAt + 4));
    tag->m_pName = reinterpret_cast<const char*>(m_pAt + 8);
    m_pAt += length + TAG_OVERHEAD;
    return true;
}

u32 ZrTagList::GetCount() const
{
    Iterator it(*this);
    Tag tag;
    u32 count = 0;
    while (it.Next(&tag))
        ++count;
    return count;
}

void ZrTagList::Append(ZrTagList& list, const ZrStringBase8& name)
{
    u32 oldBytes = list.DataBytes();
    u32 n = name.Length();
    u32 newBytes = oldBytes + n + TAG_OVERHEAD;
    u8* block = static_cast<u8*>(ZrAllocator::AllocNoFail(HEADER_BYTES + newBytes, 4));
    LightRefObject* header = reinterpret_cast<LightRefObject*>(block);
    header->m_uCount = 1;
    header->m_uCapacity = newBytes;
    u8* data = block + HEADER_BYTES;
    if (oldBytes)
        std::memcpy(data, list.Data(), oldBytes);
    u8* tag = data + oldBytes;
    u32 label = ZrLabel8::HashNameN(name.CStr(), n);
    std::memcpy(tag, &n, 4);
    std::memcpy(tag + 4, &label, 4);
    if (n)
        std::memcpy(tag + 8, name.CStr(), n);
    tag[8 + n] = 0;
    list.Clear();
    list.m_pBuffer = block;
}

bool ZrTagList::Parse(ZrTagList& list, const ZrStringBase16& text)
{
    list.Clear();
    // Every piece between ';' (empty ones too) in one block, laid out as appending them one by one would.
    const char16_t* units = text.CStr();
    const u32 length = text.Length();
    u32 pieces = 1;
    for (u32 i = 0; i < length; ++i)
        pieces += units[i] == u';' ? 1 : 0;
    const u32 bytes = length - (pieces - 1) + pieces * TAG_OVERHEAD;
    u8* block = static_cast<u8*>(ZrAllocator::AllocNoFail(HEADER_BYTES + bytes, 4));
    LightRefObject* header = reinterpret_cast<LightRefObject*>(block);
    header->m_uCount = 1;
    header->m_uCapacity = bytes;
    u8* tag = block + HEADER_BYTES;
    u32 from = 0;
    for (u32 i = 0; i <= length; ++i) {
        if (i < length && units[i] != u';')
            continue;
        const u32 n = i - from;
        char* name = reinterpret_cast<char*>(tag + 8);
        for (u32 k = 0; k < n; ++k)
            name[k] = static_cast<char>(units[from + k]);
        name[n] = 0;
        const u32 label = ZrLabel8::HashNameN(name, n);
        std::memcpy(tag, &n, 4);
        std::memcpy(tag + 4, &label, 4);
        tag += n + TAG_OVERHEAD;
        from = i + 1;
    }
    list.m_pBuffer = block;
    return true;
}

ZrString16 ZrTagList::ToString(const ZrTagList& list)
{
    ZrString16 out;
    Iterator it(list);
    Tag tag;
    bool first = true;
    while (it.Next(&tag)) {
        if (!first)
            out.AppendChar(u';');
        first = false;
        for (u32 i = 0; i < tag.m_uLength; ++i)
            out.AppendChar(static_cast<char16_t>(static_cast<u8>(tag.m_pName[i])));
    }
    return out;
}

bool ZrTagList::ContainsName(const ZrTagList& list, const ZrStringBase8& name)
{
    Iterator it(list);
    Tag tag;
    while (it.Next(&tag)) {
        if (tag.m_uLength == name.Length() && std::memcmp(tag.m_pName, name.CStr(), tag.m_uLength) == 0)
            return true;
    }
    return false;
}

bool ZrTagList::HasTag(const ZrTagList& list, ZrLabel8 label)
{
    Iterator it(list);
    Tag tag;
    while (it.Next(&tag)) {
        if (tag.m_kLabel == label)
            return true;
    }
    return false;
}

void ZrTagList::SplitTag(const Tag& tag, ZrLabel8* tagLabel, ZrLabel8* parameterLabel)
{
    const char* equals = static_cast<const char*>(std::memchr(tag.m_pName, '=', tag.m_uLength));
    if (!equals) {
        *tagLabel = tag.m_kLabel;
        *parameterLabel = ZrLabel8("");
        return;
    }
    u32 before = static_cast<u32>(equals - tag.m_pName);
    *tagLabel = ZrLabel8::FromValue(ZrLabel8::HashNameN(tag.m_pName, before));
    *parameterLabel = ZrLabel8::FromValue(ZrLabel8::HashNameN(equals + 1, tag.m_uLength - before - 1));
}

ZrLabel8 ZrTagList::FindParameter(const ZrTagList& list, ZrLabel8 name)
{
    Iterator it(list);
    Tag tag;
    while (it.Next(&tag)) {
        if (!std::memchr(tag.m_pName, '=', tag.m_uLength))
            continue;
        ZrLabel8 key, parameter;
        SplitTag(tag, &key, &parameter);
        if (key == name)
            return parameter;
    }
    return ZrLabel8();
}
