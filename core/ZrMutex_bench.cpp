// ZrMutex benchmarks (by hand): uncontended lock/unlock, semaphore and lock-free stack round trips, and contention.
#include "core/ZrLockFreeStack.h"
#include "core/ZrMutex.h"
#include "core/ZrSemaphore.h"
#include "core/ZrThreadSystem.h"

#include <benchmark/benchmark.h>

namespace
{
// The free path should be one compare-and-swap each way, never the kernel.
void BM_MutexUncontended(benchmark::State& state)
{
    ZrMutex m;
    for (auto _ : state) {
        m.Lock();
        m.Unlock();
    }
}
BENCHMARK(BM_MutexUncontended);

void BM_SemaphoreReleaseAcquire(benchmark::State& state)
{
    ZrSemaphore s;
    for (auto _ : state) {
        s.Release(1);
        s.Acquire(0);
    }
}
BENCHMARK(BM_SemaphoreReleaseAcquire);

void BM_LockFreeStackPushPop(benchmark::State& state)
{
    ZrLockFreeStack stack;
    ZrLockFreeNode node{};
    for (auto _ : state) {
        stack.Push(&node);
        benchmark::DoNotOptimize(stack.Pop());
    }
}
BENCHMARK(BM_LockFreeStackPushPop);

ZrMutex s_kShared;
u64 s_uSharedCounter = 0;

void BM_MutexContended(benchmark::State& state)
{
    if (state.thread_index() == 0 && !ZrThreadSystem::IsRunning())
        ZrThreadSystem::Start();
    for (auto _ : state) {
        s_kShared.Lock();
        ++s_uSharedCounter;
        s_kShared.Unlock();
    }
}
BENCHMARK(BM_MutexContended)->Threads(1)->Threads(2)->Threads(4)->Threads(8);
} // namespace
