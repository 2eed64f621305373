// ZrPlaygroundTestScreen: the club grounds, the 3D world in which the user's club lives day by day. It builds the
// grounds for today's weather, season and hour, finds the club-life managers of its level, starts the day on the
// phase director, ends each day phase, saves at the end of the day and restores its persistent components from a
// save slot. Its loading runs in a fixed order: set-up job, then the game director's initialisation, then LOADED.
#pragma once

#include "core/ZrDate.h"
#include "core/ZrRandomizer.h"
#include "game/screens/ZrBtvScreen.h"
#include "rtti/ZrEventId.h"

class ZrEnergyManager;
class ZrEventMessage;
class ZrGameDirector;
class ZrGameGroundOrbitCameraController;
class ZrGuiCameraController;
class ZrInjuryManager;
class ZrInputEventsPickerComponent;
class ZrPersonalityTraitsManager;
class ZrPhaseDirector;
class ZrPlaygroundGuiManager;
class ZrBuildingsContextComponent;
class ZrScheduledEventManager;
class ZrSimulationComponent;
class ZrSkillsManager;
class ZrToastManager;
class ZrTrainingExerciseManager;
class ZrVicesManager;
class ZrWeatherManager;

// Raised at once when the in-game menu opens over the grounds: a building under the cursor loses its hover.
extern ZrEventId g_kEventGameEventMouseOutBuilding; // "ZR_GAME_EVENT_MOUSE_OUT_BUILDING"

class ZrPlaygroundTestScreen : public ZrBtvScreen
{
public:
    // The test keys, in the order HandleInput polls them; tests fire them directly.
    enum ETestKey : u32
    {
        KEY_FOLLOW_PREV_ENTITY,
        KEY_FOLLOW_NEXT_ENTITY,
        KEY_FOLLOW_PREV_ENTITY_INITIAL,
        KEY_FOLLOW_NEXT_ENTITY_INITIAL,
        KEY_TOGGLE_PAUSE,
        KEY_ADD_1DAY,
        KEY_SUB_1DAY,
        KEY_ADD_1HOUR,
        KEY_SUB_1HOUR,
        KEY_ADD_10MIN,
        KEY_SUB_10MIN,
        KEY_SIMULATE_TRANSFER_MARKET,
        KEY_COUNT,
    };
    // The steps of the load, in the order they ran (a trace for tests).
    enum ELoadStep : u32
    {
        STEP_SET_UP = 0,
        STEP_GAME_DIRECTOR = 1,
        STEP_LOADED = 2,
    };
    // The squad's players the grounds make: goalkeepers and the others each up to these (the roster's order).
    static constexpr u32 PLAYGROUND_GOALKEEPERS = 3;
    static constexpr u32 PLAYGROUND_OTHER_PLAYERS = 22;

    ZrPlaygroundTestScreen();
    ~ZrPlaygroundTestScreen() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The set-up, game-director and loaded jobs, in this order.
    bool Load(ZrTaskContext* context) override;
    bool Initialize() override;
    bool Unload(bool all) override;
    void OnSwitchCompleted() override;
    void OnTimeScaleChanged(f32 scale) override;
    void HandleInput(ZrInputManager* input) override;
    void Update(ZrUpdateContext& context) override;

    // The persistent components in mode 0, the career set-up, then the first save into its slot.
    bool StartNewGame() override;
    bool LoadGame(const ZrPath& folder) override;
    bool SaveGame(const ZrPath& folder) override;
    // Whether a load of the folder would take its clock and components, nothing applied; refused receives the first
    // file it would refuse.
    static bool CheckSavedGame(const ZrPath& folder, ZrPath* refused);
    void RegisterCameraControllers() override;
    // The optional level components of the components document; false (logged) when it cannot be read.
    bool LoadOptionalComponents();
    // The level loader's hook: the optional components join right after the level document.
    bool OnLevelLoaded() override;

    // Script method: the world icons of the buildings, when the interface manager is there.
    void AddBuildingIcons();

    // The weather the grounds load with: with the night filter on, rain, storm and snow become a clear sky at night.
    static u32 FilterWeather(u32 weather, u32 hour, bool nightFilter);
    // The end of a day phase: the daily violation rows of the day seven days before the date go.
    static u32 DeleteDailyViolationsBefore(const ZrDate& date);
    // One test key, as HandleInput fires it.
    void FireTestKey(u32 key);
    // The in-game menu key: opens the menu (saving the speed and the logic pause) or closes it from its first page
    // (restoring them); false when the menu cannot act now.
    bool ToggleMenu();
    // The legend key, polled when the menu key did not act: the legend while the HUD is idle and the menu hidden.
    bool ToggleLegendFromKey();

