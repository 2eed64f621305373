// ZrPlaygroundTestScreen tests: on the generated world a new career builds the club grounds from the persistent
// components and reports LOADED only after the game director's initialisation; with the automatic skip the days
// pass by themselves through the application, each posting the end-of-day events and saving into the next of slots
// 0 to 2, each next day continued from the latest slot. Then the weather filter, the end of a day phase, the
// following keys and the pause key, the world icons the game's definitions put over the buildings, and the buildings
// themselves.
#include "career/entities/ZrNonplayerDataComponent.h"
#include "data/ZrNonplayerData.h"
#include "engine/main/EnFrustum.h"
#include "game/screens/ZrPlaygroundTestScreen.h"
#include "animation/ZrEngineControllerSequence.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "animation/ZrSimpleAnimationComponent.h"
#include "match/ZrPlayerEntity.h"
#include "career/managers/ZrEnergyManager.h"
#include "career/managers/ZrSkillsManager.h"
#include "tests/ZrTestExerciseComponent.h"
#include "training/ZrHeadlessTrainingPlan.h"
#include "training/ZrTrainingExerciseData.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseComponent.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "training/ZrTrainingPassingComponent.h"
#include "training/ZrTrainingPossessionComponent.h"
#include "world/ZrEntityFactory.h"
#include "world/ZrPeopleEntities.h"
#include "world/ZrTrainingDropGroups.h"
#include "world/ZrStaffEntities.h"
#include "world/ZrCheckpointBarrierEntity.h"
#include "world/ZrInteraction.h"
#include "world/ZrPersonEntity.h"
#include "world/ZrAnimationComponent.h"
#include "world/ZrLightningComponent.h"
#include "world/ZrNavMeshManager.h"
#include "world/ZrFogController.h"
#include "render/trees/ZrTreesManager.h"
#include "world/ZrPrecipitationLayer.h"
#include "world/ZrSequencePlayer.h"
#include "world/ZrWeatherLine.h"

#include "ai/ZrAiAgentSetupManager.h"
#include "ai/ZrGomap.h"
#include "ai/ZrGomapDefinitions.h"
#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrInteractionsManager.h"
#include "ai/ZrPath3DManager.h"
#include "ai/ZrPathFinderUtility.h"
#include "ai/ZrPersonAiComponent.h"
#include "ai/ZrSupporterReactionComponent.h"
#include "app/ZrCamera.h"
#include "app/ZrCameraController.h"
#include "app/ZrEntity.h"
#include "app/ZrGameTimer.h"
#include "core/ZrDate.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrLevel.h"
#include "app/ZrSequenceManager.h"
#include "career/dialogue/ZrDialogueComponent.h"
#include "career/dialogue/ZrGuiInterfaceDialogue.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrInjuryManager.h"
#include "career/managers/ZrManagerSupport.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "career/upgrades/ZrEnvironmentUpgradeType.h"
#include "club/ZrBuildingActivityManager.h"
#include "club/squad/ZrUserSquadManager.h"
#include "club/upgrades/ZrEnvironmentUpgradeManager.h"
#include "club/upgrades/ZrPlaygroundUpgradeSequence.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrString.h"
#include "db/ZrDbRowRef.h"
#include "data/ZrDataServiceHolder.h"
#include "data/ZrBehaviorData.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "gui/ZrGuiMultiIcon.h"
#include "data/ZrUserPersonData.h"
#include "data/ZrSquadData.h"
#include "data/ZrStatusData.h"
#include "data/ZrUserPlayer.h"
#include "data/ZrUserSquadData.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/main/EnColor.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnSystem.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/app/ZrBtvApp.h"
#include "game/flow/ZrGameDirector.h"
#include "game/flow/ZrPhaseDirector.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/presentation/ZrGameGroundOrbitCameraController.h"
#include "game/presentation/ZrInputEventsPickerComponent.h"
#include "game/screens/ZrScreenTransitionLevelComponent.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiCursor.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiMovie.h"
#include "io/ZrTempFolderFixture.h"
#include "match/ZrGameEvents.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "platform/ZrPlatformProcess.h"
#include "render/ZrMaterialNodeLibraryLoader.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrScriptManager.h"
#include "rtti/ZrScriptObject.h"
#include "scene/ZrActivity.h"
#include "scene/ZrBoundingVolume.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrEffect.h"
#include "scene/ZrEngineUtils.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrMesh.h"
#include "data/ZrDataDatabase.h"
#include "scene/ZrModel.h"
#include "scene/ZrPickResults.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrLight.h"
#include "scene/ZrSceneInstance.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrSwitchObject.h"
#include "scene/ZrTagList.h"
#include "scene/ZrTransform.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrDragAndDropComponent.h"
#include "screens/club/ZrGuiCameraController.h"
#include "screens/club/ZrGuiInterfaceBuildingIcons.h"
#include "screens/club/ZrGuiInterfaceGameEvents.h"
#include "screens/club/ZrGuiInterfaceGameHUD.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "screens/training/ZrGuiTrainingScreens.h"
#include "screens/training/ZrInterfaceTrainingGroundRules.h"
#include "screens/match/ZrPlayerIconEntity.h"
#include "screens/club/ZrGuiInterfaceReport.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/club/ZrHighlightComponent.h"
#include "screens/club/ZrHighlightEffectController.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "screens/club/ZrPresentationPlayerDress.h"
#include "tests/ZrCornerFlagsCheck.h"
#include "tests/ZrGroundsCarrySlotsScope.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSequenceManagerScope.h"
#include "tests/ZrTestBuildWorld.h"
#include "tests/ZrTestFileBytes.h"
#include "tests/ZrTestHeadlessRun.h"
#include "tests/ZrTestLateArrival.h"
#include "tests/ZrTestOtherProcess.h"
#include "world/ZrPeopleEntities.h"
#include "world/ZrWorldIconTypes.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingModel.h"
#include "world/buildings/ZrBuildingPart.h"
#include "world/buildings/ZrBuildingsContextComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
const std::string kPlaygroundWorld = BTV_GAMEDATA_BUILD_DIR;
// The build tree's data folder: the level documents with the scene files they name.
const std::string kPlaygroundData = BTV_GAMEDATA_BUILD_DIR;

void RecordPlaygroundEvent(void* object, const ZrEventMessage& message)
{
    static_cast<std::vector<const ZrEventId*>*>(object)->push_back(message.GetEventId());
}

class PlaygroundScreenTest : public ZrTempFolderFixture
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
        ZrTestLoadBuildWorld(kPlaygroundWorld);
        ZrRandomizer::SeedAll();
        // The user's club: the first active squad of a league the game plays, as a new career takes it.
        const u32 squad = ZrTestFirstPlayedLeagueSquad();
        ASSERT_NE(squad, 0u);
        ASSERT_FALSE(ZrSquadData(squad).GetUserSquadData().IsNull());
        ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrTestUtf8Path(kPlaygroundData), true));
        ASSERT_TRUE(ZrGomapSchedulesLibrary::Get().Load(ZrPath(u"Scripts\\Gameplay\\Schedules")));
        for (ZrEventId* id : WATCHED)
            ZrEventsManager::Instance()->Subscribe(id, ZrEventDelegate{&m_kSeen, &RecordPlaygroundEvent});
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    void TearDown() override
    {
        // A queued message holds its object (an upgraded piece of the grounds, a building) until it is delivered:
        // delivered here, before the engine stops, not at the process's end.
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        for (ZrEventId* id : WATCHED)
            ZrEventsManager::Instance()->Unsubscribe(id, ZrEventDelegate{&m_kSeen, &RecordPlaygroundEvent});
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        ZrSettings::SetBoolUnsafe("ZR_DEBUG_AUTOMATIC_PLAYGROUND_SKIP", false);
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrTempFolderFixture::TearDown();
    }
    // A screen loaded inline (no task context), in LOADED or FAILED.
    static ZrRefPtr<ZrPlaygroundTestScreen> LoadScreen(i32 slot)
    {
        ZrRefPtr<ZrPlaygroundTestScreen> screen(new ZrPlaygroundTestScreen());
        screen->m_iSaveSlot = slot;
        EXPECT_TRUE(screen->BeginLoad(nullptr));
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        return screen;
    }
    // The new career's grounds loaded with the squad's players arrived: its training activity, exercise manager and
    // squad.
    struct TrainingGrounds
    {
        ZrRefPtr<ZrPlaygroundTestScreen> m_kScreen;
        ZrLevel* m_pLevel = nullptr;
        ZrTrainingActivity* m_pTraining = nullptr;
        ZrTrainingExerciseManager* m_pManager = nullptr;
        ZrUserSquadManager* m_pSquad = nullptr;

        bool IsReady() const { return m_pTraining && m_pManager && m_pSquad; }
        // The squad's first n footballers, each attached to the training and moved into the exercise; fewer when one
        // cannot be.
        std::vector<ZrPlayerEntity*> Join(ZrTrainingExerciseComponent* exercise, u32 n) const
        {
            std::vector<ZrPlayerEntity*> players;
            for (u32 i = 0; i < n; ++i) {
                auto* player = ZrRttiKindCast<ZrPlayerEntity>(m_pSquad->GetPlayerAt(i));
                if (!player || !m_pTraining->AttachEntity(player) || !m_pTraining->MovePlayerToExercise(player, exercise))
                    break;
                players.push_back(player);
            }
            return players;
        }
        // One update of the screen by the fixed 0.04 s step.
        void Step(ZrUpdateContext& update) const
        {
            update.SetUpdateTimeDelta(0.04f);
            update.SetRealTime(update.GetRealTime() + 0.04f);
            m_kScreen->Update(update);
            update.IncFrameId();
        }
    };
    static TrainingGrounds LoadTrainingGrounds()
    {
        TrainingGrounds grounds;
        grounds.m_kScreen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
        EXPECT_EQ(grounds.m_kScreen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
        if (grounds.m_kScreen->GetState() != ZrScreen::LOADED)
            return grounds;
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        grounds.m_pLevel = grounds.m_kScreen->GetLevel();
        grounds.m_pTraining = ZrTrainingActivity::FindInLevel(grounds.m_pLevel);
        grounds.m_pManager = ZrTrainingExerciseManager::FindInLevel(grounds.m_pLevel);
        grounds.m_pSquad = ZrUserSquadManager::FindInLevel(grounds.m_pLevel);
        return grounds;
    }
    static u32 Count(const std::vector<const ZrEventId*>& seen, const ZrEventId* id)
    {
        u32 n = 0;
        for (const ZrEventId* e : seen)
            n += e == id;
        return n;
    }

    static inline ZrEventId* const WATCHED[] = {&g_kEventGamePhaseSkip, &g_kEventGameEndOfPlaygroundDay,
                                                &g_kEventGamePostPhaseSkip, &g_kEventGameContinueGame,
                                                &g_kEventGameGamedirectorIntialised};
    std::vector<const ZrEventId*> m_kSeen;
};

// The shipped exercise file with the long run made of the test exercise, written in the test's folder.
std::string WriteTestExerciseDefinitions(const std::filesystem::path& folder)
{
    std::ifstream shipped(std::string(BTV_GAMEDATA_SOURCE_DIR) +
                          "/Scripts/Gameplay/TrainingExercises/TrainingExerciseDefinitions.xml");
    std::stringstream bytes;
    bytes << shipped.rdbuf();
    std::string text = bytes.str();
    const std::string longRun = "Class=\"ZrTrainingLongRunComponent\"";
    const size_t at = text.find(longRun);
    if (at == std::string::npos)
        return std::string();
    text.replace(at, longRun.size(), "Class=\"ZrTestExerciseComponent\"");
    const std::filesystem::path file = folder / "TestTrainingExerciseDefinitions.xml";
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

// Set in the process the training day's test starts on itself: the exercises it expects to stand ("id type level
// category slots", one per exercise by id) and the training rows ("id type level category slot training").
constexpr const char* TRAINING_DAY_CHILD_EXERCISES = "ZR_TEST_TRAINING_DAY_EXERCISES";
constexpr const char* TRAINING_DAY_CHILD_ROWS = "ZR_TEST_TRAINING_DAY_ROWS";

// Every exercise standing on a slot of the grounds, by id.
std::string DescribePlacedExercises(const ZrTrainingExerciseManager& manager)
{
    std::map<u32, const ZrTrainingExercise*> placed;
    for (u32 category = 0; category < ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_NONE; ++category)
        for (u32 slot = 1; slot <= manager.GetNumLocationSlots(category); ++slot)
            if (const ZrTrainingExercise* exercise = manager.GetTrainingExerciseInSlotLocation(category, u8(slot)))
                placed.emplace(exercise->GetTrainingExerciseId(), exercise);
    std::string text;
    for (const auto& [id, exercise] : placed) {
        text += std::to_string(id) + " " + std::to_string(exercise->GetExerciseType()) + " " +
                std::to_string(exercise->GetExerciseLevel()) + " " + std::to_string(exercise->GetLocationCategory());
        for (size_t i = 0; i < exercise->GetLocationSlots().size(); ++i)
            text += (i ? "," : " ") + std::to_string(exercise->GetLocationSlots()[i]);
        text += ";";
    }
    return text;
}

// Every live training row, by exercise id.
std::string DescribeTrainingRows()
{
    const ZrTrainingExercisesDataTable* table = ZrTrainingExercisesDataTable::GetBound();
    if (!table)
        return "no table";
    std::map<u32, std::string> rows;
    for (u32 slot = 0; slot < table->GetRowCount(); ++slot) {
        const u32 record = table->GetRowAt(slot).m_uRecord;
        if (!record)
            continue;
        const ZrDbRowRef training = ZrTrainingExercisesDataTable::GetTraining(record);
        const u32 id = ZrTrainingExercisesDataTable::GetExerciseId(record);
        rows[id] = std::to_string(id) + " " + std::to_string(ZrTrainingExercisesDataTable::GetExerciseType(record)) +
                   " " + std::to_string(ZrTrainingExercisesDataTable::GetExerciseLevel(record)) + " " +
                   std::to_string(ZrTrainingExercisesDataTable::GetLocationCategory(record)) + " " +
                   std::to_string(ZrTrainingExercisesDataTable::GetLocationSlot(record)) + " " +
                   (training.m_uRecord ? ZrNarrow(ZrTrainingsDataTable::GetName(training.m_uRecord)).CStr() : "-");
    }
    std::string text;
    for (const auto& [id, row] : rows)
        text += row + ";";
    return text;
}

// The application stepped headless, asked for its club-grounds screen.
class StepApp : public ZrTestStepApp
{
public:
    ZrPlaygroundTestScreen* GetPlayground() const { return FindScreen<ZrPlaygroundTestScreen>(); }
};
} // namespace

// The test exercise, made by the class name the exercise file gives.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTestExerciseComponent, "ZrTestExerciseComponent", ZrTrainingExerciseComponent,
                             RTTI_MODULE_GAME, 0x0541, 6, nullptr)

TEST_F(PlaygroundScreenTest, ANewCareerIsBuiltFromThePersistentComponentsAndLoadedAfterTheDirector)
{
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_EQ(screen->GetLoadTrace(), (std::vector<u32>{ZrPlaygroundTestScreen::STEP_SET_UP,
                                                        ZrPlaygroundTestScreen::STEP_GAME_DIRECTOR,
                                                        ZrPlaygroundTestScreen::STEP_LOADED}));
    ZrLevel* level = screen->GetLevel();
    ASSERT_TRUE(screen->GetGameDirector());
    EXPECT_TRUE(screen->GetGameDirector()->IsInitialised());
    ASSERT_TRUE(screen->GetPhaseDirector());
    EXPECT_EQ(screen->GetPhaseDirector(), ZrPhaseDirector::FindInLevel(level));
    EXPECT_TRUE(screen->GetWeatherManager());
    for (const char* name : {"SimulationComponent", "EnergyManager", "InjuryManager", "SkillsManager", "VicesManager",
                             "PersonalityTraitsManager", "ScheduledEventManager", "TrainingExerciseManager",
                             "ChallengeManager", "TutorialTipManager", "EnvironmentUpgradeManager", "StatisticsTracker"})
        EXPECT_TRUE(level->GetComponentByName(ZrString8(name))) << name;
    // The grounds stand as the bundled upgrades' first active versions: one row per upgrade type.
    ASSERT_TRUE(ZrEnvironmentUpgradeDataTable::GetBound());
    EXPECT_EQ(ZrEnvironmentUpgradeDataTable::GetBound()->GetLiveRowCount(), 2u);
    // The level loader read the grounds' document (its directors) and, right after it, the optional components.
    for (const char* name : {"GameDirector", "AudioDirector", "ScreenTransition", "ToastManager", "PlaygroundGuiManager",
                             "DesiresIconsComponent", "HighlightEffectController", "AiAgentEntityHighlightedManager",
                             "DragAndDropComponent", "PeopleCollisionsSolverManager", "TrainingPunishmentsDirector"})
        EXPECT_TRUE(level->GetComponentByName(ZrString8(name))) << name;
    // The lockers talk's sentence board: a model whose mesh of the same name carries the talk's movie.
    auto* board = ZrRttiKindCast<ZrModel>(level->FindEntityByName(ZrString8("Dialogue_Sentences")));
    ASSERT_NE(board, nullptr);
    EXPECT_NE(board->GetMeshByName(ZrString8("Dialogue_Sentences")), nullptr);
    ASSERT_NE(board->GetSceneGraphRoot(), nullptr);
    EXPECT_FALSE(board->GetSceneGraphRoot()->IsVisible(0x80)) << "hidden until the talk shows it";
    // The new career was saved into the first free slot.
    EXPECT_EQ(ZrSaveGameHelper::Instance()->FindSaveSlot(true), 0);
    ASSERT_TRUE(screen->BeginUnload(true));

    // The slot gives a screen in mode 1 whose clock is the saved one.
    ZrRefPtr<ZrPlaygroundTestScreen> next = LoadScreen(0);
    ASSERT_EQ(next->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_TRUE(next->GetLevel()->GetComponentByName(ZrString8("SimulationComponent")));
    ASSERT_TRUE(next->BeginUnload(true));
}

// A new career's grounds make the current training's first exercise (a light passing exercise on the main pitch,
// slot 4, id 1) in the level's training activity, and the saved career's next set-up makes it again from its row.
TEST_F(PlaygroundScreenTest, TheGroundsMakeTheCurrentTrainingsExercisesInTheTrainingActivity)
{
    using Types = ZrTrainingExercisesDataTypes;
    const auto check = [](ZrPlaygroundTestScreen* screen) {
        ZrLevel* level = screen->GetLevel();
        ZrTrainingActivity* training = ZrTrainingActivity::FindInLevel(level);
        ASSERT_NE(training, nullptr);
        ZrGameplayInterpreter* names = level->GetGameplayInterpreter();
        ASSERT_TRUE(names);
        EXPECT_EQ(names->TryGetLevelObject(ZrLabel8("TrainingActivity")), training);
        ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(level);
        ASSERT_NE(manager, nullptr);
        ZrTrainingExercise* exercise = manager->FindExercise(1);
        ASSERT_NE(exercise, nullptr) << ZrTestLogText(ZrLogger::WARNING);
        EXPECT_EQ(manager->FindExercise(2), nullptr);
        EXPECT_EQ(exercise->GetExerciseType(), Types::EXERCISE_TYPE_PASSING);
        EXPECT_EQ(exercise->GetExerciseLevel(), Types::EXERCISE_LEVEL_LIGHT);
        EXPECT_EQ(exercise->GetLocationCategory(), Types::LOCATION_CATEGORY_MAIN_PITCH);
        auto* component = ZrRttiKindCast<ZrTrainingPassingComponent>(exercise->GetComponent());
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->GetOwner(), training);
        EXPECT_EQ(component->GetTrainingExercise(), exercise);
        // The definitions dress the passing players in the standard training uniform.
        EXPECT_EQ(component->GetDressingMode(), ZrTrainingActivity::DRESSING_STANDARD_TRAINING_UNIFORM);
        ASSERT_NE(exercise->GetTrainingExerciseEntity(), nullptr);
        EXPECT_TRUE(exercise->GetTrainingExerciseEntity()->GetName() == ZrString8("PassingExercise_Id1"));
        const ZrTrainingExercisesDataTable* rows = ZrTrainingExercisesDataTable::GetBound();
        ASSERT_TRUE(rows);
        ASSERT_EQ(rows->GetLiveRowCount(), 1u);
        EXPECT_EQ(ZrTrainingExercisesDataTable::GetLocationSlot(rows->GetRowAt(0).m_uRecord), 4);
    };
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    check(screen.Get());
    ASSERT_TRUE(screen->BeginUnload(true));
    ZrRefPtr<ZrPlaygroundTestScreen> next = LoadScreen(0);
    ASSERT_EQ(next->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    check(next.Get());
    ASSERT_TRUE(next->BeginUnload(true));
}

// The grounds' sector groups give every location its grid (the psychology clinic its one room in the infirmary): the
// first exercise holds main-pitch slot 4 at its sector, with its start position from its scene; an
// exercise is placed only where its rectangle fits on free slots.
TEST_F(PlaygroundScreenTest, TheSectorGroupsGiveTheGridsAndExercisesArePlacedOnlyOnFreeSlotsThatFit)
{
    using Types = ZrTrainingExercisesDataTypes;
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(screen->GetLevel());
    ASSERT_NE(manager, nullptr);
    const struct
    {
        u32 m_uCategory;
        u8 m_uRows, m_uColumns;
    } grids[] = {{Types::LOCATION_CATEGORY_MAIN_PITCH, 2, 3},       {Types::LOCATION_CATEGORY_SMALL_PITCH, 2, 2},
                 {Types::LOCATION_CATEGORY_GOALKEEPER_PITCH, 1, 2}, {Types::LOCATION_CATEGORY_RUNNING_TRACK, 1, 1},
                 {Types::LOCATION_CATEGORY_GYMNASIUM, 2, 5},        {Types::LOCATION_CATEGORY_LOCKER_ROOM, 1, 1},
                 {Types::LOCATION_CATEGORY_PHYSIOTHERAPIST_OFFICE, 1, 1},
                 {Types::LOCATION_CATEGORY_PSYCHOLOGY_CLINIC, 1, 1}};
    for (const auto& grid : grids) {
        const ZrTrainingExerciseManager::CategoryRecord* record = manager->GetCategoryRecord(grid.m_uCategory);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_uRows, grid.m_uRows) << grid.m_uCategory;
        EXPECT_EQ(record->m_uColumns, grid.m_uColumns) << grid.m_uCategory;
        EXPECT_EQ(manager->GetNumLocationSlots(grid.m_uCategory), u32(grid.m_uRows) * grid.m_uColumns);
    }
    const u32 pitch = Types::LOCATION_CATEGORY_MAIN_PITCH;
    // Slot 4 is row 2 (the east half), column 1 (the south third).
    const ZrTrainingExerciseManager::SlotRecord* four = manager->GetSlotRecord(pitch, 4);
    ASSERT_NE(four, nullptr);
    EXPECT_FLOAT_EQ(four->m_kTransform.m_vTranslation.m_fX, 26.25f);
    EXPECT_FLOAT_EQ(four->m_kTransform.m_vTranslation.m_fY, -22.67f);
    ZrTrainingExercise* first = manager->FindExercise(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetLocationSlots(), (std::vector<u8>{4}));
    EXPECT_EQ(manager->GetTrainingExerciseInSlotLocation(pitch, 4), first);
    ASSERT_NE(first->GetTrainingExerciseEntity(), nullptr);
    EXPECT_FLOAT_EQ(first->GetTrainingExerciseEntity()->GetTranslation().m_fX, 26.25f);
    EXPECT_FLOAT_EQ(first->GetTrainingExerciseEntity()->GetTranslation().m_fY, -22.67f);
    auto* passing = ZrRttiKindCast<ZrTrainingPassingComponent>(first->GetComponent());
    ASSERT_NE(passing, nullptr);
    EXPECT_EQ(passing->GetExerciseLabel(), ZrLabel8("Passing"));
    // The scene's start position stands 4 m south of the root.
    EXPECT_FLOAT_EQ(passing->GetStartPosition().m_fX, 26.25f);
    EXPECT_FLOAT_EQ(passing->GetStartPosition().m_fY, -26.67f);

    // A 2 x 2 possession: past the last column at 3, over the passing at 1, free at 2.
    const u32 possession = Types::EXERCISE_TYPE_ATTACK_AND_DEFENCE;
    const u32 light = Types::EXERCISE_LEVEL_LIGHT;
    EXPECT_FALSE(manager->CanPlaceExercise(possession, light, pitch, 3));
    EXPECT_FALSE(manager->CanPlaceExercise(possession, light, pitch, 1));
    ASSERT_TRUE(manager->CanPlaceExercise(possession, light, pitch, 2));
    ZrTrainingExercise* second = manager->AddExercise(possession, light, pitch, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetLocationSlots(), (std::vector<u8>{2, 3, 5, 6}));
    for (u8 slot : {2, 3, 5, 6})
        EXPECT_EQ(manager->GetTrainingExerciseInSlotLocation(pitch, slot), second) << u32(slot);
    // A passing exercise now fits only at slot 1; an unavailable type (the shots) nowhere.
    for (u8 slot = 1; slot <= 6; ++slot)
        EXPECT_EQ(manager->CanPlaceExercise(Types::EXERCISE_TYPE_PASSING, light, pitch, slot), slot == 1) << u32(slot);
    EXPECT_FALSE(manager->CanPlaceExercise(Types::EXERCISE_TYPE_SHOTS, light, pitch, 1));
    // Deleted, its slots are free again.
    manager->DeleteExercise(*second);
    EXPECT_TRUE(manager->CanPlaceExercise(possession, light, pitch, 2));
    ASSERT_TRUE(screen->BeginUnload(true));
}

