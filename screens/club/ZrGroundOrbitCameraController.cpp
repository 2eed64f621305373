// ZrGroundOrbitCameraController: the orbit geometry, the damped input of each update and the interpolations.
#include "screens/club/ZrGroundOrbitCameraController.h"

#include "app/ZrCamera.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrLevel.h"
#include "core/ZrMath.h"
#include "core/ZrSettings.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrGuiInterfaceGameHUD.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cmath>

namespace
{
ZrInputTriggerName s_kMouseRotation("CAMERA_MOUSE_ROTATION");
ZrInputTriggerName s_kRotation("CAMERA_ROTATION");
ZrInputTriggerName s_kSlowerSpeed("CAMERA_SLOWER_SPEED_MODIFIER");
ZrInputTriggerName s_kZoom("CAMERA_ZOOM");
ZrInputTriggerName s_kRotating("CAMERA_ROTATING");
ZrInputTriggerName s_kRotationAxisX("CAMERA_ROTATION_AXIS_X");
ZrInputTriggerName s_kRotationAxisY("CAMERA_ROTATION_AXIS_Y");
ZrInputTriggerName s_kHorizontalMovement("CAMERA_HORIZONTAL_MOVEMENT");
ZrInputTriggerName s_kVerticalMovement("CAMERA_VERTICAL_MOVEMENT");
ZrInputTriggerName s_kMouseRotating("CAMERA_MOUSE_ROTATING");
// The rest of the block: the free-look camera's keys and the GUI's menu navigation.
ZrInputTriggerName s_kBlockMoveForward("MOVE_FORWARD");
ZrInputTriggerName s_kBlockMoveBackward("MOVE_BACKWARD");
ZrInputTriggerName s_kBlockStrafeLeft("STRAFE_LEFT");
ZrInputTriggerName s_kBlockStrafeRight("STRAFE_RIGHT");
ZrInputTriggerName s_kMenuRight("MENU_RIGHT");
ZrInputTriggerName s_kMenuUpPressed("MENU_UP_PRESSED");
ZrInputTriggerName s_kMenuDownPressed("MENU_DOWN_PRESSED");
ZrInputTriggerName s_kMenuLeftPressed("MENU_LEFT_PRESSED");
ZrInputTriggerName s_kMenuRightPressed("MENU_RIGHT_PRESSED");
ZrInputTriggerName s_kMenuWheel("MENU_WHEEL");

constexpr f32 ROTATION_DEAD_ZONE = 0.1f;
constexpr f32 SMALLEST_MOUSE_ROTATION = 1.1920929e-7f;

void BuildGroundOrbitCameraController(ZrRttiGenericClass* type)
{
    using C = ZrGroundOrbitCameraController;
    ZrRttiRegisterMethod<C, &C::SetZRotation>(type, "SetZRotation");
    ZrRttiRegisterMethod<C, &C::SetZoomDistance>(type, "SetZoomDistance");
    ZrRttiRegisterMethod<C, &C::SetGroundFocalPoint>(type, "SetGroundFocalPoint");
    ZrRttiRegisterMethod<C, &C::GetZoomDistance>(type, "GetZoomDistance");
    ZrRttiRegisterMethod<C, &C::GetMaxZoomDistance>(type, "GetMaxZoomDistance");
    ZrRttiRegisterMethod<C, &C::FocusOnObject>(type, "FocusOnObject");
    ZrRttiRegisterMethod<C, &C::HasArrived>(type, "HasArrived");
    ZrRttiRegisterMethod<C, &C::IsRunning>(type, "IsRunning");
    ZrRttiRegisterMethod<C, &C::Stop>(type, "Stop");
}

ZrVec3 OrbitAdd(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX + b.m_fX, a.m_fY + b.m_fY, a.m_fZ + b.m_fZ);
}

ZrVec3 OrbitSub(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX - b.m_fX, a.m_fY - b.m_fY, a.m_fZ - b.m_fZ);
}

ZrVec3 OrbitScale(const ZrVec3& a, f32 s)
{
    return ZrVec3(a.m_fX * s, a.m_fY * s, a.m_fZ * s);
}

