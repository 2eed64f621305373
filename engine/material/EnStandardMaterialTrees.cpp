// EnStandardMaterialTrees: the standard material's vertex and pixel shade trees: which steps run, in which order and
// with which descriptor values, and the interpolators the two programs of a pass share (matched by semantic and
// per-semantic index, so both sides declare them in one order).
//
// Sections: helpers; the vertex tree; the pixel tree.
#include "engine/material/EnStandardMaterial.h"

#include "engine/material/EnGPUProgramCache.h"
#include "engine/material/EnStandardPixelProgramDescriptor.h"
#include "engine/material/EnStandardVertexProgramDescriptor.h"

#include <cstdio>

//-----------------------------------------------------------------------------
// helpers
//-----------------------------------------------------------------------------

namespace
{
using Resource = EnMaterialResource;
using V = EnStandardVertexProgramDescriptor;
using P = EnStandardPixelProgramDescriptor;

constexpr u32 PRE_AMBIENT_LIGHT = 87;
constexpr u32 PRE_FOG_DENSITY = 100;
constexpr u32 PRE_FOG_NEAR_FAR = 101;
constexpr u32 PRE_FOG_COLOR = 102;
constexpr u32 PRE_ALPHA_TEST_FUNCTION = 116;
constexpr u32 PRE_ALPHA_TEST_REF = 117;
constexpr u32 COORDINATE_ARRAY_SIZE = 12;
// The environment map reads as this object type.
constexpr u32 ENVIRONMENT_OBJECT_TYPE = 8;

EnFixedString TreeF(const char* pcText)
{
    return EnFixedString(pcText);
}

Resource* TreeOut(EnMaterialNode* pkNode, const char* pcVariable)
{
    return pkNode ? pkNode->GetOutputResourceByVariableName(TreeF(pcVariable)) : nullptr;
}

bool TreeFeed(EnFragmentMaterial::Context& kContext, Resource* pkOutput, EnMaterialNode* pkNode, const char* pcVariable)
{
    return pkOutput && pkNode && kContext.m_spGraph->ConnectByName(pkOutput, TreeF(pcVariable), pkNode);
}

bool TreeIsVertexDescriptor(const EnGPUProgramDescriptor* pkDescriptor)
{
    return pkDescriptor && pkDescriptor->GetWordCount() >= V::WORD_COUNT;
}

bool TreeIsPixelDescriptor(const EnGPUProgramDescriptor* pkDescriptor)
{
    return pkDescriptor && pkDescriptor->GetWordCount() >= P::WORD_COUNT;
}

// A program output (an input of the Outputs node).
Resource* TreeProgramOutput(EnFragmentMaterial::Context& kContext, const EnFixedString& kType, const char* pcSemantic,
                        const EnFixedString& kLabel, const char* pcVariable)
{
    return kContext.m_spOutputs->AddInputResource(kType, TreeF(pcSemantic), kLabel, TreeF(pcVariable), 1);
}

// A vertex output taking the type and label of the value connected to it.
bool TreeOutputValue(EnFragmentMaterial::Context& kContext, Resource* pkValue, const char* pcSemantic,
                 const char* pcVariable)
{
    if (!pkValue)
        return false;
    Resource* pkOutput = TreeProgramOutput(kContext, pkValue->GetType(), pcSemantic, pkValue->GetLabel(), pcVariable);
    return kContext.m_spGraph->Connect(pkValue, pkOutput);
}

// A world-space interpolator: declared as the struct member (an output of the Outputs node as well) and fed.
void TreeOutputWorldValue(EnFragmentMaterial::Context& kContext, Resource* pkValue, const char* pcType,
                      const char* pcVariable, const char* pcLabel = "")
{
    Resource* pkOutput = TreeProgramOutput(kContext, TreeF(pcType), "TexCoord", TreeF(pcLabel), pcVariable);
    kContext.m_spOutputs->AddOutputResource(TreeF(pcType), TreeF("TexCoord"), TreeF(pcLabel), TreeF(pcVariable), 1);
    if (pkValue)
        kContext.m_spGraph->Connect(pkValue, pkOutput);
}

Resource* TreePixelInput(EnFragmentMaterial::Context& kContext, const char* pcType, const char* pcSemantic,
                     const char* pcVariable)
{
    return kContext.m_spInputs->AddOutputResource(TreeF(pcType), TreeF(pcSemantic), TreeF(""), TreeF(pcVariable), 1);
}

EnFixedString TreeSetName(const char* pcFormat, u32 uIndex)
{
    char acName[32];
    std::snprintf(acName, sizeof(acName), pcFormat, uIndex);
    return EnFixedString(acName);
}
} // namespace

//-----------------------------------------------------------------------------
// the vertex tree
//-----------------------------------------------------------------------------

