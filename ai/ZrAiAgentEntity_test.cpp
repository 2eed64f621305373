// ZrAiAgentEntity tests: the group labels with their duplicates, the own components created once and attached in
// order after the agent's own, the gomap set-up that skips a behaviour already running, the messages without a
// receiver and the planners' reset of a reused agent; the place the game director keeps, the level set-up and the
// level's clock under the planners.
#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrGomapDefinitions.h"

#include "ai/ZrGomap.h"
#include "ai/ZrGomapComponent.h"
#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrInteractionsManager.h"
#include "ai/ZrPathFindingComponent.h"
#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "game/flow/ZrGameDirector.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrModel.h"
#include "scene/ZrPriorityCollection.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneTestSupport.h"
#include "engine/main/EnSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include <string>

namespace
{
class AiAgentEntityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        AddBehaviours();
    }
    // The behaviours the agents are given: empty ones, so that the planner keeps them on its stack.
    static void AddBehaviours()
    {
        for (const char* name : {"Walk", "Sit"}) {
            ZrGomapBehaviourSpec behaviour;
            behaviour.m_strName = ZrString8(name);
            ZrGomapSpecsLibrary::Instance().InsertBehaviour(behaviour);
        }
    }
};

TEST_F(AiAgentEntityTest, ANewAgentIsInAgentAndDuplicatesAreKept)
{
    ZrRefPtr<ZrAiAgentEntity> agent(new ZrAiAgentEntity());
    const ZrLabel8 agentGroup("Agent");
    EXPECT_TRUE(agent->IsInGroup(agentGroup));
    agent->AddGroupLabel(agentGroup);
    EXPECT_EQ(agent->GetGroupLabels().size(), 2u);
    EXPECT_TRUE(agent->RemoveGroupLabel(agentGroup));
    EXPECT_TRUE(agent->IsInGroup(agentGroup));
    // The first equal label goes, the others keep their order.
    agent->AddGroupLabel(ZrLabel8("Staff"));
    agent->AddGroupLabel(ZrLabel8("Press"));
    agent->AddGroupLabel(ZrLabel8("Staff"));
    EXPECT_TRUE(agent->RemoveGroupLabel(ZrLabel8("Staff")));
    ASSERT_EQ(agent->GetGroupLabels().size(), 3u);
    EXPECT_EQ(agent->GetGroupLabels()[1], ZrLabel8("Press"));
    EXPECT_EQ(agent->GetGroupLabels()[2], ZrLabel8("Staff"));
    EXPECT_FALSE(agent->RemoveGroupLabel(ZrLabel8("Nobody")));
}

// A kind of agent that makes its AI and animation parts itself, as persons do.
class PartsAgent : public ZrAiAgentEntity
{
public:
    void GiveParts(ZrFsmComponent* ai, ZrFsmComponent* animation)
    {
        m_kAiComponent = ai;
        m_kAnimationComponent = animation;
    }
};

u32 PlaceInUpdateOrder(const ZrAiAgentEntity& agent, const ZrObject* component)
{
    u32 place = ~0u;
    EXPECT_TRUE(agent.GetComponents().GetPriority(component, &place));
    return place;
}

TEST_F(AiAgentEntityTest, OwnComponentsAreAttachedAsPathFindingGomapAnimationAndAiAfterTheAgentsOwn)
{
    ZrStartSceneForTests();
    ZrRefPtr<PartsAgent> agent(new PartsAgent());
    ZrRefPtr<ZrPathFindingComponent> earlier(new ZrPathFindingComponent());
    ASSERT_TRUE(agent->AttachComponent(earlier.Get()));
    ZrRefPtr<ZrFsmComponent> ai(new ZrPersonAiComponent());
    ZrRefPtr<ZrFsmComponent> animation(new ZrPersonAnimationComponent());
    agent->GiveParts(ai.Get(), animation.Get());
    agent->CreateOwnComponents();
    ASSERT_TRUE(agent->AttachOwnComponents());
    const ZrObject* const order[] = {earlier.Get(), agent->GetPathFindingComponent(), agent->GetGomapComponent(),
                                     animation.Get(), ai.Get()};
    for (u32 i = 1; i < 5; ++i)
        EXPECT_LT(PlaceInUpdateOrder(*agent, order[i - 1]), PlaceInUpdateOrder(*agent, order[i])) << i;
    EXPECT_EQ(agent->GetCurrentVisualMode(), ZrLabel8("Default"));
}

