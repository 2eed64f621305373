// ZrTrainingExerciseManager tests: the club-grounds set-up reads the definitions and the eligibility rules the
// settings name, and the start of a playground day clears every squad player's trained-last-day mark.
#include "training/ZrTrainingExerciseManager.h"

#include "club/squad/ZrUserSquadManager.h"

#include "app/ZrEntity.h"
#include "core/ZrPath.h"
#include "career/managers/ZrSkillsManager.h"
#include "club/upgrades/ZrEnvironmentUpgradeManager.h"
#include "core/ZrSettings.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrDataTables.h"
#include "io/ZrFileSystem.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestExerciseComponent.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingCornerKicksComponent.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseComponent.h"
#include "training/ZrTrainingExerciseData.h"
#include "training/ZrTrainingExerciseRole.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "training/ZrTrainingPossessionComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace
{
using Types = ZrTrainingExercisesDataTypes;

std::string ReadTrainingFile(const char* name)
{
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Scripts/Gameplay/TrainingExercises/" + name,
                       std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class TrainingExerciseManagerTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        // The process's documents manager stays for the tests after this one.
        ASSERT_TRUE(ZrXmlDocManager::GetInstance() || ZrXmlDocManager::Create());
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_pFiles = std::make_unique<ZrMemoryXmlFiles>();
        for (const char* name : {"TrainingExerciseDefinitions.xml", "TrainingExercisesEligibilityRules.xml"})
            m_pFiles->Set(ZrString16().FromUtf8(name).CStr(), ReadTrainingFile(name));
    }
    void TearDown() override
    {
        ZrTestCareerClub::TearDown();
        m_pFiles.reset();
        ZrXmlDocManager::GetInstance()->FlushCache();
    }

    std::unique_ptr<ZrMemoryXmlFiles> m_pFiles;
    ZrRefPtr<ZrTrainingExerciseManager> m_kManager;
};

using Sectors = std::vector<ZrTrainingExerciseManager::Sector>;

