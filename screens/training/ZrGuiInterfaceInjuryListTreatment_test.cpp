// ZrGuiInterfaceInjuryList with the exercise manager: the treatment column of players in a physiotherapy treatment
// and in a massage, and the days of a settings change that leaves no unit per day.
#include "screens/training/ZrGuiInterfaceInjuryList.h"

#include "career/managers/ZrInjuryManager.h"
#include "core/ZrLibraryModule.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "gui/ZrGuiModule.h"
#include "screens/training/ZrInjuryListTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestCareerClub.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseDefinition.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Types = ZrTrainingExercisesDataTypes;
constexpr u32 PHYSIO = Types::LOCATION_CATEGORY_PHYSIOTHERAPIST_OFFICE;
constexpr u32 TREATMENT_ID = 1;
constexpr u32 MASSAGE_ID = 2;

// The physiotherapist's office with a treatment and a massage placed in the current training; three squad players.
class InjuryListTreatmentTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(ZrGuiModule::Get());
        MakeSquad(3);
        ZrSettings::SetBool("ZR_GAME_ADD_INITIAL_PASSING_EXERCISE", ZrSettings::RIGHTS_CONFIG, false);
        m_pManager = Attach(m_kManager);
        m_pManager->Initialise();
        ZrSettings::SetBool("ZR_GAME_ADD_INITIAL_PASSING_EXERCISE", ZrSettings::RIGHTS_CONFIG, true);
        ZrTrainingExerciseDefinition location(PHYSIO, ZrString8("ZR_PHYSIO"), {});
        for (u32 type : {u32(Types::EXERCISE_TYPE_PHYSIO_TREATMENT), u32(Types::EXERCISE_TYPE_PHYSIO_MASSAGE)})
            location.AddTypeDefinition(type, ZrTrainingExerciseDefinition::TypeDefinition(type, true));
        location.m_kBuildingLabel = ZrLabel8("Physiotherapist");
        m_pManager->AddDefinition(location);
        Place(TREATMENT_ID, Types::EXERCISE_TYPE_PHYSIO_TREATMENT);
        Place(MASSAGE_ID, Types::EXERCISE_TYPE_PHYSIO_MASSAGE);
        m_kInjuries = new ZrInjuryManager();
        m_kList = new ZrGuiInterfaceInjuryList(nullptr);
        m_kList->SetInjuryManager(m_kInjuries.Get());
        m_kList->SetExerciseManager(m_pManager);
    }
    void TearDown() override
    {
        m_kList = nullptr;
        m_pManager->OnPhaseSkip();
        ZrTestCareerClub::TearDown();
    }
    void Place(u32 id, u32 type)
    {
        ZrRefPtr<ZrTrainingExercise> exercise(
            new ZrTrainingExercise(nullptr, type, id, Types::EXERCISE_LEVEL_LIGHT, nullptr, nullptr));
        m_pManager->StoreExercise(exercise.Get());
        m_pManager->PlaceExercise(*exercise, PHYSIO, u8(id));
        const ZrDbRowRef row = ZrTrainingExercisesDataTable::GetBound()->CreateRow();
        ZrTrainingExercisesDataTable::SetTraining(row.m_uRecord, ZrTrainingsDataTable::GetBound()->GetRowAt(0));
        ZrTrainingExercisesDataTable::SetExerciseId(row.m_uRecord, id);
        ZrTrainingExercisesDataTable::SetExerciseType(row.m_uRecord, i8(type));
        ZrTrainingExercisesDataTable::SetExerciseLevel(row.m_uRecord, i8(Types::EXERCISE_LEVEL_LIGHT));
        ZrTrainingExercisesDataTable::SetLocationCategory(row.m_uRecord, i8(PHYSIO));
    }
    void Injure(ZrPlayerBaseEntity* player, u32 units) { ZrInjuryListTestInjure(*m_kInjuries, player, units); }

    ZrRefPtr<ZrTrainingExerciseManager> m_kManager;
    ZrTrainingExerciseManager* m_pManager = nullptr;
    ZrRefPtr<ZrInjuryManager> m_kInjuries;
    ZrRefPtr<ZrGuiInterfaceInjuryList> m_kList;
};
} // namespace

TEST_F(InjuryListTreatmentTest, APlayerInATreatmentReadsAssignedAndOneInAMassageDoesNot)
{
    for (u32 i = 0; i < 3; ++i)
        Injure(Entity(i), 240);
    m_pManager->AssignPlayerToTrainingExercise(Entity(0), TREATMENT_ID, ZrLabel8("Patient"));
    m_pManager->AssignPlayerToTrainingExercise(Entity(1), MASSAGE_ID, ZrLabel8("Patient"));
    ASSERT_NE(m_pManager->GetAssignedTrainingExerciseOfPlayer(Entity(0)), nullptr);
    m_kList->Refresh();
    ASSERT_EQ(m_kList->GetRows().size(), 3u);
    const char* expected[] = {"In treatment", "Not assigned", "Not assigned"};
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(m_kList->GetPlayers()[i].Get(), Entity(i));
        EXPECT_EQ(ZrInjuryListTestText(m_kList->GetRows()[i].m_strStatus), expected[i]) << i;
    }
    m_pManager->UnassignPlayerFromTrainingExercise(Entity(0), TREATMENT_ID);
    m_kList->Refresh();
    EXPECT_EQ(ZrInjuryListTestText(m_kList->GetRows()[0].m_strStatus), "Not assigned") << "the treatment ended";
}

TEST_F(InjuryListTreatmentTest, SettingsThatLeaveNoUnitPerDayCountOneUnitADay)
{
    struct Row
    {
        f32 m_fMinutes;
        f32 m_fSession;
        const char* m_pDays;
    };
    // 720 units: 120 minutes a day in 30-minute sessions make 240 units a day.
    const Row rows[] = {{120.0f, 30.0f, "3 (2)"}, {0.0f, 30.0f, "720 (360)"}, {120.0f, 0.0f, "720 (360)"},
                        {0.2f, 30.0f, "720 (360)"}, {120.0f, -5.0f, "720 (360)"}};
    Injure(Entity(0), 720);
    for (const Row& row : rows) {
        ZrSettings::SetFloat("ZR_PLAYER_MAX_TRAINING_MINUTES_X_DAY", ZrSettings::RIGHTS_CONFIG, row.m_fMinutes);
        ZrSettings::SetFloat("ZR_PHYSIOTERAPIST_INJURY_SESSION_DURATION", ZrSettings::RIGHTS_CONFIG, row.m_fSession);
        EXPECT_GE(ZrInjuryManager::GetUnitsPerDay(), 1u);
        m_kList->Refresh();
        ASSERT_EQ(m_kList->GetRows().size(), 1u);
        EXPECT_EQ(ZrInjuryListTestText(m_kList->GetRows()[0].m_strDays), row.m_pDays)
            << row.m_fMinutes << " " << row.m_fSession;
    }
    ZrSettings::SetFloat("ZR_PLAYER_MAX_TRAINING_MINUTES_X_DAY", ZrSettings::RIGHTS_CONFIG, 120.0f);
    ZrSettings::SetFloat("ZR_PHYSIOTERAPIST_INJURY_SESSION_DURATION", ZrSettings::RIGHTS_CONFIG, 30.0f);
}
