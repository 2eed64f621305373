// ZrPlayerAiComponent tests: the four-step request rule (forced while busy queued, non-forced queued behind a state
// that must complete, entered at once from an idle one); the requests' own cases (walking for no speed, a kick again
// at the same receiver, the claim, the throw-in callback); the locomotion steps (instant turns without rotation
// animations, a sprinter's drop to "RUN", the stance-slow-run turn, the distance bands, the gait hysteresis); the
// movement states; and players of a small match sent ahead and behind, who turn, pick their gaits and stop within
// their arrival radius, the same bit for bit on a second run.
#include "match/players/ai/ZrPlayerAiComponent.h"

#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "scene/ZrModel.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/ZrEntityTurning.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using namespace ZrMatchPlayerStates;

// The scene and the engine, whose objects the models are.
void StartScene()
{
    ZrStartSceneForTests();
    if (!EnIsEngineStarted())
        EnEngineStartup();
}

// A made player with a model, so that he has a place and a heading.
ZrRefPtr<ZrPlayerEntity> MakePlayer(std::vector<ZrRefPtr<ZrModel>>& models)
{
    ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
    EXPECT_TRUE(player->PostCreate());
    models.emplace_back(new ZrModel());
    EXPECT_TRUE(player->SetSceneObject(models.back().Get()));
    return player;
}

constexpr f32 STEP = 0.04f;
const ZrVec3 UNSET(FLT_MAX, FLT_MAX, FLT_MAX);

// The root motion the generated gaits give (metres a second), the test's stand-in for the playing sequence.
f32 GaitSpeed(ZrLabel8 action)
{
    struct Gait
    {
        const char* m_pLabel;
        f32 m_fSpeed;
    };
    static const Gait GAITS[] = {{"WALK", 1.5f}, {"SLOWRUN", 3.0f}, {"RUN", 5.0f}, {"SPRINT", 7.0f}};
    for (const Gait& gait : GAITS)
        if (action == ZrLabel8(gait.m_pLabel))
            return gait.m_fSpeed;
    return 0.0f;
}

class PlayerAiTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StartScene();
        m_kPlayer = MakePlayer(m_kModels);
        m_pAi = ZrPlayerEntity::GetPlayerAiComponent(m_kPlayer.Get());
        ASSERT_NE(m_pAi, nullptr);
        m_kPlayer->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    }
    // One step of the current state at the next time; the owner then moves by the gait's root motion.
    void Step()
    {
        m_fTime += STEP;
        m_pAi->SetStepTimes(m_fTime, STEP);
        m_pAi->StepCurrentState();
        const f32 speed = GaitSpeed(m_pAi->GetCurrentAction());
        if (speed > 0.0f) {
            const ZrVec3 f = m_kPlayer->GetForward();
            const ZrVec3 p = m_kPlayer->GetTranslation();
            m_kPlayer->SetTranslation(ZrVec3(p.m_fX + f.m_fX * speed * STEP, p.m_fY + f.m_fY * speed * STEP, 0.0f));
        }
    }
    const char* StateName() const { return m_pAi->GetCurrentFsmState()->GetName(); }

    std::vector<ZrRefPtr<ZrModel>> m_kModels;
    ZrRefPtr<ZrPlayerEntity> m_kPlayer;
    ZrPlayerAiComponent* m_pAi = nullptr;
    f32 m_fTime = 0.0f;
};

