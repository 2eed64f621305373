// EnMath tests: the engine's value types at the thresholds stored scenes and the camera depend on.
#include "engine/main/EnBound.h"
#include "engine/main/EnColor.h"
#include "engine/main/EnFrustum.h"
#include "engine/main/EnQuaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const f32 PI = 3.14159265f;

void ExpectNear(const EnPoint3& a, const EnPoint3& b, f32 fTolerance = 1e-5f)
{
    EXPECT_NEAR(a.m_fX, b.m_fX, fTolerance);
    EXPECT_NEAR(a.m_fY, b.m_fY, fTolerance);
    EXPECT_NEAR(a.m_fZ, b.m_fZ, fTolerance);
}
} // namespace

TEST(EnPoint3, NormalizeAndUnitCrossCollapseTinyVectorsToZero)
{
    struct Case
    {
        EnPoint3 kIn;
        f32 fLength;
        EnPoint3 kOut;
    };
    const Case CASES[] = {
        {{3.0f, 0.0f, 4.0f}, 5.0f, {0.6f, 0.0f, 0.8f}},
        {{1e-7f, 0.0f, 0.0f}, 0.0f, {0.0f, 0.0f, 0.0f}},
        {{0.0f, 1e-6f, 0.0f}, 0.0f, {0.0f, 0.0f, 0.0f}}, // exactly the threshold is still too short
        {{0.0f, 0.0f, 2e-6f}, 2e-6f, {0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : CASES) {
        EnPoint3 k = c.kIn;
        EXPECT_FLOAT_EQ(k.Normalize(), c.fLength) << c.kIn.m_fX << " " << c.kIn.m_fY << " " << c.kIn.m_fZ;
        ExpectNear(k, c.kOut);
    }
    EnPoint3 kOut(9.0f, 9.0f, 9.0f);
    EnPoint3::UnitCross(EnPoint3(2.0f, 0.0f, 0.0f), EnPoint3(0.0f, 3.0f, 0.0f), kOut);
    EXPECT_EQ(kOut, EnPoint3(0.0f, 0.0f, 1.0f));
    EnPoint3::UnitCross(EnPoint3(1.0f, 0.0f, 0.0f), EnPoint3(2.0f, 1e-7f, 0.0f), kOut);
    EXPECT_EQ(kOut, EnPoint3::ZERO);
}

TEST(EnMatrix3, RotationConventionsAndProducts)
{
    // The engine's rotations turn vectors the opposite way of the textbook convention: stored scenes rely on it.
    EnMatrix3 kZ;
    kZ.MakeZRotation(PI / 2.0f);
    ExpectNear(kZ * EnPoint3(1.0f, 0.0f, 0.0f), EnPoint3(0.0f, -1.0f, 0.0f));
    EnMatrix3 kAxis;
    kAxis.MakeRotation(PI / 2.0f, 0.0f, 0.0f, 1.0f);
    for (u32 i = 0; i < 3; ++i)
        for (u32 j = 0; j < 3; ++j)
            EXPECT_NEAR(kAxis.m_afEntry[i][j], kZ.m_afEntry[i][j], 1e-6f);
    kAxis.MakeRotation(0.7f, 0.0f, 0.6f, 0.8f);
    EXPECT_NEAR((kAxis.TransposeTimes(kAxis) - EnMatrix3::IDENTITY).m_afEntry[1][2], 0.0f, 1e-6f);
    ExpectNear(kAxis * EnPoint3(0.0f, 0.6f, 0.8f), EnPoint3(0.0f, 0.6f, 0.8f)); // the axis stays put

    EnMatrix3 kCols;
    kCols.FromColumns(EnPoint3(1, 2, 3), EnPoint3(4, 5, 6), EnPoint3(7, 8, 9));
    EXPECT_EQ(kCols, EnMatrix3(1, 4, 7, 2, 5, 8, 3, 6, 9));
    EXPECT_EQ(kCols.GetColumn(1), EnPoint3(4, 5, 6));
    EXPECT_EQ(kCols.TransposeTimes(kZ), kCols.Transpose() * kZ);
    EXPECT_EQ(kCols.TransposeTimes(EnPoint3(1, -1, 2)), kCols.Transpose() * EnPoint3(1, -1, 2));
    EXPECT_EQ((kCols + kCols) - kCols, kCols);
}

TEST(EnMatrix3, SnapTinyEntriesZeroesNoiseOnly)
{
    EnMatrix3 k(1e-9f, -1e-8f, 2e-8f, 0.0f, 1.0f, -1e-9f, 0.5f, 1.1e-8f, -0.0f);
    k.SnapTinyEntries();
    EXPECT_EQ(k, EnMatrix3(0.0f, 0.0f, 2e-8f, 0.0f, 1.0f, 0.0f, 0.5f, 1.1e-8f, 0.0f));
    EXPECT_FALSE(std::signbit(k.m_afEntry[0][1]));
}

TEST(EnMatrix3, EigenSolveGivesEigenpairsAsRows)
{
    const EnMatrix3 CASES[] = {
        EnMatrix3(2, 0, 0, 0, 3, 0, 0, 0, 5),
        EnMatrix3(4, 1, 2, 1, 3, 0.5f, 2, 0.5f, 6),  // needs the reflection
        EnMatrix3(1, 2, 0, 2, 1, 0, 0, 0, 7),        // skips the reflection
        EnMatrix3(2, -1, 1e-9f, -1, 2, -1, 1e-9f, -1, 2),
    };
    for (const EnMatrix3& m : CASES) {
        f32 afValues[3];
        EnMatrix3 kVectors;
        ASSERT_TRUE(m.EigenSolve(afValues, kVectors));
        for (u32 i = 0; i < 3; ++i) {
            EnPoint3 v = kVectors.GetRow(i);
            EXPECT_NEAR(v.Length(), 1.0f, 1e-5f);
            ExpectNear(m * v, v * afValues[i], 1e-4f);
        }
    }
}

TEST(EnTransform, ComposeInvertAndApply)
{
    EnTransform kA;
    kA.m_kRotate.MakeRotation(0.4f, 0.0f, 0.6f, 0.8f);
    kA.m_kTranslate = EnPoint3(1.0f, -2.0f, 3.0f);
    kA.m_fScale = 2.0f;
    EnTransform kB;
    kB.m_kRotate.MakeZRotation(1.1f);
    kB.m_kTranslate = EnPoint3(0.5f, 0.25f, -1.0f);
    kB.m_fScale = 0.5f;

    EnPoint3 v(0.3f, 0.7f, -0.2f);
    ExpectNear((kA * kB).TransformPoint(v), kA.TransformPoint(kB.TransformPoint(v)));
    EnTransform kI = kA.Invert() * kA;
    ExpectNear(kI.m_kTranslate, EnPoint3::ZERO);
    EXPECT_NEAR(kI.m_fScale, 1.0f, 1e-6f);
    for (u32 i = 0; i < 3; ++i)
        ExpectNear(kI.m_kRotate.GetRow(i), EnMatrix3::IDENTITY.GetRow(i));
    EXPECT_TRUE(kA != kB);
    EXPECT_FALSE(kA != kA);
}

TEST(EnQuaternion, FromRotationInEveryBranch)
{
    struct Case
    {
        f32 fAngle, fX, fY, fZ;
    };
    // Small angles take the trace branch; pi about x, y and z take i = 0, 1 and 2.
    const Case CASES[] = {{0.3f, 0, 0, 1}, {PI, 1, 0, 0}, {PI, 0, 1, 0}, {PI, 0, 0, 1}, {2.5f, 0, 0.6f, 0.8f}};
    for (const Case& c : CASES) {
        EnMatrix3 m;
        m.MakeRotation(c.fAngle, c.fX, c.fY, c.fZ);
        EnQuaternion q;
        q.FromRotation(m);
        // The engine's matrices rotate the other way, so the quaternion carries the negated axis (up to sign).
        f32 fHalf = c.fAngle / 2.0f, fSin = std::sin(fHalf);
        f32 fDot = q.m_fW * std::cos(fHalf) - fSin * (q.m_fX * c.fX + q.m_fY * c.fY + q.m_fZ * c.fZ);
        EXPECT_NEAR(std::fabs(fDot), 1.0f, 1e-5f) << c.fAngle << " " << c.fX << c.fY << c.fZ;
    }
    EnQuaternion p(0.5f, 0.5f, 0.5f, 0.5f), i(0.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(EnQuaternion::Multiply(i, i), EnQuaternion(-1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(EnQuaternion::Multiply(p, EnQuaternion()), p);
    EnQuaternion n = p.Scale(4.0f).Add(EnQuaternion(0, 0, 0, 0));
    n.Normalize();
    EXPECT_EQ(n, p);
}

TEST(EnBound, MergeTable)
{
    struct Case
    {
        EnBound kThis, kOther, kResult;
    };
    const Case CASES[] = {
        // disjoint unit spheres 4 apart: radius 3 between them
        {{{0, 0, 0}, 1}, {{4, 0, 0}, 1}, {{2, 0, 0}, 3}},
        // the other lies inside: unchanged
        {{{0, 0, 0}, 5}, {{1, 1, 0}, 1}, {{0, 0, 0}, 5}},
        // an empty sphere at zero and a larger sphere around zero: the other
        {{{0, 0, 0}, 0}, {{1, 0, 0}, 2}, {{1, 0, 0}, 2}},
        // this lies inside the other
        {{{0, 1, 0}, 1}, {{0, 0, 0}, 3}, {{0, 0, 0}, 3}},
        // unequal radii: the new sphere touches both far sides
        {{{0, 0, 0}, 1}, {{10, 0, 0}, 2}, {{5.5f, 0, 0}, 6.5f}},
    };
    for (const Case& c : CASES) {
        EnBound k = c.kThis;
        k.Merge(c.kOther);
        ExpectNear(k.m_kCenter, c.kResult.m_kCenter);
        EXPECT_NEAR(k.m_fRadius, c.kResult.m_fRadius, 1e-5f);
    }

    EnTransform t;
    t.m_kRotate.MakeZRotation(PI / 2.0f);
    t.m_kTranslate = EnPoint3(0, 0, 1);
    t.m_fScale = 2.0f;
    EnBound kMoved;
    kMoved.Transform(EnBound({1, 0, 0}, 1.5f), t);
    ExpectNear(kMoved.m_kCenter, EnPoint3(0, -2, 1));
    EXPECT_FLOAT_EQ(kMoved.m_fRadius, 3.0f);
}

TEST(EnFrustumPlanes, PlanesPointInwards)
{
    // Camera at (1, 2, 3) looking along +x with up +z and right -y (columns dir, up, right).
    EnTransform kWorld;
    kWorld.m_kRotate.FromColumns(EnPoint3(1, 0, 0), EnPoint3(0, 0, 1), EnPoint3(0, -1, 0));
    kWorld.m_kTranslate = EnPoint3(1, 2, 3);
    for (bool bOrtho : {false, true}) {
        EnFrustum f(-0.5f, 0.5f, 0.4f, -0.4f, 1.0f, 100.0f, bOrtho);
        EnFrustumPlanes k;
        k.Set(f, kWorld);
        EnPoint3 kInside = kWorld.TransformPoint(EnPoint3(10.0f, 0.1f, 0.1f));
        for (u32 i = 0; i < EnFrustumPlanes::PLANE_COUNT; ++i) {
            EXPECT_GT(k.GetPlane(i).Distance(kInside), 0.0f) << "plane " << i << " ortho " << bOrtho;
            EXPECT_NEAR(k.GetPlane(i).m_kNormal.Length(), 1.0f, 1e-6f);
        }
        EXPECT_NEAR(k.GetPlane(EnFrustumPlanes::NEAR_PLANE).Distance(kWorld.TransformPoint(EnPoint3(1, 0, 0))), 0.0f, 1e-6f);
        EXPECT_NEAR(k.GetPlane(EnFrustumPlanes::FAR_PLANE).Distance(kWorld.TransformPoint(EnPoint3(100, 0, 0))), 0.0f, 1e-4f);
        // Right is -y: past 0.5 (orthographic) or 0.5 per unit of depth (perspective) lies outside.
        EnPoint3 kRightOut(11.0f, 2.0f - (bOrtho ? 0.6f : 5.1f), 3.0f);
        EXPECT_LT(k.GetPlane(EnFrustumPlanes::RIGHT_PLANE).Distance(kRightOut), 0.0f) << bOrtho;
    }
}

TEST(EnColor, HalfToFloatAndPowerOfTwo)
{
    struct Case
    {
        u16 uHalf;
        f32 fValue;
    };
    const Case CASES[] = {{0x0000, 0.0f},    {0x3C00, 1.0f},  {0xC000, -2.0f}, {0x3555, 0.333251953125f},
                          {0x8000, -std::ldexp(1.0f, -15)}, {0x7BFF, 65504.0f}};
    for (const Case& c : CASES)
        EXPECT_EQ(EnHalfToFloat(c.uHalf), c.fValue) << std::hex << c.uHalf;
    const u32 POWERS[] = {1, 2, 64, 0x80000000u};
    const u32 OTHERS[] = {0, 3, 6, 0xFFFFFFFFu};
    for (u32 n : POWERS)
        EXPECT_TRUE(EnIsPowerOfTwo(n)) << n;
    for (u32 n : OTHERS)
        EXPECT_FALSE(EnIsPowerOfTwo(n)) << n;
}
