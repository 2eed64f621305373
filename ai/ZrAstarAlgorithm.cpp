// ZrAstarAlgorithm: the search, its open list and its next-hop cache.
#include "ai/ZrAstarAlgorithm.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrMath.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"

#include <algorithm>
#include <cmath>

namespace
{
ZR_SETTING_FLOAT(s_fAstarWeight, "ZR_GAMEPLAY_ASTAR_WEIGHT", ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_UINT(s_uAstarMaxCacheElements, "ZR_GAMEPLAY_ASTAR_MAX_CACHE_ELEMENTS", ZrSettings::CATEGORY_TUNABLE, 250000);
ZR_SETTING_FLOAT(s_fAstarSteeringMult, "ZR_GAMEPLAY_ASTAR_STEERING_MULT", ZrSettings::CATEGORY_TUNABLE, 1000.0f);

constexpr f32 ASTAR_IMPASSABLE = 3.4028235e38f;
constexpr f32 ASTAR_QUARTER_PI = 0.7853982f;
constexpr f32 ASTAR_PI = 3.14159265f;
constexpr u64 ASTAR_EMPTY_KEY = ~0ull;
constexpr u8 ASTAR_STATE_OPEN = 1;
constexpr u8 ASTAR_STATE_CLOSED = 2;
constexpr u32 ASTAR_NOT_IN_HEAP = 0xFFFFFFFF;

u64 AstarCacheKey(i32 mode, u16 goal, u16 node)
{
    return (u64(u32(mode) & 0xFF) << 32) | (u64(goal) << 16) | u64(node);
}

u64 AstarHashKey(u64 key)
{
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return key;
}

f32 AstarChebyshev(const ZrVec3& a, const ZrVec3& b)
{
    return std::max(std::fabs(a.m_fX - b.m_fX), std::fabs(a.m_fY - b.m_fY));
}

// The direction of travel from one node towards the next, comparable with a heading.
f32 AstarTurnAngle(const ZrVec3& from, const ZrVec3& to)
{
    return ZrApproxAtan2(to.m_fY - from.m_fY, to.m_fX - from.m_fX);
}
} // namespace

// Counted objects, made for one graph's node count: their descriptors create and copy none.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPathfindingAlgorithmInterface, "ZrPathfindingAlgorithmInterface", ZrRefObject,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPathfindingAlgorithmInterface, ZR_RTTI_FLAGS_NEVER_CREATED,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAstarAlgorithm, "ZrAstarAlgorithm", ZrPathfindingAlgorithmInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrAstarAlgorithm,
                             ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR |
                                 ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             nullptr)

struct ZrAstarAlgorithm::Search
{
    const ZrPathGraph* m_pGraph;
    u16 m_uGoal;
    i32 m_iMode;
    i32 m_iFilter;
    bool m_bHeading;
    ZrVec3 m_vHeading;
    f32 m_fWeight;
    f32 m_fSteering;

    u32 Status(u16 k) const { return m_pGraph->GetNodeStatus(k) & ZrPathGraph::PUBLIC_MASK; }
    const ZrVec3& Pos(u16 k) const { return m_pGraph->GetPosition(k); }
};

f32 ZrAstarAlgorithm::PseudoAngleDifference(f32 a2, f32 a1)
{
    // Wrapped into -pi..pi both ways, so a small turn across the seam at pi stays small whichever way one drives.
    f32 d = a2 - a1;
    if (d > ASTAR_PI)
        d -= 2.0f * ASTAR_PI;
    else if (d < -ASTAR_PI)
        d += 2.0f * ASTAR_PI;
    return d;
}

void ZrAstarAlgorithm::NextHopCache::Clear()
{
    std::fill(m_kKeys.begin(), m_kKeys.end(), ASTAR_EMPTY_KEY);
    m_uSize = 0;
}

bool ZrAstarAlgorithm::NextHopCache::Find(u64 key, u16& value) const
{
    if (m_kKeys.empty())
        return false;
    const size_t mask = m_kKeys.size() - 1;
    for (size_t at = AstarHashKey(key) & mask;; at = (at + 1) & mask) {
        if (m_kKeys[at] == key) {
            value = m_kValues[at];
            return true;
        }
        if (m_kKeys[at] == ASTAR_EMPTY_KEY)
            return false;
    }
}

