// The on-ball decision: the finders' refusal while an order runs, the ordered pass that fails, the defender who
// finds nothing near the attacked goal, the forward's hold or carry by his facing, the midfielder's rotation through
// the option groups and his first group in his own third by his facing; "control ball" taking possession, the turn
// before a pass, the hold outside open play and the run on after losing the ball; the first-time pass out of a
// kick-off and the checked change of the match state.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "animation/ZrPlayerAnimationComponent.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/passing/ZrPassCalculation.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "core/ZrRefPtr.h"
#include "scene/ZrModel.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestMatchSides.h"
#include "tests/ZrTestPitches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using namespace ZrMatchPlayerStates;

// The cascade's tests that follow one procedure past its turn up-field: every time on the ball counts as too late for
// the turn while the scope lives (the tunable restored after).
struct NoTurnUpField
{
    f32 m_fSaved = g_fGameMatchOnballTurnupfieldTime;
    NoTurnUpField() { g_fGameMatchOnballTurnupfieldTime = -1.0f; }
    ~NoTurnUpField() { g_fGameMatchOnballTurnupfieldTime = m_fSaved; }
};

// The decider of side 0 on the big pitch with the ball at his feet, alone unless a test adds team-mates.
class OnBallDecisionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ASSERT_TRUE(ZrTestLoadBundledPitches(m_kDocuments));
        ASSERT_TRUE(ZrTestMakeMatchSides(m_kMatch, m_kTeams));
        m_pDecider = Add(0, 2, ZrVec3(0.0f, 0.0f, 0.0f));
        m_kAnimation = new ZrPlayerAnimationComponent();
        ASSERT_TRUE(m_pDecider->AddVisualMode(ZrLabel8("Match"), nullptr, m_kAnimation.Get(), nullptr));
        m_pDecider->SetVisualMode(ZrLabel8("Match"), true);
        m_kAnimation->SetObjectLabel(ZrLabel8("ball"));
        m_kBall = new ZrBallEntity();
        m_kModels.emplace_back(new ZrModel());
        ASSERT_TRUE(m_kBall->SetSceneObject(m_kModels.back().Get()));
        m_kMatch->SetBall(m_kBall.Get());
        m_kMatch->SetMatchState(4);
        m_fAttack = m_kTeams[0]->GetAttackedGoal().m_fX > m_kTeams[0]->GetOwnGoal().m_fX ? 1.0f : -1.0f;
    }
    void TearDown() override
    {
        m_kMatch->DetachAllComponents(false);
        ZrPitchUtility::DestroyInstance();
    }
    ZrPlayerEntity* Add(u32 side, u32 line, const ZrVec3& at)
    {
        ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
        EXPECT_TRUE(player->PostCreate());
        player->SetLine(line);
        EXPECT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), side));
        m_kModels.emplace_back(new ZrModel());
        EXPECT_TRUE(player->SetSceneObject(m_kModels.back().Get()));
        player->SetTranslation(at);
        m_kPlayers.push_back(player);
        return player.Get();
    }
    // The decider with the role at the length coordinate (towards the attacked goal when positive), facing the
    // attacked goal or away from it by the angle in degrees; the ball half a metre ahead of him.
    void Place(i32 role, f32 depth, f32 degrees)
    {
        const ZrVec3 at(depth * m_fAttack, 0.0f, 0.0f);
        m_pDecider->SetTranslation(at);
        const f32 heading = (m_fAttack > 0.0f ? 0.0f : 3.14159265f) + degrees * 0.017453292f;
        m_pDecider->SetRotationAngle(heading, 0.0f, 0.0f, 1.0f);
        m_pDecider->GetPositionComponent()->SetPositionKind(role);
        m_kBall->SetTranslation(ZrVec3(at.m_fX + 0.5f * std::cos(heading), 0.5f * std::sin(heading), 0.11f));
        m_kBall->SetOwnerPlayer(m_pDecider);
        Tasks().Tick(Tasks().GetTime() + 0.04f);
    }
    ZrPlayerTasksComponent& Tasks() { return *m_pDecider->GetTasksComponent(); }
    u32 Zone() const
    {
        return m_pDecider->GetTasksComponent()->GetPitchZoneOf(m_pDecider->GetTranslation());
    }

    ZrTestXmlDocumentsScope m_kDocuments;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrTeamComponent> m_kTeams[2];
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kPlayers;
    std::vector<ZrRefPtr<ZrModel>> m_kModels;
    ZrRefPtr<ZrPlayerAnimationComponent> m_kAnimation;
    ZrRefPtr<ZrBallEntity> m_kBall;
    ZrPlayerEntity* m_pDecider = nullptr;
    f32 m_fAttack = 1.0f;
};
} // namespace

