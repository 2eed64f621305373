// EnMorphMeshModifier_bench: morphing 32 meshes of 5,000 vertices with 8 active targets and normal recomputation
// through a visible pass and its completion, against a plain single-threaded loop computing the same weighted sums
// and face normals over the same arrays. Each iteration times both in turn; the counter "ratio" is the pass's time
// over the loop's.
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnMeshCullingProcess.h"
#include "engine/mesh/EnMorphMeshModifier.h"
#include "engine/sluice/EnSluiceScheduler.h"
#include "tests/EnBenchMeshStart.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr u32 TARGETS = 8;
constexpr u32 GRID = 50; // 50 × 100 vertices

u32 s_uMorphDefaultWorkers = 0;

void StartMorphEngine()
{
    s_uMorphDefaultWorkers = EnBenchStartMeshLibrary();
}

struct MorphedMesh
{
    EnPointer<EnMesh> m_spMesh;
    EnPointer<EnMorphMeshModifier> m_spMorph;
    std::vector<std::vector<f32>> m_kTargets;
    std::vector<f32> m_kWeights, m_kOut, m_kNormals;
    std::vector<u16> m_kIndices;
};

MorphedMesh MakeMorphedMesh(u32 uSeed)
{
    MorphedMesh k;
    const u32 uColumns = GRID, uRows = GRID * 2, n = uColumns * uRows;
    for (u32 t = 0; t < TARGETS; ++t) {
        std::vector<f32> kTarget;
        for (u32 v = 0; v < n; ++v)
            kTarget.insert(kTarget.end(), {f32(v % uColumns), f32(v / uColumns),
                                           std::sin(0.1f * f32(v) + f32(t + uSeed))});
        k.m_kTargets.push_back(kTarget);
        k.m_kWeights.push_back(0.1f + 0.05f * f32(t));
    }
    for (u32 r = 0; r + 1 < uRows; ++r)
        for (u32 c = 0; c + 1 < uColumns; ++c) {
            const u16 a = u16(r * uColumns + c), b = u16(a + 1), d = u16(a + uColumns), e = u16(d + 1);
            k.m_kIndices.insert(k.m_kIndices.end(), {a, b, e, a, e, d});
        }
    k.m_kOut.resize(size_t(n) * 3);
    k.m_kNormals.resize(size_t(n) * 3);
    using E = EnDataStreamElement;
    k.m_spMesh = new EnMesh;
    k.m_spMesh->AddStream("POSITION", 0, E::F_FLOAT32_3, n, 0x15, EnDataStream::USAGE_VERTEX, k.m_kTargets[0].data(),
                          true);
    k.m_spMesh->AddStream("NORMAL", 0, E::F_FLOAT32_3, n, 0x15, EnDataStream::USAGE_VERTEX, k.m_kOut.data(), true);
    k.m_spMesh->AddStream("INDEX", 0, E::F_UINT16_1, u32(k.m_kIndices.size()), 0x11,
                          EnDataStream::USAGE_VERTEX_INDEX, k.m_kIndices.data(), true);
    for (u32 t = 0; t < TARGETS; ++t)
        k.m_spMesh->AddStream("MORPH_POSITION", t, E::F_FLOAT32_3, n, 0x11, EnDataStream::USAGE_VERTEX,
                              k.m_kTargets[t].data(), true);
    k.m_spMesh->AddStream("MORPHWEIGHTS", 0, E::GetFormat(E::T_FLOAT32, 1, false), TARGETS, 0x05,
                          EnDataStream::USAGE_USER, k.m_kWeights.data(), true);
    k.m_spMorph = new EnMorphMeshModifier(TARGETS);
    k.m_spMorph->AddElement("POSITION", 0);
    k.m_spMorph->SetFlags(EnMorphMeshModifier::UPDATE_NORMALS);
    k.m_spMesh->AddModifierAt(0, k.m_spMorph, true);
    return k;
}

