// EnD3DDefaultShader and EnDX9ErrorShader: the fixed-function inputs of a mesh, the effect lists, the pass and stage
// builders, the pipeline of one draw (light and base group, decals, shadows, environment, glow, fog maps, multipass
// fog), and the error shader's colour and jitter.
//
// Sections: geometry; effects; pass primitives; stage builders; the pipeline; draw protocol; error shader.
#include "engine/dx9/EnD3DDefaultShader.h"

#include "engine/dx9/EnD3DRenderCall.h"
#include "engine/dx9/EnD3DRenderStateSet.h"
#include "engine/dx9/EnD3DSamplerStage.h"
#include "engine/dx9/EnD3DShaderPass.h"
#include "engine/dx9/EnDX9MeshMaterialBinding.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/dx9/EnDX9TextureDataManager.h"
#include "engine/frame/EnTexture.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnProperty.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnShaderInfo.h"
#include "engine/main/EnTextureEffect.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/main/EnTransform.h"
#include "engine/material/EnMaterialInstance.h"
#include "engine/material/EnShaderDeclaration.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr const char* TABLE = "EnD3DDefaultShader::CreateSemanticAdapterTable";
constexpr u32 APPLY_REPLACE = 0, APPLY_DECAL = 1, APPLY_MODULATE = 2;
using TP = EnTexturingProperty;

const char* ShaderMeshName(const EnMesh* pkMesh)
{
    const char* pc = pkMesh ? pkMesh->GetName().GetString() : nullptr;
    return pc ? pc : "";
}

EnFixedString Name(const char* pc) { return EnFixedString(pc); }

// The held option name (null while the main library does not run): asking by a new text every draw would intern
// it each time.
const EnFixedString& SkinnedOption()
{
    return EnShaderTables::GetMaterialOptionName(MATERIAL_OPTION_TRANSFORM_SKINNED);
}

// The texture of a map, or null when the slot is empty or holds no texture.
EnTexture* MapTexture(const TP::Map* pkMap)
{
    return pkMap ? EnDynamicCast<EnTexture>(pkMap->GetTexture()) : nullptr;
}

const TP::Map* PresentMap(const TP* pkTexturing, u32 uSlot)
{
    const TP::Map* pkMap = pkTexturing ? pkTexturing->GetMap(uSlot) : nullptr;
    return MapTexture(pkMap) ? pkMap : nullptr;
}

void SetState(EnD3DSamplerStage* pkStage, u32 uState, u32 uValue)
{
    if (pkStage)
        pkStage->GetStateBlock().SetTextureStageState(uState, uValue, false);
}

// One collected input of the fixed-function table.
struct Input
{
    EnFixedString m_kSemantic;
    u32 m_uIndex;
    u32 m_uComponents;
    i32 m_iStream;
    u32 m_uOffset;
    u32 m_uSize;
};
} // namespace

//-----------------------------------------------------------------------------
// geometry
//-----------------------------------------------------------------------------

bool EnD3DDefaultShader::CreateSemanticAdapterTable(const EnMesh* pkMesh, EnSemanticAdapterTable& kTable)
{
    if (!pkMesh)
        return false;
    const void* pvMesh = static_cast<const void*>(pkMesh);
    const char* pcName = ShaderMeshName(pkMesh);
    std::vector<Input> kInputs;
    // The first of the formats the mesh holds for the semantic and index; false without any.
    auto Collect = [&](const char* pcSemantic, u32 uIndex, std::initializer_list<std::pair<u32, u32>> kFormats) {
        const EnFixedString kName = Name(pcSemantic);
        for (const auto& kFormat : kFormats) {
            EnDataStreamRef* pkRef = nullptr;
            EnDataStreamElement kElement;
            if (!pkMesh->FindStreamRefAndElementBySemantic(kName, uIndex, kFormat.first, pkRef, kElement))
                continue;
            i32 iStream = -1;
            for (u32 i = 0; i < pkMesh->GetStreamRefCount(); ++i)
                if (pkMesh->GetStreamRefAt(i) == pkRef)
                    iStream = i32(i);
            kInputs.push_back({kName, uIndex, kFormat.second, iStream, kElement.m_uOffset,
                               EnDataStreamElement::SizeOfFormat(kElement.m_uFormat)});
            return true;
        }
        return false;
    };
    using E = EnDataStreamElement;
    const u32 F_FLOAT32_1 = E::GetFormat(E::T_FLOAT32, 1, false);
    const u32 F_UINT8_4 = E::GetFormat(E::T_UINT8, 4, false);

    if (pkMesh->RequiresMaterialOption(Name("TRANSFORM_INSTANCED"))) {
        EnDX9Debug("%s> Instancing not supported on fixed function pipepline on mesh (pointer: %p, name: %s).\n",
                   TABLE, pvMesh, pcName);
        return false;
    }
    if (pkMesh->RequiresMaterialOption(Name("TRANSFORM_SKINNED"))) {
        if (!pkMesh->GetModifierByType(&EnSkinningMeshModifier::ms_RTTI)) {
            EnDX9Debug("%s> Mesh requires skinning but no EnSkinningMeshModifier on mesh (pointer: %p, name: %s).\n",
                       TABLE, pvMesh, pcName);
            return false;
        }
        const EnDataStreamRef* pkPalette = pkMesh->FindStreamBySemantic(Name("BONE_PALETTE"), 0);
        if (!pkPalette) {
            EnDX9Debug("%s> No bone palette on skinned mesh (pointer: %p, name: %s).\n", TABLE, pvMesh, pcName);
            return false;
        }
        for (u32 i = 0; i < pkMesh->GetSubmeshCount(); ++i) {
            const EnDataStream::Region* pkRegion = pkPalette->GetRegionForSubmesh(i);
            if (pkRegion && pkRegion->m_uCount > MAX_FIXED_FUNCTION_BONES) {
                EnDX9Debug("%s> Submesh %d requires more than %d bones on mesh (pointer: %p, name: %s).\n", TABLE, i,
                           MAX_FIXED_FUNCTION_BONES, pvMesh, pcName);
                return false;
            }
        }
        if (!Collect("POSITION_BP", 0, {{E::F_FLOAT32_3, 3}})) {
            if (pkMesh->FindStreamBySemantic(Name("POSITION_BP"), 0))
                EnDX9Debug("%s> POSITION_BP stream %d ignored because it is not formatted as F_FLOAT32_3 on mesh "
                           "(pointer: %p, name: %s).\n",
                           TABLE, 0, pvMesh, pcName);
            else
                EnDX9Debug("%s> No POSITION_BP stream on skinned mesh (pointer: %p, name: %s).\n", TABLE, pvMesh,
                           pcName);
            return false;
        }
        Collect("NORMAL_BP", 0, {{E::F_FLOAT32_3, 3}});
        Collect("BLENDINDICES", 0, {{F_UINT8_4, 4}, {E::F_NORMUINT8_4_BGRA, 4}});
        Collect("BLENDWEIGHT", 0, {{E::F_FLOAT32_3, 3}});
    } else {
        if (!Collect("POSITION", 0, {{E::F_FLOAT32_3, 3}}) && !Collect("POSITIONT", 0, {{E::F_FLOAT32_4, 4}})) {
            EnDX9Debug("%s> No POSITION or POSITIONT stream on mesh (pointer: %p, name: %s).\n", TABLE, pvMesh,
                       pcName);
            return false;
        }
        Collect("NORMAL", 0, {{E::F_FLOAT32_3, 3}});
    }
    Collect("PSIZE", 0, {{F_FLOAT32_1, 1}});
    Collect("COLOR", 0, {{E::F_NORMUINT8_4_BGRA, 4}});
    Collect("COLOR", 1, {{E::F_NORMUINT8_4_BGRA, 4}});
    for (u32 i = 0; i < 8; ++i)
        Collect("TEXCOORD", i, {{E::F_FLOAT32_2, 2}, {F_FLOAT32_1, 1}, {E::F_FLOAT32_3, 3}, {E::F_FLOAT32_4, 4}});

    // By stream, then by offset (stable); each stream's elements must follow one another without gaps.
    std::stable_sort(kInputs.begin(), kInputs.end(), [](const Input& a, const Input& b) {
        return a.m_iStream != b.m_iStream ? a.m_iStream < b.m_iStream : a.m_uOffset < b.m_uOffset;
    });
    for (size_t i = 0; i < kInputs.size(); ++i) {
        const bool bFirst = i == 0 || kInputs[i - 1].m_iStream != kInputs[i].m_iStream;
        const u32 uExpected = bFirst ? 0 : kInputs[i - 1].m_uOffset + kInputs[i - 1].m_uSize;
        if (kInputs[i].m_uOffset != uExpected) {
            EnDX9Debug("%s> Found gap in vertex declarations for stream 0x%X on mesh (pointer: %p, name: %s).  "
                       "Expected to find datastream element with offset %d but found %d.\n",
                       TABLE, u32(kInputs[i].m_iStream), pvMesh, pcName, uExpected, kInputs[i].m_uOffset);
            return false;
        }
    }
    kTable.ResetTable(u32(kInputs.size()));
    for (u32 i = 0; i < kInputs.size(); ++i) {
        kTable.SetGenericSemantic(i, kInputs[i].m_kSemantic, u8(kInputs[i].m_uIndex));
        kTable.SetRendererSemantic(i, kInputs[i].m_kSemantic, u8(kInputs[i].m_uIndex));
        kTable.SetComponentCount(i, u8(kInputs[i].m_uComponents));
        kTable.SetSharedRendererSemanticPosition(i, 0);
    }
    return true;
}

