// Defending in a headless 3D match at fixed steps of 0.04 s with the generated animation database, everybody else at
// his open-play place: a forward with the ball in front of the goal shoots at once, the keeper goes into a save state
// and his movement into a save, and the shot ends caught, parried or in the goal, alike for one seed; a carrier
// challenged by his marker dribbles on with the ball towards his point and the marker's tackle is decided on his way.
// (Each run sets up the whole stadium match, hence several seconds.)
#include "tests/ZrHeadlessMatch.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestAnimatedMatch.h"
#include "tests/ZrTestMatchPlacing.h"

#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ZrTackleDribblingComponent.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace ZrMatchPlayerStates;

constexpr f32 DEFENDING_STEP = 0.04f;

struct KeeperRun
{
    std::set<std::string> m_kKeeperTasks;
    bool m_bSaveMovement = false;
    bool m_bShot = false;
    u32 m_uSaves = 0;
    bool m_bCaught = false;
    bool m_bHeldState = false;
    u32 m_uGoals = 0;
    u32 m_uStopState = 4;
    f32 m_fSeconds = 0.0f;
    std::vector<u8> m_kPositions;
    std::string m_kErrors;
    u32 m_uBadStateChanges = 0;
};

// Side 0's forward at the distance from the goal side 0 attacks, sideways by the offset, shoots at once.
KeeperRun PlayShotAtKeeper(f32 distance, f32 offset, f32 seconds)
{
    KeeperRun run;
    ZrTestAnimatedMatch game;
    const bool setUp = game.SetUp(1234, DEFENDING_STEP, true);
    EXPECT_TRUE(setUp);
    if (!setUp)
        return run;
    ZrMatchActivity& match = game.Match();
    ZrBallEntity& ball = *match.GetBall();
    ZrTeamComponent& own = game.Team(0);
    ZrTeamComponent& other = game.Team(1);
    const ZrVec3 goal = own.GetAttackedGoal();
    const f32 forward = goal.m_fX > own.GetOwnGoal().m_fX ? 1.0f : -1.0f;
    ZrPlayerEntity* shooter = game.Player(0, 9);
    ZrPlayerEntity* keeper = other.GetGoalkeeper();
    EXPECT_NE(keeper, nullptr);
    if (!keeper)
        return run;
    game.PlaceForOpenPlay(shooter);
    shooter->SetTranslation(ZrVec3(goal.m_fX - forward * distance, goal.m_fY + offset, 0.0f));
    // Nobody of the defending side but the keeper between the shooter and the goal.
    for (u32 i = 0; i < 11; ++i) {
        ZrPlayerEntity* player = game.Player(1, i);
        if (player != keeper && std::fabs(player->GetTranslation().m_fX - goal.m_fX) < distance + 3.0f)
            player->SetTranslation(ZrVec3(goal.m_fX - forward * (distance + 8.0f), player->GetTranslation().m_fY, 0.0f));
    }
    ball.SetTranslation(shooter->GetTranslation());
    ball.SetOwnerPlayer(shooter);
    ZrPlayerEntity::GetPlayerAiComponent(shooter)->SetBallAttachment(ZrPlayerTasksComponent::BallLabel());
    own.SetInPossession(true);
    other.SetInPossession(false);
    match.SetMatchState(4);
    for (u32 side = 0; side < 2; ++side)
        for (u32 i = 0; i < 11; ++i)
            game.Player(side, i)->GetTasksComponent()->ChooseDefaultTask(false);
    EXPECT_TRUE(shooter->GetTasksComponent()->GoToShoot(false));

    const ZrPlayerAiComponent* keeperAi = ZrPlayerEntity::GetPlayerAiComponent(keeper);
    const ZrPlayerTasksComponent* keeperTasks = keeper->GetTasksComponent();
    const u32 startScore = match.GetTeam(0).m_uScore + match.GetTeam(1).m_uScore;
    const u32 steps = u32(seconds / DEFENDING_STEP + 0.5f);
    for (u32 i = 0; i < steps; ++i) {
        game.Frame().Step();
        run.m_fSeconds += DEFENDING_STEP;
        run.m_bShot = run.m_bShot || ball.IsShot();
        run.m_kKeeperTasks.insert(ZrTestMatchTaskName(keeper));
        run.m_bSaveMovement = run.m_bSaveMovement || keeperAi->IsInFsmState(Ai(AI_DOING_A_SAVE)) ||
                              keeperAi->IsInFsmState(Ai(AI_DOING_A_SAVE_FROM_A_CROSS_BALL));
        run.m_bCaught = run.m_bCaught || (ball.GetOwnerPlayer() == keeper &&
                                          keeperAi->GetBallAttachment() == ZrPlayerTasksComponent::BallInHandsLabel());
        const u32 state = match.GetMatchState();
        run.m_bHeldState = run.m_bHeldState || state == 6;
        if (state != 4 && state != 6) {
            run.m_uStopState = state;
            break;
        }
        // Caught and played on, or parried away: the shot is over.
        if (run.m_bHeldState && state == 4)
            break;
    }
    run.m_uSaves = keeperTasks->GetSaveCount();
    run.m_uGoals = match.GetTeam(0).m_uScore + match.GetTeam(1).m_uScore - startScore;
    run.m_kPositions = game.Positions();
    run.m_kErrors = game.Errors();
    run.m_uBadStateChanges = ZrTestCountIn(game.Warnings(), "Match State Change Bad");
    return run;
}

