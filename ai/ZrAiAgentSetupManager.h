// ZrAiAgentSetupManager: the club level's maker of agents from set-up labels, and the set-up events that change
// every agent at once (a building activity that opens or closes). Until the agents' set-ups land it keeps the
// events it was asked to resolve, in order, and changes no agent.
#pragma once

#include "core/ZrLabel.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrAiAgentSetupManager : public ZrLevelComponent
{
public:
    ZrAiAgentSetupManager();
    ~ZrAiAgentSetupManager() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrAiAgentSetupManager* FindInLevel(const ZrComponentsTarget* level);

    // Applies the set-ups attached to the event to every agent.
    void ResolveAllAiAgentsSetupEvent(ZrLabel8 event);
    const std::vector<ZrLabel8>& GetResolvedEvents() const { return m_kResolvedEvents; }

private:
    std::vector<ZrLabel8> m_kResolvedEvents;
};
