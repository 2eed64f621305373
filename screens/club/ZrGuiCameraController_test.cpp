// ZrGuiCameraController tests: a move flies over its duration and ends once, zero durations jump, the field of view
// follows a non-zero target, the return move goes back to where the last move started, the camera is handed over
// and back at the ends of the moves, and the dialogue instances leave the camera after their return.
#include "screens/club/ZrGuiCameraController.h"

#include "app/ZrCamera.h"
#include "core/ZrDelegateList.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class GuiCameraTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kCamera = new ZrCamera();
        m_kCamera->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
        m_kPress = new ZrGuiCameraController();
        m_kPress->SetDuration(1.0f);
        m_kPress->ArrivalDelegates.Add(ZrGuiCameraController::MakeArrivalDelegate(this, &GuiCameraTest::OnArrived));
        ASSERT_TRUE(m_kCamera->SetActiveController(m_kPress.Get()));
    }
    void TearDown() override { m_kCamera->DetachAllComponents(false); }
    void Step(ZrGuiCameraController* controller, f32 dt)
    {
        m_kContext.SetUpdateTimeDelta(dt);
        controller->Update(m_kContext);
    }
    static void OnArrived(void* self, const ZrVec3&) { ++static_cast<GuiCameraTest*>(self)->m_uArrivals; }
    ZrVec3 ViewDirection() const
    {
        const ZrMat3 rotation = m_kCamera->GetRotation();
        return ZrVec3(rotation.m.m_aMatrix[0], rotation.m.m_aMatrix[3], rotation.m.m_aMatrix[6]);
    }

    ZrRefPtr<ZrCamera> m_kCamera;
    ZrRefPtr<ZrGuiCameraController> m_kPress;
    ZrUpdateContext m_kContext;
    u32 m_uArrivals = 0;
};
} // namespace

TEST_F(GuiCameraTest, AMoveFliesOverItsDurationAndEndsOnce)
{
    m_kPress->StartMoveLookAt(ZrVec3(8.0f, 10.0f, 0.0f), ZrVec3(8.0f, 0.0f, 0.0f), 0.0f);
    const f32 fov = m_kCamera->GetVerticalFov();
    const f32 expected[] = {2.0f, 4.0f, 6.0f, 8.0f};
    for (f32 x : expected) {
        EXPECT_TRUE(m_kPress->IsMoving());
        EXPECT_EQ(m_uArrivals, 0u);
        Step(m_kPress.Get(), 0.25f);
        EXPECT_NEAR(m_kCamera->GetTranslation().m_fX, x, 1e-5f);
        EXPECT_EQ(m_kCamera->GetVerticalFov(), fov); // a target of 0 keeps it
    }
    EXPECT_TRUE(m_kPress->IsMoveFinished());
    EXPECT_EQ(m_uArrivals, 0u) << "arrival is told on the updates after the move ends";
    Step(m_kPress.Get(), 0.25f);
    EXPECT_EQ(m_uArrivals, 1u);
    // At the end the camera looks at the point: +Y.
    const ZrVec3 view = ViewDirection();
    EXPECT_NEAR(view.m_fX, 0.0f, 1e-4f);
    EXPECT_NEAR(view.m_fY, 1.0f, 1e-4f);
    EXPECT_NEAR(view.m_fZ, 0.0f, 1e-4f);
    Step(m_kPress.Get(), 0.25f);
    EXPECT_EQ(m_uArrivals, 2u) << "and on every one while the controller keeps the camera";
    EXPECT_NEAR(m_kCamera->GetTranslation().m_fX, 8.0f, 1e-5f);
}

