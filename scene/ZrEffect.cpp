// ZrEffect: the scene objects an effect affects, kept in step with their own effect sets.
#include "scene/ZrEffect.h"

#include "app/ZrEntity.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrCallbackList.h"
#include "scene/ZrModel.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneNames.h"

#include <algorithm>

namespace
{
void BuildEffectDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrEffect::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetAffected>(type, "Prop_GetAffected");
    ZrRttiRegisterMethod<D, &D::Prop_SetAffected>(type, "Prop_SetAffected");
    ZrRttiRegisterMethod<D, &D::Prop_GetNumAffected>(type, "Prop_GetNumAffected");
    ZrRttiRegisterMethod<D, &D::Prop_SetNumAffected>(type, "Prop_SetNumAffected");
}
// Links an affected name to the effect, or unlinks it.
class AffectedHandler : public ZrAbstractHandler
{
public:
    explicit AffectedHandler(bool link) : m_bLink(link) {}
    bool Handle(uintptr_t requester, uintptr_t target) override
    {
        ZrObject* owner = reinterpret_cast<ZrObject*>(requester);
        ZrRttiVirtualObject* object = reinterpret_cast<ZrRttiVirtualObject*>(target);
        if (!owner || !object || !ZrRttiClass::IsKindOf(owner->GetRtti(), ZrEffect::GetStaticRtti()))
            return false;
        ZrEffect* effect = static_cast<ZrEffect*>(owner);
        ZrRttiVirtualClass* type = object->GetRtti();
        if (ZrRttiClass::IsKindOf(type, ZrEntity::GetStaticRtti())) {
            ZrSceneObject* sceneObject = static_cast<ZrEntity*>(static_cast<ZrObject*>(object))->GetSceneObject();
            return sceneObject && Apply(effect, sceneObject);
        }
        // A target volume is accepted and ignored.
        if (ZrRttiClass::IsKindOf(type, ZrTargetVolume::GetStaticRtti()))
            return true;
        if (ZrRttiClass::IsKindOf(type, ZrSceneObject::GetStaticRtti()))
            return Apply(effect, static_cast<ZrSceneObject*>(static_cast<ZrObject*>(object)));
        if (ZrRttiClass::IsKindOf(type, ZrSceneGraphNode::GetStaticRtti())) {
            ZrSceneGraphNode* node = static_cast<ZrSceneGraphNode*>(object);
            return m_bLink ? effect->AttachAffectedNode(node) : effect->DetachAffectedNode(node);
        }
        // Anything else links as a success that does nothing, and cannot be unlinked.
        return m_bLink;
    }

private:
    bool Apply(ZrEffect* effect, ZrSceneObject* object)
    {
        return m_bLink ? effect->AttachAffectedObject(object) : effect->DetachAffectedObject(object);
    }

    bool m_bLink;
};
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEffect, "ZrEffect", ZrSceneObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrEffect, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEffect::Descriptor, "ZrEffect::Descriptor", ZrSceneObject::Descriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrEffect_Descriptor, 6, BuildEffectDescriptor)

bool ZrEffect::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrSceneObject::Descriptor::StreamLoad(stream))
        return false;
    m_aAffected.clear();
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    u32 index = 0;
    while (ZrXmlNode* child = node->FindChild(ZrSceneNames::NAME_AFFECTED, &index)) {
        ZrString16 id;
        if (!stream.ReadRequiredAttribute(child, ZrSceneNames::NAME_ID, id))
            return false;
        m_aAffected.push_back(ZrToUtf8(id));
    }
    return true;
}

bool ZrEffect::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrSceneObject::Descriptor::StreamSave(stream))
        return false;
    for (const ZrString8& name : m_aAffected) {
        ZrRefPtr<ZrXmlNode> child = stream.GetCurrentSaveNode()->AddChild(ZrSceneNames::NAME_AFFECTED);
        ZrGameStream::WriteStringAttribute(child.Get(), ZrSceneNames::NAME_ID, name);
    }
    return true;
}

ZrString8 ZrEffect::Descriptor::Prop_GetAffected(u32 index) const
{
    return index < m_aAffected.size() ? m_aAffected[index] : ZrString8();
}

