// The club grounds' HUD drawn over the grounds on the OpenGL device offscreen: a new career on the generated world
// opens the club-grounds screen, whose level the renderer manager draws and whose HUD the Flash manager draws in the
// HUD pass. The phase label shows the career's month and year in the player's ink width, and the day bar is filled
// to the career's time of the current phase in the theme's fill colour, the rest in the bar's own colour. The
// planner's button carries its caption, and the screen sets the time buttons to each speed it applies. The grounds'
// 3D statistics panel opens at club information's place, and a walking player's statistics show his own portrait.
#include "game/screens/ZrPlaygroundTestScreen.h"

#include "career/managers/ZrTimeManagementComponent.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "game/flow/ZrPhaseDirector.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "engine/gfx/EnGFxMovie.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGui3dInterface.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "io/ZrTempFolderFixture.h"
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxText.h"
#include "rtti/ZrEventsManager.h"
#include "screens/club/ZrGuiInterfaceBuildingIcons.h"
#include "screens/club/ZrGuiInterfaceGameHUD.h"
#include "screens/club/ZrGuiCameraController.h"
#include "screens/club/ZrGuiInterfaceClubInfo.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "screens/match/ZrGuiInterfacePlayerStats.h"
#include "screens/match/ZrPlayerStatsPortrait.h"
#include "screens/match/ZrPortraitBar.h"
#include "screens/club/ZrPortraitScene.h"
#include "screens/club/ZrPresentationPlayerDress.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "club/squad/ZrUserSquadManager.h"
#include "engine/frame/EnPixelData.h"
#include "tests/ZrTestDrawnInterfaces.h"
#include "tests/ZrTestPng.h"
#include "world/ZrPortraitComponent.h"
#include "tests/ZrClubGroundsFrame.h"
#include "app/ZrCamera.h"
#include "app/ZrLevel.h"
#include "tests/ZrTestBuildWorld.h"
#include "tests/ZrInkMeasure.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestWhenAsked.h"
#include "tests/ZrTestLanguage.h"
#include "render/trees/ZrTreesManager.h"
#include "ai/ZrGomapSchedule.h"
#include "core/ZrRandomizer.h"
#include "io/ZrFileSystem.h"
#include "platform/ZrPlatformCrash.h"
#include "platform/ZrPlatformProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using Frame = ZrClubGroundsFrame;

// The movie's stage (1280 x 720) shown over the whole 1024 x 576 frame.
constexpr f32 STAGE_SCALE = f32(Frame::WIDTH) / 1280.0f;
constexpr u32 PHASE_BACK = 0x1C2733, BAR_FILL = 0x52B788, BAR_TRACK = 0x1E3A5F, BODY_SIZE = 16;

u32 PixelAt(const EnPixelData* shot, u32 x, u32 y)
{
    return u32(Frame::Channel(shot, x, y, 0)) << 16 | u32(Frame::Channel(shot, x, y, 1)) << 8 |
           Frame::Channel(shot, x, y, 2);
}

::testing::AssertionResult Near(u32 got, u32 want)
{
    for (u32 shift : {16u, 8u, 0u})
        if (std::abs(int(got >> shift & 0xFF) - int(want >> shift & 0xFF)) > 2)
            return ::testing::AssertionFailure() << std::hex << "0x" << got << " is not 0x" << want;
    return ::testing::AssertionSuccess();
}

class PlaygroundHudDrawnTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        // A parity frame's process starts only the renderer it draws with, without FXAA (no Direct3D 10 form).
        Start(ParityOnDirect3D10(), std::getenv("BTV_PARITY_RENDERER") == nullptr);
    }
    void TearDown() override
    {
        Stop();
        ZrTempFolderFixture::TearDown();
    }
    static bool ParityOnDirect3D10()
    {
        const char* renderer = std::getenv("BTV_PARITY_RENDERER");
        return renderer && std::string(renderer) == "dx10";
    }
    // The renderer manager (Direct3D 10's when asked), the Flash and interface managers and the generated world;
    // FXAA as asked (the frame turns it on when made).
    void Start(bool dx10, bool fxaa = true)
    {
        m_pFrame = std::make_unique<Frame>();
        if (!fxaa)
            ZrSettings::SetUintUnsafe("ZR_FXAA_QUALITY", 0);
        if (!m_pFrame->StartRenderer(true, Frame::WIDTH, Frame::HEIGHT, dx10))
            GTEST_SKIP() << "no OpenGL device";
        ZrTestStartDrawnInterfaces(m_bOwnGui);
        if (HasFatalFailure())
            return;
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
        ZrRandomizer::SeedAll();
        // One fixed day of weather: the weather manager seeds itself from the game's generator, which a screen made
        // earlier in the process has drawn from, so two screens would otherwise see other skies.
        FixWeather("2,2,2,2", "0,0,0,0", "16,16,16,16");
        // The user's club: the first active squad of a league the game plays, as a new career takes it.
        const u32 squad = ZrTestFirstPlayedLeagueSquad();
        ASSERT_NE(squad, 0u);
        ASSERT_FALSE(ZrSquadData(squad).GetUserSquadData().IsNull());
        ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrTestUtf8Path(BTV_GAMEDATA_BUILD_DIR), true));
        ASSERT_TRUE(ZrGomapSchedulesLibrary::Get().Load(ZrPath(u"Scripts\\Gameplay\\Schedules")));
        // The game reads its language files at start: the HUD's captions show their texts, not their keys.
        ASSERT_TRUE(ZrTestLoadLanguageFolders());
        m_spFont = std::make_shared<const std::string>(ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    }
    void Stop()
    {
        if (m_kScreen)
            m_kScreen->BeginUnload(true);
        m_kScreen = nullptr;
        if (ZrEventsManager::Instance())
            ZrEventsManager::Instance()->DispatchQueuedMessages();
        if (m_bOwnGui)
            ZrGuiManager::Destroy();
        m_bOwnGui = false;
        ZrFlashManager::Destroy();
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        FixWeather("", "", "");
        m_pFrame.reset();
    }
    // The weather manager's lists of each day's season, weather and temperature (low and high alike); empty lists
    // leave the climate to choose.
    static void FixWeather(const char* seasons, const char* weathers, const char* temperatures)
    {
        ZrSettings::SetStringValue("WEATHER_MANAGER_DEFAULT_SEASONS", ZrSettings::RIGHTS_CONFIG,
                                   ZrConstString8(seasons));
        ZrSettings::SetStringValue("WEATHER_MANAGER_DEFAULT_WEATHERS", ZrSettings::RIGHTS_CONFIG,
                                   ZrConstString8(weathers));
        ZrSettings::SetStringValue("WEATHER_MANAGER_DEFAULT_MIN_TEMPERATURES", ZrSettings::RIGHTS_CONFIG,
                                   ZrConstString8(temperatures));
        ZrSettings::SetStringValue("WEATHER_MANAGER_DEFAULT_MAX_TEMPERATURES", ZrSettings::RIGHTS_CONFIG,
                                   ZrConstString8(temperatures));
    }
    // One step of the screen, the movies and the interfaces, then the renderer manager's frame.
    void Step(bool display = true)
    {
        m_kContext.SetUpdateTimeDelta(0.04f);
        m_kContext.SetRealTime(m_kContext.GetRealTime() + 0.04f);
        m_kScreen->Update(m_kContext);
        ZrFlashManager::Get()->Update(false);
        ZrGuiManager::Get()->UpdateStep(0.04f);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        m_kContext.IncFrameId();
        ZrRendererManager::Get()->RenderFrame();
        if (display)
            ZrRendererManager::Get()->DisplayFrame();
    }
    EnPixelData* Shoot(const char* name)
    {
        return m_pFrame->Shoot(name, [this](bool display) { Step(display); });
    }
    static u32 Screen(f32 stage) { return u32(std::lround(stage * STAGE_SCALE)); }
    // The grounds loaded and started as the game starts a screen (the grounds' camera on its orbit, the management
    // screens' camera controller set), the career's clock held, three frames drawn; null (a failure) otherwise.
    ZrLevel* StartGrounds()
    {
        m_kScreen = new ZrPlaygroundTestScreen();
        m_kScreen->m_iSaveSlot = ZrBtvScreen::NO_SAVE_SLOT;
        EXPECT_TRUE(m_kScreen->BeginLoad(nullptr));
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        for (u32 i = 0; i < 10 && m_kScreen->GetState() == ZrScreen::LOADING; ++i) {
            ZrFlashManager::Get()->Update(false);
            ZrGuiManager::Get()->Update(nullptr);
            ZrEventsManager::Instance()->DispatchQueuedMessages();
        }
        EXPECT_EQ(m_kScreen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
        if (m_kScreen->GetState() != ZrScreen::LOADED || !m_kScreen->StartRunning()) {
            ADD_FAILURE() << ZrTestLogText(ZrLogger::ERROR);
            return nullptr;
        }
        ZrLevel* level = m_kScreen->GetLevel();
        level->StartRendering();
        m_kScreen->SetLogicPause(true);
        for (u32 i = 0; i < 3; ++i)
            Step();
        return level;
    }

    std::unique_ptr<Frame> m_pFrame;
    bool m_bOwnGui = false;
    ZrRefPtr<ZrPlaygroundTestScreen> m_kScreen;
    ZrUpdateContext m_kContext;
    ZrFxTextEngine m_kText;
    std::shared_ptr<const std::string> m_spFont;
};
} // namespace