void ZrAstarAlgorithm::NextHopCache::Insert(u64 key, u16 value)
{
    if ((m_uSize + 1) * 2 > m_kKeys.size())
        Grow();
    const size_t mask = m_kKeys.size() - 1;
    for (size_t at = AstarHashKey(key) & mask;; at = (at + 1) & mask) {
        if (m_kKeys[at] == key) {
            m_kValues[at] = value;
            return;
        }
        if (m_kKeys[at] == ASTAR_EMPTY_KEY) {
            m_kKeys[at] = key;
            m_kValues[at] = value;
            ++m_uSize;
            return;
        }
    }
}

void ZrAstarAlgorithm::NextHopCache::Grow()
{
    std::vector<u64> keys(std::max<size_t>(64, m_kKeys.size() * 2), ASTAR_EMPTY_KEY);
    std::vector<u16> values(keys.size(), 0);
    keys.swap(m_kKeys);
    values.swap(m_kValues);
    m_uSize = 0;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] != ASTAR_EMPTY_KEY)
            Insert(keys[i], values[i]);
}

ZrAstarAlgorithm::ZrAstarAlgorithm(u32 nodeCount)
    : m_kF(nodeCount, 0.0f), m_kG(nodeCount, 0.0f), m_kParent(nodeCount, ZrPathNode::NO_NODE),
      m_kState(nodeCount, 0), m_kStamp(nodeCount, 0), m_kSequence(nodeCount, 0), m_kHeapAt(nodeCount, ASTAR_NOT_IN_HEAP)
{
    m_kHeap.reserve(64);
}

void ZrAstarAlgorithm::Touch(u16 node)
{
    if (m_kStamp[node] == m_uStamp)
        return;
    m_kStamp[node] = m_uStamp;
    m_kF[node] = 0.0f;
    m_kG[node] = 0.0f;
    m_kParent[node] = ZrPathNode::NO_NODE;
    m_kState[node] = 0;
    m_kHeapAt[node] = ASTAR_NOT_IN_HEAP;
}

bool ZrAstarAlgorithm::HeapLess(u16 a, u16 b) const
{
    return m_kF[a] < m_kF[b] || (m_kF[a] == m_kF[b] && m_kSequence[a] < m_kSequence[b]);
}

void ZrAstarAlgorithm::HeapPlace(u32 at, u16 node)
{
    m_kHeap[at] = node;
    m_kHeapAt[node] = at;
}

void ZrAstarAlgorithm::HeapUp(u32 at)
{
    const u16 node = m_kHeap[at];
    while (at > 0) {
        const u32 parent = (at - 1) / 2;
        if (!HeapLess(node, m_kHeap[parent]))
            break;
        HeapPlace(at, m_kHeap[parent]);
        at = parent;
    }
    HeapPlace(at, node);
}

void ZrAstarAlgorithm::HeapDown(u32 at)
{
    const u32 size = u32(m_kHeap.size());
    const u16 node = m_kHeap[at];
    for (;;) {
        u32 child = 2 * at + 1;
        if (child >= size)
            break;
        if (child + 1 < size && HeapLess(m_kHeap[child + 1], m_kHeap[child]))
            ++child;
        if (!HeapLess(m_kHeap[child], node))
            break;
        HeapPlace(at, m_kHeap[child]);
        at = child;
    }
    HeapPlace(at, node);
}

void ZrAstarAlgorithm::HeapPush(u16 node)
{
    m_kSequence[node] = m_uNextSequence++;
    if (m_kHeapAt[node] != ASTAR_NOT_IN_HEAP) {
        // A decrease: the entry moves towards the top only.
        HeapUp(m_kHeapAt[node]);
        return;
    }
    m_kHeap.push_back(node);
    HeapUp(u32(m_kHeap.size() - 1));
}

u16 ZrAstarAlgorithm::HeapPop()
{
    const u16 top = m_kHeap.front();
    m_kHeapAt[top] = ASTAR_NOT_IN_HEAP;
    const u16 last = m_kHeap.back();
    m_kHeap.pop_back();
    if (!m_kHeap.empty()) {
        HeapPlace(0, last);
        HeapDown(0);
    }
    return top;
}

