// ZrGomap: the planner: its goal modifiers, status scopes, timing, plan and action run, behaviour stack and messages.
#include "ai/ZrGomap.h"

#include "ai/ZrGomapSchedule.h"
#include "ai/ZrTimedModifiers.h"

#include "app/ZrObject.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiArg.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

#include <algorithm>
#include <chrono>

//-----------------------------------------------------------------------------
// Goal modifiers
//-----------------------------------------------------------------------------
ZrGomapGoalModifiers::Goal& ZrGomapGoalModifiers::FindOrAdd(ZrLabel8 goal)
{
    for (Goal& entry : m_kGoals) {
        if (entry.m_kGoal.m_uValue == goal.m_uValue)
            return entry;
    }
    m_kGoals.push_back(Goal{goal, {}});
    return m_kGoals.back();
}

const ZrTimedModifiersCollection* ZrGomapGoalModifiers::FindGoal(ZrLabel8 goal) const
{
    for (const Goal& entry : m_kGoals) {
        if (entry.m_kGoal.m_uValue == goal.m_uValue)
            return &entry.m_kModifiers;
    }
    return nullptr;
}

void ZrGomapGoalModifiers::AddModifier(ZrLabel8 goal, ZrTimedModifier* modifier, bool replace)
{
    FindOrAdd(goal).m_kModifiers.Add(modifier, replace);
}

void ZrGomapGoalModifiers::AddModifierToAllGoals(ZrTimedModifier* modifier)
{
    for (Goal& goal : m_kGoals)
        goal.m_kModifiers.Add(modifier, false);
}

bool ZrGomapGoalModifiers::RemoveModifier(ZrLabel8 goal, ZrLabel8 name)
{
    return FindOrAdd(goal).m_kModifiers.RemoveByName(name);
}

bool ZrGomapGoalModifiers::RemoveModifierGroup(ZrLabel8 goal, ZrLabel8 group)
{
    return FindOrAdd(goal).m_kModifiers.RemoveByGroup(group);
}

void ZrGomapGoalModifiers::RemoveAllGoalModifiers(ZrLabel8 goal)
{
    FindOrAdd(goal).m_kModifiers.Clear();
}

bool ZrGomapGoalModifiers::RemoveModifierFromAllGoals(ZrLabel8 name)
{
    bool removed = false;
    for (Goal& entry : m_kGoals)
        removed = entry.m_kModifiers.RemoveByName(name) || removed;
    return removed;
}

bool ZrGomapGoalModifiers::RemoveModifierGroupFromAllGoals(ZrLabel8 group)
{
    bool removed = false;
    for (Goal& entry : m_kGoals)
        removed = entry.m_kModifiers.RemoveByGroup(group) || removed;
    return removed;
}

void ZrGomapGoalModifiers::ConsumeAll(f32 time)
{
    for (Goal& entry : m_kGoals)
        entry.m_kModifiers.Consume(time);
}

f32 ZrGomapGoalModifiers::ApplyToGoal(ZrLabel8 goal, f32 value, f32 time) const
{
    const ZrTimedModifiersCollection* modifiers = FindGoal(goal);
    return modifiers && modifiers->GetCount() ? modifiers->ApplyAll(value, time) : value;
}

f32 ZrGomapGoalModifiers::ApplyForGoal(ZrLabel8 goal, const std::vector<ZrLabel8>& groups, f32 value, f32 time) const
{
    value = ApplyToGoal(goal, value, time);
    for (ZrLabel8 group : groups) {
        if (group.m_uValue != goal.m_uValue)
            value = ApplyToGoal(group, value, time);
    }
    return value;
}

namespace
{
void BuildGoalModifiers(ZrRttiGenericClass* type)
{
    using G = ZrGomapGoalModifiers;
    ZrRttiRegisterMethod<G, &G::AddModifier>(type, "AddModifier");
    ZrRttiRegisterMethod<G, &G::RemoveModifier>(type, "RemoveModifier");
    ZrRttiRegisterMethod<G, &G::RemoveModifierFromAllGoals>(type, "RemoveModifierFromAllGoals");
    ZrRttiRegisterMethod<G, &G::RemoveModifierGroupFromAllGoals>(type, "RemoveModifierGroupFromAllGoals");
    ZrRttiRegisterMethod<G, &G::RemoveAllGoalModifiers>(type, "RemoveAllGoalModifiers");
    ZrRttiRegisterMethod<G, &G::Clear>(type, "Clear");
}
} // namespace

// Lives inside its planner or schedule; never made through the descriptor.
ZR_RTTI_DEFINE_CLASS(ZrGomapGoalModifiers, "ZrGomapGoalModifiers", ZrRttiObject, RTTI_MODULE_GAME,
                     CLASS_INDEX_ZrGomapGoalModifiers, ZR_RTTI_FLAGS_NEVER_CREATED, BuildGoalModifiers)

