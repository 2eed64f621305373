// ZrPhysXTypes: the conversions between the game's value types and the physics SDK's. Plain copies, no
// normalisation: a transform's scale is not carried to the SDK and comes back as 1.
#pragma once

#include "core/ZrMat3.h"
#include "core/ZrQuaternion.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "platform/physics/ZrPhysXSdk.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiObject.h"
#include "scene/ZrTransform.h"

class ZrPhysXTypes : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    static NxVec3 ToNxVec3(const ZrVec3& v) { return {v.m_fX, v.m_fY, v.m_fZ}; }
    static ZrVec3 ToZrVec3(const NxVec3& v) { return ZrVec3(v.x, v.y, v.z); }
    // The nine floats in order (both row-major).
    static NxMat33 ToNxMat33(const ZrMat3& m);
    static ZrMat3 ToZrMat3(const NxMat33& m);
    static void ToNxMat34(const ZrTransform& transform, NxMat34& out);
    static NxMat34 ToNxMat34(const ZrTransform& transform);
    static void ToZrTransform(const NxMat34& pose, ZrTransform& out);
    static ZrTransform ToZrTransform(const NxMat34& pose);
    // (w, x, y, z) becomes (x, y, z, w), and back.
    static NxQuat ToNxQuat(const ZrQuaternion& q) { return {q.m_fX, q.m_fY, q.m_fZ, q.m_fW}; }
    static ZrQuaternion ToZrQuaternion(const NxQuat& q) { return ZrQuaternion(q.w, q.x, q.y, q.z); }
    // The distance becomes the constant, same sign. No conversion goes the other way: a plane shape hands the SDK
    // its normal and constant.
    static ZrPlane ToZrPlane(const NxPlane& plane) { return ZrPlane(ToZrVec3(plane.normal), plane.d); }
};
