// ZrInterfaceObserverCameraController: the vibration steps, the cursor pull, the two tilts and the camera frame.
#include "game/presentation/ZrInterfaceObserverCameraController.h"

#include "app/ZrCamera.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrInputManager.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cmath>
#include <string>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInterfaceObserverCameraController, "ZrInterfaceObserverCameraController",
                             ZrInterpolationCameraController, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrInterfaceObserverCameraController, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInterfacePressConferenceCameraController, "ZrInterfacePressConferenceCameraController",
                             ZrInterfaceObserverCameraController, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrInterfacePressConferenceCameraController, 6, nullptr)

namespace
{
constexpr f32 OBSERVER_PI = 3.14159265358979f;
constexpr f32 OBSERVER_EPSILON = 1.1920929e-7f;
// The cursor moves of this layer reach the observer.
constexpr u32 OBSERVER_CURSOR_LAYER = 2;

// The float setting of the controller's family by the end of its key.
f32 ObserverSetting(const char* suffix)
{
    return ZrSettings::GetFloatUnsafe((std::string("ZR_FLOAT_INTERFACE_OBSERVER_CAMERA_CONTROLLER_") + suffix).c_str());
}

ZrVec3 ObserverSub(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX - b.m_fX, a.m_fY - b.m_fY, a.m_fZ - b.m_fZ);
}

ZrVec3 ObserverAdd(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX + b.m_fX, a.m_fY + b.m_fY, a.m_fZ + b.m_fZ);
}

ZrVec3 ObserverScale(const ZrVec3& a, f32 s)
{
    return ZrVec3(a.m_fX * s, a.m_fY * s, a.m_fZ * s);
}

ZrVec3 ObserverLerp(const ZrVec3& a, const ZrVec3& b, f32 t)
{
    return ObserverAdd(a, ObserverScale(ObserverSub(b, a), t));
}

// The zero vector stays zero.
ZrVec3 ObserverNormalise(const ZrVec3& v)
{
    const f32 length = v.Length();
    return length > 0.0f ? ObserverScale(v, 1.0f / length) : ZrVec3(0.0f, 0.0f, 0.0f);
}

ZrVec3 ObserverCross(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fY * b.m_fZ - a.m_fZ * b.m_fY, a.m_fZ * b.m_fX - a.m_fX * b.m_fZ,
                  a.m_fX * b.m_fY - a.m_fY * b.m_fX);
}

// Row vector times Rz(a), rows (c, s, 0), (-s, c, 0), (0, 0, 1).
ZrVec3 ObserverTimesRz(const ZrVec3& v, f32 a)
{
    const f32 c = std::cos(a), s = std::sin(a);
    return ZrVec3(v.m_fX * c - v.m_fY * s, v.m_fX * s + v.m_fY * c, v.m_fZ);
}

// Row vector times Rx(a), rows (1, 0, 0), (0, c, s), (0, -s, c).
ZrVec3 ObserverTimesRx(const ZrVec3& v, f32 a)
{
    const f32 c = std::cos(a), s = std::sin(a);
    return ZrVec3(v.m_fX, v.m_fY * c - v.m_fZ * s, v.m_fY * s + v.m_fZ * c);
}
} // namespace

ZrInterfaceObserverCameraController::ZrInterfaceObserverCameraController()
    : m_vEye(0.0f, 0.0f, 0.0f),
      m_vLookAt(0.0f, 1.0f, 0.0f),
      m_vViewVector(0.0f, 1.0f, 0.0f),
      m_vTiltOffset(1.0f, 0.0f, 0.0f),
      m_vTiltTarget(1.0f, 0.0f, 0.0f),
      m_vPositionOffset(0.0f, 0.0f, 0.0f)
{
}

ZrInterfaceObserverCameraController::~ZrInterfaceObserverCameraController()
{
    if (m_bSubscribed)
        if (ZrInputEventsManager* input = ZrInputEventsManager::Instance())
            input->GetEventList(ZrInputEventsManager::ON_CURSOR_MOVED).Unsubscribe(&OnCursorMoved, this);
}

void ZrInterfaceObserverCameraController::OnActivated()
{
    ZrInterpolationCameraController::OnActivated();
    Start();
    ZrInputEventsManager* input = ZrInputEventsManager::Instance();
    if (input && !m_bSubscribed) {
        input->GetEventList(ZrInputEventsManager::ON_CURSOR_MOVED)
            .Subscribe(OBSERVER_CURSOR_LAYER, &OnCursorMoved, this);
        m_bSubscribed = true;
    }
}

void ZrInterfaceObserverCameraController::OnDeactivated()
{
    if (m_bSubscribed) {
        if (ZrInputEventsManager* input = ZrInputEventsManager::Instance())
            input->GetEventList(ZrInputEventsManager::ON_CURSOR_MOVED).Unsubscribe(&OnCursorMoved, this);
        m_bSubscribed = false;
    }
    ZrInterpolationCameraController::OnDeactivated();
}

