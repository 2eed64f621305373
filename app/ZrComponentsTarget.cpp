// ZrComponentsTarget: the attach and detach protocol, passes, lookups, label events and the class's reflection.
#include "app/ZrComponentsTarget.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"

namespace
{
void BuildComponentsTarget(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrComponentsTarget, &ZrComponentsTarget::GetComponentByName>(type, "GetComponentByName");
    ZrRttiRegisterMethod<ZrComponentsTarget, &ZrComponentsTarget::GetComponentByRtti>(type, "GetComponentByRtti");
}

ZrComponent* AsComponent(ZrObject* object)
{
    return static_cast<ZrComponent*>(static_cast<ZrInteractiveObject*>(object));
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrComponentsTarget, "ZrComponentsTarget", ZrObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrComponentsTarget, 6, BuildComponentsTarget)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrComponentsTarget::Descriptor, "ZrComponentsTarget::Descriptor", ZrDescriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrComponentsTarget_Descriptor, 6, nullptr)

//-----------------------------------------------------------------------------
// ZrComponentsTarget::Descriptor
//-----------------------------------------------------------------------------

bool ZrComponentsTarget::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream)) {
        ZR_LOG_ERROR("ZrComponentsTarget::Descriptor: the parent's load failed\n");
        return false;
    }
    return LoadComponentList(stream, m_kOwnComponents);
}

bool ZrComponentsTarget::Descriptor::StreamLoadReference(ZrGameStream& stream)
{
    return ZrDescriptor::StreamLoadReference(stream) && LoadComponentList(stream, m_kAddedComponents);
}

bool ZrComponentsTarget::Descriptor::StreamSave(ZrGameStream& stream)
{
    return ZrDescriptor::StreamSave(stream) && SaveComponentList(stream, m_kOwnComponents);
}

bool ZrComponentsTarget::Descriptor::StreamSaveReference(ZrGameStream& stream)
{
    return ZrDescriptor::StreamSaveReference(stream) && SaveComponentList(stream, m_kAddedComponents);
}

bool ZrComponentsTarget::Descriptor::LoadComponentList(ZrGameStream& stream, ComponentList& list)
{
    ZrXmlNode* components = stream.GetCurrentLoadNode()->FindChild(ZrSceneNames::NAME_COMPONENTS);
    if (!components)
        return true;
    for (u32 i = components->GetChildCount(); i-- > 0;) {
        ZrXmlNode* child = components->GetChild(i);
        if (!stream.CheckNodeName(child, ZrSceneNames::NAME_COMPONENT))
            return false;
        ZrRefPtr<ZrObject> object =
            stream.LoadObject(child, ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH, ZrComponent::GetStaticRtti(),
                              nullptr);
        if (!object)
            return false;
        list.push_back(ZrRefPtr<ZrComponent>(AsComponent(object.Get())));
    }
    return true;
}

bool ZrComponentsTarget::Descriptor::SaveComponentList(ZrGameStream& stream, const ComponentList& list)
{
    if (list.empty())
        return true;
    ZrRefPtr<ZrXmlNode> components = stream.GetCurrentSaveNode()->AddChild(ZrSceneNames::NAME_COMPONENTS);
    stream.PushSaveNode(components.Get());
    bool saved = true;
    for (const ZrRefPtr<ZrComponent>& component : list) {
        ZrRefPtr<ZrXmlNode> child = components->AddChild(ZrSceneNames::NAME_COMPONENT);
        if (!stream.SaveObject(child.Get(), component.Get(), ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH)) {
            saved = false;
            break;
        }
    }
    stream.PopSaveNode();
    return saved;
}

//-----------------------------------------------------------------------------
// ZrComponentsTarget
//-----------------------------------------------------------------------------

ZrComponentsTarget::~ZrComponentsTarget()
{
    // Components that outlive their target (another holder keeps them) must not keep pointing at it.
    for (u32 i = 0; i < m_kComponents.GetMainCount(); ++i) {
        ZrComponent* component = AsComponent(m_kComponents.GetMainEntry(i).m_pObject);
        if (component->m_pOwner == this)
            component->m_pOwner = nullptr;
    }
    for (u32 i = 0; i < m_kComponents.GetPendingCount(); ++i) {
        ZrComponent* component = AsComponent(m_kComponents.GetPendingEntry(i).m_pObject);
        if (component->m_pOwner == this)
            component->m_pOwner = nullptr;
    }
}

bool ZrComponentsTarget::Shutdown(bool bulk)
{
    DetachAllComponents(false);
    return ZrInteractiveObject::Shutdown(bulk);
}

bool ZrComponentsTarget::Initialize(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!descriptor || !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        return false;
    const Descriptor* own = static_cast<const Descriptor*>(descriptor);
    for (const Descriptor::ComponentList* list : {&own->m_kOwnComponents, &own->m_kAddedComponents}) {
        for (const ZrRefPtr<ZrComponent>& component : *list) {
            if (!AttachComponent(component.Get(), 0))
                return false;
        }
    }
    return ZrInteractiveObject::Initialize(descriptor, context);
}

void ZrComponentsTarget::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrComponentsTarget::ReceiveLabelEvent(const ZrLabelEvent& event)
{
    for (u32 i = 0; i < m_kComponents.GetMainCount(); ++i) {
        const ZrPriorityCollection::Entry& entry = m_kComponents.GetMainEntry(i);
        if (entry.IsLive())
            AsComponent(entry.m_pObject)->ReceiveLabelEvent(event);
    }
    return true;
}

