// ZrGomap: the planner of one agent or director, in the least form its callers ask until behaviours, actions and
// the plan graph land: its name, owner, behaviour and schedule labels, the attributes map scripts fill, the status
// effects it holds, the per-activity flag table, the goal modifiers (timed modifiers keyed by goal label), and the
// messages it received, kept in order so that the senders' effect can be read back.
//
// Index: ZrGomapGoalModifiers, ZrGomapRuntime, ZrGomap.
#pragma once

#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrGomapStatusEffects.h"
#include "ai/ZrTimedModifiers.h"
#include "core/ZrDate.h"
#include "core/ZrLabel.h"
#include "core/ZrMutex.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"

#include <vector>

class ZrObject;
class ZrGomapSchedule;

//-----------------------------------------------------------------------------
// Goal modifiers
//-----------------------------------------------------------------------------
// Modifier lists keyed by goal label, in the order goals first got an entry; a goal may map to an empty list.
class ZrGomapGoalModifiers : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // With replace, the goal's modifiers of the same non-empty name leave first.
    void AddModifier(ZrLabel8 goal, ZrTimedModifier* modifier, bool replace);
    // The three creating forms make an empty entry for a goal that has none.
    bool RemoveModifier(ZrLabel8 goal, ZrLabel8 name);
    bool RemoveModifierGroup(ZrLabel8 goal, ZrLabel8 group);
    void RemoveAllGoalModifiers(ZrLabel8 goal);
    bool RemoveModifierFromAllGoals(ZrLabel8 name);
    bool RemoveModifierGroupFromAllGoals(ZrLabel8 group);
    // To every goal that has an entry (none when there are no goals).
    void AddModifierToAllGoals(ZrTimedModifier* modifier);
    void Clear() { m_kGoals.clear(); }
    void ConsumeAll(f32 time);
    // The value through the goal's list; unchanged without one.
    f32 ApplyToGoal(ZrLabel8 goal, f32 value, f32 time) const;
    // The goal's own list, then the list of each of its groups in order (its own label skipped among them).
    f32 ApplyForGoal(ZrLabel8 goal, const std::vector<ZrLabel8>& groups, f32 value, f32 time) const;

    // Null when the goal has no entry.
    const ZrTimedModifiersCollection* FindGoal(ZrLabel8 goal) const;
    u32 GetGoalCount() const { return u32(m_kGoals.size()); }
    // In the order the goals were first named; the empty label and null beyond the count.
    ZrLabel8 GetGoalLabelAt(u32 index) const { return index < m_kGoals.size() ? m_kGoals[index].m_kGoal : ZrLabel8(); }
    const ZrTimedModifiersCollection* GetGoalModifiersAt(u32 index) const
    {
        return index < m_kGoals.size() ? &m_kGoals[index].m_kModifiers : nullptr;
    }

private:
    struct Goal
    {
        ZrLabel8 m_kGoal;
        ZrTimedModifiersCollection m_kModifiers;
    };
    Goal& FindOrAdd(ZrLabel8 goal);

    std::vector<Goal> m_kGoals;
};

//-----------------------------------------------------------------------------
// Runtime
//-----------------------------------------------------------------------------
// What the running planner answers about itself: its time and its current action's modifiers.
class ZrGomapRuntime
{
public:
    virtual ~ZrGomapRuntime() = default;
    // Game seconds of the last update.
    virtual f32 GetPlannerTime() const = 0;
    // Null while there is no current action.
    virtual ZrTimedModifiersCollection* GetCurrentActionModifiers() = 0;
};

//-----------------------------------------------------------------------------
// Planner
//-----------------------------------------------------------------------------
class ZrGomap : public ZrRefObject
{
public:
    struct ReceivedMessage
    {
        ZrLabel8 m_kMessage;
        const ZrObject* m_pSender;
        // Shared with the sender, as the message handed it on.
        ZrRefPtr<ZrGomapAttributesMap> m_kData;
        f32 m_fTime;
    };
    // The planner keeps at most this many received messages; older ones are dropped first.
    static constexpr u32 MAX_KEPT_MESSAGES = 256;

    explicit ZrGomap(const char* name = "");
    ~ZrGomap() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Once, by the owner: the owner, the game time and the first behaviour (the empty label for none).
    void Start(const ZrObject* owner, f32 time, ZrLabel8 behaviour);
    bool IsStarted() const { return m_bStarted; }
    const ZrObject* GetOwner() const { return m_pOwner; }
    void SetName(const ZrString8& name) { m_strName = name; }
    const ZrString8& GetName() const { return m_strName; }

    // The behaviour stack: its top is the current behaviour; Set replaces the top. Push and Pop hand the current
    // action the result it ends with (kept until behaviours run actions); a Pop of the last entry empties the stack.
    void SetBehaviour(ZrLabel8 behaviour) { m_kBehaviour = behaviour; }
    ZrLabel8 GetBehaviourLabel() const { return m_kBehaviour; }
    void PushBehaviour(ZrLabel8 behaviour, u32 actionResult);
    void PopBehaviour(u32 actionResult);
    u32 GetBehaviourStackSize() const { return u32(m_kBehavioursBelow.size()) + (HasBehaviour() ? 1u : 0u); }
    u32 GetLastActionResult() const { return m_uLastActionResult; }
    // The schedule stack, the same way.
    void SetSchedule(ZrLabel8 schedule) { m_kSchedule = schedule; }
    ZrLabel8 GetScheduleLabel() const { return m_kSchedule; }
    // The library's schedule of the top label; null without one.
    const ZrGomapSchedule* GetActiveSchedule() const;
    void PushSchedule(ZrLabel8 schedule);
    void PopSchedule();
    u32 GetScheduleStackSize() const { return u32(m_kSchedulesBelow.size()) + (m_kSchedule != ZrLabel8() ? 1u : 0u); }