bool EnStandardMaterial::GenerateVertexShadeTree(Context& kContext, EnGPUProgramDescriptor* pkDescriptor)
{
    if (!TreeIsVertexDescriptor(pkDescriptor) || !kContext.m_spGraph)
        return false;
    const V kV(*pkDescriptor);
    kContext.m_spGraph->SetDescription(kV.ToString().GetText());
    if (!CreateShaderInputOutputNodes(kContext, PROGRAM_VERTEX))
        return false;
    Resource* pkProjected = TreeProgramOutput(kContext, TreeF("float4"), "Position", TreeF("World"), "PosProjected");

    const u32 uEnvironment = kV.Get(V::ENVMAPTYPE);
    const u32 uLights = kV.Get(V::POINTLIGHTCOUNT) + kV.Get(V::SPOTLIGHTCOUNT) + kV.Get(V::DIRLIGHTCOUNT);
    const bool bReflection = uEnvironment == 3 || uEnvironment == 5;
    const bool bNeedsView = bReflection || (uLights > 0 && kV.Get(V::SPECULAR) != 0);
    const bool bNeedsViewPosition = kV.Get(V::FOGTYPE) != 0;

    Resource *pkWorldPos = nullptr, *pkViewPos = nullptr, *pkProjPos = nullptr, *pkWorldNormal = nullptr,
             *pkWorldView = nullptr, *pkReflection = nullptr;
    if (!InsertVertexTransformPipeline(kContext, pkProjected, pkDescriptor, bNeedsView, bNeedsViewPosition, pkWorldPos,
                                       pkViewPos, pkProjPos, pkWorldNormal, pkWorldView))
        return false;
    if (bReflection && !InsertReflection(kContext, pkWorldNormal, true, pkWorldView, pkReflection))
        return false;
    if (!InsertVertexLighting(kContext, pkDescriptor, pkWorldPos, pkWorldNormal, pkWorldView))
        return false;
    return InsertVertexTexCoordsAndFog(kContext, pkDescriptor, pkWorldPos, pkWorldNormal, pkReflection, pkViewPos,
                                       pkProjPos);
}

bool EnStandardMaterial::InsertVertexTransformPipeline(Context& kContext, Resource* pkProjectedOutput,
                                                       EnGPUProgramDescriptor* pkDescriptor, bool bNeedsView,
                                                       bool bNeedsViewPosition, Resource*& rpkWorldPos,
                                                       Resource*& rpkViewPos, Resource*& rpkProjPos,
                                                       Resource*& rpkWorldNormal, Resource*& rpkWorldView)
{
    rpkWorldPos = rpkWorldNormal = rpkWorldView = nullptr;
    if (!TreeIsVertexDescriptor(pkDescriptor))
        return false;
    const V kV(*pkDescriptor);
    Resource *pkWorldMatrix = nullptr, *pkBinormal = nullptr, *pkTangent = nullptr;
    if (!InsertPositionTransform(kContext, kV.Get(V::TRANSFORM), rpkWorldPos, pkWorldMatrix) ||
        !InsertNormalTransform(kContext, kV.Get(V::NORMAL), pkWorldMatrix, rpkWorldNormal, pkBinormal, pkTangent) ||
        !CustomizeWorldSpace(kContext, pkDescriptor, rpkWorldPos, rpkWorldNormal) ||
        !InsertProjection(kContext, bNeedsViewPosition, rpkWorldPos, rpkProjPos, rpkViewPos))
        return false;
    if (!rpkProjPos || !pkProjectedOutput)
        return false;
    kContext.m_spGraph->Connect(rpkProjPos, pkProjectedOutput);

    const u32 uNormal = kV.Get(V::NORMAL);
    if (kV.Get(V::OUTPUTWORLDPOS))
        TreeOutputWorldValue(kContext, rpkWorldPos, "float4", "WorldPos");
    if (kV.Get(V::OUTPUTWORLDNBT) && uNormal != 0) {
        TreeOutputWorldValue(kContext, rpkWorldNormal, "float3", "WorldNormal");
        if (uNormal == 2) {
            TreeOutputWorldValue(kContext, pkBinormal, "float3", "WorldBinormal");
            TreeOutputWorldValue(kContext, pkTangent, "float3", "WorldTangent");
        }
    }
    const bool bWorldView = kV.Get(V::OUTPUTWORLDVIEW) != 0;
    const bool bTangentView = kV.Get(V::OUTPUTTANGENTVIEW) != 0;
    if (!bWorldView && !bTangentView && !bNeedsView)
        return true;
    Resource* pkTangentView = nullptr;
    if (!InsertViewVector(kContext, rpkWorldPos, rpkWorldNormal, pkBinormal, pkTangent, bTangentView, rpkWorldView,
                          pkTangentView))
        return false;
    if (bWorldView && rpkWorldView)
        kContext.m_spGraph->Connect(rpkWorldView,
                                    TreeProgramOutput(kContext, TreeF("float3"), "TexCoord", TreeF("WorldView"), "WorldView"));
    if (bTangentView && pkTangentView)
        kContext.m_spGraph->Connect(pkTangentView, TreeProgramOutput(kContext, TreeF("float3"), "TexCoord",
                                                                 TreeF("TangentSpaceView"), "TangentSpaceView"));
    return true;
}

