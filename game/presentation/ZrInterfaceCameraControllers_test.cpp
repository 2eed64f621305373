// Tests of the interpolation camera bases and of the two interface cameras over them: progress clamping and the
// look-at waiting for the position; the observer's first vibration step, its dead zone and its reproducible drift;
// the slow-motion camera's damping, field of view and placement, and its ground, the pitch bounds of its level.
#include "app/ZrCamera.h"
#include "app/ZrLevel.h"
#include "core/ZrRandomizer.h"
#include "game/presentation/ZrInterfaceObserverCameraController.h"
#include "game/presentation/ZrSlowMotionModeCameraController.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "screens/match/cameras/ZrInterpolationCameraController.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The match cameras' curves: linear from the camera towards the targets.
class LinearInterpolation : public ZrInterpolationCameraController
{
public:
    void ComputePosition(f32, ZrVec3& out) override
    {
        const ZrVec3 from = GetCamera()->GetTranslation();
        const f32 t = GetPositionProgress();
        out = ZrVec3(from.m_fX + (m_vPositionTarget.m_fX - from.m_fX) * t,
                     from.m_fY + (m_vPositionTarget.m_fY - from.m_fY) * t,
                     from.m_fZ + (m_vPositionTarget.m_fZ - from.m_fZ) * t);
    }
    void ComputeLookAt(f32, ZrVec3& out) override { out = m_vLookAtTarget; }
    void SetTimes(f32 position, f32 lookAt)
    {
        m_fTotalPositionTime = position;
        m_fTotalLookAtTime = lookAt;
    }
    void SetElapsed(f32 position) { m_fPositionElapsed = position; }
};

class CameraControllersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kCamera = new ZrCamera();
    }
    void TearDown() override { m_kCamera->DetachAllComponents(false); }
    ZrUpdateContext& Step(f32 dt)
    {
        m_kContext.SetUpdateTimeDelta(dt);
        return m_kContext;
    }

    ZrRefPtr<ZrCamera> m_kCamera;
    ZrUpdateContext m_kContext;
};
} // namespace

TEST_F(CameraControllersTest, ProgressClampsAndTheLookAtWaitsForThePosition)
{
    ZrRefPtr<LinearInterpolation> controller(new LinearInterpolation());
    ASSERT_TRUE(m_kCamera->AttachComponent(controller.Get()));
    const struct
    {
        f32 m_fElapsed, m_fTotal, m_fExpected;
    } rows[] = {{1.0f, 4.0f, 0.25f}, {5.0f, 4.0f, 1.0f}, {-1.0f, 4.0f, 0.0f}, {1.0f, 0.0f, 1.0f}};
    for (const auto& row : rows) {
        controller->SetTimes(row.m_fTotal, 1.0f);
        controller->SetElapsed(row.m_fElapsed);
        EXPECT_FLOAT_EQ(controller->GetPositionProgress(), row.m_fExpected) << row.m_fElapsed << "/" << row.m_fTotal;
    }
    // 0 / 0 and a negative total count as done, never not-a-number: a tunable written as 0 still ends the move.
    for (const f32 total : {0.0f, -1.0f}) {
        controller->SetTimes(total, 1.0f);
        controller->SetElapsed(0.0f);
        EXPECT_EQ(controller->GetPositionProgress(), 1.0f) << total;
    }

    m_kCamera->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    controller->SetTimes(2.0f, 2.0f);
    controller->StartPositionInterpolation(ZrVec3(0.0f, 10.0f, 0.0f));
    controller->StartLookAtInterpolation(ZrVec3(5.0f, 20.0f, 0.0f));
    // The look-at reaches its target at once, but waits for the position to finish.
    controller->Update(Step(1.0f));
    EXPECT_FALSE(controller->IsPositionFinished());
    EXPECT_FALSE(controller->IsLookAtFinished());
    EXPECT_NEAR(m_kCamera->GetTranslation().m_fY, 5.0f, 1e-5f);
    // The position arrives first in the update, so the look-at finishes with it.
    controller->Update(Step(1.0f));
    EXPECT_TRUE(controller->IsPositionFinished());
    EXPECT_NEAR(m_kCamera->GetTranslation().m_fY, 10.0f, 1e-5f);
    EXPECT_TRUE(controller->IsLookAtFinished());

    // Thresholds 0: a position a hair short of its target is not finished, and the look-at is applied meanwhile.
    m_kCamera->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    controller->SetTimes(1000.0f, 1.0f);
    controller->StartPositionInterpolation(ZrVec3(0.0f, 10.0f, 0.0f));
    controller->StartLookAtInterpolation(ZrVec3(100.0f, 10.0f, 0.0f));
    controller->Update(Step(999.9f));
    EXPECT_FALSE(controller->IsPositionFinished());
    EXPECT_LT(m_kCamera->GetTranslation().m_fY, 10.0f);
    EXPECT_FALSE(controller->IsLookAtFinished()) << "its target reached, but the position still runs";
    EXPECT_GT(m_kCamera->GetWorldDirection().m_fX, 0.999f) << "the look-at applied";
    controller->Update(Step(0.1f));
    EXPECT_TRUE(controller->IsPositionFinished()) << "exactly on its target";
    EXPECT_EQ(m_kCamera->GetTranslation().m_fY, 10.0f);
}

