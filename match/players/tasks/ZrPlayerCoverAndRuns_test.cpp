// Covering, ordered runs, the hold-up and the offside trap in placed situations: the cover distance's bounds, who
// covers whom and where, the run's gait by its turn and a player in its way, and where the back line steps up for the
// trap; "clear" (who meets the ball first, a ball gone out of play) and "pass the ball" (a pass that can no longer
// reach, the thrower beyond the touch line).
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "career/entities/ZrPlayerDataComponent.h"
#include "core/ZrRefPtr.h"
#include "data/ZrPlayerData.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "scene/ZrModel.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestDataWorld.h"
#include "tests/ZrTestMatchSides.h"
#include "tests/ZrTestPitches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using namespace ZrMatchPlayerStates;

// Side 0 defends the goal at x = -52.5 and attacks +x; the ball is free and in play.
class CoverAndRunsTest : public ZrTestDataWorld
{
protected:
    void SetUp() override
    {
        ZrTestDataWorld::SetUp();
        ZrStartObjectModelForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ASSERT_TRUE(ZrTestLoadBundledPitches(m_kDocuments));
        ASSERT_TRUE(ZrTestMakeMatchSides(m_kMatch, m_kTeams));
        m_kBall = new ZrBallEntity();
        m_kModels.emplace_back(new ZrModel());
        ASSERT_TRUE(m_kBall->SetSceneObject(m_kModels.back().Get()));
        m_kMatch->SetBall(m_kBall.Get());
        m_kBall->SetTranslation(ZrVec3(0.0f, 30.0f, 0.11f));
        m_kMatch->SetMatchState(4);
        m_kTeams[0]->SetInPossession(false);
        m_kTeams[1]->SetInPossession(true);
    }
    void TearDown() override
    {
        m_kMatch->DetachAllComponents(false);
        ZrPitchUtility::DestroyInstance();
        m_kMatch = nullptr;
        ZrTestDataWorld::TearDown();
    }
    // Empty sides again for a table's next case, the ball theirs, in the match state given.
    bool FreshSides(u32 state)
    {
        m_kMatch->DetachAllComponents(false);
        m_kPlayers.clear();
        if (!ZrTestMakeMatchSides(m_kMatch, m_kTeams))
            return false;
        m_kMatch->SetBall(m_kBall.Get());
        m_kMatch->SetMatchState(state);
        return true;
    }
    ZrPlayerEntity* Add(u32 side, const ZrVec3& at, u32 line)
    {
        ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
        EXPECT_TRUE(player->PostCreate());
        player->SetLine(line);
        player->SetPlayerRecord(AddPlayer(700 + u32(m_kPlayers.size())));
        EXPECT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), side));
        m_kModels.emplace_back(new ZrModel());
        EXPECT_TRUE(player->SetSceneObject(m_kModels.back().Get()));
        player->SetTranslation(at);
        player->GetDataComponent()->SetPlayerData(ZrPlayerData(player->GetPlayerRecord()));
        ZrPlayerEntity::GetPlayerAiComponent(player.Get())->SetBall(m_kBall.Get());
        m_kPlayers.push_back(player);
        return player.Get();
    }
    static ZrPlayerTasksComponent& Tasks(ZrPlayerEntity* player) { return *player->GetTasksComponent(); }
    static ZrPlayerAiComponent& AiOf(ZrPlayerEntity* player) { return *ZrPlayerEntity::GetPlayerAiComponent(player); }
    // The team-mate runs to the ball and meets it at the point.
    static void SendToBall(ZrPlayerEntity* mate, const ZrVec3& meeting, f32 time)
    {
        Tasks(mate).ChangeTask(Task(TASK_RUN_TO_THE_BALL), false);
        AiOf(mate).GetContactPlan().m_vContactPoint = meeting;
        AiOf(mate).GetContactPlan().m_fContactTime = time;
    }

    ZrTestXmlDocumentsScope m_kDocuments;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrTeamComponent> m_kTeams[2];
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kPlayers;
    std::vector<ZrRefPtr<ZrModel>> m_kModels;
    ZrRefPtr<ZrBallEntity> m_kBall;
};
} // namespace

