// ZrPlayerTrainingTasksComponent: the common entry of every task, the movement routine's requests to the player's
// AI, the reports it sends its exercise and the skill rolls.
#include "training/ZrPlayerTrainingTasksComponent.h"

#include "ai/ZrMobileAiComponent.h"
#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "core/ZrLogger.h"
#include "data/ZrPlayerData.h"
#include "core/ZrSettings.h"
#include "match/ZrBallEntity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestPitches.h"
#include "tests/ZrTestHeardTraining.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// One player in the training activity, in the heard exercise.
class PlayerTrainingTasksTest : public ZrTestHeardTraining<ZrPlayerEntity>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ZrTestHeardTraining::SetUp());
        ASSERT_TRUE(m_kTraining->MovePlayerToExercise(m_kEntity.Get(), m_kExercise.Get()));
        m_pTasks = m_kEntity->GetTrainingTasksComponent();
        ASSERT_NE(m_pTasks, nullptr);
    }
    ZrPersonAiComponent* Ai() const { return m_kEntity->GetAiComponent(); }
    // The seed whose first draw modulo 100 is the roll.
    static u32 SeedRolling(u32 roll)
    {
        for (u32 seed = 1;; ++seed) {
            ZrRandUint random;
            random.SetSeed(seed);
            if (random.Next() % 100 == roll)
                return seed;
        }
    }

    ZrPlayerTrainingTasksComponent* m_pTasks = nullptr;
};
} // namespace

// The heard exercise's class, once for the training tests.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTestHeardExercise, "ZrTestHeardExercise", ZrTrainingExerciseComponent, RTTI_MODULE_GAME,
                             0x055D, 6, nullptr)

TEST_F(PlayerTrainingTasksTest, AComponentThatNeverGotATaskAnswersEveryCallbackWithNothing)
{
    // A fresh one has no state, step 1 and the goalkeeper flag set.
    ZrPlayerTrainingTasksComponent fresh;
    EXPECT_EQ(fresh.GetCurrentFsmState(), nullptr);
    EXPECT_EQ(fresh.GetStep(), ZrPlayerTrainingTasksComponent::STEP_FINISHED);
    EXPECT_TRUE(fresh.IsGoalkeeper());
    fresh.OnTrainingTaskCallback();
    EXPECT_FALSE(fresh.IsDone());

    EXPECT_EQ(m_pTasks->GetStep(), ZrPlayerTrainingTasksComponent::STEP_FINISHED);
    EXPECT_TRUE(m_pTasks->GetPoints().empty());
    EXPECT_TRUE(m_pTasks->GetPath().empty());
    m_pTasks->OnTrainingTaskCallback();
    m_pTasks->OnMovementDone();
    EXPECT_TRUE(m_kExercise->m_kHeard.empty());
    EXPECT_FALSE(m_pTasks->IsDone());
    // Only the exercise's own reports reach it, with the player.
    EXPECT_TRUE(m_pTasks->SendAnimationEvent(ZrLabel8()));
    ASSERT_EQ(m_kExercise->m_kHeard.size(), 1u);
    EXPECT_EQ(m_kExercise->m_kHeard[0].first, m_kEntity.Get());
    EXPECT_EQ(m_kExercise->m_kHeard[0].second, ZrLabel8("generic_sequence"));
    // Out of every exercise an event is dropped.
    ASSERT_TRUE(m_kTraining->MovePlayerToExercise(m_kEntity.Get(), nullptr));
    EXPECT_FALSE(m_pTasks->SendPlayerReady());
    EXPECT_EQ(m_kExercise->m_kHeard.size(), 1u);
}

