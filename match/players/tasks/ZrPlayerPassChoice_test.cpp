// Starting a pass and the pass choice: the turn before a kick (80 degrees outfield, 30 for a goalkeeper, none while a
// turn plays), the starts with and without the ball, the sprinter's facing limit, long, lofted and short passes, the
// training pitch's low pass to the kick point, the first-time variants and the order that keeps them out, the guard
// of the attack-goal order, and the receiver told of the pass.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "animation/ZrPlayerAnimationComponent.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMotionRecord.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "core/ZrRefPtr.h"
#include "scene/ZrModel.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestMatchSides.h"
#include "tests/ZrTestPitches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using namespace ZrMatchPlayerStates;

constexpr f32 PASS_CHOICE_DEGREE = 0.017453292f;

// A passer (a midfielder at the centre facing +x, with an animation component) and a receiver of side 0, and the
// goalkeeper; opponents are added as a test needs them. The big pitch.
class PassChoiceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ASSERT_TRUE(ZrTestLoadBundledPitches(m_kDocuments));
        ASSERT_TRUE(ZrTestMakeMatchSides(m_kMatch, m_kTeams));
        m_pPasser = Add(0, 2, ZrVec3(0.0f, 0.0f, 0.0f));
        m_pReceiver = Add(0, 2, ZrVec3(15.0f, 0.0f, 0.0f));
        m_pKeeper = Add(0, 0, ZrVec3(-50.0f, 0.0f, 0.0f));
        m_kAnimation = new ZrPlayerAnimationComponent();
        ASSERT_TRUE(m_pPasser->AddVisualMode(ZrLabel8("Match"), nullptr, m_kAnimation.Get(), nullptr));
        m_pPasser->SetVisualMode(ZrLabel8("Match"), true);
        m_kBall = new ZrBallEntity();
        m_kModels.emplace_back(new ZrModel());
        ASSERT_TRUE(m_kBall->SetSceneObject(m_kModels.back().Get()));
        m_kBall->SetTranslation(ZrVec3(0.5f, 0.0f, 0.11f));
        m_kMatch->SetBall(m_kBall.Get());
        m_kMatch->SetMatchState(4);
    }
    void TearDown() override
    {
        m_kMatch->DetachAllComponents(false);
        ZrPitchUtility::DestroyInstance();
    }
    ZrPlayerEntity* Add(u32 side, u32 line, const ZrVec3& at)
    {
        ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
        EXPECT_TRUE(player->PostCreate());
        player->SetLine(line);
        if (line == 0)
            player->SetRole(0);
        EXPECT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), side));
        m_kModels.emplace_back(new ZrModel());
        EXPECT_TRUE(player->SetSceneObject(m_kModels.back().Get()));
        player->SetTranslation(at);
        m_kPlayers.push_back(player);
        return player.Get();
    }
    ZrPlayerTasksComponent& Tasks(ZrPlayerEntity* player) { return *player->GetTasksComponent(); }
    ZrPlayerAiComponent& Ai(ZrPlayerEntity* player) { return *ZrPlayerEntity::GetPlayerAiComponent(player); }
    // The point at the distance and the angle off the facing of a player at the origin facing +x.
    static ZrVec3 Off(f32 degrees, f32 distance)
    {
        return ZrVec3(distance * std::cos(degrees * PASS_CHOICE_DEGREE), distance * std::sin(degrees * PASS_CHOICE_DEGREE), 0.0f);
    }
    void HoldBall(bool on) { m_kAnimation->SetObjectLabel(on ? ZrLabel8("ball") : ZrLabel8()); }

    ZrTestXmlDocumentsScope m_kDocuments;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrTeamComponent> m_kTeams[2];
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kPlayers;
    std::vector<ZrRefPtr<ZrModel>> m_kModels;
    ZrRefPtr<ZrPlayerAnimationComponent> m_kAnimation;
    ZrRefPtr<ZrBallEntity> m_kBall;
    ZrPlayerEntity* m_pPasser = nullptr;
    ZrPlayerEntity* m_pReceiver = nullptr;
    ZrPlayerEntity* m_pKeeper = nullptr;
};
} // namespace