TEST_F(OnBallDecisionTest, EveryFinderRefusesWhileAnOrderRuns)
{
    using Finder = bool (ZrPlayerTasksComponent::*)();
    const Finder finders[] = {
        &ZrPlayerTasksComponent::FindPassKind0A,     &ZrPlayerTasksComponent::FindPassKind0B,
        &ZrPlayerTasksComponent::FindClosePass,      &ZrPlayerTasksComponent::FindBackPass,
        &ZrPlayerTasksComponent::FindLongBall,       &ZrPlayerTasksComponent::FindTurningPass,
        &ZrPlayerTasksComponent::FindPassKind6,      &ZrPlayerTasksComponent::FindPassKind7,
        &ZrPlayerTasksComponent::FindSwitchPass,     &ZrPlayerTasksComponent::FindMustClosePass,
        &ZrPlayerTasksComponent::FindMustClosePassAlt, &ZrPlayerTasksComponent::FindPassTowardsGoal,
        &ZrPlayerTasksComponent::FindRestartPass,    &ZrPlayerTasksComponent::FindCounterPass,
    };
    // A team-mate close by: the must-close pass always takes him when free to.
    ZrPlayerEntity* mate = Add(0, 2, ZrVec3(8.0f * m_fAttack, 3.0f, 0.0f));
    Place(9, 0.0f, 0.0f);
    ZrPlayerTasksComponent& tasks = Tasks();
    ASSERT_TRUE(tasks.FindMustClosePass()) << "without an order the must-close pass is always accepted";
    EXPECT_EQ(tasks.GetPassKind(), u32(ZrPlayerTasksComponent::PASS_KIND_MUST_CLOSE));
    EXPECT_EQ(tasks.GetTargetPlayer(), mate);

    struct Flag
    {
        const char* m_pWhat;
        void (*m_pSet)(ZrPlayerTasksComponent&, bool);
    };
    const Flag flags[] = {
        {"a run order", [](ZrPlayerTasksComponent& t, bool on) { t.SetRunOrder(on); }},
        {"an ordered pass", [](ZrPlayerTasksComponent& t, bool on) { t.SetPassOrdered(on); }},
        {"the hold-up timer",
         [](ZrPlayerTasksComponent& t, bool on) {
             if (on)
                 t.ArmTimer(ZrPlayerTasksComponent::TIMER_HOLD_UP, 5.0f);
             else
                 t.ClearTimer(ZrPlayerTasksComponent::TIMER_HOLD_UP);
         }},
    };
    for (const Flag& flag : flags) {
        flag.m_pSet(tasks, true);
        EXPECT_TRUE(tasks.IsBusyWithOrder()) << flag.m_pWhat;
        tasks.SetPassCandidate(nullptr, ZrVec3(1.0f, 2.0f, 0.0f), true, 99);
        for (Finder finder : finders)
            EXPECT_FALSE((tasks.*finder)()) << flag.m_pWhat;
        EXPECT_EQ(tasks.GetPassKind(), 99u) << "the candidate stays as it was, " << flag.m_pWhat;
        EXPECT_EQ(tasks.GetTargetPlayer(), nullptr) << flag.m_pWhat;
        flag.m_pSet(tasks, false);
        EXPECT_FALSE(tasks.IsBusyWithOrder()) << flag.m_pWhat;
    }
}

TEST_F(OnBallDecisionTest, AFailedOrderedPassClearsTheOrderAndDoesNothingElse)
{
    Place(9, 0.0f, 0.0f);
    ZrPlayerTasksComponent& tasks = Tasks();
    tasks.SetPassCandidate(nullptr, ZrVec3(0.0f, 0.0f, 0.0f), false, 1);
    tasks.SetPassOrdered(true);
    tasks.SetOptionCycle(2);
    const ZrFsmStateBase* before = tasks.GetCurrentFsmState();
    tasks.DecideWithBall();
    EXPECT_FALSE(tasks.IsPassOrdered());
    EXPECT_EQ(tasks.GetCurrentFsmState(), before) << "no role procedure ran: the task stays";
    EXPECT_EQ(tasks.GetOptionCycle(), 2u) << "no role procedure ran: the cycle stays";
}

TEST_F(OnBallDecisionTest, ADefenderNearTheAttackedGoalWhoFindsNothingCarriesTheBall)
{
    f32 started = 0.0f;
    for (f32 depth : {32.0f, 45.0f}) {
        // An opponent in his shot's corridor: no clear shot either.
        Add(1, 1, ZrVec3((depth + 4.0f) * m_fAttack, 0.0f, 0.0f));
        Place(2, depth, 0.0f);
        EXPECT_FALSE(Tasks().IsClearToShoot(false)) << depth;
        ASSERT_LE(Zone(), 1u) << depth;
        ZrPlayerTasksComponent& tasks = Tasks();
        tasks.ChangeTask(Task(TASK_CONTROL_BALL), false);
        tasks.MoveTo(m_pDecider->GetTranslation(), true);
        EXPECT_TRUE(tasks.DecideWithBallDefender()) << depth;
        // He carries: dribbling he stays in the deciding state, else the carry ends in "hold ball"; either way the
        // run goes 20 m towards the attacked goal.
        EXPECT_TRUE(tasks.IsInFsmState(Task(TASK_HOLD_BALL)) || tasks.IsInFsmState(Task(TASK_CONTROL_BALL))) << depth;
        EXPECT_NEAR(ZrPitchUtility::DistanceXY(tasks.GetMoveTarget(), m_pDecider->GetTranslation()), 20.0f, 1e-3f)
            << depth << " " << tasks.GetMoveTarget().m_fX << " " << tasks.GetMoveTarget().m_fY;
        if (started == 0.0f)
            started = tasks.GetTime();
        EXPECT_FLOAT_EQ(tasks.GetDribbleTurnTime(), started) << "a carry less than 2.5 s old keeps its start";
    }
}

