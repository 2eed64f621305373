// ZrPhysicsShape: the runtime collision shape of a physics actor, built on one shape of a physics scene file. It
// keeps its own copy of the file's shape description: until its actor is created in a scene every setter edits that
// copy (other shapes of the same file never see it), so that the SDK shape is created with the edited values; once
// bound, the getters read the SDK shape.
// Box, sphere, capsule and plane shapes add their own dimensions.
#pragma once

#include "app/ZrObject.h"
#include "core/ZrMat3.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "physics/ZrPhysXStream.h"
#include "platform/ZrTypes.h"
#include "platform/physics/ZrPhysXBullet.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrTransform.h"

#include <memory>

class ZrPhysicsActor;
class ZrPhysicsScene;

class ZrPhysicsShape : public ZrObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The SDK's shape flag bits; SF_TRIGGER_ENABLE is the three trigger bits.
    enum ShapeFlag : u32
    {
        SF_TRIGGER_ON_ENTER = 0x1,
        SF_TRIGGER_ON_LEAVE = 0x2,
        SF_TRIGGER_ON_STAY = 0x4,
        SF_TRIGGER_ENABLE = 0x7,
        SF_VISUALIZATION = 0x8,
        SF_DISABLE_COLLISION = 0x10,
        SF_FEATURE_INDICES = 0x20,
        SF_DISABLE_RAYCASTING = 0x40,
        SF_POINT_CONTACT_FORCE = 0x80,
        SF_FLUID_DRAIN = 0x100,
        SF_FLUID_DISABLE_COLLISION = 0x400,
        SF_FLUID_TWOWAY = 0x800,
        SF_DISABLE_RESPONSE = 0x1000,
        SF_DYNAMIC_DYNAMIC_CCD = 0x2000,
        SF_DISABLE_SCENE_QUERIES = 0x4000,
        SF_CLOTH_DRAIN = 0x8000,
        SF_CLOTH_DISABLE_COLLISION = 0x10000,
        SF_CLOTH_TWOWAY = 0x20000,
        SF_SOFTBODY_DRAIN = 0x40000,
        SF_SOFTBODY_DISABLE_COLLISION = 0x80000,
        SF_SOFTBODY_TWOWAY = 0x100000,
    };

    ~ZrPhysicsShape() override = default;

    ZrPhysicsActor* GetPhysicsActor() const { return m_pActor; }
    ZrPhysXStreamShape* GetStreamShape() const { return m_spStreamShape.Get(); }
    // The shape's own description (the file's, copied when the shape was made).
    NxShapeDesc* GetDesc() const { return m_pDesc.get(); }
    NxShape* GetNxShape() const { return m_pNxShape; }
    // The shape's own material while its actor exists (every shape gets one, also when shapes share the file's).
    NxMaterial* GetNxMaterial() const { return m_pMaterial; }
    // Binds the SDK shape (taking its name and pointing its user data here) or unbinds it (null).
    void SetNxShape(NxShape* shape);

    // Stores the name, then names the SDK shape, or the description before it exists, by the stored text.
    void SetName(const ZrString8& name);
    const ZrString8& GetName() const { return ZrObject::GetName(); }

    u16 GetCollisionGroup() const;
    void SetCollisionGroup(u16 group);
    // Without an SDK shape, true only when every bit of the flag is set.
    bool IsShapeFlagSet(ShapeFlag flag) const;
    void SetShapeFlag(ShapeFlag flag, bool set);
    f32 GetSkinWidth() const;
    void SetSkinWidth(f32 width);
    // Scale reads back 1 and is not kept. Once the SDK shape exists the pose goes to it (its body is remade), the
    // description staying as it was.
    ZrTransform GetLocalTransform() const;
    void SetLocalTransform(const ZrTransform& transform);
    ZrVec3 GetLocalTranslation() const;
    void SetLocalTranslation(const ZrVec3& translation);
    ZrMat3 GetLocalRotation() const;
    void SetLocalRotation(const ZrMat3& rotation);
    // The world-space bounds as they stand; false (both untouched) before the SDK shape exists.
    bool GetWorldExtents(ZrVec3& minimum, ZrVec3& maximum) const;
    // The shape's own CCD skeleton while its actor exists, when the file gives the shape one.
    NxCCDSkeleton* GetCcdSkeleton() const { return m_pCcdSkeleton; }

    // Before the SDK actor exists (under the SDK lock): the shape's material, and the mesh shapes' meshes.
    virtual bool CreatePhysicsData(ZrPhysicsScene* scene);
    virtual bool ReleasePhysicsData(ZrPhysicsScene* scene);

