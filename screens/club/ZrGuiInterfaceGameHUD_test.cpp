// ZrGuiInterfaceGameHUD tests: the time triggers, the phase indicators with the default settings (each written only
// on a change), the toast pop-ups with their counter and sound, the time-flow button and the shared lookups, the
// weather frames, the training-over notices, the planner's slots, the portraits' focus, and the bundled layouts
// bound and clicked (a toast's pop-up and its icon button among them).
#include "screens/club/ZrGuiInterfaceGameHUD.h"

#include "ai/ZrGomapSchedule.h"
#include "ai/ZrScheduledEvents.h"
#include "app/ZrEntity.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "app/ZrScreen.h"
#include "career/managers/ZrScheduledEventManager.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "career/managers/ZrWeatherManager.h"
#include "club/toasts/ZrToast.h"
#include "club/toasts/ZrToastManager.h"
#include "core/ZrSettings.h"
#include "data/ZrUserPersonData.h"
#include "data/ZrUserPlayerData.h"
#include "core/ZrXmlDocManager.h"
#include "engine/main/EnSystem.h"
#include "game/flow/ZrPhaseDirector.h"
#include "game/screens/ZrScreenTransitionLevelComponent.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiMovie.h"
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxValue.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneFileLoadJob.h"
#include "scene/ZrSceneNames.h"
#include "screens/match/ZrGuiInterfacePlayerStats.h"
#include "screens/match/ZrPortraitBar.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrHudTestFiles.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestUserClub.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

TEST(GameHudTest, TimeTriggersStepTheScale)
{
    using H = ZrGuiInterfaceGameHUD;
    const struct
    {
        u32 m_uTrigger;
        f32 m_fFrom;
        f32 m_fTo;
    } rows[] = {{H::TRIGGER_MULT_PREV, 10.0f, 2.0f}, {H::TRIGGER_MULT_PREV, 2.0f, 1.0f},
                {H::TRIGGER_MULT_PREV, 50.0f, 10.0f}, {H::TRIGGER_MULT_NEXT, 1.0f, 2.0f},
                {H::TRIGGER_MULT_NEXT, 2.0f, 10.0f}, {H::TRIGGER_MULT_NEXT, 0.5f, 1.0f},
                {H::TRIGGER_MULT_5, 1.0f, 5.0f},     {H::TRIGGER_MULT_100, 3.0f, 100.0f}};
    for (const auto& row : rows) {
        f32 out = 0.0f;
        ASSERT_TRUE(H::TimeScaleForTrigger(row.m_uTrigger, row.m_fFrom, out));
        EXPECT_EQ(out, row.m_fTo) << row.m_uTrigger << " at " << row.m_fFrom;
    }
    f32 out = 0.0f;
    EXPECT_FALSE(H::TimeScaleForTrigger(H::TRIGGER_SKIP_TO_NEXT_PLAYGROUND_PHASE, 1.0f, out));
}

// The two skip triggers, while the day's fade-in still runs: the club grounds' one ends the fade-in's wait first,
// both jump the clock to the next work phase.
TEST(GameHudTest, TheSkipTriggersJumpToTheNextWorkPhaseAndTheClubGroundsOneEndsTheFadeInsWait)
{
    ZrStartObjectModelForTests();
    // The fade's render click is an engine object; the director reads its calendar through the documents manager.
    if (!EnIsEngineStarted())
        EnEngineStartup();
    const bool documents = ZrXmlDocManager::GetInstance() == nullptr && ZrXmlDocManager::Create();
    ZrString16 schedules;
    schedules.FromUtf8((std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Scripts/Gameplay/Schedules").c_str());
    ASSERT_TRUE(ZrGomapSchedulesLibrary::Get().Load(ZrPath(schedules)));
    const struct
    {
        u32 m_uTrigger;
        u32 m_uStateAfter;
    } rows[] = {{ZrGuiInterfaceGameHUD::TRIGGER_SKIP_TO_NEXT_PLAYGROUND_PHASE, ZrPhaseDirector::TRANSITION_DAY_RUNNING},
                {ZrGuiInterfaceGameHUD::TRIGGER_SKIP_TO_NEXT_PHASE, ZrPhaseDirector::TRANSITION_FADING_IN}};
    ZrTestEventsScope events;
    for (const auto& row : rows) {
        ZrRefPtr<ZrLevel> level(new ZrLevel());
        ZrRefPtr<ZrGameTimer> timer(new ZrGameTimer());
        timer->SetStartDate(ZrDate(2031, 8, 8, 7, 0, 0));
        // The level is loaded and its fade-in starts: the day waits for it.
        ZrRefPtr<ZrScreenTransitionLevelComponent> fade(new ZrScreenTransitionLevelComponent());
        fade->SetFadeTime(500.0f);
        ASSERT_TRUE(level->AttachComponent(fade.Get()));
        ZrRefPtr<ZrPhaseDirector> phases(new ZrPhaseDirector());
        phases->SetGameTimer(timer.Get());
        ASSERT_TRUE(level->AttachComponent(phases.Get()));
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        phases->StartDay(ZrPhaseDirector::DAYTYPE_PLAYGROUND);
        ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventEngineLevelLoaded, nullptr));
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        ASSERT_EQ(phases->GetTransitionState(), u32(ZrPhaseDirector::TRANSITION_FADING_IN));
        timer->SetDate(ZrDate(2031, 8, 8, 10, 0, 0));
        ZrRefPtr<ZrGuiInterfaceGameHUD> hud(new ZrGuiInterfaceGameHUD(level.Get()));
        hud->ApplyTimeTrigger(row.m_uTrigger);
        EXPECT_EQ(phases->GetTransitionState(), row.m_uStateAfter) << row.m_uTrigger;
        EXPECT_EQ(timer->GetDate(), ZrDate(2031, 8, 9, 8, 30, 0)) << row.m_uTrigger;
        level->DetachAllComponents(false);
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    if (documents)
        ZrXmlDocManager::Destroy();
}

TEST(GameHudTest, IndicatorsFollowTheDefaultTimesAndAreWrittenOnlyOnAChange)
{
    ZrStartObjectModelForTests();
    ZrRefPtr<ZrGuiInterfaceGameHUD> hud(new ZrGuiInterfaceGameHUD());
    hud->UpdatePhaseIndicators(ZrDate(2014, 8, 1, 5, 59));
    EXPECT_TRUE(hud->IsRedShown());
    EXPECT_EQ(hud->GetBarPosition(), 1.0f);
    EXPECT_TRUE(hud->IsBlinking());
    const u32 writes = hud->GetIndicatorWriteCount();
    hud->UpdatePhaseIndicators(ZrDate(2014, 8, 1, 5, 59));
    EXPECT_EQ(hud->GetIndicatorWriteCount(), writes) << "nothing changed, nothing written";
    hud->UpdatePhaseIndicators(ZrDate(2014, 8, 1, 6, 0));
    EXPECT_FALSE(hud->IsRedShown());
    EXPECT_FALSE(hud->IsBlinking());
    hud->UpdatePhaseIndicators(ZrDate(2014, 8, 1, 21, 36));
    EXPECT_TRUE(hud->IsRedShown());
    EXPECT_TRUE(hud->IsBlinking());
}

TEST(GameHudTest, MoodAndViceLookups)
{
    ZrStartObjectModelForTests();
    EXPECT_STREQ(ZrGuiInterfaceGameHUD::MoodTextId(8), "ZR_GUI_PLAYER_STATS_SAD");
    EXPECT_EQ(ZrGuiInterfaceGameHUD::MoodIconFrame(8), ZrSettings::GetUintUnsafe("ZR_GUI_MI_DIALOGUE_ANGRY"));
    EXPECT_STREQ(ZrGuiInterfaceGameHUD::MoodTextId(9), "ZR_GUI_MI_EMPTY");
    // Distinct frames, so that the three kinds can be told apart.
    ZrSettings::SetUint("ZR_GUI_MI_ACTIVITY_FILTER_ALCOHOL_SWEETSPOT", ZrSettings::RIGHTS_MASK, 11);
    ZrSettings::SetUint("ZR_GUI_MI_ACTIVITY_FILTER_ALCOHOL_ADDICTION", ZrSettings::RIGHTS_MASK, 12);
    ZrSettings::SetUint("ZR_GUI_MI_ACTIVITY_FILTER_ALCOHOL_DESIRE", ZrSettings::RIGHTS_MASK, 13);
    EXPECT_EQ(ZrGuiInterfaceGameHUD::ViceFilterIcon(65, 100), 11u);
    EXPECT_EQ(ZrGuiInterfaceGameHUD::ViceFilterIcon(65, 101), 12u);
    EXPECT_EQ(ZrGuiInterfaceGameHUD::ViceFilterIcon(65, -101), 13u);
    EXPECT_EQ(ZrGuiInterfaceGameHUD::ViceFilterIcon(70, 0), ZrSettings::GetUintUnsafe("ZR_GUI_MI_EMPTY"));
}

namespace
{
class HudToastTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        // The level stands on a screen of its own: the time-flow button pauses the screen's logic.
        m_kScreen = new ZrScreen();
        m_kLevel = new ZrLevel(m_kScreen.Get());
        m_kToasts = new ZrToastManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kToasts.Get()));
        m_kHud = new ZrGuiInterfaceGameHUD(m_kLevel.Get());
        for (u32 i = 0; i < 4; ++i)
            m_kHud->SetPopUpMovieForTests(i, new ZrGuiMovie());
        m_kHud->SetNotificationsActive(true);
    }
    void TearDown() override { m_kLevel->DetachAllComponents(false); }
    void Raise(u32 count)
    {
        for (u32 i = 0; i < count; ++i)
            m_kToasts->AddToast(ZrConstString16(u"t"), nullptr, 0, ZrToast::ONSCREEN_TIME, ZrToast::NONE, true);
    }
    void Settle()
    {
        for (u32 i = 0; i < 4; ++i) {
            m_kHud->SynchronisePopUps();
            m_kHud->AdvanceClock(1.0f);
        }
    }

    ZrRefPtr<ZrScreen> m_kScreen;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrToastManager> m_kToasts;
    ZrRefPtr<ZrGuiInterfaceGameHUD> m_kHud;
};
} // namespace