TEST_F(AiAgentEntityTest, OwnComponentsAreCreatedOnceAndAttachedInOrderAfterTheAgentsOwn)
{
    ZrRefPtr<ZrAiAgentEntity> agent(new ZrAiAgentEntity());
    ZrRefPtr<ZrPathFindingComponent> earlier(new ZrPathFindingComponent());
    ASSERT_TRUE(agent->AttachComponent(earlier.Get()));
    agent->CreateOwnComponents();
    ZrPathFindingComponent* paths = agent->GetPathFindingComponent();
    ZrGomapComponent* gomaps = agent->GetGomapComponent();
    ASSERT_NE(paths, nullptr);
    ASSERT_NE(gomaps, nullptr);
    EXPECT_TRUE(agent->AttachOwnComponents());
    EXPECT_EQ(paths->GetOwner(), agent.Get());
    EXPECT_EQ(gomaps->GetOwner(), agent.Get());
    EXPECT_EQ(paths->GetOwnerId(), agent->m_uObjectId);
    EXPECT_EQ(agent->GetComponents().Size(), 3u);
    // A second set-up makes and attaches nothing new.
    agent->CreateOwnComponents();
    EXPECT_EQ(agent->GetPathFindingComponent(), paths);
    EXPECT_EQ(agent->GetGomapComponent(), gomaps);
    EXPECT_TRUE(agent->AttachOwnComponents());
    EXPECT_EQ(agent->GetComponents().Size(), 3u);
}

TEST_F(AiAgentEntityTest, InitialiseGomapSkipsTheBehaviourItRunsAlready)
{
    ZrRefPtr<ZrAiAgentEntity> agent(new ZrAiAgentEntity());
    agent->InitialiseGomap(ZrLabel8("Walk")); // no gomap component: nothing
    agent->CreateOwnComponents();
    ASSERT_TRUE(agent->AttachOwnComponents());
    ZrGomap* gomap = agent->GetGomap();
    ASSERT_NE(gomap, nullptr);
    agent->InitialiseGomap(ZrLabel8("Walk"));
    agent->InitialiseGomap(ZrLabel8("Walk"));
    EXPECT_EQ(gomap->GetInitialiseCount(), 1u);
    EXPECT_EQ(gomap->GetOwner(), agent.Get());
    agent->InitialiseGomap(ZrLabel8("Sit"));
    EXPECT_EQ(gomap->GetInitialiseCount(), 2u);
    EXPECT_EQ(gomap->GetBehaviourLabel(), ZrLabel8("Sit"));
    EXPECT_EQ(agent->GetGomapComponent()->GetContentCheckCount(), 2u);
    // The idle gomap has its own behaviour and checks no content.
    agent->InitialiseIdleGomap(ZrLabel8("Sit"));
    EXPECT_EQ(agent->GetIdleGomap()->GetInitialiseCount(), 1u);
    EXPECT_EQ(agent->GetGomapComponent()->GetContentCheckCount(), 2u);
    // Effects and schedule reach the main gomap.
    agent->AddGomapEffect(ZrLabel8("Tired"), true);
    agent->AddPlaceEffect(ZrLabel8("InOffice"), true);
    agent->SetGomapSchedule(ZrLabel8("Staff"));
    EXPECT_TRUE(gomap->HasStatusEffect(ZrLabel8("Tired")));
    EXPECT_TRUE(gomap->HasStatusEffect(ZrLabel8("InOffice")));
    EXPECT_EQ(gomap->GetScheduleLabel(), ZrLabel8("Staff"));
}

