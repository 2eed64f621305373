// The grounds' day benchmarks (by hand): the club grounds of a new career on the build's world, set up by their
// screen without drawing and running, with the day's whole population: the morning checks' staff and people, the staff
// and the squad keeping the day schedules their set-ups give them, and from 13:00 the gate's visitors.
// BM_GroundsDayAiStep: 1,500 update steps of 0.04 s from 13:00 are timed (the people walking to their afternoon
// places, the visitors let in). The reference is a step's real-time slot, 40 ms: the counter "slot_share" is the mean
// step's time over 40 ms (goal: at most 1/10). "agents" counts the squad's players and the set-up manager's active
// agents at the end.
// BM_GroundsDayPathsAstar against BM_GroundsDayPathsDijkstra: every person search the day asked the path finder for
// (recorded once over 1,500 steps at each of 9:00, 10:00, 11:00, 12:00, 13:00 and 15:00), searched again by the A*
// (its next-hop cache off by force) and by a plain Dijkstra over the same graph and pairs (goal: the A* at most 0.25
// times Dijkstra's time). "searches" counts them, "closed_per_search" the nodes each search closed.
// BM_GroundsDayPlannerWork: over the same day, the planners' due updates (replans and action runs, hooks included)
// are timed, and the hook calls made within them are kept; at the day's end those calls are replayed alone, in order,
// with the same arguments (the reference). The time reported is the planners'; "over_hooks" is it over the replay's
// (goal: at most 3), "hook_calls" counts the calls. The replay runs in the day's end state, so a hook may take
// another branch than it took when first called.
#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrAiAgentSetupManager.h"
#include "ai/ZrGomap.h"
#include "ai/ZrGomapDefinitions.h"
#include "ai/ZrGomapSchedule.h"
#include "ai/ZrAstarAlgorithm.h"
#include "ai/ZrPath3DManager.h"
#include "ai/ZrPathGraph.h"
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
#include "tests/ZrGroundsBenchStart.h"
#include "game/screens/ZrPlaygroundTestScreen.h"
#include "io/ZrFileSystem.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSequenceManagerScope.h"
#include "tests/ZrTestBuildWorld.h"
#include "tests/ZrTestHeadlessRun.h"
#include "tests/ZrPathGraphDijkstra.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr u32 TIMED_STEPS = 1500;
constexpr f32 STEP = 0.04f;
const std::string kGroundsData = BTV_GAMEDATA_BUILD_DIR;

// The grounds of a new career, set up as their headless tests are, with every behaviour of the game's scripts, run
// till the morning checks have made the staff.
struct GroundsDayRun
{
    ZrRefPtr<ZrPlaygroundTestScreen> m_kScreen;
    ZrUpdateContext m_kUpdate;
    ZrLevel* m_pLevel = nullptr;
    ZrGameDirector* m_pDirector = nullptr;
    ZrUserSquadManager* m_pSquad = nullptr;
    ZrAiAgentSetupManager* m_pSetups = nullptr;

