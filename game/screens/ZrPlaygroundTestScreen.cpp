// ZrPlaygroundTestScreen: the club grounds' load jobs, the building of the grounds, the persistent components, the
// end of a day phase and the test keys.
//
// Sections:
//   1. Settings, events, triggers and descriptor
//   2. Life cycle and the load jobs
//   3. Building the club grounds
//   4. New, saved and restored games
//   5. Days, events and test keys
//   6. The HUD, the game-event pop-ups and the in-game menu
#include "game/screens/ZrPlaygroundTestScreen.h"

#include "match/ZrDivergenceCheckManager.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrSkillModifierTable.h"

#include "ai/ZrPath3DManager.h"
#include "app/ZrApplication.h"
#include "app/ZrCamera.h"
#include "app/ZrEngineApplication.h"
#include "app/ZrGameStream.h"
#include "app/ZrGameTimer.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "career/club/ZrCareerSetup.h"
#include "career/dialogue/ZrDialogueComponent.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrEnergyManager.h"
#include "career/managers/ZrInjuryManager.h"
#include "career/managers/ZrScheduledEventManager.h"
#include "career/managers/ZrSkillsManager.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "career/managers/ZrWeatherManager.h"
#include "career/settings/ZrCareerPlayerSettings.h"
#include "club/ZrBuildingActivityManager.h"
#include "club/season/ZrSimulationComponent.h"
#include "club/squad/ZrPersonalityTraitsManager.h"
#include "club/squad/ZrUserSquadManager.h"
#include "club/squad/ZrVicesManager.h"
#include "club/toasts/ZrToastManager.h"
#include "club/upgrades/ZrEnvironmentUpgradeManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "data/ZrNonplayerData.h"
#include "data/ZrSquadData.h"
#include "game/app/ZrAppScreensClassIndex.h"
#include "game/app/ZrBtvApp.h"
#include "game/app/ZrCareerRun.h"
#include "game/app/ZrGameApplication.h"
#include "game/flow/ZrGameDirector.h"
#include "game/flow/ZrPhaseDirector.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/presentation/ZrGameGroundOrbitCameraController.h"
#include "game/presentation/ZrInputEventsPickerComponent.h"
#include "game/screens/ZrGameScreensVocabulary.h"
#include "gui/ZrGuiManager.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrActivity.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneNames.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/club/ZrGuiCameraController.h"
#include "screens/club/ZrGuiInterfaceGameEvents.h"
#include "screens/club/ZrGuiInterfaceGameHUD.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "training/ZrHeadlessTrainingPlan.h"
#include "training/ZrTrainingExerciseManager.h"
#include "world/ZrPeopleEntities.h"
#include "world/ZrPersistentComponentLoader.h"
#include "world/buildings/ZrBuildingsContextComponent.h"

#include <cstdio>
#include <string>
#include <vector>

//-----------------------------------------------------------------------------
// 1. Settings, events, triggers and descriptor
//-----------------------------------------------------------------------------

// Declared once with the match screen, which shares them.
extern u32 g_uGuiIconsActivityPriority;
extern bool g_bGameDivergenceCheckManagerEnabled;

