// ZrPlaygroundTestScreen benchmark (by hand): headless with a fixed time step, on the build's default world, a new
// career whose 20 club-grounds days pass by the automatic skip through the application (each day loads the grounds
// from the latest slot, ends and saves), against 20 loads and binds of the three game databases, the part of a day
// no screen avoids. The goal: a day at most 4x the reference. The counter "load_share" is the share of a day spent
// in frames that switch screens (the screen's load jobs run inline in them).
#include "ai/ZrGomapSchedule.h"
#include "club/ZrGameEvents.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrSystem.h"
#include "data/ZrFormationInformation.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/app/ZrBtvApp.h"
#include "game/app/ZrGameApplication.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/screens/ZrPlaygroundTestScreen.h"
#include "game/screens/ZrScreenTransitionLevelComponent.h"
#include "gui/ZrGuiManager.h"
#include "io/ZrFileSystem.h"
#include "platform/ZrPlatformProcess.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrTestMatchDay.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>

namespace
{
constexpr u32 DAYS = 20;
const std::string kBenchWorld = std::string(BTV_BENCH_SCRATCH_DIR) + "/gamedata";
const std::string kBenchData = std::string(BTV_WORLD_DIR) + "/..";

ZrPath Utf8Path(const std::string& path)
{
    ZrString16 text;
    text.FromUtf8(path.c_str());
    return ZrPath(text);
}

bool LoadDatabases()
{
    for (const char* image : {"/DB/Main.zrdb", "/DB/FormationsSettings.zrdb", "/DB/Training.zrdb"}) {
        const ZrGameApplication::EDatabase database = image[4] == 'M'   ? ZrGameApplication::DATABASE_MAIN
                                                      : image[4] == 'F' ? ZrGameApplication::DATABASE_FORMATIONS
                                                                        : ZrGameApplication::DATABASE_TRAINING;
        if (!ZrGameApplication::LoadDatabaseFile(database, Utf8Path(kBenchWorld + image)))
            return false;
    }
    return true;
}

// The system once, its saves in a scratch home, the automatic skip on; then a fresh world.
bool StartWorld()
{
    if (ZrSystem::GetState() != ZrSystem::STATE_RUNNING) {
        const std::filesystem::path home = std::filesystem::path(BTV_BENCH_SCRATCH_DIR) / "playground_bench_home";
        std::filesystem::create_directories(home);
        ZrPlatformSetEnvironment("HOME", home.c_str());
        ZrPlatformSetEnvironment("XDG_DATA_HOME", (home / "data").c_str());
        ZrPlatformSetEnvironment("SDL_VIDEODRIVER", "dummy");
        ZrStartOptions options;
        options.m_pRootModule = GetApplicationModule();
        ZrSystem::Start(options);
        ZrTestLoadSimulationConfig(kBenchData);
        ZrGomapSchedulesLibrary::Get().Load(Utf8Path(kBenchData + "/Scripts/Gameplay/Schedules"));
        ZrFileSystem::SetCurrentDir(Utf8Path(kBenchData), true);
        ZrFormationInformation::Instance()->Parse();
        ZrSettings::SetBool("ZR_DEBUG_AUTOMATIC_PLAYGROUND_SKIP", ZrSettings::RIGHTS_CONFIG, true);
    }
    ZrRandomizer::SeedAll();
    ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
    return LoadDatabases();
}

// The application stepped headless at 25 frames a second: the switch machine, the loading screens, the screens, the
// fades' render clicks and the events.
class BenchApp : public ZrBtvApp
{
public:
    using ZrBtvApp::SubscribeHandlers;
    void DropRequest()
    {
        m_kRequestedScreen = nullptr;
        m_iSwitchCountdown = 0;
        m_eSwitchState = SWITCH_STATE_IDLE;
    }
    void Frame(ZrUpdateContext& context)
    {
        context.SetRealTime(context.GetRealTime() + 0.04f);
        context.SetUpdateTimeDelta(0.04f);
        UpdateScreenSwitch();
        UpdateLoadingScreens();
        UpdateScreens(context);
        for (u32 i = 0; i < m_kScreens.GetMainCount(); ++i) {
            const ZrPriorityCollection::Entry& entry = m_kScreens.GetMainEntry(i);
            auto* screen = entry.IsLive() && ZrRttiClass::IsKindOf(entry.m_pObject->GetRtti(),
                                                                    ZrPlaygroundTestScreen::GetStaticRtti())
                               ? static_cast<ZrPlaygroundTestScreen*>(entry.m_pObject)
                               : nullptr;
            ZrLevel* level = screen ? screen->GetLevel() : nullptr;
            if (ZrScreenTransitionLevelComponent* fade = ZrScreenTransitionLevelComponent::FindInLevel(level))
                fade->GetRenderClick()->PerformRendering(context.GetFrameId());
        }
        context.IncFrameId();
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
};

void CountDay(void* days, const ZrEventMessage&)
{
    ++*static_cast<u32*>(days);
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
        auto* app = new BenchApp();
        app->SubscribeHandlers(true);
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        ZrUpdateContext context;
        app->Frame(context);
        app->DropRequest();
        state.ResumeTiming();
        app->LaunchNewGame();
        while (days < DAYS && frames < 100000 * (1 + u32(state.iterations()))) {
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
        if (days < DAYS)
            state.SkipWithError("the club-grounds days did not pass by themselves");
        app->DetachAllScreens();
        app->SubscribeHandlers(false);
        ZrEventsManager::Instance()->Unsubscribe(&g_kEventGamePostPhaseSkip, ZrEventDelegate{&days, &CountDay});
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        delete app;
        ZrGuiManager::Destroy();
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
            if (!LoadDatabases()) {
                state.SkipWithError("the default world could not be loaded");
                return;
            }
    state.counters["days"] = benchmark::Counter(f64(DAYS) * f64(state.iterations()));
}
BENCHMARK(BM_PlaygroundDatabasesReference)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
