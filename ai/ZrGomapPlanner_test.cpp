// ZrGomap planner tests over a fixture folder of small behaviours: the planner's timing and status scopes, actions
// and their usage times, goals and the behaviour stack, messages, the plan graph and its evaluation, the graph cache
// and the planner module.
#include "ai/ZrGomap.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrGameplayScriptCall.h"
#include "ai/ZrGomapComponent.h"
#include "ai/ZrGomapDefinitions.h"
#include "ai/ZrGomapGraph.h"
#include "ai/ZrGomapModule.h"
#include "ai/ZrTimedModifiers.h"
#include "core/ZrRandomizer.h"
#include "core/ZrXmlDocManager.h"
#include "io/ZrTempFolderFixture.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiGenericType.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
const char* const PLANNER_LUA = R"(
Trace = 0
function Note(code) Trace = Trace * 10 + code return true end
function GetTrace() return Trace end
function ResetTrace() Trace = 0 return Trace end
G1 = {}
function G1.Terminate(owner, gomap, goal) return Note(1) end
function G1.Fulfilled(owner, gomap, goal) return Note(2) end
G2 = {}
function G2.Terminate(owner, gomap, goal) return Note(3) end
function G2.Fulfilled(owner, gomap, goal) return Note(4) end
Capped = {}
function Capped.Calculate(owner, gomap, goal) return 150 end
Base = {}
function Base.Process(owner, gomap, action) return 3 end
Shaky = {}
function Shaky.Process(owner, gomap, action) error('broken on purpose') end
Pusher = {}
function Pusher.Process(owner, gomap, action) Note(5) gomap:PushBehaviour('Chain', 4) return 2 end
function UpperPing_Function(owner, sender, attributes, time, behaviour) return false end
function ShyPing_Function(owner, sender, attributes, time, behaviour) return false end
)";

const char* const PLANNER_XML = R"(<?xml version="1.0" encoding="utf-8"?>
<GameplaySpecs>
  <Goals>
    <Goal Name="Earn" BaseDesirability="5"/>
    <Goal Name="Owe" BaseDesirability="-2"/>
    <Goal Name="Capped" Script="Planner.lua" MaxDesirability="100"/>
    <Goal Name="G1" Script="Planner.lua" BaseDesirability="1"/>
    <Goal Name="G2" Script="Planner.lua" BaseDesirability="1"/>
    <Goal Name="Ten" BaseDesirability="10"/>
    <Goal Name="Four" BaseDesirability="4"/>
    <Goal Name="Twelve" BaseDesirability="12"/>
  </Goals>
  <Actions>
    <Action Name="Base" Script="Planner.lua"/>
    <Action Name="Child" Template="Base"/>
  </Actions>
  <Behaviour Name="Day">
    <Action Name="Work" AddActionGoals="true">
      <Goal Name="Earn"/>
      <DefaultProcessResult Result="Ongoing" Time="5"/>
      <DefaultProcessResult Result="Success" Time="2"/>
    </Action>
  </Behaviour>
  <Behaviour Name="Chain">
    <Action Name="Prepare"><Effect Scope="Gomap" Ready="true"/></Action>
    <Action Name="Serve" AddActionGoals="true">
      <Prerequisite Ready="true"/>
      <Goal Name="Earn"/>
      <DefaultProcessResult Result="Ongoing" Time="100"/>
    </Action>
  </Behaviour>
  <Behaviour Name="Sleepy">
    <Action Name="Nap" AddActionGoals="true">
      <Goal Name="Earn"/>
      <DefaultProcessResult Result="Ongoing" Time="1" UseRealTime="true"/>
      <DefaultProcessResult Result="Success"/>
    </Action>
  </Behaviour>
  <Behaviour Name="Patient">
    <Action Name="Waiter" AddActionGoals="true">
      <Goal Name="Earn"/>
      <PostponeOnProcess Indefinitely="true"/>
      <DefaultProcessResult Result="Ongoing" Time="1000"/>
    </Action>
  </Behaviour>
  <Behaviour Name="Inherit">
    <Action Name="Child" AddActionGoals="true"><Goal Name="Earn"/></Action>
  </Behaviour>
  <Behaviour Name="Values">
    <Action Name="Hold" AddActionGoals="true">
      <Goal Name="Earn"/><Goal Name="Owe"/><Goal Name="Capped"/>
      <DefaultProcessResult Result="Ongoing" Time="100"/>
    </Action>
  </Behaviour>
  <Behaviour Name="Both">
    <Action Name="Double" AddActionGoals="true"><Goal Name="G1"/><Goal Name="G2"/></Action>
  </Behaviour>
  <Behaviour Name="Fragile">
    <Action Name="Shaky" Script="Planner.lua"><Effect Scope="Gomap" Shook="true"/></Action>
    <Action Name="Steady" AddActionGoals="true">
      <Prerequisite Shook="true"/>
      <Goal Name="Earn"/>
      <DefaultProcessResult Result="Ongoing" Time="100"/>
    </Action>
  </Behaviour>
  <Behaviour Name="Lower">
    <Action Name="LowerIdle" AddActionGoals="true"><Goal Name="Earn"/></Action>
    <OnMessage Name="Ping"><Effect Scope="Gomap" LowerSaw="true"/></OnMessage>
  </Behaviour>
  <Behaviour Name="Upper">
    <Action Name="UpperIdle" AddActionGoals="true"><Goal Name="Earn"/></Action>
    <OnMessage Name="Ping" Script="Planner.lua"><DefaultMessageResult Result="True"/></OnMessage>
  </Behaviour>
  <Behaviour Name="Shy">
    <Action Name="ShyIdle" AddActionGoals="true"><Goal Name="Earn"/></Action>
    <OnMessage Name="Ping" Script="Planner.lua"><Effect Scope="Gomap" ShySaw="true"/></OnMessage>
  </Behaviour>
  <Behaviour Name="Commute">
    <Action Name="A"><Effect Scope="Gomap" HasA="true"/></Action>
    <Action Name="B"><Effect Scope="Gomap" HasB="true"/></Action>
    <Action Name="C" AddActionGoals="true">
      <Prerequisite HasA="true"/><Prerequisite HasB="true"/>
      <Effect Scope="Gomap" HasC="true"/>
      <Goal Name="Earn"/>
    </Action>
  </Behaviour>
  <Behaviour Name="Split">
    <Action Name="SA"><Effect Scope="Gomap" FlagA="true"/></Action>
    <Action Name="SB"><Effect Scope="Gomap" FlagB="true"/></Action>
    <Action Name="SD"><Effect Scope="Gomap" FlagD="true"/></Action>
  </Behaviour>
  <Behaviour Name="Score">
    <Action Name="X" AddActionGoals="true"><Goal Name="Ten"/></Action>
    <Action Name="Y" AddActionGoals="true"><Goal Name="Four"/></Action>
    <Action Name="Z" AddActionGoals="true"><Goal Name="Twelve"/></Action>
  </Behaviour>
  <Behaviour Name="Deferring">
    <Action Name="Pusher" Script="Planner.lua"><Effect Scope="Gomap" Pushed="true"/></Action>
    <Action Name="AfterPush" AddActionGoals="true">
      <Prerequisite Pushed="true"/>
      <Goal Name="Earn"/>
      <DefaultProcessResult Result="Ongoing" Time="100"/>
    </Action>
  </Behaviour>
  <Behaviour Name="Tie">
    <Action Name="P" AddActionGoals="true"><Goal Name="Earn"/></Action>
    <Action Name="Q" AddActionGoals="true"><Goal Name="Earn"/></Action>
  </Behaviour>
