// ZrChartListFunctor tests: each criterion on a small group, rule lists and their precedence, the points-per-match
// rule, the head-to-head rules with missing and unplayed matches, and a cyclic table that must still sort.
#include "season/ZrChartListFunctor.h"

#include "data/ZrSquadGroupData.h"
#include "data/ZrCalendarMatchData.h"
#include "tests/ZrTestCompetitions.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using C = ZrChartFunctor;
using Standing = ZrSquadsGroupsDataTable;

struct Counters
{
    u8 m_uPoint, m_uWin, m_uDraw, m_uLose, m_uScored, m_uTaken;
};
} // namespace

class ChartListFunctorTest : public ZrTestCompetitions
{
protected:
    void SetUp() override
    {
        ZrTestCompetitions::SetUp();
        m_uDivision = AddDivision();
        m_uGroup = AddGroup(AddRound(m_uDivision, 2, 1.0f));
        m_uCalendar = AddCalendar(m_uDivision, 2013);
    }
    // A squad and its standing in the group.
    u32 AddStanding(const Counters& c)
    {
        u32 squad = AddSquad();
        ZrDbRowRef row = m_pData->GetSquadsGroupsTable()->CreateRow();
        Standing::SetYear(row.m_uRecord, 2013);
        Standing::SetSquad(row.m_uRecord, ZrDbRowRef::FromRecord(squad));
        Standing::SetGroup(row.m_uRecord, ZrDbRowRef::FromRecord(m_uGroup));
        Standing::SetPoint(row.m_uRecord, c.m_uPoint);
        Standing::SetWin(row.m_uRecord, c.m_uWin);
        Standing::SetDraw(row.m_uRecord, c.m_uDraw);
        Standing::SetLose(row.m_uRecord, c.m_uLose);
        Standing::SetGoalsScored(row.m_uRecord, c.m_uScored);
        Standing::SetGoalsTaken(row.m_uRecord, c.m_uTaken);
        return row.m_uRecord;
    }
    u32 SquadOf(u32 standing) { return Standing::GetSquad(standing).m_uRecord; }
    // A match of the group between the squads of two standings.
    u32 AddGroupMatch(u32 home, u32 away, std::optional<u8> homeScore, std::optional<u8> awayScore)
    {
        u32 match = AddMatch(m_uCalendar, ZrDate(2013, 9, 1), 1, SquadOf(home), SquadOf(away), homeScore, awayScore);
        ZrCalendarMatchesDataTable::SetGroup(match, ZrDbRowRef::FromRecord(m_uGroup));
        return match;
    }
    ZrChartListFunctor List(std::initializer_list<C::OrderingCriteria> criteria)
    {
        ZrChartListFunctor list;
        list.m_kGroup = ZrDbRowRef::FromRecord(m_uGroup);
        for (C::OrderingCriteria c : criteria)
            list.AddChartRules(ZrChartFunctor(c));
        return list;
    }

    u32 m_uDivision = 0, m_uGroup = 0, m_uCalendar = 0;
};

