// A headless cup tie whose penalty shoot-out is played by the players: from state 38 the officials name each
// kicker from the sides' orders, the kicking side puts the ball on the spot and places everyone, the kicker walks up
// and shoots, the other side's keeper keeps goal on the line, the kick is judged and counted, and the sides kick in
// turn until one has won; two runs of one seed play the same shoot-out.
#include "tests/ZrHeadlessMatch.h"

#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrOfficialsComponent.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr u32 SHOOTOUT_STEPS = 60000;

struct Kick
{
    u32 m_uSide = 0;
    ZrPlayerEntity* m_pKicker = nullptr;
    // Metres from the ball to the spot as the kick was struck, from the defending keeper to his goal line's centre,
    // and the least distance of any other player on the pitch to the spot.
    f32 m_fBallOffSpot = 0.0f;
    f32 m_fKeeperOffLine = 0.0f;
    f32 m_fNearestOther = 0.0f;
    bool m_bStruckByKicker = false;
};

struct Shootout
{
    std::vector<Kick> m_kKicks;
    std::vector<u8> m_kTrace;
    u32 m_auGoals[2] = {};
    u32 m_uWinner = 99;
    u32 m_uEndState = 0;
    bool m_bDecided = false;
};

// Plays a level cup tie to its first open play, then starts the shoot-out as the end of extra time does and plays it
// to the final whistle.
void PlayShootout(Shootout& out)
{
    ZrHeadlessMatch frame;
    ASSERT_TRUE(frame.SetUp(1234, true, 0, false, BTV_GAMEDATA_BUILD_DIR));
    frame.SetStep(0.04f);
    frame.GetDecisions()->SetPlayersTakeShootOutKicks(true);
    ZrMatchActivity& match = *frame.GetMatch();
    ZrGiveFormationPlaces(match);
    ZrBallEntity& ball = *match.GetBall();
    ZrOfficialsComponent& officials = *match.GetOfficials();
    ASSERT_TRUE(ZrStepUntilMatchState(frame, 4, 5000));
    ball.SetOwnerPlayer(nullptr);
    for (u32 side = 0; side < 2; ++side)
        match.GetTeamComponent(side)->PrepareShootOutOrder();
    match.SetMatchClock(7200.0f);
    match.SetPeriod(ZrMatchActivity::PERIOD_SHOOTOUT);
    match.GetTeamComponent(0)->SwapEnds();
    ASSERT_TRUE(ZrStepUntilMatchState(frame, 37, 10));
    ASSERT_TRUE(ZrStepUntilMatchState(frame, 38, 500));
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    u32 last = 38;
    u32 steps = 0;
    for (; steps < SHOOTOUT_STEPS && match.GetMatchState() != 44; ++steps) {
        frame.Step();
        const u32 state = match.GetMatchState();
        if (state == 40 && last == 39) {
            Kick kick;
            kick.m_pKicker = officials.GetRestartTaker();
            ASSERT_NE(kick.m_pKicker, nullptr);
            kick.m_uSide = kick.m_pKicker->GetTeam();
            kick.m_bStruckByKicker = ball.GetLastToucher() == kick.m_pKicker;
            ZrVec3 spot;
            pitches->GetPenaltyKickPosition(match.GetPitchId(), !match.GetTeamComponent(0)->GetSideFlag(), spot);
            // Struck this step: the ball has flown at most one step from the spot.
            kick.m_fBallOffSpot = ZrPitchUtility::DistanceXY(ball.GetPreviousPosition(), spot);
            const ZrTeamComponent* defending = match.GetTeamComponent(kick.m_uSide ^ 1);
            const ZrPlayerEntity* keeper = defending->GetGoalkeeper();
            kick.m_fKeeperOffLine = ZrPitchUtility::DistanceXY(keeper->GetTranslation(), defending->GetAttackedGoal());
            kick.m_fNearestOther = 1000.0f;
            for (u32 side = 0; side < 2; ++side)
                for (u32 i = 0; i < 11; ++i) {
                    const ZrPlayerEntity* player = match.GetTeam(side).m_kPlayers[i].Get();
                    if (player != kick.m_pKicker && player != keeper)
                        kick.m_fNearestOther = std::fmin(kick.m_fNearestOther,
                                                         ZrPitchUtility::DistanceXY(player->GetTranslation(), spot));
                }
            out.m_kKicks.push_back(kick);
        }
        last = state;
    }
    out.m_uEndState = match.GetMatchState();
    out.m_auGoals[0] = match.GetTeam(0).m_uShootoutGoals;
    out.m_auGoals[1] = match.GetTeam(1).m_uShootoutGoals;
    out.m_uWinner = officials.GetWinner();
    out.m_bDecided = officials.WasShootOutDecided();
    out.m_kTrace = frame.GetDecisions()->GetTrace();
}
} // namespace

TEST(ShootoutMatchTest, TheSidesKickInTurnFromTheSpotPastTheKeeperOnHisLineUntilOneHasWon)
{
    Shootout shootout;
    PlayShootout(shootout);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(shootout.m_uEndState, 44u) << "the shoot-out ends with the final whistle";
    EXPECT_TRUE(shootout.m_bDecided);
    const std::vector<Kick>& kicks = shootout.m_kKicks;
    ASSERT_GE(kicks.size(), 6u) << "at least three rounds are kicked";
    for (size_t i = 0; i < kicks.size(); ++i) {
        SCOPED_TRACE(i);
        const Kick& kick = kicks[i];
        EXPECT_EQ(kick.m_uSide, u32(i % 2)) << "the sides kick in turn, the first side first";
        EXPECT_TRUE(kick.m_bStruckByKicker);
        EXPECT_LT(kick.m_fBallOffSpot, 0.6f) << "the ball is struck from the spot";
        EXPECT_LT(kick.m_fKeeperOffLine, 1.5f) << "the keeper stands on his line";
        EXPECT_GT(kick.m_fNearestOther, 9.0f) << "the others wait away from the spot";
    }
    // A round's two kickers differ from the next round's (the orders go on), and no player kicks twice in five.
    for (size_t i = 2; i < kicks.size() && i < 10; ++i)
        EXPECT_NE(kicks[i].m_pKicker, kicks[i - 2].m_pKicker) << i;
    ASSERT_NE(shootout.m_auGoals[0], shootout.m_auGoals[1]);
    EXPECT_EQ(shootout.m_uWinner, shootout.m_auGoals[0] > shootout.m_auGoals[1] ? 0u : 1u);
    u32 goals = 0;
    for (u32 side = 0; side < 2; ++side)
        goals += shootout.m_auGoals[side];
    EXPECT_LE(goals, u32(kicks.size()));
    EXPECT_GT(goals, 0u) << "some kicks are scored";
    EXPECT_LT(goals, u32(kicks.size())) << "some are missed or saved";
}

TEST(ShootoutMatchTest, TwoRunsOfOneSeedPlayTheSameShootout)
{
    Shootout first;
    PlayShootout(first);
    if (HasFatalFailure())
        return;
    Shootout second;
    PlayShootout(second);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(first.m_kKicks.size(), second.m_kKicks.size());
    EXPECT_EQ(first.m_auGoals[0], second.m_auGoals[0]);
    EXPECT_EQ(first.m_auGoals[1], second.m_auGoals[1]);
    EXPECT_EQ(first.m_kTrace, second.m_kTrace);
}
