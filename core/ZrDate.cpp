// ZrDate: calendar date and time of day packed in 64 bits (31-day months, 372-day years) with calendar arithmetic.
#include "core/ZrDate.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrText.h"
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

//-----------------------------------------------------------------------------
// localised texts
//-----------------------------------------------------------------------------

namespace
{
constexpr u32 L = ZrSettings::CATEGORY_LOCALISED;

ZR_SETTING_UCS2(s_kMonthJanuary, "ZR_DATE_MONTH_JANUARY", L, u"January");
ZR_SETTING_UCS2(s_kMonthFebruary, "ZR_DATE_MONTH_FEBRUARY", L, u"February");
ZR_SETTING_UCS2(s_kMonthMarch, "ZR_DATE_MONTH_MARCH", L, u"March");
ZR_SETTING_UCS2(s_kMonthApril, "ZR_DATE_MONTH_APRIL", L, u"April");
ZR_SETTING_UCS2(s_kMonthMay, "ZR_DATE_MONTH_MAY", L, u"May");
ZR_SETTING_UCS2(s_kMonthJune, "ZR_DATE_MONTH_JUNE", L, u"June");
ZR_SETTING_UCS2(s_kMonthJuly, "ZR_DATE_MONTH_JULY", L, u"July");
ZR_SETTING_UCS2(s_kMonthAugust, "ZR_DATE_MONTH_AUGUST", L, u"August");
ZR_SETTING_UCS2(s_kMonthSeptember, "ZR_DATE_MONTH_SEPTEMBER", L, u"September");
ZR_SETTING_UCS2(s_kMonthOctober, "ZR_DATE_MONTH_OCTOBER", L, u"October");
ZR_SETTING_UCS2(s_kMonthNovember, "ZR_DATE_MONTH_NOVEMBER", L, u"November");
ZR_SETTING_UCS2(s_kMonthDecember, "ZR_DATE_MONTH_DECEMBER", L, u"December");

ZR_SETTING_UCS2(s_kMonthJanuaryBrief, "ZR_DATE_MONTH_JANUARY_BRIEF", L, u"Jan");
ZR_SETTING_UCS2(s_kMonthFebruaryBrief, "ZR_DATE_MONTH_FEBRUARY_BRIEF", L, u"Feb");
ZR_SETTING_UCS2(s_kMonthMarchBrief, "ZR_DATE_MONTH_MARCH_BRIEF", L, u"Mar");
ZR_SETTING_UCS2(s_kMonthAprilBrief, "ZR_DATE_MONTH_APRIL_BRIEF", L, u"Apr");
ZR_SETTING_UCS2(s_kMonthMayBrief, "ZR_DATE_MONTH_MAY_BRIEF", L, u"May");
ZR_SETTING_UCS2(s_kMonthJuneBrief, "ZR_DATE_MONTH_JUNE_BRIEF", L, u"Jun");
ZR_SETTING_UCS2(s_kMonthJulyBrief, "ZR_DATE_MONTH_JULY_BRIEF", L, u"Jul");
ZR_SETTING_UCS2(s_kMonthAugustBrief, "ZR_DATE_MONTH_AUGUST_BRIEF", L, u"Aug");
ZR_SETTING_UCS2(s_kMonthSeptemberBrief, "ZR_DATE_MONTH_SEPTEMBER_BRIEF", L, u"Sep");
ZR_SETTING_UCS2(s_kMonthOctoberBrief, "ZR_DATE_MONTH_OCTOBER_BRIEF", L, u"Oct");
ZR_SETTING_UCS2(s_kMonthNovemberBrief, "ZR_DATE_MONTH_NOVEMBER_BRIEF", L, u"Nov");
ZR_SETTING_UCS2(s_kMonthDecemberBrief, "ZR_DATE_MONTH_DECEMBER_BRIEF", L, u"Dec");

ZR_SETTING_UCS2(s_kDaySunday, "ZR_DATE_DAY_SUNDAY", L, u"Sunday");
ZR_SETTING_UCS2(s_kDayMonday, "ZR_DATE_DAY_MONDAY", L, u"Monday");
ZR_SETTING_UCS2(s_kDayTuesday, "ZR_DATE_DAY_TUESDAY", L, u"Tuesday");
ZR_SETTING_UCS2(s_kDayWednesday, "ZR_DATE_DAY_WEDNESDAY", L, u"Wednesday");
ZR_SETTING_UCS2(s_kDayThursday, "ZR_DATE_DAY_THURSDAY", L, u"Thursday");
ZR_SETTING_UCS2(s_kDayFriday, "ZR_DATE_DAY_FRIDAY", L, u"Friday");
ZR_SETTING_UCS2(s_kDaySaturday, "ZR_DATE_DAY_SATURDAY", L, u"Saturday");

ZR_SETTING_UCS2(s_kDaySundayBrief, "ZR_DATE_DAY_SUNDAY_BRIEF", L, u"Sun");
ZR_SETTING_UCS2(s_kDayMondayBrief, "ZR_DATE_DAY_MONDAY_BRIEF", L, u"Mon");
ZR_SETTING_UCS2(s_kDayTuesdayBrief, "ZR_DATE_DAY_TUESDAY_BRIEF", L, u"Tue");
ZR_SETTING_UCS2(s_kDayWednesdayBrief, "ZR_DATE_DAY_WEDNESDAY_BRIEF", L, u"Wed");
ZR_SETTING_UCS2(s_kDayThursdayBrief, "ZR_DATE_DAY_THURSDAY_BRIEF", L, u"Thu");
ZR_SETTING_UCS2(s_kDayFridayBrief, "ZR_DATE_DAY_FRIDAY_BRIEF", L, u"Fri");
ZR_SETTING_UCS2(s_kDaySaturdayBrief, "ZR_DATE_DAY_SATURDAY_BRIEF", L, u"Sat");

ZR_SETTING_BOOL(s_bHasAmPm, "ZR_DATE_HAS_AM_PM", L, true);
ZR_SETTING_UCS2(s_kTimeAm, "ZR_DATE_TIME_AM", L, u"AM");
ZR_SETTING_UCS2(s_kTimePm, "ZR_DATE_TIME_PM", L, u"PM");
ZR_SETTING_UCS2(s_kFormatDateTime, "ZR_DATE_FORMAT_DATE_TIME", L, u"%1 %4 %3 %2 %6:%7:%8 %5");
ZR_SETTING_UCS2(s_kFormatDateNoWeekday, "ZR_DATE_FORMAT_DATE_NO_WEEKDAY", L, u"%1 %2 %3");
// Registered for the language files; nothing formats with them.
ZR_SETTING_UCS2(s_kFormatDate, "ZR_DATE_FORMAT_DATE", L, u"%1 %4 %3 %2");
ZR_SETTING_UCS2(s_kFormatTime, "ZR_DATE_FORMAT_TIME", L, u"%2:%3:%4 %1");

const ZrConstString16* const MONTH_NAMES[12] = {
    &s_kMonthJanuary, &s_kMonthFebruary, &s_kMonthMarch,     &s_kMonthApril,   &s_kMonthMay,      &s_kMonthJune,
    &s_kMonthJuly,    &s_kMonthAugust,   &s_kMonthSeptember, &s_kMonthOctober, &s_kMonthNovember, &s_kMonthDecember,
};
const ZrConstString16* const MONTH_BRIEF_NAMES[12] = {
    &s_kMonthJanuaryBrief, &s_kMonthFebruaryBrief, &s_kMonthMarchBrief,     &s_kMonthAprilBrief,
    &s_kMonthMayBrief,     &s_kMonthJuneBrief,     &s_kMonthJulyBrief,      &s_kMonthAugustBrief,
    &s_kMonthSeptemberBrief, &s_kMonthOctoberBrief, &s_kMonthNovemberBrief, &s_kMonthDecemberBrief,
};
const ZrConstString16* const DAY_NAMES[7] = {
    &s_kDaySunday, &s_kDayMonday, &s_kDayTuesday, &s_kDayWednesday, &s_kDayThursday, &s_kDayFriday, &s_kDaySaturday,
};
const ZrConstString16* const DAY_BRIEF_NAMES[7] = {
    &s_kDaySundayBrief,   &s_kDayMondayBrief, &s_kDayTuesdayBrief,  &s_kDayWednesdayBrief,
    &s_kDayThursdayBrief, &s_kDayFridayBrief, &s_kDaySaturdayBrief,
};

// Settings are read through their own variables; a copy, since a later language file may free the text.
ZrString16 ReadText(const ZrConstString16* setting)
{
    return ZrString16(*setting);
}

bool ReadHasAmPm()
{
    return s_bHasAmPm;
}
} // namespace

