// ZrGomapDefinitions tests: a fixture folder of one behaviour with two actions (a Lua hook and a usage-time action), a
// goal with a Calculate hook and a library modifier taken by "Use"; the reader's edge cases; explicit and
// conventional hooks, and hook calls that fail.
#include "ai/ZrGomapDefinitions.h"

#include "ai/ZrGameplayScriptCall.h"
#include "ai/ZrGomapSchedule.h"
#include "ai/ZrScheduledEvents.h"
#include "ai/ZrTimedModifiers.h"
#include "core/ZrRefPtr.h"
#include "io/ZrTempFolderFixture.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrScriptObject.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace
{
const char* const OFFICE_LUA = R"(
WalkToBench = {}
function WalkToBench.Activate(owner, gomap, action) return true end
function WalkToBench_Process(owner, gomap, action) return 2 end
function Rest_Calculate(owner, gomap, goal) return 1.5 end
function OfficeOnPhone_Function(owner, sender, attributes, time, behaviour) return true end
function Broken(owner, gomap, action) error('broken on purpose') end
function Endless(owner, gomap, action) while true do end end
Tools = {}
function Tools.Greet() return true end
Daily = {}
function Daily.Run(entity, gomap, date) return true end
function Daily_Check(entity, gomap, date) return true end
function NightStart(schedule) return schedule:GetScheduleEntryTimeStart('Night') end
function MissingEnd(schedule) return schedule:GetScheduleEntryTimeEnd('Nothing') end
)";

const char* const SPECS_XML = R"(<?xml version="1.0" encoding="utf-8"?>
<GameplaySpecs>
  <Modifier Name="CoffeeBreak" Function="MulAdd" Mul="2" Duration="600"/>
  <Goals>
    <Goal Name="Rest" Script="Office.lua" MaxDesirability="10"><Group Name="Breaks"/></Goal>
  </Goals>
  <Behaviour Name="Office">
    <Prerequisite InOffice="true"/>
    <Action Name="WalkToBench" Script="Office.lua" BaseDesirability="2" Failed="A.B.C" AddActionGoals="true">
      <Goal Name="Rest"/>
      <Effect Scope="Gomap" OnBench="true"/>
      <ModifierOnActivate Use="CoffeeBreak"/>
    </Action>
    <Action Name="Wait">
      <DefaultProcessResult Result="Ongoing" Time="5"/>
      <DefaultProcessResult Result="Success"/>
      <Attribute Type="Number" Patience="3"/>
    </Action>
    <OnMessage Name="OnPhone" Script="Office.lua"><DefaultMessageResult Result="True"/></OnMessage>
  </Behaviour>
</GameplaySpecs>
)";

class GomapDefinitionsTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrTempFolderFixture::SetUp();
        ZrTimedModifiersLibrary::Instance().Clear();
        ZrGomapSpecsLibrary::Instance().Clear();
        WriteFile(Work() / "Scripts" / "Gameplay" / "Office.lua", OFFICE_LUA);
    }
    void TearDown() override
    {
        ZrGomapSpecsLibrary::Instance().Clear();
        ZrTimedModifiersLibrary::Instance().Clear();
        ZrTempFolderFixture::TearDown();
    }
    // Each test its own folder: documents stay cached by path for the process.
    ZrPath Write(const char* folder, const std::string& xml)
    {
        WriteFile(Work() / "Scripts" / "Gameplay" / folder / "Specs.xml", xml);
        return ZrPath(ZrString16().FromUtf8((std::string("Scripts/Gameplay/") + folder).c_str()));
    }
    static std::string Wrap(const std::string& body)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<GameplaySpecs>" + body + "</GameplaySpecs>\n";
    }
    static const ZrGomapScriptFunctionSlot& Slot(const ZrGomapScriptFunctionTable& table, u32 index)
    {
        return table[index];
    }
};
} // namespace

