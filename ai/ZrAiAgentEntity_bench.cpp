// ZrAiAgentEntity benchmark: 200 agents (each with its path-finding and gomap components and a model of two meshes)
// updated for 1,000 frames while a fifth of them fade and hold back a visual-mode change, against 1,000 frames of 200
// plain entities with the same models. The goal is at most 1.5 times the reference.
#include "ai/ZrAiAgentEntity.h"
#include "app/ZrEntity.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "engine/mesh/EnMesh.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneTestSupport.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr u32 AGENT_BENCH_COUNT = 200;
constexpr u32 AGENT_BENCH_FRAMES = 1000;
constexpr f32 AGENT_BENCH_STEP = 0.02f;

// An agent whose visual-mode changes wait, as a person's do while his AI state is locked.
class ZrBenchDeferringAgent : public ZrAiAgentEntity
{
public:
    bool IsVisualModeChangeDeferred() const override { return m_bDeferred; }
    bool m_bDeferred = false;
};

// A model of one opaque and one blending mesh, as the fade finds on a person.
ZrRefPtr<ZrModel> MakeModel()
{
    ZrRefPtr<ZrModel> model(new ZrModel());
    ZrRefPtr<ZrMesh> opaque(new ZrMesh(new EnMesh, false, false));
    ZrRefPtr<ZrMesh> blending(new ZrMesh(new EnMesh, false, false));
    blending->GetMaterial()->SetAlphaBlendingEnabled(true);
    model->AttachMesh(opaque.Get(), nullptr, false);
    model->AttachMesh(blending.Get(), nullptr, false);
    return model;
}

bool StartAgentBench()
{
    static const bool s_bStarted = [] {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ZrMesh::CreateStatic();
        return true;
    }();
    return s_bStarted;
}

// Every fifth agent: a fade out longer than the run and a pushed mode held back.
void StartFadesAndDeferrals(std::vector<ZrRefPtr<ZrBenchDeferringAgent>>& agents)
{
    for (u32 i = 0; i < agents.size(); i += 5) {
        ZrBenchDeferringAgent* agent = agents[i].Get();
        agent->SetVisible(true);
        agent->StartFadeOut(1.0e6f);
        agent->m_bDeferred = true;
        agent->PushVisualMode(ZrLabel8("Default"), false);
    }
}

void BM_AgentsUpdateWithFadesAndDeferredModes(benchmark::State& state)
{
    if (!StartAgentBench()) {
        state.SkipWithError("the scene did not start");
        return;
    }
    std::vector<ZrRefPtr<ZrBenchDeferringAgent>> agents;
    for (u32 i = 0; i < AGENT_BENCH_COUNT; ++i) {
        ZrRefPtr<ZrBenchDeferringAgent> agent(new ZrBenchDeferringAgent());
        agent->SetSceneObject(MakeModel().Get());
        agent->PrepareForLevel();
        agents.push_back(agent);
    }
    ZrUpdateContext context;
    f32 time = 0.0f;
    for (auto _ : state) {
        state.PauseTiming();
        StartFadesAndDeferrals(agents);
        state.ResumeTiming();
        for (u32 frame = 0; frame < AGENT_BENCH_FRAMES; ++frame) {
            time += AGENT_BENCH_STEP;
            context.SetUpdateTime(time);
            for (const ZrRefPtr<ZrBenchDeferringAgent>& agent : agents)
                agent->Update(context);
        }
    }
    state.SetItemsProcessed(state.iterations() * AGENT_BENCH_COUNT * AGENT_BENCH_FRAMES);
}
BENCHMARK(BM_AgentsUpdateWithFadesAndDeferredModes)->Unit(benchmark::kMillisecond);

// The reference: the same number of plain entities with the same models, updated as often.
void BM_PlainEntitiesUpdate(benchmark::State& state)
{
    if (!StartAgentBench()) {
        state.SkipWithError("the scene did not start");
        return;
    }
    std::vector<ZrRefPtr<ZrEntity>> entities;
    for (u32 i = 0; i < AGENT_BENCH_COUNT; ++i) {
        ZrRefPtr<ZrEntity> entity(new ZrEntity());
        entity->SetSceneObject(MakeModel().Get());
        entities.push_back(entity);
    }
    ZrUpdateContext context;
    f32 time = 0.0f;
    for (auto _ : state) {
        for (u32 frame = 0; frame < AGENT_BENCH_FRAMES; ++frame) {
            time += AGENT_BENCH_STEP;
            context.SetUpdateTime(time);
            for (const ZrRefPtr<ZrEntity>& entity : entities)
                entity->Update(context);
        }
    }
    state.SetItemsProcessed(state.iterations() * AGENT_BENCH_COUNT * AGENT_BENCH_FRAMES);
}
BENCHMARK(BM_PlainEntitiesUpdate)->Unit(benchmark::kMillisecond);
} // namespace
