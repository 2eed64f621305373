// EnStandardMaterialDescriptor: the field table, the accessors and the description steps.
//
// Sections: table and accessors; geometry and property steps; texture steps; light and effect steps.
#include "engine/material/EnStandardMaterialDescriptor.h"

#include "core/ZrAssert.h"
#include "engine/frame/EnPSSMShadowClickGenerator.h"
#include "engine/frame/EnShadowGenerator.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnShaderInfo.h"
#include "engine/main/EnTextureEffect.h"

//-----------------------------------------------------------------------------
// table and accessors
//-----------------------------------------------------------------------------

const char* const EnStandardMaterialDescriptor::IDENTIFIER = "EnStandardMaterialDescriptor";

const EnDescriptorField EnStandardMaterialDescriptor::FIELDS[FIELD_COUNT] = {
#define EN_FIELD_ROW(name, word, shift, width) {#name, word, shift, width},
    EN_STANDARD_MATERIAL_FIELDS(EN_FIELD_ROW)
#undef EN_FIELD_ROW
};

EnStandardMaterialDescriptor::EnStandardMaterialDescriptor(EnMaterialDescriptor& kDescriptor)
    : m_pkDescriptor(&kDescriptor), m_puWords(kDescriptor.GetWords())
{
    ZR_ASSERT(kDescriptor.GetWordCount() >= WORD_COUNT);
}

void EnStandardMaterialDescriptor::GetMapUsage(u32 uEntry, u32& uUVSet, bool& bTransformed) const
{
    if (uEntry >= USAGE_ENTRY_COUNT)
        return;
    // The two fields of one entry stand side by side in the table.
    uUVSet = Get(EField(MAP00UVSET + 2 * uEntry));
    bTransformed = Get(EField(MAP00TRANSFORM + 2 * uEntry)) != 0;
}

void EnStandardMaterialDescriptor::SetMapUsage(u32 uEntry, u32 uUVSet, bool bTransformed)
{
    if (uEntry >= USAGE_ENTRY_COUNT)
        return;
    Set(EField(MAP00UVSET + 2 * uEntry), uUVSet);
    Set(EField(MAP00TRANSFORM + 2 * uEntry), bTransformed ? 1 : 0);
}

u32 EnStandardMaterialDescriptor::GetTextureMapCount() const
{
    static const EField ONE_BIT_MAPS[] = {PARALLAXMAPCOUNT, BASEMAPCOUNT,     NORMALMAPCOUNT,   DARKMAPCOUNT,
                                          DETAILMAPCOUNT,   BUMPMAPCOUNT,     GLOSSMAPCOUNT,    GLOWMAPCOUNT,
                                          CUSTOMMAP00COUNT, CUSTOMMAP01COUNT, CUSTOMMAP02COUNT, CUSTOMMAP03COUNT,
                                          CUSTOMMAP04COUNT};
    u32 uCount = Get(DECALMAPCOUNT);
    for (EField e : ONE_BIT_MAPS)
        uCount += Get(e);
    return uCount;
}

void EnStandardMaterialDescriptor::SetLightShadowBit(u32 uLight, bool bOn)
{
    if (uLight >= MAX_LIGHTS)
        return;
    const u32 uMask = Get(SHADOWMAPFORLIGHT);
    Set(SHADOWMAPFORLIGHT, bOn ? (uMask | (1u << uLight)) : (uMask & ~(1u << uLight)));
}

namespace
{
void SetProjectionBits(EnStandardMaterialDescriptor& k, EnStandardMaterialDescriptor::EField eTypes,
                       EnStandardMaterialDescriptor::EField eClipped, u32 uIndex, bool bClipped, u32 uProjection)
{
    if (uIndex >= EnStandardMaterialDescriptor::MAX_PROJECTED_MAPS)
        return;
    const u32 uBit = 1u << uIndex;
    const u32 uClipped = k.Get(eClipped);
    k.Set(eClipped, bClipped ? (uClipped | uBit) : (uClipped & ~uBit));
    const u32 uTypes = k.Get(eTypes);
    k.Set(eTypes, uProjection == 1 ? (uTypes & ~uBit) : (uTypes | uBit));
}

template <class T>
const T* PropertyOf(const EnPropertyState* pkState, u32 uType)
{
    return pkState ? static_cast<const T*>(pkState->GetProperty(uType)) : nullptr;
}

// A map counts only when it exists and has a texture.
const EnTexturingProperty::Map* UsableMap(const EnTexturingProperty::Map* pkMap)
{
    return pkMap && pkMap->GetTexture() ? pkMap : nullptr;
}

// Common semantic names as handles the main library keeps: no lookup and no count change.
enum ECommonSemantic : u32
{
    SEMANTIC_NORMAL = 2,
    SEMANTIC_BINORMAL = 3,
    SEMANTIC_TANGENT = 4,
    SEMANTIC_TEXCOORD = 5,
    SEMANTIC_COLOR = 8,
    SEMANTIC_NORMAL_BP = 21,
    SEMANTIC_BINORMAL_BP = 22,
    SEMANTIC_TANGENT_BP = 23,
};
const EnFixedString& CommonSemantic(ECommonSemantic e)
{
    return EnRenderObject::GetCommonSemanticName(e);
}
} // namespace