TEST_F(PlayerTrainingTasksTest, EnteringAStateDropsTheRunningTaskAndMakesItThePreviousState)
{
    const ZrVec3 target(10.0f, 0.0f, 0.0f);
    m_pTasks->SetMoveToPoint(target, ZrVec3(0.0f, 3.0f, 0.0f), 4);
    EXPECT_TRUE(m_pTasks->IsInFsmState(ZrPlayerTrainingTasksComponent::MovingToPointState()));
    ASSERT_EQ(m_pTasks->GetPath().size(), 1u);
    EXPECT_FLOAT_EQ(m_pTasks->GetPath()[0].m_vPosition.m_fX, 10.0f);
    ASSERT_EQ(m_pTasks->GetPoints().size(), 1u);
    EXPECT_FLOAT_EQ(m_pTasks->GetPoints()[0].m_fY, 1.0f) << "the facing unitized";
    EXPECT_EQ(m_pTasks->GetSubMode(), 4);
    EXPECT_FALSE(m_pTasks->IsGoalkeeper());

    // Put under the exercise's control: the old points and path go, the given ones are kept as given.
    m_pTasks->SetControlledByExercise(true, ZrVec3(1.0f, 2.0f, 3.0f), ZrVec3(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(m_pTasks->GetPreviousFsmState(), &ZrPlayerTrainingTasksComponent::MovingToPointState());
    EXPECT_TRUE(m_pTasks->IsInFsmState(ZrPlayerTrainingTasksComponent::ControlledByExerciseState()));
    EXPECT_TRUE(m_pTasks->GetPath().empty());
    ASSERT_EQ(m_pTasks->GetPoints().size(), 2u);
    EXPECT_FLOAT_EQ(m_pTasks->GetPoints()[1].m_fZ, 5.0f);
    EXPECT_EQ(m_pTasks->GetSubMode(), 0);
    EXPECT_EQ(m_pTasks->GetStep(), ZrPlayerTrainingTasksComponent::STEP_START);
    EXPECT_TRUE(m_pTasks->IsGoalkeeper());
    EXPECT_TRUE(m_pTasks->GetAction().IsEmpty());

    m_pTasks->SetNoTraining();
    EXPECT_EQ(m_pTasks->GetPreviousFsmState(), &ZrPlayerTrainingTasksComponent::ControlledByExerciseState());
    EXPECT_TRUE(m_pTasks->GetPoints().empty());
    EXPECT_EQ(m_pTasks->GetStep(), ZrPlayerTrainingTasksComponent::STEP_FINISHED);
    EXPECT_FALSE(m_pTasks->IsGoalkeeper());
}

TEST_F(PlayerTrainingTasksTest, ModeOneFollowsThePathOnceAndLeavesModeZero)
{
    ASSERT_NE(Ai(), nullptr);
    m_pTasks->SetMoveToPoint(ZrVec3(6.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), 1);
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.04f);
    m_pTasks->Update(context);
    EXPECT_EQ(m_pTasks->GetSubMode(), 0);
    EXPECT_EQ(m_pTasks->GetStep(), ZrPlayerTrainingTasksComponent::STEP_WAITING);
    EXPECT_TRUE(Ai()->IsInFsmState(ZrMobileAiComponent::FollowPathState()));
    EXPECT_TRUE(m_kExercise->m_kHeard.empty());

    // The AI reports the end: the exercise hears he is ready and the task is over.
    m_pTasks->OnTrainingTaskCallback();
    ASSERT_EQ(m_kExercise->m_kHeard.size(), 1u);
    EXPECT_EQ(m_kExercise->m_kHeard[0].second, ZrLabel8("EventPlayerReady"));
    EXPECT_TRUE(m_pTasks->IsInFsmState(ZrPlayerTrainingTasksComponent::NoTrainingState()));
    EXPECT_EQ(m_pTasks->GetPreviousFsmState(), &ZrPlayerTrainingTasksComponent::MovingToPointState());
}

TEST_F(PlayerTrainingTasksTest, ARefusedRequestIsAskedAgainAtTheNextUpdate)
{
    // Away from any level the AI refuses to move him; the task waits at its start and asks again.
    ZrRefPtr<ZrPlayerEntity> lone(new ZrPlayerEntity());
    ASSERT_TRUE(lone->PostCreate());
    ZrPlayerTrainingTasksComponent* tasks = lone->GetTrainingTasksComponent();
    ASSERT_NE(tasks, nullptr);
    tasks->SetMoveToPoint(ZrVec3(6.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), 0);
    ZrUpdateContext context;
    for (int i = 0; i < 3; ++i) {
        tasks->Update(context);
        EXPECT_EQ(tasks->GetStep(), ZrPlayerTrainingTasksComponent::STEP_START) << i;
    }
    // In the level the same task is taken at the next update.
    m_pTasks->SetMoveToPoint(ZrVec3(6.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), 0);
    m_pTasks->Update(context);
    EXPECT_EQ(m_pTasks->GetStep(), ZrPlayerTrainingTasksComponent::STEP_WAITING);
}

TEST_F(PlayerTrainingTasksTest, ARollEqualToTheSkillFailsAndNinetyNineIsACriticalFailureUnlessTheSkillIsAHundred)
{
    const struct
    {
        u32 m_uRoll;
        f32 m_fSkill;
        bool m_bSuccess;
        bool m_bCritical;
    } cases[] = {
        {40, 40.0f, false, false}, {40, 40.9f, false, false}, {40, 41.0f, true, false}, {98, 50.0f, false, false},
        {99, 99.0f, false, true},  {99, 10.0f, false, true},  {99, 100.0f, true, false}, {0, 100.0f, true, false},
        {0, 0.0f, false, false},
    };
    for (const auto& c : cases) {
        m_pTasks->SetNoTraining();
        m_pTasks->GetRandom().SetSeed(SeedRolling(c.m_uRoll));
        EXPECT_EQ(m_pTasks->RollSkill(c.m_fSkill), c.m_bSuccess) << c.m_uRoll << " " << c.m_fSkill;
        EXPECT_EQ(m_pTasks->IsCriticalFailure(), c.m_bCritical) << c.m_uRoll << " " << c.m_fSkill;
    }
    // The plain critical-failure roll, at the limit and below it.
    m_pTasks->GetRandom().SetSeed(SeedRolling(99));
    EXPECT_TRUE(m_pTasks->RollCriticalFailure());
    m_pTasks->GetRandom().SetSeed(SeedRolling(98));
    EXPECT_FALSE(m_pTasks->RollCriticalFailure());
    // A reset restores the generator from the seed it was made with.
    const u32 seed = m_pTasks->GetSeed();
    m_pTasks->Reset();
    EXPECT_EQ(m_pTasks->GetRandom().GetSeed(), seed);
    EXPECT_TRUE(m_pTasks->IsGoalkeeper());
}

TEST(PlayerTrainingTasksSeed, EachComponentTakesOneDrawOfTheGameGeneratorWhenMade)
{
    g_kRandomizerGame.SetState(777);
    const i32 before = g_kRandomizerGame.GetState();
    ZrPlayerTrainingTasksComponent first;
    ZrPlayerTrainingTasksComponent second;
    g_kRandomizerGame.SetState(before);
    const u32 a = g_kRandomizerGame.Draw();
    const u32 b = g_kRandomizerGame.Draw();
    ZrRandUint expected;
    expected.SetSeed(a);
    EXPECT_EQ(first.GetSeed(), expected.GetSeed());
    expected.SetSeed(b);
    EXPECT_EQ(second.GetSeed(), expected.GetSeed());
}

TEST_F(PlayerTrainingTasksTest, TheEndOfAPathTheAiWalkedForTrainingReachesTheExerciseWhileTheAiStillFollowsIt)
{
    ASSERT_NE(Ai(), nullptr);
    m_pTasks->SetMoveToPoint(ZrVec3(2.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), 1);
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.04f);
    m_pTasks->Update(context);
    ASSERT_TRUE(Ai()->IsInFsmState(ZrMobileAiComponent::FollowPathState()));
    // The last point reached: the next step of the AI ends the path.
    Ai()->GetStateData().m_kPath.clear();
    Ai()->Update(context);
    ASSERT_EQ(m_kExercise->m_kHeard.size(), 1u);
    EXPECT_EQ(m_kExercise->m_kHeard[0].second, ZrLabel8("EventPlayerReady"));
    EXPECT_TRUE(m_pTasks->IsInFsmState(ZrPlayerTrainingTasksComponent::NoTrainingState()));
    EXPECT_TRUE(Ai()->IsInFsmState(ZrMobileAiComponent::WaitState()));

    // Out of training his path ends without a word to the exercise.
    m_kEntity->SetMode(ZrPlayerEntity::MODE_NONE);
    ASSERT_TRUE(Ai()->FollowGivenPath({ZrPathNode::Point(ZrVec3(1.0f, 0.0f, 0.0f))}, ZrVec3::Unset(), 0));
    Ai()->GetStateData().m_kPath.clear();
    Ai()->Update(context);
    EXPECT_EQ(m_kExercise->m_kHeard.size(), 1u);
}

