// ZrCompetitionScreens_bench: the competitions screen's views of the user's league in the default world after five
// match days (the table through OrderChart, every fixtures page, the statistics over the season's history rows) and a
// 30-player club information list, against the same database reads and OrderChart calls made directly without the
// screens, in one run. Counter "screens_vs_direct" (goal: at most 2).
// Run: btv_bench --benchmark_filter=CompetitionScreens
#include "data/ZrCalendarData.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrPlayerData.h"
#include "data/ZrRowWrappers.h"
#include "data/ZrSquadData.h"
#include "data/ZrSquadGroupData.h"
#include "data/ZrStatusData.h"
#include "db/ZrIntroSort.h"
#include "screens/club/ZrCompetitionView.h"
#include "screens/club/ZrGuiInterfaceClubInfo.h"
#include "screens/club/ZrGuiInterfaceCompetition.h"
#include "screens/club/ZrPlayerSorting.h"
#include "season/ZrDivision.h"
#include "season/ZrDivisionManager.h"
#include "season/simulation/ZrMatchSimulator.h"
#include "tools/ZrBenchWorld.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
constexpr u32 LIST_PLAYERS = 30;

struct League
{
    ZrDbRowRef m_kDivision{0, 0};
    ZrDivision* m_pLive = nullptr;
    ZrDbRowRef m_kUser{0, 0};
    ZrDbRowRef m_kClub{0, 0};
};

// The first game league with a calendar; its first squad is the user's; the club of the list holds 30 players (the
// user's squad topped up from the free players when it has fewer).
bool FindLeague(ZrDivisionManager* manager, League* out)
{
    for (u32 i = 0; i < manager->GetDivisionCount() && out->m_kDivision.IsEmpty(); ++i) {
        ZrDivision* division = manager->GetDivisionAt(i);
        const u32 record = division->m_kDivisionData.GetRecord();
        if (ZrDivisionsDataTable::GetDivisionType(record) == 1 && ZrDivisionsDataTable::GetGameDivision(record) &&
            !division->m_kDivisionData.GetCurrentCalendar().IsNull()) {
            out->m_kDivision = division->m_kDivisionData.GetRow();
            out->m_pLive = division;
        }
    }
    if (out->m_kDivision.IsEmpty())
        return false;
    std::vector<ZrSquadData> squads;
    ZrDivisionData::CollectFilteredRows(ZrDivisionData(out->m_kDivision.m_uRecord), &squads);
    if (squads.empty())
        return false;
    out->m_kUser = squads.front().GetRow();
    out->m_kClub = out->m_kUser;
    ZrPlayerList players;
    squads.front().GetPlayers(players);
    ZrPlayersDataTable* table = ZrPlayersDataTable::GetBound();
    for (u32 slot = 0; slot < table->GetRowCount() && players.size() < LIST_PLAYERS; ++slot) {
        const ZrDbRowRef row = table->GetRowAt(slot);
        if (!row.IsEmpty() && ZrPlayersDataTable::GetSquad(row.m_uRecord).IsEmpty()) {
            ZrPlayersDataTable::SetSquad(row.m_uRecord, out->m_kClub);
            players.emplace_back(row.m_uRecord);
        }
    }
    return players.size() >= LIST_PLAYERS;
}

