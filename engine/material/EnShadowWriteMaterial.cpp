// EnShadowWriteMaterial: the shadow-write descriptor, pass, shader and declaration, the vertex and pixel trees of the
// three light kinds, and their creation for the shadow manager.
#include "engine/material/EnShadowWriteMaterial.h"

#include "core/ZrLogger.h"
#include "engine/frame/EnRenderer.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnSharedString.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/material/EnShader.h"
#include "engine/material/EnShaderDeclaration.h"
#include "engine/material/EnStandardMaterialDescriptor.h"
#include "engine/material/EnStandardPixelProgramDescriptor.h"
#include "engine/material/EnStandardVertexProgramDescriptor.h"
#include "engine/material/fragments/EnShadowWriteFragments.h"
#include "engine/material/shader/EnShaderConstantMap.h"

namespace
{
using M = EnStandardMaterialDescriptor;
using V = EnStandardVertexProgramDescriptor;
using P = EnStandardPixelProgramDescriptor;
using Resource = EnMaterialResource;

constexpr u32 SW_EYE_POS = 78;
constexpr u32 SW_ALPHA_TEST_FUNCTION = 116;
constexpr u32 SW_ALPHA_TEST_REF = 117;
constexpr u32 SW_SHADOW_BIAS = 28;
constexpr u32 SW_SHADOW_SLOPE_BIAS = 29;
constexpr u32 SW_COORDINATES = 12;

EnFixedString SwF(const char* pcText)
{
    return EnFixedString(pcText);
}

Resource* SwOut(EnMaterialNode* pkNode, const char* pcVariable)
{
    return pkNode ? pkNode->GetOutputResourceByVariableName(SwF(pcVariable)) : nullptr;
}

bool SwFeed(EnFragmentMaterial::Context& kContext, Resource* pkOutput, EnMaterialNode* pkNode, const char* pcVariable)
{
    return pkOutput && pkNode && kContext.m_spGraph->ConnectByName(pkOutput, SwF(pcVariable), pkNode);
}

// A program output: an input of the Outputs node.
Resource* SwProgramOutput(EnFragmentMaterial::Context& kContext, const char* pcType, const char* pcSemantic,
                        const char* pcLabel, const EnFixedString& kVariable)
{
    return kContext.m_spOutputs->AddInputResource(SwF(pcType), SwF(pcSemantic), SwF(pcLabel), kVariable, 1);
}

// A program input: an output of the Inputs node.
Resource* SwProgramInput(EnFragmentMaterial::Context& kContext, const char* pcType, const char* pcSemantic,
                       const char* pcLabel, const EnFixedString& kVariable)
{
    return kContext.m_spInputs->AddOutputResource(SwF(pcType), SwF(pcSemantic), SwF(pcLabel), kVariable, 1);
}

bool SwIsStandardPair(const EnFragmentMaterial::RenderPassDescriptor& kPass)
{
    return kPass.m_pkVertexDesc && kPass.m_pkPixelDesc && kPass.m_pkVertexDesc->GetWordCount() >= V::WORD_COUNT &&
           kPass.m_pkPixelDesc->GetWordCount() >= P::WORD_COUNT;
}
} // namespace

//-----------------------------------------------------------------------------
// construction
//-----------------------------------------------------------------------------

EnShadowWriteMaterial::EnShadowWriteMaterial(EnMaterialNodeLibrary* pkLibrary, const char* pcName,
                                             u16 uVertexVersion, u16 uPixelVersion, bool bAutoCreateCaches,
                                             u32 uLightKind)
    : EnStandardMaterial(pkLibrary, EnFixedString(pcName), uVertexVersion, 0, uPixelVersion, bAutoCreateCaches),
      m_kShadowDescriptorName(M::IDENTIFIER), m_uLightKind(uLightKind)
{
    // The shadow library's fragments are found first.
    AddNodeLibrary(CreateNodeLibrary());
}

EnShadowWriteMaterial::~EnShadowWriteMaterial() = default;

EnPointShadowWriteMaterial::EnPointShadowWriteMaterial(EnMaterialNodeLibrary* pkLibrary, bool bAutoCreateCaches)
    : EnShadowWriteMaterial(pkLibrary, NAME, 7, 5, bAutoCreateCaches, EnShadowTechnique::LIGHT_POINT)
{
}

