// The off-ball half of a headless match at fixed steps of 0.04 s with the generated positions files: both teams walk
// into their kick-off places; with the ball held by a centre-back one team attacks and the other marks; carrying the
// ball 30 m up the pitch moves both back lines; at a free kick the defending team keeps its distance; two runs of one
// seed place everybody alike. The players' own root motion is not in the match yet: a stand-in in the test walks each
// player his execution layer sends somewhere at the speed of the gait it plays.
#include "tests/ZrHeadlessMatch.h"
#include "tests/ZrTestMatchPlacing.h"

#include "ai/ZrPersonAiComponent.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "scene/ZrFsmStateBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr f32 OFF_BALL_STEP = 0.04f;
constexpr u32 CENTRE_BACK = 2;

class OffBallMatch
{
public:
    bool SetUp(u32 seed)
    {
        if (!m_kFrame.SetUp(seed, false, 0, false, BTV_GAMEDATA_BUILD_DIR) || !m_kFrame.DetachDecisions())
            return false;
        m_kFrame.SetStep(OFF_BALL_STEP);
        ZrMatchActivity& match = *m_kFrame.GetMatch();
        // The set-up gives the role alone: each player takes his place in the formation here.
        for (u32 side = 0; side < 2; ++side)
            for (u32 i = 0; i < 11; ++i) {
                ZrPlayerEntity* player = Player(side, i);
                const ZrTestLineUpPlace& place = ZR_TEST_LINE_UP_442[i];
                player->GetPositionComponent()->SetPosition(place.m_iSide, 0, i, place.m_iRole, 0, place.m_iLine,
                                                            &match);
            }
        return true;
    }
    ZrMatchActivity& Match() { return *m_kFrame.GetMatch(); }
    ZrTeamComponent& Team(u32 side) { return *Match().GetTeamComponent(side); }
    ZrPlayerEntity* Player(u32 side, u32 index) { return Match().GetTeam(side).m_kPlayers[index].Get(); }

    // Frames for the seconds, each player his execution layer sends somewhere walked there at his gait's speed.
    void Run(f32 seconds)
    {
        const u32 steps = u32(seconds / OFF_BALL_STEP + 0.5f);
        for (u32 i = 0; i < steps; ++i) {
            m_kFrame.Step();
            for (u32 side = 0; side < 2; ++side)
                for (u32 p = 0; p < 11; ++p)
                    Walk(*Player(side, p));
        }
    }
    // The holder and the ball move together.
    void Hold(u32 side, u32 index, const ZrVec3& at)
    {
        ZrPlayerEntity* holder = Player(side, index);
        holder->SetTranslation(at);
        ZrBallEntity& ball = *Match().GetBall();
        ball.SetTranslation(at);
        ball.SetOwnerPlayer(holder);
        ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(holder);
        ai->SetBallAttachment(ZrPlayerTasksComponent::BallLabel());
        // He stands with it (his own on-ball decisions are not the test's: held up on an order, he decides nothing).
        ai->RequestReadyPose();
        holder->GetTasksComponent()->OrderHoldUpBall();
        holder->GetTasksComponent()->ChangeTask(ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_ORDER_HOLD), false);
    }
    // The mean length of a side's defenders.
    f32 DefenceLength(u32 side)
    {
        f32 sum = 0.0f;
        for (u32 i = 1; i <= 4; ++i)
            sum += Player(side, i)->GetTranslation().m_fX;
        return sum / 4.0f;
    }
    // The mean distance of a side's outfield players but one from their formation points.
    f32 FormationGap(u32 side, u32 excluded)
    {
        f32 sum = 0.0f;
        for (u32 i = 1; i < 11; ++i) {
            ZrPlayerEntity* player = Player(side, i);
            if (i != excluded)
                sum += ZrPitchUtility::DistanceXY(player->GetTranslation(), player->GetPositionComponent()->GetTarget());
        }
        return sum / 9.0f;
    }
    // Every player's position, as bytes.
    std::vector<u8> Positions()
    {
        std::vector<u8> out;
        for (u32 side = 0; side < 2; ++side)
            for (u32 p = 0; p < 11; ++p) {
                const ZrVec3 at = Player(side, p)->GetTranslation();
                const f32 values[3] = {at.m_fX, at.m_fY, at.m_fZ};
                const u8* bytes = reinterpret_cast<const u8*>(values);
                out.insert(out.end(), bytes, bytes + sizeof(values));
            }
        return out;
    }

private:
    static void Walk(ZrPlayerEntity& player)
    {
        ZrTestWalkMatchPlayer(player, OFF_BALL_STEP);
    }

    ZrHeadlessMatch m_kFrame;
};

std::string OffBallTaskName(ZrPlayerEntity* player)
{
    const ZrFsmStateBase* state = player->GetTasksComponent()->GetCurrentFsmState();
    return state ? state->GetName() : "";
}

