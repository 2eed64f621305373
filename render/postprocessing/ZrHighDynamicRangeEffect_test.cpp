// ZrHighDynamicRangeEffect tests on the recording renderer: the two chains' target sizes, the configuration by bloom
// quality with its warnings, square textures, tone mapping off, the adaptation passes' parity and limits, the bloom
// layers' slots and scales, the sigma clamp and the fifth layer.
#include "render/postprocessing/ZrHighDynamicRangeEffect.h"

#include "core/ZrSettings.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "engine/frame/EnRenderedTexture.h"
#include "engine/material/EnMaterial.h"
#include "scene/ZrUpdateContext.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <optional>

#include <cstring>
#include <string>

namespace
{
using Hdr = ZrHighDynamicRangeEffect;

f32 FloatOf(const char* name, u32 index = 0)
{
    const ZrPostProcessingClick::ConstantRecord* record = ZrPostProcessingClick::FindRecord(name);
    f32 value = -1.0f;
    if (record)
        std::memcpy(&value, record->m_auData + 4 * index, 4);
    return value;
}

std::string Sizes(const std::vector<ZrRefPtr<Hdr::RenderTarget>>& chain)
{
    std::string out;
    for (const ZrRefPtr<Hdr::RenderTarget>& target : chain)
        out += std::to_string(target->m_spTexture->GetWidth()) + "x" +
               std::to_string(target->m_spTexture->GetHeight()) + " ";
    return out;
}

class ZrHighDynamicRangeEffectTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        m_kEngine.emplace();
        m_spRenderer = new EnRecordingRenderer(1280, 720);
        m_spOutput = m_spRenderer->GetDefaultRenderTargetGroup();
        m_spEffect = new Hdr();
        m_spEffect->SetEnabled(true);
    }
    void TearDown() override
    {
        m_spEffect = nullptr;
        ZrSettings::SetUintUnsafe("ZR_BLOOM_QUALITY", 2);
        ZrSettings::SetUintUnsafe("ZR_BLOOM_HIGH_DOWNSCALE_COUNT", 5);
        ZrSettings::SetFloatUnsafe("ZR_BLOOM_LOW_BLUR_SIGMA", 0.4f);
        ZrSettings::SetBoolUnsafe("ZR_BLOOM_SQUARE_TEXTURES_ONLY", false);
        ZrSettings::SetBoolUnsafe("ZR_HDR_TONEMAPPING_ENABLED", true);
    }
    Hdr::Impl* Build()
    {
        m_spEffect->ReleaseResources();
        return m_spEffect->UpdateClicks(m_spOutput) ? m_spEffect->GetImpl() : nullptr;
    }
    ZrPostProcessingClick* Click(const char* name, u32 skip = 0) const
    {
        for (u32 i = 0; i < m_spEffect->GetClickCount(); ++i) {
            EnRenderClick* click = m_spEffect->GetClick(i);
            if (std::strcmp(click->GetName(), name) == 0 && skip-- == 0)
                return static_cast<ZrPostProcessingClick*>(click);
        }
        return nullptr;
    }
    std::string Names() const
    {
        std::string out;
        for (u32 i = 0; i < m_spEffect->GetClickCount(); ++i)
            out += std::string(m_spEffect->GetClick(i)->GetName()) + " ";
        return out;
    }

    // Made after the scene framework has started the engine: a scope that started it would stop it under the
    // framework, whose shutdown at exit then frees into the stopped engine.
    std::optional<EnTestEngineScope> m_kEngine;
    EnPointer<EnRecordingRenderer> m_spRenderer;
    EnPointer<EnRenderTargetGroup> m_spOutput;
    ZrRefPtr<Hdr> m_spEffect;
};
} // namespace

