// ZrBuildingEntity: the open state read from the building model, the open, close and enter requests, and the
// internal objects linked by name and hidden while the building is closed.
#include "world/buildings/ZrBuildingEntity.h"

#include "app/ZrErrorContext.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrCallbackList.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnNode.h"
#include "scene/ZrDynamicEffect.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrSceneObject.h"
#include "world/buildings/ZrBuildingConstants.h"
#include "world/buildings/ZrBuildingModel.h"
#include "world/buildings/ZrBuildingPart.h"
#include "world/buildings/ZrBuildingPartComponent.h"

#include <algorithm>
#include <vector>

namespace
{
void BuildBuildingEntityDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrBuildingEntity::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetNumInternalObject>(type, "Prop_GetNumInternalObject");
    ZrRttiRegisterMethod<D, &D::Prop_SetNumInternalObject>(type, "Prop_SetNumInternalObject");
    ZrRttiRegisterMethod<D, &D::Prop_GetInternalObject>(type, "Prop_GetInternalObject");
    ZrRttiRegisterMethod<D, &D::Prop_SetInternalObject>(type, "Prop_SetInternalObject");
}

const ZrConstString16 NAME_INTERNAL{u"internal"};

// Holds the internal objects' lock for one scope.
class InternalScope
{
public:
    explicit InternalScope(ZrRecursiveLock& lock) : m_kLock(lock) { m_kLock.Enter(); }
    ~InternalScope() { m_kLock.Leave(); }
    InternalScope(const InternalScope&) = delete;
    InternalScope& operator=(const InternalScope&) = delete;

private:
    ZrRecursiveLock& m_kLock;
};

// One of the four link callbacks: a named scene object, or a named entity's scene object, comes into the building or
// leaves it. Each fires only for its kind of linked object and a building requester.
class InternalLinkHandler : public ZrAbstractHandler
{
public:
    InternalLinkHandler(bool link, bool entity) : m_bLink(link), m_bEntity(entity) {}
    bool Handle(uintptr_t requester, uintptr_t target) override
    {
        ZrBuildingEntity* building = ZrBuildingEntity::DynamicCast(reinterpret_cast<ZrObject*>(requester));
        ZrRttiVirtualObject* object = reinterpret_cast<ZrRttiVirtualObject*>(target);
        if (!building || !object)
            return false;
        ZrRttiVirtualClass* type = object->GetRtti();
        if (m_bEntity) {
            if (!ZrRttiClass::IsKindOf(type, ZrEntity::GetStaticRtti()))
                return false;
            ZrEntity* entity = static_cast<ZrEntity*>(static_cast<ZrObject*>(object));
            // A wall or roof entity follows the building's open state while it is inside it.
            if (auto* part = static_cast<ZrBuildingPartComponent*>(
                    entity->GetComponentByRtti(ZrBuildingPartComponent::GetStaticRtti())))
                part->SetBuildingEntity(m_bLink ? building : nullptr);
            ZrSceneObject* scene = entity->GetSceneObject();
            return scene && (m_bLink ? building->AttachInternalObject(scene) : building->DetachInternalObject(scene));
        }
        if (!ZrRttiClass::IsKindOf(type, ZrSceneObject::GetStaticRtti()))
            return false;
        ZrSceneObject* scene = static_cast<ZrSceneObject*>(static_cast<ZrObject*>(object));
        return m_bLink ? building->AttachInternalObject(scene) : building->DetachInternalObject(scene);
    }

private:
    bool m_bLink;
    bool m_bEntity;
};

void BuildBuildingEntity(ZrRttiGenericClass* type)
{
    using B = ZrBuildingEntity;
    ZrRttiRegisterMethod<B, &B::GetBuildingModel>(type, "GetBuildingModel");
    ZrRttiRegisterMethod<B, &B::SetBuildingOpen>(type, "SetBuildingOpen");
    ZrRttiRegisterMethod<B, &B::SetBuildingOpen>(type, "Prop_SetOpen");
    ZrRttiRegisterMethod<B, &B::IsBuildingOpen>(type, "IsBuildingOpen");
    ZrRttiRegisterMethod<B, &B::IsBuildingOpen>(type, "Prop_GetOpen");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBuildingEntity, "ZrBuildingEntity", ZrEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrBuildingEntity, 6, BuildBuildingEntity)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBuildingEntity::Descriptor, "ZrBuildingEntity::Descriptor", ZrEntity::Descriptor,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrBuildingEntity_Descriptor, 6,
                             BuildBuildingEntityDescriptor)

