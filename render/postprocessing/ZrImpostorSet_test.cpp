// ZrImpostorSet tests of the group hierarchy: markers under the root become one leaf group; two nodes of 50 markers
// make two groups under one internal node with instance trees split 25/25; rotations are aligned on the dominant
// axis; joined spheres enclose both (coincident centres: the larger); bad roots, no slots and oversized groups are
// refused with their lines.
#include "render/postprocessing/ZrImpostorSet.h"

#include "core/ZrLogger.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnPoint3.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrImpostorTestNodes.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Set = ZrImpostorSet;

class ImpostorHierarchyTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};
} // namespace

TEST_F(ImpostorHierarchyTest, ThreeMarkersUnderTheRootMakeOneLeafGroupThatIsTheTree)
{
    EnPointer<EnNode> root(ZrMakeImpostorGroupNode(3, 0.0f));
    root->SetTranslate(EnPoint3(100, 0, 0)); // the root's own transform is not applied: records are in its space
    EXPECT_EQ(Set::GetBuildDepth(root), 1u);
    std::vector<ZrRefPtr<Set::LeafGroup>> leaves;
    ZrRefPtr<Set::Node> tree = Set::BuildFromRoot(root, 1, leaves);
    ASSERT_TRUE(tree);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(tree.Get(), static_cast<Set::Node*>(leaves[0].Get()));
    EXPECT_EQ(tree->GetKind(), Set::Node::KIND_LEAF_GROUP);
    ASSERT_EQ(leaves[0]->m_kInstances.size(), 3u);
    EXPECT_FLOAT_EQ(leaves[0]->m_kInstances[2].m_afPosition[0], 2.0f);
    // The sphere: the bounds' centre and the farthest instance.
    EXPECT_FLOAT_EQ(tree->m_afCentre[0], 1.0f);
    EXPECT_FLOAT_EQ(tree->m_fRadius, 1.0f);
    EXPECT_EQ(root->GetChildCount(), 0u) << "the placements are released";
    ASSERT_TRUE(leaves[0]->m_pInstanceTree);
    EXPECT_TRUE(leaves[0]->m_pInstanceTree->IsLeaf());
    EXPECT_FLOAT_EQ(leaves[0]->m_pInstanceTree->m_kRepresentative.m_afPosition[0], 1.0f);
}

TEST_F(ImpostorHierarchyTest, TwoNodesOfFiftyMarkersSplitTheirInstanceTreesIntoHalves)
{
    EnPointer<EnNode> root(new EnNode());
    root->AttachChild(ZrMakeImpostorGroupNode(50, 0.0f));
    root->AttachChild(ZrMakeImpostorGroupNode(50, 0.0f, 20.0f));
    EXPECT_EQ(Set::GetBuildDepth(root), 2u);
    std::vector<ZrRefPtr<Set::LeafGroup>> leaves;
    ZrRefPtr<Set::Node> tree = Set::BuildFromRoot(root, 4, leaves);
    ASSERT_TRUE(tree);
    ASSERT_EQ(leaves.size(), 2u);
    ASSERT_EQ(tree->GetKind(), Set::Node::KIND_INTERNAL);
    const auto* internal = static_cast<Set::InternalNode*>(tree.Get());
    ASSERT_EQ(internal->m_kChildren.size(), 2u);
    EXPECT_EQ(internal->m_kChildren[0].Get(), static_cast<Set::Node*>(leaves[0].Get()));
    for (const ZrRefPtr<Set::LeafGroup>& leaf : leaves) {
        const Set::InstanceTree* instances = leaf->m_pInstanceTree.get();
        ASSERT_NE(instances, nullptr);
        ASSERT_FALSE(instances->IsLeaf()) << "50 is over twice the leaf limit of 20";
        EXPECT_EQ(instances->m_pLeft->m_uCount, 25u);
        EXPECT_EQ(instances->m_pRight->m_uCount, 25u);
        EXPECT_TRUE(instances->m_pLeft->IsLeaf());
        EXPECT_TRUE(instances->m_pRight->IsLeaf());
        // Sorted along x: the left half holds the low positions.
        EXPECT_FLOAT_EQ(instances->m_pLeft->m_kRepresentative.m_afPosition[0], 12.0f);
        EXPECT_FLOAT_EQ(instances->m_kRepresentative.m_afPosition[0], 24.5f);
    }
}

