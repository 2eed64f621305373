// Player factory benchmark: the 22 players and 8 substitutes of a match made through SetupMatchPlayerCreationTasks
// with the workers on (creation tasks on the workers, set-ups pumped here), against loading the same 90 object
// streams (each player's stream and his two dress streams) with the bare entity-factory loader on one thread. The
// goal is at most 1.2 times the reference. The rows are none (no database is bound): their data is not what is timed.
#include "core/ZrPath.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrTaskScheduler.h"
#include "data/ZrPlayerData.h"
#include "engine/main/EnSystem.h"
#include "io/ZrFileSystem.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrModel.h"
#include "scene/ZrParameterTable.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/ZrEntityFactory.h"
#include "world/ZrPlayerFactory.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr u32 MATCH_BENCH_PLAYERS = 30;
const char16_t* const MATCH_BENCH_PLAYER_STREAM = u"Character\\Player\\Common\\XML\\MatchPlainPlayer.xml";
const char16_t* const MATCH_BENCH_DRESS_STREAM = u"Character\\Player\\Common\\XML\\MatchDressesModel.xml";

// The scene, the engine, the events, the factory's lists, the scheduler and the game's data folder, once.
bool StartMatchBench()
{
    static const bool s_bStarted = [] {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        if (!ZrEventsManager::Instance())
            ZrEventsManager::Create();
        if (!ZrPlayerFactory::HasJobLists())
            ZrPlayerFactory::CreateJobLists();
        if (!ZrTaskScheduler::Get() && !ZrTaskScheduler::Start())
            return false;
        return ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_BUILD_DIR u""), true);
    }();
    return s_bStarted;
}

// The two dress tables of one player: his training dresses and his scrimmage vest.
void FillDressTables(u32 player, ZrParameterTable* training, ZrParameterTable* vest)
{
    ZrEntityFactory::PlayerCreationData data;
    data.SetKit(player % 2);
    ZrEntityFactory::FillPlayerTrainingDressesParameters(training, ZrPlayerData(), data);
    data.SetScrimmageVest(true);
    ZrEntityFactory::FillPlayerTrainingDressesParameters(vest, ZrPlayerData(), data);
}

void BM_MatchPlayersThroughTheFactory(benchmark::State& state)
{
    if (!StartMatchBench()) {
        state.SkipWithError("the scheduler or the data folder did not start");
        return;
    }
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    ZrTaskJobSlot* main = scheduler->CreateJobSlot(ZrTaskScheduler::MAIN_THREAD_KIND_MASK);
    for (auto _ : state) {
        ZrRefPtr<ZrTaskContext> context(new ZrTaskContext());
        context->BeginWorkflow();
        for (u32 i = 0; i < MATCH_BENCH_PLAYERS; ++i) {
            ZrRefPtr<ZrParameterTable> training(new ZrParameterTable());
            ZrRefPtr<ZrParameterTable> vest(new ZrParameterTable());
            FillDressTables(i, training.Get(), vest.Get());
            ZrPlayerFactory::BeginPlayersLoading();
            ZrPlayerFactory::SetupMatchPlayerCreationTasks(
                ZrLabel8("MatchPlayer"), ZrPath(MATCH_BENCH_PLAYER_STREAM), nullptr, ZrPath(MATCH_BENCH_DRESS_STREAM),
                training.Get(), vest.Get(), ZrPlayerData(), nullptr, context.Get());
        }
        context->EndWorkflow();
        while (ZrPlayerFactory::GetPlayersLoading() > 0)
            if (!scheduler->RunTasks(main, 1))
                ZrSleep(0);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        ZrPlayerFactory::DestroyPendingJobs();
    }
    scheduler->DestroyJobSlot(main);
}
BENCHMARK(BM_MatchPlayersThroughTheFactory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MatchStreamsOnOneThread(benchmark::State& state)
{
    if (!StartMatchBench()) {
        state.SkipWithError("the scheduler or the data folder did not start");
        return;
    }
    for (auto _ : state) {
        for (u32 i = 0; i < MATCH_BENCH_PLAYERS; ++i) {
            ZrRefPtr<ZrParameterTable> training(new ZrParameterTable());
            ZrRefPtr<ZrParameterTable> vest(new ZrParameterTable());
            FillDressTables(i, training.Get(), vest.Get());
            benchmark::DoNotOptimize(ZrEntityFactory::CreateAndInitialize(
                ZrPath(MATCH_BENCH_PLAYER_STREAM), nullptr, ZrPlayerEntity::GetStaticRtti(), nullptr));
            benchmark::DoNotOptimize(ZrEntityFactory::CreateFromStream(training.Get(), ZrPath(MATCH_BENCH_DRESS_STREAM),
                                                                       ZrModel::GetStaticRtti(), nullptr));
            benchmark::DoNotOptimize(ZrEntityFactory::CreateFromStream(vest.Get(), ZrPath(MATCH_BENCH_DRESS_STREAM),
                                                                       ZrModel::GetStaticRtti(), nullptr));
        }
    }
}
BENCHMARK(BM_MatchStreamsOnOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
