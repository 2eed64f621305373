// ZrScheduledEventManager: the waiting, active and completed event sets and the per-frame processing.
#include "career/managers/ZrScheduledEventManager.h"

#include "app/ZrGameClassIndex.h"
#include "club/events/ZrXmlScheduledEventManager.h"
#include "core/ZrLogger.h"
#include "data/ZrDataServiceHolder.h"
#include "game/flow/ZrPhaseDirector.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiProcess.h"

#include <algorithm>

namespace
{
constexpr u16 SCHEDULED_EVENT_MANAGER_FLAGS = 6;

char FoldCase(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char>(c - u'A' + 'a') : static_cast<char>(c);
}

// The 16-bit type against an 8-bit filter, ignoring ASCII case.
bool EqualsNoCase(const ZrStringBase16& type, const ZrStringBase8& filter)
{
    if (type.Length() != filter.Length())
        return false;
    for (u32 i = 0; i < type.Length(); ++i) {
        if (type[i] > 0x7F || FoldCase(type[i]) != FoldCase(char16_t(u8(filter[i]))))
            return false;
    }
    return true;
}
void WriteIgnoreMaps(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* writer = static_cast<ZrRttiSerializationProcess*>(process);
    const auto* maps = static_cast<const ZrLabelDateHashMap*>(data);
    for (u32 i = 0; i < count; ++i) {
        const u32 size = static_cast<u32>(maps[i].size());
        writer->WriteObject(ZrRttiType<u32>::Get(), &size, 1);
        for (const auto& [label, date] : maps[i]) {
            writer->WriteObject(ZrRttiType<u32>::Get(), &label, 1);
            writer->WriteObject(ZrDate::GetStaticRtti(), &date, 1);
        }
    }
}

void ReadIgnoreMaps(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* reader = static_cast<ZrRttiDeserializationProcess*>(process);
    auto* maps = static_cast<ZrLabelDateHashMap*>(data);
    for (u32 i = 0; i < count && !reader->HasFailed(); ++i) {
        maps[i].clear();
        u32 size = 0;
        reader->ReadObject(ZrRttiType<u32>::Get(), &size, 1);
        if (size > ZrScheduledEventManager::MAX_LIST_ENTRIES) {
            reader->Reject("the ignored event groups are too many");
            return;
        }
        for (u32 n = 0; n < size && !reader->HasFailed(); ++n) {
            u32 label = 0;
            reader->ReadObject(ZrRttiType<u32>::Get(), &label, 1);
            if (reader->HasFailed())
                return;
            // A label already read is found again, its date read into it.
            ZrDate& date = maps[i].emplace(label, ZrDate()).first->second;
            reader->ReadObject(ZrDate::GetStaticRtti(), &date, 1);
        }
    }
}

void WriteHistoryFilters(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* writer = static_cast<ZrRttiSerializationProcess*>(process);
    const auto* lists = static_cast<const ZrScheduledEventManager::HistoryFilters*>(data);
    for (u32 i = 0; i < count; ++i) {
        const u32 size = static_cast<u32>(lists[i].size());
        writer->WriteObject(ZrRttiType<u32>::Get(), &size, 1);
        for (const ZrString8& filter : lists[i])
            writer->WriteObject(ZrRttiType<ZrString8>::Get(), &filter, 1);
    }
}

void ReadHistoryFilters(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* reader = static_cast<ZrRttiDeserializationProcess*>(process);
    auto* lists = static_cast<ZrScheduledEventManager::HistoryFilters*>(data);
    for (u32 i = 0; i < count && !reader->HasFailed(); ++i) {
        lists[i].clear();
        u32 size = 0;
        reader->ReadObject(ZrRttiType<u32>::Get(), &size, 1);
        if (size > ZrScheduledEventManager::MAX_LIST_ENTRIES) {
            reader->Reject("the history filters are too many");
            return;
        }
        for (u32 n = 0; n < size && !reader->HasFailed(); ++n) {
            ZrString8 filter;
            reader->ReadObject(ZrRttiType<ZrString8>::Get(), &filter, 1);
            if (!reader->HasFailed())
                lists[i].push_back(filter);
        }
    }
}

void BuildIgnoreMap(ZrRttiGenericClass* type)
{
    type->m_pWriteWalker = WriteIgnoreMaps;
    type->m_pReadWalker = ReadIgnoreMaps;
}

void BuildHistoryFilters(ZrRttiGenericClass* type)
{
    type->m_pWriteWalker = WriteHistoryFilters;
    type->m_pReadWalker = ReadHistoryFilters;
}

constexpr i64 SCHEDULE_DAY_SECONDS = 86400;
constexpr i64 SCHEDULE_YEAR_SECONDS = 31536000;

ZrDate CurrentDate()
{
    ZrDate now;
    if (ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState())
        game->GetCurrentDate(&now);
    return now;
}

ZrDate Moved(ZrDate date, i64 seconds)
{
    date.AddDifference(ZrDateDifference(seconds));
    return date;
}

void BuildScheduledEventManager(ZrRttiGenericClass* type)
{
    using M = ZrScheduledEventManager;
    ZrRttiRegisterMethod<M, &M::UpdateScheduledDailyEvents>(type, "UpdateScheduledDailyEvents");
    ZrRttiRegisterField(type, "m_kScheduledEvents", &M::m_kScheduledEvents);
    ZrRttiRegisterField(type, "m_kHistoryFilters", &M::m_kHistoryFilters);
    ZrRttiRegisterField(type, "m_kCalendarVisibleScheduledEventsCompleted",
                        &M::m_kCalendarVisibleScheduledEventsCompleted);
    ZrRttiRegisterField(type, "m_kIgnoreMap", &M::m_kIgnoreMap);
    ZrRttiRegisterField(type, "m_kLastProcessEventDate", &M::m_kLastProcessEventDate);
}
} // namespace

ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrLabelDateHashMap, "ZrLabelDateHashMap", RTTI_MODULE_GAME,
                                  CLASS_INDEX_ZrLabelDateHashMap, 0, BuildIgnoreMap)
ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrScheduledEventManager::HistoryFilters, "ZrScheduledEventManager::HistoryFilters",
                                  RTTI_MODULE_GAME, CLASS_INDEX_ZrScheduledEventManager_HistoryFilters, 0,
                                  BuildHistoryFilters)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrScheduledEventManager, "ZrScheduledEventManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrScheduledEventManager, SCHEDULED_EVENT_MANAGER_FLAGS,
                             BuildScheduledEventManager)

