// EnStandardMaterialSteps: the standard material's shade-tree steps: each takes fresh fragments from the node
// libraries, wires them with inputs, uniforms and literals and hands back the resources it produced. The two trees
// (EnStandardMaterialTrees.cpp) only choose which steps run.
//
// Sections: wiring helpers and mapping ids; geometry; material colours and projected coordinates; texture sampling
// and maps; projected maps, lights and shadows; shading and the final colour; arithmetic.
#include "engine/material/EnStandardMaterial.h"

#include "engine/frame/EnShadowManager.h"
#include "engine/material/EnStandardPixelProgramDescriptor.h"
#include "engine/material/EnStandardVertexProgramDescriptor.h"
#include "engine/material/shader/EnShaderConstantMap.h"

#include <cstdio>

//-----------------------------------------------------------------------------
// wiring helpers and mapping ids
//-----------------------------------------------------------------------------

namespace
{
using Resource = EnMaterialResource;

// Predefined mappings the steps bind.
enum PredefinedId : u32
{
    PRE_PROJ = 1,
    PRE_VIEW = 3,
    PRE_WORLD = 5,
    PRE_VIEW_PROJ = 9,
    PRE_SKIN_BONE_MATRIX3 = 35,
    PRE_MATERIAL_DIFFUSE = 73,
    PRE_MATERIAL_AMBIENT = 74,
    PRE_MATERIAL_SPECULAR = 75,
    PRE_MATERIAL_EMISSIVE = 76,
    PRE_MATERIAL_POWER = 77,
    PRE_EYE_POS = 78,
    PRE_EYE_DIR = 79,
    PRE_BUMP_MATRIX = 103,
    PRE_PARALLAX_OFFSET = 105,
};

// Object mappings the steps bind.
enum ObjectId : u32
{
    OBJ_AMBIENT = 5,
    OBJ_DIFFUSE = 6,
    OBJ_SPECULAR = 7,
    OBJ_WORLD_POSITION = 8,
    OBJ_WORLD_DIRECTION = 10,
    OBJ_SPOT_ATTENUATION = 14,
    OBJ_ATTENUATION = 15,
    OBJ_WORLD_CLIPPING_PLANE = 20,
    OBJ_WORLD_PROJECTION_TRANSFORM = 23,
    OBJ_WORLD_TO_SHADOW_MAP = 25,
    OBJ_TEX_SIZE_SHADOW = 27,
    OBJ_SHADOW_BIAS = 28,
    OBJ_SHADOW_VSM_POWER_EPSILON = 30,
    OBJ_PSSM_SPLIT_DISTANCES = 31,
    OBJ_PSSM_SPLIT_MATRICES = 32,
    OBJ_PSSM_TRANSITION_MATRIX = 33,
    OBJ_PSSM_TRANSITION_SIZE_CONSTANT = 34,
    OBJ_PSSM_TRANSITION_SIZE_MULTIPLIER = 35,
    OBJ_PSSM_ATLAS_VIEWPORTS = 36,
};

// The engine's noise texture reads as this object type.
constexpr u32 NOISE_OBJECT_TYPE = 15;
constexpr u32 SAMPLER_2D = 0;
constexpr u32 SAMPLER_CUBE = 1;

EnFixedString StepF(const char* pcText)
{
    return EnFixedString(pcText);
}

Resource* StepOut(EnMaterialNode* pkNode, const char* pcVariable)
{
    return pkNode ? pkNode->GetOutputResourceByVariableName(StepF(pcVariable)) : nullptr;
}

Resource* StepIn(EnMaterialNode* pkNode, const char* pcVariable)
{
    return pkNode ? pkNode->GetInputResourceByVariableName(StepF(pcVariable)) : nullptr;
}

// Feeds the resource into the node's input of that variable; a missing resource feeds nothing.
bool StepFeed(EnFragmentMaterial::Context& kContext, Resource* pkOutput, EnMaterialNode* pkNode, const char* pcVariable)
{
    return pkOutput && pkNode && kContext.m_spGraph->ConnectByName(pkOutput, StepF(pcVariable), pkNode);
}

Resource* StepLiteral(EnFragmentMaterial::Context& kContext, const char* pcType, const char* pcValue)
{
    return kContext.m_spStatics->AddOutputConstant(StepF(pcType), StepF(pcValue));
}

Resource* StepBoolLiteral(EnFragmentMaterial::Context& kContext, bool bValue)
{
    return StepLiteral(kContext, "bool", bValue ? "(true)" : "(false)");
}

Resource* StepIntLiteral(EnFragmentMaterial::Context& kContext, u32 uValue)
{
    char acValue[16];
    std::snprintf(acValue, sizeof(acValue), "(%u)", uValue);
    return StepLiteral(kContext, "int", acValue);
}

// A program input: an output of the Inputs node.
Resource* StepProgramInput(EnFragmentMaterial::Context& kContext, const char* pcType, const char* pcSemantic,
                       const char* pcLabel, const char* pcVariable)
{
    return kContext.m_spInputs->AddOutputResource(StepF(pcType), StepF(pcSemantic), StepF(pcLabel), StepF(pcVariable), 1);
}

bool StepIsType(const Resource* pkResource, const char* pcType)
{
    return pkResource && pkResource->GetType().EqualsText(pcType);
}

// 0 float4, 1 float3, 2 float2, 3 float, -1 another type.
int StepTypeColumn(const Resource* pkResource)
{
    static const char* const TYPES[] = {"float4", "float3", "float2", "float"};
    for (int i = 0; i < 4; ++i)
        if (StepIsType(pkResource, TYPES[i]))
            return i;
    return -1;
}

// The shadowed or unshadowed object type and prefix of a light kind.
void StepLightObjectType(u32 uKind, bool bShadowed, u32& uObjectType, const char*& pcPrefix)
{
    using C = EnShaderConstantMap;
    switch (uKind) {
    case EnStandardMaterial::LIGHT_DIRECTIONAL:
        uObjectType = bShadowed ? C::OBJECT_SHADOW_DIRECTIONAL_LIGHT : C::OBJECT_DIRECTIONAL_LIGHT;
        pcPrefix = bShadowed ? "ShadowDir" : "Dir";
        return;
    case EnStandardMaterial::LIGHT_POINT:
        uObjectType = bShadowed ? C::OBJECT_SHADOW_POINT_LIGHT : C::OBJECT_POINT_LIGHT;
        pcPrefix = bShadowed ? "ShadowPoint" : "Point";
        return;
    case EnStandardMaterial::LIGHT_SPOT:
        uObjectType = bShadowed ? C::OBJECT_SHADOW_SPOT_LIGHT : C::OBJECT_SPOT_LIGHT;
        pcPrefix = bShadowed ? "ShadowSpot" : "Spot";
        return;
    default:
        uObjectType = C::OBJECT_GENERAL_LIGHT;
        pcPrefix = "";
        return;
    }
}
} // namespace

EnMaterialNode* EnStandardMaterial::InsertFragment(Context& kContext, const char* pcName) const
{
    if (!kContext.m_spGraph)
        return nullptr;
    EnMaterialNode* pkNode = GetFragmentNode(StepF(pcName));
    if (pkNode)
        kContext.m_spGraph->AddNode(pkNode);
    return pkNode;
}

//-----------------------------------------------------------------------------
// geometry
//-----------------------------------------------------------------------------

