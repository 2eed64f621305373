// EnMatrix3: products, transposes and the symmetric eigen-solver (Householder reduction, then QL).
#include "engine/main/EnMatrix3.h"

#include <cmath>

const EnMatrix3 EnMatrix3::IDENTITY;

EnMatrix3::EnMatrix3(f32 f00, f32 f01, f32 f02, f32 f10, f32 f11, f32 f12, f32 f20, f32 f21, f32 f22)
    : m_afEntry{{f00, f01, f02}, {f10, f11, f12}, {f20, f21, f22}}
{
}

void EnMatrix3::MakeIdentity()
{
    *this = EnMatrix3();
}

void EnMatrix3::MakeZRotation(f32 fAngle)
{
    f32 c = std::cos(fAngle), s = std::sin(fAngle);
    *this = EnMatrix3(c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f);
}

void EnMatrix3::MakeRotation(f32 fAngle, f32 x, f32 y, f32 z)
{
    f32 c = std::cos(fAngle), s = std::sin(fAngle), t = 1.0f - c;
    m_afEntry[0][0] = c + t * x * x;
    m_afEntry[0][1] = t * x * y + s * z;
    m_afEntry[0][2] = t * x * z - s * y;
    m_afEntry[1][0] = t * x * y - s * z;
    m_afEntry[1][1] = c + t * y * y;
    m_afEntry[1][2] = t * y * z + s * x;
    m_afEntry[2][0] = t * x * z + s * y;
    m_afEntry[2][1] = t * y * z - s * x;
    m_afEntry[2][2] = c + t * z * z;
}

void EnMatrix3::FromColumns(const EnPoint3& a, const EnPoint3& b, const EnPoint3& c)
{
    *this = EnMatrix3(a.m_fX, b.m_fX, c.m_fX, a.m_fY, b.m_fY, c.m_fY, a.m_fZ, b.m_fZ, c.m_fZ);
}

EnPoint3 EnMatrix3::GetColumn(u32 uColumn) const
{
    return EnPoint3(m_afEntry[0][uColumn], m_afEntry[1][uColumn], m_afEntry[2][uColumn]);
}

EnPoint3 EnMatrix3::GetRow(u32 uRow) const
{
    return EnPoint3(m_afEntry[uRow][0], m_afEntry[uRow][1], m_afEntry[uRow][2]);
}

EnMatrix3 EnMatrix3::operator*(const EnMatrix3& k) const
{
    EnMatrix3 r;
    for (u32 i = 0; i < 3; ++i)
        for (u32 j = 0; j < 3; ++j)
            r.m_afEntry[i][j] =
                m_afEntry[i][0] * k.m_afEntry[0][j] + m_afEntry[i][1] * k.m_afEntry[1][j] + m_afEntry[i][2] * k.m_afEntry[2][j];
    return r;
}

EnPoint3 EnMatrix3::operator*(const EnPoint3& v) const
{
    return EnPoint3(m_afEntry[0][0] * v.m_fX + m_afEntry[0][1] * v.m_fY + m_afEntry[0][2] * v.m_fZ,
                    m_afEntry[1][0] * v.m_fX + m_afEntry[1][1] * v.m_fY + m_afEntry[1][2] * v.m_fZ,
                    m_afEntry[2][0] * v.m_fX + m_afEntry[2][1] * v.m_fY + m_afEntry[2][2] * v.m_fZ);
}

EnMatrix3 EnMatrix3::operator+(const EnMatrix3& k) const
{
    EnMatrix3 r;
    for (u32 i = 0; i < 3; ++i)
        for (u32 j = 0; j < 3; ++j)
            r.m_afEntry[i][j] = m_afEntry[i][j] + k.m_afEntry[i][j];
    return r;
}

EnMatrix3 EnMatrix3::operator-(const EnMatrix3& k) const
{
    EnMatrix3 r;
    for (u32 i = 0; i < 3; ++i)
        for (u32 j = 0; j < 3; ++j)
            r.m_afEntry[i][j] = m_afEntry[i][j] - k.m_afEntry[i][j];
    return r;
}

bool EnMatrix3::operator==(const EnMatrix3& k) const
{
    for (u32 i = 0; i < 3; ++i)
        for (u32 j = 0; j < 3; ++j)
            if (m_afEntry[i][j] != k.m_afEntry[i][j])
                return false;
    return true;
}

EnMatrix3 EnMatrix3::Transpose() const
{
    EnMatrix3 r;
    for (u32 i = 0; i < 3; ++i)
        for (u32 j = 0; j < 3; ++j)
            r.m_afEntry[i][j] = m_afEntry[j][i];
    return r;
}

EnMatrix3 EnMatrix3::TransposeTimes(const EnMatrix3& k) const
{
    EnMatrix3 r;
    for (u32 i = 0; i < 3; ++i)
        for (u32 j = 0; j < 3; ++j)
            r.m_afEntry[i][j] =
                m_afEntry[0][i] * k.m_afEntry[0][j] + m_afEntry[1][i] * k.m_afEntry[1][j] + m_afEntry[2][i] * k.m_afEntry[2][j];
    return r;
}

