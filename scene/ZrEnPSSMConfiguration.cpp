// ZrEnPSSMConfiguration: the per-slice values in engine memory, resized with the count.
#include "scene/ZrEnPSSMConfiguration.h"

#include "core/ZrAssert.h"
#include "engine/main/EnMemAllocator.h"

#include <cstring>

ZrEnPSSMConfiguration::ZrEnPSSMConfiguration()
{
    if (m_uSliceCount)
        m_pfValues = static_cast<f32*>(EnMemRealloc(nullptr, sizeof(f32) * m_uSliceCount));
}

ZrEnPSSMConfiguration::ZrEnPSSMConfiguration(const ZrEnPSSMConfiguration& k) : EnPSSMConfiguration(k)
{
    if (m_uSliceCount && k.m_pfValues) {
        m_pfValues = static_cast<f32*>(EnMemRealloc(nullptr, sizeof(f32) * m_uSliceCount));
        if (m_pfValues)
            std::memcpy(m_pfValues, k.m_pfValues, sizeof(f32) * m_uSliceCount);
    }
}

ZrEnPSSMConfiguration::~ZrEnPSSMConfiguration()
{
    EnMemFree(m_pfValues);
    m_pfValues = nullptr;
}

void ZrEnPSSMConfiguration::SetSliceCount(u8 uCount)
{
    EnPSSMConfiguration::SetSliceCount(uCount);
    // Size 0 frees and answers null.
    m_pfValues = static_cast<f32*>(EnMemRealloc(m_pfValues, sizeof(f32) * uCount));
}

f32 ZrEnPSSMConfiguration::GetValue(u8 uSlice) const
{
    ZR_ASSERT(uSlice < m_uSliceCount && m_pfValues);
    return m_pfValues[uSlice];
}

void ZrEnPSSMConfiguration::SetValue(u8 uSlice, f32 fValue)
{
    ZR_ASSERT(uSlice < m_uSliceCount && m_pfValues);
    m_pfValues[uSlice] = fValue;
}