TEST_F(HudToastTest, FiveToastsFillThreePopUpsAndTheCounterShowsTheRest)
{
    Raise(5);
    Settle();
    for (u32 i = 0; i < 3; ++i)
        EXPECT_NE(m_kHud->GetPopUp(i).m_uToast, 0u) << i;
    EXPECT_TRUE(m_kHud->IsCounterShown());
    EXPECT_EQ(m_kHud->GetCounterText(), ZrString16(u"+2"));
    EXPECT_EQ(m_kHud->GetToastSoundCount(), 1u) << "once for the new toasts";
    std::vector<ZrToast*> active;
    m_kToasts->GetActiveToasts(active);
    // Two go: three are left and the counter hides.
    for (u32 i = 0; i < 2; ++i)
        m_kToasts->m_kActive.pop_back();
    Settle();
    EXPECT_FALSE(m_kHud->IsCounterShown());
    Raise(1);
    Settle();
    EXPECT_EQ(m_kHud->GetToastSoundCount(), 2u);
}

// A toast that leaves the list closes its pop-up and the toasts behind it move up, also when another was raised
// between two updates and the list is as long as it was.
TEST_F(HudToastTest, AToastThatGoesMakesRoomForTheNextOne)
{
    const auto shownToasts = [this]() {
        std::vector<u32> ids;
        for (u32 i = 0; i < ZrGuiInterfaceGameHUD::NOTIFICATION_COUNT; ++i)
            ids.push_back(m_kHud->GetPopUp(i).m_uToast);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    // Four toasts: three pop-ups and "+1"; the first expires and the fourth takes its place.
    Raise(4);
    Settle();
    ASSERT_TRUE(m_kHud->IsCounterShown());
    m_kToasts->m_kActive.erase(m_kToasts->m_kActive.begin());
    std::vector<u32> left;
    for (const ZrToast* toast : m_kToasts->GetActiveList())
        left.push_back(toast->m_uId);
    Settle();
    EXPECT_EQ(shownToasts(), left);
    EXPECT_FALSE(m_kHud->IsCounterShown());

    const u32 first = m_kHud->GetPopUp(0).m_uToast;
    ASSERT_NE(first, 0u);
    m_kToasts->m_kActive.erase(m_kToasts->m_kActive.begin());
    const u32 raised = m_kToasts->AddToast(ZrConstString16(u"new"), nullptr, 0, ZrToast::ONSCREEN_TIME,
                                           ZrToast::NONE, true);
    ASSERT_EQ(m_kToasts->GetActiveList().size(), 3u);
    Settle();
    const std::vector<u32> shown = shownToasts();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), first), 0) << "the toast that went";
    EXPECT_EQ(std::count(shown.begin(), shown.end(), raised), 1) << "the new one";
    EXPECT_EQ(m_kHud->GetToastSoundCount(), 1u) << "the list is no longer than before";
}

// The button's flag, the screen's logic pause it stands for, and (with the bundled layout) its frame.
TEST_F(HudToastTest, TheTimeFlowButtonStopsAndRestartsTheTime)
{
    EXPECT_TRUE(m_kHud->IsTimeFlowing());
    EXPECT_FALSE(m_kScreen->IsLogicPaused());
    m_kHud->OnTimeFlowClicked();
    EXPECT_FALSE(m_kHud->IsTimeFlowing());
    EXPECT_TRUE(m_kScreen->IsLogicPaused());
    m_kHud->OnTimeFlowClicked();
    EXPECT_TRUE(m_kHud->IsTimeFlowing());
    EXPECT_FALSE(m_kScreen->IsLogicPaused());
}

TEST_F(HudToastTest, PlayAndFastRaiseTheirFactors)
{
    std::vector<u32> heard;
    m_kHud->m_TimeFactorRequested.Add(ZrDelegate(&heard, [](void* o, u32 f) { static_cast<std::vector<u32>*>(o)->push_back(f); }));
    m_kHud->OnFastClicked();
    m_kHud->OnPlayClicked();
    m_kHud->RequestNormalTime();
    EXPECT_EQ(heard, (std::vector<u32>{8, 1, 1}));
}

namespace
{
// The bundled HUD layouts and movies, opened through the interface manager as the club grounds open them.
class HudLayoutsTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrGuiLayoutFixture::SetUp();
        const std::string source = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : ZR_TEST_HUD_FILES)
            WriteFile(Work() / file, ReadFile(source + "/" + file));
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrGuiManager::Destroy();
        ASSERT_TRUE(ZrGuiManager::Create());
        m_kLevel = new ZrLevel();
    }
    void TearDown() override
    {
        if (m_kHud)
            ZrGuiManager::Get()->CloseInterface(m_kHud.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        m_kHud = nullptr;
        ZrGuiManager::Destroy();
        m_kLevel = nullptr;
        ZrGuiLayoutFixture::TearDown();
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrGuiInterfaceGameHUD> m_kHud;
};
} // namespace

TEST_F(HudLayoutsTest, TheBundledLayoutsBindEveryWidgetAndTheirButtonsReachTheHud)
{
    m_kHud = new ZrGuiInterfaceGameHUD(m_kLevel.Get());
    ZrGuiManager::Get()->OpenInterface(m_kHud.Get());
    ZrGuiManager::Get()->UpdateStep(0.04f);
    ASSERT_TRUE(m_kHud->GetPortraitBar()) << "the phase control and the portraits loaded";
    for (u32 i = 0; i < ZrGuiInterfaceGameHUD::NOTIFICATION_COUNT; ++i) {
        const ZrGuiInterfaceGameHUD::PopUp& popUp = m_kHud->GetPopUp(i);
        EXPECT_TRUE(popUp.m_kMovie && popUp.m_pAnimationManager && popUp.m_pIconButton && popUp.m_pCloseButton) << i;
    }
    // "FastBtn" and "PlayBtn", clicked as their movie sends it, raise their factors.
    std::vector<u32> heard;
    m_kHud->m_TimeFactorRequested.Add(ZrDelegate(&heard, [](void* o, u32 f) { static_cast<std::vector<u32>*>(o)->push_back(f); }));
    ZrGuiMovie* phase = m_kHud->GetMovie(ZrLabel8("GuiHUDPhaseControl"));
    ASSERT_TRUE(phase);
    ZrFlashValue left;
    left.SetNumber(0.0f);
    for (const char* name : {"FastBtn", "PlayBtn"}) {
        auto* button = ZrRttiKindCast<ZrGuiButton>(phase->FindChildByName(ZrConstString8(name), true));
        ASSERT_TRUE(button) << name;
        button->SetDisabled(false);
        button->OnEvent(ZrGuiButton::EVENT_CLICK, &left, 1);
    }
    EXPECT_EQ(heard, (std::vector<u32>{8, 1}));
    // "TimeFlowButton" stops the time and shows its paused frame; a second click shows the flowing one again.
    auto* flow = ZrRttiKindCast<ZrGuiButton>(phase->FindChildByName(ZrConstString8("TimeFlowButton"), true));
    ASSERT_TRUE(flow);
    ZrFxMovieView* view = phase->GetFlashMovie() ? phase->GetFlashMovie()->GetView() : nullptr;
    ASSERT_TRUE(view);
    const i32 node = view->FindPath("_root.TimeFlowPanel.TimeFlowButton");
    ASSERT_GE(node, 0);
    const u32 flowing = view->GetNodeFrame(u32(node));
    flow->OnEvent(ZrGuiButton::EVENT_CLICK, &left, 1);
    EXPECT_FALSE(m_kHud->IsTimeFlowing());
    const u32 paused = view->GetNodeFrame(u32(node));
    EXPECT_NE(paused, flowing) << "the paused frame";
    flow->OnEvent(ZrGuiButton::EVENT_CLICK, &left, 1);
    EXPECT_TRUE(m_kHud->IsTimeFlowing());
    EXPECT_EQ(view->GetNodeFrame(u32(node)), flowing);
}