bool EnStandardMaterial::InsertVertexLighting(Context& kContext, EnGPUProgramDescriptor* pkDescriptor,
                                              Resource* pkWorldPos, Resource* pkWorldNormal, Resource* pkWorldView)
{
    if (!TreeIsVertexDescriptor(pkDescriptor))
        return false;
    const V kV(*pkDescriptor);
    const u32 uLights = kV.Get(V::POINTLIGHTCOUNT) + kV.Get(V::SPOTLIGHTCOUNT) + kV.Get(V::DIRLIGHTCOUNT);
    const u32 uColorMode = kV.Get(V::AMBDIFFEMISSIVE);
    const u32 uLightingMode = kV.Get(V::LIGHTINGMODE);
    const bool bSpecular = kV.Get(V::SPECULAR) != 0;
    const bool bVertexLightsOnly = kV.Get(V::VERTEXLIGHTSONLY) != 0;
    // The pixel program reads the vertex colours whenever it shades them itself (every case but vertex lights
    // only): the vertex program must then hand them over, or the pixel side reads an unwritten interpolator.
    const bool bPassColors =
        kV.Get(V::VERTEXCOLORS) && (uColorMode == 1 || (uColorMode == 2 && uLightingMode == 1));
    auto passColors = [&kContext]() {
        Resource* pkColors =
            kContext.m_spInputs->AddOutputResource(TreeF("float4"), TreeF("Color"), TreeF(""), TreeF("VertexColors"), 1);
        kContext.m_spGraph->Connect(pkColors,
                                    TreeProgramOutput(kContext, TreeF("float4"), "Color", TreeF(""), "VertexColors"));
    };
    if (kV.Get(V::APPLYMODE) == 0) {
        if (bPassColors)
            passColors();
        return true;
    }
    if (bPassColors && !bVertexLightsOnly)
        passColors();
    if (uLights == 0 && !bVertexLightsOnly)
        return true;

    Resource *pkDiffuse = nullptr, *pkSpecular = nullptr, *pkPower = nullptr, *pkAmbient = nullptr,
             *pkEmissive = nullptr, *pkOpacity = nullptr;
    if (bVertexLightsOnly && !InsertMaterialColors(kContext, bSpecular, uColorMode, uLightingMode, pkDiffuse,
                                                   pkSpecular, pkPower, pkAmbient, pkEmissive, pkOpacity))
        return false;
    Resource *pkLightAmbient = nullptr, *pkLightDiffuse = nullptr, *pkLightSpecular = nullptr;
    if (uLightingMode == 1) {
        pkLightAmbient = AddPredefinedConstant(kContext.m_spUniforms, PRE_AMBIENT_LIGHT, 1, 1, 0);
        if (pkWorldNormal && !InsertNormalize(kContext, pkWorldNormal))
            return false;
        if (pkWorldView && !InsertNormalize(kContext, pkWorldView))
            return false;
        if (!InsertLights(kContext, 1, 0, false, bSpecular, kV.Get(V::POINTLIGHTCOUNT), kV.Get(V::DIRLIGHTCOUNT),
                          kV.Get(V::SPOTLIGHTCOUNT), 0, 0, pkWorldPos, pkWorldNormal, pkWorldView, pkPower,
                          pkLightAmbient, pkLightDiffuse, pkLightSpecular))
            return false;
    }
    if (bVertexLightsOnly) {
        Resource *pkLit = nullptr, *pkLitSpecular = nullptr;
        if (!InsertShadingCoefficients(kContext, pkEmissive, pkDiffuse, pkAmbient, pkSpecular, pkLightSpecular,
                                       pkLightDiffuse, pkLightAmbient, pkLit, pkLitSpecular))
            return false;
        EnMaterialNode* pkComposite = InsertFragment(kContext, "CompositeFinalRGBAColor");
        if (!pkComposite)
            return false;
        TreeFeed(kContext, pkLit, pkComposite, "FinalColor");
        TreeFeed(kContext, pkOpacity, pkComposite, "FinalOpacity");
        TreeOutputValue(kContext, TreeOut(pkComposite, "OutputColor"), "TexCoord", "DiffuseAccum");
        if (bSpecular)
            TreeOutputValue(kContext, pkLitSpecular, "TexCoord", "SpecularAccum");
        return true;
    }
    TreeOutputValue(kContext, pkLightDiffuse, "TexCoord", "DiffuseAccum");
    TreeOutputValue(kContext, pkLightAmbient, "TexCoord", "AmbientAccum");
    TreeOutputValue(kContext, pkLightSpecular, "TexCoord", "SpecularAccum");
    return true;
}

bool EnStandardMaterial::InsertVertexTexCoordsAndFog(Context& kContext, EnGPUProgramDescriptor* pkDescriptor,
                                                     Resource* pkWorldPos, Resource* pkWorldNormal,
                                                     Resource* pkReflection, Resource* pkViewPos, Resource*)
{
    if (!TreeIsVertexDescriptor(pkDescriptor) ||
        !InsertVertexTexCoordOutputs(kContext, pkDescriptor, pkWorldPos, pkWorldNormal, pkReflection))
        return false;
    const V kV(*pkDescriptor);
    return InsertVertexFog(kContext, pkViewPos, kV.Get(V::FOGTYPE));
}

bool EnStandardMaterial::InsertVertexTexCoordOutputs(Context& kContext, EnGPUProgramDescriptor* pkDescriptor,
                                                     Resource* pkWorldPos, Resource* pkWorldNormal,
                                                     Resource* pkReflection)
{
    if (!TreeIsVertexDescriptor(pkDescriptor))
        return false;
    const V kV(*pkDescriptor);
    Resource* apkCoords[COORDINATE_ARRAY_SIZE] = {};
    u32 uCount = 0;
    if (!InsertTexCoordSets(kContext, pkDescriptor, apkCoords, COORDINATE_ARRAY_SIZE, uCount) ||
        !InsertDynamicEffectTexCoords(kContext, apkCoords, COORDINATE_ARRAY_SIZE, pkWorldPos, pkWorldNormal,
                                      pkReflection, kV.Get(V::ENVMAPTYPE), kV.Get(V::PROJLIGHTMAPCOUNT),
                                      kV.Get(V::PROJLIGHTMAPTYPES), kV.Get(V::PROJSHADOWMAPCOUNT),
                                      kV.Get(V::PROJSHADOWMAPTYPES), uCount))
        return false;
    for (u32 i = 0; i < uCount && i < COORDINATE_ARRAY_SIZE; ++i) {
        if (!apkCoords[i])
            return false;
        Resource* pkOutput = TreeProgramOutput(kContext, apkCoords[i]->GetType(), "TexCoord", TreeF(""),
                                           GetUVSetName(i).GetString());
        kContext.m_spGraph->Connect(apkCoords[i], pkOutput);
    }
    return true;
}

