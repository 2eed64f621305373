// ZrGuiInterfaceMatchHUD: the overlay seen while a 3D match is played: the score overlay (full names, kit colours,
// goals, the last scorer of each side), the info overlay (short names, kit colours, score, period, clock, added
// minutes, shoot-out marks), the match-info panel's shortcut buttons and the announcements of the match's events,
// fed by the match screen and the action log. Every value written to a widget is cached and sent only when it
// changes. Without its movies (headless) it keeps what it was told, which is what a drawn one shows.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrString.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserPersonData.h"
#include "gui/ZrGui2dInterface.h"
#include "screens/club/ZrTutorialTipRelay.h"

#include <deque>
#include <memory>
#include <vector>

class ZrFlashMovie;
class ZrGuiColorStatic;
class ZrGuiInterfaceMatchResult;
class ZrGuiLabel;
class ZrGuiMultiIcon;
class ZrGuiObject;
class ZrGuiWidget;
class ZrEntity;
class ZrLevel;
class ZrMatchAction;
class ZrMatchActionManager;
class ZrMatchActivity;
class ZrPlayerDataComponent;
class ZrPlayerEntity;

class ZrGuiInterfaceMatchHUD : public ZrGui2dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The phase in which the HUD takes the teams.
    static constexpr u32 PHASE_READY = 3;
    static constexpr u32 PENALTY_KICKS = 6;

    // What the clock shows (the headless record of the screen's calls).
    struct Clock
    {
        u32 m_uMinute = 0;
        u32 m_uSecond = 0;
        ZrString8 m_strPeriodText;
        bool m_bStopped = false;
        u32 m_uAddedMinutes = 0;
        bool m_bAddedTimeFlag = false;
        bool m_bAddedTimeShown = false;
    };

    // Announcement kinds of the event panels.
    enum EEventKind : u32
    {
        EVENT_GOAL = 0,
        EVENT_OWN_GOAL = 1,
        EVENT_FOUL = 2,
        EVENT_YELLOW_CARD = 3,
        EVENT_DOUBLE_YELLOW_CARD = 4,
        EVENT_RED_CARD = 5,
        EVENT_INJURY_HURT = 6,
        EVENT_INJURY_SEVERE = 7,
        EVENT_SHOOTOUT_PENALTY_MISSED = 8,
        EVENT_OFFSIDE = 9,
        EVENT_GOAL_KICK = 10,
        EVENT_CORNER_KICK = 11,
        EVENT_THROW_IN = 12,
        EVENT_PENALTY = 13,
        EVENT_SUBSTITUTION = 16,
        EVENT_NONE = 17,
    };
    // One announcement: its kind, its side, its players (a substitution's A goes off, B comes on).
    struct Event
    {
        u32 m_uKind = EVENT_NONE;
        bool m_bHome = true;
        ZrPlayerData m_kPlayerA;
        ZrPlayerData m_kPlayerB;
        i32 m_iShirtA = -1;
        i32 m_iShirtB = -1;
    };

    // One mood fact a player's data component told: his record, the fact's two values and its float, in arrival
    // order. Collected for the mood-change panels, which show nothing yet.
    struct PlayerFact
    {
        u32 m_uPlayer = 0;
        u32 m_uFirst = 0;
        u32 m_uSecond = 0;
        f32 m_fValue = 0.0f;
    };

    static constexpr u32 RATING_ROWS = 11;
    // One player of the ratings list as the match gives him: his data, shirt, slot role, energy in per cent, mood
    // value and icon, match rating.
    struct RatingSample
    {
        ZrPlayerData m_kPlayer;
        i32 m_iShirt = -1;
        u32 m_uRole = 0;
        f32 m_fEnergy = 100.0f;
        f32 m_fMood = 0.0f;
        u32 m_uMoodIcon = 0;
        f32 m_fRating = 0.0f;
    };
    // What a row of the list last showed.
    struct RatingRowValues
    {
        u32 m_uRole = 0;
        u32 m_uPlayer = 0;
        f32 m_fEnergy = 0.0f;
        u32 m_uMoodIcon = 0;
        f32 m_fMood = 0.0f;
        u16 m_uHalfPoints = 0;
        bool m_bValid = false;
        u32 m_uBackground = 0;
        bool m_bVisible = false;
    };

    explicit ZrGuiInterfaceMatchHUD(ZrLevel* level = nullptr);
    ~ZrGuiInterfaceMatchHUD() override;

    // Loads the five movies and the mood-change slots and binds the widgets; false at the first movie that fails.
    bool Initialise() override;
    void Detach() override;
    void Update() override;
    void ResetScale() override;
    // Its buttons are the pointer's: the keys pass to the commands bar behind it while the bar shows a button that
    // takes the focus.
    bool GivesKeysWay() const override { return true; }
    void SetVisible(bool visible) override;

    u32 GetPhase() const { return m_uPhase; }
    void SetPhase(u32 phase) { m_uPhase = phase; }

    // The full names, the short names (equal ones: the non-user team's replaced), the kit colours of the kits.
    void SetTeams(const ZrSquadData& home, const ZrSquadData& away, u32 homeKit, u32 awayKit);
    void SetScore(u32 home, u32 away);
    // The period's text id (empty: no text), the minutes and seconds as two digits at least.
    void SetClock(u32 minutes, u32 seconds, const char* periodTextId);
    void StopClock() { m_kClock.m_bStopped = true; }
    // Shows the added-time panel; "+n", or the replacement text when asked.
    void ShowRecoveryTime(u32 minutes, bool replace);
    void HideRecoveryTime();
    void SetPenaltyShootout(u32 homeGoals, u32 awayGoals, u32 kickIndex, bool homeKicking, bool kickEnded);
    // The scorer line of one side (0 home, left; 1 away, right); the other side's is hidden.
    void ShowGoalScorer(u32 side, const ZrStringBase16& name, const ZrStringBase16& minute, bool ownGoal, bool penalty);
    // The score overlay shows and plays "show".
    void PlayScoreOverlayShow();
    bool IsScoreOverlayPlaying() const;
    bool IsAnyOverlayVisible() const;
    // Hides the info and match-info movies and opens the result of the match (the score overlay stays).
    void OpenMatchResults(u32 calendarMatch);

    // True: the facts of every entity of the activity, attached now or later, are collected until it leaves; false
    // lets them all go. Initialise registers with the level's match activity, Detach unregisters.
    void RegisterMatchActivity(ZrMatchActivity* activity, bool subscribe);
    // An entity with a player data component: a handler for his record joins its mood-fact list (others ignored).
    void RegisterEntityMatchFacts(ZrEntity* entity);
    // The handler of the entity's player goes; a player never registered is logged.
    void UnregisterEntityMatchFacts(ZrEntity* entity);
    const std::vector<PlayerFact>& GetMoodFacts() const { return *m_kFacts; }
    u32 GetFactHandlerCount() const { return static_cast<u32>(m_akFactHandlers.size()); }
    ZrMatchActivity* GetMatchActivity() const { return m_kMatchActivity.Get(); }

    // The action log the announcements come from (null: none).
    void SetActionLog(ZrMatchActionManager* log);
    void OnMatchAction(const ZrMatchAction& action);
    void ShowEvent(const Event& event);
    // An announcement movie's "OnEndPlayback": the next queued event plays.
    void OnEndPlayback();
    // The ratings list: the user's players on the pitch, their energy, mood and rating, the weakest marked.
    void UpdatePlayerRatings();
    void ApplyRatings(const std::vector<RatingSample>& samples);
    // Slides the list in or out; ignored while the match-info movie still plays a slide.
    void SetListShown(bool shown);
    void OnInOutClicked();
    bool IsListShown() const { return m_bListShown; }
    bool AreRatingsAvailable() const { return m_bRatingsAvailable; }
    const RatingRowValues& GetRatingRow(u32 row) const { return m_akRatingRows[row % RATING_ROWS].m_kShown; }
    // The rating clamped to 0..10 in half points, halves going down: ceil(2r - 0.5).
    static u16 GetRatingHalfPoints(f32 rating);
    // " 6.5": a blank, the whole points, a point and the half's 5 or 0.
    static ZrString16 FormatRating(u16 halfPoints);
    // A mood code (0..8) of the person's visible mood; another gets the neutral icon and, when log, one warning.
    static u32 GetMoodIconFromMood(u32 mood, bool log = true);
    // The icon of the person's visible mood; the neutral cursor icon for no person or no mood record. A bad code
    // warns only when warned is null or false (and sets it), so a stuck value logs once, not every frame.
    static u32 GetPersonMoodIcon(const ZrUserPersonData& person, bool* warned = nullptr);
    static u32 GetMatchEventIcon(u32 kind);
    static const char* GetMatchEventTextId(u32 kind);

    const Clock& GetClock() const { return m_kClock; }
    u32 GetScore(u32 side) const { return m_auGoals[side & 1]; }
    u32 GetPenaltyIcon(u32 team, u32 kick) const { return m_auPenaltyIcons[team & 1][kick % PENALTY_KICKS]; }
    const ZrString16& GetShortName(u32 side) const { return m_astrShortNames[side & 1]; }
    bool IsResultOpen() const { return m_bResultOpen; }
    // The results interface OpenMatchResults opened; null before and once it closed.
    ZrGuiInterfaceMatchResult* GetResults() const { return m_kResults.Get(); }
    u32 GetScoreOverlayShows() const { return m_uScoreOverlayShows; }
    bool IsEventPanelBusy() const { return m_bEventBusy; }
    u32 GetQueuedEvents() const { return static_cast<u32>(m_kEventQueue.size()); }
    // The announcement shown last (kind EVENT_NONE before any).
    const Event& GetLastShownEvent() const { return m_kLastShown; }
    bool IsShootoutRunning() const { return m_bShootout; }
    // Writes of texts to the labels, for tests of the caches.
    u32 GetLabelWrites() const { return m_uLabelWrites; }

    ZrGuiMovie* GetScoreMovie() const { return m_kScoreMovie.Get(); }
    ZrGuiMovie* GetInfoMovie() const { return m_kInfoMovie.Get(); }
    ZrGuiMovie* GetMatchInfoMovie() const { return m_kMatchInfoMovie.Get(); }
    ZrGuiMovie* GetLabelEventsMovie() const { return m_kLabelEventsMovie.Get(); }
    ZrGuiMovie* GetSubstitutionMovie() const { return m_kSubstitutionMovie.Get(); }

    // Raised when the result opened by the HUD is closed, and when the legend shortcut is clicked.
    ZrDelegateList m_kOnMatchResultsDone;
    ZrDelegateList m_kOnLegendRequested;

