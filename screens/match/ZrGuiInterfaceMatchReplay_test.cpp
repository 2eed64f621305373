// ZrGuiInterfaceMatchReplay tests over the bundled bar layout and clip: both movies start hidden, playing shows them
// with the slider following the replay, the manager's hide flag keeps the bar away, pause lets the slider place the
// replay (held below its end), play resumes, showing starts on play, the close button asks for the replay's stop and
// detaching switches the replay off; a clip that does not load fails the initialisation.
#include "screens/match/ZrGuiInterfaceMatchReplay.h"

#include "animation/ZrReplayTimeLineManager.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiSlider.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventsManager.h"
#include "tests/ZrGuiLayoutFixture.h"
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
    static void OnStop(void* self, const ZrEventMessage&) { ++static_cast<MatchReplayBarTest*>(self)->m_uStops; }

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
