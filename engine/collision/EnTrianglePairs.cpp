// The volumes' routines against a moving triangle, and the box against a capsule.
//
// Sections: box against capsule; sphere against triangle; capsule against triangle; box against triangle; union
// against triangle; half-space against triangle.
#include "engine/collision/EnPairHelpers.h"
#include "engine/collision/EnPairTests.h"

#include <cfloat>
#include <cmath>

using namespace EnPairHelpers;

namespace
{
// Overlapping now: the closest triangle point, the triangle's normal and its negation for the volume.
bool TouchingNow(const EnEdgeTriangle& kTriangle, f32 t0, f32 t1, f32& fContactTime, EnPoint3& kPoint,
                 bool bWantNormals, EnPoint3& kNormalVolume, EnPoint3& kNormalTriangle)
{
    fContactTime = 0.0f;
    kPoint = kTriangle.m_kOrigin + kTriangle.m_kEdge0 * t0 + kTriangle.m_kEdge1 * t1;
    if (bWantNormals) {
        kNormalTriangle = kTriangle.GetNormal();
        kNormalVolume = -kNormalTriangle;
    }
    return true;
}

// True when a sphere of radius fRadius around kCenter is clear of the triangle's plane and stays clear of it over
// the motion kW for fTime: the quick rejection of the sphere and capsule routines.
bool ClearOfThePlane(const EnPoint3& kCenter, f32 fRadius, const EnPoint3& kW, f32 fTime, const EnPoint3& kVertex0,
                     const EnEdgeTriangle& kTriangle)
{
    EnPoint3 kN = kTriangle.m_kEdge1.Cross(kTriangle.m_kEdge0);
    const f32 g = kN.Dot(kCenter) - kN.Dot(kVertex0);
    if (!(kN.SqrLength() * fRadius * fRadius < g * g))
        return false;
    kN.Normalize();
    EnPoint3 kZ;
    if (kN.Dot(kCenter) <= kN.Dot(kVertex0)) {
        if (kN.Dot(kW) <= 0.0f)
            return true;
        kZ = kCenter + kN * fRadius;
    } else {
        if (kN.Dot(kW) >= 0.0f)
            return true;
        kZ = kCenter - kN * fRadius;
    }
    const f32 fPlane = kN.Dot(kVertex0) + 0.001f;
    return kN.Dot(kZ) > fPlane && kN.Dot(kZ + kW * fTime) > fPlane;
}
} // namespace

//-----------------------------------------------------------------------------
// Box against capsule
//-----------------------------------------------------------------------------

bool TestBoxCapsule(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                    const EnPoint3& kVelocityB)
{
    const EnBoxBV& kBox = Box(pkA);
    const EnCapsuleBV& kCapsule = Capsule(pkB);
    const EnPoint3 kD = kCapsule.m_kCenter - kBox.m_kCenter;
    if (std::fabs(kD.Dot(kBox.m_akAxis[0])) <= kBox.m_afExtent[0] &&
        std::fabs(kD.Dot(kBox.m_akAxis[1])) <= kBox.m_afExtent[1] &&
        std::fabs(kD.Dot(kBox.m_akAxis[2])) <= kBox.m_afExtent[2])
        return true;
    EnBoxCapsuleContactFinder kFinder(kBox, kCapsule, fTime);
    kFinder.Search(kVelocityA, kVelocityB);
    return FinderContacted(kFinder);
}

bool FindBoxCapsule(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                    const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                    EnPoint3& kNormalA, EnPoint3& kNormalB)
{
    EnBoxCapsuleContactFinder kFinder(Box(pkA), Capsule(pkB), fTime);
    kFinder.Search(kVelocityA, kVelocityB);
    return FinderAnswer(kFinder, fContactTime, kPoint, bWantNormals, kNormalA, kNormalB);
}

//-----------------------------------------------------------------------------
// Sphere against triangle
//-----------------------------------------------------------------------------

