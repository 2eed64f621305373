// ZrInputManager tests: creation, axis ranges, the cursor inside the window, the wheel, double clicks counted in
// frames, the input mode, and the recovery of a device lost with the window's focus.
#include "tests/ZrInputTestSupport.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrScreen.h"
#include "engine/main/EnInputDevice.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"

#include <fstream>
#include <iterator>
#include <string>

class ZrInputManagerTest : public ZrInputTest
{
};

TEST_F(ZrInputManagerTest, ASecondCreateKeepsTheFirstManager)
{
    const u32 since = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(ZrInputManager::Create());
    EXPECT_EQ(ZrInputManager::Instance(), m_pInput);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, since, "ZrInputManager has been already created\n"), 1u);
    EXPECT_NE(m_pInput->GetKeyboard(), nullptr);
    EXPECT_NE(m_pInput->GetMouse(), nullptr);
    // The declared channels and the engine application's triggers exist.
    for (const char* name : {"INPUT_EVENTS", "DRAG_AND_DROP", "INTERFACE", "INTERFACE_OBJECT_CONTEXT", "CAMERA", "MATCH_TRIGGERS"})
        EXPECT_NE(m_pInput->FindChannelByName(ZrString8(name)), nullptr) << name;
    EXPECT_NE(m_pInput->FindTriggerByName(ZrString8("ENGINE_APPLICATION_TIME_MULTIPLIER_ADD")), nullptr);
}

TEST_F(ZrInputManagerTest, CreationNeedsAWindow)
{
    ZrInputManager::Destroy();
    m_kApplication.SetWindow(nullptr);
    const u32 since = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(ZrInputManager::Create());
    EXPECT_EQ(ZrInputManager::Instance(), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, since, "Cannot create a EnInputSystem object\n"), 1u);
    m_kApplication.SetWindow(m_kWindow.Get());
}

TEST_F(ZrInputManagerTest, AxisRangesAndTheCursorStayInTheWindow)
{
    struct Row
    {
        u32 m_uAxis;
        i32 m_iMin;
        i32 m_iMax;
    };
    const Row rows[] = {{0, -512, 512}, {1, -384, 384}, {2, -300, 300}};
    for (const Row& row : rows) {
        i32 min = 0, max = 0;
        ASSERT_TRUE(m_pInput->GetMouseAxisRange(row.m_uAxis, &min, &max));
        EXPECT_EQ(min, row.m_iMin);
        EXPECT_EQ(max, row.m_iMax);
    }
    i32 min = 0, max = 0;
    const u32 since = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_pInput->GetMouseAxisRange(3, &min, &max));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, since, "ZrInputManager::GetMouseAxisRange: unknown axis value\n"), 1u);

    f32 x = 0, y = 0;
    m_pInput->GetClientAreaMousePos(&x, &y);
    EXPECT_EQ(x, 512.0f);
    EXPECT_EQ(y, 384.0f);
    const struct
    {
        i32 m_iDx, m_iDy;
        f32 m_fX, m_fY;
    } moves[] = {{100, -50, 612, 334}, {5000, 5000, 1024, 768}, {-3000, -9000, 0, 0}, {10, 20, 10, 20}};
    for (const auto& move : moves) {
        ASSERT_TRUE(ZrPlatformPushMouseMotion(move.m_iDx, move.m_iDy));
        Frame();
        EndStep();
        m_pInput->GetClientAreaMousePos(&x, &y);
        EXPECT_EQ(x, move.m_fX);
        EXPECT_EQ(y, move.m_fY);
    }
    ASSERT_TRUE(m_pInput->GetScreenSpaceCursorPos(&x, &y));
    EXPECT_FLOAT_EQ(x, 10.0f / 1024.0f);
    EXPECT_FLOAT_EQ(y, 20.0f / 768.0f);
}

TEST_F(ZrInputManagerTest, TheWheelReadsNotchesOfItsRange)
{
    ZrInputBinding wheel(ZrInputBinding::KIND_MOUSE_AXIS, ZrInputBinding::BUTTON_DOWN, 0, 2);
    const struct
    {
        i32 m_iNotches;
        f32 m_fValue;
    } rows[] = {{1, 0.4f}, {-1, -0.4f}, {2, 0.8f}, {3, 1.0f}, {5, 1.0f}, {0, 0.0f}};
    for (const auto& row : rows) {
        if (row.m_iNotches) {
            ASSERT_TRUE(ZrPlatformPushMouseWheel(row.m_iNotches));
        }
        Frame();
        EXPECT_FLOAT_EQ(wheel.GetValue(), row.m_fValue) << row.m_iNotches;
        EndStep();
    }
}

