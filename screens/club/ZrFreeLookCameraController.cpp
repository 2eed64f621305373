// ZrFreeLookCameraController: the glide, the edge turning and the key movement of the free camera.
#include "screens/club/ZrFreeLookCameraController.h"

#include "app/ZrCamera.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrRendererManager.h"
#include "career/settings/ZrCareerWorldSettings.h"
#include "core/ZrMat3.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cmath>

// The five tunables are registered with the club world's settings.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFreeLookCameraController, "ZrFreeLookCameraController", ZrCameraController,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrFreeLookCameraController, 6, nullptr)

namespace
{
ZrInputTriggerName s_kMoveUp("MOVE_UP");
ZrInputTriggerName s_kMoveForward("MOVE_FORWARD");
ZrInputTriggerName s_kMoveDown("MOVE_DOWN");
ZrInputTriggerName s_kMoveBackward("MOVE_BACKWARD");
ZrInputTriggerName s_kMoveLeft("MOVE_LEFT");
ZrInputTriggerName s_kStrafeLeft("STRAFE_LEFT");
ZrInputTriggerName s_kMoveRight("MOVE_RIGHT");
ZrInputTriggerName s_kStrafeRight("STRAFE_RIGHT");
ZrInputTriggerName s_kFreeLookRotating("CAMERA_ROTATING");
ZrInputTriggerName s_kFreeLookAxisX("CAMERA_ROTATION_AXIS_X");
ZrInputTriggerName s_kFreeLookAxisY("CAMERA_ROTATION_AXIS_Y");
ZrInputTriggerName s_kFreeLookRotation("CAMERA_ROTATION");

const ZrVec3 WORLD_UP(0.0f, 0.0f, 1.0f);

ZrVec3 LookAdd(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX + b.m_fX, a.m_fY + b.m_fY, a.m_fZ + b.m_fZ);
}
ZrVec3 LookSub(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX - b.m_fX, a.m_fY - b.m_fY, a.m_fZ - b.m_fZ);
}
ZrVec3 LookScale(const ZrVec3& a, f32 s)
{
    return ZrVec3(a.m_fX * s, a.m_fY * s, a.m_fZ * s);
}
f32 LookLength(const ZrVec3& a)
{
    return std::sqrt(a.SquaredLength());
}
} // namespace

ZrFreeLookCameraController::ZrFreeLookCameraController(ZrCameraController* returnTo) : m_pReturnTo(returnTo) {}

ZrFreeLookCameraController::~ZrFreeLookCameraController() = default;

void ZrFreeLookCameraController::SetTarget(const ZrVec3& lookAt, const ZrVec3& position)
{
    m_vTargetLookAt = lookAt;
    m_vTargetPosition = position;
    m_fProgress = 0.0f;
    m_bGliding = true;
}

void ZrFreeLookCameraController::SetStartPose(const ZrVec3& position, const ZrVec3& direction)
{
    m_vStartPosition = position;
    const f32 length = LookLength(direction);
    m_vStartDirection = length > 0.0f ? LookScale(direction, 1.0f / length) : direction;
}

void ZrFreeLookCameraController::CaptureStartPose()
{
    if (!m_pReturnTo)
        return;
    if (const ZrCamera* camera = m_pReturnTo->GetCamera())
        SetStartPose(camera->GetTranslation(), camera->GetWorldDirection());
}

void ZrFreeLookCameraController::StartReturn()
{
    SetTarget(LookAdd(m_vStartPosition, m_vStartDirection), m_vStartPosition);
    m_bReturning = true;
}

void ZrFreeLookCameraController::StopGlide()
{
    m_fProgress = 0.0f;
    m_bReturning = false;
}

void ZrFreeLookCameraController::SetScreenSize(f32 width, f32 height)
{
    m_fScreenWidth = width;
    m_fScreenHeight = height;
    const f32 border = g_fFreelookCameraMarginsModeBorderThreshold;
    m_fMarginWidth = border * width * 0.5f;
    m_fMarginHeight = border * height * 0.5f;
    m_fInnerHalfWidth = (1.0f - border) * width * 0.5f;
    m_fInnerHalfHeight = (1.0f - border) * height * 0.5f;
}

bool ZrFreeLookCameraController::OnTargetAttach()
{
    if (!ZrCameraController::OnTargetAttach())
        return false;
    if (const ZrRendererManager* renderer = ZrRendererManager::Get())
        SetScreenSize(f32(renderer->GetScreenWidth()), f32(renderer->GetStoredHeight()));
    return true;
}

void ZrFreeLookCameraController::OnActivated()
{
    ZrCameraController::OnActivated();
    m_fProgress = 0.0f;
    m_bReturning = false;
    CaptureStartPose();
}

