// ZrPlayerTasksComponent tests: the tick gate of 25 a second over frames of several lengths; "null task" runs
// nothing else; the timed flags clear at the first tick after their deadline; a fall waits for play and lapses; the
// default task by line and possession; the reset repeats the draws; the user flag posts its events once each way;
// "subbed off" takes the player off the lines; the attach warning names the owner's class; the utilities: the
// movement target's half metre, the gaits a move asks for, the kicks' action kinds and the on-target test; the reach
// estimates: the zone speeds, the speed class by distance, the opponents near a point and goal-side of it, the
// closing-in test on the big and a training pitch, the position a second ahead and the offset turned to the player;
// the fall outcomes drawn from the tasks' generator.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "app/ZrEntity.h"
#include "engine/main/EnSystem.h"
#include "match/ZrPitchUtility.h"
#include "scene/ZrModel.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrTestPitches.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrRefPtr.h"
#include "data/ZrMatchTypes.h"
#include "match/ZrBallEntity.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrMotionRecord.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{
using namespace ZrMatchPlayerStates;

// A match with its two teams and one player per line on side 0 (goalkeeper, defender, midfielder, attacker,
// substitute).
class PlayerTasksTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        m_kMatch = new ZrMatchActivity();
        for (u32 side = 0; side < 2; ++side) {
            m_kTeams[side] = new ZrTeamComponent(side);
            ASSERT_TRUE(m_kMatch->AttachComponent(m_kTeams[side].Get()));
        }
        m_kTeams[0]->SetOpponent(m_kTeams[1].Get());
        m_kTeams[1]->SetOpponent(m_kTeams[0].Get());
        for (u32 line = 0; line <= ZrPlayerEntity::LINE_BENCH; ++line) {
            ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
            ASSERT_TRUE(player->PostCreate());
            player->SetLine(line);
            ASSERT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), 0));
            m_kPlayers.push_back(player);
        }
        m_kMatch->SetMatchState(4);
    }
    void TearDown() override { m_kMatch->DetachAllComponents(false); }

    ZrPlayerTasksComponent& Tasks(u32 line) { return *m_kPlayers[line]->GetTasksComponent(); }
    const char* TaskName(u32 line) { return Tasks(line).GetCurrentFsmState()->GetName(); }
    // One frame of the given length, the clock advanced by it.
    void Frame(ZrPlayerTasksComponent& tasks, f32 delta)
    {
        m_fClock += delta;
        m_kContext.SetUpdateTimeDelta(delta);
        m_kContext.SetUpdateTime(m_fClock);
        tasks.Update(m_kContext);
    }

    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrTeamComponent> m_kTeams[2];
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kPlayers;
    ZrUpdateContext m_kContext;
    f32 m_fClock = 0.0f;
};

TEST_F(PlayerTasksTest, TheGateTicksAtMostOnceAFrameAndKeepsTheRemainder)
{
    struct Row
    {
        f32 m_fFrame;
        u32 m_uTicks;
        f32 m_fKept;
    };
    // 0.05 then 0.02: one tick then none; 0.1: one tick, and the 0.06 kept ticks on a short frame. Each sequence on
    // a fresh gate.
    const std::vector<Row> sequences[] = {{{0.05f, 1, 0.01f}, {0.02f, 0, 0.03f}, {0.0f, 0, 0.03f}},
                                          {{0.1f, 1, 0.06f}, {0.01f, 1, 0.03f}, {0.01f, 1, 0.0f}}};
    for (u32 s = 0; s < 2; ++s) {
        ZrPlayerTasksComponent& tasks = Tasks(1 + s);
        EXPECT_FLOAT_EQ(tasks.GetUpdateGate().GetPeriod(), 0.04f);
        for (size_t i = 0; i < sequences[s].size(); ++i) {
            const Row& row = sequences[s][i];
            const u32 before = tasks.GetTickCount();
            Frame(tasks, row.m_fFrame);
            EXPECT_EQ(tasks.GetTickCount() - before, row.m_uTicks) << s << " " << i;
            EXPECT_NEAR(tasks.GetUpdateGate().GetAccumulated(), row.m_fKept, 1e-6f) << s << " " << i;
            EXPECT_FLOAT_EQ(tasks.GetDeltaTime(), row.m_fFrame) << "stored on every frame, " << i;
        }
    }
}

TEST_F(PlayerTasksTest, NullTaskRunsNothingElseNotTheBallCheckNorTheTimers)
{
    ZrPlayerTasksComponent& tasks = Tasks(2);
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_kPlayers[2].Get());
    ASSERT_NE(ai, nullptr);
    ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
    m_kMatch->SetBall(ball.Get());
    // The animation carries a ball nobody owns: a wrong attachment.
    ai->SetBallAttachment(ZrLabel8("ball"));
    tasks.Tick(1.0f);
    tasks.ArmTimer(ZrPlayerTasksComponent::TIMER_WAIT, 0.1f);
    tasks.ReturnToNullTask();
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    tasks.Tick(2.0f);
    EXPECT_TRUE(tasks.IsInFsmState(ZrPlayerTasksComponent::NullTaskState()));
    EXPECT_TRUE(tasks.IsTimerSet(ZrPlayerTasksComponent::TIMER_WAIT)) << "the timers wait";
    EXPECT_EQ(tasks.GetTime(), 1.0f) << "not even the clock";
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Ball attachment wrong"), 0u);
    tasks.ChangeTask(Task(TASK_MARKING), false);
    tasks.Tick(2.04f);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Ball attachment wrong"), 1u);
    EXPECT_FALSE(tasks.IsTimerSet(ZrPlayerTasksComponent::TIMER_WAIT));
    m_kMatch->SetBall(nullptr);
}

TEST_F(PlayerTasksTest, ADeadlineEqualToTheClockKeepsItsFlagUntilTheNextTick)
{
    ZrPlayerTasksComponent& tasks = Tasks(1);
    tasks.Tick(0.5f);
    for (u32 t = 0; t < ZrPlayerTasksComponent::TIMER_COUNT; ++t)
        tasks.ArmTimer(ZrPlayerTasksComponent::ETimer(t), 0.5f, i32(t) + 1);
    tasks.Tick(1.0f);
    for (u32 t = 0; t < ZrPlayerTasksComponent::TIMER_COUNT; ++t) {
        EXPECT_EQ(tasks.GetTimerValue(ZrPlayerTasksComponent::ETimer(t)), i32(t) + 1) << t;
        EXPECT_EQ(tasks.GetTimerEnd(ZrPlayerTasksComponent::ETimer(t)), 1.0f) << t;
    }
    tasks.Tick(1.04f);
    for (u32 t = 0; t < ZrPlayerTasksComponent::TIMER_COUNT; ++t) {
        EXPECT_FALSE(tasks.IsTimerSet(ZrPlayerTasksComponent::ETimer(t))) << t;
        EXPECT_EQ(tasks.GetTimerEnd(ZrPlayerTasksComponent::ETimer(t)), FLT_MAX) << t;
    }
}

TEST_F(PlayerTasksTest, AFallRequestedOutOfPlayWaitsForPlayAndLapsesAtItsDeadline)
{
    ZrPlayerTasksComponent& tasks = Tasks(2);
    const ZrFsmStateBase& falling = Task(TASK_FALLING);
    // Waits while the ball is out, falls once it is in play.
    m_kMatch->SetMatchState(10);
    tasks.Tick(1.0f);
    tasks.RequestFall(0.2f);
    tasks.Tick(1.04f);
    EXPECT_FALSE(tasks.IsInFsmState(falling));
    m_kMatch->SetMatchState(4);
    tasks.Tick(1.08f);
    EXPECT_TRUE(tasks.IsInFsmState(falling));

    // Lapses when play resumes only after its deadline.
    ZrPlayerTasksComponent& other = Tasks(3);
    m_kMatch->SetMatchState(10);
    other.Tick(1.0f);
    other.RequestFall(0.2f);
    other.Tick(1.24f);
    EXPECT_FALSE(other.IsTimerSet(ZrPlayerTasksComponent::TIMER_FALL_PENDING));
    m_kMatch->SetMatchState(4);
    other.Tick(1.28f);
    EXPECT_FALSE(other.IsInFsmState(falling));
}