TEST_F(GomapDefinitionsTest, TheFixtureLoadsLinksEveryHookAndKeepsDocumentOrder)
{
    ZrTimedModifiersLibrary::Instance().Load(Write("Fixture", SPECS_XML));
    ASSERT_NE(ZrTimedModifiersLibrary::Instance().Find(ZrLabel8("CoffeeBreak")), nullptr);
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrGomapSpecsLibrary& library = ZrGomapSpecsLibrary::Instance();
    ASSERT_TRUE(library.Load(ZrPath(u"Scripts/Gameplay/Fixture")));
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, sequence), "");

    const ZrGomapBehaviourSpec* office = library.FindBehaviour(ZrLabel8("Office"));
    ASSERT_NE(office, nullptr);
    ASSERT_EQ(office->m_kActions.GetCount(), 2u);
    EXPECT_EQ(office->m_kActions.GetEntries()[0].second.m_kConditions.m_strName, ZrString8("WalkToBench"));
    const ZrGomapActionSpec& walk = office->m_kActions.GetEntries()[0].second;
    const ZrGomapActionSpec& wait = office->m_kActions.GetEntries()[1].second;

    // Activate by "Table.Hook", Process by "Table_Hook", Failed explicitly as one name; the rest stay unbound.
    using H = ZrGomapScriptFunctionSlot;
    EXPECT_EQ(Slot(walk.m_kResolved, 2).m_eKind, u32(H::KIND_LUA));
    EXPECT_EQ(Slot(walk.m_kResolved, 2).m_strFullName, ZrString8("WalkToBench.Activate"));
    EXPECT_EQ(Slot(walk.m_kResolved, 3).m_strFullName, ZrString8("WalkToBench_Process"));
    EXPECT_EQ(Slot(walk.m_kResolved, 6).m_strFullName, ZrString8("A.B.C"));
    EXPECT_EQ(ZrGomapHooks::GetSlot(walk.m_kResolved, 1), nullptr);
    EXPECT_EQ(ZrGomapHooks::GetSlot(walk.m_kResolved, 8), nullptr);
    EXPECT_FLOAT_EQ(walk.m_fBaseDesirability, 2.0f);
    EXPECT_TRUE(walk.m_akEffects[STATUS_EFFECT_SCOPE_GOMAP].GetEffectValue(ZrLabel8("OnBench")));
    // The behaviour's conditions reach its actions, and their leaves the filters.
    ASSERT_EQ(walk.m_kConditions.m_akPrerequisites[0].size(), 1u);
    ASSERT_NE(walk.m_kConditions.FindFilter(ZrLabel8("InOffice")), nullptr);
    const ZrTimedModifiersCollection* unused = nullptr;
    (void)unused;
    ASSERT_EQ(walk.m_kModifiers.GetFunction(2)->m_kDescriptions.size(), 1u);
    EXPECT_EQ(walk.m_kModifiers.GetFunction(2)->m_kDescriptions[0].m_kName, ZrLabel8("CoffeeBreak"));

    // A usage-time action: the entry without duration gives way to the next.
    ASSERT_EQ(wait.m_kUsageTimes.size(), 2u);
    EXPECT_EQ(wait.m_kUsageTimes[0].m_eResult, u32(GOMAP_RESULT_ONGOING));
    EXPECT_FLOAT_EQ(wait.m_kUsageTimes[0].m_fMinimum, 5.0f);
    EXPECT_EQ(wait.m_kUsageTimes[1].m_eResult, u32(GOMAP_RESULT_SUCCESS));
    EXPECT_FLOAT_EQ(wait.m_kAttributes->GetAttributeNumber(ZrLabel8("Patience")), 3.0f);

    // The action's goal came in with it; its Calculate hook binds by convention.
    const ZrGomapGoalSpec* rest = office->m_kGoals.Find(ZrLabel8("Rest"));
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(Slot(library.FindGoal(ZrLabel8("Rest"))->m_kResolved, 1).m_strFullName, ZrString8("Rest_Calculate"));
    EXPECT_EQ(rest->m_kGroups.size(), 1u);
    EXPECT_FLOAT_EQ(rest->m_fMaxDesirability, 10.0f);

    const ZrGomapMessageHandlerSpec* phone = office->m_kHandlers.Find(ZrLabel8("OnPhone"));
    ASSERT_NE(phone, nullptr);
    EXPECT_TRUE(phone->m_bDefaultResult);
    // The handler's table is the behaviour's name followed by the message's.
    EXPECT_EQ(Slot(phone->m_kResolved, 0).m_strFullName, ZrString8("OfficeOnPhone_Function"));

    // The bound hooks answer through Lua.
    ZrRttiArg result;
    ASSERT_TRUE(Slot(walk.m_kResolved, 3).Call(ZrString8("WalkToBench"), nullptr, 0, ZrRttiType<u32>::Get(), &result));
    EXPECT_EQ(*static_cast<u32*>(ZrRttiArg::GetData(&result)), 2u);
    ASSERT_TRUE(Slot(walk.m_kResolved, 2).Call(ZrString8("WalkToBench"), nullptr, 0, ZrRttiType<bool>::Get(), &result));
}

// A library emptied (a module closed and made again in one process) reads its files again at the next load.
TEST_F(GomapDefinitionsTest, AnEmptiedLibraryLoadsTheSameFilesAgain)
{
    const ZrPath folder = Write("Again", SPECS_XML);
    ZrGomapSpecsLibrary& library = ZrGomapSpecsLibrary::Instance();
    ZrTimedModifiersLibrary& modifiers = ZrTimedModifiersLibrary::Instance();
    for (int round = 0; round < 2; ++round) {
        modifiers.Load(folder);
        ASSERT_TRUE(library.Load(folder));
        EXPECT_NE(modifiers.Find(ZrLabel8("CoffeeBreak")), nullptr) << round;
        EXPECT_NE(library.FindBehaviour(ZrLabel8("Office")), nullptr) << round;
        library.Clear();
        modifiers.Clear();
        EXPECT_EQ(library.FindBehaviour(ZrLabel8("Office")), nullptr);
        EXPECT_EQ(library.GetLoader().GetLoadedFileCount(), 0u);
    }
}