// A toast's pop-up is a small stage: left at the whole screen it would be fitted to it, its picture and close button
// huge. The HUD places its pop-ups at its scale on the right edge, one under the other from the pop-up position.
TEST_F(HudLayoutsTest, ThePopUpsStackSmallOnTheScreensRightEdge)
{
    m_kHud = new ZrGuiInterfaceGameHUD(m_kLevel.Get());
    ZrGuiManager::Get()->OpenInterface(m_kHud.Get());
    ZrGuiManager::Get()->UpdateStep(0.04f);
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(width);
        m_kHud->SetScreen(width, height, f32(width) / f32(height));
        m_kHud->ResetScale();
        i32 next = static_cast<i32>(ZrSettings::GetFloatUnsafe("ZR_GUI_GAME_HUD_POPUP_POSITION") * f32(height));
        for (u32 i = 0; i <= ZrGuiInterfaceGameHUD::COUNTER_POPUP; ++i) {
            ZrFlashMovie* movie = m_kHud->GetPopUp(i).m_kMovie ? m_kHud->GetPopUp(i).m_kMovie->GetFlashMovie() : nullptr;
            ASSERT_TRUE(movie) << i;
            i32 x = 0, y = 0, w = 0, h = 0, bw = 0, bh = 0;
            f32 alpha = 0;
            u32 flags = 0;
            movie->GetViewport(x, y, w, h, alpha, flags, bw, bh);
            EXPECT_EQ(x + w, width) << i;
            EXPECT_EQ(y, next) << i;
            EXPECT_GT(w, 0) << i;
            EXPECT_LT(w, width / 2) << i;
            EXPECT_LT(h, height / 4) << i;
            // The stage's shape is kept, but for whole pixels: nothing is stretched.
            const f32 shape = f32(movie->GetNativeWidth()) / f32(movie->GetNativeHeight());
            EXPECT_NEAR(f32(w) / f32(h), shape, 0.05f * shape) << i;
            next = y + h;
        }
    }
}

TEST(GameHudTest, WeatherFramesFollowTheKindAndTheNight)
{
    ZrStartObjectModelForTests();
    const struct
    {
        u32 m_uKind;
        u32 m_uHour;
        const char* m_pFrame; // null: frame 0
    } rows[] = {{0, 12, "ZR_GUI_MI_WEATHER_CLEAR_SKY"},  {0, 18, "ZR_GUI_MI_WEATHER_MOON"},
                {0, 5, "ZR_GUI_MI_WEATHER_MOON"},        {1, 6, "ZR_GUI_MI_WEATHER_CLOUDY"},
                {1, 23, "ZR_GUI_MI_WEATHER_MOON_CLOUDY"}, {2, 23, "ZR_GUI_MI_WEATHER_FOGGY"},
                {3, 12, "ZR_GUI_MI_WEATHER_RAINY"},       {4, 2, "ZR_GUI_MI_WEATHER_STORMY"},
                {5, 12, "ZR_GUI_MI_WEATHER_SNOWY"},       {6, 12, nullptr}};
    for (const auto& row : rows)
        EXPECT_EQ(ZrGuiInterfaceGameHUD::WeatherFrame(row.m_uKind, row.m_uHour),
                  row.m_pFrame ? ZrSettings::GetUintUnsafe(row.m_pFrame) : 0u)
            << row.m_uKind << " at " << row.m_uHour;
    // The eight frames are distinct, so that a wrong pick shows.
    EXPECT_NE(ZrGuiInterfaceGameHUD::WeatherFrame(0, 12), ZrGuiInterfaceGameHUD::WeatherFrame(0, 20));
}

TEST(GameHudTest, TheTrainingOverNoticesAreGivenOnceEvenWhenNobodyTrains)
{
    ZrStartObjectModelForTests();
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrGuiInterfaceGameHUD> hud(new ZrGuiInterfaceGameHUD(level.Get()));
    const struct
    {
        u32 m_uHour, m_uMinute;
        bool m_bToast, m_bMessage;
    } rows[] = {{17, 49, false, false}, {17, 50, true, false}, {17, 59, true, false}, {18, 0, true, true},
                {9, 0, true, true}};
    for (const auto& row : rows) {
        hud->UpdatePhaseIndicators(ZrDate(2014, 8, 1, row.m_uHour, row.m_uMinute));
        EXPECT_EQ(hud->WasTrainingOverToastGiven(), row.m_bToast) << row.m_uHour << ":" << row.m_uMinute;
        EXPECT_EQ(hud->WasTrainingOverMessageGiven(), row.m_bMessage) << row.m_uHour << ":" << row.m_uMinute;
    }
}

namespace
{
// A calendar-visible event that does nothing when it runs.
class CalendarEntry : public ZrScheduledEventInformation
{
public:
    CalendarEntry(const ZrDate& date, const char16_t* name, const char16_t* type)
        : ZrScheduledEventInformation(date, ZrConstString16(name), ZrLabel8("Calendar"), true, ZrConstString16(name),
                                      ZrConstString16(type), date, 0)
    {
    }
    bool Trigger() override { return true; }
};

ZrRefPtr<ZrScheduledEventInformation> CalendarEvent(const ZrDate& date, const char16_t* name, const char16_t* type)
{
    return new CalendarEntry(date, name, type);
}

class HudPlannerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        m_kLevel = new ZrLevel();
        m_kTimer = new ZrGameTimer();
        m_kTimer->SetDate(ZrDate(2031, 8, 8, 9, 0));
        m_kTimer->SetLastSeasonDate(ZrDate(2032, 6, 20));
        m_kClock = new ZrTimeManagementComponent();
        m_kClock->SetGameTimer(m_kTimer.Get());
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kClock.Get()));
        m_kCalendar = new ZrScheduledEventManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kCalendar.Get()));
        m_kHud = new ZrGuiInterfaceGameHUD(m_kLevel.Get());
    }
    void TearDown() override { m_kLevel->DetachAllComponents(false); }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrGameTimer> m_kTimer;
    ZrRefPtr<ZrTimeManagementComponent> m_kClock;
    ZrRefPtr<ZrScheduledEventManager> m_kCalendar;
    ZrRefPtr<ZrGuiInterfaceGameHUD> m_kHud;
};
} // namespace

TEST_F(HudPlannerTest, TheComingEventsFillTheSlotsFromTheLastOnceForTheLifeOfTheHud)
{
    const ZrRefPtr<ZrScheduledEventInformation> market = CalendarEvent(ZrDate(2031, 8, 9, 10), u"Market", u"TransferMarket");
    const ZrRefPtr<ZrScheduledEventInformation> secondMarket =
        CalendarEvent(ZrDate(2031, 8, 12, 10), u"Market again", u"TransferMarket");
    const ZrRefPtr<ZrScheduledEventInformation> derby = CalendarEvent(ZrDate(2031, 8, 10, 15), u"Derby", u"UserMatch");
    const ZrRefPtr<ZrScheduledEventInformation> other = CalendarEvent(ZrDate(2031, 8, 11, 15), u"Gala", u"Other");
    const ZrRefPtr<ZrScheduledEventInformation> cup = CalendarEvent(ZrDate(2031, 9, 3, 15), u"Cup", u"UserMatch");
    const ZrRefPtr<ZrScheduledEventInformation> late = CalendarEvent(ZrDate(2031, 10, 1, 15), u"Late", u"UserMatch");
    for (const auto* event : {&market, &secondMarket, &derby, &other, &cup, &late})
        m_kCalendar->AddScheduledEvent(event->Get());
    EXPECT_FALSE(m_kHud->IsPlannerBuilt());
    EXPECT_TRUE(m_kHud->FillPlanner());
    EXPECT_TRUE(m_kHud->IsPlannerBuilt());
    // The first event takes the last slot; only the first market counts, other kinds none; 1 October lies beyond
    // the 42 days, and the fourth slot stays empty.
    EXPECT_EQ(m_kHud->GetPlannerEvent(4), market.Get());
    EXPECT_EQ(m_kHud->GetPlannerEvent(3), derby.Get());
    EXPECT_EQ(m_kHud->GetPlannerEvent(2), cup.Get());
    EXPECT_EQ(m_kHud->GetPlannerEvent(1), nullptr);
    EXPECT_EQ(m_kHud->GetPlannerEvent(9), nullptr);
    // Once for the life of the HUD.
    m_kCalendar->AddScheduledEvent(CalendarEvent(ZrDate(2031, 8, 9, 12), u"Friendly", u"UserMatch").Get());
    EXPECT_FALSE(m_kHud->FillPlanner());
    EXPECT_EQ(m_kHud->GetPlannerEvent(1), nullptr);
}

