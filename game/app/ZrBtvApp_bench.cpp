// ZrBtvApp benchmark (by hand): headless, 1,000 switches between two empty game screens through the switch machine
// (reset on, every waited step included) against 1,000 attach/detach pairs of the same screens through the engine
// application. The goal: the CPU per switch outside the waited steps at most 3x the reference.
#include "game/app/ZrBtvApp.h"

#include "core/ZrSystem.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/screens/ZrBtvScreen.h"
#include "platform/ZrPlatformProcess.h"

#include <benchmark/benchmark.h>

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
    ZrBtvApp* app = StartApplication();
    u64 steps = 0;
    for (auto _ : state) {
        for (int i = 0; i < SWITCHES; ++i) {
            ZrScreen* next = (i & 1) ? static_cast<ZrScreen*>(new ZrBenchScreenB()) : new ZrBenchScreenA();
            app->RequestScreen(next, true);
            do {
                app->UpdateScreenSwitch();
                app->UpdateLoadingScreens();
                ++steps;
            } while (app->GetSwitchState() != ZrBtvApp::SWITCH_STATE_IDLE);
        }
    }
    state.SetItemsProcessed(state.iterations() * SWITCHES);
    state.counters["steps_per_switch"] =
        static_cast<double>(steps) / static_cast<double>(state.iterations() * SWITCHES);
    app->DetachAllScreens();
    delete app;
}
BENCHMARK(BM_BtvSwitchBetweenGameScreens)->Unit(benchmark::kMillisecond);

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
