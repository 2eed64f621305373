// ZrGomapBehaviour: message receivers, actions, goals and behaviours, their events and hooks.
#include "ai/ZrGomapBehaviour.h"

#include "ai/ZrGomap.h"
#include "ai/ZrGomapModifiersHelper.h"
#include "ai/ZrGomapPrerequisite.h"
#include "ai/ZrGomapSchedule.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrObject.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

#include <cstddef>

namespace
{
const ZrLabel8 TARGET_SELF("Self");

bool IsSelf(ZrLabel8 target)
{
    return target == TARGET_SELF || target == ZrLabel8();
}

template <class T>
void SetArg(ZrRttiArg& arg, T value)
{
    ZrRttiArg::SetResult(ZrRttiType<T>::Get(), &arg, &value);
}

template <class T>
T ReadArg(const ZrRttiArg& arg)
{
    return *static_cast<const T*>(ZrRttiArg::GetData(&arg));
}

ZrObject* OwnerOf(ZrGomap* gomap)
{
    return const_cast<ZrObject*>(gomap->GetOwner());
}

// A hook's call with (owner, gomap, receiver), or (gomap, receiver) for Init; a failed call is told to the gomap.
template <class Receiver>
bool CallHookSlot(const ZrGomapScriptFunctionSlot* slot, const ZrString8& name, ZrGomap* gomap, Receiver* receiver,
                  bool withOwner, ZrRttiGenericType* resultType, ZrRttiArg& answer)
{
    ZrRttiArg args[3];
    u32 count = 0;
    if (withOwner)
        SetArg(args[count++], OwnerOf(gomap));
    SetArg(args[count++], gomap);
    SetArg(args[count++], receiver);
    if (ZrGomap::WorkRecord* record = ZrGomap::GetRecordingWork()) {
        ZrGomapHooks::RecordedCall call;
        call.m_pSlot = slot;
        call.m_strOwner = name;
        for (u32 i = 0; i < count; ++i)
            call.m_akArgs[i] = args[i];
        call.m_uCount = count;
        call.m_pResultType = resultType;
        record->m_kHooks.push_back(call);
    }
    if (slot->Call(name, args, count, resultType, &answer))
        return true;
    gomap->OnHookFailed();
    return false;
}

// Removals first, then descriptions; each description continues from the previous one's end.
template <class RemoveSelf, class AddSelf>
void RunModifierLists(const ZrGomapModifiersHelper::Function* function, ZrGomap* gomap, RemoveSelf removeSelf,
                      AddSelf addSelf)
{
    if (!function)
        return;
    for (const ZrTimedModifierRemoval& removal : function->m_kRemovals) {
        if (IsSelf(removal.m_kTarget))
            removeSelf(removal);
        else
            ZrGomapModifiersHelper::ExecuteRemoval(removal, gomap);
    }
    const f32 now = gomap->GetTime();
    f32 continueTime = now;
    for (const ZrTimedModifierDescription& description : function->m_kDescriptions) {
        if (IsSelf(description.m_kTarget)) {
            ZrRefPtr<ZrTimedModifier> made = ZrTimedModifier::CreateFromDescription(description, now, continueTime);
            if (made) {
                continueTime = made->m_fEndTime;
                addSelf(made.Get());
            }
        } else {
            continueTime = ZrGomapModifiersHelper::ExecuteDescription(description, gomap, now, continueTime);
        }
    }
}
} // namespace