EnD3DDefaultShader::EnD3DDefaultShader()
{
    SetName(EnFixedString("DX9 Fixed Function Pipeline"));
    SetBestImplementation(true);
    m_bConvertBlendIndices = true;
    // The property states and the lights are applied in PreProcessPipeline through the base.
    m_bUsesPropertyStates = true;
    m_bUsesFixedFunctionLights = true;
}

EnD3DDefaultShader::~EnD3DDefaultShader()
{
    ResetEffectCache();
    if (m_pkOpenPass)
        m_pkOpenPass->DecRefCount();
    m_pkOpenPass = nullptr;
}

bool EnD3DDefaultShader::Initialize()
{
    if (IsInitialized())
        return true;
    if (!EnD3DShader::Initialize())
        return false;
    m_bPipelineKeyValid = false;
    ReadTextureOpCaps();
    return true;
}

void EnD3DDefaultShader::ReadTextureOpCaps()
{
    const u32 uCaps = m_pkRenderer ? m_pkRenderer->GetDeviceCaps().TextureOpCaps : 0;
    m_bBlendTextureAlphaOk = (uCaps & D3DTEXOPCAPS_BLENDTEXTUREALPHA) != 0;
    m_uBumpOp = (uCaps & D3DTEXOPCAPS_BUMPENVMAPLUMINANCE) ? u32(D3DTOP_BUMPENVMAPLUMINANCE)
                : (uCaps & D3DTEXOPCAPS_BUMPENVMAP)        ? u32(D3DTOP_BUMPENVMAP)
                                                           : 1u;
}

bool EnD3DDefaultShader::SetupGeometry(EnRenderObject* pkObject, void* pvMaterialInstance)
{
    EnMesh* pkMesh = EnDynamicCast<EnMesh>(pkObject);
    auto* pkInstance = static_cast<EnMaterialInstance*>(pvMaterialInstance);
    if (!pkMesh || !pkInstance)
        return false;
    // The one default shader serves meshes of every layout: each binding has the mesh's own table.
    EnSemanticAdapterTable kTable;
    if (!CreateSemanticAdapterTable(pkMesh, kTable))
        return false;
    EnPointer<EnDX9MeshMaterialBinding> spBinding = EnDX9MeshMaterialBinding::Create(pkMesh, kTable, true);
    if (!spBinding)
        return false;
    RetainGeometryBinding(spBinding.Get());
    pkInstance->SetGeometryBinding(spBinding.Get());
    return true;
}

//-----------------------------------------------------------------------------
// effects
//-----------------------------------------------------------------------------

void EnD3DDefaultShader::ResetEffectCache()
{
    m_bPipelineKeyValid = false;
    m_kClippedLights.clear();
    m_kLights.clear();
    m_kClippedShadows.clear();
    m_kShadows.clear();
    m_kEnvironmentMaps.clear();
    m_kFogMaps.clear();
    m_pkLastEffectState = nullptr;
    m_bEffectsValid = false;
}

void EnD3DDefaultShader::SetEffectState(const EnDynamicEffectState* pkEffects)
{
    if (m_bEffectsValid && pkEffects == m_pkLastEffectState)
        return;
    ResetEffectCache();
    m_pkLastEffectState = pkEffects;
    m_bEffectsValid = true;
    if (!pkEffects)
        return;
    EnDX9TextureDataManager* pkManager = m_pkRenderer ? m_pkRenderer->GetTextureDataManager() : nullptr;
    auto Classify = [&](EnDynamicEffect* pkEffect) {
        const EnTextureEffect* pkTexture = EnDynamicCast<EnTextureEffect>(pkEffect);
        if (!pkTexture || !pkTexture->GetSwitch())
            return;
        EnTexture* pkImage = EnDynamicCast<EnTexture>(pkTexture->GetEffectTexture());
        if (!pkImage || (pkManager && pkManager->GetFormat(pkImage) == EnDX9Renderer::TEXFMT_NONE))
            return;
        const bool bClipped = pkTexture->GetClippingPlaneEnable();
        switch (pkTexture->GetTextureType()) {
        case EnTextureEffect::PROJECTED_LIGHT: (bClipped ? m_kClippedLights : m_kLights).push_back(pkTexture); break;
        case EnTextureEffect::PROJECTED_SHADOW: (bClipped ? m_kClippedShadows : m_kShadows).push_back(pkTexture); break;
        case EnTextureEffect::ENVIRONMENT_MAP: m_kEnvironmentMaps.push_back(pkTexture); break;
        case EnTextureEffect::FOG_MAP: m_kFogMaps.push_back(pkTexture); break;
        default: break;
        }
    };
    for (const EnDynamicEffectState::ListItem* pk = pkEffects->GetProjectedLightList(); pk; pk = pk->m_pkNext)
        Classify(pk->m_pkEffect);
    for (const EnDynamicEffectState::ListItem* pk = pkEffects->GetProjectedShadowList(); pk; pk = pk->m_pkNext)
        Classify(pk->m_pkEffect);
    if (pkEffects->GetEnvironmentMap())
        Classify(pkEffects->GetEnvironmentMap());
    if (pkEffects->GetFogMap())
        Classify(pkEffects->GetFogMap());
}

//-----------------------------------------------------------------------------
// pass primitives
//-----------------------------------------------------------------------------

