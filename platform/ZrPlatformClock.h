// ZrPlatformClock: the runtime library's wall-clock time and its local calendar conversion.
#pragma once

#include "platform/ZrTypes.h"

// A broken-down local time: full year, month 1..12, day 1..31, 0-based day of the year.
struct ZrCalendarTime
{
    i32 m_iYear;
    i32 m_iMonth;
    i32 m_iDay;
    i32 m_iHour;
    i32 m_iMinute;
    i32 m_iSecond;
    i32 m_iYearDay;
};

// Seconds since 1970-01-01 00:00:00 UTC.
i64 ZrPlatformWallTime();
// False when the platform cannot convert the time.
bool ZrPlatformLocalTime(i64 time, ZrCalendarTime* out);
