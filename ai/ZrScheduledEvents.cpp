// ZrScheduledEvents: the event records and the date-ordered set.
#include "ai/ZrScheduledEvents.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrDirector.h"
#include "ai/ZrGomap.h"
#include "ai/ZrGameplayScriptCall.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "app/ZrObject.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrRttiProcess.h"
#include "scene/ZrGameplayInterpreter.h"

#include <algorithm>

namespace
{
// Abstract: never created through the descriptor, only their concrete kinds are.
constexpr u16 ABSTRACT_EVENT_FLAGS = 7;

void BuildEventInformation(ZrRttiGenericClass* type)
{
    using E = ZrScheduledEventInformation;
    ZrRttiRegisterField(type, "m_Date", &E::m_Date);
    ZrRttiRegisterField(type, "m_bCalendarVisible", &E::m_bCalendarVisible);
    ZrRttiRegisterField(type, "m_strScheduledEventUserFriendlyName", &E::m_strScheduledEventUserFriendlyName);
    ZrRttiRegisterField(type, "m_strScheduledEventType", &E::m_strScheduledEventType);
    ZrRttiRegisterField(type, "m_strScheduledEventName", &E::m_strScheduledEventName);
    ZrRegisterEventLabelField(type, "m_kEventGroup", &E::m_kEventGroup);
    ZrRttiRegisterField(type, "m_kFinalAllowedRetryDate", &E::m_kFinalAllowedRetryDate);
    ZrRttiRegisterField(type, "m_RetryTimeDelay", &E::m_RetryTimeDelay);
}

void BuildEventInfoScripted(ZrRttiGenericClass* type)
{
    using E = ZrScheduledEventInfoScripted;
    ZrRttiRegisterField(type, "m_strScriptName", &E::m_strScriptName);
    ZrRttiRegisterField(type, "m_strScriptFunction", &E::m_strScriptFunction);
}

void BuildEventInfoScriptedEntity(ZrRttiGenericClass* type)
{
    using E = ZrScheduledEventInfoScriptedEntity;
    ZrRegisterEventLabelField(type, "m_kEntityLabel", &E::m_kEntityLabel);
    ZrRegisterEventLabelField(type, "m_kGroupLabel", &E::m_kGroupLabel);
}

// Each set: a u32 count, then each event through a pointer of the base type.
void WriteEventSets(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* writer = static_cast<ZrRttiSerializationProcess*>(process);
    const auto* sets = static_cast<const ZrScheduledEvents*>(data);
    for (u32 i = 0; i < count; ++i) {
        const u32 size = sets[i].GetCount();
        writer->WriteObject(ZrRttiType<u32>::Get(), &size, 1);
        for (const auto& event : sets[i].m_GroupOfEvents)
            writer->WritePointer(ZrScheduledEventInformation::GetStaticRtti(), event.Get());
    }
}

// A damaged count ends with the input: every event reads at least one record. Scripted events whose script or
// function a save could aim outside the gameplay scripts, or that their kind refuses, are dropped (logged).
void ReadEventSets(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* reader = static_cast<ZrRttiDeserializationProcess*>(process);
    auto* sets = static_cast<ZrScheduledEvents*>(data);
    for (u32 i = 0; i < count && !reader->HasFailed(); ++i) {
        ZrScheduledEvents& set = sets[i];
        set.Clear();
        u32 size = 0;
        reader->ReadObject(ZrRttiType<u32>::Get(), &size, 1);
        if (size > ZrScheduledEvents::MAX_SAVED_EVENTS) {
            reader->Reject("a scheduled event set holds too many events");
            return;
        }
        for (u32 n = 0; n < size && !reader->HasFailed(); ++n) {
            auto* event = static_cast<ZrScheduledEventInformation*>(
                reader->ReadOwnedPointer(ZrScheduledEventInformation::GetStaticRtti()));
            if (reader->HasFailed())
                return;
            if (!event) {
                reader->Reject("a scheduled event set holds a null event");
                return;
            }
            if (std::any_of(set.m_GroupOfEvents.begin(), set.m_GroupOfEvents.end(),
                            [event](const ZrRefPtr<ZrScheduledEventInformation>& held) { return held.Get() == event; })) {
                reader->Reject("a scheduled event set holds one event twice");
                return;
            }
            if (!event->AcceptLoaded())
                continue;
            set.Add(event);
        }
    }
}

void BuildEventSet(ZrRttiGenericClass* type)
{
    type->m_pWriteWalker = WriteEventSets;
    type->m_pReadWalker = ReadEventSets;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrScheduledEventInformation, "ZrScheduledEventInformation", ZrRefObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrScheduledEventInformation, ABSTRACT_EVENT_FLAGS, BuildEventInformation)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrScheduledEventInfoScripted, "ZrScheduledEventInfoScripted",
                             ZrScheduledEventInformation, RTTI_MODULE_GAME, CLASS_INDEX_ZrScheduledEventInfoScripted,
                             ABSTRACT_EVENT_FLAGS, BuildEventInfoScripted)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrScheduledEventInfoScriptedEntity, "ZrScheduledEventInfoScriptedEntity",
                             ZrScheduledEventInfoScripted, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrScheduledEventInfoScriptedEntity, 6, BuildEventInfoScriptedEntity)
ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrScheduledEvents, "ZrScheduledEvents", RTTI_MODULE_GAME,
                                  CLASS_INDEX_ZrScheduledEvents, 0, BuildEventSet)