void ZrInterfaceObserverCameraController::Start()
{
    StartPositionInterpolation(m_vEye);
    StartLookAtInterpolation(m_vLookAt);
    // Reaction time 0: the first update draws a step.
    m_fTotalPositionTime = 0.0f;
    m_fPositionElapsed = 0.0f;
    const ZrVec3 toLookAt = ObserverSub(m_vLookAt, m_vEye);
    m_vViewVector = ObserverNormalise(toLookAt);
    m_fDistanceScale = toLookAt.Length() * ObserverSetting("DISTANCE_FACTOR");
    m_vTiltOffset = ZrVec3(1.0f, 0.0f, 0.0f);
    m_vTiltTarget = ZrVec3(1.0f, 0.0f, 0.0f);
    m_vPositionOffset = ZrVec3(0.0f, 0.0f, 0.0f);
    m_uVibrationSteps = 0;
}

void ZrInterfaceObserverCameraController::OnCursorMoved(void* self, ZrObject*, const ZrVec3&, bool)
{
    ZrInputManager* input = ZrInputManager::Instance();
    f32 x = 0.0f, y = 0.0f;
    if (input && input->GetScreenSpaceCursorPos(&x, &y))
        static_cast<ZrInterfaceObserverCameraController*>(self)->OnCursor(x, y);
}

void ZrInterfaceObserverCameraController::OnCursor(f32 x, f32 y)
{
    ZrCamera* camera = GetCamera();
    const ZrVec3 toLookAt = ObserverSub(m_vLookAt, m_vEye);
    if (!camera || toLookAt.Length() == 0.0f)
        return;
    const ZrVec3 v = ObserverNormalise(toLookAt);
    ZrVec3 origin(0.0f, 0.0f, 0.0f), direction(0.0f, 0.0f, 0.0f);
    camera->WindowPointToRay(x, y, origin, direction);
    // Both rays meet the plane through the look-at point facing the eye.
    const f32 rayAlong = v.Dot(direction), viewAlong = v.Dot(m_vViewVector);
    if (rayAlong == 0.0f || viewAlong == 0.0f)
        return;
    const ZrVec3 hit = ObserverAdd(origin, ObserverScale(direction, v.Dot(ObserverSub(m_vLookAt, origin)) / rayAlong));
    const ZrVec3 viewPoint = ObserverAdd(m_vEye, ObserverScale(m_vViewVector, v.Dot(toLookAt) / viewAlong));
    const f32 deadZone = ObserverSetting("CURSOR_PULL_DEADZONE");
    if (!(ObserverSub(hit, viewPoint).Length() > deadZone * m_fDistanceScale))
        return;
    const ZrVec3 fromLookAt = ObserverSub(hit, m_vLookAt);
    const f32 reach = std::min(fromLookAt.Length(),
                               GetMaxCursorPullDistance() *
                                   m_fDistanceScale);
    const ZrVec3 pulled = ObserverAdd(m_vLookAt, ObserverScale(ObserverNormalise(fromLookAt), reach));
    m_vLookAtTarget = ObserverAdd(m_vEye, ObserverNormalise(ObserverSub(pulled, m_vEye)));
}

f32 ZrInterfaceObserverCameraController::GetMaxCursorPullDistance() const
{
    return ObserverSetting("MAX_CURSOR_PULL_DISTANCE");
}

f32 ZrInterfacePressConferenceCameraController::GetMaxCursorPullDistance() const
{
    return ZrSettings::GetFloatUnsafe("ZR_FLOAT_INTERFACE_PRESS_CONFERENCE_CAMERA_CONTROLLER_MAX_CURSOR_PULL_DISTANCE_IN_PRESSMODE");
}

f32 ZrInterfaceObserverCameraController::Draw()
{
    // The state lies in 1..2^31-1.
    return f32(double(m_kRandom.Next() - 1u) / 2147483647.0);
}

void ZrInterfaceObserverCameraController::DrawVibrationStep()
{
    // A local generator seeded by the game's named generator: the drift stays reproducible.
    m_kRandom = ZrRandUint(i32(g_kRandomizerGame.Draw() ^ ZR_RAND_DRAW_MASK));
    const f32 minReaction = ObserverSetting("DEFAULT_MIN_REACTION_TIME");
    const f32 maxReaction = ObserverSetting("DEFAULT_MAX_REACTION_TIME");
    const f32 minZ = ObserverSetting("MIN_Z_TILT");
    const f32 maxZ = ObserverSetting("MAX_Z_TILT");
    const f32 minX = ObserverSetting("MIN_X_TILT");
    const f32 minDistance = ObserverSetting("MIN_VIBRATION_DISTANCE");
    const f32 maxDistance = ObserverSetting("MAX_VIBRATION_DISTANCE");
    m_fTotalPositionTime = minReaction + Draw() * (maxReaction - minReaction);
    m_fPositionElapsed = 0.0f;
    const f32 zTilt = m_fDistanceScale * (minZ + Draw() * (maxZ - minZ));
    m_fTurnAngle += minX + Draw() * (2.0f * OBSERVER_PI - 2.0f * minX);
    m_vTiltTarget = ObserverTimesRx(ObserverTimesRz(ZrVec3(1.0f, 0.0f, 0.0f), zTilt), m_fTurnAngle);
    const f32 distance = m_fDistanceScale * (minDistance + Draw() * (maxDistance - minDistance));
    m_vPositionTarget = ObserverScale(ObserverTimesRx(ZrVec3(0.0f, 1.0f, 0.0f), m_fTurnAngle + OBSERVER_PI), distance);
    ++m_uVibrationSteps;
}

