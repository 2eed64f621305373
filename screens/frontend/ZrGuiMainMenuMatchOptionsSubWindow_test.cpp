// Match options and match camera page tests over the bundled menu frame: the replay posted once after the close
// animation, the skip question, the disabled actions, the camera choice and its setting.
#include "screens/frontend/ZrGuiMainMenuMatchOptionsSubWindow.h"

#include "app/ZrLevel.h"
#include "core/ZrSettings.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActivity.h"
#include "rtti/ZrEventsManager.h"
#include "screens/match/cameras/ZrMatchCameraManager.h"
#include "tests/ZrMainMenuPageFixture.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class MatchOptionsTest : public ZrMainMenuPageFixture
{
protected:
    void SetUp() override
    {
        ZrMainMenuPageFixture::SetUp();
        ASSERT_NE(ZrEventsManager::Instance(), nullptr);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        ZrEventsManager::Instance()->Subscribe(&g_kEventGameMatchReplayStart, ZrEventDelegate{this, &OnEvent});
        ZrEventsManager::Instance()->Subscribe(&g_kEventGameMatchSkip, ZrEventDelegate{this, &OnEvent});
    }
    void TearDown() override
    {
        ZrEventsManager::Instance()->Unsubscribe(&g_kEventGameMatchReplayStart, ZrEventDelegate{this, &OnEvent});
        ZrEventsManager::Instance()->Unsubscribe(&g_kEventGameMatchSkip, ZrEventDelegate{this, &OnEvent});
        ZrMainMenuPageFixture::TearDown();
        m_pOptions.reset();
        m_pCamera.reset();
        ZrSettings::SetUint("ZR_MATCH_CAMERA_DEFAULT", ZrSettings::RIGHTS_CONFIG, 3);
    }
    static void OnEvent(void* object, const ZrEventMessage& message)
    {
        auto* test = static_cast<MatchOptionsTest*>(object);
        if (message.GetEventId() == &g_kEventGameMatchReplayStart)
            ++test->m_iReplays;
        else
            ++test->m_iSkips;
    }
    ZrGuiMainMenuMatchOptionsSubWindow* Options()
    {
        m_pOptions.reset(new ZrGuiMainMenuMatchOptionsSubWindow(Menu(ZrGuiMainMenu::VARIANT_MATCH)));
        EXPECT_TRUE(Install(m_pOptions.get(), 6));
        m_pOptions->OnMenuCompleted();
        Open(m_pOptions.get(), "matchOptionsAnimationManager");
        return m_pOptions.get();
    }
    void Close(ZrGuiMainMenuSubWindow* page, const char* manager)
    {
        page->Close(0, false);
        EndAnimation(manager, ZrGuiMainMenuSubWindowManager::EVENT_CLOSE_FINISHED);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
    }

    std::unique_ptr<ZrGuiMainMenuMatchOptionsSubWindow> m_pOptions;
    std::unique_ptr<ZrGuiMainMenuMatchCameraSettingsSubWindow> m_pCamera;
    i32 m_iReplays = 0;
    i32 m_iSkips = 0;
};
} // namespace

TEST_F(MatchOptionsTest, ReplayAndTacticsStayDisabledUntilTheMatchAllowsThem)
{
    Options();
    EXPECT_TRUE(Button("replayBtn")->IsDisabledFlag());
    EXPECT_TRUE(Button("tacticalEditorBtn")->IsDisabledFlag());
    EXPECT_FALSE(Button("skipMatchBtn")->IsDisabledFlag());
}

// The tactics follow the running match at each opening: refused without a match, before the kick-off, in the
// shoot-out and once it ended, usable in play (again after a refused opening), and a click asks for the editor at once.
TEST_F(MatchOptionsTest, TheTacticsFollowTheMatchsPermissionAtEachOpening)
{
    ZrTestStartSceneFramework();
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrMatchActivity> match(new ZrMatchActivity());
    ASSERT_TRUE(level->AttachActivity(match.Get()));
    ZrGuiMainMenuMatchOptionsSubWindow* options = Options();
    EXPECT_TRUE(Button("tacticalEditorBtn")->IsDisabledFlag()) << "no match";
    options->SetMatchLevel(level.Get());
    const struct
    {
        u32 m_uState;
        bool m_bUsable;
    } rows[] = {{0, false}, {4, true}, {14, true}, {37, false}, {42, false}, {4, true}};
    for (const auto& row : rows) {
        match->SetMatchState(row.m_uState);
        Close(options, "matchOptionsAnimationManager");
        Open(options, "matchOptionsAnimationManager");
        EXPECT_EQ(Button("tacticalEditorBtn")->IsDisabledFlag(), !row.m_bUsable) << row.m_uState;
        EXPECT_TRUE(Button("replayBtn")->IsDisabledFlag()) << row.m_uState;
    }
    u32 asked = 0;
    const ZrEventDelegate heard{&asked, [](void* object, const ZrEventMessage&) { ++*static_cast<u32*>(object); }};
    ZrEventsManager* events = ZrEventsManager::Instance();
    events->Subscribe(&g_kEventGameMatchStartupTacticalEditor, heard);
    events->ApplyPendingSubscriptions();
    Click("tacticalEditorBtn");
    EXPECT_EQ(options->Update(), 1) << "the menu closes";
    events->DispatchQueuedMessages();
    EXPECT_EQ(asked, 1u) << "asked at once, before the page has closed";
    events->Unsubscribe(&g_kEventGameMatchStartupTacticalEditor, heard);
    events->ApplyPendingSubscriptions();
    options->SetMatchLevel(nullptr);
    level->DetachActivity(match.Get());
}