// Counts the messages of the given events (delivered through the events manager).
struct HeardEvents
{
    explicit HeardEvents(std::initializer_list<ZrEventId*> ids) : m_kIds(ids)
    {
        for (ZrEventId* id : m_kIds)
            ZrEventsManager::Instance()->Subscribe(id, ZrEventDelegate{this, &HeardEvents::On});
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    ~HeardEvents()
    {
        for (ZrEventId* id : m_kIds)
            ZrEventsManager::Instance()->Unsubscribe(id, ZrEventDelegate{this, &HeardEvents::On});
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    static void On(void* object, const ZrEventMessage& message)
    {
        static_cast<HeardEvents*>(object)->m_kMessages.push_back({message.GetEventId(), message.GetData()});
    }
    u32 Count(const ZrEventId* id) const
    {
        return u32(std::count_if(m_kMessages.begin(), m_kMessages.end(), [id](const auto& m) { return m.first == id; }));
    }
    std::vector<ZrEventId*> m_kIds;
    std::vector<std::pair<const ZrEventId*, void*>> m_kMessages;
};

// Delivers an event with its 32-bit parameter.
void DeliverWith(ZrEventId* id, u32 parameter)
{
    ZrEventMessage message(id, nullptr);
    message.SetParameter(parameter);
    ZrEventsManager* events = ZrEventsManager::Instance();
    events->ApplyPendingSubscriptions();
    events->PostMessage(message);
    events->DispatchQueuedMessages();
}

// A full grid of rows x columns, sector (r, c) translated to (c, 0, r).
Sectors Grid(u8 rows, u8 columns)
{
    Sectors sectors;
    for (u8 r = 1; r <= rows; ++r)
        for (u8 c = 1; c <= columns; ++c)
            sectors.push_back({r, c, ZrTransform(ZrMat3::IDENTITY, ZrVec3(f32(c), 0.0f, f32(r)), 1.0f)});
    return sectors;
}

// A main-pitch location whose passing exercise is 2 x 2 at the light level, 1 x 1 at medium (version 0, any slot),
// and whose shots have no placement.
ZrTrainingExerciseDefinition PitchLocation()
{
    ZrTrainingExerciseDefinition location(Types::LOCATION_CATEGORY_MAIN_PITCH, ZrString8("ZR_PITCH"), {});
    ZrTrainingExerciseDefinition::TypeDefinition passing(Types::EXERCISE_TYPE_PASSING, false);
    ZrTrainingExerciseDefinition::TypeDefinition::LevelDefinition placement;
    placement.m_uSlotsWide = 2;
    placement.m_uSlotsHigh = 2;
    placement.m_uLevel = Types::EXERCISE_LEVEL_LIGHT;
    passing.AddLevelDefinition(0, Types::EXERCISE_LEVEL_LIGHT, placement);
    placement.m_uSlotsWide = 1;
    placement.m_uSlotsHigh = 1;
    placement.m_uLevel = Types::EXERCISE_LEVEL_MEDIUM;
    placement.m_uEnvironmentLevel = 2;
    passing.AddLevelDefinition(0, Types::EXERCISE_LEVEL_MEDIUM, placement);
    location.AddTypeDefinition(Types::EXERCISE_TYPE_PASSING, passing);
    location.AddTypeDefinition(Types::EXERCISE_TYPE_SHOTS,
                               ZrTrainingExerciseDefinition::TypeDefinition(Types::EXERCISE_TYPE_SHOTS, false));
    location.m_kBuildingLabel = ZrLabel8(ZrString8("MainPitch"));
    return location;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTestExerciseComponent, "ZrTestExerciseComponent", ZrTrainingExerciseComponent,
                             RTTI_MODULE_GAME, 0x0541, 6, nullptr)

TEST_F(TrainingExerciseManagerTest, TheSetUpReadsTheDefinitionsAndTheRules)
{
    ZrTrainingExerciseManager* manager = Attach(m_kManager);
    EXPECT_EQ(manager->GetDefinition(Types::LOCATION_CATEGORY_MAIN_PITCH), nullptr);
    EXPECT_TRUE(manager->Initialise());
    const ZrTrainingExerciseDefinition* pitch = manager->GetDefinition(Types::LOCATION_CATEGORY_MAIN_PITCH);
    ASSERT_NE(pitch, nullptr);
    EXPECT_NE(pitch->GetTypeDefinition(Types::EXERCISE_TYPE_PASSING), nullptr);
    EXPECT_GT(manager->GetTrainingExercisesEligibilityRules().GetTypeCount(), 0u);
    // Without the files the set-up still succeeds, keeping what it read.
    m_pFiles.reset();
    ZrXmlDocManager::GetInstance()->FlushCache();
    EXPECT_TRUE(manager->Initialise());
    EXPECT_NE(manager->GetDefinition(Types::LOCATION_CATEGORY_MAIN_PITCH), nullptr);
}

TEST_F(TrainingExerciseManagerTest, TheStartOfAPlaygroundDayClearsEverySquadPlayersTrainedLastDay)
{
    MakeSquad(5);
    for (u32 i = 0; i < 5; ++i) {
        ASSERT_NE(UserPlayer(i), 0u);
        ZrUserPlayersDataTable::SetHasTrainLastDay(UserPlayer(i), 1);
    }
    Attach(m_kManager);
    Deliver(&g_kEventGameStartOfPlaygroundDay);
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(ZrUserPlayersDataTable::GetHasTrainLastDay(UserPlayer(i)), 0) << i;
    // Detached, the manager no longer hears the day start.
    ZrUserPlayersDataTable::SetHasTrainLastDay(UserPlayer(0), 1);
    ASSERT_TRUE(m_kLevel->DetachComponent(m_kManager.Get()));
    Deliver(&g_kEventGameStartOfPlaygroundDay);
    EXPECT_EQ(ZrUserPlayersDataTable::GetHasTrainLastDay(UserPlayer(0)), 1);
}

TEST_F(TrainingExerciseManagerTest, ANewGameGetsTheCurrentTrainingWithTheInitialPassingExerciseOnce)
{
    ZrTrainingsDataTable* trainings = ZrTrainingsDataTable::GetBound();
    ZrTrainingExercisesDataTable* exercises = ZrTrainingExercisesDataTable::GetBound();
    ASSERT_TRUE(trainings && exercises);
    ASSERT_EQ(trainings->GetLiveRowCount(), 0u);
    EXPECT_EQ(ZrTrainingExerciseManager::GetNextExerciseId(), 1u);
    ZrTrainingExerciseManager* manager = Attach(m_kManager);
    EXPECT_TRUE(manager->Initialise());
    ASSERT_EQ(trainings->GetLiveRowCount(), 1u);
    const u32 training = trainings->GetRowAt(0).m_uRecord;
    EXPECT_TRUE(ZrTrainingsDataTable::GetName(training) == u"CurrentTraining");
    EXPECT_EQ(ZrTrainingsDataTable::GetType(training), 2);
    ASSERT_EQ(exercises->GetLiveRowCount(), 1u);
    const u32 row = exercises->GetRowAt(0).m_uRecord;
    EXPECT_EQ(ZrTrainingExercisesDataTable::GetTraining(row).m_uRecord, training);
    EXPECT_EQ(ZrTrainingExercisesDataTable::GetExerciseId(row), 1u);
    EXPECT_EQ(ZrTrainingExercisesDataTable::GetExerciseType(row), i8(Types::EXERCISE_TYPE_PASSING));
    EXPECT_EQ(ZrTrainingExercisesDataTable::GetExerciseLevel(row), i8(Types::EXERCISE_LEVEL_LIGHT));
    EXPECT_EQ(ZrTrainingExercisesDataTable::GetLocationCategory(row), i8(Types::LOCATION_CATEGORY_MAIN_PITCH));
    EXPECT_EQ(ZrTrainingExercisesDataTable::GetLocationSlot(row), 4u);
    // A later set-up finds the training and adds nothing.
    EXPECT_TRUE(manager->Initialise());
    EXPECT_EQ(trainings->GetLiveRowCount(), 1u);
    EXPECT_EQ(exercises->GetLiveRowCount(), 1u);

    // Without the initial exercise: the training row only.
    trainings->DeleteRow(trainings->GetRowAt(0));
    exercises->DeleteRow(exercises->GetRowAt(0));
    ZrSettings::SetBool("ZR_GAME_ADD_INITIAL_PASSING_EXERCISE", ZrSettings::RIGHTS_CONFIG, false);
    EXPECT_TRUE(manager->Initialise());
    ZrSettings::SetBool("ZR_GAME_ADD_INITIAL_PASSING_EXERCISE", ZrSettings::RIGHTS_CONFIG, true);
    EXPECT_EQ(trainings->GetLiveRowCount(), 1u);
    EXPECT_EQ(exercises->GetLiveRowCount(), 0u);
}

TEST_F(TrainingExerciseManagerTest, ANewExerciseIdIsTheSmallestPositiveOneNoRowHolds)
{
    ZrTrainingExercisesDataTable* exercises = ZrTrainingExercisesDataTable::GetBound();
    ASSERT_NE(exercises, nullptr);
    const struct
    {
        std::vector<u32> m_kIds;
        u32 m_uNext;
    } cases[] = {{{1, 2, 4}, 3}, {{2, 3}, 1}, {{}, 1}, {{3, 1, 2}, 4}, {{0, 1}, 2}};
    for (const auto& c : cases) {
        while (exercises->GetLiveRowCount() > 0)
            for (u32 slot = 0; slot < exercises->GetRowCount(); ++slot)
                exercises->DeleteRow(exercises->GetRowAt(slot));
        for (u32 id : c.m_kIds)
            ZrTrainingExercisesDataTable::SetExerciseId(exercises->CreateRow().m_uRecord, id);
        EXPECT_EQ(ZrTrainingExerciseManager::GetNextExerciseId(), c.m_uNext) << c.m_kIds.size();
    }
}

TEST_F(TrainingExerciseManagerTest, AnExerciseOccupiesTheRectangleOfItsPlacementWhenItFits)
{
    ZrTrainingExerciseManager* manager = Attach(m_kManager);
    manager->AddDefinition(PitchLocation());
    const u32 pitch = Types::LOCATION_CATEGORY_MAIN_PITCH;
    ASSERT_TRUE(manager->SetCategoryGrid(pitch, Grid(2, 4)));
    EXPECT_EQ(manager->GetCategoryRecord(pitch)->m_uRows, 2u);
    EXPECT_EQ(manager->GetCategoryRecord(pitch)->m_uColumns, 4u);
    EXPECT_EQ(manager->GetNumLocationSlots(pitch), 8u);
    ASSERT_NE(manager->GetSlotRecord(pitch, 6), nullptr);
    EXPECT_EQ(manager->GetSlotRecord(pitch, 6)->m_kTransform.m_vTranslation.m_fX, 2.0f);
    EXPECT_EQ(manager->GetSlotRecord(pitch, 6)->m_kTransform.m_vTranslation.m_fZ, 2.0f);
    EXPECT_EQ(manager->GetSlotRecord(pitch, 9), nullptr);
    const struct
    {
        u32 m_uType;
        u32 m_uLevel;
        u8 m_uSlot;
        std::vector<u8> m_kSlots;
    } cases[] = {
        {Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, 3, {3, 4, 7, 8}},
        {Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, 1, {1, 2, 5, 6}},
        {Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, 4, {}},  // column 4 + 2 - 1 > 4
        {Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, 5, {}},  // row 1 + 2 > 2
        {Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_MEDIUM, 8, {8}}, // 1 x 1 at the last slot
        {Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_MEDIUM, 9, {}},
        {Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_MEDIUM, 0, {}},
        {Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_HARD, 1, {}},    // no placement of the level
        {Types::EXERCISE_TYPE_SHOTS, Types::EXERCISE_LEVEL_LIGHT, 1, {}},     // no placement at all
        {Types::EXERCISE_TYPE_SPRINT, Types::EXERCISE_LEVEL_LIGHT, 1, {}},    // not a type of the location
    };
    for (const auto& c : cases) {
        std::vector<u8> slots{99};
        manager->ComputeSlots(c.m_uType, c.m_uLevel, pitch, c.m_uSlot, slots);
        EXPECT_EQ(slots, c.m_kSlots) << c.m_uType << " " << c.m_uLevel << " " << u32(c.m_uSlot);
    }
    std::vector<u8> slots;
    manager->ComputeSlots(Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, Types::LOCATION_CATEGORY_GYMNASIUM,
                          1, slots);
    EXPECT_TRUE(slots.empty());
}

TEST_F(TrainingExerciseManagerTest, AGridWithARowOrColumnZeroAHoleOrTooManySlotsIsRefused)
{
    ZrTrainingExerciseManager* manager = Attach(m_kManager);
    const u32 pitch = Types::LOCATION_CATEGORY_MAIN_PITCH;
    Sectors rowZero = Grid(2, 2);
    rowZero[0].m_uRow = 0;
    Sectors columnZero = Grid(2, 2);
    columnZero.push_back({1, 0, ZrTransform()});
    Sectors hole = Grid(3, 2);
    hole.erase(hole.begin() + 2, hole.begin() + 4); // rows 1 and 3
    Sectors ragged = Grid(2, 3);
    ragged.pop_back();
    const struct
    {
        const char* m_pName;
        Sectors m_kSectors;
    } cases[] = {{"row 0", rowZero}, {"column 0", columnZero}, {"hole", hole}, {"ragged", ragged},
                 {"256 slots", Grid(16, 16)}};
    for (const auto& c : cases) {
        ASSERT_TRUE(manager->SetCategoryGrid(pitch, Grid(1, 2)));
        const u32 before = ZrTestCountLog(ZrLogger::WARNING, "MainPitchTrainingExerciseSectors has no full grid");
        EXPECT_FALSE(manager->SetCategoryGrid(pitch, c.m_kSectors)) << c.m_pName;
        EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "MainPitchTrainingExerciseSectors has no full grid"), before + 1)
            << c.m_pName;
        EXPECT_EQ(manager->GetCategoryRecord(pitch)->m_uRows, 0u) << c.m_pName;
        EXPECT_EQ(manager->GetCategoryRecord(pitch)->m_uColumns, 0u) << c.m_pName;
        EXPECT_EQ(manager->GetNumLocationSlots(pitch), 0u) << c.m_pName;
    }
    // 255 slots still make a grid; a later sector of a row and column replaces the earlier.
    EXPECT_TRUE(manager->SetCategoryGrid(pitch, Grid(15, 17)));
    EXPECT_EQ(manager->GetNumLocationSlots(pitch), 255u);
    Sectors twice = Grid(1, 2);
    twice.push_back({1, 2, ZrTransform(ZrMat3::IDENTITY, ZrVec3(9.0f, 0.0f, 0.0f), 1.0f)});
    EXPECT_TRUE(manager->SetCategoryGrid(pitch, twice));
    EXPECT_EQ(manager->GetNumLocationSlots(pitch), 2u);
    EXPECT_EQ(manager->GetSlotRecord(pitch, 2)->m_kTransform.m_vTranslation.m_fX, 9.0f);
    EXPECT_EQ(manager->GetCategoryRecord(8), nullptr);
    EXPECT_FALSE(manager->SetCategoryGrid(8, Grid(1, 1)));
}

