// Target adjustment tests: the squeeze towards the ball's touch line (a defender's distance to 80 %, a far-side wide
// player half as much), the 10 m of an opponent's restart on "BigPitch" (and the other side of the ball when the own
// side is off the pitch), the midfielder kept off the opponent's defence line, the corner margin, and the defensive
// line for the ball with and without its debug switch, and the other steps one by one (lines, spacing, offside
// pull-back, the opponent's box, the holding line).
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/marking/ZrPlayerMarkingComponent.h"
#include "scene/ZrModel.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestMatchSides.h"
#include "tests/ZrTestPitches.h"
#include "tests/ZrTestPlacedMatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
class TargetAdjustmentTest : public ZrTestPlacedMatch
{
protected:
    TargetAdjustmentTest() : ZrTestPlacedMatch(1) {}
    void SetUp() override
    {
        ZrTestPlacedMatch::SetUp();
        m_bSavedSwitch = g_bGameMatchDebugTargetPositionAdjustForBall;
    }
    void TearDown() override
    {
        g_bGameMatchDebugTargetPositionAdjustForBall = m_bSavedSwitch;
        ZrTestPlacedMatch::TearDown();
    }
    static ZrPlayerTasksComponent& Tasks(ZrPlayerEntity& player) { return *player.GetTasksComponent(); }
    static f32 Distance(const ZrVec3& a, const ZrVec3& b) { return ZrPitchUtility::DistanceXY(a, b); }

    bool m_bSavedSwitch = false;
};
} // namespace

TEST_F(TargetAdjustmentTest, WithTheBallOnATouchLineADefenderKeepsEightyPercentAndAFarWidePlayerMovesHalfAsMuch)
{
    const ZrPitchUtility& pitches = *ZrPitchUtility::Instance();
    const ZrLabel8 id("BigPitch");
    const f32 lineA = pitches.GetPitchFloatH(id);
    const f32 lineB = pitches.GetPitchFloatG(id);
    const f32 touch = std::max(lineA, lineB);
    m_kBall->SetTranslation(ZrVec3(-10.0f, touch, 0.0f));
    ZrPlayerEntity& defender = Add(0, 2, 0, 1, ZrVec3(-30.0f, 0.0f, 0.0f));
    // Side RIGHT with the ball on the larger touch line and the side flag set: the ball's side is 1, his.
    ZrPlayerEntity& nearWide = Add(0, 8, 0, 2, ZrVec3(-20.0f, 0.0f, 0.0f));
    ZrPlayerEntity& farWide = Add(0, 8, 1, 2, ZrVec3(-20.0f, 0.0f, 0.0f));
    const f32 depthFactor = (52.5f - 30.0f) / 100.0f + 0.5f;

    ZrVec3 target(-30.0f, -10.0f, 0.0f);
    Tasks(defender).AdjustTargetForBallWidth(target);
    EXPECT_FLOAT_EQ(target.m_fX, -30.0f);
    EXPECT_NEAR(target.m_fY, (touch + (-10.0f - touch) * 0.8f) * depthFactor, 1e-4f);

    const f32 squeezed = touch + (-10.0f - touch) * 0.8f;
    ZrVec3 nearTarget(-30.0f, -10.0f, 0.0f);
    ZrVec3 farTarget(-30.0f, -10.0f, 0.0f);
    Tasks(nearWide).AdjustTargetForBallWidth(nearTarget);
    Tasks(farWide).AdjustTargetForBallWidth(farTarget);
    EXPECT_NEAR(nearTarget.m_fY, squeezed * depthFactor, 1e-4f);
    EXPECT_NEAR(farTarget.m_fY, (-10.0f + squeezed) * 0.5f * depthFactor, 1e-4f);

    // Not in the kick-off and corner states.
    m_kMatch->SetMatchState(13);
    ZrVec3 kept(-30.0f, -10.0f, 0.0f);
    Tasks(defender).AdjustTargetForBallWidth(kept);
    EXPECT_FLOAT_EQ(kept.m_fY, -10.0f);
}

