// EnBound: bounding sphere and plane of the engine; EnPlane shares the sphere's stream form (a point and a float).
#pragma once

#include "engine/main/EnTransform.h"

class EnBound
{
public:
    EnPoint3 m_kCenter;
    f32 m_fRadius = 0.0f; // 0 means empty

    EnBound() = default;
    EnBound(const EnPoint3& kCenter, f32 fRadius) : m_kCenter(kCenter), m_fRadius(fRadius) {}

    // This bound becomes kBound moved by the transform.
    void Transform(const EnBound& kBound, const EnTransform& kTransform);
    // Grows this sphere to hold both.
    void Merge(const EnBound& kOther);

    bool operator==(const EnBound& k) const { return m_kCenter == k.m_kCenter && m_fRadius == k.m_fRadius; }
    bool operator!=(const EnBound& k) const { return !(*this == k); }
};

class EnPlane
{
public:
    EnPoint3 m_kNormal;
    f32 m_fConstant = 0.0f; // a point p lies on the plane when normal . p = constant

    EnPlane() = default;
    EnPlane(const EnPoint3& kNormal, f32 fConstant) : m_kNormal(kNormal), m_fConstant(fConstant) {}
    EnPlane(const EnPoint3& kNormal, const EnPoint3& kPoint) : m_kNormal(kNormal), m_fConstant(kNormal.Dot(kPoint)) {}

    f32 Distance(const EnPoint3& k) const { return m_kNormal.Dot(k) - m_fConstant; }
    bool operator==(const EnPlane& k) const { return m_kNormal == k.m_kNormal && m_fConstant == k.m_fConstant; }
    bool operator!=(const EnPlane& k) const { return !(*this == k); }
};
