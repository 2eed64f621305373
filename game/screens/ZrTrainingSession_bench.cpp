// The headless training session benchmark (by hand): the club grounds of a new career on the build's world, set up by
// their screen without drawing, the headless plan's session started (the fit squad assigned to a long run, a sprint
// and the passing drill, each player walking to his exercise and taking part), then the day's session lived: 120
// minutes of the level's clock, 9,000 update steps of 0.04 s at the club day's time factor. The reference is the real
// time those steps stand for, 360 s: the counter "times_real_time" is 360 s over the time the steps took (goal: at
// least 10). "joined" counts the players taking part at the end. A second run lives the training day's plan of the ball
// drills the same way.
#include "ai/ZrGomapDefinitions.h"
#include "ai/ZrGomapSchedule.h"
#include "club/squad/ZrUserSquadManager.h"
#include "core/ZrLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrRandomizer.h"
#include "core/ZrRefPtr.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "engine/main/EnSystem.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/screens/ZrBtvScreen.h"
#include "tests/ZrGroundsBenchStart.h"
#include "game/screens/ZrPlaygroundTestScreen.h"
#include "io/ZrFileSystem.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSequenceManagerScope.h"
#include "tests/ZrTestBuildWorld.h"
#include "tests/ZrTestHeadlessRun.h"
#include "tests/ZrTrainingDayPlan.h"
#include "training/ZrHeadlessTrainingPlan.h"
#include "training/ZrTrainingActivity.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <string>

namespace
{
constexpr u32 SESSION_STEPS = 9000;
constexpr f32 STEP = 0.04f;
const std::string kTrainingData = BTV_GAMEDATA_BUILD_DIR;

// The session lived on the plan that read fills.
void LiveTrainingSessionBench(benchmark::State& state, bool (*read)(ZrHeadlessTrainingPlan& plan))
{
    f64 seconds = 0.0;
    u32 joined = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Set up as the grounds' headless tests are: the scene framework and the engine started, the build's world
        // loaded with the user's club, the schedules and the people's behaviours read.
        ZrGroundsBenchStart(std::filesystem::path(BTV_BENCH_SCRATCH_DIR) / "training_bench_home", kTrainingData);
        // The user's club, as the grounds' tests take it.
        const u32 club = ZrTestFirstPlayedLeagueSquad();
        if (club == 0 || ZrSquadData(club).GetUserSquadData().IsNull()) {
            state.SkipWithError("the build's world has no played league");
            return;
        }
        ZrFileSystem::SetCurrentDir(ZrTestUtf8Path(kTrainingData), true);
        ZrGomapSchedulesLibrary::Get().Load(ZrPath(u"Scripts\\Gameplay\\Schedules"));
        ZrGomapSpecsLibrary::Instance().Load(ZrPath(u"Scripts\\Gameplay\\People"));
        ZrSequenceManagerScope sequences;
        ZrRandomizer::SeedAll();
        ZrRefPtr<ZrPlaygroundTestScreen> screen(new ZrPlaygroundTestScreen());
        screen->m_iSaveSlot = ZrBtvScreen::NO_SAVE_SLOT;
        if (!screen->BeginLoad(nullptr)) {
            state.SkipWithError("the club grounds could not be set up");
            return;
        }
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        ZrUpdateContext update;
        const auto step = [&]() {
            update.SetUpdateTimeDelta(STEP);
            update.SetRealTime(update.GetRealTime() + STEP);
            screen->Update(update);
            ZrEventsManager::Instance()->DispatchQueuedMessages();
            update.IncFrameId();
        };
        step();
        step();
        ZrLevel* level = screen->GetLevel();
        ZrHeadlessTrainingPlan plan;
        if (!level || screen->GetState() != ZrScreen::LOADED ||
            !read(plan) ||
            plan.StartSession(level) == 0) {
            const ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
            std::fprintf(stderr, "screen state %d, %u squad players, %zu planned exercises\n%s",
                         int(screen->GetState()), squad ? squad->GetNumPlayers() : 0u, plan.GetExercises().size(),
                         ZrTestLogText(ZrLogger::WARNING).c_str());
            state.SkipWithError("the training session did not start");
            return;
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (u32 i = 0; i < SESSION_STEPS; ++i)
            step();
        seconds += std::chrono::duration<f64>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        const ZrTrainingActivity* training = ZrTrainingActivity::FindInLevel(level);
        const ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
        joined = 0;
        for (u32 i = 0; squad && training && i < squad->GetNumPlayers(); ++i) {
            const auto* player = ZrRttiKindCast<ZrPlayerEntity>(squad->GetPlayerAt(i));
            joined += player && training->GetPlayerExercise(player) ? 1u : 0u;
        }
        screen->BeginUnload(true);
        screen = nullptr;
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        state.ResumeTiming();
    }
    const f64 lived = f64(SESSION_STEPS) * STEP * f64(state.iterations());
    state.counters["times_real_time"] = seconds > 0.0 ? lived / seconds : 0.0;
    state.counters["joined"] = f64(joined);
}
bool ReadShippedTrainingPlan(ZrHeadlessTrainingPlan& plan)
{
    return plan.Load(ZrPath(u"Scripts\\Gameplay\\TrainingExercises\\HeadlessTrainingPlan.xml"));
}

bool ReadBallDrillsTrainingPlan(ZrHeadlessTrainingPlan& plan)
{
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(ZR_TRAINING_DAY_PLAN),
                                                      u32(sizeof(ZR_TRAINING_DAY_PLAN) - 1), &line);
    return root && plan.LoadRoot(root.Get());
}

void BM_TrainingSessionLived(benchmark::State& state)
{
    LiveTrainingSessionBench(state, &ReadShippedTrainingPlan);
}
BENCHMARK(BM_TrainingSessionLived)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same on the training day's plan of the ball drills (shots, penalties, the keepers' drill, possession, passing).
void BM_TrainingSessionOfTheBallDrillsLived(benchmark::State& state)
{
    LiveTrainingSessionBench(state, &ReadBallDrillsTrainingPlan);
}
BENCHMARK(BM_TrainingSessionOfTheBallDrillsLived)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