TEST_F(TrainingExerciseManagerTest, PlacingOccupiesTheSlotsAndAttachesTheComponentToTheTrainingActivity)
{
    ZrRefPtr<ZrTrainingActivity> activity(new ZrTrainingActivity());
    ASSERT_TRUE(m_kLevel->AttachActivity(activity.Get()));
    ZrTrainingExerciseManager* manager = Attach(m_kManager);
    manager->AddDefinition(PitchLocation());
    const u32 pitch = Types::LOCATION_CATEGORY_MAIN_PITCH;
    // No level entity groups the pitch's sectors: the grid stays empty.
    manager->BuildAllCategoryGrids();
    EXPECT_EQ(manager->GetCategoryRecord(pitch)->m_uRows, 0u);
    EXPECT_EQ(manager->GetNumLocationSlots(pitch), 0u);

    ZrRefPtr<ZrComponent> component(new ZrTrainingPossessionComponent());
    ZrRefPtr<ZrTrainingExercise> exercise(new ZrTrainingExercise(nullptr, Types::EXERCISE_TYPE_PASSING, 1,
                                                                 Types::EXERCISE_LEVEL_LIGHT, nullptr, component.Get()));
    // Without slots the exercise occupies nothing but is placed and its component joins the activity.
    manager->PlaceExercise(*exercise, pitch, 3);
    EXPECT_EQ(exercise->GetLocationCategory(), pitch);
    EXPECT_EQ(exercise->GetLocationSlot(), ZrTrainingExercise::NO_SLOT);
    EXPECT_EQ(component->GetOwner(), activity.Get());
    manager->UnplaceExercise(*exercise);
    EXPECT_EQ(exercise->GetLocationCategory(), Types::LOCATION_CATEGORY_NONE);
    EXPECT_EQ(component->GetOwner(), nullptr);

    ASSERT_TRUE(manager->SetCategoryGrid(pitch, Grid(2, 4)));
    manager->PlaceExercise(*exercise, pitch, 3);
    EXPECT_EQ(exercise->GetLocationSlots(), (std::vector<u8>{3, 4, 7, 8}));
    EXPECT_EQ(exercise->GetLocationSlot(), 3u);
    for (u8 slot = 1; slot <= 8; ++slot)
        EXPECT_EQ(manager->GetTrainingExerciseInSlotLocation(pitch, slot),
                  slot == 3 || slot == 4 || slot == 7 || slot == 8 ? exercise.Get() : nullptr)
            << u32(slot);
    EXPECT_EQ(manager->GetTrainingExerciseInSlotLocation(pitch, 9), nullptr);
    manager->UnplaceExercise(*exercise);
    for (u8 slot = 1; slot <= 8; ++slot)
        EXPECT_EQ(manager->GetTrainingExerciseInSlotLocation(pitch, slot), nullptr) << u32(slot);
    EXPECT_TRUE(exercise->GetLocationSlots().empty());

    // Its slots vanish with a rebuilt grid: removing it frees nothing and logs nothing.
    manager->PlaceExercise(*exercise, pitch, 3);
    ASSERT_TRUE(manager->SetCategoryGrid(pitch, Grid(1, 3)));
    const u32 warnings = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    manager->UnplaceExercise(*exercise);
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, warnings), "");
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, warnings), "");
    EXPECT_TRUE(exercise->GetLocationSlots().empty());
    ASSERT_TRUE(m_kLevel->DetachActivity(activity.Get()));
}

TEST_F(TrainingExerciseManagerTest, TypesAreAvailableByTheirEnvironmentExerciseRowsOrTheSetting)
{
    ZrTrainingExerciseManager* manager = Attach(m_kManager);
    manager->AddDefinition(PitchLocation());
    const u32 pitch = Types::LOCATION_CATEGORY_MAIN_PITCH;
    const ZrLabel8 building(ZrString8("MainPitch"));
    const auto available = [&](u32 type) { return manager->GetDefinition(pitch)->GetTypeDefinition(type)->m_bAvailable; };
    manager->MarkAvailableTypes();
    EXPECT_FALSE(available(Types::EXERCISE_TYPE_PASSING));
    EXPECT_FALSE(manager->HasAvailableExercise(building));
    ZrEnvironmentExerciseDataTable* rows = ZrEnvironmentExerciseDataTable::GetBound();
    ASSERT_NE(rows, nullptr);
    const ZrDbRowRef row = rows->CreateRow();
    ZrEnvironmentExerciseDataTable::SetExerciseType(row.m_uRecord, u8(Types::EXERCISE_TYPE_PASSING));
    ZrEnvironmentExerciseDataTable::SetLocationCategory(row.m_uRecord, u8(pitch));
    manager->MarkAvailableTypes();
    EXPECT_TRUE(available(Types::EXERCISE_TYPE_PASSING));
    EXPECT_FALSE(available(Types::EXERCISE_TYPE_SHOTS));
    // The flags are never cleared.
    rows->DeleteRow(row);
    manager->MarkAvailableTypes();
    EXPECT_TRUE(available(Types::EXERCISE_TYPE_PASSING));

    // The training buildings are those the definitions name; the pitch's passing is available now.
    const ZrLabel8 gym(ZrString8("Gym"));
    EXPECT_TRUE(manager->IsTrainingBuilding(building));
    EXPECT_TRUE(manager->HasAvailableExercise(building));
    EXPECT_FALSE(manager->IsTrainingBuilding(gym));
    EXPECT_FALSE(manager->HasAvailableExercise(gym));
    ZrSettings::SetBool("ZR_GAME_BOOL_ENVIRONMENT_UPGRADE_ALL_EXERCISES_AVAILABLE", ZrSettings::RIGHTS_CONFIG, true);
    EXPECT_TRUE(manager->HasAvailableExercise(gym));
    manager->MarkAvailableTypes();
    ZrSettings::SetBool("ZR_GAME_BOOL_ENVIRONMENT_UPGRADE_ALL_EXERCISES_AVAILABLE", ZrSettings::RIGHTS_CONFIG, false);
    EXPECT_TRUE(available(Types::EXERCISE_TYPE_SHOTS));
}