TEST_F(AiAgentEntityTest, MessagesNeedAReceiverAndResetAtPutsTheAgentBack)
{
    ZrRefPtr<ZrAiAgentEntity> agent(new ZrAiAgentEntity());
    EXPECT_NE(agent->GetGomapMessageManager(), nullptr);
    // Not in a level: no receiver can be found.
    EXPECT_FALSE(agent->SendGomapMessage(ZrLabel8("Coach"), ZrLabel8("Hello")));
    agent->CreateOwnComponents();
    ASSERT_TRUE(agent->AttachOwnComponents());
    const u32 restarts = agent->GetGomap()->GetRestartCount();
    const u32 idleRestarts = agent->GetIdleGomap()->GetRestartCount();
    agent->ResetAt(ZrVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(agent->GetGomap()->GetRestartCount(), restarts + 1);
    EXPECT_EQ(agent->GetIdleGomap()->GetRestartCount(), idleRestarts + 1);
}

// An agent that counts the places the game director gives it.
class PlacedAgent : public ZrAiAgentEntity
{
public:
    void OnPlaceChanged(ZrLabel8 place) override { m_aPlaces.push_back(place); }
    std::vector<ZrLabel8> m_aPlaces;
};

TEST_F(AiAgentEntityTest, TheGameDirectorKeepsThePlaceAndWithoutOneTheAgentSaysSo)
{
    ZrLogger::Create();
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrGameDirector> director(new ZrGameDirector());
    ASSERT_TRUE(level->AttachComponent(director.Get()));
    ZrRefPtr<PlacedAgent> agent(new PlacedAgent());
    agent->SetName(ZrString8("Gardener"));

    // Outside an activity the agent finds no director: a warning, the null label, and no placing.
    u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(agent->GetCurrentPlace().IsEmpty());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "Game Director not available"), 1u);
    agent->SetCurrentPlace(ZrLabel8("Gym"));
    EXPECT_TRUE(agent->m_aPlaces.empty());

    // In the level's activity but not yet placed: the null label without a warning.
    ASSERT_TRUE(level->GetMainActivity()->AttachEntity(agent.Get()));
    EXPECT_EQ(agent->GetGameDirector(), director.Get());
    sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(agent->GetCurrentPlace().IsEmpty());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "Game Director not available"), 0u);
    agent->SetCurrentPlace(ZrLabel8("Gym"));
    EXPECT_EQ(agent->GetCurrentPlace(), ZrLabel8("Gym"));
    EXPECT_EQ(director->GetEntityPlace(agent.Get()), ZrLabel8("Gym"));
    EXPECT_EQ(agent->m_aPlaces, std::vector<ZrLabel8>{ZrLabel8("Gym")});

    // An agent the director registers without a place stands on the playground; a placed one keeps its place.
    ZrRefPtr<PlacedAgent> newcomer(new PlacedAgent());
    newcomer->SetName(ZrString8("Newcomer"));
    ASSERT_TRUE(director->AttachEntityToDefaultActivity(newcomer.Get(), newcomer->GetGroups()));
    EXPECT_EQ(newcomer->GetCurrentPlace(), ZrLabel8("Playground"));
    EXPECT_EQ(newcomer->m_aPlaces, std::vector<ZrLabel8>{ZrLabel8("Playground")});
    ASSERT_TRUE(director->RegisterEntity(agent.Get(), agent->GetGroups()));
    EXPECT_EQ(agent->GetCurrentPlace(), ZrLabel8("Gym"));
    level->DetachAllComponents(false);
    level->DetachAllActivities();
}

