// EnQuaternion: the engine's rotation quaternion (w, x, y, z) of single-precision floats.
#pragma once

#include "engine/main/EnMatrix3.h"

class EnQuaternion
{
public:
    f32 m_fW = 1.0f;
    f32 m_fX = 0.0f;
    f32 m_fY = 0.0f;
    f32 m_fZ = 0.0f;

    EnQuaternion() = default;
    EnQuaternion(f32 fW, f32 fX, f32 fY, f32 fZ) : m_fW(fW), m_fX(fX), m_fY(fY), m_fZ(fZ) {}

    EnQuaternion Add(const EnQuaternion& k) const { return EnQuaternion(m_fW + k.m_fW, m_fX + k.m_fX, m_fY + k.m_fY, m_fZ + k.m_fZ); }
    EnQuaternion Scale(f32 f) const { return EnQuaternion(m_fW * f, m_fX * f, m_fY * f, m_fZ * f); }
    static EnQuaternion Multiply(const EnQuaternion& p, const EnQuaternion& q);
    // No zero test: a zero quaternion is never normalised by its callers.
    void Normalize();
    void FromRotation(const EnMatrix3& m);
    // The rotation matrix of a unit quaternion.
    EnMatrix3 ToRotation() const;

    bool operator==(const EnQuaternion& k) const { return m_fW == k.m_fW && m_fX == k.m_fX && m_fY == k.m_fY && m_fZ == k.m_fZ; }
};
