// ZrCameraController: the activation protocol of camera controllers, following an entity, and the edge-scrolling
// helper with its events.
#include "app/ZrCameraController.h"

#include "app/ZrCamera.h"
#include "app/ZrInputManager.h"
#include "core/ZrLogger.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"

#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCameraController, "ZrCameraController", ZrEntityComponent, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrCameraController, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFollowCameraController, "ZrFollowCameraController", ZrCameraController,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrFollowCameraController, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCameraScrollingHelper, "ZrCameraScrollingHelper", ZrRefObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrCameraScrollingHelper, 6, nullptr)

//-----------------------------------------------------------------------------
// ZrCameraController
//-----------------------------------------------------------------------------

ZrCameraController::ZrCameraController() : m_vSavedTranslation(0.0f, 0.0f, 0.0f), m_kSavedOrientation(1.0f, 0.0f, 0.0f, 0.0f)
{
    SetRunning(true);
    SetPreUpdateEnabled(true);
}

ZrCamera* ZrCameraController::GetCamera() const
{
    ZrComponentsTarget* owner = GetOwner();
    if (!owner || !ZrRttiClass::IsKindOf(owner->GetRtti(), ZrCamera::GetStaticRtti()))
        return nullptr;
    return static_cast<ZrCamera*>(owner);
}

bool ZrCameraController::OnTargetAttach()
{
    ZrCamera* camera = GetCamera();
    if (!camera) {
        ZrComponentsTarget* owner = GetOwner();
        ZR_LOG_ERROR("Cannot attach %s to %s: expected a ZrCamera\n", GetDebugName().CStr(),
                     owner ? owner->GetDebugName().CStr() : "");
        return false;
    }
    if (!camera->GetActiveController())
        return camera->SetActiveController(this);
    if (camera->GetActiveController() != this)
        SetRunning(false);
    return true;
}

bool ZrCameraController::OnTargetDetach(bool bulk)
{
    ZrCamera* camera = GetCamera();
    if (bulk || !camera || camera->GetActiveController() != this)
        return true;
    // The active controller is still listed while it leaves: it can only hand over to another one.
    if (camera->NextController() == this)
        camera->SetActiveController(nullptr);
    return true;
}

void ZrCameraController::OnActivated() {}

void ZrCameraController::OnDeactivated()
{
    if (ZrCamera* camera = GetCamera()) {
        m_vSavedTranslation = camera->GetTranslation();
        m_kSavedOrientation = ZrQuaternion::FromMatrix(camera->GetRotation());
    }
}

//-----------------------------------------------------------------------------
// ZrFollowCameraController
//-----------------------------------------------------------------------------

void ZrFollowCameraController::SetTarget(ZrEntity* entity)
{
    m_kTarget = entity;
    ZrCamera* camera = GetCamera();
    if (!entity || !camera || !camera->GetActivity() || !entity->GetActivity())
        return;
    u32 cameraPriority = 0;
    u32 targetPriority = 0;
    if (!camera->GetActivity()->GetEntityPriority(camera, &cameraPriority) ||
        !entity->GetActivity()->GetEntityPriority(entity, &targetPriority))
        return;
    if (cameraPriority <= targetPriority)
        camera->GetActivity()->SetEntityPriority(camera, targetPriority == 0xFFFFFFFFu ? targetPriority
                                                                                      : targetPriority + 1);
}

//-----------------------------------------------------------------------------
// ZrCameraScrollingHelper
//-----------------------------------------------------------------------------

void ZrCameraScrollingHelper::Update()
{
    f32 x = m_fCursorX;
    f32 y = m_fCursorY;
    if (ZrInputManager* input = ZrInputManager::Instance())
        input->GetScreenSpaceCursorPos(&x, &y);
    SetCursor(x, y);
}

void ZrCameraScrollingHelper::SetCursor(f32 x, f32 y)
{
    m_fCursorX = x;
    m_fCursorY = y;
    ComputeDirection();
}

void ZrCameraScrollingHelper::ComputeDirection()
{
    // Top before bottom, left before right.
    if (IsAtTop())
        m_uDirection = IsAtLeft() ? DIRECTION_UP_LEFT : IsAtRight() ? DIRECTION_UP_RIGHT : DIRECTION_UP;
    else if (IsAtBottom())
        m_uDirection = IsAtLeft() ? DIRECTION_DOWN_LEFT : IsAtRight() ? DIRECTION_DOWN_RIGHT : DIRECTION_DOWN;
    else
        m_uDirection = IsAtLeft() ? DIRECTION_LEFT : IsAtRight() ? DIRECTION_RIGHT : DIRECTION_NONE;
}

void ZrCameraScrollingHelper::GetScrollSpeed(f32& x, f32& y) const
{
    const auto speed = [](f32 position, f32 margin) {
        const f32 c = 2.0f * position - 1.0f;
        const f32 w = 2.0f * margin;
        const f32 s = std::fmax(w - (1.0f - std::fabs(c)), 0.0f);
        // Without a border there is nothing to scroll through (and s / w would be 0 / 0).
        if (w <= 0.0f || s <= 0.0f)
            return 0.0f;
        return c < 0.0f ? -s / w : s / w;
    };
    x = speed(m_fCursorX, m_fHorizontalMargin);
    y = speed(m_fCursorY, m_fVerticalMargin);
}

bool ZrCameraScrollingHelper::Post(const ZrEventId* event, u32 parameter)
{
    ZrEventMessage message(event, nullptr);
    message.SetPriority(0);
    message.SetParameter(parameter);
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || !events->PostMessage(message)) {
        ZR_LOG_WARNING("Cannot queue a new message while shutting down.\n");
        return false;
    }
    return true;
}

void ZrCameraScrollingHelper::SignalDirection()
{
    if (m_uDirection == m_uSignalledDirection)
        return;
    if (m_uDirection == DIRECTION_NONE) {
        SignalStop();
        return;
    }
    if (Post(&g_kEventEngineCursorInBorder, m_uDirection))
        m_uSignalledDirection = m_uDirection;
}

void ZrCameraScrollingHelper::SignalStop()
{
    if (Post(&g_kEventEngineCursorLeftBorder, 0))
        m_uSignalledDirection = DIRECTION_NONE;
}