TEST_F(PlayerTasksTest, TheDefaultTaskFollowsTheLineAndThePossession)
{
    struct Row
    {
        u32 m_uLine;
        bool m_bPossession;
        const char* m_pTask;
    };
    const Row rows[] = {
        {0, true, "is in goal"},  {1, true, "attack"},   {2, false, "marking"}, {3, true, "attack"},
        {3, false, "marking"},    {4, true, "is on bench"}, {7, false, "in training"}, {8, false, "null task"},
    };
    ZrPlayerTasksComponent& tasks = Tasks(2);
    for (const Row& row : rows) {
        m_kTeams[0]->SetInPossession(row.m_bPossession);
        m_kPlayers[2]->SetLine(row.m_uLine);
        tasks.ChangeTask(Task(TASK_WALL), false);
        tasks.ChooseDefaultTask(false);
        EXPECT_STREQ(tasks.GetCurrentFsmState()->GetName(), row.m_pTask) << row.m_uLine;
    }
    // Off the pitch (5) or left it (6): the task stays.
    for (u32 line : {5u, 6u}) {
        m_kPlayers[2]->SetLine(line);
        tasks.ChangeTask(Task(TASK_SUB_ON), false);
        tasks.ChooseDefaultTask(false);
        EXPECT_TRUE(tasks.IsInFsmState(Task(TASK_SUB_ON))) << line;
    }
    // With the ball at his feet an outfield player controls it.
    m_kPlayers[2]->SetLine(2);
    ZrPlayerEntity::GetPlayerAiComponent(m_kPlayers[2].Get())->SetBallAttachment(ZrLabel8("ball"));
    tasks.ChooseDefaultTask(false);
    EXPECT_STREQ(TaskName(2), "control ball");
    // Joining the team chose each line's task.
    EXPECT_STREQ(TaskName(0), "is in goal");
    EXPECT_STREQ(TaskName(4), "is on bench");
    EXPECT_EQ(Tasks(1).GetMatchActivity(), m_kMatch.Get());
    EXPECT_EQ(Tasks(1).GetTeam(), m_kTeams[0].Get());
    EXPECT_EQ(Tasks(1).GetPlayer(), m_kPlayers[1].Get());
}

TEST_F(PlayerTasksTest, ChangingTaskStampsTheClockKeepsThePreviousAndRunsNoHandler)
{
    ZrPlayerTasksComponent& tasks = Tasks(1);
    tasks.Tick(3.0f);
    const ZrFsmStateBase* before = tasks.GetCurrentFsmState();
    EXPECT_EQ(tasks.ChangeTask(Task(TASK_READY_TO_DO_RESTART), false), before);
    EXPECT_EQ(tasks.GetTimeEntered(), 3.0f);
    EXPECT_EQ(tasks.GetPreviousFsmState(), before);
    // The two states of one name are two objects.
    EXPECT_TRUE(tasks.IsInFsmState(Task(TASK_READY_TO_DO_RESTART)));
    EXPECT_FALSE(tasks.IsInFsmState(Task(TASK_READY_TO_DO_RESTART_SECOND)));
    EXPECT_STREQ(Task(TASK_READY_TO_DO_RESTART_SECOND).GetName(), "ready to do restart");

    // "subbed off" and "sent off" take him off the lines.
    for (ETaskState off : {TASK_SUBBED_OFF, TASK_SENT_OFF}) {
        m_kPlayers[3]->SetLine(3);
        Tasks(3).ChangeTask(Task(off), false);
        EXPECT_EQ(m_kPlayers[3]->GetLine(), ZrPlayerEntity::LINE_OFF) << off;
        Tasks(3).ChooseDefaultTask(false);
        EXPECT_TRUE(Tasks(3).IsInFsmState(Task(off))) << "off the lines the task stays";
    }
}

TEST_F(PlayerTasksTest, TheResetRepeatsTheDrawsAndChoosesTheDefaultTask)
{
    ZrPlayerTasksComponent& tasks = Tasks(2);
    // The draws are the minimal-standard step from seed XOR 123459876, mod 100.
    ZrRandUint reference(tasks.GetRandomSeed() ^ 123459876);
    std::vector<i32> first;
    for (u32 i = 0; i < 20; ++i) {
        first.push_back(tasks.RandomPercent());
        EXPECT_EQ(first.back(), i32(reference.Next() % 100u)) << i;
        EXPECT_GE(first.back(), 0);
        EXPECT_LT(first.back(), 100);
    }
    tasks.Tick(4.0f);
    tasks.ArmTimer(ZrPlayerTasksComponent::TIMER_WAIT, 1.0f);
    tasks.ArmTimer(ZrPlayerTasksComponent::TIMER_SUB_DELAY, 1.0f);
    tasks.AddMatchScore(-5);
    tasks.ChangeTask(Task(TASK_WALL), false);
    tasks.Reset();
    for (u32 i = 0; i < 20; ++i)
        EXPECT_EQ(tasks.RandomPercent(), first[i]) << i;
    EXPECT_EQ(tasks.GetResetTime(), 4.0f);
    EXPECT_EQ(tasks.GetMatchScore(), 500);
    EXPECT_FALSE(tasks.IsTimerSet(ZrPlayerTasksComponent::TIMER_WAIT));
    EXPECT_TRUE(tasks.IsTimerSet(ZrPlayerTasksComponent::TIMER_SUB_DELAY)) << "the sub delay survives";
    EXPECT_STREQ(TaskName(2), "marking");
    EXPECT_EQ(tasks.GetMatchActivity(), m_kMatch.Get()) << "the context stays";
}

struct EventCounter
{
    u32 m_uCount = 0;
    static void OnEvent(void* object, const ZrEventMessage&) { ++static_cast<EventCounter*>(object)->m_uCount; }
    ZrEventDelegate Delegate() { return {this, &EventCounter::OnEvent}; }
};

TEST_F(PlayerTasksTest, TheUserFlagPostsItsEventOnceEachWay)
{
    ZrEventsManager::Destroy();
    ZrEventsManager::Create();
    ZrEventsManager* manager = ZrEventsManager::Instance();
    ASSERT_NE(manager, nullptr);
    EventCounter on;
    EventCounter off;
    manager->Subscribe(&g_kEventGameMatchUserCommandOn, on.Delegate());
    manager->Subscribe(&g_kEventGameMatchUserCommandOff, off.Delegate());
    manager->ApplyPendingSubscriptions();
    ZrPlayerTasksComponent& tasks = Tasks(3);
    tasks.ChangeTask(Task(TASK_ORDER_RUN), true);
    tasks.ChangeTask(Task(TASK_ORDER_HOLD), true);
    manager->DispatchQueuedMessages();
    EXPECT_EQ(on.m_uCount, 1u);
    EXPECT_EQ(off.m_uCount, 0u);
    EXPECT_TRUE(tasks.IsUserCommandActive());
    tasks.ChangeTask(Task(TASK_ATTACK), false);
    tasks.ChangeTask(Task(TASK_MARKING), false);
    manager->DispatchQueuedMessages();
    EXPECT_EQ(on.m_uCount, 1u);
    EXPECT_EQ(off.m_uCount, 1u);
    EXPECT_FALSE(tasks.IsUserCommandActive());
    // Ending a running attack-goal order drops it once.
    tasks.SetAttackGoalOrder(true);
    tasks.EndAttackGoalOrder();
    tasks.EndAttackGoalOrder();
    manager->DispatchQueuedMessages();
    EXPECT_EQ(off.m_uCount, 2u);
    ZrEventsManager::Destroy();
    ZrEventsManager::Create();
}

TEST_F(PlayerTasksTest, OutOfPlayTheCollisionBodyIsOffAndInPlayOnAgain)
{
    ZrPlayerTasksComponent& tasks = Tasks(1);
    m_kMatch->SetMatchState(10);
    tasks.Tick(1.0f);
    EXPECT_FALSE(tasks.IsCollisionBodyActive());
    EXPECT_FALSE(m_kPlayers[1]->IsCollisionBodyActive());
    m_kMatch->SetMatchState(4);
    tasks.Tick(1.04f);
    EXPECT_TRUE(tasks.IsCollisionBodyActive());
    // The restart taker stays without it; a substitute has none.
    m_kTeams[0]->SetRestartTaker(m_kPlayers[1].Get());
    tasks.SetCollisionBodyActive(false);
    tasks.Tick(1.08f);
    EXPECT_FALSE(tasks.IsCollisionBodyActive());
    Tasks(4).Tick(1.0f);
    EXPECT_FALSE(Tasks(4).IsCollisionBodyActive());
    m_kTeams[0]->SetRestartTaker(nullptr);
}

