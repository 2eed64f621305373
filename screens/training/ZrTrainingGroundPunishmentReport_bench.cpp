// ZrTrainingGroundPunishmentReport benchmark (by hand): the build's world with 30 days of violations of the user's
// squad (each player's PlayerViolations row, three PlayerDailyViolations rows a day), the report filled as the ground
// rules screen opens it (the squad's players, the first player's counts, the seven leaders, today's list and the seven
// day buttons), against a plain loop over the same rows computing the same counts, leaders and day's rows. The bar:
// within 2 times.
// Run: btv_bench --benchmark_filter=PunishmentReport
#include "core/ZrDate.h"
#include "core/ZrLibraryModule.h"
#include "core/ZrLogger.h"
#include "game/app/ZrAppScreensModule.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "screens/training/ZrTrainingGroundPunishmentReport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestBuildWorld.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
const ZrDate REPORT_BENCH_TODAY(2013, 9, 9, 9, 0);

// The world once per process, with the month's violations written as the punishments director writes them.
bool StartReportBench()
{
    static bool s_bStarted = false, s_bReady = false;
    if (s_bStarted)
        return s_bReady;
    s_bStarted = true;
    ZrLogger::Create();
    ZrTestStartSceneFramework();
    ZrLibraryModule::Start(GetApplicationModule());
    if (!ZrTestLoadGameDatabases(BTV_GAMEDATA_BUILD_DIR))
        return false;
    // The user's club as a new career takes it.
    if (ZrUserSquadData::GetCurrent().IsNull()) {
        const u32 squad = ZrTestFirstPlayedLeagueSquad();
        ZrDataTable* users = ZrUserSquadsDataTable::GetBound();
        if (!squad || !users)
            return false;
        ZrUserSquadsDataTable::SetSquad(users->CreateRow().m_uRecord, ZrDbRowRef::FromRecord(squad));
    }
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    if (user.IsNull())
        return false;
    ZrPlayerList players;
    user.GetSquad().GetPlayers(players);
    ZrDataTable* violations = ZrPlayerViolationsDataTable::GetBound();
    ZrDataTable* daily = ZrPlayerDailyViolationsDataTable::GetBound();
    if (players.empty() || !violations || !daily)
        return false;
    using V = ZrPlayerViolationsDataTable;
    using D = ZrPlayerDailyViolationsDataTable;
    for (size_t i = 0; i < players.size(); ++i) {
        const ZrDbRowRef row = violations->CreateRow();
        V::SetPlayer(row.m_uRecord, ZrDbRowRef::FromRecord(players[i].GetRecord()));
        V::SetViolentBehaviour(row.m_uRecord, u32(i % 5));
        V::SetLateness(row.m_uRecord, u32(i % 7));
        V::SetNocare(row.m_uRecord, u32(i % 3));
        V::SetRespectOfTheTeam(row.m_uRecord, u32(i % 4));
        V::SetTotViolations(row.m_uRecord, u32(i % 5 + i % 7 + i % 3 + i % 4));
        V::SetTotPunished(row.m_uRecord, u32(i % 6));
    }
    for (u32 day = 0; day < 30; ++day) {
        const ZrDate date = ZrTrainingGroundPunishmentReport::DayBefore(REPORT_BENCH_TODAY, day);
        for (u32 k = 0; k < 3; ++k) {
            const ZrDbRowRef row = daily->CreateRow();
            D::SetPlayer(row.m_uRecord, ZrDbRowRef::FromRecord(players[(day * 3 + k) % players.size()].GetRecord()));
            D::SetDay(row.m_uRecord, u8(date.GetMonthDay()));
            D::SetDayIndex(row.m_uRecord, date.Date());
            D::SetViolatedRule(row.m_uRecord, u8(1u << (k + day) % 4));
            D::SetPunishment(row.m_uRecord, u8(k));
        }
    }
    s_bReady = true;
    return true;
}
} // namespace

static void BM_PunishmentReportFill(benchmark::State& state)
{
    if (!StartReportBench()) {
        state.SkipWithError("no world");
        return;
    }
    for (auto _ : state) {
        ZrTrainingGroundPunishmentReport report;
        report.Fill(REPORT_BENCH_TODAY);
        benchmark::DoNotOptimize(report.GetDailyRows().size());
    }
}
BENCHMARK(BM_PunishmentReportFill);

static void BM_PunishmentReportPlainQueries(benchmark::State& state)
{
    if (!StartReportBench()) {
        state.SkipWithError("no world");
        return;
    }
    using V = ZrPlayerViolationsDataTable;
    using D = ZrPlayerDailyViolationsDataTable;
    ZrDataTable* violations = V::GetBound();
    ZrDataTable* daily = D::GetBound();
    const u32 columns[7] = {V::COLUMN_TOT_VIOLATIONS, V::COLUMN_TOT_PUNISHED, V::COLUMN_TOT_VIOLATIONS,
                            V::COLUMN_VIOLENT_BEHAVIOUR, V::COLUMN_LATENESS, V::COLUMN_NOCARE,
                            V::COLUMN_RESPECT_OF_THE_TEAM};
    for (auto _ : state) {
        ZrPlayerList players;
        ZrUserSquadData::GetCurrent().GetSquad().GetPlayers(players);
        ZrDbRowVector mine;
        V::SelectByPlayer(ZrDbRowRef::FromRecord(players[0].GetRecord()), &mine);
        u32 counts[4] = {};
        if (!mine.empty()) {
            counts[0] = V::GetViolentBehaviour(mine[0].m_uRecord);
            counts[1] = V::GetRespectOfTheTeam(mine[0].m_uRecord);
            counts[2] = V::GetNocare(mine[0].m_uRecord);
            counts[3] = V::GetLateness(mine[0].m_uRecord);
        }
        benchmark::DoNotOptimize(counts);
        for (u32 l = 0; l < 7; ++l) {
            u32 best = 0, bestValue = 0;
            for (u32 slot = 0, n = violations->GetRowCount(); slot < n; ++slot) {
                const ZrDbRowRef row = violations->GetRowAt(slot);
                if (!row.m_uRecord)
                    continue;
                const u32 value = ZrDataTable::ReadField<u32>(violations->GetColumn(columns[l]), row.m_uRecord);
                if (!best || (l == 0 ? value < bestValue : value > bestValue))
                    best = row.m_uRecord, bestValue = value;
            }
            benchmark::DoNotOptimize(ZrPlayersDataTable::GetSurname(V::GetPlayer(best).m_uRecord));
        }
        std::vector<ZrString16> rows;
        for (u32 slot = 0, n = daily->GetRowCount(); slot < n; ++slot) {
            const ZrDbRowRef row = daily->GetRowAt(slot);
            if (row.m_uRecord && D::GetDayIndex(row.m_uRecord) == REPORT_BENCH_TODAY.Date())
                rows.push_back(ZrPlayersDataTable::GetSurname(D::GetPlayer(row.m_uRecord).m_uRecord));
        }
        for (u32 n = 0; n < 7; ++n) {
            const ZrDate day = ZrTrainingGroundPunishmentReport::DayBefore(REPORT_BENCH_TODAY, n);
            benchmark::DoNotOptimize(day.GetWeekDayName(1));
        }
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_PunishmentReportPlainQueries);
