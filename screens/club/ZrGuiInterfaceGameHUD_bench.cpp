// ZrGuiInterfaceGameHUD benchmark (by hand): 10,000 HUD sub-steps through one game day on the recording device, the
// bundled HUD layouts loaded through the interface manager, five toasts raised (three pop-ups and the counter), the
// planner built and open, a weather manager and a phase director on the bundled day schedule, the clock moving 8.64
// game seconds a step (the phase indicators, the label and the weather follow it); each step the HUD's update, then the Flash manager advancing and displaying the HUD's movies. Against
// 10,000 bare 2D-interface updates on the same HUD and movies. The bar: within 1.5 times (counter "hud_vs_bare" of the
// alternating run).
// Run: btv_bench --benchmark_filter=GameHud
#include "ai/ZrGomapSchedule.h"
#include "ai/ZrScheduledEvents.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "career/managers/ZrScheduledEventManager.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "career/managers/ZrWeatherManager.h"
#include "club/toasts/ZrToastManager.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "game/flow/ZrPhaseDirector.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiMovie.h"
#include "io/ZrFileSystem.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "screens/club/ZrGuiInterfaceGameHUD.h"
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
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr u32 STEPS = 10000;
constexpr f32 GAME_SECONDS_PER_STEP = 86400.0f / f32(STEPS);

// A calendar entry of the planner that does nothing when it runs.
class PlannedEvent : public ZrScheduledEventInformation
{
public:
    PlannedEvent(const ZrDate& date, const char16_t* name, const char16_t* type)
        : ZrScheduledEventInformation(date, ZrConstString16(name), ZrLabel8("Calendar"), true, ZrConstString16(name),
                                      ZrConstString16(type), date, 0)
    {
    }
    bool Trigger() override { return true; }
};

