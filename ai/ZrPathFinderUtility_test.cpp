// ZrPathFinderUtility tests: the nodes a box takes in with its margin, skip protection when unblocking, and the
// marks round an entity by its mask.
#include "ai/ZrPathFinderUtility.h"

#include "ai/ZrPath3DManager.h"
#include "engine/collision/EnBoundingVolume.h"
#include "engine/main/EnSystem.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrBoundingVolume.h"
#include "scene/ZrTransform.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrPathGraphFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
class PathFinderUtilityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        // The boxes hold engine volumes.
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ZrPath3DManager::Destroy();
        ASSERT_TRUE(ZrPath3DManager::Create());
    }
    void TearDown() override { ZrPath3DManager::Destroy(); }

    ZrPath3DManager& Manager() { return *ZrPath3DManager::Get(); }
};

TEST_F(PathFinderUtilityTest, ABoxTakesItsInsideItsFacesAndItsMarginButNotTheCornersBeyondItsSphere)
{
    // A 2 m cube round (10, 0, 0); nodes 0.3 and 0.4 beyond the +x face, on it, inside, and in the margin's corner
    // (1.3, 1.3, 1.3) from the centre, beyond the cube's sphere (radius 1.73).
    const struct
    {
        f32 m_fX, m_fY, m_fZ;
        bool m_bTaken;
    } rows[] = {{11.3f, 0.0f, 0.0f, true}, {11.4f, 0.0f, 0.0f, false}, {11.0f, 0.0f, 0.0f, true},
                {10.0f, 0.5f, 0.0f, true}, {11.3f, 1.3f, 1.3f, false}, {8.7f, 0.0f, 0.0f, true}};
    ZrPathGraph graph;
    graph.SetSize(6);
    for (u16 i = 0; i < 6; ++i) {
        graph.CreateAndAddNode(i, 0, rows[i].m_fX, rows[i].m_fY, rows[i].m_fZ);
        graph.MarkNode(i, 0x2);
    }
    graph.MarkNode(5, 0x10000002); // protected
    Manager().LoadGraph(std::move(graph), ZrMat3::IDENTITY, ZrVec3(0, 0, 0));
    ZrRefPtr<ZrBoxBoundingVolume> box(new ZrBoxBoundingVolume());
    box->SetHalfExtents(ZrVec3(1.0f, 1.0f, 1.0f));
    box->GetBox()->m_kCenter = EnPoint3(10.0f, 0.0f, 0.0f);
    std::vector<u32> nodes;
    ZrPathFinderUtility::GatherNodesInBox(*box, ZrTransform(), nodes, Manager());
    std::sort(nodes.begin(), nodes.end());
    EXPECT_EQ(nodes, (std::vector<u32>{0, 2, 3, 5}));

    // Blocking without respect sets the bit on the protected node too; unblocking with respect leaves it blocked.
    Manager().MarkNodesSkipped(nodes, true, false);
    for (const u32 node : nodes)
        EXPECT_TRUE(Manager().HasAnyFlag(node, ZrPathFinderUtility::BLOCKED)) << node;
    Manager().MarkNodesSkipped(nodes, false, true);
    EXPECT_EQ(Manager().GetNodeStatus(5), 0x10000012u);
    EXPECT_EQ(Manager().GetNodeStatus(0), 0x2u);
    Manager().MarkNodesSkipped(nodes, false, false);
    EXPECT_EQ(Manager().GetNodeStatus(5), 0x10000002u);
    // A volume that is no box adds nothing.
    ZrRefPtr<ZrSphereBoundingVolume> sphere(new ZrSphereBoundingVolume());
    nodes.clear();
    ZrPathFinderUtility::GatherNodesInBox(*sphere, ZrTransform(), nodes, Manager());
    EXPECT_TRUE(nodes.empty());
}

TEST_F(PathFinderUtilityTest, MarksRoundAnEntityFollowItsMaskAStateBitWinning)
{
    // 0 carries the state bit 0x20000000 and a navigation bit of the mask, 1 only a navigation bit, 2 neither, 3
    // outside the sphere.
    Manager().LoadGraph(ZrMakeFixtureGraph({{0, 0, 0x20000012u}, {1, 0, 0x22}, {0, 1, 0x4}, {9, 0, 0x2}}, {}),
                        ZrMat3::IDENTITY, ZrVec3(0, 0, 0));
    ZrPathFinderUtility::UpdateNodesInSphere(ZrBoundingSphere(ZrVec3(0, 0, 0), 3.0f), 0x20000000u | 0x2);
    EXPECT_EQ(Manager().GetNodeStatus(0), 0x2u); // cleared of 0x10 (and 0x10000000)
    EXPECT_EQ(Manager().GetPathGraph()->GetNodeStatus(0), 0x20000002u);
    EXPECT_EQ(Manager().GetNodeStatus(1), 0x10000032u);
    EXPECT_EQ(Manager().GetNodeStatus(2), 0x4u);
    EXPECT_EQ(Manager().GetNodeStatus(3), 0x2u);
    // Without a path finder nothing happens; anything but an entity changes nothing.
    ZrPathFinderUtility::UpdateNodesAroundEntity(nullptr, 0x2);
    Manager().Unload();
    ZrPathFinderUtility::UpdateNodesInSphere(ZrBoundingSphere(ZrVec3(0, 0, 0), 3.0f), 0x2);
}
} // namespace

TEST(PathFinderUtilityClassTest, ItsDescriptorNamesTheClassAndMakesNone)
{
    ZrStartObjectModelForTests();
    ZrRttiGenericClass* type = ZrPathFinderUtility::GetStaticRtti();
    ASSERT_NE(type, nullptr);
    EXPECT_STREQ(type->GetTypeName(), "ZrPathFinderUtility");
    EXPECT_TRUE(ZrRttiClass::IsKindOf(type, ZrRttiObject::GetStaticRtti()));
    void* made = nullptr;
    EXPECT_FALSE(type->Create(&made));
    EXPECT_EQ(made, nullptr);
}
