// Path interpolator tests: percentages by key times (clamped) and by arc length (wrapped), the last segment at 1,
// following with the follow axis, bank at the maximum curvature, the cache, and the stream record; the path
// evaluator's records against the interpolator (percentages wrap in both modes), its conversion and record.
#include "engine/animation/EnPathInterpolator.h"

#include "engine/animation/EnPathEvaluator.h"
#include "engine/animation/EnScratchPad.h"
#include "engine/animation/EnSequenceData.h"

#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Key = EnAnimationKey;

template <class KEY>
KEY* NewPathKeys(u32 eContent, u32 eType, u32 n)
{
    return static_cast<KEY*>(Key::GetCell(eContent, eType).m_pfnNewArray(n));
}

// A straight LINEAR path of three keys at key times 0, 0.25, 1 (as percentages): (0,0,0), (1,0,0), (4,0,0), so
// that arc length and key times disagree; the percentage runs linearly from 0 at time 0 to 1 at time 1.
struct EnPathFixture : ::testing::Test
{
    EnTestEngineScope m_kEngine;
    EnPointer<EnPosData> m_spPath = new EnPosData;
    EnPointer<EnFloatData> m_spPct = new EnFloatData;

    EnPathFixture()
    {
        auto* pk = NewPathKeys<EnPosKey>(Key::POINT3_KEY, Key::LINEAR, 3);
        const f32 afTime[3] = {0.0f, 0.25f, 1.0f}, afX[3] = {0.0f, 1.0f, 4.0f};
        for (u32 i = 0; i < 3; ++i)
            pk[i].m_fTime = afTime[i], pk[i].m_kValue = EnPoint3(afX[i], 0.0f, 0.0f);
        m_spPath->ReplaceKeys(pk, 3, Key::LINEAR);
        SetPercentage(0.0f, 1.0f);
    }
    void SetPercentage(f32 f0, f32 f1)
    {
        auto* pk = NewPathKeys<EnFloatKey>(Key::FLOAT_KEY, Key::LINEAR, 2);
        pk[0].m_fTime = 0.0f, pk[0].m_fValue = f0;
        pk[1].m_fTime = 1.0f, pk[1].m_fValue = f1;
        m_spPct->ReplaceKeys(pk, 2, Key::LINEAR);
    }
    f32 XAt(EnPathInterpolator& k, f32 fTime)
    {
        EnQuatTransform kValue;
        EXPECT_TRUE(k.Update(fTime, nullptr, kValue)) << fTime;
        return kValue.GetTranslate().m_fX;
    }
};
} // namespace

TEST_F(EnPathFixture, KeyTimesReadAsPercentagesClampAtTheEnds)
{
    EnPointer<EnPathInterpolator> sp = new EnPathInterpolator(m_spPath, m_spPct);
    EXPECT_FLOAT_EQ(XAt(*sp, 0.25f), 1.0f);
    EXPECT_FLOAT_EQ(XAt(*sp, 0.625f), 2.5f);
    EXPECT_FLOAT_EQ(XAt(*sp, 1.0f), 4.0f);
    u32 i = 9;
    f32 t = -1.0f;
    for (f32 p : {1.25f, 1.0f}) {
        sp->FindSegment(p, i, t);
        EXPECT_EQ(i, 1u) << p;
        EXPECT_EQ(t, 1.0f) << p;
    }
    sp->FindSegment(-0.25f, i, t);
    EXPECT_EQ(i, 0u);
    EXPECT_EQ(t, 0.0f);
    EnQuatTransform k;
    EXPECT_TRUE(sp->Update(0.5f, nullptr, k));
    EXPECT_FALSE(k.IsRotateValid()) << "no rotation without following";
    EXPECT_FALSE(k.IsScaleValid());
}

