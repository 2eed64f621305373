// ZrAstarAlgorithm tests: the search's shapes of path, its room, walkability, steering and impassable-link rules,
// and the next-hop cache.
#include "ai/ZrAstarAlgorithm.h"

#include "core/ZrRefPtr.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrPathGraphFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr i32 ASTAR_PERSON = ZrPathfindingAlgorithmInterface::SEARCH_PERSON;
constexpr i32 ASTAR_VEHICLE = ZrPathfindingAlgorithmInterface::SEARCH_VEHICLE;

class AstarTest : public ::testing::Test
{
protected:
    void SetUp() override { ZrLogger::Create(); }
    void Use(ZrPathGraph graph)
    {
        m_kGraph = std::move(graph);
        m_kAstar = ZrRefPtr<ZrAstarAlgorithm>(new ZrAstarAlgorithm(m_kGraph.GetCapacity()));
    }
    // The nodes of the path found (force off unless asked, no heading); done must come back true.
    std::vector<u32> Route(u16 start, u16 goal, i32 mode = ASTAR_PERSON, bool force = false, i32 agent = -1,
                           const ZrVec3* heading = nullptr)
    {
        std::vector<ZrPathNode::Point> path;
        bool done = false;
        EXPECT_TRUE(m_kAstar->FindPath(m_kGraph, start, goal, path, mode, -1, force, agent, heading != nullptr,
                                       heading ? *heading : ZrVec3(0.0f, 0.0f, 0.0f), &done));
        EXPECT_TRUE(done);
        std::vector<u32> nodes;
        for (const ZrPathNode::Point& point : path) {
            nodes.push_back(point.m_uNavmeshIndex);
            EXPECT_FLOAT_EQ(point.m_vPosition.m_fX, m_kGraph.GetPosition(point.m_uNavmeshIndex).m_fX);
        }
        return nodes;
    }
    // A line of n person nodes 1 m apart, linked both ways.
    static ZrPathGraph Line(u16 n, u32 status = 0x2)
    {
        std::vector<ZrPathGraphFixtureNode> nodes;
        std::vector<std::pair<u16, u16>> pairs;
        for (u16 i = 0; i < n; ++i) {
            nodes.push_back({f32(i), 0.0f, status});
            if (i > 0)
                pairs.push_back({u16(i - 1), i});
        }
        return ZrMakeFixtureGraph(nodes, ZrBothWays(pairs));
    }

    ZrPathGraph m_kGraph;
    ZrRefPtr<ZrAstarAlgorithm> m_kAstar;
};

TEST_F(AstarTest, ShapesOfPathRoomsAndBadIndices)
{
    Use(ZrFixtureGymGrid());
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(Route(4, 4), (std::vector<u32>{4}));
    // A neighbouring goal: the start alone, and nothing cached.
    EXPECT_EQ(Route(1, 2), (std::vector<u32>{1}));
    EXPECT_EQ(m_kAstar->GetCacheSize(), 0u);
    // From the gym to the outdoors: no path and no line.
    EXPECT_TRUE(Route(0, 2).empty());
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, before), "");
    // Inside the gym, and outdoors, it finds its way; the goal itself is not in the path.
    EXPECT_EQ(Route(0, 3), (std::vector<u32>{0}));
    EXPECT_EQ(Route(1, 5).size(), 1u);

    std::vector<ZrPathNode::Point> path{ZrPathNode::Point(7, ZrVec3(1.0f, 2.0f, 3.0f))};
    bool done = false;
    m_kAstar->FindPath(m_kGraph, ZrPathNode::NO_NODE, 1, path, ASTAR_PERSON, -1, false, -1, false, ZrVec3(0, 0, 0), &done);
    EXPECT_TRUE(done);
    m_kAstar->FindPath(m_kGraph, 1, 6, path, ASTAR_PERSON, -1, false, -1, false, ZrVec3(0, 0, 0), &done);
    EXPECT_EQ(path.size(), 1u); // left as it was
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, "Unable to reach location - Invalid node index for Start node\n"), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, "Unable to reach location - Invalid node index for Goal node\n"), 1u);
}

TEST_F(AstarTest, VehiclesPayForSharpTurnsAndTheFirstStepFollowsTheHeading)
{
    // A (0,0) to G (2,2): through B (2,0) at cost 1 + 1, a right angle at B; through D (1,1) at 10 + 10, straight on.
    Use(ZrMakeFixtureGraph({{0, 0, 0x6}, {2, 0, 0x6}, {1, 1, 0x6}, {2, 2, 0x6}},
                           {{0, 1, 1.0f}, {1, 3, 1.0f}, {0, 2, 10.0f}, {2, 3, 10.0f}}));
    EXPECT_EQ(Route(0, 3, ASTAR_PERSON), (std::vector<u32>{0, 1}));
    // The turn costs 1000 for a vehicle: the straight way wins.
    EXPECT_EQ(Route(0, 3, ASTAR_VEHICLE, true), (std::vector<u32>{0, 2}));
    // A slight turn across the seam of the pseudo-angle (driving east, the way back pointing west) is no sharp turn.
    Use(ZrMakeFixtureGraph({{0, 0, 0x6}, {1, 0.2f, 0x6}, {2, 0, 0x6}, {1, 0, 0x6}},
                           {{0, 1, 1.0f}, {1, 2, 1.0f}, {0, 3, 5.0f}, {3, 2, 5.0f}}));
    EXPECT_EQ(Route(0, 2, ASTAR_VEHICLE, true), (std::vector<u32>{0, 1}));

    // S (0,0) to G (4,0): east over E (1,0) costs 1 + 3, west over W (-1,0) costs 1 + 5.1. The first step follows
    // the heading measured from the start towards the neighbour; a step off it by more than a quarter gets h = 1000.
    Use(ZrMakeFixtureGraph({{0, 0, 0x2}, {1, 0, 0x2}, {-1, 0, 0x2}, {4, 0, 0x2}},
                           {{0, 1, 1.0f}, {0, 2, 1.0f}, {1, 3, 3.0f}, {2, 3, 5.1f}}));
    const struct
    {
        ZrVec3 m_vHeading; // z is dropped, the rest made unit
        std::vector<u32> m_kRoute;
    } headings[] = {
        {ZrVec3(3.0f, 0.0f, 7.0f), {0, 1}},  // east: straight on, never a step west first
        {ZrVec3(-2.0f, 0.5f, 0.0f), {0, 2}}, // west: the longer way that starts the way it faces
        {ZrVec3(0.0f, 1.0f, 0.0f), {0, 1}},  // north: both steps are off it, the shorter way wins
        {ZrVec3(0.0f, 0.0f, 0.0f), {0, 1}},  // none
    };
    for (const auto& c : headings)
        EXPECT_EQ(Route(0, 3, ASTAR_PERSON, true, -1, &c.m_vHeading), c.m_kRoute)
            << c.m_vHeading.m_fX << ", " << c.m_vHeading.m_fY;
}

