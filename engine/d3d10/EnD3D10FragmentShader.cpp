// EnD3D10FragmentShader: per-mesh textures of the generated passes and their samplers.
#include "engine/d3d10/EnD3D10FragmentShader.h"

#include "engine/d3d10/EnD3D10RenderStateManager.h"
#include "engine/d3d10/EnD3D10Renderer.h"

#include "engine/frame/EnShadowGenerator.h"
#include "engine/frame/EnShadowLookups.h"
#include "engine/frame/EnShadowMap.h"
#include "engine/frame/EnTexture.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnProperty.h"
#include "engine/main/EnTextureEffect.h"
#include "engine/main/EnTexturingProperty.h"
#include "platform/ZrTypes.h"

namespace
{
EnTexture* TextureOf(EnObject* pkObject)
{
    return pkObject ? EnDynamicCast<EnTexture>(pkObject) : nullptr;
}

// The n-th switched-on effect of a list.
EnDynamicEffect* NthSwitchedOn(const EnDynamicEffectState::ListItem* pkList, u32 n)
{
    for (const EnDynamicEffectState::ListItem* pk = pkList; pk; pk = pk->m_pkNext)
        if (pk->m_pkEffect && pk->m_pkEffect->GetSwitch() && n-- == 0)
            return pk->m_pkEffect;
    return nullptr;
}
} // namespace

EnD3D10FragmentShader::EnD3D10FragmentShader(EnMaterialDescriptor* pkDescriptor)
{
    m_kInstance.SetDescriptor(pkDescriptor);
}

EnD3D10FragmentShader::~EnD3D10FragmentShader() = default;

EnTexture* EnD3D10FragmentShader::ResolveSlot(u32 uMapCode, u16 uObjectCode, const EnPropertyState* pkProperties,
                                              const EnDynamicEffectState* pkEffects, Sampling* pkSampling)
{
    Sampling kUnused;
    Sampling& kSampling = pkSampling ? *pkSampling : kUnused;
    kSampling = Sampling();
    const u32 uKind = uObjectCode >> 8, n = uObjectCode & 0xFF;
    if (uKind >= EnD3D10Pass::OBJECT_ENVIRONMENT_MAP && uKind <= EnD3D10Pass::OBJECT_FOG_MAP) {
        if (!pkEffects)
            return nullptr;
        EnDynamicEffect* pkEffect = uKind == EnD3D10Pass::OBJECT_PROJECTED_LIGHT
                                        ? NthSwitchedOn(pkEffects->GetProjectedLightList(), n)
                                    : uKind == EnD3D10Pass::OBJECT_PROJECTED_SHADOW
                                        ? NthSwitchedOn(pkEffects->GetProjectedShadowList(), n)
                                    : uKind == EnD3D10Pass::OBJECT_ENVIRONMENT_MAP ? pkEffects->GetEnvironmentMap()
                                                                                   : pkEffects->GetFogMap();
        auto* pkTexture = pkEffect && pkEffect->GetSwitch() ? EnDynamicCast<EnTextureEffect>(pkEffect) : nullptr;
        if (!pkTexture)
            return nullptr;
        kSampling = {pkTexture->GetTextureFilter(), pkTexture->GetTextureClamp(), pkTexture->GetMaxAnisotropy()};
        return TextureOf(pkTexture->GetEffectTexture());
    }
    if (uKind >= EnD3D10Pass::OBJECT_POINT_SHADOW && uKind <= EnD3D10Pass::OBJECT_PSSM_SHADOW) {
        // The n-th light of the slot's shadowed kind gives its generator's map, as on Direct3D 9; the map is
        // sampled nearest and clamped (the slot's default sampling).
        const u8 uType = uKind == EnD3D10Pass::OBJECT_POINT_SHADOW ? 5u
                         : uKind == EnD3D10Pass::OBJECT_SPOT_SHADOW ? 7u
                                                                    : 6u;
        return EnFindLightShadowTexture(pkEffects, uType, n);
    }
    if (uKind != EnD3D10Pass::OBJECT_NONE || uMapCode == 0)
        return nullptr;
    auto* pkTexturing =
        pkProperties ? static_cast<EnTexturingProperty*>(pkProperties->GetProperty(EnProperty::TEXTURING)) : nullptr;
    if (!pkTexturing)
        return nullptr;
    const EnTexturingProperty::Map* pkMap = nullptr;
    const u32 uIndex = uMapCode & 0xFFFF;
    if ((uMapCode & 0xF00000u) == EnD3D10Pass::MAP_CODE_DECAL) {
        // Decal n counts only the decal places that hold a map.
        u32 uLeft = uIndex;
        for (u32 i = EnTexturingProperty::DECAL_BASE; i < pkTexturing->GetMapArrayCount() && !pkMap; ++i) {
            const EnTexturingProperty::Map* pk = pkTexturing->GetMap(i);
            if (pk && uLeft-- == 0)
                pkMap = pk;
        }
    } else if ((uMapCode & 0xF00000u) == EnD3D10Pass::MAP_CODE_SHADER) {
        if (uIndex < pkTexturing->GetShaderMapCount())
            pkMap = pkTexturing->GetShaderMap(uIndex);
    } else {
        const u32 uMapKind = (uMapCode >> 20) & 0xF;
        if (uMapKind >= 2 && uMapKind <= 9)
            pkMap = pkTexturing->GetMap(uMapKind - 2);
    }
    if (!pkMap)
        return nullptr;
    kSampling = {pkMap->GetFilterMode(), pkMap->GetClampMode(), pkMap->m_uMaxAnisotropy};
    return TextureOf(pkMap->GetTexture());
}

