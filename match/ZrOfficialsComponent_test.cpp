// ZrOfficialsComponent tests, at fixed update steps: the clock's pace in and out of play and a zero step that
// changes nothing, the kick-off readiness, the added-time clamps of each period's last minute, the watch looked at
// once as the clock passes its mark, and the period ends with what follows them (the break, extra time, the
// shoot-out at 7200 or the end), each only when play allows the whistle; the shoot-out decided early or in sudden
// death, and the winner of a match or a tie.
#include "match/ZrOfficialsComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchManagerSettings.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestPitches.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class OfficialsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ASSERT_TRUE(m_kDocuments.IsReady());
        ASSERT_TRUE(ZrTestLoadBigPitch(m_kFiles));
        m_kMatch = new ZrMatchActivity();
        m_kBall = new ZrBallEntity();
        ASSERT_TRUE(m_kBall->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        m_kMatch->SetBall(m_kBall.Get());
        m_kTeams[0] = new ZrTeamComponent(0);
        m_kTeams[1] = new ZrTeamComponent(1);
        m_kOfficials = new ZrOfficialsComponent();
        for (ZrComponent* component : {static_cast<ZrComponent*>(m_kTeams[0].Get()),
                                       static_cast<ZrComponent*>(m_kTeams[1].Get()),
                                       static_cast<ZrComponent*>(m_kOfficials.Get())})
            ASSERT_TRUE(m_kMatch->AttachComponent(component));
        m_kTeams[0]->SetOpponent(m_kTeams[1].Get());
        m_kTeams[1]->SetOpponent(m_kTeams[0].Get());
        m_kTeams[0]->SetupEnds(ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), true);
        m_kTeams[1]->SetupEnds(ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-1.0f, 0.0f, 0.0f),
                               false);
        ASSERT_EQ(ZrOfficialsComponent::FindInActivity(m_kMatch.Get()), m_kOfficials.Get());
    }
    void TearDown() override
    {
        m_kMatch->DetachAllComponents(false);
        m_kMatch->SetBall(nullptr);
        ZrPitchUtility::DestroyInstance();
    }

    // One update of the given length at the next update time.
    void Step(f32 delta)
    {
        m_fTime += delta;
        m_kContext.SetUpdateTime(m_fTime);
        m_kContext.SetUpdateTimeDelta(delta);
        m_kOfficials->Update(m_kContext);
    }
    void Steps(u32 count, f32 delta)
    {
        for (u32 i = 0; i < count; ++i)
            Step(delta);
    }
    // The clock running from the period's start, then moved to the clock given, in a state that never ends a period.
    void RunPeriod(u32 period, f32 clock, u32 state)
    {
        m_kMatch->SetPeriod(period);
        m_kOfficials->StartPeriodClock();
        m_kMatch->SetMatchClock(clock);
        m_kMatch->SetMatchState(state);
    }

    ZrTestXmlDocumentsScope m_kDocuments;
    ZrMemoryXmlFiles m_kFiles;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrBallEntity> m_kBall;
    ZrRefPtr<ZrTeamComponent> m_kTeams[2];
    ZrRefPtr<ZrOfficialsComponent> m_kOfficials;
    ZrUpdateContext m_kContext;
    f32 m_fTime = 100.0f;
};
} // namespace

TEST_F(OfficialsTest, InPlayTheClockRunsTenTimesFasterAndAZeroStepChangesNothing)
{
    RunPeriod(0, 0.0f, 4);
    ASSERT_TRUE(m_kOfficials->IsClockRunning());
    Steps(25, 0.04f);
    EXPECT_NEAR(m_kMatch->GetMatchClock(), 10.0f, 1e-3f);
    m_kMatch->SetMatchState(6);
    Steps(25, 0.04f);
    EXPECT_NEAR(m_kMatch->GetMatchClock(), 20.0f, 1e-3f);
    m_kMatch->SetMatchState(10);
    Steps(50, 0.02f);
    EXPECT_NEAR(m_kMatch->GetMatchClock(), 21.0f, 1e-3f);

    // A paused game: neither the clock nor a timer moves.
    m_kOfficials->SetOutOfPlayDelay(0.5f);
    const f32 clock = m_kMatch->GetMatchClock();
    m_fTime += 10.0f;
    Steps(100, 0.0f);
    EXPECT_EQ(m_kMatch->GetMatchClock(), clock);
    EXPECT_FALSE(m_kOfficials->IsOutOfPlayDelayOver());
    Step(0.02f);
    EXPECT_TRUE(m_kOfficials->IsOutOfPlayDelayOver()) << "its deadline passed while paused";
}

TEST_F(OfficialsTest, TheKickOffWaitsForTheHoldAndTheDelayUnlessTheMatchIsReduced)
{
    Step(0.02f);
    EXPECT_EQ(m_kMatch->GetMatchState(), 0u) << "the kick-off hold";
    m_kMatch->m_bStartHold = false;
    m_kOfficials->SetOutOfPlayDelay(0.1f);
    Step(0.02f);
    EXPECT_EQ(m_kMatch->GetMatchState(), 0u) << "the delay runs";
    Steps(10, 0.02f);
    EXPECT_EQ(m_kMatch->GetMatchState(), 2u);
    EXPECT_FALSE(m_kOfficials->IsOutOfPlayDelayOver()) << "the restart delay follows";

    m_kMatch->SetMatchState(1);
    m_kMatch->m_bStartHold = true;
    m_kMatch->SetReducedMode(true);
    Step(0.02f);
    EXPECT_EQ(m_kMatch->GetMatchState(), 2u) << "reduced: the teams alone";
}

TEST_F(OfficialsTest, TheLastMinuteClampsTheAddedTimeOfEachPeriod)
{
    const struct
    {
        u32 m_uPeriod;
        f32 m_fClock;
        u32 m_uAdded;
        u32 m_uClamped;
    } cases[] = {
        {0, 2000.0f, 400, 400}, {0, 2640.0f, 400, 120}, {1, 5339.0f, 100, 100}, {1, 5340.0f, 100, 120},
        {1, 5350.0f, 400, 360}, {2, 6240.0f, 300, 120}, {3, 7140.0f, 300, 300}, {3, 7140.5f, 300, 120},
    };
    for (const auto& c : cases) {
        m_kMatch->SetPeriod(c.m_uPeriod);
        m_kMatch->SetMatchClock(c.m_fClock);
        m_kMatch->SetMatchState(5);
        m_kMatch->m_uAddedSeconds = c.m_uAdded;
        m_kOfficials->CheckPeriod();
        EXPECT_EQ(m_kMatch->m_uAddedSeconds, c.m_uClamped) << c.m_uPeriod << " " << c.m_fClock;
    }
    // Added in the last minute, nothing joins.
    m_kOfficials->AddInjuryTime(40);
    EXPECT_EQ(m_kMatch->m_uAddedSeconds, 120u);
    m_kMatch->SetMatchClock(7000.0f);
    m_kOfficials->AddInjuryTime(40);
    EXPECT_EQ(m_kMatch->m_uAddedSeconds, 160u);
}

TEST_F(OfficialsTest, TheWatchIsLookedAtOnceAsTheClockPassesAMinuteBeforeTheEnd)
{
    RunPeriod(0, 2639.0f, 5);
    m_kMatch->m_uAddedSeconds = 0;
    m_kOfficials->CheckPeriod();
    const u32 before = m_kOfficials->GetClockChecks();
    Steps(2, 0.5f);
    EXPECT_EQ(m_kMatch->GetMatchClock(), 2640.0f) << "exactly the mark";
    EXPECT_EQ(m_kOfficials->GetClockChecks(), before + 1);
    Steps(4, 0.5f);
    EXPECT_EQ(m_kOfficials->GetClockChecks(), before + 1) << "2640.5 and on: no more";
    // With added time the mark moves with it.
    m_kMatch->m_uAddedSeconds = 30;
    Steps(60, 0.5f);
    EXPECT_EQ(m_kOfficials->GetClockChecks(), before + 2);
}

