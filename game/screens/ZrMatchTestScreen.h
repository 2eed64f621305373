// ZrMatchTestScreen: the screen of a match day. Its load builds the match description of the user's calendar match,
// loads the stadium of the home club's size and creates the match activity, manager, cameras and interfaces; a
// small internal state machine then carries the day from the pre-match menu through the match to the result, and
// the end of the match (played or skipped by simulation) hands the day back to the level's phase director.
//
// Index: states and their changes (ZrMatchTestScreen.cpp), assembly (ZrMatchTestScreenLoad.cpp), input
// (ZrMatchTestScreenInput.cpp), clock and end of the match (ZrMatchTestScreenEnd.cpp).
#pragma once

#include "season/simulation/ZrMatchSimulator.h"
#include "core/ZrDate.h"
#include "core/ZrTask.h"
#include "data/ZrMatchSetup.h"
#include "game/screens/ZrBtvScreen.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrTaskContext.h"

#include <atomic>
#include <memory>
#include <vector>

class ZrEventMessage;
class ZrFileStream;
class ZrEndOfSeasonContent;
class ZrGameDirector;
class ZrGuiInterfaceMatchHUD;
class ZrGuiMainMenu;
class ZrGuiInterfaceMatchResult;
class ZrGuiInterfacePenaltyKickers;
class ZrGuiInterfacePreMatch;
class ZrGuiInterfaceTacticalEditor;
class ZrMatchAction;
class ZrMatchActionManager;
class ZrMatchActivity;
class ZrMatchAITacticsManager;
class ZrMatchCommandManager;
class ZrMatchInvestigator;
class ZrMatchMoodManager;
class ZrGuiInterfaceGameEvents;
class ZrMatchPlayerLabelsManager;
class ZrMatchPlayerRatingsManager;
class ZrMatchPlayerStatisticalManager;
class ZrMatchReplayManager;
class ZrMatchSlowMotionManager;
class ZrSlowMotionEffect;
class ZrMatchSupporterManager;
class ZrMatchCameraManager;
class ZrMatchGuiManager;
class ZrMatchManager;
class ZrPhaseDirector;
class ZrScreenTransitionLevelComponent;
class ZrMatchCameraTransition;

