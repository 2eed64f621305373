// ZrMat3: row-major 3x3 float matrix for rotations: axis and Euler builders, inverse, Gram-Schmidt.
#include "core/ZrMat3.h"

#include "core/ZrNumberText.h"

#include <cmath>

// Constant-initialised, so other static objects may use them during start-up.
constinit const ZrMat3 ZrMat3::ZERO(0, 0, 0, 0, 0, 0, 0, 0, 0);
constinit const ZrMat3 ZrMat3::IDENTITY(1, 0, 0, 0, 1, 0, 0, 0, 1);

void ZrMat3::SetRow(u32 row, const ZrVec3& v)
{
    m.m_aMatrix[row * 3] = v.m_fX;
    m.m_aMatrix[row * 3 + 1] = v.m_fY;
    m.m_aMatrix[row * 3 + 2] = v.m_fZ;
}

bool ZrMat3::IsEqual(const ZrMat3& other) const
{
    for (u32 i = 0; i < 9; ++i)
        if (!FloatNearlyEqual(m.m_aMatrix[i], other.m.m_aMatrix[i]))
            return false;
    return true;
}

ZrMat3& ZrMat3::operator-=(const ZrMat3& other)
{
    for (u32 i = 0; i < 9; ++i)
        m.m_aMatrix[i] -= other.m.m_aMatrix[i];
    return *this;
}

ZrVec3 ZrMat3::Transform(const ZrVec3& v) const
{
    const f32* a = m.m_aMatrix;
    return ZrVec3(a[0] * v.m_fX + a[1] * v.m_fY + a[2] * v.m_fZ, a[3] * v.m_fX + a[4] * v.m_fY + a[5] * v.m_fZ,
                  a[6] * v.m_fX + a[7] * v.m_fY + a[8] * v.m_fZ);
}

ZrMat3 ZrMat3::Multiply(const ZrMat3& b) const
{
    ZrMat3 out;
    const f32* l = b.m.m_aMatrix;
    const f32* r = m.m_aMatrix;
    for (u32 row = 0; row < 3; ++row)
        for (u32 col = 0; col < 3; ++col)
            out.m.m_aMatrix[row * 3 + col] =
                l[row * 3] * r[col] + l[row * 3 + 1] * r[3 + col] + l[row * 3 + 2] * r[6 + col];
    return out;
}

void ZrMat3::RotX(f32 a)
{
    f32 c = std::cos(a);
    f32 s = std::sin(a);
    *this = ZrMat3(1, 0, 0, 0, c, s, 0, -s, c);
}

void ZrMat3::RotY(f32 a)
{
    f32 c = std::cos(a);
    f32 s = std::sin(a);
    *this = ZrMat3(c, 0, -s, 0, 1, 0, s, 0, c);
}

void ZrMat3::RotZ(f32 a)
{
    f32 c = std::cos(a);
    f32 s = std::sin(a);
    *this = ZrMat3(c, s, 0, -s, c, 0, 0, 0, 1);
}

void ZrMat3::FromAxisAngle(f32 angle, const ZrVec3& u)
{
    f32 c = std::cos(angle);
    f32 s = std::sin(angle);
    f32 t = 1.0f - c;
    f32* a = m.m_aMatrix;
    a[0] = c + t * u.m_fX * u.m_fX;
    a[1] = t * u.m_fX * u.m_fY + s * u.m_fZ;
    a[2] = t * u.m_fX * u.m_fZ - s * u.m_fY;
    a[3] = t * u.m_fX * u.m_fY - s * u.m_fZ;
    a[4] = c + t * u.m_fY * u.m_fY;
    a[5] = t * u.m_fY * u.m_fZ + s * u.m_fX;
    a[6] = t * u.m_fX * u.m_fZ + s * u.m_fY;
    a[7] = t * u.m_fY * u.m_fZ - s * u.m_fX;
    a[8] = c + t * u.m_fZ * u.m_fZ;
}

namespace
{
enum EAxis
{
    AXIS_X,
    AXIS_Y,
    AXIS_Z,
};

ZrMat3 AxisRotation(EAxis axis, f32 a)
{
    ZrMat3 r;
    if (axis == AXIS_X)
        r.RotX(a);
    else if (axis == AXIS_Y)
        r.RotY(a);
    else
        r.RotZ(a);
    return r;
}

// first x second x third, multiplied from the left.
ZrMat3 EulerProduct(EAxis e1, f32 a1, EAxis e2, f32 a2, EAxis e3, f32 a3)
{
    ZrMat3 firstTwo = AxisRotation(e2, a2).Multiply(AxisRotation(e1, a1));
    return AxisRotation(e3, a3).Multiply(firstTwo);
}

// -asin(s) with s clamped to [-1, 1].
f32 NegatedClampedAsin(f32 s)
{
    if (s < -1.0f)
        return ZrMath::HALF_PI;
    if (s > 1.0f)
        return -ZrMath::HALF_PI;
    return -std::asin(s);
}
} // namespace

void ZrMat3::FromEulerXYZ(f32 a1, f32 a2, f32 a3)
{
    *this = EulerProduct(AXIS_X, a1, AXIS_Y, a2, AXIS_Z, a3);
}

void ZrMat3::FromEulerYZX(f32 a1, f32 a2, f32 a3)
{
    *this = EulerProduct(AXIS_Y, a1, AXIS_Z, a2, AXIS_X, a3);
}

