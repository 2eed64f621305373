// ZrTrainingFreeKicksComponent and its penalty mode: who keeps goal, where the keeper faces, a failed shot's fall,
// the keepers' queue and the roles reported.
#include "training/ZrTrainingFreeKicksComponent.h"

#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "data/ZrPlayerData.h"
#include "match/ZrBallEntity.h"
#include "match/ZrPlayerEntity.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrModel.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "training/ZrTrainingPenaltyKickComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Its ball is a plain ball with a body in the activity (the game's is physical).
template <class TKicks> class ZrTestKicks : public TKicks
{
protected:
    ZrRefPtr<ZrBallEntity> MakeBall(const ZrVec3& position) override
    {
        ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
        ball->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get());
        if (ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(this->GetOwner())))
            activity->AttachEntity(ball.Get());
        ball->Teleport(position);
        return ball;
    }
};

class FreeKicksTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        MakeSquad(3, 60, false);
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        m_kLevel->GetGameTimer()->AddSeconds(3600.0f);
    }
    void TearDown() override
    {
        Drop();
        for (ZrRefPtr<ZrPlayerEntity>& player : m_kFootballers)
            m_kTraining->DetachEntity(player.Get());
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    // The goal at the origin facing +x; the ball 20 m out and 10 m aside.
    void Make(bool penalty)
    {
        if (penalty)
            m_kKicks = new ZrTestKicks<ZrTrainingPenaltyKickComponent>();
        else
            m_kKicks = new ZrTestKicks<ZrTrainingFreeKicksComponent>();
        m_kKicks->SetExerciseType(penalty ? ZrTrainingExercisesDataTypes::EXERCISE_TYPE_PENALTY_KICK
                                          : ZrTrainingExercisesDataTypes::EXERCISE_TYPE_FREE_KICK);
        ASSERT_TRUE(m_kTraining->AttachComponent(m_kKicks.Get()));
        m_kKicks->SetGoal(ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f));
        m_kKicks->SetStartPosition(ZrVec3(20.0f, 10.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f));
        m_kKicks->SetGoal(ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f));
        ASSERT_NE(m_kKicks->GetBall(), nullptr);
    }
    void Drop()
    {
        if (m_kKicks)
            m_kTraining->DetachComponent(m_kKicks.Get());
        m_kKicks = nullptr;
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
    static u32 SeedRolling(u32 roll)
    {
        for (u32 seed = 1;; ++seed) {
            ZrRandUint random;
            random.SetSeed(seed);
            if (random.Next() % 100 == roll)
                return seed;
        }
    }

    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    ZrRefPtr<ZrTrainingFreeKicksComponent> m_kKicks;
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kFootballers;
};
} // namespace

TEST_F(FreeKicksTest, AFieldPlayerJoiningToKeepGoalKeepsGoalAndTheRolesFollowTheKeepersLists)
{
    for (const char* name : {"ZrTrainingFreeKicksComponent", "ZrTrainingPenaltyKickComponent"}) {
        const ZrRttiGenericClass* kind = ZrRttiAsClass(ZrRttiManager::GetRttiByName(name));
        ASSERT_NE(kind, nullptr) << name;
        EXPECT_TRUE(ZrRttiClass::IsKindOf(kind, ZrTrainingExerciseComponent::GetStaticRtti())) << name;
    }
    Make(true);
    EXPECT_TRUE(m_kKicks->IsPenaltyMode());
    ZrPlayerEntity* field = Footballer(1);
    ZrPlayerEntity* taker = Footballer(2);
    EXPECT_EQ(m_kKicks->GetPlayerRole(field), ZrLabel8("Taker")) << "never added";
    ASSERT_TRUE(m_kKicks->AddPlayer(field, ZrLabel8("Goalkeeping")));
    EXPECT_EQ(m_kKicks->GetGoalkeepers(), std::vector<ZrPlayerBaseEntity*>{field});
    EXPECT_EQ(m_kKicks->GetPlayerRole(field), ZrLabel8("Goalkeeping")) << "waiting";
    ASSERT_TRUE(m_kKicks->AddPlayer(taker, ZrLabel8("Shoot")));
    EXPECT_EQ(m_kKicks->GetPlayerRole(taker), ZrLabel8("Taker"));
    // The lone taker is ready at once and takes the waiting keeper to goal.
    EXPECT_EQ(m_kKicks->GetTaker(), taker);
    EXPECT_EQ(m_kKicks->GetGoalkeeper(), field);
    EXPECT_EQ(m_kKicks->GetPlayerRole(field), ZrLabel8("Goalkeeping")) << "in goal";
    EXPECT_FALSE(m_kKicks->AddPlayer(taker, ZrLabel8()));
    Drop();
    Make(false);
    EXPECT_FALSE(m_kKicks->IsPenaltyMode());
}

