// ZrGuiInterfaceGameHUD: loading, the time controls and triggers, the phase indicators (written only on change), the
// toast pop-ups and their synchronisation, and the shared mood and vice lookups.
#include "screens/club/ZrGuiInterfaceGameHUD.h"

#include "app/ZrEngineApplication.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrLevel.h"
#include "app/ZrScreen.h"
#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrScheduledEvents.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/managers/ZrScheduledEventManager.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "career/managers/ZrWeatherManager.h"
#include "club/progress/ZrTutorialTipManager.h"
#include "club/toasts/ZrToastManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrUserSquadData.h"
#include "db/ZrDbTable.h"
#include "game/flow/ZrGameDirector.h"
#include "game/flow/ZrPhaseDirector.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiRegistrations.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiTimeControlButton.h"
#include "match/ZrGameEvents.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrSceneNames.h"
#include "screens/club/ZrDragAndDropComponent.h"
#include "screens/club/ZrGuiInterfaceGameEvents.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/club/ZrGuiWidgetHelpers.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "screens/match/ZrGuiInterfacePlayerStats.h"
#include "screens/match/ZrPortraitBar.h"
#include "screens/training/ZrGuiTrainingScreens.h"
#include "training/ZrTrainingExerciseManager.h"
#include "world/ZrPersonsContextComponent.h"

#include <cstdio>
#include <string>

namespace
{
// A level component the HUD asks for every update, kept until it leaves the level.
template <class T>
T* FindKeptComponent(ZrRefPtr<T>& kept, ZrLevel* level)
{
    if (!level)
        return nullptr;
    kept = static_cast<T*>(level->GetComponentByRtti(T::GetStaticRtti()));
    return kept.Get();
}
// The kept one answers inline: the HUD asks every sub-step, and the level's search runs only when it left.
template <class T>
inline T* KeptComponent(ZrRefPtr<T>& kept, ZrLevel* level)
{
    T* component = kept.Get();
    if (level && component && component->GetOwner() == level)
        return component;
    return FindKeptComponent(kept, level);
}
} // namespace

namespace
{
constexpr u32 CAT = ZrSettings::CATEGORY_TUNABLE;
ZR_SETTING_UINT(s_uFastForwardSpeed, "ZR_GAME_PHASECONTROLLER_FASTFORWARDSPEED", CAT, 8u);
ZR_SETTING_UCS2(s_strDisableOn, "ZR_GAME_PHASECONTROLLER_DISABLEON", CAT, u"DisableOn");
ZR_SETTING_UCS2(s_strDisableOff, "ZR_GAME_PHASECONTROLLER_DISABLEOFF", CAT, u"DisableOff");
ZR_SETTING_UINT(s_uDayHour, "ZR_GAME_PHASECONTROLLER_USE_DAY_WEATHER_ICONS_HOUR", CAT, 6u);
ZR_SETTING_UINT(s_uNightHour, "ZR_GAME_PHASECONTROLLER_USE_NIGHT_WEATHER_ICONS_HOUR", CAT, 18u);
ZR_SETTING_UINT(s_uRedHour, "ZR_GAME_PHASECONTROLLER_BAR_BECOMES_RED_HOUR", CAT, 21u);
ZR_SETTING_UINT(s_uRedMinute, "ZR_GAME_PHASECONTROLLER_BAR_BECOMES_RED_MINUTE", CAT, 36u);
ZR_SETTING_UINT(s_uBlinkHour, "ZR_GAME_PHASECONTROLLER_BAR_BLINKS_HOUR", CAT, 21u);
ZR_SETTING_UINT(s_uBlinkMinute, "ZR_GAME_PHASECONTROLLER_BAR_BLINKS_MINUTE", CAT, 36u);
ZR_SETTING_UINT(s_uToastHour, "ZR_GAME_TRAINING_IS_OVER_TOAST_TIME_HOUR", CAT, 17u);
ZR_SETTING_UINT(s_uToastMinute, "ZR_GAME_TRAINING_IS_OVER_TOAST_TIME_MINUTE", CAT, 50u);
ZR_SETTING_UINT(s_uMessageHour, "ZR_GAME_TRAINING_IS_OVER_MESSAGE_TIME_HOUR", CAT, 18u);
ZR_SETTING_UINT(s_uMessageMinute, "ZR_GAME_TRAINING_IS_OVER_MESSAGE_TIME_MINUTE", CAT, 0u);
ZR_SETTING_UCS2(s_strTrainingOverToast, "ZR_GAME_PHASECONTROLLER_TRAINING_OVER_TOAST", CAT, u"TrainingOver");
ZR_SETTING_UINT(s_uMaxCalendarDays, "ZR_GUI_INTERFACE_MAXCALENDARDAYS", CAT, 4u);
ZR_SETTING_UINT(s_uMiBlink, "ZR_GUI_MI_BLINK", CAT, 1u);
ZR_SETTING_UCS2(s_strTransferToast4, "ZR_GAME_PHASECONTROLLER_TRANSFERMARKET_4_TOAST", CAT, u"TransferMarket4Days");
ZR_SETTING_UCS2(s_strTransferToast3, "ZR_GAME_PHASECONTROLLER_TRANSFERMARKET_3_TOAST", CAT, u"TransferMarket3Days");
ZR_SETTING_UCS2(s_strTransferToast2, "ZR_GAME_PHASECONTROLLER_TRANSFERMARKET_2_TOAST", CAT, u"TransferMarket2Days");
ZR_SETTING_UCS2(s_strTransferToast1, "ZR_GAME_PHASECONTROLLER_TRANSFERMARKET_1_TOAST", CAT, u"TransferMarket1Days");
ZR_SETTING_UINT(s_uMiPreMatch, "ZR_GUI_MI_PRE_MATCH", CAT, 1u);
ZR_SETTING_UINT(s_uMiNationCup, "ZR_GUI_MI_NATION_CUP", CAT, 1u);
ZR_SETTING_UINT(s_uMiInternationCup, "ZR_GUI_MI_INTERNATION_CUP", CAT, 2u);
ZR_SETTING_UINT(s_uMiAll, "ZR_GUI_MI_ALL", CAT, 3u);
ZR_SETTING_UINT(s_uMiLeague, "ZR_GUI_MI_LEAGUE", CAT, 4u);
ZR_SETTING_UINT(s_uMiWeatherClear, "ZR_GUI_MI_WEATHER_CLEAR_SKY", CAT, 1u);
ZR_SETTING_UINT(s_uMiWeatherCloudy, "ZR_GUI_MI_WEATHER_CLOUDY", CAT, 2u);
ZR_SETTING_UINT(s_uMiWeatherFoggy, "ZR_GUI_MI_WEATHER_FOGGY", CAT, 3u);
ZR_SETTING_UINT(s_uMiWeatherRainy, "ZR_GUI_MI_WEATHER_RAINY", CAT, 4u);
ZR_SETTING_UINT(s_uMiWeatherStormy, "ZR_GUI_MI_WEATHER_STORMY", CAT, 5u);
ZR_SETTING_UINT(s_uMiWeatherSnowy, "ZR_GUI_MI_WEATHER_SNOWY", CAT, 6u);
ZR_SETTING_UINT(s_uMiWeatherMoon, "ZR_GUI_MI_WEATHER_MOON", CAT, 7u);
ZR_SETTING_UINT(s_uMiWeatherMoonCloudy, "ZR_GUI_MI_WEATHER_MOON_CLOUDY", CAT, 8u);
ZR_SETTING_FLOAT(s_fHudScale, "ZR_GUI_GAME_HUD_MOVIE_SCALE", CAT, 0.79f);
ZR_SETTING_FLOAT(s_fPopUpPosition, "ZR_GUI_GAME_HUD_POPUP_POSITION", CAT, 0.15f);
ZR_SETTING_ASCII(s_strToastSound, "ZR_TOAST_SOUND", CAT, "SOUND_TOAST");
ZR_SETTING_UINT(s_uMiDialogueDepressed, "ZR_GUI_MI_DIALOGUE_DEPRESSED", CAT, 97u);
ZR_SETTING_UINT(s_uMiDialogueSad, "ZR_GUI_MI_DIALOGUE_SAD", CAT, 100u);
ZR_SETTING_UINT(s_uMiDialogueUnmotivated, "ZR_GUI_MI_DIALOGUE_UNMOTIVATED", CAT, 102u);
ZR_SETTING_UINT(s_uMiDialogueNeutral, "ZR_GUI_MI_DIALOGUE_NEUTRAL", CAT, 96u);
ZR_SETTING_UINT(s_uMiDialogueSerene, "ZR_GUI_MI_DIALOGUE_SERENE", CAT, 101u);
ZR_SETTING_UINT(s_uMiDialogueHappy, "ZR_GUI_MI_DIALOGUE_HAPPY", CAT, 99u);
ZR_SETTING_UINT(s_uMiDialogueEnthusiastic, "ZR_GUI_MI_DIALOGUE_ENTHUSIASTIC", CAT, 98u);
ZR_SETTING_UINT(s_uMiDialogueAngry, "ZR_GUI_MI_DIALOGUE_ANGRY", CAT, 2u);

// The vice filter frames, [vice][0 addiction, 1 sweet spot, 2 desire], vices in code order 64 to 69.
#define ZR_VICE_FILTER(v, k) ZR_SETTING_UINT(s_uViceFilter##v##k, "ZR_GUI_MI_ACTIVITY_FILTER_" #v "_" #k, CAT, 0u)
#define ZR_VICE_FILTERS(v) ZR_VICE_FILTER(v, ADDICTION); ZR_VICE_FILTER(v, SWEETSPOT); ZR_VICE_FILTER(v, DESIRE)
ZR_VICE_FILTERS(FOOD);
ZR_VICE_FILTERS(ALCOHOL);
ZR_VICE_FILTERS(SEX);
ZR_VICE_FILTERS(PARTY_LIFE);
ZR_VICE_FILTERS(GAMBLING);
ZR_VICE_FILTERS(EGOTISM);
#define ZR_VICE_ROW(v) {&s_uViceFilter##v##ADDICTION, &s_uViceFilter##v##SWEETSPOT, &s_uViceFilter##v##DESIRE}
const u32* const VICE_FRAMES[6][3] = {ZR_VICE_ROW(FOOD),       ZR_VICE_ROW(ALCOHOL),  ZR_VICE_ROW(SEX),
                                      ZR_VICE_ROW(PARTY_LIFE), ZR_VICE_ROW(GAMBLING), ZR_VICE_ROW(EGOTISM)};

// Declared in the order of the triggers table, so the trigger list holds them in its reverse.
ZrInputTriggerName s_kSecondaryContext("INTERFACE_SECONDARY_CONTEXT");
ZrInputTriggerName s_kMultPrev("PLAYGROUNDSCREEN_SET_SCREEN_TIME_MULT_PREV");
ZrInputTriggerName s_kMultNext("PLAYGROUNDSCREEN_SET_SCREEN_TIME_MULT_NEXT");
ZrInputTriggerName s_kMult1("PLAYGROUNDSCREEN_SET_SCREEN_TIME_MULT_1");
ZrInputTriggerName s_kMult2("PLAYGROUNDSCREEN_SET_SCREEN_TIME_MULT_2");
ZrInputTriggerName s_kMult5("PLAYGROUNDSCREEN_SET_SCREEN_TIME_MULT_5");
ZrInputTriggerName s_kMult10("PLAYGROUNDSCREEN_SET_SCREEN_TIME_MULT_10");
ZrInputTriggerName s_kMult20("PLAYGROUNDSCREEN_SET_SCREEN_TIME_MULT_20");
ZrInputTriggerName s_kMult50("PLAYGROUNDSCREEN_SET_SCREEN_TIME_MULT_50");
ZrInputTriggerName s_kMult100("PLAYGROUNDSCREEN_SET_SCREEN_TIME_MULT_100");
ZrInputTriggerName s_kSkipPhase("PLAYGROUNDSCREEN_SKIP_TO_NEXT_PHASE");
ZrInputTriggerName s_kSkipPlaygroundPhase("PLAYGROUNDSCREEN_SKIP_TO_NEXT_PLAYGROUND_PHASE");
const ZrInputTriggerName* const TIME_TRIGGERS[ZrGuiInterfaceGameHUD::TRIGGER_COUNT] = {
    &s_kMultPrev, &s_kMultNext, &s_kMult1,  &s_kMult2,    &s_kMult5,          &s_kMult10,
    &s_kMult20,   &s_kMult50,   &s_kMult100, &s_kSkipPhase, &s_kSkipPlaygroundPhase};

const char16_t* const PHASE_MOVIE = u"Flash\\Gui\\HUD\\GuiHUDPhaseControl.xml";
const char16_t* const PICS_MOVIE = u"Flash\\Gui\\HUD\\GuiHUDPlayerPics.xml";
const char16_t* const POPUP_MOVIE = u"Flash\\Gui\\Common\\ZrGuiPop-upNotificationPanel\\ZrGuiPop-upNotification.xml";
const char16_t* const COUNTER_MOVIE =
    u"Flash\\Gui\\Common\\ZrGuiPop-upNotificationPanel\\ZrGuiRowTotPop-upNotification.xml";
constexpr u32 PROPERTY_PRESSED = 513;
constexpr u32 PROPERTY_ICON_TEXT = 512;
// A pop-up animation is taken to last this long on the GUI clock (the movie's own end event ends it sooner).
constexpr f32 POPUP_ANIMATION_SECONDS = 0.5f;

ZrGuiWidget* FindWidget(ZrGuiMovie* movie, const char* name)
{
    return movie ? ZrRttiKindCast<ZrGuiWidget>(movie->FindChildByName(ZrConstString8(name), true)) : nullptr;
}

void ClickHandler(void* object, ZrGuiWidget* widget, i32 value);
void TimeControlHandler(void* object, ZrGuiWidget* widget, i32 value);
void SlotOverHandler(void* object, ZrGuiWidget* widget, i32 value);
void SlotOutHandler(void* object, ZrGuiWidget* widget, i32 value);
// The screens' widget-handler mask.
constexpr u32 HUD_HANDLER_MASK = 959;
constexpr i32 BAR_STEPS = 1000;

void HudPost(ZrEventMessage message, i32 priority)
{
    message.SetPriority(priority);
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || !events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

// A calendar event is of a kind when its name or its type names it; the user's matches keep the type "UserMatch"
// when the season renames them after their squads.
bool IsEventOf(const ZrScheduledEventInformation& event, const char16_t* kind)
{
    return event.m_strScheduledEventName == ZrConstString16(kind) || event.m_strScheduledEventType == ZrConstString16(kind);
}

// The slot number (from 1) in a planner widget's name, 0 when it has none.
u32 SlotNumber(const ZrString8& name)
{
    u32 n = 0;
    for (const char* c = name.CStr(); *c; ++c)
        if (*c >= '0' && *c <= '9')
            n = n * 10 + u32(*c - '0');
    return n;
}

void ShowMovie(ZrGuiMovie* movie, bool visible)
{
    if (movie && movie->GetFlashMovie())
        movie->GetFlashMovie()->SetVisible(visible);
}

bool IsMovieShown(const ZrGuiMovie* movie)
{
    return movie && movie->GetFlashMovie() && movie->GetFlashMovie()->IsVisible();
}

// One string argument to an ActionScript function of the movie.
void InvokeWithText(ZrGuiMovie* movie, const char* function, const ZrStringBase16& text)
{
    if (!movie || !movie->GetFlashMovie())
        return;
    ZrFlashValue argument;
    argument.SetString(text);
    movie->GetFlashMovie()->Invoke(ZrConstString8(function), &argument, 1);
}

void BuildGameHud(ZrRttiGenericClass* type)
{
    (void)type;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceGameHUD, "ZrGuiInterfaceGameHUD", ZrGui2dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiInterfaceGameHUD, 6, BuildGameHud)

ZrGuiInterfaceGameHUD::ZrGuiInterfaceGameHUD(ZrLevel* level) : m_pLevel(level)
{
    SetName(ZrString8("GameHud"));
}

ZrGuiInterfaceGameHUD::~ZrGuiInterfaceGameHUD()
{
    Subscribe(false);
    ConnectTips(false);
}

//-----------------------------------------------------------------------------
// Load and unload
//-----------------------------------------------------------------------------

void ZrGuiInterfaceGameHUD::Subscribe(bool on)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || on == m_bSubscribed)
        return;
    m_bSubscribed = on;
    const struct
    {
        ZrEventId* m_pId;
        void (*m_pFunction)(void*, const ZrEventMessage&);
    } links[] = {{&g_kEventGameClearSkipPhaseButtonState, &OnClearSkipPhase},
                 {&g_kEventGameStartOfPlaygroundDay, &OnStartOfPlaygroundDay},
                 {&g_kEventEngineLevelLoaded, &OnLevelLoaded}};
    for (const auto& link : links) {
        if (on)
            events->Subscribe(link.m_pId, ZrEventDelegate{this, link.m_pFunction});
        else
            events->Unsubscribe(link.m_pId, ZrEventDelegate{this, link.m_pFunction});
    }
}

