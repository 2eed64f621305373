// ZrPhysicsActor: creation from a stream actor, the SDK actor's creation and release, and the queries and setters
// before and after it exists.
#include "physics/ZrPhysicsActor.h"

#include "app/ZrEntity.h"
#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrCallbackList.h"
#include "scene/ZrScene.h"
#include "physics/ZrPhysXTypes.h"
#include "physics/ZrPhysicsActorTransformHandler.h"
#include "physics/ZrPhysicsManager.h"
#include "physics/ZrPhysicsModule.h"
#include "physics/ZrPhysicsObjectsComponent.h"
#include "physics/ZrPhysicsScene.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrTagList.h"

#include <cstring>

namespace
{
ZrRttiEnumeratorType s_kActorFlagType("ZrPhysicsActor::ActorFlag", 4, RTTI_MODULE_PHYSICS,
                                      PHYSICS_CLASS_ZrPhysicsActor_ActorFlag);
ZrRttiEnumeratorType s_kBodyFlagType("ZrPhysicsActor::BodyFlag", 4, RTTI_MODULE_PHYSICS,
                                     PHYSICS_CLASS_ZrPhysicsActor_BodyFlag);

struct ActorFlagName
{
    ZrPhysicsActor::ActorFlag m_eFlag;
    const char* m_pName;
};
const ActorFlagName ACTOR_FLAG_NAMES[] = {
    {ZrPhysicsActor::AF_DISABLE_COLLISION, "AF_DISABLE_COLLISION"},
    {ZrPhysicsActor::AF_DISABLE_RESPONSE, "AF_DISABLE_RESPONSE"},
    {ZrPhysicsActor::AF_LOCK_COM, "AF_LOCK_COM"},
    {ZrPhysicsActor::AF_FLUID_DISABLE_COLLISION, "AF_FLUID_DISABLE_COLLISION"},
    {ZrPhysicsActor::AF_CONTACT_MODIFICATION, "AF_CONTACT_MODIFICATION"},
    {ZrPhysicsActor::AF_FORCE_CONE_FRICTION, "AF_FORCE_CONE_FRICTION"},
    {ZrPhysicsActor::AF_USER_ACTOR_PAIR_FILTERING, "AF_USER_ACTOR_PAIR_FILTERING"},
};
struct BodyFlagName
{
    ZrPhysicsActor::BodyFlag m_eFlag;
    const char* m_pName;
};
const BodyFlagName BODY_FLAG_NAMES[] = {
    {ZrPhysicsActor::BF_DISABLE_GRAVITY, "BF_DISABLE_GRAVITY"},
    {ZrPhysicsActor::BF_FROZEN_POS_X, "BF_FROZEN_POS_X"},
    {ZrPhysicsActor::BF_FROZEN_POS_Y, "BF_FROZEN_POS_Y"},
    {ZrPhysicsActor::BF_FROZEN_POS_Z, "BF_FROZEN_POS_Z"},
    {ZrPhysicsActor::BF_FROZEN_ROT_X, "BF_FROZEN_ROT_X"},
    {ZrPhysicsActor::BF_FROZEN_ROT_Y, "BF_FROZEN_ROT_Y"},
    {ZrPhysicsActor::BF_FROZEN_ROT_Z, "BF_FROZEN_ROT_Z"},
    {ZrPhysicsActor::BF_FROZEN_POS, "BF_FROZEN_POS"},
    {ZrPhysicsActor::BF_FROZEN_ROT, "BF_FROZEN_ROT"},
    {ZrPhysicsActor::BF_FROZEN, "BF_FROZEN"},
    {ZrPhysicsActor::BF_KINEMATIC, "BF_KINEMATIC"},
    {ZrPhysicsActor::BF_VISUALIZATION, "BF_VISUALIZATION"},
    {ZrPhysicsActor::BF_FILTER_SLEEP_VEL, "BF_FILTER_SLEEP_VEL"},
    {ZrPhysicsActor::BF_ENERGY_SLEEP_TEST, "BF_ENERGY_SLEEP_TEST"},
};

void BuildPhysicsActor(ZrRttiGenericClass* type)
{
    using A = ZrPhysicsActor;
    ZrRttiRegisterMethod<A, &A::GetGroup>(type, "GetGroup");
    ZrRttiRegisterMethod<A, &A::SetGroup>(type, "SetGroup");
    ZrRttiRegisterMethod<A, &A::IsActorFlagSet>(type, "IsActorFlagSet");
    ZrRttiRegisterMethod<A, &A::SetActorFlag>(type, "SetActorFlag");
    ZrRttiRegisterMethod<A, &A::IsBodyFlagSet>(type, "IsBodyFlagSet");
    ZrRttiRegisterMethod<A, &A::SetBodyFlag>(type, "SetBodyFlag");
    ZrRttiRegisterMethod<A, &A::IsDynamic>(type, "IsDynamic");
    ZrRttiRegisterMethod<A, &A::GetMass>(type, "GetMass");
    ZrRttiRegisterMethod<A, &A::SetMass>(type, "SetMass");
    ZrRttiRegisterMethod<A, &A::GetTransform>(type, "GetTransform");
    ZrRttiRegisterMethod<A, &A::SetTransform>(type, "SetTransform");
    ZrRttiRegisterMethod<A, &A::GetTranslation>(type, "GetTranslation");
    ZrRttiRegisterMethod<A, &A::SetTranslation>(type, "SetTranslation");
    ZrRttiRegisterMethod<A, &A::GetRotation>(type, "GetRotation");
    ZrRttiRegisterMethod<A, &A::SetRotation>(type, "SetRotation");
    ZrRttiRegisterMethod<A, &A::GetRotationQuat>(type, "GetRotationQuat");
    ZrRttiRegisterMethod<A, &A::SetRotationQuat>(type, "SetRotationQuat");
    ZrRttiRegisterMethod<A, &A::GetLinearVelocity>(type, "GetLinearVelocity");
    ZrRttiRegisterMethod<A, &A::GetAngularVelocity>(type, "GetAngularVelocity");
    ZrRttiRegisterMethod<A, &A::SetLinearVelocity>(type, "SetLinearVelocity");
    ZrRttiRegisterMethod<A, &A::SetAngularVelocity>(type, "SetAngularVelocity");
    ZrRttiRegisterMethod<A, &A::GetMaxAngularVelocity>(type, "GetMaxAngularVelocity");
    ZrRttiRegisterMethod<A, &A::GetLinearDamping>(type, "GetLinearDamping");
    ZrRttiRegisterMethod<A, &A::GetAngularDamping>(type, "GetAngularDamping");
    ZrRttiRegisterMethod<A, &A::SetMaxAngularVelocity>(type, "SetMaxAngularVelocity");
    ZrRttiRegisterMethod<A, &A::SetLinearDamping>(type, "SetLinearDamping");
    ZrRttiRegisterMethod<A, &A::SetAngularDamping>(type, "SetAngularDamping");
    ZrRttiRegisterMethod<A, &A::GetLinearMomentum>(type, "GetLinearMomentum");
    ZrRttiRegisterMethod<A, &A::GetAngularMomentum>(type, "GetAngularMomentum");
    ZrRttiRegisterMethod<A, &A::SetLinearMomentum>(type, "SetLinearMomentum");
    ZrRttiRegisterMethod<A, &A::SetAngularMomentum>(type, "SetAngularMomentum");
    ZrRttiRegisterMethod<A, &A::AddForceAtPos>(type, "AddForceAtPos");
    ZrRttiRegisterMethod<A, &A::AddForceAtLocalPos>(type, "AddForceAtLocalPos");
    ZrRttiRegisterMethod<A, &A::AddLocalForceAtLocalPos>(type, "AddLocalForceAtLocalPos");
    ZrRttiRegisterMethod<A, &A::AddForce>(type, "AddForce");
    ZrRttiRegisterMethod<A, &A::AddLocalForce>(type, "AddLocalForce");
    ZrRttiRegisterMethod<A, &A::AddTorque>(type, "AddTorque");
    ZrRttiRegisterMethod<A, &A::AddLocalTorque>(type, "AddLocalTorque");
    ZrRttiRegisterMethod<A, &A::IsGroupSleeping>(type, "IsGroupSleeping");
    ZrRttiRegisterMethod<A, &A::IsSleeping>(type, "IsSleeping");
    ZrRttiRegisterMethod<A, &A::WakeUp>(type, "WakeUp");
    ZrRttiRegisterMethod<A, &A::PutToSleep>(type, "PutToSleep");
    ZrRttiRegisterMethod<A, &A::GetPhysicsShapeByRtti>(type, "GetPhysicsShapeByRtti");
    ZrRttiRegisterMethod<A, &A::GetPhysicsShapeByName>(type, "GetPhysicsShapeByName");
    ZrRttiRegisterMethod<A, &A::GetPhysicsShapeByTag>(type, "GetPhysicsShapeByTag");
    ZrRttiRegisterMethod<A, &A::GetTargetEntity>(type, "GetTargetEntity");
    ZrRttiRegisterMethod<A, &A::GetTargetSceneGraphNode>(type, "GetTargetSceneGraphNode");
    ZrRttiRegisterMethod<A, &A::SetTargetEntity>(type, "SetTargetEntity");
    ZrRttiRegisterMethod<A, &A::IsSource>(type, "IsSource");
    ZrRttiRegisterMethod<A, &A::SetSource>(type, "SetSource");
    ZrRttiRegisterMethod<A, &A::IsDestination>(type, "IsDestination");
    ZrRttiRegisterMethod<A, &A::SetDestination>(type, "SetDestination");
    ZrRttiRegisterMethod<A, &A::GetTransformHandler>(type, "GetTransformHandler");
    for (const ActorFlagName& row : ACTOR_FLAG_NAMES)
        ZrRttiRegisterConstant(type, row.m_pName, &row.m_eFlag, &s_kActorFlagType);
    for (const BodyFlagName& row : BODY_FLAG_NAMES)
        ZrRttiRegisterConstant(type, row.m_pName, &row.m_eFlag, &s_kBodyFlagType);
}

void BuildActorDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrPhysicsActor::Descriptor;
    ZrRttiRegisterMethod<D, &D::GetTargetEntity>(type, "GetTargetEntity");
    ZrRttiRegisterMethod<D, &D::SetTargetEntity>(type, "SetTargetEntity");
    ZrRttiRegisterMethod<D, &D::GetTargetEntityNode>(type, "GetTargetEntityNode");
    ZrRttiRegisterMethod<D, &D::SetTargetEntityNode>(type, "SetTargetEntityNode");
    ZrRttiRegisterMethod<D, &D::IsSource>(type, "IsSource");
    ZrRttiRegisterMethod<D, &D::SetSource>(type, "SetSource");
    ZrRttiRegisterMethod<D, &D::IsDestination>(type, "IsDestination");
    ZrRttiRegisterMethod<D, &D::SetDestination>(type, "SetDestination");
}
} // namespace

