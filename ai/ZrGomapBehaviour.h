// ZrGomapBehaviour: what a planner is doing at a coarse level, built per planner from a behaviour definition: the
// actions its plans are made of, the goals that give plans their value, and the message handlers of the behaviour
// and of each action. Actions and goals run their definition's hooks and timed-modifier lists at fixed moments.
//
// Index: ZrGomapMessageReceiver, ZrGomapAction, ZrGomapGoal, ZrGomapBehaviour.
#pragma once

#include "platform/ZrTypes.h"
#include "ai/ZrGomapDefinitions.h"
#include "ai/ZrTimedModifiers.h"
#include "core/ZrLabel.h"
#include "rtti/ZrRttiObject.h"

#include <vector>

class ZrGomap;
class ZrGomapStatusEffects;

//-----------------------------------------------------------------------------
// Message receiver
//-----------------------------------------------------------------------------
class ZrGomapMessageReceiver : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    struct Handler
    {
        const ZrGomapMessageHandlerSpec* m_pSpec;
        ZrLabel8 m_kLabel;
    };

    void BuildHandlers(const ZrGomapLabelMap<ZrGomapMessageHandlerSpec>& handlers);
    // The first handler of the label; null when none.
    const Handler* FindHandler(ZrLabel8 label) const;
    const std::vector<Handler>& GetHandlers() const { return m_kHandlers; }

private:
    std::vector<Handler> m_kHandlers;
};

//-----------------------------------------------------------------------------
// Action
//-----------------------------------------------------------------------------
class ZrGomapAction : public ZrGomapMessageReceiver
{
public:
    ZR_RTTI_DECLARE_CLASS();

    enum EStatus : u32
    {
        STATUS_INACTIVE = 0,
        STATUS_ACTIVE = 1,
        STATUS_COMPLETED = 2,
        STATUS_FAILED = 3,
    };
    enum EEvent : u32
    {
        EVENT_INIT = 0,
        EVENT_CALCULATE_DESIRABILITY = 1,
        EVENT_ACTIVATE = 2,
        EVENT_PROCESS = 3,
        EVENT_TERMINATE = 4,
        EVENT_SUCCEEDED = 5,
        EVENT_FAILED = 6,
        EVENT_INTERRUPTED = 7,
    };

    ZrGomapAction() = default;
    // Runs the Init event.
    void Build(const ZrGomapActionSpec* spec, u8 index, ZrGomap* gomap);

    f32 GetValue(ZrGomap* gomap);
    bool Activate(ZrGomap* gomap);
    u32 Process(ZrGomap* gomap);
    bool Terminate(ZrGomap* gomap);
    void EndWithResult(ZrGomap* gomap, u32 result);
    void ConsumeModifiers(f32 time) { m_kModifiers.Consume(time); }
    // Plan status (the graph's), then the current one.
    bool TestConditions(const ZrGomapStatusEffects& planStatus, ZrGomapStatusEffects& current) const;
    // The usage-time result for a time.
    u32 GetUsageTimeResult(f32 time) const;

    //--- script methods
    u32 GetStatus() const { return m_eStatus; }
    void SetStatus(u32 status) { m_eStatus = status; }
    void AddModifier(ZrTimedModifier* modifier) { m_kModifiers.Add(modifier, true); }
    bool HasModifier(ZrLabel8 name, ZrGomap* gomap) const;
    bool HasJustBeenActivated(ZrGomap* gomap) const;
    ZrGomapAttributesMap* GetAttributes() const { return m_pSpec ? m_pSpec->m_kAttributes.Get() : nullptr; }
    bool CallParentActivate(ZrGomap* gomap) { return CallParentBool(gomap, EVENT_ACTIVATE); }
    u32 CallParentProcess(ZrGomap* gomap);
    bool CallParentTerminate(ZrGomap* gomap) { return CallParentBool(gomap, EVENT_TERMINATE); }
    bool CallParentSucceeded(ZrGomap* gomap) { return CallParentBool(gomap, EVENT_SUCCEEDED); }
    bool CallParentFailed(ZrGomap* gomap) { return CallParentBool(gomap, EVENT_FAILED); }
    bool CallParentInterruped(ZrGomap* gomap) { return CallParentBool(gomap, EVENT_INTERRUPTED); }

