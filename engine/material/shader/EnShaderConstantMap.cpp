// EnShaderConstantMap: the base's unsupported additions, the predefined and object mapping tables, their lookups,
// and the rule that finds the dynamic effect an object mapping reads.
//
// Sections: table data; the tables (predefined); unsupported additions of the base; the tables (object); lookups;
// object effects.
#include "engine/material/shader/EnShaderConstantMap.h"

#include "core/ZrLogger.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnMemAllocator.h"

#include <cctype>
#include <cstring>
#include <new>

namespace
{
//-----------------------------------------------------------------------------
// Table data
//-----------------------------------------------------------------------------

struct MappingRow
{
    u32 uId;
    const char* pcName;
};

// Build order equals id order except that the Parallax rows (92-95) stand before the Normal rows (88-91).
const MappingRow PREDEFINED_ROWS[] = {
    {0, "Invalid"},
    {1, "Proj"},
    {1, "Projection"},
    {2, "InvProj"},
    {2, "InvProjection"},
    {3, "View"},
    {4, "InvView"},
    {5, "World"},
    {6, "InvWorld"},
    {7, "WorldView"},
    {8, "InvWorldView"},
    {9, "ViewProj"},
    {9, "ViewProjection"},
    {10, "InvViewProj"},
    {10, "InvViewProjection"},
    {11, "WorldViewProj"},
    {11, "WorldViewProjection"},
    {12, "InvWorldViewProj"},
    {12, "InvWorldViewProjection"},
    {13, "ProjTranspose"},
    {13, "ProjectionTranspose"},
    {14, "InvProjTranspose"},
    {14, "InvProjectionTranspose"},
    {15, "ViewTranspose"},
    {16, "InvViewTranspose"},
    {17, "WorldTranspose"},
    {18, "InvWorldTranspose"},
    {19, "WorldViewTranspose"},
    {20, "InvWorldViewTranspose"},
    {21, "ViewProjTranspose"},
    {21, "ViewProjectionTranspose"},
    {22, "InvViewProjTranspose"},
    {22, "InvViewProjectionTranspose"},
    {23, "WorldViewProjTranspose"},
    {23, "WorldViewProjectionTranspose"},
    {24, "InvWorldViewProjTranspose"},
    {24, "InvWorldViewProjectionTranspose"},
    {25, "SkinWorldView"},
    {26, "InvSkinWorldView"},
    {27, "SkinWorldViewTranspose"},
    {28, "InvSkinWorldViewTranspose"},
    {29, "SkinWorldViewProj"},
    {29, "SkinWorldViewProjection"},
    {30, "InvSkinWorldViewProj"},
    {30, "InvSkinWorldViewProjection"},
    {31, "SkinWorldViewProjTranspose"},
    {31, "SkinWorldViewProjectionTranspose"},
    {32, "InvSkinWorldViewProjTranspose"},
    {32, "InvSkinWorldViewProjectionTranspose"},
    {33, "BoneMatrix3"},
    {34, "BoneMatrix4"},
    {35, "SkinBoneMatrix3"},
    {36, "SkinBoneMatrix4"},
    {37, "TexTransformBase"},
    {38, "InvTexTransformBase"},
    {39, "TexTransformBaseTranspose"},
    {40, "InvTexTransformBaseTranspose"},
    {41, "TexTransformDark"},
    {42, "InvTexTransformDark"},
    {43, "TexTransformDarkTranspose"},
    {44, "InvTexTransformDarkTranspose"},
    {45, "TexTransformDetail"},
    {46, "InvTexTransformDetail"},
    {47, "TexTransformDetailTranspose"},
    {48, "InvTexTransformDetailTranspose"},
    {49, "TexTransformGloss"},
    {50, "InvTexTransformGloss"},
    {51, "TexTransformGlossTranspose"},
    {52, "InvTexTransformGlossTranspose"},
    {53, "TexTransformGlow"},
    {54, "InvTexTransformGlow"},
    {55, "TexTransformGlowTranspose"},
    {56, "InvTexTransformGlowTranspose"},
    {57, "TexTransformBump"},
    {58, "InvTexTransformBump"},
    {59, "TexTransformBumpTranspose"},
    {60, "InvTexTransformBumpTranspose"},
    {61, "TexTransformDecal"},
    {62, "InvTexTransformDecal"},
    {63, "TexTransformDecalTranspose"},
    {64, "InvTexTransformDecalTranspose"},
    {65, "TexTransformShader"},
    {66, "InvTexTransformShader"},
    {67, "TexTransformShaderTranspose"},
    {68, "InvTexTransformShaderTranspose"},
    {69, "LightPosWS"},
    {70, "LightDirWS"},
    {71, "LightPosOS"},
    {72, "LightDirOS"},
    {73, "MaterialDiffuse"},
    {73, "Diffuse"},
    {74, "MaterialAmbient"},
    {74, "Ambient"},
    {75, "MaterialSpecular"},
    {75, "Specular"},
    {76, "MaterialEmissive"},
    {77, "MaterialPower"},
    {77, "SpecularPower"},
    {78, "EyePos"},
    {79, "EyeDir"},
    {80, "TaylorSin"},
    {81, "TaylorCos"},
    {82, "time"},
    {83, "sin_time"},
    {84, "cos_time"},
    {85, "tan_time"},
    {86, "time_sin_cos_tan"},
    {87, "AmbientLight"},
    {92, "TexTransformParallax"},
    {93, "InvTexTransformParallax"},
    {94, "TexTransformParallaxTranspose"},
    {95, "InvTexTransformParallaxTranspose"},
    {88, "TexTransformNormal"},
    {89, "InvTexTransformNormal"},
    {90, "TexTransformNormalTranspose"},
    {91, "InvTexTransformNormalTranspose"},
    {96, "SkinWorld"},
    {97, "InvSkinWorld"},
    {98, "SkinWorldTranspose"},
    {99, "InvSkinWorldTranspose"},
    {100, "FogDensity"},
    {101, "FogNearFar"},
    {102, "FogColor"},
    {103, "BumpMatrix"},
    {104, "BumpLumaAndScale"},
    {105, "ParallaxOffset"},
    {106, "TexSizeBase"},
    {107, "TexSizeDark"},
    {108, "TexSizeDetail"},
    {109, "TexSizeGloss"},
    {110, "TexSizeGlow"},
    {111, "TexSizeBump"},
    {112, "TexSizeNormal"},
    {113, "TexSizeParallax"},
    {114, "TexSizeDecal"},
    {115, "TexSizeShader"},
    {116, "AlphaTestFunction"},
    {117, "AlphaTestRef"},
    {118, "XenonInstanceFrequency"},
};
static_assert(sizeof(PREDEFINED_ROWS) / sizeof(PREDEFINED_ROWS[0]) == EnShaderConstantMap::PREDEFINED_MAPPING_COUNT);

const MappingRow OBJECT_ROWS[] = {
    {0, "Invalid"},
    {1, "Dimmer"},
    {2, "UndimmedAmbient"},
    {3, "UndimmedDiffuse"},
    {4, "UndimmedSpecular"},
    {5, "Ambient"},
    {6, "Diffuse"},
    {6, "LightColor"},
    {7, "Specular"},
    {8, "WorldPosition"},
    {8, "Position"},
    {9, "ModelPosition"},
    {10, "WorldDirection"},
    {10, "Direction"},
    {11, "ModelDirection"},
    {12, "WorldTransform"},
    {12, "World"},
    {13, "ModelTransform"},
    {14, "SpotAttenuation"},
    {15, "Attenuation"},
    {16, "WorldProjectionMatrix"},
    {16, "Projection"},
    {17, "ModelProjectionMatrix"},
    {18, "WorldProjectionTranslation"},
    {18, "ProjectionTranslation"},
    {19, "ModelProjectionTranslation"},
    {20, "WorldClippingPlane"},
    {20, "ClippingPlane"},
    {21, "ModelClippingPlane"},
    {22, "TexCoordGen"},
    {23, "WorldProjectionTransform"},
    {24, "ModelProjectionTransform"},
    {25, "WorldToShadowMapMatrix"},
    {26, "ShadowMap"},
    {27, "TexSizeShadow"},
    {28, "ShadowBias"},
    {29, "ShadowSlopeBias"},
    {30, "ShadowVSMPowerEpsilon"},
    {31, "ShadowPSSMSplitDistances"},
    {32, "ShadowPSSMSplitMatrices"},
    {33, "ShadowPSSMTransitionMatrix"},
    {34, "ShadowPSSMTransitionSizeConstant"},
    {35, "ShadowPSSMTransitionSizeMultiplier"},
    {36, "ShadowPSSMAtlasViewports"},
};
static_assert(sizeof(OBJECT_ROWS) / sizeof(OBJECT_ROWS[0]) == EnShaderConstantMap::OBJECT_MAPPING_COUNT);

// Attribute type codes of the rows below.
constexpr u32 ATTRIBUTE_UNDEFINED = 0;
constexpr u32 ATTRIBUTE_FLOAT = 4;
constexpr u32 ATTRIBUTE_POINT2 = 5;
constexpr u32 ATTRIBUTE_POINT3 = 6;
constexpr u32 ATTRIBUTE_POINT4 = 7;
constexpr u32 ATTRIBUTE_MATRIX3 = 8;
constexpr u32 ATTRIBUTE_MATRIX4 = 9;
constexpr u32 ATTRIBUTE_PROJECTION = 13;

EnShaderConstantMap::ObjectMappingInfo ObjectInfoRow(u32 uId)
{
    switch (uId) {
    case 1: case 22: case 34: case 35:
        return {1, 1, ATTRIBUTE_FLOAT};
    case 12: case 13: case 23: case 24: case 25: case 32: case 33:
        return {16, 4, ATTRIBUTE_MATRIX4};
    case 16: case 17:
        return {12, 3, ATTRIBUTE_PROJECTION};
    case 0: case 26:
        return {4, 1, ATTRIBUTE_UNDEFINED};
    case 27: case 30:
        return {4, 1, ATTRIBUTE_POINT2};
    case 28: case 29:
        return {4, 1, ATTRIBUTE_FLOAT};
    default: // 2-11, 14, 15, 18-21, 31, 36
        return {4, 1, ATTRIBUTE_POINT4};
    }
}

//-----------------------------------------------------------------------------
// The tables (predefined)
//-----------------------------------------------------------------------------

EnShaderConstantMap::MappingEntry* s_pkPredefined = nullptr;
u32 s_uPredefinedCount = 0;
EnShaderConstantMap::MappingEntry* s_pkObject = nullptr;
u32 s_uObjectCount = 0;
EnShaderConstantMap::ObjectMappingInfo s_akObjectInfo[EnShaderConstantMap::OBJECT_MAPPING_ID_COUNT];
bool s_bObjectInfo = false;

EnShaderConstantMap::MappingEntry* BuildTable(const MappingRow* pkRows, u32 uCount)
{
    auto* pk = static_cast<EnShaderConstantMap::MappingEntry*>(
        EnMemAlignedMalloc(sizeof(EnShaderConstantMap::MappingEntry) * uCount, alignof(EnShaderConstantMap::MappingEntry)));
    for (u32 i = 0; i < uCount; ++i)
        new (pk + i) EnShaderConstantMap::MappingEntry{pkRows[i].uId, EnFixedString(pkRows[i].pcName)};
    return pk;
}

void FreeTable(EnShaderConstantMap::MappingEntry*& pk, u32& uCount)
{
    for (u32 i = 0; i < uCount; ++i)
        pk[i].~MappingEntry();
    EnMemAlignedFree(pk);
    pk = nullptr;
    uCount = 0;
}

bool EqualsNoCase(const char* pcA, const char* pcB)
{
    if (!pcA || !pcB)
        return false;
    for (; *pcA && *pcB; ++pcA, ++pcB)
        if (std::tolower(static_cast<unsigned char>(*pcA)) != std::tolower(static_cast<unsigned char>(*pcB)))
            return false;
    return *pcA == *pcB;
}

const EnShaderConstantMap::MappingEntry* FindByName(const EnShaderConstantMap::MappingEntry* pkTable, u32 uCount,
                                                    const char* pcName)
{
    for (u32 i = 0; i < uCount; ++i)
        if (EqualsNoCase(pkTable[i].m_kName.GetString(), pcName))
            return &pkTable[i];
    return nullptr;
}

bool FindName(const EnShaderConstantMap::MappingEntry* pkTable, u32 uCount, u32 uId, EnFixedString& kName)
{
    for (u32 i = 0; i < uCount; ++i)
        if (pkTable[i].m_uId == uId) {
            if (kName != pkTable[i].m_kName)
                kName = pkTable[i].m_kName;
            return true;
        }
    return false;
}

bool IsLight(const EnDynamicEffect* pk)
{
    return pk->GetEffectType() <= EnDynamicEffect::MAX_LIGHT_TYPE;
}

// The index-th light of the list matching the type; the number of matches is left in uMatches when none is.
EnDynamicEffect* NthMatchingLight(const EnDynamicEffectState::ListItem* pkList, u32 eType, u32 uIndex, u32& uMatches)
{
    uMatches = 0;
    for (; pkList; pkList = pkList->m_pkNext) {
        if (!EnShaderConstantMap::LightMatchesObjectType(pkList->m_pkEffect, eType))
            continue;
        if (uMatches == uIndex)
            return pkList->m_pkEffect;
        ++uMatches;
    }
    return nullptr;
}

EnDynamicEffect* NthSwitchedOn(const EnDynamicEffectState::ListItem* pkList, u32 uIndex)
{
    for (; pkList; pkList = pkList->m_pkNext)
        if (pkList->m_pkEffect->GetSwitch() && uIndex-- == 0)
            return pkList->m_pkEffect;
    return nullptr;
}
} // namespace

