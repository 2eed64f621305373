// Stoppage and restart tests in placed situations: the offside (once in state 12), the foul in the own box (a
// penalty on the spot 11 m out), the wall's size by distance and angle and its five places, the rotation, the
// readiness rules (the stop-taker setting, state 25's common test, the bench and the players off), the placing for a
// restart and the sliding tackle's first refusals; substitutions: the waiting places, the stoppage's end once no
// exchange runs, a substitute with nobody to replace sent back to the bench, the hurt player's exit, the gaits.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrEntity.h"
#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrOfficialsComponent.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/helpers/ZrMatchHelperSettings.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/officials/ZrForthOffTaskComponent.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestMatchSides.h"
#include "tests/ZrTestPitches.h"
#include "tests/ZrTestPlacedMatch.h"
#include "world/ZrEntityTurning.h"
#include "world/ZrOfficialEntities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace ZrMatchPlayerStates;

class PlayerRestartsTest : public ZrTestPlacedMatch
{
protected:
    void TearDown() override
    {
        g_bStopSetpieceTaker = false;
        ZrTestPlacedMatch::TearDown();
    }

    // A player of the side in the role and line, standing at the point.
    ZrPlayerEntity& Add(u32 team, i32 role, u32 line, const ZrVec3& at)
    {
        ZrPlayerEntity& player = ZrTestPlacedMatch::Add(team, role, 0, line, at);
        player.SetRole(u32(role));
        player.SetLine(line);
        return player;
    }
    static ZrPlayerTasksComponent& Tasks(ZrPlayerEntity& player) { return *player.GetTasksComponent(); }
    static std::string TaskName(ZrPlayerEntity& player)
    {
        const ZrFsmStateBase* state = Tasks(player).GetCurrentFsmState();
        return state ? state->GetName() : "";
    }
    void Tick(ZrPlayerEntity& player)
    {
        m_fClock += 0.04f;
        Tasks(player).Tick(m_fClock);
    }

    f32 m_fClock = 0.0f;
};
} // namespace

TEST(PlayerRestartsRulesTest, TheWallsSizeFollowsTheDistanceAndTheAngleToTheGoal)
{
    struct Case
    {
        f32 m_fD;
        f32 m_fA;
        u32 m_uSize;
    };
    // Straight in front 20 m out; 30 m out wide (four steps, not above 32); 30 m with 2 a = d lowering nothing;
    // far out the last step stops at 1.
    const Case CASES[] = {{20.0f, 20.0f, 5}, {30.0f, 10.0f, 1}, {30.0f, 15.0f, 2}, {23.0f, 23.0f, 4},
                          {40.0f, 39.0f, 2}, {40.0f, 5.0f, 1}};
    for (const Case& c : CASES)
        EXPECT_EQ(ZrPlayerTasksComponent::WallSize(c.m_fD, c.m_fA), c.m_uSize) << c.m_fD << " " << c.m_fA;
}

