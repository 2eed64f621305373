// ZrScheduledEventManager_test: date order, retries, ignored groups, history filters, the calendar and the saved
// fields.
#include "career/managers/ZrScheduledEventManager.h"

#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestRttiStream.h"

#include <gtest/gtest.h>

namespace
{
class CountingEvent : public ZrScheduledEventInformation
{
public:
    CountingEvent(const ZrDate& date, const char16_t* type, bool runs, u32 delay, const ZrDate& finalDate,
                  bool visible = true, ZrLabel8 group = ZrLabel8())
        : ZrScheduledEventInformation(date, ZrConstString16(u"name"), group, visible, ZrConstString16(u"friendly"),
                                      ZrConstString16(type), finalDate, delay),
          m_bRuns(runs)
    {
    }
    bool Trigger() override
    {
        ++m_uTriggers;
        return m_bRuns;
    }
    bool m_bRuns;
    u32 m_uTriggers = 0;
};

class ScriptedEvent : public ZrScheduledEventInfoScripted
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    ScriptedEvent() = default;
    using ZrScheduledEventInfoScripted::ZrScheduledEventInfoScripted;
    bool Trigger() override { return true; }
};

} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ScriptedEvent, "ZrScheduledEventTestScripted", ZrScheduledEventInfoScripted,
                             RTTI_MODULE_GAME, 730, 6, nullptr)

namespace
{
ZrDate At(u32 day, u32 hour)
{
    ZrDate date(2027, ZrDate::MARCH, day);
    date.SetHour(hour);
    return date;
}
} // namespace

TEST(ZrScheduledEvents, EqualDatesKeepInsertionOrderAndRemoveFindsThatEvent)
{
    ZrRefPtr<CountingEvent> a(new CountingEvent(At(2, 9), u"A", true, 0, At(3, 0)));
    ZrRefPtr<CountingEvent> b(new CountingEvent(At(2, 9), u"B", true, 0, At(3, 0)));
    ZrRefPtr<CountingEvent> early(new CountingEvent(At(1, 9), u"E", true, 0, At(3, 0)));
    ZrRefPtr<CountingEvent> absent(new CountingEvent(At(2, 9), u"X", true, 0, At(3, 0)));
    ZrScheduledEvents set;
    set.Add(a.Get());
    set.Add(b.Get());
    set.Add(early.Get());
    ASSERT_EQ(set.GetCount(), 3u);
    EXPECT_EQ(set.GetAt(0), early.Get());
    EXPECT_EQ(set.GetAt(1), a.Get());
    EXPECT_EQ(set.GetAt(2), b.Get());
    EXPECT_FALSE(set.Remove(absent.Get()));
    EXPECT_EQ(set.GetCount(), 3u);
    EXPECT_TRUE(set.Remove(b.Get()));
    EXPECT_EQ(set.GetAt(1), a.Get());
    EXPECT_EQ(set.GetCount(), 2u);
}

TEST(ZrScheduledEvents, ScriptedEventsStayInsideTheScriptsFolder)
{
    ZrLogger::Create();
    struct Row
    {
        const char16_t* m_pScript;
        const char16_t* m_pFunction;
        bool m_bSafe;
    };
    const Row rows[] = {
        {u"Events/Daily.lua", u"OnDailyCheck", true},   {u"Events/Daily.lua", u"_run2", true},
        {u"../Daily.lua", u"Run", false},               {u"/etc/Daily.lua", u"Run", false},
        {u"Events/../../x.lua", u"Run", false},         {u"Events/Daily.lua", u"2run", false},
        {u"Events/Daily.lua", u"Daily.Run", true},      {u"Events/Daily.lua", u"", false},
        {u"Events/Daily.lua", u"a.b.c", false},         {u"Events/Daily.lua", u"Daily.", false},
        {u"Events/Daily.lua", u".Run", false},          {u"Events/Daily.lua", u"os.execute()", false},
    };
    for (const Row& row : rows) {
        ScriptedEvent event(At(1, 9), ZrConstString16(u"n"), ZrLabel8(), true, ZrConstString16(u"f"),
                            ZrConstString16(u"t"), At(2, 9), 0, ZrConstString16(row.m_pScript),
                            ZrConstString16(row.m_pFunction));
        EXPECT_EQ(event.IsSafe(), row.m_bSafe) << ZrNarrow(ZrConstString16(row.m_pScript)).CStr() << " "
                                               << ZrNarrow(ZrConstString16(row.m_pFunction)).CStr();
    }
}

