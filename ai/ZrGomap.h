// ZrGomap: the goal-oriented planner of one agent or director. A stack of behaviours supplies actions and goals; from
// the status gathered over five scopes the planner takes the behaviour's plan graph, scores it, makes the best branch
// its plan and runs the plan one action at a time through the actions' hooks. It is due by its own update times, so
// an update that finds nothing due costs one comparison. Beside the plan it holds the attributes map scripts fill,
// the goal modifiers, the per-activity flag table and the messages it received (kept so senders can be read back).
//
// Index: ZrGomapGoalModifiers, ZrGomapRuntime, ZrGomapBehaviourInstance, ZrGomap.
#pragma once

#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrGomapBehaviour.h"
#include "ai/ZrGomapDefinitions.h"
#include "ai/ZrGomapGraph.h"
#include "ai/ZrGomapStatusEffects.h"
#include "ai/ZrTimedModifiers.h"
#include "core/ZrDate.h"
#include "core/ZrLabel.h"
#include "core/ZrMutex.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"

#include <cfloat>
#include <memory>
#include <unordered_map>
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
// Behaviour instance
//-----------------------------------------------------------------------------
// One per behaviour label a planner ever pushed, kept until the planner dies, with its evaluations by status.
class ZrGomapBehaviourInstance : public ZrRefObject
{
public:
    ZrGomapBehaviour m_kBehaviour;
    // Status hash to the evaluations of statuses of that hash (a hash match is confirmed by comparing statuses).
    std::unordered_map<u32, std::vector<ZrRefPtr<ZrGomapPlanEvaluation>>> m_kEvaluations;
};

//-----------------------------------------------------------------------------
// Planner
//-----------------------------------------------------------------------------
class ZrGomap : public ZrRefObject
{
public:
    // The planners' work over a stretch of a run, for a benchmark: the time their due updates took (replans and
    // action runs, hooks included) and the hook calls made within them.
    struct WorkRecord
    {
        f64 m_fSeconds = 0.0;
        std::vector<ZrGomapHooks::RecordedCall> m_kHooks;
    };
    // While set, every planner's due updates are timed and their hook calls kept there; null keeps nothing.
    static void SetWorkRecord(WorkRecord* record) { s_pWorkRecord = record; }
    // The record to add a hook call to: set and within a timed update; else null.
    static WorkRecord* GetRecordingWork() { return s_uRecordedDepth > 0 ? s_pWorkRecord : nullptr; }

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

    //--- the owner's calls
    // Pushes the behaviour (the empty label for none), empties the day schedules, clears the status and restarts:
    // the first update plans.
    void Start(const ZrDate& date, const ZrObject* owner, f32 time, ZrLabel8 behaviour);
    void Start(const ZrObject* owner, f32 time, ZrLabel8 behaviour) { Start(ZrDate(), owner, time, behaviour); }
    // Start, counted (the set-ups' call).
    void Initialise(const ZrDate& date, const ZrObject* owner, f32 time, ZrLabel8 behaviour);
    // One planner step; true when it replanned in its first step.
    bool Update(const ZrDate& date, f32 time, f32 gameTimeFactor);
    bool IsStarted() const { return m_bStarted; }
    const ZrObject* GetOwner() const { return m_pOwner; }
    void SetOwner(const ZrObject* owner)
    {
        m_pOwner = owner;
        Bump();
    }
    void SetName(const ZrString8& name) { m_strName = name; }
    const ZrString8& GetName() const { return m_strName; }
    void ReloadCurrentBehaviour();

    //--- the behaviour stack; changes asked while the planner runs or handles a message are queued
    void PushBehaviour(ZrLabel8 behaviour, u32 actionResult);
    void PopBehaviour(u32 actionResult);
    void PopBehaviourUntilRequestedBehaviour(u32 actionResult, ZrGomapBehaviour* behaviour);
    // Empties the stack (no pop steps, no replan request), then pushes the label unless it is empty.
    void SetBehaviour(ZrLabel8 behaviour);
    // The current behaviour; null when the stack is empty.
    ZrGomapBehaviour* GetBehaviour() const;
    ZrLabel8 GetBehaviourLabel() const;
    bool HasBehaviour() const { return !m_kStack.empty(); }
    u32 GetBehaviourStackSize() const { return u32(m_kStack.size()); }
    // The result of the last push or pop.
    u32 GetLastActionResult() const { return m_uLastActionResult; }

    //--- day schedules: the last of the list is the current one
    void SetDaySchedule(ZrLabel8 schedule);
    void PushDaySchedule(ZrLabel8 schedule);
    void PopDaySchedule();
    const ZrGomapSchedule* GetDaySchedule() const { return GetActiveSchedule(); }
    // The name of the current day schedule's entry active at the planner's date (a place, a phase); the empty label
    // without a schedule or an active entry.
    ZrLabel8 GetDayScheduleEntry() const;
    void SetSchedule(ZrLabel8 schedule) { SetDaySchedule(schedule); }
    void PushSchedule(ZrLabel8 schedule) { PushDaySchedule(schedule); }
    void PopSchedule() { PopDaySchedule(); }
    ZrLabel8 GetScheduleLabel() const { return m_kSchedules.empty() ? ZrLabel8() : m_kSchedules.back(); }
    // The library's schedule of the last label; null without one.
    const ZrGomapSchedule* GetActiveSchedule() const;
    u32 GetScheduleStackSize() const { return u32(m_kSchedules.size()); }

    //--- time
    f32 GetTime() const { return m_fTime; }
    const ZrDate& GetDate() const { return m_kDate; }
    f32 GetGameTimeFactor() const { return m_fGameTimeFactor; }
    f32 GetNextUpdateTime() const { return m_fNextUpdateTime; }
    f32 GetFlexibility() const { return m_fFlexibility; }
    f32 GetLastUpdateTime() const { return m_fLastUpdateTime; }
    f32 GetLastReplanTime() const { return m_fLastReplanTime; }
    void SetNextUpdateTime(f32 time);
    void PostponeNextUpdateGameTime(f32 delay, f32 flexibility);
    void PostponeNextUpdateRealTime(f32 delay, f32 flexibility);
    void PostponeNextUpdateIndefinitely();
    void Poke();
    void PokeFlexible(f32 flexibility);
    // Finishes the plan and pokes.
    void Restart();
    bool IsDue() const { return m_fNextUpdateTime < m_fTime; }

    //--- the plan
    ZrGomapAction* GetCurrentAction() const;
    const std::vector<ZrGomapAction*>& GetPlan() const { return m_kPlan; }
    u32 GetPlanIndex() const { return m_uPlanIndex; }
    bool IsPlanFinished() const { return m_uPlanIndex >= m_kPlan.size(); }
    ZrGomapGoal* GetPlanGoal() const;
    ZrGomapPlanEvaluation* GetPlanEvaluation() const { return m_kEvaluation.Get(); }
    bool IsReplanRequested() const { return m_bReplanRequested; }
    bool CheckIfReplanningIsNecessary(bool includeLastEffects);
    void RequestReplan(u32 result);
    void RequestReplan() { RequestReplan(GOMAP_RESULT_INTERRUPTED); }
    u32 GetRequestedActionResult() const { return m_eRequestedActionResult; }
    void RequestActionResult(u32 result);
    void LockReplanning() { m_bReplanningLocked = true; }
    void UnlockReplanning() { m_bReplanningLocked = false; }
    bool IsReplanningLocked() const { return m_bReplanningLocked; }
    u32 GetReplanCount() const { return m_uReplans; }
    u32 GetRestartCount() const { return m_uRestarts; }
    u32 GetPokeCount() const { return m_uPokes; }
    u32 GetInitialiseCount() const { return m_uInitialisations; }
    const ZrDate& GetInitialiseDate() const { return m_kInitialiseDate; }
    f32 GetInitialiseTime() const { return m_fInitialiseTime; }

