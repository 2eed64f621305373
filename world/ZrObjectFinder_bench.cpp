// Finder benchmark: on a club-grounds level of 60 agents and 400 tagged level objects, 1,000 object-finder queries
// (two tag pairs, a distance filter, nearest first) and 1,000 agent-finder searches (a group and a place filter, the
// best relationship first), against the same selections made by a plain loop over the level's objects with the same
// tests and std::sort. The goal is at most 1.5 times the reference.
#include "ai/ZrAiAgentEntity.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "engine/main/EnSystem.h"
#include "game/flow/ZrGameDirector.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrModel.h"
#include "scene/ZrTagList.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/ZrAiAgentFinder.h"
#include "world/ZrObjectFinder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr u32 FINDER_BENCH_AGENTS = 60;
constexpr u32 FINDER_BENCH_OBJECTS = 400;
constexpr u32 FINDER_BENCH_QUERIES = 1000;
constexpr f32 FINDER_BENCH_DISTANCE = 30.0f;

struct FinderBenchWorld
{
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrGameDirector> m_kDirector;
    ZrRefPtr<ZrGameplayInterpreter> m_kInterpreter;
    std::vector<ZrRefPtr<ZrAiAgentEntity>> m_kAgents;
    std::vector<ZrRefPtr<ZrEntity>> m_kObjects;
    std::vector<ZrRefPtr<ZrModel>> m_kModels;
};

// Positions spread over a 100 m square by a fixed rule, so both sides see the same world.
ZrVec3 At(u32 i)
{
    return ZrVec3(f32((i * 37u) % 100u), f32((i * 53u) % 100u), 0.0f);
}

FinderBenchWorld& World()
{
    static FinderBenchWorld* s_pWorld = [] {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        auto* world = new FinderBenchWorld();
        world->m_kLevel = new ZrLevel();
        world->m_kDirector = new ZrGameDirector();
        world->m_kLevel->AttachComponent(world->m_kDirector.Get());
        world->m_kInterpreter = new ZrGameplayInterpreter();
        const char* const places[] = {"Playground", "Office", "Gym"};
        for (u32 i = 0; i < FINDER_BENCH_AGENTS; ++i) {
            ZrRefPtr<ZrAiAgentEntity> agent(new ZrAiAgentEntity());
            agent->SetName(ZrString8(("Agent" + std::to_string(i)).c_str()));
            ZrRefPtr<ZrModel> model(new ZrModel());
            agent->SetSceneObject(model.Get());
            agent->SetTranslation(At(i + 1000));
            const ZrLabel8 group(i % 2 ? "Women" : "Men");
            agent->AddGroupLabel(ZrLabel8("People"));
            agent->AddGroupLabel(group);
            world->m_kDirector->AttachEntityToDefaultActivity(agent.Get(), {ZrLabel8("People"), group});
            agent->SetCurrentPlace(ZrLabel8(places[i % 3]));
            world->m_kAgents.push_back(agent);
            world->m_kModels.push_back(model);
        }
        const char16_t* const tags[] = {u"Bench;Zone=North", u"Bench;Zone=South", u"Tree;Zone=North", u"Bench"};
        for (u32 i = 0; i < FINDER_BENCH_OBJECTS; ++i) {
            ZrRefPtr<ZrEntity> object(new ZrEntity());
            object->SetName(ZrString8(("Object" + std::to_string(i)).c_str()));
            ZrRefPtr<ZrModel> model(new ZrModel());
            object->SetSceneObject(model.Get());
            object->SetTranslation(At(i));
            ZrTagList list;
            ZrTagList::Parse(list, ZrConstString16(tags[i % 4]));
            object->SetTags(list);
            world->m_kInterpreter->RegisterObject(object.Get(), nullptr);
            world->m_kObjects.push_back(object);
            world->m_kModels.push_back(model);
        }
        return world;
    }();
    return *s_pWorld;
}

f32 Squared(const ZrVec3& a, const ZrVec3& b)
{
    const f32 x = a.m_fX - b.m_fX, y = a.m_fY - b.m_fY, z = a.m_fZ - b.m_fZ;
    return x * x + y * y + z * z;
}