TEST_F(PlayerAiTest, TheRequestRuleEntersQueuesOrRefuses)
{
    const ZrVec3 p(5.0f, 0.0f, 0.0f);
    // From no state a request is entered at once; speed 13 walks.
    ASSERT_TRUE(m_pAi->RequestGoToPosition(p, ZrPersonAiComponent::SPEED_NONE, false));
    EXPECT_TRUE(m_pAi->IsInFsmState(Ai(AI_GOING_TO_A_POSITION)));
    EXPECT_EQ(m_pAi->GetStateData().m_uSpeedIndex, 0u);
    // A non-forced request while going is queued behind it.
    ASSERT_TRUE(m_pAi->RequestGoToPosition(ZrVec3(1.0f, 1.0f, 0.0f), 1, false));
    EXPECT_TRUE(m_pAi->IsInFsmState(Ai(AI_GOING_TO_A_POSITION)));
    EXPECT_EQ(m_pAi->GetStateData().m_kPath.front().m_vPosition.m_fX, 5.0f);
    EXPECT_EQ(m_pAi->GetNextFsmState(), &Ai(AI_GOING_TO_A_POSITION));
    // Busy: a forced request is queued and entered once the state finishes.
    m_pAi->SetCurrentStateLocked(true);
    ASSERT_TRUE(m_pAi->RequestReadyPose());
    EXPECT_TRUE(m_pAi->IsInFsmState(Ai(AI_GOING_TO_A_POSITION)));
    EXPECT_EQ(m_pAi->GetNextFsmState(), &Ai(AI_READY_POSE));
    // Busy with a queued state that is not "wait": a request that must wait is refused.
    EXPECT_FALSE(m_pAi->RequestGoToPosition(p, 2, false));
    EXPECT_EQ(m_pAi->GetNextFsmState(), &Ai(AI_READY_POSE));
    m_pAi->OnStateFinished(false);
    EXPECT_TRUE(m_pAi->IsInFsmState(Ai(AI_READY_POSE)));
    EXPECT_FALSE(m_pAi->IsCurrentStateLocked()) << "the entry clears it";
    EXPECT_EQ(m_pAi->GetPreviousFsmState(), &Ai(AI_GOING_TO_A_POSITION));
    // From the ready pose the same non-forced request is entered at once.
    ASSERT_TRUE(m_pAi->RequestGoToPosition(p, 1, false));
    EXPECT_TRUE(m_pAi->IsInFsmState(Ai(AI_GOING_TO_A_POSITION)));
    EXPECT_EQ(m_pAi->GetNextFsmState(), nullptr);
    // Forced while already going: the path is replaced in place.
    ASSERT_TRUE(m_pAi->RequestGoToPosition(ZrVec3(7.0f, 0.0f, 0.0f), 13, true));
    EXPECT_EQ(m_pAi->GetStateData().m_kPath.size(), 1u);
    EXPECT_EQ(m_pAi->GetStateData().m_kPath.front().m_vPosition.m_fX, 7.0f);
    EXPECT_EQ(m_pAi->GetStateData().m_uSpeedIndex, 0u);
}

TEST_F(PlayerAiTest, AKickAgainAtTheSameReceiverKeepsItsStartAndItsPlan)
{
    ZrRefPtr<ZrPlayerEntity> mate(new ZrPlayerEntity());
    ZrRefPtr<ZrPlayerEntity> other(new ZrPlayerEntity());
    m_pAi->SetStepTimes(1.0f, STEP);
    ASSERT_TRUE(m_pAi->RequestKick(false, mate.Get(), UNSET, 2, 0));
    EXPECT_TRUE(m_pAi->IsInFsmState(Ai(AI_PASSING_THE_BALL)));
    m_pAi->SetNextPlanTime(5.0f);
    m_pAi->SetStepTimes(2.0f, STEP);
    ASSERT_TRUE(m_pAi->RequestKick(false, mate.Get(), UNSET, 2, 0));
    EXPECT_EQ(m_pAi->GetTimeEntered(), 1.0f);
    EXPECT_EQ(m_pAi->GetNextPlanTime(), 5.0f) << "no new plan";
    // Waiting for the ball instead: the state object changes in place.
    ASSERT_TRUE(m_pAi->RequestKick(true, mate.Get(), UNSET, 2, 1));
    EXPECT_TRUE(m_pAi->IsInFsmState(Ai(AI_WAITING_THE_BALL_AND_PASSING_IT)));
    EXPECT_EQ(m_pAi->GetTimeEntered(), 1.0f);
    EXPECT_EQ(m_pAi->GetStateData().m_iMode, 1);
    // Another receiver asks for a plan.
    ASSERT_TRUE(m_pAi->RequestKick(true, other.Get(), UNSET, 2, 1));
    EXPECT_EQ(m_pAi->GetNextPlanTime(), 0.0f);
    EXPECT_EQ(m_pAi->GetStateData().m_pTargetEntity, other.Get());
    // A shot at a point.
    ASSERT_TRUE(m_pAi->RequestKick(false, nullptr, ZrVec3(50.0f, 0.0f, 0.0f), 3, 2));
    EXPECT_TRUE(m_pAi->IsInFsmState(Ai(AI_DOING_A_SHOT)));
    EXPECT_EQ(m_pAi->GetStateData().m_pTargetEntity, nullptr);
    EXPECT_EQ(m_pAi->GetStateData().m_kTargetPosition.m_fX, 50.0f);
}