TEST_F(MatchOptionsTest, ReplayIsPostedOnceAfterTheCloseAnimation)
{
    ZrGuiMainMenuMatchOptionsSubWindow* options = Options();
    Click("replayBtn");
    EXPECT_EQ(options->Update(), 1);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(m_iReplays, 0) << "not while the page is there";
    Close(options, "matchOptionsAnimationManager");
    EXPECT_EQ(m_iReplays, 1);
    Open(options, "matchOptionsAnimationManager");
    Close(options, "matchOptionsAnimationManager");
    EXPECT_EQ(m_iReplays, 1);
}

TEST_F(MatchOptionsTest, CancellingTheSkipQuestionStaysAndConfirmingSkipsAfterClosing)
{
    ZrGuiMainMenuMatchOptionsSubWindow* options = Options();
    Click("skipMatchBtn");
    AnswerPopup(false);
    EXPECT_EQ(options->Update(), 6);
    EXPECT_FALSE(options->IsPending());
    Click("skipMatchBtn");
    AnswerPopup(true);
    EXPECT_EQ(options->Update(), 1);
    Close(options, "matchOptionsAnimationManager");
    EXPECT_EQ(m_iSkips, 1);
    Click("SettingsMatchCameraButton");
}

TEST_F(MatchOptionsTest, LeavingTheCameraPageWithoutAChoiceKeepsTheSetting)
{
    m_pCamera.reset(new ZrGuiMainMenuMatchCameraSettingsSubWindow(Menu(ZrGuiMainMenu::VARIANT_MATCH)));
    ASSERT_TRUE(Install(m_pCamera.get(), 11));
    i32 saves = 0;
    m_pCamera->m_kSettingsChanged.Add(ZrDelegate(&saves, [](void* o, void*, void*) { ++*static_cast<i32*>(o); }));
    const u32 before = ZrSettings::GetUintUnsafe("ZR_MATCH_CAMERA_DEFAULT");
    Open(m_pCamera.get(), "matchCameraAnimationManager");
    Click("CameraButton2");
    EXPECT_EQ(m_pCamera->GetChosenCamera(), 0u) << "no camera manager outside a match";
    Click("matchCameraBackBtn");
    EXPECT_EQ(m_pCamera->Update(), 6);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(ZrSettings::GetUintUnsafe("ZR_MATCH_CAMERA_DEFAULT"), before);
}

// Camera n of the page is the match's camera kind n: the first is kind 1 (kind 0 is no camera), the last kind 4.
TEST_F(MatchOptionsTest, TheCameraPageChoosesAndSavesTheMatchsCameraKind)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrMatchCameraManager> cameras(new ZrMatchCameraManager());
    ASSERT_TRUE(level->AttachComponent(cameras.Get()));
    m_pCamera.reset(new ZrGuiMainMenuMatchCameraSettingsSubWindow(Menu(ZrGuiMainMenu::VARIANT_MATCH)));
    m_pCamera->SetMatchLevel(level.Get());
    ASSERT_TRUE(Install(m_pCamera.get(), 11));
    Open(m_pCamera.get(), "matchCameraAnimationManager");
    for (u32 n : {1u, 4u}) {
        Click(("CameraButton" + std::to_string(n)).c_str());
        EXPECT_EQ(m_pCamera->GetChosenCamera(), n);
        EXPECT_EQ(cameras->GetCameraMode(), n);
    }
    Click("matchCameraBackBtn");
    EXPECT_EQ(m_pCamera->Update(), 6);
    EXPECT_EQ(ZrSettings::GetUintUnsafe("ZR_MATCH_CAMERA_DEFAULT"), 4u);
    EXPECT_TRUE(level->DetachComponent(cameras.Get()));
}
