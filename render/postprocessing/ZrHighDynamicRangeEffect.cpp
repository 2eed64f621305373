// ZrHighDynamicRangeEffect: configuration, targets, the two downscale chains, the adaptation, blur and final passes,
// their constants setters and the class's reflection.
#include "render/postprocessing/ZrHighDynamicRangeEffect.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/frame/EnRenderedTexture.h"
#include "engine/frame/EnRenderer.h"
#include "engine/material/EnMaterial.h"
#include "engine/material/EnSingleShaderMaterial.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrHighDynamicRangeEffect, "ZrHighDynamicRangeEffect", ZrPostProcessingEffect,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrHighDynamicRangeEffect, 6, nullptr)

namespace
{
constexpr u32 LAYOUT_LUMINANCE = EnTexture::LAYOUT_FLOAT_64;
constexpr u32 LAYOUT_COLOUR = EnTexture::LAYOUT_DEFAULT;
constexpr f32 MINIMUM_SIGMA = 1e-05f;

EnTexture::FormatPreferences Preferences(u32 layout)
{
    EnTexture::FormatPreferences prefs;
    prefs.m_ePixelLayout = layout;
    prefs.m_eAlphaFmt = EnTexture::ALPHA_FORMAT_DEFAULT;
    prefs.m_eMipMapped = EnTexture::MIPMAP_DEFAULT;
    return prefs;
}

f32 Setting(const char* key)
{
    return ZrSettings::GetFloatUnsafe(key);
}

void SetFloat(const char* name, f32 value)
{
    ZrPostProcessingClick::SetShaderConstant(name, 4, &value);
}
} // namespace

//-----------------------------------------------------------------------------
// settings
//-----------------------------------------------------------------------------

bool ZrHighDynamicRangeEffect::Settings::Read(Settings& out)
{
    const u32 quality = ZrSettings::GetUintUnsafe("ZR_BLOOM_QUALITY");
    static const char* const LEVELS[] = {"LOW", "MEDIUM", "HIGH"};
    if (quality > 3) {
        ZR_LOG_ERROR("ZrHighDynamicRangeEffect - invalid bloom quality %u\n", quality);
        return false;
    }
    out.m_bBloom = quality != 0;
    out.m_fBlurSigma = 0.0f;
    out.m_uDownscaleCount = 0;
    out.m_uLayerCount = 0;
    if (out.m_bBloom) {
        char key[64];
        std::snprintf(key, sizeof key, "ZR_BLOOM_%s_LAYERS_COUNT", LEVELS[quality - 1]);
        out.m_uLayerCount = ZrSettings::GetUintUnsafe(key);
        std::snprintf(key, sizeof key, "ZR_BLOOM_%s_DOWNSCALE_COUNT", LEVELS[quality - 1]);
        out.m_uDownscaleCount = ZrSettings::GetUintUnsafe(key);
        std::snprintf(key, sizeof key, "ZR_BLOOM_%s_BLUR_SIGMA", LEVELS[quality - 1]);
        out.m_fBlurSigma = ZrSettings::GetFloatUnsafe(key);
    }
    out.m_bToneMapping = ZrSettings::GetBoolUnsafe("ZR_HDR_TONEMAPPING_ENABLED");
    out.m_bSquareTextures = ZrSettings::GetBoolUnsafe("ZR_BLOOM_SQUARE_TEXTURES_ONLY");
    return true;
}

bool ZrHighDynamicRangeEffect::Settings::operator==(const Settings& other) const
{
    return m_bBloom == other.m_bBloom && m_fBlurSigma == other.m_fBlurSigma &&
           m_uDownscaleCount == other.m_uDownscaleCount && m_uLayerCount == other.m_uLayerCount &&
           m_bToneMapping == other.m_bToneMapping && m_bSquareTextures == other.m_bSquareTextures;
}

//-----------------------------------------------------------------------------
// validator and setters
//-----------------------------------------------------------------------------