TEST_F(TrainingExerciseManagerTest, ALevelIsOfferedWhenABranchReachesItsEnvironmentLevel)
{
    ZrTrainingExerciseManager* manager = Attach(m_kManager);
    manager->AddDefinition(PitchLocation());
    const u32 pitch = Types::LOCATION_CATEGORY_MAIN_PITCH;
    const u32 passing = Types::EXERCISE_TYPE_PASSING;
    // Without the upgrade manager nothing is offered.
    EXPECT_FALSE(manager->IsExerciseAvailable(pitch, passing, Types::EXERCISE_LEVEL_LIGHT, false));
    ZrRefPtr<ZrEnvironmentUpgradeManager> upgrades;
    ZrEnvironmentUpgradeManager* branches = Attach(upgrades);
    std::fill(std::begin(branches->m_uCurrentUpgradeLevel), std::end(branches->m_uCurrentUpgradeLevel), u8(0));
    // Light needs environment level 0, medium 2.
    EXPECT_TRUE(manager->IsExerciseAvailable(pitch, passing, Types::EXERCISE_LEVEL_LIGHT, false));
    EXPECT_FALSE(manager->IsExerciseAvailable(pitch, passing, Types::EXERCISE_LEVEL_LIGHT, true)); // not available
    EXPECT_FALSE(manager->IsExerciseAvailable(pitch, passing, Types::EXERCISE_LEVEL_MEDIUM, false));
    EXPECT_FALSE(manager->IsExerciseAvailable(pitch, passing, Types::EXERCISE_LEVEL_HARD, false));
    EXPECT_FALSE(manager->IsExerciseAvailable(pitch, Types::EXERCISE_TYPE_SPRINT, Types::EXERCISE_LEVEL_LIGHT, false));
    branches->m_uCurrentUpgradeLevel[4] = 2;
    EXPECT_TRUE(manager->IsExerciseAvailable(pitch, passing, Types::EXERCISE_LEVEL_MEDIUM, false));
    // A branch of 255 takes no part.
    std::fill(std::begin(branches->m_uCurrentUpgradeLevel), std::end(branches->m_uCurrentUpgradeLevel), u8(255));
    EXPECT_FALSE(manager->IsExerciseAvailable(pitch, passing, Types::EXERCISE_LEVEL_LIGHT, false));
    branches->m_uCurrentUpgradeLevel[0] = 0;

    // Unlocked: available and some level reached.
    EXPECT_FALSE(manager->IsTypeUnlocked(pitch, passing));
    manager->GetDefinition(pitch)->GetTypeDefinition(passing)->m_bAvailable = true;
    EXPECT_TRUE(manager->IsTypeUnlocked(pitch, passing));
    EXPECT_TRUE(manager->IsExerciseAvailable(pitch, passing, Types::EXERCISE_LEVEL_LIGHT, true));
    manager->GetDefinition(pitch)->GetTypeDefinition(Types::EXERCISE_TYPE_SHOTS)->m_bAvailable = true;
    EXPECT_FALSE(manager->IsTypeUnlocked(pitch, Types::EXERCISE_TYPE_SHOTS)); // no placement
    EXPECT_FALSE(manager->IsTypeUnlocked(pitch, Types::EXERCISE_TYPE_SPRINT));
    ASSERT_TRUE(m_kLevel->DetachComponent(upgrades.Get()));
}

TEST_F(TrainingExerciseManagerTest, TheSkillsManagerOffersTheSkillsOfAvailableUnlockedTypes)
{
    m_pFiles->Set(u"TrainingInfo.xml", ReadTrainingFile("TrainingInfo.xml"));
    const bool created = ZrTrainingExerciseData::Instance() == nullptr;
    ZrTrainingExerciseData* data = created ? ZrTrainingExerciseData::CreateInstance() : ZrTrainingExerciseData::Instance();
    ASSERT_TRUE(data->LoadExerciseData(ZrPath(u"TrainingInfo.xml")));
    ZrTrainingExerciseManager* manager = Attach(m_kManager);
    manager->AddDefinition(PitchLocation());
    ZrRefPtr<ZrEnvironmentUpgradeManager> upgrades;
    Attach(upgrades);
    ZrRefPtr<ZrSkillsManager> skillsManager;
    ZrSkillsManager* skills = Attach(skillsManager);
    const u32 passing = Types::EXERCISE_TYPE_PASSING;
    std::vector<u32> trained;
    for (u32 skill = 0; skill < ZrSkillsManager::SKILL_COUNT; ++skill)
        if (data->ImprovesSkill(passing, skill))
            trained.push_back(skill);
    ASSERT_FALSE(trained.empty());
    ASSERT_LT(trained.size(), size_t(ZrSkillsManager::SKILL_COUNT));
    // Not available yet: nothing is trainable.
    skills->RefreshTrainableSkills();
    for (u32 skill = 0; skill < ZrSkillsManager::SKILL_COUNT; ++skill)
        EXPECT_FALSE(skills->IsSkillTrainable(skill)) << skill;
    manager->GetDefinition(Types::LOCATION_CATEGORY_MAIN_PITCH)->GetTypeDefinition(passing)->m_bAvailable = true;
    skills->RefreshTrainableSkills();
    for (u32 skill = 0; skill < ZrSkillsManager::SKILL_COUNT; ++skill)
        EXPECT_EQ(skills->IsSkillTrainable(skill),
                  std::find(trained.begin(), trained.end(), skill) != trained.end())
            << skill;
    ASSERT_TRUE(m_kLevel->DetachComponent(skillsManager.Get()));
    ASSERT_TRUE(m_kLevel->DetachComponent(upgrades.Get()));
    if (created)
        ZrTrainingExerciseData::DestroyInstance();
}

// The goalkeepers' save shots and the main pitch's silhouettes share their type: only the skills of the one
// available count as trainable, by its name.
TEST_F(TrainingExerciseManagerTest, TwoExercisesOfOneTypeOfferOnlyTheSkillsOfTheAvailableOne)
{
    m_pFiles->Set(u"TrainingInfo.xml", ReadTrainingFile("TrainingInfo.xml"));
    const bool created = ZrTrainingExerciseData::Instance() == nullptr;
    ZrTrainingExerciseData* data = created ? ZrTrainingExerciseData::CreateInstance() : ZrTrainingExerciseData::Instance();
    ASSERT_TRUE(data->LoadExerciseData(ZrPath(u"TrainingInfo.xml")));
    const u32 shared = Types::EXERCISE_TYPE_PUNISHMENT_SILHOUETTE_TARGETING;
    const u32 handling = ZrTrainingExerciseData::ParseSkillName(u"handling", 8);
    const u32 finishing = ZrTrainingExerciseData::ParseSkillName(u"finishing", 9);
    const ZrLabel8 saves(ZrString8("PunishmentSaveShots"));
    const ZrLabel8 silhouettes(ZrString8("PunishmentShotSilhouette"));
    ASSERT_TRUE(data->NamedExerciseImprovesSkill(saves, shared, handling));
    ASSERT_FALSE(data->NamedExerciseImprovesSkill(saves, shared, finishing));
    ASSERT_TRUE(data->NamedExerciseImprovesSkill(silhouettes, shared, finishing));
    ASSERT_FALSE(data->NamedExerciseImprovesSkill(silhouettes, shared, handling));
    EXPECT_TRUE(data->ImprovesSkill(shared, handling) && data->ImprovesSkill(shared, finishing)) << "by type: both";
    ZrTrainingExerciseManager* manager = Attach(m_kManager);
    const struct
    {
        u32 m_uCategory;
        const char* m_pName;
        ZrLabel8 m_kLabel;
    } locations[] = {{Types::LOCATION_CATEGORY_GOALKEEPER_PITCH, "ZR_GOAL_PITCH", saves},
                     {Types::LOCATION_CATEGORY_MAIN_PITCH, "ZR_PITCH", silhouettes}};
    for (const auto& row : locations) {
        ZrTrainingExerciseDefinition location(row.m_uCategory, ZrString8(row.m_pName), {});
        ZrTrainingExerciseDefinition::TypeDefinition type(shared, false);
        type.m_kNameLabel = row.m_kLabel;
        ZrTrainingExerciseDefinition::TypeDefinition::LevelDefinition placement;
        placement.m_uSlotsWide = 1;
        placement.m_uSlotsHigh = 1;
        placement.m_uLevel = Types::EXERCISE_LEVEL_LIGHT;
        type.AddLevelDefinition(0, Types::EXERCISE_LEVEL_LIGHT, placement);
        location.AddTypeDefinition(shared, type);
        manager->AddDefinition(location);
    }
    ZrRefPtr<ZrEnvironmentUpgradeManager> upgrades;
    Attach(upgrades);
    // Only the save shots available: the keepers' skill, not the shooters'.
    manager->GetDefinition(Types::LOCATION_CATEGORY_GOALKEEPER_PITCH)->GetTypeDefinition(shared)->m_bAvailable = true;
    ASSERT_TRUE(manager->IsTypeUnlocked(Types::LOCATION_CATEGORY_GOALKEEPER_PITCH, shared));
    EXPECT_TRUE(manager->IsSkillTrainable(handling));
    EXPECT_FALSE(manager->IsSkillTrainable(finishing));
    manager->GetDefinition(Types::LOCATION_CATEGORY_MAIN_PITCH)->GetTypeDefinition(shared)->m_bAvailable = true;
    EXPECT_TRUE(manager->IsSkillTrainable(finishing));
    ASSERT_TRUE(m_kLevel->DetachComponent(upgrades.Get()));
    if (created)
        ZrTrainingExerciseData::DestroyInstance();
}

