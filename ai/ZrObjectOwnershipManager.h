// ZrObjectOwnershipManager: which agent owns which object of the club world (a chair, a bench, a car) for which
// span of game time, under an identifier the caller chooses. Ownerships are half-open spans [start, end) kept in
// two tables, the object's and the agent's; they are purged when they end, dropped when the agent changes place
// (volatile ones), when the object or the agent leaves the level, or on request. Ownable nodes of objects (seats of
// a bench) are catalogued; queries find available objects and nodes by tags, groups, free nodes and a choice.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrRttiGenericType.h"
#include "core/ZrVec3.h"
#include "scene/ZrComponent.h"
#include "world/ZrObjectFinder.h"

#include <map>
#include <vector>

class ZrEntity;
class ZrGameDirector;
class ZrGameplayInterpreter;
class ZrLevel;
class ZrObject;
class ZrSceneGraphNode;

class ZrObjectOwnershipManager : public ZrLevelComponent
{
public:
    static constexpr f32 INFINITE_DURATION = -1.0f;
    // The end of an ownership without end.
    static constexpr f32 NO_END = 3.4028235e38f;
    static constexpr f32 NO_END_SQUARED = 3.4028235e38f;

    enum GroupFilterMode : u32
    {
        GROUP_FILTER_MODE_NONE = 0,
        // Keeps the candidates of the agent's groups; when none is, those without a group; when none is, all.
        GROUP_FILTER_MODE_WEAK = 1,
        // Keeps the candidates of the agent's groups, even none.
        GROUP_FILTER_MODE_STRONG = 2,
    };

    using ObjectSet = ZrObjectFinder::ObjectSet;

