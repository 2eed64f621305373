// ZrGuiCameraController: interpolated camera moves (linear position, quaternion blend of the rotation, field of
// view), their end, and the hand-over and hand-back of the camera.
#include "screens/club/ZrGuiCameraController.h"

#include "app/ZrCamera.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "scene/ZrActivity.h"
#include "core/ZrSettings.h"
#include "game/presentation/ZrInterfaceObserverCameraController.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrGroundOrbitCameraController.h"
#include "screens/match/cameras/ZrInterpolationCameraController.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingsContextComponent.h"

#include <cmath>

namespace
{
constexpr u16 CONTROLLER_FLAGS = ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT;

ZR_SETTING_FLOAT(s_fInterpolationTime, "ZR_GUICAMERACONTROLLER_INTERPOLATION_TIME", ZrSettings::CATEGORY_TUNABLE, 1.4f);
ZR_SETTING_FLOAT(s_fLookDistance, "ZR_GUICAMERACONTROLLER_LOOK_DISTANCE", ZrSettings::CATEGORY_TUNABLE, 1000.0f);
ZR_SETTING_FLOAT(g_fFloatInterfacePressConferenceCameraControllerMaxCursorPullDistanceInPressmode,
                 "ZR_FLOAT_INTERFACE_PRESS_CONFERENCE_CAMERA_CONTROLLER_MAX_CURSOR_PULL_DISTANCE_IN_PRESSMODE",
                 ZrSettings::CATEGORY_TUNABLE, 80.0f);

ZrVec3 Sub(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX - b.m_fX, a.m_fY - b.m_fY, a.m_fZ - b.m_fZ);
}

// a x b
ZrVec3 CrossOf(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fY * b.m_fZ - a.m_fZ * b.m_fY, a.m_fZ * b.m_fX - a.m_fX * b.m_fZ,
                  a.m_fX * b.m_fY - a.m_fY * b.m_fX);
}

// The camera's view direction: the first column of its rotation.
ZrVec3 ViewDirection(const ZrMat3& rotation)
{
    return ZrVec3(rotation.m.m_aMatrix[0], rotation.m.m_aMatrix[3], rotation.m.m_aMatrix[6]);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiCameraController, "ZrGuiCameraController", ZrCameraController, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiCameraController, CONTROLLER_FLAGS, nullptr)

ZrGuiCameraController::ZrGuiCameraController(ZrCameraController* returnTo, bool findHandOver)
    : m_fDuration(s_fInterpolationTime), m_pReturnTo(returnTo), m_bFindHandOver(findHandOver)
{
}

void ZrGuiCameraController::TakeStartFromCamera()
{
    ZrCamera* camera = GetCamera();
    if (!camera)
        return;
    const ZrMat3 rotation = camera->GetRotation();
    m_vStartPosition = camera->GetTranslation();
    m_vStartDirection = ViewDirection(rotation);
    m_fStartFov = camera->GetVerticalFov();
    m_qStart = ZrQuaternion::FromMatrix(rotation);
}

void ZrGuiCameraController::AimAt(const ZrVec3& position, const ZrVec3& lookAt)
{
    ZrVec3 back = Sub(position, lookAt);
    back.Unitize();
    ZrVec3 right = CrossOf(ZrVec3(0.0f, 0.0f, 1.0f), back);
    right.Unitize();
    ZrVec3 up = CrossOf(back, right);
    up.Unitize();
    // Columns: view direction, up, right.
    const ZrMat3 rotation(-back.m_fX, up.m_fX, right.m_fX, -back.m_fY, up.m_fY, right.m_fY, -back.m_fZ, up.m_fZ,
                          right.m_fZ);
    m_qTarget = ZrQuaternion::FromMatrix(rotation);
    if (m_qStart.Dot(m_qTarget) < 0.0f)
        m_qTarget = ZrQuaternion(-m_qTarget.m_fW, -m_qTarget.m_fX, -m_qTarget.m_fY, -m_qTarget.m_fZ);
}

