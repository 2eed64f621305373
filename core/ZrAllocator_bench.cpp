// ZrAllocator_bench: the pools against the C heap: 16- and 64-byte pairs, a churn of 10,000 live small blocks,
// and four threads on separate pools with the locks in place.
#include "core/ZrAllocator.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace
{
struct ZrHeap
{
    static void* Alloc(u32 size) { return ZrAllocator::Alloc(size, 4); }
    static void Free(void* p) { ZrAllocator::Free(p); }
};

struct CHeap
{
    static void* Alloc(u32 size) { return std::malloc(size); }
    static void Free(void* p) { std::free(p); }
};

// range(1) = 1 keeps one block of the size alive meanwhile, as a running program does: the pool's page then stays
// in the pool. That steady-state pair is the one to hold against malloc. With 0 the pool is empty between pairs,
// and each pair takes a page and gives it back (a page whose last element is freed returns to its region), a cost
// malloc, which keeps freed chunks, never pays; it is kept to watch the page path.
template <typename Heap>
void Pair(benchmark::State& state)
{
    u32 size = static_cast<u32>(state.range(0));
    ZrAllocator::Start();
    void* resident = state.range(1) ? Heap::Alloc(size) : nullptr;
    for (auto _ : state) {
        void* p = Heap::Alloc(size);
        benchmark::DoNotOptimize(p);
        Heap::Free(p);
        benchmark::ClobberMemory();
    }
    if (resident)
        Heap::Free(resident);
}

// 10,000 live blocks of 4 to 256 bytes; each step frees a random one and allocates a new random size in its place.
template <typename Heap>
void Churn(benchmark::State& state)
{
    constexpr u32 LIVE = 10000;
    constexpr u32 STEPS = 1 << 16;
    ZrAllocator::Start();
    std::mt19937 rng(42);
    std::vector<u32> slots(STEPS), sizes(STEPS);
    for (u32 i = 0; i < STEPS; ++i) {
        slots[i] = rng() % LIVE;
        sizes[i] = 4 + rng() % 253;
    }
    std::vector<void*> live(LIVE);
    for (u32 i = 0; i < LIVE; ++i)
        live[i] = Heap::Alloc(sizes[i]);
    u32 step = 0;
    for (auto _ : state) {
        u32 slot = slots[step];
        Heap::Free(live[slot]);
        live[slot] = Heap::Alloc(sizes[step]);
        benchmark::DoNotOptimize(live[slot]);
        step = (step + 1) & (STEPS - 1);
    }
    for (void* p : live)
        Heap::Free(p);
}

void EnterThreadedMode(const benchmark::State&)
{
    ZrAllocator::Start();
    ZrAllocator::OnThreadMode(false);
}

void LeaveThreadedMode(const benchmark::State&)
{
    ZrAllocator::OnThreadMode(true);
}

// Each thread uses its own size class, so its own pool and pool lock; range(0) as Pair's range(1). A steady pair
// runs on the thread's own stack of elements and takes the pool lock only when the stack runs empty or full.
template <typename Heap>
void ThreadedPair(benchmark::State& state)
{
    u32 size = 16u * static_cast<u32>(state.thread_index() + 1);
    void* resident = state.range(0) ? Heap::Alloc(size) : nullptr;
    for (auto _ : state) {
        void* p = Heap::Alloc(size);
        benchmark::DoNotOptimize(p);
        Heap::Free(p);
        benchmark::ClobberMemory();
    }
    if (resident)
        Heap::Free(resident);
}
} // namespace

BENCHMARK_TEMPLATE(Pair, ZrHeap)->ArgsProduct({{16, 64}, {1, 0}});
BENCHMARK_TEMPLATE(Pair, CHeap)->ArgsProduct({{16, 64}, {1, 0}});
BENCHMARK_TEMPLATE(Churn, ZrHeap);
BENCHMARK_TEMPLATE(Churn, CHeap);
BENCHMARK_TEMPLATE(ThreadedPair, ZrHeap)->Arg(1)->Arg(0)->Threads(4)->Setup(EnterThreadedMode)->Teardown(LeaveThreadedMode)->UseRealTime();
BENCHMARK_TEMPLATE(ThreadedPair, CHeap)->Arg(1)->Arg(0)->Threads(4)->UseRealTime();
