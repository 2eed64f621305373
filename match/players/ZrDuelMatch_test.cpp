// Duels in play: a match level with its activity (which makes the duel component), the action log and the officials;
// 200 placed runs of a carrier running at a marker of equal skills, 0.04 s steps, the match randomizer at 1234.
// The carrier's steps are played by the test (nothing moves a match player's body yet); the two AI states ask the duel
// component and carry out its outcome. Every duel ends in one of the five outcomes, the attacker wins 40 to 60 % of
// the contests, fouls come only from contests the defender wins and each reaches the log and the officials once, and
// a second pass of the same seed gives the same outcomes in the same order.
#include "match/players/ZrTackleDribblingComponent.h"

#include "core/ZrRandomizer.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActionManager.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrOfficialsComponent.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "scene/ZrModel.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestMatchLevel.h"
#include "tests/ZrTestPitches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using namespace ZrMatchPlayerStates;
using Duel = ZrTackleDribblingComponent;

struct DuelRunResult
{
    i32 m_iOutcome = 0;
    u32 m_uFouls = 0;
    u32 m_uLoggedFouls = 0;
    bool m_bOfficialsTold = false;
    u32 m_uSteps = 0;
};

class DuelMatchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ASSERT_TRUE(ZrTestLoadBundledPitches(m_kDocuments));
        ZrRandomizer::SeedAll();
    }
    void TearDown() override { ZrPitchUtility::DestroyInstance(); }

    ZrPlayerEntity* Add(ZrMatchActivity& match, u32 side, const ZrVec3& at, const ZrVec3& facing,
                        std::vector<ZrRefPtr<ZrPlayerEntity>>& players, std::vector<ZrRefPtr<ZrModel>>& models)
    {
        ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
        EXPECT_TRUE(player->PostCreate());
        player->SetLine(2);
        EXPECT_TRUE(match.AddPlayerToTeam(player.Get(), side));
        models.emplace_back(new ZrModel());
        EXPECT_TRUE(player->SetSceneObject(models.back().Get()));
        player->SetTranslation(at);
        ZrMat3 rotation;
        rotation.FromAxisAngle(facing.m_fX < 0.0f ? 3.14159265f : 0.0f, ZrVec3(0.0f, 0.0f, 1.0f));
        player->SetRotation(rotation);
        player->SetMode(ZrPlayerEntity::MODE_MATCH);
        players.push_back(player);
        return player.Get();
    }

    // The match on the big pitch, the first side playing up-field, in play with its ball.
    ::testing::AssertionResult StartPlay(ZrMatchActivity& match, ZrRefPtr<ZrBallEntity>& ball,
                                         std::vector<ZrRefPtr<ZrModel>>& models)
    {
        match.GetTeamComponent(0)->SetupEnds(ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-52.5f, 0.0f, 0.0f),
                                             ZrVec3(1.0f, 0.0f, 0.0f), true);
        match.GetTeamComponent(1)->SetupEnds(ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(52.5f, 0.0f, 0.0f),
                                             ZrVec3(-1.0f, 0.0f, 0.0f), false);
        match.SetPitchId(ZrLabel8("BigPitch"));
        ball = new ZrBallEntity();
        models.emplace_back(new ZrModel());
        const bool placed = ball->SetSceneObject(models.back().Get());
        match.SetBall(ball.Get());
        match.SetMatchState(4);
        return placed ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "the ball takes no model";
    }

    // The carrier on the ball marked by the challenger, both AIs knowing the ball: the match's duel (null: none).
    Duel* Mark(ZrMatchActivity& match, ZrBallEntity* ball, ZrPlayerEntity* carrier, ZrPlayerEntity* challenger,
               ZrPlayerAiComponent* (&ai)[2])
    {
        ai[0] = ZrPlayerEntity::GetPlayerAiComponent(carrier);
        ai[1] = ZrPlayerEntity::GetPlayerAiComponent(challenger);
        for (ZrPlayerAiComponent* a : ai)
            a->SetBall(ball);
        ball->SetOwnerPlayer(carrier);
        ai[0]->SetBallAttachment(ZrPlayerTasksComponent::BallLabel());
        carrier->GetTasksComponent()->SetMarkedBy(challenger);
        return Duel::FindInActivity(&match);
    }

    // One placed run: the carrier at x0 runs at the marker 4 m ahead until the duel ends or 3 s pass.
    DuelRunResult Run(f32 x0, f32 y0)
    {
        DuelRunResult result;
        ZrTestMatchLevel level;
        ZrRefPtr<ZrMatchActionManager> actions(new ZrMatchActionManager());
        EXPECT_TRUE(level.m_kLevel->AttachComponent(actions.Get()));
        ZrMatchActivity& match = *level.m_kActivity;
        std::vector<ZrRefPtr<ZrPlayerEntity>> players;
        std::vector<ZrRefPtr<ZrModel>> models;
        ZrRefPtr<ZrBallEntity> ball;
        EXPECT_TRUE(StartPlay(match, ball, models));
        ZrPlayerEntity* attacker = Add(match, 0, ZrVec3(x0, y0, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), players, models);
        ZrPlayerEntity* defender =
            Add(match, 1, ZrVec3(x0 + 4.0f, y0, 0.0f), ZrVec3(-1.0f, 0.0f, 0.0f), players, models);
        ZrPlayerAiComponent* ai[2] = {};
        Duel* duel = Mark(match, ball.Get(), attacker, defender, ai);
        EXPECT_NE(duel, nullptr);
        if (!duel)
            return result;
        f32 now = 1.0f;
        duel->Step(now, 0.04f);
        ai[0]->SetGait(1);
        EXPECT_TRUE(duel->StartDuel(false));
        for (ZrPlayerAiComponent* a : ai)
            a->SetStepTimes(now, 0.04f);
        EXPECT_TRUE(ai[0]->RequestDribble(defender, true, ZrVec3(x0 + 30.0f, y0, 0.0f)));
        EXPECT_TRUE(ai[1]->RequestTackleChallenge(attacker, true));
        for (u32 step = 0; step < 75 && duel->IsDuelActive(); ++step) {
            now += 0.04f;
            // The stand-in for the carrier's run: 2 m/s with the ball half a metre ahead.
            const ZrVec3 at = attacker->GetTranslation();
            attacker->SetTranslation(ZrVec3(at.m_fX + 0.08f, at.m_fY, 0.0f));
            ball->SetTranslation(ZrVec3(at.m_fX + 0.58f, at.m_fY, 0.0f));
            duel->Step(now, 0.04f);
            for (ZrPlayerAiComponent* a : ai) {
                a->SetStepTimes(now, 0.04f);
                a->StepCurrentState();
            }
            result.m_uSteps = step + 1;
        }
        result.m_iOutcome = ai[1]->GetLastDuelOutcome();
        result.m_uFouls = duel->GetFoulCount();
        for (const ZrMatchAction& action : actions->GetActions())
            if (action.m_uKind == 34 && action.m_kPlayer.Get() == defender)
                ++result.m_uLoggedFouls;
        const ZrOfficialsComponent* officials = match.GetOfficials();
        result.m_bOfficialsTold = officials && officials->GetFoulingPlayer() == defender;
        level.m_kLevel->DetachAll();
        return result;
    }

    std::vector<DuelRunResult> RunAll()
    {
        g_kRandomizerMatch.SetState(1234);
        std::vector<DuelRunResult> results;
        for (u32 i = 0; i < 200; ++i)
            results.push_back(Run(-20.0f + 0.1f * f32(i % 50), -15.0f + 7.5f * f32(i / 50)));
        return results;
    }

    ZrTestXmlDocumentsScope m_kDocuments;
};
} // namespace

