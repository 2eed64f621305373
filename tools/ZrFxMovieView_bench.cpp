// ZrFxMovieView_bench: Display of a 500-node movie (400 panels, 100 text runs) against the same draw list handed to
// the test renderer directly, which writes a canvas pass's vertices in both. The ratio is the player's cost over a
// bare pass of the same quads; the bar is 3x. An unchanged movie hands its last list over again; the variant with one
// change a frame builds every list. Run by hand: btv_bench --benchmark_filter=Fx
#include "platform/flash/ZrFxFileOpener.h"
#include "platform/flash/ZrFxLoader.h"
#include "platform/flash/ZrFxMovieDef.h"
#include "platform/flash/ZrFxMovieView.h"
#include "tests/ZrFxTestRenderer.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct FxBenchMovie
{
    FxBenchMovie()
    {
        opener = new ZrFxMemoryOpener;
        opener->AddFile("Flash/Fonts/DejaVuSans.ttf",
                        ReadFile(std::string(BTV_GAMEDATA_BUILD_DIR) + "/Flash/Fonts/DejaVuSans.ttf"));
        std::string xml = R"(<movie width="1280" height="720" fps="30"><style name="P" fill="#336699C0"/>
            <style name="T" text="#FFFFFF" size="14"/>)";
        for (int i = 0; i < 100; ++i) {
            int x = (i % 10) * 128, y = (i / 10) * 72;
            xml += "<node name=\"Row" + std::to_string(i) + "\" kind=\"Panel\" x=\"" + std::to_string(x) + "\" y=\"" +
                   std::to_string(y) + "\" w=\"120\" h=\"64\" style=\"P\">";
            for (int k = 0; k < 3; ++k)
                xml += "<node name=\"Cell" + std::to_string(k) + "\" kind=\"Shape\" x=\"" + std::to_string(4 + k * 38) +
                       "\" y=\"40\" w=\"34\" h=\"20\" style=\"P\"/>";
            xml += "<node name=\"Name\" kind=\"Label\" x=\"4\" y=\"4\" w=\"112\" h=\"30\" style=\"T\" text=\"Player " +
                   std::to_string(i) + "\"/></node>";
        }
        xml += "</movie>";
        opener->AddFile("Flash/Bench.gfx", xml);
        renderer = new ZrFxTestRenderer;
        renderer->m_bVertices = true;
        loader = new ZrFxLoader(opener);
        auto config = ZrFxPtr<ZrFxState>::Adopt(new ZrFxRenderConfig(renderer, 0));
        loader->SetState(FX_STATE_RENDER_CONFIG, config.Get());
        ZrFxMovieDef* def = loader->CreateMovie("Flash/Bench.gfx");
        view = def->CreateInstance(false);
        def->Release();
        ZrFxViewport viewport;
        viewport.m_iWidth = viewport.m_iBufferWidth = 1280;
        viewport.m_iHeight = viewport.m_iBufferHeight = 720;
        view->SetViewport(viewport);
        view->Advance(0.0f);
        view->Display();
        list = view->GetLastDrawList();
    }
    ~FxBenchMovie()
    {
        view->Release();
        delete loader;
        renderer->Release();
        opener->Release();
    }
    ZrFxMemoryOpener* opener;
    ZrFxTestRenderer* renderer;
    ZrFxLoader* loader;
    ZrFxMovieView* view;
    ZrFxDrawList list;
};

void BM_FxDisplay500Nodes(benchmark::State& state)
{
    FxBenchMovie movie;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            movie.view->Display();
        benchmark::DoNotOptimize(movie.renderer->m_aVertices.data());
    }
    state.counters["items"] = static_cast<double>(movie.list.m_aItems.size());
    state.counters["quads"] = static_cast<double>(movie.renderer->m_aVertices.size() / 6);
}
BENCHMARK(BM_FxDisplay500Nodes)->Unit(benchmark::kMillisecond);

// The same movie with one panel's fill changing before every Display: every list is built afresh (the cost of a
// frame in which something changed).
void BM_FxDisplay500NodesOneChangeAFrame(benchmark::State& state)
{
    FxBenchMovie movie;
    const i32 panel = movie.view->FindPath("Row0");
    if (panel < 0) {
        state.SkipWithError("no panel");
        return;
    }
    u32 frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            movie.view->SetNodeFill(static_cast<u32>(panel), true, ++frame & 1 ? 0x336699C0u : 0x993366C0u);
            movie.view->Display();
        }
        benchmark::DoNotOptimize(movie.renderer->m_aVertices.data());
    }
}
BENCHMARK(BM_FxDisplay500NodesOneChangeAFrame)->Unit(benchmark::kMillisecond);

// The reference: the same quads given to the renderer directly, 1,000 passes.
void BM_FxQuadsDirect(benchmark::State& state)
{
    FxBenchMovie movie;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            movie.renderer->DrawList(movie.list);
        benchmark::DoNotOptimize(movie.renderer->m_aVertices.data());
    }
    state.counters["quads"] = static_cast<double>(movie.renderer->m_aVertices.size() / 6);
}
BENCHMARK(BM_FxQuadsDirect)->Unit(benchmark::kMillisecond);
} // namespace