namespace
{
constexpr u32 SCREEN_TUNABLE = ZrSettings::CATEGORY_TUNABLE;
ZR_SETTING_UCS2(s_kLevelComponentsPath, "ZR_LAUNCHPAD_PLAYGROUNDTESTSCREEN_LEVELCOMPONENTS_PATH", SCREEN_TUNABLE,
                u"Level\\Common\\PlaygroundScreenComponents.xml");
ZR_SETTING_UCS2(s_kPersistentComponentsPath, "ZR_LAUNCHPAD_PLAYGROUNDTESTSCREEN_PERSISTENT_LEVELCOMPONENTS_PATH",
                SCREEN_TUNABLE, u"Level\\Common\\PlaygroundScreenPersistentComponents.xml");
ZR_SETTING_FLOAT(s_fDefaultSpeedMultiplier, "ZR_LAUNCHPAD_PLAYGROUND_DEFAULT_SPEED_MULTIPLIER", SCREEN_TUNABLE, 1.0f);
ZR_SETTING_UINT(s_uSimulationWeeksDifference, "ZR_LAUNCHPAD_PLAYGROUND_SIMULATION_WEEKS_DIFFERENCE", SCREEN_TUNABLE,
                1);
ZR_SETTING_BOOL(s_bNightWeatherFilter, "ZR_BTV_DEBUG_NIGHT_WEATHER_FILTER_ENABLED", SCREEN_TUNABLE, false);
ZR_SETTING_FLOAT(s_fCameraStartX, "ZR_GAME_CAMERA_STARTING_FOCAL_POSITION_X", SCREEN_TUNABLE, 94.0f);
ZR_SETTING_FLOAT(s_fCameraStartY, "ZR_GAME_CAMERA_STARTING_FOCAL_POSITION_Y", SCREEN_TUNABLE, 8.8f);
ZR_SETTING_FLOAT(s_fCameraStartZ, "ZR_GAME_CAMERA_STARTING_FOCAL_POSITION_Z", SCREEN_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(s_fCameraStartZRotation, "ZR_GAME_CAMERA_STARTING_Z_ROTATION", SCREEN_TUNABLE, -0.9f);
ZR_SETTING_FLOAT(s_fCameraStartZoom, "ZR_GAME_CAMERA_STARTING_ZOOM_DISTANCE", SCREEN_TUNABLE, 180.0f);

const char* const NAVMESH_ANCHOR = "NavMesh_Anchor";
// The session a career run that trains lives each club day.
const char16_t* const HEADLESS_TRAINING_PLAN = u"Scripts\\Gameplay\\TrainingExercises\\HeadlessTrainingPlan.xml";
const char16_t* const NAVMESH_PATH = u"Environment\\Playground01\\NavMesh\\script\\Mesh";
constexpr u32 WEATHER_RAINY = 3;
constexpr u32 WEATHER_SNOWY = 5;
constexpr i64 SECONDS_PER_DAY = 86400;
constexpr i64 SECONDS_PER_WEEK = 604800;

// The test keys' triggers, in ETestKey order.
ZrInputTriggerName& s_kFollowPrev = *ZrGameScreensVocabulary::FindTrigger("PLAYGROUNDSCREEN_FOLLOW_PREV_ENTITY");
ZrInputTriggerName& s_kFollowNext = *ZrGameScreensVocabulary::FindTrigger("PLAYGROUNDSCREEN_FOLLOW_NEXT_ENTITY");
ZrInputTriggerName& s_kFollowPrevInitial =
    *ZrGameScreensVocabulary::FindTrigger("PLAYGROUNDSCREEN_FOLLOW_PREV_ENTITY_INITIAL");
ZrInputTriggerName& s_kFollowNextInitial =
    *ZrGameScreensVocabulary::FindTrigger("PLAYGROUNDSCREEN_FOLLOW_NEXT_ENTITY_INITIAL");
ZrInputTriggerName& s_kTogglePause = *ZrGameScreensVocabulary::FindTrigger("PLAYGROUNDSCREEN_TOGGLE_PAUSE");
ZrInputTriggerName& s_kAdd1Day = *ZrGameScreensVocabulary::FindTrigger("PLAYGROUNDSCREEN_ADD_DEBUG_1DAY");
ZrInputTriggerName& s_kSub1Day = *ZrGameScreensVocabulary::FindTrigger("PLAYGROUNDSCREEN_SUB_DEBUG_1DAY");
ZrInputTriggerName& s_kAdd1Hour = *ZrGameScreensVocabulary::FindTrigger("PLAYGROUNDSCREEN_ADD_DEBUG_1HOUR");
ZrInputTriggerName& s_kSub1Hour = *ZrGameScreensVocabulary::FindTrigger("PLAYGROUNDSCREEN_SUB_DEBUG_1HOUR");
ZrInputTriggerName& s_kAdd10Min = *ZrGameScreensVocabulary::FindTrigger("PLAYGROUNDSCREEN_ADD_DEBUG_10MIN");
ZrInputTriggerName& s_kSub10Min = *ZrGameScreensVocabulary::FindTrigger("PLAYGROUNDSCREEN_SUB_DEBUG_10MIN");
ZrInputTriggerName& s_kSimulateTransferMarket =
    *ZrGameScreensVocabulary::FindTrigger("PLAYGROUNDSCREEN_SIMULATE_TRANSFER_MARKET");
const ZrInputTriggerName* const TEST_KEY_TRIGGERS[ZrPlaygroundTestScreen::KEY_COUNT] = {
    &s_kFollowPrev, &s_kFollowNext, &s_kFollowPrevInitial, &s_kFollowNextInitial,
    &s_kTogglePause, &s_kAdd1Day,  &s_kSub1Day,          &s_kAdd1Hour,
    &s_kSub1Hour,   &s_kAdd10Min,  &s_kSub10Min,         &s_kSimulateTransferMarket};

void BuildPlaygroundTestScreen(ZrRttiGenericClass* type)
{
    using C = ZrPlaygroundTestScreen;
    ZrRttiRegisterMethod<C, &C::AddBuildingIcons>(type, "AddBuildingIcons");
}

template <class T>
T* FindComponent(const ZrLevel* level)
{
    return level ? static_cast<T*>(level->GetComponentByRtti(T::GetStaticRtti())) : nullptr;
}

void PostOrWarn(const ZrEventMessage& message)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || !events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

ZrPath PersistentComponentsPath()
{
    return ZrPath(ZrSettings::GetString16Unsafe("ZR_LAUNCHPAD_PLAYGROUNDTESTSCREEN_PERSISTENT_LEVELCOMPONENTS_PATH"));
}

// The first character of an entity's name (0 for none).
char Initial(const ZrEntity* entity)
{
    return entity && entity->GetName().Length() ? entity->GetName().CStr()[0] : 0;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlaygroundTestScreen, "ZrPlaygroundTestScreen", ZrBtvScreen, RTTI_MODULE_SCREENS,
                             CLASS_INDEX_ZrPlaygroundTestScreen, 6, BuildPlaygroundTestScreen)

//-----------------------------------------------------------------------------
// 2. Life cycle and the load jobs
//-----------------------------------------------------------------------------

ZrPlaygroundTestScreen::ZrPlaygroundTestScreen()
    : m_kRandom(static_cast<i32>(g_kRandomizerPlaygroundTestScreen.Draw() ^ 123459876u)),
      m_fSavedTimeScale(s_fDefaultSpeedMultiplier)
{
    if (ZrEventsManager* events = ZrEventsManager::Instance())
        events->Subscribe(&g_kEventGameDragAndDropEntitySelected, ZrEventDelegate{this, &OnDragAndDropEntitySelected});
}

ZrPlaygroundTestScreen::~ZrPlaygroundTestScreen()
{
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        events->Unsubscribe(&g_kEventGameDragAndDropEntitySelected,
                            ZrEventDelegate{this, &OnDragAndDropEntitySelected});
    }
    SubscribeLoadHandlers(false);
}

bool ZrPlaygroundTestScreen::Load(ZrTaskContext* context)
{
    if (!ZrBtvScreen::Load(context))
        return false;
    // The level's clock is the day's "now" for the persistent components that attach first.
    if (!ZrTimeManagementComponent::FindInLevel(m_kLevel.Get())) {
        ZrRefPtr<ZrTimeManagementComponent> time(new ZrTimeManagementComponent());
        time->SetGameTimer(m_kLevel->GetGameTimer());
        m_kLevel->AttachComponent(time.Get());
    }
    // The jobs run inline, in the load order, on the main thread: the set-up reads documents, the databases and
    // the save slot, which the main loop uses too, and no environment-map task stands between them yet.
    SetUpJob();
    GameDirectorJob();
    LoadedJob();
    return true;
}

void ZrPlaygroundTestScreen::SetUpJob()
{
    m_aLoadTrace.push_back(STEP_SET_UP);
    if (!InitializeFromSaveSlot()) {
        SetState(FAILED);
        return;
    }
    SubscribeLoadHandlers(true);
    if (!BuildClubGrounds()) {
        SetState(FAILED);
        return;
    }
    ConnectInterfaces(true);
}

void ZrPlaygroundTestScreen::GameDirectorJob()
{
    if (GetState() != LOADING)
        return;
    m_aLoadTrace.push_back(STEP_GAME_DIRECTOR);
    ZrGameDirector* director = ZrGameDirector::FindInLevel(m_kLevel.Get());
    // Without a director the screen would wait for ever: it fails instead.
    if (!director) {
        ZR_LOG_ERROR("%s", "The club grounds' level has no game director\n");
        SetState(FAILED);
        return;
    }
    director->Initialise();
}

void ZrPlaygroundTestScreen::LoadedJob()
{
    if (GetState() != LOADING)
        return;
    m_aLoadTrace.push_back(STEP_LOADED);
    SetState(LOADED);
}

bool ZrPlaygroundTestScreen::Initialize()
{
    if (!ZrBtvScreen::Initialize())
        return false;
    AddBuildingIcons();
    if (ZrEngineApplication* app = ZrEngineApplication::Instance())
        app->SetTimeScale(s_fDefaultSpeedMultiplier);
    return true;
}

bool ZrPlaygroundTestScreen::Unload(bool all)
{
    LogHeadlessTraining();
    SubscribeLoadHandlers(false);
    ConnectInterfaces(false);
    m_kGroundCamera = nullptr;
    m_pkTrainingExerciseManager = nullptr;
    m_kGuiCamera = nullptr;
    m_pkPlaygroundGuiManager = nullptr;
    m_pkPhaseDirector = nullptr;
    m_pkGameDirector = nullptr;
    m_pkWeatherManager = nullptr;
    return ZrBtvScreen::Unload(all);
}

void ZrPlaygroundTestScreen::SubscribeLoadHandlers(bool subscribe)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || subscribe == m_bLoadHandlers)
        return;
    m_bLoadHandlers = subscribe;
    const struct
    {
        ZrEventId* m_pEvent;
        ZrEventHandler m_pHandler;
    } handlers[] = {
        {&g_kEventGameGamedirectorIntialised, &OnGameDirectorInitialised},
        {&g_kEventGamePhaseSkip, &OnPhaseSkip},
        {&g_kEventGamePostPhaseSkip, &OnPostPhaseSkip},
        {&g_kEventGameToastAppeared, &OnToastAppeared},
        {&g_kEventGameChallengeAwarded, &OnChallengeAwarded},
    };
    for (const auto& handler : handlers) {
        if (subscribe)
            events->Subscribe(handler.m_pEvent, ZrEventDelegate{this, handler.m_pHandler});
        else
            events->Unsubscribe(handler.m_pEvent, ZrEventDelegate{this, handler.m_pHandler});
    }
}