TEST_F(GuiCameraTest, AZeroDurationJumpsOnTheFirstUpdate)
{
    for (f32 duration : {0.0f, -1.0f}) {
        m_kPress->SetDuration(duration);
        m_kPress->StartMoveLookAt(ZrVec3(0.0f, 9.0f, 4.0f), ZrVec3(0.0f, 3.0f, 4.0f), 0.0f);
        const u32 before = m_uArrivals;
        Step(m_kPress.Get(), 0.01f);
        EXPECT_NEAR(m_kCamera->GetTranslation().m_fY, 3.0f, 1e-5f) << duration;
        EXPECT_NEAR(m_kCamera->GetTranslation().m_fZ, 4.0f, 1e-5f) << duration;
        Step(m_kPress.Get(), 0.01f);
        EXPECT_EQ(m_uArrivals, before + 1) << duration;
    }
}

TEST_F(GuiCameraTest, ANonZeroFieldOfViewIsBlended)
{
    const f32 start = m_kCamera->GetVerticalFov();
    const f32 target = start + 0.4f;
    m_kPress->StartMoveLookAt(ZrVec3(1.0f, 5.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), target);
    Step(m_kPress.Get(), 0.5f);
    EXPECT_NEAR(m_kCamera->GetVerticalFov(), start + 0.2f, 1e-4f);
    // Cut short by another controller: the target field of view is taken at once.
    ZrRefPtr<ZrGuiCameraController> other(new ZrGuiCameraController());
    ASSERT_TRUE(m_kCamera->SetActiveController(other.Get()));
    EXPECT_NEAR(m_kCamera->GetVerticalFov(), target, 1e-4f);
}

TEST_F(GuiCameraTest, TheReturnMoveGoesBackToWhereTheLastMoveStarted)
{
    m_kCamera->SetTranslation(ZrVec3(1.0f, 2.0f, 3.0f));
    const ZrVec3 before = ViewDirection();
    m_kPress->StartMoveLookAt(ZrVec3(11.0f, 12.0f, 3.0f), ZrVec3(11.0f, 2.0f, 3.0f), 0.0f);
    for (int i = 0; i < 4; ++i)
        Step(m_kPress.Get(), 0.25f);
    ASSERT_TRUE(m_kPress->IsMoveFinished());
    m_kPress->StartMoveToCameraPoint();
    EXPECT_TRUE(m_kPress->IsMovingBack());
    EXPECT_NEAR(m_kPress->GetTargetPosition().m_fX, 1.0f, 1e-5f);
    // Without a return-to controller it looks 1000 units along the direction it had before the first move.
    const ZrVec3 look = m_kPress->GetTargetLookAt();
    EXPECT_NEAR(look.m_fX, 1.0f + 1000.0f * before.m_fX, 1e-2f);
    EXPECT_NEAR(look.m_fY, 2.0f + 1000.0f * before.m_fY, 1e-2f);
    EXPECT_NEAR(look.m_fZ, 3.0f + 1000.0f * before.m_fZ, 1e-2f);
    Step(m_kPress.Get(), 0.5f);
    EXPECT_NEAR(m_kCamera->GetTranslation().m_fX, 6.0f, 1e-4f);
    Step(m_kPress.Get(), 0.5f);
    EXPECT_NEAR(m_kCamera->GetTranslation().m_fX, 1.0f, 1e-4f);
    Step(m_kPress.Get(), 0.5f);
    EXPECT_EQ(m_uArrivals, 1u);
    // Without a controller to return to, the camera is left without one.
    EXPECT_EQ(m_kCamera->GetActiveController(), nullptr);
    EXPECT_FALSE(m_kPress->IsMovingBack());
}

