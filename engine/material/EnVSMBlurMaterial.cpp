// EnVSMBlurMaterial: the blur material's node library, built from its fragment texts and, in the shared places, by
// the standard library's generators; its descriptor, split, declaration and the two program graphs.
//
// Sections: the library; construction; descriptor and split; shader and declaration; the vertex graph; the pixel
// graph; the kernel.
#include "engine/material/EnVSMBlurMaterial.h"

#include "engine/frame/EnRenderer.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/frame/EnShadowTechnique.h"
#include "engine/main/EnProperty.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/material/EnMaterialDescriptor.h"
#include "engine/material/EnShader.h"
#include "engine/material/EnShaderDeclaration.h"
#include "engine/material/fragments/EnStandardFragments.h"
#include "engine/material/shader/EnShaderConstantMap.h"

#include <cstdio>

namespace
{
using Resource = EnMaterialResource;
using BD = EnVSMBlurMaterialDescriptor;

EnFixedString BlurF(const char* pc)
{
    return EnFixedString(pc);
}

// Declaration types: float2, float3, float4 and four bytes.
constexpr u32 BLUR_DECL_FLOAT2 = 1;
constexpr u32 BLUR_DECL_FLOAT3 = 2;
constexpr u32 BLUR_DECL_FLOAT4 = 3;
constexpr u32 BLUR_DECL_UBYTE4 = 5;
constexpr u32 BLUR_SAMPLER_2D = 0;

// A fresh fragment in the graph; null when the library has none.
EnMaterialNode* BlurNode(const EnVSMBlurMaterial& kMaterial, EnFragmentMaterial::Context& kContext, const char* pc)
{
    EnMaterialNode* pkNode = kMaterial.GetFragmentNode(BlurF(pc));
    if (pkNode)
        kContext.m_spGraph->AddNode(pkNode);
    return pkNode;
}

Resource* BlurOut(EnMaterialNode* pkNode, const char* pcVariable)
{
    return pkNode ? pkNode->GetOutputResourceByVariableName(BlurF(pcVariable)) : nullptr;
}

bool BlurLink(EnFragmentMaterial::Context& kContext, Resource* pkOutput, EnMaterialNode* pkNode, const char* pcInput)
{
    return pkOutput && pkNode && kContext.m_spGraph->ConnectByName(pkOutput, BlurF(pcInput), pkNode);
}

// The uniform "g_" + name of a predefined constant.
Resource* BlurPredefined(EnVSMBlurMaterial& kMaterial, EnFragmentMaterial::Context& kContext, const char* pcName,
                         u32 uCount = 1)
{
    u32 uId = 0, uRegisters = 4;
    if (!EnShaderConstantMap::LookUpPredefinedMapping(pcName, uId, uRegisters))
        return nullptr;
    if (uId == 35)
        uRegisters = 3;
    return kMaterial.AddPredefinedConstant(kContext.m_spUniforms, uId, uRegisters, uCount, 0);
}
} // namespace

//-----------------------------------------------------------------------------
// the library
//-----------------------------------------------------------------------------

EnMaterialNodeLibrary* EnVSMBlurMaterial::CreateNodeLibrary()
{
    EnMaterialNodeLibrary* pkLibrary = new EnMaterialNodeLibrary(u16(EnVSMBlurFragments::LIBRARY_VERSION));
    for (u32 i = 0; i < EnVSMBlurFragments::NODE_COUNT; ++i) {
        const char* pcName = EnVSMBlurFragments::GetNodeName(i);
        if (EnVSMBlurFragments::IsShared(i)) {
            if (EnFragmentGenerator pfnGenerator = EnStandardFragments::Find(pcName))
                pfnGenerator(pkLibrary);
        } else if (const EnFragmentText* pkText = EnVSMBlurFragments::Find(pcName)) {
            pkLibrary->AddNode(EnBuildFragmentNode(*pkText));
        }
    }
    return pkLibrary;
}

//-----------------------------------------------------------------------------
// construction
//-----------------------------------------------------------------------------

EnMaterial* EnVSMBlurMaterial::Create()
{
    return new EnVSMBlurMaterial(CreateNodeLibrary(), true);
}

EnVSMBlurMaterial::EnVSMBlurMaterial(EnMaterialNodeLibrary* pkLibrary, bool bAutoCreateCaches)
    : EnFragmentMaterial(pkLibrary, BlurF("EnVSMBlurMaterial"), VERTEX_PROGRAM_VERSION, GEOMETRY_PROGRAM_VERSION,
                         PIXEL_PROGRAM_VERSION, bAutoCreateCaches),
      m_kDescriptorName(BD::IDENTIFIER), m_kVertexDescriptorName(BD::VERTEX_IDENTIFIER),
      m_kPixelDescriptorName(BD::PIXEL_IDENTIFIER)
{
}

