// ZrEntityDistanceFunctor: the "nearer than" of a sort that puts the entities nearest a reference point first (the
// match labels show the players nearest the camera's target). Squared distances in single precision: a value that
// is not a number is never nearer, nor anything nearer than it, so the bounded sort (db/ZrIntroSort.h) still ends.
#pragma once

#include "core/ZrVec3.h"

class ZrEntityDistanceFunctor
{
public:
    explicit ZrEntityDistanceFunctor(const ZrVec3& point) : m_vPoint(point) {}

    // (dx² + dy²) + dz², each step rounded to single precision; no square root is needed to compare.
    f32 SquaredDistance(const ZrVec3& p) const
    {
        const f32 dx = p.m_fX - m_vPoint.m_fX;
        const f32 dy = p.m_fY - m_vPoint.m_fY;
        const f32 dz = p.m_fZ - m_vPoint.m_fZ;
        return (dx * dx + dy * dy) + dz * dz;
    }

    // True when a is strictly nearer than b; false for ties and whenever a distance is not a number.
    bool operator()(const ZrVec3& a, const ZrVec3& b) const { return SquaredDistance(b) > SquaredDistance(a); }

    // Entity handles: compared by their translations.
    template <class Entity>
    bool operator()(const Entity* a, const Entity* b) const
    {
        return (*this)(a->GetTranslation(), b->GetTranslation());
    }

    const ZrVec3& GetPoint() const { return m_vPoint; }

private:
    ZrVec3 m_vPoint;
};