bool ZrGuiInterfaceGameHUD::Initialise()
{
    Subscribe(true);
    m_kPhaseMovie = LoadGuiFile(ZrPath(PHASE_MOVIE));
    m_kPicsMovie = LoadGuiFile(ZrPath(PICS_MOVIE));
    if (!m_kPhaseMovie || !m_kPicsMovie)
        return false;
    m_kPortraitBar = new ZrPortraitBar();
    // The user's squad of the running career (none: an empty strip).
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    const ZrSquadData squad = user.IsNull() ? ZrSquadData() : user.GetSquad();
    if (!m_kPortraitBar->Initialize(m_kPicsMovie.Get(), squad)) {
        m_kPortraitBar = nullptr;
        return false;
    }
    ConnectPortraitBar(true);
    for (u32 i = 0; i <= NOTIFICATION_COUNT; ++i) {
        PopUp& popUp = m_aPopUps[i];
        popUp.m_kMovie = LoadGuiFile(ZrPath(i < NOTIFICATION_COUNT ? POPUP_MOVIE : COUNTER_MOVIE));
        popUp.m_pAnimationManager = FindWidget(popUp.m_kMovie.Get(), "AnimationManager");
        if (!popUp.m_kMovie || !popUp.m_pAnimationManager)
            return false;
        // A pop-up shows only while it holds a toast (or the counter a number).
        ShowMovie(popUp.m_kMovie.Get(), false);
        if (ZrFlashMovie* flash = popUp.m_kMovie->GetFlashMovie())
            flash->AddFsCommandDelegate(ZrConstString16(u"OnEndAnimation"), this, &OnPopUpAnimationEnded);
        if (i < NOTIFICATION_COUNT) {
            popUp.m_pIconButton = FindWidget(popUp.m_kMovie.Get(), "popUpNotificationIconButton");
            popUp.m_pCloseButton = FindWidget(popUp.m_kMovie.Get(), "closeButton");
            popUp.m_pTextLabel = ZrRttiKindCast<ZrGuiLabel>(FindWidget(popUp.m_kMovie.Get(), "popUpNotificationText"));
            for (ZrGuiWidget* button : {popUp.m_pIconButton, popUp.m_pCloseButton})
                if (ZrGuiButton* b = ZrRttiKindCast<ZrGuiButton>(button))
                    b->AddButtonHandler(ZrGuiButton::EVENT_CLICK, ZrGuiHandler{this, &ClickHandler}, 33);
        } else {
            m_pCounterLabel = ZrRttiKindCast<ZrGuiLabel>(FindWidget(popUp.m_kMovie.Get(), "TotNotificationLabel"));
        }
    }
    BindPhaseWidgets();
    RefreshWeather();
    OpenAll();
    ConnectTips(true);
    m_kPlayerStats = new ZrGuiInterfacePlayerStats2d();
    m_kPlayerStats->Prepare();
    m_kPlayerStats->SetLevel(m_pLevel);
    m_kPlayerStats->m_kClosed.Add(ZrDelegate(this, &OnStatsClosed));
    if (ZrGuiManager* gui = ZrGuiManager::Get())
        gui->OpenInterface(m_kPlayerStats.Get());
    return true;
}