//-----------------------------------------------------------------------------
// Unsupported additions of the base
//-----------------------------------------------------------------------------

u32 EnShaderConstantMap::AddEntry(const char*, u32, u32, u32, u32, const char*, u32, u32, const void*, bool)
{
    return SHADER_ERROR_NOT_SUPPORTED;
}

u32 EnShaderConstantMap::AddEntryOfCategory(const char* pcKey, u32 uFlags, u32 uExtra, u32 uShaderRegister,
                                            u32 uRegisterCount, const char* pcVariableName, u32 uDataSize,
                                            u32 uDataStride, const void* pvDataSource, bool bCopyData)
{
    switch (uFlags >> 28) {
    case CATEGORY_CONSTANT:
        return AddConstantEntry(pcKey, uFlags, uExtra, uShaderRegister, uRegisterCount, pcVariableName, uDataSize,
                                uDataStride, pvDataSource, bCopyData);
    case CATEGORY_PREDEFINED:
        return AddPredefinedEntry(pcKey, uExtra, uShaderRegister, pcVariableName);
    case CATEGORY_ATTRIBUTE:
        return AddAttributeEntry(pcKey, uFlags, uExtra, uShaderRegister, uRegisterCount, pcVariableName, uDataSize,
                                 uDataStride, pvDataSource, bCopyData);
    case CATEGORY_GLOBAL:
        return AddGlobalEntry(pcKey, uFlags, uExtra, uShaderRegister, uRegisterCount, pcVariableName, uDataSize,
                              uDataStride, pvDataSource, bCopyData);
    case CATEGORY_OPERATOR:
        return AddOperatorEntry(pcKey, uFlags, uExtra, uShaderRegister, uRegisterCount, pcVariableName);
    case CATEGORY_OBJECT:
        return AddObjectEntry(pcKey, uShaderRegister, pcVariableName, uExtra & 0xFFFF, (uFlags >> 8) & 0xFF,
                              uExtra >> 16);
    default:
        return 64;
    }
}
u32 EnShaderConstantMap::AddPredefinedEntry(const char*, u32, u32, const char*)
{
    return SHADER_ERROR_NOT_SUPPORTED;
}
u32 EnShaderConstantMap::AddAttributeEntry(const char*, u32, u32, u32, u32, const char*, u32, u32, const void*, bool)
{
    return SHADER_ERROR_NOT_SUPPORTED;
}
u32 EnShaderConstantMap::AddConstantEntry(const char*, u32, u32, u32, u32, const char*, u32, u32, const void*, bool)
{
    return SHADER_ERROR_NOT_SUPPORTED;
}
u32 EnShaderConstantMap::AddGlobalEntry(const char*, u32, u32, u32, u32, const char*, u32, u32, const void*, bool)
{
    return SHADER_ERROR_NOT_SUPPORTED;
}
u32 EnShaderConstantMap::AddOperatorEntry(const char*, u32, u32, u32, u32, const char*)
{
    return SHADER_ERROR_NOT_SUPPORTED;
}
u32 EnShaderConstantMap::AddObjectEntry(const char*, u32, const char*, u32, u32, u32)
{
    return SHADER_ERROR_NOT_SUPPORTED;
}

