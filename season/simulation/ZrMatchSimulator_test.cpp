// ZrMatchSimulator tests: score comparison, the outcome rates, goal counts against their result over many seeded
// draws, the bounded penalty redraw, and when a cup tie needs extra time.
#include "season/simulation/ZrMatchSimulator.h"

#include "core/ZrSettings.h"
#include "tests/ZrTestCompetitions.h"

#include <gtest/gtest.h>

namespace
{
using R = ZrMatchSimulator;

// Restores the redraw limit a test raises.
struct IterationScope
{
    u32 m_uSaved = ZrSettings::GetUintUnsafe("ZR_MATCHSIMULATOR_MAX_ITERATION");
    ~IterationScope() { ZrSettings::SetUintUnsafe("ZR_MATCHSIMULATOR_MAX_ITERATION", m_uSaved); }
};
} // namespace

TEST(MatchSimulator, CompareScores)
{
    const struct
    {
        u32 m_uHome, m_uAway;
        R::EResult m_eResult;
    } cases[] = {{1, 0, R::RESULT_HOME_WIN}, {0, 1, R::RESULT_AWAY_WIN}, {2, 2, R::RESULT_DRAW}, {0, 0, R::RESULT_DRAW}};
    for (const auto& c : cases)
        EXPECT_EQ(R::CompareScores(c.m_uHome, c.m_uAway), c.m_eResult);
}

TEST(MatchSimulator, EqualSquadsFollowTheBaseRates)
{
    ZrRandomizer::SeedAll();
    u32 counts[3] = {};
    const int n = 30000;
    for (int i = 0; i < n; ++i)
        ++counts[R::DrawOutcome(0.0f)];
    EXPECT_NEAR(counts[R::RESULT_HOME_WIN] / f64(n), 0.5053, 0.015);
    EXPECT_NEAR(counts[R::RESULT_AWAY_WIN] / f64(n), 0.2447, 0.015);
    EXPECT_NEAR(counts[R::RESULT_DRAW] / f64(n), 0.25, 0.015);
    // A much stronger home side: the away and draw rates fall to their floor.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(R::DrawOutcome(5.0f), R::RESULT_HOME_WIN);
}

TEST(MatchSimulator, GoalCountsAgreeWithTheirResult)
{
    ZrRandomizer::SeedAll();
    IterationScope scope;
    for (u32 iterations : {10u, 100000u}) {
        ZrSettings::SetUintUnsafe("ZR_MATCHSIMULATOR_MAX_ITERATION", iterations);
        ZrMatchSimulator simulator;
        for (int i = 0; i < 3000; ++i) {
            const R::EResult drawn = static_cast<R::EResult>(i % 3);
            R::EResult result = drawn;
            R::GoalCounts counts{0, 0, 0, 0};
            simulator.DrawGoalCounts(&result, 1.3f, &counts, (i % 7 - 3) * 0.2f);
            const u32 home = counts.m_uHomeGoals + counts.m_uHomePenalties;
            const u32 away = counts.m_uAwayGoals + counts.m_uAwayPenalties;
            ASSERT_EQ(R::CompareScores(home, away), result) << "iterations " << iterations;
            if (iterations < 1000)
                continue;
            // With redraws to spare the drawn result stands within its bounds.
            ASSERT_EQ(result, drawn);
            if (result == R::RESULT_DRAW)
                ASSERT_LE(home, 3u);
            else
                ASSERT_LE(home + away, 7u);
        }
    }
}

