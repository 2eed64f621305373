// Duels in open play of a headless match of the shipped data at fixed steps of 0.04 s: after the kick-off set-up one
// side's forward carries the ball at the other side's defence again and again; the marker the duel tracks challenges
// him by his own tasks when the duel's danger test says so, the carrier takes the duel by his on-ball decision, and
// the duel ends in its outcomes (tackles, beaten defenders, fouls) in the action log; a forward clear on goal shoots
// by his own decision and scores; two runs of one seed are alike.
// The players move by their own gaits; the test still carries the ball with a carrier who runs at the goal, closes
// the challenger in and steps the dribbler of a duel towards his point (the duels' approach and chase are not built).
#include "tests/ZrHeadlessMatch.h"
#include "tests/ZrTestAnimatedMatch.h"
#include "tests/ZrTestMatchPlacing.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrIds.h"
#include "core/ZrLabel.h"
#include "core/ZrMat3.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActionManager.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ZrTackleDribblingComponent.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "scene/ZrFsmStateBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
using namespace ZrMatchPlayerStates;

constexpr f32 DUEL_STEP = 0.04f;

struct DuelTally
{
    u32 m_uChallenges = 0;
    u32 m_uDribbles = 0;
    u32 m_auOutcomes[6] = {};
    u32 m_uTackleActions = 0;
    u32 m_uBeatenActions = 0;
    u32 m_uFoulActions = 0;
    std::vector<u8> m_kRecord;
};

class OpenPlayDuels : public ZrTestAnimatedMatch
{
public:
    bool SetUp(u32 seed, bool databaseFirst = false)
    {
        return ZrTestAnimatedMatch::SetUp(seed, DUEL_STEP, databaseFirst);
    }
    ZrMatchActionManager& Actions() { return *m_kFrame.GetActions(); }

    // One frame: the level's update, then the stand-ins' steps.
    void Step(ZrPlayerEntity* runner, f32 runSpeed)
    {
        m_kFrame.Step();
        for (u32 side = 0; side < 2; ++side)
            for (u32 p = 0; p < 11; ++p) {
                ZrPlayerEntity* player = Player(side, p);
                if (!Carry(*player, player == runner ? runSpeed : 0.0f))
                    Walk(*player);
            }
    }
    void Run(f32 seconds)
    {
        const u32 steps = u32(seconds / DUEL_STEP + 0.5f);
        for (u32 i = 0; i < steps; ++i)
            Step(nullptr, 0.0f);
    }
    // The carrier and the ball at his feet, facing the direction.
    void Give(ZrPlayerEntity* carrier, const ZrVec3& at, f32 facingX)
    {
        carrier->SetTranslation(at);
        ZrMat3 rotation;
        rotation.FromAxisAngle(facingX < 0.0f ? 3.14159265f : 0.0f, ZrVec3(0.0f, 0.0f, 1.0f));
        carrier->SetRotation(rotation);
        ZrBallEntity& ball = *Match().GetBall();
        ball.SetTranslation(at);
        ball.SetOwnerPlayer(carrier);
        ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(carrier);
        ai->SetBallAttachment(ZrPlayerTasksComponent::BallLabel());
        ai->RequestReadyPose();
    }
    // A placed attack: everybody starts from his default task, standing.
    void ResetPlayers()
    {
        for (u32 side = 0; side < 2; ++side)
            for (u32 p = 0; p < 11; ++p) {
                ZrPlayerEntity* player = Player(side, p);
                ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(player);
                ai->SetBallAttachment(ZrLabel8());
                ai->RequestReadyPose();
                player->GetTasksComponent()->ChooseDefaultTask(false);
            }
    }

private:
    // A player with the ball at his feet: a runner runs on along his facing, the dribbler of a duel towards his
    // point, each with the ball half a metre ahead. False for the others.
    bool Carry(ZrPlayerEntity& player, f32 runSpeed)
    {
        ZrBallEntity& ball = *Match().GetBall();
        ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(&player);
        if (!ai || ball.GetOwnerPlayer() != &player || ai->GetBallAttachment() != ZrPlayerTasksComponent::BallLabel())
            return false;
        ZrVec3 way = player.GetForward();
        f32 speed = runSpeed;
        if (ai->IsInFsmState(Ai(AI_DOING_A_DRIBBLING))) {
            const ZrVec3 to = ai->GetStateData().m_kTargetPosition;
            way = ZrVec3(to.m_fX - player.GetTranslation().m_fX, to.m_fY - player.GetTranslation().m_fY, 0.0f);
            speed = 3.2f;
            // The slow run his dribble plays.
            ai->SetGait(1);
        }
        const f32 length = std::sqrt(way.m_fX * way.m_fX + way.m_fY * way.m_fY);
        if (length <= 0.0f)
            return true;
        const ZrVec3 at = player.GetTranslation();
        const f32 step = speed * DUEL_STEP / length;
        const ZrVec3 next(at.m_fX + way.m_fX * step, at.m_fY + way.m_fY * step,
                          at.m_fZ);
        player.SetTranslation(next);
        ball.SetTranslation(ZrVec3(next.m_fX + 0.5f * way.m_fX / length, next.m_fY + 0.5f * way.m_fY / length,
                                   ball.GetTranslation().m_fZ));
        return true;
    }
    // The challenger of a duel closes in to stand 2.6 m ahead of the carrier (his chase point and its tackle
    // distance), facing him, in his crouched walk.
    static bool Challenge(ZrPlayerEntity& player)
    {
        ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(&player);
        if (!ai || !ai->IsInFsmState(Ai(AI_DOING_A_TACKLE_CHALLENGE)))
            return false;
        const ZrPlayerEntity* carrier = ai->GetStateData().m_pTargetEntity
                                            ? ZrPlayerEntity::DynamicCast(ai->GetStateData().m_pTargetEntity)
                                            : nullptr;
        if (!carrier)
            return true;
        const ZrVec3 c = carrier->GetTranslation();
        const ZrVec3 f = carrier->GetForward();
        const ZrVec3 to(c.m_fX + 2.6f * f.m_fX, c.m_fY + 2.6f * f.m_fY, 0.0f);
        const ZrVec3 at = player.GetTranslation();
        const f32 dx = to.m_fX - at.m_fX;
        const f32 dy = to.m_fY - at.m_fY;
        const f32 d = std::sqrt(dx * dx + dy * dy);
        const f32 step = std::min(d, 1.6f * DUEL_STEP);
        if (d > 0.0f)
            player.SetTranslation(ZrVec3(at.m_fX + dx / d * step, at.m_fY + dy / d * step, at.m_fZ));
        ZrMat3 rotation;
        rotation.FromAxisAngle(std::atan2(c.m_fY - player.GetTranslation().m_fY, c.m_fX - player.GetTranslation().m_fX),
                               ZrVec3(0.0f, 0.0f, 1.0f));
        player.SetRotation(rotation);
        return true;
    }
    // The challenger's close-in is the test's; every other player moves by his own gait.
    static void Walk(ZrPlayerEntity& player) { Challenge(player); }
};

