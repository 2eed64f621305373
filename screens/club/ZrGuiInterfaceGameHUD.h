// ZrGuiInterfaceGameHUD: the head-up display over the club grounds: date, day-phase bar with its blue and red
// indicators, play, fast-forward and time-flow buttons, weather, planner, portrait bar and up to three toast pop-ups
// with a counter (collapsed, and not drawn, while a modal window pauses the HUD). Its buttons raise time-factor
// requests that the club-grounds screen applies; its input triggers set the time scale directly. The mood and vice
// lookups other screens share live here too.
#pragma once

#include "core/ZrDate.h"
#include "core/ZrDelegateList.h"
#include "core/ZrRefPtr.h"
#include "gui/ZrGui2dInterface.h"
#include "screens/club/ZrTutorialTipRelay.h"

#include <vector>

class ZrEntity;
class ZrEventMessage;
class ZrFlashMovie;
class ZrGuiButton;
class ZrGuiMultiIcon;
class ZrGuiTimeControlButton;
class ZrGuiInterfacePlayerStats2d;
class ZrGuiLabel;
class ZrGuiWidget;
class ZrLevel;
class ZrObject;
class ZrPhaseDirector;
class ZrPortraitBar;
class ZrScheduledEventInformation;
class ZrTimeManagementComponent;
class ZrToast;
class ZrToastManager;
class ZrWeatherManager;