ZrScheduledEventManager::ZrScheduledEventManager()
{
    SetName(ZrString8("ScheduledEventManager"));
}

bool ZrScheduledEventManager::OnTargetAttach()
{
    ScheduleDayLists(CurrentDate());
    return ZrLevelComponent::OnTargetAttach();
}

void ZrScheduledEventManager::ScheduleDayLists(const ZrDate& now)
{
    ZrXmlScheduledEventManager& lists = ZrXmlScheduledEventManager::Instance();
    lists.EnsureLoaded();
    const ZrPhaseDirector* phases = ZrPhaseDirector::FindInLevel(GetOwner());
    if (phases && phases->IsFirstPhase())
        lists.ScheduleList(this, ZrLabel8("Startup"), now, now, Moved(now, SCHEDULE_YEAR_SECONDS), nullptr);
    for (const char* list : {"DailyCheck", "TransferCheck"})
        lists.ScheduleList(this, ZrLabel8(list), now, Moved(now, -SCHEDULE_DAY_SECONDS),
                           Moved(now, SCHEDULE_DAY_SECONDS), nullptr);
    m_kLastProcessEventDate = now;
}

void ZrScheduledEventManager::ScheduleDayListsForPlacedDay(const ZrDate& now)
{
    std::vector<ZrRefPtr<ZrScheduledEventInformation>> stale;
    for (const auto& event : m_kScheduledEvents.m_GroupOfEvents)
        if (event->m_kFinalAllowedRetryDate < now)
            stale.push_back(event);
    for (const auto& event : stale)
        m_kScheduledEvents.Remove(event.Get());
    ScheduleDayLists(now);
}

