// The player on the ball plays by his own decisions in a headless 3D match at fixed steps of 0.04 s with the
// generated animation database: from open play with the ball at a centre midfielder's feet (each side's once) or at
// a forward's 25 m into the other half, nothing in the test moving anybody or the ball, the carriers carry, pass and
// shoot for 40 s or up to the first stoppage; a shot on goal happens; two runs of one start give the same action log
// and positions. (Each run sets up the whole stadium match, hence several seconds.)
#include "tests/ZrHeadlessMatch.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestAnimatedMatch.h"
#include "tests/ZrTestMatchPlacing.h"

#include "animation/ZrIds.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActionManager.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "scene/ZrFsmStateBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
using namespace ZrMatchPlayerStates;

constexpr f32 ONBALL_STEP = 0.04f;

class OnBallMatch : public ZrTestAnimatedMatch
{
public:
    bool SetUp(u32 seed) { return ZrTestAnimatedMatch::SetUp(seed, ONBALL_STEP, true); }
};

struct OnBallOutcome
{
    std::vector<u8> m_kActions;
    std::vector<u8> m_kPositions;
    u32 m_uShots = 0;
    u32 m_uGoals = 0;
    u32 m_uCarrierTasks = 0;
    u32 m_uCarrierChanges = 0;
    u32 m_uStopState = 4;
    f32 m_fSeconds = 0.0f;
    std::map<std::string, u32> m_kCarrierTaskSteps;
    std::map<u32, u32> m_kActionKinds;
    std::string m_kErrors;
    u32 m_uBadStateChanges = 0;
};

// Where a run starts: the carrier's side and line-up index, and how far from the centre spot towards the goal his
// side attacks he has the ball.
struct OnBallStart
{
    u32 m_uSide;
    u32 m_uIndex;
    f32 m_fDepth;
    const char* m_pWhat;
};

OnBallOutcome PlayOnBall(u32 seed, const OnBallStart& start, f32 seconds)
{
    OnBallOutcome outcome;
    OnBallMatch game;
    // A match that did not set up has no players to read: the case ends here.
    const bool setUp = game.SetUp(seed);
    EXPECT_TRUE(setUp);
    if (!setUp || ::testing::Test::HasFatalFailure())
        return outcome;
    ZrMatchActivity& match = game.Match();
    ZrBallEntity& ball = *match.GetBall();
    // The ball with team 0's centre midfielder at the centre spot, everybody at his open-play place facing the
    // goal he attacks.
    ZrVec3 spot;
    ZrPitchUtility::Instance()->GetKickOffPosition(match.GetPitchId(), spot);
    ZrPlayerEntity* carrier = game.Player(start.m_uSide, start.m_uIndex);
    const ZrTeamComponent& own = game.Team(start.m_uSide);
    const f32 forward = own.GetAttackedGoal().m_fX > own.GetOwnGoal().m_fX ? 1.0f : -1.0f;
    carrier->SetTranslation(ZrVec3(spot.m_fX + forward * start.m_fDepth, spot.m_fY, 0.0f));
    ball.SetTranslation(carrier->GetTranslation());
    ball.SetOwnerPlayer(carrier);
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(carrier);
    ai->SetBallAttachment(ZrPlayerTasksComponent::BallLabel());
    game.Team(start.m_uSide).SetInPossession(true);
    game.Team(1 - start.m_uSide).SetInPossession(false);
    match.SetMatchState(4);
    game.PlaceForOpenPlay(carrier);
    for (u32 side = 0; side < 2; ++side)
        for (u32 i = 0; i < 11; ++i)
            game.Player(side, i)->GetTasksComponent()->ChooseDefaultTask(false);

    const u32 steps = u32(seconds / ONBALL_STEP + 0.5f);
    bool wasShot = false;
    ZrPlayerEntity* lastOwner = nullptr;
    const u32 startScore = match.GetTeam(0).m_uScore + match.GetTeam(1).m_uScore;
    for (u32 i = 0; i < steps; ++i) {
        game.Frame().Step();
        outcome.m_fSeconds += ONBALL_STEP;
        if (ball.IsShot() && !wasShot)
            ++outcome.m_uShots;
        wasShot = ball.IsShot();
        ZrPlayerEntity* owner = ball.GetOwnerPlayer();
        if (owner) {
            ++outcome.m_kCarrierTaskSteps[ZrTestMatchTaskName(owner)];
            if (owner != lastOwner)
                ++outcome.m_uCarrierChanges;
        }
        lastOwner = owner;
        const u32 state = match.GetMatchState();
        if (state != 4) {
            outcome.m_uStopState = state;
            break;
        }
    }
    outcome.m_uGoals = match.GetTeam(0).m_uScore + match.GetTeam(1).m_uScore - startScore;
    for (const ZrMatchAction& action : game.Frame().GetActions()->GetActions())
        ++outcome.m_kActionKinds[action.m_uKind];
    outcome.m_kActions = game.Frame().ActionLogBytes();
    outcome.m_kPositions = game.Positions();
    outcome.m_kErrors = game.Errors();
    outcome.m_uBadStateChanges = ZrTestCountIn(game.Warnings(), "Match State Change Bad");
    return outcome;
}

