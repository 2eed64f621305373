// ZrLevel benchmarks (by hand): one level step over 1,000 entities, each with a static scene object and one
// trivial component, against a plain loop of the same virtual Update calls over the same objects. The level's
// step should stay within 2 times the plain loop.
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr u32 ENTITY_COUNT = 1000;

struct LevelOfEntities
{
    LevelOfEntities()
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kLevel = new ZrLevel();
        for (u32 i = 0; i < ENTITY_COUNT; ++i) {
            ZrRefPtr<ZrEntity> entity(new ZrEntity());
            ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
            ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
            object->StreamInit(descriptor.Get(), nullptr);
            entity->SetSceneObject(object.Get());
            ZrRefPtr<ZrEntityComponent> component(new ZrEntityComponent());
            entity->AttachComponent(component.Get());
            m_kLevel->Attach(entity.Get());
            m_kEntities.push_back(entity);
            m_kComponents.push_back(component);
        }
        m_kContext.SetUpdateTimeDelta(0.02f);
    }
    ~LevelOfEntities() { m_kLevel->DetachAll(); }

    ZrRefPtr<ZrLevel> m_kLevel;
    std::vector<ZrRefPtr<ZrEntity>> m_kEntities;
    std::vector<ZrRefPtr<ZrEntityComponent>> m_kComponents;
    ZrUpdateContext m_kContext;
};

void LevelStep(benchmark::State& state)
{
    LevelOfEntities level;
    for (auto _ : state)
        level.m_kLevel->Update(level.m_kContext);
}
BENCHMARK(LevelStep)->Unit(benchmark::kMicrosecond);

// The reference: the same virtual calls (component, entity hook, scene object) without the level's bookkeeping.
void PlainLoop(benchmark::State& state)
{
    LevelOfEntities level;
    for (auto _ : state) {
        for (u32 i = 0; i < ENTITY_COUNT; ++i) {
            level.m_kComponents[i]->Update(level.m_kContext);
            level.m_kEntities[i]->OnUpdate(level.m_kContext);
            level.m_kEntities[i]->GetSceneObject()->Update(level.m_kContext);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PlainLoop)->Unit(benchmark::kMicrosecond);
} // namespace
