// Person locomotion benchmark: 60 people walking searched paths over a 40 x 30 grid of the path graph (2 m apart)
// for 60 s of game time at 25 Hz, each given a new node to walk to whenever he has arrived (paths, node tagging,
// turns, speed changes), against the same 60 people's managers and animation components updated alone with the
// walk and the stance started directly. The goal is at most 1.5 times the reference.
#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrPath3DManager.h"
#include "ai/ZrPathFindingComponent.h"
#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrLevel.h"
#include "core/ZrMat3.h"
#include "core/ZrRandomizer.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "engine/main/EnSystem.h"
#include "game/flow/ZrGameDirector.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrPathGraphFixtures.h"
#include "tests/ZrPersonAnimationTestData.h"
#include "tests/ZrSceneTestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr u32 WALK_BENCH_PEOPLE = 60;
constexpr u32 WALK_BENCH_STEPS = 60 * 25;
constexpr f32 WALK_BENCH_STEP = 0.04f;
constexpr u32 WALK_BENCH_COLUMNS = 40;
constexpr u32 WALK_BENCH_ROWS = 30;
constexpr f32 WALK_BENCH_SPACING = 2.0f;

bool DescribeBenchPerson(const ZrComponentsTarget*, ZrPersonAnimationOwner& out)
{
    out.m_bAgent = true;
    out.m_bPerson = true;
    out.m_kGender = ZrLabel8("Men");
    out.m_kGroups = {ZrLabel8("People")};
    return true;
}

ZrPathGraph BenchGrid()
{
    return ZrFixtureGridGraph(WALK_BENCH_COLUMNS, WALK_BENCH_ROWS, WALK_BENCH_SPACING,
                              ZrPathGraph::FLAG_WALKABLE_BY_PERSON);
}

// The people of one run in a level of their own, standing on the grid's nodes.
struct WalkBenchWorld
{
    struct Person
    {
        ZrRefPtr<ZrAiAgentEntity> m_kAgent;
        ZrRefPtr<ZrEngineControllerManager> m_kManager;
        ZrRefPtr<ZrPersonAnimationComponent> m_kAnimation;
        ZrRefPtr<ZrPersonAiComponent> m_kAi;
    };

    explicit WalkBenchWorld(bool withAi)
    {
        ZrRandomizer::SeedAll();
        m_kOldQuery = ZrPersonAnimationComponent::GetOwnerQuery();
        ZrPersonAnimationComponent::SetOwnerQuery(&DescribeBenchPerson);
        ZrPath3DManager::Destroy();
        ZrPath3DManager::Create();
        ZrPath3DManager::Get()->LoadGraph(BenchGrid(), ZrMat3::IDENTITY, ZrVec3(0.0f, 0.0f, 0.0f));
        m_kLevel = ZrRefPtr<ZrLevel>(new ZrLevel());
        m_kDirector = ZrRefPtr<ZrGameDirector>(new ZrGameDirector());
        m_kLevel->AttachComponent(m_kDirector.Get());
        for (u32 i = 0; i < WALK_BENCH_PEOPLE; ++i) {
            Person person;
            person.m_kAgent = new ZrAiAgentEntity();
            person.m_kAgent->SetName(ZrString8((std::string("Walker") + std::to_string(i)).c_str()));
            ZrRefPtr<ZrModel> model(new ZrModel());
            person.m_kAgent->SetSceneObject(model.Get());
            person.m_kAgent->SetTranslation(Node(i * 37u));
            m_kDirector->AttachEntityToDefaultActivity(person.m_kAgent.Get(), person.m_kAgent->GetGroups());
            person.m_kAgent->AttachComponent(new ZrPathFindingComponent());
            person.m_kManager = new ZrEngineControllerManager(person.m_kAgent.Get(), nullptr, false, 0.0f);
            person.m_kAgent->SetControllerManager(person.m_kManager.Get());
            person.m_kAnimation = new ZrPersonAnimationComponent();
            person.m_kAgent->AttachComponent(person.m_kAnimation.Get());
            if (withAi) {
                person.m_kAi = new ZrPersonAiComponent();
                person.m_kAgent->AttachComponent(person.m_kAi.Get());
            }
            person.m_kAnimation->Activate();
            m_kPeople.push_back(person);
        }
    }
    ~WalkBenchWorld()
    {
        for (Person& person : m_kPeople) {
            person.m_kAnimation->Deactivate();
            person.m_kAgent->DetachAllComponents(true);
            person.m_kAgent->SetControllerManager(nullptr);
        }
        m_kPeople.clear();
        m_kLevel->DetachAllComponents(false);
        m_kLevel->DetachAllActivities();
        m_kDirector = ZrRefPtr<ZrGameDirector>();
        m_kLevel = ZrRefPtr<ZrLevel>();
        ZrPath3DManager::Destroy();
        ZrPersonAnimationComponent::SetOwnerQuery(m_kOldQuery);
        ZrRandomizer::ShutdownAll();
    }
    // The position of a node of the grid by a running number.
    static ZrVec3 Node(u32 n)
    {
        n %= WALK_BENCH_COLUMNS * WALK_BENCH_ROWS;
        return ZrVec3(WALK_BENCH_SPACING * f32(n % WALK_BENCH_COLUMNS), WALK_BENCH_SPACING * f32(n / WALK_BENCH_COLUMNS),
                      0.0f);
    }
    void Step(ZrUpdateContext& context)
    {
        context.SetUpdateTimeDelta(WALK_BENCH_STEP);
        context.SetUpdateTime(context.GetUpdateTime() + WALK_BENCH_STEP);
        for (Person& person : m_kPeople) {
            person.m_kManager->Update(context);
            person.m_kAnimation->Update(context);
            if (person.m_kAi)
                person.m_kAi->Update(context);
        }
    }

