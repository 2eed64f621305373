// EnCollisionMeshPicker_bench: 10,000 rays through the triangle tree of a 20,000-triangle mesh, against the mesh
// picker's walk over every triangle of the same mesh for the same rays. The goal: the tree at most 1/10 of the walk.
#include "engine/collision/EnCollisionData.h"
#include "engine/collision/EnCollisionMeshPicker.h"
#include "engine/collision/EnTriangleBoxTree.h"
#include "engine/mesh/EnMesh.h"
#include "tests/EnBenchMeshStart.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr u32 SIDE = 100; // 100 x 100 quads of two triangles
constexpr u32 RAYS = 10000;

struct Terrain
{
    EnPointer<EnMesh> m_spMesh;
    EnCollisionData* m_pkData = nullptr;
    std::vector<EnPoint3> m_kOrigins;
    std::vector<EnPoint3> m_kDirections;
};

// A rolling surface of shared vertices, and rays from above it towards random points of it.
Terrain* Ground()
{
    static Terrain s_k;
    static bool s_bMade = [] {
        EnBenchStartMeshLibrary();
        EnCollisionSDM::Init();
        std::vector<EnPoint3> kPositions;
        for (u32 y = 0; y <= SIDE; ++y)
            for (u32 x = 0; x <= SIDE; ++x)
                kPositions.push_back(EnPoint3(f32(x), f32(y), 2.0f * std::sin(0.2f * f32(x)) * std::cos(0.15f * f32(y))));
        std::vector<u16> kIndices;
        for (u32 y = 0; y < SIDE; ++y)
            for (u32 x = 0; x < SIDE; ++x) {
                const u16 a = u16(y * (SIDE + 1) + x), b = u16(a + 1), c = u16(a + SIDE + 1), d = u16(c + 1);
                for (u16 u : {a, b, d, a, d, c})
                    kIndices.push_back(u);
            }
        s_k.m_spMesh = new EnMesh;
        s_k.m_spMesh->AddStream("POSITION", 0, EnDataStreamElement::F_FLOAT32_3, u32(kPositions.size()), 0x11,
                                EnDataStream::USAGE_VERTEX, kPositions.data());
        s_k.m_spMesh->AddStream("INDEX", 0, EnDataStreamElement::F_UINT16_1, u32(kIndices.size()), 0x11,
                                EnDataStream::USAGE_VERTEX_INDEX, kIndices.data());
        s_k.m_spMesh->Update(0.0f, false);
        s_k.m_pkData = new EnCollisionData(s_k.m_spMesh);
        s_k.m_pkData->CreateTriangleTree(1);
        s_k.m_pkData->GetTriangleTree()->SetWorldTransform(s_k.m_spMesh->GetWorldTransform());
        std::mt19937 kRandom(20000);
        std::uniform_real_distribution<f32> kOver(0.0f, f32(SIDE));
        for (u32 i = 0; i < RAYS; ++i) {
            const EnPoint3 kFrom(kOver(kRandom), kOver(kRandom), 30.0f);
            EnPoint3 kDirection = EnPoint3(kOver(kRandom), kOver(kRandom), 0.0f) - kFrom;
            kDirection.Normalize();
            s_k.m_kOrigins.push_back(kFrom);
            s_k.m_kDirections.push_back(kDirection);
        }
        return true;
    }();
    (void)s_bMade;
    return &s_k;
}

void BM_PickRaysThroughTheTriangleTree(benchmark::State& kState)
{
    Terrain* pk = Ground();
    EnTriangleBoxTree* pkTree = pk->m_pkData->GetTriangleTree();
    EnPick kPick;
    kPick.m_bFindAll = true;
    for (auto _ : kState) {
        u32 uHits = 0;
        for (u32 i = 0; i < RAYS; ++i) {
            kPick.ClearResults();
            bool bFound = false;
            pkTree->FindPickHits(pk->m_kOrigins[i], pk->m_kDirections[i], kPick, bFound, pk->m_spMesh);
            uHits += kPick.GetHitCount();
        }
        benchmark::DoNotOptimize(uHits);
    }
}
BENCHMARK(BM_PickRaysThroughTheTriangleTree)->Unit(benchmark::kMillisecond);

// The reference: the picker's walk over every triangle, every hit kept.
void BM_PickRaysReferenceEveryTriangle(benchmark::State& kState)
{
    Terrain* pk = Ground();
    EnPick kPick;
    kPick.m_bFindAll = true;
    for (auto _ : kState) {
        u32 uHits = 0;
        for (u32 i = 0; i < RAYS; ++i) {
            kPick.ClearResults();
            EnPickMesh(pk->m_kOrigins[i], pk->m_kDirections[i], kPick, pk->m_spMesh);
            uHits += kPick.GetHitCount();
        }
        benchmark::DoNotOptimize(uHits);
    }
}
BENCHMARK(BM_PickRaysReferenceEveryTriangle)->Unit(benchmark::kMillisecond);
} // namespace