void ZrScheduledEventManager::Update(ZrUpdateContext&)
{
    ProcessEvents(CurrentDate());
}

bool ZrScheduledEventManager::UpdateScheduledDailyEvents()
{
    const ZrDate day = m_kLastProcessEventDate;
    ZrXmlScheduledEventManager::Instance().ScheduleList(this, ZrLabel8("DailyCheck"), day,
                                                        Moved(day, -SCHEDULE_DAY_SECONDS),
                                                        Moved(day, SCHEDULE_DAY_SECONDS), nullptr);
    return true;
}

void ZrScheduledEventManager::AddScheduledEvent(ZrScheduledEventInformation* event)
{
    m_kScheduledEvents.Add(event);
}

bool ZrScheduledEventManager::RemoveScheduledEvent(ZrScheduledEventInformation* event)
{
    return m_kScheduledEvents.Remove(event);
}

bool ZrScheduledEventManager::HasEquivalentScheduledEvent(const ZrScheduledEventInformation* event) const
{
    if (!event)
        return false;
    for (const auto& waiting : m_kScheduledEvents.m_GroupOfEvents) {
        if (waiting->m_Date == event->m_Date && waiting->m_strScheduledEventName == event->m_strScheduledEventName &&
            waiting->m_strScheduledEventType == event->m_strScheduledEventType)
            return true;
    }
    return false;
}

void ZrScheduledEventManager::CompleteActiveEvent(const ZrStringBase16& type, const ZrDate& now)
{
    for (const auto& active : m_kActiveEvents.m_GroupOfEvents) {
        if (active->m_strScheduledEventType == type && active->m_Date < now && now < active->m_kFinalAllowedRetryDate) {
            m_kActiveEvents.Remove(active.Get());
            return;
        }
    }
}

u32 ZrScheduledEventManager::GetCalendarEvents(const ZrDate& first, const ZrDate& second,
                                               std::vector<ZrScheduledEventInformation*>& out, u32 maximum) const
{
    const ZrDate low = first < second ? first : second;
    const ZrDate high = first < second ? second : first;
    u32 count = 0;
    const ZrScheduledEvents* passes[] = {&m_kActiveEvents, &m_kScheduledEvents,
                                         &m_kCalendarVisibleScheduledEventsCompleted};
    for (const ZrScheduledEvents* pass : passes) {
        for (const auto& event : pass->m_GroupOfEvents) {
            if (maximum != 0 && count >= maximum)
                return count;
            if (event->m_Date > high)
                break;
            if (event->m_kFinalAllowedRetryDate > low && event->m_bCalendarVisible) {
                out.push_back(event.Get());
                ++count;
            }
        }
    }
    return count;
}

ZrDate ZrScheduledEventManager::GetScheduledEventDate(const ZrStringBase16& type) const
{
    for (const auto& event : m_kScheduledEvents.m_GroupOfEvents) {
        if (event->m_strScheduledEventType == type)
            return event->m_Date;
    }
    return ZrDate();
}

void ZrScheduledEventManager::AddEventGroupToIgnoreList(ZrLabel8 group, const ZrDate& date)
{
    if (m_kIgnoreMap.size() >= MAX_LIST_ENTRIES && !IsEventGroupIgnored(group)) {
        ZR_LOG_ERROR("Scheduled events: more than %u ignored groups\n", MAX_LIST_ENTRIES);
        return;
    }
    m_kIgnoreMap.emplace(group.m_uValue, date);
}

void ZrScheduledEventManager::RemoveEventGroupFromIgnoreList(ZrLabel8 group)
{
    m_kIgnoreMap.erase(group.m_uValue);
}

