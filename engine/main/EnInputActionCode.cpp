// EnInputActionCode: the per-family tables of control indexes.
#include "engine/main/EnInputActionCode.h"

i32 EnGetGamePadControlIndex(u32 code)
{
    switch (code) {
    case 0x10000001: return 0x00010001;
    case 0x10000002: return 0x00010002;
    case 0x10000003: return 0x00020001;
    case 0x10000004: return 0x00020002;
    default: break;
    }
    if (code >= 0x10000100 && code <= 0x1000010F)
        return static_cast<i32>(code - 0x10000100);
    return EN_NO_CONTROL;
}

i32 EnGetMouseControlIndex(u32 code)
{
    switch (code) {
    case 0x40000001:
    case 0x40001000: return 0;
    case 0x40000002:
    case 0x40001001: return 1;
    case 0x40000003:
    case 0x40001002: return 2;
    default: break;
    }
    if (code >= 0x40001003 && code <= 0x40001007)
        return static_cast<i32>(code - 0x40001000);
    return EN_NO_CONTROL;
}

i32 EnGetControlIndex(u32 code)
{
    if (code & EN_ACTION_GAMEPAD)
        return EnGetGamePadControlIndex(code);
    if (code & EN_ACTION_MOUSE)
        return EnGetMouseControlIndex(code);
    if ((code & EN_ACTION_KEYBOARD) &&
        (code & (EN_ACTION_KEYBOARD | EN_ACTION_KEYBOARD_INVALID)) != (EN_ACTION_KEYBOARD | EN_ACTION_KEYBOARD_INVALID))
        return static_cast<i32>(code & ~EN_ACTION_KEYBOARD);
    return EN_NO_CONTROL;
}