void DescribeKeeperRun(const KeeperRun& run)
{
    std::printf("%.2f s, shot %d, save movement %d, saves %u, caught %d, held %d, goals %u, stop %u; keeper in:",
                run.m_fSeconds, run.m_bShot, run.m_bSaveMovement, run.m_uSaves, run.m_bCaught, run.m_bHeldState,
                run.m_uGoals, run.m_uStopState);
    for (const std::string& task : run.m_kKeeperTasks)
        std::printf(" \"%s\"", task.c_str());
    std::printf("\n");
}
} // namespace

TEST(DefendingMatchTest, AShotOnTargetIsMetByTheKeepersSaveAndEndsCaughtParriedOrInTheGoalAlikeEachRun)
{
    const struct
    {
        f32 m_fDistance;
        f32 m_fOffset;
    } starts[] = {{16.0f, 0.0f}, {20.0f, 4.0f}, {24.0f, -3.0f}, {35.0f, 0.0f}};
    // The near shots beat him before he is down (his late save leaves a ball in the net alone); the long one he meets.
    u32 saves = 0;
    for (const auto& start : starts) {
        SCOPED_TRACE(testing::Message() << start.m_fDistance << " m out, " << start.m_fOffset << " m aside");
        const KeeperRun first = PlayShotAtKeeper(start.m_fDistance, start.m_fOffset, 8.0f);
        DescribeKeeperRun(first);
        ASSERT_TRUE(first.m_bShot) << "the forward shot";
        EXPECT_TRUE(first.m_kKeeperTasks.count("cross save") + first.m_kKeeperTasks.count("save") > 0)
            << "the keeper went into a save state";
        EXPECT_TRUE(first.m_bSaveMovement) << "and his movement into a save";
        EXPECT_TRUE(first.m_uSaves > 0 || first.m_uGoals > 0 || first.m_uStopState != 4)
            << "the shot ended: saved, scored or out of play";
        if (first.m_bCaught) {
            EXPECT_TRUE(first.m_bHeldState) << "a caught ball holds play";
        }
        saves += first.m_uSaves;
        EXPECT_EQ(first.m_kErrors, "");
        EXPECT_EQ(first.m_uBadStateChanges, 0u);
        const KeeperRun second = PlayShotAtKeeper(start.m_fDistance, start.m_fOffset, 8.0f);
        EXPECT_EQ(first.m_kPositions, second.m_kPositions) << "the same positions";
        EXPECT_EQ(first.m_uSaves, second.m_uSaves);
    }
    EXPECT_GE(saves, 1u) << "the keeper saved at least one of the shots";
}

