// B-spline tests: the cubic basis at the ends and inside, its cache, compact decoding, channel values and streams.
#include "engine/animation/EnBSplineData.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

TEST(EnBSplineBasisTest, BasisValuesAndSpans)
{
    const struct
    {
        i32 m_iQuantity;
        f32 m_fU;
        i32 m_iMin;
        f32 m_afValues[4];
    } cases[] = {
        {4, 0.5f, 0, {0.125f, 0.375f, 0.375f, 0.125f}},
        {10, 1.0f, 6, {0.0f, 0.0f, 0.0f, 1.0f}},
        {10, 0.5f, 3, {1.0f / 48, 23.0f / 48, 23.0f / 48, 1.0f / 48}},
        {10, 0.0f, 0, {1.0f, 0.0f, 0.0f, 0.0f}},
        {5, 0.25f, 0, {0.125f, 0.59375f, 0.25f, 0.03125f}},
    };
    for (const auto& c : cases) {
        EnBSplineBasis kBasis;
        kBasis.SetQuantity(c.m_iQuantity);
        i32 iMin = -1, iMax = -1;
        kBasis.Compute(c.m_fU, iMin, iMax);
        EXPECT_EQ(iMin, c.m_iMin) << c.m_iQuantity << " " << c.m_fU;
        EXPECT_EQ(iMax, c.m_iMin + 3);
        f32 fSum = 0.0f;
        for (u32 j = 0; j < 4; ++j) {
            EXPECT_FLOAT_EQ(kBasis.GetValue(j), c.m_afValues[j]) << c.m_iQuantity << " " << c.m_fU << " " << j;
            fSum += kBasis.GetValue(j);
        }
        EXPECT_FLOAT_EQ(fSum, 1.0f);
    }
}

TEST(EnBSplineBasisTest, TheSameParameterAnswersFromTheCache)
{
    EnBSplineBasis kBasis;
    kBasis.SetQuantity(10);
    i32 iMin = 0, iMax = 0;
    kBasis.Compute(0.5f, iMin, iMax);
    // A changed quantity shows whether the second call recomputed.
    kBasis.SetQuantity(4);
    kBasis.Compute(0.5f, iMin, iMax);
    EXPECT_EQ(iMin, 3);
    EXPECT_FLOAT_EQ(kBasis.GetValue(0), 1.0f / 48);
}

TEST(EnBSplineDataTest, CompactDecodingChannelsAndStreams)
{
    EnTestEngineScope kEngine;
    EXPECT_NEAR(EnBSplineData::Decode(16384, 1.0f, 2.0f), 2.00003f, 1e-5f);
    EXPECT_EQ(EnBSplineData::Decode(-32767, 1.0f, 2.0f), -1.0f);
    EXPECT_EQ(EnBSplineData::Decode(0, 1.0f, 2.0f), 1.0f);

    // A point3 channel at handle 3 of four points (1, 2, 3) ... (4, 8, 12) behind three other floats.
    EnPointer<EnBSplineData> sp = new EnBSplineData;
    f32* pf = new f32[15];
    for (u32 i = 0; i < 3; ++i)
        pf[i] = 99.0f;
    for (u32 i = 0; i < 4; ++i)
        for (u32 k = 0; k < 3; ++k)
            pf[3 + i * 3 + k] = f32((i + 1) * (k + 1));
    sp->SetControlPoints(pf, 15);
    i16* pi = new i16[4]{0, 32767, -32767, 0};
    sp->SetCompactControlPoints(pi, 4);
    EnPointer<EnBSplineBasisData> spBasis = new EnBSplineBasisData;
    spBasis->GetBasis().SetQuantity(4);
    f32 af[3] = {};
    ASSERT_TRUE(sp->GetValueDegree3(0.5f, af, 3, spBasis, 3));
    EXPECT_FLOAT_EQ(af[0], 2.5f);
    EXPECT_FLOAT_EQ(af[2], 7.5f);
    ASSERT_TRUE(sp->GetCompactedValueDegree3(0.5f, af, 1, spBasis, 0, 1.0f, 2.0f));
    EXPECT_FLOAT_EQ(af[0], 1.0f);
    // Below 0, or a handle whose points run past the array: no value.
    af[0] = 42.0f;
    EXPECT_FALSE(sp->GetValueDegree3(-0.5f, af, 3, spBasis, 3));
    EXPECT_FALSE(sp->GetValueDegree3(0.5f, af, 3, spBasis, 4));
    EXPECT_FALSE(sp->GetCompactedValueDegree3(0.5f, af, 1, spBasis, 1, 1.0f, 2.0f));
    EXPECT_EQ(af[0], 42.0f);
    EXPECT_EQ(sp->GetControlPoint(3, 4, 3), nullptr);

    EnPointer<EnBSplineData> spEmpty = new EnBSplineData;
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({sp, spEmpty, spBasis})));
    auto* pkLoaded = EnDynamicCast<EnBSplineData>(kStream.GetObjectAt(0));
    auto* pkEmpty = EnDynamicCast<EnBSplineData>(kStream.GetObjectAt(1));
    auto* pkBasis = EnDynamicCast<EnBSplineBasisData>(kStream.GetObjectAt(2));
    ASSERT_TRUE(pkLoaded && pkEmpty && pkBasis);
    EXPECT_TRUE(pkLoaded->IsEqual(sp));
    EXPECT_EQ(pkLoaded->GetControlPoints()[14], 12.0f);
    EXPECT_EQ(pkLoaded->GetCompactControlPoints()[2], -32767);
    EXPECT_EQ(pkEmpty->GetControlPoints(), nullptr);
    EXPECT_EQ(pkEmpty->GetCompactControlPoints(), nullptr);
    EXPECT_EQ(pkBasis->GetBasis().GetQuantity(), 4);
    // A loaded basis answers -1 from its initial cache: indices 0 and 3, zero values.
    i32 iMin = -5, iMax = -5;
    pkBasis->GetBasis().Compute(-1.0f, iMin, iMax);
    EXPECT_EQ(iMin, 0);
    EXPECT_EQ(iMax, 3);
    EXPECT_EQ(pkBasis->GetBasis().GetValue(0), 0.0f);
}
