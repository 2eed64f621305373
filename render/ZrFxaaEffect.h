// ZrFxaaEffect: the FXAA anti-aliasing effect's constants setter; the effect itself comes with the rendering
// subsystem.
#pragma once

#include "render/ZrPostProcessingClick.h"

class ZrFxaaEffect
{
public:
    // Sets "avScreenSizeInv" from the target size and the three FXAA tuning constants from their settings, read at
    // every call.
    class Constants : public ZrPostProcessingClick::ConstantsSetter
    {
    public:
        bool SetConstants(ZrPostProcessingClick* click, u32 frameCount, u32 width, u32 height) override;
    };
};