void ZrInterfaceObserverCameraController::ComputePosition(f32, ZrVec3& out)
{
    ZrCamera* camera = GetCamera();
    out = camera ? camera->GetTranslation() : m_vEye;
}

void ZrInterfaceObserverCameraController::ComputeLookAt(f32, ZrVec3& out)
{
    out = m_vLookAtTarget;
}

void ZrInterfaceObserverCameraController::Update(ZrUpdateContext& context)
{
    const f32 dt = context.GetUpdateTimeDelta();
    const f32 speed = std::min(1.0f, ObserverSetting("INTERPOLATION_SPEED_FACTOR") * dt);
    m_fPositionElapsed += dt;
    if (ZrSettings::GetBoolUnsafe("ZR_BOOL_INTERFACE_OBSERVER_CAMERA_CONTROLLER_IS_POSITION_VIBRATION_ACTIVE")) {
        if (m_fPositionElapsed >= m_fTotalPositionTime)
            DrawVibrationStep();
        const f32 progress = std::clamp(m_fPositionElapsed / m_fTotalPositionTime, 0.0f, 1.0f);
        m_vPositionOffset = ObserverLerp(m_vPositionOffset, m_vPositionTarget, std::min(1.0f, progress * dt));
    }
    if (ZrSettings::GetBoolUnsafe("ZR_BOOL_INTERFACE_OBSERVER_CAMERA_CONTROLLER_IS_CURSOR_TILT_ACTIVE")) {
        const ZrVec3 u = ObserverNormalise(ObserverSub(m_vLookAtTarget, m_vEye));
        const f32 l = ObserverSub(u, m_vViewVector).Length();
        const f32 m = ObserverSub(u, ObserverNormalise(ObserverSub(m_vLookAt, m_vEye))).Length() / 2.0f;
        if (l != 0.0f) {
            if (std::fabs(m) < OBSERVER_EPSILON)
                m_vViewVector = u;
            else
                m_vViewVector = ObserverLerp(m_vViewVector, u, std::fabs(m - l) / m * speed);
        }
    }
    if (ZrSettings::GetBoolUnsafe("ZR_BOOL_INTERFACE_OBSERVER_CAMERA_CONTROLLER_IS_TILT_VIBRATION_ACTIVE")) {
        // The squared distance here, the distance from the view vector below: kept as the camera has always moved.
        const f32 c = ObserverSub(m_vTiltTarget, m_vTiltOffset).SquaredLength();
        const f32 d = ObserverSub(m_vTiltTarget, m_vViewVector).Length() / 2.0f;
        if (c != 0.0f) {
            if (std::fabs(d) < OBSERVER_EPSILON)
                m_vTiltOffset = m_vTiltTarget;
            else
                m_vTiltOffset = ObserverLerp(m_vTiltOffset, m_vTiltTarget, std::fabs(d - c) / d * speed);
        }
    }
    ZrCamera* camera = GetCamera();
    if (!camera)
        return;
    const ZrVec3& v = m_vViewVector;
    const ZrVec3 r = ObserverNormalise(ObserverCross(ZrVec3(0.0f, 0.0f, 1.0f), v));
    const ZrVec3 u = ObserverCross(v, r);
    // A degenerate frame (looking straight up or down) places nothing off the eye.
    const f32 determinant = v.Dot(ObserverCross(u, r));
    const bool degenerate = std::fabs(determinant) <= OBSERVER_EPSILON;
    const auto inFrame = [&](const ZrVec3& o) {
        if (degenerate)
            return ZrVec3(0.0f, 0.0f, 0.0f);
        return ObserverAdd(ObserverAdd(ObserverScale(v, o.m_fX), ObserverScale(u, o.m_fY)), ObserverScale(r, o.m_fZ));
    };
    const ZrVec3 position = ObserverAdd(m_vEye, inFrame(m_vPositionOffset));
    camera->SetTranslation(position);
    camera->LookAt(ObserverAdd(position, inFrame(m_vTiltOffset)));
}
