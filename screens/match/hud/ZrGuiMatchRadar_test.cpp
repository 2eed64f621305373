// ZrGuiMatchRadar tests: the layout of a 1.5 : 1 pitch in a 16 : 9 window, kept when the window changes until the
// next attach, and the match activity's teams and ball taken at attach and let go at detach.
#include "screens/match/hud/ZrGuiMatchRadar.h"

#include "app/ZrLevel.h"
#include "match/ZrMatchActivity.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

TEST(ZrGuiMatchRadarTest, TheRadarKeepsThePitchsProportionsUntilTheNextAttach)
{
    ZrTestStartSceneFramework();
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrMatchActivity> match(new ZrMatchActivity());
    ASSERT_TRUE(level->AttachActivity(match.Get()));
    ZrRefPtr<ZrGuiMatchRadar> radar(new ZrGuiMatchRadar());
    radar->SetPitchSize(90.0f, 60.0f);
    radar->SetWindowAspect(16.0f / 9.0f);
    ASSERT_TRUE(level->AttachComponent(radar.Get()));
    // h = 0.2, w = 0.2 x 1.5 x 9 / 16; the frame 0.0125 wider on every side.
    const ZrGuiMatchRadar::Rectangle& r = radar->GetRadarRectangle();
    EXPECT_NEAR(r.m_fWidth, 0.16875f, 1e-6f);
    EXPECT_NEAR(r.m_fHeight, 0.2f, 1e-6f);
    EXPECT_NEAR(r.m_fX + r.m_fWidth / 2.0f, 0.8f, 1e-6f);
    EXPECT_NEAR(r.m_fY + r.m_fHeight / 2.0f, 0.75f, 1e-6f);
    const ZrGuiMatchRadar::Rectangle& f = radar->GetFrameRectangle();
    EXPECT_NEAR(f.m_fWidth, 0.19375f, 1e-6f);
    EXPECT_NEAR(f.m_fHeight, 0.225f, 1e-6f);
    EXPECT_NEAR(f.m_fX, r.m_fX - 0.0125f, 1e-6f);
    EXPECT_NEAR(radar->GetPlayerMarkerSize(), 0.2f * 0.0375f, 1e-7f);
    EXPECT_NEAR(radar->GetBallMarkerSize(), 0.2f * 0.025f, 1e-7f);
    EXPECT_FLOAT_EQ(radar->GetHomeColour().m_fR, 0.8f);
    EXPECT_FLOAT_EQ(radar->GetAwayColour().m_fB, 0.8f);

    // A 4 : 3 window after the attach changes nothing until the next one.
    radar->SetWindowAspect(4.0f / 3.0f);
    EXPECT_NEAR(radar->GetRadarRectangle().m_fWidth, 0.16875f, 1e-6f);
    ASSERT_TRUE(level->DetachComponent(radar.Get()));
    EXPECT_EQ(radar->GetBall(), nullptr);
    ASSERT_TRUE(level->AttachComponent(radar.Get()));
    EXPECT_NEAR(radar->GetRadarRectangle().m_fWidth, 0.225f, 1e-6f);
    level->DetachAllComponents(false);
}