EnSpotShadowWriteMaterial::EnSpotShadowWriteMaterial(EnMaterialNodeLibrary* pkLibrary, bool bAutoCreateCaches)
    : EnShadowWriteMaterial(pkLibrary, NAME, 7, 6, bAutoCreateCaches, EnShadowTechnique::LIGHT_SPOT)
{
}

EnDirectionalShadowWriteMaterial::EnDirectionalShadowWriteMaterial(EnMaterialNodeLibrary* pkLibrary,
                                                                   bool bAutoCreateCaches)
    : EnShadowWriteMaterial(pkLibrary, NAME, 6, 4, bAutoCreateCaches, EnShadowTechnique::LIGHT_DIRECTIONAL)
{
}

void EnShadowWriteMaterial::CreateShadowWriteMaterials(EnShadowManager& kManager)
{
    if (!EnSharedStringTable::Get())
        return;
    const struct
    {
        u32 m_uKind;
        const char* m_pcName;
    } KINDS[] = {{EnShadowTechnique::LIGHT_DIRECTIONAL, EnDirectionalShadowWriteMaterial::NAME},
                 {EnShadowTechnique::LIGHT_POINT, EnPointShadowWriteMaterial::NAME},
                 {EnShadowTechnique::LIGHT_SPOT, EnSpotShadowWriteMaterial::NAME}};
    for (const auto& k : KINDS) {
        EnMaterial* pkMaterial = EnMaterial::GetMaterial(EnFixedString(k.m_pcName));
        if (!pkMaterial) {
            if (k.m_uKind == EnShadowTechnique::LIGHT_POINT)
                pkMaterial = new EnPointShadowWriteMaterial(CreatePointShadowWriteLibrary(), true);
            else if (k.m_uKind == EnShadowTechnique::LIGHT_SPOT)
                pkMaterial = new EnSpotShadowWriteMaterial(CreateSpotShadowWriteLibrary(), true);
            else
                pkMaterial = new EnDirectionalShadowWriteMaterial(CreateDirectionalShadowWriteLibrary(), true);
        }
        kManager.SetShadowWriteMaterial(k.m_uKind, pkMaterial);
    }
}

namespace
{
// Installed before any shadow system can start: the library's objects link this file into every program that
// links the library.
struct ShadowWriteHookInstaller
{
    ShadowWriteHookInstaller() { EnShadowManager::SetShadowWriteMaterialHook(&EnShadowWriteMaterial::CreateShadowWriteMaterials); }
} s_kShadowWriteHookInstaller;
} // namespace

//-----------------------------------------------------------------------------
// descriptor, pass, shader
//-----------------------------------------------------------------------------

bool EnShadowWriteMaterial::GenerateDescriptor(EnRenderObject* pkGeometry, EnPropertyState* pkState,
                                               EnDynamicEffectState* pkEffects, EnMaterialDescriptor& kDescriptor)
{
    if (!pkState)
        return false;
    if (kDescriptor.GetWordCount() < MATERIAL_DESCRIPTOR_WORDS) {
        ZR_LOG_ERROR("EnShadowWriteMaterial::GenerateDescriptor: a descriptor of %u words cannot hold %u",
                     kDescriptor.GetWordCount(), MATERIAL_DESCRIPTOR_WORDS);
        return false;
    }
    if (kDescriptor.GetIdentifier() != m_kShadowDescriptorName)
        kDescriptor.SetIdentifier(m_kShadowDescriptorName);
    // Only what follows enters the (zeroed) descriptor, so casters alike in it match.
    M kDesc(kDescriptor);
    bool bSkinned = false;
    kDesc.DescribeTransform(pkGeometry, bSkinned);
    kDesc.DescribeAlphaTest(pkGeometry, pkState);
    const auto* pkTexturing = static_cast<const EnTexturingProperty*>(pkState->GetProperty(EnProperty::TEXTURING));
    const EnProperty* pkAlpha = pkState->GetProperty(EnProperty::ALPHA);
    if (pkTexturing && pkAlpha && kDesc.Get(M::ALPHATEST) != 0) {
        kDesc.Set(M::APPLYMODE, pkTexturing->GetApplyMode() != 0 ? 1 : 0);
        if (pkGeometry && pkGeometry->ContainsAnyData(EnRenderObject::GetCommonSemanticName(5))) {
            M::MapSlots apkMaps = {};
            u32 uCount = 0;
            kDesc.DescribeBaseMap(pkTexturing, apkMaps, uCount);
            kDesc.DescribeTextureUsages(pkGeometry, apkMaps, M::MAP_SLOT_COUNT, true, uCount);
        }
    }
    kDesc.DescribeShadowTechnique(pkGeometry, pkEffects);
    return true;
}

