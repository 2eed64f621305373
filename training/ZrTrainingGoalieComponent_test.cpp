// ZrTrainingGoalieComponent: only goalkeepers join; a lone keeper trains without end and a waiting one ends the turn
// after its length; the hard level's turn holds one shot and ends 40 s after it; one coach at a time, and letting
// him go ends the turn; a coach animation without its strike key arms the next shot at once.
#include "training/ZrTrainingGoalieComponent.h"

#include "ai/ZrStaffAiComponents.h"
#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "core/ZrLogger.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "match/ZrBallEntity.h"
#include "match/ZrPlayerEntity.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestGeneratedAnimations.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "world/ZrStaffEntities.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <vector>

namespace
{
class GoalieTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        MakeSquad(3, 60, false);
        // The first two keep goal.
        ZrPlayersDataTable::SetFirstRole(m_kPlayers[0], 64);
        ZrPlayersDataTable::SetFirstRole(m_kPlayers[1], 64);
        ZrPlayersDataTable::SetFirstRole(m_kPlayers[2], 2);
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        m_kLevel->GetGameTimer()->AddSeconds(3600.0f);
    }
    void TearDown() override
    {
        if (m_kGoalie)
            m_kTraining->DetachComponent(m_kGoalie.Get());
        for (ZrRefPtr<ZrPlayerEntity>& player : m_kFootballers)
            m_kTraining->DetachEntity(player.Get());
        for (ZrRefPtr<ZrCoachEntity>& coach : m_kCoaches)
            m_kTraining->DetachEntity(coach.Get());
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    // The exercise at the level, at the origin facing +x, its goal at the origin facing +x, with a coach.
    void Make(u32 level)
    {
        m_kGoalie = new ZrTrainingGoalieComponent();
        m_kGoalie->SetExerciseType(ZrTrainingExercisesDataTypes::EXERCISE_TYPE_GOALKEEPING);
        m_kGoalie->SetExerciseLevel(level);
        ASSERT_TRUE(m_kTraining->AttachComponent(m_kGoalie.Get()));
        m_kGoalie->SetStartPosition(ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f));
        m_kGoalie->SetGoal(ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f));
        ASSERT_TRUE(m_kGoalie->SetCoach(Coach()));
    }
    ZrCoachEntity* Coach()
    {
        m_kCoaches.push_back(ZrRefPtr<ZrCoachEntity>(new ZrCoachEntity()));
        ZrCoachEntity* coach = m_kCoaches.back().Get();
        EXPECT_TRUE(coach->PostCreate());
        EXPECT_TRUE(m_kTraining->AttachEntity(coach));
        return coach;
    }
    ZrPlayerEntity* Footballer(u32 i)
    {
        m_kFootballers.push_back(ZrRefPtr<ZrPlayerEntity>(new ZrPlayerEntity()));
        ZrPlayerEntity* player = m_kFootballers.back().Get();
        EXPECT_TRUE(player->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        EXPECT_TRUE(player->BuildComponents());
        player->GetDataComponent()->SetPlayerData(ZrPlayerData(m_kPlayers[i]));
        EXPECT_TRUE(m_kTraining->AttachEntity(player));
        return player;
    }
    // Keeper and coach report ready: the turn starts.
    void BothReady()
    {
        ASSERT_NE(m_kGoalie->GetGoalkeeper(), nullptr);
        m_kGoalie->OnExerciseEvent(m_kGoalie->GetGoalkeeper(), ZrLabel8("EventPlayerReady"));
        m_kGoalie->OnExerciseEvent(m_kGoalie->GetCoach(), ZrLabel8("EventPlayerReady"));
        ASSERT_TRUE(m_kGoalie->IsTurnRunning());
    }
    void Wait(f32 seconds)
    {
        m_kLevel->GetGameTimer()->AddSeconds(seconds);
        ZrUpdateContext context;
        m_kGoalie->Update(context);
    }

    // Steps of 0.04 s of the level's clock and the animations' clock, the people's AI and animation and the
    // exercise, until the condition holds; false after the seconds.
    bool StepUntil(std::initializer_list<ZrPersonEntity*> people, f32 seconds, const std::function<bool()>& done)
    {
        ZrUpdateContext& context = m_kContext;
        for (u32 step = 0; f32(step) * 0.04f < seconds; ++step) {
            m_kLevel->GetGameTimer()->AddSeconds(0.04f);
            context.SetUpdateTimeDelta(0.04f);
            context.SetUpdateTime(context.GetUpdateTime() + 0.04f);
            for (ZrPersonEntity* person : people) {
                person->GetAiComponent()->Update(context);
                person->GetAnimationComponent()->Update(context);
                if (ZrEngineControllerManager* manager = person->GetControllerManager())
                    manager->Update(context);
            }
            m_kGoalie->Update(context);
            if (done())
                return true;
        }
        return false;
    }

    ZrMemoryXmlFiles m_kFiles;
    // The animations' clock runs on from one stepping to the next.
    ZrUpdateContext m_kContext;
    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    ZrRefPtr<ZrTrainingGoalieComponent> m_kGoalie;
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kFootballers;
    std::vector<ZrRefPtr<ZrCoachEntity>> m_kCoaches;
};
} // namespace