void ZrPlaygroundTestScreen::OnSwitchCompleted()
{
    ZrBtvScreen::OnSwitchCompleted();
    if (!m_kLevel)
        return;
    ZrEventMessage message(&g_kEventEngineLevelLoaded, m_kLevel.Get());
    message.SetPriority(0);
    PostOrWarn(message);
}

void ZrPlaygroundTestScreen::Update(ZrUpdateContext& context)
{
    ZrBtvScreen::Update(context);
    UpdateHeadlessTraining();
    if (m_pkPendingFocusEntity && m_pkPlaygroundGuiManager)
        m_pkPlaygroundGuiManager->FocusEntity(m_pkPendingFocusEntity->GetTranslation());
    m_pkPendingFocusEntity = nullptr;
}

void ZrPlaygroundTestScreen::OnTimeScaleChanged(f32)
{
    // The HUD's speed display comes with the club-grounds interfaces.
}

//-----------------------------------------------------------------------------
// 3. Building the club grounds
//-----------------------------------------------------------------------------

u32 ZrPlaygroundTestScreen::FilterWeather(u32 weather, u32 hour, bool nightFilter)
{
    if (nightFilter && IsNightHour(hour) && weather >= WEATHER_RAINY && weather <= WEATHER_SNOWY)
        return 0;
    return weather;
}