EnVSMBlurMaterial::~EnVSMBlurMaterial() = default;

//-----------------------------------------------------------------------------
// descriptor and split
//-----------------------------------------------------------------------------

bool EnVSMBlurMaterial::GenerateDescriptor(EnRenderObject* pkGeometry, EnPropertyState* pkState,
                                           EnDynamicEffectState*, EnMaterialDescriptor& kDescriptor)
{
    if (!pkState || kDescriptor.GetWordCount() < BASE_DESCRIPTOR_WORDS)
        return false;
    if (kDescriptor.GetIdentifier() != m_kDescriptorName)
        kDescriptor.SetIdentifier(m_kDescriptorName);
    u32* pu = kDescriptor.GetWords();
    pu[0] = pu[1] = pu[2] = pu[3] = 0;
    if (pkGeometry && pkGeometry->RequiresMaterialOption(BlurF("TRANSFORM_SKINNED")))
        pu[0] |= BD::TRANSFORM_SKINNED;
    // A state holding the process-wide default has no texturing property of its own.
    auto* pkTexturing = static_cast<EnTexturingProperty*>(pkState->GetProperty(EnProperty::TEXTURING));
    if (pkTexturing && pkTexturing != EnPropertyState::GetDefault(EnProperty::TEXTURING)) {
        // The second pass modulates its map: any apply mode but replace is the vertical pass.
        if (pkTexturing->GetApplyMode() != 0)
            pu[0] |= 1u << 9;
        const EnTexturingProperty::Map* pkBase = pkTexturing->GetMap(EnTexturingProperty::BASE_INDEX);
        if (pkBase && pkBase->m_pkTransform)
            pu[2] |= 1u << 11;
    }
    u32 uKernel = BD::DEFAULT_KERNEL_SIZE;
    if (EnShadowManager* pkManager = EnShadowManager::GetShadowManager())
        if (EnShadowTechnique* pkTechnique = pkManager->GetKnownShadowTechnique(BlurF("EnVSMShadowTechnique")))
            if (pkTechnique->GetRTTI()->IsKindOf(&EnClassRecords::EnVSMShadowTechnique))
                uKernel = static_cast<EnVSMShadowTechnique*>(pkTechnique)->GetBlurSetting();
    // The field holds 1 to 16; a technique that does not blur never draws these quads.
    uKernel = uKernel == 0 ? 1 : (uKernel > BD::MAX_KERNEL_SIZE ? BD::MAX_KERNEL_SIZE : uKernel);
    pu[1] |= (uKernel - 1) << 4;
    return true;
}

u32 EnVSMBlurMaterial::GenerateShaderDescArray(EnMaterialDescriptor* pkDescriptor, RenderPassDescriptor* pkPasses,
                                               u32, u32& uPassCount)
{
    if (!pkDescriptor || !pkPasses || pkDescriptor->GetIdentifier() != m_kDescriptorName ||
        pkDescriptor->GetWordCount() < BASE_DESCRIPTOR_WORDS)
        return ERROR_WRONG_DESCRIPTOR;
    RenderPassDescriptor& kPass = pkPasses[uPassCount];
    if (!kPass.m_pkVertexDesc || kPass.m_pkVertexDesc->GetWordCount() < BASE_DESCRIPTOR_WORDS || !kPass.m_pkPixelDesc ||
        kPass.m_pkPixelDesc->GetWordCount() < BASE_DESCRIPTOR_WORDS)
        kPass.CreateDescriptors(BASE_DESCRIPTOR_WORDS, 0, BASE_DESCRIPTOR_WORDS);
    kPass.m_uRenderStateFlag = 1;
    kPass.m_bAlphaOverride = 1;
    kPass.m_bAlphaBlend = 0;
    kPass.m_bResetObjectOffsets = 1;
    kPass.m_pkVertexDesc->SetIdentifier(m_kVertexDescriptorName);
    kPass.m_pkPixelDesc->SetIdentifier(m_kPixelDescriptorName);
    const u32* puMaterial = pkDescriptor->GetWords();
    u32* puVertex = kPass.m_pkVertexDesc->GetWords();
    u32* puPixel = kPass.m_pkPixelDesc->GetWords();
    for (u32 i = 0; i < BASE_DESCRIPTOR_WORDS; ++i)
        puVertex[i] = 0;
    puVertex[0] = BD::GetTransform(puMaterial) | (BD::GetBaseSet(puMaterial) << 28) |
                  (BD::HasBaseTransform(puMaterial) ? 1u << 31 : 0u);
    puPixel[0] = (puPixel[0] & ~1u) | (BD::IsVertical(puMaterial) ? 1u : 0u);
    // The base map's coordinates come from set 0.
    puPixel[1] &= ~(0xFu << 12);
    puPixel[2] = (puPixel[2] & ~(0xFu << 28)) | (BD::GetKernelField(puMaterial) << 28);
    u32 uTechniqueID = 0;
    if (EnShadowManager* pkManager = EnShadowManager::GetShadowManager())
        if (EnShadowTechnique* pkTechnique = pkManager->GetActiveShadowTechnique(BD::GetTechniqueSlot(puMaterial)))
            uTechniqueID = pkTechnique->GetTechniqueID();
    puPixel[3] = (puPixel[3] & ~(0xFu << 24)) | ((uTechniqueID & 0xFu) << 24);
    ++uPassCount;
    return 0;
}