TEST(ZrScheduledEventManager, RetriesHourlyUntilTheFinalDateThenDrops)
{
    ZrScheduledEventManager manager;
    ZrRefPtr<CountingEvent> event(new CountingEvent(At(1, 9), u"T", false, 3600, At(1, 12)));
    manager.AddScheduledEvent(event.Get());
    // Due at 9, 10, 11 and 12; the retry at 13 lies past the final date.
    for (u32 hour = 9; hour <= 14; ++hour)
        manager.ProcessEvents(At(1, hour));
    EXPECT_EQ(event->m_uTriggers, 4u);
    EXPECT_TRUE(manager.GetScheduledEvents().IsEmpty());
    // With nothing waiting the processed date stays at the last event's.
    EXPECT_EQ(manager.GetLastProcessEventDate(), At(1, 12));
}

TEST(ZrScheduledEventManager, PlacingTheDayDropsWhatTheAttachScheduledForAnEarlierDateAndRunsNothing)
{
    ZrLogger::Create();
    ZrScheduledEventManager manager;
    // Scheduled at the attach from the clock's earlier date: gone by the placed day, or still ahead of it.
    ZrRefPtr<CountingEvent> stale(new CountingEvent(At(1, 9), u"Stale", true, 0, At(1, 12)));
    ZrRefPtr<CountingEvent> ahead(new CountingEvent(At(1, 9), u"Ahead", true, 0, At(9, 0)));
    ZrRefPtr<CountingEvent> fixture(new CountingEvent(At(8, 15), u"Match", true, 0, At(8, 23)));
    manager.AddScheduledEvent(stale.Get());
    manager.AddScheduledEvent(ahead.Get());
    manager.AddScheduledEvent(fixture.Get());
    manager.ScheduleDayListsForPlacedDay(At(5, 9));
    const ZrScheduledEvents& waiting = manager.GetScheduledEvents();
    const auto holds = [&](ZrScheduledEventInformation* event) {
        for (u32 i = 0; i < waiting.GetCount(); ++i)
            if (waiting.GetAt(i) == event)
                return true;
        return false;
    };
    EXPECT_FALSE(holds(stale.Get()));
    EXPECT_TRUE(holds(ahead.Get()));
    EXPECT_TRUE(holds(fixture.Get()));
    EXPECT_EQ(stale->m_uTriggers + ahead->m_uTriggers + fixture->m_uTriggers, 0u);
    EXPECT_EQ(manager.GetLastProcessEventDate(), At(5, 9));
}

TEST(ZrScheduledEventManager, DueEventsRunOncePerFrame)
{
    ZrScheduledEventManager manager;
    ZrRefPtr<CountingEvent> now(new CountingEvent(At(1, 9), u"Now", true, 0, At(2, 0)));
    ZrRefPtr<CountingEvent> later(new CountingEvent(At(1, 10), u"Later", true, 0, At(2, 0)));
    ZrRefPtr<CountingEvent> hidden(new CountingEvent(At(1, 8), u"Hidden", true, 0, At(2, 0), false));
    manager.AddScheduledEvent(now.Get());
    manager.AddScheduledEvent(later.Get());
    manager.AddScheduledEvent(hidden.Get());
    manager.ProcessEvents(At(1, 9));
    EXPECT_EQ(now->m_uTriggers, 1u);
    EXPECT_EQ(hidden->m_uTriggers, 1u);
    EXPECT_EQ(later->m_uTriggers, 0u);
    // Only visible events stay active for the calendar.
    EXPECT_EQ(manager.GetActiveEvents().GetCount(), 1u);
    EXPECT_EQ(manager.GetLastProcessEventDate(), At(1, 9));

    // A retry that comes due again at once waits for the next frame; a delay of 0 drops the event.
    ZrRefPtr<CountingEvent> catchUp(new CountingEvent(At(1, 1), u"CatchUp", false, 3600, At(3, 0)));
    ZrRefPtr<CountingEvent> zero(new CountingEvent(At(1, 1), u"Zero", false, 0, At(3, 0)));
    manager.AddScheduledEvent(zero.Get());
    manager.AddScheduledEvent(catchUp.Get());
    manager.ProcessEvents(At(1, 11));
    EXPECT_EQ(zero->m_uTriggers, 1u);
    EXPECT_EQ(catchUp->m_uTriggers, 1u);
    EXPECT_EQ(manager.GetScheduledEvents().GetCount(), 2u);
    EXPECT_EQ(manager.GetScheduledEvents().GetFirst(), catchUp.Get());
    manager.ProcessEvents(At(1, 11));
    EXPECT_EQ(zero->m_uTriggers, 1u);
    EXPECT_EQ(catchUp->m_uTriggers, 2u);
}