bool ZrHighDynamicRangeEffect::FrameParityValidator::ValidateClick(EnRenderClick*, u32 frameId)
{
    return ((~frameId & 1u) != 0) == m_bEven;
}

bool ZrHighDynamicRangeEffect::LumWeightsSetter::SetConstants(ZrPostProcessingClick* click, u32 frameCount, u32 width,
                                                              u32 height)
{
    if (!ConstantsSetter::SetConstants(click, frameCount, width, height))
        return false;
    const f32 weights[3] = {Setting("ZR_HDR_TONEMAPPING_LUM_R_WEIGHT"), Setting("ZR_HDR_TONEMAPPING_LUM_G_WEIGHT"),
                            Setting("ZR_HDR_TONEMAPPING_LUM_B_WEIGHT")};
    ZrPostProcessingClick::SetShaderConstant("vLumWeights", sizeof weights, weights);
    return true;
}

bool ZrHighDynamicRangeEffect::BrightThresholdSetter::SetConstants(ZrPostProcessingClick* click, u32 frameCount,
                                                                   u32 width, u32 height)
{
    if (!ConstantsSetter::SetConstants(click, frameCount, width, height))
        return false;
    SetFloat("fLumLowerThreshold", Setting("ZR_BLOOM_LUM_THRESHOLD"));
    return true;
}

bool ZrHighDynamicRangeEffect::LumMinSetter::SetConstants(ZrPostProcessingClick* click, u32 frameCount, u32 width,
                                                          u32 height)
{
    if (!ConstantsSetter::SetConstants(click, frameCount, width, height))
        return false;
    SetFloat("fLumMin", Setting("ZR_HDR_TONEMAPPING_LUM_MIN"));
    return true;
}

bool ZrHighDynamicRangeEffect::ExposureSetter::SetConstants(ZrPostProcessingClick* click, u32 frameCount, u32 width,
                                                            u32 height)
{
    if (!ConstantsSetter::SetConstants(click, frameCount, width, height))
        return false;
    SetFloat("fExposure", Setting("ZR_HDR_TONEMAPPING_EXPOSURE"));
    SetFloat("fWhiteLumSqr", Setting("ZR_HDR_TONEMAPPING_WHITE_LUM_SQR"));
    if (click)
        click->SetTexture(1, (frameCount & 1u) ? m_pOdd : m_pEven);
    return true;
}

bool ZrHighDynamicRangeEffect::AdaptationSetter::SetConstants(ZrPostProcessingClick* click, u32 frameCount, u32 width,
                                                              u32 height)
{
    if (!ConstantsSetter::SetConstants(click, frameCount, width, height))
        return false;
    const f32 lumMin = Setting("ZR_HDR_TONEMAPPING_LUM_MIN");
    const f32 lumMax = Setting("ZR_HDR_TONEMAPPING_LUM_MAX");
    SetFloat("fLumMin", lumMin);
    SetFloat("fLumMax", lumMax);
    if (m_bGradual) {
        SetFloat("fLumVelMax", m_fTimeStep * Setting("ZR_HDR_TONEMAPPING_LUM_VEL_MAX"));
        SetFloat("fLumAccMax", m_fTimeStep * Setting("ZR_HDR_TONEMAPPING_LUM_ACC_MAX"));
    } else {
        // Right after a reset the adapted value may jump to the measured one.
        SetFloat("fLumVelMax", lumMax - lumMin);
        SetFloat("fLumAccMax", lumMax - lumMin);
    }
    m_bGradual = true;
    return true;
}

void ZrHighDynamicRangeEffect::AdaptationSetter::Update(ZrUpdateContext& context)
{
    m_fTimeStep = context.GetRealTimeDelta();
}