//-----------------------------------------------------------------------------
// shader and declaration
//-----------------------------------------------------------------------------

u32 EnVSMBlurMaterial::VerifyShaderPrograms(EnGPUProgram* pkVertex, EnGPUProgram*, EnGPUProgram* pkPixel)
{
    return (pkVertex ? 0 : FAILURE_VERTEX_PROGRAM) | (pkPixel ? 0 : FAILURE_PIXEL_PROGRAM);
}

EnShader* EnVSMBlurMaterial::CreateShader(EnMaterialDescriptor* pkDescriptor)
{
    EnRenderer* pkRenderer = EnRenderer::GetRenderer();
    return pkRenderer ? pkRenderer->CreateFragmentShader(pkDescriptor) : nullptr;
}

bool EnVSMBlurMaterial::InitializeShader(EnShader* pkShader, EnMaterialDescriptor* pkDescriptor, RenderPassDescriptor*,
                                         u32)
{
    if (!pkShader || !pkDescriptor || pkDescriptor->GetWordCount() < BASE_DESCRIPTOR_WORDS)
        return false;
    EnPointer<EnShaderDeclaration> spDeclaration(EnShaderDeclaration::Create(15, 1));
    if (!spDeclaration)
        return false;
    u32 uEntry = 0;
    spDeclaration->SetStandardInput(uEntry++, EnShaderDeclaration::INPUT_POSITION0, BLUR_DECL_FLOAT3, 0);
    if (BD::GetTransform(pkDescriptor->GetWords()) == BD::TRANSFORM_SKINNED) {
        spDeclaration->SetStandardInput(uEntry++, EnShaderDeclaration::INPUT_BLENDWEIGHT, BLUR_DECL_FLOAT4, 0);
        spDeclaration->SetStandardInput(uEntry++, EnShaderDeclaration::INPUT_BLENDINDICES, BLUR_DECL_UBYTE4, 0);
    }
    spDeclaration->SetStandardInput(uEntry, EnShaderDeclaration::INPUT_TEXCOORD0, BLUR_DECL_FLOAT2, 0);
    pkShader->SetSemanticAdapterTableFromDeclaration(spDeclaration);
    return true;
}

//-----------------------------------------------------------------------------
// the vertex graph
//-----------------------------------------------------------------------------

bool EnVSMBlurMaterial::GenerateVertexShadeTree(Context& kContext, EnGPUProgramDescriptor* pkDescriptor)
{
    if (!pkDescriptor || !kContext.m_spGraph || pkDescriptor->GetWordCount() < BASE_DESCRIPTOR_WORDS ||
        !CreateShaderInputOutputNodes(kContext, PROGRAM_VERTEX))
        return false;
    kContext.m_spOutputs->AddInputResource(BlurF("float4"), BlurF("Position"), BlurF("World"), BlurF("PosProjected"));
    Resource* pkCoord =
        kContext.m_spInputs->AddOutputResource(BlurF("float2"), BlurF("TexCoord"), BlurF(""), BlurF("UVSet0"));
    Resource* pkCoordOut =
        kContext.m_spOutputs->AddInputResource(BlurF("float2"), BlurF("TexCoord"), BlurF(""), BlurF("UVSet0"));
    Resource* pkCoordIn = AddTextureCoordinates(kContext, pkCoord, "Base",
                                                BD::VertexHasBaseTransform(pkDescriptor->GetWords()));
    if (!pkCoordIn || !kContext.m_spGraph->Connect(pkCoordIn, pkCoordOut))
        return false;
    return AddVertexOutputs(kContext, pkDescriptor);
}

