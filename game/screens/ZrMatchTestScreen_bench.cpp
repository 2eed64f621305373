// ZrMatchTestScreen benchmark (by hand): headless, on the build's default world, the user's first 20 calendar matches
// each played as a skipped match day (the screen loads, fades in, skips, saves and ends the day) against the same 20
// matches simulated and recorded through the season's simulation alone. The goal: a match day at most 10x the
// simulation of its match.
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrSystem.h"
#include "game/app/ZrGameApplication.h"
#include "game/flow/ZrPhaseDirector.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "tests/ZrTestHeadlessRun.h"
#include "tests/ZrTestMatchDay.h"
#include "tests/ZrTestProviders.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr u32 MATCH_DAYS = 20;
const std::string kBenchWorld = std::string(BTV_BENCH_SCRATCH_DIR) + "/gamedata";
const std::string kBenchData = std::string(BTV_WORLD_DIR) + "/..";

// The system once, its saves in a scratch home; then a fresh world with its season and the user's matches.
bool StartWorld(std::unique_ptr<ZrTestProviderScope>* providers, std::vector<u32>* matches)
{
    ZrTestStartHeadlessSystem(BTV_BENCH_SCRATCH_DIR, "match_bench_home", kBenchData);
    // Set at every start: another benchmark of the run may have set the system up with its own settings.
    ZrSettings::SetBool("ZR_DEBUG_AUTOMATIC_MATCH_SKIP", ZrSettings::RIGHTS_CONFIG, true);
    ZrSettings::SetUint("ZR_MATCH_CROWD_NUMBER", ZrSettings::RIGHTS_CONFIG, 0);
    ZrRandomizer::SeedAll();
    if (!ZrTestLoadGameDatabases(kBenchWorld))
        return false;
    providers->reset();
    *providers = std::make_unique<ZrTestProviderScope>();
    (*providers)->m_pGame->m_kDate = ZrDate(2013, 7, 1, 10, 0);
    (*providers)->m_pGame->m_iSeasonYear = 2013;
    if (ZrTestStartMatchCareer(2013, matches) == 0 || matches->empty())
        return false;
    // The league's matches only: the day's screen plays the match of the division of the user's next match.
    const auto division = [](u32 match) {
        return ZrCalendarsDataTable::GetDivision(ZrCalendarMatchesDataTable::GetCalendar(match).m_uRecord).m_uRecord;
    };
    const u32 league = division(matches->front());
    std::vector<u32> kept;
    for (u32 match : *matches)
        if (division(match) == league)
            kept.push_back(match);
    *matches = kept;
    return matches->size() >= MATCH_DAYS;
}

void BM_MatchDaySkipped(benchmark::State& state)
{
    std::unique_ptr<ZrTestProviderScope> providers;
    std::vector<u32> matches;
    for (auto _ : state) {
        state.PauseTiming();
        if (!StartWorld(&providers, &matches)) {
            state.SkipWithError("the default world could not be loaded");
            return;
        }
        state.ResumeTiming();
        for (u32 i = 0; i < MATCH_DAYS; ++i) {
            providers->m_pGame->m_kDate = ZrCalendarMatchesDataTable::GetDate(matches[i]);
            ZrRefPtr<ZrTestDayMatchScreen> screen(new ZrTestDayMatchScreen());
            screen->m_kDay = ZrCalendarMatchesDataTable::GetDate(matches[i]);
            screen->m_iMatchSource = ZrMatchTestScreen::MATCH_SOURCE_CALENDAR;
            screen->BeginLoad(nullptr);
            screen->StartRunning();
            screen->OnSwitchCompleted();
            ZrUpdateContext context;
            for (u32 step = 0; step < 40 && !(screen->GetPhaseDirector() && screen->GetPhaseDirector()->IsSkippingPhase());
                 ++step)
                screen->Frame(context);
            screen->Frame(context);
            screen->BeginUnload(true);
        }
    }
    state.counters["match_days"] = benchmark::Counter(f64(MATCH_DAYS) * f64(state.iterations()));
}
BENCHMARK(BM_MatchDaySkipped)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MatchSimulatedBySeasonEngine(benchmark::State& state)
{
    std::unique_ptr<ZrTestProviderScope> providers;
    std::vector<u32> matches;
    for (auto _ : state) {
        state.PauseTiming();
        if (!StartWorld(&providers, &matches)) {
            state.SkipWithError("the default world could not be loaded");
            return;
        }
        ZrRefPtr<ZrLevel> level(new ZrLevel());
        ZrRefPtr<ZrTimeManagementComponent> time(new ZrTimeManagementComponent());
        ZrRefPtr<ZrGameTimer> timer(new ZrGameTimer());
        timer->SetStartDate(ZrCalendarMatchesDataTable::GetDate(matches[0]));
        timer->SetDate(ZrCalendarMatchesDataTable::GetDate(matches[0]));
        time->SetGameTimer(timer.Get());
        level->AttachComponent(time.Get());
        ZrRefPtr<ZrSimulationComponent> simulation(new ZrSimulationComponent());
        level->AttachComponent(simulation.Get());
        state.ResumeTiming();
        for (u32 i = 0; i < MATCH_DAYS; ++i) {
            timer->SetDate(ZrCalendarMatchesDataTable::GetDate(matches[i]));
            providers->m_pGame->m_kDate = ZrCalendarMatchesDataTable::GetDate(matches[i]);
            simulation->SimulateUserMatch(matches[i], 0);
        }
        state.PauseTiming();
        level->DetachAllComponents(false);
        ZrTestDispatchEvents();
        state.ResumeTiming();
    }
    state.counters["match_days"] = benchmark::Counter(f64(MATCH_DAYS) * f64(state.iterations()));
}
BENCHMARK(BM_MatchSimulatedBySeasonEngine)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
