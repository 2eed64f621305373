// ZrDate tests: the packed layout, field setters, calendar arithmetic across leap rules, and the clock source.
#include "core/ZrDate.h"

#include "core/ZrLogger.h"
#include "core/ZrWallClock.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
void ExpectDate(const ZrDate& d, u32 year, u32 month, u32 day, u32 hour, u32 minute, u32 second)
{
    EXPECT_EQ(d.GetYear(), year);
    EXPECT_EQ(static_cast<u32>(d.GetMonth()), month);
    EXPECT_EQ(d.GetMonthDay(), day);
    EXPECT_EQ(d.GetHour(), hour);
    EXPECT_EQ(d.GetMinute(), minute);
    EXPECT_EQ(d.GetSecond(), second);
}
} // namespace

TEST(ZrDate, PackedLayout)
{
    ZrDate d(2014, 7, 5, 9, 3, 7);
    u64 index = 2014 * 372 + 6 * 31 + 4;
    u64 seconds = 9 * 3600 + 3 * 60 + 7;
    EXPECT_EQ(d.m_uDate, index << 18 | seconds);
    EXPECT_EQ(d.Date(), index);
    EXPECT_EQ(d.m_uDate >> 39, 0u); // reserved high bits
    EXPECT_EQ(d.m_uDate >> 17 & 1, 0u);

    ZrDate def;
    EXPECT_EQ(def.m_uDate, 372ull << 18);
    EXPECT_EQ(def, ZrDate::MIN_DATE);
    EXPECT_EQ(def.DayNumber(), 366);
    EXPECT_EQ(def.GetWeekDay(), ZrDate::MONDAY);
    ExpectDate(ZrDate::MAX_DATE, 5636, 12, 31, 23, 59, 59);
    EXPECT_LT(ZrDate(2014, 7, 5, 23, 59, 59), ZrDate(2014, 7, 6));
}

TEST(ZrDate, SettersKeepTheOtherFields)
{
    ZrDate d(2014, 7, 5, 9, 3, 7);
    d.m_uDate |= 1ull << 45; // a reserved bit survives the field setters
    d.SetSecond(59);
    d.SetMinute(30);
    d.SetHour(23);
    d.SetMonthDay(31);
    d.SetMonth(2); // no validation: February 31 stays in its slot
    d.SetYear(1999);
    ExpectDate(d, 1999, 2, 31, 23, 30, 59);
    EXPECT_NE(d.m_uDate & (1ull << 45), 0u);
    d.SetDate(2000, 1, 2, 3, 4, 5);
    EXPECT_EQ(d, ZrDate(2000, 1, 2, 3, 4, 5));
}

TEST(ZrDate, YearDaysWeekDaysAndLeapYears)
{
    EXPECT_EQ(ZrDate(2012, 3, 1).GetYearDay(), 60u);
    EXPECT_EQ(ZrDate(2013, 3, 1).GetYearDay(), 59u);
    EXPECT_EQ(ZrDate(1970, 1, 1).DayNumber(), 719528);
    EXPECT_EQ(ZrDate(1970, 1, 1).GetWeekDay(), ZrDate::THURSDAY);
    EXPECT_EQ(ZrDate(2014, 7, 5).GetWeekDay(), ZrDate::SATURDAY);
    struct Row
    {
        u32 year;
        bool leap;
    } rows[] = {{2000, true}, {1900, false}, {2100, false}, {2012, true}, {2013, false}, {1600, true}};
    for (const Row& r : rows) {
        EXPECT_EQ(ZrDate::IsLeapYear(r.year), r.leap) << r.year;
        EXPECT_EQ(ZrDate::GetDaysInMonth(r.year, 2), r.leap ? 29u : 28u) << r.year;
    }
    EXPECT_EQ(ZrDate::GetDaysInMonth(2013, 4), 30u);
    EXPECT_EQ(ZrDate(2013, 12, 1).GetDaysInMonth(), 31u);
}

