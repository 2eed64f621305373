// ZrGameGroundOrbitCameraController and ZrAutoOrbitCameraController tests: the focal point sinks onto the terrain by
// the gravity share and snaps up from below, the eye keeps the minimum height over a hill, and the auto orbit turns
// by its speed per second of frame time; activated without a known cursor it stays put.
#include "game/presentation/ZrGameGroundOrbitCameraController.h"

#include "app/ZrCamera.h"
#include "core/ZrSettings.h"
#include "game/presentation/ZrAutoOrbitCameraController.h"
#include "scene/ZrUpdateContext.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A terrain of one height under the focal point and another under the eye (a hill behind the camera).
class HillOrbit : public ZrGameGroundOrbitCameraController
{
public:
    f32 GetGroundHeight(f32, f32 y) const override { return y < m_fHillStart ? m_fHill : m_fFlat; }
    f32 m_fFlat = 0.0f;
    f32 m_fHill = 0.0f;
    f32 m_fHillStart = -1e9f;
};

class GameGroundOrbitCameraTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kCamera = new ZrCamera();
        m_kOrbit = new HillOrbit();
        ASSERT_TRUE(m_kCamera->AttachComponent(m_kOrbit.Get()));
    }
    void TearDown() override { m_kCamera->DetachAllComponents(false); }

    ZrRefPtr<ZrCamera> m_kCamera;
    ZrRefPtr<HillOrbit> m_kOrbit;
    ZrUpdateContext m_kContext;
};
} // namespace

TEST_F(GameGroundOrbitCameraTest, TheFocalPointSinksByAShareOfTheGapAndSnapsUpFromBelow)
{
    const struct
    {
        f32 m_fFocalZ, m_fGround, m_fExpected;
    } rows[] = {
        {10.0f, 0.0f, 9.0f},
        {5.0f, 4.0f, 4.9f},
        // Below the ground: onto it at once.
        {-3.0f, 0.0f, 0.0f},
        {2.0f, 2.0f, 2.0f},
    };
    for (const auto& row : rows) {
        m_kOrbit->m_fFlat = m_kOrbit->m_fHill = row.m_fGround;
        m_kOrbit->SetZoomDistance(40.0f);
        m_kOrbit->SetGroundFocalPoint(ZrVec3(0.0f, 0.0f, row.m_fFocalZ));
        m_kOrbit->Update(m_kContext);
        EXPECT_NEAR(m_kOrbit->GetFocalPoint().m_fZ, row.m_fExpected, 1e-5f) << row.m_fFocalZ;
    }
}

TEST_F(GameGroundOrbitCameraTest, OverAHillTheEyeKeepsTheMinimumHeightAndTheFocalPointRisesWithIt)
{
    // At zoom 1 the eye stands 4 units south of the focal point and 1.32 above it, on a hill 30 high.
    m_kOrbit->m_fHillStart = -2.0f;
    m_kOrbit->m_fHill = 30.0f;
    m_kOrbit->SetZoomDistance(1.0f);
    m_kOrbit->SetGroundFocalPoint(ZrVec3(0.0f, 0.0f, 0.0f));
    m_kOrbit->Update(m_kContext);
    const ZrVec3 eye = m_kCamera->GetTranslation();
    EXPECT_NEAR(eye.m_fZ, 31.3f, 1e-4f);
    const ZrVec3 offset = m_kOrbit->GetOrbitOffset();
    EXPECT_NEAR(m_kOrbit->GetFocalPoint().m_fZ, 31.3f - offset.m_fZ, 1e-4f);
}

TEST_F(GameGroundOrbitCameraTest, TheAutoOrbitTurnsByItsSpeedPerSecondWhateverTheFrameRate)
{
    const struct
    {
        f32 m_fStep;
        u32 m_uFrames;
    } rows[] = {{1.0f / 60.0f, 60}, {1.0f / 25.0f, 25}, {0.5f, 2}};
    for (const auto& row : rows) {
        ZrRefPtr<ZrAutoOrbitCameraController> orbit(
            new ZrAutoOrbitCameraController(ZrVec3(0.0f, 0.0f, 0.0f), 0.1f, 30.0f));
        orbit->SetZoomSpeed(0.5f);
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(row.m_fStep);
        for (u32 i = 0; i < row.m_uFrames; ++i)
            orbit->Update(context);
        EXPECT_NEAR(orbit->GetZRotation(), 0.1f, 1e-5f) << row.m_uFrames;
        // The zoom moves by its speed once per update, unscaled.
        EXPECT_NEAR(orbit->GetZoomDistance(), 30.0f + 0.5f * f32(row.m_uFrames), 1e-4f);
    }
}