TEST_F(ZrInputManagerTest, DoubleClicksAreCountedInFrames)
{
    // Left presses in frames 1, 11 and 12: the second is a double click, the third starts over.
    const u32 pressFrames[] = {1, 11, 12};
    for (u32 frame = 1; frame <= 14; ++frame) {
        bool press = false;
        for (u32 f : pressFrames)
            press = press || f == frame;
        if (press) {
            ASSERT_TRUE(ZrPlatformPushMouseButton(0, true));
        }
        Frame();
        EXPECT_EQ(m_pInput->IsLeftDoubleClick(), frame == 11) << frame;
        EXPECT_FALSE(m_pInput->IsRightDoubleClick());
        EndStep();
        if (press) {
            ASSERT_TRUE(ZrPlatformPushMouseButton(0, false));
        }
    }
    // Presses 11 frames apart are two single clicks.
    for (u32 frame = 1; frame <= 12; ++frame) {
        if (frame == 1 || frame == 12) {
            ASSERT_TRUE(ZrPlatformPushMouseButton(1, true));
        }
        Frame();
        EXPECT_FALSE(m_pInput->IsRightDoubleClick()) << frame;
        EndStep();
        ASSERT_TRUE(ZrPlatformPushMouseButton(1, false));
    }
}

// A click read by a frame slower than the click: the pointer has gone on, yet the cursor answers where the button
// went down and up for the frame that takes the press and the next (which takes the deferred release), then where
// the pointer stands; a click that came with the pointer's move is taken a frame later and answered a frame longer.
TEST_F(ZrInputManagerTest, AClickIsReadWhereItHappenedThoughThePointerMovedOn)
{
    i32 x = 0, y = 0;
    bool foreground = false;
    ZrPlatformGetCursor(m_kWindow->GetHandle(), &x, &y, &foreground);
    const i32 pointerX = x, pointerY = y;
    ASSERT_TRUE(ZrPlatformPushMouseButtonAt(0, true, pointerX + 100, pointerY + 50));
    ASSERT_TRUE(ZrPlatformPushMouseButtonAt(0, false, pointerX + 100, pointerY + 50));
    const struct
    {
        bool m_bPinned, m_bDown;
    } frames[] = {{true, true}, {true, false}, {false, false}};
    for (const auto& frame : frames) {
        Frame();
        EXPECT_EQ(m_pInput->GetMouse()->IsButtonDown(0), frame.m_bDown);
        ZrPlatformGetCursor(m_kWindow->GetHandle(), &x, &y, &foreground);
        EXPECT_EQ(x, frame.m_bPinned ? pointerX + 100 : pointerX);
        EXPECT_EQ(y, frame.m_bPinned ? pointerY + 50 : pointerY);
        EndStep();
    }
    // A click that came with a move of the pointer is taken a read later: the cursor answers its place a read longer.
    ASSERT_TRUE(ZrPlatformPushMouseMotion(5, 5));
    ASSERT_TRUE(ZrPlatformPushMouseButtonAt(0, true, pointerX + 100, pointerY + 50));
    ASSERT_TRUE(ZrPlatformPushMouseButtonAt(0, false, pointerX + 100, pointerY + 50));
    const struct
    {
        bool m_bPinned, m_bDown;
    } moved[] = {{true, false}, {true, true}, {true, false}, {false, false}};
    for (const auto& frame : moved) {
        Frame();
        EXPECT_EQ(m_pInput->GetMouse()->IsButtonDown(0), frame.m_bDown);
        ZrPlatformGetCursor(m_kWindow->GetHandle(), &x, &y, &foreground);
        EXPECT_EQ(x, frame.m_bPinned ? pointerX + 100 : pointerX);
        EXPECT_EQ(y, frame.m_bPinned ? pointerY + 50 : pointerY);
        EndStep();
    }
    // The program's own pushed buttons carry no place: the cursor stays the pointer's.
    ASSERT_TRUE(ZrPlatformPushMouseButton(0, true));
    Frame();
    ZrPlatformGetCursor(m_kWindow->GetHandle(), &x, &y, &foreground);
    EXPECT_EQ(x, pointerX);
    EXPECT_EQ(y, pointerY);
    EndStep();
    ASSERT_TRUE(ZrPlatformPushMouseButton(0, false));
    Frame();
    EndStep();
}

TEST_F(ZrInputManagerTest, OnlyExactlyJoypadIgnoresTheMouse)
{
    ZrInputBinding left(ZrInputBinding::KIND_MOUSE_BUTTON, ZrInputBinding::BUTTON_DOWN, 0, 0);
    const struct
    {
        const char* m_pMode;
        bool m_bMouse;
    } rows[] = {{"KEYBOARD_MOUSE", true}, {"joypad", true}, {"JOYPAD ", true}, {"JOYPAD", false}};
    for (const auto& row : rows) {
        ZrSettings::SetString8Unsafe("ZR_ENGINE_INPUT_DEVICE", ZrString8(row.m_pMode));
        EXPECT_EQ(IsKeyboardMouseInputMode(), row.m_bMouse) << row.m_pMode;
        // The move first: a press that comes with a move is taken a frame later.
        ASSERT_TRUE(ZrPlatformPushMouseMotion(40, 0));
        f32 before = 0, y = 0, after = 0;
        m_pInput->GetClientAreaMousePos(&before, &y);
        Frame();
        m_pInput->GetClientAreaMousePos(&after, &y);
        EXPECT_EQ(after - before, row.m_bMouse ? 40.0f : 0.0f) << row.m_pMode;
        EndStep();
        ASSERT_TRUE(ZrPlatformPushMouseButton(0, true));
        Frame();
        EXPECT_EQ(m_pInput->GetMouse() != nullptr, row.m_bMouse) << row.m_pMode;
        EXPECT_EQ(left.GetBoolValue(), row.m_bMouse) << row.m_pMode;
        EndStep();
        ASSERT_TRUE(ZrPlatformPushMouseButton(0, false));
        Frame();
        EndStep();
    }
}