TEST(PlayerRestartsRulesTest, TheRotationAboutTheVerticalTurnsClockwiseForAPositiveAngleAndKeepsTheHeight)
{
    const ZrVec3 turned = ZrPlayerTasksComponent::RotateAboutVertical(ZrVec3(1.0f, 0.0f, 2.0f), 1.5707964f);
    EXPECT_NEAR(turned.m_fX, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.m_fY, -1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(turned.m_fZ, 2.0f);
}

TEST_F(PlayerRestartsTest, ASecondOffsideInStateTwelveChangesNothingAndDoesNotCount)
{
    ZrPlayerEntity& forward = Add(0, 13, 3, ZrVec3(30.0f, 0.0f, 0.0f));
    ZrPlayerEntity& defender = Add(1, 4, 1, ZrVec3(25.0f, 3.0f, 0.0f));
    Add(1, 0, 0, ZrVec3(50.0f, 0.0f, 0.0f));
    Tasks(forward).OnOffside(ZrVec3(30.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_kMatch->GetMatchState(), 12u);
    EXPECT_EQ(m_kMatch->GetPreviousState(), 4u);
    EXPECT_FALSE(m_kTeams[0]->IsInPossession());
    EXPECT_TRUE(m_kTeams[1]->IsInPossession());
    const i32 offsides = Tasks(forward).GetMatchCounter(2);
    EXPECT_EQ(offsides, 1);
    Tasks(forward).OnOffside(ZrVec3(31.0f, 0.0f, 0.0f));
    EXPECT_EQ(Tasks(forward).GetMatchCounter(2), 1);
    EXPECT_EQ(m_kMatch->GetPreviousState(), 4u);
    (void)defender;
}

TEST_F(PlayerRestartsTest, TheOfficialsOffsideAndFoulCallsReachThePlayersOwnReactions)
{
    ZrPlayerEntity& forward = Add(0, 13, 3, ZrVec3(30.0f, 0.0f, 0.0f));
    ZrPlayerEntity& defender = Add(1, 4, 1, ZrVec3(25.0f, 3.0f, 0.0f));
    Add(1, 8, 2, ZrVec3(10.0f, 3.0f, 0.0f));
    Add(1, 0, 0, ZrVec3(50.0f, 0.0f, 0.0f));
    // Caught offside: the count, the stop and the ball to the other side.
    Tasks(forward).CommitOffside(*m_kMatch);
    EXPECT_EQ(m_kMatch->GetMatchState(), 12u);
    EXPECT_EQ(Tasks(forward).GetMatchCounter(2), 1);
    EXPECT_TRUE(m_kTeams[1]->IsInPossession());
    EXPECT_FALSE(m_kTeams[0]->IsInPossession());
    // A foul in open play: the fouler's reaction gives the free kick by its zone, not the bare foul state.
    ZrRefPtr<ZrOfficialsComponent> officials(new ZrOfficialsComponent());
    ASSERT_TRUE(m_kMatch->AttachComponent(officials.Get()));
    ASSERT_EQ(m_kMatch->GetOfficials(), officials.Get());
    m_kMatch->SetMatchState(4);
    m_kTeams[0]->SetInPossession(true);
    m_kTeams[1]->SetInPossession(false);
    const ZrVec3 foul(0.0f, 10.0f, 0.0f);
    EXPECT_TRUE(m_kMatch->RegisterFoul(&defender, foul));
    const u32 state = m_kMatch->GetMatchState();
    EXPECT_TRUE(state == 14 || state == 15) << state;
    EXPECT_TRUE(m_kTeams[0]->IsInPossession());
    EXPECT_NEAR(m_kMatch->GetOfficials()->GetFoulPosition().m_fX, foul.m_fX, 1e-4f);
    EXPECT_FALSE(m_kMatch->GetOfficials()->IsOutOfPlayDelayOver()) << "the officials keep the foul's delay";
}

TEST_F(PlayerRestartsTest, AFoulByZoneGivesAFreeKickOrAPenaltyOnTheSpotElevenMetresOut)
{
    struct Case
    {
        ZrVec3 m_vAt;
        u32 m_uState;
        ZrVec3 m_vSpot;
    };
    // Team 1 defends x = 52.5: inside its box a penalty 11 m out; within a third of its own goal line a free kick
    // of the second kind; in the other half the first kind, the point kept 3 m inside the lines.
    const Case CASES[] = {
        {ZrVec3(45.0f, 4.0f, 0.0f), 16, ZrVec3(41.5f, 0.0f, 0.0f)},
        {ZrVec3(-10.0f, 5.0f, 0.0f), 14, ZrVec3(-10.0f, 5.0f, 0.0f)},
        {ZrVec3(-20.0f, 40.0f, 0.0f), 14, ZrVec3(-20.0f, 31.0f, 0.0f)},
    };
    ZrPlayerEntity& fouler = Add(1, 4, 1, ZrVec3(0.0f, 0.0f, 0.0f));
    Add(0, 13, 3, ZrVec3(0.0f, 1.0f, 0.0f));
    for (const Case& c : CASES) {
        m_kMatch->SetMatchState(4);
        m_kTeams[1]->SetInPossession(true);
        m_kTeams[0]->SetInPossession(false);
        Tasks(fouler).OnFoul(c.m_vAt);
        EXPECT_EQ(m_kMatch->GetMatchState(), c.m_uState) << c.m_vAt.m_fX;
        EXPECT_TRUE(m_kTeams[0]->IsInPossession());
        EXPECT_FALSE(m_kTeams[1]->IsInPossession());
        const ZrVec3 spot =
            ZrPitchUtility::Instance()->FindPitch(ZrLabel8("BigPitch"))->m_akPoints[ZrPitchInfo::POINT_RESTART];
        EXPECT_NEAR(spot.m_fX, c.m_vSpot.m_fX, 1e-4f);
        EXPECT_NEAR(spot.m_fY, c.m_vSpot.m_fY, 1e-4f);
    }
    // Only in open play.
    m_kMatch->SetMatchState(26);
    Tasks(fouler).OnFoul(ZrVec3(45.0f, 4.0f, 0.0f));
    EXPECT_EQ(m_kMatch->GetMatchState(), 26u);
}

TEST_F(PlayerRestartsTest, TheWallTakesWingersToForwardsUpToItsSizeAndNeverASixth)
{
    // A direct free kick 20 m straight in front of team 1's goal: a wall of five.
    m_kBall->SetTranslation(ZrVec3(32.5f, 0.0f, 0.11f));
    m_kMatch->SetMatchState(24);
    std::vector<ZrPlayerEntity*> joined;
    for (u32 i = 0; i < 6; ++i) {
        ZrPlayerEntity& player = Add(1, i32(7 + i), 2, ZrVec3(40.0f, f32(i), 0.0f));
        EXPECT_TRUE(Tasks(player).JoinWall());
        joined.push_back(&player);
    }
    u32 count = 0;
    u32 index = 0;
    EXPECT_TRUE(m_kTeams[1]->FindInWall(joined[4], count, index));
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(index, 4u);
    EXPECT_EQ(TaskName(*joined[4]), "wall");
    EXPECT_FALSE(m_kTeams[1]->FindInWall(joined[5], count, index));
    EXPECT_NE(TaskName(*joined[5]), "wall");
    // A defender (role 4) is never asked in; one already in changes to "wall" and answers false.
    ZrPlayerEntity& defender = Add(1, 4, 1, ZrVec3(40.0f, 9.0f, 0.0f));
    m_kTeams[1]->ClearWall();
    EXPECT_TRUE(Tasks(defender).JoinWall());
    EXPECT_FALSE(m_kTeams[1]->FindInWall(&defender, count, index));
    EXPECT_TRUE(Tasks(*joined[0]).JoinWall());
    EXPECT_FALSE(Tasks(*joined[0]).JoinWall());
    // No wall inside the box.
    m_kTeams[1]->ClearWall();
    m_kBall->SetTranslation(ZrVec3(45.0f, 0.0f, 0.11f));
    EXPECT_FALSE(Tasks(*joined[1]).JoinWall());
    EXPECT_FALSE(m_kTeams[1]->FindInWall(joined[1], count, index));
}

TEST_F(PlayerRestartsTest, WithTheStopTakerSettingNobodyIsReadyAtKickOffsAndOtherRestartsAreUnaffected)
{
    ZrPlayerEntity& midfielder = Add(0, 10, 2, ZrVec3(-20.0f, 0.0f, 0.0f));
    Tasks(midfielder).MoveTo(ZrVec3(-20.0f, 0.0f, 0.0f), true);
    g_bStopSetpieceTaker = true;
    for (u32 state : {0u, 1u, 2u, 3u, 23u}) {
        m_kMatch->SetMatchState(state);
        EXPECT_FALSE(Tasks(midfielder).IsReadyForRestart()) << state;
    }
    for (u32 state : {10u, 14u, 25u, 26u}) {
        m_kMatch->SetMatchState(state);
        EXPECT_TRUE(Tasks(midfielder).IsReadyForRestart()) << state;
    }
    g_bStopSetpieceTaker = false;
    m_kMatch->SetMatchState(0);
    EXPECT_TRUE(Tasks(midfielder).IsReadyForRestart());
    // At the kick-off a player in the opponents' half (zone 3) is not ready.
    midfielder.SetTranslation(ZrVec3(20.0f, 0.0f, 0.0f));
    EXPECT_FALSE(Tasks(midfielder).IsReadyForRestart());
}

// A side is ready for the kick-off when each of its players on the pitch is: in his own half and, for the keeper,
// within 5 m of his place; substitutes are not asked. Both sides answer the match's readiness.
TEST_F(PlayerRestartsTest, TheKickOffWaitsForEveryPitchPlayerOfBothSidesInHisOwnHalfAtHisPlace)
{
    // Team 0 defends x = -52.5 and has the kick-off; everyone stands at his place in his own half.
    ZrPlayerEntity& keeper = Add(0, 0, 0, ZrVec3(-50.0f, 0.0f, 0.0f));
    ZrPlayerEntity& midfielder = Add(0, 10, 2, ZrVec3(-15.0f, 10.0f, 0.0f));
    ZrPlayerEntity& substitute = Add(0, 12, 4, ZrVec3(-5.0f, -36.0f, 0.0f));
    ZrPlayerEntity& defender = Add(1, 4, 1, ZrVec3(30.0f, -5.0f, 0.0f));
    ZrPlayerEntity& forward = Add(1, 13, 3, ZrVec3(12.0f, 3.0f, 0.0f));
    for (ZrPlayerEntity* player : {&keeper, &midfielder, &substitute, &defender, &forward})
        Tasks(*player).MoveTo(player->GetTranslation(), true);
    m_kMatch->SetReducedMode(true);
    m_kTeams[0]->SetInPossession(true);
    m_kTeams[1]->SetInPossession(false);
    m_kMatch->SetMatchState(2);
    struct Case
    {
        ZrPlayerEntity* m_pPlayer;
        ZrVec3 m_kAt;
        bool m_bFirstReady;
        bool m_bSecondReady;
        const char* m_pWhat;
    };
    const Case cases[] = {
        {nullptr, ZrVec3(), true, true, "everyone at his place"},
        {&midfielder, ZrVec3(5.0f, 10.0f, 0.0f), false, true, "the kicking side's midfielder in the other half"},
        {&forward, ZrVec3(-3.0f, 3.0f, 0.0f), true, false, "the other side's forward in the kicking side's half"},
        {&substitute, ZrVec3(5.0f, -36.0f, 0.0f), true, true, "a substitute beyond the halfway line"},
        {&keeper, ZrVec3(-42.0f, 0.0f, 0.0f), false, true, "the keeper 8 m off his place"},
        {&defender, ZrVec3(-30.0f, -5.0f, 0.0f), true, false, "the other side's defender deep in the other half"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pWhat);
        ZrVec3 was;
        if (c.m_pPlayer) {
            was = c.m_pPlayer->GetTranslation();
            c.m_pPlayer->SetTranslation(c.m_kAt);
        }
        EXPECT_EQ(m_kTeams[0]->IsReadyForKickOff(), c.m_bFirstReady);
        EXPECT_EQ(m_kTeams[1]->IsReadyForKickOff(), c.m_bSecondReady);
        EXPECT_EQ(m_kMatch->IsTeamsReadyForKickOff(), c.m_bFirstReady && c.m_bSecondReady);
        if (c.m_pPlayer)
            c.m_pPlayer->SetTranslation(was);
    }
}

TEST_F(PlayerRestartsTest, ReadinessByDistanceTheBenchAndThePlayersOff)
{
    struct Case
    {
        u32 m_uState;
        u32 m_uLine;
        bool m_bPossession;
        ZrVec3 m_vAt;
        bool m_bReady;
    };
    // Target (0, 0), ball (10, 0) 10 m away, the player walking: b / 5 = 2, so 1.5 + 2 + 0.8 = 4.3 m with the
    // ball, 9.3 m without it;
    // state 14 starts from 5.0; in state 25 the common test alone (the box rule of state 16 does not apply).
    const Case CASES[] = {
        {25, 2, true, ZrVec3(4.2f, 0.0f, 0.0f), true},   {25, 2, true, ZrVec3(4.4f, 0.0f, 0.0f), false},
        {25, 2, false, ZrVec3(9.2f, 0.0f, 0.0f), true},  {25, 2, false, ZrVec3(9.4f, 0.0f, 0.0f), false},
        {14, 2, true, ZrVec3(7.7f, 0.0f, 0.0f), true},   {14, 2, true, ZrVec3(7.9f, 0.0f, 0.0f), false},
        {25, 4, true, ZrVec3(40.0f, 0.0f, 0.0f), true},  {27, 4, false, ZrVec3(40.0f, 0.0f, 0.0f), true},
        {25, 5, true, ZrVec3(40.0f, 0.0f, 0.0f), false}, {25, 5, true, ZrVec3(0.0f, 35.0f, 0.0f), true},
    };
    m_kBall->SetTranslation(ZrVec3(10.0f, 0.0f, 0.11f));
    for (const Case& c : CASES) {
        ZrPlayerEntity& player = Add(0, 10, c.m_uLine, c.m_vAt);
        Tasks(player).MoveTo(ZrVec3(0.0f, 0.0f, 0.0f), true);
        // On his way (not in the ready pose or waiting, which would count as ready anywhere).
        ZrPlayerEntity::GetPlayerAiComponent(&player)->EnterStateNow(Ai(AI_GOING_TO_A_POSITION),
                                                                     ZrPersonAiComponent::PersonStateData());
        m_kMatch->SetMatchState(c.m_uState);
        m_kTeams[0]->SetInPossession(c.m_bPossession);
        m_kTeams[1]->SetInPossession(!c.m_bPossession);
        EXPECT_EQ(Tasks(player).IsReadyForRestart(), c.m_bReady)
            << c.m_uState << " line " << c.m_uLine << " at " << c.m_vAt.m_fX << "," << c.m_vAt.m_fY;
        player.SetLine(5);
        player.SetTranslation(ZrVec3(0.0f, 60.0f, 0.0f));
    }
}

TEST_F(PlayerRestartsTest, PlacingForAFreeKickPutsTheTakerBehindTheBallAndTheOthersAtTheirTargets)
{
    ZrPitchUtility::Instance()->SetRestartPoint(ZrLabel8("BigPitch"), ZrVec3(10.0f, 5.0f, 0.0f));
    m_kBall->SetTranslation(ZrVec3(10.0f, 5.0f, 0.11f));
    ZrPlayerEntity& taker = Add(0, 10, 2, ZrVec3(-20.0f, 0.0f, 0.0f));
    ZrPlayerEntity& mate = Add(0, 13, 3, ZrVec3(-30.0f, 10.0f, 0.0f));
    ZrPlayerEntity& opponent = Add(1, 4, 1, ZrVec3(11.0f, 5.0f, 0.0f));
    m_kTeams[0]->SetRestartTaker(&taker);
    m_kMatch->SetMatchState(26);
    m_kTeams[0]->RepositionPlayers();
    m_kTeams[1]->RepositionPlayers();
    EXPECT_EQ(TaskName(taker), "ready to do restart");
    // The indirect free kick's short run-up: its start behind the ball, against the side's attack.
    const f32 attack = m_kTeams[0]->GetAttackDirection().m_fX;
    EXPECT_NEAR(ZrPitchUtility::DistanceXY(taker.GetTranslation(), m_kBall->GetTranslation()),
                g_fPlayerRunupDistShort, 1e-3f);
    EXPECT_LT((taker.GetTranslation().m_fX - 10.0f) * attack, 0.0f);
    EXPECT_TRUE(Tasks(taker).IsReadyForRestart());
    // Everybody stands on his target, so both sides are ready.
    EXPECT_NEAR(ZrPitchUtility::DistanceXY(mate.GetTranslation(), Tasks(mate).GetMoveTarget()), 0.0f, 1e-4f);
    EXPECT_GT(ZrPitchUtility::DistanceXY(opponent.GetTranslation(), m_kBall->GetTranslation()), 1.0f);
    EXPECT_TRUE(m_kTeams[0]->IsReadyForRestart());
    EXPECT_TRUE(m_kTeams[1]->IsReadyForRestart());
    // The taker's walk ends at the spot: the second "ready to do restart".
    Tick(taker);
    EXPECT_EQ(Tasks(taker).GetCurrentFsmState(), &Task(TASK_READY_TO_DO_RESTART_SECOND));
    // With the stop-taker setting he keeps his default task.
    g_bStopSetpieceTaker = true;
    m_kTeams[0]->RepositionPlayers();
    EXPECT_NE(TaskName(taker), "ready to do restart");
}

TEST(PlayerRestartsRulesTest, TheRunUpClassFollowsTheTakersDistanceToTheBall)
{
    EXPECT_EQ(ZrPlayerTasksComponent::RunUpClass(5.0f), 2u);
    EXPECT_EQ(ZrPlayerTasksComponent::RunUpClass(3.0f), 1u);
    EXPECT_EQ(ZrPlayerTasksComponent::RunUpClass(1.9f), 0u);
}

TEST_F(PlayerRestartsTest, ASlidingTackleWithoutAnOwnerOrFromFarOffNeverWins)
{
    ZrPlayerEntity& defender = Add(1, 4, 1, ZrVec3(0.0f, 0.0f, 0.0f));
    ZrPlayerEntity& carrier = Add(0, 13, 3, ZrVec3(9.0f, 0.0f, 0.0f));
    m_kBall->SetTranslation(carrier.GetTranslation());
    EXPECT_FALSE(Tasks(defender).TackleWinsBall());
    m_kBall->SetOwnerPlayer(&carrier);
    EXPECT_FALSE(Tasks(defender).TackleWinsBall());
    // Within 1.5 m he always wins.
    carrier.SetTranslation(ZrVec3(1.0f, 0.0f, 0.0f));
    m_kBall->SetTranslation(carrier.GetTranslation());
    EXPECT_TRUE(Tasks(defender).TackleWinsBall());
}

TEST(PlayerSubstitutionRulesTest, TheOutgoingPlayerSprintsRunsOrRunsSlowlyByHisDistanceToTheExit)
{
    struct Case
    {
        f32 m_fDistance;
        bool m_bFacing;
        bool m_bFallPending;
        i32 m_iSpeed;
    };
    const Case CASES[] = {{18.5f, true, false, 3}, {18.5f, false, false, 2}, {18.0f, true, false, 2},
                          {12.0f, true, false, 2}, {8.0f, true, false, 1},   {6.0f, false, false, 1},
                          {5.0f, true, false, -1}, {20.0f, true, true, 1},   {2.0f, false, true, -1}};
    for (const Case& c : CASES)
        EXPECT_EQ(ZrPlayerTasksComponent::SubOffSpeedIndex(c.m_fDistance, c.m_bFacing, c.m_bFallPending), c.m_iSpeed)
            << c.m_fDistance << " " << c.m_bFacing << " " << c.m_bFallPending;
}

TEST_F(PlayerRestartsTest, TwoSubstitutesWaitByTheHalfwayLineAndTheStoppageEndsOnlyWhenBothExchangesAreDone)
{
    ZrRefPtr<ZrOfficialsComponent> officials(new ZrOfficialsComponent());
    ASSERT_TRUE(m_kMatch->AttachComponent(officials.Get()));
    ZrPlayerEntity& outA = Add(0, 10, 2, ZrVec3(-10.0f, 0.0f, 0.0f));
    ZrPlayerEntity& outB = Add(0, 13, 3, ZrVec3(10.0f, -5.0f, 0.0f));
    ZrPlayerEntity& subA = Add(0, 10, 4, ZrVec3(-5.0f, 40.0f, 0.0f));
    ZrPlayerEntity& subB = Add(0, 13, 4, ZrVec3(-6.0f, 40.0f, 0.0f));
    m_kMatch->SetSavedState(26);
    m_kMatch->SetMatchState(21);
    Tasks(subA).PrepareSubOn(&outA, 0);
    Tasks(subB).PrepareSubOn(&outB, 1);
    Tasks(outA).StartSubOff(&subA);
    Tasks(outB).StartSubOff(&subB);
    // The home side waits on the negative side of the halfway line, a metre from the second touch line (y -34).
    const f32 w = -34.0f;
    EXPECT_NEAR(Tasks(subA).GetMoveTarget().m_fX, -1.0f, 1e-5f);
    EXPECT_NEAR(Tasks(subB).GetMoveTarget().m_fX, -2.0f, 1e-5f);
    EXPECT_NEAR(Tasks(subA).GetMoveTarget().m_fY, w + 1.0f, 1e-5f);
    EXPECT_EQ(TaskName(subA), "sub on soon");
    EXPECT_EQ(TaskName(outA), "sub off");
    auto tickAll = [&](u32 ticks) {
        for (u32 i = 0; i < ticks; ++i) {
            m_fClock += 0.04f;
            for (ZrPlayerEntity* player : {&outA, &outB, &subA, &subB})
                Tasks(*player).Tick(m_fClock);
        }
    };
    // Past the sub delay both walk; A arrives at his exit, B does not.
    tickAll(15);
    EXPECT_EQ(outA.GetLine(), 5u);
    outA.SetTranslation(Tasks(outA).GetMoveTarget());
    tickAll(1);
    EXPECT_EQ(TaskName(outA), "subbed off");
    EXPECT_EQ(TaskName(subA), "sub on");
    EXPECT_FALSE(Tasks(outA).IsCollisionBodyActive());
    // A's entry time is over, but B's exchange still runs: the stoppage goes on.
    tickAll(45);
    EXPECT_EQ(m_kMatch->GetMatchState(), 21u);
    EXPECT_EQ(TaskName(outB), "sub off");
    outB.SetTranslation(Tasks(outB).GetMoveTarget());
    tickAll(1);
    EXPECT_EQ(TaskName(subB), "sub on");
    tickAll(45);
    EXPECT_EQ(m_kMatch->GetMatchState(), 26u);
    EXPECT_EQ(subA.GetLine(), 2u);
    EXPECT_EQ(subB.GetLine(), 3u);
    m_kMatch->DetachComponent(officials.Get());
}

// At the outgoing player's arrival his side chooses its takers again with its own choice of takers: an AI side
// does not become the user's, nor the user's side an AI one.
TEST_F(PlayerRestartsTest, AnExchangedPlayersSideChoosesItsTakersAgainWithItsOwnChoice)
{
    struct Case
    {
        u32 m_uSide;
        bool m_bFromSettings;
    };
    const Case CASES[] = {{0, false}, {0, true}, {1, false}, {1, true}};
    u32 number = 0;
    for (const Case& c : CASES) {
        m_kTeams[0]->SetTakersFromSettings(c.m_uSide == 0 && c.m_bFromSettings);
        m_kTeams[1]->SetTakersFromSettings(c.m_uSide == 1 && c.m_bFromSettings);
        const f32 x = c.m_uSide == 0 ? -10.0f : 10.0f;
        ZrPlayerEntity& out = Add(c.m_uSide, 10, 2, ZrVec3(x, f32(number), 0.0f));
        ZrPlayerEntity& sub = Add(c.m_uSide, 10, 4, ZrVec3(x, 40.0f, 0.0f));
        ++number;
        m_kMatch->SetSavedState(26);
        m_kMatch->SetMatchState(21);
        Tasks(sub).PrepareSubOn(&out, 0);
        Tasks(out).StartSubOff(&sub);
        for (u32 i = 0; i < 15; ++i) {
            m_fClock += 0.04f;
            Tasks(out).Tick(m_fClock);
        }
        out.SetTranslation(Tasks(out).GetMoveTarget());
        m_fClock += 0.04f;
        Tasks(out).Tick(m_fClock);
        ASSERT_EQ(TaskName(out), "subbed off") << c.m_uSide << " " << c.m_bFromSettings;
        EXPECT_EQ(m_kTeams[c.m_uSide]->AreTakersFromSettings(), c.m_bFromSettings)
            << c.m_uSide << " " << c.m_bFromSettings;
        EXPECT_FALSE(m_kTeams[c.m_uSide ^ 1u]->AreTakersFromSettings());
    }
}

TEST_F(PlayerRestartsTest, ASentOffPlayerLeavesHisSideOneShortProtestsAndWalksOff)
{
    Add(0, 0, 0, ZrVec3(-50.0f, 0.0f, 0.0f));
    Add(0, 4, 1, ZrVec3(-30.0f, 0.0f, 0.0f));
    ZrPlayerEntity& offender = Add(0, 10, 2, ZrVec3(0.0f, 5.0f, 0.0f));
    Add(0, 13, 3, ZrVec3(20.0f, 0.0f, 0.0f));
    Add(1, 0, 0, ZrVec3(50.0f, 0.0f, 0.0f));
    m_kTeams[0]->SelectSetPieceTakers(false);
    m_kTeams[0]->SetRestartTaker(&offender);
    m_kTeams[0]->SetReceiver(&offender);
    Tasks(offender).ChangeTask(Task(TASK_SENT_OFF), false);
    EXPECT_EQ(offender.GetLine(), u32(ZrPlayerEntity::LINE_OFF)) << "he plays no more from the card on";
    Tick(offender);
    EXPECT_EQ(TaskName(offender), "protest");
    EXPECT_EQ(Tasks(offender).GetMoveTarget().m_fX, 10.0f);
    EXPECT_EQ(Tasks(offender).GetMoveTarget().m_fY, 50.0f);
    EXPECT_FALSE(Tasks(offender).IsCollisionBodyActive());
    // His side goes on without him: no restart, no pass and no set piece is his.
    EXPECT_EQ(m_kTeams[0]->GetRestartTaker(), nullptr);
    EXPECT_EQ(m_kTeams[0]->GetReceiver(), nullptr);
    for (u32 slot = 0; slot < ZrTeamComponent::TAKER_COUNT; ++slot)
        EXPECT_NE(m_kTeams[0]->GetSetPieceTaker(ZrTeamComponent::ESetPieceSlot(slot)), &offender) << slot;
    // Standing after the protest he walks off; beyond the lines he is off for good.
    ASSERT_TRUE(ZrPlayerEntity::GetPlayerAiComponent(&offender)->RequestReadyPose());
    Tick(offender);
    EXPECT_EQ(TaskName(offender), "off");
    offender.SetTranslation(ZrVec3(0.0f, 40.0f, 0.0f));
    Tick(offender);
    EXPECT_EQ(Tasks(offender).GetCurrentFsmState(), &ZrPlayerTasksComponent::NullTaskState());
    EXPECT_TRUE(Tasks(offender).IsReadyForRestart()) << "a player off the pitch never holds up a restart";
}

TEST_F(PlayerRestartsTest, ASubstituteWithNobodyToReplaceLogsOnceAndGoesBackToTheBench)
{
    ZrPlayerEntity& sub = Add(0, 10, 4, ZrVec3(-5.0f, 40.0f, 0.0f));
    m_kMatch->SetMatchState(21);
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    Tasks(sub).PrepareSubOn(nullptr, 0);
    EXPECT_EQ(TaskName(sub), "sub on soon");
    for (u32 i = 0; i < 5; ++i)
        Tick(sub);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, "no to be subbed player saved!"), 1u);
    EXPECT_EQ(TaskName(sub), "Sub Cancelled");
    // He walks back to a seat and sits down.
    sub.SetTranslation(Tasks(sub).GetMoveTarget());
    Tick(sub);
    EXPECT_EQ(TaskName(sub), "sit on bench");
}

