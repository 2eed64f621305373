// ZrGuiManagementScreen benchmark (by hand): 1280 x 720 frames of a management screen (a window, a 4-column list of
// 8 visible rows, 10 buttons, 30 labels and 2 crests) on the OpenGL device offscreen, each the game's passes (input
// events, Flash manager, GUI manager) and the overlay click in a "HUD" pass, against frames of the same size holding
// a clear and one full-screen textured quad drawn straight on the device, in wall time (llvmpipe draws on its own
// threads). The bar: the screen within 4 times the reference. The reference is also drawn inside the renderer's frame
// and default target (argument 1) and blended there (2), which the screen's frame needs.
// Run: btv_bench --benchmark_filter=ManagementScreen
#include "app/ZrGameInputState.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrRendererManager.h"
#include "core/ZrSettings.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/gfx/EnGFxManager.h"
#include "engine/gfx/EnGFxRenderer.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiTeamLogoNew.h"
#include "io/ZrFileSystem.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "rtti/ZrRttiClass.h"
#include "tests/EnBenchReferenceFrame.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

// The screen's texts, localised settings as the movie may ask for them.
ZR_SETTING_UCS2(s_kBenchButton, "ZR_BENCH_BUTTON", ZrSettings::CATEGORY_LOCALISED, u"Sign player");
ZR_SETTING_UCS2(s_kBenchLabel, "ZR_BENCH_LABEL", ZrSettings::CATEGORY_LOCALISED, u"Morale 72");

namespace
{
constexpr u32 SCREEN_WIDTH = 1280, SCREEN_HEIGHT = 720;
constexpr u32 BUTTONS = 10, LABELS = 30, COLUMNS = 4, ROWS = 20, VISIBLE_ROWS = 8;

void WriteBenchFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadBenchFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The movie: its own styles and the templates the list builds its rows from.
std::string ScreenMovie()
{
    std::string xml = R"(<movie width="1280" height="720" fps="30">
  <style name="Win" fill="#16202AF2" border="#4C6278" borderWidth="2"/>
  <style name="Button" fill="#2D6A4F" over="#52B788" down="#1B4332" text="#FFFFFF" font="$Body" size="16" align="center"/>
  <style name="Body" text="#D5DCE2" font="$Body" size="16" align="left"/>
  <style name="Panel" fill="#1C2733E6" border="#3A4B5C" borderWidth="1"/>
  <style name="RowBar" fill="#1A242E40" over="#3A4B5C66" down="#1B273366" selected="#52B78866"/>
  <style name="ListLabel" text="#D5DCE2" font="$Body" size="14" align="left"/>
  <style name="ScrollTrack" fill="#121A22" border="#2A3744" borderWidth="1"/>
  <style name="ScrollThumb" fill="#4C6278"/>
  <style name="ScrollArrow" fill="#26323E"/>
  <template name="RowBar" kind="ListSelection" style="RowBar" h="28"/>
  <template name="ZrGuiLabel" kind="Label" style="ListLabel" h="28"/>
  <template name="ScrollBar" kind="ScrollBar" style="ScrollTrack" w="14"/>
  <template name="ScrollThumb" kind="Shape" style="ScrollThumb" w="14" h="32"/>
  <template name="ScrollArrow" kind="Shape" style="ScrollArrow" w="14" h="14"/>
  <node name="Office" kind="Window" x="0" y="0" w="1280" h="720" style="Win">
    <node name="Squad" kind="ListContainer" x="400" y="80" w="840" h="224" style="Panel">)";
    for (u32 c = 0; c < COLUMNS; ++c)
        xml += R"(<node name="Col)" + std::to_string(c) + R"(" kind="List" x=")" + std::to_string(c * 205) +
               R"(" w="205"/>)";
    xml += "</node>";
    for (u32 b = 0; b < BUTTONS; ++b)
        xml += R"(<node name="B)" + std::to_string(b) + R"(" kind="Button" x=")" + std::to_string(40 + (b % 5) * 240) +
               R"(" y=")" + std::to_string(600 + (b / 5) * 50) + R"(" w="220" h="40" style="Button"/>)";
    for (u32 l = 0; l < LABELS; ++l)
        xml += R"(<node name="L)" + std::to_string(l) + R"(" kind="Label" x=")" + std::to_string(40 + (l % 3) * 120) +
               R"(" y=")" + std::to_string(80 + (l / 3) * 40) + R"(" w="110" h="30" style="Body"/>)";
    for (u32 c = 0; c < 2; ++c)
        xml += R"(<node name="Crest)" + std::to_string(c) + R"(" kind="TeamLogoNew" x=")" + std::to_string(420 + c * 200) +
               R"(" y="340" w="160" h="160"/>)";
    return xml + "</node></movie>";
}

