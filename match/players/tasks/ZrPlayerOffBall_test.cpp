// Off-ball tests: the target chains (no move without a valid formation point, none in "fake run"), the moving step
// (a look-at point swapping sides changes the facing at most every 0.19 s, a player on his target facing the ball
// neither moves nor turns, arrival stops a mover), "attack" (possession lost in open play hands over to "marking" in
// the same update and clears the flag, the kick-off states and the shoot-out's first update) and "marking" (a won
// ball hands over in the same update, the carrier's man-marker in his box targets a point goal side of him, no marking
// point within 9.25 m of the ball at a restart).
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/marking/ZrPlayerMarkingComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrModel.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestMatchSides.h"
#include "tests/ZrTestPitches.h"
#include "tests/ZrTestPlacedMatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
class PlayerOffBallTest : public ZrTestPlacedMatch
{
protected:
    static ZrPlayerTasksComponent& Tasks(ZrPlayerEntity& player) { return *player.GetTasksComponent(); }
    static ZrPlayerAiComponent& Ai(ZrPlayerEntity& player) { return *ZrPlayerEntity::GetPlayerAiComponent(&player); }
    static f32 Distance(const ZrVec3& a, const ZrVec3& b) { return ZrPitchUtility::DistanceXY(a, b); }
    static std::string TaskName(ZrPlayerEntity& player)
    {
        const ZrFsmStateBase* state = Tasks(player).GetCurrentFsmState();
        return state ? state->GetName() : "";
    }
    // The formation point of his team for the match state and the ball.
    void Place(ZrPlayerEntity& player)
    {
        ASSERT_TRUE(player.GetPositionComponent()->CalculateTargetPosition(Tasks(player).GetTeam()));
    }
    // One tick of the player's tasks at the next clock (0.04 s later).
    void Tick(ZrPlayerEntity& player)
    {
        m_fClock += 0.04f;
        Tasks(player).Tick(m_fClock);
    }
    // Into the state; its handler runs from the next tick.
    void Enter(ZrPlayerEntity& player, ZrMatchPlayerStates::ETaskState state)
    {
        Tasks(player).ChangeTask(ZrMatchPlayerStates::Task(state), false);
        Tick(player);
    }

    f32 m_fClock = 0.0f;
};
} // namespace

TEST_F(PlayerOffBallTest, InAttackAPlayerMovesOnlyOnceHisFormationPointIsValidAndNeverInAFakeRun)
{
    ZrPlayerEntity& carrier = Add(0, 10, 2, 2, ZrVec3(0.0f, 10.0f, 0.0f));
    m_kBall->SetOwnerPlayer(&carrier);
    m_kBall->SetTranslation(carrier.GetTranslation());
    ZrPlayerEntity& player = Add(0, 9, 0, 2, ZrVec3(-30.0f, -20.0f, 0.0f));
    Enter(player, ZrMatchPlayerStates::TASK_ATTACK);
    Tick(player);
    EXPECT_EQ(TaskName(player), "attack");
    EXPECT_EQ(Tasks(player).GetMoveRequests(), 0u) << "no formation point, no move";
    EXPECT_FALSE(Ai(player).IsInFsmState(ZrMatchPlayerStates::Ai(ZrMatchPlayerStates::AI_GOING_TO_A_POSITION)));

    Place(player);
    Tick(player);
    EXPECT_EQ(Tasks(player).GetMoveRequests(), 1u);
    EXPECT_TRUE(Ai(player).IsInFsmState(ZrMatchPlayerStates::Ai(ZrMatchPlayerStates::AI_GOING_TO_A_POSITION)));

    // In "fake run" the chain stops before it moves him.
    ZrPlayerEntity& runner = Add(0, 13, 0, 3, ZrVec3(-30.0f, 20.0f, 0.0f));
    Place(runner);
    Enter(runner, ZrMatchPlayerStates::TASK_FAKE_RUN);
    for (u32 i = 0; i < 5; ++i) {
        m_fClock += 0.04f;
        Tasks(runner).Tick(m_fClock);
        Tasks(runner).UpdateTacticalPosition();
    }
    EXPECT_EQ(Tasks(runner).GetMoveRequests(), 0u);
}

