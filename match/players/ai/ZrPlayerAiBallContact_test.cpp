// The AI's planned contact and kick targets: the receive target only in the receive states, a target player and a
// target point replacing each other, a null pass target logged, no target point read while it is unset; the contact
// stepped two trajectory points on only when the point exists and not from index 0, the ball target kept by a player
// standing on it; the rounded position's halves going down; the script callbacks registered in their order; the
// tackler's side of a challenge: too distant a tackle point logged, nothing without a player target.
#include "match/players/ai/ZrPlayerAiComponent.h"

#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMotionRecord.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ZrTackleDribblingComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrModel.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestMatchSides.h"
#include "tests/ZrTestPitches.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace
{
using namespace ZrMatchPlayerStates;

class PlayerAiBallContactTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        if (!ZrLogger::s_pSingleton)
            ZrLogger::Create();
        ASSERT_TRUE(ZrTestLoadBundledPitches(m_kDocuments));
        ASSERT_TRUE(ZrTestMakeMatchSides(m_kMatch, m_kTeams));
        m_pPlayer = Add(0, ZrVec3(0.0f, 0.0f, 0.0f));
        m_pOpponent = Add(1, ZrVec3(0.5f, 0.0f, 0.0f));
        m_kBall = new ZrBallEntity();
        m_kModels.emplace_back(new ZrModel());
        ASSERT_TRUE(m_kBall->SetSceneObject(m_kModels.back().Get()));
        m_kMatch->SetBall(m_kBall.Get());
        Ai().SetBall(m_kBall.Get());
        m_kMatch->SetMatchState(4);
    }
    void TearDown() override
    {
        m_kMatch->DetachAllComponents(false);
        ZrPitchUtility::DestroyInstance();
    }
    ZrPlayerEntity* Add(u32 side, const ZrVec3& at)
    {
        ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
        EXPECT_TRUE(player->PostCreate());
        player->SetLine(2);
        EXPECT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), side));
        m_kModels.emplace_back(new ZrModel());
        EXPECT_TRUE(player->SetSceneObject(m_kModels.back().Get()));
        player->SetTranslation(at);
        m_kPlayers.push_back(player);
        return player.Get();
    }
    ZrPlayerAiComponent& Ai() { return *ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer); }
    void Enter(EAiState state)
    {
        ZrPersonAiComponent::PersonStateData data;
        Ai().EnterStateNow(ZrMatchPlayerStates::Ai(state), data);
    }
    // n trajectory points 1 m apart along +x, 0.1 s apart.
    void Trajectory(u32 n)
    {
        std::vector<ZrMotionRecord> records(n);
        for (u32 i = 0; i < n; ++i) {
            records[i].m_fTime = 0.1f * f32(i);
            records[i].m_kPosition = ZrVec3(f32(i), 0.0f, 0.2f);
            records[i].m_uPhase = ZrMotionRecord::PHASE_REACHABLE;
        }
        m_kBall->TakeTrajectoryRecords(records);
    }
    // A pending contact at trajectory point i with its ball target point.
    void Contact(u32 index, const ZrVec3& ballTarget)
    {
        Ai().SetTackleContact(ZrVec3(f32(index), 0.0f, 0.2f), 0.1f * f32(index), index);
        Ai().GetContactPlan().m_vStandPoint = ballTarget;
    }

    ZrTestXmlDocumentsScope m_kDocuments;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrTeamComponent> m_kTeams[2];
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kPlayers;
    std::vector<ZrRefPtr<ZrModel>> m_kModels;
    ZrRefPtr<ZrBallEntity> m_kBall;
    ZrPlayerEntity* m_pPlayer = nullptr;
    ZrPlayerEntity* m_pOpponent = nullptr;
};
} // namespace

