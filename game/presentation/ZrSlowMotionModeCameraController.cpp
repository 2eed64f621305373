// ZrSlowMotionModeCameraController: the velocity from the edges or the pad, the damping, the field of view and the
// ground under the focal point.
#include "game/presentation/ZrSlowMotionModeCameraController.h"

#include "app/ZrCamera.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrLevel.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrActivity.h"
#include "scene/ZrPickResults.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"

#include <cmath>
#include <string>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSlowMotionModeCameraController, "ZrSlowMotionModeCameraController",
                             ZrTargetObjectInterpolationCameraController, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrSlowMotionModeCameraController, 6, nullptr)

namespace
{
ZrInputTriggerName s_kSlowMotionPadVertical("CAMERA_GAMEPAD_VERTICAL_MOVEMENT");
ZrInputTriggerName s_kSlowMotionPadHorizontal("CAMERA_GAMEPAD_HORIZONTAL_MOVEMENT");

constexpr f32 SLOW_MOTION_DEGREES_TO_RADIANS = 3.14159265358979f / 180.0f;

// The float setting of the controller's family by the end of its key.
f32 SlowMotionSetting(const char* suffix)
{
    return ZrSettings::GetFloatUnsafe((std::string("ZR_FLOAT_SLOW_MOTION_MODE_CAMERA_CONTROLLER_") + suffix).c_str());
}

ZrVec3 SlowMotionAdd(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX + b.m_fX, a.m_fY + b.m_fY, a.m_fZ + b.m_fZ);
}

ZrVec3 SlowMotionSub(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX - b.m_fX, a.m_fY - b.m_fY, a.m_fZ - b.m_fZ);
}

ZrVec3 SlowMotionScale(const ZrVec3& a, f32 s)
{
    return ZrVec3(a.m_fX * s, a.m_fY * s, a.m_fZ * s);
}
} // namespace

ZrSlowMotionModeCameraController::ZrSlowMotionModeCameraController()
    : m_vFocalPoint(0.0f, 0.0f, 0.0f), m_vCameraOffset(0.0f, 0.0f, 0.0f), m_vVelocity(0.0f, 0.0f, 0.0f)
{
}

ZrSlowMotionModeCameraController::~ZrSlowMotionModeCameraController() = default;

f32 ZrSlowMotionModeCameraController::GetFieldOfView(f32 distance)
{
    return 0.01f + 1.99f * ((200.0f - distance) * 0.43f - 5.0f) / 195.0f;
}

void ZrSlowMotionModeCameraController::OnActivated()
{
    ZrTargetObjectInterpolationCameraController::OnActivated();
    m_kScrollingHelper = new ZrCameraScrollingHelper(
        SlowMotionSetting("SCROLL_BORDER_THRESHOLD_MODIFIER"));
    // The pitch bounds' class has not landed: any scene object of that name is the ground.
    m_pGroundObject = nullptr;
    ZrCamera* camera = GetCamera();
    ZrActivity* activity = camera ? camera->GetActivity() : nullptr;
    if (ZrLevel* level = activity ? activity->GetLevel() : nullptr)
        m_pGroundObject = level->FindEntityByName(ZrString8("CameraBigPitchBounds"));
    Start();
}

void ZrSlowMotionModeCameraController::OnDeactivated()
{
    if (m_kScrollingHelper) {
        m_kScrollingHelper->SignalStop();
        m_kScrollingHelper = nullptr;
    }
    m_pGroundObject = nullptr;
    ZrTargetObjectInterpolationCameraController::OnDeactivated();
}

void ZrSlowMotionModeCameraController::Start()
{
    m_fTotalPositionTime = SlowMotionSetting("TOTAL_POSITION_INTERPOLATION_TIME");
    m_vFocalPoint = m_vPositionTarget;
    m_vVelocity = ZrVec3(0.0f, 0.0f, 0.0f);
    const f32 x = SlowMotionSetting("X_ANGLE_FROM_FOCAL_POINT") * SLOW_MOTION_DEGREES_TO_RADIANS;
    const f32 z = SlowMotionSetting("Z_ANGLE_FROM_FOCAL_POINT") * SLOW_MOTION_DEGREES_TO_RADIANS;
    const f32 distance = SlowMotionSetting("DISTANCE_FROM_FOCAL_POINT");
    const ZrVec3 direction(-std::sin(z) * std::cos(x), std::cos(z) * std::cos(x), std::sin(x));
    m_vCameraOffset = SlowMotionScale(direction, distance);
    const ZrVec3 position = SlowMotionAdd(m_vFocalPoint, m_vCameraOffset);
    if (ZrCamera* camera = GetCamera()) {
        camera->SetTranslation(position);
        camera->LookAt(m_vFocalPoint);
    }
    StartPositionInterpolation(position);
    StartLookAtInterpolation(m_vFocalPoint);
    m_bPositionFinished = true;
    m_bLookAtFinished = true;
}

