// ZrGomapGraph: the plan graph of one behaviour from one status: every sequence of the behaviour's actions that can
// be applied one after the other, as a graph of statuses where equal situations reached by different routes share
// one node, pruned so that every root-to-leaf route is a candidate plan. The graph manager keeps one graph per
// behaviour and status for every planner; a planner's evaluation scores a graph's nodes for its own goals.
//
// Index: ZrGomapGraphNode, ZrGomapGraph, ZrGomapGraphManager, ZrGomapUpdateBudget, ZrGomapNodeData,
// ZrGomapPlanEvaluation.
#pragma once

#include "platform/ZrTypes.h"
#include "ai/ZrGomapStatusEffects.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "rtti/ZrRefObject.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

class ZrGomap;
class ZrGomapAction;
class ZrGomapBehaviour;

//-----------------------------------------------------------------------------
// Graph
//-----------------------------------------------------------------------------
struct ZrGomapGraphNode
{
    static constexpr u8 NO_ACTION = 255;

    ZrGomapStatusEffects m_kStatus;
    // The first parent is the one that created the node.
    std::vector<ZrGomapGraphNode*> m_kParents;
    std::vector<ZrGomapGraphNode*> m_kChildren;
    u8 m_uAction = NO_ACTION;
    u8 m_uVisited = 0;
};

class ZrGomapGraph : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // A build that creates more nodes, or adds more links to existing nodes, than this leaves the bare root.
    static constexpr u32 MAX_NODES = 2000;
    static constexpr u32 MAX_MERGES = 2000;

    // The status hash every graph, merge and evaluation key uses; a test may force collisions through it.
    using HashFunction = u32 (*)(const ZrGomapStatusEffects& status, bool withoutActionScope);
    static void SetHashFunction(HashFunction function);
    static u32 Hash(const ZrGomapStatusEffects& status, bool withoutActionScope);

    ZrGomapGraph();
    ~ZrGomapGraph() override;

    void Build(ZrGomapBehaviour& behaviour, const ZrGomapStatusEffects& status, bool optimise = true,
               bool looseLeaves = true);

    // A node linked below the parent by hand (tests and tools), with the parent's status.
    ZrGomapGraphNode* AddNode(ZrGomapGraphNode* parent, u8 action);

    ZrLabel8 GetBehaviourLabel() const { return m_kBehaviour; }
    const ZrGomapStatusEffects& GetStatus() const { return m_kStatus; }
    ZrGomapGraphNode* GetRoot() const { return m_pRoot; }
    const std::vector<ZrLabel8>& GetGoals() const { return m_kGoals; }
    u32 GetNodeCount() const { return m_uNodeCount; }
    u32 GetMergeCount() const { return m_uMergeCount; }
    // The nodes reachable from the root, the root first, each once.
    std::vector<ZrGomapGraphNode*> CollectNodes() const;
    u32 MemoryFootprint() const;
    // How long the useless-routes pass took in the last build, against the whole build (seconds of a steady clock;
    // read only by the benchmark).
    f64 GetUselessRoutesSeconds() const { return m_fUselessSeconds; }
    f64 GetBuildSeconds() const { return m_fBuildSeconds; }

private:
    struct MergeRecord
    {
        u32 m_uHash;
        u8 m_uAction;
        // The status, without its ACTION scope, that the node was created from: a hash match must also match it.
        ZrGomapStatusEffects m_kParentStatus;
        ZrGomapGraphNode* m_pNode;
    };

    ZrGomapGraphNode* NewNode();
    void Reset();
    void Expand(ZrGomapGraphNode* node);
    // The new child, or null when an existing node was linked (or not).
    ZrGomapGraphNode* GetOrCreateChild(ZrGomapGraphNode* node, ZrGomapAction& action);
    bool IsApplicable(const ZrGomapAction& action, ZrGomapGraphNode* node);
    static bool OnFirstParentChain(const ZrGomapGraphNode* node, const ZrGomapGraphNode* wanted);
    static bool ChildOfParentOrAncestor(const ZrGomapGraphNode* node, const ZrGomapGraphNode* child);

    void RemoveLink(ZrGomapGraphNode* parent, ZrGomapGraphNode* child);
    void RemoveDeadEnd(ZrGomapGraphNode* node);
    void RemoveDangling(ZrGomapGraphNode* node);

    void Prune(bool looseLeaves);
    bool RemoveRedundantLinks();
    bool RemoveDetours();
    void DetourWalk(std::vector<ZrGomapGraphNode*>& route, std::vector<std::pair<ZrGomapGraphNode*, ZrGomapGraphNode*>>& links);
    bool FindDetour(const std::vector<ZrGomapGraphNode*>& route, u32& k) const;
    void RemoveLooseLeaves();
    void RemoveUselessRoutes();
    bool ServesGoal(u8 action) const;
    bool IsRouteValid(const std::vector<ZrGomapGraphNode*>& route) const;
    bool IsActionUseful(const std::vector<ZrGomapGraphNode*>& route, size_t i, const ZrGomapAction* excluded) const;

    ZrLabel8 m_kBehaviour;
    ZrGomapStatusEffects m_kStatus;
    ZrGomapGraphNode* m_pRoot = nullptr;
    std::vector<ZrLabel8> m_kGoals;
    std::vector<MergeRecord> m_kMergeIndex;
    // Every node ever made by the last build; unreachable ones stay until the next build.
    std::vector<std::unique_ptr<ZrGomapGraphNode>> m_kNodes;
    ZrGomapBehaviour* m_pBuilding = nullptr;
    u32 m_uNodeCount = 0;
    u32 m_uMergeCount = 0;
    f64 m_fUselessSeconds = 0.0;
    f64 m_fBuildSeconds = 0.0;
};