private:
    struct Sides
    {
        ZrGuiLabel* m_apName[2] = {nullptr, nullptr};
        ZrGuiLabel* m_apGoals[2] = {nullptr, nullptr};
        ZrGuiColorStatic* m_apColourH[2] = {nullptr, nullptr};
        ZrGuiColorStatic* m_apColourL[2] = {nullptr, nullptr};
    };
    // One player's subscription to his data component's mood facts, appending to the HUD's fact list.
    struct FactsHandler
    {
        u32 m_uPlayer = 0;
        ZrRefPtr<ZrPlayerDataComponent> m_kComponent;
        std::shared_ptr<std::vector<PlayerFact>> m_kFacts;
        static void OnFact(void* object, u32 first, u32 second, u32 valueBits);
    };
    static void OnEntityAttached(void* object, void* entity, void* activity);
    static void OnEntityDetaching(void* object, void* entity, void* activity);
    static ZrPlayerDataComponent* DataComponentOf(ZrEntity* entity);
    void ReleaseFactHandlers();
    struct RatingRow
    {
        ZrGuiLabel* m_pRole = nullptr;
        ZrGuiLabel* m_pText = nullptr;
        ZrGuiWidget* m_pEnergy = nullptr;
        ZrGuiMultiIcon* m_pMood = nullptr;
        ZrGuiMultiIcon* m_pArrows = nullptr;
        ZrGuiLabel* m_pRating = nullptr;
        ZrGuiMultiIcon* m_pBackground = nullptr;
        RatingRowValues m_kShown;
    };
    void BindRatingRows();
    void ApplyRow(RatingRow& row, const RatingRowValues& values, const RatingSample* sample);
    static void OnEndSlideCommand(void* object, ZrFlashMovie* movie, const ZrString16& command, const ZrString16& args);
    static void OnInOutClick(void* object, ZrGuiWidget* widget, i32 value);
    void BindWidgets();
    void UnbindWidgets();
    void WriteText(ZrGuiLabel* label, const ZrStringBase16& text);
    void ShowWidget(ZrGuiWidget* widget, bool visible);
    void PlayMovie(ZrGuiMovie* movie, const char* label);
    void StopMovie(ZrGuiMovie* movie);
    void ShowPlayerEvent(const Event& event, bool team);
    void ShowSubstitution(const Event& event);
    ZrSquadData SquadOf(bool home) const { return m_akSquads[home ? 0 : 1]; }
    static void OnMatchActionDelegate(void* object, void* manager, void* action);
    static void OnEndPlaybackCommand(void* object, ZrFlashMovie* movie, const ZrString16& command,
                                     const ZrString16& args);
    static void OnEndShowCommand(void* object, ZrFlashMovie* movie, const ZrString16& command, const ZrString16& args);
    void ConnectTips(bool connect);
    static void OnTacticalClick(void* object, ZrGuiWidget* widget, i32 value);
    static void OnMatchResultsClosed(void* object);
    void CloseResults();
    static void OnLegendClick(void* object, ZrGuiWidget* widget, i32 value);
    static void OnNamesClick(void* object, ZrGuiWidget* widget, i32 value);

    ZrLevel* m_pLevel = nullptr;
    ZrTutorialTipRelay m_kTipRelay;
    ZrRefPtr<ZrGuiMovie> m_kScoreMovie, m_kInfoMovie, m_kMatchInfoMovie, m_kLabelEventsMovie, m_kSubstitutionMovie;
    std::vector<ZrRefPtr<ZrGuiMovie>> m_akMoodSlots;
    Sides m_kScoreSides, m_kInfoSides;
    ZrGuiWidget* m_apScorerPanel[2] = {nullptr, nullptr};
    ZrGuiLabel* m_apScorerTime[2] = {nullptr, nullptr};
    ZrGuiLabel* m_apScorerName[2] = {nullptr, nullptr};
    ZrGuiLabel* m_pPeriodLabel = nullptr;
    ZrGuiLabel* m_pMinutesLabel = nullptr;
    ZrGuiLabel* m_pSecondsLabel = nullptr;
    ZrGuiWidget* m_pRecoveryPanel = nullptr;
    ZrGuiLabel* m_pRecoveryLabel = nullptr;
    ZrGuiMultiIcon* m_apPenaltyIcons[2][PENALTY_KICKS] = {};
    ZrGuiWidget* m_pTacticalButton = nullptr;
    ZrGuiWidget* m_pLegendButton = nullptr;
    ZrGuiWidget* m_pNamesButton = nullptr;

    RatingRow m_akRatingRows[RATING_ROWS];
    ZrGuiWidget* m_pInOutButton = nullptr;
    ZrGuiWidget* m_pRatingsList = nullptr;
    bool m_bSlideEnded = false;
    bool m_bRatingsAvailable = false;
    bool m_bListShown = false;
    // A bad visible mood code was warned about once already.
    bool m_bBadMoodWarned = false;
    // The ratings' missing pieces (activity, user team, ratings manager) are told once, not every update.
    bool m_bRatingsSourceWarned[3] = {false, false, false};

    ZrSquadData m_akSquads[2];
    ZrString16 m_astrShortNames[2];
    Clock m_kClock;
    // Caches at values the first call cannot pass, so that it always writes.
    u32 m_auGoals[2] = {100, 100};
    ZrString8 m_strPeriodId;
    bool m_bPeriodWritten = false;
    u32 m_uMinutes = 100, m_uSeconds = 100;
    bool m_bRecoveryShown = true;
    u32 m_uRecoveryMinutes = 100;
    // The shoot-out's marks: previous goals, kick and kicking flag, and the twelve icon states.
    u32 m_auShootoutGoals[2] = {0, 0};
    u32 m_uShootoutKick = 0;
    bool m_bShootoutHomeKicking = false;
    u32 m_auPenaltyIcons[2][PENALTY_KICKS] = {};

    // Held while registered: the activity's delegate lists hold the HUD.
    ZrRefPtr<ZrMatchActivity> m_kMatchActivity;
    bool m_bActivityRegistered = false;
    std::vector<std::unique_ptr<FactsHandler>> m_akFactHandlers;
    std::shared_ptr<std::vector<PlayerFact>> m_kFacts = std::make_shared<std::vector<PlayerFact>>();

    // Held: the log is a level component that may go before the HUD.
    ZrRefPtr<ZrMatchActionManager> m_kActionLog;
    ZrPlayerData m_kPendingA, m_kPendingB;
    i32 m_iPendingShirtA = -1, m_iPendingShirtB = -1;
    bool m_bPendingA = false, m_bPendingB = false;
    std::deque<Event> m_kEventQueue;
    Event m_kLastShown;
    bool m_bEventBusy = false;
    bool m_bPlaybackEnded = false;
    bool m_bScoreShowing = false;
    bool m_bScoreShowEnded = false;
    bool m_bShootout = false;

    u32 m_uPhase = PHASE_READY;
    u32 m_uResultMatch = 0;
    u32 m_uScoreOverlayShows = 0;
    u32 m_uLabelWrites = 0;
    bool m_bResultOpen = false;
    ZrRefPtr<ZrGuiInterfaceMatchResult> m_kResults;
};
