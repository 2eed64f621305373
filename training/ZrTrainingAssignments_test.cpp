// The exercise manager's assignments: players' PlayerTrainings rows with their counts and levels, the gomap and
// person messages each change sends, the punishments' vice changes, coaches by label, and the phase skip's closing
// of the punishment assignments before the instances go.
#include "training/ZrTrainingExerciseManager.h"

#include "ai/ZrGomap.h"
#include "app/ZrEntity.h"
#include "app/ZrGameTimer.h"
#include "club/squad/ZrVicesManager.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrGameplayInterpreter.h"
#include "tests/ZrTestCareerClub.h"
#include "training/ZrExerciseUtilities.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "match/ZrPlayerEntity.h"
#include "game/flow/ZrGameDirector.h"
#include "world/ZrStaffEntities.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Types = ZrTrainingExercisesDataTypes;
using Trainings = ZrPlayerTrainingsDataTable;

constexpr u32 PITCH = Types::LOCATION_CATEGORY_MAIN_PITCH;
constexpr u32 PASSING_ID = 1;
constexpr u32 CHICKEN_ID = 2;
constexpr u32 PASSING_MEDIUM_ID = 3;

// Counts the person events and keeps their data's person.
struct HeardPersons
{
    HeardPersons()
    {
        for (ZrEventId* id : {&g_kEventGamePersonAssignedToExercise, &g_kEventGamePersonUnassignedFromExercise})
            ZrEventsManager::Instance()->Subscribe(id, ZrEventDelegate{this, &HeardPersons::On});
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    ~HeardPersons()
    {
        for (ZrEventId* id : {&g_kEventGamePersonAssignedToExercise, &g_kEventGamePersonUnassignedFromExercise})
            ZrEventsManager::Instance()->Unsubscribe(id, ZrEventDelegate{this, &HeardPersons::On});
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    static void On(void* object, const ZrEventMessage& message)
    {
        auto* data = static_cast<ZrExerciseEventData*>(static_cast<ZrRttiVirtualObject*>(message.GetData()));
        static_cast<HeardPersons*>(object)->m_kHeard.push_back({message.GetEventId(), data->GetPerson()});
    }
    u32 Count(const ZrEventId* id) const
    {
        u32 n = 0;
        for (const auto& heard : m_kHeard)
            n += heard.first == id ? 1 : 0;
        return n;
    }
    std::vector<std::pair<const ZrEventId*, const ZrPersonEntity*>> m_kHeard;
};

// A main pitch holding a passing exercise at light and at medium and the running-chicken punishment (vice Party),
// each placed with its row in the current training; three squad players and the vices manager.
class TrainingAssignmentsTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        MakeSquad(3);
        Attach(m_kVices);
        ZrSettings::SetBool("ZR_GAME_ADD_INITIAL_PASSING_EXERCISE", ZrSettings::RIGHTS_CONFIG, false);
        m_pManager = Attach(m_kManager);
        m_pManager->Initialise();
        ZrSettings::SetBool("ZR_GAME_ADD_INITIAL_PASSING_EXERCISE", ZrSettings::RIGHTS_CONFIG, true);
        ZrTrainingExerciseDefinition location(PITCH, ZrString8("ZR_PITCH"), {});
        location.AddTypeDefinition(Types::EXERCISE_TYPE_PASSING,
                                   ZrTrainingExerciseDefinition::TypeDefinition(Types::EXERCISE_TYPE_PASSING, true));
        ZrTrainingExerciseDefinition::TypeDefinition chicken(Types::EXERCISE_TYPE_PUNISHMENT_CATCH_THE_CHICKEN, true);
        chicken.m_bPunishment = true;
        chicken.m_uViceType = Vice_Party;
        location.AddTypeDefinition(Types::EXERCISE_TYPE_PUNISHMENT_CATCH_THE_CHICKEN, chicken);
        location.m_kBuildingLabel = ZrLabel8("MainPitch");
        m_pManager->AddDefinition(location);
        Place(PASSING_ID, Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT);
        Place(CHICKEN_ID, Types::EXERCISE_TYPE_PUNISHMENT_CATCH_THE_CHICKEN, Types::EXERCISE_LEVEL_LIGHT);
        Place(PASSING_MEDIUM_ID, Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_MEDIUM);
    }
    void TearDown() override
    {
        m_pManager->OnPhaseSkip();
        ZrTestCareerClub::TearDown();
    }
    void Place(u32 id, u32 type, u32 level)
    {
        ZrRefPtr<ZrTrainingExercise> exercise(new ZrTrainingExercise(nullptr, type, id, level, nullptr, nullptr));
        m_pManager->StoreExercise(exercise.Get());
        m_pManager->PlaceExercise(*exercise, PITCH, u8(id));
        const ZrDbRowRef row = ZrTrainingExercisesDataTable::GetBound()->CreateRow();
        ZrTrainingExercisesDataTable::SetTraining(row.m_uRecord, ZrTrainingsDataTable::GetBound()->GetRowAt(0));
        ZrTrainingExercisesDataTable::SetExerciseId(row.m_uRecord, id);
        ZrTrainingExercisesDataTable::SetExerciseType(row.m_uRecord, i8(type));
        ZrTrainingExercisesDataTable::SetExerciseLevel(row.m_uRecord, i8(level));
        ZrTrainingExercisesDataTable::SetLocationCategory(row.m_uRecord, i8(PITCH));
    }
    // Every PlayerTrainings row, in table order.
    static std::vector<u32> Rows()
    {
        std::vector<u32> rows;
        const Trainings* table = Trainings::GetBound();
        for (u32 slot = 0; slot < table->GetRowCount(); ++slot)
            if (const ZrDbRowRef row = table->GetRowAt(slot); row.m_uRecord)
                rows.push_back(row.m_uRecord);
        return rows;
    }
    u32 Received(u32 player, const char* message) const
    {
        return Entity(player)->GetGomap()->CountReceived(ZrLabel8(message));
    }
    static void Dispatch() { ZrEventsManager::Instance()->DispatchQueuedMessages(); }