    // Which of a query's candidates is taken. The base keeps the last candidate Accept takes in set order.
    class ChooseMethod : public ZrRefObject
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        virtual ZrObject* Choose(const ObjectSet& candidates);
        // The base accepts nothing: "Should have never been here".
        virtual bool Accept(ZrObject* candidate);
    };

    // A candidate drawn from the game's generator.
    class RandomChooseMethod : public ChooseMethod
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        ZrObject* Choose(const ObjectSet& candidates) override;
        // The index the draw x picks among count candidates.
        static u32 PickIndex(u32 x, u32 count);
    };

    // The candidate nearest the reference object's position when the method was made.
    class NearestChooseMethod : public ChooseMethod
    {
    public:
        NearestChooseMethod() = default;
        explicit NearestChooseMethod(ZrObject* reference);
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        ZrObject* Choose(const ObjectSet& candidates) override;
        bool Accept(ZrObject* candidate) override;

        ZrVec3 m_vReference;
        f32 m_fBestSquared = NO_END_SQUARED;
    };

    // A random candidate, unless one shares its conversation tag with an owned object of the first candidate's
    // "SitIn" group (a table where someone already sits to chat).
    class AvailableForChatChooseMethod : public RandomChooseMethod
    {
    public:
        AvailableForChatChooseMethod() = default;
        AvailableForChatChooseMethod(ZrLevel* level, ZrLabel8 conversationTag)
            : m_pLevel(level), m_kTag(conversationTag)
        {
        }
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        ZrObject* Choose(const ObjectSet& candidates) override;

        ZrLevel* m_pLevel = nullptr; // not counted: the method lives within one of the level's script calls
        ZrLabel8 m_kTag;
    };

    // What an ownership query asks for: the finder's tag pairs and filters select the candidates; the agent, the
    // group rule, the span (0: any; -1: without end) and the free nodes wanted narrow them; the method picks one.
    class Query : public ZrObjectFinder::Query
    {
    public:
        Query() = default;
        Query(ZrEntity* agent, ChooseMethod* method) : m_pAgent(agent), m_kChooseMethod(method) {}
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        void SetGroupFilterMode(GroupFilterMode mode) { m_eGroupFilterMode = mode; }
        void SetOwnershipDuration(f32 duration) { m_fDuration = duration; }
        void SetInfiniteOwnership() { m_fDuration = INFINITE_DURATION; }
        // The empty name stands for any ownable node.
        void AddRequiredNode(const ZrString8& name) { m_aRequiredNodes.push_back(name); }

        ZrEntity* m_pAgent = nullptr; // not counted
        ZrRefPtr<ChooseMethod> m_kChooseMethod;
        GroupFilterMode m_eGroupFilterMode = GROUP_FILTER_MODE_NONE;
        f32 m_fDuration = 0.0f;
        std::vector<ZrString8> m_aRequiredNodes;
    };

    class Ownership : public ZrRefObject
    {
    public:
        ZrEntity* m_pAgent = nullptr; // not counted: the manager drops an agent's ownerships when he leaves the level
        ZrLabel8 m_kObject;
        ZrLabel8 m_kIdentifier;
        // The owned node of the object (a seat); null for the whole object.
        ZrSceneGraphNode* m_pNode = nullptr;
        f32 m_fStart = 0.0f;
        f32 m_fEnd = 0.0f;
        bool m_bVolatile = false;
    };
    // Identifier label value -> ownership, in insertion order (the "first" of a table is stable).
    using Table = std::vector<ZrRefPtr<Ownership>>;

    ZrObjectOwnershipManager() = default;
    ~ZrObjectOwnershipManager() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrObjectOwnershipManager* FindInLevel(const ZrComponentsTarget* level);

    // Listens to the game director's place changes and the level's object registry, then the component's attach.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    //--- script methods
    // Null object: nothing; else the object is the agent's from now for the duration (below 1.1920929e-7, negative
    // included: without end); nothing when it is owned over that span by anyone, or for a duration of 0.
    void AssignObjectOwnershipFromCurrentTime(ZrObject* object, ZrEntity* agent, ZrLabel8 identifier, f32 duration,
                                              bool isVolatile);
    // As the above with the query's agent and duration; null object or query: nothing.
    void AssignObjectOwnership(ZrObject* object, Query* query, ZrLabel8 identifier, bool isVolatile);
    // The agent's first ownership in the object's table goes; "Ownership not found" when it holds none.
    void RemoveObjectOwnership(ZrLabel8 object, ZrEntity* agent);
    void RemoveAiAgentEntityOwnerships(ZrEntity* agent);
    void RemoveAiAgentVolatileOwnerships(ZrEntity* agent);
    void RemoveObjectOwnershipByIdentifier(ZrEntity* agent, ZrLabel8 identifier);
    // A node ownership goes as RemoveNodeOwnership, an object ownership as RemoveObjectOwnership.
    void RemoveOwnershipByIdentifier(ZrEntity* agent, ZrLabel8 identifier);
    // The owner of the first ownership overlapping [start, start + duration] (duration 0 or below: without end).
    ZrEntity* GetObjectOwner(ZrLabel8 object, f32 start, f32 duration) const;
    // The agent's ownership under the identifier, ended or not; the empty label / null when none.
    ZrLabel8 GetOwnedObjectLabel(ZrEntity* agent, ZrLabel8 identifier) const;
    ZrObject* GetOwnedObject(ZrEntity* agent, ZrLabel8 identifier) const;
    bool HasOwnershipIdentifier(ZrEntity* agent, ZrLabel8 identifier) const;
    bool IsObjectOwned(ZrObject* object, f32 start, f32 duration) const;
    bool IsObjectOwnedCurrentTime(ZrLabel8 object) const;

    //--- ownable nodes: the nodes whose names hold "D_Bip" of every object tagged "NodesOwnable"
    // The first catalogued node the agent owns over [now, without end) whose name holds the text, letter case aside.
    ZrSceneGraphNode* GetNamedNodeOwnedByEntity(const ZrString8& name, ZrEntity* agent) const;
    // Null or uncatalogued node: nothing (one line for the latter); else the node is the agent's from now for the
    // duration (0 or below: without end); "An entity (%s) is trying to take ownership of %s node which is already
    // owned by %s" and nothing stored when it is owned over that span.
    void AssignNodeOwnershipFromCurrentTime(ZrSceneGraphNode* node, ZrEntity* agent, ZrLabel8 identifier,
                                            f32 duration, bool isVolatile);
    // The agent's first ownership in the node's table goes; "Ownership not found" when it holds none.
    void RemoveNodeOwnership(ZrSceneGraphNode* node, ZrEntity* agent);
    // The node of the agent's ownership under the identifier; null for an object ownership or none.
    ZrSceneGraphNode* GetOwnedNode(ZrEntity* agent, ZrLabel8 identifier) const;
    // The first node of the object's name index free over [now, now + duration] (0 or below: without end); with a
    // name, only the node of exactly that name. Null when none.
    ZrSceneGraphNode* GetFreeNodeOfObject(ZrObject* object, const ZrString8& name, f32 duration) const;
    // The owner of the node over [start, start + duration] (0 or below: without end); null when none.
    ZrEntity* GetNodeOwner(const ZrSceneGraphNode* node, f32 start, f32 duration) const;
    // The query's choice among the level objects of its tag pairs and filters that are free over its span (a
    // duration of 0 asks nothing of ownerships), pass its group rule and hold a free node for each required name.
    ZrObject* GetAvailableObject(Query* query);
    // The same candidates (the finder's filters aside) tried in the query's order of choice: the first one's
    // available node.
    ZrSceneGraphNode* GetAvailableNode(Query* query);
    // The object's first free node (no required names), or the free node of the first required name that has one.
    ZrSceneGraphNode* GetAvailableNodeOfObject(ZrObject* object, Query* query) const;
    // Removes from the candidates those the mode and the agent's groups do not keep.
    void ApplyGroupFilter(ObjectSet& candidates, GroupFilterMode mode, ZrEntity* agent);

    // Catalogues the object's ownable nodes (an existing entry starts again empty); false without a scene graph.
    bool CatalogueObject(ZrObject* object);
    u32 GetNumOwnableNodes(ZrLabel8 object) const;
    ZrSceneGraphNode* GetOwnableNode(ZrLabel8 object, u32 index) const;

    // The form the interactions and finders call: an object ownership from start (INFINITE_DURATION: without end).
    void AddObjectOwnership(ZrEntity* agent, ZrLabel8 object, ZrLabel8 identifier, f64 start, f32 duration);
    bool IsObjectOwnedAt(ZrLabel8 object, f64 time) const;
    // The owner at that instant (an ownership holding it); null when none.
    ZrEntity* GetOwnerAt(ZrLabel8 object, f64 time) const;
    u32 GetOwnershipCount(ZrLabel8 object) const;
    u32 GetAgentOwnershipCount(const ZrEntity* agent) const;
    // The level's game time; 0 without a timer.
    f64 GetCurrentTime() const;

    // The half-open ownership [s, e) overlaps [qs, qe] as the definitions count it (a touching boundary overlaps).
    static bool Overlaps(f32 s, f32 e, f32 qs, f32 qe);