void EnStandardMaterialDescriptor::SetProjectedLightBits(u32 uIndex, bool bClipped, u32 uProjection)
{
    SetProjectionBits(*this, PROJLIGHTMAPTYPES, PROJLIGHTMAPCLIPPED, uIndex, bClipped, uProjection);
}

void EnStandardMaterialDescriptor::SetProjectedShadowBits(u32 uIndex, bool bClipped, u32 uProjection)
{
    SetProjectionBits(*this, PROJSHADOWMAPTYPES, PROJSHADOWMAPCLIPPED, uIndex, bClipped, uProjection);
}

//-----------------------------------------------------------------------------
// geometry and property steps
//-----------------------------------------------------------------------------

bool EnStandardMaterialDescriptor::DescribeTransform(const EnRenderObject* pkGeometry, bool& bSkinned)
{
    bSkinned = false;
    Set(TRANSFORM, 0);
    if (!pkGeometry)
        return true;
    if (pkGeometry->RequiresMaterialOption(EnShaderTables::GetMaterialOptionName(MATERIAL_OPTION_TRANSFORM_SKINNED))) {
        Set(TRANSFORM, 1);
        bSkinned = true;
    } else if (pkGeometry->RequiresMaterialOption(
                   EnShaderTables::GetMaterialOptionName(MATERIAL_OPTION_TRANSFORM_INSTANCED))) {
        Set(TRANSFORM, 3);
    }
    return true;
}

bool EnStandardMaterialDescriptor::DescribeNormals(const EnRenderObject* pkGeometry, bool bSkinned, bool& bHasNormals,
                                                   bool& bHasNBT)
{
    bHasNormals = bHasNBT = false;
    Set(NORMAL, 0);
    if (!pkGeometry)
        return true;
    const EnFixedString& kNormal = CommonSemantic(bSkinned ? SEMANTIC_NORMAL_BP : SEMANTIC_NORMAL);
    bHasNormals = pkGeometry->ContainsData(kNormal, 0);
    if (!bHasNormals)
        return true;
    const EnFixedString& kBinormal = CommonSemantic(bSkinned ? SEMANTIC_BINORMAL_BP : SEMANTIC_BINORMAL);
    const EnFixedString& kTangent = CommonSemantic(bSkinned ? SEMANTIC_TANGENT_BP : SEMANTIC_TANGENT);
    bool bBinormal = false, bTangent = false;
    // Each may sit at any of the eight indices.
    for (u32 i = 0; i < 8 && !(bBinormal && bTangent); ++i) {
        bBinormal = bBinormal || pkGeometry->ContainsData(kBinormal, i);
        bTangent = bTangent || pkGeometry->ContainsData(kTangent, i);
    }
    bHasNBT = bBinormal && bTangent;
    Set(NORMAL, bHasNBT ? 2 : 1);
    return true;
}

bool EnStandardMaterialDescriptor::DescribeVertexColors(const EnRenderObject* pkGeometry, bool& bHasVertexColors)
{
    bHasVertexColors = pkGeometry && pkGeometry->ContainsData(CommonSemantic(SEMANTIC_COLOR), 0);
    Set(VERTEXCOLORS, bHasVertexColors ? 1 : 0);
    return true;
}

bool EnStandardMaterialDescriptor::DescribeMaterialColorSource(const EnRenderObject*, const EnPropertyState* pkState,
                                                               bool bHasVertexColors)
{
    const auto* pkColors = PropertyOf<EnVertexColorProperty>(pkState, EnProperty::VERTEX_COLOR);
    if (pkColors && bHasVertexColors) {
        if (pkColors->GetSourceMode() <= 2)
            Set(AMBDIFFEMISSIVE, pkColors->GetSourceMode());
    } else {
        Set(AMBDIFFEMISSIVE, 0);
    }
    if (pkColors)
        Set(LIGHTINGMODE, pkColors->GetLightingMode());
    return true;
}