TEST(DefendingMatchTest, AChallengedCarrierDribblesOnWithTheBallAndTheMarkersTackleIsDecidedOnHisWay)
{
    ZrTestAnimatedMatch game;
    ASSERT_TRUE(game.SetUp(1234, DEFENDING_STEP, true));
    ZrMatchActivity& match = game.Match();
    ZrBallEntity& ball = *match.GetBall();
    ZrTeamComponent& own = game.Team(0);
    const f32 forward = own.GetAttackedGoal().m_fX > own.GetOwnGoal().m_fX ? 1.0f : -1.0f;
    ZrPlayerEntity* carrier = game.Player(0, 6);
    ZrPlayerEntity* marker = game.Player(1, 6);
    game.PlaceForOpenPlay(carrier);
    carrier->SetTranslation(ZrVec3(0.0f, 10.0f, 0.0f));
    marker->SetTranslation(ZrVec3(forward * 4.0f, 10.0f, 0.0f));
    marker->SetRotationAngle(forward > 0.0f ? 3.14159265f : 0.0f, 0.0f, 0.0f, 1.0f);
    ball.SetTranslation(carrier->GetTranslation());
    ball.SetOwnerPlayer(carrier);
    ZrPlayerAiComponent* carrierAi = ZrPlayerEntity::GetPlayerAiComponent(carrier);
    ZrPlayerAiComponent* markerAi = ZrPlayerEntity::GetPlayerAiComponent(marker);
    carrierAi->SetBallAttachment(ZrPlayerTasksComponent::BallLabel());
    own.SetInPossession(true);
    game.Team(1).SetInPossession(false);
    match.SetMatchState(4);
    for (u32 side = 0; side < 2; ++side)
        for (u32 i = 0; i < 11; ++i)
            game.Player(side, i)->GetTasksComponent()->ChooseDefaultTask(false);
    ZrPlayerTasksComponent* carrierTasks = carrier->GetTasksComponent();
    ZrTackleDribblingComponent* duel = ZrTackleDribblingComponent::FindInActivity(&match);
    ASSERT_NE(duel, nullptr);
    game.Frame().Step();
    // The pair named by hand: the duel tracks the carrier and the marker his tasks name.
    carrierTasks->SetMarkedBy(marker);
    duel->Step(match.GetActivityTime(), DEFENDING_STEP);
    ASSERT_EQ(duel->GetAttacker(true), carrier);
    ASSERT_EQ(duel->GetDefender(true), marker);
    ASSERT_TRUE(duel->StartDuel(false));
    ASSERT_TRUE(markerAi->RequestTackleChallenge(carrier, true));
    marker->GetTasksComponent()->ChangeTask(Task(TASK_WAIT_TACKLE_CHALLENGE_MATCH), false);
    ASSERT_TRUE(carrierAi->RequestDribble(marker, true, ZrVec3(forward * 12.0f, 10.0f, 0.0f)));
    carrierTasks->ChangeTask(Task(TASK_WAIT_DRIBBLING), false);
    const f32 x0 = carrier->GetTranslation().m_fX;
    f32 dribbled = 0.0f;
    bool decided = false, held = true;
    for (u32 step = 0; step < 75 && duel->IsDuelActive(); ++step) {
        game.Frame().Step();
        if (carrierAi->IsInFsmState(Ai(AI_DOING_A_DRIBBLING))) {
            dribbled = forward * (carrier->GetTranslation().m_fX - x0);
            held = held && ball.GetOwnerPlayer() == carrier;
        }
        const ZrTackleDribblingComponent::Meeting* meeting = duel->GetMeetingPoint();
        decided = decided || (meeting && meeting->m_iTackleNow != 0);
    }
    std::printf("dribbled %.2f m, tackle decided %d\n", dribbled, decided);
    EXPECT_GT(dribbled, 0.5f) << "he ran on towards his point in the dribble";
    EXPECT_TRUE(held) << "with the ball at his feet";
    EXPECT_TRUE(decided) << "the marker's tackle was decided while he ran";
    EXPECT_EQ(game.Errors(), "");
}