TEST_F(OnBallDecisionTest, AForwardFindingNothingHoldsWithHisBackToGoalAndCarriesSideways)
{
    struct Row
    {
        f32 m_fDegrees;
        bool m_bHold;
        const char* m_pWhat;
    };
    const Row rows[] = {
        {180.0f, true, "facing his own goal: order hold"},
        {90.0f, false, "sideways: neither goal within 90 degrees, he carries"},
        {0.0f, false, "facing the attacked goal: he carries"},
    };
    const NoTurnUpField late;
    for (const Row& row : rows) {
        Place(12, 10.0f, row.m_fDegrees);
        ZrPlayerTasksComponent& tasks = Tasks();
        tasks.ChangeTask(Task(TASK_CONTROL_BALL), false);
        tasks.SetOptionCycle(0);
        tasks.MoveTo(m_pDecider->GetTranslation(), true);
        EXPECT_TRUE(tasks.DecideWithBallForward()) << row.m_pWhat;
        // A carry runs 20 m towards the attacked goal and keeps him deciding in his state; with his back to goal
        // only his own dribble decision (its draws) carries instead of the hold.
        const bool carried =
            ZrPitchUtility::DistanceXY(tasks.GetMoveTarget(), m_pDecider->GetTranslation()) > 19.0f &&
            tasks.IsInFsmState(Task(TASK_CONTROL_BALL));
        if (row.m_bHold)
            EXPECT_NE(tasks.IsInFsmState(Task(TASK_ORDER_HOLD)), carried) << row.m_pWhat;
        else
            EXPECT_TRUE(carried) << row.m_pWhat;
    }
}

TEST_F(OnBallDecisionTest, TheMidfieldersCycleVisitsTheGroupsInTurn)
{
    const NoTurnUpField late;
    Place(9, 0.0f, 0.0f);
    ASSERT_EQ(Zone(), 4u);
    ZrPlayerTasksComponent& tasks = Tasks();
    // Three fruitless decisions visit groups 0, 1 and 2; the fourth visits group 3 and starts again.
    tasks.SetOptionCycle(0);
    const u32 expected[] = {1u, 2u, 3u, 0u};
    for (u32 expect : expected) {
        tasks.ChangeTask(Task(TASK_CONTROL_BALL), false);
        tasks.ClearAskedSearches();
        EXPECT_TRUE(tasks.DecideWithBallMidfielder());
        EXPECT_EQ(tasks.GetOptionCycle(), expect) << tasks.GetAskedSearches();
    }
    // In his own third the cycle has three groups.
    Place(9, -22.0f, 0.0f);
    ASSERT_EQ(Zone(), 5u);
    tasks.SetOptionCycle(0);
    const u32 own[] = {1u, 2u, 0u};
    for (u32 expect : own) {
        tasks.ChangeTask(Task(TASK_CONTROL_BALL), false);
        tasks.DecideWithBallMidfielder();
        EXPECT_EQ(tasks.GetOptionCycle(), expect);
    }
}

TEST_F(OnBallDecisionTest, TheTurnBeforeAPassTurnsBeyondEightyDegreesAndDecidesWithin)
{
    ZrPlayerEntity* mate = Add(0, 2, ZrVec3(0.0f, 0.0f, 0.0f));
    struct Row
    {
        f32 m_fDegrees;
        bool m_bTurns;
    };
    const Row rows[] = {{85.0f, true}, {-85.0f, true}, {75.0f, false}};
    const NoTurnUpField late;
    for (const Row& row : rows) {
        Place(9, 0.0f, 0.0f);
        ZrPlayerTasksComponent& tasks = Tasks();
        const ZrVec3 at = m_pDecider->GetTranslation();
        const f32 heading = (m_fAttack > 0.0f ? 0.0f : 3.14159265f) + row.m_fDegrees * 0.017453292f;
        const ZrVec3 point(at.m_fX + 20.0f * std::cos(heading), at.m_fY + 20.0f * std::sin(heading), 0.0f);
        mate->SetTranslation(point);
        tasks.SetPassCandidate(mate, point, true, 1);
        tasks.ChangeTask(Task(TASK_TURN_PASS_THE_BALL), false);
        tasks.SetOptionCycle(0);
        ZrPlayerEntity::GetPlayerAiComponent(m_pDecider)->Reset();
        tasks.Tick(tasks.GetTime() + 0.04f);
        if (row.m_bTurns) {
            EXPECT_TRUE(tasks.IsInFsmState(Task(TASK_TURN_PASS_THE_BALL))) << row.m_fDegrees;
            EXPECT_EQ(tasks.GetOptionCycle(), 0u) << "no decision while he turns";
            EXPECT_NEAR(tasks.GetMoveTarget().m_fX, point.m_fX, 0.1f) << "the turn's target, " << row.m_fDegrees;
            EXPECT_NEAR(tasks.GetMoveTarget().m_fY, point.m_fY, 0.1f) << row.m_fDegrees;
        } else {
            EXPECT_FALSE(tasks.IsInFsmState(Task(TASK_TURN_PASS_THE_BALL))) << "he decided at once";
            EXPECT_EQ(tasks.GetOptionCycle(), 1u) << "the midfielder's first group ran";
        }
    }
}

