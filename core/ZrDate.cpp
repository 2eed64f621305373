// ZrDate: calendar date and time of day packed in 64 bits (31-day months, 372-day years) with calendar arithmetic.
#include "core/ZrDate.h"

#include "core/ZrWallClock.h"

constinit const ZrDate ZrDate::MIN_DATE;
constinit const ZrDate ZrDate::MAX_DATE(5636, 12, 31, 23, 59, 59);

namespace
{
constexpr u32 DAYS_BEFORE_MONTH[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr u32 MONTH_LENGTH[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr i64 SECONDS_PER_DAY = 86400;
constexpr i64 DAYS_PER_400_YEARS = 146097;
constexpr i64 DAYS_PER_4_YEARS = 1461;

i64 FloorDiv(i64 a, i64 b)
{
    i64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
} // namespace

u32 ZrDate::GetDaysInMonth(u32 year, u32 month)
{
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && IsLeapYear(year))
        return 29;
    return MONTH_LENGTH[month - 1];
}

u32 ZrDate::GetYearDay() const
{
    u32 month = GetMonth();
    u32 day = Date() % DAYS_PER_MONTH_SLOT + DAYS_BEFORE_MONTH[month - 1];
    if (month >= 3 && IsLeapYear())
        ++day;
    return day;
}

i64 ZrDate::DayNumber() const
{
    i64 a = static_cast<i64>(GetYear()) - 1;
    return GetYearDay() + 365 * a + a / 4 - a / 100 + a / 400 + 366;
}

ZrDate::WeekDay ZrDate::GetWeekDay() const
{
    i64 d = (DayNumber() - 1) % 7;
    if (d < 0)
        d += 7;
    return static_cast<WeekDay>(d);
}

void ZrDate::SetSecond(u32 second)
{
    SetSecondsOfDay(GetSecondsOfDay() / 60 * 60 + second);
}

void ZrDate::SetMinute(u32 minute)
{
    SetSecondsOfDay(GetSecondsOfDay() + (static_cast<i64>(minute) - GetMinute()) * 60);
}

void ZrDate::SetHour(u32 hour)
{
    SetSecondsOfDay(GetSecondsOfDay() % 3600 + static_cast<u64>(hour) * 3600);
}

void ZrDate::SetMonthDay(u32 day)
{
    SetIndex(Date() / DAYS_PER_MONTH_SLOT * DAYS_PER_MONTH_SLOT + static_cast<i64>(day) - 1);
}

void ZrDate::SetMonth(u32 month)
{
    i64 current = Date() / DAYS_PER_MONTH_SLOT % 12;
    SetIndex(Date() + (static_cast<i64>(month) - 1 - current) * DAYS_PER_MONTH_SLOT);
}

void ZrDate::SetYear(u32 year)
{
    SetIndex(Date() % DAYS_PER_YEAR_SLOT + static_cast<u64>(year) * DAYS_PER_YEAR_SLOT);
}

void ZrDate::SetDate(u32 year, u32 month, u32 day, u32 hour, u32 minute, u32 second)
{
    i64 index = static_cast<i64>(year) * DAYS_PER_YEAR_SLOT + static_cast<i64>(month) * DAYS_PER_MONTH_SLOT + day - 32;
    u64 seconds = second + static_cast<u64>(minute) * 60 + static_cast<u64>(hour) * 3600;
    m_uDate = ((static_cast<u64>(index) & INDEX_MASK) << INDEX_SHIFT) | (seconds & SECONDS_MASK);
}

ZrDateDifference ZrDate::Subtract(const ZrDate& other) const
{
    i64 days = other.DayNumber() - DayNumber();
    return ZrDateDifference(days * SECONDS_PER_DAY + static_cast<i64>(other.GetSecondsOfDay()) - GetSecondsOfDay());
}

void ZrDate::AddDifference(const ZrDateDifference& difference)
{
    i64 s = difference.m_iSeconds;
    if (s == 0)
        return;
    i64 days = FloorDiv(s, SECONDS_PER_DAY);
    i64 rest = s - days * SECONDS_PER_DAY + GetSecondsOfDay();
    if (rest >= SECONDS_PER_DAY) {
        rest -= SECONDS_PER_DAY;
        ++days;
    }

    // Read the day number as 400-year cycles of regular 4-year groups, after skipping the leap days
    // that the three century years of each cycle do not have.
    i64 n = DayNumber() + days;
    i64 cycles = FloorDiv(n, DAYS_PER_400_YEARS);
    i64 c = n - cycles * DAYS_PER_400_YEARS;
    if (c >= 109632)
        c += 3;
    else if (c >= 73108)
        c += 2;
    else if (c >= 36584)
        c += 1;
    i64 year = cycles * 400 + c / DAYS_PER_4_YEARS * 4;
    i64 r = c % DAYS_PER_4_YEARS;
    bool leap = false;
    if (r >= 1096) {
        year += 3;
        r -= 1096;
    } else if (r <= 365) {
        leap = true;
    } else if (r <= 730) {
        year += 1;
        r -= 366;
    } else {
        year += 2;
        r -= 731;
    }

    i64 month = 0;
    for (; month < 11; ++month) {
        i64 length = (month == 1 && leap) ? 29 : MONTH_LENGTH[month];
        if (r < length)
            break;
        r -= length;
    }
    i64 index = year * DAYS_PER_YEAR_SLOT + month * DAYS_PER_MONTH_SLOT + r;
    m_uDate = ((static_cast<u64>(index) & INDEX_MASK) << INDEX_SHIFT) | static_cast<u64>(rest);
}

ZrDate ZrDate::FromUnixTime(i64 seconds)
{
    ZrDate date(1970, 1, 1);
    date.AddDifference(ZrDateDifference(seconds));
    return date;
}

i64 ZrDate::Now()
{
    ZrCalendarTime local;
    if (!ZrWallClock::LocalTime(ZrWallClock::Time(), &local))
        return 0;
    i64 year = local.m_iYear;
    i64 days = local.m_iYearDay + 365 * (year - 1900) + (year - 1) / 4 - (year - 1) / 100 + (year - 1) / 400 - 26027;
    return local.m_iSecond + 60 * (local.m_iMinute + 60 * (local.m_iHour + 24 * days));
}

i64 ZrFileTimeToSeconds(u64 fileTime)
{
    static const i64 s_iEpochOffset = ZrDate(1601, 1, 1).Subtract(ZrDate(1970, 1, 1)).m_iSeconds;
    return static_cast<i64>(fileTime / 10000000) - s_iEpochOffset;
}
