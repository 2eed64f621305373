// ZrAstarAlgorithm benchmark, on the club grounds' path graph as zrgrounds wrote it: 1,000 seeded reachable pairs of
// person nodes searched through the path manager's FindPath (cache off by force, no heading) with the weight 5 and
// with the weight 1, against a plain Dijkstra (binary heap, no heuristic) over the same graph and pairs; and 1,000
// nearest-node queries through the k-d tree against a linear scan of the same nodes. Goals: the weight 5 at most
// 0.25 times Dijkstra's time, the tree at most 0.1 times the scan. The counters give the nodes each search closed
// and the found length over Dijkstra's optimum.
#include "ai/ZrPath3DManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "tests/ZrPathGraphDijkstra.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>
#include <queue>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr u32 PAIR_COUNT = 1000;

struct GroundsBench
{
    bool m_bReady = false;
    std::vector<std::pair<u16, u16>> m_kPairs;
    std::vector<f32> m_kOptimum;
    std::vector<ZrVec3> m_kQueries;
};

u32 ParkMiller(u32& state)
{
    state = u32((16807ull * state) % 2147483647ull) + 1;
    return state;
}

GroundsBench& Bench()
{
    static GroundsBench s_kBench = [] {
        GroundsBench bench;
        ZrLogger::Create();
        ZrPath3DManager::Create();
        const std::string file = std::string(BTV_GAMEDATA_BUILD_DIR) + "/Environment/Playground01/NavMesh/script/Mesh";
        ZrString16 wide;
        wide.FromString8(ZrConstString8(file.c_str()));
        if (!ZrPath3DManager::Get()->Load(ZrMat3::IDENTITY, ZrVec3(0, 0, 0), ZrPath(wide)))
            return bench;
        const ZrPathGraph& graph = *ZrPath3DManager::Get()->GetPathGraph();
        std::vector<f32> distance;
        u32 state = 123459876u;
        while (bench.m_kPairs.size() < PAIR_COUNT) {
            const u16 a = u16(ParkMiller(state) % graph.GetCapacity());
            const u16 b = u16(ParkMiller(state) % graph.GetCapacity());
            if (a == b || !ZrPathGraphWalkable(graph, a) || !ZrPathGraphWalkable(graph, b))
                continue;
            const f32 d = ZrPathGraphDijkstra(graph, a, b, distance, nullptr);
            if (d == FLT_MAX)
                continue;
            bench.m_kPairs.push_back({a, b});
            bench.m_kOptimum.push_back(d);
            const ZrVec3& p = graph.GetPosition(a);
            bench.m_kQueries.push_back(ZrVec3(p.m_fX + 0.7f, p.m_fY - 0.3f, 0.0f));
        }
        bench.m_bReady = true;
        return bench;
    }();
    return s_kBench;
}

f32 PathLength(const ZrPathGraph& graph, const std::vector<ZrPathNode::Point>& path, u16 goal)
{
    f32 length = 0.0f;
    for (size_t k = 0; k < path.size(); ++k) {
        const ZrVec3& a = path[k].m_vPosition;
        const ZrVec3& b = k + 1 < path.size() ? path[k + 1].m_vPosition : graph.GetPosition(goal);
        length += std::sqrt((a.m_fX - b.m_fX) * (a.m_fX - b.m_fX) + (a.m_fY - b.m_fY) * (a.m_fY - b.m_fY));
    }
    return length;
}