TEST_F(ZrInputManagerTest, ALostDeviceIsOpenedAgainOnceTheFocusReturns)
{
    ZrPlatformWindowEvent focus;
    focus.m_eKind = ZR_WINDOW_EVENT_FOCUS_LOST;
    ASSERT_TRUE(ZrPlatformPushWindowEvent(m_kWindow->GetHandle(), focus));
    Frame();
    EXPECT_TRUE(m_pInput->IsDeviceLost());
    EndStep();
    focus.m_eKind = ZR_WINDOW_EVENT_FOCUS_GAINED;
    ASSERT_TRUE(ZrPlatformPushWindowEvent(m_kWindow->GetHandle(), focus));
    Frame();
    EXPECT_FALSE(m_pInput->IsDeviceLost());
    EndStep();
    ASSERT_TRUE(ZrPlatformPushKey(30, true));
    Frame();
    EXPECT_TRUE(m_pInput->GetKeyboard()->IsKeyDown(30));
    EndStep();
}

TEST_F(ZrInputManagerTest, MainPadPortIsBounded)
{
    u32 port = 99;
    EXPECT_FALSE(m_pInput->GetMainGamePadPort(&port));
    EXPECT_FALSE(m_pInput->SetMainGamePadPort(12));
    EXPECT_FALSE(m_pInput->GetMainGamePadPort(&port));
    EXPECT_TRUE(m_pInput->SetMainGamePadPort(2));
    ASSERT_TRUE(m_pInput->GetMainGamePadPort(&port));
    EXPECT_EQ(port, 2u);
    EXPECT_EQ(m_pInput->GetGamePad(ZrInputBinding::MAIN_PORT), m_pInput->GetInputSystem()->GetGamePad(2));
}

TEST_F(ZrInputManagerTest, PadBindingsReadAVirtualPad)
{
    const i32 pad = ZrPlatformAttachVirtualPad();
    ASSERT_GE(pad, 0);
    ASSERT_TRUE(ZrPlatformSetVirtualPadAxis(pad, 0, 32767));
    Frame();
    ZrInputBinding stick(ZrInputBinding::KIND_GAME_PAD_ANALOG_AXIS, ZrInputBinding::BUTTON_DOWN, 0, 0x10001);
    ASSERT_TRUE(stick.SetPort(0xFFFF));
    EXPECT_FLOAT_EQ(stick.GetValue(), 1.0f);
    EndStep();
    // Pads are not looked at anew on every read; a change still shows in the very next frame, however soon.
    ASSERT_TRUE(ZrPlatformSetVirtualPadAxis(pad, 0, 0));
    Frame();
    EXPECT_FLOAT_EQ(stick.GetValue(), 0.0f);
    EndStep();
    ASSERT_TRUE(ZrPlatformSetVirtualPadAxis(pad, 0, 32767));
    Frame();
    EXPECT_FLOAT_EQ(stick.GetValue(), 1.0f);
    EndStep();
    ZrPlatformDetachVirtualPad(pad);
}