void ZrSlowMotionModeCameraController::SetFocalPoint(const ZrVec3& point)
{
    m_vFocalPoint = point;
    if (ZrCamera* camera = GetCamera())
        camera->SetTranslation(SlowMotionAdd(m_vFocalPoint, m_vCameraOffset));
}

void ZrSlowMotionModeCameraController::UpdateVelocity(f32 dt)
{
    bool input = false;
    if (IsKeyboardMouseInputMode()) {
        if (m_kScrollingHelper && m_kScrollingHelper->IsScrolling()) {
            f32 sx = 0.0f, sy = 0.0f;
            m_kScrollingHelper->GetScrollSpeed(sx, sy);
            m_vVelocity.m_fX = -sy;
            m_vVelocity.m_fZ = sx;
            input = true;
        }
    } else {
        const f32 vertical = s_kSlowMotionPadVertical.GetValue(), horizontal = s_kSlowMotionPadHorizontal.GetValue();
        if (vertical != 0.0f || horizontal != 0.0f) {
            m_vVelocity.m_fX = vertical;
            m_vVelocity.m_fZ = horizontal;
            input = true;
        }
    }
    if (input) {
        ZrCamera* camera = GetCamera();
        const f32 height = camera ? camera->GetTranslation().m_fZ : 0.0f;
        m_vVelocity = SlowMotionScale(m_vVelocity,
                            height * SlowMotionSetting("MAX_CAMERA_POSITION_VELOCITY") *
                                dt);
    } else {
        m_vVelocity =
            SlowMotionScale(m_vVelocity, SlowMotionSetting("CAMERA_POSITION_VELOCITY_DAMPING"));
    }
}

void ZrSlowMotionModeCameraController::FollowGround()
{
    if (!m_pGroundObject)
        return;
    ZrPickResults results(ZrPickResults::PICK_NEAREST);
    if (!m_pGroundObject->Pick(m_vFocalPoint, ZrVec3(0.0f, 0.0f, -1.0f), results) || results.GetCount() == 0) {
        results = ZrPickResults(ZrPickResults::PICK_NEAREST);
        m_pGroundObject->Pick(m_vFocalPoint, ZrVec3(0.0f, 0.0f, 1.0f), results);
    }
    if (results.GetCount() == 0)
        return;
    m_vFocalPoint.m_fX = results.GetHit(0).m_kPoint.m_fX;
    m_vFocalPoint.m_fY = results.GetHit(0).m_kPoint.m_fY;
    if (ZrCamera* camera = GetCamera())
        camera->SetTranslation(SlowMotionAdd(m_vFocalPoint, m_vCameraOffset));
}

void ZrSlowMotionModeCameraController::Update(ZrUpdateContext& context)
{
    const f32 dt = context.GetUpdateTimeDelta();
    UpdateVelocity(dt);
    ZrCamera* camera = GetCamera();
    if (camera) {
        // The velocity is in the camera's axes: x along the view, y up, z to the right; it stays on the ground.
        ZrVec3 move = SlowMotionAdd(SlowMotionAdd(SlowMotionScale(camera->GetWorldDirection(), m_vVelocity.m_fX),
                              SlowMotionScale(camera->GetWorldUp(), m_vVelocity.m_fY)),
                          SlowMotionScale(camera->GetWorldRight(), m_vVelocity.m_fZ));
        move.m_fZ = 0.0f;
        m_vFocalPoint = SlowMotionAdd(m_vFocalPoint, move);
        const ZrVec3 position = SlowMotionAdd(m_vFocalPoint, m_vCameraOffset);
        camera->SetTranslation(position);
        ZrCamera::SetPerspective(camera, GetFieldOfView(SlowMotionSub(position, m_vFocalPoint).Length()),
                                 camera->GetAspectRatio(), camera->GetNear(), camera->GetFar());
    }
    if (m_kScrollingHelper) {
        if (m_kScrollingHelper->IsScrolling())
            m_bPositionFinished = true;
        m_kScrollingHelper->Update();
    }
    FollowGround();
    ZrTargetObjectInterpolationCameraController::Update(context);
}

void ZrSlowMotionModeCameraController::ComputePosition(f32, ZrVec3& out)
{
    ZrCamera* camera = GetCamera();
    out = camera ? camera->GetTranslation() : m_vPositionTarget;
    out = SlowMotionAdd(out, SlowMotionScale(SlowMotionSub(m_vPositionTarget, out), GetPositionProgress()));
}

void ZrSlowMotionModeCameraController::ComputeLookAt(f32, ZrVec3& out)
{
    out = m_vLookAtTarget;
}
