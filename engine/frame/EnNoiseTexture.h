// EnNoiseTexture: a one-channel 8-bit source texture of generated noise whose smaller levels pick one texel of each
// 2 x 2 block; the same seed gives the same texture.
#pragma once

#include "engine/frame/EnSourceTexture.h"

class EnNoiseTexture : public EnSourceTexture
{
public:
    static constexpr EnRTTI ms_RTTI{"EnNoiseTexture", &EnClassRecords::EnSourceTexture};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    // uSize x uSize with uLevels levels (0: the full chain); null when a level is not exactly half the one above
    // or the renderer refuses it.
    static EnNoiseTexture* Create(u32 uSize, u32 uSeed, u32 uLevels);

    // "GreyscaleNoise", the standard material's name for its noise map; set while the engine runs.
    static EnFixedString ms_kGreyscaleNoiseName;

private:
    EnNoiseTexture() = default;
};