bool ZrPlaygroundTestScreen::BuildClubGrounds()
{
    ZrLevel* level = m_kLevel.Get();
    if (!level)
        return false;
    if (g_bGameDivergenceCheckManagerEnabled)
        level->AttachComponent(ZrRefPtr<ZrDivergenceCheckManager>(new ZrDivergenceCheckManager()).Get());
    // Step 1: the animation ids are made with the game module; the pitches come again from their file (a file that
    // does not load says so and leaves the table empty).
    if (ZrPitchUtility* pitches = ZrPitchUtility::Instance())
        pitches->LoadPitches();
    // The skill modifiers are read once for the program (a later screen finds them loaded).
    if (ZrSkillModifierTable* modifiers = ZrSkillModifierTable::Instance())
        modifiers->LoadSkillsModifiers();
    // Steps 2 to 5 (the divergence check, the training and interface-icons activities, drag and drop and desire
    // icons) come with their subsystems; the cursor picker and the buildings context are here.
    // The activity that runs the building icons' entities, after the people.
    if (!level->GetActivityByName(ZrString8("GuiIconsActivity"))) {
        ZrRefPtr<ZrActivity> icons(new ZrActivity());
        icons->SetName(ZrString8("GuiIconsActivity"));
        if (!level->AttachActivity(icons.Get())) {
            ZR_LOG_ERROR("%s", "Cannot attach the GUI icons activity\n");
            return false;
        }
        level->GetActivities().SetPriority(icons.Get(), g_uGuiIconsActivityPriority);
    }
    m_kPicker = new ZrInputEventsPickerComponent();
    if (!level->AttachComponent(m_kPicker.Get()))
        return false;
    const ZrRefPtr<ZrBuildingsContextComponent> buildings(new ZrBuildingsContextComponent());
    if (!level->AttachComponent(buildings.Get()))
        return false;
    m_pkBuildingsContext = buildings.Get();
    m_kGroundCamera = new ZrGameGroundOrbitCameraController(level);
    m_pkPhaseDirector = ZrPhaseDirector::FindInLevel(level);
    if (m_pkPhaseDirector) {
        m_pkPhaseDirector->StartDay(ZrPhaseDirector::DAYTYPE_PLAYGROUND);
        // The clock attached before the persistent components, so before the day had its type: the day is placed
        // now, on the day before the user's next match (or before the first match of a new career).
        if (ZrTimeManagementComponent* time = ZrTimeManagementComponent::FindInLevel(level)) {
            time->PlaceClubDay(m_pkPhaseDirector->IsFirstPhase());
            if (ZrScheduledEventManager* events = FindComponent<ZrScheduledEventManager>(level))
                events->ScheduleDayListsForPlacedDay(time->GetDate());
        }
    }
    m_pkWeatherManager = FindComponent<ZrWeatherManager>(level);
    ZrGameTimer* timer = GetGameTimer();
    const u32 hour = timer ? timer->GetDate().GetSecondsOfDay() / 3600 : 12;
    const u32 weather = m_pkWeatherManager ? m_pkWeatherManager->GetWeather() : 0;
    const u32 season = m_pkWeatherManager ? m_pkWeatherManager->GetSeason() : 0;
    ZrGameApplication* application = ZrGameApplication::Instance();
    const ZrSquadData squad(application ? application->GetUserCurrentSquad().m_uRecord : 0);
    if (!LoadLevel(MakeSquadLook(squad), this, LEVEL_FOLLOWABLE_BUILDINGS, 0,
                   FilterWeather(weather, hour, s_bNightWeatherFilter), season, hour))
        return false;
    // The navigation mesh is anchored at the level's anchor object; the mesh itself comes with the path finder.
    const ZrString8 anchor(NAVMESH_ANCHOR);
    ZrActivity* main = level->GetMainActivity();
    if (!level->FindEntityByName(anchor) && !(main && main->FindEntityByName(anchor))) {
        ZR_LOG_ERROR("Cannot find the navigation mesh anchor %s\n", NAVMESH_ANCHOR);
        return false;
    }
    // The grounds' path graph, placed at the anchor (".bin" is appended by the path finder). The application made
    // the path manager; a screen loaded without one (its tests) makes it.
    if (!ZrPath3DManager::Get())
        ZrPath3DManager::Create();
    if (!InitializeNavmesh(anchor, ZrPath(NAVMESH_PATH)))
        return false;
    FindLevelComponents();
    GenerateSquadEntities();
    // The user's fixtures become the calendar's match events (each once; the season's scripts leave it to the
    // grounds), before the HUD's planner reads the calendar.
    if (m_pkSimulation)
        m_pkSimulation->AddFixtureEvents();
    // The grounds stand as the stored upgrade versions say; an upgrade earned just before the save plays now.
    if (ZrEnvironmentUpgradeManager* upgrades = ZrEnvironmentUpgradeManager::FindInLevel(level))
        upgrades->InitialiseScene();
    // The current training's exercises are made in the training activity and placed, where the upgraded buildings
    // allow them.
    if (m_pkTrainingExerciseManager)
        m_pkTrainingExerciseManager->Initialise();
    // Each building runs today's activity (its row of today, else its first active one), with what the upgrades
    // unlocked now available.
    if (ZrBuildingActivityManager* activities = FindComponent<ZrBuildingActivityManager>(level))
        activities->Initialise(nullptr);
    if (m_pkToastManager)
        m_pkToastManager->GetDefinitionsLoader().LoadFolder(ZrPath(u"Scripts/Toasts"), false);
    MarkManagersActive();
    if (m_pkPlaygroundGuiManager && !m_pkPlaygroundGuiManager->Initialize(level))
        return false;
    if (ZrCareerRun::IsRequested() && ZrCareerRun::IsTrainingRequested())
        StartHeadlessTraining();
    return true;
}

void ZrPlaygroundTestScreen::StartHeadlessTraining()
{
    // The day's automatic end waits for the session's minutes of level clock, in which the exercises run their
    // rounds; the plan is applied when the day starts running, once the squad's players have arrived.
    if (!m_pkPhaseDirector)
        return;
    m_pkPhaseDirector->HoldAutomaticSkip(g_fPlayerMaxTrainingMinutesXDay * 60.0f);
    m_bHeadlessTrainingPending = true;
}