namespace
{
// A passer in the passes state, walked to his point and reported ready (step 3); then done set by the end of a
// movement, as the AI reports it.
class PlayerTrainingPassesTest : public PlayerTrainingTasksTest
{
protected:
    void StandAtHisPoint(i32 kind, const ZrVec3& point)
    {
        ASSERT_NE(Ai(), nullptr);
        m_kContext.SetUpdateTimeDelta(0.04f);
        ASSERT_TRUE(m_pTasks->SetPasses(kind, point, ZrVec3(0.0f, 2.0f, 0.0f), true));
        EXPECT_EQ(m_pTasks->GetStep(), ZrPlayerTrainingTasksComponent::STEP_START);
        m_pTasks->Update(m_kContext);
        ASSERT_EQ(m_pTasks->GetStep(), ZrPlayerTrainingTasksComponent::STEP_FIRST_MOVEMENT);
        ASSERT_TRUE(Ai()->IsInFsmState(ZrMobileAiComponent::FollowPathState()));
        // The walk ends: done, and at the next update step 3 and "EventPlayerReady".
        Ai()->GetStateData().m_kPath.clear();
        Ai()->Update(m_kContext);
        ASSERT_TRUE(m_pTasks->IsDone());
        m_pTasks->Update(m_kContext);
        ASSERT_EQ(m_pTasks->GetStep(), ZrPlayerTrainingTasksComponent::STEP_WAITING);
        EXPECT_FALSE(m_pTasks->IsDone());
        ASSERT_EQ(m_kExercise->m_kHeard.size(), 1u);
        EXPECT_EQ(m_kExercise->m_kHeard[0].second, ZrLabel8("EventPlayerReady"));
        m_kExercise->m_kHeard.clear();
        ReportMovementEnd();
    }
    // The end of a movement at step 3 sets done.
    void ReportMovementEnd()
    {
        ASSERT_TRUE(Ai()->FollowGivenPath({ZrPathNode::Point(m_kEntity->GetTranslation())}, ZrVec3::Unset(), 0));
        m_pTasks->OnTrainingTaskCallback();
        ASSERT_TRUE(m_pTasks->IsDone());
    }
    u32 Calls() const
    {
        u32 calls = 0;
        for (const auto& heard : m_kExercise->m_kHeard)
            calls += heard.second == ZrLabel8("PassingEventCallPass") ? 1u : 0u;
        return calls;
    }
    ZrUpdateContext m_kContext;
};
} // namespace