WIDE
</GameplaySpecs>
)";

// Eleven commuting actions serving no goal: far more than 2000 nodes.
std::string WideBehaviour()
{
    std::string xml = "  <Behaviour Name=\"Wide\">\n";
    for (int i = 0; i < 11; ++i)
        xml += "    <Action Name=\"W" + std::to_string(i) + "\"><Effect Scope=\"Gomap\" Wide" + std::to_string(i) +
               "=\"true\"/></Action>\n";
    return xml + "  </Behaviour>\n";
}

class GomapPlannerTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrTempFolderFixture::SetUp();
        ZrRandomizer::SeedAll();
        g_kRandomizerGameplay.SetState(12345);
        ZrGomapSpecsLibrary::Instance().Clear();
        WriteFile(Work() / "Scripts" / "Gameplay" / "Planner.lua", PLANNER_LUA);
        std::string xml = PLANNER_XML;
        xml.replace(xml.find("WIDE"), 4, WideBehaviour());
        // Each test its own folder: documents stay cached by path for the process.
        static int s_iFolder = 0;
        const std::string folder = "Planner" + std::to_string(s_iFolder++);
        m_kSpecsFile = Work() / "Scripts" / "Gameplay" / folder / "Specs.xml";
        WriteFile(m_kSpecsFile, xml);
        ZrGomapSpecsLibrary::Instance().Load(
            ZrPath(ZrString16().FromUtf8(("Scripts/Gameplay/" + folder).c_str())));
        ASSERT_NE(ZrGomapSpecsLibrary::Instance().FindBehaviour(ZrLabel8("Wide")), nullptr);
        m_kGomap = new ZrGomap("Test");
        // The script stays loaded for the process, its trace with it.
        ZrRefPtr<ZrScriptObject> script = ZrGameplayScript::GetScript(ZrPath(u"Planner.lua"));
        ZrRttiArg answer;
        ASSERT_TRUE(script && script->CallFunction("ResetTrace", nullptr, 0, ZrRttiType<u32>::Get(), &answer));
        m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        m_kGomap = nullptr;
        ZrGomapGraph::SetHashFunction(nullptr);
        ZrGomapSpecsLibrary::Instance().Clear();
        ZrTempFolderFixture::TearDown();
    }
    u32 Errors(const char* text) const { return ZrTestCountLogAfter(ZrLogger::ERROR, m_uSequence, text); }
    ZrGomapAction* Current() const { return m_kGomap->GetCurrentAction(); }
    const ZrGomapBehaviourSpec* Spec(const char* name) const
    {
        return ZrGomapSpecsLibrary::Instance().FindBehaviour(ZrLabel8(name));
    }
    u32 Trace() const
    {
        ZrRefPtr<ZrScriptObject> script = ZrGameplayScript::GetScript(ZrPath(u"Planner.lua"));
        ZrRttiArg answer;
        if (!script || !script->CallFunction("GetTrace", nullptr, 0, ZrRttiType<u32>::Get(), &answer))
            return 0;
        return *static_cast<const u32*>(ZrRttiArg::GetData(&answer));
    }

    ZrRefPtr<ZrGomap> m_kGomap;
    u32 m_uSequence = 0;
    std::filesystem::path m_kSpecsFile;
};
} // namespace

