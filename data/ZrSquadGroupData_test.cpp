// ZrSquadGroupData and ZrMatchStatisticData tests: finding or making a squad's group rows, a division's start and
// removal, performance rows after a match, statistics rows and the tally of a match's events.
#include "data/ZrSquadGroupData.h"

#include "data/ZrDivisionData.h"
#include "data/ZrPlayerDataVolatile.h"
#include "data/ZrCalendarMatchData.h"
#include "tests/ZrTestCompetitions.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

class ZrSquadGroupDataTest : public ZrTestCompetitions
{
protected:
    u32 AddSquadGroup(u32 squad, u32 group, u32 year)
    {
        ZrDbRowRef row = m_pData->GetSquadsGroupsTable()->CreateRow();
        ZrSquadsGroupsDataTable::SetSquad(row.m_uRecord, ZrDbRowRef::FromRecord(squad));
        if (group)
            ZrSquadsGroupsDataTable::SetGroup(row.m_uRecord, ZrDbRowRef::FromRecord(group));
        ZrSquadsGroupsDataTable::SetYear(row.m_uRecord, year);
        return row.m_uRecord;
    }
    u32 SquadGroupRows() const { return m_pData->GetSquadsGroupsTable()->GetLiveRowCount(); }
};

TEST_F(ZrSquadGroupDataTest, SeasonWideRowOfAnyYear)
{
    u32 squad = AddSquad();
    u32 league = AddDivision(1);
    u32 row2023 = AddSquadGroup(squad, AddGroup(AddRound(league, 2, 1.0f)), 2023);
    u32 wide2023 = AddSquadGroup(squad, 0, 2023);
    ZrSquadGroupData out;
    ZrSquadData(squad).GetOrCreateSquadGroup(&out, 2024, nullptr);
    EXPECT_EQ(out.GetRecord(), wide2023);
    EXPECT_FALSE(out.HasGroup());
    EXPECT_TRUE(ZrSquadGroupData(row2023).HasGroup());
    EXPECT_EQ(SquadGroupRows(), 2u);

    // None yet: one is made for the year asked.
    u32 other = AddSquad();
    ZrSquadData(other).GetOrCreateSquadGroup(&out, 2024, nullptr);
    ASSERT_FALSE(out.IsNull());
    EXPECT_EQ(ZrSquadsGroupsDataTable::GetYear(out.GetRecord()), 2024u);
    EXPECT_EQ(ZrSquadsGroupsDataTable::GetSquad(out.GetRecord()).m_uRecord, other);
    EXPECT_FALSE(out.HasGroup());
}

TEST_F(ZrSquadGroupDataTest, RowsInTheActiveRound)
{
    u32 squad = AddSquad();
    u32 league = AddDivision(1);
    AddGroup(AddRound(league, 4, 0.5f)); // inactive
    u32 active = AddRound(league, 2, 1.0f, true);
    u32 groups[3] = {AddGroup(active), AddGroup(active), AddGroup(active)};
    ZrDivisionData division(league);

    ZrSquadGroupData out;
    ZrSquadData(squad).GetOrCreateSquadGroup(&out, 2024, &division);
    EXPECT_EQ(SquadGroupRows(), 3u);
    EXPECT_EQ(ZrSquadsGroupsDataTable::GetGroup(out.GetRecord()).m_uRecord, groups[2]);
    EXPECT_EQ(out.GetDivision().GetRecord(), league);
    // Found again, not made again; another year makes its own.
    ZrSquadGroupData again;
    ZrSquadData(squad).GetOrCreateSquadGroup(&again, 2024, &division);
    EXPECT_EQ(SquadGroupRows(), 3u);
    EXPECT_EQ(ZrSquadsGroupsDataTable::GetGroup(again.GetRecord()).m_uRecord, groups[0]);
    ZrSquadData(squad).GetOrCreateSquadGroup(&again, 2025, &division);
    EXPECT_EQ(SquadGroupRows(), 6u);

    // A cup without a row falls back on the season-wide row; a league round without groups answers null.
    u32 cup = AddDivision(2);
    AddGroup(AddRound(cup, 1, 1.0f, true));
    ZrDivisionData cupDivision(cup);
    ZrSquadData(squad).GetOrCreateSquadGroup(&out, 2024, &cupDivision);
    EXPECT_FALSE(out.HasGroup());
    u32 empty = AddDivision(1);
    AddRound(empty, 1, 1.0f, true);
    ZrDivisionData emptyDivision(empty);
    ZrSquadData(squad).GetOrCreateSquadGroup(&out, 2024, &emptyDivision);
    EXPECT_TRUE(out.IsNull());
}

