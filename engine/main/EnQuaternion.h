// EnQuaternion: the engine's rotation quaternion (w, x, y, z) of single-precision floats.
#pragma once

#include "engine/main/EnMatrix3.h"

class EnStream;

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

    static EnQuaternion Subtract(const EnQuaternion& a, const EnQuaternion& b)
    {
        return EnQuaternion(a.m_fW - b.m_fW, a.m_fX - b.m_fX, a.m_fY - b.m_fY, a.m_fZ - b.m_fZ);
    }
    static EnQuaternion Negate(const EnQuaternion& a) { return EnQuaternion(-a.m_fW, -a.m_fX, -a.m_fY, -a.m_fZ); }
    static EnQuaternion Conjugate(const EnQuaternion& a) { return EnQuaternion(a.m_fW, -a.m_fX, -a.m_fY, -a.m_fZ); }
    static EnQuaternion Log(const EnQuaternion& a);
    static EnQuaternion Exp(const EnQuaternion& a);
    // Linear blend with the fast arc correction, then FastNormalize; no sign flip for the shorter arc.
    static EnQuaternion Slerp(f32 t, const EnQuaternion& p, const EnQuaternion& q);
    static void Slerp(EnQuaternion& kOut, f32 t, const EnQuaternion& p, const EnQuaternion& q) { kOut = Slerp(t, p, q); }
    static void Slerp(f32 t, const EnQuaternion& p, const EnQuaternion& q, EnQuaternion& kOut) { kOut = Slerp(t, p, q); }
    // The blend factor Slerp uses for t at most 0.5 and the cosine c between the ends.
    static f32 SlerpCorrection(f32 t, f32 c);
    static EnQuaternion Squad(f32 t, const EnQuaternion& p, const EnQuaternion& a, const EnQuaternion& b,
                              const EnQuaternion& q);
    // The inner spline control point at q1.
    static EnQuaternion Intermediate(const EnQuaternion& q0, const EnQuaternion& q1, const EnQuaternion& q2);
    // Two refinement steps of an approximate inverse square root; accurate near unit length.
    static void FastNormalize(EnQuaternion& q);

    void ToAngleAxis(f32& fAngle, EnPoint3& kAxis) const;
    void FromAngleAxis(f32 fAngle, const EnPoint3& kAxis);
    // Components of magnitude at most 1e-8 become exactly 0 (x, y, z, then w).
    void Snap();
    // Snaps itself, then writes w, x, y, z.
    void StreamSave(EnStream& kStream);
    // A new text from the engine allocator.
    char* GetViewerString(const char* pcName) const;
};

inline EnQuaternion operator*(f32 s, const EnQuaternion& a)
{
    return a.Scale(s);
}

// Arc cosine clamped to its domain: pi at or below -1 (and for NaN), 0 at or above 1.
f32 EnACos(f32 v);

// The fast square-root table: 256 mantissas (sqrt of 1 + i/128, then of 2 + i/64); filled at engine start-up.
void EnInitFastSqrtTable();
void EnShutdownFastSqrtTable();
// Null outside start-up and shut-down.
const u32* EnGetFastSqrtTable();