class ZrMatchTestScreen : public ZrBtvScreen
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EInternalState : i32
    {
        INTERNAL_STATE_NONE = 0,
        INTERNAL_STATE_PRE_MATCH = 1,
        INTERNAL_STATE_PRESENTATION = 2,
        INTERNAL_STATE_PRE_MATCH_TACTICS = 3,
        INTERNAL_STATE_LOCKERS = 4,
        INTERNAL_STATE_MATCH_WAITING = 5,
        INTERNAL_STATE_MATCH_PLAYING = 6,
        INTERNAL_STATE_MATCH_HALTED = 7,
        INTERNAL_STATE_MATCH_COMMANDS_OFF = 8,
        INTERNAL_STATE_RESULT = 9,
        INTERNAL_STATE_SEASON_END = 10,
        INTERNAL_STATE_REPLAY = 11,
        INTERNAL_STATE_AUTO_REPLAY = 12,
        INTERNAL_STATE_IN_GAME_MENU = 13,
        INTERNAL_STATE_MATCH_TACTICS = 14,
    };
    // Modes of a change: at once, behind a fade, the fade's completion, behind a camera transition.
    enum EChangeMode : u32
    {
        CHANGE_IMMEDIATE = 0,
        CHANGE_FADE = 1,
        CHANGE_FADE_DONE = 2,
        CHANGE_CAMERA = 3,
    };
    // The end-of-season outcome when the match ends no season.
    static constexpr f32 MATCH_FADE_MILLISECONDS = 500.0f;
    static constexpr i32 SEASON_OUTCOME_NONE = 11;
    static constexpr i32 SEASON_OUTCOME_MAIN_MENU = 10;
    // Match sources: a test match the screen builds, or the user's calendar match of the day.
    static constexpr i32 MATCH_SOURCE_TEST = 0;
    static constexpr i32 MATCH_SOURCE_CALENDAR = 1;

    ZrMatchTestScreen();
    ~ZrMatchTestScreen() override;

    //-----------------------------------------------------------------------------
    // Life cycle (ZrMatchTestScreen.cpp)
    //-----------------------------------------------------------------------------

    bool Load(ZrTaskContext* context) override;
    bool Initialize() override;
    bool Unload(bool all) override;
    void OnSwitchCompleted() override;
    void Update(ZrUpdateContext& context) override;
    // Drawn only: the slow-motion effect joins the post-processing chain and follows slow motion on and off.
    void FollowSlowMotionEffect();
    ZrSlowMotionEffect* GetSlowMotionEffect() const { return m_kSlowMotionEffect.Get(); }
    void HandleInput(ZrInputManager* input) override;
    void ToggleGameHud() override;
    // The trace line of the drawn frame, when ZR_GAME_MATCH_TRACE_FILE names a file.
    void PostRender() override;

    // One loading branch has finished; the second sets the screen LOADED.
    void OnLoadBranchDone();

    //-----------------------------------------------------------------------------
    // The internal state machine (ZrMatchTestScreen.cpp)
    //-----------------------------------------------------------------------------

    static bool IsAllowedTransition(i32 from, i32 to);
    bool CanChangeInternalState(i32 target) const;
    bool ChangeInternalState(i32 target, u32 mode);
    bool EnterInternalState(i32 state);
    bool LeaveInternalState();
    void CompletePendingChange(u32 mode);
    // The tactical editor has closed.
    void AdvanceInternalState();
    bool OpenTacticalEditor(i32 mode, bool beforeKickOff = false);
    void SetMatchSceneActive(bool active);
    void OnCameraTransitionEnded() { CompletePendingChange(CHANGE_IMMEDIATE); }
    void OnPreMatchChoice(u32 choice);
    void OnOptionsSwitch();
    void OnMatchAction(u32 type);
    i32 GetInternalState() const { return m_eInternalState; }
    i32 GetPendingState() const { return m_ePendingState; }
    i32 GetResumeState() const { return m_eResumeState; }

    //-----------------------------------------------------------------------------
    // Assembly (ZrMatchTestScreenLoad.cpp)
    //-----------------------------------------------------------------------------

    void RunLoadJob();
    bool PrepareMatchLevel();
    bool BuildMatchDescription();
    void BuildTestMatch();
    bool SetupStadium(u32 size);
    void ClassifyMatchDifficulty();
    void CreateMatchManagersAndInterfaces();
    bool LoadGoalMovie();
    bool SetupMatchInstance();
    bool SetupLockersScene();
    void PrepareMatchInstance();
    // Both sides' players and the officials through the match manager's set-up workflow, once per match (run whole
    // within the call); the players' and officials' replay lines then. False when the manager refused.
    bool SetUpMatchTeams();
    // The user side's line-up entries from the default formation, when it has none; then both sides' starters
    // banned for this match or injured give their places to available substitutes.
    void FillUserLineUp();
    // The user's tactic as the match begins into the match copy, once a day: the day's end copies it back, so what
    // the match changes in the tactic (substitutions, a tactic changed while it runs) leaves the user's own.
    void BeginMatchCopy();
    bool StartNewGame() override;
    bool LoadGame(const ZrPath& folder) override;
    bool SaveGame(const ZrPath& folder) override;
    // Whether a load of the folder would take its clock and components, nothing applied; refused receives the first
    // file it would refuse.
    static bool CheckSavedGame(const ZrPath& folder, ZrPath* refused);
    void RegisterCameraControllers() override;

    // ceil(capacity / (maxCapacity / 7)), the quotient an integer division and the division done in 32-bit floats.
    static u32 ComputeStadiumSize(u32 capacity, u32 maxCapacity);
    // The four debug settings replace weather, season, stadium and hour only when all four are set (>= 0).
    struct StadiumChoice
    {
        u32 m_uSize;
        u32 m_uWeather;
        u32 m_uSeason;
        u32 m_uHour;
    };
    static StadiumChoice ApplyDebugStadiumSettings(StadiumChoice choice, const i32 (&debug)[4]);
    // Difficulty of a match for the user: 0 easy, 1 normal, 2 hard; value receives the expectation compared.
    static u32 ClassifyDifficulty(f32 userRating, f32 opponentRating, bool userIsHome, f32* value);

    //-----------------------------------------------------------------------------
    // Clock, shoot-out and the end of the match (ZrMatchTestScreenEnd.cpp)
    //-----------------------------------------------------------------------------

    void RefreshClock();
    // ZR_GAME_MATCH_TIME_SCALE as the game clock's scale from kick-off to the screen's unload; a value outside
    // [0.01, 100] is logged and leaves the clock alone.
    void ApplyMatchTimeScale();
    // A test hook, off by default: one line a drawn frame (frame, screen state, pending state, match state, period,
    // clock, score, the ball's window place through the active camera or -1 -1 off the picture, and the fourth
    // official's change: 0 none, 1 waiting, 2 under way); it changes nothing in the match.
    void WriteTraceLine();
    void OnShootoutInterfaceDone();
    void OnResultClosed();
    void OnPopupOpened();
    void OnPopupClosed();
    void EndMatchDay();
    void PostEndOfMatch();
    void RecordUserLineup(u32 calendarMatch);
    // The statistics an end-of-season outcome records, in order, for the nation's icon index; usaInDivision tells
    // whether the user's last squads-group entry belongs to the match's division (icon 10).
    static std::vector<const char*> GetSeasonOutcomeStatistics(i32 outcome, u32 divisionType, u32 iconIndex,
                                                               bool usaInDivision);
    void RecordSeasonOutcome(i32 outcome);
    void OnHalfTime();
    void OnLockersSceneComplete();
    void OnFullTime();
    void OnDisplayReport();
    // A match played to its end in 3D: its score, shoot-out, line-ups and logged events go into the career through
    // the simulation (once per match); false when nothing was written.
    bool RecordPlayedMatch();
    // The played match as the career records it, from the activity, its action log and its statistics.
    ZrMatchSimulator::PlayedMatch MakePlayedMatch() const;
    void OnShootout();
    void OnMatchSkip();
    // The day has faded in: a pre-match menu nobody can answer leaves the match to the simulation, once the stadium
    // has been shown for ZR_MATCH_UNATTENDED_SHOW_SECONDS of real time (the result does not depend on it).
    void OnDayFadedIn();
    void UpdateUnattended(u64 realCycles);
    // Whether the match went to the simulation because nobody could choose before it.
    bool IsUnattended() const { return m_bUnattended; }
    bool IsUnattendedMatch() const { return m_bUnattendedMatch; }
    // The pre-match panel opened for a person to choose on (in a window, outside a career run, with
    // ZR_GAME_MATCH_PREMATCH_PANEL on and a level holding "PreMatchPanel"); false, nothing opened, otherwise.
    bool OfferPreMatchPanel();
    // The panel's choice unheard and the panel closed (when the GUI manager still holds it).
    void ClosePreMatchPanel();
    bool IsPreMatchOffered() const { return m_bPreMatchOffered; }
    ZrGuiInterfacePreMatch* GetPreMatchInterface() const { return m_kPreMatchInterface.Get(); }

    //-----------------------------------------------------------------------------
    // Input (ZrMatchTestScreenInput.cpp)
    //-----------------------------------------------------------------------------

    // The triggers the screen reads, in the registration order of their names; then the application's two.
    enum EMatchTrigger : u32
    {
        TRIGGER_VERTICAL_RAIL_CAMERA = 0,
        TRIGGER_HORIZONTAL_RAIL_CAMERA,
        TRIGGER_BROADCAST_CAMERA,
        TRIGGER_BROADCAST_RAIL_CAMERA,
        TRIGGER_TOGGLE_MATCH_CAMERA_MODE,
        TRIGGER_LAUNCH_SCREEN,
        TRIGGER_RESET_SCORES,
        TRIGGER_ACTIVATE_NEXT_CONTROLLER,
        TRIGGER_TOGGLE_ACTIVITIES_PAUSE,
        TRIGGER_DISPLAY_STATS,
        TRIGGER_HIDE_STATS,
        TRIGGER_TOGGLE_FREE_CAMERA,
        TRIGGER_FOLLOW_PREV_ENTITY,
        TRIGGER_FOLLOW_NEXT_ENTITY,
        TRIGGER_FOLLOW_PREV_PLAYER,
        TRIGGER_FOLLOW_NEXT_PLAYER,
        TRIGGER_FOLLOW_SMALL_PLAYER_H,
        TRIGGER_FOLLOW_SMALL_BALL,
        TRIGGER_FOLLOW_SMALL_PLAYER_A,
        TRIGGER_FOLLOW_PLAYER_H,
        TRIGGER_FOLLOW_BALL,
        TRIGGER_FOLLOW_PLAYER_A,
        TRIGGER_SHOW_PLAYER_NAMES,
        TRIGGER_SHOW_DRIBBLING_DIRECTIONS,
        TRIGGER_TOGGLE_TACTICS_EDITOR,
        TRIGGER_DISPLAY_TEAM_POSITIONS,
        TRIGGER_DISPLAY_TEAM_COMPRESSION,
        TRIGGER_DISPLAY_AI_GRID,
        TRIGGER_DISPLAY_POSITION_DEBUG,
        TRIGGER_DISPLAY_TEAM_LINES,
        TRIGGER_DISPLAY_TEAM_POSITION_COMPONENT,
        TRIGGER_MODIFY_PLAYER_STATS_FROM_XML,
        TRIGGER_TOGGLE_MENU,
        TRIGGER_TOGGLE_LEGEND_MENU,
        TRIGGER_COUNT,
    };
    static u64 TriggerBit(u32 trigger) { return u64(1) << trigger; }
    // One step's input, given as the set of pressed triggers.
    void HandleTriggers(u64 pressed);
    void SelectMatchCamera(u32 mode);
    void FollowNextPlayer(i32 step);
    void ToggleTacticsDebug();
    void ToggleFreeCamera();
    void ToggleDribblingDirections();
    void ApplyPlayerSkillsFromSettings();
    // The settings of a group (index 0 selected, 1 to 8 home goalkeepers ... away attack) applied to a skill set of
    // sixteen values: a value outside [0, 1] leaves its skill.
    static void ApplySkillSettings(u32 group, f32 (&skills)[16]);
    // The settings group of a line-up player: home or away, by the line of his position role; NO_SKILL_GROUP for none.
    static constexpr u32 NO_SKILL_GROUP = 0xFFFFFFFFu;
    static u32 GetSkillGroup(bool home, u32 role);
    static constexpr u32 SELECTED_PLAYER_SKILL_GROUP = 0;
    // The entity a follow key names: player 0 of a team or the ball, of instance 0 or the small instance 1.
    ZrEntity* GetFollowKeyEntity(u32 key) const;

    //-----------------------------------------------------------------------------
    // State
    //-----------------------------------------------------------------------------

    ZrMatchSetup* GetMatchDescription() const { return m_kMatchDescription.Get(); }
    ZrMatchManager* GetMatchManager() const { return m_kMatchManager.Get(); }
    ZrMatchActivity* GetMatchActivity() const;
    ZrPhaseDirector* GetPhaseDirector() const { return m_kPhaseDirector.Get(); }
    ZrMatchCameraManager* GetMatchCameraManager() const { return m_pkMatchCameraManager; }
    ZrGuiInterfaceMatchHUD* GetHud() const { return m_kHud.Get(); }
    ZrMatchGuiManager* GetMatchGuiManager() const { return m_kMatchGuiManager.Get(); }
    ZrGuiInterfacePenaltyKickers* GetShootoutInterface() const { return m_kShootoutInterface.Get(); }
    ZrGuiInterfaceTacticalEditor* GetTacticalEditor() const { return m_kTacticalEditor.Get(); }
    ZrMatchActionManager* GetActionManager() const { return m_kActionManager.Get(); }
    ZrMatchCommandManager* GetCommandManager() const { return m_kCommandManager.Get(); }
    ZrMatchSlowMotionManager* GetSlowMotionManager() const { return m_kSlowMotionManager.Get(); }
    ZrMatchMoodManager* GetMoodManager() const { return m_kMoodManager.Get(); }
    ZrMatchInvestigator* GetInvestigator() const { return m_kInvestigator.Get(); }
    ZrMatchReplayManager* GetReplayManager() const { return m_kReplayManager.Get(); }
    ZrMatchAITacticsManager* GetAiTacticsManager() const { return m_kAiTacticsManager.Get(); }
    ZrMatchSupporterManager* GetSupporterManager() const { return m_kSupporterManager.Get(); }
    ZrMatchPlayerLabelsManager* GetPlayerLabels() const { return m_kPlayerLabels.Get(); }
    ZrMatchPlayerStatisticalManager* GetStatisticalManager() const { return m_kStatisticalManager.Get(); }
    ZrMatchPlayerRatingsManager* GetRatingsManager() const { return m_kRatingsManager.Get(); }
    ZrGuiInterfaceGameEvents* GetGameEventsPopup() const { return m_kGameEventsPopup.Get(); }
    ZrGuiMainMenu* GetInGameMenu() const { return m_kInGameMenu.Get(); }
    u32 GetLoadBranchesDone() const { return m_iLoadBranchesDone.load(); }
    u32 GetMatchDifficulty() const { return m_uMatchDifficulty; }
    u32 GetStadiumSize() const { return m_uStadiumSize; }
    u32 GetEndOfMatchPosts() const { return m_uEndOfMatchPosts; }
    u32 GetCrowdRequests() const { return m_uCrowdRequests; }

    i32 m_iMatchSource = MATCH_SOURCE_TEST;
    f32 m_fUpdateTime = 0.0f;
    bool m_bShowPlayerNames = false;
    bool m_bInstanceTornDown = false;
    // Debug display flags.
    bool m_bDisplayTeamCompression = true;
    bool m_bDisplayTeamPositions = false;
    bool m_bDisplayTeamPositionComponent = true;
    bool m_bDisplayTeamLines = false;
    bool m_bDisplayPositionDebug = false;
    bool m_bDisplayAiGrid = false;
    bool m_bDisplayStats = false;
    // Set by the next-controller key while the activity queues camera changes; served by Update.
    bool m_bControllerRequest = false;
    bool m_bPauseOnTacticsKey = false;
    bool m_bReady = false;
    bool m_bFullTimeShown = false;
    bool m_bHudTeamsSet = false;
    bool m_bEntitiesSetUp = false;
    bool m_bGoalMovieLoaded = false;
    bool m_bUnattended = false;
    // The unattended match is played in 3D (a career run's "--match-engine 3d").
    bool m_bUnattendedMatch = false;
    bool m_bUnattendedSkipPosted = false;
    bool m_bPreMatchOffered = false;
    // The real clock's cycles when the unattended wait began.
    u64 m_uUnattendedSince = 0;
    bool m_bUnattendedSinceTaken = false;
    i32 m_iEditorMode = 3;
    i32 m_eSeasonOutcome = SEASON_OUTCOME_NONE;
    i32 m_bSkipped = 0;
    // The played match went into the career.
    bool m_bPlayedMatchRecorded = false;
    // Next-controller activations (the level camera's controllers join with the cameras).
    u32 m_uControllerActivations = 0;
    // The goal movie's "Show_FT" calls (the movie plays them once a Flash player exists).
    u32 m_uShowFullTimeCalls = 0;

