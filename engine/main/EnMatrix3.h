// EnMatrix3: the engine's 3x3 rotation matrix, stored row by row, multiplying column vectors (v' = M v).
#pragma once

#include "engine/main/EnPoint3.h"

class EnMatrix3
{
public:
    f32 m_afEntry[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

    static const EnMatrix3 IDENTITY;

    EnMatrix3() = default;
    EnMatrix3(f32 f00, f32 f01, f32 f02, f32 f10, f32 f11, f32 f12, f32 f20, f32 f21, f32 f22);

    void MakeIdentity();
    void MakeZRotation(f32 fAngle);
    // Rotation by an angle about a unit axis; stored scenes depend on this exact sign convention.
    void MakeRotation(f32 fAngle, f32 fX, f32 fY, f32 fZ);
    void FromColumns(const EnPoint3& a, const EnPoint3& b, const EnPoint3& c);
    EnPoint3 GetColumn(u32 uColumn) const;
    EnPoint3 GetRow(u32 uRow) const;

    EnMatrix3 operator*(const EnMatrix3& k) const; // the product this * k
    EnPoint3 operator*(const EnPoint3& k) const;   // M v
    EnMatrix3 operator+(const EnMatrix3& k) const;
    EnMatrix3 operator-(const EnMatrix3& k) const;
    bool operator==(const EnMatrix3& k) const;
    bool operator!=(const EnMatrix3& k) const { return !(*this == k); }

    EnMatrix3 Transpose() const;
    EnMatrix3 TransposeTimes(const EnMatrix3& k) const; // M^T k without forming the transpose
    EnPoint3 TransposeTimes(const EnPoint3& k) const;   // M^T v

    // Eigenvalues and eigenvectors (the rows of afVectors) of a symmetric matrix; false when the QL iteration
    // does not converge within 32 steps for some eigenvalue.
    bool EigenSolve(f32 afValues[3], EnMatrix3& kVectors) const;

    // Entries of magnitude at most 1e-8 become exactly 0; done before saving so that stored files hold no noise.
    void SnapTinyEntries();
};