// A career's 3D match never reached half-time: its ball was passed about in midfield, owned only for moments, and
// each free moment started the end delay again.
TEST_F(OfficialsTest, AFreeBallInMidfieldEndsTheHalfOnceTheEndDelayHasRunAndOneInTheBoxNever)
{
    RunPeriod(0, 2710.0f, 4);
    m_kBall->SetTranslation(ZrVec3(45.0f, 0.0f, 0.0f));
    Steps(100, 0.02f);
    EXPECT_EQ(m_kMatch->GetPeriod(), 0u) << "a free ball in the box";
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kBall->SetTranslation(ZrVec3(0.0f, 5.0f, 0.0f));
    Steps(100, 0.02f);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "First half time ended"), 1u);
    EXPECT_EQ(m_kMatch->GetPeriod(), 1u);
}

// A side keeping the ball in an attack held a career's half open for twelve minutes past its added time: the whistle
// waits for the ball to leave the box at most a minute of the clock past the added time, then goes in any case.
TEST_F(OfficialsTest, PastTheLongestWaitTheHalfEndsWithTheBallStillInABox)
{
    struct Case
    {
        u32 m_uPeriod;
        u32 m_uAdded;
        f32 m_fOver; // clock seconds past the end and the added time when the steps begin
        bool m_bEnds;
    };
    // 100 steps of 0.02 s in play run 20 s of the clock.
    const Case cases[] = {{0, 0, 10.0f, false}, {0, 0, 45.0f, true}, {0, 90, 30.0f, false},
                          {0, 90, 41.0f, true}, {1, 120, 10.0f, false}, {1, 120, 50.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.m_uPeriod << " added " << c.m_uAdded << " over "
                                        << c.m_fOver);
        const f32 end = c.m_uPeriod == 0 ? ZrOfficialsComponent::FIRST_HALF_END : ZrOfficialsComponent::SECOND_HALF_END;
        RunPeriod(c.m_uPeriod, end + f32(c.m_uAdded) + c.m_fOver, 4);
        m_kMatch->m_uAddedSeconds = c.m_uAdded;
        m_kBall->SetOwnerPlayer(nullptr);
        m_kBall->SetTranslation(ZrVec3(45.0f, 0.0f, 0.0f));
        Steps(100, 0.02f);
        EXPECT_EQ(m_kMatch->GetPeriod(), c.m_bEnds ? c.m_uPeriod + 1 : c.m_uPeriod);
        if (c.m_bEnds) {
            EXPECT_EQ(m_kMatch->GetMatchClock(), end) << "the clock goes back to the period's end";
        }
    }
}

// Outside midfield the half ends only with the ball at the feet of a player who keeps it in his own half, once the
// end delay has run: not while he strikes it, not while the other side attacks there, not with the ball free, never
// in a box.
TEST_F(OfficialsTest, OutsideMidfieldTheHalfEndsOnlyWithAPlayerKeepingTheBallInHisOwnHalf)
{
    using namespace ZrMatchPlayerStates;
    m_kMatch->SetPitchId(ZrLabel8("BigPitch"));
    // A defender of team 0, a forward of team 1 and team 0's goalkeeper.
    ZrRefPtr<ZrPlayerEntity> players[3] = {new ZrPlayerEntity(), new ZrPlayerEntity(), new ZrPlayerEntity()};
    const u32 roles[3] = {4, 13, 0};
    for (u32 i = 0; i < 3; ++i) {
        ASSERT_TRUE(players[i]->PostCreate());
        ASSERT_TRUE(players[i]->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        ASSERT_TRUE(m_kMatch->AddPlayerToTeam(players[i].Get(), i == 1 ? 1 : 0));
        players[i]->SetRole(roles[i]);
    }
    ASSERT_TRUE(players[2]->IsGoalkeeper());
    ASSERT_FALSE(players[0]->IsGoalkeeper());
    // Team 0 defends x = -52.5: the ball 25 m and 30 m out from that line lies in its own third, outside its box.
    struct Case
    {
        i32 m_iHolder; // index of players, -1: a free ball
        ETaskState m_eTask;
        ZrVec3 m_kAt;
        bool m_bEnds;
        const char* m_pWhat;
    };
    const Case cases[] = {
        {-1, TASK_HOLD_BALL, ZrVec3(-27.5f, 0.0f, 0.0f), false, "a free ball"},
        {0, TASK_HOLD_BALL, ZrVec3(-27.5f, 0.0f, 0.0f), true, "a defender holding it"},
        {0, TASK_SHOOT, ZrVec3(-27.5f, 0.0f, 0.0f), false, "a defender striking it"},
        {0, TASK_DRIBBLE_BALL, ZrVec3(-22.5f, 20.0f, 0.0f), true, "a defender carrying it"},
        {0, TASK_PASS_THE_BALL, ZrVec3(-22.5f, 20.0f, 0.0f), false, "a defender passing it"},
        {1, TASK_CONTROL_BALL, ZrVec3(-27.5f, 0.0f, 0.0f), false, "an attacker controlling it"},
        {0, TASK_HOLD_BALL, ZrVec3(-45.0f, 0.0f, 0.0f), false, "a defender holding it in his box"},
        {2, TASK_IS_IN_GOAL, ZrVec3(-48.0f, 0.0f, 0.0f), false, "the goalkeeper holding it in his box"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pWhat);
        // Each period's end changes the ends: every case starts from the first half's.
        m_kTeams[0]->SetupEnds(ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), true);
        m_kTeams[1]->SetupEnds(ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-1.0f, 0.0f, 0.0f),
                               false);
        RunPeriod(0, 2710.0f, 4);
        ZrPlayerEntity* holder = c.m_iHolder < 0 ? nullptr : players[c.m_iHolder].Get();
        if (holder) {
            holder->GetTasksComponent()->ChangeTask(Task(c.m_eTask), false);
            holder->SetTranslation(c.m_kAt);
        }
        m_kBall->SetOwnerPlayer(holder);
        m_kBall->SetTranslation(c.m_kAt);
        Steps(20, 0.02f);
        EXPECT_EQ(m_kMatch->GetPeriod(), 0u) << "the end delay runs";
        Steps(80, 0.02f);
        EXPECT_EQ(m_kMatch->GetPeriod(), c.m_bEnds ? 1u : 0u);
        m_kBall->SetOwnerPlayer(nullptr);
    }
}