void ZrScheduledEventManager::AddHistoryFilter(const ZrStringBase8& type)
{
    if (m_kHistoryFilters.size() >= MAX_LIST_ENTRIES) {
        ZR_LOG_ERROR("Scheduled events: more than %u history filters\n", MAX_LIST_ENTRIES);
        return;
    }
    m_kHistoryFilters.emplace_back(type);
}

void ZrScheduledEventManager::RemoveHistoryFilter(const ZrStringBase8& type)
{
    auto& completed = m_kCalendarVisibleScheduledEventsCompleted.m_GroupOfEvents;
    completed.erase(std::remove_if(completed.begin(), completed.end(),
                                   [&](const ZrRefPtr<ZrScheduledEventInformation>& event) {
                                       return EqualsNoCase(event->m_strScheduledEventType, type);
                                   }),
                    completed.end());
    m_kHistoryFilters.erase(std::remove_if(m_kHistoryFilters.begin(), m_kHistoryFilters.end(),
                                           [&](const ZrString8& filter) { return filter == type; }),
                            m_kHistoryFilters.end());
}

bool ZrScheduledEventManager::MatchesHistoryFilter(const ZrStringBase16& type) const
{
    for (const ZrString8& filter : m_kHistoryFilters) {
        if (EqualsNoCase(type, filter))
            return true;
    }
    return false;
}

void ZrScheduledEventManager::EraseExpiredIgnores(const ZrDate& now)
{
    for (auto at = m_kIgnoreMap.begin(); at != m_kIgnoreMap.end();) {
        if (at->second < now)
            at = m_kIgnoreMap.erase(at);
        else
            ++at;
    }
}

void ZrScheduledEventManager::ProcessEvents(const ZrDate& now)
{
    // Events run one level at a time, on the main thread.
    struct RunOwnerScope
    {
        explicit RunOwnerScope(ZrComponentsTarget* owner) { ZrScheduledEventInformation::SetRunOwner(owner); }
        ~RunOwnerScope() { ZrScheduledEventInformation::SetRunOwner(nullptr); }
    } scope(GetOwner());
    for (const auto& active : m_kActiveEvents.m_GroupOfEvents) {
        if (active->m_kFinalAllowedRetryDate < now) {
            ZrRefPtr<ZrScheduledEventInformation> leaving(active.Get());
            m_kActiveEvents.Remove(leaving.Get());
            if (MatchesHistoryFilter(leaving->m_strScheduledEventType))
                m_kCalendarVisibleScheduledEventsCompleted.Add(leaving.Get());
            break;
        }
    }

    // Each event runs at most once a frame: a retry that comes due again within the frame waits for the next one.
    std::vector<ZrScheduledEventInformation*> tried;
    while (!m_kScheduledEvents.IsEmpty()) {
        ZrRefPtr<ZrScheduledEventInformation> event(m_kScheduledEvents.GetFirst());
        if (event->m_Date > now || std::find(tried.begin(), tried.end(), event.Get()) != tried.end()) {
            m_kLastProcessEventDate = now;
            return;
        }
        m_kLastProcessEventDate = event->m_Date;
        if (now > event->m_kFinalAllowedRetryDate || IsEventGroupIgnored(event->m_kEventGroup)) {
            m_kScheduledEvents.Remove(event.Get());
        } else if (event->Trigger()) {
            m_kScheduledEvents.Remove(event.Get());
            if (event->m_bCalendarVisible)
                m_kActiveEvents.Add(event.Get());
        } else {
            m_kScheduledEvents.Remove(event.Get());
            // A delay of 0 would come due again at once: the event is dropped instead of retried without end.
            if (event->m_RetryTimeDelay != 0) {
                ZrDate next = event->m_Date;
                next.AddDifference(ZrDateDifference(static_cast<i64>(event->m_RetryTimeDelay)));
                if (!(next > event->m_kFinalAllowedRetryDate)) {
                    event->m_Date = next;
                    m_kScheduledEvents.Add(event.Get());
                    tried.push_back(event.Get());
                }
            }
        }
        EraseExpiredIgnores(now);
    }
}
