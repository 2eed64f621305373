// ZrGuiInterfaceMatchHUD benchmark (by hand): 10,000 HUD updates of a running match on the recording device, the
// bundled match overlays loaded through the interface manager: each update the clock moves a second (score, clock and
// added time written through their caches), eleven rating rows are applied with one rating changing, an announcement
// starts every 100 updates and the previous one ends; then the HUD's update and the Flash manager advancing and
// displaying its movies. Against 10,000 updates of the club-grounds HUD over its bundled layouts on the same device
// (its update and its movies). The bar: within 2 times (counter "match_vs_club" of the alternating run).
// Run: btv_bench --benchmark_filter=MatchHud
#include "app/ZrLevel.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiMovie.h"
#include "io/ZrFileSystem.h"
#include "match/ZrMatchActionManager.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "screens/club/ZrGuiInterfaceGameHUD.h"
#include "screens/match/ZrGuiInterfaceMatchHUD.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrBenchRecordingGui.h"
#include "tests/ZrHudTestFiles.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr u32 STEPS = 10000;
const char* const MATCH_HUD_FILES[] = {
    "Flash/Gui/MatchOverlay/GuiMatchScoreOverlay.xml",       "Flash/GuiMatchScoreOverlay.gfx",
    "Flash/Gui/MatchOverlay/GuiMatchInfoOverlay.xml",        "Flash/GuiMatchInfoOverlay.gfx",
    "Flash/Gui/MatchOverlay/ZrGuiMatchInfo.xml",             "Flash/ZrGuiMatchInfo.gfx",
    "Flash/Gui/MatchOverlay/ZrGuiMatchPlayerLabelEvents.xml", "Flash/ZrGuiMatchPlayerLabelEvents.gfx",
    "Flash/Gui/MatchOverlay/ZrGuiMatchPlayerSubstitution.xml", "Flash/ZrGuiMatchPlayerSubstitution.gfx",
    "Flash/Gui/MatchOverlay/ZrGuiMatchMoodChange.xml",       "Flash/ZrGuiMatchMoodChange.gfx",
};