// Every exercise the grounds make holds one role a hot spot of its scene, under ids of their own: the new career's
// passing its one unnamed role, a possession placed later its four; a drop on the possession's goalkeeping spot
// takes the squad's goalkeepers only, one at a time, the one assigned to it through his training row counting as
// in the role; deleted, the exercise takes its roles with it.
TEST_F(PlaygroundScreenTest, ThePlacedExercisesAddTheirRolesAndTheGoalkeepingRoleTakesOneGoalkeeperAtATime)
{
    using Types = ZrTrainingExercisesDataTypes;
    using Manager = ZrTrainingExerciseManager;
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    // The squad's players come with the queued set-ups.
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    ZrLevel* level = screen->GetLevel();
    Manager* manager = Manager::FindInLevel(level);
    ASSERT_NE(manager, nullptr);
    const auto checkRoles = [manager](const ZrTrainingExercise& exercise, std::vector<u32>& ids) {
        for (const auto& entry : exercise.GetRoles()) {
            const u32 id = manager->FindRoleIdBasedOnHotSpot(entry.second.GetHotSpot());
            const Manager::ExerciseRole* role = manager->FindRole(id);
            ASSERT_NE(role, nullptr) << entry.first;
            EXPECT_EQ(role->m_uRole, entry.first);
            EXPECT_EQ(role->m_kDefinition.m_uExerciseId, exercise.GetTrainingExerciseId());
            EXPECT_EQ(role->m_kDefinition.m_uType, exercise.GetExerciseType());
            EXPECT_EQ(role->m_kDefinition.m_uIntensity, exercise.GetExerciseLevel());
            EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 0) << "role ids are unique";
            ids.push_back(id);
        }
    };
    const ZrTrainingExercise* passing = manager->FindExercise(1);
    ASSERT_NE(passing, nullptr);
    ASSERT_EQ(passing->GetRoleCount(), 1u);
    std::vector<u32> ids;
    checkRoles(*passing, ids);
    const u32 pitch = Types::LOCATION_CATEGORY_MAIN_PITCH;
    const std::string notExercise = "ZrTrainingPossessionComponent is not a training exercise component";
    const u32 warnedBefore = ZrTestCountLog(ZrLogger::WARNING, notExercise);
    ZrTrainingExercise* possession =
        manager->AddExercise(Types::EXERCISE_TYPE_ATTACK_AND_DEFENCE, Types::EXERCISE_LEVEL_LIGHT, pitch, 2);
    ASSERT_NE(possession, nullptr);
    // Its class is a training exercise: it gets its component, which runs on the training activity.
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, notExercise), warnedBefore);
    auto* possessionComponent = ZrRttiKindCast<ZrTrainingPossessionComponent>(possession->GetComponent());
    ASSERT_NE(possessionComponent, nullptr);
    EXPECT_EQ(possessionComponent->GetTrainingExercise(), possession);
    EXPECT_EQ(possessionComponent->GetExerciseType(), u32(Types::EXERCISE_TYPE_ATTACK_AND_DEFENCE));
    EXPECT_EQ(possessionComponent->GetExerciseLevel(), u32(Types::EXERCISE_LEVEL_LIGHT));
    EXPECT_EQ(possessionComponent->GetOwner(), ZrTrainingActivity::FindInLevel(level));
    ASSERT_EQ(possession->GetRoleCount(), 4u);
    checkRoles(*possession, ids);
    EXPECT_EQ(manager->GetRoleCount(), 5u);
    const ZrTrainingExerciseRole* keeping = possession->FindRole(ZrLabel8("Goalkeeping"));
    ASSERT_NE(keeping, nullptr);
    const u32 keepingId = manager->FindRoleIdBasedOnHotSpot(keeping->GetHotSpot());

    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ASSERT_NE(squad, nullptr);
    std::vector<ZrEntity*> candidates, keepers;
    for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
        ZrPlayerBaseEntity* player = squad->GetPlayerAt(i);
        ASSERT_TRUE(player && player->GetDataComponent());
        candidates.push_back(player);
        if (player->GetDataComponent()->GetPlayerData().IsFirstRoleGoalkeeper())
            keepers.push_back(player);
    }
    ASSERT_GE(keepers.size(), 2u);
    ZrTrainingDropGroups groups;
    ZrTrainingDropRefusals refusals;
    BuildTrainingDropGroups(level, keepingId, candidates, groups, refusals);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.front().m_uCapacity, 1u);
    EXPECT_EQ(groups.front().m_uOccupied, 0u);
    EXPECT_EQ(groups.front().m_kEligible.size(), keepers.size());
    for (ZrEntity* candidate : candidates) {
        const bool keeper = std::count(keepers.begin(), keepers.end(), candidate) != 0;
        EXPECT_EQ(TrainingDropGroupsAccept(groups, candidate), keeper);
        EXPECT_EQ(refusals.count(candidate) ? refusals[candidate] : 0u, keeper ? 0u : u32(TRAINING_DROP_NO_RULE));
    }
    // Put down, the first takes the one place: the second is refused.
    CommitTrainingDropPlayer(groups, keepers[0]);
    EXPECT_FALSE(TrainingDropGroupsAccept(groups, keepers[1]));

    // Assigned through his training row, the first is in the role and holds its place: still taken, the second not.
    manager->AssignPlayerToTrainingExercise(static_cast<ZrPlayerBaseEntity*>(keepers[0]),
                                            possession->GetTrainingExerciseId(), ZrLabel8("Goalkeeping"));
    EXPECT_EQ(manager->GetCurrentRole(keepers[0]), keepingId);
    EXPECT_EQ(manager->GetCurrentRole(keepers[1]), Manager::NO_ROLE);
    refusals.clear();
    BuildTrainingDropGroups(level, keepingId, candidates, groups, refusals);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.front().m_uOccupied, 1u);
    EXPECT_EQ(groups.front().m_kAssigned.size(), 1u);
    EXPECT_TRUE(TrainingDropGroupsAccept(groups, keepers[0]));
    EXPECT_FALSE(TrainingDropGroupsAccept(groups, keepers[1]));

    // Deleted, the possession's roles go; its old id finds no role and the drop is the one unlimited group again.
    manager->DeleteExercise(*possession);
    EXPECT_EQ(manager->GetRoleCount(), 1u);
    EXPECT_EQ(manager->FindRole(keepingId), nullptr);
    EXPECT_EQ(manager->GetCurrentRole(keepers[0]), Manager::NO_ROLE);
    BuildTrainingDropGroups(level, keepingId, candidates, groups, refusals);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.front().m_uCapacity, ZrTrainingDropGroup::UNLIMITED);
    EXPECT_EQ(groups.front().m_kEligible.size(), candidates.size());
    ASSERT_TRUE(screen->BeginUnload(true));
}

// The grounds' path graph, as zrgrounds wrote it, loads with the level; between every two building doors a person's
// path runs over linked nodes, none of them inside a building's "NavCollide" box.
TEST_F(PlaygroundScreenTest, TheGroundsPathGraphLoadsAndLeadsFromEveryDoorToEveryOtherOutsideTheBuildings)
{
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    const ZrPath3DManager* paths = ZrPath3DManager::Get();
    ASSERT_TRUE(paths && paths->IsInitialised());
    const ZrPathGraph& graph = *paths->GetPathGraph();
    const std::string bytes = ZrTestReadFileBytes(kPlaygroundData + "/Environment/Playground01/NavMesh/script/Mesh.bin");
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(graph.GetCount(), u32(u8(bytes[0])) | (u32(u8(bytes[1])) << 8));
    // Every building's obstacle boxes, in the world.
    struct Box
    {
        ZrVec3 m_vMin, m_vMax;
    };
    std::vector<Box> boxes;
    for (const char* name : {"Clubhouse", "Canteen", "Lounge", "Terrace", "GamesRoom", "MediaRoom"}) {
        ZrBuildingEntity* building =
            ZrBuildingEntity::DynamicCast(screen->GetLevel()->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8(name)));
        ASSERT_TRUE(building && building->GetBuildingModel() && building->GetBuildingModel()->GetSceneGraph()) << name;
        const ZrCollisionObject* collision = building->GetBuildingModel()->GetSceneGraph()->GetCollisionObject(true);
        ASSERT_TRUE(collision) << name;
        for (u32 i = 0; i < collision->GetElementCount(); ++i) {
            const ZrCollisionObject::Element* element = collision->GetElement(i);
            if (!ZrCollisionObject::HasGroupName(element, ZrString8("NavCollide")))
                continue;
            for (const auto& volume : ZrCollisionObject::GetVolumes(element, true)) {
                const auto* box = ZrRttiKindCast<ZrBoxBoundingVolume>(volume.Get());
                ASSERT_TRUE(box);
                const ZrVec3 a = box->GetPointFromBoxCoordinates(-1, -1, -1), b = box->GetPointFromBoxCoordinates(1, 1, 1);
                boxes.push_back({ZrVec3(std::min(a.m_fX, b.m_fX), std::min(a.m_fY, b.m_fY), std::min(a.m_fZ, b.m_fZ)),
                                 ZrVec3(std::max(a.m_fX, b.m_fX), std::max(a.m_fY, b.m_fY), std::max(a.m_fZ, b.m_fZ))});
            }
        }
    }
    ASSERT_EQ(boxes.size(), 6u);
    // The obstacle marking finds what the tool left out: no node within a "NavCollide" box or its margin.
    ZrPathFinderUtility::RegisterTaggedObstacles(screen->GetLevel(), true, false);
    for (const char* name : {"Clubhouse", "Canteen", "Lounge", "Terrace", "GamesRoom", "MediaRoom"}) {
        std::vector<u32> taken;
        ZrPathFinderUtility::RegisterEntityObstacles(
            screen->GetLevel()->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8(name)), true, taken);
        EXPECT_TRUE(taken.empty()) << name;
    }
    for (u16 i = 0; i < graph.GetCapacity(); ++i)
        ASSERT_FALSE(graph.GetNodeStatus(i) & ZrPathFinderUtility::BLOCKED) << i;
    // With a margin of 1.5 m the clubhouse's box takes in its door node, 1 m before its face, and gives it back.
    ZrSettings::SetFloatUnsafe("ZR_PATHFIDER_UTLITY_NAVMESH_TRESHOLD", 1.5f);
    std::vector<u32> taken;
    ZrObject* clubhouse = screen->GetLevel()->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8("Clubhouse"));
    ZrPathFinderUtility::RegisterEntityObstacles(clubhouse, true, taken);
    ASSERT_FALSE(taken.empty());
    u32 doorsTaken = 0;
    for (const u32 node : taken) {
        EXPECT_TRUE(graph.GetNodeStatus(node) & ZrPathFinderUtility::BLOCKED);
        doorsTaken += graph.GetNodeStatus(node) == (0xA | ZrPathFinderUtility::BLOCKED);
    }
    EXPECT_EQ(doorsTaken, 1u);
    taken.clear();
    ZrPathFinderUtility::RegisterEntityObstacles(clubhouse, false, taken);
    ZrSettings::SetFloatUnsafe("ZR_PATHFIDER_UTLITY_NAVMESH_TRESHOLD", 0.35f);
    for (const u32 node : taken)
        EXPECT_FALSE(graph.GetNodeStatus(node) & ZrPathFinderUtility::BLOCKED);
    auto inside = [&](const ZrVec3& p) {
        for (const Box& box : boxes)
            if (p.m_fX >= box.m_vMin.m_fX && p.m_fX <= box.m_vMax.m_fX && p.m_fY >= box.m_vMin.m_fY &&
                p.m_fY <= box.m_vMax.m_fY && p.m_fZ >= box.m_vMin.m_fZ && p.m_fZ <= box.m_vMax.m_fZ)
                return true;
        return false;
    };
    std::vector<u16> doors;
    for (u16 i = 0; i < graph.GetCapacity(); ++i) {
        EXPECT_FALSE(inside(graph.GetPosition(i))) << i;
        if (graph.GetNodeStatus(i) == (ZrPathGraph::FLAG_WALKABLE_BY_PERSON | ZrPathGraph::FLAG_IS_DROP_AREA))
            doors.push_back(i);
    }
    ASSERT_EQ(doors.size(), 6u);
    for (const u16 from : doors) {
        for (const u16 to : doors) {
            if (from == to)
                continue;
            std::vector<ZrPathNode::Point> path;
            bool done = false;
            ASSERT_TRUE(paths->FindPath(path, false, graph.GetPosition(from), graph.GetPosition(to), 0, -1, false,
                                        ZrVec3(0, 0, 0), &done));
            ASSERT_TRUE(done);
            ASSERT_FALSE(path.empty()) << from << " to " << to;
            EXPECT_EQ(path.front().m_uNavmeshIndex, from);
            path.emplace_back(to, graph.GetPosition(to));
            for (size_t k = 0; k < path.size(); ++k) {
                ASSERT_LT(path[k].m_uNavmeshIndex, graph.GetCapacity());
                EXPECT_FALSE(inside(path[k].m_vPosition));
                if (k == 0)
                    continue;
                const std::vector<u16>& links = graph.GetNode(path[k - 1].m_uNavmeshIndex).m_kNeighbours;
                EXPECT_NE(std::find(links.begin(), links.end(), u16(path[k].m_uNavmeshIndex)), links.end());
            }
        }
    }
    ASSERT_TRUE(screen->BeginUnload(true));
}

TEST_F(PlaygroundScreenTest, TheMenuKeyOpensTheInGameMenuOverAnIdleHudAndClosesItFromItsFirstPage)
{
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    auto* gui = static_cast<ZrPlaygroundGuiManager*>(screen->GetLevel()->GetComponentByName(ZrString8("PlaygroundGuiManager")));
    ASSERT_TRUE(gui);
    const ZrRefPtr<ZrGuiInterfaceGameHUD> hud(gui->GetHud());
    ZrGuiInterfaceGameEvents* events = gui->GetGameEvents();
    ZrGuiMainMenu* menu = gui->GetInGameMenu();
    ASSERT_TRUE(hud.Get() && events && menu);
    EXPECT_FALSE(menu->IsVisible());
    // The screen listens to every button.
    for (const ZrDelegateList* list : {&hud->m_TimeFactorRequested, &hud->m_LegendRequested, &events->m_kPopupClosed,
                                       &menu->m_kLoadGameRequested, &menu->m_kResumeRequested,
                                       &menu->m_kQuitRequested, &menu->m_kMainMenuRequested})
        EXPECT_EQ(list->GetCount(), 1u);

    // Headless the HUD never completes (no movie), so the key never acts.
    EXPECT_FALSE(screen->ToggleMenu());
    hud->SetStatus(ZrGuiInterface::COMPLETED);

    u32 mouseOut = 0;
    const ZrEventDelegate counter{&mouseOut, [](void* object, const ZrEventMessage&) { ++*static_cast<u32*>(object); }};
    ZrEventsManager::Instance()->Subscribe(&g_kEventGameEventMouseOutBuilding, counter);
    for (bool pausedBefore : {false, true}) {
        screen->SetLogicPause(pausedBefore);
        ASSERT_TRUE(screen->ToggleMenu());
        EXPECT_TRUE(menu->IsVisible());
        EXPECT_TRUE(screen->IsLogicPaused());
        // Away from its first page the key is the menu's own (back) and the menu stays.
        menu->SetCurrentPage(2, 1);
        ASSERT_TRUE(screen->ToggleMenu());
        EXPECT_TRUE(menu->IsVisible());
        menu->SetCurrentPage(1, 1);
        ASSERT_TRUE(screen->ToggleMenu());
        EXPECT_FALSE(menu->IsVisible());
        EXPECT_EQ(screen->IsLogicPaused(), pausedBefore);
    }
    // The Escape that took the menu back from a page to its first (the menu's own Back, handled before the key
    // reached the screen) leaves it open: it stood away from its first page at the last input.
    ASSERT_TRUE(screen->ToggleMenu());
    menu->SetCurrentPage(5, 1);
    screen->HandleInput(nullptr);
    menu->SetCurrentPage(1, 1);
    ASSERT_TRUE(screen->ToggleMenu());
    EXPECT_TRUE(menu->IsVisible()) << "Escape from a page returns to the menu, not past it";
    screen->HandleInput(nullptr);
    ASSERT_TRUE(screen->ToggleMenu());
    EXPECT_FALSE(menu->IsVisible()) << "the next Escape, from the first page, closes it";
    EXPECT_EQ(mouseOut, 3u) << "raised at once on each opening only";
    ZrEventsManager::Instance()->Unsubscribe(&g_kEventGameEventMouseOutBuilding, counter);
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();

    // The legend key acts only with the menu hidden; the buttons reach the screen.
    EXPECT_TRUE(screen->ToggleLegendFromKey());
    menu->SetVisible(true);
    EXPECT_FALSE(screen->ToggleLegendFromKey());
    // "TimeFlowButton" stops the time flowing.
    hud->OnTimeFlowClicked();
    EXPECT_TRUE(screen->IsLogicPaused());
    menu->m_kResumeRequested.Invoke0();
    EXPECT_FALSE(screen->IsLogicPaused());
    EXPECT_FALSE(menu->IsVisible());
    ASSERT_TRUE(screen->BeginUnload(true));
    EXPECT_EQ(hud->m_TimeFactorRequested.GetCount(), 0u) << "unloading lets the buttons go";
}

TEST_F(PlaygroundScreenTest, WithoutAGameDirectorOrWithoutItsPersistentDocumentTheScreenFails)
{
    // A persistent document without a loader fails the new game with the loader's line.
    ZrSettings::SetString16Unsafe("ZR_LAUNCHPAD_PLAYGROUNDTESTSCREEN_PERSISTENT_LEVELCOMPONENTS_PATH",
                                  ZrString16(u"Level\\Common\\PlaygroundScreenComponents.xml"));
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ZrSettings::SetString16Unsafe("ZR_LAUNCHPAD_PLAYGROUNDTESTSCREEN_PERSISTENT_LEVELCOMPONENTS_PATH",
                                  ZrString16(u"Level\\Common\\PlaygroundScreenPersistentComponents.xml"));
    EXPECT_EQ(screen->GetState(), ZrScreen::FAILED);
    EXPECT_NE(ZrTestLogText(ZrLogger::ERROR).find("Persistent loader not found in Level\\Common\\PlaygroundScreenComponents.xml"),
              std::string::npos);
    EXPECT_EQ(screen->GetLoadTrace(), (std::vector<u32>{ZrPlaygroundTestScreen::STEP_SET_UP}));
    screen->BeginUnload(true);
}

TEST_F(PlaygroundScreenTest, WithTheAutomaticSkipThreeDaysPassSavingIntoRotatingSlots)
{
    ZrSettings::SetBoolUnsafe("ZR_DEBUG_AUTOMATIC_PLAYGROUND_SKIP", true);
    // Club-grounds days only: the match days between them are simulated.
    ZrSettings::SetBoolUnsafe("ZR_GAME_PLAYGROUND_SKIP_MATCHES", true);
    ZrGuiManager::Create();
    {
        StepApp app;
        app.SubscribeHandlers(true);
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        ZrUpdateContext context;
        app.Frame(context);
        app.DropRequest();
        app.LaunchNewGame();
        m_kSeen.clear();
        std::vector<i32> slots;
        std::vector<i32> modes;
        ZrPlaygroundTestScreen* current = nullptr;
        for (u32 frame = 0; frame < 3000 && slots.size() < 3; ++frame) {
            app.Frame(context);
            ZrPlaygroundTestScreen* screen = app.GetPlayground();
            if (screen && screen != current) {
                current = screen;
                modes.push_back(screen->m_iSaveSlot);
                // LOADED came only after the director's initialisation.
                EXPECT_EQ(screen->GetLoadTrace().size(), 3u);
                EXPECT_TRUE(screen->GetGameDirector() && screen->GetGameDirector()->IsInitialised());
            }
            if (Count(m_kSeen, &g_kEventGamePostPhaseSkip) > slots.size())
                slots.push_back(ZrSaveGameHelper::Instance()->FindSaveSlot(true));
        }
        ASSERT_EQ(slots.size(), 3u) << ZrTestLogText(ZrLogger::ERROR);
        // The new career saved into slot 0, then each day's end into the next slot, round the three.
        EXPECT_EQ(slots, (std::vector<i32>{1, 2, 0}));
        ASSERT_GE(modes.size(), 3u);
        EXPECT_EQ(modes[0], ZrBtvScreen::NO_SAVE_SLOT);
        EXPECT_EQ(modes[1], 1);
        EXPECT_EQ(modes[2], 2);
        for (const ZrEventId* id : {&g_kEventGamePhaseSkip, &g_kEventGameEndOfPlaygroundDay,
                                    &g_kEventGamePostPhaseSkip, &g_kEventGameContinueGame})
            EXPECT_EQ(Count(m_kSeen, id), 3u);
        app.DetachAllScreens();
        app.SubscribeHandlers(false);
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    ZrSettings::SetBoolUnsafe("ZR_GAME_PLAYGROUND_SKIP_MATCHES", false);
    ZrGuiManager::Destroy();
}

// A club day on which the manager makes the lateness rule stricter (the training rules as the ground rules' Confirm
// writes them): a player late that day before the change is punished as the career's rule says, none; on the next
// club day, continued from that day's save, a late player is punished at the stricter level.
TEST_F(PlaygroundScreenTest, OnTheClubDayAfterTheLatenessRuleIsMadeStricterALatePlayerIsPunishedAtTheStricterLevel)
{
    using Rules = ZrInterfaceTrainingGroundRules;
    ZrSettings::SetBoolUnsafe("ZR_DEBUG_AUTOMATIC_PLAYGROUND_SKIP", true);
    ZrSettings::SetBoolUnsafe("ZR_GAME_PLAYGROUND_SKIP_MATCHES", true);
    ZrGuiManager::Create();
    {
        StepApp app;
        app.SubscribeHandlers(true);
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        ZrUpdateContext context;
        app.Frame(context);
        app.DropRequest();
        app.LaunchNewGame();
        // The days the check ran on: 0 before it ran, then the first day, then the next.
        std::vector<u32> days;
        ZrPlaygroundTestScreen* current = nullptr;
        for (u32 frame = 0; frame < 3000 && days.size() < 2; ++frame) {
            app.Frame(context);
            ZrPlaygroundTestScreen* screen = app.GetPlayground();
            ZrLevel* level = screen && screen != current && screen->IsRunning() ? screen->GetLevel() : nullptr;
            const ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
            if (!squad || squad->GetNumPlayers() < 2)
                continue;
            current = screen;
            ZrDate today;
            ASSERT_TRUE(ZrStatusData::GetCurrentDate(&today));
            const ZrBehaviorData behavior;
            if (days.empty()) {
                ASSERT_EQ(Rules::DecodeRuleValue(behavior.GetRule(ZrBehaviorData::BADBEHA_TYPE_LATENESS)), 0u)
                    << "the career starts without a lateness rule";
                EXPECT_EQ(ZrTestLateArrivalLines(level, Rules::GetStrictnessTextKey(0)), 1u)
                    << ZrTestLogText(ZrLogger::WARNING);
                behavior.SetTrainingRule(Rules::EncodeRuleValue(2), ZrBehaviorData::BADBEHA_TYPE_LATENESS);
            } else {
                EXPECT_GT(today.Date(), days.back()) << "a later day";
                EXPECT_EQ(Rules::DecodeRuleValue(behavior.GetRule(ZrBehaviorData::BADBEHA_TYPE_LATENESS)), 2u)
                    << "the day's save kept the stricter rule";
                EXPECT_EQ(ZrTestLateArrivalLines(level, Rules::GetStrictnessTextKey(2)), 1u)
                    << ZrTestLogText(ZrLogger::WARNING);
            }
            days.push_back(today.Date());
        }
        EXPECT_EQ(days.size(), 2u) << "two club days ran with a squad on the grounds: " << ZrTestLogText(ZrLogger::ERROR);
        app.DetachAllScreens();
        app.SubscribeHandlers(false);
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    ZrSettings::SetBoolUnsafe("ZR_GAME_PLAYGROUND_SKIP_MATCHES", false);
    ZrGuiManager::Destroy();
}

TEST_F(PlaygroundScreenTest, TheNightFilterClearsRainStormAndSnowAtNightOnly)
{
    const struct
    {
        u32 m_uWeather, m_uHour;
        bool m_bFilter;
        const char16_t* m_pFile;
    } rows[] = {
        {4, 20, true, u"Weather_ClearSky.xml"}, {4, 12, true, u"Weather_Stormy.xml"},
        {4, 20, false, u"Weather_Stormy.xml"},  {3, 3, true, u"Weather_ClearSky.xml"},
        {5, 19, true, u"Weather_ClearSky.xml"}, {2, 23, true, u"Weather_Foggy.xml"},
        {5, 18, true, u"Weather_Snowy.xml"},    {3, 6, true, u"Weather_Rainy.xml"},
    };
    for (const auto& row : rows) {
        const u32 weather = ZrPlaygroundTestScreen::FilterWeather(row.m_uWeather, row.m_uHour, row.m_bFilter);
        const ZrBtvScreen::LevelRequest request = ZrBtvScreen::MakeLevelRequest(
            ZrBtvScreen::SquadLook(), "ZrPlaygroundTestScreen", 1, 0, weather, 0, row.m_uHour);
        std::u16string file;
        for (const auto& [key, value] : request.m_kParameters)
            if (key == "WeatherFile")
                file = value.CStr();
        EXPECT_EQ(file, std::u16string(row.m_pFile)) << row.m_uWeather << " at " << row.m_uHour;
    }
}

TEST_F(PlaygroundScreenTest, TheEndOfADayPhaseDropsTheDailyViolationsOfAWeekAgo)
{
    ZrDataTable* daily = ZrPlayerDailyViolationsDataTable::GetBound();
    ASSERT_TRUE(daily);
    daily->DeleteAll();
    const struct
    {
        ZrDate m_kDate;
        u8 m_uDeleted;
    } rows[] = {
        {ZrDate(2013, 9, 20, 18, 0, 0), 13},
        // After a month of 31 days: the 3rd of September drops the 27th of August.
        {ZrDate(2013, 9, 3, 8, 0, 0), 27},
        // After February 2013: the 3rd of March drops the 24th.
        {ZrDate(2013, 3, 3, 8, 0, 0), 24},
    };
    for (const auto& row : rows) {
        for (u8 day : {u8(1), u8(13), u8(24), u8(27), u8(13), u8(28)}) {
            const ZrDbRowRef created = daily->CreateRow();
            ZrPlayerDailyViolationsDataTable::SetDay(created.m_uRecord, day);
        }
        const u32 rowsBefore = daily->GetLiveRowCount();
        const u32 matching = row.m_uDeleted == 13 ? 2 : 1;
        EXPECT_EQ(ZrPlaygroundTestScreen::DeleteDailyViolationsBefore(row.m_kDate), matching);
        EXPECT_EQ(daily->GetLiveRowCount(), rowsBefore - matching);
        struct Left
        {
            u8 m_uDay;
            u32 m_uCount;
        } left{row.m_uDeleted, 0};
        daily->ForEachRow(
            [](const ZrDbRowRef& r, void* user) {
                auto* l = static_cast<Left*>(user);
                l->m_uCount += ZrPlayerDailyViolationsDataTable::GetDay(r.m_uRecord) == l->m_uDay;
                return true;
            },
            &left);
        EXPECT_EQ(left.m_uCount, 0u) << int(row.m_uDeleted);
        daily->DeleteAll();
    }
}

TEST_F(PlaygroundScreenTest, FollowingKeysJumpByInitialAndTheSelectedFollowedEntityStopsBeingFollowed)
{
    // Following goes through the level's active camera: bare levels with one each.
    std::vector<ZrRefPtr<ZrCamera>> cameras;
    const auto withCamera = [&cameras](ZrPlaygroundTestScreen* screen) {
        EXPECT_TRUE(screen->ZrLevelScreen::Load(nullptr));
        cameras.emplace_back(new ZrCamera());
        screen->GetLevel()->SetActiveCamera(cameras.back().Get());
    };
    ZrRefPtr<ZrPlaygroundTestScreen> screen(new ZrPlaygroundTestScreen());
    withCamera(screen.Get());
    std::vector<ZrRefPtr<ZrEntity>> people;
    for (const char* name : {"Alex", "Anna", "Bert", "Carl"}) {
        people.emplace_back(new ZrEntity());
        people.back()->SetName(ZrString8(name));
        screen->AddFollowableEntity(people.back().Get(), false);
    }
    const struct
    {
        u32 m_uKey;
        const char* m_pExpected;
    } rows[] = {
        {ZrPlaygroundTestScreen::KEY_FOLLOW_NEXT_ENTITY_INITIAL, "Bert"},
        {ZrPlaygroundTestScreen::KEY_FOLLOW_PREV_ENTITY_INITIAL, "Carl"},
    };
    for (const auto& row : rows) {
        screen->SetFollowedEntity(people[0].Get());
        screen->FireTestKey(row.m_uKey);
        ASSERT_TRUE(screen->GetFollowedEntity());
        EXPECT_EQ(std::string(screen->GetFollowedEntity()->GetName().CStr()), row.m_pExpected);
    }
    // With only names of one initial the steps come back and Alex stays followed.
    ZrRefPtr<ZrPlaygroundTestScreen> small(new ZrPlaygroundTestScreen());
    withCamera(small.Get());
    small->AddFollowableEntity(people[0].Get(), false);
    small->AddFollowableEntity(people[1].Get(), false);
    small->SetFollowedEntity(people[0].Get());
    small->FireTestKey(ZrPlaygroundTestScreen::KEY_FOLLOW_NEXT_ENTITY_INITIAL);
    EXPECT_EQ(small->GetFollowedEntity(), people[0].Get());

    // Selecting another entity changes nothing; selecting the followed one stops the following, the list stays.
    screen->SetFollowedEntity(people[2].Get());
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    for (ZrEntity* selected : {people[3].Get(), people[2].Get()}) {
        ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventGameDragAndDropEntitySelected, selected));
        ZrEventsManager::Instance()->DispatchQueuedMessages();
    }
    EXPECT_EQ(screen->GetFollowedEntity(), nullptr);
    EXPECT_TRUE(screen->IsFollowable(people[2].Get()));
    EXPECT_EQ(screen->GetFollowableCount(), 4u);

    // The pause key twice returns to the previous pause.
    for (bool before : {false, true}) {
        screen->SetLogicPause(before);
        screen->FireTestKey(ZrPlaygroundTestScreen::KEY_TOGGLE_PAUSE);
        EXPECT_EQ(screen->IsLogicPaused(), !before);
        screen->FireTestKey(ZrPlaygroundTestScreen::KEY_TOGGLE_PAUSE);
        EXPECT_EQ(screen->IsLogicPaused(), before);
    }
    small->ZrLevelScreen::Unload(true);
    screen->ZrLevelScreen::Unload(true);
}