// At step 3 a passer farther than 0.4 from his point walks back to it; at 0.4 or nearer he turns to the play instead.
TEST_F(PlayerTrainingPassesTest, APasserExactlyAtTheWalkOffsetFromHisPointTurnsInsteadOfWalking)
{
    struct Row
    {
        f32 m_fOffset;
        bool m_bWalks;
    };
    for (const Row row : {Row{0.0f, false}, Row{0.4f, false}, Row{0.41f, true}, Row{2.0f, true}}) {
        SCOPED_TRACE(row.m_fOffset);
        m_kEntity->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
        StandAtHisPoint(0, ZrVec3(row.m_fOffset, 0.0f, 0.0f));
        Ai()->GoWait(true);
        m_pTasks->Update(m_kContext);
        EXPECT_EQ(Ai()->IsInFsmState(ZrMobileAiComponent::FollowPathState()), row.m_bWalks);
        // Walking back waits for the walk's end; the turn leaves done set.
        EXPECT_EQ(m_pTasks->IsDone(), !row.m_bWalks);
        if (!row.m_bWalks) {
            // Turned to the play (a standing turn), he takes the ready pose.
            const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_kEntity.Get());
            const ZrFsmStateBase& ready = ZrMatchPlayerStates::Ai(ZrMatchPlayerStates::AI_READY_POSE);
            EXPECT_TRUE(ai->IsInFsmState(ready) || ai->GetNextFsmState() == &ready);
        }
    }
}

// A kind-1 passer at his point calls for the ball at every update while done is set; one of kind 0 never does;
// receiving the ball clears done, so he calls no more.
TEST_F(PlayerTrainingPassesTest, AKindOnePasserAtHisPointCallsForTheBallEachUpdateUntilHeReceivesIt)
{
    m_kEntity->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    StandAtHisPoint(0, ZrVec3(0.0f, 0.0f, 0.0f));
    for (u32 i = 0; i < 3; ++i)
        m_pTasks->Update(m_kContext);
    EXPECT_EQ(Calls(), 0u);

    StandAtHisPoint(1, ZrVec3(0.0f, 0.0f, 0.0f));
    for (u32 i = 0; i < 3; ++i)
        m_pTasks->Update(m_kContext);
    EXPECT_EQ(Calls(), 3u);
    // The ball reaches him: the AI hooks it.
    auto* ai = ZrPlayerEntity::GetPlayerAiComponent(m_kEntity.Get());
    ASSERT_NE(ai, nullptr);
    ai->EnterContactState(false);
    m_pTasks->OnTrainingTaskCallback();
    EXPECT_FALSE(m_pTasks->IsDone());
    bool received = false;
    for (const auto& heard : m_kExercise->m_kHeard)
        received = received || heard.second == ZrLabel8("PassingEventBallReceived");
    EXPECT_TRUE(received);
    EXPECT_EQ(ai->GetBallAttachment(), ZrLabel8("ball"));
    for (u32 i = 0; i < 3; ++i)
        m_pTasks->Update(m_kContext);
    EXPECT_EQ(Calls(), 3u) << "no call after he received the ball";
}