bool ZrHighDynamicRangeEffect::BloomCompositeSetter::SetConstants(ZrPostProcessingClick* click, u32 frameCount,
                                                                  u32 width, u32 height)
{
    if (!ConstantsSetter::SetConstants(click, frameCount, width, height))
        return false;
    SetFloat("fBloomBlendFactor", Setting("ZR_BLOOM_BLEND_FACTOR"));
    for (u32 i = 0; i < m_uLayers; ++i) {
        const f32 scale[2] = {m_akLayers[i].m_fScaleU, m_akLayers[i].m_fScaleV};
        ZrPostProcessingClick::SetShaderConstant(m_akLayers[i].m_acName, sizeof scale, scale);
    }
    return true;
}

bool ZrHighDynamicRangeEffect::BloomCompositeSetter::AddLayer(ZrPostProcessingClick* click, EnTexture* texture,
                                                              f32 scaleU, f32 scaleV)
{
    if (m_uLayers >= MAX_LAYERS)
        return false;
    Layer& layer = m_akLayers[m_uLayers++];
    layer.m_fScaleU = scaleU;
    layer.m_fScaleV = scaleV;
    std::snprintf(layer.m_acName, sizeof layer.m_acName, "fShader%uScale", m_uLayers);
    if (click)
        click->SetTexture(m_uLayers, texture);
    return true;
}

//-----------------------------------------------------------------------------
// the effect
//-----------------------------------------------------------------------------

ZrHighDynamicRangeEffect::ZrHighDynamicRangeEffect() : m_pImpl(new Impl(this)) {}

ZrHighDynamicRangeEffect::~ZrHighDynamicRangeEffect()
{
    delete m_pImpl;
}

void ZrHighDynamicRangeEffect::ReleaseResources()
{
    ZrPostProcessingEffect::ReleaseResources();
    m_pImpl->Release();
}

bool ZrHighDynamicRangeEffect::IsToneMappingEnabled() const
{
    return m_pImpl->m_kSettings.m_bToneMapping;
}

EnRenderTargetGroup* ZrHighDynamicRangeEffect::UpdateClicksInternal(EnRenderTargetGroup* output)
{
    EnRenderTargetGroup* result = ZrPostProcessingEffect::UpdateClicksInternal(output);
    return result ? m_pImpl->Build(result) : nullptr;
}

bool ZrHighDynamicRangeEffect::IsDirtyInternal()
{
    if (ZrPostProcessingEffect::IsDirtyInternal())
        return true;
    Settings now;
    return !Settings::Read(now) || now != m_pImpl->m_kSettings;
}

//-----------------------------------------------------------------------------
// Impl
//-----------------------------------------------------------------------------

void ZrHighDynamicRangeEffect::Impl::Release()
{
    EnRenderer* renderer = EnRenderer::GetRenderer();
    auto purge = [renderer](EnPointer<EnRenderedTexture>& texture) {
        if (texture && renderer)
            renderer->PurgeTexture(texture);
        texture = nullptr;
    };
    purge(m_kSceneTexture);
    for (const ZrRefPtr<RenderTarget>& target : m_aBloomTargets) {
        purge(target->m_spTexture);
        purge(target->m_spSecondTexture);
    }
    m_aBloomTargets.clear();
    for (const ZrRefPtr<RenderTarget>& target : m_aLuminanceTargets)
        purge(target->m_spTexture);
    m_aLuminanceTargets.clear();
    purge(m_akAdaptedLuminance[0]);
    purge(m_akAdaptedLuminance[1]);
    for (EnPointer<EnMaterial>& material : m_akMaterials)
        material = nullptr;
    m_kDepthStencil = nullptr;
    m_kSceneGroup = nullptr;
    m_aTemporaryGroups.clear();
}