    const std::vector<u32>& GetLoadTrace() const { return m_aLoadTrace; }
    ZrGameGroundOrbitCameraController* GetGroundCamera() const { return m_kGroundCamera.Get(); }
    ZrBuildingsContextComponent* GetBuildingsContext() const { return m_pkBuildingsContext; }
    ZrPhaseDirector* GetPhaseDirector() const { return m_pkPhaseDirector; }
    ZrGameDirector* GetGameDirector() const { return m_pkGameDirector; }
    ZrWeatherManager* GetWeatherManager() const { return m_pkWeatherManager; }
    bool IsUpgradePending() const { return m_bUpgradePending; }
    // The test keys' own generator (the forced injury's pick).
    u32 DrawTestRandom() { return m_kRandom.Next(); }

    ZrEntity* m_pkPendingFocusEntity = nullptr;

private:
    // The three jobs.
    void SetUpJob();
    void GameDirectorJob();
    void LoadedJob();
    // Steps 1 to 15 of the set-up; false ends it (FAILED).
    bool BuildClubGrounds();
    void FindLevelComponents();
    // The user squad manager makes the roster's entities from the level's agent set-ups.
    void GenerateSquadEntities();
    void MarkManagersActive();
    // A career run with "--training": the day held for the session's minutes, and the headless plan's session
    // applied once the day runs.
    void StartHeadlessTraining();
    void UpdateHeadlessTraining();
    // Hands the day's trained rounds to the career run's training log, once a day that lived its session.
    void LogHeadlessTraining();
    void OnEndOfDayPhase();
    void FollowByInitial(i32 step);
    void SubscribeLoadHandlers(bool subscribe);
    // The delegates of the club-grounds interfaces' buttons.
    void ConnectInterfaces(bool connect);
    // The HUD is open and idle, so its interfaces could take a key.
    bool IsHudIdle() const;

    static void OnHudSpeed(void* object, u32 speed);
    static void OnHudLegend(void* object);
    static void OnUpgradeConfirmed(void* object);
    static void OnMenuLoadGame(void* object, u32 slot);
    static void OnMenuResume(void* object);
    static void OnMenuQuit(void* object);
    static void OnMenuMainMenu(void* object);

    static void OnGameDirectorInitialised(void* object, const ZrEventMessage& message);
    static void OnPhaseSkip(void* object, const ZrEventMessage& message);
    static void OnPostPhaseSkip(void* object, const ZrEventMessage& message);
    static void OnToastAppeared(void* object, const ZrEventMessage& message);
    static void OnChallengeAwarded(void* object, const ZrEventMessage& message);
    static void OnDragAndDropEntitySelected(void* object, const ZrEventMessage& message);

    ZrRandUint m_kRandom;
    ZrWeatherManager* m_pkWeatherManager = nullptr;
    ZrPhaseDirector* m_pkPhaseDirector = nullptr;
    ZrGameDirector* m_pkGameDirector = nullptr;
    ZrToastManager* m_pkToastManager = nullptr;
    ZrTrainingExerciseManager* m_pkTrainingExerciseManager = nullptr;
    ZrInjuryManager* m_pkInjuryManager = nullptr;
    ZrEnergyManager* m_pkEnergyManager = nullptr;
    ZrSkillsManager* m_pkSkillsManager = nullptr;
    ZrVicesManager* m_pkVicesManager = nullptr;
    ZrPersonalityTraitsManager* m_pkPersonalityTraitsManager = nullptr;
    ZrSimulationComponent* m_pkSimulation = nullptr;
    ZrScheduledEventManager* m_pkScheduledEventManager = nullptr;
    ZrPlaygroundGuiManager* m_pkPlaygroundGuiManager = nullptr;
    ZrBuildingsContextComponent* m_pkBuildingsContext = nullptr;
    ZrRefPtr<ZrGameGroundOrbitCameraController> m_kGroundCamera;
    ZrRefPtr<ZrInputEventsPickerComponent> m_kPicker;
    ZrRefPtr<ZrGuiCameraController> m_kGuiCamera;
    bool m_bSpeedChanged = false;
    bool m_bHeadlessTrainingPending = false;
    // The day's session ran: its rounds go to the career run's training log as the grounds close.
    bool m_bHeadlessTrainingLived = false;
    bool m_bUpgradePending = false;
    bool m_bLoadHandlers = false;
    bool m_bInterfacesConnected = false;
    f32 m_fSavedTimeScale;
    bool m_bSavedLogicPause = false;
    // A management screen stood over the grounds at the last input: the Escape that closed it opens no menu.
    bool m_bModalAtLastInput = false;
    // The in-game menu stood away from its first page at the last input: the Escape that brought it back there (its
    // Back) does not close it as well.
    bool m_bMenuAwayAtLastInput = false;

    std::vector<u32> m_aLoadTrace;
};
