// ZrSlowMotionEffect_bench: frames through the slow-motion effect on the OpenGL device offscreen at 1280 x 720 with
// 6 blur passes and the stills accumulating, at full amount, each a scene clear into the effect's input and the
// effect's clicks into the frame, against the reference frame of a clear and one full-screen textured quad on the
// same device, in wall time. The bar for a match frame with slow motion and the crowd is 20x; this measures the
// effect's share. Run by hand.
#include "core/ZrSettings.h"
#include "screens/match/cameras/ZrSlowMotionEffect.h"
#include "tests/EnBenchReferenceFrame.h"
#include "tests/ZrPostProcessingEffectBench.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_SlowMotion6StepsFrameOnGL(benchmark::State& state)
{
    ZrPostProcessingEffectBench k;
    if (!k.Ready()) {
        state.SkipWithError("no OpenGL renderer with the game's effects");
        return;
    }
    ZrSettings::SetUintUnsafe("ZR_SLOW_MOTION_BLUR_NUM_STEPS", 6);
    ZrRefPtr<ZrSlowMotionEffect> effect(new ZrSlowMotionEffect());
    effect->SetAmount(1.0f);
    k.Run(state, *effect);
    effect->ReleaseResources();
    ZrSettings::SetUintUnsafe("ZR_SLOW_MOTION_BLUR_NUM_STEPS", 2);
}
BENCHMARK(BM_SlowMotion6StepsFrameOnGL)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The reference: a clear and one full-screen quad of a 256 x 256 texture, straight on the same kind of device.
void BM_SlowMotionReferenceClearAndTexturedQuadOnGL(benchmark::State& state)
{
    ZrPostProcessingEffectBench k;
    if (!k.m_kRenderer.Get()) {
        state.SkipWithError("no OpenGL renderer");
        return;
    }
    EnBenchReferenceQuad reference(k.m_kRenderer.Get()->GetD3DDevice(), ZR_EFFECT_BENCH_WIDTH, ZR_EFFECT_BENCH_HEIGHT);
    if (!reference.IsReady()) {
        state.SkipWithError("no texture");
        return;
    }
    for (auto _ : state)
        reference.Frame();
}
BENCHMARK(BM_SlowMotionReferenceClearAndTexturedQuadOnGL)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace
