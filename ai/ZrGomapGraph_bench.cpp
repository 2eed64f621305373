// ZrGomapGraph benchmark: 200 planners of a staff behaviour (8 actions, 4 goals) replanning every game minute over a
// day with the plan-graph cache on, against the same replans each building its plan graph anew (cache off). The goal
// is at most 1/10 of the uncached run. A counter gives the useless-routes pass's share of a 12-action build.
#include "ai/ZrGomap.h"
#include "ai/ZrGomapBehaviour.h"
#include "ai/ZrGomapDefinitions.h"
#include "ai/ZrGomapGraph.h"
#include "core/ZrRandomizer.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
ZrGomapStatusEffect Fact(const std::string& name, bool value)
{
    return ZrGomapStatusEffect{ZrLabel8(name.c_str()), value, false, STATUS_EFFECT_SCOPE_GOMAP};
}

// Prepare actions set a fact (Tool0..), work actions need it, serve a goal and use it up; "actions" pairs in all.
ZrGomapBehaviourSpec StaffBehaviour(const char* name, u32 pairs, u32 goals)
{
    ZrGomapBehaviourSpec behaviour;
    behaviour.m_strName = ZrString8(name);
    for (u32 i = 0; i < pairs; ++i) {
        const std::string tool = "Tool" + std::to_string(i);
        ZrGomapActionSpec prepare;
        prepare.m_kConditions.m_strName = ZrString8(("Fetch" + tool).c_str());
        prepare.m_akEffects[STATUS_EFFECT_SCOPE_GOMAP].SetEffect(Fact(tool, true));
        behaviour.m_kActions.Replace(ZrLabel8(prepare.m_kConditions.m_strName.CStr()), prepare);
        ZrGomapActionSpec work;
        work.m_kConditions.m_strName = ZrString8(("Use" + tool).c_str());
        work.m_kConditions.m_akPrerequisites[PREREQUISITE_TYPE_RELATIVE].push_back(
            ZrGomapPrerequisite(ZrLabel8(tool.c_str()), true));
        work.m_akEffects[STATUS_EFFECT_SCOPE_GOMAP].SetEffect(Fact(tool, false));
        const std::string goal = "Duty" + std::to_string(i % goals);
        work.m_kGoals.push_back(ZrLabel8(goal.c_str()));
        work.m_fBaseDesirability = f32(i);
        ZrGomapUsageTimeEntry ongoing;
        ongoing.m_eResult = GOMAP_RESULT_ONGOING;
        ongoing.m_fMinimum = 30.0f;
        ongoing.m_fMaximum = 90.0f;
        work.m_kUsageTimes.push_back(ongoing);
        behaviour.m_kActions.Replace(ZrLabel8(work.m_kConditions.m_strName.CStr()), work);
    }
    for (u32 g = 0; g < goals; ++g) {
        ZrGomapGoalSpec goal;
        goal.m_strName = ZrString8(("Duty" + std::to_string(g)).c_str());
        goal.m_fBaseDesirability = 1.0f + f32(g);
        behaviour.m_kGoals.Replace(ZrLabel8(goal.m_strName.CStr()), goal);
    }
    return behaviour;
}

void StartPlannerBench()
{
    static const bool s_bStarted = [] {
        ZrStartObjectModelForTests();
        ZrRandomizer::SeedAll();
        ZrGomapSpecsLibrary::Instance().InsertBehaviour(StaffBehaviour("BenchStaff", 4, 4));
        return true;
    }();
    (void)s_bStarted;
}

void RunStaffDay(bool cached)
{
    ZrGomapGraphManager::Create();
    ZrGomapGraphManager::Get()->SetCacheEnabled(cached);
    g_kRandomizerGameplay.SetState(4321);
    std::vector<ZrRefPtr<ZrGomap>> gomaps;
    for (u32 i = 0; i < 200; ++i) {
        gomaps.emplace_back(new ZrGomap("Staff"));
        gomaps.back()->Start(ZrDate(), nullptr, 0.0f, ZrLabel8("BenchStaff"));
    }
    for (u32 minute = 1; minute <= 24 * 60; ++minute) {
        const f32 time = f32(minute) * 60.0f;
        for (ZrRefPtr<ZrGomap>& gomap : gomaps) {
            gomap->RequestReplan(GOMAP_RESULT_INTERRUPTED);
            gomap->Update(ZrDate(), time, 1.0f);
        }
    }
    benchmark::DoNotOptimize(gomaps.front()->GetPlanIndex());
    gomaps.clear();
    ZrGomapGraphManager::Destroy();
}

void BM_StaffDayReplansWithTheGraphCache(benchmark::State& state)
{
    StartPlannerBench();
    for (auto _ : state)
        RunStaffDay(true);
}
BENCHMARK(BM_StaffDayReplansWithTheGraphCache)->Unit(benchmark::kMillisecond)->Iterations(1);

// The reference: every replan builds its plan graph anew.
void BM_StaffDayReplansBuildingEveryGraph(benchmark::State& state)
{
    StartPlannerBench();
    for (auto _ : state)
        RunStaffDay(false);
}
BENCHMARK(BM_StaffDayReplansBuildingEveryGraph)->Unit(benchmark::kMillisecond)->Iterations(1);

// One build of a 12-action behaviour; the counter is the useless-routes pass's share of the build.
void BM_TwelveActionGraphBuild(benchmark::State& state)
{
    StartPlannerBench();
    static const ZrGomapBehaviourSpec s_kSpec = StaffBehaviour("BenchTwelve", 6, 4);
    ZrRefPtr<ZrGomap> gomap(new ZrGomap("Twelve"));
    ZrGomapBehaviour behaviour;
    behaviour.Build(&s_kSpec, gomap.Get());
    f64 useless = 0.0;
    f64 whole = 0.0;
    for (auto _ : state) {
        ZrRefPtr<ZrGomapGraph> graph(new ZrGomapGraph());
        graph->Build(behaviour, ZrGomapStatusEffects());
        useless += graph->GetUselessRoutesSeconds();
        whole += graph->GetBuildSeconds();
        benchmark::DoNotOptimize(graph->GetRoot());
    }
    state.counters["useless_routes_share"] = whole > 0.0 ? useless / whole : 0.0;
}
BENCHMARK(BM_TwelveActionGraphBuild)->Unit(benchmark::kMicrosecond);
} // namespace
