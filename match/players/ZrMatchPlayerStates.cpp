// ZrMatchPlayerStates: the tables of states. Each table is made on its first use, so a state is whole before any
// static initialiser of another file can read it.
#include "match/players/ZrMatchPlayerStates.h"

#include "core/ZrLogger.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "scene/ZrFsmComponent.h"

#include <initializer_list>
#include <new>

namespace
{
const char* const TASK_TEXTS[ZrMatchPlayerStates::TASK_STATE_COUNT] = {
    "is on bench",
    "sit on bench",
    "is in goal",
    "null task",
    "attack",
    "fake run",
    "order hold",
    "order off side trap",
    "order run",
    "control ball not feet",
    "ready to do kickoff",
    "ready to do restart",
    "ready to do restart",
    "run to the ball",
    "run to the ball it is going out",
    "turn pass the ball",
    "pass the ball",
    "order pass the ball",
    "quick pass the ball",
    "quick head the ball",
    "receive the ball",
    "hold ball",
    "reacting to quick turn",
    "dribble ball",
    "control ball",
    "holding ball",
    "turn to receiver",
    "turn to point",
    "marking",
    "ready for a set piece",
    "wall",
    "wait wall",
    "save",
    "smother save",
    "cross save",
    "clear",
    "leave the ball",
    "away from the ball",
    "shoot",
    "wait tackled",
    "stumbling",
    "falling",
    "jump",
    "getting up",
    "fouling",
    "wait for card",
    "getting a card",
    "protest",
    "sent off",
    "off",
    "sub off",
    "sub on soon",
    "sub on",
    "subbed off",
    "Sub Cancelled",
    "Claim",
    "wait dribbling",
    "wait tackle-challenge (match)",
    "wait tackle",
    "wait sliding tackle",
    "wait sliding intercept",
    "wait shot",
    "wait pass",
    "wait receive",
    "stand up for warm up",
    "standing up",
    "start warm up",
    "warm up",
    "stop warm up",
    "in training",
    "celebrating",
    "desperate",
    "cover intercept point",
    "miss the ball",
    "setpiece run"};

const char* const AI_TEXTS[ZrMatchPlayerStates::AI_STATE_COUNT] = {
    "ready pose",
    "going to a position",
    "waiting the ball",
    "going to take the ball",
    "going to take the ball and stop movement",
    "hooking the ball",
    "waiting the ball and passing it",
    "passing the ball",
    "waiting the ball and doing a shot",
    "doing a shot",
    "hitting the ball",
    "going to a point using a target to face",
    "going to in defense mode",
    "GK - goto using target",
    "doing a tackle",
    "doing a tackle-challenge",
    "doing a dribbling",
    "doing a slide tackle",
    "doing a panic control tackle",
    "continuing with speed and direction",
    "doing an hand throw in",
    "kicking a free kick",
    "kicking a goal kick",
    "going to a position injured",
    "moving around a point",
    "moving to a point celebrating",
    "running on the spot",
    "go to ready to save pose",
    "doing a save",
    "doing a save from a cross ball",
    "doing a save smothering"};

const char* const REFEREE_AI_TEXTS[ZrMatchPlayerStates::REFEREE_AI_STATE_COUNT] = {
    "going to a position", "continuing with speed and direction"};

// A state whose update only returns true: the task lasts until something else changes it.
class ZrKeepingFsmState : public ZrFsmStateBase
{
public:
    explicit ZrKeepingFsmState(const char* name) : ZrFsmStateBase(name) {}
    bool RunUpdate(ZrRttiVirtualObject* owner) const override { return owner != nullptr; }
    bool RunSecond(ZrRttiVirtualObject*) const override { return false; }
};

// The states live in the table's own storage: no heap, so nothing depends on the allocator outliving the table.
template <class T, u32 COUNT> class ZrStateTable
{
public:
    using Handler = typename ZrFsmState<T>::Handler;

    ZrStateTable(const char* const (&texts)[COUNT], std::initializer_list<u32> keeping)
    {
        bool keeps[COUNT] = {};
        for (u32 index : keeping)
            keeps[index] = true;
        for (u32 i = 0; i < COUNT; ++i) {
            m_apBindable[i] = nullptr;
            if (keeps[i]) {
                m_apStates[i] = new (m_aKeepingStorage[i]) ZrKeepingFsmState(texts[i]);
            } else {
                m_apBindable[i] = new (m_aBindableStorage[i]) ZrFsmState<T>(texts[i], nullptr);
                m_apStates[i] = m_apBindable[i];
            }
        }
    }
    ~ZrStateTable()
    {
        for (u32 i = COUNT; i-- > 0;)
            m_apStates[i]->~ZrFsmStateBase();
    }
    ZrStateTable(const ZrStateTable&) = delete;
    ZrStateTable& operator=(const ZrStateTable&) = delete;

    const ZrFsmStateBase& Get(u32 index, const char* kind) const
    {
        if (index >= COUNT) {
            ZR_LOG(3, "No %s state %u.\n", kind, index);
            return *m_apStates[0];
        }
        return *m_apStates[index];
    }
    bool Bind(u32 index, Handler update, const char* kind)
    {
        if (index >= COUNT || !update || !m_apBindable[index] || m_abBound[index]) {
            ZR_LOG(3, "The %s state %u cannot be bound.\n", kind, index);
            return false;
        }
        m_apBindable[index]->BindUpdate(update);
        m_abBound[index] = true;
        return true;
    }

private:
    alignas(ZrFsmState<T>) unsigned char m_aBindableStorage[COUNT][sizeof(ZrFsmState<T>)];
    alignas(ZrKeepingFsmState) unsigned char m_aKeepingStorage[COUNT][sizeof(ZrKeepingFsmState)];
    ZrFsmState<T>* m_apBindable[COUNT];
    const ZrFsmStateBase* m_apStates[COUNT];
    bool m_abBound[COUNT] = {};
};

using TaskTable = ZrStateTable<ZrPlayerTasksComponent, ZrMatchPlayerStates::TASK_STATE_COUNT>;
using AiTable = ZrStateTable<ZrPlayerAiComponent, ZrMatchPlayerStates::AI_STATE_COUNT>;
using RefereeTable = ZrStateTable<ZrFsmComponent, ZrMatchPlayerStates::REFEREE_AI_STATE_COUNT>;

TaskTable& Tasks()
{
    static TaskTable s_kTable(TASK_TEXTS, {ZrMatchPlayerStates::TASK_NULL_TASK, ZrMatchPlayerStates::TASK_STANDING_UP,
                                           ZrMatchPlayerStates::TASK_IN_TRAINING});
    return s_kTable;
}

AiTable& Ais()
{
    static AiTable s_kTable(AI_TEXTS, {ZrMatchPlayerStates::AI_CONTINUING_WITH_SPEED_AND_DIRECTION});
    return s_kTable;
}

RefereeTable& Referees()
{
    static RefereeTable s_kTable(REFEREE_AI_TEXTS, {ZrMatchPlayerStates::REFEREE_AI_CONTINUING_WITH_SPEED_AND_DIRECTION});
    return s_kTable;
}
} // namespace

