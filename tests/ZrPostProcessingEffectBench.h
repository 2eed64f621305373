// ZrPostProcessingEffectBench: the frame of the post-processing benchmarks on the OpenGL device offscreen at 1280 x
// 720 with the game's effect files: a scene clear into an effect's input, then the effect's clicks into the frame,
// presented; the renderer is left for the reference frame of the same benchmark.
#pragma once

#include "core/ZrSettings.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderTargetGroup.h"
#include "render/ZrPostProcessingEffect.h"
#include "tests/EnGameEffectsScope.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

inline constexpr u32 ZR_EFFECT_BENCH_WIDTH = 1280;
inline constexpr u32 ZR_EFFECT_BENCH_HEIGHT = 720;

struct ZrPostProcessingEffectBench
{
    ZrPostProcessingEffectBench()
    {
        // The engine scope after the scene framework, which started the engine, so the scope never stops it.
        ZrTestStartSceneFramework();
        m_kEngine.emplace();
        m_kEffects.emplace(m_kRenderer);
        if (m_kRenderer.Make(ZR_EFFECT_BENCH_WIDTH, ZR_EFFECT_BENCH_HEIGHT))
            m_bReady = m_kEffects->Load((std::string(BTV_GAMEDATA_BUILD_DIR) + "/Shaders").c_str());
    }
    ~ZrPostProcessingEffectBench()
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