//-----------------------------------------------------------------------------
// Planner
//-----------------------------------------------------------------------------
namespace
{
// Planners are made by their owners, never copied through the descriptor.
constexpr u16 GOMAP_FLAGS = 6;

const ZrLabel8 LABEL_POP("Pop");

ZR_SETTING_BOOL(s_bMessageFiltersCheck, "ZR_GAMEPLAY_ENABLE_MESSAGE_FILTERS_CHECK", ZrSettings::CATEGORY_TUNABLE,
                true);

void BuildGomap(ZrRttiGenericClass* type)
{
    using G = ZrGomap;
    ZrRttiRegisterMethod<G, &G::GetTime>(type, "GetTime");
    ZrRttiRegisterMethod<G, &G::GetGameTimeFactor>(type, "GetGameTimeFactor");
    ZrRttiRegisterMethod<G, &G::GetCurrentAction>(type, "GetCurrentAction");
    ZrRttiRegisterMethod<G, &G::SetNextUpdateTime>(type, "SetNextUpdateTime");
    ZrRttiRegisterMethod<G, &G::PostponeNextUpdateGameTime>(type, "PostponeNextUpdateGameTime");
    ZrRttiRegisterMethod<G, &G::PostponeNextUpdateRealTime>(type, "PostponeNextUpdateRealTime");
    ZrRttiRegisterMethod<G, &G::PostponeNextUpdateIndefinitely>(type, "PostponeNextUpdateIndefinitely");
    ZrRttiRegisterMethod<G, &G::Poke>(type, "Poke");
    ZrRttiRegisterMethod<G, &G::PokeFlexible>(type, "PokeFlexible");
    ZrRttiRegisterMethod<G, &G::Restart>(type, "Restart");
    ZrRttiRegisterMethod<G, &G::GetObjectsFactory>(type, "GetObjectsFactory");
    ZrRttiRegisterMethod<G, &G::ClearStatus>(type, "ClearStatus");
    ZrRttiRegisterMethod<G, &G::ClearStatusEffects>(type, "ClearStatusEffects");
    ZrRttiRegisterMethod<G, &G::AddScopeStatusEffect>(type, "AddStatusEffect");
    ZrRttiRegisterMethod<G, &G::HasStatusEffect>(type, "HasStatusEffect");
    ZrRttiRegisterMethod<G, &G::GetAttributes>(type, "GetAttributes");
    // The landed name stays for the scripts that use it.
    ZrRttiRegisterMethod<G, &G::GetAttributes>(type, "GetAttributesMap");
    ZrRttiRegisterMethod<G, static_cast<ZrGomapGoalModifiers& (G::*)()>(&G::GetGoalModifiers)>(type,
                                                                                              "GetGoalModifiers");
    ZrRttiRegisterMethod<G, &G::ReceiveMessage>(type, "ReceiveMessage");
    ZrRttiRegisterMethod<G, &G::PushBehaviour>(type, "PushBehaviour");
    ZrRttiRegisterMethod<G, &G::PopBehaviour>(type, "PopBehaviour");
    ZrRttiRegisterMethod<G, &G::SetBehaviour>(type, "SetBehaviour");
    ZrRttiRegisterMethod<G, &G::PopBehaviourUntilRequestedBehaviour>(type, "PopBehaviourUntilRequestedBehaviour");
    ZrRttiRegisterMethod<G, &G::GetBehaviour>(type, "GetBehaviour");
    ZrRttiRegisterMethod<G, &G::IsReplanRequested>(type, "IsReplanRequested");
    ZrRttiRegisterMethod<G, &G::CheckIfReplanningIsNecessary>(type, "CheckIfReplanningIsNecessary");
    ZrRttiRegisterMethod<G, static_cast<void (G::*)(u32)>(&G::RequestReplan)>(type, "RequestReplan");
    ZrRttiRegisterMethod<G, &G::RequestActionResult>(type, "RequestActionResult");
    ZrRttiRegisterMethod<G, &G::LockReplanning>(type, "LockReplanning");
    ZrRttiRegisterMethod<G, &G::UnlockReplanning>(type, "UnlockReplanning");
    ZrRttiRegisterMethod<G, &G::GetDaySchedule>(type, "GetDaySchedule");
    ZrRttiRegisterMethod<G, &G::GetPlanGoal>(type, "GetPlanGoal");
    ZrRttiRegisterMethod<G, &G::GetDayScheduleEntry>(type, "GetDayScheduleEntry");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGomap, "ZrGomap", ZrRefObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrGomap, GOMAP_FLAGS,
                             BuildGomap)

ZrGomap::ZrGomap(const char* name) : m_strName(name), m_kAttributes(new ZrGomapAttributesMap()), m_kFactory(this) {}

ZrGomap::~ZrGomap()
{
    // The plan points into the behaviour instances: it goes first.
    m_kPlan.clear();
    m_kEvaluation = nullptr;
    m_kStack.clear();
    m_kInstances.clear();
}

ZrString8 ZrGomap::GetOwnerName() const
{
    return m_pOwner ? m_pOwner->GetName() : m_strName;
}

//--- owner's calls -----------------------------------------------------------
void ZrGomap::Start(const ZrDate& date, const ZrObject* owner, f32 time, ZrLabel8 behaviour)
{
    m_kDate = date;
    m_fTime = time;
    m_fLastUpdateTime = -1.0f;
    m_pOwner = owner;
    m_bStarted = true;
    Bump();
    SetBehaviour(behaviour);
    m_kSchedules.clear();
    ClearStatus();
    Restart();
    Bump();
    m_kEvaluation = FindPlanEvaluation(GetCombinedStatus());
}

void ZrGomap::Initialise(const ZrDate& date, const ZrObject* owner, f32 time, ZrLabel8 behaviour)
{
    m_kInitialiseDate = date;
    m_fInitialiseTime = time;
    Start(date, owner, time, behaviour);
    ++m_uInitialisations;
}

bool ZrGomap::Update(const ZrDate& date, f32 time, f32 gameTimeFactor)
{
    m_kDate = date;
    m_fTime = time;
    if (!IsDue())
        return false;
    ZrGomapUpdateBudget* budget = ZrGomapUpdateBudget::Get();
    if (budget) {
        if (!budget->CanUpdate(this, time))
            return false;
        budget->CountUpdate();
    }
    if (!s_pWorkRecord)
        return RunDueUpdate(time, gameTimeFactor);
    WorkRecord* record = s_pWorkRecord;
    const auto start = std::chrono::steady_clock::now();
    ++s_uRecordedDepth;
    const bool replanned = RunDueUpdate(time, gameTimeFactor);
    --s_uRecordedDepth;
    record->m_fSeconds += std::chrono::duration<f64>(std::chrono::steady_clock::now() - start).count();
    return replanned;
}

ZrGomap::WorkRecord* ZrGomap::s_pWorkRecord = nullptr;
u32 ZrGomap::s_uRecordedDepth = 0;

bool ZrGomap::RunDueUpdate(f32 time, f32 gameTimeFactor)
{
    m_fPreviousUpdateTime = m_fLastUpdateTime;
    m_fLastUpdateTime = time;
    m_fNextUpdateTime = time;
    m_fGameTimeFactor = gameTimeFactor;
    m_bNoBehaviourAtReplan = false;

    bool replanned = false;
    if (IsPlanFinished())
        replanned = Replan();
    // A replan that found no behaviour is not tried again in the same update.
    if (!replanned && IsReplanPending() && !m_bNoBehaviourAtReplan) {
        if (m_eRequestedReplanResult != GOMAP_RESULT_NONE) {
            const u32 result = m_eRequestedReplanResult;
            m_eRequestedReplanResult = GOMAP_RESULT_NONE;
            HandleResult(result);
        }
        Restart();
        Replan();
    }
    RunActions();
    if (IsPlanFinished() && !m_bNoBehaviourAtReplan)
        m_fNextUpdateTime = time;
    return replanned;
}

void ZrGomap::ReloadCurrentBehaviour()
{
    if (!m_kStack.empty()) {
        ZrGomapBehaviourInstance* instance = m_kStack.back().m_kInstance.Get();
        const ZrGomapBehaviourSpec* spec =
            ZrGomapSpecsLibrary::Instance().FindBehaviour(instance->m_kBehaviour.GetLabel());
        if (spec) {
            m_kPlan.clear();
            m_uPlanIndex = 0;
            m_kEvaluation = nullptr;
            instance->m_kBehaviour = ZrGomapBehaviour();
            instance->m_kBehaviour.Build(spec, this);
        }
        instance->m_kEvaluations.clear();
    }
    Restart();
}

//--- time --------------------------------------------------------------------
void ZrGomap::SetNextUpdateTime(f32 time)
{
    m_fNextUpdateTime = time;
    m_fFlexibility = 0.0f;
}

void ZrGomap::PostponeNextUpdateGameTime(f32 delay, f32 flexibility)
{
    m_fNextUpdateTime = m_fTime + delay;
    m_fFlexibility = flexibility;
}

void ZrGomap::PostponeNextUpdateRealTime(f32 delay, f32 flexibility)
{
    m_fNextUpdateTime = m_fTime + delay * m_fGameTimeFactor;
    m_fFlexibility = flexibility * m_fGameTimeFactor;
}

void ZrGomap::PostponeNextUpdateIndefinitely()
{
    m_fNextUpdateTime = FLT_MAX;
    m_fFlexibility = 0.0f;
}

void ZrGomap::Poke()
{
    PokeFlexible(0.0f);
}

void ZrGomap::PokeFlexible(f32 flexibility)
{
    m_fNextUpdateTime = -1.0f;
    m_fFlexibility = flexibility;
    ++m_uPokes;
}

void ZrGomap::Restart()
{
    m_uPlanIndex = u32(m_kPlan.size());
    Poke();
    Bump();
    ++m_uRestarts;
}

void ZrGomap::RequestReplan(u32 result)
{
    m_bReplanRequested = true;
    m_eRequestedReplanResult = result;
    ++m_uReplans;
    Poke();
}

void ZrGomap::RequestActionResult(u32 result)
{
    m_eRequestedActionResult = result;
    Poke();
}

//--- status ------------------------------------------------------------------
ZrGomapStatusEffects* ZrGomap::GetScopeStatus(u32 scope)
{
    switch (scope) {
    case STATUS_EFFECT_SCOPE_ACTION: {
        if (IsPlanFinished())
            return nullptr;
        ZrGomapAction* action = m_kPlan[m_uPlanIndex];
        if (action->GetStatus() == ZrGomapAction::STATUS_INACTIVE) {
            if (m_uPlanIndex == 0)
                return nullptr;
            action = m_kPlan[m_uPlanIndex - 1];
        }
        // The definition's own set: every planner using the action sees a change.
        return const_cast<ZrGomapStatusEffects*>(&action->GetSpec()->m_akEffects[STATUS_EFFECT_SCOPE_ACTION]);
    }
    case STATUS_EFFECT_SCOPE_BEHAVIOUR:
        return m_kStack.empty() ? nullptr : &m_kStack.back().m_kStatus;
    case STATUS_EFFECT_SCOPE_GOMAP:
        return &m_kGomapStatus;
    case STATUS_EFFECT_SCOPE_PLACE:
        return &m_kPlaceStatus;
    case STATUS_EFFECT_SCOPE_WORLD:
        return m_kWorldStatus ? &m_kWorldStatus->GetStatus() : nullptr;
    default:
        return nullptr;
    }
}

const ZrGomapStatusEffects& ZrGomap::GetCombinedStatus()
{
    // The world status is shared and may change under any planner: it is merged every time.
    if (m_uCombinedVersion != m_uStatusVersion || m_kWorldStatus) {
        m_kCombined.ClearEffects();
        for (u32 scope = 0; scope < STATUS_EFFECT_SCOPE_COUNT; ++scope) {
            if (const ZrGomapStatusEffects* set = GetScopeStatus(scope))
                m_kCombined.MergeEffects(*set);
        }
        m_uCombinedVersion = m_uStatusVersion;
    }
    return m_kCombined;
}

void ZrGomap::AddStatusEffect(const ZrGomapStatusEffect& effect)
{
    if (ZrGomapStatusEffects* set = GetScopeStatus(effect.m_eScope))
        set->SetEffect(effect);
    Bump();
}

void ZrGomap::AddScopeStatusEffect(u32 scope, ZrLabel8 label, bool value, bool filter)
{
    AddStatusEffect(ZrGomapStatusEffect{label, value, filter, scope});
}

void ZrGomap::AddStatusEffect(ZrLabel8 label, bool flag, u32 kind)
{
    // The kind is the scope: the agent's own (2) or a place's (3); anything else is the agent's own.
    const u32 scope = kind == STATUS_EFFECT_SCOPE_PLACE ? STATUS_EFFECT_SCOPE_PLACE : STATUS_EFFECT_SCOPE_GOMAP;
    AddStatusEffect(ZrGomapStatusEffect{label, flag, false, scope});
}

void ZrGomap::SetStatusEffect(ZrLabel8 label, bool value)
{
    AddStatusEffect(ZrGomapStatusEffect{label, value, false, STATUS_EFFECT_SCOPE_GOMAP});
}

bool ZrGomap::RemoveStatusEffect(ZrLabel8 label)
{
    ZrGomapStatusEffect found;
    if (!m_kGomapStatus.GetEffect(label, found))
        return false;
    m_kGomapStatus.RemoveEffect(label);
    Bump();
    return true;
}

bool ZrGomap::HasStatusEffect(ZrLabel8 label) const
{
    // The combined status is a cache: rebuilding it changes nothing a caller sees.
    return const_cast<ZrGomap*>(this)->GetCombinedStatus().GetEffectValue(label);
}

void ZrGomap::ClearStatus()
{
    if (!m_kStack.empty())
        m_kStack.back().m_kStatus.ClearEffects();
    m_kGomapStatus.ClearEffects();
    m_kPlaceStatus.ClearEffects();
    Bump();
}

void ZrGomap::ClearStatusEffects(u32 scope)
{
    if (ZrGomapStatusEffects* set = GetScopeStatus(scope))
        set->ClearEffects();
    Bump();
}

//--- schedules ---------------------------------------------------------------
void ZrGomap::SetDaySchedule(ZrLabel8 schedule)
{
    m_kSchedules.clear();
    PushDaySchedule(schedule);
}

void ZrGomap::PushDaySchedule(ZrLabel8 schedule)
{
    // The empty label names no schedule: the list stays empty.
    if (schedule != ZrLabel8())
        m_kSchedules.push_back(schedule);
}

void ZrGomap::PopDaySchedule()
{
    if (!m_kSchedules.empty())
        m_kSchedules.pop_back();
}

const ZrGomapSchedule* ZrGomap::GetActiveSchedule() const
{
    return m_kSchedules.empty() ? nullptr : ZrGomapSchedulesLibrary::Get().Find(m_kSchedules.back());
}

ZrLabel8 ZrGomap::GetDayScheduleEntry() const
{
    const ZrGomapSchedule* schedule = GetActiveSchedule();
    const ZrTimedModifier* entry = schedule ? schedule->FindModifierAt(m_kDate) : nullptr;
    return entry ? entry->m_kName : ZrLabel8();
}

//--- behaviour stack ---------------------------------------------------------
ZrGomapBehaviour* ZrGomap::GetBehaviour() const
{
    return m_kStack.empty() ? nullptr : &m_kStack.back().m_kInstance->m_kBehaviour;
}

ZrLabel8 ZrGomap::GetBehaviourLabel() const
{
    return m_kStack.empty() ? ZrLabel8() : m_kStack.back().m_kInstance->m_kBehaviour.GetLabel();
}

void ZrGomap::PushBehaviour(ZrLabel8 label, u32 result)
{
    if (m_bDeferring) {
        m_kDeferred.push_back(Deferred{label, result});
        return;
    }
    ZrRefPtr<ZrGomapBehaviourInstance>& instance = m_kInstances[label.m_uValue];
    if (!instance) {
        const ZrGomapBehaviourSpec* spec = ZrGomapSpecsLibrary::Instance().FindBehaviour(label);
        if (!spec) {
            m_kInstances.erase(label.m_uValue);
            ZR_LOG_WARNING("No behaviour definition %u for %s\n", label.m_uValue, m_strName.CStr());
            return;
        }
        instance = new ZrGomapBehaviourInstance();
        instance->m_kBehaviour.Build(spec, this);
    }
    m_kStack.push_back(StackEntry{instance, {}});
    m_uLastActionResult = result;
    m_kStack.back().m_kInstance->m_kBehaviour.RunPush(this);
    m_bReplanningLocked = false;
    RequestReplan(result);
    Bump();
}

void ZrGomap::PopBehaviour(u32 result)
{
    if (m_bDeferring) {
        m_kDeferred.push_back(Deferred{LABEL_POP, result});
        return;
    }
    // An empty stack stays as it is and asks for nothing.
    if (m_kStack.empty())
        return;
    m_uLastActionResult = result;
    ZrRefPtr<ZrGomapBehaviourInstance> top = m_kStack.back().m_kInstance;
    top->m_kBehaviour.RunPop(this);
    m_kStack.pop_back();
    m_bReplanningLocked = false;
    RequestReplan(result);
    Bump();
}

void ZrGomap::PopBehaviourUntilRequestedBehaviour(u32 result, ZrGomapBehaviour* behaviour)
{
    if (!behaviour || behaviour == GetBehaviour())
        return;
    if (m_bDeferring) {
        m_kDeferred.clear();
        u32 pops = u32(m_kStack.size());
        for (u32 i = u32(m_kStack.size()); i-- > 0;) {
            if (&m_kStack[i].m_kInstance->m_kBehaviour == behaviour) {
                pops = u32(m_kStack.size()) - 1 - i;
                break;
            }
        }
        for (u32 i = 0; i < pops; ++i)
            m_kDeferred.push_back(Deferred{LABEL_POP, result});
        return;
    }
    while (!m_kStack.empty() && GetBehaviour() != behaviour)
        PopBehaviour(result);
}

void ZrGomap::SetBehaviour(ZrLabel8 label)
{
    m_kStack.clear();
    Bump();
    if (label != ZrLabel8())
        PushBehaviour(label, GOMAP_RESULT_INTERRUPTED);
}

void ZrGomap::ApplyDeferred()
{
    std::vector<Deferred> queue;
    queue.swap(m_kDeferred);
    for (const Deferred& entry : queue) {
        if (entry.m_kLabel == LABEL_POP)
            PopBehaviour(entry.m_eResult);
        else
            PushBehaviour(entry.m_kLabel, entry.m_eResult);
    }
}

//--- the plan ----------------------------------------------------------------
ZrGomapAction* ZrGomap::GetCurrentAction() const
{
    return IsPlanFinished() ? nullptr : m_kPlan[m_uPlanIndex];
}

ZrTimedModifiersCollection* ZrGomap::GetCurrentActionModifiers() const
{
    if (m_pRuntime)
        return m_pRuntime->GetCurrentActionModifiers();
    ZrGomapAction* action = GetCurrentAction();
    return action ? &action->GetModifiers() : nullptr;
}

ZrGomapGoal* ZrGomap::GetPlanGoal() const
{
    if (IsPlanFinished()) {
        ZR_LOG_ERROR("Invalid plan\n");
        return nullptr;
    }
    ZrGomapBehaviour* behaviour = GetBehaviour();
    const ZrGomapActionSpec* spec = m_kPlan.back()->GetSpec();
    if (!behaviour || spec->m_kGoals.empty())
        return nullptr;
    return behaviour->FindGoal(spec->m_kGoals.front());
}

ZrGomapPlanEvaluation* ZrGomap::FindPlanEvaluation(const ZrGomapStatusEffects& status)
{
    if (m_kStack.empty())
        return nullptr;
    ZrGomapBehaviourInstance* instance = m_kStack.back().m_kInstance.Get();
    std::vector<ZrRefPtr<ZrGomapPlanEvaluation>>& bucket =
        instance->m_kEvaluations[ZrGomapGraph::Hash(status, false)];
    if (!ZrGomapGraphManager::IsCacheEnabled())
        bucket.clear();
    // A hash match counts only for an equal status.
    for (const ZrRefPtr<ZrGomapPlanEvaluation>& evaluation : bucket) {
        if (ZrGomapStatusEffects::CompareEffects(evaluation->GetGraph()->GetStatus(), status) == 0)
            return evaluation.Get();
    }
    ZrRefPtr<ZrGomapGraph> graph = ZrGomapGraphManager::GetGraph(instance->m_kBehaviour, status);
    bucket.push_back(ZrRefPtr<ZrGomapPlanEvaluation>(new ZrGomapPlanEvaluation(graph.Get(),
                                                                                &instance->m_kBehaviour)));
    return bucket.back().Get();
}

void ZrGomap::BuildPlan(ZrGomapPlanEvaluation& evaluation)
{
    m_uPlanIndex = 0;
    m_kPlan.clear();
    ZrGomapBehaviour* behaviour = evaluation.GetBehaviour();
    const ZrGomapGraphNode* node = evaluation.GetGraph()->GetRoot();
    while (node && !node->m_kChildren.empty()) {
        node = evaluation.ChooseNextNode(node);
        if (!node)
            break;
        ZrGomapAction* action = behaviour->GetAction(node->m_uAction);
        if (!action)
            break;
        action->SetStatus(ZrGomapAction::STATUS_INACTIVE);
        m_kPlan.push_back(action);
    }
}

bool ZrGomap::Replan()
{
    ZrGomapBehaviour* behaviour = GetBehaviour();
    if (!behaviour || behaviour->GetActions().empty()) {
        ZR_LOG_ERROR("No behaviour available\n");
        PostponeNextUpdateIndefinitely();
        m_bNoBehaviourAtReplan = true;
        m_fLastReplanTime = m_fTime;
        return !m_kPlan.empty();
    }
    m_bReplanRequested = false;
    m_eRequestedReplanResult = GOMAP_RESULT_NONE;
    // Finish the old plan first so that the ACTION scope no longer counts in the status planned from.
    m_uPlanIndex = u32(m_kPlan.size());
    Bump();
    m_kEvaluation = FindPlanEvaluation(GetCombinedStatus());
    behaviour->ComputeGoalDesirabilities(this);
    m_kEvaluation->Evaluate(this);
    BuildPlan(*m_kEvaluation);
    m_kGoalModifiers.ConsumeAll(m_fTime);
    for (ZrGomapAction& action : behaviour->GetActions())
        action.ConsumeModifiers(m_fTime);
    Poke();
    if (!m_kPlan.empty() && m_kPlan.front()->GetSpec()->m_bReplanLocked)
        m_bReplanningLocked = true;
    Bump();
    m_fLastReplanTime = m_fTime;
    return !m_kPlan.empty();
}

bool ZrGomap::CheckIfReplanningIsNecessary(bool includeLastEffects)
{
    if (IsPlanFinished())
        return true;
    // An emptied stack evaluates nothing: the plan is taken as outdated.
    ZrGomapBehaviour* behaviour = GetBehaviour();
    if (!behaviour)
        return true;
    ZrGomapStatusEffects status;
    for (u32 scope = STATUS_EFFECT_SCOPE_BEHAVIOUR; scope < STATUS_EFFECT_SCOPE_COUNT; ++scope) {
        if (const ZrGomapStatusEffects* set = GetScopeStatus(scope))
            status.MergeEffects(*set);
    }
    if (includeLastEffects && m_uPlanIndex > 0)
        status.MergeEffects(m_kPlan[m_uPlanIndex - 1]->GetSpec()->m_akEffects[STATUS_EFFECT_SCOPE_ACTION]);
    behaviour->ComputeGoalDesirabilities(this);
    // Held by a counted reference: finding it may drop nothing the plan still uses.
    ZrRefPtr<ZrGomapPlanEvaluation> evaluation(FindPlanEvaluation(status));
    evaluation->Evaluate(this);
    const u8 current = m_kPlan[m_uPlanIndex]->GetIndex();
    const ZrGomapGraphNode* node = evaluation->GetGraph()->GetRoot();
    while (node && node->m_uAction != current)
        node = evaluation->ChooseNextNode(node);
    if (!node)
        return true;
    for (u32 k = 0; m_uPlanIndex + k < m_kPlan.size(); ++k) {
        if (node->m_uAction != m_kPlan[m_uPlanIndex + k]->GetIndex())
            return true;
        node = evaluation->ChooseNextNode(node);
        if (!node)
            return false;
    }
    return false;
}

//--- the action run ----------------------------------------------------------
void ZrGomap::RunActions()
{
    m_bDeferring = true;
    bool go = true;
    if (m_eRequestedActionResult != GOMAP_RESULT_NONE) {
        const u32 result = m_eRequestedActionResult;
        m_eRequestedActionResult = GOMAP_RESULT_NONE;
        go = HandleResult(result);
    }
    while (go) {
        if (m_fTime < m_fNextUpdateTime || IsReplanPending() || !m_kDeferred.empty())
            break;
        const bool aborted = StartCurrentAction();
        if (m_kDeferred.empty() && !IsReplanPending() && !aborted && m_fTime >= m_fNextUpdateTime) {
            ZrGomapAction* action = GetCurrentAction();
            go = action ? HandleResult(action->Process(this)) : false;
        }
    }
    m_bDeferring = false;
    ApplyDeferred();
}

bool ZrGomap::StartCurrentAction()
{
    ZrGomapAction* action = GetCurrentAction();
    if (!action || action->GetStatus() != ZrGomapAction::STATUS_INACTIVE)
        return false;
    bool aborted = false;
    static const ZrGomapStatusEffects s_kEmpty;
    const ZrGomapStatusEffects& planStatus = m_kEvaluation ? m_kEvaluation->GetGraph()->GetStatus() : s_kEmpty;
    ZrGomapStatusEffects current = GetCombinedStatus();
    if (action->TestConditions(planStatus, current)) {
        if (!action->Activate(this)) {
            action->EndWithResult(this, GOMAP_RESULT_FAIL);
            Restart();
            aborted = true;
        }
    } else {
        Restart();
        aborted = true;
    }
    Bump();
    return aborted;
}

bool ZrGomap::HandleResult(u32 result)
{
    switch (result) {
    case GOMAP_RESULT_ONGOING:
        return false;
    case GOMAP_RESULT_CHECK_DESIRES:
        if (CheckIfReplanningIsNecessary(false)) {
            TerminateCurrentAction(GOMAP_RESULT_SUCCESS);
            return true;
        }
        return false;
    case GOMAP_RESULT_SUCCESS:
        TerminateCurrentAction(GOMAP_RESULT_SUCCESS);
        return true;
    case GOMAP_RESULT_FAIL:
    case GOMAP_RESULT_INTERRUPTED:
        TerminateCurrentAction(result);
        return false;
    default:
        return false;
    }
}

void ZrGomap::MergeSuccessEffects(const ZrGomapStatusEffects* effects)
{
    for (u32 scope = STATUS_EFFECT_SCOPE_BEHAVIOUR; scope < STATUS_EFFECT_SCOPE_COUNT; ++scope) {
        ZrGomapStatusEffects* set = GetScopeStatus(scope);
        if (set && !effects[scope].IsEmpty())
            set->MergeEffects(effects[scope]);
    }
}

void ZrGomap::TerminateCurrentAction(u32 result)
{
    ZrGomapAction* action = GetCurrentAction();
    if (!action) {
        ZR_LOG_ERROR("No Action in an OnActionTerminate!!\n");
        return;
    }
    if (!action->Terminate(this) && result == GOMAP_RESULT_SUCCESS)
        result = GOMAP_RESULT_FAIL;
    switch (result) {
    case GOMAP_RESULT_SUCCESS: {
        action->EndWithResult(this, GOMAP_RESULT_SUCCESS);
        MergeSuccessEffects(action->GetSpec()->m_akEffects);
        ++m_uPlanIndex;
        m_bReplanningLocked = false;
        Bump();
        if (IsPlanFinished()) {
            Poke();
            return;
        }
        if (action->GetSpec()->m_bReplanCheckPoint && CheckIfReplanningIsNecessary(true)) {
            Restart();
            return;
        }
        if (GetCurrentAction()->GetSpec()->m_bReplanLocked)
            m_bReplanningLocked = true;
        action->SetStatus(ZrGomapAction::STATUS_INACTIVE);
        Poke();
        return;
    }
    case GOMAP_RESULT_FAIL:
    case GOMAP_RESULT_INTERRUPTED:
        action->EndWithResult(this, result);
        Restart();
        return;
    default:
        ZR_LOG_ERROR("Invalid action result\n");
        return;
    }
}

//--- messages ----------------------------------------------------------------
bool ZrGomap::TestHandler(const ZrGomapMessageHandlerSpec& handler)
{
    ZrGomapStatusEffects combined = GetCombinedStatus();
    if (!ZrEvaluatePrerequisites(handler.m_kConditions.m_akPrerequisites[PREREQUISITE_TYPE_RELATIVE], combined))
        return false;
    return !s_bMessageFiltersCheck ||
           ZrTestFilters(handler.m_kConditions.m_uIgnoredScopes, handler.m_kConditions.m_kFilters, combined);
}

bool ZrGomap::InvokeHandler(const ZrGomapMessageHandlerSpec& handler, const ZrObject* sender,
                            ZrGomapAttributesMap* data, f32 time, ZrGomapBehaviour* context)
{
    MergeSuccessEffects(handler.m_akEffects);
    Bump();
    static const ZrLabel8 self("Self");
    if (const ZrGomapModifiersHelper::Function* function = handler.m_kModifiers.GetFunction(0)) {
        for (const ZrTimedModifierRemoval& removal : function->m_kRemovals) {
            if (removal.m_kTarget != self && removal.m_kTarget != ZrLabel8())
                ZrGomapModifiersHelper::ExecuteRemoval(removal, this);
        }
        f32 continueTime = time;
        for (const ZrTimedModifierDescription& description : function->m_kDescriptions) {
            if (description.m_kTarget == self || description.m_kTarget == ZrLabel8()) {
                ZrRefPtr<ZrTimedModifier> made = ZrTimedModifier::CreateFromDescription(description, m_fTime,
                                                                                        continueTime);
                if (made)
                    continueTime = made->m_fEndTime;
            } else {
                continueTime = ZrGomapModifiersHelper::ExecuteDescription(description, this, m_fTime, continueTime);
            }
        }
    }
    if (handler.m_eRequestedResult != GOMAP_RESULT_NONE)
        RequestActionResult(handler.m_eRequestedResult);
    bool handled = false;
    if (const ZrGomapScriptFunctionSlot* slot = ZrGomapHooks::GetSlot(handler.m_kResolved, 0)) {
        ZrRttiArg args[5];
        ZrObject* owner = const_cast<ZrObject*>(m_pOwner);
        ZrObject* from = const_cast<ZrObject*>(sender);
        ZrRttiArg::SetResult(ZrRttiType<ZrObject*>::Get(), &args[0], &owner);
        ZrRttiArg::SetResult(ZrRttiType<ZrObject*>::Get(), &args[1], &from);
        ZrRttiArg::SetResult(ZrRttiType<ZrGomapAttributesMap*>::Get(), &args[2], &data);
        ZrRttiArg::SetResult(ZrRttiType<f32>::Get(), &args[3], &time);
        ZrRttiArg::SetResult(ZrRttiType<ZrGomapBehaviour*>::Get(), &args[4], &context);
        ZrRttiArg answer;
        if (slot->Call(GetOwnerName(), args, 5, ZrRttiType<bool>::Get(), &answer))
            handled = *static_cast<const bool*>(ZrRttiArg::GetData(&answer));
    }
    return handled || handler.m_bDefaultResult;
}

bool ZrGomap::ReceiveMessage(const ZrObject* sender, ZrLabel8 message, ZrGomapAttributesMap* data, f32 time)
{
    // Held for the whole delivery: a handler may drop the sender's last reference.
    ZrRefPtr<ZrGomapAttributesMap> kept(data);
    if (m_kReceived.size() >= MAX_KEPT_MESSAGES)
        m_kReceived.erase(m_kReceived.begin());
    m_kReceived.push_back(ReceivedMessage{message, sender, kept, time});

    bool handled = false;
    if (!IsReplanPending()) {
        if (ZrGomapAction* action = GetCurrentAction()) {
            const ZrGomapMessageReceiver::Handler* handler = action->FindHandler(message);
            if (handler && TestHandler(*handler->m_pSpec))
                handled = InvokeHandler(*handler->m_pSpec, sender, data, time, GetBehaviour());
        }
    }
    m_bDeferring = true;
    for (size_t i = m_kStack.size(); !handled && i-- > 0;) {
        // A handler may change the stack's length only through the queue; the entry stays valid.
        ZrRefPtr<ZrGomapBehaviourInstance> instance = m_kStack[i].m_kInstance;
        const ZrGomapMessageReceiver::Handler* handler = instance->m_kBehaviour.FindHandler(message);
        if (handler && TestHandler(*handler->m_pSpec))
            handled = InvokeHandler(*handler->m_pSpec, sender, data, time, &instance->m_kBehaviour);
    }
    m_bDeferring = false;
    ApplyDeferred();
    return handled;
}

const ZrGomap::ReceivedMessage* ZrGomap::FindLastReceived(ZrLabel8 message) const
{
    for (auto at = m_kReceived.rbegin(); at != m_kReceived.rend(); ++at) {
        if (at->m_kMessage.m_uValue == message.m_uValue)
            return &*at;
    }
    return nullptr;
}

u32 ZrGomap::CountReceived(ZrLabel8 message) const
{
    return u32(std::count_if(m_kReceived.begin(), m_kReceived.end(), [&](const ReceivedMessage& received) {
        return received.m_kMessage.m_uValue == message.m_uValue;
    }));
}

//--- activity flags ----------------------------------------------------------
void ZrGomap::SetActivityFlag(ZrLabel8 activity, u8 flag)
{
    ZrMutexScope lock(m_kActivityFlagsLock);
    for (ActivityFlag& entry : m_kActivityFlags) {
        if (entry.m_kActivity.m_uValue == activity.m_uValue) {
            entry.m_uFlag = flag;
            return;
        }
    }
    m_kActivityFlags.push_back(ActivityFlag{activity, flag});
}

bool ZrGomap::GetActivityFlag(ZrLabel8 activity) const
{
    ZrMutexScope lock(m_kActivityFlagsLock);
    for (const ActivityFlag& entry : m_kActivityFlags) {
        if (entry.m_kActivity.m_uValue == activity.m_uValue)
            return entry.m_uFlag != 0;
    }
    return false;
}

void ZrGomap::ClearActivityFlags()
{
    ZrMutexScope lock(m_kActivityFlagsLock);
    m_kActivityFlags.clear();
}