namespace ZrMatchPlayerStates
{
const ZrFsmStateBase& Task(ETaskState state)
{
    return Tasks().Get(state, "task");
}

const ZrFsmStateBase& Ai(EAiState state)
{
    return Ais().Get(state, "player AI");
}

const ZrFsmStateBase& RefereeAi(ERefereeAiState state)
{
    return Referees().Get(state, "referee AI");
}

bool BindTask(ETaskState state, TaskUpdate update)
{
    return Tasks().Bind(state, update, "task");
}

bool BindAi(EAiState state, AiUpdate update)
{
    return Ais().Bind(state, update, "player AI");
}

bool BindRefereeAi(ERefereeAiState state, RefereeUpdate update)
{
    return Referees().Bind(state, update, "referee AI");
}

bool IsReceiveState(const ZrFsmStateBase* state)
{
    return state && (state == &Ai(AI_WAITING_THE_BALL) || state == &Ai(AI_GOING_TO_TAKE_THE_BALL) ||
                     state == &Ai(AI_GOING_TO_TAKE_THE_BALL_AND_STOP_MOVEMENT) || state == &Ai(AI_HOOKING_THE_BALL));
}

bool IsKickState(const ZrFsmStateBase* state)
{
    return state && (state == &Ai(AI_WAITING_THE_BALL_AND_PASSING_IT) || state == &Ai(AI_PASSING_THE_BALL) ||
                     state == &Ai(AI_WAITING_THE_BALL_AND_DOING_A_SHOT) || state == &Ai(AI_DOING_A_SHOT) ||
                     state == &Ai(AI_HITTING_THE_BALL));
}
} // namespace ZrMatchPlayerStates
