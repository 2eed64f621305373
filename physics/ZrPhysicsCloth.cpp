// ZrPhysicsCloth: a cloth of a physics file with its own description, its flags and group, its authoring data, its
// target entity and mesh, and the attachments recorded until its SDK cloth exists.
#include "physics/ZrPhysicsCloth.h"

#include "app/ZrEntity.h"
#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrVec3.h"
#include "core/ZrXmlNode.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnNode.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "physics/ZrPhysXMemoryStream.h"
#include "physics/ZrPhysXTypes.h"
#include "physics/ZrPhysicsActor.h"
#include "physics/ZrPhysicsManager.h"
#include "physics/ZrPhysicsModule.h"
#include "physics/ZrPhysicsObjectsComponent.h"
#include "physics/ZrPhysicsScene.h"
#include "physics/ZrPhysicsShape.h"
#include "rtti/ZrCallbackList.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrScene.h"
#include "scene/ZrTransform.h"

#include <algorithm>
#include <cstring>

namespace
{
ZrRttiEnumeratorType s_kClothFlagType("ZrPhysicsCloth::ClothFlag", 4, RTTI_MODULE_PHYSICS,
                                      PHYSICS_CLASS_ZrPhysicsCloth_ClothFlag);

struct ClothFlagName
{
    ZrPhysicsCloth::ClothFlag m_eFlag;
    const char* m_pName;
};
const ClothFlagName CLOTH_FLAG_NAMES[] = {
    {ZrPhysicsCloth::CF_PRESSURE, "CF_PRESSURE"},
    {ZrPhysicsCloth::CF_STATIC, "CF_STATIC"},
    {ZrPhysicsCloth::CF_DISABLE_COLLISION, "CF_DISABLE_COLLISION"},
    {ZrPhysicsCloth::CF_SELFCOLLISION, "CF_SELFCOLLISION"},
    {ZrPhysicsCloth::CF_VISUALIZATION, "CF_VISUALIZATION"},
    {ZrPhysicsCloth::CF_GRAVITY, "CF_GRAVITY"},
    {ZrPhysicsCloth::CF_BENDING, "CF_BENDING"},
    {ZrPhysicsCloth::CF_BENDING_ORTHO, "CF_BENDING_ORTHO"},
    {ZrPhysicsCloth::CF_DAMPING, "CF_DAMPING"},
    {ZrPhysicsCloth::CF_COLLISION_TWOWAY, "CF_COLLISION_TWOWAY"},
    {ZrPhysicsCloth::CF_TRIANGLE_COLLISION, "CF_TRIANGLE_COLLISION"},
    {ZrPhysicsCloth::CF_TEARABLE, "CF_TEARABLE"},
    {ZrPhysicsCloth::CF_HARDWARE, "CF_HARDWARE"},
    {ZrPhysicsCloth::CF_COMDAMPING, "CF_COMDAMPING"},
    {ZrPhysicsCloth::CF_VALIDBOUNDS, "CF_VALIDBOUNDS"},
    {ZrPhysicsCloth::CF_FLUID_COLLISION, "CF_FLUID_COLLISION"},
    {ZrPhysicsCloth::CF_DISABLE_DYNAMIC_CCD, "CF_DISABLE_DYNAMIC_CCD"},
    {ZrPhysicsCloth::CF_ADHERE, "CF_ADHERE"},
};

constexpr ZrConstString16 CLOTH_TARGET{u"target"};
constexpr ZrConstString16 CLOTH_TARGET_ENTITY{u"entity"};
constexpr ZrConstString16 CLOTH_TARGET_MESH{u"mesh"};

// The level's answer to the descriptor's target: the entity whose model holds the target mesh.
class ZrPhysicsClothTargetLink : public ZrAbstractHandler
{
public:
    explicit ZrPhysicsClothTargetLink(const ZrString8& mesh) : m_strMesh(mesh) {}
    bool Handle(uintptr_t requester, uintptr_t target) override
    {
        ZrObject* owner = reinterpret_cast<ZrObject*>(requester);
        ZrObject* object = reinterpret_cast<ZrObject*>(target);
        if (!owner || !object || !ZrRttiClass::IsKindOf(owner->GetRtti(), ZrPhysicsCloth::GetStaticRtti()))
            return false;
        return static_cast<ZrPhysicsCloth*>(owner)->LinkTargetEntity(object, m_strMesh);
    }

private:
    ZrString8 m_strMesh;
};

void BuildCloth(ZrRttiGenericClass* type)
{
    using C = ZrPhysicsCloth;
    ZrRttiRegisterMethod<C, &C::GetCollisionGroup>(type, "GetCollisionGroup");
    ZrRttiRegisterMethod<C, &C::SetCollisionGroup>(type, "SetCollisionGroup");
    ZrRttiRegisterMethod<C, &C::IsClothFlagSet>(type, "IsClothFlagSet");
    ZrRttiRegisterMethod<C, &C::SetClothFlag>(type, "SetClothFlag");
    ZrRttiRegisterMethod<C, &C::AttachToShape>(type, "AttachToShape");
    ZrRttiRegisterMethod<C, &C::AttachToCollidingShapes>(type, "AttachToCollidingShapes");
    ZrRttiRegisterMethod<C, &C::DetachFromShape>(type, "DetachFromShape");
    ZrRttiRegisterMethod<C, &C::AttachToCore>(type, "AttachToCore");
    ZrRttiRegisterMethod<C, &C::AddForceAtVertex>(type, "AddForceAtVertex");
    ZrRttiRegisterMethod<C, &C::AddForceAtPos>(type, "AddForceAtPos");
    ZrRttiRegisterMethod<C, &C::AddDirectedForceAtPos>(type, "AddDirectedForceAtPos");
    ZrRttiRegisterMethod<C, &C::IsSleeping>(type, "IsSleeping");
    ZrRttiRegisterMethod<C, &C::WakeUp>(type, "WakeUp");
    ZrRttiRegisterMethod<C, &C::PutToSleep>(type, "PutToSleep");
    ZrRttiRegisterMethod<C, &C::GetTargetEntity>(type, "GetTargetEntity");
    ZrRttiRegisterMethod<C, &C::GetTargetMesh>(type, "GetTargetMesh");
    ZrRttiRegisterMethod<C, &C::SetTargetEntity>(type, "SetTargetEntity");
    for (const ClothFlagName& row : CLOTH_FLAG_NAMES)
        ZrRttiRegisterConstant(type, row.m_pName, &row.m_eFlag, &s_kClothFlagType);
}

void BuildClothDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrPhysicsCloth::Descriptor;
    ZrRttiRegisterMethod<D, &D::GetTargetEntity>(type, "GetTargetEntity");
    ZrRttiRegisterMethod<D, &D::SetTargetEntity>(type, "SetTargetEntity");
    ZrRttiRegisterMethod<D, &D::GetTargetMesh>(type, "GetTargetMesh");
    ZrRttiRegisterMethod<D, &D::SetTargetMesh>(type, "SetTargetMesh");
}
} // namespace