bool TestSphereTriangle(f32 fTime, EnBoundingVolume* pkVolume, const EnPoint3& kVelocity, const EnPoint3& kVertex0,
                        const EnPoint3& kVertex1, const EnPoint3& kVertex2, const EnPoint3& kTriangleVelocity)
{
    const EnSphereBV& kSphere = Sphere(pkVolume);
    const EnEdgeTriangle kTriangle = EnEdgeTriangle::FromVertices(kVertex0, kVertex1, kVertex2);
    const EnPoint3 kW = kVelocity - kTriangleVelocity;
    f32 s = 0.0f;
    f32 t0 = 0.0f;
    f32 t1 = 0.0f;
    const f32 d2 = kW == EnPoint3::ZERO
                       ? EnSquaredDistance::PointTriangle(kSphere.m_kCenter, kTriangle, &t0, &t1)
                       : EnSquaredDistance::SegmentTriangle(EnLineSegment{kSphere.m_kCenter, kW * fTime}, kTriangle,
                                                            &s, &t0, &t1);
    return d2 <= kSphere.m_fRadius * kSphere.m_fRadius;
}

bool FindSphereTriangle(f32 fTime, EnBoundingVolume* pkVolume, const EnPoint3& kVelocity, const EnPoint3& kVertex0,
                        const EnPoint3& kVertex1, const EnPoint3& kVertex2, const EnPoint3& kTriangleVelocity,
                        f32& fContactTime, EnPoint3& kPoint, bool bWantNormals, EnPoint3& kNormalVolume,
                        EnPoint3& kNormalTriangle)
{
    const EnSphereBV& kSphere = Sphere(pkVolume);
    const EnEdgeTriangle kTriangle = EnEdgeTriangle::FromVertices(kVertex0, kVertex1, kVertex2);
    f32 t0 = 0.0f;
    f32 t1 = 0.0f;
    const f32 d2 = EnSquaredDistance::PointTriangle(kSphere.m_kCenter, kTriangle, &t0, &t1);
    if (d2 - kSphere.m_fRadius * kSphere.m_fRadius <= 0.0f)
        return TouchingNow(kTriangle, t0, t1, fContactTime, kPoint, bWantNormals, kNormalVolume, kNormalTriangle);
    const EnPoint3 kW = kVelocity - kTriangleVelocity;
    if (kW.SqrLength() * fTime <= 0.00001f)
        return false;
    if (ClearOfThePlane(kSphere.m_kCenter, kSphere.m_fRadius, kW, fTime, kVertex0, kTriangle))
        return false;
    EnSphereTriangleContactFinder kFinder(kSphere, kVertex0, kVertex1, kVertex2, fTime);
    kFinder.Search(kVelocity, kTriangleVelocity);
    return FinderAnswer(kFinder, fContactTime, kPoint, bWantNormals, kNormalVolume, kNormalTriangle);
}

//-----------------------------------------------------------------------------
// Capsule against triangle
//-----------------------------------------------------------------------------

namespace
{
// The capsule's enclosing sphere clear of the triangle's plane over the whole motion.
bool CapsuleClearOfThePlane(const EnCapsuleBV& kCapsule, const EnPoint3& kW, f32 fTime, const EnPoint3& kVertex0,
                            const EnEdgeTriangle& kTriangle)
{
    const f32 fReach = kCapsule.m_fExtent > kCapsule.m_fRadius ? kCapsule.m_fExtent : kCapsule.m_fRadius;
    return ClearOfThePlane(kCapsule.m_kCenter, fReach, kW, fTime, kVertex0, kTriangle);
}
} // namespace

bool TestCapsuleTriangle(f32 fTime, EnBoundingVolume* pkVolume, const EnPoint3& kVelocity, const EnPoint3& kVertex0,
                         const EnPoint3& kVertex1, const EnPoint3& kVertex2, const EnPoint3& kTriangleVelocity)
{
    const EnCapsuleBV& kCapsule = Capsule(pkVolume);
    const EnEdgeTriangle kTriangle = EnEdgeTriangle::FromVertices(kVertex0, kVertex1, kVertex2);
    const EnPoint3 kW = kVelocity - kTriangleVelocity;
    if (CapsuleClearOfThePlane(kCapsule, kW, fTime, kVertex0, kTriangle))
        return false;
    f32 s = 0.0f;
    f32 t0 = 0.0f;
    f32 t1 = 0.0f;
    f32 p0 = 0.0f;
    f32 p1 = 0.0f;
    const f32 d2 = kW == EnPoint3::ZERO
                       ? EnSquaredDistance::SegmentTriangle(Core(kCapsule), kTriangle, &s, &t0, &t1)
                       : EnSquaredDistance::TriangleParallelogram(
                             kTriangle,
                             EnParallelogram{kCapsule.m_kSegmentOrigin, kCapsule.m_kSegmentDirection, kW * fTime},
                             &t0, &t1, &p0, &p1);
    return d2 <= kCapsule.m_fRadius * kCapsule.m_fRadius;
}