//-----------------------------------------------------------------------------
// The tables (object)
//-----------------------------------------------------------------------------

void EnShaderConstantMap::CreatePredefinedMappings()
{
    if (s_pkPredefined)
        return;
    s_pkPredefined = BuildTable(PREDEFINED_ROWS, PREDEFINED_MAPPING_COUNT);
    s_uPredefinedCount = PREDEFINED_MAPPING_COUNT;
    s_pkObject = BuildTable(OBJECT_ROWS, OBJECT_MAPPING_COUNT);
    s_uObjectCount = OBJECT_MAPPING_COUNT;
    for (u32 i = 0; i < OBJECT_MAPPING_ID_COUNT; ++i)
        s_akObjectInfo[i] = ObjectInfoRow(i);
    s_bObjectInfo = true;
}

void EnShaderConstantMap::DestroyPredefinedMappings()
{
    FreeTable(s_pkPredefined, s_uPredefinedCount);
    FreeTable(s_pkObject, s_uObjectCount);
    s_bObjectInfo = false;
}

u32 EnShaderConstantMap::GetPredefinedMappingCount()
{
    return s_uPredefinedCount;
}

u32 EnShaderConstantMap::GetObjectMappingCount()
{
    return s_uObjectCount;
}

const EnShaderConstantMap::MappingEntry* EnShaderConstantMap::GetPredefinedMappings()
{
    return s_pkPredefined;
}