TEST_F(GomapDefinitionsTest, TheReadersEdgeCases)
{
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrGomapSpecsLibrary& library = ZrGomapSpecsLibrary::Instance();
    library.Load(Write("Edges", Wrap(R"(
      <Actions><Action Name="Sit"/></Actions>
      <Actions><Action Name="Sit" BaseDesirability="9"/><Action Name="Stand"/></Actions>
      <Actions>
        <Action Name="Nap" Script="Office.lua">
          <PostponeOnActivate Indefinitely="true" Time="5"/>
          <ReplanLocked/>
          <Dance/>
          <ReplanCheckPoint Active="True"/>
          <Attribute Type="Bool" Tired="yes"/>
        </Action>
        <Action Name="Linger">
          <DefaultProcessResult Result="Success"/>
          <DefaultProcessResult Result="Ongoing" Time="5"/>
        </Action>
      </Actions>
      <Behaviour Name="Early"><Include Behaviour="Late"/></Behaviour>
      <Behaviour Name="Late"><Action Name="Sit"/></Behaviour>
      <Behaviour Name="Bad"><Action Name="Sit"/><Unknown/></Behaviour>
    )")));
    // The second "Actions": first a duplicate, then a new action, so the element succeeds.
    ASSERT_NE(library.FindAction(ZrLabel8("Stand")), nullptr);
    EXPECT_FLOAT_EQ(library.FindAction(ZrLabel8("Sit"))->m_fBaseDesirability, 0.0f);
    const ZrGomapActionSpec* nap = library.FindAction(ZrLabel8("Nap"));
    ASSERT_NE(nap, nullptr);
    EXPECT_FLOAT_EQ(nap->m_akPostpone[2].m_fTime, -1.0f);
    EXPECT_TRUE(nap->m_bReplanCheckPoint);
    EXPECT_FALSE(nap->m_bReplanLocked);
    EXPECT_FALSE(nap->m_kAttributes->GetAttributeBool(ZrLabel8("Tired")));
    // A result without a duration gives way to the timed one after it: one entry, the second.
    const ZrGomapActionSpec* linger = library.FindAction(ZrLabel8("Linger"));
    ASSERT_NE(linger, nullptr);
    ASSERT_EQ(linger->m_kUsageTimes.size(), 1u);
    EXPECT_EQ(linger->m_kUsageTimes[0].m_eResult, u32(GOMAP_RESULT_ONGOING));
    EXPECT_FLOAT_EQ(linger->m_kUsageTimes[0].m_fMinimum, 5.0f);
    const std::string errors = ZrTestLogTextAfter(ZrLogger::ERROR, sequence);
    EXPECT_EQ(ZrTestCountIn(errors, "Looking for 'Time' in node >PostponeOnActivate>Action(Nap)"), 1u) << errors;
    EXPECT_EQ(ZrTestCountIn(errors, "Invalid action sub node \n  ReplanLocked \n in file: \n  Office.lua \n"), 1u);
    EXPECT_EQ(ZrTestCountIn(errors, "Invalid action sub node \n  Dance \n"), 1u);
    EXPECT_EQ(ZrTestCountIn(errors, "Invalid boolean"), 1u);
    // An include of a later behaviour fails its behaviour; an unknown child fails "Bad".
    EXPECT_EQ(library.FindBehaviour(ZrLabel8("Early")), nullptr);
    EXPECT_NE(library.FindBehaviour(ZrLabel8("Late")), nullptr);
    EXPECT_EQ(library.FindBehaviour(ZrLabel8("Bad")), nullptr);
    EXPECT_EQ(ZrTestCountIn(errors, "Invalid GomapSpecs kBehaviourSpecs Xml Node"), 2u);
}

// An "Actions" element answers as its last action did: a duplicate first and a new one last reads the file whole, the
// other way round fails the file, though the new action is stored either way.
TEST_F(GomapDefinitionsTest, AnActionsElementAnswersAsItsLastAction)
{
    struct Row
    {
        const char* m_pFolder;
        const char* m_pActions;
        bool m_bWhole;
    };
    const Row rows[] = {
        {"DuplicateFirst", R"(<Action Name="Sit"/><Action Name="Stand"/>)", true},
        {"DuplicateLast", R"(<Action Name="Stand"/><Action Name="Sit"/>)", false},
    };
    for (const Row& row : rows) {
        ZrGomapSpecsLibrary& library = ZrGomapSpecsLibrary::Instance();
        library.Clear();
        const ZrPath folder =
            Write(row.m_pFolder, Wrap(std::string("<Actions><Action Name=\"Sit\"/></Actions><Actions>") +
                                      row.m_pActions + "</Actions>"));
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        library.Load(folder);
        EXPECT_NE(library.FindAction(ZrLabel8("Stand")), nullptr) << row.m_pFolder;
        EXPECT_EQ(library.GetLoader().GetLoadedFileCount(), row.m_bWhole ? 1u : 0u) << row.m_pFolder;
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Failed to load Xml File"), row.m_bWhole ? 0u : 1u)
            << row.m_pFolder;
    }
}

TEST_F(GomapDefinitionsTest, ClassHooksAndFailingCalls)
{
    ZrGomapScriptFunctionSlot slot;
    slot.m_strName = ZrString8("Activate");
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(ZrGomapHooks::BindRtti(ZrString8("Tools::Greet"), ZrConstString16(u"ZrGomapModifiersHelper"), slot));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Invalid Rtti function (Tools::Greet)"), 1u);
    EXPECT_FALSE(slot.IsBound());
    // A class's own static function by "Class::Function" and by the definition's class.
    ASSERT_TRUE(ZrGomapHooks::BindRtti(ZrString8("ZrGomapModifiersHelper::ExecuteModifierFromLibrary"),
                                       ZrConstString16(u""), slot));
    EXPECT_EQ(slot.m_eKind, u32(ZrGomapScriptFunctionSlot::KIND_RTTI));
    EXPECT_FALSE(ZrGomapHooks::BindRtti(ZrString8("ExecuteModifierFromLibrary"),
                                        ZrConstString16(u"ZrGomapModifiersHelper"), slot));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Function already initialised"), 1u);
    EXPECT_TRUE(ZrGomapHooks::IsScriptName(ZrConstString16(u"FOO.LUA")));
    EXPECT_FALSE(ZrGomapHooks::IsScriptName(ZrConstString16(u"ZrGomap")));

    // A hook that raises an error or runs past its budget fails with one line naming its owner; the result stays.
    for (const char* function : {"Broken", "Endless"}) {
        ZrGomapScriptFunctionSlot lua;
        lua.m_strName = ZrString8("Process");
        ZrGomapHooks::BindLua(ZrString8(function), ZrConstString16(u"Office.lua"), lua);
        ASSERT_TRUE(lua.m_kScript) << function;
        ZrRttiArg result;
        u32 kept = 5;
        result.Set(ZrRttiType<u32>::Get(), kept);
        const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(lua.Call(ZrString8("Nap"), nullptr, 0, ZrRttiType<u32>::Get(), &result)) << function;
        EXPECT_EQ(*static_cast<u32*>(ZrRttiArg::GetData(&result)), 5u);
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, "Gomap hook Process of Nap failed"), 1u) << function;
    }
    // "Table.Function" loads the named script when there is one, else the whole value is the function.
    ZrGomapScriptFunctionSlot greet;
    greet.m_strName = ZrString8("Activate");
    ZrGomapHooks::BindLua(ZrString8("Tools.Greet"), ZrConstString16(u"Office.lua"), greet);
    EXPECT_EQ(greet.m_strFullName, ZrString8("Tools.Greet"));
    ZrRttiArg answer;
    EXPECT_TRUE(greet.Call(ZrString8("Nap"), nullptr, 0, ZrRttiType<bool>::Get(), &answer));
}