void RunAstar(benchmark::State& state, f32 weight)
{
    GroundsBench& bench = Bench();
    if (!bench.m_bReady) {
        state.SkipWithError("the grounds' path graph did not load");
        return;
    }
    ZrSettings::SetFloatUnsafe("ZR_GAMEPLAY_ASTAR_WEIGHT", weight);
    const ZrPath3DManager& manager = *ZrPath3DManager::Get();
    const ZrPathGraph& graph = *manager.GetPathGraph();
    std::vector<ZrPathNode::Point> path;
    f64 closed = 0.0, stretch = 0.0;
    for (auto _ : state) {
        closed = 0.0;
        stretch = 0.0;
        for (size_t i = 0; i < bench.m_kPairs.size(); ++i) {
            bool done = false;
            manager.FindPath(path, true, graph.GetPosition(bench.m_kPairs[i].first),
                             graph.GetPosition(bench.m_kPairs[i].second), 0, -1, false, ZrVec3(0, 0, 0), &done);
            closed += manager.GetPathfinder()->GetAlgorithm()->GetLastClosedCount();
            stretch += PathLength(graph, path, bench.m_kPairs[i].second) / bench.m_kOptimum[i];
        }
        benchmark::DoNotOptimize(path.data());
    }
    ZrSettings::SetFloatUnsafe("ZR_GAMEPLAY_ASTAR_WEIGHT", 5.0f);
    state.counters["closed_per_search"] = closed / f64(bench.m_kPairs.size());
    state.counters["length_over_optimum"] = stretch / f64(bench.m_kPairs.size());
}

void BM_GroundsAstarWeight5(benchmark::State& state)
{
    RunAstar(state, 5.0f);
}
BENCHMARK(BM_GroundsAstarWeight5)->Unit(benchmark::kMillisecond);

void BM_GroundsAstarWeight1(benchmark::State& state)
{
    RunAstar(state, 1.0f);
}
BENCHMARK(BM_GroundsAstarWeight1)->Unit(benchmark::kMillisecond);

// The reference of both.
void BM_GroundsDijkstra(benchmark::State& state)
{
    GroundsBench& bench = Bench();
    if (!bench.m_bReady) {
        state.SkipWithError("the grounds' path graph did not load");
        return;
    }
    const ZrPathGraph& graph = *ZrPath3DManager::Get()->GetPathGraph();
    std::vector<f32> distance;
    f64 settled = 0.0;
    for (auto _ : state) {
        settled = 0.0;
        for (const auto& pair : bench.m_kPairs) {
            u32 count = 0;
            benchmark::DoNotOptimize(ZrPathGraphDijkstra(graph, pair.first, pair.second, distance, &count));
            settled += count;
        }
    }
    state.counters["closed_per_search"] = settled / f64(bench.m_kPairs.size());
}
BENCHMARK(BM_GroundsDijkstra)->Unit(benchmark::kMillisecond);

void BM_GroundsNearestByTree(benchmark::State& state)
{
    GroundsBench& bench = Bench();
    if (!bench.m_bReady) {
        state.SkipWithError("the grounds' path graph did not load");
        return;
    }
    const ZrPath3DManager& manager = *ZrPath3DManager::Get();
    for (auto _ : state)
        for (const ZrVec3& q : bench.m_kQueries)
            benchmark::DoNotOptimize(manager.GetClosestWalkablePoint(q).m_uNode);
}
BENCHMARK(BM_GroundsNearestByTree)->Unit(benchmark::kMicrosecond);

// The reference: every node, the first of the nearest person nodes.
void BM_GroundsNearestByScan(benchmark::State& state)
{
    GroundsBench& bench = Bench();
    if (!bench.m_bReady) {
        state.SkipWithError("the grounds' path graph did not load");
        return;
    }
    const ZrPathGraph& graph = *ZrPath3DManager::Get()->GetPathGraph();
    for (auto _ : state) {
        for (const ZrVec3& q : bench.m_kQueries) {
            u32 best = 0xFFFF;
            f32 bestDistance = FLT_MAX;
            for (u32 i = 0; i < graph.GetCapacity(); ++i) {
                const u32 v = graph.GetNodeStatus(i) & ZrPathGraph::PUBLIC_MASK;
                if (v <= 1 || !(v & ZrPathGraph::FLAG_WALKABLE_BY_PERSON) || (v & ZrPathGraph::FLAG_SKIP_THIS_NODE))
                    continue;
                const ZrVec3& p = graph.GetPosition(i);
                const f32 d = (p.m_fX - q.m_fX) * (p.m_fX - q.m_fX) + (p.m_fY - q.m_fY) * (p.m_fY - q.m_fY) +
                              (p.m_fZ - q.m_fZ) * (p.m_fZ - q.m_fZ);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            benchmark::DoNotOptimize(best);
        }
    }
}
BENCHMARK(BM_GroundsNearestByScan)->Unit(benchmark::kMicrosecond);
} // namespace
