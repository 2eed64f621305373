// Replay benchmarks (by hand): a match's 25 Hz recording step of 25 transform time lines over the 10 s window,
// against copying the same 25 transforms each step into a ring as long as the window. The recording should stay
// within 3 times the ring.
#include "animation/ZrReplayTimeLineComponent.h"
#include "animation/ZrReplayTimeLineManager.h"
#include "animation/ZrReplayTimeLineManagerComponent.h"
#include "app/ZrEntity.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr u32 REPLAYED_COUNT = 25;
constexpr f32 REPLAY_STEP = 0.04f;
constexpr u32 WINDOW_STEPS = 250;

// Each entity moves a little every step, from the activity's time.
class MovingEntity : public ZrEntity
{
public:
    explicit MovingEntity(f32 phase) : m_fPhase(phase) {}
    void OnUpdate(ZrUpdateContext& context) override
    {
        const f32 t = context.GetUpdateTime();
        SetTranslation(ZrVec3(m_fPhase + 0.5f * t, 0.1f * t, 0.0f));
    }
    f32 m_fPhase;
};

struct ReplayedMatch
{
    explicit ReplayedMatch(bool recorded)
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrReplayTimeLineManager::Destroy();
        ZrReplayTimeLineManager::Create();
        m_kActivity = new ZrActivity();
        if (recorded) {
            ZrRefPtr<ZrReplayTimeLineManagerComponent> manager(new ZrReplayTimeLineManagerComponent());
            m_kActivity->AttachComponent(manager.Get());
        }
        for (u32 i = 0; i < REPLAYED_COUNT; ++i) {
            ZrRefPtr<MovingEntity> entity(new MovingEntity(f32(i)));
            ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
            ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
            object->StreamInit(descriptor.Get(), nullptr);
            entity->SetSceneObject(object.Get());
            ZrRefPtr<ZrReplayTimeLineComponent> replay;
            if (recorded) {
                replay = new ZrReplayTimeLineComponent();
                replay->SetTimeLineType(ZrReplayTimeLineComponent::TIME_LINE_TRANSFORM);
                entity->AttachComponent(replay.Get());
            }
            m_kActivity->AttachEntity(entity.Get());
            if (replay && !replay->GetInterface())
                replay->StartTimeLine();
            m_kEntities.push_back(entity);
        }
        ZrReplayTimeLineManager::Instance()->StartRecording();
        m_kContext.SetUpdateTimeDelta(REPLAY_STEP);
    }
    ~ReplayedMatch()
    {
        m_kActivity->DetachAllEntities();
        m_kActivity->DetachAllComponents(true);
        ZrReplayTimeLineManager::Destroy();
    }
    void Step()
    {
        m_kActivity->Update(m_kContext);
        ZrReplayTimeLineManager::Instance()->Update(m_kContext, nullptr, true);
    }

    ZrRefPtr<ZrActivity> m_kActivity;
    std::vector<ZrRefPtr<MovingEntity>> m_kEntities;
    ZrUpdateContext m_kContext;
};

void RecordingStep(benchmark::State& state)
{
    ReplayedMatch match(true);
    // A full window first, so that every step also trims.
    for (u32 i = 0; i < WINDOW_STEPS; ++i)
        match.Step();
    for (auto _ : state)
        match.Step();
}
BENCHMARK(RecordingStep)->Unit(benchmark::kMicrosecond);

// The reference: the same step without replay components, plus a copy of each transform into a ring.
void RingStep(benchmark::State& state)
{
    ReplayedMatch match(false);
    std::vector<ZrTransform> ring(REPLAYED_COUNT * WINDOW_STEPS);
    u32 slot = 0;
    for (auto _ : state) {
        match.Step();
        for (const ZrRefPtr<MovingEntity>& entity : match.m_kEntities)
            ring[slot++ % ring.size()] = entity->GetTransform();
        benchmark::DoNotOptimize(ring.data());
    }
}
BENCHMARK(RingStep)->Unit(benchmark::kMicrosecond);
} // namespace
