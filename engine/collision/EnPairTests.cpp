// The pairwise routines of the sphere, the capsule and the union.
#include "engine/collision/EnPairTests.h"

#include "engine/collision/EnPairHelpers.h"

#include <cmath>

using namespace EnPairHelpers;

namespace
{
EnUnionBV& Union(EnBoundingVolume* pk) { return *static_cast<EnUnionBV*>(pk); }
EnPoint3 Unit(EnPoint3 k)
{
    k.Normalize();
    return k;
}
} // namespace

//-----------------------------------------------------------------------------
// Sphere
//-----------------------------------------------------------------------------

bool TestSphereSphere(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                      const EnPoint3& kVelocityB)
{
    const EnSphereBV& kA = Sphere(pkA);
    const EnSphereBV& kB = Sphere(pkB);
    const EnPoint3 kV = kVelocityB - kVelocityA;
    const f32 vv = kV.SqrLength();
    const EnPoint3 kD = kB.m_kCenter - kA.m_kCenter;
    f32 dd = kD.SqrLength();
    const f32 fRadius = kA.m_fRadius + kB.m_fRadius;
    f32 q = fRadius * fRadius;
    const f32 dv = kD.Dot(kV);
    if (vv > 0.0f && dv <= 0.0f) {
        if (dv < -fTime * vv) {
            dd = dd + (2.0f * dv + vv * fTime) * fTime;
        } else {
            dd = dd * vv - dv * dv;
            q = q * vv;
        }
    }
    return dd <= q;
}

bool FindSphereSphere(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                      const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                      EnPoint3& kNormalA, EnPoint3& kNormalB)
{
    const EnSphereBV& kA = Sphere(pkA);
    const EnSphereBV& kB = Sphere(pkB);
    const EnPoint3 kV = kVelocityB - kVelocityA;
    const f32 vv = kV.SqrLength();
    const EnPoint3 kD = kB.m_kCenter - kA.m_kCenter;
    const f32 dd = kD.SqrLength();
    const f32 fRadius = kA.m_fRadius + kB.m_fRadius;
    const f32 q = fRadius * fRadius;
    const f32 dv = kD.Dot(kV);

    if (vv <= 0.0f || dv > 0.0f) {
        if (dd > q)
            return false;
        // On the slower sphere's surface, facing the other; equal speeds count B as the slower.
        fContactTime = 0.0f;
        if (kVelocityB.SqrLength() <= kVelocityA.SqrLength()) {
            kNormalB = Unit(kA.m_kCenter - kB.m_kCenter);
            kPoint = kB.m_kCenter + kNormalB * kB.m_fRadius;
            kNormalA = -kNormalB;
        } else {
            kNormalA = Unit(kB.m_kCenter - kA.m_kCenter);
            kPoint = kA.m_kCenter + kNormalA * kA.m_fRadius;
            kNormalB = -kNormalA;
        }
        return true;
    }
    if (dv < -fTime * vv && dd + (2.0f * dv + vv * fTime) * fTime > q + 0.00001f)
        return false;
    const f32 c = dd - q;
    const f32 fDiscriminant = dv * dv - c * vv;
    if (fDiscriminant < 0.0f)
        return false;
    if (c > 0.0f) {
        f32 fFirst = -(std::sqrt(fDiscriminant) + dv) / vv;
        fFirst = fFirst < 0.0f ? 0.0f : (fFirst > fTime ? fTime : fFirst);
        fContactTime = fFirst;
        const EnPoint3 kDAtContact = kD + kV * fFirst;
        kPoint = kA.m_kCenter + kVelocityA * fFirst + kDAtContact * (kA.m_fRadius / fRadius);
        if (bWantNormals) {
            kNormalA = Unit(kDAtContact);
            kNormalB = -kNormalA;
        }
        return true;
    }
    fContactTime = 0.0f;
    kPoint = (kA.m_kCenter + kB.m_kCenter) * 0.5f;
    if (bWantNormals) {
        kNormalA = dd <= 1.1920929e-07f ? EnPoint3(1.0f, 0.0f, 0.0f) : Unit(kD);
        kNormalB = -kNormalA;
    }
    return true;
}

//-----------------------------------------------------------------------------
// Capsule
//-----------------------------------------------------------------------------

