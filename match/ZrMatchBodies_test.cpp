// Match players' bodies in a headless 3D match at fixed steps of 0.04 s with the generated animation database and
// positions files, nothing in the test moving anybody: the execution layer's gaits carry each player (at the data's
// speeds, turning as its steps say) into his kick-off place; a ball left free in open play is chased by the player
// his side's race picks, and the nearest player reaches it first and takes it; a ball lying still beside or behind
// a player sent for it is taken; the receiver of a pass to a point waits for it, moving towards it, and is his side's
// receiver once it leaves; a kick-off taker standing just short of his point, turned away, turns and takes it; two
// runs of one seed move everybody alike; nothing logs an error.
#include "tests/ZrHeadlessMatch.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestAnimatedMatch.h"
#include "tests/ZrTestMatchPlacing.h"

#include "animation/ZrIds.h"
#include "core/ZrLogger.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "scene/ZrFsmStateBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr f32 BODY_STEP = 0.04f;

class MatchBodies : public ZrTestAnimatedMatch
{
public:
    bool SetUp(u32 seed) { return ZrTestAnimatedMatch::SetUp(seed, BODY_STEP, true); }
    void Run(f32 seconds)
    {
        const u32 steps = u32(seconds / BODY_STEP + 0.5f);
        for (u32 i = 0; i < steps; ++i)
            m_kFrame.Step();
    }
};

struct BodiesOutcome
{
    std::vector<u8> m_kPositions;
    // The first player within 1 m of the free ball.
    ZrPlayerEntity* m_pFirstOwner = nullptr;
    ZrPlayerEntity* m_pNearest = nullptr;
};

BodiesOutcome PlayBodies(u32 seed, bool check)
{
    BodiesOutcome outcome;
    MatchBodies game;
    // A match that did not set up has no players to read: the case ends here.
    const bool setUp = game.SetUp(seed);
    EXPECT_TRUE(setUp);
    if (!setUp || ::testing::Test::HasFatalFailure())
        return outcome;
    ZrMatchActivity& match = game.Match();
    ZrBallEntity& ball = *match.GetBall();
    ZrVec3 spot;
    ZrPitchUtility::Instance()->GetKickOffPosition(match.GetPitchId(), spot);

    // The kick-off set-up: everybody walks or runs from where the match put him to his place.
    game.Team(0).SetInPossession(true);
    game.Team(1).SetInPossession(false);
    ball.SetTranslation(spot);
    match.SetMatchState(2);
    // Held: the kick-off's set-up alone (its taker would take it once both sides stand ready).
    match.m_bStartHold = true;
    std::vector<ZrVec3> starts;
    for (u32 side = 0; side < 2; ++side)
        for (u32 i = 1; i < 11; ++i)
            starts.push_back(game.Player(side, i)->GetTranslation());
    game.Run(25.0f);
    if (check) {
        u32 moved = 0;
        for (u32 side = 0; side < 2; ++side)
            for (u32 i = 1; i < 11; ++i) {
                ZrPlayerEntity* player = game.Player(side, i);
                SCOPED_TRACE(std::to_string(side) + "/" + std::to_string(i) + " " + ZrTestMatchTaskName(player));
                const ZrVec3 at = player->GetTranslation();
                EXPECT_LE(ZrPitchUtility::DistanceXY(at, player->GetTasksComponent()->GetMoveTarget()), 1.0f);
                if (ZrPitchUtility::DistanceXY(at, starts[side * 10 + i - 1]) > 3.0f)
                    ++moved;
            }
        EXPECT_GE(moved, 10u) << "the players walked to their places";
    }

    // Open play, the ball left free 9 m in front of team 0's right midfielder.
    const ZrTeamComponent& home = game.Team(0);
    const f32 forward = home.GetAttackedGoal().m_fX > home.GetOwnGoal().m_fX ? 1.0f : -1.0f;
    ZrPlayerEntity* midfielder = game.Player(0, 5);
    const ZrVec3 m = midfielder->GetTranslation();
    const ZrVec3 loose(m.m_fX + forward * 9.0f, m.m_fY, 0.11f);
    ball.SetTranslation(loose);
    f32 nearest = 1e9f;
    for (u32 side = 0; side < 2; ++side)
        for (u32 i = 0; i < 11; ++i) {
            const f32 d = ZrPitchUtility::DistanceXY(game.Player(side, i)->GetTranslation(), loose);
            if (d < nearest) {
                nearest = d;
                outcome.m_pNearest = game.Player(side, i);
            }
        }
    match.SetMatchState(4);
    const ZrVec3 before = outcome.m_pNearest->GetTranslation();
    for (u32 i = 0; i < u32(8.0f / BODY_STEP) && !outcome.m_pFirstOwner; ++i) {
        game.Run(BODY_STEP);
        for (u32 side = 0; side < 2 && !outcome.m_pFirstOwner; ++side)
            for (u32 p = 0; p < 11 && !outcome.m_pFirstOwner; ++p)
                if (ZrPitchUtility::DistanceXY(game.Player(side, p)->GetTranslation(), loose) < 1.0f)
                    outcome.m_pFirstOwner = game.Player(side, p);
    }
    const std::string task = outcome.m_pNearest ? ZrTestMatchTaskName(outcome.m_pNearest) : "";
    ZrPlayerEntity* owner = nullptr;
    for (u32 i = 0; i < u32(3.0f / BODY_STEP) && !owner; ++i) {
        game.Run(BODY_STEP);
        owner = ball.GetOwnerPlayer();
    }
    if (check) {
        EXPECT_EQ(outcome.m_pFirstOwner, outcome.m_pNearest) << "the nearest player reaches the free ball first";
        EXPECT_EQ(task, "run to the ball") << "his side's race sent him";
        EXPECT_EQ(owner, outcome.m_pNearest) << "and he takes it";
        if (owner) {
            EXPECT_EQ(owner->GetTasksComponent()->GetTeam()->IsInPossession(), true);
        }
        EXPECT_GT(ZrPitchUtility::DistanceXY(before, outcome.m_pNearest->GetTranslation()), 2.0f);
        EXPECT_EQ(game.Errors(), "");
    }
    game.Run(2.0f);
    outcome.m_kPositions = game.Positions();
    return outcome;
}
} // namespace

