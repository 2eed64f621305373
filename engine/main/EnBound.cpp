// EnBound: moving and merging bounding spheres.
#include "engine/main/EnBound.h"

#include "engine/main/EnColor.h"
#include "engine/main/EnMemAllocator.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
template <class ReadPoint>
void ComputeSphere(EnBound& kBound, i32 iCount, ReadPoint kRead)
{
    if (iCount <= 0) {
        kBound.m_kCenter = EnPoint3::ZERO;
        kBound.m_fRadius = 0.0f;
        return;
    }
    EnPoint3 kMin = kRead(0), kMax = kMin;
    for (i32 i = 1; i < iCount; ++i) {
        const EnPoint3 k = kRead(i);
        kMin = EnPoint3(std::fmin(kMin.m_fX, k.m_fX), std::fmin(kMin.m_fY, k.m_fY), std::fmin(kMin.m_fZ, k.m_fZ));
        kMax = EnPoint3(std::fmax(kMax.m_fX, k.m_fX), std::fmax(kMax.m_fY, k.m_fY), std::fmax(kMax.m_fZ, k.m_fZ));
    }
    const EnPoint3 kCenter = (kMin + kMax) * 0.5f;
    f32 fMax = 0.0f;
    for (i32 i = 0; i < iCount; ++i)
        fMax = std::fmax(fMax, (kRead(i) - kCenter).SqrLength());
    kBound.m_kCenter = kCenter;
    kBound.m_fRadius = std::sqrt(fMax);
}

EnPoint3 HalfPoint(const void* pvPoints, i32 i)
{
    u16 au[3];
    std::memcpy(au, static_cast<const u8*>(pvPoints) + 8 * size_t(i), sizeof au);
    return EnPoint3(EnHalfToFloat(au[0]), EnHalfToFloat(au[1]), EnHalfToFloat(au[2]));
}
} // namespace

void EnBound::ComputeFromData(EnBound& kBound, i32 iCount, const EnPoint3* pkPoints)
{
    ComputeSphere(kBound, iCount, [pkPoints](i32 i) { return pkPoints[i]; });
}

void EnBound::ComputeFromHalfData(EnBound& kBound, i32 iCount, const void* pvPoints)
{
    ComputeSphere(kBound, iCount, [pvPoints](i32 i) { return HalfPoint(pvPoints, i); });
}

void EnBound::ComputeFromStridedData(EnBound& kBound, i32 iCount, const void* pvPoints, u32 uStride)
{
    if (uStride == 12)
        ComputeFromData(kBound, iCount, static_cast<const EnPoint3*>(pvPoints));
    else if (uStride == 8)
        ComputeFromHalfData(kBound, iCount, pvPoints);
}

bool EnBound::TestIntersect(f32 fT, const EnBound& kB0, const EnPoint3& kV0, const EnBound& kB1, const EnPoint3& kV1)
{
    const EnPoint3 dv = kV1 - kV0, dc = kB1.m_kCenter - kB0.m_kCenter;
    const f32 r = kB0.m_fRadius + kB1.m_fRadius;
    const f32 a = dv.Dot(dv), d = dc.Dot(dc);
    if (a > 0.0f) {
        const f32 e = dv.Dot(dc);
        if (e <= 0.0f) {
            if (e >= -a * fT)
                return a * r * r >= a * d - e * e;
            return r * r >= d + fT * (a * fT + 2.0f * e);
        }
    }
    return r * r >= d;
}

bool EnBound::FindIntersect(f32 fT, const EnBound& kB0, const EnPoint3& kV0, const EnBound& kB1, const EnPoint3& kV1,
                            f32& fTime, EnPoint3& kPoint, bool bNormals, EnPoint3& kN0, EnPoint3& kN1)
{
    const EnPoint3 dv = kV1 - kV0, dc = kB1.m_kCenter - kB0.m_kCenter;
    const f32 r = kB0.m_fRadius + kB1.m_fRadius;
    const f32 a = dv.Dot(dv), d = dc.Dot(dc), e = dv.Dot(dc);
    EnPoint3 kNormal;
    if (a <= 0.0f || e > 0.0f) {
        if (d > r * r)
            return false;
        fTime = 0.0f;
        kPoint = (kB0.m_kCenter + kB1.m_kCenter) * 0.5f;
        kNormal = dc;
    } else {
        if (e < -a * fT && r * r < d + fT * (2.0f * e + a * fT))
            return false;
        const f32 g = d - r * r;
        const f32 fDisc = e * e - g * a;
        if (fDisc < 0.0f)
            return false;
        if (g <= 0.0f) {
            fTime = 0.0f;
            kPoint = (kB0.m_kCenter + kB1.m_kCenter) * 0.5f;
            kNormal = dc;
        } else {
            f32 t = -(std::sqrt(fDisc) + e) / a;
            t = t < 0.0f ? 0.0f : (t > fT ? fT : t);
            fTime = t;
            const EnPoint3 p = dc + dv * t;
            // r > 0 here: g > 0 needs d > r * r >= 0 and the spheres are apart.
            kPoint = kB0.m_kCenter + kV0 * t + p * (r > 0.0f ? kB0.m_fRadius / r : 0.0f);
            kNormal = p;
        }
    }
    if (bNormals) {
        kNormal.Normalize();
        kN0 = kNormal;
        kN1 = -kNormal;
    }
    return true;
}

char* EnBound::GetViewerString(const char* pcName) const
{
    const u32 uSize = u32(pcName ? std::strlen(pcName) : 0) + 65;
    char* pc = static_cast<char*>(EnMemMalloc(uSize));
    std::snprintf(pc, uSize, "%s = (%g, %g, %g) , %g", pcName ? pcName : "", double(m_kCenter.m_fX),
                  double(m_kCenter.m_fY), double(m_kCenter.m_fZ), double(m_fRadius));
    return pc;
}

char* EnPlane::GetViewerString(const char* pcName) const
{
    const u32 uSize = u32(pcName ? std::strlen(pcName) : 0) + 56;
    char* pc = static_cast<char*>(EnMemMalloc(uSize));
    std::snprintf(pc, uSize, "(%g,%g,%g), %g", double(m_kNormal.m_fX), double(m_kNormal.m_fY),
                  double(m_kNormal.m_fZ), double(m_fConstant));
    return pc;
}

void EnBound::Transform(const EnBound& kBound, const EnTransform& kTransform)
{
    m_kCenter = kTransform.TransformPoint(kBound.m_kCenter);
    m_fRadius = kTransform.m_fScale * kBound.m_fRadius;
}

void EnBound::Merge(const EnBound& kOther)
{
    f32 a = kOther.m_fRadius - m_fRadius;
    EnPoint3 kDiff = m_kCenter - kOther.m_kCenter;
    f32 fD2 = kDiff.SqrLength();
    if (fD2 <= a * a) {
        if (a >= 0.0f)
            *this = kOther;
        return;
    }
    f32 d = std::sqrt(fD2);
    if (d > 1e-6f)
        m_kCenter = kOther.m_kCenter + kDiff * ((d - a) / (2.0f * d));
    m_fRadius = (m_fRadius + d + kOther.m_fRadius) / 2.0f;
}