void ZrGuiInterfaceGameHUD::BindPhaseWidgets()
{
    ZrGuiMovie* movie = m_kPhaseMovie.Get();
    m_pTimeControlButton = ZrRttiKindCast<ZrGuiTimeControlButton>(FindWidget(movie, "TimeControlButton"));
    m_pPlayButton = FindWidget(movie, "PlayBtn");
    m_pLegendButton = FindWidget(movie, "PhaseControlLegendButton");
    m_pFastButton = FindWidget(movie, "FastBtn");
    m_pPhaseLabel = ZrRttiKindCast<ZrGuiLabel>(FindWidget(movie, "PhaseLabel"));
    m_pTimeFlowButton = ZrRttiKindCast<ZrGuiButton>(FindWidget(movie, "TimeFlowButton"));
    m_pIndicatorBlue = FindWidget(movie, "IndicatorBlue");
    m_pIndicatorRed = FindWidget(movie, "IndicatorRed");
    m_pBlinkPhase = FindWidget(movie, "blinkPhase");
    m_pWeatherText = ZrRttiKindCast<ZrGuiLabel>(FindWidget(movie, "weatherText"));
    m_pWeatherIcon = ZrRttiKindCast<ZrGuiMultiIcon>(FindWidget(movie, "weatherMultiIcon"));
    for (ZrGuiWidget* widget : {m_pPlayButton, m_pLegendButton, m_pFastButton,
                                static_cast<ZrGuiWidget*>(m_pTimeFlowButton)})
        if (ZrGuiButton* button = ZrRttiKindCast<ZrGuiButton>(widget))
            button->AddButtonHandler(ZrGuiButton::EVENT_CLICK, ZrGuiHandler{this, &ClickHandler});
    if (m_pTimeControlButton)
        m_pTimeControlButton->AddTimeHandler(ZrGuiTimeControlButton::EVENT_CLICK,
                                             ZrGuiHandler{this, &TimeControlHandler});
    if (m_pPlayButton)
        m_pPlayButton->SetDisabled(true);
    // The day bar in thousandths, so that its fill follows the minutes of a phase.
    for (ZrGuiWidget* bar : {m_pIndicatorBlue, m_pIndicatorRed})
        if (ZrGuiStatusIndicator* indicator = ZrRttiKindCast<ZrGuiStatusIndicator>(bar))
            indicator->SetMaximum(BAR_STEPS);
    ShowIndicator(false);
    if (ZrGuiMultiIcon* blink = ZrRttiKindCast<ZrGuiMultiIcon>(m_pBlinkPhase))
        blink->SetIcon(i32(u32(s_uMiBlink)));
    if (m_pBlinkPhase)
        m_pBlinkPhase->SetVisible(false);
    m_bBlinking = false;
    if (ZrTimeManagementComponent* time = m_pLevel ? ZrTimeManagementComponent::FindInLevel(m_pLevel) : nullptr)
        RefreshPhaseLabel(time->GetDate());
    const u32 slots = PlannerSlotCount();
    for (u32 k = 0; k < slots; ++k) {
        PlannerSlot& slot = m_aSlots[k];
        const std::string n = std::to_string(k + 1);
        slot.m_pHint = FindWidget(movie, ("hintImput" + n).c_str());
        slot.m_pMultiLine = ZrRttiKindCast<ZrGuiLabel>(FindWidget(movie, ("PlannerMultiLine" + n).c_str()));
        slot.m_pSingleLine = ZrRttiKindCast<ZrGuiLabel>(FindWidget(movie, ("PlannerSingleLine" + n).c_str()));
        slot.m_pEvent = ZrRttiKindCast<ZrGuiMultiIcon>(FindWidget(movie, ("Event" + n).c_str()));
        slot.m_pPreMatch = ZrRttiKindCast<ZrGuiMultiIcon>(FindWidget(movie, ("preMatch" + n).c_str()));
        slot.m_pMonth = ZrRttiKindCast<ZrGuiLabel>(FindWidget(movie, ("LabelPanel" + n).c_str()));
        slot.m_pPanel = FindWidget(movie, ("panel" + n).c_str());
        slot.m_kEvent = nullptr;
        if (slot.m_pHint) {
            slot.m_pHint->AddPointerOverHandler(ZrGuiHandler{this, &SlotOverHandler}, HUD_HANDLER_MASK);
            slot.m_pHint->AddPointerOutHandler(ZrGuiHandler{this, &SlotOutHandler}, HUD_HANDLER_MASK);
        }
    }
}

void ZrGuiInterfaceGameHUD::UnbindPhaseWidgets()
{
    for (ZrGuiWidget* widget : {m_pPlayButton, m_pLegendButton, m_pFastButton,
                                static_cast<ZrGuiWidget*>(m_pTimeFlowButton)})
        if (ZrGuiButton* button = ZrRttiKindCast<ZrGuiButton>(widget))
            button->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, ZrGuiHandler{this, &ClickHandler});
    if (m_pTimeControlButton)
        m_pTimeControlButton->RemoveTimeHandler(ZrGuiTimeControlButton::EVENT_CLICK,
                                                ZrGuiHandler{this, &TimeControlHandler});
    for (PlannerSlot& slot : m_aSlots) {
        if (slot.m_pHint) {
            slot.m_pHint->RemovePointerOverHandler(ZrGuiHandler{this, &SlotOverHandler}, HUD_HANDLER_MASK);
            slot.m_pHint->RemovePointerOutHandler(ZrGuiHandler{this, &SlotOutHandler}, HUD_HANDLER_MASK);
        }
        slot = PlannerSlot();
    }
    m_pTimeControlButton = nullptr;
    m_pPlayButton = m_pLegendButton = m_pFastButton = nullptr;
    m_pTimeFlowButton = nullptr;
    m_pPhaseLabel = nullptr;
    m_pIndicatorBlue = m_pIndicatorRed = m_pBlinkPhase = nullptr;
    m_pWeatherText = nullptr;
    m_pWeatherIcon = nullptr;
}

u32 ZrGuiInterfaceGameHUD::PlannerSlotCount()
{
    return s_uMaxCalendarDays < MAX_PLANNER_SLOTS ? u32(s_uMaxCalendarDays) : MAX_PLANNER_SLOTS;
}

void ZrGuiInterfaceGameHUD::RefreshPhaseLabel(const ZrDate& date)
{
    // "%1 %2": the month's full name and the year; rewritten only when the month changes, and never over the
    // end-of-season text.
    const u32 key = date.GetYear() * 12 + u32(date.GetMonth());
    if (!m_pPhaseLabel || m_bEndOfSeasonShown || key == m_uPhaseLabelMonth)
        return;
    m_uPhaseLabelMonth = key;
    m_pPhaseLabel->SetText(MonthAndYear(date));
}

ZrString16 ZrGuiInterfaceGameHUD::MonthAndYear(const ZrDate& date)
{
    ZrString16 text = date.GetMonthName(2);
    char year[16];
    std::snprintf(year, sizeof(year), " %u", unsigned(date.GetYear()));
    text.Append(ZrGuiWidget::Descriptor::Widen(ZrConstString8(year)));
    return text;
}

void ZrGuiInterfaceGameHUD::ConnectTips(bool connect)
{
    m_kTipRelay.Connect(connect ? m_pLevel : nullptr);
}

void ZrGuiInterfaceGameHUD::Detach()
{
    Subscribe(false);
    ConnectTips(false);
    for (PopUp& popUp : m_aPopUps) {
        for (ZrGuiWidget* button : {popUp.m_pIconButton, popUp.m_pCloseButton})
            if (ZrGuiButton* b = ZrRttiKindCast<ZrGuiButton>(button))
                b->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, ZrGuiHandler{this, &ClickHandler}, 33);
        if (ZrFlashMovie* flash = popUp.m_kMovie ? popUp.m_kMovie->GetFlashMovie() : nullptr)
            flash->RemoveFsCommandDelegate(ZrConstString16(u"OnEndAnimation"), this, &OnPopUpAnimationEnded);
    }
    UnbindPhaseWidgets();
    if (m_kPlayerStats) {
        m_kPlayerStats->m_kClosed.Remove(ZrDelegate(this, &OnStatsClosed));
        if (ZrGuiManager* gui = ZrGuiManager::Get())
            gui->CloseInterface(m_kPlayerStats.Get());
    }
    ConnectPortraitBar(false);
    if (m_kPortraitBar)
        m_kPortraitBar->Shutdown();
    m_kPlayerStats = nullptr;
    m_kPortraitBar = nullptr;
    m_kFocusedPlayer = nullptr;
    for (PopUp& popUp : m_aPopUps)
        popUp = PopUp();
    m_kSettled.m_bValid = false;
    m_kPhaseMovie = nullptr;
    m_kPicsMovie = nullptr;
    m_pCounterLabel = nullptr;
    m_kToastManager = nullptr;
    m_kWeather = nullptr;
    m_kPhases = nullptr;
    m_kClock = nullptr;
    m_kShownToasts.clear();
}

void ZrGuiInterfaceGameHUD::OnPopUpAnimationEnded(void* object, ZrFlashMovie* movie, const ZrString16&,
                                                  const ZrString16&)
{
    auto* self = static_cast<ZrGuiInterfaceGameHUD*>(object);
    if (movie) {
        movie->SetPlaying(false);
        movie->SetVisible(false);
    }
    for (PopUp& popUp : self->m_aPopUps)
        if (popUp.m_kMovie && popUp.m_kMovie->GetFlashMovie() == movie) {
            popUp.m_bAnimating = false;
            self->m_kSettled.m_bValid = false;
        }
}

namespace
{
void ClickHandler(void* object, ZrGuiWidget* widget, i32 value)
{
    auto* hud = static_cast<ZrGuiInterfaceGameHUD*>(object);
    if (value != 0)
        return;
    const ZrString8& name = widget->GetName();
    if (name == "PlayBtn")
        hud->OnPlayClicked();
    else if (name == "FastBtn")
        hud->OnFastClicked();
    else if (name == "TimeFlowButton")
        hud->OnTimeFlowClicked();
    else if (name == "PhaseControlLegendButton")
        hud->OnLegendClicked();
    for (u32 i = 0; i < ZrGuiInterfaceGameHUD::NOTIFICATION_COUNT; ++i) {
        if (hud->GetPopUp(i).m_pIconButton == widget)
            hud->OnPopUpIconClicked(i);
        else if (hud->GetPopUp(i).m_pCloseButton == widget)
            hud->OnPopUpCloseClicked(i);
    }
}

void TimeControlHandler(void* object, ZrGuiWidget*, i32 value)
{
    static_cast<ZrGuiInterfaceGameHUD*>(object)->OnTimeControlEvent(value);
}

void SlotOverHandler(void* object, ZrGuiWidget* widget, i32)
{
    static_cast<ZrGuiInterfaceGameHUD*>(object)->OnPlannerSlotOver(SlotNumber(widget->GetName()));
}

void SlotOutHandler(void* object, ZrGuiWidget* widget, i32)
{
    static_cast<ZrGuiInterfaceGameHUD*>(object)->OnPlannerSlotOut(SlotNumber(widget->GetName()));
}
} // namespace