    // The running planner's side for tests of the modifiers; without one the planner answers for itself.
    void SetRuntime(ZrGomapRuntime* runtime) { m_pRuntime = runtime; }
    ZrGomapRuntime* GetRuntime() const { return m_pRuntime; }
    f32 GetPlannerTime() const { return m_pRuntime ? m_pRuntime->GetPlannerTime() : m_fTime; }
    ZrTimedModifiersCollection* GetCurrentActionModifiers() const;
    // What scripts make timed modifiers with.
    ZrTimedModifiersFactory* GetObjectsFactory() { return &m_kFactory; }

    // The map scripts and set-ups fill; never null.
    ZrGomapAttributesMap* GetAttributes() const { return m_kAttributes.Get(); }
    ZrGomapGoalModifiers& GetGoalModifiers() { return m_kGoalModifiers; }
    const ZrGomapGoalModifiers& GetGoalModifiers() const { return m_kGoalModifiers; }

    //--- status effects
    // The planner's own (GOMAP scope) effect; a later set of a label replaces its value.
    void SetStatusEffect(ZrLabel8 label, bool value = true);
    bool RemoveStatusEffect(ZrLabel8 label);
    // The value of the label in the combined status; false when absent.
    bool HasStatusEffect(ZrLabel8 label) const;
    // The set the scope designates; null when none (ACTION without current action, BEHAVIOUR with an empty stack,
    // WORLD without world status).
    ZrGomapStatusEffects* GetScopeStatus(u32 scope);
    const ZrGomapStatusEffects* GetScopeStatus(u32 scope) const { return const_cast<ZrGomap*>(this)->GetScopeStatus(scope); }
    void SetWorldStatus(ZrGomapWorldStatus* status)
    {
        m_kWorldStatus = status;
        Bump();
    }
    ZrGomapWorldStatus* GetWorldStatus() const { return m_kWorldStatus.Get(); }
    // The five scopes merged in scope order, a later scope winning; rebuilt when stale.
    const ZrGomapStatusEffects& GetCombinedStatus();
    void AddStatusEffect(const ZrGomapStatusEffect& effect);
    // The script form: into the scope's set, if any.
    void AddScopeStatusEffect(u32 scope, ZrLabel8 label, bool value, bool filter);
    // A status effect as set-ups add it: the agent's own (kind 2) or a place's (kind 3).
    void AddStatusEffect(ZrLabel8 label, bool flag, u32 kind);
    // The BEHAVIOUR, GOMAP and PLACE sets; ACTION and WORLD stay.
    void ClearStatus();
    void ClearStatusEffects(u32 scope);
    u32 GetStatusVersion() const { return m_uStatusVersion; }
    void Bump() { ++m_uStatusVersion; }

    //--- per-activity flags: a locked map from an activity label to an 8-bit flag, read by other threads' queries
    void SetActivityFlag(ZrLabel8 activity, u8 flag);
    // False when the activity is absent or its flag is 0.
    bool GetActivityFlag(ZrLabel8 activity) const;
    void ClearActivityFlags();

    //--- messages: offered to the current action's handlers, then the behaviours' from the top; also kept
    bool ReceiveMessage(const ZrObject* sender, ZrLabel8 message, ZrGomapAttributesMap* data, f32 time);
    const std::vector<ReceivedMessage>& GetReceivedMessages() const { return m_kReceived; }
    // The last received message of that name; null when none.
    const ReceivedMessage* FindLastReceived(ZrLabel8 message) const;
    u32 CountReceived(ZrLabel8 message) const;

    //--- used by actions, goals and behaviours
    // A failed hook: one replan with INTERRUPTED.
    void OnHookFailed() { RequestReplan(GOMAP_RESULT_INTERRUPTED); }
    // The owner's name for log lines.
    ZrString8 GetOwnerName() const;

private:
    static WorkRecord* s_pWorkRecord;
    static u32 s_uRecordedDepth;
    bool RunDueUpdate(f32 time, f32 gameTimeFactor);
    struct StackEntry
    {
        ZrRefPtr<ZrGomapBehaviourInstance> m_kInstance;
        ZrGomapStatusEffects m_kStatus;
    };
    struct Deferred
    {
        ZrLabel8 m_kLabel;
        u32 m_eResult;
    };
    struct ActivityFlag
    {
        ZrLabel8 m_kActivity;
        u8 m_uFlag;
    };

    bool IsReplanPending() const { return (m_bReplanRequested && !m_bReplanningLocked) || IsPlanFinished(); }
    bool Replan();
    void RunActions();
    // True when a Restart was applied.
    bool StartCurrentAction();
    bool HandleResult(u32 result);
    void TerminateCurrentAction(u32 result);
    void ApplyDeferred();
    ZrGomapPlanEvaluation* FindPlanEvaluation(const ZrGomapStatusEffects& status);
    void BuildPlan(ZrGomapPlanEvaluation& evaluation);
    bool TestHandler(const ZrGomapMessageHandlerSpec& handler);
    bool InvokeHandler(const ZrGomapMessageHandlerSpec& handler, const ZrObject* sender, ZrGomapAttributesMap* data,
                       f32 time, ZrGomapBehaviour* context);
    void MergeSuccessEffects(const ZrGomapStatusEffects* effects);

    ZrString8 m_strName;
    const ZrObject* m_pOwner = nullptr;
    ZrGomapRuntime* m_pRuntime = nullptr;
    ZrRefPtr<ZrGomapPlanEvaluation> m_kEvaluation;
    std::unordered_map<u32, ZrRefPtr<ZrGomapBehaviourInstance>> m_kInstances;
    std::vector<StackEntry> m_kStack;
    ZrRefPtr<ZrGomapAttributesMap> m_kAttributes;
    std::vector<ZrLabel8> m_kSchedules;
    ZrTimedModifiersFactory m_kFactory;
    ZrGomapGoalModifiers m_kGoalModifiers;
    std::vector<ZrGomapAction*> m_kPlan;
    u32 m_uPlanIndex = 0;
    ZrGomapStatusEffects m_kGomapStatus;
    ZrGomapStatusEffects m_kPlaceStatus;
    ZrRefPtr<ZrGomapWorldStatus> m_kWorldStatus;
    ZrDate m_kDate;
    f32 m_fTime = 0.0f;
    f32 m_fPreviousUpdateTime = -FLT_MAX;
    f32 m_fLastUpdateTime = -1.0f;
    f32 m_fNextUpdateTime = -1.0f;
    f32 m_fGameTimeFactor = 0.0f;
    f32 m_fLastReplanTime = 0.0f;
    f32 m_fFlexibility = 0.0f;
    ZrGomapStatusEffects m_kCombined;
    u32 m_uCombinedVersion = 0;
    u32 m_uStatusVersion = 1;
    bool m_bReplanRequested = false;
    bool m_bDeferring = false;
    bool m_bReplanningLocked = false;
    bool m_bStarted = false;
    bool m_bNoBehaviourAtReplan = false;
    std::vector<Deferred> m_kDeferred;
    u32 m_eRequestedReplanResult = GOMAP_RESULT_NONE;
    u32 m_eRequestedActionResult = GOMAP_RESULT_NONE;
    u32 m_uLastActionResult = 0;
    ZrDate m_kInitialiseDate;
    f32 m_fInitialiseTime = 0.0f;
    u32 m_uInitialisations = 0;
    u32 m_uRestarts = 0;
    u32 m_uPokes = 0;
    u32 m_uReplans = 0;
    mutable ZrMutex m_kActivityFlagsLock;
    std::vector<ActivityFlag> m_kActivityFlags;
    std::vector<ReceivedMessage> m_kReceived;
};