TEST_F(PlayerAiBallContactTest, TargetsAreSetOnlyInTheirStatesAndReplaceEachOther)
{
    Enter(AI_PASSING_THE_BALL);
    const ZrFsmStateBase* before = Ai().GetCurrentFsmState();
    EXPECT_FALSE(Ai().SetReceiveTarget(ZrVec3(3.0f, 0.0f, 0.0f)));
    EXPECT_EQ(Ai().GetCurrentFsmState(), before);
    EXPECT_EQ(Ai().GetStateData().m_kTargetPosition.m_fX, FLT_MAX);

    ASSERT_TRUE(Ai().SetTargetPoint(ZrVec3(5.0f, 1.0f, 0.0f)));
    ASSERT_TRUE(Ai().SetTargetPass(m_pOpponent));
    EXPECT_EQ(Ai().GetStateData().m_kTargetPosition.m_fX, FLT_MAX);
    EXPECT_EQ(Ai().GetStateData().m_pTargetEntity, m_pOpponent);
    ZrVec3 out(7.0f, 7.0f, 7.0f);
    EXPECT_FALSE(Ai().GetTargetPoint(out));
    EXPECT_EQ(out.m_fX, 7.0f);
    ASSERT_TRUE(Ai().SetTargetPoint(ZrVec3(5.0f, 1.0f, 0.0f)));
    EXPECT_EQ(Ai().GetStateData().m_pTargetEntity, nullptr);
    ASSERT_TRUE(Ai().GetTargetPoint(out));
    EXPECT_EQ(out.m_fX, 5.0f);

    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Ai().SetTargetPass(nullptr));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "No valid target set in SetTargetPass!"), 1u);
    EXPECT_EQ(Ai().GetStateData().m_kTargetPosition.m_fX, 5.0f);

    // "hitting the ball" reads a target but sets none; an unset one reads false.
    Enter(AI_HITTING_THE_BALL);
    EXPECT_FALSE(Ai().SetTargetPoint(ZrVec3(1.0f, 1.0f, 0.0f)));
    EXPECT_FALSE(Ai().GetTargetPoint(out));

    Enter(AI_WAITING_THE_BALL);
    Ai().SetStateTimer(2.0f);
    EXPECT_TRUE(Ai().SetReceiveTarget(ZrVec3(3.0f, 0.0f, 0.0f)));
    EXPECT_EQ(Ai().GetStateData().m_kTargetPosition.m_fX, 3.0f);
    EXPECT_EQ(Ai().GetStateTimer(), 0.0f);
    EXPECT_FALSE(Ai().SetTargetPoint(ZrVec3(1.0f, 1.0f, 0.0f)));
}

TEST_F(PlayerAiBallContactTest, TheContactStepsTwoPointsOnOnlyWhenThePointExists)
{
    Trajectory(4);
    // Index 2 of four points: point 4 does not exist.
    Contact(2, ZrVec3(9.0f, 9.0f, 0.0f));
    EXPECT_FALSE(Ai().AdvanceContactAlongTrajectory());
    EXPECT_EQ(Ai().GetContactPlan().m_uTrajectoryIndex, 2u);
    // Index 0 never moves.
    Contact(0, ZrVec3(9.0f, 9.0f, 0.0f));
    EXPECT_FALSE(Ai().AdvanceContactAlongTrajectory());

    m_kBall->ClearTrajectory();
    Trajectory(5);
    Contact(2, ZrVec3(9.0f, 9.0f, 0.5f));
    ASSERT_TRUE(Ai().AdvanceContactAlongTrajectory());
    const ZrBallContact& c = Ai().GetContactPlan();
    EXPECT_EQ(c.m_uTrajectoryIndex, 4u);
    EXPECT_FLOAT_EQ(c.m_vContactPoint.m_fX, 4.0f);
    EXPECT_FLOAT_EQ(c.m_fContactTime, 0.4f);
    // Far from the ball target it moves with the contact and drops to the ground.
    EXPECT_FLOAT_EQ(c.m_vStandPoint.m_fX, 11.0f);
    EXPECT_EQ(c.m_vStandPoint.m_fZ, 0.0f);
    EXPECT_EQ(Ai().GetStateTimer(), FLT_MAX);

    // Within 0.5 of it he keeps it.
    Contact(1, ZrVec3(0.3f, 0.2f, 0.0f));
    ASSERT_TRUE(Ai().AdvanceContactAlongTrajectory());
    EXPECT_EQ(Ai().GetContactPlan().m_uTrajectoryIndex, 3u);
    EXPECT_EQ(Ai().GetContactPlan().m_vStandPoint.m_fX, 0.3f);

    // Not armed: not pending, no step.
    Contact(1, ZrVec3(9.0f, 9.0f, 0.0f));
    Ai().SetContactArmed(false);
    EXPECT_FALSE(Ai().AdvanceContactAlongTrajectory());
}

