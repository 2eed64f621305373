// ZrDivisionManager_bench: the whole 2013 season of the default world, every division played day by day through the
// division manager, then the transfer window and the start of the 2014 season, in the world at 1, 2 and 4 times its
// nations, in one run (world generation excluded). Counters give the cost per simulated match at each scale (goal: at
// most 400 us on an idle machine), "per_match_4x_vs_1x" (goal: at most 1.2), "season_4x_vs_1x" and "lua_share_Nx",
// the share of the season's time spent inside the competition scripts, measured by timing every outermost protected
// Lua call (the link wraps lua_pcall for the benchmarks). A second benchmark plays the 1x season with the scripts'
// instruction budget and without it, alternately in one run: "lua_hook_vs_none" is the cost of the budget's counting
// hook inside the scripts (goal: at most 1.05).
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "data/ZrDataCache.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "db/ZrDb.h"
#include "io/ZrMemStream.h"
#include "data/ZrCalendarMatchData.h"
#include "season/ZrDivisionManager.h"
#include "data/ZrSimulationConfig.h"
#include "tests/ZrTestDataImages.h"
#include "tools/ZrBenchWorld.h"
#include "tools/world/ZrWorldDescription.h"
#include "tools/world/ZrWorldGenerator.h"
#include "tools/world/ZrWorldWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

struct lua_State;
extern "C" int __real_lua_pcall(lua_State* state, int args, int results, int handler);

namespace
{
constexpr u32 MANAGER_SCALES[] = {1, 2, 4};

// Time inside Lua: outermost protected calls only, since a script may call back into native code and Lua again.
u32 s_uLuaDepth = 0;
double s_fLuaSeconds = 0.0;
} // namespace

extern "C" int __wrap_lua_pcall(lua_State* state, int args, int results, int handler)
{
    if (s_uLuaDepth++ != 0) {
        const int status = __real_lua_pcall(state, args, results, handler);
        --s_uLuaDepth;
        return status;
    }
    const auto start = std::chrono::steady_clock::now();
    const int status = __real_lua_pcall(state, args, results, handler);
    s_fLuaSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    --s_uLuaDepth;
    return status;
}

namespace
{
struct ManagerRun
{
    double m_fSeconds = 0.0;
    double m_fLuaSeconds = 0.0;
    u32 m_uMatches = 0;
};

// Starts the season and plays it as the club's simulation will, up to the transfer window.
bool PlayWholeSeason(ManagerRun* run)
{
    ZrRefPtr<ZrDivisionManager> manager = ZrBenchNewManager();
    s_fLuaSeconds = 0.0;
    const auto start = std::chrono::steady_clock::now();
    const bool next = ZrBenchPlaySeasonAndTurn(manager.Get());
    run->m_fSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run->m_fLuaSeconds += s_fLuaSeconds;
    if (!next)
        return false;
    for (u32 i = 0; i < manager->GetDivisionCount(); ++i) {
        ZrDbRowVector matches;
        ZrCalendarMatchesDataTable::SelectByCalendar(
            manager->GetDivisionAt(i)->m_kDivisionData.GetCalendarOfYear(2013).GetRow(), &matches);
        for (const ZrDbRowRef& m : matches)
            run->m_uMatches += ZrCalendarMatchData(m.m_uRecord).IsPlayed() ? 1 : 0;
    }
    manager->ClearDivisions();
    return true;
}

// The data model, the game's simulation configuration and its pitch boxes; false (the benchmark skipped) when they
// do not load.
bool StartSeasonBench(benchmark::State& state, ZrFormationInformation* boxes)
{
    if (ZrBenchStartSeasonData(boxes))
        return true;
    state.SkipWithError("the game's configuration or pitch boxes did not load");
    return false;
}

void BM_WholeSeasonByScale(benchmark::State& state)
{
    ZrFormationInformation boxes;
    if (!StartSeasonBench(state, &boxes))
        return;
    constexpr u32 SCALES = sizeof(MANAGER_SCALES) / sizeof(MANAGER_SCALES[0]);
    ManagerRun runs[SCALES];
    for (auto _ : state) {
        for (u32 w = 0; w < SCALES; ++w) {
            state.PauseTiming();
            if (!ZrBenchLoadWorld(MANAGER_SCALES[w], boxes)) {
                state.SkipWithError("a world did not load");
                return;
            }
            state.ResumeTiming();
            if (!PlayWholeSeason(&runs[w])) {
                state.SkipWithError("the season did not start");
                return;
            }
        }
    }
    double perMatch[SCALES];
    for (u32 w = 0; w < SCALES; ++w) {
        const std::string scale = std::to_string(MANAGER_SCALES[w]) + "x";
        perMatch[w] = runs[w].m_fSeconds * 1e6 / double(runs[w].m_uMatches ? runs[w].m_uMatches : 1);
        state.counters["per_match_us_" + scale] = perMatch[w];
        state.counters["matches_" + scale] = double(runs[w].m_uMatches) / double(state.iterations());
        state.counters["season_s_" + scale] = runs[w].m_fSeconds / double(state.iterations());
        state.counters["lua_share_" + scale] = runs[w].m_fLuaSeconds / runs[w].m_fSeconds;
    }
    state.counters["season_4x_vs_1x"] = runs[SCALES - 1].m_fSeconds / runs[0].m_fSeconds;
    state.counters["per_match_4x_vs_1x"] = perMatch[SCALES - 1] / perMatch[0];
}
BENCHMARK(BM_WholeSeasonByScale)->Unit(benchmark::kSecond)->Iterations(1);

void BM_ScriptBudgetCost(benchmark::State& state)
{
    ZrFormationInformation boxes;
    if (!StartSeasonBench(state, &boxes))
        return;
    const u32 budget = ZrSettings::GetUintUnsafe("ZR_SCRIPT_LUA_INSTRUCTION_BUDGET");
    ManagerRun runs[2]; // 0: no budget (no hook), 1: the default budget
    for (auto _ : state) {
        for (u32 round = 0; round < 4; ++round) {
            const u32 which = round % 2;
            state.PauseTiming();
            ZrRandomizer::SeedAll();
            ZrSettings::SetUintUnsafe("ZR_SCRIPT_LUA_INSTRUCTION_BUDGET", which ? budget : 0);
            if (!ZrBenchLoadWorld(1, boxes)) {
                state.SkipWithError("the world did not load");
                return;
            }
            state.ResumeTiming();
            if (!PlayWholeSeason(&runs[which])) {
                state.SkipWithError("the season did not start");
                return;
            }
        }
    }
    ZrSettings::SetUintUnsafe("ZR_SCRIPT_LUA_INSTRUCTION_BUDGET", budget);
    state.counters["lua_s_none"] = runs[0].m_fLuaSeconds;
    state.counters["lua_s_hook"] = runs[1].m_fLuaSeconds;
    state.counters["lua_hook_vs_none"] = runs[1].m_fLuaSeconds / runs[0].m_fLuaSeconds;
    state.counters["season_hook_vs_none"] = runs[1].m_fSeconds / runs[0].m_fSeconds;
}
BENCHMARK(BM_ScriptBudgetCost)->Unit(benchmark::kSecond)->Iterations(1);
} // namespace
