// ZrObjectOwnershipManager tests: ownership spans against now (ended, running, from tomorrow, without end), removal
// by identifier, and an identifier the agent never used that changes and logs nothing; the boundaries of a span,
// assignments that store nothing, volatile ownerships dropped by a place change, and objects and agents leaving the
// level taking their ownerships along; the ownable nodes of a bench: catalogued, assigned, found and given back.
#include "ai/ZrObjectOwnershipManager.h"

#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnSystem.h"
#include "game/flow/ZrGameDirector.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class ObjectOwnershipTest : public ::testing::Test
{
protected:
    void SetUp() override { ZrStartSceneForTests(); }
};
} // namespace

TEST_F(ObjectOwnershipTest, AnOwnershipCountsFromNowOnUntilItEnds)
{
    ZrRefPtr<ZrObjectOwnershipManager> manager(new ZrObjectOwnershipManager());
    ZrRefPtr<ZrEntity> agent(new ZrEntity());
    constexpr f64 NOW = 50000.0;
    constexpr f64 DAY = 86400.0;
    ZrObjectOwnershipManager::Query unlimited;
    unlimited.SetInfiniteOwnership();
    EXPECT_FLOAT_EQ(unlimited.m_fDuration, -1.0f);
    manager->AddObjectOwnership(agent.Get(), ZrLabel8("Ended"), ZrLabel8("a"), NOW - 600.0, 300.0f);
    manager->AddObjectOwnership(agent.Get(), ZrLabel8("Running"), ZrLabel8("b"), NOW - 10.0, 300.0f);
    manager->AddObjectOwnership(agent.Get(), ZrLabel8("Tomorrow"), ZrLabel8("c"), NOW + DAY, 300.0f);
    manager->AddObjectOwnership(agent.Get(), ZrLabel8("Forever"), ZrLabel8("d"), NOW - DAY, unlimited.m_fDuration);
    const struct
    {
        const char* m_pObject;
        bool m_bOwned;
    } rows[] = {{"Ended", false}, {"Running", true}, {"Tomorrow", true}, {"Forever", true}, {"Nothing", false}};
    for (const auto& row : rows)
        EXPECT_EQ(manager->IsObjectOwnedAt(ZrLabel8(row.m_pObject), NOW), row.m_bOwned) << row.m_pObject;
    EXPECT_TRUE(manager->IsObjectOwnedCurrentTime(ZrLabel8("Forever"))) << "without a level the time is 0";
}

TEST_F(ObjectOwnershipTest, RemovingByIdentifierTakesTheAgentsOwnershipOnly)
{
    ZrRefPtr<ZrObjectOwnershipManager> manager(new ZrObjectOwnershipManager());
    ZrRefPtr<ZrEntity> agent(new ZrEntity());
    ZrRefPtr<ZrEntity> other(new ZrEntity());
    manager->AddObjectOwnership(agent.Get(), ZrLabel8("Chair"), ZrLabel8("sit"), 0.0, 100.0f);
    manager->AddObjectOwnership(other.Get(), ZrLabel8("Chair"), ZrLabel8("rest"), 200.0, 100.0f);

    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    manager->RemoveObjectOwnershipByIdentifier(agent.Get(), ZrLabel8("never"));
    EXPECT_EQ(manager->GetOwnershipCount(ZrLabel8("Chair")), 2u);
    EXPECT_EQ(ZrLogger::GetSequence(ZrLogger::s_pSingleton), mark) << "nothing logged";

    manager->RemoveObjectOwnershipByIdentifier(agent.Get(), ZrLabel8("sit"));
    EXPECT_EQ(manager->GetOwnershipCount(ZrLabel8("Chair")), 1u);
    EXPECT_TRUE(manager->IsObjectOwnedAt(ZrLabel8("Chair"), 150.0)) << "the other's, from 200 on";
    manager->RemoveObjectOwnershipByIdentifier(other.Get(), ZrLabel8("rest"));
    EXPECT_EQ(manager->GetOwnershipCount(ZrLabel8("Chair")), 0u);
    EXPECT_FALSE(manager->IsObjectOwnedAt(ZrLabel8("Chair"), 0.0));
}