TEST_F(ZrHighDynamicRangeEffectTest, TheChainsHalveDownToTwoByTwoAndToTheDownscaleCount)
{
    Hdr::Impl* impl = Build();
    ASSERT_NE(impl, nullptr);
    EXPECT_EQ(Sizes(impl->m_aLuminanceTargets), "640x360 320x180 160x90 80x45 40x23 20x12 10x6 5x5 3x3 2x2 ");
    EXPECT_EQ(Sizes(impl->m_aBloomTargets), "640x360 320x180 160x90 80x45 40x23 20x12 ");
    EXPECT_EQ(impl->m_kSceneTexture->GetWidth(), 1280u);
    // The drawing order of one frame.
    Build();
    EXPECT_EQ(Names(), "ZrPostProcessingEffect::InitClick ZrPostProcessingEffect::InitClick HDR.LogLumDownsampleX2 "
                       "HDR.LogLumDown2x2 HDR.LogLumDown2x2 HDR.LogLumDown2x2 HDR.LogLumDown2x2 HDR.LogLumDown2x2 "
                       "HDR.LogLumDown2x2 HDR.LogLumDown2x2 HDR.LogLumDown2x2 HDR.LogLumDown2x2 HDR.LogLumDown2x2Exp "
                       "HDR.LogLumDown2x2Exp HDR.BloomBrightDown2x2 HDR.BloomDown2x2 HDR.BloomDown2x2 "
                       "HDR.BloomDown2x2 HDR.BloomDown2x2 HDR.BloomDown2x2 HDR.BloomBlurHor HDR.BloomBlurVer "
                       "HDR.BloomBlurHor HDR.BloomBlurVer HDR.BloomBlurHor HDR.BloomBlurVer HDR.Tonemap "
                       "HDR.BloomFinal ");
    // An odd side gives extents slightly above 1.
    ZrPostProcessingClick* odd = Click("HDR.LogLumDown2x2", 3);
    ASSERT_NE(odd, nullptr);
    EXPECT_FLOAT_EQ(odd->GetHeightFactor(), 2.0f * 23.0f / 45.0f);
    EXPECT_STREQ(Click("HDR.BloomBrightDown2x2")->GetMaterial()->GetName().GetString(),
                 "TonemappedBrightDownsampleX2");
    EXPECT_EQ(Click("HDR.BloomBrightDown2x2")->GetConstantsSetterCount(), 4u);
    EXPECT_EQ(Click("HDR.LogLumDownsampleX2")->GetTexture(0), impl->m_kSceneTexture.Get());
}

TEST_F(ZrHighDynamicRangeEffectTest, QualitiesGiveRadiusAndLayersAndShortChainsOrSigmasWarn)
{
    const struct
    {
        u32 m_uQuality;
        u32 m_uRadius;
        u32 m_uLayers;
    } rows[] = {{1, 2, 2}, {2, 3, 3}, {3, 9, 4}, {0, 0, 0}};
    for (const auto& row : rows) {
        ZrSettings::SetUintUnsafe("ZR_BLOOM_QUALITY", row.m_uQuality);
        Hdr::Impl* impl = Build();
        ASSERT_NE(impl, nullptr) << row.m_uQuality;
        EXPECT_EQ(impl->m_uBlurRadius, row.m_uRadius) << row.m_uQuality;
        EXPECT_EQ(impl->m_uBloomLayers, row.m_uLayers) << row.m_uQuality;
    }
    // Bloom off still halves once for the bright pass and asks for the 0 variants.
    EXPECT_EQ(m_spEffect->GetImpl()->m_aBloomTargets.size(), 1u);
    EXPECT_STREQ(m_spEffect->GetImpl()->m_akMaterials[Hdr::Impl::MATERIAL_BLUR]->GetName().GetString(),
                 "Blur1DRadius0");
    EXPECT_STREQ(m_spEffect->GetImpl()->m_akMaterials[Hdr::Impl::MATERIAL_BLOOM_COMPOSITE]->GetName().GetString(),
                 "Bloom0Layers");
    EXPECT_EQ(Click("HDR.BloomFinal"), nullptr);

    ZrSettings::SetUintUnsafe("ZR_BLOOM_QUALITY", 1);
    const struct
    {
        f32 m_fSigma;
        u32 m_uRadius;
        const char* m_pWarning;
    } sigmas[] = {{0.2f, 1, nullptr}, {3.5f, 9, "Blur radius 11 clamped in range [1, 9]\n"}};
    for (const auto& row : sigmas) {
        ZrSettings::SetFloatUnsafe("ZR_BLOOM_LOW_BLUR_SIGMA", row.m_fSigma);
        const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ASSERT_NE(Build(), nullptr);
        EXPECT_EQ(m_spEffect->GetImpl()->m_uBlurRadius, row.m_uRadius);
        if (row.m_pWarning) {
            EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, row.m_pWarning), 1u);
        }
    }

    ZrSettings::SetUintUnsafe("ZR_BLOOM_QUALITY", 3);
    ZrSettings::SetUintUnsafe("ZR_BLOOM_HIGH_DOWNSCALE_COUNT", 3);
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_NE(Build(), nullptr);
    EXPECT_EQ(m_spEffect->GetImpl()->m_uBloomLayers, 3u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before,
                                  "Not enough downscale steps for 4 bloom layers (should be at least 4, only 3 "
                                  "available)- fallback to 3 bloom layers\n"),
              1u);

    // An unknown quality fails every build and keeps the effect dirty.
    ZrSettings::SetUintUnsafe("ZR_BLOOM_QUALITY", 7);
    EXPECT_EQ(Build(), nullptr);
    EXPECT_TRUE(m_spEffect->IsDirty());
}

