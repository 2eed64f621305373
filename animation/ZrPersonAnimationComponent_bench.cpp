// Person animation benchmark (by hand): 33 persons (a match's 22 players, 3 officials and 8 club people) updated at
// 25 Hz for 60 s of game time through their animation components, each changing locomotion every 2 s and turning his
// head every step, against the same 33 controller managers updated alone with the same activations issued directly.
// The components should stay within 1.5 times the managers alone.
#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrEngineControllerSequence.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrSequenceManager.h"
#include "core/ZrRefPtr.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrPersonAnimationTestData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr u32 PERSON_COUNT = 33;
constexpr f32 STEP = 0.04f;
constexpr u32 STEPS = 1500;          // 60 s at 25 Hz
constexpr u32 LOCOMOTION_STEPS = 50; // 2 s
// Gaits during which the head may turn.
const char* const kGaits[] = {"LOOK", "LOOKWALK", "LOOKRUN"};

bool DescribePerson(const ZrComponentsTarget*, ZrPersonAnimationOwner& out)
{
    out = ZrPersonAnimationOwner();
    out.m_bAgent = true;
    out.m_bPerson = true;
    out.m_kGender = ZrLabel8("Men");
    out.m_kWalkStyle = ZrLabel8("normal");
    out.m_kGroups = {ZrLabel8("People")};
    return true;
}

struct Crowd
{
    explicit Crowd(bool components)
    {
        m_pfnOldQuery = ZrPersonAnimationComponent::GetOwnerQuery();
        ZrPersonAnimationComponent::SetOwnerQuery(&DescribePerson);
        for (const char* name : {"STANCE", "WALK", "RUN", "LAYER_up", "LAYER_down", "LAYER_left", "LAYER_right"}) {
            std::u16string path(u"Anim\\");
            for (const char* c = name; *c; ++c)
                path += char16_t(*c);
            path += u".kf";
            m_kData.push_back(ZrSequenceManager::Instance()->LoadSequence(ZrPath(path.c_str()), nullptr));
        }
        for (u32 i = 0; i < PERSON_COUNT; ++i) {
            ZrRefPtr<ZrEntity> entity(new ZrEntity());
            ZrRefPtr<ZrEngineControllerManager> manager(new ZrEngineControllerManager(entity.Get(), nullptr, false, 0.0f));
            entity->SetControllerManager(manager.Get());
            if (components) {
                ZrRefPtr<ZrPersonAnimationComponent> animation(new ZrPersonAnimationComponent());
                animation->SetRandomState(1u + i);
                entity->AttachComponent(animation.Get());
                animation->Activate();
                m_kAnimations.push_back(animation);
            } else {
                for (const ZrRefPtr<ZrEngineSequenceData>& data : m_kData)
                    if (data)
                        manager->AddSequenceData(data.Get());
                Head head;
                for (u32 d = 0; d < 4; ++d)
                    head.m_kLayers[d] = m_kData[3 + d] ? manager->ActivateSequence(m_kData[3 + d].Get(), 10, 0.0f,
                                                                                   0.0f, 1.0f, 0.0f)
                                                       : nullptr;
                head.m_kBody = m_kData[0] ? manager->ActivateSequence(m_kData[0].Get(), 0, 1.0f, 0.0f, 1.0f, 0.0f)
                                          : nullptr;
                m_kHeads.push_back(head);
            }
            m_kEntities.push_back(entity);
            m_kManagers.push_back(manager);
        }
    }
    ~Crowd()
    {
        for (u32 i = 0; i < PERSON_COUNT; ++i) {
            if (!m_kAnimations.empty())
                m_kAnimations[i]->Deactivate();
            m_kEntities[i]->DetachAllComponents(true);
            m_kEntities[i]->SetControllerManager(nullptr);
            m_kManagers[i]->Release();
        }
        ZrPersonAnimationComponent::SetOwnerQuery(m_pfnOldQuery);
    }
    // One 25 Hz step: a locomotion change every 2 s (staggered by person), a head turn every step.
    void Step(u32 step)
    {
        m_kContext.SetUpdateTimeDelta(STEP);
        m_kContext.SetUpdateTime(m_kContext.GetUpdateTime() + STEP);
        const f32 angle = 1.2f * std::sin(0.05f * f32(step));
        for (u32 i = 0; i < PERSON_COUNT; ++i) {
            const bool change = (step + i) % LOCOMOTION_STEPS == 0;
            const u32 gait = ((step + i) / LOCOMOTION_STEPS) % 3;
            if (!m_kAnimations.empty()) {
                ZrPersonAnimationComponent& animation = *m_kAnimations[i];
                if (change)
                    animation.PlayAnimation(ZrLabel8(kGaits[gait]), ZrLabel8());
                animation.SetHeadRotationActive(true);
                animation.SetHeadRotation(angle, 0.5f * angle);
                m_kManagers[i]->Update(m_kContext);
                animation.Update(m_kContext);
            } else {
                Head& head = m_kHeads[i];
                if (change && m_kData[gait]) {
                    if (head.m_kBody)
                        head.m_kBody->Deactivate(0.15f, false, false);
                    head.m_kBody = m_kManagers[i]->ActivateSequence(m_kData[gait].Get(), 0, 1.0f, 0.15f, 1.0f, 0.0f);
                }
                for (u32 d = 0; d < 4; ++d)
                    if (head.m_kLayers[d])
                        head.m_kLayers[d]->SetWeight(0.25f + 0.1f * angle * (d % 2 ? -1.0f : 1.0f));
                m_kManagers[i]->Update(m_kContext);
            }
        }
    }

    struct Head
    {
        ZrEngineControllerSequence* m_kLayers[4] = {};
        ZrEngineControllerSequence* m_kBody = nullptr;
    };
    ZrPersonAnimationComponent::OwnerQuery m_pfnOldQuery = nullptr;
    std::vector<ZrRefPtr<ZrEngineSequenceData>> m_kData;
    std::vector<ZrRefPtr<ZrEntity>> m_kEntities;
    std::vector<ZrRefPtr<ZrEngineControllerManager>> m_kManagers;
    std::vector<ZrRefPtr<ZrPersonAnimationComponent>> m_kAnimations;
    std::vector<Head> m_kHeads;
    ZrUpdateContext m_kContext;
};

void RunCrowd(benchmark::State& state, bool components)
{
    ZrPersonAnimationTestData data;
    for (auto _ : state) {
        Crowd crowd(components);
        for (u32 step = 0; step < STEPS; ++step)
            crowd.Step(step);
        benchmark::ClobberMemory();
    }
}

void PersonAnimationCrowd(benchmark::State& state) { RunCrowd(state, true); }
BENCHMARK(PersonAnimationCrowd)->Unit(benchmark::kMillisecond);

// The reference: the managers alone, with the same activations and head weights issued directly.
void ControllerManagersAlone(benchmark::State& state) { RunCrowd(state, false); }
BENCHMARK(ControllerManagersAlone)->Unit(benchmark::kMillisecond);
} // namespace
