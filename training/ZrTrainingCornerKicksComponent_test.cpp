// ZrTrainingCornerKicksComponent: the first taker starts everybody's rounds; the attackers' places; a corner ends a
// fixed time after the shot or as soon as the ball leaves the box; the last taker's leaving ends the corner.
#include "training/ZrTrainingCornerKicksComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrLevel.h"
#include "match/ZrBallEntity.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace
{
// Its ball is a plain ball with a body in the activity (the game's is physical).
class ZrTestCornersComponent : public ZrTrainingCornerKicksComponent
{
protected:
    ZrRefPtr<ZrBallEntity> MakeBall(const ZrVec3& position) override
    {
        ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
        ball->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get());
        if (ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner())))
            activity->AttachEntity(ball.Get());
        ball->Teleport(position);
        return ball;
    }
};

class CornersTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        m_kLevel->GetGameTimer()->AddSeconds(3600.0f);
        // The goal at the origin facing +x, the corner 34 m aside on its line: F is -y.
        m_kCorners = new ZrTestCornersComponent();
        m_kCorners->SetExerciseType(ZrTrainingExercisesDataTypes::EXERCISE_TYPE_CORNER_KICK);
        ASSERT_TRUE(m_kTraining->AttachComponent(m_kCorners.Get()));
        m_kCorners->SetGoal(ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f));
        m_kCorners->SetStartPosition(ZrVec3(0.0f, 34.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f));
        ASSERT_TRUE(m_kCorners->IsBallPlaced());
    }
    void TearDown() override
    {
        m_kTraining->DetachComponent(m_kCorners.Get());
        for (ZrRefPtr<ZrPlayerEntity>& player : m_kFootballers)
            m_kTraining->DetachEntity(player.Get());
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    ZrPlayerEntity* Join(const char* role)
    {
        m_kFootballers.push_back(ZrRefPtr<ZrPlayerEntity>(new ZrPlayerEntity()));
        ZrPlayerEntity* player = m_kFootballers.back().Get();
        EXPECT_TRUE(player->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        EXPECT_TRUE(player->PostCreate());
        EXPECT_TRUE(m_kTraining->AttachEntity(player));
        EXPECT_TRUE(m_kTraining->MovePlayerToExerciseRole(player, m_kCorners.Get(), ZrLabel8(role)));
        return player;
    }
    void Wait(f32 seconds)
    {
        m_kLevel->GetGameTimer()->AddSeconds(seconds);
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(0.04f);
        m_kCorners->Update(context);
    }
    // The lone taker walks to his run-up, reports ready there, and the corner starts at the next update.
    void StartACorner()
    {
        ZrPlayerEntity* taker = ZrPlayerEntity::DynamicCast(m_kCorners->GetTaker());
        ASSERT_NE(taker, nullptr);
        ZrPlayerTrainingTasksComponent* tasks = taker->GetTrainingTasksComponent();
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(0.04f);
        tasks->Update(context);
        ASSERT_EQ(tasks->GetStep(), ZrPlayerTrainingTasksComponent::STEP_FIRST_MOVEMENT);
        ASSERT_TRUE(taker->GetAiComponent()->FollowGivenPath({ZrPathNode::Point(taker->GetTranslation())},
                                                             ZrVec3::Unset(), 0));
        tasks->OnTrainingTaskCallback();
        tasks->Update(context);
        ASSERT_EQ(tasks->GetStep(), ZrPlayerTrainingTasksComponent::STEP_WAITING);
        ASSERT_FALSE(m_kCorners->IsWaitingForTaker());
        Wait(0.04f);
        ASSERT_FALSE(m_kCorners->IsBallPlaced()) << "the corner is under way";
    }

    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    ZrRefPtr<ZrTestCornersComponent> m_kCorners;
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kFootballers;
};
} // namespace

TEST_F(CornersTest, PersonsAddedBeforeAnyTakerHaveNoRoundTimerAndTheFirstTakerStartsEverybodys)
{
    const ZrRttiGenericClass* kind = ZrRttiAsClass(ZrRttiManager::GetRttiByName("ZrTrainingCornerKicksComponent"));
    ASSERT_NE(kind, nullptr);
    EXPECT_TRUE(ZrRttiClass::IsKindOf(kind, ZrTrainingExerciseComponent::GetStaticRtti()));
    ZrPlayerEntity* keeper = Join("Goalkeeping");
    ZrPlayerEntity* attacker = Join("AttackCornerKick");
    for (const auto& participant : m_kCorners->GetParticipants())
        EXPECT_EQ(participant.second, FLT_MAX);
    ZrPlayerEntity* taker = Join("Taker");
    const f32 now = m_kCorners->GetLevelClock();
    ASSERT_EQ(m_kCorners->GetParticipants().size(), 3u);
    for (const auto& participant : m_kCorners->GetParticipants())
        EXPECT_EQ(participant.second, now);
    EXPECT_EQ(m_kCorners->GetPlayerRole(keeper), ZrLabel8("Goalkeeping"));
    EXPECT_EQ(m_kCorners->GetPlayerRole(attacker), ZrLabel8("AttackCornerKick"));
    EXPECT_EQ(m_kCorners->GetPlayerRole(taker), ZrLabel8("Taker"));
    // Any other role is refused.
    m_kFootballers.push_back(ZrRefPtr<ZrPlayerEntity>(new ZrPlayerEntity()));
    EXPECT_TRUE(m_kFootballers.back()->PostCreate());
    EXPECT_FALSE(m_kCorners->AddPlayer(m_kFootballers.back().Get(), ZrLabel8("Defend")));
}