void ZrGuiInterfaceGameHUD::OnClearSkipPhase(void* object, const ZrEventMessage&)
{
    static_cast<ZrGuiInterfaceGameHUD*>(object)->SetTimeFactorButtons(1);
}

void ZrGuiInterfaceGameHUD::OnStartOfPlaygroundDay(void* object, const ZrEventMessage&)
{
    static_cast<ZrGuiInterfaceGameHUD*>(object)->FillPlanner();
}

void ZrGuiInterfaceGameHUD::OnLevelLoaded(void* object, const ZrEventMessage&)
{
    static_cast<ZrGuiInterfaceGameHUD*>(object)->m_bNotificationsActive = true;
}

void ZrGuiInterfaceGameHUD::OnStatsClosed(void* object)
{
    auto* self = static_cast<ZrGuiInterfaceGameHUD*>(object);
    if (self->m_kPlayerStats)
        self->m_kPlayerStats->SetVisible(false);
    self->m_bStatsOpen = false;
}

//-----------------------------------------------------------------------------
// Time controls
//-----------------------------------------------------------------------------

void ZrGuiInterfaceGameHUD::RequestNormalTime()
{
    m_TimeFactorRequested.Invoke(1);
}

void ZrGuiInterfaceGameHUD::OnPlayClicked()
{
    m_TimeFactorRequested.Invoke(1);
}

void ZrGuiInterfaceGameHUD::OnFastClicked()
{
    m_TimeFactorRequested.Invoke(s_uFastForwardSpeed);
}

void ZrGuiInterfaceGameHUD::OnLegendClicked()
{
    m_LegendRequested.Invoke0();
}

void ZrGuiInterfaceGameHUD::OnTimeFlowClicked()
{
    const bool flowed = m_bTimeFlows;
    m_bTimeFlows = !flowed;
    // The pause follows the old value: a flowing time stops.
    if (ZrScreen* screen = m_pLevel ? m_pLevel->GetScreen() : nullptr)
        screen->SetLogicPause(flowed);
    InvokeWithText(m_kPhaseMovie.Get(), "_root.TimeFlowPanel.TimeFlowButton.gotoAndPlay",
                   flowed ? ZrConstString16(u"TimePaused") : ZrConstString16(u"TimeFlows"));
}

void ZrGuiInterfaceGameHUD::SetTimeFactorButtons(u32 factor)
{
    const bool normal = factor == 1;
    if (m_pPlayButton) {
        m_pPlayButton->SetFlashPropertyBool(PROPERTY_PRESSED, normal);
        m_pPlayButton->SetDisabled(normal);
    }
    if (m_pFastButton) {
        m_pFastButton->SetFlashPropertyBool(PROPERTY_PRESSED, !normal);
        m_pFastButton->SetDisabled(!normal);
    }
}

bool ZrGuiInterfaceGameHUD::TimeScaleForTrigger(u32 trigger, f32 s, f32& out)
{
    static const f32 FIXED[] = {1.0f, 2.0f, 5.0f, 10.0f, 20.0f, 50.0f, 100.0f};
    switch (trigger) {
    case TRIGGER_MULT_PREV: out = s > 10.0f ? 10.0f : (s > 2.0f ? 2.0f : 1.0f); return true;
    case TRIGGER_MULT_NEXT: out = s < 1.0f ? 1.0f : (s < 2.0f ? 2.0f : 10.0f); return true;
    default:
        if (trigger >= TRIGGER_MULT_1 && trigger <= TRIGGER_MULT_100) {
            out = FIXED[trigger - TRIGGER_MULT_1];
            return true;
        }
        return false;
    }
}

void ZrGuiInterfaceGameHUD::ApplyTimeTrigger(u32 trigger)
{
    ZrEngineApplication* app = ZrEngineApplication::Instance();
    f32 scale = 1.0f;
    if (TimeScaleForTrigger(trigger, app ? app->GetTimeScale() : 1.0f, scale)) {
        if (app)
            app->SetTimeScale(scale);
        return;
    }
    ZrPhaseDirector* director = m_pLevel ? ZrPhaseDirector::FindInLevel(m_pLevel) : nullptr;
    if (!director)
        return;
    if (trigger == TRIGGER_SKIP_TO_NEXT_PLAYGROUND_PHASE)
        director->ClearPendingState();
    director->SkipToNextScheduledPhase();
}

//-----------------------------------------------------------------------------
// Update, pause and visibility
//-----------------------------------------------------------------------------

bool ZrGuiInterfaceGameHUD::IsSettled(const ZrToastManager& manager) const
{
    const SettledPopUps& settled = m_kSettled;
    const std::vector<ZrToast*>& active = manager.GetActiveList();
    if (!settled.m_bValid || settled.m_kToasts.size() != active.size() || settled.m_uMode != m_ePopUpMode ||
        settled.m_bCounterShown != m_bCounterShown || settled.m_uToastCount != m_uToastCount ||
        settled.m_uLogCount != manager.GetLogCount())
        return false;
    // The pop-ups themselves are not read: whatever shows, collapses or closes one, or ends its animation, drops
    // the settled state.
    const ZrToast* const* kept = settled.m_kToasts.data();
    for (size_t i = 0, n = active.size(); i < n; ++i)
        if (active[i] != kept[i])
            return false;
    return true;
}

void ZrGuiInterfaceGameHUD::Update()
{
    ZrGui2dInterface::Update();
    // The pop-ups' animations are timed on the GUI clock (a movie that never reports its end still ends).
    if (const ZrGuiManager* gui = ZrGuiManager::Get()) {
        // A clock that went back could make a finished animation run again: the pop-ups are looked at afresh.
        const f32 clock = gui->GetGuiTime();
        if (clock < m_fClock)
            m_kSettled.m_bValid = false;
        m_fClock = clock;
    }
    if (!IsPaused()) {
        if (m_kPortraitBar)
            m_kPortraitBar->Update(m_pLevel);
        // Settled pop-ups are answered here, without the synchronisation's call.
        if (m_bNotificationsActive) {
            const ZrToastManager* toasts = GetToastManager();
            if (toasts && !IsSettled(*toasts))
                SynchronisePopUps();
        }
        // Settled pop-ups whose closed movies were all hidden stay so: no call for them.
        if (!m_kSettled.m_bValid || !m_bClosedPopUpsHidden)
            HideClosedPopUps();
        // Without the input manager no trigger is bound, and none can be active (a headless career's HUD).
        for (u32 trigger = 0; trigger < TRIGGER_COUNT && ZrInputManager::IsInitialized(); ++trigger) {
            if (TIME_TRIGGERS[trigger]->GetBoolValue()) {
                ApplyTimeTrigger(trigger);
                break;
            }
        }
    }
    ZrTimeManagementComponent* time = GetClock();
    // The clock's timer read directly: one call fewer every sub-step for the same date.
    ZrGameTimer* timer = time ? time->GetGameTimer() : nullptr;
    const ZrDate now = timer ? timer->GetDate() : ZrDate();
    // The minute of the day once per update (hour * 60 + minute), for both checks below.
    const u32 minuteOfDay = now.GetSecondsOfDay() / 60u;
    if (time) {
        const u64 minute = u64(now.Date()) * 1440u + minuteOfDay;
        if (minute != m_uIndicatorMinute) {
            m_uIndicatorMinute = minute;
            UpdatePhaseIndicators(now);
            // The label names the month: it can only change with the minute.
            if (m_pLevel)
                RefreshPhaseLabel(now);
        }
    }
    // Once built, the planner is not filled again for the life of the HUD.
    if (m_bPlannerOpen && !m_bPlannerBuilt && !IsPaused())
        FillPlanner();
    if (m_pLevel) {
        if (time) {
            if (i32(minuteOfDay % 60u) != m_iLastMinute) {
                m_iLastMinute = i32(minuteOfDay % 60u);
                RefreshWeather();
            }
        }
        if (m_kPortraitBar)
            m_kPortraitBar->Update(m_pLevel);
        // Shown again only when the panel shows another player: a show rebuilds the portrait, and the panel
        // resends a walking player's data itself.
        if (m_uSelectedPlayer != 0 && m_bStatsOpen && m_kPlayerStats &&
            m_kPlayerStats->GetPlayer() != m_uSelectedPlayer)
            ShowPlayerStats(m_uSelectedPlayer);
    }
}

void ZrGuiInterfaceGameHUD::SetPaused(bool paused)
{
    ZrGui2dInterface::SetPaused(paused);
    m_bClosedPopUpsHidden = false;
    // A 3D training interface takes the time flow over: the button hides and the phase control is left alone.
    ZrGuiManager* gui = ZrGuiManager::Get();
    const ZrGuiInterface* training =
        gui ? gui->FindInterface(ZrGuiInterfaceTrainingCommon::GetStaticRtti()) : nullptr;
    if (m_pTimeFlowButton)
        m_pTimeFlowButton->SetVisible(!training);
    if (!training) {
        ZrScreen* screen = m_pLevel ? m_pLevel->GetScreen() : nullptr;
        if (paused) {
            if (screen)
                screen->SetLogicPause(!m_bTimeFlows);
            InvokeWithText(m_kPhaseMovie.Get(), "gotoAndPlay", s_strDisableOn);
        } else {
            if (screen)
                screen->SetLogicPause(false);
            m_bPlannerOpen = false;
            InvokeWithText(m_kPhaseMovie.Get(), "gotoAndPlay", s_strDisableOff);
        }
        InvokeWithText(m_kPhaseMovie.Get(), "_root.TimeFlowPanel.TimeFlowButton.gotoAndPlay",
                       m_bTimeFlows ? ZrConstString16(u"TimeFlows") : ZrConstString16(u"TimePaused"));
    }
    if (m_kPortraitBar)
        m_kPortraitBar->SetPaused(paused);
    if (!paused && !m_bStatsOpen)
        OpenAll();
    else
        CollapseAll();
    if (m_bStatsOpen && m_kPlayerStats)
        m_kPlayerStats->SetVisible(!paused && m_kPortraitBar && m_kPortraitBar->IsOpen());
}

void ZrGuiInterfaceGameHUD::SetVisible(bool visible)
{
    ZrGui2dInterface::SetVisible(visible);
    m_bClosedPopUpsHidden = false;
    SetPaused(!visible);
}