// From now (0 without a level) for 10: [0, 10) against query spans; a touching end overlaps, a span after it not.
TEST_F(ObjectOwnershipTest, TheSpansBoundariesAndAssignmentsThatStoreNothing)
{
    ZrRefPtr<ZrObjectOwnershipManager> manager(new ZrObjectOwnershipManager());
    ZrRefPtr<ZrEntity> bench(new ZrEntity());
    bench->SetName(ZrString8("Bench"));
    ZrRefPtr<ZrEntity> agent(new ZrEntity());
    ZrRefPtr<ZrEntity> other(new ZrEntity());
    manager->AssignObjectOwnershipFromCurrentTime(bench.Get(), agent.Get(), ZrLabel8("Sit"), 10.0f, false);
    const struct
    {
        f32 m_fStart;
        f32 m_fDuration;
        bool m_bOwned;
    } spans[] = {{10.0f, 10.0f, true}, {10.5f, 9.5f, false}, {-5.0f, 5.0f, true}, {-5.0f, 4.0f, false},
                 {5.0f, 0.0f, true},   {20.0f, 0.0f, false}, {9.99f, 1.0f, true}};
    for (const auto& span : spans)
        EXPECT_EQ(manager->IsObjectOwned(bench.Get(), span.m_fStart, span.m_fDuration), span.m_bOwned)
            << span.m_fStart << " for " << span.m_fDuration;
    EXPECT_EQ(manager->GetObjectOwner(ZrLabel8("Bench"), 0.0f, 1.0f), agent.Get());

    // Owned over the span: a second assignment by anyone, the owner too, is ignored without a line.
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    manager->AssignObjectOwnershipFromCurrentTime(bench.Get(), other.Get(), ZrLabel8("Sit"), 5.0f, false);
    manager->AssignObjectOwnershipFromCurrentTime(bench.Get(), agent.Get(), ZrLabel8("Again"), 5.0f, false);
    EXPECT_EQ(manager->GetOwnershipCount(ZrLabel8("Bench")), 1u);
    EXPECT_EQ(ZrLogger::GetSequence(ZrLogger::s_pSingleton), mark);
    // A duration of 0 stores nothing; a null object nothing either.
    manager->AssignObjectOwnershipFromCurrentTime(bench.Get(), other.Get(), ZrLabel8("Zero"), 0.0f, false);
    manager->AssignObjectOwnershipFromCurrentTime(nullptr, other.Get(), ZrLabel8("Null"), 5.0f, false);
    EXPECT_EQ(manager->GetAgentOwnershipCount(other.Get()), 0u);
    EXPECT_EQ(manager->GetOwnedObjectLabel(agent.Get(), ZrLabel8("Sit")), ZrLabel8("Bench"));
    EXPECT_TRUE(manager->HasOwnershipIdentifier(agent.Get(), ZrLabel8("Sit")));
    EXPECT_FALSE(manager->HasOwnershipIdentifier(other.Get(), ZrLabel8("Sit")));

    // Removing what the object's table does not hold for him logs once.
    manager->RemoveObjectOwnership(ZrLabel8("Bench"), other.Get());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Ownership not found"), 1u);
    manager->RemoveObjectOwnership(ZrLabel8("Nothing"), other.Get());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Ownership not found"), 1u) << "no table: nothing";
    // Without end: owned far ahead.
    ZrRefPtr<ZrEntity> chair(new ZrEntity());
    chair->SetName(ZrString8("Chair"));
    manager->AssignObjectOwnershipFromCurrentTime(chair.Get(), other.Get(), ZrLabel8("Sit"), -1.0f, false);
    EXPECT_TRUE(manager->IsObjectOwned(chair.Get(), 1.0e9f, 10.0f));
}