void ZrPlaygroundTestScreen::UpdateHeadlessTraining()
{
    if (!m_bHeadlessTrainingPending || !m_pkPhaseDirector || !m_pkPhaseDirector->IsHoldingAutomaticSkip())
        return;
    m_bHeadlessTrainingPending = false;
    ZrHeadlessTrainingPlan plan;
    if (plan.Load(ZrPath(HEADLESS_TRAINING_PLAN)))
        m_bHeadlessTrainingLived = plan.StartSession(m_kLevel.Get()) > 0;
}

void ZrPlaygroundTestScreen::LogHeadlessTraining()
{
    if (!m_bHeadlessTrainingLived || !m_pkTrainingExerciseManager)
        return;
    m_bHeadlessTrainingLived = false;
    std::string rounds;
    char line[160];
    for (const ZrTrainingExerciseManager::TrainedRound& round : m_pkTrainingExerciseManager->GetTrainedRounds()) {
        // The player by his id, which a save read by another process names too (a record is this process's own).
        const ZrPlayerDataComponent* data = round.m_pPlayer ? round.m_pPlayer->GetDataComponent() : nullptr;
        const u32 record = data ? data->GetPlayerData().GetRecord() : 0u;
        std::snprintf(line, sizeof(line), "player %u exercise %08x role %08x level %u clock %.3f\n",
                      record ? ZrPlayersDataTable::GetPlayerId(record) : 0u, unsigned(round.m_kExercise.m_uValue),
                      unsigned(round.m_kRole.m_uValue), round.m_uLevel, double(round.m_fClock));
        rounds += line;
    }
    ZrCareerRun::AddTrainingDayToLog(rounds);
}

void ZrPlaygroundTestScreen::GenerateSquadEntities()
{
    // The whole of a usual squad walks the grounds: the injury and the other club-life managers hear of each
    // player as he arrives.
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(m_kLevel.Get());
    if (!squad)
        return;
    squad->GeneratePlayersEntities(PLAYGROUND_GOALKEEPERS, PLAYGROUND_OTHER_PLAYERS, ZrLabel8("PlaygroundPlayer"),
                                   ZrLabel8("PlaygroundGoalkeeper"), nullptr);
    // The president of the level document is the club's: his data component takes the squad's president row.
    const ZrGameplayInterpreter* objects = m_kLevel->GetGameplayInterpreter();
    if (ZrPresidentEntity* president =
            ZrPresidentEntity::DynamicCast(objects ? objects->TryGetLevelObject(ZrLabel8("President")) : nullptr))
        squad->SetPersonNonPlayerData(ZrNonplayerData::NONPLAYER_PRESIDENT, president);
}

bool ZrPlaygroundTestScreen::OnLevelLoaded()
{
    return LoadOptionalComponents();
}

bool ZrPlaygroundTestScreen::LoadOptionalComponents()
{
    const ZrPath path(ZrSettings::GetString16Unsafe("ZR_LAUNCHPAD_PLAYGROUNDTESTSCREEN_LEVELCOMPONENTS_PATH"));
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    if (!stream.Load(path, true)) {
        ZR_LOG_ERROR("Cannot load %s: %s\n", ZrToUtf8(path).CStr(), stream.GetLastErrorMessage().CStr());
        return false;
    }
    return m_kLevel->AttachLoadedScene(stream.GetScene(), nullptr);
}

void ZrPlaygroundTestScreen::FindLevelComponents()
{
    ZrLevel* level = m_kLevel.Get();
    m_pkGameDirector = ZrGameDirector::FindInLevel(level);
    m_pkTrainingExerciseManager = FindComponent<ZrTrainingExerciseManager>(level);
    m_pkEnergyManager = FindComponent<ZrEnergyManager>(level);
    m_pkInjuryManager = FindComponent<ZrInjuryManager>(level);
    m_pkSkillsManager = FindComponent<ZrSkillsManager>(level);
    m_pkVicesManager = FindComponent<ZrVicesManager>(level);
    m_pkPersonalityTraitsManager = FindComponent<ZrPersonalityTraitsManager>(level);
    m_pkPlaygroundGuiManager = FindComponent<ZrPlaygroundGuiManager>(level);
    m_pkToastManager = FindComponent<ZrToastManager>(level);
    m_pkScheduledEventManager = FindComponent<ZrScheduledEventManager>(level);
    m_pkSimulation = FindComponent<ZrSimulationComponent>(level);
}

void ZrPlaygroundTestScreen::MarkManagersActive()
{
    ZrComponent* const managers[] = {m_pkEnergyManager, m_pkInjuryManager, m_pkSkillsManager, m_pkVicesManager,
                                     m_pkPersonalityTraitsManager};
    ZrPriorityCollection& list = m_kLevel->GetComponents();
    for (ZrComponent* manager : managers) {
        if (!manager)
            continue;
        u32 priority = 0;
        // The upper bits of an entry are its priority: the active managers sort together, after the others.
        if (!list.GetPriority(manager, &priority))
            ZR_LOG_WARNING("%s is not in the level's component list\n", manager->GetDebugName().CStr());
        else if (priority < 4 || priority > 7)
            list.SetPriority(manager, 4);
    }
}