TEST_F(TargetAdjustmentTest, AtAnOpponentsRestartATargetNearTheBallEndsTenMetresFromItOnTheOtherSideIfItMust)
{
    ZrPlayerEntity& player = Add(0, 9, 2, 2, ZrVec3(0.0f, 0.0f, 0.0f));
    m_kMatch->SetMatchState(24);
    m_kBall->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    ZrVec3 target(5.0f, 3.0f, 0.0f);
    Tasks(player).AdjustTargetForRestartDistance(target);
    EXPECT_NEAR(Distance(target, m_kBall->GetTranslation()), 10.0f, 1e-4f);
    EXPECT_NEAR(target.m_fY / target.m_fX, 3.0f / 5.0f, 1e-4f);
    // 10.5 m and beyond stays.
    ZrVec3 far(10.6f, 0.0f, 0.0f);
    Tasks(player).AdjustTargetForRestartDistance(far);
    EXPECT_FLOAT_EQ(far.m_fX, 10.6f);

    // Beside a touch line the own side's point is off the pitch: the target goes to the other side of the ball.
    const f32 touch = std::max(ZrPitchUtility::Instance()->GetPitchFloatH(ZrLabel8("BigPitch")),
                               ZrPitchUtility::Instance()->GetPitchFloatG(ZrLabel8("BigPitch")));
    m_kBall->SetTranslation(ZrVec3(0.0f, touch - 2.0f, 0.0f));
    ZrVec3 beside(0.0f, touch - 1.0f, 0.0f);
    Tasks(player).AdjustTargetForRestartDistance(beside);
    EXPECT_NEAR(Distance(beside, m_kBall->GetTranslation()), 10.0f, 1e-4f);
    EXPECT_NEAR(beside.m_fY, touch - 12.0f, 1e-4f);

    // The team with the restart keeps no such distance in open play.
    m_kMatch->SetMatchState(4);
    ZrVec3 open(5.0f, 3.0f, 0.0f);
    Tasks(player).AdjustTargetForRestartDistance(open);
    EXPECT_FLOAT_EQ(open.m_fX, 5.0f);
}

TEST_F(TargetAdjustmentTest, AMidfielderKeepsOffTheOpponentsDefenceLineAndCornersKeepFiveMetresInside)
{
    ZrPlayerEntity& midfielder = Add(0, 9, 2, 2, ZrVec3(0.0f, 0.0f, 0.0f));
    Add(1, 3, 2, 1, ZrVec3(20.0f, 0.0f, 0.0f));
    Add(1, 4, 0, 1, ZrVec3(20.0f, 10.0f, 0.0f));
    m_kTeams[1]->ComputeLineMeans();
    const f32 line = m_kTeams[1]->GetLineMean(ZrTeamComponent::MEAN_DEFENCE);
    ASSERT_FLOAT_EQ(line, 20.0f);
    const f32 keep = 0.15f * (52.5f - line);
    for (f32 x : {18.0f, 20.0f, 24.0f}) {
        ZrVec3 target(x, 5.0f, 0.0f);
        Tasks(midfielder).AdjustTargetForOpponentDefence(target);
        EXPECT_NEAR(target.m_fX, line - keep, 1e-4f) << x;
        EXPECT_GE(std::fabs(target.m_fX - line), keep - 1e-4f) << x;
    }
    ZrVec3 clear(10.0f, 5.0f, 0.0f);
    Tasks(midfielder).AdjustTargetForOpponentDefence(clear);
    EXPECT_FLOAT_EQ(clear.m_fX, 10.0f);

    m_kMatch->SetMatchState(29);
    ZrVec3 corner(52.0f, 33.5f, 0.0f);
    Tasks(midfielder).AdjustTargetForCorner(corner);
    EXPECT_TRUE(ZrPitchUtility::Instance()->IsInsidePitch(ZrLabel8("BigPitch"), corner, -4.99f));
}

TEST_F(TargetAdjustmentTest, WithItsSwitchADefenderDropsToTheLineEvenWithTheBallDeeper)
{
    ZrPlayerEntity& defender = Add(0, 3, 2, 1, ZrVec3(-30.0f, 0.0f, 0.0f));
    // The ball less deep than the target: the line 0.4 of the ball's depth behind it.
    m_kBall->SetTranslation(ZrVec3(-10.0f, 0.0f, 0.0f));
    ZrVec3 target(-20.0f, 0.0f, 0.0f);
    Tasks(defender).AdjustTargetForBall(target);
    EXPECT_NEAR(target.m_fX, -10.0f - 42.5f * 0.4f, 1e-4f);

    // The ball deeper than the target: only with the switch, and within 6 m of the target near the own goal.
    m_kBall->SetTranslation(ZrVec3(-40.0f, 0.0f, 0.0f));
    g_bGameMatchDebugTargetPositionAdjustForBall = false;
    ZrVec3 kept(-30.0f, 0.0f, 0.0f);
    Tasks(defender).AdjustTargetForBall(kept);
    EXPECT_FLOAT_EQ(kept.m_fX, -30.0f);
    g_bGameMatchDebugTargetPositionAdjustForBall = true;
    ZrVec3 dropped(-30.0f, 0.0f, 0.0f);
    Tasks(defender).AdjustTargetForBall(dropped);
    EXPECT_NEAR(dropped.m_fX, -36.0f, 1e-4f);

    // The team with the ball is left alone.
    m_kTeams[0]->SetInPossession(true);
    ZrVec3 attack(-30.0f, 0.0f, 0.0f);
    Tasks(defender).AdjustTargetForBall(attack);
    EXPECT_FLOAT_EQ(attack.m_fX, -30.0f);
}