const EnShaderConstantMap::MappingEntry* EnShaderConstantMap::GetObjectMappings()
{
    return s_pkObject;
}

const EnShaderConstantMap::ObjectMappingInfo* EnShaderConstantMap::GetObjectMappingInfo(u32 uId)
{
    return s_bObjectInfo && uId < OBJECT_MAPPING_ID_COUNT ? &s_akObjectInfo[uId] : nullptr;
}

//-----------------------------------------------------------------------------
// Lookups
//-----------------------------------------------------------------------------

// A name that does not fit the buffer is refused rather than cut.
bool EnShaderConstantMap::SplitRegisterSuffix(const char* pcName, char* pcBaseName, u32 uBaseNameSize, u32& uNumber)
{
    if (!pcName || !pcBaseName || uBaseNameSize < NAME_BUFFER_SIZE - 1)
        return false;
    const size_t uLength = std::strlen(pcName);
    if (uLength >= NAME_BUFFER_SIZE || uLength >= uBaseNameSize) {
        ZR_LOG_WARNING("EnShaderConstantMap::SplitRegisterSuffix: a constant name of %u characters is too long\n",
                       u32(uLength));
        return false;
    }
    std::memcpy(pcBaseName, pcName, uLength + 1);
    char* pcUnderscore = std::strchr(pcBaseName, '_');
    if (pcUnderscore && std::isdigit(static_cast<unsigned char>(pcUnderscore[1])) && pcUnderscore[2] == '\0') {
        uNumber = u32(pcUnderscore[1] - '0');
        *pcUnderscore = '\0';
    }
    return true;
}