// Each schedule entry is a timed modifier on its goal for its window of the day: a window across midnight is two,
// one that ends at midnight one, an entry of no length one that never applies; a function that makes no modifier
// keeps its window and leaves the goal's value as it is; "Use" takes a named library modifier.
TEST_F(GomapDefinitionsTest, ScheduleEntriesAreTimedModifiersOnTheirGoals)
{
    const ZrPath folder = Write("Schedules", Wrap(R"(
  <Modifier Name="Doubled" Function="MulAdd" Mul="2"/>
  <Schedule Name="Day">
    <Modifier Name="Night" Goal="Sleep" Start="22:00" End="2:00" Function="MulAdd" Mul="3"/>
    <Modifier Name="Evening" Goal="Rest" Start="6:00" End="0:00" Function="LinearMul" StartFactor="1"
              EndFactor="3"/>
    <Modifier Name="Noon" Goal="Eat" Start="12" End="12" Function="MulAdd" Add="1"/>
    <Modifier Name="Lunch" Goal="Eat" Start="12" End="13:30" Function="MulAdd" Use="Doubled"/>
  </Schedule>
  <Schedule Name="Phases">
    <Modifier Name="WorkPhase" Goal="DayPhase" Start="08:30" End="18" Function="Constant"/>
  </Schedule>)"));
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrTimedModifiersLibrary::Instance().Load(folder);
    ZrGomapSchedulesLibrary schedules;
    ASSERT_TRUE(schedules.Load(folder));
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, sequence), "");
    const ZrGomapSchedule* day = schedules.Find(ZrLabel8("Day"));
    ASSERT_NE(day, nullptr);
    ASSERT_EQ(day->GetGoalCount(), 3u);
    EXPECT_EQ(day->GetModifierCount(), 5u);
    // Goals in document order, each window's parts in order.
    struct Part
    {
        u32 m_uGoal, m_uIndex;
        f32 m_fStart, m_fEnd;
    };
    const Part parts[] = {
        {0, 0, 79200.0f, 86400.0f}, {0, 1, 0.0f, 7200.0f}, {1, 0, 21600.0f, 86400.0f},
        {2, 0, 43200.0f, 43200.0f}, {2, 1, 43200.0f, 48600.0f},
    };
    for (const Part& part : parts) {
        const ZrTimedModifier* modifier = day->GetGoalModifiersAt(part.m_uGoal)->GetAt(part.m_uIndex);
        ASSERT_NE(modifier, nullptr) << part.m_uGoal << "/" << part.m_uIndex;
        EXPECT_EQ(modifier->m_fStartTime, part.m_fStart) << part.m_uGoal << "/" << part.m_uIndex;
        EXPECT_EQ(modifier->m_fEndTime, part.m_fEnd) << part.m_uGoal << "/" << part.m_uIndex;
    }
    EXPECT_EQ(day->GetGoalLabelAt(0), ZrLabel8("Sleep"));
    EXPECT_EQ(day->GetScheduleEntryTimeStart(ZrLabel8("Night")), 79200.0f);
    EXPECT_EQ(day->GetScheduleEntryTimeEnd(ZrLabel8("Night")), 86400.0f);
    EXPECT_EQ(day->GetScheduleEntryTimeEnd(ZrLabel8("Nothing")), -1.0f);
    // Scripts ask the same of a schedule.
    ZrRefPtr<ZrScriptObject> script = ZrGameplayScript::GetScript(ZrPath(u"Office.lua"));
    ASSERT_TRUE(script);
    ZrGomapSchedule* scripted = const_cast<ZrGomapSchedule*>(day);
    const std::pair<const char*, f32> calls[] = {{"NightStart", 79200.0f}, {"MissingEnd", -1.0f}};
    for (const auto& [function, expected] : calls) {
        ZrRttiArg arg;
        ZrRttiArg::SetResult(ZrRttiType<ZrGomapSchedule*>::Get(), &arg, &scripted);
        ZrRttiArg answer;
        ASSERT_TRUE(script->CallFunction(function, &arg, 1, ZrRttiType<f32>::Get(), &answer)) << function;
        EXPECT_EQ(*static_cast<const f32*>(ZrRttiArg::GetData(&answer)), expected) << function;
    }

    // The goals' values by the hour: x3 at night on both sides of midnight, x2 for lunch, the evening's factor
    // halfway from 1 to 3 at 15:00; the entry of no length never applies and stays finite.
    struct Value
    {
        u32 m_uHour, m_uMinute;
        const char* m_pGoal;
        f32 m_fIn, m_fOut;
    };
    const Value values[] = {
        {23, 0, "Sleep", 2.0f, 6.0f},  {1, 0, "Sleep", 2.0f, 6.0f}, {3, 0, "Sleep", 2.0f, 2.0f},
        {12, 30, "Eat", 3.0f, 6.0f},   {12, 0, "Eat", 3.0f, 6.0f},  {15, 0, "Rest", 2.0f, 4.0f},
        {14, 0, "Eat", 3.0f, 3.0f},
    };
    for (const Value& value : values) {
        const ZrDate date(2031, 8, 11, value.m_uHour, value.m_uMinute);
        EXPECT_FLOAT_EQ(day->ApplyAt(date, ZrLabel8(value.m_pGoal), value.m_fIn), value.m_fOut)
            << value.m_pGoal << " at " << value.m_uHour << ":" << value.m_uMinute;
    }
    const ZrTimedModifier* noon = day->GetGoalModifiersAt(2)->GetAt(0);
    EXPECT_TRUE(std::isfinite(noon->Apply(3.0f, 43200.0f)));
    EXPECT_FALSE(noon->IsActive(43200.0f));

    // At 23:00 night and evening overlap: the first goal's answers, with one line.
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    const ZrTimedModifier* late = day->FindModifierAt(ZrDate(2031, 8, 11, 23, 0));
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->m_kName, ZrLabel8("Night"));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, "Multiple schedule modifiers at the same time"), 1u);
    std::vector<const ZrTimedModifier*> active;
    day->CollectModifiersAt(ZrDate(2031, 8, 11, 23, 0), active);
    EXPECT_EQ(active.size(), 2u);

    // A phase window of the kind none is kept by name and changes nothing.
    const ZrGomapSchedule* phases = schedules.Find(ZrLabel8("Phases"));
    ASSERT_NE(phases, nullptr);
    const ZrTimedModifier* work = phases->FindModifierAt(ZrDate(2031, 8, 11, 10, 0));
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->m_kName, ZrLabel8("WorkPhase"));
    EXPECT_EQ(phases->GetScheduleEntryTimeStart(ZrLabel8("WorkPhase")), 30600.0f);
    EXPECT_FLOAT_EQ(phases->ApplyAt(ZrDate(2031, 8, 11, 10, 0), ZrLabel8("DayPhase"), 5.0f), 5.0f);
    EXPECT_EQ(phases->FindModifierAt(ZrDate(2031, 8, 11, 19, 0)), nullptr);
}