TEST_F(CornersTest, TwelveAttackersPutTheEleventhAndTwelfthTwentyAndTwentyOneMetresOutAndTwoAndAHalfAlongF)
{
    std::vector<ZrPlayerEntity*> attackers;
    for (u32 i = 0; i < 12; ++i)
        attackers.push_back(Join("AttackCornerKick"));
    // D is +x, F -y.
    EXPECT_TRUE(m_kCorners->GetAttackerPlace(0).IsEqual(ZrVec3(8.0f, -2.0f, 0.0f)));
    EXPECT_TRUE(m_kCorners->GetAttackerPlace(9).IsEqual(ZrVec3(19.0f, -2.5f, 0.0f)));
    EXPECT_TRUE(m_kCorners->GetAttackerPlace(10).IsEqual(ZrVec3(20.0f, -2.5f, 0.0f)));
    EXPECT_TRUE(m_kCorners->GetAttackerPlace(11).IsEqual(ZrVec3(21.0f, -2.5f, 0.0f)));
    // Each goes to his place through his tasks and walks there (state 4).
    for (u32 i = 0; i < 12; ++i) {
        const std::vector<ZrPathNode::Point>& path = attackers[i]->GetTrainingTasksComponent()->GetPath();
        ASSERT_EQ(path.size(), 1u) << i;
        EXPECT_TRUE(path[0].m_vPosition.IsEqual(m_kCorners->GetAttackerPlace(i))) << i;
        EXPECT_EQ(m_kCorners->GetAttackers()[i].second, 4u) << i;
    }
}

TEST_F(CornersTest, ACornerWhoseBallStaysInTheBoxEndsEightySecondsAfterTheShotAndOneLeavingItEndsAtOnce)
{
    Join("Taker");
    ASSERT_NO_FATAL_FAILURE(StartACorner());
    EXPECT_EQ(m_kCorners->GetCornerCount(), 1u);
    m_kCorners->OnExerciseEvent(nullptr, ZrLabel8("CornerKickEventShotDone"));
    Wait(79.9f);
    EXPECT_FALSE(m_kCorners->IsBallPlaced());
    Wait(0.2f);
    EXPECT_TRUE(m_kCorners->IsBallPlaced()) << "over: the ball back on the spot";
    EXPECT_FALSE(m_kCorners->IsPaused());
    // The next corner's ball flies out of the box: over at the next update.
    ASSERT_NE(m_kCorners->GetTaker(), nullptr) << "alone, he takes the next corner";
    ASSERT_NO_FATAL_FAILURE(StartACorner());
    m_kCorners->GetBall()->Teleport(ZrVec3(0.0f, 34.0f - 46.5f, 0.0f));
    ASSERT_TRUE(m_kCorners->IsBallOutOfBox());
    Wait(0.04f);
    EXPECT_TRUE(m_kCorners->IsBallPlaced());
    EXPECT_TRUE(m_kCorners->GetBall()->GetTranslation().m_fY > 33.0f);
}

TEST_F(CornersTest, RemovingTheLastTakerEndsTheCornerAndStopsTheRoundTimers)
{
    ZrPlayerEntity* taker = Join("Taker");
    Join("AttackCornerKick");
    ASSERT_NO_FATAL_FAILURE(m_kCorners->OnExerciseEvent(m_kCorners->GetAttackers()[0].first.Get(),
                                                        ZrLabel8("EventPlayerReady")));
    ASSERT_NO_FATAL_FAILURE(StartACorner());
    m_kCorners->RemovePlayer(taker, true);
    EXPECT_TRUE(m_kCorners->IsBallPlaced());
    EXPECT_EQ(m_kCorners->GetTaker(), nullptr);
    EXPECT_TRUE(m_kCorners->GetTakerQueue().empty());
    ASSERT_EQ(m_kCorners->GetParticipants().size(), 1u);
    EXPECT_EQ(m_kCorners->GetParticipants()[0].second, FLT_MAX);
}