TEST_F(OnBallDecisionTest, HoldBallOutsideOpenPlayReturnsToTheDefaultTask)
{
    Place(9, 0.0f, 0.0f);
    ZrPlayerTasksComponent& tasks = Tasks();
    tasks.ChangeTask(Task(TASK_HOLD_BALL), false);
    m_kMatch->SetMatchState(10);
    tasks.Tick(tasks.GetTime() + 0.04f);
    EXPECT_FALSE(tasks.IsInFsmState(Task(TASK_HOLD_BALL)));
}

TEST_F(OnBallDecisionTest, AfterLosingTheBallHeRunsOnByHisGaitOrStops)
{
    Place(9, 0.0f, 0.0f);
    m_kBall->SetOwnerPlayer(nullptr);
    m_kAnimation->SetObjectLabel(ZrLabel8());
    ZrPlayerTasksComponent& tasks = Tasks();
    ZrPlayerAiComponent& ai = *ZrPlayerEntity::GetPlayerAiComponent(m_pDecider);
    // Gaits 0 to 3 are "WALK" to "SPRINT"; -1 leaves him standing.
    for (i32 gait : {3, 2, 1, 0, -1}) {
        ai.Reset();
        if (gait >= 0) {
            ASSERT_TRUE(ai.SetGait(u32(gait)));
        }
        const bool ran = tasks.RunOnAfterLosingBall();
        EXPECT_EQ(ran, gait >= 0) << ai.GetCurrentActionName();
        if (!ran)
            continue;
        const ZrVec3 at = m_pDecider->GetTranslation();
        EXPECT_NEAR(tasks.GetMoveTarget().m_fX, at.m_fX + 5.0f * m_fAttack, 0.01f) << ai.GetCurrentActionName();
        EXPECT_NEAR(tasks.GetMoveTarget().m_fY, at.m_fY, 0.01f);
    }
    // With the ball still at his feet he does not run on.
    m_kAnimation->SetObjectLabel(ZrLabel8("ball"));
    ai.Reset();
    ASSERT_TRUE(ai.SetGait(2));
    EXPECT_FALSE(tasks.RunOnAfterLosingBall());
}

TEST_F(OnBallDecisionTest, ControlBallTakesPossessionThenDecidesAndEndsWithoutTheBall)
{
    const NoTurnUpField late;
    Place(9, 0.0f, 0.0f);
    ZrPlayerTasksComponent& tasks = Tasks();
    m_kTeams[0]->SetInPossession(false);
    m_kTeams[1]->SetInPossession(true);
    tasks.SetOptionCycle(0);
    tasks.ChangeTask(Task(TASK_CONTROL_BALL), false);
    tasks.Tick(tasks.GetTime() + 0.04f);
    EXPECT_TRUE(m_kTeams[0]->IsInPossession());
    EXPECT_FALSE(m_kTeams[1]->IsInPossession());
    EXPECT_EQ(tasks.GetOptionCycle(), 1u) << "the decision ran";
    // The ball another's: the task goes back to the default.
    ZrPlayerEntity* other = Add(1, 2, ZrVec3(3.0f, 3.0f, 0.0f));
    m_kBall->SetOwnerPlayer(other);
    tasks.ChangeTask(Task(TASK_CONTROL_BALL), false);
    tasks.Tick(tasks.GetTime() + 0.04f);
    EXPECT_FALSE(tasks.IsInFsmState(Task(TASK_CONTROL_BALL)));
    EXPECT_EQ(tasks.GetOptionCycle(), 1u) << "no decision without the ball";
}

