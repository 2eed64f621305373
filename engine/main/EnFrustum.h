// EnFrustum: a view volume, its six world-space clipping planes and the viewport rectangle.
#pragma once

#include "engine/main/EnBound.h"

class EnFrustum
{
public:
    // Perspective: extents of the view window at distance 1 along the view direction; orthographic: distances.
    f32 m_fLeft = 0.0f;
    f32 m_fRight = 0.0f;
    f32 m_fTop = 0.0f;
    f32 m_fBottom = 0.0f;
    f32 m_fNear = 0.0f;
    f32 m_fFar = 0.0f;
    bool m_bOrtho = false;

    EnFrustum() = default;
    EnFrustum(f32 fLeft, f32 fRight, f32 fTop, f32 fBottom, f32 fNear, f32 fFar, bool bOrtho)
        : m_fLeft(fLeft), m_fRight(fRight), m_fTop(fTop), m_fBottom(fBottom), m_fNear(fNear), m_fFar(fFar), m_bOrtho(bOrtho)
    {
    }
    void SetOrtho(bool bOrtho) { m_bOrtho = bOrtho; }

    bool operator==(const EnFrustum& k) const
    {
        return m_fLeft == k.m_fLeft && m_fRight == k.m_fRight && m_fTop == k.m_fTop && m_fBottom == k.m_fBottom &&
               m_fNear == k.m_fNear && m_fFar == k.m_fFar && m_bOrtho == k.m_bOrtho;
    }
    bool operator!=(const EnFrustum& k) const { return !(*this == k); }
};

class EnCamera;

// Six planes, normals pointing into the frustum.
class EnFrustumPlanes
{
public:
    enum EPlane : u32
    {
        NEAR_PLANE,
        FAR_PLANE,
        LEFT_PLANE,
        RIGHT_PLANE,
        TOP_PLANE,
        BOTTOM_PLANE,
        PLANE_COUNT
    };

    EnPlane m_akPlane[PLANE_COUNT];

    // The camera looks along the first column of its world rotation, up is the second and right the third.
    void Set(const EnFrustum& kFrustum, const EnTransform& kWorld);
    void SetFromCamera(const EnCamera& kCamera);
    const EnPlane& GetPlane(u32 uPlane) const { return m_akPlane[uPlane]; }
};

// A viewport in normalised window units.
class EnRect
{
public:
    f32 m_fLeft = 0.0f;
    f32 m_fRight = 0.0f;
    f32 m_fTop = 0.0f;
    f32 m_fBottom = 0.0f;

    EnRect() = default;
    EnRect(f32 fLeft, f32 fRight, f32 fTop, f32 fBottom) : m_fLeft(fLeft), m_fRight(fRight), m_fTop(fTop), m_fBottom(fBottom) {}
    bool operator==(const EnRect& k) const
    {
        return m_fLeft == k.m_fLeft && m_fRight == k.m_fRight && m_fTop == k.m_fTop && m_fBottom == k.m_fBottom;
    }
    bool operator!=(const EnRect& k) const { return !(*this == k); }
};