ZrRttiGenericType* ZrRttiType<ZrPhysicsActor::ActorFlag>::Get()
{
    return &s_kActorFlagType;
}

ZrRttiGenericType* ZrRttiType<ZrPhysicsActor::BodyFlag>::Get()
{
    return &s_kBodyFlagType;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsActor, "ZrPhysicsActor", ZrPhysicsObject, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysicsActor,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             BuildPhysicsActor)

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsActor::Descriptor, "ZrPhysicsActor::Descriptor", ZrPhysicsObject::Descriptor,
                             RTTI_MODULE_PHYSICS, PHYSICS_CLASS_ZrPhysicsActor_Descriptor,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             BuildActorDescriptor)

namespace
{
constexpr ZrConstString16 NAME_TARGET{u"target"};
constexpr ZrConstString16 NAME_ENTITY{u"entity"};
constexpr ZrConstString16 NAME_NODE{u"node"};
constexpr ZrConstString16 NAME_IS_SOURCE{u"is_source"};
constexpr ZrConstString16 NAME_IS_DESTINATION{u"is_destination"};

// The level's answer to the descriptor's target link.
class TargetLinkHandler : public ZrAbstractHandler
{
public:
    explicit TargetLinkHandler(const ZrString8& node) : m_strNode(node) {}
    bool Handle(uintptr_t requester, uintptr_t target) override
    {
        ZrObject* owner = reinterpret_cast<ZrObject*>(requester);
        ZrObject* object = reinterpret_cast<ZrObject*>(target);
        if (!owner || !object || !ZrRttiClass::IsKindOf(owner->GetRtti(), ZrPhysicsActor::GetStaticRtti()))
            return false;
        return static_cast<ZrPhysicsActor*>(owner)->LinkTargetEntity(object, m_strNode);
    }

private:
    ZrString8 m_strNode;
};

NxVec3 Nx(const ZrVec3& v) { return ZrPhysXTypes::ToNxVec3(v); }
ZrVec3 Zr(const NxVec3& v) { return ZrPhysXTypes::ToZrVec3(v); }
} // namespace