u32 EnShadowWriteMaterial::GenerateShaderDescArray(EnMaterialDescriptor* pkDescriptor, RenderPassDescriptor* pkPasses,
                                                   u32, u32& uPassCount)
{
    uPassCount = 0;
    if (!pkDescriptor || !pkPasses || !pkDescriptor->GetIdentifier().EqualsText(M::IDENTIFIER) ||
        pkDescriptor->GetWordCount() < M::WORD_COUNT)
        return ERROR_WRONG_DESCRIPTOR;
    RenderPassDescriptor& kPass = pkPasses[0];
    if (!SwIsStandardPair(kPass))
        kPass.CreateDescriptors(VERTEX_DESCRIPTOR_WORDS, GEOMETRY_DESCRIPTOR_WORDS, PIXEL_DESCRIPTOR_WORDS);
    kPass.m_uRenderStateFlag = 1;
    kPass.m_bAlphaOverride = 1;
    kPass.m_bAlphaBlend = 0;
    kPass.m_bResetObjectOffsets = 1;
    kPass.m_pkVertexDesc->SetIdentifier(EnFixedString(V::IDENTIFIER));
    kPass.m_pkPixelDesc->SetIdentifier(EnFixedString(P::IDENTIFIER));
    const M kM(*pkDescriptor);
    V kV(*kPass.m_pkVertexDesc);
    P kP(*kPass.m_pkPixelDesc);
    kP.Set(P::APPLYMODE, kM.Get(M::APPLYMODE));
    kP.Set(P::BASEMAPCOUNT, kM.Get(M::BASEMAPCOUNT));
    kP.Set(P::ALPHATEST, kM.Get(M::ALPHATEST));
    const EnShadowManager* pkShadows = EnShadowManager::GetShadowManager();
    const EnShadowTechnique* pkTechnique =
        pkShadows ? pkShadows->GetActiveShadowTechnique(kM.Get(M::SHADOWTECHNIQUESLOT)) : nullptr;
    kP.Set(P::SHADOWTECHNIQUE, pkTechnique ? pkTechnique->GetTechniqueID() : 0);
    kV.Set(V::TRANSFORM, kM.Get(M::TRANSFORM));

    int aiUVSets[MAP_KIND_COUNT];
    bool abTransformed[MAP_KIND_COUNT];
    for (u32 i = 0; i < MAP_KIND_COUNT; ++i) {
        aiUVSets[i] = -1;
        abTransformed[i] = false;
    }
    const u32 uMaps = kM.GetTextureMapCount() < MAP_KIND_COUNT ? kM.GetTextureMapCount() : MAP_KIND_COUNT;
    for (u32 i = 0; i < uMaps && i < M::USAGE_ENTRY_COUNT; ++i) {
        u32 uSet = 0;
        bool bTransformed = false;
        kM.GetMapUsage(i, uSet, bTransformed);
        aiUVSets[i] = int(uSet);
        abTransformed[i] = bTransformed;
    }
    AssignTextureCoordinates(aiUVSets, abTransformed, uMaps, kV, kP);
    uPassCount = 1;
    return 0;
}

EnShader* EnShadowWriteMaterial::CreateShader(EnMaterialDescriptor* pkDescriptor)
{
    EnRenderer* pkRenderer = EnRenderer::GetRenderer();
    return pkRenderer ? pkRenderer->CreateShadowWriteShader(pkDescriptor) : nullptr;
}