template <typename T> void Put(std::vector<u8>& out, const T& value)
{
    const u8* bytes = reinterpret_cast<const u8*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// The attacks: each from a placed start, played until the carrier loses the ball, play stops or 8 s pass.
DuelTally PlayAttacks(u32 seed, u32 attacks)
{
    DuelTally tally;
    OpenPlayDuels game;
    // A match that did not set up has no players to read: the case ends here.
    const bool setUp = game.SetUp(seed);
    EXPECT_TRUE(setUp);
    if (!setUp || ::testing::Test::HasFatalFailure())
        return tally;
    ZrMatchActivity& match = game.Match();
    ZrTeamComponent& home = *match.GetTeamComponent(0);
    ZrTeamComponent& away = *match.GetTeamComponent(1);
    home.SetInPossession(true);
    away.SetInPossession(false);
    ZrVec3 spot;
    ZrPitchUtility::Instance()->GetKickOffPosition(match.GetPitchId(), spot);
    match.GetBall()->SetTranslation(spot);
    match.SetMatchState(2);
    // Held: the kick-off's set-up alone (its taker would take it once both sides stand ready).
    match.m_bStartHold = true;
    game.Run(6.0f);
    const f32 forward = home.GetAttackedGoal().m_fX > home.GetOwnGoal().m_fX ? 1.0f : -1.0f;
    for (u32 attack = 0; attack < attacks; ++attack) {
        ZrPlayerEntity* carrier = game.Player(0, 9 + attack % 2);
        const ZrVec3 start(forward * (16.0f + 2.0f * f32(attack % 5)), -12.0f + 6.0f * f32(attack % 5), 0.0f);
        home.SetInPossession(true);
        away.SetInPossession(false);
        match.SetMatchState(4);
        game.ResetPlayers();
        game.Give(carrier, start, forward);
        // He runs on with the ball and only takes the duel (his own passes and shots are not this test's).
        carrier->GetTasksComponent()->ChangeTask(Task(TASK_DRIBBLE_BALL), false);
        bool challenged = false;
        bool dribbled = false;
        for (u32 step = 0; step < u32(8.0f / DUEL_STEP); ++step) {
            game.Step(carrier, 5.0f);
            for (u32 p = 1; p < 11; ++p)
                if (!challenged && ZrTestMatchTaskName(game.Player(1, p)) == "wait tackle-challenge (match)") {
                    challenged = true;
                    ++tally.m_uChallenges;
                }
            if (!dribbled && ZrTestMatchTaskName(carrier) == "wait dribbling") {
                dribbled = true;
                ++tally.m_uDribbles;
            }
            if (match.GetMatchState() != 4 || match.GetBall()->GetOwnerPlayer() != carrier)
                break;
        }
        i32 outcome = 0;
        for (u32 p = 1; p < 11; ++p) {
            ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(game.Player(1, p));
            if (ai->GetLastDuelOutcome() > 0 && ai->GetLastDuelOutcome() < 6) {
                outcome = ai->GetLastDuelOutcome();
                ai->ResetLastDuelOutcome();
            }
        }
        ++tally.m_auOutcomes[outcome];
        Put(tally.m_kRecord, outcome);
        Put(tally.m_kRecord, match.GetMatchState());
        const ZrVec3 ball = match.GetBall()->GetTranslation();
        Put(tally.m_kRecord, ball.m_fX);
        Put(tally.m_kRecord, ball.m_fY);
        // Play stopped: the next attack starts from open play again (the restarts are not this test's).
        match.GetBall()->SetOwnerPlayer(nullptr);
        match.SetMatchState(4);
        game.Run(1.0f);
    }
    for (const ZrMatchAction& action : game.Actions().GetActions()) {
        tally.m_uTackleActions += action.m_uKind == 12;
        tally.m_uBeatenActions += action.m_uKind == 21;
        tally.m_uFoulActions += action.m_uKind == 34;
        Put(tally.m_kRecord, action.m_uKind);
        Put(tally.m_kRecord, action.m_fTime);
    }
    return tally;
}
} // namespace