// The horizontal part of v as a unit vector (zero for a vertical v); returns its length.
f32 Horizontal(const ZrVec3& v, ZrVec3& unit)
{
    unit = ZrVec3(v.m_fX, v.m_fY, 0.0f);
    const f32 length = unit.Length();
    if (length > 0.0f)
        unit = OrbitScale(unit, 1.0f / length);
    return length;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGroundOrbitCameraController, "ZrGroundOrbitCameraController", ZrFollowCameraController,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGroundOrbitCameraController, 6,
                             BuildGroundOrbitCameraController)

ZrGroundOrbitCameraParameters ZrGroundOrbitCameraParameters::FromSettings()
{
    ZrGroundOrbitCameraParameters p;
    const auto f = [](const char* key, f32& value) { value = ZrSettings::GetFloatUnsafe(key); };
    f("ZR_GROUND_ORBIT_CAMERA_ROTATION_ACCELERATION", p.m_fRotationAcceleration);
    f("ZR_GROUND_ORBIT_CAMERA_ROTATION_SPEED_DAMPING", p.m_fRotationSpeedDamping);
    f("ZR_GROUND_ORBIT_CAMERA_MAX_ROTATION_SPEED", p.m_fMaxRotationSpeed);
    f("ZR_GROUND_ORBIT_CAMERA_ZOOM_ACCELERATION_MODIFIER", p.m_fZoomAccelerationModifier);
    f("ZR_GROUND_ORBIT_CAMERA_ZOOM_SPEED_DAMPING", p.m_fZoomSpeedDamping);
    f("ZR_GROUND_ORBIT_CAMERA_ZOOM_SPEED_DAMPING_DEAD_ZONE", p.m_fZoomSpeedDampingDeadZone);
    f("ZR_GROUND_ORBIT_CAMERA_MAX_ZOOM_SPEED", p.m_fMaxZoomSpeed);
    f("ZR_GROUND_ORBIT_CAMERA_MAX_ZOOM_DISTANCE", p.m_fMaxZoomDistance);
    f("ZR_GROUND_ORBIT_CAMERA_MAX_GROUND_FOCAL_POINT_VELOCITY", p.m_fMaxFocalPointVelocity);
    f("ZR_GROUND_ORBIT_CAMERA_GROUND_FOCAL_POINT_VELOCITY_MIN_ZOOM_DISTANCE_MODIFIER",
      p.m_fFocalPointVelocityMinZoomModifier);
    f("ZR_GROUND_ORBIT_CAMERA_LOOK_AT_POINT_Z_DISTANCE_FROM_GROUND_FOCAL_POINT", p.m_fLookAtHeight);
    f("ZR_GROUND_ORBIT_CAMERA_MIN_CAMERA_GROUND_DISTANCE_FROM_FOCAL_POINT", p.m_fMinGroundDistance);
    f("ZR_GROUND_ORBIT_CAMERA_CURVATURE_MODIFIER", p.m_fCurvatureModifier);
    f("ZR_GROUND_ORBIT_CAMERA_MAX_CURVATURE_ZOOM_DISTANCE", p.m_fMaxCurvatureZoomDistance);
    f("ZR_GROUND_ORBIT_CAMERA_MARGINS_MODE_BORDER_THRESHOLD", p.m_fMarginsBorderThreshold);
    f("ZR_GROUND_ORBIT_CAMERA_MIN_ZOOM_DISTANCE", p.m_fMinZoomDistance);
    f("ZR_GROUND_ORBIT_CAMERA_MIN_CAMERA_HEIGHT", p.m_fMinCameraHeight);
    f("ZR_GROUND_ORBIT_CAMERA_DEFAULT_TOTAL_TARGET_INTERPOLATION_TIME", p.m_fFollowInterpolationTime);
    f("ZR_GROUND_ORBIT_CAMERA_DEFAULT_TOTAL_INTERPOLATION_ZOOM_DISTANCE", p.m_fDefaultInterpolationZoomDistance);
    p.m_bContextZoomEnabled = ZrSettings::GetBoolUnsafe("ZR_GROUND_ORBIT_CAMERA_CONTEXT_ZOOM_ENABLED");
    p.m_bNoTranslationOutsideWindow = ZrSettings::GetBoolUnsafe(
        "ZR_GROUND_ORBIT_CAMERA_DISABLE_GROUD_FOCAL_POINT_TRANSLATION_WHEN_CURSOR_IS_NOT_IN_WINDOW");
    return p;
}

ZrGroundOrbitCameraController::ZrGroundOrbitCameraController(const ZrVec3& focalPoint)
    : m_kParameters(ZrGroundOrbitCameraParameters::FromSettings()), m_vFocalPoint(focalPoint),
      m_vSavedFocalPoint(focalPoint), m_vFocalVelocity(0.0f, 0.0f, 0.0f)
{
}

