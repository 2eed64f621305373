// ZrPriorityCollection benchmarks (by hand): an update pass over 10,000 live components against a plain loop of
// virtual calls over the same objects; the pass should cost at most 1.5 times the loop.
#include "app/ZrComponentsTarget.h"
#include "scene/ZrUpdateContext.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr u32 COMPONENT_COUNT = 10000;

class ZrBenchComponent : public ZrComponent
{
public:
    // The reflection of the base answers for it: the benchmark never asks.
    void Update(ZrUpdateContext&) override { ++m_uUpdates; }
    u32 m_uUpdates = 0;
};

struct Fixture
{
    Fixture()
    {
        m_kTarget = new ZrComponentsTarget();
        for (u32 i = 0; i < COMPONENT_COUNT; ++i) {
            ZrRefPtr<ZrBenchComponent> component(new ZrBenchComponent());
            m_kTarget->GetComponents().Add(component.Get(), i % 16);
            component->m_pOwner = m_kTarget.Get();
        }
        // The first pass sorts; the measured ones are steady. The plain loop visits the objects in the same order,
        // so that only the collection's own cost differs.
        m_kTarget->UpdateComponents(m_kContext);
        const ZrPriorityCollection& components = m_kTarget->GetComponents();
        for (u32 i = 0; i < components.GetMainCount(); ++i)
            m_vComponents.push_back(static_cast<ZrComponent*>(
                static_cast<ZrInteractiveObject*>(components.GetMainEntry(i).m_pObject)));
    }

    ZrRefPtr<ZrComponentsTarget> m_kTarget;
    std::vector<ZrComponent*> m_vComponents;
    ZrUpdateContext m_kContext;
};

Fixture& GetFixture()
{
    static Fixture s_kFixture;
    return s_kFixture;
}

void BM_ComponentsPass(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
        f.m_kTarget->UpdateComponents(f.m_kContext);
    state.SetItemsProcessed(state.iterations() * COMPONENT_COUNT);
}
BENCHMARK(BM_ComponentsPass);

void BM_PlainVirtualLoop(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state) {
        for (ZrComponent* component : f.m_vComponents)
            component->Update(f.m_kContext);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * COMPONENT_COUNT);
}
BENCHMARK(BM_PlainVirtualLoop);

// A pass during which one component detaches and another attaches, as games do every frame.
void BM_ComponentsPassWithChurn(benchmark::State& state)
{
    Fixture& f = GetFixture();
    ZrRefPtr<ZrBenchComponent> churn(new ZrBenchComponent());
    bool attached = false;
    for (auto _ : state) {
        if (attached)
            f.m_kTarget->DetachComponent(churn.Get());
        else
            f.m_kTarget->AttachComponent(churn.Get(), 7);
        attached = !attached;
        f.m_kTarget->UpdateComponents(f.m_kContext);
    }
    state.SetItemsProcessed(state.iterations() * COMPONENT_COUNT);
}
BENCHMARK(BM_ComponentsPassWithChurn);
} // namespace
