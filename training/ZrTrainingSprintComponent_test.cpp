// ZrTrainingSprintComponent: lines of four behind the start, the front line's sprint when all stand ready, the
// return lane, joiners while every line is away, and removals.
#include "training/ZrTrainingSprintComponent.h"

#include "app/ZrLevel.h"
#include "match/ZrPlayerEntity.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestVecNear.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using Types = ZrTrainingExercisesDataTypes;
const ZrLabel8 READY("EventPlayerReady");

// The start at (10, 5, 0) facing +y: the side S = F x up is +x.
class TrainingSprintTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        m_kSprint = new ZrTrainingSprintComponent();
        m_kSprint->SetExerciseType(Types::EXERCISE_TYPE_SPRINT);
        ASSERT_TRUE(m_kTraining->AttachComponent(m_kSprint.Get()));
        m_kSprint->SetStartPosition(ZrVec3(10.0f, 5.0f, 0.0f), ZrVec3(0.0f, 3.0f, 0.0f));
    }
    void TearDown() override
    {
        for (ZrRefPtr<ZrPlayerEntity>& player : m_kPlayers)
            m_kTraining->DetachEntity(player.Get());
        m_kTraining->DetachComponent(m_kSprint.Get());
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    // n players join, standing at the start.
    void Join(u32 n)
    {
        for (u32 i = 0; i < n; ++i) {
            m_kPlayers.push_back(ZrRefPtr<ZrPlayerEntity>(new ZrPlayerEntity()));
            ZrPlayerEntity* player = m_kPlayers.back().Get();
            ASSERT_TRUE(player->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
            ASSERT_TRUE(player->PostCreate());
            ASSERT_TRUE(m_kTraining->AttachEntity(player));
            player->SetTranslation(ZrVec3(10.0f, 5.0f, 0.0f));
            ASSERT_TRUE(m_kTraining->MovePlayerToExercise(player, m_kSprint.Get()));
        }
    }
    ZrPlayerEntity* Player(u32 i) const { return m_kPlayers[i].Get(); }
    static ZrPlayerTrainingTasksComponent* Tasks(const ZrPlayerEntity* p) { return p->GetTrainingTasksComponent(); }
    // The first point the player's tasks are sending him to.
    static ZrVec3 Goal(const ZrPlayerEntity* p)
    {
        const auto& path = Tasks(p)->GetPath();
        return path.empty() ? ZrVec3::Unset() : path.front().m_vPosition;
    }
    static bool IsSprinting(const ZrPlayerEntity* p)
    {
        return ZrPlayerAiComponent::FindIn(p)->IsInFsmState(
            ZrMatchPlayerStates::Ai(ZrMatchPlayerStates::AI_GOING_TO_A_POSITION));
    }
    static ZrVec3 SprintTarget(const ZrPlayerEntity* p)
    {
        return ZrPlayerAiComponent::FindIn(p)->GetStateData().m_kPath.back().m_vPosition;
    }
    void ReadyAll(u32 from, u32 to)
    {
        for (u32 i = from; i < to; ++i)
            m_kSprint->OnExerciseEvent(Player(i), READY);
    }

    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    ZrRefPtr<ZrTrainingSprintComponent> m_kSprint;
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kPlayers;
};
} // namespace

