// B-spline interpolator tests: poses beside spline channels, counts and sizes, the ends of the range, the caches,
// compact decoding, clones sharing one basis, and stream records.
#include "engine/animation/EnBSplineInterpolators.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
// Ten control points of each channel laid out one after another: translation (k, 2k, 3k) at handle 0, rotation
// (1, 0, 0, 0) at 30, scale k + 1 at 70, so that the last point of each is known.
struct EnBSplineFixture : ::testing::Test
{
    static constexpr u32 N = 10;
    EnTestEngineScope m_kEngine;
    EnPointer<EnBSplineData> m_spData = new EnBSplineData;
    EnPointer<EnBSplineBasisData> m_spBasis = new EnBSplineBasisData;

    EnBSplineFixture()
    {
        f32* pf = new f32[N * 8];
        for (u32 k = 0; k < N; ++k) {
            pf[k * 3 + 0] = f32(k), pf[k * 3 + 1] = f32(2 * k), pf[k * 3 + 2] = f32(3 * k);
            f32* pq = pf + 30 + k * 4;
            pq[0] = 1.0f, pq[1] = pq[2] = pq[3] = 0.0f;
            pf[70 + k] = f32(k + 1);
        }
        m_spData->SetControlPoints(pf, N * 8);
        // One compact channel of one dimension: -32767 ... +32767 over the ten points.
        i16* pi = new i16[N];
        for (u32 k = 0; k < N; ++k)
            pi[k] = i16(k == N - 1 ? 32767 : -32767);
        m_spData->SetCompactControlPoints(pi, N);
        m_spBasis->GetBasis().SetQuantity(i32(N));
    }
};
} // namespace

TEST_F(EnBSplineFixture, ATransformTakesThePoseWhereItHasNoHandleAndAnswersNothingWithNothingValid)
{
    EnPointer<EnBSplineTransformInterpolator> sp = new EnBSplineTransformInterpolator(m_spData, m_spBasis);
    sp->SetTimeRange(0.0f, 1.0f);
    EnQuatTransform kOut;
    EXPECT_FALSE(sp->Update(0.5f, nullptr, kOut));
    EXPECT_EQ(sp->GetLastTime(), -FLT_MAX);

    sp->SetControlHandle(30, 1);
    sp->SetPoseTranslate(EnPoint3(7, 8, 9));
    ASSERT_TRUE(sp->Update(0.5f, nullptr, kOut));
    EXPECT_EQ(kOut.GetTranslate(), EnPoint3(7, 8, 9));
    EXPECT_FALSE(kOut.IsScaleValid());
    EXPECT_NEAR(kOut.GetRotate().m_fW, 1.0f, 1e-3f);
    EXPECT_EQ(sp->GetLastTime(), 0.5f);
    EXPECT_TRUE(sp->GetChannelPosed(0));
    EXPECT_FALSE(sp->GetChannelPosed(1));
    EXPECT_FALSE(sp->GetChannelPosed(2));
}

TEST_F(EnBSplineFixture, CountsSizesDimensionsAndHandlesByChannel)
{
    EnPointer<EnBSplineTransformInterpolator> sp = new EnBSplineTransformInterpolator(m_spData, m_spBasis);
    EnPointer<EnBSplineCompTransformInterpolator> spComp = new EnBSplineCompTransformInterpolator(m_spData, m_spBasis);
    sp->SetControlHandle(30, 1);
    spComp->SetControlHandle(0, 1);
    EXPECT_EQ(sp->GetControlPointCount(0), 0u) << "the invalid handle has no points even with n = 10";
    EXPECT_EQ(sp->GetControlPointCount(1), N);
    EXPECT_EQ(sp->GetControlPointCount(3), 0u);
    EXPECT_EQ(sp->GetAllocatedSize(1), 160u);
    EXPECT_EQ(spComp->GetAllocatedSize(1), 80u);
    EXPECT_FALSE(sp->UsesCompactControlPoints());
    EXPECT_TRUE(spComp->UsesCompactControlPoints());
    const u32 auDims[4] = {3, 4, 1, 0};
    for (u16 c = 0; c < 4; ++c) {
        EXPECT_EQ(sp->GetDimension(c), auDims[c]) << c;
        EXPECT_EQ(sp->GetDegree(c), c < 3 ? 3u : 0u) << c;
    }
    EXPECT_EQ(sp->GetControlHandle(7), EnBSplineInterpolator::INVALID_HANDLE);
    sp->SetControlHandle(5, 7);
    EXPECT_EQ(sp->GetControlHandle(7), EnBSplineInterpolator::INVALID_HANDLE);
    EXPECT_EQ(spComp->GetOffset(3), FLT_MAX);
    EXPECT_EQ(spComp->GetHalfRange(0), FLT_MAX);

    EnPointer<EnBSplineColorInterpolator> spColor = new EnBSplineColorInterpolator(m_spData, m_spBasis);
    EXPECT_EQ(spColor->GetChannelCount(), 1u);
    EXPECT_EQ(spColor->GetDimension(0), 4u);
    EXPECT_EQ(spColor->GetDimension(1), 0u);
    EXPECT_TRUE(spColor->GetChannelPosed(0));
    spColor->SetControlHandle(30, 0);
    EXPECT_FALSE(spColor->GetChannelPosed(0));
    EXPECT_EQ(spColor->GetControlPointCount(0), N);
}

