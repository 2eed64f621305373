// The planner's owners: a director runs its gomap on the level's clock, keeps it through the logic pause and
// replaces its day schedules; the gomap component switches an agent between its main and idle gomaps.
#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrClubWorldAiSettings.h"
#include "ai/ZrDirector.h"
#include "ai/ZrGomap.h"
#include "ai/ZrGomapComponent.h"
#include "ai/ZrGomapDefinitions.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "app/ZrScreen.h"
#include "core/ZrRandomizer.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrComponent.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
ZrGomapActionSpec Action(const char* name, const char* goal, bool idle, bool idleBehaviour, f32 ongoing)
{
    ZrGomapActionSpec action;
    action.m_kConditions.m_strName = ZrString8(name);
    action.m_kGoals.push_back(ZrLabel8(goal));
    if (idle)
        action.m_akEffects[STATUS_EFFECT_SCOPE_GOMAP].SetEffect(
            ZrGomapStatusEffect{ZrLabel8("Idle"), true, false, STATUS_EFFECT_SCOPE_GOMAP});
    if (idleBehaviour)
        action.m_akEffects[STATUS_EFFECT_SCOPE_ACTION].SetEffect(
            ZrGomapStatusEffect{ZrLabel8("IdleBehaviour"), true, false, STATUS_EFFECT_SCOPE_ACTION});
    if (ongoing > 0.0f) {
        ZrGomapUsageTimeEntry entry;
        entry.m_eResult = GOMAP_RESULT_ONGOING;
        entry.m_fMinimum = ongoing;
        entry.m_fMaximum = ongoing;
        action.m_kUsageTimes.push_back(entry);
    }
    return action;
}

void AddBehaviour(const char* name, const ZrGomapActionSpec& action, const char* goal)
{
    ZrGomapBehaviourSpec behaviour;
    behaviour.m_strName = ZrString8(name);
    behaviour.m_kActions.Replace(ZrLabel8(action.m_kConditions.m_strName.CStr()), action);
    ZrGomapGoalSpec spec;
    spec.m_strName = ZrString8(goal);
    spec.m_fBaseDesirability = 1.0f;
    behaviour.m_kGoals.Replace(ZrLabel8(goal), spec);
    ZrGomapSpecsLibrary::Instance().InsertBehaviour(behaviour);
}

class GomapRunnersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrRandomizer::SeedAll();
        ZrGomapSpecsLibrary::Instance().Clear();
        AddBehaviour("DirectorRound", Action("Watch", "Calm", false, false, 50.0f), "Calm");
        AddBehaviour("MainRound", Action("GoIdle", "Fun", true, false, 0.0f), "Fun");
        AddBehaviour("IdleRound", Action("Loiter", "Fun", false, true, 100.0f), "Fun");
        m_kTimer = new ZrGameTimer();
    }
    void TearDown() override { ZrGomapSpecsLibrary::Instance().Clear(); }

    ZrRefPtr<ZrGameTimer> m_kTimer;
    ZrUpdateContext m_kContext;
};
} // namespace

TEST_F(GomapRunnersTest, ADirectorsGomapKeepsItsStateThroughTheLogicPause)
{
    ZrRefPtr<ZrDirector> director(new ZrDirector("TestDirector"));
    director->SetGameTimer(m_kTimer.Get());
    m_kTimer->Advance(10.0f);
    director->StartGomap(ZrLabel8("DirectorRound"));
    ZrGomap* gomap = director->GetGomap();
    EXPECT_EQ(gomap->GetName(), ZrString8("TestDirector"));
    director->Update(m_kContext);
    const f32 started = m_kTimer->GetSeconds();
    EXPECT_FLOAT_EQ(gomap->GetTime(), started);
    ASSERT_NE(gomap->GetCurrentAction(), nullptr);
    m_kTimer->SetPaused(true);
    m_kTimer->Advance(5.0f);
    director->Update(m_kContext);
    EXPECT_FLOAT_EQ(gomap->GetTime(), started) << "paused: the planner keeps its time";
    m_kTimer->SetPaused(false);
    m_kTimer->Advance(5.0f);
    director->Update(m_kContext);
    EXPECT_FLOAT_EQ(gomap->GetTime(), m_kTimer->GetSeconds());
    EXPECT_EQ(gomap->GetCurrentAction()->GetStatus(), u32(ZrGomapAction::STATUS_ACTIVE));

    gomap->PushDaySchedule(ZrLabel8("Morning"));
    gomap->PushDaySchedule(ZrLabel8("Evening"));
    director->SetGomapSchedule(ZrLabel8("Night"));
    EXPECT_EQ(gomap->GetScheduleStackSize(), 1u);
    EXPECT_EQ(gomap->GetScheduleLabel(), ZrLabel8("Night"));
    EXPECT_EQ(director->GetLevelScreen(), nullptr);
    EXPECT_EQ(director->GetGameplayInterpreter(), nullptr);
}