TEST_F(PlayerAiTest, TheClaimAndTheThrowInCallback)
{
    // The ball in his hands: no claim.
    m_pAi->SetBallAttachment(ZrLabel8("ball_in_hands"));
    const u32 animations = m_pAi->GetAnimationCount();
    EXPECT_FALSE(m_pAi->Claim());
    EXPECT_FALSE(m_pAi->IsClaimRunning());
    EXPECT_EQ(m_pAi->GetAnimationCount(), animations);
    m_pAi->SetBallAttachment(ZrLabel8());
    EXPECT_TRUE(m_pAi->Claim());
    EXPECT_TRUE(m_pAi->IsClaimRunning());
    EXPECT_EQ(m_pAi->GetCurrentAction(), ZrLabel8("CLAIM"));

    // Outside a match the callback finishes the throw-in without asking anybody.
    ASSERT_TRUE(m_pAi->RequestThrowIn(ZrVec3(0.0f, 30.0f, 0.0f)));
    EXPECT_FALSE(m_pAi->RequestThrowIn(ZrVec3(0.0f, 30.0f, 0.0f))) << "refused while throwing";
    m_pAi->ThrowInCallback();
    EXPECT_TRUE(m_pAi->IsInFsmState(ZrPersonAiComponent::WaitState()));
    EXPECT_EQ(m_kPlayer->GetTasksComponent()->GetAiFinishedReports(), 0u);
    // In a match the tasks hear of the touch and of the end.
    m_kPlayer->SetMode(ZrPlayerEntity::MODE_MATCH);
    ASSERT_TRUE(m_pAi->RequestThrowIn(ZrVec3(0.0f, 30.0f, 0.0f)));
    m_pAi->ThrowInCallback();
    EXPECT_EQ(m_kPlayer->GetTasksComponent()->GetAiFinishedReports(), 1u);
    EXPECT_EQ(m_pAi->GetFinishedReports(), 1u);
}

TEST_F(PlayerAiTest, WithoutRotationAnimationsEveryTurnIsInstant)
{
    const bool kept = g_bPlayerUseRotationAnimations;
    g_bPlayerUseRotationAnimations = false;
    m_pAi->SetStepTimes(1.0f, STEP);
    const ZrVec3 behind(-10.0f, 0.5f, 0.0f);
    EXPECT_FALSE(m_pAi->MoveTowards(behind, 2, true));
    EXPECT_NE(std::string(m_pAi->GetCurrentActionName()).rfind("TURN", 0), 0u);
    EXPECT_FALSE(m_pAi->IsTurnAnimationRunning());
    // At once (a clamped turn would leave more than 2.5 rad); the angle is read through the approximate arc tangent.
    EXPECT_NEAR(m_pAi->GetSignedAngleToPoint(behind), 0.0f, 0.1f);
    m_pAi->SetBallAttachment(ZrLabel8("ball"));
    const ZrVec3 side(0.0f, 10.0f, 0.0f);
    EXPECT_FALSE(m_pAi->MoveWithBallTowards(side, 2, 0));
    EXPECT_FALSE(m_pAi->IsTurnAnimationRunning());
    EXPECT_NEAR(m_pAi->GetSignedAngleToPoint(side), 0.0f, 0.1f);
    g_bPlayerUseRotationAnimations = kept;
}