// The same look-ups inside a group rows scope answer as outside one, rows made and all: a round of three groups makes
// three rows and answers the last, the next look-up finds the first; another year or another division is its own.
TEST_F(ZrSquadGroupDataTest, LookUpsInsideAGroupRowsScopeAnswerAsOutsideOne)
{
    u32 league = AddDivision(1);
    u32 active = AddRound(league, 2, 1.0f, true);
    for (u32 i = 0; i < 3; ++i)
        AddGroup(active);
    u32 cup = AddDivision(2);
    AddGroup(AddRound(cup, 1, 1.0f, true));
    const ZrDivisionData leagueDivision(league), cupDivision(cup);
    const struct
    {
        const ZrDivisionData* m_pDivision;
        u32 m_uYear;
    } calls[] = {{&leagueDivision, 2024}, {&leagueDivision, 2024}, {nullptr, 2024}, {&cupDivision, 2024},
                 {nullptr, 2024},         {&leagueDivision, 2025}, {&leagueDivision, 2024}, {&leagueDivision, 2025},
                 {&cupDivision, 2025},    {nullptr, 2025}};
    // Each answer as (group, year, row made by this look-up); rows of the two squads are told apart by their squad.
    const auto run = [&](u32 squad) {
        std::vector<std::array<u32, 3>> answers;
        for (const auto& call : calls) {
            const u32 before = SquadGroupRows();
            ZrSquadGroupData out;
            ZrSquadData(squad).GetOrCreateSquadGroup(&out, call.m_uYear, call.m_pDivision);
            EXPECT_TRUE(out.IsNull() || ZrSquadsGroupsDataTable::GetSquad(out.GetRecord()).m_uRecord == squad);
            answers.push_back({out.IsNull() ? 0u : ZrSquadsGroupsDataTable::GetGroup(out.GetRecord()).m_uRecord,
                               out.IsNull() ? 0u : ZrSquadsGroupsDataTable::GetYear(out.GetRecord()),
                               SquadGroupRows() - before});
        }
        return answers;
    };
    const std::vector<std::array<u32, 3>> outside = run(AddSquad());
    std::vector<std::array<u32, 3>> inside;
    {
        ZrSquadGroupRowsScope scope;
        inside = run(AddSquad());
    }
    ASSERT_EQ(inside.size(), outside.size());
    for (size_t i = 0; i < outside.size(); ++i)
        EXPECT_EQ(inside[i], outside[i]) << "look-up " << i;
    EXPECT_NE(outside[0][0], outside[1][0]);
    EXPECT_EQ(outside[0][2], 3u);
    EXPECT_EQ(outside[1][2], 0u);
}