TEST_F(PassChoiceTest, TheTurnBeforeAKickKeepsEightyDegreesOutfieldAndThirtyInGoal)
{
    struct Row
    {
        bool m_bKeeper;
        f32 m_fDegrees;
        bool m_bFaced;
        const char* m_pWhat;
    };
    const Row rows[] = {
        {false, 79.0f, true, "79 degrees: he kicks without turning"},
        {false, 81.0f, false, "81 degrees: he turns first"},
        {false, -81.0f, false, "81 degrees the other way"},
        {true, 29.0f, true, "a goalkeeper within 30 degrees"},
        {true, 31.0f, false, "a goalkeeper at 31 degrees turns"},
    };
    for (const Row& row : rows) {
        ZrPlayerEntity* player = row.m_bKeeper ? m_pKeeper : m_pPasser;
        player->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
        player->SetRotationAngle(0.0f, 0.0f, 0.0f, 1.0f);
        ZrPlayerTasksComponent& tasks = Tasks(player);
        ZrPlayerAiComponent& ai = Ai(player);
        ai.Reset();
        const ZrVec3 before = tasks.GetMoveTarget();
        const ZrVec3 point = Off(row.m_fDegrees, 10.0f);
        EXPECT_EQ(tasks.TurnTowardsPoint(point), row.m_bFaced) << row.m_pWhat;
        if (row.m_bFaced) {
            EXPECT_FALSE(ai.IsInFsmState(ZrMatchPlayerStates::Ai(AI_GOING_TO_A_POSITION))) << row.m_pWhat;
            continue;
        }
        ASSERT_TRUE(ai.IsInFsmState(ZrMatchPlayerStates::Ai(AI_GOING_TO_A_POSITION))) << row.m_pWhat;
        EXPECT_EQ(ai.GetSpeedIndex(), row.m_bKeeper ? 0u : 2u) << "the speed mode, " << row.m_pWhat;
        EXPECT_FLOAT_EQ(tasks.GetMoveTarget().m_fX, point.m_fX) << row.m_pWhat;
        EXPECT_FLOAT_EQ(tasks.GetMoveTarget().m_fY, point.m_fY) << row.m_pWhat;
        EXPECT_FLOAT_EQ(tasks.GetPreviousMoveTarget().m_fX, before.m_fX) << row.m_pWhat;
    }
    // Closer than 0.25 m counts as faced at any angle.
    m_pPasser->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Tasks(m_pPasser).TurnTowardsPoint(Off(180.0f, 0.2f)));
    EXPECT_TRUE(Tasks(m_pPasser).IsFacingPassTarget(Off(180.0f, 0.2f)));
    EXPECT_FALSE(Tasks(m_pPasser).IsFacingPassTarget(Off(180.0f, 0.25f)));
}

TEST_F(PassChoiceTest, WhileATurnPlaysTheTurnNeitherReportsFacedNorAsksAgain)
{
    ZrPlayerAiComponent& ai = Ai(m_pPasser);
    ZrPlayerTasksComponent& tasks = Tasks(m_pPasser);
    ai.MoveTowards(ZrVec3(-10.0f, 0.5f, 0.0f), 2, true);
    ASSERT_TRUE(ai.IsTurnAnimationRunning());
    const std::string action = ai.GetCurrentActionName();
    const ZrVec3 target = tasks.GetMoveTarget();
    // Ahead of him, and far off his facing: neither answers faced.
    EXPECT_FALSE(tasks.TurnTowardsPoint(Off(0.0f, 10.0f)));
    EXPECT_FALSE(tasks.TurnTowardsPoint(Off(120.0f, 10.0f)));
    EXPECT_EQ(ai.GetCurrentActionName(), action) << "no other turn asked for";
    EXPECT_EQ(tasks.GetMoveTarget().m_fX, target.m_fX);
    EXPECT_FALSE(ai.IsInFsmState(ZrMatchPlayerStates::Ai(AI_GOING_TO_A_POSITION)));
}

