// ZrMatchStadiumRain benchmark (by hand): a match frame of the small stadium in rain (its level document loaded as
// the match screen loads it, Weather_Rainy, the rain at its steady state after 5 s of fixed updates, seen from the
// level's camera 45 m behind the centre spot; each iteration one update of 1/30 s and the renderer manager's frame
// with its display) on the OpenGL device offscreen at 1280 x 720, against the reference frame of a clear and one
// full-screen textured quad in raw device calls on the same kind of device. The goal: a match frame at most 20x the
// reference. Run both in one process, the match frame first:
//   btv_bench --benchmark_filter=MatchStadium
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnNode.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "tests/EnBenchReferenceFrame.h"
#include "tests/EnBenchVariedFrame.h"
#include "tests/ZrClubGroundsFrame.h"

#include <benchmark/benchmark.h>

namespace
{
using Frame = ZrClubGroundsFrame;

// The live particles of every particle system in the scene graph under object.
u32 LiveParticles(EnAVObject* object)
{
    u32 live = 0;
    if (auto* system = EnDynamicCast<EnPSParticleSystem>(object))
        live += system->GetNumParticles();
    if (auto* node = EnDynamicCast<EnNode>(object))
        for (u32 c = 0; c < node->GetArrayCount(); ++c)
            if (EnAVObject* child = node->GetAt(c))
                live += LiveParticles(child);
    return live;
}

void BM_MatchStadiumRainFrameOnGL(benchmark::State& state)
{
    Frame frame;
    if (!frame.StartRenderer(true, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT)) {
        state.SkipWithError("no OpenGL renderer manager");
        return;
    }
    if (!frame.LoadStadium(1, ZrVec3(0.0f, -45.0f, 12.0f), ZrVec3(0.0f, 0.0f, 0.0f), 3)) {
        state.SkipWithError("the rainy stadium did not load");
        return;
    }
    // The steady state (the first frames also compile the programs).
    frame.SetStep(0.1f);
    for (u32 i = 0; i < 50; ++i)
        frame.Frame();
    ZrLevel* level = frame.GetLevel();
    u32 live = 0;
    for (u32 i = 0; i < level->GetSceneObjectCount(); ++i)
        if (ZrSceneGraphNode* root = level->GetSceneObject(i)->GetSceneGraphRoot())
            live += LiveParticles(root->GetEngineObject());
    // A frame without its rain would time the stadium alone.
    if (live < 8000) {
        state.SkipWithError("the rain is not at its steady state");
        return;
    }
    state.counters["particles"] = live;
    // A second renderer manager of one process draws one flat colour: time only a frame that shows the stadium.
    const EnPixelData* shot = frame.Shoot("match_stadium_rain_bench");
    if (!EnBenchFrameIsVaried(shot)) {
        state.SkipWithError("the frame shows one flat colour");
        return;
    }
    frame.SetStep(1.0f / 30.0f);
    for (auto _ : state)
        frame.Frame();
}
// A fixed count: the library's iteration estimate would make the fixture again in the same process, and a second
// renderer manager of one process draws the stadium as one flat colour.
BENCHMARK(BM_MatchStadiumRainFrameOnGL)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

// The reference: a clear and one full-screen quad of a 256 x 256 texture, straight on the device at the match size.
void BM_MatchStadiumReferenceClearAndTexturedQuadOnGL(benchmark::State& state)
{
    Frame frame;
    ZrRendererManagerDx9* manager =
        frame.StartRenderer(true, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT) ? ZrRendererManagerDx9::Get() : nullptr;
    EnDX9Renderer* renderer = manager ? manager->GetDX9Renderer() : nullptr;
    if (!renderer) {
        state.SkipWithError("no OpenGL renderer manager");
        return;
    }
    EnBenchReferenceQuad reference(renderer->GetD3DDevice(), Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT);
    if (!reference.IsReady()) {
        state.SkipWithError("no texture");
        return;
    }
    for (auto _ : state)
        reference.Frame();
}
BENCHMARK(BM_MatchStadiumReferenceClearAndTexturedQuadOnGL)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(200);
} // namespace
