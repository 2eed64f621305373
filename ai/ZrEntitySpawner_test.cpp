// ZrEntitySpawner tests: the set-ups and their random choice, the postpone times, the cap, and the books of active
// and inactive agents kept through the game director's deactivations and the reuse query.
#include "ai/ZrEntitySpawner.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrAiAgentSetupManager.h"
#include "ai/ZrGomapAttributesMap.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrRefPtr.h"
#include "game/flow/ZrGameDirector.h"
#include "io/ZrTempFolderFixture.h"
#include "scene/ZrGameplayInterpreter.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class EntitySpawnerTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrStartObjectModelForTests();
        ZrRandomizer::SeedAll();
        g_kRandomizerGame.SetState(4242);
    }
};
} // namespace

TEST_F(EntitySpawnerTest, SetupsPostponeTimesAndTheCap)
{
    ZrRefPtr<ZrEntitySpawner> empty(new ZrEntitySpawner("Empty", ZrLabel8(), 1.0f, 2.0f));
    EXPECT_EQ(empty->GetNumEntitySetups(), 0u);
    const i32 before = g_kRandomizerGame.GetState();
    EXPECT_EQ(empty->GetRandomEntitySetup(), ZrLabel8()) << "no set-ups: the empty label";
    EXPECT_EQ(g_kRandomizerGame.GetState(), before) << "and no draw";
    EXPECT_EQ(empty->GetEntitySetup(0), ZrLabel8());
    EXPECT_EQ(empty->GetMaxEntities(), 0u);
    empty->SetMaxEntities(12);
    EXPECT_EQ(empty->GetMaxEntities(), 12u);

    ZrRefPtr<ZrEntitySpawner> gate(new ZrEntitySpawner("Gate", ZrLabel8("Supporter"), 1.0f, 2.0f));
    ASSERT_EQ(gate->GetNumEntitySetups(), 1u);
    EXPECT_EQ(gate->GetEntitySetup(0), ZrLabel8("Supporter"));
    EXPECT_EQ(gate->GetEntitySetup(1), ZrLabel8()) << "out of range: the empty label";
    gate->AddEntitySetup(ZrLabel8("Visitor"));
    gate->AddEntitySetup(ZrLabel8("Visitor"));
    EXPECT_EQ(gate->GetNumEntitySetups(), 3u) << "a set-up added twice counts twice";
    u32 visitors = 0;
    for (u32 i = 0; i < 300; ++i) {
        const ZrLabel8 drawn = gate->GetRandomEntitySetup();
        ASSERT_TRUE(drawn == ZrLabel8("Supporter") || drawn == ZrLabel8("Visitor"));
        visitors += drawn == ZrLabel8("Visitor") ? 1u : 0u;
    }
    EXPECT_GT(visitors, 150u) << "drawn about twice as often as the other";
    EXPECT_LT(visitors, 250u);

    // The minimum above the maximum is stored as given; the draw lies between them all the same.
    gate->SetPostponeTimes(30.0f, 10.0f);
    EXPECT_EQ(gate->GetMinPostponeTime(), 30.0f);
    EXPECT_EQ(gate->GetMaxPostponeTime(), 10.0f);
    for (u32 i = 0; i < 50; ++i) {
        const f32 t = gate->GetRandomPostponeTime();
        EXPECT_GE(t, 10.0f);
        EXPECT_LE(t, 30.0f);
    }
    // Two spawners drawing from the same generator state draw alike.
    g_kRandomizerGame.SetState(99);
    const f32 first = gate->GetRandomPostponeTime();
    g_kRandomizerGame.SetState(99);
    EXPECT_EQ(gate->GetRandomPostponeTime(), first);
}

