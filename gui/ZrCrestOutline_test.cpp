// ZrCrestOutline tests: the sixteen shapes' half widths by row, as their names draw them, each its own outline.
#include "gui/ZrCrestOutline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

TEST(ZrCrestOutlineTest, EachShapeHasTheWidthsOfItsNameAndNoTwoAreAlike)
{
    // Half widths at the top, a quarter down, the middle, three quarters down and the bottom.
    const struct
    {
        u32 m_uShape;
        const char* m_pName;
        f32 m_afHalf[5];
    } rows[] = {
        {0, "shield", {0.5f, 0.5f, 0.5f, 0.5f * std::cos(0.2f / 0.45f * 1.5707963f), 0.0f}},
        {1, "round", {0.0f, 0.5f * std::sqrt(0.75f), 0.5f, 0.5f * std::sqrt(0.75f), 0.0f}},
        {2, "square", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
        {3, "diamond", {0.0f, 0.25f, 0.5f, 0.25f, 0.0f}},
        {4, "pennant", {0.5f, 0.375f, 0.25f, 0.125f, 0.0f}},
        {9, "triangle", {0.0f, 0.125f, 0.25f, 0.375f, 0.5f}},
        {10, "octagon", {0.35f, 0.5f, 0.5f, 0.5f, 0.35f}},
        {11, "arch", {0.0f, 0.5f * std::sqrt(0.75f), 0.5f, 0.5f, 0.5f}},
    };
    const f32 heights[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (const auto& row : rows)
        for (u32 i = 0; i < 5; ++i)
            EXPECT_NEAR(ZrCrestOutline::HalfWidth(row.m_uShape, heights[i]), row.m_afHalf[i], 1e-4)
                << row.m_pName << " at " << heights[i];
    // Every shape stays within the crest's width, and each differs from every other on some row: the shape
    // buttons show sixteen outlines. A value past the sixteen is the square.
    constexpr u32 STEPS = 48;
    for (u32 a = 0; a < ZrCrestOutline::SHAPE_COUNT; ++a) {
        for (u32 s = 0; s <= STEPS; ++s) {
            const f32 half = ZrCrestOutline::HalfWidth(a, f32(s) / STEPS);
            EXPECT_GE(half, 0.0f);
            EXPECT_LE(half, 0.5f);
        }
        for (u32 b = a + 1; b < ZrCrestOutline::SHAPE_COUNT; ++b) {
            f32 most = 0.0f;
            for (u32 s = 0; s <= STEPS; ++s)
                most = std::max(most, std::fabs(ZrCrestOutline::HalfWidth(a, f32(s) / STEPS) -
                                                ZrCrestOutline::HalfWidth(b, f32(s) / STEPS)));
            EXPECT_GT(most, 0.04f) << "shapes " << a << " and " << b << " look alike";
        }
    }
    EXPECT_FLOAT_EQ(ZrCrestOutline::HalfWidth(16, 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(ZrCrestOutline::HalfWidth(200, 1.0f), 0.5f);
}