TEST(ZrScheduledEventManager, IgnoredGroupsLoseTheirDueEvents)
{
    const ZrLabel8 group("DailyCheck");
    ZrScheduledEventManager manager;
    manager.AddEventGroupToIgnoreList(group, At(2, 0));
    manager.AddEventGroupToIgnoreList(group, At(9, 0));
    EXPECT_EQ(manager.m_kIgnoreMap.at(group.m_uValue), At(2, 0));
    ZrRefPtr<CountingEvent> today(new CountingEvent(At(1, 9), u"T", true, 0, At(5, 0), true, group));
    ZrRefPtr<CountingEvent> other(new CountingEvent(At(1, 9), u"T", true, 0, At(5, 0), true, ZrLabel8("Other")));
    manager.AddScheduledEvent(today.Get());
    manager.AddScheduledEvent(other.Get());
    manager.ProcessEvents(At(1, 10));
    EXPECT_EQ(today->m_uTriggers, 0u);
    EXPECT_EQ(other->m_uTriggers, 1u);
    EXPECT_TRUE(manager.IsEventGroupIgnored(group));
    // Once its date has passed, the ignore entry goes after the next processed event.
    ZrRefPtr<CountingEvent> tomorrow(new CountingEvent(At(3, 9), u"T", true, 0, At(5, 0), true, group));
    manager.AddScheduledEvent(tomorrow.Get());
    manager.ProcessEvents(At(3, 9));
    EXPECT_FALSE(manager.IsEventGroupIgnored(group));
    EXPECT_EQ(tomorrow->m_uTriggers, 0u);
    ZrRefPtr<CountingEvent> next(new CountingEvent(At(3, 10), u"T", true, 0, At(5, 0), true, group));
    manager.AddScheduledEvent(next.Get());
    manager.ProcessEvents(At(3, 10));
    EXPECT_EQ(next->m_uTriggers, 1u);
}

TEST(ZrScheduledEventManager, HistoryFiltersKeepCompletedEventsListed)
{
    ZrScheduledEventManager manager;
    manager.AddHistoryFilter(ZrConstString8("press"));
    ZrRefPtr<CountingEvent> press(new CountingEvent(At(1, 9), u"Press", true, 0, At(1, 18)));
    ZrRefPtr<CountingEvent> meet(new CountingEvent(At(1, 9), u"Meet", true, 0, At(1, 18)));
    manager.AddScheduledEvent(press.Get());
    manager.AddScheduledEvent(meet.Get());
    manager.ProcessEvents(At(1, 9));
    std::vector<ZrScheduledEventInformation*> listed;
    EXPECT_EQ(manager.GetCalendarEvents(At(1, 23), At(1, 0), listed, 0), 2u);
    // After the final date one active event leaves per frame.
    manager.ProcessEvents(At(1, 19));
    manager.ProcessEvents(At(1, 20));
    EXPECT_TRUE(manager.GetActiveEvents().IsEmpty());
    ASSERT_EQ(manager.GetCompletedEvents().GetCount(), 1u);
    listed.clear();
    EXPECT_EQ(manager.GetCalendarEvents(At(1, 0), At(1, 23), listed, 0), 1u);
    EXPECT_EQ(listed[0], press.Get());
    listed.clear();
    EXPECT_EQ(manager.GetCalendarEvents(At(1, 18), At(1, 23), listed, 0), 0u);
    manager.RemoveHistoryFilter(ZrConstString8("PRESS"));
    EXPECT_TRUE(manager.GetCompletedEvents().IsEmpty());
    EXPECT_EQ(manager.m_kHistoryFilters.size(), 1u);
    manager.RemoveHistoryFilter(ZrConstString8("press"));
    EXPECT_TRUE(manager.m_kHistoryFilters.empty());
}