TEST_F(DuelMatchTest, PlacedDuelsOfEqualSkillsEndInTheirOutcomesFairlyAndAlikeForOneSeed)
{
    const std::vector<DuelRunResult> first = RunAll();
    u32 attackerWins = 0, contests = 0;
    for (const DuelRunResult& r : first) {
        ASSERT_GE(r.m_iOutcome, Duel::OUTCOME_BALL_WON) << r.m_uSteps;
        ASSERT_LE(r.m_iOutcome, Duel::OUTCOME_DEFENDER_RUNS_ON);
        ++contests;
        const bool attackerWon =
            r.m_iOutcome == Duel::OUTCOME_ATTACKER_THROUGH || r.m_iOutcome == Duel::OUTCOME_DEFENDER_FALLS;
        attackerWins += attackerWon ? 1u : 0u;
        if (r.m_iOutcome == Duel::OUTCOME_FOUL) {
            EXPECT_EQ(r.m_uFouls, 1u);
            EXPECT_EQ(r.m_uLoggedFouls, 1u);
            EXPECT_TRUE(r.m_bOfficialsTold);
        } else {
            EXPECT_EQ(r.m_uFouls, 0u);
            EXPECT_EQ(r.m_uLoggedFouls, 0u);
            EXPECT_FALSE(r.m_bOfficialsTold);
        }
    }
    EXPECT_GE(attackerWins * 100, contests * 40);
    EXPECT_LE(attackerWins * 100, contests * 60);

    const std::vector<DuelRunResult> second = RunAll();
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(second[i].m_iOutcome, first[i].m_iOutcome) << i;
        EXPECT_EQ(second[i].m_uSteps, first[i].m_uSteps) << i;
    }
}

