// ZrPlatformSystem: local wall-clock time and environment variables over POSIX, for the core start-up.
#pragma once

#include "core/ZrTypes.h"

struct ZrPlatformLocalTime
{
    u32 m_uYear;
    u32 m_uMonth; // 1..12
    u32 m_uDay;   // 1..31
    u32 m_uHour;
    u32 m_uMinute;
    u32 m_uSecond;
};

// False when the clock cannot be read; out is then zeroed.
bool ZrPlatformGetLocalTime(ZrPlatformLocalTime* out);

// Copies the variable's value with a terminating zero and returns its length; -1 when unset or when it does not
// fit in capacity bytes (the buffer is then left empty).
i32 ZrPlatformGetEnvironment(const char* name, char* buffer, u32 capacity);
