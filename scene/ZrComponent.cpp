// ZrComponent: default hooks, the owner steps, level registration and the reflection of the component classes.
#include "scene/ZrComponent.h"

#include "app/ZrLevel.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneClassIndex.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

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

namespace
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ZR_COMPONENT_READS_UPDATE_SLOT 1
// The Itanium C++ ABI: a pointer to a virtual member holds one plus the byte offset of its slot in the virtual
// table, and an object's table holds the final overrider in that slot.
void* ReadUpdateSlot(const ZrComponent* component)
{
    using Method = void (ZrComponent::*)(ZrUpdateContext&);
    struct Raw
    {
        uintptr_t m_uPointer;
        ptrdiff_t m_iAdjustment;
    };
    static_assert(sizeof(Method) == sizeof(Raw), "a pointer to member is two words");
    Method method = &ZrComponent::Update;
    Raw raw;
    std::memcpy(&raw, &method, sizeof(raw));
    if (!(raw.m_uPointer & 1u))
        return nullptr;
    void* const* table = nullptr;
    std::memcpy(&table, static_cast<const void*>(component), sizeof(table));
    return table[(raw.m_uPointer - 1u) / sizeof(void*)];
}

// This class's own Update, as its table holds it.
void* s_pBaseUpdate = nullptr;
#endif
} // namespace

ZrComponent::ZrComponent()
{
#ifdef ZR_COMPONENT_READS_UPDATE_SLOT
    // While this constructor runs, the object's table is this class's.
    static const bool s_bRead = (s_pBaseUpdate = ReadUpdateSlot(this), true);
    (void)s_bRead;
#endif
}

bool ZrComponent::OverridesUpdate() const
{
#ifdef ZR_COMPONENT_READS_UPDATE_SLOT
    void* slot = ReadUpdateSlot(this);
    return !slot || !s_pBaseUpdate || slot != s_pBaseUpdate;
#else
    // Elsewhere every component counts as updating, as before.
    return true;
#endif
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

bool ZrComponent::AttachToTarget(ZrComponentsTarget* target)
{
    m_pOwner = target;
    return OnTargetAttach();
}

bool ZrComponent::DetachFromTarget(bool bulk)
{
    bool detached = OnTargetDetach(bulk);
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