namespace
{
// The game's triggers that the bundled file binds; in the program the game application declares them.
ZrInputTriggerName s_kGameCancel("CANCEL");
ZrInputTriggerName s_kGameToggleMenu("TOGGLE_MENU");
ZrInputTriggerName s_kGameTakeScreenshot("TAKE_SCREENSHOT");
ZrInputTriggerName s_kGameMoveUp("MOVE_UP");
ZrInputTriggerName s_kGameMoveDown("MOVE_DOWN");
ZrInputTriggerName s_kGameMoveLeft("MOVE_LEFT");
ZrInputTriggerName s_kGameMoveRight("MOVE_RIGHT");
// The club grounds' talk reads these with a game pad.
ZrInputTriggerName s_kTalkPadA("PAD_A");
ZrInputTriggerName s_kTalkPadX("PAD_X");
ZrInputTriggerName s_kTalkPadY("PAD_Y");
ZrInputTriggerName s_kTalkPadB("PAD_B");
// The club camera's keys and the legend's shortcut, which the command page rebinds.
ZrInputTriggerName s_kCameraRotation("CAMERA_ROTATION");
ZrInputTriggerName s_kCameraHorizontal("CAMERA_HORIZONTAL_MOVEMENT");
ZrInputTriggerName s_kCameraVertical("CAMERA_VERTICAL_MOVEMENT");
ZrInputTriggerName s_kCameraZoom("CAMERA_ZOOM");
ZrInputTriggerName s_kToggleLegend("LAUNCHPADSCREEN_SCREEN_TOGGLE_LEGEND_MENU");
// The HUD's phase skip.
ZrInputTriggerName s_kSkipPhase("PLAYGROUNDSCREEN_SKIP_TO_NEXT_PHASE");
// The grounds' building choice and the management screens' focus without a mouse.
ZrInputTriggerName s_kNextBuilding("PLAYGROUNDSCREEN_NEXT_BUILDING");
ZrInputTriggerName s_kPreviousBuilding("PLAYGROUNDSCREEN_PREVIOUS_BUILDING");
ZrInputTriggerName s_kOpenBuilding("PLAYGROUNDSCREEN_OPEN_BUILDING");
ZrInputTriggerName s_kMenuUp("MENU_UP");
ZrInputTriggerName s_kMenuDown("MENU_DOWN");
ZrInputTriggerName s_kMenuLeft("MENU_LEFT");
ZrInputTriggerName s_kMenuRight("MENU_RIGHT");
ZrInputTriggerName s_kSelect("SELECT");
ZrInputTriggerName s_kForceCloseMenu("FORCE_CLOSE_MENU");
// The tactical editor carries a piece with the pad's held directions.
ZrInputTriggerName s_kMenuUpHeld("MENU_UP_PRESSED");
ZrInputTriggerName s_kMenuDownHeld("MENU_DOWN_PRESSED");
ZrInputTriggerName s_kMenuLeftHeld("MENU_LEFT_PRESSED");
ZrInputTriggerName s_kMenuRightHeld("MENU_RIGHT_PRESSED");
// The match commands and the match screen's cameras.
ZrInputTriggerName s_kEnterCommandMode("ENTER_MATCH_COMMAND_MODE");
ZrInputTriggerName s_kLeaveCommandMode("LEAVE_MATCH_COMMAND_MODE");
ZrInputTriggerName s_kCommandPreselect("MATCH_COMMAND_PRESELECT");
ZrInputTriggerName s_kCommandPrimary("MATCH_COMMAND_PRIMARY");
ZrInputTriggerName s_kCommandSecondary("MATCH_COMMAND_SECONDARY");
ZrInputTriggerName s_kTeamCommandPrimary("TEAM_MATCH_COMMAND_PRIMARY");
ZrInputTriggerName s_kTeamCommandSecondary("TEAM_MATCH_COMMAND_SECONDARY");
ZrInputTriggerName s_kCursorHorizontal("MATCH_COMMAND_CURSOR_HORIZONTAL");
ZrInputTriggerName s_kCursorVertical("MATCH_COMMAND_CURSOR_VERTICAL");
ZrInputTriggerName s_kVerticalRailCamera("MATCHTESTSCREEN_ACTIVATE_MATCH_VERTICAL_RAIL_CAMERA");
ZrInputTriggerName s_kHorizontalRailCamera("MATCHTESTSCREEN_ACTIVATE_MATCH_HORIZONTAL_RAIL_CAMERA");
ZrInputTriggerName s_kBroadcastCamera("MATCHTESTSCREEN_ACTIVATE_MATCH_BROADCAST_CAMERA");
ZrInputTriggerName s_kBroadcastRailCamera("MATCHTESTSCREEN_ACTIVATE_MATCH_BROADCAST_RAIL_CAMERA");
ZrInputTriggerName s_kToggleCameraMode("MATCHTESTSCREEN_TOGGLE_MATCH_CAMERA_MODE");
// The virtual camera's debug key.
ZrInputTriggerName s_kVirtualCameraSwitch("ZR_VIRTUAL_CAMERA_SWITCH");
// The training mini-games in hand.
ZrInputTriggerName s_kBundledMiniGameLeft("MINIGAME_LEFT");
ZrInputTriggerName s_kBundledMiniGameRight("MINIGAME_RIGHT");
ZrInputTriggerName s_kBundledMiniGameAction("MINIGAME_ACTION");
ZrInputTriggerName s_kBundledMiniGameTake("MINIGAME_TAKE");
ZrInputTriggerName s_kBundledMiniGameLeave("MINIGAME_LEAVE");
// A camera axis that the bundled file does not bind.
ZrInputTriggerName s_kPadHorizontalCamera("CAMERA_GAMEPAD_HORIZONTAL_MOVEMENT");
} // namespace

// A declared name that the triggers file does not mention still has its trigger, without bindings: with every key
// held it reads false as a button and 0 as a value.
TEST_F(ZrInputManagerTest, ANameTheTriggersFileDoesNotBindReadsInactive)
{
    std::ifstream in(BTV_GAMEDATA_SOURCE_DIR "/Settings/InputTriggers/ZrInputTriggers.xml", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(text.find("CAMERA_GAMEPAD_HORIZONTAL_MOVEMENT"), std::string::npos);
    ZrMemoryXmlFiles files;
    files.Set(u"ZrInputTriggers.xml", text);
    ASSERT_TRUE(m_pInput->LoadConfig(ZrString16(u"Settings\\InputTriggers\\ZrInputTriggers.xml"), 0xFFFF, false, true));
    ASSERT_NE(s_kPadHorizontalCamera.Get(), nullptr);
    EXPECT_EQ(s_kPadHorizontalCamera.Get(),
              m_pInput->FindTriggerByName(ZrString8("CAMERA_GAMEPAD_HORIZONTAL_MOVEMENT")));
    EXPECT_EQ(s_kPadHorizontalCamera->GetBindingCount(), 0u);
    for (u32 key : {29u, 78u, 30u, 32u}) // left Control, numeric pad plus, A and D
        ASSERT_TRUE(ZrPlatformPushKey(key, true));
    Frame();
    const ZrInputTrigger* add = m_pInput->FindTriggerByName(ZrString8("ENGINE_APPLICATION_TIME_MULTIPLIER_ADD"));
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->GetBoolValue()) << "the keys reach the bound triggers";
    EXPECT_FALSE(s_kPadHorizontalCamera.GetBoolValue());
    EXPECT_EQ(s_kPadHorizontalCamera.GetValue(), 0.0f);
    EndStep();
}