// Two passing exercises on the main pitch's 2 x 4 grid, at slots 1 and 3; only the first has a row.
class TrainingExerciseScheduleTest : public TrainingExerciseManagerTest
{
protected:
    void SetUp() override
    {
        TrainingExerciseManagerTest::SetUp();
        ZrSettings::SetBool("ZR_GAME_ADD_INITIAL_PASSING_EXERCISE", ZrSettings::RIGHTS_CONFIG, false);
        m_pManager = Attach(m_kManager);
        m_pManager->Initialise();
        ZrSettings::SetBool("ZR_GAME_ADD_INITIAL_PASSING_EXERCISE", ZrSettings::RIGHTS_CONFIG, true);
        m_pManager->AddDefinition(PitchLocation());
        ASSERT_TRUE(m_pManager->SetCategoryGrid(PITCH, Grid(2, 4)));
        for (u32 id : {1u, 2u}) {
            ZrRefPtr<ZrTrainingExercise> exercise(new ZrTrainingExercise(
                nullptr, Types::EXERCISE_TYPE_PASSING, id, Types::EXERCISE_LEVEL_LIGHT, nullptr, nullptr));
            m_pManager->StoreExercise(exercise.Get());
            m_pManager->PlaceExercise(*exercise, PITCH, id == 1 ? 1 : 3);
        }
        ZrTrainingExercisesDataTable* rows = ZrTrainingExercisesDataTable::GetBound();
        ASSERT_EQ(ZrTrainingsDataTable::GetBound()->GetLiveRowCount(), 1u);
        m_kRow = rows->CreateRow();
        ZrTrainingExercisesDataTable::SetTraining(m_kRow.m_uRecord, ZrTrainingsDataTable::GetBound()->GetRowAt(0));
        ZrTrainingExercisesDataTable::SetExerciseId(m_kRow.m_uRecord, 1);
        ZrTrainingExercisesDataTable::SetLocationCategory(m_kRow.m_uRecord, i8(PITCH));
    }
    static u32 Rows() { return ZrTrainingExercisesDataTable::GetBound()->GetLiveRowCount(); }

    static constexpr u32 PITCH = Types::LOCATION_CATEGORY_MAIN_PITCH;
    ZrTrainingExerciseManager* m_pManager = nullptr;
    ZrDbRowRef m_kRow{0, 0};
};

TEST_F(TrainingExerciseScheduleTest, DeletingAnExerciseTakesItsRowAndFreesItsSlotsOnlyWhenItHasARow)
{
    HeardEvents heard{&g_kEventGameTrainingExerciseDeleted};
    ZrRefPtr<ZrTrainingExercise> second(m_pManager->FindExercise(2));
    ASSERT_TRUE(second);
    m_pManager->DeleteExercise(*second);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(m_pManager->FindExercise(2), second.Get()) << "no row: it stays placed";
    EXPECT_EQ(m_pManager->GetTrainingExerciseInSlotLocation(PITCH, 3), second.Get());
    EXPECT_EQ(heard.Count(&g_kEventGameTrainingExerciseDeleted), 0u);

    ZrRefPtr<ZrTrainingExercise> first(m_pManager->FindExercise(1));
    m_pManager->DeleteExercise(*first);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(m_pManager->FindExercise(1), nullptr);
    EXPECT_EQ(Rows(), 0u);
    EXPECT_EQ(m_pManager->GetTrainingExerciseInSlotLocation(PITCH, 1), nullptr);
    EXPECT_EQ(first->GetLocationCategory(), Types::LOCATION_CATEGORY_NONE);
    ASSERT_EQ(heard.Count(&g_kEventGameTrainingExerciseDeleted), 1u);
    EXPECT_EQ(heard.m_kMessages[0].second, static_cast<ZrRttiVirtualObject*>(first.Get()));
    // Removing an exercise the map does not hold does nothing.
    m_pManager->RemoveExercise(*first);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(heard.Count(&g_kEventGameTrainingExerciseDeleted), 1u);
}

TEST_F(TrainingExerciseScheduleTest, APhaseSkipDestroysTheInstancesAndKeepsTheRows)
{
    HeardEvents heard{&g_kEventGameTrainingExerciseDeleted};
    ZrRefPtr<ZrTrainingExercise> first(m_pManager->FindExercise(1));
    Deliver(&g_kEventGamePhaseSkip);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(m_pManager->GetExerciseCount(), 0u);
    EXPECT_EQ(Rows(), 1u);
    EXPECT_EQ(heard.Count(&g_kEventGameTrainingExerciseDeleted), 2u);
    for (u8 slot = 1; slot <= 8; ++slot)
        EXPECT_EQ(m_pManager->GetTrainingExerciseInSlotLocation(PITCH, slot), nullptr) << u32(slot);
    EXPECT_EQ(first->GetLocationCategory(), Types::LOCATION_CATEGORY_NONE);
}

TEST_F(TrainingExerciseScheduleTest, AnUpgradeOfThePitchDeletesItsExercisesAndRebuildsItsGrid)
{
    // Upgrade types of no training location change nothing.
    for (u32 type : {0u, 4u, 6u, 8u, 11u, 13u, 14u, 15u}) {
        DeliverWith(&g_kEventGameEnvironmentObjectUpgraded, type);
        EXPECT_EQ(m_pManager->GetExerciseCount(), 2u) << type;
        EXPECT_EQ(m_pManager->GetNumLocationSlots(PITCH), 8u) << type;
        EXPECT_EQ(Rows(), 1u) << type;
    }
    // The gymnasium's upgrade leaves the pitch alone.
    DeliverWith(&g_kEventGameEnvironmentObjectUpgraded, 2);
    EXPECT_EQ(m_pManager->GetExerciseCount(), 2u);
    // The pitch's (type 5): its exercise with a row goes; the level has no sector group, so the grid is empty.
    DeliverWith(&g_kEventGameEnvironmentObjectUpgraded, 5);
    EXPECT_EQ(m_pManager->FindExercise(1), nullptr);
    EXPECT_NE(m_pManager->FindExercise(2), nullptr);
    EXPECT_EQ(Rows(), 0u);
    EXPECT_EQ(m_pManager->GetCategoryRecord(PITCH)->m_uRows, 0u);
    EXPECT_EQ(m_pManager->GetNumLocationSlots(PITCH), 0u);
}

