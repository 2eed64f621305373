// ZrPlaceComponent: where a person of the club world is (a building, or nowhere in particular), and the entity's
// registration under that place with the level's group of places, kept whenever the place changes or the component
// is attached or activated: the entity is registered exactly when its level has a ZrLevelGroup and a place is set.
// Code asks for it with GetOrCreateComponent. The hierarchy of places comes with the club-world agents.
#pragma once

#include "scene/ZrComponent.h"

class ZrLevelGroup;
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
    // Where the entity is registered; null when it is not.
    ZrLevelGroup* GetRegisteredGroup() const { return m_pRegisteredGroup; }
    ZrObject* GetRegisteredPlace() const { return m_pRegisteredPlace; }

    bool OnTargetAttach() override;
    bool OnActivate() override;
    // The base's detach, then the place unset.
    bool OnTargetDetach(bool bulk) override;

private:
    // Unregisters from the old group and place first, then registers where the invariant wants.
    void UpdateRegistration();
    ZrLevelGroup* FindLevelGroup() const;

    // Not counted: the level owns its group, and unregistering comes before either goes.
    ZrLevelGroup* m_pRegisteredGroup = nullptr;
    ZrObject* m_pRegisteredPlace = nullptr;
    // Not counted: the place outlives the people in it.
    ZrObject* m_pPlace = nullptr;
    bool m_bPlaceSet = false;
    u32 m_uChanges = 0;
};