bool TestCapsuleSphere(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                       const EnPoint3& kVelocityB)
{
    const EnCapsuleBV& kCapsule = Capsule(pkA);
    const EnSphereBV& kSphere = Sphere(pkB);
    const EnPoint3 kRelative = kVelocityB - kVelocityA;
    f32 fDistance = 0.0f;
    f32 s0 = 0.0f;
    f32 s1 = 0.0f;
    if (kRelative == EnPoint3::ZERO)
        fDistance = EnSquaredDistance::PointSegment(kSphere.m_kCenter, Core(kCapsule), &s0);
    else
        fDistance = EnSquaredDistance::SegmentSegment(EnLineSegment{kSphere.m_kCenter, kRelative * fTime},
                                                      Core(kCapsule), &s0, &s1);
    const f32 fRadius = kCapsule.m_fRadius + kSphere.m_fRadius;
    return fDistance <= fRadius * fRadius;
}

bool FindCapsuleSphere(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                       const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                       EnPoint3& kNormalA, EnPoint3& kNormalB)
{
    EnCapsuleSphereContactFinder kFinder(Capsule(pkA), Sphere(pkB), fTime);
    kFinder.Search(kVelocityA, kVelocityB);
    return FinderAnswer(kFinder, fContactTime, kPoint, bWantNormals, kNormalA, kNormalB);
}

bool TestCapsuleCapsule(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                        const EnPoint3& kVelocityB)
{
    const EnCapsuleBV& kA = Capsule(pkA);
    const EnCapsuleBV& kB = Capsule(pkB);
    const EnPoint3 kRelative = kVelocityB - kVelocityA;
    f32 fDistance = 0.0f;
    f32 s = 0.0f;
    f32 p0 = 0.0f;
    f32 p1 = 0.0f;
    if (kRelative == EnPoint3::ZERO)
        fDistance = EnSquaredDistance::SegmentSegment(Core(kA), Core(kB), &s, &p0);
    else
        fDistance = EnSquaredDistance::SegmentParallelogram(
            Core(kA), EnParallelogram{kB.m_kSegmentOrigin, kB.m_kSegmentDirection, kRelative * fTime}, &s, &p0, &p1);
    const f32 fRadius = kA.m_fRadius + kB.m_fRadius;
    return fDistance <= fRadius * fRadius;
}

bool FindCapsuleCapsule(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                        const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                        EnPoint3& kNormalA, EnPoint3& kNormalB)
{
    EnCapsuleCapsuleContactFinder kFinder(Capsule(pkA), Capsule(pkB), fTime);
    kFinder.Search(kVelocityA, kVelocityB);
    return FinderAnswer(kFinder, fContactTime, kPoint, bWantNormals, kNormalA, kNormalB);
}

//-----------------------------------------------------------------------------
// Union
//-----------------------------------------------------------------------------

bool TestUnionAny(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                  const EnPoint3& kVelocityB)
{
    EnUnionBV& kUnion = Union(pkA);
    for (u32 i = 0; i < kUnion.GetSize(); ++i) {
        EnBoundingVolume* pkChild = kUnion.GetBoundingVolume(i);
        if (pkChild && EnBoundingVolume::Test(fTime, pkChild, kVelocityA, pkB, kVelocityB)) {
            kUnion.SetHitIndex(i);
            return true;
        }
    }
    return false;
}

bool FindUnionAny(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                  const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                  EnPoint3& kNormalA, EnPoint3& kNormalB)
{
    EnUnionBV& kUnion = Union(pkA);
    f32 fBest = EnContactTimeFinder::MAX;
    bool bHit = false;
    for (u32 i = 0; i < kUnion.GetSize(); ++i) {
        EnBoundingVolume* pkChild = kUnion.GetBoundingVolume(i);
        f32 fChildTime = 0.0f;
        EnPoint3 kChildPoint;
        EnPoint3 kChildNormalA;
        EnPoint3 kChildNormalB;
        if (!pkChild || !EnBoundingVolume::Find(fTime, pkChild, kVelocityA, pkB, kVelocityB, fChildTime, kChildPoint,
                                                bWantNormals, kChildNormalA, kChildNormalB))
            continue;
        bHit = true;
        if (fChildTime < fBest) {
            fBest = fChildTime;
            kUnion.SetHitIndex(i);
            fContactTime = fChildTime;
            kPoint = kChildPoint;
            kNormalA = kChildNormalA;
            kNormalB = kChildNormalB;
        }
    }
    return bHit;
}

bool TestUnionUnion(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                    const EnPoint3& kVelocityB)
{
    EnUnionBV& kA = Union(pkA);
    EnUnionBV& kB = Union(pkB);
    for (u32 i = 0; i < kA.GetSize(); ++i) {
        EnBoundingVolume* pkChildA = kA.GetBoundingVolume(i);
        for (u32 j = 0; pkChildA && j < kB.GetSize(); ++j) {
            EnBoundingVolume* pkChildB = kB.GetBoundingVolume(j);
            if (pkChildB && EnBoundingVolume::Test(fTime, pkChildA, kVelocityA, pkChildB, kVelocityB)) {
                kA.SetHitIndex(i);
                kB.SetHitIndex(j);
                return true;
            }
        }
    }
    return false;
}

