// ZrPathFindingComponent: the owner's id on every path request and the claim of the nearest graph node.
#include "ai/ZrPathFindingComponent.h"

#include "ai/ZrPath3DManager.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"

namespace
{
// Compared with the squared distance: 1.0 means within one metre.
ZR_SETTING_FLOAT(s_fMinDistance, "ZR_PATHFINDINGCOMPONENT_MINDISTANCE", ZrSettings::CATEGORY_TUNABLE, 1.0f);

constexpr u16 PATH_FINDING_COMPONENT_FLAGS = 6;

const ZrPath3DManager* InitialisedManager()
{
    const ZrPath3DManager* manager = ZrPath3DManager::Get();
    return manager && manager->IsInitialised() ? manager : nullptr;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPathFindingComponent, "ZrPathFindingComponent", ZrEntityComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPathFindingComponent, PATH_FINDING_COMPONENT_FLAGS, nullptr)

ZrPathFindingComponent::ZrPathFindingComponent()
{
    // It answers queries; nothing to do per frame.
    SetHasUpdateWork(false);
}

bool ZrPathFindingComponent::OnTargetAttach()
{
    if (const ZrComponentsTarget* owner = GetOwner())
        m_uOwnerId = owner->m_uObjectId;
    return ZrEntityComponent::OnTargetAttach();
}

bool ZrPathFindingComponent::FindPath(std::vector<ZrPathNode::Point>& path, const ZrVec3& start,
                                      const ZrVec3& heading, const ZrVec3& target, bool force, i32 searchMode,
                                      bool headingFlag, bool* reached) const
{
    const ZrPath3DManager* manager = InitialisedManager();
    return manager &&
           manager->FindPath(path, force, start, target, searchMode, i32(m_uOwnerId), headingFlag, heading, reached);
}

bool ZrPathFindingComponent::FindPathAvoiding(std::vector<ZrPathNode::Point>& path, const ZrVec3& start,
                                              const ZrVec3& heading, const ZrVec3& target, i32 searchMode,
                                              bool headingFlag, const std::vector<u16>& nodes, bool* reached) const
{
    const ZrPath3DManager* manager = InitialisedManager();
    return manager && manager->FindPathAvoiding(start, target, searchMode, i32(m_uOwnerId), nodes, headingFlag,
                                                heading, path, reached);
}

u32 ZrPathFindingComponent::ClaimNearestNode()
{
    const ZrPath3DManager* manager = InitialisedManager();
    ZrEntity* owner = ZrRttiKindCast<ZrEntity>(GetOwner());
    if (!manager || !owner)
        return NO_NODE;
    const ZrVec3 p = owner->GetTranslation();
    const ZrDropPoint point = manager->GetClosestWalkablePoint(p);
    if (!point.IsNode())
        return NO_NODE;
    const ZrVec3 d(point.m_vPosition.m_fX - p.m_fX, point.m_vPosition.m_fY - p.m_fY, point.m_vPosition.m_fZ - p.m_fZ);
    if (!(d.SquaredLength() < s_fMinDistance))
        return NO_NODE;
    manager->SetNodeFlag(point.m_uNode, ZrPathGraph::FLAG_CURRENTLY_USED, true);
    manager->SetNodeOwner(point.m_uNode, i32(owner->m_uObjectId));
    return point.m_uNode;
}
