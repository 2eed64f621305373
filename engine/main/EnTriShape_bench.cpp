// EnTriShape_bench: reading every triangle of strip data of 1,000 strips and 60,000 triangles through
// GetTriangleIndices(i) for i = 0, 1, ... against one forward walk of the strips (at most 3 times the walk); and
// loading 1,000 triangle shapes of 1,000 vertices each (positions, normals, two coordinate sets) from memory
// against a copy of the same bytes plus one allocation per object (at least 40% of the copy's bytes per second).
// Run by hand: build with -DBTV_BENCH=ON, then btv_bench --benchmark_filter=EnTriShape.
#include "core/ZrLogger.h"
#include "engine/main/EnMainSDM.h"
#include "engine/main/EnSystem.h"
#include "engine/main/EnTriShape.h"
#include "tests/EnBenchEngineStart.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// On the game's allocator, as every engine benchmark: the first one run starts the engine for all.
void StartTriShapeEngine()
{
    EnBenchStartEngine();
}

// 1,000 strips of 62 indices (60 triangles each) over 62,000 indices taken modulo the vertex count.
EnTriStripsData* MakeStrips()
{
    const u16 STRIPS = 1000, LENGTH = 62;
    auto* pk = new EnTriStripsData;
    EnPoint3* pkVertex = EnNewPlainArray<EnPoint3>(4096);
    for (u32 i = 0; i < 4096; ++i)
        pkVertex[i] = EnPoint3(f32(i), 0, 0);
    pk->Replace(4096, pkVertex, nullptr, nullptr, nullptr, 0);
    u16* puLengths = EnNewPlainArray<u16>(STRIPS);
    u16* puLists = EnNewPlainArray<u16>(u32(STRIPS) * LENGTH);
    for (u32 s = 0; s < STRIPS; ++s)
        puLengths[s] = LENGTH;
    for (u32 i = 0; i < u32(STRIPS) * LENGTH; ++i)
        puLists[i] = u16((i * 7) % 4096);
    pk->SetStrips(STRIPS, puLengths, puLists);
    return pk;
}

void StripsByIndex(benchmark::State& state)
{
    StartTriShapeEngine();
    EnPointer<EnTriStripsData> sp(MakeStrips());
    for (auto _ : state) {
        u32 uSum = 0;
        for (u16 i = 0; i < sp->GetTriangleCount(); ++i) {
            u16 a, b, c;
            sp->GetTriangleIndices(i, a, b, c);
            uSum += a + b + c;
        }
        benchmark::DoNotOptimize(uSum);
    }
    state.SetItemsProcessed(i64(state.iterations()) * sp->GetTriangleCount());
}

// The reference: one walk of the strips, each triangle in its winding.
void StripsByWalk(benchmark::State& state)
{
    StartTriShapeEngine();
    EnPointer<EnTriStripsData> sp(MakeStrips());
    for (auto _ : state) {
        u32 uSum = 0;
        const u16* p = sp->GetStripLists();
        for (u16 s = 0; s < sp->GetStripCount(); ++s) {
            const u32 uLength = sp->GetStripLengths()[s];
            for (u32 t = 0; t + 2 < uLength; ++t) {
                const u16 a = (t & 1) ? p[t + 1] : p[t], b = (t & 1) ? p[t] : p[t + 1];
                uSum += a + b + p[t + 2];
            }
            p += uLength;
        }
        benchmark::DoNotOptimize(uSum);
    }
    state.SetItemsProcessed(i64(state.iterations()) * sp->GetTriangleCount());
}

struct ShapeFile
{
    std::vector<u8> m_kBytes;
    u32 m_uObjects = 0;
};

const ShapeFile& MakeShapes()
{
    static ShapeFile s_kFile;
    if (!s_kFile.m_kBytes.empty())
        return s_kFile;
    StartTriShapeEngine();
    const u16 VERTICES = 1000;
    EnStream kStream;
    for (u32 o = 0; o < 1000; ++o) {
        auto* pk = new EnTriShapeData;
        EnPoint3* pkVertex = EnNewPlainArray<EnPoint3>(VERTICES);
        EnPoint3* pkNormal = EnNewPlainArray<EnPoint3>(VERTICES);
        f32* pfTexture = EnNewPlainArray<f32>(4u * VERTICES);
        for (u32 i = 0; i < VERTICES; ++i) {
            pkVertex[i] = EnPoint3(f32(i), f32(o), 1.0f);
            pkNormal[i] = EnPoint3(0, 0, 1);
        }
        for (u32 i = 0; i < 4u * VERTICES; ++i)
            pfTexture[i] = f32(i) * 0.001f;
        pk->Replace(VERTICES, pkVertex, pkNormal, nullptr, pfTexture, 2);
        u16* puList = EnNewPlainArray<u16>(3u * 998);
        for (u32 i = 0; i < 3u * 998; ++i)
            puList[i] = u16(i / 3 + i % 3);
        pk->SetTriangleCount(998);
        pk->SetTriList(3u * 998, puList);
        kStream.AddTopObject(pk);
    }
    u8* pu = nullptr;
    u32 uSize = 0;
    if (!kStream.SaveToMemory(pu, uSize))
        std::abort();
    s_kFile.m_kBytes.assign(pu, pu + uSize);
    s_kFile.m_uObjects = 1000;
    EnMemFree(pu);
    return s_kFile;
}

void ShapesLoad(benchmark::State& state)
{
    const ShapeFile& k = MakeShapes();
    for (auto _ : state) {
        EnStream kStream;
        if (!kStream.LoadFromMemory(k.m_kBytes.data(), u32(k.m_kBytes.size())))
            std::abort();
        benchmark::DoNotOptimize(kStream.GetObjectCount());
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(k.m_kBytes.size()));
}

// The reference: the bytes copied once and one allocation per object.
void ShapesCopy(benchmark::State& state)
{
    const ShapeFile& k = MakeShapes();
    std::vector<u8> kCopy(k.m_kBytes.size());
    const size_t uPerObject = k.m_kBytes.size() / k.m_uObjects;
    for (auto _ : state) {
        std::memcpy(kCopy.data(), k.m_kBytes.data(), k.m_kBytes.size());
        for (u32 o = 0; o < k.m_uObjects; ++o) {
            void* pv = std::malloc(uPerObject);
            benchmark::DoNotOptimize(pv);
            std::free(pv);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(k.m_kBytes.size()));
}
} // namespace

BENCHMARK(StripsByIndex)->Name("EnTriShape/StripsByIndex")->Unit(benchmark::kMicrosecond);
BENCHMARK(StripsByWalk)->Name("EnTriShape/StripsByWalk")->Unit(benchmark::kMicrosecond);
BENCHMARK(ShapesLoad)->Name("EnTriShape/Load1000Shapes")->Unit(benchmark::kMillisecond);
BENCHMARK(ShapesCopy)->Name("EnTriShape/CopyReference")->Unit(benchmark::kMillisecond);
