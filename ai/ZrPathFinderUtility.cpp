// ZrPathFinderUtility: the obstacle boxes' nodes and the marks round entities.
#include "ai/ZrPathFinderUtility.h"

#include "ai/ZrClubWorldAiSettings.h"
#include "ai/ZrPath3DManager.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrBoundingVolume.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTransform.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingModel.h"

#include <cmath>

namespace
{

const char* const OBSTACLE_COLLISION_GROUP = "NavCollide";
} // namespace

// Only static operations: nothing of it is ever made.
ZR_RTTI_DEFINE_CLASS(ZrPathFinderUtility, "ZrPathFinderUtility", ZrRttiObject, RTTI_MODULE_GAME,
                     CLASS_INDEX_ZrPathFinderUtility, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

void ZrPathFinderUtility::RegisterTaggedObstacles(const ZrLevel* level, bool blocked, bool respectProtected)
{
    if (!level)
        return;
    std::vector<u32> scratch;
    for (u32 i = 0; i < level->GetSceneObjectCount(); ++i)
        MarkSceneObjectObstacles(level->GetSceneObject(i), blocked, respectProtected, scratch);
}

void ZrPathFinderUtility::RegisterEntityObstacles(const ZrObject* entity, bool blocked, std::vector<u32>& nodes)
{
    if (!entity)
        return;
    if (const ZrBuildingEntity* building = ZrRttiKindCast<const ZrBuildingEntity>(entity)) {
        // The building's model holds its parts' scene graph.
        MarkSceneObjectObstacles(building->GetBuildingModel(), blocked, true, nodes);
        return;
    }
    if (const ZrEntity* plain = ZrRttiKindCast<const ZrEntity>(entity))
        MarkSceneObjectObstacles(plain->GetSceneObject(), blocked, true, nodes);
}

void ZrPathFinderUtility::MarkSceneObjectObstacles(const ZrSceneObject* object, bool blocked, bool respectProtected,
                                                   std::vector<u32>& nodes)
{
    const ZrPath3DManager* manager = ZrPath3DManager::Get();
    ZrSceneGraph* graph = object ? object->GetSceneGraph() : nullptr;
    if (!manager || !manager->IsInitialised() || !graph)
        return;
    const ZrCollisionObject* collision = graph->GetCollisionObject(true);
    if (!collision)
        return;
    const ZrSceneGraphNode* root = graph->GetRootNode();
    const ZrTransform transform = root ? root->GetLocalTransform() : ZrTransform();
    const ZrString8 group(OBSTACLE_COLLISION_GROUP);
    for (u32 i = 0; i < collision->GetElementCount(); ++i) {
        const ZrCollisionObject::Element* element = collision->GetElement(i);
        if (!ZrCollisionObject::HasGroupName(element, group))
            continue;
        std::vector<u32> scratch;
        for (const ZrRefPtr<ZrBoundingVolume>& volume : ZrCollisionObject::GetVolumes(element, true)) {
            if (!volume)
                continue;
            GatherNodesInBox(*volume, transform, scratch, *manager);
            manager->MarkNodesSkipped(scratch, blocked, respectProtected);
        }
        nodes.insert(nodes.end(), scratch.begin(), scratch.end());
    }
}

void ZrPathFinderUtility::GatherNodesInBox(const ZrBoundingVolume& volume, const ZrTransform& transform,
                                           std::vector<u32>& nodes, const ZrPath3DManager& manager)
{
    const ZrBoxBoundingVolume* box = ZrRttiKindCast<const ZrBoxBoundingVolume>(&volume);
    const ZrPathGraph* graph = manager.GetPathGraph();
    if (!box || !box->GetBox() || !graph)
        return;
    const ZrVec3 c = box->GetPointFromBoxCoordinates(0.0f, 0.0f, 0.0f);
    const f32 scale = transform.GetScale() != 0.0f ? transform.GetScale() : 1.0f;
    // Half-extents in the box's own units (the world box carries the root's scale).
    const f32* extent = box->GetBox()->m_afExtent;
    const ZrVec3 e(extent[0] / scale, extent[1] / scale, extent[2] / scale);
    std::vector<u32> candidates;
    manager.GetNodesWithinRadius(candidates, c, std::sqrt(e.SquaredLength()) * scale);
    ZrMat3 inverse;
    transform.GetRotation().GetTransposed(inverse);
    const f32 margin = g_fPathfiderUtlityNavmeshTreshold;
    for (const u32 node : candidates) {
        const ZrVec3& p = graph->GetPosition(node);
        const ZrVec3 q = inverse.Transform(ZrVec3(p.m_fX - c.m_fX, p.m_fY - c.m_fY, p.m_fZ - c.m_fZ));
        if (std::fabs(q.m_fX / scale) <= e.m_fX + margin && std::fabs(q.m_fY / scale) <= e.m_fY + margin &&
            std::fabs(q.m_fZ / scale) <= e.m_fZ + margin)
            nodes.push_back(node);
    }
}

void ZrPathFinderUtility::UpdateNodesAroundEntity(const ZrObject* object, u32 mask)
{
    const ZrEntity* entity = ZrRttiKindCast<const ZrEntity>(object);
    const ZrSceneGraphNode* root = entity ? entity->GetSceneGraphRoot() : nullptr;
    if (root)
        UpdateNodesInSphere(root->GetWorldBoundingSphere(), mask);
}

void ZrPathFinderUtility::UpdateNodesInSphere(const ZrBoundingSphere& sphere, u32 mask)
{
    ZrPath3DManager* manager = ZrPath3DManager::Get();
    if (!manager || !manager->IsInitialised())
        return;
    std::vector<u32> nodes;
    manager->GetNodesWithinRadius(nodes, sphere.m_vCenter, sphere.m_fRadius);
    const u32 high = mask & STATE_BITS, low = mask & NAVIGATION_BITS;
    for (const u32 node : nodes) {
        const u32 status = manager->GetPathGraph()->GetNodeStatus(node);
        if (status & high)
            manager->SetNodeFlag(node, BLOCKED | PROTECTED, false);
        else if (status & low)
            manager->SetNodeFlag(node, BLOCKED | PROTECTED, true);
    }
}