bool EnStandardMaterial::InsertPositionTransform(Context& kContext, u32 uTransform, Resource*& rpkWorldPos,
                                                 Resource*& rpkWorldMatrix)
{
    rpkWorldPos = nullptr;
    rpkWorldMatrix = nullptr;
    EnMaterialNodeGraph* pkGraph = kContext.m_spGraph;
    EnMaterialNode* pkInputs = kContext.m_spInputs;
    if (uTransform == 0) {
        EnMaterialNode* pkNode = InsertFragment(kContext, "TransformPosition");
        if (!pkNode)
            return false;
        StepProgramInput(kContext, "float3", "Position", "Local", "Position");
        rpkWorldMatrix = AddPredefinedConstant(kContext.m_spUniforms, PRE_WORLD, 4, 1, 0);
        pkGraph->ConnectByNames(StepF("Position"), pkInputs, StepF("Position"), pkNode);
        StepFeed(kContext, rpkWorldMatrix, pkNode, "World");
        rpkWorldPos = StepOut(pkNode, "WorldPos");
        return true;
    }
    if (uTransform == 1) {
        EnMaterialNode* pkNode = InsertFragment(kContext, "TransformSkinnedPosition");
        if (!pkNode)
            return false;
        StepProgramInput(kContext, "float3", "Position", "Local", "Position");
        StepProgramInput(kContext, "float3", "BlendWeight", "Local", "BlendWeights");
        StepProgramInput(kContext, "int4", "BlendIndices", "Local", "BlendIndices");
        Resource* pkBones = AddPredefinedConstant(kContext.m_spUniforms, PRE_SKIN_BONE_MATRIX3, 3, 30, 0);
        for (const char* pcName : {"Position", "BlendWeights", "BlendIndices"})
            pkGraph->ConnectByNames(StepF(pcName), pkInputs, StepF(pcName), pkNode);
        StepFeed(kContext, pkBones, pkNode, "Bones");
        rpkWorldPos = StepOut(pkNode, "WorldPos");
        rpkWorldMatrix = StepOut(pkNode, "SkinBoneTransform");
        return true;
    }
    if (uTransform == 3) {
        EnMaterialNode* pkInstance = InsertFragment(kContext, "ConstructInstanceTransform");
        if (!pkInstance)
            return false;
        StepProgramInput(kContext, "float3", "Position", "Local", "Position");
        for (const char* pcRow : {"Position1", "Position2", "Position3"}) {
            StepProgramInput(kContext, "float4", "TexCoord", "World", pcRow);
            pkGraph->ConnectByNames(StepF(pcRow), pkInputs, StepF(pcRow), pkInstance);
        }
        rpkWorldMatrix = StepOut(pkInstance, "InstanceWorld");
        EnMaterialNode* pkNode = InsertFragment(kContext, "TransformPosition");
        if (!pkNode)
            return false;
        pkGraph->ConnectByNames(StepF("Position"), pkInputs, StepF("Position"), pkNode);
        StepFeed(kContext, rpkWorldMatrix, pkNode, "World");
        rpkWorldPos = StepOut(pkNode, "WorldPos");
        return true;
    }
    return false;
}

bool EnStandardMaterial::InsertNormalTransform(Context& kContext, u32 uNormal, Resource* pkWorldMatrix,
                                               Resource*& rpkWorldNormal, Resource*& rpkWorldBinormal,
                                               Resource*& rpkWorldTangent)
{
    rpkWorldNormal = rpkWorldBinormal = rpkWorldTangent = nullptr;
    if (uNormal == 0)
        return true;
    if (uNormal == 1) {
        Resource* pkNormal = StepProgramInput(kContext, "float3", "Normal", "Local", "Normal");
        EnMaterialNode* pkNode = InsertFragment(kContext, "TransformNormal");
        if (!pkNode)
            return false;
        StepFeed(kContext, pkNormal, pkNode, "Normal");
        StepFeed(kContext, pkWorldMatrix, pkNode, "World");
        rpkWorldNormal = StepOut(pkNode, "WorldNrm");
        return true;
    }
    if (uNormal == 2) {
        Resource* pkNormal = StepProgramInput(kContext, "float3", "Normal", "Local", "Normal");
        Resource* pkBinormal = StepProgramInput(kContext, "float3", "Binormal", "Local", "Binormal");
        Resource* pkTangent = StepProgramInput(kContext, "float3", "Tangent", "Local", "Tangent");
        EnMaterialNode* pkNode = InsertFragment(kContext, "TransformNBT");
        if (!pkNode)
            return false;
        StepFeed(kContext, pkNormal, pkNode, "Normal");
        StepFeed(kContext, pkBinormal, pkNode, "Binormal");
        StepFeed(kContext, pkTangent, pkNode, "Tangent");
        StepFeed(kContext, pkWorldMatrix, pkNode, "World");
        rpkWorldNormal = StepOut(pkNode, "WorldNrm");
        rpkWorldBinormal = StepOut(pkNode, "WorldBinormal");
        rpkWorldTangent = StepOut(pkNode, "WorldTangent");
        return true;
    }
    return false;
}

bool EnStandardMaterial::CustomizeWorldSpace(Context&, EnGPUProgramDescriptor*, Resource*&, Resource*&)
{
    return true;
}

bool EnStandardMaterial::InsertProjection(Context& kContext, bool bViewPosition, Resource* pkWorldPos,
                                          Resource*& rpkProjPos, Resource*& rpkViewPos)
{
    EnMaterialNode* pkNode = nullptr;
    if (bViewPosition) {
        pkNode = InsertFragment(kContext, "ProjectPositionWorldToViewToProj");
        if (!pkNode)
            return false;
        StepFeed(kContext, AddPredefinedConstant(kContext.m_spUniforms, PRE_VIEW, 4, 1, 0), pkNode, "ViewTransform");
        StepFeed(kContext, AddPredefinedConstant(kContext.m_spUniforms, PRE_PROJ, 4, 1, 0), pkNode, "ProjTransform");
        StepFeed(kContext, pkWorldPos, pkNode, "WorldPosition");
        rpkViewPos = StepOut(pkNode, "ViewPos");
    } else {
        pkNode = InsertFragment(kContext, "ProjectPositionWorldToProj");
        if (!pkNode)
            return false;
        StepFeed(kContext, AddPredefinedConstant(kContext.m_spUniforms, PRE_VIEW_PROJ, 4, 1, 0), pkNode,
             "ViewProjection");
        StepFeed(kContext, pkWorldPos, pkNode, "WorldPosition");
    }
    rpkProjPos = StepOut(pkNode, "ProjPos");
    return true;
}

bool EnStandardMaterial::InsertViewVector(Context& kContext, Resource* pkWorldPos, Resource* pkWorldNormal,
                                          Resource* pkWorldBinormal, Resource* pkWorldTangent, bool bTangentSpace,
                                          Resource*& rpkWorldView, Resource*& rpkTangentView)
{
    rpkWorldView = rpkTangentView = nullptr;
    EnMaterialNode* pkNode = InsertFragment(kContext, "CalculateViewVector");
    if (!pkNode)
        return false;
    StepFeed(kContext, pkWorldPos, pkNode, "WorldPos");
    StepFeed(kContext, AddPredefinedConstant(kContext.m_spUniforms, PRE_EYE_POS, 1, 1, 0), pkNode, "CameraPos");
    rpkWorldView = StepOut(pkNode, "WorldViewVector");
    if (bTangentSpace) {
        EnMaterialNode* pkTangent = InsertFragment(kContext, "WorldToTangent");
        if (!pkTangent)
            return false;
        StepFeed(kContext, rpkWorldView, pkTangent, "VectorIn");
        StepFeed(kContext, pkWorldNormal, pkTangent, "WorldNormalIn");
        StepFeed(kContext, pkWorldBinormal, pkTangent, "WorldBinormalIn");
        StepFeed(kContext, pkWorldTangent, pkTangent, "WorldTangentIn");
        rpkTangentView = StepOut(pkTangent, "VectorOut");
    }
    return true;
}