bool EnStandardMaterial::InsertTexCoordSets(Context& kContext, EnGPUProgramDescriptor* pkDescriptor,
                                            Resource** ppkCoords, u32 uArraySize, u32& uCount)
{
    if (!TreeIsVertexDescriptor(pkDescriptor) || !ppkCoords)
        return false;
    const V kV(*pkDescriptor);
    const u32 uOutputs = kV.Get(V::OUTPUTUVCOUNT) < V::OUTPUT_COUNT ? kV.Get(V::OUTPUTUVCOUNT) : V::OUTPUT_COUNT;
    u32 auSource[V::OUTPUT_COUNT] = {};
    bool abTransformed[V::OUTPUT_COUNT] = {};
    bool abUsed[V::OUTPUT_COUNT] = {};
    bool abPlain[V::OUTPUT_COUNT] = {};
    u32 uPlainSets = 0;
    for (u32 j = 0; j < uOutputs; ++j) {
        kV.GetOutputSource(j, auSource[j], abTransformed[j]);
        if (auSource[j] >= V::OUTPUT_COUNT)
            return false;
        abUsed[auSource[j]] = true;
        if (!abTransformed[j] && !abPlain[auSource[j]]) {
            abPlain[auSource[j]] = true;
            ++uPlainSets;
        }
    }
    // The used source sets become the inputs "UVSet0", "UVSet1" ... in ascending order.
    Resource* apkInputs[V::OUTPUT_COUNT] = {};
    u32 uInput = 0;
    for (u32 s = 0; s < V::OUTPUT_COUNT; ++s)
        if (abUsed[s])
            apkInputs[s] = kContext.m_spInputs->AddOutputResource(TreeF("float2"), TreeF("TexCoord"), TreeF(""),
                                                                  TreeSetName("UVSet%u", uInput++), 1);
    u32 uNext = uPlainSets;
    for (u32 j = 0; j < uOutputs; ++j) {
        const u32 b = abTransformed[j] ? uNext++ : j;
        if (b >= uArraySize)
            return false;
        char acSet[32];
        std::snprintf(acSet, sizeof(acSet), "UVSet%u", j);
        if (!InsertTexTransform(kContext, apkInputs[auSource[j]], ppkCoords[b], acSet, b, abTransformed[j] ? 1 : 0))
            return false;
    }
    uCount = uNext;
    return true;
}

bool EnStandardMaterial::InsertTexTransform(Context& kContext, Resource* pkInput, Resource*& rpkOutput,
                                            const char* pcSetName, u32 uIndex, u32 uTransformFlag)
{
    rpkOutput = pkInput;
    if (!pkInput)
        return false;
    if (uTransformFlag != 1)
        return true;
    EnMaterialNode* pkNode = InsertFragment(kContext, "TexTransformApply");
    if (!pkNode)
        return false;
    TreeFeed(kContext, pkInput, pkNode, "TexCoord");
    char acVariable[32];
    std::snprintf(acVariable, sizeof(acVariable), "%s_TexTransform", pcSetName ? pcSetName : "");
    Resource* pkTransform =
        kContext.m_spUniforms->AddOutputResource(TreeF("float4x4"), TreeF("TexTransform"), TreeF(""), TreeF(acVariable), 1,
                                                 EnMaterialResource::SOURCE_PREDEFINED, 0, uIndex);
    TreeFeed(kContext, pkTransform, pkNode, "TexTransform");
    rpkOutput = TreeOut(pkNode, "TexCoordOut");
    return true;
}

bool EnStandardMaterial::InsertVertexFog(Context& kContext, Resource* pkViewPos, u32 uFogType)
{
    if (uFogType == 0)
        return true;
    EnMaterialNode* pkNode = InsertFragment(kContext, "CalculateFog");
    if (!pkNode)
        return false;
    Resource* pkFog = TreeProgramOutput(kContext, TreeF("float"), "Fog", TreeF(""), "FogOut");
    kContext.m_spGraph->ConnectOutputByName(TreeF("FogOut"), pkNode, pkFog);
    TreeFeed(kContext, kContext.m_spStatics->AddOutputConstant(TreeF("int"), TreeF(uFogType == 3 ? "(0)" : "(3)")), pkNode,
         "FogType");
    TreeFeed(kContext, kContext.m_spStatics->AddOutputConstant(TreeF("bool"), TreeF(uFogType == 2 ? "(true)" : "(false)")), pkNode,
         "FogRange");
    TreeFeed(kContext, AddPredefinedConstant(kContext.m_spUniforms, PRE_FOG_DENSITY, 1, 1, 0), pkNode, "FogDensity");
    TreeFeed(kContext, AddPredefinedConstant(kContext.m_spUniforms, PRE_FOG_NEAR_FAR, 1, 1, 0), pkNode, "FogStartEnd");
    TreeFeed(kContext, pkViewPos, pkNode, "ViewPosition");
    return true;
}

//-----------------------------------------------------------------------------
// the pixel tree
//-----------------------------------------------------------------------------