TEST_F(HudPlannerTest, WithNothingPlannedOrOnTheSeasonsLastDayThePlannerIsBuiltEmpty)
{
    EXPECT_TRUE(m_kHud->FillPlanner());
    EXPECT_TRUE(m_kHud->IsPlannerBuilt());
    for (u32 slot = 1; slot <= 4; ++slot)
        EXPECT_EQ(m_kHud->GetPlannerEvent(slot), nullptr) << slot;

    ZrRefPtr<ZrGuiInterfaceGameHUD> lastDay(new ZrGuiInterfaceGameHUD(m_kLevel.Get()));
    m_kTimer->SetLastSeasonDate(ZrDate(2031, 8, 8));
    m_kCalendar->AddScheduledEvent(CalendarEvent(ZrDate(2031, 8, 9, 10), u"Derby", u"UserMatch").Get());
    EXPECT_TRUE(lastDay->FillPlanner());
    EXPECT_EQ(lastDay->GetPlannerEvent(4), nullptr) << "the season's last day skips the events";
}

TEST_F(HudPlannerTest, TheTimeControlButtonTogglesThePlanner)
{
    m_kHud->OnTimeControlEvent(ZrGuiInterfaceGameHUD::TIME_CONTROL_TOGGLE);
    EXPECT_TRUE(m_kHud->IsPlannerOpen());
    EXPECT_TRUE(m_kHud->IsPlannerBuilt()) << "filled when first opened";
    m_kHud->OnTimeControlEvent(ZrGuiInterfaceGameHUD::TIME_CONTROL_TOGGLE);
    EXPECT_FALSE(m_kHud->IsPlannerOpen());
    m_kHud->OnTimeControlEvent(ZrGuiInterfaceGameHUD::TIME_CONTROL_TIP);
    EXPECT_FALSE(m_kHud->IsPlannerOpen()) << "event 1 asks for the tip only";
}

namespace
{
// The user's club for the HUD's strip: made before the HUD opens, so that its bar lists the squad.
class PortraitClub : public ZrTestUserClub
{
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    void TestBody() override {}
    // n players of the squad with the given first roles (cycled) and shirt numbers from 1.
    u32 Make(u32 n, const std::vector<i8>& roles)
    {
        u32 squad = 0;
        MakeClub(0, &squad);
        for (u32 i = 0; i < n; ++i) {
            const u32 player = AddClubPlayer(squad, 200 + i);
            ZrPlayersDataTable::SetFirstRole(player, roles[i % roles.size()]);
            ZrPlayersDataTable::SetShirtNumber(player, u8(i + 1));
            ZrPlayerData(player).GetUserPlayerData(); // a user squad's player has his row
            m_kPlayers.push_back(player);
        }
        return squad;
    }
    // A player of another club.
    u32 AddStranger() { return AddSquadPlayer(AddSquad(u"Ostrava"), 900); }
    std::vector<u32> m_kPlayers;
};

class HudPortraitBarTest : public HudLayoutsTest
{
protected:
    void SetUp() override
    {
        m_kClub.Start();
        HudLayoutsTest::SetUp();
    }
    void TearDown() override
    {
        HudLayoutsTest::TearDown();
        m_kClub.Stop();
    }
    // The HUD opened over a squad of n players; its bar.
    ZrPortraitBar* Open(u32 n, const std::vector<i8>& roles)
    {
        m_kClub.Make(n, roles);
        m_kHud = new ZrGuiInterfaceGameHUD(m_kLevel.Get());
        ZrGuiManager::Get()->OpenInterface(m_kHud.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        ZrPortraitBar* bar = m_kHud->GetPortraitBar();
        EXPECT_TRUE(bar);
        if (bar) {
            EXPECT_EQ(bar->GetPlayerCount(), n);
        }
        return bar;
    }
    // Each entry gets an entity of its own.
    void GiveEntities(ZrPortraitBar* bar)
    {
        for (u32 i = 0; i < m_kClub.m_kPlayers.size(); ++i) {
            m_kEntities.emplace_back(new ZrEntity());
            EXPECT_TRUE(bar->SetPlayerEntityForData(m_kEntities.back().Get(), ZrPlayerData(m_kClub.m_kPlayers[i]), true));
        }
    }
    ZrGuiMovie* Pics() const { return m_kHud->GetMovie(ZrLabel8("GuiHUDPlayerPics")); }
    // The animation manager reports itself busy (its property 256), as its movie does while it animates.
    void SetBusy(bool busy)
    {
        auto* manager = ZrRttiKindCast<ZrGuiWidget>(
            Pics()->FindChildByName(ZrConstString8("HUDPlayerPicAnimationManager"), true));
        ASSERT_TRUE(manager);
        manager->SetFlashPropertyBool(ZrPortraitBar::ANIMATION_BUSY, busy);
    }

    PortraitClub m_kClub;
    std::vector<ZrRefPtr<ZrEntity>> m_kEntities;
};
} // namespace

TEST_F(HudPortraitBarTest, PortraitsFocusAndMarkTheirPlayers)
{
    ZrPortraitBar* bar = Open(3, {66});
    ASSERT_TRUE(bar);
    ZrRefPtr<ZrEntity> first(new ZrEntity()), second(new ZrEntity());
    const std::vector<u32>& players = m_kClub.m_kPlayers;
    ASSERT_TRUE(bar->SetPlayerEntityForData(first.Get(), ZrPlayerData(players[0]), true));
    ASSERT_TRUE(bar->SetPlayerEntityForData(second.Get(), ZrPlayerData(players[1]), true));
    EXPECT_TRUE(m_kHud->FindPortrait(players[1]));
    EXPECT_EQ(m_kHud->GetFocusedPlayer(), second.Get());
    EXPECT_TRUE(bar->IsOpen()) << "a focus opens the closed bar";
    EXPECT_FALSE(m_kHud->FindPortrait(5)) << "no such player";
    EXPECT_FALSE(m_kHud->FindPortrait(players[2])) << "no entity";
    EXPECT_EQ(m_kHud->GetFocusedPlayer(), second.Get()) << "a failed lookup keeps the focus";

    // The bar's lists, as the bar raises them: clicked (index, argument), focused, closed.
    bar->m_akLists[ZrPortraitBar::LIST_CLICKED].Invoke2(0, 0);
    EXPECT_EQ(m_kHud->GetFocusedPlayer(), first.Get());
    EXPECT_TRUE(bar->IsPlayerSelected(0));
    EXPECT_FALSE(m_kHud->IsStatsOpen());
    bar->m_akLists[ZrPortraitBar::LIST_FOCUSED].Invoke(1);
    EXPECT_TRUE(bar->IsPlayerSelected(1));
    EXPECT_FALSE(bar->IsPlayerSelected(0));
    bar->m_akLists[ZrPortraitBar::LIST_CLICKED].Invoke2(1, 1);
    EXPECT_TRUE(m_kHud->IsStatsOpen()) << "the open flag shows his statistics";
    EXPECT_EQ(m_kHud->GetPopUpMode(), u32(ZrGuiInterfaceGameHUD::POPUP_COLLAPSED));
    bar->m_akLists[ZrPortraitBar::LIST_CLOSED].Invoke0();
    EXPECT_FALSE(m_kHud->IsStatsOpen());
    EXPECT_FALSE(bar->IsPlayerSelected(1));
    EXPECT_EQ(m_kHud->GetPopUpMode(), u32(ZrGuiInterfaceGameHUD::POPUP_OPEN));
}

TEST_F(HudPortraitBarTest, RoleCodesMapToTheirFiltersAndAnUnknownOnePassesOnlyAll)
{
    const std::pair<u32, u32> table[] = {{64, 4},  {65, 1},  {69, 1},  {73, 1},  {81, 1},  {101, 1}, {105, 1},
                                         {66, 3},  {70, 3},  {74, 3},  {82, 3},  {98, 3},  {102, 3}, {106, 3},
                                         {67, 2},  {99, 2},  {46, 5},  {0, 5}};
    for (const auto& [role, type] : table)
        EXPECT_EQ(ZrPortraitBar::FromRoleToFilterType(role), type) << role;
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    // A goalkeeper, a defender and a player of an unknown role.
    ZrPortraitBar* bar = Open(3, {64, 65, 46});
    ASSERT_TRUE(bar);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "ZrPortraitBar::FromRoleToFilterType - Found an unknown role"),
              1u);
    GiveEntities(bar);
    for (u32 filter = 0; filter <= 4; ++filter) {
        bar->SetRoleFilter(filter, false);
        bar->RecomputeFilterMasks(false);
        bar->ApplyPlayerView(0, ZrPortraitBar::NO_FOCUS);
        const std::vector<u32> expected = filter == 0 ? std::vector<u32>{0, 1, 2}
                                          : filter == 4 ? std::vector<u32>{0}
                                          : filter == 1 ? std::vector<u32>{1}
                                                        : std::vector<u32>{};
        EXPECT_EQ(bar->GetView(), expected) << filter;
    }
}