void ZrGuiInterfaceGameHUD::ResetScale()
{
    ZrGui2dInterface::ResetScale();
    // Left at the whole screen, a pop-up's small stage would be fitted to it: its picture and close button huge.
    i32 top = static_cast<i32>(s_fPopUpPosition * static_cast<f32>(GetScreenHeight()));
    for (PopUp& popUp : m_aPopUps) {
        ZrFlashMovie* movie = popUp.m_kMovie ? popUp.m_kMovie->GetFlashMovie() : nullptr;
        if (!movie)
            continue;
        const ZrGuiViewportRect rect = ComputeViewportAligned(f32(movie->GetNativeWidth()),
                                                              f32(movie->GetNativeHeight()), ALIGN_RIGHT | ALIGN_MIDDLE,
                                                              s_fHudScale, 0.0f, 0.0f);
        movie->SetViewport(rect.m_iLeft, top, rect.m_iWidth, rect.m_iHeight, 0.0f, 0, GetScreenWidth(),
                           GetScreenHeight(), 1.0f);
        top += rect.m_iHeight;
    }
}

void ZrGuiInterfaceGameHUD::ShowMovies(bool show)
{
    m_bMoviesShown = show;
    m_bClosedPopUpsHidden = false;
    ShowMovie(m_kPhaseMovie.Get(), show);
    ShowMovie(m_kPicsMovie.Get(), show);
    // Only open pop-ups show: a collapsed one stays hidden until it opens again, a closed one holds nothing.
    for (u32 i = 0; i < NOTIFICATION_COUNT; ++i)
        ShowMovie(m_aPopUps[i].m_kMovie.Get(), show && m_aPopUps[i].m_uState == POPUP_OPEN);
}

bool ZrGuiInterfaceGameHUD::AreMoviesVisible() const
{
    if (!m_kPhaseMovie && !m_kPicsMovie)
        return m_bMoviesShown;
    return IsMovieShown(m_kPhaseMovie.Get()) || IsMovieShown(m_kPicsMovie.Get());
}

bool ZrGuiInterfaceGameHUD::IsIdle() const
{
    if (GetStatus() != COMPLETED)
        return false;
    for (const PopUp& popUp : m_aPopUps)
        if (IsPopUpAnimating(popUp))
            return false;
    return true;
}

void ZrGuiInterfaceGameHUD::ClosePlanner(bool visible)
{
    InvokeWithText(m_kPhaseMovie.Get(), "gotoAndStop", ZrConstString16(u"closed"));
    ShowMovie(m_kPhaseMovie.Get(), visible);
    m_bMoviesShown = visible;
    m_bPlannerOpen = false;
}

//-----------------------------------------------------------------------------
// Player statistics and portraits
//-----------------------------------------------------------------------------

void ZrGuiInterfaceGameHUD::ShowPlayerStats(u32 player)
{
    if (m_kPlayerStats && m_kPlayerStats->GetMode() == ZrGuiInterfacePlayerStats2d::MODE_HUD) {
        m_kPlayerStats->SetPlayer(player);
        if (!m_kPlayerStats->IsVisible())
            m_kPlayerStats->SetVisible(true);
        m_kPlayerStats->Refresh();
    }
    m_uSelectedPlayer = player;
    m_bStatsOpen = true;
    CollapseAll();
}

void ZrGuiInterfaceGameHUD::ClosePlayerStats()
{
    if (m_kPlayerStats && m_kPlayerStats->GetMode() == ZrGuiInterfacePlayerStats2d::MODE_HUD) {
        m_kPlayerStats->SetVisible(false);
        m_kPlayerStats->Clear();
    }
    m_bStatsOpen = false;
}

bool ZrGuiInterfaceGameHUD::FindPortrait(u32 player)
{
    if (!m_kPortraitBar) {
        ZR_LOG_ERROR("%s", "ZrGuiInterfaceGameHUD::FindPortrait - no portrait bar\n");
        return false;
    }
    u32 slot = 0;
    if (!m_kPortraitBar->FindPlayerIndex(ZrPlayerData(player), slot)) {
        ZR_LOG_ERROR("%s", "ZrGuiInterfaceGameHUD::FindPortrait - FindPlayerIndex failed\n");
        return false;
    }
    ZrEntity* entity = m_kPortraitBar->GetPlayerEntity(slot);
    if (!entity) {
        ZR_LOG_ERROR("%s", "ZrGuiInterfaceGameHUD::FindPortrait - GetPlayerEntity failed\n");
        return false;
    }
    if (!m_kPortraitBar->FocusPlayer(slot)) {
        ZR_LOG_ERROR("%s", "ZrGuiInterfaceGameHUD::FindPortrait - RequestPlayerFocus failed\n");
        return false;
    }
    if (m_kFocusedPlayer && m_kFocusedPlayer.Get() != entity)
        PostHighlight(m_kFocusedPlayer.Get(), false);
    m_kFocusedPlayer = entity;
    return true;
}

void ZrGuiInterfaceGameHUD::ConnectPortraitBar(bool connect)
{
    if (!m_kPortraitBar)
        return;
    using B = ZrPortraitBar;
    const ZrDelegate delegates[B::LIST_COUNT] = {
        ZrDelegate(this, [](void* o, u32 slot) { static_cast<ZrGuiInterfaceGameHUD*>(o)->OnPortraitPointed(slot); }),
        ZrDelegate(this,
                   [](void* o, u32 slot) { static_cast<ZrGuiInterfaceGameHUD*>(o)->OnPortraitPointingEnded(slot); }),
        ZrDelegate(this,
                   [](void* o, u32 slot, u32 open) {
                       static_cast<ZrGuiInterfaceGameHUD*>(o)->OnPortraitChosen(slot, open != 0);
                   }),
        ZrDelegate(this,
                   [](void* o, u32 slot) { static_cast<ZrGuiInterfaceGameHUD*>(o)->OnPortraitSelectionChanged(slot); }),
        ZrDelegate(this, [](void*) {}),
        ZrDelegate(this, [](void* o) { static_cast<ZrGuiInterfaceGameHUD*>(o)->OnPlayerViewClosed(); }),
    };
    for (u32 i = 0; i < B::LIST_COUNT; ++i) {
        if (connect)
            m_kPortraitBar->m_akLists[i].Add(delegates[i]);
        else
            m_kPortraitBar->m_akLists[i].Remove(delegates[i]);
    }
}

void ZrGuiInterfaceGameHUD::PostHighlight(ZrEntity* entity, bool request)
{
    if (!entity)
        return;
    ZrEventMessage message(request ? &g_kEventGameHighlightEffectRequest : &g_kEventGameHighlightEffectRemoval,
                           entity);
    message.SetParameter(6);
    HudPost(message, 0x7FFFFFFF);
}

u32 ZrGuiInterfaceGameHUD::PortraitPlayer(u32 index) const
{
    ZrPlayerData player;
    return m_kPortraitBar && index < m_kPortraitBar->GetPlayerCount() && m_kPortraitBar->GetPlayerData(index, player)
               ? player.GetRecord()
               : 0;
}

ZrEntity* ZrGuiInterfaceGameHUD::PortraitEntity(u32 slot) const
{
    return m_kPortraitBar ? m_kPortraitBar->GetPlayerEntity(slot) : nullptr;
}

void ZrGuiInterfaceGameHUD::FocusPlayer(ZrEntity* entity)
{
    if (m_kFocusedPlayer.Get() != entity)
        PostHighlight(m_kFocusedPlayer.Get(), false);
    m_kFocusedPlayer = entity;
    PostHighlight(entity, true);
}

void ZrGuiInterfaceGameHUD::OnPortraitPointed(u32 slot)
{
    if (!m_kPortraitBar || !m_kPortraitBar->IsOpen())
        return;
    PostHighlight(PortraitEntity(slot), true);
    if (m_bStatsOpen)
        ShowPlayerStats(PortraitPlayer(slot));
}

void ZrGuiInterfaceGameHUD::OnPortraitPointingEnded(u32 slot)
{
    if (!m_kPortraitBar)
        return;
    ZrEntity* pointed = PortraitEntity(slot);
    PostHighlight(pointed, false);
    if (!m_bStatsOpen) {
        if (m_kPlayerStats)
            m_kPlayerStats->SetVisible(false);
        return;
    }
    // Back to the focused player when the pointer left another one.
    for (u32 i = 0; i < m_kPortraitBar->GetPlayerCount(); ++i)
        if (m_kFocusedPlayer && m_kPortraitBar->GetPlayerEntity(i) == m_kFocusedPlayer.Get() && i != slot)
            ShowPlayerStats(PortraitPlayer(i));
}

void ZrGuiInterfaceGameHUD::OnPortraitChosen(u32 slot, bool open)
{
    if (!m_kPortraitBar)
        return;
    ZrEntity* entity = PortraitEntity(slot);
    FocusPlayer(entity);
    m_kPortraitBar->ClearPlayerSelection();
    m_kPortraitBar->SetPlayerSelection(slot);
    if (open) {
        ShowPlayerStats(PortraitPlayer(slot));
        return;
    }
    auto* dragAndDrop = m_pLevel ? static_cast<ZrDragAndDropComponent*>(
                                       m_pLevel->GetComponentByRtti(ZrDragAndDropComponent::GetStaticRtti()))
                                 : nullptr;
    auto* persons = m_pLevel ? static_cast<ZrPersonsContextComponent*>(
                                   m_pLevel->GetComponentByRtti(ZrPersonsContextComponent::GetStaticRtti()))
                             : nullptr;
    if (!dragAndDrop || !persons || !entity)
        return;
    for (const ZrRefPtr<ZrEntity>& carried : dragAndDrop->GetCarried())
        if (carried.Get() == entity)
            return;
    if (s_kSecondaryContext.GetBoolValue())
        dragAndDrop->AddCandidate(entity);
    else
        persons->SelectPerson(entity);
}

void ZrGuiInterfaceGameHUD::OnPortraitSelectionChanged(u32 slot)
{
    if (!m_kPortraitBar)
        return;
    m_kPortraitBar->ClearPlayerSelection();
    m_kPortraitBar->SetPlayerSelection(slot);
}