bool EnStandardMaterial::GeneratePixelShadeTree(Context& kContext, EnGPUProgramDescriptor* pkDescriptor)
{
    if (!TreeIsPixelDescriptor(pkDescriptor) || !kContext.m_spGraph)
        return false;
    const P kP(*pkDescriptor);
    kContext.m_spGraph->SetDescription(kP.ToString().GetText());
    if (!CreateShaderInputOutputNodes(kContext, PROGRAM_PIXEL))
        return false;
    kContext.m_spInputs->AddOutputResource(TreeF("float4"), TreeF("Position"), TreeF("World"), TreeF("PosProjected"), 1);

    Resource *pkWorldPos = nullptr, *pkNormal = nullptr, *pkBinormal = nullptr, *pkTangent = nullptr,
             *pkView = nullptr, *pkTangentView = nullptr;
    if (!InsertPixelGeometryInputs(kContext, pkDescriptor, pkWorldPos, pkNormal, pkBinormal, pkTangent, pkView,
                                   pkTangentView))
        return false;

    const u32 uPoint = kP.Get(P::POINTLIGHTCOUNT), uSpot = kP.Get(P::SPOTLIGHTCOUNT), uDir = kP.Get(P::DIRLIGHTCOUNT);
    const bool bSpecular = kP.Get(P::SPECULAR) != 0;
    u32 uLightingMode = 1;
    Resource *pkDiffuse = nullptr, *pkSpecular = nullptr, *pkPower = nullptr, *pkGloss = nullptr,
             *pkAmbient = nullptr, *pkEmissive = nullptr, *pkTextureColor = nullptr, *pkSecond = nullptr,
             *pkFinalDiffuse = nullptr, *pkFinalSpecular = nullptr, *pkOpacity = nullptr, *pkLightDiffuse = nullptr,
             *pkLightSpecular = nullptr, *pkLightAmbient = nullptr;
    if (!InsertPixelLightingInputs(kContext, pkDescriptor, uPoint + uSpot + uDir, bSpecular, uLightingMode, pkDiffuse,
                                   pkSpecular, pkPower, pkGloss, pkAmbient, pkEmissive, pkTextureColor, pkSecond,
                                   pkFinalDiffuse, pkFinalSpecular, pkOpacity, pkLightDiffuse, pkLightSpecular,
                                   pkLightAmbient))
        return false;

    Resource* apkCoords[COORDINATE_ARRAY_SIZE] = {};
    u32 uStandard = 0, uProjected = 0;
    if (!InsertPixelTexCoordInputs(kContext, pkDescriptor, apkCoords, COORDINATE_ARRAY_SIZE, uStandard, uProjected))
        return false;
    u32 uMaps = 0;
    if (!InsertTextureMaps(kContext, pkDescriptor, pkWorldPos, pkNormal, pkBinormal, pkTangent, pkView, pkTangentView,
                           pkDiffuse, pkSpecular, pkPower, pkGloss, pkAmbient, pkEmissive, pkOpacity, pkLightAmbient,
                           pkLightDiffuse, pkLightSpecular, pkTextureColor, pkSecond, uMaps, apkCoords, uStandard,
                           uProjected))
        return false;
    if (!InsertLights(kContext, DecodePSSMSliceCount(kP.Get(P::PSSMSLICECOUNT)), kP.Get(P::PSSMWHICHLIGHT),
                      kP.Get(P::PSSMSLICETRANSITIONSENABLED) != 0, bSpecular, uPoint, uDir, uSpot,
                      kP.Get(P::SHADOWMAPFORLIGHT), kP.Get(P::SHADOWTECHNIQUE), pkWorldPos, pkNormal, pkView, pkPower,
                      pkLightAmbient, pkLightDiffuse, pkLightSpecular))
        return false;
    if (!InsertLightingCombine(kContext, pkDescriptor, pkEmissive, pkDiffuse, pkAmbient, pkSpecular, pkLightSpecular,
                               pkLightDiffuse, pkLightAmbient, pkGloss, pkTextureColor, pkSecond, uLightingMode,
                               pkFinalSpecular, pkFinalDiffuse))
        return false;
    if (!InsertBumpEnvGlowMaps(kContext, pkDescriptor, pkNormal, pkView, pkOpacity, pkFinalDiffuse, pkFinalSpecular,
                               pkGloss, uMaps, apkCoords, uStandard, uProjected, pkWorldPos))
        return false;
    return InsertFinalColor(kContext, pkDescriptor, pkFinalDiffuse, pkFinalSpecular, pkOpacity);
}

bool EnStandardMaterial::InsertPixelGeometryInputs(Context& kContext, EnGPUProgramDescriptor* pkDescriptor,
                                                   Resource*& rpkWorldPos, Resource*& rpkWorldNormal,
                                                   Resource*& rpkWorldBinormal, Resource*& rpkWorldTangent,
                                                   Resource*& rpkWorldView, Resource*& rpkTangentView)
{
    if (!TreeIsPixelDescriptor(pkDescriptor))
        return false;
    const P kP(*pkDescriptor);
    const bool bNBT = kP.Get(P::WORLDNBT) != 0;
    if (kP.Get(P::WORLDPOSITION))
        rpkWorldPos = TreePixelInput(kContext, "float4", "TexCoord", "WorldPos");
    if (kP.Get(P::WORLDNORMAL) || bNBT) {
        rpkWorldNormal = TreePixelInput(kContext, "float3", "TexCoord", "WorldNormal");
        if (!InsertNormalize(kContext, rpkWorldNormal))
            return false;
    }
    if (bNBT) {
        rpkWorldBinormal = TreePixelInput(kContext, "float3", "TexCoord", "WorldBinormal");
        rpkWorldTangent = TreePixelInput(kContext, "float3", "TexCoord", "WorldTangent");
        if (!InsertNormalize(kContext, rpkWorldBinormal) || !InsertNormalize(kContext, rpkWorldTangent))
            return false;
    }
    if (kP.Get(P::WORLDVIEW)) {
        rpkWorldView = TreePixelInput(kContext, "float3", "TexCoord", "WorldView");
        if (!InsertNormalize(kContext, rpkWorldView))
            return false;
    }
    if (kP.Get(P::PARALLAXMAPCOUNT)) {
        rpkTangentView = TreePixelInput(kContext, "float3", "TexCoord", "TangentSpaceView");
        if (!InsertNormalize(kContext, rpkTangentView))
            return false;
    }
    return true;
}

