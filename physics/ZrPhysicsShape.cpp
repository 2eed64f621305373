// ZrPhysicsShape and its four simple kinds: the description before the SDK shape exists, the SDK shape after.
#include "physics/ZrPhysicsShape.h"

#include "core/ZrLogger.h"
#include "physics/ZrPhysXMemoryStream.h"
#include "physics/ZrPhysXTypes.h"
#include "physics/ZrPhysicsManager.h"
#include "physics/ZrPhysicsModule.h"
#include "physics/ZrPhysicsScene.h"
#include "physics/ZrPhysicsActor.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"

namespace
{
// Made from a stream shape only.
constexpr u16 SHAPE_FLAGS = ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR |
                            ZrRttiGenericType::FLAG_NO_ASSIGNMENT;
} // namespace

namespace
{
ZrRttiEnumeratorType s_kShapeFlagType("ZrPhysicsShape::ShapeFlag", 4, RTTI_MODULE_PHYSICS,
                                      PHYSICS_CLASS_ZrPhysicsShape_ShapeFlag);

struct ShapeFlagName
{
    ZrPhysicsShape::ShapeFlag m_eFlag;
    const char* m_pName;
};
const ShapeFlagName SHAPE_FLAG_NAMES[] = {
    {ZrPhysicsShape::SF_TRIGGER_ON_ENTER, "SF_TRIGGER_ON_ENTER"},
    {ZrPhysicsShape::SF_TRIGGER_ON_LEAVE, "SF_TRIGGER_ON_LEAVE"},
    {ZrPhysicsShape::SF_TRIGGER_ON_STAY, "SF_TRIGGER_ON_STAY"},
    {ZrPhysicsShape::SF_TRIGGER_ENABLE, "SF_TRIGGER_ENABLE"},
    {ZrPhysicsShape::SF_VISUALIZATION, "SF_VISUALIZATION"},
    {ZrPhysicsShape::SF_DISABLE_COLLISION, "SF_DISABLE_COLLISION"},
    {ZrPhysicsShape::SF_FEATURE_INDICES, "SF_FEATURE_INDICES"},
    {ZrPhysicsShape::SF_DISABLE_RAYCASTING, "SF_DISABLE_RAYCASTING"},
    {ZrPhysicsShape::SF_POINT_CONTACT_FORCE, "SF_POINT_CONTACT_FORCE"},
    {ZrPhysicsShape::SF_FLUID_DRAIN, "SF_FLUID_DRAIN"},
    {ZrPhysicsShape::SF_FLUID_DISABLE_COLLISION, "SF_FLUID_DISABLE_COLLISION"},
    {ZrPhysicsShape::SF_FLUID_TWOWAY, "SF_FLUID_TWOWAY"},
    {ZrPhysicsShape::SF_DISABLE_RESPONSE, "SF_DISABLE_RESPONSE"},
    {ZrPhysicsShape::SF_DYNAMIC_DYNAMIC_CCD, "SF_DYNAMIC_DYNAMIC_CCD"},
    {ZrPhysicsShape::SF_DISABLE_SCENE_QUERIES, "SF_DISABLE_SCENE_QUERIES"},
    {ZrPhysicsShape::SF_CLOTH_DRAIN, "SF_CLOTH_DRAIN"},
    {ZrPhysicsShape::SF_CLOTH_DISABLE_COLLISION, "SF_CLOTH_DISABLE_COLLISION"},
    {ZrPhysicsShape::SF_CLOTH_TWOWAY, "SF_CLOTH_TWOWAY"},
    {ZrPhysicsShape::SF_SOFTBODY_DRAIN, "SF_SOFTBODY_DRAIN"},
    {ZrPhysicsShape::SF_SOFTBODY_DISABLE_COLLISION, "SF_SOFTBODY_DISABLE_COLLISION"},
    {ZrPhysicsShape::SF_SOFTBODY_TWOWAY, "SF_SOFTBODY_TWOWAY"},
};

void BuildPhysicsShape(ZrRttiGenericClass* type)
{
    using S = ZrPhysicsShape;
    ZrRttiRegisterMethod<S, &S::GetPhysicsActor>(type, "GetPhysicsActor");
    ZrRttiRegisterMethod<S, &S::GetName>(type, "GetName");
    ZrRttiRegisterMethod<S, &S::SetName>(type, "SetName");
    ZrRttiRegisterMethod<S, &S::GetCollisionGroup>(type, "GetCollisionGroup");
    ZrRttiRegisterMethod<S, &S::SetCollisionGroup>(type, "SetCollisionGroup");
    ZrRttiRegisterMethod<S, &S::IsShapeFlagSet>(type, "IsShapeFlagSet");
    ZrRttiRegisterMethod<S, &S::SetShapeFlag>(type, "SetShapeFlag");
    ZrRttiRegisterMethod<S, &S::GetSkinWidth>(type, "GetSkinWidth");
    ZrRttiRegisterMethod<S, &S::SetSkinWidth>(type, "SetSkinWidth");
    ZrRttiRegisterMethod<S, &S::GetLocalTransform>(type, "GetLocalTransform");
    ZrRttiRegisterMethod<S, &S::SetLocalTransform>(type, "SetLocalTransform");
    ZrRttiRegisterMethod<S, &S::GetLocalTranslation>(type, "GetLocalTranslation");
    ZrRttiRegisterMethod<S, &S::SetLocalTranslation>(type, "SetLocalTranslation");
    ZrRttiRegisterMethod<S, &S::GetLocalRotation>(type, "GetLocalRotation");
    ZrRttiRegisterMethod<S, &S::SetLocalRotation>(type, "SetLocalRotation");
    ZrRttiRegisterMethod<S, &S::GetWorldExtents>(type, "GetWorldExtents");
    for (const ShapeFlagName& row : SHAPE_FLAG_NAMES)
        ZrRttiRegisterConstant(type, row.m_pName, &row.m_eFlag, &s_kShapeFlagType);
}

void BuildBoxShape(ZrRttiGenericClass* type)
{
    using S = ZrPhysicsBoxShape;
    ZrRttiRegisterMethod<S, &S::GetDimensions>(type, "GetDimensions");
    ZrRttiRegisterMethod<S, &S::SetDimensions>(type, "SetDimensions");
    ZrRttiRegisterMethod<S, &S::GetWorldObb>(type, "GetWorldObb");
}

void BuildSphereShape(ZrRttiGenericClass* type)
{
    using S = ZrPhysicsSphereShape;
    ZrRttiRegisterMethod<S, &S::GetRadius>(type, "GetRadius");
    ZrRttiRegisterMethod<S, &S::SetRadius>(type, "SetRadius");
}

void BuildCapsuleShape(ZrRttiGenericClass* type)
{
    using S = ZrPhysicsCapsuleShape;
    ZrRttiRegisterMethod<S, &S::SetDimensions>(type, "SetDimensions");
    ZrRttiRegisterMethod<S, &S::GetRadius>(type, "GetRadius");
    ZrRttiRegisterMethod<S, &S::SetRadius>(type, "SetRadius");
    ZrRttiRegisterMethod<S, &S::GetHeight>(type, "GetHeight");
    ZrRttiRegisterMethod<S, &S::SetHeight>(type, "SetHeight");
}

void BuildPlaneShape(ZrRttiGenericClass* type)
{
    using S = ZrPhysicsPlaneShape;
    ZrRttiRegisterMethod<S, &S::GetPlane>(type, "GetPlane");
    ZrRttiRegisterMethod<S, &S::SetPlane>(type, "SetPlane");
}
} // namespace