TEST_F(TrainingSprintTest, FivePlayersMakeALineOfFourAndOneOfOneAndTheFirstRunsWhenAllFourStandReady)
{
    Join(5);
    ASSERT_EQ(m_kSprint->GetLines().size(), 2u);
    EXPECT_EQ(m_kSprint->GetLines()[0].m_kRunners.size(), 4u);
    EXPECT_TRUE(m_kSprint->GetLines()[0].m_bFull);
    EXPECT_EQ(m_kSprint->GetLines()[1].m_kRunners.size(), 1u);
    EXPECT_FALSE(m_kSprint->GetLines()[1].m_bFull);
    // Side by side 1.3 m apart, the second line 1.5 m behind the start.
    for (u32 j = 0; j < 4; ++j)
        EXPECT_TRUE(ZrTestNear(Goal(Player(j)), ZrVec3(10.0f - 1.3f * f32(j), 5.0f, 0.0f))) << j;
    EXPECT_TRUE(ZrTestNear(Goal(Player(4)), ZrVec3(10.0f, 3.5f, 0.0f)));
    // A player already in it is refused.
    EXPECT_FALSE(m_kSprint->AddPlayer(Player(0), ZrLabel8()));

    ReadyAll(0, 3);
    EXPECT_FALSE(m_kSprint->IsLineRunning());
    m_kSprint->OnExerciseEvent(Player(3), READY);
    ASSERT_TRUE(m_kSprint->IsLineRunning());
    EXPECT_EQ(m_kSprint->GetRunningLine().size(), 4u);
    EXPECT_TRUE(m_kSprint->IsRunningLineFull());
    ASSERT_EQ(m_kSprint->GetLines().size(), 1u);
    // The line of one moves up to the start; the runners sprint 20 m at the light level.
    EXPECT_TRUE(ZrTestNear(Goal(Player(4)), ZrVec3(10.0f, 5.0f, 0.0f)));
    for (u32 j = 0; j < 4; ++j) {
        EXPECT_TRUE(IsSprinting(Player(j))) << j;
        EXPECT_EQ(ZrPlayerAiComponent::FindIn(Player(j))->GetStateData().m_uSpeedIndex, 3u);
        EXPECT_TRUE(ZrTestNear(SprintTarget(Player(j)), ZrVec3(10.0f, 25.0f, 0.0f))) << j;
        EXPECT_TRUE(Tasks(Player(j))->IsInFsmState(ZrPlayerTrainingTasksComponent::ControlledByExerciseState()));
    }
    // The single one's readiness starts nothing while a line runs.
    m_kSprint->OnExerciseEvent(Player(4), READY);
    EXPECT_EQ(m_kSprint->GetRunningLine().size(), 4u);
}

TEST_F(TrainingSprintTest, AtTheHardLevelTheSprintIsSixtyMetresAndTheReturnLaneStartsSeventyAndAHalfAhead)
{
    m_kSprint->SetExerciseLevel(Types::EXERCISE_LEVEL_HARD);
    EXPECT_FLOAT_EQ(m_kSprint->GetRunLength(), 60.0f);
    EXPECT_FLOAT_EQ(m_kSprint->GetSlowDownLength(), 10.5f);
    const struct
    {
        u32 m_uLevel;
        f32 m_fLength;
    } lengths[] = {{Types::EXERCISE_LEVEL_LIGHT, 20.0f}, {Types::EXERCISE_LEVEL_MEDIUM, 40.0f},
                   {Types::EXERCISE_LEVEL_HARD, 60.0f}, {3, 20.0f}};
    for (const auto& c : lengths) {
        m_kSprint->SetExerciseLevel(c.m_uLevel);
        EXPECT_FLOAT_EQ(m_kSprint->GetRunLength(), c.m_fLength) << c.m_uLevel;
    }
    m_kSprint->SetExerciseLevel(Types::EXERCISE_LEVEL_HARD);
    Join(2);
    ReadyAll(0, 2);
    ASSERT_TRUE(m_kSprint->IsLineRunning());
    EXPECT_TRUE(ZrTestNear(SprintTarget(Player(0)), ZrVec3(10.0f, 65.0f, 0.0f)));
    // Both finish: the line walks back along the lane, 2 m to the side (no slot: T = -S), from 70.5 m ahead.
    m_kSprint->OnRunnerFinished(Player(0));
    EXPECT_TRUE(m_kSprint->IsLineRunning());
    m_kSprint->OnRunnerFinished(Player(1));
    EXPECT_FALSE(m_kSprint->IsLineRunning());
    ASSERT_EQ(m_kSprint->GetComingBack().size(), 1u);
    for (u32 j = 0; j < 2; ++j) {
        const auto& path = Tasks(Player(j))->GetPath();
        ASSERT_EQ(path.size(), 3u);
        EXPECT_TRUE(ZrTestNear(path[0].m_vPosition, ZrVec3(8.0f, 75.5f, 0.0f))) << j;
        EXPECT_TRUE(ZrTestNear(path[1].m_vPosition, ZrVec3(8.0f, 6.5f, 0.0f))) << j;
        EXPECT_TRUE(ZrTestNear(path[2].m_vPosition, ZrVec3(8.0f, 5.0f - f32(j), 0.0f))) << j;
        EXPECT_FLOAT_EQ(Tasks(Player(j))->GetPoints()[0].m_fX, 1.0f) << "facing -T";
    }
    // Both arrive: the line waits at the start again.
    ReadyAll(0, 2);
    EXPECT_TRUE(m_kSprint->GetComingBack().empty());
    ASSERT_EQ(m_kSprint->GetLines().size(), 1u);
    EXPECT_EQ(m_kSprint->GetLines()[0].m_kRunners.size(), 2u);
}