ZrPhysicsActor::~ZrPhysicsActor()
{
    // The node keeps no way to reach a freed actor: the handler forgets the actor, then leaves the node.
    if (m_spTransformHandler) {
        m_spTransformHandler->ClearActor();
        if (ZrSceneGraphNode* node = m_spTransformHandler->GetNode())
            node->RemoveTransformHandler(m_spTransformHandler.Get());
    }
}

void ZrPhysicsActor::SetTargetNode(ZrSceneGraphNode* node)
{
    ZrSceneGraphNode* current = GetTargetSceneGraphNode();
    if (current == node)
        return;
    if (current)
        current->RemoveTransformHandler(m_spTransformHandler.Get());
    if (!node)
        return;
    if (m_spTransformHandler)
        m_spTransformHandler->ClearActor();
    m_spTransformHandler = new ZrPhysicsActorTransformHandler(this);
    node->AddTransformHandler(m_spTransformHandler.Get(), false);
}

bool ZrPhysicsActor::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrPhysicsObject::Descriptor::StreamLoad(stream))
        return false;
    m_kTargetEntity.clear();
    m_strTargetEntityNode = ZrString8();
    m_bSource = m_bDestination = false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    ZrXmlNode* target = node ? node->FindChild(NAME_TARGET) : nullptr;
    if (!target)
        return true;
    ZrString8 entity;
    if (!stream.ReadStringAttribute(target, NAME_ENTITY, entity))
        return false;
    SetTargetEntity(entity);
    return (!target->HasAttribute(NAME_NODE) || stream.ReadStringAttribute(target, NAME_NODE, m_strTargetEntityNode)) &&
           (!target->HasAttribute(NAME_IS_SOURCE) || stream.ReadBoolAttribute(target, NAME_IS_SOURCE, m_bSource)) &&
           (!target->HasAttribute(NAME_IS_DESTINATION) ||
            stream.ReadBoolAttribute(target, NAME_IS_DESTINATION, m_bDestination));
}

