// ZrPathfindingAlgorithmInterface and ZrAstarAlgorithm: the route search between two path-graph nodes for a
// person, a vehicle or a person kept on the running track: a weighted A* with walkability, room and crossing rules,
// a steering penalty for vehicles and for the first step, and a next-hop cache for later requests to one goal.
#pragma once

#include "ai/ZrPathGraph.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRefObject.h"

#include <vector>

class ZrPathfindingAlgorithmInterface : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ESearchMode : i32
    {
        SEARCH_PERSON = 0,
        SEARCH_VEHICLE = 1,
        SEARCH_RUNNING_TRACK = 2,
    };

    // Sets *done (false, then true once the route is known) and reports the route through path; answers true.
    virtual bool FindPath(const ZrPathGraph& graph, u16 startNode, u16 goalNode, std::vector<ZrPathNode::Point>& path,
                          i32 searchMode, i32 filterMask, bool force, i32 agentId, bool headingFlag,
                          const ZrVec3& heading, bool* done) = 0;
};

class ZrAstarAlgorithm : public ZrPathfindingAlgorithmInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    explicit ZrAstarAlgorithm(u32 nodeCount);

    bool FindPath(const ZrPathGraph& graph, u16 startNode, u16 goalNode, std::vector<ZrPathNode::Point>& path,
                  i32 searchMode, i32 filterMask, bool force, i32 agentId, bool headingFlag, const ZrVec3& heading,
                  bool* done) override;

    u32 GetCacheSize() const { return m_kCache.Size(); }
    void ClearCache() { m_kCache.Clear(); }
    // Nodes closed by the last full search (for the benchmark's report).
    u32 GetLastClosedCount() const { return m_uClosed; }
    // a2 - a1 wrapped into -pi..pi.
    static f32 PseudoAngleDifference(f32 a2, f32 a1);

private:
    // The next-hop cache: open addressing over 64-bit keys (mode, goal, node) to the next node.
    class NextHopCache
    {
    public:
        void Clear();
        u32 Size() const { return m_uSize; }
        bool Find(u64 key, u16& value) const;
        void Insert(u64 key, u16 value);

    private:
        void Grow();
        std::vector<u64> m_kKeys;
        std::vector<u16> m_kValues;
        u32 m_uSize = 0;
    };

    struct Search;
    bool IsBlocked(const Search& search, u16 c, u16 nb) const;
    f32 Heuristic(const Search& search, u16 c, u16 nb) const;
    void Expand(Search& search, u16 c);
    // The per-node values of the current search; a node not stamped with it reads as not reached.
    void Touch(u16 node);
    // The open list: a binary min-heap on (f, insertion sequence), each insert and decrease taking a new sequence.
    void HeapPush(u16 node);
    u16 HeapPop();
    void HeapUp(u32 at);
    void HeapDown(u32 at);
    bool HeapLess(u16 a, u16 b) const;
    void HeapPlace(u32 at, u16 node);

    std::vector<f32> m_kF;
    std::vector<f32> m_kG;
    std::vector<u16> m_kParent;
    std::vector<u8> m_kState;
    std::vector<u32> m_kStamp;
    std::vector<u64> m_kSequence;
    std::vector<u32> m_kHeapAt;
    std::vector<u16> m_kHeap;
    NextHopCache m_kCache;
    u32 m_uStamp = 0;
    u64 m_uNextSequence = 0;
    u32 m_uClosed = 0;
};
