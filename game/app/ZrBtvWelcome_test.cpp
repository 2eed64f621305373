// ZrBtvWelcome tests: the picture's fit in the window (letterbox, pillarbox, pan and scan) and a start without video.
#include "game/app/ZrBtvWelcome.h"

#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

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