bool ZrPhysicsActor::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrPhysicsObject::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node || m_kTargetEntity.empty())
        return node != nullptr;
    ZrRefPtr<ZrXmlNode> target = node->AddChild(NAME_TARGET);
    ZrGameStream::WriteStringAttribute(target.Get(), NAME_ENTITY, m_kTargetEntity[0]);
    // The node and the flags go with a named node only; loading reads each on its own.
    if (!m_strTargetEntityNode.IsEmpty()) {
        ZrGameStream::WriteStringAttribute(target.Get(), NAME_NODE, m_strTargetEntityNode);
        ZrGameStream::WriteBoolAttribute(target.Get(), NAME_IS_SOURCE, m_bSource);
        ZrGameStream::WriteBoolAttribute(target.Get(), NAME_IS_DESTINATION, m_bDestination);
    }
    return true;
}

void ZrPhysicsActor::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrPhysicsActor::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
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
    ZrPhysXStreamActor* actor = scene->FindActor(own.m_strNxuObjectId);
    if (!actor)
        return ReportStreamError(context,
                                 ZrString8("Cannot find a \"%1\" actor in %2").Arg(own.m_strNxuObjectId).Arg(path));
    BindStreamActor(actor);
    if (!own.m_kTargetEntity.empty()) {
        m_bSource = own.m_bSource;
        m_bDestination = own.m_bDestination;
        m_strTargetNodeName = own.m_strTargetEntityNode;
        if (ZrLinkProvider* provider = context ? context->GetLinkProvider() : nullptr) {
            ZrRefPtr<ZrCallbackList> handler(new ZrCallbackList());
            handler->PushBack(new TargetLinkHandler(own.m_strTargetEntityNode), LINK_KIND_LINK);
            ZrLinkProvider::Vector<ZrString8> names(own.m_kTargetEntity.begin(), own.m_kTargetEntity.end());
            provider->RequestLink(this, handler.Get(), names, 0);
        }
    } else {
        m_bSource = m_bDestination = false;
        if (m_spTransformHandler) {
            m_spTransformHandler->ClearActor();
            if (ZrSceneGraphNode* node = m_spTransformHandler->GetNode())
                node->RemoveTransformHandler(m_spTransformHandler.Get());
            m_spTransformHandler = nullptr;
        }
    }
    return true; // the stream goes; the stream actor keeps what the actor needs
}

bool ZrPhysicsActor::LinkTargetEntity(ZrObject* object, const ZrString8& nodeName)
{
    ZrEntity* entity = ZrEntity::DynamicCast(object);
    if (!entity)
        return false;
    ZrSceneGraphNode* node = nodeName.IsEmpty() ? entity->GetSceneGraphRoot() : entity->GetSceneGraphNode(nodeName);
    if (!node) {
        ZR_LOG_ERROR("Cannot find the \"%s\" node in %s when linking %s\n", nodeName.CStr(),
                     entity->GetDebugName().CStr(), GetDebugName().CStr());
        return false;
    }
    if (!SetTargetEntity(entity, node)) {
        ZR_LOG_ERROR("Cannot set %s as the target of %s: internal error\n", entity->GetDebugName().CStr(),
                     GetDebugName().CStr());
        return false;
    }
    return true;
}

