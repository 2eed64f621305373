// ZrGuiHeldInput: a keyboard and a pad whose keys and buttons a test holds down and lets go, for the GUI manager's
// keyboard routing (the arrows, Enter, and the pad's directions and A), a mouse whose button and wheel it holds, and
// the input system that carries them to the GUI manager's overlay router.
#pragma once

#include "engine/main/EnInputDevice.h"
#include "engine/main/EnInputSystem.h"
#include "platform/ZrTypes.h"

class ZrGuiHeldKeyboard : public EnInputKeyboard
{
public:
    // Engine key codes of the input system's keyboard.
    static constexpr u32 KEY_RETURN = 28;
    static constexpr u32 KEY_SPACE = 57;
    static constexpr u32 KEY_UP = 121;
    static constexpr u32 KEY_LEFT = 123;
    static constexpr u32 KEY_RIGHT = 124;
    static constexpr u32 KEY_DOWN = 126;

    u32 Update() override { return EN_INPUT_OK; }
    void Set(u32 code, bool down) { ApplyKey(code, down); }
};

class ZrGuiHeldPad : public EnInputGamePad
{
public:
    ZrGuiHeldPad() : EnInputGamePad(-100, 100) { SetStatus(EN_INPUT_OK); }
    u32 Update() override { return EN_INPUT_OK; }
    void Set(u32 button, bool down) { SetButton(button, down ? 255 : 0); }
};

// A mouse whose left button and wheel the test holds.
class ZrGuiHeldMouse : public EnInputMouse
{
public:
    u32 Update() override { return EN_INPUT_OK; }
    void Hold(bool down) { SetButton(0, down); }
    // Raw wheel motion of the next pass (120 a notch, negative towards the user).
    void Turn(i32 wheel) { m_akAxes[2].m_iCurrent = wheel; }
};

class ZrGuiHeldInputSystem : public EnInputSystem
{
public:
    ZrGuiHeldInputSystem() { m_kMouse = new ZrGuiHeldMouse(); }
    ZrGuiHeldMouse* Mouse() const { return static_cast<ZrGuiHeldMouse*>(m_kMouse.Get()); }
    // A keyboard and a pad of the test's (null: none), read by the GUI manager's keyboard routing.
    void SetKeyboard(EnInputKeyboard* keyboard) { m_kKeyboard = keyboard; }
    void SetPad(EnInputGamePad* pad) { m_akPads[0] = pad; }
};