// A place change drops the agent's volatile ownerships only; an object or an agent unregistered from the level
// takes its ownerships along, so no table names what is gone.
TEST_F(ObjectOwnershipTest, PlaceChangesAndDeparturesDropOwnerships)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrGameDirector> director(new ZrGameDirector());
    ZrRefPtr<ZrObjectOwnershipManager> manager(new ZrObjectOwnershipManager());
    ASSERT_TRUE(level->AttachComponent(director.Get()));
    ASSERT_TRUE(level->AttachComponent(manager.Get()));
    ZrGameplayInterpreter* interpreter = level->GetGameplayInterpreter();
    ZrRefPtr<ZrEntity> objects[3];
    const char* const names[] = {"Bench", "Table", "Bar"};
    for (u32 i = 0; i < 3; ++i) {
        objects[i] = ZrRefPtr<ZrEntity>(new ZrEntity());
        objects[i]->SetName(ZrString8(names[i]));
        interpreter->RegisterObject(objects[i].Get(), nullptr);
    }
    ZrRefPtr<ZrEntity> agent(new ZrEntity());
    agent->SetName(ZrString8("Coach"));
    ZrRefPtr<ZrEntity> guest(new ZrEntity());
    guest->SetName(ZrString8("Guest"));
    interpreter->RegisterObject(agent.Get(), nullptr);
    interpreter->RegisterObject(guest.Get(), nullptr);
    ASSERT_TRUE(director->RegisterEntity(agent.Get(), {}));
    manager->AssignObjectOwnershipFromCurrentTime(objects[0].Get(), agent.Get(), ZrLabel8("Sit"), -1.0f, true);
    manager->AssignObjectOwnershipFromCurrentTime(objects[1].Get(), agent.Get(), ZrLabel8("Eat"), -1.0f, false);
    manager->AssignObjectOwnershipFromCurrentTime(objects[2].Get(), guest.Get(), ZrLabel8("Drink"), -1.0f, false);
    EXPECT_EQ(manager->GetOwnedObject(agent.Get(), ZrLabel8("Eat")), static_cast<ZrObject*>(objects[1].Get()));

    director->SetEntityPlace(agent.Get(), ZrLabel8("Canteen"));
    EXPECT_FALSE(manager->IsObjectOwnedCurrentTime(ZrLabel8("Bench"))) << "volatile: gone with the place change";
    EXPECT_TRUE(manager->IsObjectOwnedCurrentTime(ZrLabel8("Table")));
    EXPECT_EQ(manager->GetAgentOwnershipCount(agent.Get()), 1u);

    // The table leaves the level: its ownership leaves the coach's table too.
    interpreter->UnregisterObject(objects[1].Get(), nullptr);
    EXPECT_EQ(manager->GetOwnershipCount(ZrLabel8("Table")), 0u);
    EXPECT_EQ(manager->GetAgentOwnershipCount(agent.Get()), 0u);
    // The guest leaves: the bar is free.
    interpreter->UnregisterObject(guest.Get(), nullptr);
    EXPECT_FALSE(manager->IsObjectOwnedCurrentTime(ZrLabel8("Bar")));
    EXPECT_EQ(manager->GetAgentOwnershipCount(guest.Get()), 0u);

    interpreter->UnregisterObject(objects[0].Get(), nullptr);
    interpreter->UnregisterObject(objects[2].Get(), nullptr);
    interpreter->UnregisterObject(agent.Get(), nullptr);
    director->RemoveAllEntities();
    level->DetachAll();
}

namespace
{
// A bench of the level: a frame and two seats "D_Bip01_Seat1" and "D_Bip01_Seat2" under its root, and under the
// frame a second node named like the first seat, which the name index must not take.
ZrRefPtr<ZrEntity> MakeBench(const char* name, bool tagged)
{
    EnNode* root = new EnNode;
    root->SetName("Bench");
    EnNode* frame = new EnNode;
    frame->SetName("Bench_Frame");
    EnNode* twin = new EnNode;
    twin->SetName("D_Bip01_Seat1");
    frame->AttachChild(twin);
    for (const char* seat : {"D_Bip01_Seat1", "D_Bip01_Seat2"}) {
        EnNode* node = new EnNode;
        node->SetName(seat);
        root->AttachChild(node);
    }
    root->AttachChild(frame);
    ZrRefPtr<ZrSceneObject> scene(new ZrSceneObject());
    scene->SetSceneGraph(new ZrSceneGraph(root));
    ZrRefPtr<ZrEntity> bench(new ZrEntity());
    bench->SetName(ZrString8(name));
    bench->SetSceneObject(scene.Get());
    if (tagged) {
        ZrTagList tags;
        ZrTagList::Append(tags, ZrString8("NodesOwnable"));
        bench->SetTags(tags);
    }
    return bench;
}
} // namespace

