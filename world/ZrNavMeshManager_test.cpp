// ZrNavMeshManager tests: the obstacle lists kept per entity and cleared exactly, the removal of an entity that never
// asked, the upgrade rule by area and version, the random points in a volume (none, many kept), and the events
// reaching an attached manager only.
#include "world/ZrNavMeshManager.h"

#include "ai/ZrPath3DManager.h"
#include "ai/ZrPathGraph.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrRandomizer.h"
#include "engine/main/EnNode.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrBoundingVolume.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrPathGraphFixtures.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr u32 SKIP = ZrPathGraph::FLAG_SKIP_THIS_NODE;

class NavMeshManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        // The random points draw from the game generator.
        ZrRandomizer::SeedAll();
        ZrPath3DManager::Destroy();
        ASSERT_TRUE(ZrPath3DManager::Create());
        m_kLevel = new ZrLevel();
    }
    void TearDown() override
    {
        if (m_kManager && m_kManager->GetLevel())
            m_kLevel->DetachComponent(m_kManager.Get());
        ZrPath3DManager::Destroy();
    }

    static ZrPath3DManager& Paths() { return *ZrPath3DManager::Get(); }
    // A walkable line of nodes at x = 0, 1, 2, ... on y = 0.
    static void LoadLine(u32 count, u32 status = ZrPathGraph::FLAG_WALKABLE_BY_PERSON)
    {
        std::vector<ZrPathGraphFixtureNode> nodes;
        for (u32 i = 0; i < count; ++i)
            nodes.push_back({f32(i), 0.0f, status});
        Paths().LoadGraph(ZrMakeFixtureGraph(nodes, {}), ZrMat3::IDENTITY, ZrVec3(0, 0, 0));
    }
    // A scene object at (x, 0, 0), with a "NavCollide" box of half-extent 0.6 round its origin when asked.
    static ZrRefPtr<ZrSceneObject> Object(f32 x, bool box)
    {
        EnNode* root = new EnNode;
        ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor);
        descriptor->Prop_SetSceneGraph(new ZrSceneGraph(root));
        descriptor->Prop_SetTranslation(ZrVec3(x, 0.0f, 0.0f));
        ZrRefPtr<ZrSceneObject> object(new ZrSceneObject);
        EXPECT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
        ZrUpdateContext context;
        object->Update(context);
        // The bounding sphere of the object's geometry, which the upgrade rule reads.
        root->SetWorldBound(EnBound(EnPoint3(x, 0.0f, 0.0f), 1.0f));
        if (box) {
            ZrCollisionObject* collision = object->GetSceneGraph()->GetCollisionObject(true);
            ZrRefPtr<ZrBoxBoundingVolume> volume(new ZrBoxBoundingVolume());
            volume->SetHalfExtents(ZrVec3(0.6f, 0.6f, 0.6f));
            ZrCollisionObject::Element* element = ZrCollisionObject::AddBoundingVolume(collision, volume.Get());
            EXPECT_NE(element, nullptr);
            if (element)
                element->m_kGroups.push_back(ZrString8("NavCollide"));
            ZrCollisionObject::RefreshWorldVolumes(collision);
        }
        return object;
    }
    static ZrRefPtr<ZrEntity> Entity(f32 x, bool box = true)
    {
        ZrRefPtr<ZrEntity> entity(new ZrEntity());
        EXPECT_TRUE(entity->SetSceneObject(Object(x, box).Get()));
        return entity;
    }
    static std::vector<u32> Skipped(u32 count)
    {
        std::vector<u32> out;
        for (u32 i = 0; i < count; ++i)
            if (Paths().HasAnyFlag(i, SKIP))
                out.push_back(i);
        return out;
    }
    void Attach()
    {
        m_kManager = new ZrNavMeshManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kManager.Get()));
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrNavMeshManager> m_kManager;
};
} // namespace

TEST_F(NavMeshManagerTest, AnEntitysRequestKeepsItsNodesAndTheRemovalClearsExactlyTheLastList)
{
    LoadLine(10);
    ZrRefPtr<ZrNavMeshManager> manager(new ZrNavMeshManager());
    ZrRefPtr<ZrEntity> cart = Entity(2.0f);
    manager->RequestCollision(cart.Get());
    EXPECT_EQ(Skipped(10), (std::vector<u32>{2}));
    ASSERT_NE(manager->FindBlockedNodes(cart->m_uObjectId), nullptr);

    // The cart moves and asks again: the second list replaces the first, whose node stays skipped.
    cart->GetSceneObject()->GetSceneGraph()->GetCollisionObject(false);
    ZrRefPtr<ZrEntity> moved = Entity(6.0f);
    ASSERT_TRUE(cart->SetSceneObject(moved->GetSceneObject()));
    manager->RequestCollision(cart.Get());
    EXPECT_EQ(*manager->FindBlockedNodes(cart->m_uObjectId), (std::vector<u32>{6}));
    EXPECT_EQ(Skipped(10), (std::vector<u32>{2, 6}));
    manager->RemoveCollision(cart.Get());
    EXPECT_EQ(Skipped(10), (std::vector<u32>{2}));
    EXPECT_EQ(manager->FindBlockedNodes(cart->m_uObjectId), nullptr);
    EXPECT_EQ(manager->GetBlockedObjectCount(), 0u);
}

