// EnSkinningMeshModifier_bench: software skinning through a whole frame of one scene (bone matrices at the update's
// submission, the kernels at visibility, completion before drawing) against a plain single-threaded loop that blends the same
// bone matrices over the same arrays. Workloads: 25 meshes of 5,000 vertices (positions and normals, four bones of
// 20 a vertex) and one mesh of 100,000 vertices (one task is one job); worker counts 1, 2 and the default. Each
// iteration times both in turn; the counter "ratio" is the frame's time over the loop's.
#include "engine/main/EnNode.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnMeshCullingProcess.h"
#include "engine/mesh/EnMeshUpdateProcess.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "engine/sluice/EnSluiceScheduler.h"
#include "tests/EnBenchMeshStart.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace
{
constexpr u32 BONES = 20;

EnFixedString Name(u32 u)
{
    return EnFixedString(EnRenderObject::GetCommonSemantic(u));
}

u32 s_uDefaultWorkers = 0;

void StartEngine()
{
    s_uDefaultWorkers = EnBenchStartMeshLibrary();
}

struct SkinnedMesh
{
    EnPointer<EnNode> m_spRoot;
    std::vector<EnNode*> m_kBones;
    EnMesh* m_pkMesh = nullptr;
    EnPointer<EnSkinningMeshModifier> m_spSkin;
    // The reference's own arrays, as the mesh's streams hold them.
    std::vector<f32> m_kBind, m_kBindNormals, m_kWeights, m_kOut, m_kOutNormals;
    std::vector<u8> m_kIndices;
};

SkinnedMesh MakeMesh(u32 uVertices, u32 uSeed)
{
    SkinnedMesh k;
    k.m_spRoot = new EnNode;
    k.m_spSkin = new EnSkinningMeshModifier(BONES);
    for (u32 b = 0; b < BONES; ++b) {
        k.m_kBones.push_back(new EnNode);
        k.m_spRoot->AttachChild(k.m_kBones.back());
        k.m_spSkin->SetBone(b, k.m_kBones.back());
    }
    k.m_spSkin->SetRootBoneParent(k.m_spRoot);
    k.m_spSkin->SetSkinFlags(EnSkinningMeshModifier::SOFTWARE_SKINNING);
    k.m_pkMesh = new EnMesh;
    k.m_spRoot->AttachChild(k.m_pkMesh);
    u32 s = uSeed * 2654435761u + 1;
    auto Next = [&s] {
        s = s * 214013u + 2531011u;
        return f32((s >> 16) & 0x7FFF) / 32767.0f;
    };
    for (u32 v = 0; v < uVertices; ++v) {
        k.m_kBind.insert(k.m_kBind.end(), {Next(), Next(), Next()});
        k.m_kBindNormals.insert(k.m_kBindNormals.end(), {0.0f, 0.0f, 1.0f});
        const f32 a = Next() * 0.5f, b = Next() * 0.3f, c = Next() * 0.2f;
        k.m_kWeights.insert(k.m_kWeights.end(), {a, b, c});
        for (u32 i = 0; i < 4; ++i)
            k.m_kIndices.push_back(u8((v + i * 7) % BONES));
    }
    k.m_kOut.resize(k.m_kBind.size());
    k.m_kOutNormals.resize(k.m_kBind.size());
    const u32 UINT8_4 = EnDataStreamElement::GetFormat(EnDataStreamElement::T_UINT8, 4, false);
    k.m_pkMesh->AddStream(Name(1), 0, EnDataStreamElement::F_FLOAT32_3, uVertices, 0x15, EnDataStream::USAGE_VERTEX,
                          k.m_kBind.data(), true);
    k.m_pkMesh->AddStream(Name(2), 0, EnDataStreamElement::F_FLOAT32_3, uVertices, 0x15, EnDataStream::USAGE_VERTEX,
                          k.m_kBindNormals.data(), true);
    k.m_pkMesh->AddStream(Name(20), 0, EnDataStreamElement::F_FLOAT32_3, uVertices, 0x11, EnDataStream::USAGE_VERTEX,
                          k.m_kBind.data(), true);
    k.m_pkMesh->AddStream(Name(21), 0, EnDataStreamElement::F_FLOAT32_3, uVertices, 0x11, EnDataStream::USAGE_VERTEX,
                          k.m_kBindNormals.data(), true);
    k.m_pkMesh->AddStream(Name(6), 0, EnDataStreamElement::F_FLOAT32_3, uVertices, 0x11, EnDataStream::USAGE_VERTEX,
                          k.m_kWeights.data(), true);
    k.m_pkMesh->AddStream(Name(7), 0, UINT8_4, uVertices, 0x11, EnDataStream::USAGE_VERTEX, k.m_kIndices.data(), true);
    k.m_spRoot->Update(0.0f);
    k.m_pkMesh->AddModifierAt(0, k.m_spSkin, true);
    return k;
}

// The reference: the same blend and transform as the kernels, over the mesh's matrices, one thread.
void PlainLoop(SkinnedMesh& k, const EnBoneMatrix* pkBones)
{
    const u32 uVertices = u32(k.m_kBind.size() / 3);
    for (u32 v = 0; v < uVertices; ++v) {
        const f32* w = &k.m_kWeights[size_t(v) * 3];
        const u8* i = &k.m_kIndices[size_t(v) * 4];
        const f32 w3 = 1.0f - w[0] - w[1] - w[2];
        EnBoneMatrix m = pkBones[i[0]].Scale(w[0]);
        m.Add(pkBones[i[1]].Scale(w[1]));
        m.Add(pkBones[i[2]].Scale(w[2]));
        m.Add(pkBones[i[3]].Scale(w3));
        const f32* p = &k.m_kBind[size_t(v) * 3];
        const EnPoint3 q = m.TransformPoint(EnPoint3(p[0], p[1], p[2]));
        std::memcpy(&k.m_kOut[size_t(v) * 3], &q, 12);
        const f32* n = &k.m_kBindNormals[size_t(v) * 3];
        EnPoint3 r(m.m_afRow[0][0] * n[0] + m.m_afRow[0][1] * n[1] + m.m_afRow[0][2] * n[2],
                   m.m_afRow[1][0] * n[0] + m.m_afRow[1][1] * n[1] + m.m_afRow[1][2] * n[2],
                   m.m_afRow[2][0] * n[0] + m.m_afRow[2][1] * n[1] + m.m_afRow[2][2] * n[2]);
        r.Normalize();
        std::memcpy(&k.m_kOutNormals[size_t(v) * 3], &r, 12);
    }
}

// Arguments: meshes, vertices a mesh, workers (0 the default count).
void BM_SoftwareSkinningFrameAgainstAPlainLoop(benchmark::State& state)
{
    StartEngine();
    const u32 uMeshes = u32(state.range(0)), uVertices = u32(state.range(1));
    const u32 uWorkers = state.range(2) ? u32(state.range(2)) : s_uDefaultWorkers;
    EnSluiceScheduler::Get()->SetWorkerCount(uWorkers);
    // One scene holds every skinned mesh's tree: a frame updates it once.
    EnPointer<EnNode> spScene = new EnNode;
    std::vector<SkinnedMesh> kMeshes;
    for (u32 i = 0; i < uMeshes; ++i) {
        kMeshes.push_back(MakeMesh(uVertices, i));
        spScene->AttachChild(kMeshes.back().m_spRoot);
    }
    EnPointer<EnMeshUpdateProcess> spProcess = new EnMeshUpdateProcess;
    EnCullingProcess::VisibleArray kVisible;
    EnMeshCullingProcess kCulling(&kVisible);
    f32 fTime = 1.0f;
    f64 fFrame = 0.0, fPlain = 0.0;
    for (auto _ : state) {
        fTime += 1.0f;
        const auto t0 = std::chrono::steady_clock::now();
        spProcess->SetTime(fTime);
        spScene->UpdateWithProcess(*spProcess);
        kVisible.RemoveAll();
        for (SkinnedMesh& k : kMeshes)
            k.m_pkMesh->OnVisible(kCulling);
        kCulling.PostProcess();
        for (SkinnedMesh& k : kMeshes) {
            EnSyncPair kRender{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_RENDER, nullptr};
            k.m_pkMesh->CompleteModifiers(kRender);
        }
        const auto t1 = std::chrono::steady_clock::now();
        for (SkinnedMesh& k : kMeshes)
            PlainLoop(k, k.m_spSkin->GetBoneMatrices());
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(kMeshes.back().m_kOut.data());
        fFrame += std::chrono::duration<f64>(t1 - t0).count();
        fPlain += std::chrono::duration<f64>(t2 - t1).count();
    }
    state.counters["frame_ms"] = 1000.0 * fFrame / f64(state.iterations());
    state.counters["plain_ms"] = 1000.0 * fPlain / f64(state.iterations());
    state.counters["ratio"] = fPlain > 0.0 ? fFrame / fPlain : 0.0;
    state.counters["workers"] = uWorkers;
    EnSluiceScheduler::Get()->SetWorkerCount(s_uDefaultWorkers);
}
BENCHMARK(BM_SoftwareSkinningFrameAgainstAPlainLoop)
    ->Args({25, 5000, 1})
    ->Args({25, 5000, 2})
    ->Args({25, 5000, 0})
    ->Args({1, 100000, 1})
    ->Args({1, 100000, 2})
    ->Unit(benchmark::kMillisecond);
} // namespace