// Waiting for the kick-off (state 2), a player of the kick-off's pair farther than 0.8 m from his formation point is
// sent back to it; nearer, nothing is asked of him; after a goal (state 23) nobody is sent.
TEST_F(PlayerOffBallTest, WaitingForTheKickOffAPairPlayerAwayFromHisFormationPointIsSentBackToIt)
{
    ZrPlayerEntity& taker = Add(0, 13, 0, 3, ZrVec3(0.0f, 0.0f, 0.0f));
    m_kMatch->SetMatchState(2);
    Place(taker);
    if (HasFatalFailure())
        return;
    const ZrVec3 point = taker.GetPositionComponent()->GetTarget();
    struct Case
    {
        u32 m_uState;
        f32 m_fOff; // metres from the point along the width
        bool m_bSent;
    };
    const Case cases[] = {{2, 5.0f, true}, {2, 0.81f, true}, {2, 0.79f, false}, {2, 0.0f, false}, {23, 5.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.m_uState << ", " << c.m_fOff << " m off");
        m_kMatch->SetMatchState(c.m_uState);
        const ZrVec3 at(point.m_fX, point.m_fY + c.m_fOff, 0.0f);
        taker.SetTranslation(at);
        Tasks(taker).MoveTo(at, true);
        EXPECT_EQ(Tasks(taker).StartKickOff(), c.m_bSent);
        const ZrVec3& target = Tasks(taker).GetMoveTarget();
        EXPECT_EQ(target.m_fX, c.m_bSent ? point.m_fX : at.m_fX);
        EXPECT_EQ(target.m_fY, c.m_bSent ? point.m_fY : at.m_fY);
    }
}

TEST_F(PlayerOffBallTest, ALookAtPointSwappingSidesChangesTheFacingAtMostEveryNineteenHundredths)
{
    ZrPlayerEntity& player = Add(0, 9, 0, 2, ZrVec3(0.0f, 0.0f, 0.0f));
    m_kBall->SetTranslation(ZrVec3(20.0f, 0.0f, 0.0f));
    // A state whose handler runs nothing: the test drives the moving step.
    Enter(player, ZrMatchPlayerStates::TASK_WAIT_PASS);
    const ZrVec3 target(3.0f, 0.0f, 0.0f);
    std::vector<f32> changes;
    ZrVec3 last = Tasks(player).GetLookAt();
    for (u32 i = 0; i < 50; ++i) {
        Tick(player);
        const ZrVec3 look(0.0f, i % 2 ? 10.0f : -10.0f, 0.0f);
        Tasks(player).MoveToTarget(target, look);
        const ZrVec3 now = Tasks(player).GetLookAt();
        if (now.m_fY != last.m_fY)
            changes.push_back(m_fClock);
        last = now;
    }
    ASSERT_GE(changes.size(), 5u) << "the facing follows the look-at point";
    for (size_t i = 1; i < changes.size(); ++i)
        EXPECT_GE(changes[i] - changes[i - 1], 0.19f - 1e-4f) << "change " << i;
}

TEST_F(PlayerOffBallTest, OnHisTargetFacingTheBallAPlayerNeitherMovesNorTurnsAndAMoverStopsOnArrival)
{
    ZrPlayerEntity& player = Add(0, 9, 0, 2, ZrVec3(0.0f, 0.0f, 0.0f));
    // He faces +x (the ball 5 degrees off), standing.
    m_kBall->SetTranslation(ZrVec3(20.0f, 20.0f * std::tan(0.0872665f), 0.0f));
    Enter(player, ZrMatchPlayerStates::TASK_WAIT_PASS);
    const ZrVec3 forward = player.GetForward();
    ASSERT_NEAR(forward.m_fX, 1.0f, 1e-4f);
    Tick(player);
    Tasks(player).MoveToTarget(ZrVec3(0.2f, 0.0f, 0.0f), m_kBall->GetTranslation());
    EXPECT_TRUE(Tasks(player).IsMoveTargetReached());
    EXPECT_EQ(Tasks(player).GetMoveRequests(), 0u);
    EXPECT_NEAR(player.GetForward().m_fX, forward.m_fX, 1e-6f);
    EXPECT_NEAR(player.GetForward().m_fY, forward.m_fY, 1e-6f);
    // The ball 60 degrees off: a standing player turns towards it by at most 30 degrees, once the next-move mark
    // has passed.
    m_kBall->SetTranslation(ZrVec3(10.0f, 10.0f * std::tan(1.0471976f), 0.0f));
    for (u32 i = 0; i < 6; ++i)
        Tick(player);
    Tasks(player).MoveToTarget(ZrVec3(0.2f, 0.0f, 0.0f), m_kBall->GetTranslation());
    const f32 turned = std::atan2(player.GetForward().m_fY, player.GetForward().m_fX);
    EXPECT_NEAR(std::fabs(turned), 0.5235988f, 1e-3f);
    EXPECT_EQ(Tasks(player).GetMoveRequests(), 0u);

    // 20 m away he asks to move; on arrival a mover stops.
    ZrPlayerEntity& mover = Add(0, 9, 1, 2, ZrVec3(-20.0f, 0.0f, 0.0f));
    Enter(mover, ZrMatchPlayerStates::TASK_WAIT_PASS);
    Tick(mover);
    Tasks(mover).MoveToTarget(ZrVec3(0.0f, 0.0f, 0.0f), m_kBall->GetTranslation());
    EXPECT_EQ(Tasks(mover).GetMoveRequests(), 1u);
    EXPECT_FALSE(Tasks(mover).IsMoveTargetReached());
    ASSERT_TRUE(Ai(mover).SetGait(1));
    mover.SetTranslation(ZrVec3(-0.2f, 0.0f, 0.0f));
    Tick(mover);
    Tasks(mover).MoveToTarget(ZrVec3(0.0f, 0.0f, 0.0f), m_kBall->GetTranslation());
    EXPECT_TRUE(Tasks(mover).IsMoveTargetReached());
    EXPECT_TRUE(Ai(mover).IsInFsmState(ZrMatchPlayerStates::Ai(ZrMatchPlayerStates::AI_READY_POSE)));
}

