// ZrXmlScheduledEventManager tests: lists merge across files without duplicate names, a failing event entry
// ends its list element, the category readers log their refusals, the trigger-date search finds its dates (and ends
// on a fixed date before now), and the bundled events folder schedules its calendar lists, a check whose hour passed
// before the day came into play included while its allowed time runs.
#include "club/events/ZrXmlScheduledEventManager.h"

#include "ai/ZrScheduledEvents.h"
#include "career/managers/ZrScheduledEventManager.h"
#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestProviders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using Manager = ZrXmlScheduledEventManager;

// An event that runs: processing it moves its manager's processed date to its own.
class RunningEvent : public ZrScheduledEventInformation
{
public:
    explicit RunningEvent(const ZrDate& date)
        : ZrScheduledEventInformation(date, ZrConstString16(u"ran"), ZrLabel8(), false, ZrConstString16(u""),
                                      ZrConstString16(u"Other"), date, 0)
    {
    }
    bool Trigger() override { return true; }
};

const char* const SINGLE = R"(<SingleEvent TargetType="Entity" TargetName="None" TargetGroup="" )"
                           R"(ScriptName="Events/ClubEvents.lua" ScriptFunction="OnCheck"/>)";

std::string Event(const std::string& name, const std::string& children = "")
{
    return "<ScheduledEvent ScheduledEventName=\"" + name + "\">" + SINGLE + children + "</ScheduledEvent>";
}

std::string List(const std::string& name, const std::string& body)
{
    return "<ScheduledEventList ScheduledEventListName=\"" + name + "\">" + body + "</ScheduledEventList>";
}

std::string Mood(const std::string& attributes)
{
    return "<GeneratedEvent ScheduledEventName=\"Mood\">" + std::string(SINGLE) + "<MoodCategory " + attributes +
           "/></GeneratedEvent>";
}

class XmlScheduledEventManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        m_pManager = std::make_unique<Manager>();
    }
    bool Load(const std::string& body)
    {
        static u32 s_uLoads = 0;
        std::u16string name = u"Events";
        for (char c : std::to_string(++s_uLoads))
            name += static_cast<char16_t>(c);
        name += u".xml";
        m_kFiles.Set(name, "<GameplaySpecs>" + body + "</GameplaySpecs>");
        return m_pManager->GetLoader().LoadFile(ZrPath(name.c_str()));
    }
    std::vector<std::string> Names(const char* list) const
    {
        std::vector<std::string> out;
        if (const auto* specs = m_pManager->FindList(ZrLabel8(list)))
            for (const auto& spec : *specs)
                out.push_back(ZrNarrow(spec->m_strEventName).CStr());
        return out;
    }
    const Manager::LuaGeneratedEventSpecification* Generated(const char* list, const char* name) const
    {
        const Manager::LuaScheduledEventSpecification* spec =
            m_pManager->FindSpecification(ZrLabel8(list), ZrLabel8(name));
        return spec && spec->IsGenerated() ? static_cast<const Manager::LuaGeneratedEventSpecification*>(spec)
                                           : nullptr;
    }

    ZrMemoryXmlFiles m_kFiles;
    std::unique_ptr<Manager> m_pManager;
};
} // namespace

TEST_F(XmlScheduledEventManagerTest, ListsMergeAcrossFilesAndAFailureEndsTheElement)
{
    EXPECT_TRUE(Load(List("DailyCheck", Event("Morning") + Event("Noon"))));
    EXPECT_TRUE(Load(List("DailyCheck", Event("Noon") + Event("Evening"))));
    EXPECT_EQ(Names("DailyCheck"), (std::vector<std::string>{"Morning", "Noon", "Evening"}));

    // The second event entry has no name: it and everything after it in the element are dropped.
    const std::string nameless = "<ScheduledEvent>" + std::string(SINGLE) + "</ScheduledEvent>";
    EXPECT_FALSE(Load(List("Startup", Event("First") + nameless + Event("Third"))));
    EXPECT_EQ(Names("Startup"), (std::vector<std::string>{"First"}));

    // A list without a name adds nothing; a missing SingleEvent attribute fails its event entry.
    EXPECT_FALSE(Load("<ScheduledEventList>" + Event("Lost") + "</ScheduledEventList>"));
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Load(List("TransferCheck", "<ScheduledEvent ScheduledEventName=\"Half\"><SingleEvent "
                                            "TargetType=\"Entity\"/></ScheduledEvent>")));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "Error parsing SingleEvent - check for missing tag"), 1u);
    EXPECT_TRUE(Names("TransferCheck").empty());
}

