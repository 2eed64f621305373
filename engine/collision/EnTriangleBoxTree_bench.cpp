// EnTriangleBoxTree_bench: two 2,000-triangle sphere meshes crossing each other in one step, tree against tree down
// to the triangles, against a walk over all 4,000,000 moving-triangle pairs of the same meshes. The goal: the tree at
// most 1/20 of the walk.
#include "engine/collision/EnTriangleBoxTree.h"
#include "tests/EnBenchEngineStart.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr u32 RINGS = 25;
constexpr u32 SEGMENTS = 40;

struct Sphere
{
    std::vector<EnPoint3> m_kPositions;
    std::vector<u16> m_kIndices;
    std::unique_ptr<EnTriangleBoxTree> m_pkTree;
    std::vector<std::unique_ptr<EnTriangleBoxTreeLeaf>> m_kLeaves;
};

// RINGS x SEGMENTS quads of two triangles each: 2,000 triangles.
void MakeSphere(Sphere& k, const EnPoint3& kCentre, const EnPoint3& kVelocity)
{
    for (u32 r = 0; r <= RINGS; ++r) {
        const f32 fTheta = 3.14159265f * f32(r) / f32(RINGS);
        for (u32 s = 0; s < SEGMENTS; ++s) {
            const f32 fPhi = 6.2831853f * f32(s) / f32(SEGMENTS);
            k.m_kPositions.push_back(kCentre + EnPoint3(std::sin(fTheta) * std::cos(fPhi),
                                                        std::sin(fTheta) * std::sin(fPhi), std::cos(fTheta)));
        }
    }
    for (u32 r = 0; r < RINGS; ++r)
        for (u32 s = 0; s < SEGMENTS; ++s) {
            const u16 a = u16(r * SEGMENTS + s), b = u16(r * SEGMENTS + (s + 1) % SEGMENTS);
            const u16 c = u16(a + SEGMENTS), d = u16(b + SEGMENTS);
            for (u16 u : {a, c, b, b, c, d})
                k.m_kIndices.push_back(u);
        }
    const u16 uCount = u16(k.m_kIndices.size() / 3);
    k.m_pkTree = std::make_unique<EnTriangleBoxTree>(uCount, k.m_kIndices.data(), k.m_kPositions.data(),
                                                     k.m_kPositions.data(), 1);
    k.m_pkTree->m_fTime = 1.0f;
    k.m_pkTree->m_kVelocity = kVelocity;
    for (u16 u = 0; u < uCount; ++u)
        k.m_kLeaves.push_back(std::make_unique<EnTriangleBoxTreeLeaf>(
            k.m_pkTree.get(), k.m_kIndices.data(), k.m_kPositions.data(), k.m_kPositions.data(), u));
}

Sphere* Spheres()
{
    static Sphere s_akSphere[2];
    static bool s_bMade = [] {
        EnBenchStartEngine();
        MakeSphere(s_akSphere[0], EnPoint3(0, 0, 0), EnPoint3(0, 0, 0));
        MakeSphere(s_akSphere[1], EnPoint3(2.5f, 0.1f, 0.05f), EnPoint3(-1, 0, 0));
        return true;
    }();
    (void)s_bMade;
    return s_akSphere;
}

void BM_TriangleTreeAgainstTree(benchmark::State& kState)
{
    Sphere* pk = Spheres();
    for (auto _ : kState) {
        bool bFound = false;
        benchmark::DoNotOptimize(pk[0].m_pkTree->FindIntersections(pk[1].m_pkTree.get(), nullptr, nullptr, nullptr,
                                                                   nullptr, -1, -1, bFound));
        benchmark::DoNotOptimize(bFound);
    }
}
BENCHMARK(BM_TriangleTreeAgainstTree)->Unit(benchmark::kMillisecond);

// The reference: every moving-triangle pair of the two meshes.
void BM_TriangleTreeReferenceAllPairs(benchmark::State& kState)
{
    Sphere* pk = Spheres();
    for (auto _ : kState) {
        u32 uHits = 0;
        for (const auto& pkA : pk[0].m_kLeaves)
            for (const auto& pkB : pk[1].m_kLeaves) {
                f32 fTime = 0.0f;
                EnPoint3 kPoint;
                uHits += pkA->FindContactTime(pkB.get(), fTime, kPoint) ? 1u : 0u;
            }
        benchmark::DoNotOptimize(uHits);
    }
}
BENCHMARK(BM_TriangleTreeReferenceAllPairs)->Unit(benchmark::kMillisecond);
} // namespace
