// ZrGroundOrbitCameraController tests: the orbit geometry's table, the camera placed and aimed by an update, the
// damping of the zoom and focal speeds, and the activation that rebuilds yaw and zoom from the camera.
#include "screens/club/ZrGroundOrbitCameraController.h"

#include "app/ZrBaseGuiInterfaceClass.h"
#include "app/ZrCamera.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrInputManager.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/main/EnAVObject.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrGuiCameraController.h"
#include "screens/match/cameras/ZrInterpolationCameraController.h"
#include "platform/ZrPlatformInput.h"
#include "tests/ZrInputTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
// Opens the speeds to the test.
class Orbit : public ZrGroundOrbitCameraController
{
public:
    using ZrGroundOrbitCameraController::ZrGroundOrbitCameraController;
    void SetSpeeds(f32 rotation, f32 zoom, const ZrVec3& velocity)
    {
        m_fRotationSpeed = rotation;
        m_fZoomSpeed = zoom;
        m_vFocalVelocity = velocity;
    }
    // The cursor the test puts where it likes.
    bool ReadCursor(f32& x, f32& y, bool& inWindow) const override
    {
        x = m_fCursorX;
        y = m_fCursorY;
        inWindow = m_bCursorInWindow;
        return m_bHasCursor;
    }
    bool m_bHasCursor = false;
    f32 m_fCursorX = 0.5f, m_fCursorY = 0.5f;
    bool m_bCursorInWindow = true;
};

// A panel along the window's left edge, under the pointer while the test says so.
class EdgePanel : public ZrBaseGuiInterfaceClass
{
public:
    EdgePanel() : ZrBaseGuiInterfaceClass(1) {}
    bool IsPointerTarget() const override { return true; }
    bool HitTest(f32, f32, const std::vector<ZrPickHit>*, bool) override { return m_bHit; }
    bool m_bHit = false;
};

// A building's zoom as far as the hand-over reads it: its targets.
class BuildingZoom : public ZrInterpolationCameraController
{
protected:
    void ComputePosition(f32, ZrVec3& out) override { out = m_vPositionTarget; }
    void ComputeLookAt(f32, ZrVec3& out) override { out = m_vLookAtTarget; }
};

class GroundOrbitCameraTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kCamera = new ZrCamera();
        m_kOrbit = new Orbit(ZrVec3(10.0f, 20.0f, 0.0f));
        ASSERT_TRUE(m_kCamera->AttachComponent(m_kOrbit.Get()));
        ASSERT_EQ(m_kCamera->GetActiveController(), m_kOrbit.Get());
    }
    void TearDown() override { m_kCamera->DetachAllComponents(false); }
    void Step(f32 dt)
    {
        m_kContext.SetUpdateTimeDelta(dt);
        m_kOrbit->Update(m_kContext);
    }

    ZrRefPtr<ZrCamera> m_kCamera;
    ZrRefPtr<Orbit> m_kOrbit;
    ZrUpdateContext m_kContext;
};

// The orbit over a real input manager (on a window of the driver that shows nothing), whose cursor the test moves
// with pushed mouse motion.
class GroundOrbitCursorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrSettings::SetString8Unsafe("ZR_ENGINE_INPUT_DEVICE", ZrString8("KEYBOARD_MOUSE"));
        ZrPlatformFlushEvents();
        ASSERT_EQ(ZrInputManager::Instance(), nullptr);
        m_kWindow = ZrWindowWin32::CreateMainWindow();
        ZrWindowSettings settings;
        settings.m_uWidth = 1024;
        settings.m_uHeight = 768;
        ASSERT_TRUE(m_kWindow->Create(settings));
        m_kApplication.SetWindow(m_kWindow.Get());
        ASSERT_TRUE(ZrInputManager::Create());
        m_kCamera = new ZrCamera();
        m_kOrbit = new ZrGroundOrbitCameraController(ZrVec3(10.0f, 20.0f, 0.0f));
        ASSERT_TRUE(m_kCamera->AttachComponent(m_kOrbit.Get()));
    }
    void TearDown() override
    {
        if (m_kCamera)
            m_kCamera->DetachAllComponents(false);
        m_kOrbit = nullptr;
        m_kCamera = nullptr;
        ZrInputManager::Destroy();
        ZrPlatformFlushEvents();
        m_kApplication.SetWindow(nullptr);
        m_kWindow = nullptr;
    }
    void Step(f32 dt)
    {
        ZrInputManager::Instance()->BeginFrame();
        m_kContext.SetUpdateTimeDelta(dt);
        m_kOrbit->Update(m_kContext);
        ZrInputManager::Instance()->EndFrame();
    }

    ZrInputTestApplication m_kApplication;
    ZrRefPtr<ZrWindowWin32> m_kWindow;
    ZrRefPtr<ZrCamera> m_kCamera;
    ZrRefPtr<ZrGroundOrbitCameraController> m_kOrbit;
    ZrUpdateContext m_kContext;
};
} // namespace

