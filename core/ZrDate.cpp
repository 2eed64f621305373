// ZrDate: calendar date and time of day packed in 64 bits (31-day months, 372-day years) with calendar arithmetic.
#include "core/ZrDate.h"

#include "core/ZrLogger.h"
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

// ---------------------------------------------------------------- localised texts

namespace
{
struct TextSetting
{
    const char* m_pKey;
    const char16_t* m_pDefault;
};

const TextSetting MONTH_NAMES[12] = {
    {"ZR_DATE_MONTH_JANUARY", u"January"}, {"ZR_DATE_MONTH_FEBRUARY", u"February"},
    {"ZR_DATE_MONTH_MARCH", u"March"},     {"ZR_DATE_MONTH_APRIL", u"April"},
    {"ZR_DATE_MONTH_MAY", u"May"},         {"ZR_DATE_MONTH_JUNE", u"June"},
    {"ZR_DATE_MONTH_JULY", u"July"},       {"ZR_DATE_MONTH_AUGUST", u"August"},
    {"ZR_DATE_MONTH_SEPTEMBER", u"September"}, {"ZR_DATE_MONTH_OCTOBER", u"October"},
    {"ZR_DATE_MONTH_NOVEMBER", u"November"},   {"ZR_DATE_MONTH_DECEMBER", u"December"},
};
const TextSetting MONTH_BRIEF_NAMES[12] = {
    {"ZR_DATE_MONTH_JANUARY_BRIEF", u"Jan"},   {"ZR_DATE_MONTH_FEBRUARY_BRIEF", u"Feb"},
    {"ZR_DATE_MONTH_MARCH_BRIEF", u"Mar"},     {"ZR_DATE_MONTH_APRIL_BRIEF", u"Apr"},
    {"ZR_DATE_MONTH_MAY_BRIEF", u"May"},       {"ZR_DATE_MONTH_JUNE_BRIEF", u"Jun"},
    {"ZR_DATE_MONTH_JULY_BRIEF", u"Jul"},      {"ZR_DATE_MONTH_AUGUST_BRIEF", u"Aug"},
    {"ZR_DATE_MONTH_SEPTEMBER_BRIEF", u"Sep"}, {"ZR_DATE_MONTH_OCTOBER_BRIEF", u"Oct"},
    {"ZR_DATE_MONTH_NOVEMBER_BRIEF", u"Nov"},  {"ZR_DATE_MONTH_DECEMBER_BRIEF", u"Dec"},
};
const TextSetting DAY_NAMES[7] = {
    {"ZR_DATE_DAY_SUNDAY", u"Sunday"},       {"ZR_DATE_DAY_MONDAY", u"Monday"}, {"ZR_DATE_DAY_TUESDAY", u"Tuesday"},
    {"ZR_DATE_DAY_WEDNESDAY", u"Wednesday"}, {"ZR_DATE_DAY_THURSDAY", u"Thursday"},
    {"ZR_DATE_DAY_FRIDAY", u"Friday"},       {"ZR_DATE_DAY_SATURDAY", u"Saturday"},
};
const TextSetting DAY_BRIEF_NAMES[7] = {
    {"ZR_DATE_DAY_SUNDAY_BRIEF", u"Sun"},   {"ZR_DATE_DAY_MONDAY_BRIEF", u"Mon"}, {"ZR_DATE_DAY_TUESDAY_BRIEF", u"Tue"},
    {"ZR_DATE_DAY_WEDNESDAY_BRIEF", u"Wed"}, {"ZR_DATE_DAY_THURSDAY_BRIEF", u"Thu"},
    {"ZR_DATE_DAY_FRIDAY_BRIEF", u"Fri"},   {"ZR_DATE_DAY_SATURDAY_BRIEF", u"Sat"},
};
const TextSetting TIME_AM = {"ZR_DATE_TIME_AM", u"AM"};
const TextSetting TIME_PM = {"ZR_DATE_TIME_PM", u"PM"};
const TextSetting FORMAT_DATE_TIME = {"ZR_DATE_FORMAT_DATE_TIME", u"%1 %4 %3 %2 %6:%7:%8 %5"};
const TextSetting FORMAT_DATE_NO_WEEKDAY = {"ZR_DATE_FORMAT_DATE_NO_WEEKDAY", u"%1 %2 %3"};

// The one place the localised texts are read; answers the English default until the settings table holds them.
ZrString16 ReadText(const TextSetting& setting)
{
    return ZrString16(setting.m_pDefault);
}

// ZR_DATE_HAS_AM_PM, default true.
bool ReadHasAmPm()
{
    return true;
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
        return ReadText(FORMAT_DATE_NO_WEEKDAY).Arg(GetMonthDay(), 2, 10, u'0').Arg(GetMonthName(form)).Arg(GetYear());
    u32 hour = GetHour();
    ZrString16 amPm;
    if (ReadHasAmPm()) {
        amPm = ReadText(hour < 12 ? TIME_AM : TIME_PM);
        hour = (hour + 11) % 12 + 1;
    }
    return ReadText(FORMAT_DATE_TIME)
        .Arg(GetWeekDayName(form))
        .Arg(GetYear())
        .Arg(GetMonthName(form))
        .Arg(GetMonthDay(), 2, 10, u'0')
        .Arg(amPm)
        .Arg(hour, 2, 10, u'0')
        .Arg(GetMinute(), 2, 10, u'0')
        .Arg(GetSecond(), 2, 10, u'0');
}

// ---------------------------------------------------------------- fixed text form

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
bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

bool IsDateSeparator(char16_t c)
{
    return IsBlank(c) || c == u'-' || c == u':';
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
    while (end > begin && IsBlank(end[-1]))
        --end;
    while (begin < end && IsBlank(*begin))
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
