// EnInputSystem_test: the input library on a window of the driver that shows nothing, fed with pushed events, a
// virtual game controller and a virtual plain joystick read through the action map.
#include "engine/main/EnInputSystem.h"

#include "platform/ZrPlatformInput.h"
#include "tests/EnTestAllocatorScope.h"
#include "platform/ZrPlatformWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
class EnInputSystemTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ZrPlatformVideoStart());
        m_pWindow = ZrPlatformCreateWindow("input", 0, 0, 640, 480);
        ASSERT_NE(m_pWindow, nullptr);
    }
    void TearDown() override
    {
        m_kSystem.Release();
        ZrPlatformFlushEvents();
        ZrPlatformDestroyWindow(m_pWindow);
        ZrPlatformVideoStop();
    }
    EnInputSystem* MakeSystem(u32 mouseFlags = EN_INPUT_NONEXCLUSIVE | EN_INPUT_FOREGROUND)
    {
        EnDI8InputSystem::DI8CreateParams params;
        params.m_uKeyboardFlags = EN_INPUT_NONEXCLUSIVE | EN_INPUT_FOREGROUND;
        params.m_uMouseFlags = mouseFlags;
        params.m_pWindow = m_pWindow;
        u32 status = 1;
        m_kSystem = EnInputSystem::Create(params, &status);
        EXPECT_EQ(status, EN_INPUT_OK);
        return m_kSystem.Get();
    }
    void PushFocus(bool gained)
    {
        ZrPlatformWindowEvent event;
        event.m_eKind = gained ? ZR_WINDOW_EVENT_FOCUS_GAINED : ZR_WINDOW_EVENT_FOCUS_LOST;
        ASSERT_TRUE(ZrPlatformPushWindowEvent(m_pWindow, event));
    }

    EnTestAllocatorScope m_kAllocator;
    ZrPlatformWindow* m_pWindow = nullptr;
    EnPointer<EnInputSystem> m_kSystem;
};
} // namespace

TEST_F(EnInputSystemTest, CreationNeedsTheImplementationsParametersAndAWindow)
{
    EnInputSystem::CreateParams base;
    base.m_pWindow = m_pWindow;
    u32 status = 0;
    EXPECT_EQ(EnInputSystem::Create(base, &status), nullptr);
    EXPECT_EQ(status, EN_INPUT_NO_INTERFACE);

    EnDI8InputSystem::DI8CreateParams noWindow;
    EXPECT_EQ(EnInputSystem::Create(noWindow, &status), nullptr);
    EXPECT_EQ(status, EN_INPUT_NO_INTERFACE);

    EnInputSystem* system = MakeSystem();
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->GetRTTI()->IsKindOf(&EnClassRecords::EnInputSystem));
    // The enumeration is reported complete once.
    EXPECT_EQ(system->GetEnumerationStatus(), EN_INPUT_OK);
    EXPECT_EQ(system->GetEnumerationStatus(), EN_INPUT_NOT_ENUMERATED);
    EXPECT_STREQ(system->GetActionName(0), "Stick 1 Vert");
    // Four user pad slots, then the keyboard and the mouse; an open device is returned again.
    EXPECT_EQ(system->GetDeviceCount(), 6u);
    EnInputKeyboard* keyboard = system->OpenKeyboardDevice();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(system->OpenKeyboardDevice(), keyboard);
    EXPECT_NE(system->OpenMouseDevice(), nullptr);
    EXPECT_NE(system->GetGamePad(3), nullptr);
    EXPECT_EQ(system->GetGamePad(4), nullptr);
}