bool FindUnionUnion(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                    const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                    EnPoint3& kNormalA, EnPoint3& kNormalB)
{
    EnUnionBV& kA = Union(pkA);
    EnUnionBV& kB = Union(pkB);
    f32 fBest = EnContactTimeFinder::MAX;
    bool bHit = false;
    for (u32 i = 0; i < kA.GetSize(); ++i) {
        EnBoundingVolume* pkChildA = kA.GetBoundingVolume(i);
        for (u32 j = 0; pkChildA && j < kB.GetSize(); ++j) {
            EnBoundingVolume* pkChildB = kB.GetBoundingVolume(j);
            f32 fChildTime = 0.0f;
            EnPoint3 kChildPoint;
            EnPoint3 kChildNormalA;
            EnPoint3 kChildNormalB;
            if (!pkChildB || !EnBoundingVolume::Find(fTime, pkChildA, kVelocityA, pkChildB, kVelocityB, fChildTime,
                                                     kChildPoint, bWantNormals, kChildNormalA, kChildNormalB))
                continue;
            bHit = true;
            if (fChildTime < fBest) {
                fBest = fChildTime;
                kA.SetHitIndex(i);
                kB.SetHitIndex(j);
                fContactTime = fChildTime;
                kPoint = kChildPoint;
                kNormalA = kChildNormalA;
                kNormalB = kChildNormalB;
            }
        }
    }
    return bHit;
}

//-----------------------------------------------------------------------------
// Half-space
//-----------------------------------------------------------------------------

namespace
{
const EnPlane& Plane(const EnBoundingVolume* pk) { return static_cast<const EnHalfSpaceBV*>(pk)->m_kPlane; }

// The rate at which the other volume's signed distance grows.
f32 ClosingSpeed(const EnPlane& kPlane, const EnPoint3& kVelocityH, const EnPoint3& kVelocityB)
{
    return kPlane.m_kNormal.Dot(kVelocityB - kVelocityH);
}

void HalfSpaceNormals(const EnPlane& kPlane, bool bWantNormals, EnPoint3& kNormalH, EnPoint3& kNormalB)
{
    if (bWantNormals) {
        kNormalB = kPlane.m_kNormal;
        kNormalH = -kPlane.m_kNormal;
    }
}
} // namespace

bool TestHalfSpaceSphere(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                         const EnPoint3& kVelocityB)
{
    const EnPlane& kPlane = Plane(pkA);
    const EnSphereBV& kSphere = Sphere(pkB);
    const f32 fDelta = kPlane.Distance(kSphere.m_kCenter);
    if (fDelta >= -kSphere.m_fRadius)
        return true;
    const f32 w = ClosingSpeed(kPlane, kVelocityA, kVelocityB);
    if (w <= 0.0f)
        return false;
    return fDelta + w * fTime >= -kSphere.m_fRadius;
}

bool FindHalfSpaceSphere(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                         const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                         EnPoint3& kNormalA, EnPoint3& kNormalB)
{
    const EnPlane& kPlane = Plane(pkA);
    const EnSphereBV& kSphere = Sphere(pkB);
    const f32 r = kSphere.m_fRadius;
    const f32 fDelta = kPlane.Distance(kSphere.m_kCenter);
    if (fDelta >= -r) {
        fContactTime = 0.0f;
        kPoint = kSphere.m_kCenter - kPlane.m_kNormal * fDelta;
        HalfSpaceNormals(kPlane, bWantNormals, kNormalA, kNormalB);
        return true;
    }
    const f32 w = ClosingSpeed(kPlane, kVelocityA, kVelocityB);
    if (w <= 0.0f || fDelta + w * fTime < -r)
        return false;
    fContactTime = -(r + fDelta) / w;
    kPoint = kSphere.m_kCenter + kVelocityB * fContactTime + kPlane.m_kNormal * r;
    HalfSpaceNormals(kPlane, bWantNormals, kNormalA, kNormalB);
    return true;
}

