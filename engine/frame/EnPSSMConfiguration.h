// EnPSSMConfiguration: the configuration of parallel-split shadow maps, which divide the view into slices; here the
// slice count that the shadow code and derived configurations read and set.
#pragma once

#include "engine/main/EnObject.h"

class EnPSSMConfiguration : public EnObject
{
    EN_DECLARE_RTTI(EnPSSMConfiguration)

public:
    static constexpr u8 DEFAULT_SLICE_COUNT = 4;

    EnPSSMConfiguration() = default;
    EnPSSMConfiguration(const EnPSSMConfiguration& k) : EnObject(), m_uSliceCount(k.m_uSliceCount) {}
    ~EnPSSMConfiguration() override = default;

    u8 GetSliceCount() const { return m_uSliceCount; }
    virtual void SetSliceCount(u8 uCount) { m_uSliceCount = uCount; }

protected:
    u8 m_uSliceCount = DEFAULT_SLICE_COUNT;
};