// Before a tackle is due the challenger approaches: busy (his state locked) he ends his duel state and continues;
// free and behind the carrier he sprints for the point 1.3 m ahead of him, pushed on by the chase offsets (2 m
// along, 0.6 m to the challenger's side), not at the carrier himself.
TEST_F(DuelMatchTest, TheChallengerBeforeTheTackleEndsWhenBusyAndElseChasesAPointAheadOfTheCarrier)
{
    for (const bool busy : {true, false}) {
        SCOPED_TRACE(busy ? "busy" : "free");
        ZrTestMatchLevel level;
        ZrMatchActivity& match = *level.m_kActivity;
        std::vector<ZrRefPtr<ZrPlayerEntity>> players;
        std::vector<ZrRefPtr<ZrModel>> models;
        ZrRefPtr<ZrBallEntity> ball;
        ASSERT_TRUE(StartPlay(match, ball, models));
        // The carrier at the centre facing up-field, the challenger 3 m behind him facing the same way.
        ZrPlayerEntity* carrier = Add(match, 0, ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), players, models);
        ZrPlayerEntity* challenger =
            Add(match, 1, ZrVec3(-3.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), players, models);
        ZrPlayerAiComponent* ai[2] = {};
        Duel* duel = Mark(match, ball.Get(), carrier, challenger, ai);
        ASSERT_NE(duel, nullptr);
        f32 now = 1.0f;
        duel->Step(now, 0.04f);
        ASSERT_TRUE(duel->StartDuel(false));
        ASSERT_TRUE(ai[1]->RequestTackleChallenge(carrier, true));
        const Duel::Meeting* meeting = duel->GetMeetingPoint();
        ASSERT_TRUE(!meeting || meeting->m_iTackleNow == 0) << "no tackle due yet";
        ASSERT_TRUE(!meeting || meeting->m_vPosition.m_fX == Duel::UNSET) << "no tackle point yet";
        if (busy)
            ai[1]->SetCurrentStateLocked(true);
        for (u32 step = 0; step < (busy ? 1u : 25u); ++step) {
            now += 0.04f;
            ai[1]->SetStepTimes(now, 0.04f);
            ai[1]->StepCurrentState();
        }
        if (busy) {
            EXPECT_TRUE(ai[1]->IsInFsmState(Ai(AI_CONTINUING_WITH_SPEED_AND_DIRECTION)))
                << ai[1]->GetCurrentFsmState()->GetName();
            EXPECT_FALSE(ai[1]->IsCurrentStateLocked());
        } else {
            EXPECT_TRUE(ai[1]->IsInFsmState(Ai(AI_DOING_A_TACKLE_CHALLENGE)));
            EXPECT_EQ(ai[1]->GetCurrentAction(), ZrLabel8("SPRINT"));
            const ZrVec3 aim(g_fMatchTacklingTackledistanceAverage + g_fMatchTacklingChaseattackerForwardoffset,
                             g_fMatchTacklingChaseattackerSideoffset, 0.0f);
            EXPECT_NEAR(ai[1]->GetSignedAngleToPoint(aim), 0.0f, 0.02f);
            EXPECT_GT(std::fabs(ai[1]->GetSignedAngleToPoint(carrier->GetTranslation())), 0.05f);
        }
        level.m_kLevel->DetachAll();
    }
}