TEST_F(EnInputSystemTest, KeyboardKeepsKeyBitsModifiersAndEdges)
{
    EnInputSystem* system = MakeSystem();
    ASSERT_NE(system, nullptr);
    EnInputKeyboard* keyboard = system->OpenKeyboardDevice();
    ASSERT_NE(keyboard, nullptr);

    ASSERT_TRUE(ZrPlatformPushKey(EN_KEY_L_SHIFT, true));
    ASSERT_TRUE(ZrPlatformPushKey(EN_KEY_A, true));
    EXPECT_EQ(keyboard->Update(), EN_INPUT_OK);
    EXPECT_TRUE(keyboard->IsKeyDown(42));
    EXPECT_TRUE(keyboard->IsKeyDown(30));
    EXPECT_EQ(keyboard->GetModifierMask(), 0x40u);
    EXPECT_TRUE(keyboard->IsKeyPressed(30));
    EXPECT_FALSE(keyboard->IsKeyDown(0));

    keyboard->StorePreviousState();
    EXPECT_FALSE(keyboard->IsKeyPressed(30));
    ASSERT_TRUE(ZrPlatformPushKey(EN_KEY_L_SHIFT, false));
    ASSERT_TRUE(ZrPlatformPushKey(EN_KEY_A, false));
    EXPECT_EQ(keyboard->Update(), EN_INPUT_OK);
    EXPECT_TRUE(keyboard->IsKeyReleased(30));
    EXPECT_EQ(keyboard->GetModifierMask(), 0u);

    // The caps key sets its bit while held, not by its lock state; the toggle flips per press.
    ASSERT_TRUE(ZrPlatformPushKey(EN_KEY_CAPITAL, true));
    EXPECT_EQ(keyboard->Update(), EN_INPUT_OK);
    EXPECT_EQ(keyboard->GetModifierMask(), 0x100u);
    EXPECT_TRUE(keyboard->GetCapsLockToggle());
    ASSERT_TRUE(ZrPlatformPushKey(EN_KEY_CAPITAL, false));
    EXPECT_EQ(keyboard->Update(), EN_INPUT_OK);
    EXPECT_EQ(keyboard->GetModifierMask(), 0u);
    EXPECT_TRUE(keyboard->GetCapsLockToggle());
}

TEST_F(EnInputSystemTest, EveryModifierKeyHasItsBit)
{
    const struct
    {
        u32 m_uKey;
        u32 m_uBit;
    } rows[] = {
        {EN_KEY_L_CONTROL, 0x1}, {EN_KEY_R_CONTROL, 0x2}, {EN_KEY_L_ALT, 0x4},   {EN_KEY_R_ALT, 0x8},
        {EN_KEY_LWIN, 0x10},     {EN_KEY_RWIN, 0x20},     {EN_KEY_L_SHIFT, 0x40}, {EN_KEY_R_SHIFT, 0x80},
        {EN_KEY_CAPITAL, 0x100}, {EN_KEY_A, 0},
    };
    EnInputSystem* system = MakeSystem();
    ASSERT_NE(system, nullptr);
    EnInputKeyboard* keyboard = system->OpenKeyboardDevice();
    for (const auto& row : rows) {
        ASSERT_TRUE(ZrPlatformPushKey(row.m_uKey, true));
        keyboard->Update();
        EXPECT_TRUE(keyboard->IsKeyDown(row.m_uKey)) << row.m_uKey;
        EXPECT_EQ(keyboard->GetModifierMask(), row.m_uBit) << row.m_uKey;
        ASSERT_TRUE(ZrPlatformPushKey(row.m_uKey, false));
        keyboard->Update();
    }
}

TEST_F(EnInputSystemTest, FocusLossReportsAForegroundDeviceLostOnce)
{
    EnInputSystem* system = MakeSystem();
    ASSERT_NE(system, nullptr);
    EnInputKeyboard* keyboard = system->OpenKeyboardDevice();
    ASSERT_NE(keyboard, nullptr);
    ASSERT_TRUE(ZrPlatformPushKey(EN_KEY_A, true));
    EXPECT_EQ(keyboard->Update(), EN_INPUT_OK);

    PushFocus(false);
    // The key's release is never seen: the device starts again with every key up.
    EXPECT_EQ(keyboard->Update(), EN_INPUT_LOST);
    EXPECT_FALSE(keyboard->IsKeyDown(EN_KEY_A));
    EXPECT_EQ(system->ReacquireAllDevices(), EN_INPUT_LOST);
    EXPECT_EQ(keyboard->Update(), EN_INPUT_LOST);

    PushFocus(true);
    EXPECT_EQ(system->ReacquireAllDevices(), EN_INPUT_OK);
    EXPECT_EQ(keyboard->Update(), EN_INPUT_OK);
}