TEST_F(PlayerRestartsTest, ASeriouslyInjuredOutgoingPlayerLeavesForTheFixedPointAndIsTakenOff)
{
    ZrPlayerEntity& hurt = Add(0, 10, 2, ZrVec3(20.0f, 10.0f, 0.0f));
    ZrPlayerEntity& sub = Add(0, 10, 4, ZrVec3(-5.0f, 40.0f, 0.0f));
    m_kMatch->SetMatchState(21);
    Tasks(hurt).SetInjuryLevel(3);
    Tasks(hurt).StartSubOff(&sub);
    for (u32 i = 0; i < 15; ++i)
        Tick(hurt);
    EXPECT_EQ(hurt.GetLine(), 6u);
    EXPECT_FLOAT_EQ(Tasks(hurt).GetMoveTarget().m_fX, 10.0f);
    EXPECT_FLOAT_EQ(Tasks(hurt).GetMoveTarget().m_fY, 50.0f);
    hurt.SetTranslation(ZrVec3(10.0f, 47.0f, 0.0f));
    Tick(hurt);
    EXPECT_EQ(TaskName(hurt), "off");
    // Off the pitch he is put at the point and his task ends.
    Tick(hurt);
    EXPECT_EQ(TaskName(hurt), "null task");
    EXPECT_FLOAT_EQ(hurt.GetTranslation().m_fY, 50.0f);
}