bool ZrHighDynamicRangeEffect::Impl::Configure()
{
    if (!Settings::Read(m_kSettings))
        return false;
    if (m_kSettings.m_bBloom) {
        const i32 radius = i32(std::ceil(m_kSettings.m_fBlurSigma * 3.0f));
        m_uBlurRadius = u32(std::clamp(radius, 1, 9));
        if (radius < 1 || radius > 9)
            ZR_LOG_WARNING("Blur radius %d clamped in range [1, 9]\n", radius);
        const u32 layers = m_kSettings.m_uLayerCount;
        m_uBloomLayers = std::clamp(layers, 2u, 4u);
        if (m_uBloomLayers != layers)
            ZR_LOG_WARNING("Invalid number of bloom layers (%d) given (should be in range [2, 4])fallback to %d bloom "
                           "layers\n",
                           i32(layers), i32(m_uBloomLayers));
        m_uBloomLayers = std::min(m_uBloomLayers, m_kSettings.m_uDownscaleCount);
        if (m_uBloomLayers < layers)
            ZR_LOG_WARNING("Not enough downscale steps for %d bloom layers (should be at least %d, only %d available)- "
                           "fallback to %d bloom layers\n",
                           i32(layers), i32(layers), i32(m_kSettings.m_uDownscaleCount), i32(m_uBloomLayers));
    } else {
        m_uBlurRadius = 0;
        m_uBloomLayers = 0;
    }
    m_aKernels.clear();
    return true;
}

bool ZrHighDynamicRangeEffect::Impl::LoadMaterials()
{
    char blur[32];
    char bloom[32];
    std::snprintf(blur, sizeof blur, "Blur1DRadius%u", m_uBlurRadius);
    std::snprintf(bloom, sizeof bloom, "Bloom%uLayers", m_uBloomLayers);
    const char* const names[MATERIAL_COUNT] = {"BrightDownsampleX2", "TonemappedBrightDownsampleX2",
                                               "RGBADownsampleX2",   blur,
                                               bloom,                "Blit",
                                               "Tonemapping",        "LogLumDownsampleX2",
                                               "RDownsampleX2",      "RDownsampleX2Exp"};
    for (u32 i = 0; i < MATERIAL_COUNT; ++i) {
        m_akMaterials[i] = EnSingleShaderMaterial::Create(names[i], false);
        if (!m_akMaterials[i]) {
            ZR_LOG_ERROR("ZrHighDynamicRangeEffect - error loading single shader material\n");
            return false;
        }
    }
    return true;
}

bool ZrHighDynamicRangeEffect::Impl::CreateRenderTarget(EnPointer<EnRenderedTexture>& texture,
                                                        EnPointer<EnRenderTargetGroup>& group, u32 width, u32 height,
                                                        u32 layout, EnDepthStencilBuffer* depthStencil)
{
    if (!texture)
        texture = EnRenderedTexture::Create(width, height, m_pRenderer, Preferences(layout));
    if (!texture) {
        ZR_LOG_ERROR("ZrHighDynamicRangeEffect - error creating render texture\n");
        return false;
    }
    group = EnRenderTargetGroup::Create(1u, m_pRenderer);
    if (!group) {
        ZR_LOG_ERROR("ZrHighDynamicRangeEffect - error creating render target group\n");
        return false;
    }
    EnPointer<EnDepthStencilBuffer> buffer = depthStencil;
    if (!buffer)
        buffer = EnDepthStencilBuffer::CreateCompatible(texture->GetBuffer(), m_pRenderer);
    if (!buffer) {
        ZR_LOG_ERROR("ZrHighDynamicRangeEffect - error creating compatible depth stencil buffer\n");
        return false;
    }
    if (!group->AttachBuffer(texture->GetBuffer(), 0) || !group->AttachDepthStencilBuffer(buffer)) {
        ZR_LOG_ERROR("ZrHighDynamicRangeEffect - error attaching buffer to render target group\n");
        return false;
    }
    return true;
}

