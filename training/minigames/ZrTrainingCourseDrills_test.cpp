// The course drills: the lanes' lengths and places by level, the slalom's balls, and the frame's rule that a player
// who never reached his lane has no round.
#include "training/minigames/ZrTrainingCourseDrills.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "match/ZrBallEntity.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrModel.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestExerciseLocation.h"
#include "tests/ZrTestVecNear.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

namespace
{
using Types = ZrTrainingExercisesDataTypes;
const ZrLabel8 kCourseReady("EventPlayerReady");

// Its balls are plain balls with a body in the activity (the game's are physical).
class ZrTestSlalomComponent : public ZrTrainingSlalomComponent
{
public:
    ZrRefPtr<ZrBallEntity> CreateBall(const ZrPath&, bool, const ZrVec3& position) override
    {
        ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
        ball->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get());
        if (ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner())))
            activity->AttachEntity(ball.Get());
        ball->Teleport(position);
        return ball;
    }
};

// A training activity whose location holds one lane start at (10, 5, 0) facing +x (the side D x up is -y).
class CourseDrillsTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        m_pLocation = std::make_unique<ZrTestExerciseLocation>(m_kTraining.Get());
    }
    void TearDown() override
    {
        m_pLocation.reset();
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    void AddLane() { m_pLocation->Add("TrainingExerciseStartPosition", ZrVec3(10.0f, 5.0f, 0.0f)); }

    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    std::unique_ptr<ZrTestExerciseLocation> m_pLocation;
};
} // namespace

TEST_F(CourseDrillsTest, EachLevelGivesItsCourseLengthAndTheLaneMovesBackAndAsideFromItsStart)
{
    enum EDrill { JUMP, SLALOM, LADDER };
    const struct
    {
        EDrill m_eDrill;
        u32 m_uLevel;
        f32 m_fLength;
        ZrVec3 m_vStart;
    } cases[] = {
        {JUMP, Types::EXERCISE_LEVEL_LIGHT, 3.465f, ZrVec3(9.15f, 5.0f, 0.0f)},
        {JUMP, Types::EXERCISE_LEVEL_MEDIUM, 7.865f, ZrVec3(9.15f, 5.0f, 0.0f)},
        {JUMP, Types::EXERCISE_LEVEL_HARD, 12.265f, ZrVec3(9.15f, 5.0f, 0.0f)},
        {JUMP, Types::EXERCISE_LEVEL_SUPER, 12.265f, ZrVec3(9.15f, 5.0f, 0.0f)},
        {SLALOM, Types::EXERCISE_LEVEL_LIGHT, 4.5f, ZrVec3(9.5f, 4.65f, 0.0f)},
        {SLALOM, Types::EXERCISE_LEVEL_MEDIUM, 10.5f, ZrVec3(9.5f, 4.65f, 0.0f)},
        {SLALOM, Types::EXERCISE_LEVEL_SUPER, 16.5f, ZrVec3(9.5f, 4.65f, 0.0f)},
        {LADDER, Types::EXERCISE_LEVEL_LIGHT, 3.324f, ZrVec3(9.5f, 5.0f, 0.0f)},
        {LADDER, Types::EXERCISE_LEVEL_HARD, 9.972f, ZrVec3(9.5f, 5.0f, 0.0f)},
        {LADDER, Types::EXERCISE_LEVEL_SUPER, 9.972f, ZrVec3(9.5f, 5.0f, 0.0f)},
    };
    for (const auto& c : cases) {
        m_pLocation = std::make_unique<ZrTestExerciseLocation>(m_kTraining.Get());
        AddLane();
        ZrRefPtr<ZrTrainingPatternExerciseComponent> drill;
        if (c.m_eDrill == JUMP)
            drill = new ZrTrainingJumpComponent();
        else if (c.m_eDrill == SLALOM)
            drill = new ZrTestSlalomComponent();
        else
            drill = new ZrTrainingSpeedLadderComponent();
        ASSERT_TRUE(m_pLocation->Attach(drill.Get(), Types::EXERCISE_TYPE_HURDLES, c.m_uLevel));
        EXPECT_NEAR(drill->GetCourseLength(), c.m_fLength, 1e-5f) << c.m_eDrill << " " << c.m_uLevel;
        ASSERT_EQ(drill->GetLanes().size(), 1u);
        const auto& lane = drill->GetLanes()[0];
        EXPECT_TRUE(ZrTestNear(lane.m_vStart, c.m_vStart)) << c.m_eDrill << " " << c.m_uLevel;
        EXPECT_TRUE(ZrTestNear(lane.m_vEnd, ZrVec3(c.m_vStart.m_fX + c.m_fLength, c.m_vStart.m_fY, 0.0f)))
            << c.m_eDrill << " " << c.m_uLevel;
    }
}