//-----------------------------------------------------------------------------
// Timing and status
//-----------------------------------------------------------------------------
TEST_F(GomapPlannerTest, TheFirstUpdatePlansAndItsTimesFollowPokesAndPostpones)
{
    m_kGomap->Start(ZrDate(), nullptr, 100.0f, ZrLabel8("Day"));
    EXPECT_TRUE(m_kGomap->IsDue() || m_kGomap->GetNextUpdateTime() < 100.0f);
    EXPECT_TRUE(m_kGomap->Update(ZrDate(), 100.0f, 1.0f)) << "started at t, it replans at t";
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetStatus(), u32(ZrGomapAction::STATUS_ACTIVE));
    EXPECT_FLOAT_EQ(m_kGomap->GetNextUpdateTime(), 100.0f);
    const u32 pokes = m_kGomap->GetPokeCount();
    EXPECT_FALSE(m_kGomap->Update(ZrDate(), 100.0f, 1.0f));
    EXPECT_EQ(m_kGomap->GetPokeCount(), pokes) << "a second update at t does nothing";

    m_kGomap->Update(ZrDate(), 101.0f, 60.0f);
    m_kGomap->PostponeNextUpdateRealTime(2.0f, 1.0f);
    EXPECT_FLOAT_EQ(m_kGomap->GetNextUpdateTime(), 101.0f + 120.0f);
    EXPECT_FLOAT_EQ(m_kGomap->GetFlexibility(), 60.0f);
    EXPECT_FALSE(m_kGomap->Update(ZrDate(), 150.0f, 60.0f));
    EXPECT_FLOAT_EQ(m_kGomap->GetLastUpdateTime(), 101.0f);
    m_kGomap->Poke();
    m_kGomap->Update(ZrDate(), 150.0f, 60.0f);
    EXPECT_FLOAT_EQ(m_kGomap->GetLastUpdateTime(), 150.0f) << "due at once after a poke";
}

TEST_F(GomapPlannerTest, AReplanRequestedWhileLockedWaitsForTheUnlock)
{
    m_kGomap->Start(ZrDate(), nullptr, 0.0f, ZrLabel8("Day"));
    m_kGomap->Update(ZrDate(), 1.0f, 1.0f);
    ZrGomapAction* work = Current();
    ASSERT_NE(work, nullptr);
    m_kGomap->LockReplanning();
    m_kGomap->RequestReplan(GOMAP_RESULT_INTERRUPTED);
    m_kGomap->Update(ZrDate(), 2.0f, 1.0f);
    EXPECT_EQ(work->GetStatus(), u32(ZrGomapAction::STATUS_ACTIVE));
    EXPECT_FLOAT_EQ(work->GetActivationTime(), 1.0f) << "the plan runs on";
    m_kGomap->UnlockReplanning();
    m_kGomap->Update(ZrDate(), 3.0f, 1.0f);
    EXPECT_FALSE(m_kGomap->IsReplanRequested());
    EXPECT_FLOAT_EQ(m_kGomap->GetLastReplanTime(), 3.0f);
    EXPECT_FLOAT_EQ(work->GetActivationTime(), 3.0f) << "interrupted, planned anew and started again";
}

TEST_F(GomapPlannerTest, WithoutBehaviourTheGomapWaitsUntilAPush)
{
    m_kGomap->Start(ZrDate(), nullptr, 0.0f, ZrLabel8("Day"));
    m_kGomap->SetBehaviour(ZrLabel8());
    EXPECT_EQ(m_kGomap->GetBehaviourStackSize(), 0u);
    m_kGomap->Update(ZrDate(), 1.0f, 1.0f);
    EXPECT_EQ(Errors("No behaviour available"), 1u);
    EXPECT_FLOAT_EQ(m_kGomap->GetNextUpdateTime(), FLT_MAX);
    m_kGomap->Update(ZrDate(), 50.0f, 1.0f);
    EXPECT_FLOAT_EQ(m_kGomap->GetLastUpdateTime(), 1.0f);
    EXPECT_EQ(Errors("No behaviour available"), 1u);
    m_kGomap->PushBehaviour(ZrLabel8("Day"), GOMAP_RESULT_INTERRUPTED);
    EXPECT_TRUE(m_kGomap->Update(ZrDate(), 51.0f, 1.0f));
    EXPECT_NE(Current(), nullptr);
}

TEST_F(GomapPlannerTest, StatusScopesMergeAndClearStatusKeepsWorldAndActionEffects)
{
    ZrRefPtr<ZrGomapWorldStatus> world(new ZrGomapWorldStatus());
    world->GetStatus().SetEffect(ZrGomapStatusEffect{ZrLabel8("Raining"), true, false, STATUS_EFFECT_SCOPE_WORLD});
    m_kGomap->SetWorldStatus(world.Get());
    m_kGomap->Start(ZrDate(), nullptr, 0.0f, ZrLabel8("Day"));
    m_kGomap->Update(ZrDate(), 1.0f, 1.0f);
    ASSERT_NE(Current(), nullptr);
    m_kGomap->AddScopeStatusEffect(STATUS_EFFECT_SCOPE_ACTION, ZrLabel8("Busy"), true, false);
    m_kGomap->AddScopeStatusEffect(STATUS_EFFECT_SCOPE_GOMAP, ZrLabel8("Tired"), true, false);
    m_kGomap->AddScopeStatusEffect(STATUS_EFFECT_SCOPE_PLACE, ZrLabel8("Tired"), false, false);
    m_kGomap->AddScopeStatusEffect(STATUS_EFFECT_SCOPE_BEHAVIOUR, ZrLabel8("Hungry"), false, true);
    EXPECT_FALSE(m_kGomap->HasStatusEffect(ZrLabel8("Tired"))) << "the later scope wins";
    EXPECT_FALSE(m_kGomap->HasStatusEffect(ZrLabel8("Hungry"))) << "a false effect";
    EXPECT_TRUE(m_kGomap->HasStatusEffect(ZrLabel8("Raining")));
    // The action's effect lives in its definition: every planner using it sees it.
    EXPECT_TRUE(Current()->GetSpec()->m_akEffects[STATUS_EFFECT_SCOPE_ACTION].GetEffectValue(ZrLabel8("Busy")));
    m_kGomap->ClearStatus();
    EXPECT_TRUE(m_kGomap->HasStatusEffect(ZrLabel8("Busy")));
    EXPECT_TRUE(m_kGomap->HasStatusEffect(ZrLabel8("Raining")));
    EXPECT_TRUE(m_kGomap->GetScopeStatus(STATUS_EFFECT_SCOPE_GOMAP)->IsEmpty());
    m_kGomap->ClearStatusEffects(STATUS_EFFECT_SCOPE_ACTION);
    EXPECT_FALSE(m_kGomap->HasStatusEffect(ZrLabel8("Busy")));
}

