// EnInstancingUtilities_bench: culling 10,000 instances of one mesh against a frustum on the task pool and packing
// the visible transforms, against a plain single-threaded loop doing the same sphere-plane tests and copies. Each
// iteration times both in turn; the counter "ratio" is the pool's time over the loop's.
#include "engine/mesh/EnInstancingUtilities.h"
#include "engine/sluice/EnSluiceBatch.h"
#include "engine/sluice/EnSluiceScheduler.h"
#include "engine/sluice/EnSluiceTaskGroupMap.h"
#include "tests/EnBenchEngineStart.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <vector>

namespace
{
constexpr u32 INSTANCES = 10000;
// The box |x|, |y|, |z| <= 10, normals inward.
const f32 CULL_PLANES[6][4] = {{1, 0, 0, -10}, {-1, 0, 0, -10}, {0, 1, 0, -10},
                               {0, -1, 0, -10}, {0, 0, 1, -10}, {0, 0, -1, -10}};

void BM_InstanceCullingAgainstAPlainLoop(benchmark::State& state)
{
    EnBenchStartEngine();
    if (!EnSluiceIsStarted())
        EnSluiceStartup();
    std::vector<f32> kSource(size_t(INSTANCES) * 12), kVisible(kSource.size()), kScratch(kSource.size()),
        kPlain(kSource.size());
    std::vector<f32> kScales(INSTANCES, 1.0f);
    for (u32 i = 0; i < INSTANCES; ++i) {
        EnTransform k;
        k.m_kRotate.MakeZRotation(0.001f * f32(i));
        k.m_kTranslate = EnPoint3(-30.0f + 60.0f * f32(i) / f32(INSTANCES), f32(i % 13) - 6.0f, f32(i % 5));
        EnInstancingUtilities::PackInstanceTransform(k, &kSource[size_t(i) * 12]);
    }
    EnBound kBound(EnPoint3(0, 0, 0), 0.5f);
    f32 afPlanes[6][4];
    std::memcpy(afPlanes, CULL_PLANES, sizeof afPlanes);
    std::atomic<u32> kCounter{0};
    EnPointer<EnSluiceTask> spTask = EnSluiceTask::Create(5, 2);
    EnInstanceCullingKernel kKernel;
    spTask->SetKernel(&kKernel);
    EnInstanceCullingKernel::SplitTask(spTask, INSTANCES, EnSluiceScheduler::Get()->GetWorkerCount());
    EnSluiceStream kOut(kVisible.data(), 48, INSTANCES, false), kScratchStream(kScratch.data(), 48, INSTANCES, false);
    EnSluiceStream kIn(kSource.data(), 48, INSTANCES, false), kBoundStream(&kBound, 16, 1, true),
        kPlaneStream(afPlanes, 16, 6, true), kCounterStream(&kCounter, 4, 1, true),
        kScaleStream(kScales.data(), 4, INSTANCES, false);
    spTask->AddOutput(&kOut);
    spTask->AddOutput(&kScratchStream);
    for (EnSluiceStream* pk : {&kIn, &kBoundStream, &kPlaneStream, &kCounterStream, &kScaleStream})
        spTask->AddInput(pk);
    EnSluiceTaskGroupMap kMap(64, 1, 3);
    const u32 uKey = EnSluiceMakeGroupKey(0x8030, 0x8040);
    f64 fPool = 0.0, fPlain = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        kCounter.store(0);
        EnSluiceBatch* pkBatch = kMap.AddTask(spTask, uKey, false);
        kMap.CompleteGroups(uKey, EnSluiceTaskGroupMap::EXACT);
        if (pkBatch) {
            EnSluiceScheduler::Get()->Wait(pkBatch, EnSluiceScheduler::WAIT_FOREVER);
            pkBatch->Release();
        }
        const auto t1 = std::chrono::steady_clock::now();
        u32 v = 0;
        for (u32 i = 0; i < INSTANCES; ++i) {
            const f32* p = &kSource[size_t(i) * 12];
            // The same placed sphere as the kernel: centre at the translation, radius by the scale.
            const EnPoint3 c(p[3], p[7], p[11]);
            const f32 r = kBound.m_fRadius * kScales[i];
            bool bIn = true;
            for (const auto& kPlane : CULL_PLANES)
                bIn &= kPlane[0] * c.m_fX + kPlane[1] * c.m_fY + kPlane[2] * c.m_fZ - kPlane[3] > -r;
            if (bIn)
                std::memcpy(&kPlain[size_t(v++) * 12], p, 48);
        }
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(kPlain.data());
        benchmark::DoNotOptimize(v);
        fPool += std::chrono::duration<f64>(t1 - t0).count();
        fPlain += std::chrono::duration<f64>(t2 - t1).count();
    }
    state.counters["pool_ms"] = 1000.0 * fPool / f64(state.iterations());
    state.counters["plain_ms"] = 1000.0 * fPlain / f64(state.iterations());
    state.counters["ratio"] = fPlain > 0.0 ? fPool / fPlain : 0.0;
    state.counters["visible"] = kCounter.load();
}
BENCHMARK(BM_InstanceCullingAgainstAPlainLoop)->Unit(benchmark::kMicrosecond);
} // namespace
