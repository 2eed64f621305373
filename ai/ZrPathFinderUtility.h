// ZrPathFinderUtility: obstacles on the path graph. Nodes inside the collision boxes the scene files put in the
// collision group "NavCollide" are flagged skipped (0x10) and cleared again when the obstacle goes; the nodes round
// a whole entity are flagged by a mask of its navigation bits and state bits. Static operations over the one path
// manager; without a loaded path finder they change nothing.
#pragma once

#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"

#include <vector>

class ZrBoundingSphere;
class ZrBoundingVolume;
class ZrLevel;
class ZrObject;
class ZrPath3DManager;
class ZrSceneObject;
class ZrTransform;

class ZrPathFinderUtility : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    static constexpr u32 BLOCKED = 0x10;
    static constexpr u32 PROTECTED = 0x10000000;
    static constexpr u32 STATE_BITS = 0xE0000000;
    static constexpr u32 NAVIGATION_BITS = 0x1FFFFFFF;

    // Every scene object of the level, in list order; (true, false) blocks, (false, true) or (false, false)
    // unblocks.
    static void RegisterTaggedObstacles(const ZrLevel* level, bool blocked, bool respectProtected);
    // One entity, always respecting protected nodes: a building's model, else its scene object; the nodes touched
    // are appended.
    static void RegisterEntityObstacles(const ZrObject* entity, bool blocked, std::vector<u32>& nodes);
    static void MarkSceneObjectObstacles(const ZrSceneObject* object, bool blocked, bool respectProtected,
                                         std::vector<u32>& nodes);
    // The nodes of the box's bounding sphere that lie in the box (the transform's rotation and scale about the
    // box's centre) or within the margin of it, in the sphere query's order; a volume that is no box adds nothing.
    static void GatherNodesInBox(const ZrBoundingVolume& volume, const ZrTransform& transform,
                                 std::vector<u32>& nodes, const ZrPath3DManager& manager);
    // The nodes within the entity's world bounding sphere: a node sharing a state bit of the mask is cleared of
    // BLOCKED and PROTECTED, else one sharing a navigation bit gets both. Anything but an entity changes nothing.
    static void UpdateNodesAroundEntity(const ZrObject* object, u32 mask);
    static void UpdateNodesInSphere(const ZrBoundingSphere& sphere, u32 mask);
};
