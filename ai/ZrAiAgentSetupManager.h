// ZrAiAgentSetupManager: the club level's maker of agents from set-up labels. It reads the set-ups ("Setup" entries:
// a name, an object file, a base name, a gender, weather-grouped model lists, a creation script, creation attributes
// and the commands of each "OnEvent") and the file-level model lists from the set-ups folder when it attaches. An
// agent asked of a set-up gets a unique name from the set-up's base name, a counted record holding his creation
// attributes and chosen model, and an entity loaded on the workers and named, attached and started on the main
// thread; a set-up with a creation script is made by that script's function (the squad's players call the player
// factory's task-building functions). Set-up events run the set-up's commands on its agents. It also keeps, in
// order, the agents it was asked to make and the events it was asked to resolve for everyone.
#pragma once

#include "ai/ZrAiAgentSetupEvent.h"
#include "ai/ZrGomapAttributesMap.h"
#include "core/ZrLabel.h"
#include "core/ZrMutex.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrTask.h"
#include "core/ZrXmlDefinitionsLoader.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRefObject.h"
#include "scene/ZrComponent.h"
#include "world/ZrEntityFactory.h"

#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class ZrActivity;
class ZrColor;
class ZrAiAgentEntity;
class ZrEntity;
class ZrStream;
class ZrTaskContext;

// Agent label -> model path, in insertion order (the stream's order). The stream form: a u32 count, then per pair the
// label's u32 value and the path as a u32 count of UTF-16 units and those units.
class ZrLabelPathHashMap
{
public:
    // A later insertion of a key keeps the first value (the choice's rule); Read keeps the last (the stream's rule).
    bool Insert(ZrLabel8 key, const ZrPath& value);
    const ZrPath* Find(ZrLabel8 key) const;
    u32 GetCount() const { return u32(m_aPairs.size()); }
    void Clear() { m_aPairs.clear(); }

    bool Write(ZrStream& stream) const;
    // Clears first. A count above MAX_READ_COUNT, a path longer than MAX_PATH_UNITS or a short stream fails with one
    // line, keeping the pairs read before; a path outside the data folders (absolute, a drive or a ".." part) is
    // dropped with one line.
    bool Read(ZrStream& stream);

    static constexpr u32 MAX_READ_COUNT = 65536;
    static constexpr u32 MAX_PATH_UNITS = 1024;

private:
    std::vector<std::pair<ZrLabel8, ZrPath>> m_aPairs;
};

class ZrAiAgentSetupManager : public ZrLevelComponent
{
public:
    // One model of a list: its weight is the "Probability" times its weather group's factor (1 or 0).
    struct ModelEntry
    {
        ZrPath m_kPath;
        f32 m_fWeight = 0.0f;
        ZrLabel8 m_kGender;
        bool m_bExclusive = false;
        bool m_bGloballyExclusive = false;
    };
    struct ModelList
    {
        ZrLabel8 m_kLabel;
        std::vector<ModelEntry> m_aEntries;
    };

    // One set-up: its label ("Name") and the creation data read so far; the creation script's path is relative to
    // the gameplay scripts folder. A template's copy takes its own attributes map and event lists.
    struct Setup
    {
        ZrLabel8 m_kLabel;
        i32 m_iLoadPriority = 0;
        ZrString8 m_strBaseName;
        ZrLabel8 m_kGender;
        ZrPath m_kObjectFile;
        ZrLabel8 m_kModelListLabel;
        std::vector<ModelEntry> m_aModelEntries;
        ZrPath m_kCreationScript;
        ZrString8 m_strCreationFunction;
        ZrRefPtr<ZrGomapAttributesMap> m_kCreationAttributes{new ZrGomapAttributesMap()};
        // False ("Persistent"): an agent keeps the model first chosen for his name.
        bool m_bRandomModel = true;
        // Event label value -> the commands of its "OnEvent" elements.
        std::map<u32, ZrRefPtr<ZrAiAgentSetupEvent>> m_kEventHandlers;
    };

