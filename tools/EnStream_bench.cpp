// EnStream_bench: loading a generated scene (nodes, each with its own property and extra data) from memory and
// saving it, against a plain copy of the same bytes followed by one allocation per object, at 25,000 and 100,000
// nodes (cost per node should stay flat: the 100,000 row at most 4.5 times the 25,000 row; either way at least a
// quarter of the reference's bytes per second). The saves are timed on the scene as it was made and on the same
// scene loaded from its file, and once more with the processor's caches emptied before each save and each copy of
// the reference: much of the 25,000-node scene stays in a last-level cache of 16 MB, the larger one does not, so with
// warm caches the ratio of the two rows tells how much of that cache other programs left free rather than how the
// save grows; a game's save finds its scene out of cache after the frames before it. The cold row times the first
// load of the process beside later ones (at most 3 times). A scene of the same shape whose properties and extra
// data cycle through the other classes of the main library, with a light or a level-of-detail node at every
// hundredth place, should cost per object within 1.3 times the plain scene. Run by hand: build with
// -DBTV_BENCH=ON, then btv_bench --benchmark_filter=EnStream.
#include "core/ZrLogger.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnMainSDM.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnSwitchNode.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnObjectArena.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnSystem.h"
#include "engine/main/EnZBufferProperty.h"
#include "engine/main/ZrEngineMemoryAdapter.h"
#include "platform/ZrPlatformProcess.h"
#include "tests/EnBenchEngineStart.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// The engine runs on the game's allocator, as the game starts it: every row then allocates as a load or save in the
// game does, whichever benchmark runs first. Started on the default block pools instead, the reference took 1.2-1.8
// times as long as after the game's start-up (its blocks came from pool chunks made afresh and given back on every
// pass), so its figure told which benchmark had run first.
void StartEngine()
{
    EnBenchStartEngine();
}

// A figure measured over another allocator than the game's is not this benchmark's: the row gives none.
bool OnTheGamesAllocator(benchmark::State& state)
{
    if (dynamic_cast<ZrEngineMemoryAdapter*>(EnMemGetInstalledAllocator()))
        return true;
    state.SkipWithError("the engine was started on another allocator than the game's");
    return false;
}

// A broad tree (eight children per node) so that depth stays small.
struct Scene
{
    std::vector<u8> m_kBytes;
    u32 m_uObjects = 0;
    EnPointer<EnNode> m_spRoot; // the graph saved, kept for the save rows
};

Scene SaveScene(EnNode* pkRoot, u32 uObjects)
{
    EnStream kStream;
    kStream.AddTopObject(pkRoot);
    u8* pu = nullptr;
    u32 uSize = 0;
    if (!kStream.SaveToMemory(pu, uSize))
        std::abort();
    Scene kScene;
    kScene.m_kBytes.assign(pu, pu + uSize);
    kScene.m_uObjects = uObjects;
    kScene.m_spRoot = pkRoot;
    EnMemFree(pu);
    return kScene;
}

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
    s_kScenes.push_back({uNodes, SaveScene(spRoot, 1 + (uNodes - 1) * 3)});
    return s_kScenes.back().second;
}

// One property of the ten classes beside texturing and z-buffer, by number.
EnProperty* CycledProperty(u32 i)
{
    switch (i % 10) {
    case 0: return new EnAlphaProperty;
    case 1: return new EnDitherProperty;
    case 2: return new EnFogProperty;
    case 3: return new EnMaterialProperty;
    case 4: return new EnRendererSpecificProperty;
    case 5: return new EnShadeProperty;
    case 6: return new EnSpecularProperty;
    case 7: return new EnStencilProperty;
    case 8: return new EnVertexColorProperty;
    default: return new EnWireframeProperty;
    }
}

// One extra datum of the ten value and list classes, by number.
EnExtraData* CycledExtraData(u32 i)
{
    static const char* const TEXTS[] = {"left", "right"};
    static const f32 FLOATS[] = {0.25f, 0.5f};
    static const i32 INTS[] = {7, 9};
    switch (i % 10) {
    case 0: {
        auto* pk = new EnBinaryExtraData;
        pk->SetValue("abcd", 4);
        return pk;
    }
    case 1: return new EnBooleanExtraData(true);
    case 2: return new EnColorExtraData;
    case 3: return new EnFloatExtraData(f32(i));
    case 4: return new EnFloatsExtraData(2, FLOATS);
    case 5: return new EnIntegerExtraData(i32(i));
    case 6: {
        auto* pk = new EnIntegersExtraData;
        pk->SetArray(2, INTS);
        return pk;
    }
    case 7: {
        auto* pk = new EnStringsExtraData;
        pk->SetArray(2, TEXTS);
        return pk;
    }
    case 8: {
        auto* pk = new EnSwitchStringExtraData;
        pk->SetArray(2, TEXTS);
        pk->SetIndex(1);
        return pk;
    }
    default: return new EnVectorExtraData;
    }
}

