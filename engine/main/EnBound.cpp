// EnBound: moving and merging bounding spheres.
#include "engine/main/EnBound.h"

#include <cmath>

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
