// ZrCollisionManager benchmark (by hand): 1,000 update steps of the club grounds (the Riverside level by day, the
// renderer manager's frame without its display) with the level's collision manager and 200 objects tagged
// "Collidable=Fade" along the camera's flight, the camera flying its circuit over the grounds, against the same
// 1,000 steps of the same level and objects with the manager detached. The goal: at most 1.1x the reference. The same
// pair again without drawing: the frames' drawing is the same either way and, on a loaded machine, varies between
// runs far more than the manager costs. Run each benchmark in its own process (--benchmark_filter): a second renderer
// manager of one process draws one flat colour.
#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "engine/main/EnAVObject.h"
#include "scene/ZrActivity.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrTagList.h"
#include "screens/club/ZrFadeComponent.h"
#include "tests/ZrClubGroundsFrame.h"
#include "world/ZrCollisionManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr u32 TAGGED_OBJECTS = 200;
constexpr u32 STEPS = 1000;
constexpr f32 CIRCUIT_RADIUS = 60.0f;

// The camera's place on its circuit at a step: once round the grounds in the run, 6 m above them.
ZrVec3 CircuitPoint(u32 step)
{
    const f32 angle = 6.2831853f * f32(step) / f32(STEPS);
    return ZrVec3(CIRCUIT_RADIUS * std::cos(angle), CIRCUIT_RADIUS * std::sin(angle) - 10.0f, 6.0f);
}

// Spheres of 3 m spread along the circuit, so the camera enters one every few steps.
std::vector<ZrRefPtr<ZrEntity>> AddTaggedObjects(ZrLevel* level)
{
    std::vector<ZrRefPtr<ZrEntity>> objects;
    ZrTagList tags;
    ZrTagList::Parse(tags, ZrConstString16(u"Collidable=Fade"));
    for (u32 i = 0; i < TAGGED_OBJECTS; ++i) {
        ZrRefPtr<ZrEntity> entity(new ZrEntity());
        entity->SetName(ZrString8("BenchFadeObject"));
        entity->SetSceneObject(new ZrModel());
        entity->SetTags(tags);
        const ZrVec3 at = CircuitPoint(i * STEPS / TAGGED_OBJECTS);
        entity->GetSceneObject()->GetSceneGraphRoot()->GetEngineObject()->SetWorldBound(
            EnBound(EnPoint3(at.m_fX + 2.0f, at.m_fY, at.m_fZ), 3.0f));
        level->GetGameplayInterpreter()->RegisterObject(entity.Get(), nullptr);
        objects.push_back(entity);
    }
    return objects;
}

void RunCircuit(benchmark::State& state, bool withManager, bool draw)
{
    ZrClubGroundsFrame frame;
    if (!frame.StartRenderer()) {
        state.SkipWithError("no OpenGL renderer manager");
        return;
    }
    ZrFadeComponent::CreateStatic();
    if (!frame.LoadGrounds()) {
        state.SkipWithError("the club grounds did not load");
        return;
    }
    ZrLevel* level = frame.GetLevel();
    auto* manager = static_cast<ZrCollisionManager*>(level->GetComponentByRtti(ZrCollisionManager::GetStaticRtti()));
    if (!manager) {
        state.SkipWithError("the grounds have no collision manager");
        return;
    }
    ZrRefPtr<ZrCollisionManager> kept(manager);
    if (!withManager)
        level->DetachComponent(manager);
    std::vector<ZrRefPtr<ZrEntity>> objects = AddTaggedObjects(level);
    // The first frames compile the programs, stream the trees in and build the grass map.
    for (u32 i = 0; i < 4; ++i)
        frame.Frame(false);
    for (auto _ : state) {
        for (u32 step = 0; step < STEPS; ++step) {
            const ZrVec3 eye = CircuitPoint(step);
            frame.Aim(eye, ZrVec3(0.0f, -10.0f, 0.0f));
            if (draw)
                frame.Frame(false);
            else
                frame.Update();
        }
    }
    for (const ZrRefPtr<ZrEntity>& entity : objects) {
        level->GetGameplayInterpreter()->UnregisterObject(entity.Get(), nullptr);
        entity->DetachAllComponents(false);
    }
}

void BM_CollisionManagerOnTheGroundsCircuit(benchmark::State& state)
{
    RunCircuit(state, true, true);
}
BENCHMARK(BM_CollisionManagerOnTheGroundsCircuit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The reference: the same level, objects and flight without the manager.
void BM_CollisionManagerReferenceGroundsCircuitWithoutIt(benchmark::State& state)
{
    RunCircuit(state, false, true);
}
BENCHMARK(BM_CollisionManagerReferenceGroundsCircuitWithoutIt)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
// The level's updates alone (where the manager runs), with it and without.
void BM_CollisionManagerOnTheGroundsCircuitUpdates(benchmark::State& state)
{
    RunCircuit(state, true, false);
}
// Twenty circuits each: one is over in a few tens of milliseconds.
BENCHMARK(BM_CollisionManagerOnTheGroundsCircuitUpdates)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_CollisionManagerReferenceGroundsCircuitUpdatesWithoutIt(benchmark::State& state)
{
    RunCircuit(state, false, false);
}
BENCHMARK(BM_CollisionManagerReferenceGroundsCircuitUpdatesWithoutIt)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
} // namespace