bool EnStandardMaterial::InsertReflection(Context& kContext, Resource* pkWorldNormal, bool bNormalize,
                                          Resource* pkWorldView, Resource*& rpkReflection)
{
    EnMaterialNode* pkNode = InsertFragment(kContext, "WorldReflect");
    if (!pkNode)
        return false;
    StepFeed(kContext, pkWorldNormal, pkNode, "WorldNrm");
    StepFeed(kContext, pkWorldView, pkNode, "WorldViewVector");
    StepFeed(kContext, StepBoolLiteral(kContext, bNormalize), pkNode, "NormalizeNormal");
    rpkReflection = StepOut(pkNode, "WorldReflect");
    return true;
}

//-----------------------------------------------------------------------------
// material colours and projected coordinates
//-----------------------------------------------------------------------------

bool EnStandardMaterial::InsertMaterialColors(Context& kContext, bool bSpecular, u32 uColorMode, u32 uLightingMode,
                                              Resource*& rpkDiffuse, Resource*& rpkSpecular,
                                              Resource*& rpkSpecularPower, Resource*& rpkAmbient,
                                              Resource*& rpkEmissive, Resource*& rpkOpacity)
{
    rpkDiffuse = rpkSpecular = rpkSpecularPower = rpkAmbient = rpkEmissive = rpkOpacity = nullptr;
    EnMaterialNode* pkUniforms = kContext.m_spUniforms;
    if (bSpecular) {
        rpkSpecular = AddPredefinedConstant(pkUniforms, PRE_MATERIAL_SPECULAR, 1, 1, 0);
        rpkSpecularPower = AddPredefinedConstant(pkUniforms, PRE_MATERIAL_POWER, 1, 1, 0);
    }
    const bool bLit = uLightingMode == 1;
    Resource* pkColors = nullptr;
    if (uColorMode == 1 || (uColorMode == 2 && bLit))
        pkColors = StepProgramInput(kContext, "float4", "Color", "", "VertexColors");
    if (uColorMode == 0) {
        rpkEmissive = AddPredefinedConstant(pkUniforms, PRE_MATERIAL_EMISSIVE, 1, 1, 0);
        if (bLit) {
            rpkDiffuse = AddPredefinedConstant(pkUniforms, PRE_MATERIAL_DIFFUSE, 1, 1, 0);
            rpkAmbient = AddPredefinedConstant(pkUniforms, PRE_MATERIAL_AMBIENT, 1, 1, 0);
        }
    } else if (uColorMode == 1) {
        rpkEmissive = pkColors;
        if (bLit) {
            rpkDiffuse = AddPredefinedConstant(pkUniforms, PRE_MATERIAL_DIFFUSE, 1, 1, 0);
            rpkAmbient = AddPredefinedConstant(pkUniforms, PRE_MATERIAL_AMBIENT, 1, 1, 0);
        }
    } else if (uColorMode == 2) {
        rpkEmissive = AddPredefinedConstant(pkUniforms, PRE_MATERIAL_EMISSIVE, 1, 1, 0);
        if (bLit)
            rpkDiffuse = rpkAmbient = pkColors;
    }
    if (rpkDiffuse)
        return InsertSplitColorAndOpacity(kContext, rpkDiffuse, rpkDiffuse, rpkOpacity);
    return InsertSplitColorAndOpacity(kContext, rpkEmissive, rpkEmissive, rpkOpacity);
}

bool EnStandardMaterial::InsertProjectedTexCoords(Context& kContext, Resource* pkWorldPos, Resource* pkWorldNormal,
                                                  Resource* pkReflection, u32 uObjectType, u32 uProjectionType,
                                                  u32 uInstance, Resource*& rpkCoord)
{
    rpkCoord = nullptr;
    if (uProjectionType > 5)
        return false;
    if (uProjectionType == 0)
        return true;
    Resource* pkSource = nullptr;
    if (uProjectionType == 1 || uProjectionType == 2) {
        pkSource = pkWorldPos;
    } else if (uProjectionType == 3) {
        pkSource = pkReflection;
        if (pkSource && !InsertNormalize(kContext, pkSource))
            return false;
    } else if (uProjectionType == 4) {
        pkSource = pkWorldNormal;
    } else {
        pkSource = pkReflection;
    }
    if (!pkSource || uObjectType == 0)
        return true;
    EnMaterialNode* pkNode = InsertFragment(kContext, "ProjectTextureCoordinates");
    if (!pkNode)
        return false;
    StepFeed(kContext, pkSource, pkNode, "TexCoord");
    StepFeed(kContext,
         AddObjectConstant(kContext.m_spUniforms, OBJ_WORLD_PROJECTION_TRANSFORM, uObjectType, uInstance,
                           EnShaderConstantMap::GetObjectTypeName(uObjectType), 1),
         pkNode, "TexTransform");
    rpkCoord = StepOut(pkNode, "TexCoordOut");
    return true;
}

bool EnStandardMaterial::InsertDynamicEffectTexCoords(Context& kContext, Resource** ppkCoords, u32,
                                                      Resource* pkWorldPos, Resource* pkWorldNormal,
                                                      Resource* pkReflection, u32 uEnvironmentType,
                                                      u32 uProjLightCount, u32 uProjLightTypes, u32 uProjShadowCount,
                                                      u32 uProjShadowTypes, u32& uCount)
{
    using C = EnShaderConstantMap;
    // The array holds twelve entries: what would fall past them is dropped, not written.
    auto Append = [&](Resource* pkCoord) {
        if (pkCoord && uCount < 12)
            ppkCoords[uCount++] = pkCoord;
    };
    Resource* pkCoord = nullptr;
    if (!InsertProjectedTexCoords(kContext, pkWorldPos, pkWorldNormal, pkReflection, C::OBJECT_ENVIRONMENT_MAP,
                                  uEnvironmentType, 0, pkCoord))
        return false;
    Append(pkCoord);
    for (u32 i = 0; i < uProjLightCount; ++i) {
        if (!InsertProjectedTexCoords(kContext, pkWorldPos, pkWorldNormal, pkReflection, C::OBJECT_PROJECTED_LIGHT_MAP,
                                      (uProjLightTypes >> i) & 1 ? 2 : 1, i, pkCoord))
            return false;
        Append(pkCoord);
    }
    for (u32 i = 0; i < uProjShadowCount; ++i) {
        if (!InsertProjectedTexCoords(kContext, pkWorldPos, pkWorldNormal, pkReflection,
                                      C::OBJECT_PROJECTED_SHADOW_MAP, (uProjShadowTypes >> i) & 1 ? 2 : 1, i, pkCoord))
            return false;
        Append(pkCoord);
    }
    return true;
}

//-----------------------------------------------------------------------------
// texture sampling and maps
//-----------------------------------------------------------------------------

