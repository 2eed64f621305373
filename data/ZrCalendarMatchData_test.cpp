// ZrCalendarMatchData tests: played or not, results over two legs, away goals and penalties, winners, and the
// reports of a match's statistics rows (goals, substitutions, line-up order, minutes played), and deletion.
#include "data/ZrCalendarMatchData.h"

#include "data/ZrCalendarData.h"
#include "data/ZrSquadData.h"

#include "data/ZrPlayerDataVolatile.h"
#include "tests/ZrTestCompetitions.h"

#include <gtest/gtest.h>

using M = ZrCalendarMatchData;

class ZrCalendarMatchDataTest : public ZrTestCompetitions
{
protected:
    void SetUp() override
    {
        ZrTestCompetitions::SetUp();
        m_uDivision = AddDivision(2);
        m_uCalendar = AddCalendar(m_uDivision, 2024);
        m_uHome = AddSquad(u"Home");
        m_uAway = AddSquad(u"Away");
    }
    u32 Match(u8 day, std::optional<u8> home, std::optional<u8> away, u8 homePenalty = 0, u8 awayPenalty = 0,
              bool swapped = false)
    {
        u32 m = AddMatch(m_uCalendar, ZrDate(2024, 9, day), day, swapped ? m_uAway : m_uHome,
                         swapped ? m_uHome : m_uAway, home, away);
        ZrCalendarMatchesDataTable::SetHomePenalty(m, homePenalty);
        ZrCalendarMatchesDataTable::SetAwayPenalty(m, awayPenalty);
        return m;
    }
    static void Link(u32 a, u32 b)
    {
        ZrCalendarMatchesDataTable::SetOtherLeg(a, ZrDbRowRef::FromRecord(b));
        ZrCalendarMatchesDataTable::SetOtherLeg(b, ZrDbRowRef::FromRecord(a));
    }
    u32 Player(u32 squad, u32 id, i32 position)
    {
        u32 p = AddSquadPlayer(squad, id);
        ZrPlayersDataTable::GetPlayerDataVolatile(p)->m_eMatchRole = position;
        return p;
    }

    u32 m_uDivision = 0, m_uCalendar = 0, m_uHome = 0, m_uAway = 0;
};

TEST_F(ZrCalendarMatchDataTest, SingleMatchResults)
{
    AddRound(m_uDivision, 1, 1.0f);
    struct Case
    {
        std::optional<u8> home, away;
        u8 homePenalty, awayPenalty;
        M::EResult result;
        bool played;
    } cases[] = {
        {3, {}, 0, 0, M::RESULT_NOT_PLAYED, false}, {{}, 1, 0, 0, M::RESULT_NOT_PLAYED, false},
        {2, 1, 0, 0, M::RESULT_HOME_WIN, true},      {0, 1, 0, 0, M::RESULT_AWAY_WIN, true},
        {1, 1, 0, 0, M::RESULT_DRAW, true},          {1, 1, 4, 3, M::RESULT_HOME_WIN_PENALTIES, true},
        {1, 1, 2, 5, M::RESULT_AWAY_WIN_PENALTIES, true},
    };
    for (const Case& c : cases) {
        M match(Match(1, c.home, c.away, c.homePenalty, c.awayPenalty));
        EXPECT_EQ(match.IsPlayed(), c.played);
        EXPECT_EQ(match.GetResult(), c.result);
        bool awayWins = c.result == M::RESULT_AWAY_WIN || c.result == M::RESULT_AWAY_WIN_PENALTIES;
        EXPECT_EQ(match.GetWinner().GetRecord(), awayWins ? m_uAway : m_uHome);
        EXPECT_EQ(match.GetLoser().GetRecord(), awayWins ? m_uHome : m_uAway);
    }
    EXPECT_FALSE(M().IsPlayed());
    EXPECT_EQ(M().GetResult(), M::RESULT_NOT_PLAYED);
}

TEST_F(ZrCalendarMatchDataTest, TwoLegs)
{
    AddRound(m_uDivision, 2, 1.0f);
    AddRound(m_uDivision, 1, 0.5f); // day 3: a single match even with another leg named
    struct Case
    {
        u8 first[4], second[4]; // home, away, home penalties, away penalties (the second leg swaps the sides)
        M::EResult fromFirst, fromSecond;
    } cases[] = {
        {{2, 1, 0, 0}, {1, 0, 0, 0}, M::RESULT_AWAY_WIN_AWAY_GOALS, M::RESULT_HOME_WIN_AWAY_GOALS},
        {{2, 0, 0, 0}, {1, 0, 0, 0}, M::RESULT_HOME_WIN, M::RESULT_AWAY_WIN},
        {{1, 1, 0, 0}, {1, 1, 4, 3}, M::RESULT_AWAY_WIN_PENALTIES, M::RESULT_HOME_WIN_PENALTIES},
        {{0, 0, 0, 0}, {0, 0, 0, 0}, M::RESULT_DRAW, M::RESULT_DRAW},
    };
    for (const Case& c : cases) {
        u32 first = Match(1, c.first[0], c.first[1], c.first[2], c.first[3]);
        u32 second = Match(2, c.second[0], c.second[1], c.second[2], c.second[3], true);
        Link(first, second);
        EXPECT_EQ(M(first).GetResult(), c.fromFirst);
        EXPECT_EQ(M(second).GetResult(), c.fromSecond);
    }
    // The other leg unplayed: no result yet.
    u32 first = Match(1, 3, 0);
    Link(first, Match(2, {}, {}, 0, 0, true));
    EXPECT_EQ(M(first).GetResult(), M::RESULT_NOT_PLAYED);
    // A round of one match day never adds another leg.
    u32 single = Match(3, 1, 0);
    Link(single, Match(2, 3, 0, 0, 0, true));
    EXPECT_EQ(M(single).GetResult(), M::RESULT_HOME_WIN);
}

