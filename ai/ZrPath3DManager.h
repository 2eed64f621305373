// ZrPathfinder3D and ZrPath3DManager: one level's path finder (the graph placed in the world, a k-d tree over its
// nodes and an A* instance) and the one process-wide door through which agents, the level and the collision solver
// ask for paths, nearest nodes and drop points and mark nodes as used, owned or skipped. Without a loaded path
// finder every query answers none: NO_NODE, false, an empty path or a default drop point.
#pragma once

#include "ai/ZrAstarAlgorithm.h"
#include "ai/ZrKDTree.h"
#include "ai/ZrPathGraph.h"
#include "core/ZrMat3.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"

#include <memory>
#include <vector>

class ZrRttiGenericClass;

class ZrPathfinder3D : public ZrRttiObject
{
public:
    // Made and destroyed through its descriptor, never copied through it.
    ZR_RTTI_DECLARE_CLASS();

    // Reads path + ".bin", places every node (rotation × p + translation) and builds the tree and the A*; answers
    // the reader's result.
    bool Load(const ZrPath& path, const ZrMat3& rotation, const ZrVec3& translation);
    // The same over a graph made in memory (scripts, tests).
    void Place(ZrPathGraph graph, const ZrMat3& rotation, const ZrVec3& translation);

    ZrPathGraph& GetGraph() { return m_kGraph; }
    const ZrPathGraph& GetGraph() const { return m_kGraph; }
    const ZrKDTree& GetTree() const { return m_kTree; }
    // The search is held as the path-finding interface; Place always makes an A*.
    ZrAstarAlgorithm* GetAlgorithm() const { return static_cast<ZrAstarAlgorithm*>(m_kAlgorithm.Get()); }

    // A vehicle's nearest vehicle node; otherwise the nearest person node free for the agent.
    u16 FindNodeFor(const ZrVec3& position, i32 searchMode, i32 agentId) const;
    bool FindPath(std::vector<ZrPathNode::Point>& path, const ZrVec3& start, const ZrVec3& goal, i32 searchMode,
                  i32 filterMask, bool force, i32 agentId, bool headingFlag, const ZrVec3& heading, bool* done);

    // One search the path finder ran: its end nodes, mode and filter (what a benchmark replays).
    struct SearchRecord
    {
        u16 m_uFrom;
        u16 m_uTo;
        i32 m_iMode;
        i32 m_iFilter;
    };
    // While set, each search FindPath runs is appended there; null keeps none.
    void SetSearchRecord(std::vector<SearchRecord>* record) { m_pRecord = record; }

private:
    ZrPathGraph m_kGraph;
    ZrKDTree m_kTree;
    ZrRefPtr<ZrPathfindingAlgorithmInterface> m_kAlgorithm;
    std::vector<SearchRecord>* m_pRecord = nullptr;
};

class ZrPath3DManager : public ZrRttiObject
{
public:
    // Scripts reach the instance ("Instance"), its graph ("GetPathGraph") and the nearest drop point matching a mask
    // ("GetClosestPoint", which answers the point instead of filling an out argument). Its descriptor creates none:
    // the one manager is made by Create.
    ZR_RTTI_DECLARE_CLASS();

    static constexpr u16 NO_NODE = ZrPathNode::NO_NODE;
    // At most this many of an avoiding search's nodes are marked and released.
    static constexpr u32 MAX_AVOIDED_NODES = 20;
    // Mask of the drop-area query: the walkable, pitch, track and room bits but the office and the pub.
    static constexpr u32 DROP_AREA_MASK = 0x1F795E2;

    static bool Create();
    static void Destroy();
    static ZrPath3DManager* Get() { return s_pInstance; }

    // Replaces the path finder by one read from path + ".bin"; answers the reader's result and keeps no path
    // finder when the file does not load.
    bool Load(const ZrMat3& rotation, const ZrVec3& translation, const ZrPath& path);
    // Replaces the path finder by one over the given graph.
    void LoadGraph(ZrPathGraph graph, const ZrMat3& rotation, const ZrVec3& translation);
    void Unload() { m_pFinder.reset(); }
    bool IsInitialised() const { return m_pFinder != nullptr; }
    ZrPathfinder3D* GetPathfinder() const { return m_pFinder.get(); }
    // The loaded graph; null without a path finder.
    ZrPathGraph* GetPathGraph() const { return m_pFinder ? &m_pFinder->GetGraph() : nullptr; }
    const ZrPath& GetNavMeshPath() const { return m_kNavMeshPath; }

    // Search mode 2 keeps to running-track nodes and always searches.
    bool FindPath(std::vector<ZrPathNode::Point>& path, bool force, const ZrVec3& start, const ZrVec3& goal,
                  i32 searchMode, i32 agentId, bool headingFlag, const ZrVec3& heading, bool* done) const;
    // Skips the first MAX_AVOIDED_NODES of the nodes that are free or the agent's, searches, then releases them.
    bool FindPathAvoiding(const ZrVec3& start, const ZrVec3& goal, i32 searchMode, i32 agentId,
                          const std::vector<u16>& nodes, bool headingFlag, const ZrVec3& heading,
                          std::vector<ZrPathNode::Point>& path, bool* done) const;

    void SetNodeFlag(u32 index, u32 bits, bool on) const;
    bool HasAnyFlag(u32 index, u32 mask) const;
    i32 GetNodeOwner(u32 index) const;
    void SetNodeOwner(u32 index, i32 agentId) const;
    void ClearNodeOwner(u32 index) const { SetNodeOwner(index, ZrPathGraph::NO_OWNER); }
    u16 AddNodeUser(u32 index) const;
    u16 RemoveNodeUser(u32 index) const;
    // The status without bits 29 to 31; 0 outside the graph.
    u32 GetNodeStatus(u32 index) const;

    u16 GetClosestNode(const ZrVec3& position) const;
    ZrDropPoint GetClosestDropPoint(const ZrVec3& position, u32 mask) const;
    ZrDropPoint GetClosestDropPointExact(const ZrVec3& position, u32 mask, i32 ownerFilter) const;
    ZrDropPoint GetClosestDropArea(const ZrVec3& position) const { return GetClosestDropPoint(position, DROP_AREA_MASK); }
    ZrDropPoint GetClosestWalkablePoint(const ZrVec3& position) const
    {
        return GetClosestDropPoint(position, ZrPathGraph::FLAG_WALKABLE_BY_PERSON);
    }
    ZrDropPoint GetClosestVehicleHome(const ZrVec3& position) const
    {
        return GetClosestDropPoint(position, ZrPathGraph::FLAG_IS_VEHICLE_HOME);
    }
    void MarkNodesSkipped(const std::vector<u32>& nodes, bool on, bool honourProtection) const;
    void GetNodesWithinRadius(std::vector<u32>& out, const ZrVec3& position, f32 radius) const;
    // Whether the position lies strictly inside a directed triangle of links around its nearest person node.
    bool IsOnWalkableSurface(const ZrVec3& position) const;

private:
    ZrDropPoint MakeDropPoint(u16 node) const;

    std::unique_ptr<ZrPathfinder3D> m_pFinder;
    ZrPath m_kNavMeshPath;

    static ZrPath3DManager* s_pInstance;
};
