// EnPSSMConfiguration: the configuration of parallel-split shadow maps, which divide the view into slices; here the
// slice count and the slice-transition flag that the shadow code and derived configurations read and set.
#pragma once

#include "engine/main/EnObject.h"

class EnPSSMConfiguration : public EnObject
{
    EN_DECLARE_RTTI(EnPSSMConfiguration)

public:
    static constexpr u8 DEFAULT_SLICE_COUNT = 4;

    EnPSSMConfiguration() = default;
    EnPSSMConfiguration(const EnPSSMConfiguration& k)
        : EnObject(), m_uSliceCount(k.m_uSliceCount), m_bSliceTransitionEnabled(k.m_bSliceTransitionEnabled)
    {
    }
    ~EnPSSMConfiguration() override = default;

    u8 GetSliceCount() const { return m_uSliceCount; }
    virtual void SetSliceCount(u8 uCount) { m_uSliceCount = uCount; }
    // Whether neighbouring slices blend into each other.
    bool GetSliceTransitionEnabled() const { return m_bSliceTransitionEnabled; }
    void SetSliceTransitionEnabled(bool b) { m_bSliceTransitionEnabled = b; }

protected:
    u8 m_uSliceCount = DEFAULT_SLICE_COUNT;
    bool m_bSliceTransitionEnabled = false;
};