ZrRttiGenericType* ZrRttiType<ZrPhysicsShape::ShapeFlag>::Get()
{
    return &s_kShapeFlagType;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsShape, "ZrPhysicsShape", ZrObject, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysicsShape, SHAPE_FLAGS, BuildPhysicsShape)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsBoxShape, "ZrPhysicsBoxShape", ZrPhysicsShape, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysicsBoxShape, SHAPE_FLAGS, BuildBoxShape)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsSphereShape, "ZrPhysicsSphereShape", ZrPhysicsShape, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysicsSphereShape, SHAPE_FLAGS, BuildSphereShape)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsCapsuleShape, "ZrPhysicsCapsuleShape", ZrPhysicsShape, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysicsCapsuleShape, SHAPE_FLAGS, BuildCapsuleShape)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsPlaneShape, "ZrPhysicsPlaneShape", ZrPhysicsShape, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysicsPlaneShape, SHAPE_FLAGS, BuildPlaneShape)

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsConvexShape, "ZrPhysicsConvexShape", ZrPhysicsShape, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysicsConvexShape, SHAPE_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsTriangleMeshShape, "ZrPhysicsTriangleMeshShape", ZrPhysicsShape,
                             RTTI_MODULE_PHYSICS, PHYSICS_CLASS_ZrPhysicsTriangleMeshShape, SHAPE_FLAGS, nullptr)