bool TestHalfSpaceBox(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                      const EnPoint3& kVelocityB)
{
    const EnPlane& kPlane = Plane(pkA);
    const EnBoxBV& kBox = Box(pkB);
    f32 fRadius = 0.0f;
    for (u32 i = 0; i < 3; ++i)
        fRadius += std::fabs(kBox.m_akAxis[i].Dot(kPlane.m_kNormal) * kBox.m_afExtent[i]);
    const f32 fDelta = kPlane.Distance(kBox.m_kCenter);
    if (fDelta >= -fRadius)
        return true;
    const f32 w = ClosingSpeed(kPlane, kVelocityA, kVelocityB);
    if (w <= 0.0f)
        return false;
    return fDelta + w * fTime >= -fRadius;
}

bool FindHalfSpaceBox(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                      const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                      EnPoint3& kNormalA, EnPoint3& kNormalB)
{
    const EnPlane& kPlane = Plane(pkA);
    const EnBoxBV& kBox = Box(pkB);
    f32 afProjected[3];
    f32 fRadius = 0.0f;
    for (u32 i = 0; i < 3; ++i) {
        afProjected[i] = kBox.m_akAxis[i].Dot(kPlane.m_kNormal) * kBox.m_afExtent[i];
        fRadius += std::fabs(afProjected[i]);
    }
    const f32 fDelta = kPlane.Distance(kBox.m_kCenter);
    if (fDelta >= -fRadius) {
        fContactTime = 0.0f;
        kPoint = kBox.m_kCenter - kPlane.m_kNormal * fDelta;
        HalfSpaceNormals(kPlane, bWantNormals, kNormalA, kNormalB);
        return true;
    }
    const f32 w = ClosingSpeed(kPlane, kVelocityA, kVelocityB);
    if (w <= 0.0f || fDelta + w * fTime < -fRadius)
        return false;
    fContactTime = -(fDelta + fRadius) / w;
    kPoint = kBox.m_kCenter + kVelocityB * fContactTime;
    // The corner that first reaches the plane; axes within 0.001 of the plane keep the middle of the edge or face.
    for (u32 i = 0; i < 3; ++i) {
        if (std::fabs(afProjected[i]) <= 0.001f)
            continue;
        if (afProjected[i] > 0.0f)
            kPoint += kBox.m_akAxis[i] * kBox.m_afExtent[i];
        else
            kPoint -= kBox.m_akAxis[i] * kBox.m_afExtent[i];
    }
    if (bWantNormals) {
        kNormalA = -kPlane.m_kNormal;
        kNormalB = kPoint - kBox.m_kCenter;
    }
    return true;
}

bool TestHalfSpaceCapsule(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                          const EnPoint3& kVelocityB)
{
    const EnPlane& kPlane = Plane(pkA);
    const EnCapsuleBV& kCapsule = Capsule(pkB);
    const f32 r = kCapsule.m_fRadius;
    const f32 fDelta0 = kPlane.Distance(kCapsule.m_kSegmentOrigin);
    if (fDelta0 >= -r)
        return true;
    const f32 fDelta1 = fDelta0 + kPlane.m_kNormal.Dot(kCapsule.m_kSegmentDirection);
    if (fDelta1 >= -r)
        return true;
    const f32 w = ClosingSpeed(kPlane, kVelocityA, kVelocityB);
    if (w <= 0.0f)
        return false;
    return fDelta0 + w * fTime >= -r || fDelta1 + w * fTime >= -r;
}

bool FindHalfSpaceCapsule(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                          const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                          EnPoint3& kNormalA, EnPoint3& kNormalB)
{
    const EnPlane& kPlane = Plane(pkA);
    const EnCapsuleBV& kCapsule = Capsule(pkB);
    const f32 r = kCapsule.m_fRadius;
    const EnPoint3& kP = kCapsule.m_kSegmentOrigin;
    const EnPoint3& kD = kCapsule.m_kSegmentDirection;
    const f32 fDelta0 = kPlane.Distance(kP);
    const f32 fDelta1 = kPlane.Distance(kP + kD);
    if ((fDelta0 < 0.0f && 0.0f < fDelta1) || (fDelta0 > 0.0f && 0.0f > fDelta1)) {
        fContactTime = 0.0f;
        kPoint = kP + kD * (fDelta0 / (fDelta0 - fDelta1));
        HalfSpaceNormals(kPlane, bWantNormals, kNormalA, kNormalB);
        return true;
    }
    if (fDelta0 >= -r || fDelta1 >= -r) {
        fContactTime = 0.0f;
        const EnPoint3 kCenter = fDelta0 >= -r ? (fDelta1 >= -r ? kCapsule.m_kCenter : kP) : kP + kD;
        EnSphereBV kEnd(kCenter, r);
        return FindHalfSpaceSphere(fTime, pkA, kVelocityA, &kEnd, kVelocityB, fContactTime, kPoint, bWantNormals,
                                   kNormalA, kNormalB);
    }
    const f32 w = ClosingSpeed(kPlane, kVelocityA, kVelocityB);
    if (w <= 0.0f || (fDelta0 + w * fTime < -r && fDelta1 + w * fTime < -r))
        return false;
    if (fDelta0 > fDelta1 + 0.000001f) {
        fContactTime = -(fDelta0 + r) / w;
        kPoint = kP + kVelocityB * fContactTime + kPlane.m_kNormal * r;
    } else {
        fContactTime = -(fDelta1 + r) / w;
        // A segment parallel to the plane meets it with its middle.
        const EnPoint3 kEnd = fDelta1 > fDelta0 + 0.000001f ? kP + kD : kP + kD * 0.5f;
        kPoint = kEnd + kVelocityB * fContactTime + kPlane.m_kNormal * r;
    }
    HalfSpaceNormals(kPlane, bWantNormals, kNormalA, kNormalB);
    return true;
}

