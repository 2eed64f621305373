// ZrPathFindingComponent: an agent's handle on the one path manager. It remembers the agent it belongs to and adds
// that agent's object id to every request, so that the path manager tells the agent's own claimed graph nodes from
// those of others; it holds no path state itself.
#pragma once

#include "ai/ZrPathGraph.h"
#include "platform/ZrTypes.h"
#include "core/ZrVec3.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrPathFindingComponent : public ZrEntityComponent
{
public:
    static constexpr u32 NO_OWNER = 0xFFFFFFFF;
    static constexpr u32 NO_NODE = 0xFFFFFFFF;

    ZrPathFindingComponent();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Records the new owner's object id.
    bool OnTargetAttach() override;

    // False without a loaded path finder; otherwise the path manager's search from the start to the target for the
    // owner (its first point the start's node), with *reached set once the route is known.
    bool FindPath(std::vector<ZrPathNode::Point>& path, const ZrVec3& start, const ZrVec3& heading,
                  const ZrVec3& target, bool force, i32 searchMode, bool headingFlag, bool* reached) const;
    // The same, passing none of the listed nodes that are free or the owner's, which are released after it.
    bool FindPathAvoiding(std::vector<ZrPathNode::Point>& path, const ZrVec3& start, const ZrVec3& heading,
                          const ZrVec3& target, i32 searchMode, bool headingFlag, const std::vector<u16>& nodes,
                          bool* reached) const;
    // Claims the graph node nearest to the owner (flag 0x1, owner id) when its squared distance is below the
    // setting; else NO_NODE and nothing changes.
    u32 ClaimNearestNode();

    u32 GetOwnerId() const { return m_uOwnerId; }

    u32 m_uOwnerId = NO_OWNER;
};
