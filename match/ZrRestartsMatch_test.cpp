// A headless match whose players place the restarts (its substitutes seated on the benches): after a foul everyone
// is put for the free kick (the taker behind the ball, a wall of three 10.5 m from it, the rest of the other side
// clear of it) and the kick waits for both sides' readiness; a substitution at the next stoppage is walked through
// by the players' tasks (the substitute waits by the halfway line, the outgoing player leaves, the substitute comes
// on) and its stoppage ends by itself; the kick-off taker's task has the referee whistle the kick-off.
#include "tests/ZrHeadlessMatch.h"

#include "core/ZrLogger.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActionManager.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/helpers/ZrMatchHelperSettings.h"
#include "match/officials/ZrRefTaskComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "scene/ZrFsmStateBase.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
std::string TaskName(const ZrPlayerEntity* player)
{
    const ZrFsmStateBase* state = player->GetTasksComponent()->GetCurrentFsmState();
    return state ? state->GetName() : "";
}
} // namespace

TEST(RestartsMatchTest, AFoulsFreeKickWaitsForBothSidesPlacesAndASubstitutionEndsItsOwnStoppage)
{
    ZrHeadlessMatch frame;
    ASSERT_TRUE(frame.SetUp(1234, false, 0, false, BTV_GAMEDATA_BUILD_DIR));
    frame.SetStep(0.04f);
    frame.GetDecisions()->SetPlayersPlaceRestarts(true);
    ZrGiveFormationPlaces(*frame.GetMatch());
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrMatchActivity& match = *frame.GetMatch();
    ZrBallEntity& ball = *match.GetBall();
    // The substitutes sit on their benches' seats, beside the pitch.
    for (u32 side = 0; side < 2; ++side)
        for (u32 i = 11; i < 14; ++i) {
            const ZrPlayerEntity* sub = match.GetTeam(side).m_kPlayers[i].Get();
            EXPECT_GE(sub->GetTasksComponent()->GetBenchSeatIndex(), 0) << side << " " << i;
            EXPECT_LT(sub->GetTranslation().m_fY, -34.0f) << side << " " << i;
            EXPECT_TRUE(TaskName(sub) == "sit on bench" || TaskName(sub) == "is on bench") << TaskName(sub);
        }
    ASSERT_TRUE(ZrStepUntilMatchState(frame, 4, 5000));

    // Side 1 fouls 28 m from its goal line: a direct free kick for side 0 (17, 15, then 24).
    ZrPlayerEntity* fouler = match.GetTeam(1).m_kPlayers[6].Get();
    const f32 towards = match.GetTeamComponent(0)->GetAttackedGoal().m_fX > 0.0f ? 1.0f : -1.0f;
    const ZrVec3 foul(towards * 24.5f, 6.0f, 0.0f);
    ball.SetOwnerPlayer(nullptr);
    match.GetTeamComponent(0)->SetInPossession(true);
    match.GetTeamComponent(1)->SetInPossession(false);
    match.SetMatchState(17);
    match.RegisterFoul(fouler, foul);
    ASSERT_TRUE(ZrStepUntilMatchState(frame, 24, 3000));
    frame.Step();
    ZrTeamComponent* takers = match.GetTeamComponent(0);
    ZrPlayerEntity* taker = takers->GetRestartTaker();
    ASSERT_NE(taker, nullptr);
    EXPECT_EQ(taker->GetTeam(), 0u);
    const ZrVec3 spot = ball.GetTranslation();
    EXPECT_NEAR(spot.m_fX, foul.m_fX, 0.01f) << "the ball waits on the foul's spot";
    // Out of shooting range he passes: he stands at the short run-up's start behind the ball against his side's
    // attack; nobody of side 1 stands on the ball.
    EXPECT_NEAR(ZrPitchUtility::DistanceXY(taker->GetTranslation(), spot), g_fPlayerRunupDistShort, 0.05f);
    EXPECT_LT((taker->GetTranslation().m_fX - spot.m_fX) * towards, 0.0f);
    f32 nearest = 1000.0f;
    for (u32 i = 0; i < 11; ++i)
        nearest =
            std::fmin(nearest, ZrPitchUtility::DistanceXY(match.GetTeam(1).m_kPlayers[i]->GetTranslation(), spot));
    EXPECT_GT(nearest, 5.0f) << "the other side keeps clear of the free kick";
    // 28.6 m out at a slight angle: a wall of three, 10.5 m from the ball, waiting.
    ZrTeamComponent* defenders = match.GetTeamComponent(1);
    u32 wall = 0;
    u32 index = 0;
    u32 waiting = 0;
    for (u32 i = 0; i < 11; ++i) {
        ZrPlayerEntity* player = match.GetTeam(1).m_kPlayers[i].Get();
        if (!defenders->FindInWall(player, wall, index))
            continue;
        ++waiting;
        EXPECT_EQ(TaskName(player), "wait wall");
        EXPECT_NEAR(ZrPitchUtility::DistanceXY(player->GetTranslation(), spot), 10.5f, 1.3f);
    }
    EXPECT_EQ(wall, 3u);
    EXPECT_EQ(waiting, 3u);
    ASSERT_TRUE(ZrStepUntilMatchState(frame, 4, 2000));
    const std::vector<ZrMatchDecisionsDouble::PlacedRestart>& placed = frame.GetDecisions()->GetPlacedRestarts();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].m_uState, 24u);
    EXPECT_EQ(placed[0].m_pTaker, taker);
    EXPECT_LT(placed[0].m_fWait, 30.0f);
    EXPECT_EQ(taker->GetTasksComponent()->GetRunUpClass(), 0u);
    // The taker struck the free kick himself (his restart's closing action), to a team-mate.
    bool struck = false;
    for (const ZrMatchAction& action : frame.GetActions()->GetActions())
        struck = struck || (action.m_uKind == 55 && action.m_kPlayer.Get() == taker);
    EXPECT_TRUE(struck) << "the taker played the free kick";
    const ZrPlayerEntity* receiver = taker->GetTasksComponent()->GetTargetPlayer();
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(receiver->GetTeam(), 0u);

    // A substitution asked in play waits for the next stoppage: a throw-in.
    ZrPlayerEntity* incoming = match.GetTeam(0).m_kPlayers[11].Get();
    ZrPlayerEntity* outgoing = match.GetTeam(0).m_kPlayers[6].Get();
    ASSERT_EQ(incoming->GetLine(), 4u);
    const u32 outgoingLine = outgoing->GetLine();
    ASSERT_TRUE(match.RequestSubstitution(incoming, outgoing));
    ASSERT_TRUE(ZrStepUntilMatchState(frame, 4, 2000));
    ball.SetOwnerPlayer(nullptr);
    ball.SetLastToucher(match.GetTeam(1).m_kPlayers[3].Get());
    ball.SetTranslation(ZrVec3(0.0f, 36.0f, 0.11f));
    ASSERT_TRUE(ZrStepUntilMatchState(frame, 21, 500));
    frame.Step();
    EXPECT_EQ(TaskName(incoming), "sub on soon");
    EXPECT_EQ(TaskName(outgoing), "sub off");
    bool cameOn = false;
    u32 steps = 0;
    for (; steps < 3000 && match.GetMatchState() == 21; ++steps) {
        frame.Step();
        cameOn = cameOn || TaskName(incoming) == "sub on";
    }
    EXPECT_NE(match.GetMatchState(), 21u) << "the stoppage ended by itself";
    EXPECT_LT(f32(steps) * 0.04f, 30.0f);
    EXPECT_TRUE(cameOn);
    EXPECT_EQ(incoming->GetLine(), outgoingLine) << "the substitute takes the outgoing player's line";
    EXPECT_EQ(outgoing->GetLine(), 5u);
    EXPECT_TRUE(TaskName(incoming) == "attack" || TaskName(incoming) == "marking") << TaskName(incoming);
    bool reported = false;
    for (const ZrMatchAction& action : frame.GetActions()->GetActions())
        reported = reported || (action.m_uKind == 41 && action.m_kPlayer.Get() == incoming);
    EXPECT_TRUE(reported) << "the substitute's entry is in the action log";
    // Play goes on after the throw-in.
    ASSERT_TRUE(ZrStepUntilMatchState(frame, 4, 3000));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "Match State Change Bad"), 0u);
}

