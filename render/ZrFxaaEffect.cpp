// ZrFxaaEffect: the FXAA settings and the constants they feed.
#include "render/ZrFxaaEffect.h"

#include "core/ZrSettings.h"

ZR_SETTING_FLOAT(g_fFxaaSubPixelAliasingRemoval, "ZR_FXAA_SUB_PIXEL_ALIASING_REMOVAL", ZrSettings::CATEGORY_TUNABLE,
                 0.75f);
ZR_SETTING_FLOAT(g_fFxaaQualityEdgeThreshold, "ZR_FXAA_QUALITY_EDGE_THRESHOLD", ZrSettings::CATEGORY_TUNABLE, 0.166f);
ZR_SETTING_FLOAT(g_fFxaaQualityEdgeThresholdMin, "ZR_FXAA_QUALITY_EDGE_THRESHOLD_MIN", ZrSettings::CATEGORY_TUNABLE,
                 0.0625f);
// Read by the effect (0 turns it off; a change rebuilds it).
ZR_SETTING_UINT(g_uFxaaQuality, "ZR_FXAA_QUALITY", ZrSettings::CATEGORY_USER_OPTION, 1);

bool ZrFxaaEffect::Constants::SetConstants(ZrPostProcessingClick* click, u32 frameCount, u32 width, u32 height)
{
    if (!ConstantsSetter::SetConstants(click, frameCount, width, height))
        return false;
    const f32 inverse[2] = {1.0f / static_cast<f32>(width), 1.0f / static_cast<f32>(height)};
    ZrPostProcessingClick::SetShaderConstant("avScreenSizeInv", sizeof inverse, inverse);
    ZrPostProcessingClick::SetShaderConstant("fSubPixelAliasingRemoval", 4, &g_fFxaaSubPixelAliasingRemoval);
    ZrPostProcessingClick::SetShaderConstant("fQualityEdgeThreshold", 4, &g_fFxaaQualityEdgeThreshold);
    ZrPostProcessingClick::SetShaderConstant("fQualityEdgeThresholdMin", 4, &g_fFxaaQualityEdgeThresholdMin);
    return true;
}