bool EnStandardMaterial::InsertTextureSample(Context& kContext, const EnFixedString& kTexture, u32 uInstance,
                                             u32 uCombine, u32 uSampleKind, Resource* pkCoord, Resource* pkRunning,
                                             Resource* pkScale, Resource*& rpkColor, Resource*& rpkOpacity)
{
    static const char* const FRAGMENTS[] = {"TextureRGBASample", "TextureRGBSample", "TextureRGBProjectSample",
                                            "TextureRGBCubeSample", "TextureRGBASample"};
    if (uSampleKind > SAMPLE_ALPHA_ONLY)
        return false;
    EnMaterialNode* pkNode = InsertFragment(kContext, FRAGMENTS[uSampleKind]);
    if (!pkNode)
        return false;
    Resource* pkSampler = AddTextureSampler(kContext, kTexture.GetString(),
                                            uSampleKind == SAMPLE_CUBE ? SAMPLER_CUBE : SAMPLER_2D, uInstance, 0);
    if (!pkSampler || !StepFeed(kContext, pkCoord, pkNode, "TexCoord") || !StepFeed(kContext, pkSampler, pkNode, "Sampler"))
        return false;
    // The library's fragments saturate by default; the standard material does not.
    StepFeed(kContext, StepBoolLiteral(kContext, false), pkNode, "Saturate");

    Resource* pkColor = StepOut(pkNode, "ColorOut");
    Resource* pkOpacity = nullptr;
    if ((uSampleKind == SAMPLE_RGBA || uSampleKind == SAMPLE_ALPHA_ONLY) && StepIsType(pkColor, "float4")) {
        if (!InsertSplitColorAndOpacity(kContext, pkColor, pkColor, pkOpacity))
            return false;
    }
    if (uSampleKind == SAMPLE_ALPHA_ONLY) {
        rpkOpacity = pkOpacity;
        return true;
    }
    if (pkScale && !InsertScale(kContext, pkColor, pkScale, pkColor))
        return false;
    if (pkRunning) {
        bool bCombined = false;
        if (uCombine == COMBINE_MULTIPLY)
            bCombined = InsertMultiply(kContext, pkRunning, pkColor, pkColor);
        else if (uCombine == COMBINE_ADD)
            bCombined = InsertAdd(kContext, pkRunning, pkColor, pkColor);
        else if (uCombine == COMBINE_LERP)
            bCombined = InsertLerp(kContext, pkRunning, pkColor, pkOpacity, pkColor);
        if (!bCombined || (m_bTextureSaturate && !InsertSaturate(kContext, pkColor, pkColor)))
            return false;
    }
    rpkColor = pkColor;
    rpkOpacity = pkOpacity;
    return true;
}

bool EnStandardMaterial::InsertTextureSampleByKind(Context& kContext, u32 uTextureEnum, u32 uCombine,
                                                   u32 uSampleKind, Resource* pkCoord, Resource* pkRunning,
                                                   Resource* pkScale, Resource*& rpkColor, Resource*& rpkOpacity)
{
    EnFixedString kName;
    u32 uInstance = 0;
    if (!GetTextureNameAndIndex(uTextureEnum, kName, uInstance))
        return false;
    return InsertTextureSample(kContext, kName, uInstance, uCombine, uSampleKind, pkCoord, pkRunning, pkScale,
                               rpkColor, rpkOpacity);
}

bool EnStandardMaterial::InsertParallaxOffset(Context& kContext, Resource*& rpkCoord, Resource* pkTangentView)
{
    Resource* pkHeight = nullptr;
    Resource* pkOpacity = nullptr;
    if (!InsertTextureSampleByKind(kContext, MAP_PARALLAX, COMBINE_MULTIPLY, SAMPLE_RGB, rpkCoord, nullptr, nullptr,
                                   pkHeight, pkOpacity))
        return false;
    EnMaterialNode* pkNode = InsertFragment(kContext, "CalculateParallaxOffset");
    if (!pkNode)
        return false;
    StepFeed(kContext, rpkCoord, pkNode, "TexCoord");
    StepFeed(kContext, pkHeight, pkNode, "Height");
    StepFeed(kContext, AddPredefinedConstant(kContext.m_spUniforms, PRE_PARALLAX_OFFSET, 1, 1, 0), pkNode, "OffsetScale");
    StepFeed(kContext, pkTangentView, pkNode, "TangentSpaceEyeVec");
    rpkCoord = StepOut(pkNode, "ParallaxOffsetUV");
    return true;
}

bool EnStandardMaterial::InsertBaseMap(Context& kContext, Resource* pkCoord, Resource*& rpkColor,
                                       Resource*& rpkOpacity, bool bAlphaOnly)
{
    Resource* pkColor = rpkColor;
    Resource* pkSampleOpacity = nullptr;
    if (!InsertTextureSampleByKind(kContext, MAP_BASE, COMBINE_MULTIPLY, bAlphaOnly ? SAMPLE_ALPHA_ONLY : SAMPLE_RGBA,
                                   pkCoord, rpkColor, nullptr, pkColor, pkSampleOpacity))
        return false;
    rpkColor = pkColor;
    if (pkSampleOpacity) {
        if (rpkOpacity)
            return InsertMultiply(kContext, rpkOpacity, pkSampleOpacity, rpkOpacity);
        rpkOpacity = pkSampleOpacity;
    }
    return true;
}

bool EnStandardMaterial::InsertDarkMap(Context& kContext, Resource* pkCoord, Resource*& rpkColor, Resource*)
{
    Resource* pkOpacity = nullptr;
    return InsertTextureSampleByKind(kContext, MAP_DARK, COMBINE_ADD, SAMPLE_RGB, pkCoord, rpkColor, nullptr, rpkColor,
                                     pkOpacity);
}

bool EnStandardMaterial::InsertDetailMap(Context& kContext, Resource* pkCoord, Resource*& rpkColor, Resource*)
{
    Resource* pkOpacity = nullptr;
    return InsertTextureSampleByKind(kContext, MAP_DETAIL, COMBINE_MULTIPLY, SAMPLE_RGB, pkCoord, rpkColor,
                                     StepLiteral(kContext, "float", "(2.0)"), rpkColor, pkOpacity);
}

bool EnStandardMaterial::InsertGlossMap(Context& kContext, Resource* pkCoord, Resource*& rpkGloss)
{
    Resource* pkOpacity = nullptr;
    return InsertTextureSampleByKind(kContext, MAP_GLOSS, COMBINE_MULTIPLY, SAMPLE_RGB, pkCoord, rpkGloss, nullptr,
                                     rpkGloss, pkOpacity);
}

bool EnStandardMaterial::InsertBumpMap(Context& kContext, Resource* pkCoord, Resource*& rpkBumpOffset)
{
    Resource* pkSample = nullptr;
    Resource* pkOpacity = nullptr;
    if (!InsertTextureSampleByKind(kContext, MAP_BUMP, COMBINE_MULTIPLY, SAMPLE_RGB, pkCoord, nullptr, nullptr,
                                   pkSample, pkOpacity))
        return false;
    EnMaterialNode* pkNode = InsertFragment(kContext, "CalculateBumpOffset");
    if (!pkNode)
        return false;
    StepFeed(kContext, pkSample, pkNode, "DuDv");
    StepFeed(kContext, AddPredefinedConstant(kContext.m_spUniforms, PRE_BUMP_MATRIX, 1, 1, 0), pkNode, "BumpMatrix");
    rpkBumpOffset = StepOut(pkNode, "BumpOffset");
    return true;
}

bool EnStandardMaterial::InsertGlowMap(Context& kContext, Resource* pkCoord, Resource*& rpkColor, Resource*)
{
    Resource* pkOpacity = nullptr;
    return InsertTextureSampleByKind(kContext, MAP_GLOW, COMBINE_ADD, SAMPLE_RGB, pkCoord, rpkColor, nullptr, rpkColor,
                                     pkOpacity);
}

bool EnStandardMaterial::InsertCustomMaps(Context&, EnGPUProgramDescriptor*, u32&, Resource**, u32, Resource*&,
                                          Resource*&, Resource*&, Resource*&, Resource*&, Resource*&, Resource*&,
                                          Resource*&, Resource*&, Resource*&, Resource*&, Resource*&)
{
    return true;
}