namespace
{
template <class Desc>
std::unique_ptr<NxShapeDesc> Copy(const NxShapeDesc& desc)
{
    return std::make_unique<Desc>(static_cast<const Desc&>(desc));
}

// A copy of the kind the description is.
std::unique_ptr<NxShapeDesc> CopyShapeDesc(const NxShapeDesc* desc)
{
    if (!desc)
        return nullptr;
    switch (desc->type) {
    case NX_SHAPE_PLANE:
        return Copy<NxPlaneShapeDesc>(*desc);
    case NX_SHAPE_SPHERE:
        return Copy<NxSphereShapeDesc>(*desc);
    case NX_SHAPE_BOX:
        return Copy<NxBoxShapeDesc>(*desc);
    case NX_SHAPE_CAPSULE:
        return Copy<NxCapsuleShapeDesc>(*desc);
    case NX_SHAPE_CONVEX:
        return Copy<NxConvexShapeDesc>(*desc);
    case NX_SHAPE_MESH:
        return Copy<NxTriangleMeshShapeDesc>(*desc);
    }
    return nullptr;
}
} // namespace

ZrPhysicsShape::ZrPhysicsShape(ZrPhysXStreamShape* streamShape)
    : m_spStreamShape(streamShape), m_pDesc(CopyShapeDesc(streamShape ? streamShape->GetDesc() : nullptr))
{
}

ZrRefPtr<ZrPhysicsShape> ZrPhysXStreamBoxShape::CreateShape()
{
    return ZrRefPtr<ZrPhysicsShape>(new ZrPhysicsBoxShape(this));
}

ZrRefPtr<ZrPhysicsShape> ZrPhysXStreamSphereShape::CreateShape()
{
    return ZrRefPtr<ZrPhysicsShape>(new ZrPhysicsSphereShape(this));
}

ZrRefPtr<ZrPhysicsShape> ZrPhysXStreamCapsuleShape::CreateShape()
{
    return ZrRefPtr<ZrPhysicsShape>(new ZrPhysicsCapsuleShape(this));
}

ZrRefPtr<ZrPhysicsShape> ZrPhysXStreamPlaneShape::CreateShape()
{
    return ZrRefPtr<ZrPhysicsShape>(new ZrPhysicsPlaneShape(this));
}

ZrRefPtr<ZrPhysicsShape> ZrPhysXStreamConvexShape::CreateShape()
{
    return ZrRefPtr<ZrPhysicsShape>(new ZrPhysicsConvexShape(this));
}

ZrRefPtr<ZrPhysicsShape> ZrPhysXStreamTriangleMeshShape::CreateShape()
{
    return ZrRefPtr<ZrPhysicsShape>(new ZrPhysicsTriangleMeshShape(this));
}

void ZrPhysicsShape::SetName(const ZrString8& name)
{
    ZrObject::SetName(name);
    // The SDK shape takes the stored text; the description always points at it too, so that it never keeps the
    // text of a replaced name and a creation after a release keeps the name.
    if (m_pNxShape)
        m_pNxShape->SetName(m_strName.CStr());
    if (m_pDesc)
        m_pDesc->name = m_strName.CStr();
}

void ZrPhysicsShape::SetNxShape(NxShape* shape)
{
    if (shape) {
        const bool named = m_pDesc && !m_strName.IsEmpty() && m_pDesc->name == m_strName.CStr();
        ZrObject::SetName(ZrString8(shape->GetName()));
        if (named)
            m_pDesc->name = m_strName.CStr();
        shape->userData = this;
    }
    m_pNxShape = shape;
}