void ZrGuiCameraController::StartMoveLookAt(const ZrVec3& lookAt, const ZrVec3& position, f32 fov)
{
    m_fProgress = 0.0f;
    m_bMovingBack = false;
    TakeStartFromCamera();
    m_vTargetPosition = position;
    m_vLookAt = lookAt;
    m_fTargetFov = fov;
    AimAt(position, lookAt);
    m_bMoving = true;
    ++m_uMoves;
}

void ZrGuiCameraController::StartMoveToCameraPoint()
{
    ZrCamera* camera = GetCamera();
    const ZrVec3 previousStart = m_vStartPosition;
    const f32 distance = s_fLookDistance;
    const ZrVec3 previousLook(previousStart.m_fX + m_vStartDirection.m_fX * distance,
                              previousStart.m_fY + m_vStartDirection.m_fY * distance,
                              previousStart.m_fZ + m_vStartDirection.m_fZ * distance);
    // Activation takes the camera's current pose as the start of this move.
    if (camera && camera->GetActiveController() != this)
        camera->SetActiveController(this);
    else
        TakeStartFromCamera();
    m_fProgress = 0.0f;
    m_bMovingBack = true;
    if (m_pReturnTo) {
        m_vTargetPosition = m_pReturnTo->GetSavedTranslation();
        m_qTarget = m_pReturnTo->GetSavedOrientation();
        if (m_qStart.Dot(m_qTarget) < 0.0f)
            m_qTarget = ZrQuaternion(-m_qTarget.m_fW, -m_qTarget.m_fX, -m_qTarget.m_fY, -m_qTarget.m_fZ);
    } else {
        m_vTargetPosition = previousStart;
        m_vLookAt = previousLook;
        AimAt(previousStart, previousLook);
    }
    // The return keeps the field of view the camera has now.
    m_fTargetFov = m_fStartFov;
    m_bMoving = true;
    ++m_uMoves;
}

void ZrGuiCameraController::SetTarget(const ZrVec3& lookAt, const ZrVec3& position)
{
    m_vTargetPosition = position;
    m_vLookAt = lookAt;
}

void ZrGuiCameraController::SetStartPose(const ZrVec3& position, const ZrVec3& lookAt, f32 fov)
{
    m_vStartPosition = position;
    m_vStartDirection = Sub(lookAt, position);
    m_vStartDirection.Unitize();
    m_fStartFov = fov;
}

void ZrGuiCameraController::OnActivated()
{
    ZrCameraController::OnActivated();
    TakeStartFromCamera();
    ZrCamera* camera = GetCamera();
    if (!m_bFindHandOver || m_pHandOver || !camera)
        return;
    const ZrPriorityCollection& components = camera->GetComponents();
    for (u32 i = 0; i < components.GetMainCount(); ++i) {
        ZrObject* object = static_cast<ZrObject*>(components.GetMainEntry(i).m_pObject);
        if (object && ZrRttiClass::IsKindOf(object->GetRtti(), ZrInterfaceObserverCameraController::GetStaticRtti())) {
            m_pHandOver = static_cast<ZrCameraController*>(object);
            return;
        }
    }
}

void ZrGuiCameraController::OnDeactivated()
{
    ZrCameraController::OnDeactivated();
    ZrCamera* camera = GetCamera();
    if (camera && !IsMoveFinished() && m_fTargetFov != 0.0f)
        camera->SetVerticalFov(m_fTargetFov);
}

void ZrGuiCameraController::ApplyPose(f32 s)
{
    ZrCamera* camera = GetCamera();
    if (!camera)
        return;
    ZrVec3 position;
    position.Lerp(s, m_vStartPosition, m_vTargetPosition);
    camera->SetTranslation(position);
    ZrQuaternion rotation;
    ZrQuaternion::Interpolate(m_qStart, m_qTarget, s, rotation);
    ZrMat3 matrix;
    rotation.ToMat3(matrix);
    camera->SetRotation(matrix);
    if (m_fTargetFov != 0.0f)
        camera->SetVerticalFov(m_fStartFov + (m_fTargetFov - m_fStartFov) * s);
}

