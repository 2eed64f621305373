// ZrXmlScheduledEventManager: the process's lists of scheduled-event records, turned into scheduled events of
// a level's ZrScheduledEventManager on request. For now records are added by code (the reader of the
// events folder comes later), every one is an entity event, and it falls due at the start of the requested window.
#pragma once

#include "core/ZrDate.h"
#include "core/ZrLabel.h"
#include "core/ZrString.h"

#include <map>
#include <vector>

class ZrScheduledEventInformation;
class ZrScheduledEventManager;

class ZrXmlScheduledEventManager
{
public:
    struct LuaScheduledEventSpecification
    {
        ZrString16 m_strListName;
        ZrString16 m_strEventName;
        ZrLabel8 m_kEventGroup;
        bool m_bCalendarVisible = false;
        ZrString16 m_strUserFriendlyName;
        ZrString16 m_strEventType;
        ZrString16 m_strScriptName;
        ZrString16 m_strScriptFunction;
        // The entity the event runs for, by name, else the group.
        ZrString16 m_strTargetName;
        ZrString16 m_strTargetGroup;
    };

    // A list holding more event records than this takes no more.
    static constexpr u32 MAX_LIST_SPECIFICATIONS = 1024;

    static ZrXmlScheduledEventManager& Instance();

    // Appends the event record to the list it names; false (logged) once the list is full.
    bool AddSpecification(const LuaScheduledEventSpecification& specification);
    void Clear() { m_kLists.clear(); }
    // Each event record of the list becomes an event of the manager dated the window start, unless the manager
    // holds an equal one; the created events are appended to the collector. The number created.
    u32 ScheduleList(ZrScheduledEventManager* manager, ZrLabel8 list, const ZrDate& searchStart,
                     const ZrDate& windowStart, const ZrDate& windowEnd,
                     std::vector<ZrScheduledEventInformation*>* collector);

private:
    std::map<u32, std::vector<LuaScheduledEventSpecification>> m_kLists;
};
