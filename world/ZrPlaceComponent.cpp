// ZrPlaceComponent: the place of a person.
#include "world/ZrPlaceComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "game/flow/ZrLevelGroup.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlaceComponent, "ZrPlaceComponent", ZrEntityComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPlaceComponent, 6, nullptr)

ZrPlaceComponent::~ZrPlaceComponent()
{
    if (m_bPlaceSet) {
        ZR_LOG_WARNING("%s", "Destroying place component that has a place set - unset forced\n");
        UnsetPlace();
        if (m_bPlaceSet)
            ZR_LOG_ERROR("%s", "Forced ZrPlaceComponent::UnsetPlace failed\n");
    }
    // No owner is left to find the level by: the group the entity was registered with lets it go.
    if (m_pRegisteredGroup && m_pRegisteredPlace && GetOwner())
        m_pRegisteredGroup->RemoveGroup(m_pRegisteredPlace, static_cast<ZrObject*>(GetOwner()));
}

ZrLevelGroup* ZrPlaceComponent::FindLevelGroup() const
{
    const ZrEntity* entity = ZrRttiKindCast<ZrEntity>(GetOwner());
    const ZrActivity* activity = entity ? entity->GetActivity() : nullptr;
    ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    return level ? ZrRttiKindCast<ZrLevelGroup>(level->GetComponentByRtti(ZrLevelGroup::GetStaticRtti())) : nullptr;
}

void ZrPlaceComponent::UpdateRegistration()
{
    ZrLevelGroup* group = FindLevelGroup();
    // A place of none names nothing to register under.
    const bool want = group && m_bPlaceSet && m_pPlace;
    const bool registered = m_pRegisteredGroup != nullptr;
    if (registered == want && m_pRegisteredGroup == (want ? group : nullptr) &&
        m_pRegisteredPlace == (want ? m_pPlace : nullptr))
        return;
    auto* owner = static_cast<ZrObject*>(GetOwner());
    if (registered && owner)
        m_pRegisteredGroup->RemoveGroup(m_pRegisteredPlace, owner);
    m_pRegisteredGroup = nullptr;
    m_pRegisteredPlace = nullptr;
    if (want && owner && group->AddGroup(m_pPlace, owner)) {
        m_pRegisteredGroup = group;
        m_pRegisteredPlace = m_pPlace;
    }
}

bool ZrPlaceComponent::OnTargetAttach()
{
    if (!ZrEntityComponent::OnTargetAttach())
        return false;
    UpdateRegistration();
    return true;
}

bool ZrPlaceComponent::OnActivate()
{
    if (!ZrEntityComponent::OnActivate())
        return false;
    UpdateRegistration();
    return true;
}

bool ZrPlaceComponent::OnTargetDetach(bool bulk)
{
    if (!ZrEntityComponent::OnTargetDetach(bulk))
        return false;
    UnsetPlace();
    // The owner goes with the detach: whatever is still registered is let go now.
    if (m_pRegisteredGroup && m_pRegisteredPlace && GetOwner())
        m_pRegisteredGroup->RemoveGroup(m_pRegisteredPlace, static_cast<ZrObject*>(GetOwner()));
    m_pRegisteredGroup = nullptr;
    m_pRegisteredPlace = nullptr;
    return true;
}

ZrPlaceComponent* ZrPlaceComponent::GetOrCreateComponent(ZrComponentsTarget* entity)
{
    if (!entity)
        return nullptr;
    if (auto* found = static_cast<ZrPlaceComponent*>(entity->GetComponentByRtti(GetStaticRtti())))
        return found;
    ZrRefPtr<ZrPlaceComponent> component(new ZrPlaceComponent());
    if (!entity->AttachComponent(component.Get())) {
        ZR_LOG_ERROR("GetOrCreateComponent error - Could not attach place component to \"%s\"\n",
                     entity->GetDebugName().CStr());
        return nullptr;
    }
    return component.Get();
}

bool ZrPlaceComponent::SetPlace(ZrObject* place)
{
    if (m_bPlaceSet && m_pPlace == place)
        return true;
    m_pPlace = place;
    m_bPlaceSet = true;
    ++m_uChanges;
    UpdateRegistration();
    return true;
}

bool ZrPlaceComponent::UnsetPlace()
{
    if (m_bPlaceSet) {
        m_pPlace = nullptr;
        m_bPlaceSet = false;
        ++m_uChanges;
        UpdateRegistration();
    }
    return true;
}
