// EnDX9FragmentShader: the generated shader's passes, programs, maps and stages, and the per-mesh choice of each
// stage's texture; the shadow-write shader's cull mode.
#include "engine/dx9/EnDX9FragmentShader.h"

#include "engine/dx9/EnD3DRenderCall.h"
#include "engine/dx9/EnD3DRenderStateSet.h"
#include "engine/dx9/EnD3DSamplerStage.h"
#include "engine/dx9/EnD3DShaderConstantMap.h"
#include "engine/dx9/EnD3DShaderPass.h"
#include "engine/dx9/EnD3DShaderProgram.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnShadowGenerator.h"
#include "engine/frame/EnShadowLookups.h"
#include "engine/frame/EnShadowMap.h"
#include "engine/frame/EnTexture.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnProperty.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnTextureEffect.h"
#include "engine/main/EnTexturingProperty.h"

#include <strings.h>

bool EnDX9ShadowWriteShader::ms_bCullOverride = true;

namespace
{
// Sampler names of texture effects and shadow maps, with their selectors.
struct NamedSelector
{
    const char* m_pcName;
    u16 m_uSelector;
};
const NamedSelector EFFECT_SAMPLERS[] = {
    {"ProjectedShadow", EnDX9FragmentShader::SELECTOR_PROJECTED_SHADOW},
    {"ProjectedLight", EnDX9FragmentShader::SELECTOR_PROJECTED_LIGHT},
    {"EnvironmentMap", EnDX9FragmentShader::SELECTOR_ENVIRONMENT_MAP},
    {"FogMap", EnDX9FragmentShader::SELECTOR_FOG_MAP},
    {"DirShadow", EnDX9FragmentShader::SELECTOR_DIRECTIONAL_SHADOW},
    {"PointShadow", EnDX9FragmentShader::SELECTOR_POINT_SHADOW},
    {"SpotShadow", EnDX9FragmentShader::SELECTOR_SPOT_SHADOW},
};

// The shadow-casting light kinds of the shadow selectors (effect types 5-7).
u8 ShadowLightType(u16 uSelector)
{
    switch (uSelector) {
    case EnDX9FragmentShader::SELECTOR_POINT_SHADOW:
        return 5;
    case EnDX9FragmentShader::SELECTOR_DIRECTIONAL_SHADOW:
    case EnDX9FragmentShader::SELECTOR_PSSM_SLOT:
        return 6;
    default:
        return 7;
    }
}

// The n-th switched-on effect of a list.
EnDynamicEffect* NthSwitchedOn(const EnDynamicEffectState::ListItem* pkList, u32 n)
{
    for (const EnDynamicEffectState::ListItem* pk = pkList; pk; pk = pk->m_pkNext)
        if (pk->m_pkEffect && pk->m_pkEffect->GetSwitch() && n-- == 0)
            return pk->m_pkEffect;
    return nullptr;
}

EnTexture* TextureOf(EnObject* pkObject)
{
    return pkObject ? EnDynamicCast<EnTexture>(pkObject) : nullptr;
}

EnD3DShaderPass* PassOf(const std::vector<EnD3DShaderPass*>& kPasses, u32 uCount, u32 uPass)
{
    return uPass < uCount && uPass < kPasses.size() ? kPasses[uPass] : nullptr;
}
} // namespace

EnDX9FragmentShader::EnDX9FragmentShader(EnMaterialDescriptor* pkDescriptor)
{
    m_kInstance.SetDescriptor(pkDescriptor);
}

EnDX9FragmentShader::~EnDX9FragmentShader() = default;

bool EnDX9FragmentShader::AppendRenderPass(u32& uPass)
{
    EnD3DShaderPass* pkPass = EnD3DShaderPass::CreateNewPass();
    if (!pkPass)
        return false;
    uPass = AddPass(pkPass);
    pkPass->DecRefCount();
    return true;
}