TEST_F(OnBallDecisionTest, InHisOwnThirdAMidfielderFacingTheAttackedGoalTriesTheBackPassFirst)
{
    const NoTurnUpField late;
    Add(0, 1, ZrVec3(-40.0f * m_fAttack, 6.0f, 0.0f));
    Add(0, 2, ZrVec3(-5.0f * m_fAttack, -6.0f, 0.0f));
    const u32 back = 1u << ZrPassCalculation::RECORD_BACK;
    const u32 kind0 = 1u << ZrPassCalculation::RECORD_FORWARD_OPTION;
    struct Row
    {
        f32 m_fDegrees;
        u32 m_uAsked;
        u32 m_uNotAsked;
        const char* m_pWhat;
    };
    const Row rows[] = {
        {0.0f, back, kind0, "facing the attacked goal: the back pass"},
        {120.0f, kind0, back, "facing away from it: the kind-0 candidate"},
    };
    for (const Row& row : rows) {
        Place(9, -22.0f, row.m_fDegrees);
        ASSERT_EQ(Zone(), 5u);
        ZrPlayerTasksComponent& tasks = Tasks();
        tasks.ChangeTask(Task(TASK_CONTROL_BALL), false);
        tasks.SetOptionCycle(0);
        tasks.ClearAskedSearches();
        tasks.DecideWithBallMidfielder();
        EXPECT_EQ(tasks.GetAskedSearches() & row.m_uAsked, row.m_uAsked) << row.m_pWhat;
        EXPECT_EQ(tasks.GetAskedSearches() & row.m_uNotAsked, 0u) << row.m_pWhat;
    }
}

TEST_F(OnBallDecisionTest, TheCheckedStateChangeWarnsOnlyFromTheStatesItMustNotReplace)
{
    for (u32 from : {3u, 4u, 8u, 9u, 12u, 17u, 42u, 44u, 45u}) {
        m_kMatch->SetMatchState(1);
        m_kMatch->SetMatchState(from);
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        m_kMatch->ChangeMatchStateChecked(4);
        const bool bad = from == 8 || from == 9 || from == 12 || from == 17 || from == 42 || from == 44;
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "Match State Change Bad"), bad ? 1u : 0u) << from;
        EXPECT_EQ(m_kMatch->GetMatchState(), 4u) << "the change is made all the same, " << from;
        EXPECT_EQ(m_kMatch->GetPreviousState(), from);
    }
}

TEST_F(OnBallDecisionTest, OutOfAKickOffTheFirstTimePassPutsTheBallInPlay)
{
    ZrPlayerEntity* mate = Add(0, 2, ZrVec3(-6.0f * m_fAttack, 8.0f, 0.0f));
    Place(9, 0.0f, 0.0f);
    // The ball comes to him from behind: he does not face his reception point.
    m_kBall->SetOwnerPlayer(nullptr);
    m_kAnimation->SetObjectLabel(ZrLabel8());
    m_kBall->SetTranslation(ZrVec3(-1.0f * m_fAttack, 0.0f, 0.11f));
    ZrPlayerAiComponent& ai = *ZrPlayerEntity::GetPlayerAiComponent(m_pDecider);
    ai.GetContactPlan().m_vContactPoint = ZrVec3(-1.0f * m_fAttack, 0.0f, 0.0f);
    ai.GetContactPlan().m_fContactTime = Tasks().GetTime() + 0.3f;
    m_kMatch->SetMatchState(3);
    m_kMatch->SetMatchState(5);
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    Tasks().DecideOnArrival();
    EXPECT_EQ(m_kMatch->GetMatchState(), 4u);
    EXPECT_EQ(m_kMatch->GetPreviousState(), 5u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "Match State Change Bad"), 0u);
    EXPECT_EQ(Tasks().GetPassKind(), u32(ZrPlayerTasksComponent::PASS_KIND_MUST_CLOSE));
    EXPECT_EQ(Tasks().GetTargetPlayer(), mate);
}

TEST_F(OnBallDecisionTest, ACarryStartedLessThanTwoAndAHalfSecondsAgoKeepsItsStart)
{
    Place(9, 0.0f, 0.0f);
    ZrPlayerTasksComponent& tasks = Tasks();
    ASSERT_TRUE(tasks.CarryBall());
    const f32 start = tasks.GetDribbleTurnTime();
    EXPECT_FLOAT_EQ(start, tasks.GetTime());
    tasks.Tick(start + 2.4f);
    tasks.CarryBall();
    EXPECT_FLOAT_EQ(tasks.GetDribbleTurnTime(), start) << "2.4 s on";
    tasks.Tick(start + 2.6f);
    tasks.CarryBall();
    EXPECT_FLOAT_EQ(tasks.GetDribbleTurnTime(), tasks.GetTime()) << "2.6 s on, a new leg";
}

TEST_F(OnBallDecisionTest, TheDribbleWishCountsFromTheNextDecisionTheGoalkeeperNeverFormsOneAndPressureClearsIt)
{
    ZrPlayerTasksComponent& tasks = Tasks();
    // Alone on the pitch a central midfielder's chance is far above any draw: the wish forms at once.
    Place(9, -10.0f, 0.0f);
    EXPECT_FALSE(tasks.UpdateDribbleWish()) << "the wish forms for the next decision";
    EXPECT_TRUE(tasks.HasDribbleWish());
    EXPECT_TRUE(tasks.UpdateDribbleWish()) << "and holds at the next one";
    // His side attacking and he facing the goal, an opponent closing in clears it.
    m_kTeams[0]->SetInPossession(true);
    ZrPlayerEntity* opponent = Add(1, 1, ZrVec3(-8.5f * m_fAttack, 0.0f, 0.0f));
    opponent->SetRotationAngle(m_fAttack > 0.0f ? 3.14159265f : 0.0f, 0.0f, 0.0f, 1.0f);
    tasks.Tick(tasks.GetTime() + 0.04f);
    ASSERT_TRUE(tasks.IsOpponentClosingIn(0.33f));
    EXPECT_FALSE(tasks.UpdateDribbleWish());
    EXPECT_FALSE(tasks.HasDribbleWish()) << "the pressure cleared it";
    // A goalkeeper never forms one, however many decisions.
    opponent->SetTranslation(ZrVec3(-60.0f * m_fAttack, 30.0f, 0.0f));
    Place(0, -40.0f, 0.0f);
    for (u32 i = 0; i < 50; ++i) {
        EXPECT_FALSE(tasks.UpdateDribbleWish()) << i;
        EXPECT_FALSE(tasks.HasDribbleWish()) << i;
    }
}

