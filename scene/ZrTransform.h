// ZrTransform: the rotation-translation-uniform-scale value of scene-graph nodes, with the small value types that
// travel with nodes and scripts: bounding sphere, plane and frustum.
#pragma once

#include "core/ZrMat3.h"
#include "core/ZrVec3.h"
#include "engine/main/EnTransform.h"
#include "rtti/ZrRttiObject.h"

class ZrTransform : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    ZrTransform() : m_mRotation(ZrMat3::IDENTITY), m_vTranslation(0.0f, 0.0f, 0.0f) {}
    ZrTransform(const ZrMat3& rotation, const ZrVec3& translation, f32 scale)
        : m_mRotation(rotation), m_vTranslation(translation), m_fScale(scale)
    {
    }

    // The engine transform holds the same values in the same order.
    static ZrTransform FromEngine(const EnTransform& engine);
    EnTransform ToEngine() const;

    ZrMat3 GetRotation() const { return m_mRotation; }
    void SetRotation(const ZrMat3& rotation) { m_mRotation = rotation; }
    ZrVec3 GetTranslation() const { return m_vTranslation; }
    void SetTranslation(const ZrVec3& translation) { m_vTranslation = translation; }
    f32 GetScale() const { return m_fScale; }
    // Stored unchanged, negative values included.
    void SetScale(f32 scale) { m_fScale = scale; }

    // this x other: other applied first.
    ZrTransform operator*(const ZrTransform& other) const;
    ZrTransform Inverse() const;
    void Invert(ZrTransform& out) const { out = Inverse(); }
    ZrVec3 TransformPoint(const ZrVec3& point) const;

    static ZrTransform Zero();
    static ZrTransform Identity() { return ZrTransform(); }
    // Within 2^-23 of zero (rotation, translation, scale), strict bounds.
    bool IsZero() const;
    bool IsIdentity() const;

    ZrMat3 m_mRotation;
    ZrVec3 m_vTranslation;
    f32 m_fScale = 1.0f;
};

class ZrBoundingSphere : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    ZrBoundingSphere() : m_vCenter(0.0f, 0.0f, 0.0f) {}
    ZrBoundingSphere(const ZrVec3& center, f32 radius) : m_vCenter(center), m_fRadius(radius) {}

    ZrVec3 GetCenter() const { return m_vCenter; }
    void SetCenter(const ZrVec3& center) { m_vCenter = center; }
    f32 GetRadius() const { return m_fRadius; }
    void SetRadius(f32 radius) { m_fRadius = radius; }

    static ZrBoundingSphere Transform(const ZrBoundingSphere& sphere, const ZrTransform& transform);

    ZrVec3 m_vCenter;
    f32 m_fRadius = 0.0f;
};

// A point p lies on the plane when normal . p = constant.
class ZrPlane : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    ZrPlane() : m_vNormal(0.0f, 0.0f, 0.0f) {}
    ZrPlane(const ZrVec3& normal, f32 constant) : m_vNormal(normal), m_fConstant(constant) {}

    void SetFromNormalAndPoint(const ZrVec3& point, const ZrVec3& normal);
    f32 SignedDistance(const ZrVec3& point) const { return m_vNormal.Dot(point) - m_fConstant; }

    ZrVec3 m_vNormal;
    f32 m_fConstant = 0.0f;
};

class ZrFrustum
{
public:
    f32 m_fLeft = 0.0f;
    f32 m_fRight = 1.0f;
    f32 m_fTop = 1.0f;
    f32 m_fBottom = 0.0f;
    f32 m_fNear = 0.0f;
    f32 m_fFar = 1.0f;
    bool m_bOrthographic = false;
};
