// ZrDivisionData and ZrCalendarData tests: calendars by year, day arithmetic over rounds, squads entered, groups
// of a year, the schedule (current day, last played and next match, end of season) and a calendar's match queries.
#include "data/ZrDivisionData.h"
#include "data/ZrCalendarData.h"
#include "data/ZrDataTables.h"
#include "db/ZrDbRowRef.h"
#include "db/ZrDbTable.h"

#include "data/ZrSquadGroupData.h"
#include "data/ZrStatusData.h"
#include "tests/ZrTestCompetitions.h"
#include "tests/ZrTestSimulationConfig.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

class ZrDivisionDataTest : public ZrTestCompetitions
{
};

TEST_F(ZrDivisionDataTest, CalendarsByYear)
{
    u32 division = AddDivision();
    u32 c2013 = AddCalendar(division, 2013);
    u32 c2014 = AddCalendar(division, 2014);
    AddCalendar(AddDivision(), 2020);
    ZrDivisionData d(division);
    EXPECT_EQ(d.GetCurrentCalendar().GetRecord(), c2014);
    EXPECT_EQ(d.GetCalendarOfYear(2013).GetRecord(), c2013);
    EXPECT_TRUE(d.GetCalendarOfYear(2012).IsNull());
    EXPECT_TRUE(ZrDivisionData(AddDivision()).GetCurrentCalendar().IsNull());
    EXPECT_TRUE(ZrDivisionData().GetCurrentCalendar().IsNull());
}

TEST_F(ZrDivisionDataTest, MatchDaysAcrossRounds)
{
    u32 division = AddDivision();
    // Table order differs from importance order: the rounds count by importance.
    u32 third = AddRound(division, 2, 0.2f);
    u32 first = AddRound(division, 10, 0.9f, true);
    u32 second = AddRound(division, 4, 0.5f);
    u32 foreign = AddRound(AddDivision(), 3, 1.0f);
    ZrDivisionData d(division);

    struct Case
    {
        u8 day;
        u32 round;
        u8 dayInRound;
    } cases[] = {{1, first, 0}, {10, first, 9}, {11, second, 0}, {12, second, 1}, {15, third, 0}, {16, third, 1},
                 {17, 0, 0}};
    for (const Case& c : cases) {
        u8 dayInRound = 99;
        EXPECT_EQ(d.GetRoundOfDay(c.day, &dayInRound).m_uRecord, c.round) << int(c.day);
        EXPECT_EQ(dayInRound, c.dayInRound) << int(c.day);
    }
    EXPECT_EQ(d.GetRoundFirstDay(ZrDbRowRef::FromRecord(third)), 15);
    EXPECT_EQ(d.GetDayInRound(ZrDbRowRef::FromRecord(third), 16), 2);
    EXPECT_EQ(d.GetRoundFirstDay(ZrDbRowRef::FromRecord(foreign)), ZrDivisionData::ROUND_NOT_FOUND);
    EXPECT_EQ(d.GetDayInRound(ZrDbRowRef::FromRecord(foreign), 3), ZrDivisionData::ROUND_NOT_FOUND);
    EXPECT_EQ(d.GetTotalFixtures(), 16);
    EXPECT_EQ(d.GetActiveRound().m_uRecord, first);

    // The first round in table order, not by importance.
    u32 group = AddGroup(third);
    ZrRoundsDataTable::SetStartWeek(third, 33);
    ZrDbRowRef round, firstGroup;
    d.GetFirstRoundAndGroup(&round, &firstGroup);
    EXPECT_EQ(round.m_uRecord, third);
    EXPECT_EQ(firstGroup.m_uRecord, group);
    EXPECT_EQ(d.GetFirstRoundStartWeek(), 33);
}

TEST_F(ZrDivisionDataTest, RoundOfNoDaysStopsTheWalk)
{
    u32 division = AddDivision();
    AddRound(division, 3, 0.9f);
    u32 empty = AddRound(division, 0, 0.5f);
    AddRound(division, 3, 0.1f);
    u8 dayInRound = 99;
    EXPECT_EQ(ZrDivisionData(division).GetRoundOfDay(5, &dayInRound).m_uRecord, empty);
    EXPECT_EQ(dayInRound, 0);
}