bool TestHalfSpaceHalfSpace(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                            const EnPoint3& kVelocityB)
{
    const EnPlane& kA = Plane(pkA);
    const EnPlane& kB = Plane(pkB);
    // Half-spaces that are not opposite always overlap.
    if (kA.m_kNormal.Dot(kB.m_kNormal) > -0.999999f)
        return true;
    if (kA.m_fConstant <= -kB.m_fConstant)
        return true;
    const f32 w = kA.m_kNormal.Dot(kVelocityB - kVelocityA);
    if (w <= 0.0f)
        return false;
    return kA.m_fConstant <= w * fTime - kB.m_fConstant;
}

bool FindHalfSpaceHalfSpace(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                            const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                            EnPoint3& kNormalA, EnPoint3& kNormalB)
{
    const EnPlane& kA = Plane(pkA);
    const EnPlane& kB = Plane(pkB);
    const f32 c = kA.m_kNormal.Dot(kB.m_kNormal);
    if (c > -0.999999f) {
        const f32 k = 1.0f / (1.0f - c * c);
        const f32 a = k * (kA.m_fConstant - kB.m_fConstant * c);
        const f32 b = k * (kB.m_fConstant - kA.m_fConstant * c);
        fContactTime = 0.0f;
        kPoint = kA.m_kNormal * a + kB.m_kNormal * b;
        if (bWantNormals) {
            kNormalA = -kA.m_kNormal;
            kNormalB = -kB.m_kNormal;
        }
        return true;
    }
    auto OppositeNormals = [&]() {
        if (bWantNormals) {
            kNormalA = kB.m_kNormal;
            kNormalB = kA.m_kNormal;
        }
    };
    if (kA.m_fConstant <= -kB.m_fConstant) {
        fContactTime = 0.0f;
        kPoint = kA.m_kNormal * (kA.m_fConstant - kB.m_fConstant);
        OppositeNormals();
        return true;
    }
    const f32 w = kA.m_kNormal.Dot(kVelocityB - kVelocityA);
    if (w > 0.0f && kA.m_fConstant <= w * fTime - kB.m_fConstant) {
        fContactTime = (kA.m_fConstant + kB.m_fConstant) / w;
        kPoint = kA.m_kNormal * kA.m_fConstant + kVelocityA * fContactTime;
        OppositeNormals();
        return true;
    }
    return false;
}

//-----------------------------------------------------------------------------
// Box against box
//-----------------------------------------------------------------------------

namespace
{
// A cross axis of two (nearly) parallel box axes is (nearly) zero: what it projects is rounding, which must not
// separate boxes, so it is not tried (as a zero axis, it would never separate). Flat boxes lying face to face make
// such axes, and so does a motion along an axis for the motion axes below.
bool ParallelAxes(f32 fCos)
{
    return 1.0f - fCos * fCos <= 0.000001f;
}
} // namespace