// Activated with no cursor known yet, the club grounds' camera stays where it was put: its edge scrolling follows the
// cursor's notifications and starts centred (it once read the top-left corner and flew the camera away).
TEST_F(GameGroundOrbitCameraTest, AnActivatedCameraStaysPutUntilTheCursorMoves)
{
    m_kOrbit->OnActivated();
    ZrCameraScrollingHelper* helper = m_kOrbit->GetScrollingHelper();
    ASSERT_NE(helper, nullptr);
    EXPECT_NE(ZrRttiKindCast<ZrGameCameraScrollingHelper>(helper), nullptr);
    EXPECT_FALSE(helper->IsScrolling());
    m_kOrbit->SetZoomDistance(40.0f);
    m_kOrbit->SetGroundFocalPoint(ZrVec3(54.0f, 8.8f, 0.0f));
    m_kContext.SetUpdateTimeDelta(0.1f);
    for (u32 frame = 0; frame < 30; ++frame)
        m_kOrbit->Update(m_kContext);
    EXPECT_NEAR(m_kOrbit->GetFocalPoint().m_fX, 54.0f, 1e-3f);
    EXPECT_NEAR(m_kOrbit->GetFocalPoint().m_fY, 8.8f, 1e-3f);
}

// Edge scrolling or a glide never takes the focal point off the grounds' area (it once slid on until only the sky
// stood in view); inside the area it stays where it is, and the camera stands over the bounded point.
TEST_F(GameGroundOrbitCameraTest, TheFocalPointStaysInsideTheGroundsArea)
{
    const char* const keys[] = {
        "ZR_GAME_GROUND_ORBIT_CAMERA_FOCAL_POINT_MIN_X", "ZR_GAME_GROUND_ORBIT_CAMERA_FOCAL_POINT_MAX_X",
        "ZR_GAME_GROUND_ORBIT_CAMERA_FOCAL_POINT_MIN_Y", "ZR_GAME_GROUND_ORBIT_CAMERA_FOCAL_POINT_MAX_Y"};
    const f32 area[] = {-50.0f, 60.0f, -70.0f, 40.0f};
    f32 before[4];
    for (u32 i = 0; i < 4; ++i) {
        before[i] = ZrSettings::GetFloatUnsafe(keys[i]);
        ZrSettings::SetFloatUnsafe(keys[i], area[i]);
    }
    const struct
    {
        f32 m_fX, m_fY, m_fExpectedX, m_fExpectedY;
    } rows[] = {{0.0f, 0.0f, 0.0f, 0.0f},      {-300.0f, 10.0f, -50.0f, 10.0f}, {90.0f, -80.0f, 60.0f, -70.0f},
                {20.0f, 500.0f, 20.0f, 40.0f}, {60.0f, -70.0f, 60.0f, -70.0f}};
    for (const auto& row : rows) {
        m_kOrbit->SetZoomDistance(40.0f);
        m_kOrbit->SetGroundFocalPoint(ZrVec3(row.m_fX, row.m_fY, 0.0f));
        m_kOrbit->Update(m_kContext);
        const ZrVec3 focal = m_kOrbit->GetFocalPoint();
        EXPECT_FLOAT_EQ(focal.m_fX, row.m_fExpectedX) << row.m_fX << ", " << row.m_fY;
        EXPECT_FLOAT_EQ(focal.m_fY, row.m_fExpectedY) << row.m_fX << ", " << row.m_fY;
        const ZrVec3 offset = m_kOrbit->GetOrbitOffset();
        EXPECT_NEAR(m_kCamera->GetTranslation().m_fX, focal.m_fX + offset.m_fX, 1e-3f);
        EXPECT_NEAR(m_kCamera->GetTranslation().m_fY, focal.m_fY + offset.m_fY, 1e-3f);
    }
    for (u32 i = 0; i < 4; ++i)
        ZrSettings::SetFloatUnsafe(keys[i], before[i]);
}