TEST_F(PlaygroundHudDrawnTest, TheHudOverTheGroundsShowsTheCareersMonthAndYearAndFillsTheDayBarToItsTime)
{
    m_kScreen = new ZrPlaygroundTestScreen();
    m_kScreen->m_iSaveSlot = ZrBtvScreen::NO_SAVE_SLOT;
    ASSERT_TRUE(m_kScreen->BeginLoad(nullptr));
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    // A loaded screen reports LOADED once the interfaces it opened have opened.
    for (u32 i = 0; i < 10 && m_kScreen->GetState() == ZrScreen::LOADING; ++i) {
        ZrFlashManager::Get()->Update(false);
        ZrGuiManager::Get()->Update(nullptr);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
    }
    ASSERT_EQ(m_kScreen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    ASSERT_TRUE(m_kScreen->Initialize()) << ZrTestLogText(ZrLogger::ERROR);
    ZrLevel* level = m_kScreen->GetLevel();
    level->StartRendering();
    // The career's clock stands still while the frames are drawn.
    m_kScreen->SetLogicPause(true);
    auto* gui = static_cast<ZrPlaygroundGuiManager*>(level->GetComponentByName(ZrString8("PlaygroundGuiManager")));
    ASSERT_TRUE(gui);
    ZrGuiInterfaceGameHUD* hud = gui->GetHud();
    ASSERT_TRUE(hud);
    EnPointer<EnPixelData> shot(Shoot("playground_hud"));
    ASSERT_TRUE(shot);
    ASSERT_EQ(hud->GetStatus(), ZrGuiInterface::COMPLETED);
    ZrGuiMovie* phase = hud->GetMovie(ZrLabel8("GuiHUDPhaseControl"));
    ASSERT_TRUE(phase && phase->GetFlashMovie());
    ZrFxMovieView* view = phase->GetFlashMovie()->GetBridgeMovie()->m_pkView;

    // The label holds the career's month and year, drawn over the control's back in FreeType's ink width.
    const ZrDate now = ZrTimeManagementComponent::FindInLevel(level)->GetDate();
    std::string expected;
    const ZrString16 month = now.GetMonthName(2);
    for (u32 i = 0; i < month.Length(); ++i)
        expected += char(month.CStr()[i]);
    expected += " " + std::to_string(now.GetYear());
    ZrFxNodeInfo label;
    ASSERT_TRUE(view->GetNodeInfo("PhaseLabel", label));
    EXPECT_EQ(label.m_strShownText, expected);
    EXPECT_TRUE(Near(PixelAt(shot.Get(), Screen(1266), Screen(20)), PHASE_BACK)) << "the control's back";
    u32 first = 0, last = 0;
    ASSERT_TRUE(ZrTestInkedColumns(shot.Get(), Screen(label.m_fX), Screen(label.m_fX + label.m_fWidth),
                                   Screen(label.m_fY), Screen(label.m_fY + label.m_fHeight), PHASE_BACK, first, last))
        << "the date is drawn";
    std::u32string text(expected.begin(), expected.end());
    const f32 ink = f32(ZrTestInkWidth(m_kText, m_spFont, text, BODY_SIZE)) * STAGE_SCALE;
    EXPECT_LE(std::fabs(f32(last + 1 - first) - ink), 3.0f) << "inked " << first << ".." << last << ", " << ink;
    EXPECT_LE(first, Screen(label.m_fX) + 2) << "left aligned";

    // The day bar: filled to the career's share of the current phase, the rest the bar's own colour.
    ZrDate start, end;
    ASSERT_TRUE(m_kScreen->GetPhaseDirector()->GetCurrentScheduledPhaseBounds(start, end));
    const f32 startMinute = f32(start.GetSecondsOfDay() / 60), endMinute = f32(end.GetSecondsOfDay() / 60);
    const f32 share = (f32(now.GetHour() * 60 + now.GetMinute()) - startMinute) / (endMinute - startMinute);
    ASSERT_GT(share, 0.02f) << "the career starts inside its first phase";
    ASSERT_LT(share, 0.98f);
    EXPECT_FLOAT_EQ(hud->GetBarPosition(), share);
    EXPECT_FALSE(hud->IsRedShown()) << "by day";
    ZrFxNodeInfo bar;
    ASSERT_TRUE(view->GetNodeInfo("IndicatorBlue", bar));
    ASSERT_TRUE(bar.m_bVisible);
    const u32 y = Screen(bar.m_fY + bar.m_fHeight / 2);
    // Either side of the fill's end, 2 % of the bar away: the fill stops where the share does.
    const u32 filled = Screen(bar.m_fX + bar.m_fWidth * (share > 0.04f ? share - 0.02f : share / 2));
    const u32 empty = Screen(bar.m_fX + bar.m_fWidth * (share + 0.02f));
    EXPECT_TRUE(Near(PixelAt(shot.Get(), filled, y), BAR_FILL)) << "at " << filled;
    EXPECT_TRUE(Near(PixelAt(shot.Get(), empty, y), BAR_TRACK)) << "at " << empty;
    // The planner's button shows its caption's English text, inked over the button's fill.
    ZrFxNodeInfo planner;
    ASSERT_TRUE(view->GetNodeInfo("TimeControlButton", planner));
    EXPECT_EQ(planner.m_strShownText, "Planner");
    const u32 buttonFill = PixelAt(shot.Get(), Screen(planner.m_fX + 1), Screen(planner.m_fY + 1));
    EXPECT_TRUE(ZrTestInkedColumns(shot.Get(), Screen(planner.m_fX), Screen(planner.m_fX + planner.m_fWidth),
                                   Screen(planner.m_fY), Screen(planner.m_fY + planner.m_fHeight), buttonFill, first,
                                   last))
        << "the planner's caption is drawn";
    // The screen applies the HUD's speeds and sets the buttons to each: play is live after fast forward, and off
    // again once the normal speed is back.
    const struct
    {
        void (ZrGuiInterfaceGameHUD::*m_pfnClick)();
        bool m_bPlayDisabled;
    } speeds[] = {{&ZrGuiInterfaceGameHUD::OnFastClicked, false}, {&ZrGuiInterfaceGameHUD::OnPlayClicked, true}};
    ZrFxNodeInfo play;
    ASSERT_TRUE(view->GetNodeInfo("PlayBtn", play));
    EXPECT_TRUE(play.m_bDisabled) << "at the normal speed";
    for (const auto& speed : speeds) {
        (hud->*speed.m_pfnClick)();
        ASSERT_TRUE(view->GetNodeInfo("PlayBtn", play));
        EXPECT_EQ(play.m_bDisabled, speed.m_bPlayDisabled);
    }
    // A pop-up shows only while it holds a toast.
    for (u32 i = 0; i <= ZrGuiInterfaceGameHUD::NOTIFICATION_COUNT; ++i) {
        const ZrGuiInterfaceGameHUD::PopUp& popUp = hud->GetPopUp(i);
        ASSERT_TRUE(popUp.m_kMovie && popUp.m_kMovie->GetFlashMovie()) << i;
        if (popUp.m_uState == ZrGuiInterfaceGameHUD::POPUP_CLOSED) {
            EXPECT_FALSE(popUp.m_kMovie->GetFlashMovie()->IsVisible()) << "closed pop-up " << i;
        }
    }
    // The grounds themselves are drawn around the HUD: the frame's top left is the level's sky, not black.
    EXPECT_GT(u32(Frame::Channel(shot.Get(), 8, 8, 2)), 60u);
}

// The same HUD over the same grounds through the Direct3D 10 renderer manager and its 2D canvas, then through
// Direct3D 9's, in one process (FXAA off, no forests: neither has a Direct3D 10 form; one fixed day of weather), each
// screen started as the game starts it, so the camera looks at the grounds from its orbit: each 32 x 32 cell's mean
// colour agrees within 2/255, so the grounds, the phase label's text, the day bar, the planner's button and its
// caption and the time buttons draw alike.
TEST_F(PlaygroundHudDrawnTest, TheHudOverTheGroundsThroughDirect3D10MatchesItThroughDirect3D9)
{
    constexpr u32 CELL = 32, COLUMNS = Frame::WIDTH / CELL, ROWS = Frame::HEIGHT / CELL;
    std::vector<f32> cells[2];
    for (u32 run = 0; run < 2; ++run) {
        Stop();
        Start(run == 0, false);
        if (IsSkipped() || HasFatalFailure())
            return;
        m_kScreen = new ZrPlaygroundTestScreen();
        m_kScreen->m_iSaveSlot = ZrBtvScreen::NO_SAVE_SLOT;
        ASSERT_TRUE(m_kScreen->BeginLoad(nullptr));
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        for (u32 i = 0; i < 10 && m_kScreen->GetState() == ZrScreen::LOADING; ++i) {
            ZrFlashManager::Get()->Update(false);
            ZrGuiManager::Get()->Update(nullptr);
            ZrEventsManager::Instance()->DispatchQueuedMessages();
        }
        ASSERT_EQ(m_kScreen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
        // As the game starts a screen: initialised, then activated, which puts the grounds' camera on its orbit.
        ASSERT_TRUE(m_kScreen->StartRunning()) << ZrTestLogText(ZrLogger::ERROR);
        ZrLevel* level = m_kScreen->GetLevel();
        level->StartRendering();
        m_kScreen->SetLogicPause(true);
        ZrTreesManager* trees = ZrTreesManager::GetInstance();
        while (trees && trees->GetForestCount() > 0)
            trees->RemoveForest(trees->GetForest(0));
        EnPointer<EnPixelData> shot(Shoot(run == 0 ? "playground_hud_d3d10" : "playground_hud_d3d9"));
        ASSERT_TRUE(shot) << "run " << run;
        cells[run].assign(size_t(ROWS) * COLUMNS * 3, 0.0f);
        for (u32 y = 0; y < ROWS * CELL; ++y)
            for (u32 x = 0; x < COLUMNS * CELL; ++x)
                for (u32 k = 0; k < 3; ++k)
                    cells[run][(size_t(y / CELL) * COLUMNS + x / CELL) * 3 + k] +=
                        f32(Frame::Channel(shot, x, y, k)) / f32(CELL * CELL);
    }
    for (u32 i = 0; i < ROWS * COLUMNS; ++i) {
        f32 d = 0.0f;
        for (u32 k = 0; k < 3; ++k)
            d = std::max(d, std::fabs(cells[0][i * 3 + k] - cells[1][i * 3 + k]));
        EXPECT_LE(d, 2.0f) << "cell " << i % COLUMNS << "," << i / COLUMNS << ": Direct3D 10 ("
                           << cells[0][i * 3] << ", " << cells[0][i * 3 + 1] << ", " << cells[0][i * 3 + 2]
                           << "), Direct3D 9 (" << cells[1][i * 3] << ", " << cells[1][i * 3 + 1] << ", "
                           << cells[1][i * 3 + 2] << ")";
    }
}


// The market's parity frame of one renderer ($BTV_PARITY_RENDERER "dx10" or "dx9"), drawn by the parity test below
// in a process of its own, the fixture having started that renderer first: the market opened over the grounds as
// its building's button opens it (FXAA off, no forests), the screen running as the game starts it (its camera
// controllers too), the grounds' interface controller flying the camera to the market's panel, a 3D movie placed
// on its model; its B, G, R, X bytes written to $BTV_PARITY_SHOT. Run only by the parity test: only its process
// holds it.
namespace
{
class PlaygroundHudMarketParityFrame : public PlaygroundHudDrawnTest
{
    void TestBody() override;
};

[[maybe_unused]] const bool s_bPlaygroundHudMarketParityFrameHeld =
    ZrRegisterTestWhenAsked<PlaygroundHudDrawnTest, PlaygroundHudMarketParityFrame>(
        "BTV_PARITY_RENDERER", "PlaygroundHudDrawnTest", "TheMarketFrameOfOneRenderer", __FILE__, __LINE__);
} // namespace

void PlaygroundHudMarketParityFrame::TestBody()
{
    const char* out = std::getenv("BTV_PARITY_SHOT");
    ASSERT_TRUE(out && std::getenv("BTV_PARITY_RENDERER")) << "run by the parity test";
    if (IsSkipped() || HasFatalFailure())
        return;
    const bool dx10 = ParityOnDirect3D10();
    m_kScreen = new ZrPlaygroundTestScreen();
    m_kScreen->m_iSaveSlot = ZrBtvScreen::NO_SAVE_SLOT;
    ASSERT_TRUE(m_kScreen->BeginLoad(nullptr));
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    for (u32 i = 0; i < 10 && m_kScreen->GetState() == ZrScreen::LOADING; ++i) {
        ZrFlashManager::Get()->Update(false);
        ZrGuiManager::Get()->Update(nullptr);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
    }
    ASSERT_EQ(m_kScreen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    // As the game starts a screen: initialised, then activated, which gives the grounds' camera its orbit and the
    // interfaces their flying controller (without it the market's panel stays where no camera looks).
    ASSERT_TRUE(m_kScreen->StartRunning()) << ZrTestLogText(ZrLogger::ERROR);
    ZrLevel* level = m_kScreen->GetLevel();
    level->StartRendering();
    m_kScreen->SetLogicPause(true);
    ZrTreesManager* trees = ZrTreesManager::GetInstance();
    while (trees && trees->GetForestCount() > 0)
        trees->RemoveForest(trees->GetForest(0));
    auto* gui = static_cast<ZrPlaygroundGuiManager*>(level->GetComponentByName(ZrString8("PlaygroundGuiManager")));
    ASSERT_TRUE(gui);
    auto* market = ZrRttiKindCast<ZrGui3dInterface>(gui->GetInterface(ZrPlaygroundGuiManager::INTERFACE_MARKET));
    ASSERT_TRUE(market);
    ASSERT_EQ(market->GetStatus(), ZrGuiInterface::COMPLETED);
    ZrCamera* camera = level->GetActiveCamera();
    ASSERT_TRUE(camera);
    gui->OpenMarket();
    auto* flight = ZrRttiKindCast<ZrGuiCameraController>(camera->GetActiveController());
    ASSERT_TRUE(flight) << "the camera flies to the market";
    // Each frame runs the camera's controller, then the camera itself (its world placement, which the renderer
    // draws from), as the screen tests' talk frames do; the flight ends in well under ten seconds.
    for (u32 i = 0; i < 250 && !flight->IsMoveFinished(); ++i) {
        if (ZrCameraController* controller = camera->GetActiveController())
            controller->Update(m_kContext);
        camera->Update(m_kContext);
        Step();
    }
    ASSERT_TRUE(flight->IsMoveFinished());
    ASSERT_TRUE(market->IsVisible());
    EnPointer<EnPixelData> shot(Shoot(dx10 ? "playground_market_d3d10" : "playground_market_d3d9"));
    ASSERT_TRUE(shot);
    ASSERT_TRUE(shot->GetWidth() == Frame::WIDTH && shot->GetHeight() == Frame::HEIGHT);
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(shot->GetPixels()), std::streamsize(size_t(Frame::WIDTH) * Frame::HEIGHT * 4));
    ASSERT_TRUE(file.good());
}

// The market over the grounds (the frame above) through Direct3D 10 and through Direct3D 9, each in a fresh
// process, both without FXAA. On both the panel shows its pitch and its selected tab in their style colours, over
// the same share of the frame. Every pixel agrees within 2/255: the panel's text too, whose hyphens and underscores
// project thinner than a pixel (on Direct3D 10 they dropped out between the pixel centres of every other row), the
// HUD, and the brick wall behind the panel, whose mortar joints' corners FXAA smoothed on Direct3D 9 alone.
TEST_F(PlaygroundHudDrawnTest, TheMarketOverTheGroundsThroughDirect3D10MatchesItThroughDirect3D9)
{
    if (IsSkipped() || HasFatalFailure())
        return;
    Stop();
    constexpr u32 PITCH = 0x2E7D32, TAB = 0xE9C46A;
    char self[4096] = {};
    ASSERT_TRUE(ZrPlatformGetExecutablePath(self, sizeof(self)));
    // A folder of this run's own: runs of other build trees may share the temporary folder.
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("btv_market_parity_" + std::to_string(std::random_device{}()))).string();
    std::filesystem::create_directories(folder);
    u32 pitchPixels[2] = {}, tabPixels[2] = {};
    EnPointer<EnPixelData> shots[2];
    // The panel's box on Direct3D 10's frame: the tab's least corner and the pitch's greatest.
    u32 boxX0 = Frame::WIDTH, boxY0 = Frame::HEIGHT, boxX1 = 0, boxY1 = 0;
    const char* const renderers[2] = {"dx10", "dx9"};
    for (u32 run = 0; run < 2; ++run) {
        const std::string path = folder + "/" + renderers[run] + ".shot";
        std::filesystem::remove(path);
        i32 code = -1;
        ASSERT_TRUE(ZrPlatformRunProcess({self, "--gtest_filter=PlaygroundHudDrawnTest.TheMarketFrameOfOneRenderer"},
                                         nullptr,
                                         {std::string("BTV_PARITY_RENDERER=") + renderers[run],
                                          "BTV_PARITY_SHOT=" + path},
                                         (folder + "/" + renderers[run] + ".log").c_str(), &code, nullptr));
        ASSERT_EQ(code, 0) << renderers[run] << "'s frame (its log: " << folder << "/" << renderers[run] << ".log)";
        std::ifstream file(path, std::ios::binary);
        EnPointer<EnPixelData> shot = new EnPixelData(Frame::WIDTH, Frame::HEIGHT, EnPixelFormat::RGBA32);
        file.read(reinterpret_cast<char*>(shot->GetPixels()), std::streamsize(size_t(Frame::WIDTH) * Frame::HEIGHT * 4));
        ASSERT_TRUE(file.good()) << renderers[run];
        for (u32 y = 0; y < Frame::HEIGHT; ++y)
            for (u32 x = 0; x < Frame::WIDTH; ++x) {
                const u32 pixel = PixelAt(shot, x, y);
                pitchPixels[run] += Near(pixel, PITCH);
                tabPixels[run] += Near(pixel, TAB);
                if (run == 0 && Near(pixel, TAB)) {
                    boxX0 = std::min(boxX0, x);
                    boxY0 = std::min(boxY0, y);
                }
                if (run == 0 && Near(pixel, PITCH)) {
                    boxX1 = std::max(boxX1, x);
                    boxY1 = std::max(boxY1, y);
                }
            }
        // The market's panel stands in the frame: its pitch covers a good share of it, its selected tab shows.
        EXPECT_GE(pitchPixels[run], Frame::WIDTH * Frame::HEIGHT / 20) << "the pitch in run " << run;
        EXPECT_GE(tabPixels[run], 200u) << "the selected tab in run " << run;
        shots[run] = shot;
    }
    ASSERT_LT(boxX0 + 200, boxX1) << "the panel's box";
    ASSERT_LT(boxY0 + 100, boxY1) << "the panel's box";
    EXPECT_NEAR(f32(pitchPixels[0]), f32(pitchPixels[1]), 0.02f * f32(pitchPixels[1])) << "the pitch's share";
    EXPECT_NEAR(f32(tabPixels[0]), f32(tabPixels[1]), 0.05f * f32(tabPixels[1]) + 10.0f) << "the tab's share";
    u32 apart = 0, worst = 0;
    for (u32 y = 0; y < Frame::HEIGHT; ++y)
        for (u32 x = 0; x < Frame::WIDTH; ++x) {
            u32 d = 0;
            for (u32 k = 0; k < 3; ++k)
                d = std::max(d, u32(std::abs(int(Frame::Channel(shots[0], x, y, k)) -
                                             int(Frame::Channel(shots[1], x, y, k)))));
            worst = std::max(worst, d);
            const bool panel = x >= boxX0 && x <= boxX1 && y >= boxY0 && y <= boxY1;
            if (d > 2 && apart++ < 4)
                ADD_FAILURE() << (panel ? "the panel's pixel " : "pixel ") << x << ", " << y << " differs by " << d
                              << "/255";
        }
    Frame::Compare(shots[0], shots[1], 2, "playground_market_difference");
    EXPECT_EQ(apart, 0u) << "pixels more than 2/255 apart (the panel from (" << boxX0 << ", " << boxY0 << ") to ("
                         << boxX1 << ", " << boxY1 << "))";
    EXPECT_LE(worst, 2u);
    RecordProperty("PixelsApart", std::to_string(apart));
    RecordProperty("WorstDifference", std::to_string(worst));
    std::filesystem::remove_all(folder);
}

// The grounds' 3D statistics panel on the started grounds, asked for a squad player as club information's rows ask:
// it completed hidden with the grounds and its panel bound; shown, it holds the player's data, stands at club
// information's volume and the grounds' management camera takes over the camera for its flight. (Its picture in
// the world is not checked here: this fixture's frames move no management flight, club information's neither.)
TEST_F(PlaygroundHudDrawnTest, TheGroundsStatisticsPanelOpensAtClubInformationsPlaceAndTakesTheCamera)
{
    ZrLevel* level = StartGrounds();
    ASSERT_TRUE(level);
    auto* gui = static_cast<ZrPlaygroundGuiManager*>(level->GetComponentByName(ZrString8("PlaygroundGuiManager")));
    ASSERT_TRUE(gui);
    auto* stats =
        static_cast<ZrGuiInterfacePlayerStats3d*>(gui->GetInterface(ZrPlaygroundGuiManager::INTERFACE_PLAYER_STATS_3D));
    ASSERT_TRUE(stats);
    ASSERT_EQ(stats->GetStatus(), ZrGuiInterface::COMPLETED);
    EXPECT_FALSE(stats->IsVisible()) << "completed hidden";
    ASSERT_TRUE(stats->GetPanel().IsInitialized());
    ASSERT_EQ(stats->GetItemCount(), 1u);
    ZrPortraitBar* bar = gui->GetHud() ? gui->GetHud()->GetPortraitBar() : nullptr;
    ASSERT_TRUE(bar && bar->GetPlayerCount() > 0);
    ZrPlayerData player;
    ASSERT_TRUE(bar->GetPlayerData(0, player));

    gui->ShowPlayerStats(nullptr, player.GetRecord());
    EXPECT_TRUE(stats->IsVisible());
    EXPECT_EQ(stats->GetPlayer(), player.GetRecord());
    EXPECT_GE(stats->GetPanel().GetLastAttributes().size(), ZrPlayerStatsPanel::STAT_ITEM_COUNT * 4);
    EXPECT_EQ(ZrGuiManager::Get()->GetTopModal(), stats) << "modal";
    ASSERT_TRUE(gui->GetCameraController());
    EXPECT_EQ(level->GetActiveCamera()->GetActiveController(), gui->GetCameraController());
    ZrSceneObject* volume = level->FindEntityByName(ZrString8("ClubInfoPanelVolume"));
    ASSERT_TRUE(volume && stats->GetItem(0).m_kModel);
    const ZrVec3 at = stats->GetItem(0).m_kModel->Prop_GetTranslation();
    const ZrVec3 want = volume->Prop_GetTranslation();
    EXPECT_NEAR(at.GetX(), want.GetX(), 1e-3f);
    EXPECT_NEAR(at.GetY(), want.GetY(), 1e-3f);
    EXPECT_NEAR(at.GetZ(), want.GetZ(), 1e-3f);
}

// Club information's player row opens his statistics over it: both stand in the manager's modal stack once, the
// statistics on top; closing them gives club information back as the top modal (shown again, not stacked a second
// time), and closing club information leaves no modal.
TEST_F(PlaygroundHudDrawnTest, ClubInformationsRowOpensTheStatisticsOverItAndEachCloseLeavesOneModalLess)
{
    ZrLevel* level = StartGrounds();
    ASSERT_TRUE(level);
    auto* gui = static_cast<ZrPlaygroundGuiManager*>(level->GetComponentByName(ZrString8("PlaygroundGuiManager")));
    ASSERT_TRUE(gui);
    auto* info = static_cast<ZrGuiInterfaceClubInfo*>(gui->GetInterface(ZrPlaygroundGuiManager::INTERFACE_CLUB_INFO));
    auto* stats =
        static_cast<ZrGuiInterfacePlayerStats3d*>(gui->GetInterface(ZrPlaygroundGuiManager::INTERFACE_PLAYER_STATS_3D));
    ASSERT_TRUE(info && stats);
    ZrGuiManager* manager = ZrGuiManager::Get();
    ASSERT_FALSE(manager->HasModal());
    // Club information of the squad whose portraits the HUD shows.
    ZrPortraitBar* bar = gui->GetHud() ? gui->GetHud()->GetPortraitBar() : nullptr;
    ZrPlayerData player;
    ASSERT_TRUE(bar && bar->GetPlayerCount() > 0 && bar->GetPlayerData(0, player));
    gui->OpenClubInfoOf(false, nullptr, ZrPlayersDataTable::GetSquad(player.GetRecord()));
    for (u32 f = 0; f < 200 && !(info->GetStatus() == ZrGuiInterface::COMPLETED && info->IsVisible() &&
                                 !info->GetPlayers().empty());
         ++f)
        Step(false);
    ASSERT_TRUE(info->IsVisible()) << ZrTestLogText(ZrLogger::ERROR);
    ASSERT_FALSE(info->GetPlayers().empty());
    ASSERT_EQ(manager->GetTopModal(), info);

    ASSERT_TRUE(info->OnPlayerClicked(0));
    ASSERT_TRUE(stats->IsVisible());
    EXPECT_EQ(manager->GetTopModal(), stats);
    EXPECT_TRUE(info->IsVisible()) << "club information stays under the statistics";

    stats->SetVisible(false);
    EXPECT_EQ(manager->GetTopModal(), info);
    EXPECT_TRUE(info->IsVisible());
    info->SetVisible(false);
    EXPECT_FALSE(manager->HasModal()) << "club information stood in the stack once";
}

// A walking player's statistics on the grounds' HUD, as a click on him opens them: the game made him with his
// portrait component (his set-up's object file), whose scene nobody has loaded; the overlay takes his component, no
// portrait object is loaded for his record, and frames are drawn until the overlay reports his picture drawn. His
// scene is then loaded with his row id, his component holds him, the loading panel is hidden, the picture's texture
// shows his footballer in his club's shirt colour (a good share of texels drawn, many of them near the kit's shirt
// colour), and on screen the picture's rectangle is mostly neither the overlay's ground nor black.
TEST_F(PlaygroundHudDrawnTest, AWalkingPlayersStatisticsShowHisOwnPortraitSceneDrawn)
{
    ZrLevel* level = StartGrounds();
    ASSERT_TRUE(level);
    auto* gui = static_cast<ZrPlaygroundGuiManager*>(level->GetComponentByName(ZrString8("PlaygroundGuiManager")));
    ASSERT_TRUE(gui && gui->GetHud());
    ZrGuiInterfaceGameHUD* hud = gui->GetHud();
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ASSERT_TRUE(squad);
    ZrPlayerBaseEntity* walker = squad->GetPlayerAt(0);
    ASSERT_TRUE(walker && walker->GetDataComponent() && walker->GetDataComponent()->HasPlayer());
    const ZrPlayerData player = walker->GetDataComponent()->GetPlayerData();
    ASSERT_EQ(squad->FindEntityOfPlayerRecord(player.GetRecord()), walker);
    auto* component =
        static_cast<ZrPortraitComponent*>(walker->GetComponentByRtti(ZrPortraitComponent::GetStaticRtti()));
    ASSERT_TRUE(component) << "the player entity's set-up gives him his portrait";
    ZrPortraitScene* scene = component->GetPortraitScene();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->GetPath(), ZrPath(u"Character\\Player\\Common\\XML\\Portrait.xml"));
    EXPECT_EQ(scene->GetLoadedScene(), nullptr) << "nobody used it yet";
    EXPECT_EQ(component->GetUseCount(), 0u);

    hud->ShowPlayerStats(player.GetRecord());
    ZrGuiInterfacePlayerStats2d* stats = hud->GetPlayerStats();
    ASSERT_TRUE(stats && stats->IsLoaded() && stats->IsVisible());
    const ZrPlayerStatsPortrait& portrait = stats->GetPortrait();
    ASSERT_NE(portrait.GetTexture(), nullptr);
    EXPECT_EQ(portrait.GetComponent(), component);
    EXPECT_EQ(component->GetUseCount(), 1u);
    EXPECT_EQ(portrait.GetLoad(), nullptr) << "no portrait object for his record";
    EXPECT_EQ(portrait.GetLoadCount(), 0u);
    // Until the overlay reports his picture drawn (a bound against a hang).
    for (u32 i = 0; i < 200 && portrait.GetDrawCount() == 0; ++i)
        Step();
    ASSERT_GT(portrait.GetDrawCount(), 0u) << ZrTestLogText(ZrLogger::ERROR);
    ASSERT_NE(scene->GetLoadedScene(), nullptr);
    EXPECT_EQ(portrait.GetCamera(), scene->GetCamera());
    EXPECT_EQ(component->GetPlayer().GetRecord(), player.GetRecord());
    ZrFxNodeInfo loading;
    ZrGuiMovie* panel = stats->GetPanelMovie();
    ASSERT_TRUE(panel && panel->GetFlashMovie());
    ZrFxMovieView* view = panel->GetFlashMovie()->GetBridgeMovie()->m_pkView;
    ASSERT_TRUE(view->GetNodeInfo("PlayerStatistics.PlayerPanelLoading", loading));
    EXPECT_FALSE(loading.m_bVisible) << "the picture shows his portrait";

    // His own scene: loaded with his row id.
    ZrString8 own("Portrait_");
    own.Append(ZrToUtf8(ZrPlayerStatsPortrait::PlayerRowId(player.GetRecord())).CStr());
    bool named = false;
    for (const ZrRefPtr<ZrEntity>& entity : scene->GetEntities())
        named = named || entity->GetName() == own;
    EXPECT_TRUE(named) << own.CStr();

    // The picture's texture (B, G, R, A texels on Direct3D 9): his footballer, in his shirt's colour. A texel is the
    // shirt's when its colour points the kit colour's way (lit, its strength varies).
    ZrPresentationPlayerDress::Colours kit;
    ASSERT_TRUE(ZrPresentationPlayerDress::GetKitColours(player, kit));
    const f32 want[3] = {kit.m_kShirt.m_fR, kit.m_kShirt.m_fG, kit.m_kShirt.m_fB};
    const auto isShirt = [&want](int r, int g, int b) {
        const f32 dot = want[0] * f32(r) + want[1] * f32(g) + want[2] * f32(b);
        const f32 lengths = std::sqrt(want[0] * want[0] + want[1] * want[1] + want[2] * want[2]) *
                            std::sqrt(f32(r * r + g * g + b * b));
        return std::max({r, g, b}) > 60 && dot > 0.99f * lengths;
    };
    EnRenderer* renderer = EnRenderer::GetRenderer();
    EnPointer<EnPixelData> texture(renderer->TakeScreenShot(nullptr, portrait.GetRenderTarget()));
    ASSERT_TRUE(texture && texture->GetBytesPerPixel() == 4);
    const u32 tw = texture->GetWidth(), th = texture->GetHeight();
    ASSERT_EQ(tw, portrait.GetWidth());
    ASSERT_EQ(th, portrait.GetHeight());
    const bool bgra = !ParityOnDirect3D10();
    u32 drawn = 0, shirt = 0, shirtAbove = 0;
    std::vector<u8> rgba(size_t(tw) * th * 4);
    for (u32 i = 0; i < tw * th; ++i) {
        const u8* t = texture->GetPixels() + size_t(i) * 4;
        const int r = t[bgra ? 2 : 0], g = t[1], b = t[bgra ? 0 : 2];
        rgba[size_t(i) * 4] = u8(r), rgba[size_t(i) * 4 + 1] = u8(g), rgba[size_t(i) * 4 + 2] = u8(b);
        rgba[size_t(i) * 4 + 3] = 255;
        drawn += r > 8 || g > 8 || b > 8;
        if (isShirt(r, g, b)) {
            ++shirt;
            // Screen rows run top down: his shoulders in the lower part, his head above.
            shirtAbove += i / tw < th / 3;
        }
    }
    if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR"))
        ZrTestPng::Write(std::string(dir) + "/playground_walking_portrait_texture.png", tw, th, rgba);
    EXPECT_GT(drawn * 4, tw * th) << drawn << " of " << tw * th << " texels drawn";
    EXPECT_GT(shirt * 5, tw * th) << shirt << " texels of his shirt";
    EXPECT_EQ(shirtAbove, 0u) << "upright: no shirt in the top third, where his head is";

    // On screen the overlay's picture shows it: inside the picture's rectangle most pixels are neither black nor
    // the overlay's ground just left of it, and his shirt's colour covers a good share.
    EnPointer<EnPixelData> shot(Shoot("playground_walking_player_stats"));
    ASSERT_TRUE(shot);
    ZrFxNodeInfo info;
    ASSERT_TRUE(view->GetNodeInfo("PlayerStatistics.PlayerPicture", info));
    const u32 x0 = Screen(info.m_fX), y0 = Screen(info.m_fY);
    const u32 x1 = Screen(info.m_fX + info.m_fWidth), y1 = Screen(info.m_fY + info.m_fHeight);
    ASSERT_GT(x1, x0 + 10);
    ASSERT_GT(y1, y0 + 10);
    const u32 ground = PixelAt(shot.Get(), Screen(info.m_fX - 6.0f), Screen(info.m_fY + info.m_fHeight / 2));
    u32 shown = 0, shownShirt = 0, all = 0;
    for (u32 y = y0 + 2; y + 2 < y1; ++y)
        for (u32 x = x0 + 2; x + 2 < x1; ++x) {
            const u32 p = PixelAt(shot.Get(), x, y);
            ++all;
            shown += (p & 0xF8F8F8) != 0 && !Near(p, ground);
            shownShirt += isShirt(int(p >> 16), int(p >> 8 & 0xFF), int(p & 0xFF));
        }
    RecordProperty("TexelsDrawn", std::to_string(drawn));
    RecordProperty("ShirtTexels", std::to_string(shirt));
    RecordProperty("PicturePixels", std::to_string(all));
    RecordProperty("PortraitPixels", std::to_string(shown));
    RecordProperty("ShirtPixels", std::to_string(shownShirt));
    EXPECT_GT(shown * 2, all) << shown << " of " << all << " pixels show the portrait";
    EXPECT_GT(shownShirt * 5, all) << shownShirt << " of " << all << " pixels of his shirt";
}

