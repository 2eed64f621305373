// ZrPostProcessingEffects_bench: frames through the effect chain's two effects on the OpenGL device offscreen at
// 1280 x 720, each a scene clear into the effect's input and the effect's clicks into the frame: FXAA at quality 1
// (bar 3x) and HDR at bloom quality 2 with tone mapping (bar 10x), against the reference frame of a clear and one
// full-screen textured quad in raw device calls, in wall time. Run by hand.
#include "core/ZrSettings.h"
#include "render/ZrFxaaEffect.h"
#include "render/postprocessing/ZrHighDynamicRangeEffect.h"
#include "tests/EnBenchReferenceFrame.h"
#include "tests/ZrPostProcessingEffectBench.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
using EffectBench = ZrPostProcessingEffectBench;
constexpr u32 EFFECT_WIDTH = ZR_EFFECT_BENCH_WIDTH;
constexpr u32 EFFECT_HEIGHT = ZR_EFFECT_BENCH_HEIGHT;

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