ZrRttiGenericType* ZrRttiType<ZrPhysicsCloth::ClothFlag>::Get()
{
    return &s_kClothFlagType;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsCloth, "ZrPhysicsCloth", ZrPhysicsObject, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysicsCloth,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             BuildCloth)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsCloth::Descriptor, "ZrPhysicsCloth::Descriptor", ZrPhysicsObject::Descriptor,
                             RTTI_MODULE_PHYSICS, PHYSICS_CLASS_ZrPhysicsCloth_Descriptor,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             BuildClothDescriptor)

bool ZrPhysicsCloth::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrPhysicsObject::Descriptor::StreamLoad(stream))
        return false;
    m_kTargetEntity.clear();
    m_strTargetMesh = ZrString8();
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    ZrXmlNode* target = node ? node->FindChild(CLOTH_TARGET) : nullptr;
    if (!target)
        return true;
    ZrString8 entity;
    if (!stream.ReadStringAttribute(target, CLOTH_TARGET_ENTITY, entity) ||
        !stream.ReadStringAttribute(target, CLOTH_TARGET_MESH, m_strTargetMesh))
        return false;
    SetTargetEntity(entity);
    return true;
}

bool ZrPhysicsCloth::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrPhysicsObject::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node || m_kTargetEntity.empty())
        return node != nullptr;
    ZrRefPtr<ZrXmlNode> target = node->AddChild(CLOTH_TARGET);
    ZrGameStream::WriteStringAttribute(target.Get(), CLOTH_TARGET_ENTITY, m_kTargetEntity[0]);
    ZrGameStream::WriteStringAttribute(target.Get(), CLOTH_TARGET_MESH, m_strTargetMesh);
    return true;
}

ZrPhysicsCloth::ZrPhysicsCloth() = default;

ZrPhysicsCloth::~ZrPhysicsCloth()
{
    ZrPhysicsManager* manager = ZrPhysicsManager::Get();
    if (m_pNxClothMesh && manager && manager->GetSdk()) {
        manager->LockSdk();
        manager->GetSdk()->ReleaseClothMesh(*m_pNxClothMesh);
        manager->UnlockSdk();
    }
}