TEST_F(ZrInputManagerTest, TheBundledTriggersFileLoadsWithoutWarnings)
{
    std::ifstream in(BTV_GAMEDATA_SOURCE_DIR "/Settings/InputTriggers/ZrInputTriggers.xml", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    ZrMemoryXmlFiles files;
    files.Set(u"ZrInputTriggers.xml", text);
    const u32 since = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(m_pInput->LoadConfig(ZrString16(u"Settings\\InputTriggers\\ZrInputTriggers.xml"), 0xFFFF, false, true));
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, since), "");
    ZrInputTrigger* add = m_pInput->FindTriggerByName(ZrString8("ENGINE_APPLICATION_TIME_MULTIPLIER_ADD"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->GetBindingCount(), 1u);
    EXPECT_EQ(m_pInput->FindTriggerByName(ZrString8("ENGINE_APPLICATION_STEP"))->GetBindingCount(), 2u);
    // The match commands have a key or mouse button and a pad button each; the four cameras a key each.
    for (const char* name : {"ENTER_MATCH_COMMAND_MODE", "LEAVE_MATCH_COMMAND_MODE", "MATCH_COMMAND_PRESELECT",
                             "MATCH_COMMAND_PRIMARY", "MATCH_COMMAND_SECONDARY", "TEAM_MATCH_COMMAND_PRIMARY",
                             "TEAM_MATCH_COMMAND_SECONDARY", "MATCHTESTSCREEN_TOGGLE_MATCH_CAMERA_MODE"})
        EXPECT_EQ(m_pInput->FindTriggerByName(ZrString8(name))->GetBindingCount(), 2u) << name;
    // The four cameras a key and a direction of the pad each (up, right, down, left: buttons 0, 3, 1, 2); the zoom
    // two keys and the pad's lower shoulder buttons (5 and 7).
    const struct
    {
        const char* m_pName;
        u32 m_uButton;
    } cameraPads[] = {{"MATCHTESTSCREEN_ACTIVATE_MATCH_VERTICAL_RAIL_CAMERA", 0},
                      {"MATCHTESTSCREEN_ACTIVATE_MATCH_HORIZONTAL_RAIL_CAMERA", 3},
                      {"MATCHTESTSCREEN_ACTIVATE_MATCH_BROADCAST_CAMERA", 1},
                      {"MATCHTESTSCREEN_ACTIVATE_MATCH_BROADCAST_RAIL_CAMERA", 2}};
    for (const auto& row : cameraPads) {
        const ZrInputTrigger* camera = m_pInput->FindTriggerByName(ZrString8(row.m_pName));
        ASSERT_NE(camera, nullptr) << row.m_pName;
        ASSERT_EQ(camera->GetBindingCount(), 2u) << row.m_pName;
        EXPECT_EQ(camera->GetBinding(0)->GetKind(), ZrInputBinding::KIND_KEYBOARD_BUTTON) << row.m_pName;
        EXPECT_EQ(camera->GetBinding(1)->GetKind(), ZrInputBinding::KIND_GAME_PAD_BUTTON) << row.m_pName;
        EXPECT_EQ(camera->GetBinding(1)->GetState(), ZrInputBinding::BUTTON_PRESSED) << row.m_pName;
        EXPECT_EQ(camera->GetBinding(1)->m_uCode, row.m_uButton) << row.m_pName;
    }
    const ZrInputTrigger* zoom = m_pInput->FindTriggerByName(ZrString8("CAMERA_ZOOM"));
    ASSERT_NE(zoom, nullptr);
    ASSERT_EQ(zoom->GetBindingCount(), 2u);
    EXPECT_EQ(zoom->GetBinding(0)->GetKind(), ZrInputBinding::KIND_KEYBOARD_AXIS);
    EXPECT_EQ(zoom->GetBinding(1)->GetKind(), ZrInputBinding::KIND_GAME_PAD_BUTTON_AXIS);
    EXPECT_EQ(zoom->GetBinding(1)->m_uCode, 5u);
    EXPECT_EQ(zoom->GetBinding(1)->m_uCode2, 7u);
    // The talk's pad triggers are the face buttons: the pad's A, X, Y and B read as RDOWN, RLEFT, RUP and RRIGHT.
    const struct
    {
        const char* m_pName;
        u32 m_uButton;
    } pads[] = {{"PAD_A", 9}, {"PAD_X", 10}, {"PAD_Y", 8}, {"PAD_B", 11}};
    for (const auto& row : pads) {
        const ZrInputTrigger* pad = m_pInput->FindTriggerByName(ZrString8(row.m_pName));
        ASSERT_NE(pad, nullptr) << row.m_pName;
        // The Y key, alone and with the left Control key, besides the pad's Y.
        ASSERT_EQ(pad->GetBindingCount(), std::string(row.m_pName) == "PAD_Y" ? 3u : 1u) << row.m_pName;
        EXPECT_EQ(pad->GetBinding(0)->GetKind(), ZrInputBinding::KIND_GAME_PAD_BUTTON) << row.m_pName;
        EXPECT_EQ(pad->GetBinding(0)->GetState(), ZrInputBinding::BUTTON_PRESSED) << row.m_pName;
        EXPECT_EQ(pad->GetBinding(0)->m_uCode, row.m_uButton) << row.m_pName;
    }
    // Keys alone carry a tactical editor piece: Y picks it up, an arrow held moves it every step (its press only
    // once), Return drops it.
    const auto reads = [&](const char* name) {
        const ZrInputTrigger* trigger = m_pInput->FindTriggerByName(ZrString8(name));
        EXPECT_NE(trigger, nullptr) << name;
        return trigger && trigger->GetBoolValue();
    };
    ASSERT_TRUE(ZrPlatformPushKey(21, true)); // Y
    Frame();
    EXPECT_TRUE(reads("PAD_Y"));
    EndStep();
    ASSERT_TRUE(ZrPlatformPushKey(21, false));
    const struct
    {
        u32 m_uKey;
        const char* m_pHeld;
        const char* m_pPress;
    } arrows[] = {{121, "MENU_UP_PRESSED", "MENU_UP"},
                  {126, "MENU_DOWN_PRESSED", "MENU_DOWN"},
                  {123, "MENU_LEFT_PRESSED", "MENU_LEFT"},
                  {124, "MENU_RIGHT_PRESSED", "MENU_RIGHT"}};
    for (const auto& arrow : arrows) {
        ASSERT_TRUE(ZrPlatformPushKey(arrow.m_uKey, true));
        for (u32 step = 0; step < 3; ++step) {
            Frame();
            EXPECT_TRUE(reads(arrow.m_pHeld)) << arrow.m_pHeld << " " << step;
            EXPECT_EQ(reads(arrow.m_pPress), step == 0) << arrow.m_pPress << " " << step;
            EndStep();
        }
        ASSERT_TRUE(ZrPlatformPushKey(arrow.m_uKey, false));
        Frame();
        EXPECT_FALSE(reads(arrow.m_pHeld)) << arrow.m_pHeld;
        EndStep();
    }
    ASSERT_TRUE(ZrPlatformPushKey(28, true)); // Return
    Frame();
    EXPECT_TRUE(reads("SELECT"));
    EndStep();
    ASSERT_TRUE(ZrPlatformPushKey(28, false));
    Frame();
    EndStep();
    ASSERT_TRUE(ZrPlatformPushKey(29, true)); // left Control
    ASSERT_TRUE(ZrPlatformPushKey(78, true)); // numeric pad plus
    Frame();
    EXPECT_TRUE(add->GetBoolValue());
    EndStep();
    EXPECT_FALSE(add->GetBoolValue());
    // The pointer's buttons on the world, whatever else is held: the left one pressed with the right one, then both
    // released.
    const auto value = [&](const char* name) {
        const ZrInputTrigger* trigger = m_pInput->FindTriggerByName(ZrString8(name));
        EXPECT_NE(trigger, nullptr) << name;
        return trigger && trigger->GetBoolValue();
    };
    ASSERT_TRUE(ZrPlatformPushMouseButton(1, true));
    ASSERT_TRUE(ZrPlatformPushMouseButton(0, true));
    Frame();
    for (const char* held : {"MOUSE_LEFT_BUTTON_DOWN", "MOUSE_LEFT_BUTTON_PRESSED", "MOUSE_RIGHT_BUTTON_DOWN",
                             "MOUSE_RIGHT_BUTTON_PRESSED"})
        EXPECT_TRUE(value(held)) << held;
    EXPECT_FALSE(value("MOUSE_LEFT_BUTTON_RELEASED"));
    EndStep();
    ASSERT_TRUE(ZrPlatformPushMouseButton(0, false));
    ASSERT_TRUE(ZrPlatformPushMouseButton(1, false));
    Frame();
    EXPECT_TRUE(value("MOUSE_LEFT_BUTTON_RELEASED"));
    EXPECT_TRUE(value("MOUSE_RIGHT_BUTTON_RELEASED"));
    EXPECT_FALSE(value("MOUSE_LEFT_BUTTON_DOWN"));
    EndStep();
    // A document that cannot be read fails the load.
    EXPECT_FALSE(m_pInput->LoadConfig(ZrString16(u"Settings/InputTriggers/Missing.xml"), 0xFFFF, false, true));
}