ZrGroundOrbitCameraController::~ZrGroundOrbitCameraController()
{
    if (m_bSubscribed) {
        if (ZrEventsManager* events = ZrEventsManager::Instance())
            events->Unsubscribe(&g_kEventCoreSettingsReloaded, ZrEventDelegate{this, &OnSettingsReloaded});
    }
}

//-----------------------------------------------------------------------------
// Life with the camera
//-----------------------------------------------------------------------------

bool ZrGroundOrbitCameraController::OnTargetAttach()
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (events && !m_bSubscribed) {
        events->Subscribe(&g_kEventCoreSettingsReloaded, ZrEventDelegate{this, &OnSettingsReloaded});
        m_bSubscribed = true;
    }
    return ZrFollowCameraController::OnTargetAttach();
}

bool ZrGroundOrbitCameraController::OnTargetDetach(bool bulk)
{
    m_kScrollingHelper = nullptr;
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (events && m_bSubscribed) {
        events->Unsubscribe(&g_kEventCoreSettingsReloaded, ZrEventDelegate{this, &OnSettingsReloaded});
        m_bSubscribed = false;
    }
    return ZrFollowCameraController::OnTargetDetach(bulk);
}

void ZrGroundOrbitCameraController::OnSettingsReloaded(void* object, const ZrEventMessage&)
{
    static_cast<ZrGroundOrbitCameraController*>(object)->m_kParameters = ZrGroundOrbitCameraParameters::FromSettings();
}

void ZrGroundOrbitCameraController::OnActivated()
{
    ZrFollowCameraController::OnActivated();
    if (ZrSceneObject* target = GetTargetSceneObject())
        m_vFocalPoint = target->Prop_GetTranslation();
    m_fRotationSpeed = 0.0f;
    m_fZoomSpeed = 0.0f;
    m_vFocalVelocity = ZrVec3(0.0f, 0.0f, 0.0f);
    ZrCamera* camera = GetCamera();
    if (!camera)
        return;
    ZrVec3 unit;
    const f32 gap = Horizontal(OrbitSub(camera->GetTranslation(), m_vFocalPoint), unit) - m_kParameters.m_fMinGroundDistance;
    // A camera this close to its focal point tells nothing reliable about the yaw.
    if (gap <= 0.0f)
        return;
    ZrVec3 view;
    Horizontal(camera->GetWorldDirection(), view);
    m_fZRotation = ZrMath::SafeAcos(view.m_fY);
    if (view.m_fX < 0.0f)
        m_fZRotation = -m_fZRotation;
    m_fZoomDistance = std::clamp(gap, m_kParameters.m_fMinZoomDistance, m_kParameters.m_fMaxZoomDistance);
}

void ZrGroundOrbitCameraController::OnDeactivated()
{
    SetTarget(nullptr);
    if (m_kScrollingHelper && m_kScrollingHelper->IsScrolling())
        m_kScrollingHelper->SignalStop();
    m_vSavedFocalPoint = m_vFocalPoint;
    m_bPoseSaved = true;
    ZrFollowCameraController::OnDeactivated();
}

//-----------------------------------------------------------------------------
// Interpolations
//-----------------------------------------------------------------------------

void ZrGroundOrbitCameraController::StartInterpolation(ZrSceneObject* target, ZrSceneObject* heading, f32 targetZoom,
                                                       f32 totalTime, bool lockRotation, bool lockZoom,
                                                       bool lockFocalPoint)
{
    m_kTargetObject = target;
    m_kHeadingTarget = heading;
    m_fInterpolationTime = 0.0f;
    m_fInterpolationTotalTime = totalTime;
    m_fTargetZoomDistance = targetZoom;
    m_bLockRotation = lockRotation;
    m_bLockZoom = lockZoom;
    m_bLockFocalPoint = lockFocalPoint;
    m_bInterpolateRotation = m_bInterpolateZoom = m_bInterpolateFocalPoint = true;
}

void ZrGroundOrbitCameraController::FocusOnObject(ZrObject* object, f32 distance, f32 totalTime, bool locked)
{
    if (ZrSceneObject* target = dynamic_cast<ZrSceneObject*>(object))
        StartInterpolation(target, target, distance, totalTime, locked, locked, locked);
}

