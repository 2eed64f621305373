// ZrEnPSSMConfiguration: the engine's shadow-slice configuration with one float per slice, kept in step with the
// slice count, for the game's shadow configuration to set and read.
#pragma once

#include "engine/frame/EnPSSMConfiguration.h"

class ZrEnPSSMConfiguration : public EnPSSMConfiguration
{
public:
    static constexpr EnRTTI ms_RTTI{"ZrEnPSSMConfiguration", &EnClassRecords::EnPSSMConfiguration};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    ZrEnPSSMConfiguration();
    // The source's slice count and values.
    ZrEnPSSMConfiguration(const ZrEnPSSMConfiguration& k);
    ZrEnPSSMConfiguration& operator=(const ZrEnPSSMConfiguration&) = delete;
    ~ZrEnPSSMConfiguration() override;

    // Values up to the smaller count survive; new ones are unset. 0 frees the values.
    void SetSliceCount(u8 uCount) override;
    // The index is below the slice count.
    f32 GetValue(u8 uSlice) const;
    void SetValue(u8 uSlice, f32 fValue);
    bool HasValues() const { return m_pfValues != nullptr; }

private:
    f32* m_pfValues = nullptr;
};
