// ZrTacticalEditorSubstitutionsMenu benchmark (by hand): the tactical editor's substitutions menu on the recording
// device, its bundled layout and movie loaded by the editor, over a squad of 30 before a match (eleven on the field,
// the bench then the reserves on the right): each run opens the menu through the editor's substitutions state (both
// lists filled), selects a field player, then scrolls through the right list, each of its 19 players hovered in turn
// (compared with the selected field player) and a frame of the movie drawn, and closes it again. Against filling the
// same rows' texts (the captured role, number, name and status cells of both lists) into the list containers of a
// second copy of the same layout alone, then the same scrolling with a frame drawn per row. The bar: within 3 times
// (counter "menu_vs_fill" of the alternating run); the frames' share of each side is reported beside it. (Benchmarks
// sit at most two folders deep.)
// Run: btv_bench --benchmark_filter=TacticalEditorSubstitutions
#include "app/ZrTextureManager.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrXmlConditionalFilter.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrPlayerData.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiScrollBar.h"
#include "io/ZrFileSystem.h"
#include "platform/flash/ZrFxMovieView.h"
#include "rtti/ZrRttiClass.h"
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"
#include "screens/match/tactics/ZrTacticalEditorPlayerListsPanel.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrBenchRecordingGui.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTacticsTestWorld.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Editor = ZrGuiInterfaceTacticalEditor;
constexpr u32 SQUAD = 30;
// Rows a list shows at once (318 high, rows of 28): further rows are scrolled to.
constexpr u32 VISIBLE_ROWS = 11;
constexpr u32 TEXT_COLUMNS = 5;
const char* const LISTS[] = {"MatchPlayersList", "SubstitutesList"};

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The editor's test world with ten more players: thirty in the squad, twelve of them reserves.
class SubstitutionsWorld : public ZrTacticsTestWorld
{
public:
    void TestBody() override {}
    void Start()
    {
        SetUp();
        for (u32 i = m_vPlayers.size(); i < SQUAD; ++i)
            m_vPlayers.push_back(AddSquadPlayer(m_uSquad, 65, i8(30 + i)));
        // Names and shirt numbers, so that every row carries the texts a squad's rows carry.
        const char16_t* const names[SQUAD] = {
            u"Harl",   u"Obney",  u"Trask",  u"Mellin",  u"Gorse",  u"Ibsley", u"Quarne", u"Dovey",
            u"Rusk",   u"Penhale", u"Caddow", u"Aske",   u"Corrin", u"Pell",   u"Weld",   u"Strand",
            u"Yarrow", u"Nabb",   u"Fenn",   u"Tolley",  u"Brisco", u"Umber",  u"Lusk",   u"Varden",
            u"Wethery", u"Ormby", u"Kettle", u"Marrow",  u"Soane",  u"Juddle"};
        for (u32 i = 0; i < SQUAD; ++i) {
            P::SetFirstName(m_vPlayers[i], ZrString16(u"Ansel"));
            P::SetSurname(m_vPlayers[i], ZrString16(names[i]));
            ZrPlayerData(m_vPlayers[i]).SetShirtNumber(u8(i + 1));
        }
    }
    void Stop() { TearDown(); }
    using ZrTacticsTestWorld::Squad;
};

