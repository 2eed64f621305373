// ZrDate: calendar date and time of day packed in 64 bits (31-day months, 372-day years) with calendar arithmetic.
#pragma once

#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"

class ZrDateDifference : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    enum Unit : i32
    {
        SECONDS = 1,
        MINUTES = 60,
        HOURS = 3600,
        DAYS = 86400,
        WEEKS = 604800,
    };

    ZrDateDifference() : m_iSeconds(0) {}
    explicit ZrDateDifference(i64 seconds) : m_iSeconds(seconds) {}

    // seconds = value x the unit's length
    void Set(i64 value, Unit unit) { m_iSeconds = value * static_cast<i64>(unit); }
    i64 GetSeconds() const { return m_iSeconds; }

    i64 m_iSeconds;
};

class ZrDate : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    enum Month : i32
    {
        JANUARY = 1,
        FEBRUARY = 2,
        MARCH = 3,
        APRIL = 4,
        MAY = 5,
        JUNE = 6,
        JULY = 7,
        AUGUST = 8,
        SEPTEMBER = 9,
        OCTOBER = 10,
        NOVEMBER = 11,
        DECEMBER = 12,
    };

    enum WeekDay : i32
    {
        SUNDAY = 0,
        MONDAY = 1,
        TUESDAY = 2,
        WEDNESDAY = 3,
        THURSDAY = 4,
        FRIDAY = 5,
        SATURDAY = 6,
    };

    // Bit layout of m_uDate.
    static constexpr u32 SECONDS_BITS = 17;
    static constexpr u64 SECONDS_MASK = (1ull << SECONDS_BITS) - 1;
    static constexpr u32 INDEX_SHIFT = 18;
    static constexpr u64 INDEX_MASK = (1ull << 21) - 1;
    static constexpr u32 DAYS_PER_MONTH_SLOT = 31;
    static constexpr u32 DAYS_PER_YEAR_SLOT = 372;

    // 0001-01-01 00:00:00
    constexpr ZrDate() : m_uDate(static_cast<u64>(DAYS_PER_YEAR_SLOT) << INDEX_SHIFT) {}
    constexpr ZrDate(u32 year, u32 month, u32 day, u32 hour = 0, u32 minute = 0, u32 second = 0)
        : m_uDate((static_cast<u64>(year * DAYS_PER_YEAR_SLOT + month * DAYS_PER_MONTH_SLOT + day - 32) << INDEX_SHIFT) |
                  (second + minute * 60 + hour * 3600))
    {
    }
    static ZrDate FromPacked(u64 packed)
    {
        ZrDate d;
        d.m_uDate = packed;
        return d;
    }

    static const ZrDate MIN_DATE;
    static const ZrDate MAX_DATE;

    // Field access; no validation.
    u32 GetSecond() const { return GetSecondsOfDay() % 60; }
    u32 GetMinute() const { return GetSecondsOfDay() / 60 % 60; }
    u32 GetHour() const { return GetSecondsOfDay() / 3600; }
    u32 GetMonthDay() const { return Date() % DAYS_PER_MONTH_SLOT + 1; }
    Month GetMonth() const { return static_cast<Month>(Date() / DAYS_PER_MONTH_SLOT % 12 + 1); }
    u32 GetYear() const { return Date() / DAYS_PER_YEAR_SLOT; }
    // The 21-bit day index: year x 372 + (month - 1) x 31 + (day - 1).
    u32 Date() const { return static_cast<u32>(m_uDate >> INDEX_SHIFT & INDEX_MASK); }
    u32 GetSecondsOfDay() const { return static_cast<u32>(m_uDate & SECONDS_MASK); }
    // 0-based day of the year.
    u32 GetYearDay() const;
    WeekDay GetWeekDay() const;
    // Days since the start of a year 0 counted as a leap year; 0001-01-01 is 366.
    i64 DayNumber() const;

    static bool IsLeapYear(u32 year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }
    bool IsLeapYear() const { return IsLeapYear(GetYear()); }
    // The month's real length.
    static u32 GetDaysInMonth(u32 year, u32 month);
    u32 GetDaysInMonth() const { return GetDaysInMonth(GetYear(), GetMonth()); }

    // Setters keep every other field and the reserved bits; out-of-range values are masked to their field.
    void SetSecond(u32 second);
    void SetMinute(u32 minute);
    void SetHour(u32 hour);
    void SetMonthDay(u32 day);
    void SetMonth(u32 month);
    void SetYear(u32 year);
    // Rebuilds the whole value (reserved bits 0).
    void SetDate(u32 year, u32 month, u32 day, u32 hour, u32 minute, u32 second);

    bool IsSameDay(const ZrDate& other) const { return Date() == other.Date(); }
    // Signed seconds from this date to other.
    ZrDateDifference Subtract(const ZrDate& other) const;
    // Moves the date by a signed number of seconds on the real calendar.
    void AddDifference(const ZrDateDifference& difference);
    // 1970-01-01 00:00:00 moved by seconds.
    static ZrDate FromUnixTime(i64 seconds);
    // Local wall-clock seconds since 1970-01-01 00:00:00 local time; 0 when the local conversion fails.
    static i64 Now();

    // Form 0: the month as "01".."12"; 1: brief name; 2: full name; others: empty.
    ZrString16 GetMonthName(i32 form) const;
    // Form 0: empty; 1: brief name; 2: full name; others: empty.
    ZrString16 GetWeekDayName(i32 form) const;
    // Layout 3: day, month and year; any other layout: the full date and time, on a 12-hour clock when the
    // language has AM and PM.
    ZrString16 ToLocalizedText(i32 layout, i32 form) const;
    // The fixed form "YYYY-MM-DD hh:mm:ss" of files and object streams.
    ZrString16 ToText() const;
    // Reads the fixed form, with or without the time; logs a warning and answers false on bad text
    // (fields set before the failure stay set).
    bool Parse(const ZrStringBase16& text);

    bool operator==(const ZrDate& other) const { return m_uDate == other.m_uDate; }
    bool operator!=(const ZrDate& other) const { return m_uDate != other.m_uDate; }
    bool operator<(const ZrDate& other) const { return m_uDate < other.m_uDate; }
    bool operator<=(const ZrDate& other) const { return m_uDate <= other.m_uDate; }
    bool operator>(const ZrDate& other) const { return m_uDate > other.m_uDate; }
    bool operator>=(const ZrDate& other) const { return m_uDate >= other.m_uDate; }

    u64 m_uDate;

private:
    void SetSecondsOfDay(u64 seconds) { m_uDate = (m_uDate & ~SECONDS_MASK) | (seconds & SECONDS_MASK); }
    void SetIndex(u64 index) { m_uDate = (m_uDate & ~(INDEX_MASK << INDEX_SHIFT)) | ((index & INDEX_MASK) << INDEX_SHIFT); }
};

// Seconds since 1970-01-01 of a file time (100-nanosecond units since 1601-01-01).
i64 ZrFileTimeToSeconds(u64 fileTime);