bool EnDX9FragmentShader::SetAlphaOverride(u32 uPass, bool bAlphaBlend, bool bKeepSource, u32 uSource,
                                           bool bKeepDestination, u32 uDestination)
{
    EnD3DShaderPass* pkPass = PassOf(m_kPasses, m_uPassCount, uPass);
    if (!pkPass)
        return false;
    EnD3DRenderStateSet* pkSet = pkPass->GetRenderStateSet(true);
    if (!pkSet)
        return false;
    pkSet->SetRenderState(D3DRS_ALPHABLENDENABLE, bAlphaBlend ? 1 : 0, false);
    if (bAlphaBlend) {
        if (bKeepSource)
            pkSet->RemoveRenderState(D3DRS_SRCBLEND);
        else
            pkSet->SetRenderState(D3DRS_SRCBLEND, EnDX9RenderStateCache::GetAlphaBlendFactor(uSource), false);
        if (bKeepDestination)
            pkSet->RemoveRenderState(D3DRS_DESTBLEND);
        else
            pkSet->SetRenderState(D3DRS_DESTBLEND, EnDX9RenderStateCache::GetAlphaBlendFactor(uDestination), false);
    }
    return true;
}

bool EnDX9FragmentShader::SetGPUProgram(u32 uPass, EnGPUProgram* pkProgram, u32& uProgramType)
{
    EnD3DShaderPass* pkPass = PassOf(m_kPasses, m_uPassCount, uPass);
    if (!pkPass || !pkProgram)
        return false;
    const EnRTTI* pkRecord = pkProgram->GetRTTI();
    if (pkRecord && pkRecord->IsKindOf(&EnD3DVertexShader::ms_RTTI)) {
        pkPass->SetVertexProgram(static_cast<EnD3DVertexShader*>(pkProgram));
    } else if (pkRecord && pkRecord->IsKindOf(&EnD3DPixelShader::ms_RTTI)) {
        pkPass->SetPixelProgram(static_cast<EnD3DPixelShader*>(pkProgram));
    } else {
        return false;
    }
    uProgramType = pkProgram->GetProgramType();
    return true;
}

EnShaderConstantMap* EnDX9FragmentShader::GetShaderConstantMap(u32 uPass, u32 uProgramType, u32)
{
    EnD3DShaderPass* pkPass = PassOf(m_kPasses, m_uPassCount, uPass);
    if (!pkPass)
        return nullptr;
    if (uProgramType == EnGPUProgram::PROGRAM_VERTEX) {
        if (!pkPass->GetVertexConstantMap()) {
            EnPointer<EnD3DShaderConstantMap> spMap = new EnD3DShaderConstantMap(EnGPUProgram::PROGRAM_VERTEX);
            pkPass->SetVertexConstantMap(spMap);
        }
        return pkPass->GetVertexConstantMap();
    }
    if (uProgramType == EnGPUProgram::PROGRAM_PIXEL) {
        if (!pkPass->GetPixelConstantMap()) {
            EnPointer<EnD3DShaderConstantMap> spMap = new EnD3DShaderConstantMap(EnGPUProgram::PROGRAM_PIXEL);
            pkPass->SetPixelConstantMap(spMap);
        }
        return pkPass->GetPixelConstantMap();
    }
    return nullptr;
}

bool EnDX9FragmentShader::ClassifySampler(const char* pcName, u32 uIndex, u32& uSourceFlags, u16& uSelector)
{
    uSourceFlags = 0;
    uSelector = 0;
    if (!pcName)
        return false;
    u32 uSlot = 0;
    if (EnTexturingProperty::GetMapIndexFromName(pcName, uSlot)) {
        if (uSlot < EnTexturingProperty::DECAL_BASE)
            uSourceFlags = (uSlot + 2) << SOURCE_MAP_SHIFT;
        else
            uSourceFlags = ((uSlot == EnTexturingProperty::DECAL_BASE ? SOURCE_LIST_DECAL : SOURCE_LIST_SHADER)
                            << SOURCE_LIST_SHIFT) |
                           (uIndex & 0xFFFF);
        return true;
    }
    for (const NamedSelector& k : EFFECT_SAMPLERS)
        if (strcasecmp(pcName, k.m_pcName) == 0) {
            uSelector = u16((k.m_uSelector << 8) | (uIndex & 0xFF));
            return true;
        }
    return false;
}