void ZrGuiCameraController::Update(ZrUpdateContext& context)
{
    ZrCameraController::Update(context);
    if (!m_bMoving)
        return;
    if (m_fProgress < 1.0f) {
        // NaN durations finish at once, as a zero one does.
        const f32 dt = context.GetUpdateTimeDelta();
        m_fProgress = m_fDuration > 0.0f ? m_fProgress + dt / m_fDuration : 1.0f;
        if (!(m_fProgress == m_fProgress))
            m_fProgress = 1.0f;
        ApplyPose(m_fProgress < 0.0f ? 0.0f : (m_fProgress > 1.0f ? 1.0f : m_fProgress));
        return;
    }
    Arrive();
}

void ZrGuiCameraController::Arrive()
{
    // Held: a listener or the hand-back may drop the camera's reference to this controller.
    ZrRefPtr<ZrGuiCameraController> keep(this);
    ZrVec3 target = m_vTargetPosition;
    ArrivalDelegates.InvokeEach(
        [](const ZrDelegate& d, void* context) {
            reinterpret_cast<ArrivalHandler>(d.m_pFunction)(d.m_pObject, *static_cast<const ZrVec3*>(context));
        },
        &target);
    ZrCamera* camera = GetCamera();
    if (!camera)
        return;
    if (m_bMovingBack) {
        m_bMovingBack = false;
        m_bMoving = false;
        // The move flew back to the orbit's saved pose: around the focal point it had then, not the building's that
        // the hand-over gave it, its rebuilt yaw and zoom keep the camera where it arrived.
        ZrVec3 focal;
        if (auto* orbit = ZrRttiKindCast<ZrGroundOrbitCameraController>(m_pReturnTo))
            if (orbit->GetSavedFocalPoint(focal))
                orbit->SetGroundFocalPoint(focal);
        camera->SetActiveController(m_pReturnTo);
        const ZrString8& name = GetName();
        if (name == "ZrGuiCameraControllerDialogueTacticalEditor" ||
            name == "ZrGuiCameraControllerDialogueTrainingRules")
            camera->DetachComponent(this);
        return;
    }
    if (m_pHandOver && camera->GetActiveController() != m_pHandOver) {
        if (ZrRttiClass::IsKindOf(m_pHandOver->GetRtti(), ZrInterfaceObserverCameraController::GetStaticRtti())) {
            auto* observer = static_cast<ZrInterfaceObserverCameraController*>(m_pHandOver);
            observer->SetEyePosition(camera->GetTranslation());
            observer->SetLookAtPoint(m_vLookAt);
        }
        camera->SetActiveController(m_pHandOver);
    }
}

void ZrGuiCameraController::TakeOverFrom(ZrCameraController* previous)
{
    if (auto* interpolation = ZrRttiKindCast<ZrInterpolationCameraController>(previous)) {
        const ZrVec3 lookAt = interpolation->GetLookAtTarget();
        SetStartPose(interpolation->GetPositionTarget(), lookAt, 0.0f);
        if (auto* orbit = ZrRttiKindCast<ZrGroundOrbitCameraController>(m_pReturnTo))
            orbit->SetGroundFocalPoint(
                ZrVec3(lookAt.m_fX, lookAt.m_fY, lookAt.m_fZ - orbit->GetParameters().m_fLookAtHeight));
    }
    ZrCamera* camera = GetCamera();
    ZrActivity* activity = camera ? camera->GetActivity() : nullptr;
    ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    if (ZrBuildingsContextComponent* buildings = level ? ZrBuildingsContextComponent::FindInLevel(level) : nullptr)
        m_kFocusObject = buildings->GetFocusedBuilding();
}
