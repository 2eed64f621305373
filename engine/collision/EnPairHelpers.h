// EnPairHelpers: what the pairwise routines' files share: the volumes by class, the capsule's core and a contact-time
// finder's answer.
#pragma once

#include "engine/collision/EnBoundingVolume.h"
#include "engine/collision/EnContactTimeFinder.h"

namespace EnPairHelpers
{
inline const EnSphereBV& Sphere(const EnBoundingVolume* pk) { return *static_cast<const EnSphereBV*>(pk); }
inline const EnCapsuleBV& Capsule(const EnBoundingVolume* pk) { return *static_cast<const EnCapsuleBV*>(pk); }
inline const EnBoxBV& Box(const EnBoundingVolume* pk) { return *static_cast<const EnBoxBV*>(pk); }
inline EnLineSegment Core(const EnCapsuleBV& k) { return EnLineSegment{k.m_kSegmentOrigin, k.m_kSegmentDirection}; }

inline bool FinderContacted(const EnContactTimeFinder& kFinder)
{
    return kFinder.GetState() == EnContactTimeFinder::STATE_CONTACT ||
           kFinder.GetState() == EnContactTimeFinder::STATE_INTERSECTING;
}

// A finder's answer as a find routine gives it: the time whatever the state; the point and the normals (the second
// the negation of the first) on contact.
inline bool FinderAnswer(const EnContactTimeFinder& kFinder, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                         EnPoint3& kNormalA, EnPoint3& kNormalB)
{
    fContactTime = kFinder.GetContactTime();
    if (!FinderContacted(kFinder))
        return false;
    kPoint = kFinder.GetContactPoint();
    if (bWantNormals) {
        kNormalA = kFinder.GetContactNormal();
        kNormalB = -kNormalA;
    }
    return true;
}
} // namespace EnPairHelpers