TEST_F(ZrCalendarMatchDataTest, ReportsOfTheStatistics)
{
    u32 match = Match(1, 2, 1);
    // Position codes: 64 goalkeeper, then line, second field (4, 0, 8) and third field (16, 0, 32).
    u32 keeper = Player(m_uHome, 1, 64);
    u32 striker = Player(m_uHome, 2, 3);
    u32 leftBack = Player(m_uHome, 3, 1 | 4);
    u32 centreBack = Player(m_uHome, 4, 1);
    u32 deepMid = Player(m_uHome, 5, 2 | 16);
    u32 sub = Player(m_uHome, 6, 2);
    u32 late = Player(m_uHome, 7, 3);
    u32 lost = Player(m_uHome, 8, 3);
    u32 visitor = Player(m_uAway, 9, 64);

    struct Row
    {
        u32 player, squad;
        u16 action;
        u8 time;
    } rows[] = {
        {striker, m_uHome, M::ACTION_STARTER, 0},  {keeper, m_uHome, M::ACTION_STARTER, 0},
        {centreBack, m_uHome, M::ACTION_STARTER, 0}, {deepMid, m_uHome, M::ACTION_STARTER, 0},
        {leftBack, m_uHome, M::ACTION_STARTER, 0}, {sub, m_uHome, M::ACTION_BENCH, 0},
        {late, m_uHome, M::ACTION_BENCH, 0},       {visitor, m_uAway, M::ACTION_STARTER, 0},
        {striker, m_uHome, M::ACTION_GOAL, 12},    {deepMid, m_uHome, M::ACTION_ASSIST, 12},
        {striker, m_uHome, M::ACTION_GOAL, 30},    {deepMid, m_uHome, M::ACTION_ASSIST, 31},
        {visitor, m_uAway, M::ACTION_PENALTY_GOAL, 50}, {striker, m_uHome, M::ACTION_SUBSTITUTED_OUT, 70},
        {sub, m_uHome, M::ACTION_SUBSTITUTED_IN, 70}, {centreBack, m_uHome, M::ACTION_SUBSTITUTED_OUT, 95},
        {late, m_uHome, M::ACTION_SUBSTITUTED_IN, 100}, {lost, m_uHome, M::ACTION_SUBSTITUTED_IN, 101},
        {sub, m_uHome, M::ACTION_RATING, 75},      {striker, m_uHome, M::ACTION_RATING, 80},
        {striker, m_uHome, M::ACTION_OWN_GOAL, 88},
    };
    for (const Row& r : rows)
        AddStatistic(match, r.player, r.squad, r.action, r.time);

    ZrDbRowVector statistics;
    M(match).GetStatistics(&statistics);
    ASSERT_EQ(statistics.size(), std::size(rows));
    for (size_t i = 1; i < statistics.size(); ++i) {
        u32 a = statistics[i - 1].m_uRecord, b = statistics[i].m_uRecord;
        u32 ka = ZrMatchesStatisticsDataTable::GetTime(a) * 100u + ZrMatchesStatisticsDataTable::GetAction(a);
        u32 kb = ZrMatchesStatisticsDataTable::GetTime(b) * 100u + ZrMatchesStatisticsDataTable::GetAction(b);
        EXPECT_LE(ka, kb);
    }

    std::vector<M::Goal> goals;
    M(match).GetGoals(&goals);
    ASSERT_EQ(goals.size(), 3u); // the own goal is not listed
    EXPECT_EQ(goals[0].m_kAssistant.m_uRecord, deepMid);
    EXPECT_EQ(goals[1].m_kAssistant.m_uRecord, striker); // the assist is a minute off
    EXPECT_EQ(goals[2].m_bPenalty, 1);
    EXPECT_EQ(goals[2].m_kAssistant.m_uRecord, visitor);

    // The third "in" has no "out" to pair with.
    std::vector<M::Substitution> subs;
    M::GetSubstitutions(statistics, &subs);
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(subs[0].m_kPlayerOut.m_uRecord, striker);
    EXPECT_EQ(subs[0].m_kPlayerIn.m_uRecord, sub);
    EXPECT_FLOAT_EQ(subs[0].m_fRatingIn, 0.75f);
    EXPECT_EQ(subs[1].m_kPlayerIn.m_uRecord, late);
    EXPECT_FLOAT_EQ(subs[1].m_fRatingIn, 0.0f);

    std::vector<M::LineupEntry> lineup;
    M::GetLineup(ZrDbRowRef::FromRecord(m_uHome), statistics, &lineup);
    std::vector<u32> order;
    for (const M::LineupEntry& e : lineup)
        order.push_back(e.m_kPlayer.m_uRecord);
    EXPECT_EQ(order, (std::vector<u32>{keeper, leftBack, centreBack, deepMid, striker}));
    EXPECT_FLOAT_EQ(lineup.back().m_fRating, 0.8f);

    struct Minutes
    {
        u32 player;
        u8 minutes;
        f32 rating;
    } minutes[] = {{striker, 70, 0.8f}, {sub, 26, 0.75f}, {keeper, 96, 0.0f}, {late, 15, 0.0f},
                   {lost, 0, 0.0f},     {visitor, 0, 0.0f}};
    for (const Minutes& m : minutes) {
        u8 played = 99;
        f32 rating = -1.0f;
        M::GetMinutesPlayed(lineup, &played, &rating, subs, ZrDbRowRef::FromRecord(m.player));
        EXPECT_EQ(played, m.minutes) << m.player;
        EXPECT_FLOAT_EQ(rating, m.rating) << m.player;
    }

    ZrDbRowVector squadPlayers;
    M(match).GetSquadPlayers(ZrDbRowRef::FromRecord(m_uAway), &squadPlayers);
    ASSERT_EQ(squadPlayers.size(), 1u);
    EXPECT_EQ(squadPlayers[0].m_uRecord, visitor);
}