TEST_F(CourseDrillsTest, WithoutAStartObjectThereIsNoLaneNoBallAndNobodyIsTaken)
{
    m_pLocation->Add("SomePole", ZrVec3(3.0f, 0.0f, 0.0f));
    ZrRefPtr<ZrTrainingSlalomComponent> slalom(new ZrTestSlalomComponent());
    ASSERT_TRUE(m_pLocation->Attach(slalom.Get(), Types::EXERCISE_TYPE_POLES, Types::EXERCISE_LEVEL_LIGHT));
    EXPECT_TRUE(slalom->GetLanes().empty());
    EXPECT_TRUE(slalom->GetBalls().empty());
    EXPECT_TRUE(ZrTestNear(slalom->GetStart(), ZrVec3(0.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(slalom->AddPlayer(m_pLocation->Player(), ZrLabel8()));
}

TEST_F(CourseDrillsTest, TurningTheBallOnTwiceMakesOneBallAndOffTakesThemAway)
{
    AddLane();
    ZrRefPtr<ZrTrainingSlalomComponent> slalom(new ZrTestSlalomComponent());
    ASSERT_TRUE(m_pLocation->Attach(slalom.Get(), Types::EXERCISE_TYPE_POLES, Types::EXERCISE_LEVEL_LIGHT));
    ASSERT_TRUE(slalom->GetIsWithBall());
    ASSERT_EQ(slalom->GetBalls().size(), 1u) << "one per lane";
    EXPECT_FALSE(slalom->GetBalls()[0]->IsVisible());
    EXPECT_TRUE(ZrTestNear(slalom->GetBalls()[0]->GetTranslation(), ZrVec3(4.0f, 5.0f, 0.0f))) << "6 m behind";
    slalom->SetIsWithBall(false);
    EXPECT_TRUE(slalom->GetBalls().empty());
    slalom->SetIsWithBall(true);
    slalom->SetIsWithBall(true);
    EXPECT_EQ(slalom->GetBalls().size(), 1u);
}

TEST_F(CourseDrillsTest, ASlalomRunnerRemovedWhileRunningHandsHisBallBackToTheStart)
{
    AddLane();
    ZrRefPtr<ZrTrainingSlalomComponent> slalom(new ZrTestSlalomComponent());
    ASSERT_TRUE(m_pLocation->Attach(slalom.Get(), Types::EXERCISE_TYPE_POLES, Types::EXERCISE_LEVEL_LIGHT));
    ZrPlayerEntity* runner = m_pLocation->Player(ZrVec3(9.5f, 4.65f, 0.0f));
    ASSERT_TRUE(m_kTraining->MovePlayerToExercise(runner, slalom.Get()));
    EXPECT_FALSE(slalom->AddPlayer(runner, ZrLabel8())) << "once";
    slalom->OnExerciseEvent(runner, kCourseReady);
    ASSERT_TRUE(slalom->IsRunning(runner));
    ZrBallEntity* ball = slalom->FindRunnersBall(runner);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->GetOwnerPlayer(), runner);
    EXPECT_TRUE(ball->IsVisible());
    EXPECT_TRUE(slalom->GetBalls().empty());

    ASSERT_TRUE(m_kTraining->MovePlayerToExercise(runner, nullptr));
    EXPECT_FALSE(slalom->IsParticipant(runner));
    ASSERT_EQ(slalom->GetBalls().size(), 1u);
    EXPECT_EQ(slalom->GetBalls()[0].Get(), ball);
    EXPECT_EQ(ball->GetOwnerPlayer(), nullptr);
    EXPECT_FALSE(ball->IsVisible());
    EXPECT_TRUE(ZrTestNear(ball->GetTranslation(), ZrVec3(10.0f, 5.0f, 0.0f)));
}

TEST_F(CourseDrillsTest, RoundsStartWhenAPlayerFirstStandsAtHisLaneAndNeverForOneWhoLeftBefore)
{
    AddLane();
    ZrRefPtr<ZrTrainingSpeedLadderComponent> ladder(new ZrTrainingSpeedLadderComponent());
    ASSERT_TRUE(m_pLocation->Attach(ladder.Get(), Types::EXERCISE_TYPE_SPEED_LADDER, Types::EXERCISE_LEVEL_LIGHT));
    ZrPlayerEntity* first = m_pLocation->Player();
    ZrPlayerEntity* second = m_pLocation->Player();
    ASSERT_TRUE(m_kTraining->MovePlayerToExercise(first, ladder.Get()));
    ASSERT_TRUE(m_kTraining->MovePlayerToExercise(second, ladder.Get()));
    ASSERT_EQ(ladder->GetParticipants().size(), 2u);
    EXPECT_EQ(ladder->GetParticipants()[0].second, FLT_MAX);
    // The first reaches the lane and runs: his rounds start now; the second never gets there.
    ladder->OnExerciseEvent(first, kCourseReady);
    EXPECT_TRUE(ladder->IsRunning(first));
    const f32 started = m_kLevel->GetGameTimer()->GetSeconds();
    EXPECT_EQ(ladder->GetParticipants()[0].second, started);
    EXPECT_EQ(ladder->GetParticipants()[1].second, FLT_MAX);
    m_kLevel->GetGameTimer()->Advance(20.0f);
    ladder->UpdateRounds();
    EXPECT_EQ(ladder->GetParticipants()[1].second, FLT_MAX) << "no round before his spot";
    ASSERT_TRUE(m_kTraining->MovePlayerToExercise(second, nullptr));
    EXPECT_EQ(ladder->GetParticipants().size(), 1u);
    // The runner's arrival sends him to the back of his lane's queue.
    ladder->OnExerciseEvent(first, kCourseReady);
    EXPECT_FALSE(ladder->IsRunning(first));
    ASSERT_NE(ladder->FindLane(first), nullptr);
    EXPECT_EQ(ladder->FindLane(first)->m_kQueue.size(), 1u);
}

TEST_F(CourseDrillsTest, WhenARunEndsThePlayerStandingAtTheStartRunsNextAndTheRunnerQueuesBehind)
{
    AddLane();
    ZrRefPtr<ZrTrainingJumpComponent> hurdles(new ZrTrainingJumpComponent());
    ASSERT_TRUE(m_pLocation->Attach(hurdles.Get(), Types::EXERCISE_TYPE_HURDLES, Types::EXERCISE_LEVEL_LIGHT));
    ZrPlayerEntity* first = m_pLocation->Player();
    ZrPlayerEntity* second = m_pLocation->Player();
    ZrPlayerEntity* third = m_pLocation->Player();
    for (ZrPlayerEntity* player : {first, second, third})
        ASSERT_TRUE(m_kTraining->MovePlayerToExercise(player, hurdles.Get()));
    hurdles->OnExerciseEvent(first, kCourseReady);
    ASSERT_TRUE(hurdles->IsRunning(first));
    // The second reaches the start while the lane is busy: he stretches; the third has not arrived yet.
    hurdles->OnExerciseEvent(second, kCourseReady);
    EXPECT_FALSE(hurdles->IsRunning(second));
    EXPECT_EQ(ZrPersonAiComponent::FindIn(second)->GetLastAnimation(), ZrLabel8("TRAININGSTRETCH"));
    hurdles->OnExerciseEvent(first, kCourseReady);
    EXPECT_TRUE(hurdles->IsRunning(second)) << "he stood at the start";
    const auto* lane = hurdles->FindLane(first);
    ASSERT_NE(lane, nullptr);
    ASSERT_EQ(lane->m_kQueue.size(), 2u);
    EXPECT_EQ(lane->m_kQueue[0], third);
    EXPECT_EQ(lane->m_kQueue[1], first);
    // The third moved up and has not said he stands there: the next run waits for him.
    hurdles->OnExerciseEvent(second, kCourseReady);
    EXPECT_FALSE(hurdles->IsRunning(third));
    hurdles->OnExerciseEvent(third, kCourseReady);
    EXPECT_TRUE(hurdles->IsRunning(third));
}