TEST_F(ZrHighDynamicRangeEffectTest, SquareTexturesAndToneMappingOff)
{
    ZrSettings::SetBoolUnsafe("ZR_BLOOM_SQUARE_TEXTURES_ONLY", true);
    Hdr::Impl* impl = Build();
    ASSERT_NE(impl, nullptr);
    EXPECT_EQ(Sizes(impl->m_aBloomTargets), "640x640 320x320 160x160 80x80 40x40 20x20 ");
    // The chain shares the depth buffer made for its first target.
    EXPECT_NE(impl->m_kDepthStencil.Get(), nullptr);
    EXPECT_EQ(impl->m_aBloomTargets[3]->m_spGroup->GetDepthStencilBuffer(),
              impl->m_aBloomTargets[0]->m_spGroup->GetDepthStencilBuffer());

    ZrSettings::SetBoolUnsafe("ZR_BLOOM_SQUARE_TEXTURES_ONLY", false);
    ZrSettings::SetBoolUnsafe("ZR_HDR_TONEMAPPING_ENABLED", false);
    EXPECT_TRUE(m_spEffect->IsDirty());
    ASSERT_NE(Build(), nullptr);
    EXPECT_FALSE(m_spEffect->IsToneMappingEnabled());
    ZrPostProcessingClick* bright = Click("HDR.BloomBrightDown2x2");
    ASSERT_NE(bright, nullptr);
    EXPECT_STREQ(bright->GetMaterial()->GetName().GetString(), "BrightDownsampleX2");
    EXPECT_EQ(bright->GetConstantsSetterCount(), 3u);
    EXPECT_EQ(Click("HDR.Tonemap"), nullptr);
    ZrPostProcessingClick* blit = Click("HDR.Blit");
    ASSERT_NE(blit, nullptr);
    EXPECT_EQ(blit->GetConstantsSetterCount(), 0u);
    EXPECT_EQ(blit->GetRenderTargetGroup(), m_spOutput.Get());
    EXPECT_NE(Click("HDR.BloomFinal"), nullptr);
}

TEST_F(ZrHighDynamicRangeEffectTest, AdaptationAlternatesByFrameParityAndJumpsAfterAReset)
{
    Hdr::Impl* impl = Build();
    ASSERT_NE(impl, nullptr);
    ZrPostProcessingClick* even = Click("HDR.LogLumDown2x2Exp");
    ZrPostProcessingClick* odd = Click("HDR.LogLumDown2x2Exp", 1);
    ZrPostProcessingClick* tonemap = Click("HDR.Tonemap");
    ASSERT_TRUE(even && odd && tonemap);
    EXPECT_TRUE(even->GetValidator()->ValidateClick(even, 10));
    EXPECT_FALSE(odd->GetValidator()->ValidateClick(odd, 10));
    EXPECT_FALSE(even->GetValidator()->ValidateClick(even, 11));
    EXPECT_TRUE(odd->GetValidator()->ValidateClick(odd, 11));
    // Frame 10 writes texture 0 reading texture 1; the tone mapping reads texture 0.
    EXPECT_EQ(even->GetRenderTargetGroup()->GetBuffer(0), impl->m_akAdaptedLuminance[0]->GetBuffer());
    EXPECT_EQ(even->GetTexture(1), impl->m_akAdaptedLuminance[1].Get());
    EXPECT_EQ(odd->GetRenderTargetGroup()->GetBuffer(0), impl->m_akAdaptedLuminance[1]->GetBuffer());
    auto* exposure = static_cast<Hdr::ExposureSetter*>(tonemap->GetConstantsSetter(0));
    exposure->SetConstants(tonemap, 10, 1280, 720);
    EXPECT_EQ(tonemap->GetTexture(1), impl->m_akAdaptedLuminance[0].Get());
    exposure->SetConstants(tonemap, 11, 1280, 720);
    EXPECT_EQ(tonemap->GetTexture(1), impl->m_akAdaptedLuminance[1].Get());
    EXPECT_FLOAT_EQ(FloatOf("fExposure"), 2.0f);
    EXPECT_FLOAT_EQ(FloatOf("fWhiteLumSqr"), 5.0f);

    // After a reset the first frame may jump the whole range, later ones move by the frame time.
    ZrUpdateContext context;
    context.SetRealTimeDelta(0.04f);
    m_spEffect->Update(context);
    m_spEffect->Invalidate(false);
    ZrPostProcessingClick::ClearRecords();
    even->SetConstants(1, 1);
    EXPECT_FLOAT_EQ(FloatOf("fLumVelMax"), 19.99f);
    EXPECT_FLOAT_EQ(FloatOf("fLumAccMax"), 19.99f);
    EXPECT_FLOAT_EQ(FloatOf("fLumMin"), 0.01f);
    EXPECT_FLOAT_EQ(FloatOf("fLumMax"), 20.0f);
    even->SetConstants(1, 1);
    EXPECT_FLOAT_EQ(FloatOf("fLumVelMax"), 0.25f * 0.04f);
    EXPECT_FLOAT_EQ(FloatOf("fLumAccMax"), 0.25f * 0.04f);
    // The box kernel over the 2 x 2 level follows.
    EXPECT_NE(ZrPostProcessingClick::FindRecord("avOffsets"), nullptr);
    EXPECT_FLOAT_EQ(FloatOf("afWeights", 3), 0.25f);
}

