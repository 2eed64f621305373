// ZrShadowClickGenerator_bench: the game's split-shadow handler for a four-slice sun over 1,000 casters, 100 frames
// of a moving camera a run, against the engine's own handler (called on the same generator, scene and camera path),
// on the recording device. Run by hand; the bar is the game's handler at most 1.5x the engine's.
#include "render/shadows/ZrEnShadowClickGenerator.h"

#include "app/ZrGameStream.h"
#include "app/ZrRendererManager.h"
#include "app/ZrRendererConfigWin32.h"
#include "core/ZrXmlDocManager.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnLight.h"
#include "engine/mesh/EnMesh.h"
#include "render/ZrShadowGenerator.h"
#include "render/ZrShadowManager.h"
#include "scene/ZrLight.h"
#include "scene/ZrScene.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrRecordingManagerScope.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
struct ShadowBench
{
    ShadowBench()
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
        config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
        config->m_uWidth = 320;
        config->m_uHeight = 240;
        if (!ZrRendererManager::Create(config.Get()))
            return;
        m_pClicks = ZrShadowManager::Get()->GetClickGenerator();
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kFiles.Set(u"sun.xml",
                     "<stream><object class=\"ZrLight\" name=\"S\" type=\"Directional Light\"><shadow "
                     "class=\"ZrShadowGenerator\"><technique name=\"EnPCFShadowTechnique\"/><size_hint "
                     "value=\"1024\"/><pssm><slices lambda=\"0.5\"><slice index=\"0\"/><slice index=\"1\"/>"
                     "<slice index=\"2\" deph_bias_multiplier=\"1.5\"/><slice index=\"3\" "
                     "deph_bias_multiplier=\"2\"/></slices></pssm></shadow></object></stream>");
        if (!m_pClicks || !m_kStream.Load(ZrPath(u"sun.xml"), false))
            return;
        ZrLight* light = static_cast<ZrLight*>(m_kStream.GetScene()->FindObjectByName(ZrString8("S")));
        m_pGenerator = light->GetShadowGenerator();
        m_pEngine = m_pGenerator->GetEngineGenerator();
        m_pLight = light->GetEngineEffect();
        if (!ZrShadowManager::Get()->AddShadowGenerator(m_pGenerator))
            return;
        m_pConfiguration = static_cast<ZrEnPSSMConfiguration*>(m_pGenerator->GetEnPssmConfiguration());
        m_spCamera = new EnCamera;
        m_spCamera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.4f, -0.4f, 1.0f, 300.0f, false));
        m_spCamera->UpdateWorldData();
        EnShadowManager::GetShadowManager()->SetSceneCamera(m_spCamera);
        m_spRoot = new EnNode;
        // A field of casters in front of the camera, 40 by 25.
        for (u32 i = 0; i < 1000; ++i) {
            EnPointer<EnMesh> caster(new EnMesh);
            caster->SetWorldBound(EnBound(EnPoint3(5.0f + f32(i % 40) * 6.0f, f32(i / 40) * 4.0f - 50.0f, 0.0f), 1.0f));
            m_spRoot->AttachChild(caster);
            m_kCasters.push_back(caster);
        }
        m_spRoot->SetWorldBound(EnBound(EnPoint3(0, 0, 0), 100000.0f));
        m_pLight->AttachAffectedNode(m_spRoot);
        m_bReady = true;
    }
    ~ShadowBench()
    {
        if (m_bReady) {
            m_pLight->DetachAffectedNode(m_spRoot);
            ZrShadowManager::Get()->RemoveShadowGenerator(m_pGenerator);
            m_kStream.GetScene()->Clear();
        }
        m_spRoot = nullptr;
        m_kCasters.clear();
        ZrRendererManager::Destroy();
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
    void MoveCamera(u32 frame)
    {
        m_spCamera->SetTranslate(EnPoint3(0.2f * f32(frame), 0.5f * f32(frame % 11), 0.1f * f32(frame % 5)));
        m_spCamera->UpdateWorldData();
    }

    ZrRecordingManagerScope m_kRecording;
    ZrMemoryXmlFiles m_kFiles;
    ZrGameStream m_kStream;
    ZrEnShadowClickGenerator* m_pClicks = nullptr;
    ZrShadowGenerator* m_pGenerator = nullptr;
    EnShadowGenerator* m_pEngine = nullptr;
    EnDynamicEffect* m_pLight = nullptr;
    ZrEnPSSMConfiguration* m_pConfiguration = nullptr;
    EnPointer<EnCamera> m_spCamera;
    EnPointer<EnNode> m_spRoot;
    std::vector<EnPointer<EnMesh>> m_kCasters;
    bool m_bReady = false;
};

template <bool GAME>
void RunShadowFrames(benchmark::State& state)
{
    ShadowBench k;
    if (!k.m_bReady) {
        state.SkipWithError("no shadow scene");
        return;
    }
    for (auto _ : state) {
        for (u32 frame = 0; frame < 100; ++frame) {
            k.MoveCamera(frame);
            const bool handled =
                GAME ? k.m_pClicks->HandlePSSMDirectionalLight(k.m_pEngine, k.m_pLight, true, true, k.m_pConfiguration)
                     : k.m_pClicks->EnPSSMShadowClickGenerator::HandlePSSMDirectionalLight(
                           k.m_pEngine, k.m_pLight, true, true, k.m_pConfiguration);
            benchmark::DoNotOptimize(handled);
        }
    }
}

void BM_GameSplitShadowHandler100Frames(benchmark::State& state)
{
    RunShadowFrames<true>(state);
}
BENCHMARK(BM_GameSplitShadowHandler100Frames)->Unit(benchmark::kMicrosecond);

void BM_EngineSplitShadowHandler100Frames(benchmark::State& state)
{
    RunShadowFrames<false>(state);
}
BENCHMARK(BM_EngineSplitShadowHandler100Frames)->Unit(benchmark::kMicrosecond);
} // namespace