bool EnStandardMaterial::InsertEnvironmentMap(Context& kContext, u32 uEnvironmentType, Resource* pkCoord, Resource*,
                                              Resource*& rpkSpecular, Resource* pkBumpOffset, Resource* pkGloss)
{
    if (pkBumpOffset) {
        const char* pcOffset = StepIsType(pkCoord, "float2")   ? "OffsetUVFloat2"
                               : StepIsType(pkCoord, "float3") ? "OffsetUVFloat3"
                               : StepIsType(pkCoord, "float4") ? "OffsetUVFloat4"
                                                           : nullptr;
        EnMaterialNode* pkNode = pcOffset ? InsertFragment(kContext, pcOffset) : nullptr;
        if (!pkNode)
            return false;
        StepFeed(kContext, pkCoord, pkNode, "TexCoordIn");
        StepFeed(kContext, pkBumpOffset, pkNode, "TexCoordOffset");
        pkCoord = StepOut(pkNode, "TexCoordOut");
    }
    u32 uKind = 0;
    if (uEnvironmentType == 1 || uEnvironmentType == 3)
        uKind = SAMPLE_RGB;
    else if (uEnvironmentType == 2)
        uKind = SAMPLE_PROJECTED;
    else if (uEnvironmentType == 4 || uEnvironmentType == 5)
        uKind = SAMPLE_CUBE;
    else
        return true;
    Resource* pkResult = nullptr;
    Resource* pkOpacity = nullptr;
    if (!InsertTextureSample(kContext, StepF("EnvironmentMap"), 0, COMBINE_MULTIPLY, uKind, pkCoord, pkGloss, nullptr,
                             pkResult, pkOpacity))
        return false;
    if (!rpkSpecular) {
        rpkSpecular = pkResult;
        return true;
    }
    return InsertAdd(kContext, pkResult, rpkSpecular, rpkSpecular);
}

bool EnStandardMaterial::InsertDecalMap(Context& kContext, Resource* pkCoord, u32 uDecal, Resource*& rpkColor,
                                        Resource*)
{
    Resource* pkOpacity = nullptr;
    return InsertTextureSampleByKind(kContext, MAP_DECAL00 + uDecal, COMBINE_LERP, SAMPLE_RGBA, pkCoord, rpkColor,
                                     nullptr, rpkColor, pkOpacity);
}

//-----------------------------------------------------------------------------
// projected maps, lights and shadows
//-----------------------------------------------------------------------------

bool EnStandardMaterial::InsertProjectedLightMap(Context& kContext, Resource* pkCoord, u32 uIndex, bool bPerspective,
                                                 bool bClipped, Resource* pkWorldPos, Resource*& rpkAccum, Resource*)
{
    Resource* pkClip = nullptr;
    if (bClipped) {
        EnMaterialNode* pkNode = InsertFragment(kContext, "ClippingPlaneTest");
        if (!pkNode)
            return false;
        StepFeed(kContext, pkWorldPos, pkNode, "WorldPos");
        StepFeed(kContext,
             AddObjectConstant(kContext.m_spUniforms, OBJ_WORLD_CLIPPING_PLANE,
                               EnShaderConstantMap::OBJECT_PROJECTED_LIGHT_MAP, uIndex, "ProjLightMap", 1),
             pkNode, "WorldClipPlane");
        pkClip = StepOut(pkNode, "Scalar");
    }
    Resource* pkOpacity = nullptr;
    return InsertTextureSample(kContext, StepF("ProjectedLight"), uIndex, COMBINE_ADD,
                               bPerspective ? SAMPLE_PROJECTED : SAMPLE_RGB, pkCoord, rpkAccum, pkClip, rpkAccum,
                               pkOpacity);
}

bool EnStandardMaterial::InsertProjectedShadowMap(Context& kContext, Resource* pkCoord, u32 uIndex,
                                                  bool bPerspective, bool bClipped, Resource* pkWorldPos,
                                                  Resource*& rpkAccum, Resource*)
{
    Resource* pkClip = nullptr;
    if (bClipped) {
        EnMaterialNode* pkNode = InsertFragment(kContext, "ClippingPlaneTest");
        if (!pkNode)
            return false;
        StepFeed(kContext, pkWorldPos, pkNode, "WorldPos");
        StepFeed(kContext,
             AddObjectConstant(kContext.m_spUniforms, OBJ_WORLD_CLIPPING_PLANE,
                               EnShaderConstantMap::OBJECT_PROJECTED_SHADOW_MAP, uIndex, "ProjShadowMap", 1),
             pkNode, "WorldClipPlane");
        StepFeed(kContext, StepBoolLiteral(kContext, true), pkNode, "InvertClip");
        pkClip = StepOut(pkNode, "Scalar");
    }
    Resource* pkSampler = AddTextureSampler(kContext, "ProjectedShadow", SAMPLER_2D, uIndex, 0);
    EnMaterialNode* pkNode = InsertFragment(kContext, bPerspective ? "TextureRGBProjectSample" : "TextureRGBSample");
    if (!pkNode)
        return false;
    StepFeed(kContext, pkCoord, pkNode, "TexCoord");
    StepFeed(kContext, pkSampler, pkNode, "Sampler");
    return InsertMultiplyScalarSatAdd(kContext, rpkAccum, StepOut(pkNode, "ColorOut"), pkClip, rpkAccum);
}

bool EnStandardMaterial::InsertLights(Context& kContext, u32 uSliceCount, u32 uPSSMWhichLight, bool bTransitions,
                                      bool bSpecular, u32 uPointCount, u32 uDirectionalCount, u32 uSpotCount,
                                      u32 uShadowMask, u32 uShadowTechnique, Resource* pkWorldPos,
                                      Resource* pkWorldNormal, Resource* pkWorldView, Resource* pkSpecularPower,
                                      Resource*& rpkAmbient, Resource*& rpkDiffuse, Resource*& rpkSpecular)
{
    const bool bShadows = EnShadowManager::GetShadowManager() != nullptr;
    const struct
    {
        u32 m_uKind;
        u32 m_uCount;
    } akGroups[] = {{LIGHT_POINT, uPointCount}, {LIGHT_DIRECTIONAL, uDirectionalCount}, {LIGHT_SPOT, uSpotCount}};
    u32 uLight = 0;
    for (const auto& kGroup : akGroups) {
        u32 uShadowed = 0, uUnshadowed = 0;
        for (u32 i = 0; i < kGroup.m_uCount; ++i, ++uLight) {
            const bool bShadowed = bShadows && uLight < 32 && ((uShadowMask >> uLight) & 1) != 0;
            Resource* pkShadow = nullptr;
            u32 uIndex = 0;
            if (bShadowed) {
                u32 uSlices = uSliceCount;
                if (kGroup.m_uKind == LIGHT_DIRECTIONAL && uPointCount + i != uPSSMWhichLight)
                    uSlices = 1;
                uIndex = uShadowed++;
                if (!InsertLightShadow(kContext, uSlices, bTransitions, uLight, kGroup.m_uKind, uIndex, pkWorldPos,
                                       pkWorldNormal, uShadowTechnique, pkShadow))
                    return false;
            } else {
                uIndex = uUnshadowed++;
            }
            if (!InsertLight(kContext, uLight, kGroup.m_uKind, uIndex, pkWorldPos, pkWorldNormal, pkWorldView,
                             pkSpecularPower, rpkAmbient, rpkDiffuse, rpkSpecular, bSpecular, pkShadow))
                return false;
        }
    }
    return true;
}