// Each placed restart is struck by its taker through the kicks of the pass calculation: a shot at the goal from a
// direct free kick in range, else a pass to a team-mate; play goes on.
TEST(RestartsMatchTest, EachPlacedRestartIsStruckByItsTakerToTheGoalOrATeamMate)
{
    struct Case
    {
        const char* m_pName;
        u32 m_uState;
        // The ball's spot: metres out from the attacked goal line, and across.
        f32 m_fOut;
        f32 m_fY;
        bool m_bShot;
    };
    static const Case CASES[] = {
        {"direct free kick in range", 24, 20.0f, 2.0f, true},
        {"direct free kick out of range", 24, 32.0f, 6.0f, false},
        {"indirect free kick", 26, 18.0f, -3.0f, false},
        {"corner", 28, 0.0f, 34.0f, false},
        {"goal kick", 27, 99.0f, 5.0f, false},
    };
    ZrHeadlessMatch frame;
    ASSERT_TRUE(frame.SetUp(1234, false, 0, false, BTV_GAMEDATA_BUILD_DIR));
    frame.SetStep(0.04f);
    frame.GetDecisions()->SetPlayersPlaceRestarts(true);
    ZrGiveFormationPlaces(*frame.GetMatch());
    ZrMatchActivity& match = *frame.GetMatch();
    ZrBallEntity& ball = *match.GetBall();
    ASSERT_TRUE(ZrStepUntilMatchState(frame, 4, 5000));
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.m_pName);
        ZrTeamComponent* team = match.GetTeamComponent(0);
        const f32 goalX = team->GetAttackedGoal().m_fX;
        const f32 t = goalX > 0.0f ? 1.0f : -1.0f;
        const size_t before = frame.GetDecisions()->GetPlacedRestarts().size();
        ball.SetOwnerPlayer(nullptr);
        team->SetInPossession(true);
        match.GetTeamComponent(1)->SetInPossession(false);
        ZrPitchUtility::Instance()->SetRestartPoint(match.GetPitchId(),
                                                    ZrVec3(goalX - t * c.m_fOut, c.m_fY, 0.0f));
        match.SetMatchState(c.m_uState);
        frame.Step();
        ASSERT_TRUE(ZrStepUntilMatchState(frame, 4, 2000));
        const std::vector<ZrMatchDecisionsDouble::PlacedRestart>& placed = frame.GetDecisions()->GetPlacedRestarts();
        ASSERT_EQ(placed.size(), before + 1);
        ZrPlayerEntity* taker = placed.back().m_pTaker;
        ASSERT_NE(taker, nullptr);
        EXPECT_EQ(placed.back().m_uState, c.m_uState);
        EXPECT_LT(placed.back().m_fWait, 30.0f);
        const ZrPlayerTasksComponent* tasks = taker->GetTasksComponent();
        const ZrVec3 aim = ball.GetPlayerVector();
        bool struck = false;
        for (const ZrMatchAction& action : frame.GetActions()->GetActions())
            struck = struck || (action.m_uKind == 55 && action.m_kPlayer.Get() == taker);
        EXPECT_TRUE(struck) << "the taker struck the ball himself";
        if (c.m_bShot) {
            EXPECT_NEAR(aim.m_fX, goalX, 1.5f);
            EXPECT_LT(std::fabs(aim.m_fY), 4.0f);
            EXPECT_EQ(tasks->GetTargetPlayer(), nullptr);
        } else {
            const ZrPlayerEntity* receiver = tasks->GetTargetPlayer();
            ASSERT_NE(receiver, nullptr);
            EXPECT_EQ(receiver->GetTeam(), 0u);
            EXPECT_NE(receiver, taker);
            EXPECT_LT(ZrPitchUtility::DistanceXY(aim, tasks->GetTargetPosition()), 0.5f);
        }
        if (c.m_uState == 27) {
            EXPECT_TRUE(taker->IsGoalkeeper()) << "the goalkeeper takes the goal kick";
        }
        // Back to open play for the next case.
        ASSERT_TRUE(ZrStepUntilMatchState(frame, 4, 5000));
        frame.Step();
    }
}