    // Null when it ran; else why not.
    const char* Start()
    {
        ZrGroundsBenchStart(std::filesystem::path(BTV_BENCH_SCRATCH_DIR) / "grounds_day_bench_home", kGroundsData);
        const u32 club = ZrTestFirstPlayedLeagueSquad();
        if (club == 0 || ZrSquadData(club).GetUserSquadData().IsNull())
            return "the build's world has no played league";
        ZrFileSystem::SetCurrentDir(ZrTestUtf8Path(kGroundsData), true);
        ZrGomapSchedulesLibrary::Get().Load(ZrPath(u"Scripts\\Gameplay\\Schedules"));
        ZrGomapSpecsLibrary::Instance().Load(ZrPath(u"Scripts\\Gameplay"));
        ZrTestSeedEveryGenerator(1);
        m_kScreen = ZrRefPtr<ZrPlaygroundTestScreen>(new ZrPlaygroundTestScreen());
        m_kScreen->m_iSaveSlot = ZrBtvScreen::NO_SAVE_SLOT;
        if (!m_kScreen->BeginLoad(nullptr))
            return "the club grounds could not be set up";
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        if (m_kScreen->GetState() != ZrScreen::LOADED || !m_kScreen->StartRunning())
            return "the club grounds did not run";
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        m_pLevel = m_kScreen->GetLevel();
        m_pDirector = ZrGameDirector::FindInLevel(m_pLevel);
        m_pSquad = ZrUserSquadManager::FindInLevel(m_pLevel);
        m_pSetups = ZrAiAgentSetupManager::FindInLevel(m_pLevel);
        for (u32 i = 0; i < 200 && m_pDirector && !m_pDirector->GetEntity(ZrLabel8("Physiotherapist")); ++i)
            Step();
        if (!m_pDirector || !m_pSquad || !m_pSetups || !m_pDirector->GetEntity(ZrLabel8("Physiotherapist"))) {
            std::fprintf(stderr, "%s", ZrTestLogText(ZrLogger::ERROR).c_str());
            return "the morning checks made no staff";
        }
        return nullptr;
    }
    void Step()
    {
        m_kUpdate.SetUpdateTimeDelta(STEP);
        m_kUpdate.SetRealTime(m_kUpdate.GetRealTime() + STEP);
        m_kScreen->Update(m_kUpdate);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        m_kUpdate.IncFrameId();
    }
    void SetHour(u32 hour)
    {
        ZrGameTimer* clock = m_pLevel->GetGameTimer();
        const ZrDate now = clock->GetDate();
        clock->SetDate(ZrDate(now.GetYear(), u32(now.GetMonth()), now.GetMonthDay(), hour));
    }
    void End()
    {
        if (m_kScreen)
            m_kScreen->BeginUnload(true);
        m_kScreen = nullptr;
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        ZrGomapSpecsLibrary::Instance().Clear();
    }
};

void BM_GroundsDayAiStep(benchmark::State& state)
{
    f64 seconds = 0.0;
    u32 agents = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ZrSequenceManagerScope sequences;
        GroundsDayRun run;
        if (const char* failed = run.Start()) {
            state.SkipWithError(failed);
            return;
        }
        run.SetHour(13);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (u32 i = 0; i < TIMED_STEPS; ++i)
            run.Step();
        seconds += std::chrono::duration<f64>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        agents = run.m_pSquad->GetNumPlayers();
        for (const ZrAiAgentSetupManager::AgentRequest& request : run.m_pSetups->GetAgentRequests()) {
            const ZrEntity* agent = run.m_pDirector->GetEntity(request.m_kAgent);
            agents += agent && run.m_pDirector->IsActive(agent) ? 1u : 0u;
        }
        run.End();
        state.ResumeTiming();
    }
    const f64 slots = f64(TIMED_STEPS) * STEP * f64(state.iterations());
    state.counters["slot_share"] = slots > 0.0 ? seconds / slots : 0.0;
    state.counters["agents"] = f64(agents);
}
BENCHMARK(BM_GroundsDayAiStep)->Unit(benchmark::kMillisecond)->Iterations(1);

// The hours the day's benchmarks run through, 1,500 steps each.
const u32 DAY_HOURS[] = {9u, 10u, 11u, 12u, 13u, 15u};

// The day's person searches, recorded once, and the graph they ran on.
struct GroundsDayPaths
{
    const char* m_pFailed = nullptr;
    ZrPathGraph m_kGraph;
    std::vector<ZrPathfinder3D::SearchRecord> m_kSearches;
};

const GroundsDayPaths& DayPaths()
{
    static const GroundsDayPaths s_kPaths = [] {
        GroundsDayPaths paths;
        ZrSequenceManagerScope sequences;
        GroundsDayRun run;
        paths.m_pFailed = run.Start();
        ZrPathfinder3D* finder = ZrPath3DManager::Get() ? ZrPath3DManager::Get()->GetPathfinder() : nullptr;
        if (!paths.m_pFailed && !finder)
            paths.m_pFailed = "the grounds have no path finder";
        if (paths.m_pFailed) {
            run.End();
            return paths;
        }
        std::vector<ZrPathfinder3D::SearchRecord> all;
        finder->SetSearchRecord(&all);
        for (u32 hour : DAY_HOURS) {
            run.SetHour(hour);
            for (u32 i = 0; i < TIMED_STEPS; ++i)
                run.Step();
        }
        finder->SetSearchRecord(nullptr);
        paths.m_kGraph = finder->GetGraph();
        // The people's searches over the whole graph: the ones a Dijkstra over walkable links answers alike.
        for (const ZrPathfinder3D::SearchRecord& search : all)
            if (search.m_iMode == ZrPathfindingAlgorithmInterface::SEARCH_PERSON && search.m_iFilter == -1 &&
                search.m_uFrom != search.m_uTo)
                paths.m_kSearches.push_back(search);
        std::fprintf(stderr, "the day asked for %zu searches, %zu of people\n", all.size(), paths.m_kSearches.size());
        run.End();
        return paths;
    }();
    return s_kPaths;
}