namespace
{
// Records, at each update step, whether the input it was handed toggles the menu.
class MenuKeyScreen : public ZrScreen
{
public:
    void HandleInput(ZrInputManager* input) override
    {
        m_pSeen = input;
        const ZrInputTrigger* menu = input ? input->FindTriggerByName(ZrString8("TOGGLE_MENU")) : nullptr;
        m_bMenu = menu && menu->GetBoolValue();
    }
    ZrInputManager* m_pSeen = nullptr;
    bool m_bMenu = false;
};
} // namespace

// The training screens take their slot keys in keyboard-and-mouse mode only while FORCE_CLOSE_MENU reads true: the
// bundled file gives it the left Control key with an arrow, Return or Y, each of which also reads as its own trigger;
// the keys alone read only as their own trigger, and the Control key alone as nothing (a menu would close).
TEST_F(ZrInputManagerTest, TheBundledTriggersGiveForceCloseMenuTheControlKeyWithTheSlotKeys)
{
    std::ifstream in(BTV_GAMEDATA_SOURCE_DIR "/Settings/InputTriggers/ZrInputTriggers.xml", std::ios::binary);
    ZrMemoryXmlFiles files;
    files.Set(u"ZrInputTriggers.xml", std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    ASSERT_TRUE(m_pInput->LoadConfig(ZrString16(u"Settings\\InputTriggers\\ZrInputTriggers.xml"), 0xFFFF, false, true));
    ASSERT_NE(s_kForceCloseMenu.Get(), nullptr);
    ASSERT_GT(s_kForceCloseMenu->GetBindingCount(), 0u);
    for (u32 i = 0; i < s_kForceCloseMenu->GetBindingCount(); ++i)
        EXPECT_EQ(s_kForceCloseMenu->GetBinding(i)->GetKind(), ZrInputBinding::KIND_KEYBOARD_BUTTON) << i;
    constexpr u32 KEY_L_CONTROL = 29;
    const struct
    {
        u32 m_uKey;
        const ZrInputTriggerName* m_pOwn;
    } keys[] = {{121, &s_kMenuUp}, {126, &s_kMenuDown}, {123, &s_kMenuLeft},
                {124, &s_kMenuRight}, {28, &s_kSelect}, {21, &s_kTalkPadY}};
    for (const auto& row : keys) {
        bool own = false, force = false;
        ASSERT_TRUE(ZrPlatformPushKey(row.m_uKey, true));
        Frame();
        own = row.m_pOwn->GetBoolValue();
        force = s_kForceCloseMenu.GetBoolValue();
        EndStep();
        ASSERT_TRUE(ZrPlatformPushKey(row.m_uKey, false));
        Frame();
        EndStep();
        EXPECT_TRUE(own) << row.m_uKey << " alone";
        EXPECT_FALSE(force) << row.m_uKey << " alone";

        ASSERT_TRUE(ZrPlatformPushKey(KEY_L_CONTROL, true));
        Frame();
        EXPECT_FALSE(s_kForceCloseMenu.GetBoolValue()) << "the Control key alone";
        EndStep();
        ASSERT_TRUE(ZrPlatformPushKey(row.m_uKey, true));
        Frame();
        own = row.m_pOwn->GetBoolValue();
        force = s_kForceCloseMenu.GetBoolValue();
        EndStep();
        Frame();
        EXPECT_FALSE(s_kForceCloseMenu.GetBoolValue()) << row.m_uKey << " held with Control: the press only";
        EndStep();
        ASSERT_TRUE(ZrPlatformPushKey(row.m_uKey, false));
        ASSERT_TRUE(ZrPlatformPushKey(KEY_L_CONTROL, false));
        Frame();
        EndStep();
        EXPECT_TRUE(own) << row.m_uKey << " with Control";
        EXPECT_TRUE(force) << row.m_uKey << " with Control";
    }
}

// A screen's update step reads its keys through the input manager: Escape, as a person presses it for the in-game
// menu, Tab and a pad's Start toggle the menu; Return does not.
TEST_F(ZrInputManagerTest, AScreensStepSeesTheMenuKeysOfTheBundledTriggers)
{
    ZrMemoryXmlFiles files;
    std::ifstream in(BTV_GAMEDATA_SOURCE_DIR "/Settings/InputTriggers/ZrInputTriggers.xml", std::ios::binary);
    files.Set(u"ZrInputTriggers.xml", std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    ASSERT_TRUE(m_pInput->LoadConfig(ZrString16(u"Settings\\InputTriggers\\ZrInputTriggers.xml"), 0xFFFF, false, true));
    const struct
    {
        u32 m_uKey;
        bool m_bMenu;
    } keys[] = {{1, true}, {15, true}, {28, false}}; // Escape, Tab, Return
    for (const auto& row : keys) {
        MenuKeyScreen screen;
        ASSERT_TRUE(ZrPlatformPushKey(row.m_uKey, true));
        Frame();
        ZrUpdateContext context;
        screen.UpdateStep(context);
        EXPECT_EQ(screen.m_pSeen, m_pInput) << row.m_uKey;
        EXPECT_EQ(screen.m_bMenu, row.m_bMenu) << row.m_uKey;
        EndStep();
        ASSERT_TRUE(ZrPlatformPushKey(row.m_uKey, false));
        Frame();
        EndStep();
    }
    const i32 pad = ZrPlatformAttachVirtualPad();
    ASSERT_GE(pad, 0);
    MenuKeyScreen screen;
    ASSERT_TRUE(ZrPlatformSetVirtualPadButton(pad, 6, true)); // the controller's Start
    Frame();
    ZrUpdateContext context;
    screen.UpdateStep(context);
    EXPECT_TRUE(screen.m_bMenu) << "the pad's Start";
    EndStep();
    ZrPlatformDetachVirtualPad(pad);
}

// The pad alone gives the match commands through the bundled triggers: Back opens command mode and B leaves it; A
// pressed presses a player and A released selects him or binds the left command; X released binds the right one;
// L1 and R1 give the first and last slots' team commands.
TEST_F(ZrInputManagerTest, ThePadsButtonsGiveTheMatchCommandTriggersOfTheBundledFile)
{
    ZrMemoryXmlFiles files;
    std::ifstream in(BTV_GAMEDATA_SOURCE_DIR "/Settings/InputTriggers/ZrInputTriggers.xml", std::ios::binary);
    files.Set(u"ZrInputTriggers.xml", std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    ASSERT_TRUE(m_pInput->LoadConfig(ZrString16(u"Settings\\InputTriggers\\ZrInputTriggers.xml"), 0xFFFF, false, true));
    const ZrInputTriggerName* const triggers[] = {&s_kEnterCommandMode, &s_kLeaveCommandMode, &s_kCommandPreselect,
                                                  &s_kCommandPrimary,   &s_kCommandSecondary, &s_kTeamCommandPrimary,
                                                  &s_kTeamCommandSecondary};
    // SDL's controller buttons; the triggers (bits in the order above) that fire when it goes down, then up.
    const struct
    {
        u32 m_uButton;
        const char* m_pName;
        u32 m_uDown;
        u32 m_uUp;
    } rows[] = {
        {4, "Back", 1u << 0, 0}, {1, "B", 1u << 1, 0}, {0, "A", 1u << 2, 1u << 3},
        {2, "X", 0, 1u << 4},    {9, "L1", 1u << 5, 0}, {10, "R1", 1u << 6, 0},
    };
    const i32 pad = ZrPlatformAttachVirtualPad();
    ASSERT_GE(pad, 0);
    const auto fired = [&] {
        u32 bits = 0;
        for (u32 i = 0; i < 7; ++i)
            bits |= triggers[i]->GetBoolValue() ? 1u << i : 0u;
        return bits;
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(ZrPlatformSetVirtualPadButton(pad, row.m_uButton, true));
        Frame();
        EXPECT_EQ(fired(), row.m_uDown) << row.m_pName << " down";
        EndStep();
        ASSERT_TRUE(ZrPlatformSetVirtualPadButton(pad, row.m_uButton, false));
        Frame();
        EXPECT_EQ(fired(), row.m_uUp) << row.m_pName << " up";
        EndStep();
    }
    ZrPlatformDetachVirtualPad(pad);
}

// The bundled file gives the console cursor's two triggers the pad's left stick (up on the stick positive); moving
// the cursor keeps it in the window, and the mouse's motion takes it on from where the stick left it.
TEST_F(ZrInputManagerTest, TheLeftStickGivesTheConsoleCursorTriggersAndMovingTheCursorKeepsItInTheWindow)
{
    ZrMemoryXmlFiles files;
    std::ifstream in(BTV_GAMEDATA_SOURCE_DIR "/Settings/InputTriggers/ZrInputTriggers.xml", std::ios::binary);
    files.Set(u"ZrInputTriggers.xml", std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    ASSERT_TRUE(m_pInput->LoadConfig(ZrString16(u"Settings\\InputTriggers\\ZrInputTriggers.xml"), 0xFFFF, false, true));
    const i32 pad = ZrPlatformAttachVirtualPad();
    ASSERT_GE(pad, 0);
    const struct
    {
        i16 m_iX, m_iY; // SDL's sign: down positive
        f32 m_fHorizontal, m_fVertical;
    } sticks[] = {{32767, 0, 1.0f, 0.0f}, {0, -32768, 0.0f, 1.0f}, {-32768, 32767, -1.0f, -1.0f}, {0, 0, 0.0f, 0.0f}};
    for (const auto& row : sticks) {
        ASSERT_TRUE(ZrPlatformSetVirtualPadAxis(pad, 0, row.m_iX));
        ASSERT_TRUE(ZrPlatformSetVirtualPadAxis(pad, 1, row.m_iY));
        Frame();
        EXPECT_NEAR(s_kCursorHorizontal->GetValue(), row.m_fHorizontal, 0.02f) << row.m_iX << " " << row.m_iY;
        EXPECT_NEAR(s_kCursorVertical->GetValue(), row.m_fVertical, 0.02f) << row.m_iX << " " << row.m_iY;
        EndStep();
    }
    ZrPlatformDetachVirtualPad(pad);

    f32 x = 0, y = 0;
    m_pInput->GetClientAreaMousePos(&x, &y);
    ASSERT_EQ(x, 512.0f);
    ASSERT_EQ(y, 384.0f);
    const struct
    {
        f32 m_fDx, m_fDy, m_fX, m_fY;
    } moves[] = {{14.0f, -14.0f, 526.0f, 370.0f}, {5000.0f, 0.0f, 1024.0f, 370.0f}, {0.0f, -5000.0f, 1024.0f, 0.0f},
                 {-3000.0f, 3000.0f, 0.0f, 768.0f}, {0.0f, 0.0f, 0.0f, 768.0f}};
    for (const auto& move : moves) {
        m_pInput->MoveCursor(move.m_fDx, move.m_fDy);
        m_pInput->GetClientAreaMousePos(&x, &y);
        EXPECT_EQ(x, move.m_fX) << move.m_fDx << " " << move.m_fDy;
        EXPECT_EQ(y, move.m_fY) << move.m_fDx << " " << move.m_fDy;
    }
    ASSERT_TRUE(ZrPlatformPushMouseMotion(100, -50));
    Frame();
    EndStep();
    m_pInput->GetClientAreaMousePos(&x, &y);
    EXPECT_EQ(x, 100.0f);
    EXPECT_EQ(y, 718.0f);
}