bool EnShadowWriteMaterial::InitializeShader(EnShader* pkShader, EnMaterialDescriptor* pkDescriptor,
                                             RenderPassDescriptor*, u32)
{
    using D = EnShaderDeclaration;
    if (!pkShader || !pkDescriptor || pkDescriptor->GetWordCount() < M::WORD_COUNT)
        return false;
    const M kM(*pkDescriptor);
    const bool bInstanced = kM.Get(M::TRANSFORM) == 3;
    const u32 uSets = kM.Get(M::INPUTUVCOUNT);
    if (bInstanced && uSets > 5) {
        ZR_LOG_WARNING("EnShadowWriteMaterial::InitializeShader: an instanced caster reads %u texture-coordinate "
                       "sets, at most 5 fit",
                       uSets);
        return false;
    }
    EnPointer<EnShaderDeclaration> spDeclaration(D::Create(15, bInstanced ? 2 : 1));
    if (!spDeclaration)
        return false;
    constexpr u32 TYPE_FLOAT2 = 1, TYPE_FLOAT3 = 2, TYPE_FLOAT4 = 3, TYPE_UBYTE4 = 5;
    const u32 uFirstCoordinate = bInstanced ? 3 : 0;
    spDeclaration->SetStandardInput(0, D::INPUT_POSITION0, TYPE_FLOAT3, 0);
    u32 uFirstEntry = 1;
    if (kM.Get(M::TRANSFORM) == 1) {
        spDeclaration->SetStandardInput(1, D::INPUT_BLENDWEIGHT, TYPE_FLOAT3, 0);
        spDeclaration->SetStandardInput(2, D::INPUT_BLENDINDICES, TYPE_UBYTE4, 0);
        uFirstEntry = 3;
    }
    if (bInstanced)
        for (u32 i = 0; i < 3; ++i)
            spDeclaration->SetStandardInput(i, D::INPUT_INSTANCE_TRANSFORM0 + i, TYPE_FLOAT4, 1);
    for (u32 i = 0; i < uSets && i < 8; ++i)
        spDeclaration->SetStandardInput(uFirstEntry + i, D::INPUT_TEXCOORD0 + uFirstCoordinate + i, TYPE_FLOAT2, 0);
    pkShader->SetSemanticAdapterTableFromDeclaration(spDeclaration);
    return true;
}

//-----------------------------------------------------------------------------
// the vertex tree
//-----------------------------------------------------------------------------

bool EnShadowWriteMaterial::GenerateVertexShadeTree(Context& kContext, EnGPUProgramDescriptor* pkDescriptor)
{
    if (!pkDescriptor || pkDescriptor->GetWordCount() < V::WORD_COUNT || !kContext.m_spGraph)
        return false;
    const V kV(*pkDescriptor);
    if (m_uLightKind == EnShadowTechnique::LIGHT_POINT)
        kContext.m_spGraph->SetDescription(kV.ToString().GetText());
    if (!CreateShaderInputOutputNodes(kContext, PROGRAM_VERTEX))
        return false;
    Resource* pkProjected = SwProgramOutput(kContext, "float4", "Position", "World", SwF("PosProjected"));
    Resource *pkWorldPos = nullptr, *pkViewPos = nullptr, *pkProjPos = nullptr, *pkWorldNormal = nullptr,
             *pkWorldView = nullptr;
    if (!InsertVertexTransformPipeline(kContext, pkProjected, pkDescriptor, true, false, pkWorldPos, pkViewPos,
                                       pkProjPos, pkWorldNormal, pkWorldView))
        return false;
    Resource* apkCoords[SW_COORDINATES] = {};
    u32 uCount = 0;
    if (!InsertTexCoordSets(kContext, pkDescriptor, apkCoords, SW_COORDINATES, uCount))
        return false;
    for (u32 i = 0; i < uCount && i < SW_COORDINATES; ++i) {
        if (!apkCoords[i])
            continue;
        Resource* pkOutput = kContext.m_spOutputs->AddInputResource(apkCoords[i]->GetType(), SwF("TexCoord"), SwF(""),
                                                                    GetUVSetName(i), 1);
        kContext.m_spGraph->Connect(apkCoords[i], pkOutput);
    }
    return true;
}

