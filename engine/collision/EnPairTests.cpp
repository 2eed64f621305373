// The pairwise routines of the sphere, the capsule and the union.
#include "engine/collision/EnPairTests.h"

#include "engine/collision/EnContactTimeFinder.h"

#include <cmath>

namespace
{
const EnSphereBV& Sphere(const EnBoundingVolume* pk) { return *static_cast<const EnSphereBV*>(pk); }
const EnCapsuleBV& Capsule(const EnBoundingVolume* pk) { return *static_cast<const EnCapsuleBV*>(pk); }
EnUnionBV& Union(EnBoundingVolume* pk) { return *static_cast<EnUnionBV*>(pk); }
EnLineSegment Core(const EnCapsuleBV& k) { return EnLineSegment{k.m_kSegmentOrigin, k.m_kSegmentDirection}; }
EnPoint3 Unit(EnPoint3 k)
{
    k.Normalize();
    return k;
}

// A finder's answer as a find routine gives it: the time whatever the state, the rest on contact.
bool FinderAnswer(const EnContactTimeFinder& kFinder, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                  EnPoint3& kNormalA, EnPoint3& kNormalB)
{
    fContactTime = kFinder.GetContactTime();
    const i32 iState = kFinder.GetState();
    if (iState != EnContactTimeFinder::STATE_CONTACT && iState != EnContactTimeFinder::STATE_INTERSECTING)
        return false;
    kPoint = kFinder.GetContactPoint();
    if (bWantNormals) {
        kNormalA = kFinder.GetContactNormal();
        kNormalB = -kNormalA;
    }
    return true;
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