TEST_F(EnInputSystemTest, MouseSumsMotionAndBuffersButtons)
{
    EnInputSystem* system = MakeSystem(EN_INPUT_EXCLUSIVE | EN_INPUT_FOREGROUND);
    ASSERT_NE(system, nullptr);
    EnInputMouse* mouse = system->OpenMouseDevice();
    ASSERT_NE(mouse, nullptr);

    ASSERT_TRUE(ZrPlatformPushMouseMotion(5, -3));
    ASSERT_TRUE(ZrPlatformPushMouseMotion(7, 1));
    ASSERT_TRUE(ZrPlatformPushMouseWheel(2));
    ASSERT_TRUE(ZrPlatformPushMouseButton(1, true)); // SDL's right button
    ASSERT_TRUE(ZrPlatformPushMouseButton(4, true));
    EXPECT_EQ(mouse->Update(), EN_INPUT_OK);
    EXPECT_EQ(mouse->GetAxisValue(0), 12);
    EXPECT_EQ(mouse->GetAxisValue(1), -2);
    EXPECT_EQ(mouse->GetAxisValue(2), 240);
    // Buttons that came with the pointer's move are taken at the next read.
    EXPECT_EQ(mouse->GetModifierMask(), 0u);
    EXPECT_FALSE(mouse->IsButtonDown(1));
    EXPECT_EQ(mouse->Update(), EN_INPUT_OK);
    EXPECT_EQ(mouse->GetAxisValue(0), 0);
    EXPECT_EQ(mouse->GetModifierMask(), 0x12u);
    EXPECT_TRUE(mouse->IsButtonPressed(1));

    // A read without events: no motion, and the held buttons are no longer new.
    EXPECT_EQ(mouse->Update(), EN_INPUT_OK);
    EXPECT_EQ(mouse->GetAxisValue(0), 0);
    EXPECT_TRUE(mouse->IsButtonDown(1));
    EXPECT_FALSE(mouse->IsButtonPressed(1));

    ASSERT_TRUE(ZrPlatformPushMouseButton(1, false));
    EXPECT_EQ(mouse->Update(), EN_INPUT_OK);
    EXPECT_TRUE(mouse->IsButtonReleased(1));
    EXPECT_EQ(mouse->GetModifierMask(), 0x10u);
}

// A click quicker than a frame (press and release in one read) reads as a press, then as a release at the next read;
// a release in the read after the press is seen as one.
TEST_F(EnInputSystemTest, AClickWithinOneReadIsAPressThenARelease)
{
    EnInputSystem* system = MakeSystem(EN_INPUT_NONEXCLUSIVE | EN_INPUT_FOREGROUND);
    ASSERT_NE(system, nullptr);
    EnInputMouse* mouse = system->OpenMouseDevice();
    ASSERT_NE(mouse, nullptr);
    ASSERT_TRUE(ZrPlatformPushMouseButton(0, true));
    ASSERT_TRUE(ZrPlatformPushMouseButton(0, false));
    ASSERT_TRUE(ZrPlatformPushMouseButton(0, true));
    ASSERT_TRUE(ZrPlatformPushMouseButton(0, false));
    const bool expected[][3] = {{true, true, false}, {false, false, true}, {true, true, false}, {false, false, true},
                                {false, false, false}};
    for (u32 read = 0; read < 5; ++read) {
        EXPECT_EQ(mouse->Update(), EN_INPUT_OK);
        EXPECT_EQ(mouse->IsButtonDown(0), expected[read][0]) << read;
        EXPECT_EQ(mouse->IsButtonPressed(0), expected[read][1]) << read;
        EXPECT_EQ(mouse->IsButtonReleased(0), expected[read][2]) << read;
    }
    ASSERT_TRUE(ZrPlatformPushMouseButton(2, true));
    EXPECT_EQ(mouse->Update(), EN_INPUT_OK);
    ASSERT_TRUE(ZrPlatformPushMouseButton(2, false));
    EXPECT_EQ(mouse->Update(), EN_INPUT_OK);
    EXPECT_TRUE(mouse->IsButtonReleased(2));
}

