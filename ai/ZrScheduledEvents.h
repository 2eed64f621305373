// ZrScheduledEvents: dated career events (ZrScheduledEventInformation), those a gameplay script function carries out
// (ZrScheduledEventInfoScripted), and the set that keeps them in date order. All three are reflected: a saved set
// writes each event through a pointer, so the concrete kinds of event read back as what they were.
#pragma once

#include "core/ZrDate.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrScriptObject.h"

#include <vector>

class ZrComponentsTarget;
class ZrObject;
class ZrGomap;
class ZrRttiArg;
class ZrRttiGenericClass;

// A label field of an event kind: the label type carries no fields of its own, so the field is streamed as its
// 32-bit value.
void ZrRegisterEventLabelField(ZrRttiGenericClass* type, const char* name, u32 offset);
template <class T>
void ZrRegisterEventLabelField(ZrRttiGenericClass* type, const char* name, ZrLabel8 T::*member)
{
    alignas(T) static unsigned char probe[sizeof(T)];
    T* object = reinterpret_cast<T*>(probe);
    ZrRegisterEventLabelField(type, name,
                              static_cast<u32>(reinterpret_cast<unsigned char*>(&(object->*member)) - probe));
}

class ZrScheduledEventInformation : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    // Both dates unset, empty texts, not visible, no retry delay.
    ZrScheduledEventInformation() = default;
    ZrScheduledEventInformation(const ZrDate& date, const ZrStringBase16& name, ZrLabel8 group, bool calendarVisible,
                                const ZrStringBase16& userFriendlyName, const ZrStringBase16& type,
                                const ZrDate& finalAllowedRetryDate, u32 retryTimeDelay);

    // Carries the event out; false when it could not run now.
    virtual bool Trigger() = 0;
    // A saved event just read: false drops it (the event logs why). Kinds may refresh what the save cannot be
    // trusted with.
    virtual bool AcceptLoaded() { return true; }

    // The owner of the manager whose events are running, for the events that look for their level; null outside.
    static ZrComponentsTarget* GetRunOwner() { return s_pRunOwner; }
    static void SetRunOwner(ZrComponentsTarget* owner) { s_pRunOwner = owner; }

    ZrDate m_Date;
    bool m_bCalendarVisible = false;
    ZrString16 m_strScheduledEventUserFriendlyName;
    ZrString16 m_strScheduledEventType;
    ZrString16 m_strScheduledEventName;
    ZrLabel8 m_kEventGroup;
    ZrDate m_kFinalAllowedRetryDate;
    // Seconds.
    u32 m_RetryTimeDelay = 0;

private:
    static ZrComponentsTarget* s_pRunOwner;
};

class ZrScheduledEventInfoScripted : public ZrScheduledEventInformation
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    ZrScheduledEventInfoScripted() = default;
    ZrScheduledEventInfoScripted(const ZrDate& date, const ZrStringBase16& name, ZrLabel8 group, bool calendarVisible,
                                 const ZrStringBase16& userFriendlyName, const ZrStringBase16& type,
                                 const ZrDate& finalAllowedRetryDate, u32 retryTimeDelay,
                                 const ZrStringBase16& scriptName, const ZrStringBase16& scriptFunction);

    // Whether the script lies inside the gameplay scripts folder and the function is a Lua identifier; logs once
    // when not. Events read from data or saves that fail are dropped.
    bool IsSafe() const;
    bool AcceptLoaded() override { return IsSafe(); }
    // The gameplay script of m_strScriptName; null when it is refused or cannot be loaded.
    ZrRefPtr<ZrScriptObject> GetScript() const;
    // Calls the function of the script with (entity, planner, the event's date), either object may be null; the
    // function's boolean answer, false when the script or the call fails.
    static bool CallEventFunction(const ZrStringBase16& scriptName, const ZrStringBase16& scriptFunction,
                                  ZrObject* entity, ZrGomap* planner, const ZrDate& date);
    // Calls the function with (object typed as the given class, the date); the function's boolean answer, false
    // when the script or the call fails.
    static bool CallObjectFunction(const ZrStringBase16& scriptName, const ZrStringBase16& scriptFunction,
                                   ZrObject* object, const ZrRttiGenericClass* objectType, const ZrDate& date);

    ZrString16 m_strScriptName;
    ZrString16 m_strScriptFunction;
};

// A scripted event for an entity of the level: with the group label of "None" the level entity of its entity label,
// otherwise every entity of its group, as the game director lists them. The function runs once per AI agent with
// (agent, planner, the event's date); the planner is nil until agents have one. It counts its triggers.
class ZrScheduledEventInfoScriptedEntity : public ZrScheduledEventInfoScripted
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    ZrScheduledEventInfoScriptedEntity() = default;
    ZrScheduledEventInfoScriptedEntity(const ZrDate& date, const ZrStringBase16& name, ZrLabel8 group,
                                       bool calendarVisible, const ZrStringBase16& userFriendlyName,
                                       const ZrStringBase16& type, const ZrDate& finalAllowedRetryDate,
                                       u32 retryTimeDelay, const ZrStringBase16& scriptName,
                                       const ZrStringBase16& scriptFunction, ZrLabel8 entity, ZrLabel8 targetGroup);

    bool Trigger() override;
    // The function's answer for one entity; false (logged) for no entity or one that is no AI agent.
    bool TriggerFor(ZrObject* entity) const;

    ZrLabel8 m_kEntityLabel;
    ZrLabel8 m_kGroupLabel;
    u32 m_uTriggerCount = 0;
};

// Events in date order, equal dates in insertion order; the set holds one reference on each.
class ZrScheduledEvents
{
public:
    ZR_RTTI_DECLARE_GENERIC_CLASS();
    // A saved set holding more events than this is refused.
    static constexpr u32 MAX_SAVED_EVENTS = 65536;

    void Add(ZrScheduledEventInformation* event);
    // That very event; false when it is not in the set.
    bool Remove(ZrScheduledEventInformation* event);
    void Clear() { m_GroupOfEvents.clear(); }
    u32 GetCount() const { return static_cast<u32>(m_GroupOfEvents.size()); }
    bool IsEmpty() const { return m_GroupOfEvents.empty(); }
    ZrScheduledEventInformation* GetFirst() const { return m_GroupOfEvents.empty() ? nullptr : m_GroupOfEvents[0].Get(); }
    ZrScheduledEventInformation* GetAt(u32 index) const
    {
        return index < m_GroupOfEvents.size() ? m_GroupOfEvents[index].Get() : nullptr;
    }

    std::vector<ZrRefPtr<ZrScheduledEventInformation>> m_GroupOfEvents;
};
