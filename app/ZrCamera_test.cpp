// ZrCamera tests: cameras counted in the scene graph, rays through window points, the level-of-detail factor, the
// field of view, controllers (activation, cycling, following) and the edge-scrolling helper's table.
#include "app/ZrCamera.h"

#include "app/ZrCameraController.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace
{
class ZrCameraTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
    }
};

ZrRefPtr<ZrCameraController> NamedController(const char* name)
{
    ZrRefPtr<ZrCameraController> controller(new ZrCameraController());
    controller->SetName(ZrString8(name));
    return controller;
}

void ExpectVec(const ZrVec3& actual, const ZrVec3& expected, const char* what)
{
    EXPECT_NEAR(actual.m_fX, expected.m_fX, 1e-5f) << what;
    EXPECT_NEAR(actual.m_fY, expected.m_fY, 1e-5f) << what;
    EXPECT_NEAR(actual.m_fZ, expected.m_fZ, 1e-5f) << what;
}
} // namespace

TEST_F(ZrCameraTest, AGraphWithTwoEngineCamerasFailsNamingTheCount)
{
    EnPointer<EnNode> root(new EnNode);
    root->AttachChild(new EnCamera);
    root->AttachChild(new EnCamera);
    ZrRefPtr<ZrCamera::SceneObject::Descriptor> descriptor(new ZrCamera::SceneObject::Descriptor());
    descriptor->m_kSceneGraph = new ZrSceneGraph(root);
    ZrRefPtr<ZrCamera::SceneObject> object(new ZrCamera::SceneObject());
    ZrErrorContext context;
    EXPECT_FALSE(object->StreamInit(descriptor.Get(), &context));
    EXPECT_EQ(std::string(context.GetErrorText().CStr()),
              "2 objects of kind EnCamera were found in the scene graph, exactly one expected");

    // With one camera, the descriptor's frustum is applied and the engine camera leads back to the object.
    ZrRefPtr<ZrCamera::SceneObject::Descriptor> single(new ZrCamera::SceneObject::Descriptor());
    single->m_kFrustum = EnFrustum(-1.0f, 1.0f, 0.5f, -0.5f, 1.0f, 100.0f, false);
    ZrRefPtr<ZrCamera::SceneObject> good(new ZrCamera::SceneObject());
    ASSERT_TRUE(good->StreamInit(single.Get(), &context));
    EXPECT_EQ(good->GetEnCamera()->GetViewFrustum().m_fTop, 0.5f);
    EXPECT_EQ(ZrCamera::SceneObject::FromEnCamera(good->GetEnCamera()), good.Get());
}

TEST_F(ZrCameraTest, WindowPointsBecomeRaysInBothProjections)
{
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    camera->SetTranslation(ZrVec3(1.0f, 2.0f, 3.0f));
    // The default pose looks along +Y with +Z up and +X to the right.
    const ZrVec3 d(0.0f, 1.0f, 0.0f), u(0.0f, 0.0f, 1.0f), r(1.0f, 0.0f, 0.0f);
    ExpectVec(camera->GetForward(), d, "forward");
    const f32 t = 0.5f, right = 0.75f;
    camera->SetFrustum(EnFrustum(-right, right, t, -t, 1.0f, 500.0f, false));
    ZrVec3 origin, direction;
    camera->WindowPointToRay(0.5f, 0.5f, origin, direction);
    ExpectVec(origin, ZrVec3(1.0f, 2.0f, 3.0f), "perspective origin");
    ExpectVec(direction, d, "perspective centre");
    camera->WindowPointToRay(1.0f, 0.0f, origin, direction);
    ZrVec3 corner(d.m_fX + t * u.m_fX + right * r.m_fX, d.m_fY + t * u.m_fY + right * r.m_fY,
                  d.m_fZ + t * u.m_fZ + right * r.m_fZ);
    corner.Unitize();
    ExpectVec(direction, corner, "perspective corner");

    camera->SetFrustum(EnFrustum(-right, right, t, -t, 1.0f, 500.0f, true));
    camera->WindowPointToRay(0.5f, 0.5f, origin, direction);
    ExpectVec(origin, ZrVec3(1.0f, 2.0f, 3.0f), "orthographic origin");
    ExpectVec(direction, d, "orthographic centre");
    camera->WindowPointToRay(1.0f, 0.0f, origin, direction);
    ExpectVec(origin, ZrVec3(1.0f + right, 2.0f, 3.0f + t), "orthographic corner");
}