// A key tapped quicker than a frame (press and release in one read, as a person's quick tap or a window driver's key
// arrives) reads as a press, then as a release at the next read; the changes keep their order across keys, and a
// second key's press waits for the next read.
TEST_F(EnInputSystemTest, AKeyTapWithinOneReadIsAPressThenARelease)
{
    constexpr u32 ESCAPE = 1;
    EnInputSystem* system = MakeSystem();
    ASSERT_NE(system, nullptr);
    EnInputKeyboard* keyboard = system->OpenKeyboardDevice();
    ASSERT_NE(keyboard, nullptr);
    ASSERT_TRUE(ZrPlatformPushKey(ESCAPE, true));
    ASSERT_TRUE(ZrPlatformPushKey(ESCAPE, false));
    ASSERT_TRUE(ZrPlatformPushKey(ESCAPE, true));
    ASSERT_TRUE(ZrPlatformPushKey(EN_KEY_A, true));
    ASSERT_TRUE(ZrPlatformPushKey(ESCAPE, false));
    // Per read: Escape down, pressed, released; A down (pressed after Escape's second press, so a read later).
    const bool expected[][4] = {{true, true, false, false},
                                {false, false, true, false},
                                {true, true, false, false},
                                {false, false, true, true},
                                {false, false, false, true}};
    for (u32 read = 0; read < 5; ++read) {
        EXPECT_EQ(keyboard->Update(), EN_INPUT_OK);
        EXPECT_EQ(keyboard->IsKeyDown(ESCAPE), expected[read][0]) << read;
        EXPECT_EQ(keyboard->IsKeyPressed(ESCAPE), expected[read][1]) << read;
        EXPECT_EQ(keyboard->IsKeyReleased(ESCAPE), expected[read][2]) << read;
        EXPECT_EQ(keyboard->IsKeyDown(EN_KEY_A), expected[read][3]) << read;
        keyboard->StorePreviousState();
    }
    // A modifier tapped within one read is held for one read, so a binding that wants it sees it.
    ASSERT_TRUE(ZrPlatformPushKey(EN_KEY_L_CONTROL, true));
    ASSERT_TRUE(ZrPlatformPushKey(EN_KEY_L_CONTROL, false));
    EXPECT_EQ(keyboard->Update(), EN_INPUT_OK);
    EXPECT_EQ(keyboard->GetModifierMask(), EN_MOD_L_CONTROL);
    EXPECT_EQ(keyboard->Update(), EN_INPUT_OK);
    EXPECT_EQ(keyboard->GetModifierMask(), 0u);

    // A lost focus drops the waiting changes with the keys.
    ASSERT_TRUE(ZrPlatformPushKey(ESCAPE, true));
    ASSERT_TRUE(ZrPlatformPushKey(ESCAPE, false));
    EXPECT_EQ(keyboard->Update(), EN_INPUT_OK);
    PushFocus(false);
    EXPECT_EQ(keyboard->Update(), EN_INPUT_LOST);
    PushFocus(true);
    EXPECT_EQ(system->ReacquireAllDevices(), EN_INPUT_OK);
    keyboard->StorePreviousState();
    EXPECT_EQ(keyboard->Update(), EN_INPUT_OK);
    EXPECT_FALSE(keyboard->IsKeyDown(ESCAPE));
    EXPECT_FALSE(keyboard->IsKeyReleased(ESCAPE));
    EXPECT_EQ(keyboard->Update(), EN_INPUT_OK);
    EXPECT_FALSE(keyboard->IsKeyDown(ESCAPE));
}

// Keys typed three times faster than the frames (a frame of a third of a second, a person's ten keys a second):
// "right left left left" reaches the bindings as four presses in that order, each once, one a read; a modifier held
// before a key's press still holds in the read of the press.
TEST_F(EnInputSystemTest, KeysTypedFasterThanTheFramesArePressedInOrderOneARead)
{
    constexpr u32 LEFT = 123;
    constexpr u32 RIGHT = 124;
    EnInputSystem* system = MakeSystem();
    ASSERT_NE(system, nullptr);
    EnInputKeyboard* keyboard = system->OpenKeyboardDevice();
    ASSERT_NE(keyboard, nullptr);
    struct Change
    {
        u32 m_uKey;
        bool m_bDown;
    };
    // What arrives between one read and the next.
    const std::vector<std::vector<Change>> arriving = {
        {{RIGHT, true}, {RIGHT, false}, {LEFT, true}},
        {{LEFT, false}, {LEFT, true}, {LEFT, false}},
        {{LEFT, true}, {LEFT, false}},
        {{EN_KEY_L_SHIFT, true}, {EN_KEY_A, true}, {EN_KEY_A, false}, {EN_KEY_L_SHIFT, false}},
    };
    std::vector<u32> presses;
    std::vector<u32> modifiersAtPress;
    for (u32 read = 0; read < 16; ++read) {
        if (read < arriving.size()) {
            for (const Change& change : arriving[read])
                ASSERT_TRUE(ZrPlatformPushKey(change.m_uKey, change.m_bDown));
        }
        EXPECT_EQ(keyboard->Update(), EN_INPUT_OK);
        u32 pressedNow = 0;
        for (u32 key : {RIGHT, LEFT, u32(EN_KEY_A)})
            if (keyboard->IsKeyPressed(key)) {
                presses.push_back(key);
                modifiersAtPress.push_back(keyboard->GetModifierMask());
                ++pressedNow;
            }
        EXPECT_LE(pressedNow, 1u) << "read " << read;
        keyboard->StorePreviousState();
    }
    EXPECT_EQ(presses, (std::vector<u32>{RIGHT, LEFT, LEFT, LEFT, EN_KEY_A}));
    ASSERT_EQ(modifiersAtPress.size(), 5u);
    EXPECT_EQ(modifiersAtPress[4], u32(EN_MOD_L_SHIFT));
    for (u32 key : {RIGHT, LEFT, u32(EN_KEY_A), u32(EN_KEY_L_SHIFT)})
        EXPECT_FALSE(keyboard->IsKeyDown(key)) << key;
}

