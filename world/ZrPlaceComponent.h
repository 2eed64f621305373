// ZrPlaceComponent: where a person of the club world is (a building, or nowhere in particular). Code asks for it
// with GetOrCreateComponent. Its least form keeps the place; the registration under the level's places and the
// hierarchy of places come with the club-world agents that read them.
#pragma once

#include "scene/ZrComponent.h"

class ZrObject;

class ZrPlaceComponent : public ZrEntityComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrPlaceComponent() = default;
    ~ZrPlaceComponent() override;

    // The entity's place component, attached on first request; null (logged) when it cannot be attached. The
    // entity keeps the component.
    static ZrPlaceComponent* GetOrCreateComponent(ZrComponentsTarget* entity);
    // Always true; the same place twice changes nothing.
    bool SetPlace(ZrObject* place);
    bool UnsetPlace();
    ZrObject* GetPlace() const { return m_pPlace; }
    bool IsPlaceSet() const { return m_bPlaceSet; }
    u32 GetChangeCount() const { return m_uChanges; }

private:
    // Not counted: the place outlives the people in it.
    ZrObject* m_pPlace = nullptr;
    bool m_bPlaceSet = false;
    u32 m_uChanges = 0;
};
