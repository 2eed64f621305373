// ZrSeasonSimulation_bench: one league season of the default world simulated day by day, in the world at 1 and at
// 4 times its nations, in one run. Counters give the cost per match at each scale, "per_match_4x_vs_1x" (goal: at
// most 1.5, as every select of a match goes through an index) and "lua_share", the share of the season's time
// spent in the competition script's "CalcYellowCard" (its calls counted, at the cost of a timed call).
#include "core/ZrRandomizer.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "data/ZrDataCache.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadGroupData.h"
#include "db/ZrDb.h"
#include "io/ZrMemStream.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrScriptObject.h"
#include "data/ZrCalendarMatchData.h"
#include "season/ZrDivision.h"
#include "data/ZrSimulationConfig.h"
#include "season/simulation/ZrMatchSimulator.h"
#include "tests/ZrTestDataImages.h"
#include "tools/ZrBenchWorld.h"
#include "tools/world/ZrWorldDescription.h"
#include "tools/world/ZrWorldGenerator.h"
#include "tools/world/ZrWorldWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace
{
constexpr u32 SEASON_SCALES[] = {1, 4};

struct SeasonRun
{
    double m_fSeconds = 0.0;
    u32 m_uMatches = 0;
    u32 m_uScriptCalls = 0;
    double m_fSecondsPerCall = 0.0;
};

// Starts the first league's 2013 season and simulates it day by day; false when it cannot start.
bool SimulateFirstLeague(SeasonRun* run)
{
    ZrDataTable* divisions = ZrDivisionsDataTable::GetBound();
    for (u32 i = 0; i < divisions->GetRowCount(); ++i) {
        const ZrDbRowRef row = divisions->GetRowAt(i);
        if (row.IsEmpty() || ZrDivisionsDataTable::GetDivisionType(row.m_uRecord) != ZrDivision::TYPE_LEAGUE)
            continue;
        ZrString16 dir;
        dir.FromUtf8(BTV_WORLD_DIR "/../Scripts/Simulation/");
        ZrPath path(dir);
        path.AppendText(ZrDivisionsDataTable::GetScriptName(row.m_uRecord));
        ZrRefPtr<ZrDivision> division = new (ZrAllocator::Alloc(sizeof(ZrDivision), alignof(ZrDivision))) ZrDivision();
        division->Init(path, row, false);
        if (!ZrSquadGroupData::InitForDivision(ZrDivisionData(row.m_uRecord), 2013) || !division->StartSeason(2013))
            return false;
        ZrDbRowVector matches;
        ZrCalendarMatchesDataTable::SelectByCalendar(division->GetCalendar(), &matches);
        std::set<u64> days;
        for (const ZrDbRowRef& m : matches)
            days.insert(ZrCalendarMatchesDataTable::GetDate(m.m_uRecord).m_uDate);
        auto start = std::chrono::steady_clock::now();
        for (u64 day : days)
            division->GetMatchSimulator()->SimulateMatchesOfDay(ZrDate::FromPacked(day));
        run->m_fSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run->m_uMatches += u32(matches.size());
        // One "CalcYellowCard" call per booked player of a match.
        for (const ZrDbRowRef& m : matches) {
            ZrDbRowVector rows;
            ZrCalendarMatchData(m.m_uRecord).GetStatistics(&rows);
            std::set<u32> booked;
            for (const ZrDbRowRef& r : rows)
                if (ZrMatchesStatisticsDataTable::GetAction(r.m_uRecord) == ZrCalendarMatchData::ACTION_YELLOW_CARD)
                    booked.insert(ZrMatchesStatisticsDataTable::GetPlayer(r.m_uRecord).m_uRecord);
            run->m_uScriptCalls += u32(booked.size());
        }
        ZrRefPtr<ZrScriptObject> script = division->GetScript();
        constexpr u32 CALLS = 2000;
        start = std::chrono::steady_clock::now();
        for (u32 c = 0; c < CALLS && script; ++c) {
            u8 bookings = u8(c % 8);
            ZrRttiArg arg, answer;
            ZrRttiArg::SetResult(ZrRttiType<u8>::Get(), &arg, &bookings);
            benchmark::DoNotOptimize(script->CallFunction("CalcYellowCard", &arg, 1, ZrRttiType<bool>::Get(), &answer));
        }
        run->m_fSecondsPerCall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / CALLS;
        return true;
    }
    return false;
}

void BM_LeagueSeasonByScale(benchmark::State& state)
{
    ZrTestStartDataModel();
    ZrRandomizer::SeedAll();
    ZrFormationInformation boxes;
    if (!ZrBenchLoadSimulationData(&boxes)) {
        state.SkipWithError("the game's configuration or pitch boxes did not load");
        return;
    }
    SeasonRun runs[2];
    for (auto _ : state) {
        for (u32 w = 0; w < 2; ++w) {
            state.PauseTiming();
            if (!ZrBenchLoadWorld(SEASON_SCALES[w], boxes)) {
                state.SkipWithError("a world did not load");
                return;
            }
            state.ResumeTiming();
            if (!SimulateFirstLeague(&runs[w])) {
                state.SkipWithError("the league season did not start");
                return;
            }
        }
    }
    double perMatch[2];
    for (u32 w = 0; w < 2; ++w) {
        perMatch[w] = runs[w].m_fSeconds * 1e6 / double(runs[w].m_uMatches ? runs[w].m_uMatches : 1);
        state.counters["per_match_us_" + std::to_string(SEASON_SCALES[w]) + "x"] = perMatch[w];
    }
    state.counters["per_match_4x_vs_1x"] = perMatch[1] / perMatch[0];
    state.counters["lua_share"] = runs[0].m_uScriptCalls * runs[0].m_fSecondsPerCall / runs[0].m_fSeconds;
}
BENCHMARK(BM_LeagueSeasonByScale)->Unit(benchmark::kMillisecond)->Iterations(2);
} // namespace