TEST_F(EnInputSystemTest, KeyboardModifiersReachTheMouseThroughUpdateAll)
{
    EnInputSystem* system = MakeSystem();
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->OpenKeyboardDevice(), nullptr);
    EnInputMouse* mouse = system->OpenMouseDevice();
    ASSERT_TRUE(ZrPlatformPushKey(EN_KEY_L_SHIFT, true));
    ASSERT_TRUE(ZrPlatformPushMouseButton(0, true));
    system->UpdateAllDevices();
    EXPECT_EQ(mouse->GetModifierMask(), 0x4001u);
    ASSERT_TRUE(ZrPlatformPushKey(EN_KEY_L_SHIFT, false));
    system->UpdateAllDevices();
    EXPECT_EQ(mouse->GetModifierMask(), 0x1u);
}

TEST(EnInputGamePadTest, MapAxisIsFlatInTheDeadZoneAndSpansTheRange)
{
    EnInputXInputGamePad pad(0, -100, 100);
    const struct
    {
        i32 m_iRaw;
        i32 m_iExpected;
    } rows[] = {
        {0, 0}, {6553, 0}, {-6553, 0}, {32767, 100}, {-32768, -100}, {19660, 50}, {-19661, -50},
    };
    for (const auto& row : rows)
        EXPECT_EQ(pad.MapAxis(0, row.m_iRaw, -32768, 32767, false), row.m_iExpected) << row.m_iRaw;
    EXPECT_EQ(pad.MapAxis(0, 32767, -32768, 32767, true), -100);
    // Without a pad in the slot vibration is refused with 1.
    EXPECT_EQ(pad.SetVibration(100, 100), 1u);
}

TEST_F(EnInputSystemTest, VirtualPadSticksTriggersAndButtons)
{
    EnInputSystem* system = MakeSystem();
    ASSERT_NE(system, nullptr);
    EnInputGamePad* pad = system->GetGamePad(0);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->Update(), EN_INPUT_PAD_READ_FAILED);
    const i32 id = ZrPlatformAttachVirtualPad();
    ASSERT_GE(id, 0);
    const struct
    {
        u32 m_uAxis; // of the virtual pad
        i16 m_iValue;
        u32 m_uReadAxis;
        i32 m_iExpected;
    } rows[] = {
        {0, 6000, 0, 0}, {0, 32767, 0, 100}, {0, -32768, 0, -100}, {1, 32767, 1, 100}, {2, -32768, 2, -100},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(ZrPlatformSetVirtualPadAxis(id, row.m_uAxis, row.m_iValue));
        EXPECT_EQ(pad->Update(), EN_INPUT_OK);
        EXPECT_EQ(pad->GetAxisValue(row.m_uReadAxis), row.m_iExpected) << row.m_uAxis << " " << row.m_iValue;
    }
    // The left trigger is the analog L2 button, down from 32 of 255.
    ASSERT_TRUE(ZrPlatformSetVirtualPadAxis(id, 4, 32767));
    EXPECT_EQ(pad->Update(), EN_INPUT_OK);
    EXPECT_EQ(pad->GetButtonValue(EnInputGamePad::L2), 255);
    EXPECT_TRUE(pad->IsButtonPressed(EnInputGamePad::L2));
    EXPECT_EQ(pad->GetModifierMask(), 1u << EnInputGamePad::L2);
    ZrPlatformDetachVirtualPad(id);
    EXPECT_EQ(pad->Update(), EN_INPUT_PAD_READ_FAILED);
    EXPECT_EQ(pad->SetVibration(1, 1), 1u);
}

TEST_F(EnInputSystemTest, AControllerIsListedOnlyInItsUserSlotAJoystickAsAnActionPad)
{
    const i32 controller = ZrPlatformAttachVirtualPad();
    const i32 joystick = ZrPlatformAttachVirtualJoystick(8, 12, 1);
    ASSERT_GE(controller, 0);
    ASSERT_GE(joystick, 0);
    EnInputSystem* system = MakeSystem();
    ASSERT_NE(system, nullptr);
    // Four user slots, keyboard, mouse, and the one plain joystick.
    ASSERT_EQ(system->GetDeviceCount(), 7u);
    EXPECT_STREQ(system->GetDevice(6)->m_pName, "btv virtual joystick");
    EXPECT_EQ(system->GetDevice(6)->m_eKind, EnInputSystem::DeviceDescription::KIND_GAMEPAD);
    EnInputGamePad* pad = system->GetGamePad(4);
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(pad->GetRTTI()->IsKindOf(&EnClassRecords::EnInputDI8GamePad));
    EXPECT_EQ(static_cast<EnInputDI8GamePad*>(pad)->GetDeviceId(), joystick);
    EXPECT_EQ(system->GetGamePad(5), nullptr);
    EXPECT_EQ(pad->GetActionMappingCount(), EnInputSystem::ACTION_COUNT);
    m_kSystem.Release();
    ZrPlatformDetachVirtualPad(joystick);
    ZrPlatformDetachVirtualPad(controller);
}

TEST_F(EnInputSystemTest, TheActionMapSetsAxesDirectionsAndButtons)
{
    const i32 joystick = ZrPlatformAttachVirtualJoystick(8, 12, 1);
    ASSERT_GE(joystick, 0);
    EnInputSystem* system = MakeSystem();
    ASSERT_NE(system, nullptr);
    auto* pad = static_cast<EnInputDI8GamePad*>(system->GetGamePad(4));
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->UpdateActionData(), EN_INPUT_OK);
    EXPECT_EQ(pad->GetActionDataCount(), 0u);

    ASSERT_TRUE(ZrPlatformSetVirtualPadAxis(joystick, 0, 32767));
    ASSERT_TRUE(ZrPlatformSetVirtualPadAxis(joystick, 3, 6000)); // inside the dead zone
    ASSERT_TRUE(ZrPlatformSetVirtualPadHat(joystick, 0, 1 | 2)); // up and right
    ASSERT_TRUE(ZrPlatformSetVirtualPadButton(joystick, 0, true));  // action 9: the right pad's up
    ASSERT_TRUE(ZrPlatformSetVirtualPadButton(joystick, 11, true)); // action 20: B
    ASSERT_EQ(pad->UpdateActionData(), EN_INPUT_OK);
    EXPECT_EQ(pad->GetAxisValue(0), 100);
    EXPECT_EQ(pad->GetAxisValue(3), 0);
    for (u32 button : {EnInputGamePad::LUP, EnInputGamePad::LRIGHT, EnInputGamePad::RUP, EnInputGamePad::B})
        EXPECT_TRUE(pad->IsButtonPressed(button)) << button;
    for (u32 button : {EnInputGamePad::LDOWN, EnInputGamePad::LLEFT, EnInputGamePad::RDOWN, EnInputGamePad::A})
        EXPECT_FALSE(pad->IsButtonDown(button)) << button;
    const u32 actions[] = {0, 3, 8, 9, 20};
    ASSERT_EQ(pad->GetActionDataCount(), 5u);
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(pad->GetActionData(i).m_uAction, actions[i]) << i;
    EXPECT_EQ(pad->GetActionData(2).m_iValue, 4500);

    // Nothing changed: held, no edge, no action data.
    ASSERT_EQ(pad->UpdateActionData(), EN_INPUT_OK);
    EXPECT_TRUE(pad->IsButtonDown(EnInputGamePad::RUP));
    EXPECT_FALSE(pad->IsButtonPressed(EnInputGamePad::RUP));
    EXPECT_EQ(pad->GetActionDataCount(), 0u);

    // The hat centred releases the directions.
    ASSERT_TRUE(ZrPlatformSetVirtualPadHat(joystick, 0, 0));
    ASSERT_EQ(pad->Update(), EN_INPUT_OK);
    EXPECT_TRUE(pad->IsButtonReleased(EnInputGamePad::LUP));
    EXPECT_TRUE(pad->IsButtonReleased(EnInputGamePad::LRIGHT));

    // Unplugged: the pad must be acquired again, and stays lost.
    ZrPlatformDetachVirtualPad(joystick);
    EXPECT_EQ(pad->Update(), EN_INPUT_REACQUIRE);
    EXPECT_TRUE(pad->NeedsReacquire());
    EXPECT_EQ(system->ReacquireAllDevices(), EN_INPUT_LOST);
    EXPECT_EQ(pad->SetVibration(1, 1), 1u);
}

