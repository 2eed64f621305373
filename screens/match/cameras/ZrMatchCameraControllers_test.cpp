// Tests of the match camera controllers on a 105 x 68 pitch at the origin along world x (S = +y, so the cameras
// stand at y < 0): where each user camera stands and looks for placed balls, the rails' ends, the user mode's
// deceleration, the modes, the field of view and the mended divisions, and two runs alike; the event cameras with
// their zero defaults and with the game's settings file.
#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "core/ZrRandomizer.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrVec3.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "app/ZrLevel.h"
#include "io/ZrFileSystem.h"
#include "match/ZrMatchActivity.h"
#include "match/helpers/ZrMatchFormulas.h"
#include "match/ZrOfficialsComponent.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrUpdateContext.h"
#include "screens/match/cameras/ZrMatchCameraController.h"
#include "screens/match/cameras/ZrMatchCameraMath.h"
#include "screens/match/cameras/ZrMatchEventCameraControllers.h"
#include "screens/match/cameras/ZrMatchUserCameraControllers.h"
#include "engine/main/EnNode.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr f32 CAMERA_TEST_PI = 3.14159265f;
constexpr f32 CAMERA_TEST_STEP = 0.04f;

// A match player with his components made, as a team makes them.
class CameraTestPlayer : public ZrPlayerEntity
{
public:
    CameraTestPlayer() { CreateComponents(); }
};

// The broadcast camera with the user's input given by the test.
class ScriptedBroadcast : public ZrMatchBroadcastCameraController
{
public:
    void GetUserMoveDirection(ZrVec3& out) override { out = m_vInput; }
    ZrVec3 m_vInput{0.0f, 0.0f, 0.0f};
};

class MatchCameraControllersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        // The controllers draw their seeds from the match generator.
        ZrRandomizer::SeedAll();
        m_kCamera = new ZrCamera();
        ZrCamera::SetPerspective(m_kCamera.Get(), 34.5f * CAMERA_TEST_PI / 180.0f, 16.0f / 9.0f, 1.0f, 1000.0f);
        EnNode* root = new EnNode;
        root->SetName("Ball");
        ZrRefPtr<ZrModel> model(new ZrModel());
        model->SetSceneGraph(ZrRefPtr<ZrSceneGraph>(new ZrSceneGraph(root)).Get());
        m_kBall = new ZrEntity();
        ASSERT_TRUE(m_kBall->SetSceneObject(model.Get()));
        PlaceBall(ZrVec3(0.0f, 0.0f, 0.0f));
    }
    void TearDown() override { m_kCamera->DetachAllComponents(false); }

    void PlaceBall(const ZrVec3& p) { m_kBall->SetTranslation(p); }

    // Attached, following the ball, then made active.
    void Activate(ZrMatchCameraController* controller)
    {
        ASSERT_TRUE(m_kCamera->AttachComponent(controller, 0));
        controller->SetTarget(m_kBall->GetSceneObject());
        m_kCamera->SetActiveController(nullptr);
        ASSERT_TRUE(m_kCamera->SetActiveController(controller));
    }
    void Run(ZrMatchCameraController* controller, u32 steps, f32 dt = CAMERA_TEST_STEP)
    {
        m_kContext.SetUpdateTimeDelta(dt);
        for (u32 i = 0; i < steps; ++i)
            controller->Update(m_kContext);
    }
    // The camera's view direction against the direction to a point.
    void ExpectLooksAt(const ZrVec3& point, f32 tolerance = 1e-3f)
    {
        const ZrVec3 eye = m_kCamera->GetTranslation();
        ZrVec3 towards(point.m_fX - eye.m_fX, point.m_fY - eye.m_fY, point.m_fZ - eye.m_fZ);
        towards.Unitize();
        const ZrVec3 direction = m_kCamera->GetWorldDirection();
        EXPECT_NEAR(direction.m_fX, towards.m_fX, tolerance);
        EXPECT_NEAR(direction.m_fY, towards.m_fY, tolerance);
        EXPECT_NEAR(direction.m_fZ, towards.m_fZ, tolerance);
    }
    static void ExpectNear(const ZrVec3& a, const ZrVec3& b, f32 tolerance = 1e-3f)
    {
        EXPECT_NEAR(a.m_fX, b.m_fX, tolerance);
        EXPECT_NEAR(a.m_fY, b.m_fY, tolerance);
        EXPECT_NEAR(a.m_fZ, b.m_fZ, tolerance);
    }

    ZrRefPtr<ZrCamera> m_kCamera;
    ZrRefPtr<ZrEntity> m_kBall;
    ZrUpdateContext m_kContext;
};
} // namespace