ZrRefPtr<ZrPhysicsCloth> ZrPhysicsCloth::CreateFromStream(ZrRttiVirtualClass* type, ZrPhysXStreamCloth* cloth,
                                                          ZrMesh* targetMesh)
{
    if (!type || !ZrRttiClass::IsKindOf(type, GetStaticRtti()))
        return nullptr;
    void* made = nullptr;
    if (!type->Create(&made) || !made)
        return nullptr;
    // Single inheritance from here down: the instance starts with its ZrPhysicsCloth part.
    ZrRefPtr<ZrPhysicsCloth> held(static_cast<ZrPhysicsCloth*>(made));
    held->BindStreamCloth(cloth);
    held->m_pTargetMesh = targetMesh;
    return held;
}

bool ZrPhysicsCloth::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrPhysicsObject::StreamInit(descriptor, context))
        return false;
    if (!descriptor || !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        return true;
    const Descriptor& own = *static_cast<const Descriptor*>(descriptor);
    ZrRefPtr<ZrPhysXStream> stream;
    ZrString8 path;
    ZrPhysXStreamScene* scene = OpenDescribedScene(own, context, stream, path);
    if (!scene)
        return false;
    ZrPhysXStreamCloth* cloth = scene->FindCloth(own.m_strNxuObjectId);
    if (!cloth)
        return ReportStreamError(context,
                                 ZrString8("Cannot find a \"%1\" cloth in %2").Arg(own.m_strNxuObjectId).Arg(path));
    BindStreamCloth(cloth);
    if (!own.m_kTargetEntity.empty())
        if (ZrLinkProvider* provider = context ? context->GetLinkProvider() : nullptr) {
            ZrRefPtr<ZrCallbackList> handler(new ZrCallbackList());
            handler->PushBack(new ZrPhysicsClothTargetLink(own.m_strTargetMesh), LINK_KIND_LINK);
            ZrLinkProvider::Vector<ZrString8> names(own.m_kTargetEntity.begin(), own.m_kTargetEntity.end());
            provider->RequestLink(this, handler.Get(), names, 0);
        }
    return true; // the stream goes; the stream cloth keeps the descriptions
}

bool ZrPhysicsCloth::LinkTargetEntity(ZrObject* object, const ZrString8& meshName)
{
    ZrEntity* entity = ZrEntity::DynamicCast(object);
    if (!entity)
        return false;
    ZrModel* model = ZrRttiKindCast<ZrModel>(entity->GetSceneObject());
    if (!model) {
        ZR_LOG_WARNING("Cannot find a ZrModel scene object in %s when linking %s\n", entity->GetDebugName().CStr(),
                       GetDebugName().CStr());
        return false;
    }
    ZrMesh* mesh = model->GetMeshByName(meshName);
    if (!mesh && model->AreCollectionsPending()) {
        // A level links before its models load their meshes: the mesh is looked up at the first update.
        if (!SetTargetEntity(entity, nullptr))
            return false;
        m_strDeferredMesh = meshName;
        return true;
    }
    if (!mesh) {
        ZR_LOG_WARNING("Cannot find mesh %s in %s when linking %s\n", meshName.CStr(), entity->GetDebugName().CStr(),
                       GetDebugName().CStr());
        return false;
    }
    if (!SetTargetEntity(entity, mesh)) {
        ZR_LOG_WARNING("Cannot set %s as the target of %s: internal error\n", entity->GetDebugName().CStr(),
                       GetDebugName().CStr());
        return false;
    }
    return true;
}

bool ZrPhysicsCloth::SetTargetEntity(ZrEntity* entity, ZrMesh* mesh)
{
    if (m_pNxCloth) {
        ZR_LOG_ERROR("Cannot set a target mesh: PhysX data already initialized\n");
        return false;
    }
    // The objects component may set the same entity again while the mesh is still deferred.
    if (mesh || entity != m_pTargetEntity)
        m_strDeferredMesh = ZrString8();
    if (entity == m_pTargetEntity && mesh == m_pTargetMesh)
        return true;
    ZrRefPtr<ZrPhysicsCloth> self(this); // the old component may hold the last reference
    ZrEntity* old = m_pTargetEntity;
    if (old && old != entity)
        if (ZrPhysicsObjectsComponent* component = ZrPhysicsObjectsComponent::FindIn(old))
            component->DetachPhysicsObject(this);
    m_pTargetEntity = entity;
    m_pTargetMesh = mesh;
    if (!entity || old == entity)
        return true;
    ZrPhysicsObjectsComponent* component = ZrPhysicsObjectsComponent::FindIn(entity);
    if (!component) {
        ZrRefPtr<ZrPhysicsObjectsComponent> made(new ZrPhysicsObjectsComponent);
        if (!entity->AttachComponent(made.Get()))
            return false;
        component = made.Get();
    }
    return component->AttachPhysicsObject(this);
}

void ZrPhysicsCloth::ClearPending()
{
    m_kPendingShapes.clear();
    m_spPendingCore = nullptr;
    m_afPendingCore[0] = m_afPendingCore[1] = m_afPendingCore[2] = 0.0f;
    m_uPendingColliding = 0;
}

