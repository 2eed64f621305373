// ZrMatchSlowMotionManager tests: the bar refills only while play runs normally and slow motion is off, an empty
// cooldown fills it at once, and slow motion pauses the screen's logic once, also with a match activity the level
// took after the manager was attached.
#include "match/ZrMatchSlowMotionManager.h"

#include "app/ZrLevel.h"
#include "app/ZrScreen.h"
#include "core/ZrSettings.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchReplayManager.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrTestMatchLevel.h"

#include <gtest/gtest.h>

namespace
{
class MatchSlowMotionTest : public testing::Test, protected ZrTestMatchLevel
{
protected:
    void SetUp() override
    {
        m_kScreen = new ZrScreen();
        m_kManager = new ZrMatchSlowMotionManager();
        m_kManager->SetLevel(m_kLevel.Get());
        ASSERT_TRUE(m_kScreen->AttachComponent(m_kManager.Get()));
    }
    void TearDown() override { m_kScreen->DetachAllComponents(false); }
    void Step(f32 seconds)
    {
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(seconds);
        m_kManager->Update(context);
    }

    ZrRefPtr<ZrScreen> m_kScreen;
    ZrRefPtr<ZrMatchSlowMotionManager> m_kManager;
};
} // namespace

TEST_F(MatchSlowMotionTest, TheBarRefillsTenPointsASecondOnlyWhilePlayRunsNormally)
{
    EXPECT_EQ(m_kManager->GetBar(), 100.0f);
    const struct
    {
        u32 m_uState;
        bool m_bAllowed;
    } states[] = {{3, false}, {4, true}, {20, true}, {33, true}, {34, false}};
    for (const auto& s : states) {
        m_kActivity->SetMatchState(s.m_uState);
        m_kManager->SetBar(0.0f);
        Step(0.5f);
        EXPECT_EQ(m_kManager->IsAllowed(), s.m_bAllowed) << s.m_uState;
        EXPECT_FLOAT_EQ(m_kManager->GetBar(), s.m_bAllowed ? 5.0f : 0.0f) << s.m_uState;
    }
    // Never beyond the maximum.
    m_kActivity->SetMatchState(4);
    m_kManager->SetBar(99.0f);
    Step(1.0f);
    EXPECT_EQ(m_kManager->GetBar(), 100.0f);

    // Not while slow motion is on, nor during a replay.
    m_kManager->SetBar(10.0f);
    m_kManager->StartSlowMotion();
    Step(1.0f);
    EXPECT_EQ(m_kManager->GetBar(), 10.0f);
    m_kManager->StopSlowMotion();
    ZrRefPtr<ZrMatchReplayManager> replays(new ZrMatchReplayManager());
    ASSERT_TRUE(m_kLevel->AttachComponent(replays.Get()));
    replays->StartReplay(true);
    Step(1.0f);
    EXPECT_FALSE(m_kManager->IsAllowed());
    EXPECT_EQ(m_kManager->GetBar(), 10.0f);
    replays->StopReplay();
    Step(1.0f);
    EXPECT_FLOAT_EQ(m_kManager->GetBar(), 20.0f);

    // A cooldown of 0 fills the bar at the first allowed update.
    ZrSettings::SetFloat("ZR_MATCH_COMMANDS_COOLDOWN_SEC", ZrSettings::RIGHTS_CONFIG, 0.0f);
    Step(0.0f);
    ZrSettings::SetFloat("ZR_MATCH_COMMANDS_COOLDOWN_SEC", ZrSettings::RIGHTS_CONFIG, 10.0f);
    EXPECT_EQ(m_kManager->GetBar(), 100.0f);
}

TEST_F(MatchSlowMotionTest, SlowMotionPausesTheScreensLogicOnce)
{
    m_kManager->StopSlowMotion();
    EXPECT_FALSE(m_kManager->IsActive());
    EXPECT_FALSE(m_kScreen->IsLogicPaused());
    m_kManager->StartSlowMotion();
    m_kManager->StartSlowMotion();
    EXPECT_TRUE(m_kManager->IsActive());
    EXPECT_TRUE(m_kScreen->IsLogicPaused());
    m_kManager->StopSlowMotion();
    EXPECT_FALSE(m_kScreen->IsLogicPaused());
    m_kManager->StopSlowMotion();
    EXPECT_FALSE(m_kScreen->IsLogicPaused());
}

// The match screen attaches the manager before its level has the match activity: the activity the level takes
// afterwards is the one slow motion holds (the screen's logic paused) and the bar refills by; before it, slow motion
// only turns the manager's flag.
TEST(MatchSlowMotionLateActivityTest, AnActivityTheLevelTakesAfterTheAttachIsTheOneSlowMotionHolds)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrScreen> screen(new ZrScreen());
    ZrRefPtr<ZrMatchSlowMotionManager> manager(new ZrMatchSlowMotionManager());
    manager->SetLevel(level.Get());
    ASSERT_TRUE(screen->AttachComponent(manager.Get()));
    manager->StartSlowMotion();
    EXPECT_TRUE(manager->IsActive());
    EXPECT_FALSE(screen->IsLogicPaused()) << "no match to hold yet";
    manager->StopSlowMotion();

    ZrRefPtr<ZrMatchActivity> activity(new ZrMatchActivity());
    ASSERT_TRUE(level->AttachActivity(activity.Get()));
    activity->SetMatchState(4);
    manager->SetBar(0.0f);
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(1.0f);
    manager->Update(context);
    EXPECT_TRUE(manager->IsAllowed());
    EXPECT_FLOAT_EQ(manager->GetBar(), 10.0f);
    manager->StartSlowMotion();
    EXPECT_TRUE(screen->IsLogicPaused());
    manager->StopSlowMotion();
    EXPECT_FALSE(screen->IsLogicPaused());
    screen->DetachAllComponents(false);
    level->DetachAll();
}