bool EnShadowWriteMaterial::InsertVertexTransformPipeline(Context& kContext, Resource* pkProjectedOutput,
                                                          EnGPUProgramDescriptor* pkDescriptor, bool bNeedsView,
                                                          bool bNeedsViewPosition, Resource*& rpkWorldPos,
                                                          Resource*& rpkViewPos, Resource*& rpkProjPos,
                                                          Resource*& rpkWorldNormal, Resource*& rpkWorldView)
{
    rpkWorldPos = rpkViewPos = rpkProjPos = rpkWorldNormal = rpkWorldView = nullptr;
    if (!pkDescriptor || pkDescriptor->GetWordCount() < V::WORD_COUNT)
        return false;
    const V kV(*pkDescriptor);
    Resource* pkWorldMatrix = nullptr;
    if (!InsertPositionTransform(kContext, kV.Get(V::TRANSFORM), rpkWorldPos, pkWorldMatrix))
        return false;
    if (!InsertProjection(kContext, bNeedsViewPosition, rpkWorldPos, rpkProjPos, rpkViewPos))
        return false;
    if (!rpkProjPos || !pkProjectedOutput)
        return false;
    if (bNeedsView && m_uLightKind != EnShadowTechnique::LIGHT_SPOT) {
        Resource* pkTangentView = nullptr;
        if (!InsertViewVector(kContext, rpkWorldPos, nullptr, nullptr, nullptr, false, rpkWorldView, pkTangentView))
            return false;
    }
    if (!kContext.m_spGraph->Connect(rpkProjPos, pkProjectedOutput))
        return false;
    if (kV.Get(V::OUTPUTWORLDPOS) != 0) {
        Resource* pkOutput = SwProgramOutput(kContext, "float4", "TexCoord", "", SwF("WorldPos"));
        kContext.m_spOutputs->AddOutputResource(SwF("float4"), SwF("TexCoord"), SwF(""), SwF("WorldPos"), 1);
        kContext.m_spGraph->Connect(rpkWorldPos, pkOutput);
    }
    return true;
}

bool EnShadowWriteMaterial::InsertProjection(Context& kContext, bool bViewPosition, Resource* pkWorldPos,
                                             Resource*& rpkProjPos, Resource*& rpkViewPos)
{
    if (!EnStandardMaterial::InsertProjection(kContext, bViewPosition, pkWorldPos, rpkProjPos, rpkViewPos))
        return false;
    if (m_uLightKind == EnShadowTechnique::LIGHT_POINT)
        return true;
    Resource* pkPassThrough = SwProgramOutput(kContext, "float4", "TexCoord", "World", SwF("PosProjectedPassThrough"));
    EnMaterialNode* pkTee = InsertFragment(kContext, "TeeFloat4");
    if (!pkTee || !SwFeed(kContext, rpkProjPos, pkTee, "Input") ||
        !kContext.m_spGraph->Connect(SwOut(pkTee, "Output1"), pkPassThrough))
        return false;
    rpkProjPos = SwOut(pkTee, "Output2");
    return rpkProjPos != nullptr;
}

bool EnShadowWriteMaterial::InsertViewVector(Context& kContext, Resource* pkWorldPos, Resource*, Resource*, Resource*,
                                             bool, Resource*& rpkWorldView, Resource*& rpkTangentView)
{
    rpkWorldView = rpkTangentView = nullptr;
    EnMaterialNode* pkNode = InsertFragment(kContext, "CalculateViewVector");
    if (!pkNode)
        return false;
    SwFeed(kContext, pkWorldPos, pkNode, "WorldPos");
    SwFeed(kContext, AddPredefinedConstant(kContext.m_spUniforms, SW_EYE_POS, 1, 1, 0), pkNode, "CameraPos");
    rpkWorldView = SwOut(pkNode, "WorldViewVector");
    if (!rpkWorldView)
        return false;
    Resource* pkOutput = SwProgramOutput(kContext, "float3", "TexCoord", "World", SwF("WorldViewVector"));
    return kContext.m_spGraph->Connect(rpkWorldView, pkOutput);
}

//-----------------------------------------------------------------------------
// the pixel tree
//-----------------------------------------------------------------------------