bool ZrPhysicsActor::SetTargetEntity(ZrEntity* entity, ZrSceneGraphNode* node)
{
    if (entity && !node)
        node = entity->GetSceneGraphRoot();
    if (entity && !node) {
        ZR_LOG_ERROR("Cannot set %s as the target of %s: it has no scene graph\n", entity->GetDebugName().CStr(),
                     GetDebugName().CStr());
        return false;
    }
    if (entity == m_pTargetEntity && m_spTransformHandler && m_spTransformHandler->GetNode() == node)
        return true;
    ZrRefPtr<ZrPhysicsActor> self(this); // the old component may hold the last reference
    ZrEntity* old = m_pTargetEntity;
    if (m_spTransformHandler && m_spTransformHandler->GetNode())
        m_spTransformHandler->GetNode()->RemoveTransformHandler(m_spTransformHandler.Get());
    if (old && old != entity)
        if (ZrPhysicsObjectsComponent* component = ZrPhysicsObjectsComponent::FindIn(old))
            component->DetachPhysicsObject(this);
    m_pTargetEntity = entity;
    if (!entity)
        return true;
    if (m_spTransformHandler)
        m_spTransformHandler->ClearActor();
    m_spTransformHandler = new ZrPhysicsActorTransformHandler(this);
    node->AddTransformHandler(m_spTransformHandler.Get(), false);
    if (old == entity)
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

ZrPhysicsShape* ZrPhysicsActor::GetPhysicsShapeByName(const ZrStringBase8& name) const
{
    for (const ZrRefPtr<ZrPhysicsShape>& shape : m_kShapes) {
        const ZrString8& own = shape->GetName();
        if (own.Length() == name.Length() && std::memcmp(own.CStr(), name.CStr(), name.Length()) == 0)
            return shape.Get();
    }
    return nullptr;
}

ZrPhysicsShape* ZrPhysicsActor::GetPhysicsShapeByRtti(const ZrRttiVirtualClass* type) const
{
    for (const ZrRefPtr<ZrPhysicsShape>& shape : m_kShapes)
        if (type && ZrRttiClass::IsKindOf(shape->GetRtti(), type))
            return shape.Get();
    return nullptr;
}

ZrPhysicsShape* ZrPhysicsActor::GetPhysicsShapeByTag(ZrLabel8 tag) const
{
    for (const ZrRefPtr<ZrPhysicsShape>& shape : m_kShapes)
        if (ZrTagList::HasTag(shape->GetTags(), tag))
            return shape.Get();
    return nullptr;
}

ZrSceneGraphNode* ZrPhysicsActor::GetTargetSceneGraphNode() const
{
    return m_spTransformHandler ? m_spTransformHandler->GetNode() : nullptr;
}

ZrRefPtr<ZrPhysicsActor> ZrPhysicsActor::CreateFromStream(ZrRttiVirtualClass* type, ZrPhysXStreamActor* streamActor)
{
    if (!type || !streamActor || !ZrRttiClass::IsKindOf(type, GetStaticRtti()))
        return nullptr;
    void* made = nullptr;
    if (!type->Create(&made) || !made)
        return nullptr;
    // Single inheritance from here down: the instance starts with its ZrPhysicsActor part.
    ZrRefPtr<ZrPhysicsActor> actor(static_cast<ZrPhysicsActor*>(made));
    actor->BindStreamActor(streamActor);
    return actor;
}

void ZrPhysicsActor::BindStreamActor(ZrPhysXStreamActor* streamActor)
{
    for (const ZrRefPtr<ZrPhysicsShape>& shape : m_kShapes)
        shape->m_pActor = nullptr;
    m_kShapes.clear();
    for (u32 i = 0; streamActor && i < streamActor->GetShapeCount(); ++i) {
        ZrPhysXStreamShape* streamShape = streamActor->GetShape(i);
        ZrRefPtr<ZrPhysicsShape> shape = streamShape && streamShape->GetDesc() ? streamShape->CreateShape() : nullptr;
        if (!shape) {
            ZR_LOG_WARNING("Cannot create an instance of ZrPhysicsShape from %s. Skipped\n",
                           streamShape ? streamShape->GetId().CStr() : "");
            continue;
        }
        shape->m_pActor = this;
        m_kShapes.push_back(shape);
    }
    m_spStreamActor = streamActor;
    // Own copies: an edit before creation stays with this actor.
    const NxActorDesc* fileDesc = streamActor ? streamActor->GetDesc() : nullptr;
    const NxBodyDesc* fileBody = streamActor ? streamActor->GetBodyDesc() : nullptr;
    m_pActorDesc.reset(fileDesc ? new NxActorDesc(*fileDesc) : nullptr);
    m_pBodyDesc.reset(fileDesc && fileBody ? new NxBodyDesc(*fileBody) : nullptr);
    if (m_pActorDesc) {
        m_pActorDesc->body = m_pBodyDesc.get();
        for (NxShapeDesc*& entry : m_pActorDesc->shapes)
            for (const ZrRefPtr<ZrPhysicsShape>& shape : m_kShapes)
                if (shape->GetStreamShape()->GetDesc() == entry) {
                    entry = shape->GetDesc();
                    break;
                }
    }
    if (streamActor && m_strName.IsEmpty())
        SetName(streamActor->GetName());
}

bool ZrPhysicsActor::InitializePhysicsData()
{
    ZrPhysicsScene* scene = GetPhysicsScene();
    ZrPhysicsManager* manager = ZrPhysicsManager::Get();
    NxScene* nxScene = scene ? scene->GetNxScene() : nullptr;
    if (!m_pActorDesc || !nxScene || !manager)
        return false;
    // The SDK actor starts where its node is.
    if (m_spTransformHandler && m_spTransformHandler->GetNode()) {
        m_spTransformHandler->UpdateSceneGraph();
        m_spTransformHandler->PushToActor();
    }
    manager->LockSdk();
    for (const ZrRefPtr<ZrPhysicsShape>& shape : m_kShapes)
        if (!shape->CreatePhysicsData(scene)) {
            manager->UnlockSdk();
            return false;
        }
    m_pNxActor = nxScene->CreateActor(*m_pActorDesc);
    if (!m_pNxActor) {
        manager->UnlockSdk();
        ZR_LOG_ERROR("Cannot create the NxActor instance of %s in %s\n", GetDebugName().CStr(),
                     scene->GetDebugName().CStr());
        return false;
    }
    m_pNxActor->userData = this;
    // The SDK actor's shapes follow the description's, whose order the stream's shapes share.
    for (u32 i = 0, shape = 0; i < m_pActorDesc->shapes.size() && shape < m_kShapes.size(); ++i)
        if (m_kShapes[shape]->GetDesc() == m_pActorDesc->shapes[i])
            m_kShapes[shape++]->SetNxShape(m_pNxActor->GetShape(i));
    manager->UnlockSdk();
    return true;
}

bool ZrPhysicsActor::ReleasePhysicsData()
{
    ZrPhysicsScene* scene = GetPhysicsScene();
    ZrPhysicsManager* manager = ZrPhysicsManager::Get();
    if (!manager)
        return false;
    manager->LockSdk();
    if (m_pNxActor && scene && scene->GetNxScene())
        scene->GetNxScene()->ReleaseActor(*m_pNxActor);
    m_pNxActor = nullptr;
    bool released = true;
    for (const ZrRefPtr<ZrPhysicsShape>& shape : m_kShapes) {
        shape->SetNxShape(nullptr);
        released = shape->ReleasePhysicsData(scene) && released;
    }
    manager->UnlockSdk();
    return released;
}

bool ZrPhysicsActor::Warn(const char* format) const
{
    ZR_LOG_WARNING(format, GetDebugName().CStr());
    return false;
}

bool ZrPhysicsActor::HasBody() const
{
    return m_pNxActor ? m_pNxActor->IsDynamic() : m_pBodyDesc != nullptr;
}

//-----------------------------------------------------------------------------
// groups and flags
//-----------------------------------------------------------------------------

u16 ZrPhysicsActor::GetGroup() const
{
    if (m_pNxActor)
        return m_pNxActor->GetGroup();
    return m_pActorDesc ? m_pActorDesc->group : 0;
}

void ZrPhysicsActor::SetGroup(u16 group)
{
    if (m_pNxActor)
        m_pNxActor->SetGroup(group);
    else if (m_pActorDesc)
        m_pActorDesc->group = group;
}

bool ZrPhysicsActor::IsActorFlagSet(ActorFlag flag) const
{
    const u32 flags = m_pNxActor ? m_pNxActor->GetActorFlags() : (m_pActorDesc ? m_pActorDesc->flags : 0);
    return (flags & flag) == u32(flag);
}

void ZrPhysicsActor::SetActorFlag(ActorFlag flag, bool set)
{
    if (m_pNxActor) {
        if (set)
            m_pNxActor->RaiseActorFlag(flag);
        else
            m_pNxActor->ClearActorFlag(flag);
    } else if (m_pActorDesc)
        m_pActorDesc->flags = set ? (m_pActorDesc->flags | flag) : (m_pActorDesc->flags & ~u32(flag));
}

bool ZrPhysicsActor::IsBodyFlagSet(BodyFlag flag) const
{
    if (m_pNxActor)
        return m_pNxActor->IsDynamic() && (m_pNxActor->GetBodyFlags() & flag) == u32(flag);
    return m_pBodyDesc && (m_pBodyDesc->flags & flag) == u32(flag);
}

void ZrPhysicsActor::SetBodyFlag(BodyFlag flag, bool set)
{
    if (!m_pBodyDesc) {
        Warn("Cannot set a body flag of a static actor: %s\n");
        return;
    }
    if (m_pNxActor) {
        if (set)
            m_pNxActor->RaiseBodyFlag(flag);
        else
            m_pNxActor->ClearBodyFlag(flag);
        return;
    }
    m_pBodyDesc->flags = set ? (m_pBodyDesc->flags | flag) : (m_pBodyDesc->flags & ~u32(flag));
}

bool ZrPhysicsActor::IsDynamic() const
{
    return HasBody();
}

f32 ZrPhysicsActor::GetMass() const
{
    if (m_pNxActor)
        return m_pNxActor->IsDynamic() ? m_pNxActor->GetMass() : 0.0f;
    return m_pBodyDesc ? m_pBodyDesc->mass : 0.0f;
}

void ZrPhysicsActor::SetMass(f32 mass)
{
    if (!m_pBodyDesc) {
        Warn("Cannot set the mass of a static actor: %s\n");
        return;
    }
    if (m_pNxActor)
        m_pNxActor->SetMass(mass);
    else
        m_pBodyDesc->mass = mass;
}

//-----------------------------------------------------------------------------
// pose
//-----------------------------------------------------------------------------

NxMat34 ZrPhysicsActor::GetPose() const
{
    if (m_pNxActor)
        return m_pNxActor->GetGlobalPose();
    return m_pActorDesc ? m_pActorDesc->globalPose : NxMat34();
}

void ZrPhysicsActor::MoveTo(const NxMat34& pose)
{
    if (!m_pNxActor->IsDynamic()) {
        Warn("Cannot move a static actor: %s\n");
        return;
    }
    if (m_pNxActor->GetBodyFlags() & NX_BF_KINEMATIC) {
        m_pNxActor->MoveGlobalPose(pose);
        return;
    }
    m_pNxActor->SetLinearVelocity({});
    m_pNxActor->SetAngularVelocity({});
    m_pNxActor->SetGlobalPose(pose);
}

void ZrPhysicsActor::GetTransform(ZrTransform& out) const
{
    ZrPhysXTypes::ToZrTransform(GetPose(), out);
}

void ZrPhysicsActor::SetTransform(const ZrTransform& transform)
{
    const NxMat34 pose = ZrPhysXTypes::ToNxMat34(transform);
    if (m_pNxActor)
        MoveTo(pose);
    else if (m_pActorDesc)
        m_pActorDesc->globalPose = pose;
}

ZrVec3 ZrPhysicsActor::GetTranslation() const
{
    return Zr(GetPose().t);
}

void ZrPhysicsActor::SetTranslation(const ZrVec3& translation)
{
    NxMat34 pose = GetPose();
    pose.t = Nx(translation);
    if (m_pNxActor)
        MoveTo(pose);
    else if (m_pActorDesc)
        m_pActorDesc->globalPose = pose;
}

ZrMat3 ZrPhysicsActor::GetRotation() const
{
    ZrTransform transform;
    GetTransform(transform);
    return transform.GetRotation();
}

void ZrPhysicsActor::SetRotation(const ZrMat3& rotation)
{
    ZrTransform transform;
    GetTransform(transform);
    transform.SetRotation(rotation);
    SetTransform(transform);
}

ZrQuaternion ZrPhysicsActor::GetRotationQuat() const
{
    return ZrQuaternion::FromMatrix(GetRotation());
}

void ZrPhysicsActor::SetRotationQuat(const ZrQuaternion& rotation)
{
    // Like SetRotation before the SDK actor exists too: the rotation of the description's pose.
    ZrMat3 matrix;
    rotation.ToMat3(matrix);
    SetRotation(matrix);
}

//-----------------------------------------------------------------------------
// velocities and damping
//-----------------------------------------------------------------------------

ZrVec3 ZrPhysicsActor::GetLinearVelocity() const
{
    if (m_pNxActor)
        return m_pNxActor->IsDynamic() ? Zr(m_pNxActor->GetLinearVelocity()) : ZrVec3(0.0f, 0.0f, 0.0f);
    return m_pBodyDesc ? Zr(m_pBodyDesc->linearVelocity) : ZrVec3(0.0f, 0.0f, 0.0f);
}

ZrVec3 ZrPhysicsActor::GetAngularVelocity() const
{
    if (m_pNxActor)
        return m_pNxActor->IsDynamic() ? Zr(m_pNxActor->GetAngularVelocity()) : ZrVec3(0.0f, 0.0f, 0.0f);
    return m_pBodyDesc ? Zr(m_pBodyDesc->angularVelocity) : ZrVec3(0.0f, 0.0f, 0.0f);
}

void ZrPhysicsActor::SetLinearVelocity(const ZrVec3& velocity)
{
    if (!HasBody()) {
        Warn("Cannot set the linear velocity of a static actor: %s\n");
        return;
    }
    if (m_pNxActor)
        m_pNxActor->SetLinearVelocity(Nx(velocity));
    else
        m_pBodyDesc->linearVelocity = Nx(velocity);
}

void ZrPhysicsActor::SetAngularVelocity(const ZrVec3& velocity)
{
    if (!HasBody()) {
        Warn("Cannot set the angular velocity of a static actor: %s\n");
        return;
    }
    if (m_pNxActor)
        m_pNxActor->SetAngularVelocity(Nx(velocity));
    else
        m_pBodyDesc->angularVelocity = Nx(velocity);
}

f32 ZrPhysicsActor::GetMaxAngularVelocity() const
{
    if (m_pNxActor)
        return m_pNxActor->IsDynamic() ? m_pNxActor->GetMaxAngularVelocity() : 0.0f;
    return m_pBodyDesc ? m_pBodyDesc->maxAngularVelocity : 0.0f;
}

void ZrPhysicsActor::SetMaxAngularVelocity(f32 maximum)
{
    if (!HasBody()) {
        Warn("Cannot set the maximum angular velocity of a static actor: %s\n");
        return;
    }
    if (m_pNxActor)
        m_pNxActor->SetMaxAngularVelocity(maximum);
    else
        m_pBodyDesc->maxAngularVelocity = maximum;
}

f32 ZrPhysicsActor::GetLinearDamping() const
{
    if (m_pNxActor)
        return m_pNxActor->GetLinearDamping();
    return m_pBodyDesc ? m_pBodyDesc->linearDamping : 0.0f;
}

f32 ZrPhysicsActor::GetAngularDamping() const
{
    if (m_pNxActor)
        return m_pNxActor->GetAngularDamping();
    return m_pBodyDesc ? m_pBodyDesc->angularDamping : 0.0f;
}

void ZrPhysicsActor::SetLinearDamping(f32 damping)
{
    if (!m_pBodyDesc) {
        Warn("Cannot set the linear damping of a static actor: %s\n");
        return;
    }
    if (m_pNxActor)
        m_pNxActor->SetLinearDamping(damping);
    else
        m_pBodyDesc->linearDamping = damping;
}

void ZrPhysicsActor::SetAngularDamping(f32 damping)
{
    if (!m_pBodyDesc) {
        Warn("Cannot set the angular damping of a static actor: %s\n");
        return;
    }
    if (m_pNxActor)
        m_pNxActor->SetAngularDamping(damping);
    else
        m_pBodyDesc->angularDamping = damping;
}

//-----------------------------------------------------------------------------
// forces and sleep
//-----------------------------------------------------------------------------

void ZrPhysicsActor::AddForce(const ZrVec3& force, ForceMode mode, bool wakeUp)
{
    if (!m_pNxActor) {
        Warn("Cannot apply a force to %s: not attached to a physics scene\n");
        return;
    }
    m_pNxActor->AddForce(Nx(force), NxForceMode(mode), wakeUp);
}

void ZrPhysicsActor::AddForceAtPos(const ZrVec3& force, const ZrVec3& position, ForceMode mode, bool wakeUp)
{
    if (!m_pNxActor) {
        Warn("Cannot apply a force to %s: not attached to a physics scene\n");
        return;
    }
    m_pNxActor->AddForceAtPos(Nx(force), Nx(position), NxForceMode(mode), wakeUp);
}

void ZrPhysicsActor::AddTorque(const ZrVec3& torque, ForceMode mode, bool wakeUp)
{
    if (!m_pNxActor) {
        Warn("Cannot apply a torque to %s: not attached to a physics scene\n");
        return;
    }
    m_pNxActor->AddTorque(Nx(torque), NxForceMode(mode), wakeUp);
}

void ZrPhysicsActor::AddLocalForce(const ZrVec3& force, ForceMode mode, bool wakeUp)
{
    if (!m_pNxActor) {
        Warn("Cannot apply a force to %s: not attached to a physics scene\n");
        return;
    }
    m_pNxActor->AddLocalForce(Nx(force), NxForceMode(mode), wakeUp);
}

void ZrPhysicsActor::AddLocalTorque(const ZrVec3& torque, ForceMode mode, bool wakeUp)
{
    if (!m_pNxActor) {
        Warn("Cannot apply a torque to %s: not attached to a physics scene\n");
        return;
    }
    m_pNxActor->AddLocalTorque(Nx(torque), NxForceMode(mode), wakeUp);
}

void ZrPhysicsActor::AddForceAtLocalPos(const ZrVec3& force, const ZrVec3& position, ForceMode mode, bool wakeUp)
{
    if (!m_pNxActor) {
        Warn("Cannot apply a force to %s: not attached to a physics scene\n");
        return;
    }
    m_pNxActor->AddForceAtLocalPos(Nx(force), Nx(position), NxForceMode(mode), wakeUp);
}

void ZrPhysicsActor::AddLocalForceAtLocalPos(const ZrVec3& force, const ZrVec3& position, ForceMode mode,
                                             bool wakeUp)
{
    if (!m_pNxActor) {
        Warn("Cannot apply a force to %s: not attached to a physics scene\n");
        return;
    }
    m_pNxActor->AddLocalForceAtLocalPos(Nx(force), Nx(position), NxForceMode(mode), wakeUp);
}

ZrVec3 ZrPhysicsActor::GetLinearMomentum() const
{
    return m_pNxActor ? Zr(m_pNxActor->GetLinearMomentum()) : ZrVec3(0.0f, 0.0f, 0.0f);
}

ZrVec3 ZrPhysicsActor::GetAngularMomentum() const
{
    return m_pNxActor ? Zr(m_pNxActor->GetAngularMomentum()) : ZrVec3(0.0f, 0.0f, 0.0f);
}

void ZrPhysicsActor::SetLinearMomentum(const ZrVec3& momentum)
{
    if (!m_pNxActor) {
        Warn("Cannot set the linear momentum of %s: not attached to a physics scene\n");
        return;
    }
    m_pNxActor->SetLinearMomentum(Nx(momentum));
}

void ZrPhysicsActor::SetAngularMomentum(const ZrVec3& momentum)
{
    if (!m_pNxActor) {
        Warn("Cannot set the angular momentum of %s: not attached to a physics scene\n");
        return;
    }
    m_pNxActor->SetAngularMomentum(Nx(momentum));
}

bool ZrPhysicsActor::IsGroupSleeping() const
{
    return m_pNxActor && m_pNxActor->IsDynamic() && m_pNxActor->IsGroupSleeping();
}

bool ZrPhysicsActor::IsSleeping() const
{
    return m_pNxActor && m_pNxActor->IsDynamic() && m_pNxActor->IsSleeping();
}

void ZrPhysicsActor::WakeUp(f32 /*wakeCounter*/)
{
    if (!m_pNxActor) {
        Warn("Cannot wake-up %s: not attached to a physics scene\n");
        return;
    }
    m_pNxActor->WakeUp();
}

void ZrPhysicsActor::PutToSleep()
{
    if (!m_pNxActor) {
        Warn("Cannot put to sleep %s: not attached to a physics scene\n");
        return;
    }
    m_pNxActor->PutToSleep();
}