TEST(EnInputDI8GamePadTest, MappingsAreFoundAndReplacedAndTheDirectionsTable)
{
    EnTestAllocatorScope allocator;
    EnPointer<EnInputDI8GamePad> pad = new EnInputDI8GamePad(-1, "none", -100, 100);
    EXPECT_EQ(pad->FindActionMapping(3), nullptr);
    EXPECT_EQ(pad->AddActionMapping(3, ZR_ACTION_SOURCE_AXIS, 5), EN_INPUT_OK);
    EXPECT_EQ(pad->AddActionMapping(3, ZR_ACTION_SOURCE_BUTTON, 1), EN_INPUT_OK);
    ASSERT_NE(pad->FindActionMapping(3), nullptr);
    EXPECT_EQ(pad->FindActionMapping(3)->m_uKind, ZR_ACTION_SOURCE_BUTTON);
    EXPECT_EQ(pad->GetActionMappingCount(), 1u);
    // No joystick behind it.
    EXPECT_EQ(pad->Open(), EN_INPUT_OPEN_FAILED);
    EXPECT_EQ(pad->Update(), EN_INPUT_NO_DEVICE);

    const struct
    {
        i32 m_iAngle;
        bool m_bUp, m_bDown, m_bLeft, m_bRight;
    } rows[] = {
        {0, true, false, false, false},      {4500, true, false, false, true},   {9000, false, false, false, true},
        {13500, false, true, false, true},   {18000, false, true, false, false}, {22500, false, true, true, false},
        {27000, false, false, true, false},  {31500, true, false, true, false},  {-1, false, false, false, false},
        {36000, false, false, false, false}, {100, false, false, false, false},
    };
    for (const auto& row : rows) {
        pad->ApplyAction(8, row.m_iAngle);
        EXPECT_EQ(pad->IsButtonDown(EnInputGamePad::LUP), row.m_bUp) << row.m_iAngle;
        EXPECT_EQ(pad->IsButtonDown(EnInputGamePad::LDOWN), row.m_bDown) << row.m_iAngle;
        EXPECT_EQ(pad->IsButtonDown(EnInputGamePad::LLEFT), row.m_bLeft) << row.m_iAngle;
        EXPECT_EQ(pad->IsButtonDown(EnInputGamePad::LRIGHT), row.m_bRight) << row.m_iAngle;
    }
}

TEST(EnInputPadFeedTest, LinesNameAControllerButtonAndItsState)
{
    const struct
    {
        const char* m_pLine;
        bool m_bParsed;
        u32 m_uButton; // SDL's controller numbering
        bool m_bDown;
    } rows[] = {
        {"a 1", true, 0, true},        {"b 0", true, 1, false},  {"dpdown 1", true, 12, true},
        {"start 1", true, 6, true},    {"a 2", false, 0, false}, {"a1", false, 0, false},
        {"a  1", false, 0, false},     {"", false, 0, false},    {"nosuchbutton 1", false, 0, false},
        {"a 1 ", false, 0, false},     {"\x01 1", false, 0, false},
        {"averylongbuttonnamethatgoesonandon 1", false, 0, false},
    };
    for (const auto& row : rows) {
        u32 button = 99;
        bool down = false;
        const u32 length = static_cast<u32>(std::strlen(row.m_pLine));
        ASSERT_EQ(ZrPlatformParsePadFeedLine(row.m_pLine, length, &button, &down), row.m_bParsed) << row.m_pLine;
        if (row.m_bParsed) {
            EXPECT_EQ(button, row.m_uButton) << row.m_pLine;
            EXPECT_EQ(down, row.m_bDown) << row.m_pLine;
        }
    }
}

