// ZrMatchCameraManager tests: the match day's first shot stands at the stadium's default camera point looking at
// the pitch's centre, without that point the camera stays put and one line says so; on a match activity whose state
// the test sets, the cuts each state asks for, the two timers, switches, replays and their loop restarts.
#include "screens/match/cameras/ZrMatchCameraManager.h"

#include "app/ZrCamera.h"
#include "app/ZrCameraController.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "engine/main/EnNode.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraph.h"
#include "match/ZrMatchActivity.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrTagList.h"
#include "scene/ZrUpdateContext.h"
#include "screens/match/cameras/ZrMatchCameraController.h"
#include "screens/match/hud/ZrGuiMatchRadar.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const char* const MISSING = "The stadium has no default camera point: the match camera stays where it is";

class ZrMatchCameraManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        m_kLevel = new ZrLevel();
    }
    void TearDown() override
    {
        for (auto& entity : m_kEntities)
            m_kLevel->DetachEntity(entity->GetSceneObject());
        m_kLevel->DetachAllComponents(false);
    }

    // A stadium scene of root "Stadium_Test" at offset, its default camera point at point when asked, the entity
    // tagged tag.
    void AddStadium(const char* tag, bool withPoint, const EnPoint3& offset, const EnPoint3& point)
    {
        EnNode* root = new EnNode;
        root->SetName("Stadium_Test");
        root->SetTranslate(offset);
        EnNode* points = new EnNode;
        points->SetName("Stadium_Test_CameraPoints");
        root->AttachChild(points);
        if (withPoint) {
            EnNode* camera = new EnNode;
            camera->SetName("Stadium_Test_Camera_Default");
            camera->SetTranslate(point);
            points->AttachChild(camera);
        }
        root->Update(0.0f);
        ZrRefPtr<ZrModel> model(new ZrModel());
        model->SetSceneGraph(ZrRefPtr<ZrSceneGraph>(new ZrSceneGraph(root)).Get());
        ZrRefPtr<ZrEntity> entity(new ZrEntity());
        entity->SetName(ZrString8("Stadium_Test_Oval01"));
        ZrTagList tags;
        ZrTagList::Append(tags, ZrString8(tag));
        entity->SetTags(tags);
        ASSERT_TRUE(entity->SetSceneObject(model.Get()));
        ASSERT_TRUE(m_kLevel->AttachEntity(model.Get()));
        m_kEntities.push_back(entity);
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    std::vector<ZrRefPtr<ZrEntity>> m_kEntities;
};
} // namespace

TEST_F(ZrMatchCameraManagerTest, TheCameraStandsAtTheStadiumsDefaultPointLookingAtTheCentre)
{
    ZrRefPtr<ZrMatchCameraManager> cameras(new ZrMatchCameraManager());
    // No level, no camera: nothing to place, nothing logged.
    u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(cameras->PlaceAtStadiumDefault(nullptr));
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, mark), "");

    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    m_kLevel->SetActiveCamera(camera.Get());
    ZrRefPtr<ZrCameraController> controller(new ZrCameraController());
    ASSERT_TRUE(camera->SetActiveController(controller.Get()));
    const ZrVec3 start(0.0f, 0.0f, 30.0f);
    camera->SetTranslation(start);

    // No stadium, a stadium without the point, and the point on an entity that is no stadium: the camera stays, its
    // controller with it, and each call says so once.
    AddStadium("stadium", false, EnPoint3(0.0f, 0.0f, 0.0f), EnPoint3());
    AddStadium("crowd", true, EnPoint3(0.0f, 0.0f, 0.0f), EnPoint3(0.0f, -10.0f, 5.0f));
    mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(cameras->PlaceAtStadiumDefault(m_kLevel.Get()));
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::WARNING, mark), MISSING), 1u);
    EXPECT_EQ(camera->GetTranslation().m_fZ, start.m_fZ);
    EXPECT_EQ(camera->GetActiveController(), controller.Get());

    // The stadium's point, read in the world (its root may stand off the origin): the camera goes there, looks at the
    // centre spot, and no controller carries it away.
    AddStadium("stadium", true, EnPoint3(0.0f, 0.0f, 0.5f), EnPoint3(0.0f, -76.0f, 23.0f));
    mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(cameras->PlaceAtStadiumDefault(m_kLevel.Get()));
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, mark), "");
    const ZrVec3 at = camera->GetTranslation();
    EXPECT_NEAR(at.m_fX, 0.0f, 1e-4f);
    EXPECT_NEAR(at.m_fY, -76.0f, 1e-4f);
    EXPECT_NEAR(at.m_fZ, 23.5f, 1e-4f);
    ZrVec3 towards(-at.m_fX, -at.m_fY, -at.m_fZ);
    towards.Unitize();
    const ZrVec3 forward = camera->GetForward();
    EXPECT_NEAR(forward.m_fX, towards.m_fX, 1e-4f);
    EXPECT_NEAR(forward.m_fY, towards.m_fY, 1e-4f);
    EXPECT_NEAR(forward.m_fZ, towards.m_fZ, 1e-4f);
    EXPECT_EQ(camera->GetActiveController(), nullptr);
}

