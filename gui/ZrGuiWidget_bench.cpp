// ZrGuiWidget benchmark (by hand): 10,000 SetPropertyString and GetFlashProperty round trips of a registered widget
// through ZrFlashMovie::Invoke and the player, against 10,000 ToFlash plus FromFlash conversions of the same values.
// The bar: the round trips within 4 times the conversions.
// Run: btv_bench --benchmark_filter=GuiWidget
#include "core/ZrSettings.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiWidget.h"
#include "io/ZrFileSystem.h"
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxValue.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace
{
constexpr u32 ROUND_TRIPS = 10000;
constexpr u32 TEXT_PROPERTY = 600;

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

struct WidgetBench
{
    WidgetBench()
    {
        ZrTestStartSceneFramework();
        m_kOriginal = std::filesystem::current_path();
        m_kRoot = std::filesystem::temp_directory_path() / ("btv_widget_bench_" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(m_kRoot);
        std::filesystem::current_path(m_kRoot);
        ZrFileSystem::ShutdownDrives();
        ZrFileSystem::InitDrives();
        WriteText(m_kRoot / "Flash/Fonts/ZrFonts.xml", "<fonts><source name=\"Flash\\Library.gfx\"/></fonts>");
        WriteText(m_kRoot / "Flash/Library.gfx", "<movie width=\"1\" height=\"1\" fps=\"1\"/>");
        WriteText(m_kRoot / "Flash/Bench.gfx", "<movie width=\"400\" height=\"300\" fps=\"30\">"
                                               "<node name=\"Ok\" kind=\"Widget\" w=\"100\" h=\"40\"/></movie>");
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml"));
        ZrFlashManager::Create();
        m_kMovie = new ZrGuiMovie();
        m_kWidget = new ZrGuiWidget();
        m_kWidget->SetName(ZrString8(ZrConstString8("Ok")));
        m_kMovie->AddChild(m_kWidget.Get());
        m_kMovie->LoadMovie(ZrPath(u"Flash/Gui/Bench.swf"));
        m_kMovie->OnActionScriptReady(true);
    }
    ~WidgetBench()
    {
        m_kWidget = nullptr;
        m_kMovie = nullptr;
        ZrFlashManager::Destroy();
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        std::filesystem::current_path(m_kOriginal);
        std::filesystem::remove_all(m_kRoot);
        ZrFileSystem::ShutdownDrives();
        ZrFileSystem::InitDrives();
    }
    std::filesystem::path m_kRoot, m_kOriginal;
    ZrRefPtr<ZrGuiMovie> m_kMovie;
    ZrRefPtr<ZrGuiWidget> m_kWidget;
};

const ZrConstString16 TEXT(u"Round trip");

void BM_GuiWidgetPropertyRoundTrips(benchmark::State& state)
{
    WidgetBench bench;
    if (!bench.m_kMovie->GetFlashMovie() || bench.m_kWidget->GetPrimaryGuiId() == ZrGuiObject::NO_GUI_ID) {
        state.SkipWithError("the widget did not register");
        return;
    }
    for (auto _ : state) {
        for (u32 i = 0; i < ROUND_TRIPS; ++i) {
            bench.m_kWidget->SetPropertyString(TEXT_PROPERTY, TEXT);
            ZrFlashValue value;
            bench.m_kWidget->GetFlashProperty(TEXT_PROPERTY, value);
            benchmark::DoNotOptimize(value.GetType());
        }
    }
}
BENCHMARK(BM_GuiWidgetPropertyRoundTrips)->Unit(benchmark::kMillisecond);

void BM_GuiWidgetValueConversions(benchmark::State& state)
{
    WidgetBench bench;
    ZrFxMovieView* view = bench.m_kMovie->GetFlashMovie() ? bench.m_kMovie->GetFlashMovie()->GetView() : nullptr;
    for (auto _ : state) {
        for (u32 i = 0; i < ROUND_TRIPS; ++i) {
            // The same values as a round trip: id, code and text out, the text back.
            ZrFlashValue values[3];
            values[0].SetNumber(1.0f);
            values[1].SetNumber(static_cast<f32>(TEXT_PROPERTY));
            values[2].SetString(TEXT);
            ZrFxValue out[3];
            for (u32 v = 0; v < 3; ++v)
                values[v].ToFlash(out[v], view);
            ZrFlashValue back;
            back.FromFlash(out[2]);
            benchmark::DoNotOptimize(back.GetType());
        }
    }
}
BENCHMARK(BM_GuiWidgetValueConversions)->Unit(benchmark::kMillisecond);
} // namespace