protected:
    ZrRefPtr<ZrMatchSetup> m_kMatchDescription;
    ZrRefPtr<ZrMatchManager> m_kMatchManager;
    ZrRefPtr<ZrMatchActionManager> m_kActionManager;
    ZrRefPtr<ZrMatchCommandManager> m_kCommandManager;
    ZrRefPtr<ZrMatchSlowMotionManager> m_kSlowMotionManager;
    // Made with the first frame that has a renderer; it follows the slow-motion manager.
    ZrRefPtr<ZrSlowMotionEffect> m_kSlowMotionEffect;
    ZrRefPtr<ZrMatchMoodManager> m_kMoodManager;
    ZrRefPtr<ZrMatchInvestigator> m_kInvestigator;
    ZrRefPtr<ZrMatchReplayManager> m_kReplayManager;
    ZrRefPtr<ZrMatchAITacticsManager> m_kAiTacticsManager;
    ZrRefPtr<ZrMatchSupporterManager> m_kSupporterManager;
    ZrRefPtr<ZrMatchPlayerLabelsManager> m_kPlayerLabels;
    ZrRefPtr<ZrMatchPlayerStatisticalManager> m_kStatisticalManager;
    ZrRefPtr<ZrMatchPlayerRatingsManager> m_kRatingsManager;
    ZrRefPtr<ZrGuiInterfaceGameEvents> m_kGameEventsPopup;
    ZrRefPtr<ZrGuiMainMenu> m_kInGameMenu;
    ZrRefPtr<ZrGuiInterfaceTacticalEditor> m_kTacticalEditor;
    ZrRefPtr<ZrGuiInterfacePreMatch> m_kPreMatchInterface;
    ZrRefPtr<ZrGuiInterfacePenaltyKickers> m_kShootoutInterface;
    ZrRefPtr<ZrGuiInterfaceMatchHUD> m_kHud;
    ZrRefPtr<ZrMatchGuiManager> m_kMatchGuiManager;
    ZrRefPtr<ZrMatchCameraTransition> m_kCameraBreak;
    ZrRefPtr<ZrGuiInterfaceMatchResult> m_kResultInterface;
    ZrRefPtr<ZrGameDirector> m_kGameDirector;
    ZrRefPtr<ZrPhaseDirector> m_kPhaseDirector;
    ZrRefPtr<ZrEndOfSeasonContent> m_kSeasonEndContent;
    ZrMatchCameraManager* m_pkMatchCameraManager = nullptr;
    i32 m_eInternalState = INTERNAL_STATE_NONE;
    i32 m_ePendingState = INTERNAL_STATE_NONE;
    i32 m_eResumeState = INTERNAL_STATE_NONE;
    std::atomic<u32> m_iLoadBranchesDone{0};
    ZrTaskMemberJob<ZrMatchTestScreen> m_kLoadJob{this, &ZrMatchTestScreen::RunLoadJob};
    ZrTaskMemberJob<ZrMatchTestScreen> m_kLoadDoneJob{this, &ZrMatchTestScreen::OnLoadBranchDone};
    u32 m_uMatchDifficulty = 1;
    u32 m_uStadiumSize = 0;
    u32 m_uEndOfMatchPosts = 0;
    // The match copy holds the user's tactic as this day's match began (the day's end copies it back).
    bool m_bMatchCopyBegun = false;
    // The line-up the skip applied, in position order: it stands in for a formation place that names no player.
    ZrPlayerList m_kSkipLineUp;
    ZrPlayerList m_kSkipBench;
    // Supporters the crowd's workflow asked for.
    u32 m_uCrowdRequests = 0;
    // The match set-up's task context (runs its workflows inline).
    ZrRefPtr<ZrTaskContext> m_kSetUpContext;
    bool m_bSubscribed = false;
    bool m_bTimeScaleApplied = false;
    std::unique_ptr<ZrFileStream> m_pkTrace;
    bool m_bTraceRefused = false;

    // The level's first component of the class, or null.
    template <class T> T* FindLevelComponent() const
    {
        ZrLevel* level = GetLevel();
        return level ? static_cast<T*>(level->GetComponentByRtti(T::GetStaticRtti())) : nullptr;
    }

    // The fifteen events of the screen, in their order.
    void Subscribe(bool subscribe);
    // The match GUI manager's screen transition (the level's fade component); null without either.
    ZrScreenTransitionLevelComponent* GetGuiScreenTransition() const;
    bool HasGuiScreenTransition() const { return GetGuiScreenTransition() != nullptr; }
    // The match fades: the screen transition to black and back over 500 ms, unless a camera transition runs.
    void StartMatchFade(i32 direction);
    // The action log's list: each logged action's type.
    static void OnMatchActionDelegate(void* object, void* manager, void* action);
    static void OnPopupOpenedDelegate(void* object);
    // The break movie covers the window: the cut it hides.
    static void OnCameraBreakSwitchDelegate(void* object);
    static void OnPopupClosedDelegate(void* object);