TEST_F(OfficialsTest, APeriodEndsOnlyWhenPlayAllowsAndTheClockGoesBackToItsEnd)
{
    RunPeriod(0, 2745.0f, 13);
    m_kMatch->m_uAddedSeconds = 40;
    Step(0.02f);
    EXPECT_EQ(m_kMatch->GetPeriod(), 0u) << "a corner to be taken";
    // In play: not with the ball in a box, nor before the end delay has run in midfield.
    m_kMatch->SetMatchState(4);
    m_kBall->SetTranslation(ZrVec3(45.0f, 0.0f, 0.0f));
    Step(0.02f);
    EXPECT_EQ(m_kMatch->GetPeriod(), 0u) << "in the box";
    m_kBall->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    Step(0.02f);
    EXPECT_EQ(m_kMatch->GetPeriod(), 0u) << "a free ball in midfield, the delay just started";
    ZrRefPtr<ZrPlayerEntity> holder(new ZrPlayerEntity());
    m_kBall->SetOwnerPlayer(holder.Get());
    Steps(20, 0.02f);
    EXPECT_EQ(m_kMatch->GetPeriod(), 0u) << "the end delay runs";
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    Steps(60, 0.02f);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "First half time ended"), 1u);
    EXPECT_EQ(m_kMatch->GetMatchClock(), 2700.0f);
    EXPECT_EQ(m_kMatch->GetMatchState(), 43u) << "the break follows at the next update";
    EXPECT_EQ(m_kMatch->GetPreviousState(), 34u);
    EXPECT_TRUE(m_kOfficials->IsEndOfPeriodPause());
    EXPECT_EQ(m_kMatch->GetPeriod(), 1u);
    EXPECT_EQ(m_kMatch->m_uAddedSeconds, 0u);
    EXPECT_FALSE(m_kOfficials->IsClockRunning());
    EXPECT_FALSE(m_kTeams[0]->GetSideFlag()) << "the ends changed";
    EXPECT_TRUE(m_kTeams[1]->GetSideFlag());
    m_kBall->SetOwnerPlayer(nullptr);
}

TEST_F(OfficialsTest, AfterEachPeriodTheScoreAndTheTieSayWhatFollows)
{
    const struct
    {
        u32 m_uPeriod;
        bool m_bTie;
        u32 m_uLegs;
        u32 m_uScore0;
        u32 m_uScore1;
        u32 m_uState;
        u32 m_uNextPeriod;
        f32 m_fClock;
    } cases[] = {
        {1, false, 1, 1, 1, 42, 2, 5400.0f}, // a league match ends level
        {1, true, 1, 2, 1, 42, 2, 5400.0f},  // a cup tie decided
        {1, true, 1, 1, 1, 35, 2, 5400.0f},  // level: extra time
        {2, true, 1, 1, 1, 36, 3, 6300.0f},
        {3, true, 1, 1, 1, 37, 4, 7200.0f},  // still level: the shoot-out
        {3, true, 1, 3, 1, 42, 3, -1.0f},    // decided: the clock stays where the whistle found it
        {3, true, 2, 1, 1, 37, 4, 7200.0f},  // the second leg level on the first one's 1-1
    };
    const f32 kEnds[4] = {2700.0f, 5400.0f, 6300.0f, 7200.0f};
    for (const auto& c : cases) {
        m_kMatch->SetExtraTimeRules(c.m_bTie, 1, 1, c.m_uLegs);
        m_kMatch->GetTeam(0).m_uScore = c.m_uScore0;
        m_kMatch->GetTeam(1).m_uScore = c.m_uScore1;
        m_kTeams[0]->SetupEnds(ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f),
                               true);
        m_kTeams[1]->SetupEnds(ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-1.0f, 0.0f, 0.0f),
                               false);
        // Past every added time the clamps allow (the second half adds at least 120 s).
        RunPeriod(c.m_uPeriod, kEnds[c.m_uPeriod] + 400.0f, 10);
        // The throw-in is not yet awarded while the delay runs (long enough from any last update time).
        m_kOfficials->SetOutOfPlayDelay(m_fTime + 1.0f);
        Step(0.02f);
        EXPECT_EQ(m_kMatch->GetMatchState(), c.m_uState) << c.m_uPeriod << c.m_bTie << c.m_uScore0;
        EXPECT_EQ(m_kMatch->GetPeriod(), c.m_uNextPeriod) << c.m_uPeriod << c.m_bTie << c.m_uScore0;
        if (c.m_fClock > 0.0f)
            EXPECT_EQ(m_kMatch->GetMatchClock(), c.m_fClock) << c.m_uPeriod << c.m_bTie << c.m_uScore0;
        else
            EXPECT_GT(m_kMatch->GetMatchClock(), 7200.0f);
        EXPECT_FALSE(m_kOfficials->IsClockRunning());
        // After the second period of extra time only the first team turns: both kick at one goal.
        EXPECT_FALSE(m_kTeams[0]->GetSideFlag());
        EXPECT_EQ(m_kTeams[1]->GetSideFlag(), c.m_uPeriod != 3);
        if (c.m_uState == 37) {
            EXPECT_TRUE(m_kOfficials->IsShootOutInterfaceDelayRunning());
        }
        m_kMatch->SetMatchState(0);
    }
}

TEST_F(OfficialsTest, TheShootOutEndsOnceTheKicksLeftCannotChangeItAndTheWinnerIsNamed)
{
    // Goals of each side and the kicks taken: {team 0, team 1, kicks of team 0, kicks of team 1}.
    const struct
    {
        u32 m_uGoals0;
        u32 m_uGoals1;
        u32 m_uKicks0;
        u32 m_uKicks1;
        bool m_bDecided;
    } cases[] = {
        {3, 0, 3, 3, true},  // two kicks left cannot make up three
        {2, 0, 3, 3, false},
        {0, 3, 3, 3, true},
        {3, 0, 3, 2, false}, // the second team's three kicks left can still draw level
        {2, 4, 5, 4, true},  // the first team's kicks are over and it cannot catch up
        {5, 5, 5, 5, false}, // sudden death
        {6, 5, 6, 6, true},  // the first team scored in round six, the second missed
        {6, 5, 6, 5, false}, // one ahead after the first team's sixth kick: the second still kicks
    };
    for (const auto& c : cases) {
        ZrRefPtr<ZrOfficialsComponent> officials(new ZrOfficialsComponent());
        m_kMatch->DetachComponent(m_kOfficials.Get());
        ASSERT_TRUE(m_kMatch->AttachComponent(officials.Get()));
        m_kOfficials = officials;
        for (u32 kick = 0; kick < c.m_uKicks0 + c.m_uKicks1; ++kick)
            m_kOfficials->NextShootOutKicker();
        ASSERT_EQ(m_kOfficials->GetShootOutRounds(), c.m_uKicks1);
        ASSERT_EQ(m_kOfficials->IsSecondKickersTurn(), c.m_uKicks0 > c.m_uKicks1);
        m_kMatch->GetTeam(0).m_uShootoutGoals = c.m_uGoals0;
        m_kMatch->GetTeam(1).m_uShootoutGoals = c.m_uGoals1;
        EXPECT_EQ(m_kOfficials->IsShootOutDecided(), c.m_bDecided)
            << c.m_uGoals0 << "-" << c.m_uGoals1 << " after " << c.m_uKicks0 << "/" << c.m_uKicks1;
    }

    // The winner: of the match; of a tie by the shoot-out; of two legs by the aggregate, then away goals doubled.
    const struct
    {
        bool m_bTie;
        bool m_bShootOut;
        u32 m_uScore0;
        u32 m_uScore1;
        u32 m_uFirstLeg0;
        u32 m_uFirstLeg1;
        u32 m_uShootOut0;
        u32 m_uShootOut1;
        u32 m_uWinner;
    } winners[] = {
        {false, false, 2, 1, 0, 0, 0, 0, 0}, {false, false, 1, 1, 0, 0, 0, 0, 2}, {false, false, 0, 3, 0, 0, 0, 0, 1},
        {true, true, 1, 1, 0, 0, 4, 5, 1},   {true, true, 1, 1, 0, 0, 3, 3, 2},   {true, false, 2, 1, 1, 1, 0, 0, 0},
        {true, false, 1, 1, 1, 1, 0, 0, 1},  {true, false, 2, 0, 0, 3, 0, 0, 1},  {true, false, 2, 1, 2, 3, 0, 0, 0},
    };
    for (const auto& w : winners) {
        m_kMatch->SetExtraTimeRules(w.m_bTie, w.m_uFirstLeg0, w.m_uFirstLeg1, 2);
        m_kOfficials->SetShootOutDecided(w.m_bShootOut);
        m_kMatch->GetTeam(0).m_uScore = w.m_uScore0;
        m_kMatch->GetTeam(1).m_uScore = w.m_uScore1;
        m_kMatch->GetTeam(0).m_uShootoutGoals = w.m_uShootOut0;
        m_kMatch->GetTeam(1).m_uShootoutGoals = w.m_uShootOut1;
        EXPECT_EQ(m_kOfficials->DecideWinner(), w.m_uWinner)
            << w.m_bTie << w.m_bShootOut << " " << w.m_uScore0 << "-" << w.m_uScore1 << " first leg "
            << w.m_uFirstLeg0 << "-" << w.m_uFirstLeg1;
    }
}