bool EnDX9FragmentShader::AppendTextureSampler(u32 uPass, u32& uSampler, const char* pcSemantic, const char*,
                                               u32 uObjectIndex)
{
    EnD3DShaderPass* pkPass = PassOf(m_kPasses, m_uPassCount, uPass);
    if (!pkPass)
        return false;
    EnD3DSamplerStage* pkStage = EnD3DSamplerStage::Create();
    if (!pkStage)
        return false;
    const u32 uIndex = pkPass->GetNextStage();
    if (pkPass->SetStage(uIndex, pkStage) != 0) {
        pkStage->DecRefCount();
        return false;
    }
    uSampler = uIndex;
    u32 uFlags = 0;
    u16 uSelector = 0;
    ClassifySampler(pcSemantic, uObjectIndex, uFlags, uSelector);
    pkStage->SetSourceFlags(uFlags);
    pkStage->SetEffectSelector(uSelector);
    pkStage->DecRefCount();
    return true;
}

EnTexture* EnDX9FragmentShader::ResolveStage(const EnD3DSamplerStage& kStage, const EnDynamicEffectState* pkEffects,
                                             const EnPropertyState* pkProperties, u32& uFilter, u32& uClamp,
                                             u32& uAnisotropy, const EnTextureEffect** ppkEffect)
{
    if (ppkEffect)
        *ppkEffect = nullptr;
    uFilter = 0;
    uClamp = 0;
    uAnisotropy = 1;
    const u16 uSelector = kStage.GetEffectSelector();
    const u32 uHigh = uSelector >> 8, n = uSelector & 0xFF;
    if (uHigh >= SELECTOR_ENVIRONMENT_MAP && uHigh <= SELECTOR_FOG_MAP) {
        if (!pkEffects)
            return nullptr;
        EnDynamicEffect* pkEffect = uHigh == SELECTOR_PROJECTED_LIGHT  ? NthSwitchedOn(pkEffects->GetProjectedLightList(), n)
                                    : uHigh == SELECTOR_PROJECTED_SHADOW ? NthSwitchedOn(pkEffects->GetProjectedShadowList(), n)
                                    : uHigh == SELECTOR_ENVIRONMENT_MAP  ? pkEffects->GetEnvironmentMap()
                                                                         : pkEffects->GetFogMap();
        auto* pkTexture = pkEffect && pkEffect->GetSwitch() ? EnDynamicCast<EnTextureEffect>(pkEffect) : nullptr;
        if (!pkTexture)
            return nullptr;
        uFilter = pkTexture->GetTextureFilter();
        uClamp = pkTexture->GetTextureClamp();
        uAnisotropy = pkTexture->GetMaxAnisotropy();
        if (ppkEffect)
            *ppkEffect = pkTexture;
        return TextureOf(pkTexture->GetEffectTexture());
    }
    if (uHigh >= SELECTOR_POINT_SHADOW && uHigh <= SELECTOR_PSSM_SLOT)
        return EnFindLightShadowTexture(pkEffects, ShadowLightType(u16(uHigh)), n);
    const u32 uFlags = kStage.GetSourceFlags();
    const u32 uMapKind = (uFlags >> SOURCE_MAP_SHIFT) & 0xF, uList = (uFlags >> SOURCE_LIST_SHIFT) & 0xF;
    auto* pkTexturing = pkProperties ? static_cast<EnTexturingProperty*>(
                                           pkProperties->GetProperty(EnProperty::TEXTURING))
                                     : nullptr;
    if (!pkTexturing || (uMapKind == 0 && uList == 0))
        return nullptr;
    const EnTexturingProperty::Map* pkMap = nullptr;
    if (uList == SOURCE_LIST_DECAL) {
        // Decal n counts only the decal places that hold a map.
        u32 uLeft = uFlags & 0xFFFF;
        for (u32 i = EnTexturingProperty::DECAL_BASE; i < pkTexturing->GetMapArrayCount() && !pkMap; ++i) {
            const EnTexturingProperty::Map* pk = pkTexturing->GetMap(i);
            if (pk && uLeft-- == 0)
                pkMap = pk;
        }
    } else if (uList == SOURCE_LIST_SHADER) {
        if ((uFlags & 0xFFFF) < pkTexturing->GetShaderMapCount())
            pkMap = pkTexturing->GetShaderMap(uFlags & 0xFFFF);
    } else if (uMapKind >= 2 && uMapKind <= 9) {
        pkMap = pkTexturing->GetMap(uMapKind - 2);
    }
    if (!pkMap)
        return nullptr;
    uFilter = pkMap->GetFilterMode();
    uClamp = pkMap->GetClampMode();
    uAnisotropy = pkMap->m_uMaxAnisotropy;
    return TextureOf(pkMap->GetTexture());
}

