// ZrMatchCameraManager: the camera flags and modes, and the transition event.
#include "screens/match/ZrMatchCameraManager.h"

#include "app/ZrCamera.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchCameraManager, "ZrMatchCameraManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMatchCameraManager, 6, nullptr)

ZrMatchCameraManager::ZrMatchCameraManager()
{
    SetName(ZrString8("MatchCameraManager"));
}

ZrMatchCameraManager* ZrMatchCameraManager::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrMatchCameraManager*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrMatchCameraManager::SetCameraMode(u32 mode)
{
    if (mode < FIRST_CAMERA_MODE || mode > LAST_CAMERA_MODE)
        return false;
    m_uCameraMode = mode;
    return true;
}

void ZrMatchCameraManager::ToggleCameraMode()
{
    m_uCameraMode = m_uCameraMode >= LAST_CAMERA_MODE ? FIRST_CAMERA_MODE : m_uCameraMode + 1;
}

void ZrMatchCameraManager::StartTransition()
{
    m_bTransitionRunning = true;
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (events && !events->PostMessage(ZrEventMessage(&g_kEventGameMatchTransition, nullptr)))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

bool ZrMatchCameraManager::PlaceAtStadiumDefault(ZrLevel* level)
{
    ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
    if (!camera)
        return false;
    const ZrLabel8 tag("stadium");
    const ZrSceneGraphNode* point = nullptr;
    for (u32 i = 0; i < level->GetSceneObjectCount() && !point; ++i) {
        ZrSceneObject* object = level->GetSceneObject(i);
        ZrEntity* entity = object ? object->GetEntity() : nullptr;
        const ZrSceneGraphNode* root = object ? object->GetSceneGraphRoot() : nullptr;
        if (!entity || !root || !ZrTagList::HasTag(entity->GetTags(), tag))
            continue;
        point = object->GetSceneGraphNode(ZrString8(root->GetName()) + "_Camera_Default");
    }
    if (!point) {
        ZR_LOG_WARNING("%s", "The stadium has no default camera point: the match camera stays where it is\n");
        return false;
    }
    // The slow-motion controller, active as the camera's first, would carry the camera back over the centre spot.
    camera->SetActiveController(nullptr);
    camera->SetTranslation(point->GetWorldTranslation());
    camera->LookAt(ZrVec3(0.0f, 0.0f, 0.0f));
    return true;
}