void EnD3DDefaultShader::OpenPass(u32 uSrc, u32 uDst, bool bWantsBaseAlpha, bool bDiffuseAlpha)
{
    if (m_pkOpenPass)
        return;
    m_pkOpenPass = EnD3DShaderPass::CreateNewPass();
    if (!m_pkOpenPass)
        return;
    const bool bFirst = AddPass(m_pkOpenPass) == 0;
    if (!bFirst) {
        EnD3DRenderStateSet* pkSet = m_pkOpenPass->GetRenderStateSet(true);
        if (uSrc == D3DBLEND_ONE && uDst == D3DBLEND_ZERO) {
            pkSet->SetRenderState(D3DRS_ALPHABLENDENABLE, 0u, true);
        } else {
            pkSet->SetRenderState(D3DRS_SRCBLEND, uSrc, false);
            pkSet->SetRenderState(D3DRS_DESTBLEND, uDst, false);
            pkSet->SetRenderState(D3DRS_ALPHABLENDENABLE, 1u, true);
        }
    }
    m_bPassWantsBaseAlpha = bWantsBaseAlpha;
    m_bDiffuseAlphaNext = bDiffuseAlpha;
    m_uStagesLeft = EnD3DShaderPass::GetMaxSimultaneousStages() - (bWantsBaseAlpha ? 1 : 0);
    m_uTexturesLeft = EnD3DShaderPass::GetMaxSimultaneousTextures() - (bWantsBaseAlpha ? 1 : 0);
}