// The point moves along the direction only at step 3 of the passes state.
TEST_F(PlayerTrainingPassesTest, ShiftingThePassPointOutsideStepThreeOrOutsideThePassesStateChangesNothing)
{
    ASSERT_FALSE(m_pTasks->ShiftPassPoint(12.0f)) << "no training";
    ASSERT_TRUE(m_pTasks->SetPasses(0, ZrVec3(1.0f, 0.0f, 0.0f), ZrVec3(0.0f, 4.0f, 0.0f), false));
    ASSERT_EQ(m_pTasks->GetPoints().size(), 2u);
    EXPECT_FLOAT_EQ(m_pTasks->GetPoints()[1].m_fY, 1.0f) << "the direction made unit";
    EXPECT_FALSE(m_pTasks->ShiftPassPoint(12.0f)) << "step 0";
    EXPECT_FLOAT_EQ(m_pTasks->GetPoints()[0].m_fY, 0.0f);

    m_kEntity->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    StandAtHisPoint(0, ZrVec3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(m_pTasks->ShiftPassPoint(12.0f));
    EXPECT_FLOAT_EQ(m_pTasks->GetPoints()[0].m_fX, 1.0f);
    EXPECT_FLOAT_EQ(m_pTasks->GetPoints()[0].m_fY, 12.0f);
    EXPECT_FLOAT_EQ(m_pTasks->GetPoints()[1].m_fY, 1.0f) << "the order point, direction kept";

    m_pTasks->SetMoveToPoint(ZrVec3(1.0f, 0.0f, 0.0f), ZrVec3(0.0f, 1.0f, 0.0f), 0);
    EXPECT_FALSE(m_pTasks->ShiftPassPoint(12.0f)) << "another state";
}

// A player without a ball kicks nothing and says so once; he goes to meet a ball only while he waits at his point in
// the passes state, and then neither walks back nor calls for it until he takes the ball.
TEST_F(PlayerTrainingPassesTest, KickingWithoutABallFailsInOneLineAndMeetingTheBallHoldsHimUntilHeTakesIt)
{
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_pTasks->KickBall(ZrVec3(5.0f, 0.0f, 0.0f), 0.0f, 0.9f, false, true));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "he plays with none"), 1u);

    EXPECT_FALSE(m_pTasks->MeetBall(ZrVec3(3.0f, 0.0f, 0.0f))) << "no training";
    m_kEntity->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    StandAtHisPoint(1, ZrVec3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(m_pTasks->MeetBall(ZrVec3(3.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(m_pTasks->IsMeetingBall());
    EXPECT_TRUE(Ai()->IsInFsmState(ZrMobileAiComponent::FollowPathState()));
    // Arrived by the ball: no walk back, no call.
    ReportMovementEnd();
    m_kEntity->SetTranslation(ZrVec3(3.0f, 0.0f, 0.0f));
    Ai()->GoWait(true);
    for (u32 i = 0; i < 3; ++i)
        m_pTasks->Update(m_kContext);
    EXPECT_FALSE(Ai()->IsInFsmState(ZrMobileAiComponent::FollowPathState()));
    EXPECT_EQ(Calls(), 0u);
    // A new task ends the meeting.
    ASSERT_TRUE(m_pTasks->SetPasses(1, ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 1.0f, 0.0f), false));
    EXPECT_FALSE(m_pTasks->IsMeetingBall());
}

// A keeper knocks the ball away along his exercise's direction D: 7 m along it after a save from a cross ball,
// else the ball's last movement reversed and mirrored about D, ZR_TRAINING_DEFLECTION_POWER (2) times its length.
TEST_F(PlayerTrainingTasksTest, AKnockAwayMirrorsTheBallsLastMovementAboutTheDirectionOrGoesSevenMetresAfterACross)
{
    const struct
    {
        ZrVec3 m_vBall, m_vPrevious, m_vDirection;
        bool m_bCross;
        ZrVec3 m_vTarget;
    } cases[] = {
        // Straight at him along -x, D = +x: straight back out.
        {{0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, false, {2.0f, 0.0f, 1.0f}},
        // Coming in at an angle: back out along D, its sideways travel kept.
        {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, false, {2.0f, -2.0f, 0.0f}},
        // Across his front (nothing along D): it runs on its way.
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}, {1.0f, 0.0f, 0.0f}, false, {0.0f, -1.0f, 0.0f}},
        // A ball at rest goes nowhere.
        {{3.0f, 4.0f, 0.0f}, {3.0f, 4.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false, {3.0f, 4.0f, 0.0f}},
        // After a cross, 7 m along D whatever the ball did.
        {{1.0f, 2.0f, 1.5f}, {5.0f, 5.0f, 2.0f}, {0.0f, 1.0f, 0.0f}, true, {1.0f, 9.0f, 1.5f}},
    };
    for (const auto& c : cases) {
        const ZrVec3 t =
            ZrPlayerTrainingTasksComponent::ComputeDeflectionTarget(c.m_vBall, c.m_vPrevious, c.m_vDirection, c.m_bCross);
        EXPECT_NEAR(t.m_fX, c.m_vTarget.m_fX, 1e-5f) << c.m_vPrevious.m_fX << " " << c.m_vPrevious.m_fY;
        EXPECT_NEAR(t.m_fY, c.m_vTarget.m_fY, 1e-5f) << c.m_vPrevious.m_fX << " " << c.m_vPrevious.m_fY;
        EXPECT_NEAR(t.m_fZ, c.m_vTarget.m_fZ, 1e-5f) << c.m_vPrevious.m_fX << " " << c.m_vPrevious.m_fY;
    }
    // Without a direction from an exercise, or without a ball, nothing is knocked: one line each.
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_pTasks->DeflectBall());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "cannot knock the ball away: he plays with none"), 1u);
    ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
    auto* footballer = ZrRttiKindCast<ZrPlayerAiComponent>(Ai());
    ASSERT_NE(footballer, nullptr);
    footballer->SetBall(ball.Get());
    EXPECT_FALSE(m_pTasks->DeflectBall());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "his exercise gave him no direction"), 1u);
    footballer->SetBall(nullptr);
}