TEST_F(PassChoiceTest, TheStartsTurnWithTheBallAndWaitForAComingBallToBeFaced)
{
    ZrPlayerTasksComponent& tasks = Tasks(m_pPasser);
    ZrPlayerAiComponent& ai = Ai(m_pPasser);
    tasks.ChangeTask(Task(TASK_CONTROL_BALL), false);
    // The ball still coming and the target 40 degrees off: nothing changes.
    tasks.SetPassCandidate(nullptr, Off(40.0f, 15.0f), true, 1);
    EXPECT_FALSE(tasks.StartPass());
    EXPECT_TRUE(tasks.IsInFsmState(Task(TASK_CONTROL_BALL)));
    EXPECT_FALSE(ai.IsInKickState());
    EXPECT_STREQ(tasks.GetLastPassRequest(), "");
    EXPECT_FALSE(tasks.StartPassWithoutTurning());
    // With the ball and the target 90 degrees off: a turn, and "turn pass the ball" until he faces it.
    HoldBall(true);
    tasks.SetPassCandidate(nullptr, Off(90.0f, 15.0f), true, 1);
    EXPECT_FALSE(tasks.StartPass());
    EXPECT_TRUE(tasks.IsInFsmState(Task(TASK_TURN_PASS_THE_BALL)));
    EXPECT_TRUE(ai.IsInFsmState(ZrMatchPlayerStates::Ai(AI_GOING_TO_A_POSITION)));
    // Without turning the pass goes at once.
    EXPECT_TRUE(tasks.StartPassWithoutTurning());
    EXPECT_TRUE(tasks.IsInFsmState(Task(TASK_PASS_THE_BALL)));
    // Faced: the pass choice runs and the receiver hears of it.
    m_pPasser->SetRotationAngle(0.0f, 0.0f, 0.0f, 1.0f);
    tasks.SetPassCandidate(m_pReceiver, ZrVec3(0.0f, 0.0f, 0.0f), false, 1);
    EXPECT_TRUE(tasks.StartPass());
    EXPECT_TRUE(tasks.IsInFsmState(Task(TASK_PASS_THE_BALL)));
    EXPECT_TRUE(ai.IsInFsmState(ZrMatchPlayerStates::Ai(AI_PASSING_THE_BALL)));
    EXPECT_STREQ(tasks.GetLastPassRequest(), "PassLowToPlayerAnyway");
    EXPECT_EQ(Tasks(m_pReceiver).GetLastPasser(), m_pPasser);
    EXPECT_FALSE(Tasks(m_pReceiver).IsIncomingPassToPoint());
    EXPECT_FLOAT_EQ(Tasks(m_pReceiver).GetIncomingPassPoint().m_fX, 15.0f) << "at his feet";
    // A start without a candidate does nothing.
    tasks.SetPassCandidate(nullptr, ZrVec3(0.0f, 0.0f, 0.0f), false, 1);
    EXPECT_FALSE(tasks.StartPassDirect());
    EXPECT_FALSE(tasks.StartFirstTimePass());
}

TEST_F(PassChoiceTest, ASprinterMustFaceCloseReceiversWithinAnEighthOfPi)
{
    ZrPlayerTasksComponent& tasks = Tasks(m_pPasser);
    ZrPlayerAiComponent& ai = Ai(m_pPasser);
    HoldBall(true);
    struct Row
    {
        f32 m_fDistance;
        bool m_bOrdered;
        bool m_bPasses;
    };
    const Row rows[] = {{8.0f, false, false}, {12.0f, false, true}, {8.0f, true, true}};
    for (const Row& row : rows) {
        ai.Reset();
        ASSERT_TRUE(ai.SetGait(3));
        ASSERT_STREQ(ai.GetCurrentActionName(), "SPRINT");
        m_pReceiver->SetTranslation(Off(30.0f, row.m_fDistance));
        tasks.SetPassCandidate(m_pReceiver, ZrVec3(0.0f, 0.0f, 0.0f), false, 1);
        tasks.SetPassOrdered(row.m_bOrdered);
        EXPECT_EQ(tasks.ChoosePass(false), row.m_bPasses) << row.m_fDistance << " " << row.m_bOrdered;
        EXPECT_EQ(ai.IsInFsmState(ZrMatchPlayerStates::Ai(AI_PASSING_THE_BALL)), row.m_bPasses)
            << "nothing requested otherwise";
    }
}