EnMaterialResource* EnVSMBlurMaterial::AddTextureCoordinates(Context& kContext, EnMaterialResource* pkCoord,
                                                             const char* pcMap, bool bTransform)
{
    if (!bTransform)
        return pkCoord;
    EnMaterialNode* pkNode = BlurNode(*this, kContext, "TexTransformApply");
    char acName[VARIABLE_BUFFER_SIZE];
    std::snprintf(acName, sizeof(acName), "TexTransform%s", pcMap);
    if (!BlurLink(kContext, pkCoord, pkNode, "TexCoord") ||
        !BlurLink(kContext, BlurPredefined(*this, kContext, acName), pkNode, "TexTransform"))
        return nullptr;
    return BlurOut(pkNode, "TexCoordOut");
}

bool EnVSMBlurMaterial::AddPositionTransform(Context& kContext, u32 uTransform, EnMaterialResource*& rpkWorldPos,
                                             EnMaterialResource*& rpkWorldMatrix)
{
    rpkWorldPos = rpkWorldMatrix = nullptr;
    EnMaterialNode* pkInputs = kContext.m_spInputs;
    if (uTransform == BD::TRANSFORM_RIGID) {
        EnMaterialNode* pkNode = BlurNode(*this, kContext, "TransformPosition");
        Resource* pkPosition =
            pkInputs->AddOutputResource(BlurF("float3"), BlurF("Position"), BlurF("Local"), BlurF("Position"));
        rpkWorldMatrix = BlurPredefined(*this, kContext, "World");
        if (!BlurLink(kContext, pkPosition, pkNode, "Position") || !BlurLink(kContext, rpkWorldMatrix, pkNode, "World"))
            return false;
        rpkWorldPos = BlurOut(pkNode, "WorldPos");
        return rpkWorldPos != nullptr;
    }
    if (uTransform == BD::TRANSFORM_SKINNED) {
        EnMaterialNode* pkNode = BlurNode(*this, kContext, "TransformSkinnedPosition");
        Resource* apkInputs[] = {
            pkInputs->AddOutputResource(BlurF("float3"), BlurF("Position"), BlurF("Local"), BlurF("Position")),
            // Four floats, as the fragment takes them and the declaration streams them: three would leave the
            // fragment's weights unlinked and its program would not compile.
            pkInputs->AddOutputResource(BlurF("float4"), BlurF("BlendWeight"), BlurF("Local"), BlurF("BlendWeights")),
            pkInputs->AddOutputResource(BlurF("int4"), BlurF("BlendIndices"), BlurF("Local"), BlurF("BlendIndices"))};
        const char* const apcNames[] = {"Position", "BlendWeights", "BlendIndices"};
        for (u32 i = 0; i < 3; ++i)
            if (!BlurLink(kContext, apkInputs[i], pkNode, apcNames[i]))
                return false;
        if (!BlurLink(kContext, BlurPredefined(*this, kContext, "SkinBoneMatrix3", 30), pkNode, "Bones"))
            return false;
        rpkWorldPos = BlurOut(pkNode, "WorldPos");
        rpkWorldMatrix = BlurOut(pkNode, "SkinBoneTransform");
        return rpkWorldPos != nullptr;
    }
    return false;
}

bool EnVSMBlurMaterial::AddVertexOutputs(Context& kContext, EnGPUProgramDescriptor* pkDescriptor)
{
    const u32* pu = pkDescriptor->GetWords();
    Resource* pkWorldPos = nullptr;
    Resource* pkWorldMatrix = nullptr;
    if (!AddPositionTransform(kContext, BD::GetVertexTransform(pu), pkWorldPos, pkWorldMatrix))
        return false;
    EnMaterialNode* pkProject = BlurNode(*this, kContext, "ProjectPositionWorldToProj");
    if (!BlurLink(kContext, pkWorldPos, pkProject, "WorldPosition") ||
        !BlurLink(kContext, BlurPredefined(*this, kContext, "ViewProj"), pkProject, "ViewProjection"))
        return false;
    Resource* pkProjected = kContext.m_spOutputs->GetInputResourceByVariableName(BlurF("PosProjected"));
    if (!pkProjected || !kContext.m_spGraph->Connect(BlurOut(pkProject, "ProjPos"), pkProjected))
        return false;
    // The world position as a coordinate: asked by bit 2, which this material never sets.
    if (pu[0] & 4u) {
        Resource* pkWorld =
            kContext.m_spOutputs->AddInputResource(BlurF("float4"), BlurF("TexCoord"), BlurF(""), BlurF("WorldPos"));
        if (!kContext.m_spGraph->Connect(pkWorldPos, pkWorld))
            return false;
    }
    return true;
}