bool EnStandardMaterial::InsertLightShadow(Context& kContext, u32 uSliceCount, bool bTransitions, u32, u32 uLightKind,
                                           u32 uShadowIndex, Resource* pkWorldPos, Resource*, u32 uShadowTechnique,
                                           Resource*& rpkShadow)
{
    const EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    const EnShadowTechnique* pkTechnique =
        pkManager ? pkManager->GetKnownShadowTechnique(u16(uShadowTechnique)) : nullptr;
    if (!pkTechnique)
        return false;
    EnMaterialNode* pkNode = GetFragmentNode(pkTechnique->GetReadFragmentName(uLightKind));
    if (!pkNode)
        return false;
    kContext.m_spGraph->AddNode(pkNode);
    EnMaterialNode* pkUniforms = kContext.m_spUniforms;
    StepFeed(kContext, pkWorldPos, pkNode, "WorldPos");
    StepFeed(kContext, StepIntLiteral(kContext, uLightKind), pkNode, "LightType");

    u32 uObjectType = 0;
    const char* pcPrefix = "";
    StepLightObjectType(uLightKind, true, uObjectType, pcPrefix);
    auto Object = [&](u32 uMapping, u32 uCount = 1) {
        return AddObjectConstant(pkUniforms, uMapping, uObjectType, uShadowIndex, pcPrefix, uCount);
    };
    if (uLightKind == LIGHT_SPOT)
        StepFeed(kContext, Object(OBJ_WORLD_DIRECTION), pkNode, "LightDirection");
    // Bound only where the technique's fragment reads them.
    const struct
    {
        u32 m_uMapping;
        const char* m_pcInput;
    } akOptional[] = {{OBJ_WORLD_POSITION, "LightPos"},
                      {OBJ_TEX_SIZE_SHADOW, "ShadowMapSize"},
                      {OBJ_SHADOW_BIAS, "ShadowBias"},
                      {OBJ_SHADOW_VSM_POWER_EPSILON, "ShadowVSMPowerEpsilon"}};
    for (const auto& kOptional : akOptional)
        if (StepIn(pkNode, kOptional.m_pcInput))
            StepFeed(kContext, Object(kOptional.m_uMapping), pkNode, kOptional.m_pcInput);

    u32 uEnum = 23 + uShadowIndex;
    if (uLightKind == LIGHT_POINT)
        uEnum = 31 + uShadowIndex;
    else if (uLightKind == LIGHT_SPOT)
        uEnum = 39 + uShadowIndex;
    EnFixedString kName;
    u32 uInstance = 0;
    if (uShadowIndex > 7 || !GetTextureNameAndIndex(uEnum, kName, uInstance))
        return false;

    Resource* pkSampler = nullptr;
    if (uLightKind == LIGHT_POINT && pkTechnique->GetUseCubeMapForPointLight()) {
        pkSampler = AddTextureSampler(kContext, kName.GetString(), SAMPLER_CUBE, uInstance, uObjectType);
    } else if (uLightKind == LIGHT_DIRECTIONAL && uSliceCount > 1) {
        pkSampler = AddTextureSampler(kContext, kName.GetString(), SAMPLER_2D, uInstance, uObjectType);
        EnMaterialNode* pkDistance = nullptr;
        if (bTransitions) {
            pkDistance = InsertFragment(kContext, "PSSMCamDistanceWithTransition");
            if (pkDistance) {
                StepFeed(kContext, Object(OBJ_PSSM_TRANSITION_MATRIX), pkDistance, "TransitionViewProj");
                StepFeed(kContext, AddTextureSampler(kContext, "GreyscaleNoise", SAMPLER_2D, 0, NOISE_OBJECT_TYPE),
                     pkDistance, "TransitionNoise");
                StepFeed(kContext, Object(OBJ_PSSM_TRANSITION_SIZE_CONSTANT), pkDistance, "TransitionSizeConstant");
                StepFeed(kContext, Object(OBJ_PSSM_TRANSITION_SIZE_MULTIPLIER), pkDistance, "TransitionSizeMultiplier");
            }
        }
        if (!pkDistance)
            pkDistance = InsertFragment(kContext, "PSSMCamDistance");
        if (!pkDistance)
            return false;
        StepFeed(kContext, AddPredefinedConstant(pkUniforms, PRE_EYE_DIR, 1, 1, 0), pkDistance, "EyeDirection");
        StepFeed(kContext, AddPredefinedConstant(pkUniforms, PRE_EYE_POS, 1, 1, 0), pkDistance, "EyePos");
        StepFeed(kContext, pkWorldPos, pkDistance, "WorldPos");
        Resource* pkCamDistance = StepOut(pkDistance, "CamDistance");

        const u32 uGroups = (uSliceCount + 3) / 4;
        Resource* pkSlice = nullptr;
        for (u32 g = 0; g < uGroups; ++g) {
            EnMaterialNode* pkChoose = InsertFragment(kContext, uGroups > 1 ? "PSSMChooseSliceArray" : "PSSMChooseSlice");
            if (!pkChoose)
                return false;
            if (uGroups > 1)
                StepFeed(kContext, StepIntLiteral(kContext, g), pkChoose, "SplitDistancesIndex");
            StepFeed(kContext, pkCamDistance, pkChoose, "CamDistance");
            StepFeed(kContext, Object(OBJ_PSSM_SPLIT_DISTANCES, uGroups), pkChoose, "SplitDistances");
            if (Resource* pkInput = StepIn(pkChoose, "SplitDistances"))
                pkInput->SetCount(uGroups);
            Resource* pkValue = StepOut(pkChoose, "SliceToUse");
            if (!pkSlice) {
                pkSlice = pkValue;
                continue;
            }
            EnMaterialNode* pkAdd = InsertFragment(kContext, "AddFloat");
            if (!pkAdd)
                return false;
            StepFeed(kContext, pkSlice, pkAdd, "V1");
            StepFeed(kContext, pkValue, pkAdd, "V2");
            pkSlice = StepOut(pkAdd, "Output");
        }
        EnMaterialNode* pkTransform = InsertFragment(kContext, "PSSMTransform");
        if (!pkTransform)
            return false;
        StepFeed(kContext, Object(OBJ_PSSM_SPLIT_MATRICES, uSliceCount), pkTransform, "SplitMatrices");
        StepFeed(kContext, Object(OBJ_PSSM_ATLAS_VIEWPORTS, uSliceCount), pkTransform, "ShadowMapViewports");
        for (const char* pcInput : {"SplitMatrices", "ShadowMapViewports"})
            if (Resource* pkInput = StepIn(pkTransform, pcInput))
                pkInput->SetCount(uSliceCount);
        StepFeed(kContext, pkSlice, pkTransform, "SliceToUse");
        for (const char* pcOutput : {"WorldToLightProjMat", "ShadowMapViewport"})
            StepFeed(kContext, StepOut(pkTransform, pcOutput), pkNode, pcOutput);
    } else {
        pkSampler = AddTextureSampler(kContext, kName.GetString(), SAMPLER_2D, uInstance, uObjectType);
        StepFeed(kContext, Object(OBJ_WORLD_TO_SHADOW_MAP), pkNode, "WorldToLightProjMat");
    }
    StepFeed(kContext, pkSampler, pkNode, "ShadowMap");
    rpkShadow = StepOut(pkNode, "ShadowOut");
    return true;
}