TEST_F(PlaygroundScreenTest, TheGroundsGetOneIconPerBuildingAtItsAnchorAndTheClubhouseIconOpensTheClubInformation)
{
    // The movies play: the build tree's fonts and movies through a Flash manager of its own.
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml")));
    ZrFlashManager::Destroy();
    ASSERT_TRUE(ZrFlashManager::Create());
    struct FlashScope
    {
        ~FlashScope()
        {
            ZrFlashManager::Destroy();
            ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        }
    } flash;
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    auto* gui =
        static_cast<ZrPlaygroundGuiManager*>(screen->GetLevel()->GetComponentByName(ZrString8("PlaygroundGuiManager")));
    ASSERT_TRUE(gui);
    // The screen builds the icons from the game's definitions file.
    ASSERT_TRUE(screen->Initialize()) << ZrTestLogText(ZrLogger::ERROR);
    ZrGuiInterfaceBuildingIcons* icons = gui->GetBuildingIcons();
    ASSERT_TRUE(icons);
    using W = ZrWorldIconTypes;
    using B = ZrGuiInterfaceBuildingIcons;
    const struct
    {
        u32 m_uId;
        const char* m_pAnchor;
        u32 m_uKind;
        bool m_bWorkPhaseOnly;
        const char* m_pOwner; // the level entity the icon belongs to, or none
        const char* m_pFrame; // the setting of the frame its button shows, after "ZR_GUI_MI_WORLD_ICON_" (none: the
                              // interface button's own look)
    } expected[] = {
        {W::CLUBINFO_ID, "Clubhouse_IconAnchor", B::KIND_BUILDING, false, "ClubhouseBuilding", "CLUB_INFO"},
        {W::TRAINING_SCHEDULER_ID, "Canteen_IconAnchor", B::KIND_BUILDING, false, "CanteenBuilding", "SCHEDULER"},
        {W::TACTICALEDITOR_ID, "Lounge_IconAnchor", B::KIND_BUILDING, false, "LoungeBuilding", "TACTICS"},
        {W::COMPETITION_ID, "Terrace_IconAnchor", B::KIND_BUILDING, false, "TerraceBuilding", "COMPETITIONS"},
        {W::CHALLENGE_ID, "GamesRoom_IconAnchor", B::KIND_BUILDING, false, "GamesRoomBuilding", "CHALLENGES"},
        {W::MARKET_ID, "MediaRoom_IconAnchor", B::KIND_BUILDING, false, "MediaRoomBuilding", "MARKET"},
        {W::NEWSKIOSK_BUILDING_ID, "NewsKiosk_IconAnchor", B::KIND_BUILDING, false, "NewsKioskBuilding", "NEWSPAPER"},
        {W::INJURIES_LIST_ID, "Infirmary_IconAnchor", B::KIND_BUILDING, false, "InfirmaryBuilding", "INJURIES"},
        {W::RULES_ID, "TrainingGroundRules_IconAnchor", B::KIND_INTERFACE, false, nullptr, nullptr},
        {W::GYM_ID, "Gymnasium_IconAnchor", B::KIND_BUILDING, false, "GymnasiumBuilding", "GYMNASIUM"},
        {W::BIG_PITCH_ID, "MainPitch_IconAnchor", B::KIND_OUTDOOR_INTERFACE, true, "MainPitchGround", "MAIN_PITCH"},
        {W::SMALLPITCH_ID, "TrainingPitch_IconAnchor", B::KIND_OUTDOOR_INTERFACE,
         true, "TrainingPitchGround", "TRAINING_PITCH"},
        {W::GOAL_PITCH_ID, "GoaliePitch_IconAnchor", B::KIND_OUTDOOR_INTERFACE,
         true, "GoaliePitchGround", "GOALIE_PITCH"},
        {W::REMOVEALLPLAYERSFROMEXERCISES_ID, "TrainingPitch_WhistleAnchor", B::KIND_TRAINING_COMMANDS,
         true, nullptr, "WHISTLE"},
        {W::ERASEALLTRAININGEXERCISES_ID, "TrainingPitch_EraseAnchor", B::KIND_TRAINING_COMMANDS,
         true, nullptr, "ERASE"},
        {W::DOWHATYOUWANT_ID, "TrainingPitch_FreeTimeAnchor", B::KIND_TRAINING_COMMANDS, true, nullptr, "FREE_TIME"},
    };
    const ZrPhaseDirector* phases = screen->GetPhaseDirector();
    ASSERT_TRUE(phases);
    const bool work = phases->GetCurrentScheduledPhase().m_uValue == ZrLabel8("WorkPhase").m_uValue;
    u32 built = 0, buildings = 0;
    for (const auto& row : expected) {
        const i32 id = gui->GetWorldIcon(row.m_uId);
        if (row.m_bWorkPhaseOnly && !work) {
            EXPECT_EQ(id, ZrPlaygroundGuiManager::NO_ICON) << row.m_pAnchor << " outside its phase";
            continue;
        }
        const ZrGuiInterfaceBuildingIcons::BuildingIconsData* entry = icons->FindEntry(id);
        ASSERT_TRUE(entry) << row.m_pAnchor;
        ++built;
        buildings += row.m_uKind == ZrGuiInterfaceBuildingIcons::KIND_BUILDING;
        EXPECT_EQ(entry->m_uKind, row.m_uKind) << row.m_pAnchor;
        EXPECT_TRUE(entry->m_kMovie && entry->m_pButton) << row.m_pAnchor << ": its movie and button";
        // The anchor is the level's object, and the icon entity runs in the icons activity.
        ASSERT_TRUE(entry->m_kEntity && entry->m_kEntity->GetAnchor()) << row.m_pAnchor;
        EXPECT_STREQ(entry->m_kEntity->GetAnchor()->GetName().CStr(), row.m_pAnchor);
        EXPECT_EQ(entry->m_kEntity->GetActivity(), icons->GetIconsActivity()) << row.m_pAnchor;
        // Owned buttons and training commands show their frame of the strip.
        if (row.m_pOwner) {
            ASSERT_TRUE(entry->m_pOwner) << row.m_pAnchor;
            EXPECT_STREQ(entry->m_pOwner->GetName().CStr(), row.m_pOwner);
        } else {
            EXPECT_EQ(entry->m_pOwner, nullptr) << row.m_pAnchor;
        }
        auto* iconButton = ZrRttiKindCast<ZrGuiIconButton>(entry->m_pButton);
        ASSERT_TRUE(iconButton) << row.m_pAnchor;
        if (row.m_pFrame) {
            const std::string frame = std::string("ZR_GUI_MI_WORLD_ICON_") + row.m_pFrame;
            EXPECT_EQ(iconButton->GetIconIndex(), ZrSettings::GetUintUnsafe(frame.c_str())) << row.m_pAnchor;
        }
    }
    // As many building buttons as the definitions name building icons.
    u32 defined = 0;
    {
        ZrWorldIconDefinitions definitions;
        ZrWorldIconDefinitionsLoader loader(&definitions);
        ASSERT_TRUE(loader.LoadXmlFile(
            ZrPath(ZrSettings::GetString16Unsafe("ZR_GAME_PLAYGROUND_WORLD_ICONS_DEFINITIONS_PATH")), false));
        for (const auto& definition : definitions)
            defined += definition.second.m_eActivityType == ZrWorldIconTypes::ICON_ACTIVITY_TYPE_BUILDING;
    }
    EXPECT_EQ(buildings, defined) << "one button over every building, the news kiosk, the infirmary and the gymnasium";
    EXPECT_EQ(buildings, 9u);
    EXPECT_EQ(icons->GetEntryCount(), built);

    // A press and a click of the clubhouse's button, as its movie sends them, open the club information.
    ZrGuiInterface* info = gui->GetInterface(ZrPlaygroundGuiManager::INTERFACE_CLUB_INFO);
    ASSERT_TRUE(info);
    // Hidden, as its completion leaves it.
    info->SetVisible(false);
    auto* button = ZrRttiKindCast<ZrGuiButton>(icons->FindEntry(gui->GetWorldIcon(W::CLUBINFO_ID))->m_pButton);
    ASSERT_TRUE(button);
    ZrFlashValue left;
    left.SetNumber(0.0f);
    button->OnEvent(ZrGuiButton::EVENT_PRESS, &left, 1);
    button->OnEvent(ZrGuiButton::EVENT_CLICK, &left, 1);
    EXPECT_EQ(gui->m_uOpenClubInfoCalls, 1u);
    EXPECT_TRUE(info->IsVisible());
    info->SetVisible(false);
    // The gymnasium's button opens the gymnasium's training screen.
    auto* gym = ZrRttiKindCast<ZrGuiButton>(icons->FindEntry(gui->GetWorldIcon(W::GYM_ID))->m_pButton);
    ASSERT_TRUE(gym);
    gym->OnEvent(ZrGuiButton::EVENT_PRESS, &left, 1);
    gym->OnEvent(ZrGuiButton::EVENT_CLICK, &left, 1);
    EXPECT_TRUE(ZrRttiKindCast<ZrGuiInterfaceGym>(gui->GetLastOpenedScreen()));
    ASSERT_TRUE(screen->BeginUnload(true));
}

TEST_F(PlaygroundScreenTest, TheGroundsOpenOnTheirStartingViewWithEveryBuildingInSight)
{
    // The starting view the game's settings give for these grounds; the later tests keep the built-in one.
    struct StartScope
    {
        const char* m_apKeys[5] = {"ZR_GAME_CAMERA_STARTING_FOCAL_POSITION_X", "ZR_GAME_CAMERA_STARTING_FOCAL_POSITION_Y",
                                   "ZR_GAME_CAMERA_STARTING_FOCAL_POSITION_Z", "ZR_GAME_CAMERA_STARTING_Z_ROTATION",
                                   "ZR_GAME_CAMERA_STARTING_ZOOM_DISTANCE"};
        f32 m_afBefore[5];
        StartScope()
        {
            for (u32 i = 0; i < 5; ++i)
                m_afBefore[i] = ZrSettings::GetFloatUnsafe(m_apKeys[i]);
        }
        ~StartScope()
        {
            for (u32 i = 0; i < 5; ++i)
                ZrSettings::SetFloatUnsafe(m_apKeys[i], m_afBefore[i]);
        }
    } start;
    ASSERT_TRUE(
        ZrSettingsLoader::Load(ZrPath(u"Settings\\Btv\\Application\\ClubGrounds.xml"), ZrSettings::RIGHTS_CONFIG));
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    ASSERT_TRUE(screen->Activate());
    ZrGameGroundOrbitCameraController* orbit = screen->GetGroundCamera();
    ZrCamera* camera = screen->GetActiveCamera();
    ASSERT_TRUE(orbit && camera);
    ASSERT_EQ(camera->GetActiveController(), orbit);
    // The starting pose of the settings, not the one taking the camera read from the level's camera.
    EXPECT_FLOAT_EQ(orbit->GetZRotation(), ZrSettings::GetFloatUnsafe("ZR_GAME_CAMERA_STARTING_Z_ROTATION"));
    EXPECT_FLOAT_EQ(orbit->GetZoomDistance(), ZrSettings::GetFloatUnsafe("ZR_GAME_CAMERA_STARTING_ZOOM_DISTANCE"));
    const ZrVec3 focal = orbit->GetFocalPoint();
    EXPECT_FLOAT_EQ(focal.m_fX, ZrSettings::GetFloatUnsafe("ZR_GAME_CAMERA_STARTING_FOCAL_POSITION_X"));
    EXPECT_FLOAT_EQ(focal.m_fY, ZrSettings::GetFloatUnsafe("ZR_GAME_CAMERA_STARTING_FOCAL_POSITION_Y"));
    // The camera stands there before the first update, and every building's button anchor is on the screen.
    const ZrVec3 offset = orbit->GetOrbitOffset();
    const ZrVec3 eye = camera->GetTranslation();
    EXPECT_NEAR(eye.m_fX, focal.m_fX + offset.m_fX, 1e-3f);
    EXPECT_NEAR(eye.m_fY, focal.m_fY + offset.m_fY, 1e-3f);
    EXPECT_NEAR(eye.m_fZ, focal.m_fZ + offset.m_fZ, 1e-3f);
    ZrGameplayInterpreter* names = screen->GetLevel()->GetGameplayInterpreter();
    ASSERT_TRUE(names);
    for (const char* anchor : {"Clubhouse_IconAnchor", "Canteen_IconAnchor", "Lounge_IconAnchor", "Terrace_IconAnchor",
                               "GamesRoom_IconAnchor", "MediaRoom_IconAnchor", "NewsKiosk_IconAnchor",
                               "Infirmary_IconAnchor"}) {
        auto* object = ZrRttiKindCast<ZrSceneObject>(names->TryGetLevelObject(ZrLabel8(anchor)));
        ASSERT_TRUE(object && object->GetSceneGraphRoot()) << anchor;
        const ZrVec3 at = object->GetSceneGraphRoot()->GetWorldTransform().GetTranslation();
        f32 x = -1.0f, y = -1.0f;
        EXPECT_TRUE(camera->WorldPointToScreenPoint(at, x, y)) << anchor << " behind the camera";
        EXPECT_TRUE(x > 0.0f && x < 1.0f && y > 0.0f && y < 1.0f) << anchor << " at " << x << ", " << y;
    }
    ASSERT_TRUE(screen->BeginUnload(true));
}

// The club's buildings are the level's building entities, named as the building activities name them, each with
// its model's walls, roof and interiors from its generated scene file, lit by the level's sun and ambient light as
// the grounds are. Their states follow the buildings context: a focused building opens (its walls and roof fade away,
// its interiors show), and closes again when the focus moves on.
TEST_F(PlaygroundScreenTest, TheBuildingsAreTheirModelsLitAsTheGroundsAndOpenAndCloseWithTheirFocus)
{
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    ASSERT_TRUE(screen->Activate());
    ZrLevel* level = screen->GetLevel();
    ZrGameplayInterpreter* names = level->GetGameplayInterpreter();
    ASSERT_TRUE(names);
    // The grounds carry the building activity manager, which has read the building activities' definitions.
    const auto* activities = static_cast<const ZrBuildingActivityManager*>(
        level->GetComponentByRtti(ZrBuildingActivityManager::GetStaticRtti()));
    ASSERT_TRUE(activities);
    EXPECT_EQ(activities->GetBuildingCount(), 6u);
    // Today's activities run: the canteen's tasting evening, active from a career's start; no other building's.
    // Today is the game state's date: in a process whose earlier tests (the match screen's) let the game state go,
    // no row is of today.
    if (ZrDataServiceHolder::GetGameState()) {
        for (const char* building : {"Clubhouse", "Canteen", "Lounge", "Terrace", "GamesRoom", "MediaRoom"})
            EXPECT_EQ(activities->GetCurrentActivity(ZrLabel8(building)).m_uValue,
                      std::string(building) == "Canteen" ? ZrLabel8("TastingEvening").m_uValue : 0u)
                << building;
    }
    ZrEffect* lights[2] = {ZrRttiKindCast<ZrEffect>(names->TryGetLevelObject(ZrLabel8("Sun"))),
                           ZrRttiKindCast<ZrEffect>(names->TryGetLevelObject(ZrLabel8("Ambient")))};
    ASSERT_TRUE(lights[0] && lights[1]);
    auto* grounds = ZrEntity::DynamicCast(names->TryGetLevelObject(ZrLabel8("Grounds")));
    ASSERT_TRUE(grounds && grounds->GetSceneObject());
    const struct
    {
        const char* m_pName;
        f32 m_afAt[2];
    } buildings[] = {{"Clubhouse", {-45, -62}}, {"Canteen", {-15, -62}},  {"Lounge", {7, -62}},
                     {"Terrace", {27, -60}},    {"GamesRoom", {47, -62}}, {"MediaRoom", {66, -62}}};
    std::vector<ZrBuildingEntity*> entities;
    for (const auto& row : buildings) {
        ZrBuildingEntity* building = ZrBuildingEntity::DynamicCast(names->TryGetLevelObject(ZrLabel8(row.m_pName)));
        ASSERT_TRUE(building) << row.m_pName;
        EXPECT_TRUE(activities->HasBuilding(ZrLabel8(row.m_pName))) << row.m_pName << ": an activity names it";
        EXPECT_TRUE(ZrTagList::HasTag(building->GetTags(), ZrLabel8("Interactable"))) << row.m_pName;
        ZrBuildingModel* model = building->GetBuildingModel();
        ASSERT_TRUE(model) << row.m_pName;
        EXPECT_EQ(model->GetPartCount(), 5u) << row.m_pName << ": four walls and a roof";
        EXPECT_EQ(model->GetInteriorNodeCount(), 1u) << row.m_pName;
        EXPECT_GT(model->GetInternalMeshCount(), 0u) << row.m_pName;
        EXPECT_NE(model->GetWallByName(ZrString8("North")), nullptr) << row.m_pName;
        // The level initialises its objects more than once: the model's root still holds its file's node once.
        EnNode* root = model->GetSceneGraphRoot() ? EnDynamicCast<EnNode>(model->GetSceneGraphRoot()->GetEngineObject())
                                                  : nullptr;
        ASSERT_TRUE(root) << row.m_pName;
        const std::string active = std::string(row.m_pName) + "_Active";
        u32 copies = 0;
        for (u32 i = 0; i < root->GetArrayCount(); ++i)
            copies += root->GetAt(i) && active == root->GetAt(i)->GetName().GetString();
        EXPECT_EQ(copies, 1u) << row.m_pName;
        EXPECT_FLOAT_EQ(building->GetTranslation().m_fX, row.m_afAt[0]) << row.m_pName;
        EXPECT_FLOAT_EQ(building->GetTranslation().m_fY, row.m_afAt[1]) << row.m_pName;
        for (ZrEffect* light : lights) {
            EXPECT_TRUE(light->IsAffectedObject(model)) << light->GetName().CStr() << " on " << row.m_pName;
            EXPECT_TRUE(light->IsAffectedObject(grounds->GetSceneObject())) << light->GetName().CStr();
        }
        entities.push_back(building);
    }

    ZrBuildingsContextComponent* context = screen->GetBuildingsContext();
    ASSERT_TRUE(context);
    // A building opens by a click or by the camera while one of its activities is available: the canteen's and the
    // clubhouse's are, the others' wait for an upgrade.
    for (ZrBuildingEntity* building : entities) {
        const bool available = building->GetName() == "Canteen" || building->GetName() == "Clubhouse";
        EXPECT_EQ(activities->IsAnyActivityAvailable(building->GetLabel()), available) << building->GetName().CStr();
        EXPECT_EQ(context->IsOpenable(building), available) << building->GetName().CStr();
    }
    ZrUpdateContext update;
    const auto run = [&](f32 seconds) {
        for (f32 t = 0.0f; t < seconds; t += 0.05f) {
            update.SetUpdateTimeDelta(0.05f);
            update.SetRealTime(update.GetRealTime() + 0.05f);
            screen->Update(update);
            ZrEventsManager::Instance()->DispatchQueuedMessages();
            update.IncFrameId();
        }
    };
    // A fresh building stands closed: walls and roof shown, interiors hidden.
    run(0.2f);
    for (ZrBuildingEntity* building : entities) {
        EXPECT_EQ(building->GetBuildingModel()->GetState(), u32(ZrBuildingModel::STATE_CLOSED))
            << building->GetName().CStr();
        EXPECT_EQ(building->GetOpenState(), u32(ZrBuildingEntity::OPEN_STATE_CLOSED));
    }
    ZrBuildingEntity* lounge = entities[2];
    ZrBuildingModel* model = lounge->GetBuildingModel();
    ASSERT_TRUE(context->Focus(lounge));
    run(0.1f);
    EXPECT_TRUE(lounge->IsBuildingOpen());
    run(5.0f);
    EXPECT_EQ(model->GetState(), u32(ZrBuildingModel::STATE_OPENED));
    ZrBuildingPart* roof = nullptr;
    for (u32 i = 0; i < model->GetPartCount(); ++i)
        if (dynamic_cast<ZrBuildingRoof*>(model->GetPart(i)))
            roof = model->GetPart(i);
    ASSERT_TRUE(roof);
    EXPECT_EQ(roof->GetState(), ZrBuildingPart::STATE_HIDDEN);
    for (ZrBuildingEntity* other : entities)
        if (other != lounge) {
            EXPECT_EQ(other->GetBuildingModel()->GetState(), u32(ZrBuildingModel::STATE_CLOSED));
        }

    // The focus moves to the canteen: the lounge closes, the canteen opens.
    ASSERT_TRUE(context->Focus(entities[1]));
    run(5.0f);
    EXPECT_EQ(model->GetState(), u32(ZrBuildingModel::STATE_CLOSED));
    EXPECT_EQ(roof->GetState(), ZrBuildingPart::STATE_VISIBLE);
    EXPECT_EQ(entities[1]->GetBuildingModel()->GetState(), u32(ZrBuildingModel::STATE_OPENED));
    context->Unfocus();
    run(5.0f);
    EXPECT_EQ(entities[1]->GetBuildingModel()->GetState(), u32(ZrBuildingModel::STATE_CLOSED));

    // Clicks on the buildings themselves: the lounge, without an available activity, stays unfocused; the
    // clubhouse takes the focus and opens.
    context->OnObjectClicked(lounge);
    EXPECT_EQ(context->GetFocusedBuilding(), nullptr);
    context->OnObjectClicked(entities[0]);
    EXPECT_EQ(context->GetFocusedBuilding(), entities[0]);
    run(5.0f);
    EXPECT_EQ(entities[0]->GetBuildingModel()->GetState(), u32(ZrBuildingModel::STATE_OPENED));
    context->Unfocus();
    ASSERT_TRUE(screen->BeginUnload(true));
}

// The level loader carries the row of the user's squad, which the club's items in his colours name: his squad's
// look names his row in the squads' table and the request carries it once.
TEST_F(PlaygroundScreenTest, TheUsersSquadsLookNamesHisRowAndTheLevelRequestCarriesIt)
{
    const u32 user = ZrTestFirstPlayedLeagueSquad();
    ASSERT_NE(user, 0u);
    const i32 row = ZrDataTable::GetRecordIndex(user);
    ASSERT_GE(row, 0);
    ASSERT_EQ(ZrDataDatabase::Instance()->GetSquadsTable()->GetRowAt(u32(row)).m_uRecord, user);
    const ZrBtvScreen::SquadLook look = ZrBtvScreen::MakeSquadLook(ZrSquadData(user));
    EXPECT_EQ(look.m_uSquadRow, u32(row));
    const ZrBtvScreen::LevelRequest request = ZrBtvScreen::MakeLevelRequest(look, "ZrPlaygroundTestScreen", 0, 0, 0, 0, 12);
    u32 carried = 0;
    for (const auto& [key, value] : request.m_kParameters)
        if (key == "SquadRowId") {
            ++carried;
            EXPECT_EQ(std::string(ZrToUtf8(value).CStr()), std::to_string(row));
        }
    EXPECT_EQ(carried, 1u);
    EXPECT_EQ(ZrBtvScreen::MakeSquadLook(ZrSquadData(0)).m_uSquadRow, 0u) << "no squad: the first row";
}

// The grounds of a career with its database hold the user's club item: the clothing rack at its spot, its shirts in
// the first colour of his squad's second kit, its frame in steel.
TEST_F(PlaygroundScreenTest, TheUsersClubItemStandsOnTheGroundsInHisSquadsColours)
{
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_TRUE(screen);
    ZrLevel* level = screen->GetLevel();
    ZrActivity* main = level->GetMainActivity();
    const ZrString8 name(ZrBtvScreen::CLUB_ITEM_NAME);
    ZrEntity* item = main ? main->FindEntityByName(name) : nullptr;
    ASSERT_NE(item, nullptr);
    const ZrVec3 at = item->GetTranslation();
    EXPECT_NEAR(at.m_fX, ZrBtvScreen::CLUB_ITEM_SPOT[0], 1e-4f);
    EXPECT_NEAR(at.m_fY, ZrBtvScreen::CLUB_ITEM_SPOT[1], 1e-4f);
    ZrModel* model = dynamic_cast<ZrModel*>(item->GetSceneObject());
    ASSERT_NE(model, nullptr);
    const ZrSquadData squad(ZrTestFirstPlayedLeagueSquad());
    ASSERT_FALSE(squad.IsNull());
    // The level's squad row names the user's squad.
    const ZrDbRowRef named =
        ZrDataDatabase::Instance()->GetSquadsTable()->GetRowAt(ZrBtvScreen::MakeSquadLook(squad).m_uSquadRow);
    ASSERT_EQ(named.m_uRecord, squad.GetRecord());
    const ZrDataBlock kit = ZrSquadsDataTable::GetKit2(squad.GetRecord());
    ASSERT_TRUE(kit.m_pBytes && kit.m_uLength >= 10);
    const ZrColor shirts = ZrSquadData::DecodeKitColour(kit.m_pBytes + 8);
    const struct
    {
        const char* m_szMesh;
        ZrColor m_kColour;
    } cases[] = {{"L0_ClothingRackKit", shirts}, {"L1_ClothingRackKit", shirts},
                 {"L0_ClothingRack", ZrColor(0.55f, 0.56f, 0.58f)}};
    for (const auto& c : cases) {
        ZrMesh* mesh = model->GetMeshByName(ZrString8(c.m_szMesh));
        ASSERT_TRUE(mesh && mesh->GetMaterial()) << c.m_szMesh;
        const ZrColor colour = mesh->GetMaterial()->GetDiffuseColor();
        EXPECT_NEAR(colour.m_fR, c.m_kColour.m_fR, 1e-5f) << c.m_szMesh;
        EXPECT_NEAR(colour.m_fG, c.m_kColour.m_fG, 1e-5f) << c.m_szMesh;
        EXPECT_NEAR(colour.m_fB, c.m_kColour.m_fB, 1e-5f) << c.m_szMesh;
    }
    EXPECT_EQ(model->GetMeshByName(ZrString8("L0_EnvItem2")), nullptr) << "only the rack stands";
}

// The gymnasium's upgrade, once it waits for the user, ends its wait on a click on the grounds' object it names, the
// gymnasium building (whose model draws nothing of its own), and not on a click on the standing version's model.
TEST_F(PlaygroundScreenTest, AClickOnTheGymnasiumBuildingEndsTheWaitOfItsUpgrade)
{
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    ZrLevel* level = screen->GetLevel();
    ZrEnvironmentUpgradeManager* upgrades = ZrEnvironmentUpgradeManager::FindInLevel(level);
    ASSERT_TRUE(upgrades && upgrades->GetSequence());
    const u32 gym = ENVIRONMENT_UPGRADE_TYPE_GYMNASIUM;
    ZrObject* building = upgrades->FindUpgradeObject(gym);
    ASSERT_TRUE(ZrRttiKindCast<ZrBuildingEntity>(building)) << "the gymnasium's upgrade names its building";
    EXPECT_EQ(std::string(building->GetName().CStr()), "Gymnasium");
    const ZrEnvironmentUpgradeDefinitions::UpgradeItem* item = nullptr;
    u32 branch = 0;
    u8 number = 0;
    for (u32 b = 0; b < INVALID_BRANCH && !item; ++b)
        for (u8 n = 1; n < 32 && !item; ++n) {
            const auto* definition = upgrades->GetDefinitions().FindLevelDefinition(b, n);
            if (!definition)
                break;
            for (const auto& candidate : definition->m_kUpgradeItems)
                if (candidate.m_eType == gym && !item) {
                    item = &candidate;
                    branch = b;
                    number = n;
                }
        }
    ASSERT_NE(item, nullptr);
    // The level camera runs once the screen switch is over: the camera flies to the gymnasium.
    if (ZrCamera* camera = level->GetActiveCamera())
        camera->SetRunning(true);
    upgrades->ApplyUpgrade(branch, item, number);
    ZrPlaygroundUpgradeSequence* sequence = upgrades->GetSequence();
    ZrUpdateContext update;
    std::string passed;
    for (u32 i = 0; i < 2000 && sequence->GetState() != &ZrPlaygroundUpgradeSequence::STATE_WAIT_PERFORM_UPGRADE; ++i) {
        update.SetUpdateTimeDelta(0.02f);
        update.SetRealTime(update.GetRealTime() + 0.02f);
        screen->Update(update);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        update.IncFrameId();
        const char* name = sequence->IsIdle() ? "idle" : sequence->GetState()->m_pName;
        if (passed.size() < 400 && (passed.empty() || passed.rfind(name) != passed.size() - std::strlen(name) - 1))
            passed += std::string(name) + " ";
    }
    ASSERT_EQ(sequence->GetState(), &ZrPlaygroundUpgradeSequence::STATE_WAIT_PERFORM_UPGRADE) << passed;
    ZrEntity* shed = nullptr;
    if (ZrActivity* main = level->GetMainActivity())
        shed = main->FindEntityByName(ZrString8("Gymnasium_ShedModel"));
    ASSERT_NE(shed, nullptr);
    sequence->OnEntityClicked(shed);
    EXPECT_EQ(sequence->GetState(), &ZrPlaygroundUpgradeSequence::STATE_WAIT_PERFORM_UPGRADE) << "the shed's model";
    sequence->OnEntityClicked(building);
    EXPECT_NE(sequence->GetState(), &ZrPlaygroundUpgradeSequence::STATE_WAIT_PERFORM_UPGRADE);
    ASSERT_TRUE(screen->BeginUnload(true));
}