TEST_F(PlayerOffBallTest, AnAttackerWhoseTeamLosesTheBallInOpenPlayMarksInTheSameUpdateAndTheFlagIsCleared)
{
    ZrPlayerEntity& player = Add(0, 9, 0, 2, ZrVec3(-10.0f, 0.0f, 0.0f));
    ZrPlayerEntity& opponent = Add(1, 9, 0, 2, ZrVec3(0.0f, 0.0f, 0.0f));
    Place(player);
    Enter(player, ZrMatchPlayerStates::TASK_ATTACK);
    ASSERT_EQ(TaskName(player), "attack");
    m_kBall->SetOwnerPlayer(&opponent);
    m_kBall->SetTranslation(opponent.GetTranslation());
    Tick(player);
    EXPECT_EQ(TaskName(player), "marking");
    EXPECT_FALSE(m_kTeams[0]->IsInPossession());
    EXPECT_TRUE(m_kTeams[1]->IsInPossession());
}

TEST_F(PlayerOffBallTest, AtAKickOffOnTheBigPitchOnlyStateTwoChoosesTheSetPiecePlayersAndTheShootOutFirstSetsUp)
{
    std::vector<ZrPlayerEntity*> players;
    const i32 roles[] = {0, 2, 4, 4, 2, 8, 10, 10, 8, 13, 13};
    for (u32 i = 0; i < 11; ++i)
        players.push_back(&Add(0, roles[i], i32(i % 3), i == 0 ? 0 : i < 5 ? 1 : i < 9 ? 2 : 3,
                               ZrVec3(-5.0f - f32(i), -20.0f + 4.0f * f32(i), 0.0f)));
    ZrPlayerEntity& player = *players[6];
    for (u32 state : {0u, 1u, 3u, 2u}) {
        SCOPED_TRACE(state);
        m_kMatch->SetMatchState(state);
        Place(player);
        Enter(player, ZrMatchPlayerStates::TASK_ATTACK);
        const u32 before = Tasks(player).GetMoveRequests();
        Tick(player);
        EXPECT_EQ(TaskName(player), "attack");
        EXPECT_EQ(m_kTeams[0]->GetKickOffTaker() != nullptr, state == 2);
        EXPECT_EQ(m_kTeams[0]->GetRestartTaker() != nullptr, state == 2);
        EXPECT_EQ(Tasks(player).GetMoveRequests(), before + 1) << "he walks to his kick-off place";
    }

    // States 38 and 39: the first update sets the penalty taker and nothing else.
    for (u32 state : {38u, 39u}) {
        SCOPED_TRACE(state);
        m_kTeams[0]->SetRestartTaker(nullptr);
        m_kMatch->SetMatchState(state);
        ZrPlayerEntity& mate = *players[3];
        Place(mate);
        const u32 before = Tasks(mate).GetMoveRequests();
        Enter(mate, ZrMatchPlayerStates::TASK_ATTACK);
        EXPECT_NE(m_kTeams[0]->GetRestartTaker(), nullptr);
        EXPECT_EQ(Tasks(mate).GetMoveRequests(), before);
        Tick(mate);
        if (m_kTeams[0]->GetRestartTaker() != &mate) {
            EXPECT_EQ(Tasks(mate).GetMoveRequests(), before + 1) << "then he takes his place";
        }
    }
}