TEST_F(ZrCameraTest, AWorldPointGivesTheWindowPointWhoseRayPassesThroughIt)
{
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    camera->SetTranslation(ZrVec3(1.0f, 2.0f, 3.0f));
    camera->LookAt(ZrVec3(-2.0f, 12.0f, 0.0f));
    const struct
    {
        bool m_bOrtho;
        ZrVec3 m_vPoint;
        bool m_bInside;
    } rows[] = {
        {false, ZrVec3(-2.0f, 12.0f, 0.0f), true},
        {false, ZrVec3(-4.0f, 14.0f, 0.5f), true},
        {false, ZrVec3(0.0f, 9.0f, -1.0f), true},
        {false, ZrVec3(-60.0f, 20.0f, 0.0f), false},
        {true, ZrVec3(-2.5f, 13.0f, 0.2f), true},
        {true, ZrVec3(80.0f, 30.0f, 0.0f), false},
    };
    for (const auto& row : rows) {
        camera->SetFrustum(EnFrustum(-0.75f, 0.75f, 0.5f, -0.5f, 1.0f, 500.0f, row.m_bOrtho));
        f32 x = 0.0f, y = 0.0f;
        EXPECT_EQ(camera->WorldPointToWindowPoint(row.m_vPoint, x, y), row.m_bInside) << row.m_vPoint.m_fX;
        ZrVec3 origin, direction;
        camera->WindowPointToRay(x, y, origin, direction);
        // The ray from that window point meets the point: nothing of the offset lies across the ray.
        const ZrVec3 offset(row.m_vPoint.m_fX - origin.m_fX, row.m_vPoint.m_fY - origin.m_fY,
                            row.m_vPoint.m_fZ - origin.m_fZ);
        const f32 along = offset.Dot(direction);
        EXPECT_GT(along, 0.0f) << row.m_vPoint.m_fX;
        const ZrVec3 across(offset.m_fX - along * direction.m_fX, offset.m_fY - along * direction.m_fY,
                            offset.m_fZ - along * direction.m_fZ);
        EXPECT_LT(std::sqrt(across.Dot(across)), 1e-3f) << row.m_vPoint.m_fX;
    }
    // Behind the camera or on its plane there is no window point.
    camera->SetFrustum(EnFrustum(-0.75f, 0.75f, 0.5f, -0.5f, 1.0f, 500.0f, false));
    const ZrVec3 behind(1.0f - 5.0f * camera->GetForward().m_fX, 2.0f - 5.0f * camera->GetForward().m_fY,
                        3.0f - 5.0f * camera->GetForward().m_fZ);
    f32 x = 0.0f, y = 0.0f;
    EXPECT_FALSE(camera->WorldPointToWindowPoint(behind, x, y));
    EXPECT_EQ(x, FLT_MAX);
    EXPECT_FALSE(camera->WorldPointToWindowPoint(ZrVec3(1.0f, 2.0f, 3.0f), x, y));
}