TEST_F(NavMeshManagerTest, TheRemovalOfAnEntityThatNeverAskedClearsTheNodesUnderItsGeometry)
{
    LoadLine(6, ZrPathGraph::FLAG_WALKABLE_BY_PERSON | SKIP);
    ZrNavMeshManager manager;
    ZrRefPtr<ZrEntity> crate = Entity(3.0f);
    manager.RemoveCollision(crate.Get());
    EXPECT_EQ(Skipped(6), (std::vector<u32>{0, 1, 2, 4, 5}));
    EXPECT_EQ(manager.GetBlockedObjectCount(), 0u);
    // Null data and an entity without boxes change nothing and never crash.
    manager.RequestCollision(nullptr);
    manager.RemoveCollision(nullptr);
    ZrRefPtr<ZrEntity> bare = Entity(1.0f, false);
    manager.RequestCollision(bare.Get());
    EXPECT_EQ(Skipped(6), (std::vector<u32>{0, 1, 2, 4, 5}));
}

TEST_F(NavMeshManagerTest, AnUpgradeToVersionTwoSwitchesTheAreaByItsBitThirtyTag)
{
    constexpr u32 AREA = 0x40000; // the gym's area bit
    constexpr u32 BIT30 = 0x40000000;
    const struct
    {
        u32 m_uStatus;
        u32 m_uExpected;
    } rows[] = {
        {0x2 | AREA | BIT30 | SKIP | 0x10000000, 0x2 | AREA | BIT30},    // in the area, tagged: walkable
        {0x2 | AREA, 0x2 | AREA | SKIP | 0x10000000},                     // in the area, untagged: skipped
        {0x2 | AREA | 0x20000000, 0x2 | AREA | 0x20000000 | SKIP | 0x10000000}, // another version's tag: skipped
        {0x2 | BIT30 | SKIP, 0x2 | BIT30},                                // outside, tagged: walkable too
        {0x2 | SKIP, 0x2 | SKIP},                                         // outside, untagged: left
    };
    std::vector<ZrPathGraphFixtureNode> nodes;
    for (u32 i = 0; i < 5; ++i)
        nodes.push_back({f32(i) * 0.1f, 0.0f, rows[i].m_uStatus});
    nodes.push_back({50.0f, 0.0f, 0x2 | AREA}); // beyond the object's sphere
    Paths().LoadGraph(ZrMakeFixtureGraph(nodes, {}), ZrMat3::IDENTITY, ZrVec3(0, 0, 0));
    ZrRefPtr<ZrEntity> gym(new ZrEntity());
    ASSERT_TRUE(gym->SetSceneObject(Object(0.0f, true).Get()));
    ZrNavMeshManager::ApplyAreaVersion(gym.Get(), AREA, 2);
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(Paths().GetPathGraph()->GetNodeStatus(i), rows[i].m_uExpected) << i;
    EXPECT_EQ(Paths().GetPathGraph()->GetNodeStatus(5), 0x2u | AREA);
    // Version 0, no area, and versions without a bit change nothing.
    for (const u32 version : {0u, 4u}) {
        ZrNavMeshManager::ApplyAreaVersion(gym.Get(), AREA, version);
        EXPECT_EQ(Paths().GetPathGraph()->GetNodeStatus(1), rows[1].m_uExpected);
    }
    ZrNavMeshManager::ApplyAreaVersion(gym.Get(), 0, 1);
    EXPECT_EQ(Paths().GetPathGraph()->GetNodeStatus(0), rows[0].m_uExpected);
    // A scene object that is no entity (the grounds' upgrade objects are target volumes) gives its own sphere.
    Paths().LoadGraph(ZrMakeFixtureGraph(nodes, {}), ZrMat3::IDENTITY, ZrVec3(0, 0, 0));
    ZrNavMeshManager::ApplyAreaVersion(Object(0.0f, false).Get(), AREA, 2);
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(Paths().GetPathGraph()->GetNodeStatus(i), rows[i].m_uExpected) << i;
}