TEST(CoverDistanceTest, TheCoverDistanceLiesBetweenItsBoundsAndIsTheLeastNearTheOwnGoal)
{
    struct Case
    {
        bool m_bNearOwnGoal;
        f32 m_fToGoal;
        f32 m_fToMeeting;
        f32 m_fExpected;
        const char* m_pWhat;
    };
    const Case cases[] = {
        {false, 40.0f, 20.0f, 3.5f, "a fifth of 40 m is lowered to 3.5"},
        {false, 12.0f, 20.0f, 2.4f, "a fifth of the distance to goal"},
        {false, 12.0f, 2.0f, 2.0f, "lowered to the player's own distance"},
        {false, 40.0f, 1.0f, 1.75f, "a player nearer than 1.75 m still keeps 1.75"},
        {false, 40.0f, 0.0f, 1.75f, "even on the meeting point"},
        {false, 5.0f, 20.0f, 1.75f, "a fifth of 5 m is raised to 1.75"},
        {true, 40.0f, 20.0f, 1.75f, "zone 6 or 7"},
        {true, 40.0f, 0.5f, 1.75f, "zone 6 or 7, nearer than the bound"},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ZrPlayerTasksComponent::ComputeCoverDistance(c.m_bNearOwnGoal, c.m_fToGoal, c.m_fToMeeting),
                        c.m_fExpected)
            << c.m_pWhat;
    }
}