bool ZrHighDynamicRangeEffect::Impl::AddDownscaleStep(bool luminance, u32 minimumSide)
{
    std::vector<ZrRefPtr<RenderTarget>>& chain = luminance ? m_aLuminanceTargets : m_aBloomTargets;
    const bool first = chain.empty();
    EnRenderedTexture* source = first ? m_kSceneTexture.Get() : chain.back()->m_spTexture.Get();
    if (!source)
        return false;
    const u32 w = source->GetWidth();
    const u32 h = source->GetHeight();
    if (w == 0 || h == 0)
        return false;
    ZrRefPtr<ZrSampleKernel> kernel(new ZrBoxSampleKernel(w, h));
    m_aKernels.push_back(kernel);
    u32 wHalf = (w + 1) / 2;
    u32 hHalf = (h + 1) / 2;
    if (m_kSettings.m_bSquareTextures || wHalf < minimumSide || hHalf < minimumSide)
        wHalf = hHalf = std::max(wHalf, hHalf);
    if (!m_kSettings.m_bSquareTextures)
        m_kDepthStencil = m_pOutput->GetDepthStencilBuffer();
    else if (first)
        m_kDepthStencil = nullptr;
    const f32 u = 2.0f * f32(wHalf) / f32(w);
    const f32 v = 2.0f * f32(hHalf) / f32(h);
    ZrRefPtr<RenderTarget> target(new RenderTarget());
    chain.push_back(target);
    if (!CreateRenderTarget(target->m_spTexture, target->m_spGroup, wHalf, hHalf,
                            luminance ? LAYOUT_LUMINANCE : LAYOUT_COLOUR, m_kDepthStencil))
        return false;
    if (m_kSettings.m_bSquareTextures && first)
        m_kDepthStencil = target->m_spGroup->GetDepthStencilBuffer();

    const char* name;
    EnMaterial* material;
    if (!luminance) {
        const bool toneMapped = m_kSettings.m_bToneMapping;
        name = first ? "HDR.BloomBrightDown2x2" : "HDR.BloomDown2x2";
        material = !first ? m_akMaterials[MATERIAL_BLOOM_DOWNSCALE]
                          : m_akMaterials[toneMapped ? MATERIAL_TONEMAPPED_BRIGHT : MATERIAL_BRIGHT];
    } else {
        name = first ? "HDR.LogLumDownsampleX2" : "HDR.LogLumDown2x2";
        material = m_akMaterials[first ? MATERIAL_FIRST_LUMINANCE : MATERIAL_LUMINANCE_DOWNSCALE];
    }
    EnPointer<ZrPostProcessingClick> click = new ZrPostProcessingClick(name, material, u, v);
    if (first && !luminance) {
        click->AddConstantsSetter(new BrightThresholdSetter());
        click->AddConstantsSetter(new LumWeightsSetter());
        if (m_kSettings.m_bToneMapping)
            click->AddConstantsSetter(new ExposureSetter(m_akAdaptedLuminance[0], m_akAdaptedLuminance[1]));
    } else if (first) {
        click->AddConstantsSetter(new LumMinSetter());
        click->AddConstantsSetter(new LumWeightsSetter());
    }
    click->AddConstantsSetter(new ZrPostProcessingClick::KernelConstantsSetter(kernel.Get()));
    m_pEffect->AddClick(click);
    click->SetTexture(0, source);
    click->SetRenderTargetGroup(target->m_spGroup);
    return true;
}