TEST_F(ChartListFunctorTest, EachCountingCriterionPutsTheSmallerValueBefore)
{
    struct Case
    {
        C::OrderingCriteria m_eCriteria;
        Counters m_kA, m_kB;
        bool m_bABefore, m_bBBefore;
    };
    const Case cases[] = {
        {C::CRITERIA_POINTS, {9, 3, 0, 1, 5, 5}, {10, 3, 1, 0, 5, 5}, true, false},
        {C::CRITERIA_POINTS, {10, 3, 1, 0, 1, 9}, {10, 3, 1, 0, 9, 1}, false, false},
        {C::CRITERIA_GOALS_SCORED, {0, 0, 0, 0, 4, 0}, {0, 0, 0, 0, 7, 0}, true, false},
        {C::CRITERIA_WINS, {0, 2, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, false, true},
        // Differences -1 and +3 as signed values although the counters are unsigned.
        {C::CRITERIA_GOAL_DIFFERENCE, {10, 3, 1, 0, 4, 5}, {10, 3, 1, 0, 6, 3}, true, false},
        {C::CRITERIA_GOAL_DIFFERENCE, {0, 0, 0, 0, 2, 2}, {0, 0, 0, 0, 5, 5}, false, false},
        // Fewer goals taken is lower in the table under this rule.
        {C::CRITERIA_GOALS_TAKEN, {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 4}, true, false},
        // Points per match: 6 in 3 (2.0) against 5 in 2 (2.5); no match played counts as 1.0.
        {C::CRITERIA_POINTS_PER_MATCH, {6, 2, 0, 1, 0, 0}, {5, 1, 2, 0, 0, 0}, false, true}, // 5 in 3 (1.67)
        {C::CRITERIA_POINTS_PER_MATCH, {6, 2, 0, 1, 0, 0}, {5, 1, 1, 0, 0, 0}, true, false},
        {C::CRITERIA_POINTS_PER_MATCH, {0, 0, 0, 0, 0, 0}, {1, 0, 1, 1, 0, 0}, false, true},
        {C::CRITERIA_POINTS_PER_MATCH, {0, 0, 0, 0, 0, 0}, {3, 1, 0, 1, 0, 0}, true, false},
        // 2.0 either way, yet not equal (different points): neither before, and the comparison stops.
        {C::CRITERIA_POINTS_PER_MATCH, {6, 2, 0, 1, 0, 0}, {4, 1, 1, 0, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        u32 a = AddStanding(c.m_kA), b = AddStanding(c.m_kB);
        ZrChartListFunctor list = List({c.m_eCriteria});
        EXPECT_EQ(list.Compare(a, b), c.m_bABefore) << "criterion " << c.m_eCriteria;
        EXPECT_EQ(list.Compare(b, a), c.m_bBBefore) << "criterion " << c.m_eCriteria;
    }
}

TEST_F(ChartListFunctorTest, RulesDecideInOrderOfPrecedence)
{
    u32 minusOne = AddStanding({10, 3, 1, 0, 4, 5});
    u32 plusThree = AddStanding({10, 3, 1, 0, 6, 3});
    ZrChartListFunctor list = List({C::CRITERIA_POINTS, C::CRITERIA_GOAL_DIFFERENCE});
    EXPECT_TRUE(list.Compare(minusOne, plusThree));
    EXPECT_FALSE(list.Compare(plusThree, minusOne));
    u32 eleven = AddStanding({11, 3, 2, 0, 0, 9});
    EXPECT_TRUE(list.Compare(plusThree, eleven)); // points first, however bad the difference
    // Equal under every rule: neither before.
    u32 twin = AddStanding({10, 3, 1, 0, 7, 4});
    EXPECT_FALSE(list.Compare(plusThree, twin));
    EXPECT_FALSE(list.Compare(twin, plusThree));
}

TEST_F(ChartListFunctorTest, PointsPerMatchReplacesALeadingPointsRule)
{
    struct Case
    {
        std::vector<C::OrderingCriteria> m_vAdded;
        std::vector<C::OrderingCriteria> m_vExpected;
    };
    const Case cases[] = {
        {{C::CRITERIA_POINTS, C::CRITERIA_GOALS_SCORED, C::CRITERIA_POINTS_PER_MATCH},
         {C::CRITERIA_POINTS_PER_MATCH, C::CRITERIA_GOALS_SCORED}},
        {{C::CRITERIA_WINS, C::CRITERIA_POINTS, C::CRITERIA_POINTS_PER_MATCH},
         {C::CRITERIA_POINTS_PER_MATCH, C::CRITERIA_WINS, C::CRITERIA_POINTS}},
        {{C::CRITERIA_POINTS_PER_MATCH}, {C::CRITERIA_POINTS_PER_MATCH}},
    };
    for (const Case& c : cases) {
        ZrChartListFunctor list;
        list.m_kGroup = ZrDbRowRef::FromRecord(m_uGroup);
        for (C::OrderingCriteria criteria : c.m_vAdded)
            list.AddChartRules(ZrChartFunctor(criteria));
        std::vector<C::OrderingCriteria> got;
        for (const ZrChartFunctor& rule : list.m_vRules)
            got.push_back(rule.m_eCriteria);
        EXPECT_EQ(got, c.m_vExpected);
        // Appended rules carry the list's group.
        EXPECT_EQ(list.m_vRules.back().m_eCriteria == C::CRITERIA_POINTS_PER_MATCH ||
                      list.m_vRules.back().m_kGroup.m_uRecord == m_uGroup,
                  true);
    }
}

TEST_F(ChartListFunctorTest, DirectWinsCountBothMatchesAndStopOnAMissingOne)
{
    const Counters level{6, 2, 0, 1, 5, 5};
    u32 a = AddStanding(level), b = AddStanding(level);
    ZrChartListFunctor list = List({C::CRITERIA_DIRECT_WINS, C::CRITERIA_GOALS_SCORED});
    // Only a's home match: missing return leg, neither before, even though the next rule could decide.
    u32 first = AddGroupMatch(a, b, 0, 2);
    EXPECT_FALSE(list.Compare(a, b));
    EXPECT_FALSE(list.Compare(b, a));
    // Return leg unplayed: equal under the rule, the next one (equal too) decides nothing.
    u32 second = AddGroupMatch(b, a, std::nullopt, std::nullopt);
    EXPECT_FALSE(list.Compare(a, b));
    // b won both legs: a has fewer direct wins.
    ZrCalendarMatchesDataTable::SetHomeScore(second, 1);
    ZrCalendarMatchesDataTable::SetAwayScore(second, 0);
    EXPECT_TRUE(list.Compare(a, b));
    EXPECT_FALSE(list.Compare(b, a));
    // One win each: the next rule decides.
    ZrCalendarMatchesDataTable::SetHomeScore(first, 3);
    Standing::SetGoalsScored(a, 9);
    EXPECT_FALSE(list.Compare(a, b));
    EXPECT_TRUE(list.Compare(b, a));
}

TEST_F(ChartListFunctorTest, TiesDecidedOnAwayGoalsOrPenaltiesPutTheLoserBefore)
{
    using R = ZrCalendarMatchData;
    struct Case
    {
        u8 m_uHome, m_uAway, m_uHomePenalty, m_uAwayPenalty;
        bool m_bHomeBefore, m_bAwayBefore;
    };
    // A single cup match (no other leg): a drawn match decided on penalties, else an ordinary result. Seen from
    // the away side the single match is the same tie, so the side through is never the lower one.
    const Case cases[] = {
        {1, 1, 3, 4, true, false}, // away side through on penalties: the home side is lower
        {1, 1, 5, 4, false, true}, // home side through on penalties: the away side is lower
        {2, 0, 0, 0, true, false}, // not decided late: equal, the next rule (fewer goals scored) decides
    };
    for (const Case& c : cases) {
        u32 home = AddStanding({0, 0, 0, 0, 1, 0}), away = AddStanding({0, 0, 0, 0, 2, 0});
        u32 match = AddGroupMatch(home, away, c.m_uHome, c.m_uAway);
        if (c.m_uHomePenalty || c.m_uAwayPenalty) {
            ZrCalendarMatchesDataTable::SetHomePenalty(match, c.m_uHomePenalty);
            ZrCalendarMatchesDataTable::SetAwayPenalty(match, c.m_uAwayPenalty);
        }
        ZrChartListFunctor list = List({C::CRITERIA_TIE_DECIDED_LATE, C::CRITERIA_GOALS_SCORED});
        R::EResult result = ZrCalendarMatchData(match).GetResult();
        EXPECT_EQ(list.Compare(home, away), c.m_bHomeBefore) << "result " << result;
        EXPECT_EQ(list.Compare(away, home), c.m_bAwayBefore) << "result " << result;
    }
}

TEST_F(ChartListFunctorTest, ADirectMatchCycleStillSorts)
{
    // a beat b, b beat c, c beat a, twice each: every pair is ordered, the three orders form a cycle.
    const Counters level{6, 2, 0, 2, 4, 4};
    u32 a = AddStanding(level), b = AddStanding(level), c = AddStanding(level);
    for (auto [w, l] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
        AddGroupMatch(w, l, 1, 0);
        AddGroupMatch(l, w, 0, 1);
    }
    ZrChartListFunctor list = List({C::CRITERIA_POINTS, C::CRITERIA_DIRECT_WINS});
    EXPECT_TRUE(list.Compare(b, a));
    EXPECT_TRUE(list.Compare(c, b));
    EXPECT_TRUE(list.Compare(a, c));
    // Many copies of the cycle, past the insertion-sort size, together with plainly ordered rows.
    std::vector<ZrSquadGroupData> rows;
    for (int i = 0; i < 30; ++i)
        for (u32 r : {a, b, c})
            rows.push_back(ZrSquadGroupData(r));
    u32 top = AddStanding({30, 10, 0, 0, 30, 0}), bottom = AddStanding({0, 0, 0, 10, 0, 30});
    rows.push_back(ZrSquadGroupData(top));
    rows.push_back(ZrSquadGroupData(bottom));
    std::rotate(rows.begin(), rows.begin() + 41, rows.end());
    list.Sort(&rows);
    ASSERT_EQ(rows.size(), 92u);
    EXPECT_EQ(rows.front().GetRecord(), bottom);
    EXPECT_EQ(rows.back().GetRecord(), top);
    for (u32 r : {a, b, c})
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                                [r](const ZrSquadGroupData& x) { return x.GetRecord() == r; }),
                  30);
}
