// ZrComponent: default hooks, the owner steps, level registration and the reflection of the component classes.
#include "scene/ZrComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrLevel.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneClassIndex.h"

namespace
{
// Creatable classes cannot be copied or assigned through their descriptor; abstract ones cannot be created either.
constexpr u16 FLAGS_CREATABLE = 6;
constexpr u16 FLAGS_ABSTRACT = 7;

void BuildInteractiveObject(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrInteractiveObject, &ZrInteractiveObject::ReceiveLabel>(type, "ReceiveLabelEvent");
}

void BuildComponent(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrComponent, &ZrComponent::IsRunning>(type, "IsRunning");
    ZrRttiRegisterMethod<ZrComponent, &ZrComponent::SetRunning>(type, "SetRunning");
    ZrRttiRegisterMethod<ZrComponent, &ZrComponent::IsPreUpdateEnabled>(type, "IsPreUpdateEnabled");
    ZrRttiRegisterMethod<ZrComponent, &ZrComponent::SetPreUpdateEnabled>(type, "SetPreUpdateEnabled");
}

void BuildLevelComponent(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrLevelComponent, &ZrLevelComponent::GetLevel>(type, "GetLevel");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInteractiveObject, "ZrInteractiveObject", ZrObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrInteractiveObject, FLAGS_CREATABLE, BuildInteractiveObject)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrComponent, "ZrComponent", ZrObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrComponent,
                             FLAGS_ABSTRACT, BuildComponent)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEntityComponent, "ZrEntityComponent", ZrComponent, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrEntityComponent, FLAGS_ABSTRACT, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrLevelComponent, "ZrLevelComponent", ZrComponent, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrLevelComponent, FLAGS_ABSTRACT, BuildLevelComponent)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrActivityComponent, "ZrActivityComponent", ZrComponent, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrActivityComponent, FLAGS_CREATABLE, nullptr)

bool ZrInteractiveObject::ReceiveLabelEvent(const ZrLabelEvent&)
{
    return false;
}

bool ZrInteractiveObject::ReceiveLabel(ZrLabel8 label)
{
    ZrLabelEvent event(label);
    return ReceiveLabelEvent(event);
}

void ZrComponent::Update(ZrUpdateContext&) {}
void ZrComponent::PreUpdate(ZrUpdateContext&) {}

bool ZrComponent::OnActivate()
{
    return true;
}

bool ZrComponent::OnDeactivate(bool)
{
    return true;
}

bool ZrComponent::OnTargetAttach()
{
    return true;
}

bool ZrComponent::OnTargetDetach(bool)
{
    return true;
}

void ZrComponent::SetRunning(bool running)
{
    if (running == m_bRunning)
        return;
    const bool before = NeedsUpdatePass();
    m_bRunning = running;
    if (m_pOwner && before != NeedsUpdatePass())
        m_pOwner->CountUpdatingComponent(!before);
}

void ZrComponent::SetHasUpdateWork(bool work)
{
    if (work == m_bHasUpdateWork)
        return;
    const bool before = NeedsUpdatePass();
    m_bHasUpdateWork = work;
    if (m_pOwner && before != NeedsUpdatePass())
        m_pOwner->CountUpdatingComponent(!before);
}

bool ZrComponent::AttachToTarget(ZrComponentsTarget* target)
{
    m_pOwner = target;
    if (m_pOwner && NeedsUpdatePass())
        m_pOwner->CountUpdatingComponent(true);
    return OnTargetAttach();
}

bool ZrComponent::DetachFromTarget(bool bulk)
{
    bool detached = OnTargetDetach(bulk);
    if (m_pOwner && NeedsUpdatePass())
        m_pOwner->CountUpdatingComponent(false);
    m_pOwner = nullptr;
    return detached;
}

bool ZrEntityComponent::OnSceneObjectChanged(ZrSceneObject*)
{
    return true;
}

bool ZrEntityComponent::OnControllerManagerChanged(ZrEngineControllerManager*)
{
    return true;
}

ZrLevel* ZrLevelComponent::GetLevel() const
{
    ZrComponentsTarget* owner = GetOwner();
    if (!owner || !ZrRttiClass::IsKindOf(owner->GetRtti(), ZrLevel::GetStaticRtti()))
        return nullptr;
    return static_cast<ZrLevel*>(owner);
}

bool ZrLevelComponent::OnTargetAttach()
{
    if (ZrLevel* level = GetLevel())
        level->GetGameplayInterpreter()->RegisterObject(this, nullptr);
    return true;
}

bool ZrLevelComponent::OnTargetDetach(bool)
{
    if (ZrLevel* level = GetLevel())
        level->GetGameplayInterpreter()->UnregisterObject(this, nullptr);
    return true;
}