TEST(MatchBodiesTest, PlayersRunToTheirPlacesAndTheNearestTakesAFreeBallAlikeEachRun)
{
    const BodiesOutcome first = PlayBodies(5, true);
    ASSERT_FALSE(first.m_kPositions.empty());
    const BodiesOutcome second = PlayBodies(5, false);
    EXPECT_EQ(first.m_kPositions, second.m_kPositions);
}

namespace
{
// The length coordinate of a point measured from the side's own goal line towards the goal it attacks.
f32 DepthOf(const ZrTeamComponent& team, const ZrVec3& at)
{
    const f32 own = team.GetOwnGoal().m_fX;
    return team.GetAttackedGoal().m_fX > own ? at.m_fX - own : own - at.m_fX;
}
ZrVec3 AtDepth(const ZrTeamComponent& team, f32 depth, f32 width)
{
    const f32 own = team.GetOwnGoal().m_fX;
    const f32 sign = team.GetAttackedGoal().m_fX > own ? 1.0f : -1.0f;
    return ZrVec3(own + sign * depth, width, 0.0f);
}

struct DefendingOutcome
{
    std::vector<u8> m_kPositions;
};

// Side 1 defends with its back four level 25 m out, side 0's forwards 5 m beyond them and its midfielder with a free
// ball deep in his own half; side 1 plays the offside trap, and a midfielder of side 1 covers his team-mate who goes
// for a second ball in his half.
DefendingOutcome PlayDefending(u32 seed, bool check)
{
    DefendingOutcome outcome;
    MatchBodies game;
    // A match that did not set up has no players to read: the case ends here.
    const bool setUp = game.SetUp(seed);
    EXPECT_TRUE(setUp);
    if (!setUp || ::testing::Test::HasFatalFailure())
        return outcome;
    ZrMatchActivity& match = game.Match();
    ZrBallEntity& ball = *match.GetBall();
    ZrTeamComponent& defending = game.Team(1);
    ZrTeamComponent& attacking = game.Team(0);
    const f32 widths[4] = {-15.0f, -5.0f, 5.0f, 15.0f};
    for (u32 i = 0; i < 4; ++i)
        game.Player(1, 1 + i)->SetTranslation(AtDepth(defending, 25.0f, widths[i]));
    for (u32 i = 0; i < 4; ++i)
        game.Player(1, 5 + i)->SetTranslation(AtDepth(defending, 42.0f, widths[i]));
    game.Player(1, 9)->SetTranslation(AtDepth(defending, 60.0f, -5.0f));
    game.Player(1, 10)->SetTranslation(AtDepth(defending, 60.0f, 5.0f));
    game.Player(1, 0)->SetTranslation(AtDepth(defending, 2.0f, 0.0f));
    game.Player(0, 9)->SetTranslation(AtDepth(defending, 30.0f, -4.0f));
    game.Player(0, 10)->SetTranslation(AtDepth(defending, 30.0f, 4.0f));
    for (u32 i = 1; i < 9; ++i)
        game.Player(0, i)->SetTranslation(AtDepth(attacking, 20.0f + 2.0f * f32(i), widths[i % 4]));
    // Everybody faces the goal he attacks.
    for (u32 side = 0; side < 2; ++side) {
        const ZrTeamComponent& team = game.Team(side);
        const f32 angle = team.GetAttackedGoal().m_fX > team.GetOwnGoal().m_fX ? 0.0f : 3.14159265f;
        for (u32 i = 0; i < 11; ++i)
            game.Player(side, i)->SetRotationAngle(angle, 0.0f, 0.0f, 1.0f);
    }
    ball.SetTranslation(AtDepth(attacking, 20.0f, 22.0f));
    attacking.SetInPossession(true);
    defending.SetInPossession(false);
    match.SetMatchState(4);
    game.Run(0.2f);

    // The trap: the four defenders step up together while the line lies ahead of them.
    defending.PlayOffsideTrap();
    std::vector<f32> starts;
    for (u32 i = 1; i <= 4; ++i) {
        starts.push_back(DepthOf(defending, game.Player(1, i)->GetTranslation()));
        if (check) {
            EXPECT_EQ(ZrTestMatchTaskName(game.Player(1, i)), "order off side trap") << i;
        }
    }
    f32 widestSpread = 0.0f;
    u32 trapSteps = 0;
    for (u32 step = 0; step < u32(4.0f / BODY_STEP); ++step) {
        game.Run(BODY_STEP);
        f32 low = 1e9f, high = -1e9f;
        bool anyTrapping = false;
        for (u32 i = 1; i <= 4; ++i) {
            const f32 depth = DepthOf(defending, game.Player(1, i)->GetTranslation());
            low = std::min(low, depth);
            high = std::max(high, depth);
            anyTrapping = anyTrapping || ZrTestMatchTaskName(game.Player(1, i)) == "order off side trap";
        }
        if (anyTrapping) {
            widestSpread = std::max(widestSpread, high - low);
            ++trapSteps;
        }
    }
    if (check) {
        for (u32 i = 1; i <= 4; ++i) {
            ZrPlayerEntity* defender = game.Player(1, i);
            SCOPED_TRACE(std::to_string(i) + " " + ZrTestMatchTaskName(defender));
            EXPECT_GE(DepthOf(defending, defender->GetTranslation()) - starts[i - 1], 2.0f) << "he stepped up";
            EXPECT_NE(ZrTestMatchTaskName(defender), "order off side trap") << "the trap ended with the line behind him";
        }
        EXPECT_LE(widestSpread, 1.0f) << "the line stayed level";
        EXPECT_GT(trapSteps, 5u);
    }

    // A second ball 8 m ahead of side 1's midfielder: he goes for it, and his team-mate behind covers him from the
    // goal side.
    ZrPlayerEntity* going = game.Player(1, 6);
    ZrPlayerEntity* cover = game.Player(1, 7);
    // The ball out wide in side 1's half, nobody else within 15 m of it or of the two.
    const ZrVec3 second = AtDepth(defending, 48.0f, 24.0f);
    going->SetTranslation(AtDepth(defending, 40.0f, 24.0f));
    cover->SetTranslation(AtDepth(defending, 32.0f, 30.0f));
    for (u32 side = 0; side < 2; ++side)
        for (u32 i = 0; i < 11; ++i) {
            ZrPlayerEntity* other = game.Player(side, i);
            if (other == going || other == cover)
                continue;
            const ZrVec3 at = other->GetTranslation();
            if (ZrPitchUtility::DistanceXY(at, second) < 15.0f || ZrPitchUtility::DistanceXY(at, going->GetTranslation()) < 15.0f ||
                ZrPitchUtility::DistanceXY(at, cover->GetTranslation()) < 15.0f)
                other->SetTranslation(ZrVec3(at.m_fX, at.m_fY - 30.0f, 0.0f));
        }
    if (ZrPlayerEntity* owner = ball.GetOwnerPlayer())
        ZrPlayerEntity::GetPlayerAiComponent(owner)->ReleaseBallAndContinue();
    if (ball.GetOwnerPlayer())
        ball.SetOwnerPlayer(nullptr);
    ball.SetTranslation(ZrVec3(second.m_fX, second.m_fY, 0.11f));
    game.Run(BODY_STEP);
    for (u32 i = 0; i < 25 && ZrTestMatchTaskName(going) != "run to the ball"; ++i)
        game.Run(BODY_STEP);
    if (check) {
        EXPECT_EQ(ZrTestMatchTaskName(going), "run to the ball");
    }
    ZrPlayerTasksComponent& covering = *cover->GetTasksComponent();
    covering.ChangeTask(ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_COVER_INTERCEPT_POINT), false);
    covering.SetPassIncoming(true);
    const ZrVec3 coverStart = cover->GetTranslation();
    u32 coverSteps = 0;
    ZrVec3 coverPoint;
    for (u32 step = 0; step < u32(3.0f / BODY_STEP) && !ball.GetOwnerPlayer(); ++step) {
        game.Run(BODY_STEP);
        if (ZrTestMatchTaskName(cover) == "cover intercept point" && covering.GetCoveredTeamMate() == going) {
            ++coverSteps;
            coverPoint = covering.GetMoveTarget();
        }
    }
    if (check) {
        EXPECT_GT(coverSteps, 10u) << "he covered his team-mate";
        // Goal side of the ball, between 1.75 and 3.5 m from it.
        const f32 behind = DepthOf(defending, second) - DepthOf(defending, coverPoint);
        EXPECT_GE(ZrPitchUtility::DistanceXY(coverPoint, second), 1.7f);
        EXPECT_LE(ZrPitchUtility::DistanceXY(coverPoint, second), 3.6f);
        EXPECT_GT(behind, 1.0f);
        EXPECT_LT(ZrPitchUtility::DistanceXY(cover->GetTranslation(), coverPoint) + 3.0f,
                  ZrPitchUtility::DistanceXY(coverStart, coverPoint))
            << "he ran towards his cover point";
        EXPECT_EQ(ball.GetOwnerPlayer(), going) << "his team-mate took the ball";
        EXPECT_EQ(game.Errors(), "");
    }
    game.Run(1.0f);
    outcome.m_kPositions = game.Positions();
    return outcome;
}
} // namespace