void ZrGroundOrbitCameraController::SetTarget(ZrEntity* entity)
{
    if (entity) {
        ZrFollowCameraController::SetTarget(entity);
        StartInterpolation(nullptr, nullptr, m_fZoomDistance, m_kParameters.m_fFollowInterpolationTime, false, false,
                           false);
        return;
    }
    m_fInterpolationTime = 0.0f;
    m_fInterpolationTotalTime = m_kParameters.m_fFollowInterpolationTime;
    m_kTarget = nullptr;
    m_fTargetZoomDistance = m_fZoomDistance;
    m_kTargetObject = nullptr;
    m_kHeadingTarget = nullptr;
    StopInterpolations();
    m_bLockRotation = m_bLockZoom = m_bLockFocalPoint = false;
}

void ZrGroundOrbitCameraController::StopInterpolations()
{
    m_bInterpolateRotation = m_bInterpolateZoom = m_bInterpolateFocalPoint = false;
}

ZrSceneObject* ZrGroundOrbitCameraController::GetTargetSceneObject() const
{
    if (m_kTarget)
        return m_kTarget->GetSceneObject();
    return m_kTargetObject.Get();
}

//-----------------------------------------------------------------------------
// Geometry
//-----------------------------------------------------------------------------

f32 ZrGroundOrbitCameraController::GetHeightForZoom(f32 zoom) const
{
    const f32 a = m_kParameters.m_fMaxCurvatureZoomDistance;
    const f32 c = m_kParameters.m_fCurvatureModifier;
    if (zoom < a)
        return zoom * zoom / c;
    return (2.0f * a / c) * (zoom - a) + a * a / c;
}

ZrVec3 ZrGroundOrbitCameraController::GetOrbitOffset() const
{
    const f32 d = GetGroundDistanceForZoom(m_fZoomDistance);
    const f32 h = GetHeightAboveFocal(GetHeightForZoom(m_fZoomDistance));
    return ZrVec3(-d * std::sin(m_fZRotation), -d * std::cos(m_fZRotation), h);
}

ZrVec3 ZrGroundOrbitCameraController::FocalToLookAt(const ZrVec3& focal) const
{
    return ZrVec3(focal.m_fX, focal.m_fY, focal.m_fZ + m_kParameters.m_fLookAtHeight);
}

ZrVec3 ZrGroundOrbitCameraController::LookAtToFocal(const ZrVec3& lookAt) const
{
    return ZrVec3(lookAt.m_fX, lookAt.m_fY, lookAt.m_fZ - m_kParameters.m_fLookAtHeight);
}

void ZrGroundOrbitCameraController::ApplyPosition()
{
    if (ZrCamera* camera = GetCamera())
        camera->SetTranslation(OrbitAdd(m_vFocalPoint, GetOrbitOffset()));
}

void ZrGroundOrbitCameraController::ApplyOrientation()
{
    ZrCamera* camera = GetCamera();
    if (!camera)
        return;
    const ZrVec3 lookAt = FocalToLookAt(m_vFocalPoint);
    const ZrVec3 toCamera = OrbitSub(camera->GetTranslation(), lookAt);
    const f32 length = toCamera.Length();
    if (length <= 0.0f)
        return;
    ZrVec3 flat;
    Horizontal(toCamera, flat);
    m_fElevation = ZrMath::SafeAcos(flat.Dot(OrbitScale(toCamera, 1.0f / length)));
    camera->LookAt(lookAt);
}

//-----------------------------------------------------------------------------
// The update
//-----------------------------------------------------------------------------

f32 ZrGroundOrbitCameraController::GetRotationInput() const
{
    const f32 speed = m_kParameters.m_fMaxRotationSpeed;
    const f32 mouse = s_kMouseRotation.GetValue();
    if (std::fabs(mouse) >= SMALLEST_MOUSE_ROTATION)
        return (mouse < 0.0f ? -1.0f : 1.0f) * (std::fabs(mouse) + 1.0f) * speed;
    const f32 keys = s_kRotation.GetValue();
    const f32 scale = s_kSlowerSpeed.GetBoolValue() ? 0.1f : 1.0f;
    if (keys < -ROTATION_DEAD_ZONE)
        return -speed * scale;
    if (keys > ROTATION_DEAD_ZONE)
        return speed * scale;
    return 0.0f;
}