double ScreensPass(ZrDivisionManager* manager, const League& league)
{
    const auto start = std::chrono::steady_clock::now();
    ZrRefPtr<ZrGuiInterfaceCompetition> screen(new ZrGuiInterfaceCompetition());
    screen->SetDivisionManager(manager);
    screen->SetUserSquad(league.m_kUser);
    // The country shows the competition of the user's last match, as the screen opens; another one is chosen.
    screen->SelectCountry(ZrDivisionsDataTable::GetNation(league.m_kDivision.m_uRecord));
    if (!(screen->GetSelectedCompetition() == league.m_kDivision))
        screen->SelectCompetition(league.m_kDivision);
    size_t seen = 0;
    if (auto* fixtures = static_cast<ZrCompetitionFixturesView*>(screen->GetView(ZrGuiInterfaceCompetition::TAB_FIXTURES))) {
        while (fixtures->GetPage() > 1)
            fixtures->StepLeft();
        for (;;) {
            seen += fixtures->GetPageScores().size();
            if (fixtures->GetPage() >= fixtures->GetLastPage())
                break;
            fixtures->StepRight();
        }
    }
    if (auto* statistics =
            static_cast<ZrCompetitionStatisticsView*>(screen->GetView(ZrGuiInterfaceCompetition::TAB_STATISTICS)))
        seen += statistics->GetRows(ZrCompetitionStatisticsView::CATEGORY_GOALS).size();
    ZrRefPtr<ZrGuiInterfaceClubInfo> info(new ZrGuiInterfaceClubInfo(nullptr, league.m_kClub));
    info->Prepare();
    seen += info->GetRows().size();
    benchmark::DoNotOptimize(seen);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double DirectPass(const League& league)
{
    const auto start = std::chrono::steady_clock::now();
    size_t seen = 0;
    const ZrDivisionData division(league.m_kDivision.m_uRecord);
    // The table.
    std::vector<ZrRoundData> rounds;
    division.GetRounds(&rounds);
    if (!rounds.empty()) {
        ZrDbRowVector groups;
        ZrDivisionData::GetGroupsOfRound(rounds[0].GetRow(), &groups);
        for (const ZrDbRowRef& group : groups) {
            std::vector<ZrSquadGroupData> chart;
            ZrDivisionData::GetSquadGroups(group, division, league.m_pLive->m_uiYear, &chart);
            league.m_pLive->GetMatchSimulator()->OrderChart(league.m_pLive, &chart, false);
            for (const ZrSquadGroupData& row : chart) {
                const ZrDbRowRef squad = ZrSquadsGroupsDataTable::GetSquad(row.GetRecord());
                u8 logo[48] = {};
                ZrSquadData(squad.m_uRecord).GetLogo(logo);
                seen += ZrSquadsDataTable::GetName(squad.m_uRecord).Length() + logo[0] +
                        ZrCompetitionView::LastResults(league.m_kDivision, squad, 5, 5).size();
            }
        }
    }
    // Every match day's fixtures with their names and scores.
    const ZrCalendarData calendar = division.GetCurrentCalendar();
    for (u32 day = 1; day < 256; ++day) {
        ZrCalendarData::Matches matches;
        calendar.GetMatchesOfDay(day, &matches);
        if (matches.empty())
            break;
        for (const ZrCalendarMatchData& match : matches) {
            const ZrSquadData home(ZrCalendarMatchesDataTable::GetSquadHome(match.GetRecord()).m_uRecord);
            const ZrSquadData away(ZrCalendarMatchesDataTable::GetSquadAway(match.GetRecord()).m_uRecord);
            u8 homeLogo[48] = {}, awayLogo[48] = {};
            home.GetLogo(homeLogo);
            away.GetLogo(awayLogo);
            seen += ZrCompetitionFixturesView::ScoreText(match).Length() + homeLogo[0] + awayLogo[0] +
                    home.GetName().Length() + away.GetName().Length();
        }
    }
    // The statistics: the season's history rows sorted by goals, assists and rating.
    const u32 year = calendar.IsNull() ? 0 : ZrCalendarsDataTable::GetYear(calendar.GetRecord());
    std::vector<ZrPlayerHistoryData> records;
    division.GetPlayerHistories(&records, year);
    using H = ZrPlayersHistoryDataTable;
    std::vector<ZrPlayerHistoryData> sorted = records;
    ZrIntroSort(sorted.data(), u32(sorted.size()), [](const ZrPlayerHistoryData& a, const ZrPlayerHistoryData& b) {
        return H::GetTotGoals(a.GetRecord()) < H::GetTotGoals(b.GetRecord());
    });
    sorted = records;
    ZrIntroSort(sorted.data(), u32(sorted.size()), [](const ZrPlayerHistoryData& a, const ZrPlayerHistoryData& b) {
        return H::GetTotAssists(a.GetRecord()) < H::GetTotAssists(b.GetRecord());
    });
    sorted = records;
    ZrIntroSort(sorted.data(), u32(sorted.size()), [](const ZrPlayerHistoryData& a, const ZrPlayerHistoryData& b) {
        return H::GetRating(a.GetRecord()) < H::GetRating(b.GetRecord());
    });
    seen += sorted.size();
    // The club's players by shirt number, each row's cells read.
    ZrPlayerList players;
    ZrSquadData(league.m_kClub.m_uRecord).GetPlayers(players);
    SortPlayerList(players, PLAYER_SORT_SHIRT_NUMBER, false);
    for (const ZrPlayerData& p : players)
        seen += p.GetShirtNumber() + p.GetDisplayName().Length() + ZrPlayerData::GetRoleLabel(p.GetFirstRole()).Length() +
                u32(p.GetBestRoleRating(0) > 0.0f) + u32(p.GetNationality().IsNull());
    benchmark::DoNotOptimize(seen);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CompetitionScreensAgainstDirectReads(benchmark::State& state)
{
    ZrFormationInformation boxes;
    if (!ZrBenchStartSeasonData(&boxes) || !ZrBenchLoadWorld(1, boxes)) {
        state.SkipWithError("the default world did not load");
        return;
    }
    ZrRefPtr<ZrDivisionManager> manager = ZrBenchNewManager();
    League league;
    if (!manager->StartSeason(2013) || !FindLeague(manager.Get(), &league)) {
        state.SkipWithError("no league with a calendar and a 30-player club");
        return;
    }
    // Five match days of the league played.
    ZrDate day(2013, 7, 1);
    u8 matchDay = 0;
    while (day < ZrDate(2014, 7, 1) && matchDay < 6) {
        ZrBenchPlayDay(manager.Get(), &day);
        ZrStatusData::SetCurrentDate(day);
        ZrDivisionData(league.m_kDivision.m_uRecord).GetCurrentMatchDay(&matchDay);
    }
    double screens = 0.0, direct = 0.0;
    for (auto _ : state) {
        // Alternated, so that neither pays the other's first touch of the rows.
        direct += DirectPass(league);
        screens += ScreensPass(manager.Get(), league);
    }
    state.counters["screens_ms"] = screens * 1e3 / double(state.iterations());
    state.counters["direct_ms"] = direct * 1e3 / double(state.iterations());
    state.counters["screens_vs_direct"] = direct > 0.0 ? screens / direct : 0.0;
}
BENCHMARK(BM_CompetitionScreensAgainstDirectReads)->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace
