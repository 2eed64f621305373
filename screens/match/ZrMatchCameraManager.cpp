// ZrMatchCameraManager: the camera flags and modes, and the transition event.
#include "screens/match/ZrMatchCameraManager.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"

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
