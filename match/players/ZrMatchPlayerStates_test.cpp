// ZrMatchPlayerStates tests: the three tables in order, states alike in text told apart by identity, an unbound
// update answering false, the bindings refused, the receive and kick groups through the AI component and the name ids
// of the players' code.
#include "match/players/ZrMatchPlayerStates.h"

#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "match/ZrMatchNames.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace ZrMatchPlayerStates;

namespace
{
class CountingTasks : public ZrPlayerTasksComponent
{
public:
    bool Count()
    {
        ++m_uRuns;
        return true;
    }
    u32 m_uRuns = 0;
};

// The refusals log: the logger must stand.
class ZrMatchPlayerStatesTest : public testing::Test
{
protected:
    void SetUp() override { ZrLogger::Create(); }
};
} // namespace

TEST_F(ZrMatchPlayerStatesTest, TheTablesHoldTheirStatesInOrderEachItsOwnObject)
{
    EXPECT_STREQ(Task(TASK_IS_ON_BENCH).GetName(), "is on bench");
    EXPECT_STREQ(Task(TASK_WAIT_TACKLE_CHALLENGE_MATCH).GetName(), "wait tackle-challenge (match)");
    EXPECT_STREQ(Task(TASK_SETPIECE_RUN).GetName(), "setpiece run");
    EXPECT_EQ(TASK_STATE_COUNT, 75u);
    EXPECT_STREQ(Ai(AI_READY_POSE).GetName(), "ready pose");
    EXPECT_STREQ(Ai(AI_GK_GOTO_USING_TARGET).GetName(), "GK - goto using target");
    EXPECT_STREQ(Ai(AI_DOING_A_SAVE_SMOTHERING).GetName(), "doing a save smothering");
    EXPECT_EQ(AI_STATE_COUNT, 31u);

    // The two "ready to do restart" states, and the referee's states against the player AI's of the same texts.
    EXPECT_STREQ(Task(TASK_READY_TO_DO_RESTART).GetName(), Task(TASK_READY_TO_DO_RESTART_SECOND).GetName());
    EXPECT_NE(&Task(TASK_READY_TO_DO_RESTART), &Task(TASK_READY_TO_DO_RESTART_SECOND));
    EXPECT_STREQ(RefereeAi(REFEREE_AI_GOING_TO_A_POSITION).GetName(), Ai(AI_GOING_TO_A_POSITION).GetName());
    EXPECT_NE(&RefereeAi(REFEREE_AI_GOING_TO_A_POSITION), &Ai(AI_GOING_TO_A_POSITION));
    EXPECT_NE(&RefereeAi(REFEREE_AI_CONTINUING_WITH_SPEED_AND_DIRECTION),
              &Ai(AI_CONTINUING_WITH_SPEED_AND_DIRECTION));

    std::set<const ZrFsmStateBase*> all;
    for (u32 i = 0; i < TASK_STATE_COUNT; ++i)
        all.insert(&Task(ETaskState(i)));
    for (u32 i = 0; i < AI_STATE_COUNT; ++i)
        all.insert(&Ai(EAiState(i)));
    for (u32 i = 0; i < REFEREE_AI_STATE_COUNT; ++i)
        all.insert(&RefereeAi(ERefereeAiState(i)));
    EXPECT_EQ(all.size(), 75u + 31u + 2u);
    // Asked again, the same objects.
    EXPECT_EQ(&Task(TASK_SHOOT), &Task(TASK_SHOOT));

    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(&Task(TASK_STATE_COUNT), &Task(TASK_IS_ON_BENCH));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "No task state 75."), 1u);
}

TEST_F(ZrMatchPlayerStatesTest, AnUnboundStateAnswersFalseTheOwnersNoOpsAndTheKeepingStatesTrue)
{
    CountingTasks tasks;
    ZrPlayerAiComponent ai;
    // The players' components bind the states built later as no-ops (true) until those land; an unbound
    // one runs no update, and no state has a second function.
    EXPECT_TRUE(Task(TASK_SHOOT).RunUpdate(&tasks));
    EXPECT_TRUE(Task(TASK_READY_TO_DO_RESTART_SECOND).RunUpdate(&tasks));
    EXPECT_TRUE(Ai(AI_HOOKING_THE_BALL).RunUpdate(&ai));
    EXPECT_FALSE(RefereeAi(REFEREE_AI_GOING_TO_A_POSITION).RunUpdate(&ai));
    EXPECT_FALSE(Task(TASK_SHOOT).RunSecond(&tasks));
    EXPECT_FALSE(Task(TASK_NULL_TASK).RunSecond(&tasks));

    // The tasks that last until something else changes them.
    for (ETaskState keeping : {TASK_NULL_TASK, TASK_STANDING_UP, TASK_IN_TRAINING})
        EXPECT_TRUE(Task(keeping).RunUpdate(&tasks)) << Task(keeping).GetName();
    EXPECT_TRUE(Ai(AI_CONTINUING_WITH_SPEED_AND_DIRECTION).RunUpdate(&ai));
    EXPECT_TRUE(RefereeAi(REFEREE_AI_CONTINUING_WITH_SPEED_AND_DIRECTION).RunUpdate(&ai));
    EXPECT_FALSE(Task(TASK_NULL_TASK).RunUpdate(nullptr));
    // The tasks component's null task is the table's.
    EXPECT_EQ(&ZrPlayerTasksComponent::NullTaskState(), &Task(TASK_NULL_TASK));
    EXPECT_EQ(tasks.m_uRuns, 0u);
}

