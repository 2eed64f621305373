// EnMath tests: the engine's value types at the thresholds stored scenes and the camera depend on.
#include "engine/main/EnBound.h"
#include "engine/main/EnColor.h"
#include "engine/main/EnFrustum.h"
#include "engine/main/EnMemAllocator.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnPoint3.h"
#include "engine/main/EnQuaternion.h"
#include "engine/main/EnStream.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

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

// The table root is exact where the table holds the mantissa (1.5625, 2), a table step away elsewhere; the factor is
// the reciprocal of that root, multiplied into each component.
TEST(EnPoint3, UnitizeVectorUsesTheTableSquareRoot)
{
    struct Case
    {
        EnPoint3 kIn;
        f32 fRoot; // the table's square root of the squared length
    };
    const Case CASES[] = {
        {{3.0f, 4.0f, 0.0f}, 5.0f},                         // 25 = 1.5625 x 2^4, entry 72 = sqrt(1.5625) exactly
        {{1.0f, 1.0f, 0.0f}, f32(std::sqrt(2.0))},          // odd exponent: entry 128, sqrt(2)
        {{0.5f, 0.5f, 0.0f}, 0.5f * f32(std::sqrt(2.0))},   // 0.5 = 2^-1: the exponent halves downwards
        {{0.5f, 0.0f, 0.0f}, 0.5f},                         // 0.25 = 2^-2
        {{1.0f, 0.1f, 0.0f}, f32(std::sqrt(1.0 + 1 / 128.0))}, // 1.01 reads entry 1: not the exact root
        {{0.0f, 0.0f, -2.0f}, 2.0f},
    };
    for (const Case& c : CASES) {
        EnPoint3 k = c.kIn;
        k.UnitizeVector();
        const f32 fFactor = 1.0f / c.fRoot;
        EXPECT_EQ(k, EnPoint3(c.kIn.m_fX * fFactor, c.kIn.m_fY * fFactor, c.kIn.m_fZ * fFactor))
            << c.kIn.m_fX << " " << c.kIn.m_fY << " " << c.kIn.m_fZ;
        EXPECT_NEAR(k.Length(), 1.0f, 0.01f);
    }
    EnPoint3 kZero;
    kZero.UnitizeVector();
    EXPECT_EQ(kZero, EnPoint3::ZERO);
    EXPECT_FALSE(std::signbit(kZero.m_fX));

    // Several vectors a stride apart: the fourth float of each is left alone.
    f32 af[8] = {3.0f, 4.0f, 0.0f, 7.0f, 0.0f, 0.0f, 0.0f, 9.0f};
    EnPoint3::UnitizeVectors(af, 2, 16);
    const f32 EXPECTED[8] = {3.0f * 0.2f, 4.0f * 0.2f, 0.0f, 7.0f, 0.0f, 0.0f, 0.0f, 9.0f};
    EXPECT_EQ(std::memcmp(af, EXPECTED, sizeof af), 0);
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

//-----------------------------------------------------------------------------
// quaternion, bound and plane operations
//-----------------------------------------------------------------------------

namespace
{
void ExpectQuat(const EnQuaternion& a, const EnQuaternion& b, f32 fTolerance = 1e-5f)
{
    EXPECT_NEAR(a.m_fW, b.m_fW, fTolerance);
    EXPECT_NEAR(a.m_fX, b.m_fX, fTolerance);
    EXPECT_NEAR(a.m_fY, b.m_fY, fTolerance);
    EXPECT_NEAR(a.m_fZ, b.m_fZ, fTolerance);
}

EnQuaternion Normalised(EnQuaternion q)
{
    EnQuaternion::FastNormalize(q);
    return q;
}

// Saves a quaternion after a marker word, so the test finds its four floats in the file.
class EnMathQuaternionSaver : public EnNode
{
public:
    static constexpr u32 MARKER = 0x5A5AC3C3u;
    EnQuaternion m_kQuaternion;
    void StreamSave(EnStream& kStream) override
    {
        EnNode::StreamSave(kStream);
        kStream.Write(MARKER);
        m_kQuaternion.StreamSave(kStream);
    }
};
} // namespace

TEST(EnQuaternion, SlerpEndsAndTheHalfwayCorrection)
{
    const EnQuaternion p(0.9f, 0.1f, 0.0f, 0.0f), q(0.5f, 0.0f, 0.8f, 0.1f);
    ExpectQuat(EnQuaternion::Slerp(0.0f, p, q), Normalised(p), 0.0f);
    ExpectQuat(EnQuaternion::Slerp(1.0f, p, q), Normalised(q), 0.0f);
    for (f32 c : {-1.0f, -0.3f, 0.0f, 0.5f, 1.0f})
        EXPECT_FLOAT_EQ(EnQuaternion::SlerpCorrection(0.5f, c), 0.5f) << c;
    // Both output forms compute the same.
    EnQuaternion a, b;
    EnQuaternion::Slerp(a, 0.3f, p, q);
    EnQuaternion::Slerp(0.3f, p, q, b);
    EXPECT_EQ(a, b);
    // A quarter turn about z interpolated halfway is close to an eighth turn, of unit length.
    const EnQuaternion kIdentity, kQuarter(std::cos(PI / 4), 0.0f, 0.0f, std::sin(PI / 4));
    const EnQuaternion kHalf = EnQuaternion::Slerp(0.5f, kIdentity, kQuarter);
    ExpectQuat(kHalf, EnQuaternion(std::cos(PI / 8), 0.0f, 0.0f, std::sin(PI / 8)), 2e-3f);
    // Squad between equal controls is the slerp of its ends.
    ExpectQuat(EnQuaternion::Squad(0.25f, kIdentity, kIdentity, kIdentity, kIdentity), kIdentity, 1e-3f);
}

// An approximation for the lengths slerp blends produce (about 0.7 to 1).
TEST(EnQuaternion, FastNormalizeReachesUnitLengthFromBlendLengths)
{
    for (f32 s : {0.7f, 0.8f, 0.9f, 0.95f, 1.0f}) {
        EnQuaternion q(0.6f * s, 0.0f, 0.8f * s, 0.0f);
        EnQuaternion::FastNormalize(q);
        const f32 fLength = std::sqrt(q.m_fW * q.m_fW + q.m_fY * q.m_fY);
        EXPECT_NEAR(fLength, 1.0f, 5e-3f) << s;
    }
}

TEST(EnQuaternion, LogExpAngleAxisAndIntermediate)
{
    const EnQuaternion kIdentity;
    ExpectQuat(EnQuaternion::Log(kIdentity), EnQuaternion(0.0f, 0.0f, 0.0f, 0.0f), 0.0f);
    ExpectQuat(EnQuaternion::Exp(EnQuaternion(0.0f, 0.0f, 0.0f, 0.0f)), kIdentity, 0.0f);
    // Exp undoes Log for a real rotation.
    const EnQuaternion q(std::cos(0.6f), std::sin(0.6f), 0.0f, 0.0f);
    ExpectQuat(EnQuaternion::Exp(EnQuaternion::Log(q)), q);

    f32 fAngle = -1.0f;
    EnPoint3 kAxis(1.0f, 1.0f, 1.0f);
    kIdentity.ToAngleAxis(fAngle, kAxis);
    EXPECT_EQ(fAngle, 0.0f);
    ExpectNear(kAxis, EnPoint3(0.0f, 0.0f, 0.0f), 0.0f);
    EnQuaternion r;
    r.FromAngleAxis(1.2f, EnPoint3(0.0f, 1.0f, 0.0f));
    r.ToAngleAxis(fAngle, kAxis);
    EXPECT_NEAR(fAngle, 1.2f, 1e-5f);
    ExpectNear(kAxis, EnPoint3(0.0f, 1.0f, 0.0f));
    // On one axis the inner control point of evenly spaced keys is the middle key.
    EnQuaternion q0, q1, q2;
    q0.FromAngleAxis(0.2f, EnPoint3(0.0f, 0.0f, 1.0f));
    q1.FromAngleAxis(0.4f, EnPoint3(0.0f, 0.0f, 1.0f));
    q2.FromAngleAxis(0.6f, EnPoint3(0.0f, 0.0f, 1.0f));
    ExpectQuat(EnQuaternion::Intermediate(q0, q1, q2), q1);
    ExpectQuat(EnQuaternion::Conjugate(q1), EnQuaternion(q1.m_fW, -q1.m_fX, -q1.m_fY, -q1.m_fZ), 0.0f);
    ExpectQuat(EnQuaternion::Subtract(q1, q1), EnQuaternion(0, 0, 0, 0), 0.0f);
    ExpectQuat(2.0f * q1, q1.Add(q1), 0.0f);
    ExpectQuat(EnQuaternion::Negate(q1), (-1.0f) * q1, 0.0f);
}

TEST(EnQuaternion, ACosClampsAndTinyComponentsSaveAsZero)
{
    EXPECT_EQ(EnACos(1.5f), 0.0f);
    EXPECT_EQ(EnACos(1.0f), 0.0f);
    EXPECT_EQ(EnACos(-2.0f), 3.1415927f);
    EXPECT_EQ(EnACos(std::nanf("")), 3.1415927f);
    EXPECT_NEAR(EnACos(0.0f), PI / 2, 1e-6f);

    EnTestEngineScope kEngine;
    EnPointer<EnMathQuaternionSaver> sp(new EnMathQuaternionSaver);
    sp->m_kQuaternion = EnQuaternion(1.0f, 5e-9f, -1e-8f, 2e-8f);
    EnStream kStream;
    kStream.AddTopObject(sp);
    u8* pu = nullptr;
    u32 uSize = 0;
    ASSERT_TRUE(kStream.SaveToMemory(pu, uSize));
    std::vector<u8> kFile(pu, pu + uSize);
    EnMemFree(pu);
    u32 uMarker = EnMathQuaternionSaver::MARKER;
    auto it = std::search(kFile.begin(), kFile.end(), reinterpret_cast<u8*>(&uMarker),
                          reinterpret_cast<u8*>(&uMarker) + 4);
    ASSERT_NE(it, kFile.end());
    ASSERT_GE(size_t(kFile.end() - it), size_t(20));
    f32 af[4];
    std::memcpy(af, &*(it + 4), sizeof af);
    EXPECT_EQ(af[0], 1.0f);
    EXPECT_EQ(af[1], 0.0f);
    EXPECT_EQ(af[2], 0.0f);
    EXPECT_EQ(af[3], 2e-8f);
    EXPECT_EQ(sp->m_kQuaternion.m_fX, 0.0f);

    char* pc = EnQuaternion(1.0f, 0.0f, 0.5f, 0.0f).GetViewerString("m_kRotate");
    EXPECT_STREQ(pc, "m_kRotate: (w=1,x=0,y=0.5,z=0)");
    EnMemFree(pc);
}

TEST(EnQuaternion, FastSqrtTableHoldsMantissasOfTheTwoRanges)
{
    EnTestEngineScope kEngine;
    const u32* pu = EnGetFastSqrtTable();
    ASSERT_NE(pu, nullptr);
    auto Mantissa = [](f32 f) {
        u32 u;
        std::memcpy(&u, &f, sizeof u);
        return u & 0x7FFFFFu;
    };
    EXPECT_EQ(pu[0], 0u);
    EXPECT_EQ(pu[64], Mantissa(std::sqrt(1.5f)));
    EXPECT_EQ(pu[128], Mantissa(std::sqrt(2.0f)));
    EXPECT_EQ(pu[128 + 32], Mantissa(std::sqrt(2.5f)));
}

TEST(EnBound, SpheresFromPointArraysInBothForms)
{
    EnTestEngineScope kEngine;
    const EnPoint3 akPoints[] = {{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}};
    EnBound k(EnPoint3(9, 9, 9), 9.0f);
    k.ComputeFromData(2, akPoints);
    EXPECT_EQ(k, EnBound(EnPoint3(1.0f, 0.0f, 0.0f), 1.0f));
    k.ComputeFromData(0, akPoints);
    EXPECT_EQ(k, EnBound(EnPoint3(0.0f, 0.0f, 0.0f), 0.0f));
    // Half floats: 0x4000 is 2.0, 0x3C00 is 1.0; the fourth word is never read.
    const u16 auHalf[] = {0x0000, 0x0000, 0x0000, 0xFFFF, 0x4000, 0x3C00, 0x0000, 0xFFFF};
    EnBound::ComputeFromStridedData(k, 2, auHalf, 8);
    ExpectNear(k.m_kCenter, EnPoint3(1.0f, 0.5f, 0.0f));
    EXPECT_NEAR(k.m_fRadius, std::sqrt(1.25f), 1e-6f);
    const EnBound kBefore = k;
    EnBound::ComputeFromStridedData(k, 2, akPoints, 16);
    EXPECT_EQ(k, kBefore);
    EnBound::ComputeFromStridedData(k, 2, akPoints, 12);
    EXPECT_EQ(k, EnBound(EnPoint3(1.0f, 0.0f, 0.0f), 1.0f));

    char* pc = k.GetViewerString("m_kBound");
    EXPECT_STREQ(pc, "m_kBound = (1, 0, 0) , 1");
    EnMemFree(pc);
    pc = EnPlane(EnPoint3(0, 1, 0), EnPoint3(4, 2, 0)).GetViewerString("m_kPlane");
    EXPECT_STREQ(pc, "(0,1,0), 2");
    EnMemFree(pc);
    const EnColorA kColor(EnColor(0.1f, 0.2f, 0.3f), 0.4f);
    EXPECT_EQ(kColor, EnColorA(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST(EnBound, MovingSpheresMeetWithinTheTimeLimit)
{
    const EnBound kB0(EnPoint3(0, 0, 0), 1.0f), kB1(EnPoint3(3, 0, 0), 1.0f);
    const EnPoint3 kRest(0, 0, 0), kLeft(-1, 0, 0);
    struct Row
    {
        f32 fT;
        bool bMeet;
    } akRows[] = {{2.0f, true}, {1.0f, true}, {0.5f, false}, {0.999f, false}};
    for (const Row& r : akRows) {
        EXPECT_EQ(EnBound::TestIntersect(r.fT, kB0, kRest, kB1, kLeft), r.bMeet) << r.fT;
        f32 fTime = -1.0f;
        EnPoint3 kPoint, kN0, kN1;
        EXPECT_EQ(EnBound::FindIntersect(r.fT, kB0, kRest, kB1, kLeft, fTime, kPoint, true, kN0, kN1), r.bMeet)
            << r.fT;
        if (!r.bMeet)
            continue;
        EXPECT_NEAR(fTime, 1.0f, 1e-6f);
        ExpectNear(kPoint, EnPoint3(1, 0, 0));
        ExpectNear(kN0, EnPoint3(1, 0, 0));
        ExpectNear(kN1, EnPoint3(-1, 0, 0));
    }
    // Moving apart: only an overlap at the start counts, at time 0 and the midpoint.
    f32 fTime = -1.0f;
    EnPoint3 kPoint, kN0, kN1;
    EXPECT_FALSE(EnBound::TestIntersect(5.0f, kB0, kRest, kB1, EnPoint3(1, 0, 0)));
    const EnBound kNear(EnPoint3(1.5f, 0, 0), 1.0f);
    EXPECT_TRUE(EnBound::FindIntersect(5.0f, kB0, kRest, kNear, EnPoint3(1, 0, 0), fTime, kPoint, false, kN0, kN1));
    EXPECT_EQ(fTime, 0.0f);
    ExpectNear(kPoint, EnPoint3(0.75f, 0, 0));
}
