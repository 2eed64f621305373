// ZrGuiGeneric3dWindow tests: the shared show and hide sequence of the 3D management windows (placement at the
// anchor or the target volume, the camera's flight from the named camera entity, the modal stack) and the GUI
// camera's take-over from the controller it replaced.
#include "screens/club/ZrGuiGeneric3dWindow.h"

#include "app/ZrCamera.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "game/presentation/ZrInterfaceObserverCameraController.h"
#include "gui/ZrGuiManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrGroundOrbitCameraController.h"
#include "screens/club/ZrGuiCameraController.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A window as the management screens write it: the base's visibility, then the shared sequence.
class TestWindow : public ZrGui3dInterface
{
public:
    void SetVisible(bool visible) override
    {
        ZrGui3dInterface::SetVisible(visible);
        m_bActed = ZrGuiGeneric3dWindow::RunVisibilitySequence(*this, visible, m_kPlacement);
    }
    ZrGuiGeneric3dWindow::Placement m_kPlacement;
    bool m_bActed = false;
};

void ExpectNear(const ZrVec3& actual, const ZrVec3& expected, const char* what)
{
    EXPECT_NEAR(actual.m_fX, expected.m_fX, 1e-5f) << what;
    EXPECT_NEAR(actual.m_fY, expected.m_fY, 1e-5f) << what;
    EXPECT_NEAR(actual.m_fZ, expected.m_fZ, 1e-5f) << what;
}

class Generic3dWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_bMadeGui = !ZrGuiManager::Get() && ZrGuiManager::Create();
        ASSERT_NE(ZrGuiManager::Get(), nullptr);
        m_kLevel = new ZrLevel();
        m_kCamera = new ZrCamera();
        m_kCamera->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
        m_kLevel->SetActiveCamera(m_kCamera.Get());
        m_kFreeLook = new ZrGuiCameraController();
        ASSERT_TRUE(m_kCamera->SetActiveController(m_kFreeLook.Get()));
        m_kGuiCamera = new ZrGuiCameraController();
        m_kGuiCamera->SetDuration(1.0f);

        // The volume stands at (5, 6, 7); the camera entity at (10, 0, 2) turned a quarter about z: it looks along +y.
        m_kVolume = Place(new ZrTargetVolume(), new ZrTargetVolume::Descriptor(), "ClubInfoPanelVolume",
                          ZrVec3(5.0f, 6.0f, 7.0f), ZrMat3(1, 0, 0, 0, 1, 0, 0, 0, 1));
        m_kCameraPoint = Place(new ZrSceneObject(), new ZrSceneObject::Descriptor(), "ClubInfoPanelCamera",
                               ZrVec3(10.0f, 0.0f, 2.0f), ZrMat3(0, -1, 0, 1, 0, 0, 0, 0, 1));
        m_kModel = Place(new ZrSceneObject(), new ZrSceneObject::Descriptor(), "PanelModel", ZrVec3(0.0f, 0.0f, 0.0f),
                         ZrMat3(1, 0, 0, 0, 1, 0, 0, 0, 1));

        m_kWindow = new TestWindow();
        m_kWindow->m_kPlacement.m_pLevel = m_kLevel.Get();
        m_kWindow->m_kPlacement.m_pModel = m_kModel->GetSceneGraphRoot();
        m_kWindow->m_kPlacement.m_pVolume = "ClubInfoPanelVolume";
        m_kWindow->m_kPlacement.m_pCamera = "ClubInfoPanelCamera";
        m_kWindow->SetCameraController(m_kGuiCamera.Get());
    }
    void TearDown() override
    {
        while (ZrGuiInterface* top = ZrGuiManager::Get()->GetTopModal())
            ZrGuiManager::Get()->SetModal(top, false);
        m_kCamera->SetActiveController(nullptr);
        m_kCamera->DetachAllComponents(false);
        if (m_bMadeGui)
            ZrGuiManager::Destroy();
    }
    ZrRefPtr<ZrSceneObject> Place(ZrSceneObject* object, ZrSceneObject::Descriptor* descriptor, const char* name,
                                  const ZrVec3& at, const ZrMat3& rotation)
    {
        ZrRefPtr<ZrSceneObject> kept(object);
        ZrRefPtr<ZrSceneObject::Descriptor> keptDescriptor(descriptor);
        descriptor->Prop_SetTranslation(at);
        descriptor->Prop_SetRotation(rotation);
        EXPECT_TRUE(object->StreamInit(descriptor, nullptr)) << name;
        object->SetName(ZrString8(name));
        EXPECT_TRUE(m_kLevel->Attach(object)) << name;
        // World values are the engine update's.
        object->GetSceneGraphRoot()->GetEngineObject()->Update(0.0f);
        return kept;
    }

    bool m_bMadeGui = false;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrCamera> m_kCamera;
    ZrRefPtr<ZrGuiCameraController> m_kFreeLook;
    ZrRefPtr<ZrGuiCameraController> m_kGuiCamera;
    ZrRefPtr<ZrSceneObject> m_kVolume;
    ZrRefPtr<ZrSceneObject> m_kCameraPoint;
    ZrRefPtr<ZrSceneObject> m_kModel;
    ZrRefPtr<TestWindow> m_kWindow;
};
} // namespace

