// ZrNavMeshManager: the navigation events, the stored obstacle lists, the upgrade rule and the random points.
#include "world/ZrNavMeshManager.h"

#include "ai/ZrPath3DManager.h"
#include "ai/ZrPathFinderUtility.h"
#include "ai/ZrPathGraph.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "club/upgrades/ZrEnvironmentUpgradeManager.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrBoundingVolume.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTransform.h"

namespace
{
void BuildNavMeshManager(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrNavMeshManager, &ZrNavMeshManager::ScriptGetRandomPointInTargetVolume>(
        type, "GetRandomPointInTargetVolume");
}

// The event's data as a reflected object; null when it carries none or no object.
ZrObject* EventObject(const ZrEventMessage& message)
{
    const ZrRttiGenericClass* type = message.m_kData.GetType();
    if (!message.GetData() || !type || !ZrRttiClass::IsKindOf(type, ZrObject::GetStaticRtti()))
        return nullptr;
    return static_cast<ZrObject*>(ZrRttiClass::Convert(message.GetData(), type, ZrObject::GetStaticRtti()));
}

const ZrEntity* AsEntity(const ZrObject* object)
{
    return object ? ZrRttiKindCast<const ZrEntity>(object) : nullptr;
}
} // namespace

// Made by name, never copied through its descriptor.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrNavMeshManager, "ZrNavMeshManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrNavMeshManager, 6, BuildNavMeshManager)

ZrNavMeshManager::ZrNavMeshManager() = default;

ZrNavMeshManager::~ZrNavMeshManager()
{
    Subscribe(false);
}

bool ZrNavMeshManager::OnTargetAttach()
{
    Subscribe(true);
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrNavMeshManager::OnTargetDetach(bool bulk)
{
    Subscribe(false);
    // The lists go; the nodes they name stay as they are.
    m_kBlocked.clear();
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrNavMeshManager::Subscribe(bool on)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || on == m_bSubscribed)
        return;
    const struct
    {
        ZrEventId* m_pId;
        ZrEventHandler m_pHandler;
    } rows[] = {{&g_kEventGameRequestCollisionOnNavmesh, &OnRequestCollision},
                {&g_kEventGameRemoveCollisionOnNavmesh, &OnRemoveCollision},
                {&g_kEventGameEnvironmentObjectInitialised, &OnUpgrade},
                {&g_kEventGameEnvironmentObjectUpgraded, &OnUpgrade}};
    for (const auto& row : rows) {
        if (on)
            events->Subscribe(row.m_pId, ZrEventDelegate{this, row.m_pHandler});
        else
            events->Unsubscribe(row.m_pId, ZrEventDelegate{this, row.m_pHandler});
    }
    // The delegates name this object, which may go before the next dispatch.
    if (!on)
        events->ApplyPendingSubscriptions();
    m_bSubscribed = on;
}

void ZrNavMeshManager::OnRequestCollision(void* object, const ZrEventMessage& message)
{
    static_cast<ZrNavMeshManager*>(object)->RequestCollision(EventObject(message));
}

void ZrNavMeshManager::OnRemoveCollision(void* object, const ZrEventMessage& message)
{
    static_cast<ZrNavMeshManager*>(object)->RemoveCollision(EventObject(message));
}

void ZrNavMeshManager::OnUpgrade(void* object, const ZrEventMessage& message)
{
    static_cast<ZrNavMeshManager*>(object)->ApplyUpgrade(EventObject(message));
}

void ZrNavMeshManager::RequestCollision(ZrObject* object)
{
    if (const ZrEntity* entity = AsEntity(object)) {
        std::vector<u32> nodes;
        ZrPathFinderUtility::RegisterEntityObstacles(entity, true, nodes);
        m_kBlocked[entity->m_uObjectId] = std::move(nodes);
        return;
    }
    ZrPathFinderUtility::RegisterTaggedObstacles(GetLevel(), true, false);
}

