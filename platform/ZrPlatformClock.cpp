// ZrPlatformClock: the runtime library's wall-clock time and its local calendar conversion.
#include "platform/ZrPlatformClock.h"

#include <ctime>

i64 ZrPlatformWallTime()
{
    return static_cast<i64>(std::time(nullptr));
}

bool ZrPlatformLocalTime(i64 time, ZrCalendarTime* out)
{
    std::time_t t = static_cast<std::time_t>(time);
    std::tm tm;
    if (!localtime_r(&t, &tm))
        return false;
    out->m_iYear = tm.tm_year + 1900;
    out->m_iMonth = tm.tm_mon + 1;
    out->m_iDay = tm.tm_mday;
    out->m_iHour = tm.tm_hour;
    out->m_iMinute = tm.tm_min;
    out->m_iSecond = tm.tm_sec;
    out->m_iYearDay = tm.tm_yday;
    return true;
}
