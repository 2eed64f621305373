// ZrCareerDay_test: the headless career road end to end on the generated world: a game screen's club-grounds level
// fades in, its phase director starts the day, the day ends behind a fade out with the day switch's events in
// priority order, the automatic save goes into a rotating slot and the next day's launch is posted; a new screen
// continued from that slot has the same game date and database bytes.
#include "app/ZrGameStream.h"
#include "app/ZrGameTimer.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "club/season/ZrSimulationComponent.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "data/ZrStatusData.h"
#include "db/ZrDb.h"
#include "engine/main/EnSystem.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/app/ZrGameApplication.h"
#include "game/flow/ZrGameDirector.h"
#include "game/flow/ZrPhaseDirector.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/screens/ZrBtvScreen.h"
#include "game/screens/ZrScreenTransitionLevelComponent.h"
#include "io/ZrMemStream.h"
#include "io/ZrTempFolderFixture.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrUpdateContext.h"
#include "season/ZrPlayerTransfer.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestBuildWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace
{
const std::string kDayWorld = BTV_GAMEDATA_BUILD_DIR;
// The build tree's data folder: the level documents with the scene files they name.
const std::string kDayData = BTV_GAMEDATA_BUILD_DIR;

std::vector<u8> MainDatabaseBytes()
{
    ZrRefPtr<ZrMemStream> memory(new ZrMemStream);
    EXPECT_TRUE(ZrDataDatabase::Instance()->GetMainDb()->Save(memory.Get()));
    return std::vector<u8>(memory->GetData(), memory->GetData() + memory->GetSize());
}

// A club-grounds screen: the game clock, then the club-grounds level document with its fade and two directors; it
// saves the game when the day has switched.
class DayScreen : public ZrBtvScreen
{
public:
    bool Load(ZrTaskContext* context) override
    {
        ZrBtvScreen::Load(context);
        ZrRefPtr<ZrTimeManagementComponent> time(new ZrTimeManagementComponent());
        ZrRefPtr<ZrGameTimer> timer(new ZrGameTimer());
        timer->SetStartDate(ZrDate(2013, 9, 2, 7, 0, 0));
        timer->SetFirstSeasonDate(ZrDate(2013, 7, 1));
        timer->SetLastSeasonDate(ZrDate(2014, 6, 30));
        time->SetGameTimer(timer.Get());
        // The phase director is one of the career's persistent components, which the club-grounds screen attaches
        // before the level document loads.
        ZrRefPtr<ZrPhaseDirector> phases(new ZrPhaseDirector());
        phases->SetName(ZrString8("PhaseDirector"));
        const bool built = m_kLevel->AttachComponent(time.Get()) && m_kLevel->AttachComponent(phases.Get()) &&
                           LoadLevel(SquadLook(), this, 0, 0, 0, 0, 12);
        m_kFade = ZrScreenTransitionLevelComponent::FindInLevel(m_kLevel.Get());
        m_kPhases = ZrPhaseDirector::FindInLevel(m_kLevel.Get());
        ZrEventsManager::Instance()->Subscribe(&g_kEventGamePostPhaseSkip, ZrEventDelegate{this, &OnPostPhaseSkip});
        if (!built || !m_kFade || !m_kPhases || !CompleteLevelLoad())
            SetState(FAILED);
        return true;
    }
    bool Unload(bool all) override
    {
        ZrEventsManager::Instance()->Unsubscribe(&g_kEventGamePostPhaseSkip, ZrEventDelegate{this, &OnPostPhaseSkip});
        return ZrBtvScreen::Unload(all);
    }
    static void OnPostPhaseSkip(void* object, const ZrEventMessage&)
    {
        DayScreen* self = static_cast<DayScreen*>(object);
        self->m_bSaved = ZrSaveGameHelper::Instance()->SaveGame(self);
        self->m_bDayEnded = true;
    }
    // One fixed step of 0.04 s: the update, then the frame's render click.
    void Frame(ZrUpdateContext& context)
    {
        context.SetRealTime(context.GetRealTime() + 0.04f);
        UpdateStep(context);
        m_kFade->GetRenderClick()->PerformRendering(context.GetFrameId());
        context.IncFrameId();
        ZrEventsManager::Instance()->DispatchQueuedMessages();
    }

    ZrRefPtr<ZrScreenTransitionLevelComponent> m_kFade;
    ZrRefPtr<ZrPhaseDirector> m_kPhases;
    bool m_bSaved = false;
    bool m_bDayEnded = false;
};

void RecordDayEvent(void* object, const ZrEventMessage& message)
{
    static_cast<std::vector<const ZrEventId*>*>(object)->push_back(message.GetEventId());
}

class CareerDayTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(GetApplicationModule());
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrTestLoadBuildWorld(kDayWorld);
        // The level documents are read from the bundled data.
        ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrTestUtf8Path(kDayData), true));
        ZrGameStream::Startup();
        ASSERT_TRUE(ZrGomapSchedulesLibrary::Get().Load(ZrTestUtf8Path(kDayData + "/Scripts/Gameplay/Schedules")));
        ZrString16 calendar;
        calendar.FromUtf8((kDayData + "/Scripts/Gameplay/PhaseDirectorCalendar/PhaseDirectorCalendar.xml").c_str());
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GAME_PHASE_DIRECTOR_CALENDAR_PATH", ZrSettings::RIGHTS_CONFIG,
                                                 calendar));
        for (ZrEventId* id : WATCHED)
            ZrEventsManager::Instance()->Subscribe(id, ZrEventDelegate{&m_kSeen, &RecordDayEvent});
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    void TearDown() override
    {
        for (ZrEventId* id : WATCHED)
            ZrEventsManager::Instance()->Unsubscribe(id, ZrEventDelegate{&m_kSeen, &RecordDayEvent});
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        ZrSettings::SetString16Value("ZR_GAME_PHASE_DIRECTOR_CALENDAR_PATH", ZrSettings::RIGHTS_CONFIG,
                                     ZrConstString16(u"Scripts\\Gameplay\\PhaseDirectorCalendar\\PhaseDirectorCalendar.xml"));
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrTempFolderFixture::TearDown();
    }
    // Continues from the slot (or a new game), starts the club-grounds day and steps until its fade-in has run.
    static ZrRefPtr<DayScreen> StartRunningDay(i32 slot, ZrUpdateContext& context)
    {
        ZrRefPtr<DayScreen> screen = Start(slot);
        EXPECT_TRUE(screen->InitializeFromSaveSlot());
        screen->m_kPhases->StartDay(ZrPhaseDirector::DAYTYPE_PLAYGROUND);
        ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventEngineLevelLoaded, nullptr));
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        for (u32 step = 0; step < 20 && screen->m_kPhases->GetTransitionState() !=
                                            ZrPhaseDirector::TRANSITION_DAY_RUNNING; ++step)
            screen->Frame(context);
        EXPECT_EQ(screen->m_kPhases->GetTransitionState(), u32(ZrPhaseDirector::TRANSITION_DAY_RUNNING));
        return screen;
    }
    // Puts the running day's clock a little before its midnight and steps until the day has ended, the clock
    // running at its normal factor; the number of steps taken (limit when it never ended).
    static u32 RunDayOut(DayScreen* screen, ZrUpdateContext& context, u32 limit)
    {
        screen->Frame(context);
        ZrDate end;
        EXPECT_TRUE(screen->m_kPhases->GetDayEndDate(end));
        ZrDate late = end;
        late.AddDifference(ZrDateDifference(-20));
        screen->GetGameTimer()->SetDate(late);
        u32 steps = 0;
        while (steps < limit && !screen->m_bDayEnded) {
            // The clock runs as the game's step advances it.
            screen->GetGameTimer()->Advance(0.04f);
            screen->Frame(context);
            ++steps;
        }
        return steps;
    }
    static ZrRefPtr<DayScreen> Start(i32 slot)
    {
        ZrRefPtr<DayScreen> screen(new DayScreen());
        screen->m_iSaveSlot = slot;
        EXPECT_TRUE(screen->BeginLoad(nullptr));
        EXPECT_EQ(screen->GetState(), ZrScreen::LOADED);
        EXPECT_TRUE(screen->StartRunning());
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        return screen;
    }

    static inline ZrEventId* const WATCHED[] = {&g_kEventGameStartOfPlaygroundDay, &g_kEventGamePhaseSkip,
                                                &g_kEventGameEndOfPlaygroundDay, &g_kEventGamePostPhaseSkip,
                                                &g_kEventGameContinueGame, &g_kEventGameLaunchMatchscreen,
                                                &g_kEventGameScreenFadeinCompleted,
                                                &g_kEventGameScreenFadeoutCompleted,
                                                &g_kEventGameLaunchNewPlayersPresentation};
    std::vector<const ZrEventId*> m_kSeen;
};
} // namespace

TEST_F(CareerDayTest, ADayStartsEndsIsSavedAndContinues)
{
    ZrRefPtr<DayScreen> first = Start(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_TRUE(first->InitializeFromSaveSlot());
    ZrPhaseDirector* phases = first->m_kPhases.Get();
    ASSERT_EQ(phases->GetDaySpecifications().size(), 2u);
    ASSERT_EQ(phases->GetGameTimer(), first->GetGameTimer());

    // The level is ready: the day starts and fades in.
    phases->StartDay(ZrPhaseDirector::DAYTYPE_PLAYGROUND);
    ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventEngineLevelLoaded, nullptr));
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(phases->GetTransitionState(), u32(ZrPhaseDirector::TRANSITION_FADING_IN));
    ZrUpdateContext context;
    // The document's 0.5 s of fade at 0.04 s a fixed step: 12.5 steps after the one that starts it.
    u32 steps = 0;
    while (steps < 20 && phases->GetTransitionState() != ZrPhaseDirector::TRANSITION_DAY_RUNNING) {
        first->Frame(context);
        ++steps;
    }
    EXPECT_EQ(phases->GetTransitionState(), u32(ZrPhaseDirector::TRANSITION_DAY_RUNNING));
    EXPECT_GE(steps, 13u);
    EXPECT_LE(steps, 14u);

    // The user skips the rest of the day: a fade out, then the day switch; the calendar's next day is the match.
    m_kSeen.clear();
    ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventGamePlaygroundSkip, nullptr));
    for (u32 step = 0; step < 20 && !first->m_bSaved; ++step)
        first->Frame(context);
    const std::vector<const ZrEventId*> expected = {&g_kEventGameScreenFadeoutCompleted, &g_kEventGamePhaseSkip,
                                                    &g_kEventGameEndOfPlaygroundDay, &g_kEventGamePostPhaseSkip,
                                                    &g_kEventGameLaunchMatchscreen};
    EXPECT_EQ(m_kSeen, expected);
    ASSERT_TRUE(first->m_bSaved);
    EXPECT_EQ(ZrSaveGameHelper::Instance()->GetCurrentSlot(), 0);
    EXPECT_TRUE(phases->IsSkippingPhase());
    const ZrDate saved = first->GetGameTimer()->GetDate();
    const std::vector<u8> bytes = MainDatabaseBytes();
    ZrRefPtr<ZrSaveGameHeader> header = ZrSaveGameHelper::Instance()->LoadHeader(0);
    ASSERT_TRUE(header);
    // The header names the day the save leads to: the match day of the same week.
    EXPECT_EQ(header->m_uWeek, 1u);
    EXPECT_EQ(header->m_eDayType, u32(ZrPhaseDirector::DAYTYPE_MATCH));
    ASSERT_TRUE(first->BeginUnload(true));

    // Play goes on meanwhile: the database and the clock change.
    ZrStatusData::SetCurrentDate(ZrDate(2020, 1, 1));
    ASSERT_NE(MainDatabaseBytes(), bytes);

    // The next day continues from the slot.
    ZrRefPtr<DayScreen> next = Start(ZrSaveGameHelper::Instance()->FindSaveSlot(true));
    ASSERT_EQ(next->m_iSaveSlot, 0);
    ASSERT_TRUE(next->InitializeFromSaveSlot());
    EXPECT_EQ(next->GetGameTimer()->GetDate(), saved);
    EXPECT_EQ(MainDatabaseBytes(), bytes);
    ASSERT_TRUE(next->BeginUnload(true));
}