//-----------------------------------------------------------------------------
// Graph cache and update budget
//-----------------------------------------------------------------------------
// One graph per (behaviour label, status) for the whole process; a status whose hash matches another's shares its
// graph only when the two compare equal.
class ZrGomapGraphManager
{
public:
    static void Create();
    static void Destroy();
    // Null outside the planner module's lifetime.
    static ZrGomapGraphManager* Get();

    // Never null. Without a manager a new graph is built every call.
    static ZrRefPtr<ZrGomapGraph> GetGraph(ZrGomapBehaviour& behaviour, const ZrGomapStatusEffects& status);
    // A cached graph counts one more request; a new one starts its usage record at 1 (none for the empty label
    // with hash 0).
    ZrRefPtr<ZrGomapGraph> FindOrBuild(ZrGomapBehaviour& behaviour, const ZrGomapStatusEffects& status);
    void Clear() { m_kGraphs.clear(); }
    u32 GetGraphCount() const;
    // Drops graphs while the cached graphs' footprints sum above the maximum, the most requested first; stale
    // records go and the rest are sorted by request count either way.
    void Trim(u32 maxBytes);
    // The graph's request count (0 without a record).
    u32 GetRequestCount(const ZrGomapGraph* graph) const;
    u32 GetUsageRecordCount() const { return u32(m_kUsage.size()); }
    // Off: every call builds anew (the benchmark's reference).
    void SetCacheEnabled(bool enabled) { m_bCacheEnabled = enabled; }
    // Off also stops the planners reusing their evaluations, whose graphs they hold.
    static bool IsCacheEnabled() { return !Get() || Get()->m_bCacheEnabled; }

private:
    struct UsageRecord
    {
        u32 m_uRequests;
        u32 m_uLabel, m_uHash;
        const ZrGomapGraph* m_pGraph; // not counted: whether it is still cached is looked up
    };
    bool IsCached(const UsageRecord& record) const;

    std::unordered_map<u32, std::unordered_map<u32, std::vector<ZrRefPtr<ZrGomapGraph>>>> m_kGraphs;
    // One per cached graph, in insertion order until a trim sorts them.
    std::vector<UsageRecord> m_kUsage;
    bool m_bCacheEnabled = true;
};

// The per-frame budget of planner updates.
class ZrGomapUpdateBudget
{
public:
    static void Create();
    static void Destroy();
    static ZrGomapUpdateBudget* Get();

    // A new time starts a new frame. Within a frame the first ZR_GAMEPLAY_GOMAP_MAX_UPDATES_PER_FRAME asks are
    // granted, then only a late planner's: one whose last update lies further back than its flexibility.
    bool CanUpdate(const ZrGomap* gomap, f32 time);
    void CountUpdate() { ++m_uCount; }
    void Reset()
    {
        m_uCount = 0;
        m_fTime = 0.0f;
    }
    u32 GetCount() const { return m_uCount; }

private:
    u32 m_uCount = 0;
    f32 m_fTime = -1.0f;
};

//-----------------------------------------------------------------------------
// Plan evaluation
//-----------------------------------------------------------------------------
struct ZrGomapNodeData
{
    const ZrGomapGraphNode* m_pNode = nullptr;
    ZrGomapAction* m_pAction = nullptr;
    f32 m_fPathDesirability = 0.0f;
    f32 m_fPathValue = 0.0f;
    u32 m_uStamp = 0;
};

class ZrGomapPlanEvaluation : public ZrRefObject
{
public:
    ZrGomapPlanEvaluation(ZrGomapGraph* graph, ZrGomapBehaviour* behaviour) : m_kGraph(graph), m_pBehaviour(behaviour)
    {
    }

    ZrGomapGraph* GetGraph() const { return m_kGraph.Get(); }
    ZrGomapBehaviour* GetBehaviour() const { return m_pBehaviour; }
    ZrGomapNodeData& GetData(const ZrGomapGraphNode* node);
    // Null when the node was never reached by a pass.
    ZrGomapNodeData* FindData(const ZrGomapGraphNode* node);
    // The goal desirabilities must be fresh; one pass from the root.
    void Evaluate(ZrGomap* gomap);
    // One RANDOMIZER_GAMEPLAY draw per call.
    const ZrGomapGraphNode* ChooseNextNode(const ZrGomapGraphNode* node);

private:
    void EvaluateNode(ZrGomapNodeData& data, ZrGomap* gomap);
    void Aggregate(const ZrGomapGraphNode* node, u32 stamp, ZrGomap* gomap, f32& a, f32& b);

    // Counted: the evaluation keeps its graph alive whatever the cache does.
    ZrRefPtr<ZrGomapGraph> m_kGraph;
    ZrGomapBehaviour* m_pBehaviour;
    std::unordered_map<const ZrGomapGraphNode*, ZrGomapNodeData> m_kData;
};
