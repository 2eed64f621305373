// ZrBuildingZoomCameraController tests: the frame of a focal target as a table, the flight that reaches it by the
// total time, the radius test, and the activations that leave the camera where it is.
#include "screens/club/ZrBuildingZoomCameraController.h"

#include "app/ZrCamera.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "scene/ZrActivity.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrTagList.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrGroundOrbitCameraController.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class BuildingZoomCameraTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kLevel = new ZrLevel();
        m_kCamera = new ZrCamera();
        ASSERT_NE(m_kLevel->GetMainActivity(), nullptr);
        ASSERT_TRUE(m_kCamera->AttachToActivity(m_kLevel->GetMainActivity()));
        m_kOrbit = new ZrGroundOrbitCameraController();
        m_kZoom = new ZrBuildingZoomCameraController();
        ASSERT_TRUE(m_kCamera->AttachComponent(m_kOrbit.Get()));
        ASSERT_TRUE(m_kCamera->AttachComponent(m_kZoom.Get()));
        m_kCamera->SetTranslation(ZrVec3(0.0f, -50.0f, 30.0f));
        m_kCamera->LookAt(ZrVec3(0.0f, 0.0f, 0.0f));
        m_kGym = new ZrSceneObject();
        m_kGym->SetName(ZrString8("Gym"));
    }
    void TearDown() override
    {
        if (m_kFocal)
            m_kLevel->GetGameplayInterpreter()->UnregisterObject(m_kFocal.Get(), nullptr);
        m_kCamera->DetachAllComponents(false);
        m_kCamera->DetachFromActivity(false);
    }
    // The gymnasium's focal target: at f, looking from the direction of row 0, at the zoom distance scale.
    void PlaceFocal(const ZrVec3& f, const ZrVec3& row0, f32 scale)
    {
        m_kFocal = new ZrSceneObject();
        m_kFocal->SetName(ZrString8("GymFocal"));
        ZrTagList tags;
        ZrTagList::Parse(tags, ZrConstString16(u"CameraFocalTarget=Gym"));
        m_kFocal->SetTags(tags);
        m_kFocal->SetSceneGraph(new ZrSceneGraph());
        ZrSceneGraphNode* node = m_kFocal->GetSceneGraphRoot();
        node->SetLocalTranslation(f);
        ZrMat3 rotation;
        rotation.SetRow(0, row0);
        rotation.SetRow(1, ZrVec3(0.0f, 1.0f, 0.0f));
        rotation.SetRow(2, ZrVec3(0.0f, 0.0f, 1.0f));
        node->SetLocalRotation(rotation);
        node->SetLocalScale(scale);
        m_kLevel->GetGameplayInterpreter()->RegisterObject(m_kFocal.Get(), nullptr);
    }
    void Fly(f32 seconds, f32 dt)
    {
        for (f32 t = 0.0f; t < seconds; t += dt) {
            m_kContext.SetUpdateTimeDelta(dt);
            m_kZoom->Update(m_kContext);
        }
    }
    static void ExpectNear(const ZrVec3& a, const ZrVec3& b, f32 tolerance = 1e-3f)
    {
        EXPECT_NEAR(a.m_fX, b.m_fX, tolerance);
        EXPECT_NEAR(a.m_fY, b.m_fY, tolerance);
        EXPECT_NEAR(a.m_fZ, b.m_fZ, tolerance);
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrCamera> m_kCamera;
    ZrRefPtr<ZrGroundOrbitCameraController> m_kOrbit;
    ZrRefPtr<ZrBuildingZoomCameraController> m_kZoom;
    ZrRefPtr<ZrSceneObject> m_kGym;
    ZrRefPtr<ZrSceneObject> m_kFocal;
    ZrUpdateContext m_kContext;
};
} // namespace

