// TextureBlendMaterial: a standard material that blends the four blend maps (custom maps 0-3) by the channels of a
// control map (custom map 4), or equally without one, into the colour the base, dark and detail maps built; a pass
// that asks too much is spread one blend map per pass.
#pragma once

#include "engine/material/EnStandardMaterial.h"

class TextureBlendMaterial : public EnStandardMaterial
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::TextureBlendMaterial;
    static constexpr const char* NAME = "TextureBlendMaterial";
    static constexpr u32 BLEND_MAP_COUNT = 4;
    static constexpr u32 CONTROL_MAP_SLOT = 4;

    explicit TextureBlendMaterial(bool bAutoCreateCaches);
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    // Its own list: the blend split, the light splits and the parallax drops.
    void AddDefaultFallbacks() override;
    bool InsertCustomMaps(Context& kContext, EnGPUProgramDescriptor* pkDescriptor, u32& uMapsConsumed,
                          Resource** ppkCoords, u32 uStandardCount, Resource*& rpkDiffuse, Resource*& rpkSpecular,
                          Resource*& rpkSpecularPower, Resource*& rpkGloss, Resource*& rpkAmbient,
                          Resource*& rpkEmissive, Resource*& rpkOpacity, Resource*& rpkLightAmbient,
                          Resource*& rpkLightDiffuse, Resource*& rpkLightSpecular, Resource*& rpkTextureColor,
                          Resource*& rpkSecondAccum) override;
    // One pass per present blend map behind the failing one, each holding only its blend map; the passes after the
    // first lose specular, ambient, emissive, environment, glow, gloss and bump. False below two blend maps or when
    // the passes would not fit.
    static bool SplitBlendMapPasses(EnMaterialDescriptor* pkDescriptor, u32 uFailureCode, u32 uPass,
                                    RenderPassDescriptor* pkPasses, u32 uMaxPasses, u32& uPassCount,
                                    u32& uFallbackData);

private:
    void RegisterFallbacks();
};