TEST_F(TargetAdjustmentTest, InTheLastManStepTheLastCentreBacksNeighbourInWidthMovesInLengthOnly)
{
    Add(0, 0, 2, 0, ZrVec3(-50.0f, 0.0f, 0.0f));
    ZrPlayerEntity& back = Add(0, 3, 2, 1, ZrVec3(-35.0f, 0.0f, 0.0f));
    ZrPlayerEntity& neighbour = Add(0, 2, 0, 1, ZrVec3(-33.0f, -12.0f, 0.0f));
    Add(0, 4, 1, 1, ZrVec3(-34.0f, 14.0f, 0.0f));
    m_kBall->SetTranslation(ZrVec3(10.0f, -20.0f, 0.0f));
    m_kTeams[0]->ComputeLineMeans();
    m_kTeams[0]->AnalyseLines();
    ASSERT_EQ(m_kTeams[0]->GetDeepestDefender(), &back);
    ASSERT_TRUE(m_kTeams[0]->GetSecondLastDefender());
    Tasks(back).MoveTo(ZrVec3(-30.0f, 0.0f, 0.0f), true);
    ASSERT_FLOAT_EQ(Tasks(back).GetMoveTarget().m_fX, -30.0f);

    const ZrVec3 start(-20.0f, -14.0f, 0.0f);
    ZrVec3 target = start;
    Tasks(neighbour).AdjustTargetForLastManSafety(target);
    EXPECT_FLOAT_EQ(target.m_fY, start.m_fY);
    EXPECT_NE(target.m_fX, start.m_fX);
    // Near the last centre-back's move target, stepped towards the own goal (target and ball on one side).
    EXPECT_LT(target.m_fX, -25.0f);
    EXPECT_GT(target.m_fX, -40.0f);

    // Never beyond the halfway line less the safety distance.
    ZrVec3 forward(5.0f, -14.0f, 0.0f);
    Tasks(back).AdjustTargetForLastManSafety(forward);
    EXPECT_LE(forward.m_fX, -g_fGameMatchDebugTargetPositionAdjustForLastmanSafty + 1e-4f);
    EXPECT_FLOAT_EQ(forward.m_fY, -14.0f);
}

TEST_F(TargetAdjustmentTest, TeamMatesKeepThreeMetresAndAMarkerOfAnOpponentNearGoalStandsGoalSideOfHim)
{
    ZrPlayerEntity& player = Add(0, 9, 2, 2, ZrVec3(-10.0f, 0.0f, 0.0f));
    ZrPlayerEntity& mate = Add(0, 10, 0, 2, ZrVec3(-5.0f, 1.0f, 0.0f));
    mate.GetTasksComponent()->MoveTo(ZrVec3(-4.0f, 0.0f, 0.0f), true);
    ZrVec3 target(-5.0f, 0.0f, 0.0f);
    Tasks(player).AdjustTargetForTeammates(target);
    EXPECT_NEAR(Distance(target, ZrVec3(-4.0f, 0.0f, 0.0f)), 3.0f, 1e-4f);
    EXPECT_NEAR(target.m_fX, -7.0f, 1e-4f);
    ZrVec3 room(-8.0f, 0.0f, 0.0f);
    Tasks(player).AdjustTargetForTeammates(room);
    EXPECT_FLOAT_EQ(room.m_fX, -8.0f);

    // A marked forward 10 m from the own goal at a free kick: 0.8 m from him towards the goal's centre.
    ZrPlayerEntity& forward = Add(1, 12, 2, 3, ZrVec3(-42.5f, 0.0f, 0.0f));
    ZrPlayerMarkingComponent::FindIn(&player)->SetMarkedAttacker(&forward, forward.GetTranslation(), 1.0f);
    m_kMatch->SetMatchState(12);
    m_kBall->SetTranslation(ZrVec3(0.0f, 30.0f, 0.0f));
    ZrVec3 marking(-20.0f, 5.0f, 0.0f);
    Tasks(player).AdjustTargetGoalSide(marking);
    EXPECT_NEAR(marking.m_fX, -43.3f, 1e-4f);
    EXPECT_NEAR(marking.m_fY, 0.0f, 1e-4f);
    // Not in open play, nor with him 15 m out.
    m_kMatch->SetMatchState(4);
    ZrVec3 open(-20.0f, 5.0f, 0.0f);
    Tasks(player).AdjustTargetGoalSide(open);
    EXPECT_FLOAT_EQ(open.m_fX, -20.0f);
}

