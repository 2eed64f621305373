// ZrFsmComponent tests: a new machine has no state, entering states keeps the one before as the previous state
// (also when the same state is entered again), the end time is the time entered plus the duration, and a pending
// state is entered once and cleared; states run their component's handlers.
#include "scene/ZrFsmComponent.h"

#include "scene/ZrFsmStateBase.h"

#include <gtest/gtest.h>

namespace
{
class CountingMachine : public ZrFsmComponent
{
public:
    bool Step()
    {
        ++m_uSteps;
        return true;
    }
    u32 m_uSteps = 0;
};

const ZrFsmState<CountingMachine> WALKING("walking", &CountingMachine::Step);
const ZrFsmState<CountingMachine> WAITING("waiting", nullptr);
} // namespace

TEST(FsmComponent, ANewMachineHasNoStateAndNothingPending)
{
    ZrRefPtr<CountingMachine> machine(new CountingMachine());
    EXPECT_FALSE(machine->HasNextFsmState());
    EXPECT_EQ(machine->GetCurrentFsmState(), nullptr);
    EXPECT_EQ(machine->GetPreviousFsmState(), nullptr);
    EXPECT_FALSE(machine->RunCurrentFsmState());
    EXPECT_FALSE(machine->EnterNextFsmState(1.0f));
}

TEST(FsmComponent, EnteringStatesKeepsThePreviousOneAndTheTimes)
{
    ZrRefPtr<CountingMachine> machine(new CountingMachine());
    struct Row
    {
        const ZrFsmStateBase* m_pState;
        f32 m_fTime;
        f32 m_fDuration;
        const ZrFsmStateBase* m_pPrevious;
        f32 m_fEndTime;
    };
    const Row rows[] = {
        {&WALKING, 1.0f, 0.0f, nullptr, 1.0f},   // no duration: the end is the time entered
        {&WAITING, 2.5f, 1.5f, &WALKING, 4.0f},  // two in a row: the first is the previous one
        {&WAITING, 3.0f, 0.5f, &WAITING, 3.5f},  // the same state again: its own previous, time restarted
    };
    for (const Row& row : rows) {
        machine->EnterState(row.m_pState, row.m_fTime, row.m_fDuration);
        EXPECT_EQ(machine->GetCurrentFsmState(), row.m_pState) << row.m_fTime;
        EXPECT_EQ(machine->GetPreviousFsmState(), row.m_pPrevious) << row.m_fTime;
        EXPECT_FLOAT_EQ(machine->GetTimeEntered(), row.m_fTime);
        EXPECT_FLOAT_EQ(machine->GetEndTime(), row.m_fEndTime);
    }
    EXPECT_TRUE(machine->IsInFsmState(WAITING));
    EXPECT_STREQ(machine->GetCurrentFsmState()->GetName(), "waiting");
    EXPECT_FALSE(machine->HasNextFsmState()) << "entering leaves the pending state alone";
}

TEST(FsmComponent, APendingStateIsEnteredOnceAndStatesRunTheirHandlers)
{
    ZrRefPtr<CountingMachine> machine(new CountingMachine());
    machine->RequestNextFsmState(&WAITING);
    machine->RequestNextFsmState(&WALKING);
    EXPECT_TRUE(machine->HasNextFsmState());
    EXPECT_EQ(machine->GetCurrentFsmState(), nullptr) << "a request alone changes nothing";
    EXPECT_TRUE(machine->EnterNextFsmState(7.0f));
    EXPECT_EQ(machine->GetCurrentFsmState(), &WALKING) << "the later request replaced the earlier";
    EXPECT_FLOAT_EQ(machine->GetTimeEntered(), 7.0f);
    EXPECT_FALSE(machine->HasNextFsmState());
    EXPECT_FALSE(machine->EnterNextFsmState(8.0f));

    EXPECT_TRUE(machine->RunCurrentFsmState());
    EXPECT_EQ(machine->m_uSteps, 1u);
    machine->EnterState(&WAITING, 9.0f);
    EXPECT_FALSE(machine->RunCurrentFsmState()) << "a state without a handler answers false";
    EXPECT_FALSE(WAITING.RunSecond(machine.Get()));
    EXPECT_EQ(machine->m_uSteps, 1u);
    EXPECT_TRUE(WALKING.HasName("walking"));
    EXPECT_EQ(WALKING.GetRtti(), ZrFsmStateBase::GetStaticRtti());
}