TEST(ZrScheduledEventManager, CompleteActiveEventAndLookups)
{
    ZrScheduledEventManager manager;
    ZrRefPtr<CountingEvent> press(new CountingEvent(At(1, 9), u"Press", true, 0, At(1, 18)));
    ZrRefPtr<CountingEvent> waiting(new CountingEvent(At(4, 9), u"Meet", true, 0, At(4, 18)));
    manager.AddScheduledEvent(press.Get());
    manager.AddScheduledEvent(waiting.Get());
    EXPECT_TRUE(manager.HasEquivalentScheduledEvent(waiting.Get()));
    EXPECT_EQ(manager.GetScheduledEventDate(ZrConstString16(u"Meet")), At(4, 9));
    EXPECT_EQ(manager.GetScheduledEventDate(ZrConstString16(u"None")), ZrDate());
    manager.ProcessEvents(At(1, 10));
    ASSERT_EQ(manager.GetActiveEvents().GetCount(), 1u);
    manager.CompleteActiveEvent(ZrConstString16(u"press"), At(1, 11));
    EXPECT_EQ(manager.GetActiveEvents().GetCount(), 1u);
    manager.CompleteActiveEvent(ZrConstString16(u"Press"), At(1, 11));
    EXPECT_TRUE(manager.GetActiveEvents().IsEmpty());
    std::vector<ZrScheduledEventInformation*> listed;
    EXPECT_EQ(manager.GetCalendarEvents(At(1, 0), At(9, 0), listed, 1), 1u);
    EXPECT_TRUE(manager.RemoveScheduledEvent(waiting.Get()));
    EXPECT_FALSE(manager.HasEquivalentScheduledEvent(waiting.Get()));
}

TEST(ZrScheduledEventManager, SavedFieldsReadBackAndUnsafeScriptsAreDropped)
{
    ZrStartObjectModelForTests();
    ZrScheduledEventManager manager;
    auto scripted = [](u32 day, const char16_t* script, const char16_t* function) {
        return new ScriptedEvent(At(day, 9), ZrConstString16(u"Visit"), ZrLabel8("DailyCheck"), true,
                                 ZrConstString16(u"A visit"), ZrConstString16(u"Press"), At(day + 2, 9), 3600,
                                 ZrConstString16(script), ZrConstString16(function));
    };
    manager.AddScheduledEvent(scripted(5, u"Events/Press.lua", u"OnPress"));
    manager.AddScheduledEvent(scripted(3, u"Events/Meet.lua", u"OnMeet_2"));
    // A save aiming outside the gameplay scripts, or at something that is no function name.
    manager.AddScheduledEvent(scripted(4, u"../Outside.lua", u"OnPress"));
    manager.AddScheduledEvent(scripted(6, u"Events/Press.lua", u"os.exit()"));
    manager.m_kCalendarVisibleScheduledEventsCompleted.Add(scripted(1, u"Events/Old.lua", u"Done"));
    manager.AddHistoryFilter(ZrConstString8("Press"));
    manager.AddHistoryFilter(ZrConstString8("Press"));
    manager.AddEventGroupToIgnoreList(ZrLabel8("TransferCheck"), At(9, 0));
    manager.AddEventGroupToIgnoreList(ZrLabel8("Startup"), At(8, 0));
    manager.ProcessEvents(At(2, 0));
    ASSERT_EQ(manager.GetScheduledEvents().GetCount(), 4u);

    const std::vector<u8> bytes = ZrTestSaveBinary(ZrScheduledEventManager::GetStaticRtti(), &manager);
    std::vector<ZrObjectHandle> made;
    ZrRttiGenericType* type = nullptr;
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    void* root = ZrTestLoadBinaryHeld(bytes, &type, made);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(type, ZrScheduledEventManager::GetStaticRtti());
    const auto* loaded = static_cast<ZrScheduledEventManager*>(root);
    // The two unsafe events are dropped, one line each.
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "not a script function name"), 1u);
    ASSERT_EQ(loaded->GetScheduledEvents().GetCount(), 2u);
    const auto* first = static_cast<const ScriptedEvent*>(loaded->GetScheduledEvents().GetAt(0));
    EXPECT_EQ(first->GetRtti(), ScriptedEvent::GetStaticRtti());
    EXPECT_TRUE(first->m_Date == At(3, 9));
    EXPECT_TRUE(first->m_kFinalAllowedRetryDate == At(5, 9));
    EXPECT_EQ(first->m_RetryTimeDelay, 3600u);
    EXPECT_TRUE(first->m_bCalendarVisible);
    EXPECT_EQ(first->m_kEventGroup.m_uValue, ZrLabel8("DailyCheck").m_uValue);
    EXPECT_TRUE(first->m_strScriptName == ZrString16(u"Events/Meet.lua"));
    EXPECT_TRUE(first->m_strScriptFunction == ZrString16(u"OnMeet_2"));
    EXPECT_TRUE(first->m_strScheduledEventUserFriendlyName == ZrString16(u"A visit"));
    EXPECT_TRUE(loaded->GetScheduledEvents().GetAt(1)->m_Date == At(5, 9));
    EXPECT_EQ(loaded->GetCompletedEvents().GetCount(), 1u);
    ASSERT_EQ(loaded->m_kHistoryFilters.size(), 2u);
    EXPECT_TRUE(loaded->m_kHistoryFilters[1] == ZrString8("Press"));
    ASSERT_EQ(loaded->m_kIgnoreMap.size(), 2u);
    EXPECT_TRUE(loaded->m_kIgnoreMap.at(ZrLabel8("Startup").m_uValue) == At(8, 0));
    EXPECT_TRUE(loaded->GetLastProcessEventDate() == manager.GetLastProcessEventDate());

    // Written again, the loaded manager reads back the same sets.
    const std::vector<u8> again = ZrTestSaveBinary(ZrScheduledEventManager::GetStaticRtti(), loaded);
    std::vector<ZrObjectHandle> madeAgain;
    const auto* reloaded = static_cast<ZrScheduledEventManager*>(ZrTestLoadBinaryHeld(again, &type, madeAgain));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->GetScheduledEvents().GetCount(), 2u);
    EXPECT_EQ(reloaded->GetCompletedEvents().GetCount(), 1u);
    EXPECT_EQ(reloaded->m_kIgnoreMap.size(), 2u);
}

