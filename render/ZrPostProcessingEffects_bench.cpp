// ZrPostProcessingEffects_bench: frames through the effect chain's two effects on the OpenGL device offscreen at
// 1280 x 720, each a scene clear into the effect's input and the effect's clicks into the frame: FXAA at quality 1
// (bar 3x) and HDR at bloom quality 2 with tone mapping (bar 10x), against the reference frame of a clear and one
// full-screen textured quad in raw device calls, in wall time. Run by hand.
#include "core/ZrSettings.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderTargetGroup.h"
#include "render/ZrFxaaEffect.h"
#include "render/postprocessing/ZrHighDynamicRangeEffect.h"
#include "tests/EnBenchReferenceFrame.h"
#include "tests/EnGameEffectsScope.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace
{
constexpr u32 EFFECT_WIDTH = 1280;
constexpr u32 EFFECT_HEIGHT = 720;

struct EffectBench
{
    EffectBench()
    {
        // The engine scope after the scene framework, which started the engine, so the scope never stops it.
        ZrTestStartSceneFramework();
        m_kEngine.emplace();
        m_kEffects.emplace(m_kRenderer);
        if (m_kRenderer.Make(EFFECT_WIDTH, EFFECT_HEIGHT))
            m_bReady = m_kEffects->Load((std::string(BTV_GAMEDATA_BUILD_DIR) + "/Shaders").c_str());
    }
    ~EffectBench()
    {
        m_kEffects.reset();
        ZrSettings::SetUintUnsafe("ZR_FXAA_QUALITY", 1);
        ZrSettings::SetUintUnsafe("ZR_BLOOM_QUALITY", 2);
    }
    bool Ready() const { return m_bReady; }

    // One frame: the scene clear into the effect's input, the effect's clicks as slot 4 draws them, presented.
    void Frame(ZrPostProcessingEffect& effect, EnViewRenderClick& scene)
    {
        EnDX9Renderer* renderer = m_kRenderer.Get();
        if (!renderer->BeginFrame())
            return;
        const u32 frame = renderer->GetFrameCount();
        scene.Render(frame);
        for (u32 i = 0; i < effect.GetClickCount(); ++i) {
            EnRenderClick* click = effect.GetClick(i);
            if (!click->GetValidator() || click->GetValidator()->ValidateClick(click, frame))
                click->Render(frame);
        }
        if (renderer->GetCurrentRenderTargetGroup())
            renderer->EndUsingRenderTargetGroup();
        renderer->EndFrame();
        renderer->DisplayFrame();
    }

    void Run(benchmark::State& state, ZrPostProcessingEffect& effect)
    {
        effect.SetEnabled(true);
        EnRenderTargetGroup* input = effect.UpdateClicks(m_kRenderer.Get()->GetDefaultRenderTargetGroup());
        if (!input) {
            state.SkipWithError("the effect has no input");
            return;
        }
        EnViewRenderClick scene;
        scene.SetRenderTargetGroup(input);
        scene.SetClearMode(EnRenderer::CLEAR_ALL);
        scene.SetUseRendererBackgroundColor(false);
        scene.SetBackgroundColor(EnColorA(0.5f, 0.4f, 0.3f, 1.0f));
        // The first frame compiles the programs.
        Frame(effect, scene);
        for (auto _ : state)
            Frame(effect, scene);
    }

    std::optional<EnTestEngineScope> m_kEngine;
    EnOffscreenRenderer m_kRenderer;
    std::optional<EnGameEffectsScope> m_kEffects;
    bool m_bReady = false;
};

void BM_FxaaQuality1FrameOnGL(benchmark::State& state)
{
    EffectBench k;
    if (!k.Ready()) {
        state.SkipWithError("no OpenGL renderer with the game's effects");
        return;
    }
    ZrSettings::SetUintUnsafe("ZR_FXAA_QUALITY", 1);
    ZrRefPtr<ZrFxaaEffect> effect(new ZrFxaaEffect());
    k.Run(state, *effect);
}
BENCHMARK(BM_FxaaQuality1FrameOnGL)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_HdrBloom2FrameOnGL(benchmark::State& state)
{
    EffectBench k;
    if (!k.Ready()) {
        state.SkipWithError("no OpenGL renderer with the game's effects");
        return;
    }
    ZrSettings::SetUintUnsafe("ZR_BLOOM_QUALITY", 2);
    ZrRefPtr<ZrHighDynamicRangeEffect> effect(new ZrHighDynamicRangeEffect());
    k.Run(state, *effect);
}
BENCHMARK(BM_HdrBloom2FrameOnGL)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The reference: a clear and one full-screen quad of a 256 x 256 texture, straight on the same kind of device.
void BM_EffectsReferenceClearAndTexturedQuadOnGL(benchmark::State& state)
{
    EffectBench k;
    if (!k.m_kRenderer.Get()) {
        state.SkipWithError("no OpenGL renderer");
        return;
    }
    EnBenchReferenceQuad reference(k.m_kRenderer.Get()->GetD3DDevice(), EFFECT_WIDTH, EFFECT_HEIGHT);
    if (!reference.IsReady()) {
        state.SkipWithError("no texture");
        return;
    }
    for (auto _ : state)
        reference.Frame();
}
BENCHMARK(BM_EffectsReferenceClearAndTexturedQuadOnGL)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace
