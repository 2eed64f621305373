// ZrMatchTestScreen: the assembly of a match day: the load job, the match description, the stadium of the home
// club's size, the difficulty, the components and interfaces, the match instance's set-up, and the game hooks.
#include "game/screens/ZrMatchTestScreen.h"

#include "ai/ZrAiAgentSetupManager.h"
#include "animation/ZrReplayTimeLineManager.h"
#include "animation/ZrReplayTimeLineManagerComponent.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrGameStream.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "career/club/ZrEndOfSeasonContent.h"
#include "career/entities/ZrUserSquadUtilities.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "career/managers/ZrWeatherManager.h"
#include "club/progress/ZrStatisticsTracker.h"
#include "club/season/ZrSimulationComponent.h"
#include "club/squad/ZrUserSquadManager.h"
#include "club/squad/ZrVicesManager.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "data/ZrFormationData.h"
#include "data/ZrStatusData.h"
#include "game/app/ZrGameApplication.h"
#include "game/flow/ZrGameDirector.h"
#include "game/flow/ZrPhaseDirector.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/presentation/ZrAiAgentEntityHighlightedManager.h"
#include "game/presentation/ZrInputEventsPickerComponent.h"
#include "game/presentation/ZrSlowMotionModeCameraController.h"
#include "game/screens/ZrPlayersProximityToCursorManager.h"
#include "game/screens/ZrScreenTransitionLevelComponent.h"
#include "match/ZrDivergenceCheckManager.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchAITacticsManager.h"
#include "match/ZrMatchActionManager.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchCommandDefinitions.h"
#include "match/ZrMatchCommandManager.h"
#include "match/ZrMatchInvestigator.h"
#include "match/ZrMatchManager.h"
#include "match/ZrMatchMoodManager.h"
#include "match/ZrMatchReplayManager.h"
#include "match/ZrMatchSlowMotionManager.h"
#include "match/ZrMatchSupporterManager.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrSkillModifierTable.h"
#include "match/ZrPlayerRatingTable.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrComponent.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrScene.h"
#include "screens/club/ZrGuiInterfaceGameEvents.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/match/ZrGuiInterfaceMatchHUD.h"
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"
#include "screens/match/cameras/ZrMatchCameraManager.h"
#include "screens/match/ZrMatchGuiManager.h"
#include "screens/match/cameras/ZrMatchCameraTransition.h"
#include "screens/match/ZrMatchPlayerLabelsManager.h"
#include "screens/match/ZrPlayerEntityReplayComponent.h"
#include "world/ZrPersistentComponentLoader.h"

#include <cmath>
#include <vector>

ZR_SETTING_BOOL(g_bGameDivergenceCheckManagerEnabled, "ZR_GAME_DIVERGENCE_CHECK_MANAGER_ENABLED",
                ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_UCS2(g_kMatchTestScreenPhaseDirectorCalendar, "ZR_LAUNCHPAD_MATCH_TEST_SCREEN_PHASE_DIRECOTOR_CALENDAR",
                ZrSettings::CATEGORY_TUNABLE,
                u"Scripts\\Gameplay\\PhaseDirectorCalendar\\PhaseDirectorMatchTestCalendar.xml");
ZR_SETTING_UCS2(g_kMatchTestScreenPersistentComponents, "ZR_LAUNCHPAD_MATCHTESTSCREEN_PERSISTENT_LEVELCOMPONENTS_PATH",
                ZrSettings::CATEGORY_TUNABLE, u"Level\\Common\\MatchScreenPersistentComponents.xml");
ZR_SETTING_UINT(g_uGuiIconsActivityPriority, "ZR_GUI_ICONS_ACTIVITY_PRIORITY", ZrSettings::CATEGORY_TUNABLE, 1111);
ZR_SETTING_UINT(g_uMaxStadiumCapacity, "ZR_MAX_STADIUM_CAPACITY", ZrSettings::CATEGORY_TUNABLE, 105000);
ZR_SETTING_UINT(g_uMatchCrowdNumber, "ZR_MATCH_CROWD_NUMBER", ZrSettings::CATEGORY_TUNABLE, 5);
ZR_SETTING_INT(g_iMatchTestScreenDebugWeather, "ZR_LAUNCHPAD_MATCHTESTSCREEN_DEBUG_WEATHER",
               ZrSettings::CATEGORY_TUNABLE, -1);
ZR_SETTING_INT(g_iMatchTestScreenDebugSeason, "ZR_LAUNCHPAD_MATCHTESTSCREEN_DEBUG_SEASON",
               ZrSettings::CATEGORY_TUNABLE, -1);
ZR_SETTING_INT(g_iMatchTestScreenDebugStadium, "ZR_LAUNCHPAD_MATCHTESTSCREEN_DEBUG_STADIUM",
               ZrSettings::CATEGORY_TUNABLE, -1);
ZR_SETTING_INT(g_iMatchTestScreenDebugTime, "ZR_LAUNCHPAD_MATCHTESTSCREEN_DEBUG_TIME", ZrSettings::CATEGORY_TUNABLE,
               -1);
ZR_SETTING_FLOAT(g_fMatchDifficultyHomePercentageBonus, "ZR_MATCH_DIFFICULTY_HOME_PERCENTAGE_BONUS",
                 ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_FLOAT(g_fMatchDifficultyEasyMinExpectation, "ZR_MATCH_DIFFICULTY_EASY_MIN_EXPECTATION_VALUE",
                 ZrSettings::CATEGORY_TUNABLE, 3.0f);
ZR_SETTING_FLOAT(g_fMatchDifficultyHardMinExpectation, "ZR_MATCH_DIFFICULTY_HARD_MIN_EXPECTATION_VALUE",
                 ZrSettings::CATEGORY_TUNABLE, -3.0f);
ZR_SETTING_FLOAT(g_fGuiTacticalEditorCameraControllerInterpolation,
                 "ZR_GUI_TACTICAL_EDITOR_CAMERA_CONTROLLER_INTERPOLATION", ZrSettings::CATEGORY_TUNABLE, 0.0f);

namespace
{
ZrPath MatchPersistentComponentsPath()
{
    return ZrPath(g_kMatchTestScreenPersistentComponents.CStr());
}

constexpr char16_t MATCH_ACTIVITY_COMPONENTS[] = u"Level\\Common\\MatchActivityComponents.xml";

// The match activity's components from their scene description; answers whether it holds the replay time lines'
// keeper now.
bool AttachMatchActivityComponents(ZrMatchActivity& activity)
{
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    if (stream.Load(ZrPath(MATCH_ACTIVITY_COMPONENTS), true) && stream.GetScene()) {
        std::vector<ZrRefPtr<ZrActivityComponent>> components;
        for (const ZrRefPtr<ZrObject>& object : stream.GetScene()->GetModuleElements()) {
            if (ZrActivityComponent* component = ZrRttiKindCast<ZrActivityComponent>(object.Get()))
                components.emplace_back(component);
        }
        stream.GetScene()->Clear();
        for (const ZrRefPtr<ZrActivityComponent>& component : components) {
            if (!activity.AttachComponent(component.Get()))
                ZR_LOG_ERROR("Cannot attach the component %s to the match activity\n", component->GetName().CStr());
        }
    }
    return ZrComponentsTarget::FindInComponentArray(activity.GetComponents(),
                                                    ZrReplayTimeLineManagerComponent::GetStaticRtti()) != nullptr;
}

const char* const CROWD_SETUPS[] = {"SupporterVipMatchSetup", "SupporterFamilyMatchSetup",
                                    "SupporterHardcoreMatchSetup"};
constexpr u32 STADIUM_SIZES = 7;
} // namespace

//-----------------------------------------------------------------------------
// The load job
//-----------------------------------------------------------------------------

bool ZrMatchTestScreen::EnsureLevelComponents()
{
    ZrLevel* level = GetLevel();
    if (!level)
        return false;
    bool ok = true;
    // The stadium documents hold the scenery; the day's clock, fade and directors are the screen's, made when the
    // level has none.
    if (!ZrTimeManagementComponent::FindInLevel(level)) {
        ZrRefPtr<ZrTimeManagementComponent> time(new ZrTimeManagementComponent());
        ZrRefPtr<ZrGameTimer> timer(new ZrGameTimer());
        time->SetGameTimer(timer.Get());
        ok = level->AttachComponent(time.Get()) && ok;
    }
    if (!ZrScreenTransitionLevelComponent::FindInLevel(level))
        ok = level->AttachComponent(ZrRefPtr<ZrScreenTransitionLevelComponent>(new ZrScreenTransitionLevelComponent())
                                        .Get()) &&
             ok;
    // The cursor's ray over the stadium: without it no pointer reaches a panel or button standing in the level.
    if (!FindLevelComponent<ZrInputEventsPickerComponent>())
        ok = level->AttachComponent(ZrRefPtr<ZrInputEventsPickerComponent>(new ZrInputEventsPickerComponent()).Get()) &&
             ok;
    return ok;
}

void ZrMatchTestScreen::RunLoadJob()
{
    ZrLevel* level = GetLevel();
    if (!EnsureLevelComponents() || !InitializeFromSaveSlot()) {
        SetState(FAILED);
        return;
    }
    // The career's statistics and phase director come with the save (or are made for a new game); a level whose
    // persistent document lacks them gets its own.
    // Made here, they take their entries' names, so that the day's save finds them.
    if (!FindLevelComponent<ZrStatisticsTracker>()) {
        ZrRefPtr<ZrStatisticsTracker> statistics(new ZrStatisticsTracker());
        statistics->SetName(ZrString8("StatisticsTracker"));
        if (!level->AttachComponent(statistics.Get())) {
            SetState(FAILED);
            return;
        }
    }
    if (!ZrPhaseDirector::FindInLevel(level)) {
        ZrRefPtr<ZrPhaseDirector> phases(new ZrPhaseDirector());
        phases->SetName(ZrString8("PhaseDirector"));
        if (!level->AttachComponent(phases.Get())) {
            SetState(FAILED);
            return;
        }
    }
    ZrGameTimer* timer = GetGameTimer();
    if (timer)
        ZrStatusData::SetCurrentDate(timer->GetDate());
    // The season's simulation reads the clock that the save has just restored.
    if (!FindLevelComponent<ZrSimulationComponent>()) {
        ZrRefPtr<ZrSimulationComponent> simulation(new ZrSimulationComponent());
        simulation->SetName(ZrString8("SimulationComponent"));
        if (!level->AttachComponent(simulation.Get())) {
            SetState(FAILED);
            return;
        }
    }
    if (g_bGameDivergenceCheckManagerEnabled)
        level->AttachComponent(ZrRefPtr<ZrDivergenceCheckManager>(new ZrDivergenceCheckManager()).Get());
    if (!ZrUserSquadManager::FindInLevel(level))
        level->AttachComponent(ZrRefPtr<ZrUserSquadManager>(new ZrUserSquadManager()).Get());

    m_kPhaseDirector = ZrPhaseDirector::FindInLevel(level);
    if (m_kPhaseDirector) {
        if (m_iMatchSource == MATCH_SOURCE_TEST)
            m_kPhaseDirector->LoadCalendar(ZrPath(g_kMatchTestScreenPhaseDirectorCalendar.CStr()));
        // A director that has lived no day yet (no career before this match) starts on its calendar's match day.
        const auto& days = m_kPhaseDirector->GetDaySpecifications();
        if (m_kPhaseDirector->IsFirstPhase() && m_kPhaseDirector->m_uDaySpecificationIndex < days.size() &&
            days[m_kPhaseDirector->m_uDaySpecificationIndex].m_eDayType != ZrPhaseDirector::DAYTYPE_MATCH) {
            for (u32 i = 0; i < days.size(); ++i) {
                if (days[i].m_eDayType == ZrPhaseDirector::DAYTYPE_MATCH) {
                    m_kPhaseDirector->m_uDaySpecificationIndex = i;
                    break;
                }
            }
        }
        m_kPhaseDirector->StartDay(ZrPhaseDirector::DAYTYPE_MATCH);
        // The clock attached before the director: the match day is placed now, on the user's next match.
        if (ZrTimeManagementComponent* time = ZrTimeManagementComponent::FindInLevel(level))
            time->PlaceMatchDay(m_kPhaseDirector->IsFirstPhase());
        if (timer)
            ZrStatusData::SetCurrentDate(timer->GetDate());
    }
    ZrUserSquadUtilities::LoadUserSquad(level, true);

    m_kMatchManager = new ZrMatchManager();
    m_kMatchManager->SetLevel(level);
    AttachComponent(m_kMatchManager.Get(), 100);

    // A failed activity or stadium leaves the screen FAILED: waiting for the crowd branch would never end.
    if (!PrepareMatchLevel()) {
        SetState(FAILED);
        return;
    }
    ChangeInternalState(INTERNAL_STATE_PRE_MATCH, CHANGE_IMMEDIATE);
    Subscribe(true);
    if (ZrSimulationComponent* simulation = FindLevelComponent<ZrSimulationComponent>(); simulation && timer)
        simulation->UpdateSimulationUntil(timer->GetDate(), false);
    if (m_kMatchGuiManager) {
        m_kGameEventsPopup = m_kMatchGuiManager->GetGameEventsPopup();
        if (m_kGameEventsPopup) {
            m_kGameEventsPopup->m_kPopupOpened.Add(ZrDelegate{this, &OnPopupOpenedDelegate});
            m_kGameEventsPopup->m_kPopupClosed.Add(ZrDelegate{this, &OnPopupClosedDelegate});
        }
    }
    if (!LoadGoalMovie())
        ZR_LOG_ERROR("%s", "ZrMatchTestScreen::TacticalEditorClosed, CreateMovies() returned ZR_FALSE\n");
    CreateMatchManagersAndInterfaces();
    if (m_kAiTacticsManager && m_kMatchDescription)
        m_kAiTacticsManager->PrepareSide(m_kMatchDescription->GetPairPresenceState() == 0 ? 1 : 0);
    // The highlight effect controller joins with its class.
    level->AttachComponent(ZrRefPtr<ZrPlayersProximityToCursorManager>(new ZrPlayersProximityToCursorManager()).Get());
    level->AttachComponent(ZrRefPtr<ZrAiAgentEntityHighlightedManager>(new ZrAiAgentEntityHighlightedManager()).Get());
    // A stadium without a camera (headless test levels) takes no camera controller.
    if (level->GetActiveCamera()) {
        AddCameraController(ZrRefPtr<ZrSlowMotionModeCameraController>(new ZrSlowMotionModeCameraController()).Get());
        // The match day opens on the stadium's default shot.
        if (m_pkMatchCameraManager)
            m_pkMatchCameraManager->PlaceAtStadiumDefault(level);
    }
}

bool ZrMatchTestScreen::PrepareMatchLevel()
{
    ZrLevel* level = GetLevel();
    ZrReplayTimeLineManager::Create();
    ZrPlayerRatingTable::LoadDefault();
    ZrMatchCommandDefinitions::LoadDefault();
    // The pitches come again from their file (a file that does not load says so and leaves the table empty).
    if (ZrPitchUtility* pitches = ZrPitchUtility::Instance())
        pitches->LoadPitches();
    // The skill modifiers are read once for the program (a later screen finds them loaded).
    if (ZrSkillModifierTable* modifiers = ZrSkillModifierTable::Instance())
        modifiers->LoadSkillsModifiers();
    ZrGameTimer* timer = GetGameTimer();
    if (timer)
        timer->SetGameTimeFactor(ZrGameTimer::GAME_TIME_FACTOR_REALISTIC);
    ZrRefPtr<ZrActivity> icons(new ZrActivity());
    icons->SetName(ZrString8("GuiIconsActivity"));
    if (!level->AttachActivity(icons.Get())) {
        ZR_LOG_ERROR("%s", "Cannot attach the GUI icons activity\n");
        return false;
    }
    level->GetActivities().SetPriority(icons.Get(), g_uGuiIconsActivityPriority);

    BuildMatchDescription();
    ClassifyMatchDifficulty();
    if (timer && m_kMatchDescription && !(m_kMatchDescription->GetDate() == ZrDate()))
        timer->SetDate(m_kMatchDescription->GetDate());

    const ZrSquadData home = m_kMatchDescription ? m_kMatchDescription->GetSide(0).m_kSquad : ZrSquadData();
    const ZrDbRowRef stadium = home.IsNull() ? ZrDbRowRef{0, 0} : home.GetStadium();
    const u32 capacity = stadium.IsEmpty() ? 0 : ZrStadiumsDataTable::GetCapacity(stadium.m_uRecord);
    if (!SetupStadium(ComputeStadiumSize(capacity, g_uMaxStadiumCapacity)))
        return false;

    if (!FindLevelComponent<ZrVicesManager>())
        level->AttachComponent(ZrRefPtr<ZrVicesManager>(new ZrVicesManager()).Get());
    // The match's agents (players, officials' set-ups, the crowd) come through the level's set-up manager.
    if (!ZrAiAgentSetupManager::FindInLevel(level) &&
        !level->AttachComponent(ZrRefPtr<ZrAiAgentSetupManager>(new ZrAiAgentSetupManager()).Get()))
        ZR_LOG_ERROR("%s", "Cannot attach the agents' set-up manager to the match level\n");
    m_kMatchGuiManager = new ZrMatchGuiManager();
    if (!level->AttachComponent(m_kMatchGuiManager.Get()))
        m_kMatchGuiManager = nullptr;
    if (!ZrMatchCameraManager::FindInLevel(level))
        level->AttachComponent(ZrRefPtr<ZrMatchCameraManager>(new ZrMatchCameraManager()).Get());
    m_pkMatchCameraManager = ZrMatchCameraManager::FindInLevel(level);
    m_kGameDirector = ZrGameDirector::FindInLevel(level);
    if (!m_kGameDirector) {
        m_kGameDirector = new ZrGameDirector();
        m_kGameDirector->SetGomapSchedule(ZrLabel8("GameDirectorMatchDaySchedule"));
        level->AttachComponent(m_kGameDirector.Get());
    }
    if (timer)
        timer->SetPaused(true);

    m_kSeasonEndContent = new ZrEndOfSeasonContent();
    m_kSeasonEndContent->Load();

    ZrRefPtr<ZrMatchActivity> activity(new ZrMatchActivity());
    // Before the activity joins: its ball, officials and players find the time lines' keeper when they activate.
    // Without its description the match still records: the keeper is made here.
    if (!AttachMatchActivityComponents(*activity)) {
        ZR_LOG_ERROR("Cannot read the match activity's replay time-line manager from %s\n",
                     ZrToUtf8(ZrPath(MATCH_ACTIVITY_COMPONENTS)).CStr());
        ZrRefPtr<ZrReplayTimeLineManagerComponent> timeLines(new ZrReplayTimeLineManagerComponent());
        if (!activity->AttachComponent(timeLines.Get()))
            ZR_LOG_ERROR("%s", "Cannot attach the replay time-line manager to the match activity\n");
    }
    if (!level->AttachActivity(activity.Get())) {
        ZR_LOG_ERROR("%s", "Cannot attach the match activity\n");
        return false;
    }
    if (m_kMatchManager)
        m_kMatchManager->StartMatch(m_kMatchDescription.Get());
    m_kSupporterManager = new ZrMatchSupporterManager();
    level->AttachComponent(m_kSupporterManager.Get());
    // The stadium's spectator figures become the crowd's slots (no level script hands them over).
    m_kSupporterManager->AddTaggedEntitiesToCrowd();
    if (m_kGameDirector)
        m_kGameDirector->ActivateEntitiesByGroup(ZrLabel8("Stadium"), true);

    // The crowd's workflow: its agents come with the agents' set-ups; its completion task ends the second branch.
    m_uCrowdRequests = 0;
    for (u32 pass = 0; pass < g_uMatchCrowdNumber; ++pass)
        m_uCrowdRequests += u32(sizeof(CROWD_SETUPS) / sizeof(CROWD_SETUPS[0]));
    OnLoadBranchDone();
    return true;
}

//-----------------------------------------------------------------------------
// The match description
//-----------------------------------------------------------------------------

bool ZrMatchTestScreen::BuildMatchDescription()
{
    if (m_kMatchDescription)
        return true;
    bool found = true;
    if (m_iMatchSource == MATCH_SOURCE_CALENDAR) {
        m_kMatchDescription = new ZrMatchSetup();
        ZrGameTimer* timer = GetGameTimer();
        if (!m_kPhaseDirector || !timer ||
            !m_kPhaseDirector->FindUserMatchForDate(timer->GetDate(), m_kMatchDescription.Get())) {
            ZR_LOG_ERROR("%s", "Unable to find a match played by user squad!\n");
            m_kMatchDescription = nullptr;
            BuildTestMatch();
            found = false;
        }
        ZrString8 line("Match teams $ ");
        const ZrMatchSetup& setup = *m_kMatchDescription;
        if (!setup.m_akSides[0].m_kSquad.IsNull())
            line.Append(ZrToUtf8(setup.m_akSides[0].m_kSquad.GetName()).CStr());
        line.Append(" vs ");
        if (!setup.m_akSides[1].m_kSquad.IsNull())
            line.Append(ZrToUtf8(setup.m_akSides[1].m_kSquad.GetName()).CStr());
        ZR_LOG_WARNING("%s\n", line.CStr());
    } else {
        BuildTestMatch();
    }
    return found;
}

void ZrMatchTestScreen::BuildTestMatch()
{
    // The test match's own division and calendar in the database come with the test-match launcher; the two squads
    // play without a calendar match.
    m_kMatchDescription = new ZrMatchSetup();
    if (ZrGameTimer* timer = GetGameTimer())
        m_kMatchDescription->SetDate(timer->GetDate());
    ZrGameApplication* app = ZrGameApplication::Instance();
    ZrMatchSetup::Side& opponent = m_kMatchDescription->GetSide(0);
    ZrMatchSetup::Side& user = m_kMatchDescription->GetSide(1);
    opponent.m_kSquad = app ? ZrSquadData(app->GetOpponentCurrentSquad().m_uRecord) : ZrSquadData();
    opponent.m_uFlag = 1;
    user.m_kSquad = app ? ZrSquadData(app->GetUserCurrentSquad().m_uRecord) : ZrSquadData();
    user.m_uFlag = 0;
}

u32 ZrMatchTestScreen::ComputeStadiumSize(u32 capacity, u32 maxCapacity)
{
    const u32 step = maxCapacity / STADIUM_SIZES;
    if (step == 0)
        return 1;
    return u32(std::ceil(f32(capacity) / f32(step)));
}

ZrMatchTestScreen::StadiumChoice ZrMatchTestScreen::ApplyDebugStadiumSettings(StadiumChoice choice,
                                                                              const i32 (&debug)[4])
{
    if (debug[0] < 0 || debug[1] < 0 || debug[2] < 0 || debug[3] < 0)
        return choice;
    return StadiumChoice{u32(debug[2]), u32(debug[0]), u32(debug[1]), u32(debug[3])};
}

bool ZrMatchTestScreen::SetupStadium(u32 size)
{
    StadiumChoice choice{size, 0, 2, 0};
    if (choice.m_uSize < 1 || choice.m_uSize > STADIUM_SIZES)
        choice.m_uSize = 1;
    if (ZrWeatherManager* weather = FindLevelComponent<ZrWeatherManager>()) {
        choice.m_uWeather = weather->GetWeather();
        choice.m_uSeason = weather->GetSeason();
    }
    if (ZrGameTimer* timer = GetGameTimer())
        choice.m_uHour = timer->GetDate().GetSecondsOfDay() / 3600;
    const i32 debug[4] = {g_iMatchTestScreenDebugWeather, g_iMatchTestScreenDebugSeason, g_iMatchTestScreenDebugStadium,
                          g_iMatchTestScreenDebugTime};
    choice = ApplyDebugStadiumSettings(choice, debug);
    m_uStadiumSize = choice.m_uSize;

    SquadLook look;
    if (m_kMatchDescription && !m_kMatchDescription->GetSide(0).m_kSquad.IsNull()) {
        const ZrDbRowRef nation = ZrSquadsDataTable::GetNation(m_kMatchDescription->GetSide(0).m_kSquad.GetRecord());
        const i8 style = nation.IsEmpty() ? 0 : ZrNationsDataTable::GetBuildingsStyle(nation.m_uRecord);
        look.m_uBuildingsStyle = style < 0 ? 0 : u32(style);
    }
    const LevelRequest request = MakeLevelRequest(look, "ZrMatchTestScreen", 0, choice.m_uSize, choice.m_uWeather,
                                                  choice.m_uSeason, choice.m_uHour);
    ZrRefPtr<ZrParameterTable> parameters(new ZrParameterTable());
    for (const auto& [key, value] : request.m_kParameters)
        parameters->SetParam(key, value);
    ZrGameStream stream(nullptr, parameters.Get(), ZrGameStream::MODE_LOAD);
    if (!stream.Load(ZrPath(request.m_pDocument), false)) {
        ZR_LOG_ERROR("Cannot load the stadium %s: %s\n", ZrToUtf8(ZrString16(request.m_pDocument)).CStr(),
                     stream.GetLastErrorMessage().CStr());
        return false;
    }
    return GetLevel()->AttachLoadedScene(stream.GetScene(), nullptr);
}

u32 ZrMatchTestScreen::ClassifyDifficulty(f32 userRating, f32 opponentRating, bool userIsHome, f32* value)
{
    const f32 d = (userRating - opponentRating) * 100.0f;
    const f32 b = std::fabs(d / g_fMatchDifficultyHomePercentageBonus);
    const f32 v = userIsHome ? d + b : d - b;
    if (value)
        *value = v;
    if (v > g_fMatchDifficultyEasyMinExpectation)
        return 0;
    if (v < g_fMatchDifficultyHardMinExpectation)
        return 2;
    return 1;
}

void ZrMatchTestScreen::ClassifyMatchDifficulty()
{
    if (!m_kMatchDescription)
        return;
    const u32 side = m_kMatchDescription->GetPairPresenceState();
    if (side == 2)
        return;
    const ZrSquadData user = m_kMatchDescription->GetSide(side).m_kSquad;
    const ZrSquadData other = m_kMatchDescription->GetSide(side ^ 1).m_kSquad;
    if (user.IsNull() || other.IsNull())
        return;
    // The user squad's volatile record takes the difficulty once the match's moods read it.
    m_uMatchDifficulty = ClassifyDifficulty(user.ComputeRatingOfAll(0), other.ComputeRatingOfAll(0), side == 0, nullptr);
}

//-----------------------------------------------------------------------------
// Components, interfaces and the match instance
//-----------------------------------------------------------------------------

void ZrMatchTestScreen::CreateMatchManagersAndInterfaces()
{
    ZrLevel* level = GetLevel();
    m_kCommandManager = new ZrMatchCommandManager();
    level->AttachComponent(m_kCommandManager.Get());
    m_kSlowMotionManager = new ZrMatchSlowMotionManager();
    m_kSlowMotionManager->SetLevel(level);
    AttachComponent(m_kSlowMotionManager.Get());
    m_kActionManager = new ZrMatchActionManager();
    level->AttachComponent(m_kActionManager.Get());
    m_kActionManager->Subscribe(this, &OnMatchActionDelegate);
    m_kPlayerLabels = new ZrMatchPlayerLabelsManager();
    if (m_kMatchGuiManager)
        m_kPlayerLabels->SetLabelsInterface(m_kMatchGuiManager->GetPlayerLabelsInterface());
    if (level->AttachComponent(m_kPlayerLabels.Get()))
        m_kPlayerLabels->SetDisplayed(false);
    else
        m_kPlayerLabels = nullptr;
    m_kMoodManager = new ZrMatchMoodManager();
    level->AttachComponent(m_kMoodManager.Get());
    m_kReplayManager = new ZrMatchReplayManager();
    level->AttachComponent(m_kReplayManager.Get());
    m_kAiTacticsManager = new ZrMatchAITacticsManager();
    level->AttachComponent(m_kAiTacticsManager.Get());
    m_kInvestigator = new ZrMatchInvestigator();
    level->AttachComponent(m_kInvestigator.Get());

    if (m_kMatchGuiManager) {
        m_kInGameMenu = new ZrGuiMainMenu(ZrGuiMainMenu::VARIANT_MATCH);
        m_kMatchGuiManager->SetInGameMenu(m_kInGameMenu.Get());
    }
    if (!m_kMatchGuiManager || !m_kMatchGuiManager->OpenMatchInterfaces()) {
        ZR_LOG_ERROR("%s", "Error while creating the match interfaces\n");
        return;
    }
    m_kCameraBreak = m_kMatchGuiManager->GetCameraBreak();
    if (m_kCameraBreak)
        m_kCameraBreak->m_kCameraSwitch.Add(ZrDelegate{this, &OnCameraBreakSwitchDelegate});
    m_kInGameMenu->m_kLoadGameRequested.Add(ZrDelegate{this, &OnMenuLoadGameDelegate});
    m_kInGameMenu->m_kQuitRequested.Add(ZrDelegate{this, &OnMenuQuitDelegate});
    m_kHud = m_kMatchGuiManager->GetHudGui();
    if (m_kHud) {
        m_kHud->m_kOnMatchResultsDone.Add(ZrDelegate{this, &OnResultClosedDelegate});
        // The HUD announces the log's actions.
        m_kHud->SetActionLog(m_kActionManager.Get());
    }
}

bool ZrMatchTestScreen::LoadGoalMovie()
{
    // "./FlashDebug/Goal.swf" plays once a Flash player exists; the clock's "Show_FT" is counted meanwhile.
    m_bGoalMovieLoaded = true;
    return true;
}

void ZrMatchTestScreen::PrepareMatchInstance()
{
    m_bInstanceTornDown = false;
    if (!m_kMatchManager || !m_kMatchManager->StartMatch(m_kMatchDescription.Get()))
        return;
    if (m_kMatchDescription->GetPairPresenceState() == 2)
        SetUpMatchTeams();
}

bool ZrMatchTestScreen::SetUpMatchTeams()
{
    if (!m_kMatchManager || !m_kMatchDescription)
        return false;
    // Once per match: the first set-up's players stay (also once the match has ended).
    const ZrMatchActivity* activity = GetMatchActivity();
    if (m_kMatchManager->IsInstanceRunning(0) ||
        (activity && (!activity->GetTeam(0).m_kPlayers.empty() || !activity->GetTeam(1).m_kPlayers.empty())))
        return true;
    // The set-up's workflow runs whole within the call (its players' files load here): every player stands in his
    // place before the next update, whatever the workers' pace.
    if (!m_kSetUpContext) {
        m_kSetUpContext = new ZrTaskContext();
        m_kSetUpContext->SetRunsInlineAlways(true);
    }
    if (!m_kMatchManager->SetUpTeams(m_kMatchDescription.Get(), m_kSetUpContext.Get()) ||
        !m_kMatchManager->IsSetUpDone()) {
        ZR_LOG_ERROR("%s", "The match manager could not set the match's teams up\n");
        return false;
    }
    // The players' and officials' replay lines: a replay shows them where they were (the ball makes its own).
    ZrPlayerEntityReplayComponent::AttachToMatchPlayers(GetMatchActivity());
    ZrPlayerEntityReplayComponent::AttachToMatchOfficials(GetMatchActivity());
    return true;
}

bool ZrMatchTestScreen::SetupMatchInstance()
{
    if (!m_kMatchManager || !m_kMatchDescription)
        return true;
    if (!m_kMatchManager->IsInstanceSetUp(0))
        PrepareMatchInstance();
    FillUserLineUp();
    BeginMatchCopy();
    m_kMatchManager->PrepareInstance(0);
    SetUpMatchTeams();
    if (ZrMatchActivity* activity = GetMatchActivity()) {
        const u32 match = m_kMatchDescription->GetMatch();
        const bool extra = match && ZrCalendarMatchesDataTable::GetCouldGoToExtraTime(match);
        activity->SetExtraTimeRules(extra, 0, 0, 1);
    }
    if (ZrGameTimer* timer = GetGameTimer()) {
        timer->SetPaused(false);
        timer->SetGameTimeFactor(ZrGameTimer::GAME_TIME_FACTOR_MATCH);
    }
    if (m_kPlayerLabels)
        m_kPlayerLabels->SetDisplayed(true);
    return true;
}

bool ZrMatchTestScreen::SetupLockersScene()
{
    if (ZrGameTimer* timer = GetGameTimer()) {
        timer->SetPaused(false);
        timer->SetGameTimeFactor(ZrGameTimer::GAME_TIME_FACTOR_REALISTIC);
    }
    if (m_kMatchManager && !m_kMatchManager->IsInstanceSetUp(0))
        PrepareMatchInstance();
    if (!LoadGoalMovie())
        ZR_LOG_ERROR("%s", "ZrMatchTestScreen::TacticalEditorClosed, CreateMovies() returned ZR_FALSE\n");
    SetLogicPause(true);
    FillUserLineUp();
    BeginMatchCopy();
    if (m_kMatchManager)
        m_kMatchManager->PrepareInstance(0);
    return true;
}

void ZrMatchTestScreen::FillUserLineUp()
{
    if (!m_kMatchDescription)
        return;
    const u32 side = m_kMatchDescription->GetPairPresenceState();
    if (side < 2 && m_kMatchDescription->GetSide(side).m_vEntries.empty()) {
        // The side plays the tactic of its line-up: one the pre-match editor confirmed replaced the set-up's.
        m_kMatchDescription->GetSide(side).m_kFormation = ZrFormationData::GetDefault();
        m_kMatchDescription->FillLineUp(side, ZrFormationData::GetDefault());
    }
    // The formations hold the last match's line-ups: a player banned for this one (or injured) stays out of it.
    const u32 match = m_kMatchDescription->GetMatch();
    const u32 calendar = match ? ZrCalendarMatchesDataTable::GetCalendar(match).m_uRecord : 0;
    if (!calendar)
        return;
    const u32 division = ZrCalendarsDataTable::GetDivision(calendar).m_uRecord;
    const u32 year = ZrCalendarsDataTable::GetYear(calendar);
    for (u32 index = 0; index < 2; ++index)
        m_kMatchDescription->KeepOutUnavailable(index, division, year);
}

//-----------------------------------------------------------------------------
// Game hooks
//-----------------------------------------------------------------------------

bool ZrMatchTestScreen::StartNewGame()
{
    if (ZrGameApplication* app = ZrGameApplication::Instance()) {
        app->LoadMainDatabase();
        app->LoadFormationsDatabase();
        app->ResetCaches();
    }
    return ZrPersistentComponentLoader::Run(MatchPersistentComponentsPath(), ZrPersistentComponentLoader::MODE_CREATE,
                                            GetLevel(), ZrPath());
}

bool ZrMatchTestScreen::LoadGame(const ZrPath& folder)
{
    if (!ZrBtvScreen::LoadGame(folder))
        return false;
    return ZrPersistentComponentLoader::Run(MatchPersistentComponentsPath(), ZrPersistentComponentLoader::MODE_LOAD,
                                            GetLevel(), folder);
}

bool ZrMatchTestScreen::CheckSavedGame(const ZrPath& folder, ZrPath* refused)
{
    return ZrBtvScreen::CheckSavedGame(folder, refused) &&
           ZrPersistentComponentLoader::CheckSaved(MatchPersistentComponentsPath(), folder, refused);
}

bool ZrMatchTestScreen::SaveGame(const ZrPath& folder)
{
    if (!ZrBtvScreen::SaveGame(folder))
        return false;
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    const ZrPersistentComponentLoader::SaveWriter writer =
        [saves](const char16_t* name, const ZrPath& directory, const ZrRttiGenericType* type, const void* object) {
            return saves && saves->WriteSavePart(name, directory, type, object);
        };
    return ZrPersistentComponentLoader::Run(MatchPersistentComponentsPath(), ZrPersistentComponentLoader::MODE_SAVE,
                                            GetLevel(), folder, writer);
}

void ZrMatchTestScreen::RegisterCameraControllers()
{
    // The observer, ground orbit and free-look controllers join with the game's camera controllers.
}

void ZrMatchTestScreen::OnPostPhaseSkipEvent(void* object, const ZrEventMessage&)
{
    ZrMatchTestScreen* self = static_cast<ZrMatchTestScreen*>(object);
    // Only a copy this day's match made goes back: a copy of another day's tactic (or the stock row, never made)
    // would overwrite the user's.
    if (self->m_bMatchCopyBegun) {
        ZrFormationData::EndMatchCopy();
        self->m_bMatchCopyBegun = false;
    }
    SaveDay(self);
}

void ZrMatchTestScreen::BeginMatchCopy()
{
    if (m_bMatchCopyBegun)
        return;
    ZrFormationData::BeginMatchCopy();
    m_bMatchCopyBegun = true;
}
