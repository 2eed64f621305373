// EnInputActionCode: converts an action map's 32-bit action code into the index of the control on its device; the
// high bits of the code name the device family.
#pragma once

#include "platform/ZrTypes.h"

constexpr u32 EN_ACTION_GAMEPAD = 0x10000000;
constexpr u32 EN_ACTION_KEYBOARD = 0x20000000;
constexpr u32 EN_ACTION_MOUSE = 0x40000000;
// A keyboard code that also carries this bit names no key.
constexpr u32 EN_ACTION_KEYBOARD_INVALID = 0x00010000;
constexpr i32 EN_NO_CONTROL = -1;

// Game pad first, then mouse, then keyboard; -1 for a code no family knows.
i32 EnGetControlIndex(u32 actionCode);
i32 EnGetGamePadControlIndex(u32 actionCode);
i32 EnGetMouseControlIndex(u32 actionCode);
