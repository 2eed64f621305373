// ZrFxaaEffect: the FXAA settings, the constants they feed, the build of the pass and the class's reflection.
#include "render/ZrFxaaEffect.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/frame/EnRenderedTexture.h"
#include "engine/frame/EnRenderer.h"
#include "engine/material/EnMaterial.h"
#include "engine/material/EnSingleShaderMaterial.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

ZR_SETTING_FLOAT(g_fFxaaSubPixelAliasingRemoval, "ZR_FXAA_SUB_PIXEL_ALIASING_REMOVAL", ZrSettings::CATEGORY_TUNABLE,
                 0.75f);
ZR_SETTING_FLOAT(g_fFxaaQualityEdgeThreshold, "ZR_FXAA_QUALITY_EDGE_THRESHOLD", ZrSettings::CATEGORY_TUNABLE, 0.166f);
ZR_SETTING_FLOAT(g_fFxaaQualityEdgeThresholdMin, "ZR_FXAA_QUALITY_EDGE_THRESHOLD_MIN", ZrSettings::CATEGORY_TUNABLE,
                 0.0625f);
// 0 turns the effect off; a change rebuilds the chain.
ZR_SETTING_UINT(g_uFxaaQuality, "ZR_FXAA_QUALITY", ZrSettings::CATEGORY_USER_OPTION, 1);

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFxaaEffect, "ZrFxaaEffect", ZrPostProcessingEffect, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrFxaaEffect, 6, nullptr)

namespace
{
// The creation flag the renderer takes for a render texture read by a later pass.
constexpr u32 INTERMEDIATE_TEXTURE_FLAGS = 256;
} // namespace

struct ZrFxaaEffect::State
{
    EnPointer<EnRenderedTexture> m_spTexture;
    EnPointer<EnRenderTargetGroup> m_spGroup;
    EnPointer<EnMaterial> m_spMaterial;
    u32 m_uQuality = 0;
};

bool ZrFxaaEffect::Constants::SetConstants(ZrPostProcessingClick* click, u32 frameCount, u32 width, u32 height)
{
    if (!ConstantsSetter::SetConstants(click, frameCount, width, height))
        return false;
    const f32 inverse[2] = {1.0f / static_cast<f32>(width), 1.0f / static_cast<f32>(height)};
    ZrPostProcessingClick::SetShaderConstant("avScreenSizeInv", sizeof inverse, inverse);
    ZrPostProcessingClick::SetShaderConstant("fSubPixelAliasingRemoval", 4, &g_fFxaaSubPixelAliasingRemoval);
    ZrPostProcessingClick::SetShaderConstant("fQualityEdgeThreshold", 4, &g_fFxaaQualityEdgeThreshold);
    ZrPostProcessingClick::SetShaderConstant("fQualityEdgeThresholdMin", 4, &g_fFxaaQualityEdgeThresholdMin);
    return true;
}

ZrFxaaEffect::ZrFxaaEffect() : m_pState(new State()) {}

ZrFxaaEffect::~ZrFxaaEffect()
{
    delete m_pState;
}

EnRenderedTexture* ZrFxaaEffect::GetIntermediateTexture() const
{
    return m_pState->m_spTexture;
}

EnRenderTargetGroup* ZrFxaaEffect::GetIntermediateGroup() const
{
    return m_pState->m_spGroup;
}

EnMaterial* ZrFxaaEffect::GetMaterial() const
{
    return m_pState->m_spMaterial;
}

u32 ZrFxaaEffect::GetQuality() const
{
    return m_pState->m_uQuality;
}

void ZrFxaaEffect::ReleaseResources()
{
    ZrPostProcessingEffect::ReleaseResources();
    EnRenderer* renderer = EnRenderer::GetRenderer();
    if (!renderer) {
        ZR_LOG_ERROR("ZrFxaaEffect::ReleaseResources error: could not retrieve the renderer\n");
        return;
    }
    if (m_pState->m_spTexture)
        renderer->PurgeTexture(m_pState->m_spTexture);
    m_pState->m_spTexture = nullptr;
    m_pState->m_spGroup = nullptr;
    m_pState->m_spMaterial = nullptr;
}

EnRenderTargetGroup* ZrFxaaEffect::UpdateClicksInternal(EnRenderTargetGroup* output)
{
    EnRenderTargetGroup* result = ZrPostProcessingEffect::UpdateClicksInternal(output);
    EnRenderer* renderer = EnRenderer::GetRenderer();
    if (!renderer) {
        ZR_LOG_ERROR("ZrFxaaEffect::UpdateClicksInternal error: could not retrieve the renderer\n");
        return nullptr;
    }
    if (!result)
        return nullptr;
    m_pState->m_uQuality = g_uFxaaQuality;
    if (m_pState->m_uQuality == 0)
        return result;
    m_pState->m_spTexture = EnRenderedTexture::Create(result->GetWidth(0), result->GetHeight(0), renderer,
                                                      EnTexture::FormatPreferences(), INTERMEDIATE_TEXTURE_FLAGS);
    if (!m_pState->m_spTexture) {
        ZR_LOG_ERROR("ZrFxaaEffect::UpdateClicksInternal error: could not create the intermediate rendered texture\n");
        return nullptr;
    }
    m_pState->m_spGroup = EnRenderTargetGroup::Create(m_pState->m_spTexture->GetBuffer(), renderer, true, false);
    if (!m_pState->m_spGroup) {
        ZR_LOG_ERROR("ZrFxaaEffect::UpdateClicksInternal error: could not create the intermediate rendered target "
                     "group\n");
        return nullptr;
    }
    static const char* const MATERIALS[] = {"FXAA_Low", "FXAA_Medium", "FXAA_High"};
    if (m_pState->m_uQuality > 3) {
        ZR_LOG_ERROR("ZrFxaaEffect::UpdateClicksInternal error: unknown quality level\n");
        return nullptr;
    }
    m_pState->m_spMaterial = EnSingleShaderMaterial::Create(MATERIALS[m_pState->m_uQuality - 1], false);
    if (!m_pState->m_spMaterial) {
        ZR_LOG_ERROR("ZrFxaaEffect::UpdateClicksInternal error: could not create the FXAA material\n");
        return nullptr;
    }
    EnPointer<ZrPostProcessingClick> click = new ZrPostProcessingClick("FXAA", m_pState->m_spMaterial, 1.0f, 1.0f);
    click->SetTexture(0, m_pState->m_spTexture);
    click->SetRenderTargetGroup(result);
    click->AddConstantsSetter(new Constants());
    AddClick(click);
    return m_pState->m_spGroup;
}

bool ZrFxaaEffect::IsDirtyInternal()
{
    return ZrPostProcessingEffect::IsDirtyInternal() || m_pState->m_uQuality != g_uFxaaQuality;
}