bool ZrBuildingEntity::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrEntity::Descriptor::StreamLoad(stream))
        return false;
    m_kInternalObjects.clear();
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    u32 index = 0;
    while (ZrXmlNode* child = node ? node->FindChild(NAME_INTERNAL, &index) : nullptr) {
        ZrString16 id;
        if (!stream.ReadRequiredAttribute(child, ZrSceneNames::NAME_ID, id))
            return false;
        m_kInternalObjects.push_back(ZrToUtf8(id));
    }
    return true;
}

bool ZrBuildingEntity::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrEntity::Descriptor::StreamSave(stream))
        return false;
    for (const ZrString8& name : m_kInternalObjects) {
        ZrRefPtr<ZrXmlNode> child = stream.GetCurrentSaveNode()->AddChild(NAME_INTERNAL);
        ZrGameStream::WriteStringAttribute(child.Get(), ZrSceneNames::NAME_ID, name);
    }
    return true;
}

ZrString8 ZrBuildingEntity::Descriptor::Prop_GetInternalObject(u32 index) const
{
    return index < m_kInternalObjects.size() ? m_kInternalObjects[index] : ZrString8();
}

void ZrBuildingEntity::Descriptor::Prop_SetInternalObject(const ZrString8& name, u32 index)
{
    if (index < m_kInternalObjects.size())
        m_kInternalObjects[index] = name;
}

// Adds the model's interior nodes, and its parts', to every dynamic effect attached to the model, and takes them
// out again when the effect leaves.
class ZrBuildingEntity::EffectListener : public ZrSceneObject::EffectAttachmentListener
{
public:
    void OnEffectAttached(ZrEffect* effect, ZrSceneObject* object) override { Apply(effect, object, true); }
    void OnEffectDetached(ZrEffect* effect, ZrSceneObject* object) override { Apply(effect, object, false); }

private:
    static void Apply(ZrEffect* effect, ZrSceneObject* object, bool attach)
    {
        auto* dynamic = effect && ZrRttiClass::IsKindOf(effect->GetRtti(), ZrDynamicEffect::GetStaticRtti())
                            ? static_cast<ZrDynamicEffect*>(effect)
                            : nullptr;
        EnDynamicEffect* engine = dynamic ? dynamic->GetEngineEffect() : nullptr;
        ZrBuildingModel* model = object && ZrRttiClass::IsKindOf(object->GetRtti(), ZrBuildingModel::GetStaticRtti())
                                     ? static_cast<ZrBuildingModel*>(object)
                                     : nullptr;
        if (!engine || !model)
            return;
        auto apply = [engine, attach](EnNode* node) {
            if (!node)
                return;
            if (attach)
                engine->AttachAffectedNode(node);
            else
                engine->DetachAffectedNode(node);
        };
        for (u32 i = 0; i < model->GetInteriorNodeCount(); ++i)
            apply(model->GetInteriorNode(i));
        for (u32 i = 0; i < model->GetPartCount(); ++i)
            apply(model->GetPart(i)->GetInteriorNode());
    }
};

ZrBuildingEntity::ZrBuildingEntity() : m_pEffectListener(new EffectListener()) {}

ZrBuildingEntity::~ZrBuildingEntity()
{
    if (ZrBuildingModel* model = GetBuildingModel())
        model->UnregisterEffectAttachmentListener(m_pEffectListener.get());
}

bool ZrBuildingEntity::SetSceneObject(ZrSceneObject* object)
{
    ZrBuildingModel* before = GetBuildingModel();
    if (before)
        before->UnregisterEffectAttachmentListener(m_pEffectListener.get());
    const bool set = ZrEntity::SetSceneObject(object);
    if (ZrBuildingModel* after = GetBuildingModel())
        after->RegisterEffectAttachmentListener(m_pEffectListener.get());
    return set;
}

bool ZrBuildingEntity::AttachToLevel()
{
    const bool attached = ZrEntity::AttachToLevel();
    // A copy: a listener may leave the list while it is told.
    for (GroupListener* listener : std::vector<GroupListener*>(m_kGroupListeners.begin(), m_kGroupListeners.end()))
        listener->OnAttached();
    return attached;
}