bool EnStandardMaterialDescriptor::DescribeSpecular(const EnRenderObject*, const EnPropertyState* pkState,
                                                    bool& bSpecular)
{
    bSpecular = false;
    if (const auto* pkSpecular = PropertyOf<EnSpecularProperty>(pkState, EnProperty::SPECULAR)) {
        bSpecular = pkSpecular->GetSpecular();
        Set(SPECULAR, bSpecular ? 1 : 0);
    }
    return true;
}

bool EnStandardMaterialDescriptor::DescribeFog(const EnRenderObject*, const EnPropertyState* pkState)
{
    if (const auto* pkFog = PropertyOf<EnFogProperty>(pkState, EnProperty::FOG)) {
        u32 uType = 0;
        if (pkFog->GetFog())
            uType = pkFog->GetFogFunction() == 0 ? 1 : pkFog->GetFogFunction() == 1 ? 2 : 0;
        Set(FOGTYPE, uType);
    }
    return true;
}

bool EnStandardMaterialDescriptor::DescribeAlphaTest(const EnRenderObject*, const EnPropertyState* pkState)
{
    if (const auto* pkAlpha = PropertyOf<EnAlphaProperty>(pkState, EnProperty::ALPHA))
        Set(ALPHATEST, pkAlpha->GetAlphaTesting() && pkAlpha->GetTestMode() != 0 ? 1 : 0);
    return true;
}

//-----------------------------------------------------------------------------
// texture steps
//-----------------------------------------------------------------------------

namespace
{
// Map-kind slots of the map array's entries.
enum EKindSlot : u32
{
    SLOT_PARALLAX = 0,
    SLOT_BASE = 1,
    SLOT_NORMAL = 2,
    SLOT_DARK = 3,
    SLOT_DETAIL = 4,
    SLOT_BUMP = 5,
    SLOT_GLOSS = 6,
    SLOT_GLOW = 7,
    SLOT_CUSTOM = 8,
    SLOT_DECAL = 13,
};

bool Record(const EnTexturingProperty::Map* pkMap, EnStandardMaterialDescriptor::MapSlots& apkMaps, u32 uSlot,
            u32& uCount)
{
    if (!UsableMap(pkMap))
        return false;
    apkMaps[uSlot] = pkMap;
    ++uCount;
    return true;
}
} // namespace

bool EnStandardMaterialDescriptor::DescribeTextures(const EnRenderObject* pkGeometry, const EnPropertyState* pkState,
                                                    const EnDynamicEffectState* pkEffects, MapSlots& apkMaps,
                                                    u32 uSlots, u32 uDecalLimit, u32 uCustomLimit, bool bSpecular)
{
    const auto* pkTexturing = PropertyOf<EnTexturingProperty>(pkState, EnProperty::TEXTURING);
    if (!pkTexturing)
        return true;
    Set(APPLYMODE, pkTexturing->GetApplyMode() != 0 ? 1 : 0);
    const bool bHasTexCoords = pkGeometry && pkGeometry->ContainsAnyData(CommonSemantic(SEMANTIC_TEXCOORD));
    if (!bHasTexCoords)
        return true;
    u32 uCount = 0;
    const bool bNBT = Get(NORMAL) == 2;
    const bool bEnvironment = pkEffects && pkEffects->GetEnvironmentMap();
    if (bNBT && Record(pkTexturing->GetMap(EnTexturingProperty::PARALLAX_INDEX), apkMaps, SLOT_PARALLAX, uCount))
        Set(PARALLAXMAPCOUNT, 1);
    if (Record(pkTexturing->GetMap(EnTexturingProperty::BASE_INDEX), apkMaps, SLOT_BASE, uCount))
        Set(BASEMAPCOUNT, 1);
    DescribeNormalMap(pkTexturing, apkMaps, uCount);
    if (Record(pkTexturing->GetMap(EnTexturingProperty::DARK_INDEX), apkMaps, SLOT_DARK, uCount))
        Set(DARKMAPCOUNT, 1);
    if (Record(pkTexturing->GetMap(EnTexturingProperty::DETAIL_INDEX), apkMaps, SLOT_DETAIL, uCount))
        Set(DETAILMAPCOUNT, 1);
    if (bEnvironment && Record(pkTexturing->GetMap(EnTexturingProperty::BUMP_INDEX), apkMaps, SLOT_BUMP, uCount))
        Set(BUMPMAPCOUNT, 1);
    if ((bEnvironment || bSpecular) &&
        Record(pkTexturing->GetMap(EnTexturingProperty::GLOSS_INDEX), apkMaps, SLOT_GLOSS, uCount))
        Set(GLOSSMAPCOUNT, 1);
    if (Record(pkTexturing->GetMap(EnTexturingProperty::GLOW_INDEX), apkMaps, SLOT_GLOW, uCount))
        Set(GLOWMAPCOUNT, 1);
    DescribeDecalMaps(pkTexturing, apkMaps, uCount, uDecalLimit);
    DescribeCustomMaps(pkTexturing, apkMaps, uCount, uCustomLimit);
    return DescribeTextureUsages(pkGeometry, apkMaps, uSlots, bHasTexCoords, uCount);
}