// Inside a last-match-division scope every squad is answered as outside one: the division of its latest played match,
// the first division when it played none, nothing for a squad in no division; a match played after the scope counts.
TEST_F(ZrSquadGroupDataTest, TheDivisionOfTheLastMatchIsAnsweredInsideAScopeAsOutside)
{
    const u32 league = AddDivision(1), cup = AddDivision(2);
    const u32 a = AddSquad(), b = AddSquad(), c = AddSquad(), x = AddSquad(), alone = AddSquad();
    for (u32 squad : {a, b, c, x})
        Enter(league, squad);
    for (u32 squad : {a, b, c})
        Enter(cup, squad);
    const u32 leagueCalendar = AddCalendar(league, 2024), cupCalendar = AddCalendar(cup, 2024);
    AddMatch(leagueCalendar, ZrDate(2024, 9, 1, 18), 1, a, x, 1, 0);
    AddMatch(cupCalendar, ZrDate(2024, 9, 4, 20), 1, a, c, 2, 2);
    const u32 coming = AddMatch(leagueCalendar, ZrDate(2024, 9, 8, 18), 2, c, b);
    const auto ask = [](u32 squad) {
        ZrDivisionData out(0xDEADu);
        const bool found = ZrSquadData(squad).GetDivisionOfLastMatch(&out);
        return std::make_pair(found, out.GetRecord());
    };
    const std::vector<u32> squads = {a, b, c, x, alone};
    const std::vector<std::pair<bool, u32>> expected = {
        {true, cup}, {false, league}, {true, cup}, {true, league}, {false, 0xDEADu}};
    for (size_t i = 0; i < squads.size(); ++i)
        EXPECT_EQ(ask(squads[i]), expected[i]) << "squad " << i;
    {
        ZrLastMatchDivisionScope scope;
        for (u32 round = 0; round < 2; ++round)
            for (size_t i = 0; i < squads.size(); ++i)
                EXPECT_EQ(ask(squads[i]), expected[i]) << "squad " << i << ", round " << round;
    }
    // Played once the scope is closed: the league match is the latest of both its squads.
    ZrCalendarMatchesDataTable::SetHomeScore(coming, 0);
    ZrCalendarMatchesDataTable::SetAwayScore(coming, 1);
    ZrLastMatchDivisionScope again;
    EXPECT_EQ(ask(b), std::make_pair(true, league));
    EXPECT_EQ(ask(c), std::make_pair(true, league));
}

TEST_F(ZrSquadGroupDataTest, GetOrCreateAnswersTheFirstOfSeveral)
{
    u32 squad = AddSquad();
    u32 group = AddGroup(AddRound(AddDivision(), 1, 1.0f));
    u32 first = AddSquadGroup(squad, group, 2024);
    AddSquadGroup(squad, group, 2024);
    ZrSquadGroupData out;
    ZrSquadGroupData::GetOrCreate(ZrDbRowRef::FromRecord(group), 2024, ZrSquadData(squad), &out);
    EXPECT_EQ(out.GetRecord(), first);
    EXPECT_EQ(SquadGroupRows(), 2u);

    ZrSquadGroupData::GetOrCreate(ZrDbRowRef::FromRecord(group), 2025, ZrSquadData(squad), &out);
    EXPECT_EQ(SquadGroupRows(), 3u);
    EXPECT_EQ(ZrSquadsGroupsDataTable::GetYear(out.GetRecord()), 2025u);
    EXPECT_EQ(ZrSquadsGroupsDataTable::GetPoint(out.GetRecord()), 0);
    EXPECT_FALSE(ZrDataTable::IsNullCell(m_pData->GetSquadsGroupsTable()->GetColumn(3), out.GetRecord()));
}

TEST_F(ZrSquadGroupDataTest, DivisionStartAndRemoval)
{
    u32 league = AddDivision(1);
    u32 group = AddGroup(AddRound(league, 2, 1.0f, true));
    u32 a = AddSquad(), b = AddSquad(), c = AddSquad();
    Enter(league, a);
    Enter(league, b);
    Enter(league, c, false);
    u32 injured = AddSquadPlayer(a, 7);
    ZrPlayersDataTable::SetInjuryDuration(injured, 9);

    ASSERT_TRUE(ZrSquadGroupData::InitForDivision(ZrDivisionData(league), 2024));
    std::vector<ZrSquadGroupData> rows;
    ZrDivisionData::GetSquadGroups(ZrDbRowRef::FromRecord(group), ZrDivisionData(league), 2024, &rows);
    ASSERT_EQ(rows.size(), 2u);
    // In the order of the Squads table, whatever the order the rows were made in.
    EXPECT_EQ(ZrSquadsGroupsDataTable::GetSquad(rows[0].GetRecord()).m_uRecord, a);
    EXPECT_EQ(ZrSquadsGroupsDataTable::GetSquad(rows[1].GetRecord()).m_uRecord, b);
    EXPECT_EQ(ZrPlayersDataTable::GetInjuryDuration(injured), 0);
    ASSERT_TRUE(ZrSquadGroupData::InitForDivision(ZrDivisionData(league), 2024));
    ZrDivisionData::GetSquadGroups(ZrDbRowRef::FromRecord(group), ZrDivisionData(league), 2024, &rows);
    EXPECT_EQ(rows.size(), 2u);

    // Two groups: nothing happens.
    u32 split = AddDivision(1);
    u32 round = AddRound(split, 2, 1.0f, true);
    AddGroup(round);
    AddGroup(round);
    Enter(split, c);
    u32 before = SquadGroupRows();
    EXPECT_TRUE(ZrSquadGroupData::InitForDivision(ZrDivisionData(split), 2024));
    EXPECT_EQ(SquadGroupRows(), before);

    // Removal takes the year's rows in the division's groups only.
    u32 kept = AddSquadGroup(a, group, 2023);
    EXPECT_TRUE(ZrSquadGroupData::DeleteOfDivision(2024, ZrDivisionData(league)));
    ZrDivisionData::GetSquadGroups(ZrDbRowRef::FromRecord(group), ZrDivisionData(league), 2024, &rows);
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(ZrDbTable::IsLive(ZrDbRowRef::FromRecord(kept).GetRecord()));
}

TEST_F(ZrSquadGroupDataTest, MatchPerformanceRows)
{
    u32 league = AddDivision(1);
    AddGroup(AddRound(league, 30, 1.0f, true));
    u32 squad = AddSquad(), other = AddSquad();
    Enter(league, squad);
    u32 calendar = AddCalendar(league, 2024);
    u32 match = AddMatch(calendar, ZrDate(2024, 9, 1), 2, squad, other, 1, 0);
    u32 starter = AddSquadPlayer(squad, 1);
    u32 bench = AddSquadPlayer(squad, 2);
    u32 idle = AddSquadPlayer(squad, 3);
    ZrPlayersDataTable::SetOverallPerformance(idle, 40);

    // Minutes and ratings as the simulator gives them: 48 minutes at 0.6 and 96 at 0.5.
    ZrSquadData::s_pMatchPerformance = [](const ZrDbRowRef&, const ZrPlayerData& p, u8* minutes, f32* rating) {
        u32 id = ZrPlayersDataTable::GetPlayerId(p.GetRecord());
        *minutes = id == 1 ? 48 : id == 2 ? 96 : 0;
        *rating = id == 1 ? 0.6f : 0.5f;
    };
    ZrSquadData(squad).RecordMatchPerformance(ZrDbRowRef::FromRecord(match), ZrDivisionData(league));
    ZrSquadData::s_pMatchPerformance = &ZrSquadData::GetMatchPerformanceFromStatistics;

    // Players without a rating for any criterion keep the match rating for every criterion: sums 0.3 + 0.5.
    ZrSquadGroupData wide;
    ZrSquadData(squad).GetOrCreateSquadGroup(&wide, 2024, nullptr);
    ASSERT_FALSE(wide.IsNull());
    EXPECT_FLOAT_EQ(ZrSquadsGroupsDataTable::GetLastPerformance(wide.GetRecord()), 0.8f / 11.0f);
    EXPECT_FLOAT_EQ(ZrSquadsGroupsDataTable::GetAveragePerformance(wide.GetRecord()), 0.8f / 11.0f);
    ZrDivisionData division(league);
    ZrSquadGroupData inLeague;
    ZrSquadData(squad).GetOrCreateSquadGroup(&inLeague, 2024, &division);
    // Match day 2: each of the four passes halves the way from the running average to the value.
    f32 v = 0.8f / 11.0f, a = 0.0f;
    for (u32 i = 0; i < 4; ++i)
        a = (a + v) / 2.0f;
    EXPECT_FLOAT_EQ(ZrSquadsGroupsDataTable::GetAveragePerformance(inLeague.GetRecord()), a);
    EXPECT_EQ(ZrPlayersDataTable::GetLastPerformance(starter), 60);
    EXPECT_EQ(ZrPlayersDataTable::GetLastPerformance(bench), 50);
    EXPECT_EQ(ZrPlayersDataTable::GetOverallPerformance(idle), 40);

    // A match day of 0 counts as the first: the running average is the match's value, not a division by zero.
    u32 dayZero = AddMatch(calendar, ZrDate(2024, 9, 8), 0, squad, other, 0, 0);
    ZrSquadData::s_pMatchPerformance = [](const ZrDbRowRef&, const ZrPlayerData&, u8* minutes, f32* rating) {
        *minutes = 96;
        *rating = 0.55f;
    };
    ZrSquadData(squad).RecordMatchPerformance(ZrDbRowRef::FromRecord(dayZero), ZrDivisionData(league));
    ZrSquadData::s_pMatchPerformance = &ZrSquadData::GetMatchPerformanceFromStatistics;
    f32 average = ZrSquadsGroupsDataTable::GetAveragePerformance(inLeague.GetRecord());
    EXPECT_FALSE(std::isnan(average));
    EXPECT_FLOAT_EQ(average, 3.0f * 0.55f / 11.0f);
}

