// ZrAiAgentSetupManager: the club level's maker of agents from set-up labels, and the set-up events that change every
// agent at once (a building activity that opens or closes). It reads the set-ups ("Setup" entries: a name, an object
// file, a base name and a creation script) from the set-ups folder when it attaches. An agent asked of a set-up with
// a creation script is made by that script's function (the squad's players call the player factory's task-building
// functions); it keeps the agents it was asked to make and the events it was asked to resolve, in order.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "core/ZrXmlDefinitionsLoader.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrTaskContext;

class ZrAiAgentSetupManager : public ZrLevelComponent
{
public:
    // One set-up: its label ("Name") and the creation data read so far; the creation script's path is relative to
    // the gameplay scripts folder.
    struct Setup
    {
        ZrLabel8 m_kLabel;
        ZrString8 m_strBaseName;
        ZrPath m_kObjectFile;
        ZrPath m_kCreationScript;
        ZrString8 m_strCreationFunction;
    };

    ZrAiAgentSetupManager();
    ~ZrAiAgentSetupManager() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrAiAgentSetupManager* FindInLevel(const ZrComponentsTarget* level);

    // Reads the set-ups folder, then the level component's attach; a folder that fails to read does not fail it.
    bool OnTargetAttach() override;

    // Reads the "*.xml" files of the folder and its sub-folders; the first set-up of a name wins. False when a file
    // failed (logged); the set-ups read stay.
    bool LoadSetups(const ZrPath& folder);
    // Null for an unknown set-up.
    const Setup* FindSetup(ZrLabel8 setup) const;
    const std::vector<Setup>& GetSetups() const { return m_kSetups; }

    //--- script methods
    // The set-up's object file; the invalid path for an unknown set-up.
    ZrPath GetAiAgentSetupStreamPath(ZrLabel8 setup) const;
    ZrString8 GetSetupBaseName(ZrLabel8 setup) const;

    // An agent asked of a set-up, with the attributes handed to it ("PlayerData": a Players record, 0 for none).
    struct AgentRequest
    {
        ZrLabel8 m_kSetup;
        u32 m_uPlayerData;
        ZrTaskContext* m_pContext;
    };

    // Makes an agent of the set-up with the attributes, in the task context: the set-up's creation function is
    // called with (set-up label, its object file, the player's row, this manager, the task context). False, with
    // one line, when the set-up is unknown or its script cannot be loaded or called; true for a set-up without a
    // creation script.
    bool CreateAgent(ZrLabel8 setup, u32 playerData, ZrTaskContext* context);
    const std::vector<AgentRequest>& GetAgentRequests() const { return m_kAgentRequests; }

    // Applies the set-ups attached to the event to every agent.
    void ResolveAllAiAgentsSetupEvent(ZrLabel8 event);
    const std::vector<ZrLabel8>& GetResolvedEvents() const { return m_kResolvedEvents; }

private:
    friend class ZrAiAgentSetupLoader;
    // Keeps an existing set-up of the same label.
    void InsertSetup(const Setup& setup);

    std::vector<Setup> m_kSetups;
    std::vector<AgentRequest> m_kAgentRequests;
    std::vector<ZrLabel8> m_kResolvedEvents;
};

// The set-up files' reader: "Setup" entries of the root; "Include" and the definitions as every definitions file.
class ZrAiAgentSetupLoader : public ZrXmlDefinitionsLoader
{
public:
    explicit ZrAiAgentSetupLoader(ZrAiAgentSetupManager* manager) : m_pManager(manager) {}
    bool ParseNode(ZrXmlNode* node) override;

private:
    bool ParseSetup(const ZrXmlNode* node);

    ZrAiAgentSetupManager* m_pManager;
};