// The grounds' upgradable pieces stand as the club owns them: of each piece only the owned version's scene instance
// is switched on (the first versions for a new career), its model placed at the instance's spot and lit by the
// grounds' lights; owning the next version switches the instances over, and the lights light the new version.
TEST_F(PlaygroundScreenTest, TheOwnedVersionOfEachUpgradablePieceStandsOnTheGrounds)
{
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    ZrLevel* level = screen->GetLevel();
    ZrEnvironmentUpgradeManager* upgrades = ZrEnvironmentUpgradeManager::FindInLevel(level);
    ASSERT_TRUE(upgrades);
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    const auto active = [&](const char* name) {
        ZrSceneInstance* instance = level->FindSceneInstance(ZrLabel8(name));
        EXPECT_TRUE(instance) << name;
        return instance && instance->GetActiveModule();
    };
    // The piece's model, found among the instance's elements, and where its scene graph stands.
    const auto model = [&](const char* instance, const char* entity) -> ZrEntity* {
        ZrSceneInstance* found = level->FindSceneInstance(ZrLabel8(instance));
        ZrLinkProvider::Module* module = found ? found->GetActiveModule() : nullptr;
        for (u32 i = 0; module && i < module->GetElementCount(); ++i)
            if (ZrEntity* e = ZrEntity::DynamicCast(module->GetElement(i)))
                if (e->GetName() == entity)
                    return e;
        return nullptr;
    };
    // The grounds' sun (or moon) and ambient light name the pieces' scene instances: they light whatever version
    // stands.
    ZrGameplayInterpreter* names = level->GetGameplayInterpreter();
    ASSERT_TRUE(names);
    ZrEffect* lights[2] = {ZrRttiKindCast<ZrEffect>(names->TryGetLevelObject(ZrLabel8("Sun"))),
                           ZrRttiKindCast<ZrEffect>(names->TryGetLevelObject(ZrLabel8("Ambient")))};
    ASSERT_TRUE(lights[0] && lights[1]);
    const u32 gym = ENVIRONMENT_UPGRADE_TYPE_GYMNASIUM, stand = ENVIRONMENT_UPGRADE_TYPE_STAND;
    EXPECT_EQ(upgrades->GetUpgradeVersion(gym), 1u);
    EXPECT_EQ(upgrades->GetUpgradeVersion(stand), 1u);
    EXPECT_TRUE(active("Gymnasium_Shed"));
    EXPECT_FALSE(active("Gymnasium_Hall"));
    EXPECT_TRUE(active("MainStand_Benches"));
    EXPECT_FALSE(active("MainStand_Roofed"));
    for (const auto& [instance, entity, x, y] :
         {std::tuple{"Gymnasium_Shed", "Gymnasium_ShedModel", 82.0f, 5.0f},
          std::tuple{"MainStand_Benches", "MainStand_BenchesModel", 20.0f, 46.0f}}) {
        ZrEntity* piece = model(instance, entity);
        ASSERT_TRUE(piece && piece->GetSceneObject() && piece->GetSceneObject()->GetSceneGraphRoot()) << instance;
        const ZrVec3 at = piece->GetSceneObject()->GetSceneGraphRoot()->GetWorldTransform().GetTranslation();
        EXPECT_NEAR(at.m_fX, x, 1e-3f) << instance;
        EXPECT_NEAR(at.m_fY, y, 1e-3f) << instance;
        for (ZrEffect* light : lights)
            EXPECT_TRUE(light->IsAffectedObject(piece->GetSceneObject())) << light->GetName().CStr() << " on " << instance;
    }
    // The upgrade objects the camera flies to are the level's.
    for (const char* object : {"Gymnasium", "MainStand"}) {
        EXPECT_TRUE(names->TryGetLevelObject(ZrLabel8(object))) << object;
        EXPECT_TRUE(names->TryGetObjectTaggedAs(ZrLabel8("CameraFocalTarget"), ZrLabel8(object))) << object;
    }

    // The hall bought: the shed goes, the hall stands in its place.
    upgrades->DisableCurrentVersion(gym);
    upgrades->EnableVersion(gym, 2);
    EXPECT_EQ(upgrades->GetUpgradeVersion(gym), 2u);
    EXPECT_FALSE(active("Gymnasium_Shed"));
    EXPECT_TRUE(active("Gymnasium_Hall"));
    ZrEntity* hall = model("Gymnasium_Hall", "Gymnasium_HallModel");
    ASSERT_TRUE(hall && hall->GetSceneObject());
    for (ZrEffect* light : lights)
        EXPECT_TRUE(light->IsAffectedObject(hall->GetSceneObject())) << light->GetName().CStr() << " on the hall";
    EXPECT_TRUE(active("MainStand_Benches")) << "the other piece stays";

    // The navigation mesh's manager hears the upgrade as the upgrade sequence tells it: the gym's nodes stay open and
    // a path from the farthest door reaches the gym's.
    auto* navMesh = ZrRttiKindCast<ZrNavMeshManager>(names->TryGetLevelObject(ZrLabel8("NavMeshManager")));
    ASSERT_TRUE(navMesh && navMesh->GetLevel() == level);
    ZrEventMessage upgraded(&g_kEventGameEnvironmentObjectUpgraded, upgrades->FindUpgradeObject(gym));
    upgraded.SetParameter(gym);
    ASSERT_TRUE(ZrEventsManager::Instance()->PostMessage(upgraded));
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    const ZrPath3DManager* paths = ZrPath3DManager::Get();
    ASSERT_TRUE(paths && paths->GetPathGraph());
    const ZrPathGraph& graph = *paths->GetPathGraph();
    const ZrVec3 gymAt(82.0f, 5.0f, 0.0f);
    std::vector<u32> around;
    paths->GetNodesWithinRadius(around, gymAt, 12.0f);
    ASSERT_FALSE(around.empty());
    for (const u32 node : around)
        EXPECT_FALSE(graph.GetNodeStatus(node) & ZrPathFinderUtility::BLOCKED) << node;
    // The gym's node nearest its middle (the generated mesh gives the upgradable pieces no door), and the door
    // farthest from it.
    const auto distance = [&](u32 i) {
        const ZrVec3& p = graph.GetPosition(i);
        return std::hypot(p.m_fX - gymAt.m_fX, p.m_fY - gymAt.m_fY);
    };
    u32 gymNode = around.front(), farDoor = 0;
    for (const u32 node : around)
        if (distance(node) < distance(gymNode) && (graph.GetNodeStatus(node) & ZrPathGraph::FLAG_WALKABLE_BY_PERSON))
            gymNode = node;
    for (u16 i = 0; i < graph.GetCapacity(); ++i)
        if (graph.GetNodeStatus(i) == (ZrPathGraph::FLAG_WALKABLE_BY_PERSON | ZrPathGraph::FLAG_IS_DROP_AREA) &&
            distance(i) > distance(farDoor))
            farDoor = i;
    ASSERT_TRUE(graph.GetNodeStatus(gymNode) & ZrPathGraph::FLAG_WALKABLE_BY_PERSON);
    std::vector<ZrPathNode::Point> path;
    bool done = false;
    ASSERT_TRUE(paths->FindPath(path, false, graph.GetPosition(farDoor), graph.GetPosition(gymNode), 0, -1, false,
                                ZrVec3(0, 0, 0), &done));
    EXPECT_TRUE(done);
    EXPECT_FALSE(path.empty()) << "a path to the gym after its upgrade";
    ASSERT_TRUE(screen->BeginUnload(true));
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, mark), "") << "switching and unloading the pieces";
}

// The grounds bring the user's squad: the user squad manager makes the roster's entities from the level's agent
// set-ups, goalkeepers and the others each up to the grounds' limits in the roster's order, each the footballer's
// model in his club's kit standing over the training area; the injury manager hears them arrive (their
// announcement loads the injuries with everybody fit on a new career's first day).
TEST_F(PlaygroundScreenTest, TheGroundsMakeTheSquadsPlayersStandingOnTheTrainingAreaAndTheInjuryManagerHearsThem)
{
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    ZrLevel* level = screen->GetLevel();
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ZrAiAgentSetupManager* setups = ZrAiAgentSetupManager::FindInLevel(level);
    ASSERT_TRUE(squad && setups);
    for (const char* setup : {"PlaygroundPlayer", "PlaygroundGoalkeeper"})
        EXPECT_EQ(ZrToUtf8(setups->GetAiAgentSetupStreamPath(ZrLabel8(setup))),
                  ZrString8("Character\\Player\\Common\\XML\\PlaygroundPlayer.xml"))
            << setup;

    // The roster's first goalkeepers and others up to the limits, in order.
    u32 goalkeepers = 0, others = 0;
    std::vector<u32> expected;
    for (const ZrUserPlayer& player : squad->GetUserPlayers()) {
        const u32 record = player.GetUserPlayerData().GetPlayerRecord();
        const bool keeper = ZrPlayerData(record).IsFirstRoleGoalkeeper();
        u32& count = keeper ? goalkeepers : others;
        if (count < (keeper ? ZrPlaygroundTestScreen::PLAYGROUND_GOALKEEPERS
                            : ZrPlaygroundTestScreen::PLAYGROUND_OTHER_PLAYERS)) {
            ++count;
            expected.push_back(record);
        }
    }
    ASSERT_GT(goalkeepers, 0u);
    ASSERT_GT(others, 10u);
    ASSERT_EQ(squad->GetNumPlayers(), expected.size());
    std::vector<u32> made;
    const ZrEntity* area = level->GetMainActivity()->FindEntityByName(ZrString8("TrainingPitch_ExerciseHotSpot"));
    ASSERT_TRUE(area);
    const ZrVec3 centre = area->GetTranslation();
    for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
        ZrPlayerBaseEntity* player = squad->GetPlayerAt(i);
        ASSERT_TRUE(player && player->GetDataComponent());
        const ZrPlayerData data = player->GetDataComponent()->GetPlayerData();
        made.push_back(data.GetRecord());
        EXPECT_EQ(squad->FindEntityOfPlayerRecord(data.GetRecord()), player);
        // Standing on the exercise hot spot's area (10 x 8 m about its centre), on the ground.
        const ZrVec3 at = player->GetTranslation();
        EXPECT_LT(std::abs(at.m_fX - centre.m_fX), 10.0f) << i;
        EXPECT_LT(std::abs(at.m_fY - centre.m_fY), 8.0f) << i;
        EXPECT_FLOAT_EQ(at.m_fZ, centre.m_fZ) << i;
        // The footballer's model, his shirt in his kit's shirt colour (the goalkeeper kit's for a goalkeeper).
        ZrSceneGraphNode* root = player->GetSceneObject() ? player->GetSceneObject()->GetSceneGraphRoot() : nullptr;
        ASSERT_TRUE(root && root->GetEngineObject()) << i;
        EnAVObject* shirt = root->GetEngineObject()->GetObjectByName(EnFixedString("L0_PlayerShortTShirt"));
        ASSERT_TRUE(shirt) << i;
        const auto* material = static_cast<const EnMaterialProperty*>(shirt->GetProperty(EnProperty::MATERIAL));
        ZrPresentationPlayerDress::Colours kit;
        ASSERT_TRUE(material && ZrPresentationPlayerDress::GetKitColours(data, kit)) << i;
        EXPECT_EQ(material->GetDiffuseColor(), EnColor(kit.m_kShirt.m_fR, kit.m_kShirt.m_fG, kit.m_kShirt.m_fB)) << i;
        // Off the pitch he wears the outfit model his row names (his visual mode "Outside"), one set kept; it is
        // dressed only once he goes out in it (or it is asked for), not with the squad.
        EXPECT_TRUE(player->IsVisualModeModelPending(ZrLabel8("Outside"))) << i;
        ZrSceneObject* outfit = nullptr;
        ASSERT_TRUE(player->GetVisualModeParts(ZrLabel8("Outside"), nullptr, nullptr, &outfit)) << i;
        auto* outfitModel = ZrRttiKindCast<ZrModel>(outfit);
        ASSERT_TRUE(outfitModel) << i;
        EXPECT_EQ(std::string(outfitModel->GetName().CStr()),
                  "Outfit" + std::string(ZrNarrow(ZrEntityFactory::FormatPlayerRowId(data)).CStr()))
            << i;
        u32 sets = 0;
        for (ZrMesh* mesh : outfitModel->GetMeshes())
            sets += std::string(mesh->GetName().CStr()).find("_Outfit") != std::string::npos ? 1u : 0u;
        EXPECT_EQ(sets, 2u) << i << ": one set, near and far";
    }
    std::sort(made.begin(), made.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(made, expected);
    // The two set-ups differ in the kit only: players stand apart.
    EXPECT_NE(squad->GetPlayerAt(0)->GetTranslation().m_fX, squad->GetPlayerAt(1)->GetTranslation().m_fX);

    // The game director holds them as the club's players, and the injury manager heard them all arrive.
    ZrPlayerEntityList players;
    ZrCollectLevelPlayers(level, players);
    EXPECT_EQ(players.size(), expected.size());
    auto* injuries = ZrRttiKindCast<ZrInjuryManager>(level->GetComponentByName(ZrString8("InjuryManager")));
    ASSERT_TRUE(injuries);
    EXPECT_TRUE(injuries->AreInjuriesLoaded());
    EXPECT_EQ(injuries->GetFitPlayers(), expected.size());
    EXPECT_TRUE(injuries->GetInjuredPlayers().empty()) << "a new career's first day starts with no injury";
    ASSERT_TRUE(screen->BeginUnload(true));
    // The headless post-processing lines aside, making the players logged nothing.
    const std::string errors = ZrTestLogTextAfter(ZrLogger::ERROR, mark);
    for (const char* text : {"Player", "player", "Setup", "Cannot find", "Invalid"})
        EXPECT_EQ(errors.find(text), std::string::npos) << errors;
}

// The grounds' people are agents of their kinds: each squad player a player entity, so a player base and a person,
// in the groups of a man of the squad, with his AI, animation and data components, standing on the playground as
// the game director keeps it; the president a person with his AI and animation and a non-player's data.
TEST_F(PlaygroundScreenTest, TheSquadsPlayersAndThePresidentAreAgentsOfTheirKindsOnThePlayground)
{
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    ZrLevel* level = screen->GetLevel();
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ZrGameDirector* director = ZrGameDirector::FindInLevel(level);
    ASSERT_TRUE(squad && director);
    ASSERT_GT(squad->GetNumPlayers(), 10u);
    for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
        ZrPlayerBaseEntity* base = squad->GetPlayerAt(i);
        ASSERT_TRUE(base) << i;
        EXPECT_TRUE(ZrRttiKindCast<ZrPlayerEntity>(base)) << i;
        EXPECT_TRUE(ZrRttiKindCast<ZrPersonEntity>(base)) << i;
        for (const char* group : {"People", "Men", "Players", "UserSquad", "Agent"})
            EXPECT_TRUE(base->IsInGroup(ZrLabel8(group))) << i << " " << group;
        ASSERT_TRUE(base->GetAiComponent() && base->GetAnimationComponent() && base->GetDataComponent()) << i;
        EXPECT_EQ(base->GetAiComponent()->GetOwner(), base) << i;
        EXPECT_EQ(base->GetAnimationComponent()->GetOwner(), base) << i;
        EXPECT_EQ(director->GetEntity(base->GetLabel()), base) << i;
        EXPECT_EQ(base->GetCurrentPlace(), ZrLabel8("Playground")) << i;
    }
    ZrEntity* found = level->GetMainActivity()->FindEntityByName(ZrString8("President"));
    auto* president = ZrRttiKindCast<ZrPresidentEntity>(found);
    ASSERT_TRUE(president);
    EXPECT_TRUE(president->IsInGroup(ZrLabel8("People")));
    EXPECT_TRUE(president->GetAiComponent() && president->GetAnimationComponent());
    // His data is a non-player's: the club's row of its president.
    EXPECT_TRUE(president->GetComponentByRtti(ZrNonplayerDataComponent::GetStaticRtti()));
    ASSERT_TRUE(screen->BeginUnload(true));
}

// The grounds hold an interactions manager that knows the game's interactions and that the grounds' people reach;
// a chat between two squad players marks both "Chatting" until it ends and is refused whole while no path finder
// can place the receiver at his meeting point (nobody is moved, nobody is left in an interaction); a meeting at the
// grounds' volumes runs its whole course.
TEST_F(PlaygroundScreenTest, TheGroundsInteractionsPlaceTheChatOverThePathsRefuseItWithoutAndRunAMeetingAtTheirVolumes)
{
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    ZrLevel* level = screen->GetLevel();
    ZrInteractionsManager* interactions = ZrInteractionsManager::FindInLevel(level);
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ASSERT_TRUE(interactions && squad);
    EXPECT_EQ(interactions->GetDefinitions().GetCount(), 4u);
    ASSERT_GT(squad->GetNumPlayers(), 1u);
    ZrPlayerBaseEntity* first = squad->GetPlayerAt(0);
    ZrPlayerBaseEntity* second = squad->GetPlayerAt(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetInteractionsManager(), interactions);
    // Over the grounds' path graph the chat places its receiver and starts to gather them.
    ASSERT_TRUE(ZrPath3DManager::Get() && ZrPath3DManager::Get()->IsInitialised());
    EXPECT_FALSE(first->IsInGroup(ZrLabel8("Chatting")));
    EXPECT_TRUE(interactions->TryInteraction(first, second, ZrLabel8("Chat")));
    ZrInteraction* chat = interactions->GetCurrentEntityInteraction(first);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(interactions->GetCurrentEntityInteraction(second), chat);
    EXPECT_TRUE(first->IsInGroup(ZrLabel8("Chatting")));
    EXPECT_TRUE(second->IsInGroup(ZrLabel8("Chatting")));
    interactions->KillInteraction(chat);
    interactions->UpdateInteractions();
    EXPECT_EQ(interactions->GetInteractionCount(), 0u);
    EXPECT_EQ(interactions->GetCurrentEntityInteraction(first), nullptr);
    // The chat's group ends with it.
    EXPECT_FALSE(first->IsInGroup(ZrLabel8("Chatting")));
    EXPECT_FALSE(second->IsInGroup(ZrLabel8("Chatting")));
    // Without a path finder the receiver cannot be placed: refused, nobody moved.
    ZrPath3DManager::Get()->Unload();
    const ZrVec3 before = second->GetTranslation();
    EXPECT_FALSE(interactions->TryInteraction(first, second, ZrLabel8("Chat")));
    EXPECT_EQ(interactions->GetCurrentEntityInteraction(first), nullptr);
    EXPECT_EQ(interactions->GetCurrentEntityInteraction(second), nullptr);
    EXPECT_EQ(interactions->GetInteractionCount(), 0u);
    EXPECT_FLOAT_EQ(second->GetTranslation().m_fX, before.m_fX);
    EXPECT_FLOAT_EQ(second->GetTranslation().m_fY, before.m_fY);

    // The meeting at the grounds' tagged volumes needs no path: the initiator takes the host volume nearest him, the
    // receiver one of that group's guest volumes; once both are ready the start puts each at his volume, and one
    // leaving ends it for both at the next update.
    ASSERT_TRUE(interactions->TryInteraction(first, second, ZrLabel8("MeetingPoint")));
    ZrInteraction* meeting = interactions->GetCurrentEntityInteraction(second);
    ASSERT_NE(meeting, nullptr);
    const ZrObject* host = meeting->GetEntityInteractionData(first)->GetMeetingObject();
    const ZrObject* guest = meeting->GetEntityInteractionData(second)->GetMeetingObject();
    ASSERT_TRUE(host && guest);
    const std::string hostName = host->GetName().CStr();
    const std::string guestName = guest->GetName().CStr();
    EXPECT_EQ(hostName.rfind("Meeting_", 0), 0u) << hostName;
    EXPECT_NE(hostName.find("_Host"), std::string::npos) << hostName;
    EXPECT_EQ(guestName.substr(0, guestName.find("_Guest")), hostName.substr(0, hostName.find("_Host")))
        << "the host's group";
    meeting->SetEntityReadyToStart(first);
    meeting->SetEntityReadyToStart(second);
    interactions->UpdateInteractions();
    EXPECT_TRUE(meeting->IsStarted());
    const ZrVec3 hostAt = meeting->GetEntityInteractionData(first)->GetMeetingPoint();
    const ZrVec3 guestAt = meeting->GetEntityInteractionData(second)->GetMeetingPoint();
    EXPECT_FLOAT_EQ(first->GetTranslation().m_fX, hostAt.m_fX);
    EXPECT_FLOAT_EQ(first->GetTranslation().m_fY, hostAt.m_fY);
    EXPECT_FLOAT_EQ(second->GetTranslation().m_fX, guestAt.m_fX);
    EXPECT_FLOAT_EQ(second->GetTranslation().m_fY, guestAt.m_fY);
    EXPECT_FLOAT_EQ(std::fabs(hostAt.m_fX), 14.0f) << "a host volume";
    EXPECT_TRUE(interactions->TryTerminateInvolvementInInteraction(second));
    EXPECT_EQ(interactions->GetCurrentEntityInteraction(first), nullptr);
    interactions->UpdateInteractions();
    EXPECT_EQ(interactions->GetInteractionCount(), 0u);
    ASSERT_TRUE(screen->BeginUnload(true));
}

namespace
{
// What one run of the staff's day left where: the staff's places, the chat's meeting points, where the player's walk
// ended and where the start put him, in the order the run reached them.
struct StaffDayRecord
{
    std::vector<f32> m_kPlacements;
    void Add(const ZrVec3& v)
    {
        m_kPlacements.insert(m_kPlacements.end(), {v.m_fX, v.m_fY, v.m_fZ});
    }
};

f32 StaffDayDistance(const ZrVec3& a, const ZrVec3& b)
{
    return std::sqrt((a.m_fX - b.m_fX) * (a.m_fX - b.m_fX) + (a.m_fY - b.m_fY) * (a.m_fY - b.m_fY) +
                     (a.m_fZ - b.m_fZ) * (a.m_fZ - b.m_fZ));
}

// Calls one function of the staff's day script with agent (or director) arguments; false when the call failed.
bool CallStaffDay(ZrScriptObject* script, const char* function, std::initializer_list<ZrRttiArg*> args,
                  ZrRttiGenericType* resultType, ZrRttiArg* result)
{
    std::vector<ZrRttiArg> values(args.size());
    u32 i = 0;
    for (ZrRttiArg* arg : args)
        values[i++] = *arg;
    return script->CallFunction(function, values.data(), u32(values.size()), resultType, result);
}
} // namespace

