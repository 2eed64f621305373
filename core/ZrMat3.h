// ZrMat3: row-major 3x3 float matrix for rotations: axis and Euler builders, inverse, Gram-Schmidt.
#pragma once

#include "core/ZrVec3.h"

class ZrMat3 : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    ZrMat3() = default; // uninitialised, like a float
    constexpr ZrMat3(f32 m0, f32 m1, f32 m2, f32 m3, f32 m4, f32 m5, f32 m6, f32 m7, f32 m8)
        : m{{m0, m1, m2, m3, m4, m5, m6, m7, m8}}
    {
    }

    static const ZrMat3 ZERO;
    static const ZrMat3 IDENTITY;

    f32 operator[](u32 i) const { return m.m_aMatrix[i]; }
    f32& operator[](u32 i) { return m.m_aMatrix[i]; }
    ZrVec3 GetRow(u32 row) const { return ZrVec3(m.m_aMatrix[row * 3], m.m_aMatrix[row * 3 + 1], m.m_aMatrix[row * 3 + 2]); }
    void SetRow(u32 row, const ZrVec3& v);

    // All nine elements nearly equal.
    bool IsEqual(const ZrMat3& other) const;
    ZrMat3& operator-=(const ZrMat3& other);
    // M v
    ZrVec3 Transform(const ZrVec3& v) const;
    // b x this (the argument is the left factor).
    ZrMat3 Multiply(const ZrMat3& b) const;

    void RotX(f32 a);
    void RotY(f32 a);
    void RotZ(f32 a);
    // u must be a unit axis.
    void FromAxisAngle(f32 angle, const ZrVec3& u);
    // Products of the three axis rotations in the named order, e.g. XYZ = RotX(a1) x RotY(a2) x RotZ(a3).
    void FromEulerXYZ(f32 a1, f32 a2, f32 a3);
    void FromEulerYZX(f32 a1, f32 a2, f32 a3);
    void FromEulerZXY(f32 a1, f32 a2, f32 a3);
    void FromEulerXZY(f32 a1, f32 a2, f32 a3);
    void FromEulerZYX(f32 a1, f32 a2, f32 a3);
    void FromEulerYXZ(f32 a1, f32 a2, f32 a3);
    // Inverses of FromEulerXYZ and FromEulerZXY; false in gimbal lock (a3 is then 0).
    bool ToEulerXYZ(f32& a1, f32& a2, f32& a3) const;
    bool ToEulerZXY(f32& a1, f32& a2, f32& a3) const;

    void Transpose();
    void GetTransposed(ZrMat3& out) const;
    // False and all zeros when singular.
    bool Inverse(ZrMat3& out) const;
    // Gram-Schmidt on the rows; false when a row degenerates (earlier rows stay changed).
    bool Orthonormalize();

    // Exactly nine floats, row-major; false (matrix unchanged) otherwise.
    bool Parse(const char16_t* text);
    // The nine floats, row-major, joined by blanks.
    ZrString16 ToText() const;

    struct Matrix
    {
        f32 m_aMatrix[9];
    };
    Matrix m;
};