TEST_F(GoalieTest, OnlyAPlayerWhoseFirstRoleIsGoalkeeperJoinsAndOnlyOnce)
{
    const ZrRttiGenericClass* kind = ZrRttiAsClass(ZrRttiManager::GetRttiByName("ZrTrainingGoalieComponent"));
    ASSERT_NE(kind, nullptr);
    EXPECT_TRUE(ZrRttiClass::IsKindOf(kind, ZrTrainingExerciseComponent::GetStaticRtti()));
    Make(0);
    ZrPlayerEntity* keeper = Footballer(0);
    ZrPlayerEntity* field = Footballer(2);
    EXPECT_FALSE(m_kGoalie->AddPlayer(field, ZrLabel8()));
    EXPECT_FALSE(m_kGoalie->IsParticipant(field));
    EXPECT_TRUE(m_kGoalie->AddPlayer(keeper, ZrLabel8()));
    EXPECT_FALSE(m_kGoalie->AddPlayer(keeper, ZrLabel8()));
    EXPECT_FALSE(m_kGoalie->AddPlayer(nullptr, ZrLabel8()));
    // Alone with a coach, he is the keeper at once.
    EXPECT_EQ(m_kGoalie->GetGoalkeeper(), keeper);
    EXPECT_TRUE(m_kGoalie->IsCoachRequired());
}

TEST_F(GoalieTest, ALoneKeeperTrainsWithoutEndAndASecondOneWaitingEndsTheTurnTenSecondsAfterItBegan)
{
    Make(0);
    ZrPlayerEntity* first = Footballer(0);
    ASSERT_TRUE(m_kGoalie->AddPlayer(first, ZrLabel8()));
    BothReady();
    EXPECT_TRUE(m_kGoalie->IsShotPending());
    const f32 start = m_kGoalie->GetTurnStartTime();
    Wait(1000.0f);
    EXPECT_TRUE(m_kGoalie->IsTurnRunning()) << "nobody waits";
    EXPECT_EQ(m_kGoalie->GetGoalkeeper(), first);
    // The turn began long ago: restart its clock by a fresh turn.
    m_kGoalie->OnPause();
    m_kGoalie->RestartExercise();
    ASSERT_EQ(m_kGoalie->GetGoalkeeper(), first) << "alone, he is keeper again at once";
    BothReady();
    ASSERT_GT(m_kGoalie->GetTurnStartTime(), start);
    ZrPlayerEntity* second = Footballer(1);
    Wait(2.0f);
    ASSERT_TRUE(m_kGoalie->AddPlayer(second, ZrLabel8()));
    Wait(7.9f);
    EXPECT_TRUE(m_kGoalie->IsTurnRunning());
    EXPECT_EQ(m_kGoalie->GetGoalkeeper(), first);
    Wait(0.2f);
    EXPECT_FALSE(m_kGoalie->IsTurnRunning());
    EXPECT_EQ(m_kGoalie->GetGoalkeeper(), nullptr);
    const std::vector<ZrPlayerBaseEntity*> queue = m_kGoalie->GetQueue();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0], second);
    EXPECT_EQ(queue[1], first);
    // The front takes over once he reports ready.
    m_kGoalie->OnExerciseEvent(second, ZrLabel8("EventPlayerReady"));
    EXPECT_EQ(m_kGoalie->GetGoalkeeper(), second);
}

TEST_F(GoalieTest, AHardTurnHoldsOneShotAndEndsFortySecondsAfterIt)
{
    Make(2);
    ZrPlayerEntity* keeper = Footballer(0);
    ASSERT_TRUE(m_kGoalie->AddPlayer(keeper, ZrLabel8()));
    BothReady();
    Wait(3.0f);
    m_kGoalie->OnExerciseEvent(m_kGoalie->GetCoach(), ZrLabel8("GoalkeeperTrainingEventCoachShotDone"));
    EXPECT_EQ(m_kGoalie->GetShotCount(), 1u);
    EXPECT_FALSE(m_kGoalie->IsShotPending());
    // Beside the goal point by 1.5 m along up x D (+y here), 1.5 m up.
    const ZrVec3 target = m_kGoalie->GetShotTarget();
    EXPECT_FLOAT_EQ(target.m_fX, 0.0f);
    EXPECT_FLOAT_EQ(std::fabs(target.m_fY), 1.5f);
    EXPECT_FLOAT_EQ(target.m_fZ, 1.5f);
    m_kGoalie->OnExerciseEvent(m_kGoalie->GetCoach(), ZrLabel8("GoalkeeperTrainingEventCoachShotDone"));
    EXPECT_EQ(m_kGoalie->GetShotCount(), 1u) << "one shot a turn";
    Wait(39.9f);
    EXPECT_TRUE(m_kGoalie->IsTurnRunning());
    Wait(0.2f);
    EXPECT_FALSE(m_kGoalie->IsTurnRunning()) << "alone too: the hard turn ends";
    EXPECT_EQ(m_kGoalie->GetShotCount(), 1u);
}

