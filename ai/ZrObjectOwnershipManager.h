// ZrObjectOwnershipManager: which agent owns which object of the club world (a chair, a bench, a car) for which
// span of game time, under an identifier the caller chooses. Ownerships are half-open spans [start, end) kept in
// two tables, the object's and the agent's; they are purged when they end, dropped when the agent changes place
// (volatile ones), when the object or the agent leaves the level, or on request. Ownable nodes of objects (seats of
// a bench) and the available-object queries come with the seats.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRefObject.h"
#include "scene/ZrComponent.h"

#include <map>
#include <vector>

class ZrEntity;
class ZrGameDirector;
class ZrGameplayInterpreter;
class ZrObject;
class ZrSceneGraphNode;

class ZrObjectOwnershipManager : public ZrLevelComponent
{
public:
    // What an ownership query asks for; a duration of -1 means without end.
    struct Query
    {
        f32 m_fDuration = 0.0f;
        void SetInfiniteOwnership() { m_fDuration = INFINITE_DURATION; }
    };
    static constexpr f32 INFINITE_DURATION = -1.0f;
    // The end of an ownership without end.
    static constexpr f32 NO_END = 3.4028235e38f;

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
};