TEST_F(ZrDivisionDataTest, SquadsEnteredAndGroupsOfAYear)
{
    u32 division = AddDivision();
    u32 a = AddSquad(u"A"), b = AddSquad(u"B"), c = AddSquad(u"C");
    Enter(division, a);
    Enter(division, b, false);
    Enter(division, c);
    u32 other = AddDivision();
    Enter(other, b);
    Enter(other, a);

    std::vector<ZrSquadData> squads;
    ZrDivisionData::CollectFilteredRows(ZrDivisionData(division), &squads);
    EXPECT_EQ(ZrTestRecords(squads), (std::vector<u32>{c, a}));
    squads.clear();
    ZrDivisionData::GetAllDivisionSquads(&squads);
    EXPECT_EQ(ZrTestRecords(squads), (std::vector<u32>{a, b, c}));

    u32 active = AddRound(division, 2, 1.0f, true);
    u32 g1 = AddGroup(active), g2 = AddGroup(active);
    u32 rows[4];
    u32 pairs[4][3] = {{g1, a, 2024}, {g2, c, 2024}, {g1, c, 2023}, {g2, a, 2024}};
    for (u32 i = 0; i < 4; ++i) {
        ZrDbRowRef row = m_pData->GetSquadsGroupsTable()->CreateRow();
        ZrSquadsGroupsDataTable::SetGroup(row.m_uRecord, ZrDbRowRef::FromRecord(pairs[i][0]));
        ZrSquadsGroupsDataTable::SetSquad(row.m_uRecord, ZrDbRowRef::FromRecord(pairs[i][1]));
        ZrSquadsGroupsDataTable::SetYear(row.m_uRecord, pairs[i][2]);
        rows[i] = row.m_uRecord;
    }
    std::vector<ZrSquadGroupData> groups;
    ZrDivisionData::GetSquadGroups(ZrDbRowRef::FromRecord(g1), ZrDivisionData(division), 2024, &groups);
    EXPECT_EQ(ZrTestRecords(groups), (std::vector<u32>{rows[0]}));
    ZrDivisionData::GetSquadGroups({0, 0}, ZrDivisionData(division), 2024, &groups);
    // Group by group, each in the order of the Squads table.
    EXPECT_EQ(ZrTestRecords(groups), (std::vector<u32>{rows[0], rows[3], rows[1]}));

    // Without an ordering installed (a season's simulator installs one) the records keep their order, which leaves the best placed last: the chart
    // walks back from it.
    ZrDbRowRef third = m_pData->GetSquadsGroupsTable()->CreateRow();
    ZrSquadsGroupsDataTable::SetGroup(third.m_uRecord, ZrDbRowRef::FromRecord(g1));
    ZrSquadsGroupsDataTable::SetSquad(third.m_uRecord, ZrDbRowRef::FromRecord(c));
    ZrSquadsGroupsDataTable::SetYear(third.m_uRecord, 2024);
    squads.clear();
    ZrDivisionData::SetChartOrder(nullptr);
    ZrDivisionData(division).GetChartSquads(2024, &squads, nullptr);
    EXPECT_EQ(ZrTestRecords(squads), (std::vector<u32>{c, a}));

    // An installed ordering decides.
    ZrDivisionData::SetChartOrder([](std::vector<ZrSquadGroupData>* records, const void*, u32 flag) {
        EXPECT_EQ(flag, 0u);
        std::swap(records->front(), records->back());
    });
    squads.clear();
    ZrDivisionData(division).GetChartSquads(2024, &squads, nullptr);
    ZrDivisionData::SetChartOrder(nullptr);
    EXPECT_EQ(ZrTestRecords(squads), (std::vector<u32>{a, c}));
}

TEST_F(ZrDivisionDataTest, CurrentMatchDayByTheStatusDate)
{
    u32 division = AddDivision();
    u32 calendar = AddCalendar(division, 2024);
    u32 a = AddSquad(), b = AddSquad();
    AddMatch(calendar, ZrDate(2024, 3, 15, 18, 0, 0), 3, a, b);
    AddMatch(calendar, ZrDate(2024, 3, 1, 18, 0, 0), 1, a, b);
    u32 eighth = AddMatch(calendar, ZrDate(2024, 3, 8, 20, 0, 0), 2, b, a);
    ZrDivisionData d(division);

    u8 day = 99;
    EXPECT_FALSE(d.GetCurrentMatchDay(&day)); // no Status row yet
    EXPECT_EQ(day, 0);

    struct Case
    {
        ZrDate today;
        bool found;
        u8 day;
    } cases[] = {
        {ZrDate(2024, 3, 5, 12, 0, 0), true, 1},
        {ZrDate(2024, 3, 8, 0, 0, 0), true, 2}, // any time of the day
        {ZrDate(2024, 3, 8, 23, 0, 0), true, 2},
        {ZrDate(2024, 2, 28), false, 0},
        {ZrDate(2025, 1, 1), true, 3},
    };
    for (const Case& c : cases) {
        ZrStatusData::SetCurrentDate(c.today);
        EXPECT_EQ(d.GetCurrentMatchDay(&day), c.found);
        EXPECT_EQ(day, c.day);
    }
    ZrStatusData::SetCurrentDate(ZrDate(2024, 3, 9));
    ZrCalendarMatchData match;
    d.GetLastMatchUntilToday(&day, &match);
    EXPECT_EQ(match.GetRecord(), eighth);

    ZrDate first, last;
    d.GetFirstMatchDate(&first);
    d.GetLastMatchDate(&last);
    EXPECT_EQ(first, ZrDate(2024, 3, 1, 18, 0, 0));
    EXPECT_EQ(last, ZrDate(2024, 3, 15, 18, 0, 0));
}

TEST_F(ZrDivisionDataTest, LastPlayedAndNextMatch)
{
    u32 division = AddDivision();
    u32 calendar = AddCalendar(division, 2024);
    u32 a = AddSquad(), b = AddSquad(), c = AddSquad();
    u32 m1 = AddMatch(calendar, ZrDate(2024, 8, 1), 1, a, b, 1, 0);
    u32 m2 = AddMatch(calendar, ZrDate(2024, 8, 8), 2, b, a, 2, 2);
    u32 other = AddMatch(calendar, ZrDate(2024, 8, 10), 2, b, c);
    u32 m3 = AddMatch(calendar, ZrDate(2024, 8, 15), 3, a, c);
    AddMatch(calendar, ZrDate(2024, 8, 22), 4, c, a, 0, 3);
    (void)m1;
    ZrDivisionData d(division);

    ZrDate date;
    u8 day = 0;
    bool home = true;
    ZrCalendarMatchData match;
    ASSERT_TRUE(d.GetLastPlayedMatch(ZrSquadData(a), &date, &day, &home, &match));
    EXPECT_EQ(match.GetRecord(), m2);
    EXPECT_EQ(day, 2);
    EXPECT_FALSE(home);
    EXPECT_EQ(date, ZrDate(2024, 8, 8));

    ASSERT_TRUE(d.GetNextMatch(ZrSquadData(a), &day, &home, &date, &match));
    EXPECT_EQ(match.GetRecord(), m3);
    EXPECT_TRUE(home);
    ASSERT_TRUE(d.GetNextMatchFrom(ZrSquadData(b), ZrDate(2024, 8, 9), &day, &home, &date, &match));
    EXPECT_EQ(match.GetRecord(), other);
    EXPECT_FALSE(d.GetNextMatchFrom(ZrSquadData(b), ZrDate(2024, 8, 11), &day, &home, &date, &match));
    EXPECT_EQ(day, 0);

    // The Find forms need the Status date.
    EXPECT_FALSE(d.FindNextMatch(ZrSquadData(a), &day, &home, &date, &match));
    ZrStatusData::SetCurrentDate(ZrDate(2024, 8, 9));
    EXPECT_TRUE(d.FindNextMatch(ZrSquadData(a), &day, &home, &date, &match));
    EXPECT_TRUE(d.FindLastPlayedMatch(ZrSquadData(a), &date, &day, &home, &match));

    // A squad without a played match before its first unplayed one.
    EXPECT_FALSE(d.GetLastPlayedMatch(ZrSquadData(c), &date, &day, &home, &match));
    EXPECT_EQ(day, 0);
    EXPECT_FALSE(home);
}