TEST_F(PlayerTasksTest, AFallOutcomeFollowsTheDrawsAndAForcedOneAlwaysInjures)
{
    ZrPlayerTasksComponent& tasks = Tasks(2);
    // With incidents off nothing is drawn.
    tasks.Reset();
    const i32 first = tasks.RandomPercent();
    tasks.Reset();
    ZrPlayerTasksComponent::FallOutcome outcome = tasks.DrawFallOutcome(true, true);
    EXPECT_EQ(outcome.m_kLabel, ZrLabel8());
    EXPECT_EQ(tasks.RandomPercent(), first);
    // Unforced, in and out of play: the outcome the sequence of draws gives.
    u32 kinds[3] = {};
    for (u32 state : {4u, 5u}) {
        m_kMatch->SetMatchState(state);
        for (u32 fall = 0; fall < 60; ++fall) {
            tasks.Reset();
            for (u32 skip = 0; skip < fall; ++skip)
                tasks.RandomPercent();
            i32 draws[4];
            for (i32& draw : draws)
                draw = tasks.RandomPercent();
            tasks.Reset();
            for (u32 skip = 0; skip < fall; ++skip)
                tasks.RandomPercent();
            outcome = tasks.DrawFallOutcome(false, false);
            const char* label = nullptr;
            f32 duration = 0.0f;
            ++kinds[draws[0] > 90 ? 2 : draws[1] > 60 ? 1 : 0];
            if (draws[0] <= 90) {
                if (draws[1] > 60) {
                    label = "protest";
                    duration = 1.166f;
                }
            } else {
                label = draws[1] > 90 ? "injury_head" : draws[1] > 75 ? "injury_body" : "injury_leg";
                duration = state == 4 ? 1.166f : draws[1] > 90 ? 3.333f : 3.0f;
                EXPECT_EQ(tasks.IsLegInjured(), draws[1] <= 75);
            }
            EXPECT_EQ(outcome.m_kLabel, ZrLabel8(label)) << state << " " << fall;
            EXPECT_FLOAT_EQ(outcome.m_fDuration, duration) << state << " " << fall;
            EXPECT_FLOAT_EQ(tasks.GetFallPendingDuration(), duration);
            EXPECT_EQ(tasks.GetIncidentState(), 0) << "five playing: never lasting";
        }
    }
    EXPECT_GT(kinds[0] * kinds[1] * kinds[2], 0u) << "no incident, protests and injuries all drawn";
    // Forced with five playing: an injury, not a lasting one; with eight a lasting one.
    m_kMatch->SetMatchState(4);
    for (u32 count : {5u, 8u}) {
        while (m_kTeams[0]->GetPlayerCount() < count + 1) {
            ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
            ASSERT_TRUE(player->PostCreate());
            player->SetLine(2);
            ASSERT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), 0));
            m_kPlayers.push_back(player);
        }
        for (u32 fall = 0; fall < 10; ++fall) {
            const i32 injuries = tasks.GetFirstInjuryValue();
            outcome = tasks.DrawFallOutcome(false, true);
            const ZrLabel8 label = outcome.m_kLabel;
            EXPECT_TRUE(label == ZrLabel8("injury_head") || label == ZrLabel8("injury_body") ||
                        label == ZrLabel8("injury_leg"))
                << fall;
            EXPECT_FLOAT_EQ(outcome.m_fDuration, 1.166f) << "state 4: the short delay";
            EXPECT_EQ(tasks.GetIncidentState(), count >= 8 ? 3 : 0) << count;
            EXPECT_EQ(tasks.GetFirstInjuryValue(), injuries + (count >= 8 ? 1000 : 0));
            if (count >= 8) {
                EXPECT_FLOAT_EQ(tasks.GetIncidentEnd(), tasks.GetTime() + 1666.65f);
            }
        }
    }
}

TEST(PlayerTasksAttachTest, AnOwnerThatIsNoPlayerIsNamedInTheWarning)
{
    ZrStartObjectModelForTests();
    ZrRefPtr<ZrEntity> entity(new ZrEntity());
    ZrRefPtr<ZrPlayerTasksComponent> tasks(new ZrPlayerTasksComponent());
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    entity->AttachComponent(tasks.Get());
    EXPECT_EQ(tasks->GetPlayer(), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "ZrEntity can be attached only to ZrPlayerEntity"), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "%s can be attached"), 0u);
    entity->DetachAllComponents(false);
    // Without a match nothing ticks.
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.05f);
    tasks->Update(context);
    EXPECT_EQ(tasks->GetTickCount(), 0u);
}

// The tasks' utilities on the bundled "BigPitch", the players on models of their own.
class PlayerTaskUtilitiesTest : public PlayerTasksTest
{
protected:
    void SetUp() override
    {
        PlayerTasksTest::SetUp();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ASSERT_TRUE(ZrTestLoadBundledPitches(m_kDocuments));
        m_kMatch->SetPitchId(ZrLabel8("BigPitch"));
        for (ZrRefPtr<ZrPlayerEntity>& player : m_kPlayers) {
            m_kModels.emplace_back(new ZrModel());
            ASSERT_TRUE(player->SetSceneObject(m_kModels.back().Get()));
            player->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
        }
    }
    void TearDown() override
    {
        PlayerTasksTest::TearDown();
        ZrPitchUtility::DestroyInstance();
    }
    ZrPlayerAiComponent& PlayerAi(u32 line) { return *ZrPlayerEntity::GetPlayerAiComponent(m_kPlayers[line].Get()); }

    ZrTestXmlDocumentsScope m_kDocuments;
    std::vector<ZrRefPtr<ZrModel>> m_kModels;
};

TEST_F(PlayerTaskUtilitiesTest, TheMovementTargetStaysWithinHalfAMetreAndLiesOnTheGround)
{
    ZrPlayerTasksComponent& tasks = Tasks(2);
    EXPECT_FALSE(tasks.MoveTo(ZrVec3(10.0f, 0.0f, 0.0f), true));
    struct Row
    {
        ZrVec3 m_kPoint;
        bool m_bForce;
        bool m_bKept;
    };
    const Row rows[] = {{ZrVec3(10.5f, 0.0f, 0.0f), false, true},   {ZrVec3(10.0f, 0.3f, 0.4f), false, true},
                        {ZrVec3(10.0f, 0.51f, 0.0f), false, false}, {ZrVec3(10.0f, 0.51f, 0.0f), true, false},
                        {ZrVec3(10.0f, 0.51f, 3.0f), false, false}};
    for (const Row& row : rows) {
        ZrVec3 before = tasks.GetMoveTarget();
        EXPECT_FALSE(tasks.MoveTo(ZrVec3(10.0f, 0.0f, 0.0f), true));
        before = tasks.GetMoveTarget();
        EXPECT_EQ(tasks.MoveTo(row.m_kPoint, row.m_bForce), row.m_bKept) << row.m_kPoint.m_fY;
        const ZrVec3 after = tasks.GetMoveTarget();
        if (row.m_bKept) {
            EXPECT_EQ(after.m_fX, before.m_fX);
            EXPECT_EQ(after.m_fY, before.m_fY);
        } else {
            EXPECT_EQ(after.m_fX, row.m_kPoint.m_fX);
            EXPECT_EQ(after.m_fY, row.m_kPoint.m_fY);
            EXPECT_EQ(tasks.GetPreviousMoveTarget().m_fX, before.m_fX);
        }
        EXPECT_EQ(after.m_fZ, 0.0f) << "always on the ground";
    }
    // Off the pitch the target follows every point.
    m_kPlayers[2]->SetTranslation(ZrVec3(60.0f, 0.0f, 0.0f));
    EXPECT_FALSE(tasks.MoveTo(ZrVec3(10.1f, 0.0f, 0.0f), false));
}

TEST_F(PlayerTaskUtilitiesTest, MovesAskTheAiForTheRightGait)
{
    ZrPlayerTasksComponent& tasks = Tasks(2);
    // A sprint from standing asks for a run.
    ASSERT_TRUE(tasks.RequestMove(ZrVec3(20.0f, 0.0f, 0.0f), 3, true));
    EXPECT_TRUE(PlayerAi(2).IsInFsmState(Ai(AI_GOING_TO_A_POSITION)));
    EXPECT_EQ(PlayerAi(2).GetStateData().m_uSpeedIndex, 2u);
    EXPECT_EQ(PlayerAi(2).GetStateData().m_kPath.front().m_vPosition.m_fZ, 0.0f);
    EXPECT_EQ(tasks.GetMoveTarget().m_fX, 20.0f);
    // A walk of less than 0.5 m to a point behind him is skipped.
    EXPECT_FALSE(tasks.RequestMove(ZrVec3(-0.3f, 0.0f, 0.0f), 0, true));
    // Injured: a walk asks for the slow injured run, a faster move for the injured walk.
    tasks.SetInjuryState(1, false);
    struct Row
    {
        u32 m_uAsked;
        u32 m_uSpeed;
    };
    for (const Row& row : {Row{0, 1}, Row{1, 0}, Row{2, 0}}) {
        ASSERT_TRUE(tasks.RequestMove(ZrVec3(15.0f, 5.0f, 0.0f), row.m_uAsked, true)) << row.m_uAsked;
        EXPECT_TRUE(PlayerAi(2).IsInFsmState(Ai(AI_GOING_TO_A_POSITION_INJURED)));
        EXPECT_EQ(PlayerAi(2).GetStateData().m_uSpeedIndex, row.m_uSpeed) << row.m_uAsked;
    }
    tasks.SetInjuryState(0, false);
}

TEST_F(PlayerTaskUtilitiesTest, KicksHaveTheirActionKindsAndEndsTheirTargets)
{
    ZrPlayerTasksComponent& tasks = Tasks(3);
    // Open play.
    EXPECT_EQ(tasks.KickActionKind(3), 18u) << "a shot outside \"shoot\"";
    EXPECT_EQ(tasks.KickActionKind(0), 3u);
    EXPECT_EQ(tasks.KickActionKind(5), 63u);
    tasks.ChangeTask(Task(TASK_CLEAR), false);
    EXPECT_EQ(tasks.KickActionKind(1), 9u);
    tasks.SetPassKind(3);
    EXPECT_EQ(tasks.KickActionKind(2), 6u) << "a long ball";
    tasks.SetPassKind(0);
    tasks.ChangeTask(Task(TASK_SHOOT), false);
    EXPECT_EQ(tasks.KickActionKind(3), 0u);
    // Restarts by state.
    struct Row
    {
        u32 m_uState;
        u32 m_uPass;
        u32 m_uShot;
    };
    // Neither the current nor the previous task "shoot".
    tasks.ChangeTask(Task(TASK_ATTACK), false);
    tasks.ChangeTask(Task(TASK_MARKING), false);
    for (const Row& row : {Row{24, 5, 5}, Row{28, 25, 25}, Row{27, 30, 30}, Row{29, 29, 29}, Row{25, 27, 27}}) {
        m_kMatch->SetMatchState(row.m_uState);
        EXPECT_EQ(tasks.KickActionKind(0), row.m_uPass) << row.m_uState;
        EXPECT_EQ(tasks.KickActionKind(3), row.m_uShot) << row.m_uState;
    }
    m_kMatch->SetMatchState(4);
    // On target: past the goal line, less than 3.47 m across from its centre, under 2.26 m.
    struct End
    {
        ZrVec3 m_kPoint;
        bool m_bOnTarget;
    };
    const End ends[] = {{ZrVec3(53.0f, 3.46f, 1.0f), true},  {ZrVec3(53.0f, 3.47f, 1.0f), false},
                        {ZrVec3(53.0f, -3.5f, 1.0f), false}, {ZrVec3(53.0f, 0.0f, 2.26f), false},
                        {ZrVec3(-53.0f, 0.0f, 0.5f), true},  {ZrVec3(50.0f, 0.0f, 0.5f), false}};
    for (const End& end : ends)
        EXPECT_EQ(tasks.IsEndPointOnTarget(end.m_kPoint), end.m_bOnTarget) << end.m_kPoint.m_fX << " "
                                                                            << end.m_kPoint.m_fY;
}