TEST_F(ZrSquadGroupDataTest, StatisticsRows)
{
    u32 home = AddSquad(), away = AddSquad();
    u32 calendar = AddCalendar(AddDivision(), 2024);
    u32 match = AddMatch(calendar, ZrDate(2024, 9, 1), 1, home, away);
    u32 player = AddSquadPlayer(home, 1);

    ZrMatchStatisticData row;
    ZrMatchStatisticData::Create(ZrDbRowRef::FromRecord(player), ZrDbRowRef::FromRecord(match), 33,
                                 ZrCalendarMatchData::ACTION_GOAL, &row);
    ASSERT_FALSE(row.IsNull());
    EXPECT_EQ(ZrMatchesStatisticsDataTable::GetSquad(row.GetRecord()).m_uRecord, home);
    ZrMatchStatisticData found;
    ZrMatchStatisticData::Find(ZrDbRowRef::FromRecord(match), ZrDbRowRef::FromRecord(player),
                               ZrCalendarMatchData::ACTION_GOAL, &found);
    EXPECT_EQ(found.GetRecord(), row.GetRecord());
    found.SetTime(40);
    EXPECT_EQ(ZrMatchesStatisticsDataTable::GetTime(row.GetRecord()), 40);
    ZrMatchStatisticData::Find(ZrDbRowRef::FromRecord(match), ZrDbRowRef::FromRecord(player),
                               ZrCalendarMatchData::ACTION_ASSIST, &found);
    EXPECT_TRUE(found.IsNull());
    row.Delete();
    EXPECT_EQ(m_pData->GetMatchesStatisticsTable()->GetLiveRowCount(), 0u);
}