bool EnShaderConstantMap::LookUpPredefinedMapping(const char* pcName, u32& uId, u32& uNumber)
{
    char acBase[NAME_BUFFER_SIZE];
    if (!SplitRegisterSuffix(pcName, acBase, sizeof(acBase), uNumber))
        return false;
    const MappingEntry* pk = FindByName(s_pkPredefined, s_uPredefinedCount, acBase);
    if (!pk)
        return false;
    uId = pk->m_uId;
    return true;
}

u32 EnShaderConstantMap::GetPredefinedMappingTypeById(u32 uId, u32 uRegisterCount)
{
    if ((uId >= 1 && uId <= 24) || (uId >= 37 && uId <= 68) || (uId >= 88 && uId <= 95))
        return uRegisterCount == 3 ? ATTRIBUTE_MATRIX3 : ATTRIBUTE_MATRIX4;
    if (uId == 35)
        return ATTRIBUTE_MATRIX3;
    if ((uId >= 69 && uId <= 87) || (uId >= 100 && uId <= 103))
        return ATTRIBUTE_POINT4;
    if (uId == 104 || (uId >= 106 && uId <= 115))
        return ATTRIBUTE_POINT2;
    if (uId == 105 || uId == 117 || uId == 118)
        return ATTRIBUTE_FLOAT;
    if (uId == 116)
        return ATTRIBUTE_POINT3;
    return ATTRIBUTE_UNDEFINED;
}

u32 EnShaderConstantMap::GetPredefinedMappingType(const char* pcName)
{
    u32 uId = 0, uNumber = 0;
    if (!LookUpPredefinedMapping(pcName, uId, uNumber) || uId == 0)
        return ATTRIBUTE_UNDEFINED;
    return GetPredefinedMappingTypeById(uId, uNumber);
}

bool EnShaderConstantMap::LookUpObjectMapping(const char* pcName, u32& uId)
{
    const MappingEntry* pk = FindByName(s_pkObject, s_uObjectCount, pcName);
    if (!pk)
        return false;
    uId = pk->m_uId;
    return true;
}

