// EnBoundingVolumePairs_bench: 100,000 seeded random moving pairs of every class pair through EnBoundingVolume::Test
// and Find (table look-up and mirror rule) against direct calls of the same routines on the same pairs. The goal: the
// dispatch at most 1.2x the direct calls. The box-box find is also measured against the box-box test alone.
#include "engine/collision/EnCollisionData.h"
#include "engine/collision/EnPairTests.h"
#include "tests/EnBenchEngineStart.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr u32 PAIRS = 100000;

struct Pair
{
    std::unique_ptr<EnBoundingVolume> m_pkA;
    std::unique_ptr<EnBoundingVolume> m_pkB;
    EnPoint3 m_kVelocityA;
    EnPoint3 m_kVelocityB;
    EnBoundingVolume::TestFunction m_pfnTest = nullptr;
    EnBoundingVolume::FindFunction m_pfnFind = nullptr;
    // The direct routine takes the volumes in the other order.
    bool m_bMirrored = false;
};

std::vector<Pair>& Pairs()
{
    static std::vector<Pair> s_kPairs = [] {
        EnBenchStartEngine();
        EnCollisionSDM::Init();
        std::mt19937 rng(7);
        std::uniform_real_distribution<f32> kCoordinate(-4.0f, 4.0f);
        std::uniform_real_distribution<f32> kSize(0.2f, 1.5f);
        auto Point = [&]() { return EnPoint3(kCoordinate(rng), kCoordinate(rng), kCoordinate(rng)); };
        auto Volume = [&](i32 iType) -> EnBoundingVolume* {
            switch (iType) {
            case EnBoundingVolume::TYPE_SPHERE:
                return new EnSphereBV(Point(), kSize(rng));
            case EnBoundingVolume::TYPE_BOX: {
                EnBoxBV* pk = new EnBoxBV;
                pk->m_kCenter = Point();
                for (f32& f : pk->m_afExtent)
                    f = kSize(rng);
                return pk;
            }
            case EnBoundingVolume::TYPE_CAPSULE: {
                EnCapsuleBV* pk = new EnCapsuleBV;
                pk->m_kCenter = Point();
                pk->m_kAxis = Point();
                pk->m_kAxis.Normalize();
                pk->m_fExtent = 2.0f * kSize(rng);
                pk->SetRadius(kSize(rng));
                return pk;
            }
            case EnBoundingVolume::TYPE_UNION: {
                EnUnionBV* pk = new EnUnionBV;
                pk->AddBoundingVolume(new EnSphereBV(Point(), kSize(rng)));
                EnBoxBV* pkBox = new EnBoxBV;
                pkBox->m_kCenter = Point();
                pk->AddBoundingVolume(pkBox);
                return pk;
            }
            default: {
                EnHalfSpaceBV* pk = new EnHalfSpaceBV;
                EnPoint3 kNormal = Point();
                kNormal.Normalize();
                pk->m_kPlane = EnPlane(kNormal, kCoordinate(rng));
                return pk;
            }
            }
        };
        const i32 aiTypes[] = {EnBoundingVolume::TYPE_SPHERE, EnBoundingVolume::TYPE_BOX,
                               EnBoundingVolume::TYPE_CAPSULE, EnBoundingVolume::TYPE_UNION,
                               EnBoundingVolume::TYPE_HALFSPACE};
        std::vector<Pair> kPairs;
        while (kPairs.size() < PAIRS) {
            for (i32 iA : aiTypes)
                for (i32 iB : aiTypes) {
                    const i32 iCell = EnBoundingVolume::TYPE_COUNT * iA + iB;
                    const i32 iMirror = EnBoundingVolume::TYPE_COUNT * iB + iA;
                    Pair kPair;
                    kPair.m_bMirrored = !EnBoundingVolume::ms_apfnTestTable[iCell];
                    kPair.m_pfnTest = EnBoundingVolume::ms_apfnTestTable[kPair.m_bMirrored ? iMirror : iCell];
                    kPair.m_pfnFind = EnBoundingVolume::ms_apfnFindTable[kPair.m_bMirrored ? iMirror : iCell];
                    // Only the pairs whose routines both stand.
                    if (!kPair.m_pfnTest || !kPair.m_pfnFind)
                        continue;
                    kPair.m_pkA.reset(Volume(iA));
                    kPair.m_pkB.reset(Volume(iB));
                    kPair.m_kVelocityA = Point();
                    kPair.m_kVelocityB = Point();
                    kPairs.push_back(std::move(kPair));
                }
        }
        kPairs.resize(PAIRS);
        return kPairs;
    }();
    return s_kPairs;
}