TEST_F(OfficialsTest, EachMatchEventAddsItsTimeOutsideThePeriodsLastMinuteAndNothingInAReducedMatch)
{
    ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
    const ZrVec3 midfield(0.0f, 10.0f, 0.0f);
    struct Case
    {
        const char* m_pName;
        u32 m_uAdded;
        bool (*m_pReport)(ZrMatchActivity&, ZrPlayerEntity*, const ZrVec3&);
    };
    const Case cases[] = {
        {"goal", 40, [](ZrMatchActivity& m, ZrPlayerEntity* p, const ZrVec3&) { return m.RegisterGoal(p); }},
        {"foul", 20, [](ZrMatchActivity& m, ZrPlayerEntity* p, const ZrVec3& at) { return m.RegisterFoul(p, at); }},
        {"card", 40, [](ZrMatchActivity& m, ZrPlayerEntity* p, const ZrVec3&) { return m.RegisterCard(p, 1); }},
        {"substitution", 40,
         [](ZrMatchActivity& m, ZrPlayerEntity*, const ZrVec3&) { return m.RegisterSubstitutionDone(); }},
        {"injury", 25, [](ZrMatchActivity& m, ZrPlayerEntity*, const ZrVec3&) { return m.AddInjuryTime(25); }},
    };
    struct Moment
    {
        u32 m_uPeriod;
        f32 m_fClock;
        bool m_bReduced;
        bool m_bAdds;
    };
    const Moment moments[] = {
        {0, 1000.0f, false, true},  {0, 2639.0f, false, true},  {0, 2640.0f, false, false},
        {1, 5339.0f, false, true},  {1, 5340.0f, false, false}, {3, 7140.0f, false, true},
        {3, 7140.5f, false, false}, {0, 1000.0f, true, false},
    };
    for (const Case& c : cases) {
        for (const Moment& moment : moments) {
            m_kMatch->m_uAddedSeconds = 5;
            m_kMatch->SetReducedMode(moment.m_bReduced);
            m_kMatch->SetPeriod(moment.m_uPeriod);
            m_kMatch->SetMatchClock(moment.m_fClock);
            m_kMatch->SetMatchState(4);
            EXPECT_TRUE(c.m_pReport(*m_kMatch, player.Get(), midfield)) << c.m_pName;
            EXPECT_EQ(m_kMatch->m_uAddedSeconds, moment.m_bAdds ? 5 + c.m_uAdded : 5u)
                << c.m_pName << " in period " << moment.m_uPeriod << " at " << moment.m_fClock
                << (moment.m_bReduced ? " reduced" : "");
        }
    }
}

TEST_F(OfficialsTest, TheEventsNameTheScorerTheTakerAndEndTheSubstitutionStoppage)
{
    ZrRefPtr<ZrPlayerEntity> scorer(new ZrPlayerEntity());
    ZrRefPtr<ZrPlayerEntity> taker(new ZrPlayerEntity());
    Step(0.02f);
    EXPECT_TRUE(m_kMatch->RegisterGoal(scorer.Get()));
    EXPECT_EQ(m_kOfficials->GetLastScorer(), scorer.Get());
    EXPECT_TRUE(m_kMatch->SetRestartTaker(taker.Get()));
    EXPECT_EQ(m_kOfficials->GetRestartTaker(), taker.Get());

    // The stoppage ends by the saved state written back; the previous state stays.
    m_kMatch->SetMatchState(4);
    m_kMatch->SetSavedState(28);
    m_kMatch->SetMatchState(21);
    ASSERT_TRUE(m_kOfficials->IsOutOfPlayDelayOver());
    EXPECT_TRUE(m_kMatch->RegisterSubstitutionDone());
    EXPECT_EQ(m_kMatch->GetMatchState(), 28u);
    EXPECT_EQ(m_kMatch->GetPreviousState(), 4u);
    EXPECT_FALSE(m_kOfficials->IsOutOfPlayDelayOver()) << "the restart delay";
    Steps(49, 0.02f);
    EXPECT_FALSE(m_kOfficials->IsOutOfPlayDelayOver());
    Steps(2, 0.02f);
    EXPECT_TRUE(m_kOfficials->IsOutOfPlayDelayOver()) << "one second";

    // A reduced match names nobody.
    m_kMatch->SetReducedMode(true);
    EXPECT_TRUE(m_kMatch->RegisterGoal(taker.Get()));
    EXPECT_EQ(m_kOfficials->GetLastScorer(), scorer.Get());
}

TEST_F(OfficialsTest, AFoulInTheFoulersOwnBoxIsAPenaltyAndElsewhereAFreeKickInsideTheLines)
{
    ZrRefPtr<ZrPlayerEntity> fouling(new ZrPlayerEntity());
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrLabel8 pitch("BigPitch");
    struct Case
    {
        u32 m_uTeam;
        ZrVec3 m_kAt;
    };
    const Case cases[] = {
        {0, ZrVec3(45.0f, 5.0f, 0.0f)},  {0, ZrVec3(-45.0f, 5.0f, 0.0f)}, {1, ZrVec3(45.0f, -5.0f, 0.0f)},
        {1, ZrVec3(-45.0f, -5.0f, 0.0f)}, {0, ZrVec3(10.0f, 20.0f, 0.0f)}, {1, ZrVec3(-20.0f, 40.0f, 0.0f)},
    };
    u32 penalties = 0;
    Step(0.02f);
    for (const Case& c : cases) {
        fouling->SetTeam(c.m_uTeam);
        const bool own = pitches->IsInZoneSeven(pitch, m_kTeams[c.m_uTeam]->GetSideFlag(), c.m_kAt);
        m_kMatch->SetMatchState(4);
        m_kMatch->SetMatchState(17);
        m_kOfficials->ResetEndDelay();
        EXPECT_TRUE(m_kMatch->RegisterFoul(fouling.Get(), c.m_kAt));
        EXPECT_EQ(m_kOfficials->GetFoulingPlayer(), fouling.Get());
        const ZrVec3& at = m_kOfficials->GetFoulPosition();
        if (own) {
            ++penalties;
            EXPECT_EQ(m_kMatch->GetMatchState(), 16u) << c.m_kAt.m_fX;
            EXPECT_FLOAT_EQ(at.m_fX, c.m_kAt.m_fX > 0.0f ? 41.5f : -41.5f) << "11 m from the line of that half";
            EXPECT_FLOAT_EQ(at.m_fY, 0.0f);
            // The penalty delay: 4.4 s.
            Steps(219, 0.02f);
            EXPECT_EQ(m_kMatch->GetMatchState(), 16u);
            Steps(4, 0.02f);
            EXPECT_EQ(m_kMatch->GetMatchState(), 25u) << "the penalty to be taken after the delay";
            Steps(51, 0.02f);
        } else {
            EXPECT_EQ(m_kMatch->GetMatchState(), 17u) << "the players' tasks decide the free kick";
            EXPECT_FLOAT_EQ(at.m_fX, c.m_kAt.m_fX);
            EXPECT_LE(std::fabs(at.m_fY), 35.0f) << "kept near the lines";
            // The foul delay: 1.333 s.
            Steps(66, 0.02f);
            EXPECT_FALSE(m_kOfficials->IsOutOfPlayDelayOver());
        }
        Steps(4, 0.02f);
        EXPECT_TRUE(m_kOfficials->IsOutOfPlayDelayOver()) << c.m_kAt.m_fX << " " << c.m_kAt.m_fY;
        m_kOfficials->ClearFoulingPlayer();
    }
    EXPECT_EQ(penalties, 2u) << "each side's own box once";
}

