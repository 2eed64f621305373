// The grounds' AI step benchmark (by hand): the club grounds of a new career on the build's world, set up by their
// screen without drawing and running, with the day's whole population: the morning checks' staff and people, the staff
// and the squad keeping their day schedules ("FollowTheDay"), and from 13:00 the gate's visitors. 1,500 update steps
// of 0.04 s from 13:00 are timed (the people walking to their afternoon places, the visitors let in). The reference is
// a step's real-time slot, 40 ms: the counter "slot_share" is the mean step's time over 40 ms (goal: at most 1/10).
// "agents" counts the squad's players and the set-up manager's active agents at the end.
#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrAiAgentSetupManager.h"
#include "ai/ZrGomap.h"
#include "ai/ZrGomapDefinitions.h"
#include "ai/ZrGomapSchedule.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "club/squad/ZrUserSquadManager.h"
#include "core/ZrDate.h"
#include "core/ZrLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrRandomizer.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "engine/main/EnSystem.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/flow/ZrGameDirector.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/screens/ZrBtvScreen.h"
#include "game/screens/ZrPlaygroundTestScreen.h"
#include "io/ZrFileSystem.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSequenceManagerScope.h"
#include "tests/ZrTestBuildWorld.h"
#include "tests/ZrTestHeadlessRun.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
constexpr u32 TIMED_STEPS = 1500;
constexpr f32 STEP = 0.04f;
const std::string kGroundsData = BTV_GAMEDATA_BUILD_DIR;

void BM_GroundsDayAiStep(benchmark::State& state)
{
    f64 seconds = 0.0;
    u32 agents = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Set up as the grounds' headless tests are, with every behaviour of the game's scripts.
        ZrLogger::Create();
        const std::filesystem::path home = std::filesystem::path(BTV_BENCH_SCRATCH_DIR) / "grounds_day_bench_home";
        std::filesystem::create_directories(home);
        ZrPlatformSetEnvironment("HOME", home.c_str());
        ZrPlatformSetEnvironment("XDG_DATA_HOME", (home / "data").c_str());
        ZrFileSystem::SetArchives(nullptr);
        ZrFileSystem::InitDrives();
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(GetApplicationModule());
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrTestLoadBuildWorld(kGroundsData);
        const u32 club = ZrTestFirstPlayedLeagueSquad();
        if (club == 0 || ZrSquadData(club).GetUserSquadData().IsNull()) {
            state.SkipWithError("the build's world has no played league");
            return;
        }
        ZrFileSystem::SetCurrentDir(ZrTestUtf8Path(kGroundsData), true);
        ZrGomapSchedulesLibrary::Get().Load(ZrPath(u"Scripts\\Gameplay\\Schedules"));
        ZrGomapSpecsLibrary::Instance().Load(ZrPath(u"Scripts\\Gameplay"));
        ZrSequenceManagerScope sequences;
        ZrTestSeedEveryGenerator(1);
        ZrRefPtr<ZrPlaygroundTestScreen> screen(new ZrPlaygroundTestScreen());
        screen->m_iSaveSlot = ZrBtvScreen::NO_SAVE_SLOT;
        if (!screen->BeginLoad(nullptr)) {
            state.SkipWithError("the club grounds could not be set up");
            return;
        }
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        if (screen->GetState() != ZrScreen::LOADED || !screen->StartRunning()) {
            state.SkipWithError("the club grounds did not run");
            return;
        }
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        ZrUpdateContext update;
        const auto step = [&]() {
            update.SetUpdateTimeDelta(STEP);
            update.SetRealTime(update.GetRealTime() + STEP);
            screen->Update(update);
            ZrEventsManager::Instance()->DispatchQueuedMessages();
            update.IncFrameId();
        };
        ZrLevel* level = screen->GetLevel();
        ZrGameDirector* director = ZrGameDirector::FindInLevel(level);
        ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
        ZrAiAgentSetupManager* setups = ZrAiAgentSetupManager::FindInLevel(level);
        for (u32 i = 0; i < 200 && director && !director->GetEntity(ZrLabel8("Physiotherapist")); ++i)
            step();
        if (!director || !squad || !setups || !director->GetEntity(ZrLabel8("Physiotherapist"))) {
            std::fprintf(stderr, "%s", ZrTestLogText(ZrLogger::ERROR).c_str());
            state.SkipWithError("the morning checks made no staff");
            return;
        }
        const struct
        {
            const char* m_pName;
            const char* m_pSchedule;
        } staff[] = {{"Coach", "CoachDaySchedule"},
                     {"Secretary", "SecretaryDaySchedule"},
                     {"Physiotherapist", "PhysiotherapistDaySchedule"}};
        for (const auto& member : staff)
            if (auto* agent = ZrRttiKindCast<ZrAiAgentEntity>(director->GetEntity(ZrLabel8(member.m_pName)))) {
                agent->InitialiseGomap(ZrLabel8("FollowTheDay"));
                if (agent->GetGomap())
                    agent->GetGomap()->SetDaySchedule(ZrLabel8(member.m_pSchedule));
            }
        for (u32 i = 0; i < squad->GetNumPlayers(); ++i)
            if (ZrAiAgentEntity* player = squad->GetPlayerAt(i)) {
                player->InitialiseGomap(ZrLabel8("FollowTheDay"));
                if (player->GetGomap())
                    player->GetGomap()->SetDaySchedule(ZrLabel8("PlaygroundPlayerDaySchedule"));
            }
        ZrGameTimer* clock = level->GetGameTimer();
        const ZrDate morning = clock->GetDate();
        clock->SetDate(ZrDate(morning.GetYear(), u32(morning.GetMonth()), morning.GetMonthDay(), 13));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (u32 i = 0; i < TIMED_STEPS; ++i)
            step();
        seconds += std::chrono::duration<f64>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        agents = squad->GetNumPlayers();
        for (const ZrAiAgentSetupManager::AgentRequest& request : setups->GetAgentRequests()) {
            const ZrEntity* agent = director->GetEntity(request.m_kAgent);
            agents += agent && director->IsActive(agent) ? 1u : 0u;
        }
        screen->BeginUnload(true);
        screen = nullptr;
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        ZrGomapSpecsLibrary::Instance().Clear();
        state.ResumeTiming();
    }
    const f64 slots = f64(TIMED_STEPS) * STEP * f64(state.iterations());
    state.counters["slot_share"] = slots > 0.0 ? seconds / slots : 0.0;
    state.counters["agents"] = f64(agents);
}
BENCHMARK(BM_GroundsDayAiStep)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