bool ZrHighDynamicRangeEffect::Impl::CreateAdaptLuminanceClicks()
{
    if (m_aLuminanceTargets.empty()) {
        ZR_LOG_ERROR("ZrHighDynamicRangeEffect - error creating adapt luminance render clicks (luminance downscales "
                     "list is empty\n");
        return false;
    }
    EnRenderedTexture* lowest = m_aLuminanceTargets.back()->m_spTexture;
    if (!lowest || lowest->GetWidth() != 2 || lowest->GetHeight() != 2) {
        ZR_LOG_ERROR("ZrHighDynamicRangeEffect - error creating adapt luminance render clicks (lowest luminance "
                     "downscale is not a 2x2 texture\n");
        return false;
    }
    ZrPostProcessingClick* clicks[2] = {};
    for (u32 i = 0; i < 2; ++i) {
        EnPointer<EnRenderTargetGroup> group;
        if (!CreateRenderTarget(m_akAdaptedLuminance[i], group, 1, 1, LAYOUT_LUMINANCE,
                                m_pOutput->GetDepthStencilBuffer()))
            return false;
        m_aTemporaryGroups.push_back(group);
        ZrRefPtr<ZrSampleKernel> kernel(new ZrBoxSampleKernel(2, 2));
        m_aKernels.push_back(kernel);
        EnPointer<ZrPostProcessingClick> click =
            new ZrPostProcessingClick("HDR.LogLumDown2x2Exp", m_akMaterials[MATERIAL_ADAPTATION], 1.0f, 1.0f);
        click->SetTexture(0, lowest);
        click->SetRenderTargetGroup(group);
        click->AddConstantsSetter(new AdaptationSetter());
        click->AddConstantsSetter(new ZrPostProcessingClick::KernelConstantsSetter(kernel.Get()));
        click->SetValidator(new FrameParityValidator(i == 0));
        m_pEffect->AddClick(click);
        m_pEffect->AddInitClick(CreateInitClick(group, false, false));
        clicks[i] = click;
    }
    clicks[0]->SetTexture(1, m_akAdaptedLuminance[1]);
    clicks[1]->SetTexture(1, m_akAdaptedLuminance[0]);
    return true;
}

bool ZrHighDynamicRangeEffect::Impl::CreateBloomBlurClicks()
{
    if (!m_kSettings.m_bBloom)
        return true;
    f32 sigma = m_kSettings.m_fBlurSigma;
    if (!(sigma > MINIMUM_SIGMA)) {
        sigma = MINIMUM_SIGMA;
        ZR_LOG_WARNING("Blur sigma is to low, clamped to %f\n", double(MINIMUM_SIGMA));
    }
    for (u32 i = 0; i < m_uBloomLayers; ++i) {
        RenderTarget* target = GetLowestTexture(i);
        if (!target)
            return false;
        const u32 w = target->m_spTexture->GetWidth();
        const u32 h = target->m_spTexture->GetHeight();
        EnPointer<EnRenderTargetGroup> group;
        if (!CreateRenderTarget(target->m_spSecondTexture, group, w, h, LAYOUT_COLOUR, m_kDepthStencil))
            return false;
        m_aTemporaryGroups.push_back(group);
        ZrRefPtr<ZrSampleKernel> across(new ZrGaussianSampleKernel(true, w, m_uBlurRadius, sigma));
        ZrRefPtr<ZrSampleKernel> down(new ZrGaussianSampleKernel(false, h, m_uBlurRadius, sigma));
        m_aKernels.push_back(across);
        m_aKernels.push_back(down);
        EnPointer<ZrPostProcessingClick> horizontal =
            new ZrPostProcessingClick("HDR.BloomBlurHor", m_akMaterials[MATERIAL_BLUR], 1.0f, 1.0f);
        horizontal->AddConstantsSetter(new ZrPostProcessingClick::KernelConstantsSetter(across.Get()));
        horizontal->SetTexture(0, target->m_spTexture);
        horizontal->SetRenderTargetGroup(group);
        m_pEffect->AddClick(horizontal);
        EnPointer<ZrPostProcessingClick> vertical =
            new ZrPostProcessingClick("HDR.BloomBlurVer", m_akMaterials[MATERIAL_BLUR], 1.0f, 1.0f);
        vertical->AddConstantsSetter(new ZrPostProcessingClick::KernelConstantsSetter(down.Get()));
        vertical->SetTexture(0, target->m_spSecondTexture);
        vertical->SetRenderTargetGroup(target->m_spGroup);
        m_pEffect->AddClick(vertical);
    }
    return true;
}