TEST_F(MatchCameraControllersTest, ThePitchQuantitiesComeFromThePitchRecord)
{
    const char* xml = "<pitch name=\"BigPitch\" physics_scene=\"S\" center_x=\"0\" center_y=\"0\" center_z=\"0\" "
                      "width=\"68\" length=\"105\" box_width=\"40\" box_length=\"16\" six_yards_box_width=\"18\" "
                      "six_yards_box_length=\"6\" goal_width=\"8\" goal_length=\"2\" goal_high=\"2.5\" "
                      "center_circle_radius=\"9\" />";
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> node = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml), u32(std::strlen(xml)), &line);
    ASSERT_TRUE(node.Get());
    ZrPitchInfo info;
    ASSERT_TRUE(ZrPitchUtility::ParsePitch(node.Get(), info));
    const ZrMatchCameraPitch pitch = ZrMatchCameraPitch::FromPitch(info);
    ExpectNear(pitch.m_vGoal1, ZrVec3(-52.5f, 0.0f, 0.0f));
    ExpectNear(pitch.m_vDirection1, ZrVec3(1.0f, 0.0f, 0.0f));
    ExpectNear(pitch.m_vGoal2, ZrVec3(52.5f, 0.0f, 0.0f));
    ExpectNear(pitch.m_vDirection2, ZrVec3(-1.0f, 0.0f, 0.0f));
    ExpectNear(pitch.m_vAcross, ZrVec3(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(pitch.m_fWidth, 68.0f);
    EXPECT_FLOAT_EQ(pitch.m_fLength, 105.0f);
    EXPECT_FLOAT_EQ(pitch.m_fMinX, -52.5f);
    EXPECT_FLOAT_EQ(pitch.m_fMaxX, 52.5f);
    EXPECT_FLOAT_EQ(pitch.m_fMinY, -34.0f);
    EXPECT_FLOAT_EQ(pitch.m_fMaxY, 34.0f);
}

TEST_F(MatchCameraControllersTest, TheBroadcastCameraStandsStillAndLooksAtTheBallInsideItsEllipse)
{
    ZrRefPtr<ZrMatchBroadcastCameraController> broadcast(new ZrMatchBroadcastCameraController());
    Activate(broadcast.Get());
    // C - S x 1.5 W, 0.5 W high.
    const ZrVec3 stand(0.0f, -102.0f, 34.0f);
    ExpectNear(m_kCamera->GetTranslation(), stand);
    // |(-S 1.5 W, 0.5 W)| tan(34.5 / 2 degrees).
    EXPECT_NEAR(broadcast->GetFootprint(), std::sqrt(102.0f * 102.0f + 34.0f * 34.0f) * std::tan(17.25f * CAMERA_TEST_PI / 180.0f),
                1e-3f);

    // E = (0, -47.6), semi-axes 63 along x and 40.8 along y; points on the camera's side of E go onto its line.
    const struct
    {
        ZrVec3 m_vBall;
        ZrVec3 m_vFocal;
    } rows[] = {
        {{10.0f, -40.0f, 0.0f}, {10.0f, -40.0f, 0.0f}},   // inside: stays
        {{0.0f, 0.0f, 0.0f}, {0.0f, -6.8f, 0.0f}},        // straight across: on the ellipse at b
        {{200.0f, -47.6f, 0.0f}, {63.0f, -47.6f, 0.0f}},  // far along x: on the ellipse at a
        {{0.0f, -60.0f, 0.0f}, {0.0f, -47.6f, 0.0f}},     // the camera's side: back onto E's line
        {{0.0f, -47.6f, 0.0f}, {0.0f, -47.6f, 0.0f}},     // exactly on E: stays (no 0 / 0)
        {{-30.0f, -30.0f, 1.2f}, {-30.0f, -30.0f, 0.0f}}, // its ground point, inside
    };
    for (const auto& row : rows) {
        PlaceBall(row.m_vBall);
        Run(broadcast.Get(), 300);
        ExpectNear(broadcast->GetFocalPoint(), row.m_vFocal);
        ExpectNear(m_kCamera->GetTranslation(), stand, 1e-4f);
        ExpectLooksAt(row.m_vFocal);
        // The field of view keeps the footprint: 2 atan(footprint / distance), within its bounds.
        const ZrVec3 eye = m_kCamera->GetTranslation();
        const f32 distance = std::sqrt((row.m_vFocal.m_fX - eye.m_fX) * (row.m_vFocal.m_fX - eye.m_fX) +
                                       (row.m_vFocal.m_fY - eye.m_fY) * (row.m_vFocal.m_fY - eye.m_fY) +
                                       eye.m_fZ * eye.m_fZ);
        f32 fov = 2.0f * std::atan(broadcast->GetFootprint() / distance) * 180.0f / CAMERA_TEST_PI;
        fov = std::fmin(std::fmax(fov, 14.5f), 34.5f);
        EXPECT_NEAR(broadcast->GetFieldOfView(), fov, 0.05f);
        EXPECT_NEAR(m_kCamera->GetVerticalFov(), broadcast->GetFieldOfView() * CAMERA_TEST_PI / 180.0f, 1e-4f);
    }
}

TEST_F(MatchCameraControllersTest, TheRailCamerasStopAtTheirRailsEndsWhileTheLookAtFollows)
{
    {
        // Horizontal: rail centre (0, -102, 34), half length 0.6 x 105 / 2 = 31.5; the focal point straight across,
        // within 0.3 W of the centre line.
        ZrRefPtr<ZrMatchBroadcastHorizontalCameraController> rail(new ZrMatchBroadcastHorizontalCameraController());
        Activate(rail.Get());
        ExpectNear(rail->GetRailCentre(), ZrVec3(0.0f, -102.0f, 34.0f));
        const struct
        {
            ZrVec3 m_vBall, m_vCamera, m_vFocal;
        } rows[] = {
            {{20.0f, 5.0f, 0.0f}, {20.0f, -102.0f, 34.0f}, {20.0f, 5.0f, 0.0f}},
            {{80.0f, 0.0f, 0.0f}, {31.5f, -102.0f, 34.0f}, {31.5f, 0.0f, 0.0f}},
            {{-90.0f, 30.0f, 0.0f}, {-31.5f, -102.0f, 34.0f}, {-31.5f, 20.4f, 0.0f}},
            {{0.0f, -33.0f, 0.0f}, {0.0f, -102.0f, 34.0f}, {0.0f, -20.4f, 0.0f}},
        };
        for (const auto& row : rows) {
            PlaceBall(row.m_vBall);
            Run(rail.Get(), 400);
            ExpectNear(m_kCamera->GetTranslation(), row.m_vCamera, 2e-3f);
            ExpectNear(rail->GetFocalPoint(), row.m_vFocal, 2e-3f);
            // Within the look-at's 1 m dead zone.
            ExpectLooksAt(row.m_vFocal, 2e-2f);
        }
        m_kCamera->SetActiveController(nullptr);
        m_kCamera->DetachComponent(rail.Get());
    }
    {
        // Far horizontal: never turns, never zooms; it slides along its rail only.
        ZrRefPtr<ZrMatchFarHorizontalCameraController> far(new ZrMatchFarHorizontalCameraController());
        PlaceBall(ZrVec3(0.0f, 0.0f, 0.0f));
        Activate(far.Get());
        const ZrVec3 direction = m_kCamera->GetWorldDirection();
        const f32 fov = m_kCamera->GetVerticalFov();
        // The view's lower edge on the near edge of a 1.05 W band: the focal point lies across from the rail by
        // tan(atan((1.5 W - 1.05 W / 2) / 0.5 W) + 17.25 degrees) x 0.5 W.
        const f32 offset = std::tan(std::atan((102.0f - 35.7f) / 34.0f) + 17.25f * CAMERA_TEST_PI / 180.0f) * 34.0f;
        ExpectLooksAt(ZrVec3(0.0f, -102.0f + offset, 0.0f));
        const struct
        {
            ZrVec3 m_vBall;
            f32 m_fX;
        } rows[] = {{{20.0f, 10.0f, 0.0f}, 20.0f}, {{80.0f, 0.0f, 0.0f}, 31.5f}, {{-45.0f, -30.0f, 0.0f}, -31.5f}};
        for (const auto& row : rows) {
            PlaceBall(row.m_vBall);
            Run(far.Get(), 400);
            ExpectNear(m_kCamera->GetTranslation(), ZrVec3(row.m_fX, -102.0f, 34.0f), 2e-3f);
            ExpectNear(m_kCamera->GetWorldDirection(), direction, 1e-6f);
            EXPECT_EQ(m_kCamera->GetVerticalFov(), fov);
        }
    }
}

TEST_F(MatchCameraControllersTest, TheVerticalCameraTrailsTheFocalPointHighOnTheGoalsLine)
{
    ZrRefPtr<ZrMatchBroadcastVerticalCameraController> vertical(new ZrMatchBroadcastVerticalCameraController());
    Activate(vertical.Get());
    // No user team: not flipped, so G = G2 (52.5, 0) and a = R.x = -1: position (F.x + 34, 0.2 F.y, 51), from the
    // focal point before its clamp into the pitch (the update clamps it after the position's target).
    EXPECT_FALSE(vertical->IsFlipped());
    const struct
    {
        ZrVec3 m_vBall, m_vFocal;
    } rows[] = {
        {{10.0f, 20.0f, 0.0f}, {10.0f, 20.0f, 0.0f}},
        {{80.0f, 50.0f, 0.0f}, {52.5f, 34.0f, 0.0f}},   // clamped into the pitch
        {{-70.0f, -40.0f, 0.0f}, {-52.5f, -34.0f, 0.0f}},
    };
    for (const auto& row : rows) {
        PlaceBall(row.m_vBall);
        Run(vertical.Get(), 400);
        ExpectNear(vertical->GetFocalPoint(), row.m_vFocal);
        const ZrVec3 expected(row.m_vBall.m_fX + 34.0f, 0.2f * row.m_vBall.m_fY, 51.0f);
        ExpectNear(m_kCamera->GetTranslation(), expected, 2e-3f);
        ExpectLooksAt(row.m_vFocal, 2e-2f);
    }
}

TEST_F(MatchCameraControllersTest, ModesStackAndTheUserFocalPointDeceleratesToAStop)
{
    ZrRefPtr<ScriptedBroadcast> broadcast(new ScriptedBroadcast());
    // Well inside the ellipse, which would otherwise bend the path.
    PlaceBall(ZrVec3(0.0f, -30.0f, 0.0f));
    Activate(broadcast.Get());
    EXPECT_EQ(broadcast->GetMode(), ZrMatchCameraController::MODE_AUTOMATIC);
    // An empty stack reads as automatic.
    broadcast->PopMode();
    broadcast->PopMode();
    EXPECT_EQ(broadcast->GetMode(), ZrMatchCameraController::MODE_AUTOMATIC);
    broadcast->PushMode(ZrMatchCameraController::MODE_USER);
    EXPECT_EQ(broadcast->GetMode(), ZrMatchCameraController::MODE_USER);

    // 2 m/s along x for 0.5 s, then no input: the velocity falls as (1 - elapsed / 1 s) and is 0 after 1 s.
    const ZrVec3 start = broadcast->GetFocalPoint();
    broadcast->m_vInput = ZrVec3(2.0f, 0.0f, 0.0f);
    Run(broadcast.Get(), 2, 0.25f);
    EXPECT_NEAR(broadcast->GetFocalPoint().m_fX - start.m_fX, 1.0f, 1e-5f);
    broadcast->m_vInput = ZrVec3(0.0f, 0.0f, 0.0f);
    f32 x = broadcast->GetFocalPoint().m_fX;
    // 2 x 0.75, 1.5 x 0.5, 0.75 x 0.25 m/s, then 0.
    const f32 speeds[] = {1.5f, 0.75f, 0.1875f, 0.0f};
    for (const f32 speed : speeds) {
        Run(broadcast.Get(), 1, 0.25f);
        EXPECT_NEAR(broadcast->GetUserVelocity().m_fX, speed, 1e-5f);
        EXPECT_NEAR(broadcast->GetFocalPoint().m_fX - x, speed * 0.25f, 1e-5f);
        x = broadcast->GetFocalPoint().m_fX;
    }
    Run(broadcast.Get(), 10, 0.25f);
    EXPECT_EQ(broadcast->GetFocalPoint().m_fX, x);
    // The user mode looks at the focal point at once.
    ExpectLooksAt(broadcast->GetFocalPoint());
}

TEST_F(MatchCameraControllersTest, WithoutFieldOfViewInterpolationTheInitialFieldOfViewStays)
{
    const char* key = "ZR_BOOL_MATCH_BROADCAST_CAMERA_CONTROLLER_IS_FIELD_OF_VIEW_INTERPOLATION_ACTIVE";
    ASSERT_TRUE(ZrSettings::SetBool(key, ZrSettings::RIGHTS_CONFIG, false));
    ZrRefPtr<ZrMatchBroadcastCameraController> broadcast(new ZrMatchBroadcastCameraController());
    Activate(broadcast.Get());
    for (const ZrVec3& ball : {ZrVec3(30.0f, 10.0f, 0.0f), ZrVec3(-50.0f, -20.0f, 0.0f)}) {
        PlaceBall(ball);
        Run(broadcast.Get(), 50);
        EXPECT_EQ(broadcast->GetFieldOfView(), 34.5f);
        EXPECT_NEAR(m_kCamera->GetVerticalFov(), 34.5f * CAMERA_TEST_PI / 180.0f, 1e-6f);
    }
    ZrSettings::SetBool(key, ZrSettings::RIGHTS_CONFIG, true);
}

TEST_F(MatchCameraControllersTest, ZeroTimesAndALevelViewGiveFinitePositionsAndFieldsOfView)
{
    const char* time = "ZR_FLOAT_MATCH_BROADCAST_RAIL_CAMERA_CONTROLLER_TOTAL_POSITION_INTERPOLATION_TIME";
    ASSERT_TRUE(ZrSettings::SetFloat(time, ZrSettings::RIGHTS_CONFIG, 0.0f));
    ZrRefPtr<ZrMatchBroadcastHorizontalCameraController> rail(new ZrMatchBroadcastHorizontalCameraController());
    Activate(rail.Get());
    PlaceBall(ZrVec3(12.0f, 0.0f, 0.0f));
    Run(rail.Get(), 1);
    // A total time of 0 is a progress of 1: the camera is on its target after one step.
    ExpectNear(m_kCamera->GetTranslation(), ZrVec3(12.0f, -102.0f, 34.0f), 1e-4f);
    EXPECT_TRUE(rail->IsPositionFinished());
    ZrSettings::SetFloat(time, ZrSettings::RIGHTS_CONFIG, 1.0f);

    // Looking level, the ground is never met: the focal point and the field of view stay as they were.
    const ZrVec3 focal = rail->GetFocalPoint();
    const f32 fov = rail->GetFieldOfView();
    m_kCamera->LookAt(ZrVec3(12.0f, 0.0f, 34.0f));
    rail->SyncFocalPoint();
    EXPECT_EQ(rail->GetFocalPoint().m_fX, focal.m_fX);
    EXPECT_EQ(rail->GetFocalPoint().m_fY, focal.m_fY);
    EXPECT_EQ(rail->ComputeAutomaticFov(), fov);
    EXPECT_TRUE(std::isfinite(rail->GetFieldOfView()));
}

TEST_F(MatchCameraControllersTest, TwoRunsOfTheSameBallPathFrameItAlike)
{
    const auto run = [this](std::vector<f32>& out) {
        ZrRefPtr<ZrMatchBroadcastCameraController> broadcast(new ZrMatchBroadcastCameraController());
        PlaceBall(ZrVec3(0.0f, 0.0f, 0.0f));
        Activate(broadcast.Get());
        m_kContext.SetUpdateTimeDelta(CAMERA_TEST_STEP);
        for (u32 i = 0; i < 250; ++i) {
            PlaceBall(ZrVec3(40.0f * std::sin(0.05f * f32(i)), 25.0f * std::cos(0.03f * f32(i)), 0.0f));
            broadcast->Update(m_kContext);
            const ZrVec3 d = m_kCamera->GetWorldDirection();
            out.insert(out.end(), {d.m_fX, d.m_fY, d.m_fZ, m_kCamera->GetVerticalFov()});
        }
        m_kCamera->SetActiveController(nullptr);
        m_kCamera->DetachComponent(broadcast.Get());
    };
    std::vector<f32> first, second;
    run(first);
    run(second);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(f32)), 0);
}

