// ZrMat3 tests: product order, axis and Euler rotations and their inverses, inversion and Gram-Schmidt.
#include "core/ZrMat3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
void ExpectNear(const ZrMat3& a, const ZrMat3& b, f32 tolerance = 2e-6f)
{
    for (u32 i = 0; i < 9; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
}

const ZrMat3 A(1, 2, 3, 4, 5, 6, 7, 8, 10);
const ZrMat3 B(2, 0, 1, -1, 3, 2, 0, 1, 1);
} // namespace

TEST(ZrMat3, MultiplyIsTheArgumentTimesThis)
{
    ZrMat3 p = A.Multiply(ZrMat3::IDENTITY);
    EXPECT_TRUE(p.IsEqual(A));
    EXPECT_TRUE(ZrMat3::IDENTITY.Multiply(A).IsEqual(A));
    // B x A by hand.
    ZrMat3 expected(2 * 1 + 0 * 4 + 1 * 7, 2 * 2 + 0 * 5 + 1 * 8, 2 * 3 + 0 * 6 + 1 * 10,
                    -1 * 1 + 3 * 4 + 2 * 7, -1 * 2 + 3 * 5 + 2 * 8, -1 * 3 + 3 * 6 + 2 * 10,
                    0 * 1 + 1 * 4 + 1 * 7, 0 * 2 + 1 * 5 + 1 * 8, 0 * 3 + 1 * 6 + 1 * 10);
    EXPECT_TRUE(A.Multiply(B).IsEqual(expected));
}

TEST(ZrMat3, TransformAndTranspose)
{
    ZrVec3 v = A.Transform(ZrVec3(1, 0, -1));
    EXPECT_EQ(v.m_fX, -2.0f);
    EXPECT_EQ(v.m_fY, -2.0f);
    EXPECT_EQ(v.m_fZ, -3.0f);
    ZrMat3 t;
    A.GetTransposed(t);
    ZrMat3 u = A;
    u.Transpose();
    EXPECT_TRUE(t.IsEqual(u));
    EXPECT_EQ(t[1], 4.0f);
    EXPECT_EQ(t[5], 8.0f);
    u -= t;
    EXPECT_TRUE(u.IsEqual(ZrMat3::ZERO));
}

TEST(ZrMat3, AxisAngleAgreesWithTheAxisRotations)
{
    const f32 angle = 0.7f;
    struct Row
    {
        ZrVec3 axis;
        void (ZrMat3::*rot)(f32);
    } rows[] = {{ZrVec3(1, 0, 0), &ZrMat3::RotX}, {ZrVec3(0, 1, 0), &ZrMat3::RotY}, {ZrVec3(0, 0, 1), &ZrMat3::RotZ}};
    for (const Row& r : rows) {
        ZrMat3 a, b;
        a.FromAxisAngle(angle, r.axis);
        (b.*r.rot)(angle);
        ExpectNear(a, b);
    }
}

TEST(ZrMat3, EulerRoundTrips)
{
    ZrMat3 m;
    f32 a1, a2, a3;
    m.FromEulerXYZ(0.3f, -0.2f, 1.1f);
    EXPECT_TRUE(m.ToEulerXYZ(a1, a2, a3));
    EXPECT_NEAR(a1, 0.3f, 1e-4f);
    EXPECT_NEAR(a2, -0.2f, 1e-4f);
    EXPECT_NEAR(a3, 1.1f, 1e-4f);

    m.FromEulerZXY(-0.4f, 0.5f, 2.0f);
    EXPECT_TRUE(m.ToEulerZXY(a1, a2, a3));
    EXPECT_NEAR(a1, -0.4f, 1e-4f);
    EXPECT_NEAR(a2, 0.5f, 1e-4f);
    EXPECT_NEAR(a3, 2.0f, 1e-4f);

    m.FromEulerXYZ(0.3f, ZrMath::HALF_PI, 1.1f);
    EXPECT_FALSE(m.ToEulerXYZ(a1, a2, a3));
    EXPECT_EQ(a3, 0.0f);
    EXPECT_EQ(a2, ZrMath::HALF_PI);
}

TEST(ZrMat3, EulerOrdersAreProductsOfAxisRotations)
{
    ZrMat3 x, y, z;
    x.RotX(0.3f);
    y.RotY(-0.7f);
    z.RotZ(1.2f);
    struct Row
    {
        void (ZrMat3::*euler)(f32, f32, f32);
        const ZrMat3 *first, *second, *third;
        f32 a1, a2, a3;
    } rows[] = {
        {&ZrMat3::FromEulerXYZ, &x, &y, &z, 0.3f, -0.7f, 1.2f}, {&ZrMat3::FromEulerYZX, &y, &z, &x, -0.7f, 1.2f, 0.3f},
        {&ZrMat3::FromEulerZXY, &z, &x, &y, 1.2f, 0.3f, -0.7f}, {&ZrMat3::FromEulerXZY, &x, &z, &y, 0.3f, 1.2f, -0.7f},
        {&ZrMat3::FromEulerZYX, &z, &y, &x, 1.2f, -0.7f, 0.3f}, {&ZrMat3::FromEulerYXZ, &y, &x, &z, -0.7f, 0.3f, 1.2f},
    };
    for (const Row& r : rows) {
        ZrMat3 m;
        (m.*r.euler)(r.a1, r.a2, r.a3);
        ExpectNear(m, r.third->Multiply(r.second->Multiply(*r.first)));
    }
}

TEST(ZrMat3, Inverse)
{
    ZrMat3 inverse;
    ASSERT_TRUE(A.Inverse(inverse));
    ExpectNear(inverse.Multiply(A), ZrMat3::IDENTITY, 1e-5f);

    ZrMat3 singular(1, 2, 3, 2, 4, 6, 0, 1, 1);
    ZrMat3 out = ZrMat3::IDENTITY;
    EXPECT_FALSE(singular.Inverse(out));
    for (u32 i = 0; i < 9; ++i)
        EXPECT_EQ(out[i], 0.0f);
}

TEST(ZrMat3, Orthonormalize)
{
    ZrMat3 m(2, 0, 0, 1, 3, 0, 1, 1, 5);
    ASSERT_TRUE(m.Orthonormalize());
    ExpectNear(m, ZrMat3::IDENTITY);

    ZrMat3 degenerate(2, 0, 0, 4, 0, 0, 0, 0, 1);
    EXPECT_FALSE(degenerate.Orthonormalize());
    EXPECT_FLOAT_EQ(degenerate[0], 1.0f); // the first row stays unitized
}

TEST(ZrMat3, TextForms)
{
    ZrMat3 m = ZrMat3::ZERO;
    EXPECT_TRUE(m.Parse(u"1 2 3 4 5 6 7 8 10"));
    EXPECT_TRUE(m.IsEqual(A));
    ZrString16 text = ZrMat3::IDENTITY.ToText();
    EXPECT_EQ(std::u16string(text.CStr(), text.Length()), u"1.00000 0 0 0 1.00000 0 0 0 1.00000");
    EXPECT_FALSE(m.Parse(u"1 2 3 4 5 6 7 8"));
    EXPECT_FALSE(m.Parse(u"1 2 3 4 5 6 7 8 9 10"));
    EXPECT_TRUE(m.IsEqual(A));
}