TEST_F(ZrCameraTest, TheLevelOfDetailFactorIsOneAtTheReferenceFieldOfView)
{
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    const f32 half = std::tan(17.25f * 3.14159265f / 180.0f);
    camera->SetFrustum(EnFrustum(-half, half, half, -half, 1.0f, 100.0f, false));
    EXPECT_NEAR(camera->GetLodAdjust(), 1.0f, 1e-5f);
    camera->SetFrustum(EnFrustum(-2.0f * half, 2.0f * half, 2.0f * half, -2.0f * half, 1.0f, 100.0f, false));
    EXPECT_NEAR(camera->GetLodAdjust(), 2.0f, 1e-5f);

    // A new vertical field of view keeps the aspect ratio, near and far.
    ZrCamera::SetPerspective(camera.Get(), 0.8f, 1.5f, 2.0f, 300.0f);
    camera->SetVerticalFov(0.4f);
    EXPECT_NEAR(camera->GetAspectRatio(), 1.5f, 1e-5f);
    EXPECT_NEAR(camera->GetVerticalFov(), 0.4f, 1e-5f);
    EXPECT_EQ(camera->GetFar(), 300.0f);
    EXPECT_GE(camera->GetNear(), 2.0f);
}

TEST_F(ZrCameraTest, ControllersActivateInTurnAndOnlyTheActiveOneRuns)
{
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    ZrRefPtr<ZrCameraController> a = NamedController("A");
    ZrRefPtr<ZrCameraController> b = NamedController("B");
    ZrRefPtr<ZrCameraController> c = NamedController("C");
    ASSERT_TRUE(camera->AttachComponent(a.Get()));
    ASSERT_TRUE(camera->AttachComponent(b.Get()));
    EXPECT_EQ(camera->GetActiveController(), a.Get());
    EXPECT_TRUE(a->IsRunning());
    EXPECT_FALSE(b->IsRunning());
    ASSERT_TRUE(camera->AttachComponent(c.Get()));

    const char* cycle[] = {"B", "C", "A", "B"};
    for (const char* expected : cycle) {
        ZrCameraController* next = camera->NextController();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(std::string(next->GetName().CStr()), expected);
        EXPECT_EQ(camera->GetActiveController(), next);
        EXPECT_TRUE(next->IsRunning());
    }
    EXPECT_FALSE(a->IsRunning());
    EXPECT_EQ(camera->FindController(ZrString8("C")), c.Get());
    EXPECT_EQ(camera->GetActiveController(), b.Get());

    // The pose is saved when a controller is deactivated.
    camera->SetTranslation(ZrVec3(4.0f, 5.0f, 6.0f));
    ASSERT_TRUE(camera->SetActiveController(c.Get()));
    ExpectVec(b->GetSavedTranslation(), ZrVec3(4.0f, 5.0f, 6.0f), "saved");

    // Detaching the active one hands over; the last one leaves none.
    ASSERT_TRUE(camera->DetachComponent(c.Get()));
    EXPECT_EQ(camera->GetActiveController(), a.Get());
    ASSERT_TRUE(camera->DetachComponent(a.Get()));
    ASSERT_TRUE(camera->DetachComponent(b.Get()));
    EXPECT_EQ(camera->GetActiveController(), nullptr);
}

TEST_F(ZrCameraTest, AControllerOnAnEntityThatIsNoCameraIsRefused)
{
    ZrRefPtr<ZrEntity> post(new ZrEntity());
    ZrRefPtr<ZrCameraController> controller = NamedController("Lost");
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(post->AttachComponent(controller.Get()));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, ": expected a ZrCamera"), 1u);
    EXPECT_EQ(controller->GetOwner(), nullptr);
    EXPECT_EQ(post->GetComponents().CountLive(), 0u);
}