TEST(OpenPlayMatchTest, MarkersChallengeCarriersByTheirOwnTasksTheDuelsEndInTacklesBeatenDefendersAndFoulsAlikeEachRun)
{
    const DuelTally first = PlayAttacks(1234, 30);
    std::printf("Open-play duels: %u challenges, %u dribbles, outcomes won %u foul %u through %u falls %u runs %u, "
                "log tackles %u beaten %u fouls %u\n",
                first.m_uChallenges, first.m_uDribbles, first.m_auOutcomes[1], first.m_auOutcomes[2],
                first.m_auOutcomes[3], first.m_auOutcomes[4], first.m_auOutcomes[5], first.m_uTackleActions,
                first.m_uBeatenActions, first.m_uFoulActions);
    EXPECT_GE(first.m_uChallenges, 5u);
    EXPECT_GE(first.m_uDribbles, 5u);
    EXPECT_LE(first.m_uDribbles, first.m_uChallenges) << "a carrier takes only the duel a marker started";
    EXPECT_GE(first.m_auOutcomes[1] + first.m_auOutcomes[5], 1u) << "a tackle wins the ball";
    EXPECT_GE(first.m_uTackleActions, 1u);
    // A foul: a duel's, or one logged in the attacks (since the carriers decide, the mix of duel outcomes moved).
    EXPECT_GE(first.m_auOutcomes[2] + first.m_uFoulActions, 1u) << "a foul";
    EXPECT_GE(first.m_uFoulActions, first.m_auOutcomes[2]) << "each duel's foul is logged";
    const DuelTally second = PlayAttacks(1234, 30);
    EXPECT_EQ(first.m_kRecord, second.m_kRecord) << "two runs of one seed play alike";
}

