// The HUD drawn on the OpenGL device offscreen (1280 x 720): each pop-up's icon button shows its toast's frame of the
// toasts' strip (the frame's flat colour at the icon's centre), and a click on the icon, through the game's pointer
// road, still runs the toast's function; the day bar is filled to the time of the work phase, and the time buttons
// clicked through that road raise their factors and stop and restart the screen's logic; the weather icon shows its
// picture on the bar's ground, not a square.
// The portrait strip shows its players' shirt numbers and hides the arrows of a small squad; closed, it shows only its
// logo, and a click on the logo opens it. Another club's player's statistics show his drawn portrait.
#include "screens/club/ZrGuiInterfaceGameHUD.h"

#include "ai/ZrGomapSchedule.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "app/ZrScreen.h"
#include "app/ZrTextureManager.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "career/managers/ZrWeatherManager.h"
#include "club/toasts/ZrToast.h"
#include "club/toasts/ZrToastManager.h"
#include "core/ZrDate.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrDataTables.h"
#include "engine/frame/EnPixelData.h"
#include "game/flow/ZrPhaseDirector.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMultiIcon.h"
#include "platform/flash/ZrFxTestDriver.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "screens/match/ZrGuiInterfacePlayerStats.h"
#include "screens/match/ZrPortraitBar.h"
#include "tests/ZrGuiGameFixture.h"
#include "tests/ZrHudTestFiles.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrStripTexel.h"
#include "tests/ZrTestPortraitClub.h"
#include "tests/ZrTestUserClub.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr u32 TOAST_FRAMES = 64;
// The theme's status fill and the day bar's own colour.
constexpr u32 BAR_FILL = 0x52B788, BAR_TRACK = 0x1E3A5F;
// The phase control's ground and the clear sky's sun (the weather strip's frame 1).
constexpr u32 PHASE_BACK = 0x1C2733, SUN = 0xF5C832;
// The theme's button fill, and a selected button's.
constexpr u32 BUTTON_FILL = 0x2D6A4F, SELECTED_FILL = 0x52B788;

// Counts the runs of the toast's function.
class DrawnToastAction : public ZrToastAction
{
public:
    DrawnToastAction(ZrToastManager* manager, u32* runs) : ZrToastAction(manager), m_pRuns(runs) {}
    void Execute() override { ++*m_pRuns; }
    u32* m_pRuns;
};

class HudToastDrawnTest : public ZrGuiGameFixture
{
protected:
    HudToastDrawnTest() : ZrGuiGameFixture(1280, 720) {}
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        // The HUD and the phases subscribe to the game's events: the test's own manager, whatever ran before.
        m_pEvents = std::make_unique<ZrTestEventsScope>();
        ZrGuiGameFixture::SetUp();
        const std::string source = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : ZR_TEST_HUD_FILES)
            WriteFile(Work() / file, ReadFile(source + "/" + file));
        WriteFile(Work() / "Flash/Strips/ToastIcon.dds", ReadFile(Strip()));
        WriteFile(Work() / "Flash/Strips/Weather.dds",
                  ReadFile(std::string(BTV_GAMEDATA_BUILD_DIR) + "/Flash/Strips/Weather.dds"));
        // The game reads its language files at start: without them the HUD's captions would show their keys.
        LoadLanguageTexts();
        ZrXmlDocManager::GetInstance()->FlushCache();
        // The movies' images are the texture manager's.
        m_bOwnTextures = !ZrTextureManager::IsInitialized();
        ASSERT_TRUE(ZrTextureManager::Create());
        m_kScreen = new ZrScreen();
        m_kLevel = new ZrLevel(m_kScreen.Get());
        m_kToasts = new ZrToastManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kToasts.Get()));
    }
    void TearDown() override
    {
        if (m_kHud)
            ZrGuiManager::Get()->CloseInterface(m_kHud.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        m_kHud = nullptr;
        m_kLevel->DetachAllComponents(false);
        m_kToasts = nullptr;
        m_kLevel = nullptr;
        ZrGuiGameFixture::TearDown();
        // The cached textures belong to the device just gone.
        if (m_bOwnTextures)
            ZrTextureManager::Destroy();
        m_pEvents.reset();
    }
    static std::string Strip() { return std::string(BTV_GAMEDATA_BUILD_DIR) + "/Flash/Strips/ToastIcon.dds"; }
    // The screen pixel of a stage point of the pop-up's movie.
    static void ToScreen(ZrFlashMovie* movie, f32 sx, f32 sy, u32& x, u32& y)
    {
        i32 left = 0, top = 0, w = 0, h = 0, bw = 0, bh = 0;
        f32 alpha = 0;
        u32 flags = 0;
        movie->GetViewport(left, top, w, h, alpha, flags, bw, bh);
        x = u32(f32(left) + sx * f32(w) / f32(movie->GetNativeWidth()));
        y = u32(f32(top) + sy * f32(h) / f32(movie->GetNativeHeight()));
    }

    // Before the level, which keeps it unheld.
    ZrRefPtr<ZrScreen> m_kScreen;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrToastManager> m_kToasts;
    ZrRefPtr<ZrGuiInterfaceGameHUD> m_kHud;
    bool m_bOwnTextures = false;
    std::unique_ptr<ZrTestEventsScope> m_pEvents;
};
} // namespace

