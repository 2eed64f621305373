// EnShadowManager_bench: the shadow manager's work for one frame (ranking, map assignment, click set-up and
// validation) for 8 active generators (4 point, 3 spot, 1 directional with 4 parallel splits) among 20 switched-on
// lights, beside the same frame's scene click alone over 1,000 objects, on the recording renderer.
#include "engine/frame/EnPSSMShadowClickGenerator.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnRenderObject.h"
#include "engine/mesh/EnMesh.h"
#include "tests/EnTestEngineScope.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr u32 OBJECTS = 1000;

// The engine's frustum culling, with nothing before or after.
class FrustumCuller : public EnCullingProcess
{
public:
    FrustumCuller() : EnCullingProcess(&m_kVisible) {}
    void Process(EnCamera* pkCamera, EnAVObject* pkScene, VisibleArray* pkVisible) override
    {
        DoCulling(pkCamera, pkScene, pkVisible);
    }
    void PreProcess() override {}
    void PostProcess() override {}
    VisibleArray m_kVisible{0, 1024};
};

struct Scene
{
    EnTestEngineScope m_kEngine;
    EnPointer<EnRecordingRenderer> m_spRenderer{new EnRecordingRenderer(64, 64)};
    EnPointer<EnNode> m_spRoot{new EnNode};
    std::vector<EnPointer<EnDynamicEffect>> m_kLights;
    std::vector<EnPointer<EnShadowGenerator>> m_kGenerators;
    EnPointer<EnCamera> m_spCamera{new EnCamera};
    EnPointer<FrustumCuller> m_spCuller{new FrustumCuller};
    EnPointer<EnPSSMShadowClickGenerator> m_spClicks;
    EnPointer<EnViewRenderClick> m_spScene{new EnViewRenderClick};

    Scene()
    {
        EnShadowManager::Initialize();
        EnShadowManager* pk = EnShadowManager::GetShadowManager();
        pk->SetRendererShadowSupport(3, 0, 0, 0, 3, 0);
        m_spClicks = new EnPSSMShadowClickGenerator;
        pk->SetActiveShadowClickGenerator(m_spClicks.Get());
        m_spCamera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 200.0f, false));
        m_spCamera->UpdateWorldData();
        pk->SetSceneCamera(m_spCamera);
        pk->SetCullingProcess(m_spCuller);
        // Meshes: a plain render object is never visible, so the scene click would cull and draw nothing.
        for (u32 i = 0; i < OBJECTS; ++i) {
            auto* pkObject = new EnMesh;
            // In front of the scene camera, which looks along x.
            pkObject->SetWorldBound(EnBound(EnPoint3(20.0f + f32(i % 40), f32(i / 40) - 12.0f, f32(i % 7) - 3.0f), 0.5f));
            m_spRoot->AttachChild(pkObject);
        }
        m_spRoot->SetWorldBound(EnBound(EnPoint3(40.0f, 0.0f, 0.0f), 40.0f));
        // 20 lights: the first eight carry generators.
        for (u32 i = 0; i < 20; ++i) {
            EnDynamicEffect* pkLight = i < 4 ? static_cast<EnDynamicEffect*>(new EnPointLight)
                                       : i < 7 ? static_cast<EnDynamicEffect*>(new EnSpotLight)
                                       : i == 7 ? static_cast<EnDynamicEffect*>(new EnDirectionalLight)
                                                : static_cast<EnDynamicEffect*>(new EnPointLight);
            pkLight->SetTranslate(EnPoint3(f32(i), 0.0f, 10.0f));
            pkLight->UpdateWorldData();
            pkLight->AttachAffectedNode(m_spRoot);
            m_kLights.emplace_back(pkLight);
            if (i >= 8)
                continue;
            m_kGenerators.emplace_back(new EnShadowGenerator(pkLight));
            m_kGenerators.back()->SetSizeHint(i < 4 ? 128 : 512);
            pk->AddShadowGenerator(m_kGenerators.back());
            if (i == 7)
                EnPSSMShadowClickGenerator::SetDesignatedGenerator(m_kGenerators.back());
        }
        // The scene click culls with the same process, as the main view does.
        EnPointer<En3DRenderView> spView(new En3DRenderView(m_spCamera, m_spCuller));
        spView->AppendScene(m_spRoot);
        m_spScene->AppendView(spView);
        m_spScene->SetClearMode(EnRenderer::CLEAR_ALL);
    }
    ~Scene()
    {
        EnShadowManager* pk = EnShadowManager::GetShadowManager();
        for (EnPointer<EnShadowGenerator>& sp : m_kGenerators)
            pk->RemoveShadowGenerator(sp);
        for (EnPointer<EnDynamicEffect>& sp : m_kLights)
            sp->DetachAffectedNode(m_spRoot);
        EnPSSMShadowClickGenerator::SetDesignatedGenerator(nullptr);
        m_spClicks = nullptr;
        EnShadowManager::Shutdown();
    }
    // One frame's shadow work; each call is a new frame, as the renderer's frame count would say.
    u32 ShadowWork()
    {
        ++m_uFrame;
        EnShadowManager::ClickList& k = EnShadowManager::GetShadowManager()->GetShadowRenderClicks();
        for (auto* pkPos = k.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
            if (EnRenderClickValidator* pkValidator = pkPos->m_pkElement->GetValidator())
                pkValidator->ValidateClick(pkPos->m_pkElement, m_uFrame);
        return k.GetCount();
    }
    u32 m_uFrame = 0;
};

void ShadowManagerFrame(benchmark::State& state)
{
    Scene scene;

    for (u32 i = 0; i < 3; ++i)
        scene.ShadowWork();
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.ShadowWork());
    state.counters["clicks"] = f64(scene.ShadowWork());
    // The share of frames whose slices reused what the shared culling saw (steady frames: all but the first).
    const f64 fShared = f64(scene.m_spClicks->GetSharedCullingCount() + scene.m_spClicks->GetSharedReuseCount());
    state.counters["reused"] = fShared > 0.0 ? f64(scene.m_spClicks->GetSharedReuseCount()) / fShared : 0.0;
    EnCullingProcess::VisibleArray kSeen{0, 1024};
    scene.m_spCuller->Process(scene.m_spCamera, scene.m_spRoot, &kSeen);
    state.counters["visible"] = f64(kSeen.GetEffectiveSize());
}
BENCHMARK(ShadowManagerFrame);

void SceneClickReference(benchmark::State& state)
{
    Scene scene;
    EnPointer<EnDefaultClickRenderStep> spStep(new EnDefaultClickRenderStep);
    spStep->GetRenderClicks().AddTail(scene.m_spScene);
    EnPointer<EnRenderFrame> spFrame(new EnRenderFrame);
    spFrame->AppendRenderStep(spStep);
    for (auto _ : state) {
        spFrame->Draw();
        spFrame->Display();
        scene.m_spRenderer->ClearRecords();
    }
    state.counters["drawn"] = f64(spStep->GetNumObjectsDrawn());
}
BENCHMARK(SceneClickReference);
} // namespace