TEST_F(CameraControllersTest, TheObserverDrawsAStepOnItsFirstUpdateAndDriftsReproducibly)
{
    f32 reactions[2] = {0.0f, 0.0f};
    ZrVec3 offsets[2] = {ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f)};
    for (u32 run = 0; run < 2; ++run) {
        ZrRefPtr<ZrCamera> camera(new ZrCamera());
        ZrRefPtr<ZrInterfaceObserverCameraController> observer(new ZrInterfaceObserverCameraController());
        observer->SetEyePosition(ZrVec3(0.0f, -10.0f, 5.0f));
        observer->SetLookAtPoint(ZrVec3(0.0f, 0.0f, 5.0f));
        g_kRandomizerGame.SetState(4242);
        ASSERT_TRUE(camera->AttachComponent(observer.Get()));
        EXPECT_EQ(observer->GetReactionTime(), 0.0f);
        EXPECT_NEAR(observer->GetDistanceScale(), 10.0f * 0.006f, 1e-6f);
        observer->Update(Step(0.02f));
        EXPECT_EQ(observer->GetVibrationSteps(), 1u);
        EXPECT_GE(observer->GetReactionTime(), 1.0f);
        EXPECT_LT(observer->GetReactionTime(), 2.0f);
        EXPECT_EQ(observer->GetTimer(), 0.0f);
        // The next frames drift towards the step until the reaction time has passed.
        for (u32 i = 0; i < 10; ++i)
            observer->Update(Step(0.02f));
        EXPECT_EQ(observer->GetVibrationSteps(), 1u);
        reactions[run] = observer->GetReactionTime();
        offsets[run] = observer->GetPositionOffset();
        // The camera stays near the eye, looking along the view vector.
        const ZrVec3 eye = camera->GetTranslation();
        EXPECT_NEAR(eye.m_fY, -10.0f, 0.2f);
        camera->DetachAllComponents(false);
    }
    EXPECT_EQ(reactions[0], reactions[1]);
    EXPECT_TRUE(offsets[0].IsEqual(offsets[1]));
}