u32 EnD3D10FragmentShader::UpdatePipeline(void* pvCall)
{
    auto* pkCall = static_cast<EnD3D10RenderCall*>(pvCall);
    const EnPropertyState* pkProperties = pkCall ? pkCall->m_kContext.m_pkProperties : nullptr;
    const EnDynamicEffectState* pkEffects = pkCall ? pkCall->m_kContext.m_pkEffects : nullptr;
    using Manager = EnD3D10RenderStateManager;
    for (u32 p = 0; p < GetPassCount(); ++p) {
        EnD3D10Pass* pkPass = GetPass(p);
        for (u32 s = 0; pkPass && s < pkPass->GetTextureCount(); ++s) {
            Sampling k;
            pkPass->SetTexture(s, ResolveSlot(pkPass->GetMapCode(s), pkPass->GetObjectCode(s), pkProperties,
                                              pkEffects, &k));
            // The slot's sampler (it shares the texture's slot) samples as the map asks, as Direct3D 9's stage
            // does; without it every texture took the default sampler, clamped, and a tiled map showed its edge.
            EnD3D10RenderStateGroup* pkGroup = pkPass->GetRenderStateGroup(true);
            const bool bMipmapped = Manager::ConvertEnFilterModeToMipmapEnable(k.m_uFilter);
            pkGroup->SetSamplerFilter(Manager::STAGE_PIXEL, s, Manager::ConvertEnFilterModeToD3D10Filter(k.m_uFilter));
            pkGroup->SetSamplerAddressU(Manager::STAGE_PIXEL, s, Manager::ConvertEnClampModeToD3D10AddressU(k.m_uClamp));
            pkGroup->SetSamplerAddressV(Manager::STAGE_PIXEL, s, Manager::ConvertEnClampModeToD3D10AddressV(k.m_uClamp));
            pkGroup->SetSamplerMaxAnisotropy(Manager::STAGE_PIXEL, s, k.m_uAnisotropy ? k.m_uAnisotropy : 1);
            pkGroup->SetSamplerMaxLOD(Manager::STAGE_PIXEL, s, bMipmapped ? 3.402823466e+38f : 0.0f);
        }
    }
    return 0;
}

u32 EnD3D10ShadowWriteShader::PreProcessPipeline(void* pvCall)
{
    const u32 uResult = EnD3D10FragmentShader::PreProcessPipeline(pvCall);
    EnD3D10Renderer* pkRenderer = EnD3D10Renderer::GetRenderer();
    EnD3D10RenderStateManager* pkStates = pkRenderer ? pkRenderer->GetRenderStateManager() : nullptr;
    if (uResult != 0 || !ms_bCullFlip || !pkStates)
        return uResult;
    D3D10_RASTERIZER_DESC kDesc = pkStates->GetRasterizerDesc();
    if (kDesc.CullMode == D3D10_CULL_FRONT || kDesc.CullMode == D3D10_CULL_BACK) {
        kDesc.CullMode = kDesc.CullMode == D3D10_CULL_FRONT ? D3D10_CULL_BACK : D3D10_CULL_FRONT;
        constexpr u32 CULL_MODE_FIELD = 0x2; // the rasterizer field bit of the cull mode
        pkStates->SetRasterizerFields(kDesc, CULL_MODE_FIELD);
    }
    return uResult;
}
