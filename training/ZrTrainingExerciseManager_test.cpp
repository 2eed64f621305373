// ZrTrainingExerciseManager tests: the club-grounds set-up reads the definitions and the eligibility rules the
// settings name, and the start of a playground day clears every squad player's trained-last-day mark.
#include "training/ZrTrainingExerciseManager.h"

#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrDataTables.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrTestCareerClub.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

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
} // namespace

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