TEST_F(OfficialsTest, EachRestartFollowsItsAwardOnceTheDelayIsOver)
{
    Step(0.02f);
    const struct
    {
        u32 m_uFrom;
        u32 m_uTo;
        bool m_bNewDelay;
    } cases[] = {
        {10, 29, true}, {11, 27, true}, {13, 28, true}, {12, 26, true}, {14, 26, true},
        {15, 24, true}, {16, 25, true}, {8, 1, false},  {9, 1, false},
    };
    for (const auto& c : cases) {
        m_kMatch->SetMatchState(4);
        m_kMatch->SetMatchState(c.m_uFrom);
        m_kOfficials->SetOutOfPlayDelay(0.1f);
        Steps(5, 0.02f);
        EXPECT_EQ(m_kMatch->GetMatchState(), c.m_uFrom) << "the delay runs";
        Steps(2, 0.02f);
        EXPECT_EQ(m_kMatch->GetMatchState(), c.m_uTo) << c.m_uFrom;
        EXPECT_EQ(m_kOfficials->IsOutOfPlayDelayOver(), !c.m_bNewDelay) << c.m_uFrom;
        // The one-second restart delay.
        Steps(51, 0.02f);
        EXPECT_TRUE(m_kOfficials->IsOutOfPlayDelayOver()) << c.m_uFrom;
    }

    // A substitution stoppage keeps its short delay running.
    m_kMatch->SetMatchState(21);
    Steps(100, 0.02f);
    EXPECT_FALSE(m_kOfficials->IsOutOfPlayDelayOver());
}

TEST_F(OfficialsTest, AThrowInIsInPlayOnlyWithTheBallThirteenCentimetresInside)
{
    Step(0.02f);
    ZrRefPtr<ZrPlayerEntity> taker(new ZrPlayerEntity());
    const struct
    {
        u32 m_uState;
        f32 m_fY;
        bool m_bInPlay;
    } cases[] = {
        {30, 33.80f, true}, {30, 33.90f, false}, {31, 33.80f, true}, {31, 34.00f, false},
        {31, -33.80f, true}, {31, -33.95f, false}, {32, 20.0f, true},
    };
    for (const auto& c : cases) {
        m_kMatch->SetMatchState(c.m_uState);
        m_kTeams[0]->SetRestartTaker(taker.Get());
        m_kBall->SetTranslation(ZrVec3(10.0f, c.m_fY, 0.0f));
        Step(0.02f);
        EXPECT_EQ(m_kMatch->GetMatchState(), c.m_bInPlay ? 4u : c.m_uState) << c.m_uState << " at " << c.m_fY;
        EXPECT_EQ(m_kTeams[0]->GetRestartTaker(), c.m_bInPlay ? nullptr : taker.Get()) << c.m_fY;
    }
    m_kBall->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
}

// A throw still in its flight from its point beyond the touchline is no new throw-in: called at once, the ball was put
// back at the point before it moved and the throw was taken again for good. Free and low outside the lines, it is.
TEST_F(OfficialsTest, AThrowStillInItsFlightFromBeyondTheLineIsNoNewThrowIn)
{
    Step(0.02f);
    const struct
    {
        ZrBallEntity::EState m_eBall;
        f32 m_fZ;
        u32 m_uNext;
    } cases[] = {
        {ZrBallEntity::STATE_KICKED, 0.13f, 32},
        {ZrBallEntity::STATE_FREE, 0.13f, 29},
        {ZrBallEntity::STATE_FREE, 1.0f, 32},
    };
    for (const auto& c : cases) {
        m_kMatch->SetMatchState(32);
        m_kBall->SetState(c.m_eBall);
        m_kBall->SetTranslation(ZrVec3(-38.62f, -35.5f, c.m_fZ));
        Step(0.02f);
        EXPECT_EQ(m_kMatch->GetMatchState(), c.m_uNext) << i32(c.m_eBall) << " at height " << c.m_fZ;
        if (c.m_uNext == 29) {
            EXPECT_FALSE(m_kOfficials->IsOutOfPlayDelayOver()) << "the new throw-in waits for its delay";
        }
    }
    m_kBall->SetState(ZrBallEntity::STATE_FREE);
    m_kBall->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
}

TEST_F(OfficialsTest, TheFinalWhistleNamesTheWinnerAndPostsTheReportOnce)
{
    ZrEventsManager::Destroy();
    ZrEventsManager::Create();
    ZrEventsManager* events = ZrEventsManager::Instance();
    ASSERT_NE(events, nullptr);
    Step(0.02f);
    m_kMatch->GetTeam(1).m_uScore = 2;
    m_kMatch->SetMatchState(34);
    Step(0.02f);
    EXPECT_EQ(m_kMatch->GetMatchState(), 43u);
    EXPECT_TRUE(m_kOfficials->IsEndOfPeriodPause());

    m_kMatch->SetMatchState(42);
    m_kOfficials->SetOutOfPlayDelay(0.5f);
    Steps(20, 0.02f);
    EXPECT_EQ(m_kMatch->GetMatchState(), 42u) << "the delay runs";
    EXPECT_EQ(m_kOfficials->GetWinner(), ZrOfficialsComponent::NO_WINNER);
    Steps(10, 0.02f);
    EXPECT_EQ(m_kMatch->GetMatchState(), 44u);
    EXPECT_EQ(m_kOfficials->GetWinner(), 1u);
    const u32 queued = events->GetQueuedCount();
    Steps(70, 0.02f);
    EXPECT_EQ(events->GetQueuedCount(), queued) << "the report waits 1.666 s";
    Steps(20, 0.02f);
    EXPECT_EQ(events->GetQueuedCount(), queued + 1);
    Steps(100, 0.02f);
    EXPECT_EQ(events->GetQueuedCount(), queued + 1) << "once";
    ZrEventsManager::Destroy();
    ZrEventsManager::Create();
}