TEST_F(GuiCameraTest, TheCameraIsHandedOverAndBack)
{
    ZrRefPtr<ZrGuiCameraController> observer(new ZrGuiCameraController());
    ZrRefPtr<ZrGuiCameraController> orbit(new ZrGuiCameraController());
    ASSERT_TRUE(m_kCamera->AttachComponent(observer.Get()));
    ASSERT_TRUE(m_kCamera->AttachComponent(orbit.Get()));
    m_kPress->SetHandOverController(observer.Get());
    m_kPress->SetReturnToController(orbit.Get());
    m_kPress->StartMoveLookAt(ZrVec3(4.0f, 1.0f, 0.0f), ZrVec3(4.0f, 0.0f, 0.0f), 0.0f);
    Step(m_kPress.Get(), 0.5f);
    EXPECT_EQ(m_kCamera->GetActiveController(), m_kPress.Get());
    Step(m_kPress.Get(), 0.5f);
    Step(m_kPress.Get(), 0.5f);
    EXPECT_EQ(m_kCamera->GetActiveController(), observer.Get());

    m_kPress->StartMoveToCameraPoint();
    EXPECT_EQ(m_kCamera->GetActiveController(), m_kPress.Get());
    Step(m_kPress.Get(), 1.0f);
    Step(m_kPress.Get(), 1.0f);
    EXPECT_EQ(m_kCamera->GetActiveController(), orbit.Get());
}

TEST_F(GuiCameraTest, ATargetMoreThanHalfATurnAwayTurnsTheShortWay)
{
    // From one heading to another 20 degrees on: half way the camera looks at the heading between them, never at
    // the opposite one (the long way round). Rows cross every quarter, and the turn from one side of the start's
    // opposite to the other.
    const f32 pi = 3.14159265f;
    auto lookAt = [pi](f32 degrees) {
        return ZrVec3(10.0f * std::cos(degrees * pi / 180.0f), 10.0f * std::sin(degrees * pi / 180.0f), 0.0f);
    };
    for (f32 start = -180.0f; start < 180.0f; start += 25.0f) {
        for (f32 turn : {20.0f, -20.0f, 170.0f, -170.0f}) {
            m_kPress->SetDuration(0.0f);
            m_kPress->StartMoveLookAt(lookAt(start), ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
            Step(m_kPress.Get(), 0.01f);
            m_kPress->SetDuration(1.0f);
            m_kPress->StartMoveLookAt(lookAt(start + turn), ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
            Step(m_kPress.Get(), 0.5f);
            const ZrVec3 view = ViewDirection();
            const f32 middle = (start + turn * 0.5f) * pi / 180.0f;
            EXPECT_NEAR(view.m_fX, std::cos(middle), 2e-2f) << start << " " << turn;
            EXPECT_NEAR(view.m_fY, std::sin(middle), 2e-2f) << start << " " << turn;
        }
    }
}

// The two dialogue instances leave the camera once their return has ended; any other controller stays on it.
TEST_F(GuiCameraTest, TheDialogueInstancesDetachThemselvesAfterTheirReturn)
{
    const struct
    {
        const char* m_pName;
        bool m_bDetached;
    } rows[] = {{"ZrGuiCameraControllerDialogueTacticalEditor", true},
                {"ZrGuiCameraControllerDialogueTrainingRules", true},
                {"ZrGuiCameraControllerPlayground", false}};
    for (const auto& row : rows) {
        ZrRefPtr<ZrGuiCameraController> dialogue(new ZrGuiCameraController());
        dialogue->SetName(ZrString8(row.m_pName));
        dialogue->SetDuration(0.0f);
        ASSERT_TRUE(m_kCamera->SetActiveController(dialogue.Get()));
        dialogue->StartMoveLookAt(ZrVec3(5.0f, 5.0f, 0.0f), ZrVec3(5.0f, 0.0f, 0.0f), 0.0f);
        Step(dialogue.Get(), 0.1f);
        ASSERT_TRUE(dialogue->IsMoveFinished()) << row.m_pName;
        dialogue->StartMoveToCameraPoint();
        Step(dialogue.Get(), 0.1f);
        EXPECT_EQ(dialogue->GetOwner(), m_kCamera.Get()) << row.m_pName << ": still flying back";
        Step(dialogue.Get(), 0.1f);
        EXPECT_EQ(dialogue->GetOwner() == nullptr, row.m_bDetached) << row.m_pName;
        if (dialogue->GetOwner())
            m_kCamera->DetachComponent(dialogue.Get());
    }
}
