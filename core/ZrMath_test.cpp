// ZrMath tests: tolerant comparisons, clamping, the arc tangents, the fast square root and ln Gamma.
#include "core/ZrMath.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ZrMath, TolerantComparisons)
{
    const f32 eps = ZrMath::EPSILON;
    EXPECT_TRUE(FloatNearlyEqual(1.0f, 1.0f));
    EXPECT_TRUE(FloatNearlyEqual(0.0f, eps * 0.5f));
    EXPECT_FALSE(FloatNearlyEqual(0.0f, eps)); // the bound is strict
    EXPECT_FALSE(FloatNearlyEqual(eps, 0.0f));
    EXPECT_TRUE(ZrMath::IsGreater(eps, 0.0f));
    EXPECT_FALSE(ZrMath::IsGreater(eps * 0.5f, 0.0f));
    EXPECT_TRUE(ZrMath::IsLess(0.0f, eps));
    EXPECT_FALSE(ZrMath::IsLess(0.0f, eps * 0.5f));
}

TEST(ZrMath, ClampTestsTheUpperBoundFirst)
{
    EXPECT_EQ(ZrMath::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(ZrMath::Clamp(-5.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(ZrMath::Clamp(0.5f, 0.0f, 1.0f), 0.5f);
    EXPECT_EQ(ZrMath::Clamp(0.5f, 1.0f, 0.0f), 0.0f); // inverted range: max wins
    EXPECT_EQ(ZrMath::Max(1.0f, 2.0f), 2.0f);
    EXPECT_EQ(ZrMath::Max(2.0f, 1.0f), 2.0f);
}

TEST(ZrMath, SafeAcos)
{
    EXPECT_EQ(ZrMath::SafeAcos(-1.5f), 3.1415927f);
    EXPECT_EQ(ZrMath::SafeAcos(1.00001f), 0.0f);
    EXPECT_FLOAT_EQ(ZrMath::SafeAcos(0.0f), ZrMath::HALF_PI);
}

TEST(ZrMath, ApproxAtan2IsExactAtEighthTurns)
{
    struct Row
    {
        f32 y, x, expected;
    } rows[] = {
        {0, 0, 0},
        {1, 1, ZrMath::PI / 4},
        {0, -1, ZrMath::PI},
        {1, 0, ZrMath::HALF_PI},
        {-1, 0, -ZrMath::HALF_PI},
        {1, -1, 3 * ZrMath::PI / 4},
        {-1, -1, -3 * ZrMath::PI / 4},
        {0, 1, 0},
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(ZrApproxAtan2(r.y, r.x), r.expected) << r.y << "," << r.x;
}

TEST(ZrMath, Atan2FollowsTheLibraryInEveryQuadrant)
{
    for (int iy = -10; iy <= 10; ++iy)
        for (int ix = -10; ix <= 10; ++ix) {
            if (iy == 0 && ix == 0)
                continue;
            f32 y = iy * 0.37f, x = ix * 0.41f;
            EXPECT_NEAR(ZrAtan2(y, x), std::atan2(y, x), 2e-5f) << y << "," << x;
        }
    EXPECT_EQ(ZrAtan2(0.0f, 0.0f), 0.0f);
    EXPECT_EQ(ZrAtan2(0.0f, -2.0f), ZrMath::PI);
    EXPECT_EQ(ZrAtan2(3.0f, 0.0f), ZrMath::HALF_PI);
    EXPECT_EQ(ZrAtan2(-3.0f, 0.0f), -ZrMath::HALF_PI);
}

TEST(ZrMath, FastSqrtHasAboutTwelveBits)
{
    for (f32 x : {0.25f, 1.0f, 2.0f, 100.0f, 12345.0f})
        EXPECT_NEAR(ZrFastSqrt(x), std::sqrt(x), std::sqrt(x) * 1e-3f) << x;
    EXPECT_EQ(ZrFastSqrt(0.0f), 0.0f);
}

TEST(ZrMath, LogGammaFollowsTheLibrary)
{
    EXPECT_NEAR(ZrLogGamma(1.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(ZrLogGamma(5.0f), std::log(24.0f), 1e-4f);
    for (f32 x : {0.5f, 2.0f, 3.7f, 13.0f, 40.5f, 101.0f})
        EXPECT_NEAR(ZrLogGamma(x), std::lgamma(x), 1e-4f * (1.0f + std::fabs(std::lgamma(x)))) << x;
}

TEST(ZrMath, FastDivisorAnswersTheQuotientOfEveryNumerator)
{
    const u32 divisors[] = {1, 2, 3, 7, 8, 12, 36, 100, 641, 4096, 65535, 65536, 1u << 31, 0x7FFFFFFFu, 0xFFFFFFFEu,
                            0xFFFFFFFFu};
    const u32 numerators[] = {0, 1, 2, 35, 36, 37, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu};
    u32 x = 12345;
    for (u32 d : divisors) {
        const ZrFastDivisor fast(d);
        for (u32 n : numerators)
            EXPECT_EQ(fast.Quotient(n), n / d) << n << " / " << d;
        for (u32 k = 0; k < 20000; ++k) {
            x = x * 1664525u + 1013904223u;
            ASSERT_EQ(fast.Quotient(x), x / d) << x << " / " << d;
            const u32 multiple = d * (x % 1000);
            ASSERT_EQ(fast.Quotient(multiple), multiple / d) << multiple << " / " << d;
            ASSERT_EQ(fast.Quotient(multiple - 1), (multiple - 1) / d) << multiple - 1 << " / " << d;
        }
    }
}