// The person only watches: the day's clock runs to midnight, the day ends behind its fade out and is saved; a save
// cut short by a crash on a later day leaves the earlier one the save to continue from.
TEST_F(CareerDayTest, ADayThatRunsOutIsSavedAndACrashKeepsThePreviousSave)
{
    ZrUpdateContext context;
    ZrRefPtr<DayScreen> first = StartRunningDay(ZrBtvScreen::NO_SAVE_SLOT, context);
    ZrPhaseDirector* phases = first->m_kPhases.Get();
    ZrDate end;
    first->Frame(context);
    ASSERT_TRUE(phases->GetDayEndDate(end));
    const ZrDate started = first->GetGameTimer()->GetDate();
    EXPECT_EQ(end.GetSecondsOfDay(), 0u);
    EXPECT_FALSE(end.IsSameDay(started));
    EXPECT_LE(started.Subtract(end).GetSeconds(), 86400);

    m_kSeen.clear();
    // 20 game seconds before midnight at 20 game seconds a second and 0.04 s a step: about 25 steps, then the fade.
    const u32 steps = RunDayOut(first.Get(), context, 200);
    EXPECT_GE(steps, 25u);
    EXPECT_LT(steps, 60u);
    const std::vector<const ZrEventId*> expected = {&g_kEventGameScreenFadeoutCompleted, &g_kEventGamePhaseSkip,
                                                    &g_kEventGameEndOfPlaygroundDay, &g_kEventGamePostPhaseSkip,
                                                    &g_kEventGameLaunchMatchscreen};
    EXPECT_EQ(m_kSeen, expected);
    ASSERT_TRUE(first->m_bSaved);
    EXPECT_EQ(ZrSaveGameHelper::Instance()->GetCurrentSlot(), 0);
    // The day switch leaves the clock at the next morning's end of its night.
    const ZrDate saved = first->GetGameTimer()->GetDate();
    EXPECT_TRUE(saved.IsSameDay(end));
    EXPECT_EQ(saved.GetHour(), 6u);
    ZrRefPtr<ZrSaveGameHeader> header = ZrSaveGameHelper::Instance()->LoadHeader(0);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->m_eDayType, u32(ZrPhaseDirector::DAYTYPE_MATCH));
    const std::vector<u8> bytes = MainDatabaseBytes();
    ASSERT_TRUE(first->BeginUnload(true));

    // The next club-grounds day runs out as well, but its save is cut short: before the staged save is whole, and
    // once whole but not yet in the slot's place.
    for (u32 stop : {u32(ZrSaveGameHelper::STEP_DATABASES), u32(ZrSaveGameHelper::STEP_FOOTER)}) {
        ZrRefPtr<DayScreen> next = StartRunningDay(ZrSaveGameHelper::Instance()->FindSaveSlot(true), context);
        ASSERT_EQ(next->m_iSaveSlot, 0);
        ZrStatusData::SetCurrentDate(ZrDate(2020, 1, 1));
        ZrSaveGameHelper::SetStopAfterStep(stop);
        RunDayOut(next.Get(), context, 200);
        ZrSaveGameHelper::SetStopAfterStep(ZrSaveGameHelper::STEP_NONE);
        EXPECT_TRUE(next->m_bDayEnded) << stop;
        EXPECT_FALSE(next->m_bSaved) << stop;
        ASSERT_TRUE(next->BeginUnload(true));
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);

        // Continuing finds the first day's save whole: its clock and its database bytes.
        ZrRefPtr<DayScreen> again = Start(ZrSaveGameHelper::Instance()->FindSaveSlot(true));
        ASSERT_EQ(again->m_iSaveSlot, 0) << stop;
        ASSERT_TRUE(again->InitializeFromSaveSlot()) << stop;
        EXPECT_EQ(again->GetGameTimer()->GetDate(), saved) << stop;
        EXPECT_EQ(MainDatabaseBytes(), bytes) << stop;
        ASSERT_TRUE(again->BeginUnload(true));
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
    }
}