std::string ScreenLayout()
{
    std::string xml = R"(<object class="ZrGuiMovie" name="Office" swf="Flash\Gui\ZrGuiBenchOffice.swf">
  <object class="ZrGuiWindow" name="Office">
    <object class="ZrGuiListContainer" name="Squad" skinPrefix="RowBar" scrollBar="ScrollBar" maximum="8">)";
    for (u32 c = 0; c < COLUMNS; ++c)
        xml += R"(<object class="ZrGuiList" name="Col)" + std::to_string(c) + R"(" elementClass="ZrGuiLabel"/>)";
    xml += "</object>";
    for (u32 b = 0; b < BUTTONS; ++b)
        xml += R"(<object class="ZrGuiButton" name="B)" + std::to_string(b) + R"(" text="ZR_BENCH_BUTTON"/>)";
    for (u32 l = 0; l < LABELS; ++l)
        xml += R"(<object class="ZrGuiLabel" name="L)" + std::to_string(l) + R"(" text="ZR_BENCH_LABEL"/>)";
    for (u32 c = 0; c < 2; ++c)
        xml += R"(<object class="ZrGuiTeamLogoNew" name="Crest)" + std::to_string(c) + R"("/>)";
    return xml + "</object></object>";
}

class BenchOffice : public ZrGui2dInterface
{
public:
    bool Initialise() override { return LoadGuiFile(ZrPath(u"Flash\\Gui\\BenchOffice.xml")) != nullptr; }
};