// Side 0 attacks the goal at x = +52.5; the opponents of side 1 are placed by each test on their own models.
class PlayerReachEstimatesTest : public PlayerTaskUtilitiesTest
{
protected:
    void SetUp() override
    {
        PlayerTaskUtilitiesTest::SetUp();
        m_kTeams[0]->SetupEnds(ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), true);
        m_kTeams[1]->SetupEnds(ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-1.0f, 0.0f, 0.0f), false);
    }
    ZrPlayerEntity& AddOpponent(u32 line, const ZrVec3& at)
    {
        ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
        EXPECT_TRUE(player->PostCreate());
        player->SetLine(line);
        EXPECT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), 1));
        m_kModels.emplace_back(new ZrModel());
        EXPECT_TRUE(player->SetSceneObject(m_kModels.back().Get()));
        player->SetTranslation(at);
        m_kOpponents.push_back(player);
        return *player;
    }
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kOpponents;
};

TEST_F(PlayerReachEstimatesTest, TheZoneSpeedsFollowTheirTable)
{
    struct Row
    {
        u32 m_uZone;
        f32 m_fClosingIn;
        f32 m_fOthers;
    };
    const Row rows[] = {{0, 1.5f, 1.5f}, {1, 3.0f, 3.0f}, {2, 5.0f, 5.0f}, {5, 5.0f, 5.0f}, {6, 5.0f, 8.0f},
                        {7, 8.0f, 8.0f}};
    for (const Row& row : rows) {
        EXPECT_EQ(ZrPlayerTasksComponent::ZoneClosingSpeed(row.m_uZone, true), row.m_fClosingIn) << row.m_uZone;
        EXPECT_EQ(ZrPlayerTasksComponent::ZoneClosingSpeed(row.m_uZone, false), row.m_fOthers) << row.m_uZone;
    }
}

TEST_F(PlayerReachEstimatesTest, TheSpeedClassByDistanceNeverFallsBelowTheCurrentOne)
{
    ZrPlayerTasksComponent& tasks = Tasks(2);
    struct Row
    {
        f32 m_fDistance;
        i32 m_iCurrent;
        i32 m_iClass;
    };
    // 25, 14 and 8 m bands, each limit itself in the lower band.
    const Row rows[] = {{5.0f, 0, 0},  {8.0f, 0, 0}, {8.5f, 0, 1}, {14.0f, 0, 1}, {14.5f, 0, 2},
                        {25.0f, 0, 2}, {25.5f, 0, 3},    {1.0f, 2, 2}, {1.0f, 3, 3},  {20.0f, 1, 2},
                        {30.0f, 2, 3}, {9.0f, 2, 2}};
    for (const Row& row : rows) {
        tasks.SetSpeedIndex(row.m_iCurrent);
        const i32 got = tasks.GetSpeedClassForDistance(ZrVec3(0.0f, row.m_fDistance, 0.0f));
        EXPECT_EQ(got, row.m_iClass) << row.m_fDistance << " from " << row.m_iCurrent;
        EXPECT_GE(got, row.m_iCurrent);
    }
}

TEST_F(PlayerReachEstimatesTest, OpponentsNearAPointAndGoalSideOfIt)
{
    ZrPlayerTasksComponent& tasks = Tasks(2);
    ZrPlayerEntity* found = nullptr;
    EXPECT_FALSE(tasks.FindGoalSideOpponentNear(ZrVec3(10.0f, 0.0f, 0.0f), 50.0f, found)) << "nobody yet";
    EXPECT_EQ(found, nullptr);
    // A substitute and a goalkeeper never count; an outfield opponent standing on the searched point does.
    AddOpponent(ZrPlayerEntity::LINE_BENCH, ZrVec3(11.0f, 0.0f, 0.0f));
    EXPECT_FALSE(tasks.IsOpponentNearPoint(ZrVec3(11.0f, 0.0f, 0.0f), 1.0f)) << "bench only";
    AddOpponent(0, ZrVec3(11.0f, 0.0f, 0.0f));
    EXPECT_TRUE(tasks.IsOpponentNearPoint(ZrVec3(11.0f, 0.0f, 0.0f), 1.0f)) << "a goalkeeper is near";
    EXPECT_FALSE(tasks.FindGoalSideOpponentNear(ZrVec3(10.0f, 0.0f, 0.0f), 50.0f, found));
    ZrPlayerEntity& defender = AddOpponent(1, ZrVec3(11.0f, 0.0f, 0.0f));
    // The searched point lies one metre goal-ward: (10, 0) searches (11, 0).
    EXPECT_TRUE(tasks.FindGoalSideOpponentNear(ZrVec3(10.0f, 0.0f, 0.0f), 0.0f, found)) << "on the point, radius 0";
    EXPECT_EQ(found, &defender);
    found = nullptr;
    EXPECT_FALSE(tasks.FindGoalSideOpponentNear(ZrVec3(10.0f, 0.1f, 0.0f), 0.0f, found)) << "off it, radius 0";
    EXPECT_EQ(found, nullptr) << "out untouched";
    struct Row
    {
        f32 m_fX;
        f32 m_fRadius;
        bool m_bFound;
    };
    // From (5, 0) the searched point is (6, 0): the defender at 11 is 5 m goal-ward; from 10.4 and 10.6 he stands
    // 0.4 and 0.6 m behind it, the second more than half a metre farther from the attacked line and skipped.
    const Row rows[] = {{5.0f, 5.0f, true}, {5.0f, 4.9f, false}, {10.4f, 1.0f, true}, {10.6f, 1.0f, false}};
    for (const Row& row : rows) {
        found = nullptr;
        EXPECT_EQ(tasks.FindGoalSideOpponentNear(ZrVec3(row.m_fX, 0.0f, 0.0f), row.m_fRadius, found), row.m_bFound)
            << row.m_fX << " " << row.m_fRadius;
        EXPECT_EQ(found != nullptr, row.m_bFound);
    }
    // Near a point: strictly inside the radius on the pitch plane.
    EXPECT_TRUE(tasks.IsOpponentNearPoint(ZrVec3(11.0f, 0.9f, 5.0f), 1.0f));
    EXPECT_FALSE(tasks.IsOpponentNearPoint(ZrVec3(11.0f, 1.0f, 0.0f), 1.0f));
}

TEST_F(PlayerReachEstimatesTest, ClosingInComparesWithTheZoneSpeedAndOnATrainingPitchWith0Point8)
{
    ZrPlayerTasksComponent& tasks = Tasks(2);
    EXPECT_FALSE(tasks.IsOpponentClosingIn(10.0f)) << "no opponent";
    // The midfielder at the centre (zone speed 5), the opponent 3 m away facing the same way.
    AddOpponent(2, ZrVec3(0.0f, 3.0f, 0.0f));
    struct Row
    {
        f32 m_fSeconds;
        bool m_bClosing;
    };
    for (const Row& row : {Row{1.0f, true}, Row{0.61f, true}, Row{0.6f, false}, Row{0.1f, false}})
        EXPECT_EQ(tasks.IsOpponentClosingIn(row.m_fSeconds), row.m_bClosing) << row.m_fSeconds;
    // A defender's distance counts 0.8 of itself: 2.4 m against 2.5 m.
    EXPECT_TRUE(Tasks(1).IsOpponentClosingIn(0.5f));
    EXPECT_FALSE(tasks.IsOpponentClosingIn(0.5f));
    // On a training pitch the time is ignored: 0.8 m whatever it is.
    m_kMatch->SetPitchId(ZrLabel8("Training"));
    EXPECT_FALSE(tasks.IsOpponentClosingIn(100.0f));
    m_kOpponents.front()->SetTranslation(ZrVec3(0.0f, 0.79f, 0.0f));
    EXPECT_TRUE(tasks.IsOpponentClosingIn(0.0f));
    m_kOpponents.front()->SetTranslation(ZrVec3(0.0f, 0.81f, 0.0f));
    EXPECT_FALSE(tasks.IsOpponentClosingIn(100.0f));
}

