// ZrTrainingShotsComponent: a player's part follows whether he keeps goal; rounds run without a keeper; one coach
// at a time; a round's time by the level; where the coach plays the ball.
#include "training/ZrTrainingShotsComponent.h"

#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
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
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "world/ZrStaffEntities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <vector>

namespace
{
// Its ball is a plain ball with a body in the activity (the game's is physical).
class ZrTestShotsComponent : public ZrTrainingShotsComponent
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

class ShotsTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        MakeSquad(3, 60, false);
        ZrPlayersDataTable::SetFirstRole(m_kPlayers[0], 64);
        ZrPlayersDataTable::SetFirstRole(m_kPlayers[1], 2);
        ZrPlayersDataTable::SetFirstRole(m_kPlayers[2], 2);
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        m_kLevel->GetGameTimer()->AddSeconds(3600.0f);
    }
    void TearDown() override
    {
        if (m_kShots)
            m_kTraining->DetachComponent(m_kShots.Get());
        for (ZrRefPtr<ZrPlayerEntity>& player : m_kFootballers)
            m_kTraining->DetachEntity(player.Get());
        for (ZrRefPtr<ZrCoachEntity>& coach : m_kCoaches)
            m_kTraining->DetachEntity(coach.Get());
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    // The ball spot at the origin, the exercise out along +x from the goal 16 m behind it: F is -x and S +y.
    void Make(u32 level)
    {
        m_kShots = new ZrTestShotsComponent();
        m_kShots->SetExerciseType(ZrTrainingExercisesDataTypes::EXERCISE_TYPE_SHOTS);
        m_kShots->SetExerciseLevel(level);
        ASSERT_TRUE(m_kTraining->AttachComponent(m_kShots.Get()));
        m_kShots->SetGoal(ZrVec3(-16.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f));
        m_kShots->SetStartPosition(ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f));
        m_kShots->SetGoal(ZrVec3(-16.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f));
        ASSERT_NE(m_kShots->GetBall(), nullptr);
        ASSERT_TRUE(m_kShots->SetCoach(Coach()));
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
    void Wait(f32 seconds)
    {
        m_kLevel->GetGameTimer()->AddSeconds(seconds);
        ZrUpdateContext context;
        m_kShots->Update(context);
    }
    // A lone shooter, the coach ready: the round starts at the next update.
    void StartARound()
    {
        m_kShots->OnExerciseEvent(m_kShots->GetCoach(), ZrLabel8("EventPlayerReady"));
        ASSERT_NE(m_kShots->GetShooter(), nullptr);
        ASSERT_EQ(m_kShots->GetShooterState(), 0u);
        ASSERT_EQ(m_kShots->GetCoachState(), 0u);
        const u32 rounds = m_kShots->GetRoundCount();
        Wait(0.04f);
        ASSERT_EQ(m_kShots->GetRoundCount(), rounds + 1);
        ASSERT_FALSE(m_kShots->IsBallReady());
    }

    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    ZrRefPtr<ZrTestShotsComponent> m_kShots;
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kFootballers;
    std::vector<ZrRefPtr<ZrCoachEntity>> m_kCoaches;
};
} // namespace

TEST_F(ShotsTest, AKeeperJoiningToShootKeepsGoalAndAFieldPlayerJoiningToKeepGoalShoots)
{
    const ZrRttiGenericClass* kind = ZrRttiAsClass(ZrRttiManager::GetRttiByName("ZrTrainingShotsComponent"));
    ASSERT_NE(kind, nullptr);
    EXPECT_TRUE(ZrRttiClass::IsKindOf(kind, ZrTrainingExerciseComponent::GetStaticRtti()));
    Make(0);
    // The coach stands 5 m towards the goal and 5 m against S.
    EXPECT_TRUE(m_kShots->GetCoachPosition().IsEqual(ZrVec3(-5.0f, -5.0f, 0.0f)));
    ZrPlayerEntity* keeper = Footballer(0);
    ZrPlayerEntity* field = Footballer(1);
    ASSERT_TRUE(m_kShots->AddPlayer(keeper, ZrLabel8("TakeShot")));
    EXPECT_EQ(m_kShots->GetGoalkeepers(), std::vector<ZrPlayerBaseEntity*>{keeper});
    EXPECT_TRUE(m_kShots->GetShooters().empty());
    EXPECT_EQ(m_kShots->GetPlayerRole(keeper), ZrLabel8("Goalkeeping"));
    ASSERT_TRUE(m_kShots->AddPlayer(field, ZrLabel8("Goalkeeping")));
    EXPECT_EQ(m_kShots->GetPlayerRole(field), ZrLabel8("TakeShot"));
    // Alone in his queue he is the shooter at once, and the keeper is taken to goal.
    EXPECT_EQ(m_kShots->GetShooter(), field);
    EXPECT_EQ(m_kShots->GetGoalkeeper(), keeper);
    EXPECT_TRUE(m_kShots->GetGoalkeepers().empty());
    EXPECT_FALSE(m_kShots->AddPlayer(field, ZrLabel8()));
    EXPECT_EQ(m_kShots->GetPlayerRole(Footballer(2)), ZrLabel8());
}