protected:
    explicit ZrPhysicsShape(ZrPhysXStreamShape* streamShape);

private:
    friend class ZrPhysicsActor;
    ZrPhysicsActor* m_pActor = nullptr; // not counted: the actor holds the shape
    ZrRefPtr<ZrPhysXStreamShape> m_spStreamShape;
    std::unique_ptr<NxShapeDesc> m_pDesc;
    NxShape* m_pNxShape = nullptr;
    NxMaterial* m_pMaterial = nullptr;
    NxCCDSkeleton* m_pCcdSkeleton = nullptr;
};

class ZrPhysicsBoxShape : public ZrPhysicsShape
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    explicit ZrPhysicsBoxShape(ZrPhysXStreamShape* streamShape) : ZrPhysicsShape(streamShape) {}
    // Half extents.
    ZrVec3 GetDimensions() const;
    void SetDimensions(const ZrVec3& dimensions);
    // Without an SDK shape: centre 0, the dimensions, identity (the local pose not applied).
    void GetWorldObb(ZrVec3& centre, ZrVec3& extents, ZrMat3& rotation) const;

private:
    NxBoxShapeDesc& Box() const { return static_cast<NxBoxShapeDesc&>(*GetDesc()); }
};

class ZrPhysicsSphereShape : public ZrPhysicsShape
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    explicit ZrPhysicsSphereShape(ZrPhysXStreamShape* streamShape) : ZrPhysicsShape(streamShape) {}
    // The SDK shape's once it exists; the description's before.
    f32 GetRadius() const
    {
        return GetNxShape() ? GetNxShape()->GetRadius() : static_cast<const NxSphereShapeDesc&>(*GetDesc()).radius;
    }
    void SetRadius(f32 radius)
    {
        if (GetNxShape())
            GetNxShape()->SetRadius(radius);
        else
            static_cast<NxSphereShapeDesc&>(*GetDesc()).radius = radius;
    }
};

// Upright along its local axis; the height is between the cap centres. Once the SDK shape exists the getters read it
// and the setters remake it (the description stays as it was).
class ZrPhysicsCapsuleShape : public ZrPhysicsShape
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    explicit ZrPhysicsCapsuleShape(ZrPhysXStreamShape* streamShape) : ZrPhysicsShape(streamShape) {}
    f32 GetRadius() const { return GetNxShape() ? GetNxShape()->GetRadius() : Capsule().radius; }
    void SetRadius(f32 radius) { SetDimensions(radius, GetHeight()); }
    f32 GetHeight() const { return GetNxShape() ? GetNxShape()->GetHeight() : Capsule().height; }
    void SetHeight(f32 height) { SetDimensions(GetRadius(), height); }
    void SetDimensions(f32 radius, f32 height);

private:
    NxCapsuleShapeDesc& Capsule() const { return static_cast<NxCapsuleShapeDesc&>(*GetDesc()); }
};

// Once the SDK shape exists the getter reads it and the setter remakes it (the description stays as it was).
class ZrPhysicsPlaneShape : public ZrPhysicsShape
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    explicit ZrPhysicsPlaneShape(ZrPhysXStreamShape* streamShape) : ZrPhysicsShape(streamShape) {}
    ZrPlane GetPlane() const;
    void SetPlane(const ZrPlane& plane);
};

// The mesh shapes: before their actor's creation each makes its own SDK mesh, from the file's cooked bytes or by
// cooking the file's geometry then; the release frees it and clears the description's "meshData".
class ZrPhysicsConvexShape : public ZrPhysicsShape
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    explicit ZrPhysicsConvexShape(ZrPhysXStreamShape* streamShape) : ZrPhysicsShape(streamShape) {}
    bool CreatePhysicsData(ZrPhysicsScene* scene) override;
    bool ReleasePhysicsData(ZrPhysicsScene* scene) override;
    NxConvexMesh* GetMesh() const { return m_pMesh; }

private:
    NxConvexMesh* m_pMesh = nullptr;
};

class ZrPhysicsTriangleMeshShape : public ZrPhysicsShape
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    explicit ZrPhysicsTriangleMeshShape(ZrPhysXStreamShape* streamShape) : ZrPhysicsShape(streamShape) {}
    bool CreatePhysicsData(ZrPhysicsScene* scene) override;
    bool ReleasePhysicsData(ZrPhysicsScene* scene) override;
    NxTriangleMesh* GetMesh() const { return m_pMesh; }

private:
    NxTriangleMesh* m_pMesh = nullptr;
};

ZR_RTTI_DECLARE_EXTERNAL(ZrPhysicsShape::ShapeFlag);
