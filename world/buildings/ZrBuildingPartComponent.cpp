// ZrBuildingPartComponent: the roof's and the wall's fades from their building's open state.
#include "world/buildings/ZrBuildingPartComponent.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "engine/main/EnNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"
#include "world/buildings/ZrBuildingConstants.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingPart.h"

namespace
{
void BuildBuildingPartComponent(ZrRttiGenericClass* type)
{
    using C = ZrBuildingPartComponent;
    ZrRttiRegisterMethod<C, &C::GetBuildingEntity>(type, "GetBuildingEntity");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBuildingPartComponent, "ZrBuildingPartComponent", ZrFadeComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrBuildingPartComponent, 6, BuildBuildingPartComponent)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBuildingRoofComponent, "ZrBuildingRoofComponent", ZrBuildingPartComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrBuildingRoofComponent, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBuildingWallComponent, "ZrBuildingWallComponent", ZrBuildingPartComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrBuildingWallComponent, 6, nullptr)

void ZrBuildingRoofComponent::Update(ZrUpdateContext& context)
{
    if (m_pBuilding) {
        if (m_pBuilding->GetOpenState() == ZrBuildingEntity::OPEN_STATE_OPEN)
            FadeOut(ZrBuildingConstants::GetPartFadeOutTime());
        else
            FadeIn(ZrBuildingConstants::GetPartFadeInTime());
    }
    ZrFadeComponent::Update(context);
}

bool ZrBuildingWallComponent::OnTargetAttach()
{
    if (!ZrFadeComponent::OnTargetAttach())
        return false;
    ZrEntity* entity = ZrEntity::DynamicCast(GetOwner());
    ZrSceneGraph* graph = entity ? entity->GetSceneGraph() : nullptr;
    m_pWallNode = graph ? graph->GetNode(ZrString8("Wall")) : nullptr;
    if (!m_pWallNode) {
        ZR_LOG_ERROR("Cannot find a \"%s\" node in %s\n", "Wall", GetDebugName().CStr());
        return false;
    }
    return true;
}

bool ZrBuildingWallComponent::OnTargetDetach(bool bulk)
{
    m_pWallNode = nullptr;
    return ZrFadeComponent::OnTargetDetach(bulk);
}

void ZrBuildingWallComponent::Update(ZrUpdateContext& context)
{
    if (m_pBuilding && m_pWallNode) {
        switch (m_pBuilding->GetOpenState()) {
        case ZrBuildingEntity::OPEN_STATE_CLOSED:
            FadeOut(ZrBuildingConstants::GetPartFadeOutTime());
            break;
        case ZrBuildingEntity::OPEN_STATE_INSIDE:
            FadeIn(ZrBuildingConstants::GetPartFadeInTime());
            break;
        default: {
            const ZrCamera* camera = context.GetCamera();
            const ZrVec3 view = camera ? camera->GetWorldDirection() : ZrVec3(0.0f, 0.0f, 0.0f);
            const EnAVObject* node = m_pWallNode->GetEngineObject();
            const f32 facing = node ? ZrBuildingWall::FacingValue(node->GetWorldRotate(), view.m_fX, view.m_fY) : 0.0f;
            if (facing < ZrBuildingConstants::GetWallCosThreshold())
                FadeOut(ZrBuildingConstants::GetPartFadeOutTime());
            else
                FadeIn(ZrBuildingConstants::GetPartFadeInTime());
            break;
        }
        }
    }
    ZrFadeComponent::Update(context);
}