//-----------------------------------------------------------------------------
// Message receiver
//-----------------------------------------------------------------------------
ZR_RTTI_DEFINE_CLASS(ZrGomapMessageReceiver, "ZrGomapMessageReceiver", ZrRttiObject, RTTI_MODULE_GAME,
                     CLASS_INDEX_ZrGomapMessageReceiver, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

void ZrGomapMessageReceiver::BuildHandlers(const ZrGomapLabelMap<ZrGomapMessageHandlerSpec>& handlers)
{
    m_kHandlers.clear();
    for (const auto& [label, spec] : handlers.GetEntries())
        m_kHandlers.push_back(Handler{&spec, label});
}

const ZrGomapMessageReceiver::Handler* ZrGomapMessageReceiver::FindHandler(ZrLabel8 label) const
{
    for (const Handler& handler : m_kHandlers) {
        if (handler.m_kLabel == label)
            return &handler;
    }
    return nullptr;
}

//-----------------------------------------------------------------------------
// Action
//-----------------------------------------------------------------------------
namespace
{
void BuildAction(ZrRttiGenericClass* type)
{
    using A = ZrGomapAction;
    ZrRttiRegisterMethod<A, &A::GetStatus>(type, "GetStatus");
    ZrRttiRegisterMethod<A, &A::AddModifier>(type, "AddModifier");
    ZrRttiRegisterMethod<A, &A::HasModifier>(type, "HasModifier");
    ZrRttiRegisterMethod<A, &A::HasJustBeenActivated>(type, "HasJustBeenActivated");
    ZrRttiRegisterMethod<A, &A::GetAttributes>(type, "GetAttributes");
    ZrRttiRegisterMethod<A, &A::CallParentActivate>(type, "CallParentActivate");
    ZrRttiRegisterMethod<A, &A::CallParentProcess>(type, "CallParentProcess");
    ZrRttiRegisterMethod<A, &A::CallParentTerminate>(type, "CallParentTerminate");
    ZrRttiRegisterMethod<A, &A::CallParentSucceeded>(type, "CallParentSucceeded");
    ZrRttiRegisterMethod<A, &A::CallParentFailed>(type, "CallParentFailed");
    ZrRttiRegisterMethod<A, &A::CallParentInterruped>(type, "CallParentInterruped");
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrGomapAction, "ZrGomapAction", ZrGomapMessageReceiver, RTTI_MODULE_GAME,
                     CLASS_INDEX_ZrGomapAction, ZR_RTTI_FLAGS_NEVER_CREATED, BuildAction)

const ZrString8& ZrGomapAction::GetName() const
{
    static const ZrString8 s_kNone;
    return m_pSpec ? m_pSpec->m_kConditions.m_strName : s_kNone;
}

void ZrGomapAction::Build(const ZrGomapActionSpec* spec, u8 index, ZrGomap* gomap)
{
    BuildHandlers(spec->m_kHandlers);
    m_pSpec = spec;
    m_pHookSpec = spec;
    m_kLabel = ZrLabel8(spec->m_kConditions.m_strName.CStr());
    m_uIndex = index;
    m_kRolled.assign(spec->m_kUsageTimes.size(), 0.0f);
    RunEvent(gomap, EVENT_INIT, ZrRttiType<bool>::Get(), nullptr);
}

bool ZrGomapAction::CallHook(ZrGomap* gomap, u32 event, ZrRttiGenericType* resultType, ZrRttiArg* result,
                             bool* found)
{
    const ZrGomapScriptFunctionSlot* slot = nullptr;
    while (m_pHookSpec && !(slot = ZrGomapHooks::GetSlot(m_pHookSpec->m_kResolved, event)))
        m_pHookSpec = m_pHookSpec->m_pTemplate;
    if (found)
        *found = slot != nullptr;
    if (!slot)
        return false;
    ZrRttiArg answer;
    if (!CallHookSlot(slot, GetName(), gomap, this, event != EVENT_INIT, resultType, answer))
        return false;
    if (result)
        *result = answer;
    return true;
}

bool ZrGomapAction::RunEvent(ZrGomap* gomap, u32 event, ZrRttiGenericType* resultType, ZrRttiArg* result)
{
    // 1. Timed modifiers.
    RunModifierLists(
        m_pSpec->m_kModifiers.GetFunction(event), gomap,
        [&](const ZrTimedModifierRemoval& removal) {
            if (removal.m_kName != ZrLabel8())
                m_kModifiers.RemoveByName(removal.m_kName);
            else if (removal.m_kGroup != ZrLabel8())
                m_kModifiers.RemoveByGroup(removal.m_kGroup);
            else
                ZR_LOG_ERROR("Invalid modifier identifier\n");
        },
        [&](ZrTimedModifier* made) { m_kModifiers.Add(made, true); });
    // 2. Postponing.
    const ZrGomapPostponeEntry& postpone = m_pSpec->m_akPostpone[event];
    if (postpone.m_fTime >= 0.0f) {
        if (postpone.m_bUseRealTime)
            gomap->PostponeNextUpdateRealTime(postpone.m_fTime, postpone.m_fFlexibility);
        else
            gomap->PostponeNextUpdateGameTime(postpone.m_fTime, postpone.m_fFlexibility);
    } else if (postpone.m_fTime == -1.0f) {
        gomap->PostponeNextUpdateIndefinitely();
    } else {
        ZR_LOG_ERROR("Invalid Postpone time\n");
    }
    // 3. The hook.
    m_pHookSpec = m_pSpec;
    CallHook(gomap, event, resultType, result, nullptr);
    return true;
}

f32 ZrGomapAction::GetValue(ZrGomap* gomap)
{
    if (m_fValueTime != gomap->GetTime()) {
        f32 value = m_pSpec->m_fBaseDesirability;
        m_pHookSpec = m_pSpec;
        ZrRttiArg answer;
        if (CallHook(gomap, EVENT_CALCULATE_DESIRABILITY, ZrRttiType<f32>::Get(), &answer, nullptr))
            value = ReadArg<f32>(answer);
        value = m_kModifiers.ApplyAll(value, gomap->GetTime());
        m_fValue = value;
        m_fValueTime = gomap->GetTime();
    }
    return m_fValue;
}

bool ZrGomapAction::Activate(ZrGomap* gomap)
{
    m_fActivationTime = gomap->GetTime();
    m_fValueTime = -1.0f;
    if (!m_pSpec->m_kUsageTimes.empty()) {
        ZrRandUint seed(static_cast<i32>(g_kRandomizerGameplay.Draw() ^ 123459876u));
        for (size_t i = 0; i < m_pSpec->m_kUsageTimes.size(); ++i) {
            const ZrGomapUsageTimeEntry& entry = m_pSpec->m_kUsageTimes[i];
            const f32 u = f32(f64(seed.Next()) / 2147483648.0);
            f32 duration = entry.m_fMinimum + (entry.m_fMaximum - entry.m_fMinimum) * u;
            if (entry.m_bUseRealTime)
                duration *= gomap->GetGameTimeFactor();
            m_kRolled[i] = duration;
        }
    }
    if (ZrGomapBehaviour* behaviour = gomap->GetBehaviour()) {
        for (ZrLabel8 goal : m_pSpec->m_kGoals)
            behaviour->RunGoalEvent(goal, gomap, ZrGomapGoal::EVENT_ACTIVATE);
    }
    m_eStatus = STATUS_ACTIVE;
    ZrRttiArg answer;
    SetArg(answer, true);
    RunEvent(gomap, EVENT_ACTIVATE, ZrRttiType<bool>::Get(), &answer);
    return ReadArg<bool>(answer);
}

u32 ZrGomapAction::GetUsageTimeResult(f32 time) const
{
    if (m_pSpec->m_kUsageTimes.empty())
        return GOMAP_RESULT_SUCCESS;
    f32 elapsed = time - m_fActivationTime;
    for (size_t i = 0; i < m_pSpec->m_kUsageTimes.size(); ++i) {
        elapsed -= m_kRolled[i];
        if (elapsed <= 0.0f)
            return m_pSpec->m_kUsageTimes[i].m_eResult;
    }
    return m_pSpec->m_kUsageTimes.back().m_eResult;
}

u32 ZrGomapAction::Process(ZrGomap* gomap)
{
    ZrRttiArg answer;
    SetArg(answer, u32(GOMAP_RESULT_DEFAULT));
    RunEvent(gomap, EVENT_PROCESS, ZrRttiType<u32>::Get(), &answer);
    u32 result = ReadArg<u32>(answer);
    if (result == GOMAP_RESULT_DEFAULT)
        result = GetUsageTimeResult(gomap->GetTime());
    m_fValueTime = -1.0f;
    m_eStatus = STATUS_ACTIVE;
    return result;
}

bool ZrGomapAction::Terminate(ZrGomap* gomap)
{
    m_fValueTime = -1.0f;
    ZrRttiArg answer;
    SetArg(answer, true);
    RunEvent(gomap, EVENT_TERMINATE, ZrRttiType<bool>::Get(), &answer);
    return ReadArg<bool>(answer);
}

void ZrGomapAction::EndWithResult(ZrGomap* gomap, u32 result)
{
    m_fValueTime = -1.0f;
    u32 goalEvent = ZrGomapGoal::EVENT_INTERRUPTED;
    u32 event = EVENT_INTERRUPTED;
    if (result == GOMAP_RESULT_SUCCESS) {
        goalEvent = ZrGomapGoal::EVENT_FULFILLED;
        event = EVENT_SUCCEEDED;
    } else if (result == GOMAP_RESULT_FAIL) {
        goalEvent = ZrGomapGoal::EVENT_FAILED;
        event = EVENT_FAILED;
    } else if (result != GOMAP_RESULT_INTERRUPTED) {
        ZR_LOG_ERROR("Invalid action result\n");
        return;
    }
    if (ZrGomapBehaviour* behaviour = gomap->GetBehaviour()) {
        for (ZrLabel8 goal : m_pSpec->m_kGoals)
            behaviour->RunGoalEvent(goal, gomap, goalEvent);
    }
    m_eStatus = result == GOMAP_RESULT_SUCCESS ? STATUS_COMPLETED : STATUS_FAILED;
    RunEvent(gomap, event, ZrRttiType<bool>::Get(), nullptr);
}

bool ZrGomapAction::TestConditions(const ZrGomapStatusEffects& planStatus, ZrGomapStatusEffects& current) const
{
    const ZrGomapConditions& conditions = m_pSpec->m_kConditions;
    const std::vector<ZrGomapPrerequisite>& absolute = conditions.m_akPrerequisites[PREREQUISITE_TYPE_ABSOLUTE];
    return ZrEvaluatePrerequisites(absolute, planStatus) &&
           ZrEvaluatePrerequisites(conditions.m_akPrerequisites[PREREQUISITE_TYPE_RELATIVE], current) &&
           ZrEvaluatePrerequisites(absolute, current) &&
           ZrTestFilters(conditions.m_uIgnoredScopes, conditions.m_kFilters, current);
}

bool ZrGomapAction::HasModifier(ZrLabel8 name, ZrGomap* gomap) const
{
    return gomap && m_kModifiers.IsActiveByName(name, gomap->GetTime());
}

bool ZrGomapAction::HasJustBeenActivated(ZrGomap* gomap) const
{
    return gomap && m_eStatus != STATUS_INACTIVE && m_fActivationTime == gomap->GetTime();
}

bool ZrGomapAction::CallParentBool(ZrGomap* gomap, u32 event)
{
    if (!m_pHookSpec || !m_pHookSpec->m_pTemplate)
        return true;
    m_pHookSpec = m_pHookSpec->m_pTemplate;
    ZrRttiArg answer;
    SetArg(answer, true);
    CallHook(gomap, event, ZrRttiType<bool>::Get(), &answer, nullptr);
    return ReadArg<bool>(answer);
}

u32 ZrGomapAction::CallParentProcess(ZrGomap* gomap)
{
    if (!m_pHookSpec || !m_pHookSpec->m_pTemplate)
        return GOMAP_RESULT_DEFAULT;
    m_pHookSpec = m_pHookSpec->m_pTemplate;
    ZrRttiArg answer;
    SetArg(answer, u32(GOMAP_RESULT_DEFAULT));
    CallHook(gomap, EVENT_PROCESS, ZrRttiType<u32>::Get(), &answer, nullptr);
    return ReadArg<u32>(answer);
}

//-----------------------------------------------------------------------------
// Goal
//-----------------------------------------------------------------------------
namespace
{
void BuildGoal(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrGomapGoal, &ZrGomapGoal::GetLabel>(type, "GetLabel");
    ZrRttiRegisterMethod<ZrGomapGoal, &ZrGomapGoal::GetGoalInformation>(type, "GetGoalInformation");
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrGomapGoal, "ZrGomapGoal", ZrRttiObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrGomapGoal,
                     ZR_RTTI_FLAGS_NEVER_CREATED, BuildGoal)

void ZrGomapGoal::Build(const ZrGomapGoalSpec* spec, ZrGomap* gomap)
{
    m_pSpec = spec;
    m_kLabel = ZrLabel8(spec->m_strName.CStr());
    m_fDesirability = spec->m_fBaseDesirability;
    RunEvent(gomap, EVENT_INIT);
}

void ZrGomapGoal::RunModifiers(ZrGomap* gomap, u32 event)
{
    RunModifierLists(
        m_pSpec->m_kModifiers.GetFunction(event), gomap,
        [&](const ZrTimedModifierRemoval& removal) {
            if (removal.m_kName != ZrLabel8())
                gomap->GetGoalModifiers().RemoveModifier(m_kLabel, removal.m_kName);
            else
                gomap->GetGoalModifiers().RemoveModifierGroup(m_kLabel, removal.m_kGroup);
        },
        [&](ZrTimedModifier* made) { gomap->GetGoalModifiers().AddModifier(m_kLabel, made, true); });
}

bool ZrGomapGoal::RunEvent(ZrGomap* gomap, u32 event)
{
    RunModifiers(gomap, event);
    const ZrGomapScriptFunctionSlot* slot = ZrGomapHooks::GetSlot(m_pSpec->m_kResolved, event);
    if (!slot)
        return true;
    ZrRttiArg answer;
    SetArg(answer, true);
    if (!CallHookSlot(slot, m_pSpec->m_strName, gomap, this, event != EVENT_INIT, ZrRttiType<bool>::Get(), answer))
        return true;
    return ReadArg<bool>(answer);
}

bool ZrGomapGoal::End(ZrGomap* gomap, u32 event)
{
    RunEvent(gomap, EVENT_TERMINATE);
    if (event == EVENT_FAILED) {
        // What activation and calculation added goes away.
        for (u32 undone : {u32(EVENT_ACTIVATE), u32(EVENT_CALCULATE)}) {
            const ZrGomapModifiersHelper::Function* function = m_pSpec->m_kModifiers.GetFunction(undone);
            if (!function)
                continue;
            for (const ZrTimedModifierDescription& description : function->m_kDescriptions) {
                ZrTimedModifierRemoval removal;
                removal.m_kName = description.m_kName;
                removal.m_kTarget = description.m_kTarget;
                if (IsSelf(removal.m_kTarget))
                    gomap->GetGoalModifiers().RemoveModifier(m_kLabel, removal.m_kName);
                else
                    ZrGomapModifiersHelper::ExecuteRemoval(removal, gomap);
            }
        }
    }
    return RunEvent(gomap, event);
}

f32 ZrGomapGoal::ComputeDesirability(ZrGomap* gomap)
{
    f32 d = m_pSpec->m_fBaseDesirability;
    RunModifiers(gomap, EVENT_CALCULATE);
    if (const ZrGomapScriptFunctionSlot* slot = ZrGomapHooks::GetSlot(m_pSpec->m_kResolved, EVENT_CALCULATE)) {
        ZrRttiArg answer;
        if (CallHookSlot(slot, m_pSpec->m_strName, gomap, this, true, ZrRttiType<f32>::Get(), answer))
            d = ReadArg<f32>(answer);
    }
    if (const ZrGomapSchedule* schedule = gomap->GetDaySchedule()) {
        d = schedule->ApplyAt(gomap->GetDate(), m_kLabel, d);
        for (ZrLabel8 group : m_pSpec->m_kGroups) {
            if (group != m_kLabel)
                d = schedule->ApplyAt(gomap->GetDate(), group, d);
        }
    }
    d = gomap->GetGoalModifiers().ApplyForGoal(m_kLabel, m_pSpec->m_kGroups, d, gomap->GetTime());
    if (d > m_pSpec->m_fMaxDesirability)
        d = m_pSpec->m_fMaxDesirability;
    else if (d < m_pSpec->m_fMinDesirability)
        d = m_pSpec->m_fMinDesirability;
    m_fDesirability = d;
    return d;
}

void ZrGomapGoal::GetGoalInformation(ZrGomap* gomap, ZrGomapAttributesMap* attributes)
{
    if (!gomap)
        return;
    const ZrGomapScriptFunctionSlot* slot =
        ZrGomapHooks::GetSlot(m_pSpec->m_kResolved, EVENT_INFORMATION_REQUEST);
    if (!slot) {
        gomap->OnHookFailed();
        return;
    }
    ZrRttiArg args[3];
    SetArg(args[0], OwnerOf(gomap));
    SetArg(args[1], this);
    SetArg(args[2], attributes);
    ZrRttiArg answer;
    if (!slot->Call(m_pSpec->m_strName, args, 3, ZrRttiType<bool>::Get(), &answer))
        gomap->OnHookFailed();
}

//-----------------------------------------------------------------------------
// Behaviour
//-----------------------------------------------------------------------------
namespace
{
void BuildBehaviour(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrGomapBehaviour, &ZrGomapBehaviour::GetLabel>(type, "GetLabel");
    ZrRttiRegisterMethod<ZrGomapBehaviour, &ZrGomapBehaviour::InitialiseGoals>(type, "InitialiseGoals");
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrGomapBehaviour, "ZrGomapBehaviour", ZrGomapMessageReceiver, RTTI_MODULE_GAME,
                     CLASS_INDEX_ZrGomapBehaviour, ZR_RTTI_FLAGS_NEVER_CREATED, BuildBehaviour)

void ZrGomapBehaviour::Build(const ZrGomapBehaviourSpec* spec, ZrGomap* gomap)
{
    BuildHandlers(spec->m_kHandlers);
    m_pSpec = spec;
    m_kLabel = ZrLabel8(spec->m_strName.CStr());
    m_kActions.clear();
    m_kGoals.clear();
    const auto& actions = spec->m_kActions.GetEntries();
    if (actions.size() > MAX_ACTIONS)
        ZR_LOG_ERROR("Behaviour %s has more than %u actions\n", spec->m_strName.CStr(), MAX_ACTIONS);
    // Reserved: plans point at the actions.
    const size_t count = actions.size() < MAX_ACTIONS ? actions.size() : MAX_ACTIONS;
    m_kActions.resize(count);
    for (size_t i = 0; i < count; ++i)
        m_kActions[i].Build(&actions[i].second, u8(i), gomap);
    m_kGoals.resize(spec->m_kGoals.GetCount());
    for (size_t i = 0; i < m_kGoals.size(); ++i)
        m_kGoals[i].Build(&spec->m_kGoals.GetEntries()[i].second, gomap);
}

void ZrGomapBehaviour::RunStackStep(ZrGomap* gomap, u32 function, u32 goalEvent)
{
    // Self-targeted entries only carry the continue time on.
    RunModifierLists(
        m_pSpec->m_kModifiers.GetFunction(function), gomap, [](const ZrTimedModifierRemoval&) {},
        [](ZrTimedModifier*) {});
    for (ZrGomapGoal& goal : m_kGoals)
        goal.RunEvent(gomap, goalEvent);
}

void ZrGomapBehaviour::ComputeGoalDesirabilities(ZrGomap* gomap)
{
    for (ZrGomapGoal& goal : m_kGoals)
        goal.ComputeDesirability(gomap);
}

ZrGomapGoal* ZrGomapBehaviour::FindGoal(ZrLabel8 label)
{
    for (ZrGomapGoal& goal : m_kGoals) {
        if (goal.GetLabel() == label)
            return &goal;
    }
    return nullptr;
}

void ZrGomapBehaviour::RunGoalEvent(ZrLabel8 label, ZrGomap* gomap, u32 event)
{
    ZrGomapGoal* goal = FindGoal(label);
    if (!goal)
        return;
    if (event == ZrGomapGoal::EVENT_FULFILLED || event == ZrGomapGoal::EVENT_FAILED ||
        event == ZrGomapGoal::EVENT_INTERRUPTED)
        goal->End(gomap, event);
    else
        goal->RunEvent(gomap, event);
}

void ZrGomapBehaviour::InitialiseGoals(ZrGomap* gomap)
{
    for (ZrGomapGoal& goal : m_kGoals)
        goal.RunEvent(gomap, ZrGomapGoal::EVENT_INIT);
}
