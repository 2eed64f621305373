// ZrString benchmarks (run by hand): copies cost one atomic increment, appends stay amortised constant.
#include "core/ZrString.h"

#include <benchmark/benchmark.h>

static void BM_ZrStringCopy(benchmark::State& state)
{
    const ZrString8 source("a name of moderate length");
    for (auto _ : state) {
        ZrString8 copy(source);
        benchmark::DoNotOptimize(copy.m_pText);
    }
}
BENCHMARK(BM_ZrStringCopy);

// Time per appended unit should not grow with the final length.
static void BM_ZrStringAppendChar(benchmark::State& state)
{
    const u32 count = static_cast<u32>(state.range(0));
    for (auto _ : state) {
        ZrString8 s;
        for (u32 i = 0; i < count; ++i)
            s.AppendChar('x');
        benchmark::DoNotOptimize(s.m_pText);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ZrStringAppendChar)->Arg(1 << 8)->Arg(1 << 12)->Arg(1 << 16);
