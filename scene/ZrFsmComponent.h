// ZrFsmComponent: the base of every component that drives a person or a vehicle through a finite state machine
// (match and training tasks, officials' tasks, the club world's mobile AI): the current, previous and pending
// state and the current state's times. The states, their handlers and the rules of change are the derived
// components'; the time is each derived component's own clock. Main thread only.
#pragma once

#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

class ZrFsmStateBase;

class ZrFsmComponent : public ZrEntityComponent
{
public:
    // No state until the derived component enters one.
    ZrFsmComponent();
    ~ZrFsmComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // A requested state waits to be entered.
    bool HasNextFsmState() const { return m_pNextState != nullptr; }
    // The current state becomes the previous one (also when it is entered again); the end time is the time plus the
    // duration. The pending state does not change.
    void EnterState(const ZrFsmStateBase* state, f32 time, f32 duration = 0.0f);
    // The current state's times change; the state, the previous and the pending one stay.
    void SetStateTimes(f32 entered, f32 end)
    {
        m_fTimeEntered = entered;
        m_fEndTime = end;
    }
    void SetEndTime(f32 end) { m_fEndTime = end; }
    // Puts the machine in the state with no previous or pending state (a deactivation's reset).
    void ResetToState(const ZrFsmStateBase* state, f32 entered, f32 end)
    {
        m_pCurrentState = state;
        m_pPreviousState = nullptr;
        m_pNextState = nullptr;
        SetStateTimes(entered, end);
    }
    void ClearPreviousFsmState() { m_pPreviousState = nullptr; }
    // Another state object in the current one's place: its times and the previous state stay (a request that
    // changes its kind in place).
    void ReplaceCurrentFsmState(const ZrFsmStateBase* state) { m_pCurrentState = state; }
    // Each derived component resets its machine and its own fields here.
    virtual void Reset();

    //--- pending changes, for components that cannot always change at once
    // Replaces any earlier request.
    void RequestNextFsmState(const ZrFsmStateBase* state) { m_pNextState = state; }
    // Enters the pending state at the time and clears it; false when none waits.
    bool EnterNextFsmState(f32 time);
    void ClearNextFsmState() { m_pNextState = nullptr; }

    const ZrFsmStateBase* GetCurrentFsmState() const { return m_pCurrentState; }
    const ZrFsmStateBase* GetPreviousFsmState() const { return m_pPreviousState; }
    const ZrFsmStateBase* GetNextFsmState() const { return m_pNextState; }
    bool IsInFsmState(const ZrFsmStateBase& state) const { return m_pCurrentState == &state; }
    f32 GetTimeEntered() const { return m_fTimeEntered; }
    f32 GetEndTime() const { return m_fEndTime; }
    // The current state's first handler on this component; false without a state or a handler.
    bool RunCurrentFsmState();

private:
    // Static objects, never owned.
    const ZrFsmStateBase* m_pCurrentState = nullptr;
    f32 m_fTimeEntered = 0.0f;
    f32 m_fEndTime = 0.0f;
    const ZrFsmStateBase* m_pPreviousState = nullptr;
    const ZrFsmStateBase* m_pNextState = nullptr;
};
