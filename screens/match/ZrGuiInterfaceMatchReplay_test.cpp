// ZrGuiInterfaceMatchReplay tests over the bundled bar layout and clip: both movies start hidden, playing shows them
// with the slider following the replay, the manager's hide flag keeps the bar away, pause lets the slider place the
// replay (held below its end), play resumes, showing starts on play, the close button asks for the replay's stop and
// detaching switches the replay off; a clip that does not load fails the initialisation.
#include "screens/match/ZrGuiInterfaceMatchReplay.h"

#include "animation/ZrReplayTimeLineComponent.h"
#include "animation/ZrReplayTimeLineManager.h"
#include "animation/ZrReplayTimeLineManagerComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiSlider.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchReplayManager.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrReplayMatchLevel.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestMatchDay.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{
class MatchReplayBarTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        const std::string data = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : {"Flash/ZrTheme.gfx", "Flash/ReplayBar.gfx", "Flash/ReplayClip.gfx",
                                 "Flash/Gui/MatchReplay/ReplayBar.xml"})
            WriteFile(Work() / file, ReadFile(data + "/" + file));
        ZrReplayTimeLineManager::Destroy();
        ZrReplayTimeLineManager::Create();
        m_pLines = ZrReplayTimeLineManager::Instance();
        m_pEvents = ZrEventsManager::Instance();
        m_pEvents->Subscribe(&g_kEventGameMatchReplayStop, ZrEventDelegate{this, &OnStop});
        ZrTestDispatchEvents();
    }
    void TearDown() override
    {
        m_kBar = nullptr;
        m_pEvents->Unsubscribe(&g_kEventGameMatchReplayStop, ZrEventDelegate{this, &OnStop});
        ZrTestDispatchEvents();
        ZrReplayTimeLineManager::Destroy();
        ZrGuiLayoutFixture::TearDown();
    }
    static void OnStop(void* self, const ZrEventMessage&)
    {
        auto* test = static_cast<MatchReplayBarTest*>(self);
        ++test->m_uStops;
        // As the match screen does on the event.
        if (test->m_kReplays)
            test->m_kReplays->StopReplay();
    }

    ZrGuiInterfaceMatchReplay& Open()
    {
        m_kBar = new ZrGuiInterfaceMatchReplay();
        EXPECT_TRUE(m_kBar->Initialise());
        EXPECT_EQ(m_kBar->GetStatus(), ZrGuiInterface::LOADED);
        return *m_kBar;
    }
    u32 ClipFrame() const
    {
        ZrFlashOverlayMovie* clip = m_kBar->GetClip();
        clip->Lock();
        const u32 frame = clip->GetView()->GetCurrentFrame();
        clip->Unlock();
        return frame;
    }
    bool ClipShown() const { return m_kBar->GetClip()->IsVisible(); }

    ZrReplayTimeLineManager* m_pLines = nullptr;
    ZrEventsManager* m_pEvents = nullptr;
    ZrRefPtr<ZrGuiInterfaceMatchReplay> m_kBar;
    u32 m_uStops = 0;
    ZrRefPtr<ZrMatchReplayManager> m_kReplays;
};

// A match level headless: the activity with the keeper of the time lines, a ball whose x the test moves by the
// activity's time while the match runs, the replay manager, and the bar updated after the clock as the GUI manager
// does.
class MatchReplayBarPlaybackTest : public MatchReplayBarTest
{
protected:
    static constexpr f32 STEP = 0.04f;
    void SetUp() override
    {
        MatchReplayBarTest::SetUp();
        ZrStartObjectModelForTests();
        m_kBall = new ZrEntity();
        ZrBuildReplayMatchLevel(m_kLevel, m_kActivity, m_kLineKeeper, *m_kBall, m_kBallLine, m_kReplays);
        if (HasFatalFailure())
            return;
        ZrTestDispatchEvents();
    }
    void TearDown() override
    {
        m_kBar = nullptr;
        m_kActivity->DetachAllEntities();
        m_kLevel->DetachAll();
        ZrTestDispatchEvents();
        m_kReplays = nullptr;
        m_kBallLine = nullptr;
        m_kBall = nullptr;
        m_kLineKeeper = nullptr;
        m_kActivity = nullptr;
        m_kLevel = nullptr;
        MatchReplayBarTest::TearDown();
    }
    void Step()
    {
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(STEP);
        const bool running = m_kActivity->IsRunning();
        if (running) {
            m_kBall->SetTranslation(ZrVec3(0.5f * m_kActivity->GetActivityTime(), 0.0f, 0.0f));
            m_kActivity->Update(context);
        }
        m_kReplays->Update(context);
        m_pLines->Update(context, nullptr, running);
        if (m_kBar)
            m_kBar->Update();
        ZrTestDispatchEvents();
    }
    f32 BallX() const { return m_kBall->GetTranslation().m_fX; }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrMatchActivity> m_kActivity;
    ZrRefPtr<ZrReplayTimeLineManagerComponent> m_kLineKeeper;
    ZrRefPtr<ZrEntity> m_kBall;
    ZrRefPtr<ZrReplayTimeLineComponent> m_kBallLine;
};
} // namespace