    // The running planner's side; null until it runs, then the time is that of the last start.
    void SetRuntime(ZrGomapRuntime* runtime) { m_pRuntime = runtime; }
    ZrGomapRuntime* GetRuntime() const { return m_pRuntime; }
    f32 GetPlannerTime() const { return m_pRuntime ? m_pRuntime->GetPlannerTime() : m_fStartTime; }
    ZrTimedModifiersCollection* GetCurrentActionModifiers() const
    {
        return m_pRuntime ? m_pRuntime->GetCurrentActionModifiers() : nullptr;
    }
    // What scripts make timed modifiers with.
    ZrTimedModifiersFactory* GetObjectsFactory() { return &m_kFactory; }

    // The map scripts and set-ups fill; never null.
    ZrGomapAttributesMap* GetAttributes() const { return m_kAttributes.Get(); }
    ZrGomapGoalModifiers& GetGoalModifiers() { return m_kGoalModifiers; }
    const ZrGomapGoalModifiers& GetGoalModifiers() const { return m_kGoalModifiers; }

    //--- status effects: one set per scope but the world's, which the factory shares among all planners
    // The planner's own (GOMAP scope) effect; a later set of a label replaces its value.
    void SetStatusEffect(ZrLabel8 label, bool value = true);
    bool RemoveStatusEffect(ZrLabel8 label);
    // True when the combined status holds the effect with the value true.
    bool HasStatusEffect(ZrLabel8 label) const;
    // The set of a scope below WORLD; null for WORLD or beyond.
    ZrGomapStatusEffects* GetScopeStatus(u32 scope);
    const ZrGomapStatusEffects* GetScopeStatus(u32 scope) const;
    void SetWorldStatus(ZrGomapWorldStatus* status) { m_kWorldStatus = status; }
    ZrGomapWorldStatus* GetWorldStatus() const { return m_kWorldStatus.Get(); }
    // The five scopes merged in scope order, a later scope winning.
    ZrGomapStatusEffects GetCombinedStatus() const;

    //--- per-activity flags: a locked map from an activity label to an 8-bit flag, read by other threads' queries
    void SetActivityFlag(ZrLabel8 activity, u8 flag);
    // False when the activity is absent or its flag is 0.
    bool GetActivityFlag(ZrLabel8 activity) const;
    void ClearActivityFlags();

    // A message offered to the planner: kept, and true when a handler took it. Until behaviours land no handler
    // takes one.
    bool ReceiveMessage(const ZrObject* sender, ZrLabel8 message, ZrGomapAttributesMap* data, f32 time);
    const std::vector<ReceivedMessage>& GetReceivedMessages() const { return m_kReceived; }
    // The last received message of that name; null when none.
    const ReceivedMessage* FindLastReceived(ZrLabel8 message) const;
    u32 CountReceived(ZrLabel8 message) const;

    // A replan request (a message, a poke) counted; the plan itself comes with the plan graph.
    void RequestReplan() { ++m_uReplans; }
    u32 GetReplanCount() const { return m_uReplans; }

    //--- the set-up calls of an owner; recorded until the planner runtime runs them
    // Records date and time, sets the behaviour, clears the status effects and restarts, for the owner.
    void Initialise(const ZrDate& date, const ZrObject* owner, f32 time, ZrLabel8 behaviour);
    u32 GetInitialiseCount() const { return m_uInitialisations; }
    const ZrDate& GetInitialiseDate() const { return m_kInitialiseDate; }
    f32 GetInitialiseTime() const { return m_fInitialiseTime; }
    // The behaviour stack's current behaviour; false when the stack is empty.
    bool HasBehaviour() const { return m_kBehaviour != ZrLabel8(); }
    // A status effect as set-ups add it: the agent's own (kind 2) or a place's (kind 3).
    void AddStatusEffect(ZrLabel8 label, bool flag, u32 kind);
    // Empties the planner's own scopes; the shared world status stays.
    void ClearStatus();
    void Restart() { ++m_uRestarts; }
    u32 GetRestartCount() const { return m_uRestarts; }
    void Poke() { ++m_uPokes; }
    u32 GetPokeCount() const { return m_uPokes; }

private:
    struct ActivityFlag
    {
        ZrLabel8 m_kActivity;
        u8 m_uFlag;
    };

    ZrString8 m_strName;
    const ZrObject* m_pOwner = nullptr;
    ZrGomapRuntime* m_pRuntime = nullptr;
    f32 m_fStartTime = 0.0f;
    ZrTimedModifiersFactory m_kFactory;
    bool m_bStarted = false;
    ZrLabel8 m_kBehaviour;
    std::vector<ZrLabel8> m_kBehavioursBelow;
    u32 m_uLastActionResult = 0;
    ZrLabel8 m_kSchedule;
    std::vector<ZrLabel8> m_kSchedulesBelow;
    ZrDate m_kInitialiseDate;
    f32 m_fInitialiseTime = 0.0f;
    u32 m_uInitialisations = 0;
    u32 m_uRestarts = 0;
    u32 m_uPokes = 0;
    ZrRefPtr<ZrGomapAttributesMap> m_kAttributes;
    ZrGomapGoalModifiers m_kGoalModifiers;
    ZrGomapStatusEffects m_akStatus[STATUS_EFFECT_SCOPE_WORLD];
    ZrRefPtr<ZrGomapWorldStatus> m_kWorldStatus;
    mutable ZrMutex m_kActivityFlagsLock;
    std::vector<ActivityFlag> m_kActivityFlags;
    std::vector<ReceivedMessage> m_kReceived;
    u32 m_uReplans = 0;
};
