// EnColor: the half-float conversion used by pixel data.
#include "engine/main/EnColor.h"

#include <cstring>

f32 EnHalfToFloat(u16 uHalf)
{
    if (uHalf == 0)
        return 0.0f;
    u32 uBits = (u32(uHalf & 0x8000u) << 16) | ((u32((uHalf >> 10) & 0x1Fu) + 112u) << 23) | (u32(uHalf & 0x3FFu) << 13);
    f32 f;
    std::memcpy(&f, &uBits, sizeof f);
    return f;
}
