// ZrMatchPlayedFrame benchmark (by hand): a drawn frame of a running 3D match as a person plays it: the first match
// day of a new career on the generated world, its pre-match panel's Play pressed, the teams presentation ended, and
// from the first minutes of open play on, each iteration one frame as the window makes it (the screen's fixed step
// of 0.04 s with the match's 22 animated players, their benches, the officials, the ball and the crowd; the movies,
// the interfaces with the HUD, the commands bar and the radar; the renderer manager's frame with its display) on the
// OpenGL device offscreen at 1280 x 720. The reference is BM_MatchStadiumReferenceClearAndTexturedQuadOnGL (a clear
// and one full-screen textured quad in raw device calls on the same kind of device). The goal: a match frame at most
// 20x the reference. Beside it, the process's resident peak against that of BM_MatchPlayedHeadlessStep, the same
// match day played as far without a renderer (the goal: at most 2x). Run each in its own process (a second renderer
// manager of one process draws one flat colour, and the peak is the process's):
//   btv_bench --benchmark_filter=MatchPlayedFrame
//   btv_bench --benchmark_filter=MatchPlayedHeadless
//   btv_bench --benchmark_filter=MatchStadiumReference
#include "ai/ZrGomapSchedule.h"
#include "app/ZrEngineApplication.h"
#include "app/ZrTexture.h"
#include "app/ZrTextureManager.h"
#include "core/ZrSettings.h"
#include "data/ZrCalendarMatchData.h"
#include "data/ZrDataTables.h"
#include "data/ZrFormationInformation.h"
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnRefObject.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/screens/ZrMatchTestScreen.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "io/ZrFileSystem.h"
#include "match/ZrMatchActivity.h"
#include "platform/ZrPlatformProcess.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "screens/match/ZrGuiInterfaceMatchHUD.h"
#include "screens/match/ZrGuiInterfacePreMatch.h"
#include "screens/match/ZrGuiInterfaceTeamsPresentation.h"
#include "screens/match/ZrMatchGuiManager.h"
#include "scene/ZrUpdateContext.h"
#include "tests/EnBenchVariedFrame.h"
#include "tests/ZrClubGroundsFrame.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestBuildWorld.h"
#include "tests/ZrTestMatchDay.h"
#include "tests/ZrTestProviders.h"
#include "world/ZrPlayerFactory.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
class MatchPlayedFrame
{
public:
    // The renderer, the interfaces, the world, a new career and its first match day kicked off from the pre-match
    // panel; false with the failed step in why.
    // Headless (drawn false): no renderer, the movies without a device, no frame drawn.
    bool Start(bool drawn, std::string& why)
    {
        m_bDrawn = drawn;
        const std::filesystem::path home = std::filesystem::path(BTV_BENCH_SCRATCH_DIR) / "match_frame_bench_home";
        std::filesystem::create_directories(home);
        ZrPlatformSetEnvironment("HOME", home.c_str());
        ZrPlatformSetEnvironment("XDG_DATA_HOME", (home / "data").c_str());
        m_pFrame = std::make_unique<ZrClubGroundsFrame>();
        m_kContext.SetUpdateTimeDelta(0.04f);
        if (drawn &&
            !m_pFrame->StartRenderer(true, ZrClubGroundsFrame::MATCH_WIDTH, ZrClubGroundsFrame::MATCH_HEIGHT))
            return Why(why, "no OpenGL renderer manager");
        ZrFileSystem::ShutdownDrives();
        ZrFileSystem::InitDrives();
        // The window's fixed-step mode: the movies' clock moves one step a frame.
        if (!ZrEngineApplication::Instance()) {
            m_pApplication = std::make_unique<ZrEngineApplication>();
            m_pApplication->SetFixedTimeStep(0.04f);
            m_pApplication->EnableFixedTimeStepMode(true);
        }
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml"));
        ZrFlashManager::Destroy();
        if (!ZrFlashManager::Create(drawn ? EnRenderer::GetRenderer() : nullptr))
            return Why(why, "no Flash manager");
        m_bOwnGui = !ZrGuiManager::Get();
        if (m_bOwnGui && !ZrGuiManager::Create())
            return Why(why, "no interface manager");
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        m_pSeeds = std::make_unique<ZrTestFixedSeedsScope>(1);
        const std::string data = BTV_GAMEDATA_BUILD_DIR;
        if (!ZrTestLoadGameDatabases(data) || !ZrTestLoadSimulationConfig(data))
            return Why(why, "the generated world did not load");
        if (!ZrFileSystem::SetCurrentDir(ZrTestUtf8Path(data), true) ||
            !ZrGomapSchedulesLibrary::Get().Load(ZrPath(u"Scripts\\Gameplay\\Schedules")))
            return Why(why, "the schedules did not load");
        ZrGameStream::Startup();
        ZrFormationInformation::Instance()->Parse();
        m_pProviders = std::make_unique<ZrTestProviderScope>();
        if (!ZrTextureManager::IsInitialized()) {
            if (!ZrTextureManager::Create())
                return Why(why, "no texture manager");
            ZrTexture::CreateStatic();
            m_bMadeTextureManager = true;
        }
        if (!ZrPlayerFactory::HasJobLists()) {
            ZrPlayerFactory::CreateJobLists();
            m_bMadeJobLists = true;
        }
        // A person's match day: the panel waits for his choice.
        ZrSettings::SetBool("ZR_DEBUG_AUTOMATIC_MATCH_SKIP", ZrSettings::RIGHTS_CONFIG, false);
        ZrSettings::SetBool("ZR_GAME_MATCH_PREMATCH_PANEL", ZrSettings::RIGHTS_CONFIG, true);
        m_pProviders->m_pGame->m_kDate = ZrDate(2013, 7, 1, 10, 0);
        m_pProviders->m_pGame->m_iSeasonYear = 2013;
        std::vector<u32> matches;
        if (ZrTestStartMatchCareer(2013, &matches) == 0 || matches.empty())
            return Why(why, "no career started");
        const ZrDate day = ZrCalendarMatchesDataTable::GetDate(matches.front());
        m_pProviders->m_pGame->m_kDate = day;
        m_kScreen = new ZrTestDayMatchScreen();
        m_kScreen->m_kDay = day;
        m_kScreen->m_iMatchSource = ZrMatchTestScreen::MATCH_SOURCE_CALENDAR;
        if (!m_kScreen->BeginLoad(nullptr))
            return Why(why, "the match day did not load");
        for (u32 i = 0; i < 10 && m_kScreen->GetState() == ZrScreen::LOADING; ++i) {
            ZrFlashManager::Get()->Update(false);
            ZrGuiManager::Get()->Update(nullptr);
            ZrEventsManager::Instance()->DispatchQueuedMessages();
        }
        if (m_kScreen->GetState() != ZrScreen::LOADED || !m_kScreen->StartRunning())
            return Why(why, "the match day did not start");
        m_kScreen->OnSwitchCompleted();
        if (!m_kScreen->IsPreMatchOffered() || !m_kScreen->GetPreMatchInterface())
            return Why(why, "no pre-match panel");
        for (u32 f = 0; f < 4; ++f)
            Step(false);
        auto* play = ZrRttiKindCast<ZrGuiButton>(
            m_kScreen->GetPreMatchInterface()->GetPresentation()
                ? m_kScreen->GetPreMatchInterface()->GetPresentation()->FindChildByName(ZrString8("centralButton"), true)
                : nullptr);
        if (!play)
            return Why(why, "no Play button");
        play->OnEvent(516, nullptr, 0);
        // Kick-off, then a few minutes of open play (the first frames also compile the programs).
        for (u32 f = 0; f < 3000 && !Playing(); ++f)
            Step(false);
        if (!Playing())
            return Why(why, "the match did not kick off (screen state " +
                                std::to_string(m_kScreen->GetInternalState()) + ")\n" + ZrTestLogText(ZrLogger::ERROR));
        for (u32 f = 0; f < 150; ++f)
            Step(f % 10 == 0);
        return true;
    }
    ~MatchPlayedFrame()
    {
        if (m_kScreen)
            m_kScreen->BeginUnload(true);
        m_kScreen = nullptr;
        if (ZrEventsManager::Instance())
            ZrEventsManager::Instance()->DispatchQueuedMessages();
        ZrSettings::SetBool("ZR_GAME_MATCH_PREMATCH_PANEL", ZrSettings::RIGHTS_CONFIG, false);
        if (m_bMadeJobLists)
            ZrPlayerFactory::DestroyJobLists();
        if (m_bMadeTextureManager)
            ZrTextureManager::Destroy();
        m_pProviders.reset();
        m_pSeeds.reset();
        if (m_bOwnGui)
            ZrGuiManager::Destroy();
        ZrFlashManager::Destroy();
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        m_pApplication.reset();
        m_pFrame.reset();
    }
    // One frame as the window makes it, then (when drawn) the renderer manager's frame and (unless held back for a
    // read-back) its display.
    void Step(bool draw, bool display = true)
    {
        m_kScreen->WindowFrame(m_kContext);
        if (draw && m_bDrawn) {
            ZrRendererManager::Get()->RenderFrame();
            if (display)
                ZrRendererManager::Get()->DisplayFrame();
        }
    }
    bool Playing() const
    {
        const ZrMatchActivity* activity = m_kScreen->GetMatchActivity();
        return m_kScreen->GetInternalState() == ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING && activity &&
               activity->GetMatchTime() > 0;
    }
    ZrTestDayMatchScreen* GetScreen() const { return m_kScreen.Get(); }
    ZrClubGroundsFrame* GetFrame() const { return m_pFrame.get(); }

private:
    static bool Why(std::string& why, const std::string& step)
    {
        why = step;
        return false;
    }

