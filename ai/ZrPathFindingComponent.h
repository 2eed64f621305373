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

    // False without an initialised path manager; otherwise its path query for the owner.
    bool FindPath(std::vector<ZrDropPoint>& path, const ZrVec3& from, const ZrVec3& to, u32 mode, bool flag,
                  const ZrVec3& second, const std::vector<u16>& nodes) const;
    // The same, letting the agent pass through the nodes it holds.
    bool FindPathReleasingNodes(std::vector<ZrDropPoint>& path, const ZrVec3& from, const ZrVec3& to, u32 mode,
                                bool flag, const ZrVec3& second, const std::vector<u16>& nodes,
                                const std::vector<u16>& heldNodes) const;
    // Claims the graph node nearest to the owner (flag 0x1, owner id) when its squared distance is below the
    // setting; else NO_NODE and nothing changes.
    u32 ClaimNearestNode();

    u32 GetOwnerId() const { return m_uOwnerId; }

    u32 m_uOwnerId = NO_OWNER;
};