namespace
{
// One player's set pieces: a walk that ends, then the exercise's signals.
class PlayerTrainingSetPiecesTest : public PlayerTrainingTasksTest
{
protected:
    // Update, the walk's end reported, update: step 3 and "EventPlayerReady".
    void WalkToHisPlace()
    {
        m_kContext.SetUpdateTimeDelta(0.04f);
        m_pTasks->Update(m_kContext);
        ASSERT_EQ(m_pTasks->GetStep(), ZrPlayerTrainingTasksComponent::STEP_FIRST_MOVEMENT);
        ASSERT_TRUE(Ai()->FollowGivenPath({ZrPathNode::Point(m_kEntity->GetTranslation())}, ZrVec3::Unset(), 0));
        m_pTasks->OnTrainingTaskCallback();
        ASSERT_TRUE(m_pTasks->IsDone());
        m_pTasks->Update(m_kContext);
        ASSERT_EQ(m_pTasks->GetStep(), ZrPlayerTrainingTasksComponent::STEP_WAITING);
        ASSERT_FALSE(m_kExercise->m_kHeard.empty());
        EXPECT_EQ(m_kExercise->m_kHeard[0].second, ZrLabel8("EventPlayerReady"));
        m_kExercise->m_kHeard.clear();
    }
    u32 Heard(const char* event) const
    {
        u32 count = 0;
        for (const auto& heard : m_kExercise->m_kHeard)
            count += heard.second == ZrLabel8(event) ? 1u : 0u;
        return count;
    }
    ZrUpdateContext m_kContext;
};
} // namespace