    ZrRefPtr<ZrVicesManager> m_kVices;
    ZrRefPtr<ZrTrainingExerciseManager> m_kManager;
    ZrTrainingExerciseManager* m_pManager = nullptr;
    const ZrLabel8 m_kRole{"Attack"};
};
} // namespace

TEST_F(TrainingAssignmentsTest, TheSameRoleAndLevelTwiceCountOneRowUpAndALevelChangeMakesANewRow)
{
    HeardPersons heard;
    m_kLevel->GetGameTimer()->AddSeconds(125.75f);
    m_pManager->AssignPlayerToTrainingExercise(Entity(0), PASSING_ID, m_kRole);
    m_pManager->UnassignPlayerFromTrainingExercise(Entity(0), PASSING_ID);
    m_kLevel->GetGameTimer()->AddSeconds(100.0f);
    m_pManager->AssignPlayerToTrainingExercise(Entity(0), PASSING_ID, m_kRole);
    Dispatch();
    ASSERT_EQ(Rows().size(), 1u);
    const u32 row = Rows()[0];
    EXPECT_EQ(Trainings::GetCount(row), 2u);
    EXPECT_TRUE(Trainings::GetActive(row));
    EXPECT_EQ(Trainings::GetRole(row), m_kRole.m_uValue);
    EXPECT_EQ(Trainings::GetIntensity(row), u8(Types::EXERCISE_LEVEL_LIGHT));
    EXPECT_EQ(Trainings::GetStartTime(row), 225u) << "the level clock, truncated";
    EXPECT_EQ(Trainings::GetTotTime(row), 0u);
    EXPECT_FALSE(Trainings::GetOld(row));
    EXPECT_EQ(Trainings::GetPlayer(row).m_uRecord, m_kPlayers[0]);
    EXPECT_EQ(Received(0, "PlayerAssignedToTrainingExercise"), 2u);
    EXPECT_EQ(heard.Count(&g_kEventGamePersonAssignedToExercise), 2u);
    EXPECT_EQ(m_pManager->GetCurrentExercise(Entity(0)), PASSING_ID);
    EXPECT_EQ(m_pManager->GetAssignedTrainingExerciseOfPlayer(Entity(0)), m_pManager->FindExercise(PASSING_ID));

    // The level changed: the new exercise (a new id) gets a new row and the old one stays as it was.
    m_pManager->AssignPlayerToTrainingExercise(Entity(0), PASSING_MEDIUM_ID, m_kRole);
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Trainings::GetCount(row), 2u);
    EXPECT_TRUE(Trainings::GetActive(row)) << "the screens unassign before they assign elsewhere";
    EXPECT_EQ(Trainings::GetIntensity(Rows()[1]), u8(Types::EXERCISE_LEVEL_MEDIUM));
    EXPECT_EQ(Trainings::GetCount(Rows()[1]), 1u);

    // Another role is another row; an unknown id changes nothing and says nothing.
    m_pManager->AssignPlayerToTrainingExercise(Entity(1), PASSING_ID, ZrLabel8("Defend"));
    m_pManager->AssignPlayerToTrainingExercise(Entity(1), 99, m_kRole);
    m_pManager->UnassignPlayerFromTrainingExercise(Entity(1), 99);
    Dispatch();
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Received(1, "PlayerAssignedToTrainingExercise"), 1u);
    EXPECT_EQ(Received(1, "PlayerUnassignedFromTrainingExercise"), 0u);
}

