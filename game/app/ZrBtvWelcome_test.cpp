// ZrBtvWelcome tests: the picture's fit in the window (letterbox, pillarbox, pan and scan), a start without video,
// and the generated welcome played to its end.
#include "game/app/ZrBtvWelcome.h"

#include "app/ZrRendererConfigWin32.h"
#include "app/ZrRendererManager.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrSettings.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <string>

TEST(ZrBtvWelcomeTest, TheVideoIsFittedToTheWindow)
{
    const f32 wide = (1.0f - (16.0f / 9.0f) / 2.35f) / 2.0f;
    const struct
    {
        const char* m_pName;
        f32 m_fVideoWidth, m_fVideoHeight, m_fWindowWidth, m_fWindowHeight;
        bool m_bPanScan;
        ZrBtvWelcome::Fit m_kExpected;
    } cases[] = {
        // 4:3 in 16:9: an eighth of the width stays black on each side, pan and scan or not.
        {"4:3 in 16:9", 640, 480, 1920, 1080, true, {0.125f, 0.0f, 0.75f, 1.0f, 0.0f}},
        {"4:3 in 16:9 boxed", 640, 480, 1920, 1080, false, {0.125f, 0.0f, 0.75f, 1.0f, 0.0f}},
        // 2.35:1 in 16:9: pan and scan fills the window and crops the sides; without it, bars above and below.
        {"2.35:1 pan and scan", 2350, 1000, 1920, 1080, true, {0.0f, 0.0f, 1.0f, 1.0f, wide}},
        {"2.35:1 letterbox", 2350, 1000, 1920, 1080, false,
         {0.0f, wide, 1.0f, 1.0f - 2.0f * wide, 0.0f}},
        {"same shape", 1280, 720, 1920, 1080, true, {0.0f, 0.0f, 1.0f, 1.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        const ZrBtvWelcome::Fit fit =
            ZrBtvWelcome::ComputeFit(c.m_fVideoWidth, c.m_fVideoHeight, c.m_fWindowWidth, c.m_fWindowHeight, c.m_bPanScan);
        EXPECT_NEAR(fit.m_fLeft, c.m_kExpected.m_fLeft, 1e-4f) << c.m_pName;
        EXPECT_NEAR(fit.m_fTop, c.m_kExpected.m_fTop, 1e-4f) << c.m_pName;
        EXPECT_NEAR(fit.m_fWidth, c.m_kExpected.m_fWidth, 1e-4f) << c.m_pName;
        EXPECT_NEAR(fit.m_fHeight, c.m_kExpected.m_fHeight, 1e-4f) << c.m_pName;
        EXPECT_NEAR(fit.m_fCrop, c.m_kExpected.m_fCrop, 1e-4f) << c.m_pName;
    }
    EXPECT_NEAR(wide, (1.0f - 1.778f / 2.35f) / 2.0f, 1e-4f);
}

TEST(ZrBtvWelcomeTest, WithoutAVideoTheWelcomeFailsAndCountsAsFinished)
{
    ZrTestStartSceneFramework();
    ZrVideoManager::Create();
    ZrRefPtr<ZrBtvWelcome> welcome(new ZrBtvWelcome());
    EXPECT_FALSE(welcome->Start());
    EXPECT_TRUE(welcome->IsFinished());
    EXPECT_TRUE(welcome->Stop());
    ZrVideoManager::Destroy();
}

// The generated welcome: it opens with picture and sound, fits a 16:9 window pillarboxed, plays on the video worker
// to its end and counts as finished; its stop releases it and the worker with it.
TEST(ZrBtvWelcomeTest, TheWelcomeVideoPlaysToItsEndAndFinishes)
{
    ZrTestStartSceneFramework();
    ASSERT_TRUE(ZrStartAudioForTests(BTV_AUDIO_DIR));
    ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
    config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
    config->m_uWidth = 1280;
    config->m_uHeight = 720;
    config->m_fAspectRatio = 16.0f / 9.0f;
    const bool ownRenderer = !ZrRendererManager::Get();
    if (ownRenderer) {
        ASSERT_TRUE(ZrRendererManager::Create(config.Get()));
    }
    ZrVideoManager::Create();
    ZrString16 path;
    path.FromUtf8(BTV_GAMEDATA_BUILD_DIR "/Videos/welcome.ogv");
    ZrSettings::SetString16Value("ZR_LAUNCHPAD_WELCOME_VIDEO_PATH", ZrSettings::RIGHTS_CONFIG, path);
    {
        ZrRefPtr<ZrBtvWelcome> welcome(new ZrBtvWelcome());
        ASSERT_TRUE(welcome->Start());
        EXPECT_FALSE(welcome->IsFinished());
        EXPECT_TRUE(ZrVideoManager::Get()->HasWorker());
        const f32 screenWidth = static_cast<f32>(ZrRendererManager::Get()->GetScreenWidth());
        const f32 screenHeight = static_cast<f32>(ZrRendererManager::Get()->GetStoredHeight());
        const ZrBtvWelcome::Fit expected = ZrBtvWelcome::ComputeFit(320.0f, 240.0f, screenWidth, screenHeight, true);
        EXPECT_NEAR(welcome->GetFit().m_fWidth, expected.m_fWidth, 1e-5f);
        // Two seconds of video on the worker's clock; the main thread uploads meanwhile.
        for (u32 i = 0; i < 400 && !welcome->IsFinished(); ++i) {
            ZrVideoManager::Get()->UpdateTextures();
            ZrSleep(10);
        }
        EXPECT_TRUE(welcome->IsFinished());
        EXPECT_TRUE(welcome->Stop());
        EXPECT_FALSE(ZrVideoManager::Get()->HasWorker());
        EXPECT_EQ(ZrVideoManager::Get()->GetRegisteredCount(), 0u);
    }
    // A movie file gone missing: one line and one message, no video, and the welcome counts as finished, so the game
    // goes on to its menu.
    path.FromUtf8(BTV_GAMEDATA_BUILD_DIR "/Videos/gone.ogv");
    ZrSettings::SetString16Value("ZR_LAUNCHPAD_WELCOME_VIDEO_PATH", ZrSettings::RIGHTS_CONFIG, path);
    {
        ZrRefPtr<ZrBtvWelcome> welcome(new ZrBtvWelcome());
        testing::internal::CaptureStderr();
        EXPECT_FALSE(welcome->Start());
        const std::string said = testing::internal::GetCapturedStderr();
        // The message box goes through the application's error callback, which the program sets.
        EXPECT_EQ(said, "btv: the welcome movie " BTV_GAMEDATA_BUILD_DIR "/Videos/gone.ogv is missing; the game goes on "
                        "without it\n");
        EXPECT_TRUE(welcome->IsFinished());
        EXPECT_EQ(ZrVideoManager::Get()->GetRegisteredCount(), 0u);
    }
    ZrSettings::SetString16Value("ZR_LAUNCHPAD_WELCOME_VIDEO_PATH", ZrSettings::RIGHTS_CONFIG,
                                 ZrConstString16(u"Videos/welcome.ogv"));
    ZrVideoManager::Destroy();
    if (ownRenderer)
        ZrRendererManager::Destroy();
    ZrStopAudioForTests();
}
