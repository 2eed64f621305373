// ZrFlashManager benchmark (by hand): 1,000 steps of the Flash manager's four passes and the overlay click for 10
// visible overlays of 100 nodes on the recording renderer, against 1,000 steps of Advance and Display called on the
// 10 player views directly (the same renderer and canvas). The bar: the manager within 1.5 times the direct calls.
// Run: btv_bench --benchmark_filter=Flash
#include "app/ZrRendererManager.h"
#include "core/ZrSettings.h"
#include "engine/gfx/EnGFxManager.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "io/ZrFileSystem.h"
#include "platform/flash/ZrFxMovieView.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr u32 OVERLAYS = 10;
constexpr u32 STEPS = 1000;
u32 s_uNow = 0;

void Write(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// 100 nodes: 25 panels of three shapes each.
std::string Movie(u32 index)
{
    std::string xml = "<movie width=\"1280\" height=\"720\" fps=\"30\"><style name=\"P\" fill=\"#336699C0\"/>";
    for (u32 i = 0; i < 25; ++i) {
        const u32 x = (i % 5) * 250 + index, y = (i / 5) * 140;
        xml += "<node name=\"Row" + std::to_string(i) + "\" kind=\"Panel\" x=\"" + std::to_string(x) + "\" y=\"" +
               std::to_string(y) + "\" w=\"240\" h=\"130\" style=\"P\">";
        for (u32 k = 0; k < 3; ++k)
            xml += "<node name=\"Cell" + std::to_string(k) + "\" kind=\"Shape\" x=\"" + std::to_string(4 + k * 60) +
                   "\" y=\"40\" w=\"50\" h=\"20\" style=\"P\"/>";
        xml += "</node>";
    }
    return xml + "</movie>";
}

struct FlashBench
{
    FlashBench()
    {
        ZrTestStartSceneFramework();
        m_kOriginal = std::filesystem::current_path();
        m_kRoot = std::filesystem::temp_directory_path() / ("btv_flash_bench_" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(m_kRoot);
        std::filesystem::current_path(m_kRoot);
        ZrFileSystem::ShutdownDrives();
        ZrFileSystem::InitDrives();
        Write(m_kRoot / "Flash/Fonts/ZrFonts.xml", "<fonts><source name=\"Flash\\Library.gfx\"/></fonts>");
        Write(m_kRoot / "Flash/Library.gfx", "<movie width=\"1\" height=\"1\" fps=\"1\"/>");
        for (u32 i = 0; i < OVERLAYS; ++i)
            Write(m_kRoot / ("Flash/Bench" + std::to_string(i) + ".gfx"), Movie(i));
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml"));
        m_kConfig = new ZrRendererConfigWin32();
        m_kConfig->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
        m_kConfig->m_uWidth = 1280;
        m_kConfig->m_uHeight = 720;
        ZrRendererManager::Create(m_kConfig.Get());
        s_uNow = 1000;
        EnGFxManager::SetTimeSource([](void*) { return s_uNow; }, nullptr);
        ZrFlashManager::Create();
        ZrFlashManager* flash = ZrFlashManager::Get();
        for (u32 i = 0; i < OVERLAYS; ++i) {
            std::u16string path = u"Flash/Gui/Bench" + std::u16string(1, char16_t(u'0' + i)) + u".swf";
            ZrFlashOverlayMovie* movie = flash->CreateOverlayMovie(ZrPath(path.c_str()), i32(3000 + i));
            movie->SetViewport(0, 0, 1280, 720, 1.0f, 0, 1280, 720, 16.0f / 9.0f);
            movie->SetVisible(true);
            m_aMovies.push_back(movie);
        }
        flash->Update(false);
    }
    ~FlashBench()
    {
        ZrFlashManager::Destroy();
        ZrRendererManager::Destroy();
        EnGFxManager::SetTimeSource(nullptr, nullptr);
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        std::filesystem::current_path(m_kOriginal);
        std::filesystem::remove_all(m_kRoot);
        ZrFileSystem::ShutdownDrives();
        ZrFileSystem::InitDrives();
    }
    std::filesystem::path m_kRoot, m_kOriginal;
    ZrRefPtr<ZrRendererConfigWin32> m_kConfig;
    std::vector<ZrFlashOverlayMovie*> m_aMovies;
};

void BM_FlashManagerStepsAndClick(benchmark::State& state)
{
    FlashBench bench;
    ZrFlashManager* flash = ZrFlashManager::Get();
    EnGFxOverlayClick* click = flash->GetBridge()->GetOverlayClick();
    for (auto _ : state) {
        for (u32 i = 0; i < STEPS; ++i) {
            s_uNow += 33;
            flash->Update(false);
            click->PerformRendering(i);
        }
    }
    state.counters["overlays"] = static_cast<double>(flash->GetBridge()->m_kOverlayMovies.size());
}
BENCHMARK(BM_FlashManagerStepsAndClick)->Unit(benchmark::kMillisecond);

// The reference: Advance and Display on the ten player views, in the same order, through the same renderer.
void BM_FlashViewsDirect(benchmark::State& state)
{
    FlashBench bench;
    std::vector<ZrFxMovieView*> views;
    for (ZrFlashOverlayMovie* movie : bench.m_aMovies)
        views.push_back(movie->GetView());
    for (auto _ : state) {
        for (u32 i = 0; i < STEPS; ++i)
            for (ZrFxMovieView* view : views) {
                view->Advance(0.033f);
                view->Display();
            }
    }
    state.counters["overlays"] = static_cast<double>(views.size());
}
BENCHMARK(BM_FlashViewsDirect)->Unit(benchmark::kMillisecond);
} // namespace
