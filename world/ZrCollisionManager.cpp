// ZrCollisionManager: the camera's sphere against the tagged objects' bounding spheres, and the fades it starts.
#include "world/ZrCollisionManager.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "club/ZrBuildingActivityManager.h"
#include "core/ZrLabel.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrTransform.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrFadeComponent.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingsContextComponent.h"

#include <vector>

namespace
{
ZR_SETTING_FLOAT(g_fCollisionManagerCameraRadius, "ZR_FLOAT_COLLISION_MANAGER_CAMERA_RADIUS",
                 ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(g_fCollisionManagerFadeOutDuration, "ZR_FLOAT_COLLISION_MANAGER_FADE_OUT_DURATION",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fCollisionManagerFadeInDuration, "ZR_FLOAT_COLLISION_MANAGER_FADE_IN_DURATION",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCollisionManager, "ZrCollisionManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrCollisionManager, 6, nullptr)

ZrCollisionManager::ZrCollisionManager()
{
    SetName(ZrString8("CollisionManager"));
}

ZrCollisionManager::~ZrCollisionManager() = default;

f32 ZrCollisionManager::GetCameraRadius()
{
    return g_fCollisionManagerCameraRadius;
}

f32 ZrCollisionManager::GetFadeOutDuration()
{
    return g_fCollisionManagerFadeOutDuration;
}

f32 ZrCollisionManager::GetFadeInDuration()
{
    return g_fCollisionManagerFadeInDuration;
}

void ZrCollisionManager::Update(ZrUpdateContext& context)
{
    (void)context;
    Step();
}

bool ZrCollisionManager::IsBuildingSpared(ZrLevel* level, ZrEntity* entity) const
{
    const ZrBuildingEntity* building = ZrBuildingEntity::DynamicCast(entity);
    const ZrBuildingsContextComponent* context = building ? ZrBuildingsContextComponent::FindInLevel(level) : nullptr;
    if (!context)
        return false;
    if (context->IsOpenable(building))
        return true;
    const ZrBuildingActivityManager* activities =
        static_cast<const ZrBuildingActivityManager*>(level->GetComponentByRtti(ZrBuildingActivityManager::GetStaticRtti()));
    if (!activities)
        return true;
    return activities->HasBuilding(building->GetLabel()) && activities->IsAnyActivityAvailable(building->GetLabel());
}

void ZrCollisionManager::Step()
{
    ZrLevel* level = GetLevel();
    ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr;
    ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
    if (!interpreter || !camera)
        return;
    std::vector<ZrObject*> objects;
    interpreter->CollectObjectsTaggedAs(ZrLabel8("Collidable"), ZrLabel8("Fade"), &objects);
    const ZrVec3 eye = camera->GetTranslation();
    const f32 radius = g_fCollisionManagerCameraRadius;
    for (ZrObject* object : objects) {
        ZrEntity* entity = ZrEntity::DynamicCast(object);
        const ZrSceneObject* sceneObject = entity ? entity->GetSceneObject() : nullptr;
        const ZrSceneGraphNode* root = sceneObject ? sceneObject->GetSceneGraphRoot() : nullptr;
        if (!root)
            continue;
        ZrFadeComponent* fade =
            static_cast<ZrFadeComponent*>(entity->GetComponentByRtti(ZrFadeComponent::GetStaticRtti()));
        if (!fade) {
            ZrRefPtr<ZrFadeComponent> created(new ZrFadeComponent());
            if (!entity->AttachComponent(created.Get()))
                continue;
            fade = created.Get();
        }
        const ZrBoundingSphere sphere = root->GetWorldBoundingSphere();
        const f32 dx = sphere.m_vCenter.m_fX - eye.m_fX;
        const f32 dy = sphere.m_vCenter.m_fY - eye.m_fY;
        const f32 dz = sphere.m_vCenter.m_fZ - eye.m_fZ;
        const f32 reach = sphere.m_fRadius + radius;
        const u32 state = fade->GetState();
        if (dx * dx + dy * dy + dz * dz <= reach * reach) {
            if (IsBuildingSpared(level, entity))
                continue;
            if (state != ZrFadeComponent::FADEOUT && state != ZrFadeComponent::HIDDEN)
                fade->FadeOut(g_fCollisionManagerFadeOutDuration);
        } else if (state != ZrFadeComponent::FADEIN && state != ZrFadeComponent::VISIBLE) {
            fade->FadeIn(g_fCollisionManagerFadeInDuration);
        }
    }
}