// A challenged carrier takes the duel along his way only while that way stays on the pitch: facing the goal line from
// a metre inside it he is refused (the dribble would stop at its first wait, and begun again at each decision it held
// him there for good), facing up-field he dribbles.
TEST_F(DuelMatchTest, AChallengedCarrierFacingTheLineCloseByTakesNoDribbleThere)
{
    const struct
    {
        f32 m_fX;
        f32 m_fFacing;
        bool m_bDribbles;
    } cases[] = {{-51.5f, -1.0f, false}, {-51.5f, 1.0f, true}, {0.0f, 1.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.m_fX << " facing " << c.m_fFacing);
        ZrTestMatchLevel level;
        ZrMatchActivity& match = *level.m_kActivity;
        std::vector<ZrRefPtr<ZrPlayerEntity>> players;
        std::vector<ZrRefPtr<ZrModel>> models;
        ZrRefPtr<ZrBallEntity> ball;
        ASSERT_TRUE(StartPlay(match, ball, models));
        ZrPlayerEntity* carrier =
            Add(match, 0, ZrVec3(c.m_fX, 0.0f, 0.0f), ZrVec3(c.m_fFacing, 0.0f, 0.0f), players, models);
        ZrPlayerEntity* challenger =
            Add(match, 1, ZrVec3(c.m_fX + 2.0f, 2.0f, 0.0f), ZrVec3(-1.0f, 0.0f, 0.0f), players, models);
        ZrPlayerAiComponent* ai[2] = {};
        Duel* duel = Mark(match, ball.Get(), carrier, challenger, ai);
        ASSERT_NE(duel, nullptr);
        duel->Step(1.0f, 0.04f);
        ASSERT_TRUE(duel->StartDuel(false));
        ASSERT_TRUE(ai[1]->RequestTackleChallenge(carrier, true));
        ZrPlayerTasksComponent* tasks = carrier->GetTasksComponent();
        EXPECT_EQ(tasks->IsDribbleLeavingPitch(), !c.m_bDribbles);
        EXPECT_EQ(tasks->TryDribbleAgainstChallenger(tasks->GetLookAheadPoint()), c.m_bDribbles);
        EXPECT_EQ(tasks->GetCurrentFsmState() == &Task(TASK_WAIT_DRIBBLING), c.m_bDribbles)
            << tasks->GetCurrentFsmState()->GetName();
        EXPECT_EQ(ai[0]->IsInFsmState(Ai(AI_DOING_A_DRIBBLING)), c.m_bDribbles);
        level.m_kLevel->DetachAll();
    }
}