u32 OnBallKind(const OnBallOutcome& outcome, u32 kind)
{
    const auto found = outcome.m_kActionKinds.find(kind);
    return found == outcome.m_kActionKinds.end() ? 0u : found->second;
}

void DescribeOnBall(const OnBallStart& start, const OnBallOutcome& outcome)
{
    std::printf("%s: %.1f s, stop state %u, shots %u, goals %u, owner changes %u\n", start.m_pWhat, outcome.m_fSeconds,
                outcome.m_uStopState, outcome.m_uShots, outcome.m_uGoals, outcome.m_uCarrierChanges);
    for (const auto& entry : outcome.m_kCarrierTaskSteps)
        std::printf("  carrier in \"%s\": %u steps\n", entry.first.c_str(), entry.second);
    for (const auto& entry : outcome.m_kActionKinds)
        std::printf("  action %u: %u\n", entry.first, entry.second);
}
} // namespace

TEST(OnBallMatchTest, CarriersPassCarryAndShootByTheirOwnDecisionsAlikeEachRun)
{
    // The match's generators start from fixed states (RANDOMIZER_MATCH 1234): the starts vary the play.
    const OnBallStart starts[] = {
        {0, 6, 0.0f, "home centre midfielder at the centre spot"},
        {1, 7, 10.0f, "away centre midfielder 10 m into the home half"},
        {0, 9, 25.0f, "home forward 25 m into the away half"},
    };
    u32 shots = 0;
    for (const OnBallStart& start : starts) {
        SCOPED_TRACE(start.m_pWhat);
        const OnBallOutcome first = PlayOnBall(1234, start, 40.0f);
        DescribeOnBall(start, first);
        shots += first.m_uShots;
        EXPECT_GE(OnBallKind(first, 3), 1u) << "a completed pass";
        EXPECT_GE(OnBallKind(first, 11), 1u) << "a carry";
        EXPECT_GE(first.m_uCarrierChanges, 2u) << "the ball went from player to player";
        EXPECT_EQ(OnBallKind(first, ZrMatchAction::KIND_GOAL), first.m_uGoals) << "each goal is in the log";
        EXPECT_EQ(first.m_kErrors, "");
        EXPECT_EQ(first.m_uBadStateChanges, 0u);
        const OnBallOutcome second = PlayOnBall(1234, start, 40.0f);
        EXPECT_EQ(first.m_kActions, second.m_kActions) << "the same action log";
        EXPECT_EQ(first.m_kPositions, second.m_kPositions) << "the same positions";
    }
    EXPECT_GE(shots, 1u) << "shots on goal by the players' own decisions";
}

namespace
{
// A run the user orders in open play: who runs, where to, and how long play may wait for the ball to move on.
struct OrderedRunCase
{
    bool m_bCarrier;
    f32 m_fAhead;
    f32 m_fAcross;
    const char* m_pWhat;
};
} // namespace