    // One per agent name the manager made; a later agent of the same name reuses it. Counted: each creation step
    // waiting in a task holds a reference, so a record the manager drops meanwhile lives until the step has run.
    class AgentRecord : public ZrRefObject
    {
    public:
        AgentRecord();
        ZrAiAgentSetupManager* m_pManager = nullptr;
        ZrLabel8 m_kAgentLabel;
        ZrLabel8 m_kSetupLabel;
        ZrLabel8 m_kModelListLabel;
        ZrPath m_kModelChosen;
        ZrRefPtr<ZrGomapAttributesMap> m_kCreationAttributes;
        ZrRefPtr<ZrTaskContext> m_kTaskContext;
        ZrActivity* m_pActivity = nullptr;
        bool m_bPlainCreation = true;
        // Set when the manager dropped the record (its detach): a step still waiting then does nothing.
        bool m_bDropped = false;
        // The load that makes the agent (the record keeps what it loaded alive).
        ZrRefPtr<ZrEntityFactory::EntityHandler> m_kEntityHandler;
        ZrTaskMemberJob<AgentRecord> m_kAfterLoadJob;
        ZrTaskMemberJob<AgentRecord> m_kAfterCreationJob;

    private:
        void AfterLoad();
        void AfterCreation();
        ZrAiAgentEntity* LoadedAgent() const;
    };

    // The creation attribute holding a player's row (a Players record, as a number) for the creation function.
    static ZrLabel8 GetPlayerDataAttributeName() { return ZrLabel8("PlayerData"); }

    ZrAiAgentSetupManager();
    ~ZrAiAgentSetupManager() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrAiAgentSetupManager* FindInLevel(const ZrComponentsTarget* level);

    // The weather word, the set-ups folder, then the level component's attach; a folder that fails to read does not
    // fail it.
    bool OnTargetAttach() override;
    // Drops every agent record and the list-exclusive taken models; set-ups, names, the globally taken models and
    // the persistent models stay.
    bool OnTargetDetach(bool bulk) override;

    // "Rainy" (rainy, stormy, snowy), "Warm" (at least ZR_GAME_FLOAT_MIN_TEMPERATURE_FOR_WARM_DRESS) or "Cold" from
    // the level's weather manager; empty without one.
    static ZrString16 ComputeWeatherWord(const ZrComponentsTarget* level);
    // The word the next folder load weighs the weather groups with.
    void SetWeatherWord(const ZrString16& word) { m_strWeatherWord = word; }
    const ZrString16& GetWeatherWord() const { return m_strWeatherWord; }

    // Reads the "*.xml" files of the folder and its sub-folders; the first set-up or model list of a name wins.
    // False when a file failed (logged); what was read stays.
    bool LoadSetups(const ZrPath& folder);
    // Null for an unknown set-up or list.
    const Setup* FindSetup(ZrLabel8 setup) const;
    const ModelList* FindModelList(ZrLabel8 list) const;
    const std::vector<Setup>& GetSetups() const { return m_kSetups; }

    //--- script methods
    // The set-up's object file; the invalid path for an unknown set-up.
    ZrPath GetAiAgentSetupStreamPath(ZrLabel8 setup) const;
    ZrString8 GetSetupBaseName(ZrLabel8 setup) const;
    // The set-up's first model of that gender ("Men", "Women", "Kids") in the current weather (a model for anyone
    // counts); an invalid path for an unknown set-up or none of that gender. No draw: one set-up, one model.
    ZrPath GetSetupModelOfGender(ZrLabel8 setup, ZrLabel8 gender) const;

    // A new map holding a copy of the set-up's creation attributes (uncounted: the caller takes the first
    // reference); null for an unknown set-up.
    ZrGomapAttributesMap* InstantiateSetupCreationAttributes(ZrLabel8 setup) const;
    // The agent's record's attributes (shared, not copied); null when the name has no record.
    ZrGomapAttributesMap* GetAgentCreationAttributes(ZrLabel8 agent) const;
    // The label of the set-up the agent is registered with; the empty label when he is not.
    ZrLabel8 GetAiAgentSetupLabel(ZrLabel8 agent) const;
    // The base name itself, then with 2 to 1000 appended: the first not in use; "InvalidName" when all are.
    ZrString8 GenerateAgentName(const ZrStringBase8& base);
    // GenerateAgentName of the set-up's base name; empty for an unknown set-up or one without a base name.
    ZrString8 GenerateSetupEntityName(ZrLabel8 setup);
    // The model recorded for the entity's name; the invalid path for a name without a record.
    ZrPath GetModelChosenAtCreation(const ZrEntity* entity) const;
    // A model of the file-level list for the agent; the invalid path for an unknown list, set-up or agent, or an
    // empty list.
    ZrPath ChooseModelFromList(ZrLabel8 agent, ZrLabel8 setup, ZrLabel8 list);
    bool IsPathInModelList(ZrLabel8 list, const ZrPath& path) const;
    bool IsModelTaken(ZrLabel8 list, const ZrPath& path) const;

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