bool ZrBuildingEntity::DetachFromLevel(bool value)
{
    const bool detached = ZrEntity::DetachFromLevel(value);
    for (GroupListener* listener : std::vector<GroupListener*>(m_kGroupListeners.begin(), m_kGroupListeners.end()))
        listener->OnDetached(value ? 1u : 0u);
    return detached;
}

bool ZrBuildingEntity::AddGroupListener(GroupListener* listener)
{
    if (!listener || std::find(m_kGroupListeners.begin(), m_kGroupListeners.end(), listener) != m_kGroupListeners.end())
        return false;
    m_kGroupListeners.push_back(listener);
    return true;
}

bool ZrBuildingEntity::RemoveGroupListener(GroupListener* listener)
{
    const auto found = std::find(m_kGroupListeners.begin(), m_kGroupListeners.end(), listener);
    if (found == m_kGroupListeners.end())
        return false;
    m_kGroupListeners.erase(found);
    return true;
}

void ZrBuildingEntity::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrBuildingEntity::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrEntity::StreamInit(descriptor, context))
        return false;
    const Descriptor* own = descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())
                                ? static_cast<const Descriptor*>(descriptor)
                                : nullptr;
    ZrSceneObject* object = GetSceneObject();
    if (!GetBuildingModel()) {
        const ZrString8 text = ZrString8("Expected a %1, found a %2")
                                   .Arg(ZrBuildingModel::GetStaticRtti()->GetTypeName())
                                   .Arg(object ? object->GetRtti()->GetTypeName() : "nothing");
        if (context)
            context->ReportError(text);
        else
            ZR_LOG_WARNING("%s\n", text.CStr());
        return false;
    }
    {
        InternalScope scope(m_kInternalLock);
        m_kInternalObjects.clear();
    }
    ZrLinkProvider* provider = context ? context->GetLinkProvider() : nullptr;
    if (!own || !provider)
        return true;
    ZrRefPtr<ZrCallbackList> handler(new ZrCallbackList());
    handler->PushBack(new InternalLinkHandler(true, false), LINK_KIND_LINK);
    handler->PushBack(new InternalLinkHandler(true, true), LINK_KIND_LINK);
    handler->PushBack(new InternalLinkHandler(false, false), LINK_KIND_UNLINK);
    handler->PushBack(new InternalLinkHandler(false, true), LINK_KIND_UNLINK);
    ZrLinkProvider::Vector<ZrString8> names(own->m_kInternalObjects.begin(), own->m_kInternalObjects.end());
    provider->RequestLink(this, handler.Get(), names, LINK_FLAG_SCENE_INSTANCE | LINK_FLAG_LINK_GROUP);
    return true;
}

bool ZrBuildingEntity::AttachInternalObject(ZrSceneObject* object)
{
    if (!object)
        return false;
    InternalScope scope(m_kInternalLock);
    if (!m_kInternalObjects.emplace(object->m_uObjectId, ZrRefPtr<ZrSceneObject>(object)).second) {
        ZR_LOG_WARNING("%s is already attached to %s\n", object->GetDebugName().CStr(), GetDebugName().CStr());
        return false;
    }
    if (GetOpenState() == OPEN_STATE_CLOSED)
        object->SetVisibility(false, ZrBuildingConstants::GetVisibilityContext());
    return true;
}

bool ZrBuildingEntity::DetachInternalObject(ZrSceneObject* object)
{
    if (!object)
        return false;
    InternalScope scope(m_kInternalLock);
    auto found = m_kInternalObjects.find(object->m_uObjectId);
    if (found == m_kInternalObjects.end() || found->second.Get() != object) {
        ZR_LOG_WARNING("%s is not attached to %s\n", object->GetDebugName().CStr(), GetDebugName().CStr());
        return false;
    }
    ZrRefPtr<ZrSceneObject> kept = found->second;
    m_kInternalObjects.erase(found);
    object->SetVisibility(true, ZrBuildingConstants::GetVisibilityContext());
    return true;
}

bool ZrBuildingEntity::IsInternalObject(const ZrSceneObject* object) const
{
    if (!object)
        return false;
    InternalScope scope(m_kInternalLock);
    auto found = m_kInternalObjects.find(object->m_uObjectId);
    return found != m_kInternalObjects.end() && found->second.Get() == object;
}