bool ZrAstarAlgorithm::IsBlocked(const Search& search, u16 c, u16 nb) const
{
    const u32 goal = search.Status(search.m_uGoal), cs = search.Status(c), ns = search.Status(nb);
    const u32 g = goal & ZrPathGraph::ROOM_MASK, cr = cs & ZrPathGraph::ROOM_MASK, n = ns & ZrPathGraph::ROOM_MASK;
    if (ns & ZrPathGraph::FLAG_SKIP_THIS_NODE)
        return true;
    if (cr != 0 && n != 0 && cr != n)
        return true;
    if (cr == g && n != cr)
        return true;
    if (g == 0 && cr == 0 && n != 0)
        return true;
    if ((cs & ~1u) != 0x8A && ns == 0x8A)
        return true;
    if (search.m_iMode == SEARCH_VEHICLE)
        return (cs & ZrPathGraph::FLAG_WALKABLE_BY_VEHICLE) && ns == 0x2000002;
    return (cs & ZrPathGraph::FLAG_WALKABLE_BY_PERSON) && ns == ZrPathGraph::FLAG_WALKABLE_BY_VEHICLE;
}

f32 ZrAstarAlgorithm::Heuristic(const Search& search, u16 c, u16 nb) const
{
    if (search.m_bHeading && !search.m_vHeading.IsZero()) {
        const f32 a1 = AstarTurnAngle(search.Pos(c), search.Pos(nb));
        const f32 a2 = ZrApproxAtan2(search.m_vHeading.m_fY, search.m_vHeading.m_fX);
        if (std::fabs(PseudoAngleDifference(a2, a1)) > ASTAR_QUARTER_PI)
            return search.m_fSteering;
    }
    return search.m_fWeight * AstarChebyshev(search.Pos(nb), search.Pos(search.m_uGoal));
}

void ZrAstarAlgorithm::Expand(Search& search, u16 c)
{
    const ZrPathNode& node = search.m_pGraph->GetNode(c);
    const u32 statusC = search.Status(c);
    const u32 walk = search.m_iMode == SEARCH_VEHICLE ? u32(ZrPathGraph::FLAG_WALKABLE_BY_VEHICLE)
                                                      : u32(ZrPathGraph::FLAG_WALKABLE_BY_PERSON);
    const u32 count = u32(m_kF.size());
    for (size_t slot = 0; slot < node.m_kNeighbours.size(); ++slot) {
        const u16 nb = node.m_kNeighbours[slot];
        if (nb >= count)
            continue;
        if (IsBlocked(search, c, nb))
            continue;
        Touch(nb);
        if (m_kState[nb] == ASTAR_STATE_CLOSED)
            continue;
        if (!(statusC & walk) || !(search.Status(nb) & walk))
            continue;
        if (search.m_iFilter != -1 && !(search.Status(nb) & u32(search.m_iFilter)))
            continue;
        f32 cost = node.m_kCosts[slot];
        if (search.m_iMode == SEARCH_VEHICLE && m_kParent[c] != ZrPathNode::NO_NODE) {
            const f32 a1 = AstarTurnAngle(search.Pos(c), search.Pos(nb));
            const f32 a2 = AstarTurnAngle(search.Pos(m_kParent[c]), search.Pos(c));
            if (std::fabs(PseudoAngleDifference(a2, a1)) > ASTAR_QUARTER_PI)
                cost = search.m_fSteering;
        }
        if (cost == ASTAR_IMPASSABLE)
            continue;
        const f32 tentative = m_kG[c] + cost;
        if (m_kState[nb] == ASTAR_STATE_OPEN) {
            if (m_kG[nb] > tentative) {
                m_kG[nb] = tentative;
                m_kParent[nb] = c;
                m_kF[nb] = tentative + Heuristic(search, c, nb);
                HeapPush(nb);
            }
        } else {
            m_kG[nb] = tentative;
            m_kF[nb] = tentative + Heuristic(search, c, nb);
            m_kParent[nb] = c;
            HeapPush(nb);
            m_kState[nb] = ASTAR_STATE_OPEN;
        }
    }
}