TEST_F(CareerDayTest, TheClubGroundsDocumentReadsWithTheLoadersParameters)
{
    ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrTestUtf8Path(kDayData), true));
    ZrGameStream::Startup();
    const ZrBtvScreen::LevelRequest request =
        ZrBtvScreen::MakeLevelRequest(ZrBtvScreen::SquadLook(), "ZrPlaygroundTestScreen", 0, 0, 0, 0, 12);
    ZrRefPtr<ZrParameterTable> parameters(new ZrParameterTable());
    for (const auto& [key, value] : request.m_kParameters)
        parameters->SetParam(key, value);
    ZrGameStream stream(nullptr, parameters.Get(), ZrGameStream::MODE_LOAD);
    ASSERT_TRUE(stream.Load(ZrPath(request.m_pDocument), false)) << stream.GetLastErrorMessage().CStr();
    std::vector<std::string> names;
    for (const auto& element : stream.GetScene()->GetModuleElements())
        names.push_back(element->GetName().CStr());
    std::sort(names.begin(), names.end());
    // The world icons' owners and anchors, one block of the document.
    std::vector<std::string> expected = {"ClubhouseBuilding", "CanteenBuilding", "LoungeBuilding", "TerraceBuilding",
                                         "GamesRoomBuilding", "MediaRoomBuilding", "NewsKioskBuilding",
                                         "InfirmaryBuilding", "MainPitchGround",
                                         "TrainingPitchGround", "GoaliePitchGround", "TrainingPitch_WhistleAnchor",
                                         "TrainingPitch_EraseAnchor", "TrainingPitch_FreeTimeAnchor",
                                         "TrainingGroundRules_IconAnchor"};
    for (const char* place : {"Clubhouse", "Canteen", "Lounge", "Terrace", "GamesRoom", "MediaRoom", "NewsKiosk",
                              "Infirmary", "MainPitch", "TrainingPitch", "GoaliePitch"})
        expected.push_back(std::string(place) + "_IconAnchor");
    // The time document's light is the sun; the sky, the effects, the trees and the grass follow it.
    const std::vector<std::string> others = {
        "AiAgentSetupManager", "UserSquadManager", "MatchPlayerPositionsManager", "AudioDirector", "BuildingActivityManager",
        "BuildingUpgradeInterfaceCameraTargetVolume", "BuildingUpgradeInterfaceTargetVolume", "Canteen_FocalTarget",
        "ClubInfoPanelCamera", "ClubInfoPanelVolume", "Clubhouse_FocalTarget",
        "CompetitionPanelVolume", "Dialogue_SentencesBoard", "GameDirector", "GamesRoom_FocalTarget", "GroundHeight", "Grounds",
        "InjuriesListMenu", "InjuryListPanelCamera", "Location", "Lounge_FocalTarget", "MainPitch_BenchHotSpot",
        "MarketPanelCamera", "MediaRoom_FocalTarget", "NavMesh_Anchor", "NewspaperPanelCamera",
        "NewspaperPanelVolume", "ReportPanelCamera", "ScreenTransition", "Season",
        "StadiumLockersTeamDialogueCameraVolume", "StadiumLockersTeamDialogueInterfaceVolume",
        "StadiumLockersTeamDialogueLookAtVolume", "Terrace_FocalTarget", "TrainingActivity",
        "TrainingPitch_ExerciseHotSpot",
        "Weather", "Lightning", "Clubhouse", "Canteen", "Lounge", "Terrace", "GamesRoom", "MediaRoom", "Gymnasium_Shed",
        "Gymnasium_Hall", "MainStand_Benches", "MainStand_Roofed", "Gymnasium", "MainStand", "Gymnasium_FocalTarget",
        "MainStand_FocalTarget", "Ambient", "Grass", "GrassExtents", "GrassPitchSide", "PostProcessing", "RenderCheckCamera",
        "RiverBreeze", "RiversideTrees", "Sky", "Sun", "Trees",
        // The president and his talk's balloon, menu anchors and press room.
        "President", "Dialogue_CharacterBalloon", "Dialogue_OptionTopLeft", "Dialogue_OptionBotLeft",
        "Dialogue_OptionTopRight", "Dialogue_OptionBotRight", "DialogueSupporters_OptionTopLeft",
        "DialogueSupporters_OptionBotRight", "PressRoomUserCamera", "PressRoomUserCameraLookAt",
        // The media room's radio and the audio console on its screen.
        "AudioConsole", "RadioGUI",
        // The camera's collision fades and the windbreak it fades.
        "CollisionManager", "TrainingFence",
        // The training pitch's exercise areas, drop targets whose outlines a drop snaps to.
        "TrainingPitch_ExerciseAreaNorth", "TrainingPitch_ExerciseAreaSouth",
        // The car park's barrier; the club flag its simple animation sways.
        "CarParkBarrier", "ClubFlag",
        // The weather lines, the puddles and their switch, the snow caps' switch, the car park's gate and the level's
        // sequence manager.
        "RainLine", "FogLine", "SnowLine", "PuddlesSwitch", "Puddles", "SnowCapsSwitch", "CornerFlag01",
        "CornerFlag02", "CornerFlag03", "CornerFlag04", "CarParkGate", "SequenceManager",
        // The season line and the trees' colours it sets; the navigation mesh's and the planners' managers.
        "SeasonLine", "TreesSeason", "NavMeshManager", "GameGomapManager",
        // The interactions of the grounds' people and the meeting's volumes by the main pitch.
        "InteractionsManager", "Meeting_West_Host", "Meeting_West_Guest1", "Meeting_West_Guest2",
        "Meeting_West_Guest3", "Meeting_East_Host", "Meeting_East_Guest1", "Meeting_East_Guest2",
        "Meeting_East_Guest3",
        // The training sector groups, each location's grid of exercise slots.
        "MainPitchTrainingExerciseSectors", "SmallPitchTrainingExerciseSectors",
        "GoalkeeperPitchTrainingExerciseSectors", "RunningTrackTrainingExerciseSectors",
        "GymnasiumTrainingExerciseSectors", "LockerRoomTrainingExerciseSectors",
        "PhysiotherapistOfficeTrainingExerciseSectors", "PsychologyClinicTrainingExerciseSectors",
        // The gymnasium's world button: its owner and its anchor over the hall.
        "GymnasiumBuilding", "Gymnasium_IconAnchor",
        // The other training rooms, which their screens open and close.
        "LockerRoom", "PhysiotherapistOffice", "PsychologyClinic",
        // The training buildings' panels and the cameras their screens fly to.
        "GymnasiumActivityPanel", "GymnasiumPanelCamera", "LockerRoomActivityPanel", "TrainingPanelCamera",
        "PhysiotherapistOfficeActivityPanel", "PhysioPanelCamera", "PsychologyClinicActivityPanel", "ClinicPanelCamera",
        // The open-air training screens' panels, cameras and sectors anchors.
        "BigPitchActivityPanel", "BigPitchActivityCamera", "BigPitch_Sectors", "SmallPitchActivityPanel",
        "SmallPitchActivityCamera", "SmallPitch_Sectors", "GoalPitchActivityPanel", "GoalPitchActivityCamera",
        "GoalPitch_Sectors", "RunningTrackActivityPanel", "RunningTrackActivityCamera", "RunningTrack_Sectors",
        // The long run's markers round the main pitch.
        "RunningTrackTarget01", "RunningTrackTarget02", "RunningTrackTarget03", "RunningTrackTarget04",
        // The supporters' and the staff's benches, whose seats the ownership manager hands out.
        "ObjectOwnershipManager", "SupportersBench", "StaffBench",
        // The pitches' physics scenes, whose bodies the training's balls meet.
        "Physics",
        // The training ground rules' and the scheduler's panel and cameras.
        "TrainingGroundRulesPanelVolume", "TrainingGroundRulesCamera", "TrainingSchedulerCamera"};
    expected.insert(expected.end(), others.begin(), others.end());
    std::sort(expected.begin(), expected.end());
    // Name the differences: the lists are too long for the printed values to show them.
    std::vector<std::string> extra, missing;
    std::set_difference(names.begin(), names.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    std::set_difference(expected.begin(), expected.end(), names.begin(), names.end(), std::back_inserter(missing));
    EXPECT_TRUE(extra.empty()) << "not expected: " << ::testing::PrintToString(extra);
    EXPECT_TRUE(missing.empty()) << "missing: " << ::testing::PrintToString(missing);
    EXPECT_EQ(names, expected);
}

