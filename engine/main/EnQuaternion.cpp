// EnQuaternion: products, normalising and the conversions from and to a rotation matrix.
#include "engine/main/EnQuaternion.h"

#include "engine/main/EnMemAllocator.h"
#include "engine/main/EnStream.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// The fast normalisation's constants: A = 1.000311 / s and B = -0.5 / (s * 0.959066) * 1.000311 with s = sqrt(0.959066).
const f32 FAST_S = std::sqrt(0.9590659737586975f);
const f32 FAST_A = 1.000311f / FAST_S;
const f32 FAST_B = -0.5f / (FAST_S * 0.9590659737586975f) * 1.000311f;
constexpr f32 FAST_M0 = 0.9590659737586975f;
constexpr f32 FAST_M1 = 0.9152119755744934f;
constexpr f32 FAST_M2 = 0.6521196961402893f;

u32* s_puFastSqrtTable = nullptr;

f32 FloatFromBits(u32 u)
{
    f32 f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

u32 BitsFromFloat(f32 f)
{
    u32 u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
} // namespace

f32 EnACos(f32 v)
{
    if (!(v > -1.0f))
        return 3.1415927f;
    if (v >= 1.0f)
        return 0.0f;
    return std::acos(v);
}

void EnInitFastSqrtTable()
{
    if (s_puFastSqrtTable)
        return;
    s_puFastSqrtTable = static_cast<u32*>(EnMemMalloc(256 * sizeof(u32)));
    for (u32 i = 0; i < 128; ++i) {
        s_puFastSqrtTable[i] = BitsFromFloat(std::sqrt(FloatFromBits((0x3F80u | i) << 16))) & 0x7FFFFFu;
        s_puFastSqrtTable[128 + i] = BitsFromFloat(std::sqrt(FloatFromBits((0x4000u | i) << 16))) & 0x7FFFFFu;
    }
}

void EnShutdownFastSqrtTable()
{
    EnMemFree(s_puFastSqrtTable);
    s_puFastSqrtTable = nullptr;
}

const u32* EnGetFastSqrtTable()
{
    return s_puFastSqrtTable;
}

EnQuaternion EnQuaternion::Log(const EnQuaternion& a)
{
    const f32 fAngle = EnACos(a.m_fW);
    const f32 s = std::sin(fAngle);
    const f32 f = std::fabs(s) < 0.001f ? 1.0f : fAngle / s;
    return EnQuaternion(0.0f, f * a.m_fX, f * a.m_fY, f * a.m_fZ);
}

EnQuaternion EnQuaternion::Exp(const EnQuaternion& a)
{
    const f32 fAngle = std::sqrt(a.m_fX * a.m_fX + a.m_fY * a.m_fY + a.m_fZ * a.m_fZ);
    const f32 s = std::sin(fAngle);
    const f32 f = std::fabs(s) < 0.001f ? 1.0f : s / fAngle;
    return EnQuaternion(std::cos(fAngle), f * a.m_fX, f * a.m_fY, f * a.m_fZ);
}

f32 EnQuaternion::SlerpCorrection(f32 t, f32 c)
{
    const f32 d = 1.0f - c * 0.8227968811988831f;
    const f32 k = d * d * 0.5854921936988831f;
    return t * (k + 1.0f + k * t * (2.0f * t - 3.0f));
}

EnQuaternion EnQuaternion::Slerp(f32 t, const EnQuaternion& p, const EnQuaternion& q)
{
    const f32 c = p.m_fW * q.m_fW + p.m_fX * q.m_fX + p.m_fY * q.m_fY + p.m_fZ * q.m_fZ;
    const f32 tc = t <= 0.5f ? SlerpCorrection(t, c) : 1.0f - SlerpCorrection(1.0f - t, c);
    EnQuaternion r(p.m_fW + tc * (q.m_fW - p.m_fW), p.m_fX + tc * (q.m_fX - p.m_fX), p.m_fY + tc * (q.m_fY - p.m_fY),
                   p.m_fZ + tc * (q.m_fZ - p.m_fZ));
    FastNormalize(r);
    return r;
}

void EnQuaternion::FastNormalize(EnQuaternion& q)
{
    const f32 m = q.m_fW * q.m_fW + q.m_fX * q.m_fX + q.m_fY * q.m_fY + q.m_fZ * q.m_fZ;
    f32 r = FAST_A + FAST_B * (m - FAST_M0);
    if (m <= FAST_M1) {
        r = r * (FAST_A + FAST_B * (m * r * r - FAST_M0));
        if (m <= FAST_M2)
            r = r * (FAST_A + FAST_B * (m * r * r - FAST_M0));
    }
    q.m_fW *= r;
    q.m_fX *= r;
    q.m_fY *= r;
    q.m_fZ *= r;
}

EnQuaternion EnQuaternion::Squad(f32 t, const EnQuaternion& p, const EnQuaternion& a, const EnQuaternion& b,
                                 const EnQuaternion& q)
{
    return Slerp(2.0f * t * (1.0f - t), Slerp(t, p, q), Slerp(t, a, b));
}

EnQuaternion EnQuaternion::Intermediate(const EnQuaternion& q0, const EnQuaternion& q1, const EnQuaternion& q2)
{
    const EnQuaternion c = Conjugate(q1);
    const EnQuaternion L = Log(Multiply(c, q2)).Add(Log(Multiply(c, q0)));
    return Multiply(q1, Exp(L.Scale(-0.25f)));
}

void EnQuaternion::ToAngleAxis(f32& fAngle, EnPoint3& kAxis) const
{
    const f32 fLength = std::sqrt(m_fX * m_fX + m_fY * m_fY + m_fZ * m_fZ);
    if (fLength < 0.001f) {
        fAngle = 0.0f;
        kAxis = EnPoint3(0.0f, 0.0f, 0.0f);
        return;
    }
    fAngle = 2.0f * EnACos(m_fW);
    kAxis = EnPoint3(m_fX / fLength, m_fY / fLength, m_fZ / fLength);
}

void EnQuaternion::FromAngleAxis(f32 fAngle, const EnPoint3& kAxis)
{
    const f32 h = fAngle * 0.5f;
    const f32 s = std::sin(h);
    m_fW = std::cos(h);
    m_fX = s * kAxis.m_fX;
    m_fY = s * kAxis.m_fY;
    m_fZ = s * kAxis.m_fZ;
}

void EnQuaternion::Snap()
{
    for (f32* pf : {&m_fX, &m_fY, &m_fZ, &m_fW}) {
        const f32 a = std::fabs(*pf);
        if (a > 0.0f && a <= 1e-8f)
            *pf = 0.0f;
    }
}

void EnQuaternion::StreamSave(EnStream& kStream)
{
    Snap();
    kStream.Write(m_fW);
    kStream.Write(m_fX);
    kStream.Write(m_fY);
    kStream.Write(m_fZ);
}

char* EnQuaternion::GetViewerString(const char* pcName) const
{
    const u32 uSize = u32(pcName ? std::strlen(pcName) : 0) + 128;
    char* pc = static_cast<char*>(EnMemMalloc(uSize));
    std::snprintf(pc, uSize, "%s: (w=%g,x=%g,y=%g,z=%g)", pcName ? pcName : "", double(m_fW), double(m_fX),
                  double(m_fY), double(m_fZ));
    return pc;
}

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
