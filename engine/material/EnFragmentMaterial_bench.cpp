// EnFragmentMaterial_bench: 100,000 shader look-ups of a cached and of a known-failed descriptor beside 100,000
// std::unordered_map look-ups of the same five-word keys (identifier and four words), the reference; also each
// alternating with a second descriptor, so that every look-up reads its bucket.
#include "engine/material/EnFragmentMaterial.h"
#include "engine/material/EnMaterialSDM.h"
#include "tests/EnTestEngineScope.h"
#include "tests/EnTestFragmentShader.h"

#include <benchmark/benchmark.h>

#include <array>
#include <unordered_map>

namespace
{
constexpr u32 LOOKUPS = 100000;

// One pass without programs: the shader is made without compiling anything.
class BenchMaterial : public EnFragmentMaterial
{
public:
    BenchMaterial() : EnFragmentMaterial(nullptr, EnFixedString("BenchMaterial"), 1, 0, 1, false) {}
    u32 GenerateShaderDescArray(EnMaterialDescriptor* pkDescriptor, RenderPassDescriptor*, u32,
                                u32& uPassCount) override
    {
        uPassCount = 1;
        return pkDescriptor->GetWords()[3] == 0 ? 0 : 5;
    }
    EnShader* CreateShader(EnMaterialDescriptor* pkDescriptor) override
    {
        return new EnTestFragmentShader(pkDescriptor);
    }
    bool InitializeShader(EnShader*, EnMaterialDescriptor*, RenderPassDescriptor*, u32) override { return true; }
};

EnMaterialDescriptor* Descriptor(u32 uLast)
{
    EnMaterialDescriptor* pk = new EnMaterialDescriptor(4);
    pk->SetIdentifier(EnFixedString("BenchDescriptor"));
    const u32 auWords[4] = {0x12345678, 0x9ABCDEF0, 0x0F0F0F0F, uLast};
    for (u32 i = 0; i < 4; ++i)
        pk->GetWords()[i] = auWords[i];
    return pk;
}

void LookUp(benchmark::State& kState, u32 uLast, bool bAlternate = false)
{
    EnTestEngineScope kEngine;
    EnMaterialSDM::Init();
    {
        EnPointer<BenchMaterial> spMaterial = new BenchMaterial();
        // Fills the caches with other descriptors, as a running game has them.
        for (u32 i = 0; i < 200; ++i) {
            EnPointer<EnMaterialDescriptor> spOther = Descriptor(0);
            spOther->GetWords()[0] = i;
            spOther->GetWords()[3] = i & 1;
            spMaterial->GetShader(spOther);
        }
        EnPointer<EnMaterialDescriptor> spDescriptor = Descriptor(uLast);
        spMaterial->GetShader(spDescriptor);
        // Alternating with another cached descriptor, no look-up repeats the one before: each reads its bucket.
        EnPointer<EnMaterialDescriptor> spSecond = Descriptor(uLast);
        spSecond->GetWords()[1] = bAlternate ? 0x13579BDF : spSecond->GetWords()[1];
        spMaterial->GetShader(spSecond);
        EnMaterialDescriptor* apkDescriptors[2] = {spDescriptor, bAlternate ? spSecond.Get() : spDescriptor.Get()};
        for (auto _ : kState)
            for (u32 i = 0; i < LOOKUPS; ++i)
                benchmark::DoNotOptimize(spMaterial->GetShader(apkDescriptors[i & 1]));
    }
    EnMaterialSDM::Shutdown();
}

void GetShaderCached(benchmark::State& kState) { LookUp(kState, 0); }
void GetShaderKnownFailed(benchmark::State& kState) { LookUp(kState, 1); }
void GetShaderCachedAlternating(benchmark::State& kState) { LookUp(kState, 0, true); }
void GetShaderKnownFailedAlternating(benchmark::State& kState) { LookUp(kState, 1, true); }

struct KeyHash
{
    size_t operator()(const std::array<u32, 5>& k) const
    {
        size_t h = 0;
        for (u32 u : k)
            h = h * 33 + u;
        return h;
    }
};

void UnorderedMapReference(benchmark::State& kState)
{
    std::unordered_map<std::array<u32, 5>, int, KeyHash> kMap;
    for (u32 i = 0; i < 200; ++i)
        kMap[{0xBE11, i, 0x9ABCDEF0, 0x0F0F0F0F, i & 1}] = int(i);
    const std::array<u32, 5> kKey{0xBE11, 0x12345678, 0x9ABCDEF0, 0x0F0F0F0F, 0};
    kMap[kKey] = 1;
    for (auto _ : kState)
        for (u32 i = 0; i < LOOKUPS; ++i)
            benchmark::DoNotOptimize(kMap.find(kKey));
}
} // namespace

BENCHMARK(GetShaderCached)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetShaderKnownFailed)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetShaderCachedAlternating)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetShaderKnownFailedAlternating)->Unit(benchmark::kMicrosecond);
BENCHMARK(UnorderedMapReference)->Unit(benchmark::kMicrosecond);