TEST_F(MatchReplayBarTest, PlayingShowsBothMoviesAndTheSliderFollowsTheReplay)
{
    ZrGuiInterfaceMatchReplay& bar = Open();
    ASSERT_TRUE(bar.GetSlider() && bar.GetToggle() && bar.GetClip());
    EXPECT_FALSE(bar.IsEnabled());
    EXPECT_FALSE(ClipShown());
    EXPECT_EQ(ClipFrame(), 0u);
    EXPECT_EQ(bar.GetSlider()->GetValue(), 0);
    EXPECT_EQ(bar.GetSlider()->GetMaximum(), 1000);
    auto* close = ZrRttiKindCast<ZrGuiButton>(bar.GetBar()->FindChildByName(ZrConstString8("closeButton"), true));
    ASSERT_TRUE(close);
    EXPECT_EQ(close->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 1u);

    // Live: nothing shows, however the interface is set.
    bar.SetVisible(true);
    bar.Update();
    EXPECT_FALSE(bar.IsEnabled());
    EXPECT_FALSE(ClipShown());

    m_pLines->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
    m_pLines->SetPosition(0.25f);
    bar.Update();
    EXPECT_TRUE(bar.IsEnabled());
    EXPECT_TRUE(ClipShown());
    EXPECT_EQ(ClipFrame(), 1u);
    EXPECT_EQ(bar.GetSlider()->GetValue(), 250);
    m_pLines->SetPosition(0.6666f);
    bar.Update();
    EXPECT_EQ(bar.GetSlider()->GetValue(), 666) << "truncated toward zero";
    EXPECT_EQ(m_pLines->GetMode(), ZrReplayTimeLineManager::MODE_PLAYING);

    // The interface hidden while playing: both movies go as in live play.
    bar.SetVisible(false);
    bar.Update();
    EXPECT_FALSE(bar.IsEnabled());
    EXPECT_FALSE(ClipShown());
    EXPECT_EQ(ClipFrame(), 0u);

    // Back to live: hidden and the clip on its first frame.
    bar.SetVisible(true);
    bar.Update();
    EXPECT_TRUE(bar.IsEnabled());
    m_pLines->SetMode(ZrReplayTimeLineManager::MODE_LIVE);
    bar.Update();
    EXPECT_FALSE(bar.IsEnabled());
    EXPECT_FALSE(ClipShown());
    EXPECT_EQ(ClipFrame(), 0u);
}

TEST_F(MatchReplayBarTest, TheHideFlagShowsTheClipWithoutTheBarAndLeavesTheToggleUnread)
{
    ZrGuiInterfaceMatchReplay& bar = Open();
    bar.SetVisible(true);
    m_pLines->SetBarHidden(true);
    m_pLines->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
    m_pLines->SetPosition(0.5f);
    bar.GetToggle()->SetChecked(false);
    bar.Update();
    EXPECT_TRUE(ClipShown());
    EXPECT_EQ(ClipFrame(), 1u);
    EXPECT_FALSE(bar.IsEnabled());
    EXPECT_EQ(m_pLines->GetMode(), ZrReplayTimeLineManager::MODE_PLAYING) << "the unchecked toggle was not read";
    EXPECT_EQ(bar.GetSlider()->GetValue(), 0);
    m_pLines->SetBarHidden(false);
    bar.Update();
    EXPECT_TRUE(bar.IsEnabled());
    EXPECT_EQ(m_pLines->GetMode(), ZrReplayTimeLineManager::MODE_PAUSED) << "now read: pause";
}

TEST_F(MatchReplayBarTest, PausedTheSliderPlacesTheReplayHeldBelowItsEndAndPlayResumes)
{
    ZrGuiInterfaceMatchReplay& bar = Open();
    bar.SetVisible(true);
    EXPECT_TRUE(bar.GetToggle()->IsChecked()) << "showing starts on play";
    m_pLines->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
    bar.Update();
    bar.GetToggle()->SetChecked(false);
    bar.Update();
    ASSERT_EQ(m_pLines->GetMode(), ZrReplayTimeLineManager::MODE_PAUSED);
    const struct
    {
        i32 m_iValue;
        f32 m_fPosition;
    } cases[] = {{500, 0.5f}, {0, 0.0f}, {-40, 0.0f}, {999, 0.999f}, {1000, 0.999f}, {5000, 0.999f}, {1, 0.001f}};
    for (const auto& c : cases) {
        bar.GetSlider()->SetValue(c.m_iValue);
        bar.Update();
        EXPECT_FLOAT_EQ(m_pLines->GetPosition(), c.m_fPosition) << c.m_iValue;
        EXPECT_EQ(m_pLines->GetMode(), ZrReplayTimeLineManager::MODE_PAUSED);
    }
    // Paused, the movies stay as they were.
    EXPECT_TRUE(bar.IsEnabled());
    EXPECT_TRUE(ClipShown());
    bar.GetToggle()->SetChecked(true);
    bar.Update();
    EXPECT_EQ(m_pLines->GetMode(), ZrReplayTimeLineManager::MODE_PLAYING);
    EXPECT_FLOAT_EQ(m_pLines->GetPosition(), 0.001f) << "play goes on from where the slider left it";
    // Hidden and shown again while paused: the toggle is back on play, so the next update plays.
    m_pLines->SetMode(ZrReplayTimeLineManager::MODE_PAUSED);
    bar.GetToggle()->SetChecked(false);
    bar.SetVisible(false);
    bar.SetVisible(true);
    EXPECT_TRUE(bar.GetToggle()->IsChecked());
    bar.Update();
    EXPECT_EQ(m_pLines->GetMode(), ZrReplayTimeLineManager::MODE_PLAYING);
}

