// Path interpolator tests: percentages by key times (clamped) and by arc length (wrapped), the last segment at 1,
// following with the follow axis, bank at the maximum curvature, the cache, and the stream record.
#include "engine/animation/EnPathInterpolator.h"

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