TEST_F(BuildingZoomCameraTest, TheActivationFramesTheFocalTargetAsTheGroundOrbitWould)
{
    const struct
    {
        ZrVec3 m_vRow0;
        f32 m_fScale;
        ZrVec3 m_vPosition;
    } rows[] = {
        // Scale 0: 3 units away along row 0 and 1.3 units up (the default orbit settings).
        {ZrVec3(1.0f, 0.0f, 0.0f), 0.0f, ZrVec3(13.0f, 20.0f, 1.3f)},
        {ZrVec3(0.0f, -1.0f, 0.0f), 0.0f, ZrVec3(10.0f, 17.0f, 1.3f)},
        // Zoom 10: 13 away, 1.3 + 100 / 50 up; r02 adds r02 x 13 to the height.
        {ZrVec3(1.0f, 0.0f, 0.0f), 10.0f, ZrVec3(23.0f, 20.0f, 3.3f)},
        {ZrVec3(0.8f, 0.0f, 0.6f), 10.0f, ZrVec3(20.4f, 20.0f, 3.3f + 7.8f)},
    };
    for (const auto& row : rows) {
        PlaceFocal(ZrVec3(10.0f, 20.0f, 0.0f), row.m_vRow0, row.m_fScale);
        m_kZoom->SetTargetObject(m_kGym.Get());
        ASSERT_TRUE(m_kCamera->SetActiveController(m_kZoom.Get()));
        ExpectNear(m_kZoom->GetPositionTarget(), row.m_vPosition);
        ExpectNear(m_kZoom->GetLookAtTarget(), ZrVec3(10.0f, 20.0f, 1.2f));
        EXPECT_TRUE(m_kZoom->IsRunning());
        ASSERT_TRUE(m_kCamera->SetActiveController(m_kOrbit.Get()));
        EXPECT_FALSE(m_kZoom->IsRunning());
        m_kLevel->GetGameplayInterpreter()->UnregisterObject(m_kFocal.Get(), nullptr);
        m_kFocal = nullptr;
    }
}

TEST_F(BuildingZoomCameraTest, TheFlightArrivesByTheTotalTimeAndTheRadiusTestFollowsIt)
{
    PlaceFocal(ZrVec3(10.0f, 20.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), 10.0f);
    m_kZoom->SetTargetObject(m_kGym.Get());
    EXPECT_TRUE(m_kZoom->IsCameraOutsideTargetRadius());
    ASSERT_TRUE(m_kCamera->SetActiveController(m_kZoom.Get()));
    Fly(2.0f, 0.25f);
    EXPECT_FALSE(m_kZoom->IsFinished());
    Fly(2.5f, 0.25f);
    EXPECT_TRUE(m_kZoom->IsFinished());
    ExpectNear(m_kCamera->GetTranslation(), ZrVec3(23.0f, 20.0f, 3.3f));
    // The camera now looks at the look-at target.
    const ZrVec3 direction = m_kCamera->GetWorldDirection();
    const ZrVec3 toTarget(-13.0f, 0.0f, -2.1f);
    const f32 length = toTarget.Length();
    ExpectNear(direction, ZrVec3(toTarget.m_fX / length, toTarget.m_fY / length, toTarget.m_fZ / length), 1e-2f);
    // 13.17 from the focal point against a zoom distance of 10.
    EXPECT_TRUE(m_kZoom->IsCameraOutsideTargetRadius());
    m_kFocal->GetSceneGraphRoot()->SetLocalScale(14.0f);
    EXPECT_FALSE(m_kZoom->IsCameraOutsideTargetRadius());
}

TEST_F(BuildingZoomCameraTest, WithoutAFocalTargetOrAGroundOrbitTheCameraStaysWhereItIs)
{
    const ZrVec3 start = m_kCamera->GetTranslation();
    // No target object, then a target without a focal target.
    for (ZrSceneObject* target : {static_cast<ZrSceneObject*>(nullptr), m_kGym.Get()}) {
        m_kZoom->SetTargetObject(target);
        EXPECT_FALSE(m_kZoom->IsCameraOutsideTargetRadius());
        ASSERT_TRUE(m_kCamera->SetActiveController(m_kZoom.Get()));
        ExpectNear(m_kZoom->GetPositionTarget(), start);
        Fly(5.0f, 0.5f);
        ExpectNear(m_kCamera->GetTranslation(), start);
        ASSERT_TRUE(m_kCamera->SetActiveController(m_kOrbit.Get()));
    }
    // A focal target but no ground orbit on the camera: one warning.
    PlaceFocal(ZrVec3(10.0f, 20.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), 0.0f);
    ASSERT_TRUE(m_kCamera->DetachComponent(m_kOrbit.Get()));
    const u32 before = ZrTestCountLog(ZrLogger::WARNING, "can't find a ZrGroundOrbitCameraController instance");
    m_kZoom->SetTargetObject(m_kGym.Get());
    ASSERT_TRUE(m_kCamera->SetActiveController(m_kZoom.Get()));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "can't find a ZrGroundOrbitCameraController instance"), before + 1);
    ExpectNear(m_kZoom->GetPositionTarget(), m_kCamera->GetTranslation());
}