EnPoint3 EnMatrix3::TransposeTimes(const EnPoint3& v) const
{
    return EnPoint3(m_afEntry[0][0] * v.m_fX + m_afEntry[1][0] * v.m_fY + m_afEntry[2][0] * v.m_fZ,
                    m_afEntry[0][1] * v.m_fX + m_afEntry[1][1] * v.m_fY + m_afEntry[2][1] * v.m_fZ,
                    m_afEntry[0][2] * v.m_fX + m_afEntry[1][2] * v.m_fY + m_afEntry[2][2] * v.m_fZ);
}

void EnMatrix3::SnapTinyEntries()
{
    for (u32 i = 0; i < 3; ++i)
        for (u32 j = 0; j < 3; ++j)
            if (m_afEntry[i][j] != 0.0f && std::fabs(m_afEntry[i][j]) <= 1e-8f)
                m_afEntry[i][j] = 0.0f;
}

bool EnMatrix3::EigenSolve(f32 afValues[3], EnMatrix3& kVectors) const
{
    // Householder reduction of the symmetric matrix to tridiagonal form (diagonal d, sub-diagonal e).
    f32 a = m_afEntry[0][0], b = m_afEntry[0][1], c = m_afEntry[0][2];
    f32 d = m_afEntry[1][1], e = m_afEntry[1][2], f = m_afEntry[2][2];
    f32 afDiag[3], afSub[3];
    f32 rot[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    bool bReflection = false;
    afDiag[0] = a;
    afSub[2] = 0.0f;
    if (std::fabs(c) >= 1e-8f) {
        f32 fLength = std::sqrt(b * b + c * c);
        b /= fLength;
        c /= fLength;
        f32 q = 2.0f * b * e + c * (f - d);
        afDiag[1] = d + c * q;
        afDiag[2] = f - c * q;
        afSub[0] = fLength;
        afSub[1] = e - b * q;
        rot[1][1] = b;
        rot[1][2] = c;
        rot[2][1] = c;
        rot[2][2] = -b;
        bReflection = true;
    } else {
        afDiag[1] = d;
        afDiag[2] = f;
        afSub[0] = b;
        afSub[1] = e;
    }

    // QL with implicit shifts.
    const u32 MAX_ITERATIONS = 32;
    for (i32 i0 = 0; i0 < 3; ++i0) {
        u32 uIteration = 0;
        for (; uIteration < MAX_ITERATIONS; ++uIteration) {
            i32 i2 = i0;
            for (; i2 <= 1; ++i2) {
                f32 fSum = std::fabs(afDiag[i2]) + std::fabs(afDiag[i2 + 1]);
                if (std::fabs(afSub[i2]) + fSum == fSum)
                    break;
            }
            if (i2 == i0)
                break;
            f32 g = (afDiag[i0 + 1] - afDiag[i0]) / (2.0f * afSub[i0]);
            f32 r = std::sqrt(g * g + 1.0f);
            g = afDiag[i2] - afDiag[i0] + afSub[i0] / (g + (g < 0.0f ? -r : r));
            f32 s = 1.0f, cs = 1.0f, p = 0.0f;
            for (i32 i3 = i2 - 1; i3 >= i0; --i3) {
                f32 ff = s * afSub[i3];
                f32 bb = cs * afSub[i3];
                if (std::fabs(ff) >= std::fabs(g)) {
                    cs = g / ff;
                    r = std::sqrt(cs * cs + 1.0f);
                    afSub[i3 + 1] = ff * r;
                    s = 1.0f / r;
                    cs *= s;
                } else {
                    s = ff / g;
                    r = std::sqrt(s * s + 1.0f);
                    afSub[i3 + 1] = g * r;
                    cs = 1.0f / r;
                    s *= cs;
                }
                g = afDiag[i3 + 1] - p;
                r = (afDiag[i3] - g) * s + 2.0f * bb * cs;
                p = s * r;
                afDiag[i3 + 1] = g + p;
                g = cs * r - bb;
                for (u32 i4 = 0; i4 < 3; ++i4) {
                    ff = rot[i4][i3 + 1];
                    rot[i4][i3 + 1] = s * rot[i4][i3] + cs * ff;
                    rot[i4][i3] = cs * rot[i4][i3] - s * ff;
                }
            }
            afDiag[i0] -= p;
            afSub[i0] = g;
            afSub[i2] = 0.0f;
        }
        if (uIteration == MAX_ITERATIONS)
            return false;
    }

    for (u32 i = 0; i < 3; ++i) {
        afValues[i] = afDiag[i];
        for (u32 j = 0; j < 3; ++j)
            kVectors.m_afEntry[i][j] = rot[j][i];
    }
    if (bReflection)
        for (u32 j = 0; j < 3; ++j)
            kVectors.m_afEntry[2][j] = -kVectors.m_afEntry[2][j];
    return true;
}