TEST_F(OnBallDecisionTest, AMovementTargetFarAndNearlyAlongTheNewWayIsKept)
{
    Place(9, 0.0f, 0.0f);
    ZrPlayerTasksComponent& tasks = Tasks();
    const ZrVec3 at = m_pDecider->GetTranslation();
    struct Case
    {
        f32 m_fDistance;
        f32 m_fDegreesOff;
        bool m_bKept;
    };
    const Case cases[] = {{6.0f, 10.0f, true}, {4.0f, 10.0f, false}, {6.0f, 20.0f, false}, {30.0f, 16.0f, true}};
    for (const Case& c : cases) {
        const f32 a = c.m_fDegreesOff * 0.017453292f;
        const ZrVec3 current(at.m_fX + c.m_fDistance * std::cos(a), at.m_fY + c.m_fDistance * std::sin(a), 0.0f);
        tasks.MoveTo(current, true);
        const ZrVec3 point(at.m_fX + 20.0f, at.m_fY, 0.0f);
        tasks.SetMoveTargetIfChanged(point);
        const ZrVec3 expected = c.m_bKept ? current : point;
        EXPECT_NEAR(tasks.GetMoveTarget().m_fX, expected.m_fX, 1e-4f) << c.m_fDistance << " m " << c.m_fDegreesOff;
        EXPECT_NEAR(tasks.GetMoveTarget().m_fY, expected.m_fY, 1e-4f) << c.m_fDistance << " m " << c.m_fDegreesOff;
    }
}

TEST_F(OnBallDecisionTest, TheCarryRunsTwentyMetresTowardsTheAttackedGoalAndKeepsTheTask)
{
    ZrPlayerTasksComponent& tasks = Tasks();
    struct Case
    {
        f32 m_fDepth;
        f32 m_fWidth;
    };
    for (const Case& c : {Case{0.0f, 0.0f}, Case{-20.0f, 15.0f}, Case{25.0f, -20.0f}}) {
        Place(9, c.m_fDepth, 0.0f);
        m_pDecider->SetTranslation(ZrVec3(c.m_fDepth * m_fAttack, c.m_fWidth, 0.0f));
        tasks.Tick(tasks.GetTime() + 0.04f);
        tasks.MoveTo(m_pDecider->GetTranslation(), true);
        tasks.ChangeTask(Task(TASK_CONTROL_BALL), false);
        ASSERT_TRUE(tasks.CarryBall());
        const ZrVec3 at = m_pDecider->GetTranslation();
        const ZrVec3& goal = m_kTeams[0]->GetAttackedGoal();
        const ZrVec3& target = tasks.GetMoveTarget();
        EXPECT_NEAR(ZrPitchUtility::DistanceXY(at, target), 20.0f, 1e-3f) << c.m_fDepth;
        EXPECT_NEAR(ZrPitchUtility::DistanceXY(at, target) + ZrPitchUtility::DistanceXY(target, goal),
                    ZrPitchUtility::DistanceXY(at, goal), 1e-3f)
            << "on the way to the goal " << c.m_fDepth;
        EXPECT_TRUE(tasks.IsInFsmState(Task(TASK_CONTROL_BALL))) << "he decides again at the next update";
    }
}

TEST_F(OnBallDecisionTest, AClearanceLandsFiftyMetresAwayInsideThePitchElseFiftyLessHisDistanceFromTheAxis)
{
    ZrPlayerTasksComponent& tasks = Tasks();
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    struct Case
    {
        f32 m_fDepth;
        f32 m_fWidth;
        f32 m_fDegrees;
        bool m_bInside;
    };
    // Facing up-field from deep, and facing the touch line close to it.
    const Case cases[] = {{-35.0f, 0.0f, 0.0f, true}, {-35.0f, 5.0f, 20.0f, true}, {-10.0f, 25.0f, 90.0f, false}};
    for (const Case& c : cases) {
        Place(4, c.m_fDepth, c.m_fDegrees);
        m_pDecider->SetTranslation(ZrVec3(c.m_fDepth * m_fAttack, c.m_fWidth, 0.0f));
        tasks.Tick(tasks.GetTime() + 0.04f);
        const ZrVec3 base = m_pDecider->GetTranslation();
        const ZrVec3 target = tasks.ClearanceTarget(base);
        const bool inside = pitches->IsInsidePitch(m_kMatch->GetPitchId(), target, 0.18f);
        EXPECT_EQ(inside, c.m_bInside) << c.m_fDepth << " " << c.m_fWidth;
        const f32 centreY = pitches->FindPitch(m_kMatch->GetPitchId())->m_akPoints[ZrPitchInfo::POINT_CENTRE].m_fY;
        const f32 f = std::min(std::fabs(base.m_fY - centreY), 18.0f);
        EXPECT_NEAR(ZrPitchUtility::DistanceXY(base, target), c.m_bInside ? 50.0f : 50.0f - f, 1e-3f)
            << c.m_fDepth << " " << c.m_fWidth;
        EXPECT_GT(ZrPitchUtility::DistanceXY(target, m_kTeams[0]->GetOwnGoal()),
                  ZrPitchUtility::DistanceXY(base, m_kTeams[0]->GetOwnGoal()))
            << "away from his own goal";
    }
}