bool EnDX9FragmentShader::GenerateTextureCoordinates(const EnTextureEffect& kEffect, EnD3DSamplerStage& kStage,
                                                     bool bSave, const EnDX9Renderer* pkRenderer)
{
    u32 uSource = 0, uFlags = 0;
    bool bCameraPosition = false;
    switch (kEffect.GetTextureCoordGen()) {
    case EnTextureEffect::WORLD_PARALLEL:
        uSource = D3DTSS_TCI_CAMERASPACEPOSITION, uFlags = D3DTTFF_COUNT2, bCameraPosition = true;
        break;
    case EnTextureEffect::WORLD_PERSPECTIVE:
        uSource = D3DTSS_TCI_CAMERASPACEPOSITION, bCameraPosition = true;
        uFlags = EnDX9Renderer::GetProjectedTransformFlags() ? EnDX9Renderer::GetProjectedTransformFlags()
                                                            : u32(D3DTTFF_COUNT2);
        break;
    case EnTextureEffect::SPHERE_MAP:
        uSource = D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, uFlags = D3DTTFF_COUNT2;
        break;
    case EnTextureEffect::SPECULAR_CUBE_MAP:
        uSource = D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, uFlags = D3DTTFF_COUNT3;
        break;
    case EnTextureEffect::DIFFUSE_CUBE_MAP:
        uSource = D3DTSS_TCI_CAMERASPACENORMAL, uFlags = D3DTTFF_COUNT3;
        break;
    default:
        return false;
    }
    u32 uIndex = 0;
    bool bSaved = false;
    kStage.GetStateBlock().GetTextureStageState(D3DTSS_TEXCOORDINDEX, uIndex, bSaved);
    kStage.GetStateBlock().SetTextureStageState(D3DTSS_TEXCOORDINDEX, uSource | (uIndex & 0xFFFFu), bSave);
    kStage.GetStateBlock().SetTextureStageState(D3DTSS_TEXTURETRANSFORMFLAGS, uFlags, bSave);
    kStage.SetUseTransform(true);
    // R = C x M^T over the camera's world matrix C (rows 0-2, and row 3 too for the positions), T on row 3; the
    // matrix goes to the device as it is.
    kStage.SetTransformFlags(EnD3DSamplerStage::TRANSFORM_SOURCE_OWN_PLAIN << 28);
    const D3DMATRIX kIdentity = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
    const D3DMATRIX& C = pkRenderer ? pkRenderer->GetInverseViewMatrix() : kIdentity;
    const EnMatrix3& M = kEffect.GetModelProjectionMatrix();
    const EnPoint3& T = kEffect.GetModelProjectionTranslation();
    const f32 afT[3] = {T.m_fX, T.m_fY, T.m_fZ};
    f32* R = kStage.GetOwnTransform();
    for (u32 i = 0; i < 4; ++i) {
        for (u32 j = 0; j < 3; ++j) {
            f32 fSum = 0.0f;
            if (i < 3 || bCameraPosition)
                for (u32 k = 0; k < 3; ++k)
                    fSum += C.m[i][k] * M.m_afEntry[j][k];
            R[i * 4 + j] = fSum + (i == 3 ? afT[j] : 0.0f);
        }
        R[i * 4 + 3] = 0.0f;
    }
    return true;
}