// A plain helper, which no cursor notification reaches, starts with its cursor centred; the orbit's update gives it
// the manager's cursor, so the grounds only scroll while the cursor is at an edge.
TEST_F(GroundOrbitCursorTest, ThePlainScrollingHelperFollowsTheManagersCursorEveryUpdate)
{
    ZrRefPtr<ZrCameraScrollingHelper> helper(new ZrCameraScrollingHelper(0.15f));
    ASSERT_FALSE(helper->IsScrolling());
    m_kOrbit->SetScrollingHelper(helper.Get());
    m_kOrbit->SetInputMode(ZrGroundOrbitCameraController::INPUT_KEYBOARD_MOUSE);
    ZrGroundOrbitCameraParameters parameters = m_kOrbit->GetParameters();
    parameters.m_bContextZoomEnabled = false;
    parameters.m_bNoTranslationOutsideWindow = false;
    m_kOrbit->SetParameters(parameters);

    // The manager's cursor starts in the middle of the window: nothing scrolls.
    const ZrVec3 start = m_kOrbit->GetFocalPoint();
    for (u32 i = 0; i < 3; ++i)
        Step(0.1f);
    EXPECT_FALSE(helper->IsScrolling());
    EXPECT_EQ(m_kOrbit->GetFocalPoint().m_fX, start.m_fX);
    EXPECT_EQ(m_kOrbit->GetFocalPoint().m_fY, start.m_fY);

    // At the left edge the grounds scroll.
    ASSERT_TRUE(ZrPlatformPushMouseMotion(-3000, 0));
    Step(0.1f);
    EXPECT_TRUE(helper->IsAtLeft());
    const ZrVec3 moved = m_kOrbit->GetFocalPoint();
    EXPECT_TRUE(moved.m_fX != start.m_fX || moved.m_fY != start.m_fY);
    m_kOrbit->SetScrollingHelper(nullptr);
}

