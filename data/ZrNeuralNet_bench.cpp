// ZrNeuralNet benchmark: a recurrent step of 30 fully linked one-neuron modules against the same arithmetic on plain
// float arrays; the step should stay within 20 times the plain loop.
#include "data/ZrNeuralNet.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr u32 NEURAL_BENCH_MODULES = 30;

void BM_NeuralRecurrentStep(benchmark::State& state)
{
    ZrNeuralNetRecurrent net;
    for (u32 i = 0; i < NEURAL_BENCH_MODULES; ++i)
        net.AddModule(i, ZrNeuralNew<ZrNeuralModuleStandard>(ZrNeuralNew<ZrNeuralActivationLogistic>()));
    for (u32 from = 0; from < NEURAL_BENCH_MODULES; ++from) {
        for (u32 to = 0; to < NEURAL_BENCH_MODULES; ++to) {
            auto* link = ZrNeuralNew<ZrNeuralLinkStandard>(net.GetModule(from), net.GetModule(to));
            link->SetWeight(0, 0, f32((from * 7 + to * 3) % 11) / 11.0f - 0.5f);
            net.AddLink(from, to, link);
        }
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(net.Step(0.5f));
}
BENCHMARK(BM_NeuralRecurrentStep);

void BM_NeuralPlainLoop(benchmark::State& state)
{
    constexpr u32 n = NEURAL_BENCH_MODULES;
    f32 weights[n][n];
    f32 states[n] = {};
    f32 next[n];
    for (u32 from = 0; from < n; ++from)
        for (u32 to = 0; to < n; ++to)
            weights[to][from] = f32((from * 7 + to * 3) % 11) / 11.0f - 0.5f;
    for (auto _ : state) {
        f32 sum = 0.0f;
        for (u32 to = 0; to < n; ++to) {
            f32 input = 0.0f;
            for (u32 from = 0; from < n; ++from)
                input += weights[to][from] * states[from];
            next[to] = f32(1.0 / (1.0 + std::exp(-double(input))));
        }
        for (u32 i = 0; i < n; ++i) {
            sum += std::fabs(next[i] - states[i]);
            states[i] = 0.5f * next[i] + 0.5f * states[i];
        }
        benchmark::DoNotOptimize(sum / f32(n));
    }
}
BENCHMARK(BM_NeuralPlainLoop);
} // namespace