TEST_F(EnPathFixture, ConstantVelocityGoesByArcLengthAndWrapsOutsideTheRange)
{
    EnPointer<EnPathInterpolator> sp = new EnPathInterpolator(m_spPath, m_spPct);
    sp->SetFlags(u16(sp->GetFlags() | EnPathInterpolator::FLAG_CONSTANT_VELOCITY));
    // Half the time is half of the length 4.
    EXPECT_NEAR(XAt(*sp, 0.5f), 2.0f, 1e-3f);
    EXPECT_NEAR(sp->GetTotalLength(), 4.0f, 1e-4f);
    const struct
    {
        f32 m_fPct, m_fX;
    } cases[] = {{1.25f, 1.0f}, {0.25f, 1.0f}, {-0.25f, 3.0f}, {0.75f, 3.0f}, {1.0f, 4.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        u32 i = 0;
        f32 t = 0.0f;
        sp->FindSegment(c.m_fPct, i, t);
        const f32 x = i == 0 ? t : 1.0f + 3.0f * t;
        EXPECT_NEAR(x, c.m_fX, 1e-3f) << c.m_fPct;
        if (c.m_fPct == 1.0f) {
            EXPECT_EQ(i, 1u);
            EXPECT_EQ(t, 1.0f);
        }
    }
}

TEST_F(EnPathFixture, FollowingTurnsTheFollowAxisAlongThePath)
{
    for (u16 uAxis : {0, 1, 2}) {
        EnPointer<EnPathInterpolator> sp = new EnPathInterpolator(m_spPath, m_spPct);
        sp->SetFlags(u16(sp->GetFlags() | EnPathInterpolator::FLAG_FOLLOW));
        sp->SetFollowAxis(uAxis);
        EnQuatTransform k;
        ASSERT_TRUE(sp->Update(0.5f, nullptr, k));
        ASSERT_TRUE(k.IsRotateValid());
        EnPoint3 kAxis(0, 0, 0);
        (&kAxis.m_fX)[uAxis] = 1.0f;
        const EnPoint3 kTurned = k.GetRotate().ToRotation() * kAxis;
        EXPECT_NEAR(kTurned.m_fX, 1.0f, 1e-5f) << uAxis;
        EXPECT_NEAR(kTurned.m_fY, 0.0f, 1e-5f) << uAxis;
        EXPECT_NEAR(kTurned.m_fZ, 0.0f, 1e-5f) << uAxis;
    }
}

TEST_F(EnPathFixture, TheBankAtTheMaximumCurvatureIsTheMaximumAngle)
{
    // The straight path's curvature is its maximum curvature, 0: the full angle, turned about the tangent.
    EnPointer<EnPathInterpolator> sp = new EnPathInterpolator(m_spPath, m_spPct);
    sp->SetFlags(u16(sp->GetFlags() | EnPathInterpolator::FLAG_FOLLOW | EnPathInterpolator::FLAG_BANK));
    sp->SetBank(1, 0.5f);
    EnQuatTransform k;
    ASSERT_TRUE(sp->Update(0.5f, nullptr, k));
    const EnMatrix3 kM = k.GetRotate().ToRotation();
    const EnPoint3 kX = kM * EnPoint3(1, 0, 0), kY = kM * EnPoint3(0, 1, 0);
    EXPECT_NEAR(kX.m_fX, 1.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(kY.m_fZ), std::sin(0.5f), 1e-4f);
}

TEST_F(EnPathFixture, TheSameTimeAnswersTheCacheAndNoDataNothing)
{
    EnPointer<EnPathInterpolator> sp = new EnPathInterpolator(m_spPath, m_spPct);
    EXPECT_FLOAT_EQ(XAt(*sp, 0.625f), 2.5f);
    SetPercentage(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(XAt(*sp, 0.625f), 2.5f) << "recomputed";
    EnPointer<EnPathInterpolator> spEmpty = new EnPathInterpolator;
    EnQuatTransform k;
    EXPECT_FALSE(spEmpty->Update(0.0f, nullptr, k));
    f32 b = -1.0f, e = -1.0f;
    spEmpty->GetActiveTimeRange(b, e);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(e, 0.0f);
    sp->GetActiveTimeRange(b, e);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(e, 1.0f);
    EXPECT_EQ(sp->GetKeyCount(0), 3u);
    EXPECT_EQ(sp->GetKeyCount(1), 2u);
    EXPECT_EQ(sp->GetKeyCount(2), 0u);
}

TEST_F(EnPathFixture, TheRecordLoadsBackWithItsTableRebuilt)
{
    EnPointer<EnPathInterpolator> sp = new EnPathInterpolator(m_spPath, m_spPct);
    sp->SetFlags(u16(EnPathInterpolator::FLAG_OPEN | EnPathInterpolator::FLAG_CONSTANT_VELOCITY |
                     EnPathInterpolator::FLAG_FOLLOW));
    sp->SetBank(-1, 0.25f);
    sp->SetSmoothing(0.1f);
    sp->SetFollowAxis(2);
    sp->BuildArcLengthTable();
    const std::vector<u8> kFile = EnSaveObjects({sp});
    EnWriteFuzzSeed("path-interpolator", kFile);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile));
    auto* pk = EnDynamicCast<EnPathInterpolator>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pk);
    EXPECT_NEAR(pk->GetTotalLength(), 4.0f, 1e-4f);
    EXPECT_TRUE(pk->IsEqual(sp));
    EXPECT_EQ(pk->GetFollowAxis(), 2u);
    EnPointer<EnObject> spClone = sp->Clone();
    auto* pkClone = static_cast<EnPathInterpolator*>(spClone.Get());
    EXPECT_TRUE(pkClone->IsEqual(sp));
    EXPECT_EQ(pkClone->GetTotalLength(), sp->GetTotalLength());
}