TEST_F(MatchCameraControllersTest, EventCamerasSitOnTheirSubjectsWithZeroOffsets)
{
    {
        // No flagged team: the second goal.
        ZrRefPtr<ZrMatchPenaltyCameraController> penalty(new ZrMatchPenaltyCameraController());
        Activate(penalty.Get());
        ExpectNear(m_kCamera->GetTranslation(), ZrVec3(52.5f, 0.0f, 0.0f));
        EXPECT_NEAR(m_kCamera->GetVerticalFov(), 30.0f * CAMERA_TEST_PI / 180.0f, 1e-6f);
        m_kCamera->SetActiveController(nullptr);
        m_kCamera->DetachComponent(penalty.Get());
    }
    {
        ZrRefPtr<ZrMatchCelebrationCameraController> celebration(new ZrMatchCelebrationCameraController());
        // Without a scorer the camera stays where it is.
        m_kCamera->SetTranslation(ZrVec3(1.0f, 2.0f, 3.0f));
        Activate(celebration.Get());
        ExpectNear(m_kCamera->GetTranslation(), ZrVec3(1.0f, 2.0f, 3.0f));
        m_kCamera->SetActiveController(nullptr);
        PlaceBall(ZrVec3(5.0f, 6.0f, 0.0f));
        celebration->SetSubject(m_kBall.Get());
        ASSERT_TRUE(m_kCamera->SetActiveController(celebration.Get()));
        ExpectNear(m_kCamera->GetTranslation(), ZrVec3(5.0f, 6.0f, 0.0f));
        m_kCamera->SetActiveController(nullptr);
        m_kCamera->DetachComponent(celebration.Get());
    }
    {
        ZrRefPtr<ZrMatchBookCameraController> book(new ZrMatchBookCameraController());
        PlaceBall(ZrVec3(-8.0f, 4.0f, 0.0f));
        book->SetSubject(m_kBall.Get());
        Activate(book.Get());
        ExpectNear(m_kCamera->GetTranslation(), ZrVec3(-8.0f, 4.0f, 0.0f));
        EXPECT_TRUE(book->IsFollowing());
        // The look point freezes when the follow time reaches 1.5 s: 0.25 s steps land on it exactly.
        Run(book.Get(), 5, 0.25f);
        EXPECT_TRUE(book->IsFollowing());
        PlaceBall(ZrVec3(-7.0f, 4.0f, 1.0f));
        Run(book.Get(), 1, 0.25f);
        EXPECT_FALSE(book->IsFollowing());
        EXPECT_EQ(book->GetFollowElapsed(), 1.5f);
        const ZrVec3 held = book->GetLookPoint();
        PlaceBall(ZrVec3(20.0f, 20.0f, 0.0f));
        Run(book.Get(), 4, 0.25f);
        ExpectNear(book->GetLookPoint(), held, 0.0f);

        // A booked player already off the pitch: the previous booking's shot.
        m_kCamera->SetActiveController(nullptr);
        const ZrVec3 shot = book->GetShotPosition();
        book->SetSubject(m_kBall.Get(), false);
        ASSERT_TRUE(m_kCamera->SetActiveController(book.Get()));
        EXPECT_FALSE(book->IsFollowing());
        ExpectNear(m_kCamera->GetTranslation(), shot, 0.0f);
        m_kCamera->SetActiveController(nullptr);
        m_kCamera->DetachComponent(book.Get());
    }
}