TEST_F(TargetAdjustmentTest, TheLastManWhoMarksNobodyStaysAMetreAheadOfTheLastCentreBack)
{
    Add(0, 0, 2, 0, ZrVec3(-50.0f, 0.0f, 0.0f));
    ZrPlayerEntity& back = Add(0, 3, 2, 1, ZrVec3(-38.0f, 0.0f, 0.0f));
    ZrPlayerEntity& fullback = Add(0, 2, 0, 1, ZrVec3(-40.0f, -15.0f, 0.0f));
    m_kBall->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    m_kTeams[0]->ComputeLineMeans();
    m_kTeams[0]->AnalyseLines();
    ASSERT_EQ(m_kTeams[0]->GetDeepestDefender(), &back);
    ASSERT_EQ(m_kTeams[0]->GetSecondLastDefender(), &fullback);
    ZrVec3 target(-42.0f, -15.0f, 0.0f);
    Tasks(fullback).AdjustTargetForLastPair(target);
    EXPECT_FLOAT_EQ(target.m_fX, -37.0f);
    // Only forward: a target already ahead of that stays.
    ZrVec3 ahead(-30.0f, -15.0f, 0.0f);
    Tasks(fullback).AdjustTargetForLastPair(ahead);
    EXPECT_FLOAT_EQ(ahead.m_fX, -30.0f);
}

// The gait towards the target (0 walk, 1 slow run, 2 run, 3 sprint).
TEST_F(TargetAdjustmentTest, ADefenderWithoutTheBallRunsToATargetSixMetresAwayWhileACentreBackWithItJogs)
{
    ZrPlayerEntity& fullback = Add(0, 2, 0, 1, ZrVec3(-30.0f, 0.0f, 0.0f));
    ZrPlayerEntity& back = Add(0, 3, 2, 1, ZrVec3(-30.0f, 5.0f, 0.0f));
    m_kBall->SetTranslation(ZrVec3(-17.0f, 0.0f, 0.0f));
    // The play 7 m from the target: a run, raised once for the 6 m to go.
    EXPECT_EQ(Tasks(fullback).ChooseMoveGait(ZrVec3(-24.0f, 0.0f, 0.0f)), 3);
    EXPECT_EQ(Tasks(back).ChooseMoveGait(ZrVec3(-24.0f, 5.0f, 0.0f)), 3);
    m_kTeams[0]->SetInPossession(true);
    Tasks(back).SetAttackingMood(true);
    EXPECT_EQ(Tasks(back).ChooseMoveGait(ZrVec3(-24.0f, 5.0f, 0.0f)), 1);
    // Outside open play, close to the target: a slow run; a goalkeeper by the distance alone.
    m_kMatch->SetMatchState(12);
    EXPECT_EQ(Tasks(fullback).ChooseMoveGait(ZrVec3(-27.0f, 0.0f, 0.0f)), 1);
    m_kMatch->SetMatchState(4);
    ZrPlayerEntity& keeper = Add(0, 0, 2, 0, ZrVec3(-50.0f, 0.0f, 0.0f));
    EXPECT_EQ(Tasks(keeper).ChooseMoveGait(ZrVec3(-49.0f, 0.0f, 0.0f)), 0);
    EXPECT_EQ(Tasks(keeper).ChooseMoveGait(ZrVec3(-48.0f, 0.0f, 0.0f)), 1);
    EXPECT_EQ(Tasks(keeper).ChooseMoveGait(ZrVec3(-40.0f, 0.0f, 0.0f)), 2);
}