TEST_F(CoverAndRunsTest, ADefenderFartherFromTheMeetingPointCoversTheTeamMateGoingToItFromTheGoalSide)
{
    struct Case
    {
        ZrVec3 m_kDefender;
        ZrVec3 m_kMate;
        ZrVec3 m_kMeeting;
        bool m_bCovers;
        f32 m_fCover;
        i32 m_iSpeed;
        const char* m_pWhat;
    };
    const Case cases[] = {
        {ZrVec3(-30.0f, 5.0f, 0.0f), ZrVec3(-18.0f, 5.0f, 0.0f), ZrVec3(-20.0f, 5.0f, 0.0f), true, 3.5f, 2,
         "midfield: 3.5 m goal side, nearer the team-mate than the point: a run"},
        {ZrVec3(-30.0f, 5.0f, 0.0f), ZrVec3(-24.0f, 5.0f, 0.0f), ZrVec3(-20.0f, 5.0f, 0.0f), true, 3.5f, 3,
         "the team-mate between him and the point: a sprint"},
        {ZrVec3(-50.0f, 8.0f, 0.0f), ZrVec3(-44.0f, 3.0f, 0.0f), ZrVec3(-45.0f, 3.0f, 0.0f), true, 1.75f, 2,
         "in the box: 1.75 m"},
        {ZrVec3(-21.0f, 5.0f, 0.0f), ZrVec3(-18.0f, 5.0f, 0.0f), ZrVec3(-20.0f, 5.0f, 0.0f), false, 0.0f, 0,
         "the defender nearer the point is not sent to cover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pWhat);
        ASSERT_TRUE(FreshSides(4));
        m_kTeams[0]->SetInPossession(false);
        ZrPlayerEntity* defender = Add(0, c.m_kDefender, 1);
        ZrPlayerEntity* mate = Add(0, c.m_kMate, 1);
        Add(1, ZrVec3(c.m_kMeeting.m_fX + 3.0f, c.m_kMeeting.m_fY, 0.0f), 3);
        SendToBall(mate, c.m_kMeeting, 1.0f);
        Tasks(defender).MoveTo(c.m_kMeeting, true);
        Tasks(defender).ChangeTask(Task(TASK_COVER_INTERCEPT_POINT), false);
        Tasks(defender).SetPassIncoming(true);
        Tasks(defender).CoverInterceptPoint();
        if (!c.m_bCovers) {
            EXPECT_EQ(Tasks(defender).GetCoveredTeamMate(), nullptr);
            EXPECT_FALSE(Tasks(defender).IsInFsmState(Task(TASK_COVER_INTERCEPT_POINT)));
            continue;
        }
        EXPECT_EQ(Tasks(defender).GetCoveredTeamMate(), mate);
        EXPECT_TRUE(Tasks(defender).IsInFsmState(Task(TASK_COVER_INTERCEPT_POINT)));
        // The cover point: the meeting point moved the cover distance towards the own goal's centre.
        const ZrVec3 goal = m_kTeams[0]->GetOwnGoal();
        const f32 dx = goal.m_fX - c.m_kMeeting.m_fX;
        const f32 dy = goal.m_fY - c.m_kMeeting.m_fY;
        const f32 length = std::sqrt(dx * dx + dy * dy);
        const ZrVec3& target = Tasks(defender).GetMoveTarget();
        EXPECT_NEAR(target.m_fX, c.m_kMeeting.m_fX + c.m_fCover * dx / length, 1e-3f);
        EXPECT_NEAR(target.m_fY, c.m_kMeeting.m_fY + c.m_fCover * dy / length, 1e-3f);
        EXPECT_EQ(Tasks(defender).GetSpeedIndex(), c.m_iSpeed);
    }
}

TEST_F(CoverAndRunsTest, ACoverEndsWithoutAPassOnItsWayOrWithTheBallAtAnotherOpponentsFeet)
{
    ZrPlayerEntity* defender = Add(0, ZrVec3(-30.0f, 5.0f, 0.0f), 1);
    ZrPlayerEntity* mate = Add(0, ZrVec3(-18.0f, 5.0f, 0.0f), 1);
    ZrPlayerEntity* near = Add(1, ZrVec3(-17.0f, 5.0f, 0.0f), 3);
    ZrPlayerEntity* far = Add(1, ZrVec3(20.0f, 5.0f, 0.0f), 3);
    (void)near;
    SendToBall(mate, ZrVec3(-20.0f, 5.0f, 0.0f), 1.0f);
    // His move target by the meeting point: the near opponent is the one he covers against.
    Tasks(defender).MoveTo(ZrVec3(-20.0f, 5.0f, 0.0f), true);
    Tasks(defender).ChangeTask(Task(TASK_COVER_INTERCEPT_POINT), false);
    Tasks(defender).CoverInterceptPoint();
    EXPECT_FALSE(Tasks(defender).IsInFsmState(Task(TASK_COVER_INTERCEPT_POINT))) << "no pass incoming";

    Tasks(defender).ChangeTask(Task(TASK_COVER_INTERCEPT_POINT), false);
    Tasks(defender).SetPassIncoming(true);
    m_kBall->SetTranslation(far->GetTranslation());
    ASSERT_TRUE(m_kBall->SetOwnerPlayer(far));
    Tasks(defender).CoverInterceptPoint();
    EXPECT_FALSE(Tasks(defender).IsInFsmState(Task(TASK_COVER_INTERCEPT_POINT))) << "the ball at a far opponent's";
}

TEST_F(CoverAndRunsTest, AnOrderedRunnerSprintsOnlyFacingHisPointWithNobodyInHisWay)
{
    ZrPlayerEntity* runner = Add(0, ZrVec3(0.0f, 0.0f, 0.0f), 3);
    runner->SetRotationAngle(0.0f, 0.0f, 0.0f, 1.0f);
    ASSERT_GT(runner->GetForward().m_fX, 0.99f);
    struct Case
    {
        ZrVec3 m_kPoint;
        u32 m_uSpeed;
        const char* m_pWhat;
    };
    const f32 c20 = std::cos(0.349f), s20 = std::sin(0.349f);
    const f32 c25 = std::cos(0.436f), s25 = std::sin(0.436f);
    const Case cases[] = {
        {ZrVec3(20.0f, 0.0f, 0.0f), 3u, "straight ahead"},
        {ZrVec3(20.0f * c20, 20.0f * s20, 0.0f), 3u, "20 degrees off"},
        {ZrVec3(20.0f * c25, 20.0f * s25, 0.0f), 2u, "25 degrees off"},
        {ZrVec3(-20.0f, 0.0f, 0.0f), 2u, "behind him"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tasks(runner).GetOrderRunSpeed(c.m_kPoint), c.m_uSpeed) << c.m_pWhat;
    // Someone at the probe point 5 m on.
    Add(1, ZrVec3(5.0f, 0.5f, 0.0f), 1);
    EXPECT_EQ(Tasks(runner).GetOrderRunSpeed(ZrVec3(20.0f, 0.0f, 0.0f)), 2u) << "a player in his way";
    EXPECT_EQ(Tasks(runner).GetOrderRunSpeed(ZrVec3(3.0f, 0.0f, 0.0f)), 3u) << "a short run stops short of him";
}

TEST_F(CoverAndRunsTest, TheRunOrderMakesOrderRunCurrentAndItEndsOutsidePlayOrOffside)
{
    ZrPlayerEntity* runner = Add(0, ZrVec3(10.0f, 0.0f, 0.0f), 3);
    Tasks(runner).OrderRun(ZrVec3(30.0f, 10.0f, 2.0f), true);
    EXPECT_TRUE(Tasks(runner).IsInFsmState(Task(TASK_ORDER_RUN)));
    EXPECT_TRUE(Tasks(runner).IsRunOrder());
    EXPECT_FLOAT_EQ(Tasks(runner).GetRunPoint().m_fX, 30.0f);
    EXPECT_FLOAT_EQ(Tasks(runner).GetRunPoint().m_fZ, 0.0f);

    // In play and onside he runs to the point.
    m_kTeams[0]->SetInPossession(true);
    Tasks(runner).UpdateOrderRun();
    EXPECT_TRUE(Tasks(runner).IsInFsmState(Task(TASK_ORDER_RUN)));
    EXPECT_FLOAT_EQ(Tasks(runner).GetMoveTarget().m_fX, 30.0f);

    // A tackle challenge waiting ignores the order.
    ZrPlayerEntity* challenger = Add(0, ZrVec3(0.0f, 0.0f, 0.0f), 2);
    Tasks(challenger).ChangeTask(Task(TASK_WAIT_TACKLE_CHALLENGE_MATCH), false);
    Tasks(challenger).OrderRun(ZrVec3(30.0f, 10.0f, 0.0f), true);
    EXPECT_TRUE(Tasks(challenger).IsInFsmState(Task(TASK_WAIT_TACKLE_CHALLENGE_MATCH)));

    // Out of play the run ends and its flag clears.
    m_kMatch->SetMatchState(10);
    Tasks(runner).UpdateOrderRun();
    EXPECT_FALSE(Tasks(runner).IsInFsmState(Task(TASK_ORDER_RUN)));
    EXPECT_FALSE(Tasks(runner).IsRunOrder());
}

TEST_F(CoverAndRunsTest, AnOrderedRunsMoveEndingAtThePointHandsHimBackToHisOwnGame)
{
    m_kTeams[0]->SetInPossession(true);
    m_kTeams[1]->SetInPossession(false);
    struct Case
    {
        ZrVec3 m_kAt;
        bool m_bEnds;
        const char* m_pWhat;
    };
    const Case cases[] = {
        {ZrVec3(29.0f, 9.0f, 0.0f), true, "at his point"},
        {ZrVec3(27.8f, 10.0f, 0.0f), true, "just within reach of it"},
        {ZrVec3(20.0f, 10.0f, 0.0f), false, "still on his way"},
    };
    for (const Case& c : cases) {
        ZrPlayerEntity* runner = Add(0, c.m_kAt, 3);
        Tasks(runner).OrderRun(ZrVec3(30.0f, 10.0f, 0.0f), true);
        Tasks(runner).OnAiStateFinished();
        EXPECT_EQ(!Tasks(runner).IsInFsmState(Task(TASK_ORDER_RUN)), c.m_bEnds) << c.m_pWhat;
        EXPECT_EQ(!Tasks(runner).IsRunOrder(), c.m_bEnds) << c.m_pWhat;
    }
}

TEST_F(CoverAndRunsTest, TheBackLineStepsUpTowardsTheMostAdvancedOpponentWhileTheTrapIsOn)
{
    // Two midfielders put the midfield line at x = -10.
    Add(0, ZrVec3(-12.0f, 10.0f, 0.0f), 2);
    Add(0, ZrVec3(-8.0f, -10.0f, 0.0f), 2);
    ZrPlayerEntity* defender = Add(0, ZrVec3(-30.0f, 0.0f, 0.0f), 1);
    Add(0, ZrVec3(-30.0f, 10.0f, 0.0f), 1);
    ZrPlayerEntity* attacker = Add(1, ZrVec3(-25.0f, 0.0f, 0.0f), 3);
    m_kTeams[0]->ComputeLineMeans();
    ASSERT_NEAR(m_kTeams[0]->GetLineMean(ZrTeamComponent::MEAN_MIDFIELD), -10.0f, 1e-4f);
    m_kTeams[1]->SetLineResult(ZrTeamComponent::LINE_MOST_ADVANCED, attacker);

    struct Case
    {
        f32 m_fAttacker;
        f32 m_fDefender;
        bool m_bOn;
        bool m_bSteps;
        const char* m_pWhat;
    };
    // The defender's depth is 22.5 at x = -30; the line point is a metre beyond the attacker.
    const Case cases[] = {
        {-25.0f, -30.0f, true, true, "the attacker 5 m ahead of him: step up"},
        {-31.0f, -30.0f, true, false, "the line point level with him: hold"},
        {-32.0f, -30.0f, true, false, "the line point a metre behind him: hold"},
        {-33.0f, -30.0f, false, false, "the line point 2 m behind him: the trap is off"},
        {-5.0f, -30.0f, false, false, "the attacker beyond the midfield line's reach"},
        {-9.0f, 5.0f, false, false, "the defender in the opponent's half"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pWhat);
        attacker->SetTranslation(ZrVec3(c.m_fAttacker, 0.0f, 0.0f));
        defender->SetTranslation(ZrVec3(c.m_fDefender, 0.0f, 0.0f));
        Tasks(defender).ChangeTask(Task(TASK_MARKING), false);
        Tasks(defender).MoveTo(ZrVec3(c.m_fDefender, 0.0f, 0.0f), true);
        Tasks(defender).OrderOffsideTrap();
        ASSERT_TRUE(Tasks(defender).IsInFsmState(Task(TASK_ORDER_OFF_SIDE_TRAP)));
        EXPECT_EQ(Tasks(defender).IsOffsideTrapOn(), c.m_bOn);
        Tasks(defender).UpdateOffsideTrap();
        EXPECT_EQ(Tasks(defender).IsInFsmState(Task(TASK_ORDER_OFF_SIDE_TRAP)), c.m_bOn);
        const f32 expected = c.m_bSteps ? c.m_fDefender + 20.0f : c.m_fDefender;
        EXPECT_FLOAT_EQ(Tasks(defender).GetMoveTarget().m_fX, expected);
        EXPECT_FLOAT_EQ(Tasks(defender).GetMoveTarget().m_fY, 0.0f);
    }

    // With the ball his team's, or out of play, the trap is off.
    attacker->SetTranslation(ZrVec3(-25.0f, 0.0f, 0.0f));
    defender->SetTranslation(ZrVec3(-30.0f, 0.0f, 0.0f));
    Tasks(defender).OrderOffsideTrap();
    EXPECT_TRUE(Tasks(defender).IsOffsideTrapOn());
    m_kTeams[0]->SetInPossession(true);
    EXPECT_FALSE(Tasks(defender).IsOffsideTrapOn()) << "in possession";
    m_kTeams[0]->SetInPossession(false);
    m_kMatch->SetMatchState(12);
    EXPECT_FALSE(Tasks(defender).IsOffsideTrapOn()) << "out of play";
}

TEST_F(CoverAndRunsTest, AReceiverNearHisBallPointLeavesWaitReceiveAndAFarOneMovesToMeetThePass)
{
    // Side 0 has the ball: its passer plays it to a point.
    m_kTeams[0]->SetInPossession(true);
    m_kTeams[1]->SetInPossession(false);
    ZrPlayerEntity* passer = Add(0, ZrVec3(-20.0f, 0.0f, 0.0f), 2);
    m_kBall->SetTranslation(passer->GetTranslation());
    ASSERT_TRUE(m_kBall->SetOwnerPlayer(passer));
    AiOf(passer).SetBallAttachment(ZrPlayerTasksComponent::BallLabel());
    Tasks(passer).ChangeTask(Task(TASK_PASS_THE_BALL), false);
    struct Case
    {
        f32 m_fReceiverX;
        bool m_bWaits;
        const char* m_pWhat;
    };
    const Case cases[] = {
        {8.0f, false, "2 m from his ball point"},
        {7.1f, false, "2.9 m from it"},
        {5.0f, false, "5 m from it, less than a fifth of the ball's 30 m to it"},
        {3.0f, true, "7 m from it"},
        {-5.0f, true, "15 m from it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pWhat);
        Tasks(passer).SetPassCandidate(nullptr, ZrVec3(10.0f, 0.0f, 0.0f), true, 0);
        ZrPlayerEntity* receiver = Add(0, ZrVec3(c.m_fReceiverX, 0.0f, 0.0f), 3);
        Tasks(receiver).ChangeTask(Task(TASK_ATTACK), false);
        Tasks(receiver).WaitForPass(ZrVec3(10.0f, 0.0f, 0.0f), true);
        ASSERT_TRUE(Tasks(receiver).IsInFsmState(Task(TASK_WAIT_RECEIVE)));
        Tasks(receiver).WaitReceive();
        EXPECT_EQ(Tasks(receiver).IsInFsmState(Task(TASK_WAIT_RECEIVE)), c.m_bWaits);
        if (c.m_bWaits) {
            EXPECT_FLOAT_EQ(Tasks(receiver).GetMoveTarget().m_fX, 10.0f);
            EXPECT_EQ(Tasks(receiver).GetSpeedIndex(), 2);
        }
        receiver->SetLine(ZrPlayerEntity::LINE_OFF);
    }
    // With the ball free the entry leaves him alone.
    AiOf(passer).ReleaseBallAndContinue();
    ASSERT_EQ(m_kBall->GetOwnerPlayer(), nullptr);
    ZrPlayerEntity* late = Add(0, ZrVec3(0.0f, 0.0f, 0.0f), 3);
    Tasks(late).ChangeTask(Task(TASK_ATTACK), false);
    Tasks(late).WaitForPass(ZrVec3(10.0f, 0.0f, 0.0f), true);
    EXPECT_TRUE(Tasks(late).IsInFsmState(Task(TASK_ATTACK)));
}

// "order hold" holds the ball up only on a hold-up order: the on-ball decisions that found nothing to do switch to
// it too, and a holder left there stood on the ball in the box with everyone waiting for him until the run gave up.
TEST_F(CoverAndRunsTest, AHoldWithoutAHoldUpOrderGivesWayToTheDefaultTaskAndAnOrderedOneStays)
{
    struct Case
    {
        bool m_bOrdered;
        bool m_bHolds;
        const char* m_pWhat;
    };
    const Case cases[] = {
        {false, false, "switched to by a decision that found nothing"},
        {true, true, "ordered to hold the ball up"},
    };
    m_kTeams[0]->SetInPossession(true);
    m_kTeams[1]->SetInPossession(false);
    f32 clock = 0.0f;
    for (const Case& c : cases) {
        ZrPlayerEntity* holder = Add(0, ZrVec3(45.0f, -1.5f, 0.0f), 3);
        if (c.m_bOrdered)
            Tasks(holder).OrderHoldUpBall();
        Tasks(holder).ChangeTask(Task(TASK_ORDER_HOLD), false);
        ASSERT_TRUE(Tasks(holder).IsInFsmState(Task(TASK_ORDER_HOLD))) << c.m_pWhat;
        for (u32 step = 0; step < 3; ++step) {
            clock += 0.04f;
            Tasks(holder).Tick(clock);
        }
        EXPECT_EQ(Tasks(holder).IsInFsmState(Task(TASK_ORDER_HOLD)), c.m_bHolds) << c.m_pWhat;
        if (!c.m_bHolds) {
            EXPECT_TRUE(Tasks(holder).IsInFsmState(Task(TASK_ATTACK))) << c.m_pWhat;
        }
    }
}

TEST_F(CoverAndRunsTest, AClearingPlayerLeavesTheBallToWhoeverMeetsItFirstAndGoesOnWhileHeDoes)
{
    enum EOutcome
    {
        GOES_ON,
        GIVES_UP,
        COVERS,
    };
    struct Case
    {
        const char* m_pWhat;
        ZrVec3 m_kBall;
        u32 m_uState;
        bool m_bOpponentHasIt;
        f32 m_fMateTime; // the team-mate running to the ball meets it then; negative: none
        f32 m_fMateHeight;
        f32 m_fRivalTime; // the opponent running to the ball meets it then; negative: none
        ZrVec3 m_kMeeting; // where he meets it, at 2 s
        EOutcome m_eOutcome;
    };
    const ZrVec3 ball(-25.0f, 5.0f, 0.11f);
    const ZrVec3 near(-22.0f, 5.0f, 0.2f);
    const Case cases[] = {
        {"he meets it first", ball, 4, false, 3.0f, 0.2f, -1.0f, near, GOES_ON},
        {"nobody else goes for it", ball, 4, false, -1.0f, 0.0f, -1.0f, near, GOES_ON},
        {"the ball over the touch line", ZrVec3(-25.0f, 36.0f, 0.11f), 4, false, -1.0f, 0.0f, -1.0f, near, GIVES_UP},
        {"play stopped for a free kick", ball, 14, false, -1.0f, 0.0f, -1.0f, near, GIVES_UP},
        {"an opponent has it at his feet", ball, 4, true, -1.0f, 0.0f, -1.0f, near, GIVES_UP},
        {"a team-mate meets the low ball first", ball, 4, false, 1.0f, 0.2f, -1.0f, near, GIVES_UP},
        {"a team-mate meets it first in the air", ball, 4, false, 1.0f, 2.0f, -1.0f, near, COVERS},
        {"an opponent meets it first", ball, 4, false, -1.0f, 0.0f, 1.0f, near, COVERS},
        {"the meeting point beyond 25 m", ball, 4, false, -1.0f, 0.0f, -1.0f, ZrVec3(2.0f, 5.0f, 0.2f), GIVES_UP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pWhat);
        ASSERT_TRUE(FreshSides(4));
        m_kBall->SetOwnerPlayer(nullptr);
        m_kBall->SetTranslation(c.m_kBall);
        ZrPlayerEntity* clearer = Add(0, ZrVec3(-24.0f, 5.0f, 0.0f), 1);
        ZrPlayerEntity* mate = Add(0, ZrVec3(-18.0f, 8.0f, 0.0f), 2);
        ZrPlayerEntity* rival = Add(1, ZrVec3(-15.0f, -8.0f, 0.0f), 3);
        if (c.m_fMateTime >= 0.0f)
            SendToBall(mate, ZrVec3(-21.0f, 5.0f, c.m_fMateHeight), c.m_fMateTime);
        if (c.m_fRivalTime >= 0.0f)
            SendToBall(rival, ZrVec3(-21.0f, 5.0f, 0.2f), c.m_fRivalTime);
        if (c.m_bOpponentHasIt) {
            ASSERT_TRUE(m_kBall->SetOwnerPlayer(rival));
        }
        // His AI is on its way to the ball with a planned kick.
        ZrPlayerAiComponent& ai = AiOf(clearer);
        ai.EnterStateNow(Ai(AI_GOING_TO_TAKE_THE_BALL), ZrPersonAiComponent::PersonStateData());
        ai.GetContactPlan().m_uActionLabel = ZrLabel8("kick");
        ai.GetContactPlan().m_uTrajectoryIndex = 0;
        ai.GetContactPlan().m_vContactPoint = c.m_kMeeting;
        ai.GetContactPlan().m_fContactTime = 2.0f;
        Tasks(clearer).ChangeTask(Task(TASK_CLEAR), false);
        m_kMatch->SetMatchState(c.m_uState);
        Tasks(clearer).Clear();
        EXPECT_EQ(Tasks(clearer).IsInFsmState(Task(TASK_CLEAR)), c.m_eOutcome == GOES_ON);
        EXPECT_EQ(Tasks(clearer).IsInFsmState(Task(TASK_COVER_INTERCEPT_POINT)), c.m_eOutcome == COVERS);
        EXPECT_EQ(Tasks(clearer).GetSpeedIndex(), 3);
        if (c.m_eOutcome == GOES_ON) {
            const ZrVec3& target = Tasks(clearer).GetMoveTarget();
            EXPECT_NEAR(target.m_fX, c.m_kMeeting.m_fX, 1e-4f) << "he heads where he meets it";
            EXPECT_NEAR(target.m_fY, c.m_kMeeting.m_fY, 1e-4f);
        }
    }
    // With his AI idle and no danger near his goal he goes for the ball.
    ZrPlayerEntity* idle = Add(0, ZrVec3(10.0f, -5.0f, 0.0f), 2);
    m_kMatch->SetMatchState(4);
    m_kBall->SetOwnerPlayer(nullptr);
    m_kBall->SetTranslation(ZrVec3(14.0f, -5.0f, 0.11f));
    AiOf(idle).EnterStateNow(Ai(AI_READY_POSE), ZrPersonAiComponent::PersonStateData());
    Tasks(idle).ChangeTask(Task(TASK_CLEAR), false);
    const u32 before = Tasks(idle).GetGoForBallCount();
    Tasks(idle).Clear();
    EXPECT_EQ(Tasks(idle).GetGoForBallCount(), before + 1);
}

TEST_F(CoverAndRunsTest, APasserWhoseBallIsGoneOrOutGivesUpThePassAndAThrowerStandsBeyondTheLine)
{
    struct Case
    {
        const char* m_pWhat;
        u32 m_uState;
        ZrVec3 m_kBall;
        bool m_bOwns;
        bool m_bOrdered;
        bool m_bStays;
    };
    const Case cases[] = {
        {"the free ball over the line, no pass ordered", 4, ZrVec3(-10.0f, 36.0f, 0.11f), false, false, false},
        {"the free ball over the line, the pass ordered", 4, ZrVec3(-10.0f, 36.0f, 0.11f), false, true, true},
        {"the free ball on the pitch, his AI busy with it", 4, ZrVec3(-10.0f, 20.0f, 0.11f), false, false, true},
        {"the ball his but no longer at his feet", 4, ZrVec3(-10.0f, 20.0f, 0.11f), true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pWhat);
        ASSERT_TRUE(FreshSides(c.m_uState));
        m_kBall->SetOwnerPlayer(nullptr);
        m_kBall->SetTranslation(c.m_kBall);
        ZrPlayerEntity* passer = Add(0, ZrVec3(-10.0f, 20.0f, 0.0f), 2);
        ZrPlayerEntity* receiver = Add(0, ZrVec3(5.0f, 10.0f, 0.0f), 3);
        if (c.m_bOwns) {
            ASSERT_TRUE(m_kBall->SetOwnerPlayer(passer));
        }
        ZrPlayerAiComponent& ai = AiOf(passer);
        ai.EnterStateNow(Ai(AI_PASSING_THE_BALL), ZrPersonAiComponent::PersonStateData());
        ai.SetBallAttachment(ZrLabel8());
        ai.SetPlanRefresh(true);
        Tasks(passer).SetPassCandidate(receiver, receiver->GetTranslation(), false, 0);
        Tasks(passer).ChangeTask(Task(TASK_PASS_THE_BALL), false);
        Tasks(passer).SetPassOrdered(c.m_bOrdered);
        Tasks(passer).RunPassTheBall();
        EXPECT_EQ(Tasks(passer).IsInFsmState(Task(TASK_PASS_THE_BALL)), c.m_bStays);
    }
    // A throw-in: the thrower inside the pitch stands a metre beyond the touch line on his side of the centre.
    for (f32 y : {30.0f, -30.0f}) {
        ASSERT_TRUE(FreshSides(29));
        ZrPlayerEntity* thrower = Add(0, ZrVec3(-10.0f, y, 0.0f), 2);
        ZrPlayerEntity* receiver = Add(0, ZrVec3(-5.0f, 0.0f, 0.0f), 3);
        m_kBall->SetTranslation(thrower->GetTranslation());
        ASSERT_TRUE(m_kBall->SetOwnerPlayer(thrower));
        AiOf(thrower).EnterStateNow(Ai(AI_DOING_AN_HAND_THROW_IN), ZrPersonAiComponent::PersonStateData());
        AiOf(thrower).SetBallAttachment(ZrLabel8("ball_in_hands"));
        Tasks(thrower).SetPassCandidate(receiver, receiver->GetTranslation(), false, 0);
        Tasks(thrower).ChangeTask(Task(TASK_PASS_THE_BALL), false);
        Tasks(thrower).RunPassTheBall();
        const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
        const f32 line = y > 0.0f ? std::fmax(pitches->GetPitchFloatG(m_kMatch->GetPitchId()),
                                              pitches->GetPitchFloatH(m_kMatch->GetPitchId()))
                                  : std::fmin(pitches->GetPitchFloatG(m_kMatch->GetPitchId()),
                                              pitches->GetPitchFloatH(m_kMatch->GetPitchId()));
        EXPECT_NEAR(thrower->GetTranslation().m_fY, y > 0.0f ? line + 1.0f : line - 1.0f, 1e-4f) << y;
        EXPECT_FLOAT_EQ(thrower->GetTranslation().m_fX, -10.0f) << y;
        EXPECT_TRUE(Tasks(thrower).IsInFsmState(Task(TASK_PASS_THE_BALL))) << "he still holds it: " << y;
    }
}