TEST_F(OfficialsTest, TheShootOutTakesItsKicksInTurnUntilDecided)
{
    ZrEventsManager::Destroy();
    ZrEventsManager::Create();
    ZrEventsManager* events = ZrEventsManager::Instance();
    Step(0.02f);
    // Found in play in the shoot-out's period: the shoot-out starts and opens the kicker choice once.
    m_kMatch->SetPeriod(ZrMatchActivity::PERIOD_SHOOTOUT);
    m_kMatch->SetMatchState(4);
    Step(0.02f);
    EXPECT_EQ(m_kMatch->GetMatchState(), 37u);
    const u32 queued = events->GetQueuedCount();
    Steps(95, 0.02f);
    EXPECT_EQ(events->GetQueuedCount(), queued) << "the interface delay, 2 s";
    Steps(10, 0.02f);
    EXPECT_EQ(events->GetQueuedCount(), queued + 1);
    Steps(50, 0.02f);
    EXPECT_EQ(events->GetQueuedCount(), queued + 1);

    ZrRefPtr<ZrPlayerEntity> kickers[2] = {new ZrPlayerEntity(), new ZrPlayerEntity()};
    m_kTeams[0]->SetRestartTaker(kickers[0].Get());
    m_kTeams[1]->SetRestartTaker(kickers[1].Get());
    // A ball still held as the next kick is prepared is taken from its holder, and the kick then follows.
    m_kBall->SetOwnerPlayer(kickers[1].Get());
    m_kMatch->SetMatchState(38);
    Step(0.02f);
    EXPECT_EQ(m_kBall->GetOwnerPlayer(), nullptr);
    EXPECT_EQ(m_kMatch->GetMatchState(), 38u);
    // The kicks alternate, each stopped on the pitch and judged when its delay is over; team 1's score.
    u32 kicks = 0;
    while (kicks < 40) {
        for (u32 i = 0; i < 20 && m_kMatch->GetMatchState() == 38; ++i)
            Step(0.02f);
        if (m_kMatch->GetMatchState() >= 42)
            break;
        ASSERT_EQ(m_kMatch->GetMatchState(), 39u) << "kick " << kicks;
        const u32 kicking = m_kOfficials->IsSecondKickersTurn() ? 1 : 0;
        EXPECT_EQ(m_kOfficials->GetRestartTaker(), kickers[kicking].Get());
        EXPECT_EQ(m_kTeams[kicking]->GetRestartTaker(), kickers[kicking].Get()) << "the side's taker too";
        EXPECT_TRUE(m_kTeams[kicking]->IsInPossession());
        EXPECT_FALSE(m_kTeams[kicking ^ 1]->IsInPossession());
        Steps(202, 0.02f);
        EXPECT_EQ(m_kMatch->GetMatchState(), 39u) << "the kick waits for the players";
        if (kicking == 1)
            ++m_kMatch->GetTeam(1).m_uShootoutGoals;
        m_kMatch->SetMatchState(40);
        Step(0.02f);
        ASSERT_EQ(m_kMatch->GetMatchState(), 41u);
        Steps(225, 0.02f);
        ++kicks;
    }
    // 0-3 after three rounds with team 0 to kick: decided.
    EXPECT_EQ(m_kMatch->GetPreviousState(), 42u);
    EXPECT_EQ(m_kMatch->GetMatchState(), 44u);
    EXPECT_TRUE(m_kOfficials->WasShootOutDecided());
    m_kMatch->SetExtraTimeRules(true, 0, 0, 1);
    EXPECT_EQ(m_kOfficials->DecideWinner(), 1u);
    EXPECT_EQ(kicks, 6u);
    ZrEventsManager::Destroy();
    ZrEventsManager::Create();
}

TEST_F(OfficialsTest, AfterAFoulTheBallWaitsAtItsPointAndAReducedMatchsBallComesBackInside)
{
    Step(0.02f);
    ZrRefPtr<ZrPlayerEntity> fouling(new ZrPlayerEntity());
    const struct
    {
        ZrVec3 m_kFoul;
        bool m_bMoved;
    } cases[] = {
        {ZrVec3(10.0f, 20.0f, 0.0f), true},  // far from the ball: brought to the point
        {ZrVec3(0.3f, 0.2f, 0.0f), false},   // within 0.5 m: left where it is
    };
    for (const auto& c : cases) {
        m_kBall->SetTranslation(ZrVec3(0.0f, 0.0f, g_fPitchUtilsBallRadius));
        m_kMatch->SetMatchState(4);
        m_kMatch->SetMatchState(17);
        fouling->SetTeam(0);
        m_kOfficials->OnFoul(fouling.Get(), c.m_kFoul);
        Step(0.02f);
        EXPECT_EQ(m_kBall->GetTranslation().m_fX, 0.0f) << "not while the delay runs";
        Steps(70, 0.02f);
        const ZrVec3 at = m_kBall->GetTranslation();
        if (c.m_bMoved) {
            EXPECT_FLOAT_EQ(at.m_fX, c.m_kFoul.m_fX);
            EXPECT_FLOAT_EQ(at.m_fY, c.m_kFoul.m_fY);
        } else {
            EXPECT_EQ(at.m_fX, 0.0f);
            EXPECT_EQ(at.m_fY, 0.0f);
        }
    }

    // State 45: inside the stadium area the ball stays; beyond it, it is put back inside the lines.
    const struct
    {
        ZrVec3 m_kBall;
        bool m_bMoved;
    } outs[] = {
        {ZrVec3(10.0f, 40.0f, 0.0f), false},
        {ZrVec3(10.0f, 50.0f, 0.0f), true},
        {ZrVec3(70.0f, 0.0f, 0.0f), true},
    };
    for (const auto& c : outs) {
        m_kMatch->SetMatchState(45);
        m_kBall->SetTranslation(c.m_kBall);
        Step(0.02f);
        const ZrVec3 at = m_kBall->GetTranslation();
        if (c.m_bMoved)
            EXPECT_TRUE(ZrPitchUtility::Instance()->IsInsidePitch(ZrLabel8("BigPitch"), at, 1.6f))
                << at.m_fX << " " << at.m_fY;
        else
            EXPECT_EQ(at.m_fY, c.m_kBall.m_fY);
    }
}