// The plain scene's shape and object count: every place holds an object with one property and one extra datum; at
// every hundredth place a point light or a level-of-detail node stands instead of a node.
const Scene& MakeMixedScene(u32 uNodes)
{
    static std::vector<std::pair<u32, Scene>> s_kScenes;
    for (auto& k : s_kScenes)
        if (k.first == uNodes)
            return k.second;
    StartEngine();
    std::vector<EnNode*> kParents;
    EnPointer<EnNode> spRoot(new EnNode);
    kParents.push_back(spRoot);
    for (u32 i = 1; i < uNodes; ++i) {
        EnAVObject* pk;
        if (i % 100 == 0 && (i / 100) % 2 == 1)
            pk = new EnPointLight;
        else
            pk = i % 100 == 0 ? new EnLODNode : new EnNode;
        char acName[32];
        std::snprintf(acName, sizeof acName, "node%u", i % 4096);
        pk->SetName(acName);
        pk->SetTranslate(EnPoint3(f32(i), 0.5f, -1.0f));
        pk->AddProperty(CycledProperty(i));
        pk->AddExtraData("tag", CycledExtraData(i));
        kParents[(i - 1) / 8]->AttachChild(pk);
        // A light holds no children: the node of the place before it takes its turn as a parent.
        kParents.push_back(EnDynamicCast<EnNode>(pk) ? static_cast<EnNode*>(pk) : kParents.back());
    }
    s_kScenes.push_back({uNodes, SaveScene(spRoot, 1 + (uNodes - 1) * 3)});
    return s_kScenes.back().second;
}

