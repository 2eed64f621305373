// ZrAiAgentEntity tests: the group labels with their duplicates, the own components created once and attached in
// order after the agent's own, the gomap set-up that skips a behaviour already running, the messages without a
// receiver and the planners' reset of a reused agent.
#include "ai/ZrAiAgentEntity.h"

#include "ai/ZrGomap.h"
#include "ai/ZrGomapComponent.h"
#include "ai/ZrPathFindingComponent.h"
#include "core/ZrRefPtr.h"
#include "scene/ZrPriorityCollection.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class AiAgentEntityTest : public ::testing::Test
{
protected:
    void SetUp() override { ZrStartObjectModelForTests(); }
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
    agent->ResetAt(ZrVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(agent->GetGomap()->GetRestartCount(), restarts + 1);
    EXPECT_EQ(agent->GetIdleGomap()->GetRestartCount(), 1u);
}
} // namespace