TEST_F(PlayerReachEstimatesTest, ThePositionASecondAheadFollowsTheMoveTargetAtSixTenthsOfTheSpeed)
{
    ZrPlayerTasksComponent& tasks = Tasks(2);
    ZrPlayerEntity& player = *m_kPlayers[2];
    player.SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    tasks.Tick(1.0f);
    player.SetTranslation(ZrVec3(0.2f, 0.0f, 0.0f));
    tasks.Tick(1.04f);
    EXPECT_NEAR(tasks.GetPresentSpeed(), 5.0f, 1e-4f);
    const ZrVec3 forward = player.GetForward();
    // Towards a target in front of him: 0.6 × 5 m/s × 1 s = 3 m, capped at the target.
    const ZrVec3 front(0.2f + forward.m_fX * 10.0f, forward.m_fY * 10.0f, 0.0f);
    tasks.MoveTo(front, true);
    ZrVec3 ahead = ZrPlayerPositionComponent::GetTargetPosition(player, 1.0f);
    EXPECT_NEAR(ZrPitchUtility::DistanceXY(ahead, player.GetTranslation()), 3.0f, 1e-4f);
    EXPECT_NEAR(ZrPitchUtility::DistanceXY(ahead, front), 7.0f, 1e-4f);
    ahead = ZrPlayerPositionComponent::GetTargetPosition(player, 10.0f);
    EXPECT_NEAR(ZrPitchUtility::DistanceXY(ahead, front), 0.0f, 1e-4f) << "stops at the target";
    // A target behind him: along his facing instead.
    const ZrVec3 behind(0.2f - forward.m_fX * 10.0f, -forward.m_fY * 10.0f, 0.0f);
    tasks.MoveTo(behind, true);
    ahead = ZrPlayerPositionComponent::GetTargetPosition(player, 1.0f);
    EXPECT_NEAR(ahead.m_fX, 0.2f + forward.m_fX * 3.0f, 1e-4f);
    EXPECT_NEAR(ahead.m_fY, forward.m_fY * 3.0f, 1e-4f);
    // Standing still: where he stands.
    tasks.Tick(1.08f);
    EXPECT_EQ(tasks.GetPresentSpeed(), 0.0f);
    ahead = ZrPlayerPositionComponent::GetTargetPosition(player, 1.0f);
    EXPECT_EQ(ahead.m_fX, 0.2f);
}

