// AdditiveLightMapsMaterial: the texture stage with the projected light maps behind the base map.
#include "engine/material/AdditiveLightMapsMaterial.h"

#include "engine/material/EnStandardPixelProgramDescriptor.h"

AdditiveLightMapsMaterial::AdditiveLightMapsMaterial(bool bAutoCreateCaches)
    : EnStandardMaterial(nullptr, EnFixedString(NAME), 0x1B01, 1, 0x2201, bAutoCreateCaches)
{
    AddNodeLibrary(CreateNodeLibrary());
    EnStandardMaterial::AddDefaultFallbacks();
}

bool AdditiveLightMapsMaterial::InsertTextureMaps(
    Context& kContext, EnGPUProgramDescriptor* pkDescriptor, Resource*& rpkWorldPos, Resource*& rpkWorldNormal,
    Resource*& rpkWorldBinormal, Resource*& rpkWorldTangent, Resource*&, Resource*& rpkTangentView,
    Resource*& rpkDiffuse, Resource*& rpkSpecular, Resource*& rpkSpecularPower, Resource*& rpkGloss,
    Resource*& rpkAmbient, Resource*& rpkEmissive, Resource*& rpkOpacity, Resource*& rpkLightAmbient,
    Resource*& rpkLightDiffuse, Resource*& rpkLightSpecular, Resource*& rpkTextureColor, Resource*& rpkSecondAccum,
    u32& uMapsConsumed, Resource** ppkCoords, u32 uStandardCount, u32 uProjectedCount)
{
    using P = EnStandardPixelProgramDescriptor;
    if (!pkDescriptor || pkDescriptor->GetWordCount() < P::WORD_COUNT || !ppkCoords)
        return false;
    const P kP(*pkDescriptor);
    const u32 uCoordinates = uStandardCount + uProjectedCount;
    auto Coord = [&](u32 uKind) { return GetTexCoordOfMapKind(uKind, kP, ppkCoords, uCoordinates); };
    u32 uMaps = 0;

    if (kP.Get(P::PARALLAXMAPCOUNT)) {
        const int iSet = GetUVSetOfMapKind(MAP_PARALLAX, kP);
        if (iSet < 0 || u32(iSet) >= uCoordinates || !InsertParallaxOffset(kContext, ppkCoords[iSet], rpkTangentView))
            return false;
        ++uMaps;
    }
    if (kP.Get(P::NORMALMAPCOUNT)) {
        if (!InsertNormalMap(kContext, Coord(MAP_NORMAL), kP.Get(P::NORMALMAPTYPE), rpkWorldNormal, rpkWorldBinormal,
                             rpkWorldTangent))
            return false;
        ++uMaps;
    }
    if (kP.Get(P::DARKMAPCOUNT)) {
        if (!InsertDarkMap(kContext, Coord(MAP_DARK), rpkTextureColor, rpkSecondAccum))
            return false;
        ++uMaps;
    }
    if (kP.Get(P::BASEMAPCOUNT)) {
        if (!InsertBaseMap(kContext, Coord(MAP_BASE), rpkTextureColor, rpkOpacity, kP.Get(P::BASEMAPALPHAONLY) != 0))
            return false;
        ++uMaps;
    } else if (!rpkTextureColor) {
        rpkTextureColor = kContext.m_spStatics->AddOutputConstant(EnFixedString("float3"),
                                                                  EnFixedString("(1.0f, 1.0f, 1.0f)"));
    }
    // Projected coordinates follow the standard ones and the environment set (a vertex one only without a normal
    // map).
    u32 uProjected = uStandardCount + (kP.Get(P::ENVMAPTYPE) != 0 && kP.Get(P::NORMALMAPCOUNT) == 0 ? 1 : 0);
    auto Projected = [&]() { return uProjected < uCoordinates ? ppkCoords[uProjected++] : nullptr; };
    // Here, behind the base map, the light maps add to the colour it made rather than being modulated by it.
    for (u32 i = 0; i < kP.Get(P::PROJLIGHTMAPCOUNT); ++i)
        if (!InsertProjectedLightMap(kContext, Projected(), i, (kP.Get(P::PROJLIGHTMAPTYPES) >> i) & 1,
                                     (kP.Get(P::PROJLIGHTMAPCLIPPED) >> i) & 1, rpkWorldPos, rpkTextureColor,
                                     rpkSecondAccum))
            return false;
    if (kP.Get(P::DETAILMAPCOUNT)) {
        if (!InsertDetailMap(kContext, Coord(MAP_DETAIL), rpkTextureColor, rpkSecondAccum))
            return false;
        ++uMaps;
    }
    for (u32 i = 0; i < kP.Get(P::DECALMAPCOUNT) && i < 3; ++i) {
        if (!InsertDecalMap(kContext, Coord(MAP_DECAL00 + i), i, rpkTextureColor, rpkSecondAccum))
            return false;
        ++uMaps;
    }
    if (!InsertCustomMaps(kContext, pkDescriptor, uMaps, ppkCoords, uStandardCount, rpkDiffuse, rpkSpecular,
                          rpkSpecularPower, rpkGloss, rpkAmbient, rpkEmissive, rpkOpacity, rpkLightAmbient,
                          rpkLightDiffuse, rpkLightSpecular, rpkTextureColor, rpkSecondAccum))
        return false;
    for (u32 i = 0; i < kP.Get(P::PROJSHADOWMAPCOUNT); ++i)
        if (!InsertProjectedShadowMap(kContext, Projected(), i, (kP.Get(P::PROJSHADOWMAPTYPES) >> i) & 1,
                                      (kP.Get(P::PROJSHADOWMAPCLIPPED) >> i) & 1, rpkWorldPos, rpkTextureColor,
                                      rpkSecondAccum))
            return false;
    if (kP.Get(P::GLOSSMAPCOUNT)) {
        if (!InsertGlossMap(kContext, Coord(MAP_GLOSS), rpkGloss))
            return false;
        ++uMaps;
    }
    uMapsConsumed = uMaps;
    return true;
}
