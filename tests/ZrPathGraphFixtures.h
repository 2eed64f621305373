// ZrPathGraphFixtures: the small path graphs the tests and the fuzz seeds are made of, built in memory and written
// through ZrPathGraph::SaveToStream, so every file has the reader's layout.
#pragma once

#include "ai/ZrPathGraph.h"
#include "io/ZrMemStream.h"
#include "platform/ZrTypes.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

// Nodes given as (x, y, status) and directed links as (from, to, cost); each node gets as many slots as it has links.
struct ZrPathGraphFixtureNode
{
    f32 m_fX, m_fY;
    u32 m_uStatus;
};
struct ZrPathGraphFixtureLink
{
    u16 m_uFrom, m_uTo;
    f32 m_fCost; // negative: the Euclidean distance
};

inline ZrPathGraph ZrMakeFixtureGraph(const std::vector<ZrPathGraphFixtureNode>& nodes,
                                      const std::vector<ZrPathGraphFixtureLink>& links)
{
    ZrPathGraph graph;
    graph.SetSize(u16(nodes.size()));
    std::vector<u8> slots(nodes.size(), 0);
    for (const ZrPathGraphFixtureLink& link : links)
        ++slots[link.m_uFrom];
    for (u16 i = 0; i < nodes.size(); ++i) {
        graph.CreateAndAddNode(i, slots[i], nodes[i].m_fX, nodes[i].m_fY, 0.0f);
        graph.MarkNode(i, i32(nodes[i].m_uStatus));
        slots[i] = 0;
    }
    for (const ZrPathGraphFixtureLink& link : links) {
        const f32 dx = nodes[link.m_uTo].m_fX - nodes[link.m_uFrom].m_fX;
        const f32 dy = nodes[link.m_uTo].m_fY - nodes[link.m_uFrom].m_fY;
        const f32 cost = link.m_fCost < 0.0f ? std::sqrt(dx * dx + dy * dy) : link.m_fCost;
        graph.SetNeighbours(link.m_uFrom, link.m_uTo, slots[link.m_uFrom]++, cost);
    }
    return graph;
}

// Both directions of each pair.
inline std::vector<ZrPathGraphFixtureLink> ZrBothWays(const std::vector<std::pair<u16, u16>>& pairs, f32 cost = -1.0f)
{
    std::vector<ZrPathGraphFixtureLink> links;
    for (const auto& pair : pairs) {
        links.push_back({pair.first, pair.second, cost});
        links.push_back({pair.second, pair.first, cost});
    }
    return links;
}

// Two person nodes one metre apart, linked both ways at cost 1.0: the 62-byte file.
inline ZrPathGraph ZrFixtureTwoNodes()
{
    return ZrMakeFixtureGraph({{0.0f, 0.0f, 0x2}, {1.0f, 0.0f, 0x2}}, ZrBothWays({{0, 1}}));
}

// A grid of columns x rows nodes with the flags, spacing apart, with 8-neighbour links; node c + r x columns at
// (spacing c, spacing r).
inline ZrPathGraph ZrFixtureGridGraph(u32 columns, u32 rows, f32 spacing, u32 flags)
{
    std::vector<ZrPathGraphFixtureNode> nodes;
    std::vector<std::pair<u16, u16>> pairs;
    for (u32 r = 0; r < rows; ++r)
        for (u32 c = 0; c < columns; ++c)
            nodes.push_back({spacing * f32(c), spacing * f32(r), flags});
    const auto at = [columns](u32 c, u32 r) { return u16(c + r * columns); };
    for (u32 r = 0; r < rows; ++r) {
        for (u32 c = 0; c < columns; ++c) {
            if (c + 1 < columns)
                pairs.emplace_back(at(c, r), at(c + 1, r));
            if (r + 1 < rows)
                pairs.emplace_back(at(c, r), at(c, r + 1));
            if (c + 1 < columns && r + 1 < rows) {
                pairs.emplace_back(at(c, r), at(c + 1, r + 1));
                pairs.emplace_back(at(c + 1, r), at(c, r + 1));
            }
        }
    }
    return ZrMakeFixtureGraph(nodes, ZrBothWays(pairs));
}

// Two rows of three nodes 2 m apart, 8-neighbour links; the first column lies in the gym, the others outdoors.
inline ZrPathGraph ZrFixtureGymGrid()
{
    std::vector<ZrPathGraphFixtureNode> nodes;
    for (u32 row = 0; row < 2; ++row)
        for (u32 column = 0; column < 3; ++column)
            nodes.push_back({2.0f * f32(column), 2.0f * f32(row), column == 0 ? 0x2u | ZrPathGraph::FLAG_IS_GYM : 0x2u});
    std::vector<std::pair<u16, u16>> pairs;
    for (u16 a = 0; a < 6; ++a)
        for (u16 b = a + 1; b < 6; ++b)
            if (std::abs(i32(a % 3) - i32(b % 3)) <= 1 && std::abs(i32(a / 3) - i32(b / 3)) <= 1)
                pairs.push_back({a, b});
    return ZrMakeFixtureGraph(nodes, ZrBothWays(pairs));
}

// A road of five vehicle-only nodes along y = 0 (x = 0..4), its middle node a zebra crossing both may use; the
// crossing's approaches (0x2000002) and the pavements (0x2) north and south at y = ±1, ±2. Nodes 0-4 road, 5 and 6
// the crossing's approaches at (2, -1) and (2, 1), 7 and 8 pavement at (1, -1) and (1, 1), linked over road node 1.
inline ZrPathGraph ZrFixtureRoad()
{
    return ZrMakeFixtureGraph({{0.0f, 0.0f, 0x4},
                               {1.0f, 0.0f, 0x4},
                               {2.0f, 0.0f, 0x2000006},
                               {3.0f, 0.0f, 0x4},
                               {4.0f, 0.0f, 0x4},
                               {2.0f, -1.0f, 0x2000002},
                               {2.0f, 1.0f, 0x2000002},
                               {1.0f, -1.0f, 0x2},
                               {1.0f, 1.0f, 0x2}},
                              ZrBothWays({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {5, 2}, {2, 6}, {7, 1}, {1, 8}, {7, 5}, {8, 6},
                                          {1, 5}, {1, 6}}));
}

inline std::string ZrPathGraphBytes(const ZrPathGraph& graph)
{
    ZrMemStream stream;
    graph.SaveToStream(stream);
    return stream.GetSize() ? std::string(reinterpret_cast<const char*>(stream.GetData()), size_t(stream.GetSize()))
                            : std::string();
}