bool TestBoxBox(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                const EnPoint3& kVelocityB)
{
    const EnBoxBV& k0 = Box(pkA);
    const EnBoxBV& k1 = Box(pkB);
    const EnPoint3* A = k0.m_akAxis;
    const EnPoint3* B = k1.m_akAxis;
    const f32* a = k0.m_afExtent;
    const f32* b = k1.m_afExtent;
    const EnPoint3 kD0 = k1.m_kCenter - k0.m_kCenter;
    const EnPoint3 kW = kVelocityB - kVelocityA;
    const EnPoint3 kD1 = kD0 + kW * fTime;

    f32 c[3][3];
    f32 ac[3][3];
    f32 ad0[3], ad1[3], bd0[3], bd1[3];
    for (u32 i = 0; i < 3; ++i) {
        for (u32 j = 0; j < 3; ++j) {
            c[i][j] = A[i].Dot(B[j]);
            ac[i][j] = std::fabs(c[i][j]);
        }
        ad0[i] = A[i].Dot(kD0);
        ad1[i] = A[i].Dot(kD1);
        bd0[i] = B[i].Dot(kD0);
        bd1[i] = B[i].Dot(kD1);
    }
    auto Apart = [](f32 s0, f32 s1, f32 r) { return (s0 > r && s1 > r) || (s0 < -r && s1 < -r); };

    for (u32 i = 0; i < 3; ++i) {
        const f32 r = a[i] + b[0] * ac[i][0] + b[1] * ac[i][1] + b[2] * ac[i][2];
        if (Apart(ad0[i], ad1[i], r))
            return false;
    }
    for (u32 j = 0; j < 3; ++j) {
        const f32 r = a[0] * ac[0][j] + a[1] * ac[1][j] + a[2] * ac[2][j] + b[j];
        if (Apart(bd0[j], bd1[j], r))
            return false;
    }
    for (u32 i = 0; i < 3; ++i) {
        const u32 k = (i + 1) % 3;
        const u32 m = (i + 2) % 3;
        for (u32 j = 0; j < 3; ++j) {
            const u32 n = (j + 1) % 3;
            const u32 p = (j + 2) % 3;
            if (ParallelAxes(c[i][j]))
                continue;
            // (Ai x Bj) . V through the cosines, without the cross product.
            const f32 s0 = c[k][j] * ad0[m] - c[m][j] * ad0[k];
            const f32 s1 = c[k][j] * ad1[m] - c[m][j] * ad1[k];
            const f32 r = a[k] * ac[m][j] + a[m] * ac[k][j] + b[n] * ac[i][p] + b[p] * ac[i][n];
            if (Apart(s0, s1, r))
                return false;
        }
    }

    // Along W x axis the centres' distance does not change during the motion.
    const EnPoint3 kN = kW.Cross(kD0);
    f32 aw[3], bw[3];
    for (u32 i = 0; i < 3; ++i) {
        aw[i] = kW.Dot(A[i]);
        bw[i] = kW.Dot(B[i]);
    }
    const f32 fMotionCut = 0.000001f * kW.SqrLength();
    for (u32 i = 0; i < 3; ++i) {
        if (kW.SqrLength() - aw[i] * aw[i] <= fMotionCut)
            continue;
        const u32 k = (i + 1) % 3;
        const u32 m = (i + 2) % 3;
        f32 r = a[k] * std::fabs(aw[m]) + a[m] * std::fabs(aw[k]);
        for (u32 j = 0; j < 3; ++j)
            r += b[j] * std::fabs(c[k][j] * aw[m] - c[m][j] * aw[k]);
        if (r < std::fabs(A[i].Dot(kN)))
            return false;
    }
    for (u32 j = 0; j < 3; ++j) {
        if (kW.SqrLength() - bw[j] * bw[j] <= fMotionCut)
            continue;
        const u32 n = (j + 1) % 3;
        const u32 p = (j + 2) % 3;
        f32 r = b[n] * std::fabs(bw[p]) + b[p] * std::fabs(bw[n]);
        for (u32 i = 0; i < 3; ++i)
            r += a[i] * std::fabs(c[i][n] * bw[p] - c[i][p] * bw[n]);
        if (r < std::fabs(B[j].Dot(kN)))
            return false;
    }
    return true;
}

//-----------------------------------------------------------------------------
// Box against sphere
//-----------------------------------------------------------------------------

bool TestBoxSphere(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                   const EnPoint3& kVelocityB)
{
    const EnBoxBV& kBox = Box(pkA);
    const EnSphereBV& kSphere = Sphere(pkB);
    const EnPoint3 kD = kSphere.m_kCenter - kBox.m_kCenter;
    if (std::fabs(kD.Dot(kBox.m_akAxis[0])) <= kBox.m_afExtent[0] &&
        std::fabs(kD.Dot(kBox.m_akAxis[1])) <= kBox.m_afExtent[1] &&
        std::fabs(kD.Dot(kBox.m_akAxis[2])) <= kBox.m_afExtent[2])
        return true;
    const EnOrientedBox kValue = kBox.GetBox();
    const EnPoint3 kW = kVelocityB - kVelocityA;
    f32 afB[3];
    f32 fS = 0.0f;
    const f32 q = kW == EnPoint3::ZERO
                      ? EnSquaredDistance::PointBox(kSphere.m_kCenter, kValue, afB)
                      : EnSquaredDistance::SegmentBox(EnLineSegment{kSphere.m_kCenter, kW * fTime}, kValue, &fS, afB);
    return q <= kSphere.m_fRadius * kSphere.m_fRadius;
}