namespace
{
// Both channels' records of a path evaluator over one shared fill data.
struct PathRecords
{
    std::vector<u64> m_kFill;
    alignas(16) u8 m_aaSegments[2][128] = {};
    EnEvaluatorSPData m_akRecord[2];
    u32 m_uMade = 0;
    const EnEvaluator* m_pkEvaluator = nullptr;

    explicit PathRecords(const EnEvaluator& e) : m_pkEvaluator(&e)
    {
        for (u32 c = 0; c < 2; ++c) {
            u32 uFill = 0, uBlock = 0;
            bool bShared = false;
            EnBSplineBasisData* pkBasis = nullptr;
            if (!e.GetChannelScratchPadInfo(c, false, nullptr, uFill, bShared, uBlock, pkBasis))
                continue;
            EXPECT_TRUE(bShared);
            EXPECT_EQ(uBlock, c == 0 ? u32(EnScratchPad::SCRATCH_BLOCK_POINT3_CUBIC)
                                     : u32(EnScratchPad::SCRATCH_BLOCK_ROTATION_SLERP));
            if (m_kFill.empty())
                m_kFill.assign(uFill / 8 + 1, 0);
            EnEvaluatorSPData& r = m_akRecord[c];
            r.m_pkEvaluator = const_cast<EnEvaluator*>(&e);
            r.m_ucChannel = u8(c);
            r.m_pvFillData = m_kFill.data();
            r.m_pvSegment = m_aaSegments[c];
            EXPECT_TRUE(e.InitChannelScratchPadData(c, &r, nullptr, m_uMade == 0, nullptr, EnPoseBufferHandle(8, 0)));
            ++m_uMade;
        }
    }
    ~PathRecords()
    {
        for (u32 c = 0; c < m_uMade; ++c)
            m_pkEvaluator->ShutdownChannelScratchPadData(c, &m_akRecord[c]);
    }
};
} // namespace