namespace
{
class ZrMatchCameraCutsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        // The class tree the manager asks its controllers' kinds of.
        ZrStartSceneForTests();
        ZrRandomizer::SeedAll();
        ZrSettings::SetUint("ZR_MATCH_CAMERA_DEFAULT", ZrSettings::RIGHTS_CONFIG, 4);
        m_kLevel = new ZrLevel();
        m_kCamera = new ZrCamera();
        m_kLevel->SetActiveCamera(m_kCamera.Get());
        m_kMatch = new ZrMatchActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kMatch.Get()));
        m_kMatch->SetRunning(true);
        m_kCameras = new ZrMatchCameraManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kCameras.Get()));
        m_kCameras->CreateControllers();
        ASSERT_TRUE(m_kCameras->SwitchTo(MATCH_CAMERA_BROADCAST, false));
    }
    void TearDown() override
    {
        m_kCamera->SetActiveController(nullptr);
        m_kCamera->DetachAllComponents(false);
        m_kLevel->DetachAllComponents(false);
        ZrSettings::SetUint("ZR_MATCH_CAMERA_DEFAULT", ZrSettings::RIGHTS_CONFIG, 4);
        // The match's posts of its state changes go with the test: left queued, they would reorder the equal
        // announcements of a later match's players (and so which player stands where).
        if (ZrEventsManager* events = ZrEventsManager::Instance())
            events->DispatchQueuedMessages();
    }
    // The new state, then one update of dt.
    void State(u32 state, f32 dt = 0.0f)
    {
        m_kMatch->SetMatchState(state);
        Step(dt);
    }
    void Step(f32 dt)
    {
        m_kContext.SetUpdateTimeDelta(dt);
        m_kCameras->Update(m_kContext);
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrCamera> m_kCamera;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrMatchCameraManager> m_kCameras;
    ZrUpdateContext m_kContext;
};
} // namespace

TEST_F(ZrMatchCameraCutsTest, TheControllersAreTheEightKindsOnTheCamera)
{
    for (u32 kind = 1; kind <= 8; ++kind) {
        ZrMatchCameraController* controller = m_kCameras->GetController(kind);
        ASSERT_NE(controller, nullptr) << kind;
        EXPECT_EQ(controller->GetCamera(), m_kCamera.Get());
    }
    EXPECT_EQ(m_kCameras->GetController(0), nullptr);
    EXPECT_EQ(m_kCameras->GetController(9), nullptr);
    EXPECT_EQ(m_kCamera->GetActiveController(), m_kCameras->GetController(MATCH_CAMERA_BROADCAST));
    EXPECT_TRUE(m_kCameras->IsPlayCameraActive());

    // Without a level, so without a camera: one line, no controller, no switch.
    ZrRefPtr<ZrMatchCameraManager> cameras(new ZrMatchCameraManager());
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    cameras->CreateControllers();
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::WARNING, mark), "Cannot add a camera controller: no active camera"),
              1u);
    EXPECT_FALSE(cameras->HasControllers());
    EXPECT_FALSE(cameras->SwitchTo(MATCH_CAMERA_BROADCAST, true));
    EXPECT_FALSE(cameras->BeginReplay());
}

