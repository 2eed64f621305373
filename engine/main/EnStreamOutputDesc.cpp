// EnStreamOutputDesc: the target name storage.
#include "engine/main/EnStreamOutputDesc.h"

#include <new>

namespace
{
// count handles after a word holding count; aligned for the 64-bit handles.
EnFixedString* NewNames(u32 count)
{
    void* block = EnMemAlignedMalloc(sizeof(size_t) + sizeof(EnFixedString) * count, alignof(size_t));
    *static_cast<size_t*>(block) = count;
    EnFixedString* names = reinterpret_cast<EnFixedString*>(static_cast<size_t*>(block) + 1);
    for (u32 i = 0; i < count; ++i)
        new (names + i) EnFixedString();
    return names;
}

void DeleteNames(EnFixedString* names)
{
    if (!names)
        return;
    size_t* block = reinterpret_cast<size_t*>(names) - 1;
    for (size_t i = 0; i < *block; ++i)
        names[i].~EnFixedString();
    EnMemAlignedFree(block);
}
} // namespace

EnStreamOutputDesc::~EnStreamOutputDesc()
{
    DeleteNames(m_pkNames);
}

i32 EnStreamOutputDesc::AddTargetName(const char* name)
{
    if (m_uSize == m_uCapacity) {
        const u32 capacity = u32(m_uCapacity) + m_uGrowBy;
        if (capacity > 0xFFFF)
            return -1;
        EnFixedString* names = NewNames(capacity);
        for (u32 i = 0; i < m_uSize; ++i)
            names[i] = m_pkNames[i];
        DeleteNames(m_pkNames);
        m_pkNames = names;
        m_uCapacity = static_cast<u16>(capacity);
    }
    m_pkNames[m_uSize] = name;
    if (name)
        ++m_uNonNull;
    return m_uSize++;
}