bool EnShadowWriteMaterial::GeneratePixelShadeTree(Context& kContext, EnGPUProgramDescriptor* pkDescriptor)
{
    if (!pkDescriptor || pkDescriptor->GetWordCount() < P::WORD_COUNT || !kContext.m_spGraph)
        return false;
    const P kP(*pkDescriptor);
    if (!CreateShaderInputOutputNodes(kContext, PROGRAM_PIXEL))
        return false;
    const bool bPoint = m_uLightKind == EnShadowTechnique::LIGHT_POINT;
    const bool bSpot = m_uLightKind == EnShadowTechnique::LIGHT_SPOT;
    SwProgramInput(kContext, "float4", "Position", "World", SwF("PosProjected"));
    Resource* pkProjected = bPoint ? nullptr : SwProgramInput(kContext, "float4", "TexCoord", "World", SwF("WorldPosProjected"));
    Resource* pkView = bSpot ? nullptr : SwProgramInput(kContext, "float3", "TexCoord", "World", SwF("WorldViewVector"));
    Resource* apkCoords[SW_COORDINATES] = {};
    const u32 uOutputs = kP.GetMapOutputCount() < SW_COORDINATES ? kP.GetMapOutputCount() : SW_COORDINATES;
    for (u32 i = 0; i < uOutputs; ++i)
        apkCoords[i] = SwProgramInput(kContext, "float2", "TexCoord", "", GetUVSetName(i));

    if (kP.Get(P::ALPHATEST) != 0 && kP.Get(P::BASEMAPCOUNT) != 0) {
        Resource* pkCoord = GetTexCoordOfMapKind(MAP_BASE, kP, apkCoords, uOutputs);
        Resource *pkColor = nullptr, *pkOpacity = nullptr;
        if (!InsertBaseMap(kContext, pkCoord, pkColor, pkOpacity, true) || !pkOpacity)
            return false;
        EnMaterialNode* pkTest = InsertFragment(kContext, "ApplyAlphaTest");
        if (!pkTest)
            return false;
        SwFeed(kContext, AddPredefinedConstant(kContext.m_spUniforms, SW_ALPHA_TEST_FUNCTION, 1, 1, 0), pkTest,
             "AlphaTestFunction");
        SwFeed(kContext, AddPredefinedConstant(kContext.m_spUniforms, SW_ALPHA_TEST_REF, 1, 1, 0), pkTest,
             "AlphaTestRef");
        if (!SwFeed(kContext, pkOpacity, pkTest, "AlphaTestValue"))
            return false;
    }

    // The output node made above stays without inputs; the colour goes to a node of its own.
    kContext.m_spOutputs = new EnMaterialResourceConsumerNode(SwF("PixelOut"), SwF("Pixel"));
    Resource* pkColorOut = kContext.m_spOutputs->AddInputResource(SwF("float4"), SwF("Color"), SwF(""), SwF("Color"), 1);
    kContext.m_spGraph->AddNode(kContext.m_spOutputs);

    const EnShadowManager* pkShadows = EnShadowManager::GetShadowManager();
    const EnShadowTechnique* pkTechnique =
        pkShadows ? pkShadows->GetKnownShadowTechnique(u16(kP.Get(P::SHADOWTECHNIQUE))) : nullptr;
    if (!pkTechnique)
        return false;
    EnMaterialNode* pkWrite = GetFragmentNode(pkTechnique->GetWriteFragmentName(m_uLightKind));
    if (!pkWrite)
        return false;
    kContext.m_spGraph->AddNode(pkWrite);
    if (pkView && !SwFeed(kContext, pkView, pkWrite, "WorldViewVector"))
        return false;
    if (pkProjected && !SwFeed(kContext, pkProjected, pkWrite, "WorldPosProjected"))
        return false;
    if (!kContext.m_spGraph->Connect(SwOut(pkWrite, "OutputColor"), pkColorOut))
        return false;
    if (!bPoint) {
        const u32 uObjectType = bSpot ? EnShaderConstantMap::OBJECT_SHADOW_SPOT_LIGHT
                                      : EnShaderConstantMap::OBJECT_SHADOW_DIRECTIONAL_LIGHT;
        const char* pcPrefix = bSpot ? "ShadowSpot" : "ShadowDir";
        // The moments fragments have no bias inputs and leave the two unconnected.
        Resource* pkBias = AddObjectConstant(kContext.m_spUniforms, SW_SHADOW_BIAS, uObjectType, 0, pcPrefix, 1);
        Resource* pkSlope = AddObjectConstant(kContext.m_spUniforms, SW_SHADOW_SLOPE_BIAS, uObjectType, 0, pcPrefix, 1);
        if (pkWrite->GetInputResourceByVariableName(SwF("ConstDepthBias")))
            SwFeed(kContext, pkBias, pkWrite, "ConstDepthBias");
        if (pkWrite->GetInputResourceByVariableName(SwF("SlopeDepthBias")))
            SwFeed(kContext, pkSlope, pkWrite, "SlopeDepthBias");
    }
    return true;
}
