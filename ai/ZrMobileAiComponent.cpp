// ZrMobileAiComponent: paths to targets, node tagging, teleports, turning and the script queries of a moving agent.
#include "ai/ZrMobileAiComponent.h"

#include "ai/ZrGomapComponent.h"
#include "ai/ZrPath3DManager.h"
#include "ai/ZrPathFindingComponent.h"
#include "ai/ZrPeopleCollisionsSolverManager.h"
#include "ai/ZrVehicleAiComponent.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "app/ZrObject.h"
#include "core/ZrLogger.h"
#include "core/ZrMath.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrActivity.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"

#include <cmath>
#include <cstddef>

namespace
{
constexpr f32 MOBILE_EPSILON = 1.1920929e-7f;
// Abstract: never made through its descriptor.
constexpr u16 MOBILE_AI_FLAGS = 7;
// Raw status bits of the junction flood.
constexpr u32 JUNCTION_NODE = 0x200;
constexpr u32 JUNCTION_MEMBER = 0x4000000;

bool MobilePathfindingDisabled()
{
    bool disabled = false;
    if (ZrSettings::Find("ZR_GAME_DISABLE_PATHFINDING"))
        ZrSettings::GetBool("ZR_GAME_DISABLE_PATHFINDING", 1, &disabled);
    return disabled;
}

const ZrPath3DManager* MobilePathManager()
{
    const ZrPath3DManager* manager = ZrPath3DManager::Get();
    return manager && manager->IsInitialised() ? manager : nullptr;
}

f32 MobileSquaredDistance(const ZrVec3& a, const ZrVec3& b)
{
    const f32 dx = a.m_fX - b.m_fX, dy = a.m_fY - b.m_fY, dz = a.m_fZ - b.m_fZ;
    return dx * dx + dy * dy + dz * dz;
}

bool MobileSamePoint(const ZrPathNode::Point& a, const ZrPathNode::Point& b)
{
    return a.m_uNavmeshIndex == b.m_uNavmeshIndex && a.m_vPosition.m_fX == b.m_vPosition.m_fX &&
           a.m_vPosition.m_fY == b.m_vPosition.m_fY && a.m_vPosition.m_fZ == b.m_vPosition.m_fZ;
}

ZrVec3 MobileNormalised(const ZrVec3& v)
{
    const f32 length = std::sqrt(v.m_fX * v.m_fX + v.m_fY * v.m_fY + v.m_fZ * v.m_fZ);
    return length > 0.0f ? ZrVec3(v.m_fX / length, v.m_fY / length, v.m_fZ / length) : ZrVec3(0.0f, 0.0f, 0.0f);
}

f32 MobileDot(const ZrVec3& a, const ZrVec3& b) { return a.m_fX * b.m_fX + a.m_fY * b.m_fY + a.m_fZ * b.m_fZ; }

// The yaw rotation times the matrix, when the yaw is not nothing.
ZrMat3 MobileYawed(const ZrMat3& matrix, f32 yawDegrees)
{
    if (std::fabs(yawDegrees) < MOBILE_EPSILON)
        return matrix;
    const f32 a = yawDegrees * 0.017453292f;
    const f32 c = std::cos(a), s = std::sin(a);
    const ZrMat3 yaw(c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f);
    return yaw.Multiply(matrix);
}

class ZrMobileState : public ZrFsmStateBase
{
public:
    using Handler = bool (ZrMobileAiComponent::*)();
    ZrMobileState(const char* name, Handler update) : ZrFsmStateBase(name), m_pUpdate(update) {}
    bool RunUpdate(ZrRttiVirtualObject* owner) const override
    {
        return owner && (static_cast<ZrMobileAiComponent*>(owner)->*m_pUpdate)();
    }
    bool RunSecond(ZrRttiVirtualObject*) const override { return false; }

private:
    Handler m_pUpdate;
};

void BuildMobileAi(ZrRttiGenericClass* type)
{
    using C = ZrMobileAiComponent;
    ZrRttiRegisterMethod<C, &C::IsBusy>(type, "IsBusy");
    ZrRttiRegisterMethod<C, &C::IsWaiting>(type, "IsWaiting");
    ZrRttiRegisterMethod<C, &C::IsFollowingPath>(type, "IsFollowingPath");
    ZrRttiRegisterMethod<C, &C::WillFollowPath>(type, "WillFollowPath");
    ZrRttiRegisterMethod<C, &C::GoWait>(type, "GoWait");
    ZrRttiRegisterMethod<C, &C::IsAtEndOfCurrentPath>(type, "IsAtEndOfCurrentPath");
    ZrRttiRegisterMethod<C, &C::ClearGraphTaggedNodes>(type, "ClearGraphTaggedNodes");
    ZrRttiRegisterMethod<C, &C::TeleportToNearestNavMeshNode>(type, "TeleportToNearestNavMeshNode");
    ZrRttiRegisterMethod<C, &C::TeleportToNearestNavMeshNodeAndRotate>(type, "TeleportToNearestNavMeshNodeAndRotate");
    ZrRttiRegisterMethod<C, &C::TeleportToNearestNavMeshNodeReadyToGo>(type, "TeleportToNearestNavMeshNodeReadyToGo");
    ZrRttiRegisterMethod<C, &C::TeleportOnNavMeshPath>(type, "TeleportOnNavMeshPath");
    ZrRttiRegisterMethod<C, &C::IsInSamePositionAs>(type, "IsInSamePositionAs");
    ZrRttiRegisterMethod<C, &C::IsInSameDirectionAs>(type, "IsInSameDirectionAs");
    ZrRttiRegisterMethod<C, &C::IsZoneAroundTranslationAvailable>(type, "IsZoneAroundTranslationAvailable");
    ZrRttiRegisterMethod<C, &C::MarkCurrentNodeAsUsed>(type, "MarkCurrentNodeAsUsed");
    ZrRttiRegisterMethod<C, &C::RotateAlongPlaceholder>(type, "RotateAlongPlaceholder");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMobileAiComponent, "ZrMobileAiComponent", ZrFsmComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMobileAiComponent, MOBILE_AI_FLAGS, BuildMobileAi)

ZrMobileAiComponent::ZrMobileAiComponent() = default;

ZrMobileAiComponent::~ZrMobileAiComponent()
{
    m_kScratchIndices.clear();
    m_kScratchIndices.shrink_to_fit();
    m_kTaggedPoints.clear();
    m_kScratchPoints.clear();
}

const ZrFsmStateBase& ZrMobileAiComponent::WaitState()
{
    static const ZrMobileState s_kState("wait", &ZrMobileAiComponent::UpdateWait);
    return s_kState;
}

const ZrFsmStateBase& ZrMobileAiComponent::FollowPathState()
{
    static const ZrMobileState s_kState("follow a path", &ZrMobileAiComponent::UpdateFollowPath);
    return s_kState;
}

ZrEntity* ZrMobileAiComponent::GetOwnerEntity() const
{
    return GetOwner() ? ZrRttiKindCast<ZrEntity>(GetOwner()) : nullptr;
}

i32 ZrMobileAiComponent::GetOwnerObjectId() const { return GetOwner() ? i32(GetOwner()->m_uObjectId) : -1; }

void ZrMobileAiComponent::Update(ZrUpdateContext& context)
{
    m_fClock = context.GetUpdateTime();
    if (context.GetUpdateTimeDelta() == 0.0f)
        return;
    RunCurrentFsmState();
}

bool ZrMobileAiComponent::OnTargetAttach()
{
    if (!ZrEntityComponent::OnTargetAttach())
        return false;
    const ZrComponentsTarget* owner = GetOwner();
    m_pPathFinding = owner ? static_cast<ZrPathFindingComponent*>(
                                 owner->GetComponentByRtti(ZrPathFindingComponent::GetStaticRtti()))
                           : nullptr;
    // Kept attached: without a path finder every path is the bare target.
    if (!m_pPathFinding && owner) {
        const ZrEntity* entity = GetOwnerEntity();
        ZR_LOG_WARNING("%s cannot find a %s in %s\n", entity ? entity->GetDebugName().CStr() : "-",
                       ZrPathFindingComponent::GetStaticRtti()->GetName(), owner->GetRtti()->GetName());
    }
    return true;
}

//-----------------------------------------------------------------------------
// Turning
//-----------------------------------------------------------------------------

void ZrMobileAiComponent::SetOwnerRotation(const ZrMat3& rotation)
{
    ZrEntity* owner = GetOwnerEntity();
    if (!owner)
        return;
    if (ZrSceneGraphNode* root = owner->GetSceneGraphRoot())
        root->SetLocalRotation(rotation);
    else
        owner->SetRotation(rotation);
}

void ZrMobileAiComponent::RotateToDirection(const ZrVec3& direction, f32 yawDegrees)
{
    const ZrVec3 f = MobileNormalised(ZrVec3(direction.m_fX, direction.m_fY, 0.0f));
    if (f.m_fX == 0.0f && f.m_fY == 0.0f)
        return;
    const ZrVec3 up(0.0f, 0.0f, 1.0f);
    // s = up x f.
    const ZrVec3 s = MobileNormalised(ZrVec3(up.m_fY * f.m_fZ - up.m_fZ * f.m_fY, up.m_fZ * f.m_fX - up.m_fX * f.m_fZ,
                                       up.m_fX * f.m_fY - up.m_fY * f.m_fX));
    // Columns -s, f, up (row-major storage).
    const ZrMat3 matrix(-s.m_fX, f.m_fX, up.m_fX, -s.m_fY, f.m_fY, up.m_fY, -s.m_fZ, f.m_fZ, up.m_fZ);
    SetOwnerRotation(MobileYawed(matrix, yawDegrees));
}

void ZrMobileAiComponent::RotateTowardsPoint(const ZrVec3& from, const ZrVec3& to, f32 yawDegrees)
{
    RotateToDirection(ZrVec3(to.m_fX - from.m_fX, to.m_fY - from.m_fY, to.m_fZ - from.m_fZ), yawDegrees);
}

void ZrMobileAiComponent::RotateAlongPlaceholder(ZrObject* object, f32 yawDegrees)
{
    ZrVec3 position;
    ZrMat3 rotation;
    // Null or another kind of object keeps the agent's rotation.
    if (!GetObjectTransform(object, position, rotation))
        return;
    SetOwnerRotation(MobileYawed(rotation, yawDegrees));
}

f32 ZrMobileAiComponent::GetAngleToDirection(const ZrVec3& d) const
{
    const ZrEntity* owner = GetOwnerEntity();
    if (!owner)
        return 0.0f;
    const ZrVec3 forward = owner->GetForward();
    const ZrVec3 left = owner->GetLeft();
    const f32 a = MobileDot(d, forward);
    f32 angle = std::fabs(a) < MOBILE_EPSILON ? 1.5707964f : ZrMath::SafeAcos(a);
    if (-MobileDot(d, left) >= MOBILE_EPSILON)
        angle = -angle;
    return angle;
}

bool ZrMobileAiComponent::GetObjectTransform(ZrObject* object, ZrVec3& position, ZrMat3& rotation)
{
    position = ZrVec3(0.0f, 0.0f, 0.0f);
    rotation = ZrMat3::IDENTITY;
    if (ZrEntity* entity = object ? ZrEntity::DynamicCast(object) : nullptr) {
        position = entity->GetTranslation();
        rotation = entity->GetRotation();
        return true;
    }
    if (auto* scene = object ? ZrRttiKindCast<ZrSceneObject>(object) : nullptr) {
        if (ZrSceneGraphNode* root = scene->GetSceneGraphRoot()) {
            position = root->GetLocalTranslation();
            rotation = root->GetLocalRotation();
            return true;
        }
    }
    ZR_LOG_ERROR("Invalid object type\n");
    return false;
}

//-----------------------------------------------------------------------------
// State data and queries
//-----------------------------------------------------------------------------

const std::vector<ZrPathNode::Point>* ZrMobileAiComponent::GetCurrentPath() const
{
    return m_pCurStateData ? &m_pCurStateData->m_kPath : nullptr;
}

ZrVec3 ZrMobileAiComponent::GetCurrentDestination() const
{
    return m_pCurStateData ? m_pCurStateData->m_kDestination : ZrVec3(0.0f, 0.0f, 0.0f);
}

const std::vector<ZrPathNode::Point>* ZrMobileAiComponent::GetPreviousPath() const
{
    return m_pPrevStateData ? &m_pPrevStateData->m_kPath : nullptr;
}

ZrVec3 ZrMobileAiComponent::GetPreviousDestination() const
{
    return m_pPrevStateData ? m_pPrevStateData->m_kDestination : ZrVec3(0.0f, 0.0f, 0.0f);
}

bool ZrMobileAiComponent::IsBusy() const { return GetCurrentFsmState() != &WaitState(); }
bool ZrMobileAiComponent::WasBusy() const { return GetPreviousFsmState() != &WaitState(); }
bool ZrMobileAiComponent::IsWaiting() const { return GetCurrentFsmState() == &WaitState(); }

bool ZrMobileAiComponent::IsNearPoint(const ZrVec3& point, f32 distance) const
{
    const ZrEntity* owner = GetOwnerEntity();
    const ZrVec3 at = owner ? owner->GetTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
    return MobileSquaredDistance(at, point) - distance * distance <= -MOBILE_EPSILON;
}

bool ZrMobileAiComponent::IsVehicleAiComponent(const ZrComponent* component)
{
    return component && ZrRttiKindCast<ZrVehicleAiComponent>(const_cast<ZrComponent*>(component)) != nullptr;
}

bool ZrMobileAiComponent::IsInSamePositionAs(ZrObject* object, f32 distance) const
{
    ZrVec3 position;
    ZrMat3 rotation;
    GetObjectTransform(object, position, rotation);
    const ZrEntity* owner = GetOwnerEntity();
    const ZrVec3 at = owner ? owner->GetTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
    return MobileSquaredDistance(at, position) < distance * distance;
}

bool ZrMobileAiComponent::IsInSameDirectionAs(ZrObject* object, f32 angle) const
{
    ZrVec3 position;
    ZrMat3 rotation;
    if (!GetObjectTransform(object, position, rotation))
        rotation = ZrMat3(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    // The first column: the object's forward axis.
    const ZrVec3 forward(rotation[0], rotation[3], rotation[6]);
    return std::fabs(GetAngleToDirection(forward)) < angle;
}

bool ZrMobileAiComponent::IsZoneAroundTranslationAvailable(u32 mask, f32 radius)
{
    const ZrPath3DManager* manager = MobilePathManager();
    const ZrEntity* owner = GetOwnerEntity();
    if (!manager || !owner)
        return true;
    m_kScratchIndices.clear();
    manager->GetNodesWithinRadius(m_kScratchIndices, owner->GetTranslation(), radius);
    const i32 self = GetOwnerObjectId();
    for (u32 node : m_kScratchIndices) {
        if (!manager->HasAnyFlag(node, mask))
            continue;
        const i32 holder = manager->GetNodeOwner(node);
        if (holder != ZrPathGraph::NO_OWNER && holder != self)
            return false;
    }
    return true;
}

void ZrMobileAiComponent::MarkCurrentNodeAsUsed(bool used)
{
    const ZrPath3DManager* manager = MobilePathManager();
    const ZrEntity* owner = GetOwnerEntity();
    if (!manager || !owner)
        return;
    const u16 node = manager->GetClosestNode(owner->GetTranslation());
    if (node == ZrPath3DManager::NO_NODE)
        return;
    manager->SetNodeFlag(node, ZrPathGraph::FLAG_CURRENTLY_USED, used);
    manager->SetNodeOwner(node, used ? GetOwnerObjectId() : ZrPathGraph::NO_OWNER);
}

//-----------------------------------------------------------------------------
// Paths
//-----------------------------------------------------------------------------

bool ZrMobileAiComponent::ComputePathToPoint(std::vector<ZrPathNode::Point>& path, const ZrVec3& target,
                                             bool usePathFinder, i32 pathMode)
{
    if (MobilePathfindingDisabled())
        usePathFinder = false;
    // An agent attaches his path finder after his AI (his own components come when he enters a level): found at
    // his first path then, so that he walks over the graph rather than straight at the target.
    if (!m_pPathFinding)
        if (const ZrComponentsTarget* target = GetOwner())
            m_pPathFinding = static_cast<ZrPathFindingComponent*>(
                target->GetComponentByRtti(ZrPathFindingComponent::GetStaticRtti()));
    const bool vehicle = IsVehicleAiComponent(this);
    const ZrEntity* owner = GetOwnerEntity();
    const i32 searchMode = vehicle ? 1 : (pathMode == 2 ? 2 : 0);
    const bool headingFlag = vehicle;
    const ZrVec3 heading = vehicle && owner ? owner->GetLeft() : ZrVec3(0.0f, 0.0f, 0.0f);
    if (!usePathFinder || !m_pPathFinding || !owner) {
        path.emplace_back(NO_NODE, target);
        return true;
    }
    const ZrVec3 start = owner->GetTranslation();
    m_bTargetReached = false;
    const size_t first = path.size();
    std::vector<ZrPathNode::Point> found;
    if (!m_pPathFinding->FindPath(found, start, heading, target, false, searchMode, headingFlag, &m_bTargetReached)) {
        ZR_LOG_ERROR("Mobile unit cannot find path to reach the point %.5f,%.5f,%.5f\n", double(target.m_fX),
                     double(target.m_fY), double(target.m_fZ));
        path.emplace_back(NO_NODE, target);
        return true;
    }
    path.insert(path.end(), found.begin(), found.end());
    const size_t count = path.size() - first;
    if (count == 0) {
        path.emplace_back(NO_NODE, target);
        return true;
    }
    if (count == 1) {
        path.emplace_back(path.back().m_uNavmeshIndex, target);
        return true;
    }
    if (vehicle) {
        path.erase(path.begin() + std::ptrdiff_t(first));
        return true;
    }
    if (pathMode == DO_NOT_ADD_TARGET_NODE)
        return true;
    const ZrVec3 a = path[path.size() - 2].m_vPosition;
    const ZrVec3 l = path.back().m_vPosition;
    const u32 lastIndex = path.back().m_uNavmeshIndex;
    const f32 ta = std::sqrt(MobileSquaredDistance(target, a));
    const f32 la = std::sqrt(MobileSquaredDistance(l, a));
    const ZrVec3 lt = MobileNormalised(ZrVec3(l.m_fX - target.m_fX, l.m_fY - target.m_fY, l.m_fZ - target.m_fZ));
    const ZrVec3 tA = MobileNormalised(ZrVec3(target.m_fX - a.m_fX, target.m_fY - a.m_fY, target.m_fZ - a.m_fZ));
    if (ta <= la && MobileDot(lt, tA) < 0.01f)
        path.back() = ZrPathNode::Point(lastIndex, target);
    else
        path.emplace_back(lastIndex, target);
    return true;
}

bool ZrMobileAiComponent::GetPointInTargetVolume(ZrVec3& out, ZrTargetVolume* volume, bool reserve)
{
    if (!volume) {
        ZR_LOG_ERROR("Null target volume\n");
        return false;
    }
    ZrMat3 rotation;
    GetObjectTransform(volume, out, rotation);
    if (!reserve)
        return true;
    ZrEntity* owner = GetOwnerEntity();
    ZrActivity* activity = owner ? owner->GetActivity() : nullptr;
    ZrPeopleCollisionsSolverManager* solver =
        activity ? ZrPeopleCollisionsSolverManager::FindInLevel(activity->GetLevel()) : nullptr;
    // Without a solver there is nothing to reserve in: the volume's own point.
    if (!solver)
        return true;
    // The volume's centre, else the first free spot around it.
    if (solver->IsPositionBlocked(out, ZrVec3(0.0f, 0.0f, 0.0f), nullptr)) {
        ZrVec3 around(out.m_fX + 1.0f, out.m_fY, out.m_fZ);
        if (solver->FindFreePositionAround(out, around, owner))
            out = around;
    }
    solver->Reserve(owner, out);
    return true;
}

//-----------------------------------------------------------------------------
// Node tagging
//-----------------------------------------------------------------------------

bool ZrMobileAiComponent::TagGraphNode(u32 nodeIndex)
{
    const ZrPath3DManager* manager = MobilePathManager();
    const ZrPathGraph* graph = manager ? manager->GetPathGraph() : nullptr;
    if (!graph || !graph->IsNode(nodeIndex))
        return false;
    m_kTaggedPoints.emplace_back(nodeIndex, graph->GetNode(nodeIndex).m_vPosition);
    manager->SetNodeFlag(nodeIndex, ZrPathGraph::FLAG_CURRENTLY_USED, true);
    manager->SetNodeOwner(nodeIndex, GetOwnerObjectId());
    return true;
}

void ZrMobileAiComponent::ClearGraphTaggedNodes()
{
    if (const ZrPath3DManager* manager = MobilePathManager()) {
        for (const ZrPathNode::Point& point : m_kTaggedPoints) {
            if (point.m_uNavmeshIndex == NO_NODE)
                continue;
            manager->SetNodeFlag(point.m_uNavmeshIndex, ZrPathGraph::FLAG_CURRENTLY_USED, false);
            manager->ClearNodeOwner(point.m_uNavmeshIndex);
        }
    }
    m_kTaggedPoints.clear();
}

bool ZrMobileAiComponent::IsPathBlocked(f32 aheadSquared, f32 behindSquared)
{
    return TagPathNodes(m_kTaggedPoints, ZrPathGraph::FLAG_CURRENTLY_USED, aheadSquared, behindSquared,
                        GetBlockingNodeFlags());
}

bool ZrMobileAiComponent::TagPathNodes(std::vector<ZrPathNode::Point>& tagged, u32 tagFlag, f32 aheadSquared,
                                       f32 behindSquared, u32 mask)
{
    const std::vector<ZrPathNode::Point>* path = GetCurrentPath();
    if (!path || path->empty())
        return false;
    const ZrPath3DManager* manager = MobilePathManager();
    const ZrPathGraph* graph = manager ? manager->GetPathGraph() : nullptr;
    const ZrEntity* owner = GetOwnerEntity();
    if (!graph || !owner)
        return false;
    const ZrVec3 at = owner->GetTranslation();
    const i32 self = GetOwnerObjectId();
    // Node indices from paths are bounded by the graph.
    auto valid = [&](u32 index) { return index != NO_NODE && graph->IsNode(index); };

    // Behind: release what was left.
    size_t released = 0;
    while (released < tagged.size()) {
        const ZrPathNode::Point& point = tagged[released];
        if (MobileSamePoint(point, path->front()) || !(MobileSquaredDistance(point.m_vPosition, at) > behindSquared))
            break;
        if (valid(point.m_uNavmeshIndex)) {
            if (tagFlag == ZrPathGraph::FLAG_CURRENTLY_USED) {
                manager->SetNodeFlag(point.m_uNavmeshIndex, tagFlag, false);
                manager->ClearNodeOwner(point.m_uNavmeshIndex);
            } else if (manager->RemoveNodeUser(point.m_uNavmeshIndex) == 0) {
                manager->SetNodeFlag(point.m_uNavmeshIndex, tagFlag, false);
            }
        }
        ++released;
    }
    tagged.erase(tagged.begin(), tagged.begin() + std::ptrdiff_t(released));

    // Ahead: from the path point after the list's last one.
    size_t start = 0;
    if (!tagged.empty()) {
        for (size_t i = 0; i < path->size(); ++i) {
            if (MobileSamePoint((*path)[i], tagged.back())) {
                start = i + 1;
                break;
            }
        }
    }
    std::vector<ZrPathNode::Point> collected;
    auto contains = [&](u32 index) {
        for (const ZrPathNode::Point& p : collected)
            if (p.m_uNavmeshIndex == index)
                return true;
        return false;
    };
    for (size_t i = start; i < path->size(); ++i) {
        const ZrPathNode::Point& point = (*path)[i];
        const u32 index = point.m_uNavmeshIndex;
        const bool zebra = valid(index) && (manager->GetNodeStatus(index) & ZrPathGraph::FLAG_IS_ZEBRA_CROSSING);
        const bool junction = valid(index) && manager->HasAnyFlag(index, JUNCTION_NODE);
        const bool near = MobileSquaredDistance(point.m_vPosition, at) < aheadSquared;
        if (!zebra && !junction && !near) {
            const ZrVec3 last = tagged.empty() ? ZrVec3(0.0f, 0.0f, 0.0f) : tagged.back().m_vPosition;
            if (!tagged.empty() && MobileSquaredDistance(at, last) < aheadSquared)
                collected.push_back(point);
            break;
        }
        collected.push_back(point);
        if (junction) {
            const u32 status = graph->GetNodeStatus(index);
            const u32 group = (status & 0x20000000u) ? 0x20000000u : (status & 0x40000000u) ? 0x40000000u : 0x80000000u;
            std::vector<u32> open{index};
            while (!open.empty()) {
                const u32 node = open.back();
                open.pop_back();
                for (u16 neighbour : graph->GetNode(node).m_kNeighbours) {
                    if (!valid(neighbour) || contains(neighbour))
                        continue;
                    const u32 raw = graph->GetNodeStatus(neighbour);
                    if ((raw & JUNCTION_MEMBER) && (raw & group)) {
                        collected.emplace_back(neighbour, graph->GetNode(neighbour).m_vPosition);
                        open.push_back(neighbour);
                    }
                }
            }
        }
    }
    if (mask != 0) {
        for (const ZrPathNode::Point& point : collected) {
            if (!valid(point.m_uNavmeshIndex))
                continue;
            const i32 holder = manager->GetNodeOwner(point.m_uNavmeshIndex);
            if (holder != ZrPathGraph::NO_OWNER && holder != self)
                return true;
            if (mask == ZrPathGraph::FLAG_IS_CAR_PEDESTRANT_CHECK &&
                manager->HasAnyFlag(point.m_uNavmeshIndex, ZrPathGraph::FLAG_IS_CAR_PEDESTRANT_CHECK))
                return true;
        }
    }
    for (const ZrPathNode::Point& point : collected) {
        if (!valid(point.m_uNavmeshIndex))
            continue;
        if (tagFlag == ZrPathGraph::FLAG_IS_CAR_PEDESTRANT_CHECK)
            manager->AddNodeUser(point.m_uNavmeshIndex);
        manager->SetNodeFlag(point.m_uNavmeshIndex, tagFlag, true);
        if (tagFlag == ZrPathGraph::FLAG_CURRENTLY_USED)
            manager->SetNodeOwner(point.m_uNavmeshIndex, self);
        tagged.push_back(point);
    }
    return false;
}

void ZrMobileAiComponent::OnPathFinished(bool keepState)
{
    (void)keepState;
    if (ZrGomapComponent* gomaps = ZrGomapComponent::FindIn(GetOwner()))
        gomaps->Poke();
}

//-----------------------------------------------------------------------------
// Teleports
//-----------------------------------------------------------------------------

ZrVec3 ZrMobileAiComponent::TeleportTarget(ZrLabel8 kind) const
{
    const ZrPath3DManager* manager = MobilePathManager();
    const ZrEntity* owner = GetOwnerEntity();
    if (!manager || !owner)
        return ZrVec3(0.0f, 0.0f, 0.0f);
    const ZrVec3 at = owner->GetTranslation();
    if (kind == ZrLabel8("Vehicle"))
        return manager->GetClosestDropPointExact(at, ZrPathGraph::FLAG_WALKABLE_BY_VEHICLE, -1).m_vPosition;
    if (kind == ZrLabel8("Walkable"))
        return manager->GetClosestWalkablePoint(at).m_vPosition;
    if (kind == ZrLabel8("WalkableOnly"))
        return manager->GetClosestDropPointExact(at, ZrPathGraph::FLAG_WALKABLE_BY_PERSON, -1).m_vPosition;
    if (kind == ZrLabel8("VehicleHome"))
        return manager->GetClosestVehicleHome(at).m_vPosition;
    return ZrVec3(0.0f, 0.0f, 0.0f);
}

void ZrMobileAiComponent::TeleportToNearestNavMeshNode(ZrLabel8 kind)
{
    ClearGraphTaggedNodes();
    if (ZrEntity* owner = GetOwnerEntity())
        owner->SetTranslation(TeleportTarget(kind));
}

void ZrMobileAiComponent::TeleportToNearestNavMeshNodeAndRotate(ZrLabel8 kind, f32 yawDegrees)
{
    ZrEntity* owner = GetOwnerEntity();
    if (!owner)
        return;
    const ZrVec3 old = owner->GetTranslation();
    TeleportToNearestNavMeshNode(kind);
    const ZrVec3 now = owner->GetTranslation();
    const ZrVec3 d = MobileNormalised(ZrVec3(now.m_fX - old.m_fX, now.m_fY - old.m_fY, 0.0f));
    if (d.m_fX != 0.0f || d.m_fY != 0.0f)
        RotateToDirection(d, yawDegrees);
}

bool ZrMobileAiComponent::TeleportToNearestNavMeshNodeReadyToGo(ZrLabel8 kind, ZrObject* object)
{
    TeleportToNearestNavMeshNode(kind);
    ZrVec3 position;
    ZrMat3 rotation;
    GetObjectTransform(object, position, rotation);
    m_kScratchPoints.clear();
    const bool result = ComputePathToPoint(m_kScratchPoints, position, true, ADD_TARGET_NODE);
    if (const ZrEntity* owner = GetOwnerEntity(); owner && !m_kScratchPoints.empty())
        RotateTowardsPoint(owner->GetTranslation(), m_kScratchPoints.front().m_vPosition, 0.0f);
    return result;
}

bool ZrMobileAiComponent::TeleportOnNavMeshPath(ZrObject* object)
{
    ClearGraphTaggedNodes();
    ZrVec3 position;
    ZrMat3 rotation;
    GetObjectTransform(object, position, rotation);
    m_kScratchPoints.clear();
    m_bTargetReached = false;
    ComputePathToPoint(m_kScratchPoints, position, true, ADD_TARGET_NODE);
    ZrEntity* owner = GetOwnerEntity();
    if (!owner || m_kScratchPoints.empty())
        return m_bTargetReached;
    const ZrPathNode::Point p1 = m_kScratchPoints.front();
    for (const ZrPathNode::Point& p2 : m_kScratchPoints) {
        if (p2.m_uNavmeshIndex != p1.m_uNavmeshIndex) {
            owner->SetTranslation(p1.m_vPosition);
            RotateTowardsPoint(p1.m_vPosition, p2.m_vPosition, 0.0f);
            break;
        }
    }
    return m_bTargetReached;
}