TEST_F(EnBSplineFixture, TheEndTimeGivesTheLastPointAndTimesOutsideTheRangeTheNearestEnd)
{
    EnPointer<EnBSplineTransformInterpolator> sp = new EnBSplineTransformInterpolator(m_spData, m_spBasis);
    sp->SetTimeRange(2.0f, 4.0f);
    sp->SetControlHandle(0, 0);
    sp->SetControlHandle(70, 2);
    const struct
    {
        f32 m_fTime;
        f32 m_fX, m_fScale;
    } cases[] = {{4.0f, 9.0f, 10.0f}, {2.0f, 0.0f, 1.0f}, {9.0f, 9.0f, 10.0f}, {-3.0f, 0.0f, 1.0f}};
    for (const auto& c : cases) {
        EnQuatTransform kOut;
        ASSERT_TRUE(sp->Update(c.m_fTime, nullptr, kOut)) << c.m_fTime;
        EXPECT_FLOAT_EQ(kOut.GetTranslate().m_fX, c.m_fX) << c.m_fTime;
        EXPECT_FLOAT_EQ(kOut.GetTranslate().m_fZ, 3.0f * c.m_fX) << c.m_fTime;
        EXPECT_FLOAT_EQ(kOut.GetScale(), c.m_fScale) << c.m_fTime;
        EXPECT_FALSE(kOut.IsRotateValid());
    }

    EnPointer<EnBSplineFloatInterpolator> spFloat = new EnBSplineFloatInterpolator(m_spData, m_spBasis);
    spFloat->SetTimeRange(0.0f, 1.0f);
    f32 f = -1.0f;
    // Without points the zero cache answers, and the answer is true.
    EXPECT_TRUE(spFloat->Update(0.5f, nullptr, f));
    EXPECT_EQ(f, 0.0f);
    spFloat->SetControlHandle(70, 0);
    ASSERT_TRUE(spFloat->Update(1.0f, nullptr, f));
    EXPECT_FLOAT_EQ(f, 10.0f);
}

TEST_F(EnBSplineFixture, ASecondUpdateAtTheSameTimeAnswersTheCache)
{
    EnPointer<EnBSplinePoint3Interpolator> sp = new EnBSplinePoint3Interpolator(m_spData, m_spBasis);
    sp->SetTimeRange(0.0f, 1.0f);
    sp->SetControlHandle(0, 0);
    EnPoint3 k1, k2;
    ASSERT_TRUE(sp->Update(0.5f, nullptr, k1));
    // Points changed under the interpolator show whether the second request read them.
    const_cast<f32*>(m_spData->GetControlPoints())[12] = 1000.0f;
    ASSERT_TRUE(sp->Update(0.5f, nullptr, k2));
    EXPECT_EQ(k1, k2);
    EXPECT_EQ(sp->GetCachedValue(), k1);
}

TEST_F(EnBSplineFixture, CompactChannelsDecodeByTheirOffsetAndHalfRange)
{
    EnPointer<EnBSplineCompFloatInterpolator> sp = new EnBSplineCompFloatInterpolator(m_spData, m_spBasis);
    sp->SetTimeRange(0.0f, 1.0f);
    sp->SetControlHandle(0, 0);
    sp->SetOffset(5.0f, 0);
    sp->SetHalfRange(2.0f, 0);
    f32 f = 0.0f;
    ASSERT_TRUE(sp->Update(1.0f, nullptr, f));
    EXPECT_FLOAT_EQ(f, 7.0f);
    ASSERT_TRUE(sp->Update(0.0f, nullptr, f));
    EXPECT_FLOAT_EQ(f, 3.0f);
}

TEST_F(EnBSplineFixture, NoSubRangesAndANeverSetRangeIsZero)
{
    EnPointer<EnBSplineTransformInterpolator> sp = new EnBSplineTransformInterpolator(m_spData, m_spBasis);
    EXPECT_EQ(sp->GetSequenceInterpolator(0.0f, 1.0f), nullptr);
    f32 fBegin = -1.0f, fEnd = -1.0f;
    sp->GetActiveTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.0f);
    EXPECT_EQ(fEnd, 0.0f);
    sp->SetTimeRange(1.5f, 3.0f);
    sp->GetActiveTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 1.5f);
    EXPECT_EQ(fEnd, 3.0f);
}