//-----------------------------------------------------------------------------
// Box against box: first contact
//-----------------------------------------------------------------------------

namespace
{
// A point a 0.01 probe does not find in a box is moved onto each face it lies within 1 % of.
void SnapContactPoint(f32 fSpan, EnBoxBV& kBoxA, const EnPoint3& kVelocityA, EnBoxBV& kBoxB,
                      const EnPoint3& kVelocityB, f32 fContactTime, EnPoint3& kPoint)
{
    EnSphereBV kProbe(kPoint, 0.01f);
    auto Snap = [&](EnBoxBV& kBox, const EnPoint3& kVelocity) {
        if (TestBoxSphere(fSpan, &kBox, kVelocity, &kProbe, EnPoint3::ZERO))
            return;
        const EnPoint3 kCenter = kBox.m_kCenter + kVelocity * fContactTime;
        const EnPoint3 kD = kPoint - kCenter;
        EnPoint3 kSnapped = kCenter;
        for (u32 k = 0; k < 3; ++k) {
            f32 u = kD.Dot(kBox.m_akAxis[k]);
            if (u > 0.99f * kBox.m_afExtent[k])
                u = kBox.m_afExtent[k];
            if (u < -0.99f * kBox.m_afExtent[k])
                u = -kBox.m_afExtent[k];
            kSnapped += kBox.m_akAxis[k] * u;
        }
        kPoint = kSnapped;
    };
    Snap(kBoxA, kVelocityA);
    Snap(kBoxB, kVelocityB);
}

f32 Sign(f32 f) { return f > 0.0f ? 1.0f : (f < 0.0f ? -1.0f : 0.0f); }
} // namespace

