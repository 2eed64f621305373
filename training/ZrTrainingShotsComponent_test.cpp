// ZrTrainingShotsComponent: a player's part follows whether he keeps goal; rounds run without a keeper; one coach
// at a time; a round's time by the level; where the coach plays the ball; the coach's kicks and control through his
// footballer's AI at each level.
#include "training/ZrTrainingShotsComponent.h"

#include "ai/ZrStaffAiComponents.h"
#include "animation/ZrIds.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "data/ZrDataTables.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "data/ZrPlayerData.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMotionRecord.h"
#include "match/ZrPlayerEntity.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "world/ZrStaffEntities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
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

namespace
{
// A foot control and a standing pass, as the ball data give them.
const char* const kShotsCoachBallData = R"(<config>
  <type type="BALL_CONTROL">
    <speed speed="standing">
      <animation name="CONTROL_FOOT" group="foot" time_to_touch_ball="0.3" ball_pin_x="0.3" ball_pin_y="0"
                 ball_pin_z_min="0.0" ball_pin_z_max="0.4"/>
    </speed>
  </type>
  <type type="BALL_KICK">
    <speed speed="standing">
      <animation name="PASS_FORWARD" group="foot" side_or_foot="use_favourite_foot" time_to_touch_ball="0.4"
                 ball_pin_x="0.3" ball_pin_y="0" ball_pin_z_min="0" ball_pin_z_max="0.4" ball_output_x="1"
                 ball_output_y="0" ball_output_cone_angle="90" target_distance="30"/>
    </speed>
  </type>
</config>)";

constexpr f32 kShotsCoachStep = 0.04f;

// The coach's own AI steps through the match AI's kick and control states against a ball whose flight the test
// gives it.
class ShotsCoachTest : public ShotsTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ShotsTest::SetUp());
        m_pMadeIds = ZrIds::CreateInstance();
        if (!m_pMadeIds)
            GTEST_SKIP() << "the animation database of another test is loaded";
        u32 line = 0;
        ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(kShotsCoachBallData),
                                                           u32(std::strlen(kShotsCoachBallData)), &line);
        ASSERT_TRUE(root);
        ASSERT_TRUE(m_pMadeIds->LoadBallInteractions(root.Get(), 1.0f));
    }
    void TearDown() override
    {
        if (m_pMadeIds)
            ZrIds::DestroyInstance();
        ShotsTest::TearDown();
    }
    ZrCoachAiComponent* CoachAi() const
    {
        return ZrRttiKindCast<ZrCoachAiComponent>(m_kShots->GetCoach()->GetAiComponent());
    }
    // A ground ball from the shooter at the origin to the coach at 8 m/s, one record per 1/60 s.
    void PassToCoach()
    {
        ZrBallEntity* ball = m_kShots->GetBall();
        const ZrVec3 to = m_kShots->GetCoachPosition();
        const f32 length = std::sqrt(to.m_fX * to.m_fX + to.m_fY * to.m_fY);
        const ZrVec3 unit(to.m_fX / length, to.m_fY / length, 0.0f);
        std::vector<ZrMotionRecord> records;
        for (u32 i = 0; i < 120; ++i) {
            const f32 along = std::min(8.0f * f32(i) / 60.0f, length);
            ZrMotionRecord record;
            record.m_fTime = f32(i) / 60.0f;
            record.m_kPosition = ZrVec3(unit.m_fX * along, unit.m_fY * along, 0.11f);
            record.m_kLinearVelocity = along < length ? ZrVec3(unit.m_fX * 8.0f, unit.m_fY * 8.0f, 0.0f) : ZrVec3();
            record.m_uPhase = ZrMotionRecord::PHASE_REACHABLE;
            records.push_back(record);
        }
        ball->SetOwnerPlayer(nullptr);
        ball->SetTranslation(records.front().m_kPosition);
        ball->TakeTrajectoryRecords(records);
        m_bFlying = true;
    }
    // One step of the coach's AI at the next time, the ball where its flight has it.
    void Step()
    {
        m_fNow += kShotsCoachStep;
        ZrCoachAiComponent* ai = CoachAi();
        ai->SetStepTimes(m_fNow, kShotsCoachStep);
        if (m_bFlying) {
            u32 index = 0;
            ZrMotionRecord record;
            if (m_kShots->GetBall()->FindReachableRecordAtTime(m_fNow, record, index))
                m_kShots->GetBall()->SetTranslation(record.m_kPosition);
        }
        ai->StepCurrentState();
    }

    ZrIds* m_pMadeIds = nullptr;
    f32 m_fNow = 0.0f;
    bool m_bFlying = false;
};
} // namespace