// The scenario, checking as it goes; the positions at its end.
std::vector<u8> PlayScenario(u32 seed, bool check)
{
    OffBallMatch game;
    // A match that did not set up has no players to read: the case ends here.
    const bool setUp = game.SetUp(seed);
    EXPECT_TRUE(setUp);
    if (!setUp || ::testing::Test::HasFatalFailure())
        return {};
    ZrMatchActivity& match = game.Match();
    const ZrPitchUtility& pitches = *ZrPitchUtility::Instance();
    const ZrLabel8 pitch = match.GetPitchId();
    const ZrTeamComponent& home = game.Team(0);

    // The kick-off set-up, team 0 to kick off.
    game.Team(0).SetInPossession(true);
    game.Team(1).SetInPossession(false);
    ZrVec3 spot;
    pitches.GetKickOffPosition(pitch, spot);
    match.GetBall()->SetTranslation(spot);
    match.SetMatchState(2);
    // Held: the kick-off's set-up alone (its taker would take it once both sides stand ready).
    match.m_bStartHold = true;
    game.Run(25.0f);
    if (check) {
        for (u32 side = 0; side < 2; ++side) {
            const ZrTeamComponent& team = game.Team(side);
            for (u32 i = 1; i < 11; ++i) {
                ZrPlayerEntity* player = game.Player(side, i);
                ZrPlayerTasksComponent* tasks = player->GetTasksComponent();
                SCOPED_TRACE(std::to_string(side) + "/" + std::to_string(i) + " " + OffBallTaskName(player));
                const ZrVec3 at = player->GetTranslation();
                EXPECT_LE(ZrPitchUtility::DistanceXY(at, tasks->GetMoveTarget()), 1.0f);
                // His own half: nearer his own goal line than the attacked one (the kick-off pair stand at the spot).
                if (player != team.GetKickOffTaker() && player != team.GetKickOffReceiver()) {
                    EXPECT_LE(std::fabs(at.m_fX - team.GetOwnGoal().m_fX),
                              std::fabs(spot.m_fX - team.GetOwnGoal().m_fX) + 0.3f);
                }
            }
        }
    }

    // Open play with the ball held by team 0's centre-back.
    const f32 forward = home.GetAttackedGoal().m_fX > home.GetOwnGoal().m_fX ? 1.0f : -1.0f;
    ZrVec3 ball(home.GetOwnGoal().m_fX + forward * 25.0f, -8.0f, 0.0f);
    game.Hold(0, CENTRE_BACK, ball);
    match.SetMatchState(4);
    game.Run(OFF_BALL_STEP);
    const f32 startGap = game.FormationGap(0, CENTRE_BACK);
    game.Run(12.0f);
    if (check) {
        for (u32 i = 1; i < 11; ++i) {
            if (i != CENTRE_BACK) {
                EXPECT_EQ(OffBallTaskName(game.Player(0, i)), "attack") << i;
            }
            EXPECT_EQ(OffBallTaskName(game.Player(1, i)), "marking") << i;
        }
        // The side in possession spreads from its kick-off places towards its attacking points.
        // (The adjustment steps keep them a few metres off the bare formation points.)
        EXPECT_LT(game.FormationGap(0, CENTRE_BACK), 0.6f * startGap);
    }
    const f32 attackers = game.DefenceLength(0);
    const f32 defenders = game.DefenceLength(1);

    // The ball carried 30 m towards the other goal at 5 m/s along a fixed path, then held there.
    for (u32 i = 1; i <= 150; ++i) {
        const f32 t = f32(i) / 150.0f;
        game.Hold(0, CENTRE_BACK, ZrVec3(ball.m_fX + forward * 30.0f * t, ball.m_fY + 6.0f * std::sin(3.0f * t), 0.0f));
        game.Run(OFF_BALL_STEP);
    }
    game.Run(10.0f);
    if (check) {
        EXPECT_GE((game.DefenceLength(0) - attackers) * forward, 5.0f) << "the attacking back line moves up";
        EXPECT_GE((game.DefenceLength(1) - defenders) * forward, 5.0f) << "the defending back line drops";
    }

    // A free kick to team 0 in team 1's half: team 1 keeps 10 m off the ball.
    const ZrVec3 kick(forward * 20.0f, 10.0f, 0.0f);
    game.Hold(0, 9, kick);
    game.Team(0).SetRestartTaker(game.Player(0, 9));
    match.SetMatchState(24);
    game.Run(25.0f);
    if (check) {
        for (u32 i = 1; i < 11; ++i) {
            ZrPlayerEntity* player = game.Player(1, i);
            ZrPlayerTasksComponent* tasks = player->GetTasksComponent();
            ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(player);
            SCOPED_TRACE(std::to_string(i) + " " + OffBallTaskName(player));
            EXPECT_GE(ZrPitchUtility::DistanceXY(tasks->GetMoveTarget(), match.GetBall()->GetTranslation()), 10.0f);
            EXPECT_LE(ZrPitchUtility::DistanceXY(player->GetTranslation(), tasks->GetMoveTarget()), 1.1f);
            EXPECT_TRUE(tasks->IsMoveTargetReached());
            // Stopped: waiting, or his walk over.
            EXPECT_FALSE(ai->IsInFsmState(ZrMatchPlayerStates::Ai(ZrMatchPlayerStates::AI_GOING_TO_A_POSITION)) &&
                         ai->GetAnimationSpeedIndex() < ZrPersonAiComponent::SPEED_NONE)
                << "he stops";
        }
    }
    return game.Positions();
}
} // namespace

TEST(OffBallMatchTest, TeamsTakeTheirKickOffPlacesAttackAndMarkFollowTheBallAndKeepTheirDistanceAlikeEachRun)
{
    const std::vector<u8> first = PlayScenario(5, true);
    ASSERT_FALSE(first.empty());
    const std::vector<u8> second = PlayScenario(5, false);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size()), 0) << "two runs of one seed place alike";
}