struct ScreenBench
{
    explicit ScreenBench(bool withScreen)
    {
        ZrTestStartSceneFramework();
        m_kEngine.emplace();
        ZrLibraryModule::Start(ZrGuiModule::Get());
        m_kOriginal = std::filesystem::current_path();
        m_kRoot = std::filesystem::temp_directory_path() / ("btv_screen_bench_" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(m_kRoot);
        std::filesystem::current_path(m_kRoot);
        ZrFileSystem::ShutdownDrives();
        ZrFileSystem::InitDrives();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ZrD3D9ResetHooks();
        EnDX9Renderer::ShutdownDirect3D();
        ZrPlatformVideoStart();
        ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("gl"));
        EnDX9Renderer::ChooseDevice();
        m_pWindow = ZrPlatformCreateWindow("screen bench", 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        ZrPlatformSetOpenGLWindows(false);
        ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("auto"));
        if (!m_pWindow)
            return;
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = SCREEN_WIDTH;
        p.m_uHeight = SCREEN_HEIGHT;
        p.m_pkDeviceWindow = p.m_pkFocusWindow = m_pWindow;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(p);
        if (!m_spRenderer || !withScreen)
            return;
        WriteBenchFile(m_kRoot / "Flash/Fonts/ZrFonts.xml", R"(<fonts><font originalName="$Body" convertedName="DejaVu Sans"/>
  <source name="Flash\ZrFontLibrary.gfx"/></fonts>)");
        WriteBenchFile(m_kRoot / "Flash/ZrFontLibrary.gfx", R"(<movie width="1" height="1" fps="1">
  <font name="DejaVu Sans" file="Fonts/DejaVuSans.ttf" style="normal"/></movie>)");
        WriteBenchFile(m_kRoot / "Flash/Fonts/DejaVuSans.ttf",
                       ReadBenchFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        WriteBenchFile(m_kRoot / "Flash/ZrGuiBenchOffice.gfx", ScreenMovie());
        WriteBenchFile(m_kRoot / "Flash/Gui/BenchOffice.xml", ScreenLayout());
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml"));
        ZrFlashManager::Destroy();
        ZrFlashManager::Create(m_spRenderer);
        ZrInputEventsManager::Create();
        ZrGameInputState::Create();
        ZrGuiManager::Destroy();
        ZrGuiManager::Create();
        m_kScreen = new BenchOffice();
        ZrGuiManager::Get()->OpenInterface(m_kScreen.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        ZrGuiMovie* movie = m_kScreen->GetMovie(ZrLabel8("Office"));
        if (!movie)
            return;
        auto* squad = ZrRttiKindCast<ZrGuiListContainer>(movie->FindChildByName(ZrConstString8("Squad"), true));
        if (!squad)
            return;
        squad->SetRowCount(ROWS);
        for (u32 r = 0; r < ROWS; ++r)
            for (u32 c = 0; c < COLUMNS; ++c) {
                const std::string text = "Cell " + std::to_string(r) + "." + std::to_string(c);
                if (auto* cell = ZrRttiKindCast<ZrGuiLabel>(squad->GetCellWidget(c, r)))
                    cell->SetText(ZrString16(std::u16string(text.begin(), text.end()).c_str()));
            }
        u8 logo[ZrGuiTeamLogoNew::LOGO_BYTES] = {0, 0, 0xF8, 0x00, 0xFF, 0xFF, 0x00, 0x1F};
        logo[32] = 100;
        logo[33] = 50;
        logo[46] = 0x01;
        for (const char* crest : {"Crest0", "Crest1"})
            if (auto* widget = ZrRttiKindCast<ZrGuiTeamLogoNew>(movie->FindChildByName(ZrConstString8(crest), true)))
                widget->SetLogoData(logo);
        for (u32 i = 0; i < 3; ++i)
            Pass();
        m_bReady = true;
    }
    ~ScreenBench()
    {
        m_kScreen = nullptr;
        ZrGuiManager::Destroy();
        ZrInputEventsManager::Destroy();
        ZrGameInputState::Destroy();
        ZrFlashManager::Destroy();
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        if (m_pWindow)
            ZrPlatformDestroyWindow(m_pWindow);
        ZrPlatformVideoStop();
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        std::filesystem::current_path(m_kOriginal);
        std::filesystem::remove_all(m_kRoot);
        ZrFileSystem::ShutdownDrives();
        ZrFileSystem::InitDrives();
        m_kEngine.reset();
    }
    // The game's passes with the pointer at rest.
    void Pass()
    {
        ZrInputEventsManager::Instance()->Step(m_kPointer);
        ZrFlashManager::Get()->Update(false);
        ZrGuiManager::Get()->UpdateStep(0.04f);
    }
    void Frame()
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

    std::optional<EnTestEngineScope> m_kEngine;
    std::filesystem::path m_kRoot, m_kOriginal;
    ZrPlatformWindow* m_pWindow = nullptr;
    EnPointer<EnDX9Renderer> m_spRenderer;
    ZrRefPtr<BenchOffice> m_kScreen;
    ZrInputEventsManager::Input m_kPointer;
    bool m_bReady = false;
};

void BM_ManagementScreenFrameOnGL(benchmark::State& state)
{
    ScreenBench bench(true);
    if (!bench.m_bReady) {
        state.SkipWithError("no OpenGL renderer or no screen");
        return;
    }
    // The first frames compile the device's programs for each state the screen uses.
    for (u32 i = 0; i < 20; ++i) {
        bench.Pass();
        bench.Frame();
    }
    auto* player =
        static_cast<EnGFxPlayerRenderer*>(ZrFlashManager::Get()->GetBridge()->GetRenderer()->GetPlayerRenderer());
    const u32 lists = player->GetListCount(), quads = player->GetDeviceQuadCount(), draws = player->GetDeviceDrawCount();
    ZrD3D9ClearGLCallCounts();
    for (auto _ : state) {
        bench.Pass();
        bench.Frame();
    }
    const f64 frames = static_cast<f64>(state.iterations());
    state.counters["lists"] = static_cast<f64>(player->GetListCount() - lists) / frames;
    state.counters["quads"] = static_cast<f64>(player->GetDeviceQuadCount() - quads) / frames;
    state.counters["movie_draws"] = static_cast<f64>(player->GetDeviceDrawCount() - draws) / frames;
    // GL calls a frame (builds that count them), and of them those setting what GL already held.
    ZrD3D9GLCallCount counts[128];
    f64 calls = 0, drawCalls = 0;
    for (u32 i = 0, kinds = ZrD3D9GetGLCallCounts(counts, 128); i < kinds; ++i) {
        calls += counts[i].m_uCalls;
        if (std::string(counts[i].m_pName).rfind("glDraw", 0) == 0)
            drawCalls += counts[i].m_uCalls;
    }
    state.counters["gl_calls"] = calls / frames;
    state.counters["gl_calls_per_draw"] = drawCalls > 0 ? calls / drawCalls : 0.0;
    state.counters["items"] = static_cast<f64>(player->GetLastList().m_aItems.size());
}
BENCHMARK(BM_ManagementScreenFrameOnGL)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(5.0);

// The reference: a clear and one full-screen quad of a 256 x 256 texture, straight on the device.
void BM_ManagementScreenReferenceClearAndQuadOnGL(benchmark::State& state)
{
    ScreenBench bench(false);
    if (!bench.m_spRenderer) {
        state.SkipWithError("no OpenGL renderer");
        return;
    }
    IDirect3DDevice9* device = bench.m_spRenderer->GetD3DDevice();
    EnBenchReferenceQuad reference(device, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!reference.IsReady()) {
        state.SkipWithError("no texture");
        return;
    }
    const bool throughRenderer = state.range(0) != 0;
    EnDX9Renderer* r = bench.m_spRenderer;
    for (u32 i = 0; i < 20 && throughRenderer; ++i) {
        r->BeginFrame();
        r->EndFrame();
    }
    for (auto _ : state) {
        if (throughRenderer) {
            // The same quad inside the renderer's frame and default target, as the overlay click draws.
            r->BeginFrame();
            r->BeginUsingRenderTargetGroup(r->GetDefaultRenderTargetGroup(), EnRenderer::CLEAR_ALL);
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, state.range(0) == 2);
            device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
            reference.DrawQuad();
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
            r->EndUsingRenderTargetGroup();
            r->EndFrame();
            r->DisplayFrame();
            continue;
        }
        reference.Frame();
    }
}
// Arguments: 0 straight on the device (the reference), 1 inside the renderer's frame, 2 the same blended.
BENCHMARK(BM_ManagementScreenReferenceClearAndQuadOnGL)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(5.0);
} // namespace