    const ZrGomapActionSpec* GetSpec() const { return m_pSpec; }
    ZrLabel8 GetLabel() const { return m_kLabel; }
    u8 GetIndex() const { return m_uIndex; }
    ZrTimedModifiersCollection& GetModifiers() { return m_kModifiers; }
    f32 GetActivationTime() const { return m_fActivationTime; }
    const std::vector<f32>& GetRolledDurations() const { return m_kRolled; }
    const ZrString8& GetName() const;

private:
    // Modifier lists, postponing, then the hook; the hook's answer in result (left alone without one).
    bool RunEvent(ZrGomap* gomap, u32 event, ZrRttiGenericType* resultType, ZrRttiArg* result);
    // The hook alone, searched from the hook definition up its template chain; false without one or on failure.
    bool CallHook(ZrGomap* gomap, u32 event, ZrRttiGenericType* resultType, ZrRttiArg* result, bool* found);
    bool CallParentBool(ZrGomap* gomap, u32 event);

    const ZrGomapActionSpec* m_pSpec = nullptr;
    const ZrGomapActionSpec* m_pHookSpec = nullptr;
    ZrLabel8 m_kLabel;
    ZrTimedModifiersCollection m_kModifiers;
    f32 m_fActivationTime = 0.0f;
    f32 m_fValue = 0.0f;
    f32 m_fValueTime = -1.0f;
    u32 m_eStatus = STATUS_INACTIVE;
    u8 m_uIndex = 0;
    std::vector<f32> m_kRolled;
};

//-----------------------------------------------------------------------------
// Goal
//-----------------------------------------------------------------------------
class ZrGomapGoal : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    enum EEvent : u32
    {
        EVENT_INIT = 0,
        EVENT_CALCULATE = 1,
        EVENT_ACTIVATE = 2,
        EVENT_TERMINATE = 3,
        EVENT_FULFILLED = 4,
        EVENT_FAILED = 5,
        EVENT_INTERRUPTED = 6,
        EVENT_INFORMATION_REQUEST = 7,
        EVENT_PUSH = 8,
        EVENT_POP = 9,
    };

    // Runs the Init event.
    void Build(const ZrGomapGoalSpec* spec, ZrGomap* gomap);
    bool RunEvent(ZrGomap* gomap, u32 event);
    // Terminate, then (Failed only) the Activate and Calculate descriptions undone, then the ending event.
    bool End(ZrGomap* gomap, u32 event);
    f32 ComputeDesirability(ZrGomap* gomap);

    //--- script methods
    ZrLabel8 GetLabel() const { return m_kLabel; }
    void GetGoalInformation(ZrGomap* gomap, ZrGomapAttributesMap* attributes);

    f32 GetDesirability() const { return m_fDesirability; }
    const ZrGomapGoalSpec* GetSpec() const { return m_pSpec; }

private:
    void RunModifiers(ZrGomap* gomap, u32 event);

    const ZrGomapGoalSpec* m_pSpec = nullptr;
    ZrLabel8 m_kLabel;
    f32 m_fDesirability = 0.0f;
};

//-----------------------------------------------------------------------------
// Behaviour
//-----------------------------------------------------------------------------
class ZrGomapBehaviour : public ZrGomapMessageReceiver
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // An index past the last action: the node carries no action.
    static constexpr u32 MAX_ACTIONS = 255;

    // Actions in the definition's order (each runs Init), then goals (each runs Init); at most 255 actions.
    void Build(const ZrGomapBehaviourSpec* spec, ZrGomap* gomap);
    void RunPush(ZrGomap* gomap) { RunStackStep(gomap, 0, ZrGomapGoal::EVENT_PUSH); }
    void RunPop(ZrGomap* gomap) { RunStackStep(gomap, 1, ZrGomapGoal::EVENT_POP); }
    void ComputeGoalDesirabilities(ZrGomap* gomap);
    ZrGomapGoal* FindGoal(ZrLabel8 label);
    // Activate, or the ending sequence for Fulfilled, Failed and Interrupted; a missing goal is ignored.
    void RunGoalEvent(ZrLabel8 label, ZrGomap* gomap, u32 event);

    //--- script methods
    ZrLabel8 GetLabel() const { return m_kLabel; }
    void InitialiseGoals(ZrGomap* gomap);

    const ZrGomapBehaviourSpec* GetSpec() const { return m_pSpec; }
    std::vector<ZrGomapAction>& GetActions() { return m_kActions; }
    const std::vector<ZrGomapAction>& GetActions() const { return m_kActions; }
    ZrGomapAction* GetAction(u32 index) { return index < m_kActions.size() ? &m_kActions[index] : nullptr; }
    std::vector<ZrGomapGoal>& GetGoals() { return m_kGoals; }

private:
    void RunStackStep(ZrGomap* gomap, u32 function, u32 goalEvent);

    const ZrGomapBehaviourSpec* m_pSpec = nullptr;
    ZrLabel8 m_kLabel;
    std::vector<ZrGomapAction> m_kActions;
    std::vector<ZrGomapGoal> m_kGoals;
};
