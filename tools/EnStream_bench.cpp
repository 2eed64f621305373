// EnStream_bench: loading a generated scene (nodes, each with its own property and extra data) from memory, against
// a plain copy of the same bytes followed by one allocation per object, at 25,000 and 100,000 nodes (cost per node
// should stay flat). Run by hand: build with -DBTV_BENCH=ON, then btv_bench --benchmark_filter=EnStream.
#include "core/ZrLogger.h"
#include "engine/main/EnMainSDM.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnSystem.h"
#include "engine/main/EnZBufferProperty.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
void StartEngine()
{
    static bool s_bStarted = [] {
        ZrLogger::Create();
        EnEngineStartup();
        EnMainSDM::Init();
        return true;
    }();
    (void)s_bStarted;
}

// A broad tree (eight children per node) so that depth stays small.
struct Scene
{
    std::vector<u8> m_kBytes;
    u32 m_uObjects = 0;
};

const Scene& MakeScene(u32 uNodes)
{
    static std::vector<std::pair<u32, Scene>> s_kScenes;
    for (auto& k : s_kScenes)
        if (k.first == uNodes)
            return k.second;
    StartEngine();
    std::vector<EnNode*> kNodes;
    EnPointer<EnNode> spRoot(new EnNode);
    kNodes.push_back(spRoot);
    for (u32 i = 1; i < uNodes; ++i) {
        EnNode* pk = new EnNode;
        char acName[32];
        std::snprintf(acName, sizeof acName, "node%u", i % 4096);
        pk->SetName(acName);
        pk->SetTranslate(EnPoint3(f32(i), 0.5f, -1.0f));
        EnZBufferProperty* pkZ = new EnZBufferProperty;
        pkZ->SetTestFunction(EnZBufferProperty::ETestFunction(i % 8));
        pk->AddProperty(pkZ);
        pk->AddExtraData("tag", new EnStringExtraData(EnFixedString(acName)));
        kNodes[(i - 1) / 8]->AttachChild(pk);
        kNodes.push_back(pk);
    }
    EnStream kStream;
    kStream.AddTopObject(spRoot);
    u8* pu = nullptr;
    u32 uSize = 0;
    if (!kStream.SaveToMemory(pu, uSize))
        std::abort();
    Scene kScene;
    kScene.m_kBytes.assign(pu, pu + uSize);
    kScene.m_uObjects = 1 + (uNodes - 1) * 3;
    EnMemFree(pu);
    s_kScenes.push_back({uNodes, kScene});
    return s_kScenes.back().second;
}

void EnStreamLoad(benchmark::State& state)
{
    const Scene& k = MakeScene(u32(state.range(0)));
    for (auto _ : state) {
        EnStream kStream;
        if (!kStream.LoadFromMemory(k.m_kBytes.data(), u32(k.m_kBytes.size())))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(kStream.GetObjectAt(0));
        state.PauseTiming(); // the release of the loaded graph is not part of loading
        kStream.Reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(k.m_kBytes.size()));
    state.counters["ns_per_node"] = benchmark::Counter(f64(state.range(0)) * f64(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The reference of the same run: a copy of the bytes and one allocation per object.
void EnStreamCopyReference(benchmark::State& state)
{
    const Scene& k = MakeScene(u32(state.range(0)));
    std::vector<u8> kCopy(k.m_kBytes.size());
    std::vector<void*> kBlocks(k.m_uObjects);
    for (auto _ : state) {
        std::memcpy(kCopy.data(), k.m_kBytes.data(), k.m_kBytes.size());
        for (u32 i = 0; i < k.m_uObjects; ++i)
            kBlocks[i] = EnMemNew(96);
        benchmark::DoNotOptimize(kCopy.data());
        benchmark::DoNotOptimize(kBlocks.data());
        state.PauseTiming();
        for (void* pv : kBlocks)
            EnMemDelete(pv, 96);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(k.m_kBytes.size()));
}
} // namespace

BENCHMARK(EnStreamLoad)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(EnStreamCopyReference)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);