// The keys turn the camera at the largest rotation speed, a tenth of it with the slower modifier held; the mouse's
// rotation ignores the modifier. A zoom held against its largest distance stops there at once.
TEST_F(GroundOrbitCursorTest, TheSlowerModifierSlowsTheKeysTurnButNotTheMousesAndAZoomHeldAtItsBoundStops)
{
    const char* triggers =
        "<t><trigger name=\"CAMERA_ROTATION\" channel=\"CAMERA\">"
        "<binding type=\"KEYBOARD_AXIS\" keyCodeLow=\"KEY_Q\" keyCodeHigh=\"KEY_E\"/>"
        "<binding type=\"KEYBOARD_AXIS\" keyCodeLow=\"KEY_Q\" keyCodeHigh=\"KEY_E\" modifiers=\"L_SHIFT\"/></trigger>"
        "<trigger name=\"CAMERA_SLOWER_SPEED_MODIFIER\" channel=\"CAMERA\">"
        "<binding type=\"KEYBOARD_BUTTON\" keyCode=\"KEY_L_SHIFT\" state=\"BUTTON_DOWN\"/></trigger>"
        "<trigger name=\"CAMERA_MOUSE_ROTATION\" channel=\"CAMERA\">"
        "<binding type=\"MOUSE_AXIS\" axis=\"MOUSE_AXIS_X\"/></trigger>"
        "<trigger name=\"CAMERA_ZOOM\" channel=\"CAMERA\">"
        "<binding type=\"KEYBOARD_AXIS\" keyCodeLow=\"KEY_Z\" keyCodeHigh=\"KEY_X\"/></trigger></t>";
    ZrRefPtr<ZrXmlNode> root =
        ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(triggers), u32(std::strlen(triggers)), nullptr);
    ASSERT_TRUE(root);
    ASSERT_TRUE(ZrInputManager::Instance()->LoadConfigFromRoot(*root, 0xFFFF, true, false));
    ASSERT_NE(ZrSettings::Find("ZR_GROUND_ORBIT_CAMERA_MAX_ROTATION_SPEED"), nullptr);
    EXPECT_FLOAT_EQ(ZrSettings::GetFloatUnsafe("ZR_GROUND_ORBIT_CAMERA_MAX_ROTATION_SPEED"), 0.925f);
    ZrGroundOrbitCameraParameters parameters = m_kOrbit->GetParameters();
    parameters.m_bContextZoomEnabled = false;
    m_kOrbit->SetParameters(parameters);
    constexpr u32 KEY_E = 18, KEY_L_SHIFT = 42, KEY_Z = 44;
    // One second of a key's turn: the yaw moves by the speed in radians a second.
    auto turn = [&](bool slower) {
        if (slower) {
            EXPECT_TRUE(ZrPlatformPushKey(KEY_L_SHIFT, true));
        }
        EXPECT_TRUE(ZrPlatformPushKey(KEY_E, true));
        const f32 before = m_kOrbit->GetZRotation();
        Step(1.0f);
        const f32 turned = m_kOrbit->GetZRotation() - before;
        EXPECT_TRUE(ZrPlatformPushKey(KEY_E, false));
        if (slower) {
            EXPECT_TRUE(ZrPlatformPushKey(KEY_L_SHIFT, false));
        }
        // The speed left over damps away without input.
        for (u32 i = 0; i < 3; ++i)
            Step(1.0f);
        return turned;
    };
    EXPECT_NEAR(turn(false), 0.925f, 1e-5f);
    EXPECT_NEAR(turn(true), 0.0925f, 1e-5f) << "a tenth with the slower modifier";
    // The mouse's turn: the same with the modifier held as without, and faster than the keys' full speed.
    auto mouseTurn = [&](bool slower) {
        if (slower) {
            EXPECT_TRUE(ZrPlatformPushKey(KEY_L_SHIFT, true));
        }
        EXPECT_TRUE(ZrPlatformPushMouseMotion(40, 0));
        const f32 before = m_kOrbit->GetZRotation();
        Step(1.0f);
        const f32 turned = m_kOrbit->GetZRotation() - before;
        if (slower) {
            EXPECT_TRUE(ZrPlatformPushKey(KEY_L_SHIFT, false));
        }
        EXPECT_TRUE(ZrPlatformPushMouseMotion(-40, 0));
        for (u32 i = 0; i < 3; ++i)
            Step(1.0f);
        return turned;
    };
    const f32 plain = mouseTurn(false);
    EXPECT_GT(std::fabs(plain), 0.925f);
    EXPECT_NEAR(mouseTurn(true), plain, 1e-5f) << "the mouse ignores the slower modifier";

    // Zooming out with the key held from just below the largest distance: there at once, with no speed left.
    m_kOrbit->SetZoomDistance(m_kOrbit->GetMaxZoomDistance() - 0.01f);
    EXPECT_TRUE(ZrPlatformPushKey(KEY_Z, true));
    for (u32 i = 0; i < 2; ++i) {
        Step(0.1f);
        EXPECT_EQ(m_kOrbit->GetZoomDistance(), m_kOrbit->GetMaxZoomDistance()) << i;
        EXPECT_EQ(m_kOrbit->GetZoomSpeed(), 0.0f) << i;
    }
    EXPECT_TRUE(ZrPlatformPushKey(KEY_Z, false));
    Step(0.1f);
    EXPECT_EQ(m_kOrbit->GetZoomDistance(), m_kOrbit->GetMaxZoomDistance()) << "no bounce back";
}

TEST_F(GroundOrbitCameraTest, TheOrbitOffsetFollowsTheHeightCurve)
{
    const struct
    {
        f32 m_fZoom, m_fYaw, m_fX, m_fY, m_fZ;
    } rows[] = {
        {0.0f, 0.0f, 0.0f, -3.0f, 1.3f},
        {20.0f, 0.0f, 0.0f, -23.0f, 9.3f},
        {180.0f, 0.0f, 0.0f, -183.0f, 137.3f},
        // Positive yaw turns the view towards +X: the camera goes to -X.
        {20.0f, 1.5707964f, -23.0f, 0.0f, 9.3f},
        // Just below and above the end of the quadratic part the curve is continuous.
        {19.999f, 0.0f, 0.0f, -22.999f, 9.2992f},
        {20.001f, 0.0f, 0.0f, -23.001f, 9.3008f},
    };
    for (const auto& row : rows) {
        m_kOrbit->SetZoomDistance(row.m_fZoom);
        m_kOrbit->SetZRotation(row.m_fYaw);
        const ZrVec3 offset = m_kOrbit->GetOrbitOffset();
        EXPECT_NEAR(offset.m_fX, row.m_fX, 1e-3f) << row.m_fZoom;
        EXPECT_NEAR(offset.m_fY, row.m_fY, 1e-3f) << row.m_fZoom;
        EXPECT_NEAR(offset.m_fZ, row.m_fZ, 1e-3f) << row.m_fZoom;
    }
}