TEST_F(AstarTest, ImpassableLinksWalkabilityAndCrossings)
{
    // S (0,0) to G (2,0): the direct link is impassable; the way over M (1,1) costs 1e30 a link and is taken.
    Use(ZrMakeFixtureGraph({{0, 0, 0x2}, {1, 1, 0x2}, {2, 0, 0x2}},
                           {{0, 2, 3.4028235e38f}, {0, 1, 1e30f}, {1, 2, 1e30f}}));
    EXPECT_EQ(Route(0, 2), (std::vector<u32>{0, 1}));
    Use(ZrMakeFixtureGraph({{0, 0, 0x2}, {2, 0, 0x2}}, {{0, 1, 3.4028235e38f}}));
    EXPECT_TRUE(Route(0, 1).empty());

    Use(ZrFixtureRoad());
    // A person crosses at the zebra crossing, never over the vehicle-only node between the pavements.
    EXPECT_EQ(Route(7, 8), (std::vector<u32>{7, 5, 2, 6}));
    // A vehicle keeps to the road and drives over the crossing.
    EXPECT_EQ(Route(0, 4, ASTAR_VEHICLE), (std::vector<u32>{0, 1, 2, 3}));
    EXPECT_TRUE(Route(0, 5, ASTAR_VEHICLE).empty());
    // An outdoor drop area (exactly 0x8A) is entered only from one like it.
    Use(ZrMakeFixtureGraph({{0, 0, 0x2}, {1, 0, 0x8A}, {2, 0, 0x8B}}, ZrBothWays({{0, 1}, {1, 2}})));
    EXPECT_TRUE(Route(0, 2).empty());
    EXPECT_EQ(Route(2, 0), (std::vector<u32>{2, 1}));
}

TEST_F(AstarTest, TheCacheServesTheSearchedShapePerModeAndEmptiesWhenFull)
{
    Use(Line(6, 0x6));
    EXPECT_EQ(Route(0, 5), (std::vector<u32>{0, 1, 2, 3, 4}));
    EXPECT_EQ(m_kAstar->GetCacheSize(), 4u);
    // Served from the cache: the same shape a search gives.
    EXPECT_EQ(Route(1, 5), (std::vector<u32>{1, 2, 3, 4}));
    EXPECT_EQ(Route(1, 5, ASTAR_PERSON, true), (std::vector<u32>{1, 2, 3, 4}));
    EXPECT_EQ(m_kAstar->GetCacheSize(), 4u);
    // Another agent holds the start: searched again; so is a skipped start.
    m_kGraph.SetNodeOwner(2, 8);
    EXPECT_EQ(Route(2, 5, ASTAR_PERSON, false, 9), (std::vector<u32>{2, 3, 4}));

    // A person's route is never served to a vehicle: node 2 is person-only, the vehicle drives round it over 6.
    Use(ZrMakeFixtureGraph({{-1, 0, 0x6}, {0, 0, 0x6}, {1, 0, 0x2}, {2, 0, 0x6}, {3, 0, 0x6}, {1, 0.2f, 0x6}},
                           ZrBothWays({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {1, 5}, {5, 3}})));
    EXPECT_EQ(Route(0, 4, ASTAR_PERSON), (std::vector<u32>{0, 1, 2, 3}));
    EXPECT_EQ(Route(1, 4, ASTAR_VEHICLE), (std::vector<u32>{1, 5, 3}));
    EXPECT_EQ(Route(1, 4, ASTAR_PERSON), (std::vector<u32>{1, 2, 3}));

    // Over the limit (250,000 entries), the next request empties the cache before it looks its own route up.
    Use(Line(709));
    for (u16 goal = 2; goal <= 708; ++goal)
        ASSERT_EQ(Route(0, goal).size(), goal);
    ASSERT_EQ(m_kAstar->GetCacheSize(), 250278u);
    const std::vector<u32> route = Route(1, 708);
    ASSERT_EQ(route.size(), 707u);
    EXPECT_EQ(route.front(), 1u);
    EXPECT_EQ(route.back(), 707u);
    EXPECT_EQ(m_kAstar->GetCacheSize(), 706u);
}
} // namespace