TEST_F(TrainingExerciseScheduleTest, ANewSeasonDeletesEveryExerciseWithARowAndAsksForTheNavigationCollisions)
{
    HeardEvents heard{&g_kEventGameAllTrainingExercisesDeletedAndUnassigned, &g_kEventGameRequestCollisionOnNavmesh};
    DeliverWith(&g_kEventGameStartOfNewSeason, 0);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(m_pManager->GetExerciseCount(), 2u);
    EXPECT_EQ(Rows(), 1u);
    EXPECT_TRUE(heard.m_kMessages.empty());
    DeliverWith(&g_kEventGameStartOfNewSeason, 1);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(m_pManager->FindExercise(1), nullptr);
    EXPECT_NE(m_pManager->FindExercise(2), nullptr);
    EXPECT_EQ(Rows(), 0u);
    // The navigation request, of the highest priority, is delivered first.
    ASSERT_EQ(heard.m_kMessages.size(), 2u);
    EXPECT_EQ(heard.m_kMessages[0].first, &g_kEventGameRequestCollisionOnNavmesh);
    EXPECT_EQ(heard.m_kMessages[0].second, nullptr);
    EXPECT_EQ(heard.m_kMessages[1].first, &g_kEventGameAllTrainingExercisesDeletedAndUnassigned);
    EXPECT_EQ(heard.m_kMessages[1].second, static_cast<ZrRttiVirtualObject*>(m_pManager));
    // Detached, the manager lets its exercises go.
    ASSERT_TRUE(m_kLevel->DetachComponent(m_kManager.Get()));
    EXPECT_EQ(m_pManager->GetExerciseCount(), 0u);
}

// The passing exercise's scene on the main pitch: "PassingScene.xml" with its root "PassingRoot"; its class is the
// test component unless named otherwise.
class TrainingExerciseCreationTest : public TrainingExerciseManagerTest
{
protected:
    void SetUp() override
    {
        TrainingExerciseManagerTest::SetUp();
        // Scenes with scene objects need the engine's memory and scene classes.
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kActivity2 = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kActivity2.Get()));
        m_pManager = Attach(m_kManager);
        ZrSettings::SetBool("ZR_GAME_ADD_INITIAL_PASSING_EXERCISE", ZrSettings::RIGHTS_CONFIG, false);
        m_pManager->Initialise();
        ZrSettings::SetBool("ZR_GAME_ADD_INITIAL_PASSING_EXERCISE", ZrSettings::RIGHTS_CONFIG, true);
        ASSERT_TRUE(m_pManager->SetCategoryGrid(PITCH, Grid(2, 4)));
        m_pFiles->Set(u"PassingScene.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<stream><object class="ZrEntity" name="PassingRoot"/></stream>)");
        Define("ZrTestExerciseComponent", u"PassingScene.xml");
    }
    void TearDown() override
    {
        m_kManager->OnPhaseSkip();
        m_kLevel->DetachActivity(m_kActivity2.Get());
        TrainingExerciseManagerTest::TearDown();
    }
    void Define(const char* component, const char16_t* scene)
    {
        ZrTrainingExerciseDefinition location = PitchLocation();
        ZrTrainingExerciseDefinition::TypeDefinition* passing = location.GetTypeDefinition(Types::EXERCISE_TYPE_PASSING);
        passing->m_strClass = ZrString8(component);
        for (auto& version : passing->m_kLevels)
            for (auto& placement : version.second) {
                placement.second.m_strXml = ZrString16(scene);
                placement.second.m_strEntity = ZrString16(u"PassingRoot");
            }
        m_pManager->AddDefinition(location);
    }

    static constexpr u32 PITCH = Types::LOCATION_CATEGORY_MAIN_PITCH;
    ZrRefPtr<ZrTrainingActivity> m_kActivity2;
    ZrTrainingExerciseManager* m_pManager = nullptr;
};

TEST_F(TrainingExerciseCreationTest, AnAddedExerciseHasItsSceneComponentSlotsAndRow)
{
    HeardEvents heard{&g_kEventGameTrainingExerciseCreated};
    ZrTrainingExercise* exercise =
        m_pManager->AddExercise(Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, PITCH, 3);
    ASSERT_NE(exercise, nullptr);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(heard.Count(&g_kEventGameTrainingExerciseCreated), 1u);
    EXPECT_EQ(exercise->GetTrainingExerciseId(), 1u);
    EXPECT_EQ(m_pManager->FindExercise(1), exercise);
    ASSERT_NE(exercise->GetTrainingExerciseEntity(), nullptr);
    EXPECT_TRUE(exercise->GetTrainingExerciseEntity()->GetName() == ZrString8("PassingRoot_Id1"));
    auto* component = ZrRttiKindCast<ZrTrainingExerciseComponent>(exercise->GetComponent());
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetExerciseType(), Types::EXERCISE_TYPE_PASSING);
    EXPECT_EQ(component->GetExerciseLevel(), Types::EXERCISE_LEVEL_LIGHT);
    EXPECT_EQ(component->GetTrainingExercise(), exercise);
    EXPECT_EQ(component->GetOwner(), m_kActivity2.Get());
    EXPECT_EQ(exercise->GetLocationSlots(), (std::vector<u8>{3, 4, 7, 8}));
    ZrTrainingExercisesDataTable* rows = ZrTrainingExercisesDataTable::GetBound();
    ASSERT_EQ(rows->GetLiveRowCount(), 1u);
    const u32 row = rows->GetRowAt(0).m_uRecord;
    EXPECT_EQ(ZrTrainingExercisesDataTable::GetExerciseId(row), 1u);
    EXPECT_EQ(ZrTrainingExercisesDataTable::GetLocationSlot(row), 3u);
    EXPECT_EQ(ZrTrainingExercisesDataTable::GetLocationCategory(row), i8(PITCH));
    // The next one gets id 2; deleting the first takes its scene out.
    ZrTrainingExercise* second =
        m_pManager->AddExercise(Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_MEDIUM, PITCH, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetTrainingExerciseId(), 2u);
    ZrRefPtr<ZrTrainingExercise> first(exercise);
    m_pManager->DeleteExercise(*first);
    EXPECT_EQ(first->GetScene(), nullptr);
    EXPECT_EQ(component->GetOwner(), nullptr);
    EXPECT_EQ(m_pManager->GetExerciseCount(), 1u);
}

TEST_F(TrainingExerciseCreationTest, AClassOfNoExerciseIsRefusedAndAMissingSceneMakesNoExercise)
{
    // A component class of another kind is never made: the exercise has no component.
    Define("ZrTrainingActivity", u"PassingScene.xml");
    const u32 before = ZrTestCountLog(ZrLogger::WARNING, "ZrTrainingActivity is not a training exercise component");
    ZrTrainingExercise* exercise =
        m_pManager->CreateExercise(4, Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, PITCH, 1);
    ASSERT_NE(exercise, nullptr);
    EXPECT_EQ(exercise->GetComponent(), nullptr);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "ZrTrainingActivity is not a training exercise component"),
              before + 1);
    EXPECT_EQ(exercise->GetLocationCategory(), Types::LOCATION_CATEGORY_NONE) << "created, not placed";
    EXPECT_EQ(ZrTrainingExercisesDataTable::GetBound()->GetLiveRowCount(), 0u);

    Define("ZrTestExerciseComponent", u"Missing.xml");
    const u32 errors = ZrTestCountLog(ZrLogger::ERROR, "Cannot load Missing.xml");
    EXPECT_EQ(m_pManager->CreateExercise(5, Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, PITCH, 1),
              nullptr);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Cannot load Missing.xml"), errors + 1);
    EXPECT_EQ(m_pManager->FindExercise(5), nullptr);
    // No placement of the level, no type, no location: nothing.
    EXPECT_EQ(m_pManager->CreateExercise(6, Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_HARD, PITCH, 1), nullptr);
    EXPECT_EQ(m_pManager->CreateExercise(6, Types::EXERCISE_TYPE_SPRINT, Types::EXERCISE_LEVEL_LIGHT, PITCH, 1), nullptr);
    EXPECT_EQ(m_pManager->CreateExercise(6, Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT,
                                         Types::LOCATION_CATEGORY_GYMNASIUM, 1),
              nullptr);
}