TEST(MatchBodiesTest, TheBackLineStepsUpTogetherForTheOffsideTrapAlikeEachRun)
{
    const DefendingOutcome first = PlayDefending(5, true);
    ASSERT_FALSE(first.m_kPositions.empty());
    const DefendingOutcome second = PlayDefending(5, false);
    EXPECT_EQ(first.m_kPositions, second.m_kPositions);
}

namespace
{
// Where a still ball lies from the player sent for it: ahead of him and to his left (negative: behind, right).
struct LyingBallCase
{
    f32 m_fAhead;
    f32 m_fLeft;
    const char* m_pWhere;
};

struct LyingBallOutcome
{
    ZrPlayerEntity* m_pPlayer = nullptr;
    ZrPlayerEntity* m_pOwner = nullptr;
    std::string m_kTask;
    std::string m_kErrors;
};

// In a fresh match, side 1's midfielder stands 40 m from his goal facing the goal he attacks, everybody else 40 m
// across; he is sent for the ball, which is put down still where the case says. The owner after at most 5 s.
LyingBallOutcome PlayLyingBall(const LyingBallCase& c)
{
    LyingBallOutcome outcome;
    MatchBodies game;
    // A match that did not set up has no players to read: the case ends here.
    const bool setUp = game.SetUp(5);
    EXPECT_TRUE(setUp);
    if (!setUp || ::testing::Test::HasFatalFailure())
        return outcome;
    ZrMatchActivity& match = game.Match();
    ZrBallEntity& ball = *match.GetBall();
    ZrTeamComponent& team = game.Team(1);
    ZrPlayerEntity* player = game.Player(1, 6);
    outcome.m_pPlayer = player;
    const ZrVec3 start = AtDepth(team, 40.0f, 24.0f);
    for (u32 side = 0; side < 2; ++side)
        for (u32 i = 0; i < 11; ++i) {
            ZrPlayerEntity* other = game.Player(side, i);
            const ZrVec3 at = other->GetTranslation();
            if (other != player && ZrPitchUtility::DistanceXY(at, start) < 30.0f)
                other->SetTranslation(ZrVec3(at.m_fX, at.m_fY - 40.0f, 0.0f));
        }
    team.SetInPossession(true);
    game.Team(0).SetInPossession(false);
    match.SetMatchState(4);
    game.Run(0.2f);
    if (ZrPlayerEntity* owner = ball.GetOwnerPlayer())
        ZrPlayerEntity::GetPlayerAiComponent(owner)->ReleaseBallAndContinue();
    const f32 sign = team.GetAttackedGoal().m_fX > team.GetOwnGoal().m_fX ? 1.0f : -1.0f;
    player->SetTranslation(start);
    player->SetRotationAngle(sign > 0.0f ? 0.0f : 3.14159265f, 0.0f, 0.0f, 1.0f);
    // Sent for a ball far ahead first, so that he is on his run; then the ball lies still where the case says, with
    // no flight for a contact animation to be planned on.
    ball.Teleport(ZrVec3(start.m_fX + sign * 30.0f, start.m_fY, 0.11f));
    game.Run(BODY_STEP);
    player->GetTasksComponent()->GoForBall();
    const ZrVec3 at = player->GetTranslation();
    const ZrVec3 f = player->GetForward();
    ball.Teleport(ZrVec3(at.m_fX + f.m_fX * c.m_fAhead - f.m_fY * c.m_fLeft,
                         at.m_fY + f.m_fY * c.m_fAhead + f.m_fX * c.m_fLeft, 0.11f));
    game.Run(BODY_STEP);
    player->GetTasksComponent()->GoForBall();
    for (u32 step = 0; step < u32(5.0f / BODY_STEP) && !ball.GetOwnerPlayer(); ++step)
        game.Run(BODY_STEP);
    outcome.m_pOwner = ball.GetOwnerPlayer();
    outcome.m_kTask = ZrTestMatchTaskName(player);
    outcome.m_kErrors = game.Errors();
    return outcome;
}
} // namespace