TEST_F(PassChoiceTest, TheKindAndTheDistanceChooseLongLoftedAndShortPasses)
{
    ZrPlayerTasksComponent& tasks = Tasks(m_pPasser);
    HoldBall(true);
    struct Row
    {
        u32 m_uKind;
        f32 m_fDistance;
        const char* m_pRequest;
        bool m_bKickAtTarget;
    };
    // Along +x the receiver is ahead, not backward; no opponent marks him and no lane is blocked.
    const Row rows[] = {
        {12, 20.0f, "PassLowToPlayerAnyway", true},  // kind 12 is long: low up to 25 m
        {12, 26.0f, "PassLoftedToPlayer", true},     // and lofted beyond
        {7, 33.0f, "PassLowToPlayerAnyway", true},   // kind 7 at 33 m is short, the kick at the target (beyond 32)
        {1, 33.0f, "PassLoftedToPlayer", true},      // another kind at 33 m is long and lofted
        {1, 15.0f, "PassLowToPlayerAnyway", false},  // short and low, the kick 3 m towards him
    };
    for (const Row& row : rows) {
        Ai(m_pPasser).Reset();
        m_pReceiver->SetTranslation(ZrVec3(row.m_fDistance, 0.0f, 0.0f));
        tasks.SetPassCandidate(m_pReceiver, ZrVec3(0.0f, 0.0f, 0.0f), false, row.m_uKind);
        ASSERT_TRUE(tasks.ChoosePass(false)) << row.m_uKind << " " << row.m_fDistance;
        EXPECT_STREQ(tasks.GetLastPassRequest(), row.m_pRequest) << row.m_uKind << " " << row.m_fDistance;
        EXPECT_EQ(tasks.IsLoftedPass(), std::string(row.m_pRequest).find("Lofted") != std::string::npos);
    }
    // To a point: the kick point is 3 m towards it when short, the point itself when long.
    for (f32 distance : {15.0f, 40.0f}) {
        Ai(m_pPasser).Reset();
        tasks.SetPassCandidate(nullptr, ZrVec3(distance, 0.0f, 0.0f), true, 1);
        ASSERT_TRUE(tasks.ChoosePass(false));
        EXPECT_FLOAT_EQ(tasks.GetLastPassRequestPoint().m_fX, distance > 32.0f ? distance : 3.0f) << distance;
    }
}

TEST_F(PassChoiceTest, OnATrainingPitchEveryShortPassAtTheFeetIsLowToTheKickPoint)
{
    m_kMatch->SetPitchId(ZrLabel8("SmallPitch"));
    ZrPlayerTasksComponent& tasks = Tasks(m_pPasser);
    HoldBall(true);
    // An opponent beside the receiver would loft it on the big pitch.
    Add(1, 2, ZrVec3(15.0f, 1.0f, 0.0f));
    m_pReceiver->SetTranslation(ZrVec3(20.0f, 0.0f, 0.0f));
    tasks.SetPassCandidate(m_pReceiver, ZrVec3(0.0f, 0.0f, 0.0f), false, 1);
    ASSERT_TRUE(tasks.ChoosePass(false));
    EXPECT_STREQ(tasks.GetLastPassRequest(), "PassLowToPoint") << "also with a receiver chosen";
    EXPECT_FLOAT_EQ(tasks.GetLastPassRequestPoint().m_fX, 3.0f);
    EXPECT_EQ(Tasks(m_pReceiver).GetLastPasser(), m_pPasser) << "the receiver is told";
    // The big pitch: the opponent in the lane lofts the 20 m pass forward.
    m_kMatch->SetPitchId(ZrLabel8("BigPitch"));
    Ai(m_pPasser).Reset();
    ASSERT_TRUE(m_kTeams[0]->IsPassLaneBlocked(m_pPasser, m_pReceiver->GetTranslation(), 0.5f, 20.0f));
    ASSERT_TRUE(tasks.ChoosePass(false));
    EXPECT_STREQ(tasks.GetLastPassRequest(), "PassLoftedToPlayer");
}