TEST_F(ZrMatchCameraCutsTest, EachStateAsksForItsCut)
{
    // A penalty asks for its camera through a transition; play after it returns to the default 1.6 s later.
    State(25);
    EXPECT_TRUE(m_kCameras->IsTransitionRunning());
    EXPECT_EQ(m_kCameras->GetPendingKind(), u32(MATCH_CAMERA_PENALTY));
    m_kCameras->ApplyPendingTransition();
    EXPECT_FALSE(m_kCameras->IsTransitionRunning());
    EXPECT_EQ(m_kCameras->GetCurrentKind(), u32(MATCH_CAMERA_PENALTY));
    EXPECT_FALSE(m_kCameras->IsPlayCameraActive());
    State(4);
    EXPECT_TRUE(m_kCameras->IsPenaltyResetPending());
    for (u32 i = 0; i < 6; ++i)
        Step(0.25f);
    EXPECT_EQ(m_kCameras->GetCurrentKind(), u32(MATCH_CAMERA_PENALTY)) << "1.5 s";
    Step(0.25f);
    EXPECT_EQ(m_kCameras->GetCurrentKind(), u32(MATCH_CAMERA_BROADCAST)) << "1.75 s";
    EXPECT_FALSE(m_kCameras->IsPenaltyResetPending());

    // A period end cancels both timers.
    State(25);
    m_kCameras->ApplyPendingTransition();
    State(4);
    State(8);
    EXPECT_TRUE(m_kCameras->IsCelebrationPending());
    EXPECT_FALSE(m_kCameras->IsPenaltyResetPending());
    State(4);
    State(25);
    State(4);
    EXPECT_TRUE(m_kCameras->IsPenaltyResetPending());
    State(34);
    EXPECT_FALSE(m_kCameras->IsPenaltyResetPending());
    EXPECT_FALSE(m_kCameras->IsCelebrationPending());
    m_kCameras->ApplyPendingTransition();

    // A goal followed within 0.5 s by play shows no celebration.
    ASSERT_TRUE(m_kCameras->SwitchTo(MATCH_CAMERA_BROADCAST, true));
    State(8, 0.25f);
    State(4, 0.25f);
    Step(0.25f);
    EXPECT_FALSE(m_kCameras->IsCelebrationPending());
    EXPECT_EQ(m_kCameras->GetCurrentKind(), u32(MATCH_CAMERA_BROADCAST));
    // One that stays a goal does, 0.5 s after the update that saw it.
    State(8, 0.25f);
    Step(0.25f);
    EXPECT_EQ(m_kCameras->GetCurrentKind(), u32(MATCH_CAMERA_BROADCAST));
    Step(0.25f);
    EXPECT_EQ(m_kCameras->GetCurrentKind(), u32(MATCH_CAMERA_CELEBRATION));

    // A booking cuts at once; a substitution through a transition.
    State(17);
    EXPECT_EQ(m_kCameras->GetCurrentKind(), u32(MATCH_CAMERA_BOOK));
    State(21);
    EXPECT_EQ(m_kCameras->GetCurrentKind(), u32(MATCH_CAMERA_BOOK));
    EXPECT_EQ(m_kCameras->GetPendingKind(), u32(MATCH_CAMERA_SUBSTITUTION));
    m_kCameras->ApplyPendingTransition();
    EXPECT_EQ(m_kCameras->GetCurrentKind(), u32(MATCH_CAMERA_SUBSTITUTION));
    // Out of play with an event camera on: the default at once, no transition.
    State(12);
    EXPECT_EQ(m_kCameras->GetCurrentKind(), u32(MATCH_CAMERA_BROADCAST));
    EXPECT_EQ(m_kCameras->GetPendingKind(), u32(MATCH_CAMERA_NONE));
    // A kick-off with a user camera on asks for nothing.
    State(1);
    EXPECT_EQ(m_kCameras->GetPendingKind(), u32(MATCH_CAMERA_NONE));
    EXPECT_EQ(m_kCameras->GetLastMatchState(), 1u);
}

TEST_F(ZrMatchCameraCutsTest, SwitchingToTheCurrentKindChangesNothingUnlessForced)
{
    ZrMatchCameraController* broadcast = m_kCameras->GetController(MATCH_CAMERA_BROADCAST);
    m_kCamera->SetTranslation(ZrVec3(5.0f, 5.0f, 5.0f));
    EXPECT_TRUE(m_kCameras->SwitchTo(MATCH_CAMERA_BROADCAST, false));
    EXPECT_EQ(m_kCamera->GetTranslation().m_fX, 5.0f) << "not reactivated";
    EXPECT_TRUE(m_kCameras->SwitchTo(MATCH_CAMERA_BROADCAST, true));
    EXPECT_EQ(m_kCamera->GetTranslation().m_fX, broadcast->GetRailCentre().m_fX) << "reactivated";

    // The user's mode carries over to the next camera.
    m_kCameras->ToggleCameraMode();
    EXPECT_EQ(broadcast->GetMode(), ZrMatchCameraController::MODE_USER);
    ASSERT_TRUE(m_kCameras->SwitchTo(MATCH_CAMERA_FAR_HORIZONTAL, false));
    EXPECT_EQ(m_kCameras->GetController(MATCH_CAMERA_FAR_HORIZONTAL)->GetMode(), ZrMatchCameraController::MODE_USER);
    EXPECT_EQ(m_kCameras->GetLastUserKind(), u32(MATCH_CAMERA_BROADCAST));
    EXPECT_TRUE(m_kCameras->SwitchToLastUserCamera());
    EXPECT_EQ(m_kCameras->GetCurrentKind(), u32(MATCH_CAMERA_BROADCAST));
    // The user's choice goes through the same switch.
    EXPECT_TRUE(m_kCameras->SetCameraMode(2));
    EXPECT_EQ(m_kCameras->GetCurrentKind(), 2u);
    EXPECT_FALSE(m_kCameras->SetCameraMode(5));
    EXPECT_EQ(m_kCameras->GetCurrentKind(), 2u);
}