f32 ZrGroundOrbitCameraController::GetZoomInput() const
{
    const f32 zoom = s_kZoom.GetValue();
    if (zoom == 0.0f)
        return 0.0f;
    // The wheel scrolls the HUD's open side panel (the planner) instead.
    const ZrCamera* camera = GetCamera();
    const ZrActivity* activity = camera ? camera->GetActivity() : nullptr;
    const ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    const auto* gui = level ? static_cast<const ZrPlaygroundGuiManager*>(
                                  level->GetComponentByRtti(ZrPlaygroundGuiManager::GetStaticRtti()))
                            : nullptr;
    const ZrGuiInterfaceGameHUD* hud = gui ? gui->GetHud() : nullptr;
    if (hud && hud->IsPlannerOpen() && hud->IsVisible())
        return 0.0f;
    const f32 limit = m_kParameters.m_fMaxZoomSpeed;
    return std::clamp(-zoom * m_kParameters.m_fZoomAccelerationModifier, -limit, limit);
}

bool ZrGroundOrbitCameraController::IsPointerOnInterface()
{
    // A pointer parked on the HUD or a panel at the window's edge is using them, not asking to scroll.
    const ZrInputEventsManager* events = ZrInputEventsManager::Instance();
    return events && events->GetHoveredGui();
}

bool ZrGroundOrbitCameraController::GetTranslationInput(f32& forward, f32& sideways) const
{
    forward = sideways = 0.0f;
    const f32 speed = m_kParameters.m_fMaxFocalPointVelocity;
    if (m_kParameters.m_bNoTranslationOutsideWindow) {
        f32 x = 0.0f, y = 0.0f;
        bool inWindow = true;
        if (ReadCursor(x, y, inWindow) && !inWindow)
            return false;
    }
    switch (m_iInputMode) {
    case INPUT_DRAG:
        if (s_kRotating.GetBoolValue()) {
            sideways = -s_kRotationAxisX.GetValue() * speed * 0.25f;
            forward = s_kRotationAxisY.GetValue() * speed * 0.25f;
        }
        break;
    case INPUT_JOYPAD:
    case INPUT_KEYBOARD_MOUSE:
        if (m_kScrollingHelper && m_kScrollingHelper->IsScrolling() && !IsPointerOnInterface()) {
            if (!s_kMouseRotating.GetBoolValue()) {
                f32 s = 0.0f, t = 0.0f;
                m_kScrollingHelper->GetScrollSpeed(s, t);
                sideways = s * speed;
                forward = -t * speed;
            }
        } else {
            sideways = s_kHorizontalMovement.GetValue() * speed;
            forward = s_kVerticalMovement.GetValue() * speed;
        }
        break;
    default: break;
    }
    return forward != 0.0f || sideways != 0.0f;
}

void ZrGroundOrbitCameraController::UpdateRotationSpeed(f32 dt)
{
    const f32 input = GetRotationInput();
    if (m_bInterpolateRotation && !m_bLockRotation && input != 0.0f)
        m_bInterpolateRotation = false;
    ZrCamera* camera = GetCamera();
    if (m_bInterpolateRotation && camera) {
        ZrVec3 h;
        Horizontal(OrbitSub(m_vFocalPoint, camera->GetTranslation()), h);
        ZrVec3 t(1.0f, 0.0f, 0.0f);
        if (m_kHeadingTarget) {
            t = OrbitScale(m_kHeadingTarget->Prop_GetRotation().GetRow(0), -1.0f);
            const f32 length = t.Length();
            t = length > 0.0f ? OrbitScale(t, 1.0f / length) : ZrVec3(1.0f, 0.0f, 0.0f);
        } else if (ZrSceneObject* target = m_kTargetObject.Get()) {
            Horizontal(OrbitSub(target->Prop_GetTranslation(), camera->GetTranslation()), t);
        }
        f32 angle = ZrMath::SafeAcos(h.Dot(t));
        if (t.Dot(camera->GetWorldRight()) < 0.0f)
            angle = -angle;
        m_fRotationSpeed = angle * (m_fInterpolationTime / m_fInterpolationTotalTime);
    } else if (!m_bInterpolateRotation && input != 0.0f) {
        m_fRotationSpeed = input * dt;
    } else if (!m_bInterpolateRotation) {
        m_fRotationSpeed *= m_kParameters.m_fRotationSpeedDamping * (1.0f - std::min(1.0f, dt));
    }
}

