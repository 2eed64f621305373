// ZrClubGroundsFrame benchmark (by hand): a club-grounds frame as the grounds' drawing test draws it (the Riverside
// level by day through "RenderCheckCamera", shadow quality 3, FXAA quality 1, vegetation quality 3, the update step
// and the renderer manager's frame with its display) on the OpenGL device offscreen at 1024 x 576, against the
// reference frame of a clear and one full-screen textured quad in raw device calls on the same device. The goal: a
// grounds frame at most 20x the reference. Also the parity frame (FXAA off, no forests, as the drawing test compares
// the renderers) through the Direct3D 10 renderer manager against the same through Direct3D 9's, in the same run. The
// goal: at most 1.3x.
#include "render/trees/ZrTreesManager.h"
#include "tests/EnBenchReferenceFrame.h"
#include "tests/ZrClubGroundsFrame.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_ClubGroundsFrameOnGL(benchmark::State& state)
{
    ZrClubGroundsFrame frame;
    if (!frame.StartRenderer()) {
        state.SkipWithError("no OpenGL renderer manager");
        return;
    }
    if (!frame.LoadGrounds()) {
        state.SkipWithError("the club grounds did not load");
        return;
    }
    // The first frames compile the programs, stream the trees in and build the grass map.
    for (u32 i = 0; i < 4; ++i)
        frame.Frame();
    for (auto _ : state)
        frame.Frame();
}
// A fixed count: the library's iteration estimate would make the fixture again in the same process, and a second
// renderer manager of one process draws the grounds as one flat colour (run each benchmark in its own process).
BENCHMARK(BM_ClubGroundsFrameOnGL)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

// The parity frame through the renderer manager of either kind.
void ParityFrame(benchmark::State& state, bool dx10)
{
    ZrClubGroundsFrame frame;
    ZrSettings::SetUintUnsafe("ZR_FXAA_QUALITY", 0);
    if (!frame.StartRenderer(true, ZrClubGroundsFrame::WIDTH, ZrClubGroundsFrame::HEIGHT, dx10)) {
        state.SkipWithError("no OpenGL renderer manager");
        return;
    }
    if (!frame.LoadGrounds()) {
        state.SkipWithError("the club grounds did not load");
        return;
    }
    ZrTreesManager* trees = ZrTreesManager::GetInstance();
    while (trees && trees->GetForestCount() > 0)
        trees->RemoveForest(trees->GetForest(0));
    for (u32 i = 0; i < 4; ++i)
        frame.Frame();
    for (auto _ : state)
        frame.Frame();
}
void BM_ClubGroundsParityFrameOnDirect3D10(benchmark::State& state)
{
    ParityFrame(state, true);
}
void BM_ClubGroundsParityFrameOnDirect3D9(benchmark::State& state)
{
    ParityFrame(state, false);
}
BENCHMARK(BM_ClubGroundsParityFrameOnDirect3D10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);
BENCHMARK(BM_ClubGroundsParityFrameOnDirect3D9)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

// The reference: a clear and one full-screen quad of a 256 x 256 texture, straight on the same device.
void BM_ClubGroundsReferenceClearAndTexturedQuadOnGL(benchmark::State& state)
{
    ZrClubGroundsFrame frame;
    ZrRendererManagerDx9* manager = frame.StartRenderer() ? ZrRendererManagerDx9::Get() : nullptr;
    EnDX9Renderer* renderer = manager ? manager->GetDX9Renderer() : nullptr;
    if (!renderer) {
        state.SkipWithError("no OpenGL renderer manager");
        return;
    }
    EnBenchReferenceQuad reference(renderer->GetD3DDevice(), ZrClubGroundsFrame::WIDTH, ZrClubGroundsFrame::HEIGHT);
    if (!reference.IsReady()) {
        state.SkipWithError("no texture");
        return;
    }
    for (auto _ : state)
        reference.Frame();
}
BENCHMARK(BM_ClubGroundsReferenceClearAndTexturedQuadOnGL)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
} // namespace