TEST_F(ZrDivisionDataTest, InTheRowsScopesEachSquadsLastPlayedMatchIsTheOneFoundWithoutThemAsMatchesArePlayed)
{
    const u32 a = AddSquad(), b = AddSquad(), c = AddSquad();
    // Two divisions with the same calendar: one played inside the scopes, the other without them.
    struct Season
    {
        u32 m_uDivision;
        u32 m_aLater[3]; // other, m3, m4: unplayed at first
    };
    const auto makeSeason = [&]() {
        Season season{AddDivision(), {}};
        const u32 calendar = AddCalendar(season.m_uDivision, 2024);
        AddMatch(calendar, ZrDate(2024, 8, 1), 1, a, b, 1, 0);
        AddMatch(calendar, ZrDate(2024, 8, 8), 2, b, a, 2, 2);
        season.m_aLater[0] = AddMatch(calendar, ZrDate(2024, 8, 10), 2, b, c);
        season.m_aLater[1] = AddMatch(calendar, ZrDate(2024, 8, 15), 3, a, c);
        season.m_aLater[2] = AddMatch(calendar, ZrDate(2024, 8, 22), 4, c, a);
        return season;
    };
    const Season inScope = makeSeason(), without = makeSeason();
    // The answer with the match's place in its season instead of its record.
    const auto last = [](const Season& season, u32 squad) {
        ZrDate date;
        u8 day = 0;
        bool home = false;
        ZrCalendarMatchData match;
        const bool found =
            ZrDivisionData(season.m_uDivision).GetLastPlayedMatch(ZrSquadData(squad), &date, &day, &home, &match);
        i32 later = -1;
        for (i32 i = 0; i < 3; ++i)
            if (match.GetRecord() == season.m_aLater[i])
                later = i;
        return std::make_tuple(found, later, day, home, date.m_uDate);
    };
    const auto play = [](u32 match) {
        ZrCalendarMatchesDataTable::SetHomeScore(match, 2);
        ZrCalendarMatchesDataTable::SetAwayScore(match, 1);
    };
    // m3, then m4, then other are played; c's first later match (other) decides for c until it is played.
    const i32 order[] = {-1, 1, 2, 0};
    std::vector<decltype(last(inScope, a))> scoped;
    {
        ZrCalendarRowsScope rows;
        ZrCalendarSquadMatchesScope squads;
        for (i32 step : order) {
            if (step >= 0)
                play(inScope.m_aLater[step]);
            for (u32 squad : {a, b, c})
                scoped.push_back(last(inScope, squad));
        }
    }
    size_t i = 0;
    for (i32 step : order) {
        if (step >= 0)
            play(without.m_aLater[step]);
        for (u32 squad : {a, b, c})
            EXPECT_EQ(scoped[i++], last(without, squad)) << "squad " << squad << " after step " << step;
    }
    EXPECT_EQ(std::get<1>(scoped[3]), 1);  // a after m3
    EXPECT_EQ(std::get<0>(scoped[5]), false); // c while other is unplayed
    EXPECT_EQ(std::get<1>(scoped[6]), 2);  // a after m4
    EXPECT_EQ(std::get<1>(scoped[11]), 2); // c once other is played: m4
}

TEST_F(ZrDivisionDataTest, SeasonFinishedWhenTheLastDateIsPlayed)
{
    u32 division = AddDivision();
    ZrDivisionData d(division);
    u32 calendar = AddCalendar(division, 2024);
    EXPECT_TRUE(d.IsSeasonFinished()); // no match at all
    u32 a = AddSquad(), b = AddSquad(), c = AddSquad(), e = AddSquad();
    AddMatch(calendar, ZrDate(2024, 5, 1), 1, a, b);
    AddMatch(calendar, ZrDate(2025, 5, 20, 15, 0, 0), 2, a, b, 1, 1);
    u32 open = AddMatch(calendar, ZrDate(2025, 5, 20, 15, 0, 0), 2, c, e);
    EXPECT_FALSE(d.IsSeasonFinished());
    ZrCalendarMatchesDataTable::SetHomeScore(open, 0);
    ZrCalendarMatchesDataTable::SetAwayScore(open, 0);
    EXPECT_TRUE(d.IsSeasonFinished());
    EXPECT_EQ(ZrCalendarMatchesDataTable::GetDay(d.GetLastMatch().GetRecord()), 2);
}

