// EnContactTimeFinder: the Newton search and each finder's distance function and contact.
#include "engine/collision/EnContactTimeFinder.h"

#include "engine/collision/EnBoundingVolume.h"

EnContactTimeFinder::EnContactTimeFinder(f32 fTimeSpan, f32 fStep, f32 fTolerance, i32 iIterations)
    : m_fTimeSpan(fTimeSpan), m_fStep(fStep), m_fInverseStep(1.0f / fStep), m_fTolerance(fTolerance),
      m_iIterations(iIterations)
{
}

f32 EnContactTimeFinder::Derivative(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB, f32 fTime, f32 fValue)
{
    const f32 fBefore = Function(kVelocityA, kVelocityB, fTime - m_fStep);
    return (fValue - fBefore) * m_fInverseStep;
}

void EnContactTimeFinder::Search(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB)
{
    auto NoContact = [this]() {
        m_iState = STATE_NO_CONTACT;
        m_fContactTime = MAX;
    };
    auto Contact = [&](i32 iState, f32 fTime) {
        m_iState = iState;
        m_fContactTime = fTime;
        ComputeContact(kVelocityA, kVelocityB);
    };

    f32 f = Function(kVelocityA, kVelocityB, 0.0f);
    if (f <= -m_fTolerance)
        return Contact(STATE_INTERSECTING, 0.0f);
    if (f <= 1.1920929e-7f)
        return Contact(STATE_CONTACT, 0.0f);
    if (kVelocityA == kVelocityB)
        return NoContact();
    f32 d = Derivative(kVelocityA, kVelocityB, 0.0f, f);
    if (d >= 0.0f)
        return NoContact();
    const f32 fEnd = Function(kVelocityA, kVelocityB, m_fTimeSpan);
    if (fEnd > 0.0f && Derivative(kVelocityA, kVelocityB, m_fTimeSpan, fEnd) < 0.0f)
        return NoContact();

    f32 t = 0.0f;
    for (i32 i = 1; i <= m_iIterations; ++i) {
        t = t - f / d;
        if (t > m_fTimeSpan)
            return NoContact();
        f = Function(kVelocityA, kVelocityB, t);
        if (f <= m_fTolerance)
            return Contact(STATE_CONTACT, t);
        d = Derivative(kVelocityA, kVelocityB, t, f);
        if (d >= 0.0f)
            return NoContact();
    }
    Contact(STATE_CONTACT, t);
}

namespace
{
EnLineSegment MovedSegment(const EnCapsuleBV& kCapsule, const EnPoint3& kVelocity, f32 fTime)
{
    return EnLineSegment{kCapsule.m_kSegmentOrigin + kVelocity * fTime, kCapsule.m_kSegmentDirection};
}

// The contact of two core points pA and pB, shared by the capsule-sphere and capsule-capsule finders.
void CoreContact(i32 iState, f32 fTime, EnPoint3 kA, EnPoint3 kB, const EnPoint3& kVelocityA,
                 const EnPoint3& kVelocityB, f32 fRadiusA, EnPoint3& kPoint, EnPoint3& kNormal)
{
    if (iState == EnContactTimeFinder::STATE_CONTACT) {
        kA += kVelocityA * fTime;
        kB += kVelocityB * fTime;
        kNormal = kB - kA;
        kNormal.Normalize();
        kPoint = kA + kNormal * fRadiusA;
        return;
    }
    kPoint = (kA + kB) * 0.5f;
    if (kA != kB) {
        kNormal = kB - kA;
        kNormal.Normalize();
    } else {
        kNormal = EnPoint3(0.0f, 0.0f, 1.0f);
    }
}
} // namespace

EnCapsuleSphereContactFinder::EnCapsuleSphereContactFinder(const EnCapsuleBV& kCapsule, const EnSphereBV& kSphere,
                                                           f32 fTimeSpan, f32 fStep, f32 fTolerance,
                                                           i32 iIterations)
    : EnContactTimeFinder(fTimeSpan, fStep, fTolerance, iIterations), m_pkCapsule(&kCapsule), m_pkSphere(&kSphere)
{
    const f32 fRadius = kCapsule.m_fRadius + kSphere.m_fRadius;
    m_fScale = 1.0f / (fRadius * fRadius);
}

f32 EnCapsuleSphereContactFinder::Function(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB, f32 fTime)
{
    const EnPoint3 kCenter = m_pkSphere->m_kCenter + kVelocityB * fTime;
    const f32 fDistance = EnSquaredDistance::PointSegment(kCenter, MovedSegment(*m_pkCapsule, kVelocityA, fTime), &m_fS);
    return m_fScale * fDistance - 1.0f;
}