TEST_F(ShotsTest, WithoutAKeeperTheRoundsRunAndASecondCoachIsRefused)
{
    Make(0);
    ZrPersonEntity* coach = m_kShots->GetCoach();
    EXPECT_FALSE(m_kShots->SetCoach(Coach()));
    EXPECT_EQ(m_kShots->GetCoach(), coach);
    ASSERT_TRUE(m_kShots->AddPlayer(Footballer(1), ZrLabel8()));
    EXPECT_EQ(m_kShots->GetGoalkeeper(), nullptr);
    EXPECT_EQ(m_kShots->GetGoalkeeperState(), 0u);
    ASSERT_NO_FATAL_FAILURE(StartARound());
    // Letting the coach go resets the round.
    EXPECT_TRUE(m_kShots->SetCoach(nullptr));
    EXPECT_TRUE(m_kShots->IsBallReady());
    EXPECT_EQ(m_kShots->GetRoundStartTime(), FLT_MAX);
}

TEST_F(ShotsTest, ARoundLastsEightySecondsOnTheLightAndMediumLevelsAndOneHundredSixtyOnTheHard)
{
    const struct
    {
        u32 m_uLevel;
        f32 m_fLength;
    } cases[] = {{0, 80.0f}, {1, 80.0f}, {2, 160.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_uLevel);
        Make(c.m_uLevel);
        EXPECT_EQ(m_kShots->GetRoundLength(), c.m_fLength);
        ZrPlayerEntity* shooter = Footballer(1);
        ASSERT_TRUE(m_kShots->AddPlayer(shooter, ZrLabel8()));
        ASSERT_NO_FATAL_FAILURE(StartARound());
        Wait(c.m_fLength - 0.2f);
        EXPECT_FALSE(m_kShots->IsBallReady()) << "the round runs";
        Wait(0.4f);
        EXPECT_TRUE(m_kShots->IsBallReady()) << "over: the exercise restarted";
        EXPECT_FALSE(m_kShots->IsPaused());
        EXPECT_EQ(m_kShots->GetShooter(), shooter) << "alone, he shoots again";
        m_kTraining->DetachComponent(m_kShots.Get());
        m_kShots = nullptr;
    }
}

TEST_F(ShotsTest, TheCoachPlaysTheBallOneAndAQuarterToTwoAndAHalfMetresAsideAndUpToHalfAMetreBeyondHim)
{
    for (u32 level : {0u, 2u}) {
        SCOPED_TRACE(level);
        Make(level);
        const ZrVec3 coach = m_kShots->GetCoachPosition();
        f32 nearest = FLT_MAX, farthest = 0.0f, least = FLT_MAX, most = -FLT_MAX;
        for (u32 i = 0; i < 600; ++i) {
            const ZrVec3 point = m_kShots->DrawPointNearCoach();
            // S is +y, F is -x.
            const f32 aside = point.m_fY - coach.m_fY;
            const f32 beyond = coach.m_fX - point.m_fX;
            nearest = std::min(nearest, aside);
            farthest = std::max(farthest, aside);
            least = std::min(least, beyond);
            most = std::max(most, beyond);
        }
        EXPECT_NEAR(nearest, 1.25f, 1e-5f);
        EXPECT_NEAR(farthest, 2.5f, 1e-5f);
        EXPECT_NEAR(least, level == 2 ? 0.5f : 0.0f, 1e-5f);
        EXPECT_NEAR(most, level == 2 ? 1.0f : 0.5f, 1e-5f);
        m_kTraining->DetachComponent(m_kShots.Get());
        m_kShots = nullptr;
    }
}