TEST_F(HudToastDrawnTest, EachPopUpShowsItsToastsIconFrameAndTheIconsClickRunsTheToast)
{
    m_kHud = new ZrGuiInterfaceGameHUD(m_kLevel.Get());
    ZrGuiManager::Get()->OpenInterface(m_kHud.Get());
    Pass();
    ASSERT_EQ(m_kHud->GetStatus(), ZrGuiInterface::COMPLETED);
    m_kHud->SetScreen(1280, 720, 1280.0f / 720.0f);
    m_kHud->ResetScale();
    m_kHud->SetNotificationsActive(true);
    // Two toasts, each with an icon of its own (the energy's and the issue's frames of the bundled toasts).
    const u32 icons[] = {50, 7};
    u32 runs[] = {0, 0};
    u32 ids[2] = {};
    for (u32 i = 0; i < 2; ++i)
        ids[i] = m_kToasts->AddToast(ZrConstString16(u"Training starts"), new DrawnToastAction(m_kToasts.Get(), &runs[i]),
                                     icons[i], ZrToast::ONSCREEN_TIME, ZrToast::NONE, true);
    // The slide-in animations run their course.
    for (u32 i = 0; i < 60; ++i) {
        m_kHud->AdvanceClock(0.04f);
        Pass();
    }
    EnPointer<EnPixelData> picture = Frame("hud_toast_icons.png");
    ASSERT_NE(picture.Get(), nullptr);
    for (u32 i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ZrGuiInterfaceGameHUD::PopUp& popUp = m_kHud->GetPopUp(i);
        ASSERT_EQ(popUp.m_uToast, ids[i]);
        auto* button = ZrRttiKindCast<ZrGuiIconButton>(popUp.m_pIconButton);
        ASSERT_NE(button, nullptr) << "the pop-up's icon button is an icon button";
        ASSERT_NE(button->GetIconChild(), nullptr) << "its multi-icon was made";
        EXPECT_EQ(button->GetIconIndex(), icons[i]);
        ZrFlashMovie* movie = popUp.m_kMovie->GetFlashMovie();
        ASSERT_TRUE(movie && movie->IsVisible());
        const ZrFxNodeInfo icon =
            Node(popUp.m_kMovie.Get(), "popUpNotificationIconButton.popUpNotificationIconButtonIcon");
        EXPECT_EQ(icon.m_strKind, "MultiIcon");
        EXPECT_GT(icon.m_fWidth, 40.0f) << "the icon fills its button";
        u32 x = 0, y = 0;
        ToScreen(movie, icon.m_fX + icon.m_fWidth / 2, icon.m_fY + icon.m_fHeight / 2, x, y);
        const u32 expected = ZrStripTexel(Strip(), TOAST_FRAMES, icons[i]);
        ASSERT_NE(expected, 0xFFFFFFFFu);
        EXPECT_TRUE(PixelIs(picture.Get(), x, y, expected)) << "frame " << icons[i] << " at " << x << ", " << y;
    }
    // The frames tell apart: two icons, two colours.
    EXPECT_NE(ZrStripTexel(Strip(), TOAST_FRAMES, icons[0]), ZrStripTexel(Strip(), TOAST_FRAMES, icons[1]));

    // The second pop-up's icon clicked where it stands: its toast runs, the first's does not.
    ZrFxTestDriver driver(View(m_kHud->GetPopUp(1).m_kMovie.Get()), Game());
    EXPECT_TRUE(driver.Click("popUpNotificationIconButton"));
    EXPECT_EQ(runs[1], 1u);
    EXPECT_EQ(runs[0], 0u);
    EXPECT_EQ(m_kToasts->FindToast(ids[1])->m_fRemainingTime, 0.0f) << "the clicked toast goes";
}