TEST_F(EnBSplineFixture, ClonesMadeTogetherShareOneBasisAndShareTheData)
{
    EnPointer<EnBSplineFloatInterpolator> spA = new EnBSplineFloatInterpolator(m_spData, m_spBasis);
    EnPointer<EnBSplineCompColorInterpolator> spB = new EnBSplineCompColorInterpolator(m_spData, m_spBasis);
    spB->SetOffset(1.0f, 0);
    EnCloningProcess kProcess;
    EnPointer<EnObject> spCloneA = spA->CreateClone(kProcess);
    EnPointer<EnObject> spCloneB = spB->CreateClone(kProcess);
    auto* pkA = EnDynamicCast<EnBSplineFloatInterpolator>(spCloneA.Get());
    auto* pkB = EnDynamicCast<EnBSplineCompColorInterpolator>(spCloneB.Get());
    ASSERT_TRUE(pkA && pkB);
    EXPECT_EQ(pkA->GetData(), m_spData.Get());
    EXPECT_NE(pkA->GetBasisData(), m_spBasis.Get());
    EXPECT_EQ(pkA->GetBasisData(), pkB->GetBasisData());
    EXPECT_EQ(pkB->GetOffset(0), 1.0f);
    EXPECT_TRUE(pkB->IsEqual(spB));
}

TEST_F(EnBSplineFixture, EachClassSavesAndLoadsItsRecord)
{
    EnPointer<EnBSplineCompTransformInterpolator> spT = new EnBSplineCompTransformInterpolator(m_spData, m_spBasis);
    spT->SetTimeRange(0.25f, 2.0f);
    spT->SetControlHandle(0, 2);
    spT->SetOffset(1.5f, 2);
    spT->SetHalfRange(0.5f, 2);
    spT->SetPoseTranslate(EnPoint3(1, 2, 3));
    EnPointer<EnBSplineCompPoint3Interpolator> spP = new EnBSplineCompPoint3Interpolator(m_spData, m_spBasis);
    spP->SetControlHandle(0, 0);
    spP->SetOffset(4.0f, 0);
    EnPointer<EnBSplineColorInterpolator> spC = new EnBSplineColorInterpolator(m_spData, m_spBasis);
    spC->SetControlHandle(30, 0);
    EnPointer<EnBSplineFloatInterpolator> spF = new EnBSplineFloatInterpolator(nullptr, nullptr);
    const std::vector<u8> kFile = EnSaveObjects({spT, spP, spC, spF});
    EnWriteFuzzSeed("bspline-interpolators", kFile);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile));
    ASSERT_EQ(kStream.GetObjectCount(), 4u);
    EnObject* apk[4] = {spT, spP, spC, spF};
    for (u32 i = 0; i < 4; ++i) {
        EnObject* pk = kStream.GetObjectAt(i);
        ASSERT_TRUE(pk) << i;
        EXPECT_EQ(pk->GetRTTI(), apk[i]->GetRTTI()) << i;
        EXPECT_TRUE(pk->IsEqual(apk[i])) << i;
    }
    auto* pkT = static_cast<EnBSplineCompTransformInterpolator*>(kStream.GetObjectAt(0));
    EXPECT_EQ(pkT->GetOffset(2), 1.5f);
    EXPECT_EQ(pkT->GetControlHandle(2), 0u);
    EXPECT_EQ(pkT->GetControlHandle(0), EnBSplineInterpolator::INVALID_HANDLE);
    EXPECT_EQ(pkT->GetStartTime(), 0.25f);
    // The transform's record: its pose as eight floats, then the three handles.
    EnBytes kRun;
    for (f32 f : {1.0f, 2.0f, 3.0f, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX})
        kRun.Put(f);
    kRun.Put(u32(0xFFFF)).Put(u32(0xFFFF)).Put(u32(0));
    for (f32 f : {FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX, 1.5f, 0.5f})
        kRun.Put(f);
    EXPECT_TRUE(EnContainsBytes(kFile, kRun));
    auto* pkF = static_cast<EnBSplineFloatInterpolator*>(kStream.GetObjectAt(3));
    EXPECT_EQ(pkF->GetData(), nullptr);
    EXPECT_EQ(pkF->GetBasisData(), nullptr);
    spT->SetOffset(1.25f, 2);
    EXPECT_FALSE(pkT->IsEqual(spT));
}