void ZrEffect::Descriptor::Prop_SetAffected(const ZrString8& name, u32 index)
{
    if (index < m_aAffected.size())
        m_aAffected[index] = name;
}

ZrEffect::ZrEffect() = default;

void ZrEffect::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrEffect::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    // An entity initialises its scene object before the scene does: the second call must not ask for the affected
    // names again (each would then link twice, and the level's load fail).
    if (IsInitializedFrom(descriptor))
        return true;
    if (!ZrSceneObject::StreamInit(descriptor, context))
        return false;
    if (!descriptor || !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        return true;
    DetachAllAffected();
    const Descriptor* own = static_cast<const Descriptor*>(descriptor);
    ZrLinkProvider* provider = context ? context->GetLinkProvider() : nullptr;
    if (!provider || own->m_aAffected.empty())
        return true;
    ZrRefPtr<ZrCallbackList> handler(new ZrCallbackList());
    handler->PushBack(new AffectedHandler(true), LINK_KIND_LINK);
    handler->PushBack(new AffectedHandler(false), LINK_KIND_UNLINK);
    ZrLinkProvider::Vector<ZrString8> names(own->m_aAffected.begin(), own->m_aAffected.end());
    // A scene instance passes the handler to its link group: the effect then reaches whatever the instance switches
    // in, also long after the level linked its names (an upgrade's piece, a building's activity).
    provider->RequestLink(this, handler.Get(), names, LINK_FLAG_SCENE_INSTANCE);
    return true;
}

ZrEffect::~ZrEffect()
{
    DetachAllAffected();
}

ZrRecursiveLock* ZrEffect::s_pLock = nullptr;

void ZrEffect::CreateStatic()
{
    if (!s_pLock)
        s_pLock = new ZrRecursiveLock();
}

void ZrEffect::DestroyStatic()
{
    delete s_pLock;
    s_pLock = nullptr;
}

void ZrEffect::EnterLock()
{
    if (s_pLock)
        s_pLock->Enter();
}

void ZrEffect::LeaveLock()
{
    if (s_pLock)
        s_pLock->Leave();
}

bool ZrEffect::IsAffectedObject(const ZrSceneObject* object) const
{
    if (!object)
        return false;
    LockScope lock;
    auto found = m_kObjects.find(object->m_uObjectId);
    return found != m_kObjects.end() && found->second == object;
}

u32 ZrEffect::GetAffectedObjectCount() const
{
    LockScope lock;
    return u32(m_kObjects.size());
}

bool ZrEffect::AttachAffectedObject(ZrSceneObject* object)
{
    if (!object)
        return false;
    if (object == this) {
        ZR_LOG_WARNING("Cannot attach %s to himself\n", GetDebugName().CStr());
        return false;
    }
    LockScope lock;
    if (m_kObjects.count(object->m_uObjectId)) {
        ZR_LOG_WARNING("%s is already attached to %s\n", object->GetDebugName().CStr(), GetDebugName().CStr());
        return false;
    }
    if (!object->AttachEffect(this)) {
        // The object recorded the effect before refusing: both sides forget it, so neither keeps a stale pointer.
        if (object->HasEffect(this))
            object->DetachEffect(this, false);
        return false;
    }
    m_kObjects.emplace(object->m_uObjectId, object);
    return true;
}

bool ZrEffect::DetachAffectedObject(ZrSceneObject* object)
{
    if (!object)
        return false;
    if (object == this) {
        ZR_LOG_WARNING("Cannot detach %s to himself\n", GetDebugName().CStr());
        return false;
    }
    LockScope lock;
    auto found = m_kObjects.find(object->m_uObjectId);
    if (found == m_kObjects.end()) {
        ZR_LOG_WARNING("%s is not attached to %s\n", object->GetDebugName().CStr(), GetDebugName().CStr());
        return false;
    }
    if (!object->DetachEffect(this, false))
        return false;
    m_kObjects.erase(object->m_uObjectId);
    return true;
}

void ZrEffect::DetachAllAffected()
{
    LockScope lock;
    // Each object forgets the effect; the set is emptied whatever an object answers.
    std::unordered_map<u32, ZrSceneObject*> objects;
    objects.swap(m_kObjects);
    for (auto& entry : objects)
        entry.second->DetachEffect(this, false);
}