void ZrMat3::FromEulerZXY(f32 a1, f32 a2, f32 a3)
{
    *this = EulerProduct(AXIS_Z, a1, AXIS_X, a2, AXIS_Y, a3);
}

void ZrMat3::FromEulerXZY(f32 a1, f32 a2, f32 a3)
{
    *this = EulerProduct(AXIS_X, a1, AXIS_Z, a2, AXIS_Y, a3);
}

void ZrMat3::FromEulerZYX(f32 a1, f32 a2, f32 a3)
{
    *this = EulerProduct(AXIS_Z, a1, AXIS_Y, a2, AXIS_X, a3);
}

void ZrMat3::FromEulerYXZ(f32 a1, f32 a2, f32 a3)
{
    *this = EulerProduct(AXIS_Y, a1, AXIS_X, a2, AXIS_Z, a3);
}

bool ZrMat3::ToEulerXYZ(f32& a1, f32& a2, f32& a3) const
{
    const f32* a = m.m_aMatrix;
    a2 = NegatedClampedAsin(a[2]);
    if (a2 >= ZrMath::HALF_PI) {
        a3 = 0.0f;
        a1 = ZrAtan2(a[3], a[4]);
        return false;
    }
    if (a2 <= -ZrMath::HALF_PI) {
        a3 = 0.0f;
        a1 = -ZrAtan2(a[3], a[4]);
        return false;
    }
    a1 = ZrAtan2(a[5], a[8]);
    a3 = ZrAtan2(a[1], a[0]);
    return true;
}

bool ZrMat3::ToEulerZXY(f32& a1, f32& a2, f32& a3) const
{
    const f32* a = m.m_aMatrix;
    a2 = NegatedClampedAsin(a[7]);
    if (a2 >= ZrMath::HALF_PI) {
        a3 = 0.0f;
        a1 = ZrAtan2(a[2], a[0]);
        return false;
    }
    if (a2 <= -ZrMath::HALF_PI) {
        a3 = 0.0f;
        a1 = -ZrAtan2(a[2], a[0]);
        return false;
    }
    a1 = ZrAtan2(a[1], a[4]);
    a3 = ZrAtan2(a[6], a[8]);
    return true;
}

void ZrMat3::Transpose()
{
    f32* a = m.m_aMatrix;
    f32 t = a[1]; a[1] = a[3]; a[3] = t;
    t = a[2]; a[2] = a[6]; a[6] = t;
    t = a[5]; a[5] = a[7]; a[7] = t;
}

void ZrMat3::GetTransposed(ZrMat3& out) const
{
    const f32* a = m.m_aMatrix;
    out = ZrMat3(a[0], a[3], a[6], a[1], a[4], a[7], a[2], a[5], a[8]);
}

bool ZrMat3::Inverse(ZrMat3& out) const
{
    const f32* a = m.m_aMatrix;
    f32 c0 = a[8] * a[4] - a[7] * a[5];
    f32 c1 = a[7] * a[2] - a[1] * a[8];
    f32 c2 = a[5] * a[1] - a[4] * a[2];
    f32 det = a[0] * c0 + a[3] * c1 + a[6] * c2;
    if (FloatNearlyEqual(det, 0.0f)) {
        out = ZERO;
        return false;
    }
    out = ZrMat3(c0 / det, c1 / det, c2 / det,
                 (a[5] * a[6] - a[3] * a[8]) / det, (a[0] * a[8] - a[2] * a[6]) / det, (a[2] * a[3] - a[0] * a[5]) / det,
                 (a[3] * a[7] - a[4] * a[6]) / det, (a[1] * a[6] - a[0] * a[7]) / det, (a[0] * a[4] - a[1] * a[3]) / det);
    return true;
}

bool ZrMat3::Orthonormalize()
{
    ZrVec3 r0 = GetRow(0);
    f32 length = r0.Unitize();
    SetRow(0, r0);
    if (FloatNearlyEqual(length, 0.0f))
        return false;

    ZrVec3 r1 = GetRow(1);
    f32 d = r1.Dot(r0);
    r1 = ZrVec3(r1.m_fX - d * r0.m_fX, r1.m_fY - d * r0.m_fY, r1.m_fZ - d * r0.m_fZ);
    length = r1.Unitize();
    SetRow(1, r1);
    if (FloatNearlyEqual(length, 0.0f))
        return false;

    ZrVec3 r2 = GetRow(2);
    d = r2.Dot(r0);
    r2 = ZrVec3(r2.m_fX - d * r0.m_fX, r2.m_fY - d * r0.m_fY, r2.m_fZ - d * r0.m_fZ);
    d = r2.Dot(r1);
    r2 = ZrVec3(r2.m_fX - d * r1.m_fX, r2.m_fY - d * r1.m_fY, r2.m_fZ - d * r1.m_fZ);
    length = r2.Unitize();
    SetRow(2, r2);
    return !FloatNearlyEqual(length, 0.0f);
}

bool ZrMat3::Parse(const char16_t* text)
{
    f32 values[9];
    if (!ZrParseFloats16(text, values, 9, 9))
        return false;
    for (u32 i = 0; i < 9; ++i)
        m.m_aMatrix[i] = values[i];
    return true;
}

ZrString16 ZrMat3::ToText() const
{
    return ZrFloatsToText16(m.m_aMatrix, 9);
}
