// ZrPlaceComponent: the place of a person.
#include "world/ZrPlaceComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlaceComponent, "ZrPlaceComponent", ZrEntityComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPlaceComponent, 6, nullptr)

ZrPlaceComponent::~ZrPlaceComponent()
{
    if (m_bPlaceSet) {
        ZR_LOG_WARNING("%s", "Destroying place component that has a place set - unset forced\n");
        UnsetPlace();
    }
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
    return true;
}

bool ZrPlaceComponent::UnsetPlace()
{
    if (m_bPlaceSet) {
        m_pPlace = nullptr;
        m_bPlaceSet = false;
        ++m_uChanges;
    }
    return true;
}