TEST_F(PlayerAiTest, TurnsWithTheBallPickTheirAnimation)
{
    m_pAi->SetStepTimes(1.0f, STEP);
    m_pAi->SetBallAttachment(ZrLabel8("ball"));
    // Standing, running, 3 m away at 1.0 rad to his left.
    const ZrVec3 left(3.0f * std::cos(1.0f), 3.0f * std::sin(1.0f), 0.0f);
    ASSERT_GT(m_pAi->GetSignedAngleToPoint(left), 0.0f) << "positive to the left";
    EXPECT_FALSE(m_pAi->MoveWithBallTowards(left, 2, 0));
    EXPECT_EQ(m_pAi->GetCurrentAction(), ZrLabel8("TURN45LEFTSTANCESLOWRUN"));
    EXPECT_TRUE(m_pAi->IsTurningInPlace());

    // A sprinter who must turn more than pi/8 drops to "RUN" first.
    ZrRefPtr<ZrPlayerEntity> sprinter = MakePlayer(m_kModels);
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(sprinter.Get());
    ai->SetStepTimes(1.0f, STEP);
    ai->SetBallAttachment(ZrLabel8("ball"));
    ASSERT_TRUE(ai->SetGait(3));
    EXPECT_EQ(ai->GetCurrentAction(), ZrLabel8("SPRINT"));
    EXPECT_FALSE(ai->MoveWithBallTowards(ZrVec3(10.0f * std::cos(0.5f), 10.0f * std::sin(0.5f), 0.0f), 3, 0));
    EXPECT_EQ(ai->GetCurrentAction(), ZrLabel8("RUN"));
    // Within pi/8 he keeps sprinting and turns a little.
    ai->SetTurningInPlace(false);
    ASSERT_TRUE(ai->SetGait(3));
    const ZrVec3 ahead(10.0f * std::cos(0.2f), 10.0f * std::sin(0.2f), 0.0f);
    const ZrVec3 forward = sprinter->GetForward();
    EXPECT_FALSE(ai->MoveWithBallTowards(ahead, 3, 0));
    EXPECT_EQ(ai->GetCurrentAction(), ZrLabel8("SPRINT"));
    const ZrVec3 turned = sprinter->GetForward();
    EXPECT_NEAR(std::atan2(turned.m_fY, turned.m_fX) - std::atan2(forward.m_fY, forward.m_fX), 0.01f, 1e-5f)
        << "the sprint's with-ball limit";
}

