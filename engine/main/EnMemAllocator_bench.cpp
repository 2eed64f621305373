// EnMemAllocator_bench: object allocate/release pairs of 16, 64 and 256 bytes through the front end, once over the
// game's adapter (the program's allocator) and once over the default block-pool allocator, beside malloc/free.
#include "core/ZrAllocator.h"
#include "engine/main/EnBlockPoolAllocator.h"
#include "engine/main/ZrEngineMemoryAdapter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
// range(1) = 1 keeps one block of the size alive meanwhile, as a running engine does, so the pair measured is the
// steady-state one.
template <typename Allocator>
void EnginePair(benchmark::State& state)
{
    ZrAllocator::Start();
    Allocator allocator;
    EnMemAllocator* previous = EnMemGetInstalledAllocator();
    EnMemInstallAllocator(&allocator);
    const size_t size = static_cast<size_t>(state.range(0));
    void* resident = state.range(1) ? EnMemNew(size) : nullptr;
    for (auto _ : state) {
        void* p = EnMemNew(size);
        benchmark::DoNotOptimize(p);
        EnMemDelete(p, size);
        benchmark::ClobberMemory();
    }
    EnMemDelete(resident, size);
    EnMemInstallAllocator(previous);
}

void MallocPair(benchmark::State& state)
{
    const size_t size = static_cast<size_t>(state.range(0));
    void* resident = state.range(1) ? std::malloc(size) : nullptr;
    for (auto _ : state) {
        void* p = std::malloc(size);
        benchmark::DoNotOptimize(p);
        std::free(p);
        benchmark::ClobberMemory();
    }
    std::free(resident);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int size : {16, 64, 256})
        b->Args({size, 1});
}
} // namespace

BENCHMARK(EnginePair<ZrEngineMemoryAdapter>)->Name("EnMemPair/GameAdapter")->Apply(Sizes);
BENCHMARK(EnginePair<EnBlockPoolAllocator>)->Name("EnMemPair/BlockPool")->Apply(Sizes);
BENCHMARK(MallocPair)->Name("EnMemPair/Malloc")->Apply(Sizes);