bool FindCapsuleTriangle(f32 fTime, EnBoundingVolume* pkVolume, const EnPoint3& kVelocity, const EnPoint3& kVertex0,
                         const EnPoint3& kVertex1, const EnPoint3& kVertex2, const EnPoint3& kTriangleVelocity,
                         f32& fContactTime, EnPoint3& kPoint, bool bWantNormals, EnPoint3& kNormalVolume,
                         EnPoint3& kNormalTriangle)
{
    const EnCapsuleBV& kCapsule = Capsule(pkVolume);
    const EnEdgeTriangle kTriangle = EnEdgeTriangle::FromVertices(kVertex0, kVertex1, kVertex2);
    f32 s = 0.0f;
    f32 t0 = 0.0f;
    f32 t1 = 0.0f;
    const f32 d2 = EnSquaredDistance::SegmentTriangle(Core(kCapsule), kTriangle, &s, &t0, &t1);
    if (d2 - kCapsule.m_fRadius * kCapsule.m_fRadius <= 0.0f)
        return TouchingNow(kTriangle, t0, t1, fContactTime, kPoint, bWantNormals, kNormalVolume, kNormalTriangle);
    const EnPoint3 kW = kVelocity - kTriangleVelocity;
    if (kW.SqrLength() * fTime <= 0.00001f)
        return false;
    if (CapsuleClearOfThePlane(kCapsule, kW, fTime, kVertex0, kTriangle))
        return false;
    EnCapsuleTriangleContactFinder kFinder(kCapsule, kVertex0, kVertex1, kVertex2, fTime);
    kFinder.Search(kVelocity, kTriangleVelocity);
    return FinderAnswer(kFinder, fContactTime, kPoint, bWantNormals, kNormalVolume, kNormalTriangle);
}

//-----------------------------------------------------------------------------
// Box against triangle
//-----------------------------------------------------------------------------

namespace
{
// The thirteen axes of a box and a triangle: N, the box axes, then each box axis crossed with each edge.
struct BoxTriangleAxes
{
    EnPoint3 akAxis[13];
    f32 afRadius[13];
    f32 afP[13][3];
    f32 afW[13];

    BoxTriangleAxes(const EnBoxBV& kBox, const EnPoint3& kBoxVelocity, const EnPoint3& kV0, const EnPoint3& kV1,
                    const EnPoint3& kV2, const EnPoint3& kTriangleVelocity)
    {
        const EnPoint3 kE[3] = {kV1 - kV0, kV2 - kV0, kV2 - kV1};
        const EnPoint3 kD = kV0 - kBox.m_kCenter;
        const EnPoint3 kW = kTriangleVelocity - kBoxVelocity;
        akAxis[0] = kE[0].Cross(kE[1]);
        for (u32 i = 0; i < 3; ++i) {
            akAxis[1 + i] = kBox.m_akAxis[i];
            for (u32 k = 0; k < 3; ++k)
                akAxis[4 + 3 * i + k] = kBox.m_akAxis[i].Cross(kE[k]);
        }
        for (u32 c = 0; c < 13; ++c) {
            const EnPoint3& kL = akAxis[c];
            f32 r = 0.0f;
            for (u32 i = 0; i < 3; ++i) {
                // A cross axis is perpendicular to its own box axis.
                if (c >= 4 && (c - 4) / 3 == i)
                    continue;
                r += kBox.m_afExtent[i] * std::fabs(kL.Dot(kBox.m_akAxis[i]));
            }
            if (c >= 1 && c <= 3)
                r = kBox.m_afExtent[c - 1];
            afRadius[c] = r;
            afP[c][0] = kL.Dot(kD);
            afP[c][1] = c == 0 ? afP[c][0] : afP[c][0] + kL.Dot(kE[0]);
            afP[c][2] = c == 0 ? afP[c][0] : afP[c][0] + kL.Dot(kE[1]);
            // On a cross axis the edge's two ends project alike.
            if (c >= 4) {
                const u32 k = (c - 4) % 3;
                if (k == 0)
                    afP[c][1] = afP[c][0];
                else if (k == 1)
                    afP[c][2] = afP[c][0];
                else
                    afP[c][2] = afP[c][1];
            }
            afW[c] = kL.Dot(kW);
        }
    }
};
} // namespace

