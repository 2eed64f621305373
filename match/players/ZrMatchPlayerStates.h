// ZrMatchPlayerStates: the task states of the players' tasks component, the AI states of the player AI component and
// of the referee AI, one static object each in the tables' order, compared by identity (the text only describes). The
// classes that own a state bind its update; until then running it answers false.
#pragma once

#include "platform/ZrTypes.h"
#include "scene/ZrFsmStateBase.h"

class ZrFsmComponent;
class ZrPlayerAiComponent;
class ZrPlayerTasksComponent;

namespace ZrMatchPlayerStates
{
// The tasks component's states, in order ("ready to do restart" twice: two states).
enum ETaskState : u32
{
    TASK_IS_ON_BENCH,
    TASK_SIT_ON_BENCH,
    TASK_IS_IN_GOAL,
    TASK_NULL_TASK,
    TASK_ATTACK,
    TASK_FAKE_RUN,
    TASK_ORDER_HOLD,
    TASK_ORDER_OFF_SIDE_TRAP,
    TASK_ORDER_RUN,
    TASK_CONTROL_BALL_NOT_FEET,
    TASK_READY_TO_DO_KICKOFF,
    TASK_READY_TO_DO_RESTART,
    TASK_READY_TO_DO_RESTART_SECOND,
    TASK_RUN_TO_THE_BALL,
    TASK_RUN_TO_THE_BALL_IT_IS_GOING_OUT,
    TASK_TURN_PASS_THE_BALL,
    TASK_PASS_THE_BALL,
    TASK_ORDER_PASS_THE_BALL,
    TASK_QUICK_PASS_THE_BALL,
    TASK_QUICK_HEAD_THE_BALL,
    TASK_RECEIVE_THE_BALL,
    TASK_HOLD_BALL,
    TASK_REACTING_TO_QUICK_TURN,
    TASK_DRIBBLE_BALL,
    TASK_CONTROL_BALL,
    TASK_HOLDING_BALL,
    TASK_TURN_TO_RECEIVER,
    TASK_TURN_TO_POINT,
    TASK_MARKING,
    TASK_READY_FOR_A_SET_PIECE,
    TASK_WALL,
    TASK_WAIT_WALL,
    TASK_SAVE,
    TASK_SMOTHER_SAVE,
    TASK_CROSS_SAVE,
    TASK_CLEAR,
    TASK_LEAVE_THE_BALL,
    TASK_AWAY_FROM_THE_BALL,
    TASK_SHOOT,
    TASK_WAIT_TACKLED,
    TASK_STUMBLING,
    TASK_FALLING,
    TASK_JUMP,
    TASK_GETTING_UP,
    TASK_FOULING,
    TASK_WAIT_FOR_CARD,
    TASK_GETTING_A_CARD,
    TASK_PROTEST,
    TASK_SENT_OFF,
    TASK_OFF,
    TASK_SUB_OFF,
    TASK_SUB_ON_SOON,
    TASK_SUB_ON,
    TASK_SUBBED_OFF,
    TASK_SUB_CANCELLED,
    TASK_CLAIM,
    TASK_WAIT_DRIBBLING,
    TASK_WAIT_TACKLE_CHALLENGE_MATCH,
    TASK_WAIT_TACKLE,
    TASK_WAIT_SLIDING_TACKLE,
    TASK_WAIT_SLIDING_INTERCEPT,
    TASK_WAIT_SHOT,
    TASK_WAIT_PASS,
    TASK_WAIT_RECEIVE,
    TASK_STAND_UP_FOR_WARM_UP,
    TASK_STANDING_UP,
    TASK_START_WARM_UP,
    TASK_WARM_UP,
    TASK_STOP_WARM_UP,
    TASK_IN_TRAINING,
    TASK_CELEBRATING,
    TASK_DESPERATE,
    TASK_COVER_INTERCEPT_POINT,
    TASK_MISS_THE_BALL,
    TASK_SETPIECE_RUN,
    TASK_STATE_COUNT
};

// The player AI component's states, in order.
enum EAiState : u32
{
    AI_READY_POSE,
    AI_GOING_TO_A_POSITION,
    AI_WAITING_THE_BALL,
    AI_GOING_TO_TAKE_THE_BALL,
    AI_GOING_TO_TAKE_THE_BALL_AND_STOP_MOVEMENT,
    AI_HOOKING_THE_BALL,
    AI_WAITING_THE_BALL_AND_PASSING_IT,
    AI_PASSING_THE_BALL,
    AI_WAITING_THE_BALL_AND_DOING_A_SHOT,
    AI_DOING_A_SHOT,
    AI_HITTING_THE_BALL,
    AI_GOING_TO_A_POINT_USING_A_TARGET_TO_FACE,
    AI_GOING_TO_IN_DEFENSE_MODE,
    AI_GK_GOTO_USING_TARGET,
    AI_DOING_A_TACKLE,
    AI_DOING_A_TACKLE_CHALLENGE,
    AI_DOING_A_DRIBBLING,
    AI_DOING_A_SLIDE_TACKLE,
    AI_DOING_A_PANIC_CONTROL_TACKLE,
    AI_CONTINUING_WITH_SPEED_AND_DIRECTION,
    AI_DOING_AN_HAND_THROW_IN,
    AI_KICKING_A_FREE_KICK,
    AI_KICKING_A_GOAL_KICK,
    AI_GOING_TO_A_POSITION_INJURED,
    AI_MOVING_AROUND_A_POINT,
    AI_MOVING_TO_A_POINT_CELEBRATING,
    AI_RUNNING_ON_THE_SPOT,
    AI_GO_TO_READY_TO_SAVE_POSE,
    AI_DOING_A_SAVE,
    AI_DOING_A_SAVE_FROM_A_CROSS_BALL,
    AI_DOING_A_SAVE_SMOTHERING,
    AI_STATE_COUNT
};

// The referee AI's states: not the player AI's states of the same texts.
enum ERefereeAiState : u32
{
    REFEREE_AI_GOING_TO_A_POSITION,
    REFEREE_AI_CONTINUING_WITH_SPEED_AND_DIRECTION,
    REFEREE_AI_STATE_COUNT
};

using TaskUpdate = bool (ZrPlayerTasksComponent::*)();
using AiUpdate = bool (ZrPlayerAiComponent::*)();
using RefereeUpdate = bool (ZrFsmComponent::*)();

// A state out of range answers the first one and logs.
const ZrFsmStateBase& Task(ETaskState state);
const ZrFsmStateBase& Ai(EAiState state);
const ZrFsmStateBase& RefereeAi(ERefereeAiState state);

// The owner binds a state's update once; a state whose update only returns true ("null task", "standing up", "in
// training", both "continuing with speed and direction") is bound already and refuses another. False with a line for
// a state out of range, a null update or a state bound before.
bool BindTask(ETaskState state, TaskUpdate update);
bool BindAi(EAiState state, AiUpdate update);
bool BindRefereeAi(ERefereeAiState state, RefereeUpdate update);

// The receive states: waiting the ball, going to take it (and stopping), hooking it.
bool IsReceiveState(const ZrFsmStateBase* state);
// The kick states: waiting to pass or shoot, passing, shooting, hitting the ball.
bool IsKickState(const ZrFsmStateBase* state);
} // namespace ZrMatchPlayerStates