u16 ZrPhysicsCloth::GetCollisionGroup() const
{
    return m_pNxCloth ? m_pNxCloth->GetGroup() : (m_pDesc ? m_pDesc->collisionGroup : 0);
}

void ZrPhysicsCloth::SetCollisionGroup(u16 group)
{
    if (m_pNxCloth)
        m_pNxCloth->SetGroup(group);
    else if (m_pDesc)
        m_pDesc->collisionGroup = group;
}

bool ZrPhysicsCloth::IsClothFlagSet(ClothFlag flag) const
{
    if (m_pNxCloth)
        return (m_pNxCloth->GetFlags() & flag) == flag;
    return m_pDesc && (m_pDesc->flags & flag) == flag;
}

void ZrPhysicsCloth::AttachToShape(ZrPhysicsShape* shape, u32 flags)
{
    if (!shape || !shape->GetNxShape()) {
        ZR_LOG_WARNING("Cannot attach %s to %s: the shape is not attached to a physics scene\n",
                       GetDebugName().CStr(), shape ? shape->GetDebugName().CStr() : "null");
        return;
    }
    if (m_pNxCloth) {
        m_pNxCloth->AttachToShape(shape->GetNxShape(), flags);
        return;
    }
    // A shape already recorded keeps its first flags.
    m_kPendingShapes.emplace(shape->m_uObjectId, PendingShape{shape, flags});
}

void ZrPhysicsCloth::AttachToCollidingShapes(u32 flags)
{
    if (m_pNxCloth)
        m_pNxCloth->AttachToCollidingShapes(flags);
    else
        m_uPendingColliding = flags | PENDING_REQUEST;
}

void ZrPhysicsCloth::DetachFromShape(ZrPhysicsShape* shape)
{
    if (m_pNxCloth) {
        if (!shape || !shape->GetNxShape()) {
            ZR_LOG_WARNING("Cannot detach %s from %s: the shape is not attached to a physics scene\n",
                           GetDebugName().CStr(), shape ? shape->GetDebugName().CStr() : "null");
            return;
        }
        m_pNxCloth->DetachFromShape(shape->GetNxShape());
        return;
    }
    const auto found = shape ? m_kPendingShapes.find(shape->m_uObjectId) : m_kPendingShapes.end();
    if (found == m_kPendingShapes.end()) {
        ZR_LOG_WARNING("%s was not attached to %s\n", GetDebugName().CStr(),
                       shape ? shape->GetDebugName().CStr() : "null");
        return;
    }
    m_kPendingShapes.erase(found);
}

void ZrPhysicsCloth::AttachToCore(ZrPhysicsActor* actor, f32 impulseThreshold, f32 penetrationDepth,
                                  f32 maxDeformationDistance)
{
    if (m_pNxCloth) {
        if (!actor || !actor->GetNxActor()) {
            ZR_LOG_WARNING("Cannot attach %s to %s: the actor is not attached to a physics scene\n",
                           GetDebugName().CStr(), actor ? actor->GetDebugName().CStr() : "null");
            return;
        }
        m_pNxCloth->AttachToCore(actor->GetNxActor(), impulseThreshold, penetrationDepth, maxDeformationDistance);
        return;
    }
    m_spPendingCore = actor;
    m_afPendingCore[0] = impulseThreshold;
    m_afPendingCore[1] = penetrationDepth;
    m_afPendingCore[2] = maxDeformationDistance;
}

void ZrPhysicsCloth::AddForceAtVertex(const ZrVec3& force, u32 vertex, ForceMode mode)
{
    if (!m_pNxCloth) {
        ZR_LOG_WARNING("Cannot apply a force to %s: not attached to a physics scene\n", GetDebugName().CStr());
        return;
    }
    m_pNxCloth->AddForceAtVertex(ZrPhysXTypes::ToNxVec3(force), vertex, NxForceMode(mode));
}

void ZrPhysicsCloth::AddForceAtPos(const ZrVec3& position, f32 magnitude, f32 radius, ForceMode mode)
{
    if (!m_pNxCloth) {
        ZR_LOG_WARNING("Cannot apply a force to %s: not attached to a physics scene\n", GetDebugName().CStr());
        return;
    }
    m_pNxCloth->AddForceAtPos(ZrPhysXTypes::ToNxVec3(position), magnitude, radius, NxForceMode(mode));
}

void ZrPhysicsCloth::AddDirectedForceAtPos(const ZrVec3& position, const ZrVec3& force, f32 radius, ForceMode mode)
{
    if (!m_pNxCloth) {
        ZR_LOG_WARNING("Cannot apply a force to %s: not attached to a physics scene\n", GetDebugName().CStr());
        return;
    }
    m_pNxCloth->AddDirectedForceAtPos(ZrPhysXTypes::ToNxVec3(position), ZrPhysXTypes::ToNxVec3(force), radius,
                                      NxForceMode(mode));
}