TEST_F(PlayerOffBallTest, AMarkerWhoseTeamWinsTheBallLeavesMarkingInTheSameUpdate)
{
    struct Row
    {
        u32 m_uState;
        const char* m_pNext;
    };
    const Row rows[] = {{2, "attack"}, {4, "attack"}, {24, "attack"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_uState);
        m_kTeams[0]->SetInPossession(false);
        m_kTeams[1]->SetInPossession(true);
        m_kMatch->SetMatchState(row.m_uState);
        ZrPlayerEntity& player = Add(0, 9, 0, 2, ZrVec3(-10.0f, 0.0f, 0.0f));
        Place(player);
        Enter(player, ZrMatchPlayerStates::TASK_MARKING);
        ASSERT_EQ(TaskName(player), "marking");
        m_kTeams[0]->SetInPossession(true);
        m_kTeams[1]->SetInPossession(false);
        Tick(player);
        EXPECT_EQ(TaskName(player), row.m_pNext);
    }
}

TEST_F(PlayerOffBallTest, TheCarriersManMarkerInHisOwnBoxTargetsAPointGoalSideOfHimWithinTheFollowDistance)
{
    m_kTeams[0]->SetInPossession(false);
    m_kTeams[1]->SetInPossession(true);
    ZrPlayerEntity& carrier = Add(1, 13, 0, 3, ZrVec3(-44.0f, 6.0f, 0.0f));
    ZrPlayerEntity& marker = Add(0, 4, 2, 1, ZrVec3(-40.0f, 3.0f, 0.0f));
    Add(0, 0, 2, 0, ZrVec3(-51.0f, 0.0f, 0.0f));
    m_kBall->SetOwnerPlayer(&carrier);
    m_kBall->SetTranslation(carrier.GetTranslation());
    marker.GetMarkingComponent()->SetMarkedAttacker(&carrier, carrier.GetTranslation(), 1.0f);
    Place(marker);
    m_kTeams[0]->ComputeLineMeans();
    m_kTeams[1]->ComputeLineMeans();
    Enter(marker, ZrMatchPlayerStates::TASK_MARKING);
    for (u32 i = 0; i < 30; ++i) {
        Tick(marker);
        // The carrier has had the ball a while; he stands.
        Tasks(carrier).Tick(m_fClock);
    }
    const ZrVec3 target = Tasks(marker).GetMoveTarget();
    // The marking distance in his box is 1.5 m before the defensive finish halves the way to the guard point; the
    // close follow in defence mode (the execution layer's) keeps him nearer.
    EXPECT_LE(Distance(target, carrier.GetTranslation()), 3.5f) << target.m_fX << ", " << target.m_fY;
    EXPECT_LT(Distance(target, m_kTeams[0]->GetOwnGoal()), Distance(carrier.GetTranslation(), m_kTeams[0]->GetOwnGoal()));
    EXPECT_EQ(TaskName(marker), "marking");
}

TEST_F(PlayerOffBallTest, AtARestartNoMarkingPointOfTheTeamWithoutTheBallLiesWithinTheDistanceOfTheBall)
{
    m_kTeams[0]->SetInPossession(false);
    m_kTeams[1]->SetInPossession(true);
    m_kBall->SetTranslation(ZrVec3(-20.0f, 5.0f, 0.0f));
    std::vector<ZrPlayerEntity*> players;
    for (i32 i = 0; i < 8; ++i)
        players.push_back(&Add(0, 2 + i, i % 3, i < 4 ? 1 : 2, ZrVec3(-28.0f + 2.0f * f32(i), -6.0f + 3.0f * f32(i), 0.0f)));
    for (u32 state : {24u, 26u, 28u, 15u}) {
        SCOPED_TRACE(state);
        m_kMatch->SetMatchState(state);
        for (ZrPlayerEntity* player : players) {
            Place(*player);
            Enter(*player, ZrMatchPlayerStates::TASK_MARKING);
            Tick(*player);
            EXPECT_GE(Distance(Tasks(*player).GetMoveTarget(), m_kBall->GetTranslation()), 9.25f)
                << "player at " << player->GetTranslation().m_fX << ", " << player->GetTranslation().m_fY;
        }
    }
}