void BM_GroundsDayPathsAstar(benchmark::State& state)
{
    const GroundsDayPaths& paths = DayPaths();
    if (paths.m_pFailed || paths.m_kSearches.empty()) {
        state.SkipWithError(paths.m_pFailed ? paths.m_pFailed : "the day asked for no search");
        return;
    }
    ZrAstarAlgorithm astar(paths.m_kGraph.GetCapacity());
    std::vector<ZrPathNode::Point> path;
    f64 closed = 0.0;
    for (auto _ : state) {
        closed = 0.0;
        for (const ZrPathfinder3D::SearchRecord& search : paths.m_kSearches) {
            bool done = false;
            astar.FindPath(paths.m_kGraph, search.m_uFrom, search.m_uTo, path, search.m_iMode, search.m_iFilter, true,
                           -1, false, ZrVec3(0, 0, 0), &done);
            closed += astar.GetLastClosedCount();
        }
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["searches"] = f64(paths.m_kSearches.size());
    state.counters["closed_per_search"] = closed / f64(paths.m_kSearches.size());
}
BENCHMARK(BM_GroundsDayPathsAstar)->Unit(benchmark::kMillisecond);

// The reference.
void BM_GroundsDayPathsDijkstra(benchmark::State& state)
{
    const GroundsDayPaths& paths = DayPaths();
    if (paths.m_pFailed || paths.m_kSearches.empty()) {
        state.SkipWithError(paths.m_pFailed ? paths.m_pFailed : "the day asked for no search");
        return;
    }
    std::vector<f32> distance;
    f64 settled = 0.0;
    for (auto _ : state) {
        settled = 0.0;
        for (const ZrPathfinder3D::SearchRecord& search : paths.m_kSearches) {
            u32 count = 0;
            benchmark::DoNotOptimize(
                ZrPathGraphDijkstra(paths.m_kGraph, search.m_uFrom, search.m_uTo, distance, &count));
            settled += count;
        }
    }
    state.counters["searches"] = f64(paths.m_kSearches.size());
    state.counters["closed_per_search"] = settled / f64(paths.m_kSearches.size());
}
BENCHMARK(BM_GroundsDayPathsDijkstra)->Unit(benchmark::kMillisecond);

void BM_GroundsDayPlannerWork(benchmark::State& state)
{
    for (auto _ : state) {
        ZrSequenceManagerScope sequences;
        GroundsDayRun run;
        if (const char* failed = run.Start()) {
            state.SkipWithError(failed);
            return;
        }
        ZrGomap::WorkRecord work;
        ZrGomap::SetWorkRecord(&work);
        for (u32 hour : DAY_HOURS) {
            run.SetHour(hour);
            for (u32 i = 0; i < TIMED_STEPS; ++i)
                run.Step();
        }
        ZrGomap::SetWorkRecord(nullptr);
        const auto start = std::chrono::steady_clock::now();
        u32 replayed = 0;
        for (const ZrGomapHooks::RecordedCall& call : work.m_kHooks)
            replayed += ZrGomapHooks::Replay(call) ? 1u : 0u;
        const f64 replay = std::chrono::duration<f64>(std::chrono::steady_clock::now() - start).count();
        const size_t calls = work.m_kHooks.size();
        work.m_kHooks.clear();
        run.End();
        state.SetIterationTime(work.m_fSeconds);
        state.counters["hook_calls"] = f64(calls);
        state.counters["replayed"] = f64(replayed);
        state.counters["replay_ms"] = replay * 1000.0;
        state.counters["over_hooks"] = replay > 0.0 ? work.m_fSeconds / replay : 0.0;
    }
}
BENCHMARK(BM_GroundsDayPlannerWork)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
} // namespace
