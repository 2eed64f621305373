// ZrInteractionsManager: the level component that creates, registers, starts, updates and ends the interactions
// between the club world's agents. It keeps every live interaction by id and, per agent, a stack of the interactions
// he is in (the top one his current interaction), and runs the rules each definition's steps declare.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"
#include "world/ZrInteraction.h"

#include <map>
#include <vector>

class ZrAiAgentEntity;
class ZrComponentsTarget;
class ZrUpdateContext;

class ZrInteractionsManager : public ZrLevelComponent
{
public:
    ZrInteractionsManager();
    ~ZrInteractionsManager() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrInteractionsManager* FindInLevel(const ZrComponentsTarget* level);

    //--- script methods
    // Creates the interaction of the kind, adds the receiver and starts it; registered only when all succeeded.
    bool TryInteraction(ZrAiAgentEntity* initiator, ZrAiAgentEntity* receiver, ZrLabel8 kind);
    // The number of receivers that joined the query's initiator, 0 on failure.
    u32 BroadcastInteraction(ZrInteractionAiAgentFinder::Query* query);
    // True for an agent without an interaction; false when the initiator or the rules refuse his leaving.
    bool TryTerminateInvolvementInInteraction(ZrAiAgentEntity* agent);
    void ForceTerminateInvolvementInInteraction(ZrAiAgentEntity* agent);
    void KillInteraction(ZrInteraction* interaction);
    // Null, with "Invalid Interaction Id", for an id not registered.
    ZrInteraction* GetInteraction(u32 id) const;
    // The top of the agent's stack; null when he has none.
    ZrInteraction* GetCurrentEntityInteraction(ZrAiAgentEntity* agent) const;

    // The catalogue, read from ZR_GAME_SCRIPTS_FOLDER's files when the manager is attached.
    ZrInteractionDefinitions& GetDefinitions() { return m_kDefinitions; }
    u32 GetInteractionCount() const { return u32(m_kInteractions.size()); }

    bool OnTargetAttach() override;
    // Finished interactions whose "Finalise" rules pass are unregistered; the others are updated.
    void Update(ZrUpdateContext& context) override;
    void UpdateInteractions();

private:
    // Strict: false when the definition lacks the step; lenient: true then. Every rule runs, results ANDed.
    bool RunRules(ZrInteraction* interaction, ZrLabel8 step, ZrAiAgentEntity* agent, bool strict);
    ZrRefPtr<ZrInteraction> Create(ZrAiAgentEntity* initiator, ZrLabel8 kind);
    bool AddReceiver(ZrInteraction* interaction, ZrAiAgentEntity* receiver);
    bool Start(ZrInteraction* interaction);
    bool Register(ZrInteraction* interaction);
    void Unregister(ZrInteraction* interaction);
    void RemoveAgent(ZrAiAgentEntity* agent);
    u32 NextId();
    f32 GetClock() const;

    ZrInteractionDefinitions m_kDefinitions;
    bool m_bDefinitionsLoaded = false;
    std::map<u32, ZrRefPtr<ZrInteraction>> m_kInteractions;
    // By the agent's object id; the last entry is his current interaction.
    std::map<u32, std::vector<ZrRefPtr<ZrInteraction>>> m_kStacks;
    u32 m_uLastId = 0;
    std::vector<const ZrInteraction*> m_kKilling;
};
