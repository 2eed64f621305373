// EnString_bench: 100,000 short texts appended to one engine text, beside std::string::append of the same texts.
#include "engine/main/EnString.h"
#include "tests/EnTestEngineScope.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
const std::vector<std::string>& Pieces()
{
    static const std::vector<std::string> s_kPieces = [] {
        std::vector<std::string> k;
        for (int i = 0; i < 100000; ++i)
            k.push_back("    float4 v" + std::to_string(i % 977) + ";\n");
        return k;
    }();
    return s_kPieces;
}

void EnStringAppend(benchmark::State& state)
{
    EnTestEngineScope kEngine;
    const std::vector<std::string>& kPieces = Pieces();
    for (auto _ : state) {
        EnString k = EnString::EnStringWithCapacity(1024);
        for (const std::string& kPiece : kPieces)
            k += kPiece.c_str();
        benchmark::DoNotOptimize(k.GetText());
    }
}

void StdStringAppend(benchmark::State& state)
{
    const std::vector<std::string>& kPieces = Pieces();
    for (auto _ : state) {
        std::string k;
        k.reserve(1024);
        for (const std::string& kPiece : kPieces)
            k.append(kPiece.c_str());
        benchmark::DoNotOptimize(k.data());
    }
}
} // namespace

BENCHMARK(EnStringAppend)->Unit(benchmark::kMillisecond);
BENCHMARK(StdStringAppend)->Unit(benchmark::kMillisecond);