TEST(ZrDate, AddDifference)
{
    struct Row
    {
        ZrDate from;
        i64 seconds;
        ZrDate expected;
    } rows[] = {
        {ZrDate(2000, 2, 28), 86400, ZrDate(2000, 2, 29)},
        {ZrDate(1900, 2, 28), 86400, ZrDate(1900, 3, 1)},
        {ZrDate(2100, 12, 31, 23, 59, 59), 1, ZrDate(2101, 1, 1)},
        {ZrDate(2101, 1, 1), -1, ZrDate(2100, 12, 31, 23, 59, 59)},
        {ZrDate(2000, 3, 1), -86400, ZrDate(2000, 2, 29)},
        {ZrDate(2100, 3, 1, 12, 0, 0), -86400, ZrDate(2100, 2, 28, 12, 0, 0)},
        {ZrDate(2000, 12, 31), 86400, ZrDate(2001, 1, 1)},
        {ZrDate(1999, 12, 31, 23, 0, 0), 3600, ZrDate(2000, 1, 1)},
        {ZrDate(2014, 7, 5, 10, 0, 0), 0, ZrDate(2014, 7, 5, 10, 0, 0)},
        {ZrDate(2014, 7, 5), 365 * 86400LL * 10 + 3 * 86400, ZrDate(2024, 7, 5)},
        {ZrDate(2399, 12, 31), 86400, ZrDate(2400, 1, 1)},
        {ZrDate(2400, 2, 28), 86400, ZrDate(2400, 2, 29)},
    };
    for (const Row& r : rows) {
        ZrDate d = r.from;
        d.AddDifference(ZrDateDifference(r.seconds));
        EXPECT_EQ(d, r.expected) << r.from.GetYear() << " + " << r.seconds;
    }
}

TEST(ZrDate, AddDifferenceAgreesWithDayNumbersOverCenturies)
{
    // Step a day at a time across 1896..2404 and check every result against the day number and the fields.
    ZrDate d(1896, 1, 1, 6, 0, 0);
    i64 expected = d.DayNumber();
    for (int i = 0; i < 185000; ++i) {
        d.AddDifference(ZrDateDifference(86400));
        ++expected;
        ASSERT_EQ(d.DayNumber(), expected) << i;
        ASSERT_GE(d.GetMonthDay(), 1u);
        ASSERT_LE(d.GetMonthDay(), d.GetDaysInMonth());
        ASSERT_EQ(d.GetSecondsOfDay(), 6u * 3600);
    }
}

TEST(ZrDate, UnixTimesAndSubtraction)
{
    ZrDate epoch = ZrDate::FromUnixTime(0);
    EXPECT_EQ(epoch, ZrDate(1970, 1, 1));
    EXPECT_EQ(epoch.GetWeekDay(), ZrDate::THURSDAY);
    EXPECT_EQ(ZrDate::FromUnixTime(-1), ZrDate(1969, 12, 31, 23, 59, 59));
    EXPECT_EQ(ZrDate::FromUnixTime(1404550980), ZrDate(2014, 7, 5, 9, 3, 0));

    EXPECT_EQ(ZrDate(1601, 1, 1).Subtract(ZrDate(1970, 1, 1)).m_iSeconds, 11644473600LL);
    EXPECT_EQ(ZrDate(1970, 1, 1).Subtract(ZrDate(1601, 1, 1)).m_iSeconds, -11644473600LL);
    EXPECT_EQ(ZrDate(2014, 7, 5, 10, 0, 0).Subtract(ZrDate(2014, 7, 4, 11, 0, 1)).m_iSeconds, -82799);
    EXPECT_TRUE(ZrDate(2014, 7, 5, 1, 0, 0).IsSameDay(ZrDate(2014, 7, 5, 23, 0, 0)));
    EXPECT_FALSE(ZrDate(2014, 7, 5).IsSameDay(ZrDate(2014, 7, 6)));

    EXPECT_EQ(ZrFileTimeToSeconds(116444736000000000ull), 0);
    EXPECT_EQ(ZrFileTimeToSeconds(116444736000000000ull + 10000000ull * 86400), 86400);
}