TEST_F(NavMeshManagerTest, ARandomPointComesFromAMatchingNodeInTheVolumeAndNoneLeavesTheResult)
{
    constexpr u32 PITCH = ZrPathGraph::FLAG_IS_PITCH_AREA;
    Paths().LoadGraph(ZrMakeFixtureGraph({{0.0f, 0.0f, 0x2}, {0.5f, 0.0f, 0x2 | PITCH | 0x20000000},
                                          {1.0f, 0.0f, 0x2 | PITCH}, {9.0f, 0.0f, 0x2 | PITCH}},
                                         {}),
                      ZrMat3::IDENTITY, ZrVec3(0, 0, 0));
    ZrRefPtr<ZrTargetVolume> volume(new ZrTargetVolume());
    {
        ZrRefPtr<ZrTargetVolume::Descriptor> descriptor(new ZrTargetVolume::Descriptor);
        descriptor->Prop_SetSceneGraph(new ZrSceneGraph(new EnNode));
        ASSERT_TRUE(volume->StreamInit(descriptor.Get(), nullptr));
        ZrRefPtr<ZrBoxBoundingVolume> box(new ZrBoxBoundingVolume());
        box->SetHalfExtents(ZrVec3(1.0f, 1.0f, 1.0f));
        volume->SetBoundingVolume(box.Get());
        ZrUpdateContext context;
        volume->Update(context);
    }
    ZrNavMeshManager manager;
    ZrDropPoint point(7, 1.0f, 2.0f, 3.0f, 99);
    EXPECT_FALSE(manager.GetRandomPointInTargetVolume(volume.Get(), ZrPathGraph::FLAG_IS_GYM, point));
    EXPECT_EQ(point.m_uNode, 99);
    EXPECT_EQ(point.m_iStatus, 7);

    bool seen[3] = {false, false, false};
    for (int draw = 0; draw < 64; ++draw) {
        ASSERT_TRUE(manager.GetRandomPointInTargetVolume(volume.Get(), PITCH, point));
        ASSERT_TRUE(point.m_uNode == 1 || point.m_uNode == 2) << point.m_uNode;
        seen[point.m_uNode] = true;
        EXPECT_EQ(point.m_vPosition.m_fX, Paths().GetPathGraph()->GetPosition(point.m_uNode).m_fX);
        EXPECT_EQ(u32(point.m_iStatus), Paths().GetNodeStatus(point.m_uNode)); // without bits 29 to 31
    }
    EXPECT_TRUE(seen[1] && seen[2]);
}

TEST_F(NavMeshManagerTest, ScriptsReachTheRandomPointByItsName)
{
    ZrStartObjectModelForTests();
    ZrRttiGenericClass* type = ZrNavMeshManager::GetStaticRtti();
    ASSERT_NE(type, nullptr);
    EXPECT_GE(ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, "GetRandomPointInTargetVolume"), 0);
}

TEST_F(NavMeshManagerTest, AllOfSixtyFiveThousandKeptNodesCanBeDrawn)
{
    // 65,535 nodes in one place (the graph's capacity): the count is a 32-bit value, so any of them can come out.
    std::vector<ZrPathGraphFixtureNode> nodes(65535, {0.0f, 0.0f, 0x2});
    Paths().LoadGraph(ZrMakeFixtureGraph(nodes, {}), ZrMat3::IDENTITY, ZrVec3(0, 0, 0));
    ZrRefPtr<ZrTargetVolume> volume(new ZrTargetVolume());
    ZrRefPtr<ZrTargetVolume::Descriptor> descriptor(new ZrTargetVolume::Descriptor);
    descriptor->Prop_SetSceneGraph(new ZrSceneGraph(new EnNode));
    ASSERT_TRUE(volume->StreamInit(descriptor.Get(), nullptr));
    ZrRefPtr<ZrBoxBoundingVolume> box(new ZrBoxBoundingVolume());
    volume->SetBoundingVolume(box.Get());
    ZrNavMeshManager manager;
    ZrDropPoint point;
    u32 highest = 0;
    for (int draw = 0; draw < 32; ++draw) {
        ASSERT_TRUE(manager.GetRandomPointInTargetVolume(volume.Get(), 0x2, point));
        highest = point.m_uNode > highest ? point.m_uNode : highest;
    }
    EXPECT_GT(highest, 255u);
}

TEST_F(NavMeshManagerTest, TheEventsReachOnlyAnAttachedManager)
{
    LoadLine(6);
    ZrRefPtr<ZrEntity> cart = Entity(4.0f);
    ZrEventsManager* events = ZrEventsManager::Instance();
    ASSERT_NE(events, nullptr);
    events->DispatchMessage(ZrEventMessage(&g_kEventGameRequestCollisionOnNavmesh, cart.Get()));
    EXPECT_TRUE(Skipped(6).empty());
    Attach();
    events->DispatchMessage(ZrEventMessage(&g_kEventGameRequestCollisionOnNavmesh, cart.Get()));
    EXPECT_EQ(Skipped(6), (std::vector<u32>{4}));
    events->DispatchMessage(ZrEventMessage(&g_kEventGameRemoveCollisionOnNavmesh, cart.Get()));
    EXPECT_TRUE(Skipped(6).empty());
    events->DispatchMessage(ZrEventMessage(&g_kEventGameRequestCollisionOnNavmesh, cart.Get()));
    ASSERT_TRUE(m_kLevel->DetachComponent(m_kManager.Get()));
    events->ApplyPendingSubscriptions();
    // Detaching forgets the list and leaves its nodes skipped; later events reach nobody.
    EXPECT_EQ(m_kManager->GetBlockedObjectCount(), 0u);
    events->DispatchMessage(ZrEventMessage(&g_kEventGameRemoveCollisionOnNavmesh, cart.Get()));
    EXPECT_EQ(Skipped(6), (std::vector<u32>{4}));
}
