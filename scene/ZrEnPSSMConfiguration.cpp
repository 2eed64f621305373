// ZrEnPSSMConfiguration: the per-slice bias multipliers, resized with the count.
#include "scene/ZrEnPSSMConfiguration.h"

ZrEnPSSMConfiguration::ZrEnPSSMConfiguration() : m_kBiasMultipliers(m_uSliceCount, 1.0f)
{
}

ZrEnPSSMConfiguration::ZrEnPSSMConfiguration(const ZrEnPSSMConfiguration& k)
    : EnPSSMConfiguration(k), m_kBiasMultipliers(k.m_kBiasMultipliers)
{
    m_kBiasMultipliers.resize(m_uSliceCount, 1.0f);
}

ZrEnPSSMConfiguration::~ZrEnPSSMConfiguration() = default;

void ZrEnPSSMConfiguration::SetSliceCount(u8 uCount)
{
    EnPSSMConfiguration::SetSliceCount(uCount);
    m_kBiasMultipliers.resize(uCount, 1.0f);
}

f32 ZrEnPSSMConfiguration::GetSliceBiasMultiplier(u8 uSlice) const
{
    return uSlice < m_kBiasMultipliers.size() ? m_kBiasMultipliers[uSlice] : 1.0f;
}

void ZrEnPSSMConfiguration::SetSliceBiasMultiplier(u8 uSlice, f32 fValue)
{
    if (uSlice < m_kBiasMultipliers.size())
        m_kBiasMultipliers[uSlice] = fValue;
}