// A challenged carrier takes the duel at once, on his run (his execution layer going to a position) as standing: a
// dribble queued behind the run left the marker's challenge unmet, and the duel decided almost no tackle. Only while
// his body is held (a kick under way) he takes none, and nothing is left queued behind it.
TEST_F(DuelMatchTest, AChallengedCarrierTakesTheDuelAtOnceUnlessHisBodyIsHeld)
{
    enum { STANDING, RUNNING, HELD };
    for (const int how : {STANDING, RUNNING, HELD}) {
        SCOPED_TRACE(how == STANDING ? "standing" : how == RUNNING ? "on his run" : "held");
        ZrTestMatchLevel level;
        ZrMatchActivity& match = *level.m_kActivity;
        std::vector<ZrRefPtr<ZrPlayerEntity>> players;
        std::vector<ZrRefPtr<ZrModel>> models;
        ZrRefPtr<ZrBallEntity> ball;
        ASSERT_TRUE(StartPlay(match, ball, models));
        ZrPlayerEntity* carrier = Add(match, 0, ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), players, models);
        ZrPlayerEntity* challenger =
            Add(match, 1, ZrVec3(2.0f, 2.0f, 0.0f), ZrVec3(-1.0f, 0.0f, 0.0f), players, models);
        ZrPlayerAiComponent* ai[2] = {};
        Duel* duel = Mark(match, ball.Get(), carrier, challenger, ai);
        ASSERT_NE(duel, nullptr);
        duel->Step(1.0f, 0.04f);
        ASSERT_TRUE(duel->StartDuel(false));
        ASSERT_TRUE(ai[1]->RequestTackleChallenge(carrier, true));
        if (how != STANDING) {
            ASSERT_TRUE(ai[0]->RequestGoToPosition(ZrVec3(20.0f, 0.0f, 0.0f), 1, true));
        }
        if (how == HELD)
            ai[0]->SetCurrentStateLocked(true);
        ZrPlayerTasksComponent* tasks = carrier->GetTasksComponent();
        const ZrFsmStateBase* task = tasks->GetCurrentFsmState();
        EXPECT_EQ(tasks->TryDribbleAgainstChallenger(tasks->GetLookAheadPoint()), how != HELD);
        EXPECT_EQ(ai[0]->IsInFsmState(Ai(AI_DOING_A_DRIBBLING)), how != HELD);
        EXPECT_EQ(ai[0]->GetNextFsmState(), nullptr) << "nothing left queued";
        if (how == HELD)
            EXPECT_EQ(tasks->GetCurrentFsmState(), task) << tasks->GetCurrentFsmState()->GetName();
        else
            EXPECT_EQ(tasks->GetCurrentFsmState(), &Task(TASK_WAIT_DRIBBLING));
        level.m_kLevel->DetachAll();
    }
}

// Unforced, each side of a duel is taken only against an opponent already in his own duel state.
TEST_F(DuelMatchTest, AnUnforcedDuelRequestNeedsTheOpponentInHisDuelState)
{
    ZrTestMatchLevel level;
    ZrMatchActivity& match = *level.m_kActivity;
    std::vector<ZrRefPtr<ZrPlayerEntity>> players;
    std::vector<ZrRefPtr<ZrModel>> models;
    ZrRefPtr<ZrBallEntity> ball;
    ASSERT_TRUE(StartPlay(match, ball, models));
    ZrPlayerEntity* carrier = Add(match, 0, ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), players, models);
    ZrPlayerEntity* challenger = Add(match, 1, ZrVec3(3.0f, 0.0f, 0.0f), ZrVec3(-1.0f, 0.0f, 0.0f), players, models);
    ZrPlayerAiComponent* ai[2] = {};
    ASSERT_NE(Mark(match, ball.Get(), carrier, challenger, ai), nullptr);
    const ZrVec3 ahead(20.0f, 0.0f, 0.0f);
    EXPECT_FALSE(ai[0]->RequestDribble(challenger, false, ahead)) << "the marker is not challenging";
    EXPECT_FALSE(ai[1]->RequestTackleChallenge(carrier, false)) << "the carrier is not dribbling";
    EXPECT_FALSE(ai[0]->IsInFsmState(Ai(AI_DOING_A_DRIBBLING)));
    EXPECT_FALSE(ai[1]->IsInFsmState(Ai(AI_DOING_A_TACKLE_CHALLENGE)));
    ASSERT_TRUE(ai[0]->RequestDribble(challenger, true, ahead));
    EXPECT_TRUE(ai[1]->RequestTackleChallenge(carrier, false));
    EXPECT_TRUE(ai[1]->IsInFsmState(Ai(AI_DOING_A_TACKLE_CHALLENGE)));
    level.m_kLevel->DetachAll();
}