TEST_F(XmlScheduledEventManagerTest, SpecificationFieldsReadAsWritten)
{
    ASSERT_TRUE(Load(List("DailyCheck", Event("Full", R"(<TriggerDate Year="*" Month="0x3" CalenderDate="010" )"
                                                      R"(Hour="9" Minute="bad" Second="*"/>)"
                                                      R"(<TriggerDateDifference CalenderDate="1" Hour="2"/>)"
                                                      R"(<TriggerLifeTime AdditionalAllowedTime="3600" )"
                                                      R"(RetryTimeDelay="-5"/>)"
                                                      R"(<TriggerCategory Category="Asap" )"
                                                      R"(MinSecondsToActivityEnd="0x10"/>)"))));
    const Manager::LuaScheduledEventSpecification* s =
        m_pManager->FindSpecification(ZrLabel8("DailyCheck"), ZrLabel8("Full"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_iYear, Manager::ANY);
    EXPECT_EQ(s->m_iMonth, 3);
    EXPECT_EQ(s->m_iDay, 8); // a leading 0 reads octal
    EXPECT_EQ(s->m_iHour, 9);
    EXPECT_EQ(s->m_iMinute, Manager::ANY);
    EXPECT_EQ(s->m_iTriggerOffset, 86400 + 7200);
    EXPECT_EQ(s->m_iAllowedTime, 3600);
    EXPECT_EQ(s->m_uRetryDelay, 0u);
    EXPECT_EQ(s->m_uMinSecondsToActivityEnd, 0u); // decimal only
    EXPECT_TRUE(Manager::SameText(s->m_strTriggerCategory, ZrConstString16(u"Asap")));
    EXPECT_TRUE(Manager::SameText(s->m_strEventType, ZrConstString16(u"Other")));
    EXPECT_TRUE(Manager::SameText(s->m_strScriptFunction, ZrConstString16(u"OnCheck")));
}

// Read from the file and scheduled: a difference of one calendar day moves the trigger a day on, and an hour of
// allowed time ends the event an hour after it.
TEST_F(XmlScheduledEventManagerTest, AnOffsetOfOneDayAndAnHourOfAllowedTimeAreScheduledAsWritten)
{
    ASSERT_TRUE(Load(List("Offsets", Event("Tomorrow", R"(<TriggerDate Year="*" Month="*" CalenderDate="*" )"
                                                       R"(Hour="*" Minute="*" Second="*"/>)"
                                                       R"(<TriggerDateDifference CalenderDate="1"/>)"
                                                       R"(<TriggerLifeTime AdditionalAllowedTime="3600" )"
                                                       R"(RetryTimeDelay="0"/>)"))));
    ZrTestProviderScope providers;
    const ZrDate now(2031, 8, 12, 10, 30, 0);
    providers.m_pGame->m_kDate = now;
    ZrDate end = now;
    end.AddDifference(ZrDateDifference(2 * 86400));
    ZrScheduledEventManager calendar;
    std::vector<ZrScheduledEventInformation*> made;
    ASSERT_EQ(m_pManager->ScheduleList(&calendar, ZrLabel8("Offsets"), now, now, end, &made), 1u);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0]->m_Date == ZrDate(2031, 8, 13, 10, 30, 0));
    EXPECT_TRUE(made[0]->m_kFinalAllowedRetryDate == ZrDate(2031, 8, 13, 11, 30, 0));
}