// A free ball lying still, which no contact animation is planned for, is walked up to and taken: run at, he stopped
// steering at his gait's arrival distance (beyond his reach) and circled it for good, and the match never went on.
TEST(MatchBodiesTest, APlayerSentForAStillBallBesideOrBehindHimTakesIt)
{
    const LyingBallCase cases[] = {
        {-0.5f, 1.1f, "just behind him to his left"},
        {-0.5f, -1.1f, "just behind him to his right"},
        {0.0f, 1.3f, "beside him"},
        {2.0f, 2.0f, "ahead to his left"},
    };
    for (const LyingBallCase& c : cases) {
        const LyingBallOutcome outcome = PlayLyingBall(c);
        ASSERT_NE(outcome.m_pPlayer, nullptr);
        EXPECT_EQ(outcome.m_pOwner, outcome.m_pPlayer)
            << c.m_pWhere << ": he is still in \"" << outcome.m_kTask << "\"";
        EXPECT_EQ(outcome.m_kErrors, "") << c.m_pWhere;
    }
}

namespace
{
struct ShortPassOutcome
{
    ZrPlayerEntity* m_pPasser = nullptr;
    ZrPlayerEntity* m_pReceiver = nullptr;
    // The receiver's task once the pass is asked for, and the team's designated player when the ball leaves.
    std::string m_kReceiverTask;
    ZrPlayerEntity* m_pDesignated = nullptr;
    bool m_bKicked = false;
    // The receiver's distance to the pass's point when it is asked for, and his least one until the ball is owned
    // again (at most 8 s).
    f32 m_fStartDistance = 0.0f;
    f32 m_fLeastDistance = 0.0f;
    std::string m_kErrors;
};

// In a fresh match, side 1's midfielder holds the ball 40 m from his goal facing the goal he attacks, a team-mate
// 4.6 m behind him and 1.2 m to his left, everybody else 40 m across; he passes to the point 6 m ahead of the
// team-mate, 1.4 m ahead of himself (a forward option the pass search may rate best).
ShortPassOutcome PlayShortPassToPoint()
{
    ShortPassOutcome outcome;
    MatchBodies game;
    // A match that did not set up has no players to read: the case ends here.
    const bool setUp = game.SetUp(5);
    EXPECT_TRUE(setUp);
    if (!setUp || ::testing::Test::HasFatalFailure())
        return outcome;
    ZrMatchActivity& match = game.Match();
    ZrBallEntity& ball = *match.GetBall();
    ZrTeamComponent& team = game.Team(1);
    ZrPlayerEntity* passer = game.Player(1, 6);
    ZrPlayerEntity* receiver = game.Player(1, 8);
    outcome.m_pPasser = passer;
    outcome.m_pReceiver = receiver;
    const ZrVec3 start = AtDepth(team, 40.0f, 24.0f);
    for (u32 side = 0; side < 2; ++side)
        for (u32 i = 0; i < 11; ++i) {
            ZrPlayerEntity* other = game.Player(side, i);
            const ZrVec3 at = other->GetTranslation();
            if (other != passer && other != receiver && ZrPitchUtility::DistanceXY(at, start) < 30.0f)
                other->SetTranslation(ZrVec3(at.m_fX, at.m_fY - 40.0f, 0.0f));
        }
    team.SetInPossession(true);
    game.Team(0).SetInPossession(false);
    match.SetMatchState(4);
    game.Run(0.2f);
    if (ZrPlayerEntity* owner = ball.GetOwnerPlayer())
        ZrPlayerEntity::GetPlayerAiComponent(owner)->ReleaseBallAndContinue();
    const f32 sign = team.GetAttackedGoal().m_fX > team.GetOwnGoal().m_fX ? 1.0f : -1.0f;
    const f32 angle = sign > 0.0f ? 0.0f : 3.14159265f;
    const ZrVec3 mate(start.m_fX - sign * 4.6f, start.m_fY + sign * 1.2f, 0.0f);
    passer->SetTranslation(start);
    passer->SetRotationAngle(angle, 0.0f, 0.0f, 1.0f);
    receiver->SetTranslation(mate);
    receiver->SetRotationAngle(angle, 0.0f, 0.0f, 1.0f);
    receiver->GetTasksComponent()->ChooseDefaultTask(false);
    ball.Teleport(start);
    ball.SetOwnerPlayer(passer);
    ZrPlayerEntity::GetPlayerAiComponent(passer)->SetBallAttachment(ZrPlayerTasksComponent::BallLabel());
    passer->GetTasksComponent()->ChangeTask(ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_CONTROL_BALL), false);
    game.Run(BODY_STEP);
    ZrPlayerTasksComponent& tasks = *passer->GetTasksComponent();
    const ZrVec3 point(mate.m_fX + sign * 6.0f, mate.m_fY, 0.0f);
    tasks.SetPassCandidate(receiver, point, true, 0);
    EXPECT_TRUE(tasks.ChoosePass(false));
    outcome.m_kReceiverTask = ZrTestMatchTaskName(receiver);
    outcome.m_fStartDistance = ZrPitchUtility::DistanceXY(receiver->GetTranslation(), point);
    outcome.m_fLeastDistance = outcome.m_fStartDistance;
    for (u32 step = 0; step < u32(8.0f / BODY_STEP); ++step) {
        game.Run(BODY_STEP);
        outcome.m_fLeastDistance =
            std::min(outcome.m_fLeastDistance, ZrPitchUtility::DistanceXY(receiver->GetTranslation(), point));
        const ZrPlayerEntity* owner = ball.GetOwnerPlayer();
        if (!owner && !outcome.m_bKicked) {
            outcome.m_bKicked = true;
            outcome.m_pDesignated = team.GetReceiver();
        } else if (owner && outcome.m_bKicked) {
            break;
        }
    }
    outcome.m_kErrors = game.Errors();
    return outcome;
}
} // namespace