TEST_F(MatchCameraControllersTest, EventCamerasShowTheScorerAndTheBookedPlayerTheMatchNames)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrMatchActivity> match(new ZrMatchActivity());
    ZrRefPtr<ZrOfficialsComponent> officials(new ZrOfficialsComponent());
    ASSERT_TRUE(match->AttachComponent(officials.Get()));
    ASSERT_TRUE(level->AttachActivity(match.Get()));
    const auto makePlayer = [](const ZrVec3& at) {
        ZrRefPtr<ZrModel> model(new ZrModel());
        model->SetSceneGraph(ZrRefPtr<ZrSceneGraph>(new ZrSceneGraph(new EnNode)).Get());
        ZrRefPtr<ZrPlayerEntity> player(new CameraTestPlayer());
        EXPECT_TRUE(player->SetSceneObject(model.Get()));
        player->SetTranslation(at);
        return player;
    };
    ZrRefPtr<ZrPlayerEntity> scorer = makePlayer(ZrVec3(30.0f, -5.0f, 0.0f));
    ZrRefPtr<ZrPlayerEntity> booked = makePlayer(ZrVec3(-12.0f, 9.0f, 0.0f));
    ZrRefPtr<ZrPlayerEntity> offPitch = makePlayer(ZrVec3(40.0f, 40.0f, 0.0f));
    ASSERT_NE(offPitch->GetTasksComponent(), nullptr);
    offPitch->GetTasksComponent()->ResetToState(&ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_OFF), 0.0f,
                                                0.0f);
    EXPECT_EQ(match->GetCelebrationPlayer(), nullptr);
    EXPECT_EQ(match->GetBookedPlayer(), nullptr);
    officials->SetLastScorer(scorer.Get());
    ASSERT_TRUE(match->RegisterCard(booked.Get(), 1));
    EXPECT_EQ(match->GetBookedPlayer(), booked.Get());

    // The match's players win over a subject set by hand (the ball here).
    ZrRefPtr<ZrMatchCelebrationCameraController> celebration(new ZrMatchCelebrationCameraController());
    celebration->SetLevel(level.Get());
    celebration->SetSubject(m_kBall.Get());
    ASSERT_EQ(celebration->GetMatchActivity(), match.Get());
    ASSERT_EQ(match->GetCelebrationPlayer(), scorer.Get());
    Activate(celebration.Get());
    EXPECT_EQ(celebration->GetFollowedPlayer(), scorer.Get());
    ExpectNear(m_kCamera->GetTranslation(), scorer->GetTranslation());
    m_kCamera->SetActiveController(nullptr);
    m_kCamera->DetachComponent(celebration.Get());

    ZrRefPtr<ZrMatchBookCameraController> book(new ZrMatchBookCameraController());
    book->SetLevel(level.Get());
    Activate(book.Get());
    EXPECT_TRUE(book->IsFollowing());
    ExpectNear(m_kCamera->GetTranslation(), booked->GetTranslation());
    ExpectNear(book->GetLookPoint(), booked->GetTranslation(), 0.0f);
    const ZrVec3 shot = book->GetShotPosition();
    // A second booking of a player whose task is "off": no tracking, the previous booking's shot.
    m_kCamera->SetActiveController(nullptr);
    ASSERT_TRUE(match->RegisterCard(offPitch.Get(), 1));
    ASSERT_TRUE(m_kCamera->SetActiveController(book.Get()));
    EXPECT_FALSE(book->IsFollowing());
    ExpectNear(m_kCamera->GetTranslation(), shot, 0.0f);
    m_kCamera->SetActiveController(nullptr);
    m_kCamera->DetachComponent(book.Get());
    level->DetachAllComponents(false);
}