struct HudBench
{
    HudBench()
    {
        ZrTestStartSceneFramework();
        ZrStartObjectModelForTests();
        m_kEngine.emplace();
        ZrLibraryModule::Start(ZrGuiModule::Get());
        m_kOriginal = std::filesystem::current_path();
        m_kRoot = std::filesystem::temp_directory_path() / ("btv_hud_bench_" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(m_kRoot);
        std::filesystem::current_path(m_kRoot);
        ZrFileSystem::ShutdownDrives();
        ZrFileSystem::InitDrives();
        const std::string source = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : ZR_TEST_HUD_FILES)
            ZrBenchCopyFile(m_kRoot, source + "/" + file, file);
        // The labels' text is drawn with a real font, as in the game.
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
        m_kTimer = new ZrGameTimer();
        m_kTimer->SetStartDate(ZrDate(2031, 8, 8, 0, 0, 0));
        m_kTimer->SetDate(ZrDate(2031, 8, 8, 0, 0, 0));
        m_kTimer->SetLastSeasonDate(ZrDate(2032, 6, 20));
        m_kClock = new ZrTimeManagementComponent();
        m_kClock->SetGameTimer(m_kTimer.Get());
        m_kLevel->AttachComponent(m_kClock.Get());
        m_kCalendar = new ZrScheduledEventManager();
        m_kLevel->AttachComponent(m_kCalendar.Get());
        m_kCalendar->AddScheduledEvent(new PlannedEvent(ZrDate(2031, 8, 9, 10), u"Market", u"TransferMarket"));
        m_kCalendar->AddScheduledEvent(new PlannedEvent(ZrDate(2031, 8, 10, 15), u"Derby", u"UserMatch"));
        m_kCalendar->AddScheduledEvent(new PlannedEvent(ZrDate(2031, 8, 17, 15), u"League", u"UserMatch"));
        m_kCalendar->AddScheduledEvent(new PlannedEvent(ZrDate(2031, 9, 3, 15), u"Cup", u"UserMatch"));
        m_kToasts = new ZrToastManager();
        m_kLevel->AttachComponent(m_kToasts.Get());
        m_kWeather = new ZrWeatherManager();
        m_kLevel->AttachComponent(m_kWeather.Get());
        // The day's phases from the bundled schedules: the bar follows the work and transition phases.
        ZrString16 schedules;
        schedules.FromUtf8((source + "/Scripts/Gameplay/Schedules").c_str());
        ZrGomapSchedulesLibrary::Get().Load(ZrPath(schedules));
        m_kPhases = new ZrPhaseDirector();
        m_kPhases->SetGameTimer(m_kTimer.Get());
        m_kLevel->AttachComponent(m_kPhases.Get());
        m_kPhases->StartDay(ZrPhaseDirector::DAYTYPE_PLAYGROUND);

        m_kHud = new ZrGuiInterfaceGameHUD(m_kLevel.Get());
        ZrGuiManager::Get()->OpenInterface(m_kHud.Get());
        for (u32 i = 0; i < 4 && m_kHud->GetStatus() != ZrGuiInterface::COMPLETED; ++i)
            ZrGuiManager::Get()->UpdateStep(0.04f);
        m_kHud->SetNotificationsActive(true);
        for (u32 i = 0; i < 5; ++i)
            m_kToasts->AddToast(ZrConstString16(u"A toast of the day"), nullptr, 0, ZrToast::ONSCREEN_TIME,
                                ZrToast::NONE, true);
        // The pop-ups fill and their animations run out.
        for (u32 i = 0; i < 100; ++i)
            ZrGuiManager::Get()->UpdateStep(0.04f);
        m_kHud->OnTimeControlEvent(ZrGuiInterfaceGameHUD::TIME_CONTROL_TOGGLE);
        for (ZrGuiMovie* movie : {m_kHud->GetMovie(ZrLabel8("GuiHUDPhaseControl")),
                                  m_kHud->GetMovie(ZrLabel8("GuiHUDPlayerPics"))})
            if (ZrFlashMovie* flash = movie ? movie->GetFlashMovie() : nullptr)
                m_kMovies.push_back(flash);
        for (u32 i = 0; i <= ZrGuiInterfaceGameHUD::COUNTER_POPUP; ++i)
            if (const ZrGuiMovie* movie = m_kHud->GetPopUp(i).m_kMovie.Get())
                if (ZrFlashMovie* flash = movie->GetFlashMovie())
                    m_kMovies.push_back(flash);
    }
    ~HudBench()
    {
        ZrGuiManager::Get()->CloseInterface(m_kHud.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        m_kHud = nullptr;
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
    void Movies()
    {
        ZrFlashManager* flash = ZrFlashManager::Get();
        flash->AdvanceMovies();
        flash->DisplayMovies(m_kMovies);
    }
    // One game day from midnight, a step at a time.
    void Day(bool hud)
    {
        m_kTimer->SetDate(ZrDate(2031, 8, 8, 0, 0, 0));
        for (u32 step = 0; step < STEPS; ++step) {
            m_kTimer->Advance(GAME_SECONDS_PER_STEP / m_kTimer->GetTimeFactor());
            // The level's step reads the new date before the interfaces update; the HUD then reads it as it is.
            m_kTimer->GetDate();
            if (hud)
                m_kHud->Update();
            else
                m_kHud->ZrGui2dInterface::Update();
            Movies();
        }
    }

    std::optional<EnTestEngineScope> m_kEngine;
    std::filesystem::path m_kOriginal, m_kRoot;
    EnPointer<EnDX9Renderer> m_spRenderer;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrGameTimer> m_kTimer;
    ZrRefPtr<ZrTimeManagementComponent> m_kClock;
    ZrRefPtr<ZrScheduledEventManager> m_kCalendar;
    ZrRefPtr<ZrToastManager> m_kToasts;
    ZrRefPtr<ZrWeatherManager> m_kWeather;
    ZrRefPtr<ZrPhaseDirector> m_kPhases;
    ZrRefPtr<ZrGuiInterfaceGameHUD> m_kHud;
    std::vector<ZrFlashMovie*> m_kMovies;
};

void Check(benchmark::State& state, const HudBench& bench)
{
    if (bench.m_kHud->GetStatus() != ZrGuiInterface::COMPLETED || bench.m_kMovies.size() != 6)
        state.SkipWithError("the HUD's movies did not all load");
    else if (!bench.m_kHud->IsPlannerBuilt() || !bench.m_kHud->IsCounterShown())
        state.SkipWithError("the planner or the toasts' counter is missing");
}
} // namespace

static void BM_GameHudDay(benchmark::State& state)
{
    HudBench bench;
    Check(state, bench);
    const u32 writes = bench.m_kHud->GetIndicatorWriteCount();
    for (auto _ : state)
        bench.Day(true);
    state.counters["movies"] = f64(bench.m_kMovies.size());
    state.counters["indicator_writes_per_day"] =
        f64(bench.m_kHud->GetIndicatorWriteCount() - writes) / f64(state.iterations());
}
BENCHMARK(BM_GameHudDay)->Unit(benchmark::kMillisecond)->Iterations(30);

static void BM_GameHudBareUpdates(benchmark::State& state)
{
    HudBench bench;
    Check(state, bench);
    for (auto _ : state)
        bench.Day(false);
    state.counters["movies"] = f64(bench.m_kMovies.size());
}
BENCHMARK(BM_GameHudBareUpdates)->Unit(benchmark::kMillisecond)->Iterations(30);

// Both days on one bench, alternated each iteration, so that a loaded machine slows both alike: the ratio of their
// summed times is the figure against the bar.
static void BM_GameHudAgainstBareUpdates(benchmark::State& state)
{
    HudBench bench;
    Check(state, bench);
    f64 hud = 0.0, bare = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        bench.Day(true);
        auto middle = std::chrono::steady_clock::now();
        bench.Day(false);
        auto end = std::chrono::steady_clock::now();
        hud += std::chrono::duration<f64>(middle - start).count();
        bare += std::chrono::duration<f64>(end - middle).count();
    }
    state.counters["hud_ms"] = hud * 1e3 / f64(state.iterations());
    state.counters["bare_ms"] = bare * 1e3 / f64(state.iterations());
    state.counters["hud_vs_bare"] = bare > 0.0 ? hud / bare : 0.0;
}
BENCHMARK(BM_GameHudAgainstBareUpdates)->Unit(benchmark::kMillisecond)->Iterations(60);
