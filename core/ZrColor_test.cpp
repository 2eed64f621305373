// ZrColor tests: defaults, clamping, channel conversions and the text forms of colour settings.
#include "core/ZrColor.h"

#include <gtest/gtest.h>

TEST(ZrColor, DefaultsAreWhite)
{
    ZrColor c;
    EXPECT_EQ(c.m_fR, 1.0f);
    EXPECT_EQ(c.m_fB, 1.0f);
    ZrColorAlpha a;
    EXPECT_EQ(a.m_fA, 1.0f);
}

TEST(ZrColor, ClampAndConversions)
{
    ZrColor c(1.5f, -0.5f, 0.25f);
    c.Clamp();
    EXPECT_EQ(c.m_fR, 1.0f);
    EXPECT_EQ(c.m_fG, 0.0f);
    EXPECT_EQ(c.m_fB, 0.25f);
    ZrColorAlpha a(0, 0, 0, 0.5f);
    c.ToColorAlpha(a);
    EXPECT_EQ(a.m_fA, 1.0f);
    EXPECT_EQ(a.m_fB, 0.25f);
    a.SetA(2.0f).SetR(-1.0f).Clamp();
    EXPECT_EQ(a.m_fA, 1.0f);
    EXPECT_EQ(a.m_fR, 0.0f);
    ZrColor back;
    a.ToColor(back);
    EXPECT_EQ(back.m_fB, 0.25f);
    ZrColorAlpha fromColor(0, 0, 0, 0);
    fromColor.FromColor(ZrColor(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(fromColor.m_fA, 1.0f);
    EXPECT_EQ(fromColor.m_fG, 0.2f);
}

TEST(ZrColor, ChannelsTruncateAndDoNotClamp)
{
    i32 r, g, b;
    ZrColor(0.999f, 1.0f, 0.0f).ToUint(r, g, b);
    EXPECT_EQ(r, 254);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 0);
    ZrColor c;
    c.FromUint(255, 128, 300);
    EXPECT_EQ(c.m_fR, 255.0f * 0.003921569f);
    EXPECT_NEAR(c.m_fG, 0.50196f, 1e-5f);
    EXPECT_NEAR(c.m_fB, 1.17647f, 1e-5f);
    c.FromUint(-1, 0, 0); // read as unsigned
    EXPECT_FLOAT_EQ(c.m_fR, 4294967295.0f * 0.003921569f);
    i32 a;
    ZrColorAlpha(0.5f, 0.5f, 0.5f, 0.999f).ToUint(r, g, b, a);
    EXPECT_EQ(r, 127);
    EXPECT_EQ(a, 254);
    ZrColorAlpha ca;
    ca.FromUint(0, 0, 0, 51);
    EXPECT_FLOAT_EQ(ca.m_fA, 0.2f);
}
