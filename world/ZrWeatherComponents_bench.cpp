// The weather and animated objects' benchmark: 1,000 update steps (0.04 s each, not drawn) of the club grounds on a
// stormy night (the Riverside level loaded as the game loads it, on the recording device) with every component of
// the weather and the animated objects running: the weather and season lines, the rain's precipitation layer, the
// lightning, and the sequence players of the level's animated objects (the car park's barrier and gate, the club
// flag); against the reference, the same 1,000 steps of the same level with those components detached. The goal:
// at most 1.15x the reference. The fog controller is a foggy day's object and so not in this run. Each runs its
// 1,000 steps as often as two seconds allow (one pass is short beside the machine's noise); run each benchmark in its
// own process (--benchmark_filter), as the grounds' other benchmarks.
#include "animation/ZrKeyFrame.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrComponent.h"
#include "scene/ZrPriorityCollection.h"
#include "tests/ZrClubGroundsFrame.h"
#include "world/ZrAnimationComponent.h"
#include "world/ZrLightningComponent.h"
#include "world/ZrPrecipitationLayer.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace
{
constexpr u32 STEPS = 1000;
constexpr u32 NIGHT = 22;
constexpr u32 STORM = 4;

bool IsMeasured(const ZrComponent* component)
{
    const ZrRttiGenericClass* type = component->GetRtti();
    for (const ZrRttiGenericClass* measured :
         {ZrPrecipitationLayer::GetStaticRtti(), ZrLightningComponent::GetStaticRtti(),
          ZrAnimationComponent::GetStaticRtti(), ZrBehaviourComponent::GetStaticRtti()})
        if (ZrRttiClass::IsKindOf(type, measured))
            return true;
    return false;
}

// Detaches the measured components of every entity of the main activity and the level's key-frame lines; the
// components are kept alive by the list. The count of those detached.
u32 DetachMeasured(ZrLevel* level, std::vector<ZrRefPtr<ZrComponent>>& kept)
{
    std::vector<std::pair<ZrComponentsTarget*, ZrComponent*>> found;
    const auto collect = [&found](ZrComponentsTarget* target) {
        const ZrPriorityCollection& components = target->GetComponents();
        for (u32 i = 0; i < components.GetMainCount(); ++i) {
            const ZrPriorityCollection::Entry& entry = components.GetMainEntry(i);
            auto* component = entry.IsLive() ? ZrRttiKindCast<ZrComponent>(entry.m_pObject) : nullptr;
            if (component && (IsMeasured(component) ||
                              ZrRttiClass::IsKindOf(component->GetRtti(), ZrKeyFrameLine::GetStaticRtti())))
                found.emplace_back(target, component);
        }
    };
    collect(level);
    ZrPriorityCollection& entities = level->GetMainActivity()->GetEntities();
    for (u32 i = 0; i < entities.GetMainCount(); ++i) {
        const ZrPriorityCollection::Entry& entry = entities.GetMainEntry(i);
        if (auto* entity = entry.IsLive() ? ZrRttiKindCast<ZrEntity>(entry.m_pObject) : nullptr)
            collect(entity);
    }
    for (const auto& [target, component] : found) {
        kept.emplace_back(component);
        target->DetachComponent(component);
    }
    return u32(found.size());
}

void RunStormyNight(benchmark::State& state, bool withComponents)
{
    ZrClubGroundsFrame frame;
    if (!frame.StartRenderer(false)) {
        state.SkipWithError("no recording renderer manager");
        return;
    }
    if (!frame.LoadGrounds(NIGHT, STORM)) {
        state.SkipWithError("the club grounds did not load");
        return;
    }
    ZrLevel* level = frame.GetLevel();
    std::vector<ZrRefPtr<ZrComponent>> kept;
    if (!withComponents && DetachMeasured(level, kept) == 0) {
        state.SkipWithError("the grounds hold none of the measured components");
        return;
    }
    for (u32 i = 0; i < 4; ++i)
        frame.Update();
    for (auto _ : state)
        for (u32 step = 0; step < STEPS; ++step)
            frame.Update();
    state.counters["detached"] = f64(kept.size());
}

void BM_WeatherAndAnimatedObjectsOnAStormyNight(benchmark::State& state)
{
    RunStormyNight(state, true);
}
BENCHMARK(BM_WeatherAndAnimatedObjectsOnAStormyNight)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The reference: the same level and steps with the weather's and the animated objects' components detached.
void BM_WeatherAndAnimatedObjectsReferenceWithoutThem(benchmark::State& state)
{
    RunStormyNight(state, false);
}
BENCHMARK(BM_WeatherAndAnimatedObjectsReferenceWithoutThem)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
} // namespace