// A day read again from a later file takes the first one's place: the other days keep their order and Find gives the
// new one.
TEST_F(GomapDefinitionsTest, ALaterScheduleOfOneNameReplacesTheFirstInPlace)
{
    const ZrPath folder = Write("Replaced", Wrap(R"(
  <Schedule Name="Weekday">
    <Modifier Name="Early" Goal="Work" Start="7:00" End="9:00" Function="MulAdd" Mul="2"/>
  </Schedule>
  <Schedule Name="Weekend">
    <Modifier Name="Lie" Goal="Sleep" Start="7:00" End="11:00" Function="MulAdd" Mul="2"/>
  </Schedule>)"));
    WriteFile(Work() / "Scripts" / "Gameplay" / "Replaced" / "Zlater.xml",
              Wrap(R"(<Schedule Name="Weekday">
    <Modifier Name="Late" Goal="Work" Start="10:00" End="12:00" Function="MulAdd" Mul="3"/>
  </Schedule>)"));
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrGomapSchedulesLibrary schedules;
    ASSERT_TRUE(schedules.Load(folder));
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, sequence), "");
    ASSERT_EQ(schedules.GetCount(), 2u);
    EXPECT_EQ(schedules.GetAt(0)->m_kName, ZrLabel8("Weekday"));
    EXPECT_EQ(schedules.GetAt(1)->m_kName, ZrLabel8("Weekend"));
    const ZrGomapSchedule* weekday = schedules.Find(ZrLabel8("Weekday"));
    ASSERT_EQ(weekday, schedules.GetAt(0));
    EXPECT_EQ(weekday->GetModifierCount(), 1u);
    EXPECT_EQ(weekday->GetScheduleEntryTimeStart(ZrLabel8("Late")), 36000.0f);
    EXPECT_EQ(weekday->GetScheduleEntryTimeStart(ZrLabel8("Early")), -1.0f);
}