void ZrPlaygroundTestScreen::RegisterCameraControllers()
{
    if (!m_kGroundCamera)
        return;
    const bool joypad = ZrSettings::GetString8Unsafe("ZR_ENGINE_INPUT_DEVICE") == "JOYPAD";
    // The orbit controller's own modes: 2 for a joypad, 3 for keyboard and mouse.
    m_kGroundCamera->SetInputMode(joypad ? ZrGroundOrbitCameraController::INPUT_JOYPAD
                                         : ZrGroundOrbitCameraController::INPUT_KEYBOARD_MOUSE);
    m_kGroundCamera->SetName(ZrString8("ZrGameGroundOrbitCameraControllerPlayground"));
    ZrCamera* camera = m_kLevel ? m_kLevel->GetActiveCamera() : nullptr;
    if (!camera)
        return;
    camera->SetActiveController(m_kGroundCamera.Get());
    // Taking the camera, the controller read its yaw and zoom from wherever the level's camera stood (facing away
    // from the buildings): the grounds open on their starting view, the camera placed there at once.
    m_kGroundCamera->SetGroundFocalPoint(ZrVec3(s_fCameraStartX, s_fCameraStartY, s_fCameraStartZ));
    m_kGroundCamera->SetZRotation(s_fCameraStartZRotation);
    m_kGroundCamera->SetZoomDistance(s_fCameraStartZoom);
    if (m_kGroundCamera->GetCamera() == camera) {
        m_kGroundCamera->ApplyPosition();
        m_kGroundCamera->ApplyOrientation();
    }
    // The management screens' flights return to the orbit controller and hand over to the observer.
    m_kGuiCamera = new ZrGuiCameraController(m_kGroundCamera.Get(), true);
    m_kGuiCamera->SetName(ZrString8("ZrGuiCameraControllerPlayground"));
    if (camera->AttachComponent(m_kGuiCamera.Get(), 0) && m_pkPlaygroundGuiManager)
        m_pkPlaygroundGuiManager->SetCameraController(m_kGuiCamera.Get());
    // A talk flies the same controller to the person and back to the orbit.
    if (ZrDialogueComponent* dialogue = FindComponent<ZrDialogueComponent>(m_kLevel.Get()))
        dialogue->SetCameraController(m_kGuiCamera.Get());
}

void ZrPlaygroundTestScreen::AddBuildingIcons()
{
    if (m_pkPlaygroundGuiManager)
        m_pkPlaygroundGuiManager->BuildWorldIcons();
}

//-----------------------------------------------------------------------------
// 4. New, saved and restored games
//-----------------------------------------------------------------------------

bool ZrPlaygroundTestScreen::StartNewGame()
{
    if (!ZrPersistentComponentLoader::Run(PersistentComponentsPath(),
                                          ZrPersistentComponentLoader::MODE_CREATE, m_kLevel.Get(), ZrPath()))
        return false;
    ZrCareerSetup::PrepareCareer(m_kLevel.Get(), 1);
    SaveDay(this);
    return true;
}

bool ZrPlaygroundTestScreen::LoadGame(const ZrPath& folder)
{
    if (!ZrBtvScreen::LoadGame(folder))
        return false;
    return ZrPersistentComponentLoader::Run(PersistentComponentsPath(),
                                            ZrPersistentComponentLoader::MODE_LOAD, m_kLevel.Get(), folder);
}

bool ZrPlaygroundTestScreen::CheckSavedGame(const ZrPath& folder, ZrPath* refused)
{
    return ZrBtvScreen::CheckSavedGame(folder, refused) &&
           ZrPersistentComponentLoader::CheckSaved(PersistentComponentsPath(), folder, refused);
}

bool ZrPlaygroundTestScreen::SaveGame(const ZrPath& folder)
{
    if (!ZrBtvScreen::SaveGame(folder))
        return false;
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    const ZrPersistentComponentLoader::SaveWriter writer =
        [saves](const char16_t* name, const ZrPath& directory, const ZrRttiGenericType* type, const void* object) {
            return saves && saves->WriteSavePart(name, directory, type, object);
        };
    return ZrPersistentComponentLoader::Run(PersistentComponentsPath(),
                                            ZrPersistentComponentLoader::MODE_SAVE, m_kLevel.Get(), folder, writer);
}

//-----------------------------------------------------------------------------
// 5. Days, events and test keys
//-----------------------------------------------------------------------------

u32 ZrPlaygroundTestScreen::DeleteDailyViolationsBefore(const ZrDate& date)
{
    ZrDataTable* daily = ZrPlayerDailyViolationsDataTable::GetBound();
    if (!daily)
        return 0;
    ZrDate weekAgo = date;
    weekAgo.AddDifference(ZrDateDifference(-SECONDS_PER_WEEK));
    struct Search
    {
        u32 m_uDay;
        std::vector<ZrDbRowRef> m_kRows;
    } search{weekAgo.GetMonthDay(), {}};
    daily->ForEachRow(
        [](const ZrDbRowRef& row, void* user) {
            auto* s = static_cast<Search*>(user);
            if (ZrPlayerDailyViolationsDataTable::GetDay(row.m_uRecord) == s->m_uDay)
                s->m_kRows.push_back(row);
            return true;
        },
        &search);
    for (const ZrDbRowRef& row : search.m_kRows)
        daily->DeleteRow(row);
    return u32(search.m_kRows.size());
}

void ZrPlaygroundTestScreen::OnEndOfDayPhase()
{
    // The training day closes and the squad's daily data move on with their subsystems.
    if (ZrGameTimer* timer = GetGameTimer())
        DeleteDailyViolationsBefore(timer->GetDate());
}

void ZrPlaygroundTestScreen::OnGameDirectorInitialised(void*, const ZrEventMessage&) {}

void ZrPlaygroundTestScreen::OnPhaseSkip(void* object, const ZrEventMessage&)
{
    static_cast<ZrPlaygroundTestScreen*>(object)->OnEndOfDayPhase();
}

void ZrPlaygroundTestScreen::OnPostPhaseSkip(void* object, const ZrEventMessage&)
{
    SaveDay(static_cast<ZrPlaygroundTestScreen*>(object));
}

