// ZrVideoConfiguration tests: what a changed configuration applies, stores and rebuilds, recorded through the
// rendering services.
#include "game/app/ZrBtvApp.h"

#include "app/ZrRenderingServices.h"
#include "core/ZrSettings.h"
#include "game/app/ZrAppScreensModule.h"
#include "render/ZrSceneBaker.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class ZrRecordingServices : public ZrRenderingServices
{
public:
    void SetShadows(bool enabled, u32 level) override { m_vShadows.push_back({enabled, level}); }
    bool SetMaxAnisotropy(u32 anisotropy) override
    {
        m_vAnisotropy.push_back(anisotropy);
        return true;
    }
    bool SetVegetationQuality(u32 quality) override
    {
        m_vVegetation.push_back(quality);
        return true;
    }
    void SetModelLodMultiplier(f32 multiplier) override { m_vLod.push_back(multiplier); }
    void UnloadAllShaders() override { ++m_uShaderUnloads; }

    struct Shadows
    {
        bool m_bEnabled;
        u32 m_uLevel;
    };
    std::vector<Shadows> m_vShadows;
    std::vector<u32> m_vAnisotropy;
    std::vector<u32> m_vVegetation;
    std::vector<f32> m_vLod;
    u32 m_uShaderUnloads = 0;
};

class ZrVideoConfigurationTest : public testing::Test
{
protected:
    using Video = ZrGameApplication::VideoConfiguration;

    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(GetApplicationModule());
        ZrRenderingServices::Install(&m_kServices);
        ZrSceneBaker::Create();
        m_kSaved.ReadFromSettings();
        m_pApp = new ZrBtvApp();
        m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        WriteSettings(m_kSaved);
        delete m_pApp;
        ZrSceneBaker::Destroy();
        ZrRenderingServices::Install(nullptr);
    }
    static void WriteSettings(const Video& video)
    {
        ZrSettings::SetUintUnsafe("ZR_SHADOW_QUALITY", video.m_eShadowQuality);
        ZrSettings::SetUintUnsafe("ZR_ANISOTROPIC_FILTER_QUALITY", video.m_eAnisotropicFilterQuality);
        ZrSettings::SetUintUnsafe("ZR_MODELS_QUALITY", video.m_eModelsQuality);
        ZrSettings::SetFloatUnsafe("ZR_RENDERER_BRIGHTNESS", video.m_fBrightness);
    }
    // The stored configuration with one change.
    Video Current() const
    {
        Video video;
        video.ReadFromSettings();
        return video;
    }
    std::string Errors() const { return ZrTestLogTextAfter(ZrLogger::ERROR, m_uSequence); }

    ZrRecordingServices m_kServices;
    Video m_kSaved;
    ZrBtvApp* m_pApp = nullptr;
    u32 m_uSequence = 0;
};
} // namespace

TEST_F(ZrVideoConfigurationTest, ABrightnessChangeAloneRebuildsNothingAndIsStored)
{
    Video video = Current();
    video.m_fBrightness = 0.8f;
    EXPECT_TRUE(m_pApp->ApplyVideoConfiguration(video));
    EXPECT_EQ(m_kServices.m_uShaderUnloads, 0u);
    EXPECT_EQ(ZrSceneBaker::Get()->GetResetCount(), 0u);
    EXPECT_TRUE(m_kServices.m_vShadows.empty());
    EXPECT_FLOAT_EQ(ZrSettings::GetFloatUnsafe("ZR_RENDERER_BRIGHTNESS"), 0.8f);
}

TEST_F(ZrVideoConfigurationTest, ShadowsOffRebuildTheMaterialsAndALowerDetailDoesNot)
{
    const struct
    {
        u32 m_uFrom, m_uTo;
        bool m_bEnabled;
        u32 m_uLevel;
        u32 m_uRebuilds;
    } cases[] = {{3, 2, true, 1, 0}, {2, 1, true, 2, 0}, {1, 0, false, 0, 1}, {0, 3, true, 0, 1}};
    for (const auto& c : cases) {
        ZrSettings::SetUintUnsafe("ZR_SHADOW_QUALITY", c.m_uFrom);
        m_kServices = ZrRecordingServices();
        Video video = Current();
        video.m_eShadowQuality = static_cast<Video::Quality>(c.m_uTo);
        EXPECT_TRUE(m_pApp->ApplyVideoConfiguration(video));
        ASSERT_EQ(m_kServices.m_vShadows.size(), 1u) << c.m_uFrom << "->" << c.m_uTo;
        EXPECT_EQ(m_kServices.m_vShadows[0].m_bEnabled, c.m_bEnabled) << c.m_uFrom << "->" << c.m_uTo;
        EXPECT_EQ(m_kServices.m_vShadows[0].m_uLevel, c.m_uLevel) << c.m_uFrom << "->" << c.m_uTo;
        EXPECT_EQ(m_kServices.m_uShaderUnloads, c.m_uRebuilds) << c.m_uFrom << "->" << c.m_uTo;
        EXPECT_EQ(ZrSettings::GetUintUnsafe("ZR_SHADOW_QUALITY"), c.m_uTo);
    }
}

TEST_F(ZrVideoConfigurationTest, AnUnknownAnisotropicQualityIsRefusedWhileTheRestIsAppliedAndStored)
{
    ZrSettings::SetUintUnsafe("ZR_MODELS_QUALITY", 3);
    Video video = Current();
    video.m_eAnisotropicFilterQuality = static_cast<Video::AnisotropicFilterQuality>(5);
    video.m_eModelsQuality = Video::QUALITY_LOW;
    video.m_fBrightness = 0.3f;
    EXPECT_TRUE(m_pApp->ApplyVideoConfiguration(video));
    EXPECT_EQ(ZrTestCountIn(Errors(), "ApplyAnisotropicFilterConfiguration - invalid quality value\n"), 1u) << Errors();
    EXPECT_TRUE(m_kServices.m_vAnisotropy.empty());
    ASSERT_EQ(m_kServices.m_vLod.size(), 1u);
    EXPECT_FLOAT_EQ(m_kServices.m_vLod[0], 1.5f);
    EXPECT_EQ(ZrSettings::GetUintUnsafe("ZR_MODELS_QUALITY"), 1u);
    EXPECT_EQ(ZrSettings::GetUintUnsafe("ZR_ANISOTROPIC_FILTER_QUALITY"), 5u);
    EXPECT_FLOAT_EQ(ZrSettings::GetFloatUnsafe("ZR_RENDERER_BRIGHTNESS"), 0.3f);
}

TEST_F(ZrVideoConfigurationTest, ASettingThatIsNotThereIsReported)
{
    EXPECT_FALSE(ZrGameApplication::ApplySetting("ZR_NO_SUCH_SETTING", 1u));
    EXPECT_EQ(ZrTestCountIn(Errors(), "ApplySetting - \"ZR_NO_SUCH_SETTING\" setting not found\n"), 1u);
    EXPECT_FALSE(ZrGameApplication::ApplyShadowConfiguration(4));
    EXPECT_EQ(ZrTestCountIn(Errors(), "ApplyShadowConfiguration - invalid quality value\n"), 1u);
}
