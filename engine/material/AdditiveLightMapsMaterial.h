// AdditiveLightMapsMaterial: a standard material whose projected light maps are added after the base map instead of
// being modulated by it.
#pragma once

#include "engine/material/EnStandardMaterial.h"

class AdditiveLightMapsMaterial : public EnStandardMaterial
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::AdditiveLightMapsMaterial;
    static constexpr const char* NAME = "AdditiveLightMapsMaterial";

    explicit AdditiveLightMapsMaterial(bool bAutoCreateCaches);
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    // The standard texture stage with the projected light maps moved behind the base map.
    bool InsertTextureMaps(Context& kContext, EnGPUProgramDescriptor* pkDescriptor, Resource*& rpkWorldPos,
                           Resource*& rpkWorldNormal, Resource*& rpkWorldBinormal, Resource*& rpkWorldTangent,
                           Resource*& rpkWorldView, Resource*& rpkTangentView, Resource*& rpkDiffuse,
                           Resource*& rpkSpecular, Resource*& rpkSpecularPower, Resource*& rpkGloss,
                           Resource*& rpkAmbient, Resource*& rpkEmissive, Resource*& rpkOpacity,
                           Resource*& rpkLightAmbient, Resource*& rpkLightDiffuse, Resource*& rpkLightSpecular,
                           Resource*& rpkTextureColor, Resource*& rpkSecondAccum, u32& uMapsConsumed,
                           Resource** ppkCoords, u32 uStandardCount, u32 uProjectedCount) override;
};
