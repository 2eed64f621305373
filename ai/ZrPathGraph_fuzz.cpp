// ZrPathGraph_fuzz: libFuzzer target for the path graph file. The input is the file: it loads or fails whole; a
// loaded graph keeps every link inside the graph and within its node's slots, writes back to bytes that load
// again into the same graph, and a search and the nearest and radius queries over it stay inside it.
#include "ai/ZrAstarAlgorithm.h"
#include "ai/ZrKDTree.h"
#include "ai/ZrPathGraph.h"
#include "core/ZrRefPtr.h"
#include "io/ZrMemStream.h"

#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"
#include "tests/ZrPathGraphFixtures.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    // Starts the logger once.
    (void)ZrFuzzFolder::Get();
    if (size > (1u << 21))
        return 0;
    ZrMemStream stream(data, size);
    ZrPathGraph graph;
    if (!graph.LoadFromStream(stream)) {
        ZR_FUZZ_CHECK(graph.GetCapacity() == 0);
        return 0;
    }
    const u16 n = graph.GetCapacity();
    ZR_FUZZ_CHECK(graph.GetCount() == n);
    std::vector<ZrKDTree::Element> elements;
    for (u16 i = 0; i < n; ++i) {
        const ZrPathNode& node = graph.GetNode(i);
        ZR_FUZZ_CHECK(node.m_kNeighbours.size() == node.m_kCosts.size());
        for (const u16 neighbour : node.m_kNeighbours)
            ZR_FUZZ_CHECK(neighbour < n || neighbour == ZrPathNode::NO_NODE);
        elements.push_back({graph.GetPosition(i), i});
    }
    const std::string bytes = ZrPathGraphBytes(graph);
    ZrMemStream again(bytes.data(), bytes.size());
    ZrPathGraph copy;
    ZR_FUZZ_CHECK(copy.LoadFromStream(again));
    ZR_FUZZ_CHECK(ZrPathGraphBytes(copy) == bytes);
    if (n == 0)
        return 0;
    ZrKDTree tree;
    tree.Build(elements);
    const ZrVec3 origin(0.0f, 0.0f, 0.0f);
    const u16 start = tree.FindNearest(origin, graph, ZrPathGraph::FLAG_WALKABLE_BY_PERSON, -1);
    const u16 goal = tree.FindNearest(graph.GetPosition(n - 1), graph, ZrPathGraph::FLAG_WALKABLE_BY_PERSON, -1);
    ZR_FUZZ_CHECK(start == ZrKDTree::NO_NODE || start < n);
    std::vector<u32> near;
    tree.FindWithinRadius(origin, graph, 100.0f, near);
    for (const u32 node : near)
        ZR_FUZZ_CHECK(node < n);
    ZrRefPtr<ZrAstarAlgorithm> astar(new ZrAstarAlgorithm(n));
    for (const i32 mode : {0, 1}) {
        std::vector<ZrPathNode::Point> path;
        bool done = false;
        astar->FindPath(graph, start, goal, path, mode, -1, false, -1, true, ZrVec3(1.0f, 0.0f, 0.0f), &done);
        ZR_FUZZ_CHECK(done);
        for (const ZrPathNode::Point& point : path)
            ZR_FUZZ_CHECK(point.m_uNavmeshIndex < n);
    }
    return 0;
}