TEST_F(PlayerRestartsTest, APlayerGoingOffWithNobodyToComeOnNeverStopsPlay)
{
    // Nobody would come on to end the stoppage: play goes on while he walks off.
    ZrPlayerEntity& out = Add(0, 10, 4, ZrVec3(-5.0f, 30.0f, 0.0f));
    m_kMatch->SetMatchState(4);
    Tasks(out).StartSubOff(nullptr);
    for (u32 i = 0; i < 30; ++i)
        Tick(out);
    EXPECT_EQ(m_kMatch->GetMatchState(), 4u);
    out.SetTranslation(Tasks(out).GetMoveTarget());
    Tick(out);
    EXPECT_EQ(TaskName(out), "subbed off");
    EXPECT_EQ(m_kMatch->GetMatchState(), 4u);
}

TEST_F(PlayerRestartsTest, TheWallLinesUpTenAndAHalfMetresOutTowardsTheGoalsNearSideAndTurnsBeforeItsStance)
{
    // Ball below the centre y: the aim point is team 1's goal point 2.5 m to the negative side, (52.5, -2.5).
    const ZrVec3 ball(32.5f, -10.0f, 0.11f);
    m_kBall->SetTranslation(ball);
    m_kMatch->SetMatchState(24);
    const f32 SLOTS[5] = {0.25f, -0.25f, 0.75f, -0.75f, -1.25f};
    const f32 dx = 52.5f - ball.m_fX;
    const f32 dy = -2.5f - ball.m_fY;
    const f32 length = std::sqrt(dx * dx + dy * dy);
    const ZrVec3 d(dx / length, dy / length, 0.0f);
    // The side direction: d turned by -pi/2 about the vertical.
    const ZrVec3 side(-d.m_fY, d.m_fX, 0.0f);
    std::vector<ZrPlayerEntity*> wall;
    for (u32 i = 0; i < 5; ++i) {
        ZrPlayerEntity& player = Add(1, i32(7 + i), 2, ZrVec3(45.0f, f32(i), 0.0f));
        ASSERT_TRUE(m_kTeams[1]->AddToWall(&player));
        wall.push_back(&player);
    }
    for (u32 i = 0; i < 5; ++i) {
        ZrVec3 slot;
        ASSERT_TRUE(Tasks(*wall[i]).GetWallSlotPoint(slot));
        EXPECT_NEAR(slot.m_fX, ball.m_fX + 10.5f * d.m_fX + side.m_fX * SLOTS[i], 1e-4f) << i;
        EXPECT_NEAR(slot.m_fY, ball.m_fY + 10.5f * d.m_fY + side.m_fY * SLOTS[i], 1e-4f) << i;
    }
    // "wall" sends him to his slot and waits; standing there turned away, he turns first, then takes the stance.
    ZrPlayerEntity& first = *wall[0];
    Tasks(first).ChangeTask(Task(TASK_WALL), false);
    Tick(first);
    EXPECT_EQ(TaskName(first), "wait wall");
    first.SetTranslation(Tasks(first).GetMoveTarget());
    ZrPlayerEntity::GetPlayerAiComponent(&first)->EnterStateNow(Ai(AI_READY_POSE),
                                                                 ZrPersonAiComponent::PersonStateData());
    Tasks(first).SetWallStance();
    EXPECT_FALSE(Tasks(first).IsFacingPoint(ball, 0.3927f));
    u32 ticks = 0;
    for (; ticks < 40 && !Tasks(first).IsFacingPoint(ball, 0.0982f); ++ticks)
        Tick(first);
    EXPECT_GT(ticks, 1u) << "he turns over several ticks";
    EXPECT_TRUE(Tasks(first).IsFacingPoint(ball, 0.0982f));
    // Not in the wall any more: back to his default task.
    m_kTeams[1]->ClearWall();
    Tasks(first).ChangeTask(Task(TASK_WALL), false);
    Tick(first);
    EXPECT_NE(TaskName(first), "wait wall");
}

TEST(PlayerBenchRulesTest, TheWarmUpRunsAlternateWithTheStepAndAreMirroredBetweenHomeAndAway)
{
    for (u32 step = 1; step <= 9; ++step) {
        const f32 home = ZrPlayerTasksComponent::WarmUpRunOffset(step, true);
        EXPECT_FLOAT_EQ(home, (step % 2 == 1 ? 1.0f : -1.0f) * 20.0f) << step;
        EXPECT_FLOAT_EQ(ZrPlayerTasksComponent::WarmUpRunOffset(step, false), -home) << step;
    }
}

TEST_F(PlayerRestartsTest, TheWarmUpLineIsTheSecondTouchLinesYOnTheBigPitchAndItsXElsewhere)
{
    EXPECT_FLOAT_EQ(ZrPlayerTasksComponent::SecondTouchLineValue(*m_kMatch), -34.0f);
    m_kMatch->SetPitchId(ZrLabel8("SmallPitch"));
    const ZrPitchInfo* small = ZrPitchUtility::Instance()->FindPitch(ZrLabel8("SmallPitch"));
    ASSERT_NE(small, nullptr);
    EXPECT_FLOAT_EQ(ZrPlayerTasksComponent::SecondTouchLineValue(*m_kMatch),
                    small->m_akPoints[ZrPitchInfo::POINT_CENTRE].m_fX - small->m_afDimensions[ZrPitchInfo::WIDTH] * 0.5f);
    m_kMatch->SetPitchId(ZrLabel8("BigPitch"));
}

TEST_F(PlayerRestartsTest, WithEveryBenchSeatTakenNoSeatIsReservedAndTheLastStoredSeatIsUsed)
{
    m_kMatch->ResetBenchSeats();
    for (u32 seat = 0; seat < 10; ++seat)
        m_kMatch->SetBenchSeatPosition(seat, true, ZrVec3(f32(seat), -38.0f, 0.0f));
    ZrPlayerEntity& first = Add(0, 10, 4, ZrVec3(0.0f, -40.0f, 0.0f));
    Tasks(first).ReserveBenchSeat(true);
    ASSERT_GE(Tasks(first).GetBenchSeatIndex(), 0);
    const ZrVec3 stored = Tasks(first).GetBenchSeatPosition();
    for (u32 seat = 0; seat < 10; ++seat)
        m_kMatch->SetBenchSeatTaken(seat, true, true);
    ZrPlayerEntity& late = Add(0, 13, 4, ZrVec3(5.0f, -45.0f, 0.0f));
    Tasks(late).ReserveBenchSeat(true);
    EXPECT_EQ(Tasks(late).GetBenchSeatIndex(), -1);
    // The first one's seat freed and taken again: he seats himself on his stored place.
    Tasks(first).ReleaseBenchSeat();
    EXPECT_EQ(Tasks(first).GetBenchSeatIndex(), -1);
    m_kMatch->SetBenchSeatTaken(u32(m_kMatch->GetFreeBenchSeat(true, nullptr)), true, true);
    EXPECT_TRUE(Tasks(first).PlaceOnBench());
    EXPECT_EQ(Tasks(first).GetBenchSeatIndex(), -1);
    EXPECT_FLOAT_EQ(first.GetTranslation().m_fX, stored.m_fX);
    EXPECT_FLOAT_EQ(first.GetTranslation().m_fY, stored.m_fY);
    EXPECT_EQ(TaskName(first), "sit on bench");
}