TEST_F(ZrMatchCameraCutsTest, ReplaysTakeTheDefaultCameraAndGoalReplayLoopsCycleTheUserCameras)
{
    // An event kind or none as the default: the replay takes the broadcast controller in automatic mode.
    ZrMatchCameraController* broadcast = m_kCameras->GetController(MATCH_CAMERA_BROADCAST);
    for (const u32 kind : {0u, 5u, 8u}) {
        ZrSettings::SetUint("ZR_MATCH_CAMERA_DEFAULT", ZrSettings::RIGHTS_CONFIG, kind);
        broadcast->PushMode(ZrMatchCameraController::MODE_USER);
        EXPECT_TRUE(m_kCameras->BeginReplay());
        EXPECT_EQ(broadcast->GetMode(), ZrMatchCameraController::MODE_AUTOMATIC) << kind;
        EXPECT_EQ(m_kCameras->GetReplaySavedKind(), u32(MATCH_CAMERA_BROADCAST));
        EXPECT_TRUE(m_kCameras->EndReplay());
        EXPECT_EQ(m_kCameras->GetCurrentKind(), u32(MATCH_CAMERA_BROADCAST));
    }
    ZrSettings::SetUint("ZR_MATCH_CAMERA_DEFAULT", ZrSettings::RIGHTS_CONFIG, 4);

    // A goal replay: the first restart only reapplies, each later one shows the next user camera.
    State(8);
    std::vector<u32> kinds;
    for (u32 i = 0; i < 6; ++i) {
        m_kCameras->OnReplayLoopRestart();
        kinds.push_back(m_kCameras->GetCurrentKind());
    }
    EXPECT_EQ(kinds, (std::vector<u32>{4, 1, 2, 3, 4, 1}));
    EXPECT_TRUE(m_kCameras->IsReplayLocked());
    EXPECT_TRUE(m_kCameras->EndReplay());
    EXPECT_FALSE(m_kCameras->IsReplayLocked());
    // Any other replay keeps its camera.
    State(12);
    m_kCameras->OnReplayLoopRestart();
    m_kCameras->OnReplayLoopRestart();
    EXPECT_EQ(m_kCameras->GetCurrentKind(), 1u);
}

TEST_F(ZrMatchCameraCutsTest, TheRadarAttachesWithTheControllersOnlyWhenItsSettingAllowsIt)
{
    // Attached with the controllers, shown after each switch, hidden by the screen.
    ZrGuiMatchRadar* radar = m_kCameras->GetRadar();
    ASSERT_NE(radar, nullptr);
    EXPECT_EQ(radar->GetOwner(), m_kLevel.Get());
    EXPECT_TRUE(radar->IsRunning());
    m_kCameras->SetRadarVisible(false);
    EXPECT_FALSE(radar->IsRunning());
    EXPECT_TRUE(m_kCameras->SwitchTo(MATCH_CAMERA_FAR_HORIZONTAL, false));
    EXPECT_TRUE(radar->IsRunning());

    ASSERT_TRUE(ZrSettings::SetBool("ZR_BOOL_MATCH_CAMERA_RADAR_SHOW", ZrSettings::RIGHTS_CONFIG, false));
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrMatchCameraManager> cameras(new ZrMatchCameraManager());
    ASSERT_TRUE(level->AttachComponent(cameras.Get()));
    cameras->CreateControllers();
    EXPECT_TRUE(cameras->HasControllers());
    EXPECT_EQ(cameras->GetRadar()->GetOwner(), nullptr);
    cameras->SetRadarVisible(true);
    EXPECT_FALSE(cameras->GetRadar()->IsRunning());
    ZrSettings::SetBool("ZR_BOOL_MATCH_CAMERA_RADAR_SHOW", ZrSettings::RIGHTS_CONFIG, true);
    level->GetActiveCamera()->DetachAllComponents(false);
    level->DetachAllComponents(false);
}