TEST_F(ZrCameraTest, AFollowedEntityOfHigherPriorityRaisesTheCameraAboveIt)
{
    ZrRefPtr<ZrActivity> activity(new ZrActivity());
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    ZrRefPtr<ZrEntity> ball(new ZrEntity());
    ZrRefPtr<ZrEntity> bench(new ZrEntity());
    ASSERT_TRUE(activity->AttachEntity(camera.Get(), 3));
    ASSERT_TRUE(activity->AttachEntity(ball.Get(), 7));
    ASSERT_TRUE(activity->AttachEntity(bench.Get(), 1));
    ZrRefPtr<ZrFollowCameraController> follow(new ZrFollowCameraController());
    ASSERT_TRUE(camera->AttachComponent(follow.Get()));
    u32 priority = 0;
    camera->SetFollowTarget(bench.Get());
    ASSERT_TRUE(activity->GetEntityPriority(camera.Get(), &priority));
    EXPECT_EQ(priority, 3u);
    camera->SetFollowTarget(ball.Get());
    ASSERT_TRUE(activity->GetEntityPriority(camera.Get(), &priority));
    EXPECT_EQ(priority, 8u);
    EXPECT_EQ(follow->GetTarget(), ball.Get());
    activity->DetachAllEntities();
}

TEST_F(ZrCameraTest, EdgeScrollingFollowsTheCursorTable)
{
    struct Row
    {
        f32 x, y;
        u32 direction;
        f32 speedX, speedY;
    };
    const Row rows[] = {
        {0.02f, 0.5f, 6, -0.6f, 0.0f}, {0.5f, 0.5f, 8, 0.0f, 0.0f},  {0.99f, 0.01f, 1, 0.8f, -0.8f},
        {0.01f, 0.01f, 7, -0.8f, -0.8f}, {0.5f, 0.01f, 0, 0.0f, -0.8f}, {0.5f, 0.98f, 4, 0.0f, 0.6f},
        {0.01f, 0.99f, 5, -0.8f, 0.8f}, {0.99f, 0.99f, 3, 0.8f, 0.8f}, {0.97f, 0.5f, 2, 0.4f, 0.0f},
    };
    ZrRefPtr<ZrCameraScrollingHelper> helper(new ZrCameraScrollingHelper(0.05f));
    // A new helper, before any cursor, does not scroll (it once read a cursor in the top-left corner).
    EXPECT_FALSE(helper->IsScrolling());
    EXPECT_EQ(helper->GetDirection(), 8u);
    for (const Row& row : rows) {
        helper->SetCursor(row.x, row.y);
        EXPECT_EQ(helper->GetDirection(), row.direction) << row.x << "," << row.y;
        f32 x = 9.0f, y = 9.0f;
        helper->GetScrollSpeed(x, y);
        EXPECT_NEAR(x, row.speedX, 1e-4f) << row.x << "," << row.y;
        EXPECT_NEAR(y, row.speedY, 1e-4f) << row.x << "," << row.y;
        EXPECT_EQ(helper->IsScrolling(), row.direction != 8);
    }

    // Margins of 0 answer speed 0 even at the very edge, where the formula would divide 0 by 0.
    ZrRefPtr<ZrCameraScrollingHelper> bare(new ZrCameraScrollingHelper());
    for (f32 edge : {0.0f, 1.0f}) {
        bare->SetCursor(edge, edge);
        f32 x = 9.0f, y = 9.0f;
        bare->GetScrollSpeed(x, y);
        EXPECT_EQ(x, 0.0f);
        EXPECT_EQ(y, 0.0f);
    }
}

TEST_F(ZrCameraTest, OneDirectionSignalledTwicePostsOneEvent)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    ASSERT_NE(events, nullptr);
    events->DispatchQueuedMessages();
    const u32 before = events->GetQueuedCount();
    ZrRefPtr<ZrCameraScrollingHelper> helper(new ZrCameraScrollingHelper(0.05f));
    helper->SetCursor(0.02f, 0.5f);
    helper->SignalDirection();
    helper->SignalDirection();
    EXPECT_EQ(events->GetQueuedCount(), before + 1);
    EXPECT_EQ(helper->GetSignalledDirection(), 6u);
    helper->SetCursor(0.5f, 0.5f);
    helper->SignalDirection();
    EXPECT_EQ(events->GetQueuedCount(), before + 2);
    EXPECT_EQ(helper->GetSignalledDirection(), 8u);
    events->DispatchQueuedMessages();
}