TEST_F(HudPortraitBarTest, AFocusOnAFilteredOutPlayerResetsBothFiltersAndShowsHim)
{
    ZrPortraitBar* bar = Open(14, {64, 65, 66, 67});
    ASSERT_TRUE(bar);
    GiveEntities(bar);
    std::vector<u32> focused;
    bar->m_akLists[ZrPortraitBar::LIST_FOCUSED].Add(
        ZrDelegate(&focused, [](void* o, u32 i) { static_cast<std::vector<u32>*>(o)->push_back(i); }));
    bar->SetRoleFilter(4, false); // goalkeepers: entries 0, 4, 8, 12
    bar->SetSquadFilter(3);       // reserves: everyone outside a formation
    bar->RecomputeFilterMasks(false);
    bar->ApplyPlayerView(0, ZrPortraitBar::NO_FOCUS);
    EXPECT_EQ(bar->GetView(), (std::vector<u32>{0, 4, 8, 12}));
    // Entry 13 is a forward: the filters go back to all and the view scrolls to show him in the last slot.
    ASSERT_TRUE(bar->FocusPlayer(13));
    EXPECT_EQ(bar->GetRoleFilter(), 0u);
    EXPECT_EQ(bar->GetSquadFilter(), 0u);
    EXPECT_EQ(bar->GetView().size(), 14u);
    EXPECT_EQ(focused, (std::vector<u32>{13}));
    EXPECT_EQ(bar->GetShownStart(), 3u);
    EXPECT_EQ(bar->GetShownEnd(), 14u);
    EXPECT_TRUE(bar->IsOpen());
    bar->RefreshSlots(); // as the next frame's update does
    // Slot j shows view position start - 1 + j: the last visible slot (11) shows him, with his number.
    EXPECT_EQ(bar->GetSlotEntry(11), 13);
    EXPECT_TRUE(bar->IsSlotValid(11));
    EXPECT_EQ(Node(Pics(), "m_kPlayerNumber_11").m_strShownText, "14");
    // More players than slots: both arrows show; only the left one can slide.
    EXPECT_TRUE(Node(Pics(), "LeftSlideArrow").m_bVisible);
    EXPECT_TRUE(Node(Pics(), "RightSlideArrow").m_bVisible);
    bar->OnSlideArrowClicked(bar->GetRightArrow(), 0);
    EXPECT_EQ(bar->GetShownEnd(), 14u) << "nothing past the view's end";
    bar->OnSlideArrowClicked(bar->GetLeftArrow(), 0);
    EXPECT_EQ(bar->GetShownStart(), 2u);
    EXPECT_EQ(bar->GetShownEnd(), 13u);
}

TEST_F(HudPortraitBarTest, ASmallSquadHidesBothArrowsAndSlotsPastTheViewKeepTheirContent)
{
    // Two midfielders and three forwards.
    ZrPortraitBar* bar = Open(5, {66, 66, 67, 67, 67});
    ASSERT_TRUE(bar);
    GiveEntities(bar);
    ASSERT_TRUE(bar->FocusPlayer(0));
    bar->RefreshSlots();
    EXPECT_FALSE(Node(Pics(), "LeftSlideArrow").m_bVisible);
    EXPECT_FALSE(Node(Pics(), "RightSlideArrow").m_bVisible);
    for (u32 slot = 1; slot <= 5; ++slot) {
        EXPECT_TRUE(bar->IsSlotValid(slot)) << slot;
        EXPECT_EQ(Node(Pics(), ("m_kPlayerNumber_" + std::to_string(slot)).c_str()).m_strShownText,
                  std::to_string(slot));
    }
    // The midfielders only: slots 3 to 5 lie past the view and keep what they showed.
    bar->SetRoleFilter(3, false);
    bar->RecomputeFilterMasks(false);
    bar->ApplyPlayerView(0, ZrPortraitBar::NO_FOCUS);
    bar->RefreshSlots();
    EXPECT_EQ(bar->GetView(), (std::vector<u32>{0, 1}));
    for (u32 slot = 3; slot <= 5; ++slot) {
        EXPECT_EQ(bar->GetSlotEntry(slot), -1) << slot;
        EXPECT_TRUE(bar->IsSlotValid(slot)) << slot;
        EXPECT_EQ(Node(Pics(), ("m_kPlayerNumber_" + std::to_string(slot)).c_str()).m_strShownText,
                  std::to_string(slot));
    }
    EXPECT_FALSE(Node(Pics(), "LeftSlideArrow").m_bVisible);
}

TEST_F(HudPortraitBarTest, SlidingOpeningClosingAndFocusAreRefusedWhileTheAnimationIsBusy)
{
    ZrPortraitBar* bar = Open(14, {66});
    ASSERT_TRUE(bar);
    GiveEntities(bar);
    ASSERT_TRUE(bar->FocusPlayer(0));
    ASSERT_TRUE(bar->IsOpen());
    bar->OnSlideArrowClicked(bar->GetRightArrow(), 0);
    ASSERT_EQ(bar->GetShownStart(), 1u);
    SetBusy(true);
    ASSERT_TRUE(bar->IsAnimationBusy());
    bar->OnSlideArrowClicked(bar->GetRightArrow(), 0);
    bar->OnSlideArrowClicked(bar->GetLeftArrow(), 0);
    EXPECT_EQ(bar->GetShownStart(), 1u);
    EXPECT_FALSE(bar->Close());
    EXPECT_TRUE(bar->IsOpen());
    bar->OnLogoClicked(nullptr, 0);
    EXPECT_TRUE(bar->IsOpen()) << "the logo's toggle waits too";
    EXPECT_FALSE(bar->FocusPlayer(13));
    SetBusy(false);
    EXPECT_TRUE(bar->Close());
    EXPECT_FALSE(bar->IsOpen());
    EXPECT_FALSE(bar->SetPlayerSelection(14));
    ZrPlayerData data;
    EXPECT_FALSE(bar->GetPlayerData(14, data));
}

TEST_F(HudPortraitBarTest, APortraitsStatisticsShowHisDataAndHistoryAndAnotherClubsPlayerHasNoPsychology)
{
    ZrPortraitBar* bar = Open(2, {67});
    ASSERT_TRUE(bar);
    const u32 scorer = m_kClub.m_kPlayers[0];
    ZrPlayersDataTable::SetSurname(scorer, ZrConstString16(u"Brenn"));
    using H = ZrPlayersHistoryDataTable;
    const ZrDbRowRef history = H::GetBound()->CreateRow();
    H::SetPlayer(history.m_uRecord, ZrDbRowRef::FromRecord(scorer));
    H::SetSquad(history.m_uRecord, ZrPlayersDataTable::GetSquad(scorer));
    H::SetYear(history.m_uRecord, 2027);
    H::SetTotCaps(history.m_uRecord, 1);
    H::SetTotGoals(history.m_uRecord, 1);
    H::SetRating(history.m_uRecord, 7.25f);
    ZrGuiInterfacePlayerStats2d* stats = m_kHud->GetPlayerStats();
    ASSERT_TRUE(stats);
    ZrGuiManager::Get()->UpdateStep(0.04f);
    ASSERT_TRUE(stats->IsLoaded()) << "the overlay's layout";
    m_kHud->ShowPlayerStats(scorer);
    const std::vector<ZrFlashValue>& data = stats->GetLastPlayerData();
    ASSERT_EQ(data.size(), ZrPlayerStatsPanel::PLAYER_DATA_COUNT);
    EXPECT_TRUE(ZrSameText(data[0].GetString(), ZrConstString16(u"Brenn")));
    EXPECT_FALSE(data[22].GetBool()) << "the user's own squad";
    EXPECT_FALSE(stats->IsPsychologyDisabled());
    // The history tab, clicked as the movie sends it.
    ZrFlashValue left;
    left.SetNumber(0.0f);
    auto* tab = ZrRttiKindCast<ZrGuiButton>(stats->GetPanelMovie()->FindChildByName(ZrConstString8("RightButton"), true));
    ASSERT_TRUE(tab);
    tab->OnEvent(ZrGuiButton::EVENT_CLICK, &left, 1);
    ASSERT_EQ(stats->GetLastHistory().size(), 1u);
    EXPECT_TRUE(ZrSameText(stats->GetLastHistory()[0][4], ZrConstString16(u"1")));
    EXPECT_TRUE(ZrSameText(stats->GetLastHistory()[0][5], ZrConstString16(u"7.25")));
    // A player of another club: no entity, no psychology tab.
    const u32 stranger = m_kClub.AddStranger();
    m_kHud->ShowPlayerStats(stranger);
    EXPECT_TRUE(stats->GetLastPlayerData()[2].GetBool());
    EXPECT_TRUE(stats->GetLastPlayerData()[4].GetBool());
    EXPECT_TRUE(stats->GetLastPlayerData()[22].GetBool());
    EXPECT_TRUE(stats->IsPsychologyDisabled());
    EXPECT_TRUE(Node(stats->GetPanelMovie(), "PlayerStatistics.CentralButton").m_bDisabled);
}