TEST_F(GoalieTest, ASecondCoachIsRefusedAndLettingTheCoachGoEndsTheTurn)
{
    Make(0);
    ZrPlayerEntity* keeper = Footballer(0);
    ASSERT_TRUE(m_kGoalie->AddPlayer(keeper, ZrLabel8()));
    BothReady();
    ZrPersonEntity* coach = m_kGoalie->GetCoach();
    EXPECT_EQ(ZrRttiKindCast<ZrCoachEntity>(coach)->GetCoachType(), 3u);
    EXPECT_EQ(ZrRttiKindCast<ZrCoachAiComponent>(coach->GetAiComponent())->GetExerciseComponent(), m_kGoalie.Get());
    EXPECT_FALSE(m_kGoalie->SetCoach(Coach()));
    EXPECT_EQ(m_kGoalie->GetCoach(), coach);
    EXPECT_TRUE(m_kGoalie->SetCoach(nullptr));
    EXPECT_EQ(m_kGoalie->GetCoach(), nullptr);
    EXPECT_EQ(ZrRttiKindCast<ZrCoachAiComponent>(coach->GetAiComponent())->GetExerciseComponent(), nullptr);
    EXPECT_FALSE(m_kGoalie->IsTurnRunning());
    EXPECT_EQ(m_kGoalie->GetGoalkeeper(), nullptr);
    ASSERT_EQ(m_kGoalie->GetQueue().size(), 1u);
    // Without a coach the update does nothing and no keeper is chosen.
    Wait(30.0f);
    m_kGoalie->OnExerciseEvent(keeper, ZrLabel8("EventPlayerReady"));
    EXPECT_EQ(m_kGoalie->GetGoalkeeper(), nullptr);
}

TEST_F(GoalieTest, ACoachAnimationWithoutItsStrikeKeyArmsTheNextShotAtTheNextUpdate)
{
    Make(0);
    ZrPlayerEntity* keeper = Footballer(0);
    ASSERT_TRUE(m_kGoalie->AddPlayer(keeper, ZrLabel8()));
    BothReady();
    m_kGoalie->OnExerciseEvent(m_kGoalie->GetCoach(), ZrLabel8("GoalkeeperTrainingEventCoachShotDone"));
    EXPECT_EQ(m_kGoalie->GetShotCount(), 1u);
    EXPECT_EQ(m_kGoalie->GetNextShotTime(), -FLT_MAX);
    const f32 z = m_kGoalie->GetShotTarget().m_fZ;
    EXPECT_TRUE(z == 1.8f || z == 1.5f) << z;
    EXPECT_FALSE(m_kGoalie->IsShotPending());
    Wait(0.04f);
    EXPECT_TRUE(m_kGoalie->IsShotPending());
    EXPECT_EQ(m_kGoalie->GetNextShotTime(), FLT_MAX);
    m_kGoalie->OnExerciseEvent(m_kGoalie->GetCoach(), ZrLabel8("GoalkeeperTrainingEventCoachShotDone"));
    EXPECT_EQ(m_kGoalie->GetShotCount(), 2u);
}

// A ball off the keeper's body is knocked away by his tasks along the exercise's direction (here the kick is tried:
// the test has no trajectory simulator); without a keeper nothing happens.
TEST_F(GoalieTest, ABallOffTheKeepersBodyIsKnockedAwayByHisTasks)
{
    Make(0);
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(m_kGoalie->OnExerciseEvent(nullptr, ZrLabel8("EventPlayerBallCollision")));
    ZrPlayerEntity* keeper = Footballer(0);
    ASSERT_TRUE(m_kGoalie->AddPlayer(keeper, ZrLabel8()));
    BothReady();
    ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(keeper);
    ai->SetBall(ball.Get());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "the trajectory simulator"), 0u);
    EXPECT_TRUE(m_kGoalie->OnExerciseEvent(ball.Get(), ZrLabel8("EventPlayerBallCollision")));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "cannot knock the ball away"), 0u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "the trajectory simulator has not been initialized"), 1u)
        << "the knock-away is kicked";
    ai->SetBall(nullptr);
}

