// ZrGammaCorrectionClick: the windowed brightness correction, a post-processing click that adds (or, for a negative
// offset, subtracts through a reverse-subtract blend) the brightness offset to the whole frame.
#pragma once

#include "platform/ZrTypes.h"
#include "render/ZrPostProcessingClick.h"

class EnMaterial;

class ZrGammaCorrectionClick : public ZrPostProcessingClick
{
public:
    ZrGammaCorrectionClick(const char* name, EnMaterial* material, f32 widthFactor, f32 heightFactor)
        : ZrPostProcessingClick(name, material, widthFactor, heightFactor)
    {
    }

    // "fOffset" = |m_fGamma|, then the quad; a negative offset draws with reverse subtract and restores the blend.
    void PerformRendering(u32 frameId) override;

    f32 m_fGamma = 1.0f;
};