TEST(OnBallMatchTest, AnOrderedRunEndsAndPlayGoesOnWhetherTheRunnerHasTheBallOrNot)
{
    const OrderedRunCase cases[] = {
        {true, 12.0f, 6.0f, "the carrier runs with the ball into space"},
        {true, 4.0f, 0.0f, "the carrier runs a few steps on"},
        {false, 15.0f, -8.0f, "a team-mate without the ball runs into space"},
        {false, 6.0f, 0.0f, "a team-mate without the ball runs a few steps on"},
    };
    for (const OrderedRunCase& c : cases) {
        SCOPED_TRACE(c.m_pWhat);
        OnBallMatch game;
        ASSERT_TRUE(game.SetUp(1234));
        ZrMatchActivity& match = game.Match();
        ZrBallEntity& ball = *match.GetBall();
        ZrVec3 spot;
        ZrPitchUtility::Instance()->GetKickOffPosition(match.GetPitchId(), spot);
        ZrPlayerEntity* carrier = game.Player(0, 6);
        const ZrTeamComponent& own = game.Team(0);
        const f32 forward = own.GetAttackedGoal().m_fX > own.GetOwnGoal().m_fX ? 1.0f : -1.0f;
        carrier->SetTranslation(ZrVec3(spot.m_fX, spot.m_fY, 0.0f));
        ball.SetTranslation(carrier->GetTranslation());
        ball.SetOwnerPlayer(carrier);
        ZrPlayerEntity::GetPlayerAiComponent(carrier)->SetBallAttachment(ZrPlayerTasksComponent::BallLabel());
        game.Team(0).SetInPossession(true);
        game.Team(1).SetInPossession(false);
        match.SetMatchState(4);
        game.PlaceForOpenPlay(carrier);
        for (u32 side = 0; side < 2; ++side)
            for (u32 i = 0; i < 11; ++i)
                game.Player(side, i)->GetTasksComponent()->ChooseDefaultTask(false);

        ZrPlayerEntity* runner = c.m_bCarrier ? carrier : game.Player(0, 9);
        const ZrVec3 from = runner->GetTranslation();
        const ZrVec3 point(from.m_fX + forward * c.m_fAhead, from.m_fY + c.m_fAcross, 0.0f);
        ZrPlayerTasksComponent& tasks = *runner->GetTasksComponent();
        tasks.OrderRun(point, true);
        ASSERT_TRUE(tasks.IsInFsmState(Task(TASK_ORDER_RUN)));
        EXPECT_TRUE(tasks.IsUserCommandActive()) << "his circle shows the command carried out";

        // The run ends within its time, and the ball leaves the man who held it when the run ended.
        constexpr f32 RUN_BOUND = 20.0f;
        constexpr f32 PLAY_ON_BOUND = 20.0f;
        f32 clock = 0.0f;
        f32 ended = -1.0f;
        ZrPlayerEntity* holderAtEnd = nullptr;
        ZrVec3 ballAtEnd;
        bool playedOn = false;
        while (clock < RUN_BOUND + PLAY_ON_BOUND && match.GetMatchState() == 4) {
            game.Frame().Step();
            clock += ONBALL_STEP;
            if (ended < 0.0f && !tasks.IsInFsmState(Task(TASK_ORDER_RUN))) {
                ended = clock;
                holderAtEnd = ball.GetOwnerPlayer();
                ballAtEnd = ball.GetTranslation();
                EXPECT_FALSE(tasks.IsRunOrder()) << "the order is over once his run is";
                EXPECT_FALSE(tasks.IsUserCommandActive()) << "his circle no longer shows the command";
                const ZrVec3 at = runner->GetTranslation();
                std::printf("%s: %.1f m short of his point, ball with %s\n", c.m_pWhat,
                            std::sqrt((at.m_fX - point.m_fX) * (at.m_fX - point.m_fX) +
                                      (at.m_fY - point.m_fY) * (at.m_fY - point.m_fY)),
                            holderAtEnd == runner ? "him" : holderAtEnd ? "another" : "nobody");
            }
            if (ended < 0.0f && clock > RUN_BOUND)
                break;
            if (ended >= 0.0f) {
                const ZrVec3 at = ball.GetTranslation();
                const f32 dx = at.m_fX - ballAtEnd.m_fX;
                const f32 dy = at.m_fY - ballAtEnd.m_fY;
                if (ball.GetOwnerPlayer() != holderAtEnd || dx * dx + dy * dy > 25.0f) {
                    playedOn = true;
                    break;
                }
            }
        }
        std::printf("%s: run ended at %.2f s, play went on by %.2f s, state %u\n", c.m_pWhat, ended, clock,
                    match.GetMatchState());
        EXPECT_GE(ended, 0.0f) << "the run ended within " << RUN_BOUND << " s";
        EXPECT_TRUE(playedOn || match.GetMatchState() != 4) << "the ball moved on or play stopped";
        EXPECT_EQ(game.Errors(), "");
    }
}
