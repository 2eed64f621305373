// EnQuaternion: products, normalising and the conversions from and to a rotation matrix.
#include "engine/main/EnQuaternion.h"

#include <cmath>

EnQuaternion EnQuaternion::Multiply(const EnQuaternion& p, const EnQuaternion& q)
{
    return EnQuaternion(p.m_fW * q.m_fW - p.m_fX * q.m_fX - p.m_fY * q.m_fY - p.m_fZ * q.m_fZ,
                        p.m_fW * q.m_fX + p.m_fX * q.m_fW + p.m_fY * q.m_fZ - p.m_fZ * q.m_fY,
                        p.m_fW * q.m_fY + p.m_fY * q.m_fW + p.m_fZ * q.m_fX - p.m_fX * q.m_fZ,
                        p.m_fW * q.m_fZ + p.m_fZ * q.m_fW + p.m_fX * q.m_fY - p.m_fY * q.m_fX);
}

void EnQuaternion::Normalize()
{
    f32 fInv = 1.0f / std::sqrt(m_fW * m_fW + m_fX * m_fX + m_fY * m_fY + m_fZ * m_fZ);
    m_fW *= fInv;
    m_fX *= fInv;
    m_fY *= fInv;
    m_fZ *= fInv;
}

void EnQuaternion::FromRotation(const EnMatrix3& k)
{
    const auto& m = k.m_afEntry;
    f32 fTrace = m[0][0] + m[1][1] + m[2][2];
    if (fTrace > 0.0f) {
        f32 fRoot = std::sqrt(fTrace + 1.0f);
        m_fW = fRoot / 2.0f;
        fRoot = 0.5f / fRoot;
        m_fX = (m[2][1] - m[1][2]) * fRoot;
        m_fY = (m[0][2] - m[2][0]) * fRoot;
        m_fZ = (m[1][0] - m[0][1]) * fRoot;
        return;
    }
    static const u32 NEXT[3] = {1, 2, 0};
    u32 i = 0;
    if (m[1][1] > m[0][0])
        i = 1;
    if (m[2][2] > m[i][i])
        i = 2;
    u32 j = NEXT[i], k2 = NEXT[j];
    f32 fRoot = std::sqrt(m[i][i] - m[j][j] - m[k2][k2] + 1.0f);
    f32* apfXyz[3] = {&m_fX, &m_fY, &m_fZ};
    *apfXyz[i] = fRoot / 2.0f;
    fRoot = 0.5f / fRoot;
    m_fW = (m[k2][j] - m[j][k2]) * fRoot;
    *apfXyz[j] = (m[j][i] + m[i][j]) * fRoot;
    *apfXyz[k2] = (m[k2][i] + m[i][k2]) * fRoot;
}

EnMatrix3 EnQuaternion::ToRotation() const
{
    const f32 fX2 = 2.0f * m_fX, fY2 = 2.0f * m_fY, fZ2 = 2.0f * m_fZ;
    const f32 fWX = fX2 * m_fW, fWY = fY2 * m_fW, fWZ = fZ2 * m_fW;
    const f32 fXX = fX2 * m_fX, fXY = fY2 * m_fX, fXZ = fZ2 * m_fX;
    const f32 fYY = fY2 * m_fY, fYZ = fZ2 * m_fY, fZZ = fZ2 * m_fZ;
    return EnMatrix3(1.0f - (fYY + fZZ), fXY - fWZ, fXZ + fWY, fXY + fWZ, 1.0f - (fXX + fZZ), fYZ - fWX, fXZ - fWY,
                     fYZ + fWX, 1.0f - (fXX + fYY));
}