TEST_F(TrainingAssignmentsTest, UnassigningAPlayerWhoIsNotAssignedChangesNoRowButSendsBothMessages)
{
    HeardPersons heard;
    m_pManager->AssignPlayerToTrainingExercise(Entity(0), PASSING_ID, m_kRole);
    m_pManager->UnassignPlayerFromTrainingExercise(Entity(1), PASSING_ID);
    Dispatch();
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_TRUE(Trainings::GetActive(Rows()[0]));
    EXPECT_EQ(Received(1, "PlayerUnassignedFromTrainingExercise"), 1u);
    EXPECT_EQ(heard.Count(&g_kEventGamePersonUnassignedFromExercise), 1u);
    EXPECT_EQ(heard.m_kHeard.back().second, Entity(1));

    // The assigned one: his row goes inactive and keeps its count; he is in no exercise then.
    m_pManager->UnassignPlayerFromTrainingExercise(Entity(0), PASSING_ID);
    EXPECT_FALSE(Trainings::GetActive(Rows()[0]));
    EXPECT_EQ(Trainings::GetCount(Rows()[0]), 1u);
    EXPECT_EQ(m_pManager->GetCurrentExercise(Entity(0)), ZrTrainingExerciseManager::NO_EXERCISE);
    EXPECT_EQ(m_pManager->GetAssignedTrainingExerciseOfPlayer(Entity(0)), nullptr);
}

TEST_F(TrainingAssignmentsTest, APunishmentRunsTheVicesTimedChangeUntilThePlayerIsUnassigned)
{
    const ZrLabel8 label = Entity(0)->GetLabel();
    m_pManager->AssignPlayerToTrainingExercise(Entity(0), PASSING_ID, m_kRole);
    EXPECT_EQ(m_kVices->FindIncrement(label, Vice_Party), nullptr) << "no punishment, no vice change";
    EXPECT_FALSE(m_pManager->IsPunishmentExercise(PASSING_ID));
    EXPECT_TRUE(m_pManager->IsPunishmentExercise(CHICKEN_ID));

    m_pManager->AssignPlayerToTrainingExercise(Entity(0), CHICKEN_ID, ZrLabel8());
    const ZrVicesManager::TimedIncrement* increment = m_kVices->FindIncrement(label, Vice_Party);
    ASSERT_NE(increment, nullptr);
    EXPECT_FLOAT_EQ(increment->m_fRate, -10.0f / 3600.0f);
    EXPECT_FLOAT_EQ(increment->m_fMinimum, 0.0f);
    EXPECT_FLOAT_EQ(increment->m_fMaximum, 100.0f);

    m_pManager->UnassignPlayerFromTrainingExercise(Entity(0), CHICKEN_ID);
    increment = m_kVices->FindIncrement(label, Vice_Party);
    EXPECT_TRUE(!increment || increment->m_fRate == 0.0f);

    // The skills manager's release after a point: told to leave, the row untouched, the vice change ended.
    m_pManager->AssignPlayerToTrainingExercise(Entity(1), CHICKEN_ID, ZrLabel8());
    ASSERT_NE(m_kVices->FindIncrement(Entity(1)->GetLabel(), Vice_Party), nullptr);
    m_pManager->ReleasePlayerFromExercise(Entity(1));
    EXPECT_EQ(Received(1, "UnassignPlayersFromTrainingExercise"), 0u) << "the scene-less exercise has no role \"\"";
}

