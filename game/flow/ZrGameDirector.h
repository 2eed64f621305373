// ZrGameDirector: the director that owns the people of a level: it keeps them by label and by group, activates
// and deactivates them and tells its listeners. Creation from description files, places and spawners come with
// the game flow's own step.
#pragma once

#include "ai/ZrDirector.h"
#include "core/ZrDelegateList.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"

#include <map>
#include <vector>

class ZrEntity;

class ZrGameDirector : public ZrDirector
{
public:
    ZrGameDirector();
    ~ZrGameDirector() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The director's name: how the level's components find it.
    static ZrGameDirector* FindInLevel(const ZrComponentsTarget* level);

    // Registers the entity under its label with its group labels, inactive; false for null or a label taken.
    bool RegisterEntity(ZrEntity* entity, const std::vector<ZrLabel8>& groups);
    // Nothing for an active entity; an unknown label logs "Error activating an entity".
    void ActivateEntity(ZrEntity* entity, bool startRunning);
    // Invokes the entity-deactivated delegates with the entity; one that is not active logs and changes nothing.
    void DeactivateEntity(ZrEntity* entity);
    bool IsActive(const ZrEntity* entity) const;
    // The registered (includeInactive) or active entities of the group, in label order.
    void GetEntitiesInGroup(ZrLabel8 group, std::vector<ZrEntity*>& out, bool includeInactive = false) const;
    // The active ones, as the career managers ask for them.
    void GetEntitiesByGroup(ZrLabel8 group, std::vector<ZrEntity*>& out) const { GetEntitiesInGroup(group, out); }
    ZrEntity* GetEntity(ZrLabel8 label) const;

    // Posts the initialised event and sets the flag.
    void Initialise();
    bool IsInitialised() const { return m_bInitialised; }

    // Delegates of FunctionPointers2 form, called with (entity, null).
    ZrDelegateList m_kOnEntityActivated;
    ZrDelegateList m_kOnEntityDeactivated;

private:
    struct Registered
    {
        ZrRefPtr<ZrEntity> m_kEntity;
        std::vector<ZrLabel8> m_kGroups;
        bool m_bActive = false;
    };

    bool m_bInitialised = false;
    // Keyed by the label value.
    std::map<u32, Registered> m_kCreatedEntities;
};