// A 45-degree turn with the ball that no sequence plays (the data have none, or he has no animation) is turned by
// the steps and ends once he faces the point: nothing else would end it, and a carrier about to pass waits for his
// turn to end (a career's match stood still with its carrier in "TURN45LEFT" for good).
TEST_F(PlayerAiTest, AnUnplayedQuarterTurnWithTheBallEndsOnceHeFacesThePoint)
{
    const struct
    {
        u32 m_uGait;
        const char* m_pTurn;
    } cases[] = {{13, "TURN45LEFTSTANCESLOWRUN"}, {2, "TURN45LEFT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pTurn);
        ZrRefPtr<ZrPlayerEntity> player = MakePlayer(m_kModels);
        ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(player.Get());
        f32 time = 1.0f;
        ai->SetStepTimes(time, STEP);
        ai->SetBallAttachment(ZrLabel8("ball"));
        if (c.m_uGait < 13) {
            ASSERT_TRUE(ai->SetGait(c.m_uGait));
        }
        const ZrVec3 left(20.0f * std::cos(0.6f), 20.0f * std::sin(0.6f), 0.0f);
        EXPECT_FALSE(ai->MoveWithBallTowards(left, 2, 0));
        ASSERT_EQ(ai->GetCurrentAction(), ZrLabel8(c.m_pTurn));
        ASSERT_TRUE(ai->IsTurnAnimationRunning());
        u32 steps = 0;
        while (ai->IsTurnAnimationRunning() && steps < 250) {
            time += STEP;
            ai->SetStepTimes(time, STEP);
            ai->MoveWithBallTowards(left, 2, 0);
            ++steps;
        }
        EXPECT_FALSE(ai->IsTurnAnimationRunning()) << "still turning after " << steps << " steps";
        EXPECT_LT(std::fabs(ai->GetSignedAngleToPoint(left)), 0.15f) << "within one step's turn";
        EXPECT_NE(std::string(ai->GetCurrentActionName()).rfind("TURN", 0), 0u) << ai->GetCurrentActionName();
    }
}

TEST_F(PlayerAiTest, DistanceBandsAndTheGaitsHysteresis)
{
    // A mode above 17 is never far.
    for (u32 mode : {18u, 40u})
        EXPECT_NE(m_pAi->DistanceBand(ZrVec3(1.0e6f, 0.0f, 0.0f), mode), 0u) << mode;
    struct Band
    {
        f32 m_fDistance;
        u32 m_uMode;
        u32 m_uBand;
    };
    const Band bands[] = {{0.3f, 1, 3}, {0.8f, 1, 1}, {1.3f, 1, 0}, {3.0f, 3, 2}, {4.1f, 3, 0}, {0.3f, 18, 3},
                          {2.0f, 18, 1}};
    for (const Band& row : bands)
        EXPECT_EQ(m_pAi->DistanceBand(ZrVec3(row.m_fDistance, 0.0f, 0.0f), row.m_uMode), row.m_uBand)
            << row.m_fDistance << " " << row.m_uMode;

    // Walk below 1.5 m and slow run below 3.0 m, each 0.5 m more while its gait plays.
    struct Row
    {
        u32 m_uGait;
        f32 m_fDistance;
        u32 m_uSpeed;
    };
    const Row rows[] = {{0, 1.4f, 0}, {0, 1.9f, 0}, {0, 2.1f, 1}, {1, 1.4f, 0}, {1, 1.6f, 1}, {1, 3.4f, 1},
                        {1, 3.6f, 2}, {2, 1.4f, 0}, {2, 1.6f, 1}, {2, 2.9f, 1}, {2, 3.1f, 2}};
    for (const Row& row : rows) {
        ASSERT_TRUE(m_pAi->SetGait(row.m_uGait) || m_pAi->GetAnimationSpeedIndex() == row.m_uGait);
        EXPECT_EQ(m_pAi->SpeedIndexByDistance(row.m_fDistance * row.m_fDistance), row.m_uSpeed)
            << row.m_uGait << " " << row.m_fDistance;
    }
}

TEST_F(PlayerAiTest, MovementStates)
{
    // The ball at his feet and a side-step speed: the state finishes at once.
    m_pAi->SetBallAttachment(ZrLabel8("ball"));
    ASSERT_TRUE(m_pAi->RequestGoToPosition(ZrVec3(5.0f, 0.0f, 0.0f), 4, true));
    Step();
    EXPECT_TRUE(m_pAi->IsInFsmState(ZrPersonAiComponent::WaitState()));
    m_pAi->SetBallAttachment(ZrLabel8());

    // The celebration run is a gait of speed 2 (it carries him); arrived, "CELEBRATE" plays, and with no animation
    // component to play it (headless) the state is over at once instead of waiting for an end that never comes.
    ASSERT_TRUE(m_pAi->RequestCelebrationRun(ZrVec3(3.0f, 0.0f, 0.0f)));
    Step();
    EXPECT_EQ(m_pAi->GetCurrentAction(), ZrLabel8("CELEBRATERUN"));
    EXPECT_EQ(m_pAi->GetAnimationSpeedIndex(), 2u);
    ASSERT_TRUE(m_pAi->RequestCelebrationRun(ZrVec3(0.5f, 0.0f, 0.0f)));
    Step();
    EXPECT_EQ(m_pAi->GetCurrentAction(), ZrLabel8("CELEBRATE")) << "arrived";
    EXPECT_FALSE(m_pAi->IsCurrentStateLocked());
    EXPECT_TRUE(m_pAi->IsInFsmState(ZrPersonAiComponent::WaitState()));

    // Round a point of radius 2: C + 2u, C - 2u, C + 2 left(u), C + 2 right(u), and again.
    const ZrVec3 c(10.0f, 0.0f, 0.0f);
    ASSERT_TRUE(m_pAi->RequestMoveAroundPoint(c, ZrVec3(10.0f, 5.0f, 0.0f), 2.0f, 0));
    const ZrVec3 expected[] = {{10.0f, 2.0f, 0.0f}, {10.0f, -2.0f, 0.0f}, {8.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f},
                               {10.0f, 2.0f, 0.0f}};
    for (const ZrVec3& point : expected) {
        Step();
        EXPECT_NEAR(m_pAi->GetRoundPoint().m_fX, point.m_fX, 1e-5f);
        EXPECT_NEAR(m_pAi->GetRoundPoint().m_fY, point.m_fY, 1e-5f);
        // He reaches it: the next step heads for the following point.
        m_kPlayer->SetTranslation(m_pAi->GetRoundPoint());
        Step();
    }
    EXPECT_TRUE(m_pAi->IsInFsmState(Ai(AI_MOVING_AROUND_A_POINT))) << "it never ends by itself";
}

// Two teams of a small match on "BigPitch": every outfield player sent 1, 2.5 and 20 m ahead of and behind him, at
// the gait his distance asks for.
struct RunRecord
{
    std::vector<f32> m_kPositions;
    std::vector<std::string> m_kFirstActions;
    std::vector<std::string> m_kGaits;
    std::vector<f32> m_kMisses;
};

RunRecord PlayTheSmallMatch()
{
    RunRecord record;
    ZrRefPtr<ZrMatchActivity> match(new ZrMatchActivity());
    ZrRefPtr<ZrTeamComponent> teams[2] = {new ZrTeamComponent(0), new ZrTeamComponent(1)};
    for (u32 side = 0; side < 2; ++side)
        match->AttachComponent(teams[side].Get());
    teams[0]->SetOpponent(teams[1].Get());
    teams[1]->SetOpponent(teams[0].Get());
    std::vector<ZrRefPtr<ZrPlayerEntity>> players;
    std::vector<ZrRefPtr<ZrModel>> models;
    for (u32 side = 0; side < 2; ++side) {
        for (u32 i = 0; i < 4; ++i) {
            ZrRefPtr<ZrPlayerEntity> player = MakePlayer(models);
            player->SetLine(1 + i % 3);
            // Placed by coordinates, the away side facing the other way.
            player->SetTranslation(ZrVec3(side ? 10.0f + 3.0f * f32(i) : -10.0f - 3.0f * f32(i), 4.0f * f32(i), 0.0f));
            player->SetRotationAngle(side ? 3.14159265f : 0.0f, 0.0f, 0.0f, 1.0f);
            match->AddPlayerToTeam(player.Get(), side);
            player->SetMode(ZrPlayerEntity::MODE_MATCH);
            players.push_back(player);
        }
    }
    match->SetMatchState(4);
    f32 time = 0.0f;
    const f32 distances[] = {1.0f, 2.5f, 20.0f};
    for (ZrRefPtr<ZrPlayerEntity>& player : players) {
        ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(player.Get());
        ZrPlayerTasksComponent* tasks = player->GetTasksComponent();
        for (f32 d : distances) {
            for (f32 way : {1.0f, -1.0f}) {
                const ZrVec3 p = player->GetTranslation();
                const ZrVec3 f = player->GetForward();
                const ZrVec3 target(p.m_fX + way * d * f.m_fX, p.m_fY + way * d * f.m_fY, 0.0f);
                const u32 speed = d < 1.5f ? 0u : d < 3.0f ? 1u : 2u;
                const u32 reports = tasks->GetAiFinishedReports();
                ai->RequestGoToPosition(target, speed, true);
                std::string first;
                std::string gait;
                for (u32 step = 0; step < 1000 && tasks->GetAiFinishedReports() == reports; ++step) {
                    time += STEP;
                    ai->SetStepTimes(time, STEP);
                    ai->StepCurrentState();
                    const std::string action = ai->GetCurrentActionName();
                    if (first.empty())
                        first = action;
                    const f32 v = GaitSpeed(ai->GetCurrentAction());
                    if (v > 0.0f) {
                        if (gait.empty())
                            gait = action;
                        const ZrVec3 at = player->GetTranslation();
                        const ZrVec3 forward = player->GetForward();
                        player->SetTranslation(
                            ZrVec3(at.m_fX + forward.m_fX * v * STEP, at.m_fY + forward.m_fY * v * STEP, 0.0f));
                    }
                }
                const ZrVec3 end = player->GetTranslation();
                const f32 dx = end.m_fX - target.m_fX;
                const f32 dy = end.m_fY - target.m_fY;
                record.m_kMisses.push_back(std::sqrt(dx * dx + dy * dy) - ai->GetArrivalDistance(speed));
                record.m_kFirstActions.push_back(first);
                record.m_kGaits.push_back(gait);
            }
        }
        const ZrVec3 at = player->GetTranslation();
        record.m_kPositions.insert(record.m_kPositions.end(), {at.m_fX, at.m_fY, at.m_fZ});
    }
    match->DetachAllComponents(false);
    return record;
}

TEST(PlayerAiMatchTest, PlayersSentAheadAndBehindTurnPickTheirGaitAndStopWithinTheirRadius)
{
    StartScene();
    const RunRecord first = PlayTheSmallMatch();
    ASSERT_EQ(first.m_kGaits.size(), 8u * 6u);
    const char* const gaits[] = {"WALK", "SLOWRUN", "RUN"};
    for (size_t i = 0; i < first.m_kGaits.size(); ++i) {
        const size_t d = (i % 6) / 2;
        const bool behind = i % 2 == 1;
        EXPECT_EQ(first.m_kGaits[i], gaits[d]) << i;
        if (behind)
            EXPECT_EQ(first.m_kFirstActions[i].rfind("TURN180", 0), 0u) << i << " " << first.m_kFirstActions[i];
        else
            EXPECT_EQ(first.m_kFirstActions[i], gaits[d]) << i;
        EXPECT_LE(first.m_kMisses[i], 0.0f) << "within the arrival radius, " << i;
    }
    // The same seed and steps: every position equal bit for bit.
    const RunRecord second = PlayTheSmallMatch();
    ASSERT_EQ(first.m_kPositions.size(), second.m_kPositions.size());
    EXPECT_EQ(std::memcmp(first.m_kPositions.data(), second.m_kPositions.data(),
                          first.m_kPositions.size() * sizeof(f32)),
              0);
}
} // namespace

