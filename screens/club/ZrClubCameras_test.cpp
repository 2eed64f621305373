// Club camera tests: the screen-space smoothers (a change below 2^-23 ignored, a new target keeping the velocity,
// arrival after one transition time), the screen-space framing of the followed entity, and the free-look glide,
// movement and edge turning.
#include "screens/club/ZrFreeLookCameraController.h"
#include "screens/club/ZrScreenSpaceCameraController.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using ScreenSpace = ZrScreenSpaceCameraController;
using FreeLook = ZrFreeLookCameraController;
constexpr f32 CAMERA_TOLERANCE = 1e-4f;

f32 CameraDot(const ZrVec3& a, const ZrVec3& b)
{
    return a.m_fX * b.m_fX + a.m_fY * b.m_fY + a.m_fZ * b.m_fZ;
}

class ClubCameraTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kCamera = new ZrCamera();
    }
    void TearDown() override { m_kCamera->DetachAllComponents(false); }

    ZrRefPtr<ZrCamera> m_kCamera;
};
} // namespace

TEST(ScreenSpaceSmootherTest, ASmallChangeIsIgnoredAndANewTargetKeepsTheVelocity)
{
    ScreenSpace::Smoother smoother(0.0f);
    smoother.Step(0.01f); // settles: nothing to do
    EXPECT_FALSE(smoother.m_bActive);
    smoother.SetTarget(1.0f, 2.0f);
    EXPECT_TRUE(smoother.m_bActive);
    for (u32 i = 0; i < 50; ++i)
        smoother.Step(0.01f);
    const ScreenSpace::Smoother before = smoother;
    smoother.SetTarget(1.0f + 5e-8f, 2.0f);
    EXPECT_EQ(smoother.m_fAcceleration, before.m_fAcceleration);
    EXPECT_EQ(smoother.m_fJerk, before.m_fJerk);
    EXPECT_EQ(smoother.m_fTarget, 1.0f);
    // A real change: same velocity, a new cubic.
    smoother.SetTarget(2.0f, 2.0f);
    EXPECT_EQ(smoother.m_fVelocity, before.m_fVelocity);
    EXPECT_NE(smoother.m_fJerk, before.m_fJerk);
}

TEST(ScreenSpaceSmootherTest, TheValueMovesMonotonicallyAndSnapsToTheTargetWithinOneTransitionTime)
{
    const struct
    {
        f32 m_fFrom, m_fTo, m_fT;
    } rows[] = {{0.0f, 1.0f, 2.0f}, {0.5f, 0.2f, 2.0f}, {1.0f, 3.0f, 0.5f}};
    for (const auto& row : rows) {
        ScreenSpace::Smoother smoother(row.m_fFrom);
        smoother.SetTarget(row.m_fTo, row.m_fT);
        const f32 dt = 0.01f;
        const f32 sign = row.m_fTo > row.m_fFrom ? 1.0f : -1.0f;
        f32 last = row.m_fFrom;
        u32 steps = 0;
        while (smoother.m_bActive && steps < 10000) {
            EXPECT_TRUE(smoother.Step(dt));
            EXPECT_GE((smoother.m_fCurrent - last) * sign, 0.0f) << row.m_fTo << " step " << steps;
            last = smoother.m_fCurrent;
            ++steps;
        }
        EXPECT_EQ(smoother.m_fCurrent, row.m_fTo);
        EXPECT_EQ(smoother.m_fVelocity, 0.0f);
        EXPECT_GT(f32(steps) * dt, 0.85f * row.m_fT) << row.m_fTo;
        EXPECT_LE(f32(steps) * dt, row.m_fT) << row.m_fTo;
        // Settled: a step does nothing and answers false.
        EXPECT_FALSE(smoother.Step(dt));
    }
}

TEST_F(ClubCameraTest, TheScreenSpaceCameraPutsTheFollowedEntityAtTheChosenScreenPoint)
{
    ZrRefPtr<ScreenSpace> controller(new ScreenSpace());
    ASSERT_TRUE(m_kCamera->AttachComponent(controller.Get()));
    EnFrustum frustum = m_kCamera->GetFrustum();
    frustum.m_fRight = 0.5f;
    frustum.m_fTop = 0.375f;
    frustum.m_bOrtho = false;
    m_kCamera->SetFrustum(frustum);
    m_kCamera->SetViewport(0.0f, 1.0f, 1.0f, 0.0f); // the engine's viewport: top 1, bottom 0
    // A camera stands for the player: an entity with a scene graph, so it has a place.
    ZrRefPtr<ZrCamera> player(new ZrCamera());
    player->SetTranslation(ZrVec3(3.0f, -2.0f, 1.0f));
    controller->SetTarget(player.Get());
    ZrMat3 orientation = ScreenSpace::FromEulerAngles(0.3f, -0.2f, 1.1f);
    controller->SetOrientation(orientation);
    controller->SetScreenPosition(0.7f, 0.25f);
    controller->SetScale(4.0f);
    controller->Snap();
    controller->Step(0.02f);
    // The entity seen from the camera along the rotation's first column, up the second, right the third.
    const ZrVec3 camera = m_kCamera->GetTranslation();
    const ZrVec3 to(3.0f - camera.m_fX, -2.0f - camera.m_fY, 1.0f - camera.m_fZ);
    auto column = [&orientation](u32 k) { return ZrVec3(orientation[k], orientation[3 + k], orientation[6 + k]); };
    const f32 depth = CameraDot(to, column(0));
    ASSERT_GT(depth, 0.0f);
    EXPECT_NEAR((CameraDot(to, column(2)) / depth / 0.5f + 1.0f) / 2.0f, 0.7f, CAMERA_TOLERANCE);
    EXPECT_NEAR(1.0f - (CameraDot(to, column(1)) / depth / 0.375f + 1.0f) / 2.0f, 0.25f, CAMERA_TOLERANCE)
        << "y counts from the top";
    EXPECT_NEAR(std::sqrt(to.SquaredLength()), 4.0f, CAMERA_TOLERANCE);
    // The angles read back from the orientation are the ones it was built from.
    const f32 angles[3] = {0.3f, -0.2f, 1.1f};
    for (u32 i = 0; i < 3; ++i)
        EXPECT_NEAR(controller->GetSmoother(ScreenSpace::SMOOTHER_ANGLE_1 + i).m_fCurrent, angles[i], CAMERA_TOLERANCE);
    // The entity moves: the camera follows at the same offset without a new placement.
    player->SetTranslation(ZrVec3(4.0f, -2.0f, 1.0f));
    controller->Step(0.02f);
    EXPECT_NEAR(m_kCamera->GetTranslation().m_fX, camera.m_fX + 1.0f, CAMERA_TOLERANCE);
}

