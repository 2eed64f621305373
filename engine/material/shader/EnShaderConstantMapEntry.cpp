// EnShaderConstantMapEntry: the entry's data, copied or referred to.
#include "engine/material/shader/EnShaderConstantMapEntry.h"

#include "engine/main/EnMemAllocator.h"

#include <cstring>

EnShaderConstantMapEntry::~EnShaderConstantMapEntry()
{
    if (m_uOwnsData)
        EnMemFree(m_pvData);
}

void EnShaderConstantMapEntry::SetData(u32 uSize, u32 uStride, const void* pvData, bool bCopy)
{
    if (m_uOwnsData)
        EnMemFree(m_pvData);
    m_pvData = nullptr;
    m_uOwnsData = 0;
    m_uDataSize = uSize;
    m_uDataStride = uStride;
    if (!pvData || !uSize)
        return;
    if (bCopy) {
        m_pvData = EnMemMalloc(uSize);
        std::memcpy(m_pvData, pvData, uSize);
        m_uOwnsData = 1;
    } else {
        m_pvData = const_cast<void*>(pvData);
    }
}