TEST_F(MatchCameraControllersTest, TheRandomRangeStaysInItsRangeAndTakesASignWhenAsked)
{
    ZrRefPtr<ZrMatchBroadcastCameraController> a(new ZrMatchBroadcastCameraController());
    bool negative = false;
    for (u32 i = 0; i < 64; ++i) {
        const f32 r = a->RandomRange(2.0f, 5.0f, false);
        EXPECT_GE(r, 2.0f);
        EXPECT_LE(r, 5.0f);
        const f32 s = a->RandomRange(2.0f, 5.0f, true);
        EXPECT_GE(std::fabs(s), 2.0f);
        EXPECT_LE(std::fabs(s), 5.0f);
        negative = negative || s < 0.0f;
    }
    EXPECT_TRUE(negative);
    EXPECT_EQ(a->RandomRange(3.0f, 3.0f, false), 3.0f);
}

namespace
{
// Whether the camera's picture holds a point, with a margin of a degree inside each edge.
bool CameraTestSees(const ZrCamera* camera, const ZrVec3& point)
{
    const ZrVec3 eye = camera->GetTranslation();
    ZrVec3 direction = camera->GetWorldDirection();
    direction.Unitize();
    ZrVec3 right;
    direction.Cross(ZrVec3(0.0f, 0.0f, 1.0f), right);
    right.Unitize();
    ZrVec3 up;
    right.Cross(direction, up);
    const ZrVec3 v(point.m_fX - eye.m_fX, point.m_fY - eye.m_fY, point.m_fZ - eye.m_fZ);
    const f32 depth = v.Dot(direction);
    if (depth <= 0.0f)
        return false;
    const f32 margin = CAMERA_TEST_PI / 180.0f;
    const f32 halfHeight = std::tan(camera->GetVerticalFov() * 0.5f - margin);
    const f32 halfWidth = std::tan(std::atan(std::tan(camera->GetVerticalFov() * 0.5f) * camera->GetAspectRatio()) -
                                   margin);
    return std::fabs(v.Dot(up) / depth) <= halfHeight && std::fabs(v.Dot(right) / depth) <= halfWidth;
}

// The height of a bone of the players' skeleton document over its root, or -1 when it has none of that name.
f32 CameraTestBoneHeight(const ZrXmlNode* node, const char* bone, f32 above)
{
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        ZrString16 name, translation;
        if (!child->GetAttribute(u"name", name))
            continue;
        f32 x = 0.0f, y = 0.0f, z = 0.0f;
        if (child->GetAttribute(u"translation", translation))
            std::sscanf(ZrToUtf8(translation).CStr(), "%f %f %f", &x, &y, &z);
        if (ZrToUtf8(name) == ZrString8(bone))
            return above + z;
        const f32 found = CameraTestBoneHeight(child, bone, above + z);
        if (found >= 0.0f)
            return found;
    }
    return -1.0f;
}
} // namespace

