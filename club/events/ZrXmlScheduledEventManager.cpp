// ZrXmlScheduledEventManager: lists of event records and their scheduling into a level's calendar.
#include "club/events/ZrXmlScheduledEventManager.h"

#include "ai/ZrScheduledEvents.h"
#include "career/managers/ZrScheduledEventManager.h"
#include "core/ZrLogger.h"

ZrXmlScheduledEventManager& ZrXmlScheduledEventManager::Instance()
{
    static ZrXmlScheduledEventManager s_kInstance;
    return s_kInstance;
}

bool ZrXmlScheduledEventManager::AddSpecification(const LuaScheduledEventSpecification& specification)
{
    std::vector<LuaScheduledEventSpecification>& list =
        m_kLists[ZrLabel8(ZrToUtf8(specification.m_strListName)).m_uValue];
    if (list.size() >= MAX_LIST_SPECIFICATIONS) {
        ZR_LOG_ERROR("ZrXmlScheduledEventManager: the list %s is full\n", ZrToUtf8(specification.m_strListName).CStr());
        return false;
    }
    list.push_back(specification);
    return true;
}

u32 ZrXmlScheduledEventManager::ScheduleList(ZrScheduledEventManager* manager, ZrLabel8 list,
                                             const ZrDate& searchStart, const ZrDate& windowStart,
                                             const ZrDate& windowEnd,
                                             std::vector<ZrScheduledEventInformation*>* collector)
{
    (void)searchStart;
    const auto found = m_kLists.find(list.m_uValue);
    if (!manager || found == m_kLists.end() || windowEnd < windowStart)
        return 0;
    u32 created = 0;
    for (const LuaScheduledEventSpecification& spec : found->second) {
        ZrRefPtr<ZrScheduledEventInfoScriptedEntity> event = new ZrScheduledEventInfoScriptedEntity(
            windowStart, spec.m_strEventName, spec.m_kEventGroup, spec.m_bCalendarVisible, spec.m_strUserFriendlyName,
            spec.m_strEventType, windowEnd, 0, spec.m_strScriptName, spec.m_strScriptFunction,
            ZrLabel8(ZrToUtf8(spec.m_strTargetName)), ZrLabel8(ZrToUtf8(spec.m_strTargetGroup)));
        if (manager->HasEquivalentScheduledEvent(event.Get()))
            continue;
        manager->AddScheduledEvent(event.Get());
        if (collector)
            collector->push_back(event.Get());
        ++created;
    }
    return created;
}
