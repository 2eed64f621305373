// EnPoint3: the engine's 3-vector of single-precision floats, copied by value.
#pragma once

#include "platform/ZrTypes.h"

class EnPoint3
{
public:
    f32 m_fX = 0.0f;
    f32 m_fY = 0.0f;
    f32 m_fZ = 0.0f;

    static const EnPoint3 ZERO;

    EnPoint3() = default;
    EnPoint3(f32 fX, f32 fY, f32 fZ) : m_fX(fX), m_fY(fY), m_fZ(fZ) {}

    EnPoint3 operator+(const EnPoint3& k) const { return EnPoint3(m_fX + k.m_fX, m_fY + k.m_fY, m_fZ + k.m_fZ); }
    EnPoint3 operator-(const EnPoint3& k) const { return EnPoint3(m_fX - k.m_fX, m_fY - k.m_fY, m_fZ - k.m_fZ); }
    EnPoint3 operator-() const { return EnPoint3(-m_fX, -m_fY, -m_fZ); }
    EnPoint3 operator*(f32 f) const { return EnPoint3(m_fX * f, m_fY * f, m_fZ * f); }
    // One reciprocal, three multiplications: the engine's division, whose last bits callers compare against.
    EnPoint3 operator/(f32 f) const
    {
        const f32 fInv = 1.0f / f;
        return EnPoint3(m_fX * fInv, m_fY * fInv, m_fZ * fInv);
    }
    EnPoint3& operator+=(const EnPoint3& k)
    {
        m_fX += k.m_fX;
        m_fY += k.m_fY;
        m_fZ += k.m_fZ;
        return *this;
    }
    EnPoint3& operator-=(const EnPoint3& k) { return *this = *this - k; }
    bool operator==(const EnPoint3& k) const { return m_fX == k.m_fX && m_fY == k.m_fY && m_fZ == k.m_fZ; }
    bool operator!=(const EnPoint3& k) const { return !(*this == k); }

    f32 Dot(const EnPoint3& k) const { return m_fX * k.m_fX + m_fY * k.m_fY + m_fZ * k.m_fZ; }
    EnPoint3 Cross(const EnPoint3& k) const;
    f32 Length() const;
    f32 SqrLength() const { return Dot(*this); }
    // Divides by the length and answers it; a length of 1e-6 or less makes the vector zero and answers 0.
    f32 Normalize();
    EnPoint3 Scaled(f32 f) const { return *this * f; }

    // out = a x b normalised, or zero when the cross product is no longer than 1e-6.
    static void UnitCross(const EnPoint3& a, const EnPoint3& b, EnPoint3& out);

    // Normalises uCount vectors of three floats uStride bytes apart with the engine's table square root (a 256-entry
    // mantissa table: close to, not equal to, the exact root); a zero squared length gives the factor 0.
    static void UnitizeVectors(f32* pfData, u32 uCount, u32 uStride);
    // This vector by the same rule; the zero vector stays zero.
    void UnitizeVector();
};

inline EnPoint3 operator*(f32 f, const EnPoint3& k)
{
    return k * f;
}