void ZrPhysicsCloth::WakeUp(f32 wakeCounter)
{
    if (!m_pNxCloth) {
        ZR_LOG_WARNING("Cannot wake-up %s: not attached to a physics scene\n", GetDebugName().CStr());
        return;
    }
    m_pNxCloth->WakeUp(wakeCounter);
}

void ZrPhysicsCloth::PutToSleep()
{
    if (!m_pNxCloth) {
        ZR_LOG_WARNING("Cannot put to sleep %s: not attached to a physics scene\n", GetDebugName().CStr());
        return;
    }
    m_pNxCloth->PutToSleep();
}

bool ZrPhysicsCloth::ReleasePhysicsData()
{
    ZrPhysicsManager* manager = ZrPhysicsManager::Get();
    if (!manager || (!m_pNxCloth && !m_pNxClothMesh))
        return true;
    if (EnMesh* mesh = m_pNxCloth && m_pTargetMesh ? EnDynamicCast<EnMesh>(m_pTargetMesh->GetEngineObject()) : nullptr)
        RestoreMesh(*mesh);
    manager->LockSdk();
    ZrPhysicsScene* scene = GetPhysicsScene();
    if (m_pNxCloth && scene && scene->GetNxScene())
        scene->GetNxScene()->ReleaseCloth(*m_pNxCloth);
    m_pNxCloth = nullptr;
    if (m_pNxClothMesh && manager->GetSdk())
        manager->GetSdk()->ReleaseClothMesh(*m_pNxClothMesh);
    m_pNxClothMesh = nullptr;
    manager->UnlockSdk();
    return true;
}

void ZrPhysicsCloth::ApplyPending()
{
    for (const auto& entry : m_kPendingShapes)
        if (entry.second.m_spShape->GetNxShape())
            m_pNxCloth->AttachToShape(entry.second.m_spShape->GetNxShape(), entry.second.m_uFlags);
    if (m_uPendingColliding & PENDING_REQUEST)
        m_pNxCloth->AttachToCollidingShapes(m_uPendingColliding & ~PENDING_REQUEST);
    if (m_spPendingCore && m_spPendingCore->GetNxActor())
        m_pNxCloth->AttachToCore(m_spPendingCore->GetNxActor(), m_afPendingCore[0], m_afPendingCore[1],
                                 m_afPendingCore[2]);
    ClearPending();
}

void ZrPhysicsCloth::UpdateTargetMesh()
{
    if (!m_pNxCloth && !m_pTargetMesh && !m_strDeferredMesh.IsEmpty() && m_pTargetEntity) {
        const ZrString8 name = m_strDeferredMesh;
        m_strDeferredMesh = ZrString8();
        ZrModel* model = ZrRttiKindCast<ZrModel>(m_pTargetEntity->GetSceneObject());
        ZrMesh* mesh = model ? model->GetMeshByName(name) : nullptr;
        if (!mesh)
            ZR_LOG_WARNING("Cannot find mesh %s in %s when linking %s\n", name.CStr(),
                           m_pTargetEntity->GetDebugName().CStr(), GetDebugName().CStr());
        else
            SetTargetEntity(m_pTargetEntity, mesh);
    }
    if (!m_pNxCloth) {
        // A creation that failed is logged once, and tried again for another mesh only.
        if (m_bCreationFailed && m_pFailedMesh == m_pTargetMesh)
            return;
        if (EnAVObject* object = m_pTargetMesh ? m_pTargetMesh->GetEngineObject() : nullptr) {
            EnAVObject* root = object;
            while (root->GetParent())
                root = root->GetParent();
            root->Update(0.0f, true);
            if (m_pDesc)
                m_pDesc->globalPose = ZrPhysXTypes::ToNxMat34(ZrTransform::FromEngine(object->GetWorldTransform()));
        }
        if (!CreateFromTargetMesh()) {
            ZR_LOG_ERROR("Cannot create the NxActor\n");
            m_bCreationFailed = true;
            m_pFailedMesh = m_pTargetMesh;
            return;
        }
        m_bCreationFailed = false;
        m_pNxCloth->userData = this;
        m_pNxCloth->PutToSleep();
        m_pNxCloth->AttachToCollidingShapes(ATTACH_TWOWAY);
        ApplyPending();
    }
    if (!m_pTargetMesh) {
        ZR_LOG_WARNING("Cannot find a target mesh in %s. Skipped\n", GetDebugName().CStr());
        return;
    }
    if (!m_pTargetEntity)
        return;
    if (EnMesh* mesh = EnDynamicCast<EnMesh>(m_pTargetMesh->GetEngineObject()))
        WriteBack(*mesh);
}