bool EnStandardMaterial::InsertLight(Context& kContext, u32, u32 uLightKind, u32 uIndex, Resource* pkWorldPos,
                                     Resource* pkWorldNormal, Resource* pkWorldView, Resource* pkSpecularPower,
                                     Resource*& rpkAmbient, Resource*& rpkDiffuse, Resource*& rpkSpecular,
                                     bool bSpecular, Resource* pkShadow)
{
    EnMaterialNode* pkNode = InsertFragment(kContext, "Light");
    if (!pkNode)
        return false;
    StepFeed(kContext, pkWorldPos, pkNode, "WorldPos");
    StepFeed(kContext, pkWorldNormal, pkNode, "WorldNrm");
    StepFeed(kContext, rpkAmbient, pkNode, "AmbientAccum");
    StepFeed(kContext, rpkDiffuse, pkNode, "DiffuseAccum");
    if (bSpecular)
        StepFeed(kContext, rpkSpecular, pkNode, "SpecularAccum");
    StepFeed(kContext, StepBoolLiteral(kContext, bSpecular), pkNode, "SpecularEnable");
    StepFeed(kContext, pkShadow, pkNode, "Shadow");
    StepFeed(kContext, StepIntLiteral(kContext, uLightKind), pkNode, "LightType");

    u32 uObjectType = 0;
    const char* pcPrefix = "";
    StepLightObjectType(uLightKind, pkShadow != nullptr, uObjectType, pcPrefix);
    EnMaterialNode* pkUniforms = kContext.m_spUniforms;
    auto Bind = [&](u32 uMapping, const char* pcInput) {
        StepFeed(kContext, AddObjectConstant(pkUniforms, uMapping, uObjectType, uIndex, pcPrefix, 1), pkNode, pcInput);
    };
    Bind(OBJ_AMBIENT, "LightAmbient");
    Bind(OBJ_DIFFUSE, "LightDiffuse");
    Bind(OBJ_SPECULAR, "LightSpecular");
    Bind(OBJ_WORLD_POSITION, "LightPos");
    if (uLightKind == LIGHT_POINT || uLightKind == LIGHT_SPOT)
        Bind(OBJ_ATTENUATION, "LightAttenuation");
    if (uLightKind == LIGHT_DIRECTIONAL || uLightKind == LIGHT_SPOT)
        Bind(OBJ_WORLD_DIRECTION, "LightDirection");
    if (uLightKind == LIGHT_SPOT)
        Bind(OBJ_SPOT_ATTENUATION, "LightSpotAttenuation");
    if (bSpecular) {
        StepFeed(kContext, pkWorldView, pkNode, "WorldViewVector");
        StepFeed(kContext, pkSpecularPower, pkNode, "SpecularPower");
    }
    rpkAmbient = StepOut(pkNode, "AmbientAccumOut");
    rpkDiffuse = StepOut(pkNode, "DiffuseAccumOut");
    if (bSpecular)
        rpkSpecular = StepOut(pkNode, "SpecularAccumOut");
    return true;
}

//-----------------------------------------------------------------------------
// shading and the final colour
//-----------------------------------------------------------------------------

bool EnStandardMaterial::InsertShadingCoefficients(Context& kContext, Resource* pkEmissive, Resource* pkDiffuse,
                                                   Resource* pkAmbient, Resource* pkSpecular,
                                                   Resource* pkLightSpecular, Resource* pkLightDiffuse,
                                                   Resource* pkLightAmbient, Resource*& rpkDiffuseCoefficient,
                                                   Resource*& rpkSpecularCoefficient)
{
    EnMaterialNode* pkNode = InsertFragment(kContext, "ComputeShadingCoefficients");
    if (!pkNode)
        return false;
    auto White = [&]() { return StepLiteral(kContext, "float3", "(1.0, 1.0, 1.0)"); };
    StepFeed(kContext, pkDiffuse ? pkDiffuse : White(), pkNode, "MatDiffuse");
    StepFeed(kContext, pkSpecular ? pkSpecular : White(), pkNode, "MatSpecular");
    StepFeed(kContext, pkAmbient ? pkAmbient : White(), pkNode, "MatAmbient");
    StepFeed(kContext, pkEmissive ? pkEmissive : StepLiteral(kContext, "float3", "(0.0, 0.0, 0.0)"), pkNode, "MatEmissive");
    StepFeed(kContext, pkLightDiffuse, pkNode, "LightDiffuseAccum");
    StepFeed(kContext, pkLightSpecular, pkNode, "LightSpecularAccum");
    StepFeed(kContext, pkLightAmbient, pkNode, "LightAmbientAccum");
    StepFeed(kContext, StepBoolLiteral(kContext, m_bShadingSaturate), pkNode, "Saturate");
    rpkDiffuseCoefficient = StepOut(pkNode, "Diffuse");
    rpkSpecularCoefficient = StepOut(pkNode, "Specular");
    return true;
}

bool EnStandardMaterial::InsertFinalColor(Context& kContext, EnGPUProgramDescriptor* pkDescriptor,
                                          Resource* pkDiffuse, Resource* pkSpecular, Resource* pkOpacity)
{
    Resource* pkOutput = kContext.m_spOutputs->AddInputResource(StepF("float4"), StepF("Color"), StepF(""), StepF("Color0"), 1);
    EnMaterialNode* pkRGB = InsertFragment(kContext, "CompositeFinalRGBColor");
    if (!pkRGB)
        return false;
    StepFeed(kContext, pkDiffuse, pkRGB, "DiffuseColor");
    StepFeed(kContext, pkSpecular, pkRGB, "SpecularColor");
    Resource* pkColor = StepOut(pkRGB, "OutputColor");
    if (!InsertPixelFog(kContext, pkDescriptor, pkColor, pkColor))
        return false;
    EnMaterialNode* pkRGBA = InsertFragment(kContext, "CompositeFinalRGBAColor");
    if (!pkRGBA)
        return false;
    StepFeed(kContext, pkColor, pkRGBA, "FinalColor");
    if (pkOpacity) {
        InsertAlphaTest(kContext, pkDescriptor, pkOpacity);
        StepFeed(kContext, pkOpacity, pkRGBA, "FinalOpacity");
    }
    kContext.m_spGraph->ConnectOutputByName(StepF("OutputColor"), pkRGBA, pkOutput);
    return true;
}

//-----------------------------------------------------------------------------
// arithmetic
//-----------------------------------------------------------------------------

namespace
{
// The fragment of the operation for the operand's type column, null where the table has none.
const char* const NORMALIZE_FRAGMENTS[] = {"NormalizeFloat4", "NormalizeFloat3", "NormalizeFloat2", nullptr};
const char* const ADD_FRAGMENTS[] = {"AddFloat4", "AddFloat3", "AddFloat2", "AddFloat"};
const char* const MULTIPLY_FRAGMENTS[] = {"MultiplyFloat4", "MultiplyFloat3", "MultiplyFloat2", "MultiplyFloat"};
const char* const LERP_FRAGMENTS[] = {"LerpFloat4", "LerpFloat3", "LerpFloat2", "LerpFloat"};
const char* const SCALE_FRAGMENTS[] = {"ScaleFloat4", "ScaleFloat3", "ScaleFloat2", "MultiplyFloat"};
const char* const SATURATE_FRAGMENTS[] = {"SaturateFloat4", "SaturateFloat3", "SaturateFloat2", "SaturateFloat"};
} // namespace

bool EnStandardMaterial::InsertNormalize(Context& kContext, Resource*& rpkValue)
{
    const int iColumn = StepTypeColumn(rpkValue);
    if (iColumn < 0 || !NORMALIZE_FRAGMENTS[iColumn])
        return false;
    EnMaterialNode* pkNode = InsertFragment(kContext, NORMALIZE_FRAGMENTS[iColumn]);
    if (!pkNode)
        return false;
    StepFeed(kContext, rpkValue, pkNode, "VectorIn");
    rpkValue = StepOut(pkNode, "VectorOut");
    return true;
}

