// ZrQuaternion tests: matrix conversions both ways, normalising and the corrected blend.
#include "core/ZrQuaternion.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ZrQuaternion, FromMatrix)
{
    ZrQuaternion q = ZrQuaternion::FromMatrix(ZrMat3::IDENTITY);
    EXPECT_EQ(q.m_fW, 1.0f);
    EXPECT_EQ(q.m_fX, 0.0f);
    EXPECT_EQ(q.m_fY, 0.0f);
    EXPECT_EQ(q.m_fZ, 0.0f);

    ZrMat3 flip(1, 0, 0, 0, -1, 0, 0, 0, -1); // 180 degrees about X, trace -1
    q = ZrQuaternion::FromMatrix(flip);
    EXPECT_NEAR(std::fabs(q.m_fX), 1.0f, 1e-6f);
    EXPECT_NEAR(q.m_fW, 0.0f, 1e-6f);
    EXPECT_NEAR(q.m_fY, 0.0f, 1e-6f);
    EXPECT_NEAR(q.m_fZ, 0.0f, 1e-6f);
}

TEST(ZrQuaternion, MatrixRoundTripInEveryBranch)
{
    // Rotations whose largest diagonal element is, in turn, the trace, x, y and z.
    f32 angles[][3] = {{0.1f, 0.2f, 0.3f}, {3.0f, 0.1f, 0.2f}, {0.1f, 3.0f, 0.2f}, {0.2f, 0.1f, 3.0f}, {2.5f, -1.2f, 2.9f}};
    for (auto& a : angles) {
        ZrMat3 m, back;
        m.FromEulerXYZ(a[0], a[1], a[2]);
        ZrQuaternion::FromMatrix(m).ToMat3(back);
        for (u32 i = 0; i < 9; ++i)
            EXPECT_NEAR(back[i], m[i], 1e-5f) << a[0] << " " << a[1] << " " << a[2] << " element " << i;
    }
    // ToMat3 is the transpose of FromAxisAngle for the same axis and angle.
    ZrMat3 axis, q;
    axis.FromAxisAngle(0.5f, ZrVec3(0, 0, 1));
    ZrQuaternion(std::cos(0.25f), 0, 0, std::sin(0.25f)).ToMat3(q);
    axis.Transpose();
    for (u32 i = 0; i < 9; ++i)
        EXPECT_NEAR(q[i], axis[i], 1e-6f);
}

TEST(ZrQuaternion, Normalize)
{
    ZrQuaternion zero(0, 0, 0, 0);
    EXPECT_EQ(zero.Normalize(), 0.0f);
    EXPECT_EQ(zero.m_fW, 0.0f);
    ZrQuaternion q(0, 3, 0, 4);
    EXPECT_EQ(q.Normalize(), 5.0f);
    EXPECT_FLOAT_EQ(q.m_fX, 0.6f);
    EXPECT_FLOAT_EQ(q.m_fZ, 0.8f);
}

TEST(ZrQuaternion, Interpolate)
{
    const ZrQuaternion identity(1, 0, 0, 0);
    const f32 h = std::sqrt(0.5f);
    const ZrQuaternion quarterZ(h, 0, 0, h); // 90 degrees about Z
    ZrQuaternion out;
    ZrQuaternion::Interpolate(identity, quarterZ, 0.0f, out);
    EXPECT_FLOAT_EQ(out.m_fW, 1.0f);
    ZrQuaternion::Interpolate(identity, quarterZ, 1.0f, out);
    EXPECT_NEAR(out.m_fW, h, 1e-6f);
    EXPECT_NEAR(out.m_fZ, h, 1e-6f);
    ZrQuaternion::Interpolate(identity, quarterZ, 0.5f, out);
    EXPECT_NEAR(out.m_fW, std::cos(ZrMath::PI / 8), 1e-3f);
    EXPECT_NEAR(out.m_fZ, std::sin(ZrMath::PI / 8), 1e-3f);
    // Near-constant speed: a quarter of the way gives about a quarter of the angle.
    ZrQuaternion::Interpolate(identity, quarterZ, 0.25f, out);
    EXPECT_NEAR(2 * std::atan2(out.m_fZ, out.m_fW), ZrMath::PI / 8, 2e-3f);
}