TEST_F(XmlScheduledEventManagerTest, CategoriesReadTheirFieldsAndLogTheirRefusals)
{
    const std::string base = R"(Activity="Training" Type="Lateness" EventTendencyMin="0.2" EventTendencyMax="0.6" )";
    struct Row
    {
        const char* m_pAttributes;
        const char* m_pMessage; // logged once; null: nothing logged
        bool m_bAccepted;
        u32 m_uPriority, m_uGoodness;
        f32 m_fThreshold;
    };
    const Row rows[] = {
        {R"(Priority="3" EventGoodness="GoodOrBad" TriggerProbabilityThreshold="0.5")", nullptr, true, 3, 2, 0.5f},
        {R"(Priority="0" EventGoodness="Good" TriggerProbabilityThreshold="0.5")",
         "GeneratedEventCategory priority cannot have a value of 0 or less", true, 0, 0, 0.5f},
        {R"(Priority="2" EventGoodness="Bad" TriggerProbabilityThreshold="1.5")",
         "Invalid value for TriggerProbability, must be between 0.0f and 1.0f", true, 2, 1, 0.0f},
        {R"(Priority="2" EventGoodness="Fine" TriggerProbabilityThreshold="0.1")",
         "Invalid entry for EventGoodness. Should be either Good, Bad, GoodOrBad", true, 2,
         Manager::GOODNESS_UNSET, 0.1f},
        {R"(Priority="2" EventGoodness="Bad")", "Uninitalised GeneratedEventCategory during Generated Event XML parsing",
         false, 0, 0, 0.0f},
    };
    u32 n = 0;
    for (const Row& row : rows) {
        const std::string list = "Moods" + std::to_string(n++);
        const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_EQ(Load(List(list, Mood(base + row.m_pAttributes))), row.m_bAccepted) << row.m_pAttributes;
        if (row.m_pMessage) {
            EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, row.m_pMessage), 1u) << row.m_pAttributes;
        }
        const Manager::LuaGeneratedEventSpecification* spec = Generated(list.c_str(), "Mood");
        ASSERT_EQ(spec != nullptr, row.m_bAccepted) << row.m_pAttributes;
        if (!spec)
            continue;
        ASSERT_TRUE(spec->m_kCategory && spec->m_kCategory->IsMood());
        EXPECT_EQ(spec->m_kCategory->m_uPriority, row.m_uPriority);
        EXPECT_EQ(spec->m_kCategory->m_uGoodness, row.m_uGoodness);
        EXPECT_FLOAT_EQ(spec->m_kCategory->m_fTriggerProbabilityThreshold, row.m_fThreshold);
        EXPECT_EQ(spec->m_kCategory->m_uActivity, 1u);
        EXPECT_EQ(spec->m_kCategory->m_uType, 2u);
    }

    // A tendency outside [0, 1] and an unknown vice fail the category.
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Load(List("Bounds", Mood(R"(Activity="Any" Type="None" Priority="1" EventGoodness="Bad" )"
                                          R"(TriggerProbabilityThreshold="0" EventTendencyMin="-0.1" )"
                                          R"(EventTendencyMax="0.5")"))));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start,
                                  "EventGoodnessMinimum must have a value between 0.0 and 1.0"), 1u);
    const std::string vice = R"(<GeneratedEvent ScheduledEventName="Vice">)" + std::string(SINGLE) +
                             R"(<ViceCategory Activity="Freetime" Type="NoCare" Priority="1" EventGoodness="Bad" )"
                             R"(TriggerProbabilityThreshold="0" Vice="Knitting" ViceMin="50" ViceMax="100"/>)"
                             R"(</GeneratedEvent>)";
    EXPECT_FALSE(Load(List("Vices", vice)));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start,
                                  "Uninitalised GeneratedEventCategory during Generated Event XML parsing"), 2u);
    EXPECT_EQ(Generated("Vices", "Vice"), nullptr);
}

TEST_F(XmlScheduledEventManagerTest, ModifierArraysKeepTheirOrder)
{
    const std::string event = R"(<GeneratedEvent ScheduledEventName="Both">)" + std::string(SINGLE) +
                              R"(<ViceCategory Activity="Freetime" Type="NoCare" Priority="1" EventGoodness="Bad" )"
                              R"(TriggerProbabilityThreshold="0" Vice="Party" ViceMin="50" ViceMax="100"/>)"
                              R"(<EventModifiers><ModifierOnActivate Name="A" Target="Self" Function="MulAdd" )"
                              R"(Mul="2" Duration="10"/><ModifierOnActivate Name="B" Target="Squad" )"
                              R"(Function="LinearMul" StartFactor="1" EndFactor="0" DurationMinutes="1"/>)"
                              R"(</EventModifiers><CategoryModifiers><ModifierOnActivate Name="C" Target="Self" )"
                              R"(Function="MulAdd" Time="5"/></CategoryModifiers></GeneratedEvent>)";
    ASSERT_TRUE(Load(List("GeneratedEvents", event)));
    const Manager::LuaGeneratedEventSpecification* spec = Generated("GeneratedEvents", "Both");
    ASSERT_NE(spec, nullptr);
    ASSERT_TRUE(spec->m_kCategory && spec->m_kCategory->IsVice());
    const auto* vice = static_cast<const Manager::ViceEventCategory*>(spec->m_kCategory.get());
    EXPECT_EQ(vice->m_eVice, Vice_Party);
    EXPECT_EQ(vice->m_iViceMin, 50);
    ASSERT_EQ(spec->m_kEventModifiers.size(), 2u);
    EXPECT_EQ(spec->m_kEventModifiers[0].m_kName, ZrLabel8("A"));
    EXPECT_FLOAT_EQ(spec->m_kEventModifiers[0].m_afParameters[0], 2.0f);
    EXPECT_EQ(spec->m_kEventModifiers[1].m_kTarget, ZrLabel8("Squad"));
    EXPECT_FLOAT_EQ(spec->m_kEventModifiers[1].m_fMaxDuration, 60.0f);
    ASSERT_EQ(spec->m_kCategoryModifiers.size(), 1u);
    EXPECT_EQ(spec->m_kCategoryModifiers[0].m_kName, ZrLabel8("C"));
    EXPECT_EQ(m_pManager->FindGeneratedSpecification(ZrConstString16(u"Both")), spec);
}