TEST_F(ClubCameraTest, AFreeLookGlideEndsAtItsFixedProgressShortOfTheTargetAndHandsTheCameraBack)
{
    ZrRefPtr<ScreenSpace> previous(new ScreenSpace());
    ASSERT_TRUE(m_kCamera->AttachComponent(previous.Get()));
    ZrRefPtr<FreeLook> freeLook(new FreeLook(previous.Get()));
    ASSERT_TRUE(m_kCamera->AttachComponent(freeLook.Get()));
    ASSERT_TRUE(m_kCamera->SetActiveController(freeLook.Get()));
    m_kCamera->SetTranslation(ZrVec3(0.0f, 0.0f, 2.0f));
    freeLook->SetTarget(ZrVec3(10.0f, 10.0f, 0.0f), ZrVec3(10.0f, 0.0f, 2.0f));
    // Steps of 0.4 s: progress 0.1, 0.2, ... 0.8, each closing that share of the gap left.
    const f32 dt = 0.4f;
    u32 steps = 0;
    while (freeLook->GetProgress() < 0.8f && steps < 1000) {
        freeLook->Step(dt, FreeLook::Input());
        ++steps;
    }
    EXPECT_EQ(steps, 8u);
    EXPECT_TRUE(freeLook->IsGliding());
    f32 left = 10.0f;
    for (u32 k = 1; k <= 8; ++k)
        left *= 1.0f - 0.1f * f32(k);
    EXPECT_NEAR(m_kCamera->GetTranslation().m_fX, 10.0f - left, CAMERA_TOLERANCE);
    EXPECT_GT(left, 0.03f) << "short of the target";
    freeLook->Step(dt, FreeLook::Input());
    EXPECT_FALSE(freeLook->IsGliding());
    EXPECT_EQ(m_kCamera->GetActiveController(), freeLook.Get()) << "not a return glide";

    freeLook->SetStartPose(ZrVec3(0.0f, 0.0f, 2.0f), ZrVec3(0.0f, 2.0f, 0.0f));
    EXPECT_NEAR(freeLook->GetStartDirection().m_fY, 1.0f, CAMERA_TOLERANCE);
    freeLook->StartReturn();
    EXPECT_TRUE(freeLook->IsReturning());
    for (u32 i = 0; i < 100 && freeLook->IsGliding(); ++i)
        freeLook->Step(dt, FreeLook::Input());
    EXPECT_EQ(m_kCamera->GetActiveController(), previous.Get());
}

TEST_F(ClubCameraTest, FreeLookKeysMoveForwardOverBackwardAndTheMarginsTurnTheCamera)
{
    ZrRefPtr<FreeLook> freeLook(new FreeLook());
    ASSERT_TRUE(m_kCamera->AttachComponent(freeLook.Get()));
    m_kCamera->SetTranslation(ZrVec3(0.0f, 0.0f, 2.0f));
    m_kCamera->LookAt(ZrVec3(0.0f, 10.0f, 2.0f));
    const ZrVec3 direction = m_kCamera->GetWorldDirection();
    FreeLook::Input keys;
    keys.m_bForward = true;
    keys.m_bBackward = true;
    freeLook->Step(0.5f, keys);
    const ZrVec3 moved = m_kCamera->GetTranslation();
    const ZrVec3 delta(moved.m_fX, moved.m_fY, moved.m_fZ - 2.0f);
    EXPECT_NEAR(CameraDot(delta, direction), 3.0f, CAMERA_TOLERANCE) << "6 units a second, forward";

    // Margins: the cursor in the inner part turns nothing; at the right edge it turns by the full rate.
    freeLook->SetScreenSize(1000.0f, 600.0f);
    EXPECT_NEAR(freeLook->GetMarginWidth(), 75.0f, CAMERA_TOLERANCE);
    EXPECT_NEAR(freeLook->GetInnerHalfWidth(), 425.0f, CAMERA_TOLERANCE);
    freeLook->SetMarginsMode(true);
    const ZrMat3 before = m_kCamera->GetRotation();
    FreeLook::Input cursor;
    cursor.m_fCursorX = 900.0f;
    freeLook->Step(1.0f, cursor);
    for (u32 i = 0; i < 9; ++i)
        EXPECT_NEAR(m_kCamera->GetRotation()[i], before[i], CAMERA_TOLERANCE);
    cursor.m_fCursorX = 1000.0f;
    freeLook->Step(1.0f, cursor);
    ZrMat3 turn;
    turn.FromAxisAngle(0.2f, ZrVec3(0.0f, 0.0f, 1.0f));
    const ZrMat3 expected = turn.Multiply(before);
    for (u32 i = 0; i < 9; ++i)
        EXPECT_NEAR(m_kCamera->GetRotation()[i], expected[i], CAMERA_TOLERANCE);
}