struct MatchHudBench
{
    MatchHudBench()
    {
        ZrTestStartSceneFramework();
        ZrStartObjectModelForTests();
        m_kEngine.emplace();
        ZrLibraryModule::Start(ZrGuiModule::Get());
        m_kOriginal = std::filesystem::current_path();
        m_kRoot = std::filesystem::temp_directory_path() / ("btv_match_hud_bench_" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(m_kRoot);
        std::filesystem::current_path(m_kRoot);
        ZrFileSystem::ShutdownDrives();
        ZrFileSystem::InitDrives();
        const std::string source = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : ZR_TEST_HUD_FILES)
            ZrBenchCopyFile(m_kRoot, source + "/" + file, file);
        for (const char* file : MATCH_HUD_FILES)
            ZrBenchCopyFile(m_kRoot, source + "/" + file, file);
        std::ofstream(m_kRoot / "Flash/Fonts/ZrFonts.xml")
            << R"(<fonts><font originalName="$Body" convertedName="DejaVu Sans"/><source name="Flash\ZrFontLibrary.gfx"/></fonts>)";
        std::ofstream(m_kRoot / "Flash/ZrFontLibrary.gfx")
            << R"(<movie width="1" height="1" fps="1"><font name="DejaVu Sans" file="Fonts/DejaVuSans.ttf" style="normal"/></movie>)";
        ZrBenchCopyFile(m_kRoot, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Flash/Fonts/DejaVuSans.ttf");
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml"));
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_spRenderer = ZrBenchStartRecordingGui();

        m_kLevel = new ZrLevel();
        m_kMatchHud = new ZrGuiInterfaceMatchHUD(m_kLevel.Get());
        m_kClubHud = new ZrGuiInterfaceGameHUD(m_kLevel.Get());
        ZrGuiManager::Get()->OpenInterface(m_kMatchHud.Get());
        ZrGuiManager::Get()->OpenInterface(m_kClubHud.Get());
        for (u32 i = 0; i < 4; ++i)
            ZrGuiManager::Get()->UpdateStep(0.04f);
        m_kMatchHud->SetVisible(true);
        m_kMatchHud->OnInOutClicked();
        m_kSamples.resize(ZrGuiInterfaceMatchHUD::RATING_ROWS);
        for (u32 i = 0; i < m_kSamples.size(); ++i) {
            m_kSamples[i].m_iShirt = static_cast<i32>(i + 1);
            m_kSamples[i].m_fMood = 4.0f;
            m_kSamples[i].m_fRating = 6.0f;
        }
        for (ZrGuiInterface* hud : {static_cast<ZrGuiInterface*>(m_kMatchHud.Get()),
                                    static_cast<ZrGuiInterface*>(m_kClubHud.Get())}) {
            std::vector<ZrFlashMovie*>& movies = hud == m_kMatchHud.Get() ? m_kMatchMovies : m_kClubMovies;
            for (ZrGuiMovie* movie : {hud->GetMovie(ZrLabel8("GuiMatchScoreOverlay")),
                                      hud->GetMovie(ZrLabel8("GuiMatchInfoOverlay")),
                                      hud->GetMovie(ZrLabel8("ZrGuiMatchInfo")),
                                      hud->GetMovie(ZrLabel8("ZrGuiMatchPlayerLabelEvents")),
                                      hud->GetMovie(ZrLabel8("GuiHUDPhaseControl")),
                                      hud->GetMovie(ZrLabel8("GuiHUDPlayerPics"))})
                if (ZrFlashMovie* flash = movie ? movie->GetFlashMovie() : nullptr)
                    movies.push_back(flash);
        }
    }
    ~MatchHudBench()
    {
        ZrGuiManager::Get()->CloseInterface(m_kMatchHud.Get());
        ZrGuiManager::Get()->CloseInterface(m_kClubHud.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        m_kMatchHud = nullptr;
        m_kClubHud = nullptr;
        m_kLevel->DetachAllComponents(false);
        m_kLevel = nullptr;
        ZrGuiManager::Destroy();
        ZrFlashManager::Destroy();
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
    void Movies(const std::vector<ZrFlashMovie*>& movies)
    {
        ZrFlashManager* flash = ZrFlashManager::Get();
        flash->AdvanceMovies();
        flash->DisplayMovies(movies);
    }
    // A running match from kick-off, a second an update.
    void Match()
    {
        ZrMatchAction offside;
        offside.m_uKind = 33;
        for (u32 step = 0; step < STEPS; ++step) {
            const u32 seconds = step % 5400;
            m_kMatchHud->SetScore(step / 2000, step / 3000);
            m_kMatchHud->SetClock(seconds / 60, seconds % 60, "ZR_GUI_TEXT_FIRST_HALF");
            if (seconds / 60 >= 44)
                m_kMatchHud->ShowRecoveryTime(3, false);
            else
                m_kMatchHud->HideRecoveryTime();
            m_kSamples[step % m_kSamples.size()].m_fRating = 6.0f + 0.5f * f32(step % 4);
            m_kMatchHud->ApplyRatings(m_kSamples);
            if (step % 100 == 0) {
                m_kMatchHud->OnEndPlayback();
                m_kMatchHud->OnMatchAction(offside);
            }
            m_kMatchHud->Update();
            Movies(m_kMatchMovies);
        }
    }
    void Grounds()
    {
        for (u32 step = 0; step < STEPS; ++step) {
            m_kClubHud->Update();
            Movies(m_kClubMovies);
        }
    }

    std::optional<EnTestEngineScope> m_kEngine;
    std::filesystem::path m_kOriginal, m_kRoot;
    EnPointer<EnDX9Renderer> m_spRenderer;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrGuiInterfaceMatchHUD> m_kMatchHud;
    ZrRefPtr<ZrGuiInterfaceGameHUD> m_kClubHud;
    std::vector<ZrGuiInterfaceMatchHUD::RatingSample> m_kSamples;
    std::vector<ZrFlashMovie*> m_kMatchMovies, m_kClubMovies;
};

void Check(benchmark::State& state, const MatchHudBench& bench)
{
    if (bench.m_kMatchHud->GetStatus() != ZrGuiInterface::COMPLETED || bench.m_kMatchMovies.size() != 4 ||
        !bench.m_kMatchHud->AreRatingsAvailable())
        state.SkipWithError("the match HUD's movies did not all load");
    else if (bench.m_kClubHud->GetStatus() != ZrGuiInterface::COMPLETED || bench.m_kClubMovies.size() != 2)
        state.SkipWithError("the club-grounds HUD's movies did not all load");
}
} // namespace

// Both runs on one bench, alternated each iteration, so that a loaded machine slows both alike: the ratio of their
// summed times is the figure against the bar.
static void BM_MatchHudAgainstClubHud(benchmark::State& state)
{
    MatchHudBench bench;
    Check(state, bench);
    f64 match = 0.0, club = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        bench.Match();
        auto middle = std::chrono::steady_clock::now();
        bench.Grounds();
        auto end = std::chrono::steady_clock::now();
        match += std::chrono::duration<f64>(middle - start).count();
        club += std::chrono::duration<f64>(end - middle).count();
    }
    state.counters["match_ms"] = match * 1e3 / f64(state.iterations());
    state.counters["club_ms"] = club * 1e3 / f64(state.iterations());
    state.counters["match_vs_club"] = club > 0.0 ? match / club : 0.0;
}
BENCHMARK(BM_MatchHudAgainstClubHud)->Unit(benchmark::kMillisecond)->Iterations(10);