// On the generated data the coach's kick at the light level reaches the drill at each strike: the key of his
// looping kick calls his AI's method, which tells the exercise he struck; a shot flies each 1.4 s kick.
TEST_F(GoalieTest, OnTheGeneratedDataTheCoachsKickShootsAtItsStrike)
{
    ZrTestGeneratedAnimations animations;
    ASSERT_TRUE(animations.Load(m_kFiles)) << "the generated database, and no other test's";
    Make(0);
    ZrPlayerEntity* keeper = Footballer(0);
    ASSERT_TRUE(m_kTraining->MovePlayerToExercise(keeper, m_kGoalie.Get()));
    ASSERT_EQ(m_kGoalie->GetGoalkeeper(), keeper);
    ZrPersonEntity* coach = m_kGoalie->GetCoach();
    ASSERT_NE(coach, nullptr);
    ASSERT_TRUE(coach->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
    ASSERT_TRUE(coach->GetAnimationComponent()->Activate());
    // He stands at his spot already.
    ZrPersonAiComponent* ai = coach->GetAiComponent();
    const ZrVec3 spot = m_kGoalie->GetCoachSpot();
    coach->Teleport(spot.m_fX, spot.m_fY, spot.m_fZ);
    ai->GoWait(true);
    BothReady();
    ASSERT_TRUE(m_kGoalie->IsShotPending());
    EXPECT_EQ(ai->GetLastAnimation(), ZrLabel8("GOALIETRAININGKICK"));
    bool kicking = false;
    EXPECT_TRUE(StepUntil({coach}, 2.0f, [&] {
        kicking = kicking || (ai->IsInFsmState(ZrPersonAiComponent::XmlLoadedState()) &&
                              ai->GetStateData().m_kAnimation == ZrLabel8("GOALIETRAININGKICK"));
        return m_kGoalie->GetShotCount() == 1;
    }))
        << "his strike never reached the drill";
    EXPECT_TRUE(kicking) << "he played his kick";
    EXPECT_TRUE(StepUntil({coach}, 1.6f, [this] { return m_kGoalie->GetShotCount() == 2; }))
        << "the next kick's strike shoots again";
    coach->GetAnimationComponent()->Deactivate();
}

// On the generated data the medium level's turn starts when the keeper's ready stance ends: its end reaches the
// exercise through his training tasks, and keeper and coach then pass the ball by hand.
TEST_F(GoalieTest, OnTheGeneratedDataTheKeepersReadyStanceEndsAndStartsTheMediumTurn)
{
    ZrTestGeneratedAnimations animations;
    ASSERT_TRUE(animations.Load(m_kFiles)) << "the generated database, and no other test's";
    Make(1);
    ZrPlayerEntity* keeper = Footballer(0);
    ASSERT_TRUE(m_kTraining->MovePlayerToExercise(keeper, m_kGoalie.Get()));
    ASSERT_EQ(m_kGoalie->GetGoalkeeper(), keeper);
    ASSERT_EQ(keeper->GetMode(), ZrPlayerEntity::MODE_TRAINING);
    ZrPersonEntity* coach = m_kGoalie->GetCoach();
    ASSERT_TRUE(coach->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
    ASSERT_TRUE(keeper->GetAnimationComponent()->Activate());
    ASSERT_TRUE(coach->GetAnimationComponent()->Activate());
    m_kGoalie->OnExerciseEvent(coach, ZrLabel8("EventPlayerReady"));
    m_kGoalie->OnExerciseEvent(keeper, ZrLabel8("EventPlayerReady"));
    ZrPersonAiComponent* ai = keeper->GetAiComponent();
    ASSERT_TRUE(ai->IsInFsmState(ZrPersonAiComponent::XmlLoadedState())) << "he takes his ready stance";
    EXPECT_EQ(ai->GetStateData().m_kAnimation, ZrLabel8("GOALIETRAININGREADY"));
    EXPECT_FALSE(m_kGoalie->IsTurnRunning());
    EXPECT_TRUE(StepUntil({keeper, coach}, 3.0f, [this] { return m_kGoalie->IsTurnRunning(); }))
        << "the stance's end never reached the drill";
    EXPECT_TRUE(ai->IsInFsmState(ZrPersonAiComponent::XmlLoadedState()));
    EXPECT_EQ(ai->GetStateData().m_kAnimation, ZrLabel8("GOALIETRAINING")) << "they pass by hand";
    keeper->GetAnimationComponent()->Deactivate();
    coach->GetAnimationComponent()->Deactivate();
}