TEST_F(TrainingExerciseCreationTest, TheSetUpRestoresTheExercisesOfTheCurrentTrainingAndKeepsTheRowsItCannotMake)
{
    ZrTrainingExercise* first = m_pManager->AddExercise(Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, PITCH, 3);
    ZrTrainingExercise* second =
        m_pManager->AddExercise(Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_MEDIUM, PITCH, 1);
    ASSERT_TRUE(first && second);
    // A row of a type the pitch does not define.
    ZrTrainingExercisesDataTable* rows = ZrTrainingExercisesDataTable::GetBound();
    const ZrDbRowRef odd = rows->CreateRow();
    ZrTrainingExercisesDataTable::SetTraining(odd.m_uRecord, ZrTrainingsDataTable::GetBound()->GetRowAt(0));
    ZrTrainingExercisesDataTable::SetExerciseId(odd.m_uRecord, 7);
    ZrTrainingExercisesDataTable::SetExerciseType(odd.m_uRecord, i8(Types::EXERCISE_TYPE_SPRINT));
    ZrTrainingExercisesDataTable::SetLocationCategory(odd.m_uRecord, i8(PITCH));
    Deliver(&g_kEventGamePhaseSkip);
    EXPECT_EQ(m_pManager->GetExerciseCount(), 0u);
    EXPECT_EQ(rows->GetLiveRowCount(), 3u);

    // The set-up's restore.
    const u32 before = ZrTestCountLog(ZrLogger::WARNING, "Training exercise 7 cannot be made; its row is kept");
    m_pManager->RestoreExercises();
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "Training exercise 7 cannot be made; its row is kept"), before + 1);
    ASSERT_EQ(m_pManager->GetExerciseCount(), 2u);
    EXPECT_EQ(m_pManager->FindExercise(1)->GetLocationSlots(), (std::vector<u8>{3, 4, 7, 8}));
    EXPECT_EQ(m_pManager->FindExercise(2)->GetLocationSlots(), (std::vector<u8>{1}));
    EXPECT_EQ(m_pManager->FindExercise(2)->GetExerciseLevel(), Types::EXERCISE_LEVEL_MEDIUM);
    EXPECT_EQ(m_pManager->GetTrainingExerciseInSlotLocation(PITCH, 4), m_pManager->FindExercise(1));
    EXPECT_EQ(rows->GetLiveRowCount(), 3u);
}

TEST_F(TrainingExerciseScheduleTest, ScriptsReachTheGridsAndTheHotSpotsThroughTheManagersMethods)
{
    ZrRttiGenericClass* type = ZrTrainingExerciseManager::GetStaticRtti();
    const char* const methods[] = {"GetNumLocationSlots",
                                   "GetTrainingExerciseDefinition",
                                   "GetAssignedTrainingExerciseRoleOfPlayer",
                                   "GetAssignedTrainingExerciseOfCoach",
                                   "GetCoachAssignedToTrainingExercise",
                                   "GetNextAvailableCoachTrainingExercise",
                                   "FindTrainingExerciseRoleBasedOnHotSpot",
                                   "GetTrainingExerciseInSlotLocation",
                                   "AssignPlayerToTrainingExercise",
                                   "UnassignPlayerFromTrainingExercise",
                                   "AssignCoachToTrainingExercise",
                                   "UnassignCoachFromTrainingExercise",
                                   "OnEndOfDayUpdate"};
    ASSERT_EQ(type->m_uMethodCount, std::size(methods));
    for (u32 i = 0; i < std::size(methods); ++i)
        EXPECT_STREQ(type->m_pMethods[i].m_pName, methods[i]);
    EXPECT_EQ(m_pManager->GetNumLocationSlots(PITCH), 8u);
    EXPECT_EQ(m_pManager->GetNumLocationSlots(8), 0u);
    EXPECT_EQ(m_pManager->FindTrainingExerciseRoleBasedOnHotSpot(nullptr), nullptr);
    ZrRefPtr<ZrEntity> stranger(new ZrEntity());
    EXPECT_EQ(m_pManager->FindTrainingExerciseRoleBasedOnHotSpot(stranger.Get()), nullptr);
}

TEST_F(TrainingExerciseCreationTest, AScenesHotSpotsGiveTheExerciseItsRoles)
{
    m_pFiles->Set(u"Roles.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<stream>
  <object class="ZrEntity" name="TrainingExerciseHotSpot01" tag="Role=Attack"><translation value="1 0 0"/><scene_object class="ZrSceneObject"/></object>
  <object class="ZrEntity" name="TrainingExerciseHotSpot02" tag="Role=Defend"><translation value="-1 0 0"/><scene_object class="ZrSceneObject"/></object>
  <object class="ZrEntity" name="TrainingExerciseStartPosition"><scene_object class="ZrSceneObject"/></object>
  <object class="ZrEntity" name="PassingRoot"><scene_object class="ZrSceneObject"/>
    <attachment id="TrainingExerciseHotSpot01"/><attachment id="TrainingExerciseHotSpot02"/><attachment id="TrainingExerciseStartPosition"/>
  </object>
</stream>)");
    Define("ZrTestExerciseComponent", u"Roles.xml");
    ZrTrainingExercise* exercise =
        m_pManager->AddExercise(Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, PITCH, 3);
    ASSERT_NE(exercise, nullptr);
    EXPECT_EQ(exercise->GetRoleCount(), 2u);
    const ZrTrainingExerciseRole* attack = exercise->FindRole(ZrLabel8("Attack"));
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(m_pManager->FindTrainingExerciseRoleBasedOnHotSpot(attack->GetHotSpot()), attack);
    // Placed at slot 3, the root stands on its sector and the hot spots keep their offsets.
    ZrEntity* root = exercise->GetTrainingExerciseEntity();
    EXPECT_NEAR(root->GetTransform().m_vTranslation.m_fX, 3.0f, 1e-4f);
    EXPECT_NEAR(root->GetTransform().m_vTranslation.m_fZ, 1.0f, 1e-4f);
    EXPECT_NEAR(attack->GetHotSpot()->GetTransform().m_vTranslation.m_fX, 4.0f, 1e-4f);
    EXPECT_NEAR(attack->GetHotSpot()->GetTransform().m_vTranslation.m_fZ, 1.0f, 1e-4f);
}