TEST_F(TrainingSprintTest, AJoinerWhileEveryLineIsAwayJoinsTheFirstComingBackLineThatIsNotFull)
{
    Join(3);
    ReadyAll(0, 3);
    ASSERT_TRUE(m_kSprint->IsLineRunning());
    for (u32 j = 0; j < 3; ++j)
        m_kSprint->OnRunnerFinished(Player(j));
    ASSERT_EQ(m_kSprint->GetComingBack().size(), 1u);
    EXPECT_TRUE(m_kSprint->GetLines().empty());
    Join(1);
    EXPECT_TRUE(m_kSprint->GetLines().empty());
    ASSERT_EQ(m_kSprint->GetComingBack()[0].m_kRunners.size(), 4u);
    EXPECT_TRUE(m_kSprint->GetComingBack()[0].m_bFull);
    // Every coming-back runner is sent again: into the lane at his x, then the column beside the start.
    for (u32 j = 0; j < 4; ++j) {
        const auto& path = Tasks(Player(j))->GetPath();
        ASSERT_EQ(path.size(), 2u) << j;
        EXPECT_TRUE(ZrTestNear(path[0].m_vPosition, ZrVec3(10.0f, 5.0f, 0.0f))) << j;
        EXPECT_TRUE(ZrTestNear(path[1].m_vPosition, ZrVec3(8.0f - 1.5f, 5.0f - f32(j), 0.0f))) << j;
    }
}

TEST_F(TrainingSprintTest, RemovingTheLastRunnerOfTheRunningLineFreesTheStart)
{
    Join(5);
    ReadyAll(0, 4);
    ASSERT_TRUE(m_kSprint->IsLineRunning());
    m_kSprint->OnExerciseEvent(Player(4), READY);
    // One runner goes: the line runs on, no longer full.
    EXPECT_TRUE(m_kTraining->MovePlayerToExercise(Player(0), nullptr));
    EXPECT_FALSE(m_kSprint->IsParticipant(Player(0)));
    EXPECT_TRUE(m_kSprint->IsLineRunning());
    EXPECT_FALSE(m_kSprint->IsRunningLineFull());
    for (u32 j = 1; j < 4; ++j)
        EXPECT_TRUE(m_kTraining->MovePlayerToExercise(Player(j), nullptr));
    // The waiting player stood ready: he starts at once.
    ASSERT_TRUE(m_kSprint->IsLineRunning());
    ASSERT_EQ(m_kSprint->GetRunningLine().size(), 1u);
    EXPECT_EQ(m_kSprint->GetRunningLine()[0].first, Player(4));
    EXPECT_TRUE(m_kSprint->GetLines().empty());
    // A waiting player's removal deletes his emptied line.
    Join(1);
    ASSERT_EQ(m_kSprint->GetLines().size(), 1u);
    EXPECT_TRUE(m_kTraining->MovePlayerToExercise(Player(5), nullptr));
    EXPECT_TRUE(m_kSprint->GetLines().empty());
}

TEST_F(TrainingSprintTest, ARunnerReachingTheEndOfHisSprintSlowsDownInTheSameRun)
{
    Join(1);
    ReadyAll(0, 1);
    ASSERT_TRUE(m_kSprint->IsLineRunning());
    ZrPlayerAiComponent* ai = ZrPlayerAiComponent::FindIn(Player(0));
    // He stands at the sprint's end: the AI's next step arrives, and his tasks tell the exercise.
    Player(0)->SetTranslation(ZrVec3(10.0f, 25.0f, 0.0f));
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.04f);
    ai->Update(context);
    ASSERT_TRUE(IsSprinting(Player(0)));
    EXPECT_TRUE(ZrTestNear(SprintTarget(Player(0)), ZrVec3(10.0f, 28.5f, 0.0f))) << "3.5 m more, running";
    EXPECT_EQ(ai->GetStateData().m_uSpeedIndex, 2u);
    // Out of training the same arrival ends the run.
    Player(0)->SetMode(ZrPlayerEntity::MODE_NONE);
    ASSERT_TRUE(ai->RequestGoToPosition(ZrVec3(10.0f, 25.0f, 0.0f), 1, true));
    ai->Update(context);
    EXPECT_FALSE(IsSprinting(Player(0)));
}