ZrScheduledEventInformation::ZrScheduledEventInformation(const ZrDate& date, const ZrStringBase16& name,
                                                         ZrLabel8 group, bool calendarVisible,
                                                         const ZrStringBase16& userFriendlyName,
                                                         const ZrStringBase16& type,
                                                         const ZrDate& finalAllowedRetryDate, u32 retryTimeDelay)
    : m_Date(date), m_bCalendarVisible(calendarVisible), m_strScheduledEventUserFriendlyName(userFriendlyName),
      m_strScheduledEventType(type), m_strScheduledEventName(name), m_kEventGroup(group),
      m_kFinalAllowedRetryDate(finalAllowedRetryDate), m_RetryTimeDelay(retryTimeDelay)
{
}

ZrScheduledEventInfoScripted::ZrScheduledEventInfoScripted(
    const ZrDate& date, const ZrStringBase16& name, ZrLabel8 group, bool calendarVisible,
    const ZrStringBase16& userFriendlyName, const ZrStringBase16& type, const ZrDate& finalAllowedRetryDate,
    u32 retryTimeDelay, const ZrStringBase16& scriptName, const ZrStringBase16& scriptFunction)
    : ZrScheduledEventInformation(date, name, group, calendarVisible, userFriendlyName, type, finalAllowedRetryDate,
                                  retryTimeDelay),
      m_strScriptName(scriptName), m_strScriptFunction(scriptFunction)
{
}

ZrScheduledEventInfoScriptedEntity::ZrScheduledEventInfoScriptedEntity(
    const ZrDate& date, const ZrStringBase16& name, ZrLabel8 group, bool calendarVisible,
    const ZrStringBase16& userFriendlyName, const ZrStringBase16& type, const ZrDate& finalAllowedRetryDate,
    u32 retryTimeDelay, const ZrStringBase16& scriptName, const ZrStringBase16& scriptFunction, ZrLabel8 entity,
    ZrLabel8 targetGroup)
    : ZrScheduledEventInfoScripted(date, name, group, calendarVisible, userFriendlyName, type, finalAllowedRetryDate,
                                   retryTimeDelay, scriptName, scriptFunction),
      m_kEntityLabel(entity), m_kGroupLabel(targetGroup)
{
}

namespace
{
// "Function", "Table_Function" or "Table.Function": identifiers, at most one dot between two of them.
bool IsLuaIdentifier(const ZrStringBase16& text)
{
    if (text.IsEmpty())
        return false;
    u32 start = 0;
    u32 dots = 0;
    for (u32 i = 0; i < text.Length(); ++i) {
        const char16_t c = text[i];
        if (c == u'.') {
            if (++dots > 1 || i == start || i + 1 == text.Length())
                return false;
            start = i + 1;
            continue;
        }
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        if (!letter && !(i > start && c >= u'0' && c <= u'9'))
            return false;
    }
    return true;
}
} // namespace

ZrComponentsTarget* ZrScheduledEventInformation::s_pRunOwner = nullptr;

void ZrRegisterEventLabelField(ZrRttiGenericClass* type, const char* name, u32 offset)
{
    ZrRttiClass::AppendField(type, name, offset, 1, false, ZrRttiType<u32>::Get());
}

bool ZrScheduledEventInfoScriptedEntity::Trigger()
{
    ++m_uTriggerCount;
    ZrComponentsTarget* owner = GetRunOwner();
    ZrLevel* level = owner && ZrRttiClass::IsKindOf(owner->GetRtti(), ZrLevel::GetStaticRtti())
                         ? static_cast<ZrLevel*>(owner)
                         : nullptr;
    if (m_kGroupLabel == ZrLabel8("None")) {
        ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr;
        return TriggerFor(interpreter ? interpreter->GetLevelObject(m_kEntityLabel) : nullptr);
    }
    // The game director keeps the groups; it is found by its component name, as the director's layer lies above.
    ZrComponent* found = level ? level->GetComponentByName(ZrString8("GameDirector")) : nullptr;
    if (!found || !ZrRttiClass::IsKindOf(found->GetRtti(), ZrDirector::GetStaticRtti()))
        return false;
    std::vector<ZrEntity*> members;
    static_cast<ZrDirector*>(found)->GetEntitiesInGroup(m_kGroupLabel, members);
    bool any = false;
    for (ZrEntity* member : members)
        any = TriggerFor(member) || any;
    return any;
}

bool ZrScheduledEventInfoScriptedEntity::TriggerFor(ZrObject* entity) const
{
    if (!entity) {
        ZR_LOG_ERROR("%s", "Attempting to trigger an event for a NULL Entity so event will not be triggered\n");
        return false;
    }
    ZrAiAgentEntity* agent = ZrAiAgentEntity::DynamicCast(entity);
    if (!agent) {
        ZR_LOG_ERROR("%s", "Entity is not an AI Agent so event will not be triggered\n");
        return false;
    }
    // An agent without a gomap component hands nil for its planner.
    return CallEventFunction(m_strScriptName, m_strScriptFunction, agent, agent->GetGomap(), m_Date);
}