// The attributes tab (the one selected at first) goes with the player's data: fifteen stat items of four values, his
// rating and key skills (a keeper's finishing item named as his handling); a player of another club clears the hints
// its labels held, and its tab button sends them again.
TEST_F(HudPortraitBarTest, TheAttributesTabSendsTheStatItemsAndAnotherClubsPlayerClearsTheirHints)
{
    LoadLanguageTexts();
    ZrPortraitBar* bar = Open(1, {64});
    ASSERT_TRUE(bar);
    ZrGuiInterfacePlayerStats2d* stats = m_kHud->GetPlayerStats();
    ZrGuiManager::Get()->UpdateStep(0.04f);
    ASSERT_TRUE(stats && stats->IsLoaded());
    auto* finishing = ZrRttiKindCast<ZrGuiLabel>(
        stats->GetPanelMovie()->FindChildByName(ZrConstString8("partialFinishing2"), true));
    ASSERT_TRUE(finishing) << "the layout's stat items";
    finishing->SetHintText(ZrConstString16(u"stale"));
    const u32 stranger = m_kClub.AddStranger();
    ZrPlayersDataTable::SetFirstRole(stranger, 64);
    ZrPlayerData(stranger).SetAttribute(5, 0.83f, true);
    m_kHud->ShowPlayerStats(stranger);
    const std::vector<ZrFlashValue>& attributes = stats->GetLastAttributes();
    ASSERT_GE(attributes.size(), ZrPlayerStatsPanel::STAT_ITEM_COUNT * 4 + 1);
    EXPECT_TRUE(ZrSameText(attributes[5 * 4 + 2].GetString(), ZrConstString16(u"83"))) << "his handling";
    ZrString16 hint;
    EXPECT_FALSE(finishing->GetHintText(hint)) << ZrNarrow(hint).CStr();
    // The keeper's finishing item reads his handling and is named so; an outfield player's is his finishing.
    EXPECT_TRUE(Node(stats->GetPanelMovie(), "PlayerStatistics.AttributesPanel.finishing").m_strShownText ==
                "Handling");
    const u32 forward = m_kClub.AddStranger();
    ZrPlayersDataTable::SetFirstRole(forward, 99);
    m_kHud->ShowPlayerStats(forward);
    EXPECT_TRUE(Node(stats->GetPanelMovie(), "PlayerStatistics.AttributesPanel.finishing").m_strShownText ==
                "Finishing");
    m_kHud->ShowPlayerStats(stranger);
    EXPECT_TRUE(Node(stats->GetPanelMovie(), "PlayerStatistics.AttributesPanel.finishing").m_strShownText ==
                "Handling");
    // Away to the history tab and back: the attributes go again.
    stats->SelectTab(2);
    ZrPlayerData(stranger).SetAttribute(5, 0.5f, true);
    ZrFlashValue left;
    left.SetNumber(0.0f);
    auto* tab = ZrRttiKindCast<ZrGuiButton>(stats->GetPanelMovie()->FindChildByName(ZrConstString8("LeftButton"), true));
    ASSERT_TRUE(tab);
    tab->OnEvent(ZrGuiButton::EVENT_CLICK, &left, 1);
    EXPECT_EQ(stats->GetTab(), 0u);
    EXPECT_TRUE(ZrSameText(stats->GetLastAttributes()[5 * 4 + 2].GetString(), ZrConstString16(u"50")));
}

// A player of another club: the portrait object of his row id loads from the portrait file. Without a device nothing
// is drawn, and the loading panel stays over the picture (which would show the last drawn portrait).
TEST_F(HudPortraitBarTest, AnotherClubsPlayersPortraitObjectLoadsForHisRowIdAndUndrawnTheLoadingPanelStays)
{
    ASSERT_TRUE(Open(1, {66}));
    WriteFile(Work() / "Character" / "Player" / "Common" / "XML" / "Portrait.xml",
              "<stream><object class=\"ZrEntity\" name=\"Portrait_${playerRowId}\"/></stream>");
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZrGuiInterfacePlayerStats2d* stats = m_kHud->GetPlayerStats();
    ZrGuiManager::Get()->UpdateStep(0.04f);
    ASSERT_TRUE(stats && stats->IsLoaded());
    EXPECT_TRUE(Node(stats->GetPanelMovie(), "PlayerStatistics.PlayerPanelLoading").m_bVisible);
    const u32 stranger = m_kClub.AddStranger();
    m_kHud->ShowPlayerStats(stranger);
    const ZrPlayerStatsPortrait& portrait = stats->GetPortrait();
    ASSERT_NE(portrait.GetLoad(), nullptr);
    ASSERT_TRUE(stats->WaitForPortrait());
    ASSERT_TRUE(portrait.IsLoadedObjectHeld());
    ASSERT_TRUE(portrait.GetLoad()->IsLoaded());
    ZrString8 name("Portrait_");
    name.Append(ZrNarrow(ZrPlayerStatsPortrait::PlayerRowId(stranger)));
    ASSERT_NE(portrait.GetLoad()->GetScene(), nullptr);
    EXPECT_NE(portrait.GetLoad()->GetScene()->FindObjectByName(name), nullptr) << name.CStr();
    EXPECT_EQ(portrait.GetDrawCount(), 0u);
    EXPECT_TRUE(Node(stats->GetPanelMovie(), "PlayerStatistics.PlayerPanelLoading").m_bVisible);
    // The HUD's updates keep the shown player's portrait; showing him again rebuilds it.
    const u32 sends = stats->GetSendCount();
    for (u32 pass = 0; pass < 3; ++pass)
        ZrGuiManager::Get()->UpdateStep(0.04f);
    EXPECT_EQ(portrait.GetLoadCount(), 1u);
    EXPECT_EQ(stats->GetSendCount(), sends);
    m_kHud->ShowPlayerStats(stranger);
    EXPECT_EQ(portrait.GetLoadCount(), 2u);
    // Its close button lets the portrait go; so does the HUD's close, after another show.
    auto* cancel = ZrRttiKindCast<ZrGuiButton>(stats->GetPanelMovie()->FindChildByName(ZrConstString8("Cancel"), true));
    ASSERT_TRUE(cancel);
    ZrFlashValue none;
    none.SetNumber(0.0f);
    cancel->OnEvent(ZrGuiButton::EVENT_CLICK, &none, 1);
    EXPECT_EQ(portrait.GetLoad(), nullptr);
    m_kHud->ShowPlayerStats(stranger);
    ASSERT_NE(portrait.GetLoad(), nullptr);
    m_kHud->ClosePlayerStats();
    EXPECT_EQ(portrait.GetLoad(), nullptr);
    EXPECT_EQ(stats->GetPlayer(), 0u);
}

TEST_F(HudPortraitBarTest, ThePsychologyTabShowsTheMoodFactorsAndVicesOfHisOwnSquadsPlayersOnly)
{
    ZrPortraitBar* bar = Open(1, {66});
    ASSERT_TRUE(bar);
    ZrGuiInterfacePlayerStats2d* stats = m_kHud->GetPlayerStats();
    ZrGuiManager::Get()->UpdateStep(0.04f);
    ASSERT_TRUE(stats && stats->IsLoaded());
    const u32 player = m_kClub.m_kPlayers[0];
    const ZrUserPlayerData user = ZrPlayerData(player).GetUserPlayerData();
    ZrUserPersonState* person = user.GetUserPerson().GetState();
    ASSERT_TRUE(person);
    // Factors 10, 9 and 5 just at, just past and just past below the first threshold.
    user.SetMoodStateValue(10, 0.25f);
    user.SetMoodStateValue(9, 0.26f);
    user.SetMoodStateValue(5, -0.26f);
    struct Case
    {
        i32 m_iMood;
        const char* m_pIcon;
        const char* m_pText;
    };
    const Case cases[] = {{8, "ZR_GUI_MI_DIALOGUE_ANGRY", "ZR_GUI_PLAYER_STATS_SAD"},
                          {7, "ZR_GUI_MI_DIALOGUE_SERENE", "ZR_GUI_PLAYER_STATS_SERENE"}};
    for (const Case& c : cases) {
        person->SetVisibleMood(c.m_iMood);
        m_kHud->ShowPlayerStats(player);
        stats->SelectTab(1);
        EXPECT_EQ(stats->GetMoodIcon(), i32(ZrSettings::GetUintUnsafe(c.m_pIcon))) << c.m_iMood;
        EXPECT_EQ(std::string(stats->GetMoodTextId().CStr()), c.m_pText) << c.m_iMood;
    }
    EXPECT_EQ(stats->GetFactorFrame(0), 1);
    EXPECT_EQ(stats->GetFactorFrame(1), 2);
    EXPECT_EQ(stats->GetFactorFrame(2), 5);
    // No building offers a vice here: every bar shows its middle (states 0 to 10).
    for (u32 v = 0; v < ZrGuiInterfacePlayerStats2d::VICE_COUNT; ++v)
        EXPECT_EQ(stats->GetViceState(v), 5) << v;
    // Another club's player leaves the tab as it was.
    const u32 stranger = m_kClub.AddStranger();
    m_kHud->ShowPlayerStats(stranger);
    stats->SelectTab(1);
    EXPECT_EQ(stats->GetMoodIcon(), i32(ZrSettings::GetUintUnsafe("ZR_GUI_MI_DIALOGUE_SERENE")));
    EXPECT_EQ(stats->GetFactorFrame(1), 2);
}

