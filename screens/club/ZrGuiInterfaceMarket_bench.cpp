// ZrGuiInterfaceMarket benchmark (by hand): 1280 x 720 frames of the market over a squad of eleven (the team
// analysis with its pitch panel and rating icons, as its drawing test shows it), each the game's passes and the
// overlay click in a "HUD" pass on the OpenGL device offscreen, against frames of the same size holding a clear and
// one full-screen textured quad drawn straight on the device, in wall time (llvmpipe draws on its own threads).
// The bar: the market within 4 times the reference. GL calls a frame and a draw are reported beside it.
// Run: btv_bench --benchmark_filter=Market
#include "screens/club/ZrGuiInterfaceMarket.h"

#include "app/ZrGameInputState.h"
#include "app/ZrTextureManager.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnBenchReferenceFrame.h"
#include "tests/ZrGuiGameFixture.h"
#include "tests/ZrTestDataWorld.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
// The market's movie drawn as an overlay: the game's layout with the overlay movie class.
class MarketBenchOverlay : public ZrGui2dInterface
{
public:
    bool Initialise() override { return LoadGuiFile(ZrPath(u"Flash\\Gui\\Market\\ZrGuiMarketOverlay.xml")) != nullptr; }
};

class MarketBench : public ZrGuiGameFixture
{
public:
    MarketBench() : ZrGuiGameFixture(1280, 720) {}
    void TestBody() override {}
    using ZrGuiGameFixture::Frame;
    using ZrGuiGameFixture::Pass;
    // The fixture, and with market the market's screen over eleven players of a 4-4-2; false when it fails.
    bool Start(bool market)
    {
        SetUp();
        if (!m_spRenderer || !ZrGuiManager::Get())
            return false;
        const std::string data = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : {"Flash/ZrTheme.gfx", "Flash/ZrGuiMarket.gfx"})
            WriteFile(Work() / file, ReadFile(data + "/" + file));
        WriteFile(Work() / "Flash/Strips/Rating.dds",
                  ReadFile(std::string(BTV_GAMEDATA_BUILD_DIR) + "/Flash/Strips/Rating.dds"));
        m_bOwnTextures = !ZrTextureManager::IsInitialized();
        if (!ZrTextureManager::Create())
            return false;
        std::string layout = ReadFile(data + "/Flash/Gui/Market/ZrGuiMarket.xml");
        const size_t at = layout.find("ZrGuiMovie3D");
        if (at == std::string::npos)
            return false;
        layout.replace(at, 12, "ZrGuiMovie");
        WriteFile(Work() / "Flash/Gui/Market/ZrGuiMarketOverlay.xml", layout);
        ZrSettings::SetString16Value("ZR_GUI_EMPTY", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        if (!ZrGameInputState::Create())
            return false;
        m_pWorld = std::make_unique<ZrTestDataWorldRunner>();
        m_pWorld->Start();
        if (!market)
            return true;
        const u32 squad = m_pWorld->m_pData->GetSquadsTable()->CreateRow().m_uRecord;
        const i8 roles[11] = {64, 69, 65, 65, 73, 70, 66, 66, 74, 67, 67};
        for (u32 i = 0; i < 11; ++i) {
            const u32 p = m_pWorld->AddPlayer(100 + i);
            ZrPlayersDataTable::SetSquad(p, ZrDbRowRef::FromRecord(squad));
            ZrPlayersDataTable::SetSurname(p, ZrString16(u"Player"));
            ZrPlayersDataTable::SetFirstRole(p, roles[i]);
        }
        const ZrFormationData formation = m_pWorld->AddFormation(2, m_pWorld->Places442());
        ZrFormationsSettingsDataTable::SetTotPlayersOnField(formation.GetRecord(), 11);
        ZrGuiManager* manager = ZrGuiManager::Get();
        m_kOverlay = new MarketBenchOverlay();
        manager->OpenInterface(m_kOverlay.Get());
        manager->UpdateStep(0.04f);
        ZrGuiMovie* movie = m_kOverlay->GetMovie(ZrLabel8("ZrGuiMarket"));
        if (!movie)
            return false;
        m_kScreen = new ZrGuiInterfaceMarket();
        m_kScreen->SetUserSquad(ZrDbRowRef::FromRecord(squad));
        m_kScreen->SetRootWidget(movie->GetWindow());
        if (!m_kScreen->Initialise() || m_kScreen->HasLoadFailed() || m_kScreen->GetRegulars().size() != 11u)
            return false;
        Pass();
        Pass();
        m_kScreen->PitchPanelUpdate(m_kScreen->GetFormationIndex());
        Pass();
        return true;
    }
    void Stop()
    {
        m_kScreen = nullptr;
        m_kOverlay = nullptr;
        if (m_pWorld)
            m_pWorld->Stop();
        m_pWorld.reset();
        TearDown();
        if (m_bOwnTextures)
            ZrTextureManager::Destroy();
    }
    // One frame as the game draws the overlays: the "HUD" pass over a cleared back buffer, then the display.
    void DrawFrame()
    {
        EnDX9Renderer* r = m_spRenderer;
        r->BeginFrame();
        r->BeginUsingRenderTargetGroup(r->GetDefaultRenderTargetGroup(), EnRenderer::CLEAR_ALL);
        EnPointer<ZrRenderPass> hud(new ZrRenderPass("HUD"));
        hud->AddClick(ZrFlashManager::Get()->GetBridge()->GetOverlayClick());
        hud->Render();
        r->EndUsingRenderTargetGroup();
        r->EndFrame();
        r->DisplayFrame();
    }
    EnDX9Renderer* Renderer() const { return m_spRenderer; }

private:
    bool m_bOwnTextures = false;
    std::unique_ptr<ZrTestDataWorldRunner> m_pWorld;
    ZrRefPtr<MarketBenchOverlay> m_kOverlay;
    ZrRefPtr<ZrGuiInterfaceMarket> m_kScreen;
};