bool EnStandardMaterialDescriptor::DescribeNormalMap(const EnTexturingProperty* pkTexturing, MapSlots& apkMaps,
                                                     u32& uCount)
{
    if (pkTexturing && Get(NORMAL) == 2 &&
        Record(pkTexturing->GetMap(EnTexturingProperty::NORMAL_INDEX), apkMaps, SLOT_NORMAL, uCount)) {
        Set(NORMALMAPCOUNT, 1);
        Set(NORMALMAPTYPE, 0);
    }
    return true;
}

bool EnStandardMaterialDescriptor::DescribeDecalMaps(const EnTexturingProperty* pkTexturing, MapSlots& apkMaps,
                                                     u32& uCount, u32 uDecalLimit)
{
    if (!pkTexturing)
        return true;
    const u32 uLimit = pkTexturing->GetDecalCount() < uDecalLimit ? pkTexturing->GetDecalCount() : uDecalLimit;
    u32 uDecals = 0;
    // Decals pack without gaps; entries without a texture do not count toward the limit.
    for (u32 i = EnTexturingProperty::DECAL_BASE; i < pkTexturing->GetMapArrayCount() && uDecals < uLimit; ++i)
        if (SLOT_DECAL + uDecals < MAP_SLOT_COUNT && Record(pkTexturing->GetMap(i), apkMaps, SLOT_DECAL + uDecals, uCount))
            ++uDecals;
    Set(DECALMAPCOUNT, uDecals);
    return true;
}

bool EnStandardMaterialDescriptor::DescribeCustomMaps(const EnTexturingProperty* pkTexturing, MapSlots& apkMaps,
                                                      u32& uCount, u32 uCustomLimit)
{
    if (!pkTexturing)
        return true;
    const u32 uLimit = uCustomLimit < CUSTOM_LIMIT ? uCustomLimit : CUSTOM_LIMIT;
    // Custom maps keep their positions: a missing one leaves its slot empty.
    for (u32 i = 0; i < pkTexturing->GetShaderMapCount() && i < uLimit; ++i)
        if (Record(pkTexturing->GetShaderMap(i), apkMaps, SLOT_CUSTOM + i, uCount))
            Set(EField(CUSTOMMAP00COUNT + i), 1);
    return true;
}

bool EnStandardMaterialDescriptor::DescribeTextureUsages(const EnRenderObject*, MapSlots& apkMaps, u32 uSlots, bool,
                                                         u32)
{
    u32 uEntry = 0;
    u32 uSeen = 0; // bit n: UV set n met
    u32 uDistinct = 0;
    for (u32 i = 0; i < uSlots && i < MAP_SLOT_COUNT; ++i) {
        const EnTexturingProperty::Map* pkMap = apkMaps[i];
        if (!pkMap)
            continue;
        const u32 uUVSet = pkMap->GetCoordSet() & 0xFF;
        SetMapUsage(uEntry++, uUVSet, pkMap->m_pkTransform != nullptr);
        // The entries store three bits of the set: sets count as those bits, as the vertex declaration reads them.
        const u32 uBit = 1u << (uUVSet & 7);
        if (!(uSeen & uBit)) {
            uSeen |= uBit;
            ++uDistinct;
        }
    }
    // A three-bit count: eight distinct sets would wrap to 0 and declare no coordinates.
    Set(INPUTUVCOUNT, uDistinct > 7 ? 7 : uDistinct);
    return true;
}