namespace
{
// Add and multiply: absent or mismatched operands pass one through without a node.
bool StepBinaryOperation(EnStandardMaterial& kMaterial, EnFragmentMaterial::Context& kContext,
                     const char* const (&apcFragments)[4], Resource* pkFirst, Resource* pkSecond, Resource*& rpkResult,
                     EnMaterialNode* (EnStandardMaterial::*pfnInsert)(EnFragmentMaterial::Context&, const char*) const)
{
    if (!pkFirst) {
        if (!pkSecond)
            return false;
        rpkResult = pkSecond;
        return true;
    }
    const int iColumn = StepTypeColumn(pkFirst);
    if (!pkSecond || iColumn < 0 || pkSecond->GetType() != pkFirst->GetType()) {
        rpkResult = pkFirst;
        return true;
    }
    EnMaterialNode* pkNode = (kMaterial.*pfnInsert)(kContext, apcFragments[iColumn]);
    if (!pkNode)
        return false;
    StepFeed(kContext, pkFirst, pkNode, "V1");
    StepFeed(kContext, pkSecond, pkNode, "V2");
    rpkResult = StepOut(pkNode, "Output");
    return true;
}
} // namespace

bool EnStandardMaterial::InsertAdd(Context& kContext, Resource* pkFirst, Resource* pkSecond, Resource*& rpkResult)
{
    return StepBinaryOperation(*this, kContext, ADD_FRAGMENTS, pkFirst, pkSecond, rpkResult,
                           &EnStandardMaterial::InsertFragment);
}

bool EnStandardMaterial::InsertMultiply(Context& kContext, Resource* pkFirst, Resource* pkSecond,
                                        Resource*& rpkResult)
{
    return StepBinaryOperation(*this, kContext, MULTIPLY_FRAGMENTS, pkFirst, pkSecond, rpkResult,
                           &EnStandardMaterial::InsertFragment);
}

bool EnStandardMaterial::InsertMultiplyAdd(Context& kContext, Resource* pkFirst, Resource* pkSecond,
                                           Resource* pkThird, Resource*& rpkResult)
{
    if (!pkFirst || !pkSecond || !pkThird)
        return false;
    EnMaterialNode* pkNode = InsertFragment(kContext, "MultiplyAddFloat3");
    if (!pkNode)
        return false;
    InsertConversion(kContext, pkFirst, StepIn(pkNode, "V1"));
    InsertConversion(kContext, pkSecond, StepIn(pkNode, "V2"));
    InsertConversion(kContext, pkThird, StepIn(pkNode, "V3"));
    rpkResult = StepOut(pkNode, "Output");
    return true;
}

bool EnStandardMaterial::InsertLerp(Context& kContext, Resource* pkFrom, Resource* pkTo, Resource* pkAmount,
                                    Resource*& rpkResult)
{
    const int iColumn = StepTypeColumn(pkFrom);
    if (!pkFrom || !pkTo || iColumn < 0 || pkTo->GetType() != pkFrom->GetType())
        return false;
    EnMaterialNode* pkNode = InsertFragment(kContext, LERP_FRAGMENTS[iColumn]);
    if (!pkNode)
        return false;
    StepFeed(kContext, pkFrom, pkNode, "V1");
    StepFeed(kContext, pkTo, pkNode, "V2");
    StepFeed(kContext, pkAmount, pkNode, "LerpAmount");
    rpkResult = StepOut(pkNode, "Output");
    return true;
}

bool EnStandardMaterial::InsertScale(Context& kContext, Resource* pkValue, Resource* pkScalar, Resource*& rpkResult)
{
    if (!pkScalar) {
        if (!pkValue)
            return false;
        rpkResult = pkValue;
        return true;
    }
    const int iColumn = StepTypeColumn(pkValue);
    if (!pkValue || !StepIsType(pkScalar, "float") || iColumn < 0)
        return false;
    EnMaterialNode* pkNode = InsertFragment(kContext, SCALE_FRAGMENTS[iColumn]);
    if (!pkNode)
        return false;
    StepFeed(kContext, pkValue, pkNode, "V1");
    StepFeed(kContext, pkScalar, pkNode, iColumn == 3 ? "V2" : "Scale");
    rpkResult = StepOut(pkNode, "Output");
    return true;
}

bool EnStandardMaterial::InsertSaturate(Context& kContext, Resource* pkValue, Resource*& rpkResult)
{
    const int iColumn = StepTypeColumn(pkValue);
    if (iColumn < 0)
        return false;
    EnMaterialNode* pkNode = InsertFragment(kContext, SATURATE_FRAGMENTS[iColumn]);
    if (!pkNode)
        return false;
    StepFeed(kContext, pkValue, pkNode, "V1");
    rpkResult = StepOut(pkNode, "Output");
    return true;
}

bool EnStandardMaterial::InsertMultiplyScalarSatAdd(Context& kContext, Resource* pkFirst, Resource* pkSecond,
                                                    Resource* pkScalar, Resource*& rpkResult)
{
    if (!StepIsType(pkFirst, "float3") && !StepIsType(pkSecond, "float3"))
        return false;
    EnMaterialNode* pkNode = InsertFragment(kContext, "MultiplyScalarSatAddFloat3");
    if (!pkNode)
        return false;
    StepFeed(kContext, pkFirst, pkNode, "V1");
    StepFeed(kContext, pkSecond, pkNode, "V2");
    StepFeed(kContext, pkScalar, pkNode, "Scalar");
    rpkResult = StepOut(pkNode, "Output");
    return true;
}

bool EnStandardMaterial::InsertSplitColorAndOpacity(Context& kContext, Resource* pkValue, Resource*& rpkColor,
                                                    Resource*& rpkOpacity)
{
    if (!StepIsType(pkValue, "float4"))
        return false;
    EnMaterialNode* pkNode = InsertFragment(kContext, "SplitColorAndOpacity");
    if (!pkNode)
        return false;
    StepFeed(kContext, pkValue, pkNode, "ColorAndOpacity");
    rpkColor = StepOut(pkNode, "Color");
    rpkOpacity = StepOut(pkNode, "Opacity");
    return true;
}

bool EnStandardMaterial::InsertSplitRGBA(Context& kContext, Resource* pkValue, Resource*& rpkRed, Resource*& rpkGreen,
                                         Resource*& rpkBlue, Resource*& rpkAlpha)
{
    if (!StepIsType(pkValue, "float4"))
        return false;
    EnMaterialNode* pkNode = InsertFragment(kContext, "SplitRGBA");
    if (!pkNode)
        return false;
    StepFeed(kContext, pkValue, pkNode, "ColorAndOpacity");
    rpkRed = StepOut(pkNode, "Red");
    rpkGreen = StepOut(pkNode, "Green");
    rpkBlue = StepOut(pkNode, "Blue");
    rpkAlpha = StepOut(pkNode, "Alpha");
    return true;
}

bool EnStandardMaterial::InsertConversion(Context& kContext, Resource* pkOutput, Resource* pkInput)
{
    if (!pkOutput)
        return false;
    static const struct
    {
        const char* m_pcFrom;
        const char* m_pcTo;
        const char* m_pcFragment;
    } CONVERSIONS[] = {{"float", "float3", "FloatToFloat3"},
                       {"float", "float4", "FloatToFloat4"},
                       {"float4", "float", "Float4ToFloat"},
                       {"float3", "float", "Float3ToFloat"}};
    for (const auto& kRow : CONVERSIONS) {
        if (!StepIsType(pkOutput, kRow.m_pcFrom) || !StepIsType(pkInput, kRow.m_pcTo))
            continue;
        EnMaterialNode* pkNode = InsertFragment(kContext, kRow.m_pcFragment);
        if (!pkNode)
            return false;
        StepFeed(kContext, pkOutput, pkNode, "Input");
        kContext.m_spGraph->Connect(StepOut(pkNode, "Output"), pkInput);
        return true;
    }
    if (!pkInput || !kContext.m_spGraph->CanConvertTypes(pkOutput->GetType(), pkInput->GetType()))
        return false;
    return kContext.m_spGraph->Connect(pkOutput, pkInput);
}
