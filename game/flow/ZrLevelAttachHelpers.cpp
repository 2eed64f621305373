// ZrLevelAttachHelpers: what each of the game screens' attach helpers does to the objects a level attaches.
#include "game/flow/ZrLevelAttachHelpers.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "game/screens/ZrLevelScreen.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrBoundingVolume.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrDynamicEffect.h"
#include "scene/ZrSceneGraph.h"
#include "world/buildings/ZrBuildingEntity.h"

namespace
{
constexpr u16 HELPER_FLAGS = 6;

bool IsOfClass(const ZrObject* object, const ZrRttiGenericClass* type)
{
    return object && type && ZrRttiClass::IsKindOf(object->GetRtti(), type);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrLevelAttachHelpers::SetEntitiesPriorityHelper,
                             "ZrLevelAttachHelpers::SetEntitiesPriorityHelper", ZrLevel::AttachHelper,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrLevelAttachHelpers_SetEntitiesPriorityHelper,
                             HELPER_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrLevelAttachHelpers::SetFollowableBuildingsHelper,
                             "ZrLevelAttachHelpers::SetFollowableBuildingsHelper", ZrLevel::AttachHelper,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrLevelAttachHelpers_SetFollowableBuildingsHelper,
                             HELPER_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrLevelAttachHelpers::DropShadowGeneratorsHelper,
                             "ZrLevelAttachHelpers::DropShadowGeneratorsHelper", ZrLevel::AttachHelper,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrLevelAttachHelpers_DropShadowGeneratorsHelper,
                             HELPER_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrLevelAttachHelpers::CameraCollisionHelper,
                             "ZrLevelAttachHelpers::CameraCollisionHelper", ZrLevel::AttachHelper, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrLevelAttachHelpers_CameraCollisionHelper, HELPER_FLAGS, nullptr)

void ZrLevelAttachHelpers::SetEntitiesPriorityHelper::Visit(ZrLevel* level, ZrObject* object)
{
    ZrActivity* activity = level ? level->GetMainActivity() : nullptr;
    if (activity && IsOfClass(object, ZrEntity::GetStaticRtti()))
        activity->SetEntityPriority(static_cast<ZrEntity*>(object), m_uPriority);
}

void ZrLevelAttachHelpers::SetFollowableBuildingsHelper::Visit(ZrLevel*, ZrObject* object)
{
    if (m_pScreen && IsOfClass(object, ZrBuildingEntity::GetStaticRtti()))
        m_pScreen->AddFollowableEntity(static_cast<ZrEntity*>(object), false);
}

void ZrLevelAttachHelpers::DropShadowGeneratorsHelper::Visit(ZrLevel*, ZrObject* object)
{
    ZrObject* effect = object;
    if (IsOfClass(object, ZrEntity::GetStaticRtti()))
        effect = static_cast<ZrEntity*>(object)->GetSceneObject();
    if (IsOfClass(effect, ZrDynamicEffect::GetStaticRtti()))
        static_cast<ZrDynamicEffect*>(effect)->SetShadowGenerator(nullptr);
}

void ZrLevelAttachHelpers::CameraCollisionHelper::Visit(ZrLevel* level, ZrObject* object)
{
    if (!level || !IsOfClass(object, ZrBoundingVolume::GetStaticRtti()) ||
        !(object->GetName() == ZrConstString8("CameraBoundingVolume")))
        return;
    ZrCamera* camera = level->GetActiveCamera();
    ZrSceneGraph* graph = camera ? camera->GetSceneGraph() : nullptr;
    if (ZrCollisionObject* collision = graph ? graph->GetCollisionObject(true) : nullptr)
        ZrCollisionObject::AddBoundingVolume(collision, static_cast<ZrBoundingVolume*>(object));
}