// The event cameras with the offsets the game's settings file gives them: the penalty camera stands on the goal's
// axis farther out than every start of the taker's run-up (each length, either foot, as the restarts compute it) and
// its picture holds the taker from his feet to his head at the start, the ball on the spot and the whole goal mouth;
// the booking camera stands at head height of the players' skeleton (between its neck bone and its top) and its
// picture holds the booked player from his feet to his head.
TEST_F(MatchCameraControllersTest, TheBundledOffsetsShowAPenaltyFromBehindTheTakerAndABookingAtHeadHeight)
{
    const char* keys[] = {"ZR_MATCH_PENALTY_CAMERA_TRANSLATION",         "ZR_MATCH_PENALTY_CAMERA_LOOKAT_TRANSLATION",
                          "ZR_MATCH_CELEBRATION_CAMERA_MIN_TRANSLATION", "ZR_MATCH_CELEBRATION_CAMERA_MAX_TRANSLATION",
                          "ZR_MATCH_BOOK_CAMERA_MIN_TRANSLATION",        "ZR_MATCH_BOOK_CAMERA_MAX_TRANSLATION",
                          "ZR_MATCH_SUBSTITUTION_CAMERA_POSITION_TRANSLATION",
                          "ZR_MATCH_SUBSTITUTION_CAMERA_LOOKAT_TRANSLATION"};
    struct Restore
    {
        const char* const* m_ppKeys;
        ~Restore()
        {
            for (u32 i = 0; i < 8; ++i)
                ZrSettings::SetVec3(m_ppKeys[i], ZrSettings::RIGHTS_CONFIG, ZrVec3(0.0f, 0.0f, 0.0f));
        }
    } restore{keys};
    {
        ASSERT_TRUE(ZrFileSystem::InitDrives());
        ZrPath folder;
        ASSERT_TRUE(ZrFileSystem::GetCurrentDir(folder));
        ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_SOURCE_DIR u""), true));
        const bool loaded = ZrSettingsLoader::Load(ZrPath(u"Settings\\Btv\\Application\\MatchCameras.xml"),
                                                   ZrSettings::RIGHTS_CONFIG);
        ZrFileSystem::SetCurrentDir(folder, true);
        ASSERT_TRUE(loaded);
    }
    ZrVec3 penaltyOffset;
    ASSERT_TRUE(ZrSettings::GetVec3(keys[0], ZrSettings::RIGHTS_CONFIG, &penaltyOffset));
    ASSERT_GT(penaltyOffset.m_fX, 0.0f) << "the settings file's values are in use";

    // No flagged team: the kick goes to the second goal, at x 52.5 with its direction into the pitch -x; its spot
    // 11 m out, its posts 3.66 m either side, its bar 2.44 m up.
    const ZrMatchCameraPitch pitch;
    const ZrVec3 goal = pitch.m_vGoal2, into = pitch.m_vDirection2;
    const ZrVec3 spot(goal.m_fX + into.m_fX * 11.0f, goal.m_fY, 0.11f);
    ZrRefPtr<ZrMatchPenaltyCameraController> penalty(new ZrMatchPenaltyCameraController());
    Activate(penalty.Get());
    const ZrVec3 eye = m_kCamera->GetTranslation();
    EXPECT_NEAR(eye.m_fY, goal.m_fY, 1e-4f) << "on the goal's axis";
    const f32 cameraOut = ZrMatchCameraMath::Sub(eye, goal).Dot(into);
    for (u32 lengthClass = 0; lengthClass < 3; ++lengthClass)
        for (bool foot : {true, false}) {
            SCOPED_TRACE(std::to_string(lengthClass) + (foot ? " right foot" : " other foot"));
            ZrVec3 start, facing;
            ZrMatchFormulas::GetSetPieceRunUp(spot, ZrMatchFormulas::SET_PIECE_PENALTY, lengthClass, goal, into, foot,
                                              start, facing);
            const f32 takerOut = ZrMatchCameraMath::Sub(start, goal).Dot(into);
            EXPECT_GT(takerOut, 11.0f) << "the run-up starts behind the ball";
            EXPECT_GT(cameraOut, takerOut + 2.0f) << "behind the taker";
            EXPECT_TRUE(CameraTestSees(m_kCamera.Get(), start)) << "his feet";
            EXPECT_TRUE(CameraTestSees(m_kCamera.Get(), ZrVec3(start.m_fX, start.m_fY, 1.8f))) << "his head";
        }
    EXPECT_TRUE(CameraTestSees(m_kCamera.Get(), spot));
    for (f32 side : {-3.66f, 3.66f})
        for (f32 height : {0.0f, 2.44f})
            EXPECT_TRUE(CameraTestSees(m_kCamera.Get(), ZrVec3(goal.m_fX, goal.m_fY + side, height)))
                << side << " " << height;
    m_kCamera->SetActiveController(nullptr);
    m_kCamera->DetachComponent(penalty.Get());

    // The skeleton every player shares: 1.8 m tall (its document says so), its neck and head bones.
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Art/Character/Skeleton.xml", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> skeleton =
        ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(bytes.data()), u32(bytes.size()), &line);
    ASSERT_TRUE(skeleton.Get());
    const f32 neck = CameraTestBoneHeight(skeleton.Get(), "Bip01 Neck", 0.0f);
    const f32 head = CameraTestBoneHeight(skeleton.Get(), "Bip01 Head", 0.0f);
    EXPECT_NEAR(neck, 1.55f, 1e-4f);
    EXPECT_NEAR(head, 1.65f, 1e-4f);
    const f32 top = 1.8f;
    // Each booking draws new offsets: several bookings of players standing about the pitch.
    ZrRefPtr<ZrMatchBookCameraController> book(new ZrMatchBookCameraController());
    ASSERT_TRUE(m_kCamera->AttachComponent(book.Get(), 0));
    const ZrVec3 spots[] = {{-8.0f, 4.0f, 0.0f}, {20.0f, -25.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {40.0f, 30.0f, 0.0f},
                            {-45.0f, -10.0f, 0.0f}, {10.0f, 33.0f, 0.0f}};
    for (const ZrVec3& at : spots) {
        SCOPED_TRACE(std::to_string(at.m_fX) + " " + std::to_string(at.m_fY));
        PlaceBall(at);
        book->SetSubject(m_kBall.Get());
        m_kCamera->SetActiveController(nullptr);
        ASSERT_TRUE(m_kCamera->SetActiveController(book.Get()));
        ASSERT_TRUE(book->IsFollowing());
        const ZrVec3 shot = m_kCamera->GetTranslation();
        EXPECT_GE(shot.m_fZ - at.m_fZ, neck) << "at head height";
        EXPECT_LE(shot.m_fZ - at.m_fZ, top) << "at head height";
        EXPECT_TRUE(CameraTestSees(m_kCamera.Get(), at)) << "his feet";
        EXPECT_TRUE(CameraTestSees(m_kCamera.Get(), ZrVec3(at.m_fX, at.m_fY, top))) << "his head";
    }
    m_kCamera->SetActiveController(nullptr);
    m_kCamera->DetachComponent(book.Get());
}