TEST(MatchSimulator, RecordedPenaltiesAboveTheCapAreKept)
{
    ZrRandomizer::SeedAll();
    ZrMatchSimulator simulator;
    for (R::EResult drawn : {R::RESULT_HOME_WIN, R::RESULT_AWAY_WIN, R::RESULT_DRAW}) {
        R::EResult result = drawn;
        R::GoalCounts counts{1, 0, 5, 0};
        simulator.DrawGoalCounts(&result, 1.3f, &counts, 0.0f);
        // A win redraws penalty goals only up to the cap, so the recorded count stands; a draw redraws them freely
        // on top of the recorded ones until its bound runs out.
        if (drawn != R::RESULT_DRAW) {
            EXPECT_EQ(counts.m_uHomePenalties, 0u) << drawn;
        }
        EXPECT_EQ(R::CompareScores(1 + counts.m_uHomeGoals + 5, counts.m_uAwayGoals + counts.m_uAwayPenalties),
                  result);
    }
    EXPECT_EQ(simulator.DrawPenaltyGoalCount(6), 6u);
    for (int i = 0; i < 100; ++i)
        EXPECT_LE(simulator.DrawPenaltyGoalCount(1), 3u);
}

class MatchSimulatorTies : public ZrTestCompetitions
{
};

TEST_F(MatchSimulatorTies, ExtraTimeOnlyForLevelTiesWithoutAnAwayGoalsWinner)
{
    using Matches = ZrCalendarMatchesDataTable;
    u32 calendar = AddCalendar(AddDivision(2), 2013);
    u32 x = AddSquad(u"X"), y = AddSquad(u"Y");
    struct Case
    {
        bool m_bCouldGoToExtraTime;
        int m_iLeg;                 // 0 single match, 1 or 2 a leg of a tie
        u8 m_uFirstHome, m_uFirstAway; // the first leg: y at home against x
        u32 m_uHome, m_uAway;       // this match: x at home against y
        bool m_bExtraTime;
        R::EResult m_eResult;       // after the call, from RESULT_DRAW
    };
    const Case cases[] = {
        {false, 0, 0, 0, 1, 1, false, R::RESULT_DRAW}, {true, 0, 0, 0, 1, 1, true, R::RESULT_DRAW},
        {true, 0, 0, 0, 2, 1, false, R::RESULT_DRAW},  {true, 1, 0, 0, 1, 1, false, R::RESULT_DRAW},
        {true, 2, 2, 1, 1, 1, false, R::RESULT_DRAW},  // aggregate 2-3: decided
        {true, 2, 1, 1, 1, 1, true, R::RESULT_DRAW},   // 2-2 with equal away goals
        {true, 2, 2, 1, 2, 1, true, R::RESULT_DRAW},   // 3-3 with one away goal each
        {true, 2, 1, 0, 2, 1, false, R::RESULT_AWAY_WIN}, // 2-2, y scored 1 away, x none
        {true, 2, 3, 2, 1, 0, false, R::RESULT_HOME_WIN}, // 3-3, x scored 2 away, y none
    };
    for (const Case& c : cases) {
        u32 match = AddMatch(calendar, ZrDate(2013, 10, 2), 2, x, y, u8(c.m_uHome), u8(c.m_uAway));
        Matches::SetCouldGoToExtraTime(match, c.m_bCouldGoToExtraTime);
        Matches::SetOtherLeg(match, ZrDbRowRef::FromRecord(match));
        if (c.m_iLeg) {
            u32 first = AddMatch(calendar, ZrDate(2013, 9, 25), 1, y, x, c.m_uFirstHome, c.m_uFirstAway);
            Matches::SetOtherLeg(match, ZrDbRowRef::FromRecord(first));
            Matches::SetLeg(match, u8(c.m_iLeg));
        }
        R::EResult result = R::RESULT_DRAW;
        EXPECT_EQ(R::NeedsExtraTime(ZrDbRowRef::FromRecord(match), c.m_uHome, c.m_uAway, &result), c.m_bExtraTime)
            << "leg " << c.m_iLeg << " first " << int(c.m_uFirstHome) << "-" << int(c.m_uFirstAway) << " then "
            << c.m_uHome << "-" << c.m_uAway;
        EXPECT_EQ(result, c.m_eResult) << "leg " << c.m_iLeg << " then " << c.m_uHome << "-" << c.m_uAway;
    }
}