// While the match's windows are hidden (a replay) the radar is not drawn: the replay's camera switches raise its
// running flag, but it comes back only with the HUD.
TEST_F(ZrMatchCameraCutsTest, TheRadarIsNotDrawnUnderAReplayWhoseSwitchesRaiseItsFlagUntilTheHudShowsAgain)
{
    ZrGuiMatchRadar* radar = m_kCameras->GetRadar();
    ASSERT_NE(radar, nullptr);
    EXPECT_TRUE(radar->IsDrawn()) << "live play: shown with the HUD";
    m_kCameras->SetRadarHudShown(false);
    EXPECT_FALSE(radar->IsDrawn());
    ASSERT_TRUE(m_kCameras->BeginReplay());
    // The first loop restart reapplies the camera, later ones switch cameras: each switch shows the flag again.
    for (u32 loop = 0; loop < 3; ++loop) {
        m_kCameras->OnReplayLoopRestart();
        EXPECT_TRUE(radar->IsRunning()) << loop;
        EXPECT_FALSE(radar->IsDrawn()) << loop;
    }
    EXPECT_TRUE(m_kCameras->EndReplay());
    EXPECT_FALSE(radar->IsDrawn()) << "the live camera is back, the HUD not yet";
    m_kCameras->SetRadarHudShown(true);
    EXPECT_TRUE(radar->IsDrawn());
    // The screen's own hiding (its menus) still hides it with the HUD shown.
    m_kCameras->SetRadarVisible(false);
    EXPECT_FALSE(radar->IsDrawn());
}

// Creating the controllers takes exactly one draw of the match generator for each, in the creation order broadcast,
// far, vertical, horizontal, penalty, celebration, book, substitution; each controller's private generator starts at
// its draw XOR 123459876, so the cameras take nothing else from the match's draws.
TEST_F(ZrMatchCameraCutsTest, EachControllerTakesOneDrawOfTheMatchGeneratorInTheCreationOrder)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    level->SetActiveCamera(camera.Get());
    ZrRefPtr<ZrMatchCameraManager> cameras(new ZrMatchCameraManager());
    ASSERT_TRUE(level->AttachComponent(cameras.Get()));
    const i32 before = g_kRandomizerMatch.GetState();
    cameras->CreateControllers();
    ASSERT_TRUE(cameras->HasControllers());
    const i32 after = g_kRandomizerMatch.GetState();

    g_kRandomizerMatch.SetState(before);
    const u32 order[] = {MATCH_CAMERA_BROADCAST,         MATCH_CAMERA_FAR_HORIZONTAL, MATCH_CAMERA_BROADCAST_VERTICAL,
                         MATCH_CAMERA_BROADCAST_HORIZONTAL, MATCH_CAMERA_PENALTY,        MATCH_CAMERA_CELEBRATION,
                         MATCH_CAMERA_BOOK,              MATCH_CAMERA_SUBSTITUTION};
    for (u32 kind : order) {
        ZrRandUint expected(static_cast<i32>(g_kRandomizerMatch.Draw() ^ 123459876u));
        ZrMatchCameraController* controller = cameras->GetController(kind);
        ASSERT_NE(controller, nullptr) << kind;
        EXPECT_EQ(controller->RandomRange(0.0f, 1.0f, false), expected.GetRandomFloat()) << kind;
    }
    EXPECT_EQ(g_kRandomizerMatch.GetState(), after) << "eight draws, no more";
    camera->SetActiveController(nullptr);
    camera->DetachAllComponents(false);
    level->DetachAllComponents(false);
}

// A default that is an event kind or none is still what a kick-off requests when no user camera is current (and
// applying it with no controller of that kind changes no camera).
TEST_F(ZrMatchCameraCutsTest, AKickOffRequestsTheDefaultKindEvenWhenItIsNoUserCamera)
{
    for (const u32 kind : {0u, 5u, 8u}) {
        SCOPED_TRACE(kind);
        ZrSettings::SetUint("ZR_MATCH_CAMERA_DEFAULT", ZrSettings::RIGHTS_CONFIG, kind);
        ASSERT_TRUE(m_kCameras->SwitchTo(MATCH_CAMERA_BOOK, true));
        State(4);
        State(1);
        EXPECT_TRUE(m_kCameras->IsTransitionRunning());
        EXPECT_EQ(m_kCameras->GetPendingKind(), kind);
        m_kCameras->ApplyPendingTransition();
        EXPECT_FALSE(m_kCameras->IsTransitionRunning());
        EXPECT_EQ(m_kCameras->GetCurrentKind(), kind == 0 ? u32(MATCH_CAMERA_BOOK) : kind);
    }
    ZrSettings::SetUint("ZR_MATCH_CAMERA_DEFAULT", ZrSettings::RIGHTS_CONFIG, 4);
}
