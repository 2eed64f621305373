// ZrSemaphore benchmarks (by hand): a small batch handed to a pool of sleeping workers, as the job pool does, against
// the standard library's counting semaphore. The process CPU time per batch shows what idle workers burn.
#include "core/ZrSemaphore.h"
#include "core/ZrThreadSystem.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <semaphore>
#include <thread>
#include <vector>

namespace
{
constexpr u32 WORKERS = 8;

struct OwnSemaphore
{
    ZrSemaphore m_kJobs;
    ZrSemaphore m_kDone;
    void Give(u32 n) { m_kJobs.Release(n); }
    void Take() { m_kJobs.AcquireWithoutSpin(); }
    void Finish() { m_kDone.Release(1); }
    void WaitDone() { m_kDone.Acquire(); }
};

struct StdSemaphore
{
    std::counting_semaphore<> m_kJobs{0};
    std::counting_semaphore<> m_kDone{0};
    void Give(u32 n) { m_kJobs.release(n); }
    void Take() { m_kJobs.acquire(); }
    void Finish() { m_kDone.release(1); }
    void WaitDone() { m_kDone.acquire(); }
};

// range(0) jobs per batch for WORKERS sleeping workers; each job is a few hundred nanoseconds of work. range(1)
// microseconds pass between batches (outside the timing), as a frame apart in the game, so that every worker is
// asleep when the next batch comes; 0 hands the batches over back to back.
template <typename Semaphores>
void BatchWake(benchmark::State& state)
{
    if (!ZrThreadSystem::IsRunning())
        ZrThreadSystem::Start();
    const u32 jobs = static_cast<u32>(state.range(0));
    const auto gap = std::chrono::microseconds(state.range(1));
    Semaphores s;
    std::atomic<bool> stop{false};
    std::atomic<u64> sink{0};
    std::vector<std::thread> workers;
    for (u32 i = 0; i < WORKERS; ++i)
        workers.emplace_back([&] {
            for (;;) {
                s.Take();
                if (stop.load(std::memory_order_relaxed))
                    return;
                u64 x = 1;
                for (u32 k = 0; k < 200; ++k)
                    x = x * 6364136223846793005ull + 1442695040888963407ull;
                sink.fetch_add(x, std::memory_order_relaxed);
                s.Finish();
            }
        });
    double cpuSeconds = 0;
    for (auto _ : state) {
        if (gap.count() != 0) {
            state.PauseTiming();
            std::this_thread::sleep_for(gap);
            state.ResumeTiming();
        }
        const std::clock_t cpuStart = std::clock();
        s.Give(jobs);
        for (u32 i = 0; i < jobs; ++i)
            s.WaitDone();
        cpuSeconds += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    }
    stop.store(true);
    s.Give(WORKERS);
    for (auto& t : workers)
        t.join();
    // Every thread's processor time per batch, the idle workers' spins and wake-ups included.
    state.counters["process_cpu_us"] = benchmark::Counter(cpuSeconds * 1e6 / static_cast<double>(state.iterations()));
}

void BM_SemaphoreBatchWake(benchmark::State& state)
{
    BatchWake<OwnSemaphore>(state);
}
BENCHMARK(BM_SemaphoreBatchWake)->ArgsProduct({{1, 2, 8}, {0, 1000}})->UseRealTime();

// Reference: the standard library's semaphore, which wakes one waiter per unit.
void BM_StdSemaphoreBatchWake(benchmark::State& state)
{
    BatchWake<StdSemaphore>(state);
}
BENCHMARK(BM_StdSemaphoreBatchWake)->ArgsProduct({{1, 2, 8}, {0, 1000}})->UseRealTime();
} // namespace