    // Makes an agent of the set-up with the attributes (null: a new empty map), in the task context (null: a new
    // one, submitted at the end): his name comes from the set-up's base name ("AgentName", else the attributes'
    // own), his record takes the attributes, and either the set-up's creation function is called with (set-up
    // label, its object file, the player's row, this manager, the task context), or the standard creation loads
    // his entity with a model of the set-up's list. The tasks: the load on the workers, then the after-load step
    // (T1) on the main thread, and the after-creation step (T2) when a creation function installed its own task.
    // Numbers "PositionX", "PositionY" (and "PositionZ", else 0) stand him there before he is attached.
    // False, with one line, when the set-up is unknown or its script cannot be loaded or called.
    bool CreateAndAttachAiAgentBySetup(ZrLabel8 setup, ZrGomapAttributesMap* attributes, ZrTaskContext* context);
    // The next agents' main-thread steps (attachment, start-up) wait for this task (null: for nothing), so that
    // agents loaded side by side are attached in their callers' order, not in the order their loads end.
    void SetMainStepsAfter(ZrTask* task) { m_pMainStepsAfter = task; }
    const std::vector<AgentRequest>& GetAgentRequests() const { return m_kAgentRequests; }
    // The load of an agent entity of the set-up's object file with the model ("gender", "Color01", "Color02",
    // "model_path"); null when the set-up has no object file or the agent no record.
    ZrEntityFactory::EntityHandler* CreateStandardAiAgentEntity(ZrLabel8 agent, ZrLabel8 setup, const ZrPath& model,
                                                                ZrLabel8 gender, ZrTaskContext* context);
    ZrEntityFactory::EntityHandler* CreateStandardAiAgentEntityByModelList(ZrLabel8 agent, ZrLabel8 setup,
                                                                           ZrLabel8 list, ZrLabel8 gender,
                                                                           ZrTaskContext* context);

    // An agent made outside the manager, at once, of one of its set-ups (the squad's players on the grounds): he is
    // registered with the set-up, with a record of his name when he has none, and "PostCreation", "PostAttachment"
    // and the start-up events run on him, as on an agent the manager made. False, with one line, for no agent or an
    // unknown set-up.
    bool AdoptAgent(ZrAiAgentEntity* agent, ZrLabel8 setup);
    // "PreDetachment", then unregistered, his name and list-exclusive model freed, and destroyed by the game
    // director; his record stays.
    void DestroyAndDetachAiAgent(ZrEntity* entity);
    // Runs the commands of the set-up's "OnEvent" of that name on the entity; nothing without one.
    void ResolveAiAgentSetupEvent(ZrEntity* entity, ZrLabel8 event);
    // The same for every agent registered with a set-up, over a snapshot of their labels.
    void ResolveAllAiAgentsSetupEvent(ZrLabel8 event);
    const std::vector<ZrLabel8>& GetResolvedEvents() const { return m_kResolvedEvents; }