// Without a ball or a pitch the corner cannot be computed: the taker still kicks (from the record as it stands),
// waits and tells the exercise the kick is done.
TEST_F(PlayerTrainingSetPiecesTest, ATakerWhoseCornerComputationFailsStillSendsKickDone)
{
    ASSERT_TRUE(m_pTasks->SetCornerKickTaker(ZrVec3(52.0f, 33.0f, 0.0f), ZrVec3(44.0f, 3.0f, 0.0f),
                                             ZrVec3(-1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(m_pTasks->GetRole());
    EXPECT_TRUE(m_pTasks->IsInterceptSet());
    ZrPlayerTrainingTasksComponent::KickRecord record;
    EXPECT_FALSE(m_pTasks->ComputeCornerKick(ZrVec3(44.0f, 3.0f, 0.0f), record));
    EXPECT_TRUE(record.m_vTarget.IsEqual(ZrVec3(44.0f, 3.0f, 0.0f)));
    m_pTasks->FinishCornerKick();
    EXPECT_EQ(Heard("CornerKickEventKickDone"), 1u);
    EXPECT_EQ(m_pTasks->GetStep(), ZrPlayerTrainingTasksComponent::STEP_FINISHED);
    EXPECT_FALSE(m_pTasks->IsDone());
    // The goalkeeper flag wins over the taker's role.
    ASSERT_TRUE(m_pTasks->SetCornerKickGoalkeeper(ZrVec3(), ZrVec3(), ZrVec3(1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(m_pTasks->IsGoalkeeper());
}

// The header's reaction: a roll equal to aerial_ability is the base delay and no failure; 99 against a lower skill
// fells him and lengthens the delay by a hundredth of a second a point.
TEST_F(PlayerTrainingSetPiecesTest, AReceiversReactionIsTheBaseDelayAtHisSkillAndACriticalRollFellsHim)
{
    // A club player of skills 60.
    MakeSquad(1, 60, false);
    ASSERT_NE(m_kEntity->GetDataComponent(), nullptr);
    m_kEntity->GetDataComponent()->SetPlayerData(ZrPlayerData(m_kPlayers[0]));
    const u32 skill = u32(m_kEntity->GetAttributePercent(4));
    ASSERT_LT(skill, 99u);
    const struct
    {
        u32 m_uRoll;
        f32 m_fDelay;
        bool m_bCritical;
    } cases[] = {{skill, 0.2f, false}, {99, 0.2f + f32(99 - skill) * 0.01f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_uRoll);
        m_kEntity->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
        Ai()->GoWait(true);
        ASSERT_TRUE(m_pTasks->SetCornerKickReceiver(ZrVec3(3.0f, 0.0f, 0.0f), ZrVec3(44.0f, 3.0f, 1.5f),
                                                    ZrVec3(-1.0f, 0.0f, 0.0f)));
        EXPECT_FALSE(m_pTasks->GetRole());
        ASSERT_NO_FATAL_FAILURE(WalkToHisPlace());
        m_pTasks->GetRandom().SetSeed(SeedRolling(c.m_uRoll));
        // No ball in flight yet: he keeps waiting for it.
        EXPECT_FALSE(m_pTasks->OnExerciseCommand(true));
        EXPECT_EQ(m_pTasks->GetSubMode(), 1);
        EXPECT_NEAR(m_pTasks->GetReactionTimer(), c.m_fDelay, 1e-6f);
        EXPECT_EQ(m_pTasks->IsCriticalFailure(), c.m_bCritical);
        const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_kEntity.Get());
        EXPECT_EQ(ai->GetCurrentAction() == ZrLabel8("FALLFORWARD"), c.m_bCritical);
        // Rolled once: a second signal keeps the delay.
        m_pTasks->GetRandom().SetSeed(SeedRolling(0));
        m_pTasks->PrepareCornerHeader(true);
        EXPECT_NEAR(m_pTasks->GetReactionTimer(), c.m_fDelay, 1e-6f);
    }
}

TEST_F(PlayerTrainingSetPiecesTest, AShotOfKindZeroReportsItsPassInTheFirstUpdate)
{
    ASSERT_TRUE(m_pTasks->SetShots(0, ZrVec3(5.0f, 0.0f, 0.0f), ZrVec3(8.0f, 0.0f, 0.0f), ZrVec3(20.0f, 0.0f, 0.0f),
                                   ZrVec3(2.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(m_pTasks->IsGoalkeeper());
    ASSERT_EQ(m_pTasks->GetPath().size(), 2u);
    m_kContext.SetUpdateTimeDelta(0.04f);
    m_pTasks->Update(m_kContext);
    EXPECT_EQ(Heard("ShotEventPassDone"), 1u);
    EXPECT_EQ(m_pTasks->GetStep(), ZrPlayerTrainingTasksComponent::STEP_FIRST_MOVEMENT);
    ASSERT_TRUE(m_pTasks->SetShotsGoalkeeper(0, ZrVec3(), ZrVec3(1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(m_pTasks->IsGoalkeeper());
    EXPECT_TRUE(m_pTasks->GetPath().empty());
}

TEST(PlayerTrainingSlalom, ThreePolesOneAndAHalfApartWithOffsetHalfPutTheLastPointThreeAndAHalfBeyondTheFirst)
{
    // The direction points back to the shooter: the slalom runs against it.
    const ZrPlayerTrainingTasksComponent::Slalom slalom =
        ZrPlayerTrainingTasksComponent::ComputeSlalom(ZrVec3(10.0f, 2.0f, 0.0f), ZrVec3(-4.0f, 0.0f, 0.0f));
    EXPECT_TRUE(slalom.m_vStart.IsEqual(ZrVec3(10.5f, 2.0f, 0.0f)));
    EXPECT_TRUE(slalom.m_vLast.IsEqual(ZrVec3(13.5f, 2.0f, 0.0f)));
    EXPECT_TRUE(slalom.m_vBeyond.IsEqual(ZrVec3(14.0f, 2.0f, 0.0f)));
}

// The shot at goal goes through the match's shot formulas on the exercise's pitch: without the pitch it is not
// computed and aims at the goal point; on the pitch it aims into the goal's mouth. The shooter's strike then kicks
// the ball and reports the shot.
TEST_F(PlayerTrainingSetPiecesTest, AShotAtGoalIsComputedOnThePitchAndItsStrikeIsReported)
{
    ZrRandomizer::SeedAll();
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_kEntity.Get());
    ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
    ball->Teleport(ZrVec3(-36.0f, 4.0f, 0.11f));
    ai->SetBall(ball.Get());
    ai->SetPitchType(ZrLabel8("BigPitch"));
    m_kEntity->SetTranslation(ZrVec3(-35.5f, 4.0f, 0.0f));
    const ZrVec3 goal(-52.5f, 0.0f, 0.0f);
    ASSERT_TRUE(m_pTasks->SetShots(0, ZrVec3(-30.0f, 0.0f, 0.0f), ZrVec3(-33.0f, 0.0f, 0.0f), goal,
                                   ZrVec3(1.0f, 0.0f, 0.0f)));
    ZrPlayerTrainingTasksComponent::KickRecord record;
    ZrPitchUtility::DestroyInstance();
    EXPECT_FALSE(m_pTasks->ComputeShotAtGoal(goal, nullptr, false, record));
    EXPECT_TRUE(record.m_vTarget.IsEqual(goal));
    {
        ZrTestXmlDocumentsScope documents;
        ZrMemoryXmlFiles files;
        ASSERT_TRUE(ZrTestLoadBigPitch(files));
        m_pTasks->ComputeShotAtGoal(goal, nullptr, false, record);
        EXPECT_NEAR(record.m_vTarget.m_fX, goal.m_fX, 3.0f);
        EXPECT_LT(std::fabs(record.m_vTarget.m_fY), 8.0f);
        EXPECT_GT(record.m_fPowerRatio, 0.0f);
        ZrPitchUtility::DestroyInstance();
    }
    // The strike of the shot (step 2): the ball is kicked (he plays with it no more) and the exercise hears the shot.
    m_kContext.SetUpdateTimeDelta(0.04f);
    m_pTasks->Update(m_kContext);
    ASSERT_EQ(m_pTasks->GetStep(), ZrPlayerTrainingTasksComponent::STEP_FIRST_MOVEMENT);
    m_kExercise->m_kHeard.clear();
    ai->EnterState(&ZrMatchPlayerStates::Ai(ZrMatchPlayerStates::AI_HITTING_THE_BALL), 0.0f);
    m_pTasks->OnTrainingTaskCallback();
    EXPECT_EQ(Heard("ShotEventShotDone"), 1u);
    EXPECT_TRUE(m_pTasks->IsDone());
    ai->SetBall(nullptr);
}

// Driven by his exercise, a player's ball moments reach it as it needs them: a keeper's strike of a ball within his
// reach is a punch, out of it a miss; his control within reach a catch that gives him the ball; the end after a
// strike or control that met nothing a miss; a field player's strike is his shot. Another state says nothing.
TEST_F(PlayerTrainingTasksTest, AKeepersStrikeControlAndTheirEndsArePunchCatchOrMissAndAFieldPlayersStrikeHisShot)
{
    namespace S = ZrMatchPlayerStates;
    ZrTestStartSceneFramework();
    ZrStartSceneForTests();
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_kEntity.Get());
    ASSERT_NE(ai, nullptr);
    ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
    ASSERT_TRUE(ball->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
    ai->SetBall(ball.Get());
    m_kEntity->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    ai->SetStepTimes(0.0f, 0.02f);
    const struct
    {
        bool m_bKeeper;
        S::EAiState m_ePrevious, m_eState;
        f32 m_fBallX;
        const char* m_pHeard;
        bool m_bHolds;
    } cases[] = {
        {true, S::AI_DOING_A_SAVE, S::AI_HITTING_THE_BALL, 0.3f, "EventGoaliePunchSave", false},
        {true, S::AI_DOING_A_SAVE, S::AI_HITTING_THE_BALL, 3.0f, "EventGoalieMissSave", false},
        {true, S::AI_DOING_A_SAVE, S::AI_HOOKING_THE_BALL, 0.3f, "EventGoalieCatchSave", true},
        {true, S::AI_DOING_A_SAVE, S::AI_HOOKING_THE_BALL, 3.0f, "EventGoalieMissSave", false},
        {true, S::AI_HITTING_THE_BALL, S::AI_CONTINUING_WITH_SPEED_AND_DIRECTION, 3.0f, "EventGoalieMissSave", false},
        {true, S::AI_HOOKING_THE_BALL, S::AI_CONTINUING_WITH_SPEED_AND_DIRECTION, 3.0f, "EventGoalieMissSave", false},
        {true, S::AI_READY_POSE, S::AI_CONTINUING_WITH_SPEED_AND_DIRECTION, 0.3f, nullptr, false},
        {false, S::AI_PASSING_THE_BALL, S::AI_HITTING_THE_BALL, 0.3f, "EventShotDone", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m_bKeeper << " " << c.m_eState << " after " << c.m_ePrevious << " at "
                                        << c.m_fBallX);
        ball->SetOwnerPlayer(nullptr);
        ai->SetBallAttachment(ZrLabel8());
        if (ZrPersonAnimationComponent* animation = m_kEntity->GetAnimationComponent())
            animation->SetWithBall(false);
        ball->Teleport(ZrVec3(c.m_fBallX, 0.0f, 0.2f));
        ASSERT_TRUE(m_pTasks->SetControlledByExercise(c.m_bKeeper, ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f)));
        ai->EnterState(&S::Ai(c.m_ePrevious), 0.0f);
        ai->EnterState(&S::Ai(c.m_eState), 0.0f);
        m_kExercise->m_kHeard.clear();
        m_pTasks->OnTrainingTaskCallback();
        if (!c.m_pHeard) {
            EXPECT_TRUE(m_kExercise->m_kHeard.empty());
            continue;
        }
        ASSERT_EQ(m_kExercise->m_kHeard.size(), 1u);
        EXPECT_EQ(m_kExercise->m_kHeard[0].second, ZrLabel8(c.m_pHeard));
        EXPECT_EQ(m_pTasks->IsDone(), c.m_bKeeper);
        EXPECT_EQ(ball->GetOwnerPlayer() == m_kEntity.Get(), c.m_bHolds);
        EXPECT_EQ(ai->GetBallAttachment() == ZrLabel8("ball_in_hands"), c.m_bHolds);
    }
    // In training the end of his strike is heard by his tasks as the strike, and he runs on.
    m_kEntity->SetMode(ZrPlayerEntity::MODE_TRAINING);
    ASSERT_TRUE(m_pTasks->SetControlledByExercise(false, ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f)));
    ai->EnterState(&S::Ai(S::AI_HITTING_THE_BALL), 1.0f);
    m_kExercise->m_kHeard.clear();
    ai->OnStateFinished(false);
    ASSERT_EQ(m_kExercise->m_kHeard.size(), 1u);
    EXPECT_EQ(m_kExercise->m_kHeard[0].second, ZrLabel8("EventShotDone"));
    EXPECT_TRUE(ai->IsInFsmState(S::Ai(S::AI_CONTINUING_WITH_SPEED_AND_DIRECTION)));
    ai->SetBall(nullptr);
}