bool EnStandardMaterial::InsertPixelLightingInputs(Context& kContext, EnGPUProgramDescriptor* pkDescriptor,
                                                   u32 uLightCount, bool bSpecular, u32& uLightingMode,
                                                   Resource*& rpkDiffuse, Resource*& rpkSpecular,
                                                   Resource*& rpkSpecularPower, Resource*&, Resource*& rpkAmbient,
                                                   Resource*& rpkEmissive, Resource*&, Resource*&, Resource*&,
                                                   Resource*&, Resource*& rpkOpacity, Resource*& rpkLightDiffuse,
                                                   Resource*& rpkLightSpecular, Resource*& rpkLightAmbient)
{
    if (!TreeIsPixelDescriptor(pkDescriptor))
        return false;
    const P kP(*pkDescriptor);
    uLightingMode = kP.Get(P::LIGHTINGMODE);
    if (kP.Get(P::APPLYMODE) == 0)
        return true;
    if (kP.Get(P::PERVERTEXLIGHTING)) {
        Resource* pkAccum = TreePixelInput(kContext, "float4", "TexCoord", "DiffuseAccum");
        if (!InsertSplitColorAndOpacity(kContext, pkAccum, rpkLightDiffuse, rpkOpacity))
            return false;
        if (uLightCount != 0)
            rpkLightAmbient = TreePixelInput(kContext, "float4", "TexCoord", "AmbientAccum");
        if (bSpecular)
            rpkLightSpecular = TreePixelInput(kContext, "float3", "TexCoord", "SpecularAccum");
        return true;
    }
    if (kP.Get(P::APPLYAMBIENT))
        rpkLightAmbient = AddPredefinedConstant(kContext.m_spUniforms, PRE_AMBIENT_LIGHT, 1, 1, 0);
    if (!InsertMaterialColors(kContext, bSpecular, kP.Get(P::AMBDIFFEMISSIVE), uLightingMode, rpkDiffuse, rpkSpecular,
                              rpkSpecularPower, rpkAmbient, rpkEmissive, rpkOpacity))
        return false;
    if (!kP.Get(P::APPLYEMISSIVE))
        rpkEmissive = nullptr;
    return true;
}

bool EnStandardMaterial::InsertPixelTexCoordInputs(Context& kContext, EnGPUProgramDescriptor* pkDescriptor,
                                                   Resource** ppkCoords, u32, u32& uStandardCount,
                                                   u32& uProjectedCount)
{
    if (!TreeIsPixelDescriptor(pkDescriptor) || !ppkCoords)
        return false;
    const P kP(*pkDescriptor);
    uStandardCount = kP.GetMapOutputCount();
    uProjectedCount = kP.Get(P::PROJLIGHTMAPCOUNT) + kP.Get(P::PROJSHADOWMAPCOUNT) +
                      (kP.Get(P::ENVMAPTYPE) != 0 && kP.Get(P::NORMALMAPCOUNT) == 0 ? 1 : 0);
    if (uStandardCount + uProjectedCount > COORDINATE_ARRAY_SIZE)
        return false;
    u32 n = 0;
    for (; n < uStandardCount; ++n)
        ppkCoords[n] = TreePixelInput(kContext, "float2", "TexCoord", GetUVSetName(n).GetString());
    for (; n < uStandardCount + uProjectedCount; ++n)
        ppkCoords[n] = TreePixelInput(kContext, "float4", "TexCoord", GetUVSetName(n).GetString());
    return true;
}

