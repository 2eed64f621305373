// ZrScheduledEventManager: the level component that runs the career's dated events each frame: due events run,
// are retried after their delay or dropped; completed ones stay in the calendar while a history filter names
// their type; groups of events can be ignored until a date. Its five reflected fields are saved with the level.
#pragma once

#include "ai/ZrScheduledEvents.h"
#include "scene/ZrComponent.h"

#include <map>
#include <vector>

// Event groups ignored until a date, keyed by the group label's value. Saved as a u32 count, then each entry as its
// label and date, in the map's order; a read clears the map first.
class ZrLabelDateHashMap : public std::map<u32, ZrDate>
{
public:
    ZR_RTTI_DECLARE_GENERIC_CLASS();
};

class ZrScheduledEventManager : public ZrLevelComponent
{
public:
    // Event types whose completed calendar events stay listed; duplicates allowed.
    class HistoryFilters : public std::vector<ZrString8>
    {
    public:
        ZR_RTTI_DECLARE_GENERIC_CLASS();
    };

    // A saved game that holds more filters or ignored groups than this is cut with one line.
    static constexpr u32 MAX_LIST_ENTRIES = 4096;

    ZrScheduledEventManager();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void AddScheduledEvent(ZrScheduledEventInformation* event);
    bool RemoveScheduledEvent(ZrScheduledEventInformation* event);
    // An event of the same name, type and date is waiting.
    bool HasEquivalentScheduledEvent(const ZrScheduledEventInformation* event) const;
    // The first active event of the type (exact) whose window holds now leaves the active list.
    void CompleteActiveEvent(const ZrStringBase16& type, const ZrDate& now);
    // Visible events between the two dates: active, then waiting, then completed ones; maximum 0 means none.
    u32 GetCalendarEvents(const ZrDate& first, const ZrDate& second, std::vector<ZrScheduledEventInformation*>& out,
                          u32 maximum) const;
    // The date of the first waiting event of the type, or the unset date.
    ZrDate GetScheduledEventDate(const ZrStringBase16& type) const;

    // A group already ignored keeps its date.
    void AddEventGroupToIgnoreList(ZrLabel8 group, const ZrDate& date);
    void RemoveEventGroupFromIgnoreList(ZrLabel8 group);
    bool IsEventGroupIgnored(ZrLabel8 group) const { return m_kIgnoreMap.count(group.m_uValue) != 0; }
    void AddHistoryFilter(const ZrStringBase8& type);
    void RemoveHistoryFilter(const ZrStringBase8& type);

    // One frame of event processing at the date now; the events run with the manager's owner as their run owner.
    void ProcessEvents(const ZrDate& now);
    // On the first day "Startup" within a year, then "DailyCheck" and "TransferCheck" within a day of now; the
    // last processed date becomes now.
    void ScheduleDayLists(const ZrDate& now);
    // The club grounds place their day on the clock after the components attached, so the lists scheduled at the
    // attach went by the clock's earlier date: the waiting events that can no longer run leave, and the day's lists
    // are scheduled for the placed date.
    void ScheduleDayListsForPlacedDay(const ZrDate& now);
    // ScheduleDayLists at the game date.
    bool OnTargetAttach() override;
    // ProcessEvents at the game date.
    void Update(ZrUpdateContext& context) override;
    // "DailyCheck" within a day of the last processed date; always true.
    bool UpdateScheduledDailyEvents();

    const ZrScheduledEvents& GetScheduledEvents() const { return m_kScheduledEvents; }
    const ZrScheduledEvents& GetActiveEvents() const { return m_kActiveEvents; }
    const ZrScheduledEvents& GetCompletedEvents() const { return m_kCalendarVisibleScheduledEventsCompleted; }
    const ZrDate& GetLastProcessEventDate() const { return m_kLastProcessEventDate; }

    ZrScheduledEvents m_kScheduledEvents;
    HistoryFilters m_kHistoryFilters;
    ZrScheduledEvents m_kCalendarVisibleScheduledEventsCompleted;
    // Group label value to the date until which the group is ignored.
    ZrLabelDateHashMap m_kIgnoreMap;
    ZrDate m_kLastProcessEventDate;

private:
    bool MatchesHistoryFilter(const ZrStringBase16& type) const;
    void EraseExpiredIgnores(const ZrDate& now);

    ZrScheduledEvents m_kActiveEvents;
};