bool ZrAstarAlgorithm::FindPath(const ZrPathGraph& graph, u16 start, u16 goal, std::vector<ZrPathNode::Point>& path,
                                i32 searchMode, i32 filterMask, bool force, i32 agentId, bool headingFlag,
                                const ZrVec3& heading, bool* done)
{
    bool ignored = false;
    if (!done)
        done = &ignored;
    *done = false;
    const u32 count = u32(m_kF.size());
    if (start == ZrPathNode::NO_NODE || start >= count || start >= graph.GetCapacity()) {
        ZR_LOG_ERROR("%s", "Unable to reach location - Invalid node index for Start node\n");
        *done = true;
        return true;
    }
    if (goal == ZrPathNode::NO_NODE || goal >= count || goal >= graph.GetCapacity()) {
        ZR_LOG_ERROR("%s", "Unable to reach location - Invalid node index for Goal node\n");
        *done = true;
        return true;
    }
    Search search{&graph, goal, searchMode, filterMask, headingFlag, heading, s_fAstarWeight, s_fAstarSteeringMult};
    if (headingFlag) {
        search.m_vHeading.m_fZ = 0.0f;
        search.m_vHeading.Unitize();
    }
    path.clear();
    if (start == goal) {
        path.emplace_back(start, graph.GetPosition(start));
        *done = true;
        return true;
    }
    if ((search.Status(start) & ZrPathGraph::ROOM_MASK) != (search.Status(goal) & ZrPathGraph::ROOM_MASK)) {
        *done = true;
        return true;
    }
    if (m_kCache.Size() > s_uAstarMaxCacheElements)
        m_kCache.Clear();
    u16 next = 0;
    const bool cached = m_kCache.Find(AstarCacheKey(searchMode, goal, start), next);
    const i32 owner = graph.GetNodeOwner(start);
    const bool conflict = agentId != -1 && owner != ZrPathGraph::NO_OWNER && owner != agentId;
    if (!force && cached && !conflict && !(graph.GetNodeStatus(start) & ZrPathGraph::FLAG_SKIP_THIS_NODE)) {
        // The searched route's shape: the start node, then every node before the goal.
        path.emplace_back(start, graph.GetPosition(start));
        for (u32 guard = 0; next != goal && guard < count; ++guard) {
            path.emplace_back(next, graph.GetPosition(next));
            if (!m_kCache.Find(AstarCacheKey(searchMode, goal, next), next))
                break;
        }
        if (next != goal) {
            // A chain that does not reach the goal (never written so) is not trusted: search instead.
            path.clear();
        } else {
            *done = true;
            return true;
        }
    }
    // A fresh stamp resets every node lazily.
    if (++m_uStamp == 0) {
        std::fill(m_kStamp.begin(), m_kStamp.end(), 0u);
        m_uStamp = 1;
    }
    m_kHeap.clear();
    m_uNextSequence = 0;
    m_uClosed = 0;
    Touch(start);
    Touch(goal);
    m_kG[start] = 0.0f;
    m_kF[start] = search.m_fWeight * AstarChebyshev(graph.GetPosition(start), graph.GetPosition(goal));
    HeapPush(start);
    m_kState[start] = ASTAR_STATE_OPEN;
    while (!m_kHeap.empty() && m_kState[goal] != ASTAR_STATE_CLOSED) {
        const u16 c = HeapPop();
        m_kState[c] = ASTAR_STATE_CLOSED;
        ++m_uClosed;
        Expand(search, c);
        search.m_bHeading = false;
    }
    if (m_kParent[goal] == ZrPathNode::NO_NODE) {
        *done = true;
        return true;
    }
    u16 cur = goal;
    for (u32 guard = 0;; ++guard) {
        const u16 p = m_kParent[cur];
        if (p == start) {
            path.emplace_back(start, graph.GetPosition(start));
            break;
        }
        if (p == ZrPathNode::NO_NODE || guard >= count) {
            ZR_LOG_ERROR("%s", "Unable to reach location - Invalid node index constructing path\n");
            path.clear();
            break;
        }
        path.emplace_back(p, graph.GetPosition(p));
        m_kCache.Insert(AstarCacheKey(searchMode, goal, p), cur);
        cur = p;
    }
    std::reverse(path.begin(), path.end());
    *done = true;
    return true;
}