bool EnStandardMaterialDescriptor::DescribeBaseMap(const EnTexturingProperty* pkTexturing, MapSlots& apkMaps,
                                                   u32& uCount)
{
    if (pkTexturing && Record(pkTexturing->GetMap(EnTexturingProperty::BASE_INDEX), apkMaps, SLOT_BASE, uCount))
        Set(BASEMAPCOUNT, 1);
    return true;
}

//-----------------------------------------------------------------------------
// light and effect steps
//-----------------------------------------------------------------------------

namespace
{
bool IsLightOfKind(const EnDynamicEffect* pkEffect, u32 uPlain)
{
    const u32 uType = pkEffect->GetEffectType();
    return pkEffect->GetSwitch() && (uType == uPlain || uType == uPlain + 3);
}

bool IsShadowing(const EnShadowGenerator* pkGenerator)
{
    return pkGenerator && pkGenerator->GetActive() && pkGenerator->GetShadowTechnique();
}
} // namespace

bool EnStandardMaterialDescriptor::DescribeLights(const EnRenderObject* pkGeometry,
                                                  const EnDynamicEffectState* pkEffects)
{
    if (!pkEffects || Get(APPLYMODE) != 1)
        return true;
    u32 uNumber = 0;
    // Point, then directional, then spot lights; a refused light still takes its number.
    for (u32 uPlain : {2u, 3u, 4u})
        for (const EnDynamicEffectState::ListItem* pk = pkEffects->GetLightList(); pk; pk = pk->m_pkNext)
            if (pk->m_pkEffect && IsLightOfKind(pk->m_pkEffect, uPlain))
                DescribeLight(pk->m_pkEffect, uNumber++, pkGeometry);
    return true;
}

bool EnStandardMaterialDescriptor::DescribeLight(const EnDynamicEffect* pkLight, u32 uLightNumber,
                                                 const EnRenderObject* pkGeometry)
{
    if (uLightNumber >= MAX_LIGHTS || !pkLight)
        return false;
    const EnRTTI* pkRTTI = pkLight->GetRTTI();
    if (pkRTTI->IsKindOf(&EnSpotLight::ms_RTTI))
        Set(SPOTLIGHTCOUNT, Get(SPOTLIGHTCOUNT) + 1);
    else if (pkRTTI->IsKindOf(&EnPointLight::ms_RTTI))
        Set(POINTLIGHTCOUNT, Get(POINTLIGHTCOUNT) + 1);
    else if (pkRTTI->IsKindOf(&EnDirectionalLight::ms_RTTI))
        Set(DIRLIGHTCOUNT, Get(DIRLIGHTCOUNT) + 1);
    else
        return false;

    const EnShadowGenerator* pkGenerator = EnShadowGenerator::GetFromEffect(pkLight);
    const EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    if (!pkGenerator || !pkManager)
        return true;
    if (pkManager->GetActive() && IsShadowing(pkGenerator) && !pkGenerator->IsUnaffectedReceiver(pkGeometry) &&
        pkGenerator->HasShadowMap()) {
        SetLightShadowBit(uLightNumber, true);
        const u32 uSlot = pkGenerator->GetShadowTechnique()->GetActiveTechniqueSlot();
        if (uSlot > Get(SHADOWTECHNIQUESLOT))
            SetShadowTechniqueSlot(uSlot);
    }
    const EnShadowClickGenerator* pkClicks = pkManager->GetActiveShadowClickGenerator();
    if (pkClicks && pkClicks->GetRTTI()->IsKindOf(&EnPSSMShadowClickGenerator::ms_RTTI)) {
        // Reading the configuration changes nothing; the split generator's look-up is not const.
        auto* pkPSSM = const_cast<EnPSSMShadowClickGenerator*>(static_cast<const EnPSSMShadowClickGenerator*>(pkClicks));
        const EnPSSMConfiguration* pkConfiguration =
            EnPSSMShadowClickGenerator::IsPSSMGenerator(pkGenerator, pkLight) ? pkPSSM->GetConfiguration(pkGenerator)
                                                                              : nullptr;
        if (pkConfiguration) {
            const u32 uSlices = pkConfiguration->GetSliceCount();
            const u32 uCode = uSlices <= 1 ? 0 : ((uSlices - 1) / 4) + 1;
            Set(PSSMSLICECOUNT, uCode);
            SetSplitShadowLight(uLightNumber);
            Set(PSSMSLICETRANSITIONSENABLED, Get(PSSMSLICECOUNT) != 0 && pkConfiguration->GetSliceTransitionEnabled());
        }
    }
    return true;
}