bool TestBoxTriangle(f32 fTime, EnBoundingVolume* pkVolume, const EnPoint3& kVelocity, const EnPoint3& kVertex0,
                     const EnPoint3& kVertex1, const EnPoint3& kVertex2, const EnPoint3& kTriangleVelocity)
{
    const BoxTriangleAxes kAxes(Box(pkVolume), kVelocity, kVertex0, kVertex1, kVertex2, kTriangleVelocity);
    for (u32 c = 0; c < 13; ++c) {
        const f32* p = kAxes.afP[c];
        const f32 fMin = std::fmin(p[0], std::fmin(p[1], p[2]));
        const f32 fMax = std::fmax(p[0], std::fmax(p[1], p[2]));
        const f32 r = kAxes.afRadius[c];
        const f32 fMove = fTime * kAxes.afW[c];
        if ((fMin > r && fMin + fMove > r) || (fMax < -r && fMax + fMove < -r))
            return false;
    }
    return true;
}

bool FindBoxTriangle(f32 fTime, EnBoundingVolume* pkVolume, const EnPoint3& kVelocity, const EnPoint3& kVertex0,
                     const EnPoint3& kVertex1, const EnPoint3& kVertex2, const EnPoint3& kTriangleVelocity,
                     f32& fContactTime, EnPoint3& kPoint, bool bWantNormals, EnPoint3& kNormalVolume,
                     EnPoint3& kNormalTriangle)
{
    const EnBoxBV& kBox = Box(pkVolume);
    const BoxTriangleAxes kAxes(kBox, kVelocity, kVertex0, kVertex1, kVertex2, kTriangleVelocity);
    const EnPoint3 akVertex[3] = {kVertex0, kVertex1, kVertex2};
    const EnPoint3 kE[3] = {kVertex1 - kVertex0, kVertex2 - kVertex0, kVertex2 - kVertex1};
    fContactTime = 0.0f;
    u32 uCode = 0;
    f32 fSide = 0.0f;
    // The extreme feature: a vertex, or (on a cross axis) whether the edge Ek was taken.
    u32 uVertex = 0;
    bool bEdge = false;
    for (u32 c = 0; c < 13; ++c) {
        const f32* p = kAxes.afP[c];
        const f32 r = kAxes.afRadius[c];
        const f32 fMin = std::fmin(p[0], std::fmin(p[1], p[2]));
        const f32 fMax = std::fmax(p[0], std::fmax(p[1], p[2]));
        const bool bPositive = fMin > r;
        const bool bNegative = !bPositive && fMax < -r;
        if (!bPositive && !bNegative)
            continue;
        u32 uFeatureVertex = 0;
        bool bFeatureEdge = false;
        f32 fP = p[0];
        if (c >= 1 && c <= 3) {
            const f32 fE0 = p[1] - p[0];
            const f32 fE1 = p[2] - p[0];
            if (bNegative)
                uFeatureVertex = fE0 > 0.0f && fE0 > fE1 ? 1 : (fE1 > 0.0f && fE1 >= fE0 ? 2 : 0);
            else if (fE0 <= 0.0f)
                uFeatureVertex = fE1 <= fE0 ? 2 : 1;
            else
                uFeatureVertex = fE1 < 0.0f ? 2 : 0;
            fP = p[uFeatureVertex];
        } else if (c >= 4) {
            const u32 k = (c - 4) % 3;
            // The feature holding vertex 0 (the edge for E0 and E1, vertex 0 itself for E2) and the other one.
            const u32 uOther = k == 0 ? 2 : 1;
            const f32 fOther = p[uOther];
            const bool bTakeOther = bNegative ? fOther > p[0] : fOther < p[0];
            bFeatureEdge = bTakeOther ? k == 2 : k != 2;
            uFeatureVertex = bTakeOther ? uOther : 0;
            fP = bTakeOther ? fOther : p[0];
        }
        const f32 fEnd = fP + fTime * kAxes.afW[c];
        f32 t = 0.0f;
        if (bPositive) {
            if (fEnd > r)
                return false;
            t = (r - fP) / kAxes.afW[c];
        } else {
            if (fEnd < -r)
                return false;
            t = -(fP + r) / kAxes.afW[c];
        }
        if (t > fContactTime) {
            fContactTime = t;
            uCode = c + 1;
            fSide = bPositive ? 1.0f : -1.0f;
            uVertex = uFeatureVertex;
            bEdge = bFeatureEdge;
        }
    }

    const f32 t = fContactTime;
    const EnPoint3 kCenter = kBox.m_kCenter + kVelocity * t;
    const EnPoint3 kN = kAxes.akAxis[0];
    if (uCode == 0) {
        kPoint = (kBox.m_kCenter + (kVertex0 + kVertex1 + kVertex2) * (1.0f / 3.0f)) * 0.5f;
    } else if (uCode == 1) {
        kPoint = kCenter;
        for (u32 i = 0; i < 3; ++i) {
            const f32 f = kN.Dot(kBox.m_akAxis[i]);
            const f32 fSign = f > 0.0f ? 1.0f : (f < 0.0f ? -1.0f : 0.0f);
            kPoint += kBox.m_akAxis[i] * (fSide * fSign * kBox.m_afExtent[i]);
        }
    } else if (uCode <= 4) {
        kPoint = akVertex[uVertex] + kTriangleVelocity * t;
    } else {
        const u32 i = (uCode - 5) / 3;
        const u32 k = (uCode - 5) % 3;
        const EnPoint3& kL = kAxes.akAxis[uCode - 1];
        EnPoint3 kQ = EnPoint3::ZERO;
        for (u32 m = 0; m < 3; ++m) {
            if (m == i)
                continue;
            const f32 f = kL.Dot(kBox.m_akAxis[m]);
            const f32 fSign = f > 0.0f ? 1.0f : (f < 0.0f ? -1.0f : 0.0f);
            kQ += kBox.m_akAxis[m] * (fSide * fSign * kBox.m_afExtent[m]);
        }
        // A vertex of the feature: an end of the edge Ek (V1 for E2, else V0), or the vertex itself.
        const u32 uOn = bEdge ? (k == 2 ? 1 : 0) : uVertex;
        const EnPoint3 kP = akVertex[uOn] + kTriangleVelocity * t;
        const f32 fLL = kL.SqrLength();
        const f32 s = fLL > 0.0f ? (kP - kCenter - kQ).Cross(kE[k]).Dot(kL) / fLL : 0.0f;
        kPoint = kCenter + kQ + kBox.m_akAxis[i] * s;
    }
    if (bWantNormals) {
        kNormalTriangle = kN;
        kNormalTriangle.Normalize();
        kNormalVolume = -kNormalTriangle;
    }
    return true;
}

