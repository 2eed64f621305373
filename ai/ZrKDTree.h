// ZrKDTree: the spatial index over the path graph's nodes: the node nearest to a position among those whose status
// matches a mask, and the nodes within a radius. It splits on x, then y (alternating); distances are
// three-dimensional. Stored flat: each range's middle element is the subtree's root, its halves the subtrees.
#pragma once

#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"

#include <vector>

class ZrPathGraph;

class ZrKDTree : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    static constexpr u16 NO_NODE = 0xFFFF;

    struct Element
    {
        ZrVec3 m_vPosition;
        u16 m_uNode;
    };

    // Builds the tree over the elements (sorted on the exact coordinate, ties by node index, so the layout
    // is the same on every run).
    void Build(std::vector<Element> elements);
    void Clear() { m_kElements.clear(); }
    bool IsEmpty() const { return m_kElements.empty(); }

    // The nearest node whose public status shares a bit with the mask (exact: equals it, bit 0 aside), is a real
    // place (status above 1) and, unless the mask asks for vehicle or running-track nodes, is not skipped and is
    // free or held by ownerFilter (-1: any). Equally near nodes: the lowest index. NO_NODE when none qualifies or
    // the tree is empty.
    u16 FindNearest(const ZrVec3& position, const ZrPathGraph& graph, u32 mask, i32 ownerFilter) const;
    u16 FindNearestExact(const ZrVec3& position, const ZrPathGraph& graph, u32 mask, i32 ownerFilter) const;
    // Appends the nodes strictly inside the radius that people or vehicles may use (skipped, used and owned ones
    // too), a node before its lower half, the lower half before the upper.
    void FindWithinRadius(const ZrVec3& position, const ZrPathGraph& graph, f32 radiusSquared,
                          std::vector<u32>& out) const;

private:
    struct Query;
    void BuildRange(u32 begin, u32 end, u32 depth);
    void Nearest(Query& query, u32 begin, u32 end, u32 depth) const;
    void Within(const ZrVec3& q, const ZrPathGraph& graph, f32 radiusSquared, std::vector<u32>& out, u32 begin,
                u32 end, u32 depth) const;
    u16 NearestOf(const ZrVec3& position, const ZrPathGraph& graph, u32 mask, i32 ownerFilter, bool exact) const;

    std::vector<Element> m_kElements;
};