TEST_F(EnPathFixture, TheEvaluatorsRecordsFollowTheInterpolatorAndWrapPercentagesInBothModes)
{
    for (bool bConstant : {false, true}) {
        SCOPED_TRACE(bConstant ? "constant velocity" : "key times as percentages");
        const u16 uFlags = u16(EnPathInterpolator::FLAG_OPEN | EnPathInterpolator::FLAG_FOLLOW |
                               (bConstant ? EnPathInterpolator::FLAG_CONSTANT_VELOCITY : 0));
        EnPointer<EnPathEvaluator> sp = new EnPathEvaluator(m_spPath, m_spPct);
        EXPECT_EQ(sp->GetChannelType(1), EnEvaluator::EVAL_CHANNEL_NONE) << "no rotation without following";
        sp->SetPathFlags(uFlags);
        sp->SetFollowAxis(1);
        EXPECT_EQ(sp->GetChannelType(0), EnEvaluator::EVAL_CHANNEL_POINT3);
        EXPECT_EQ(sp->GetChannelType(1), EnEvaluator::EVAL_CHANNEL_ROTATION);
        EXPECT_EQ(sp->GetChannelType(2), EnEvaluator::EVAL_CHANNEL_NONE);
        EnPointer<EnPathInterpolator> spI = new EnPathInterpolator(m_spPath, m_spPct);
        spI->SetFlags(uFlags);
        spI->SetFollowAxis(1);
        PathRecords k(*sp);
        ASSERT_EQ(k.m_uMade, 2u);
        for (f32 t : {0.0f, 0.3f, 0.625f, 1.0f}) {
            SCOPED_TRACE(t);
            EnQuatTransform kExpected;
            ASSERT_TRUE(spI->Update(t, nullptr, kExpected));
            f32 afPos[3] = {}, afRot[4] = {};
            ASSERT_TRUE(sp->UpdateChannel(t, 0, &k.m_akRecord[0], afPos));
            ASSERT_TRUE(sp->UpdateChannel(t, 1, &k.m_akRecord[1], afRot));
            EXPECT_NEAR(afPos[0], kExpected.GetTranslate().m_fX, 1e-4f);
            // Follow axis 1: local y along the path (+x).
            const EnPoint3 kY = EnQuaternion(afRot[0], afRot[1], afRot[2], afRot[3]).ToRotation() * EnPoint3(0, 1, 0);
            EXPECT_NEAR(kY.m_fX, 1.0f, 1e-5f);
            EXPECT_EQ(k.m_akRecord[0].m_fStartTime, t) << "valid at the computed time only";
            EXPECT_EQ(k.m_akRecord[0].m_fEndTime, t);
        }
        // A percentage of 1.25 behaves like 0.25 in both modes (the interpolator clamps it by key times).
        SetPercentage(1.25f, 1.25f);
        EnPointer<EnPathEvaluator> spWrapped = new EnPathEvaluator(m_spPath, m_spPct);
        spWrapped->SetPathFlags(uFlags);
        PathRecords kWrapped(*spWrapped);
        f32 afPos[3] = {};
        ASSERT_TRUE(spWrapped->UpdateChannel(0.5f, 0, &kWrapped.m_akRecord[0], afPos));
        EXPECT_NEAR(afPos[0], 1.0f, 1e-3f) << "a quarter: x = 1 by key times and by arc length";
        SetPercentage(0.0f, 1.0f);
    }
}

TEST_F(EnPathFixture, AnOlderPathChannelConvertsSharingItsCurvesAndTheEvaluatorsRecordLoadsBack)
{
    EnPointer<EnPathInterpolator> spI = new EnPathInterpolator(m_spPath, m_spPct);
    spI->SetFlags(u16(EnPathInterpolator::FLAG_CONSTANT_VELOCITY | EnPathInterpolator::FLAG_FOLLOW |
                      EnPathInterpolator::FLAG_BANK));
    spI->SetBank(-1, 0.25f);
    spI->SetSmoothing(0.1f);
    spI->SetFollowAxis(2);
    const EnEvaluator::IDTag kTag(EnFixedString("Cart"), EnFixedString(), EnFixedString("EnTransformController"),
                                  EnFixedString(), EnFixedString());
    EnPointer<EnEvaluator> sp = EnSequenceData::ConvertOlderInterpolator(spI, kTag, true);
    auto* pk = EnDynamicCast<EnPathEvaluator>(sp.Get());
    ASSERT_TRUE(pk);
    EXPECT_EQ(pk->GetPathData(), m_spPath.Get()) << "shared, not copied";
    EXPECT_EQ(pk->GetPctData(), m_spPct.Get());
    EXPECT_EQ(pk->GetPathFlags(), u16(EnPathInterpolator::FLAG_BUILD_TABLE | EnPathInterpolator::FLAG_OPEN |
                                      EnPathInterpolator::FLAG_CONSTANT_VELOCITY | EnPathInterpolator::FLAG_FOLLOW |
                                      EnPathInterpolator::FLAG_BANK))
        << "bits 2 to 6 copied onto the evaluator's own 0 and 1";
    EXPECT_EQ(pk->GetFollowAxis(), 2u);
    EXPECT_STREQ(pk->GetIDTag().GetString(0).GetString(), "Cart");
    f32 b = -1.0f, e = -1.0f;
    pk->GetActiveTimeRange(b, e);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(e, 1.0f);

    const std::vector<u8> kFile = EnSaveObjects({pk});
    EnWriteFuzzSeed("path-evaluator", kFile);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    EXPECT_TRUE(pk->IsEqual(kStream.GetObjectAt(0)));
    EnPointer<EnObject> spClone = pk->Clone();
    EXPECT_TRUE(pk->IsEqual(spClone));

    EnPointer<EnPathInterpolator> spNoData = new EnPathInterpolator(m_spPath, nullptr);
    EXPECT_EQ(EnSequenceData::ConvertOlderInterpolator(spNoData, kTag, true), nullptr) << "no percentage data";
}