private:
    static void OnPlaceChangedCallback(void* self, void* entity, void*);
    static void OnObjectUnregisteredCallback(void* self, void* object, void*);
    static void OnObjectRegisteredCallback(void* self, void* object, void*);
    struct NodeEntry
    {
        ZrLabel8 m_kObject;
        ZrSceneGraphNode* m_pNode = nullptr;
        Table m_kTable;
    };
    NodeEntry* FindNode(const ZrSceneGraphNode* node);
    const NodeEntry* FindNode(const ZrSceneGraphNode* node) const;
    // The object's node entries and the ownerships they hold go.
    void DropObjectNodes(ZrLabel8 object);
    void AssignObject(ZrLabel8 object, ZrEntity* agent, ZrLabel8 identifier, f32 start, f32 duration, bool isVolatile);
    void Purge(Table& table, f32 now);
    ZrGameplayInterpreter* GetInterpreter() const;
    // Steps 2 to 4 of the available-object question over the candidates.
    void NarrowCandidates(ObjectSet& candidates, Query* query);
    // Out of the object's table and the agent's, under its identifier.
    void Remove(const ZrRefPtr<Ownership>& ownership);
    static ZrRefPtr<Ownership>* FindIn(Table& table, ZrLabel8 identifier);
    static void EraseFrom(Table& table, ZrLabel8 identifier);
    const Ownership* FindAgentOwnership(const ZrEntity* agent, ZrLabel8 identifier) const;

    // Object label value -> its ownerships; agent -> his.
    std::map<u32, Table> m_kObjects;
    std::map<const ZrEntity*, Table> m_kAgents;
    // Every catalogued node in catalogue order (the "table order" of the name search), and each object's name
    // index: (name, node) in index order, the first node of a name keeping it.
    std::vector<NodeEntry> m_aNodes;
    std::map<u32, std::vector<std::pair<ZrString8, ZrSceneGraphNode*>>> m_kNodeNames;
    // The group filter's list of the candidates it removes.
    ObjectSet m_aScratch;
};

// The group filter's modes as scripts see them: "ZrObjectOwnershipManager::GroupFilterMode".
ZR_RTTI_DECLARE_EXTERNAL(ZrObjectOwnershipManager::GroupFilterMode);