TEST_F(TrainingExerciseCreationTest, TheShippedScenesMakeTheirExercisesWithTheirRoles)
{
    m_pFiles->Set(u"Passing.xml", ReadTrainingFile("Scenes/Passing.xml"));
    m_pFiles->Set(u"CornerKick.xml", ReadTrainingFile("Scenes/CornerKick.xml"));
    // The hot spots' pick shape is built data.
    ZrPath folder;
    ASSERT_TRUE(ZrFileSystem::GetCurrentDir(folder));
    ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_BUILD_DIR u""), true));
    struct FolderScope
    {
        ZrPath m_kFolder;
        ~FolderScope() { ZrFileSystem::SetCurrentDir(m_kFolder, true); }
    } back{folder};
    ASSERT_TRUE(m_pManager->LoadExerciseDefinitions());
    ZrTrainingExercise* passing =
        m_pManager->CreateExercise(1, Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, PITCH, 1);
    ASSERT_NE(passing, nullptr);
    EXPECT_TRUE(passing->GetTrainingExerciseEntity()->GetName() == ZrString8("PassingExercise_Id1"));
    EXPECT_EQ(passing->GetRoleCount(), 1u);
    EXPECT_NE(passing->FindRole(ZrLabel8()), nullptr);
    // Each exercise's class is made by its definition's name.
    EXPECT_NE(ZrRttiKindCast<ZrTrainingExerciseComponent>(passing->GetComponent()), nullptr);
    ZrTrainingExercise* corners = m_pManager->CreateExercise(2, Types::EXERCISE_TYPE_CORNER_KICK,
                                                             Types::EXERCISE_LEVEL_LIGHT, PITCH, 3);
    ASSERT_NE(corners, nullptr);
    EXPECT_EQ(corners->GetRoleCount(), 4u);
    for (const char* role : {"Taker", "AttackCornerKick", "Defend", "Goalkeeping"}) {
        const ZrTrainingExerciseRole* found = corners->FindRole(ZrLabel8(role));
        ASSERT_NE(found, nullptr) << role;
        // Each spot is a training hot spot the pointer can pick: its tags and a pickable shape.
        ZrEntity* spot = found->GetHotSpot();
        ASSERT_TRUE(spot && spot->GetSceneObject()) << role;
        EXPECT_TRUE(ZrTagList::HasTag(spot->GetTags(), ZrLabel8("HotSpot"))) << role;
        EXPECT_TRUE(ZrTagList::HasTag(spot->GetTags(), ZrLabel8("TrainingExerciseHotSpot"))) << role;
        EXPECT_TRUE(ZrTagList::ContainsName(spot->GetSceneObject()->GetTags(), ZrString8("pickable"))) << role;
        ZrSceneGraph* graph = spot->GetSceneObject()->GetSceneGraph();
        EXPECT_TRUE(graph && graph->GetCollisionObject(true) &&
                    graph->GetCollisionObject(true)->GetPickSteps().begin() !=
                        graph->GetCollisionObject(true)->GetPickSteps().end())
            << role;
    }
    EXPECT_NE(ZrRttiKindCast<ZrTrainingCornerKicksComponent>(corners->GetComponent()), nullptr);
    // A second passing exercise finds its own root.
    ZrTrainingExercise* again =
        m_pManager->CreateExercise(3, Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, PITCH, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->GetTrainingExerciseEntity()->GetName() == ZrString8("PassingExercise_Id3"));
}

TEST_F(TrainingExerciseCreationTest, ALevelChangeReplacesTheExerciseOnlyOnceTheNewOneIsMade)
{
    ZrTrainingExercisesDataTable* rows = ZrTrainingExercisesDataTable::GetBound();
    ZrRefPtr<ZrTrainingExercise> old(
        m_pManager->AddExercise(Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, PITCH, 3));
    ASSERT_TRUE(old);
    EXPECT_EQ(m_pManager->ChangeExerciseLevel(*old, Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT), nullptr);
    EXPECT_EQ(m_pManager->ChangeExerciseLevel(*old, Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_HARD), nullptr)
        << "no placement of the level";
    EXPECT_TRUE(m_pManager->LevelDefinitionExists(PITCH, Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_MEDIUM, 3));
    EXPECT_EQ(m_pManager->SlotForNewLevel(PITCH, 3, Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT,
                                          Types::EXERCISE_LEVEL_MEDIUM),
              3u);

    // The new level's scene cannot be made: the old exercise stays whole, with its slots and its row.
    Define("ZrTestExerciseComponent", u"Missing.xml");
    EXPECT_EQ(m_pManager->ChangeExerciseLevel(*old, Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_MEDIUM), nullptr);
    EXPECT_EQ(m_pManager->FindExercise(1), old.Get());
    EXPECT_EQ(old->GetLocationSlots(), (std::vector<u8>{3, 4, 7, 8}));
    EXPECT_EQ(rows->GetLiveRowCount(), 1u);
    EXPECT_NE(old->GetScene(), nullptr);

    Define("ZrTestExerciseComponent", u"PassingScene.xml");
    ZrTrainingExercise* changed =
        m_pManager->ChangeExerciseLevel(*old, Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_MEDIUM);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->GetTrainingExerciseId(), 2u);
    EXPECT_EQ(changed->GetExerciseLevel(), Types::EXERCISE_LEVEL_MEDIUM);
    EXPECT_EQ(changed->GetLocationSlots(), (std::vector<u8>{3}));
    EXPECT_EQ(m_pManager->FindExercise(1), nullptr);
    EXPECT_EQ(old->GetScene(), nullptr);
    EXPECT_EQ(m_pManager->GetTrainingExerciseInSlotLocation(PITCH, 4), nullptr);
    EXPECT_EQ(m_pManager->GetTrainingExerciseInSlotLocation(PITCH, 3), changed);
    ASSERT_EQ(rows->GetLiveRowCount(), 1u);
    const u32 row = rows->GetRowAt(0).m_uRecord ? rows->GetRowAt(0).m_uRecord : rows->GetRowAt(1).m_uRecord;
    EXPECT_EQ(ZrTrainingExercisesDataTable::GetExerciseId(row), 2u);
    EXPECT_EQ(ZrTrainingExercisesDataTable::GetExerciseLevel(row), i8(Types::EXERCISE_LEVEL_MEDIUM));
}

TEST_F(TrainingExerciseCreationTest, AtALevelChangeTheAssignedPlayersFollowIntoTheRolesTheNewLevelHasRoomFor)
{
    MakeSquad(3);
    ZrRefPtr<ZrUserSquadManager> squad;
    Attach(squad);
    for (u32 i = 0; i < 3; ++i)
        squad->OnSinglePlayerLoaded(Entity(i));
    m_pFiles->Set(u"Roles.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<stream>
  <object class="ZrEntity" name="TrainingExerciseHotSpot01" tag="Role=Attack"><scene_object class="ZrSceneObject"/></object>
  <object class="ZrEntity" name="PassingRoot"><scene_object class="ZrSceneObject"/><attachment id="TrainingExerciseHotSpot01"/></object>
</stream>)");
    Define("ZrTestExerciseComponent", u"Roles.xml");
    const ZrLabel8 attack("Attack");
    ZrTrainingExercisesEligibilityRules::EligibilityRules two;
    two.m_kLevels = {Types::EXERCISE_LEVEL_MEDIUM};
    two.m_uMaxPersons = 2;
    ASSERT_TRUE(m_pManager->GetTrainingExercisesEligibilityRules().AddRule(Types::EXERCISE_TYPE_PASSING, attack, two));
    ZrRefPtr<ZrTrainingExercise> old(
        m_pManager->AddExercise(Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, PITCH, 3));
    ASSERT_TRUE(old);
    for (u32 i = 0; i < 3; ++i)
        m_pManager->AssignPlayerToTrainingExercise(Entity(i), old->GetTrainingExerciseId(), attack);
    using Assigned = std::vector<std::pair<ZrPlayerBaseEntity*, ZrLabel8>>;
    EXPECT_EQ(m_pManager->AssignedPlayersOfExercise(*old),
              (Assigned{{Entity(0), attack}, {Entity(1), attack}, {Entity(2), attack}}));
    ZrEventsManager::Instance()->DispatchQueuedMessages();

    HeardEvents started{&g_kEventGamePersonStartedExercise};
    ZrTrainingExercise* changed =
        m_pManager->ChangeExerciseLevel(*old, Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_MEDIUM);
    ASSERT_NE(changed, nullptr);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    // The medium level takes two attackers: the first two follow, each starting it; the third stays behind.
    EXPECT_EQ(m_pManager->AssignedPlayersOfExercise(*changed), (Assigned{{Entity(0), attack}, {Entity(1), attack}}));
    EXPECT_EQ(m_pManager->GetAssignedTrainingExerciseOfPlayer(Entity(0)), changed);
    EXPECT_NE(m_pManager->GetAssignedTrainingExerciseOfPlayer(Entity(2)), changed);
    EXPECT_EQ(started.Count(&g_kEventGamePersonStartedExercise), 2u);
    ASSERT_TRUE(m_kLevel->DetachComponent(squad.Get()));
}