TEST_F(ZrHighDynamicRangeEffectTest, LowBloomLayersTakeTheSmallestLevelsWithTheirScales)
{
    ZrSettings::SetUintUnsafe("ZR_BLOOM_QUALITY", 1);
    Hdr::Impl* impl = Build();
    ASSERT_NE(impl, nullptr);
    EXPECT_EQ(impl->m_aBloomTargets.size(), 7u);
    ZrPostProcessingClick* bloom = Click("HDR.BloomFinal");
    ASSERT_NE(bloom, nullptr);
    EXPECT_STREQ(bloom->GetMaterial()->GetName().GetString(), "Bloom2Layers");
    auto* composite = static_cast<Hdr::BloomCompositeSetter*>(bloom->GetConstantsSetter(0));
    ASSERT_EQ(composite->GetLayerCount(), 2u);
    EXPECT_EQ(bloom->GetTexture(1)->GetWidth(), 10u);
    EXPECT_EQ(bloom->GetTexture(1)->GetHeight(), 6u);
    EXPECT_EQ(bloom->GetTexture(2)->GetWidth(), 20u);
    EXPECT_EQ(bloom->GetTexture(2)->GetHeight(), 12u);
    for (u32 i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(composite->GetLayer(i).m_fScaleU, 1.0f) << i;
        EXPECT_FLOAT_EQ(composite->GetLayer(i).m_fScaleV, 0.9375f) << i;
    }
    EXPECT_STREQ(composite->GetLayer(1).m_acName, "fShader2Scale");
    ZrPostProcessingClick::ClearRecords();
    composite->SetConstants(bloom, 0, 1280, 720);
    EXPECT_FLOAT_EQ(FloatOf("fBloomBlendFactor"), 0.0549316f);
    EXPECT_FLOAT_EQ(FloatOf("fShader1Scale", 1), 0.9375f);
    // Room for four layers only.
    EXPECT_TRUE(composite->AddLayer(bloom, impl->m_kSceneTexture, 1.0f, 1.0f));
    EXPECT_TRUE(composite->AddLayer(bloom, impl->m_kSceneTexture, 1.0f, 1.0f));
    EXPECT_FALSE(composite->AddLayer(bloom, impl->m_kSceneTexture, 1.0f, 1.0f));
    EXPECT_EQ(composite->GetLayerCount(), 4u);
}

TEST_F(ZrHighDynamicRangeEffectTest, ASigmaOfZeroIsClampedToAKernelWithAllWeightInTheCentre)
{
    ZrSettings::SetUintUnsafe("ZR_BLOOM_QUALITY", 1);
    ZrSettings::SetFloatUnsafe("ZR_BLOOM_LOW_BLUR_SIGMA", 0.0f);
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_NE(Build(), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "Blur sigma is to low, clamped to 0.000010"), 1u);
    ZrPostProcessingClick* blur = Click("HDR.BloomBlurHor");
    ASSERT_NE(blur, nullptr);
    auto* setter = static_cast<ZrPostProcessingClick::KernelConstantsSetter*>(blur->GetConstantsSetter(0));
    const f32* offsets = nullptr;
    const f32* weights = nullptr;
    u32 count = 0;
    setter->GetKernel()->GetSamples(&offsets, &weights, &count);
    ASSERT_EQ(count, 3u); // radius 1
    EXPECT_FLOAT_EQ(weights[1], 1.0f);
    EXPECT_FLOAT_EQ(weights[0], 0.0f);
}