TEST_F(PlayerRestartsTest, OnTheBenchAMoveTargetOnThePitchTakesHimOffTheBenchInTheSameTick)
{
    ZrPlayerEntity& sub = Add(0, 10, 4, ZrVec3(0.0f, -40.0f, 0.0f));
    Tasks(sub).ChangeTask(Task(TASK_IS_ON_BENCH), false);
    Tasks(sub).MoveTo(ZrVec3(5.0f, 5.0f, 0.0f), true);
    Tick(sub);
    EXPECT_EQ(TaskName(sub), "sub off");
}

TEST_F(PlayerRestartsTest, TheWarmUpArrivesAtOneAndAHalfMetresAndItsReturnAtAQuarterOfAMetre)
{
    ZrPlayerEntity& sub = Add(0, 10, 4, ZrVec3(-10.0f, -40.0f, 0.0f));
    m_kMatch->SetMatchState(21);
    // "start warm up": to the home goal line's centre on the line 2 m beyond the second touch line.
    Tasks(sub).ChangeTask(Task(TASK_START_WARM_UP), false);
    Tick(sub);
    const ZrVec3 target = Tasks(sub).GetMoveTarget();
    EXPECT_FLOAT_EQ(target.m_fX, -52.5f);
    EXPECT_FLOAT_EQ(target.m_fY, -32.0f);
    sub.SetTranslation(ZrVec3(target.m_fX + 1.6f, target.m_fY, 0.0f));
    Tick(sub);
    EXPECT_EQ(TaskName(sub), "start warm up");
    sub.SetTranslation(ZrVec3(target.m_fX + 1.4f, target.m_fY, 0.0f));
    Tick(sub);
    EXPECT_EQ(TaskName(sub), "warm up");
    // "warm up": nine runs of 20 m, the first towards +x for the home side, then "stop warm up".
    Tick(sub);
    EXPECT_EQ(Tasks(sub).GetWarmUpStep(), 1);
    EXPECT_NEAR(Tasks(sub).GetMoveTarget().m_fX, target.m_fX + 1.4f + 20.0f, 1e-4f);
    for (i32 step = 2; step <= 10; ++step) {
        sub.SetTranslation(Tasks(sub).GetMoveTarget());
        Tick(sub);
    }
    EXPECT_EQ(TaskName(sub), "stop warm up");
    // Back to where he started, walking: 0.3 m off is not there, 0.2 m is.
    Tick(sub);
    const ZrVec3 back = Tasks(sub).GetMoveTarget();
    EXPECT_FLOAT_EQ(back.m_fX, -10.0f);
    sub.SetTranslation(ZrVec3(back.m_fX + 0.3f, back.m_fY, 0.0f));
    Tick(sub);
    EXPECT_EQ(TaskName(sub), "stop warm up");
    sub.SetTranslation(ZrVec3(back.m_fX + 0.2f, back.m_fY, 0.0f));
    Tick(sub);
    EXPECT_EQ(TaskName(sub), "is on bench");
    EXPECT_EQ(Tasks(sub).GetBenchStage(), 101);
    // The warm-up line lies inside the pitch: his target is his starting place again, so the bench's next tick
    // does not take him off.
    Tick(sub);
    EXPECT_EQ(TaskName(sub), "sit on bench");
}

TEST_F(PlayerRestartsTest, TheWarmUpIsDrawnOnlyInItsFourMinutes)
{
    ZrPlayerEntity& sub = Add(0, 10, 4, ZrVec3(0.0f, -40.0f, 0.0f));
    u32 starts[4] = {};
    const f32 minutes[4] = {21.0f, 20.0f, 30.0f, 75.0f};
    for (u32 m = 0; m < 4; ++m) {
        m_kMatch->SetMatchClock(minutes[m] * 60.0f + 1.0f);
        for (u32 i = 0; i < 20000; ++i)
            starts[m] += Tasks(sub).ShouldStartBenchWarmUp() ? 1u : 0u;
    }
    EXPECT_EQ(starts[0], 0u);
    // About one in 1800 and one in 1500 draws.
    EXPECT_GT(starts[1] + starts[2] + starts[3], 0u);
    EXPECT_LT(starts[1], 40u);
}

TEST_F(PlayerRestartsTest, ABallOutIsAThrowInUnderTheToleranceAnOwnGoalIsNineAndAMissedShotsGoalKickLeavesHimDesperate)
{
    // Team 0 attacks the goal line at x = 52.5 and defends the one at -52.5.
    ZrPlayerEntity& forward = Add(0, 13, 3, ZrVec3(40.0f, 10.0f, 0.0f));
    ZrPlayerEntity& defender = Add(0, 4, 1, ZrVec3(-45.0f, 0.0f, 0.0f));
    Add(1, 13, 3, ZrVec3(0.0f, 0.0f, 0.0f));
    struct Case
    {
        ZrPlayerEntity* m_pPlayer;
        ZrVec3 m_vAt;
        u32 m_uPrevious;
        u32 m_uResult;
        u32 m_uState;
        bool m_bOwnPossession;
        const char* m_pTask;
    };
    const Case CASES[] = {
        // 0.1 m beyond the attacked goal line, wide of the goal: under the tolerance, a throw-in for the others.
        {&forward, ZrVec3(52.6f, 20.0f, 0.11f), 4, 10, 4, false, nullptr},
        // Well beyond it wide of the goal after his shot: a goal kick, and his despair.
        {&forward, ZrVec3(53.0f, 20.0f, 0.11f), 30, 11, 30, false, "desperate"},
        // Into his own goal: 9, his side keeps the ball for the kick-off, his despair.
        {&defender, ZrVec3(-53.0f, 0.5f, 0.5f), 4, 23, 9, true, "desperate"},
        // Into the attacked goal: 8, the others kick off.
        {&forward, ZrVec3(53.0f, 0.5f, 0.5f), 4, 23, 8, false, nullptr},
    };
    for (const Case& c : CASES) {
        m_kMatch->SetMatchState(c.m_uPrevious);
        Tasks(*c.m_pPlayer).ChooseDefaultTask(false);
        const u32 result = Tasks(*c.m_pPlayer).DecideBallOut(*m_kMatch, c.m_vAt);
        EXPECT_EQ(result, c.m_uResult) << c.m_vAt.m_fX << " " << c.m_vAt.m_fY;
        EXPECT_EQ(m_kMatch->GetMatchState(), c.m_uState) << c.m_vAt.m_fX;
        EXPECT_EQ(m_kTeams[0]->IsInPossession(), c.m_bOwnPossession) << c.m_vAt.m_fX;
        if (c.m_pTask)
            EXPECT_EQ(TaskName(*c.m_pPlayer), c.m_pTask) << c.m_vAt.m_fX;
        else
            EXPECT_NE(TaskName(*c.m_pPlayer), "desperate") << c.m_vAt.m_fX;
    }
}

TEST_F(PlayerRestartsTest, TheSitDownOrderShortensAWarmUpAndTheWarmUpOrderStartsOneOnlyFromTheBench)
{
    struct Case
    {
        i32 m_iStep;
        i32 m_iAfter;
    };
    const Case CASES[] = {{0, 7}, {1, 7}, {2, 7}, {3, 8}, {4, 7}, {5, 8}, {6, 7}, {7, 8}, {8, 8}, {9, 9}};
    for (const Case& c : CASES)
        EXPECT_EQ(ZrPlayerTasksComponent::SitDownWarmUpStep(c.m_iStep), c.m_iAfter) << c.m_iStep;
    ZrPlayerEntity& sub = Add(0, 10, 4, ZrVec3(0.0f, -40.0f, 0.0f));
    // Not warming up: the step stays.
    Tasks(sub).SetWarmUpStep(3);
    Tasks(sub).OrderSitDown();
    EXPECT_EQ(Tasks(sub).GetWarmUpStep(), 3);
    Tasks(sub).ChangeTask(Task(TASK_WARM_UP), false);
    for (i32 step : {8, 9}) {
        Tasks(sub).SetWarmUpStep(step);
        Tasks(sub).OrderSitDown();
        EXPECT_EQ(Tasks(sub).GetWarmUpStep(), step) << "a sit-down at step " << step << " changes nothing";
    }
    Tasks(sub).OrderWarmUp();
    EXPECT_EQ(TaskName(sub), "warm up") << "only from the bench";
    Tasks(sub).ChangeTask(Task(TASK_IS_ON_BENCH), false);
    Tasks(sub).OrderWarmUp();
    EXPECT_EQ(TaskName(sub), "stand up for warm up");
}