// A bench tagged "NodesOwnable" registered with the level is catalogued with its two seats (an untagged one is
// not); a seat is free until an agent takes it, then the next free one is offered; taking an owned seat logs and
// stores nothing; the owner finds his seat by a case-folded part of its name (never by a longer text) and through
// his identifier; giving it back frees it; the bench leaving the level takes its nodes and their ownerships along.
TEST_F(ObjectOwnershipTest, ABenchsSeatsAreTakenFoundAndGivenBack)
{
    if (!EnIsEngineStarted())
        EnEngineStartup();
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrGameDirector> director(new ZrGameDirector());
    ZrRefPtr<ZrObjectOwnershipManager> manager(new ZrObjectOwnershipManager());
    ASSERT_TRUE(level->AttachComponent(director.Get()));
    ASSERT_TRUE(level->AttachComponent(manager.Get()));
    ZrGameplayInterpreter* interpreter = level->GetGameplayInterpreter();
    ZrRefPtr<ZrEntity> bench = MakeBench("Bench", true);
    ZrRefPtr<ZrEntity> plain = MakeBench("Plain", false);
    interpreter->RegisterObject(bench.Get(), nullptr);
    interpreter->RegisterObject(plain.Get(), nullptr);
    ASSERT_EQ(manager->GetNumOwnableNodes(ZrLabel8("Bench")), 2u);
    EXPECT_EQ(manager->GetNumOwnableNodes(ZrLabel8("Plain")), 0u) << "not tagged";
    // Children from the last to the first: the frame's twin first, so it keeps the name; then seat 2, then seat 1.
    ZrSceneGraphNode* first = manager->GetOwnableNode(ZrLabel8("Bench"), 0);
    ZrSceneGraphNode* second = manager->GetOwnableNode(ZrLabel8("Bench"), 1);
    ASSERT_TRUE(first && second);
    EXPECT_STREQ(first->GetName(), "D_Bip01_Seat1");
    EXPECT_STREQ(second->GetName(), "D_Bip01_Seat2");

    ZrRefPtr<ZrEntity> fan(new ZrEntity());
    fan->SetName(ZrString8("Fan"));
    ZrRefPtr<ZrEntity> other(new ZrEntity());
    other->SetName(ZrString8("Other"));
    const ZrLabel8 SEAT("Seat");
    EXPECT_EQ(manager->GetFreeNodeOfObject(bench.Get(), ZrString8(), 0.0f), first);
    manager->AssignNodeOwnershipFromCurrentTime(first, fan.Get(), SEAT, 0.0f, false);
    EXPECT_EQ(manager->GetNodeOwner(first, f32(manager->GetCurrentTime()), 0.0f), fan.Get());
    EXPECT_EQ(manager->GetFreeNodeOfObject(bench.Get(), ZrString8(), 0.0f), second) << "the next free seat";
    EXPECT_EQ(manager->GetFreeNodeOfObject(bench.Get(), ZrString8("D_Bip01_Seat1"), 0.0f), nullptr);
    EXPECT_EQ(manager->GetFreeNodeOfObject(bench.Get(), ZrString8("D_Bip01_Seat2"), 0.0f), second);

    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    manager->AssignNodeOwnershipFromCurrentTime(first, other.Get(), SEAT, 0.0f, false);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark,
                                  "An entity (Other) is trying to take ownership of D_Bip01_Seat1 node which is "
                                  "already owned by Fan"),
              1u);
    EXPECT_EQ(manager->GetOwnedNode(other.Get(), SEAT), nullptr) << "nothing stored";

    EXPECT_EQ(manager->GetNamedNodeOwnedByEntity(ZrString8("bip01_seat"), fan.Get()), first);
    EXPECT_EQ(manager->GetNamedNodeOwnedByEntity(ZrString8("D_Bip01_Seat1_Long"), fan.Get()), nullptr);
    EXPECT_EQ(manager->GetNamedNodeOwnedByEntity(ZrString8("Seat"), other.Get()), nullptr);
    EXPECT_EQ(manager->GetOwnedNode(fan.Get(), SEAT), first);
    EXPECT_EQ(manager->GetOwnedObjectLabel(fan.Get(), SEAT), ZrLabel8("Bench")) << "the node's object";
    EXPECT_TRUE(manager->HasOwnershipIdentifier(fan.Get(), SEAT));

    // Given back by its identifier: free again, and nothing left in either table.
    manager->RemoveOwnershipByIdentifier(fan.Get(), SEAT);
    EXPECT_EQ(manager->GetNodeOwner(first, f32(manager->GetCurrentTime()), 0.0f), nullptr);
    EXPECT_EQ(manager->GetOwnedNode(fan.Get(), SEAT), nullptr);
    EXPECT_EQ(manager->GetAgentOwnershipCount(fan.Get()), 0u);
    EXPECT_EQ(manager->GetFreeNodeOfObject(bench.Get(), ZrString8(), 0.0f), first);

    // A seat for 10 s from now: owned over [now + 5, now + 6], free over [now + 10.5, now + 11.5].
    const f32 now = f32(manager->GetCurrentTime());
    manager->AssignNodeOwnershipFromCurrentTime(second, other.Get(), SEAT, 10.0f, false);
    EXPECT_EQ(manager->GetNodeOwner(second, now + 5.0f, 1.0f), other.Get());
    EXPECT_EQ(manager->GetNodeOwner(second, now + 10.5f, 1.0f), nullptr);
    // The bench leaves the level: its seats and their ownerships go, so no table names a freed node.
    manager->AssignNodeOwnershipFromCurrentTime(first, fan.Get(), SEAT, 0.0f, false);
    interpreter->UnregisterObject(bench.Get(), nullptr);
    EXPECT_EQ(manager->GetNumOwnableNodes(ZrLabel8("Bench")), 0u);
    EXPECT_EQ(manager->GetOwnedNode(fan.Get(), SEAT), nullptr);
    EXPECT_EQ(manager->GetAgentOwnershipCount(fan.Get()), 0u);
    EXPECT_EQ(manager->GetAgentOwnershipCount(other.Get()), 0u);
    EXPECT_EQ(manager->GetNamedNodeOwnedByEntity(ZrString8("Seat"), fan.Get()), nullptr);
    interpreter->UnregisterObject(plain.Get(), nullptr);
    level->DetachAll();
}