TEST_F(FreeKicksTest, ThePenaltyKeeperFacesStraightOutAndTheFreeKickKeeperFacesTheBall)
{
    for (bool penalty : {true, false}) {
        SCOPED_TRACE(penalty);
        Make(penalty);
        ZrPlayerEntity* keeper = Footballer(0);
        ZrPlayerEntity* taker = Footballer(1);
        ASSERT_TRUE(m_kKicks->AddPlayer(keeper, ZrLabel8("Goalkeeping")));
        ASSERT_TRUE(m_kKicks->AddPlayer(taker, ZrLabel8("Taker")));
        ASSERT_EQ(m_kKicks->GetGoalkeeper(), keeper);
        const ZrPlayerTrainingTasksComponent* tasks = keeper->GetTrainingTasksComponent();
        ASSERT_FALSE(tasks->GetPoints().empty());
        const ZrVec3 facing = tasks->GetPoints().front();
        const ZrVec3 expected = penalty ? ZrVec3(1.0f, 0.0f, 0.0f) : ZrVec3(20.0f / std::sqrt(500.0f),
                                                                           10.0f / std::sqrt(500.0f), 0.0f);
        EXPECT_NEAR(facing.m_fX, expected.m_fX, 1e-5f);
        EXPECT_NEAR(facing.m_fY, expected.m_fY, 1e-5f);
        m_kKicks->RemovePlayer(keeper, true);
        m_kKicks->RemovePlayer(taker, true);
        Drop();
    }
}

TEST_F(FreeKicksTest, ATakerWhoseShotCannotBeComputedFallsOnlyWhenHisCriticalRollHits)
{
    Make(false);
    ZrPlayerEntity* taker = Footballer(1);
    ASSERT_TRUE(m_kKicks->AddPlayer(taker, ZrLabel8("Taker")));
    ASSERT_EQ(m_kKicks->GetTaker(), taker);
    // Without the pitch the shot is not computed: it aims at the goal point.
    ZrPlayerTrainingTasksComponent::KickRecord record;
    EXPECT_FALSE(m_kKicks->ComputeShot(taker, record));
    EXPECT_TRUE(record.m_vTarget.IsEqual(ZrVec3(0.0f, 0.0f, 0.0f)));
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(taker);
    for (const u32 roll : {98u, 99u}) {
        SCOPED_TRACE(roll);
        taker->GetTrainingTasksComponent()->GetRandom().SetSeed(SeedRolling(roll));
        ASSERT_TRUE(m_kKicks->OnExerciseEvent(taker, ZrLabel8("EventShotDone")));
        EXPECT_EQ(ai->GetCurrentAction() == ZrLabel8("FALLBACKWARD"), roll == 99u);
        EXPECT_TRUE(m_kKicks->GetShotTarget().IsEqual(ZrVec3(0.0f, 0.0f, 0.0f)));
    }
}

TEST_F(FreeKicksTest, TheKeepersQueueStartsThreeMetresOutAndNineAsideAlongTheGoalLine)
{
    Make(false);
    // N = D x up = -y: the queue stands 9 m along +y, each next keeper a metre further.
    EXPECT_TRUE(m_kKicks->GetGoalkeepersQueueStart().IsEqual(ZrVec3(3.0f, 9.0f, 0.0f)));
    ZrPlayerEntity* first = Footballer(0);
    ZrPlayerEntity* second = Footballer(1);
    ASSERT_TRUE(m_kKicks->AddPlayer(first, ZrLabel8("Goalkeeping")));
    ASSERT_TRUE(m_kKicks->AddPlayer(second, ZrLabel8("Goalkeeping")));
    const auto target = [](ZrPlayerEntity* player) {
        const std::vector<ZrPathNode::Point>& path = player->GetTrainingTasksComponent()->GetPath();
        return path.empty() ? ZrVec3::Unset() : path.back().m_vPosition;
    };
    EXPECT_TRUE(target(first).IsEqual(ZrVec3(3.0f, 9.0f, 0.0f)));
    EXPECT_TRUE(target(second).IsEqual(ZrVec3(3.0f, 10.0f, 0.0f)));
    // Facing along the goal line (N).
    const ZrVec3 facing = second->GetTrainingTasksComponent()->GetPoints().front();
    EXPECT_NEAR(facing.m_fY, -1.0f, 1e-6f);
}