    ZrPersonAnimationComponent::OwnerQuery m_kOldQuery = nullptr;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrGameDirector> m_kDirector;
    std::vector<Person> m_kPeople;
};

bool StartWalkBench()
{
    static const bool s_bStarted = [] {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        return true;
    }();
    return s_bStarted;
}

void BM_PeopleWalkTheirPathsOverTheGrid(benchmark::State& state)
{
    if (!StartWalkBench()) {
        state.SkipWithError("the scene did not start");
        return;
    }
    ZrPersonAnimationTestData data;
    u64 arrivals = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<WalkBenchWorld>(true);
        ZrUpdateContext context;
        std::vector<u32> next(WALK_BENCH_PEOPLE);
        for (u32 i = 0; i < WALK_BENCH_PEOPLE; ++i)
            next[i] = i * 37u + 211u;
        state.ResumeTiming();
        for (u32 step = 0; step < WALK_BENCH_STEPS; ++step) {
            for (u32 i = 0; i < WALK_BENCH_PEOPLE; ++i) {
                ZrPersonAiComponent& ai = *world->m_kPeople[i].m_kAi;
                if (!ai.IsWaiting())
                    continue;
                ++arrivals;
                ai.GoToPoint(WalkBenchWorld::Node(next[i]), true, true, ZrPersonAiComponent::WALK,
                             ZrPersonAiComponent::ADD_TARGET_NODE);
                next[i] += 173u;
            }
            world->Step(context);
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["walks"] = benchmark::Counter(f64(arrivals), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * WALK_BENCH_PEOPLE * WALK_BENCH_STEPS);
}
BENCHMARK(BM_PeopleWalkTheirPathsOverTheGrid)->Unit(benchmark::kMillisecond);

// The reference: the same people without an AI, their walk started directly at each half minute.
void BM_PeopleAnimatedAloneWithTheirGaitsStartedDirectly(benchmark::State& state)
{
    if (!StartWalkBench()) {
        state.SkipWithError("the scene did not start");
        return;
    }
    ZrPersonAnimationTestData data;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<WalkBenchWorld>(false);
        ZrUpdateContext context;
        state.ResumeTiming();
        for (u32 step = 0; step < WALK_BENCH_STEPS; ++step) {
            if (step % (30 * 25) == 0)
                for (WalkBenchWorld::Person& person : world->m_kPeople)
                    person.m_kAnimation->PlayWalk();
            world->Step(context);
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * WALK_BENCH_PEOPLE * WALK_BENCH_STEPS);
}
BENCHMARK(BM_PeopleAnimatedAloneWithTheirGaitsStartedDirectly)->Unit(benchmark::kMillisecond);
} // namespace
