// ZrEngineApplication benchmark (by hand): the empty engine application, headless over the recording renderer, runs
// 10,000 frames as a career does (fixed time steps, no frame drawn that nobody looks at); the frame loop's own cost
// per frame should stay within 1% of a 60 Hz frame (16.7 ms).
#include "app/ZrEngineApplication.h"
#include "app/ZrRendererManager.h"

#include "core/ZrCoreLibraryModule.h"
#include "core/ZrSystem.h"
#include "platform/ZrPlatformProcess.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrSceneFrameworkModule.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int FRAMES = 10000;
constexpr double FRAME_60HZ_SECONDS = 1.0 / 60.0;

class ZrBenchRootModule : public ZrLibraryModule
{
public:
    void StartDependencies() override { ZrLibraryModule::Start(ZrCoreLibraryModule::Get()); }
};

void BM_EmptyEngineApplicationFrame(benchmark::State& state)
{
    static ZrBenchRootModule s_kRoot;
    ZrPlatformSetEnvironment("SDL_VIDEODRIVER", "dummy");
    ZrStartOptions options;
    options.m_pRootModule = &s_kRoot;
    ZrSystem::Start(options);
    // The scene framework starts the engine and registers the engine module's types, as in btv.
    ZrLibraryModule::Start(ZrSceneFrameworkModule::Get());
    ZrEngineApplication* application = new ZrEngineApplication();
    if (!application->Initialize()) {
        state.SkipWithError("the engine application did not initialise");
        delete application;
        return;
    }
    ZrEngineApplication::SetSkipsUnwatchedFrames(true);
    application->EnableFixedTimeStepMode(true);
    for (auto _ : state) {
        for (int i = 0; i < FRAMES; ++i)
            application->RunFrame();
    }
    state.SetItemsProcessed(state.iterations() * FRAMES);
    // Seconds per frame as a share of a 60 Hz frame (the goal is at most 0.01).
    state.counters["share_of_60Hz_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * FRAMES * FRAME_60HZ_SECONDS,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    application->Shutdown();
    delete application;
    ZrEngineApplication::SetSkipsUnwatchedFrames(false);
    // The shutdown closed the process's events queue for good, as at the end of a game; the benchmarks run after
    // this one in the same process get a fresh manager, as the application's tests do.
    if (ZrEventsManager* events = ZrEventsManager::Instance(); events && events->IsShuttingDown()) {
        ZrEventsManager::Destroy();
        ZrEventsManager::Create();
    }
}
BENCHMARK(BM_EmptyEngineApplicationFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