TEST(Generic3dWindowClass, IsANameInTheRegistryThatMakesNoObject)
{
    ZrTestStartSceneFramework();
    ZrStartSceneForTests();
    ZrRttiGenericType* type = ZrRttiManager::GetRttiByName("ZrGuiGeneric3dWindow");
    ASSERT_EQ(type, ZrGuiGeneric3dWindow::GetStaticRtti());
    EXPECT_TRUE(ZrRttiClass::IsKindOf(ZrGuiGeneric3dWindow::GetStaticRtti(), ZrGui3dInterface::GetStaticRtti()));
    void* made = reinterpret_cast<void*>(1);
    EXPECT_FALSE(type->Create(&made));
    EXPECT_EQ(made, nullptr);
}

TEST_F(Generic3dWindowTest, ShowingPlacesTheModelAtTheVolumeFliesTheCameraAndPushesTheWindow)
{
    m_kWindow->SetVisible(true);
    EXPECT_TRUE(m_kWindow->IsVisible());
    ExpectNear(m_kModel->GetSceneGraphRoot()->GetLocalTranslation(), ZrVec3(5.0f, 6.0f, 7.0f), "model");
    EXPECT_EQ(m_kCamera->GetActiveController(), m_kGuiCamera.Get());
    EXPECT_TRUE(m_kGuiCamera->IsMoving());
    ExpectNear(m_kGuiCamera->GetTargetPosition(), ZrVec3(10.0f, 0.0f, 2.0f), "destination");
    ExpectNear(m_kGuiCamera->GetTargetLookAt(), ZrVec3(10.0f, 1.0f, 2.0f), "look-at");
    EXPECT_EQ(m_kGuiCamera->GetTargetFov(), 0.0f);
    // The free-look controller is no interpolation controller: the start stays the pose captured on activation.
    ExpectNear(m_kGuiCamera->GetStartPosition(), ZrVec3(0.0f, 0.0f, 0.0f), "start");
    EXPECT_EQ(ZrGuiManager::Get()->GetTopModal(), m_kWindow.Get());

    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kWindow->SetVisible(false);
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, mark), "");
    EXPECT_TRUE(m_kWindow->m_bActed);
    EXPECT_FALSE(ZrGuiManager::Get()->HasModal());
    EXPECT_TRUE(m_kGuiCamera->IsMovingBack());
    EXPECT_EQ(m_kWindow->GetCameraController(), nullptr);
}

TEST_F(Generic3dWindowTest, HidingUnderAnotherModalDoesNothing)
{
    m_kWindow->SetVisible(true);
    ZrRefPtr<ZrGuiInterface> cover(new ZrGuiInterface());
    ZrGuiManager::Get()->SetModal(cover.Get(), true);
    const u32 moves = m_kGuiCamera->GetMoveCount();
    m_kWindow->SetVisible(false);
    EXPECT_FALSE(m_kWindow->m_bActed);
    EXPECT_EQ(ZrGuiManager::Get()->GetTopModal(), cover.Get());
    ZrGuiManager::Get()->SetModal(cover.Get(), false);
    EXPECT_EQ(ZrGuiManager::Get()->GetTopModal(), m_kWindow.Get()) << "the window keeps its entry";
    EXPECT_FALSE(m_kGuiCamera->IsMovingBack());
    EXPECT_EQ(m_kGuiCamera->GetMoveCount(), moves);
    EXPECT_EQ(m_kWindow->GetCameraController(), m_kGuiCamera.Get());
}