void EnCapsuleSphereContactFinder::ComputeContact(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB)
{
    const EnLineSegment kSegment{m_pkCapsule->m_kSegmentOrigin, m_pkCapsule->m_kSegmentDirection};
    CoreContact(m_iState, m_fContactTime, kSegment.GetPoint(m_fS), m_pkSphere->m_kCenter, kVelocityA, kVelocityB,
                m_pkCapsule->m_fRadius, m_kContactPoint, m_kContactNormal);
}

EnCapsuleCapsuleContactFinder::EnCapsuleCapsuleContactFinder(const EnCapsuleBV& kCapsuleA,
                                                             const EnCapsuleBV& kCapsuleB, f32 fTimeSpan, f32 fStep,
                                                             f32 fTolerance, i32 iIterations)
    : EnContactTimeFinder(fTimeSpan, fStep, fTolerance, iIterations), m_pkCapsuleA(&kCapsuleA),
      m_pkCapsuleB(&kCapsuleB)
{
    const f32 fRadius = kCapsuleA.m_fRadius + kCapsuleB.m_fRadius;
    m_fScale = 1.0f / (fRadius * fRadius);
}

f32 EnCapsuleCapsuleContactFinder::Function(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB, f32 fTime)
{
    const f32 fDistance = EnSquaredDistance::SegmentSegment(MovedSegment(*m_pkCapsuleA, kVelocityA, fTime),
                                                            MovedSegment(*m_pkCapsuleB, kVelocityB, fTime), &m_fSA,
                                                            &m_fSB);
    return m_fScale * fDistance - 1.0f;
}

void EnCapsuleCapsuleContactFinder::ComputeContact(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB)
{
    const EnLineSegment kA{m_pkCapsuleA->m_kSegmentOrigin, m_pkCapsuleA->m_kSegmentDirection};
    const EnLineSegment kB{m_pkCapsuleB->m_kSegmentOrigin, m_pkCapsuleB->m_kSegmentDirection};
    CoreContact(m_iState, m_fContactTime, kA.GetPoint(m_fSA), kB.GetPoint(m_fSB), kVelocityA, kVelocityB,
                m_pkCapsuleA->m_fRadius, m_kContactPoint, m_kContactNormal);
}

EnBoxSphereContactFinder::EnBoxSphereContactFinder(const EnBoxBV& kBox, const EnSphereBV& kSphere, f32 fTimeSpan,
                                                   f32 fStep, f32 fTolerance, i32 iIterations)
    : EnContactTimeFinder(fTimeSpan, fStep, fTolerance, iIterations), m_pkBox(&kBox), m_pkSphere(&kSphere)
{
    m_fScale = 1.0f / (kSphere.m_fRadius * kSphere.m_fRadius);
}

f32 EnBoxSphereContactFinder::Function(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB, f32 fTime)
{
    EnOrientedBox kBox = m_pkBox->GetBox();
    kBox.m_kCenter += kVelocityA * fTime;
    const f32 fDistance = EnSquaredDistance::PointBox(m_pkSphere->m_kCenter + kVelocityB * fTime, kBox, m_afB);
    return m_fScale * fDistance - 1.0f;
}

void EnBoxSphereContactFinder::ComputeContact(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB)
{
    const EnPoint3& kBoxCenter = m_pkBox->m_kCenter;
    const EnPoint3& kSphereCenter = m_pkSphere->m_kCenter;
    const EnPoint3 kOffset =
        m_pkBox->m_akAxis[0] * m_afB[0] + m_pkBox->m_akAxis[1] * m_afB[1] + m_pkBox->m_akAxis[2] * m_afB[2];
    if (m_iState == STATE_CONTACT) {
        const f32 t = m_fContactTime;
        m_kContactPoint = kBoxCenter + kVelocityA * t + kOffset;
        m_kContactNormal = kSphereCenter + kVelocityB * t - m_kContactPoint;
        m_kContactNormal.Normalize();
        return;
    }
    // Overlapping at 0: the point lies on the faster volume's side.
    const f32 g = kVelocityB.SqrLength() - kVelocityA.SqrLength();
    if (g < -0.00001f) {
        const f32 r = m_pkSphere->m_fRadius;
        EnPoint3 kN = kVelocityA;
        kN.Normalize();
        EnPoint3 kM = kBoxCenter - kN * (2.0f * r) - kSphereCenter;
        kM.Normalize();
        m_kContactPoint = kSphereCenter + kM * r;
        m_kContactNormal = -kM;
        return;
    }
    m_kContactPoint = g > 0.00001f ? kBoxCenter + kOffset : (kBoxCenter + kSphereCenter) * 0.5f;
    m_kContactNormal = kSphereCenter - m_kContactPoint;
    m_kContactNormal.Normalize();
}