void ZrPhysicsCloth::RestoreMesh(EnMesh& mesh)
{
    EnDataStreamElementLock positions(&mesh, EnFixedString("POSITION"), 0, EnDataStreamElement::F_FLOAT32_3,
                                      EnDataStream::LOCK_WRITE);
    EnDataStreamElementLock normals(&mesh, EnFixedString("NORMAL"), 0, EnDataStreamElement::F_FLOAT32_3,
                                    EnDataStream::LOCK_WRITE);
    u32 positionStride = 0, normalStride = 0;
    u8* p = positions.DataIsLocked() ? positions.ElementAt(0, positionStride) : nullptr;
    u8* n = normals.DataIsLocked() ? normals.ElementAt(0, normalStride) : nullptr;
    if (!p || !n) {
        ZR_LOG_WARNING("Cannot restore the vertices of %s\n", m_pTargetMesh->GetDebugName().CStr());
        return;
    }
    const u32 count = std::min(u32(m_kRestPositions.size()), u32(m_kRestNormals.size()));
    for (u32 i = 0; i < count; ++i) {
        std::memcpy(p + size_t(i) * positionStride, &m_kRestPositions[i], sizeof(NxVec3));
        std::memcpy(n + size_t(i) * normalStride, &m_kRestNormals[i], sizeof(NxVec3));
    }
    positions.SetCount(0, count);
    normals.SetCount(0, count);
}

void ZrPhysicsCloth::WriteBack(EnMesh& mesh)
{
    const ZrString8 name = m_pTargetMesh->GetDebugName();
    if (m_uDirtyFlags & (NX_MDF_VERTICES_POS_DIRTY | NX_MDF_VERTICES_NORMAL_DIRTY)) {
        // Into the mesh's own space as it stood at creation: Rt (p - t), normals Rt n.
        const NxMat34& pose = m_pDesc->globalPose;
        const auto back = [&pose](const NxVec3& v, bool point) {
            const f32 x = point ? v.x - pose.t.x : v.x, y = point ? v.y - pose.t.y : v.y,
                      z = point ? v.z - pose.t.z : v.z;
            const f32* m = pose.m;
            return NxVec3{m[0] * x + m[3] * y + m[6] * z, m[1] * x + m[4] * y + m[7] * z, m[2] * x + m[5] * y + m[8] * z};
        };
        EnDataStreamElementLock positions(&mesh, EnFixedString("POSITION"), 0, EnDataStreamElement::F_FLOAT32_3,
                                          EnDataStream::LOCK_WRITE);
        u32 positionStride = 0, normalStride = 0;
        u8* p = positions.DataIsLocked() ? positions.ElementAt(0, positionStride) : nullptr;
        if (!p) {
            ZR_LOG_WARNING("Cannot lock the POSITION stream in %s for writing\n", name.CStr());
            return;
        }
        EnDataStreamElementLock normals(&mesh, EnFixedString("NORMAL"), 0, EnDataStreamElement::F_FLOAT32_3,
                                        EnDataStream::LOCK_WRITE);
        u8* n = normals.DataIsLocked() ? normals.ElementAt(0, normalStride) : nullptr;
        if (!n) {
            ZR_LOG_WARNING("Cannot lock the NORMAL stream in %s for writing\n", name.CStr());
            return;
        }
        // The regions were as large as the buffers at creation; a smaller region now takes what fits.
        const u32 count = std::min({m_uVertexCount, u32(m_kPositions.size()), positions.GetCount(0), normals.GetCount(0)});
        for (u32 i = 0; i < count; ++i) {
            const NxVec3 point = back(m_kPositions[i], true), normal = back(m_kNormals[i], false);
            std::memcpy(p + size_t(i) * positionStride, &point, sizeof point);
            std::memcpy(n + size_t(i) * normalStride, &normal, sizeof normal);
        }
        positions.SetCount(0, count);
        normals.SetCount(0, count);
    }
    if (m_uDirtyFlags & NX_MDF_INDICES_DIRTY) {
        EnDataStreamElementLock indices(&mesh, EnFixedString("INDEX"), 0, EnDataStreamElement::F_UINT16_1,
                                        EnDataStream::LOCK_WRITE);
        u32 stride = 0;
        u8* at = indices.DataIsLocked() ? indices.ElementAt(0, stride) : nullptr;
        if (!at) {
            ZR_LOG_WARNING("Cannot lock the INDEX stream in %s for writing\n", name.CStr());
            return;
        }
        const u32 count = std::min({m_uIndexCount, u32(m_kIndices.size()), indices.GetCount(0)});
        for (u32 i = 0; i < count; ++i) {
            const u16 low = u16(m_kIndices[i] & 0xFFFFu);
            std::memcpy(at + size_t(i) * stride, &low, sizeof low);
        }
        indices.SetCount(0, count);
    }
}