struct SubstitutionsBench
{
    SubstitutionsBench()
    {
        ZrTestStartSceneFramework();
        ZrStartObjectModelForTests();
        m_kEngine.emplace();
        ZrLibraryModule::Start(ZrGuiModule::Get());
        m_kOriginal = std::filesystem::current_path();
        m_kRoot = std::filesystem::temp_directory_path() /
                  ("btv_tactical_subs_bench_" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(m_kRoot);
        std::filesystem::current_path(m_kRoot);
        ZrFileSystem::ShutdownDrives();
        ZrFileSystem::InitDrives();
        for (const char* file : {"Flash/ZrTheme.gfx", "Flash/ZrGuiTacticalEditor2d.gfx",
                                 "Flash/Gui/TacticalEditor/ZrGuiTacticalEditor2d.xml",
                                 "Flash/ZrGuiTacticalEditorSubstitutions.gfx",
                                 "Flash/Gui/TacticalEditor/TacticalEditorSubstitutionsMenu.xml"})
            ZrBenchCopyGamedataFile(m_kRoot, file);
        // The reference's own copy of the menu's movie and layout, under other names.
        WriteText(m_kRoot / "Flash/ZrBenchSubstitutionsFill.gfx",
                  ReadText(m_kRoot / "Flash/ZrGuiTacticalEditorSubstitutions.gfx"));
        std::string layout = ReadText(m_kRoot / "Flash/Gui/TacticalEditor/TacticalEditorSubstitutionsMenu.xml");
        layout = Replace(layout, "name=\"TacticalEditorSubstitutionsMenu\"", "name=\"BenchSubstitutionsFill\"");
        layout =
            Replace(layout, "TacticalEditor\\ZrGuiTacticalEditorSubstitutions.swf", "ZrBenchSubstitutionsFill.swf");
        WriteText(m_kRoot / "Flash/Gui/ZrBenchSubstitutionsFill.xml", layout);
        ZrTestWriteGuiFonts(m_kRoot);
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml"));
        LoadLanguageTexts();
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_spRenderer = ZrBenchStartRecordingGui();
        m_bOwnTextures = !ZrTextureManager::IsInitialized();
        ZrTextureManager::Create();

        m_pWorld = std::make_unique<SubstitutionsWorld>();
        m_pWorld->Start();
        m_kEditor = new Editor();
        ZrGuiManager::Get()->OpenInterface(m_kEditor.Get());
        m_kEditor->Open(m_pWorld->Squad(), 1, Editor::STATE_FORMATION);
        for (u32 i = 0; i < 3; ++i)
            ZrGuiManager::Get()->UpdateStep(0.04f);
        m_pMenu = m_kEditor->GetSubstitutionsPanel();
        m_pMenuMovie = m_kEditor->GetSubstitutionsLayout();

        m_kFill = new ZrGui2dInterface();
        m_kFillMovie = m_kFill->LoadGuiFile(ZrPath(u"Flash\\Gui\\ZrBenchSubstitutionsFill.xml"));
        if (!m_pMenu || !m_pMenuMovie || !m_kFillMovie)
            return;
        for (u32 l = 0; l < 2; ++l) {
            m_apMenuLists[l] = Container(m_pMenuMovie, LISTS[l]);
            m_apFillLists[l] = Container(m_kFillMovie.Get(), LISTS[l]);
        }
        // The texts the menu shows, captured from one opening.
        Menu();
        for (u32 l = 0; l < 2; ++l)
            if (m_apMenuLists[l])
                for (u32 row = 0; row < m_apMenuLists[l]->GetRowCount(); ++row)
                    for (u32 column = 1; column < TEXT_COLUMNS; ++column) {
                        auto* label = ZrRttiKindCast<ZrGuiLabel>(m_apMenuLists[l]->GetCellWidget(column, row));
                        m_avTexts[l].push_back(label ? label->GetText() : ZrString16());
                    }
        // The last hovered player was compared with the selected field player: both sides show their figures.
        for (const char* name : {"OverallSkillLabel1", "OverallSkillLabel2"}) {
            auto* label = ZrRttiKindCast<ZrGuiLabel>(m_pMenuMovie->FindChildByName(ZrConstString8(name), true));
            m_bCompared = label && !label->GetText().IsEmpty();
            if (!m_bCompared)
                break;
        }
        m_bDrawn = m_pMenuMovie->GetFlashMovie() && m_pMenuMovie->GetFlashMovie()->GetView() &&
                   m_kFillMovie->GetFlashMovie() && m_kFillMovie->GetFlashMovie()->GetView();
    }
    ~SubstitutionsBench()
    {
        m_kFillMovie = nullptr;
        m_kFill = nullptr;
        if (m_kEditor)
            ZrGuiManager::Get()->CloseInterface(m_kEditor.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        m_kEditor = nullptr;
        m_pWorld->Stop();
        m_pWorld.reset();
        ZrGuiManager::Destroy();
        ZrFlashManager::Destroy();
        if (m_bOwnTextures)
            ZrTextureManager::Destroy();
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        std::filesystem::current_path(m_kOriginal);
        std::filesystem::remove_all(m_kRoot);
        ZrFileSystem::ShutdownDrives();
        ZrFileSystem::InitDrives();
        m_kEngine.reset();
    }
    // The bundled language files' English texts, as the game applies them at start.
    void LoadLanguageTexts()
    {
        ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
        ZrXmlCoreAppFilter::AddCoreConditions(documents->GetFilter());
        const bool filtered = documents->IsFilterEnabled();
        documents->SetFilterEnabled(true);
        const struct
        {
            const char* m_pFolder;
            const char16_t* m_pPath;
        } folders[] = {{"Settings/Language", u"Settings\\Language"},
                       {"Settings/Btv/Language", u"Settings\\Btv\\Language"}};
        for (const auto& folder : folders) {
            const std::filesystem::path bundled = std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + folder.m_pFolder;
            for (const auto& entry : std::filesystem::directory_iterator(bundled))
                if (entry.path().extension() == ".xml")
                    WriteText(m_kRoot / folder.m_pFolder / entry.path().filename(), ReadText(entry.path()));
            ZrSettingsLoader::LoadFolder(ZrPath(folder.m_pPath), ZrSettings::RIGHTS_LANGUAGE, false);
        }
        documents->SetFilterEnabled(filtered);
        documents->FlushCache();
    }
    static ZrGuiListContainer* Container(ZrGuiMovie* movie, const char* name)
    {
        return ZrRttiKindCast<ZrGuiListContainer>(movie->FindChildByName(ZrConstString8(name), true));
    }
    // A frame of the movie; its time is added to the frames' share. The frames also carry the calls out to the
    // movie: without them the calls only queue.
    static void Draw(ZrGuiMovie* movie, f64* frames)
    {
        const auto start = std::chrono::steady_clock::now();
        ZrFlashMovie* flash = movie->GetFlashMovie();
        if (ZrFxMovieView* view = flash ? flash->GetView() : nullptr) {
            view->Advance(0.0f);
            view->Display();
        }
        *frames += std::chrono::duration<f64>(std::chrono::steady_clock::now() - start).count();
    }
    // The list scrolled so that the row shows.
    static void ScrollTo(ZrGuiListContainer* list, u32 row)
    {
        if (ZrGuiScrollBar* bar = list->GetScrollBar())
            bar->SetPosition(row < VISIBLE_ROWS ? 0.0f : f32(row + 1 - VISIBLE_ROWS));
    }
    // Opened by the editor's state, a field player selected, every right-hand player hovered in turn with a frame
    // each, closed again.
    u32 Menu()
    {
        m_kEditor->ChangeState(Editor::STATE_SUBSTITUTIONS);
        ZrGuiListContainer* field = m_apMenuLists[0];
        ZrGuiListContainer* right = m_apMenuLists[1];
        m_pMenu->OnRowClicked(field, 5);
        const u32 rows = right->GetRowCount();
        for (u32 row = 0; row < rows; ++row) {
            ScrollTo(right, row);
            ZrFlashValue at;
            at.SetNumber(f32(row));
            right->OnEvent(521, &at, 1);
            Draw(m_pMenuMovie, &m_fMenuFrames);
        }
        const u32 compared = m_pMenu->GetFirstSelection();
        m_kEditor->ChangeState(Editor::STATE_FORMATION);
        return rows + compared;
    }
    // The same rows' texts into the containers alone, then the same scrolling and frames.
    u32 Fill()
    {
        for (u32 l = 0; l < 2; ++l) {
            ZrGuiListContainer* list = m_apFillLists[l];
            const u32 rows = u32(m_avTexts[l].size() / (TEXT_COLUMNS - 1));
            list->SetRowCount(0);
            list->SetRowCount(rows);
            for (u32 row = 0; row < rows; ++row)
                for (u32 column = 1; column < TEXT_COLUMNS; ++column)
                    if (auto* label = ZrRttiKindCast<ZrGuiLabel>(list->GetCellWidget(column, row)))
                        label->SetText(m_avTexts[l][row * (TEXT_COLUMNS - 1) + column - 1]);
        }
        ZrGuiListContainer* right = m_apFillLists[1];
        const u32 rows = right->GetRowCount();
        for (u32 row = 0; row < rows; ++row) {
            ScrollTo(right, row);
            Draw(m_kFillMovie.Get(), &m_fFillFrames);
        }
        return rows;
    }

    std::optional<EnTestEngineScope> m_kEngine;
    std::filesystem::path m_kOriginal, m_kRoot;
    EnPointer<EnDX9Renderer> m_spRenderer;
    bool m_bOwnTextures = false;
    std::unique_ptr<SubstitutionsWorld> m_pWorld;
    ZrRefPtr<Editor> m_kEditor;
    ZrTacticalEditorPlayerListsPanel* m_pMenu = nullptr;
    ZrGuiMovie* m_pMenuMovie = nullptr;
    ZrRefPtr<ZrGui2dInterface> m_kFill;
    ZrRefPtr<ZrGuiMovie> m_kFillMovie;
    ZrGuiListContainer* m_apMenuLists[2] = {};
    ZrGuiListContainer* m_apFillLists[2] = {};
    std::vector<ZrString16> m_avTexts[2];
    f64 m_fMenuFrames = 0.0, m_fFillFrames = 0.0;
    bool m_bCompared = false;
    bool m_bDrawn = false;
};
} // namespace

// Both runs on one bench, alternated each iteration, so that a loaded machine slows both alike: the ratio of their
// summed times is the figure against the bar.
static void BM_TacticalEditorSubstitutionsAgainstListFill(benchmark::State& state)
{
    SubstitutionsBench bench;
    if (!bench.m_pMenu || !bench.m_kFillMovie || !bench.m_apMenuLists[0] || !bench.m_apMenuLists[1] ||
        !bench.m_apFillLists[0] || !bench.m_apFillLists[1]) {
        state.SkipWithError("the substitutions menu or its reference did not load");
        return;
    }
    if (bench.m_avTexts[0].size() + bench.m_avTexts[1].size() != SQUAD * (TEXT_COLUMNS - 1)) {
        state.SkipWithError("the menu did not list the squad of 30");
        return;
    }
    if (!bench.m_bCompared || !bench.m_bDrawn) {
        state.SkipWithError("the hovered players were not compared or the movies are not drawn");
        return;
    }
    f64 menu = 0.0, fill = 0.0;
    bench.m_fMenuFrames = bench.m_fFillFrames = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bench.Menu());
        auto middle = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bench.Fill());
        auto end = std::chrono::steady_clock::now();
        menu += std::chrono::duration<f64>(middle - start).count();
        fill += std::chrono::duration<f64>(end - middle).count();
    }
    state.counters["menu_us"] = menu * 1e6 / f64(state.iterations());
    state.counters["fill_us"] = fill * 1e6 / f64(state.iterations());
    state.counters["menu_vs_fill"] = fill > 0.0 ? menu / fill : 0.0;
    // Of which the frames (the same count on both sides): what is left is the menu's own work and the fill's.
    state.counters["menu_frames_us"] = bench.m_fMenuFrames * 1e6 / f64(state.iterations());
    state.counters["fill_frames_us"] = bench.m_fFillFrames * 1e6 / f64(state.iterations());
}
BENCHMARK(BM_TacticalEditorSubstitutionsAgainstListFill)->Unit(benchmark::kMicrosecond)->Iterations(200);