class ZrGuiInterfaceGameHUD : public ZrGui2dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The time triggers, in the order the update polls them (the first active one acts).
    enum ETimeTrigger : u32
    {
        TRIGGER_MULT_PREV,
        TRIGGER_MULT_NEXT,
        TRIGGER_MULT_1,
        TRIGGER_MULT_2,
        TRIGGER_MULT_5,
        TRIGGER_MULT_10,
        TRIGGER_MULT_20,
        TRIGGER_MULT_50,
        TRIGGER_MULT_100,
        TRIGGER_SKIP_TO_NEXT_PHASE,
        TRIGGER_SKIP_TO_NEXT_PLAYGROUND_PHASE,
        TRIGGER_COUNT,
    };
    enum EPopUpState : u32
    {
        POPUP_CLOSED = 0,
        POPUP_COLLAPSED = 1,
        POPUP_OPEN = 2,
    };
    static constexpr u32 NOTIFICATION_COUNT = 3;
    // The planner slots bound; the calendar-days setting picks how many of them are used.
    static constexpr u32 MAX_PLANNER_SLOTS = 8;
    // "TimeControlButton"'s click events: 0 toggles the planner, 1 asks for the calendar tip.
    static constexpr i32 TIME_CONTROL_TOGGLE = 0;
    static constexpr i32 TIME_CONTROL_TIP = 1;
    static constexpr u32 COUNTER_POPUP = 3;
    // The pop-up's animation manager methods.
    static constexpr u32 METHOD_POPUP_SHOW = 256;
    static constexpr u32 METHOD_POPUP_COLLAPSE = 257;
    static constexpr u32 METHOD_POPUP_CLOSE = 258;

    // A notification pop-up (or the counter): its movie, animation manager, the clock at which its animation began,
    // its state and the toast its buttons hold (0 none).
    struct PopUp
    {
        ZrRefPtr<ZrGuiMovie> m_kMovie;
        ZrGuiWidget* m_pAnimationManager = nullptr;
        ZrGuiWidget* m_pIconButton = nullptr;
        ZrGuiWidget* m_pCloseButton = nullptr;
        // The movie's text beside the icon button, when its layout has one.
        ZrGuiLabel* m_pTextLabel = nullptr;
        f32 m_fAnimationStart = -1.0f;
        u32 m_uState = POPUP_CLOSED;
        u32 m_uToast = 0;
        bool m_bAnimating = false;
        // What the icon button was last given: the synchronisation runs every update and writes only a change.
        u32 m_uWrittenToast = 0;
        u32 m_uWrittenIcon = 0;
        ZrString16 m_strWrittenText;
    };

    explicit ZrGuiInterfaceGameHUD(ZrLevel* level = nullptr);
    ~ZrGuiInterfaceGameHUD() override;

    //--- the interface manager's calls
    // Loads the phase and pictures movies, the portrait bar and the four pop-ups; false when any is missing.
    bool Initialise() override;
    void Detach() override;
    void Update() override;
    void SetPaused(bool paused) override;
    void SetVisible(bool visible) override;
    // The pop-ups at the HUD's scale on the screen's right edge, one under the other from the pop-up position down;
    // the other movies keep the screen.
    void ResetScale() override;

    //--- the screen's and the managers' calls
    void ShowMovies(bool show);
    bool AreMoviesVisible() const;
    // Raises the time-factor list with 1.
    void RequestNormalTime();
    // 1: "PlayBtn" pressed and disabled, "FastBtn" released and enabled; any other factor the reverse.
    void SetTimeFactorButtons(u32 factor);
    void ShowPlayerStats(u32 player);
    void ClosePlayerStats();
    bool FindPortrait(u32 player);
    // The planner closed at once; "_root._visible" of the phase movie takes the flag.
    void ClosePlanner(bool visible);
    // COMPLETED, and neither the phase movie nor a pop-up animates: the HUD could take a key.
    bool IsIdle() const;

    //--- the buttons, as their widgets' click handlers call them
    void OnPlayClicked();
    void OnFastClicked();
    void OnTimeFlowClicked();
    void OnLegendClicked();
    void OnPopUpIconClicked(u32 popUp);
    void OnPopUpCloseClicked(u32 popUp);
    void OnTimeControlEvent(i32 event);
    // A planner slot (from 1) pointed at and left: the hint of its event, or of an empty slot, while the planner is
    // open.
    void OnPlannerSlotOver(u32 slot);
    void OnPlannerSlotOut(u32 slot);

    //--- the portrait bar's six lists (slots from 0)
    void OnPortraitPointed(u32 slot);
    void OnPortraitPointingEnded(u32 slot);
    void OnPortraitChosen(u32 slot, bool open);
    void OnPortraitSelectionChanged(u32 slot);
    void OnPlayerViewClosed();

    //--- the update's steps, callable one by one
    // The time trigger's new time scale from the current one s; false for the skip triggers.
    static bool TimeScaleForTrigger(u32 trigger, f32 s, f32& out);
    // Acts on the trigger as the update does.
    void ApplyTimeTrigger(u32 trigger);
    void UpdatePhaseIndicators(const ZrDate& now);
    void SynchronisePopUps();
    void CollapseAll();
    void OpenAll();
    // The temperature of the hour and the weather icon, each written only when it changed.
    void RefreshWeather();
    // Fills the planner slots from the scheduled events of the coming days once for the life of the HUD; false when
    // it did not run (built already, or no level clock).
    bool FillPlanner();
    // The planner opened (filled first) or closed; a visible main menu only forces the planner shut.
    void OpenPlanner(bool open);
    // The "Flash\Gui\HUD" pop-up movie's end-of-animation command: the movie stops and hides.
    static void OnPopUpAnimationEnded(void* object, ZrFlashMovie* movie, const ZrString16& command,
                                      const ZrString16& arguments);

    //--- lookups other screens share
    static const char* MoodTextId(u32 mood);
    static u32 MoodIconFrame(u32 mood);
    static u32 ViceFilterIcon(u32 vice, i32 value);
    // The weather kind's frame; kinds 0 and 1 take the moon frames by night (hour from the night-icons hour, or
    // before the day-icons hour). Other kinds: 0.
    static u32 WeatherFrame(u32 kind, u32 hour);

    //--- state, for the screen and tests
    bool IsTimeFlowing() const { return m_bTimeFlows; }
    bool IsRedShown() const { return m_bRedShown; }
    bool IsBlinking() const { return m_bBlinking; }
    f32 GetBarPosition() const { return m_fBarPosition; }
    // How many times each indicator widget was written (shown, hidden, valued).
    u32 GetIndicatorWriteCount() const { return m_uIndicatorWrites; }
    const PopUp& GetPopUp(u32 index) const { return m_aPopUps[index]; }
    bool IsCounterShown() const { return m_bCounterShown; }
    const ZrString16& GetCounterText() const { return m_strCounterText; }
    u32 GetToastSoundCount() const { return m_uToastSounds; }
    bool IsPlannerOpen() const { return m_bPlannerOpen; }
    bool IsPlannerBuilt() const { return m_bPlannerBuilt; }
    // The planner found nothing to come: "PhaseLabel" reads the season's end.
    bool IsEndOfSeasonShown() const { return m_bEndOfSeasonShown; }
    bool IsStatsOpen() const { return m_bStatsOpen; }
    // The player whose statistics ShowPlayerStats opened last.
    u32 GetSelectedPlayer() const { return m_uSelectedPlayer; }
    bool WasTrainingOverToastGiven() const { return m_bTrainingOverToastSent; }
    bool WasTrainingOverMessageGiven() const { return m_bTrainingOverMessageSent; }
    i32 GetLastTemperature() const { return m_iLastTemperature; }
    i32 GetLastWeatherFrame() const { return m_iLastWeatherFrame; }
    ZrEntity* GetFocusedPlayer() const { return m_kFocusedPlayer.Get(); }
    // The scheduled event a planner slot (from 1) shows; null for an empty slot.
    ZrScheduledEventInformation* GetPlannerEvent(u32 slot) const;
    // Load connects to the level's tip manager (the tips it opens become wide pop-ups), unload disconnects; a HUD
    // without its movies (headless) may connect itself.
    void ConnectTips(bool connect);
    // False while the planner is closed for a pop-up (the phase movie hidden).
    bool AreMoviesShown() const { return m_bMoviesShown; }
    u32 GetPopUpMode() const { return m_ePopUpMode; }
    ZrLevel* GetLevel() const { return m_pLevel; }
    void SetNotificationsActive(bool active) { m_bNotificationsActive = active; }
    ZrPortraitBar* GetPortraitBar() const { return m_kPortraitBar.Get(); }
    ZrGuiInterfacePlayerStats2d* GetPlayerStats() const { return m_kPlayerStats.Get(); }
    // The clock the pop-up animations are timed on (the GUI manager's); tests step it.
    void AdvanceClock(f32 seconds) { m_fClock += seconds; }
    // Tests stand in for the pop-up movies (the animation managers stay null).
    void SetPopUpMovieForTests(u32 index, ZrGuiMovie* movie) { m_aPopUps[index].m_kMovie = movie; }

    // Raised by the play (1) and fast (the fast-forward setting) buttons: Function1 delegates with the factor.
    ZrDelegateList m_TimeFactorRequested;
    // Raised by "PhaseControlLegendButton": Function0 delegates.
    ZrDelegateList m_LegendRequested;