//-----------------------------------------------------------------------------
// the pixel graph
//-----------------------------------------------------------------------------

bool EnVSMBlurMaterial::GeneratePixelShadeTree(Context& kContext, EnGPUProgramDescriptor* pkDescriptor)
{
    if (!pkDescriptor || !kContext.m_spGraph || pkDescriptor->GetWordCount() < BASE_DESCRIPTOR_WORDS ||
        !CreateShaderInputOutputNodes(kContext, PROGRAM_PIXEL))
        return false;
    kContext.m_spInputs->AddOutputResource(BlurF("float4"), BlurF("Position"), BlurF("World"), BlurF("PosProjected"));
    kContext.m_spOutputs->AddInputResource(BlurF("float4"), BlurF("Color"), BlurF(""), BlurF("Color"));
    Resource* pkCoord =
        kContext.m_spInputs->AddOutputResource(BlurF("float2"), BlurF("TexCoord"), BlurF(""), BlurF("UVSet0"));
    const u32* pu = pkDescriptor->GetWords();
    return AddBlurSample(kContext, pkCoord, BD::PixelIsVertical(pu) ? "VertBlurSample" : "HorzBlurSample",
                         BD::GetPixelKernelSize(pu));
}

bool EnVSMBlurMaterial::AddBlurSample(Context& kContext, EnMaterialResource* pkCoord, const char* pcFragment,
                                      u32 uKernel)
{
    EnMaterialNode* pkNode = BlurNode(*this, kContext, pcFragment);
    if (!pkNode)
        return false;
    Resource* pkSampler = AddTextureSampler(kContext, "Base", BLUR_SAMPLER_2D, 0, 0);
    if (!pkSampler)
        return false;
    const bool bCoord = BlurLink(kContext, pkCoord, pkNode, "TexCoord");
    const bool bSampler = BlurLink(kContext, pkSampler, pkNode, "Sampler");
    BlurLink(kContext, kContext.m_spStatics->AddOutputConstant(BlurF("bool"), BlurF("(false)")), pkNode, "Saturate");
    BlurLink(kContext, BlurPredefined(*this, kContext, "TexSizeBase"), pkNode, "MapSize");
    char acKernel[32];
    std::snprintf(acKernel, sizeof(acKernel), "(%d.0)", int(uKernel));
    BlurLink(kContext, kContext.m_spStatics->AddOutputConstant(BlurF("float"), BlurF(acKernel)), pkNode, "KernelSize");
    if (!bCoord || !bSampler)
        return false;
    Resource* pkColor = kContext.m_spOutputs->GetInputResourceByVariableName(BlurF("Color"));
    return pkColor && kContext.m_spGraph->Connect(BlurOut(pkNode, "ColorOut"), pkColor);
}

//-----------------------------------------------------------------------------
// the kernel
//-----------------------------------------------------------------------------

u32 EnVSMBlurMaterial::GetKernelTaps(u32 uKernel, f32* pfOffsets, f32* pfWeights, u32 uMaxTaps)
{
    const f32 fHalf = f32(uKernel) * 0.5f;
    const f32 fScale = uKernel ? 1.0f / f32(uKernel * uKernel) : 0.0f;
    f32 fWeight = 2.0f;
    u32 uTaps = 0;
    // Pairs of taps, one pair for each even count up to the kernel, as the fragments unroll them.
    for (u32 uCount = 2; uCount <= 16 && uCount <= uKernel; uCount += 2) {
        for (u32 uStep = 1; uStep <= 2; ++uStep) {
            const u32 k = uCount - 2 + uStep;
            if (uTaps < uMaxTaps) {
                pfOffsets[uTaps] = -fHalf + f32(k - 1);
                pfWeights[uTaps] = fWeight * fScale;
            }
            ++uTaps;
            const f32 fSide = f32(k) - fHalf;
            fWeight -= (fSide > 0.0f ? 1.0f : (fSide < 0.0f ? -1.0f : 0.0f)) * 4.0f;
        }
    }
    return uTaps;
}
