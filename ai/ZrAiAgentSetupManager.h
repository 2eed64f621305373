// ZrAiAgentSetupManager: the club level's maker of agents from set-up labels, and the set-up events that change every
// agent at once (a building activity that opens or closes). It reads the set-ups ("Setup" entries: a name, an object
// file, a base name, a creation script and creation attributes) from the set-ups folder when it attaches. An agent
// asked of a set-up gets a name from the set-up's base name and a record holding his creation attributes, which the
// set-up's creation function and later steps (the player factory's car) read and fill; a set-up with a creation
// script is made by that script's function (the squad's players call the player factory's task-building functions).
// It keeps the agents it was asked to make and the events it was asked to resolve, in order.
#pragma once

#include "ai/ZrGomapAttributesMap.h"
#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrXmlDefinitionsLoader.h"
#include "scene/ZrComponent.h"
#include "world/ZrEntityFactory.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class ZrTaskContext;

class ZrAiAgentSetupManager : public ZrLevelComponent
{
public:
    // One set-up: its label ("Name") and the creation data read so far; the creation script's path is relative to
    // the gameplay scripts folder. Copies share the attributes map (a template's copy takes its own).
    struct Setup
    {
        ZrLabel8 m_kLabel;
        ZrString8 m_strBaseName;
        ZrPath m_kObjectFile;
        ZrPath m_kCreationScript;
        ZrString8 m_strCreationFunction;
        ZrRefPtr<ZrGomapAttributesMap> m_kCreationAttributes{new ZrGomapAttributesMap()};
    };

    // One per agent name the manager made, kept until it detaches; a later agent of the same name reuses it.
    struct AgentRecord
    {
        ZrLabel8 m_kAgentLabel;
        ZrLabel8 m_kSetupLabel;
        ZrRefPtr<ZrGomapAttributesMap> m_kCreationAttributes;
        // The load that makes the agent (the record keeps what it loaded alive).
        ZrRefPtr<ZrEntityFactory::EntityHandler> m_kEntityHandler;
    };

    // The creation attribute holding a player's row (a Players record, as a number) for the creation function.
    static ZrLabel8 GetPlayerDataAttributeName() { return ZrLabel8("PlayerData"); }

    ZrAiAgentSetupManager();
    ~ZrAiAgentSetupManager() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrAiAgentSetupManager* FindInLevel(const ZrComponentsTarget* level);

    // Reads the set-ups folder, then the level component's attach; a folder that fails to read does not fail it.
    bool OnTargetAttach() override;
    // Drops every agent record; set-ups and generated names stay.
    bool OnTargetDetach(bool bulk) override;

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

    // A new map holding a copy of the set-up's creation attributes (uncounted: the caller takes the first
    // reference); null for an unknown set-up.
    ZrGomapAttributesMap* InstantiateSetupCreationAttributes(ZrLabel8 setup) const;
    // The agent's record's attributes (shared, not copied); null when the name has no record.
    ZrGomapAttributesMap* GetAgentCreationAttributes(ZrLabel8 agent) const;
    // The label of the set-up the agent was made of; the empty label for a name without a record.
    ZrLabel8 GetAiAgentSetupLabel(ZrLabel8 agent) const;
    // The base name itself, then with 2 to 1000 appended: the first not yet given; "InvalidName" when all are.
    ZrString8 GenerateAgentName(const ZrStringBase8& base);
    // GenerateAgentName of the set-up's base name; empty for an unknown set-up or one without a base name.
    ZrString8 GenerateSetupEntityName(ZrLabel8 setup);

    const AgentRecord* FindAgentRecord(ZrLabel8 agent) const;
    // The record of the agent whose creation function is running, when he is of that set-up; else null.
    AgentRecord* FindRecordInCreation(ZrLabel8 setup);
    // Hands the record the load that makes its agent (nothing for a name without a record).
    void SetAgentEntityHandler(ZrLabel8 agent, ZrEntityFactory::EntityHandler* handler);

    // An agent asked of a set-up: his name's label and the attributes handed to him ("PlayerData": a Players
    // record, 0 for none).
    struct AgentRequest
    {
        ZrLabel8 m_kSetup;
        ZrLabel8 m_kAgent;
        u32 m_uPlayerData;
        ZrTaskContext* m_pContext;
    };

    // Makes an agent of the set-up with the attributes (null: a new empty map), in the task context: his name
    // comes from the set-up's base name ("AgentName", else the attributes' own), his record takes the attributes,
    // and the set-up's creation function is called with (set-up label, its object file, the player's row, this
    // manager, the task context). False, with one line, when the set-up is unknown or its script cannot be loaded
    // or called; true for a set-up without a creation script.
    bool CreateAndAttachAiAgentBySetup(ZrLabel8 setup, ZrGomapAttributesMap* attributes, ZrTaskContext* context);
    const std::vector<AgentRequest>& GetAgentRequests() const { return m_kAgentRequests; }

    // Applies the set-ups attached to the event to every agent.
    void ResolveAllAiAgentsSetupEvent(ZrLabel8 event);
    const std::vector<ZrLabel8>& GetResolvedEvents() const { return m_kResolvedEvents; }

private:
    friend class ZrAiAgentSetupLoader;
    // Keeps an existing set-up of the same label.
    void InsertSetup(const Setup& setup);

    std::vector<Setup> m_kSetups;
    // Node-based: a record's address stays while others are added.
    std::unordered_map<u32, AgentRecord> m_kAgentRecords;
    std::unordered_set<std::string> m_kGeneratedNames;
    AgentRecord* m_pRecordInCreation = nullptr;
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
    // "Attribute": every attribute but "Type" becomes one entry of the map, read as that type ("Bool", "Number",
    // "String", "Label"); false when the last entry failed or none was read.
    bool ParseAttributeEntry(const ZrXmlNode* node, ZrGomapAttributesMap* map);

    ZrAiAgentSetupManager* m_pManager;
};