TEST_F(GomapDefinitionsTest, TheShippedDirectorsBindEveryHookTheyName)
{
    const std::filesystem::path shipped = std::filesystem::path(BTV_GAMEDATA_SOURCE_DIR) / "Scripts/Gameplay/Directors";
    std::filesystem::copy(shipped, Work() / "Scripts" / "Gameplay" / "Directors");
    const ZrPath folder(u"Scripts/Gameplay/Directors");
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrTimedModifiersLibrary::Instance().Load(folder);
    ZrGomapSpecsLibrary& library = ZrGomapSpecsLibrary::Instance();
    ASSERT_TRUE(library.Load(folder));
    ZrGomapSchedulesLibrary schedules;
    ASSERT_TRUE(schedules.Load(folder));
    EXPECT_EQ(ZrGameplayScript::LoadScriptsFolder(folder, true), 3u);
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, sequence), "");
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, sequence), "");
    for (const char* name : {"GameDirectorStandardWorkDaySchedule", "GameDirectorMatchDaySchedule",
                             "AudioDirectorNormalSchedule", "AudioDirectorMatchSchedule"})
        EXPECT_NE(schedules.Find(ZrLabel8(name)), nullptr) << name;

    // Each definition's bound slots, as "owner: hook=function".
    std::string bound;
    auto list = [&bound](const ZrString8& owner, const ZrGomapScriptFunctionTable& table) {
        for (const ZrGomapScriptFunctionSlot& slot : table) {
            if (slot.IsBound())
                bound += std::string(owner.CStr()) + ": " + slot.m_strName.CStr() + "=" + slot.m_strFullName.CStr() +
                         "\n";
        }
    };
    for (const char* name : {"GameDirectorBehaviour", "PhaseDirectorBehaviour", "AudioDirectorBehaviour"}) {
        const ZrGomapBehaviourSpec* behaviour = library.FindBehaviour(ZrLabel8(name));
        ASSERT_NE(behaviour, nullptr) << name;
        for (const auto& action : behaviour->m_kActions.GetEntries())
            list(action.second.m_kConditions.m_strName, action.second.m_kResolved);
        for (const auto& goal : behaviour->m_kGoals.GetEntries())
            list(goal.second.m_strName, goal.second.m_kResolved);
        for (const auto& handler : behaviour->m_kHandlers.GetEntries())
            list(handler.second.m_kConditions.m_strName, handler.second.m_kResolved);
    }
    EXPECT_EQ(bound, "GameDirectorWatchTheDay: Activate=GameDirectorWatchTheDay.Activate\n"
                     "GameDirectorWatchTheDay: Process=GameDirectorWatchTheDay.Process\n"
                     "GameDirectorDayRuns: Calculate=GameDirectorDayRuns_Calculate\n"
                     "TransitionPhase: CalculateDesirability=PhaseDirectorPhase_CalculateDesirability\n"
                     "TransitionPhase: Activate=PhaseDirectorPhase_Activate\n"
                     "TransitionPhase: Process=PhaseDirectorPhase_Process\n"
                     "TransitionPhase: Succeeded=PhaseDirectorPhase_Succeeded\n"
                     "WorkPhase: CalculateDesirability=PhaseDirectorPhase_CalculateDesirability\n"
                     "WorkPhase: Activate=PhaseDirectorPhase_Activate\n"
                     "WorkPhase: Process=PhaseDirectorPhase_Process\n"
                     "WorkPhase: Succeeded=PhaseDirectorPhase_Succeeded\n"
                     "MatchPhase: CalculateDesirability=PhaseDirectorPhase_CalculateDesirability\n"
                     "MatchPhase: Activate=PhaseDirectorPhase_Activate\n"
                     "MatchPhase: Process=PhaseDirectorPhase_Process\n"
                     "MatchPhase: Succeeded=PhaseDirectorPhase_Succeeded\n"
                     "AudioDirectorStillnessMood: CalculateDesirability=AudioDirectorMood_CalculateDesirability\n"
                     "AudioDirectorStillnessMood: Activate=AudioDirectorMood_Activate\n"
                     "AudioDirectorStillnessMood: Process=AudioDirectorMood_Process\n"
                     "AudioDirectorBustleMood: CalculateDesirability=AudioDirectorMood_CalculateDesirability\n"
                     "AudioDirectorBustleMood: Activate=AudioDirectorMood_Activate\n"
                     "AudioDirectorBustleMood: Process=AudioDirectorMood_Process\n"
                     "AudioDirectorKickoffMood: CalculateDesirability=AudioDirectorMood_CalculateDesirability\n"
                     "AudioDirectorKickoffMood: Activate=AudioDirectorMood_Activate\n"
                     "AudioDirectorKickoffMood: Process=AudioDirectorMood_Process\n"
                     "AudioDirectorMusicMood: Calculate=AudioDirectorMusicMood_Calculate\n"
                     "OnMatchEvent: Function=AudioDirectorBehaviourOnMatchEvent_Function\n");
}