TEST(XmlScheduledEventManagerLabels, ATextsLabelIsTheLabelOfItsUtf8Form)
{
    const char16_t withZero[] = {u'A', 0, u'B'};
    const ZrString16 texts[] = {ZrString16(), ZrString16(u""), ZrString16(u"GeneratedEvents"), ZrString16(u"Players"),
                                ZrString16(u"Caf\u00e9"), ZrString16(u"\u65e5\u672c"), ZrString16(u"~\u007f"),
                                ZrString16(withZero, 3)};
    for (const ZrString16& text : texts)
        EXPECT_EQ(Manager::LabelOfText(text), ZrLabel8(ZrToUtf8(text))) << ZrToUtf8(text).CStr();
}

TEST(XmlScheduledEventManagerSearch, TriggerDatesFollowPatternOffsetAndWindow)
{
    using S = Manager::LuaScheduledEventSpecification;
    const ZrDate now(2031, 8, 12, 10, 0, 0);
    const ZrDate dayBefore(2031, 8, 11, 10, 0, 0), dayAfter(2031, 8, 13, 10, 0, 0);
    struct Row
    {
        const char* m_pCase;
        i32 m_aiPattern[6]; // year, month, day, hour, minute, second
        i64 m_iOffset;
        ZrDate m_kWindowStart, m_kWindowEnd;
        bool m_bFound;
        ZrDate m_kExpected;
    };
    const i32 A = Manager::ANY;
    const Row rows[] = {
        {"six stars at now", {A, A, A, A, A, A}, 0, dayBefore, dayAfter, true, now},
        {"hour 9 from 10:00", {A, A, A, 9, A, A}, 0, dayBefore, dayAfter, true, ZrDate(2031, 8, 13, 9, 0, 0)},
        {"hour 9 past the window", {A, A, A, 9, A, A}, 0, dayBefore, ZrDate(2031, 8, 13, 8, 0, 0), false, now},
        {"one day later", {A, A, A, A, A, A}, 86400, dayBefore, dayAfter, true, dayAfter},
        {"now outside the window", {A, A, A, A, A, A}, 0, dayAfter, dayAfter, false, now},
        {"a fixed date before now", {2031, 8, 12, 8, 0, 0}, 0, dayBefore, dayAfter, false, now},
        {"a fixed date after now", {2031, 8, 12, 11, 0, 0}, 0, dayBefore, dayAfter, true,
         ZrDate(2031, 8, 12, 11, 0, 0)},
    };
    for (const Row& row : rows) {
        S spec;
        spec.m_iYear = row.m_aiPattern[0];
        spec.m_iMonth = row.m_aiPattern[1];
        spec.m_iDay = row.m_aiPattern[2];
        spec.m_iHour = row.m_aiPattern[3];
        spec.m_iMinute = row.m_aiPattern[4];
        spec.m_iSecond = row.m_aiPattern[5];
        spec.m_iTriggerOffset = row.m_iOffset;
        ZrDate found;
        ASSERT_EQ(Manager::FindTriggerDate(spec, now, now, row.m_kWindowStart, row.m_kWindowEnd, &found),
                  row.m_bFound)
            << row.m_pCase;
        if (row.m_bFound) {
            EXPECT_TRUE(found == row.m_kExpected) << row.m_pCase;
        }
    }
}

