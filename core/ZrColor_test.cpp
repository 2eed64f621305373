// ZrColor tests: defaults, clamping, channel conversions and the text forms of colour settings.
#include "core/ZrColor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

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

// A colour read from a setting may lie far outside 0..1: its channels saturate at the int range, not a number is 0.
TEST(ZrColor, ChannelsPastTheIntRangeSaturate)
{
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    const f32 inf = std::numeric_limits<f32>::infinity();
    i32 r, g, b, a;
    ZrColor(1e7f, -1e7f, nan).ToUint(r, g, b);
    EXPECT_EQ(r, INT32_MAX);
    EXPECT_EQ(g, INT32_MIN);
    EXPECT_EQ(b, 0);
    ZrColorAlpha(inf, -inf, 2.0f, 8421505.0f).ToUint(r, g, b, a);
    EXPECT_EQ(r, INT32_MAX);
    EXPECT_EQ(g, INT32_MIN);
    EXPECT_EQ(b, 510);
    EXPECT_EQ(a, INT32_MAX);
}

namespace
{
std::u16string U(const ZrStringBase16& s)
{
    return std::u16string(s.CStr(), s.Length());
}
} // namespace

TEST(ZrColor, ParseColorTexts)
{
    const f32 H = 128.0f * 0.003921569f;
    struct Row
    {
        const char16_t* text;
        bool ok;
        f32 r, g, b;
    } rows[] = {
        {u"255,128,0", true, 255.0f * 0.003921569f, H, 0},
        {u" 255, 128 ,0 ", true, 255.0f * 0.003921569f, H, 0},
        {u"0xFF,0200,0", true, 255.0f * 0.003921569f, H, 0}, // automatic radix per piece
        {u"300,0,0", true, 300.0f * 0.003921569f, 0, 0},     // no clamping
        {u"1 0.5 0", true, 1, 0.5f, 0},
        {u"FF8000", true, 1, 128.0f / 255.0f, 0},
        {u"ff8000", true, 1, 128.0f / 255.0f, 0},
        {u"1,2", false, 0, 0, 0},
        {u"1,2,3,4", false, 0, 0, 0},
        {u"1,,3", false, 0, 0, 0},
        {u"-1,2,3", false, 0, 0, 0},
        {u"1.5,2,3", false, 0, 0, 0},
        {u"1 2", false, 0, 0, 0},
        {u"1 2 3 4", false, 0, 0, 0},
        {u"1000000", false, 0, 0, 0}, // hexadecimal 0x1000000 is above 0xFFFFFF
        {u"red", false, 0, 0, 0},
        {u"", false, 0, 0, 0},
    };
    for (const Row& r : rows) {
        ZrColor c(0.25f, 0.25f, 0.25f);
        ASSERT_EQ(ZrParseColor16(r.text, &c), r.ok) << U(ZrConstString16(r.text)).size();
        if (!r.ok) {
            EXPECT_EQ(c.m_fR, 0.25f); // unchanged
            continue;
        }
        EXPECT_EQ(c.m_fR, r.r);
        EXPECT_EQ(c.m_fG, r.g);
        EXPECT_EQ(c.m_fB, r.b);
    }
    EXPECT_NEAR(H, 0.50196f, 1e-5f);
    EXPECT_FALSE(ZrParseColor16(nullptr, nullptr));
}

TEST(ZrColor, ParseColorAlphaTexts)
{
    struct Row
    {
        const char16_t* text;
        bool ok;
        f32 r, g, b, a;
    } rows[] = {
        {u"255,0,0", true, 255.0f * 0.003921569f, 0, 0, 255.0f * 0.003921569f},
        {u"0,0,255,51", true, 0, 0, 255.0f * 0.003921569f, 51.0f * 0.003921569f},
        {u"1 0.5 0", true, 1, 0.5f, 0, 1},
        {u"1 0.5 0 0.25", true, 1, 0.5f, 0, 0.25f},
        {u"FF800033", true, 1, 128.0f / 255.0f, 0, 51.0f / 255.0f},
        {u"1,2", false, 0, 0, 0, 0},
        {u"1,2,3,4,5", false, 0, 0, 0, 0},
        {u"1 2 3 4 5", false, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        ZrColorAlpha c;
        ASSERT_EQ(ZrParseColorAlpha16(r.text, &c), r.ok);
        if (!r.ok)
            continue;
        EXPECT_EQ(c.m_fR, r.r);
        EXPECT_EQ(c.m_fG, r.g);
        EXPECT_EQ(c.m_fB, r.b);
        EXPECT_EQ(c.m_fA, r.a);
    }
}

TEST(ZrColor, EightBitTwinsFollowTheSameRules)
{
    ZrColor c;
    EXPECT_TRUE(ZrParseColor8("255,128,0", &c));
    EXPECT_NEAR(c.m_fG, 0.50196f, 1e-5f);
    EXPECT_TRUE(ZrParseColor8("FF8000", &c));
    EXPECT_TRUE(ZrParseColor8("1 0.5 0", &c));
    EXPECT_EQ(c.m_fG, 0.5f);
    EXPECT_FALSE(ZrParseColor8("1,2", &c));
    EXPECT_FALSE(ZrParseColor8("1 2 3 4", &c));
    ZrColorAlpha a;
    EXPECT_TRUE(ZrParseColorAlpha8("1 0.5 0 0.25", &a));
    EXPECT_EQ(a.m_fA, 0.25f);
    EXPECT_TRUE(ZrParseColorAlpha8("FF800033", &a));
    EXPECT_FALSE(ZrParseColorAlpha8("1,2,3,4,5", &a));
}

TEST(ZrColor, WrittenForm)
{
    EXPECT_EQ(U(ZrColor(1, 0.5f, 0).ToText()), u"1.00000 0.500000 0");
    EXPECT_EQ(U(ZrColorAlpha(1, 0.5f, 0, 1).ToText()), u"1.00000 0.500000 0 1.00000");
    ZrColor back;
    EXPECT_TRUE(ZrParseColor16(ZrColor(0.25f, 0.5f, 0.75f).ToText().CStr(), &back));
    EXPECT_EQ(back.m_fB, 0.75f);
}