TEST_F(CameraControllersTest, TheObserversPullTargetStaysWithinTheDeadZoneAndFollowsAFarCursor)
{
    ZrRefPtr<ZrInterfaceObserverCameraController> observer(new ZrInterfaceObserverCameraController());
    observer->SetEyePosition(ZrVec3(0.0f, -10.0f, 0.0f));
    observer->SetLookAtPoint(ZrVec3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(m_kCamera->AttachComponent(observer.Get()));
    m_kCamera->SetTranslation(ZrVec3(0.0f, -10.0f, 0.0f));
    m_kCamera->LookAt(ZrVec3(0.0f, 0.0f, 0.0f));
    const ZrVec3 before = observer->GetPullTarget();
    EXPECT_TRUE(before.IsEqual(ZrVec3(0.0f, 0.0f, 0.0f)));
    // The window's centre looks at the view point: inside the dead zone.
    observer->OnCursor(0.5f, 0.5f);
    EXPECT_TRUE(observer->GetPullTarget().IsEqual(before));
    // A cursor at the right edge pulls the view to the right, one unit from the eye.
    observer->OnCursor(1.0f, 0.5f);
    const ZrVec3 pulled = observer->GetPullTarget();
    EXPECT_GT(pulled.m_fX, 0.0f);
    EXPECT_NEAR(ZrVec3(pulled.m_fX, pulled.m_fY + 10.0f, pulled.m_fZ).Length(), 1.0f, 1e-5f);
}

// The press room's camera is an observer whose cursor pulls the view by the press mode's limit: the same cursor at
// the right edge turns it further than the plain observer's small limit allows.
TEST_F(CameraControllersTest, ThePressCameraIsAnObserverWhoseCursorPullsFarther)
{
    ZrRefPtr<ZrInterfacePressConferenceCameraController> press(new ZrInterfacePressConferenceCameraController());
    EXPECT_TRUE(ZrRttiClass::IsKindOf(press->GetRtti(), ZrInterfaceObserverCameraController::GetStaticRtti()));
    EXPECT_FLOAT_EQ(press->GetMaxCursorPullDistance(), 80.0f);
    ZrRefPtr<ZrInterfaceObserverCameraController> plain(new ZrInterfaceObserverCameraController());
    EXPECT_FLOAT_EQ(plain->GetMaxCursorPullDistance(), 0.018f);
    f32 pulledX[2] = {0.0f, 0.0f};
    ZrInterfaceObserverCameraController* observers[2] = {plain.Get(), press.Get()};
    for (u32 i = 0; i < 2; ++i) {
        ZrInterfaceObserverCameraController* observer = observers[i];
        observer->SetEyePosition(ZrVec3(0.0f, -10.0f, 0.0f));
        observer->SetLookAtPoint(ZrVec3(0.0f, 0.0f, 0.0f));
        ASSERT_TRUE(m_kCamera->AttachComponent(observer));
        m_kCamera->SetTranslation(ZrVec3(0.0f, -10.0f, 0.0f));
        m_kCamera->LookAt(ZrVec3(0.0f, 0.0f, 0.0f));
        observer->OnCursor(1.0f, 0.5f);
        pulledX[i] = observer->GetPullTarget().m_fX;
        m_kCamera->DetachAllComponents(false);
    }
    EXPECT_GT(pulledX[0], 0.0f);
    EXPECT_GT(pulledX[1], 10.0f * pulledX[0]);
}

TEST_F(CameraControllersTest, SlowMotionDampsWithoutInputAndItsFieldOfViewFollowsTheDistance)
{
    EXPECT_NEAR(ZrSlowMotionModeCameraController::GetFieldOfView(10.0f), 0.7927f, 1e-3f);
    EXPECT_NEAR(ZrSlowMotionModeCameraController::GetFieldOfView(188.4f), 0.01f, 1e-3f);

    ZrRefPtr<ZrSlowMotionModeCameraController> camera(new ZrSlowMotionModeCameraController());
    ASSERT_TRUE(m_kCamera->AttachComponent(camera.Get()));
    // Placed at the distance and angles of the settings over the focal point: 10 away, 45 degrees up.
    const ZrVec3 offset = camera->GetCameraOffset();
    EXPECT_NEAR(offset.Length(), 10.0f, 1e-4f);
    EXPECT_NEAR(offset.m_fZ, 10.0f * std::sin(3.14159265f / 4.0f), 1e-4f);
    ASSERT_NE(camera->GetScrollingHelper(), nullptr);
    // The cursor in the middle of the window: no edge scrolling.
    camera->GetScrollingHelper()->SetCursor(0.5f, 0.5f);
    camera->SetFocalPoint(ZrVec3(0.0f, 0.0f, 0.0f));
    camera->SetVelocity(ZrVec3(1.0f, 0.0f, -2.0f));
    f32 expected = 1.0f;
    for (u32 i = 0; i < 3; ++i) {
        camera->Update(Step(0.05f));
        expected *= 0.82f;
        EXPECT_NEAR(camera->GetVelocity().m_fX, expected, 1e-6f);
        EXPECT_NEAR(camera->GetVelocity().m_fZ, -2.0f * expected, 1e-6f);
    }
    // The focal point moved on the ground only; the camera keeps its offset and the field of view its distance.
    EXPECT_EQ(camera->GetFocalPoint().m_fZ, 0.0f);
    const ZrVec3 eye = m_kCamera->GetTranslation();
    EXPECT_NEAR(eye.m_fZ, offset.m_fZ, 1e-4f);
    EXPECT_NEAR(m_kCamera->GetVerticalFov(), ZrSlowMotionModeCameraController::GetFieldOfView(10.0f), 1e-4f);
}

TEST_F(CameraControllersTest, SlowMotionTakesThePitchBoundsOfItsCamerasLevelAsItsGround)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrActivity> activity(new ZrActivity());
    ASSERT_TRUE(level->AttachActivity(activity.Get()));
    ASSERT_TRUE(activity->AttachEntity(m_kCamera.Get()));
    ZrRefPtr<ZrSceneObject> bounds(new ZrSceneObject());
    ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
    ASSERT_TRUE(bounds->StreamInit(descriptor.Get(), nullptr));
    bounds->SetName(ZrString8("CameraBigPitchBounds"));

    // A level without the bounds gives no ground: the focal point only slides.
    ZrRefPtr<ZrSlowMotionModeCameraController> camera(new ZrSlowMotionModeCameraController());
    ASSERT_TRUE(m_kCamera->AttachComponent(camera.Get()));
    EXPECT_EQ(camera->GetGroundObject(), nullptr);
    camera->GetScrollingHelper()->SetCursor(0.5f, 0.5f);
    camera->Update(Step(0.05f));
    ASSERT_TRUE(m_kCamera->DetachComponent(camera.Get()));

    ASSERT_TRUE(level->AttachEntity(bounds.Get()));
    camera = new ZrSlowMotionModeCameraController();
    ASSERT_TRUE(m_kCamera->AttachComponent(camera.Get()));
    EXPECT_EQ(camera->GetGroundObject(), bounds.Get());
    camera->GetScrollingHelper()->SetCursor(0.5f, 0.5f);
    camera->SetFocalPoint(ZrVec3(3.0f, -2.0f, 0.0f));
    camera->Update(Step(0.05f));
    // A bounds object without a surface is not hit: the focal point keeps its place.
    EXPECT_EQ(camera->GetFocalPoint().m_fX, 3.0f);
    EXPECT_EQ(camera->GetFocalPoint().m_fY, -2.0f);
    ASSERT_TRUE(m_kCamera->DetachComponent(camera.Get()));
    EXPECT_EQ(camera->GetGroundObject(), nullptr) << "dropped on deactivation";
    ASSERT_TRUE(activity->DetachEntity(m_kCamera.Get()));
    level->DetachAll();
}
