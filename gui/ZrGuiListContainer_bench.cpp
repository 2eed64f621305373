// ZrGuiListContainer benchmark (by hand): a layout with a five-column container of labels, SetRowCount(200), a text
// for each of its 1,000 cells and one Display, against movies whose layouts declare the same 1,200 labels (the
// cells and a label per row bar) statically, loaded, registered and drawn once. A layout holds at most 1,024
// objects, so the reference is two layouts of 600. Both load fresh layouts per iteration. The bar: the container
// within 3 times the static labels.
// Run: btv_bench --benchmark_filter=GuiListContainer
#include "core/ZrSettings.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiMovie.h"
#include "io/ZrFileSystem.h"
#include "platform/flash/ZrFxMovieView.h"
#include "rtti/ZrRttiClass.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

namespace
{
constexpr u32 ROWS = 200;
constexpr u32 COLUMNS = 5;

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

const char* const STYLES = R"(<style name="ListLabel" text="#D5DCE2" size="14"/>
  <style name="RowBar" fill="#1A242E00" over="#3A4B5C66" selected="#52B78866"/>
  <template name="RowBar" kind="ListSelection" style="RowBar" h="28"/>
  <template name="ZrGuiLabel" kind="Label" style="ListLabel" h="28"/>)";

struct ContainerBench
{
    ContainerBench()
    {
        ZrTestStartSceneFramework();
        m_kEngine.emplace();
        ZrLibraryModule::Start(ZrGuiModule::Get());
        m_kOriginal = std::filesystem::current_path();
        m_kRoot = std::filesystem::temp_directory_path() /
                  ("btv_container_bench_" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(m_kRoot);
        std::filesystem::current_path(m_kRoot);
        ZrFileSystem::ShutdownDrives();
        ZrFileSystem::InitDrives();
        WriteText(m_kRoot / "Flash/Fonts/ZrFonts.xml", "<fonts><source name=\"Flash\\Library.gfx\"/></fonts>");
        WriteText(m_kRoot / "Flash/Library.gfx", "<movie width=\"1\" height=\"1\" fps=\"1\"/>");
        WriteText(m_kRoot / "Flash/Fonts/DejaVuSans.ttf", ReadAll("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml"));
        ZrFlashManager::Create();
        // The container's movie: five column lists; rows and cells are made by the game.
        std::string table = std::string(R"(<movie width="1280" height="720" fps="30">)") + STYLES +
                            R"(<node name="Table" kind="ListContainer" w="1200" h="700">)";
        std::string layout = R"(<object class="ZrGuiMovie" name="Table" swf="Flash\Gui\ZrBenchTable.swf">
  <object class="ZrGuiListContainer" name="Table" skinPrefix="RowBar" scrollBar="ScrollBar" maximum="200">)";
        for (u32 c = 0; c < COLUMNS; ++c) {
            const std::string name = "Col" + std::to_string(c);
            table += "<node name=\"" + name + "\" kind=\"List\" x=\"" + std::to_string(c * 230) + "\" w=\"230\"/>";
            layout += "<object class=\"ZrGuiList\" name=\"" + name + "\" elementClass=\"ZrGuiLabel\"/>";
        }
        WriteText(m_kRoot / "Flash/ZrBenchTable.gfx", table + "</node></movie>");
        m_strTableLayout = layout + "</object></object>";
        // The reference: the same labels, declared, half in each of two movies.
        std::string flat = std::string(R"(<movie width="1280" height="720" fps="30">)") + STYLES;
        std::string flatLayout = R"(<object class="ZrGuiMovie" name="Flat" swf="Flash\Gui\ZrBenchFlat.swf">)";
        for (u32 r = 0; r < ROWS / 2; ++r)
            for (u32 c = 0; c <= COLUMNS; ++c) {
                const std::string name = "L" + std::to_string(r) + "_" + std::to_string(c);
                flat += "<node name=\"" + name + "\" kind=\"Label\" style=\"ListLabel\" x=\"" +
                        std::to_string(c * 200) + "\" y=\"" + std::to_string(r % 25 * 28) + "\" w=\"200\" h=\"28\"/>";
                flatLayout += "<object class=\"ZrGuiLabel\" name=\"" + name + "\"/>";
            }
        WriteText(m_kRoot / "Flash/ZrBenchFlat.gfx", flat + "</movie>");
        m_strFlatLayout = flatLayout + "</object>";
        m_kInterface = new ZrGui2dInterface();
    }
    ~ContainerBench()
    {
        m_kInterface = nullptr;
        ZrFlashManager::Destroy();
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        std::filesystem::current_path(m_kOriginal);
        std::filesystem::remove_all(m_kRoot);
        ZrFileSystem::ShutdownDrives();
        ZrFileSystem::InitDrives();
        m_kEngine.reset();
    }
    static std::string ReadAll(const char* path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Loaded layouts stay under their path: each load writes a file of its own.
    ZrRefPtr<ZrGuiMovie> Load(const std::string& layout)
    {
        const std::string name = "Bench" + std::to_string(m_uLoads++);
        WriteText(m_kRoot / ("Flash/Gui/" + name + ".xml"), layout);
        const std::string path = "Flash\\Gui\\" + name + ".xml";
        return m_kInterface->LoadGuiFile(ZrPath(std::u16string(path.begin(), path.end()).c_str()));
    }
    static void Display(ZrGuiMovie* movie)
    {
        ZrFlashMovie* flash = movie->GetFlashMovie();
        if (ZrFxMovieView* view = flash ? flash->GetView() : nullptr) {
            view->Advance(0.0f);
            view->Display();
        }
    }

    std::optional<EnTestEngineScope> m_kEngine;
    std::filesystem::path m_kRoot, m_kOriginal;
    std::string m_strTableLayout, m_strFlatLayout;
    ZrRefPtr<ZrGui2dInterface> m_kInterface;
    u32 m_uLoads = 0;
};

void BM_GuiListContainerRowsAndCells(benchmark::State& state)
{
    ContainerBench bench;
    const ZrConstString16 text(u"Riverside Rovers");
    for (auto _ : state) {
        ZrRefPtr<ZrGuiMovie> movie = bench.Load(bench.m_strTableLayout);
        ZrGuiListContainer* table =
            movie ? ZrRttiKindCast<ZrGuiListContainer>(movie->FindChildByName(ZrConstString8("Table"), true)) : nullptr;
        if (!table) {
            state.SkipWithError("the container did not load");
            return;
        }
        table->SetRowCount(ROWS);
        for (u32 r = 0; r < ROWS; ++r)
            for (u32 c = 0; c < COLUMNS; ++c)
                if (ZrGuiLabel* cell = ZrRttiKindCast<ZrGuiLabel>(table->GetCellWidget(c, r)))
                    cell->SetText(text);
        ContainerBench::Display(movie.Get());
        benchmark::DoNotOptimize(table->GetRowCount());
    }
}
BENCHMARK(BM_GuiListContainerRowsAndCells)->Unit(benchmark::kMillisecond);

void BM_GuiListContainerStaticLabels(benchmark::State& state)
{
    ContainerBench bench;
    for (auto _ : state) {
        ZrRefPtr<ZrGuiMovie> first = bench.Load(bench.m_strFlatLayout);
        ZrRefPtr<ZrGuiMovie> second = bench.Load(bench.m_strFlatLayout);
        if (!first || !second) {
            state.SkipWithError("the labels did not load");
            return;
        }
        ContainerBench::Display(first.Get());
        ContainerBench::Display(second.Get());
        benchmark::DoNotOptimize(first->GetChildCount() + second->GetChildCount());
    }
}
BENCHMARK(BM_GuiListContainerStaticLabels)->Unit(benchmark::kMillisecond);
} // namespace