bool ZrPhysicsCloth::CreateFromTargetMesh()
{
    ZrPhysicsScene* scene = GetPhysicsScene();
    const ZrString8 sceneName = scene ? scene->GetDebugName() : ZrString8("no scene");
    if (!m_pTargetMesh) {
        ZR_LOG_ERROR("Cannot find the target mesh of cloth %s in %s\n", GetDebugName().CStr(), sceneName.CStr());
        return false;
    }
    ZrPhysicsManager* manager = ZrPhysicsManager::Get();
    if (!manager || !manager->GetSdk() || !m_pDesc)
        return false;
    const ZrString8 meshName = m_pTargetMesh->GetDebugName();
    const EnMesh* mesh = EnDynamicCast<EnMesh>(m_pTargetMesh->GetEngineObject());
    manager->LockSdk();
    struct Unlock
    {
        ZrPhysicsManager* m_pManager;
        ~Unlock() { m_pManager->UnlockSdk(); }
    } unlock{manager};
    // Each stream is checked (present, its format, a region within its data) before anything is read.
    u32 positionStride = 0, normalStride = 0, indexStride = 0;
    EnDataStreamElementLock positions(mesh, EnFixedString("POSITION"), 0, EnDataStreamElement::F_FLOAT32_3,
                                      EnDataStream::LOCK_READ);
    const u8* p = positions.DataIsLocked() ? positions.ElementAt(0, positionStride) : nullptr;
    if (!p) {
        ZR_LOG_ERROR("Cannot lock the POSITION stream (F_FLOAT32_3) in %s for reading\n", meshName.CStr());
        return false;
    }
    EnDataStreamElementLock normals(mesh, EnFixedString("NORMAL"), 0, EnDataStreamElement::F_FLOAT32_3,
                                    EnDataStream::LOCK_READ);
    const u8* n = normals.DataIsLocked() ? normals.ElementAt(0, normalStride) : nullptr;
    if (!n) {
        ZR_LOG_ERROR("Cannot lock the NORMAL stream (F_FLOAT32_3) in %s for reading\n", meshName.CStr());
        return false;
    }
    EnDataStreamElementLock indices(mesh, EnFixedString("INDEX"), 0, EnDataStreamElement::F_UINT16_1,
                                    EnDataStream::LOCK_READ);
    const u8* at = indices.DataIsLocked() ? indices.ElementAt(0, indexStride) : nullptr;
    if (!at) {
        ZR_LOG_ERROR("Cannot lock the INDEX stream (F_UINT16_1) in %s for reading\n", meshName.CStr());
        return false;
    }
    const u32 vertexCount = positions.GetCount(0), indexCount = indices.GetCount(0);
    if (indexCount % 3 != 0) {
        ZR_LOG_ERROR("Wrong number of indices found in %s\n", meshName.CStr());
        return false;
    }
    if (normals.GetCount(0) != vertexCount) {
        ZR_LOG_ERROR("Size mismatch between the POSITION and NORMAL stream in %s\n", meshName.CStr());
        return false;
    }
    m_kPositions.assign(vertexCount, NxVec3());
    m_kNormals.assign(vertexCount, NxVec3());
    m_kIndices.assign(indexCount, 0u);
    for (u32 i = 0; i < vertexCount; ++i) {
        std::memcpy(&m_kPositions[i], p + size_t(i) * positionStride, sizeof(NxVec3));
        std::memcpy(&m_kNormals[i], n + size_t(i) * normalStride, sizeof(NxVec3));
    }
    for (u32 i = 0; i < indexCount; ++i) {
        u16 index = 0;
        std::memcpy(&index, at + size_t(i) * indexStride, sizeof index);
        m_kIndices[i] = index;
    }
    // The mesh's own vertices, which a release writes back: its data may be shared by the next level's model.
    m_kRestPositions = m_kPositions;
    m_kRestNormals = m_kNormals;
    NxClothMeshDesc clothMesh;
    clothMesh.numVertices = vertexCount;
    clothMesh.numTriangles = indexCount / 3;
    clothMesh.pointStrideBytes = 12;
    clothMesh.triangleStrideBytes = 12;
    clothMesh.points = m_kPositions.data();
    clothMesh.triangles = m_kIndices.data();
    clothMesh.flags = 0x200; // NX_CLOTH_MESH_WELD_VERTICES
    clothMesh.vertexMassStrideBytes = 4;
    clothMesh.vertexFlagStrideBytes = 4;
    NxCookingInterface* cooking = manager->GetCooking();
    if (!cooking || !cooking->IsInitialized()) {
        ZR_LOG_ERROR("Cannot cook the NxClothMesh instance of %s in %s: cooking not initialized\n",
                     GetDebugName().CStr(), sceneName.CStr());
        return false;
    }
    ZrPhysXMemoryStream cooked;
    if (!cooking->NxCookClothMesh(clothMesh, cooked)) {
        ZR_LOG_ERROR("Cannot cook the mesh data of %s: internal error\n", meshName.CStr());
        return false;
    }
    cooked.Rewind();
    NxClothMesh* made = manager->GetSdk()->CreateClothMesh(cooked);
    if (!made) {
        ZR_LOG_ERROR("Cannot create the NxClothMesh instance of %s in %s\n", GetDebugName().CStr(), sceneName.CStr());
        return false;
    }
    if (m_pNxClothMesh)
        manager->GetSdk()->ReleaseClothMesh(*m_pNxClothMesh);
    m_pNxClothMesh = made;
    m_pDesc->clothMesh = made;
    NxMeshData& data = m_pDesc->meshData;
    data = NxMeshData();
    data.verticesPosBegin = m_kPositions.data();
    data.verticesNormalBegin = m_kNormals.data();
    data.verticesPosByteStride = data.verticesNormalByteStride = 12;
    data.maxVertices = vertexCount;
    data.numVerticesPtr = &m_uVertexCount;
    data.indicesBegin = m_kIndices.data();
    data.indicesByteStride = 4;
    data.maxIndices = indexCount;
    data.numIndicesPtr = &m_uIndexCount;
    data.dirtyBufferFlagsPtr = &m_uDirtyFlags;
    m_uDirtyFlags = 0;
    m_pNxCloth = scene && scene->GetNxScene() ? scene->GetNxScene()->CreateCloth(*m_pDesc) : nullptr;
    if (!m_pNxCloth) {
        ZR_LOG_ERROR("Cannot create the NxCloth instance of %s in %s\n", GetDebugName().CStr(), sceneName.CStr());
        return false;
    }
    return true;
}