void ZrGroundOrbitCameraController::UpdateZoomSpeed(f32 dt)
{
    const f32 input = GetZoomInput();
    if (m_bInterpolateZoom && !m_bLockZoom && input != 0.0f)
        m_bInterpolateZoom = false;
    if (m_bInterpolateZoom) {
        m_fZoomSpeed = (m_fTargetZoomDistance - m_fZoomDistance) * (m_fInterpolationTime / m_fInterpolationTotalTime);
    } else if (input != 0.0f) {
        m_fZoomSpeed = input * ZrSettings::GetFloatUnsafe("ZR_GROUND_ORBIT_CAMERA_SPEED_SCALE") * dt;
    } else {
        m_fZoomSpeed *= m_kParameters.m_fZoomSpeedDamping * (1.0f - std::min(1.0f, dt));
        const f32 deadZone = m_kParameters.m_fZoomSpeedDampingDeadZone;
        if (m_fZoomSpeed > -deadZone && m_fZoomSpeed < deadZone)
            m_fZoomSpeed = 0.0f;
    }
}

void ZrGroundOrbitCameraController::UpdateFocalVelocity(f32 dt)
{
    f32 forward = 0.0f, sideways = 0.0f;
    const bool input = GetTranslationInput(forward, sideways);
    if (m_bInterpolateFocalPoint && !m_bLockFocalPoint && input)
        StopInterpolations();
    ZrSceneObject* target = GetTargetSceneObject();
    if (m_bInterpolateFocalPoint && target) {
        const f32 s = m_fInterpolationTime / m_fInterpolationTotalTime;
        const ZrVec3 goal = target->Prop_GetTranslation();
        m_vFocalVelocity = OrbitScale(OrbitSub(goal, m_vFocalPoint), s);
        m_vFocalVelocity.m_fZ = 0.0f;
    } else if (input) {
        const f32 maxZoom = m_kParameters.m_fMaxZoomDistance;
        const f32 low = m_kParameters.m_fFocalPointVelocityMinZoomModifier;
        const f32 k = maxZoom > 0.0f ? (low + (maxZoom - low) * m_fZoomDistance / maxZoom) / maxZoom : 0.0f;
        m_vFocalVelocity = ZrVec3(forward * k * dt, sideways * k * dt, 0.0f);
    } else {
        m_vFocalVelocity = OrbitScale(m_vFocalVelocity, m_kParameters.m_fZoomSpeedDamping * (1.0f - std::min(1.0f, dt)));
    }
}

void ZrGroundOrbitCameraController::Update(ZrUpdateContext& context)
{
    // The user-adjustable speeds apply at once, without a settings reload.
    m_kParameters.m_fMaxRotationSpeed = ZrSettings::GetFloatUnsafe("ZR_GROUND_ORBIT_CAMERA_MAX_ROTATION_SPEED");
    m_kParameters.m_fMaxZoomSpeed = ZrSettings::GetFloatUnsafe("ZR_GROUND_ORBIT_CAMERA_MAX_ZOOM_SPEED");
    m_kParameters.m_fMaxFocalPointVelocity =
        ZrSettings::GetFloatUnsafe("ZR_GROUND_ORBIT_CAMERA_MAX_GROUND_FOCAL_POINT_VELOCITY");
    const f32 dt = context.GetUpdateTimeDelta();
    if (m_kScrollingHelper) {
        // The helper reads the cursor every update: one made without cursor notifications would otherwise keep
        // its first cursor, the top left corner, and scroll the grounds away for ever.
        m_kScrollingHelper->Update();
        m_kScrollingHelper->SignalDirection();
    }
    ZrVec3 anchor(0.0f, 0.0f, 0.0f);
    const bool anchored = m_kParameters.m_bContextZoomEnabled && GetCursorGroundPoint(anchor);
    if (IsInterpolating())
        m_fInterpolationTime = std::min(m_fInterpolationTime + dt, m_fInterpolationTotalTime);

    UpdateRotationSpeed(dt);
    m_fZRotation += m_fRotationSpeed;

    UpdateZoomSpeed(dt);
    m_fZoomDistance += m_fZoomSpeed;
    const f32 low = m_kParameters.m_fMinZoomDistance, high = m_kParameters.m_fMaxZoomDistance;
    m_fZoomDistance = std::clamp(m_fZoomDistance, low, high);
    // A zoom held at a bound stops at once instead of bouncing.
    if (m_fZoomDistance == low || m_fZoomDistance == high)
        m_fZoomSpeed = 0.0f;

    UpdateFocalVelocity(dt);
    if (m_bInterpolateFocalPoint) {
        m_vFocalPoint = OrbitAdd(m_vFocalPoint, m_vFocalVelocity);
    } else {
        // (forward, sideways) in the heading frame.
        const f32 s = std::sin(m_fZRotation), c = std::cos(m_fZRotation);
        const f32 forward = m_vFocalVelocity.m_fX, sideways = m_vFocalVelocity.m_fY;
        m_vFocalPoint = OrbitAdd(m_vFocalPoint, ZrVec3(forward * s + sideways * c, forward * c - sideways * s, 0.0f));
    }
    ApplyPosition();
    ApplyOrientation();
    if (anchored)
        ApplyContextZoom(anchor);
}

