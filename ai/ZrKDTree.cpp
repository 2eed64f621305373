// ZrKDTree: the flat tree's build and its two queries.
#include "ai/ZrKDTree.h"

#include "ai/ZrPathGraph.h"
#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

#include <algorithm>
#include <cfloat>

namespace
{
f32 KdAxis(const ZrVec3& v, u32 axis)
{
    return axis == 0 ? v.m_fX : v.m_fY;
}

f32 KdSquaredDistance(const ZrVec3& a, const ZrVec3& b)
{
    const f32 x = a.m_fX - b.m_fX, y = a.m_fY - b.m_fY, z = a.m_fZ - b.m_fZ;
    return x * x + y * y + z * z;
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrKDTree, "ZrKDTree", ZrRttiObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrKDTree, 0, nullptr)

struct ZrKDTree::Query
{
    ZrVec3 m_vPosition;
    const ZrPathGraph* m_pGraph;
    u32 m_uMask;
    i32 m_iOwnerFilter;
    bool m_bExact;
    bool m_bUsageCheck;
    f32 m_fBest;
    u16 m_uBest;

    bool Matches(u16 node) const
    {
        const u32 raw = m_pGraph->GetNodeStatus(node);
        const u32 v = raw & ZrPathGraph::PUBLIC_MASK;
        if (v <= 1)
            return false;
        const bool fits = m_bExact ? ((v ^ m_uMask) & ~1u) == 0 : (v & m_uMask) != 0;
        if (!fits)
            return false;
        if (!m_bUsageCheck)
            return true;
        const i32 owner = m_pGraph->GetNodeOwner(node);
        return !(v & ZrPathGraph::FLAG_SKIP_THIS_NODE) &&
               (owner == ZrPathGraph::NO_OWNER || m_iOwnerFilter == ZrPathGraph::NO_OWNER || owner == m_iOwnerFilter);
    }
};

void ZrKDTree::Build(std::vector<Element> elements)
{
    m_kElements = std::move(elements);
    BuildRange(0, u32(m_kElements.size()), 0);
}

void ZrKDTree::BuildRange(u32 begin, u32 end, u32 depth)
{
    if (end - begin <= 1)
        return;
    const u32 axis = depth & 1;
    const u32 mid = begin + (end - begin) / 2;
    // A strict order on the exact coordinate, the index breaking ties: the median and the two halves' members are
    // those a whole sort gives, and the halves are ordered again below, so only the median need be placed.
    std::nth_element(m_kElements.begin() + begin, m_kElements.begin() + mid, m_kElements.begin() + end,
                     [axis](const Element& a, const Element& b) {
                         const f32 ca = KdAxis(a.m_vPosition, axis), cb = KdAxis(b.m_vPosition, axis);
                         return ca < cb || (ca == cb && a.m_uNode < b.m_uNode);
                     });
    BuildRange(begin, mid, depth + 1);
    BuildRange(mid + 1, end, depth + 1);
}

void ZrKDTree::Nearest(Query& query, u32 begin, u32 end, u32 depth) const
{
    if (begin >= end)
        return;
    const u32 mid = begin + (end - begin) / 2;
    const Element& element = m_kElements[mid];
    const f32 d = KdSquaredDistance(query.m_vPosition, element.m_vPosition);
    if ((d < query.m_fBest || (d == query.m_fBest && element.m_uNode < query.m_uBest)) && query.Matches(element.m_uNode)) {
        query.m_fBest = d;
        query.m_uBest = element.m_uNode;
    }
    const u32 axis = depth & 1;
    const f32 diff = KdAxis(query.m_vPosition, axis) - KdAxis(element.m_vPosition, axis);
    const bool lowerFirst = diff < 0.0f;
    if (lowerFirst)
        Nearest(query, begin, mid, depth + 1);
    else
        Nearest(query, mid + 1, end, depth + 1);
    // The far side can hold an equally near node of a lower index, so it is visited on equality too.
    if (diff * diff <= query.m_fBest) {
        if (lowerFirst)
            Nearest(query, mid + 1, end, depth + 1);
        else
            Nearest(query, begin, mid, depth + 1);
    }
}

u16 ZrKDTree::NearestOf(const ZrVec3& position, const ZrPathGraph& graph, u32 mask, i32 ownerFilter, bool exact) const
{
    Query query{position, &graph, mask, ownerFilter, exact,
                (mask & (ZrPathGraph::FLAG_WALKABLE_BY_VEHICLE | ZrPathGraph::FLAG_IS_RUNNING_TRACK)) == 0, FLT_MAX,
                NO_NODE};
    Nearest(query, 0, u32(m_kElements.size()), 0);
    if (query.m_uBest == NO_NODE) {
        // Beyond FLT_MAX (infinite positions): a linear pass keeps the answer a matching node.
        for (const Element& element : m_kElements)
            if (query.Matches(element.m_uNode) && (query.m_uBest == NO_NODE || element.m_uNode < query.m_uBest))
                query.m_uBest = element.m_uNode;
    }
    return query.m_uBest;
}

u16 ZrKDTree::FindNearest(const ZrVec3& position, const ZrPathGraph& graph, u32 mask, i32 ownerFilter) const
{
    return NearestOf(position, graph, mask, ownerFilter, false);
}

u16 ZrKDTree::FindNearestExact(const ZrVec3& position, const ZrPathGraph& graph, u32 mask, i32 ownerFilter) const
{
    return NearestOf(position, graph, mask, ownerFilter, true);
}

void ZrKDTree::Within(const ZrVec3& q, const ZrPathGraph& graph, f32 radiusSquared, std::vector<u32>& out, u32 begin,
                      u32 end, u32 depth) const
{
    if (begin >= end)
        return;
    const u32 mid = begin + (end - begin) / 2;
    const Element& element = m_kElements[mid];
    if (KdSquaredDistance(q, element.m_vPosition) < radiusSquared) {
        const u32 v = graph.GetNodeStatus(element.m_uNode) & ZrPathGraph::PUBLIC_MASK;
        if (v > 1 && (v & (ZrPathGraph::FLAG_WALKABLE_BY_PERSON | ZrPathGraph::FLAG_WALKABLE_BY_VEHICLE)))
            out.push_back(element.m_uNode);
    }
    const u32 axis = depth & 1;
    const f32 diff = KdAxis(q, axis) - KdAxis(element.m_vPosition, axis);
    if (diff < 0.0f || diff * diff < radiusSquared)
        Within(q, graph, radiusSquared, out, begin, mid, depth + 1);
    if (diff >= 0.0f || diff * diff < radiusSquared)
        Within(q, graph, radiusSquared, out, mid + 1, end, depth + 1);
}

void ZrKDTree::FindWithinRadius(const ZrVec3& position, const ZrPathGraph& graph, f32 radiusSquared,
                                std::vector<u32>& out) const
{
    if (radiusSquared > 0.0f)
        Within(position, graph, radiusSquared, out, 0, u32(m_kElements.size()), 0);
}