ZrString16 ZrDate::GetMonthName(i32 form) const
{
    u32 month = GetMonth();
    switch (form) {
    case 0: return ZrString16(u"%1").Arg(month, 2, 10, u'0');
    case 1: return ReadText(MONTH_BRIEF_NAMES[month - 1]);
    case 2: return ReadText(MONTH_NAMES[month - 1]);
    default: return ZrString16();
    }
}

ZrString16 ZrDate::GetWeekDayName(i32 form) const
{
    u32 day = GetWeekDay();
    switch (form) {
    case 1: return ReadText(DAY_BRIEF_NAMES[day]);
    case 2: return ReadText(DAY_NAMES[day]);
    default: return ZrString16();
    }
}

ZrString16 ZrDate::ToLocalizedText(i32 layout, i32 form) const
{
    if (layout == 3)
        return ReadText(&s_kFormatDateNoWeekday).Arg(GetMonthDay(), 2, 10, u'0').Arg(GetMonthName(form)).Arg(GetYear());
    u32 hour = GetHour();
    ZrString16 amPm;
    if (ReadHasAmPm()) {
        amPm = ReadText(hour < 12 ? &s_kTimeAm : &s_kTimePm);
        hour = (hour + 11) % 12 + 1;
    }
    return ReadText(&s_kFormatDateTime)
        .Arg(GetWeekDayName(form))
        .Arg(GetYear())
        .Arg(GetMonthName(form))
        .Arg(GetMonthDay(), 2, 10, u'0')
        .Arg(amPm)
        .Arg(hour, 2, 10, u'0')
        .Arg(GetMinute(), 2, 10, u'0')
        .Arg(GetSecond(), 2, 10, u'0');
}