TEST(XmlScheduledEventManagerSchedule, TheBundledCalendarSchedulesItsChecks)
{
    ZrStartObjectModelForTests();
    ZrTestProviderScope providers;
    providers.m_pGame->m_kDate = ZrDate(2031, 8, 12, 8, 0, 0);
    Manager manager;
    ASSERT_TRUE(manager.LoadFolder(ZrPath(ZrString16().FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Gameplay/Events"))));
    ZrScheduledEventManager calendar;
    const ZrDate now = providers.m_pGame->m_kDate;
    ZrDate end = now;
    end.AddDifference(ZrDateDifference(86400));
    std::vector<ZrScheduledEventInformation*> made;
    // The staff's and the grounds' people's arrival at 8:00 and the squad check at 9:00.
    EXPECT_EQ(manager.ScheduleList(&calendar, ZrLabel8("DailyCheck"), now, now, end, &made), 3u);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0]->m_strScheduledEventName, ZrString16(u"StaffArrival"));
    EXPECT_TRUE(made[0]->m_Date == ZrDate(2031, 8, 12, 8, 0, 0));
    EXPECT_EQ(made[1]->m_strScheduledEventName, ZrString16(u"GroundsPopulation"));
    EXPECT_TRUE(made[1]->m_Date == ZrDate(2031, 8, 12, 8, 0, 0));
    EXPECT_EQ(made[2]->m_strScheduledEventName, ZrString16(u"MorningSquadCheck"));
    EXPECT_TRUE(made[2]->m_Date == ZrDate(2031, 8, 12, 9, 0, 0));
    // The allowed time ends each event 12 hours later; scheduling again adds nothing.
    EXPECT_TRUE(made[0]->m_kFinalAllowedRetryDate == ZrDate(2031, 8, 12, 20, 0, 0));
    EXPECT_TRUE(made[1]->m_kFinalAllowedRetryDate == ZrDate(2031, 8, 12, 20, 0, 0));
    EXPECT_TRUE(made[2]->m_kFinalAllowedRetryDate == ZrDate(2031, 8, 12, 21, 0, 0));
    EXPECT_EQ(manager.ScheduleList(&calendar, ZrLabel8("DailyCheck"), now, now, end, nullptr), 0u);
    EXPECT_EQ(calendar.GetScheduledEvents().GetCount(), 3u);
    const Manager::LuaGeneratedEventSpecification* vice =
        manager.FindGeneratedSpecification(ZrConstString16(u"NightOutTemptation"));
    ASSERT_NE(vice, nullptr);
    EXPECT_TRUE(vice->m_kCategory && vice->m_kCategory->IsVice());
}

TEST(XmlScheduledEventManagerSchedule, APassedCheckIsDueWhileItsAllowedTimeRuns)
{
    ZrStartObjectModelForTests();
    ZrTestProviderScope providers;
    Manager manager;
    ASSERT_TRUE(manager.LoadFolder(ZrPath(ZrString16().FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Gameplay/Events"))));
    const auto at = [](u32 day, u32 hour) { return ZrDate(2031, 8, day, hour, 0, 0); };
    // The transfer window's check runs at 8:00 with 12 hours allowed; a new career's first club day starts at 9:00,
    // later ones at 8:00, and the manager may already have processed part of the day.
    struct Row
    {
        const char* m_pCase;
        ZrDate m_kNow;
        bool m_bProcessed;
        ZrDate m_kProcessed;
        ZrDate m_kExpected;
    };
    const Row rows[] = {
        {"a day placed at 8:00", at(12, 8), false, ZrDate(), at(12, 8)},
        {"a first day placed at 9:00", at(12, 9), false, ZrDate(), at(12, 8)},
        {"at 20:00, the last allowed moment", at(12, 20), false, ZrDate(), at(12, 8)},
        {"at 21:00, past the allowed time", at(12, 21), false, ZrDate(), at(13, 8)},
        {"8:00 already processed", at(12, 9), true, at(12, 8), at(13, 8)},
        {"processed up to 7:00", at(12, 9), true, at(12, 7), at(12, 8)},
    };
    for (const Row& row : rows) {
        providers.m_pGame->m_kDate = row.m_kNow;
        ZrScheduledEventManager calendar;
        if (row.m_bProcessed) {
            ZrRefPtr<RunningEvent> ran(new RunningEvent(row.m_kProcessed));
            calendar.AddScheduledEvent(ran.Get());
            calendar.ProcessEvents(row.m_kProcessed);
            ASSERT_TRUE(calendar.GetLastProcessEventDate() == row.m_kProcessed) << row.m_pCase;
        }
        ZrDate start = row.m_kNow, end = row.m_kNow;
        start.AddDifference(ZrDateDifference(-86400));
        end.AddDifference(ZrDateDifference(86400));
        std::vector<ZrScheduledEventInformation*> made;
        manager.ScheduleList(&calendar, ZrLabel8("TransferCheck"), row.m_kNow, start, end, &made);
        const ZrScheduledEventInformation* check = nullptr;
        for (ZrScheduledEventInformation* event : made)
            if (event->m_strScheduledEventName == ZrConstString16(u"TransferWindowCheck"))
                check = event;
        ASSERT_NE(check, nullptr) << row.m_pCase;
        EXPECT_TRUE(check->m_Date == row.m_kExpected) << row.m_pCase;
        ZrDate expiry = row.m_kExpected;
        expiry.AddDifference(ZrDateDifference(43200));
        EXPECT_TRUE(check->m_kFinalAllowedRetryDate == expiry) << row.m_pCase;
    }
}