TEST_F(PlayerAiTest, SideStepsAndBackingTurnThePointToHisSideOrBehindHim)
{
    // Going to a point 10 m to his left: each gait turns him until it lies where the gait carries him.
    struct Row
    {
        u32 m_uSpeed;
        f32 m_fForward; // the wanted dot products of forward and left with the way to the point
        f32 m_fLeft;
        const char* m_pWhat;
    };
    static const Row ROWS[] = {{4, 0.0f, 1.0f, "side left"},
                               {11, 0.0f, -1.0f, "side right"},
                               {8, -1.0f, 0.0f, "backwards"},
                               {1, 1.0f, 0.0f, "forwards"}};
    for (const Row& row : ROWS) {
        SCOPED_TRACE(row.m_pWhat);
        m_kPlayer->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
        m_kPlayer->SetRotationAngle(0.0f, 0.0f, 0.0f, 1.0f);
        const ZrVec3 point(0.0f, 10.0f, 0.0f);
        ASSERT_TRUE(m_pAi->RequestGoToPosition(point, row.m_uSpeed, true));
        for (u32 i = 0; i < 40; ++i)
            Step();
        EXPECT_TRUE(m_pAi->IsInFsmState(Ai(AI_GOING_TO_A_POSITION)));
        EXPECT_EQ(m_pAi->GetAnimationSpeedIndex(), row.m_uSpeed) << "his gait plays";
        const ZrVec3 p = m_kPlayer->GetTranslation();
        const f32 dx = point.m_fX - p.m_fX, dy = point.m_fY - p.m_fY;
        const f32 d = std::sqrt(dx * dx + dy * dy);
        ASSERT_GT(d, 0.0f);
        const ZrVec3 f = m_kPlayer->GetForward();
        const ZrVec3 l = m_kPlayer->GetLeft();
        EXPECT_NEAR((f.m_fX * dx + f.m_fY * dy) / d, row.m_fForward, 0.02f);
        EXPECT_NEAR((l.m_fX * dx + l.m_fY * dy) / d, row.m_fLeft, 0.02f);
    }
}