TEST_F(ZrSquadGroupDataTest, TallyOfAMatch)
{
    using M = ZrCalendarMatchData;
    using S = ZrMatchStatisticData;
    u32 home = AddSquad(), away = AddSquad();
    u32 match = AddMatch(AddCalendar(AddDivision(), 2024), ZrDate(2024, 9, 1), 1, home, away);
    u32 h1 = AddSquadPlayer(home, 1), h2 = AddSquadPlayer(home, 2), a1 = AddSquadPlayer(away, 3);

    struct Row
    {
        u32 player, squad;
        u16 action;
        u8 time;
    } rows[] = {
        {a1, away, M::ACTION_GOAL, 10},      {h1, home, M::ACTION_OWN_GOAL, 20}, {h2, home, M::ACTION_STARTER, 0},
        {h1, home, M::ACTION_YELLOW_CARD, 30}, {h1, home, M::ACTION_YELLOW_CARD, 50}, {a1, away, M::ACTION_INJURY, 61},
        {h2, home, M::ACTION_SUBSTITUTED_OUT, 70}, {a1, away, M::ACTION_SUBSTITUTED_IN, 71},
        {h2, home, M::ACTION_ASSIST, 80},     {h2, home, M::ACTION_PENALTY_GOAL, 81},
        {a1, away, M::ACTION_SHOOT_OUT, 121}, {h1, home, M::ACTION_RATING, 70}, {h1, home, 0x100 | M::ACTION_RED_CARD, 88},
        {h1, home, M::ACTION_SUSPENSION, 3},  {h2, home, 200, 9},
    };
    std::vector<S> list;
    for (const Row& r : rows)
        list.push_back(S(AddStatistic(match, r.player, r.squad, r.action, r.time)));
    u8 counters[S::COUNTERS] = {};
    S::Tally(list, ZrSquadData(home), counters);

    struct Expect
    {
        S::ECounterPair pair;
        u8 home, away;
    } expected[] = {{S::PAIR_GOALS, 0, 2},         {S::PAIR_YELLOW_CARDS, 2, 0}, {S::PAIR_RED_CARDS, 1, 0},
                    {S::PAIR_INJURIES, 0, 1},      {S::PAIR_SUBSTITUTIONS_IN, 0, 1}, {S::PAIR_PENALTY_GOALS, 1, 0},
                    {S::PAIR_ASSISTS, 1, 0},       {S::PAIR_SHOOT_OUT, 0, 1}};
    for (const Expect& e : expected) {
        EXPECT_EQ(counters[S::HomeCounter(e.pair)], e.home) << e.pair;
        EXPECT_EQ(counters[S::AwayCounter(e.pair)], e.away) << e.pair;
    }

    const ZrPlayerDataVolatile* v1 = ZrPlayersDataTable::GetPlayerDataVolatile(h1);
    const ZrPlayerDataVolatile* v2 = ZrPlayersDataTable::GetPlayerDataVolatile(h2);
    const ZrPlayerDataVolatile* va = ZrPlayersDataTable::GetPlayerDataVolatile(a1);
    // The second yellow card's minute, then the red card's (low byte of the action) overrides it.
    EXPECT_EQ(v1->m_uExitMinute, 88);
    EXPECT_EQ(v1->m_eCardState, 3);
    EXPECT_EQ(v1->m_bBooked, 1);
    EXPECT_TRUE(v2->m_uFlags & ZrPlayerDataVolatile::FLAG_USED);
    EXPECT_TRUE(v2->m_uFlags & ZrPlayerDataVolatile::FLAG_SUBSTITUTED);
    EXPECT_EQ(v2->m_uExitMinute, 70);
    EXPECT_TRUE(va->m_uFlags & ZrPlayerDataVolatile::FLAG_INJURED);
    EXPECT_EQ(va->m_uExitMinute, 61);
    EXPECT_EQ(va->m_uEntryMinute, 71);
}

TEST_F(ZrSquadGroupDataTest, FirstYellowCardKeepsNoMinute)
{
    u32 home = AddSquad();
    u32 match = AddMatch(AddCalendar(AddDivision(), 2024), ZrDate(2024, 9, 1), 1, home, AddSquad());
    u32 player = AddSquadPlayer(home, 1);
    std::vector<ZrMatchStatisticData> list{
        ZrMatchStatisticData(AddStatistic(match, player, home, ZrCalendarMatchData::ACTION_YELLOW_CARD, 30))};
    u8 counters[ZrMatchStatisticData::COUNTERS] = {};
    ZrMatchStatisticData::Tally(list, ZrSquadData(home), counters);
    const ZrPlayerDataVolatile* v = ZrPlayersDataTable::GetPlayerDataVolatile(player);
    EXPECT_EQ(v->m_uExitMinute, ZrPlayerDataVolatile::EXIT_MINUTE_NONE);
    EXPECT_EQ(v->m_eCardState, 1);
    EXPECT_EQ(v->m_bBooked, 1);
}

TEST_F(ZrSquadGroupDataTest, DivisionsOfASquad)
{
    u32 squad = AddSquad();
    u32 cup = AddDivision(2), league = AddDivision(1), left = AddDivision(1);
    Enter(cup, squad);
    Enter(left, squad, false);
    Enter(league, squad);
    std::vector<ZrDivisionData> divisions;
    ZrSquadData s(squad);
    s.GetDivisions(&divisions);
    EXPECT_EQ(ZrTestRecords(divisions), (std::vector<u32>{cup, league}));
    divisions.clear();
    s.GetDivisionsOfType(&divisions, 1);
    s.GetDivisionsOfType(&divisions, 4);
    EXPECT_EQ(ZrTestRecords(divisions), (std::vector<u32>{league}));
    EXPECT_EQ(s.GetLeague().GetRecord(), league);
}