private:
    void Subscribe(bool on);
    void BindPhaseWidgets();
    void UnbindPhaseWidgets();
    void ConnectPortraitBar(bool connect);
    // The player entity's glow asked for or taken back (priority the maximum, parameter 6).
    static void PostHighlight(ZrEntity* entity, bool request);
    ZrEntity* PortraitEntity(u32 slot) const;
    // The player record of the bar's entry; 0 out of range.
    u32 PortraitPlayer(u32 index) const;
    void FocusPlayer(ZrEntity* entity);
    void GiveTrainingOverNotices(const ZrDate& now);
    static u32 PlannerSlotCount();
    void RefreshPhaseLabel(const ZrDate& date);
    static ZrString16 MonthAndYear(const ZrDate& date);
    void FillPlannerSlot(u32 n, ZrScheduledEventInformation* event, u32 frame);
    // Slot n from one of the user squad's calendar matches: its division's calendar name, the current stage of a
    // cup, the frame by the division's type.
    void FillMatchSlot(u32 n, ZrScheduledEventInformation* event, u32 match);
    // The month and year above slot n when its month differs from the previous filled slot's.
    void ShowSlotMonth(u32 n, const ZrDate& date, u32& lastMonth);
    void ShowPlannerSlots(bool show);
    void ShowPopUp(PopUp& popUp, u32 state, bool animate);
    void CollapsePopUp(PopUp& popUp);
    void ClosePopUp(PopUp& popUp, bool animate);
    void HideClosedPopUps();
    bool IsPopUpAnimating(const PopUp& popUp) const;
    void ShowIndicator(bool red);
    void PlayToastSound();
    ZrToastManager* GetToastManager() const;
    ZrTimeManagementComponent* GetClock() const;
    static void OnClearSkipPhase(void* object, const ZrEventMessage& message);
    static void OnStartOfPlaygroundDay(void* object, const ZrEventMessage& message);
    static void OnLevelLoaded(void* object, const ZrEventMessage& message);
    static void OnStatsClosed(void* object);
    // A tip the tip manager opened becomes a wide pop-up of the level's game events.

    ZrLevel* m_pLevel;
    ZrRefPtr<ZrGuiInterfacePlayerStats2d> m_kPlayerStats;
    ZrRefPtr<ZrPortraitBar> m_kPortraitBar;
    ZrRefPtr<ZrGuiMovie> m_kPhaseMovie;
    ZrRefPtr<ZrGuiMovie> m_kPicsMovie;
    u32 m_ePopUpMode = POPUP_CLOSED;
    PopUp m_aPopUps[NOTIFICATION_COUNT + 1];
    ZrGuiTimeControlButton* m_pTimeControlButton = nullptr;
    ZrGuiButton* m_pTimeFlowButton = nullptr;
    ZrGuiWidget* m_pPlayButton = nullptr;
    ZrGuiWidget* m_pFastButton = nullptr;
    ZrGuiWidget* m_pLegendButton = nullptr;
    ZrGuiLabel* m_pPhaseLabel = nullptr;
    ZrGuiWidget* m_pIndicatorBlue = nullptr;
    ZrGuiWidget* m_pIndicatorRed = nullptr;
    ZrGuiWidget* m_pBlinkPhase = nullptr;
    ZrGuiLabel* m_pCounterLabel = nullptr;
    ZrGuiLabel* m_pWeatherText = nullptr;
    ZrGuiMultiIcon* m_pWeatherIcon = nullptr;
    // Planner slot k (from 0): "hintImput", "PlannerMultiLine", "PlannerSingleLine", "Event", "preMatch",
    // "LabelPanel" and "panel" with the number k + 1, and the event the slot holds.
    struct PlannerSlot
    {
        ZrGuiWidget* m_pHint = nullptr;
        ZrGuiLabel* m_pMultiLine = nullptr;
        ZrGuiLabel* m_pSingleLine = nullptr;
        ZrGuiMultiIcon* m_pEvent = nullptr;
        ZrGuiMultiIcon* m_pPreMatch = nullptr;
        ZrGuiLabel* m_pMonth = nullptr;
        ZrGuiWidget* m_pPanel = nullptr;
        ZrRefPtr<ZrScheduledEventInformation> m_kEvent;
    };
    PlannerSlot m_aSlots[MAX_PLANNER_SLOTS];
    ZrRefPtr<ZrEntity> m_kFocusedPlayer;
    i32 m_iLastTemperature = 2147483647;
    i32 m_iLastWeatherFrame = -1;
    u32 m_uPhaseLabelMonth = 0;
    bool m_bEndOfSeasonShown = false;
    i32 m_iLastMinute = -1;
    // The game minute the phase indicators were last worked out for: they change only from one minute to the next.
    u64 m_uIndicatorMinute = ~u64(0);
    f32 m_fBarPosition = 3.4028235e38f;
    bool m_bRedShown = false;
    bool m_bIndicatorChosen = false;
    bool m_bBlinking = true;
    bool m_bPlannerOpen = false;
    bool m_bStatsOpen = false;
    bool m_bCounterShown = false;
    bool m_bPlannerBuilt = false;
    bool m_bTrainingOverToastSent = false;
    bool m_bTrainingOverMessageSent = false;
    bool m_bNotificationsActive = false;
    bool m_bTimeFlows = true;
    bool m_bSubscribed = false;
    // Held: the tip manager may leave the level before the HUD unloads.
    ZrTutorialTipRelay m_kTipRelay;
    bool m_bMoviesShown = true;
    u32 m_uToastCount = 0;
    // The level's toasts and clock, which every update asks for: looked up again only once they leave the level.
    mutable ZrRefPtr<ZrToastManager> m_kToastManager;
    mutable ZrRefPtr<ZrTimeManagementComponent> m_kClock;
    mutable ZrRefPtr<ZrWeatherManager> m_kWeather;
    mutable ZrRefPtr<ZrPhaseDirector> m_kPhases;
    // The toasts to show, kept from one synchronisation to the next so that the list is not made anew each update.
    std::vector<ZrToast*> m_kShownToasts;
    // What a synchronisation that left no pop-up animating ended with: while the toasts to show stay as they were
    // and nothing touched a pop-up (a show, collapse or close, an animation's end and the unload drop it), the next
    // one would change nothing and is skipped.
    struct SettledPopUps
    {
        bool m_bValid = false;
        // The toasts as the manager listed them, and its log's length: a toast stays at its place in the log until
        // the log is cleared, so equal pointers and length mean the same toasts without reading each one.
        std::vector<const ZrToast*> m_kToasts;
        u32 m_uLogCount = 0;
        u32 m_uMode = 0;
        bool m_bCounterShown = false;
        u32 m_uToastCount = 0;
    } m_kSettled;
    // Every closed pop-up's movie is hidden, as the last full pass left them (cleared by anything that shows movies).
    bool m_bClosedPopUpsHidden = false;
    bool IsSettled(const ZrToastManager& manager) const;
    // The toasts this synchronisation began with and the log's length then.
    void Settle(const std::vector<ZrToast*>& active, u32 logCount);
    u32 m_uToastSounds = 0;
    u32 m_uIndicatorWrites = 0;
    u32 m_uSelectedPlayer = 0;
    f32 m_fClock = 0.0f;
    ZrString16 m_strCounterText;
};