void ZrNavMeshManager::RemoveCollision(ZrObject* object)
{
    const ZrEntity* entity = AsEntity(object);
    if (!entity) {
        ZrPathFinderUtility::RegisterTaggedObstacles(GetLevel(), false, false);
        return;
    }
    const auto it = m_kBlocked.find(entity->m_uObjectId);
    if (it == m_kBlocked.end()) {
        std::vector<u32> nodes;
        ZrPathFinderUtility::RegisterEntityObstacles(entity, false, nodes);
        return;
    }
    if (const ZrPath3DManager* manager = ZrPath3DManager::Get())
        for (const u32 node : it->second)
            manager->SetNodeFlag(node, ZrPathGraph::FLAG_SKIP_THIS_NODE, false);
    m_kBlocked.erase(it);
}

void ZrNavMeshManager::ApplyUpgrade(ZrObject* object)
{
    const ZrEnvironmentUpgradeManager* upgrades = ZrEnvironmentUpgradeManager::FindInLevel(GetLevel());
    if (!object || !upgrades)
        return;
    const ZrEnvironmentUpgradeDefinitions::UpgradeDefinition* entry =
        upgrades->GetDefinitions().FindUpgradeByObject(ZrLabel8(object->GetName()).m_uValue);
    if (!entry)
        return;
    ApplyAreaVersion(object, entry->m_uNavMeshFlag, upgrades->GetUpgradeVersion(entry->m_eType));
}

void ZrNavMeshManager::ApplyAreaVersion(const ZrObject* object, u32 area, u32 version)
{
    if (!object || version == 0 || area == 0)
        return;
    // Only bits 29 to 31 carry versions: a later version has no bit to select.
    if (version > 3) {
        ZR_LOG_WARNING("ZrNavMeshManager: upgrade version %u of \"%s\" has no navigation bit\n", version,
                       object->GetName().CStr());
        return;
    }
    // Tagged nodes (sharing the version bit) are cleared of the skip bits; the area's others get them. The sphere is
    // the object's node's: an entity's root, or a scene object's own (the grounds' upgrade objects are volumes).
    const ZrEntity* entity = AsEntity(object);
    const ZrSceneObject* scene = entity ? nullptr : ZrRttiKindCast<const ZrSceneObject>(object);
    const ZrSceneGraphNode* node = entity ? entity->GetSceneGraphRoot() : scene ? scene->GetSceneGraphRoot() : nullptr;
    if (node)
        ZrPathFinderUtility::UpdateNodesInSphere(node->GetWorldBoundingSphere(), area | (1u << (version + 28)));
}

bool ZrNavMeshManager::GetRandomPointInTargetVolume(const ZrTargetVolume* volume, u32 mask, ZrDropPoint& result) const
{
    const ZrPath3DManager* manager = ZrPath3DManager::Get();
    const ZrPathGraph* graph = manager ? manager->GetPathGraph() : nullptr;
    const ZrSceneGraphNode* node = volume ? volume->GetSceneGraphRoot() : nullptr;
    if (!graph || !node || !volume->GetBoundingVolume())
        return false;
    const ZrTransform world = node->GetWorldTransform();
    const f32 radius = volume->GetBoundingVolume()->GetBoundingSphere().m_fRadius * world.GetScale();
    std::vector<u32> candidates;
    manager->GetNodesWithinRadius(candidates, world.GetTranslation(), radius);
    std::vector<u32> kept;
    for (const u32 index : candidates)
        if (graph->GetNodeStatus(index) & mask)
            kept.push_back(index);
    if (kept.empty())
        return false;
    ZrRandUint random(i32(g_kRandomizerGame.Draw() ^ RANDOM_POINT_SEED_MASK));
    // The whole 32-bit count: as a 16-bit value 65,536 kept nodes would divide by zero.
    const u32 chosen = kept[random.Next() % u32(kept.size())];
    const ZrVec3& p = graph->GetPosition(chosen);
    result = ZrDropPoint(i32(graph->GetNodeStatus(chosen) & ZrPathGraph::PUBLIC_MASK), p.m_fX, p.m_fY, p.m_fZ,
                         u16(chosen));
    return true;
}

const std::vector<u32>* ZrNavMeshManager::FindBlockedNodes(u32 objectId) const
{
    const auto it = m_kBlocked.find(objectId);
    return it == m_kBlocked.end() ? nullptr : &it->second;
}
