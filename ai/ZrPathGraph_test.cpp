// ZrPathGraph tests: the two nearest-point queries and which points qualify for them.
#include "ai/ZrPathGraph.h"

#include <gtest/gtest.h>

namespace
{
// Five points on the x axis at 0, 10, 20, 30 and 40.
ZrPathGraph MakeLine(const u32 (&status)[5])
{
    ZrPathGraph graph;
    graph.SetSize(5);
    for (u16 i = 0; i < 5; ++i) {
        EXPECT_TRUE(graph.CreateAndAddNode(i, 10.0f * f32(i), 0.0f, 0.5f));
        EXPECT_TRUE(graph.MarkNode(i, i32(status[i])));
    }
    return graph;
}
} // namespace

TEST(PathGraphTest, TheNearestPointSharesABitOfTheMaskAndIsARealPlace)
{
    // Point 0 is only "in use" (status 1: no place), 1 is a drop area, 2 walkable but skipped, 3 and 4 walkable.
    const ZrPathGraph graph = MakeLine({0x1, 0x8, 0x12, 0x2 | 0x20, 0x2 | 0xE0000000u});
    const struct
    {
        f32 m_fX;
        u32 m_uMask;
        u16 m_uNode;
    } rows[] = {
        {0.0f, 0x1, ZrDropPoint::NO_NODE}, // a status of 1 is no place
        {0.0f, 0x2, 3},                    // 2 is skipped, 3 is the nearest walkable
        {0.0f, 0x8, 1},
        {39.0f, 0x2, 4},
        {24.0f, 0x20, 3},
        {0.0f, 0x100, ZrDropPoint::NO_NODE},
    };
    for (const auto& row : rows) {
        const ZrDropPoint point = graph.FindNearestPoint(ZrVec3(row.m_fX, 0.0f, 0.0f), row.m_uMask);
        EXPECT_EQ(point.m_uNode, row.m_uNode) << row.m_fX << " " << row.m_uMask;
    }
    // The point carries its position and its public status (bits 29 to 31 dropped).
    const ZrDropPoint last = graph.FindNearestPoint(ZrVec3(100.0f, 0.0f, 0.0f), 0x2);
    EXPECT_EQ(last.m_uNode, 4u);
    EXPECT_EQ(last.m_iStatus, 0x2);
    EXPECT_FLOAT_EQ(last.m_vPosition.m_fX, 40.0f);
    EXPECT_FLOAT_EQ(last.m_vPosition.m_fZ, 0.5f);
    // Equally near points: the first wins.
    EXPECT_EQ(graph.FindNearestPoint(ZrVec3(35.0f, 0.0f, 0.0f), 0x2).m_uNode, 3u);
}

TEST(PathGraphTest, TheFlagQueryMatchesTheWholeStatusBitZeroAsideForItsOwner)
{
    ZrPathGraph graph = MakeLine({0x22, 0x23, 0x2, 0x22, 0x22});
    ASSERT_TRUE(graph.SetNodeOwner(3, 7));
    const struct
    {
        f32 m_fX;
        u32 m_uFlags;
        i32 m_iOwner;
        u16 m_uNode;
    } rows[] = {
        {10.0f, 0x22, -1, 1}, // bit 0 of the status is not compared
        {20.0f, 0x22, -1, 1}, // 2 has other flags
        {30.0f, 0x22, 7, 3},  // the owner's own point
        {30.0f, 0x22, 8, 4},  // another's point is passed over
        {30.0f, 0x22, -1, 3}, // a query of nobody takes any
        {30.0f, 0x2, -1, 2},
    };
    for (const auto& row : rows)
        EXPECT_EQ(graph.FindNearestPointWithFlags(ZrVec3(row.m_fX, 0.0f, 0.0f), row.m_uFlags, row.m_iOwner).m_uNode,
                  row.m_uNode)
            << row.m_fX << " " << row.m_iOwner;
    // Indexes outside the graph are refused; an empty graph answers no node.
    EXPECT_FALSE(graph.CreateAndAddNode(5, 0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(graph.MarkNode(9, 2));
    EXPECT_FALSE(graph.SetNodeOwner(5, 1));
    EXPECT_FALSE(ZrPathGraph().FindNearestPoint(ZrVec3(0.0f, 0.0f, 0.0f), 0xFFFFFFFFu).IsNode());
}