TEST(EnInputPadFeedTest, AxisLinesNameAControllerAxisAndItsValue)
{
    const struct
    {
        const char* m_pLine;
        bool m_bParsed;
        u32 m_uAxis; // SDL's controller numbering
        i16 m_iValue;
    } rows[] = {
        {"leftx 20000", true, 0, 20000},   {"lefty -32768", true, 1, -32768}, {"rightx 0", true, 2, 0},
        {"righty 32767", true, 3, 32767},  {"righttrigger 5", true, 5, 5},    {"leftx 32768", false, 0, 0},
        {"leftx -32769", false, 0, 0},     {"leftx -", false, 0, 0},          {"leftx 1x", false, 0, 0},
        {"leftx  1", false, 0, 0},         {"leftx", false, 0, 0},            {"leftx 123456", false, 0, 0},
        {"a 1", false, 0, 0},              {"nosuchaxis 1", false, 0, 0},     {"", false, 0, 0},
        {"leftx 1 ", false, 0, 0},
    };
    for (const auto& row : rows) {
        u32 axis = 99;
        i16 value = 7;
        const u32 length = static_cast<u32>(std::strlen(row.m_pLine));
        ASSERT_EQ(ZrPlatformParsePadFeedAxisLine(row.m_pLine, length, &axis, &value), row.m_bParsed) << row.m_pLine;
        if (row.m_bParsed) {
            EXPECT_EQ(axis, row.m_uAxis) << row.m_pLine;
            EXPECT_EQ(value, row.m_iValue) << row.m_pLine;
        }
    }
}

TEST_F(EnInputSystemTest, TheFeedPlaysItsLinesOnTheVirtualPadAsTheyAreWritten)
{
    const std::string path = testing::TempDir() + "btv_pad_feed";
    std::FILE* feed = std::fopen(path.c_str(), "wb");
    ASSERT_NE(feed, nullptr);
    setenv("BTV_VIRTUAL_PAD", path.c_str(), 1);
    EnInputSystem* system = MakeSystem();
    unsetenv("BTV_VIRTUAL_PAD");
    ASSERT_NE(system, nullptr);
    ZrPlatformPadState state;
    ASSERT_TRUE(ZrPlatformReadPad(0, &state));
    EXPECT_EQ(state.m_uButtons, 0u);
    // A line is played once it is whole; a bad line is skipped and the next one still plays.
    const struct
    {
        const char* m_pWritten;
        u32 m_uButtons;
    } steps[] = {
        {"a 1\n", ZR_PAD_A}, {"dpdown 1\nb", ZR_PAD_A | ZR_PAD_DPAD_DOWN}, {" 1\n", ZR_PAD_A | ZR_PAD_DPAD_DOWN | ZR_PAD_B},
        {"nosuch 1\na 0\n", ZR_PAD_DPAD_DOWN | ZR_PAD_B}, {"dpdown 0\nb 0\n", 0u},
        // A press and its release written between two reads (a frame slower than the tap): each read sees one change
        // of the button, so the press is not lost.
        {"a 1\na 0\nx 1\nx 0\n", ZR_PAD_A}, {"", ZR_PAD_X}, {"", 0u}, {"", 0u},
    };
    for (const auto& step : steps) {
        std::fputs(step.m_pWritten, feed);
        std::fflush(feed);
        ASSERT_TRUE(ZrPlatformReadPad(0, &state));
        EXPECT_EQ(state.m_uButtons, step.m_uButtons) << step.m_pWritten;
    }
    // The stick's lines move it (SDL's down positive is read up positive); two changes of one axis in one read
    // play over two reads, like a button's.
    const struct
    {
        const char* m_pWritten;
        i16 m_iX, m_iY;
    } sticks[] = {
        {"leftx 20000\nlefty 16000\n", 20000, -16000}, {"leftx -20000\nleftx 0\n", -20000, -16000},
        {"lefty 0\n", 0, 0},
    };
    for (const auto& step : sticks) {
        std::fputs(step.m_pWritten, feed);
        std::fflush(feed);
        ASSERT_TRUE(ZrPlatformReadPad(0, &state));
        EXPECT_EQ(state.m_iThumbLX, step.m_iX) << step.m_pWritten;
        EXPECT_EQ(state.m_iThumbLY, step.m_iY) << step.m_pWritten;
    }
    std::fclose(feed);
    m_kSystem.Release();
    ZrPlatformInputStop();
    EXPECT_FALSE(ZrPlatformReadPad(0, &state));
    std::remove(path.c_str());
}