//-----------------------------------------------------------------------------
// Actions
//-----------------------------------------------------------------------------
TEST_F(GomapPlannerTest, UsageTimesGiveTheirResultsPhaseByPhase)
{
    m_kGomap->Start(ZrDate(), nullptr, 0.0f, ZrLabel8("Day"));
    m_kGomap->Update(ZrDate(), 10.0f, 1.0f);
    ZrGomapAction* work = Current();
    ASSERT_NE(work, nullptr);
    const struct
    {
        f32 m_fAfter;
        u32 m_eResult;
    } rows[] = {{3.0f, GOMAP_RESULT_ONGOING}, {5.0f, GOMAP_RESULT_ONGOING}, {6.0f, GOMAP_RESULT_SUCCESS},
                {9.0f, GOMAP_RESULT_SUCCESS}};
    for (const auto& row : rows)
        EXPECT_EQ(work->GetUsageTimeResult(10.0f + row.m_fAfter), row.m_eResult) << row.m_fAfter;

    ZrRefPtr<ZrGomap> sleepy(new ZrGomap("Sleepy"));
    sleepy->Start(ZrDate(), nullptr, 0.0f, ZrLabel8("Sleepy"));
    sleepy->Update(ZrDate(), 1.0f, 30.0f);
    ASSERT_NE(sleepy->GetCurrentAction(), nullptr);
    ASSERT_EQ(sleepy->GetCurrentAction()->GetRolledDurations().size(), 2u);
    EXPECT_FLOAT_EQ(sleepy->GetCurrentAction()->GetRolledDurations()[0], 30.0f) << "one real second at factor 30";
}

TEST_F(GomapPlannerTest, ASucceedingActionLetsTheNextStartInTheSameUpdate)
{
    m_kGomap->Start(ZrDate(), nullptr, 0.0f, ZrLabel8("Chain"));
    m_kGomap->Update(ZrDate(), 1.0f, 1.0f);
    ASSERT_EQ(m_kGomap->GetPlan().size(), 2u);
    EXPECT_EQ(m_kGomap->GetPlanIndex(), 1u);
    EXPECT_EQ(m_kGomap->GetPlan()[0]->GetStatus(), u32(ZrGomapAction::STATUS_INACTIVE));
    ZrGomapAction* serve = Current();
    EXPECT_EQ(serve->GetStatus(), u32(ZrGomapAction::STATUS_ACTIVE)) << "ongoing: the run stops here";
    EXPECT_TRUE(m_kGomap->HasStatusEffect(ZrLabel8("Ready")));
    EXPECT_TRUE(serve->HasJustBeenActivated(m_kGomap.Get()));
    m_kGomap->Update(ZrDate(), 2.0f, 1.0f);
    EXPECT_FALSE(serve->HasJustBeenActivated(m_kGomap.Get()));
}

TEST_F(GomapPlannerTest, AnIndefinitePostponeOnProcessWaitsForAPoke)
{
    m_kGomap->Start(ZrDate(), nullptr, 0.0f, ZrLabel8("Patient"));
    m_kGomap->Update(ZrDate(), 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(m_kGomap->GetNextUpdateTime(), FLT_MAX);
    m_kGomap->Update(ZrDate(), 500.0f, 1.0f);
    EXPECT_FLOAT_EQ(m_kGomap->GetLastUpdateTime(), 1.0f);
    m_kGomap->Poke();
    m_kGomap->Update(ZrDate(), 501.0f, 1.0f);
    EXPECT_FLOAT_EQ(m_kGomap->GetLastUpdateTime(), 501.0f);
}

TEST_F(GomapPlannerTest, AHookMissingInAnActionIsTakenFromItsTemplate)
{
    m_kGomap->Start(ZrDate(), nullptr, 0.0f, ZrLabel8("Inherit"));
    m_kGomap->Update(ZrDate(), 1.0f, 1.0f);
    const ZrGomapBehaviour* behaviour = m_kGomap->GetBehaviour();
    ASSERT_NE(behaviour, nullptr);
    ASSERT_EQ(behaviour->GetActions().size(), 1u);
    // The template's Process answers FAIL.
    EXPECT_EQ(behaviour->GetActions()[0].GetStatus(), u32(ZrGomapAction::STATUS_FAILED));
    EXPECT_TRUE(m_kGomap->IsPlanFinished());
}

TEST_F(GomapPlannerTest, AHookRaisingAnErrorLogsOnceAndTheGomapReplansAndGoesOn)
{
    m_kGomap->Start(ZrDate(), nullptr, 0.0f, ZrLabel8("Fragile"));
    m_kGomap->Update(ZrDate(), 1.0f, 1.0f);
    EXPECT_EQ(Errors("Gomap hook Process of Shaky failed"), 1u);
    EXPECT_TRUE(m_kGomap->IsReplanRequested());
    m_kGomap->Update(ZrDate(), 2.0f, 1.0f);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetName(), ZrString8("Steady"));
    EXPECT_EQ(Current()->GetStatus(), u32(ZrGomapAction::STATUS_ACTIVE));
    EXPECT_EQ(Errors("failed"), 1u);
}

