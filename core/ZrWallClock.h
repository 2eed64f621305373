// ZrWallClock: the one source of wall-clock readings (dates, clock seeding, the high-resolution counter of the
// timers); tests install fixed sources.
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

    // The high-resolution counter ZrPerfTimer reads (in counts of ZrPerfTimer::GetFrequency); false when it cannot
    // be read. A test installs its own to drive frame times exactly; null restores the platform's.
    using CounterFunction = bool (*)(u64* counter);
    static bool Counter(u64* counter) { return s_pCounter(counter); }
    static void SetCounterSource(CounterFunction counter);

private:
    static TimeFunction s_pTime;
    static LocalTimeFunction s_pLocalTime;
    static CounterFunction s_pCounter;
};