TEST_F(GroundOrbitCameraTest, AnUpdatePlacesTheCameraAndAimsItAtTheLookAtPoint)
{
    m_kOrbit->SetZoomDistance(20.0f);
    m_kOrbit->SetZRotation(0.3f);
    Step(0.04f);
    const ZrVec3 eye = m_kCamera->GetTranslation();
    const ZrVec3 offset = m_kOrbit->GetOrbitOffset();
    EXPECT_NEAR(eye.m_fX, 10.0f + offset.m_fX, 1e-4f);
    EXPECT_NEAR(eye.m_fY, 20.0f + offset.m_fY, 1e-4f);
    EXPECT_NEAR(eye.m_fZ, offset.m_fZ, 1e-4f);
    const ZrVec3 view = m_kCamera->GetWorldDirection();
    const f32 e = m_kOrbit->GetElevation();
    EXPECT_NEAR(e, std::atan2(9.3f - 1.2f, 23.0f), 1e-4f);
    EXPECT_NEAR(view.m_fX, std::cos(e) * std::sin(0.3f), 1e-4f);
    EXPECT_NEAR(view.m_fY, std::cos(e) * std::cos(0.3f), 1e-4f);
    EXPECT_NEAR(view.m_fZ, -std::sin(e), 1e-4f);
}

TEST_F(GroundOrbitCameraTest, SpeedsWithoutInputDampAndOnlyTheZoomSnapsToZero)
{
    const struct
    {
        f32 m_fZoomSpeed, m_fExpectedZoomSpeed;
    } rows[] = {
        // 0.9 * (1 - 0.5) = 0.45 per update at dt 0.5.
        {1.0f, 0.45f},
        // 0.05 after damping lies in the dead zone.
        {0.111112f, 0.0f},
        {-0.3f, -0.135f},
    };
    for (const auto& row : rows) {
        m_kOrbit->SetZoomDistance(50.0f);
        m_kOrbit->SetSpeeds(0.2f, row.m_fZoomSpeed, ZrVec3(0.01f, 0.0f, 0.0f));
        Step(0.5f);
        EXPECT_NEAR(m_kOrbit->GetZoomSpeed(), row.m_fExpectedZoomSpeed, 1e-5f) << row.m_fZoomSpeed;
        EXPECT_NEAR(m_kOrbit->GetRotationSpeed(), 0.2f * 0.85f * 0.5f, 1e-6f);
        // A focal velocity never snaps.
        EXPECT_NEAR(m_kOrbit->GetFocalVelocity().m_fX, 0.01f * 0.45f, 1e-7f);
    }
    // A zoom driven to its bound stops there.
    m_kOrbit->SetSpeeds(0.0f, 50.0f, ZrVec3(0.0f, 0.0f, 0.0f));
    m_kOrbit->SetZoomDistance(170.0f);
    Step(0.0f);
    EXPECT_EQ(m_kOrbit->GetZoomDistance(), 180.0f);
    EXPECT_EQ(m_kOrbit->GetZoomSpeed(), 0.0f);
}