//-----------------------------------------------------------------------------
// Goals, the stack and messages
//-----------------------------------------------------------------------------
TEST_F(GomapPlannerTest, GoalDesirabilitiesAreClampedToTheirBounds)
{
    m_kGomap->Start(ZrDate(), nullptr, 0.0f, ZrLabel8("Values"));
    m_kGomap->Update(ZrDate(), 1.0f, 1.0f);
    ZrGomapBehaviour* behaviour = m_kGomap->GetBehaviour();
    ASSERT_NE(behaviour, nullptr);
    const struct
    {
        const char* m_pGoal;
        f32 m_fDesirability;
    } rows[] = {{"Earn", 5.0f}, {"Owe", 0.0f}, {"Capped", 100.0f}};
    for (const auto& row : rows) {
        ZrGomapGoal* goal = behaviour->FindGoal(ZrLabel8(row.m_pGoal));
        ASSERT_NE(goal, nullptr) << row.m_pGoal;
        EXPECT_FLOAT_EQ(goal->GetDesirability(), row.m_fDesirability) << row.m_pGoal;
    }
}

TEST_F(GomapPlannerTest, OnSuccessEachGoalTerminatesAndIsFulfilledInOrder)
{
    m_kGomap->Start(ZrDate(), nullptr, 0.0f, ZrLabel8("Both"));
    m_kGomap->Update(ZrDate(), 1.0f, 1.0f);
    EXPECT_EQ(Trace(), 1234u);
}

TEST_F(GomapPlannerTest, TheStackRefusesUnknownBehavioursAndPopsNothingWhenEmpty)
{
    m_kGomap->Start(ZrDate(), nullptr, 0.0f, ZrLabel8("Day"));
    const u32 replans = m_kGomap->GetReplanCount();
    m_kGomap->PushBehaviour(ZrLabel8("Nobody"), GOMAP_RESULT_INTERRUPTED);
    EXPECT_EQ(m_kGomap->GetBehaviourStackSize(), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, m_uSequence, "No behaviour definition"), 1u);
    m_kGomap->PopBehaviourUntilRequestedBehaviour(GOMAP_RESULT_INTERRUPTED, m_kGomap->GetBehaviour());
    EXPECT_EQ(m_kGomap->GetReplanCount(), replans) << "the current behaviour: nothing";
    m_kGomap->PopBehaviour(GOMAP_RESULT_INTERRUPTED);
    EXPECT_EQ(m_kGomap->GetBehaviourStackSize(), 0u);
    const u32 afterPop = m_kGomap->GetReplanCount();
    m_kGomap->PopBehaviour(GOMAP_RESULT_INTERRUPTED);
    EXPECT_EQ(m_kGomap->GetBehaviourStackSize(), 0u);
    EXPECT_EQ(m_kGomap->GetReplanCount(), afterPop);
}

// A push from an action's Process waits for the end of the run: the run stops although the action succeeded, the
// plan's next action never starts, and the pushed behaviour is on top once the run is over.
TEST_F(GomapPlannerTest, APushFromProcessAppliesAfterTheRun)
{
    const u32 before = Trace();
    m_kGomap->Start(ZrDate(), nullptr, 0.0f, ZrLabel8("Deferring"));
    m_kGomap->Update(ZrDate(), 1.0f, 1.0f);
    EXPECT_EQ(Trace(), before * 10 + 5) << "Process ran once";
    ASSERT_EQ(m_kGomap->GetBehaviourStackSize(), 2u);
    EXPECT_EQ(m_kGomap->GetBehaviourLabel(), ZrLabel8("Chain"));
    ASSERT_EQ(m_kGomap->GetPlan().size(), 2u);
    EXPECT_TRUE(m_kGomap->GetPlan()[1]->GetSpec()->m_kConditions.m_strName == ZrString8("AfterPush"));
    EXPECT_EQ(m_kGomap->GetPlan()[1]->GetStatus(), u32(ZrGomapAction::STATUS_INACTIVE)) << "the run stopped";
    EXPECT_TRUE(m_kGomap->IsReplanRequested());
    m_kGomap->Update(ZrDate(), 2.0f, 1.0f);
    ASSERT_NE(Current(), nullptr);
    EXPECT_TRUE(Current()->GetSpec()->m_kConditions.m_strName == ZrString8("Serve"));
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, m_uSequence), "");
}