void ZrPlaygroundTestScreen::OnToastAppeared(void* object, const ZrEventMessage& message)
{
    ZrPlaygroundTestScreen* self = static_cast<ZrPlaygroundTestScreen*>(object);
    if (message.GetParameter() == 0 || !self->m_bSpeedChanged)
        return;
    ZrEventMessage clear(&g_kEventGameClearSkipPhaseButtonState, nullptr);
    clear.SetPriority(0x7FFFFFFE);
    clear.SetParameter(0);
    PostOrWarn(clear);
    if (ZrEngineApplication* app = ZrEngineApplication::Instance())
        app->SetTimeScale(s_fDefaultSpeedMultiplier);
    self->m_bSpeedChanged = false;
}

void ZrPlaygroundTestScreen::OnChallengeAwarded(void* object, const ZrEventMessage&)
{
    static_cast<ZrPlaygroundTestScreen*>(object)->m_bUpgradePending = true;
}

void ZrPlaygroundTestScreen::OnDragAndDropEntitySelected(void* object, const ZrEventMessage& message)
{
    ZrPlaygroundTestScreen* self = static_cast<ZrPlaygroundTestScreen*>(object);
    ZrEntity* followed = self->GetFollowedEntity();
    if (followed && message.GetData() == static_cast<void*>(followed))
        self->SetFollowedEntity(nullptr);
}

void ZrPlaygroundTestScreen::FollowByInitial(i32 step)
{
    ZrEntity* start = GetFollowedEntity();
    if (!start) {
        FollowNextEntity(step, nullptr, nullptr);
        return;
    }
    const char initial = Initial(start);
    for (u32 steps = 0; steps < GetFollowableCount(); ++steps) {
        ZrEntity* next = FollowNextEntity(step, nullptr, nullptr);
        if (!next || next == start || Initial(next) != initial)
            return;
    }
}

void ZrPlaygroundTestScreen::FireTestKey(u32 key)
{
    ZrGameTimer* timer = GetGameTimer();
    const auto shift = [timer](i64 seconds) {
        if (!timer)
            return;
        ZrDate date = timer->GetDate();
        date.AddDifference(ZrDateDifference(seconds));
        timer->SetDate(date);
    };
    switch (key) {
    case KEY_FOLLOW_PREV_ENTITY: FollowNextEntity(-1, nullptr, nullptr); break;
    case KEY_FOLLOW_NEXT_ENTITY: FollowNextEntity(1, nullptr, nullptr); break;
    case KEY_FOLLOW_PREV_ENTITY_INITIAL: FollowByInitial(-1); break;
    case KEY_FOLLOW_NEXT_ENTITY_INITIAL: FollowByInitial(1); break;
    case KEY_TOGGLE_PAUSE: SetLogicPause(!IsLogicPaused()); break;
    case KEY_ADD_1DAY: shift(SECONDS_PER_DAY); break;
    case KEY_SUB_1DAY: shift(-SECONDS_PER_DAY); break;
    case KEY_ADD_1HOUR: shift(3600); break;
    case KEY_SUB_1HOUR: shift(-3600); break;
    case KEY_ADD_10MIN: shift(600); break;
    case KEY_SUB_10MIN: shift(-600); break;
    case KEY_SIMULATE_TRANSFER_MARKET:
        if (m_pkSimulation)
            m_pkSimulation->RunTransferMarketNow();
        break;
    default: break;
    }
}

void ZrPlaygroundTestScreen::HandleInput(ZrInputManager* input)
{
    ZrBtvScreen::HandleInput(input);
    // Keys of one group are exclusive: the first that fires ends the group.
    for (u32 key = 0; key < KEY_COUNT; ++key) {
        if (TEST_KEY_TRIGGERS[key]->GetBoolValue()) {
            FireTestKey(key);
            break;
        }
    }
    if (input) {
        const ZrInputTrigger* menu = input->FindTriggerByName(ZrString8("TOGGLE_MENU"));
        const ZrInputTrigger* legend =
            input->FindTriggerByName(ZrString8("LAUNCHPADSCREEN_SCREEN_TOGGLE_LEGEND_MENU"));
        const bool menuActed = menu && menu->GetBoolValue() && ToggleMenu();
        if (!menuActed && legend && legend->GetBoolValue())
            ToggleLegendFromKey();
    }
    ZrGuiManager* gui = ZrGuiManager::Get();
    m_bModalAtLastInput = gui && gui->HasModal();
    const ZrGuiMainMenu* shown = m_pkPlaygroundGuiManager ? m_pkPlaygroundGuiManager->GetInGameMenu() : nullptr;
    m_bMenuAwayAtLastInput =
        shown && shown->IsVisible() && (shown->GetCurrentPage() != 1 || shown->GetPageState() != 1);
}

//-----------------------------------------------------------------------------
// 6. The HUD, the game-event pop-ups and the in-game menu
//-----------------------------------------------------------------------------

void ZrPlaygroundTestScreen::ConnectInterfaces(bool connect)
{
    if (!m_pkPlaygroundGuiManager || connect == m_bInterfacesConnected)
        return;
    ZrGuiInterfaceGameHUD* hud = m_pkPlaygroundGuiManager->GetHud();
    ZrGuiInterfaceGameEvents* events = m_pkPlaygroundGuiManager->GetGameEvents();
    ZrGuiMainMenu* menu = m_pkPlaygroundGuiManager->GetInGameMenu();
    if (!hud || !events || !menu)
        return;
    m_bInterfacesConnected = connect;
    const struct
    {
        ZrDelegateList* m_pList;
        ZrDelegate m_kDelegate;
    } links[] = {
        {&hud->m_TimeFactorRequested, ZrDelegate(this, &OnHudSpeed)},
        {&hud->m_LegendRequested, ZrDelegate(this, &OnHudLegend)},
        // The user closing the challenge congratulation confirms the pending upgrade.
        {&events->m_kPopupClosed, ZrDelegate(this, &OnUpgradeConfirmed)},
        {&menu->m_kLoadGameRequested, ZrDelegate(this, &OnMenuLoadGame)},
        {&menu->m_kResumeRequested, ZrDelegate(this, &OnMenuResume)},
        {&menu->m_kQuitRequested, ZrDelegate(this, &OnMenuQuit)},
        {&menu->m_kMainMenuRequested, ZrDelegate(this, &OnMenuMainMenu)},
    };
    for (const auto& link : links) {
        if (connect)
            link.m_pList->Add(link.m_kDelegate);
        else
            link.m_pList->Remove(link.m_kDelegate);
    }
}