TEST_F(ZrDivisionDataTest, CalendarQueries)
{
    u32 division = AddDivision();
    u32 calendar = AddCalendar(division, 2024);
    u32 a = AddSquad(), b = AddSquad(), c = AddSquad();
    u32 late = AddMatch(calendar, ZrDate(2024, 9, 1, 15, 0, 0), 3, a, c, 2, 0);
    u32 early = AddMatch(calendar, ZrDate(2024, 8, 1, 15, 0, 0), 1, a, b, 1, 0);
    u32 morning = AddMatch(calendar, ZrDate(2024, 9, 1, 10, 0, 0), 3, b, c);
    u32 middle = AddMatch(calendar, ZrDate(2024, 8, 15, 15, 0, 0), 2, c, a, 1, 1);
    AddMatch(AddCalendar(AddDivision(), 2024), ZrDate(2024, 8, 2), 1, a, b, 0, 0);
    ZrCalendarData cal(calendar);

    ZrCalendarData::Matches matches;
    cal.GetMatches(&matches);
    EXPECT_EQ(ZrTestRecords(matches), (std::vector<u32>{early, middle, morning, late}));
    cal.GetMatchesOfDay(3, &matches);
    EXPECT_EQ(ZrTestRecords(matches), (std::vector<u32>{morning, late}));
    cal.GetMatchesAtDate(ZrDate(2024, 9, 1, 10, 0, 0), &matches);
    EXPECT_EQ(ZrTestRecords(matches), (std::vector<u32>{morning}));
    cal.GetMatchesAtDate(ZrDate(2024, 9, 1, 15, 0, 0), &matches);
    EXPECT_EQ(ZrTestRecords(matches), (std::vector<u32>{late}));

    struct Case
    {
        u32 count;
        std::vector<u32> expected;
    } cases[] = {{0, {}}, {1, {late}}, {2, {late, middle}}, {9, {late, middle, early}}};
    for (const Case& k : cases) {
        ZrCalendarData::Matches last{ZrCalendarMatchData(1)}; // appended to
        cal.GetLastPlayedMatches(ZrSquadData(a), k.count, &last);
        std::vector<u32> expected{1};
        expected.insert(expected.end(), k.expected.begin(), k.expected.end());
        EXPECT_EQ(ZrTestRecords(last), expected) << k.count;
    }

    matches.clear();
    cal.GetSquadMatchesOfMonth(ZrDbRowRef::FromRecord(a), 8, &matches);
    EXPECT_EQ(ZrTestRecords(matches), (std::vector<u32>{early, middle}));
    matches.clear();
    cal.GetSquadMatchesOfMonth(ZrDbRowRef::FromRecord(b), 9, &matches); // unplayed
    EXPECT_TRUE(matches.empty());
}

TEST_F(ZrDivisionDataTest, CupsByLabelInTableOrderAndTheirSlots)
{
    ZrDataTable* cups = m_pData->GetCupsTable();
    auto cup = [&](const char* label) {
        const ZrDbRowRef row = cups->CreateRow();
        ZrCupsDataTable::SetLabel(row.m_uRecord, ZrString8(label));
        return row;
    };
    const ZrDbRowRef a1 = cup("CUP_A"), b = cup("CUP_B"), a2 = cup("CUP_A");
    const struct
    {
        const char* m_pLabel;
        std::vector<u32> m_aRecords;
    } cases[] = {{"CUP_A", {a1.m_uRecord, a2.m_uRecord}}, {"CUP_B", {b.m_uRecord}}, {"CUP_", {}}, {"", {}}};
    for (const auto& c : cases) {
        ZrDbRowVector found{a1}; // emptied first
        ZrDivisionData::GetCupsByLabel(ZrString8(c.m_pLabel), &found);
        std::vector<u32> records;
        for (const ZrDbRowRef& row : found)
            records.push_back(row.m_uRecord);
        EXPECT_EQ(records, c.m_aRecords) << c.m_pLabel;
    }
    EXPECT_EQ(ZrDivisionData::GetCupRowIndex(a1), 0);
    EXPECT_EQ(ZrDivisionData::GetCupRowIndex(b), 1);
    EXPECT_EQ(ZrDivisionData::GetCupRowIndex(a2), 2);
    EXPECT_EQ(ZrDivisionData::GetCupRowIndex(ZrDbRowRef{0, 0}), -1);
}

