// ZrWallClock: the one source of wall-clock readings (dates, clock seeding); tests install a fixed source.
#pragma once

#include "platform/ZrPlatformClock.h"

class ZrWallClock
{
public:
    using TimeFunction = i64 (*)();
    using LocalTimeFunction = bool (*)(i64 time, ZrCalendarTime* out);

    // Seconds since 1970-01-01 00:00:00 UTC, as the runtime library counts them.
    static i64 Time();
    // The local calendar time of a Time value; false when the conversion fails.
    static bool LocalTime(i64 time, ZrCalendarTime* out);

    // Replaces both readings at once; null functions restore the platform's.
    static void SetSource(TimeFunction time, LocalTimeFunction localTime);

private:
    static TimeFunction s_pTime;
    static LocalTimeFunction s_pLocalTime;
};