TEST_F(CareerDayTest, ANewSquadIsPresentedBeforeTheNextClubGroundsDay)
{
    const struct
    {
        bool m_bMarketDone;
        u32 m_uPurchases;
        const ZrEventId* m_pLaunch;
    } cases[] = {{false, 2, &g_kEventGameContinueGame},
                 {true, 0, &g_kEventGameContinueGame},
                 {true, 2, &g_kEventGameLaunchNewPlayersPresentation}};
    ZrRandomizer::SeedAll();
    for (const auto& c : cases) {
        ZrRefPtr<ZrLevel> level(new ZrLevel());
        ZrRefPtr<ZrSimulationComponent> simulation(new ZrSimulationComponent());
        // Only the last market is asked: the season is taken as started.
        simulation->m_bInitialised = true;
        ZrRefPtr<ZrPhaseDirector> phases(new ZrPhaseDirector());
        ASSERT_TRUE(level->AttachComponent(simulation.Get()));
        ASSERT_TRUE(level->AttachComponent(phases.Get()));
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        // The calendar's match day, whose end leads to a club-grounds day.
        phases->m_uDaySpecificationIndex = 1;
        phases->StartDay(ZrPhaseDirector::DAYTYPE_PLAYGROUND);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        // The market of the day (the start of a club-grounds day clears its flag).
        simulation->m_bMarketDone = c.m_bMarketDone;
        simulation->m_kTransfer = new ZrPlayerTransfer(ZrPath(u"NoMarket.lua"), ZrDate(2013, 9, 2));
        simulation->m_kTransfer->m_uUserPurchases = c.m_uPurchases;
        m_kSeen.clear();
        phases->SwitchPhase();
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        ASSERT_FALSE(m_kSeen.empty());
        EXPECT_EQ(m_kSeen.back(), c.m_pLaunch) << c.m_bMarketDone << " " << c.m_uPurchases;
        level->DetachAllComponents(false);
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
}

TEST_F(CareerDayTest, AForcedClubGroundsDayPlaysTheMatchDayItReplaces)
{
    // The user's club: the first active squad of a league the game plays, as a new career takes it.
    const u32 squad = ZrTestFirstPlayedLeagueSquad();
    ASSERT_NE(squad, 0u);
    const ZrUserSquadData user = ZrSquadData(squad).GetUserSquadData();
    ASSERT_FALSE(user.IsNull());
    user.Setup(true);

    ZrRandomizer::SeedAll();
    ASSERT_TRUE(ZrSettings::SetBool("ZR_GAME_PLAYGROUND_SKIP_MATCHES", ZrSettings::RIGHTS_CONFIG, true));
    ZrRefPtr<DayScreen> screen = Start(ZrBtvScreen::NO_SAVE_SLOT);
    ZrSettings::SetBool("ZR_GAME_PLAYGROUND_SKIP_MATCHES", ZrSettings::RIGHTS_CONFIG, false);
    ZrRefPtr<ZrSimulationComponent> simulation(new ZrSimulationComponent());
    ASSERT_TRUE(screen->GetLevel()->AttachComponent(simulation.Get()));
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    ZrTimeManagementComponent* time = ZrTimeManagementComponent::FindInLevel(screen->GetLevel());
    ZrGameTimer* timer = screen->GetGameTimer();
    ZrDate matchDay;
    ASSERT_TRUE(time->FindUserMatchDate(timer->GetDate(), &matchDay));
    ASSERT_TRUE(matchDay > timer->GetDate());

    // The club day: the calendar's next day is the match day.
    ZrPhaseDirector* phases = screen->m_kPhases.Get();
    phases->m_uDaySpecificationIndex = 0;
    phases->StartDay(ZrPhaseDirector::DAYTYPE_PLAYGROUND);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    m_kSeen.clear();
    phases->SwitchPhase();
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(phases->GetDayType(), ZrPhaseDirector::DAYTYPE_PLAYGROUND);
    EXPECT_EQ(phases->GetNumDaysByType(ZrPhaseDirector::DAYTYPE_MATCH), 1u);
    ASSERT_FALSE(m_kSeen.empty());
    EXPECT_EQ(m_kSeen.back(), &g_kEventGameContinueGame);
    // The match of that day is played: the user's next match comes later.
    u8 day = 0;
    bool home = false;
    ZrDivisionData division;
    ZrDate next;
    ZrDbRowRef match;
    ASSERT_TRUE(user.GetNextMatch(u32(timer->GetSeasonYear()), &day, &home, &division, &next, &match));
    EXPECT_TRUE(next > matchDay);
    ASSERT_TRUE(screen->BeginUnload(true));
}