TEST(ZrDateDifference, SetUsesTheUnitLength)
{
    ZrDateDifference d;
    struct Row
    {
        ZrDateDifference::Unit unit;
        i64 seconds;
    } rows[] = {{ZrDateDifference::SECONDS, 3},
                {ZrDateDifference::MINUTES, 180},
                {ZrDateDifference::HOURS, 10800},
                {ZrDateDifference::DAYS, 259200},
                {ZrDateDifference::WEEKS, 1814400}};
    for (const Row& r : rows) {
        d.Set(3, r.unit);
        EXPECT_EQ(d.m_iSeconds, r.seconds);
    }
}

namespace
{
i64 FixedTime()
{
    return 1404550980; // 2014-07-05 09:03:00 UTC
}

bool UtcLocalTime(i64 time, ZrCalendarTime* out)
{
    ZrDate d = ZrDate::FromUnixTime(time);
    *out = {static_cast<i32>(d.GetYear()), static_cast<i32>(d.GetMonth()), static_cast<i32>(d.GetMonthDay()),
            static_cast<i32>(d.GetHour()), static_cast<i32>(d.GetMinute()), static_cast<i32>(d.GetSecond()),
            static_cast<i32>(d.GetYearDay())};
    return true;
}

bool FailingLocalTime(i64, ZrCalendarTime*)
{
    return false;
}
} // namespace

TEST(ZrDate, NowReadsTheInjectedClock)
{
    ZrWallClock::SetSource(FixedTime, UtcLocalTime);
    EXPECT_EQ(ZrDate::Now(), 1404550980);
    EXPECT_EQ(ZrDate::FromUnixTime(ZrDate::Now()), ZrDate(2014, 7, 5, 9, 3, 0));
    ZrWallClock::SetSource(FixedTime, FailingLocalTime);
    EXPECT_EQ(ZrDate::Now(), 0);
    ZrWallClock::SetSource(nullptr, nullptr);
    EXPECT_GT(ZrDate::Now(), 1404550980);
}

namespace
{
std::u16string DateUnits(const ZrStringBase16& s)
{
    return std::u16string(s.CStr(), s.Length());
}

std::string Warnings()
{
    return ZrTestLogText(ZrLogger::WARNING);
}
} // namespace

TEST(ZrDate, FixedTextForm)
{
    EXPECT_EQ(DateUnits(ZrDate().ToText()), u"0001-01-01 00:00:00");
    EXPECT_EQ(DateUnits(ZrDate(2014, 7, 5, 9, 3, 0).ToText()), u"2014-07-05 09:03:00");
    EXPECT_EQ(DateUnits(ZrDate::MAX_DATE.ToText()), u"5636-12-31 23:59:59");
}

TEST(ZrDate, ParseAcceptsTheFixedForms)
{
    ZrLogger::Create();
    struct Row
    {
        const char16_t* text;
        ZrDate expected;
    } rows[] = {
        {u"2014-07-05", ZrDate(2014, 7, 5)},
        {u" 2014-7-5 10:00:00 ", ZrDate(2014, 7, 5, 10, 0, 0)},
        {u"2012-02-29 23:59:59", ZrDate(2012, 2, 29, 23, 59, 59)},
        {u"0001-01-01 00:00:00", ZrDate()},
        {u"5636-12-31", ZrDate(5636, 12, 31)},
        {u"2014 07 05", ZrDate(2014, 7, 5)},
    };
    for (const Row& r : rows) {
        ZrDate d(1999, 12, 31, 13, 14, 15);
        EXPECT_TRUE(d.Parse(ZrConstString16(r.text))) << DateUnits(ZrConstString16(r.text)).size();
        EXPECT_EQ(d, r.expected) << DateUnits(ZrConstString16(r.text)).size();
        // Round trip through the written form.
        ZrDate back;
        EXPECT_TRUE(back.Parse(d.ToText()));
        EXPECT_EQ(back, d);
    }
}