// "ReloadExternalData" makes the component's gomaps rebuild their current behaviour from the definitions read
// again; any other notification changes nothing.
TEST_F(GomapPlannerTest, ReloadExternalDataRebuildsTheCurrentBehaviourFromTheDefinitionsReadAgain)
{
    ZrRefPtr<ZrAiAgentEntity> agent(new ZrAiAgentEntity());
    agent->SetName(ZrString8("Keeper"));
    ZrRefPtr<ZrGomapComponent> component(new ZrGomapComponent());
    ASSERT_TRUE(agent->AttachComponent(component.Get()));
    ZrGomap* main = component->GetMainGomap();
    main->SetBehaviour(ZrLabel8("Day"));
    main->Update(ZrDate(), 1.0f, 1.0f);
    ZrGomapAction* work = main->GetCurrentAction();
    ASSERT_NE(work, nullptr);
    EXPECT_TRUE(work->GetSpec()->m_kConditions.m_strName == ZrString8("Work"));
    const u32 replans = main->GetReplanCount();

    component->Notify(ZrLabel8("SomethingElse"));
    EXPECT_EQ(main->GetCurrentAction(), work);
    EXPECT_EQ(work->GetStatus(), u32(ZrGomapAction::STATUS_ACTIVE));
    main->Update(ZrDate(), 2.0f, 1.0f);
    EXPECT_EQ(main->GetReplanCount(), replans) << "nothing asked for a replan";

    // The designer renames the day's action; the library reads its files again.
    std::string xml = PLANNER_XML;
    xml.replace(xml.find("WIDE"), 4, WideBehaviour());
    const std::string before = "<Action Name=\"Work\"";
    xml.replace(xml.find(before), before.size(), "<Action Name=\"Shift\"");
    WriteFile(m_kSpecsFile, xml);
    ZrXmlDocManager::GetInstance()->FlushCache();
    ASSERT_TRUE(ZrGomapSpecsLibrary::Instance().Reload());
    ZrGomapSpecsLibrary::Instance().LinkAll();
    ASSERT_NE(Spec("Day")->m_kActions.Find(ZrLabel8("Shift")), nullptr);
    component->Notify(ZrLabel8("ReloadExternalData"));
    EXPECT_EQ(main->GetCurrentAction(), nullptr) << "the old plan is gone";
    EXPECT_EQ(main->GetBehaviourLabel(), ZrLabel8("Day"));
    main->Update(ZrDate(), 3.0f, 1.0f);
    ASSERT_NE(main->GetCurrentAction(), nullptr);
    EXPECT_TRUE(main->GetCurrentAction()->GetSpec()->m_kConditions.m_strName == ZrString8("Shift"));
    EXPECT_EQ(component->GetIdleGomap()->GetBehaviourStackSize(), 0u) << "an idle gomap without behaviour stays so";
    agent->DetachAllComponents(false);
}

TEST_F(GomapPlannerTest, MessagesGoDownTheStackUntilAHandlerTakesThem)
{
    const struct
    {
        const char* m_pTop;
        bool m_bLowerSees;
    } rows[] = {{"Upper", false}, {"Shy", true}};
    for (const auto& row : rows) {
        ZrRefPtr<ZrGomap> gomap(new ZrGomap("Messages"));
        gomap->Start(ZrDate(), nullptr, 0.0f, ZrLabel8("Lower"));
        gomap->PushBehaviour(ZrLabel8(row.m_pTop), GOMAP_RESULT_INTERRUPTED);
        ASSERT_EQ(gomap->GetBehaviourStackSize(), 2u);
        const bool handled = gomap->ReceiveMessage(nullptr, ZrLabel8("Ping"), nullptr, 0.0f);
        // The lower behaviour's handler has no Function and answers its default, false.
        EXPECT_EQ(handled, !row.m_bLowerSees) << row.m_pTop;
        EXPECT_EQ(gomap->HasStatusEffect(ZrLabel8("LowerSaw")), row.m_bLowerSees) << row.m_pTop;
        // A declining handler merged its effects before its Function ran.
        EXPECT_EQ(gomap->HasStatusEffect(ZrLabel8("ShySaw")), row.m_bLowerSees) << row.m_pTop;
    }
}

//-----------------------------------------------------------------------------
// Plan graph and evaluation
//-----------------------------------------------------------------------------
namespace
{
struct BuiltBehaviour
{
    BuiltBehaviour(const ZrGomapBehaviourSpec* spec, ZrGomap* gomap) { m_kBehaviour.Build(spec, gomap); }
    ZrGomapBehaviour m_kBehaviour;
};

bool ChainHasAction(const ZrGomapGraphNode* node, u8 action)
{
    for (const ZrGomapGraphNode* at = node->m_kParents.empty() ? nullptr : node->m_kParents.front(); at;
         at = at->m_kParents.empty() ? nullptr : at->m_kParents.front()) {
        if (at->m_uAction == action)
            return true;
    }
    return false;
}

const ZrGomapGraphNode* ChildWith(const ZrGomapGraphNode* node, u8 action)
{
    for (const ZrGomapGraphNode* child : node->m_kChildren) {
        if (child->m_uAction == action)
            return child;
    }
    return nullptr;
}
} // namespace

TEST_F(GomapPlannerTest, CommutingActionsShareTheirLastNodeButNotTheirMiddleOnes)
{
    BuiltBehaviour commute(Spec("Commute"), m_kGomap.Get());
    ZrGomapGraph graph;
    graph.Build(commute.m_kBehaviour, ZrGomapStatusEffects());
    const ZrGomapGraphNode* root = graph.GetRoot();
    ASSERT_EQ(root->m_kChildren.size(), 2u);
    const ZrGomapGraphNode* a = ChildWith(root, 0);
    const ZrGomapGraphNode* b = ChildWith(root, 1);
    ASSERT_TRUE(a && b);
    const ZrGomapGraphNode* ab = ChildWith(a, 1);
    const ZrGomapGraphNode* ba = ChildWith(b, 0);
    ASSERT_TRUE(ab && ba);
    EXPECT_NE(ab, ba);
    const ZrGomapGraphNode* abc = ChildWith(ab, 2);
    ASSERT_NE(abc, nullptr);
    EXPECT_EQ(abc, ChildWith(ba, 2));
    EXPECT_EQ(abc->m_kParents.size(), 2u);
    ASSERT_EQ(graph.GetGoals().size(), 1u);
    for (const ZrGomapGraphNode* node : graph.CollectNodes())
        EXPECT_FALSE(node != root && ChainHasAction(node, node->m_uAction)) << "an action twice on one chain";
}

TEST_F(GomapPlannerTest, ABuildOfMoreThan2000NodesLeavesTheBareRoot)
{
    BuiltBehaviour wide(Spec("Wide"), m_kGomap.Get());
    ZrGomapGraph graph;
    graph.Build(wide.m_kBehaviour, ZrGomapStatusEffects());
    EXPECT_TRUE(graph.GetRoot()->m_kChildren.empty());
    EXPECT_EQ(graph.CollectNodes().size(), 1u);
}

