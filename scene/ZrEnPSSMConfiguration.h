// ZrEnPSSMConfiguration: the engine's shadow-slice configuration with one depth-bias multiplier per slice, kept in
// step with the slice count, which the slice cameras and the shadow-bias constant scale by.
#pragma once

#include "engine/frame/EnPSSMConfiguration.h"

#include <vector>

class ZrEnPSSMConfiguration : public EnPSSMConfiguration
{
public:
    static constexpr EnRTTI ms_RTTI{"ZrEnPSSMConfiguration", &EnClassRecords::EnPSSMConfiguration};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    ZrEnPSSMConfiguration();
    // The source's slice count, values and multipliers.
    ZrEnPSSMConfiguration(const ZrEnPSSMConfiguration& k);
    ZrEnPSSMConfiguration& operator=(const ZrEnPSSMConfiguration&) = delete;
    ~ZrEnPSSMConfiguration() override;

    // Multipliers up to the smaller count survive; new ones start at 1.0.
    void SetSliceCount(u8 uCount) override;
    // An index at or past the slice count reads 1.0 and is not written (the shaders' slice byte may say 16).
    f32 GetSliceBiasMultiplier(u8 uSlice) const;
    void SetSliceBiasMultiplier(u8 uSlice, f32 fValue);

private:
    std::vector<f32> m_kBiasMultipliers;
};