u32 ZrBuildingEntity::GetInternalObjectCount() const
{
    InternalScope scope(m_kInternalLock);
    return u32(m_kInternalObjects.size());
}

void ZrBuildingEntity::AdoptPartComponents()
{
    for (const ZrRefPtr<ZrSceneObject>& object : CopyInternalObjects()) {
        ZrEntity* entity = object->GetEntity();
        auto* part = entity ? static_cast<ZrBuildingPartComponent*>(
                                  entity->GetComponentByRtti(ZrBuildingPartComponent::GetStaticRtti()))
                            : nullptr;
        if (part && !part->GetBuildingEntity())
            part->SetBuildingEntity(this);
    }
}

std::vector<ZrRefPtr<ZrSceneObject>> ZrBuildingEntity::CopyInternalObjects() const
{
    std::vector<ZrRefPtr<ZrSceneObject>> copy;
    InternalScope scope(m_kInternalLock);
    copy.reserve(m_kInternalObjects.size());
    for (const auto& entry : m_kInternalObjects)
        copy.push_back(entry.second);
    return copy;
}

bool ZrBuildingEntity::ForEachInternalObject(const VisibilityVisitor& visitor)
{
    for (const ZrRefPtr<ZrSceneObject>& object : CopyInternalObjects())
        object->SetVisibility(visitor.m_bVisible, visitor.m_uContext);
    return true;
}

bool ZrBuildingEntity::ForEachInternalObject(InternalObjectCallback callback, u32 user)
{
    if (!callback)
        return false;
    for (const ZrRefPtr<ZrSceneObject>& object : CopyInternalObjects()) {
        if (!callback(object.Get(), user))
            return false;
    }
    return true;
}

ZrBuildingEntity* ZrBuildingEntity::DynamicCast(ZrObject* object)
{
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), GetStaticRtti()))
        return nullptr;
    return static_cast<ZrBuildingEntity*>(object);
}

ZrBuildingEntity* ZrBuildingEntity::FindInLevel(const ZrLevel* level, const ZrString8& name)
{
    const ZrGameplayInterpreter* names = level && !name.IsEmpty() ? level->GetGameplayInterpreter() : nullptr;
    return names ? DynamicCast(names->TryGetLevelObject(ZrLabel8(name))) : nullptr;
}

ZrBuildingEntity* ZrBuildingEntity::DynamicCast(const ZrEventMessage& message)
{
    const ZrRttiGenericClass* type = message.m_kData.GetType();
    if (!message.GetData() || !type || !ZrRttiClass::IsKindOf(type, GetStaticRtti()))
        return nullptr;
    return DynamicCast(static_cast<ZrObject*>(ZrRttiClass::Convert(message.GetData(), type, ZrObject::GetStaticRtti())));
}

ZrBuildingModel* ZrBuildingEntity::GetBuildingModel() const
{
    ZrSceneObject* object = GetSceneObject();
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), ZrBuildingModel::GetStaticRtti()))
        return nullptr;
    return static_cast<ZrBuildingModel*>(object);
}

u32 ZrBuildingEntity::GetOpenState() const
{
    const ZrBuildingModel* model = GetBuildingModel();
    switch (model ? model->GetState() : ZrBuildingModel::STATE_NONE) {
    case ZrBuildingModel::STATE_OPENING:
    case ZrBuildingModel::STATE_OPENED:
        return OPEN_STATE_OPEN;
    case ZrBuildingModel::STATE_INSIDE:
        return OPEN_STATE_INSIDE;
    default:
        return OPEN_STATE_CLOSED;
    }
}

void ZrBuildingEntity::SetOpenState(u32 mode)
{
    static constexpr u32 REQUESTS[] = {ZrBuildingModel::STATE_CLOSING, ZrBuildingModel::STATE_OPENING,
                                       ZrBuildingModel::STATE_INSIDE};
    ZrBuildingModel* model = GetBuildingModel();
    if (model && mode < 3)
        model->SetRequestedState(REQUESTS[mode]);
    if (mode == OPEN_STATE_CLOSED)
        m_bClosed = true;
    else if (mode < 3)
        m_bClosed = false;
    ZrEventsManager* events = ZrEventsManager::Instance();
    ZrEventMessage message(&g_kEventGameBuildingStateChangedEvent, this);
    message.SetParameter(mode);
    if (!events || !events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}