// A match player sent to "wait" while a gait plays stands in it (nothing carries him on there, and a kept gait would
// read as not standing for ever); a player in training keeps his, and a turn that runs is left to end.
TEST_F(PlayerAiTest, AMatchPlayerSentToWaitStandsThere)
{
    struct Case
    {
        u32 m_uMode;
        bool m_bTurn;
        const char* m_pAction;
    };
    const Case CASES[] = {{ZrPlayerEntity::MODE_MATCH, false, "STANCE"},
                          {ZrPlayerEntity::MODE_TRAINING, false, "SLOWRUN"},
                          {ZrPlayerEntity::MODE_MATCH, true, "TURN90LEFT"}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(testing::Message() << "mode " << c.m_uMode << ", turn " << c.m_bTurn);
        m_kPlayer->SetMode(c.m_uMode);
        ASSERT_TRUE(m_pAi->RequestGoToPosition(ZrVec3(20.0f, 0.0f, 0.0f), 1, true));
        m_pAi->SetGait(1);
        if (c.m_bTurn) {
            // A quarter to his left with the ball at a slow run.
            m_pAi->SetBallAttachment(ZrLabel8("ball"));
            const ZrVec3 p = m_kPlayer->GetTranslation();
            const ZrVec3 l = m_kPlayer->GetLeft();
            m_pAi->MoveWithBallTowards(ZrVec3(p.m_fX + 10.0f * l.m_fX, p.m_fY + 10.0f * l.m_fY, 0.0f), 1, 0);
            m_pAi->SetBallAttachment(ZrLabel8());
            ASSERT_TRUE(m_pAi->IsTurnAnimationRunning());
        }
        ASSERT_TRUE(m_pAi->RequestState(ZrPersonAiComponent::WaitState(), ZrPersonAiComponent::PersonStateData(), true));
        ASSERT_TRUE(m_pAi->IsInFsmState(ZrPersonAiComponent::WaitState()));
        EXPECT_EQ(m_pAi->GetCurrentAction(), ZrLabel8(c.m_pAction));
        EXPECT_EQ(m_pAi->GetAnimationSpeedIndex() == ZrPersonAiComponent::SPEED_NONE,
                  !c.m_bTurn && c.m_uMode == ZrPlayerEntity::MODE_MATCH);
    }
}
