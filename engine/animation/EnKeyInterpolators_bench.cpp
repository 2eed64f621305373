// EnKeyInterpolators_bench: 1,000 LINEAR rotation channels of 30 keys (30 bones of a 33-person match) played by their
// quaternion interpolators at 25 Hz over the sequence, against a plain loop over the same key arrays doing the same
// bracket search from the last index and EnQuaternion::Slerp. The goal: the interpolators at most 1.5x the loop.
#include "engine/animation/EnKeyInterpolators.h"
#include "tests/EnBenchEngineStart.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr u32 CHANNELS = 1000;
constexpr u32 KEYS = 30;
constexpr f32 LENGTH = 29.0f / 25.0f * 10.0f; // keys every 0.4 s
constexpr f32 STEP = 1.0f / 25.0f;

EnRotData* Channel(u32 c)
{
    auto* pd = new EnRotData;
    auto* pk = static_cast<EnRotKey*>(EnAnimationKey::GetCell(EnAnimationKey::ROTATION_KEY, EnAnimationKey::LINEAR)
                                          .m_pfnNewArray(KEYS));
    for (u32 i = 0; i < KEYS; ++i) {
        const f32 a = 0.01f * f32(c + 1) * f32(i);
        pk[i].m_fTime = LENGTH * f32(i) / f32(KEYS - 1);
        pk[i].m_kQuat = EnQuaternion(std::cos(a), 0.0f, std::sin(a), 0.0f);
    }
    pd->ReplaceKeys(pk, KEYS, EnAnimationKey::LINEAR);
    return pd;
}

void BM_RotationChannelsInterpolators(benchmark::State& state)
{
    EnBenchStartEngine();
    std::vector<EnPointer<EnQuaternionInterpolator>> kInterps;
    for (u32 c = 0; c < CHANNELS; ++c) {
        kInterps.emplace_back(new EnQuaternionInterpolator);
        kInterps.back()->SetData(Channel(c));
    }
    for (auto _ : state)
        for (f32 t = 0.0f; t < LENGTH; t += STEP)
            for (auto& sp : kInterps) {
                EnQuaternion q;
                benchmark::DoNotOptimize(sp->Update(t, nullptr, q));
                benchmark::DoNotOptimize(q);
            }
}

void BM_RotationChannelsPlainLoop(benchmark::State& state)
{
    EnBenchStartEngine();
    std::vector<EnPointer<EnRotData>> kData;
    std::vector<u32> kLast(CHANNELS, 0);
    for (u32 c = 0; c < CHANNELS; ++c)
        kData.emplace_back(Channel(c));
    for (auto _ : state)
        for (f32 t = 0.0f; t < LENGTH; t += STEP)
            for (u32 c = 0; c < CHANNELS; ++c) {
                const EnRotKey* pk = kData[c]->GetKeys();
                u32& i = kLast[c];
                if (pk[i].m_fTime > t)
                    i = 0;
                while (i + 2 < KEYS && pk[i + 1].m_fTime < t)
                    ++i;
                const f32 u = (t - pk[i].m_fTime) / (pk[i + 1].m_fTime - pk[i].m_fTime);
                EnQuaternion q = EnQuaternion::Slerp(u, pk[i].m_kQuat, pk[i + 1].m_kQuat);
                benchmark::DoNotOptimize(q);
            }
}
} // namespace

BENCHMARK(BM_RotationChannelsPlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotationChannelsInterpolators)->Unit(benchmark::kMillisecond);