// Waiting for a walking player's portrait, as a caller waits for any player's: his statistics opened, the wait
// ends with his own scene taken (no portrait object for his record), the loading panel hidden and the picture's
// click in the frames, so the next frame draws it once. A second wait, with his scene already held, still tells
// that his portrait shows.
TEST_F(PlaygroundHudDrawnTest, WaitingForAWalkingPlayersPortraitEndsWithHisSceneShown)
{
    ZrLevel* level = StartGrounds();
    ASSERT_TRUE(level);
    auto* gui = static_cast<ZrPlaygroundGuiManager*>(level->GetComponentByName(ZrString8("PlaygroundGuiManager")));
    ASSERT_TRUE(gui && gui->GetHud());
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ASSERT_TRUE(squad);
    ZrPlayerBaseEntity* walker = squad->GetPlayerAt(0);
    ASSERT_TRUE(walker && walker->GetDataComponent() && walker->GetDataComponent()->HasPlayer());
    const u32 record = walker->GetDataComponent()->GetPlayerData().GetRecord();
    auto* component =
        static_cast<ZrPortraitComponent*>(walker->GetComponentByRtti(ZrPortraitComponent::GetStaticRtti()));
    ASSERT_TRUE(component && component->GetPortraitScene());
    ZrPortraitScene* scene = component->GetPortraitScene();

    gui->GetHud()->ShowPlayerStats(record);
    ZrGuiInterfacePlayerStats2d* stats = gui->GetHud()->GetPlayerStats();
    ASSERT_TRUE(stats && stats->IsLoaded() && stats->IsVisible());
    const ZrPlayerStatsPortrait& portrait = stats->GetPortrait();
    ASSERT_EQ(portrait.GetComponent(), component);
    ASSERT_TRUE(stats->WaitForPortrait()) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_NE(scene->GetLoadedScene(), nullptr);
    EXPECT_EQ(portrait.GetSceneLoad(), nullptr) << "the load is let go of once taken";
    EXPECT_EQ(portrait.GetLoadCount(), 0u) << "no portrait object for his record";
    EXPECT_TRUE(portrait.IsClickInFrame());
    ZrFxNodeInfo loading;
    ZrFxMovieView* view = stats->GetPanelMovie()->GetFlashMovie()->GetBridgeMovie()->m_pkView;
    ASSERT_TRUE(view->GetNodeInfo("PlayerStatistics.PlayerPanelLoading", loading));
    EXPECT_FALSE(loading.m_bVisible) << "the picture shows his portrait";
    const u32 draws = portrait.GetDrawCount();
    ZrRendererManager::Get()->RenderFrame();
    ZrRendererManager::Get()->DisplayFrame();
    EXPECT_EQ(portrait.GetDrawCount(), draws + 1);
    EXPECT_TRUE(stats->WaitForPortrait()) << "his scene held";
}
