// ZrGameTimer tests: the factors of the modes, an unknown mode, pausing, dates from game seconds and back, and the
// season tests.
#include "app/ZrGameTimer.h"

#include "tests/ZrLogCapture.h"
#include "tests/ZrTestSystemStart.h"

#include <gtest/gtest.h>

namespace
{
class ZrGameTimerTest : public testing::Test
{
protected:
    void SetUp() override { ZrTestStartSystem({RTTI_MODULE_ENGINE}); }
};
} // namespace

TEST_F(ZrGameTimerTest, OneSecondOfStepsPerMode)
{
    struct Row
    {
        u32 m_uMode;
        f32 m_fGameSeconds;
        bool m_bLogged;
    };
    const Row rows[] = {
        {ZrGameTimer::GAME_TIME_FACTOR_NORMAL, 20.0f, false},
        {ZrGameTimer::GAME_TIME_FACTOR_MATCH, 10.0f, false},
        {ZrGameTimer::GAME_TIME_FACTOR_MATCH_SLOW_MOTION, 0.25f, false},
        {ZrGameTimer::GAME_TIME_FACTOR_REALISTIC, 1.0f, false},
        {7, 20.0f, true}, // outside the table: logged, at the normal pace
    };
    for (const Row& r : rows) {
        ZrGameTimer timer;
        timer.SetGameTimeFactor(static_cast<ZrGameTimer::EGameTimeFactor>(r.m_uMode));
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        for (int i = 0; i < 25; ++i)
            timer.Advance(0.04f);
        EXPECT_NEAR(timer.GetSeconds(), r.m_fGameSeconds, r.m_fGameSeconds * 1e-5f) << r.m_uMode;
        EXPECT_NEAR(timer.GetRealSeconds(), 1.0f, 1e-5f);
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Invalid game timer factor mode") > 0, r.m_bLogged);
    }
}

TEST_F(ZrGameTimerTest, PausedTimerIgnoresStepsButNotAddedSeconds)
{
    ZrGameTimer timer;
    timer.SetPaused(true);
    timer.Advance(1.0f);
    EXPECT_EQ(timer.GetSeconds(), 0.0f);
    EXPECT_EQ(timer.GetRealSeconds(), 0.0f);
    timer.AddSeconds(5.0f);
    EXPECT_EQ(timer.GetSeconds(), 5.0f);
}

TEST_F(ZrGameTimerTest, DatesFromGameSecondsAndBack)
{
    ZrGameTimer timer;
    const ZrDate start(2013, 7, 1);
    timer.SetStartDate(start);
    ZrDate nextDay = start;
    nextDay.AddDifference(ZrDateDifference(86400));
    timer.SetDate(nextDay);
    EXPECT_EQ(timer.GetSeconds(), 86400.0f);
    EXPECT_EQ(timer.GetDate().m_uDate, nextDay.m_uDate);

    // Half a day more: the day starts where SetDate put it.
    timer.AddSeconds(43200.0f);
    const ZrDate noon = timer.GetDate();
    EXPECT_EQ(noon.GetHour(), 12u);
    EXPECT_EQ(timer.GetCurrentDayStart(), 86400.0f);

    timer.SetFirstSeasonDate(nextDay);
    ZrDate last = nextDay;
    last.AddDifference(ZrDateDifference(3600));
    timer.SetLastSeasonDate(last);
    EXPECT_TRUE(timer.IsFirstDayOfSeason());
    EXPECT_TRUE(timer.IsEndOfSeason());
    EXPECT_TRUE(timer.IsNextSeasonStarting()); // noon is after 01:00 of the last day
    // A season that ends in the year it began (a short one) is of that year.
    EXPECT_EQ(timer.GetSeasonYear(), i32(nextDay.GetYear()));

    // The season year is the year in which the season began: the last date's year minus 1 for a season across two
    // years, and without a first date.
    const struct
    {
        ZrDate m_kFirst;
        ZrDate m_kLast;
        i32 m_iYear;
    } seasons[] = {
        {ZrDate(2013, 7, 1), ZrDate(2014, 6, 30), 2013},
        {ZrDate(2013, 8, 1), ZrDate(2013, 10, 19), 2013},
        {ZrDate(), ZrDate(2014, 6, 30), 2013},
        {ZrDate(2014, 7, 1), ZrDate(2016, 5, 1), 2015},
    };
    for (const auto& season : seasons) {
        timer.SetFirstSeasonDate(season.m_kFirst);
        timer.SetLastSeasonDate(season.m_kLast);
        EXPECT_EQ(timer.GetSeasonYear(), season.m_iYear) << season.m_kLast.GetYear();
    }
}