TEST_F(HudLayoutsTest, ThePhaseControlShowsTheMonthAndYearAndBindsThePlannerSlots)
{
    ZrRefPtr<ZrGameTimer> timer(new ZrGameTimer());
    timer->SetDate(ZrDate(2031, 8, 8, 13, 15));
    ZrRefPtr<ZrTimeManagementComponent> clock(new ZrTimeManagementComponent());
    clock->SetGameTimer(timer.Get());
    ASSERT_TRUE(m_kLevel->AttachComponent(clock.Get()));
    m_kHud = new ZrGuiInterfaceGameHUD(m_kLevel.Get());
    ZrGuiManager::Get()->OpenInterface(m_kHud.Get());
    ZrGuiManager::Get()->UpdateStep(0.04f);
    ZrGuiMovie* phase = m_kHud->GetMovie(ZrLabel8("GuiHUDPhaseControl"));
    ASSERT_TRUE(phase);
    std::string month;
    const ZrString16 wide = ZrDate(2031, 8, 8).GetMonthName(2);
    for (u32 i = 0; i < wide.Length(); ++i)
        month += char(wide.CStr()[i]);
    EXPECT_FALSE(month.empty());
    EXPECT_EQ(Node(phase, "PhaseLabel").m_strShownText, month + " 2031");
    // Every slot's hint listens to the pointer.
    for (const char* hint : {"hintImput1", "hintImput2", "hintImput3", "hintImput4"}) {
        const ZrFxNodeInfo info = Node(phase, hint);
        EXPECT_TRUE(info.m_kListeners.count(4) && info.m_kListeners.count(5)) << hint;
    }
    // The time-control button's click opens the planner.
    auto* control = ZrRttiKindCast<ZrGuiWidget>(phase->FindChildByName(ZrConstString8("TimeControlButton"), true));
    ASSERT_TRUE(control);
    ZrFlashValue zero;
    zero.SetNumber(0.0f);
    control->OnEvent(516, &zero, 1);
    EXPECT_TRUE(m_kHud->IsPlannerOpen());
    m_kLevel->DetachAllComponents(false);
}