TEST(RestartsMatchTest, TheKickOffIsTakenByTheKickOffTakerWhoPassesToATeamMate)
{
    ZrHeadlessMatch frame;
    ASSERT_TRUE(frame.SetUp(1234, false, 0, false, BTV_GAMEDATA_BUILD_DIR));
    frame.SetStep(0.04f);
    frame.GetDecisions()->SetPlayersPlaceRestarts(true);
    frame.GetDecisions()->SetPlayersTakeKickOffs(true);
    ZrGiveFormationPlaces(*frame.GetMatch());
    ZrMatchActivity& match = *frame.GetMatch();
    ASSERT_TRUE(ZrStepUntilMatchState(frame, 2, 5000));
    const u32 side = match.GetTeamComponent(0)->IsInPossession() ? 0 : 1;
    ZrTeamComponent& team = *match.GetTeamComponent(side);
    ZrPlayerEntity* taker = team.GetKickOffTaker();
    ASSERT_NE(taker, nullptr);
    ZrRefTaskComponent* referee = match.GetRefereeTasks();
    ASSERT_NE(referee, nullptr);
    const u32 whistles = referee->GetWhistles();
    // His own task: behind the ball, then the pass (code 3) once both sides stand ready, and play (4) once it has
    // gone. The update he takes it in sends the referee to his whistle, which sounds once after its hold, in a step
    // that begins in state 2 (the kick-off waits for the referee's default task): the kick-off's sound.
    bool walked = false;
    u32 stateAtWhistle = 99;
    for (u32 i = 0; i < 3000 && match.GetMatchState() != 4; ++i) {
        const u32 state = match.GetMatchState();
        frame.Step();
        if (!walked && TaskName(taker) == "ready to do kickoff") {
            walked = true;
            EXPECT_TRUE(referee->IsInFsmState(ZrRefTaskComponent::BlowWhistleState())) << "the taker sent him";
            EXPECT_EQ(referee->GetWhistles(), whistles) << "the sound waits for its hold";
        }
        if (stateAtWhistle == 99 && referee->GetWhistles() > whistles)
            stateAtWhistle = state;
    }
    EXPECT_TRUE(walked);
    ASSERT_EQ(match.GetMatchState(), 4u);
    EXPECT_EQ(referee->GetWhistles(), whistles + 1) << "one whistle for the kick-off";
    EXPECT_EQ(stateAtWhistle, 2u);
    EXPECT_STREQ(ZrRefTaskComponent::GetWhistleEvent(stateAtWhistle), "REFEREE_START");
    // The clock runs from the kick-off.
    const f32 clock = match.GetMatchClock();
    for (u32 i = 0; i < 50; ++i)
        frame.Step();
    EXPECT_GT(match.GetMatchClock(), clock);
    const std::vector<ZrMatchDecisionsDouble::Change>& changes = frame.GetDecisions()->GetChanges();
    bool kickedOff = false;
    for (const ZrMatchDecisionsDouble::Change& change : changes)
        kickedOff = kickedOff || (change.m_uState == 3 && change.m_uPrevious == 2) ||
                    (change.m_uState == 4 && change.m_uPrevious == 3);
    EXPECT_TRUE(kickedOff);
    bool kickOffAction = false;
    for (const ZrMatchAction& action : frame.GetActions()->GetActions())
        kickOffAction = kickOffAction || (action.m_uKind == 28 && action.m_kPlayer.Get() == taker);
    EXPECT_TRUE(kickOffAction) << "the taker's kick-off pass";
    const ZrPlayerEntity* receiver = taker->GetTasksComponent()->GetTargetPlayer();
    ASSERT_NE(receiver, nullptr);
    EXPECT_NE(receiver, taker);
    EXPECT_EQ(receiver->GetTeam(), side);
}