bool EnStandardMaterialDescriptor::DescribeEnvironmentMap(const EnRenderObject*, const EnDynamicEffectState* pkEffects)
{
    Set(ENVMAPTYPE, 0);
    const EnDynamicEffect* pkEffect = pkEffects ? pkEffects->GetEnvironmentMap() : nullptr;
    if (!pkEffect || !pkEffect->GetSwitch() || !pkEffect->GetRTTI()->IsKindOf(&EnTextureEffect::ms_RTTI))
        return true;
    const auto* pkTexture = static_cast<const EnTextureEffect*>(pkEffect);
    if (pkTexture->GetTextureType() != EnTextureEffect::ENVIRONMENT_MAP)
        return true;
    static const u32 TYPES[] = {1, 2, 3, 5, 4};
    if (pkTexture->GetTextureCoordGen() < 5)
        Set(ENVMAPTYPE, TYPES[pkTexture->GetTextureCoordGen()]);
    return true;
}

namespace
{
// Accepted effects of one projected list: switched on, of the list's texture type, parallel or perspective.
void DescribeProjected(EnStandardMaterialDescriptor& k, const EnDynamicEffectState::ListItem* pkList, u32 uTextureType,
                       EnStandardMaterialDescriptor::EField eCount, bool bLights)
{
    u32 uAccepted = 0;
    for (const EnDynamicEffectState::ListItem* pk = pkList;
         pk && uAccepted < EnStandardMaterialDescriptor::MAX_PROJECTED_MAPS; pk = pk->m_pkNext) {
        const EnDynamicEffect* pkEffect = pk->m_pkEffect;
        if (!pkEffect || !pkEffect->GetSwitch() || !pkEffect->GetRTTI()->IsKindOf(&EnTextureEffect::ms_RTTI))
            continue;
        const auto* pkTexture = static_cast<const EnTextureEffect*>(pkEffect);
        const u32 uCoords = pkTexture->GetTextureCoordGen();
        if (pkTexture->GetTextureType() != uTextureType || uCoords > EnTextureEffect::WORLD_PERSPECTIVE)
            continue;
        const u32 uProjection = uCoords == EnTextureEffect::WORLD_PARALLEL ? 1 : 2;
        if (bLights)
            k.SetProjectedLightBits(uAccepted, pkTexture->GetClippingPlaneEnable(), uProjection);
        else
            k.SetProjectedShadowBits(uAccepted, pkTexture->GetClippingPlaneEnable(), uProjection);
        ++uAccepted;
    }
    k.Set(eCount, uAccepted);
}
} // namespace

bool EnStandardMaterialDescriptor::DescribeProjectedLights(const EnRenderObject*, const EnDynamicEffectState* pkEffects)
{
    if (pkEffects)
        DescribeProjected(*this, pkEffects->GetProjectedLightList(), EnTextureEffect::PROJECTED_LIGHT,
                          PROJLIGHTMAPCOUNT, true);
    return true;
}

bool EnStandardMaterialDescriptor::DescribeProjectedShadows(const EnRenderObject*,
                                                            const EnDynamicEffectState* pkEffects)
{
    if (pkEffects)
        DescribeProjected(*this, pkEffects->GetProjectedShadowList(), EnTextureEffect::PROJECTED_SHADOW,
                          PROJSHADOWMAPCOUNT, false);
    return true;
}

bool EnStandardMaterialDescriptor::DescribeShadowTechnique(const EnRenderObject*,
                                                           const EnDynamicEffectState* pkEffects)
{
    u32 uSlot = 0;
    for (const EnDynamicEffectState::ListItem* pk = pkEffects ? pkEffects->GetLightList() : nullptr; pk;
         pk = pk->m_pkNext) {
        const EnDynamicEffect* pkLight = pk->m_pkEffect;
        if (!pkLight || !pkLight->GetSwitch() || pkLight->GetEffectType() < 2 || pkLight->GetEffectType() > 7)
            continue;
        const EnShadowGenerator* pkGenerator = EnShadowGenerator::GetFromEffect(pkLight);
        if (IsShadowing(pkGenerator) && pkGenerator->GetShadowTechnique()->GetActiveTechniqueSlot() > uSlot)
            uSlot = pkGenerator->GetShadowTechnique()->GetActiveTechniqueSlot();
    }
    SetShadowTechniqueSlot(uSlot);
    return true;
}