//-----------------------------------------------------------------------------
// Union against triangle
//-----------------------------------------------------------------------------

bool TestUnionTriangle(f32 fTime, EnBoundingVolume* pkVolume, const EnPoint3& kVelocity, const EnPoint3& kVertex0,
                       const EnPoint3& kVertex1, const EnPoint3& kVertex2, const EnPoint3& kTriangleVelocity)
{
    EnUnionBV& kUnion = *static_cast<EnUnionBV*>(pkVolume);
    for (u32 i = 0; i < kUnion.GetSize(); ++i) {
        EnBoundingVolume* pkChild = kUnion.GetBoundingVolume(i);
        if (pkChild && EnBoundingVolume::TestTriangle(fTime, pkChild, kVelocity, kVertex0, kVertex1, kVertex2,
                                                      kTriangleVelocity)) {
            kUnion.SetHitIndex(i);
            return true;
        }
    }
    return false;
}

bool FindUnionTriangle(f32 fTime, EnBoundingVolume* pkVolume, const EnPoint3& kVelocity, const EnPoint3& kVertex0,
                       const EnPoint3& kVertex1, const EnPoint3& kVertex2, const EnPoint3& kTriangleVelocity,
                       f32& fContactTime, EnPoint3& kPoint, bool bWantNormals, EnPoint3& kNormalVolume,
                       EnPoint3& kNormalTriangle)
{
    EnUnionBV& kUnion = *static_cast<EnUnionBV*>(pkVolume);
    f32 fBest = FLT_MAX;
    bool bHit = false;
    for (u32 i = 0; i < kUnion.GetSize(); ++i) {
        EnBoundingVolume* pkChild = kUnion.GetBoundingVolume(i);
        f32 fTimeChild = 0.0f;
        EnPoint3 kPointChild, kNormalChild, kNormalOther;
        if (!pkChild || !EnBoundingVolume::FindTriangle(fTime, pkChild, kVelocity, kVertex0, kVertex1, kVertex2,
                                                        kTriangleVelocity, fTimeChild, kPointChild, bWantNormals,
                                                        kNormalChild, kNormalOther))
            continue;
        if (fTimeChild < fBest) {
            fBest = fTimeChild;
            bHit = true;
            kUnion.SetHitIndex(i);
            fContactTime = fTimeChild;
            kPoint = kPointChild;
            if (bWantNormals) {
                kNormalVolume = kNormalChild;
                kNormalTriangle = kNormalOther;
            }
        }
    }
    return bHit;
}