// End to end on the grounds of a new career: the calendar's morning check runs the staff's day script, which has the
// set-up manager make the coach, the secretary and the physiotherapist from their set-ups, each at his spot and
// place; the script finds the coach by his group in the playground; it starts the coach's chat with a squad player,
// which places the player 1.2 m from the coach along his path over the grounds' graph; the player walks there; the
// chat starts only once both are ready, and it ends when both have left. A second run of the same seed places everyone alike.
TEST_F(PlaygroundScreenTest, TheScriptedDayPutsTheStaffOnTheGroundsAndTheCoachsChatMeetsStartsAndEndsAlikeTwice)
{
    ZrSequenceManagerScope sequences;
    const auto run = [&](StaffDayRecord& record) {
        ZrRandomizer::SeedAll();
        ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
        ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        ZrUpdateContext update;
        const auto step = [&](f32 seconds) {
            for (f32 t = 0.0f; t < seconds - 1e-4f; t += 0.02f) {
                update.SetUpdateTimeDelta(0.02f);
                update.SetRealTime(update.GetRealTime() + 0.02f);
                screen->Update(update);
                ZrEventsManager::Instance()->DispatchQueuedMessages();
                update.IncFrameId();
            }
        };
        ZrLevel* level = screen->GetLevel();
        ZrGameDirector* director = ZrGameDirector::FindInLevel(level);
        ZrInteractionsManager* interactions = ZrInteractionsManager::FindInLevel(level);
        ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
        ZrAiAgentSetupManager* setups = ZrAiAgentSetupManager::FindInLevel(level);
        ASSERT_TRUE(director && interactions && squad && setups);
        EXPECT_EQ(director->GetEntity(ZrLabel8("Coach")), nullptr) << "nobody before the morning check";
        // The morning check asks the set-up manager for them; a script's call runs its creation whole within the
        // call, so they are there after the frame that ran it, whatever the workers' pace.
        step(0.02f);
        EXPECT_TRUE(director->GetEntity(ZrLabel8("Coach")) && director->GetEntity(ZrLabel8("Secretary")) &&
                    director->GetEntity(ZrLabel8("Physiotherapist")))
            << "the staff are there the frame the morning check ran";
        step(0.08f);

        // The staff of the day, each of his own class, at his place.
        const struct
        {
            const char* m_pName;
            ZrRttiVirtualClass* m_pClass;
            const char* m_pPlace;
        } staff[] = {{"Coach", ZrCoachEntity::GetStaticRtti(), "Playground"},
                     {"Secretary", ZrSecretaryEntity::GetStaticRtti(), "Office"},
                     {"Physiotherapist", ZrPhysiotherapistEntity::GetStaticRtti(), "Gym"}};
        for (const auto& member : staff) {
            auto* person = ZrRttiKindCast<ZrPersonEntity>(director->GetEntity(ZrLabel8(member.m_pName)));
            ASSERT_TRUE(person) << member.m_pName << ZrTestLogText(ZrLogger::ERROR);
            EXPECT_EQ(person->GetRtti(), member.m_pClass) << member.m_pName;
            EXPECT_EQ(person->GetCurrentPlace(), ZrLabel8(member.m_pPlace)) << member.m_pName;
            EXPECT_TRUE(person->GetAiComponent() && person->GetAnimationComponent()) << member.m_pName;
            EXPECT_TRUE(person->GetActivity()) << member.m_pName << " stands in the level";
            EXPECT_EQ(setups->GetAiAgentSetupLabel(person->GetLabel()), ZrLabel8(member.m_pName))
                << member.m_pName << " is made by his set-up";
            record.Add(person->GetTranslation());
        }
        auto* coach = ZrRttiKindCast<ZrCoachEntity>(director->GetEntity(ZrLabel8("Coach")));
        ASSERT_TRUE(coach);
        // The morning check makes each of them once a day.
        const i32 coaches = director->GetTotalEntitiesCount("ZrCoachEntity");
        EXPECT_EQ(coaches, 1);
        step(0.1f);
        EXPECT_EQ(director->GetTotalEntitiesCount("ZrCoachEntity"), coaches);

        ZrRefPtr<ZrScriptObject> script(new ZrScriptObject("StaffDay"));
        ASSERT_TRUE(script->Load(ZrPath(u"Scripts\\Gameplay\\Events\\StaffDay.lua")));
        ZrRttiArg directorArg, groupArg, placeArg, coachArg, playerArg, result;
        ZrRttiArg::SetResult(ZrRttiType<ZrGameDirector*>::Get(), &directorArg, &director);
        const ZrString8 group("Coach"), place("Playground");
        ZrRttiArg::SetResult(ZrRttiType<ZrString8>::Get(), &groupArg, &group);
        ZrRttiArg::SetResult(ZrRttiType<ZrString8>::Get(), &placeArg, &place);
        ASSERT_TRUE(CallStaffDay(script.Get(), "FindStaffMember", {&directorArg, &groupArg, &placeArg},
                                 ZrRttiType<ZrObject*>::Get(), &result))
            << ZrTestLogText(ZrLogger::ERROR);
        EXPECT_EQ(*static_cast<ZrObject**>(ZrRttiArg::GetData(&result)), static_cast<ZrObject*>(coach));
        ZrRttiArg::Clear(&result);

        // The script starts the coach's chat with a squad player.
        auto* player = ZrRttiKindCast<ZrPersonEntity>(squad->GetPlayerAt(0));
        ASSERT_TRUE(player);
        ZrAiAgentEntity* coachAgent = coach;
        ZrAiAgentEntity* playerAgent = player;
        ZrRttiArg::SetResult(ZrRttiType<ZrAiAgentEntity*>::Get(), &coachArg, &coachAgent);
        ZrRttiArg::SetResult(ZrRttiType<ZrAiAgentEntity*>::Get(), &playerArg, &playerAgent);
        ASSERT_TRUE(CallStaffDay(script.Get(), "CoachChatsWith", {&coachArg, &playerArg}, ZrRttiType<bool>::Get(),
                                 &result));
        EXPECT_TRUE(*static_cast<bool*>(ZrRttiArg::GetData(&result))) << ZrTestLogText(ZrLogger::ERROR);
        ZrRttiArg::Clear(&result);
        for (ZrRttiArg* arg : {&directorArg, &groupArg, &placeArg, &coachArg, &playerArg})
            ZrRttiArg::Clear(arg);
        ZrInteraction* chat = interactions->GetCurrentEntityInteraction(coach);
        ASSERT_NE(chat, nullptr);
        EXPECT_EQ(interactions->GetCurrentEntityInteraction(player), chat);
        const ZrInteraction::InteractionEntityData* coachData = chat->GetEntityInteractionData(coach);
        const ZrInteraction::InteractionEntityData* playerData = chat->GetEntityInteractionData(player);
        ASSERT_TRUE(coachData && playerData && coachData->HasMeetingDataBeenSet() && playerData->HasMeetingDataBeenSet());
        // The coach meets where he stands; the player 1.2 m from him, facing him.
        const ZrVec3 at = coach->GetTranslation();
        const ZrVec3 meeting = playerData->GetMeetingPoint();
        EXPECT_EQ(coachData->GetMeetingPoint().m_fX, at.m_fX);
        EXPECT_EQ(coachData->GetMeetingPoint().m_fY, at.m_fY);
        EXPECT_NEAR(StaffDayDistance(meeting, at), 1.2f, 1e-4f);
        const ZrVec3 facing = playerData->GetMeetingDirection();
        EXPECT_NEAR(facing.m_fX * (at.m_fX - meeting.m_fX) + facing.m_fY * (at.m_fY - meeting.m_fY) +
                        facing.m_fZ * (at.m_fZ - meeting.m_fZ),
                    1.2f, 1e-4f);
        EXPECT_GT(StaffDayDistance(player->GetTranslation(), meeting), 1.0f) << "he has a way to walk";
        record.Add(meeting);

        // He walks there over the grounds' graph; the chat waits for both.
        ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(player);
        ASSERT_TRUE(ai);
        ASSERT_TRUE(ai->GoToPoint(meeting, true, true, ZrPersonAiComponent::WALK, ZrPersonAiComponent::ADD_TARGET_NODE));
        chat->SetEntityReadyToStart(coach);
        f32 walked = 0.0f;
        step(0.1f);
        EXPECT_TRUE(ai->WillFollowPath());
        // His way runs over the graph's nodes, not straight at the point.
        const std::vector<ZrPathNode::Point>* way = ai->GetCurrentPath();
        ASSERT_TRUE(way);
        EXPECT_TRUE(std::any_of(way->begin(), way->end(), [](const ZrPathNode::Point& point) {
            return point.m_uNavmeshIndex != ZrMobileAiComponent::NO_NODE;
        }));
        while (ai->WillFollowPath() && walked < 60.0f) {
            step(0.1f);
            walked += 0.1f;
        }
        EXPECT_FALSE(ai->WillFollowPath()) << "he arrived within a minute";
        EXPECT_LT(StaffDayDistance(player->GetTranslation(), meeting), 0.5f);
        record.Add(player->GetTranslation());
        record.m_kPlacements.push_back(walked);
        EXPECT_FALSE(chat->IsStarted()) << "the player is not ready yet";
        chat->SetEntityReadyToStart(player);
        step(0.02f);
        EXPECT_TRUE(chat->IsStarted());
        // The start stands him on his meeting point.
        EXPECT_EQ(player->GetTranslation().m_fX, meeting.m_fX);
        EXPECT_EQ(player->GetTranslation().m_fY, meeting.m_fY);
        EXPECT_TRUE(coach->IsInGroup(ZrLabel8("Chatting")) && player->IsInGroup(ZrLabel8("Chatting")));
        record.Add(player->GetTranslation());

        // The player leaves, then the coach: the chat ends with nobody in it.
        EXPECT_TRUE(interactions->TryTerminateInvolvementInInteraction(player));
        EXPECT_FALSE(player->IsInGroup(ZrLabel8("Chatting")));
        if (interactions->GetCurrentEntityInteraction(coach)) {
            EXPECT_TRUE(interactions->TryTerminateInvolvementInInteraction(coach));
        }
        step(0.02f);
        EXPECT_EQ(interactions->GetInteractionCount(), 0u);
        EXPECT_EQ(interactions->GetCurrentEntityInteraction(coach), nullptr);
        EXPECT_FALSE(coach->IsInGroup(ZrLabel8("Chatting")));
        script->CollectGarbage();
        if (ZrScriptManager::Get())
            ZrScriptManager::Get()->ProcessDeferredDestroys();
        ASSERT_TRUE(screen->BeginUnload(true));
    };
    StaffDayRecord first, second;
    run(first);
    if (HasFatalFailure())
        return;
    run(second);
    EXPECT_EQ(first.m_kPlacements, second.m_kPlacements) << "the same seed places everyone alike";
}

// End to end on the grounds of a new career, headless: the calendar's morning check has the set-up manager make the
// grounds' people from their set-ups, each of his own class, named uniquely ("Supporter", "Supporter2"), standing at
// his spot outside every building's "NavCollide" box, once a day; two runs of one seed place them alike.
TEST_F(PlaygroundScreenTest, TheMorningCheckPopulatesTheGroundsFromTheSetUpsWithUniqueNamesOutsideTheBuildings)
{
    const struct
    {
        const char* m_pName;
        const char* m_pSetup;
        ZrRttiVirtualClass* m_pClass;
        f32 m_fX, m_fY;
    } people[] = {{"AssistantManager", "AssistantManager", ZrAssistantManagerEntity::GetStaticRtti(), -80.0f, 44.0f},
                  {"Groundsman", "Groundsman", ZrPersonEntity::GetStaticRtti(), -12.0f, -48.0f},
                  {"NewspaperBoy", "NewspaperBoy", ZrNewspaperBoyEntity::GetStaticRtti(), -22.0f, -48.0f},
                  {"Journalist", "Journalist", ZrJournalistEntity::GetStaticRtti(), 60.0f, -48.0f},
                  {"Supporter", "Supporter", ZrSupporterEntity::GetStaticRtti(), 16.0f, -44.0f},
                  {"Supporter2", "Supporter", ZrSupporterEntity::GetStaticRtti(), 22.0f, -44.0f}};
    const auto run = [&](std::vector<f32>& placed) {
        ZrRandomizer::SeedAll();
        ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
        ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        ZrUpdateContext update;
        const auto step = [&](u32 frames) {
            for (u32 i = 0; i < frames; ++i) {
                update.SetUpdateTimeDelta(0.02f);
                update.SetRealTime(update.GetRealTime() + 0.02f);
                screen->Update(update);
                ZrEventsManager::Instance()->DispatchQueuedMessages();
                update.IncFrameId();
            }
        };
        ZrLevel* level = screen->GetLevel();
        ZrGameDirector* director = ZrGameDirector::FindInLevel(level);
        ZrAiAgentSetupManager* setups = ZrAiAgentSetupManager::FindInLevel(level);
        ASSERT_TRUE(director && setups);
        for (const auto& person : people)
            EXPECT_EQ(director->GetEntity(ZrLabel8(person.m_pName)), nullptr) << person.m_pName;
        step(1);
        // The buildings' obstacle boxes, in the world.
        struct Box
        {
            ZrVec3 m_vMin, m_vMax;
        };
        std::vector<Box> boxes;
        for (const char* name : {"Clubhouse", "Canteen", "Lounge", "Terrace", "GamesRoom", "MediaRoom"}) {
            ZrBuildingEntity* building =
                ZrBuildingEntity::DynamicCast(level->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8(name)));
            ASSERT_TRUE(building && building->GetBuildingModel() && building->GetBuildingModel()->GetSceneGraph());
            const ZrCollisionObject* collision =
                building->GetBuildingModel()->GetSceneGraph()->GetCollisionObject(true);
            ASSERT_TRUE(collision) << name;
            for (u32 i = 0; i < collision->GetElementCount(); ++i) {
                const ZrCollisionObject::Element* element = collision->GetElement(i);
                if (!ZrCollisionObject::HasGroupName(element, ZrString8("NavCollide")))
                    continue;
                for (const auto& volume : ZrCollisionObject::GetVolumes(element, true))
                    if (const auto* box = ZrRttiKindCast<ZrBoxBoundingVolume>(volume.Get())) {
                        const ZrVec3 a = box->GetPointFromBoxCoordinates(-1, -1, -1);
                        const ZrVec3 b = box->GetPointFromBoxCoordinates(1, 1, 1);
                        boxes.push_back(
                            {ZrVec3(std::min(a.m_fX, b.m_fX), std::min(a.m_fY, b.m_fY), std::min(a.m_fZ, b.m_fZ)),
                             ZrVec3(std::max(a.m_fX, b.m_fX), std::max(a.m_fY, b.m_fY), std::max(a.m_fZ, b.m_fZ))});
                    }
            }
        }
        ASSERT_EQ(boxes.size(), 6u);
        for (const auto& person : people) {
            auto* agent = ZrRttiKindCast<ZrAiAgentEntity>(director->GetEntity(ZrLabel8(person.m_pName)));
            ASSERT_TRUE(agent) << person.m_pName << ZrTestLogText(ZrLogger::ERROR);
            EXPECT_EQ(agent->GetRtti(), person.m_pClass) << person.m_pName;
            EXPECT_EQ(setups->GetAiAgentSetupLabel(agent->GetLabel()), ZrLabel8(person.m_pSetup)) << person.m_pName;
            EXPECT_TRUE(agent->GetActivity()) << person.m_pName << " stands in the level";
            const ZrVec3 at = agent->GetTranslation();
            EXPECT_NEAR(at.m_fX, person.m_fX, 0.01f) << person.m_pName;
            EXPECT_NEAR(at.m_fY, person.m_fY, 0.01f) << person.m_pName;
            for (const Box& box : boxes)
                EXPECT_FALSE(at.m_fX >= box.m_vMin.m_fX && at.m_fX <= box.m_vMax.m_fX && at.m_fY >= box.m_vMin.m_fY &&
                             at.m_fY <= box.m_vMax.m_fY)
                    << person.m_pName << " inside a building";
            placed.insert(placed.end(), {at.m_fX, at.m_fY, at.m_fZ});
        }
        auto* boy = ZrRttiKindCast<ZrPersonEntity>(director->GetEntity(ZrLabel8("NewspaperBoy")));
        ASSERT_TRUE(boy);
        EXPECT_EQ(boy->GetGenderType(), ZrLabel8("Kids"));
        // Once a day: later frames make nobody again.
        EXPECT_EQ(director->GetTotalEntitiesCount("ZrSupporterEntity"), 2);
        step(5);
        EXPECT_EQ(director->GetTotalEntitiesCount("ZrSupporterEntity"), 2);
        EXPECT_EQ(director->GetEntity(ZrLabel8("Supporter3")), nullptr);
        ASSERT_TRUE(screen->BeginUnload(true));
    };
    std::vector<f32> first, second;
    run(first);
    run(second);
    ASSERT_EQ(first.size(), std::size(people) * 3);
    EXPECT_EQ(first, second) << "two runs of one seed place them alike";
}

// The car park's barrier stands on the grounds with its arm "D_Barrier" level across the south path; opened, the arm
// turns up about its hinge over ZR_BARRIER_MOV_LENGTH seconds until it stands on end, and closed it comes down again,
// its hinge staying where the model puts it.
TEST_F(PlaygroundScreenTest, TheCarParksBarrierStandsItsArmOnEndWhenOpenedAndLaysItDownWhenClosed)
{
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    ZrUpdateContext update;
    for (u32 frame = 0; frame < 3; ++frame) {
        update.SetUpdateTimeDelta(0.02f);
        update.SetRealTime(update.GetRealTime() + 0.02f);
        screen->Update(update);
        update.IncFrameId();
    }
    auto* barrier = ZrRttiKindCast<ZrCheckpointBarrierEntity>(
        screen->GetLevel()->GetGameplayInterpreter()->GetLevelObject(ZrLabel8("CarParkBarrier")));
    ASSERT_NE(barrier, nullptr);
    ASSERT_TRUE(barrier->GetSceneObject());
    ZrSceneGraphNode* arm = barrier->GetSceneObject()->GetSceneGraphNode(ZrString8("D_Barrier"));
    ASSERT_NE(arm, nullptr);
    // The arm runs from its hinge against its node's second axis: along -y while down, up the z axis when raised.
    const auto along = [&] {
        const ZrMat3 rotation = arm->GetLocalTransform().GetRotation();
        return ZrVec3(-rotation[1], -rotation[4], -rotation[7]);
    };
    const auto hinge = [&] { return arm->GetLocalTransform().m_vTranslation; };
    EXPECT_EQ(barrier->GetBarrierState(), ZrCheckpointBarrierEntity::BARRIER_DOWN);
    EXPECT_NEAR(along().m_fY, -1.0f, 1e-5f);
    EXPECT_NEAR(hinge().m_fZ, 0.9f, 1e-5f);

    ASSERT_TRUE(barrier->OpenBarrier());
    barrier->Advance(100.0f);
    barrier->Advance(101.0f);
    EXPECT_EQ(barrier->GetBarrierState(), ZrCheckpointBarrierEntity::BARRIER_MOVING_UP);
    EXPECT_NEAR(along().m_fY, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(along().m_fZ, std::sqrt(0.5f), 1e-4f);
    barrier->Advance(102.01f);
    EXPECT_EQ(barrier->GetBarrierState(), ZrCheckpointBarrierEntity::BARRIER_UP);
    EXPECT_NEAR(along().m_fZ, 1.0f, 1e-4f);
    EXPECT_NEAR(along().m_fY, 0.0f, 1e-4f);

    ASSERT_TRUE(barrier->CloseBarrier());
    barrier->Advance(103.0f);
    barrier->Advance(105.01f);
    EXPECT_EQ(barrier->GetBarrierState(), ZrCheckpointBarrierEntity::BARRIER_DOWN);
    EXPECT_NEAR(along().m_fY, -1.0f, 1e-4f);
    EXPECT_NEAR(along().m_fZ, 0.0f, 1e-4f);
    EXPECT_NEAR(hinge().m_fX, 0.0f, 1e-4f);
    EXPECT_NEAR(hinge().m_fY, 0.0f, 1e-4f);
    EXPECT_NEAR(hinge().m_fZ, 0.9f, 1e-4f);
    ASSERT_TRUE(screen->BeginUnload(true));
}

// The squad's players stand on the grounds in their stance, which plays looped on each one's controller manager; one
// told to run switches to the run, and within a tenth of a second his pelvis has moved in the world (where his skin is
// drawn from), measured from his own place; another, carried and put down by the grounds' drag and drop, plays the
// lift, the hanging, the fall and the landing and stands again.
TEST_F(PlaygroundScreenTest, TheSquadsPlayersStandInTheirStanceOneRunsAndOneIsLiftedDroppedAndStandsAgain)
{
    // The engine application's sequence manager, which loads the people's keyframe files.
    ZrSequenceManagerScope sequences;
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(screen->GetLevel());
    ASSERT_TRUE(squad);
    ASSERT_GT(squad->GetNumPlayers(), 10u);
    ZrUpdateContext update;
    const auto step = [&](f32 seconds) {
        for (f32 t = 0.0f; t < seconds - 1e-4f; t += 0.02f) {
            update.SetUpdateTimeDelta(0.02f);
            update.SetRealTime(update.GetRealTime() + 0.02f);
            screen->Update(update);
            ZrEventsManager::Instance()->DispatchQueuedMessages();
            update.IncFrameId();
        }
    };
    step(0.2f);
    for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
        auto* person = ZrRttiKindCast<ZrPersonEntity>(squad->GetPlayerAt(i));
        ASSERT_TRUE(person) << i;
        ZrPersonAnimationComponent* animation = person->GetAnimationComponent();
        ASSERT_TRUE(animation && animation->GetControllerManager()) << i;
        EXPECT_EQ(animation->GetCurrentAnimation(), ZrLabel8("STANCE")) << i;
        EXPECT_TRUE(animation->IsStanding()) << i;
        ZrEngineControllerSequence* looped = animation->GetLoopedSequence();
        ASSERT_TRUE(looped) << i << " his stance loops";
        EXPECT_EQ(animation->GetActiveSequence(), looped) << i;
    }

    auto* runner = ZrRttiKindCast<ZrPersonEntity>(squad->GetPlayerAt(0));
    ZrPersonAnimationComponent* animation = runner->GetAnimationComponent();
    ZrSceneGraphNode* pelvis = runner->GetSceneGraphNode(ZrString8("Bip01 Pelvis"));
    ASSERT_TRUE(pelvis && pelvis->GetEngineObject());
    // Where the pelvis stands in the world, taken from his own place so that his walking does not count.
    const auto inBody = [&]() {
        const ZrTransform root = runner->GetSceneGraphRoot()->GetWorldTransform();
        return root.Inverse() * pelvis->GetWorldTransform();
    };
    const ZrTransform standing = inBody();
    ASSERT_TRUE(animation->PlayRun());
    EXPECT_EQ(animation->GetCurrentAnimation(), ZrLabel8("RUN"));
    EXPECT_FALSE(animation->IsStanding());
    step(0.1f);
    const ZrTransform running = inBody();
    const ZrVec3 a = running.m_vTranslation, b = standing.m_vTranslation;
    f32 worldMoved = std::sqrt((a.m_fX - b.m_fX) * (a.m_fX - b.m_fX) + (a.m_fY - b.m_fY) * (a.m_fY - b.m_fY) +
                               (a.m_fZ - b.m_fZ) * (a.m_fZ - b.m_fZ));
    for (u32 r = 0; r < 3; ++r)
        for (u32 c = 0; c < 3; ++c)
            worldMoved = std::max(worldMoved, std::fabs(running.m_mRotation.m.m_aMatrix[3 * r + c] -
                                                          standing.m_mRotation.m.m_aMatrix[3 * r + c]));
    EXPECT_GT(worldMoved, 1e-3f) << "his pelvis moves in the world, where his skin is drawn";
    // A player's AI places him (he walks by no root motion): over more than a cycle of his run his "Bip01" stays on
    // his entity, which stays where it is, instead of running ahead of it and snapping back at each loop.
    ZrSceneGraphNode* hips = runner->GetSceneGraphNode(ZrString8("Bip01"));
    ASSERT_TRUE(hips);
    EXPECT_FALSE(animation->MovesByRootMotion());
    const ZrVec3 before = runner->GetTranslation();
    for (u32 i = 0; i < 60; ++i) {
        step(0.02f);
        const ZrVec3 at = runner->GetTranslation(), skeleton = hips->GetWorldTransform().m_vTranslation;
        ASSERT_LT(std::hypot(skeleton.m_fX - at.m_fX, skeleton.m_fY - at.m_fY), 1e-3f) << "step " << i;
        ASSERT_LT(std::hypot(at.m_fX - before.m_fX, at.m_fY - before.m_fY), 1e-4f) << "step " << i;
    }
    EXPECT_EQ(animation->GetCurrentAnimation(), ZrLabel8("RUN"));

    // Another, taken by the cursor through the grounds' drag and drop (a click on him makes him its candidate, his
    // planner accepts, it asks his AI to be carried), is lifted, hangs, falls when put down, lands and stands again.
    auto* lifted = ZrRttiKindCast<ZrPersonEntity>(squad->GetPlayerAt(1));
    ZrLevel* level = screen->GetLevel();
    auto* drag = static_cast<ZrDragAndDropComponent*>(level->GetComponentByRtti(ZrDragAndDropComponent::GetStaticRtti()));
    ASSERT_TRUE(drag);
    EXPECT_TRUE(level->GetComponentByRtti(ZrSupporterReactionComponent::GetStaticRtti()))
        << "the stand's supporters hear the cursor";
    ASSERT_TRUE(ZrPersonAiComponent::FindIn(lifted));
    // His own planner answers: the day his set-up gives him lets the manager lift him. The people's behaviours are
    // read for him alone here (the others keep standing), and forgotten after.
    struct BehavioursScope
    {
        bool m_bRead = !ZrGomapSpecsLibrary::Instance().FindBehaviour(ZrLabel8("FollowTheDay"));
        ~BehavioursScope()
        {
            if (m_bRead)
                ZrGomapSpecsLibrary::Instance().Clear();
        }
    } behaviours;
    if (behaviours.m_bRead) {
        ASSERT_TRUE(ZrGomapSpecsLibrary::Instance().Load(ZrPath(u"Scripts\\Gameplay\\People")));
    }
    ASSERT_TRUE(lifted->GetGomap());
    lifted->InitialiseGomap(ZrLabel8("FollowTheDay"));
    ASSERT_EQ(lifted->GetGomap()->GetBehaviourLabel(), ZrLabel8("FollowTheDay"));
    ZrPersonAnimationComponent* carried = lifted->GetAnimationComponent();
    const auto playing = [carried]() {
        const ZrEngineControllerSequence* active = carried->GetActiveSequence();
        return std::string(active && active->GetSequenceData() ? active->GetSequenceData()->GetName().CStr() : "");
    };
    std::vector<std::string> seen;
    const auto see = [&]() {
        const std::string name = playing();
        for (const char* phase : {"DRAG_S_N", "DRAG_0_N", "DROP_0_N", "DROP_E_N", "STANCE"})
            if (name.find(phase) != std::string::npos && (seen.empty() || seen.back() != phase))
                seen.push_back(phase);
    };
    using PA = ZrPersonAnimationComponent;
    drag->AddCandidate(lifted);
    drag->Step(0.0f);
    ASSERT_EQ(drag->GetCarried().size(), 1u) << "the drag and drop carries him";
    EXPECT_EQ(drag->GetCarried()[0].Get(), lifted);
    EXPECT_EQ(carried->GetTaskState(), u32(PA::TASK_STATE_DRAG));
    see();
    for (u32 i = 0; i < 100 && carried->GetStepIndex() == 0; ++i) {
        step(0.02f);
        see();
    }
    step(0.2f);
    see();
    EXPECT_EQ(carried->GetTaskState(), u32(PA::TASK_STATE_DRAG)) << "he hangs while held";
    // Put down where the cursor is: his AI is given the drop point.
    drag->DropAll();
    EXPECT_TRUE(drag->GetCarried().empty());
    EXPECT_EQ(carried->GetTaskState(), u32(PA::TASK_STATE_DROP));
    see();
    for (u32 i = 0; i < 250 && carried->GetTaskState() != PA::TASK_STATE_XML_LOADED; ++i) {
        step(0.02f);
        see();
    }
    EXPECT_EQ(seen, std::vector<std::string>({"DRAG_S_N", "DRAG_0_N", "DROP_0_N", "DROP_E_N", "STANCE"}));
    EXPECT_EQ(carried->GetTaskState(), u32(PA::TASK_STATE_XML_LOADED)) << "landed";
    EXPECT_TRUE(carried->IsStanding()) << "stands again";
    ASSERT_TRUE(screen->BeginUnload(true));
}

// The club flag beside the pitch plays, from the level's start, the generated sequence its simple animation component
// holds under the tag "wave": its flag node sways about the pole 25 degrees each way and back, on the sequence's clock.
TEST_F(PlaygroundScreenTest, TheClubFlagSwaysItsFlagByItsGeneratedSequenceTaggedWave)
{
    ZrSequenceManagerScope sequences;
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    ZrSceneObject* model = screen->GetLevel()->FindEntityByName(ZrString8("ClubFlag_Model"));
    ASSERT_TRUE(model && model->GetEntity());
    ZrEntity* flag = model->GetEntity();
    auto* animation = static_cast<ZrSimpleAnimationComponent*>(
        flag->GetComponentByRtti(ZrSimpleAnimationComponent::GetStaticRtti()));
    ASSERT_TRUE(animation);
    EXPECT_TRUE(animation->GetSequencePath(ZrLabel8("wave")) == ZrPath(u"Anim\\Props\\ClubFlag_Wave.kf"));
    ZrUpdateContext update;
    const auto step = [&] {
        update.SetUpdateTimeDelta(0.04f);
        update.SetRealTime(update.GetRealTime() + 0.04f);
        screen->Update(update);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        update.IncFrameId();
    };
    // It starts once its model has made its meshes, whose nodes its controller manager then binds.
    step();
    ZrEngineControllerSequence* sequence = animation->GetActiveSequence();
    ASSERT_TRUE(sequence) << "it plays from the start";
    ASSERT_TRUE(sequence->GetSequenceData());
    EXPECT_EQ(sequence->GetSequenceData()->GetName(), ZrString8("ClubFlag_Wave"));
    ZrSceneGraphNode* cloth = model->GetSceneGraphNode(ZrString8("D_Flag"));
    ASSERT_TRUE(cloth && cloth->GetEngineObject());
    f32 lowest = 0.0f, highest = 0.0f;
    for (u32 frame = 0; frame < 110; ++frame) {
        step();
        // The keys: 0 at 0 s, 25 at 1 s, 0 at 2 s, -25 at 3 s, 0 at 4 s, turned about the pole (z).
        const f32 t = std::fmod(sequence->GetCurrentTime(), 4.0f);
        const f32 expected = t < 1.0f ? 25.0f * t : t < 3.0f ? 25.0f * (2.0f - t) : 25.0f * (t - 4.0f);
        // The engine node the flag's sequence poses.
        const ZrMat3 r = ZrTransform::FromEngine(cloth->GetEngineObject()->GetLocalTransform()).GetRotation();
        const f32 degrees = std::atan2(r[3], r[0]) * 180.0f / 3.14159265f;
        EXPECT_NEAR(std::fabs(degrees), std::fabs(expected), 1.5f) << "at " << t;
        EXPECT_NEAR(r[8], 1.0f, 1e-4f) << "about the pole";
        lowest = std::min(lowest, degrees);
        highest = std::max(highest, degrees);
    }
    EXPECT_GT(highest, 23.0f);
    EXPECT_LT(lowest, -23.0f) << "both ways";
    ASSERT_TRUE(screen->BeginUnload(true));
}