// The receiver of a pass to a point is told of it: when it is asked for he waits for it, moving towards where it
// goes, and when it leaves he is his side's receiver. He was never told, so he stood still; the passer, nearest to
// a short pass just ahead of himself, fetched it, chose the same pass again and again with nothing changed, and the
// half never ended.
TEST(MatchBodiesTest, TheReceiverOfAPassToAPointWaitsForItMovingTowardsItAndIsTheSidesReceiverOnceItLeaves)
{
    const ShortPassOutcome outcome = PlayShortPassToPoint();
    ASSERT_NE(outcome.m_pPasser, nullptr);
    EXPECT_EQ(outcome.m_kReceiverTask, "wait receive");
    EXPECT_TRUE(outcome.m_bKicked);
    EXPECT_EQ(outcome.m_pDesignated, outcome.m_pReceiver) << "the side's receiver when the ball left";
    EXPECT_LT(outcome.m_fLeastDistance, outcome.m_fStartDistance - 1.0f)
        << "from " << outcome.m_fStartDistance << " m to the pass's point";
    EXPECT_EQ(outcome.m_kErrors, "");
}

// A kick-off taker who stands a little short of his point behind the ball (closer than any gait carries him) turned
// away from the ball still gets ready and takes the kick-off; facing the ball he takes it as before.
TEST(MatchBodiesTest, AKickOffTakerStandingShortOfHisPointTurnedAwayStillTakesTheKickOff)
{
    struct Case
    {
        f32 m_fShort;
        f32 m_fTurn;
    };
    // Short of his point by 0.4 and 0.75 m; turned a quarter, three eighths and half a turn away from the ball.
    const Case CASES[] = {{0.4f, 0.0f}, {0.4f, 1.5707964f}, {0.4f, -2.3561945f}, {0.75f, 1.5707964f},
                          {0.4f, 3.14159265f}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::to_string(c.m_fShort) + " m, turned " + std::to_string(c.m_fTurn));
        MatchBodies game;
        ASSERT_TRUE(game.SetUp(1));
        ZrMatchActivity& match = game.Match();
        ZrVec3 spot;
        ZrPitchUtility::Instance()->GetKickOffPosition(match.GetPitchId(), spot);
        ZrTeamComponent& team = game.Team(0);
        team.SetInPossession(true);
        game.Team(1).SetInPossession(false);
        match.GetBall()->SetTranslation(spot);
        match.SetMatchState(2);
        match.m_bStartHold = true;
        game.Run(25.0f);
        ZrPlayerEntity* taker = team.GetKickOffTaker();
        ASSERT_NE(taker, nullptr);
        ASSERT_EQ(match.GetMatchState(), 2u);
        // On the line along the attack, his point 0.8 m behind the ball lies c.m_fShort ahead of him.
        const f32 forward = team.GetAttackedGoal().m_fX > team.GetOwnGoal().m_fX ? 1.0f : -1.0f;
        taker->SetTranslation(ZrVec3(spot.m_fX - forward * (0.8f + c.m_fShort), spot.m_fY, 0.0f));
        taker->SetRotationAngle((forward > 0.0f ? 0.0f : 3.14159265f) + c.m_fTurn, 0.0f, 0.0f, 1.0f);
        match.m_bStartHold = false;
        for (u32 i = 0; i < u32(10.0f / BODY_STEP) && match.GetMatchState() == 2u; ++i)
            game.Run(BODY_STEP);
        EXPECT_NE(match.GetMatchState(), 2u) << ZrTestMatchTaskName(taker);
        EXPECT_EQ(game.Errors(), "");
    }
}