bool ZrGroundOrbitCameraController::ReadCursor(f32& x, f32& y, bool& inWindow) const
{
    const ZrInputManager* input = ZrInputManager::Instance();
    if (!input || !input->GetScreenSpaceCursorPos(&x, &y))
        return false;
    inWindow = input->IsCursorInWindow();
    return true;
}

bool ZrGroundOrbitCameraController::GetCursorGroundPoint(ZrVec3& point) const
{
    const ZrCamera* camera = GetCamera();
    f32 x = 0.0f, y = 0.0f;
    bool inWindow = true;
    if (!camera || !ReadCursor(x, y, inWindow))
        return false;
    ZrVec3 origin, direction;
    camera->WindowPointToRay(x, y, origin, direction);
    if (direction.m_fZ == 0.0f)
        return false;
    const f32 t = -origin.m_fZ / direction.m_fZ;
    if (t <= 0.0f)
        return false;
    point = OrbitAdd(origin, OrbitScale(direction, t));
    point.m_fZ = 0.0f;
    return true;
}

void ZrGroundOrbitCameraController::ApplyContextZoom(const ZrVec3& p0)
{
    f32 forward = 0.0f, sideways = 0.0f;
    ZrCamera* camera = GetCamera();
    if (!camera || IsInterpolating() || m_fZoomSpeed >= 0.0f || GetTranslationInput(forward, sideways))
        return;
    ZrVec3 p1;
    if (!GetCursorGroundPoint(p1))
        return;
    // The plane through the camera whose normal points to its underside.
    ZrVec3 normal;
    camera->GetWorldDirection().Cross(camera->GetWorldRight(), normal);
    const f32 side = normal.Dot(p1) - normal.Dot(camera->GetTranslation());
    if (side < 0.0f && m_fZoomDistance <= m_kParameters.m_fMaxCurvatureZoomDistance)
        return;
    m_vFocalPoint = OrbitAdd(m_vFocalPoint, OrbitSub(p0, p1));
    ApplyPosition();
}

//-----------------------------------------------------------------------------
// Edge scrolling of the club grounds
//-----------------------------------------------------------------------------

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGameCameraScrollingHelper, "ZrGameCameraScrollingHelper", ZrCameraScrollingHelper,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGameCameraScrollingHelper, 6, nullptr)

ZrGameCameraScrollingHelper::ZrGameCameraScrollingHelper(f32 threshold) : ZrCameraScrollingHelper(threshold)
{
    Subscribe();
}

ZrGameCameraScrollingHelper::~ZrGameCameraScrollingHelper()
{
    Unsubscribe();
}

void ZrGameCameraScrollingHelper::Subscribe()
{
    ZrInputEventsManager* events = ZrInputEventsManager::Instance();
    if (!events || m_bSubscribed)
        return;
    events->GetEventList(ZrInputEventsManager::ON_CURSOR_MOVED).Subscribe(CURSOR_EVENT_MASK, &OnCursor, this);
    m_bSubscribed = true;
}

void ZrGameCameraScrollingHelper::Unsubscribe()
{
    ZrInputEventsManager* events = ZrInputEventsManager::Instance();
    if (events && m_bSubscribed)
        events->GetEventList(ZrInputEventsManager::ON_CURSOR_MOVED).Unsubscribe(&OnCursor, this);
    m_bSubscribed = false;
}

void ZrGameCameraScrollingHelper::OnCursor(void* user, ZrObject*, const ZrVec3&, bool)
{
    static_cast<ZrGameCameraScrollingHelper*>(user)->Update();
}