// The main pitch's four corner flags start, from the level's start, the sequence manager's looped "CornerFlag_Sway"
// through their animation components: each flag node sways about its post up to 12 degrees each way, the loop going on.
TEST_F(PlaygroundScreenTest, TheCornerFlagsSwayByTheSequenceManagersLoopedSequence)
{
    ZrSequenceManagerScope sequences;
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_TRUE(ZrCheckCornerFlagsSway(
        screen->GetLevel(), [&](ZrUpdateContext& update) { screen->Update(update); }))
        << ZrTestLogText(ZrLogger::WARNING);
    ASSERT_TRUE(screen->BeginUnload(true));
}

// On a rainy day the weather manager writes the rain into the weather lines: the grounds' rain line reads 1 and shows
// the puddles (at 0 it hides them), the rainy document's precipitation layer keeps its rain on the camera; the car park's gate opens and
// closes by its generated sequences through the level's sequence manager, its leaf at each sequence's last key.
TEST_F(PlaygroundScreenTest, OnARainyDayThePuddlesShowTheRainFollowsTheCameraAndTheGateSwingsByItsSequences)
{
    struct Scope
    {
        bool m_bOwn = !ZrSequenceManager::Instance() && ZrSequenceManager::Create();
        Scope()
        {
            ZrSettings::SetStringValue("WEATHER_MANAGER_DEFAULT_WEATHERS", ZrSettings::RIGHTS_CONFIG,
                                       ZrConstString8("3"));
        }
        ~Scope()
        {
            ZrSettings::SetStringValue("WEATHER_MANAGER_DEFAULT_WEATHERS", ZrSettings::RIGHTS_CONFIG,
                                       ZrConstString8(""));
            if (m_bOwn)
                ZrSequenceManager::Destroy();
        }
    } scope;
    g_fWeatherLineRain = 0.0f;
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_EQ(g_fWeatherLineRain, 1.0f) << "the day's weather is rainy";
    ZrLevel* level = screen->GetLevel();
    ZrGameplayInterpreter* names = level->GetGameplayInterpreter();
    ZrUpdateContext update;
    const auto step = [&](f32 seconds) {
        update.SetUpdateTimeDelta(seconds);
        update.SetRealTime(update.GetRealTime() + seconds);
        screen->Update(update);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        update.IncFrameId();
    };
    step(0.04f);
    step(0.04f);

    auto* rain = ZrRttiKindCast<ZrWeatherLine>(names->TryGetLevelObject(ZrLabel8("RainLine")));
    ASSERT_TRUE(rain);
    EXPECT_EQ(rain->GetValue(update), 1.0f);
    auto* puddles = ZrRttiKindCast<ZrModel>(level->FindEntityByName(ZrString8("Puddles_Model")));
    ASSERT_TRUE(puddles);
    ASSERT_EQ(puddles->GetMeshes().size(), 4u);
    auto* puddlesSwitch = ZrRttiKindCast<ZrMeshVisibilitySwitch>(names->TryGetLevelObject(ZrLabel8("PuddlesSwitch")));
    ASSERT_TRUE(puddlesSwitch);
    EXPECT_EQ(puddlesSwitch->GetStateCode(), ZrSwitchObject::STATE_ON);
    // Dried, the line at its lowest mark switches them off and hides them.
    g_fWeatherLineRain = 0.0f;
    step(0.04f);
    EXPECT_EQ(rain->GetValue(update), 0.0f);
    EXPECT_EQ(puddlesSwitch->GetStateCode(), ZrSwitchObject::STATE_OFF);
    for (ZrMesh* mesh : puddles->GetMeshes())
        EXPECT_FALSE(mesh->IsVisible()) << "a dry day hides them";
    g_fWeatherLineRain = 1.0f;
    step(0.04f);
    for (ZrMesh* mesh : puddles->GetMeshes())
        EXPECT_TRUE(mesh->IsVisible()) << "wet again";
    for (ZrMesh* mesh : puddles->GetMeshes())
        EXPECT_TRUE(mesh->IsVisible()) << "a wet day shows the puddles";

    // The rainy document's entity: the rain around the camera.
    ZrEntity* weather = nullptr;
    for (const char* name : {"Weather", "Weather_Rainy"})
        if (!weather)
            weather = ZrRttiKindCast<ZrEntity>(names->TryGetLevelObject(ZrLabel8(name)));
    ASSERT_TRUE(weather);
    auto* layer = static_cast<ZrPrecipitationLayer*>(weather->GetComponentByRtti(ZrPrecipitationLayer::GetStaticRtti()));
    ASSERT_TRUE(layer);
    ZrCamera* camera = level->GetActiveCamera();
    ASSERT_TRUE(camera && camera->GetEnCamera());
    const EnPoint3& eye = camera->GetEnCamera()->GetWorldTranslate();
    EXPECT_NEAR(layer->GetLastCameraPosition().m_fX, eye.m_fX, 1e-3f);
    EXPECT_NEAR(layer->GetLastCameraPosition().m_fY, eye.m_fY, 1e-3f);
    EXPECT_NEAR(layer->GetLastCameraPosition().m_fZ, eye.m_fZ, 1e-3f);
    const ZrVec3 centre = weather->GetTranslation();
    EXPECT_NEAR(centre.m_fX, eye.m_fX, 1e-3f);
    EXPECT_NEAR(centre.m_fY, eye.m_fY, 1e-3f);
    EXPECT_NEAR(centre.m_fZ, eye.m_fZ, 1e-3f);

    // The gate: open, then closed again, each sequence ending on its last key (a quarter turn about the vertical, then
    // none).
    auto* gate = ZrRttiKindCast<ZrEntity>(names->TryGetLevelObject(ZrLabel8("CarParkGate")));
    ASSERT_TRUE(gate && gate->GetSceneObject());
    auto* animation =
        static_cast<ZrAnimationComponent*>(gate->GetComponentByRtti(ZrAnimationComponent::GetStaticRtti()));
    ASSERT_TRUE(animation && animation->GetPlayer()) << ZrTestLogText(ZrLogger::WARNING);
    ZrSceneGraphNode* leaf = gate->GetSceneObject()->GetSceneGraphNode(ZrString8("D_Gate"));
    ASSERT_TRUE(leaf && leaf->GetEngineObject());
    const auto turn = [&] {
        const ZrMat3 r = ZrTransform::FromEngine(leaf->GetEngineObject()->GetLocalTransform()).GetRotation();
        return std::atan2(r[3], r[0]) * 180.0f / 3.14159265f;
    };
    EXPECT_NEAR(turn(), 0.0f, 1e-3f) << "closed at the start";
    ASSERT_TRUE(animation->SetTargetSequence(ZrLabel8("Gate_Open")));
    EXPECT_TRUE(animation->GetPlayer()->GetCurrentLabel() == ZrLabel8("Gate_Open"));
    f32 halfway = 0.0f;
    for (u32 frame = 0; frame < 60; ++frame) {
        step(0.04f);
        if (frame == 24)
            halfway = turn();
    }
    EXPECT_GT(halfway, 40.0f);
    EXPECT_LT(halfway, 60.0f);
    const ZrMat3 open = ZrTransform::FromEngine(leaf->GetEngineObject()->GetLocalTransform()).GetRotation();
    // The last key: x to y, y to -x, about z; held by the chained open pose. Within 1e-3: the engine's slerp ends in
    // its fast normalisation, 3.6e-4 short of a unit quaternion at the key.
    EXPECT_TRUE(animation->GetPlayer()->GetCurrentLabel() == ZrLabel8("Gate_Opened"));
    const f32 last[9] = {0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    for (u32 i = 0; i < 9; ++i)
        EXPECT_NEAR(open[i], last[i], 1e-3f) << i;
    ASSERT_TRUE(animation->SetTargetSequence(ZrLabel8("Gate_Close")));
    for (u32 frame = 0; frame < 80; ++frame)
        step(0.04f);
    EXPECT_TRUE(animation->GetPlayer()->GetCurrentLabel() == ZrLabel8("Gate_Closed"));
    EXPECT_NEAR(turn(), 0.0f, 1e-2f) << "closed again";
    EXPECT_FALSE(level->FindEntityByName(ZrString8("Lightning_Light"))) << "no lightning on a rainy day";
    ASSERT_TRUE(screen->BeginUnload(true));
    g_fWeatherLineRain = 0.0f;
}

// On a snowy day the weather manager writes the snow into the weather lines: the grounds' snow line reads 1 and its
// switch shows every building's snow cap, the wet roofs hidden; with rain instead the wet roofs show and the caps go.
TEST_F(PlaygroundScreenTest, OnASnowyDayTheSnowLineCapsEveryRoofAndTheRainWetsThemInstead)
{
    struct Scope
    {
        Scope()
        {
            ZrSettings::SetStringValue("WEATHER_MANAGER_DEFAULT_WEATHERS", ZrSettings::RIGHTS_CONFIG,
                                       ZrConstString8("5"));
        }
        ~Scope()
        {
            ZrSettings::SetStringValue("WEATHER_MANAGER_DEFAULT_WEATHERS", ZrSettings::RIGHTS_CONFIG,
                                       ZrConstString8(""));
            g_fWeatherLineRain = 0.0f;
            g_fWeatherLineSnow = 0.0f;
        }
    } scope;
    g_fWeatherLineRain = 1.0f;
    g_fWeatherLineSnow = 0.0f;
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_EQ(g_fWeatherLineSnow, 1.0f) << "the day's weather is snowy";
    EXPECT_EQ(g_fWeatherLineRain, 0.0f);
    ZrLevel* level = screen->GetLevel();
    ZrGameplayInterpreter* names = level->GetGameplayInterpreter();
    ZrUpdateContext update;
    const auto step = [&]() {
        update.SetUpdateTimeDelta(0.04f);
        update.SetRealTime(update.GetRealTime() + 0.04f);
        screen->Update(update);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        update.IncFrameId();
    };
    step();
    step();
    auto* snow = ZrRttiKindCast<ZrWeatherLine>(names->TryGetLevelObject(ZrLabel8("SnowLine")));
    ASSERT_TRUE(snow);
    EXPECT_EQ(snow->GetValue(update), 1.0f);
    auto* caps = ZrRttiKindCast<ZrMeshVisibilitySwitch>(names->TryGetLevelObject(ZrLabel8("SnowCapsSwitch")));
    ASSERT_TRUE(caps);
    EXPECT_EQ(caps->GetStateCode(), ZrSwitchObject::STATE_ON);
    std::vector<std::pair<ZrMesh*, ZrMesh*>> roofs; // wet, snow
    for (const char* building : {"Clubhouse", "Canteen", "Lounge", "Terrace", "GamesRoom", "MediaRoom"}) {
        const std::string name(building);
        auto* model = ZrRttiKindCast<ZrModel>(level->FindEntityByName(ZrString8((name + "_Model").c_str())));
        ASSERT_TRUE(model) << building;
        ZrMesh* wet = model->GetMeshByName(ZrString8((name + "_RoofWetMesh").c_str()));
        ZrMesh* cap = model->GetMeshByName(ZrString8((name + "_RoofSnowMesh").c_str()));
        ASSERT_TRUE(wet && cap) << building;
        roofs.emplace_back(wet, cap);
    }
    for (const auto& roof : roofs) {
        EXPECT_TRUE(roof.second->IsVisible()) << roof.second->GetName().CStr() << " on a snowy day";
        EXPECT_FALSE(roof.first->IsVisible()) << roof.first->GetName().CStr() << " on a snowy day";
    }
    g_fWeatherLineSnow = 0.0f;
    g_fWeatherLineRain = 1.0f;
    step();
    EXPECT_EQ(caps->GetStateCode(), ZrSwitchObject::STATE_OFF);
    for (const auto& roof : roofs) {
        EXPECT_FALSE(roof.second->IsVisible()) << roof.second->GetName().CStr() << " in the rain";
        EXPECT_TRUE(roof.first->IsVisible()) << roof.first->GetName().CStr() << " in the rain";
    }
    ASSERT_TRUE(screen->BeginUnload(true));
}

// The season line follows the game date: the trees take their colours of the month's mark (October's russet,
// January's bare grey-brown) and a month between two marks blends them by its place between them.
TEST_F(PlaygroundScreenTest, TheSeasonLineGivesTheTreesTheColoursOfTheMonth)
{
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    ZrLevel* level = screen->GetLevel();
    ASSERT_TRUE(level->GetGameTimer() && ZrTreesManager::GetInstance());
    ZrUpdateContext update;
    update.SetUpdateTimeDelta(0.04f);
    const struct
    {
        u32 m_uMonth;
        f32 m_afColour[3];
    } rows[] = {{10, {1.0f, 0.7f, 0.35f}},
                {1, {0.62f, 0.58f, 0.52f}},
                // February: a third of the way from January's mark to April's.
                {2, {0.62f + (0.85f - 0.62f) / 3, 0.58f + (1.0f - 0.58f) / 3, 0.52f + (0.75f - 0.52f) / 3}}};
    for (const auto& row : rows) {
        level->GetGameTimer()->SetDate(ZrDate(2027, row.m_uMonth, 10, 12));
        for (u32 frame = 0; frame < 2; ++frame) {
            screen->UpdateStep(update);
            update.IncFrameId();
        }
        const f32* colour = ZrTreesManager::GetInstance()->GetRenderInfo().m_afProjectedColour;
        for (u32 i = 0; i < 3; ++i)
            EXPECT_NEAR(colour[i], row.m_afColour[i], 2e-3f) << "month " << row.m_uMonth << ", channel " << i;
    }
    ASSERT_TRUE(screen->BeginUnload(true));
}

// On a stormy day the stormy document places the rain around the camera and the storm's lightning document the
// lightning, a level object whose sky light lights what the sun lights: it goes dark at the first update, flashes on
// after a dark spell of 4 to 12 s for 0.1 to 0.3 s, then goes dark again, by the screen's clock.
TEST_F(PlaygroundScreenTest, OnAStormyDayTheLightningsSkyLightFlashesByItsIntervals)
{
    struct Scope
    {
        Scope()
        {
            ZrSettings::SetStringValue("WEATHER_MANAGER_DEFAULT_WEATHERS", ZrSettings::RIGHTS_CONFIG,
                                       ZrConstString8("4"));
        }
        ~Scope()
        {
            ZrSettings::SetStringValue("WEATHER_MANAGER_DEFAULT_WEATHERS", ZrSettings::RIGHTS_CONFIG,
                                       ZrConstString8(""));
            g_fWeatherLineRain = 0.0f;
        }
    } scope;
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_EQ(g_fWeatherLineRain, 1.0f) << "a storm rains";
    ZrLevel* level = screen->GetLevel();
    auto* light = ZrRttiKindCast<ZrLight>(level->FindEntityByName(ZrString8("Lightning_Light")));
    ASSERT_TRUE(light && light->GetEntity()) << ZrTestLogText(ZrLogger::WARNING);
    ZrEntity* rain = ZrRttiKindCast<ZrEntity>(level->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8("Weather")));
    EXPECT_TRUE(rain && rain->GetComponentByRtti(ZrPrecipitationLayer::GetStaticRtti())) << "the storm's rain";
    auto* lightning = static_cast<ZrLightningComponent*>(
        light->GetEntity()->GetComponentByRtti(ZrLightningComponent::GetStaticRtti()));
    ASSERT_TRUE(lightning);
    ZrEntity* grounds = level->GetMainActivity()->FindEntityByName(ZrString8("Grounds"));
    ASSERT_TRUE(grounds && grounds->GetSceneObject());
    EXPECT_TRUE(light->IsAffectedObject(grounds->GetSceneObject())) << "the flash lights the grounds";
    auto* sun = ZrRttiKindCast<ZrLight>(level->FindEntityByName(ZrString8("Sun")));
    ASSERT_TRUE(sun);
    EXPECT_EQ(light->GetAffectedObjectCount(), sun->GetAffectedObjectCount()) << "what the sun lights";
    EnLight* engine = light->GetEngineEffect() ? EnDynamicCast<EnLight>(light->GetEngineEffect()) : nullptr;
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->GetDimmer(), 1.0f) << "lit before its first update";

    constexpr f32 STEP = 0.05f;
    ZrUpdateContext update;
    update.SetUpdateTimeDelta(STEP);
    f32 now = 0.0f;
    const auto step = [&] {
        screen->UpdateStep(update);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        update.IncFrameId();
        now += STEP;
    };
    // Steps until the dimmer leaves the value, at most the given time: the time it took.
    const auto spell = [&](f32 dimmer, f32 most) {
        const f32 start = now;
        while (engine->GetDimmer() == dimmer && now - start < most)
            step();
        return now - start;
    };
    step();
    ASSERT_EQ(engine->GetDimmer(), 0.0f) << "dark at the first update";
    const f32 dark = spell(0.0f, 13.0f);
    EXPECT_GE(dark, 4.0f - STEP);
    EXPECT_LE(dark, 12.0f + STEP);
    ASSERT_EQ(engine->GetDimmer(), 1.0f) << "a flash at the light's own intensity";
    const f32 flash = spell(1.0f, 1.0f);
    EXPECT_GE(flash, 0.1f - STEP);
    EXPECT_LE(flash, 0.3f + STEP);
    EXPECT_EQ(engine->GetDimmer(), 0.0f) << "dark again";
    ASSERT_TRUE(screen->BeginUnload(true));
}

// On a foggy day the foggy document's fog controller stands on the grounds: its fog points follow the fog line to the
// thick fog's depth and colour, its property is on the buildings, and the trees' fog starts that far into the camera's
// range.
TEST_F(PlaygroundScreenTest, OnAFoggyDayTheFogControllerFogsTheBuildingsAndTheTreesToTheThickFogsDepth)
{
    struct Scope
    {
        Scope()
        {
            ZrSettings::SetStringValue("WEATHER_MANAGER_DEFAULT_WEATHERS", ZrSettings::RIGHTS_CONFIG,
                                       ZrConstString8("2"));
        }
        ~Scope()
        {
            ZrSettings::SetStringValue("WEATHER_MANAGER_DEFAULT_WEATHERS", ZrSettings::RIGHTS_CONFIG,
                                       ZrConstString8(""));
            g_fWeatherLineFog = 0.0f;
        }
    } scope;
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_EQ(g_fWeatherLineFog, 1.0f) << "the day's weather is foggy";
    ZrLevel* level = screen->GetLevel();
    ZrGameplayInterpreter* names = level->GetGameplayInterpreter();
    ZrUpdateContext update;
    for (u32 frame = 0; frame < 2; ++frame) {
        update.SetUpdateTimeDelta(0.04f);
        update.SetRealTime(update.GetRealTime() + 0.04f);
        screen->Update(update);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        update.IncFrameId();
    }
    ZrFogController* fog = nullptr;
    for (const char* name : {"Weather", "Weather_Foggy"})
        if (!fog)
            fog = ZrRttiKindCast<ZrFogController>(names->TryGetLevelObject(ZrLabel8(name)));
    ASSERT_TRUE(fog);
    EXPECT_TRUE(fog->IsEnabled());
    EXPECT_NEAR(fog->GetDepth(), 0.9f, 1e-5f);
    const ZrColor color = fog->GetColor();
    EXPECT_NEAR(color.GetR(), 0.72f, 1e-5f);
    EXPECT_NEAR(color.GetG(), 0.76f, 1e-5f);
    EXPECT_NEAR(color.GetB(), 0.80f, 1e-5f);
    auto* clubhouse = ZrRttiKindCast<ZrEntity>(names->TryGetLevelObject(ZrLabel8("Clubhouse")));
    ASSERT_TRUE(clubhouse && clubhouse->GetSceneObject() && clubhouse->GetSceneObject()->GetSceneGraphRoot());
    EnAVObject* root = clubhouse->GetSceneObject()->GetSceneGraphRoot()->GetEngineObject();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetProperty(EnProperty::FOG), fog->GetFogProperty());
    ZrCamera* camera = fog->GetCamera();
    ASSERT_TRUE(camera && camera->GetEnCamera());
    ZrTreesManager* trees = ZrTreesManager::GetInstance();
    ASSERT_TRUE(trees);
    const EnFrustum& frustum = camera->GetEnCamera()->GetViewFrustum();
    const f32 n = frustum.m_fNear, f = frustum.m_fFar;
    EXPECT_NEAR(trees->GetRenderInfo().m_fFogStartDistance, f - 0.9f * (f - n), 1e-2f);
    EXPECT_NEAR(trees->GetRenderInfo().m_fFogEndDistance, f, 1e-2f);
    ASSERT_TRUE(screen->BeginUnload(true));
}

// The president's figure stands his shared skeleton turned to face his way: standing, his neck is over his figure's
// place; walking, the walk carries his skeleton the way his figure faces, never sideways; back in his stance, his neck
// is over his figure's place again, where the talk's camera looks.
TEST_F(PlaygroundScreenTest, ThePresidentsAiWalksHisFigureTheWayItFacesAndHeStandsWhereHeStopped)
{
    // The engine application's sequence manager, which loads the people's keyframe files.
    ZrSequenceManagerScope sequences;
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    ZrSceneObject* figure = screen->GetLevel()->FindEntityByName(ZrString8("President_Model"));
    ASSERT_TRUE(figure);
    auto* president = ZrPresidentEntity::DynamicCast(figure->GetEntity());
    ASSERT_TRUE(president);
    ZrPersonAnimationComponent* animation = president->GetAnimationComponent();
    ASSERT_TRUE(animation && animation->GetControllerManager());
    const ZrSceneGraphNode* root = president->GetSceneGraphRoot();
    const ZrSceneGraphNode* hips = figure->GetSceneGraphNode(ZrString8("Bip01"));
    const ZrSceneGraphNode* neck = figure->GetSceneGraphNode(ZrString8("Bip01 Neck"));
    ASSERT_TRUE(root && hips && neck);
    ZrUpdateContext update;
    const auto step = [&](f32 seconds) {
        for (f32 t = 0.0f; t < seconds - 1e-4f; t += 0.02f) {
            update.SetUpdateTimeDelta(0.02f);
            update.SetRealTime(update.GetRealTime() + 0.02f);
            screen->Update(update);
            ZrEventsManager::Instance()->DispatchQueuedMessages();
            update.IncFrameId();
        }
    };
    // A node's place on the ground from his figure's place, and the way his figure faces (its +x) on the ground.
    // The figure's place is the entity's (on a cumulative manager the accumulation root carries it).
    const auto along = [&](const ZrSceneGraphNode* node, f32& ahead, f32& aside) {
        const ZrVec3 at = president->GetTranslation();
        const ZrVec3 p = node->GetWorldTransform().m_vTranslation;
        const f32 dx = p.m_fX - at.m_fX, dy = p.m_fY - at.m_fY;
        const ZrVec3 f = president->GetForward();
        ahead = dx * f.m_fX + dy * f.m_fY;
        aside = dy * f.m_fX - dx * f.m_fY;
    };
    step(0.2f);
    f32 ahead = 0.0f, aside = 0.0f;
    along(neck, ahead, aside);
    EXPECT_LT(std::hypot(ahead, aside), 0.02f) << "standing, his neck is over his figure's place";
    EXPECT_GT(neck->GetWorldTransform().m_vTranslation.m_fZ - president->GetTranslation().m_fZ, 1.5f);

    // His walk moves his figure the way it faces (without an accumulating manager his AI steps him along at the
    // walk's database speed).
    const ZrVec3 start = president->GetTranslation();
    const f32 fx = president->GetForward().m_fX, fy = president->GetForward().m_fY;
    const auto moved = [&](f32& forward, f32& sideways) {
        const ZrVec3 p = president->GetTranslation();
        const f32 dx = p.m_fX - start.m_fX, dy = p.m_fY - start.m_fY;
        forward = dx * fx + dy * fy;
        sideways = dy * fx - dx * fy;
    };
    // His AI walks him toward a point 5 m ahead.
    ZrPersonAiComponent* ai = president->GetAiComponent();
    ASSERT_TRUE(ai);
    const ZrVec3 goal(start.m_fX + 5.0f * fx, start.m_fY + 5.0f * fy, start.m_fZ);
    ASSERT_TRUE(ai->GoToPoint(goal, false, true, ZrPersonAiComponent::WALK, ZrPersonAiComponent::ADD_TARGET_NODE));
    step(0.5f);
    EXPECT_EQ(animation->GetCurrentAnimation(), ZrLabel8("WALK"));
    f32 forward = 0.0f, sideways = 0.0f;
    moved(forward, sideways);
    EXPECT_GT(forward, 0.3f) << "the walk carries his figure ahead";
    EXPECT_LT(std::fabs(sideways), 0.02f) << "and not sideways";
    along(hips, ahead, aside);
    EXPECT_LT(std::fabs(aside), 0.02f) << "his skeleton walks the way his figure faces";
    along(neck, ahead, aside);
    EXPECT_LT(std::fabs(aside), 0.05f);

    ASSERT_TRUE(ai->GoWait(true));
    step(1.0f);
    EXPECT_TRUE(animation->IsStanding());
    f32 stopped = 0.0f;
    moved(stopped, sideways);
    EXPECT_GE(stopped, forward) << "he stands where he walked to, no slide back";
    along(neck, ahead, aside);
    EXPECT_LT(std::hypot(ahead, aside), 0.02f) << "back in his stance, his neck is over his figure's place";
    ASSERT_TRUE(screen->BeginUnload(true));
}

namespace
{
// Frames of the grounds during a talk, as the application runs them: the screen, the camera's controller (the
// frame's camera update steps it), the interfaces, the movies and the queued messages, 0.05 s each.
void RunTalkFrames(ZrPlaygroundTestScreen* screen, ZrCamera* camera, ZrUpdateContext& update, f32 seconds)
{
    for (f32 t = 0.0f; t < seconds; t += 0.05f) {
        update.SetUpdateTimeDelta(0.05f);
        update.SetRealTime(update.GetRealTime() + 0.05f);
        screen->Update(update);
        if (ZrCameraController* controller = camera->GetActiveController())
            controller->Update(update);
        ZrGuiManager::Get()->Update(&update);
        ZrFlashManager::Get()->Update(false);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        update.IncFrameId();
    }
}

// The recording device's renderer with the interfaces' Flash manager, as btv's headless runs have them, so that the
// cursor and the talks load their movies; the scope ends them.
struct RecordingFlashScope
{
    EnPointer<EnDX9Renderer> m_spRenderer;
    bool Start()
    {
        if (!ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                          ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml")))
            return false;
        ZrFlashManager::Destroy();
        ZrD3D9ResetHooks();
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnDX9Renderer::CreationParameters parameters;
        parameters.m_uWidth = 1280;
        parameters.m_uHeight = 720;
        parameters.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(parameters);
        return m_spRenderer && ZrFlashManager::Create(m_spRenderer);
    }
    ~RecordingFlashScope()
    {
        ZrFlashManager::Destroy();
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
    }
};

// The interface manager of a test that made it: the talks open and update through it, as the application runs them.
struct GuiManagerScope
{
    bool m_bOwn = !ZrGuiManager::Get() && ZrGuiManager::Create();
    ~GuiManagerScope()
    {
        if (m_bOwn)
            ZrGuiManager::Destroy();
    }
};
} // namespace

// The president stands on the grounds as a person who may be clicked (his model pickable), and the grounds hold what
// his talk needs: the dialogue component with the balloon model and the anchors, and the camera controller the
// screen gives it. Talked to, he shows the monthly report's menu at the bottom left beside him; that menu opens the
// report with a camera controller of its own, and leaving the talk gives the camera back to the grounds.
TEST_F(PlaygroundScreenTest, ThePresidentsTalkStandsBesideHimAndOpensTheMonthlyReport)
{
    // The balloon's texture movie needs a renderer: the recording device's, as btv's headless runs have it.
    RecordingFlashScope flash;
    ASSERT_TRUE(flash.Start());
    // The grounds' bundled settings, as btv reads them: the radio's console stands in the media room.
    ASSERT_TRUE(
        ZrSettingsLoader::Load(ZrPath(u"Settings\\Btv\\Application\\ClubGrounds.xml"), ZrSettings::RIGHTS_CONFIG));
    const u32 loading = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    // The recording device has no post-processing; the talk's parts load without a word.
    const std::string loaded = ZrTestLogTextAfter(ZrLogger::ERROR, loading);
    EXPECT_EQ(loaded.find("Dialogue"), std::string::npos) << loaded;
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(screen->Activate());
    ZrLevel* level = screen->GetLevel();
    ZrCamera* camera = screen->GetActiveCamera();
    ASSERT_TRUE(camera);
    // The talk and the report open and update through the interface manager, as the application runs it.
    GuiManagerScope manager;
    ASSERT_TRUE(ZrGuiManager::Get());

    // The president: his model is the level's, tagged for the cursor's picking, and he is a person of the grounds.
    ZrSceneObject* figure = level->FindEntityByName(ZrString8("President_Model"));
    ASSERT_TRUE(figure);
    EXPECT_TRUE(ZrTagList::ContainsName(figure->GetTags(), ZrConstString8("pickable")));
    auto* president = ZrPresidentEntity::DynamicCast(figure->GetEntity());
    ASSERT_TRUE(president);
    EXPECT_TRUE(president->IsInGroup(ZrLabel8("People")));
    EXPECT_TRUE(president->GetActivity()) << "the picker takes only entities of an activity";
    ASSERT_TRUE(president->GetAiComponent());
    EXPECT_TRUE(president->GetAiComponent()->AcceptsDialogue());
    ASSERT_TRUE(figure->GetSceneGraphNode(ZrString8("Bip01 Neck")));
    // Lit as the grounds are.
    for (const char* light : {"Sun", "Ambient"}) {
        auto* effect = ZrRttiKindCast<ZrEffect>(level->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8(light)));
        ASSERT_TRUE(effect) << light;
        EXPECT_TRUE(effect->IsAffectedObject(figure)) << light;
    }
    // The cursor's ray from the south at his chest picks him, one beside him does not.
    ASSERT_TRUE(figure->GetSceneGraph());
    ZrUpdateContext collisions;
    figure->GetSceneGraph()->RequestUpdate(ZrSceneGraph::UPDATE_COLLISION);
    figure->GetSceneGraph()->Update(collisions);
    const ZrVec3 stands = president->GetTranslation();
    for (const auto& [across, picked] : {std::pair{0.0f, true}, std::pair{1.0f, false}}) {
        ZrPickResults results(ZrPickResults::PICK_ALL_SORTED);
        ASSERT_TRUE(figure->Pick(ZrVec3(stands.m_fX + across, stands.m_fY - 20.0f, 1.2f), ZrVec3(0.0f, 1.0f, 0.0f),
                                 results));
        EXPECT_EQ(results.GetCount() > 0, picked) << across;
    }

