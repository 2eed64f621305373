// ZrPlaygroundTestScreen benchmark (by hand): headless with a fixed time step, on the build's default world, a new
// career started as the main menu starts one (the user's club taken, its new-career slot prepared), whose first 20
// club-grounds days pass one after the other by the automatic skip through the application (each day loads the
// grounds from the latest slot, ends, plays the match day before the next club day by the season's simulation, and
// saves), against 20 loads and binds of the three game databases, the part of a day no screen avoids. The goal: a day
// at most 4x the reference. The counter "load_share" is the share of a day spent in frames that switch screens (the
// screen's load jobs run inline in them).
#include "app/ZrEngineApplication.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/screens/ZrMainMenuTestScreen.h"
#include "gui/ZrGuiManager.h"
#include "match/ZrGameEvents.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestHeadlessRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>

namespace
{
constexpr u32 DAYS = 20;
const std::string kBenchWorld = std::string(BTV_BENCH_SCRATCH_DIR) + "/gamedata";
// The data folder a career runs in (btv -w): the sources' files with the generated scenes, forests and textures the
// grounds load.
const std::string kBenchData = BTV_GAMEDATA_BUILD_DIR;

// The system once with the automatic skip on; then a fresh world.
bool StartWorld()
{
    ZrTestStartHeadlessSystem(BTV_BENCH_SCRATCH_DIR, "playground_bench_home", kBenchData);
    // As the program runs without a display: frames nobody looks at are not drawn.
    ZrEngineApplication::SetSkipsUnwatchedFrames(true);
    // Set at every start: another benchmark of the run may have set the system up with its own settings.
    ZrSettings::SetBool("ZR_DEBUG_AUTOMATIC_PLAYGROUND_SKIP", ZrSettings::RIGHTS_CONFIG, true);
    // Club-grounds days only: the calendar's match days between them are simulated.
    ZrSettings::SetBool("ZR_GAME_PLAYGROUND_SKIP_MATCHES", ZrSettings::RIGHTS_CONFIG, true);
    // As a career run: the new career goes straight to the club grounds, without the players' presentation.
    ZrSettings::SetBool("ZR_LAUNCHPAD_ENABLE_PLAYERS_PRESENTATION", ZrSettings::RIGHTS_CONFIG, false);
    ZrTestSeedEveryGenerator(1);
    ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
    return ZrTestLoadGameDatabases(kBenchWorld);
}

void CountDay(void* days, const ZrEventMessage&)
{
    ++*static_cast<u32*>(days);
}

// As the main menu's new game: the configured club as it stands. Without a user's club no user match is found, and
// every day would play a whole season up to its last day.
bool StartCareer()
{
    ZrBtvApp* app = ZrBtvApp::Instance();
    ZrMainMenuNewGameParameters parameters;
    if (!app || !parameters.SetFromSquad(app->GetUserCurrentSquad()))
        return false;
    ZrTestSeedEveryGenerator(1);
    if (ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance())
        saves->PrepareNewCareerSlot();
    return ZrMainMenuTestScreen::LaunchNewCareer(parameters);
}

void BM_PlaygroundDaysSkipped(benchmark::State& state)
{
    u32 frames = 0;
    f64 switching = 0.0, total = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!StartWorld()) {
            state.SkipWithError("the default world could not be loaded");
            return;
        }
        ZrGuiManager::Create();
        u32 days = 0;
        ZrEventsManager::Instance()->Subscribe(&g_kEventGamePostPhaseSkip, ZrEventDelegate{&days, &CountDay});
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        auto* app = new ZrTestStepApp();
        app->SubscribeHandlers(true);
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        ZrUpdateContext context;
        app->Frame(context);
        app->DropRequest();
        state.ResumeTiming();
        const bool started = StartCareer();
        while (started && days < DAYS && frames < 100000 * (1 + u32(state.iterations()))) {
            const bool busy = app->GetSwitchState() != ZrBtvApp::SWITCH_STATE_IDLE;
            const std::clock_t start = std::clock();
            app->Frame(context);
            const f64 spent = f64(std::clock() - start) / CLOCKS_PER_SEC;
            total += spent;
            if (busy || app->GetSwitchState() != ZrBtvApp::SWITCH_STATE_IDLE)
                switching += spent;
            ++frames;
        }
        state.PauseTiming();
        app->DetachAllScreens();
        app->SubscribeHandlers(false);
        ZrEventsManager::Instance()->Unsubscribe(&g_kEventGamePostPhaseSkip, ZrEventDelegate{&days, &CountDay});
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        delete app;
        ZrGuiManager::Destroy();
        // A skipped run stays paused: the library refuses to resume its timing after an error.
        if (days < DAYS) {
            std::fprintf(stderr, "%u of %u days passed in %u frames\n%s", days, DAYS, frames,
                         ZrTestLogText(ZrLogger::ERROR).c_str());
            state.SkipWithError(started ? "the club-grounds days did not pass by themselves"
                                        : "the new career could not start with the configured club");
            return;
        }
        state.ResumeTiming();
    }
    state.counters["days"] = benchmark::Counter(f64(DAYS) * f64(state.iterations()));
    state.counters["frames_per_day"] = f64(frames) / (f64(DAYS) * f64(state.iterations()));
    state.counters["load_share"] = total > 0.0 ? switching / total : 0.0;
}
BENCHMARK(BM_PlaygroundDaysSkipped)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PlaygroundDatabasesReference(benchmark::State& state)
{
    StartWorld();
    for (auto _ : state)
        for (u32 i = 0; i < DAYS; ++i)
            if (!ZrTestLoadGameDatabases(kBenchWorld)) {
                state.SkipWithError("the default world could not be loaded");
                return;
            }
    state.counters["days"] = benchmark::Counter(f64(DAYS) * f64(state.iterations()));
}
BENCHMARK(BM_PlaygroundDatabasesReference)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