u32 ZrPhysicsCloth::GetPendingShapeFlags(const ZrPhysicsShape* shape) const
{
    const auto found = shape ? m_kPendingShapes.find(shape->m_uObjectId) : m_kPendingShapes.end();
    return found == m_kPendingShapes.end() ? 0 : found->second.m_uFlags;
}

ZrPhysicsActor* ZrPhysicsCloth::GetPendingCoreActor() const
{
    return m_spPendingCore.Get();
}

bool ZrPhysicsCloth::LinkPhysicsData()
{
    ZrPhysicsScene* scene = GetPhysicsScene();
    if (!m_spStreamCloth || !scene)
        return true;
    // Ids, not objects: the cloth's file and the scene's are loaded apart.
    for (const ZrPhysXStreamClothAttachment& attachment : m_spStreamCloth->GetAttachments()) {
        bool matched = false;
        for (u32 i = 0; !matched && i < scene->GetPhysicsObjectCount(); ++i) {
            ZrPhysicsActor* actor = ZrRttiKindCast<ZrPhysicsActor>(scene->GetPhysicsObject(i));
            if (!actor || !actor->GetStreamActor() || actor->GetStreamActor()->GetId() != attachment.m_strActorId)
                continue;
            if (attachment.m_bCore) {
                AttachToCore(actor, 10.0f, 0.0f, 0.0f);
                matched = true;
                break;
            }
            for (u32 s = 0; !matched && attachment.m_spShape && s < actor->GetPhysicsShapeCount(); ++s) {
                ZrPhysicsShape* shape = actor->GetPhysicsShape(s);
                if (!shape->GetStreamShape() || shape->GetStreamShape()->GetId() != attachment.m_spShape->GetId())
                    continue;
                AttachToShape(shape, (attachment.m_bTwoWay ? ATTACH_TWOWAY : 0u) |
                                         (attachment.m_bTearable ? ATTACH_TEARABLE : 0u));
                matched = true;
            }
        }
        if (!matched) {
            ZR_LOG_ERROR("Cannot find an attachment between %s and actor %s. Skipped\n", GetDebugName().CStr(),
                         attachment.m_strActorId.CStr());
            return false;
        }
    }
    return true;
}

void ZrPhysicsCloth::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

void ZrPhysicsCloth::BindStreamCloth(ZrPhysXStreamCloth* cloth)
{
    ClearPending();
    m_spStreamCloth = cloth;
    m_pDesc = cloth && cloth->GetDesc() ? std::make_unique<NxClothDesc>(*cloth->GetDesc()) : nullptr;
}

void ZrPhysicsCloth::SetClothFlag(ClothFlag flag, bool set)
{
    if (m_pNxCloth) {
        const u32 flags = m_pNxCloth->GetFlags();
        m_pNxCloth->SetFlags(set ? (flags | flag) : (flags & ~u32(flag)));
        return;
    }
    if (!m_pDesc)
        return;
    if (set)
        m_pDesc->flags |= flag;
    else
        m_pDesc->flags &= ~u32(flag);
}