bool EnStandardMaterial::InsertTextureMaps(Context& kContext, EnGPUProgramDescriptor* pkDescriptor,
                                           Resource*& rpkWorldPos, Resource*& rpkWorldNormal,
                                           Resource*& rpkWorldBinormal, Resource*& rpkWorldTangent, Resource*&,
                                           Resource*& rpkTangentView, Resource*& rpkDiffuse, Resource*& rpkSpecular,
                                           Resource*& rpkSpecularPower, Resource*& rpkGloss, Resource*& rpkAmbient,
                                           Resource*& rpkEmissive, Resource*& rpkOpacity, Resource*& rpkLightAmbient,
                                           Resource*& rpkLightDiffuse, Resource*& rpkLightSpecular,
                                           Resource*& rpkTextureColor, Resource*& rpkSecondAccum, u32& uMapsConsumed,
                                           Resource** ppkCoords, u32 uStandardCount, u32 uProjectedCount)
{
    if (!TreeIsPixelDescriptor(pkDescriptor) || !ppkCoords)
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
    // Projected coordinates follow the standard ones and the environment set (a vertex one only without a normal
    // map).
    u32 uProjected = uStandardCount + (kP.Get(P::ENVMAPTYPE) != 0 && kP.Get(P::NORMALMAPCOUNT) == 0 ? 1 : 0);
    auto Projected = [&]() { return uProjected < uCoordinates ? ppkCoords[uProjected++] : nullptr; };
    auto LightMaps = [&]() {
        for (u32 i = 0; i < kP.Get(P::PROJLIGHTMAPCOUNT); ++i)
            if (!InsertProjectedLightMap(kContext, Projected(), i, (kP.Get(P::PROJLIGHTMAPTYPES) >> i) & 1,
                                         (kP.Get(P::PROJLIGHTMAPCLIPPED) >> i) & 1, rpkWorldPos, rpkTextureColor,
                                         rpkSecondAccum))
                return false;
        return true;
    };
    // Before the base map the light maps are modulated by it; behind it they add to the colour it made.
    const bool bLightMapsAfterBase = ProjectedLightMapsFollowBaseMap();
    if (!bLightMapsAfterBase && !LightMaps())
        return false;
    if (kP.Get(P::BASEMAPCOUNT)) {
        if (!InsertBaseMap(kContext, Coord(MAP_BASE), rpkTextureColor, rpkOpacity, kP.Get(P::BASEMAPALPHAONLY) != 0))
            return false;
        ++uMaps;
    } else if (!rpkTextureColor) {
        rpkTextureColor = kContext.m_spStatics->AddOutputConstant(TreeF("float3"), TreeF("(1.0f, 1.0f, 1.0f)"));
    }
    if (bLightMapsAfterBase && !LightMaps())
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

bool EnStandardMaterial::InsertNormalMap(Context& kContext, Resource* pkCoord, u32 uNormalMapType,
                                         Resource*& rpkWorldNormal, Resource* pkWorldBinormal,
                                         Resource* pkWorldTangent)
{
    Resource* pkSampler = AddTextureSampler(kContext, "Normal", 0, 0, 0);
    EnMaterialNode* pkSample = InsertFragment(kContext, "TextureRGBASample");
    if (!pkSample)
        return false;
    TreeFeed(kContext, pkCoord, pkSample, "TexCoord");
    TreeFeed(kContext, pkSampler, pkSample, "Sampler");
    TreeFeed(kContext, kContext.m_spStatics->AddOutputConstant(TreeF("bool"), TreeF("(false)")), pkSample, "Saturate");
    Resource* pkColor = TreeOut(pkSample, "ColorOut");
    if (!pkColor)
        return false;
    EnMaterialNode* pkNode = InsertFragment(kContext, "CalculateNormalFromColor");
    if (!pkNode)
        return false;
    TreeFeed(kContext, pkColor, pkNode, "NormalMap");
    TreeFeed(kContext, rpkWorldNormal, pkNode, "WorldNormalIn");
    TreeFeed(kContext, pkWorldBinormal, pkNode, "WorldBinormalIn");
    TreeFeed(kContext, pkWorldTangent, pkNode, "WorldTangentIn");
    char acType[16];
    std::snprintf(acType, sizeof(acType), "(%u)", uNormalMapType);
    TreeFeed(kContext, kContext.m_spStatics->AddOutputConstant(TreeF("int"), TreeF(acType)), pkNode, "NormalMapType");
    rpkWorldNormal = TreeOut(pkNode, "WorldNormalOut");
    return rpkWorldNormal != nullptr;
}

bool EnStandardMaterial::InsertLightingCombine(Context& kContext, EnGPUProgramDescriptor* pkDescriptor,
                                               Resource* pkEmissive, Resource* pkDiffuse, Resource* pkAmbient,
                                               Resource* pkSpecular, Resource* pkLightSpecular,
                                               Resource* pkLightDiffuse, Resource* pkLightAmbient, Resource* pkGloss,
                                               Resource* pkTextureColor, Resource*, u32 uLightingMode,
                                               Resource*& rpkSpecularOut, Resource*& rpkDiffuseOut)
{
    if (!TreeIsPixelDescriptor(pkDescriptor))
        return false;
    const P kP(*pkDescriptor);
    if (kP.Get(P::APPLYMODE) == 0) {
        rpkDiffuseOut = pkTextureColor;
        rpkSpecularOut = nullptr;
        return pkTextureColor != nullptr;
    }
    Resource *pkDiffuseCoefficient = nullptr, *pkSpecularCoefficient = nullptr;
    const bool bNoPixelLights =
        kP.Get(P::POINTLIGHTCOUNT) == 0 && kP.Get(P::SPOTLIGHTCOUNT) == 0 && kP.Get(P::DIRLIGHTCOUNT) == 0;
    if (kP.Get(P::PERVERTEXLIGHTING) && bNoPixelLights) {
        pkDiffuseCoefficient = pkLightDiffuse;
        pkSpecularCoefficient = pkLightSpecular;
    } else if (!InsertShadingCoefficients(kContext, pkEmissive, pkDiffuse, pkAmbient, pkSpecular, pkLightSpecular,
                                          uLightingMode != 0 ? pkLightDiffuse : nullptr,
                                          uLightingMode != 0 ? pkLightAmbient : nullptr, pkDiffuseCoefficient,
                                          pkSpecularCoefficient)) {
        return false;
    }
    if (!pkDiffuseCoefficient) {
        if (!pkTextureColor)
            return false;
        rpkDiffuseOut = pkTextureColor;
    } else if (!pkTextureColor) {
        rpkDiffuseOut = pkDiffuseCoefficient;
    } else {
        Resource* pkProduct = nullptr;
        if (!InsertMultiply(kContext, pkDiffuseCoefficient, pkTextureColor, pkProduct))
            return false;
        if (m_bTextureSaturate && !InsertSaturate(kContext, pkProduct, pkProduct))
            return false;
        rpkDiffuseOut = pkProduct;
    }
    rpkSpecularOut = pkSpecularCoefficient;
    if (pkSpecularCoefficient && pkGloss && !InsertMultiply(kContext, pkSpecularCoefficient, pkGloss, rpkSpecularOut))
        return false;
    return true;
}

bool EnStandardMaterial::InsertBumpEnvGlowMaps(Context& kContext, EnGPUProgramDescriptor* pkDescriptor,
                                               Resource*& rpkWorldNormal, Resource* pkWorldView, Resource*,
                                               Resource*& rpkDiffuse, Resource*& rpkSpecular, Resource* pkGloss,
                                               u32& uMapsConsumed, Resource** ppkCoords, u32 uStandardCount, u32,
                                               Resource* pkWorldPos)
{
    if (!TreeIsPixelDescriptor(pkDescriptor) || !ppkCoords)
        return false;
    const P kP(*pkDescriptor);
    const u32 uCoordinates = COORDINATE_ARRAY_SIZE;
    u32 uMaps = 0;
    Resource* pkBumpOffset = nullptr;
    if (kP.Get(P::BUMPMAPCOUNT)) {
        if (!InsertBumpMap(kContext, GetTexCoordOfMapKind(MAP_BUMP, kP, ppkCoords, uCoordinates), pkBumpOffset))
            return false;
        ++uMaps;
    }
    const u32 uEnvironment = kP.Get(P::ENVMAPTYPE);
    if (uEnvironment != 0) {
        Resource* pkCoord = nullptr;
        if (rpkWorldNormal && kContext.m_spGraph->GetNodeByName(TreeF("CalculateNormalFromColor"))) {
            Resource* pkReflection = nullptr;
            if ((uEnvironment == 3 || uEnvironment == 5) &&
                !InsertReflection(kContext, rpkWorldNormal, false, pkWorldView, pkReflection))
                return false;
            // Types 1 and 2 project the world position: the pixel program's, handed in by the pass.
            if (!InsertProjectedTexCoords(kContext, pkWorldPos, rpkWorldNormal, pkReflection, ENVIRONMENT_OBJECT_TYPE,
                                          uEnvironment, 0, pkCoord))
                return false;
        } else if (uStandardCount < uCoordinates) {
            pkCoord = ppkCoords[uStandardCount];
        }
        if (!InsertEnvironmentMap(kContext, uEnvironment, pkCoord, nullptr, rpkSpecular, pkBumpOffset, pkGloss))
            return false;
    }
    if (kP.Get(P::GLOWMAPCOUNT)) {
        if (!InsertGlowMap(kContext, GetTexCoordOfMapKind(MAP_GLOW, kP, ppkCoords, uCoordinates), rpkDiffuse, nullptr))
            return false;
        ++uMaps;
    }
    uMapsConsumed += uMaps;
    return true;
}

bool EnStandardMaterial::InsertPixelFog(Context& kContext, EnGPUProgramDescriptor* pkDescriptor, Resource* pkColor,
                                        Resource*& rpkFogged)
{
    if (!TreeIsPixelDescriptor(pkDescriptor))
        return false;
    const P kP(*pkDescriptor);
    const EnGPUProgramCache* pkCache = GetProgramCache(PROGRAM_PIXEL);
    const bool bProfile3 = pkCache && pkCache->GetShaderProfile().EqualsText("ps_3_0");
    // Below ps_3_0 the fixed-function stage fogs the colour.
    if (kContext.m_spGraph->GetPlatform().EqualsText("DX9") && !bProfile3) {
        rpkFogged = pkColor;
        return true;
    }
    if (!kP.Get(P::FOGENABLED)) {
        rpkFogged = pkColor;
        return true;
    }
    EnMaterialNode* pkNode = InsertFragment(kContext, "ApplyFog");
    if (!pkNode)
        return false;
    TreeFeed(kContext, TreePixelInput(kContext, "float", "Fog", "FogDepth"), pkNode, "FogAmount");
    TreeFeed(kContext, pkColor, pkNode, "UnfoggedColor");
    TreeFeed(kContext, AddPredefinedConstant(kContext.m_spUniforms, PRE_FOG_COLOR, 1, 1, 0), pkNode, "FogColor");
    rpkFogged = TreeOut(pkNode, "FoggedColor");
    return true;
}

bool EnStandardMaterial::InsertAlphaTest(Context& kContext, EnGPUProgramDescriptor* pkDescriptor, Resource* pkOpacity)
{
    if (!TreeIsPixelDescriptor(pkDescriptor))
        return true;
    const P kP(*pkDescriptor);
    // Other platforms test alpha in the fixed-function stage.
    if (!kContext.m_spGraph->GetPlatform().EqualsText("D3D10") || !kP.Get(P::ALPHATEST))
        return true;
    EnMaterialNode* pkNode = InsertFragment(kContext, "ApplyAlphaTest");
    if (!pkNode)
        return true;
    TreeFeed(kContext, AddPredefinedConstant(kContext.m_spUniforms, PRE_ALPHA_TEST_FUNCTION, 1, 1, 0), pkNode,
         "AlphaTestFunction");
    TreeFeed(kContext, AddPredefinedConstant(kContext.m_spUniforms, PRE_ALPHA_TEST_REF, 1, 1, 0), pkNode, "AlphaTestRef");
    TreeFeed(kContext, pkOpacity, pkNode, "AlphaTestValue");
    return true;
}