void BM_PairsThroughTheDispatch(benchmark::State& state)
{
    std::vector<Pair>& kPairs = Pairs();
    for (auto _ : state) {
        u32 uHits = 0;
        for (Pair& k : kPairs) {
            f32 fTime = 0.0f;
            EnPoint3 kPoint, kNormalA, kNormalB;
            uHits += EnBoundingVolume::Test(1.0f, k.m_pkA.get(), k.m_kVelocityA, k.m_pkB.get(), k.m_kVelocityB);
            uHits += EnBoundingVolume::Find(1.0f, k.m_pkA.get(), k.m_kVelocityA, k.m_pkB.get(), k.m_kVelocityB, fTime,
                                            kPoint, true, kNormalA, kNormalB);
        }
        benchmark::DoNotOptimize(uHits);
    }
}
BENCHMARK(BM_PairsThroughTheDispatch)->Unit(benchmark::kMillisecond);

// The reference: the same routines called directly.
void BM_PairsByDirectCalls(benchmark::State& state)
{
    std::vector<Pair>& kPairs = Pairs();
    for (auto _ : state) {
        u32 uHits = 0;
        for (Pair& k : kPairs) {
            f32 fTime = 0.0f;
            EnPoint3 kPoint, kNormalA, kNormalB;
            if (k.m_bMirrored) {
                uHits += k.m_pfnTest(1.0f, k.m_pkB.get(), k.m_kVelocityB, k.m_pkA.get(), k.m_kVelocityA);
                uHits += k.m_pfnFind(1.0f, k.m_pkB.get(), k.m_kVelocityB, k.m_pkA.get(), k.m_kVelocityA, fTime, kPoint,
                                     true, kNormalB, kNormalA);
            } else {
                uHits += k.m_pfnTest(1.0f, k.m_pkA.get(), k.m_kVelocityA, k.m_pkB.get(), k.m_kVelocityB);
                uHits += k.m_pfnFind(1.0f, k.m_pkA.get(), k.m_kVelocityA, k.m_pkB.get(), k.m_kVelocityB, fTime, kPoint,
                                     true, kNormalA, kNormalB);
            }
        }
        benchmark::DoNotOptimize(uHits);
    }
}
BENCHMARK(BM_PairsByDirectCalls)->Unit(benchmark::kMillisecond);

// The box pairs alone: the find against the reference of the test.
template <bool FIND>
void BoxPairs(benchmark::State& state)
{
    std::vector<Pair>& kPairs = Pairs();
    for (auto _ : state) {
        u32 uHits = 0;
        for (Pair& k : kPairs) {
            if (k.m_pkA->Type() != EnBoundingVolume::TYPE_BOX || k.m_pkB->Type() != EnBoundingVolume::TYPE_BOX)
                continue;
            f32 fTime = 0.0f;
            EnPoint3 kPoint, kNormalA, kNormalB;
            uHits += FIND ? FindBoxBox(1.0f, k.m_pkA.get(), k.m_kVelocityA, k.m_pkB.get(), k.m_kVelocityB, fTime,
                                       kPoint, true, kNormalA, kNormalB)
                          : TestBoxBox(1.0f, k.m_pkA.get(), k.m_kVelocityA, k.m_pkB.get(), k.m_kVelocityB);
        }
        benchmark::DoNotOptimize(uHits);
    }
}
void BM_BoxBoxFind(benchmark::State& state) { BoxPairs<true>(state); }
void BM_BoxBoxTest(benchmark::State& state) { BoxPairs<false>(state); }
BENCHMARK(BM_BoxBoxFind)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoxBoxTest)->Unit(benchmark::kMicrosecond);
} // namespace