// Events of one date keep the order they were added in through a save and its reading back.
TEST(ZrScheduledEventManager, EqualDatesKeepTheirInsertionOrderThroughASave)
{
    ZrStartObjectModelForTests();
    ZrScheduledEventManager manager;
    const char16_t* functions[] = {u"Third_Call", u"First_Call", u"Second_Call"};
    for (const char16_t* function : functions)
        manager.AddScheduledEvent(new ScriptedEvent(At(4, 9), ZrConstString16(u"Visit"), ZrLabel8("DailyCheck"), true,
                                                    ZrConstString16(u"A visit"), ZrConstString16(u"Press"), At(6, 9),
                                                    3600, ZrConstString16(u"Events/Press.lua"),
                                                    ZrConstString16(function)));
    // An earlier one added last goes first.
    manager.AddScheduledEvent(new ScriptedEvent(At(3, 9), ZrConstString16(u"Visit"), ZrLabel8("DailyCheck"), true,
                                                ZrConstString16(u"A visit"), ZrConstString16(u"Press"), At(6, 9), 3600,
                                                ZrConstString16(u"Events/Press.lua"), ZrConstString16(u"Early_Call")));
    const std::vector<u8> bytes = ZrTestSaveBinary(ZrScheduledEventManager::GetStaticRtti(), &manager);
    std::vector<ZrObjectHandle> made;
    ZrRttiGenericType* type = nullptr;
    const auto* loaded = static_cast<ZrScheduledEventManager*>(ZrTestLoadBinaryHeld(bytes, &type, made));
    ASSERT_NE(loaded, nullptr);
    const ZrScheduledEventManager* both[] = {&manager, loaded};
    for (const ZrScheduledEventManager* each : both) {
        ASSERT_EQ(each->GetScheduledEvents().GetCount(), 4u);
        const char16_t* expected[] = {u"Early_Call", u"Third_Call", u"First_Call", u"Second_Call"};
        for (u32 i = 0; i < 4; ++i)
            EXPECT_TRUE(static_cast<const ScriptedEvent*>(each->GetScheduledEvents().GetAt(i))->m_strScriptFunction ==
                        ZrString16(expected[i]))
                << (each == loaded ? "loaded " : "made ") << i;
    }
}
