// ZrScheduledEventInfoScriptedComponent: the reflection and the runs of the component and manager event kinds.
#include "world/ZrScheduledEventInfoScriptedComponent.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/managers/ZrScheduledEventManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrComponent.h"
#include "scene/ZrGameplayInterpreter.h"

namespace
{
constexpr u16 SCRIPTED_EVENT_FLAGS = 6;

void BuildComponentEvent(ZrRttiGenericClass* type)
{
    ZrRegisterEventLabelField(type, "m_kComponentLabel", &ZrScheduledEventInfoScriptedComponent::m_kComponentLabel);
}

// The level whose scheduled event manager runs its events; null outside a run or for another owner.
ZrLevel* RunningLevel()
{
    ZrComponentsTarget* owner = ZrScheduledEventInformation::GetRunOwner();
    if (!owner || !ZrRttiClass::IsKindOf(owner->GetRtti(), ZrLevel::GetStaticRtti()))
        return nullptr;
    return static_cast<ZrLevel*>(owner);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrScheduledEventInfoScriptedComponent, "ZrScheduledEventInfoScriptedComponent",
                             ZrScheduledEventInfoScripted, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrScheduledEventInfoScriptedComponent, SCRIPTED_EVENT_FLAGS,
                             BuildComponentEvent)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrScheduledEventInfoScriptedManager, "ZrScheduledEventInfoScriptedManager",
                             ZrScheduledEventInfoScripted, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrScheduledEventInfoScriptedManager, SCRIPTED_EVENT_FLAGS, nullptr)

bool ZrScheduledEventInfoScriptedComponent::Trigger()
{
    ZrObject* component = nullptr;
    if (ZrLevel* level = RunningLevel()) {
        ZrObject* found = level->GetGameplayInterpreter()->GetLevelObject(m_kComponentLabel);
        if (found && ZrRttiClass::IsKindOf(found->GetRtti(), ZrComponent::GetStaticRtti()))
            component = found;
    }
    return CallObjectFunction(m_strScriptName, m_strScriptFunction, component, ZrComponent::GetStaticRtti(), m_Date);
}

bool ZrScheduledEventInfoScriptedManager::Trigger()
{
    ZrLevel* level = RunningLevel();
    ZrObject* manager = level ? ZrComponentsTarget::FindInComponentArray(level->GetComponents(),
                                                                         ZrScheduledEventManager::GetStaticRtti())
                              : nullptr;
    return CallObjectFunction(m_strScriptName, m_strScriptFunction, manager, ZrScheduledEventManager::GetStaticRtti(),
                              m_Date);
}
