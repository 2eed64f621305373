// ZrMatchGuiManager tests: the commands by the match state and the screen's permission, the score overlay after a
// restart, a replay hiding the windows, the teams presentation, a level without a fade and the camera transition.
#include "screens/match/ZrMatchGuiManager.h"

#include "gui/ZrGuiManager.h"

#include "app/ZrLevel.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrUpdateContext.h"
#include "gui/ZrFlashManager.h"
#include "screens/match/cameras/ZrMatchCameraManager.h"
#include "screens/match/cameras/ZrMatchCameraTransition.h"
#include "screens/match/hud/ZrGuiMatchRadar.h"
#include "screens/match/ZrMatchPlayerLabelsManager.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestMatchLevel.h"

#include <gtest/gtest.h>

namespace
{
class MatchGuiManagerTest : public testing::Test, protected ZrTestMatchLevel
{
protected:
    ZrMatchGuiManager* Attach()
    {
        m_kManager = new ZrMatchGuiManager();
        EXPECT_TRUE(m_kLevel->AttachComponent(m_kManager.Get()));
        EXPECT_TRUE(m_kManager->OpenMatchInterfaces());
        return m_kManager.Get();
    }
    void Enter(u32 state)
    {
        m_kActivity->SetMatchState(state);
        ZrUpdateContext context;
        m_kManager->Update(context);
    }
    bool CommandsShown() const { return m_kManager->GetCommandsGui()->IsVisible(); }

    ZrRefPtr<ZrMatchGuiManager> m_kManager;
};
} // namespace

TEST_F(MatchGuiManagerTest, TheCommandsShowOnlyWithTheGuiTheScreenAndTheMatchAllowingThem)
{
    ZrMatchGuiManager* gui = Attach();
    EXPECT_EQ(gui->GetMatch(), m_kActivity.Get());
    // Opened: the windows are shown, the commands and the HUD wait hidden.
    EXPECT_TRUE(gui->IsGuiVisible());
    EXPECT_FALSE(CommandsShown());
    EXPECT_FALSE(gui->GetHudGui()->IsVisible());

    gui->SetCommandsAllowed(true);
    EXPECT_FALSE(CommandsShown()) << "the match state allows nothing yet";
    Enter(4);
    EXPECT_TRUE(CommandsShown());
    gui->SetGuiVisible(false);
    EXPECT_FALSE(CommandsShown());
    EXPECT_FALSE(gui->GetHudGui()->IsVisible());
    gui->SetCommandsAllowed(true);
    EXPECT_FALSE(CommandsShown()) << "the GUI is hidden";
    gui->ToggleGuiVisible();
    EXPECT_TRUE(CommandsShown());
    EXPECT_TRUE(gui->GetHudGui()->IsVisible());

    // By the state the match enters: the commands at once, then once the screen allows them again.
    struct Row
    {
        u32 state;
        bool shownAtEntry;
        bool shownWhenAllowed;
    };
    const Row rows[] = {{8, false, false}, {15, false, false}, {22, false, false}, {4, true, true},
                        {24, false, true}, {4, true, true},    {29, false, true},  {23, false, false},
                        {4, true, true},   {3, true, true},    {25, true, true},   {30, true, true}};
    for (const Row& row : rows) {
        Enter(row.state);
        EXPECT_EQ(CommandsShown(), row.shownAtEntry) << "state " << row.state;
        gui->SetCommandsAllowed(true);
        EXPECT_EQ(CommandsShown(), row.shownWhenAllowed) << "state " << row.state;
    }
}

TEST_F(MatchGuiManagerTest, ARestartShowsTheScoreOverlayOnceWhenPlayResumes)
{
    ZrMatchGuiManager* gui = Attach();
    Enter(2);
    EXPECT_EQ(gui->GetHudGui()->GetScoreOverlayShows(), 0u);
    Enter(23);
    Enter(2);
    Enter(2);
    Enter(5);
    Enter(2);
    EXPECT_EQ(gui->GetHudGui()->GetScoreOverlayShows(), 1u);
}

TEST_F(MatchGuiManagerTest, AReplayHidesTheWindowsAndItsEndShowsThem)
{
    ZrMatchGuiManager* gui = Attach();
    gui->SetCommandsAllowed(true);
    Enter(4);
    gui->SetGuiVisible(true);
    gui->SetReplayBarVisible(false);
    gui->OnReplayStart();
    EXPECT_FALSE(gui->IsGuiVisible());
    EXPECT_FALSE(CommandsShown());
    EXPECT_FALSE(gui->GetHudGui()->IsVisible());
    EXPECT_FALSE(gui->IsPauseMenuVisible());
    gui->OnReplayEnd();
    EXPECT_TRUE(gui->IsGuiVisible());
    EXPECT_TRUE(CommandsShown());
    EXPECT_TRUE(gui->GetHudGui()->IsVisible());
    EXPECT_FALSE(gui->IsPauseMenuVisible());
}

