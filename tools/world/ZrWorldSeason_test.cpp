// Generated-world season tests: every league of the small world starts its season through its bundled script, with
// its squads entered in its group, and is simulated day by day until its round is complete; the table, the scores,
// the statistics rows and the season history then agree.
#include "data/ZrDataQuery.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerDataVolatile.h"
#include "data/ZrSquadGroupData.h"
#include "season/ZrCalendarMatchData.h"
#include "season/ZrDivision.h"
#include "season/simulation/ZrMatchSimulator.h"
#include "tests/ZrTestGeneratedWorld.h"

#include <map>
#include <set>

namespace
{
using WorldSeasonTest = ZrTestGeneratedWorld;
using SeasonMatches = ZrCalendarMatchesDataTable;

ZrPath SeasonScript(const ZrDivisionData& division)
{
    ZrString16 text;
    text.FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Simulation/");
    ZrPath path(text);
    path.AppendText(ZrDivisionsDataTable::GetScriptName(division.GetRecord()));
    return path;
}
} // namespace

TEST_F(WorldSeasonTest, EveryLeagueOfTheSmallWorldPlaysItsSeason)
{
    ZrWorldDescription description;
    LoadWorld("World/Small.xml", &description);
    ASSERT_FALSE(HasFatalFailure());
    constexpr u32 YEAR = 2013;
    ZrDataTable* divisions = ZrDivisionsDataTable::GetBound();
    u32 leagues = 0;
    for (u32 i = 0; i < divisions->GetRowCount(); ++i) {
        const ZrDbRowRef row = divisions->GetRowAt(i);
        if (row.IsEmpty() || ZrDivisionsDataTable::GetDivisionType(row.m_uRecord) != ZrDivision::TYPE_LEAGUE)
            continue;
        ++leagues;
        const ZrDivisionData data(row.m_uRecord);
        ZrRefPtr<ZrDivision> division = new (ZrAllocator::Alloc(sizeof(ZrDivision), alignof(ZrDivision))) ZrDivision();
        division->Init(SeasonScript(data), row, false);
        ASSERT_TRUE(ZrSquadGroupData::InitForDivision(data, YEAR));
        ASSERT_TRUE(division->StartSeason(YEAR));
        ZrMatchSimulator* simulator = division->GetMatchSimulator();

        ZrDbRowVector matchRows;
        SeasonMatches::SelectByCalendar(division->GetCalendar(), &matchRows);
        std::set<u64> days;
        for (const ZrDbRowRef& m : matchRows)
            days.insert(SeasonMatches::GetDate(m.m_uRecord).m_uDate);
        ASSERT_FALSE(days.empty());
        for (u64 day : days) {
            EXPECT_FALSE(division->CheckRoundCompleted());
            simulator->SimulateMatchesOfDay(ZrDate::FromPacked(day));
        }
        EXPECT_TRUE(division->CheckRoundCompleted());

        // Scores, games per squad and the statistics rows behind each score.
        const u32 n = division->GetNumSquads();
        std::map<u32, u32> played;
        u32 decisive = 0, drawn = 0, tableGoals = 0;
        for (const ZrDbRowRef& m : matchRows) {
            const ZrCalendarMatchData match(m.m_uRecord);
            ASSERT_TRUE(match.IsPlayed());
            const u32 home = SeasonMatches::GetSquadHome(m.m_uRecord).m_uRecord;
            const u32 away = SeasonMatches::GetSquadAway(m.m_uRecord).m_uRecord;
            ++played[home];
            ++played[away];
            const u32 h = SeasonMatches::GetHomeScore(m.m_uRecord), a = SeasonMatches::GetAwayScore(m.m_uRecord);
            (h == a ? drawn : decisive) += 1;
            tableGoals += h + a;
            ZrDbRowVector stats;
            match.GetStatistics(&stats);
            u32 rowGoals[2] = {0, 0};
            for (const ZrDbRowRef& s : stats) {
                const u16 action = ZrMatchesStatisticsDataTable::GetAction(s.m_uRecord);
                if (action != ZrCalendarMatchData::ACTION_GOAL && action != ZrCalendarMatchData::ACTION_PENALTY_GOAL)
                    continue;
                ++rowGoals[ZrMatchesStatisticsDataTable::GetSquad(s.m_uRecord).m_uRecord == home ? 0 : 1];
                const ZrDbRowRef scorer = ZrMatchesStatisticsDataTable::GetPlayer(s.m_uRecord);
                // Goalkeepers never score.
                EXPECT_NE(ZrPlayerData(scorer.m_uRecord).GetFirstRole() & 3u, 0u);
            }
            EXPECT_EQ(rowGoals[0], h);
            EXPECT_EQ(rowGoals[1], a);
        }
        EXPECT_GT(tableGoals, matchRows.size()) << "about 2.6 goals a match";
        ASSERT_EQ(played.size(), n);
        for (const auto& [squad, games] : played)
            EXPECT_EQ(games, 2 * (n - 1)) << squad;

        // The table.
        std::vector<ZrSquadGroupData> chart;
        ZrDbRowVector groupRows;
        ZrDataQuery(ZrSquadsGroupsDataTable::GetBound())
            .EqualYear(ZrSquadsGroupsDataTable::COLUMN_YEAR, YEAR)
            .Select(&groupRows);
        u32 points = 0, scored = 0, taken = 0;
        for (const ZrDbRowRef& r : groupRows) {
            if (!played.count(ZrSquadsGroupsDataTable::GetSquad(r.m_uRecord).m_uRecord) ||
                ZrSquadsGroupsDataTable::GetGroup(r.m_uRecord).IsEmpty())
                continue;
            chart.emplace_back(r.m_uRecord);
            points += ZrSquadsGroupsDataTable::GetPoint(r.m_uRecord);
            scored += ZrSquadsGroupsDataTable::GetGoalsScored(r.m_uRecord);
            taken += ZrSquadsGroupsDataTable::GetGoalsTaken(r.m_uRecord);
        }
        ASSERT_EQ(chart.size(), n);
        EXPECT_EQ(points, 3 * decisive + 2 * drawn);
        EXPECT_EQ(scored, taken);
        EXPECT_EQ(scored, tableGoals);

        // The scorers' season goals add up to the table's.
        ZrDbRowVector histories;
        ZrDataQuery(ZrPlayersHistoryDataTable::GetBound())
            .Equal(1, row)
            .EqualYear(3, YEAR)
            .Select(&histories);
        u32 historyGoals = 0;
        for (const ZrDbRowRef& hrow : histories)
            historyGoals += ZrPlayersHistoryDataTable::GetTotGoals(hrow.m_uRecord);
        EXPECT_EQ(historyGoals, tableGoals);

        // Ordered: points never rise towards last place, and the places run from 1 to n.
        ASSERT_TRUE(simulator->OrderChart(division.Get(), &chart, false));
        for (u32 k = 1; k < chart.size(); ++k)
            EXPECT_LE(ZrSquadsGroupsDataTable::GetPoint(chart[k - 1].GetRecord()),
                      ZrSquadsGroupsDataTable::GetPoint(chart[k].GetRecord()));
        const ZrSquadData leader(ZrSquadsGroupsDataTable::GetSquad(chart.back().GetRecord()).m_uRecord);
        const ZrSquadData last(ZrSquadsGroupsDataTable::GetSquad(chart.front().GetRecord()).m_uRecord);
        EXPECT_EQ(simulator->GetSquadPosition(division.Get(), leader), 1);
        EXPECT_EQ(simulator->GetSquadPosition(division.Get(), last), n);
    }
    EXPECT_GT(leagues, 0u);
}