// A multi-icon number written by key before the HUD opens is the frame its weather icon shows in the movie (the
// number times the frames of an icon: one, as its layout gives, so that frame n of the weather strip is icon n), and
// the default number shows another.
TEST_F(HudLayoutsTest, AWeatherIconNumberWrittenByKeyBeforeTheHudOpensIsTheFrameItsMovieShows)
{
    ZrRefPtr<ZrGameTimer> timer(new ZrGameTimer());
    timer->SetDate(ZrDate(2031, 8, 8, 13, 0));
    ZrRefPtr<ZrTimeManagementComponent> clock(new ZrTimeManagementComponent());
    clock->SetGameTimer(timer.Get());
    ASSERT_TRUE(m_kLevel->AttachComponent(clock.Get()));
    ZrRefPtr<ZrWeatherManager> weather(new ZrWeatherManager());
    ASSERT_TRUE(m_kLevel->AttachComponent(weather.Get()));
    ASSERT_EQ(weather->GetWeather(), 0u) << "clear sky at noon";
    const char* const KEY = "ZR_GUI_MI_WEATHER_CLEAR_SKY";
    const u32 defaultIcon = ZrSettings::GetUintUnsafe(KEY);
    auto shownFrame = [this](u32 icon) {
        m_kHud = new ZrGuiInterfaceGameHUD(m_kLevel.Get());
        ZrGuiManager::Get()->OpenInterface(m_kHud.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        ZrGuiMovie* phase = m_kHud->GetMovie(ZrLabel8("GuiHUDPhaseControl"));
        EXPECT_TRUE(phase);
        if (!phase)
            return 0u;
        auto* multi =
            ZrRttiKindCast<ZrGuiMultiIcon>(phase->FindChildByName(ZrConstString8("weatherMultiIcon"), true));
        EXPECT_TRUE(multi);
        if (multi) {
            EXPECT_EQ(multi->GetCurrentIcon(), i32(icon));
            EXPECT_EQ(multi->GetFramesPerIcon(), 1u);
        }
        // The runtime keeps the frame a multi-icon was told to show (its property 0x10000).
        const ZrFxNodeInfo info = Node(phase, "weatherMultiIcon");
        const auto shown = info.m_kProperties.find(0x10000);
        EXPECT_TRUE(shown != info.m_kProperties.end());
        const u32 frame = shown != info.m_kProperties.end() ? u32(shown->second.GetNumber()) : 0u;
        ZrGuiManager::Get()->CloseInterface(m_kHud.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        m_kHud = nullptr;
        return frame;
    };
    const u32 before = shownFrame(defaultIcon);
    ASSERT_TRUE(ZrSettings::SetUint(KEY, ZrSettings::RIGHTS_CONFIG, defaultIcon + 2));
    const u32 after = shownFrame(defaultIcon + 2);
    ASSERT_TRUE(ZrSettings::SetUint(KEY, ZrSettings::RIGHTS_CONFIG, defaultIcon));
    EXPECT_EQ(before, defaultIcon);
    EXPECT_EQ(after, defaultIcon + 2);
    m_kLevel->DetachAllComponents(false);
}

namespace
{
class HudCountingAction : public ZrToastAction
{
public:
    HudCountingAction(ZrToastManager* manager, u32* runs) : ZrToastAction(manager), m_pRuns(runs) {}
    void Execute() override { ++*m_pRuns; }
    u32* m_pRuns;
};
} // namespace

// A raised toast shows in the first pop-up with its text; a click of its icon button runs the toast's action.
TEST_F(HudLayoutsTest, ARaisedToastShowsInTheFirstPopUpAndItsIconButtonRunsItsAction)
{
    ZrRefPtr<ZrToastManager> toasts(new ZrToastManager());
    ASSERT_TRUE(m_kLevel->AttachComponent(toasts.Get()));
    m_kHud = new ZrGuiInterfaceGameHUD(m_kLevel.Get());
    ZrGuiManager::Get()->OpenInterface(m_kHud.Get());
    ZrGuiManager::Get()->UpdateStep(0.04f);
    m_kHud->SetNotificationsActive(true);
    u32 runs = 0;
    const u32 id = toasts->AddToast(ZrConstString16(u"Training starts"), new HudCountingAction(toasts.Get(), &runs), 0,
                                    ZrToast::ONSCREEN_TIME, ZrToast::NONE, true);
    for (u32 i = 0; i < 4; ++i)
        ZrGuiManager::Get()->UpdateStep(0.04f);
    const ZrGuiInterfaceGameHUD::PopUp& first = m_kHud->GetPopUp(0);
    ASSERT_EQ(first.m_uToast, id);
    ASSERT_TRUE(first.m_kMovie && first.m_kMovie->GetFlashMovie());
    EXPECT_TRUE(first.m_kMovie->GetFlashMovie()->IsVisible());
    EXPECT_FALSE(m_kHud->GetPopUp(1).m_kMovie->GetFlashMovie()->IsVisible()) << "one toast, one pop-up";
    const ZrFxNodeInfo icon = Node(first.m_kMovie.Get(), "popUpNotificationIconButton");
    ASSERT_EQ(icon.m_kProperties.count(512), 1u);
    EXPECT_EQ(icon.m_kProperties.at(512), ZrFxValue::String("Training starts"));
    // The movie draws the text in its label beside the icon button.
    ASSERT_NE(first.m_pTextLabel, nullptr);
    EXPECT_TRUE(first.m_pTextLabel->GetText() == ZrString16(u"Training starts"));
    auto* button = ZrRttiKindCast<ZrGuiButton>(first.m_pIconButton);
    ASSERT_TRUE(button);
    ZrFlashValue left;
    left.SetNumber(0.0f);
    button->OnEvent(ZrGuiButton::EVENT_CLICK, &left, 1);
    EXPECT_EQ(runs, 1u);
    EXPECT_EQ(toasts->FindToast(id)->m_fRemainingTime, 0.0f) << "the clicked toast goes";
    m_kLevel->DetachAllComponents(false);
}

// While a modal window is up the HUD is paused and its pop-ups collapse: a collapsed pop-up is not drawn, so no toast
// stands over the window's buttons (its Close at the top right); one raised meanwhile waits. The window's close opens
// them again.
TEST_F(HudLayoutsTest, PopUpsCollapseOutOfTheWayWhileAModalWindowPausesTheHud)
{
    ZrRefPtr<ZrToastManager> toasts(new ZrToastManager());
    ASSERT_TRUE(m_kLevel->AttachComponent(toasts.Get()));
    m_kHud = new ZrGuiInterfaceGameHUD(m_kLevel.Get());
    ZrGuiManager::Get()->OpenInterface(m_kHud.Get());
    ZrGuiManager::Get()->UpdateStep(0.04f);
    m_kHud->SetNotificationsActive(true);
    const auto step = [this](u32 passes) {
        for (u32 i = 0; i < passes; ++i) {
            m_kHud->AdvanceClock(0.04f);
            ZrGuiManager::Get()->UpdateStep(0.04f);
        }
    };
    const auto shown = [this](u32 i) { return m_kHud->GetPopUp(i).m_kMovie->GetFlashMovie()->IsVisible(); };
    toasts->AddToast(ZrConstString16(u"Training starts"), nullptr, 0, ZrToast::ONSCREEN_TIME, ZrToast::NONE, true);
    step(30);
    ASSERT_TRUE(shown(0));
    EXPECT_EQ(m_kHud->GetPopUp(0).m_uState, u32(ZrGuiInterfaceGameHUD::POPUP_OPEN));

    m_kHud->SetPaused(true);
    step(30);
    EXPECT_EQ(m_kHud->GetPopUp(0).m_uState, u32(ZrGuiInterfaceGameHUD::POPUP_COLLAPSED));
    EXPECT_FALSE(shown(0)) << "a collapsed pop-up over the window";
    toasts->AddToast(ZrConstString16(u"Market opens"), nullptr, 0, ZrToast::ONSCREEN_TIME, ZrToast::NONE, true);
    step(30);
    EXPECT_FALSE(shown(1)) << "a toast raised under the window";
    m_kHud->ShowMovies(true);
    EXPECT_FALSE(shown(0) || shown(1)) << "showing the HUD's movies keeps collapsed pop-ups hidden";

    m_kHud->SetPaused(false);
    step(30);
    for (u32 i = 0; i < 2; ++i) {
        EXPECT_EQ(m_kHud->GetPopUp(i).m_uState, u32(ZrGuiInterfaceGameHUD::POPUP_OPEN)) << i;
        EXPECT_TRUE(shown(i)) << i;
    }
    EXPECT_FALSE(shown(2)) << "two toasts, two pop-ups";
    m_kLevel->DetachAllComponents(false);
}

namespace
{
// The grounds' 3D statistics panel over its bundled layout, opened as the grounds' GUI manager opens it.
class PlayerStats3dTest : public HudPortraitBarTest
{
protected:
    void SetUp() override
    {
        HudPortraitBarTest::SetUp();
        const std::string source = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : {"Flash/Gui/GuiPlayerStats3d.xml", "Flash/GuiPlayerStats3d.gfx"})
            WriteFile(Work() / file, ReadFile(source + "/" + file));
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
    void TearDown() override
    {
        if (m_kStats)
            ZrGuiManager::Get()->CloseInterface(m_kStats.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        m_kStats = nullptr;
        HudPortraitBarTest::TearDown();
    }
    ZrGuiInterfacePlayerStats3d* Open()
    {
        m_kStats = new ZrGuiInterfacePlayerStats3d();
        m_kStats->SetLevel(m_kLevel.Get());
        ZrGuiManager::Get()->OpenInterface(m_kStats.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        return m_kStats.Get();
    }
    ZrRefPtr<ZrGuiInterfacePlayerStats3d> m_kStats;
};
} // namespace

// Its load completes hidden, with the panel bound to the layout's "PlayerStatistics" window, its movie on a pick model
// and close on cancel cleared. A user player's data goes to the movie with the psychology tab on; the tab chosen is
// the owner's stored tab, and the next player opens on it (another club's player: his history, the psychology tab
// off). Cancel hides the panel and lets go of the portrait, and the panel stays open for the next player.
TEST_F(PlayerStats3dTest, ThePanelLoadsHiddenShowsAPlayerOnTheStoredTabAndItsCancelOnlyHidesIt)
{
    m_kClub.Make(2, {66});
    ZrGuiInterfacePlayerStats3d* stats = Open();
    ASSERT_EQ(stats->GetStatus(), ZrGuiInterface::COMPLETED);
    EXPECT_FALSE(stats->IsLayoutMissing());
    ZrPlayerStatsPanel& panel = stats->GetPanel();
    ASSERT_TRUE(panel.IsInitialized()) << "bound to the layout's window";
    EXPECT_FALSE(stats->IsVisible()) << "completed hidden";
    EXPECT_FALSE(panel.IsCloseOnCancel());
    EXPECT_EQ(stats->GetItemCount(), 1u) << "the movie on its pick model";

    const u32 player = m_kClub.m_kPlayers[0];
    ZrPlayersDataTable::SetSurname(player, ZrConstString16(u"Tovst"));
    stats->SetPlayer(player);
    stats->SetVisible(true);
    ASSERT_EQ(panel.GetLastPlayerData().size(), ZrPlayerStatsPanel::PLAYER_DATA_COUNT);
    EXPECT_TRUE(ZrSameText(panel.GetLastPlayerData()[0].GetString(), ZrConstString16(u"Tovst")));
    EXPECT_FALSE(panel.GetLastPlayerData()[22].GetBool()) << "the user's own squad";
    EXPECT_FALSE(panel.IsPsychologyDisabled());
    EXPECT_GE(panel.GetLastAttributes().size(), ZrPlayerStatsPanel::STAT_ITEM_COUNT * 4 + 1)
        << "the attributes tab first";
    EXPECT_TRUE(Node(stats->GetPanelMovie(), "PlayerStatistics.AttributesPanel").m_bVisible);
    stats->Update();

    // The history tab, clicked as the movie sends it: the owner stores it.
    ZrFlashValue left;
    left.SetNumber(0.0f);
    auto* tab = ZrRttiKindCast<ZrGuiButton>(stats->GetPanelMovie()->FindChildByName(ZrConstString8("RightButton"), true));
    ASSERT_TRUE(tab);
    tab->OnEvent(ZrGuiButton::EVENT_CLICK, &left, 1);
    EXPECT_EQ(stats->GetStoredTab(), ZrPlayerStatsPanel::TAB_HISTORY);
    const u32 stranger = m_kClub.AddStranger();
    stats->SetPlayer(stranger);
    EXPECT_EQ(panel.GetPlayer(), stranger);
    EXPECT_EQ(panel.GetTab(), ZrPlayerStatsPanel::TAB_HISTORY) << "the next player opens on the stored tab";
    EXPECT_TRUE(panel.GetLastHistory().empty()) << "his history, of no record";
    EXPECT_TRUE(panel.IsPsychologyDisabled());
    EXPECT_TRUE(panel.GetLastPlayerData()[2].GetBool());
    EXPECT_TRUE(Node(stats->GetPanelMovie(), "PlayerStatistics.CentralButton").m_bDisabled);
    EXPECT_TRUE(Node(stats->GetPanelMovie(), "PlayerStatistics.HistoryScrollingList").m_bVisible);
    EXPECT_FALSE(Node(stats->GetPanelMovie(), "PlayerStatistics.AttributesPanel").m_bVisible);

    // Cancel, as the movie's button sends it.
    auto* cancel = ZrRttiKindCast<ZrGuiButton>(stats->GetPanelMovie()->FindChildByName(ZrConstString8("Cancel"), true));
    ASSERT_TRUE(cancel);
    EXPECT_NE(panel.GetPortrait().GetLoad(), nullptr) << "his portrait object";
    cancel->OnEvent(ZrGuiButton::EVENT_CLICK, &left, 1);
    EXPECT_FALSE(stats->IsVisible());
    EXPECT_EQ(panel.GetPortrait().GetLoad(), nullptr) << "let go of";
    ZrGuiManager::Get()->UpdateStep(0.04f);
    EXPECT_TRUE(ZrGuiManager::Get()->IsOpen(stats)) << "open for the next player";
}