TEST(ZrDate, ParseRefusesBadTextsWithOneWarning)
{
    ZrLogger::Create();
    struct Row
    {
        const char16_t* text;
        const char* message;
    } rows[] = {
        {u"2014-02-30", "Cannot parse \"2014-02-30\": Day out of ranges"},
        {u"2013-02-29", "Cannot parse \"2013-02-29\": Day out of ranges"},
        {u"2014-13-01", "Cannot parse \"2014-13-01\": Month out of ranges"},
        {u"2014-00-01", "Cannot parse \"2014-00-01\": Month out of ranges"},
        {u"0000-01-01", "Cannot parse \"0000-01-01\": Year out of ranges"},
        {u"5637-01-01", "Cannot parse \"5637-01-01\": Year out of ranges"},
        {u"2014-07-05 24:00:00", "Cannot parse \"2014-07-05 24:00:00\": Hour out of ranges"},
        {u"2014-07-05 23:60:00", "Cannot parse \"2014-07-05 23:60:00\": Minute out of ranges"},
        {u"2014-07-05 23:00:60", "Cannot parse \"2014-07-05 23:00:60\": Second out of ranges"},
        {u"2014-07-05  10:00:00", "Cannot parse \"2014-07-05  10:00:00\": expected 3 or 6 numbers, found 7"},
        {u"2014-07", "Cannot parse \"2014-07\": expected 3 or 6 numbers, found 2"},
        {u"", "Cannot parse \"\": expected 3 or 6 numbers, found 1"},
        {u"2014-07-05 10:00", "Cannot parse \"2014-07-05 10:00\": expected 3 or 6 numbers, found 5"},
        {u"2014-0x7-05", "Cannot parse \"2014-0x7-05\": wrong number format: \"0x7\""},
        {u"2014-+7-05", "Cannot parse \"2014-+7-05\": wrong number format: \"+7\""},
        {u"2014-07-99999999999", "Cannot parse \"2014-07-99999999999\": wrong number format: \"99999999999\""},
        {u"2014--07-05", "Cannot parse \"2014--07-05\": expected 3 or 6 numbers, found 4"},
    };
    for (const Row& r : rows) {
        ZrDate d(2000, 1, 1, 1, 2, 3);
        EXPECT_FALSE(d.Parse(ZrConstString16(r.text))) << r.message;
        EXPECT_NE(Warnings().find(r.message), std::string::npos) << r.message;
    }
    // Fields set before the failure stay set.
    ZrDate d(2000, 1, 1, 1, 2, 3);
    EXPECT_FALSE(d.Parse(ZrConstString16(u"2014-02-30")));
    EXPECT_EQ(d.GetYear(), 2014u);
    EXPECT_EQ(d.GetMonth(), ZrDate::FEBRUARY);
    EXPECT_EQ(d.GetMonthDay(), 1u);
    EXPECT_EQ(d.GetHour(), 1u);
}

TEST(ZrDate, LocalisedTexts)
{
    ZrDate d(2014, 7, 5, 0, 30, 5); // a Saturday
    EXPECT_EQ(DateUnits(d.GetMonthName(0)), u"07");
    EXPECT_EQ(DateUnits(d.GetMonthName(1)), u"Jul");
    EXPECT_EQ(DateUnits(d.GetMonthName(2)), u"July");
    EXPECT_EQ(DateUnits(d.GetMonthName(3)), u"");
    EXPECT_EQ(DateUnits(d.GetWeekDayName(0)), u"");
    EXPECT_EQ(DateUnits(d.GetWeekDayName(1)), u"Sat");
    EXPECT_EQ(DateUnits(d.GetWeekDayName(2)), u"Saturday");
    EXPECT_EQ(DateUnits(d.ToLocalizedText(2, 1)), u"Sat 05 Jul 2014 12:30:05 AM");
    EXPECT_EQ(DateUnits(ZrDate(2014, 7, 5, 12, 30, 0).ToLocalizedText(2, 1)), u"Sat 05 Jul 2014 12:30:00 PM");
    EXPECT_EQ(DateUnits(ZrDate(2014, 7, 5, 23, 1, 0).ToLocalizedText(2, 2)), u"Saturday 05 July 2014 11:01:00 PM");
    EXPECT_EQ(DateUnits(ZrDate(2014, 12, 1, 9, 0, 0).ToLocalizedText(2, 0)), u" 01 12 2014 09:00:00 AM");
    EXPECT_EQ(DateUnits(d.ToLocalizedText(3, 2)), u"05 July 2014");
}