TEST_F(OfficialsTest, InPlayABallBeyondALineIsRuledByItsLastTouchersDecisionAndStartsItsDelay)
{
    ZrRefPtr<ZrPlayerEntity> players[2] = {new ZrPlayerEntity(), new ZrPlayerEntity()};
    for (u32 side = 0; side < 2; ++side) {
        ASSERT_TRUE(players[side]->PostCreate());
        ASSERT_TRUE(players[side]->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        ASSERT_TRUE(m_kMatch->AddPlayerToTeam(players[side].Get(), side));
        ASSERT_EQ(players[side]->GetTasksComponent()->GetTeam(), m_kTeams[side].Get());
    }
    // Team 0 defends x = -52.5 and attacks x = 52.5.
    const struct
    {
        u32 m_uToucher;
        ZrVec3 m_kAt;
        u32 m_uState;
        u32 m_uPrevious;
        f32 m_fDelay;
        u32 m_uRestarting;
    } cases[] = {
        {0, ZrVec3(10.0f, 34.5f, 0.1f), 10, 4, 1.333f, 1},   {1, ZrVec3(-10.0f, -34.5f, 0.1f), 10, 4, 1.333f, 0},
        {0, ZrVec3(53.0f, 20.0f, 0.1f), 11, 4, 1.333f, 1},   {1, ZrVec3(53.0f, 20.0f, 0.1f), 13, 4, 0.666f, 0},
        {0, ZrVec3(-53.0f, -20.0f, 0.1f), 13, 4, 0.666f, 1}, {0, ZrVec3(53.0f, 1.0f, 1.0f), 23, 8, 2.75f, 1},
        {1, ZrVec3(-53.0f, -1.0f, 1.0f), 23, 8, 2.75f, 0}, {0, ZrVec3(-53.0f, 1.0f, 1.0f), 23, 9, 2.75f, 0},
    };
    u32 goals[2] = {};
    for (const auto& c : cases) {
        m_kMatch->SetMatchState(4);
        m_kBall->SetOwnerPlayer(players[c.m_uToucher].Get());
        m_kBall->SetOwnerPlayer(nullptr);
        m_kBall->SetTranslation(ZrVec3(0.0f, 0.0f, 0.1f));
        Step(0.02f);
        ASSERT_EQ(m_kMatch->GetMatchState(), 4u) << "inside the lines";
        m_kBall->SetTranslation(c.m_kAt);
        Step(0.02f);
        EXPECT_EQ(m_kMatch->GetMatchState(), c.m_uState) << c.m_kAt.m_fX << ", " << c.m_kAt.m_fY;
        EXPECT_EQ(m_kMatch->GetPreviousState(), c.m_uPrevious) << c.m_kAt.m_fX;
        EXPECT_EQ(players[c.m_uToucher]->GetTasksComponent()->GetLastBallOutState(), c.m_uState);
        EXPECT_TRUE(m_kTeams[c.m_uRestarting]->IsInPossession()) << c.m_kAt.m_fX << ", " << c.m_kAt.m_fY;
        EXPECT_FALSE(m_kTeams[c.m_uRestarting ^ 1]->IsInPossession());
        if (c.m_uState == 23)
            // 8 for the toucher's side, 9 for an own goal (the other side's).
            ++goals[c.m_uPrevious == 8 ? c.m_uToucher : c.m_uToucher ^ 1];
        // The delay of the new state.
        Steps(u32(c.m_fDelay / 0.02f) - 2, 0.02f);
        EXPECT_FALSE(m_kOfficials->IsOutOfPlayDelayOver()) << c.m_uState;
        Steps(4, 0.02f);
        EXPECT_TRUE(m_kOfficials->IsOutOfPlayDelayOver() || c.m_uState == 10 || c.m_uState == 11 ||
                    c.m_uState == 13)
            << "a restart's own delay follows " << c.m_uState;
    }
    EXPECT_EQ(m_kMatch->GetTeam(0).m_uScore, goals[0]);
    EXPECT_EQ(m_kMatch->GetTeam(1).m_uScore, goals[1]);
    EXPECT_EQ(m_kOfficials->GetLastScorer(), players[0].Get()) << "the own goal's scorer";

    // Held by a player, the player's place counts; without anyone who touched it nothing is decided.
    m_kMatch->SetMatchState(4);
    m_kBall->SetTranslation(ZrVec3(0.0f, 0.0f, 0.1f));
    players[0]->SetTranslation(ZrVec3(0.0f, 35.0f, 0.0f));
    m_kBall->SetOwnerPlayer(players[0].Get());
    Step(0.02f);
    EXPECT_EQ(m_kMatch->GetMatchState(), 10u);
    EXPECT_EQ(m_kBall->GetOwnerPlayer(), nullptr) << "the owner let it go";
    EXPECT_EQ(m_kBall->GetLastToucher(), players[0].Get());
    m_kBall->SetLastToucher(nullptr);
    m_kMatch->SetMatchState(4);
    m_kBall->SetTranslation(ZrVec3(0.0f, 40.0f, 0.1f));
    Step(0.02f);
    EXPECT_EQ(m_kMatch->GetMatchState(), 4u);
    m_kBall->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
}

// A player stopped with the ball (here by carrying it over the touchline) lets it go from his feet or his hands
// with his animation, so that his next tick finds nothing wrongly attached and he takes the dead ball back from
// nobody.
TEST_F(OfficialsTest, AnOwnerStoppedAtAStoppageLetsTheBallGoFromHisFeetOrHisHands)
{
    ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
    ASSERT_TRUE(player->PostCreate());
    ASSERT_TRUE(player->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
    ASSERT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), 0));
    // The animation component the player is made with.
    ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(player.Get());
    ASSERT_NE(animation, nullptr);
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(player.Get());
    ASSERT_NE(ai, nullptr);
    ZrPlayerTasksComponent* tasks = player->GetTasksComponent();
    const struct
    {
        ZrLabel8 m_kHeld;
        const char* m_pWhat;
    } cases[] = {{ZrPlayerTasksComponent::BallLabel(), "at his feet"},
                 {ZrPlayerTasksComponent::BallInHandsLabel(), "in his hands"}};
    f32 tick = 1.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pWhat);
        const ZrLabel8 held = c.m_kHeld;
        m_kMatch->SetMatchState(4);
        player->SetTranslation(ZrVec3(0.0f, 35.0f, 0.0f));
        m_kBall->SetTranslation(ZrVec3(0.0f, 35.0f, 0.1f));
        m_kBall->SetOwnerPlayer(player.Get());
        ai->SetBallAttachment(held);
        animation->SetWithBall(false);
        if (held == ZrPlayerTasksComponent::BallLabel())
            animation->SetWithBall(true);
        else
            animation->SetBallInHands(true);
        ASSERT_EQ(ai->GetBallAttachment(), held);
        Step(0.02f);
        ASSERT_EQ(m_kMatch->GetMatchState(), 10u);
        EXPECT_EQ(m_kBall->GetOwnerPlayer(), nullptr);
        EXPECT_EQ(m_kBall->GetLastToucher(), player.Get());
        EXPECT_EQ(ai->GetBallAttachment(), ZrLabel8());
        EXPECT_NE(animation->GetObjectLabel(), held) << "the animation let it go";
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        tasks->Tick(tick += 1.0f);
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Ball attachment wrong"), 0u);
        EXPECT_EQ(m_kBall->GetOwnerPlayer(), nullptr) << "nobody took the dead ball back";
    }
}

