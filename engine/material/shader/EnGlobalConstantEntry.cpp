// EnGlobalConstantEntry: the growing data buffer of a global shader constant.
#include "engine/material/shader/EnGlobalConstantEntry.h"

#include "engine/main/EnMemAllocator.h"

#include <cstring>

EnGlobalConstantEntry::~EnGlobalConstantEntry() { EnMemFree(m_pkData); }

bool EnGlobalConstantEntry::SetData(u32 uSize, const void* pvData)
{
    if (uSize > m_uDataSize) {
        EnMemFree(m_pkData);
        m_pkData = nullptr;
        m_uDataSize = uSize;
    }
    if (!m_pkData && m_uDataSize != 0) {
        m_pkData = static_cast<u8*>(EnMemMalloc(m_uDataSize));
        if (!m_pkData)
            return false;
        std::memset(m_pkData, 0, m_uDataSize);
    }
    if (pvData && uSize != 0)
        std::memcpy(m_pkData, pvData, uSize);
    return true;
}
