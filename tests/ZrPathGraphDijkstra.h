// ZrPathGraphDijkstra: the plain Dijkstra (binary heap, no heuristic) over a path graph's person-walkable links, the
// reference the path search benchmarks measure the A* against.
#pragma once

#include "ai/ZrPathGraph.h"
#include "platform/ZrTypes.h"

#include <cfloat>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

inline bool ZrPathGraphWalkable(const ZrPathGraph& graph, u32 node)
{
    return (graph.GetNodeStatus(node) & ZrPathGraph::FLAG_WALKABLE_BY_PERSON) != 0;
}

// The shortest distance from the start to the goal (FLT_MAX when unreachable); the count of nodes settled goes to
// settled (may be null). distance is the caller's scratch.
inline f32 ZrPathGraphDijkstra(const ZrPathGraph& graph, u16 start, u16 goal, std::vector<f32>& distance,
                               u32* settled)
{
    distance.assign(graph.GetCapacity(), FLT_MAX);
    using Entry = std::pair<f32, u16>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    distance[start] = 0.0f;
    open.push({0.0f, start});
    u32 count = 0;
    while (!open.empty()) {
        const Entry top = open.top();
        open.pop();
        if (top.first > distance[top.second])
            continue;
        ++count;
        if (top.second == goal)
            break;
        const ZrPathNode& node = graph.GetNode(top.second);
        for (size_t k = 0; k < node.m_kNeighbours.size(); ++k) {
            const u16 nb = node.m_kNeighbours[k];
            if (nb >= graph.GetCapacity() || !ZrPathGraphWalkable(graph, nb) || node.m_kCosts[k] == FLT_MAX)
                continue;
            const f32 d = top.first + node.m_kCosts[k];
            if (d < distance[nb]) {
                distance[nb] = d;
                open.push({d, nb});
            }
        }
    }
    if (settled)
        *settled = count;
    return distance[goal];
}