TEST_F(TargetAdjustmentTest, ADefenderNearTheMidfieldLineDropsHalfWayToTheDefenceLineAndForwardsGoForTheSpot)
{
    ZrPlayerEntity& defender = Add(0, 3, 2, 1, ZrVec3(-30.0f, 0.0f, 0.0f));
    Add(0, 4, 0, 1, ZrVec3(-30.0f, -10.0f, 0.0f));
    Add(0, 9, 2, 2, ZrVec3(-10.0f, 0.0f, 0.0f));
    Add(0, 10, 0, 2, ZrVec3(-10.0f, -10.0f, 0.0f));
    ZrPlayerEntity& forward = Add(0, 12, 2, 3, ZrVec3(-10.0f, 10.0f, 0.0f));
    Add(0, 13, 0, 3, ZrVec3(5.0f, 10.0f, 0.0f));
    m_kTeams[0]->ComputeLineMeans();
    ASSERT_FLOAT_EQ(m_kTeams[0]->GetLineMean(ZrTeamComponent::MEAN_DEFENCE), -30.0f);
    ASSERT_FLOAT_EQ(m_kTeams[0]->GetLineMean(ZrTeamComponent::MEAN_MIDFIELD), -10.0f);
    m_kBall->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    ZrVec3 target(-18.0f, 0.0f, 0.0f);
    Tasks(defender).AdjustTargetForLines(target);
    EXPECT_NEAR(target.m_fX, -24.5f, 1e-4f);
    // Beyond half the lines' gap from the midfield line he stays.
    ZrVec3 deep(-25.0f, 0.0f, 0.0f);
    Tasks(defender).AdjustTargetForLines(deep);
    EXPECT_FLOAT_EQ(deep.m_fX, -25.0f);

    // The ball in the attacking third: a forward moves three quarters of the way from his move target to the spot.
    m_kBall->SetTranslation(ZrVec3(30.0f, 0.0f, 0.0f));
    Tasks(forward).MoveTo(ZrVec3(25.5f, 8.0f, 0.0f), true);
    ZrVec3 run(25.5f, 8.0f, 0.0f);
    Tasks(forward).AdjustTargetForAttackingThird(run);
    EXPECT_NEAR(run.m_fX, 25.5f + 0.75f * (41.5f - 25.5f), 1e-4f);
    EXPECT_NEAR(run.m_fY, 8.0f - 0.75f * 8.0f, 1e-4f);
    ZrVec3 kept(-20.0f, 0.0f, 0.0f);
    Tasks(defender).AdjustTargetForAttackingThird(kept);
    EXPECT_FLOAT_EQ(kept.m_fX, -20.0f);
}

TEST_F(TargetAdjustmentTest, AMidfielderWithTheBallBehindHimKeepsInFrontOfTheDefence)
{
    Add(0, 3, 2, 1, ZrVec3(-40.0f, 0.0f, 0.0f));
    Add(0, 4, 0, 1, ZrVec3(-40.0f, -10.0f, 0.0f));
    ZrPlayerEntity& midfielder = Add(0, 10, 0, 2, ZrVec3(-10.0f, -5.0f, 0.0f));
    Add(0, 11, 1, 2, ZrVec3(-10.0f, 5.0f, 0.0f));
    m_kTeams[0]->ComputeLineMeans();
    m_kTeams[0]->AnalyseLines();
    ASSERT_NE(m_kTeams[0]->GetHoldingMidfielder(), &midfielder);
    m_kBall->SetTranslation(ZrVec3(-30.0f, 0.0f, 0.0f));
    // The defence 12.5 m from the own goal: a target less than 16.25 m deep goes 3.75 m in front of it.
    ZrVec3 target(-38.0f, -5.0f, 0.0f);
    Tasks(midfielder).AdjustTargetForHoldingMidfield(target);
    EXPECT_NEAR(target.m_fX, -40.0f + 0.3f * 12.5f, 1e-4f);
    EXPECT_FLOAT_EQ(target.m_fY, -5.0f);
    ZrVec3 ahead(-20.0f, -5.0f, 0.0f);
    Tasks(midfielder).AdjustTargetForHoldingMidfield(ahead);
    EXPECT_FLOAT_EQ(ahead.m_fX, -20.0f);
}