TEST_F(OnBallDecisionTest, ShouldClearNeverClearsFromTheFrontHalfOfTheShape)
{
    // A forward 40 m ahead and a defender 40 m behind: the decider stands in the front or back of the shape.
    Add(0, 3, ZrVec3(30.0f * m_fAttack, 0.0f, 0.0f));
    Add(0, 1, ZrVec3(-50.0f * m_fAttack, 0.0f, 0.0f));
    ZrPlayerEntity* opponent = Add(1, 3, ZrVec3(0.0f, 0.0f, 0.0f));
    struct Case
    {
        f32 m_fDepth;
        bool m_bFront;
    };
    for (const Case& c : {Case{20.0f, true}, Case{5.0f, true}}) {
        Place(9, c.m_fDepth, 0.0f);
        opponent->SetTranslation(ZrVec3((c.m_fDepth + 1.0f) * m_fAttack, 0.0f, 0.0f));
        m_kTeams[0]->AnalyseLines();
        ZrPlayerTasksComponent& tasks = Tasks();
        tasks.Tick(tasks.GetTime() + 0.04f);
        ASSERT_TRUE(tasks.IsOpponentClosingIn(0.5f));
        EXPECT_FALSE(tasks.ShouldClear()) << c.m_fDepth;
    }
}

TEST_F(OnBallDecisionTest, DangerIsCloseOnlyInOpenPlayWithTheBallFreeNearHisOwnGoal)
{
    ZrPlayerTasksComponent& tasks = Tasks();
    struct Case
    {
        f32 m_fDepth;
        u32 m_uState;
        bool m_bFree;
        bool m_bDanger;
    };
    // His own goal line lies at depth -52.5 on the big pitch: 6 m from it in his box, and at the halfway line.
    const Case cases[] = {{-46.5f, 4, true, true}, {-46.5f, 4, false, false}, {-46.5f, 24, true, false},
                          {0.0f, 4, true, false}};
    for (const Case& c : cases) {
        Place(3, c.m_fDepth, 180.0f);
        if (c.m_bFree) {
            m_kBall->SetOwnerPlayer(nullptr);
            m_kBall->SetTranslation(m_pDecider->GetTranslation());
        }
        m_kMatch->SetMatchState(c.m_uState);
        tasks.Tick(tasks.GetTime() + 0.04f);
        EXPECT_EQ(tasks.IsDangerClose(), c.m_bDanger) << c.m_fDepth << " state " << c.m_uState << " free " << c.m_bFree;
    }
    m_kMatch->SetMatchState(4);
}

TEST_F(OnBallDecisionTest, TheRunUpFieldGoesTwentyMetresAlongTheLengthKeptInsideThePitch)
{
    ZrPlayerTasksComponent& tasks = Tasks();
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    for (f32 depth : {0.0f, 45.0f}) {
        Place(13, depth, 0.0f);
        ASSERT_TRUE(tasks.RunUpField());
        const ZrVec3 at = m_pDecider->GetTranslation();
        const ZrVec3& target = tasks.GetMoveTarget();
        EXPECT_NEAR(target.m_fY, at.m_fY, 1e-3f) << depth;
        EXPECT_GT((target.m_fX - at.m_fX) * m_fAttack, 0.0f) << depth;
        EXPECT_LE((target.m_fX - at.m_fX) * m_fAttack, 20.0f + 1e-3f) << depth;
        EXPECT_TRUE(pitches->IsInsidePitch(m_kMatch->GetPitchId(), target, -1.99f)) << "2 m inside " << depth;
    }
}