TEST_F(TrainingAssignmentsTest, CoachesAreKnownByTheirLabelAndAPlayersLabelIsNoCoach)
{
    ZrRefPtr<ZrCoachEntity> coach(new ZrCoachEntity());
    coach->SetName(ZrString8("Coach"));
    ASSERT_TRUE(m_kActivity->AttachEntity(coach.Get()));
    m_pManager->AssignCoachToTrainingExercise(coach.Get(), PASSING_ID);
    const ZrDbRowRef row = ZrTrainingExerciseManager::ExerciseRowOfId(PASSING_ID);
    ASSERT_NE(row.m_uRecord, 0u);
    EXPECT_EQ(ZrTrainingExercisesDataTable::GetAssignedCoachHash(row.m_uRecord), ZrLabel8("Coach").m_uValue);
    EXPECT_EQ(m_pManager->GetAssignedTrainingExerciseOfCoach(coach.Get()), m_pManager->FindExercise(PASSING_ID));
    EXPECT_EQ(m_pManager->GetCoachAssignedToTrainingExercise(PASSING_ID), coach.Get());

    // A label naming a player answers no coach.
    ZrTrainingExercisesDataTable::SetAssignedCoachHash(row.m_uRecord, ZrLabel8(Entity(0)->GetName()).m_uValue);
    ASSERT_NE(m_kLevel->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8(Entity(0)->GetName())), nullptr);
    EXPECT_EQ(m_pManager->GetCoachAssignedToTrainingExercise(PASSING_ID), nullptr);

    ZrTrainingExercisesDataTable::SetAssignedCoachHash(row.m_uRecord, ZrLabel8("Coach").m_uValue);
    m_pManager->UnassignCoachFromTrainingExercise(coach.Get(), PASSING_ID);
    EXPECT_EQ(ZrTrainingExercisesDataTable::GetAssignedCoachHash(row.m_uRecord), 0u);
    EXPECT_EQ(m_pManager->GetAssignedTrainingExerciseOfCoach(coach.Get()), nullptr);
    EXPECT_EQ(m_pManager->GetCoachAssignedToTrainingExercise(PASSING_ID), nullptr);
    // No exercise asks for a coach.
    EXPECT_EQ(m_pManager->GetNextAvailableCoachTrainingExercise(), nullptr);
    // An id without a row changes nothing.
    m_pManager->AssignCoachToTrainingExercise(coach.Get(), 99);
    EXPECT_EQ(m_pManager->GetAssignedTrainingExerciseOfCoach(coach.Get()), nullptr);
    m_kActivity->DetachEntity(coach.Get());
}

TEST_F(TrainingAssignmentsTest, ClosingThePunishmentsDeactivatesTheirRowsAndDeletesThemOnlyWithTheSetting)
{
    for (u32 i = 0; i < 2; ++i)
        m_pManager->AssignPlayerToTrainingExercise(Entity(i), CHICKEN_ID, ZrLabel8());
    m_pManager->AssignPlayerToTrainingExercise(Entity(2), PASSING_ID, m_kRole);
    ASSERT_EQ(Rows().size(), 3u);
    m_pManager->ClosePunishmentAssignments();
    EXPECT_FALSE(Trainings::GetActive(Rows()[0]));
    EXPECT_FALSE(Trainings::GetActive(Rows()[1]));
    EXPECT_TRUE(Trainings::GetActive(Rows()[2])) << "not a punishment";
    // With the deletion setting off the punishment stays placed with its row.
    EXPECT_NE(m_pManager->FindExercise(CHICKEN_ID), nullptr);
    EXPECT_NE(ZrTrainingExerciseManager::ExerciseRowOfId(CHICKEN_ID).m_uRecord, 0u);

    // With it on, the punishment goes with its row.
    ZrSettings::SetBool("ZR_TRAINING_PUNISHMENTS_DELETE_PLACED_EXERCISES_ON_NEW_PHASE", ZrSettings::RIGHTS_CONFIG,
                        true);
    m_pManager->ClosePunishmentAssignments();
    ZrSettings::SetBool("ZR_TRAINING_PUNISHMENTS_DELETE_PLACED_EXERCISES_ON_NEW_PHASE", ZrSettings::RIGHTS_CONFIG,
                        false);
    EXPECT_EQ(m_pManager->FindExercise(CHICKEN_ID), nullptr);
    EXPECT_EQ(ZrTrainingExerciseManager::ExerciseRowOfId(CHICKEN_ID).m_uRecord, 0u);
    EXPECT_NE(m_pManager->FindExercise(PASSING_ID), nullptr);
}