    // Agent label -> model, kept for set-ups whose models persist; what a stream of the manager keeps.
    ZrLabelPathHashMap& GetAgentsPersistentModels() { return m_kAgentsPersistentModels; }
    const std::string& GetFirstColour() const { return m_strFirstColour; }
    const std::string& GetSecondColour() const { return m_strSecondColour; }
    void SetColours(const std::string& first, const std::string& second);
    // "r,g,b": each channel times 255, truncated toward zero.
    static std::string ColourText(const ZrColor& colour);

private:
    friend class ZrAiAgentSetupLoader;
    // Keep an existing set-up or list of the same label.
    void InsertSetup(const Setup& setup);
    void InsertModelList(const ModelList& list);
    ZrPath ChooseModel(AgentRecord& record, const Setup& setup, ZrLabel8 listLabel,
                       const std::vector<ModelEntry>& entries);
    // The weighted choice; the entry chosen, or null for an empty list or no entry of the wanted gender.
    const ModelEntry* WeightedChoice(ZrLabel8 listLabel, const std::vector<ModelEntry>& entries, ZrLabel8 gender,
                                     bool takenTest);
    ZrEntityFactory::EntityHandler* LoadEntity(AgentRecord& record, const ZrPath& objectFile, ZrParameterTable* table,
                                               const ZrRttiGenericClass* type, ZrTaskContext* context);
    void RunStartupEvents(ZrAiAgentEntity* agent);
    // The agent's record, made when it has none, taken for this set-up and listed under it.
    AgentRecord& HoldRecord(ZrLabel8 agent, ZrLabel8 setup);
    AgentRecord* RecordOf(ZrLabel8 agent) const;

    std::vector<Setup> m_kSetups;
    std::map<u32, ModelList> m_kModelLists;
    // Agent label -> set-up label.
    std::map<u32, ZrLabel8> m_kAgentsSetups;
    std::map<u32, ZrRefPtr<AgentRecord>> m_kAgentRecords;
    std::unordered_set<std::string> m_kGeneratedNames;
    // List label -> its taken models; the globally taken models.
    std::map<u32, std::vector<ZrPath>> m_kTakenModels;
    std::vector<ZrPath> m_kGloballyTakenModels;
    ZrLabelPathHashMap m_kAgentsPersistentModels;
    ZrRecursiveLock m_kSetupsLock;
    ZrMutex m_kModelChoiceMutex;
    ZrRecursiveLock m_kTakenLock;
    ZrRecursiveLock m_kNameLock;
    std::string m_strFirstColour;
    std::string m_strSecondColour;
    ZrString16 m_strWeatherWord;
    AgentRecord* m_pRecordInCreation = nullptr;
    ZrTask* m_pMainStepsAfter = nullptr;
    std::vector<AgentRequest> m_kAgentRequests;
    std::vector<ZrLabel8> m_kResolvedEvents;
};

// The set-up files' reader: "Setup" and "ModelList" entries of the root; "Include" and the definitions as every
// definitions file. Weather groups whose element name is the word or "Any" weigh 1, the others 0.
class ZrAiAgentSetupLoader : public ZrXmlDefinitionsLoader
{
public:
    ZrAiAgentSetupLoader(ZrAiAgentSetupManager* manager, const ZrString16& weatherWord)
        : m_pManager(manager), m_strWeatherWord(weatherWord)
    {
    }
    explicit ZrAiAgentSetupLoader(ZrAiAgentSetupManager* manager) : ZrAiAgentSetupLoader(manager, ZrString16()) {}
    bool ParseNode(ZrXmlNode* node) override;

    // Lists longer than this are cut with one line; names, paths and events are bounded by the loader's texts.
    static constexpr u32 MAX_MODEL_ENTRIES = 4096;

private:
    bool ParseSetup(const ZrXmlNode* node);
    // The list's "Name", "Exclusive", "GloballyExclusive" and its weather groups' "Model" entries, appended.
    bool ParseModelList(const ZrXmlNode* node, ZrLabel8& label, std::vector<ZrAiAgentSetupManager::ModelEntry>& out);
    // "Male", "Female", "Kid" -> "Men", "Women", "Kids"; anything else "Invalid Gender" and false.
    bool ReadGender(const ZrXmlNode* node, const ZrStringBase16& attribute, ZrLabel8& gender);
    // "Attribute": every attribute but "Type" becomes one entry of the map, read as that type ("Bool", "Number",
    // "String", "Label"); false when the last entry failed or none was read.
    bool ParseAttributeEntry(const ZrXmlNode* node, ZrGomapAttributesMap* map);

    ZrAiAgentSetupManager* m_pManager;
    ZrString16 m_strWeatherWord;
};