TEST_F(OnBallDecisionTest, TheCrossGoesToTheAttackedPenaltySpotForTheNearestTeamMate)
{
    ZrPlayerEntity* far = Add(0, 3, ZrVec3(20.0f * m_fAttack, 10.0f, 0.0f));
    ZrPlayerEntity* near = Add(0, 3, ZrVec3(38.0f * m_fAttack, -3.0f, 0.0f));
    (void)far;
    Place(8, 45.0f, 90.0f);
    m_pDecider->SetTranslation(ZrVec3(45.0f * m_fAttack, 30.0f, 0.0f));
    ZrPlayerTasksComponent& tasks = Tasks();
    tasks.Tick(tasks.GetTime() + 0.04f);
    tasks.CrossIntoBox();
    const ZrPitchInfo* pitch = ZrPitchUtility::Instance()->FindPitch(m_kMatch->GetPitchId());
    ZrVec3 spot = pitch->GetSidePoint(0, ZrPitchInfo::SIDE_PENALTY_SPOT);
    const ZrVec3 other = pitch->GetSidePoint(1, ZrPitchInfo::SIDE_PENALTY_SPOT);
    if (ZrPitchUtility::DistanceXY(other, m_kTeams[0]->GetAttackedGoal()) <
        ZrPitchUtility::DistanceXY(spot, m_kTeams[0]->GetAttackedGoal()))
        spot = other;
    EXPECT_EQ(tasks.GetTargetPlayer(), near);
    EXPECT_TRUE(tasks.IsTargetPosition());
    EXPECT_NEAR(tasks.GetTargetPosition().m_fX, spot.m_fX, 1e-3f);
    EXPECT_NEAR(tasks.GetTargetPosition().m_fY, spot.m_fY, 1e-3f);
}

TEST_F(OnBallDecisionTest, TheTimeOnTheBallEndsWhenHeGivesItUpAndCountsAgainFromHisNextTake)
{
    // Held at the feet, then in the hands, then given up: each possession counts from its own take.
    Place(0, -20.0f, 0.0f);
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pDecider);
    ZrPlayerTasksComponent& tasks = Tasks();
    tasks.StopBallControlTime();
    const f32 start = tasks.GetTime() + 1.0f;
    const struct
    {
        f32 m_fAt;
        ZrLabel8 m_kHeld;
        bool m_bRunning;
        f32 m_fTime;
    } steps[] = {{0.0f, ZrPlayerTasksComponent::BallLabel(), true, 0.0f},
                 {2.5f, ZrPlayerTasksComponent::BallLabel(), true, 2.5f},
                 {3.0f, ZrLabel8(), false, 0.0f},
                 {6.0f, ZrLabel8(), false, 0.0f},
                 {7.0f, ZrPlayerTasksComponent::BallLabel(), true, 0.0f},
                 {7.5f, ZrPlayerTasksComponent::BallLabel(), true, 0.5f},
                 {8.0f, ZrLabel8(), false, 0.0f},
                 {9.0f, ZrPlayerTasksComponent::BallInHandsLabel(), true, 0.0f},
                 {10.0f, ZrPlayerTasksComponent::BallInHandsLabel(), true, 1.0f}};
    for (const auto& step : steps) {
        m_kBall->SetOwnerPlayer(step.m_kHeld == ZrLabel8() ? nullptr : m_pDecider);
        ai->SetBallAttachment(step.m_kHeld);
        tasks.Tick(start + step.m_fAt);
        EXPECT_EQ(tasks.IsBallControlTimeRunning(), step.m_bRunning) << "at " << step.m_fAt;
        EXPECT_NEAR(tasks.GetBallControlTime(), step.m_fTime, 1e-4f) << "at " << step.m_fAt;
    }
}

TEST_F(OnBallDecisionTest, AGoalkeeperLooksForAReleaseOnlyAfterHoldingTheBallAndThenGoesUpField)
{
    // A team-mate 30 m up-field: the pass searches from the hands find nobody there, so after the full wait the
    // release goes to the one nearest the attacking line.
    ZrPlayerEntity* free = Add(0, 2, ZrVec3(-15.0f * m_fAttack, 5.0f, 0.0f));
    Place(0, -47.0f, 0.0f);
    m_pDecider->SetLine(0);
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pDecider);
    ai->SetBallAttachment(ZrPlayerTasksComponent::BallInHandsLabel());
    ZrPlayerTasksComponent& tasks = Tasks();
    tasks.StartBallControlTime();
    const f32 took = tasks.GetTime();
    struct Case
    {
        f32 m_fHeld;
        bool m_bLooks;
        bool m_bReleases;
    };
    // 1.5 x held against 1.25 s: not at 0.5 s, looking at 0.9 s; the full wait of 1.25 s over at 1.3 s.
    for (const Case& c : {Case{0.5f, false, false}, Case{0.9f, true, false}, Case{1.3f, true, true}}) {
        tasks.Tick(took + c.m_fHeld);
        tasks.SetPassCandidate(nullptr, ZrVec3(0.0f, 0.0f, 0.0f), false, 0);
        tasks.ClearAskedSearches();
        EXPECT_EQ(tasks.FindGoalkeeperRelease(), c.m_bReleases) << "held " << c.m_fHeld << " s";
        EXPECT_EQ(tasks.GetAskedSearches() != 0, c.m_bLooks) << "held " << c.m_fHeld << " s";
        EXPECT_EQ(tasks.GetTargetPlayer(), c.m_bReleases ? free : nullptr) << c.m_fHeld;
    }
}