void BM_MarketFrameOnGL(benchmark::State& state)
{
    MarketBench bench;
    if (!bench.Start(true)) {
        state.SkipWithError("no OpenGL renderer or no market");
        bench.Stop();
        return;
    }
    // The first frames compile the device's programs for each state the screen uses.
    for (u32 i = 0; i < 20; ++i) {
        bench.Pass();
        bench.DrawFrame();
    }
    // The picture of a warm frame, kept under $BTV_FLASH_SHOT_DIR when set, to see what is measured.
    bench.Frame("market_bench.png");
    ZrD3D9ClearGLCallCounts();
    for (auto _ : state) {
        bench.Pass();
        bench.DrawFrame();
    }
    const f64 frames = static_cast<f64>(state.iterations());
    ZrD3D9GLCallCount counts[128];
    f64 calls = 0, drawCalls = 0;
    for (u32 i = 0, kinds = ZrD3D9GetGLCallCounts(counts, 128); i < kinds; ++i) {
        calls += counts[i].m_uCalls;
        if (std::string(counts[i].m_pName).rfind("glDraw", 0) == 0)
            drawCalls += counts[i].m_uCalls;
    }
    state.counters["gl_calls"] = calls / frames;
    state.counters["gl_calls_per_draw"] = drawCalls > 0 ? calls / drawCalls : 0.0;
    bench.Stop();
}
BENCHMARK(BM_MarketFrameOnGL)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(5.0);

// The reference: a clear and one full-screen quad of a 256 x 256 texture, straight on the same device.
void BM_MarketReferenceClearAndQuadOnGL(benchmark::State& state)
{
    MarketBench bench;
    if (!bench.Start(false)) {
        state.SkipWithError("no OpenGL renderer");
        bench.Stop();
        return;
    }
    {
        EnBenchReferenceQuad reference(bench.Renderer()->GetD3DDevice(), 1280, 720);
        if (!reference.IsReady()) {
            state.SkipWithError("no texture");
        } else {
            for (auto _ : state)
                reference.Frame();
        }
    }
    bench.Stop();
}
BENCHMARK(BM_MarketReferenceClearAndQuadOnGL)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(5.0);
} // namespace
