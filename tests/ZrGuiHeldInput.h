// ZrGuiHeldInput: a keyboard and a pad whose keys and buttons a test holds down and lets go, for the GUI manager's
// keyboard routing (the arrows, Enter, and the pad's directions and A).
#pragma once

#include "engine/main/EnInputDevice.h"
#include "platform/ZrTypes.h"

class ZrGuiHeldKeyboard : public EnInputKeyboard
{
public:
    // Engine key codes of the input system's keyboard.
    static constexpr u32 KEY_RETURN = 28;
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