TEST_F(GroundOrbitCameraTest, ActivationRebuildsYawAndZoomFromTheCameraUnlessItIsTooClose)
{
    const struct
    {
        ZrVec3 m_vEye;
        f32 m_fYaw, m_fZoom;
    } rows[] = {
        // 43 units south of the focal point, looking north: yaw 0, zoom 43 - 3.
        {ZrVec3(10.0f, -23.0f, 30.0f), 0.0f, 40.0f},
        // East of it, looking west: yaw -pi/2.
        {ZrVec3(60.0f, 20.0f, 30.0f), -1.5707964f, 47.0f},
        // Farther than the largest zoom: clamped.
        {ZrVec3(10.0f, -400.0f, 30.0f), 0.0f, 180.0f},
        // Two units away: the old yaw and zoom stay.
        {ZrVec3(12.0f, 20.0f, 5.0f), 0.7f, 33.0f},
    };
    for (const auto& row : rows) {
        m_kOrbit->SetZRotation(0.7f);
        m_kOrbit->SetZoomDistance(33.0f);
        m_kOrbit->SetSpeeds(1.0f, 1.0f, ZrVec3(1.0f, 1.0f, 0.0f));
        m_kCamera->SetTranslation(row.m_vEye);
        m_kCamera->LookAt(ZrVec3(10.0f, 20.0f, 0.0f));
        m_kOrbit->OnActivated();
        EXPECT_NEAR(m_kOrbit->GetZRotation(), row.m_fYaw, 1e-3f) << row.m_vEye.m_fX;
        EXPECT_NEAR(m_kOrbit->GetZoomDistance(), row.m_fZoom, 1e-3f) << row.m_vEye.m_fX;
        EXPECT_EQ(m_kOrbit->GetRotationSpeed(), 0.0f);
        EXPECT_EQ(m_kOrbit->GetZoomSpeed(), 0.0f);
        EXPECT_EQ(m_kOrbit->GetFocalVelocity().m_fX, 0.0f);
    }
}

TEST_F(GroundOrbitCameraTest, FollowingGlidesAndStoppingClearsEveryInterpolation)
{
    ZrRefPtr<ZrEntity> entity(new ZrEntity());
    m_kOrbit->SetTarget(entity.Get());
    EXPECT_TRUE(m_kOrbit->IsInterpolating());
    EXPECT_FALSE(m_kOrbit->IsInterpolationFinished());
    m_kOrbit->SetTarget(nullptr);
    EXPECT_FALSE(m_kOrbit->IsInterpolating());
    EXPECT_EQ(m_kOrbit->GetTarget(), nullptr);
}

TEST_F(GroundOrbitCameraTest, ZoomingInKeepsTheGroundUnderTheCursorUnderIt)
{
    m_kOrbit->m_bHasCursor = true;
    m_kOrbit->m_fCursorX = 0.7f;
    m_kOrbit->m_fCursorY = 0.65f;
    m_kOrbit->SetZoomDistance(60.0f);
    m_kOrbit->SetZRotation(0.3f);
    Step(0.02f);
    ZrVec3 before;
    ASSERT_TRUE(m_kOrbit->GetCursorGroundPoint(before));
    const ZrVec3 focal = m_kOrbit->GetFocalPoint();
    // Zooming in (a negative zoom speed that the damping keeps above the dead zone).
    for (u32 i = 0; i < 5; ++i) {
        m_kOrbit->SetSpeeds(0.0f, -2.0f, ZrVec3(0.0f, 0.0f, 0.0f));
        Step(0.02f);
        ZrVec3 after;
        ASSERT_TRUE(m_kOrbit->GetCursorGroundPoint(after));
        EXPECT_NEAR(after.m_fX, before.m_fX, 0.01f) << i;
        EXPECT_NEAR(after.m_fY, before.m_fY, 0.01f) << i;
    }
    EXPECT_LT(m_kOrbit->GetZoomDistance(), 60.0f);
    EXPECT_GT(std::fabs(m_kOrbit->GetFocalPoint().m_fX - focal.m_fX), 0.01f) << "the focal point moved to keep it";
    // With the context zoom off the focal point stays.
    ZrGroundOrbitCameraParameters parameters = m_kOrbit->GetParameters();
    parameters.m_bContextZoomEnabled = false;
    m_kOrbit->SetParameters(parameters);
    const ZrVec3 kept = m_kOrbit->GetFocalPoint();
    m_kOrbit->SetSpeeds(0.0f, -2.0f, ZrVec3(0.0f, 0.0f, 0.0f));
    Step(0.02f);
    EXPECT_EQ(m_kOrbit->GetFocalPoint().m_fX, kept.m_fX);
    // A cursor above the horizon finds no ground.
    m_kOrbit->m_fCursorY = 0.0f;
    m_kOrbit->SetZoomDistance(1.0f);
    Step(0.02f);
    ZrVec3 sky;
    EXPECT_FALSE(m_kOrbit->GetCursorGroundPoint(sky));
}