u32 EnDX9FragmentShader::UpdatePipeline(void* pvCall)
{
    auto* pkCall = static_cast<EnD3DRenderCall*>(pvCall);
    const EnDynamicEffectState* pkEffects = pkCall ? pkCall->m_pkEffects : nullptr;
    const EnPropertyState* pkProperties = pkCall ? pkCall->m_pkProperties : nullptr;
    for (u32 p = 0; p < m_uPassCount && p < m_kPasses.size(); ++p) {
        EnD3DShaderPass* pkPass = m_kPasses[p];
        for (u32 s = 0; pkPass && s < pkPass->GetNextStage(); ++s) {
            EnD3DSamplerStage* pkStage = pkPass->GetStage(s);
            if (!pkStage)
                continue;
            u32 uFilter = 0, uClamp = 0, uAnisotropy = 1;
            const EnTextureEffect* pkEffect = nullptr;
            EnTexture* pkTexture =
                ResolveStage(*pkStage, pkEffects, pkProperties, uFilter, uClamp, uAnisotropy, &pkEffect);
            if (pkEffect && (pkStage->GetSourceFlags() & 0xF0000000u) == SOURCE_COORDINATE_SETUP) {
                u32 uIndex = 0;
                bool bSave = false;
                pkStage->GetStateBlock().GetTextureStageState(D3DTSS_TEXCOORDINDEX, uIndex, bSave);
                GenerateTextureCoordinates(*pkEffect, *pkStage, bSave, EnD3DSamplerStage::GetRenderer());
            }
            if ((pkStage->GetSourceFlags() & 0xF0000000u) == SOURCE_COORDINATE_SETUP &&
                !pkStage->GetEffectSelector() && pkTexture && pkProperties) {
                // The map's coordinate set with the upper half of the stage's current index.
                u32 uIndex = 0;
                bool bSave = false;
                pkStage->GetStateBlock().GetTextureStageState(D3DTSS_TEXCOORDINDEX, uIndex, bSave);
                auto* pkTexturing =
                    static_cast<EnTexturingProperty*>(pkProperties->GetProperty(EnProperty::TEXTURING));
                const u32 uMapKind = (pkStage->GetSourceFlags() >> SOURCE_MAP_SHIFT) & 0xF;
                const EnTexturingProperty::Map* pkMap =
                    pkTexturing && uMapKind >= 2 && uMapKind <= 9 ? pkTexturing->GetMap(uMapKind - 2) : nullptr;
                if (pkMap)
                    pkStage->GetStateBlock().SetTextureStageState(
                        D3DTSS_TEXCOORDINDEX, (uIndex & 0xFFFF0000u) | pkMap->GetCoordSet(), bSave);
            }
            pkStage->SetTexture(pkTexture);
            pkStage->SetClampMode(uClamp);
            pkStage->SetFilterMode(uFilter);
            pkStage->SetMaxAnisotropy(uAnisotropy);
        }
    }
    return 0;
}

//-----------------------------------------------------------------------------
// the shadow-write shader
//-----------------------------------------------------------------------------
u32 EnDX9ShadowWriteShader::GetCullMode(u32 uDrawMode, bool bLeftRightSwap)
{
    static const u32 TABLE[4][2] = {{D3DCULL_CCW, D3DCULL_CW},
                                    {D3DCULL_CCW, D3DCULL_CW},
                                    {D3DCULL_CW, D3DCULL_CCW},
                                    {D3DCULL_NONE, D3DCULL_NONE}};
    return TABLE[uDrawMode & 3][bLeftRightSwap ? 1 : 0];
}

u32 EnDX9ShadowWriteShader::PreProcessPipeline(void* pvCall)
{
    const u32 uResult = EnDX9FragmentShader::PreProcessPipeline(pvCall);
    auto* pkCall = static_cast<EnD3DRenderCall*>(pvCall);
    if (!ms_bCullOverride || !m_pkRenderState || !pkCall)
        return uResult;
    u32 uDrawMode = 0;
    if (pkCall->m_pkProperties)
        if (auto* pkStencil =
                static_cast<EnStencilProperty*>(pkCall->m_pkProperties->GetProperty(EnProperty::STENCIL)))
            uDrawMode = pkStencil->GetDrawMode();
    const u32 uCull = GetCullMode(uDrawMode, m_pkRenderState->GetLeftRightSwap() != 0);
    if (m_pkRenderState->GetRenderState(D3DRS_CULLMODE) != uCull)
        m_pkRenderState->SetRenderState(D3DRS_CULLMODE, uCull);
    return uResult;
}
