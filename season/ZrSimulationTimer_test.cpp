// ZrSimulationTimer tests: distinct draws until the range is spent, empty and oversized ranges, copies, and the
// minutes that recorded events take out of the pool.
#include "season/ZrSimulationTimer.h"

#include "data/ZrCalendarMatchData.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestCompetitions.h"

#include <gtest/gtest.h>

#include <set>

TEST(SimulationTimer, DrawsEveryMinuteOfTheRangeOnceThenRefuses)
{
    struct Case
    {
        u32 m_uFrom, m_uTo;
    };
    const Case cases[] = {{0, 90}, {90, 120}, {60, 61}, {0, 128}, {125, 128}};
    for (const Case& c : cases) {
        ZrSimulationTimer timer(4711);
        std::set<u32> minutes;
        for (u32 i = c.m_uFrom; i < c.m_uTo; ++i) {
            u8 minute = 0;
            ASSERT_TRUE(timer.DrawMinute(c.m_uFrom, c.m_uTo, &minute));
            EXPECT_GT(minute, c.m_uFrom);
            EXPECT_LE(minute, c.m_uTo);
            minutes.insert(minute);
        }
        EXPECT_EQ(minutes.size(), c.m_uTo - c.m_uFrom);
        u8 minute = 0;
        EXPECT_FALSE(timer.DrawMinute(c.m_uFrom, c.m_uTo, &minute)) << c.m_uFrom << ".." << c.m_uTo;
    }
}

TEST(SimulationTimer, EmptyRangesAndRangesPastThePool)
{
    ZrLogger::Create();
    ZrSimulationTimer timer(9);
    u8 minute = 0;
    EXPECT_FALSE(timer.DrawMinute(45, 45, &minute));
    EXPECT_FALSE(timer.DrawMinute(50, 40, &minute));
    EXPECT_EQ(minute, 0);
    // A window past the 128 flags is cut to them, never read beyond the four words.
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(timer.DrawMinute(125, 200, &minute));
        EXPECT_GE(minute, 126);
        EXPECT_LE(minute, 128);
    }
    EXPECT_FALSE(timer.DrawMinute(125, 200, &minute));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "beyond"), 4u);
}

TEST(SimulationTimer, CopiesKeepTheMinutesAssignmentKeepsTheGenerator)
{
    ZrSimulationTimer a(100);
    u8 minute = 0;
    ASSERT_TRUE(a.DrawMinute(0, 10, &minute));
    ZrSimulationTimer copy(a);
    EXPECT_EQ(copy.m_kRandom.m_iState, a.m_kRandom.m_iState);
    EXPECT_FALSE(copy.IsFree(minute));
    ZrSimulationTimer b(5);
    b = a;
    EXPECT_EQ(b.m_kRandom.m_iState, 5);
    EXPECT_FALSE(b.IsFree(minute));
    for (u32 m = 1; m <= 128; ++m)
        EXPECT_EQ(b.IsFree(m), m != minute);
}

class SimulationTimerRows : public ZrTestCompetitions
{
};

TEST_F(SimulationTimerRows, RecordedEventMinutesLeaveThePool)
{
    using A = ZrCalendarMatchData;
    u32 division = AddDivision();
    u32 squad = AddSquad();
    u32 player = AddSquadPlayer(squad, 1);
    u32 calendar = AddCalendar(division, 2013);
    u32 match = AddMatch(calendar, ZrDate(2013, 8, 1), 1, squad, squad);
    struct Row
    {
        u16 m_uAction;
        u8 m_uTime;
        bool m_bTaken; // the minute leaves the pool
    };
    const Row rows[] = {
        {A::ACTION_GOAL, 12, true},        {A::ACTION_YELLOW_CARD, 40, true}, {A::ACTION_SUBSTITUTED_IN, 126, true},
        {A::ACTION_STARTER, 20, false},    {A::ACTION_BENCH, 21, false},      {A::ACTION_RATING, 22, false},
        {A::ACTION_SUSPENSION, 23, false}, // ban rows hold days
        {A::ACTION_INJURY, 127, false},    {A::ACTION_ASSIST, 0, false},       // outside 1..126: logged
    };
    for (const Row& r : rows)
        AddStatistic(match, player, squad, r.m_uAction, r.m_uTime);
    ZrDbRowVector statistics;
    ZrCalendarMatchData(match).GetStatistics(&statistics);
    ASSERT_EQ(statistics.size(), std::size(rows));

    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    u32 words[ZrSimulationTimer::MASK_WORDS] = {};
    ZrSimulationTimer::MarkEventMinutes(statistics, words);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "uTime can't be <= MIN_TIME or > MAX_TIME!"), 2u);
    ZrSimulationTimer timer(1);
    timer.TakeMinutes(words);
    for (const Row& r : rows)
        if (r.m_uTime >= 1 && r.m_uTime <= 128) {
            EXPECT_EQ(timer.IsFree(r.m_uTime), !r.m_bTaken) << "action " << r.m_uAction;
        }
    // Drawing the whole match never gives a taken minute.
    u8 minute = 0;
    while (timer.DrawMinute(0, 126, &minute))
        EXPECT_TRUE(minute != 12 && minute != 40 && minute != 126);
}