// The reference: the weighted sums, then unit face normals summed per vertex and normalised, one thread.
void PlainMorphLoop(MorphedMesh& k)
{
    const size_t n = k.m_kOut.size() / 3;
    for (size_t v = 0; v < n; ++v) {
        f32 x = 0.0f, y = 0.0f, z = 0.0f;
        for (u32 t = 0; t < TARGETS; ++t) {
            const f32* p = &k.m_kTargets[t][v * 3];
            const f32 w = k.m_kWeights[t];
            x += w * p[0];
            y += w * p[1];
            z += w * p[2];
        }
        k.m_kOut[v * 3] = x;
        k.m_kOut[v * 3 + 1] = y;
        k.m_kOut[v * 3 + 2] = z;
    }
    std::fill(k.m_kNormals.begin(), k.m_kNormals.end(), 0.0f);
    for (size_t i = 0; i + 2 < k.m_kIndices.size(); i += 3) {
        const f32* a = &k.m_kOut[size_t(k.m_kIndices[i]) * 3];
        const f32* b = &k.m_kOut[size_t(k.m_kIndices[i + 1]) * 3];
        const f32* c = &k.m_kOut[size_t(k.m_kIndices[i + 2]) * 3];
        EnPoint3 nrm;
        EnPoint3::UnitCross(EnPoint3(b[0] - a[0], b[1] - a[1], b[2] - a[2]),
                            EnPoint3(c[0] - a[0], c[1] - a[1], c[2] - a[2]), nrm);
        for (size_t j = 0; j < 3; ++j) {
            f32* q = &k.m_kNormals[size_t(k.m_kIndices[i + j]) * 3];
            q[0] += nrm.m_fX;
            q[1] += nrm.m_fY;
            q[2] += nrm.m_fZ;
        }
    }
    for (size_t v = 0; v < n; ++v) {
        EnPoint3 q(k.m_kNormals[v * 3], k.m_kNormals[v * 3 + 1], k.m_kNormals[v * 3 + 2]);
        q.Normalize();
        std::memcpy(&k.m_kNormals[v * 3], &q, 12);
    }
}

// Arguments: workers (0 the default count).
void BM_MorphingWithNormalsAgainstAPlainLoop(benchmark::State& state)
{
    StartMorphEngine();
    const u32 uWorkers = state.range(0) ? u32(state.range(0)) : s_uMorphDefaultWorkers;
    EnSluiceScheduler::Get()->SetWorkerCount(uWorkers);
    std::vector<MorphedMesh> kMeshes;
    for (u32 i = 0; i < 32; ++i)
        kMeshes.push_back(MakeMorphedMesh(i));
    EnCullingProcess::VisibleArray kVisible;
    EnMeshCullingProcess kCulling(&kVisible);
    f64 fPass = 0.0, fPlain = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        kVisible.RemoveAll();
        for (MorphedMesh& k : kMeshes) {
            k.m_spMorph->SetFlags(k.m_spMorph->GetFlags() | EnMorphMeshModifier::NEEDS_UPDATE);
            k.m_spMesh->OnVisible(kCulling);
        }
        kCulling.PostProcess();
        for (MorphedMesh& k : kMeshes) {
            EnSyncPair kRender{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_RENDER, nullptr};
            k.m_spMesh->CompleteModifiers(kRender);
        }
        const auto t1 = std::chrono::steady_clock::now();
        for (MorphedMesh& k : kMeshes)
            PlainMorphLoop(k);
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(kMeshes.back().m_kNormals.data());
        fPass += std::chrono::duration<f64>(t1 - t0).count();
        fPlain += std::chrono::duration<f64>(t2 - t1).count();
    }
    state.counters["pass_ms"] = 1000.0 * fPass / f64(state.iterations());
    state.counters["plain_ms"] = 1000.0 * fPlain / f64(state.iterations());
    state.counters["ratio"] = fPlain > 0.0 ? fPass / fPlain : 0.0;
    state.counters["workers"] = uWorkers;
    EnSluiceScheduler::Get()->SetWorkerCount(s_uMorphDefaultWorkers);
}
BENCHMARK(BM_MorphingWithNormalsAgainstAPlainLoop)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
} // namespace