void BM_FindersOnTheGrounds(benchmark::State& state)
{
    FinderBenchWorld& world = World();
    using F = ZrObjectFinder;
    using A = ZrAiAgentFinder;
    for (auto _ : state) {
        for (u32 q = 0; q < FINDER_BENCH_QUERIES; ++q) {
            ZrEntity* reference = world.m_kObjects[q % FINDER_BENCH_OBJECTS].Get();
            ZrRefPtr<F::Query> query(new F::Query());
            query->PushTagPair(ZrLabel8("Bench"), ZrLabel8());
            query->PushTagPair(ZrLabel8("Zone"), ZrLabel8("North"));
            query->AddFilter(new F::DistanceFilter(reference, FINDER_BENCH_DISTANCE));
            query->SetSortMethod(new F::NearestSortMethod(reference));
            F::ObjectSet set;
            F::Query::CollectObjects(set, query.Get(), world.m_kInterpreter.Get());
            F::ObjectList list(set.begin(), set.end());
            query->Run(list);
            benchmark::DoNotOptimize(list.empty() ? nullptr : list.front());
        }
        for (u32 q = 0; q < FINDER_BENCH_QUERIES; ++q) {
            ZrAiAgentEntity* reference = world.m_kAgents[q % FINDER_BENCH_AGENTS].Get();
            ZrRefPtr<F::Query> query(new F::Query());
            query->AddFilter(new A::GroupFilter(ZrLabel8("Women")));
            query->AddFilter(new A::PlaceFilter(ZrLabel8("Office")));
            query->SetSortMethod(new A::BestRelationshipSortMethod(reference));
            benchmark::DoNotOptimize(A::SearchAgent(world.m_kDirector.Get(), query.Get()));
        }
    }
}
BENCHMARK(BM_FindersOnTheGrounds)->Unit(benchmark::kMillisecond);

void BM_PlainLoopsOnTheGrounds(benchmark::State& state)
{
    FinderBenchWorld& world = World();
    const ZrGameplayInterpreter* interpreter = world.m_kInterpreter.Get();
    const f32 limit = FINDER_BENCH_DISTANCE * FINDER_BENCH_DISTANCE;
    for (auto _ : state) {
        for (u32 q = 0; q < FINDER_BENCH_QUERIES; ++q) {
            const ZrVec3 centre = world.m_kObjects[q % FINDER_BENCH_OBJECTS]->GetTranslation();
            std::vector<ZrEntity*> list;
            for (const ZrRefPtr<ZrEntity>& object : world.m_kObjects) {
                const ZrLabel8 name = object->GetLabel();
                if (interpreter->IsObjectTaggedAs(name, ZrLabel8("Bench"), ZrLabel8()) &&
                    interpreter->IsObjectTaggedAs(name, ZrLabel8("Zone"), ZrLabel8("North")) &&
                    Squared(object->GetTranslation(), centre) <= limit)
                    list.push_back(object.Get());
            }
            std::sort(list.begin(), list.end(), [&](const ZrEntity* a, const ZrEntity* b) {
                return Squared(a->GetTranslation(), centre) < Squared(b->GetTranslation(), centre);
            });
            benchmark::DoNotOptimize(list.empty() ? nullptr : list.front());
        }
        for (u32 q = 0; q < FINDER_BENCH_QUERIES; ++q) {
            std::vector<ZrAiAgentEntity*> list;
            for (const ZrRefPtr<ZrAiAgentEntity>& agent : world.m_kAgents) {
                if (agent->IsInGroup(ZrLabel8("Women")) && agent->GetCurrentPlace() == ZrLabel8("Office"))
                    list.push_back(agent.Get());
            }
            // Nobody here is a player: every friendship is 0, as the finder's sort reads it.
            std::stable_sort(list.begin(), list.end(), [](const ZrAiAgentEntity*, const ZrAiAgentEntity*) {
                return false;
            });
            benchmark::DoNotOptimize(list.empty() ? nullptr : list.front());
        }
    }
}
BENCHMARK(BM_PlainLoopsOnTheGrounds)->Unit(benchmark::kMillisecond);
} // namespace