// The radar is a part of the HUD: hiding the match's windows for a replay hides it, their return shows it.
TEST_F(MatchGuiManagerTest, AReplayHidesTheCameraManagersRadarWithTheHudAndItsEndShowsIt)
{
    ZrRefPtr<ZrMatchCameraManager> cameras(new ZrMatchCameraManager());
    ASSERT_TRUE(m_kLevel->AttachComponent(cameras.Get()));
    ZrMatchGuiManager* gui = Attach();
    cameras->SetRadarVisible(true);
    ZrGuiMatchRadar* radar = cameras->GetRadar();
    ASSERT_NE(radar, nullptr);
    EXPECT_TRUE(radar->IsDrawn());
    gui->OnReplayStart();
    EXPECT_FALSE(radar->IsHudShown());
    EXPECT_FALSE(radar->IsDrawn());
    gui->OnReplayEnd();
    EXPECT_TRUE(radar->IsDrawn());
    m_kLevel->DetachComponent(cameras.Get());
}

TEST_F(MatchGuiManagerTest, TheTeamsPresentationIsMadeOnceAndReportsItsEnd)
{
    ZrMatchGuiManager* gui = Attach();
    EXPECT_FALSE(gui->IsTeamsPresentationFinished()) << "never opened";
    ASSERT_EQ(ZrGuiManager::Get(), nullptr);
    gui->OpenTeamsPresentation(nullptr);
    ZrGuiInterfaceTeamsPresentation* presentation = gui->GetTeamsPresentation();
    ASSERT_NE(presentation, nullptr);
    // Nothing can show it without a GUI manager: it has finished at once.
    EXPECT_TRUE(gui->IsTeamsPresentationFinished());
    gui->OpenTeamsPresentation(nullptr);
    EXPECT_EQ(gui->GetTeamsPresentation(), presentation);
    gui->CloseTeamsPresentation();
    EXPECT_EQ(gui->GetTeamsPresentation(), nullptr);
    EXPECT_TRUE(gui->IsTeamsPresentationFinished()) << "closed after it was opened";
}

TEST_F(MatchGuiManagerTest, WithoutAFadeItSaysSoAndTheCameraTransitionIsTheCameraManagers)
{
    const u32 before = ZrTestCountLog(2, "ZrMatchGuiManager cannot find a ZrScreenTransitionLevelComponent");
    ZrMatchGuiManager* gui = Attach();
    EXPECT_EQ(gui->GetScreenTransition(), nullptr);
    EXPECT_EQ(ZrTestCountLog(2, "ZrMatchGuiManager cannot find a ZrScreenTransitionLevelComponent"), before + 1);
    gui->StartCameraTransition();
    EXPECT_FALSE(gui->IsCameraTransitionRunning()) << "no camera manager: nothing runs";

    ZrRefPtr<ZrMatchCameraManager> cameras(new ZrMatchCameraManager());
    ASSERT_TRUE(m_kLevel->AttachComponent(cameras.Get()));
    gui->StartCameraTransition();
    EXPECT_TRUE(gui->IsCameraTransitionRunning());
    cameras->ApplyPendingTransition();
    EXPECT_FALSE(gui->IsCameraTransitionRunning());

    // Without the Flash manager no break movie is made: no break starts, so the screen applies the cut at once.
    ASSERT_EQ(ZrFlashManager::Get(), nullptr);
    EXPECT_TRUE(gui->OpenMatchInterfaces());
    EXPECT_EQ(gui->GetCameraBreak(), nullptr);
    EXPECT_EQ(ZrMatchCameraTransition::FindInLevel(m_kLevel.Get()), nullptr);
    EXPECT_FALSE(gui->StartCameraBreak());
}

TEST_F(MatchGuiManagerTest, HidingTheGuiHidesThePlayersLabelsAndShowingItShowsThemAgain)
{
    ZrRefPtr<ZrMatchPlayerLabelsManager> labels(new ZrMatchPlayerLabelsManager());
    ASSERT_TRUE(m_kLevel->AttachComponent(labels.Get()));
    ZrMatchGuiManager* gui = Attach();
    gui->SetGuiVisible(false);
    EXPECT_FALSE(labels->IsEnabled());
    // Only a change counts.
    gui->SetGuiVisible(false);
    gui->SetGuiVisible(true);
    EXPECT_TRUE(labels->IsEnabled());
    gui->SetGuiVisible(true);
    labels->Disable();
    EXPECT_FALSE(labels->IsEnabled()) << "the names button's own request";
}