TEST_F(GomapPlannerTest, TwoStatusesForcedToOneHashNeverShareANodeOrAGraph)
{
    ZrGomapGraph::SetHashFunction([](const ZrGomapStatusEffects&, bool) { return 7u; });
    BuiltBehaviour split(Spec("Split"), m_kGomap.Get());
    ZrGomapGraph graph;
    graph.Build(split.m_kBehaviour, ZrGomapStatusEffects(), false, false);
    // Every node's status is what each of its parents' statuses becomes by the node's action.
    for (const ZrGomapGraphNode* node : graph.CollectNodes()) {
        for (const ZrGomapGraphNode* parent : node->m_kParents) {
            ZrGomapStatusEffects expected = parent->m_kStatus;
            expected.RemoveActionScopeEffects();
            for (const ZrGomapStatusEffects& effects :
                 split.m_kBehaviour.GetActions()[node->m_uAction].GetSpec()->m_akEffects)
                expected.MergeEffects(effects);
            EXPECT_EQ(ZrGomapStatusEffects::CompareEffects(expected, node->m_kStatus), 0u);
        }
    }
    ZrGomapGraphManager::Create();
    ZrGomapStatusEffects one;
    one.SetEffect(ZrGomapStatusEffect{ZrLabel8("FlagA"), true, false, STATUS_EFFECT_SCOPE_GOMAP});
    ZrGomapStatusEffects other;
    other.SetEffect(ZrGomapStatusEffect{ZrLabel8("FlagB"), true, false, STATUS_EFFECT_SCOPE_GOMAP});
    ZrRefPtr<ZrGomapGraph> first = ZrGomapGraphManager::GetGraph(split.m_kBehaviour, one);
    ZrRefPtr<ZrGomapGraph> second = ZrGomapGraphManager::GetGraph(split.m_kBehaviour, other);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(ZrGomapGraphManager::GetGraph(split.m_kBehaviour, one).Get(), first.Get());
    ZrGomapGraphManager::Destroy();
}

TEST_F(GomapPlannerTest, GoalsAlongABranchAddUpAndBeatASiblingsSingleGoal)
{
    BuiltBehaviour score(Spec("Score"), m_kGomap.Get());
    ZrRefPtr<ZrGomapGraph> graph(new ZrGomapGraph());
    ZrGomapGraphNode* x = graph->AddNode(graph->GetRoot(), 0);
    graph->AddNode(x, 1);
    ZrGomapGraphNode* z = graph->AddNode(graph->GetRoot(), 2);
    ZrGomapPlanEvaluation evaluation(graph.Get(), &score.m_kBehaviour);
    score.m_kBehaviour.ComputeGoalDesirabilities(m_kGomap.Get());
    evaluation.Evaluate(m_kGomap.Get());
    EXPECT_FLOAT_EQ(evaluation.GetData(x).m_fPathDesirability, 14.0f);
    EXPECT_FLOAT_EQ(evaluation.GetData(z).m_fPathDesirability, 12.0f);
    EXPECT_EQ(evaluation.ChooseNextNode(graph->GetRoot()), x);
}

TEST_F(GomapPlannerTest, FullTiesAreBrokenEvenlyByTheGameplayGenerator)
{
    BuiltBehaviour tie(Spec("Tie"), m_kGomap.Get());
    ZrRefPtr<ZrGomapGraph> graph(new ZrGomapGraph());
    graph->Build(tie.m_kBehaviour, ZrGomapStatusEffects());
    ASSERT_EQ(graph->GetRoot()->m_kChildren.size(), 2u);
    ZrGomapPlanEvaluation evaluation(graph.Get(), &tie.m_kBehaviour);
    tie.m_kBehaviour.ComputeGoalDesirabilities(m_kGomap.Get());
    evaluation.Evaluate(m_kGomap.Get());
    auto run = [&]() {
        g_kRandomizerGameplay.SetState(777);
        std::vector<const ZrGomapGraphNode*> choices;
        for (int i = 0; i < 2000; ++i)
            choices.push_back(evaluation.ChooseNextNode(graph->GetRoot()));
        return choices;
    };
    const std::vector<const ZrGomapGraphNode*> first = run();
    const size_t firstChild =
        size_t(std::count(first.begin(), first.end(), graph->GetRoot()->m_kChildren[0]));
    EXPECT_GT(firstChild, 800u);
    EXPECT_LT(firstChild, 1200u);
    EXPECT_EQ(run(), first) << "the sequence depends only on the generator";
}

//-----------------------------------------------------------------------------
// Module
//-----------------------------------------------------------------------------
TEST_F(GomapPlannerTest, TheModuleMakesItsSingletonsInOrderAndDestroysThemInItsOwn)
{
    const size_t mark = ZrGomapModule::GetEvents().size();
    ZrGomapModule::Get()->StartUp();
    for (u32 i = 0; i < ZrGomapModule::SINGLETON_COUNT; ++i) {
        EXPECT_EQ(ZrGomapModule::GetState(i), u32(ZrGomapModule::STATE_ALIVE)) << i;
        EXPECT_NE(ZrGomapModule::GetSingleton(i), nullptr) << i;
    }
    EXPECT_NE(ZrGomapGraphManager::Get(), nullptr);
    EXPECT_NE(ZrGomapUpdateBudget::Get(), nullptr);
    ZrGomapModule::Get()->ShutDown();
    const std::vector<ZrGomapModule::Event>& events = ZrGomapModule::GetEvents();
    ASSERT_EQ(events.size(), mark + 16);
    const u32 order[16] = {0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 2, 3, 4, 1, 0};
    for (u32 i = 0; i < 16; ++i) {
        EXPECT_EQ(events[mark + i].m_uSingleton, order[i]) << i;
        EXPECT_EQ(events[mark + i].m_bCreated, i < 8) << i;
    }
    for (u32 i = 0; i < ZrGomapModule::SINGLETON_COUNT; ++i) {
        EXPECT_EQ(ZrGomapModule::GetState(i), u32(ZrGomapModule::STATE_DESTROYED)) << i;
        EXPECT_EQ(ZrGomapModule::GetSingleton(i), nullptr) << i;
    }
    EXPECT_EQ(ZrGomapGraphManager::Get(), nullptr);
    EXPECT_EQ(ZrGomapFactory::Get(), nullptr);
}

