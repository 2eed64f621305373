// ZrAiAgentEntity: a person of the club world driven by the agents' AI (staff, journalists, supporters): an entity
// with its AI group labels ("Press", "Journalist", "Supporters", ...), which the directors ask it about, and its
// planners in its gomap component; its behaviour lives in its person AI component.
#pragma once

#include "app/ZrEntity.h"
#include "core/ZrLabel.h"

#include <vector>

class ZrGomap;
class ZrGomapComponent;

class ZrAiAgentEntity : public ZrEntity
{
public:
    ZrAiAgentEntity() = default;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The object when its class is ZrAiAgentEntity or derived from it, else null.
    static ZrAiAgentEntity* DynamicCast(ZrObject* object);

    bool IsInGroup(ZrLabel8 group) const;
    // Adds the label unless the agent carries it already.
    void AddGroupLabel(ZrLabel8 group);
    void RemoveGroupLabel(ZrLabel8 group);
    const std::vector<ZrLabel8>& GetGroups() const { return m_kGroups; }
    // The main gomap of the agent's gomap component; null without one.
    ZrGomap* GetGomap() const;
    ZrGomapComponent* GetGomapComponent() const;
    // The place the agent stands on; "Playground" until the agents' planner moves people between places.
    ZrLabel8 GetCurrentPlace() const { return m_kCurrentPlace; }
    void SetCurrentPlace(ZrLabel8 place) { m_kCurrentPlace = place; }

private:
    std::vector<ZrLabel8> m_kGroups;
    ZrLabel8 m_kCurrentPlace{"Playground"};
};