ZrFreeLookCameraController::Input ZrFreeLookCameraController::ReadInput()
{
    Input input;
    input.m_bForward = s_kMoveUp.GetBoolValue() || s_kMoveForward.GetBoolValue();
    input.m_bBackward = s_kMoveDown.GetBoolValue() || s_kMoveBackward.GetBoolValue();
    input.m_bLeft = s_kMoveLeft.GetBoolValue() || s_kStrafeLeft.GetBoolValue();
    input.m_bRight = s_kMoveRight.GetBoolValue() || s_kStrafeRight.GetBoolValue();
    input.m_bRotating = s_kFreeLookRotating.GetBoolValue();
    input.m_fAxisX = s_kFreeLookAxisX.GetValue();
    input.m_fAxisY = s_kFreeLookAxisY.GetValue();
    input.m_bJoypad = !IsKeyboardMouseInputMode();
    input.m_fJoypadRotation = s_kFreeLookRotation.GetValue();
    f32 y = 0.0f;
    if (const ZrInputManager* manager = ZrInputManager::Instance())
        manager->GetScreenSpaceCursorPos(&input.m_fCursorX, &y);
    return input;
}

void ZrFreeLookCameraController::Update(ZrUpdateContext& context)
{
    Step(context.GetUpdateTimeDelta(), ReadInput());
}

void ZrFreeLookCameraController::Step(f32 dt, const Input& input)
{
    ZrCamera* camera = GetCamera();
    if (!camera)
        return;
    const f32 end = g_fFreelookcameracontrollerLerpQt;
    if (m_bGliding && m_fProgress < end) {
        m_fProgress = std::clamp(m_fProgress + dt * g_fFreelookcameracontrollerLerprate, 0.0f, end);
        const ZrVec3 current = camera->GetTranslation();
        const ZrVec3 next = LookAdd(current, LookScale(LookSub(m_vTargetPosition, current), m_fProgress));
        const f32 r = LookLength(LookSub(m_vTargetLookAt, next));
        const ZrVec3 ahead = LookAdd(next, LookScale(camera->GetWorldDirection(), r));
        const ZrVec3 lookAt = LookAdd(ahead, LookScale(LookSub(m_vTargetLookAt, ahead), m_fProgress));
        camera->SetTranslation(next);
        camera->LookAt(lookAt);
        return;
    }
    if (m_bGliding) {
        m_bGliding = false;
        if (m_bReturning && m_pReturnTo)
            camera->SetActiveController(m_pReturnTo);
        return;
    }
    if (m_bMarginsMode) {
        const f32 a = dt * g_fFreeLookCamRotSpeed;
        f32 v = input.m_fJoypadRotation;
        if (!input.m_bJoypad) {
            const f32 d = input.m_fCursorX - m_fScreenWidth * 0.5f;
            const f32 f =
                m_fMarginWidth > 0.0f ? std::clamp((std::fabs(d) - m_fInnerHalfWidth) / m_fMarginWidth, 0.0f, 1.0f) : 0.0f;
            v = (d < 0.0f ? -1.0f : (d > 0.0f ? 1.0f : 0.0f)) * f;
        }
        if (v != 0.0f) {
            ZrMat3 turn;
            turn.FromAxisAngle(v * a, WORLD_UP);
            camera->SetRotation(turn.Multiply(camera->GetRotation()));
        }
        return;
    }
    const f32 speed = g_fFreeLookCamTranslSpeed * dt;
    // Forward wins over backward and left over right, as the keys are read in that order.
    const f32 forward = input.m_bForward ? speed : (input.m_bBackward ? -speed : 0.0f);
    const f32 sideways = input.m_bLeft ? -speed : (input.m_bRight ? speed : 0.0f);
    if (forward != 0.0f || sideways != 0.0f) {
        const ZrVec3 move = LookAdd(LookScale(camera->GetWorldDirection(), forward), LookScale(camera->GetWorldRight(), sideways));
        camera->SetTranslation(LookAdd(camera->GetTranslation(), move));
    }
    if (input.m_bRotating) {
        const f32 ax = std::trunc(input.m_fAxisX), ay = std::trunc(input.m_fAxisY);
        const f32 a = g_fFreeLookCamRotSpeed * dt;
        // A turn about the camera's own right axis, right-multiplied, is the same turn about that axis in the world
        // applied before the yaw.
        ZrMat3 yaw, pitch;
        yaw.FromAxisAngle(ax * a, WORLD_UP);
        pitch.FromAxisAngle(ay * a, camera->GetWorldRight());
        camera->SetRotation(yaw.Multiply(pitch.Multiply(camera->GetRotation())));
    }
}