TEST_F(AiAgentEntityTest, PrepareForLevelSetsUpOnceWithTheModelAsDefault)
{
    // Models are engine objects.
    ZrStartSceneForTests();
    if (!EnIsEngineStarted())
        EnEngineStartup();
    ZrRefPtr<ZrAiAgentEntity> agent(new ZrAiAgentEntity());
    ZrRefPtr<ZrModel> model(new ZrModel());
    agent->SetSceneObject(model.Get());
    EXPECT_TRUE(agent->PrepareForLevel());
    ZrPathFindingComponent* paths = agent->GetPathFindingComponent();
    ZrGomapComponent* gomaps = agent->GetGomapComponent();
    ASSERT_NE(paths, nullptr);
    ASSERT_NE(gomaps, nullptr);
    EXPECT_EQ(paths->GetOwner(), agent.Get());
    EXPECT_EQ(gomaps->GetOwner(), agent.Get());
    EXPECT_EQ(agent->GetCurrentVisualMode(), ZrLabel8("Default"));
    EXPECT_EQ(agent->GetVisualModeStackSize(), 1u);
    ZrFsmComponent* ai = nullptr;
    ZrFsmComponent* animation = nullptr;
    ZrSceneObject* shown = nullptr;
    ASSERT_TRUE(agent->GetVisualModeParts(ZrLabel8("Default"), &ai, &animation, &shown));
    EXPECT_EQ(ai, nullptr);
    EXPECT_EQ(animation, nullptr);
    EXPECT_EQ(shown, model.Get());
    // The second set-up makes nothing new and leaves "Default" as it is.
    EXPECT_TRUE(agent->PrepareForLevel());
    EXPECT_EQ(agent->GetPathFindingComponent(), paths);
    EXPECT_EQ(agent->GetGomapComponent(), gomaps);
    EXPECT_EQ(agent->GetComponents().Size(), 2u);
    EXPECT_EQ(agent->GetCurrentVisualMode(), ZrLabel8("Default"));
    EXPECT_EQ(agent->GetVisualModeStackSize(), 1u);
}

TEST_F(AiAgentEntityTest, ThePlannersStartAtTheLevelClocksDateAndTime)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrGameTimer* timer = level->GetGameTimer();
    ASSERT_NE(timer, nullptr);
    timer->AddSeconds(3600.0f * 30.0f + 90.0f);
    const ZrDate date = timer->GetDate();
    ZrRefPtr<ZrAiAgentEntity> agent(new ZrAiAgentEntity());
    ASSERT_TRUE(level->GetMainActivity()->AttachEntity(agent.Get()));
    agent->CreateOwnComponents();
    ASSERT_TRUE(agent->AttachOwnComponents());
    agent->InitialiseGomap(ZrLabel8("Walk"));
    agent->InitialiseIdleGomap(ZrLabel8("Sit"));
    for (const ZrGomap* gomap : {agent->GetGomap(), agent->GetIdleGomap()}) {
        EXPECT_TRUE(gomap->GetInitialiseDate() == date);
        EXPECT_FLOAT_EQ(gomap->GetInitialiseTime(), 3600.0f * 30.0f + 90.0f);
    }
    level->DetachAllActivities();
}
} // namespace

// Scripts see the agent's 27 methods in the table's order, the level's managers among them.
TEST_F(AiAgentEntityTest, ScriptsSeeTheTwentySevenMethodsInTheTablesOrder)
{
    const ZrRttiGenericClass* type = ZrAiAgentEntity::GetStaticRtti();
    std::vector<std::string> names;
    for (u32 i = 0; i < type->m_uMethodCount; ++i)
        names.push_back(type->m_pMethods[i].m_pName);
    const std::vector<std::string> wanted = {
        "IsInGroup",         "GetGomapComponent",        "InitialiseGomap",        "InitialiseIdleGomap",
        "SetGomapSchedule",  "AddGomapEffect",           "AddPlaceEffect",         "AddGroupLabel",
        "GetGameDirector",   "GetInteractionsManager",   "SetCurrentPlace",        "GetCurrentPlace",
        "GetGomap",          "GetIdleGomap",             "SendGomapMessage",       "SendGomapMessageWithData",
        "GetGomapMessageManager", "RegisterVisualMode",  "RegisterVisualModeModel", "HasVisualMode",
        "GetCurrentVisualMode", "SetVisualMode",         "PushVisualMode",         "PopVisualMode",
        "IsFading",          "StartFadeIn",              "StartFadeOut"};
    EXPECT_EQ(names, wanted);
    // Outside a level the interactions manager is none; the message manager is the one post office.
    ZrRefPtr<ZrAiAgentEntity> agent(new ZrAiAgentEntity());
    EXPECT_EQ(agent->GetInteractionsManager(), nullptr);
    EXPECT_EQ(agent->GetGomapMessageManager(), &ZrGomapMessageManager::Get());
}