TEST_F(ZrDivisionDataTest, StatusDateRow)
{
    ZrDate date(1999, 1, 1);
    EXPECT_FALSE(ZrStatusData::GetCurrentDate(&date));
    EXPECT_EQ(date, ZrDate(1999, 1, 1));
    ZrStatusData::SetCurrentDate(ZrDate(2024, 7, 1, 9, 30, 0));
    ZrStatusData::SetCurrentDate(ZrDate(2024, 7, 2, 9, 30, 0));
    EXPECT_EQ(m_pData->GetStatusTable()->GetLiveRowCount(), 1u);
    ASSERT_TRUE(ZrStatusData::GetCurrentDate(&date));
    EXPECT_EQ(date, ZrDate(2024, 7, 2, 9, 30, 0));
}

TEST_F(ZrDivisionDataTest, UserSquadRecordsAndSquadsByRating)
{
    u32 division = AddDivision();
    u32 calendar = AddCalendar(division, 2024);
    u32 mine = AddSquad(u"Mine"), other = AddSquad(u"Other");
    ZrDbRowRef user = m_pData->GetUserSquadsTable()->CreateRow();
    ZrUserSquadsDataTable::SetSquad(user.m_uRecord, ZrDbRowRef::FromRecord(mine));

    // Played matches of the user's squad in the month, home or away; the vector is appended to.
    u32 home = AddMatch(calendar, ZrDate(2024, 10, 2), 1, mine, other, 1, 0);
    AddMatch(calendar, ZrDate(2024, 10, 9), 2, other, mine);
    u32 away = AddMatch(calendar, ZrDate(2024, 10, 16), 3, other, mine, 2, 2);
    AddMatch(calendar, ZrDate(2024, 11, 1), 4, mine, other, 0, 0);
    ZrCalendarData::Matches matches;
    ZrCalendarData(calendar).GetUserMatchesOfMonth(10, &matches);
    EXPECT_EQ(ZrTestRecords(matches), (std::vector<u32>{home, away}));

    // The user's record of the division: made once, with no end-of-season result yet.
    ZrDivisionData d(division);
    ZrDbRowRef record = d.GetUserSquadDivisionRecord();
    ASSERT_FALSE(record.IsEmpty());
    EXPECT_EQ(d.GetUserSquadDivisionRecord().m_uRecord, record.m_uRecord);
    EXPECT_EQ(m_pData->GetUserSquadsDivisionsTable()->GetLiveRowCount(), 1u);
    EXPECT_EQ(ZrUserSquadsDivisionsDataTable::GetEndOfSeasonResult(record.m_uRecord),
              ZrDivisionData::NO_END_OF_SEASON_RESULT);
    EXPECT_EQ(ZrUserSquadsDivisionsDataTable::GetUserSquad(record.m_uRecord).m_uRecord, user.m_uRecord);

    // Squads of the division by rating, best first.
    ASSERT_TRUE(ZrTestLoadSimulationConfig());
    Enter(division, mine);
    Enter(division, other);
    u32 third = AddSquad(u"Third");
    Enter(division, third);
    for (u32 i = 0; i < 14; ++i) {
        for (u32 squad : {other, third}) {
            u32 p = AddSquadPlayer(squad, squad * 100 + i);
            ZrPlayersDataTable::SetFirstRole(p, i < 2 ? 64 : i < 7 ? 65 : i < 11 ? 66 : 67);
            for (u32 s = 0; s < 16; ++s)
                ZrDataTable::WriteUint(m_pData->GetPlayersTable()->GetColumn(19 + s), p, squad == other ? 90 : 30);
        }
    }
    std::vector<ZrSquadData> squads;
    d.GetSquadsByRating(&squads);
    ASSERT_EQ(squads.size(), 3u);
    EXPECT_EQ(squads[0].GetRecord(), other);
    for (size_t i = 1; i < squads.size(); ++i)
        EXPECT_GE(squads[i - 1].ComputeRating(0, true, true), squads[i].ComputeRating(0, true, true));
}