TEST_F(TargetAdjustmentTest, ADefenderBetweenTwoNeighboursTakesTheMiddleAndBesideOneKeepsTheSpacing)
{
    Add(0, 0, 2, 0, ZrVec3(-50.0f, 0.0f, 0.0f));
    ZrPlayerEntity& left = Add(0, 3, 1, 1, ZrVec3(-35.0f, 6.0f, 0.0f));
    ZrPlayerEntity& middle = Add(0, 4, 2, 1, ZrVec3(-35.0f, 0.0f, 0.0f));
    Add(0, 5, 0, 1, ZrVec3(-35.0f, -10.0f, 0.0f));
    m_kBall->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    m_kTeams[0]->ComputeLineMeans();
    m_kTeams[0]->AnalyseLines();
    ZrVec3 target(-35.0f, 1.0f, 0.0f);
    Tasks(middle).AdjustTargetForDefenderSpacing(target);
    EXPECT_NEAR(target.m_fY, -2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(target.m_fX, -35.0f);
    // The widest has one neighbour: kept between s - 3 and s + 3 from him, s = 0.2 of his depth + 3.
    const f32 s = 17.5f * 0.2f + 3.0f;
    ZrVec3 close(-35.0f, 2.0f, 0.0f);
    Tasks(left).AdjustTargetForDefenderSpacing(close);
    EXPECT_NEAR(close.m_fY, s - 3.0f, 1e-4f);
    ZrVec3 kept(-35.0f, 7.0f, 0.0f);
    Tasks(left).AdjustTargetForDefenderSpacing(kept);
    EXPECT_FLOAT_EQ(kept.m_fY, 7.0f);
}

TEST_F(TargetAdjustmentTest, AnAttackerDropsBehindAMoreAdvancedOneAndStepsAwayFromHisNearestMateBehindHim)
{
    Add(0, 3, 2, 1, ZrVec3(-30.0f, 0.0f, 0.0f));
    Add(0, 4, 0, 1, ZrVec3(-30.0f, -10.0f, 0.0f));
    Add(1, 0, 2, 0, ZrVec3(50.0f, 0.0f, 0.0f));
    Add(1, 3, 2, 1, ZrVec3(20.0f, 5.0f, 0.0f));
    Add(1, 4, 0, 1, ZrVec3(20.0f, -5.0f, 0.0f));
    ZrPlayerEntity& forward = Add(0, 12, 0, 3, ZrVec3(10.0f, 0.0f, 0.0f));
    ZrPlayerEntity& ahead = Add(0, 13, 1, 3, ZrVec3(15.0f, 4.0f, 0.0f));
    m_kBall->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    for (u32 side = 0; side < 2; ++side) {
        m_kTeams[side]->ComputeLineMeans();
        m_kTeams[side]->AnalyseLines();
    }
    ASSERT_FLOAT_EQ(m_kTeams[0]->GetLineMean(ZrTeamComponent::MEAN_DEFENCE), -30.0f);
    ASSERT_FLOAT_EQ(m_kTeams[1]->GetLineMean(ZrTeamComponent::MEAN_DEFENCE), 20.0f);
    Tasks(forward).MoveTo(ZrVec3(10.0f, 0.0f, 0.0f), true);
    Tasks(ahead).MoveTo(ZrVec3(15.0f, 4.0f, 0.0f), true);
    // Behind the more advanced one by the drop-back share of the two defence lines' gap (50 m).
    ZrVec3 target(12.0f, 1.0f, 0.0f);
    Tasks(forward).AdjustTargetForForwardSpacing(target);
    EXPECT_NEAR(target.m_fX, 15.0f - g_fGameMatchDebugAttackerPercentageDropback * 0.005f * 50.0f, 1e-4f);
    EXPECT_FLOAT_EQ(target.m_fY, 1.0f);

    // The more advanced one, the other behind him and recorded as his nearest: half-way to the deeper of the ball
    // and the opponent's last man (the ball at the halfway line), then 0.15 of his distance to goal away from him.
    ahead.GetPositionComponent()->SetNearestMate(&forward, 6.4f);
    Tasks(ahead).MoveTo(ZrVec3(15.0f, 0.0f, 0.0f), true);
    Tasks(forward).MoveTo(ZrVec3(10.0f, 3.0f, 0.0f), true);
    forward.SetTranslation(ZrVec3(10.0f, 3.0f, 0.0f));
    ZrVec3 spread(15.0f, 0.0f, 0.0f);
    Tasks(ahead).AdjustTargetForForwardSpacing(spread);
    EXPECT_NEAR(spread.m_fX, 7.5f, 1e-4f);
    EXPECT_NEAR(spread.m_fY, -0.15f * 37.5f, 1e-4f);

    // Not outside open play.
    m_kMatch->SetMatchState(12);
    ZrVec3 kept(12.0f, 1.0f, 0.0f);
    Tasks(forward).AdjustTargetForForwardSpacing(kept);
    EXPECT_FLOAT_EQ(kept.m_fX, 12.0f);
}

TEST_F(TargetAdjustmentTest, AnOffsideTargetOfAnyLineIsPulledBackAMetreOnsideAndAStrideFromThePlayer)
{
    Add(1, 0, 2, 0, ZrVec3(50.0f, 0.0f, 0.0f));
    Add(1, 3, 2, 1, ZrVec3(20.0f, 0.0f, 0.0f));
    ZrPlayerEntity& far = Add(0, 9, 2, 2, ZrVec3(10.0f, -10.0f, 0.0f));
    ZrPlayerEntity& near = Add(0, 10, 0, 2, ZrVec3(18.0f, 10.0f, 0.0f));
    m_kBall->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    m_kTeams[1]->ComputeLineMeans();
    m_kTeams[1]->AnalyseLines();
    ASSERT_TRUE(m_kTeams[0]->GetOffsideDefender());
    ZrVec3 target(30.0f, -10.0f, 0.0f);
    Tasks(far).AdjustTargetForForwardSpacing(target);
    EXPECT_NEAR(target.m_fX, 19.0f, 1e-4f);
    EXPECT_FLOAT_EQ(target.m_fY, -10.0f);
    // Pulled back to within a stride of him, it goes a stride (his gait factor + 3 m) from him.
    f32 gait = 0.0f;
    Tasks(near).GetGaitFactor(gait);
    ZrVec3 close(25.0f, 10.0f, 0.0f);
    Tasks(near).AdjustTargetForForwardSpacing(close);
    EXPECT_NEAR(close.m_fX, 18.0f + gait + 3.0f, 1e-4f);
    // An onside target stays.
    ZrVec3 onside(12.0f, -10.0f, 0.0f);
    Tasks(far).AdjustTargetForForwardSpacing(onside);
    EXPECT_FLOAT_EQ(onside.m_fX, 12.0f);
}

TEST_F(TargetAdjustmentTest, StandingInTheOpponentsBoxAPlayerDrawsARunAwayFromTheBallOrFromTheGoal)
{
    ZrPlayerEntity& forward = Add(0, 12, 2, 3, ZrVec3(45.0f, 0.0f, 0.0f));
    m_kBall->SetTranslation(ZrVec3(30.0f, 0.0f, 0.0f));
    // 15 m from the ball, 7.5 m from the goal: 15 m beyond him from the ball, or 3 m of the goal's distance back.
    const ZrVec3 beyond(60.0f, 0.0f, 0.0f);
    const ZrVec3 back(45.0f - 0.4f * 7.5f, 0.0f, 0.0f);
    u32 seen[2] = {0, 0};
    for (u32 i = 0; i < 40; ++i) {
        ZrVec3 target(45.0f, 0.0f, 0.0f);
        Tasks(forward).AdjustTargetInOpponentBox(target);
        const bool isBeyond = Distance(target, beyond) < 1e-3f;
        EXPECT_TRUE(isBeyond || Distance(target, back) < 1e-3f) << target.m_fX << " " << target.m_fY;
        ++seen[isBeyond ? 0 : 1];
    }
    EXPECT_GT(seen[0], 0u);
    EXPECT_GT(seen[1], 0u);
    // Marked, the run beyond him is 10 m less the ball's distance (at most 7 m): 3 m.
    ZrPlayerEntity& marker = Add(1, 3, 2, 1, ZrVec3(46.0f, 1.0f, 0.0f));
    Tasks(forward).SetMarkedBy(&marker);
    for (u32 i = 0; i < 20; ++i) {
        ZrVec3 target(45.0f, 0.0f, 0.0f);
        Tasks(forward).AdjustTargetInOpponentBox(target);
        EXPECT_TRUE(Distance(target, ZrVec3(48.0f, 0.0f, 0.0f)) < 1e-3f || Distance(target, back) < 1e-3f);
    }
    // Outside the box nothing is drawn.
    forward.SetTranslation(ZrVec3(20.0f, 0.0f, 0.0f));
    ZrVec3 outside(20.0f, 0.0f, 0.0f);
    Tasks(forward).AdjustTargetInOpponentBox(outside);
    EXPECT_FLOAT_EQ(outside.m_fX, 20.0f);
}

TEST_F(TargetAdjustmentTest, ADefenderHoldsTheLineByTheBallsDepthAndStepsUpWhileTheOwnGoalkeeperHoldsIt)
{
    ZrPlayerEntity& defender = Add(0, 2, 0, 1, ZrVec3(-30.0f, -10.0f, 0.0f));
    ZrPlayerEntity& back = Add(0, 3, 2, 1, ZrVec3(-30.0f, 0.0f, 0.0f));
    Add(0, 9, 2, 2, ZrVec3(-10.0f, 0.0f, 0.0f));
    Add(0, 10, 0, 2, ZrVec3(-10.0f, 10.0f, 0.0f));
    m_kTeams[0]->ComputeLineMeans();
    ASSERT_FLOAT_EQ(m_kTeams[0]->GetLineMean(ZrTeamComponent::MEAN_MIDFIELD), -10.0f);
    m_kBall->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    // 22.5 m deep against the ball's 52.5 m, below two thirds of it: the line 0.67 of the way to the ball.
    const f32 w = -52.5f + 0.67f * 52.5f;
    ZrVec3 target(-30.0f, -10.0f, 0.0f);
    Tasks(defender).AdjustTargetForHoldingLine(target);
    EXPECT_NEAR(target.m_fX, (-30.0f + w) * 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(target.m_fY, -10.0f);

    // A centre-back of the team with the ball: a quarter of the way from the ball to the own goal.
    m_kTeams[0]->SetInPossession(true);
    ZrVec3 central(-30.0f, 0.0f, 0.0f);
    Tasks(back).AdjustTargetForHoldingLine(central);
    EXPECT_NEAR(central.m_fX, (-30.0f - 0.25f * 52.5f) * 0.5f, 1e-4f);

    // The own goalkeeper holds the ball: out of the own third the line is the midfield's, a third of its depth back,
    // and he runs; in the own third he stays.
    m_kMatch->SetMatchState(6);
    Tasks(defender).SetSpeedIndex(0);
    ZrVec3 up(-10.0f, -10.0f, 0.0f);
    Tasks(defender).AdjustTargetForHoldingLine(up);
    EXPECT_NEAR(up.m_fX, (-10.0f + (-10.0f - 0.33f * 42.5f)) * 0.5f, 1e-4f);
    EXPECT_EQ(Tasks(defender).GetSpeedIndex(), 2);
    ZrVec3 deep(-40.0f, -10.0f, 0.0f);
    Tasks(defender).AdjustTargetForHoldingLine(deep);
    EXPECT_FLOAT_EQ(deep.m_fX, -40.0f);

    // Not at a corner, nor for a midfielder.
    m_kMatch->SetMatchState(10);
    ZrVec3 corner(-30.0f, -10.0f, 0.0f);
    Tasks(defender).AdjustTargetForHoldingLine(corner);
    EXPECT_FLOAT_EQ(corner.m_fX, -30.0f);
}

TEST_F(TargetAdjustmentTest, AnOnsidePlayerKeepsAnOffsideTargetInPlayAndAtARestartItIsPulledBackAMetreOnside)
{
    Add(1, 0, 2, 0, ZrVec3(50.0f, 0.0f, 0.0f));
    Add(1, 3, 2, 1, ZrVec3(20.0f, 0.0f, 0.0f));
    ZrPlayerEntity& onside = Add(0, 12, 2, 3, ZrVec3(15.0f, 0.0f, 0.0f));
    ZrPlayerEntity& offside = Add(0, 13, 0, 3, ZrVec3(21.0f, 8.0f, 0.0f));
    m_kBall->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    m_kTeams[1]->ComputeLineMeans();
    m_kTeams[1]->AnalyseLines();
    struct Case
    {
        ZrPlayerEntity* m_pPlayer;
        u32 m_uState;
        bool m_bPulled;
    };
    const Case cases[] = {
        {&onside, 4, false},
        {&onside, 12, true},
        {&offside, 4, true},
    };
    for (const Case& c : cases) {
        m_kMatch->SetMatchState(c.m_uState);
        ZrVec3 target(30.0f, 0.0f, 0.0f);
        EXPECT_EQ(Tasks(*c.m_pPlayer).PullTargetOnside(target, 1.0f, 1.0f, true, 1.0f), c.m_bPulled) << c.m_uState;
        EXPECT_FLOAT_EQ(target.m_fX, c.m_bPulled ? 19.0f : 30.0f) << c.m_uState;
        EXPECT_FLOAT_EQ(target.m_fY, 0.0f);
    }
    // Without the run kept an offside target is always pulled; an onside one never.
    m_kMatch->SetMatchState(4);
    ZrVec3 always(30.0f, 0.0f, 0.0f);
    EXPECT_TRUE(Tasks(onside).PullTargetOnside(always, 2.5f, 2.5f));
    EXPECT_FLOAT_EQ(always.m_fX, 17.5f);
    ZrVec3 behind(10.0f, 0.0f, 0.0f);
    EXPECT_FALSE(Tasks(onside).PullTargetOnside(behind, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(behind.m_fX, 10.0f);
}
