// EnTransform: rotation, translation and uniform scale of a scene object, applied as t + s (R v).
#pragma once

#include "engine/main/EnMatrix3.h"

class EnTransform
{
public:
    EnMatrix3 m_kRotate;
    EnPoint3 m_kTranslate;
    f32 m_fScale = 1.0f;

    static const EnTransform IDENTITY;

    void MakeIdentity() { *this = EnTransform(); }
    // rotation RA RB, scale sA sB, translation tA + sA (RA tB).
    EnTransform operator*(const EnTransform& k) const;
    EnPoint3 TransformPoint(const EnPoint3& v) const { return m_kTranslate + (m_kRotate * v) * m_fScale; }
    // No zero-scale check: callers never invert a collapsed transform.
    EnTransform Invert() const;

    bool operator==(const EnTransform& k) const
    {
        return m_kRotate == k.m_kRotate && m_kTranslate == k.m_kTranslate && m_fScale == k.m_fScale;
    }
    bool operator!=(const EnTransform& k) const { return !(*this == k); }
};