TEST_F(ZrMatchPlayerStatesTest, BindingsThatCannotHoldAreRefusedWithALine)
{
    const auto count = static_cast<TaskUpdate>(&CountingTasks::Count);
    struct Case
    {
        ETaskState state;
        TaskUpdate update;
    };
    for (const Case& c : {Case{TASK_NULL_TASK, count}, Case{TASK_IN_TRAINING, count}, Case{TASK_SHOOT, nullptr},
                          Case{TASK_STATE_COUNT, count}})
    {
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(BindTask(c.state, c.update)) << c.state;
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "cannot be bound"), 1u) << c.state;
    }
    EXPECT_FALSE(BindAi(AI_CONTINUING_WITH_SPEED_AND_DIRECTION, nullptr));
    EXPECT_FALSE(BindRefereeAi(REFEREE_AI_STATE_COUNT, nullptr));

    // A bound update runs on its owner (a state of its own, so no table state stays bound for the program).
    ZrFsmState<ZrPlayerTasksComponent> state("bound here", nullptr);
    CountingTasks tasks;
    EXPECT_FALSE(state.RunUpdate(&tasks));
    state.BindUpdate(count);
    EXPECT_TRUE(state.RunUpdate(&tasks));
    EXPECT_EQ(tasks.m_uRuns, 1u);
}

TEST_F(ZrMatchPlayerStatesTest, TheReceiveAndKickGroupsFollowTheCurrentAiState)
{
    struct Case
    {
        EAiState state;
        bool receive;
        bool kick;
    };
    const Case cases[] = {
        {AI_WAITING_THE_BALL, true, false},
        {AI_GOING_TO_TAKE_THE_BALL, true, false},
        {AI_GOING_TO_TAKE_THE_BALL_AND_STOP_MOVEMENT, true, false},
        {AI_HOOKING_THE_BALL, true, false},
        {AI_WAITING_THE_BALL_AND_PASSING_IT, false, true},
        {AI_PASSING_THE_BALL, false, true},
        {AI_WAITING_THE_BALL_AND_DOING_A_SHOT, false, true},
        {AI_DOING_A_SHOT, false, true},
        {AI_HITTING_THE_BALL, false, true},
        {AI_GOING_TO_A_POSITION, false, false},
        {AI_DOING_A_TACKLE, false, false},
        {AI_DOING_A_SAVE, false, false},
    };
    ZrPlayerAiComponent ai;
    EXPECT_FALSE(ai.IsInReceiveState());
    EXPECT_FALSE(ai.IsInKickState());
    for (const Case& c : cases)
    {
        ai.EnterState(&Ai(c.state), 0.0f);
        EXPECT_EQ(ai.IsInReceiveState(), c.receive) << Ai(c.state).GetName();
        EXPECT_EQ(ai.IsInKickState(), c.kick) << Ai(c.state).GetName();
    }
    // The referee's "going to a position" is not the player's: still in neither group.
    ai.EnterState(&RefereeAi(REFEREE_AI_GOING_TO_A_POSITION), 0.0f);
    EXPECT_FALSE(ai.IsInReceiveState() || ai.IsInKickState());
}

TEST_F(ZrMatchPlayerStatesTest, NameIdsAreTheHashesOfTheirTexts)
{
    // Registered by several sources, one label: the text made at run time gives the same.
    const std::string heel = std::string("PASS_BACKWARD") + "_HEEL";
    const std::string hand = std::string("ha") + "nd";
    EXPECT_EQ(ZrMatchPlayerNames::g_kLabelPassBackwardHeel, ZrLabel8(heel.c_str()));
    EXPECT_EQ(ZrMatchPlayerNames::g_kLabelHand, ZrLabel8(hand.c_str()));
    EXPECT_NE(ZrMatchPlayerNames::g_kLabelHand, ZrMatchPlayerNames::g_kLabelHead);
    EXPECT_EQ(ZrMatchPlayerNames::g_kLabelStance, ZrLabel8("STANCE"));
    EXPECT_EQ(ZrMatchPlayerNames::g_kLabelWalkingSideLeft, ZrLabel8("walking_side_left"));
    EXPECT_EQ(ZrMatchPlayerNames::g_kLabelEmpty, ZrLabel8(""));
    EXPECT_EQ(ZrMatchPlayerNames::g_kTextTouchBall.Length(), 9u);
}
