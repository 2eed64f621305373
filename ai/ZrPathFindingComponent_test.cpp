// ZrPathFindingComponent tests: the owner id before and after attachment, the path queries without a path finder
// and the claim of the nearest node at the setting's squared distance.
#include "ai/ZrPathFindingComponent.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrPath3DManager.h"
#include "core/ZrRefPtr.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
class PathFindingComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrPath3DManager::Destroy();
    }
    void TearDown() override { ZrPath3DManager::Destroy(); }

    bool Query(const ZrPathFindingComponent& component, bool releasing)
    {
        std::vector<ZrPathNode::Point> path;
        const ZrVec3 a(0.0f, 0.0f, 0.0f), b(5.0f, 0.0f, 0.0f);
        bool reached = false;
        return releasing ? component.FindPathAvoiding(path, a, b, b, 0, false, {1, 2}, &reached)
                         : component.FindPath(path, a, b, b, false, 0, false, &reached);
    }
};

TEST_F(PathFindingComponentTest, OwnerIdIsNoneUntilAttachedThenTheAgents)
{
    ZrRefPtr<ZrPathFindingComponent> component(new ZrPathFindingComponent());
    EXPECT_EQ(component->GetOwnerId(), 0xFFFFFFFFu);
    ZrRefPtr<ZrAiAgentEntity> agent(new ZrAiAgentEntity());
    ASSERT_TRUE(agent->AttachComponent(component.Get()));
    EXPECT_EQ(component->GetOwnerId(), agent->m_uObjectId);
}

TEST_F(PathFindingComponentTest, PathQueriesAnswerFalseWithoutAPathFinder)
{
    ZrRefPtr<ZrPathFindingComponent> component(new ZrPathFindingComponent());
    for (bool releasing : {false, true}) {
        SCOPED_TRACE(releasing);
        EXPECT_FALSE(Query(*component, releasing)); // no path manager at all
        ASSERT_TRUE(ZrPath3DManager::Create());
        EXPECT_FALSE(ZrPath3DManager::Get()->IsInitialised());
        EXPECT_FALSE(Query(*component, releasing)); // a manager whose graph is not loaded
        ZrPath3DManager::Destroy();
    }
}

TEST_F(PathFindingComponentTest, ClaimsTheNearestNodeOnlyStrictlyInsideTheSquaredDistance)
{
    struct Case
    {
        f32 squaredDistance;
        bool claims;
    };
    for (const Case& c : {Case{1.0f, false}, Case{0.99f, true}, Case{0.0f, true}, Case{4.0f, false}}) {
        SCOPED_TRACE(c.squaredDistance);
        ASSERT_TRUE(ZrPath3DManager::Create());
        ZrPathGraph made;
        made.SetSize(2);
        ASSERT_TRUE(made.CreateAndAddNode(0, 0, 50.0f, 0.0f, 0.0f));
        // The agent stands at the origin (an entity without a scene object).
        ASSERT_TRUE(made.CreateAndAddNode(1, 0, 0.0f, 0.0f, std::sqrt(c.squaredDistance)));
        ASSERT_TRUE(made.MarkNode(0, ZrPathGraph::FLAG_WALKABLE_BY_PERSON));
        ASSERT_TRUE(made.MarkNode(1, ZrPathGraph::FLAG_WALKABLE_BY_PERSON));
        ZrPath3DManager::Get()->LoadGraph(std::move(made), ZrMat3::IDENTITY, ZrVec3(0.0f, 0.0f, 0.0f));
        const ZrPathGraph& graph = *ZrPath3DManager::Get()->GetPathGraph();

        ZrRefPtr<ZrAiAgentEntity> agent(new ZrAiAgentEntity());
        ZrRefPtr<ZrPathFindingComponent> component(new ZrPathFindingComponent());
        ASSERT_TRUE(agent->AttachComponent(component.Get()));

        const u32 node = component->ClaimNearestNode();
        if (c.claims) {
            EXPECT_EQ(node, 1u);
            EXPECT_EQ(graph.GetNodeStatus(1), u32(ZrPathGraph::FLAG_WALKABLE_BY_PERSON | 0x1));
            EXPECT_EQ(graph.GetNodeOwner(1), i32(agent->m_uObjectId));
        } else {
            EXPECT_EQ(node, 0xFFFFFFFFu);
            EXPECT_EQ(graph.GetNodeStatus(1), u32(ZrPathGraph::FLAG_WALKABLE_BY_PERSON));
            EXPECT_EQ(graph.GetNodeOwner(1), ZrPathGraph::NO_OWNER);
        }
        EXPECT_EQ(graph.GetNodeOwner(0), ZrPathGraph::NO_OWNER);
        ZrPath3DManager::Destroy();
    }
}

TEST_F(PathFindingComponentTest, ClaimsNothingWithoutAManagerOrAnOwner)
{
    ZrRefPtr<ZrPathFindingComponent> component(new ZrPathFindingComponent());
    EXPECT_EQ(component->ClaimNearestNode(), 0xFFFFFFFFu);
    ASSERT_TRUE(ZrPath3DManager::Create());
    EXPECT_EQ(component->ClaimNearestNode(), 0xFFFFFFFFu);
}
} // namespace