namespace
{
// Names from data reach the interpreter only as plain function names.
bool CallBoolFunction(const ZrStringBase16& scriptName, const ZrStringBase16& scriptFunction, ZrRttiArg* args,
                      u32 count)
{
    if (!IsLuaIdentifier(scriptFunction)) {
        ZR_LOG_ERROR("Scheduled event: '%s' is not a script function name\n", ZrNarrow(scriptFunction).CStr());
        return false;
    }
    ZrRefPtr<ZrScriptObject> script = ZrGameplayScript::GetScript(ZrPath(scriptName));
    if (!script) {
        ZR_LOG_ERROR("Scheduled event: the script '%s' cannot be loaded\n", ZrNarrow(scriptName).CStr());
        return false;
    }
    // Only what the gameplay script itself defines: never a base library's function ("os.execute", "print").
    if (!script->HasScriptFunction(ZrNarrow(scriptFunction).CStr())) {
        ZR_LOG_ERROR("Scheduled event: the script '%s' defines no function '%s'\n", ZrNarrow(scriptName).CStr(),
                     ZrNarrow(scriptFunction).CStr());
        return false;
    }
    ZrRttiArg result;
    bool answer = false;
    if (GameplayScriptCall(script, ZrNarrow(scriptFunction).CStr(), args, count, ZrRttiType<bool>::Get(), &result))
        answer = *static_cast<bool*>(ZrRttiArg::GetData(&result));
    ZrRttiArg::Clear(&result);
    return answer;
}
} // namespace

bool ZrScheduledEventInfoScripted::CallEventFunction(const ZrStringBase16& scriptName,
                                                     const ZrStringBase16& scriptFunction, ZrObject* entity,
                                                     ZrGomap* planner, const ZrDate& date)
{
    ZrRttiArg args[3];
    ZrRttiArg::SetResult(ZrRttiType<ZrObject*>::Get(), &args[0], &entity);
    ZrRttiArg::SetResult(ZrRttiType<ZrGomap*>::Get(), &args[1], &planner);
    // Scripts take reflected values by pointer; the date outlives the call.
    ZrDate* datePointer = const_cast<ZrDate*>(&date);
    ZrRttiArg::SetResult(ZrRttiType<ZrDate*>::Get(), &args[2], &datePointer);
    const bool answer = CallBoolFunction(scriptName, scriptFunction, args, 3);
    for (ZrRttiArg& arg : args)
        ZrRttiArg::Clear(&arg);
    return answer;
}

bool ZrScheduledEventInfoScripted::CallObjectFunction(const ZrStringBase16& scriptName,
                                                      const ZrStringBase16& scriptFunction, ZrObject* object,
                                                      const ZrRttiGenericClass* objectType, const ZrDate& date)
{
    ZrRttiArg args[2];
    ZrRttiGenericType* type = const_cast<ZrRttiGenericClass*>(objectType);
    ZrRttiArg::SetResult(type ? ZrRttiManager::GetGenericType(type) : ZrRttiType<ZrObject*>::Get(), &args[0], &object);
    ZrDate* datePointer = const_cast<ZrDate*>(&date);
    ZrRttiArg::SetResult(ZrRttiType<ZrDate*>::Get(), &args[1], &datePointer);
    const bool answer = CallBoolFunction(scriptName, scriptFunction, args, 2);
    for (ZrRttiArg& arg : args)
        ZrRttiArg::Clear(&arg);
    return answer;
}

bool ZrScheduledEventInfoScripted::IsSafe() const
{
    if (!IsLuaIdentifier(m_strScriptFunction)) {
        ZR_LOG_ERROR("Scheduled event %s: '%s' is not a script function name\n",
                     ZrNarrow(m_strScheduledEventName).CStr(), ZrNarrow(m_strScriptFunction).CStr());
        return false;
    }
    // The resolver logs the refused path itself.
    return ZrGameplayScript::ResolvePath(ZrPath(m_strScriptName)).IsValid();
}

ZrRefPtr<ZrScriptObject> ZrScheduledEventInfoScripted::GetScript() const
{
    return ZrGameplayScript::GetScript(ZrPath(m_strScriptName));
}

void ZrScheduledEvents::Add(ZrScheduledEventInformation* event)
{
    if (!event)
        return;
    // After every event of the same date.
    auto at = m_GroupOfEvents.begin();
    while (at != m_GroupOfEvents.end() && (*at)->m_Date <= event->m_Date)
        ++at;
    m_GroupOfEvents.insert(at, ZrRefPtr<ZrScheduledEventInformation>(event));
}

bool ZrScheduledEvents::Remove(ZrScheduledEventInformation* event)
{
    for (auto at = m_GroupOfEvents.begin(); at != m_GroupOfEvents.end(); ++at) {
        if (at->Get() == event) {
            m_GroupOfEvents.erase(at);
            return true;
        }
    }
    return false;
}