TEST_F(PlayerAiBallContactTest, ContactCopiesAndTheArmedContacts)
{
    ZrBallContact copy;
    ZrVec3 point;
    f32 time = 0.0f;
    Ai().GetContactPlan().Reset();
    EXPECT_FALSE(Ai().GetBallContact(copy));
    EXPECT_FALSE(Ai().GetContactPoint(point, time));
    EXPECT_FALSE(Ai().IsContactPending());

    Ai().SetKickContact(ZrLabel8("BALL_KICK"), ZrVec3(1.0f, 2.0f, 0.0f), ZrLabel8("foot"), 7u, ZrMat3::IDENTITY);
    ASSERT_TRUE(Ai().GetBallContact(copy));
    EXPECT_EQ(copy.m_uActionLabel, ZrLabel8("BALL_KICK"));
    EXPECT_EQ(copy.m_uGroupLabel, ZrLabel8("foot"));
    EXPECT_EQ(copy.m_uSideWord, 7u);
    EXPECT_EQ(copy.m_vStandPoint.m_fX, FLT_MAX);
    EXPECT_EQ(copy.m_fContactTime, -1.0f);
    EXPECT_EQ(copy.m_uTrajectoryIndex, 0u);
    EXPECT_TRUE(Ai().IsContactPending());
    EXPECT_TRUE(Ai().HasReachableContact());
    EXPECT_TRUE(copy == Ai().GetContactPlan());
    // Equal within FLT_EPSILON, not beyond it; the orientation does not count.
    copy.m_vContactPoint.m_fX += 1e-8f;
    copy.m_kOrientation.FromAxisAngle(1.0f, ZrVec3(0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(copy == Ai().GetContactPlan());
    copy.m_vContactPoint.m_fX += 1e-3f;
    EXPECT_FALSE(copy == Ai().GetContactPlan());

    Ai().SetTackleContact(ZrVec3(3.0f, 0.0f, 0.0f), 4.5f, 6u);
    ASSERT_TRUE(Ai().GetContactPoint(point, time));
    EXPECT_EQ(point.m_fX, 3.0f);
    EXPECT_EQ(time, 4.5f);
    Ai().GetContactPlan().m_uTrajectoryIndex = 0xFFFFFFFFu;
    EXPECT_FALSE(Ai().IsContactValid());
}

TEST_F(PlayerAiBallContactTest, TheRoundedPositionTakesHalvesDownAndTheBallsAngleIsWrapped)
{
    struct Case
    {
        f32 m_fIn;
        f32 m_fOut;
    };
    const Case cases[] = {{0.125f, 0.12f}, {-0.125f, -0.13f}, {1.0f, 1.0f}, {0.126f, 0.13f}};
    for (const Case& c : cases) {
        m_pPlayer->SetTranslation(ZrVec3(c.m_fIn, 0.0f, 0.0f));
        ZrVec3 out;
        EXPECT_FLOAT_EQ(Ai().GetRoundedPosition(out).m_fX, c.m_fOut) << c.m_fIn;
    }
    m_pPlayer->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    m_kBall->SetTranslation(ZrVec3(-5.0f, -0.01f, 0.0f));
    const f32 angle = Ai().GetAngleToBall();
    EXPECT_LE(angle, 3.14159265f);
    EXPECT_GE(angle, -3.14159265f);
    EXPECT_NEAR(std::fabs(angle), 3.14159265f, 0.01f);
}

TEST_F(PlayerAiBallContactTest, TheScriptCallbacksAreRegisteredInTheirOrder)
{
    static const char* const names[] = {"OnBallTouchCallback",
                                        "OnBallTouchWithBallCheckCallback",
                                        "TrainingTaskCallback",
                                        "ThrowInCallback",
                                        "RunAnimationOnTrainingObjectCallback",
                                        "RunSpecialAnimationOnTrainingObjectCallback"};
    const ZrRttiGenericClass* type = ZrPlayerAiComponent::GetStaticRtti();
    i32 previous = -1;
    for (u32 i = 0; i < 6; ++i) {
        const i32 index = ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, names[i]);
        ASSERT_GE(index, 0) << names[i];
        if (i > 0) {
            EXPECT_GT(index, previous) << names[i];
        }
        previous = index;
    }
}

TEST_F(PlayerAiBallContactTest, AResolvedChallengeLogsItsActionAndATooDistantTackle)
{
    ZrRefPtr<ZrTackleDribblingComponent> duel(new ZrTackleDribblingComponent());
    ASSERT_TRUE(m_kMatch->AttachComponent(duel.Get()));
    duel->GetMeetingRecord().m_vPosition = ZrVec3(2.0f, 0.0f, 0.0f);
    ZrPersonAiComponent::PersonStateData data;
    data.m_pTargetEntity = m_pOpponent;
    Ai().EnterStateNow(ZrMatchPlayerStates::Ai(AI_DOING_A_TACKLE_CHALLENGE), data);
    Ai().SetTackleTimer(3.0f);
    u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    Ai().ResolveTackleChallenge();
    EXPECT_EQ(Ai().GetTackleTimer(), 0.0f);
    // The carrier at 0.5, the tackle point at 2.0.
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Error: Tackle is too distant from the ball carrier"),
              1u);
    duel->GetMeetingRecord().m_vPosition = ZrVec3(1.3f, 0.0f, 0.0f);
    sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    Ai().ResolveTackleChallenge();
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Error: Tackle is too distant"), 0u);

    // A target that is no player: nothing read, nothing reset.
    data.m_pTargetEntity = m_kBall.Get();
    Ai().EnterStateNow(ZrMatchPlayerStates::Ai(AI_DOING_A_TACKLE_CHALLENGE), data);
    Ai().SetTackleTimer(3.0f);
    duel->GetMeetingRecord().m_vPosition = ZrVec3(20.0f, 0.0f, 0.0f);
    sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    Ai().ResolveTackleChallenge();
    EXPECT_EQ(Ai().GetTackleTimer(), 3.0f);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Error: Tackle is too distant"), 0u);
}
