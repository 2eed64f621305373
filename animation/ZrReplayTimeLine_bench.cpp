// Replay benchmarks (by hand): a match's 25 Hz recording step of 25 transform time lines over the 10 s window,
// against copying the same 25 transforms each step into a ring as long as the window (the recording should stay
// within 3 times the ring); the same with 25 animation lines beside them, the entities switching sequences every
// two seconds in both; and a playback step of that match against its live step (within 2 times).
#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrEngineControllerSequence.h"
#include "animation/ZrReplayTimeLineComponent.h"
#include "animation/ZrReplayTimeLineManager.h"
#include "animation/ZrReplayTimeLineManagerComponent.h"
#include "app/ZrEntity.h"
#include "engine/animation/EnSequenceData.h"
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
// A sequence switch every two seconds, with a fifth of a second of easing.
constexpr u32 SWITCH_STEPS = 50;
constexpr f32 SWITCH_EASE = 0.2f;

// Each entity moves a little every step, from the activity's time; an animated one switches between two sequences.
class MovingEntity : public ZrEntity
{
public:
    explicit MovingEntity(f32 phase) : m_fPhase(phase) {}
    void OnUpdate(ZrUpdateContext& context) override
    {
        const f32 t = context.GetUpdateTime();
        SetTranslation(ZrVec3(m_fPhase + 0.5f * t, 0.1f * t, 0.0f));
        ZrEngineControllerManager* wrapper = GetControllerManager();
        if (!wrapper)
            return;
        if (m_uSteps++ % SWITCH_STEPS == 0) {
            m_bRunning = !m_bRunning;
            wrapper->DeactivateAll(SWITCH_EASE);
            wrapper->ActivateSequenceByName(m_bRunning ? "Run" : "Walk", 0, 1.0f, SWITCH_EASE, -1, "", -1.0f, 0.0f,
                                            -1.0f, 0);
        }
        // The entity's update advances the wrapper; the stopped sequences go.
        wrapper->RemoveStopped();
    }
    f32 m_fPhase;
    u32 m_uSteps = 0;
    bool m_bRunning = false;
};

struct ReplayedMatch
{
    ReplayedMatch(bool recorded, bool animated)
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
            if (animated) {
                ZrEngineControllerManager* wrapper = entity->CreateControllerManager(false);
                for (const char* name : {"Run", "Walk"}) {
                    ZrRefPtr<ZrEngineSequenceData> data(
                        new ZrEngineSequenceData(new EnSequenceData(EnFixedString(name), 1.0f, EnSequenceData::LOOP)));
                    wrapper->AddSequenceData(data.Get());
                }
            }
            std::vector<ZrRefPtr<ZrReplayTimeLineComponent>> lines;
            if (recorded) {
                for (const i32 type : {ZrReplayTimeLineComponent::TIME_LINE_ANIMATION,
                                       ZrReplayTimeLineComponent::TIME_LINE_TRANSFORM}) {
                    if (type == ZrReplayTimeLineComponent::TIME_LINE_ANIMATION && !animated)
                        continue;
                    ZrRefPtr<ZrReplayTimeLineComponent> replay(new ZrReplayTimeLineComponent());
                    replay->SetTimeLineType(type);
                    entity->AttachComponent(replay.Get());
                    lines.push_back(replay);
                }
            }
            m_kActivity->AttachEntity(entity.Get());
            for (const ZrRefPtr<ZrReplayTimeLineComponent>& replay : lines) {
                if (!replay->GetInterface())
                    replay->StartTimeLine();
            }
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
        if (m_kActivity->IsRunning())
            m_kActivity->Update(m_kContext);
        ZrReplayTimeLineManager::Instance()->Update(m_kContext, nullptr, m_kActivity->IsRunning());
    }

    ZrRefPtr<ZrActivity> m_kActivity;
    std::vector<ZrRefPtr<MovingEntity>> m_kEntities;
    ZrUpdateContext m_kContext;
};

void Recording(benchmark::State& state, bool animated)
{
    ReplayedMatch match(true, animated);
    // A full window first, so that every step also trims.
    for (u32 i = 0; i < WINDOW_STEPS; ++i)
        match.Step();
    for (auto _ : state)
        match.Step();
}

// The reference: the same step without replay components, plus a copy of each transform into a ring.
void Ring(benchmark::State& state, bool animated)
{
    ReplayedMatch match(false, animated);
    std::vector<ZrTransform> ring(REPLAYED_COUNT * WINDOW_STEPS);
    u32 slot = 0;
    for (auto _ : state) {
        match.Step();
        for (const ZrRefPtr<MovingEntity>& entity : match.m_kEntities)
            ring[slot++ % ring.size()] = entity->GetTransform();
        benchmark::DoNotOptimize(ring.data());
    }
}

void RecordingStep(benchmark::State& state)
{
    Recording(state, false);
}
BENCHMARK(RecordingStep)->Unit(benchmark::kMicrosecond);

void RingStep(benchmark::State& state)
{
    Ring(state, false);
}
BENCHMARK(RingStep)->Unit(benchmark::kMicrosecond);

void RecordingStepWithAnimation(benchmark::State& state)
{
    Recording(state, true);
}
BENCHMARK(RecordingStepWithAnimation)->Unit(benchmark::kMicrosecond);

void RingStepWithAnimation(benchmark::State& state)
{
    Ring(state, true);
}
BENCHMARK(RingStepWithAnimation)->Unit(benchmark::kMicrosecond);

// A looping playback of the recorded window: each step interpolates the transforms and re-animates the entities.
void PlaybackStep(benchmark::State& state)
{
    ReplayedMatch match(true, true);
    for (u32 i = 0; i < 2 * WINDOW_STEPS; ++i)
        match.Step();
    ZrReplayTimeLineManager* manager = ZrReplayTimeLineManager::Instance();
    manager->SetReturnToLiveAtEnd(false);
    manager->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
    for (u32 i = 0; i < 3; ++i)
        match.Step();
    for (auto _ : state)
        match.Step();
    manager->SetMode(ZrReplayTimeLineManager::MODE_LIVE);
    match.Step();
}
BENCHMARK(PlaybackStep)->Unit(benchmark::kMicrosecond);

// Its reference: the live step of the same animated match without the replay.
void LiveAnimationStep(benchmark::State& state)
{
    ReplayedMatch match(false, true);
    for (auto _ : state)
        match.Step();
}
BENCHMARK(LiveAnimationStep)->Unit(benchmark::kMicrosecond);
} // namespace