TEST_F(GroundOrbitCameraTest, EdgeScrollingMovesNothingWhileTheCursorIsOutsideTheWindowIfSoSet)
{
    ZrRefPtr<ZrCameraScrollingHelper> helper(new ZrCameraScrollingHelper(0.1f));
    helper->SetCursor(0.0f, 0.5f); // the left border
    m_kOrbit->SetScrollingHelper(helper.Get());
    m_kOrbit->SetInputMode(ZrGroundOrbitCameraController::INPUT_KEYBOARD_MOUSE);
    m_kOrbit->m_bHasCursor = true;
    m_kOrbit->m_bCursorInWindow = false;
    ZrGroundOrbitCameraParameters parameters = m_kOrbit->GetParameters();
    parameters.m_bContextZoomEnabled = false;
    const struct
    {
        bool m_bNoTranslationOutside;
        bool m_bMoves;
    } rows[] = {{true, false}, {false, true}};
    for (const auto& row : rows) {
        parameters.m_bNoTranslationOutsideWindow = row.m_bNoTranslationOutside;
        m_kOrbit->SetParameters(parameters);
        m_kOrbit->SetSpeeds(0.0f, 0.0f, ZrVec3(0.0f, 0.0f, 0.0f));
        const ZrVec3 before = m_kOrbit->GetFocalPoint();
        Step(0.1f);
        const ZrVec3 after = m_kOrbit->GetFocalPoint();
        EXPECT_EQ(after.m_fX != before.m_fX || after.m_fY != before.m_fY, row.m_bMoves) << row.m_bNoTranslationOutside;
    }
    m_kOrbit->SetScrollingHelper(nullptr);
}

// A pointer parked at the window's edge over the HUD or a panel uses them: the grounds do not scroll under it (they
// slid away while a person read the HUD's top bar); off the interfaces the edge scrolls as before.
TEST_F(GroundOrbitCameraTest, EdgeScrollingMovesNothingWhileAnInterfaceIsUnderThePointer)
{
    const bool made = !ZrInputEventsManager::Instance();
    ASSERT_TRUE(ZrInputEventsManager::Create());
    ZrInputEventsManager* events = ZrInputEventsManager::Instance();
    ZrRefPtr<EdgePanel> panel(new EdgePanel());
    events->AddGui(panel.Get());
    ZrRefPtr<ZrCameraScrollingHelper> helper(new ZrCameraScrollingHelper(0.1f));
    helper->SetCursor(0.0f, 0.5f); // the left border
    m_kOrbit->SetScrollingHelper(helper.Get());
    m_kOrbit->SetInputMode(ZrGroundOrbitCameraController::INPUT_KEYBOARD_MOUSE);
    m_kOrbit->m_bHasCursor = true;
    ZrGroundOrbitCameraParameters parameters = m_kOrbit->GetParameters();
    parameters.m_bContextZoomEnabled = false;
    m_kOrbit->SetParameters(parameters);
    for (const bool underPointer : {true, false, true}) {
        panel->m_bHit = underPointer;
        ZrInputEventsManager::Input frame;
        frame.m_fX = 1.0f;
        frame.m_fY = 300.0f;
        events->Step(frame);
        ASSERT_EQ(events->GetHoveredGui() != nullptr, underPointer);
        m_kOrbit->SetSpeeds(0.0f, 0.0f, ZrVec3(0.0f, 0.0f, 0.0f));
        const ZrVec3 before = m_kOrbit->GetFocalPoint();
        Step(0.1f);
        const ZrVec3 after = m_kOrbit->GetFocalPoint();
        EXPECT_EQ(after.m_fX != before.m_fX || after.m_fY != before.m_fY, !underPointer) << underPointer;
    }
    m_kOrbit->SetScrollingHelper(nullptr);
    events->RemoveGui(panel.Get());
    if (made)
        ZrInputEventsManager::Destroy();
}

TEST_F(GroundOrbitCameraTest, TheClubGroundsScrollingHelperFollowsTheCursorNotificationsWhileSubscribed)
{
    const bool made = !ZrInputEventsManager::Instance();
    ASSERT_TRUE(ZrInputEventsManager::Create());
    ZrInputEventList& list = ZrInputEventsManager::Instance()->GetEventList(ZrInputEventsManager::ON_CURSOR_MOVED);
    const u32 before = list.GetCount();
    {
        ZrRefPtr<ZrGameCameraScrollingHelper> helper(new ZrGameCameraScrollingHelper(0.15f));
        EXPECT_TRUE(helper->IsSubscribed());
        EXPECT_EQ(list.GetCount(), before + 1);
        EXPECT_FALSE(helper->IsScrolling()) << "the cursor starts centred: no scroll before it is known";
        helper->Unsubscribe();
        EXPECT_EQ(list.GetCount(), before);
        helper->Subscribe();
    }
    EXPECT_EQ(list.GetCount(), before) << "the destructor unsubscribes";
    if (made)
        ZrInputEventsManager::Destroy();
}