// Between periods and at a restart of the match (states 34, 35, 36 and 43) the high camera takes the other goal than
// in play: with no user team G1 (-52.5, 0) and a = L.x = 1 instead of G2 and R.x = -1, so it trails the focal point
// from the other side, half a pitch width away along x.
TEST_F(MatchCameraControllersTest, BetweenPeriodsTheVerticalCameraTakesTheOtherGoal)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrMatchActivity> match(new ZrMatchActivity());
    ASSERT_TRUE(level->AttachActivity(match.Get()));
    ZrRefPtr<ZrMatchBroadcastVerticalCameraController> vertical(new ZrMatchBroadcastVerticalCameraController());
    vertical->SetLevel(level.Get());
    ASSERT_EQ(vertical->GetMatchActivity(), match.Get());
    Activate(vertical.Get());
    PlaceBall(ZrVec3(10.0f, 20.0f, 0.0f));
    const struct
    {
        u32 m_uState;
        bool m_bOther;
    } rows[] = {{4, false}, {34, true}, {35, true}, {36, true}, {43, true}, {37, false}, {42, false}, {1, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_uState);
        match->SetMatchState(row.m_uState);
        EXPECT_EQ(vertical->IsFlipped(), row.m_bOther);
        Run(vertical.Get(), 400);
        ExpectNear(m_kCamera->GetTranslation(), ZrVec3(row.m_bOther ? 10.0f - 34.0f : 10.0f + 34.0f, 4.0f, 51.0f),
                   2e-3f);
        ExpectLooksAt(ZrVec3(10.0f, 20.0f, 0.0f), 2e-2f);
    }
    m_kCamera->SetActiveController(nullptr);
    m_kCamera->DetachComponent(vertical.Get());
    level->DetachAllComponents(false);
}