TEST_F(PlayerRestartsTest, TheEndOfAnAiStateMovesTheBenchStageOnAndEndsASitDown)
{
    ZrPlayerEntity& sub = Add(0, 10, 4, ZrVec3(0.0f, -40.0f, 0.0f));
    Tasks(sub).ChangeTask(Task(TASK_IS_ON_BENCH), false);
    Tasks(sub).SetBenchStage(99);
    Tasks(sub).OnAiStateFinished();
    EXPECT_EQ(Tasks(sub).GetBenchStage(), 100);
    // A sit-down ending after the bench: back on the bench at stage 98; after anything else he is off.
    Tasks(sub).ChangeTask(Task(TASK_SIT_ON_BENCH), false);
    Tasks(sub).OnAiStateFinished();
    EXPECT_EQ(TaskName(sub), "is on bench");
    EXPECT_EQ(Tasks(sub).GetBenchStage(), 98);
    Tasks(sub).ChangeTask(Task(TASK_SUBBED_OFF), false);
    Tasks(sub).ChangeTask(Task(TASK_SIT_ON_BENCH), false);
    Tasks(sub).OnAiStateFinished();
    EXPECT_EQ(TaskName(sub), "off");
    // Other tasks keep the stage.
    Tasks(sub).SetBenchStage(5);
    Tasks(sub).ChangeTask(Task(TASK_MARKING), false);
    Tasks(sub).OnAiStateFinished();
    EXPECT_EQ(Tasks(sub).GetBenchStage(), 5);
}

TEST_F(PlayerRestartsTest, TheKickOffTakerWalksBehindTheBallAndPassesToTheNearestMateOnceBothSidesAreReady)
{
    ZrVec3 spot;
    ZrPitchUtility::Instance()->GetKickOffPosition(m_kMatch->GetPitchId(), spot);
    ZrPlayerEntity& taker = Add(0, 13, 3, ZrVec3(spot.m_fX - 5.0f, spot.m_fY, 0.0f));
    ZrPlayerEntity& mate = Add(0, 14, 3, ZrVec3(spot.m_fX - 1.0f, spot.m_fY + 3.0f, 0.0f));
    Add(0, 12, 2, ZrVec3(spot.m_fX - 15.0f, spot.m_fY - 10.0f, 0.0f));
    m_kMatch->SetReducedMode(true);
    m_kMatch->SetMatchState(2);
    Tasks(taker).TakeKickOff();
    EXPECT_EQ(TaskName(taker), "ready to do kickoff");
    EXPECT_EQ(m_kTeams[0]->GetRestartTaker(), &taker);
    EXPECT_FALSE(Tasks(taker).IsCollisionBodyActive());
    // 0.8 m behind the ball on his line to it.
    EXPECT_NEAR(Tasks(taker).GetMoveTarget().m_fX, spot.m_fX - 0.8f, 1e-4f);
    EXPECT_NEAR(Tasks(taker).GetMoveTarget().m_fY, spot.m_fY, 1e-4f);
    // Still on his way: no kick-off.
    Tick(taker);
    EXPECT_FALSE(Tasks(taker).IsReadyForKickOffPass());
    EXPECT_EQ(m_kMatch->GetMatchState(), 2u);
    EXPECT_EQ(TaskName(taker), "ready to do kickoff");
    // At his point (within 0.3 m, however he faces): code 3 and the pass to the nearest team-mate.
    taker.SetTranslation(ZrVec3(spot.m_fX - 0.9f, spot.m_fY, 0.0f));
    ASSERT_TRUE(Tasks(taker).IsReadyForKickOffPass());
    ASSERT_TRUE(m_kMatch->IsTeamsReadyForKickOff());
    Tick(taker);
    EXPECT_EQ(m_kMatch->GetMatchState(), 3u);
    EXPECT_EQ(m_kMatch->GetPreviousState(), 2u);
    EXPECT_EQ(TaskName(taker), "pass the ball");
    EXPECT_EQ(Tasks(taker).GetTargetPlayer(), &mate);
    EXPECT_EQ(m_kTeams[0]->GetReceiver(), &mate);
    EXPECT_EQ(m_kBall->GetOwnerPlayer(), nullptr);
    EXPECT_EQ(m_kBall->GetLastToucher(), &taker);
    // The pass's end puts the ball in play.
    Tasks(taker).OnAiStateFinished();
    EXPECT_EQ(m_kMatch->GetMatchState(), 4u);
}

TEST_F(PlayerRestartsTest, TheEndOfAPassPutsTheBallInPlayFromTheRestartStatesOnly)
{
    struct Case
    {
        u32 m_uState;
        u32 m_uAfter;
    };
    const Case CASES[] = {{45, 4}, {3, 4}, {6, 4}, {12, 12}, {4, 4}};
    ZrPlayerEntity& passer = Add(0, 13, 3, ZrVec3(0.0f, 0.0f, 0.0f));
    for (const Case& c : CASES) {
        Tasks(passer).ChangeTask(Task(TASK_PASS_THE_BALL), false);
        m_kMatch->SetMatchState(c.m_uState);
        Tasks(passer).OnAiStateFinished();
        EXPECT_EQ(m_kMatch->GetMatchState(), c.m_uAfter) << c.m_uState;
    }
}

TEST_F(PlayerRestartsTest, APassOrderAtASetPieceOtherThanAPenaltyKeepsTheTaskAndToTheBenchGoesToWhereHeStands)
{
    struct Case
    {
        u32 m_uState;
        bool m_bOrderTask;
    };
    // Throw-ins and corners (10, 29) give the taker his target only; penalties (16, 25) and open play the ordered
    // pass.
    const Case CASES[] = {{29, false}, {10, false}, {24, false}, {25, true}, {16, true}, {4, true}};
    ZrPlayerEntity& passer = Add(0, 13, 3, ZrVec3(0.0f, 0.0f, 0.0f));
    ZrPlayerEntity& mate = Add(0, 14, 3, ZrVec3(10.0f, 5.0f, 0.0f));
    for (const Case& c : CASES) {
        Tasks(passer).ChangeTask(Task(TASK_ATTACK), false);
        m_kMatch->SetMatchState(c.m_uState);
        Tasks(passer).OrderPass(&mate, ZrVec3(0.0f, 0.0f, 0.0f), false);
        EXPECT_EQ(TaskName(passer), c.m_bOrderTask ? "order pass the ball" : "attack") << c.m_uState;
        EXPECT_TRUE(Tasks(passer).IsOrderPassToTarget()) << c.m_uState;
        EXPECT_TRUE(Tasks(passer).IsPassOrdered()) << c.m_uState;
        EXPECT_EQ(Tasks(passer).GetTargetPlayer(), &mate) << c.m_uState;
        EXPECT_FALSE(Tasks(passer).IsTargetPosition()) << c.m_uState;
        EXPECT_TRUE(Tasks(passer).IsUserCommandActive()) << c.m_uState;
    }
    // A substitute on the bench is passed to where he stands.
    ZrPlayerEntity& sub = Add(0, 15, 5, ZrVec3(0.0f, -38.0f, 0.0f));
    m_kMatch->SetMatchState(4);
    Tasks(passer).OrderPass(&sub, ZrVec3(0.0f, 0.0f, 0.0f), false);
    EXPECT_TRUE(Tasks(passer).IsTargetPosition());
    EXPECT_NEAR(Tasks(passer).GetTargetPosition().m_fY, -38.0f, 1e-4f);
    // To a point: the team-mate nearest to it receives.
    Tasks(passer).OrderPass(nullptr, ZrVec3(9.0f, 4.0f, 0.0f), true);
    EXPECT_EQ(Tasks(passer).GetTargetPlayer(), &mate);
    EXPECT_TRUE(Tasks(passer).IsTargetPosition());
    // Without the ball the ordered pass gives way to his own game.
    Tick(passer);
    EXPECT_NE(TaskName(passer), "order pass the ball");
    EXPECT_FALSE(Tasks(passer).IsOrderPassToTarget());
}

TEST_F(PlayerRestartsTest, ARunOrderWaitsForNoTackleChallengeAndAShortRunIsMovedOutBeyondHisGait)
{
    ZrPlayerEntity& runner = Add(0, 13, 3, ZrVec3(0.0f, 0.0f, 0.0f));
    Tasks(runner).ChangeTask(Task(TASK_WAIT_TACKLE_CHALLENGE_MATCH), false);
    const u32 orders = Tasks(runner).GetOrderCount();
    Tasks(runner).OrderRun(ZrVec3(20.0f, 0.0f, 0.0f), true);
    EXPECT_EQ(TaskName(runner), "wait tackle-challenge (match)");
    EXPECT_EQ(Tasks(runner).GetOrderCount(), orders);
    // Not from a command: 1 m out becomes the gait factor + 3 m out, along the same direction.
    Tasks(runner).ChangeTask(Task(TASK_ATTACK), false);
    Tasks(runner).OrderRun(ZrVec3(0.0f, 1.0f, 0.0f), false);
    f32 gait = 0.0f;
    Tasks(runner).GetGaitFactor(gait);
    EXPECT_EQ(TaskName(runner), "order run");
    EXPECT_NEAR(Tasks(runner).GetRunPoint().m_fX, 0.0f, 1e-4f);
    EXPECT_NEAR(Tasks(runner).GetRunPoint().m_fY, gait + 3.0f, 1e-4f);
    EXPECT_FALSE(Tasks(runner).IsUserCommandActive());
    // From a command the point stands.
    Tasks(runner).OrderRun(ZrVec3(0.0f, 0.5f, 0.0f), true);
    EXPECT_NEAR(Tasks(runner).GetRunPoint().m_fY, 0.5f, 1e-4f);
    EXPECT_TRUE(Tasks(runner).IsUserCommandActive());
}