bool ZrPhysicsShape::CreatePhysicsData(ZrPhysicsScene* scene)
{
    NxScene* nxScene = scene ? scene->GetNxScene() : nullptr;
    const ZrPhysXStreamMaterial* material = m_spStreamShape->GetMaterial();
    m_pMaterial = nxScene && material && material->GetDesc() ? nxScene->CreateMaterial(*material->GetDesc()) : nullptr;
    if (!m_pMaterial) {
        ZR_LOG_ERROR("Cannot create a material for %s in %s\n", GetDebugName().CStr(),
                     scene ? scene->GetDebugName().CStr() : "");
        return false;
    }
    m_pDesc->materialIndex = m_pMaterial->GetMaterialIndex();
    if (ZrPhysXStreamCcdSkeleton* skeleton = m_spStreamShape->GetCcdSkeleton()) {
        NxPhysicsSDK* sdk = ZrPhysicsManager::Get() ? ZrPhysicsManager::Get()->GetSdk() : nullptr;
        if (sdk && skeleton->HasCookedData()) {
            ZrPhysXMemoryStream* cooked = skeleton->GetCookedData();
            m_pCcdSkeleton = sdk->CreateCCDSkeleton(cooked->GetData(), cooked->GetSize());
        } else if (sdk) {
            NxSimpleTriangleMesh mesh;
            if (skeleton->FillSimpleMeshDesc(mesh))
                m_pCcdSkeleton = sdk->CreateCCDSkeleton(mesh);
        }
        if (!m_pCcdSkeleton) {
            ZR_LOG_ERROR("Cannot create a CCD skeleton for %s in %s\n", GetDebugName().CStr(),
                         scene->GetDebugName().CStr());
            return false;
        }
        m_pDesc->ccdSkeleton = m_pCcdSkeleton;
    }
    return true;
}

bool ZrPhysicsShape::ReleasePhysicsData(ZrPhysicsScene* scene)
{
    if (m_pMaterial && scene && scene->GetNxScene())
        scene->GetNxScene()->ReleaseMaterial(*m_pMaterial);
    m_pMaterial = nullptr;
    if (m_pCcdSkeleton && ZrPhysicsManager::Get() && ZrPhysicsManager::Get()->GetSdk())
        ZrPhysicsManager::Get()->GetSdk()->ReleaseCCDSkeleton(*m_pCcdSkeleton);
    m_pCcdSkeleton = nullptr;
    m_pDesc->ccdSkeleton = nullptr;
    return true;
}

bool ZrPhysicsShape::GetWorldExtents(ZrVec3& minimum, ZrVec3& maximum) const
{
    if (!m_pNxShape) {
        ZR_LOG_ERROR("Cannot retrieve the world extents of a shape before it has been created in its physics "
                     "scene\n");
        return false;
    }
    NxBounds3 bounds{{3.402823466e+38f, 3.402823466e+38f, 3.402823466e+38f},
                     {-3.402823466e+38f, -3.402823466e+38f, -3.402823466e+38f}};
    m_pNxShape->GetWorldBounds(bounds);
    minimum = ZrPhysXTypes::ToZrVec3(bounds.min);
    maximum = ZrPhysXTypes::ToZrVec3(bounds.max);
    return true;
}

// The SDK layer reads these at creation; the bound shape answers its own values where it keeps them.
u16 ZrPhysicsShape::GetCollisionGroup() const
{
    return m_pNxShape ? m_pNxShape->GetGroup() : m_pDesc->group;
}

void ZrPhysicsShape::SetCollisionGroup(u16 group)
{
    if (m_pNxShape)
        m_pNxShape->SetGroup(group);
    else
        m_pDesc->group = group;
}

bool ZrPhysicsShape::IsShapeFlagSet(ShapeFlag flag) const
{
    // The SDK answers whether any bit of the flag is set.
    if (m_pNxShape)
        return (m_pNxShape->GetFlags() & flag) != 0;
    return (m_pDesc->shapeFlags & flag) == u32(flag);
}

void ZrPhysicsShape::SetShapeFlag(ShapeFlag flag, bool set)
{
    if (m_pNxShape)
        m_pNxShape->SetFlag(flag, set);
    else
        m_pDesc->shapeFlags = set ? (m_pDesc->shapeFlags | flag) : (m_pDesc->shapeFlags & ~u32(flag));
}

f32 ZrPhysicsShape::GetSkinWidth() const
{
    return m_pNxShape ? m_pNxShape->GetSkinWidth() : m_pDesc->skinWidth;
}

void ZrPhysicsShape::SetSkinWidth(f32 width)
{
    if (m_pNxShape) {
        m_pNxShape->SetSkinWidth(width);
        return;
    }
    m_pDesc->skinWidth = width;
}

