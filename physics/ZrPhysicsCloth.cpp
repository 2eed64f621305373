// ZrPhysicsCloth: a cloth of a physics file with its own description, its flags and group, its authoring data, its
// target entity and mesh, and the attachments recorded until its SDK cloth exists.
#include "physics/ZrPhysicsCloth.h"

#include "app/ZrEntity.h"
#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrVec3.h"
#include "core/ZrXmlNode.h"
#include "physics/ZrPhysicsActor.h"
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

ZrPhysicsCloth::~ZrPhysicsCloth() = default;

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
    const auto fail = [context](const ZrString8& text) {
        if (context)
            context->ReportError(text);
        return false;
    };
    ZrRefPtr<ZrPhysXStream> stream = new ZrPhysXStream;
    if (!stream->Load(own.m_kNxuStreamPath))
        return fail(stream->GetErrorText());
    ZrPhysXStreamScene* scene = stream->FindScene(own.m_strNxuSceneId);
    const ZrString8 path = ZrNarrow(own.m_kNxuStreamPath.ToString16());
    if (!scene)
        return fail(ZrString8("Cannot find a \"%1\" scene in %2").Arg(own.m_strNxuSceneId).Arg(path));
    ZrPhysXStreamCloth* cloth = scene->FindCloth(own.m_strNxuObjectId);
    if (!cloth)
        return fail(ZrString8("Cannot find a \"%1\" cloth in %2").Arg(own.m_strNxuObjectId).Arg(path));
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
    // No SDK cloth is made yet, so a target can always change here.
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

void ZrPhysicsCloth::AttachToShape(ZrPhysicsShape* shape, u32 flags)
{
    if (!shape || !shape->GetNxShape()) {
        ZR_LOG_WARNING("Cannot attach %s to %s: the shape is not attached to a physics scene\n",
                       GetDebugName().CStr(), shape ? shape->GetDebugName().CStr() : "null");
        return;
    }
    // A shape already recorded keeps its first flags.
    m_kPendingShapes.emplace(shape->m_uObjectId, PendingShape{shape, flags});
}

void ZrPhysicsCloth::AttachToCollidingShapes(u32 flags)
{
    m_uPendingColliding = flags | PENDING_REQUEST;
}

void ZrPhysicsCloth::DetachFromShape(ZrPhysicsShape* shape)
{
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
    m_spPendingCore = actor;
    m_afPendingCore[0] = impulseThreshold;
    m_afPendingCore[1] = penetrationDepth;
    m_afPendingCore[2] = maxDeformationDistance;
}

void ZrPhysicsCloth::AddForceAtVertex(const ZrVec3&, u32, ForceMode)
{
    ZR_LOG_WARNING("Cannot apply a force to %s: not attached to a physics scene\n", GetDebugName().CStr());
}

void ZrPhysicsCloth::AddForceAtPos(const ZrVec3&, f32, f32, ForceMode)
{
    ZR_LOG_WARNING("Cannot apply a force to %s: not attached to a physics scene\n", GetDebugName().CStr());
}

void ZrPhysicsCloth::AddDirectedForceAtPos(const ZrVec3&, const ZrVec3&, f32, ForceMode)
{
    ZR_LOG_WARNING("Cannot apply a force to %s: not attached to a physics scene\n", GetDebugName().CStr());
}

void ZrPhysicsCloth::WakeUp(f32)
{
    ZR_LOG_WARNING("Cannot wake-up %s: not attached to a physics scene\n", GetDebugName().CStr());
}

void ZrPhysicsCloth::PutToSleep()
{
    ZR_LOG_WARNING("Cannot put to sleep %s: not attached to a physics scene\n", GetDebugName().CStr());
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
    if (!m_pDesc)
        return;
    if (set)
        m_pDesc->flags |= flag;
    else
        m_pDesc->flags &= ~u32(flag);
}