TEST_F(ZrCalendarMatchDataTest, DeleteTheMatchesOfACalendar)
{
    u32 keep = AddMatch(AddCalendar(m_uDivision, 2025), ZrDate(2025, 9, 1), 1, m_uHome, m_uAway);
    u32 player = AddSquadPlayer(m_uHome, 1);
    for (u8 day = 1; day <= 3; ++day)
        AddStatistic(Match(day, 1, 0), player, m_uHome, M::ACTION_STARTER, 0);
    AddStatistic(keep, player, m_uHome, M::ACTION_STARTER, 0);

    EXPECT_FALSE(M::DeleteCalendarMatches({0, 0}));
    EXPECT_TRUE(M::DeleteCalendarMatches(ZrDbRowRef::FromRecord(m_uCalendar)));
    EXPECT_EQ(m_pData->GetCalendarMatchesTable()->GetLiveRowCount(), 1u);
    EXPECT_EQ(m_pData->GetMatchesStatisticsTable()->GetLiveRowCount(), 1u);
    EXPECT_TRUE(M(keep).GetWinner().GetRecord() == m_uHome);
}

TEST_F(ZrCalendarMatchDataTest, IsLaterThanComparesTheWholeDate)
{
    const u32 early = Match(3, {}, {});
    const u32 late = Match(4, {}, {});
    const u32 sameDayLater = Match(3, {}, {});
    ZrCalendarMatchesDataTable::SetDate(sameDayLater, ZrDate(2024, 9, 3, 20, 0));
    EXPECT_TRUE(M(late).IsLaterThan(M(early)));
    EXPECT_FALSE(M(early).IsLaterThan(M(late)));
    EXPECT_FALSE(M(early).IsLaterThan(M(early)));
    // The time of day counts too.
    EXPECT_TRUE(M(sameDayLater).IsLaterThan(M(early)));
    EXPECT_FALSE(M(late).IsLaterThan(M()));
}

TEST_F(ZrCalendarMatchDataTest, ARowsScopeAnswersTheRowsOnceAndLiveResultsAlways)
{
    const u32 first = Match(5, {}, {});
    const u32 second = Match(2, {}, {});
    const ZrCalendarData calendar(m_uCalendar);
    ZrDbRowVector outside;
    calendar.GetMatchRows(&outside);
    ASSERT_EQ(outside.size(), 2u);
    EXPECT_EQ(outside[0].m_uRecord, second);
    {
        ZrCalendarRowsScope scope;
        ZrDbRowVector rows;
        calendar.GetMatchRows(&rows);
        EXPECT_EQ(rows, outside);
        // Results are read from the rows, so a match played inside the scope counts.
        ZrCalendarMatchesDataTable::SetHomeScore(first, 1);
        ZrCalendarMatchesDataTable::SetAwayScore(first, 0);
        ZrCalendarData::Matches last;
        calendar.GetLastPlayedMatches(ZrSquadData(m_uHome), 1, &last);
        ASSERT_EQ(last.size(), 1u);
        EXPECT_EQ(last[0].GetRecord(), first);
        // A match added inside the scope is not among its rows; an inner scope shares the outer one's.
        Match(1, {}, {});
        ZrCalendarRowsScope inner;
        calendar.GetMatchRows(&rows);
        EXPECT_EQ(rows, outside);
    }
    // Outside, the calendar is read again.
    calendar.GetMatchRows(&outside);
    EXPECT_EQ(outside.size(), 3u);
}