ZrTransform ZrPhysicsShape::GetLocalTransform() const
{
    return ZrPhysXTypes::ToZrTransform(m_pNxShape ? m_pNxShape->GetLocalPose() : m_pDesc->localPose);
}

void ZrPhysicsShape::SetLocalTransform(const ZrTransform& transform)
{
    const NxMat34 pose = ZrPhysXTypes::ToNxMat34(transform);
    if (m_pNxShape) {
        if (!m_pNxShape->SetLocalPose(pose))
            ZR_LOG_ERROR("Cannot set the local pose of %s\n", GetDebugName().CStr());
        return;
    }
    m_pDesc->localPose = pose;
}

ZrVec3 ZrPhysicsShape::GetLocalTranslation() const
{
    return GetLocalTransform().m_vTranslation;
}

void ZrPhysicsShape::SetLocalTranslation(const ZrVec3& translation)
{
    ZrTransform transform = GetLocalTransform();
    transform.m_vTranslation = translation;
    SetLocalTransform(transform);
}

ZrMat3 ZrPhysicsShape::GetLocalRotation() const
{
    return GetLocalTransform().m_mRotation;
}

void ZrPhysicsShape::SetLocalRotation(const ZrMat3& rotation)
{
    ZrTransform transform = GetLocalTransform();
    transform.m_mRotation = rotation;
    SetLocalTransform(transform);
}

void ZrPhysicsCapsuleShape::SetDimensions(f32 radius, f32 height)
{
    if (GetNxShape()) {
        if (!GetNxShape()->SetCapsuleDimensions(radius, height))
            ZR_LOG_ERROR("Cannot set the dimensions of %s\n", GetDebugName().CStr());
        return;
    }
    Capsule().radius = radius;
    Capsule().height = height;
}

ZrVec3 ZrPhysicsBoxShape::GetDimensions() const
{
    return ZrPhysXTypes::ToZrVec3(GetNxShape() ? GetNxShape()->GetDimensions() : Box().dimensions);
}

void ZrPhysicsBoxShape::SetDimensions(const ZrVec3& dimensions)
{
    // Also the description: the next creation keeps the edit.
    if (GetNxShape())
        GetNxShape()->SetDimensions(ZrPhysXTypes::ToNxVec3(dimensions));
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
    if (GetNxShape()) {
        const NxPlane plane = GetNxShape()->GetPlane();
        return ZrPlane(ZrPhysXTypes::ToZrVec3(plane.normal), plane.d);
    }
    const NxPlaneShapeDesc& plane = static_cast<const NxPlaneShapeDesc&>(*GetDesc());
    return ZrPlane(ZrPhysXTypes::ToZrVec3(plane.normal), plane.d);
}

void ZrPhysicsPlaneShape::SetPlane(const ZrPlane& plane)
{
    if (GetNxShape()) {
        NxPlane made;
        made.normal = ZrPhysXTypes::ToNxVec3(plane.m_vNormal);
        made.d = plane.m_fConstant;
        if (!GetNxShape()->SetPlane(made)) {
            ZR_LOG_ERROR("Cannot set the plane of %s\n", GetDebugName().CStr());
            return;
        }
    }
    // Also the description, like the box's dimensions: the next creation keeps the edit.
    NxPlaneShapeDesc& desc = static_cast<NxPlaneShapeDesc&>(*GetDesc());
    desc.normal = ZrPhysXTypes::ToNxVec3(plane.m_vNormal);
    desc.d = plane.m_fConstant;
}