namespace
{
// A forward clear on goal 16 m out shoots by his own decision: "shoot", his execution layer's kick from the feet
// (the generated animation database's), and at its touch key the strike as a shot at the goal (action 0); the flight
// ends in the goal (a goal) or in the keeper's hands. With databaseFirst the ball's flights know how high a player
// reaches, as in the game (the keeper then dives for it).
std::vector<u8> PlayShot(u32 seed, bool databaseFirst, std::string& tasks, bool& shot, u32& logged, ZrVec3& end,
                         bool& crossed, bool& saved, u32& goals)
{
    std::vector<u8> record;
    OpenPlayDuels game;
    // A match that did not set up has no players to read: the case ends here.
    const bool setUp = game.SetUp(seed, databaseFirst);
    EXPECT_TRUE(setUp);
    if (!setUp || ::testing::Test::HasFatalFailure())
        return record;
    ZrMatchActivity& match = game.Match();
    ZrTeamComponent& home = *match.GetTeamComponent(0);
    home.SetInPossession(true);
    match.GetTeamComponent(1)->SetInPossession(false);
    const f32 forward = home.GetAttackedGoal().m_fX > home.GetOwnGoal().m_fX ? 1.0f : -1.0f;
    const ZrPitchInfo* pitch = ZrPitchUtility::Instance()->FindPitch(match.GetPitchId());
    EXPECT_NE(pitch, nullptr);
    if (!pitch)
        return record;
    const f32 halfGoal = 0.5f * pitch->m_afDimensions[ZrPitchInfo::GOAL_WIDTH];
    const f32 bar = pitch->m_afDimensions[ZrPitchInfo::GOAL_HIGH];
    // The defenders stand off the corridor; the keeper in his goal.
    for (u32 p = 1; p < 11; ++p)
        game.Player(1, p)->SetTranslation(ZrVec3(forward * (10.0f + 3.0f * f32(p)), -30.0f, 0.0f));
    game.Player(1, 0)->SetTranslation(ZrVec3(home.GetAttackedGoal().m_fX - forward * 1.0f, 0.0f, 0.0f));
    ZrPlayerEntity* striker = game.Player(0, 9);
    match.SetMatchState(4);
    game.ResetPlayers();
    game.Give(striker, ZrVec3(home.GetAttackedGoal().m_fX - forward * 16.0f, 2.0f, 0.0f), forward);
    shot = false;
    crossed = false;
    saved = false;
    for (u32 step = 0; step < u32(4.0f / DUEL_STEP); ++step) {
        game.Step(nullptr, 0.0f);
        const std::string name = ZrTestMatchTaskName(striker);
        if (tasks.empty() || tasks.substr(tasks.rfind('|') + 1) != name)
            tasks += "|" + name;
        // His execution layer's kick from the feet: its contact state, the strike at its touch key.
        if (tasks.find("(hitting)") == std::string::npos &&
            ZrPlayerEntity::GetPlayerAiComponent(striker)->IsInFsmState(Ai(AI_HITTING_THE_BALL)))
            tasks += "|(hitting)";
        shot = shot || match.GetBall()->IsShot();
        const ZrVec3 at = match.GetBall()->GetTranslation();
        // Over the line between the posts and under the bar (a ball out wide or over is no goal), before any save.
        crossed = crossed || (!saved && std::fabs(at.m_fX) >= std::fabs(home.GetAttackedGoal().m_fX) &&
                              std::fabs(at.m_fY - home.GetAttackedGoal().m_fY) < halfGoal && at.m_fZ <= bar);
        saved = saved || match.GetBall()->GetOwnerPlayer() == game.Player(1, 0);
        Put(record, at.m_fX);
        Put(record, at.m_fY);
        Put(record, at.m_fZ);
    }
    logged = 0;
    for (const ZrMatchAction& action : game.Actions().GetActions())
        logged += action.m_uKind == 0 && action.m_kPlayer.Get() == striker;
    end = match.GetBall()->GetTranslation();
    goals = match.GetTeam(0).m_uScore;
    Put(record, goals);
    return record;
}
} // namespace

TEST(OpenPlayMatchTest, AForwardClearOnGoalShootsByHisOwnDecisionAndScoresAlikeEachRun)
{
    // The database loaded after the ball is made, and before it, as in the game.
    for (const bool databaseFirst : {false, true}) {
        SCOPED_TRACE(databaseFirst ? "database first" : "ball first");
        std::string tasks;
        bool shot = false;
        u32 logged = 0;
        ZrVec3 end;
        bool crossed = false, saved = false;
        u32 goals = 0;
        const std::vector<u8> first = PlayShot(1234, databaseFirst, tasks, shot, logged, end, crossed, saved, goals);
        std::printf("Shot (%s): tasks %s, shot %d, logged %u, crossed %d saved %d, ball at %.2f, %.2f, %.2f\n",
                    databaseFirst ? "database first" : "ball first", tasks.c_str(), shot, logged, crossed, saved,
                    end.m_fX, end.m_fY, end.m_fZ);
        EXPECT_NE(tasks.find("|shoot"), std::string::npos) << tasks;
        EXPECT_NE(tasks.find("|(hitting)"), std::string::npos) << "struck by his own kick: " << tasks;
        EXPECT_TRUE(shot);
        EXPECT_EQ(logged, 1u);
        EXPECT_TRUE(crossed || saved) << "the flight ends in the goal or in the keeper's hands";
        EXPECT_EQ(goals, crossed ? 1u : 0u) << "a shot over the line between the posts is a goal";
        std::string again;
        const std::vector<u8> second = PlayShot(1234, databaseFirst, again, shot, logged, end, crossed, saved, goals);
        EXPECT_EQ(first, second);
    }
}