TEST_F(PlayerRestartsTest, ASentOffPlayerWaitingForHisCardTurnsToFaceTheReferee)
{
    ZrRefPtr<ZrEntity> referee(new ZrEntity());
    m_kModels.emplace_back(new ZrModel());
    ASSERT_TRUE(referee->SetSceneObject(m_kModels.back().Get()));
    referee->SetTranslation(ZrVec3(0.0f, 25.0f, 0.0f));
    m_kMatch->SetOfficials(referee.Get(), nullptr, nullptr, nullptr);
    ZrPlayerEntity& offender = Add(0, 10, 2, ZrVec3(0.0f, 5.0f, 0.0f));
    Add(0, 13, 3, ZrVec3(20.0f, 0.0f, 0.0f));
    Tasks(offender).ArmTimer(ZrPlayerTasksComponent::TIMER_WAIT_CARD, 10.0f);
    Tasks(offender).ChangeTask(Task(TASK_SENT_OFF), false);
    const f32 before = std::fabs(GetSignedAngleToPoint(&offender, referee->GetTranslation()));
    ASSERT_GT(before, 0.3926991f) << "he starts turned away";
    for (u32 i = 0; i < 30; ++i)
        Tick(offender);
    EXPECT_EQ(TaskName(offender), "sent off") << "the card is still being shown";
    EXPECT_LE(std::fabs(GetSignedAngleToPoint(&offender, referee->GetTranslation())), 0.3926991f);
    m_kMatch->SetOfficials(nullptr, nullptr, nullptr, nullptr);
}

TEST_F(PlayerRestartsTest, TheEndOfAnAiStateEndsARestartWalkAQuickPassNeverStruckAndDespair)
{
    struct Case
    {
        ETaskState m_eTask;
        bool m_bStruck;
        u32 m_uPrevious;
        ETaskState m_eAfter;
    };
    // A struck quick pass waits for its ball, unless the offside of state 12 cut it short.
    const Case CASES[] = {
        {TASK_READY_TO_DO_RESTART, false, 4, TASK_READY_TO_DO_RESTART_SECOND},
        {TASK_QUICK_PASS_THE_BALL, false, 4, TASK_ATTACK},
        {TASK_QUICK_PASS_THE_BALL, true, 12, TASK_ATTACK},
        {TASK_QUICK_PASS_THE_BALL, true, 4, TASK_WAIT_PASS},
        {TASK_DESPERATE, false, 4, TASK_ATTACK},
    };
    ZrPlayerEntity& player = Add(0, 13, 3, ZrVec3(0.0f, 0.0f, 0.0f));
    for (const Case& c : CASES) {
        m_kMatch->SetMatchState(c.m_uPrevious);
        m_kMatch->SetMatchState(4);
        Tasks(player).ChangeTask(Task(c.m_eTask), false);
        Tasks(player).SetBallStruck(c.m_bStruck);
        Tasks(player).OnAiStateFinished();
        EXPECT_EQ(Tasks(player).GetCurrentFsmState(), &Task(c.m_eAfter))
            << Task(c.m_eTask).GetName() << " struck " << c.m_bStruck << " previous " << c.m_uPrevious;
    }
}

// The pass of the restart that held up a career's match: the passer stayed in the pass's task for ever after his
// kick, the ball lay free beside him, and he was the one his side had picked to go for it.
TEST_F(PlayerRestartsTest, AStruckPassToAMateWaitsForItAndThenFreesThePasserAndOneToHimselfFreesHimAtOnce)
{
    ZrPlayerEntity& passer = Add(0, 9, 2, ZrVec3(0.0f, 0.0f, 0.0f));
    ZrPlayerEntity& mate = Add(0, 13, 3, ZrVec3(-10.0f, 0.0f, 0.0f));
    m_kMatch->SetMatchState(4);
    for (ETaskState kick : {TASK_QUICK_PASS_THE_BALL, TASK_PASS_THE_BALL}) {
        Tasks(passer).ChangeTask(Task(kick), false);
        Tasks(passer).SetBallStruck(true);
        Tasks(passer).SetPassCandidate(&mate, mate.GetTranslation(), false, 0);
        Tasks(passer).OnAiStateFinished();
        EXPECT_EQ(TaskName(passer), "wait pass") << Task(kick).GetName();
        // The mate has the ball: the passer's wait is over.
        ASSERT_TRUE(m_kBall->SetOwnerPlayer(&mate));
        Tick(passer);
        EXPECT_NE(TaskName(passer), "wait pass") << Task(kick).GetName();
        EXPECT_NE(TaskName(passer), Task(kick).GetName());
        m_kBall->SetOwnerPlayer(nullptr);
    }
    Tasks(passer).ChangeTask(Task(TASK_QUICK_PASS_THE_BALL), false);
    Tasks(passer).SetPassCandidate(&passer, passer.GetTranslation(), false, 0);
    Tasks(passer).OnAiStateFinished();
    EXPECT_NE(TaskName(passer), "quick pass the ball");
    EXPECT_NE(TaskName(passer), "wait pass");
}

// The stoppage that held up a career's corner: a player in a task of the play before (holding the ball) kept it and
// his chase of the ball through the restart, so his side was never ready.
TEST_F(PlayerRestartsTest, AStoppageEndsATaskOfThePlayBeforeAndPlacingPutsEveryoneReadyOnHisPlace)
{
    ZrPlayerEntity& holder = Add(1, 13, 3, ZrVec3(40.0f, -20.0f, 0.0f));
    ZrPlayerEntity& keeper = Add(0, 0, 0, ZrVec3(-50.0f, 0.0f, 0.0f));
    ZrPlayerEntity& taker = Add(0, 9, 2, ZrVec3(30.0f, -20.0f, 0.0f));
    m_kMatch->SetMatchState(4);
    Tasks(holder).ChangeTask(Task(TASK_ORDER_HOLD), false);
    m_kTeams[1]->ClearTeamOrders(nullptr);
    EXPECT_NE(TaskName(holder), "order hold");
    // Still on his way to the ball when the restart is placed: placed, he stands on his place and is ready.
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(&holder);
    ASSERT_NE(ai, nullptr);
    ai->RequestState(Ai(AI_GOING_TO_A_POSITION), ZrPersonAiComponent::PersonStateData(), true);
    ai->SetCurrentStateLocked(true);
    m_kTeams[0]->SetRestartTaker(&taker);
    m_kTeams[0]->SetInPossession(true);
    m_kTeams[1]->SetInPossession(false);
    m_kMatch->SetMatchState(28);
    m_kTeams[0]->RepositionPlayers();
    m_kTeams[1]->RepositionPlayers();
    EXPECT_FALSE(ai->IsInFsmState(Ai(AI_GOING_TO_A_POSITION)));
    EXPECT_NEAR(ZrPitchUtility::DistanceXY(holder.GetTranslation(), Tasks(holder).GetMoveTarget()), 0.0f, 1e-4f);
    EXPECT_TRUE(Tasks(holder).IsReadyForRestart());
    EXPECT_TRUE(Tasks(keeper).IsReadyForRestart());
    EXPECT_TRUE(m_kTeams[1]->IsReadyForRestart());
}

// The common ending of a finished AI state: a row of the reactions that does not end them lets the AI enter its
// queued state, else continue with its speed and direction; a row that ends them (an attacker's or marker's own run
// to a place, the walk to a restart's spot) leaves the AI as the reaction left it.
TEST_F(PlayerRestartsTest, AFinishedAiStateEntersItsQueuedStateElseContinuesUnlessItsRowEndsIt)
{
    enum EStart
    {
        READY_POSE,
        READY_POSE_WITH_QUEUED_RUN,
        GOING_TO_A_POSITION,
    };
    struct Case
    {
        ETaskState m_eTask;
        EStart m_eStart;
        EAiState m_eExpected;
        const char* m_pTaskAfter;
    };
    const Case CASES[] = {
        {TASK_ATTACK, READY_POSE, AI_CONTINUING_WITH_SPEED_AND_DIRECTION, "attack"},
        {TASK_MARKING, READY_POSE, AI_CONTINUING_WITH_SPEED_AND_DIRECTION, "marking"},
        {TASK_ATTACK, READY_POSE_WITH_QUEUED_RUN, AI_GOING_TO_A_POSITION, "attack"},
        {TASK_MARKING, GOING_TO_A_POSITION, AI_GOING_TO_A_POSITION, "marking"},
        {TASK_READY_TO_DO_RESTART, READY_POSE, AI_READY_POSE, "ready to do restart"},
    };
    ZrPlayerEntity& player = Add(0, 9, 2, ZrVec3(10.0f, 5.0f, 0.0f));
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(&player);
    ASSERT_NE(ai, nullptr);
    for (const Case& c : CASES) {
        SCOPED_TRACE(testing::Message() << "task " << c.m_eTask << ", start " << c.m_eStart);
        Tasks(player).ChangeTask(Task(c.m_eTask), false);
        ai->SetCurrentStateLocked(false);
        ai->ClearNextFsmState();
        if (c.m_eStart == GOING_TO_A_POSITION) {
            ASSERT_TRUE(ai->RequestGoToPosition(ZrVec3(20.0f, 5.0f, 0.0f), 1, true));
        } else {
            ASSERT_TRUE(ai->RequestReadyPose());
            if (c.m_eStart == READY_POSE_WITH_QUEUED_RUN) {
                // Busy: the forced run waits behind the pose.
                ai->SetCurrentStateLocked(true);
                ASSERT_TRUE(ai->RequestGoToPosition(ZrVec3(20.0f, 5.0f, 0.0f), 1, true));
                ASSERT_TRUE(ai->IsInFsmState(Ai(AI_READY_POSE)));
                ai->SetCurrentStateLocked(false);
            }
        }
        Tasks(player).OnAiStateFinished();
        EXPECT_TRUE(ai->IsInFsmState(Ai(c.m_eExpected))) << ai->GetCurrentFsmState()->GetName();
        EXPECT_EQ(ai->GetNextFsmState(), nullptr);
        // The walk to the spot is over: the reaction moved the task to its wait at the spot (the same name).
        EXPECT_EQ(TaskName(player), c.m_pTaskAfter);
    }
}