// At 13:15 of the work phase (08:30 to 18:00) the day bar is half filled: at a quarter of its width it shows the fill,
// at three quarters its own colour. Through the game's pointer road fast forward raises the fast speed and play the
// normal one (the screen sets the time scale from them), and the time-flow button stops the screen's logic and
// starts it again.
TEST_F(HudToastDrawnTest, TheDayBarFollowsTheWorkPhaseAndTheTimeButtonsActThroughThePointer)
{
    ZrString16 schedules;
    schedules.FromUtf8((std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Scripts/Gameplay/Schedules").c_str());
    ASSERT_TRUE(ZrGomapSchedulesLibrary::Get().Load(ZrPath(schedules)));
    ZrRefPtr<ZrGameTimer> timer(new ZrGameTimer());
    timer->SetStartDate(ZrDate(2031, 8, 8, 7, 0, 0));
    ZrRefPtr<ZrPhaseDirector> phases(new ZrPhaseDirector());
    phases->SetGameTimer(timer.Get());
    ASSERT_TRUE(m_kLevel->AttachComponent(phases.Get()));
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    phases->StartDay(ZrPhaseDirector::DAYTYPE_PLAYGROUND);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    timer->SetDate(ZrDate(2031, 8, 8, 13, 15, 0));
    ZrDate start, end;
    ASSERT_TRUE(phases->GetCurrentScheduledPhaseBounds(start, end));
    ASSERT_EQ(start.GetSecondsOfDay(), u32((8 * 60 + 30) * 60)) << "the work phase";
    ASSERT_EQ(end.GetSecondsOfDay(), u32(18 * 60 * 60));

    m_kHud = new ZrGuiInterfaceGameHUD(m_kLevel.Get());
    ZrGuiManager::Get()->OpenInterface(m_kHud.Get());
    Pass();
    ASSERT_EQ(m_kHud->GetStatus(), ZrGuiInterface::COMPLETED);
    m_kHud->SetScreen(1280, 720, 1280.0f / 720.0f);
    m_kHud->ResetScale();
    m_kHud->UpdatePhaseIndicators(timer->GetDate());
    EXPECT_FALSE(m_kHud->IsRedShown()) << "by day";
    EXPECT_FLOAT_EQ(m_kHud->GetBarPosition(), 0.5f);
    Pass();
    EnPointer<EnPixelData> picture = Frame("hud_day_bar.png");
    ASSERT_NE(picture.Get(), nullptr);
    ZrGuiMovie* phase = m_kHud->GetMovie(ZrLabel8("GuiHUDPhaseControl"));
    ASSERT_TRUE(phase && phase->GetFlashMovie());
    const ZrFxNodeInfo bar = Node(phase, "IndicatorBlue");
    ASSERT_TRUE(bar.m_bVisible);
    // The planner's button shows the language file's English caption, not its key.
    EXPECT_EQ(Node(phase, "TimeControlButton").m_strShownText, "Planner");
    const struct
    {
        f32 m_fShare;
        u32 m_uColour;
    } rows[] = {{0.25f, BAR_FILL}, {0.75f, BAR_TRACK}};
    for (const auto& row : rows) {
        u32 x = 0, y = 0;
        ToScreen(phase->GetFlashMovie(), bar.m_fX + bar.m_fWidth * row.m_fShare, bar.m_fY + bar.m_fHeight / 2, x, y);
        EXPECT_TRUE(PixelIs(picture.Get(), x, y, row.m_uColour)) << row.m_fShare << " of the bar at " << x << ", " << y;
    }

    // The factors heard, and the buttons set to each as the club-grounds screen sets them when it applies one.
    struct Heard
    {
        ZrGuiInterfaceGameHUD* m_pHud;
        std::vector<u32> m_aFactors;
    } heard{m_kHud.Get(), {}};
    m_kHud->m_TimeFactorRequested.Add(ZrDelegate(&heard, [](void* o, u32 factor) {
        auto* self = static_cast<Heard*>(o);
        self->m_aFactors.push_back(factor);
        self->m_pHud->SetTimeFactorButtons(factor);
    }));
    ZrFxTestDriver driver(View(phase), Game());
    EXPECT_TRUE(Node(phase, "PlayBtn").m_bDisabled) << "at the normal speed";
    EXPECT_TRUE(driver.Click("FastBtn"));
    EXPECT_FALSE(Node(phase, "PlayBtn").m_bDisabled);
    EXPECT_TRUE(driver.Click("PlayBtn"));
    EXPECT_TRUE(Node(phase, "PlayBtn").m_bDisabled);
    EXPECT_EQ(heard.m_aFactors, (std::vector<u32>{8, 1}));
    ASSERT_FALSE(m_kScreen->IsLogicPaused());
    EXPECT_TRUE(driver.Click("TimeFlowPanel.TimeFlowButton"));
    EXPECT_TRUE(m_kScreen->IsLogicPaused()) << "the time stops";
    EXPECT_TRUE(driver.Click("TimeFlowPanel.TimeFlowButton"));
    EXPECT_FALSE(m_kScreen->IsLogicPaused()) << "and flows again";
}

// A clear sky at noon: the weather icon's centre shows the sun of the weather strip's frame 1, and its corners the
// phase control's ground (the icon was a bare square of the panel's colour); the temperature carries its degree sign.
TEST_F(HudToastDrawnTest, TheWeatherIconShowsItsPictureOnTheBarsGround)
{
    ZrRefPtr<ZrGameTimer> timer(new ZrGameTimer());
    timer->SetDate(ZrDate(2031, 8, 8, 13, 0));
    ZrRefPtr<ZrTimeManagementComponent> clock(new ZrTimeManagementComponent());
    clock->SetGameTimer(timer.Get());
    ASSERT_TRUE(m_kLevel->AttachComponent(clock.Get()));
    ZrRefPtr<ZrWeatherManager> weather(new ZrWeatherManager());
    ASSERT_TRUE(m_kLevel->AttachComponent(weather.Get()));
    ASSERT_EQ(weather->GetWeather(), 0u) << "clear sky at noon";

    m_kHud = new ZrGuiInterfaceGameHUD(m_kLevel.Get());
    ZrGuiManager::Get()->OpenInterface(m_kHud.Get());
    Pass();
    ASSERT_EQ(m_kHud->GetStatus(), ZrGuiInterface::COMPLETED);
    m_kHud->SetScreen(1280, 720, 1280.0f / 720.0f);
    m_kHud->ResetScale();
    m_kHud->AdvanceClock(0.04f);
    Pass();
    EnPointer<EnPixelData> picture = Frame("hud_weather.png");
    ASSERT_NE(picture.Get(), nullptr);
    ZrGuiMovie* phase = m_kHud->GetMovie(ZrLabel8("GuiHUDPhaseControl"));
    ASSERT_TRUE(phase && phase->GetFlashMovie());
    const ZrFxNodeInfo icon = Node(phase, "weatherMultiIcon");
    ASSERT_TRUE(icon.m_bVisible);
    u32 x = 0, y = 0;
    ToScreen(phase->GetFlashMovie(), icon.m_fX + icon.m_fWidth / 2, icon.m_fY + icon.m_fHeight / 2, x, y);
    EXPECT_TRUE(PixelIs(picture.Get(), x, y, SUN)) << "the sun at " << x << ", " << y;
    const f32 corners[4][2] = {{0.06f, 0.06f}, {0.94f, 0.06f}, {0.06f, 0.94f}, {0.94f, 0.94f}};
    for (const auto& corner : corners) {
        ToScreen(phase->GetFlashMovie(), icon.m_fX + icon.m_fWidth * corner[0], icon.m_fY + icon.m_fHeight * corner[1],
                 x, y);
        EXPECT_TRUE(PixelIs(picture.Get(), x, y, PHASE_BACK)) << "the ground at " << x << ", " << y;
    }
    // The temperature ends at its degree sign (a bare number read as the day).
    EXPECT_EQ(Node(phase, "weatherUnit").m_strShownText, "\u00b0");
    const ZrFxNodeInfo number = Node(phase, "weatherText");
    EXPECT_NEAR(number.m_fX + number.m_fWidth, Node(phase, "weatherUnit").m_fX, 2.0f);
    m_kLevel->DetachAllComponents(false);
}

namespace
{
class HudPortraitStripDrawnTest : public HudToastDrawnTest
{
protected:
    void SetUp() override
    {
        m_kClub.Start();
        HudToastDrawnTest::SetUp();
    }
    void TearDown() override
    {
        HudToastDrawnTest::TearDown();
        m_kClub.Stop();
    }
    // A user club for the strip, made before the HUD opens.
    ZrTestPortraitClub m_kClub;
};
} // namespace

// The strip opened over a squad of five: the five slots show their players' shirt numbers in the button's white ink
// on its green, the slots past the squad no ink, and both slide arrows are hidden (no button's green where they
// stand).
TEST_F(HudPortraitStripDrawnTest, TheOpenedStripShowsEachPlayersNumberAndHidesTheArrowsOfASmallSquad)
{
    const std::vector<u32> players = m_kClub.Make(5);
    m_kHud = new ZrGuiInterfaceGameHUD(m_kLevel.Get());
    ZrGuiManager::Get()->OpenInterface(m_kHud.Get());
    Pass();
    ASSERT_EQ(m_kHud->GetStatus(), ZrGuiInterface::COMPLETED);
    m_kHud->SetScreen(1280, 720, 1280.0f / 720.0f);
    m_kHud->ResetScale();
    ZrPortraitBar* bar = m_kHud->GetPortraitBar();
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->GetPlayerCount(), 5u);
    std::vector<ZrRefPtr<ZrEntity>> entities;
    for (u32 player : players) {
        entities.emplace_back(new ZrEntity());
        ASSERT_TRUE(bar->SetPlayerEntityForData(entities.back().Get(), ZrPlayerData(player), true));
    }
    ASSERT_TRUE(bar->FocusPlayer(0));
    bar->RefreshSlots();
    Pass();
    EnPointer<EnPixelData> picture = Frame("hud_portrait_strip.png");
    ASSERT_NE(picture.Get(), nullptr);
    ZrGuiMovie* pics = m_kHud->GetMovie(ZrLabel8("GuiHUDPlayerPics"));
    ASSERT_TRUE(pics && pics->GetFlashMovie());
    // White ink pixels inside a node's rectangle.
    const auto ink = [&](const char* node) {
        const ZrFxNodeInfo info = Node(pics, node);
        u32 x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        ToScreen(pics->GetFlashMovie(), info.m_fX, info.m_fY, x0, y0);
        ToScreen(pics->GetFlashMovie(), info.m_fX + info.m_fWidth, info.m_fY + info.m_fHeight, x1, y1);
        u32 count = 0;
        for (u32 y = y0; y < y1 && y < picture->GetHeight(); ++y)
            for (u32 x = x0; x < x1 && x < picture->GetWidth(); ++x) {
                const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
                if (p[0] > 200 && p[1] > 200 && p[2] > 200)
                    ++count;
            }
        return count;
    };
    for (u32 slot = 1; slot <= 5; ++slot) {
        const std::string label = "m_kPlayerNumber_" + std::to_string(slot);
        EXPECT_EQ(Node(pics, label.c_str()).m_strShownText, std::to_string(9 + slot));
        EXPECT_GT(ink(label.c_str()), 10u) << label;
    }
    for (u32 slot = 6; slot <= 11; ++slot) {
        const std::string label = "m_kPlayerNumber_" + std::to_string(slot);
        EXPECT_EQ(ink(label.c_str()), 0u) << label;
    }
    for (const char* arrow : {"LeftSlideArrow", "RightSlideArrow"}) {
        const ZrFxNodeInfo info = Node(pics, arrow);
        EXPECT_FALSE(info.m_bVisible) << arrow;
        u32 x = 0, y = 0;
        ToScreen(pics->GetFlashMovie(), info.m_fX + info.m_fWidth / 2, info.m_fY + info.m_fHeight / 2, x, y);
        EXPECT_FALSE(PixelIs(picture.Get(), x, y, BUTTON_FILL)) << arrow << " at " << x << ", " << y;
    }
}

// Closed, the strip shows only its logo on the panel's ground: no strip ground, no filters, no slots. A click on the
// logo where it stands opens it: the strip's ground, the filters' green and each player's number in white ink on
// his slot; the logo stays.
TEST_F(HudPortraitStripDrawnTest, TheClosedStripShowsOnlyItsLogoAndAClickOnTheLogoOpensIt)
{
    const std::vector<u32> players = m_kClub.Make(5);
    m_kHud = new ZrGuiInterfaceGameHUD(m_kLevel.Get());
    ZrGuiManager::Get()->OpenInterface(m_kHud.Get());
    Pass();
    ASSERT_EQ(m_kHud->GetStatus(), ZrGuiInterface::COMPLETED);
    m_kHud->SetScreen(1280, 720, 1280.0f / 720.0f);
    m_kHud->ResetScale();
    ZrPortraitBar* bar = m_kHud->GetPortraitBar();
    ASSERT_TRUE(bar);
    std::vector<ZrRefPtr<ZrEntity>> entities;
    for (u32 player : players) {
        entities.emplace_back(new ZrEntity());
        ASSERT_TRUE(bar->SetPlayerEntityForData(entities.back().Get(), ZrPlayerData(player), true));
    }
    bar->RefreshSlots();
    Pass();
    ASSERT_FALSE(bar->IsOpen());
    ZrGuiMovie* pics = m_kHud->GetMovie(ZrLabel8("GuiHUDPlayerPics"));
    ASSERT_TRUE(pics && pics->GetFlashMovie());
    // The theme's panel fill (0x1C2733 at alpha 0xE6) over the black of the cleared frame.
    const auto over = [](u32 c) { return u32(f32(c) * 230.0f / 255.0f + 0.5f); };
    const u32 panel = over(0x1C) << 16 | over(0x27) << 8 | over(0x33);
    // A screen pixel near a node's top-left corner, inside its border.
    const auto corner = [&](const char* node, u32& x, u32& y) {
        const ZrFxNodeInfo info = Node(pics, node);
        ToScreen(pics->GetFlashMovie(), info.m_fX + 4.0f, info.m_fY + 4.0f, x, y);
    };
    // White ink inside a node's rectangle.
    const auto ink = [&](const EnPixelData* picture, const char* node) {
        const ZrFxNodeInfo info = Node(pics, node);
        u32 x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        ToScreen(pics->GetFlashMovie(), info.m_fX, info.m_fY, x0, y0);
        ToScreen(pics->GetFlashMovie(), info.m_fX + info.m_fWidth, info.m_fY + info.m_fHeight, x1, y1);
        u32 count = 0;
        for (u32 y = y0; y < y1 && y < picture->GetHeight(); ++y)
            for (u32 x = x0; x < x1 && x < picture->GetWidth(); ++x) {
                const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
                if (p[0] > 200 && p[1] > 200 && p[2] > 200)
                    ++count;
            }
        return count;
    };
    // The strip's ground: a point of the panel above the slots and right of the left arrow.
    const ZrFxNodeInfo ground = Node(pics, "PicsPanel");
    u32 gx = 0, gy = 0;
    ToScreen(pics->GetFlashMovie(), ground.m_fX + 40.0f, ground.m_fY + 4.0f, gx, gy);
    // Two filters of each group: "all" selected (the theme's selected fill), another not.
    const std::pair<const char*, u32> filters[] = {
        {"AllFilter", SELECTED_FILL}, {"AtkFilter", BUTTON_FILL}, {"AllBtn", SELECTED_FILL}, {"ResPlayerBtn", BUTTON_FILL}};

    EnPointer<EnPixelData> closed = Frame("hud_portrait_strip_closed.png");
    ASSERT_NE(closed.Get(), nullptr);
    u32 x = 0, y = 0;
    corner("ZrGuiHUDPlayerLogo", x, y);
    EXPECT_TRUE(PixelIs(closed.Get(), x, y, panel)) << "the logo's ground";
    EXPECT_GT(ink(closed.Get(), "ZrGuiHUDPlayerLogo"), 0u) << "the logo's picture or text";
    EXPECT_TRUE(PixelIs(closed.Get(), gx, gy, 0x000000)) << "no strip ground";
    for (const auto& [filter, fill] : filters) {
        corner(filter, x, y);
        EXPECT_TRUE(PixelIs(closed.Get(), x, y, 0x000000)) << filter;
    }
    for (u32 slot = 1; slot <= 5; ++slot) {
        const std::string number = "m_kPlayerNumber_" + std::to_string(slot);
        corner(number.c_str(), x, y);
        EXPECT_TRUE(PixelIs(closed.Get(), x, y, 0x000000)) << number;
        EXPECT_EQ(ink(closed.Get(), number.c_str()), 0u) << number;
    }

    // The logo clicked through the pointer road.
    ZrFxTestDriver driver(View(pics), Game());
    ASSERT_TRUE(driver.Click("ZrGuiHUDPlayerLogo"));
    ASSERT_TRUE(bar->IsOpen());
    Pass();
    EnPointer<EnPixelData> open = Frame("hud_portrait_strip_open.png");
    ASSERT_NE(open.Get(), nullptr);
    // The logo stays, under the pointer that clicked it: its over fill (0x26323E at the same alpha).
    corner("ZrGuiHUDPlayerLogo", x, y);
    EXPECT_TRUE(PixelIs(open.Get(), x, y, over(0x26) << 16 | over(0x32) << 8 | over(0x3E))) << "the logo stays";
    EXPECT_GT(ink(open.Get(), "ZrGuiHUDPlayerLogo"), 0u);
    EXPECT_TRUE(PixelIs(open.Get(), gx, gy, panel)) << "the strip's ground";
    for (const auto& [filter, fill] : filters) {
        corner(filter, x, y);
        EXPECT_TRUE(PixelIs(open.Get(), x, y, fill)) << filter;
    }
    for (u32 slot = 1; slot <= 5; ++slot) {
        const std::string number = "m_kPlayerNumber_" + std::to_string(slot);
        EXPECT_EQ(Node(pics, number.c_str()).m_strShownText, std::to_string(9 + slot));
        corner(number.c_str(), x, y);
        EXPECT_TRUE(PixelIs(open.Get(), x, y, BUTTON_FILL)) << number;
        EXPECT_GT(ink(open.Get(), number.c_str()), 10u) << number;
    }
    // The slots past the five shown portraits stay hidden: the strip's ground where they stand.
    for (u32 slot = 6; slot <= 11; ++slot) {
        const std::string button = "m_kSelectionIconButton_" + std::to_string(slot);
        EXPECT_FALSE(Node(pics, button.c_str()).m_bVisible) << button;
        const ZrFxNodeInfo info = Node(pics, button.c_str());
        ToScreen(pics->GetFlashMovie(), info.m_fX + info.m_fWidth / 2, info.m_fY + info.m_fHeight / 2, x, y);
        EXPECT_TRUE(PixelIs(open.Get(), x, y, panel)) << button;
    }
}

// A player of another club on the statistics overlay: his portrait object (a camera before a kit) loads, is drawn
// into the picture's texture of the movie's declared size, and the picture shows it: inside the picture's rectangle a
// good share of the pixels is neither the cleared frame's black nor the overlay's ground.
TEST_F(HudPortraitStripDrawnTest, AnotherClubsPlayersStatisticsShowHisDrawnPortrait)
{
    std::filesystem::copy_file(std::filesystem::path(BTV_ESF_DIR) / "ShirtKits.esf", Work() / "ShirtKits.esf",
                               std::filesystem::copy_options::overwrite_existing);
    WriteFile(Work() / "Character" / "Player" / "Common" / "XML" / "Portrait.xml",
              ZrTestPortraitSceneXml("PortraitCamera", "Portrait_${playerRowId}", "Kit0"));
    ZrXmlDocManager::GetInstance()->FlushCache();
    m_kClub.Make(1);
    const u32 stranger = m_kClub.AddStranger();
    m_kHud = new ZrGuiInterfaceGameHUD(m_kLevel.Get());
    ZrGuiManager::Get()->OpenInterface(m_kHud.Get());
    Pass();
    ASSERT_EQ(m_kHud->GetStatus(), ZrGuiInterface::COMPLETED);
    m_kHud->SetScreen(1280, 720, 1280.0f / 720.0f);
    m_kHud->ResetScale();
    ZrGuiInterfacePlayerStats2d* stats = m_kHud->GetPlayerStats();
    Pass();
    ASSERT_TRUE(stats && stats->IsLoaded());
    const ZrPlayerStatsPortrait& portrait = stats->GetPortrait();
    ASSERT_NE(portrait.GetTexture(), nullptr) << "the GL device makes the picture's texture";
    EXPECT_EQ(portrait.GetWidth(), 128u) << "the movie's declared size";
    EXPECT_EQ(portrait.GetHeight(), 128u);
    m_kHud->ShowPlayerStats(stranger);
    ASSERT_TRUE(stats->WaitForPortrait());
    ASSERT_EQ(portrait.GetDrawCount(), 1u);
    Pass();
    EnPointer<EnPixelData> picture = Frame("hud_player_stats_portrait.png");
    ASSERT_NE(picture.Get(), nullptr);
    ZrGuiMovie* panel = stats->GetPanelMovie();
    ASSERT_TRUE(panel && panel->GetFlashMovie());
    EXPECT_FALSE(Node(panel, "PlayerStatistics.PlayerPanelLoading").m_bVisible);
    const ZrFxNodeInfo info = Node(panel, "PlayerStatistics.PlayerPicture");
    u32 x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ToScreen(panel->GetFlashMovie(), info.m_fX, info.m_fY, x0, y0);
    ToScreen(panel->GetFlashMovie(), info.m_fX + info.m_fWidth, info.m_fY + info.m_fHeight, x1, y1);
    ASSERT_GT(x1, x0 + 10);
    ASSERT_GT(y1, y0 + 10);
    // The overlay's ground just left of the picture: the panel's colour the picture would show if empty.
    u32 gx = 0, gy = 0;
    ToScreen(panel->GetFlashMovie(), info.m_fX - 6.0f, info.m_fY + info.m_fHeight / 2, gx, gy);
    const u8* ground = picture->GetPixels() + (gy * picture->GetWidth() + gx) * 4;
    u32 drawn = 0, all = 0;
    for (u32 y = y0 + 2; y + 2 < y1; ++y)
        for (u32 x = x0 + 2; x + 2 < x1; ++x) {
            const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
            ++all;
            const bool black = p[0] < 8 && p[1] < 8 && p[2] < 8;
            const bool isGround = std::abs(p[0] - ground[0]) <= 3 && std::abs(p[1] - ground[1]) <= 3 &&
                                  std::abs(p[2] - ground[2]) <= 3;
            if (!black && !isGround)
                ++drawn;
        }
    EXPECT_GT(drawn * 10, all) << drawn << " of " << all << " pixels drawn";
}

// A statistics movie that does not declare the picture (a movie cannot declare one 0 x 0): its size cannot be read,
// the portrait is refused with its two lines (a 0 x 0 picture), no texture is made and nothing is drawn, though
// another club's player's portrait object loads; the loading panel stays over the picture's place.
TEST_F(HudPortraitStripDrawnTest, APictureOfNoSizeIsRefusedAndNothingIsDrawn)
{
    std::string movie = ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/GuiPlayerStats2d.gfx");
    for (const std::string& declared :
         {std::string(R"(  <image name="tempPlayerPic_01.png" w="128" h="128"/>)" "\n"),
          std::string(R"( image="tempPlayerPic_01.png")")}) {
        const size_t at = movie.find(declared);
        ASSERT_NE(at, std::string::npos) << declared;
        movie.erase(at, declared.size());
    }
    WriteFile(Work() / "Flash" / "GuiPlayerStats2d.gfx", movie);
    WriteFile(Work() / "Character" / "Player" / "Common" / "XML" / "Portrait.xml",
              "<stream><object class=\"ZrEntity\" name=\"Portrait_${playerRowId}\"/></stream>");
    ZrXmlDocManager::GetInstance()->FlushCache();
    m_kClub.Make(1);
    const u32 stranger = m_kClub.AddStranger();
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kHud = new ZrGuiInterfaceGameHUD(m_kLevel.Get());
    ZrGuiManager::Get()->OpenInterface(m_kHud.Get());
    Pass();
    ASSERT_EQ(m_kHud->GetStatus(), ZrGuiInterface::COMPLETED);
    m_kHud->SetScreen(1280, 720, 1280.0f / 720.0f);
    m_kHud->ResetScale();
    ZrGuiInterfacePlayerStats2d* stats = m_kHud->GetPlayerStats();
    Pass();
    ASSERT_TRUE(stats && stats->IsLoaded());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "could not get the texture size of \"tempPlayerPic_01.png\""),
              1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "is 0 x 0: no portrait is drawn"), 1u);
    const ZrPlayerStatsPortrait& portrait = stats->GetPortrait();
    EXPECT_EQ(portrait.GetTexture(), nullptr);
    m_kHud->ShowPlayerStats(stranger);
    ASSERT_TRUE(stats->WaitForPortrait());
    EXPECT_EQ(portrait.GetDrawCount(), 0u) << "nothing to draw into";
    Pass();
    EnPointer<EnPixelData> picture = Frame("hud_player_stats_no_portrait.png");
    ASSERT_NE(picture.Get(), nullptr);
    ZrGuiMovie* panel = stats->GetPanelMovie();
    const ZrFxNodeInfo info = Node(panel, "PlayerStatistics.PlayerPicture");
    u32 x = 0, y = 0, gx = 0, gy = 0;
    // Nothing drawn: the loading panel stays over the picture, its ground at the centre as at its corner.
    EXPECT_TRUE(Node(panel, "PlayerStatistics.PlayerPanelLoading").m_bVisible);
    ToScreen(panel->GetFlashMovie(), info.m_fX + info.m_fWidth / 2, info.m_fY + info.m_fHeight / 2, x, y);
    ToScreen(panel->GetFlashMovie(), info.m_fX + 4.0f, info.m_fY + 4.0f, gx, gy);
    const u8* ground = picture->GetPixels() + (gy * picture->GetWidth() + gx) * 4;
    EXPECT_TRUE(PixelIs(picture.Get(), x, y, u32(ground[2]) << 16 | u32(ground[1]) << 8 | ground[0]))
        << "the loading panel's ground where the picture would stand";
}