//-----------------------------------------------------------------------------
// fixed text form
//-----------------------------------------------------------------------------

ZrString16 ZrDate::ToText() const
{
    return ZrString16(u"%1-%2-%3 %4:%5:%6")
        .Arg(GetYear(), 4, 10, u'0')
        .Arg(static_cast<u32>(GetMonth()), 2, 10, u'0')
        .Arg(GetMonthDay(), 2, 10, u'0')
        .Arg(GetHour(), 2, 10, u'0')
        .Arg(GetMinute(), 2, 10, u'0')
        .Arg(GetSecond(), 2, 10, u'0');
}

namespace
{
bool IsDateBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

bool IsDateSeparator(char16_t c)
{
    return IsDateBlank(c) || c == u'-' || c == u':';
}

ZrString8 Narrow(const char16_t* units, u32 count)
{
    ZrString8 out;
    out.FromString16(ZrStringBase16(units, count));
    return out;
}
} // namespace

bool ZrDate::Parse(const ZrStringBase16& text)
{
    const char16_t* begin = text.CStr();
    const char16_t* end = begin + text.Length();
    ZrString8 whole = Narrow(begin, text.Length());
    while (end > begin && IsDateBlank(end[-1]))
        --end;
    while (begin < end && IsDateBlank(*begin))
        ++begin;

    // Split at every separator, keeping empty pieces so that doubled separators fail.
    constexpr u32 MAX_PIECES = 6;
    const char16_t* pieceBegin[MAX_PIECES];
    u32 pieceLength[MAX_PIECES];
    u32 count = 0;
    const char16_t* start = begin;
    for (const char16_t* p = begin;; ++p) {
        if (p == end || IsDateSeparator(*p)) {
            if (count < MAX_PIECES) {
                pieceBegin[count] = start;
                pieceLength[count] = static_cast<u32>(p - start);
            }
            ++count;
            start = p + 1;
            if (p == end)
                break;
        }
    }
    if (count != 3 && count != 6) {
        ZR_LOG_WARNING("Cannot parse \"%s\": expected 3 or 6 numbers, found %d", whole.CStr(), static_cast<i32>(count));
        return false;
    }

    u32 values[MAX_PIECES] = {};
    for (u32 i = 0; i < count; ++i) {
        // The piece is copied so that the parser stops at its end.
        ZrString16 piece(ZrStringBase16(pieceBegin[i], pieceLength[i]));
        const char16_t* cursor = piece.CStr();
        u64 magnitude = 0;
        bool negative = false;
        bool ok = pieceLength[i] > 0 && (*cursor >= u'0' && *cursor <= u'9') &&
                  ZrParseInteger16(&cursor, &magnitude, &negative, 10) && !negative && *cursor == 0 &&
                  magnitude <= 0xFFFFFFFFull;
        if (!ok) {
            ZR_LOG_WARNING("Cannot parse \"%s\": wrong number format: \"%s\"", whole.CStr(),
                           Narrow(pieceBegin[i], pieceLength[i]).CStr());
            return false;
        }
        values[i] = static_cast<u32>(magnitude);
    }

    if (values[0] < 1 || values[0] > 5636) {
        ZR_LOG_WARNING("Cannot parse \"%s\": Year out of ranges", whole.CStr());
        return false;
    }
    if (values[1] < 1 || values[1] > 12) {
        ZR_LOG_WARNING("Cannot parse \"%s\": Month out of ranges", whole.CStr());
        return false;
    }
    SetYear(values[0]);
    SetMonth(values[1]);
    if (values[2] < 1 || values[2] > GetDaysInMonth()) {
        ZR_LOG_WARNING("Cannot parse \"%s\": Day out of ranges", whole.CStr());
        return false;
    }
    SetMonthDay(values[2]);
    if (values[3] > 23) {
        ZR_LOG_WARNING("Cannot parse \"%s\": Hour out of ranges", whole.CStr());
        return false;
    }
    if (values[4] > 59) {
        ZR_LOG_WARNING("Cannot parse \"%s\": Minute out of ranges", whole.CStr());
        return false;
    }
    if (values[5] > 59) {
        ZR_LOG_WARNING("Cannot parse \"%s\": Second out of ranges", whole.CStr());
        return false;
    }
    SetHour(values[3]);
    SetMinute(values[4]);
    SetSecond(values[5]);
    return true;
}