void ZrPlaygroundTestScreen::OnHudSpeed(void* object, u32 speed)
{
    auto* self = static_cast<ZrPlaygroundTestScreen*>(object);
    if (ZrEngineApplication* app = ZrEngineApplication::Instance())
        app->SetTimeScale(f32(speed));
    self->m_bSpeedChanged = speed != 1;
    // The buttons show the speed applied: without this, play stayed disabled after fast forward and the normal speed
    // could not be chosen again.
    ZrPlaygroundGuiManager* gui = self->m_pkPlaygroundGuiManager;
    if (ZrGuiInterfaceGameHUD* hud = gui ? gui->GetHud() : nullptr)
        hud->SetTimeFactorButtons(speed);
}

void ZrPlaygroundTestScreen::OnHudLegend(void* object)
{
    static_cast<ZrPlaygroundTestScreen*>(object)->ToggleLegend();
}

void ZrPlaygroundTestScreen::OnUpgradeConfirmed(void* object)
{
    ZrPlaygroundTestScreen* self = static_cast<ZrPlaygroundTestScreen*>(object);
    if (!self->m_bUpgradePending)
        return;
    if (ZrEnvironmentUpgradeManager* upgrades = ZrEnvironmentUpgradeManager::FindInLevel(self->GetLevel()))
        upgrades->StartPendingUpgrades();
    self->m_bUpgradePending = false;
}

void ZrPlaygroundTestScreen::OnMenuLoadGame(void*, u32 slot)
{
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    ZrBtvApp* app = ZrBtvApp::Instance();
    if (saves && app && saves->IsSlotValid(i32(slot), true))
        app->ContinueFromSlot(i32(slot));
}

void ZrPlaygroundTestScreen::OnMenuResume(void* object)
{
    ZrPlaygroundTestScreen* self = static_cast<ZrPlaygroundTestScreen*>(object);
    self->SetLogicPause(false);
    if (ZrGuiMainMenu* menu = self->m_pkPlaygroundGuiManager ? self->m_pkPlaygroundGuiManager->GetInGameMenu() : nullptr)
        menu->SetVisible(false);
}

void ZrPlaygroundTestScreen::OnMenuQuit(void*)
{
    PostOrWarn(ZrEventMessage(&g_kEventApplicationQuit, nullptr));
}

void ZrPlaygroundTestScreen::OnMenuMainMenu(void*)
{
    if (ZrBtvApp* app = ZrBtvApp::Instance())
        app->RequestScreenByClassName("ZrMainMenuTestScreen", true);
}

bool ZrPlaygroundTestScreen::IsHudIdle() const
{
    // The HUD is complete and neither its phase movie nor a pop-up animates.
    const ZrGuiInterfaceGameHUD* hud = m_pkPlaygroundGuiManager ? m_pkPlaygroundGuiManager->GetHud() : nullptr;
    return hud && hud->IsIdle();
}

bool ZrPlaygroundTestScreen::ToggleMenu()
{
    ZrGuiMainMenu* menu = m_pkPlaygroundGuiManager ? m_pkPlaygroundGuiManager->GetInGameMenu() : nullptr;
    const ZrGuiInterfaceLegend* legend = GetLegend();
    ZrGuiManager* gui = ZrGuiManager::Get();
    if (!menu || !IsHudIdle() || (legend && legend->IsVisible()) || (gui && !gui->IsOpenQueueEmpty()))
        return false;
    ZrEngineApplication* app = ZrEngineApplication::Instance();
    if (menu->IsVisible()) {
        // Away from its first page the key is the menu's own (back): saving the pause and speed again would store
        // the menu's own and lose those to restore.
        if (menu->GetCurrentPage() != 1 || menu->GetPageState() != 1 || m_bMenuAwayAtLastInput)
            return true;
        if (app)
            app->SetTimeScale(m_fSavedTimeScale);
        SetLogicPause(m_bSavedLogicPause);
        menu->SetVisible(false);
        return true;
    }
    // A management screen over the grounds takes the key for itself (Escape closes it, maybe earlier in this frame).
    if ((gui && gui->HasModal()) || m_bModalAtLastInput)
        return false;
    m_bSavedLogicPause = IsLogicPaused();
    if (app)
        m_fSavedTimeScale = app->GetTimeScale();
    menu->SetVisible(true);
    if (app)
        app->SetTimeScale(s_fDefaultSpeedMultiplier);
    SetLogicPause(true);
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        events->ApplyPendingSubscriptions();
        events->DispatchMessage(ZrEventMessage(&g_kEventGameEventMouseOutBuilding, nullptr));
    }
    return true;
}

bool ZrPlaygroundTestScreen::ToggleLegendFromKey()
{
    const ZrGuiMainMenu* menu = m_pkPlaygroundGuiManager ? m_pkPlaygroundGuiManager->GetInGameMenu() : nullptr;
    if (!menu || !IsHudIdle() || menu->IsVisible())
        return false;
    ToggleLegend();
    return true;
}