bool ZrComponentsTarget::AttachComponent(ZrComponent* component, u32 priority)
{
    ZR_ASSERT(component != nullptr);
    ZrComponentsTarget* owner = component->GetOwner();
    if (owner == this) {
        ZR_LOG_WARNING("%s is already attached to %s. Skipped\n", component->GetDebugName().CStr(),
                       GetDebugName().CStr());
        return true;
    }
    if (owner) {
        ZR_LOG_ERROR("Cannot attach %s to %s because it is already attached to %s\n", component->GetDebugName().CStr(),
                     GetDebugName().CStr(), owner->GetDebugName().CStr());
        return false;
    }
    // A component detached earlier and not yet dropped by a pass (swapped out and back within a frame, or within
    // the pass that runs the swap) takes its old entry again.
    if (!m_kComponents.Revive(component, priority) && !m_kComponents.Add(component, priority)) {
        ZR_LOG_ERROR("Cannot attach %s to %s\n", component->GetDebugName().CStr(), GetDebugName().CStr());
        return false;
    }
    if (!component->AttachToTarget(this)) {
        ZR_LOG_ERROR("The %s of %s failed its initialization\n", component->GetDebugName().CStr(),
                     GetDebugName().CStr());
        DetachComponent(component);
        return false;
    }
    return true;
}

bool ZrComponentsTarget::DetachComponent(ZrComponent* component)
{
    ZR_ASSERT(component != nullptr);
    if (component->GetOwner() != this) {
        ZR_LOG_WARNING("%s is not attached to %s. Skipped\n", component->GetDebugName().CStr(), GetDebugName().CStr());
        return true;
    }
    // The collection keeps its reference until a pass drops the entry, so the component lives through its hook.
    bool detached = component->DetachFromTarget(false);
    if (detached && m_kComponents.Remove(component))
        return true;
    m_bUnownedLiveEntries = true;
    ZR_LOG_ERROR("Cannot detach %s from %s\n", component->GetDebugName().CStr(), GetDebugName().CStr());
    return false;
}

void ZrComponentsTarget::DetachAllComponents(bool bulk)
{
    u32 count = m_kComponents.GetMainCount();
    for (u32 i = 0; i < count && i < m_kComponents.GetMainCount(); ++i) {
        const ZrPriorityCollection::Entry& entry = m_kComponents.GetMainEntry(i);
        ZrComponent* component = AsComponent(entry.m_pObject);
        // An entry whose hook once refused stays live without an owner; its component may belong to another target
        // by now, which must keep it.
        if (!entry.IsLive() || component->GetOwner() != this)
            continue;
        if (!component->DetachFromTarget(bulk))
            ZR_LOG_ERROR("Cannot detach %s from %s\n", component->GetDebugName().CStr(), GetDebugName().CStr());
    }
    m_kComponents.ClearMain();
}

void ZrComponentsTarget::CountUpdatingComponent(bool added)
{
    if (added) {
        ++m_uUpdatingComponents;
    } else {
        ZR_ASSERT(m_uUpdatingComponents > 0);
        if (m_uUpdatingComponents > 0)
            --m_uUpdatingComponents;
    }
}

void ZrComponentsTarget::UpdateComponents(ZrUpdateContext& context)
{
    // Most agents' and plain entities' components have no per-frame work: their pass would call nothing.
    if (m_uUpdatingComponents == 0 && !m_bUnownedLiveEntries && !m_kComponents.HasPassWork())
        return;
    m_kComponents.ForEachLive([&context](ZrObject* object) {
        ZrComponent* component = AsComponent(object);
        if (component->m_bRunning)
            component->Update(context);
    });
}

void ZrComponentsTarget::PreUpdateComponents(ZrUpdateContext& context)
{
    for (u32 i = 0; i < m_kComponents.GetMainCount(); ++i) {
        const ZrPriorityCollection::Entry& entry = m_kComponents.GetMainEntry(i);
        ZrComponent* component = AsComponent(entry.m_pObject);
        if (entry.IsLive() && component->m_bRunning && component->m_bPreUpdateEnabled)
            component->PreUpdate(context);
    }
}

ZrComponent* ZrComponentsTarget::GetComponentByName(const ZrString8& name) const
{
    ZrObject* object = m_kComponents.FindByName(name);
    return object ? AsComponent(object) : nullptr;
}

ZrComponent* ZrComponentsTarget::GetComponentByRtti(ZrRttiClass* type) const
{
    ZrObject* object = FindInComponentArray(m_kComponents, type);
    return object ? AsComponent(object) : nullptr;
}

ZrObject* ZrComponentsTarget::FindInComponentArray(const ZrPriorityCollection& collection,
                                                   const ZrRttiGenericClass* type)
{
    auto matches = [type](const ZrPriorityCollection::Entry& entry) {
        return entry.IsLive() && entry.m_pObject && ZrRttiClass::IsKindOf(entry.m_pObject->GetRtti(), type);
    };
    for (u32 i = 0; i < collection.GetMainCount(); ++i) {
        if (matches(collection.GetMainEntry(i)))
            return collection.GetMainEntry(i).m_pObject;
    }
    for (u32 i = 0; i < collection.GetPendingCount(); ++i) {
        if (matches(collection.GetPendingEntry(i)))
            return collection.GetPendingEntry(i).m_pObject;
    }
    return nullptr;
}