void ZrGuiInterfaceGameHUD::OnPlayerViewClosed()
{
    if (m_kPlayerStats) {
        m_bStatsOpen = false;
        m_kPlayerStats->SetVisible(false);
        OpenAll();
    }
    ZrEventsManager* events = ZrEventsManager::Instance();
    const ZrGameDirector* director = m_pLevel ? ZrGameDirector::FindInLevel(m_pLevel) : nullptr;
    if (events && !events->IsShuttingDown() && director) {
        std::vector<ZrEntity*> players;
        director->GetEntitiesInGroup(ZrLabel8("Players"), players);
        for (ZrEntity* player : players)
            PostHighlight(player, false);
    }
    if (m_kPortraitBar)
        m_kPortraitBar->ClearPlayerSelection();
    if (auto* persons = m_pLevel ? static_cast<ZrPersonsContextComponent*>(
                                       m_pLevel->GetComponentByRtti(ZrPersonsContextComponent::GetStaticRtti()))
                                 : nullptr)
        persons->ClearContextPerson();
}

//-----------------------------------------------------------------------------
// Weather and planner
//-----------------------------------------------------------------------------

u32 ZrGuiInterfaceGameHUD::WeatherFrame(u32 kind, u32 hour)
{
    const bool night = hour >= s_uNightHour || hour < s_uDayHour;
    switch (kind) {
    case 0: return night ? s_uMiWeatherMoon : s_uMiWeatherClear;
    case 1: return night ? s_uMiWeatherMoonCloudy : s_uMiWeatherCloudy;
    case 2: return s_uMiWeatherFoggy;
    case 3: return s_uMiWeatherRainy;
    case 4: return s_uMiWeatherStormy;
    case 5: return s_uMiWeatherSnowy;
    default: return 0;
    }
}

void ZrGuiInterfaceGameHUD::RefreshWeather()
{
    ZrWeatherManager* weather = KeptComponent(m_kWeather, m_pLevel);
    ZrTimeManagementComponent* time = GetClock();
    if (!weather || !time)
        return;
    const ZrDate now = time->GetDate();
    // Truncated toward zero; a value no integer holds (a broken climate table) reads as 0.
    const f32 celsius = weather->GetTemperatureAtHour(now.GetHour());
    const i32 temperature = celsius > -2147483648.0f && celsius < 2147483648.0f ? i32(celsius) : 0;
    if (temperature != m_iLastTemperature) {
        m_iLastTemperature = temperature;
        if (m_pWeatherText)
            m_pWeatherText->SetText(
                ZrGuiWidget::Descriptor::Widen(ZrConstString8(std::to_string(temperature).c_str())));
    }
    const i32 frame = i32(WeatherFrame(weather->GetWeather(), now.GetHour()));
    if (frame != m_iLastWeatherFrame) {
        m_iLastWeatherFrame = frame;
        if (m_pWeatherIcon)
            m_pWeatherIcon->SetIcon(frame);
    }
}

void ZrGuiInterfaceGameHUD::OnTimeControlEvent(i32 event)
{
    if (event == TIME_CONTROL_TOGGLE) {
        OpenPlanner(!m_bPlannerOpen);
    } else if (event == TIME_CONTROL_TIP) {
        if (auto* tips = m_pLevel ? static_cast<ZrTutorialTipManager*>(
                                        m_pLevel->GetComponentByRtti(ZrTutorialTipManager::GetStaticRtti()))
                                  : nullptr)
            tips->OpenTutorialTipByLabel(ZrLabel8("CalendarButton"));
    }
}

void ZrGuiInterfaceGameHUD::OpenPlanner(bool open)
{
    if (!open) {
        if (m_pTimeControlButton)
            m_pTimeControlButton->CallFlashMethod(513, nullptr, 0);
        m_bPlannerOpen = false;
        ShowPlannerSlots(false);
        return;
    }
    ZrGuiManager* gui = ZrGuiManager::Get();
    const ZrGuiInterface* menu = gui ? gui->FindInterface(ZrGuiMainMenu::GetStaticRtti()) : nullptr;
    if (menu && menu->IsVisible()) {
        InvokeWithText(m_kPhaseMovie.Get(), "gotoAndStop", ZrConstString16(u"ForceClosePlanner"));
        return;
    }
    FillPlanner();
    if (m_pTimeControlButton)
        m_pTimeControlButton->CallFlashMethod(512, nullptr, 0);
    m_bPlannerOpen = true;
    ShowPlannerSlots(true);
}

ZrScheduledEventInformation* ZrGuiInterfaceGameHUD::GetPlannerEvent(u32 slot) const
{
    return slot >= 1 && slot <= MAX_PLANNER_SLOTS ? m_aSlots[slot - 1].m_kEvent.Get() : nullptr;
}

void ZrGuiInterfaceGameHUD::FillPlannerSlot(u32 n, ZrScheduledEventInformation* event, u32 frame)
{
    PlannerSlot& slot = m_aSlots[n - 1];
    slot.m_kEvent = event;
    if (slot.m_pEvent)
        slot.m_pEvent->SetIcon(i32(frame));
    if (slot.m_pPanel)
        slot.m_pPanel->SetVisible(m_bPlannerOpen);
}

void ZrGuiInterfaceGameHUD::FillMatchSlot(u32 n, ZrScheduledEventInformation* event, u32 match)
{
    PlannerSlot& slot = m_aSlots[n - 1];
    const ZrDbRowRef calendar = ZrCalendarMatchesDataTable::GetCalendar(match);
    const ZrDbRowRef division = calendar.IsEmpty() ? ZrDbRowRef{0, 0} : ZrCalendarsDataTable::GetDivision(calendar.m_uRecord);
    const u8 type = division.IsEmpty() ? u8(0xFF) : ZrDivisionsDataTable::GetDivisionType(division.m_uRecord);
    // Leagues of either type, the nation's cup, the international cup; any other type keeps the slot's frame.
    const u32 frames[] = {s_uMiLeague, s_uMiLeague, s_uMiNationCup, s_uMiInternationCup};
    slot.m_kEvent = event;
    if (slot.m_pEvent && type < 4)
        slot.m_pEvent->SetIcon(i32(frames[type]));
    if (slot.m_pPanel)
        slot.m_pPanel->SetVisible(m_bPlannerOpen);
    if (division.IsEmpty())
        return;
    if (slot.m_pMultiLine)
        slot.m_pMultiLine->SetText(LocalizeText(ZrDivisionsDataTable::GetCalendarName(division.m_uRecord)));
    if (type == 0 || !slot.m_pSingleLine)
        return;
    const ZrDbRowRef round = ZrDivisionData(division.m_uRecord).GetActiveRound();
    if (round.IsEmpty())
        return;
    // A league round's name numbers its match day ("%1"): the day of this match within its round.
    u8 dayInRound = 0;
    const u8 day = ZrCalendarMatchesDataTable::GetDay(match);
    if (day != 0)
        ZrDivisionData(division.m_uRecord).GetRoundOfDay(day, &dayInRound);
    const ZrString16 name = LocalizeText(ZrRoundsDataTable::GetInterfaceName(round.m_uRecord));
    slot.m_pSingleLine->SetText(name.Arg(u32(dayInRound) + 1u));
}

void ZrGuiInterfaceGameHUD::ShowSlotMonth(u32 n, const ZrDate& date, u32& lastMonth)
{
    const u32 month = date.GetYear() * 12 + u32(date.GetMonth());
    if (month != lastMonth && m_aSlots[n - 1].m_pMonth)
        m_aSlots[n - 1].m_pMonth->SetText(MonthAndYear(date));
    lastMonth = month;
}

void ZrGuiInterfaceGameHUD::ShowPlannerSlots(bool show)
{
    // The panels of the filled slots show while the planner is open.
    for (const PlannerSlot& slot : m_aSlots)
        if (slot.m_pPanel)
            slot.m_pPanel->SetVisible(show && slot.m_kEvent);
}

bool ZrGuiInterfaceGameHUD::FillPlanner()
{
    if (m_bPlannerBuilt || !m_pLevel)
        return false;
    ZrTimeManagementComponent* time = ZrTimeManagementComponent::FindInLevel(m_pLevel);
    if (!time)
        return false;
    const ZrDate now = time->GetDate();
    const ZrGameTimer* timer = time->GetGameTimer();
    const bool lastDay = timer && !(timer->GetLastSeasonDate() == ZrDate()) && now.IsSameDay(timer->GetLastSeasonDate());
    auto* events = static_cast<ZrScheduledEventManager*>(
        m_pLevel->GetComponentByRtti(ZrScheduledEventManager::GetStaticRtti()));
    ZrToastManager* toasts = GetToastManager();
    const ZrStringBase16* const TRANSFER_TOASTS[4] = {&s_strTransferToast1, &s_strTransferToast2,
                                                      &s_strTransferToast3, &s_strTransferToast4};
    u32 n = PlannerSlotCount();
    bool filled = false;
    // The user squad's calendar matches of the season: each one on a match event's day takes a slot.
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    const bool hasSquad = !user.IsNull();
    ZrDbRowVector squadMatches;
    if (hasSquad && timer) {
        const i32 year = timer->GetSeasonYear();
        user.GetSeasonMatches(u32(year < 0 ? 0 : year), &squadMatches);
    }
    if (!lastDay && events) {
        ZrDate day(now.GetYear(), u32(now.GetMonth()), now.GetMonthDay());
        ZrDate end = day;
        end.AddDifference(ZrDateDifference(3628800));
        bool transferSeen = false;
        u32 lastMonth = 0;
        while (n > 0 && day < end) {
            ZrDate last = day;
            last.AddDifference(ZrDateDifference(86399));
            std::vector<ZrScheduledEventInformation*> list;
            events->GetCalendarEvents(day, last, list, 64);
            for (ZrScheduledEventInformation* event : list) {
                if (n == 0)
                    break;
                if (IsEventOf(*event, u"TransferMarket")) {
                    if (transferSeen)
                        continue;
                    transferSeen = true;
                    if (ZrSettings::GetBoolUnsafe("ZR_SIMULATION_DISABLE_FIRST_TANSFER_MARKET") &&
                        event->m_Date.GetYear() == ZrSettings::GetUintUnsafe("ZR_ENGINE_GAME_TIMER_START_YEAR"))
                        continue;
                    FillPlannerSlot(n, event, s_uMiAll);
                    if (m_aSlots[n - 1].m_pMultiLine)
                        SetLabelTextKey(m_aSlots[n - 1].m_pMultiLine, ZrConstString8("ZR_GUI_TRANSFER_MARKET"));
                    if (n <= 4 && toasts)
                        RaiseDefinedToast(toasts, *TRANSFER_TOASTS[4 - n]);
                    --n;
                    filled = true;
                } else if (IsEventOf(*event, u"UserMatch")) {
                    if (m_aSlots[n - 1].m_pPreMatch)
                        m_aSlots[n - 1].m_pPreMatch->SetIcon(i32(u32(s_uMiPreMatch)));
                    if (!hasSquad) {
                        // Without a career database the event's own name stands in for its division.
                        FillPlannerSlot(n, event, s_uMiLeague);
                        if (m_aSlots[n - 1].m_pMultiLine)
                            m_aSlots[n - 1].m_pMultiLine->SetText(event->m_strScheduledEventUserFriendlyName);
                        ShowSlotMonth(n, event->m_Date, lastMonth);
                        --n;
                        filled = true;
                        continue;
                    }
                    for (const ZrDbRowRef& match : squadMatches) {
                        if (n == 0)
                            break;
                        if (match.IsEmpty() || !ZrCalendarMatchesDataTable::GetDate(match.m_uRecord).IsSameDay(event->m_Date))
                            continue;
                        FillMatchSlot(n, event, match.m_uRecord);
                        ShowSlotMonth(n, event->m_Date, lastMonth);
                        --n;
                        filled = true;
                    }
                }
            }
            day.AddDifference(ZrDateDifference(86400));
        }
    }
    m_bPlannerBuilt = true;
    if (filled)
        return true;
    if (m_pTimeControlButton)
        m_pTimeControlButton->SetDisabled(true);
    if (m_pPhaseLabel)
        SetLabelTextKey(m_pPhaseLabel, ZrConstString8("ZR_GUI_TEXT_END_OF_SEASON"));
    m_bEndOfSeasonShown = true;
    return true;
}

