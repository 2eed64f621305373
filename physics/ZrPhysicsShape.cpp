// ZrPhysicsShape and its four simple kinds: the description before the SDK shape exists, the SDK shape after.
#include "physics/ZrPhysicsShape.h"

#include "physics/ZrPhysXTypes.h"
#include "physics/ZrPhysicsModule.h"
#include "rtti/ZrRttiClass.h"

namespace
{
// Made from a stream shape only.
constexpr u16 SHAPE_FLAGS = ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR |
                            ZrRttiGenericType::FLAG_NO_ASSIGNMENT;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsShape, "ZrPhysicsShape", ZrObject, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysicsShape, SHAPE_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsBoxShape, "ZrPhysicsBoxShape", ZrPhysicsShape, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysicsBoxShape, SHAPE_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsSphereShape, "ZrPhysicsSphereShape", ZrPhysicsShape, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysicsSphereShape, SHAPE_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsCapsuleShape, "ZrPhysicsCapsuleShape", ZrPhysicsShape, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysicsCapsuleShape, SHAPE_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsPlaneShape, "ZrPhysicsPlaneShape", ZrPhysicsShape, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysicsPlaneShape, SHAPE_FLAGS, nullptr)

ZrPhysicsShape::ZrPhysicsShape(ZrPhysXStreamShape* streamShape)
    : m_spStreamShape(streamShape), m_pDesc(streamShape ? streamShape->GetDesc() : nullptr)
{
}

ZrRefPtr<ZrPhysicsShape> ZrPhysicsShape::CreateFromStream(ZrPhysXStreamShape* streamShape)
{
    if (!streamShape || !streamShape->GetDesc())
        return nullptr;
    switch (streamShape->GetType()) {
    case NX_SHAPE_BOX:
        return ZrRefPtr<ZrPhysicsShape>(new ZrPhysicsBoxShape(streamShape));
    case NX_SHAPE_SPHERE:
        return ZrRefPtr<ZrPhysicsShape>(new ZrPhysicsSphereShape(streamShape));
    case NX_SHAPE_CAPSULE:
        return ZrRefPtr<ZrPhysicsShape>(new ZrPhysicsCapsuleShape(streamShape));
    case NX_SHAPE_PLANE:
        return ZrRefPtr<ZrPhysicsShape>(new ZrPhysicsPlaneShape(streamShape));
    default:
        return nullptr;
    }
}

void ZrPhysicsShape::SetNxShape(NxShape* shape)
{
    if (shape) {
        SetName(ZrString8(shape->GetName()));
        shape->userData = this;
    }
    m_pNxShape = shape;
}

bool ZrPhysicsShape::CreatePhysicsData(ZrPhysicsScene* /*scene*/)
{
    return true;
}

bool ZrPhysicsShape::ReleasePhysicsData(ZrPhysicsScene* /*scene*/)
{
    return true;
}

// The SDK layer reads these at creation; the bound shape answers its own values where it keeps them.
u16 ZrPhysicsShape::GetCollisionGroup() const
{
    return m_pNxShape ? m_pNxShape->GetGroup() : m_pDesc->group;
}

void ZrPhysicsShape::SetCollisionGroup(u16 group)
{
    m_pDesc->group = group;
}

bool ZrPhysicsShape::IsShapeFlagSet(ShapeFlag flag) const
{
    return (m_pDesc->shapeFlags & flag) == u32(flag);
}

void ZrPhysicsShape::SetShapeFlag(ShapeFlag flag, bool set)
{
    m_pDesc->shapeFlags = set ? (m_pDesc->shapeFlags | flag) : (m_pDesc->shapeFlags & ~u32(flag));
}

f32 ZrPhysicsShape::GetSkinWidth() const
{
    return m_pNxShape ? m_pNxShape->GetSkinWidth() : m_pDesc->skinWidth;
}

void ZrPhysicsShape::SetSkinWidth(f32 width)
{
    m_pDesc->skinWidth = width;
}

ZrTransform ZrPhysicsShape::GetLocalTransform() const
{
    return ZrPhysXTypes::ToZrTransform(m_pNxShape ? m_pNxShape->GetLocalPose() : m_pDesc->localPose);
}

void ZrPhysicsShape::SetLocalTransform(const ZrTransform& transform)
{
    m_pDesc->localPose = ZrPhysXTypes::ToNxMat34(transform);
}

ZrVec3 ZrPhysicsShape::GetLocalTranslation() const
{
    return GetLocalTransform().m_vTranslation;
}

void ZrPhysicsShape::SetLocalTranslation(const ZrVec3& translation)
{
    m_pDesc->localPose.t = ZrPhysXTypes::ToNxVec3(translation);
}

ZrMat3 ZrPhysicsShape::GetLocalRotation() const
{
    return GetLocalTransform().m_mRotation;
}

void ZrPhysicsShape::SetLocalRotation(const ZrMat3& rotation)
{
    ZrTransform transform = ZrPhysXTypes::ToZrTransform(m_pDesc->localPose);
    transform.m_mRotation = rotation;
    SetLocalTransform(transform);
}

ZrVec3 ZrPhysicsBoxShape::GetDimensions() const
{
    return ZrPhysXTypes::ToZrVec3(Box().dimensions);
}

void ZrPhysicsBoxShape::SetDimensions(const ZrVec3& dimensions)
{
    Box().dimensions = ZrPhysXTypes::ToNxVec3(dimensions);
}

void ZrPhysicsBoxShape::GetWorldObb(ZrVec3& centre, ZrVec3& extents, ZrMat3& rotation) const
{
    extents = GetDimensions();
    if (!GetNxShape()) {
        centre = ZrVec3(0.0f, 0.0f, 0.0f);
        rotation = ZrMat3(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
        return;
    }
    // The actor's pose, then the shape's local pose.
    const ZrTransform world = ZrPhysXTypes::ToZrTransform(GetNxShape()->GetActor().GetGlobalPose()) *
                              ZrPhysXTypes::ToZrTransform(GetNxShape()->GetLocalPose());
    centre = world.m_vTranslation;
    rotation = world.m_mRotation;
}

ZrPlane ZrPhysicsPlaneShape::GetPlane() const
{
    const NxPlaneShapeDesc& plane = static_cast<const NxPlaneShapeDesc&>(*GetDesc());
    return ZrPlane(ZrPhysXTypes::ToZrVec3(plane.normal), plane.d);
}

void ZrPhysicsPlaneShape::SetPlane(const ZrPlane& plane)
{
    NxPlaneShapeDesc& desc = static_cast<NxPlaneShapeDesc&>(*GetDesc());
    desc.normal = ZrPhysXTypes::ToNxVec3(plane.m_vNormal);
    desc.d = plane.m_fConstant;
}