// The whole shipped folder as the game reads it at start-up: every definition's bound hooks, listed, and each Lua one
// names a function its script defines.
TEST_F(GomapDefinitionsTest, EveryShippedDefinitionBindsItsHooksToFunctionsItsScriptsDefine)
{
    const std::filesystem::path shipped = std::filesystem::path(BTV_GAMEDATA_SOURCE_DIR) / "Scripts/Gameplay";
    std::filesystem::copy(shipped, Work() / "Scripts" / "Gameplay", std::filesystem::copy_options::recursive);
    const ZrPath folder(u"Scripts/Gameplay");
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrTimedModifiersLibrary::Instance().Load(folder);
    ZrGomapSpecsLibrary& library = ZrGomapSpecsLibrary::Instance();
    ASSERT_TRUE(library.Load(folder));
    ZrGomapSchedulesLibrary schedules;
    ASSERT_TRUE(schedules.Load(folder));
    EXPECT_GT(ZrGameplayScript::LoadScriptsFolder(folder, true), 0u);
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, sequence), "");

    std::string bound;
    std::string missing;
    auto list = [&](const std::string& owner, const ZrGomapScriptFunctionTable& table) {
        for (const ZrGomapScriptFunctionSlot& slot : table) {
            if (!slot.IsBound())
                continue;
            bound += owner + ": " + slot.m_strName.CStr() + "=" + slot.m_strFullName.CStr() + "\n";
            if (slot.m_eKind == ZrGomapScriptFunctionSlot::KIND_LUA &&
                (!slot.m_kScript || !slot.m_kScript->HasScriptFunction(slot.m_strFullName.CStr())))
                missing += owner + ": " + slot.m_strFullName.CStr() + "\n";
        }
    };
    for (const auto& action : library.GetActions().GetEntries())
        list(action.second.m_kConditions.m_strName.CStr(), action.second.m_kResolved);
    for (const auto& goal : library.GetGoals().GetEntries())
        list(goal.second.m_strName.CStr(), goal.second.m_kResolved);
    for (const auto& entry : library.GetBehaviours().GetEntries()) {
        const ZrGomapBehaviourSpec& behaviour = entry.second;
        const std::string prefix = std::string(behaviour.m_strName.CStr()) + "/";
        for (const auto& action : behaviour.m_kActions.GetEntries())
            list(prefix + action.second.m_kConditions.m_strName.CStr(), action.second.m_kResolved);
        for (const auto& goal : behaviour.m_kGoals.GetEntries())
            list(prefix + goal.second.m_strName.CStr(), goal.second.m_kResolved);
        for (const auto& handler : behaviour.m_kHandlers.GetEntries())
            list(prefix + handler.second.m_kConditions.m_strName.CStr(), handler.second.m_kResolved);
    }
    EXPECT_EQ(missing, "");
    EXPECT_EQ(bound, R"(TalkAtTheBench: Activate=TalkAtTheBench.Activate
TalkAtTheBench: Process=TalkAtTheBench.Process
SpawnVisitors: Activate=SpawnVisitors.Activate
SpawnVisitors: Process=SpawnVisitors.Process
VisitTheGrounds: Activate=VisitTheGrounds.Activate
VisitTheGrounds: Process=VisitTheGrounds.Process
FollowDaySchedule: Activate=FollowDaySchedule.Activate
FollowDaySchedule: Process=FollowDaySchedule.Process
WalkToExercise: Activate=WalkToExercise.Activate
WalkToExercise: Process=WalkToExercise.Process
WalkTo: Activate=WalkTo.Activate
WalkTo: Process=WalkTo.Process
GameDirectorDayRuns: Calculate=GameDirectorDayRuns_Calculate
AudioDirectorMusicMood: Calculate=AudioDirectorMusicMood_Calculate
BenchTalk/TalkAtTheBench: Activate=TalkAtTheBench.Activate
BenchTalk/TalkAtTheBench: Process=TalkAtTheBench.Process
SupportersGate/SpawnVisitors: Activate=SpawnVisitors.Activate
SupportersGate/SpawnVisitors: Process=SpawnVisitors.Process
SupporterVisit/VisitTheGrounds: Activate=VisitTheGrounds.Activate
SupporterVisit/VisitTheGrounds: Process=VisitTheGrounds.Process
GameDirectorBehaviour/GameDirectorWatchTheDay: Activate=GameDirectorWatchTheDay.Activate
GameDirectorBehaviour/GameDirectorWatchTheDay: Process=GameDirectorWatchTheDay.Process
GameDirectorBehaviour/GameDirectorDayRuns: Calculate=GameDirectorDayRuns_Calculate
PhaseDirectorBehaviour/TransitionPhase: CalculateDesirability=PhaseDirectorPhase_CalculateDesirability
PhaseDirectorBehaviour/TransitionPhase: Activate=PhaseDirectorPhase_Activate
PhaseDirectorBehaviour/TransitionPhase: Process=PhaseDirectorPhase_Process
PhaseDirectorBehaviour/TransitionPhase: Succeeded=PhaseDirectorPhase_Succeeded
PhaseDirectorBehaviour/WorkPhase: CalculateDesirability=PhaseDirectorPhase_CalculateDesirability
PhaseDirectorBehaviour/WorkPhase: Activate=PhaseDirectorPhase_Activate
PhaseDirectorBehaviour/WorkPhase: Process=PhaseDirectorPhase_Process
PhaseDirectorBehaviour/WorkPhase: Succeeded=PhaseDirectorPhase_Succeeded
PhaseDirectorBehaviour/MatchPhase: CalculateDesirability=PhaseDirectorPhase_CalculateDesirability
PhaseDirectorBehaviour/MatchPhase: Activate=PhaseDirectorPhase_Activate
PhaseDirectorBehaviour/MatchPhase: Process=PhaseDirectorPhase_Process
PhaseDirectorBehaviour/MatchPhase: Succeeded=PhaseDirectorPhase_Succeeded
AudioDirectorBehaviour/AudioDirectorStillnessMood: CalculateDesirability=AudioDirectorMood_CalculateDesirability
AudioDirectorBehaviour/AudioDirectorStillnessMood: Activate=AudioDirectorMood_Activate
AudioDirectorBehaviour/AudioDirectorStillnessMood: Process=AudioDirectorMood_Process
AudioDirectorBehaviour/AudioDirectorBustleMood: CalculateDesirability=AudioDirectorMood_CalculateDesirability
AudioDirectorBehaviour/AudioDirectorBustleMood: Activate=AudioDirectorMood_Activate
AudioDirectorBehaviour/AudioDirectorBustleMood: Process=AudioDirectorMood_Process
AudioDirectorBehaviour/AudioDirectorKickoffMood: CalculateDesirability=AudioDirectorMood_CalculateDesirability
AudioDirectorBehaviour/AudioDirectorKickoffMood: Activate=AudioDirectorMood_Activate
AudioDirectorBehaviour/AudioDirectorKickoffMood: Process=AudioDirectorMood_Process
AudioDirectorBehaviour/AudioDirectorMusicMood: Calculate=AudioDirectorMusicMood_Calculate
AudioDirectorBehaviour/OnMatchEvent: Function=AudioDirectorBehaviourOnMatchEvent_Function
FollowTheDay/FollowDaySchedule: Activate=FollowDaySchedule.Activate
FollowTheDay/FollowDaySchedule: Process=FollowDaySchedule.Process
FollowTheDay/SelectedForDragging: Function=DayLetsTheManagerLift
FollowTheDay/PlayerAssignedToTrainingExercise: Function=DayGivesWayToTraining
FollowTheDay/CoachAssignedToTrainingExercise: Function=CoachJoinsExercise
FollowTheDay/CoachUnassignedFromTrainingExercise: Function=CoachLeavesExercise
Players/WalkToExercise: Activate=WalkToExercise.Activate
Players/WalkToExercise: Process=WalkToExercise.Process
Players/PlayerUnassignedFromTrainingExercise: Function=LeaveExercise
Players/UnassignPlayersFromTrainingExercise: Function=LeaveExercise
Players/StopPlayersPerformingExercise: Function=LeaveExercise
Coaches/CoachAssignedToTrainingExercise: Function=CoachJoinsExercise
Coaches/CoachUnassignedFromTrainingExercise: Function=CoachLeavesExercise
WalkBetweenBuildings/WalkTo: Activate=WalkTo.Activate
WalkBetweenBuildings/WalkTo: Process=WalkTo.Process
)");
}

TEST_F(GomapDefinitionsTest, ScheduledEventsCallOnlyWhatTheGameplayScriptDefines)
{
    const ZrDate date(2031, 8, 8, 9, 0, 0);
    for (const char16_t* function : {u"Daily.Run", u"Daily_Check"})
        EXPECT_TRUE(ZrScheduledEventInfoScripted::CallEventFunction(ZrConstString16(u"Office.lua"),
                                                                    ZrConstString16(function), nullptr, nullptr, date))
            << ZrNarrow(ZrConstString16(function)).CStr();
    for (const char16_t* function : {u"os.execute", u"print", u"Daily.Absent"}) {
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(ZrScheduledEventInfoScripted::CallEventFunction(ZrConstString16(u"Office.lua"),
                                                                     ZrConstString16(function), nullptr, nullptr, date));
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "defines no function"), 1u)
            << ZrNarrow(ZrConstString16(function)).CStr();
    }
}
