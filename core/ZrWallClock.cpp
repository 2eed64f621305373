// ZrWallClock: the one source of wall-clock readings (dates, clock seeding); tests install a fixed source.
#include "core/ZrWallClock.h"

#include "platform/ZrPlatformTime.h"

constinit ZrWallClock::TimeFunction ZrWallClock::s_pTime = ZrPlatformWallTime;
constinit ZrWallClock::LocalTimeFunction ZrWallClock::s_pLocalTime = ZrPlatformLocalTime;
constinit ZrWallClock::CounterFunction ZrWallClock::s_pCounter = ZrPlatformQueryPerformanceCounter;

i64 ZrWallClock::Time()
{
    return s_pTime();
}

bool ZrWallClock::LocalTime(i64 time, ZrCalendarTime* out)
{
    return s_pLocalTime(time, out);
}

void ZrWallClock::SetSource(TimeFunction time, LocalTimeFunction localTime)
{
    s_pTime = time ? time : ZrPlatformWallTime;
    s_pLocalTime = localTime ? localTime : ZrPlatformLocalTime;
}

void ZrWallClock::SetCounterSource(CounterFunction counter)
{
    s_pCounter = counter ? counter : ZrPlatformQueryPerformanceCounter;
}
