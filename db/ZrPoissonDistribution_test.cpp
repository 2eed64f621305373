// ZrPoissonDistribution tests: method switch at 12, the degenerate means, determinism, and sample moments.
#include "db/ZrPoissonDistribution.h"

#include "core/ZrLogger.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(PoissonDistribution, MethodSwitchesAtTwelve)
{
    ZrPoissonDistribution p;
    p.SetMean(11.99f);
    EXPECT_FALSE(p.IsLarge());
    EXPECT_FLOAT_EQ(p.m_fSpreadOrThreshold, std::exp(-11.99f));
    p.SetMean(12.0f);
    EXPECT_TRUE(p.IsLarge());
    EXPECT_FLOAT_EQ(p.m_fSpreadOrThreshold, std::sqrt(24.0f));
    EXPECT_FLOAT_EQ(p.m_fLogMean, std::log(12.0f));
    EXPECT_NEAR(p.m_fNormaliser, 12.0f * std::log(12.0f) - std::lgamma(13.0f), 1e-3f);
}

TEST(PoissonDistribution, ZeroAndNegativeMeansDrawZeroFromOneUniform)
{
    ZrLogger::Create();
    for (f32 mean : {0.0f, -3.0f, NAN}) {
        ZrPoissonDistribution p;
        p.m_kGenerator.m_iState = 77;
        p.SetMean(mean);
        ZrRandUint twin(77);
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(p.Draw(), 0.0f);
            twin.Next();
        }
        EXPECT_EQ(p.m_kGenerator.m_iState, twin.m_iState) << mean; // one uniform per draw
    }
}

TEST(PoissonDistribution, OneSeedOneSequence)
{
    for (f32 mean : {3.5f, 40.0f}) {
        ZrPoissonDistribution a, b;
        a.m_kGenerator.m_iState = b.m_kGenerator.m_iState = 12345;
        a.SetMean(mean);
        b.SetMean(mean);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(a.Draw(), b.Draw());
    }
}

TEST(PoissonDistribution, SampleMeanAndVarianceApproachTheMean)
{
    struct Row
    {
        f32 mean;
    } rows[] = {{0.7f}, {5.0f}, {11.99f}, {12.0f}, {30.0f}};
    for (const Row& r : rows) {
        ZrPoissonDistribution p;
        p.m_kGenerator.m_iState = 987;
        p.SetMean(r.mean);
        const int n = 40000;
        double sum = 0, sumSq = 0;
        for (int i = 0; i < n; ++i) {
            f32 k = p.Draw();
            ASSERT_GE(k, 0.0f);
            ASSERT_EQ(k, std::floor(k));
            sum += k;
            sumSq += double(k) * k;
        }
        double m = sum / n, var = sumSq / n - m * m;
        EXPECT_NEAR(m, r.mean, 0.05 * r.mean + 0.02) << r.mean;
        EXPECT_NEAR(var, r.mean, 0.1 * r.mean + 0.05) << r.mean;
    }
}