TEST_F(ImpostorHierarchyTest, RotationsAreTurnedOntoThePositiveSideOfTheDominantAxis)
{
    std::vector<Set::InstanceRecord> records(2);
    records[0].m_kRotation = EnQuaternion(0.5f, -0.5f, -0.5f, -0.5f);
    records[1].m_kRotation = EnQuaternion(0.0f, 0.9f, 0.1f, 0.4f);
    EXPECT_EQ(Set::AlignRotations(records), 0u);
    EXPECT_EQ(records[0].m_kRotation, EnQuaternion(-0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(records[1].m_kRotation, EnQuaternion(0.0f, 0.9f, 0.1f, 0.4f));
}

TEST_F(ImpostorHierarchyTest, AJoinedSphereEnclosesBothAndCoincidentCentresKeepTheLarger)
{
    const struct
    {
        f32 m_afA[3], m_fRadiusA, m_afB[3], m_fRadiusB;
        f32 m_afCentre[3], m_fRadius;
    } rows[] = {
        {{0, 0, 0}, 1, {4, 0, 0}, 1, {2, 0, 0}, 3},
        {{0, 0, 0}, 3, {4, 0, 0}, 1, {1, 0, 0}, 4},
        {{1, 2, 3}, 1, {1, 2, 3}, 2, {1, 2, 3}, 2},
    };
    for (const auto& row : rows) {
        ZrRefPtr<Set::Node> a(new Set::LeafGroup()), b(new Set::LeafGroup());
        for (u32 c = 0; c < 3; ++c) {
            a->m_afCentre[c] = row.m_afA[c];
            b->m_afCentre[c] = row.m_afB[c];
        }
        a->m_fRadius = row.m_fRadiusA;
        b->m_fRadius = row.m_fRadiusB;
        ZrRefPtr<Set::Node> joined = Set::Join(a.Get(), b.Get());
        for (u32 c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(joined->m_afCentre[c], row.m_afCentre[c]) << row.m_fRadius;
        EXPECT_FLOAT_EQ(joined->m_fRadius, row.m_fRadius);
    }
}

TEST_F(ImpostorHierarchyTest, BadRootsNoSlotsAndOversizedGroupsBuildNothing)
{
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    std::vector<ZrRefPtr<Set::LeafGroup>> leaves;
    EnPointer<EnNode> empty(new EnNode());
    EXPECT_FALSE(Set::BuildFromRoot(empty, 1, leaves));
    EXPECT_FALSE(Set::BuildFromRoot(nullptr, 1, leaves));
    EnPointer<EnNode> three(ZrMakeImpostorGroupNode(3, 0.0f));
    EXPECT_FALSE(Set::BuildFromRoot(three, 0, leaves));
    EXPECT_EQ(three->GetChildCount(), 3u) << "nothing released";
    EnPointer<EnNode> huge(ZrMakeImpostorGroupNode(Set::MAX_LEAF_INSTANCES + 1, 0.0f));
    EXPECT_FALSE(Set::BuildFromRoot(huge, 1, leaves));
    EXPECT_TRUE(leaves.empty());
    const std::string errors = ZrTestLogTextAfter(ZrLogger::ERROR, before);
    EXPECT_EQ(ZrTestCountIn(errors, "Impostor node has no children"), 1u);
    EXPECT_EQ(ZrTestCountIn(errors, "Impostor root is not a EnNode instance"), 1u);
    EXPECT_EQ(ZrTestCountIn(errors, "without slot views"), 1u);
    EXPECT_EQ(ZrTestCountIn(errors, "over the 16384"), 1u);
}