TEST_F(EntitySpawnerTest, ActiveAndInactiveAgentsThroughDeactivationAndReuse)
{
    // A set-up without an object file: its agents get their records (and so their set-up label) and nothing loads.
    WriteFile(Work() / "SpawnerSetups" / "Visitors.xml",
              "<GameplaySpecs><Setup Name=\"Visitor\"><Creation><BaseName Name=\"Visitor\"/></Creation></Setup>"
              "</GameplaySpecs>");
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrGameDirector> director(new ZrGameDirector());
    ZrRefPtr<ZrAiAgentSetupManager> setups(new ZrAiAgentSetupManager());
    ASSERT_TRUE(level->AttachComponent(director.Get()));
    ASSERT_TRUE(level->AttachComponent(setups.Get()));
    ASSERT_TRUE(setups->LoadSetups(ZrPath(u"SpawnerSetups")));
    ZrEntitySpawner* gate =
        director->CreateEntitySpawner(ZrString8("Gate"), ZrLabel8(), ZrLabel8(), ZrLabel8("Visitor"), 1.0f, 2.0f);
    ASSERT_TRUE(gate);

    ZrRefPtr<ZrAiAgentEntity> agents[2];
    for (ZrRefPtr<ZrAiAgentEntity>& agent : agents) {
        ZrRefPtr<ZrGomapAttributesMap> attributes(new ZrGomapAttributesMap());
        setups->CreateAndAttachAiAgentBySetup(ZrLabel8("Visitor"), attributes.Get(), nullptr);
        agent = ZrRefPtr<ZrAiAgentEntity>(new ZrAiAgentEntity());
        agent->SetName(attributes->GetAttributeString(ZrLabel8("AgentName")));
        ASSERT_TRUE(director->RegisterEntity(agent.Get(), {}));
        director->ActivateEntity(agent.Get(), true);
        level->GetGameplayInterpreter()->RegisterObject(agent.Get(), nullptr);
        gate->AddSpawnedEntity(agent->GetLabel());
    }
    EXPECT_STREQ(agents[1]->GetName().CStr(), "Visitor2");
    EXPECT_EQ(gate->GetNumActiveEntities(), 2u);
    EXPECT_EQ(gate->GetNumActiveEntitiesWithSetup(ZrLabel8("Visitor")), 2u);
    EXPECT_EQ(gate->GetNumInactiveEntitiesWithSetup(ZrLabel8("Visitor")), 0u);
    EXPECT_EQ(gate->GetNextAvailableInactiveAgentWithSetup(ZrLabel8("Visitor")), nullptr);

    // A preloaded active agent stays active.
    gate->AddPreloadedEntity(agents[0]->GetLabel());
    EXPECT_EQ(gate->GetNumActiveEntities(), 2u);
    EXPECT_EQ(gate->GetNumInactiveEntitiesWithSetup(ZrLabel8("Visitor")), 0u);

    // The game director's deactivation moves him to his set-up's inactive set; a stranger's is ignored.
    director->DeactivateEntity(agents[1].Get());
    EXPECT_EQ(gate->GetNumActiveEntities(), 1u);
    EXPECT_EQ(gate->GetNumInactiveEntitiesWithSetup(ZrLabel8("Visitor")), 1u);
    ZrRefPtr<ZrAiAgentEntity> stranger(new ZrAiAgentEntity());
    stranger->SetName(ZrString8("Stranger"));
    ASSERT_TRUE(director->RegisterEntity(stranger.Get(), {}));
    director->ActivateEntity(stranger.Get(), true);
    director->DeactivateEntity(stranger.Get());
    EXPECT_EQ(gate->GetNumInactiveEntitiesWithSetup(ZrLabel8()), 0u);

    // The reuse query answers the same agent until he is spawned again.
    EXPECT_EQ(gate->GetNextAvailableInactiveAgentWithSetup(ZrLabel8("Visitor")), agents[1].Get());
    EXPECT_EQ(gate->GetNextAvailableInactiveAgentWithSetup(ZrLabel8("Visitor")), agents[1].Get());
    director->ActivateEntity(agents[1].Get(), true);
    gate->AddSpawnedEntity(agents[1]->GetLabel());
    EXPECT_EQ(gate->GetNumActiveEntities(), 2u);
    EXPECT_EQ(gate->GetNumInactiveEntitiesWithSetup(ZrLabel8("Visitor")), 0u);

    // A preloaded agent, once made, is deactivated and stays inactive; a stale label logs and answers null.
    ZrRefPtr<ZrGomapAttributesMap> attributes(new ZrGomapAttributesMap());
    setups->CreateAndAttachAiAgentBySetup(ZrLabel8("Visitor"), attributes.Get(), nullptr);
    ZrRefPtr<ZrAiAgentEntity> preloaded(new ZrAiAgentEntity());
    preloaded->SetName(attributes->GetAttributeString(ZrLabel8("AgentName")));
    gate->AddPreloadedEntity(preloaded->GetLabel());
    ASSERT_TRUE(director->RegisterEntity(preloaded.Get(), {}));
    director->ActivateEntity(preloaded.Get(), true);
    gate->OnEntityCreation(preloaded.Get());
    EXPECT_FALSE(director->IsActive(preloaded.Get()));
    EXPECT_EQ(gate->GetNumInactiveEntitiesWithSetup(ZrLabel8("Visitor")), 1u);
    EXPECT_EQ(gate->GetNumActiveEntities(), 2u);
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(gate->GetNextAvailableInactiveAgentWithSetup(ZrLabel8("Visitor")), nullptr)
        << "registered with the director, not with the level's interpreter";
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Invalid entity in the inactive list\n"), 1u);

    for (ZrRefPtr<ZrAiAgentEntity>& agent : agents)
        level->GetGameplayInterpreter()->UnregisterObject(agent.Get(), nullptr);
    director->RemoveAllEntities();
    level->DetachAll();
}