private:
    void Post(ZrEventId* id, ZrRttiVirtualObject* object = nullptr, u32 parameter = 0);
    void SetInterfacesVisible(bool visible);
    u32 GetUserSide() const;
    // The level's phase director, fade, simulation and statistics: made when the stadium has none.
    bool EnsureLevelComponents();

    static void OnLockersSceneCompleteEvent(void* object, const ZrEventMessage& message);
    static void OnHalfTimeEvent(void* object, const ZrEventMessage& message);
    static void OnFullTimeEvent(void* object, const ZrEventMessage& message);
    static void OnDisplayReportEvent(void* object, const ZrEventMessage& message);
    static void OnFadeOutEvent(void* object, const ZrEventMessage& message);
    static void OnFadeInEvent(void* object, const ZrEventMessage& message);
    static void OnScreenFadeOutCompletedEvent(void* object, const ZrEventMessage& message);
    static void OnMatchTransitionEvent(void* object, const ZrEventMessage& message);
    static void OnPostPhaseSkipEvent(void* object, const ZrEventMessage& message);
    static void OnOptionsSwitchEvent(void* object, const ZrEventMessage& message);
    static void OnMatchSkipEvent(void* object, const ZrEventMessage& message);
    static void OnStartupTacticalEditorEvent(void* object, const ZrEventMessage& message);
    static void OnReplayStartEvent(void* object, const ZrEventMessage& message);
    static void OnReplayStopEvent(void* object, const ZrEventMessage& message);
    static void OnShootoutEvent(void* object, const ZrEventMessage& message);
    static void OnDayFadedInEvent(void* object, const ZrEventMessage& message);
    static void OnPreMatchChoiceDelegate(void* object, u32 choice);
    // The in-game menu's load-game (the chosen slot) and quit lists.
    static void OnMenuLoadGameDelegate(void* object, u32 slot);
    static void OnMenuQuitDelegate(void* object);
    static void AdvanceInternalStateDelegate(void* object);
    static void OnResultClosedDelegate(void* object);
    static void OnShootoutInterfaceDoneDelegate(void* object);
};