// At a pass the passer's team mates more than 0.5 m offside are recorded (a throw-in records nobody); one of them
// playing a low ball from between 2.5 and 3.3 m is caught: play stops (12), the lists empty and the offside delay
// runs. A ball held again, a throw-in just taken or a reduced match catch nobody.
TEST_F(OfficialsTest, AtAPassTheOffsidePlayersAreRecordedAndOnePlayingALowBallNearHimIsCaught)
{
    m_kMatch->SetPitchId(ZrLabel8("BigPitch"));
    std::vector<ZrRefPtr<ZrPlayerEntity>> players;
    const ZrVec3 places[4] = {ZrVec3(20.0f, 0.0f, 0.0f), ZrVec3(32.0f, 33.0f, 0.0f), ZrVec3(30.4f, 5.0f, 0.0f),
                              ZrVec3(25.0f, -5.0f, 0.0f)};
    for (const ZrVec3& place : places) {
        players.emplace_back(new ZrPlayerEntity());
        ASSERT_TRUE(players.back()->PostCreate());
        ASSERT_TRUE(players.back()->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        players.back()->SetRole(8);
        players.back()->SetLine(2);
        ASSERT_TRUE(m_kMatch->AddPlayerToTeam(players.back().Get(), 0));
        players.back()->SetTranslation(place);
    }
    ZrRefPtr<ZrPlayerEntity> defender(new ZrPlayerEntity());
    ASSERT_TRUE(defender->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
    defender->SetTranslation(ZrVec3(30.0f, 0.0f, 0.0f));
    m_kTeams[1]->SetLineResult(ZrTeamComponent::LINE_SECOND_LAST_DEFENDER, defender.Get());
    m_kBall->SetTranslation(ZrVec3(20.0f, 0.0f, 0.11f));
    ZrPlayerEntity* passer = players[0].Get();
    ZrPlayerEntity* offside = players[1].Get();

    // A throw-in to be taken records nobody; in play the one 2 m beyond (not the one 0.4 m beyond, nor the passer).
    m_kMatch->SetMatchState(29);
    m_kMatch->RecordOffsidePositions(passer, m_kTeams[0].Get());
    EXPECT_EQ(m_kOfficials->GetOffsideRecordCount(), 0u);
    m_kMatch->SetMatchState(31);
    m_kMatch->SetMatchState(4);
    m_kMatch->RecordOffsidePositions(passer, m_kTeams[0].Get());
    ASSERT_EQ(m_kOfficials->GetOffsideRecordCount(), 1u);
    ZrVec3 at;
    ASSERT_TRUE(m_kMatch->GetOffsidePosition(at));
    EXPECT_EQ(at.m_fX, 32.0f);
    EXPECT_LE(at.m_fY, 34.0f - 2.5f + 1e-4f) << "kept 2.5 m inside the touch line";

    // The ball near him but within 2.5 m: kept as written, no offence; from 3 m, low: caught.
    m_kBall->SetTranslation(ZrVec3(32.0f, 31.5f, 0.11f));
    Step(0.02f);
    EXPECT_EQ(m_kMatch->GetMatchState(), 4u);
    EXPECT_EQ(m_kOfficials->GetOffsideRecordCount(), 1u);
    m_kBall->SetTranslation(ZrVec3(32.0f, 30.0f, 0.11f));
    Step(0.02f);
    EXPECT_EQ(m_kMatch->GetMatchState(), 12u);
    EXPECT_EQ(m_kOfficials->GetOffsidePlayer(), offside);
    EXPECT_EQ(m_kOfficials->GetOffsidePosition().m_fX, 32.0f);
    EXPECT_EQ(m_kOfficials->GetOffsideRecordCount(), 0u);
    // The indirect free kick to be taken once the offside delay of 1.333 s is over.
    EXPECT_FALSE(m_kOfficials->IsOutOfPlayDelayOver());
    Steps(66, 0.02f);
    EXPECT_EQ(m_kMatch->GetMatchState(), 12u);
    Steps(2, 0.02f);
    EXPECT_EQ(m_kMatch->GetMatchState(), 26u);

    // A high ball, a ball held again, a throw-in just taken, a reduced match: nobody is caught.
    const auto record = [&]() {
        m_kMatch->SetMatchState(31);
        m_kMatch->SetMatchState(4);
        m_kMatch->RecordOffsidePositions(passer, m_kTeams[0].Get());
        return m_kOfficials->GetOffsideRecordCount();
    };
    m_kBall->SetTranslation(ZrVec3(20.0f, 0.0f, 0.11f));
    ASSERT_EQ(record(), 1u);
    m_kBall->SetTranslation(ZrVec3(32.0f, 30.0f, 2.0f));
    Step(0.02f);
    EXPECT_EQ(m_kMatch->GetMatchState(), 4u) << "above the heading limit";
    ASSERT_TRUE(m_kBall->SetOwnerPlayer(players[3].Get()));
    Step(0.02f);
    EXPECT_EQ(m_kOfficials->GetOffsideRecordCount(), 0u) << "held: the records go";
    m_kBall->SetOwnerPlayer(nullptr);
    m_kBall->SetTranslation(ZrVec3(20.0f, 0.0f, 0.11f));
    ASSERT_EQ(record(), 1u);
    m_kMatch->SetMatchState(32);
    m_kMatch->SetMatchState(4);
    m_kBall->SetTranslation(ZrVec3(32.0f, 30.0f, 0.11f));
    EXPECT_FALSE(m_kOfficials->IsOffsideCommitted()) << "after a throw-in";
    EXPECT_FALSE(m_kOfficials->GetFirstOffsidePosition(at));
    m_kMatch->SetMatchState(31);
    m_kMatch->SetMatchState(4);
    m_kMatch->SetReducedMode(true);
    EXPECT_FALSE(m_kOfficials->IsOffsideCommitted());
    EXPECT_FALSE(m_kMatch->GetOffsidePosition(at));
    m_kMatch->SetReducedMode(false);
    m_kTeams[1]->SetLineResult(ZrTeamComponent::LINE_SECOND_LAST_DEFENDER, nullptr);
}

TEST_F(OfficialsTest, APlayerActingForTheBallIsCaughtFartherOffUnlessHeIsAlreadyPlayingIt)
{
    using namespace ZrMatchPlayerStates;
    m_kMatch->SetPitchId(ZrLabel8("BigPitch"));
    std::vector<ZrRefPtr<ZrPlayerEntity>> players;
    for (const ZrVec3& place : {ZrVec3(20.0f, 0.0f, 0.0f), ZrVec3(32.0f, 10.0f, 0.0f)}) {
        players.emplace_back(new ZrPlayerEntity());
        ASSERT_TRUE(players.back()->PostCreate());
        ASSERT_TRUE(players.back()->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        players.back()->SetRole(8);
        players.back()->SetLine(2);
        ASSERT_TRUE(m_kMatch->AddPlayerToTeam(players.back().Get(), 0));
        players.back()->SetTranslation(place);
    }
    ZrRefPtr<ZrPlayerEntity> defender(new ZrPlayerEntity());
    ASSERT_TRUE(defender->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
    defender->SetTranslation(ZrVec3(30.0f, 0.0f, 0.0f));
    m_kTeams[1]->SetLineResult(ZrTeamComponent::LINE_SECOND_LAST_DEFENDER, defender.Get());
    ZrPlayerTasksComponent* tasks = players[1]->GetTasksComponent();
    ASSERT_NE(tasks, nullptr);
    // The ball kicked long ago: its clock well past the kick.
    m_kContext.SetUpdateTime(m_fTime);
    m_kContext.SetUpdateTimeDelta(0.02f);
    m_kBall->Update(m_kContext);
    ASSERT_GT(m_kBall->GetTimeSinceKick(), 0.33f);

    struct Case
    {
        ETaskState m_eTask;
        f32 m_fDistance;
        f32 m_fHeight;
        bool m_bCaught;
    };
    const Case cases[] = {
        {TASK_MARKING, 5.0f, 0.11f, false},             // not acting: 3.3 m at most
        {TASK_RECEIVE_THE_BALL, 5.0f, 0.11f, true},     // acting: up to 6.6 m
        {TASK_COVER_INTERCEPT_POINT, 6.5f, 2.2f, true}, // and up to 0.5 m above the heading limit
        {TASK_QUICK_HEAD_THE_BALL, 6.7f, 0.11f, false}, // beyond 6.6 m
        {TASK_MISS_THE_BALL, 5.0f, 2.5f, false},        // too high
        {TASK_RUN_TO_THE_BALL, 5.0f, 0.11f, false},     // acting, but already playing it: kept as written
        {TASK_PASS_THE_BALL, 3.0f, 0.11f, false},       // near, but passing
        {TASK_MARKING, 3.0f, 0.11f, true},              // near and low
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Task(c.m_eTask).GetName() << " at " << c.m_fDistance);
        m_kMatch->SetMatchState(31);
        m_kMatch->SetMatchState(4);
        m_kBall->SetOwnerPlayer(nullptr);
        m_kBall->SetTranslation(ZrVec3(20.0f, 0.0f, 0.11f));
        m_kMatch->RecordOffsidePositions(players[0].Get(), m_kTeams[0].Get());
        ASSERT_EQ(m_kOfficials->GetOffsideRecordCount(), 1u);
        tasks->ChangeTask(Task(c.m_eTask), false);
        m_kBall->SetTranslation(ZrVec3(32.0f, 10.0f - c.m_fDistance, c.m_fHeight));
        Step(0.02f);
        EXPECT_EQ(m_kMatch->GetMatchState() == 12u, c.m_bCaught);
        m_kOfficials->ClearOffside();
    }
}