void LoadScene(benchmark::State& state, const Scene& k)
{
    if (!OnTheGamesAllocator(state))
        return;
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
    state.counters["ns_per_object"] = benchmark::Counter(f64(k.m_uObjects) * f64(state.iterations()),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void EnStreamLoad(benchmark::State& state)
{
    LoadScene(state, MakeScene(u32(state.range(0))));
}

void EnStreamLoadMixedClasses(benchmark::State& state)
{
    LoadScene(state, MakeMixedScene(u32(state.range(0))));
}

// The first load of the process (nothing loaded before it), then later loads of the same file. Only the first
// repetition of this row is cold.
void EnStreamColdLoad(benchmark::State& state)
{
    const Scene& k = MakeScene(u32(state.range(0)));
    if (!OnTheGamesAllocator(state))
        return;
    // Making the scene saved it: the blocks that save kept go, so that the first load finds nothing kept.
    EnStream::ReleaseWorkCache();
    EnObjectArena::ReleaseCache();
    // The page faults of a load tell its first touches of memory apart from the work itself.
    // The processor time beside the wall time: on a machine shared with other programs the wall time of one load
    // mostly tells how long the load waited for a processor.
    u64 uFaults = 0;
    double cpuSeconds = 0;
    auto loadOnce = [&k, &state, &uFaults, &cpuSeconds] {
        const u64 uFaultsBefore = ZrPlatformGetPageFaultCount();
        const std::clock_t cpuStart = std::clock();
        auto start = std::chrono::steady_clock::now();
        EnStream kStream;
        if (!kStream.LoadFromMemory(k.m_kBytes.data(), u32(k.m_kBytes.size())))
            state.SkipWithError("load failed");
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        uFaults = ZrPlatformGetPageFaultCount() - uFaultsBefore;
        kStream.Reset();
        return seconds;
    };
    double cold = 0, warm = 0, coldCpu = 0, warmCpu = 0, coldFaults = 0, warmFaults = 0;
    constexpr u32 WARM_LOADS = 5;
    for (auto _ : state) {
        cold = loadOnce();
        coldCpu = cpuSeconds;
        coldFaults = f64(uFaults);
        for (u32 i = 0; i < WARM_LOADS; ++i) {
            warm += loadOnce();
            warmCpu += cpuSeconds;
            warmFaults += f64(uFaults);
        }
    }
    warm /= WARM_LOADS;
    warmCpu /= WARM_LOADS;
    state.counters["cold_ms"] = cold * 1e3;
    state.counters["warm_ms"] = warm * 1e3;
    state.counters["cold_vs_warm"] = cold / warm;
    state.counters["cold_cpu_vs_warm"] = warmCpu > 0 ? coldCpu / warmCpu : 0;
    state.counters["cold_faults"] = coldFaults;
    state.counters["warm_faults"] = warmFaults / WARM_LOADS;
}

// Writes a block larger than the processor's last cache, so that what a row reads next comes from memory.
void EvictCaches()
{
    static std::vector<u8> s_kBlock(64u << 20);
    static u8 s_uRound = 0;
    std::memset(s_kBlock.data(), ++s_uRound, s_kBlock.size());
    benchmark::DoNotOptimize(s_kBlock.data());
    benchmark::ClobberMemory();
}

void SaveRow(benchmark::State& state, bool bColdCaches)
{
    const Scene& k = MakeScene(u32(state.range(0)));
    if (!OnTheGamesAllocator(state))
        return;
    const u64 uFaultsBefore = ZrPlatformGetPageFaultCount();
    for (auto _ : state) {
        if (bColdCaches) {
            state.PauseTiming();
            EvictCaches();
            state.ResumeTiming();
        }
        EnStream kStream;
        kStream.AddTopObject(k.m_spRoot);
        u8* pu = nullptr;
        u32 uSize = 0;
        if (!kStream.SaveToMemory(pu, uSize))
            state.SkipWithError("save failed");
        state.PauseTiming(); // the written block is the caller's
        EnMemFree(pu);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(k.m_kBytes.size()));
    state.counters["ns_per_node"] = benchmark::Counter(f64(state.range(0)) * f64(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["faults_per_save"] = f64(ZrPlatformGetPageFaultCount() - uFaultsBefore) / f64(state.iterations());
}

void EnStreamSave(benchmark::State& state)
{
    SaveRow(state, false);
}

void EnStreamSaveColdCaches(benchmark::State& state)
{
    SaveRow(state, true);
}

// The same scene saved after it was loaded from its file, as a tool saves what it read: the load makes the objects in
// the order the save visits them, while the scene the other rows save was made parent level by parent level, so
// that its save jumps through memory. The difference between the two rows is where the objects lie, not the work.
void EnStreamSaveLoaded(benchmark::State& state)
{
    const Scene& k = MakeScene(u32(state.range(0)));
    if (!OnTheGamesAllocator(state))
        return;
    EnStream kLoad;
    if (!kLoad.LoadFromMemory(k.m_kBytes.data(), u32(k.m_kBytes.size()))) {
        state.SkipWithError("load failed");
        return;
    }
    EnPointer<EnObject> spRoot(kLoad.GetObjectAt(0));
    kLoad.Reset();
    bool bCompared = false;
    for (auto _ : state) {
        EnStream kStream;
        kStream.AddTopObject(spRoot);
        u8* pu = nullptr;
        u32 uSize = 0;
        if (!kStream.SaveToMemory(pu, uSize))
            state.SkipWithError("save failed");
        state.PauseTiming();
        // The loaded scene is the one the file holds: its save writes the file again, byte for byte.
        if (!bCompared && (uSize != k.m_kBytes.size() || std::memcmp(pu, k.m_kBytes.data(), uSize) != 0))
            state.SkipWithError("the loaded scene saved other bytes than its file");
        bCompared = true;
        EnMemFree(pu);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(k.m_kBytes.size()));
    state.counters["ns_per_node"] = benchmark::Counter(f64(state.range(0)) * f64(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The reference of the same run: a copy of the bytes and one allocation per object.
void CopyReferenceRow(benchmark::State& state, bool bColdCaches)
{
    const Scene& k = MakeScene(u32(state.range(0)));
    if (!OnTheGamesAllocator(state))
        return;
    std::vector<u8> kCopy(k.m_kBytes.size());
    std::vector<void*> kBlocks(k.m_uObjects);
    for (auto _ : state) {
        if (bColdCaches) {
            state.PauseTiming();
            EvictCaches();
            state.ResumeTiming();
        }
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

void EnStreamCopyReference(benchmark::State& state)
{
    CopyReferenceRow(state, false);
}

void EnStreamCopyReferenceColdCaches(benchmark::State& state)
{
    CopyReferenceRow(state, true);
}
} // namespace

// Registered first, so that in a run of the whole file its load is the process's first.
BENCHMARK(EnStreamColdLoad)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(EnStreamLoad)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(EnStreamSave)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(EnStreamSaveLoaded)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(EnStreamLoadMixedClasses)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(EnStreamCopyReference)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(EnStreamSaveColdCaches)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(EnStreamCopyReferenceColdCaches)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);
