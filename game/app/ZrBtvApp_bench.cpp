// ZrBtvApp benchmark (by hand): headless, 1,000 switches between two empty game screens through the switch machine
// (reset on) against 1,000 attach/detach pairs of the same screens through the engine application. The goal: the CPU
// per switch outside the waited steps at most 3x the reference. A waited step is one that leaves the machine in the
// state it found it (a countdown, the loading interface's update) without running the between-screens reset: the
// switch's own time leaves those out, and the whole time, waits included, is reported beside it.
#include "game/app/ZrBtvApp.h"

#include "core/ZrSystem.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/screens/ZrBtvScreen.h"
#include "platform/ZrPlatformProcess.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
constexpr int SWITCHES = 1000;

// A game screen reports itself loaded once its own jobs are done; these have none.
class ZrBenchLoadedScreen : public ZrBtvScreen
{
public:
    bool Load(ZrTaskContext* context) override
    {
        ZrBtvScreen::Load(context);
        SetState(LOADED);
        return true;
    }
};
class ZrBenchScreenA : public ZrBenchLoadedScreen
{
};
class ZrBenchScreenB : public ZrBenchLoadedScreen
{
};

// The welcome's request of the main menu is dropped: the benchmark switches between its own screens.
class ZrBenchBtvApp : public ZrBtvApp
{
public:
    void DropRequest()
    {
        m_kRequestedScreen = nullptr;
        m_iSwitchCountdown = 0;
        m_eSwitchState = SWITCH_STATE_IDLE;
    }
};

ZrBtvApp* StartApplication()
{
    if (ZrSystem::GetState() != ZrSystem::STATE_RUNNING) {
        ZrPlatformSetEnvironment("SDL_VIDEODRIVER", "dummy");
        ZrStartOptions options;
        options.m_pRootModule = GetApplicationModule();
        ZrSystem::Start(options);
    }
    ZrBenchBtvApp* app = new ZrBenchBtvApp();
    // Past the welcome (no video here), then idle.
    app->UpdateScreenSwitch();
    app->DropRequest();
    return app;
}

void BM_BtvSwitchBetweenGameScreens(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    ZrBtvApp* app = StartApplication();
    u64 steps = 0;
    u64 waitedSteps = 0;
    double waitedSeconds = 0.0;
    double totalSeconds = 0.0;
    for (auto _ : state) {
        double working = 0.0;
        for (int i = 0; i < SWITCHES; ++i) {
            const Clock::time_point requested = Clock::now();
            ZrScreen* next = (i & 1) ? static_cast<ZrScreen*>(new ZrBenchScreenB()) : new ZrBenchScreenA();
            app->RequestScreen(next, true);
            Clock::time_point start = Clock::now();
            working += std::chrono::duration<double>(start - requested).count();
            do {
                const ZrBtvApp::ESwitchState before = app->GetSwitchState();
                // The detach state's first step runs the between-screens reset: work, even though it waits on.
                const bool resets = before == ZrBtvApp::SWITCH_STATE_DETACH && app->GetResetManagersOnSwitch();
                app->UpdateScreenSwitch();
                app->UpdateLoadingScreens();
                const Clock::time_point end = Clock::now();
                const double seconds = std::chrono::duration<double>(end - start).count();
                if (app->GetSwitchState() == before && !resets) {
                    waitedSeconds += seconds;
                    ++waitedSteps;
                } else {
                    working += seconds;
                }
                totalSeconds += seconds;
                start = end;
                ++steps;
            } while (app->GetSwitchState() != ZrBtvApp::SWITCH_STATE_IDLE);
        }
        state.SetIterationTime(working);
    }
    const double switches = static_cast<double>(state.iterations() * SWITCHES);
    state.SetItemsProcessed(state.iterations() * SWITCHES);
    state.counters["steps_per_switch"] = static_cast<double>(steps) / switches;
    state.counters["waited_steps_per_switch"] = static_cast<double>(waitedSteps) / switches;
    state.counters["waited_us_per_switch"] = waitedSeconds * 1e6 / switches;
    state.counters["all_steps_us_per_switch"] = totalSeconds * 1e6 / switches;
    app->DetachAllScreens();
    delete app;
}
BENCHMARK(BM_BtvSwitchBetweenGameScreens)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BtvAttachDetachReference(benchmark::State& state)
{
    ZrBtvApp* app = StartApplication();
    for (auto _ : state) {
        for (int i = 0; i < SWITCHES; ++i) {
            ZrRefPtr<ZrScreen> next((i & 1) ? static_cast<ZrScreen*>(new ZrBenchScreenB()) : new ZrBenchScreenA());
            next->BeginLoad(nullptr);
            app->AttachScreen(next.Get(), 0);
            app->DetachScreen(next.Get());
        }
    }
    state.SetItemsProcessed(state.iterations() * SWITCHES);
    delete app;
}
BENCHMARK(BM_BtvAttachDetachReference)->Unit(benchmark::kMillisecond);
} // namespace