TEST(MatchReplayBarPositionTest, ASliderValueOverItsMaximumIsHeldBelowTheEndAndAMaximumOfZeroGivesTheStart)
{
    const struct
    {
        i32 m_iValue, m_iMaximum;
        f32 m_fPosition;
    } cases[] = {{0, 0, 0.0f},  {7, 0, 0.0f},   {-3, 0, 0.0f},   {3, -5, 0.0f}, {4, 4, 0.75f},
                 {1, 2, 0.5f},  {9, 1, 0.0f},   {-1, 10, 0.0f},  {std::numeric_limits<i32>::max(), 100, 0.99f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ZrGuiInterfaceMatchReplay::SliderPosition(c.m_iValue, c.m_iMaximum), c.m_fPosition)
            << c.m_iValue << " / " << c.m_iMaximum;
}

TEST_F(MatchReplayBarTest, TheCloseButtonAsksForTheStopAndDetachingSwitchesTheReplayOff)
{
    ZrGuiInterfaceMatchReplay& bar = Open();
    bar.SetVisible(true);
    m_pLines->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
    bar.Update();
    auto* close = ZrRttiKindCast<ZrGuiButton>(bar.GetBar()->FindChildByName(ZrConstString8("closeButton"), true));
    ASSERT_TRUE(close);
    close->OnEvent(ZrGuiButton::EVENT_CLICK, nullptr, 0);
    ZrTestDispatchEvents();
    EXPECT_EQ(m_uStops, 1u);
    EXPECT_EQ(m_pLines->GetMode(), ZrReplayTimeLineManager::MODE_PLAYING) << "the match flow stops it, not the bar";
    bar.Detach();
    EXPECT_EQ(m_pLines->GetMode(), ZrReplayTimeLineManager::MODE_LIVE);
    EXPECT_EQ(close->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 0u);
    close->OnEvent(ZrGuiButton::EVENT_CLICK, nullptr, 0);
    ZrTestDispatchEvents();
    EXPECT_EQ(m_uStops, 1u);
    bar.Detach();
    EXPECT_EQ(close->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 0u);
}

TEST_F(MatchReplayBarTest, AClipThatDoesNotLoadFailsTheInitialisation)
{
    std::filesystem::remove(Work() / "Flash/ReplayClip.gfx");
    m_kBar = new ZrGuiInterfaceMatchReplay();
    EXPECT_FALSE(m_kBar->Initialise());
    EXPECT_NE(m_kBar->GetStatus(), ZrGuiInterface::LOADED);
    EXPECT_FALSE(m_kBar->GetClip());
}

TEST_F(MatchReplayBarPlaybackTest, TheBarPausesTheReplayItsSliderMovesTheBallAndItsCloseReturnsToLivePlay)
{
    ZrGuiInterfaceMatchReplay& bar = Open();
    for (u32 i = 0; i < 250; ++i)
        Step();
    const f32 liveX = BallX();
    ASSERT_GT(liveX, 4.0f);
    m_kReplays->StartReplay(false);
    bar.SetVisible(true);
    for (u32 i = 0; i < 10; ++i)
        Step();
    ASSERT_EQ(m_pLines->GetMode(), ZrReplayTimeLineManager::MODE_PLAYING);
    ASSERT_FALSE(m_kActivity->IsRunning());
    const f32 liveTime = m_kActivity->GetActivityTime();
    EXPECT_TRUE(bar.IsEnabled());
    EXPECT_EQ(ClipFrame(), 1u);
    EXPECT_EQ(bar.GetSlider()->GetValue(), i32(1000.0f * m_pLines->GetPosition()));
    EXPECT_LT(BallX(), liveX) << "the ball is shown back in the replay";

    // Pause, then the slider at a quarter and at three quarters: the ball stands where the replay was then.
    bar.GetToggle()->SetChecked(false);
    Step();
    ASSERT_EQ(m_pLines->GetMode(), ZrReplayTimeLineManager::MODE_PAUSED);
    f32 shown[2] = {};
    const i32 values[2] = {250, 750};
    for (u32 k = 0; k < 2; ++k) {
        bar.GetSlider()->SetValue(values[k]);
        for (u32 i = 0; i < 3; ++i)
            Step();
        EXPECT_FLOAT_EQ(m_pLines->GetPosition(), f32(values[k]) / 1000.0f);
        shown[k] = BallX();
        // The test sets the ball from the time before the activity's step: one step's motion behind.
        EXPECT_NEAR(shown[k], 0.5f * (m_kLineKeeper->GetReplayTime() - STEP), 1e-3f) << values[k];
        Step();
        EXPECT_EQ(BallX(), shown[k]) << "paused, the ball holds";
        EXPECT_EQ(m_pLines->GetMode(), ZrReplayTimeLineManager::MODE_PAUSED);
    }
    EXPECT_GT(shown[1], shown[0]);
    EXPECT_EQ(m_kActivity->GetActivityTime(), liveTime) << "the match does not run while the bar moves the replay";

    // Play again from three quarters, then close: the stop is asked once and live play goes on where it stopped.
    bar.GetToggle()->SetChecked(true);
    Step();
    Step();
    EXPECT_EQ(m_pLines->GetMode(), ZrReplayTimeLineManager::MODE_PLAYING);
    EXPECT_GT(m_pLines->GetPosition(), 0.75f);
    EXPECT_GT(BallX(), shown[1]);
    auto* close = ZrRttiKindCast<ZrGuiButton>(bar.GetBar()->FindChildByName(ZrConstString8("closeButton"), true));
    ASSERT_TRUE(close);
    close->OnEvent(ZrGuiButton::EVENT_CLICK, nullptr, 0);
    ZrTestDispatchEvents();
    EXPECT_EQ(m_uStops, 1u);
    for (u32 i = 0; i < 3 && m_pLines->GetMode() != ZrReplayTimeLineManager::MODE_LIVE; ++i)
        Step();
    Step();
    EXPECT_EQ(m_pLines->GetMode(), ZrReplayTimeLineManager::MODE_LIVE);
    EXPECT_FALSE(m_kReplays->IsReplaying());
    EXPECT_TRUE(m_kActivity->IsRunning());
    EXPECT_FALSE(bar.IsEnabled());
    EXPECT_FALSE(ClipShown());
    EXPECT_EQ(ClipFrame(), 0u);
    EXPECT_GE(m_kActivity->GetActivityTime(), liveTime);
    EXPECT_LE(m_kActivity->GetActivityTime(), liveTime + 2.0f * STEP);
}

TEST_F(MatchReplayBarTest, ItIsAClassOfTheGameWhoseScriptMethodIsEnabledAnswersWhetherTheBarShows)
{
    // The object model's start registers the module's classes; the whole application module would leave its services
    // (the pitches among them) for the tests after this one.
    ZrStartSceneForTests();
    const auto* type =
        static_cast<const ZrRttiGenericClass*>(ZrRttiManager::GetRttiByName("ZrGuiInterfaceMatchReplay"));
    ASSERT_EQ(type, ZrGuiInterfaceMatchReplay::GetStaticRtti());
    EXPECT_TRUE(ZrRttiClass::IsKindOf(type, ZrGui2dInterface::GetStaticRtti()));
    ASSERT_EQ(type->m_uMethodCount, 1u);
    EXPECT_EQ(ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, "IsEnabled"), 0);
    ZrGuiInterfaceMatchReplay& bar = Open();
    EXPECT_EQ(bar.GetRtti(), type);
}
