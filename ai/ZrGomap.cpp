// ZrGomap: the planner's goal modifiers, status effects, activity flags and received messages.
#include "ai/ZrGomap.h"

#include "ai/ZrGomapSchedule.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

#include <algorithm>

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

void BuildGomap(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrGomap, &ZrGomap::HasStatusEffect>(type, "HasStatusEffect");
    ZrRttiRegisterMethod<ZrGomap, &ZrGomap::GetAttributes>(type, "GetAttributesMap");
    ZrRttiRegisterMethod<ZrGomap, &ZrGomap::GetObjectsFactory>(type, "GetObjectsFactory");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGomap, "ZrGomap", ZrRefObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrGomap, GOMAP_FLAGS,
                             BuildGomap)

ZrGomap::ZrGomap(const char* name) : m_strName(name), m_kFactory(this), m_kAttributes(new ZrGomapAttributesMap()) {}

ZrGomap::~ZrGomap() = default;

void ZrGomap::Start(const ZrObject* owner, f32 time, ZrLabel8 behaviour)
{
    m_fStartTime = time;
    m_pOwner = owner;
    m_kBehaviour = behaviour;
    m_bStarted = true;
}

void ZrGomap::PushBehaviour(ZrLabel8 behaviour, u32 actionResult)
{
    if (HasBehaviour())
        m_kBehavioursBelow.push_back(m_kBehaviour);
    m_kBehaviour = behaviour;
    m_uLastActionResult = actionResult;
}

void ZrGomap::PopBehaviour(u32 actionResult)
{
    m_uLastActionResult = actionResult;
    if (m_kBehavioursBelow.empty()) {
        m_kBehaviour = ZrLabel8();
        return;
    }
    m_kBehaviour = m_kBehavioursBelow.back();
    m_kBehavioursBelow.pop_back();
}

void ZrGomap::PushSchedule(ZrLabel8 schedule)
{
    if (m_kSchedule != ZrLabel8())
        m_kSchedulesBelow.push_back(m_kSchedule);
    m_kSchedule = schedule;
}

const ZrGomapSchedule* ZrGomap::GetActiveSchedule() const
{
    return m_kSchedule == ZrLabel8() ? nullptr : ZrGomapSchedulesLibrary::Get().Find(m_kSchedule);
}

void ZrGomap::PopSchedule()
{
    if (m_kSchedulesBelow.empty()) {
        m_kSchedule = ZrLabel8();
        return;
    }
    m_kSchedule = m_kSchedulesBelow.back();
    m_kSchedulesBelow.pop_back();
}

void ZrGomap::Initialise(const ZrDate& date, const ZrObject* owner, f32 time, ZrLabel8 behaviour)
{
    m_kBehavioursBelow.clear();
    m_kInitialiseDate = date;
    m_fInitialiseTime = time;
    m_fStartTime = time;
    m_pOwner = owner;
    m_bStarted = true;
    SetBehaviour(behaviour);
    ClearStatus();
    Restart();
    ++m_uInitialisations;
}

void ZrGomap::AddStatusEffect(ZrLabel8 label, bool flag, u32 kind)
{
    // The kind is the scope: the agent's own (2) or a place's (3); anything else is the agent's own.
    const u32 scope = kind == STATUS_EFFECT_SCOPE_PLACE ? STATUS_EFFECT_SCOPE_PLACE : STATUS_EFFECT_SCOPE_GOMAP;
    m_akStatus[scope].SetEffect(ZrGomapStatusEffect{label, flag, false, scope});
}

void ZrGomap::SetStatusEffect(ZrLabel8 label, bool value)
{
    m_akStatus[STATUS_EFFECT_SCOPE_GOMAP].SetEffect(
        ZrGomapStatusEffect{label, value, false, STATUS_EFFECT_SCOPE_GOMAP});
}

bool ZrGomap::RemoveStatusEffect(ZrLabel8 label)
{
    ZrGomapStatusEffects& own = m_akStatus[STATUS_EFFECT_SCOPE_GOMAP];
    ZrGomapStatusEffect found;
    if (!own.GetEffect(label, found))
        return false;
    own.RemoveEffect(label);
    return true;
}

bool ZrGomap::HasStatusEffect(ZrLabel8 label) const
{
    // The last scope that holds the label decides, as in the combined status.
    if (m_kWorldStatus) {
        ZrGomapStatusEffect effect;
        if (m_kWorldStatus->GetStatus().GetEffect(label, effect))
            return effect.m_bValue;
    }
    for (u32 scope = STATUS_EFFECT_SCOPE_WORLD; scope-- > 0;) {
        ZrGomapStatusEffect effect;
        if (m_akStatus[scope].GetEffect(label, effect))
            return effect.m_bValue;
    }
    return false;
}

ZrGomapStatusEffects* ZrGomap::GetScopeStatus(u32 scope)
{
    return scope < STATUS_EFFECT_SCOPE_WORLD ? &m_akStatus[scope] : nullptr;
}

const ZrGomapStatusEffects* ZrGomap::GetScopeStatus(u32 scope) const
{
    return scope < STATUS_EFFECT_SCOPE_WORLD ? &m_akStatus[scope] : nullptr;
}

ZrGomapStatusEffects ZrGomap::GetCombinedStatus() const
{
    ZrGomapStatusEffects combined;
    for (const ZrGomapStatusEffects& status : m_akStatus)
        combined.MergeEffects(status);
    if (m_kWorldStatus)
        combined.MergeEffects(m_kWorldStatus->GetStatus());
    return combined;
}

void ZrGomap::ClearStatus()
{
    for (ZrGomapStatusEffects& status : m_akStatus)
        status.ClearEffects();
}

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

bool ZrGomap::ReceiveMessage(const ZrObject* sender, ZrLabel8 message, ZrGomapAttributesMap* data, f32 time)
{
    if (m_kReceived.size() >= MAX_KEPT_MESSAGES)
        m_kReceived.erase(m_kReceived.begin());
    m_kReceived.push_back(ReceivedMessage{message, sender, ZrRefPtr<ZrGomapAttributesMap>(data), time});
    return false;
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