bool EnShaderConstantMap::LookUpPredefinedMappingName(u32 uId, EnFixedString& kName)
{
    return FindName(s_pkPredefined, s_uPredefinedCount, uId, kName);
}

bool EnShaderConstantMap::LookUpObjectMappingName(u32 uId, EnFixedString& kName)
{
    return FindName(s_pkObject, s_uObjectCount, uId, kName);
}

bool EnShaderConstantMap::IsObjectMappingValidForType(u32 uId, u32 eObjectType)
{
    const bool bLight = eObjectType >= OBJECT_GENERAL_LIGHT && eObjectType <= OBJECT_SHADOW_SPOT_LIGHT;
    const bool bTexture = eObjectType >= OBJECT_ENVIRONMENT_MAP && eObjectType <= OBJECT_FOG_MAP;
    if ((uId >= 1 && uId <= 7) || uId == 10 || uId == 11 || uId == 14 || uId == 15 || uId == 25 ||
        (uId >= 27 && uId <= 30))
        return bLight;
    if (uId == 8 || uId == 9 || uId == 12 || uId == 13)
        return bLight || bTexture;
    if (uId >= 16 && uId <= 24)
        return bTexture;
    return false;
}

const char* EnShaderConstantMap::GetObjectTypeName(u32 eObjectType)
{
    switch (eObjectType) {
    case OBJECT_GENERAL_LIGHT:
        return "GeneralLight";
    case OBJECT_POINT_LIGHT:
        return "PointLight";
    case OBJECT_DIRECTIONAL_LIGHT:
        return "DirectionalLight";
    case OBJECT_SPOT_LIGHT:
        return "SpotLight";
    case OBJECT_ENVIRONMENT_MAP:
        return "EnvironmentMap";
    case OBJECT_PROJECTED_SHADOW_MAP:
        return "ProjectedShadowMap";
    case OBJECT_PROJECTED_LIGHT_MAP:
        return "ProjectedLightMap";
    case OBJECT_FOG_MAP:
        return "FogMap";
    default:
        return nullptr;
    }
}

//-----------------------------------------------------------------------------
// Object effects
//-----------------------------------------------------------------------------

bool EnShaderConstantMap::LightMatchesObjectType(const EnDynamicEffect* pkLight, u32 eObjectType)
{
    if (!pkLight || !pkLight->GetSwitch() || !IsLight(pkLight))
        return false;
    if (eObjectType == OBJECT_GENERAL_LIGHT)
        return pkLight->GetEffectType() >= 1;
    return pkLight->GetEffectType() == eObjectType;
}

// A general-light index past the lights answers null: a second walk would count the shadow-casting lights twice.
EnDynamicEffect* EnShaderConstantMap::GetDynamicEffectForObject(const EnDynamicEffectState* pkState, u32 eObjectType,
                                                                u32 uIndex)
{
    if (!pkState || eObjectType == OBJECT_INVALID || eObjectType > OBJECT_TYPE_MAX)
        return nullptr;
    u32 uMatches = 0;
    switch (eObjectType) {
    case OBJECT_ENVIRONMENT_MAP: {
        EnDynamicEffect* pk = pkState->GetEnvironmentMap();
        return pk && pk->GetSwitch() ? pk : nullptr;
    }
    case OBJECT_FOG_MAP: {
        EnDynamicEffect* pk = pkState->GetFogMap();
        return pk && pk->GetSwitch() ? pk : nullptr;
    }
    case OBJECT_PROJECTED_SHADOW_MAP:
        return NthSwitchedOn(pkState->GetProjectedShadowList(), uIndex);
    case OBJECT_PROJECTED_LIGHT_MAP:
        return NthSwitchedOn(pkState->GetProjectedLightList(), uIndex);
    case OBJECT_POINT_LIGHT:
    case OBJECT_DIRECTIONAL_LIGHT:
    case OBJECT_SPOT_LIGHT: {
        if (EnDynamicEffect* pk = NthMatchingLight(pkState->GetLightList(), eObjectType, uIndex, uMatches))
            return pk;
        // The shadow-casting form of the same kind follows the plain lights.
        u32 uSecond = 0;
        return NthMatchingLight(pkState->GetLightList(), eObjectType + 3, uIndex - uMatches, uSecond);
    }
    default: // 1 and 5-7
        return NthMatchingLight(pkState->GetLightList(), eObjectType, uIndex, uMatches);
    }
}