//-----------------------------------------------------------------------------
// Graph cache and update budget
//-----------------------------------------------------------------------------
TEST_F(GomapPlannerTest, TheCacheCountsRequestsAndATrimDropsTheMostRequestedGraphsFirst)
{
    BuiltBehaviour split(Spec("Split"), m_kGomap.Get());
    ZrGomapGraphManager::Create();
    ZrGomapGraphManager* manager = ZrGomapGraphManager::Get();
    // The cache lives for the process: the graphs earlier tests built go, then their request records.
    manager->Trim(0);
    manager->Trim(0);
    ZrGomapStatusEffects one, other;
    one.SetEffect(ZrGomapStatusEffect{ZrLabel8("FlagA"), true, false, STATUS_EFFECT_SCOPE_GOMAP});
    other.SetEffect(ZrGomapStatusEffect{ZrLabel8("FlagB"), true, false, STATUS_EFFECT_SCOPE_GOMAP});
    // Three requests, one graph; another status once.
    ZrRefPtr<ZrGomapGraph> often = ZrGomapGraphManager::GetGraph(split.m_kBehaviour, one);
    ZrGomapGraphManager::GetGraph(split.m_kBehaviour, one);
    EXPECT_EQ(ZrGomapGraphManager::GetGraph(split.m_kBehaviour, one).Get(), often.Get());
    ZrRefPtr<ZrGomapGraph> once = ZrGomapGraphManager::GetGraph(split.m_kBehaviour, other);
    EXPECT_EQ(manager->GetGraphCount(), 2u);
    EXPECT_EQ(manager->GetRequestCount(often.Get()), 3u);
    EXPECT_EQ(manager->GetRequestCount(once.Get()), 1u);

    // Within budget nothing goes; a budget below both graphs drops the most requested first.
    const u32 both = often->MemoryFootprint() + once->MemoryFootprint();
    manager->Trim(both);
    EXPECT_EQ(manager->GetGraphCount(), 2u);
    manager->Trim(both - 1);
    EXPECT_EQ(manager->GetGraphCount(), 1u);
    EXPECT_EQ(manager->GetRequestCount(often.Get()), 0u) << "the three-times graph went";
    EXPECT_EQ(ZrGomapGraphManager::GetGraph(split.m_kBehaviour, other).Get(), once.Get());
    EXPECT_NE(ZrGomapGraphManager::GetGraph(split.m_kBehaviour, one).Get(), often.Get()) << "built again";
    // Records of graphs no longer cached go at the next trim; a trim to 0 empties the cache.
    manager->Clear();
    EXPECT_EQ(manager->GetUsageRecordCount(), 2u);
    manager->Trim(1000000);
    EXPECT_EQ(manager->GetUsageRecordCount(), 0u);
    ZrGomapGraphManager::GetGraph(split.m_kBehaviour, one);
    manager->Trim(0);
    EXPECT_EQ(manager->GetGraphCount(), 0u);
    ZrGomapGraphManager::Destroy();
}

TEST_F(GomapPlannerTest, OnePlannerUpdatesAFrameAndASecondOnlyWhenItIsLate)
{
    // Both last updated at 10 (before the budget exists); the second may then wait up to 5.
    ZrRefPtr<ZrGomap> second(new ZrGomap("Second"));
    for (ZrGomap* gomap : {m_kGomap.Get(), second.Get()}) {
        gomap->Start(ZrDate(), nullptr, 10.0f, ZrLabel8("Day"));
        gomap->PokeFlexible(0.0f);
        gomap->Update(ZrDate(), 10.0f, 1.0f);
        ASSERT_EQ(gomap->GetLastUpdateTime(), 10.0f);
    }
    second->PokeFlexible(5.0f);
    ZrGomapUpdateBudget::Create();
    ZrGomapUpdateBudget* budget = ZrGomapUpdateBudget::Get();
    const struct
    {
        f32 m_fTime;
        bool m_bSecond;
    } frames[] = {
        {12.0f, false}, // 2 since its last update: within its 5
        {12.0f, false}, // the same frame: the first planner only as a late one (flexibility 0)
        {16.0f, true},  // 6 since: late
    };
    for (const auto& k : frames) {
        ASSERT_TRUE(budget->CanUpdate(m_kGomap.Get(), k.m_fTime)) << k.m_fTime;
        budget->CountUpdate();
        EXPECT_EQ(budget->CanUpdate(second.Get(), k.m_fTime), k.m_bSecond) << k.m_fTime;
    }
    EXPECT_EQ(budget->GetCount(), 1u) << "the frame at 16 counted from 0";
    // A new frame starts from 0; so does a reset.
    EXPECT_TRUE(budget->CanUpdate(second.Get(), 13.0f));
    budget->CountUpdate();
    budget->Reset();
    EXPECT_EQ(budget->GetCount(), 0u);
    EXPECT_TRUE(budget->CanUpdate(second.Get(), 13.0f));
    ZrGomapUpdateBudget::Destroy();
}
