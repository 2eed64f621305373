// ZrKDTree tests: the nearest matching node against a linear scan of the same nodes, the mask and owner rules, and
// the radius query.
#include "ai/ZrKDTree.h"

#include "ai/ZrPathGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <random>
#include <vector>

namespace
{
class KDTreeTest : public ::testing::Test
{
protected:
    // Nodes at the given points and statuses; the tree over all of them.
    void Make(const std::vector<ZrVec3>& points, const std::vector<u32>& status)
    {
        m_kGraph.SetSize(u16(points.size()));
        std::vector<ZrKDTree::Element> elements;
        for (u16 i = 0; i < points.size(); ++i) {
            m_kGraph.CreateAndAddNode(i, 0, points[i].m_fX, points[i].m_fY, points[i].m_fZ);
            m_kGraph.MarkNode(i, i32(status[i]));
            elements.push_back({points[i], i});
        }
        m_kTree.Build(elements);
    }

    // The reference: every node in index order, the first of the nearest matching ones.
    u16 Linear(const ZrVec3& q, u32 mask, i32 owner, bool exact) const
    {
        u16 best = ZrKDTree::NO_NODE;
        f32 bestDistance = FLT_MAX;
        const bool usage = !(mask & 0x1004);
        for (u16 i = 0; i < m_kGraph.GetCapacity(); ++i) {
            const u32 v = m_kGraph.GetNodeStatus(i) & ZrPathGraph::PUBLIC_MASK;
            const bool fits = exact ? ((v ^ mask) & ~1u) == 0 : (v & mask) != 0;
            const i32 holder = m_kGraph.GetNodeOwner(i);
            if (v <= 1 || !fits || (usage && ((v & 0x10) || (holder != -1 && owner != -1 && holder != owner))))
                continue;
            const ZrVec3& p = m_kGraph.GetPosition(i);
            const ZrVec3 d(p.m_fX - q.m_fX, p.m_fY - q.m_fY, p.m_fZ - q.m_fZ);
            if (d.SquaredLength() < bestDistance) {
                bestDistance = d.SquaredLength();
                best = i;
            }
        }
        return best;
    }

