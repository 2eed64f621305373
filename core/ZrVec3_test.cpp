// ZrVec3 tests: length and unitizing, cross products, markers, interpolation and projection on a line.
#include "core/ZrVec3.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
void ExpectVec(const ZrVec3& v, f32 x, f32 y, f32 z)
{
    EXPECT_FLOAT_EQ(v.m_fX, x);
    EXPECT_FLOAT_EQ(v.m_fY, y);
    EXPECT_FLOAT_EQ(v.m_fZ, z);
}
} // namespace

TEST(ZrVec3, UnitizeReturnsTheLengthPlusTiny)
{
    ZrVec3 v(3, 4, 0);
    EXPECT_EQ(v.Unitize(), 5.0f + ZrMath::TINY);
    ExpectVec(v, 0.6f, 0.8f, 0.0f);

    ZrVec3 zero(0, 0, 0);
    EXPECT_EQ(zero.Unitize(), ZrMath::TINY);
    EXPECT_EQ(zero.m_fX, 0.0f);
    EXPECT_EQ(zero.m_fY, 0.0f);
    EXPECT_EQ(zero.m_fZ, 0.0f);
}

TEST(ZrVec3, CrossOrders)
{
    ZrVec3 x(1, 0, 0), y(0, 1, 0);
    ZrVec3 a = x;
    a.CrossSelf(y);
    ExpectVec(a, 0, 0, 1);
    ZrVec3 out;
    x.Cross(y, out); // the argument is the left factor: y x x
    ExpectVec(out, 0, 0, -1);
}

TEST(ZrVec3, LengthsDotAndPredicates)
{
    ZrVec3 v(1, 2, 2);
    EXPECT_EQ(v.Length(), 3.0f);
    EXPECT_EQ(v.SquaredLength(), 9.0f);
    EXPECT_EQ(v.Dot(ZrVec3(2, 0, 1)), 4.0f);
    EXPECT_TRUE(ZrVec3(0, 1e-8f, -1e-8f).IsZero());
    EXPECT_FALSE(ZrVec3(0, 1e-3f, 0).IsZero());
    EXPECT_TRUE(v.IsEqual(ZrVec3(1, 2 + 1e-7f, 2)));
    EXPECT_FALSE(v.IsEqual(ZrVec3(1, 2.001f, 2)));
    EXPECT_TRUE(v.IsSet());
    EXPECT_FALSE(ZrVec3::Unset().IsSet());
    EXPECT_FALSE(ZrVec3(0, ZrMath::FLOAT_MAX, 0).IsSet());
}

TEST(ZrVec3, ScriptHelpers)
{
    ZrVec3 v(1, 2, 3);
    EXPECT_EQ(v.GetAt(0), 1.0f);
    EXPECT_EQ(v.GetAt(2), 3.0f);
    EXPECT_EQ(v.GetAt(3), 0.0f);
    v.SetAt(1, 7).SetAt(-1, 9);
    ExpectVec(v, 1, 7, 3);
    v.ComponentMulSelf(ZrVec3(2, 3, 4)).ComponentAddSelf(1).ComponentSubSelf(0.5f);
    ExpectVec(v, 2.5f, 21.5f, 12.5f);
    v.Zero();
    ExpectVec(v, 0, 0, 0);
    ZrVec3 l;
    l.Lerp(0.25f, ZrVec3(0, 4, 8), ZrVec3(4, 0, 8));
    ExpectVec(l, 1, 3, 8);
    EXPECT_EQ(ZrVec2(3, 4).SqrLength(), 25.0f);
    EXPECT_TRUE(ZrVec2(3, 4).NearlyEqual(ZrVec2(3, 4 + 1e-7f)));
}

TEST(ZrVec3, ProjectionIgnoresHeightForTheParameter)
{
    ZrVec3 out;
    // The line climbs from z 0 to z 10; a point high above its middle lands at the middle's height.
    ZrMath::ProjectPointOnLine(out, ZrVec3(5, 3, 100), ZrVec3(0, 0, 0), ZrVec3(10, 0, 10));
    ExpectVec(out, 5, 0, 5);
    // Not clamped: beyond b stays on the infinite line.
    ZrMath::ProjectPointOnLine(out, ZrVec3(20, -1, 0), ZrVec3(0, 0, 0), ZrVec3(10, 0, 10));
    ExpectVec(out, 20, 0, 20);
}

TEST(ZrVec3, TextForms)
{
    ZrVec3 v(0, 0, 0);
    EXPECT_TRUE(v.Parse(u"1, 2.5 ,-3"));
    ExpectVec(v, 1, 2.5f, -3);
    ZrString16 text = v.ToText();
    EXPECT_EQ(std::u16string(text.CStr(), text.Length()), u"1.00000 2.50000 -3.00000");
    for (const char16_t* bad : {u"1 2", u"1 2 3 4", u",1,2,3", u"1,,2,3", u"a b c"}) {
        ZrVec3 w(7, 7, 7);
        EXPECT_FALSE(w.Parse(bad));
        ExpectVec(w, 7, 7, 7);
    }
}
