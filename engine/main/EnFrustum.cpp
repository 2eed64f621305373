// EnFrustum: the world-space clipping planes of a frustum seen through a transform.
#include "engine/main/EnFrustum.h"

#include <cmath>

void EnFrustumPlanes::Set(const EnFrustum& f, const EnTransform& kWorld)
{
    EnPoint3 kDir = kWorld.m_kRotate.GetColumn(0);
    EnPoint3 kUp = kWorld.m_kRotate.GetColumn(1);
    EnPoint3 kRight = kWorld.m_kRotate.GetColumn(2);
    const EnPoint3& kLoc = kWorld.m_kTranslate;

    m_akPlane[NEAR_PLANE] = EnPlane(kDir, kLoc + kDir * f.m_fNear);
    m_akPlane[FAR_PLANE] = EnPlane(-kDir, kLoc + kDir * f.m_fFar);
    if (f.m_bOrtho) {
        m_akPlane[LEFT_PLANE] = EnPlane(kRight, kLoc + kRight * f.m_fLeft);
        m_akPlane[RIGHT_PLANE] = EnPlane(-kRight, kLoc + kRight * f.m_fRight);
        m_akPlane[TOP_PLANE] = EnPlane(-kUp, kLoc + kUp * f.m_fTop);
        m_akPlane[BOTTOM_PLANE] = EnPlane(kUp, kLoc + kUp * f.m_fBottom);
        return;
    }
    m_akPlane[LEFT_PLANE] = EnPlane((kRight - kDir * f.m_fLeft) / std::sqrt(1.0f + f.m_fLeft * f.m_fLeft), kLoc);
    m_akPlane[RIGHT_PLANE] = EnPlane((kDir * f.m_fRight - kRight) / std::sqrt(1.0f + f.m_fRight * f.m_fRight), kLoc);
    m_akPlane[TOP_PLANE] = EnPlane((kDir * f.m_fTop - kUp) / std::sqrt(1.0f + f.m_fTop * f.m_fTop), kLoc);
    m_akPlane[BOTTOM_PLANE] = EnPlane((kUp - kDir * f.m_fBottom) / std::sqrt(1.0f + f.m_fBottom * f.m_fBottom), kLoc);
}