    std::unique_ptr<ZrClubGroundsFrame> m_pFrame;
    std::unique_ptr<ZrEngineApplication> m_pApplication;
    std::unique_ptr<ZrTestFixedSeedsScope> m_pSeeds;
    std::unique_ptr<ZrTestProviderScope> m_pProviders;
    ZrRefPtr<ZrTestDayMatchScreen> m_kScreen;
    ZrUpdateContext m_kContext;
    bool m_bDrawn = false;
    bool m_bOwnGui = false;
    bool m_bMadeTextureManager = false;
    bool m_bMadeJobLists = false;
};

// The process's resident peak in MiB.
f64 MatchPlayedPeakMib()
{
    return f64(ZrPlatformGetPeakResidentBytes()) / f64(1u << 20);
}

void BM_MatchPlayedFrameOnGL(benchmark::State& state)
{
    MatchPlayedFrame match;
    std::string why;
    if (!match.Start(true, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    ZrMatchActivity* activity = match.GetScreen()->GetMatchActivity();
    ZrGuiInterfaceMatchHUD* hud = match.GetScreen()->GetHud();
    u32 players = 0;
    for (u32 side = 0; side < 2; ++side)
        players += u32(activity->GetTeam(side).m_kPlayers.size());
    state.counters["match_players"] = players;
    state.counters["hud_shown"] = hud && hud->IsVisible() ? 1 : 0;
    // Time only a frame that shows the match: a picture of one flat colour would time nothing.
    EnPointer<EnPixelData> shot(match.GetFrame()->Shoot("match_played_frame_bench",
                                                         [&match](bool display) { match.Step(true, display); }));
    if (!EnBenchFrameIsVaried(shot)) {
        state.SkipWithError("the frame shows one flat colour");
        return;
    }
    if (!match.Playing()) {
        state.SkipWithError("the match is no longer in play");
        return;
    }
    const f32 clock = activity->GetMatchTime();
    for (auto _ : state)
        match.Step(true);
    state.counters["match_seconds"] = activity->GetMatchTime() - clock;
    state.counters["peak_rss_mib"] = MatchPlayedPeakMib();
}
// A fixed count: the library's iteration estimate would make the fixture again in the same process.
BENCHMARK(BM_MatchPlayedFrameOnGL)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

// The same match day headless (no renderer, nothing drawn), as far and as long: its resident peak is the one the
// drawn match's is set against (the goal: at most 2x), its time the frame's share outside drawing.
void BM_MatchPlayedHeadlessStep(benchmark::State& state)
{
    MatchPlayedFrame match;
    std::string why;
    if (!match.Start(false, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    // As many steps as the drawn benchmark's shot takes before its timed frames.
    for (u32 f = 0; f < 4; ++f)
        match.Step(false);
    if (!match.Playing()) {
        state.SkipWithError("the match is no longer in play");
        return;
    }
    for (auto _ : state)
        match.Step(false);
    state.counters["peak_rss_mib"] = MatchPlayedPeakMib();
}
BENCHMARK(BM_MatchPlayedHeadlessStep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);
} // namespace