void EnD3DDefaultShader::ClosePass(const Map* pkBase)
{
    if (!m_pkOpenPass)
        return;
    if (m_bPassWantsBaseAlpha && pkBase) {
        // The room held back for it at the pass's opening.
        ++m_uStagesLeft;
        ++m_uTexturesLeft;
        if (EnD3DSamplerStage* pkStage = AddMapStage(pkBase)) {
            SetState(pkStage, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
            SetState(pkStage, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            SetState(pkStage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        }
    }
    m_pkOpenPass->DecRefCount();
    m_pkOpenPass = nullptr;
    ++m_uClosedPasses;
    m_uStagesLeft = m_uTexturesLeft = 0;
}

bool EnD3DDefaultShader::PassBlendMatches(u32 uSrc, u32 uDst) const
{
    if (m_uClosedPasses == 0 || !m_pkOpenPass)
        return true;
    EnD3DRenderStateSet* pkSet = m_pkOpenPass->GetRenderStateSet(false);
    u32 uHeldSrc = 0, uHeldDst = 0;
    bool bSaved = false;
    return pkSet && pkSet->GetRenderState(D3DRS_SRCBLEND, uHeldSrc, bSaved) &&
           pkSet->GetRenderState(D3DRS_DESTBLEND, uHeldDst, bSaved) && uHeldSrc == uSrc && uHeldDst == uDst;
}

//-----------------------------------------------------------------------------
// stage builders
//-----------------------------------------------------------------------------

u32 EnD3DDefaultShader::AlphaArg2()
{
    if (!m_bDiffuseAlphaNext)
        return D3DTA_CURRENT;
    m_bDiffuseAlphaNext = false;
    return D3DTA_DIFFUSE;
}

EnD3DSamplerStage* EnD3DDefaultShader::NewStage(bool bTexture)
{
    if (!m_pkOpenPass || m_uStagesLeft == 0 || (bTexture && m_uTexturesLeft == 0) ||
        !m_pkOpenPass->CanAddStages(1, bTexture ? 1 : 0))
        return nullptr;
    EnD3DSamplerStage* pkStage = EnD3DSamplerStage::Create();
    if (!pkStage)
        return nullptr;
    --m_uStagesLeft;
    if (m_uTexturesLeft > 0)
        --m_uTexturesLeft;
    return pkStage;
}

void EnD3DDefaultShader::SetStageTransform(EnD3DSamplerStage* pkStage, const Map* pkMap)
{
    if (!pkMap || !pkMap->m_pkTransform) {
        SetState(pkStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
        pkStage->SetUseTransform(false);
        return;
    }
    const EnMatrix3& M = pkMap->m_pkTransform->GetMatrix();
    f32* pf = pkStage->GetOwnTransform();
    std::fill(pf, pf + 16, 0.0f);
    pf[0] = M.m_afEntry[0][0];
    pf[4] = M.m_afEntry[0][1];
    pf[8] = M.m_afEntry[0][2];
    pf[1] = M.m_afEntry[1][0];
    pf[5] = M.m_afEntry[1][1];
    pf[9] = M.m_afEntry[1][2];
    SetState(pkStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    pkStage->SetUseTransform(true);
}

EnD3DSamplerStage* EnD3DDefaultShader::AddMapStage(const Map* pkMap)
{
    EnTexture* pkTexture = MapTexture(pkMap);
    EnD3DSamplerStage* pkStage = NewStage(pkTexture != nullptr);
    if (!pkStage)
        return nullptr;
    if (pkTexture) {
        pkStage->SetTexture(pkTexture);
        SetState(pkStage, D3DTSS_TEXCOORDINDEX, std::min(pkMap->GetCoordSet(), m_uMaxTexCoordIndex));
        SetStageTransform(pkStage, pkMap);
        SetState(pkStage, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        SetState(pkStage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        SetState(pkStage, D3DTSS_COLORARG2, D3DTA_CURRENT);
        SetState(pkStage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        SetState(pkStage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        SetState(pkStage, D3DTSS_ALPHAARG2, AlphaArg2());
        pkStage->SetFilterMode(pkMap->GetFilterMode());
        pkStage->SetMaxAnisotropy(pkMap->m_uMaxAnisotropy);
        pkStage->SetClampMode(pkMap->GetClampMode());
    } else {
        SetState(pkStage, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        SetState(pkStage, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        SetState(pkStage, D3DTSS_COLORARG2, D3DTA_CURRENT);
        SetState(pkStage, D3DTSS_ALPHAOP, m_bDiffuseAlphaNext ? D3DTOP_SELECTARG1 : D3DTOP_SELECTARG2);
        m_bDiffuseAlphaNext = false;
        SetState(pkStage, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        SetState(pkStage, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        SetState(pkStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    }
    SetState(pkStage, D3DTSS_RESULTARG, D3DTA_CURRENT);
    m_pkOpenPass->SetStage(m_pkOpenPass->GetNextStage(), pkStage);
    pkStage->DecRefCount();
    return pkStage;
}

EnD3DSamplerStage* EnD3DDefaultShader::AddBumpStage(const Map* pkBump)
{
    EnTexture* pkTexture = MapTexture(pkBump);
    if (!pkTexture || pkBump->GetKind() != Map::BUMP)
        return nullptr;
    EnD3DSamplerStage* pkStage = NewStage(true);
    if (!pkStage)
        return nullptr;
    const auto* pkBumpMap = static_cast<const TP::BumpMap*>(pkBump);
    pkStage->SetTexture(pkTexture);
    SetState(pkStage, D3DTSS_TEXCOORDINDEX, std::min(pkBump->GetCoordSet(), m_uMaxTexCoordIndex));
    SetStageTransform(pkStage, pkBump);
    SetState(pkStage, D3DTSS_COLOROP, m_uBumpOp);
    SetState(pkStage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetState(pkStage, D3DTSS_COLORARG2, D3DTA_CURRENT);
    SetState(pkStage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    SetState(pkStage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    SetState(pkStage, D3DTSS_ALPHAARG2, AlphaArg2());
    auto Bits = [](f32 f) {
        u32 u;
        std::memcpy(&u, &f, 4);
        return u;
    };
    SetState(pkStage, D3DTSS_BUMPENVMAT00, Bits(pkBumpMap->m_fBumpMat00));
    SetState(pkStage, D3DTSS_BUMPENVMAT01, Bits(pkBumpMap->m_fBumpMat01));
    SetState(pkStage, D3DTSS_BUMPENVMAT10, Bits(pkBumpMap->m_fBumpMat10));
    SetState(pkStage, D3DTSS_BUMPENVMAT11, Bits(pkBumpMap->m_fBumpMat11));
    SetState(pkStage, D3DTSS_BUMPENVLSCALE, Bits(pkBumpMap->m_fLumaScale));
    SetState(pkStage, D3DTSS_BUMPENVLOFFSET, Bits(pkBumpMap->m_fLumaOffset));
    pkStage->SetFilterMode(pkBump->GetFilterMode());
    pkStage->SetMaxAnisotropy(pkBump->m_uMaxAnisotropy);
    pkStage->SetClampMode(pkBump->GetClampMode());
    SetState(pkStage, D3DTSS_RESULTARG, D3DTA_CURRENT);
    m_pkOpenPass->SetStage(m_pkOpenPass->GetNextStage(), pkStage);
    pkStage->DecRefCount();
    return pkStage;
}

EnD3DSamplerStage* EnD3DDefaultShader::AddEffectStage(const EnTextureEffect* pkEffect)
{
    EnD3DSamplerStage* pkStage = NewStage(true);
    if (!pkStage)
        return nullptr;
    pkStage->SetTexture(EnDynamicCast<EnTexture>(pkEffect->GetEffectTexture()));
    // Coordinates generated in camera space and carried into the effect's world projection (the fragment
    // shaders' coordinate generators give the same mapping).
    const u32 uGen = pkEffect->GetTextureCoordGen();
    u32 uIndex = D3DTSS_TCI_CAMERASPACEPOSITION | 1;
    u32 uFlags = D3DTTFF_COUNT2;
    if (uGen == EnTextureEffect::SPHERE_MAP) {
        uIndex = D3DTSS_TCI_SPHEREMAP | 1;
        uFlags = D3DTTFF_DISABLE;
    } else if (uGen == EnTextureEffect::SPECULAR_CUBE_MAP || uGen == EnTextureEffect::DIFFUSE_CUBE_MAP) {
        uIndex = (uGen == EnTextureEffect::SPECULAR_CUBE_MAP ? D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR
                                                              : D3DTSS_TCI_CAMERASPACENORMAL) |
                 1;
        uFlags = D3DTTFF_COUNT3;
    } else if (uGen == EnTextureEffect::WORLD_PERSPECTIVE) {
        uFlags = D3DTTFF_COUNT3 | D3DTTFF_PROJECTED;
    }
    SetState(pkStage, D3DTSS_TEXCOORDINDEX, uIndex);
    SetState(pkStage, D3DTSS_TEXTURETRANSFORMFLAGS, uFlags);
    if (uFlags != D3DTTFF_DISABLE && m_pkRenderer) {
        // Row vectors: camera to world (V), then the projection P (rotation transposed, translation last).
        const D3DMATRIX& V = m_pkRenderer->GetInverseViewMatrix();
        const bool bCube = uFlags == D3DTTFF_COUNT3;
        const EnMatrix3& R = pkEffect->GetWorldProjectionMatrix();
        const EnPoint3& t = pkEffect->GetWorldProjectionTranslation();
        f32 P[4][4] = {};
        for (u32 r = 0; r < 3; ++r)
            for (u32 c = 0; c < 3; ++c)
                P[r][c] = bCube ? (r == c ? 1.0f : 0.0f) : R.m_afEntry[c][r];
        P[3][0] = bCube ? 0.0f : t.m_fX;
        P[3][1] = bCube ? 0.0f : t.m_fY;
        P[3][2] = bCube ? 0.0f : t.m_fZ;
        P[3][3] = 1.0f;
        f32* pf = pkStage->GetOwnTransform();
        for (u32 r = 0; r < 4; ++r)
            for (u32 c = 0; c < 4; ++c) {
                f32 f = 0.0f;
                for (u32 k = 0; k < 4; ++k)
                    f += V.m[r][k] * P[k][c];
                pf[r * 4 + c] = f;
            }
        pkStage->SetUseTransform(true);
    }
    SetState(pkStage, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    SetState(pkStage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetState(pkStage, D3DTSS_COLORARG2, D3DTA_CURRENT);
    SetState(pkStage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    SetState(pkStage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    SetState(pkStage, D3DTSS_ALPHAARG2, AlphaArg2());
    pkStage->SetFilterMode(pkEffect->GetTextureFilter());
    pkStage->SetClampMode(pkEffect->GetTextureClamp());
    pkStage->SetMaxAnisotropy(pkEffect->GetMaxAnisotropy());
    m_pkOpenPass->SetStage(m_pkOpenPass->GetNextStage(), pkStage);
    pkStage->DecRefCount();
    return pkStage;
}

EnD3DSamplerStage* EnD3DDefaultShader::AddClipStage(const EnTextureEffect* pkEffect)
{
    EnD3DSamplerStage* pkStage = NewStage(true);
    if (!pkStage)
        return nullptr;
    SetState(pkStage, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION);
    SetState(pkStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    // u = signed distance to the plane + 0.5: the black or the white texel of the 2 x 1 clip texture.
    EnPoint3 n = pkEffect->GetWorldClippingPlane().m_kNormal;
    f32 d = pkEffect->GetWorldClippingPlane().m_fConstant;
    if (pkEffect->GetTextureType() == EnTextureEffect::PROJECTED_SHADOW) {
        n = EnPoint3(-n.m_fX, -n.m_fY, -n.m_fZ);
        d = -d;
    }
    if (m_pkRenderer) {
        const D3DMATRIX& V = m_pkRenderer->GetInverseViewMatrix();
        f32* pf = pkStage->GetOwnTransform();
        for (u32 r = 0; r < 4; ++r)
            pf[r * 4] = n.m_fX * V.m[r][0] + n.m_fY * V.m[r][1] + n.m_fZ * V.m[r][2];
        pf[12] += 0.5f - d;
        pkStage->SetUseTransform(true);
    }
    SetState(pkStage, D3DTSS_COLOROP, D3DTOP_MODULATE);
    SetState(pkStage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetState(pkStage, D3DTSS_COLORARG2, D3DTA_CURRENT);
    SetState(pkStage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    SetState(pkStage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    SetState(pkStage, D3DTSS_ALPHAARG2, AlphaArg2());
    pkStage->SetFilterMode(0);
    pkStage->SetClampMode(0);
    m_pkOpenPass->SetStage(m_pkOpenPass->GetNextStage(), pkStage);
    pkStage->DecRefCount();
    return pkStage;
}

//-----------------------------------------------------------------------------
// the pipeline
//-----------------------------------------------------------------------------

u32 EnD3DDefaultShader::ConstructPipeline(EnD3DRenderCall* pkCall)
{
    m_bPipelineKeyValid = false;
    ++m_uPipelineBuilds;
    if (m_pkOpenPass)
        m_pkOpenPass->DecRefCount();
    m_pkOpenPass = nullptr;
    m_uClosedPasses = 0;
    SetEffectState(pkCall ? pkCall->m_pkEffects : nullptr);
    EnPropertyState* pkState = pkCall ? pkCall->m_pkProperties : nullptr;
    const TP* pkTexturing = pkState ? static_cast<const TP*>(pkState->GetProperty(EnProperty::TEXTURING)) : nullptr;
    const EnAlphaProperty* pkAlpha =
        pkState ? static_cast<const EnAlphaProperty*>(pkState->GetProperty(EnProperty::ALPHA)) : nullptr;
    const u32 uApply = pkTexturing ? pkTexturing->GetApplyMode() : APPLY_MODULATE;
    const u32 uMaxStages = EnD3DShaderPass::GetMaxSimultaneousStages();
    const u32 uMaxTextures = EnD3DShaderPass::GetMaxSimultaneousTextures();

    const EnFixedString& kTexCoord = EnRenderObject::GetCommonSemanticName(5);
    u32 uSets = pkCall && pkCall->m_pkMesh ? pkCall->m_pkMesh->GetSemanticCount(kTexCoord) : 0;
    uSets = std::min(uSets, uMaxStages);
    m_uMaxTexCoordIndex = uSets ? uSets - 1 : 0;
    auto Slot = [&](u32 uSlot) { return uSets ? PresentMap(pkTexturing, uSlot) : nullptr; };
    const Map* pkBase = Slot(TP::BASE_INDEX);
    const Map* pkDark = Slot(TP::DARK_INDEX);
    const Map* pkDetail = Slot(TP::DETAIL_INDEX);
    const Map* pkGloss = Slot(TP::GLOSS_INDEX);
    const Map* pkGlow = Slot(TP::GLOW_INDEX);
    const Map* pkBump = Slot(TP::BUMP_INDEX);

    const bool bBlending = pkAlpha && pkAlpha->GetAlphaBlending();
    auto Factor = [](u32 f) { return f >= EnAlphaProperty::ALPHA_SRCALPHA && f <= EnAlphaProperty::ALPHA_SRCALPHASAT; };
    const bool bAlphaFactors =
        bBlending && (Factor(pkAlpha->GetSrcBlendMode()) || Factor(pkAlpha->GetDestBlendMode()));
    const bool bAlphaTest = pkAlpha && pkAlpha->GetAlphaTesting();
    const bool bWantsBaseAlpha = (bAlphaFactors || bAlphaTest) && pkBase && uApply != APPLY_DECAL;
    const bool bDiffuseAlpha = (bAlphaFactors || bAlphaTest) && uApply != APPLY_REPLACE;
    const u32 uAddSrc = bAlphaFactors ? EnDX9RenderStateCache::GetAlphaBlendFactor(pkAlpha->GetSrcBlendMode())
                                      : u32(D3DBLEND_ONE);
    const u32 uAddDst = D3DBLEND_ONE;
    if (!m_kEnvironmentMaps.empty() &&
        (m_kEnvironmentMaps[0]->GetTextureCoordGen() != EnTextureEffect::SPHERE_MAP || m_uBumpOp == 1))
        pkBump = nullptr;
    else if (m_kEnvironmentMaps.empty())
        pkBump = nullptr;

    // 1. The light and base group.
    bool bP = uApply != APPLY_REPLACE;
    bool bDarkPending = pkDark != nullptr;
    u32 uNextClipped = 0, uNextLight = 0;
    i32 iL = i32(m_kLights.size() + 2 * m_kClippedLights.size() + (pkDark ? 1 : 0));
    i32 iB = (pkBase ? 1 : 0) + (pkDetail ? 1 : 0);
    while (bP || iL + iB > 0) {
        const bool bClippedLeft = uNextClipped < m_kClippedLights.size();
        const i32 iNeed = bP && (bClippedLeft || iL > 1 || iB == 0) ? iB + 1 : iB;
        const bool bFits = m_uClosedPasses == 0 ? m_kClippedLights.size() < 2 && iL + iNeed <= i32(uMaxTextures)
                                                : iL == 0 && iNeed <= i32(uMaxTextures);
        const i32 iProgress = iL + iB + (bP ? 1 : 0);
        if (iL == 0)
            OpenPass(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, bFits ? false : bWantsBaseAlpha, bFits ? false : bDiffuseAlpha);
        else
            OpenPass(uAddSrc, uAddDst, bFits ? false : bWantsBaseAlpha, bFits ? false : bDiffuseAlpha);
        bool bPlaced = false;
        if (bClippedLeft && HasRoom()) {
            const EnTextureEffect* pkEffect = m_kClippedLights[uNextClipped++];
            AddEffectStage(pkEffect);
            if (HasRoom())
                if (EnD3DSamplerStage* pkClip = AddClipStage(pkEffect)) {
                    SetState(pkClip, D3DTSS_COLOROP, D3DTOP_MODULATE);
                    SetState(pkClip, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
                }
            bPlaced = true;
            iL -= 2;
        }
        auto Lone = [&]() { return m_kClippedLights.size() + m_kLights.size() + (bDarkPending ? 1 : 0) <= 1; };
        // The dark map and the lights: added to what is placed, or lighting the diffuse colour when alone.
        auto Light = [&](EnD3DSamplerStage* pkStage) {
            if (!pkStage)
                return;
            if (bPlaced) {
                SetState(pkStage, D3DTSS_COLOROP, D3DTOP_ADD);
            } else if (bP && Lone()) {
                SetState(pkStage, D3DTSS_COLOROP, D3DTOP_MODULATE);
                SetState(pkStage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                SetState(pkStage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
                SetState(pkStage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
                bP = false;
            }
            bPlaced = true;
        };
        if (bDarkPending && HasRoom()) {
            bDarkPending = false;
            Light(AddMapStage(pkDark));
            --iL;
        }
        while (uNextLight < m_kLights.size() && HasRoom()) {
            Light(AddEffectStage(m_kLights[uNextLight++]));
            --iL;
        }
        if (bFits) {
            if (pkBase)
                if (EnD3DSamplerStage* pkStage = AddMapStage(pkBase)) {
                    if (bPlaced) {
                        SetState(pkStage, D3DTSS_COLOROP, D3DTOP_MODULATE);
                        SetState(pkStage, D3DTSS_ALPHAOP, bDiffuseAlpha && !bP ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
                    } else if (bP) {
                        SetState(pkStage, D3DTSS_COLOROP, D3DTOP_MODULATE);
                        SetState(pkStage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                        SetState(pkStage, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
                        SetState(pkStage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
                        bP = false;
                    } else {
                        SetState(pkStage, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
                        SetState(pkStage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
                    }
                    bPlaced = true;
                }
            if (pkDetail)
                if (EnD3DSamplerStage* pkStage = AddMapStage(pkDetail)) {
                    if (!bPlaced) {
                        SetState(pkStage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                        SetState(pkStage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
                        SetState(pkStage, D3DTSS_ALPHAOP, D3DTOP_MODULATE2X);
                        bP = false;
                    }
                    SetState(pkStage, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
                    bPlaced = true;
                }
            if (bP) {
                EnD3DSamplerStage* pkStage = AddMapStage(nullptr);
                const u32 uOp = bPlaced && uApply == APPLY_MODULATE ? D3DTOP_MODULATE : D3DTOP_SELECTARG1;
                SetState(pkStage, D3DTSS_COLOROP, uOp);
                SetState(pkStage, D3DTSS_ALPHAOP, uOp);
                bP = false;
            }
            iB = 0;
        } else {
            ClosePass(pkBase);
        }
        // A guard the pass loop needs on devices with fewer stages than textures: what never fits is dropped.
        if (iL + iB + (bP ? 1 : 0) == iProgress && (bP || iL + iB > 0)) {
            EnDX9Debug("EnD3DDefaultShader::ConstructPipeline> A light or base stage does not fit an empty pass on "
                       "mesh %s and is dropped.\n",
                       ShaderMeshName(pkCall ? pkCall->m_pkMesh : nullptr));
            break;
        }
    }

    // 2. Decals, in slot order.
    std::vector<const Map*> kDecals;
    if (pkTexturing)
        for (u32 i = 0; i < pkTexturing->GetDecalCount(); ++i)
            if (const Map* pkDecal = PresentMap(pkTexturing, TP::DECAL_BASE + i))
                kDecals.push_back(pkDecal);
    size_t uDecal = 0;
    if (!kDecals.empty() && m_bBlendTextureAlphaOk && m_uClosedPasses == 0 && !bAlphaFactors && !bAlphaTest &&
        uApply == APPLY_REPLACE) {
        while (uDecal < kDecals.size() && HasRoom())
            SetState(AddMapStage(kDecals[uDecal++]), D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA);
        if (uDecal < kDecals.size())
            ClosePass(nullptr);
    } else if (!kDecals.empty()) {
        ClosePass(pkBase);
    }
    while (uDecal < kDecals.size()) {
        OpenPass(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, false, false);
        EnD3DSamplerStage* pkStage = AddMapStage(kDecals[uDecal++]);
        if (!pkStage) {
            ClosePass(nullptr);
            continue;
        }
        if (m_bBlendTextureAlphaOk && uApply == APPLY_REPLACE) {
            SetState(pkStage, D3DTSS_COLOROP, D3DTOP_MODULATE);
            SetState(pkStage, D3DTSS_COLORARG2, D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE);
            SetState(pkStage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
            while (uDecal < kDecals.size() && HasRoom()) {
                EnD3DSamplerStage* pkMore = AddMapStage(kDecals[uDecal++]);
                SetState(pkMore, D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA);
                SetState(pkMore, D3DTSS_ALPHAOP, D3DTOP_ADD);
            }
            if (uDecal < kDecals.size())
                ClosePass(nullptr);
        } else if (uApply != APPLY_REPLACE) {
            SetState(pkStage, D3DTSS_COLOROP, D3DTOP_MODULATE);
            SetState(pkStage, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            SetState(pkStage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
            SetState(pkStage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
            ClosePass(nullptr);
        } else {
            SetState(pkStage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
            ClosePass(nullptr);
        }
    }

    // 3. Shadows: one clipped shadow per pass, unclipped ones while there is room.
    if (!m_kClippedShadows.empty() || !m_kShadows.empty()) {
        if (!m_kClippedShadows.empty() || !PassBlendMatches(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR))
            ClosePass(pkBase);
        size_t uClipped = 0, uShadow = 0;
        for (;;) {
            const size_t uBefore = uClipped + uShadow;
            bool bAppended = m_pkOpenPass != nullptr;
            if (!m_pkOpenPass) {
                OpenPass(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, bWantsBaseAlpha, bDiffuseAlpha);
                if (uClipped < m_kClippedShadows.size()) {
                    const EnTextureEffect* pkEffect = m_kClippedShadows[uClipped++];
                    AddEffectStage(pkEffect);
                    if (HasRoom())
                        SetState(AddClipStage(pkEffect), D3DTSS_COLOROP, D3DTOP_ADD);
                    bAppended = true;
                }
            }
            while (uShadow < m_kShadows.size() && HasRoom()) {
                EnD3DSamplerStage* pkStage = AddEffectStage(m_kShadows[uShadow++]);
                if (bAppended)
                    SetState(pkStage, D3DTSS_COLOROP, D3DTOP_MODULATE);
                bAppended = true;
            }
            if (uClipped >= m_kClippedShadows.size() && uShadow >= m_kShadows.size())
                break;
            ClosePass(pkBase);
            if (uClipped + uShadow == uBefore && !m_kShadows.empty() && uClipped >= m_kClippedShadows.size()) {
                EnDX9Debug("EnD3DDefaultShader::ConstructPipeline> A shadow does not fit an empty pass and is "
                           "dropped.\n");
                break;
            }
        }
    }

    // 4. The first environment map, with its gloss and bump maps.
    if (!m_kEnvironmentMaps.empty()) {
        const Map* pkUseGloss = pkGloss;
        const Map* pkUseBump = pkBump;
        u32 uCount = 1 + (pkUseGloss ? 1 : 0) + (pkUseBump ? 1 : 0);
        u32 uTotal = uCount + (bWantsBaseAlpha ? 1 : 0);
        while (uTotal > uMaxStages && uTotal > uMaxTextures && uCount > 1) {
            if (pkUseGloss)
                pkUseGloss = nullptr;
            else
                pkUseBump = nullptr;
            --uCount;
            --uTotal;
        }
        if (pkUseGloss || !PassBlendMatches(uAddSrc, uAddDst) || m_uStagesLeft < uCount || m_uTexturesLeft < uCount)
            ClosePass(pkBase);
        bool bAppended = true;
        if (!m_pkOpenPass) {
            OpenPass(uAddSrc, uAddDst, bWantsBaseAlpha, bDiffuseAlpha);
            bAppended = false;
        }
        if (pkUseBump && m_uStagesLeft > 1 && m_uTexturesLeft > 1)
            AddBumpStage(pkUseBump);
        EnD3DSamplerStage* pkEnvironment = AddEffectStage(m_kEnvironmentMaps[0]);
        if (bAppended)
            SetState(pkEnvironment, D3DTSS_COLOROP, D3DTOP_ADD);
        if (pkUseGloss)
            SetState(AddMapStage(pkUseGloss), D3DTSS_COLOROP, D3DTOP_MODULATE);
    }

    // 5. The glow map.
    if (pkGlow) {
        if (!PassBlendMatches(D3DBLEND_ONE, D3DBLEND_ONE) || !HasRoom())
            ClosePass(pkBase);
        if (m_pkOpenPass) {
            SetState(AddMapStage(pkGlow), D3DTSS_COLOROP, D3DTOP_ADD);
        } else {
            OpenPass(uAddSrc, uAddDst, bWantsBaseAlpha, bDiffuseAlpha);
            SetState(AddMapStage(pkGlow), D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        }
    }

    // 6. Fog maps.
    size_t uFog = 0;
    if (!m_kFogMaps.empty()) {
        if (m_bBlendTextureAlphaOk && m_uClosedPasses == 0) {
            while (uFog < m_kFogMaps.size() && HasRoom())
                SetState(AddEffectStage(m_kFogMaps[uFog++]), D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA);
            if (uFog < m_kFogMaps.size())
                ClosePass(nullptr);
        } else if (!PassBlendMatches(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA)) {
            ClosePass(nullptr);
        }
        while (uFog < m_kFogMaps.size()) {
            if (!HasRoom())
                ClosePass(nullptr);
            if (!m_pkOpenPass)
                OpenPass(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, bWantsBaseAlpha, bDiffuseAlpha);
            SetState(AddEffectStage(m_kFogMaps[uFog++]), D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
            ClosePass(nullptr);
        }
    }

    // 7. The last pass closes; 8. fog over several passes.
    ClosePass(pkBase);
    ApplyMultipassFog(pkCall, pkBase, uApply);
    return 0;
}

void EnD3DDefaultShader::ApplyMultipassFog(EnD3DRenderCall* pkCall, const Map* pkBase, u32 uApply)
{
    EnPropertyState* pkState = pkCall ? pkCall->m_pkProperties : nullptr;
    const EnFogProperty* pkFog =
        pkState ? static_cast<const EnFogProperty*>(pkState->GetProperty(EnProperty::FOG)) : nullptr;
    if (m_uPassCount < 2 || !pkFog || !pkFog->GetFog())
        return;
    const EnAlphaProperty* pkAlpha = static_cast<const EnAlphaProperty*>(pkState->GetProperty(EnProperty::ALPHA));
    const bool bBlendOrTest = pkAlpha && (pkAlpha->GetAlphaBlending() || pkAlpha->GetAlphaTesting());
    const bool bFogBase = bBlendOrTest && pkBase && uApply != APPLY_DECAL;
    const bool bFogDiffuse = bBlendOrTest && uApply != APPLY_REPLACE;

    m_kFogPassFlags.assign(m_uPassCount, 0);
    m_kFogPassFlags[0] = 1;
    for (u32 i = 1; i < m_uPassCount; ++i) {
        EnD3DRenderStateSet* pkSet = m_kPasses[i] ? m_kPasses[i]->GetRenderStateSet(false) : nullptr;
        u32 s = D3DBLEND_ONE, d = D3DBLEND_ZERO;
        bool bSaved = false;
        if (pkSet) {
            pkSet->GetRenderState(D3DRS_SRCBLEND, s, bSaved);
            pkSet->GetRenderState(D3DRS_DESTBLEND, d, bSaved);
        }
        if (s == D3DBLEND_SRCCOLOR || s == D3DBLEND_INVSRCCOLOR || d == D3DBLEND_INVSRCCOLOR || d == D3DBLEND_DESTCOLOR) {
            m_kFogPassFlags[i] = 1;
        } else if (s == D3DBLEND_ZERO || s == D3DBLEND_DESTCOLOR) {
            m_kFogPassFlags[i] = 0;
        } else if (d == D3DBLEND_ZERO || d == D3DBLEND_SRCCOLOR) {
            for (u32 j = 0; j < i; ++j)
                m_kFogPassFlags[j] = 0;
            m_kFogPassFlags[i] = 1;
        } else {
            m_kFogPassFlags[i] = 1;
        }
    }
    const u32 uPasses = m_uPassCount;
    for (u32 i = 0; i < uPasses; ++i) {
        EnD3DRenderStateSet* pkSet = m_kPasses[i]->GetRenderStateSet(true);
        pkSet->SetRenderState(D3DRS_FOGENABLE, m_kFogPassFlags[i] ? 1u : 0u, false);
        if (m_kFogPassFlags[i])
            pkSet->SetRenderState(D3DRS_FOGCOLOR, 0xFF000000u, false);
    }
    const u32 uSrc = EnDX9RenderStateCache::GetAlphaBlendFactor(pkAlpha ? pkAlpha->GetSrcBlendMode() : 0);
    OpenPass(uSrc, D3DBLEND_ONE, false, false);
    EnD3DSamplerStage* pkStage = AddMapStage(bFogBase ? pkBase : nullptr);
    if (m_pkOpenPass) {
        EnD3DRenderStateSet* pkSet = m_pkOpenPass->GetRenderStateSet(true);
        pkSet->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF000000u, false);
        pkSet->SetRenderState(D3DRS_FOGENABLE, 1u, false);
        pkSet->SetRenderState(D3DRS_FOGCOLOR, m_pkRenderState ? m_pkRenderState->GetFogColorPacked() : 0u, false);
    }
    SetState(pkStage, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    SetState(pkStage, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    if (bFogDiffuse) {
        SetState(pkStage, D3DTSS_ALPHAOP, bFogBase ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
        SetState(pkStage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    } else {
        SetState(pkStage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    }
    ClosePass(nullptr);
}

//-----------------------------------------------------------------------------
// draw protocol
//-----------------------------------------------------------------------------

u32 EnD3DDefaultShader::PreProcessPipeline(void* pvCall)
{
    const u32 uResult = EnD3DShader::PreProcessPipeline(pvCall);
    if (uResult == 0 && m_pkRenderState)
        m_uSavedLighting = m_pkRenderState->GetRenderState(D3DRS_LIGHTING);
    return uResult;
}

bool EnD3DDefaultShader::PipelineKey::operator==(const PipelineKey& k) const
{
    return m_uCount == k.m_uCount && std::memcmp(m_auWords, k.m_auWords, m_uCount * sizeof(u32)) == 0;
}

bool EnD3DDefaultShader::WritePipelineKey(const EnD3DRenderCall* pkCall, PipelineKey& kKey) const
{
    kKey.m_uCount = 0;
    // At most ten words a slot: a texturing with more decals than fit is built every draw.
    if (pkCall && pkCall->m_pkProperties)
        if (const auto* pk = static_cast<const TP*>(pkCall->m_pkProperties->GetProperty(EnProperty::TEXTURING)))
            if (16 + (4 + pk->GetDecalCount()) * 10 > PipelineKey::CAPACITY)
                return false;
    auto Push = [&](u32 u) { kKey.m_auWords[kKey.m_uCount++] = u; };
    // Texture effects place their stages by the camera of the draw.
    if (!m_kClippedLights.empty() || !m_kLights.empty() || !m_kClippedShadows.empty() || !m_kShadows.empty() ||
        !m_kEnvironmentMaps.empty() || !m_kFogMaps.empty())
        return false;
    auto Pointer = [&](const void* pv) {
        const uintptr_t u = reinterpret_cast<uintptr_t>(pv);
        Push(u32(u));
        Push(u32(u64(u) >> 32));
    };
    auto Float = [&](f32 f) {
        u32 u;
        std::memcpy(&u, &f, 4);
        Push(u);
    };
    Push(EnD3DShaderPass::GetMaxSimultaneousStages());
    Push(EnD3DShaderPass::GetMaxSimultaneousTextures());
    Push(m_uBumpOp | (m_bBlendTextureAlphaOk ? 0x80000000u : 0u));
    const EnFixedString& kTexCoord = EnRenderObject::GetCommonSemanticName(5);
    Push(pkCall && pkCall->m_pkMesh ? pkCall->m_pkMesh->GetSemanticCount(kTexCoord) : 0);
    EnPropertyState* pkState = pkCall ? pkCall->m_pkProperties : nullptr;
    const TP* pkTexturing = pkState ? static_cast<const TP*>(pkState->GetProperty(EnProperty::TEXTURING)) : nullptr;
    const EnAlphaProperty* pkAlpha =
        pkState ? static_cast<const EnAlphaProperty*>(pkState->GetProperty(EnProperty::ALPHA)) : nullptr;
    const EnFogProperty* pkFog =
        pkState ? static_cast<const EnFogProperty*>(pkState->GetProperty(EnProperty::FOG)) : nullptr;
    Push(pkAlpha ? 1u | (pkAlpha->GetAlphaBlending() ? 2u : 0u) | (pkAlpha->GetAlphaTesting() ? 4u : 0u) |
                                 (u32(pkAlpha->GetSrcBlendMode()) << 8) | (u32(pkAlpha->GetDestBlendMode()) << 16)
                           : 0u);
    const bool bFog = pkFog && pkFog->GetFog();
    Push(bFog ? 1u : 0u);
    if (bFog)
        Push(m_pkRenderState ? m_pkRenderState->GetFogColorPacked() : 0u);
    if (!pkTexturing) {
        Push(0xFFFFFFFFu);
        return true;
    }
    Push(pkTexturing->GetApplyMode() | (pkTexturing->GetDecalCount() << 8));
    // The slots a build without texture effects reads (gloss and bump serve environment maps only).
    auto Slot = [&](u32 uSlot) {
        const Map* pkMap = PresentMap(pkTexturing, uSlot);
        if (!pkMap) {
            Push(0);
            return;
        }
        Pointer(MapTexture(pkMap));
        Push(u32(pkMap->m_uFlags) | (u32(pkMap->m_uMaxAnisotropy) << 16));
        Push(pkMap->m_pkTransform ? 1u : 0u);
        if (pkMap->m_pkTransform) {
            const EnMatrix3& M = pkMap->m_pkTransform->GetMatrix();
            for (u32 r = 0; r < 2; ++r)
                for (u32 c = 0; c < 3; ++c)
                    Float(M.m_afEntry[r][c]);
        }
    };
    Slot(TP::BASE_INDEX);
    Slot(TP::DARK_INDEX);
    Slot(TP::DETAIL_INDEX);
    Slot(TP::GLOW_INDEX);
    for (u32 i = 0; i < pkTexturing->GetDecalCount(); ++i)
        Slot(TP::DECAL_BASE + i);
    return true;
}

u32 EnD3DDefaultShader::UpdatePipeline(void* pvCall)
{
    auto* pkCall = static_cast<EnD3DRenderCall*>(pvCall);
    // The effect lists first: they decide whether the build may be kept.
    SetEffectState(pkCall ? pkCall->m_pkEffects : nullptr);
    if (m_bPipelineKeyValid && WritePipelineKey(pkCall, m_kDrawKey) && m_kDrawKey == m_kPipelineKey)
        return 0;
    RemoveAllPasses();
    ConstructPipeline(pkCall);
    m_bPipelineKeyValid = WritePipelineKey(pkCall, m_kPipelineKey);
    return 0;
}

u32 EnD3DDefaultShader::SetupTransformations(void* pvCall)
{
    auto* pkCall = static_cast<EnD3DRenderCall*>(pvCall);
    if (m_uCurrentPassIndex != 0 || !pkCall || !m_pkRenderer || !m_pkRenderState)
        return 0;
    const bool bSkinned = pkCall->m_pkMesh && pkCall->m_pkMesh->RequiresMaterialOption(SkinnedOption());
    m_pkRenderState->SetRenderState(D3DRS_VERTEXBLEND, m_pkRenderState->GetVertexBlend(bSkinned ? 4 : 0));
    if (bSkinned)
        m_pkRenderer->SetModelTransform(EnTransform::IDENTITY);
    else if (pkCall->m_pkWorld)
        m_pkRenderer->SetModelTransform(*pkCall->m_pkWorld);
    return 0;
}

u32 EnD3DDefaultShader::PreRenderSubmesh(void* pvCall)
{
    auto* pkCall = static_cast<EnD3DRenderCall*>(pvCall);
    if (pkCall && pkCall->m_pkMesh && m_pkRenderer &&
        pkCall->m_pkMesh->RequiresMaterialOption(SkinnedOption()))
        m_pkRenderer->SetBoneWorldMatrices(pkCall->m_pkMesh, pkCall->m_uSubmesh);
    return EnD3DShader::PreRenderSubmesh(pvCall);
}

u32 EnD3DDefaultShader::PostProcessPipeline(void* pvCall)
{
    if (m_pkRenderState)
        m_pkRenderState->SetRenderState(D3DRS_LIGHTING, m_uSavedLighting);
    return EnD3DShader::PostProcessPipeline(pvCall);
}

//-----------------------------------------------------------------------------
// error shader
//-----------------------------------------------------------------------------

EnDX9ErrorShader::EnDX9ErrorShader()
{
    SetName(EnFixedString("EnDX9ErrorShader"));
    SetBestImplementation(true);
    m_pkPass = EnD3DShaderPass::CreateNewPass();
    EnD3DSamplerStage* pkStage = EnD3DSamplerStage::Create();
    if (m_pkPass && pkStage) {
        EnD3DStageStateBlock& kBlock = pkStage->GetStateBlock();
        kBlock.SetTextureStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG1, false);
        kBlock.SetTextureStageState(D3DTSS_COLORARG1, D3DTA_TFACTOR, false);
        kBlock.SetTextureStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, false);
        kBlock.SetTextureStageState(D3DTSS_ALPHAARG1, D3DTA_TFACTOR, false);
        kBlock.SetTextureStageState(D3DTSS_TEXCOORDINDEX, 0, false);
        kBlock.SetTextureStageState(D3DTSS_TEXTURETRANSFORMFLAGS, 0, false);
        kBlock.SetSamplerState(EnD3DSamplerStage::SLOT_ADDRESSU, D3DTADDRESS_CLAMP, false);
        kBlock.SetSamplerState(EnD3DSamplerStage::SLOT_ADDRESSV, D3DTADDRESS_CLAMP, false);
        kBlock.SetSamplerState(EnD3DSamplerStage::SLOT_MAGFILTER, D3DTEXF_LINEAR, false);
        kBlock.SetSamplerState(EnD3DSamplerStage::SLOT_MINFILTER, D3DTEXF_LINEAR, false);
        kBlock.SetSamplerState(EnD3DSamplerStage::SLOT_MIPFILTER, 0, false);
        m_pkPass->SetStage(0, pkStage);
        AddPass(m_pkPass);
    }
    if (pkStage)
        pkStage->DecRefCount();
}

EnDX9ErrorShader::~EnDX9ErrorShader()
{
    if (m_pkPass)
        m_pkPass->DecRefCount();
    m_pkPass = nullptr;
}

bool EnDX9ErrorShader::Initialize()
{
    if (IsInitialized())
        return true;
    if (!EnD3DShader::Initialize())
        return false;
    EnShaderDeclaration::SetupErrorShaderDeclaration(this);
    return true;
}

u32 EnDX9ErrorShader::UpdatePipeline(void*)
{
    const u32 r1 = u32(std::rand()) & 0xFF, r2 = u32(std::rand()) & 0xFF, r3 = u32(std::rand()) & 0xFF;
    m_uColor = 0xFF000000u | r1 << 16 | r2 << 8 | r3;
    if (!m_pkPass)
        return 0;
    EnD3DRenderStateSet* pkSet = m_pkPass->GetRenderStateSet(true);
    pkSet->SetRenderState(D3DRS_TEXTUREFACTOR, m_uColor, true);
    pkSet->SetRenderState(D3DRS_SPECULARENABLE, 0u, true);
    pkSet->SetRenderState(D3DRS_ALPHABLENDENABLE, 0u, true);
    pkSet->SetRenderState(D3DRS_ALPHATESTENABLE, 0u, true);
    pkSet->SetRenderState(D3DRS_STENCILENABLE, 0u, true);
    return 0;
}

u32 EnDX9ErrorShader::SetupTransformations(void* pvCall)
{
    auto* pkCall = static_cast<EnD3DRenderCall*>(pvCall);
    if (!pkCall || !pkCall->m_pkWorld || !pkCall->m_pkWorldBound)
        return EnD3DShader::SetupTransformations(pvCall);
    EnTransform kShaken = *pkCall->m_pkWorld;
    const f32 fRadius = pkCall->m_pkWorldBound->m_fRadius;
    f32* apf[3] = {&kShaken.m_kTranslate.m_fX, &kShaken.m_kTranslate.m_fY, &kShaken.m_kTranslate.m_fZ};
    for (f32* pf : apf)
        *pf += 0.1f * fRadius * (2.0f * f32(std::rand()) / 32767.0f - 1.0f);
    EnD3DRenderCall kCopy = *pkCall;
    kCopy.m_pkWorld = &kShaken;
    return EnD3DShader::SetupTransformations(&kCopy);
}
