// ZrFacesManager tests: the synthesised texture's gamma table and the clamp of accumulated channel values.
#include "world/ZrFacesManager.h"

#include <gtest/gtest.h>

#include <limits>

TEST(FacesManagerTest, TheGammaTableAndItsClampGiveTheExpectedBytes)
{
    ZrFacesManager manager;
    const u8* g = manager.GetGammaTable();
    const struct
    {
        u32 m_uIndex;
        u8 m_uValue;
    } cases[] = {{0, 0}, {1, 0}, {3, 1}, {64, 49}, {128, 112}, {192, 182}, {254, 253}, {255, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(g[c.m_uIndex], c.m_uValue) << c.m_uIndex;
    for (u32 i = 1; i < 256; ++i)
        EXPECT_LE(g[i - 1], g[i]) << i;
    const struct
    {
        f32 m_fValue;
        u8 m_uValue;
    } applied[] = {{-3.7f, g[0]},  {300.0f, g[255]}, {64.9f, g[64]}, {255.0f, g[255]},
                   {0.5f, g[0]},   {std::numeric_limits<f32>::quiet_NaN(), g[0]}};
    for (const auto& a : applied)
        EXPECT_EQ(manager.ApplyGamma(a.m_fValue), a.m_uValue) << a.m_fValue;
}
