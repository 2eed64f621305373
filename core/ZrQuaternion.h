// ZrQuaternion: rotation quaternion (scalar part first) with matrix conversion and a cheap near-constant-speed blend.
#pragma once

#include "core/ZrMat3.h"

class ZrQuaternion : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    ZrQuaternion() = default; // uninitialised, like a float
    ZrQuaternion(f32 w, f32 x, f32 y, f32 z) : m_fW(w), m_fX(x), m_fY(y), m_fZ(z) {}

    // The quaternion of a rotation matrix (the inverse of ToMat3).
    static ZrQuaternion FromMatrix(const ZrMat3& matrix);
    // The rotation matrix of a unit quaternion.
    void ToMat3(ZrMat3& out) const;
    // Scales to unit length and returns the old length; a (nearly) zero quaternion becomes all zeros and gives 0.
    f32 Normalize();
    f32 Dot(const ZrQuaternion& q) const { return m_fW * q.m_fW + m_fX * q.m_fX + m_fY * q.m_fY + m_fZ * q.m_fZ; }
    // Normalised linear blend with a corrected parameter; no sign correction, so a negative dot takes the long way.
    static void Interpolate(const ZrQuaternion& from, const ZrQuaternion& to, f32 t, ZrQuaternion& out);

    f32 m_fW;
    f32 m_fX;
    f32 m_fY;
    f32 m_fZ;
};
