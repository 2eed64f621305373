// ZrSampleKernel tests: Gaussian kernels of radius 0 and 2, a deviation of 0, and the box kernel's order.
#include "scene/ZrSampleKernel.h"

#include "core/ZrRefPtr.h"

#include <gtest/gtest.h>

namespace
{
TEST(SampleKernelTest, AGaussianKernelOfRadiusZeroIsOneSampleOfWeightOne)
{
    ZrRefPtr<ZrGaussianSampleKernel> kernel(new ZrGaussianSampleKernel(true, 512, 0, 0.9f));
    const f32 *offsets = nullptr, *weights = nullptr;
    u32 count = 0;
    kernel->GetSamples(&offsets, &weights, &count);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(offsets[0], 0.0f);
    EXPECT_EQ(offsets[1], 0.0f);
    EXPECT_EQ(weights[0], 1.0f);
}

TEST(SampleKernelTest, AGaussianKernelIsSymmetricAndSumsToOne)
{
    for (bool horizontal : {true, false}) {
        ZrRefPtr<ZrGaussianSampleKernel> kernel(new ZrGaussianSampleKernel(horizontal, 512, 2, 0.9f));
        const f32 *offsets = nullptr, *weights = nullptr;
        u32 count = 0;
        kernel->GetSamples(&offsets, &weights, &count);
        ASSERT_EQ(count, 5u);
        f32 sum = 0.0f;
        for (u32 i = 0; i < count; ++i) {
            const f32 along = (f32(i) - 2.0f) / 512.0f;
            EXPECT_EQ(offsets[2 * i], horizontal ? along : 0.0f) << i;
            EXPECT_EQ(offsets[2 * i + 1], horizontal ? 0.0f : along) << i;
            EXPECT_EQ(weights[i], weights[count - 1 - i]) << i;
            sum += weights[i];
        }
        EXPECT_NEAR(sum, 1.0f, 1e-6f);
        EXPECT_GT(weights[2], weights[1]);
        EXPECT_GT(weights[1], weights[0]);
    }
}

TEST(SampleKernelTest, ADeviationOfZeroKeepsTheWholeWeightOnTheCentre)
{
    ZrRefPtr<ZrGaussianSampleKernel> kernel(new ZrGaussianSampleKernel(true, 256, 1, 0.0f));
    const f32* weights = nullptr;
    u32 count = 0;
    kernel->GetSamples(nullptr, &weights, &count);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(weights[0], 0.0f);
    EXPECT_EQ(weights[1], 1.0f);
    EXPECT_EQ(weights[2], 0.0f);
}

TEST(SampleKernelTest, TheBoxKernelGoesRowByRow)
{
    ZrRefPtr<ZrBoxSampleKernel> kernel(new ZrBoxSampleKernel(256, 128));
    const f32 *offsets = nullptr, *weights = nullptr;
    u32 count = 0;
    kernel->GetSamples(&offsets, &weights, &count);
    ASSERT_EQ(count, 4u);
    const f32 expected[8] = {-0.5f / 256, -0.5f / 128, 0.5f / 256, -0.5f / 128,
                             -0.5f / 256, 0.5f / 128,  0.5f / 256, 0.5f / 128};
    for (u32 i = 0; i < 8; ++i)
        EXPECT_EQ(offsets[i], expected[i]) << i;
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(weights[i], 0.25f);
}
} // namespace