void ZrGuiInterfaceGameHUD::OnPlannerSlotOver(u32 slot)
{
    if (!m_bPlannerOpen || slot == 0 || slot > MAX_PLANNER_SLOTS)
        return;
    ZrString16 text;
    if (const ZrScheduledEventInformation* event = m_aSlots[slot - 1].m_kEvent.Get())
        text = event->m_strScheduledEventUserFriendlyName;
    else if (const ZrSettingsRecord* record = ZrSettings::Find("ZR_GUI_TOOLTIP_TIME_CONTROLLER_NO_EVENT"))
        if ((record->m_uFlags & ZrSettings::TYPE_MASK) == ZrSettings::TYPE_UCS2)
            text = ZrSettings::GetString16Unsafe("ZR_GUI_TOOLTIP_TIME_CONTROLLER_NO_EVENT");
    ZrRefPtr<ZrGuiHintText> hint(new ZrGuiHintText(text, ZrVec3(1.0f, 1.0f, 1.0f)));
    HudPost(ZrEventMessage(&g_kEventGuiShowHintText, hint.Get()), i32(-2147483647 - 1));
}

void ZrGuiInterfaceGameHUD::OnPlannerSlotOut(u32)
{
    HudPost(ZrEventMessage(&g_kEventGuiRemoveHintText, nullptr), 0);
}

//-----------------------------------------------------------------------------
// Phase indicators
//-----------------------------------------------------------------------------

void ZrGuiInterfaceGameHUD::ShowIndicator(bool red)
{
    if (m_bIndicatorChosen && red == m_bRedShown)
        return;
    m_bIndicatorChosen = true;
    m_bRedShown = red;
    m_fBarPosition = 3.4028235e38f;
    ++m_uIndicatorWrites;
    if (m_pIndicatorRed)
        m_pIndicatorRed->SetVisible(red);
    if (m_pIndicatorBlue)
        m_pIndicatorBlue->SetVisible(!red);
}

void ZrGuiInterfaceGameHUD::GiveTrainingOverNotices(const ZrDate& now)
{
    const u32 m = now.GetHour() * 60 + now.GetMinute();
    const bool toastDue = !m_bTrainingOverToastSent && m >= s_uToastHour * 60 + s_uToastMinute;
    const bool messageDue = !m_bTrainingOverMessageSent && m >= s_uMessageHour * 60 + s_uMessageMinute;
    if (!toastDue && !messageDue)
        return;
    const ZrGameDirector* director = m_pLevel ? ZrGameDirector::FindInLevel(m_pLevel) : nullptr;
    if (toastDue) {
        // The toast only when someone trains; the notice counts as given either way.
        ZrToastManager* toasts = GetToastManager();
        ZrTrainingExerciseManager* exercises = m_pLevel ? ZrTrainingExerciseManager::FindInLevel(m_pLevel) : nullptr;
        if (toasts && exercises && director) {
            std::vector<ZrEntity*> players;
            director->GetEntitiesInGroup(ZrLabel8("Players"), players);
            for (ZrEntity* player : players) {
                if (ZrPlayerBaseEntity::DynamicCast(player) &&
                    exercises->GetCurrentExercise(player) != ZrTrainingExerciseManager::NO_EXERCISE) {
                    RaiseDefinedToast(toasts, s_strTrainingOverToast);
                    break;
                }
            }
        }
        m_bTrainingOverToastSent = true;
    }
    if (m_bTrainingOverToastSent && messageDue) {
        if (director)
            ZrGomapMessageManager::Get().BroadcastSynchronizedGomapMessage(director, this, ZrLabel8("Players"),
                                                                           ZrLabel8("TrainingIsOver"), nullptr);
        m_bTrainingOverMessageSent = true;
    }
}

void ZrGuiInterfaceGameHUD::UpdatePhaseIndicators(const ZrDate& now)
{
    const u32 m = now.GetHour() * 60 + now.GetMinute();
    const u32 dayStart = s_uDayHour * 60;
    GiveTrainingOverNotices(now);
    const bool red = m < dayStart || m >= s_uRedHour * 60 + s_uRedMinute;
    ShowIndicator(red);
    f32 position = 1.0f;
    ZrPhaseDirector* director = KeptComponent(m_kPhases, m_pLevel);
    ZrDate start, end;
    if (m >= dayStart && director && director->GetCurrentScheduledPhaseBounds(start, end)) {
        const i64 startMinute = i64(start.GetSecondsOfDay() / 60), endMinute = i64(end.GetSecondsOfDay() / 60);
        position = endMinute > startMinute ? f32(i64(m) - startMinute) / f32(endMinute - startMinute) : 1.0f;
    }
    if ((m >= dayStart || position == 1.0f) && position != m_fBarPosition) {
        m_fBarPosition = position;
        // A status indicator fills from its own value (514) within its range, by whole steps: a position that
        // leaves the step as it was is not written. Other widgets take 263.
        ZrGuiWidget* bar = red ? m_pIndicatorRed : m_pIndicatorBlue;
        if (ZrGuiStatusIndicator* indicator = ZrRttiKindCast<ZrGuiStatusIndicator>(bar)) {
            if (indicator->SetValueFractionOnChange(position))
                ++m_uIndicatorWrites;
        } else {
            ++m_uIndicatorWrites;
            SetIndicatorValue(bar, 0, 100, position);
        }
    }
    const bool blink = m < dayStart || m >= s_uBlinkHour * 60 + s_uBlinkMinute;
    if (blink != m_bBlinking) {
        m_bBlinking = blink;
        ++m_uIndicatorWrites;
        if (m_pBlinkPhase)
            m_pBlinkPhase->SetVisible(blink);
    }
}

//-----------------------------------------------------------------------------
// Notification pop-ups
//-----------------------------------------------------------------------------

ZrToastManager* ZrGuiInterfaceGameHUD::GetToastManager() const
{
    return KeptComponent(m_kToastManager, m_pLevel);
}

ZrTimeManagementComponent* ZrGuiInterfaceGameHUD::GetClock() const
{
    return KeptComponent(m_kClock, m_pLevel);
}

bool ZrGuiInterfaceGameHUD::IsPopUpAnimating(const PopUp& popUp) const
{
    return popUp.m_bAnimating && m_fClock - popUp.m_fAnimationStart < POPUP_ANIMATION_SECONDS;
}

void ZrGuiInterfaceGameHUD::ShowPopUp(PopUp& popUp, u32 state, bool animate)
{
    if (popUp.m_uState == state)
        return;
    if (!popUp.m_kMovie) {
        ZR_LOG_WARNING("%s", "ZrGuiInterfaceGameHUD::PopUp::Show - movie and/or animation manager not set\n");
        return;
    }
    // A collapsed pop-up stays out of the way (its movie has no collapsed look of its own): while a modal window is up
    // the HUD is paused and its pop-ups collapse, and a toast must not stand over that window's buttons.
    ShowMovie(popUp.m_kMovie.Get(), state != POPUP_COLLAPSED);
    m_kSettled.m_bValid = false;
    popUp.m_uState = state;
    if (state == POPUP_OPEN)
        CallMethodBool256(popUp.m_pAnimationManager, animate);
    else if (state == POPUP_COLLAPSED && popUp.m_pAnimationManager)
        popUp.m_pAnimationManager->CallFlashMethod(METHOD_POPUP_COLLAPSE, nullptr, 0);
    popUp.m_bAnimating = animate;
    popUp.m_fAnimationStart = m_fClock;
}

void ZrGuiInterfaceGameHUD::CollapsePopUp(PopUp& popUp)
{
    if (popUp.m_uState == POPUP_COLLAPSED)
        return;
    if (!popUp.m_kMovie) {
        ZR_LOG_WARNING("%s", "ZrGuiInterfaceGameHUD::PopUp::Hide - movie and/or animation manager not set\n");
        return;
    }
    m_kSettled.m_bValid = false;
    popUp.m_uState = POPUP_COLLAPSED;
    if (popUp.m_pAnimationManager)
        popUp.m_pAnimationManager->CallFlashMethod(METHOD_POPUP_COLLAPSE, nullptr, 0);
    ShowMovie(popUp.m_kMovie.Get(), false);
}

void ZrGuiInterfaceGameHUD::ClosePopUp(PopUp& popUp, bool animate)
{
    if (!popUp.m_kMovie) {
        ZR_LOG_WARNING("%s", "ZrGuiInterfaceGameHUD::PopUp::Hide - movie and/or animation manager not set\n");
        return;
    }
    m_kSettled.m_bValid = false;
    popUp.m_uState = POPUP_CLOSED;
    CallMethodBool258(popUp.m_pAnimationManager, animate);
    popUp.m_bAnimating = animate;
    popUp.m_fAnimationStart = m_fClock;
    // Without the animation the movie goes at once; with it, at its end-of-animation command or when the HUD's
    // clock has run the animation's time (HideClosedPopUps).
    if (!animate)
        ShowMovie(popUp.m_kMovie.Get(), false);
}