// The shooter's pass done, the coach plays the ball on through his own kick: light from his feet at once, medium
// first time as the shooter's pass reaches him, hard after he has controlled it. Each kick's end plays the coach's
// pass (one, at the level's point), and on the light level the shooter, told to go, shoots.
TEST_F(ShotsCoachTest, TheCoachKicksTheShootersBallOnThroughHisFootballersAiAtEachLevel)
{
    namespace States = ZrMatchPlayerStates;
    for (u32 level : {0u, 1u, 2u}) {
        SCOPED_TRACE(level);
        Make(level);
        ZrCoachAiComponent* ai = CoachAi();
        ASSERT_NE(ai, nullptr);
        EXPECT_TRUE(ai->IsInTraining());
        EXPECT_FALSE(ai->IsFree());
        EXPECT_EQ(ai->GetBall(), m_kShots->GetBall()) << "placing him gives him the exercise's ball";
        // Standing at his place, facing S.
        ZrPersonEntity* coach = m_kShots->GetCoach();
        ASSERT_TRUE(coach->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        coach->SetTranslation(m_kShots->GetCoachPosition());
        coach->SetRotationAngle(0.5f * 3.14159265f, 0.0f, 0.0f, 1.0f);
        ZrPlayerEntity* shooter = Footballer(1);
        // Through the activity, so that his tasks' reports reach the exercise.
        ASSERT_TRUE(m_kTraining->MovePlayerToExercise(shooter, m_kShots.Get()));
        ASSERT_NO_FATAL_FAILURE(StartARound());
        ZrPlayerTrainingTasksComponent* tasks = shooter->GetTrainingTasksComponent();
        ASSERT_NE(tasks, nullptr);
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(kShotsCoachStep);
        if (level == 0) {
            // No pass of his own: his tasks report it done in their first update.
            tasks->Update(context);
        } else {
            PassToCoach();
            EXPECT_TRUE(m_kShots->OnExerciseEvent(shooter, ZrLabel8("ShotEventPassDone")));
        }
        const ZrFsmStateBase* asked = ai->GetCurrentFsmState();
        EXPECT_EQ(asked, &States::Ai(level == 0   ? States::AI_PASSING_THE_BALL
                                     : level == 1 ? States::AI_WAITING_THE_BALL_AND_PASSING_IT
                                                  : States::AI_WAITING_THE_BALL));
        EXPECT_EQ(m_kShots->GetCoachState(), 1u);
        bool hooked = false, hit = false;
        for (u32 i = 0; i < 150 && m_kShots->GetCoachPassCount() == 0; ++i) {
            Step();
            hooked = hooked || ai->IsInFsmState(States::Ai(States::AI_HOOKING_THE_BALL));
            hit = hit || ai->IsInFsmState(States::Ai(States::AI_HITTING_THE_BALL));
        }
        ASSERT_EQ(m_kShots->GetCoachPassCount(), 1u) << "his kick's end plays the pass";
        EXPECT_EQ(hooked, level == 2) << "only the hard level's coach controls the ball first";
        EXPECT_TRUE(hit);
        EXPECT_NE(ai->GetBallAttachment(), ZrLabel8("ball")) << "the ball left his feet";
        EXPECT_FALSE(ai->IsInKickState());
        EXPECT_EQ(m_kShots->GetCoachState(), 1u);
        if (level == 0) {
            // Told to go, the shooter shoots.
            ZrPlayerAiComponent* shooterAi = ZrPlayerEntity::GetPlayerAiComponent(shooter);
            ASSERT_NE(shooterAi, nullptr);
            EXPECT_TRUE(shooterAi->IsInFsmState(States::Ai(States::AI_DOING_A_SHOT)));
            EXPECT_EQ(m_kShots->GetShooterState(), 1u);
        }
        m_kTraining->DetachComponent(m_kShots.Get());
        m_kShots = nullptr;
        m_fNow = 0.0f;
        m_bFlying = false;
    }
}