namespace
{
// The texts of one mesh kind.
struct MeshTexts
{
    const char* m_pNoMesh;
    const char* m_pNoCooking;
    const char* m_pNoDescriptor;
    const char* m_pCookingFailed;
    const char* m_pNotCreated;
};

constexpr MeshTexts CONVEX_TEXTS = {
    "Cannot find mesh data in the descriptor of convex shape %s\n",
    "Cannot cook the NxConvexMesh instance of %s: cooking not initialized\n",
    "Cannot retrieve a convex mesh descriptor for %s\n",
    "Cannot cook the NxConvexMesh instance of %s: internal error\n",
    "Cannot create the NxConvexMesh instance of %s\n",
};
constexpr MeshTexts TRIANGLE_TEXTS = {
    "Cannot find mesh data in the descriptor of triangle mesh shape %s\n",
    "Cannot cook the NxTriangleMesh instance of %s: cooking not initialized\n",
    "Cannot retrieve a triangle mesh descriptor for %s\n",
    "Cannot cook the NxTriangleMesh instance of %s: internal error\n",
    "Cannot create the NxTriangleMesh instance of %s\n",
};

// The SDK mesh of a shape's stream mesh: its cooked bytes read again from their start, else its geometry cooked now.
template <class Mesh, class Desc, class Cook, class Create>
Mesh* MakeMesh(const ZrPhysicsShape& shape, const MeshTexts& texts, Cook cook, Create create)
{
    const ZrString8 name = shape.GetDebugName();
    ZrPhysXStreamMesh* mesh = shape.GetStreamShape()->GetMesh();
    ZrPhysicsManager* manager = ZrPhysicsManager::Get();
    if (!mesh || !manager) {
        ZR_LOG_ERROR(texts.m_pNoMesh, name.CStr());
        return nullptr;
    }
    ZrPhysXMemoryStream local;
    ZrPhysXMemoryStream* source = mesh->GetCookedData();
    if (!source) {
        NxCookingInterface* cooking = manager->GetCooking();
        if (!cooking || !cooking->IsInitialized()) {
            ZR_LOG_ERROR(texts.m_pNoCooking, name.CStr());
            return nullptr;
        }
        Desc desc;
        if (!mesh->FillSimpleMeshDesc(desc)) {
            ZR_LOG_ERROR(texts.m_pNoDescriptor, name.CStr());
            return nullptr;
        }
        if (!cook(*cooking, desc, local)) {
            ZR_LOG_ERROR(texts.m_pCookingFailed, name.CStr());
            return nullptr;
        }
        source = &local;
    }
    source->Rewind();
    Mesh* made = create(*manager->GetSdk(), *source);
    if (!made)
        ZR_LOG_ERROR(texts.m_pNotCreated, name.CStr());
    return made;
}
} // namespace

bool ZrPhysicsConvexShape::CreatePhysicsData(ZrPhysicsScene* scene)
{
    if (!ZrPhysicsShape::CreatePhysicsData(scene))
        return false;
    m_pMesh = MakeMesh<NxConvexMesh, NxConvexMeshDesc>(
        *this, CONVEX_TEXTS,
        [](NxCookingInterface& c, const NxConvexMeshDesc& d, NxStream& s) { return c.NxCookConvexMesh(d, s); },
        [](NxPhysicsSDK& sdk, const NxStream& s) { return sdk.CreateConvexMesh(s); });
    static_cast<NxConvexShapeDesc&>(*GetDesc()).meshData = m_pMesh;
    return m_pMesh != nullptr;
}

bool ZrPhysicsConvexShape::ReleasePhysicsData(ZrPhysicsScene* scene)
{
    const bool released = ZrPhysicsShape::ReleasePhysicsData(scene);
    if (m_pMesh && ZrPhysicsManager::Get())
        ZrPhysicsManager::Get()->GetSdk()->ReleaseConvexMesh(*m_pMesh);
    m_pMesh = nullptr;
    static_cast<NxConvexShapeDesc&>(*GetDesc()).meshData = nullptr;
    return released;
}

bool ZrPhysicsTriangleMeshShape::CreatePhysicsData(ZrPhysicsScene* scene)
{
    if (!ZrPhysicsShape::CreatePhysicsData(scene))
        return false;
    m_pMesh = MakeMesh<NxTriangleMesh, NxTriangleMeshDesc>(
        *this, TRIANGLE_TEXTS,
        [](NxCookingInterface& c, const NxTriangleMeshDesc& d, NxStream& s) { return c.NxCookTriangleMesh(d, s); },
        [](NxPhysicsSDK& sdk, const NxStream& s) { return sdk.CreateTriangleMesh(s); });
    static_cast<NxTriangleMeshShapeDesc&>(*GetDesc()).meshData = m_pMesh;
    return m_pMesh != nullptr;
}

bool ZrPhysicsTriangleMeshShape::ReleasePhysicsData(ZrPhysicsScene* scene)
{
    const bool released = ZrPhysicsShape::ReleasePhysicsData(scene);
    if (m_pMesh && ZrPhysicsManager::Get())
        ZrPhysicsManager::Get()->GetSdk()->ReleaseTriangleMesh(*m_pMesh);
    m_pMesh = nullptr;
    static_cast<NxTriangleMeshShapeDesc&>(*GetDesc()).meshData = nullptr;
    return released;
}