EnBoxCapsuleContactFinder::EnBoxCapsuleContactFinder(const EnBoxBV& kBox, const EnCapsuleBV& kCapsule, f32 fTimeSpan,
                                                     f32 fStep, f32 fTolerance, i32 iIterations)
    : EnContactTimeFinder(fTimeSpan, fStep, fTolerance, iIterations), m_pkBox(&kBox), m_pkCapsule(&kCapsule)
{
    m_fScale = 1.0f / (kCapsule.m_fRadius * kCapsule.m_fRadius);
}

f32 EnBoxCapsuleContactFinder::Function(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB, f32 fTime)
{
    EnOrientedBox kBox = m_pkBox->GetBox();
    kBox.m_kCenter += kVelocityA * fTime;
    f32 fS = 0.0f;
    const f32 fDistance =
        EnSquaredDistance::SegmentBox(MovedSegment(*m_pkCapsule, kVelocityB, fTime), kBox, &fS, m_afB);
    return m_fScale * fDistance - 1.0f;
}

void EnBoxCapsuleContactFinder::ComputeContact(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB)
{
    const EnBoxBV& kBox = *m_pkBox;
    m_kContactPoint = kBox.m_kCenter + kVelocityA * m_fContactTime;
    i32 aiSign[3];
    for (u32 i = 0; i < 3; ++i) {
        m_kContactPoint += kBox.m_akAxis[i] * m_afB[i];
        aiSign[i] = m_afB[i] == -kBox.m_afExtent[i] ? -1 : (m_afB[i] == kBox.m_afExtent[i] ? 1 : 0);
    }
    m_kContactNormal = kBox.GetFeatureNormal(aiSign[0], aiSign[1], aiSign[2], kVelocityB - kVelocityA);
}

EnVolumeTriangleContactFinder::EnVolumeTriangleContactFinder(f32 fRadius, const EnPoint3& k0, const EnPoint3& k1,
                                                             const EnPoint3& k2, f32 fTimeSpan, f32 fStep,
                                                             f32 fTolerance, i32 iIterations)
    : EnContactTimeFinder(fTimeSpan, fStep, fTolerance, iIterations),
      m_kTriangle(EnEdgeTriangle::FromVertices(k0, k1, k2)), m_fScale(1.0f / (fRadius * fRadius))
{
}

EnEdgeTriangle EnVolumeTriangleContactFinder::MovedTriangle(const EnPoint3& kVelocity, f32 fTime) const
{
    return EnEdgeTriangle{m_kTriangle.m_kOrigin + kVelocity * fTime, m_kTriangle.m_kEdge0, m_kTriangle.m_kEdge1};
}

void EnVolumeTriangleContactFinder::ComputeContact(const EnPoint3&, const EnPoint3& kVelocityB)
{
    m_kContactPoint = m_kTriangle.m_kOrigin + m_kTriangle.m_kEdge0 * m_fT0 + m_kTriangle.m_kEdge1 * m_fT1;
    if (m_iState == STATE_CONTACT)
        m_kContactPoint += kVelocityB * m_fContactTime;
    // The unmoved triangle's normal, turned towards the volume's side.
    m_kContactNormal = -m_kTriangle.GetNormal();
}

EnSphereTriangleContactFinder::EnSphereTriangleContactFinder(const EnSphereBV& kSphere, const EnPoint3& k0,
                                                             const EnPoint3& k1, const EnPoint3& k2, f32 fTimeSpan,
                                                             f32 fStep, f32 fTolerance, i32 iIterations)
    : EnVolumeTriangleContactFinder(kSphere.m_fRadius, k0, k1, k2, fTimeSpan, fStep, fTolerance, iIterations),
      m_pkSphere(&kSphere)
{
}

f32 EnSphereTriangleContactFinder::Function(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB, f32 fTime)
{
    const f32 fDistance = EnSquaredDistance::PointTriangle(m_pkSphere->m_kCenter + kVelocityA * fTime,
                                                           MovedTriangle(kVelocityB, fTime), &m_fT0, &m_fT1);
    return m_fScale * fDistance - 1.0f;
}

EnCapsuleTriangleContactFinder::EnCapsuleTriangleContactFinder(const EnCapsuleBV& kCapsule, const EnPoint3& k0,
                                                               const EnPoint3& k1, const EnPoint3& k2,
                                                               f32 fTimeSpan, f32 fStep, f32 fTolerance,
                                                               i32 iIterations)
    : EnVolumeTriangleContactFinder(kCapsule.m_fRadius, k0, k1, k2, fTimeSpan, fStep, fTolerance, iIterations),
      m_pkCapsule(&kCapsule)
{
}

f32 EnCapsuleTriangleContactFinder::Function(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB, f32 fTime)
{
    const f32 fDistance = EnSquaredDistance::SegmentTriangle(MovedSegment(*m_pkCapsule, kVelocityA, fTime),
                                                             MovedTriangle(kVelocityB, fTime), &m_fS, &m_fT0,
                                                             &m_fT1);
    return m_fScale * fDistance - 1.0f;
}