// In a level under a screen that is no level screen, a director has no level screen while its level's gameplay
// interpreter still answers (and finds the director by its name).
TEST_F(GomapRunnersTest, UnderAScreenThatIsNoLevelScreenTheDirectorStillReachesItsInterpreter)
{
    ZrRefPtr<ZrScreen> screen(new ZrScreen());
    ZrRefPtr<ZrLevel> level(new ZrLevel(screen.Get()));
    ZrRefPtr<ZrDirector> director(new ZrDirector("PlacedDirector"));
    director->SetName(ZrString8("PlacedDirector"));
    ASSERT_TRUE(level->AttachComponent(director.Get()));
    EXPECT_EQ(level->GetScreen(), screen.Get());
    EXPECT_EQ(director->GetLevelScreen(), nullptr);
    ASSERT_NE(director->GetGameplayInterpreter(), nullptr);
    EXPECT_EQ(director->GetGameplayInterpreter(), level->GetGameplayInterpreter());
    EXPECT_EQ(level->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8("PlacedDirector")), director.Get());
    level->DetachAllComponents(false);
}

TEST_F(GomapRunnersTest, TheIdleGomapTakesOverAndIsToldOnceWhenTheMainOneWantsToRun)
{
    ZrRefPtr<ZrAiAgentEntity> agent(new ZrAiAgentEntity());
    agent->SetName(ZrString8("Keeper"));
    ZrRefPtr<ZrGomapComponent> component(new ZrGomapComponent());
    ASSERT_TRUE(agent->AttachComponent(component.Get()));
    component->SetGameTimer(m_kTimer.Get());
    EXPECT_EQ(component->GetMainGomap()->GetName(), ZrString8("Keeper_MainGomap"));
    EXPECT_EQ(component->GetIdleGomap()->GetName(), ZrString8("Keeper_IdleGomap"));
    ZrGomap* main = component->GetMainGomap();
    ZrGomap* idle = component->GetIdleGomap();
    main->Start(ZrDate(), agent.Get(), 0.0f, ZrLabel8("MainRound"));
    idle->Start(ZrDate(), agent.Get(), 0.0f, ZrLabel8("IdleRound"));
    component->CheckContent();

    // An agent without a scene is invisible: the setting would keep its idle gomap off.
    const bool disable = g_bGameDisableIdleGomapOfInvisibleAgents;
    g_bGameDisableIdleGomapOfInvisibleAgents = false;
    const ZrLabel8 request("MainGomapRequiresUpdate");
    m_kTimer->Advance(1.0f);
    component->Update(m_kContext);
    EXPECT_TRUE(main->HasStatusEffect(ZrLabel8("Idle")));
    EXPECT_TRUE(component->IsIdleActive());
    EXPECT_TRUE(idle->HasStatusEffect(ZrLabel8("Idle"))) << "the main gomap's effects are handed over";
    const u32 before = idle->CountReceived(request);
    for (int i = 0; i < 10; ++i) {
        m_kTimer->Advance(1.0f);
        component->Update(m_kContext);
    }
    EXPECT_FALSE(component->IsMainActive()) << "the idle round holds the main gomap";
    EXPECT_EQ(idle->CountReceived(request), before + 1) << "told once per idle period";
    g_bGameDisableIdleGomapOfInvisibleAgents = disable;
    agent->DetachAllComponents(false);
}

TEST_F(GomapRunnersTest, AnInvisibleAgentsIdleGomapStaysOff)
{
    ZrRefPtr<ZrAiAgentEntity> agent(new ZrAiAgentEntity());
    ZrRefPtr<ZrGomapComponent> component(new ZrGomapComponent());
    ASSERT_TRUE(agent->AttachComponent(component.Get()));
    component->SetGameTimer(m_kTimer.Get());
    component->GetMainGomap()->Start(ZrDate(), agent.Get(), 0.0f, ZrLabel8("MainRound"));
    component->GetIdleGomap()->Start(ZrDate(), agent.Get(), 0.0f, ZrLabel8("IdleRound"));
    // No scene: the agent is invisible.
    ASSERT_FALSE(agent->IsVisible());
    ASSERT_TRUE(g_bGameDisableIdleGomapOfInvisibleAgents);
    for (int i = 0; i < 3; ++i) {
        m_kTimer->Advance(1.0f);
        component->Update(m_kContext);
    }
    EXPECT_TRUE(component->GetMainGomap()->HasStatusEffect(ZrLabel8("Idle")));
    EXPECT_FALSE(component->IsIdleActive());
    agent->DetachAllComponents(false);
}

TEST_F(GomapRunnersTest, APhaseSkipStopsTheComponentUntilItsContentIsCheckedAgain)
{
    if (!ZrEventsManager::Instance())
        ZrEventsManager::Create();
    ZrRefPtr<ZrAiAgentEntity> agent(new ZrAiAgentEntity());
    ZrRefPtr<ZrGomapComponent> component(new ZrGomapComponent());
    ASSERT_TRUE(agent->AttachComponent(component.Get()));
    component->GetMainGomap()->Start(ZrDate(), agent.Get(), 0.0f, ZrLabel8("MainRound"));
    component->CheckContent();
    EXPECT_TRUE(component->HasUpdateWork());
    ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventGamePhaseSkip, nullptr));
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_FALSE(component->HasUpdateWork());
    component->CheckContent();
    EXPECT_TRUE(component->HasUpdateWork());
    agent->DetachAllComponents(false);
    // Detached: a later skip no longer reaches it.
    component->CheckContent();
    ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventGamePhaseSkip, nullptr));
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_TRUE(component->HasUpdateWork());
}