TEST_F(PlayerReachEstimatesTest, FacingAndTheOpponentsAheadBehindAndGoalSide)
{
    // The midfielder at the centre faces +x (zone speed 5 for these queries).
    ZrPlayerTasksComponent& tasks = Tasks(2);
    struct Facing
    {
        ZrVec3 m_kPoint;
        f32 m_fMax;
        bool m_bFacing;
    };
    const Facing facing[] = {
        {{10.0f, 0.0f, 0.0f}, 0.39269908f, true},
        {{10.0f, 10.0f, 0.0f}, 0.7f, false},       // 45 degrees against 40
        {{10.0f, 10.0f, 0.0f}, 0.9f, true},
        {{-10.0f, 0.0f, 0.0f}, 3.0f, false},
        {{-0.2f, 0.0f, 7.0f}, 0.1f, true},         // nearer than 0.25 m on the ground, behind him
        {{-0.25f, 0.0f, 0.0f}, 0.1f, false},       // 0.25 m is not nearer
    };
    for (const Facing& f : facing)
        EXPECT_EQ(tasks.IsFacingPoint(f.m_kPoint, f.m_fMax), f.m_bFacing) << f.m_kPoint.m_fX << " " << f.m_kPoint.m_fY;
    // The pass target's 33.75 degrees.
    EXPECT_TRUE(tasks.IsFacingPassTarget(ZrVec3(10.0f * std::cos(0.52f), 10.0f * std::sin(0.52f), 0.0f)));
    EXPECT_FALSE(tasks.IsFacingPassTarget(ZrVec3(10.0f * std::cos(0.7f), 10.0f * std::sin(0.7f), 0.0f)));
    EXPECT_FALSE(tasks.IsOpponentAhead(100.0f)) << "no opponent";

    // 3 m in front, facing away: he does not see the player, 3 m more.
    ZrPlayerEntity& front = AddOpponent(2, ZrVec3(3.0f, 0.0f, 0.0f));
    EXPECT_FALSE(tasks.IsOpponentAhead(1.19f));
    EXPECT_TRUE(tasks.IsOpponentAhead(1.21f));
    EXPECT_FALSE(tasks.IsOpponentCloseBehind(100.0f)) << "he is in front";
    // Turned to face the player: 3 m.
    front.SetRotationAngle(3.14159265f, 0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(tasks.IsOpponentAhead(0.61f));
    EXPECT_FALSE(tasks.IsOpponentAhead(0.59f));

    // Behind him, facing the player's back: outside the 110 degrees, 3 m.
    front.SetTranslation(ZrVec3(-3.0f, 0.0f, 0.0f));
    front.SetRotationAngle(0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_FALSE(tasks.IsOpponentAhead(100.0f));
    EXPECT_TRUE(tasks.IsOpponentCloseBehind(0.61f));
    EXPECT_FALSE(tasks.IsOpponentCloseBehind(0.59f));
    EXPECT_FALSE(tasks.IsOpponentCloseGoalSide(100.0f)) << "farther from the attacked goal than the player";

    // Goal-side: 60 degrees or more off the way to the goal at (52.5, 0) and no farther from it; at (1, 3) the
    // angle is 71.6 degrees and he, facing +x, does not see the player: sqrt(10) + 3 m.
    front.SetTranslation(ZrVec3(1.0f, 3.0f, 0.0f));
    EXPECT_TRUE(tasks.IsOpponentCloseGoalSide(1.24f));
    EXPECT_FALSE(tasks.IsOpponentCloseGoalSide(1.22f));
    front.SetTranslation(ZrVec3(2.0f, 2.5f, 0.0f));
    EXPECT_FALSE(tasks.IsOpponentCloseGoalSide(100.0f)) << "51 degrees off";
    // A substitute is no opponent.
    front.SetLine(ZrPlayerEntity::LINE_BENCH);
    front.SetTranslation(ZrVec3(3.0f, 0.0f, 0.0f));
    EXPECT_FALSE(tasks.IsOpponentAhead(100.0f));
}

TEST_F(PlayerReachEstimatesTest, APassScattersByItsDistanceAndTheMissingSkillFromTheTasksDraws)
{
    ZrPlayerTasksComponent& tasks = Tasks(2);
    // The draws the scatter will take, read after a reset and replayed by a second one.
    tasks.Reset();
    std::vector<i32> draws;
    for (u32 i = 0; i < 200; ++i)
        draws.push_back(tasks.RandomPercent());
    tasks.Reset();
    // The check passes for a draw below his passing percentage (85 without player data).
    EXPECT_EQ(ZrTeamComponent::GetPlayingAttribute(nullptr, 7), 85.0f);
    const f32 passing = ZrTeamComponent::GetPlayingAttribute(m_kPlayers[2].Get(), 7);
    const f32 alternate = ZrTeamComponent::GetPlayingAttribute(m_kPlayers[2].Get(), 4);
    struct Pass
    {
        f32 m_fDistance;
        bool m_bForce;
        bool m_bAlternate;
    };
    const Pass passes[] = {{20.0f, false, false}, {30.0f, false, true}, {15.0f, true, false}, {25.0f, true, true}};
    size_t next = 0;
    u32 kept = 0;
    u32 scattered = 0;
    for (u32 round = 0; round < 12; ++round) {
        for (const Pass& pass : passes) {
            f32 x = 10.0f;
            f32 y = -4.0f;
            tasks.ApplyPassInaccuracy(x, y, pass.m_fDistance, pass.m_bForce, pass.m_bAlternate);
            ASSERT_LT(next + 3, draws.size());
            const bool skilled = passing > f32(draws[next++]);
            if (skilled && !pass.m_bForce) {
                EXPECT_EQ(x, 10.0f);
                EXPECT_EQ(y, -4.0f);
                ++kept;
                continue;
            }
            const f32 a = f32(50 - draws[next++]);
            const f32 b = f32(50 - draws[next++]);
            const f32 o = 1.0f - (pass.m_bAlternate ? alternate / 250.0f : passing / 100.0f);
            const f32 c = pass.m_fDistance * pass.m_fDistance / 250.0f;
            EXPECT_FLOAT_EQ(x, 10.0f + 0.01f * c * o * a) << round;
            EXPECT_FLOAT_EQ(y, -4.0f + 0.01f * c * o * b) << round;
            EXPECT_LE(std::fabs(x - 10.0f), 0.01f * c * o * 50.0f);
            ++scattered;
        }
    }
    EXPECT_GT(kept, 0u);
    EXPECT_GT(scattered, 12u) << "every forced pass scatters";
    EXPECT_EQ(tasks.RandomPercent(), draws[next]) << "no draw besides the check and the two offsets";
}

TEST_F(PlayerReachEstimatesTest, TheSpeedStepMovesTheRunOneGaitTowardsTheWantedClass)
{
    ZrPlayerTasksComponent& tasks = Tasks(2);
    ZrPlayerAiComponent& ai = PlayerAi(2);
    // Outside the going, taking, passing and shooting states the AI keeps no speed of its request.
    ASSERT_TRUE(ai.RequestReadyPose());
    EXPECT_FALSE(ai.SetSpeedIndex(2));
    struct Step
    {
        u32 m_uSpeed;
        i32 m_iWanted;
        bool m_bAhead;
        u32 m_uResult;
    };
    const Step steps[] = {
        {3, 2, true, 2},  {3, 3, true, 3},  {3, 3, false, 2}, // a sprint drops below its class or on a wide turn
        {2, 3, true, 3},  {2, 3, false, 2}, {2, 1, true, 1},  {2, 0, true, 1}, {2, 2, true, 2},
        {1, 2, true, 2},  {1, 2, false, 1}, {1, 3, false, 2}, {1, 0, true, 0}, {1, 1, true, 1},
        {0, 1, true, 1},  {0, 3, true, 1},  {0, 0, true, 0},
    };
    for (const Step& step : steps) {
        m_kPlayers[2]->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
        const ZrVec3 target(step.m_bAhead ? 20.0f : -20.0f, 0.0f, 0.0f);
        ASSERT_TRUE(ai.RequestGoToPosition(target, step.m_uSpeed, true));
        tasks.MoveTo(target, true);
        tasks.SetSpeedIndex(step.m_iWanted);
        tasks.StepSpeedTowardClass();
        EXPECT_EQ(ai.GetSpeedIndex(), step.m_uResult) << step.m_uSpeed << " towards " << step.m_iWanted
                                                      << (step.m_bAhead ? " ahead" : " behind");
    }
    // Outside the pitch only a sprint drops.
    m_kPlayers[2]->SetTranslation(ZrVec3(0.0f, 40.0f, 0.0f));
    ASSERT_TRUE(ai.RequestGoToPosition(ZrVec3(20.0f, 40.0f, 0.0f), 2, true));
    tasks.MoveTo(ZrVec3(20.0f, 40.0f, 0.0f), true);
    tasks.SetSpeedIndex(3);
    tasks.StepSpeedTowardClass();
    EXPECT_EQ(ai.GetSpeedIndex(), 2u);
    ASSERT_TRUE(ai.RequestGoToPosition(ZrVec3(20.0f, 40.0f, 0.0f), 3, true));
    tasks.SetSpeedIndex(1);
    tasks.StepSpeedTowardClass();
    EXPECT_EQ(ai.GetSpeedIndex(), 2u);
}

TEST_F(PlayerReachEstimatesTest, TheWantedSpeedClassFollowsTheOrdersTheStateAndTheDistance)
{
    ZrPlayerTasksComponent& tasks = Tasks(2);
    ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
    m_kModels.emplace_back(new ZrModel());
    ASSERT_TRUE(ball->SetSceneObject(m_kModels.back().Get()));
    m_kMatch->SetBall(ball.Get());
    // A substitute keeps his class; an order to pass or shoot at a point sprints.
    Tasks(ZrPlayerEntity::LINE_BENCH).SetSpeedIndex(2);
    EXPECT_EQ(Tasks(ZrPlayerEntity::LINE_BENCH).ChooseSpeedClass(), 2);
    tasks.SetPassOrdered(true);
    EXPECT_EQ(tasks.ChooseSpeedClass(), 3);
    tasks.SetPassOrdered(false);

    // Out of open play: 1, one more beyond 8 m and one more beyond 25 m to the target, 2 unless he faces it, 1
    // while a fall is pending.
    m_kMatch->SetMatchState(6);
    struct Far
    {
        f32 m_fX;
        i32 m_iClass;
    };
    for (const Far& far : {Far{5.0f, 1}, Far{10.0f, 2}, Far{30.0f, 3}, Far{-30.0f, 2}, Far{-5.0f, 1}}) {
        tasks.MoveTo(ZrVec3(far.m_fX, 0.0f, 0.0f), true);
        EXPECT_EQ(tasks.ChooseSpeedClass(), far.m_iClass) << far.m_fX;
        EXPECT_EQ(tasks.GetSpeedIndex(), far.m_iClass);
    }
    tasks.MoveTo(ZrVec3(30.0f, 0.0f, 0.0f), true);
    tasks.RequestFall(5.0f);
    EXPECT_EQ(tasks.ChooseSpeedClass(), 1);
    tasks.ClearTimer(ZrPlayerTasksComponent::TIMER_FALL_PENDING);

    // In open play by the task: a clearance sprints, a shot from the attacked box too and from midfield runs.
    m_kMatch->SetMatchState(4);
    tasks.ChangeTask(Task(TASK_CLEAR), false);
    EXPECT_EQ(tasks.ChooseSpeedClass(), 3);
    tasks.ChangeTask(Task(TASK_SHOOT), false);
    ball->SetTranslation(ZrVec3(45.0f, 0.0f, 0.0f));
    EXPECT_EQ(tasks.ChooseSpeedClass(), 3);
    ball->SetTranslation(ZrVec3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(tasks.ChooseSpeedClass(), 2);
    // The ball-and-line rule: the ball 20 m off in zone 2 (band 14 m) runs, 6 m off in zone 3 (band 8 m)
    // slow-runs, 2 m off walks, and near a goal line at most slow-runs.
    m_kTeams[0]->SetInPossession(false);
    tasks.ChangeTask(Task(TASK_MARKING), false);
    tasks.MoveTo(ZrVec3(5.0f, 0.0f, 0.0f), true);
    struct Ball
    {
        ZrVec3 m_kAt;
        i32 m_iClass;
    };
    for (const Ball& b : {Ball{{20.0f, 0.0f, 0.0f}, 2}, Ball{{6.0f, 0.0f, 0.0f}, 1}, Ball{{2.0f, 0.0f, 0.0f}, 0},
                          Ball{{50.0f, 0.0f, 0.0f}, 1}}) {
        ball->SetTranslation(b.m_kAt);
        EXPECT_EQ(tasks.ChooseSpeedClass(), b.m_iClass) << b.m_kAt.m_fX;
    }

    // A goalkeeper: the ball in his hands walks; else by the distance to the ball, 3 within 10 m, 2, 1 beyond 30 m,
    // 0 beyond 50 m.
    ZrPlayerTasksComponent& keeper = Tasks(0);
    keeper.ChangeTask(Task(TASK_IS_IN_GOAL), false);
    m_kPlayers[0]->SetTranslation(ZrVec3(-50.0f, 0.0f, 0.0f));
    for (const Far& far : {Far{-45.0f, 3}, Far{-30.0f, 2}, Far{-15.0f, 1}, Far{5.0f, 0}}) {
        ball->SetTranslation(ZrVec3(far.m_fX, 0.0f, 0.0f));
        EXPECT_EQ(keeper.ChooseSpeedClass(), far.m_iClass) << far.m_fX;
    }
    PlayerAi(0).SetBallAttachment(ZrLabel8("ball_in_hands"));
    EXPECT_EQ(keeper.ChooseSpeedClass(), 0);
    PlayerAi(0).SetBallAttachment(ZrLabel8());
    m_kMatch->SetBall(nullptr);
}

TEST_F(PlayerReachEstimatesTest, AFourthAttackingMoodPlayerIsRefusedAndALongMarkStarts)
{
    // Three of the side's non-defenders already attack.
    for (u32 line : {0u, 2u, 3u})
        Tasks(line).SetAttackingMood(true);
    Tasks(1).SetAttackingMood(true);
    ZrPlayerTasksComponent& fourth = Tasks(ZrPlayerEntity::LINE_BENCH);
    fourth.Tick(2.0f);
    EXPECT_FALSE(fourth.IsMoodMarkRunning());
    EXPECT_FALSE(fourth.IsInAttackingMood());
    EXPECT_FALSE(fourth.GetAttackingMood());
    ASSERT_TRUE(fourth.IsMoodMarkRunning());
    EXPECT_FLOAT_EQ(fourth.GetMoodMarkEnd(), fourth.GetTime() + g_fGameMatchMooddelayLongTime);
    // The defender in the mood does not count: with one of the three calmed the player decides, and his decision
    // holds for a mark.
    Tasks(3).SetAttackingMood(false);
    fourth.ClearTimer(ZrPlayerTasksComponent::TIMER_REACH);
    fourth.IsInAttackingMood();
    EXPECT_TRUE(fourth.IsMoodMarkRunning());
    // Once the mark is over the tick ends it.
    fourth.Tick(fourth.GetMoodMarkEnd() + 0.04f);
    EXPECT_FALSE(fourth.IsMoodMarkRunning());
}

TEST_F(PlayerReachEstimatesTest, AnOffsetTurnsTowardsThePlayerByTenDegreesLessTheAngle)
{
    ZrPlayerTasksComponent& tasks = Tasks(2);
    m_kPlayers[2]->SetTranslation(ZrVec3(1.0f, 2.0f, 0.0f));
    struct Row
    {
        f32 m_fAngle;
        f32 m_fTurn;
    };
    const f32 ten = 0.17453292f;
    for (const Row& row : {Row{0.0f, -ten}, Row{0.5f, ten - 0.5f}, Row{-0.2f, -(ten + 0.2f)}, Row{ten, 0.0f}}) {
        ZrVec3 p(11.0f, 2.0f, 0.0f);
        tasks.RotateOffsetTowardPlayer(p, row.m_fAngle);
        EXPECT_NEAR(p.m_fX, 1.0f + 10.0f * std::cos(row.m_fTurn), 1e-4f) << row.m_fAngle;
        EXPECT_NEAR(p.m_fY, 2.0f + 10.0f * std::sin(row.m_fTurn), 1e-4f) << row.m_fAngle;
    }
}
} // namespace

namespace
{
class PlayerLineCountsTest : public PlayerReachEstimatesTest
{
protected:
    void SetUp() override
    {
        PlayerReachEstimatesTest::SetUp();
        // The defender asks at 30 m from his goal line; his midfielder 10 m and his attacker 22.5 m from it.
        m_kPlayers[2]->SetTranslation(ZrVec3(-42.5f, 0.0f, 0.0f));
        m_kPlayers[3]->SetTranslation(ZrVec3(-30.0f, 0.0f, 0.0f));
        m_kPlayers[0]->SetTranslation(ZrVec3(-52.0f, 0.0f, 0.0f));
    }
    // Three team-mates in the mood keep the asking player out of it; none lets a running mark keep his.
    void SetMood(bool on)
    {
        for (u32 line : {0u, 2u, 3u})
            Tasks(line).SetAttackingMood(!on);
        Tasks(1).SetAttackingMood(on);
        Tasks(1).StartMoodMark(100.0f);
    }
    // Opponents at these distances from the defender's goal line (x = -52.5); earlier ones taken off.
    void PlaceOpponents(std::initializer_list<f32> distances)
    {
        for (ZrRefPtr<ZrPlayerEntity>& opponent : m_kOpponents)
            opponent->SetLine(ZrPlayerEntity::LINE_OFF);
        for (f32 d : distances)
            AddOpponent(1, ZrVec3(-52.5f + d, 3.0f, 0.0f));
    }
    static constexpr f32 ASKED_X = -22.5f;
};
} // namespace

TEST_F(PlayerLineCountsTest, ALineIsOutnumberedByTheMarginItsPositionRoleNeeds)
{
    SetMood(false);
    // Without line results c and d are 5 m, weighted by the role; team-mates count deeper than h - d, opponents
    // deeper than h + c (h = 30 m). The midfielder and the attacker count (n = 2) except for a winger (d = 7.5 m:
    // n = 1).
    struct Row
    {
        u32 m_uRole;
        std::initializer_list<f32> m_kOpponents;
        bool m_bOutnumbered;
    };
    const Row rows[] = {
        // No role: n < k + 1, c = 5.
        {ZrPlayerEntity::ROLE_NONE, {10.0f}, false},
        {ZrPlayerEntity::ROLE_NONE, {10.0f, 34.9f}, true},
        {ZrPlayerEntity::ROLE_NONE, {10.0f, 35.1f}, false},
        // A centre-back: n < k + 2, c = 7.5.
        {ZrMatchTypes::CENTREBACKOF2, {37.0f}, true},
        {ZrMatchTypes::CENTREBACKOF2, {}, false},
        // A full-back: n < k, c = 2.5.
        {ZrMatchTypes::FULLBACK, {10.0f, 20.0f, 32.4f}, true},
        {ZrMatchTypes::FULLBACK, {10.0f, 20.0f, 32.6f}, false},
        // A winger: n + 2 < k, c = 1.25.
        {ZrMatchTypes::WINGER, {10.0f, 20.0f, 30.0f}, false},
        {ZrMatchTypes::WINGER, {10.0f, 20.0f, 30.0f, 31.0f}, true},
        // A wide midfielder: n + 1 < k, c = 5.
        {ZrMatchTypes::WIDEMIDFIELD, {10.0f, 20.0f, 30.0f}, false},
        {ZrMatchTypes::WIDEMIDFIELD, {10.0f, 20.0f, 30.0f, 34.0f}, true},
    };
    ZrPlayerTasksComponent& tasks = Tasks(1);
    for (const Row& row : rows) {
        m_kPlayers[1]->SetRole(row.m_uRole);
        PlaceOpponents(row.m_kOpponents);
        EXPECT_EQ(tasks.IsLineOutnumbered(ASKED_X), row.m_bOutnumbered)
            << row.m_uRole << " against " << row.m_kOpponents.size();
    }

    // The focus player is no team-mate of the count: without the attacker n = 1.
    m_kPlayers[1]->SetRole(ZrPlayerEntity::ROLE_NONE);
    PlaceOpponents({10.0f});
    tasks.SetTeamFocusPlayer(m_kPlayers[3].Get());
    EXPECT_TRUE(tasks.IsLineOutnumbered(ASKED_X));
    tasks.SetTeamFocusPlayer(nullptr);

    // In the attacking mood h grows by 5 m: an opponent at 37 m counts.
    PlaceOpponents({10.0f, 37.0f});
    EXPECT_FALSE(tasks.IsLineOutnumbered(ASKED_X));
    SetMood(true);
    EXPECT_TRUE(tasks.IsLineOutnumbered(ASKED_X));
    SetMood(false);

    // The side's most advanced player 40 m ahead of x makes c 10 m.
    m_kPlayers[0]->SetTranslation(ZrVec3(17.5f, 0.0f, 0.0f));
    m_kTeams[0]->SetLineResult(ZrTeamComponent::LINE_MOST_ADVANCED, m_kPlayers[0].Get());
    EXPECT_TRUE(tasks.IsLineOutnumbered(ASKED_X));
}

TEST_F(PlayerLineCountsTest, TheFocusAndTheDesignatedPlayerAreTheSidesAndTheMatchContextStartsAfresh)
{
    ZrPlayerTasksComponent& tasks = Tasks(2);
    ZrPlayerEntity& opponent = AddOpponent(2, ZrVec3(0.0f, 0.0f, 0.0f));
    // Making a player the focus clears the other side's.
    m_kTeams[1]->SetFocusPlayer(&opponent);
    tasks.SetTeamFocusPlayer(m_kPlayers[3].Get());
    EXPECT_EQ(m_kTeams[0]->GetFocusPlayer(), m_kPlayers[3].Get());
    EXPECT_EQ(m_kTeams[1]->GetFocusPlayer(), nullptr);

    // The flag keeps an already designated player and answers with the asking tasks; otherwise the side designates
    // him and his own tasks answer.
    EXPECT_EQ(tasks.GetTasksOfPlayer(m_kPlayers[3].Get(), true), &Tasks(3));
    EXPECT_EQ(m_kTeams[0]->GetReceiver(), m_kPlayers[3].Get());
    EXPECT_EQ(tasks.GetTasksOfPlayer(m_kPlayers[3].Get(), true), &tasks);
    EXPECT_EQ(tasks.GetTasksOfPlayer(m_kPlayers[3].Get(), false), &Tasks(3));
    EXPECT_EQ(tasks.GetTasksOfPlayer(nullptr, false), nullptr);
    EXPECT_EQ(m_kTeams[0]->GetReceiver(), nullptr);

    // A new match context: the counters at 0, the score at 500, the mood off with no mark.
    tasks.AddMatchCounter(0, 3);
    tasks.AddMatchCounter(ZrPlayerTasksComponent::MATCH_COUNTERS - 1, 2);
    tasks.AddMatchCounter(ZrPlayerTasksComponent::MATCH_COUNTERS, 9);
    EXPECT_EQ(tasks.GetMatchCounter(0), 3);
    EXPECT_EQ(tasks.GetMatchCounter(ZrPlayerTasksComponent::MATCH_COUNTERS), 0);
    tasks.AddMatchScore(-5);
    tasks.SetAttackingMood(true);
    tasks.StartMoodMark(10.0f);
    tasks.SetMatchContext(m_kMatch.Get(), m_kPlayers[2].Get(), m_kTeams[0].Get());
    for (u32 i = 0; i < ZrPlayerTasksComponent::MATCH_COUNTERS; ++i)
        EXPECT_EQ(tasks.GetMatchCounter(i), 0) << i;
    EXPECT_EQ(tasks.GetMatchScore(), 500);
    EXPECT_FALSE(tasks.GetAttackingMood());
    EXPECT_FALSE(tasks.IsMoodMarkRunning());
    EXPECT_EQ(tasks.GetMoodMarkEnd(), FLT_MAX);
}

TEST_F(PlayerLineCountsTest, TheFirstTouchIsNoneUntilHeIsDesignatedAndAlongTheLengthNearThePitchsEdge)
{
    ZrPlayerTasksComponent& tasks = Tasks(2);
    m_kPlayers[2]->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
    m_kModels.emplace_back(new ZrModel());
    ASSERT_TRUE(ball->SetSceneObject(m_kModels.back().Get()));
    m_kMatch->SetBall(ball.Get());
    ball->SetTranslation(ZrVec3(50.0f, 30.0f, 0.0f));
    EXPECT_FALSE(tasks.GetFirstTouchDirection().IsSet()) << "not designated";
    m_kTeams[0]->SetReceiver(m_kPlayers[2].Get());

    // The ball at rest is the reception point. Beyond the pitch shrunk by 6.45 m: on the wings (more than 25 m
    // across) towards the point's end from him, else towards the other end from the centre.
    struct Row
    {
        f32 m_fX, m_fY;
        f32 m_fDirection; // 0 for none
    };
    const Row rows[] = {{50.0f, 30.0f, 1.0f}, {-50.0f, 30.0f, -1.0f}, {50.0f, 10.0f, -1.0f},
                        {-50.0f, 10.0f, 1.0f}, {10.0f, 28.0f, 1.0f}, {10.0f, 0.0f, 0.0f}};
    for (const Row& row : rows) {
        ball->SetTranslation(ZrVec3(row.m_fX, row.m_fY, 0.0f));
        const ZrVec3 direction = tasks.GetFirstTouchDirection();
        EXPECT_EQ(tasks.GetBallPoint().m_fX, row.m_fX) << "the reception point is kept";
        if (row.m_fDirection == 0.0f) {
            // Inside, a point less than 5 m from the ball has no first touch.
            EXPECT_FALSE(direction.IsSet()) << row.m_fX << " " << row.m_fY;
            continue;
        }
        EXPECT_EQ(direction.m_fX, row.m_fDirection) << row.m_fX << " " << row.m_fY;
        EXPECT_EQ(direction.m_fY, 0.0f);
        EXPECT_EQ(direction.m_fZ, 0.0f);
    }

    // None at state 2, nor for the kick-off taker right after state 3.
    ball->SetTranslation(ZrVec3(50.0f, 30.0f, 0.0f));
    m_kMatch->SetMatchState(2);
    EXPECT_FALSE(tasks.GetFirstTouchDirection().IsSet());
    m_kMatch->SetMatchState(3);
    m_kMatch->SetMatchState(4);
    EXPECT_TRUE(tasks.GetFirstTouchDirection().IsSet());
    m_kTeams[0]->SetSetPieceTaker(ZrTeamComponent::TAKER_KICK_OFF, m_kPlayers[2].Get());
    EXPECT_FALSE(tasks.GetFirstTouchDirection().IsSet());
    m_kMatch->SetBall(nullptr);
}

TEST_F(PlayerLineCountsTest, TheFirstTouchFollowsTheFacingTheBallsTravelTheMarkerAndTheMood)
{
    // The midfielder at the centre, designated; the ball at rest 10 m behind him; his reception point R, 4 m to
    // his left 10 m ahead, is the one record of the ball's flight (the team's estimate for him).
    ZrPlayerTasksComponent& tasks = Tasks(2);
    ZrPlayerEntity& player = *m_kPlayers[2];
    player.SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    m_kTeams[0]->SetReceiver(&player);
    ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
    m_kModels.emplace_back(new ZrModel());
    ASSERT_TRUE(ball->SetSceneObject(m_kModels.back().Get()));
    m_kMatch->SetBall(ball.Get());
    const auto ballAt = [&ball](f32 from, f32 to) {
        ball->SetTranslation(ZrVec3(from, 0.0f, 0.0f));
        ball->MeasureMotion(1.0f);
        ball->SetTranslation(ZrVec3(to, 0.0f, 0.0f));
        ball->MeasureMotion(1.0f);
    };
    ballAt(-10.0f, -10.0f);
    const ZrVec3 r(10.0f, 4.0f, 0.0f);
    ZrMotionRecord flight;
    flight.m_fTime = 1.0f;
    flight.m_kPosition = r;
    flight.m_uPhase = ZrMotionRecord::PHASE_REACHABLE;
    ball->TakeTrajectoryRecords({flight});
    // The mood by the side's cap: three others in it keep him out; alone, a running mark keeps his.
    const auto mood = [this, &tasks](bool on) {
        for (u32 other : {0u, 3u, 4u})
            Tasks(other).SetAttackingMood(!on);
        tasks.SetAttackingMood(on);
        tasks.StartMoodMark(100.0f);
    };
    ZrPlayerEntity& opponent = AddOpponent(2, ZrVec3(30.0f, 4.0f, 0.0f));
    const auto expectToward = [](const ZrVec3& direction, const ZrVec3& from, const ZrVec3& to, const char* what) {
        ASSERT_TRUE(direction.IsSet()) << what;
        ZrVec3 expected(to.m_fX - from.m_fX, to.m_fY - from.m_fY, 0.0f);
        expected.Unitize();
        EXPECT_NEAR(direction.m_fX, expected.m_fX, 1e-6f) << what;
        EXPECT_NEAR(direction.m_fY, expected.m_fY, 1e-6f) << what;
        EXPECT_EQ(direction.m_fZ, 0.0f) << what;
    };
    const ZrVec3 goal = m_kTeams[0]->GetAttackedGoal();
    const ZrVec3 ballPoint(-10.0f, 0.0f, 0.0f);

    // Facing R and the goal, the nearest opponent 20 m beyond R (q = 0.36, not his marker anyway): the touch goes
    // towards the goal in the mood, none out of it.
    mood(true);
    expectToward(tasks.GetFirstTouchDirection(), r, goal, "towards the goal in the mood");
    ASSERT_EQ(tasks.GetBallPoint().m_fX, r.m_fX) << "the flight's point is the reception point";
    ASSERT_EQ(tasks.GetBallPoint().m_fY, r.m_fY);
    mood(false);
    EXPECT_FALSE(tasks.GetFirstTouchDirection().IsSet()) << "facing the goal out of the mood";

    // His marker nearest to R: within 5 m of it, or with q above 0.45, the touch goes back towards the ball out
    // of the mood and is none in it; at q 0.36 and 20 m he is only an opponent.
    tasks.SetMarkedBy(&opponent);
    EXPECT_FALSE(tasks.GetFirstTouchDirection().IsSet()) << "marked from 20 m at q 0.36, out of the mood";
    mood(true);
    expectToward(tasks.GetFirstTouchDirection(), r, goal, "marked from 20 m at q 0.36, in the mood");
    struct MarkerRow
    {
        ZrVec3 m_kAt;
        const char* m_pWhat;
    };
    const MarkerRow markers[] = {{ZrVec3(13.0f, 4.0f, 0.0f), "3 m from R"},
                                 {ZrVec3(10.0f, 10.0f, 0.0f), "6 m from R, q 0.76"}};
    for (const MarkerRow& row : markers) {
        opponent.SetTranslation(row.m_kAt);
        mood(false);
        expectToward(tasks.GetFirstTouchDirection(), r, ballPoint, row.m_pWhat);
        mood(true);
        EXPECT_FALSE(tasks.GetFirstTouchDirection().IsSet()) << row.m_pWhat;
    }
    tasks.SetMarkedBy(nullptr);
    mood(false);
    EXPECT_FALSE(tasks.GetFirstTouchDirection().IsSet()) << "not his marker: as any opponent, out of the mood";

    // The ball rolling away from him: its way, whatever the mood.
    ballAt(-10.0f, -11.0f);
    for (bool on : {false, true}) {
        mood(on);
        const ZrVec3 direction = tasks.GetFirstTouchDirection();
        EXPECT_EQ(direction.m_fX, -1.0f) << on;
        EXPECT_EQ(direction.m_fY, 0.0f) << on;
    }
    ballAt(-10.0f, -10.0f);

    // Turned to face along +y: R (22 degrees off) still faced, the goal not: towards it out of the mood, none in
    // it. Turned away from R: none.
    player.SetRotationAngle(-1.5707964f, 0.0f, 0.0f, 1.0f);
    ASSERT_TRUE(tasks.IsFacingPoint(ZrVec3(0.0f, 10.0f, 0.0f), 0.01f));
    const ZrVec3 left(4.0f, 10.0f, 0.0f);
    flight.m_kPosition = left;
    ZrRefPtr<ZrBallEntity> second(new ZrBallEntity());
    m_kModels.emplace_back(new ZrModel());
    ASSERT_TRUE(second->SetSceneObject(m_kModels.back().Get()));
    second->SetTranslation(ballPoint);
    second->TakeTrajectoryRecords({flight});
    m_kMatch->SetBall(second.Get());
    mood(false);
    expectToward(tasks.GetFirstTouchDirection(), left, goal, "not facing the goal, out of the mood");
    ASSERT_EQ(tasks.GetBallPoint().m_fY, left.m_fY);
    mood(true);
    EXPECT_FALSE(tasks.GetFirstTouchDirection().IsSet()) << "not facing the goal, in the mood";
    player.SetRotationAngle(1.5707964f, 0.0f, 0.0f, 1.0f);
    mood(false);
    EXPECT_FALSE(tasks.GetFirstTouchDirection().IsSet()) << "R behind him";
    m_kMatch->SetBall(nullptr);
}

TEST(BallIsBehindTest, TheBallMovesAwayFromAPointAtLeastAboutTwoThirdsOfAMetreFromIt)
{
    // The ball's model comes from the engine's allocator, which a test run alone has not started yet.
    if (!EnIsEngineStarted())
        EnEngineStartup();
    ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
    ZrRefPtr<ZrModel> model(new ZrModel());
    ASSERT_TRUE(ball->SetSceneObject(model.Get()));
    ball->SetTranslation(ZrVec3(5.0f, 0.0f, 0.0f));
    ball->MeasureMotion(1.0f);
    ball->SetTranslation(ZrVec3(6.0f, 0.0f, 0.0f));
    ball->MeasureMotion(1.0f);
    const struct
    {
        f32 m_fX;
        bool m_bBehind;
    } rows[] = {{0.0f, true}, {10.0f, false}, {5.3f, true}, {6.3f, false}};
    for (const auto& row : rows)
        EXPECT_EQ(ball->IsBehind(ZrVec3(row.m_fX, 0.0f, 0.0f)), row.m_bBehind) << row.m_fX;
}