TEST_F(Generic3dWindowTest, AnAnchoredWindowStandsAtTheAnchorAndLeavesTheCamera)
{
    ZrRefPtr<ZrSceneObject> anchor = Place(new ZrSceneObject(), new ZrSceneObject::Descriptor(), "Anchor",
                                           ZrVec3(-3.0f, 4.0f, 1.0f), ZrMat3(0, -1, 0, 1, 0, 0, 0, 0, 1));
    m_kWindow->SetAnchor(anchor.Get());
    m_kWindow->SetVisible(true);
    ExpectNear(m_kModel->GetSceneGraphRoot()->GetLocalTranslation(), ZrVec3(-3.0f, 4.0f, 1.0f), "model");
    EXPECT_NEAR(m_kModel->GetSceneGraphRoot()->GetLocalRotation()[3], 1.0f, 1e-5f);
    EXPECT_EQ(m_kCamera->GetActiveController(), m_kFreeLook.Get());
    EXPECT_EQ(m_kGuiCamera->GetMoveCount(), 0u);
    EXPECT_EQ(ZrGuiManager::Get()->GetTopModal(), m_kWindow.Get());
    m_kWindow->SetVisible(false);
    EXPECT_FALSE(ZrGuiManager::Get()->HasModal());
    EXPECT_FALSE(m_kGuiCamera->IsMovingBack());
}

TEST_F(Generic3dWindowTest, MissingEntitiesLeaveTheModelAndCameraAndLog)
{
    m_kWindow->m_kPlacement.m_pVolume = "NoSuchVolume";
    m_kWindow->m_kPlacement.m_pCamera = "NoSuchCamera";
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kWindow->SetVisible(true);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "No target volume NoSuchVolume for the 3D window\n"), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "No anchor object NoSuchCamera in the level\n"), 1u);
    ExpectNear(m_kModel->GetSceneGraphRoot()->GetLocalTranslation(), ZrVec3(0.0f, 0.0f, 0.0f), "model");
    EXPECT_EQ(m_kCamera->GetActiveController(), m_kFreeLook.Get());
    EXPECT_EQ(ZrGuiManager::Get()->GetTopModal(), m_kWindow.Get());
    // A volume that is no target volume is refused too.
    m_kWindow->m_kPlacement.m_pVolume = "ClubInfoPanelCamera";
    m_kWindow->SetVisible(true);
    ExpectNear(m_kModel->GetSceneGraphRoot()->GetLocalTranslation(), ZrVec3(0.0f, 0.0f, 0.0f), "model");
}

TEST_F(Generic3dWindowTest, TakingOverFromAnInterpolationControllerStartsAtItsPoseAndAimsTheOrbitBelowItsLookAt)
{
    ZrRefPtr<ZrInterfaceObserverCameraController> observer(new ZrInterfaceObserverCameraController());
    ASSERT_TRUE(m_kCamera->SetActiveController(observer.Get()));
    observer->StartPositionInterpolation(ZrVec3(2.0f, 3.0f, 4.0f));
    observer->StartLookAtInterpolation(ZrVec3(2.0f, 8.0f, 4.0f));
    ZrRefPtr<ZrGroundOrbitCameraController> orbit(new ZrGroundOrbitCameraController());
    m_kGuiCamera->SetReturnToController(orbit.Get());

    m_kWindow->SetVisible(true);
    EXPECT_EQ(m_kCamera->GetActiveController(), m_kGuiCamera.Get());
    ExpectNear(m_kGuiCamera->GetStartPosition(), ZrVec3(2.0f, 3.0f, 4.0f), "start");
    ExpectNear(m_kGuiCamera->GetStartDirection(), ZrVec3(0.0f, 1.0f, 0.0f), "start direction");
    ExpectNear(orbit->GetFocalPoint(), ZrVec3(2.0f, 8.0f, 4.0f - 1.2f), "focal point");
}