// After a goal (state 23) a kick-off taker standing at his place sets up the kick-off (state 8), but only once
// nobody of either side still celebrates.
TEST_F(PlayerRestartsTest, TheKickOffAfterAGoalIsSetUpOnceNobodyCelebrates)
{
    ZrPlayerEntity& taker = Add(1, 13, 3, ZrVec3(1.0f, 0.0f, 0.0f));
    ZrPlayerEntity& scorer = Add(0, 13, 3, ZrVec3(40.0f, 10.0f, 0.0f));
    struct Case
    {
        u32 m_uState;
        bool m_bCelebrating;
        u32 m_uExpected;
    };
    // Still celebrating: nothing; done: state 8; outside state 23 the call changes nothing.
    const Case CASES[] = {{23, true, 23}, {23, false, 8}, {4, false, 4}, {1, false, 1}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(testing::Message() << "state " << c.m_uState << ", celebrating " << c.m_bCelebrating);
        Tasks(scorer).ChangeTask(Task(c.m_bCelebrating ? TASK_CELEBRATING : TASK_ATTACK), false);
        m_kMatch->SetMatchState(c.m_uState);
        Tasks(taker).StartKickOff();
        EXPECT_EQ(m_kMatch->GetMatchState(), c.m_uExpected);
    }
}

// The kick-off a career's match never took after a goal: the side that conceded had its kick-off taker still in a
// task of the play before ("order hold", which nothing ends once its holder lost the ball), so nobody walked to the
// ball. The goal stops both sides' play before, and the taker then takes the kick-off.
TEST_F(PlayerRestartsTest, AGoalEndsBothSidesTasksOfThePlayBeforeSoTheSideThatConcededKicksOff)
{
    ZrVec3 spot;
    ZrPitchUtility::Instance()->GetKickOffPosition(m_kMatch->GetPitchId(), spot);
    // Team 0 attacks the goal line at x = 52.5; team 1 kicks off once it has conceded.
    ZrPlayerEntity& scorer = Add(0, 13, 3, ZrVec3(45.0f, 0.0f, 0.0f));
    ZrPlayerEntity& holder = Add(0, 12, 2, ZrVec3(30.0f, 5.0f, 0.0f));
    ZrPlayerEntity& taker = Add(1, 13, 3, ZrVec3(spot.m_fX + 1.0f, spot.m_fY, 0.0f));
    ZrPlayerEntity& mate = Add(1, 14, 3, ZrVec3(spot.m_fX + 1.0f, spot.m_fY + 3.0f, 0.0f));
    ZrPlayerEntity& back = Add(1, 4, 1, ZrVec3(40.0f, 0.0f, 0.0f));
    m_kMatch->SetReducedMode(true);
    m_kMatch->SetMatchState(4);
    for (ZrPlayerEntity* player : {&holder, &taker, &mate})
        Tasks(*player).ChangeTask(Task(TASK_ORDER_HOLD), false);
    m_kTeams[0]->SetReceiver(&holder);
    m_kTeams[1]->SetReceiver(&mate);
    ASSERT_EQ(Tasks(scorer).DecideBallOut(*m_kMatch, ZrVec3(53.0f, 0.5f, 0.5f)), 23u);
    EXPECT_EQ(m_kMatch->GetMatchState(), 8u);
    EXPECT_EQ(m_kMatch->GetTeam(0).m_uScore, 1u);
    EXPECT_TRUE(m_kTeams[1]->IsInPossession());
    for (ZrPlayerEntity* player : {&holder, &taker, &mate})
        EXPECT_NE(TaskName(*player), "order hold") << player->GetTeam() << " " << player->GetRole();
    EXPECT_EQ(m_kTeams[0]->GetReceiver(), nullptr);
    EXPECT_EQ(m_kTeams[1]->GetReceiver(), nullptr);
    // The kick-off: everybody back at his place in his own half, the side that conceded picks its taker, who walks
    // behind the ball and, there, kicks off.
    const std::pair<ZrPlayerEntity*, ZrVec3> places[] = {{&scorer, ZrVec3(-10.0f, 0.0f, 0.0f)},
                                                         {&holder, ZrVec3(-20.0f, 5.0f, 0.0f)},
                                                         {&taker, taker.GetTranslation()},
                                                         {&mate, mate.GetTranslation()},
                                                         {&back, back.GetTranslation()}};
    for (const auto& place : places) {
        place.first->SetTranslation(place.second);
        Tasks(*place.first).MoveTo(place.second, true);
    }
    m_kMatch->SetMatchState(2);
    ZrPlayerEntity* kicker = nullptr;
    for (u32 i = 0; i < 50 && m_kMatch->GetMatchState() == 2u; ++i) {
        for (ZrPlayerEntity* player : {&taker, &mate}) {
            m_fClock += 0.04f;
            Tasks(*player).Tick(m_fClock);
            if (TaskName(*player) == "ready to do kickoff") {
                kicker = player;
                player->SetTranslation(Tasks(*player).GetMoveTarget());
            }
        }
    }
    ASSERT_NE(kicker, nullptr);
    EXPECT_EQ(m_kTeams[1]->GetRestartTaker(), kicker);
    EXPECT_EQ(m_kMatch->GetMatchState(), 3u);
    EXPECT_EQ(m_kBall->GetLastToucher(), kicker);
}

// A shoot-out kick stopped on the pitch is a dead ball: the kicker's side loses the ball and its receiver to the
// other side, and both sides' players end what they were doing.
TEST_F(PlayerRestartsTest, ADeadShootOutKickGivesTheBallToTheOtherSideAndEndsEveryonesActions)
{
    ZrPlayerEntity& kicker = Add(0, 13, 3, ZrVec3(40.0f, 0.0f, 0.0f));
    ZrPlayerEntity& mate = Add(0, 12, 3, ZrVec3(0.0f, 10.0f, 0.0f));
    ZrPlayerEntity& keeper = Add(1, 0, 0, ZrVec3(52.0f, 0.0f, 0.0f));
    m_kTeams[0]->SetInPossession(true);
    m_kTeams[1]->SetInPossession(false);
    m_kTeams[0]->SetReceiver(&mate);
    const u32 before[3] = {Tasks(kicker).GetEndActionCount(), Tasks(mate).GetEndActionCount(),
                           Tasks(keeper).GetEndActionCount()};
    Tasks(kicker).OnBallDead();
    EXPECT_EQ(Tasks(kicker).GetEndActionCount(), before[0] + 1);
    EXPECT_EQ(Tasks(mate).GetEndActionCount(), before[1] + 1);
    EXPECT_EQ(Tasks(keeper).GetEndActionCount(), before[2] + 1);
    EXPECT_FALSE(m_kTeams[0]->IsInPossession());
    EXPECT_EQ(m_kTeams[0]->GetReceiver(), nullptr);
    EXPECT_TRUE(m_kTeams[1]->IsInPossession());
}

// A substitution asked for while the ball is in play: at the fourth official's next tick the substitute already stands
// up and goes to wait by the halfway line, while the player he replaces plays on; at the stoppage the exchange starts
// with the substitute still waiting there (he is not sent again) and the outgoing player walks off.
TEST_F(PlayerRestartsTest, WhileASubstitutionWaitsTheSubstituteGetsReadyByTheHalfwayLine)
{
    ZrRefPtr<Zr4thOfficialEntity> fourth(new Zr4thOfficialEntity());
    ASSERT_TRUE(fourth->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
    ZrRefPtr<ZrForthOffTaskComponent> official(new ZrForthOffTaskComponent());
    ASSERT_TRUE(fourth->AttachComponent(official.Get()));
    m_kMatch->SetOfficials(nullptr, nullptr, nullptr, fourth.Get());
    ASSERT_TRUE(official->Initialize(m_kMatch.Get(), fourth.Get()));
    ZrPlayerEntity& out = Add(0, 10, 2, ZrVec3(-10.0f, 0.0f, 0.0f));
    ZrPlayerEntity& sub = Add(0, 10, 4, ZrVec3(-5.0f, 40.0f, 0.0f));
    const std::string outTask = TaskName(out);
    ZrUpdateContext context;
    f32 time = 10.0f;
    const auto tick = [&] {
        time += 0.05f;
        context.SetUpdateTime(time);
        context.SetUpdateTimeDelta(0.05f);
        official->Update(context);
    };

    // Open play with the ball held: the exchange waits, the substitute gets ready.
    m_kMatch->SetMatchState(4);
    m_kBall->SetOwnerPlayer(&out);
    ASSERT_TRUE(m_kMatch->RequestSubstitution(&sub, &out));
    tick();
    EXPECT_TRUE(m_kMatch->IsSubstitutionPending());
    EXPECT_FALSE(m_kMatch->IsSubstitutionInProgress());
    EXPECT_EQ(TaskName(sub), "sub on soon");
    EXPECT_NEAR(Tasks(sub).GetMoveTarget().m_fX, -1.0f, 1e-5f) << "a metre from the halfway line on his side";
    EXPECT_NEAR(Tasks(sub).GetMoveTarget().m_fY, -33.0f, 1e-5f);
    EXPECT_EQ(TaskName(out), outTask) << "the replaced player plays on";
    // Later ticks leave him waiting there.
    sub.SetTranslation(Tasks(sub).GetMoveTarget());
    for (u32 i = 0; i < 10; ++i)
        tick();
    EXPECT_EQ(TaskName(sub), "sub on soon");

    // The throw-in to be taken: the exchange starts.
    m_kBall->SetOwnerPlayer(nullptr);
    m_kMatch->SetMatchState(29);
    tick();
    EXPECT_TRUE(m_kMatch->IsSubstitutionInProgress());
    EXPECT_EQ(TaskName(sub), "sub on soon");
    EXPECT_NEAR(Tasks(sub).GetMoveTarget().m_fX, -1.0f, 1e-5f);
    EXPECT_EQ(TaskName(out), "sub off");
    fourth->DetachAllComponents(false);
    m_kMatch->SetOfficials(nullptr, nullptr, nullptr, nullptr);
}