bool FindBoxBox(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                EnPoint3& kNormalA, EnPoint3& kNormalB)
{
    EnBoxBV& k0 = *static_cast<EnBoxBV*>(pkA);
    EnBoxBV& k1 = *static_cast<EnBoxBV*>(pkB);
    const EnPoint3* A = k0.m_akAxis;
    const EnPoint3* B = k1.m_akAxis;
    const f32* a = k0.m_afExtent;
    const f32* b = k1.m_afExtent;
    const EnPoint3 kD0 = k1.m_kCenter - k0.m_kCenter;
    const EnPoint3 kW = kVelocityB - kVelocityA;
    const EnPoint3 kD1 = kD0 + kW * fTime;

    f32 c[3][3];
    f32 ac[3][3];
    f32 ad0[3], ad1[3], bd0[3], bd1[3];
    for (u32 i = 0; i < 3; ++i) {
        for (u32 j = 0; j < 3; ++j) {
            c[i][j] = A[i].Dot(B[j]);
            ac[i][j] = std::fabs(c[i][j]);
        }
        ad0[i] = A[i].Dot(kD0);
        ad1[i] = A[i].Dot(kD1);
        bd0[i] = B[i].Dot(kD0);
        bd1[i] = B[i].Dot(kD1);
    }

    fContactTime = 0.0f;
    i32 iCode = 0;
    f32 fSide = 0.0f;
    // False when the boxes stay apart on the axis; else the axis's entry time may become the contact time.
    auto Axis = [&](i32 iAxisCode, f32 s0, f32 s1, f32 r) {
        if (s0 > r) {
            if (s1 > r)
                return false;
            const f32 t = fTime * (r - s0) / (s1 - s0);
            if (t > fContactTime + 1.1920929e-7f) {
                fContactTime = t;
                iCode = iAxisCode;
                fSide = 1.0f;
            }
        } else if (s0 < -r) {
            if (s1 < -r)
                return false;
            const f32 t = fTime * (-r - s0) / (s1 - s0);
            if (t > fContactTime + 1.1920929e-7f) {
                fContactTime = t;
                iCode = iAxisCode;
                fSide = -1.0f;
            }
        }
        return true;
    };
    for (u32 i = 0; i < 3; ++i)
        if (!Axis(i32(1 + i), ad0[i], ad1[i], a[i] + b[0] * ac[i][0] + b[1] * ac[i][1] + b[2] * ac[i][2]))
            return false;
    for (u32 j = 0; j < 3; ++j)
        if (!Axis(i32(4 + j), bd0[j], bd1[j], a[0] * ac[0][j] + a[1] * ac[1][j] + a[2] * ac[2][j] + b[j]))
            return false;
    for (u32 i = 0; i < 3; ++i) {
        const u32 k = (i + 1) % 3;
        const u32 m = (i + 2) % 3;
        for (u32 j = 0; j < 3; ++j) {
            const u32 n = (j + 1) % 3;
            const u32 p = (j + 2) % 3;
            if (ParallelAxes(c[i][j]))
                continue;
            const f32 s0 = c[k][j] * ad0[m] - c[m][j] * ad0[k];
            const f32 s1 = c[k][j] * ad1[m] - c[m][j] * ad1[k];
            const f32 r = a[k] * ac[m][j] + a[m] * ac[k][j] + b[n] * ac[i][p] + b[p] * ac[i][n];
            if (!Axis(i32(7 + 3 * i + j), s0, s1, r))
                return false;
        }
    }

    const f32 t = fContactTime;
    const f32 fSigma = fSide;
    const EnPoint3 kC0 = k0.m_kCenter + kVelocityA * t;
    const EnPoint3 kC1 = k1.m_kCenter + kVelocityB * t;
    const EnPoint3 kDt = kD0 + kW * t;
    EnPoint3 kNormal;
    bool bMakeUnit = false;
    if (iCode == 0) {
        kPoint = (k0.m_kCenter + k1.m_kCenter) * 0.5f;
        kNormal = kPoint - k0.m_kCenter;
        bMakeUnit = true;
    } else if (iCode <= 3) {
        const u32 i = u32(iCode - 1);
        kPoint = kC1;
        for (u32 j = 0; j < 3; ++j)
            kPoint += B[j] * (-fSigma * Sign(c[i][j]) * b[j]);
        SnapContactPoint(fTime, k1, kVelocityB, k0, kVelocityA, t, kPoint);
        kNormal = A[i] * fSigma;
    } else if (iCode <= 6) {
        const u32 j = u32(iCode - 4);
        kPoint = kC0;
        for (u32 i = 0; i < 3; ++i)
            kPoint += A[i] * (fSigma * Sign(c[i][j]) * a[i]);
        SnapContactPoint(fTime, k0, kVelocityA, k1, kVelocityB, t, kPoint);
        kNormal = B[j] * fSigma;
    } else {
        const u32 i = u32(iCode - 7) / 3;
        const u32 j = u32(iCode - 7) % 3;
        const u32 k = (i + 1) % 3;
        const u32 m = (i + 2) % 3;
        const u32 n = (j + 1) % 3;
        const u32 p = (j + 2) % 3;
        // L . A_k, L . A_m, L . B_n and L . B_p of L = Ai x Bj, each a cosine.
        const EnPoint3 kQ0 = A[k] * (fSigma * Sign(-c[m][j]) * a[k]) + A[m] * (fSigma * Sign(c[k][j]) * a[m]);
        const EnPoint3 kQ1 = B[n] * (-fSigma * Sign(c[i][p]) * b[n]) + B[p] * (-fSigma * Sign(-c[i][n]) * b[p]);
        const f32 fCos = c[i][j];
        const f32 fDenominator = 1.0f - fCos * fCos;
        f32 u = 0.0f;
        if (std::fabs(fDenominator) > 1e-6f)
            u = (A[i].Dot(kDt) + fCos * (kQ0.Dot(B[j]) - B[j].Dot(kDt)) + kQ1.Dot(A[i])) / fDenominator;
        kPoint = kC0 + A[i] * u + kQ0;
        SnapContactPoint(fTime, k0, kVelocityA, k1, kVelocityB, t, kPoint);
        kNormal = A[i].Cross(B[j]) * fSigma;
        bMakeUnit = true;
    }
    if (!bWantNormals)
        return true;
    if (bMakeUnit) {
        const f32 q = kNormal.SqrLength();
        if (std::fabs(q - 1.0f) > 1.1920929e-7f) {
            if (q > 1.1920929e-7f)
                kNormal.Normalize();
            else
                kNormal = EnPoint3(1.0f, 0.0f, 0.0f);
        }
    }
    kNormalA = kNormal;
    kNormalB = -kNormal;
    return true;
}

bool FindBoxSphere(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                   const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                   EnPoint3& kNormalA, EnPoint3& kNormalB)
{
    EnBoxSphereContactFinder kFinder(Box(pkA), Sphere(pkB), fTime);
    kFinder.Search(kVelocityA, kVelocityB);
    return FinderAnswer(kFinder, fContactTime, kPoint, bWantNormals, kNormalA, kNormalB);
}