bool ZrHighDynamicRangeEffect::Impl::CreateFinalClicks()
{
    EnPointer<ZrPostProcessingClick> final;
    if (m_kSettings.m_bToneMapping) {
        final = new ZrPostProcessingClick("HDR.Tonemap", m_akMaterials[MATERIAL_TONEMAPPING], 1.0f, 1.0f);
        final->AddConstantsSetter(new ExposureSetter(m_akAdaptedLuminance[0], m_akAdaptedLuminance[1]));
    } else {
        final = new ZrPostProcessingClick("HDR.Blit", m_akMaterials[MATERIAL_BLIT], 1.0f, 1.0f);
    }
    m_pEffect->AddClick(final);
    final->SetTexture(0, m_kSceneTexture);
    final->SetRenderTargetGroup(m_pOutput);
    if (!m_kSettings.m_bBloom)
        return true;
    EnPointer<ZrPostProcessingClick> bloom =
        new ZrPostProcessingClick("HDR.BloomFinal", m_akMaterials[MATERIAL_BLOOM_COMPOSITE], 1.0f, 1.0f);
    ZrRefPtr<BloomCompositeSetter> composite(new BloomCompositeSetter());
    bloom->AddConstantsSetter(composite.Get());
    m_pEffect->AddClick(bloom);
    bloom->SetRenderTargetGroup(m_pOutput);
    const f32 width = f32(m_pOutput->GetWidth(0));
    const f32 height = f32(m_pOutput->GetHeight(0));
    const u32 count = u32(m_aBloomTargets.size());
    for (u32 i = 0; i < m_uBloomLayers; ++i) {
        RenderTarget* target = GetLowestTexture(i);
        if (!target)
            return false;
        const f32 k = std::ldexp(1.0f, i32(count) - i32(i));
        composite->AddLayer(bloom, target->m_spTexture, width / (k * f32(target->m_spTexture->GetWidth())),
                            height / (k * f32(target->m_spTexture->GetHeight())));
    }
    return true;
}

ZrHighDynamicRangeEffect::RenderTarget* ZrHighDynamicRangeEffect::Impl::GetLowestTexture(u32 index) const
{
    if (index >= m_aBloomTargets.size()) {
        ZR_LOG_ERROR("ZrHighDynamicRangeEffect::Impl::GetLowestTexture error - invalid index\n");
        return nullptr;
    }
    return m_aBloomTargets[m_aBloomTargets.size() - 1 - index].Get();
}

EnRenderTargetGroup* ZrHighDynamicRangeEffect::Impl::Build(EnRenderTargetGroup* output)
{
    m_pRenderer = EnRenderer::GetRenderer();
    if (!m_pRenderer) {
        ZR_LOG_ERROR("ZrHighDynamicRangeEffect::UpdateClicksInternal error: null renderer\n");
        return nullptr;
    }
    m_pOutput = output;
    const u32 width = output->GetWidth(0);
    const u32 height = output->GetHeight(0);
    if (!Configure() || !LoadMaterials())
        return nullptr;
    if (!CreateRenderTarget(m_kSceneTexture, m_kSceneGroup, width, height,
                            m_kSettings.m_bToneMapping ? LAYOUT_LUMINANCE : LAYOUT_COLOUR,
                            output->GetDepthStencilBuffer()))
        return nullptr;
    do {
        if (!AddDownscaleStep(true, 4))
            return nullptr;
    } while (m_aLuminanceTargets.back()->m_spTexture->GetWidth() > 2);
    if (!CreateAdaptLuminanceClicks())
        return nullptr;
    do {
        if (!AddDownscaleStep(false, 0))
            return nullptr;
    } while (m_aBloomTargets.size() < m_kSettings.m_uDownscaleCount);
    if (!CreateBloomBlurClicks() || !CreateFinalClicks())
        return nullptr;
    return m_kSceneGroup;
}