// The events manager calls an event's first subscriber, then the others newest first, so a grounds screen subscribed
// before the manager would hear the skip after the instances went: the manager's own handler closes the punishments
// first.
TEST_F(TrainingAssignmentsTest, ThePhaseSkipClosesThePunishmentsBeforeTheInstancesGoAndKeepsTheRows)
{
    m_pManager->AssignPlayerToTrainingExercise(Entity(0), CHICKEN_ID, ZrLabel8());
    m_pManager->AssignPlayerToTrainingExercise(Entity(1), PASSING_ID, m_kRole);
    Deliver(&g_kEventGamePhaseSkip);
    EXPECT_EQ(m_pManager->GetExerciseCount(), 0u);
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_FALSE(Trainings::GetActive(Rows()[0]));
    EXPECT_TRUE(Trainings::GetActive(Rows()[1])) << "not a punishment";
    EXPECT_NE(ZrTrainingExerciseManager::ExerciseRowOfId(CHICKEN_ID).m_uRecord, 0u) << "the rows stay";
}

TEST_F(TrainingAssignmentsTest, APlayerStartingAndEndingAPitchExerciseEntersAndLeavesItsBuilding)
{
    ZrRefPtr<ZrEntity> building(new ZrEntity());
    building->SetName(ZrString8("MainPitch"));
    m_kLevel->GetGameplayInterpreter()->RegisterObject(building.Get(), nullptr);
    ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
    struct Heard
    {
        std::vector<std::pair<void*, void*>> m_kEntered;
        std::vector<std::pair<void*, void*>> m_kLeft;
        static void Enter(void* object, void* a, void* b) { static_cast<Heard*>(object)->m_kEntered.push_back({a, b}); }
        static void Leave(void* object, void* a, void* b) { static_cast<Heard*>(object)->m_kLeft.push_back({a, b}); }
    } heard;
    m_kDirector->m_kOnPlayerEntersBuilding.Add(ZrDelegate(&heard, &Heard::Enter));
    m_kDirector->m_kOnPlayerExitsBuilding.Add(ZrDelegate(&heard, &Heard::Leave));
    ZrExerciseUtilities::PersonStartedExercise(player.Get(), m_pManager->FindExercise(PASSING_ID));
    // A person who is no footballer of the match kind enters nothing.
    ZrExerciseUtilities::PersonStartedExercise(Entity(0), m_pManager->FindExercise(PASSING_ID));
    Dispatch();
    ASSERT_EQ(heard.m_kEntered.size(), 1u);
    EXPECT_EQ(heard.m_kEntered[0].first, static_cast<ZrEntity*>(player.Get()));
    EXPECT_EQ(heard.m_kEntered[0].second, building.Get());
    ZrExerciseUtilities::PersonEndedExercise(player.Get(), m_pManager->FindExercise(PASSING_ID));
    Dispatch();
    ASSERT_EQ(heard.m_kLeft.size(), 1u);
    EXPECT_EQ(heard.m_kLeft[0].second, building.Get());
    // An exercise of no pitch or track (taken out of its category) enters nothing.
    ZrRefPtr<ZrTrainingExercise> unplaced(m_pManager->FindExercise(PASSING_MEDIUM_ID));
    m_pManager->UnplaceExercise(*unplaced);
    ZrExerciseUtilities::PersonStartedExercise(player.Get(), unplaced.Get());
    Dispatch();
    EXPECT_EQ(heard.m_kEntered.size(), 1u);
    m_kDirector->m_kOnPlayerEntersBuilding.Remove(ZrDelegate(&heard, &Heard::Enter));
    m_kDirector->m_kOnPlayerExitsBuilding.Remove(ZrDelegate(&heard, &Heard::Leave));
    m_kLevel->GetGameplayInterpreter()->UnregisterObject(building.Get(), nullptr);
}

TEST_F(TrainingAssignmentsTest, ADeletedExerciseTellsTheSquadToLeaveItAndKeepsTheirAssignments)
{
    m_pManager->AssignPlayerToTrainingExercise(Entity(1), PASSING_ID, m_kRole);
    ZrRefPtr<ZrTrainingExercise> passing(m_pManager->FindExercise(PASSING_ID));
    ASSERT_TRUE(passing);
    m_pManager->DeleteExercise(*passing);
    EXPECT_EQ(m_pManager->FindExercise(PASSING_ID), nullptr);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(Received(i, "TrainingExerciseBeingDeletedAndUnassigned"), 1u) << i;
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_TRUE(Trainings::GetActive(Rows()[0])) << "the assignment stays";
    // The phase skip only takes the other instances out: nobody is told.
    Deliver(&g_kEventGamePhaseSkip);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(Received(i, "TrainingExerciseBeingDeletedAndUnassigned"), 1u) << i;
}