void ZrGuiInterfaceGameHUD::HideClosedPopUps()
{
    // Settled pop-ups whose closed movies were all hidden stay so until something shows a movie or moves a pop-up.
    if (m_kSettled.m_bValid && m_bClosedPopUpsHidden)
        return;
    bool all = true;
    for (PopUp& popUp : m_aPopUps) {
        if (popUp.m_uState != POPUP_CLOSED)
            continue;
        if (IsPopUpAnimating(popUp))
            all = false;
        else if (IsMovieShown(popUp.m_kMovie.Get()))
            ShowMovie(popUp.m_kMovie.Get(), false);
    }
    m_bClosedPopUpsHidden = all;
}

void ZrGuiInterfaceGameHUD::CollapseAll()
{
    for (u32 i = 0; i < NOTIFICATION_COUNT; ++i)
        if (m_aPopUps[i].m_uState == POPUP_OPEN)
            CollapsePopUp(m_aPopUps[i]);
    if (m_bCounterShown)
        CollapsePopUp(m_aPopUps[COUNTER_POPUP]);
    m_ePopUpMode = POPUP_COLLAPSED;
}

void ZrGuiInterfaceGameHUD::OpenAll()
{
    if (IsPaused())
        return;
    std::vector<ZrToast*> toasts;
    if (ZrToastManager* manager = GetToastManager())
        manager->GetActiveToasts(toasts);
    const u32 count = toasts.size() < NOTIFICATION_COUNT ? u32(toasts.size()) : NOTIFICATION_COUNT;
    for (u32 i = 0; i < count; ++i)
        ShowPopUp(m_aPopUps[i], POPUP_OPEN, true);
    if (m_bCounterShown)
        ShowPopUp(m_aPopUps[COUNTER_POPUP], POPUP_OPEN, true);
    m_ePopUpMode = POPUP_OPEN;
}

void ZrGuiInterfaceGameHUD::SynchronisePopUps()
{
    ZrToastManager* manager = GetToastManager();
    if (!manager)
        return;
    if (IsSettled(*manager))
        return;
    std::vector<ZrToast*>& shown = m_kShownToasts;
    shown.clear();
    manager->GetActiveToasts(shown);
    const u32 logCount = manager->GetLogCount();
    const auto inList = [&shown](u32 id) {
        for (const ZrToast* toast : shown)
            if (toast->m_uId == id)
                return true;
        return false;
    };
    u32 free = 0;
    bool animating = false;
    for (u32 i = 0; i < NOTIFICATION_COUNT; ++i) {
        PopUp& popUp = m_aPopUps[i];
        const bool exists = popUp.m_uToast != 0 && manager->FindToast(popUp.m_uToast);
        if (!exists)
            ++free;
        if (IsPopUpAnimating(popUp)) {
            animating = true;
            continue;
        }
        if (exists && !inList(popUp.m_uToast)) {
            if (popUp.m_uState == POPUP_OPEN) {
                ClosePopUp(popUp, false);
                animating = true;
            } else if (popUp.m_uState == POPUP_CLOSED) {
                popUp.m_uToast = 0;
                if (popUp.m_pIconButton)
                    popUp.m_pIconButton->SetDisabled(false);
            }
        }
    }
    if (!animating) {
        for (u32 k = 0; k < NOTIFICATION_COUNT; ++k) {
            PopUp& popUp = m_aPopUps[k];
            if (k < shown.size()) {
                const ZrToast& toast = *shown[k];
                popUp.m_uToast = toast.m_uId;
                const bool fresh = popUp.m_uWrittenToast != toast.m_uId;
                if (popUp.m_pIconButton && (fresh || !(popUp.m_strWrittenText == toast.m_strText))) {
                    popUp.m_pIconButton->SetPropertyString(PROPERTY_ICON_TEXT, toast.m_strText);
                    // The icon button draws its icon only: the text stands in the movie's label beside it.
                    if (popUp.m_pTextLabel)
                        popUp.m_pTextLabel->SetText(toast.m_strText);
                    popUp.m_strWrittenText = toast.m_strText;
                }
                if (popUp.m_pIconButton && (fresh || popUp.m_uWrittenIcon != toast.m_uIcon)) {
                    if (auto* icon = ZrRttiKindCast<ZrGuiIconButton>(popUp.m_pIconButton))
                        icon->SetIconIndex(toast.m_uIcon);
                    popUp.m_uWrittenIcon = toast.m_uIcon;
                }
                popUp.m_uWrittenToast = toast.m_uId;
                if (popUp.m_uState == POPUP_CLOSED)
                    ShowPopUp(popUp, m_ePopUpMode == POPUP_CLOSED ? u32(POPUP_OPEN) : m_ePopUpMode,
                              free + k + 1 < NOTIFICATION_COUNT);
            } else if (popUp.m_uToast != 0 || popUp.m_uState != POPUP_CLOSED) {
                if (popUp.m_uState != POPUP_CLOSED)
                    ClosePopUp(popUp, true);
                popUp.m_uToast = 0;
            }
        }
    }
    if (shown.size() > NOTIFICATION_COUNT) {
        if (!m_bCounterShown) {
            m_bCounterShown = true;
            ShowPopUp(m_aPopUps[COUNTER_POPUP], m_ePopUpMode == POPUP_CLOSED ? u32(POPUP_OPEN) : m_ePopUpMode, true);
        }
        // The counter's text is made only when the number of waiting toasts changes.
        if (shown.size() != m_uToastCount || m_strCounterText.Length() == 0) {
            char text[24];
            std::snprintf(text, sizeof(text), "+%zu", size_t(shown.size() - NOTIFICATION_COUNT));
            const ZrString16 wide = ZrGuiWidget::Descriptor::Widen(ZrConstString8(text));
            if (!(wide == m_strCounterText)) {
                m_strCounterText = wide;
                if (m_pCounterLabel)
                    m_pCounterLabel->SetText(wide);
            }
        }
    } else if (m_bCounterShown) {
        m_bCounterShown = false;
        m_strCounterText = ZrString16();
        ClosePopUp(m_aPopUps[COUNTER_POPUP], true);
    }
    if (shown.size() > m_uToastCount)
        PlayToastSound();
    m_uToastCount = u32(shown.size());
    // A pass that closed a pop-up left the toasts' places to the next pass: settled now, the toasts behind the
    // closed one would never move up.
    if (animating)
        m_kSettled.m_bValid = false;
    else
        Settle(shown, logCount);
}

void ZrGuiInterfaceGameHUD::Settle(const std::vector<ZrToast*>& active, u32 logCount)
{
    SettledPopUps& settled = m_kSettled;
    settled.m_bValid = false;
    for (const PopUp& popUp : m_aPopUps)
        if (IsPopUpAnimating(popUp))
            return;
    settled.m_kToasts.assign(active.begin(), active.end());
    settled.m_uLogCount = logCount;
    settled.m_uMode = m_ePopUpMode;
    settled.m_bCounterShown = m_bCounterShown;
    settled.m_uToastCount = m_uToastCount;
    settled.m_bValid = true;
    m_bClosedPopUpsHidden = false;
}

void ZrGuiInterfaceGameHUD::PlayToastSound()
{
    ++m_uToastSounds;
    if (s_strToastSound.Length() != 0)
        ZrDesignerEventManager::PlaySound(s_strToastSound);
}

void ZrGuiInterfaceGameHUD::OnPopUpIconClicked(u32 index)
{
    ZrToastManager* manager = GetToastManager();
    ZrToast* toast = manager && index < NOTIFICATION_COUNT ? manager->FindToast(m_aPopUps[index].m_uToast) : nullptr;
    if (!toast)
        return;
    toast->m_fRemainingTime = 0.0f;
    manager->PerformToastFunction(m_pLevel, *toast);
}

void ZrGuiInterfaceGameHUD::OnPopUpCloseClicked(u32 index)
{
    ZrToastManager* manager = GetToastManager();
    if (ZrToast* toast = manager && index < NOTIFICATION_COUNT ? manager->FindToast(m_aPopUps[index].m_uToast)
                                                               : nullptr)
        toast->m_fRemainingTime = 0.0f;
}

//-----------------------------------------------------------------------------
// Lookups
//-----------------------------------------------------------------------------

const char* ZrGuiInterfaceGameHUD::MoodTextId(u32 mood)
{
    static const char* const TEXTS[] = {
        "ZR_GUI_PLAYER_STATS_DEPRESSED", "ZR_GUI_PLAYER_STATS_SAD",    "ZR_GUI_PLAYER_STATS_UNMOTIVATED",
        "ZR_GUI_PLAYER_STATS_NEUTRAL",   "ZR_GUI_PLAYER_STATS_SERENE", "ZR_GUI_PLAYER_STATS_HAPPY",
        "ZR_GUI_PLAYER_STATS_ENTHUSIASTIC", "ZR_GUI_PLAYER_STATS_SERENE", "ZR_GUI_PLAYER_STATS_SAD"};
    return mood < sizeof(TEXTS) / sizeof(TEXTS[0]) ? TEXTS[mood] : "ZR_GUI_MI_EMPTY";
}

u32 ZrGuiInterfaceGameHUD::MoodIconFrame(u32 mood)
{
    const u32* const FRAMES[] = {&s_uMiDialogueDepressed, &s_uMiDialogueSad,     &s_uMiDialogueUnmotivated,
                                 &s_uMiDialogueNeutral,   &s_uMiDialogueSerene,  &s_uMiDialogueHappy,
                                 &s_uMiDialogueEnthusiastic, &s_uMiDialogueSerene, &s_uMiDialogueAngry};
    return mood < sizeof(FRAMES) / sizeof(FRAMES[0]) ? *FRAMES[mood] : ZrSettings::GetUintUnsafe("ZR_GUI_MI_EMPTY");
}

u32 ZrGuiInterfaceGameHUD::ViceFilterIcon(u32 vice, i32 value)
{
    if (vice < 64 || vice > 69)
        return ZrSettings::GetUintUnsafe("ZR_GUI_MI_EMPTY");
    const i32 threshold = ZrSettings::GetIntUnsafe("ZR_VICES_ADDICTION_THRESHOLD");
    const u32 kind = value > threshold ? 0 : (value < -threshold ? 2 : 1);
    return *VICE_FRAMES[vice - 64][kind];
}