    // The dialogue component took the balloon model and every anchor, each as its offset from the person talked to.
    auto* dialogue = static_cast<ZrDialogueComponent*>(level->GetComponentByRtti(ZrDialogueComponent::GetStaticRtti()));
    ASSERT_TRUE(dialogue);
    ASSERT_TRUE(dialogue->GetBalloonRegistry());
    auto* balloon = ZrRttiKindCast<ZrModel>(level->FindEntityByName(ZrString8("Dialogue_CharacterBalloon")));
    ASSERT_TRUE(balloon);
    EXPECT_TRUE(balloon->GetMeshByName(ZrString8("CharacterBalloon")));
    const struct
    {
        const char* m_pAnchor;
        f32 m_afOffset[3];
    } anchors[] = {
        {"Dialogue_CharacterBalloon", {0.0f, -0.2f, 2.3f}},   {"Dialogue_OptionTopLeft", {-0.9f, -0.3f, 1.6f}},
        {"Dialogue_OptionBotLeft", {-0.9f, -0.3f, 0.9f}},     {"Dialogue_OptionTopRight", {0.9f, -0.3f, 1.6f}},
        {"Dialogue_OptionBotRight", {0.9f, -0.3f, 0.9f}},     {"DialogueSupporters_OptionTopLeft", {-0.9f, -0.3f, 1.6f}},
        {"DialogueSupporters_OptionBotRight", {0.9f, -0.3f, 0.9f}},
    };
    for (const auto& row : anchors) {
        const ZrTransform* place = dialogue->GetBalloonTransform(level->FindEntityByName(ZrString8(row.m_pAnchor)));
        ASSERT_TRUE(place) << row.m_pAnchor;
        EXPECT_NEAR(place->m_vTranslation.m_fX, row.m_afOffset[0], 1e-4f) << row.m_pAnchor;
        EXPECT_NEAR(place->m_vTranslation.m_fY, row.m_afOffset[1], 1e-4f) << row.m_pAnchor;
        EXPECT_NEAR(place->m_vTranslation.m_fZ, row.m_afOffset[2], 1e-4f) << row.m_pAnchor;
    }

    // The press room's camera points stand inside the media room.
    for (const char* point : {"PressRoomUserCamera", "PressRoomUserCameraLookAt"})
        EXPECT_TRUE(level->FindEntityByName(ZrString8(point))) << point;

    // The talk: accepted, the camera flown by the grounds' interface controller, the interface opened.
    ZrCameraController* orbit = camera->GetActiveController();
    ASSERT_TRUE(dialogue->StartDialogue(president));
    ZrUpdateContext update;
    const auto run = [&](f32 seconds) { RunTalkFrames(screen.Get(), camera, update, seconds); };
    run(0.5f);
    auto* talk = ZrRttiKindCast<ZrGuiInterfaceDialogue>(dialogue->GetBalloonInterface());
    ASSERT_TRUE(talk) << ZrTestLogText(ZrLogger::ERROR);
    auto* flown = ZrRttiKindCast<ZrGuiCameraController>(camera->GetActiveController());
    ASSERT_TRUE(flown);
    EXPECT_STREQ(flown->GetName().CStr(), "ZrGuiCameraControllerPlayground");
    run(3.0f);
    EXPECT_TRUE(flown->IsMoveFinished());
    ASSERT_TRUE(ZrGuiManager::Get()->IsOpen(talk));
    EXPECT_STREQ(talk->GetBottomLeftLayout().CStr(), "./Flash/Gui/ZrGuiDialogueMonthlyReportBottomLeft.xml");
    EXPECT_TRUE(talk->IsMenuVisible(ZrGuiInterfaceDialogue::MENU_TOP_LEFT));
    EXPECT_TRUE(talk->IsMenuVisible(ZrGuiInterfaceDialogue::MENU_BOTTOM_LEFT));
    EXPECT_TRUE(talk->IsMenuVisible(ZrGuiInterfaceDialogue::MENU_SUPPORTERS_BOTTOM_RIGHT));
    EXPECT_FALSE(talk->IsMenuVisible(ZrGuiInterfaceDialogue::MENU_TOP_RIGHT));
    // He faces south: across to his left is east, in front of him south.
    ZrSceneObject* menu = talk->GetMenuModel(ZrGuiInterfaceDialogue::MENU_BOTTOM_LEFT);
    ASSERT_TRUE(menu && menu->GetSceneGraphRoot());
    const ZrVec3 at = menu->GetSceneGraphRoot()->GetWorldTransform().GetTranslation();
    const ZrVec3 him = president->GetTranslation();
    EXPECT_NEAR(at.m_fX, him.m_fX - 0.9f, 1e-3f);
    EXPECT_NEAR(at.m_fY, him.m_fY - 0.3f, 1e-3f);
    EXPECT_NEAR(at.m_fZ, him.m_fZ + 0.9f, 1e-3f);

    // The bottom-left menu's click opens the report with a controller of its own on the level's camera.
    ZrGuiMovie* reportMenu = talk->GetMenuLayout(ZrGuiInterfaceDialogue::MENU_BOTTOM_LEFT);
    auto* button =
        reportMenu ? ZrRttiKindCast<ZrGuiButton>(reportMenu->FindChildByName(ZrConstString8("Button1"), true)) : nullptr;
    ASSERT_TRUE(button);
    ZrFlashValue left;
    left.SetNumber(0.0f);
    button->OnEvent(ZrGuiButton::EVENT_PRESS, &left, 1);
    button->OnEvent(ZrGuiButton::EVENT_CLICK, &left, 1);
    auto* report = ZrRttiKindCast<ZrGuiInterfaceReport>(talk->GetMonthlyReport());
    ASSERT_TRUE(report);
    ZrGuiCameraController* reportCamera = talk->GetReportCamera();
    ASSERT_TRUE(reportCamera);
    EXPECT_EQ(report->GetCameraController(), reportCamera);
    EXPECT_EQ(reportCamera->GetReturnToController(), flown);
    run(3.0f);
    ASSERT_TRUE(ZrGuiManager::Get()->IsOpen(report)) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_EQ(camera->GetActiveController(), reportCamera) << "flown to the report";
    // Closed, the report gives the camera back to the talk's view; leaving the talk gives it back to the grounds.
    report->Close();
    run(3.0f);
    EXPECT_FALSE(ZrGuiManager::Get()->IsOpen(report));
    EXPECT_EQ(camera->GetActiveController(), flown);
    talk->Leave();
    run(3.0f);
    EXPECT_FALSE(dialogue->IsDialogueRunning());
    EXPECT_FALSE(ZrGuiManager::Get()->IsOpen(talk));
    EXPECT_EQ(camera->GetActiveController(), orbit);
    ASSERT_TRUE(screen->BeginUnload(true));
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, mark), "") << "the talk and the report on the grounds";
}

namespace
{
// The input events manager of a test that made it.
struct InputEventsScope
{
    bool m_bOwn = !ZrInputEventsManager::Instance() && ZrInputEventsManager::Create();
    ~InputEventsScope()
    {
        if (m_bOwn)
            ZrInputEventsManager::Destroy();
    }
};

// "N  Name": the hint a hovered player shows beside the cursor.
ZrString16 PlayerHint(const ZrPlayerBaseEntity* player)
{
    const ZrPlayerData data = player->GetDataComponent()->GetPlayerData();
    ZrString16 text;
    text.FromUtf8(std::to_string(u32(data.GetShirtNumber())).c_str());
    text.Append(u"  ");
    const ZrString16 name = data.GetDisplayName();
    text.Append(name.CStr());
    return text;
}
} // namespace

// The squad's players answer the pointer as the president does: a player's model is tagged for the picker, and the
// cursor's ray at his chest hits him (one a metre beside him hits nobody). The input events manager then hovers
// him: his hint shows beside the cursor ("shirt number, two spaces, name"), without a character label while
// ZR_GAME_ENABLE_CHARACTER_LABEL is off (with it on, his label too), and he glows in the selectable style, the
// highlight materials bound and their colour the style's. The pointer leaving him lets the hint go within the hiding
// delay and stops the glow; a hint shown and never removed is gone 2 s later.
TEST_F(PlaygroundScreenTest, AHoveredPlayerShowsHisHintBesideTheCursorAndGlowsInTheSelectableStyle)
{
    RecordingFlashScope flash;
    ASSERT_TRUE(flash.Start());
    InputEventsScope input;
    ASSERT_TRUE(ZrInputEventsManager::Instance());
    // The grounds' own configuration: their carry slots and the styles' colours.
    ZrGroundsCarrySlotsScope capacity;
    ASSERT_TRUE(
        ZrSettingsLoader::Load(ZrPath(u"Settings\\Btv\\Application\\ClubGrounds.xml"), ZrSettings::RIGHTS_CONFIG));
    // The glow's materials come from the node library the application's renderer set-up reads.
    ZrEngineUtils::SetNodeLibraryLoader(&ZrLoadMaterialNodeLibraryFile);
    struct LibraryScope
    {
        ~LibraryScope() { ZrEngineUtils::SetNodeLibraryLoader(nullptr); }
    } library;
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    ASSERT_TRUE(screen->Activate());
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrLevel* level = screen->GetLevel();
    ZrCamera* camera = screen->GetActiveCamera();
    ASSERT_TRUE(camera);
    auto* gui = static_cast<ZrPlaygroundGuiManager*>(level->GetComponentByName(ZrString8("PlaygroundGuiManager")));
    auto* picker = static_cast<ZrInputEventsPickerComponent*>(
        level->GetComponentByRtti(ZrInputEventsPickerComponent::GetStaticRtti()));
    auto* drag = static_cast<ZrDragAndDropComponent*>(level->GetComponentByRtti(ZrDragAndDropComponent::GetStaticRtti()));
    auto* highlights = static_cast<ZrHighlightEffectController*>(
        level->GetComponentByRtti(ZrHighlightEffectController::GetStaticRtti()));
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ASSERT_TRUE(gui && picker && drag && highlights && squad);
    ASSERT_GT(squad->GetNumPlayers(), 0u);
    // The cursor of the grounds' interfaces, loaded with its movies as the interface manager opens it.
    ZrRefPtr<ZrGuiCursor> cursor(new ZrGuiCursor());
    ASSERT_TRUE(cursor->Load());
    struct CursorScope
    {
        ZrGuiCursor* m_pCursor;
        ~CursorScope() { m_pCursor->Unload(); }
    } cursorScope{cursor.Get()};

    ZrPlayerBaseEntity* player = squad->GetPlayerAt(0);
    ASSERT_TRUE(player && player->GetDataComponent() && player->GetSceneObject());
    ZrSceneObject* figure = player->GetSceneObject();
    EXPECT_TRUE(ZrTagList::ContainsName(figure->GetTags(), ZrConstString8("pickable")));
    EXPECT_TRUE(player->GetActivity()) << "the picker takes only entities of an activity";
    const auto& pickable = picker->GetPickableObjects();
    EXPECT_NE(std::find(pickable.begin(), pickable.end(), figure), pickable.end());
    figure->GetSceneGraph()->RequestUpdate(ZrSceneGraph::UPDATE_COLLISION);
    ZrUpdateContext collisions;
    figure->GetSceneGraph()->Update(collisions);

    // The camera 6 m in front of him (the grounds turn him to face -y), looking at his chest.
    const ZrVec3 at = player->GetTranslation();
    const ZrVec3 chest(at.m_fX, at.m_fY, at.m_fZ + 1.2f);
    camera->SetTranslation(ZrVec3(at.m_fX, at.m_fY - 6.0f, at.m_fZ + 1.4f));
    camera->LookAt(chest);
    ZrUpdateContext context;
    context.SetCamera(camera);
    ZrInputEventsManager* events = ZrInputEventsManager::Instance();
    // The pointer at a point of the world: the picker's ray through it, then the input's frame.
    const auto point = [&](const ZrVec3& world) {
        f32 x = 0.0f, y = 0.0f;
        EXPECT_TRUE(camera->WorldPointToScreenPoint(world, x, y));
        picker->SetCursorOverride(x, 1.0f - y);
        picker->Update(context);
        ZrInputEventsManager::Input frame;
        frame.m_fX = x * 1280.0f;
        frame.m_fY = (1.0f - y) * 720.0f;
        events->Step(frame);
        drag->Update(context);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
    };
    ZrHighlightComponent* glow =
        static_cast<ZrHighlightComponent*>(player->GetComponentByRtti(ZrHighlightComponent::GetStaticRtti()));
    ASSERT_TRUE(glow);
    const f32 distance = 6.0f;

    ASSERT_FALSE(ZrSettings::GetBoolUnsafe("ZR_GAME_ENABLE_CHARACTER_LABEL"));
    point(chest);
    ASSERT_FALSE(events->GetEntityRayHits().empty());
    EXPECT_EQ(events->GetEntityRayHits()[0].m_pSceneObject, figure);
    EXPECT_EQ(events->GetHoveredObject(), player);
    EXPECT_EQ(gui->GetHoveredPlayer(), player) << "the hover state began";
    // The grounds' player icons float over him; with the character label off no label shows.
    ZrGuiInterfacePlayerIcons* icons = player->GetPlayerIcons();
    ASSERT_TRUE(icons);
    EXPECT_EQ(icons, gui->GetPlayerIcons());
    EXPECT_FALSE(icons->HasNameLabel(player));
    EXPECT_EQ(cursor->GetHintState(), i32(ZrGuiCursor::HINT_SHOWN));
    EXPECT_TRUE(cursor->GetHintText() == PlayerHint(player).CStr()) << ZrToUtf8(cursor->GetHintText()).CStr();
    // Selectable: a carry slot is free and nobody is carried; his model's meshes go onto the highlight materials.
    EXPECT_GT(drag->GetFreeCapacity(), 0u);
    EXPECT_EQ(highlights->GetShownStyle(player), u32(ZrHighlightEffectController::STYLE_SELECTABLE));
    for (u32 i = 0; i < 10; ++i)
        glow->Step(0.05f, distance);
    EXPECT_EQ(glow->GetState(), u32(ZrHighlightComponent::STATE_ON));
    EXPECT_GT(glow->GetBindingCount(), 0u);
    EXPECT_TRUE(glow->IsOnHighlightMaterials());
    const ZrHighlightEffectController::Style* style =
        highlights->FindStyle(ZrHighlightEffectController::STYLE_SELECTABLE);
    ASSERT_TRUE(style);
    EXPECT_FALSE(style->m_kColour.GetR() == style->m_kColour.GetG() && style->m_kColour.GetG() == style->m_kColour.GetB())
        << "the grounds give the selectable glow a colour of its own";
    EXPECT_NEAR(glow->GetColour().m_fX, style->m_kColour.GetR(), 1e-6f);
    EXPECT_NEAR(glow->GetColour().m_fY, style->m_kColour.GetG(), 1e-6f);
    EXPECT_NEAR(glow->GetColour().m_fZ, style->m_kColour.GetB(), 1e-6f);
    ZrVec3 colour;
    f32 exponent = 0.0f;
    glow->ComputeGlow(distance, colour, exponent);
    EXPECT_NEAR(glow->GetGlowColour().m_fX, colour.m_fX, 1e-5f);
    EXPECT_NEAR(glow->GetGlowExponent(), exponent, 1e-5f);

    // A metre beside him the ray meets nobody: the hint hides within the delay, the glow fades out.
    point(ZrVec3(chest.m_fX + 1.0f, chest.m_fY, chest.m_fZ));
    EXPECT_TRUE(events->GetEntityRayHits().empty() || events->GetEntityRayHits()[0].m_pSceneObject != figure);
    EXPECT_EQ(gui->GetHoveredPlayer(), nullptr);
    EXPECT_EQ(cursor->GetHintState(), i32(ZrGuiCursor::HINT_HIDING));
    EXPECT_EQ(highlights->GetShownStyle(player), ZrHighlightEffectController::NO_STYLE);
    for (u32 i = 0; i < 10; ++i)
        glow->Step(0.05f, distance);
    EXPECT_EQ(glow->GetState(), u32(ZrHighlightComponent::STATE_OFF));
    EXPECT_FALSE(glow->IsOnHighlightMaterials());
    for (u32 i = 0; i < 6; ++i)
        cursor->Step(0.1f, 640.0f, 360.0f);
    EXPECT_EQ(cursor->GetHintState(), i32(ZrGuiCursor::HINT_HIDDEN));

    // Hovered again and left alone, the hint stays 1.5 s, hides for 0.5 s and is gone 2 s after it showed.
    point(chest);
    ASSERT_EQ(cursor->GetHintState(), i32(ZrGuiCursor::HINT_SHOWN));
    for (u32 i = 0; i < 19; ++i)
        cursor->Step(0.1f, 640.0f, 360.0f);
    EXPECT_NE(cursor->GetHintState(), i32(ZrGuiCursor::HINT_HIDDEN)) << "1.9 s";
    for (u32 i = 0; i < 2; ++i)
        cursor->Step(0.1f, 640.0f, 360.0f);
    EXPECT_EQ(cursor->GetHintState(), i32(ZrGuiCursor::HINT_HIDDEN)) << "2.1 s";

    // With the character label on, the hover shows his label too and leaving him takes it away.
    point(ZrVec3(chest.m_fX + 1.0f, chest.m_fY, chest.m_fZ));
    ZrSettings::SetBoolUnsafe("ZR_GAME_ENABLE_CHARACTER_LABEL", true);
    point(chest);
    EXPECT_TRUE(icons->HasNameLabel(player));
    EXPECT_EQ(gui->GetHoveredPlayer(), player);
    // The label itself over him, loaded with his name.
    const ZrGuiInterfacePlayerIcons::PlayerIconsData* labelled = icons->FindData(player);
    ASSERT_TRUE(labelled && labelled->m_aIcons[ZrGuiInterfacePlayerIcons::SLOT_LABEL]);
    EXPECT_TRUE(labelled->m_aIcons[ZrGuiInterfacePlayerIcons::SLOT_LABEL]->IsActive());
    ZrGuiMovie* labelMovie = labelled->m_aMovies[ZrGuiInterfacePlayerIcons::SLOT_LABEL].Get();
    ASSERT_TRUE(labelMovie);
    auto* name = ZrRttiKindCast<ZrGuiLabel>(labelMovie->FindChildByName(ZrConstString8("playerName"), true));
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->GetText() == player->GetDataComponent()->GetPlayerData().GetCompactName().CStr());
    point(ZrVec3(chest.m_fX + 1.0f, chest.m_fY, chest.m_fZ));
    EXPECT_FALSE(icons->HasNameLabel(player));
    EXPECT_FALSE(labelled->m_aIcons[ZrGuiInterfacePlayerIcons::SLOT_LABEL]->IsActive());
    // While the HUD shows his statistics, the panel names him: no label over him.
    ZrGuiInterfaceGameHUD* hud = gui->GetHud();
    ASSERT_TRUE(hud);
    hud->ShowPlayerStats(player->GetDataComponent()->GetPlayerData().GetRecord());
    point(chest);
    EXPECT_FALSE(icons->HasNameLabel(player));
    EXPECT_EQ(gui->GetHoveredPlayer(), player) << "his hover state began all the same";
    point(ZrVec3(chest.m_fX + 1.0f, chest.m_fY, chest.m_fZ));
    hud->ClosePlayerStats();
    ZrSettings::SetBoolUnsafe("ZR_GAME_ENABLE_CHARACTER_LABEL", false);
    ASSERT_TRUE(screen->BeginUnload(true));
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, mark), "") << "the hover of a player on the grounds";
}

namespace
{
// A planner that lets the manager lift its person.
void AcceptEveryLift(void*, const ZrGomapMessageManager::Message& message,
                     std::vector<ZrGomapMessageManager::Attribute>* attributes)
{
    if (message.m_kMessage.m_uValue == ZrLabel8("SelectedForDragging").m_uValue)
        attributes->push_back(ZrGomapMessageManager::MakeFloatAttribute(ZrLabel8("Success"), 1.0f));
}
} // namespace

// A squad player whose mood changes on the grounds shows the mood icon through the grounds' player icons: the
// passing mood icon over him, its movie loaded with his new mood's frame and the arrow of a heavy change, fading in
// and standing over him.
TEST_F(PlaygroundScreenTest, APlayerWhoseMoodChangesOnTheGroundsShowsTheMoodIconOverHim)
{
    RecordingFlashScope flash;
    ASSERT_TRUE(flash.Start());
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrLevel* level = screen->GetLevel();
    auto* gui = static_cast<ZrPlaygroundGuiManager*>(level->GetComponentByName(ZrString8("PlaygroundGuiManager")));
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ASSERT_TRUE(gui && squad && squad->GetNumPlayers() > 0);
    ZrGuiInterfacePlayerIcons* icons = gui->GetPlayerIcons();
    ZrPlayerBaseEntity* player = squad->GetPlayerAt(0);
    ASSERT_TRUE(icons && player->GetDataComponent());
    EXPECT_EQ(player->GetPlayerIcons(), icons) << "the grounds' players carry the grounds' icons";

    // Neutral to happy, a heavy change upwards.
    ZrUserPersonState* mood = player->GetDataComponent()->GetUserPersonData().GetState();
    ASSERT_TRUE(mood);
    mood->SetVisibleMood(3);
    mood->SetVisibleMood(5);
    mood->SetMoodPoint(ZrVec2(0.0f, 0.0f));
    mood->SetMoodPoint(ZrVec2(0.5f, 0.0f));
    mood->SetMoodChangeSize(100.0f);
    player->GetDataComponent()->UpdateMoodEffects(false);

    ZrGuiInterfacePlayerIcons::PlayerIconsData* data = icons->FindData(player);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->m_uVisibleSlot, u32(ZrGuiInterfacePlayerIcons::SLOT_MOOD));
    ZrPlayerIconEntity* icon = data->m_aIcons[ZrGuiInterfacePlayerIcons::SLOT_MOOD].Get();
    ASSERT_TRUE(icon);
    EXPECT_FALSE(icon->IsPersistent()) << "a mood change passes";
    EXPECT_EQ(icon->GetTarget(), player);
    // In the grounds' icons activity, so that his icon's model stands in the level.
    ASSERT_TRUE(icons->GetIconsActivity());
    EXPECT_EQ(icon->GetActivity(), icons->GetIconsActivity());
    ASSERT_TRUE(icon->GetSceneObject());
    EXPECT_TRUE(level->IsAttached(icon->GetSceneObject()));
    ZrGuiMovie* movie = data->m_aMovies[ZrGuiInterfacePlayerIcons::SLOT_MOOD].Get();
    ASSERT_TRUE(movie) << "the mood movie loads on the recording device";
    const auto frame = [movie](const char* name) {
        auto* multi = ZrRttiKindCast<ZrGuiMultiIcon>(movie->FindChildByName(ZrConstString8(name), true));
        return multi ? multi->GetCurrentIcon() : -1;
    };
    EXPECT_EQ(frame("moodIcon"), i32(ZrSettings::GetUintUnsafe("ZR_GUI_MI_DIALOGUE_HAPPY")));
    EXPECT_EQ(frame("ArrowMultiIcon"), i32(ZrSettings::GetUintUnsafe("ZR_GUI_MI_SKILL_UP")));
    // Fading in (0.5 a second), then shown, standing over him.
    for (u32 step = 0; step < 25; ++step)
        icons->AdvanceIcons(0.1f);
    EXPECT_EQ(icon->GetState(), u32(ZrPlayerIconEntity::STATE_SHOWN));
    icons->PlaceIcons(screen->GetActiveCamera());
    const ZrVec3 at = player->GetTranslation(), over = icon->GetTranslation();
    EXPECT_NEAR(over.m_fX, at.m_fX, 1e-3f);
    EXPECT_NEAR(over.m_fY, at.m_fY, 1e-3f);
    EXPECT_GE(over.m_fZ, at.m_fZ);
    ASSERT_TRUE(screen->BeginUnload(true));
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, mark), "") << "a mood icon on the grounds";
}