//-----------------------------------------------------------------------------
// Half-space against triangle
//-----------------------------------------------------------------------------

bool TestHalfSpaceTriangle(f32 fTime, EnBoundingVolume* pkVolume, const EnPoint3& kVelocity,
                           const EnPoint3& kVertex0, const EnPoint3& kVertex1, const EnPoint3& kVertex2,
                           const EnPoint3& kTriangleVelocity)
{
    const EnPlane& kPlane = static_cast<const EnHalfSpaceBV*>(pkVolume)->m_kPlane;
    const f32 afH[3] = {kPlane.Distance(kVertex0), kPlane.Distance(kVertex1), kPlane.Distance(kVertex2)};
    for (f32 h : afH)
        if (h >= 0.0f)
            return true;
    const f32 w = kPlane.m_kNormal.Dot(kTriangleVelocity - kVelocity);
    if (w <= 0.0f)
        return false;
    for (f32 h : afH)
        if (h >= -w * fTime)
            return true;
    return false;
}

bool FindHalfSpaceTriangle(f32 fTime, EnBoundingVolume* pkVolume, const EnPoint3& kVelocity,
                           const EnPoint3& kVertex0, const EnPoint3& kVertex1, const EnPoint3& kVertex2,
                           const EnPoint3& kTriangleVelocity, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                           EnPoint3& kNormalVolume, EnPoint3& kNormalTriangle)
{
    const EnPlane& kPlane = static_cast<const EnHalfSpaceBV*>(pkVolume)->m_kPlane;
    const EnPoint3 akVertex[3] = {kVertex0, kVertex1, kVertex2};
    f32 afH[3];
    auto Normals = [&]() {
        if (bWantNormals) {
            kNormalTriangle = kPlane.m_kNormal;
            kNormalVolume = -kPlane.m_kNormal;
        }
    };
    for (u32 i = 0; i < 3; ++i) {
        afH[i] = kPlane.Distance(akVertex[i]);
        if (afH[i] >= 0.0f) {
            fContactTime = 0.0f;
            kPoint = akVertex[i];
            Normals();
            return true;
        }
    }
    const f32 w = kPlane.m_kNormal.Dot(kTriangleVelocity - kVelocity);
    if (w <= 0.0f)
        return false;
    if (afH[0] < -w * fTime && afH[1] < -w * fTime && afH[2] < -w * fTime)
        return false;
    // The nearest vertex; ties go to the lower index.
    u32 k = 0;
    for (u32 i = 1; i < 3; ++i)
        if (afH[i] > afH[k])
            k = i;
    fContactTime = -afH[k] / w;
    kPoint = akVertex[k] + kTriangleVelocity * fContactTime;
    Normals();
    return true;
}