TEST_F(PassChoiceTest, AComingBallIsPassedFirstTimeUnlessAnOrderIsPending)
{
    ZrPlayerTasksComponent& tasks = Tasks(m_pPasser);
    ZrPlayerAiComponent& ai = Ai(m_pPasser);
    // The ball's flight passes at his feet.
    ZrMotionRecord near;
    near.m_fTime = 0.0f;
    near.m_kPosition = ZrVec3(0.3f, 0.0f, 0.11f);
    near.m_uPhase = ZrMotionRecord::PHASE_REACHABLE;
    m_kBall->TakeTrajectoryRecords({near});
    ZrVec3 closest;
    ASSERT_TRUE(m_kBall->GetClosestReachablePosition(m_pPasser->GetTranslation(), closest));
    tasks.SetPassCandidate(m_pReceiver, ZrVec3(0.0f, 0.0f, 0.0f), false, 1);
    tasks.ChangeTask(Task(TASK_ATTACK), false);
    ASSERT_TRUE(tasks.ChoosePass(false));
    EXPECT_STREQ(tasks.GetLastPassRequest(), "PassFirstTimeLowToPlayer");
    EXPECT_TRUE(ai.IsInFsmState(ZrMatchPlayerStates::Ai(AI_WAITING_THE_BALL_AND_PASSING_IT)));
    EXPECT_TRUE(tasks.IsInFsmState(Task(TASK_QUICK_PASS_THE_BALL)));
    EXPECT_EQ(tasks.GetSpeedIndex(), 2);
    // An order pending: the controlled variant.
    ai.Reset();
    tasks.ChangeTask(Task(TASK_ATTACK), false);
    tasks.SetPassOrdered(true);
    ASSERT_TRUE(tasks.ChoosePass(true));
    EXPECT_STREQ(tasks.GetLastPassRequest(), "PassLowToPlayerQuickState");
    EXPECT_TRUE(tasks.IsUserCommandActive()) << "the ordered flag is the user command";
    tasks.SetPassOrdered(false);
    // Running to the ball: the controlled variant too.
    ai.Reset();
    tasks.ChangeTask(Task(TASK_RUN_TO_THE_BALL), false);
    ASSERT_TRUE(tasks.ChoosePass(false));
    EXPECT_STREQ(tasks.GetLastPassRequest(), "PassLowToPlayerQuickState");
    // The attack-goal order refuses the guarded requests.
    ai.Reset();
    tasks.SetAttackGoalOrder(true);
    tasks.ChangeTask(Task(TASK_ATTACK), false);
    EXPECT_FALSE(tasks.ChoosePass(false));
    EXPECT_TRUE(tasks.IsInFsmState(Task(TASK_ATTACK)));
    // Hooking the ball: no choice.
    tasks.SetAttackGoalOrder(false);
    ai.RequestState(ZrMatchPlayerStates::Ai(AI_HOOKING_THE_BALL), ZrPersonAiComponent::PersonStateData(), true);
    ASSERT_TRUE(ai.IsInFsmState(ZrMatchPlayerStates::Ai(AI_HOOKING_THE_BALL)));
    EXPECT_FALSE(tasks.ChoosePass(false));
}

TEST_F(PassChoiceTest, TheCrossPitchTestNeedsADefender)
{
    ZrPlayerTasksComponent& tasks = Tasks(m_pPasser);
    m_pReceiver->SetTranslation(ZrVec3(5.0f, 20.0f, 0.0f));
    tasks.SetPassCandidate(m_pReceiver, ZrVec3(0.0f, 0.0f, 0.0f), false, 1);
    EXPECT_FALSE(tasks.IsCrossPitchPass()) << "two midfielders";
    m_pReceiver->SetLine(1);
    EXPECT_TRUE(tasks.IsCrossPitchPass()) << "to a defender, 10 across against 5 along";
    m_pReceiver->SetTranslation(ZrVec3(11.0f, 20.0f, 0.0f));
    EXPECT_FALSE(tasks.IsCrossPitchPass());
    m_pReceiver->SetLine(2);
    m_pPasser->SetLine(1);
    m_pReceiver->SetTranslation(ZrVec3(5.0f, 20.0f, 0.0f));
    EXPECT_TRUE(tasks.IsCrossPitchPass()) << "from a defender";
}