    ZrPathGraph m_kGraph;
    ZrKDTree m_kTree;
};

TEST_F(KDTreeTest, TheNearestMatchingNodeIsTheLinearScansOnAGridAndOnScatteredPoints)
{
    // A grid (many equal distances and coordinates) and scattered points, with mixed statuses and owners.
    std::mt19937 random(7);
    std::uniform_real_distribution<f32> coordinate(-50.0f, 50.0f);
    const u32 statuses[] = {0x2, 0x4, 0x6, 0x12, 0x22, 0x8A, 0x8B, 0x1, 0x1002, 0x40002};
    for (const bool grid : {true, false}) {
        SCOPED_TRACE(grid);
        std::vector<ZrVec3> points;
        std::vector<u32> status;
        for (u32 i = 0; i < 400; ++i) {
            points.push_back(grid ? ZrVec3(2.0f * f32(i % 20), 2.0f * f32(i / 20), 0.0f)
                                  : ZrVec3(coordinate(random), coordinate(random), coordinate(random) * 0.05f));
            status.push_back(statuses[random() % 10]);
        }
        Make(points, status);
        for (u16 i = 0; i < 400; i += 7)
            m_kGraph.SetNodeOwner(i, 3);
        for (u32 q = 0; q < 300; ++q) {
            const ZrVec3 p = grid && q % 2 ? ZrVec3(f32(q % 40), f32(q / 8), 0.0f)
                                           : ZrVec3(coordinate(random), coordinate(random), 0.0f);
            for (const u32 mask : {0x2u, 0x4u, 0x8Au, 0x1000u, 0x40000u, 0xFFFFFFFFu}) {
                for (const i32 owner : {-1, 3, 4}) {
                    ASSERT_EQ(m_kTree.FindNearest(p, m_kGraph, mask, owner), Linear(p, mask, owner, false))
                        << mask << " " << owner << " " << q;
                    ASSERT_EQ(m_kTree.FindNearestExact(p, m_kGraph, mask, owner), Linear(p, mask, owner, true))
                        << mask << " " << owner << " " << q;
                }
            }
        }
    }
}

TEST_F(KDTreeTest, MasksOwnersAndTheEmptyTree)
{
    // 0 vehicle-only right at the query point, 1 a person node, 2 an outdoor drop area (0x8B: in use), 3 one like it
    // with the vehicle bit, 4 skipped and owned vehicle node.
    Make({{0.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, {0.2f, 0.0f, 0.0f}},
         {0x4, 0x2, 0x8B, 0x8E, 0x14});
    m_kGraph.SetNodeOwner(4, 9);
    const ZrVec3 q(0.0f, 0.0f, 0.0f);
    // A person's nearest node is never vehicle-only, however near that is.
    EXPECT_EQ(m_kTree.FindNearest(q, m_kGraph, 0x2, -1), 3u);
    // 0x8A accepts 0x8B (bit 0 aside) and rejects 0x8E.
    EXPECT_EQ(m_kTree.FindNearestExact(q, m_kGraph, 0x8A, -1), 2u);
    EXPECT_EQ(m_kTree.FindNearestExact(q, m_kGraph, 0x8E, -1), 3u);
    // Vehicles: neither the skip nor the owner test applies.
    EXPECT_EQ(m_kTree.FindNearest(ZrVec3(0.25f, 0.0f, 0.0f), m_kGraph, 0x4, 5), 4u);
    EXPECT_EQ(m_kTree.FindNearest(q, m_kGraph, 0x100, -1), ZrKDTree::NO_NODE);
    ZrKDTree empty;
    EXPECT_EQ(empty.FindNearest(q, m_kGraph, 0x2, -1), ZrKDTree::NO_NODE);
    EXPECT_EQ(empty.FindNearestExact(q, m_kGraph, 0x2, -1), ZrKDTree::NO_NODE);
}

TEST_F(KDTreeTest, TheRadiusQueryTakesUsableNodesStrictlyInside)
{
    // 0 at the centre, 1 exactly on the radius, 2 inside but a drop area alone, 3 inside, skipped and owned,
    // 4 outside, 5 inside with status 1.
    Make({{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {-1.0f, -1.0f, 0.5f}, {3.0f, 3.0f, 0.0f},
          {0.5f, 0.5f, 0.0f}},
         {0x2, 0x2, 0x8, 0x14, 0x2, 0x1});
    m_kGraph.SetNodeOwner(3, 4);
    std::vector<u32> out;
    m_kTree.FindWithinRadius(ZrVec3(0.0f, 0.0f, 0.0f), m_kGraph, 0.0f, out);
    EXPECT_TRUE(out.empty());
    m_kTree.FindWithinRadius(ZrVec3(0.0f, 0.0f, 0.0f), m_kGraph, 4.0f, out);
    std::sort(out.begin(), out.end());
    EXPECT_EQ(out, (std::vector<u32>{0, 3}));
}

// The layout (seen in the radius query's order: a node, then its lower half, then its upper) is the one a whole sort
// on each level's axis gives, ties on a coordinate by node index, on points sharing many coordinates.
TEST_F(KDTreeTest, TheLayoutIsTheOneEachLevelsWholeSortGives)
{
    std::mt19937 rng(7);
    std::vector<ZrVec3> points;
    for (u32 i = 0; i < 600; ++i)
        points.emplace_back(f32(rng() % 12), f32(rng() % 9) * 0.5f, 0.0f);
    Make(points, std::vector<u32>(points.size(), 0x2));
    std::vector<ZrKDTree::Element> reference;
    for (u16 i = 0; i < points.size(); ++i)
        reference.push_back({points[i], i});
    std::vector<u32> expected;
    auto build = [&](auto& self, u32 begin, u32 end, u32 depth) -> void {
        if (begin >= end)
            return;
        const u32 axis = depth & 1;
        std::sort(reference.begin() + begin, reference.begin() + end,
                  [axis](const ZrKDTree::Element& a, const ZrKDTree::Element& b) {
                      const f32 ca = axis ? a.m_vPosition.m_fY : a.m_vPosition.m_fX;
                      const f32 cb = axis ? b.m_vPosition.m_fY : b.m_vPosition.m_fX;
                      return ca < cb || (ca == cb && a.m_uNode < b.m_uNode);
                  });
        const u32 mid = begin + (end - begin) / 2;
        expected.push_back(reference[mid].m_uNode);
        self(self, begin, mid, depth + 1);
        self(self, mid + 1, end, depth + 1);
    };
    build(build, 0, u32(reference.size()), 0);
    std::vector<u32> out;
    m_kTree.FindWithinRadius(ZrVec3(5.0f, 2.0f, 0.0f), m_kGraph, 1e6f, out);
    EXPECT_EQ(out, expected);
}
} // namespace
