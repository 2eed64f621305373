// ZrAiAgentSetupManager: the club level's maker of agents from set-up labels, and the set-up events that change
// every agent at once (a building activity that opens or closes). Until the agents' set-ups land it keeps the
// agents it was asked to make and the events it was asked to resolve, in order, and makes or changes no agent.
#pragma once

#include "core/ZrLabel.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrTaskContext;

class ZrAiAgentSetupManager : public ZrLevelComponent
{
public:
    ZrAiAgentSetupManager();
    ~ZrAiAgentSetupManager() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrAiAgentSetupManager* FindInLevel(const ZrComponentsTarget* level);

    // An agent asked of a set-up, with the attributes handed to it ("PlayerData": a Players record, 0 for none).
    struct AgentRequest
    {
        ZrLabel8 m_kSetup;
        u32 m_uPlayerData;
        ZrTaskContext* m_pContext;
    };

    // Makes an agent of the set-up with the attributes, in the task context.
    void CreateAgent(ZrLabel8 setup, u32 playerData, ZrTaskContext* context);
    const std::vector<AgentRequest>& GetAgentRequests() const { return m_kAgentRequests; }

    // Applies the set-ups attached to the event to every agent.
    void ResolveAllAiAgentsSetupEvent(ZrLabel8 event);
    const std::vector<ZrLabel8>& GetResolvedEvents() const { return m_kResolvedEvents; }

private:
    std::vector<AgentRequest> m_kAgentRequests;
    std::vector<ZrLabel8> m_kResolvedEvents;
};