// Two players carried over the training pitch's hot spot by the grounds' rules: the one without the energy for an
// exercise glows in the non-droppable style (its colour the grounds' own) and his icon says why, the rested one does
// not glow; over the empty ground neither glows.
TEST_F(PlaygroundScreenTest, ACarriedPlayerWhoMayNotBePutDownOnTheHotSpotUnderThePointerGlowsNonDroppable)
{
    InputEventsScope input;
    ASSERT_TRUE(ZrInputEventsManager::Instance());
    ZrGroundsCarrySlotsScope capacity;
    ASSERT_TRUE(
        ZrSettingsLoader::Load(ZrPath(u"Settings\\Btv\\Application\\ClubGrounds.xml"), ZrSettings::RIGHTS_CONFIG));
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    ASSERT_TRUE(screen->Activate());
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    ZrLevel* level = screen->GetLevel();
    auto* drag = static_cast<ZrDragAndDropComponent*>(level->GetComponentByRtti(ZrDragAndDropComponent::GetStaticRtti()));
    auto* highlights = static_cast<ZrHighlightEffectController*>(
        level->GetComponentByRtti(ZrHighlightEffectController::GetStaticRtti()));
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ASSERT_TRUE(drag && highlights && squad);
    ASSERT_GE(squad->GetNumPlayers(), 2u);
    ZrEntity* spot = level->GetMainActivity()->FindEntityByName(ZrString8("TrainingPitch_ExerciseHotSpot"));
    ASSERT_TRUE(spot && spot->GetSceneObject());
    // The grounds' rules, as the component's activation in the running game reads them.
    drag->GetEligibilityRules().Load(
        ZrPath(ZrString16(ZrSettings::GetString16Unsafe("ZR_DRAG_AND_DROP_ELIGIBILITY_RULES_PATH"))));
    ASSERT_GT(drag->GetEligibilityRules().GetRuleCount(), 0u);
    ZrPlayerBaseEntity* tired = squad->GetPlayerAt(0);
    ZrPlayerBaseEntity* rested = squad->GetPlayerAt(1);
    tired->GetDataComponent()->SetEnergy(5.0f);
    rested->GetDataComponent()->SetEnergy(100.0f);
    struct PlannerScope
    {
        std::vector<ZrEntity*> m_kPeople;
        ~PlannerScope()
        {
            for (ZrEntity* person : m_kPeople)
                ZrGomapMessageManager::Get().SetPlanner(person, nullptr, nullptr);
        }
    } planners{{tired, rested}};
    for (ZrEntity* person : planners.m_kPeople) {
        ZrGomapMessageManager::Get().SetPlanner(person, &AcceptEveryLift, nullptr);
        drag->AddCandidate(person);
    }
    drag->Step(0.0f);
    ASSERT_EQ(drag->GetCarried().size(), 2u);

    // The hot spot under the pointer.
    ZrInputEventsManager* events = ZrInputEventsManager::Instance();
    ZrPickHit hit;
    hit.m_pSceneObject = spot->GetSceneObject();
    hit.m_kPoint = spot->GetTranslation();
    events->GetRayHits() = {hit};
    events->GetEntityRayHits() = {hit};
    drag->Step(0.0f);
    EXPECT_EQ(highlights->GetShownStyle(tired), u32(ZrHighlightEffectController::STYLE_NON_DROPPABLE));
    EXPECT_EQ(highlights->GetShownStyle(rested), ZrHighlightEffectController::NO_STYLE);
    ZrGuiInterfacePlayerIcons::Request feedback{};
    ASSERT_TRUE(tired->GetPlayerIcons());
    ASSERT_TRUE(tired->GetPlayerIcons()->GetLast(ZrGuiInterfacePlayerIcons::REQUEST_DRAG_FEEDBACK_ICON, &feedback));
    EXPECT_EQ(feedback.m_aValues[1], ZrSettings::GetUintUnsafe("ZR_GUI_MI_ACTIVITY_NOT_DROPPABLE_BECAUSE_NO_ENERGY"));
    // The feedback icon stands over the tired player through the grounds' interface, the rested one has none.
    const ZrGuiInterfacePlayerIcons::PlayerIconsData* tiredIcons = tired->GetPlayerIcons()->FindData(tired);
    ASSERT_TRUE(tiredIcons);
    EXPECT_EQ(tiredIcons->m_uVisibleSlot, u32(ZrGuiInterfacePlayerIcons::SLOT_DRAG_FEEDBACK));
    ASSERT_TRUE(tiredIcons->m_aIcons[ZrGuiInterfacePlayerIcons::SLOT_DRAG_FEEDBACK]);
    EXPECT_TRUE(tiredIcons->m_aIcons[ZrGuiInterfacePlayerIcons::SLOT_DRAG_FEEDBACK]->IsActive());
    const ZrGuiInterfacePlayerIcons::PlayerIconsData* restedIcons = rested->GetPlayerIcons()->FindData(rested);
    EXPECT_TRUE(!restedIcons || !restedIcons->m_aIcons[ZrGuiInterfacePlayerIcons::SLOT_DRAG_FEEDBACK]);
    auto* glow = static_cast<ZrHighlightComponent*>(tired->GetComponentByRtti(ZrHighlightComponent::GetStaticRtti()));
    ASSERT_TRUE(glow);
    const ZrHighlightEffectController::Style* style =
        highlights->FindStyle(ZrHighlightEffectController::STYLE_NON_DROPPABLE);
    ASSERT_TRUE(style);
    EXPECT_NEAR(glow->GetColour().m_fX, style->m_kColour.GetR(), 1e-6f);
    EXPECT_NEAR(glow->GetColour().m_fY, style->m_kColour.GetG(), 1e-6f);
    EXPECT_GT(style->m_kColour.GetR(), style->m_kColour.GetG()) << "the grounds' non-droppable glow is red";
    EXPECT_NE(glow->GetState(), u32(ZrHighlightComponent::STATE_OFF));

    // Over the empty ground nobody glows.
    events->GetRayHits().clear();
    events->GetEntityRayHits().clear();
    drag->Step(0.0f);
    EXPECT_EQ(highlights->GetShownStyle(tired), ZrHighlightEffectController::NO_STYLE);
    ASSERT_TRUE(screen->BeginUnload(true));
}

// The president carries the club's president row in his nonplayer data component. Asked a question, his talk's
// answer list stands where the grounds' sentence anchor puts it: beside him in the talk's camera, clear of his
// figure and whole inside the view (the anchor was once the lockers board's world place, far from him).
TEST_F(PlaygroundScreenTest, ThePresidentCarriesHisRowAndHisAnswerListStandsBesideHim)
{
    RecordingFlashScope flash;
    ASSERT_TRUE(flash.Start());
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    ASSERT_TRUE(screen->Activate());
    ZrLevel* level = screen->GetLevel();
    ZrCamera* camera = screen->GetActiveCamera();
    ASSERT_TRUE(camera);
    GuiManagerScope manager;
    ASSERT_TRUE(ZrGuiManager::Get());

    auto* president = ZrPresidentEntity::DynamicCast(level->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8("President")));
    ASSERT_TRUE(president);
    auto* data = ZrRttiKindCast<ZrNonplayerDataComponent>(president->GetDataSlot());
    ASSERT_TRUE(data) << "the president's data component is a nonplayer one";
    EXPECT_EQ(data->GetOwner(), president);
    EXPECT_EQ(president->GetComponentByRtti(ZrNonplayerDataComponent::GetStaticRtti()), data);
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ASSERT_TRUE(squad);
    const ZrNonplayerData row = squad->GetUserSquadData().GetNonplayer(ZrNonplayerData::NONPLAYER_PRESIDENT);
    ASSERT_FALSE(row.IsNull());
    ASSERT_TRUE(data->IsNonplayerDataSet());
    EXPECT_EQ(data->GetNonplayerData().GetRecord(), row.GetRecord());
    EXPECT_EQ(data->GetNonplayerData().GetType(), ZrNonplayerData::NONPLAYER_PRESIDENT);

    auto* dialogue = static_cast<ZrDialogueComponent*>(level->GetComponentByRtti(ZrDialogueComponent::GetStaticRtti()));
    ASSERT_TRUE(dialogue);
    ASSERT_TRUE(dialogue->StartDialogue(president));
    ZrUpdateContext update;
    const auto run = [&](f32 seconds) { RunTalkFrames(screen.Get(), camera, update, seconds); };
    run(3.5f);
    auto* talk = ZrRttiKindCast<ZrGuiInterfaceDialogue>(dialogue->GetBalloonInterface());
    ASSERT_TRUE(talk && ZrGuiManager::Get()->IsOpen(talk)) << ZrTestLogText(ZrLogger::ERROR);
    // Ask: the questions' list replaces the menus.
    talk->SetMode(ZrGuiInterfaceDialogue::MODE_QUESTIONS);
    run(0.2f);
    ASSERT_TRUE(talk->IsSentencesVisible());
    ZrSceneObject* list = talk->GetSentencesModel();
    ASSERT_TRUE(list && list->GetSceneGraphRoot());
    EXPECT_TRUE(list->Prop_GetVisible());
    // The list's plane (1.6 m by 0.9 m, its node at its centre, facing the camera as his menus do) and his figure
    // (0.4 m each side of his middle, from his feet to his head), both projected through the talk's camera.
    const ZrVec3 at = list->GetSceneGraphRoot()->GetWorldTransform().GetTranslation();
    const ZrVec3 him = president->GetTranslation();
    const f32 reach = std::hypot(at.m_fX - him.m_fX, at.m_fY - him.m_fY);
    EXPECT_LT(reach, 2.0f) << "the list stands " << reach << " m from him";
    EXPECT_GT(std::fabs(at.m_fX - him.m_fX), 1.2f) << "the list stands at his side";
    EXPECT_GT(at.m_fZ, him.m_fZ + 0.9f);
    EXPECT_LT(at.m_fZ, him.m_fZ + 1.6f);
    // In a 16:9 and a 4:3 window, at the level screen's height of view.
    const f32 tanHalf = std::tan(ZrSettings::GetFloatUnsafe("ZR_LEVEL_SCREEN_CAMERA_FOVY") * 3.1415927f / 360.0f);
    for (const f32 aspect : {16.0f / 9.0f, 4.0f / 3.0f}) {
        SCOPED_TRACE(aspect);
        camera->SetFrustum(EnFrustum(-tanHalf * aspect, tanHalf * aspect, tanHalf, -tanHalf, 1.0f, 1000.0f, false));
        // The screen point (0, 0 at the top left), or false off the view.
        const auto project = [camera](const ZrVec3& p, f32& x, f32& y) {
            const bool seen = camera->WorldPointToScreenPoint(p, x, y);
            y = 1.0f - y;
            return seen;
        };
        // He faces south: the list's across is the world's x.
        f32 listLeft = 1.0f, listRight = 0.0f, figureLeft = 1.0f, figureRight = 0.0f;
        for (const f32 across : {-0.8f, 0.8f})
            for (const f32 up : {-0.45f, 0.45f}) {
                f32 x = -1.0f, y = -1.0f;
                EXPECT_TRUE(project(ZrVec3(at.m_fX + across, at.m_fY, at.m_fZ + up), x, y)) << x << ", " << y;
                listLeft = std::min(listLeft, x);
                listRight = std::max(listRight, x);
            }
        for (const f32 across : {-0.4f, 0.4f})
            for (const f32 up : {0.0f, 1.8f}) {
                f32 x = -1.0f, y = -1.0f;
                EXPECT_TRUE(project(ZrVec3(him.m_fX + across, him.m_fY, him.m_fZ + up), x, y)) << x << ", " << y;
                figureLeft = std::min(figureLeft, x);
                figureRight = std::max(figureRight, x);
            }
        EXPECT_TRUE(listLeft > figureRight || listRight < figureLeft)
            << "the list (" << listLeft << ".." << listRight << ") covers his figure (" << figureLeft << ".."
            << figureRight << ")";
        EXPECT_LT(std::min(std::fabs(listLeft - figureRight), std::fabs(figureLeft - listRight)), 0.1f)
            << "beside him";
    }
    talk->Leave();
    run(3.0f);
    EXPECT_FALSE(dialogue->IsDialogueRunning());
    ASSERT_TRUE(screen->BeginUnload(true));
}

// The new career's passing exercise on the main pitch stands on the big pitch; four squad players joined to it form
// two pairs, and once the pairs have reported ready each player gets exactly five rounds over 1,010 s of the level's
// clock at fixed 0.04 s steps of the screen (a round falls at the first update strictly more than 200 s after the
// last), each setting his trained-last-day mark.
TEST_F(PlaygroundScreenTest, ThePlacedPassingExerciseRunsFiveRoundsForItsPairsOver1010SecondsOfTheLevelClock)
{
    const TrainingGrounds grounds = LoadTrainingGrounds();
    ASSERT_TRUE(grounds.IsReady());
    ZrLevel* level = grounds.m_pLevel;
    ZrTrainingActivity* training = grounds.m_pTraining;
    ZrTrainingExerciseManager* manager = grounds.m_pManager;
    ASSERT_NE(manager->FindExercise(1), nullptr);
    auto* passing = ZrRttiKindCast<ZrTrainingPassingComponent>(manager->FindExercise(1)->GetComponent());
    ASSERT_NE(passing, nullptr);
    EXPECT_EQ(passing->GetExerciseLabel(), ZrLabel8("Passing"));
    EXPECT_EQ(passing->GetPitchLabel(), ZrLabel8("BigPitch")) << "slot 4 of the main pitch";

    const std::vector<ZrPlayerEntity*> players = grounds.Join(passing, 4);
    ASSERT_EQ(players.size(), 4u);
    ASSERT_EQ(passing->GetPairs().size(), 2u);
    for (ZrPlayerEntity* player : players)
        ASSERT_TRUE(player->GetTrainingTasksComponent()) << "the tasks report arrival";
    const auto record = [](ZrPlayerEntity* player) { return player->GetDataComponent()->GetUserPlayerRecord(); };
    for (ZrPlayerEntity* player : players) {
        ZrUserPlayersDataTable::SetHasTrainLastDay(record(player), 0);
        player->GetTrainingTasksComponent()->SendPlayerReady();
    }
    EXPECT_TRUE(passing->GetPairs()[0].m_bStarted && passing->GetPairs()[1].m_bStarted);

    ZrGameTimer* clock = level->GetGameTimer();
    ASSERT_TRUE(clock);
    const f32 start = clock->GetSeconds();
    ZrUpdateContext update;
    std::vector<u32> rounds(players.size(), 0);
    while (clock->GetSeconds() - start < 1010.0f) {
        grounds.Step(update);
        for (u32 i = 0; i < players.size(); ++i)
            if (ZrUserPlayersDataTable::GetHasTrainLastDay(record(players[i])) == 1) {
                ++rounds[i];
                ZrUserPlayersDataTable::SetHasTrainLastDay(record(players[i]), 0);
            }
    }
    for (u32 i = 0; i < players.size(); ++i)
        EXPECT_EQ(rounds[i], 5u) << i;
    for (ZrPlayerEntity* player : players)
        EXPECT_TRUE(training->DetachEntity(player));
    ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
}

// The headless career's session on the grounds: the new career's squad is fit; the shipped plan's long run, sprint
// and passing are made (the passing beside the new career's own), each fit player of the squad is moved into his
// exercise, the first on the long run; the next day's plan keeps the same exercises and moves the same players.
TEST_F(PlaygroundScreenTest, TheHeadlessPlanPutsTheFitSquadIntoItsExercisesAndKeepsThemTheNextDay)
{
    const TrainingGrounds grounds = LoadTrainingGrounds();
    ASSERT_TRUE(grounds.IsReady());
    ZrRefPtr<ZrPlaygroundTestScreen> screen = grounds.m_kScreen;
    ZrLevel* level = grounds.m_pLevel;
    ZrTrainingActivity* training = grounds.m_pTraining;
    ZrTrainingExerciseManager* manager = grounds.m_pManager;
    ZrUserSquadManager* squad = grounds.m_pSquad;
    ASSERT_GT(squad->GetNumPlayers(), 10u);
    // The new career's squad is fit on its first day.
    for (u32 i = 0; i < squad->GetNumPlayers(); ++i)
        EXPECT_FLOAT_EQ(squad->GetPlayerAt(i)->GetEnergy(), 100.0f) << i;
    ZrHeadlessTrainingPlan plan;
    ASSERT_TRUE(plan.Load(ZrPath(u"Scripts\\Gameplay\\TrainingExercises\\HeadlessTrainingPlan.xml")));
    const u32 exercisesBefore = manager->GetExerciseCount();
    const u32 moved = plan.StartSession(level);
    EXPECT_GT(moved, 10u);
    EXPECT_EQ(manager->GetExerciseCount(), exercisesBefore + 3);
    std::vector<ZrTrainingExerciseComponent*> joined;
    for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
        auto* player = ZrRttiKindCast<ZrPlayerEntity>(squad->GetPlayerAt(i));
        ZrTrainingExercise* assigned = manager->GetAssignedTrainingExerciseOfPlayer(player);
        ZrTrainingExerciseComponent* component = player ? training->GetPlayerExercise(player) : nullptr;
        EXPECT_EQ(component, assigned ? assigned->GetComponent() : nullptr) << i;
        if (component) {
            EXPECT_TRUE(component->IsParticipant(player)) << i;
            joined.push_back(component);
        }
    }
    EXPECT_EQ(joined.size(), moved);
    ASSERT_FALSE(joined.empty());
    EXPECT_EQ(joined.front()->GetExerciseType(), u32(ZrTrainingExercisesDataTypes::EXERCISE_TYPE_RUN));

    // The next day's plan over the same schedule.
    EXPECT_EQ(plan.StartSession(level), moved);
    EXPECT_EQ(manager->GetExerciseCount(), exercisesBefore + 3);
    for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
        auto* player = ZrRttiKindCast<ZrPlayerEntity>(squad->GetPlayerAt(i));
        if (player && training->IsPlayerAttached(player)) {
            EXPECT_TRUE(training->DetachEntity(player)) << i;
        }
    }
    ASSERT_TRUE(screen->BeginUnload(true));
}

// A training day on the club grounds, headless: the new career's schedule is its passing exercise; three squad
// players on a long run of the test exercise get exactly five rounds over 1,010 s of level clock at 0.04 s steps,
// each round moving their energy and skills as the career managers do for the long run's entry and marking them
// trained; the phase skip takes the exercises out and keeps their rows, the next day's start clears every mark, and
// the day's save sets both up again at their slots, in this process and in one that starts afresh.
TEST_F(PlaygroundScreenTest, ATrainingDayRunsItsRoundsAndTheSavedScheduleComesBackAtTheNextSetUp)
{
    using Types = ZrTrainingExercisesDataTypes;
    const char* const definitionsKey = "ZR_TRAININGEXERCISEMANGER_TRAINING_EXERCISE_DEFINITIONS_PATH";
    const std::string definitions = WriteTestExerciseDefinitions(Work());
    ASSERT_FALSE(definitions.empty());
    ASSERT_TRUE(ZrSettings::SetString16Value(definitionsKey, ZrSettings::RIGHTS_CONFIG,
                                             ZrTestUtf8Path(definitions).ToString16()));
    struct DefinitionsBack
    {
        const char* m_pKey;
        ~DefinitionsBack()
        {
            ZrSettings::SetString16Value(
                m_pKey, ZrSettings::RIGHTS_CONFIG,
                ZrString16(u"Scripts\\Gameplay\\TrainingExercises\\TrainingExerciseDefinitions.xml"));
        }
    } back{definitionsKey};
    const ZrTrainingExercisesDataTable* rows = nullptr;
    // Each set-up's schedule: the passing at main-pitch slot 4 (id 1) and, once added, the long run at the track's
    // slot 1 (id 2), made of their classes.
    const auto checkSchedule = [&](ZrTrainingExerciseManager* manager, bool run) {
        ZrTrainingExercise* passing = manager->FindExercise(1);
        ASSERT_NE(passing, nullptr);
        EXPECT_EQ(passing->GetExerciseType(), Types::EXERCISE_TYPE_PASSING);
        EXPECT_EQ(passing->GetExerciseLevel(), Types::EXERCISE_LEVEL_LIGHT);
        EXPECT_EQ(passing->GetLocationCategory(), Types::LOCATION_CATEGORY_MAIN_PITCH);
        EXPECT_EQ(passing->GetLocationSlots(), (std::vector<u8>{4}));
        EXPECT_NE(ZrRttiKindCast<ZrTrainingPassingComponent>(passing->GetComponent()), nullptr);
        EXPECT_EQ(manager->GetExerciseCount(), run ? 2u : 1u);
        rows = ZrTrainingExercisesDataTable::GetBound();
        ASSERT_TRUE(rows);
        EXPECT_EQ(rows->GetLiveRowCount(), run ? 2u : 1u);
        if (!run)
            return;
        ZrTrainingExercise* longRun = manager->FindExercise(2);
        ASSERT_NE(longRun, nullptr);
        EXPECT_EQ(longRun->GetLocationCategory(), Types::LOCATION_CATEGORY_RUNNING_TRACK);
        EXPECT_EQ(longRun->GetLocationSlots(), (std::vector<u8>{1}));
        EXPECT_NE(ZrRttiKindCast<ZrTestExerciseComponent>(longRun->GetComponent()), nullptr);
    };

    const char* wantedExercises = ZrPlatformGetEnvironment(TRAINING_DAY_CHILD_EXERCISES);
    const char* wantedRows = ZrPlatformGetEnvironment(TRAINING_DAY_CHILD_ROWS);
    if (ZrTestParentData() && wantedExercises && wantedRows) {
        // The other process, started afresh on the game's databases as shipped: the parent's saves copied into its
        // data folder, then the grounds set up from the day's save.
        ASSERT_TRUE(ZrTestCopyParentData(Data()));
        ASSERT_EQ(ZrTrainingExercisesDataTable::GetBound()->GetLiveRowCount(), 0u);
        ZrRefPtr<ZrPlaygroundTestScreen> fresh = LoadScreen(1);
        ASSERT_EQ(fresh->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
        ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(fresh->GetLevel());
        ASSERT_TRUE(manager);
        checkSchedule(manager, true);
        EXPECT_EQ(DescribePlacedExercises(*manager), wantedExercises) << "the same exercises at the same slots";
        EXPECT_EQ(DescribeTrainingRows(), wantedRows) << "their rows";
        ASSERT_TRUE(fresh->BeginUnload(true));
        return;
    }

    TrainingGrounds grounds = LoadTrainingGrounds();
    ASSERT_TRUE(grounds.IsReady());
    ZrLevel* level = grounds.m_pLevel;
    ZrTrainingActivity* training = grounds.m_pTraining;
    ZrTrainingExerciseManager* manager = grounds.m_pManager;
    ZrUserSquadManager* squad = grounds.m_pSquad;
    auto* energy = static_cast<ZrEnergyManager*>(level->GetComponentByRtti(ZrEnergyManager::GetStaticRtti()));
    auto* skills = static_cast<ZrSkillsManager*>(level->GetComponentByRtti(ZrSkillsManager::GetStaticRtti()));
    ASSERT_TRUE(energy && skills);
    // A new career: one current training, and its passing exercise made and placed in the same set-up.
    ASSERT_EQ(ZrTrainingsDataTable::GetBound()->GetLiveRowCount(), 1u);
    EXPECT_TRUE(ZrTrainingsDataTable::GetName(ZrTrainingsDataTable::GetBound()->GetRowAt(0).m_uRecord) ==
                u"CurrentTraining");
    checkSchedule(manager, false);

    ZrTrainingExercise* placed = manager->AddExercise(Types::EXERCISE_TYPE_RUN, Types::EXERCISE_LEVEL_LIGHT,
                                                      Types::LOCATION_CATEGORY_RUNNING_TRACK, 1);
    ASSERT_NE(placed, nullptr);
    checkSchedule(manager, true);
    const std::string standing = DescribePlacedExercises(*manager);
    auto* run = ZrRttiKindCast<ZrTestExerciseComponent>(placed->GetComponent());
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetOwner(), training);
    const ZrTrainingExerciseData::Entry* entry =
        ZrTrainingExerciseData::Instance()->FindEntry(ZrLabel8("LongRun"), ZrLabel8(), Types::EXERCISE_LEVEL_LIGHT);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->HasEnergyCost());
    const ZrExerciseRound round = entry->ToRound();

    const std::vector<ZrPlayerEntity*> players = grounds.Join(run, 3);
    ASSERT_EQ(players.size(), 3u);
    const auto record = [](ZrPlayerEntity* player) { return player->GetDataComponent()->GetUserPlayerRecord(); };
    for (ZrPlayerEntity* player : players)
        ZrUserPlayersDataTable::SetHasTrainLastDay(record(player), 0);

    struct Values
    {
        f32 m_afSkills[ZrPlayerData::SKILL_COUNT];
        f32 m_fEnergy;
    };
    const auto read = [](ZrPlayerEntity* player) {
        Values values{};
        for (u32 skill = 0; skill < ZrPlayerData::SKILL_COUNT; ++skill)
            values.m_afSkills[skill] = player->GetDataComponent()->GetSkillValue(skill);
        values.m_fEnergy = ZrEnergyManager::GetEnergy(player);
        return values;
    };
    ZrGameTimer* clock = level->GetGameTimer();
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->GetTimeFactor(), 20.0f);
    // The squad's rest over the day is the energy manager's own: held off, each round's energy is the round's alone.
    const char* const restKey = "ZR_GAME_ENERGYMANAGER_UPDATE_SECONDS";
    const u32 rest = ZrSettings::GetUintUnsafe(restKey);
    ZrSettings::SetUintUnsafe(restKey, 0xFFFFFFFFu);
    const f32 start = clock->GetSeconds();
    ZrUpdateContext update;
    std::vector<u32> rounds(players.size(), 0);
    const u32 stamina = entry->m_kImprovements.at(0).m_uCode;
    while (clock->GetSeconds() - start < 1010.0f) {
        std::vector<Values> before;
        for (ZrPlayerEntity* player : players)
            before.push_back(read(player));
        grounds.Step(update);
        for (u32 i = 0; i < players.size(); ++i) {
            if (ZrUserPlayersDataTable::GetHasTrainLastDay(record(players[i])) != 1)
                continue;
            ++rounds[i];
            ZrUserPlayersDataTable::SetHasTrainLastDay(record(players[i]), 0);
            // The round did what the managers do with the entry from where he stood: put back and done by hand.
            const Values after = read(players[i]);
            EXPECT_GE(after.m_afSkills[stamina], before[i].m_afSkills[stamina]) << i;
            EXPECT_LT(after.m_fEnergy, before[i].m_fEnergy) << i;
            for (u32 skill = 0; skill < ZrPlayerData::SKILL_COUNT; ++skill)
                players[i]->GetDataComponent()->SetSkillValue(skill, before[i].m_afSkills[skill]);
            energy->SetEnergy(players[i], before[i].m_fEnergy, false);
            energy->ConsumeTrainingEnergy(players[i], round);
            skills->OnExerciseRoundUpdate(round, players[i]);
            const Values byHand = read(players[i]);
            for (u32 skill = 0; skill < ZrPlayerData::SKILL_COUNT; ++skill)
                EXPECT_FLOAT_EQ(after.m_afSkills[skill], byHand.m_afSkills[skill]) << i << " " << skill;
            EXPECT_FLOAT_EQ(after.m_fEnergy, byHand.m_fEnergy) << i;
        }
    }
    ZrSettings::SetUintUnsafe(restKey, rest);
    EXPECT_EQ(rounds, (std::vector<u32>{5, 5, 5}));

    // The phase skip: no exercise stands, the rows stay; the players stay in the training, in no exercise.
    for (ZrPlayerEntity* player : players)
        ZrUserPlayersDataTable::SetHasTrainLastDay(record(player), 1);
    ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventGamePhaseSkip, nullptr));
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(manager->GetExerciseCount(), 0u);
    EXPECT_EQ(ZrTrainingExercisesDataTable::GetBound()->GetLiveRowCount(), 2u);
    for (ZrPlayerEntity* player : players)
        EXPECT_EQ(training->GetPlayerExercise(player), nullptr);
    // The next day's start clears every squad player's trained mark.
    ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventGameStartOfPlaygroundDay, nullptr));
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
        const ZrPlayerDataComponent* data = squad->GetPlayerAt(i)->GetDataComponent();
        EXPECT_EQ(ZrUserPlayersDataTable::GetHasTrainLastDay(data->GetUserPlayerRecord()), 0) << i;
    }
    ASSERT_TRUE(ZrSaveGameHelper::Instance()->SaveGameInSlot(1, grounds.m_kScreen.Get()))
        << ZrTestLogText(ZrLogger::ERROR);
    const std::string saved = DescribeTrainingRows();
    for (ZrPlayerEntity* player : players)
        EXPECT_TRUE(training->DetachEntity(player));
    ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
    grounds.m_kScreen = nullptr;

    // Another process of the game, started afresh, sets the grounds up from the day's save.
    EXPECT_TRUE(ZrTestRunInOtherProcess(Data(), Work() / "other-process.txt",
                                        {std::string(TRAINING_DAY_CHILD_EXERCISES) + "=" + standing,
                                         std::string(TRAINING_DAY_CHILD_ROWS) + "=" + saved}));

    // The next set-up from the day's save, with nothing of the schedule left in memory.
    ZrTrainingExercisesDataTable* table = ZrTrainingExercisesDataTable::GetBound();
    for (u32 slot = 0; slot < table->GetRowCount(); ++slot)
        if (const ZrDbRowRef row = table->GetRowAt(slot); row.m_uRecord)
            table->DeleteRow(row);
    ASSERT_EQ(table->GetLiveRowCount(), 0u);
    ZrRefPtr<ZrPlaygroundTestScreen> next = LoadScreen(1);
    ASSERT_EQ(next->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    checkSchedule(ZrTrainingExerciseManager::FindInLevel(next->GetLevel()), true);
    ASSERT_TRUE(next->BeginUnload(true));
    next = nullptr;
}