// A management screen's round trip: the orbit hands the camera to a building's zoom, the GUI move takes it over from
// there (which gives the orbit the building's focal point) and later flies back to the pose the orbit saved; the
// orbit then orbits what it orbited when it saved that pose, so the camera stays where the return move left it.
TEST_F(GroundOrbitCameraTest, AfterAManagementScreenTheCameraStaysWhereTheReturnMoveLeftIt)
{
    m_kOrbit->SetZoomDistance(40.0f);
    m_kOrbit->SetZRotation(0.3f);
    Step(0.04f);
    const ZrVec3 eye = m_kCamera->GetTranslation();

    ZrRefPtr<BuildingZoom> zoom(new BuildingZoom());
    ASSERT_TRUE(m_kCamera->AttachComponent(zoom.Get()));
    ASSERT_TRUE(m_kCamera->SetActiveController(zoom.Get()));
    const ZrVec3 building(-45.0f, -46.0f, 0.8f), front(-45.0f, -60.0f, 12.0f);
    zoom->StartPositionInterpolation(front);
    zoom->StartLookAtInterpolation(ZrVec3(building.m_fX, building.m_fY, building.m_fZ + 1.2f));
    m_kCamera->SetTranslation(front);
    m_kCamera->LookAt(building);

    ZrRefPtr<ZrGuiCameraController> gui(new ZrGuiCameraController(m_kOrbit.Get(), false));
    gui->SetDuration(1.0f);
    ASSERT_TRUE(m_kCamera->AttachComponent(gui.Get()));
    ZrCameraController* previous = m_kCamera->GetActiveController();
    ASSERT_TRUE(m_kCamera->SetActiveController(gui.Get()));
    gui->StartMoveLookAt(ZrVec3(-43.0f, -70.0f, 2.05f), ZrVec3(-43.0f, -72.2f, 2.05f), 0.0f);
    gui->TakeOverFrom(previous);
    EXPECT_NEAR(m_kOrbit->GetFocalPoint().m_fX, building.m_fX, 1e-4f) << "the hand-over focuses the orbit";
    EXPECT_NEAR(m_kOrbit->GetFocalPoint().m_fZ, building.m_fZ, 1e-4f);
    for (int i = 0; i < 3; ++i) {
        m_kContext.SetUpdateTimeDelta(1.0f);
        gui->Update(m_kContext);
    }

    gui->StartMoveToCameraPoint();
    // Each step's pose reaches the camera's world data before the next step, as a frame's update does.
    for (int i = 0; i < 3 && m_kCamera->GetActiveController() == gui.Get(); ++i) {
        m_kContext.SetUpdateTimeDelta(1.0f);
        gui->Update(m_kContext);
        m_kCamera->GetSceneGraphRoot()->GetEngineObject()->Update(0.0f);
    }
    ASSERT_EQ(m_kCamera->GetActiveController(), m_kOrbit.Get());
    EXPECT_NEAR(m_kCamera->GetTranslation().m_fX, eye.m_fX, 1e-3f);
    EXPECT_NEAR(m_kCamera->GetTranslation().m_fY, eye.m_fY, 1e-3f);
    // The orbit's first updates keep the camera there.
    for (int i = 0; i < 3; ++i)
        Step(0.04f);
    const ZrVec3 after = m_kCamera->GetTranslation();
    EXPECT_NEAR(after.m_fX, eye.m_fX, 1e-3f);
    EXPECT_NEAR(after.m_fY, eye.m_fY, 1e-3f);
    EXPECT_NEAR(after.m_fZ, eye.m_fZ, 1e-3f);
    EXPECT_NEAR(m_kOrbit->GetZRotation(), 0.3f, 1e-4f);
    EXPECT_NEAR(m_kOrbit->GetZoomDistance(), 40.0f, 1e-3f);
    m_kCamera->DetachComponent(gui.Get());
    m_kCamera->DetachComponent(zoom.Get());
}
