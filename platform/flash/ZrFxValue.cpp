// ZrFxValue: the player's value record; construction, comparison and the text form used by logs.
#include "platform/flash/ZrFxValue.h"

#include <cstdio>
#include <new>

namespace
{
std::atomic<ZrFxSysAllocator*> s_pSysAllocator{nullptr};

// In front of every counted object: the allocator that made it (null: the C++ heap) and the bytes asked for.
struct alignas(16) BlockHeader
{
    ZrFxSysAllocator* m_pAllocator;
    size_t m_uSize;
};
} // namespace

void ZrFxSetSysAllocator(ZrFxSysAllocator* allocator)
{
    s_pSysAllocator.store(allocator);
}

ZrFxSysAllocator* ZrFxGetSysAllocator()
{
    return s_pSysAllocator.load();
}

void* ZrFxRefCounted::operator new(size_t size)
{
    ZrFxSysAllocator* allocator = s_pSysAllocator.load();
    const size_t total = size + sizeof(BlockHeader);
    void* block = allocator ? allocator->Alloc(total, alignof(BlockHeader)) : ::operator new(total);
    auto* header = static_cast<BlockHeader*>(block);
    header->m_pAllocator = allocator;
    header->m_uSize = total;
    return header + 1;
}

void ZrFxRefCounted::operator delete(void* pointer)
{
    if (!pointer)
        return;
    BlockHeader* header = static_cast<BlockHeader*>(pointer) - 1;
    if (header->m_pAllocator)
        header->m_pAllocator->Free(header, header->m_uSize);
    else
        ::operator delete(header);
}

ZrFxValue ZrFxValue::Null()
{
    ZrFxValue v;
    v.m_eType = TYPE_NULL;
    return v;
}

ZrFxValue ZrFxValue::Bool(bool value)
{
    ZrFxValue v;
    v.m_eType = TYPE_BOOL;
    v.m_bValue = value;
    return v;
}

ZrFxValue ZrFxValue::Number(f64 value)
{
    ZrFxValue v;
    v.m_eType = TYPE_NUMBER;
    v.m_fValue = value;
    return v;
}

ZrFxValue ZrFxValue::String(std::string text)
{
    ZrFxValue v;
    v.m_eType = TYPE_STRING;
    v.m_strValue = std::move(text);
    return v;
}

void ZrFxValue::SetString(const char* text, size_t length)
{
    m_eType = TYPE_STRING;
    m_bValue = false;
    m_fValue = 0.0;
    m_strValue.assign(text, length);
    m_aValues.clear();
}

ZrFxValue ZrFxValue::Array(std::vector<ZrFxValue> elements)
{
    ZrFxValue v;
    v.m_eType = TYPE_ARRAY;
    v.m_aValues = std::move(elements);
    return v;
}

bool ZrFxValue::operator==(const ZrFxValue& other) const
{
    if (m_eType != other.m_eType)
        return false;
    switch (m_eType) {
    case TYPE_BOOL: return m_bValue == other.m_bValue;
    case TYPE_NUMBER: return m_fValue == other.m_fValue;
    case TYPE_STRING: return m_strValue == other.m_strValue;
    case TYPE_ARRAY: return m_aValues == other.m_aValues;
    default: return true;
    }
}

std::string ZrFxValue::ToText() const
{
    switch (m_eType) {
    case TYPE_NULL: return "null";
    case TYPE_BOOL: return m_bValue ? "true" : "false";
    case TYPE_NUMBER: {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.9g", m_fValue);
        return buffer;
    }
    case TYPE_STRING: return "\"" + m_strValue + "\"";
    case TYPE_ARRAY: {
        std::string text = "[";
        for (size_t i = 0; i < m_aValues.size(); ++i)
            text += (i ? ", " : "") + m_aValues[i].ToText();
        return text + "]";
    }
    default: return "undefined";
    }
}
