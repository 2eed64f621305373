// ZrBuildingZoomCameraController: the activation that frames the focal target and the two ease-out curves.
#include "screens/club/ZrBuildingZoomCameraController.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrActivity.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrGroundOrbitCameraController.h"

ZR_SETTING_FLOAT(g_fBuildingZoomTotalPositionInterpolationTime,
                 "ZR_FLOAT_BUILDING_ZOOM_CAMERA_CONTROLLER_TOTAL_POSITION_INTERPOLATION_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 4.0f);
ZR_SETTING_FLOAT(g_fBuildingZoomTotalLookAtInterpolationTime,
                 "ZR_FLOAT_BUILDING_ZOOM_CAMERA_CONTROLLER_TOTAL_LOOK_AT_POINT_INTERPOLATION_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 4.0f);

namespace
{
void BuildBuildingZoomCameraController(ZrRttiGenericClass* type)
{
    using C = ZrBuildingZoomCameraController;
    ZrRttiRegisterMethod<C, &C::SetInterpolationTimes>(type, "SetInterpolationTimes");
    ZrRttiRegisterMethod<C, &C::SetTargetObject>(type, "SetTargetObject");
    ZrRttiRegisterMethod<C, &C::IsFinished>(type, "IsFinished");
    ZrRttiRegisterMethod<C, &C::IsRunning>(type, "IsRunning");
    ZrRttiRegisterMethod<C, &C::IsCameraOutsideTargetRadius>(type, "IsCameraOutsideTargetRadius");
}

f32 ZoomClamp01(f32 value)
{
    return value > 1.0f ? 1.0f : (value < 0.0f ? 0.0f : value);
}

ZrVec3 ZoomLerp(const ZrVec3& from, const ZrVec3& to, f32 t)
{
    return ZrVec3(from.m_fX + (to.m_fX - from.m_fX) * t, from.m_fY + (to.m_fY - from.m_fY) * t,
                  from.m_fZ + (to.m_fZ - from.m_fZ) * t);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBuildingZoomCameraController, "ZrBuildingZoomCameraController",
                             ZrTargetObjectInterpolationCameraController, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrBuildingZoomCameraController, 6, BuildBuildingZoomCameraController)

void ZrBuildingZoomCameraController::SetInterpolationTimes(f32 position, f32 lookAt)
{
    m_fTotalPositionTime = position;
    m_fTotalLookAtTime = lookAt;
}

void ZrBuildingZoomCameraController::SetTargetObject(ZrObject* object)
{
    ZrSceneObject* scene = dynamic_cast<ZrSceneObject*>(object);
    if (!scene)
        if (ZrEntity* entity = dynamic_cast<ZrEntity*>(object))
            scene = entity->GetSceneObject();
    SetTarget(scene);
}

bool ZrBuildingZoomCameraController::IsRunning() const
{
    const ZrCamera* camera = GetCamera();
    return camera && camera->GetActiveController() == this;
}

ZrSceneObject* ZrBuildingZoomCameraController::FindFocalTarget() const
{
    ZrCamera* camera = GetCamera();
    ZrActivity* activity = camera ? camera->GetActivity() : nullptr;
    ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr;
    if (!m_pTarget || !interpreter)
        return nullptr;
    return dynamic_cast<ZrSceneObject*>(interpreter->GetObjectTaggedAs(ZrLabel8("CameraFocalTarget"), m_pTarget->GetLabel()));
}

ZrGroundOrbitCameraController* ZrBuildingZoomCameraController::FindGroundOrbit() const
{
    ZrCamera* camera = GetCamera();
    if (!camera)
        return nullptr;
    return static_cast<ZrGroundOrbitCameraController*>(ZrComponentsTarget::FindInComponentArray(
        camera->GetComponents(), ZrGroundOrbitCameraController::GetStaticRtti()));
}

bool ZrBuildingZoomCameraController::IsCameraOutsideTargetRadius() const
{
    const ZrCamera* camera = GetCamera();
    ZrSceneObject* focal = FindFocalTarget();
    ZrSceneGraphNode* node = focal ? focal->GetSceneGraphRoot() : nullptr;
    if (!camera || !node)
        return false;
    const ZrVec3 eye = camera->GetTranslation();
    const ZrVec3 f = node->GetLocalTranslation();
    const ZrVec3 d(eye.m_fX - f.m_fX, eye.m_fY - f.m_fY, eye.m_fZ - f.m_fZ);
    const f32 radius = node->GetLocalScale();
    return d.SquaredLength() > radius * radius;
}

void ZrBuildingZoomCameraController::OnActivated()
{
    ZrTargetObjectInterpolationCameraController::OnActivated();
    m_fTotalPositionTime = g_fBuildingZoomTotalPositionInterpolationTime;
    m_fTotalLookAtTime = g_fBuildingZoomTotalLookAtInterpolationTime;
    ZrCamera* camera = GetCamera();
    if (!camera)
        return;
    // Both interpolations first aim at the current pose, so that nothing moves if the rest fails.
    const ZrVec3 eye = camera->GetTranslation();
    const ZrVec3 direction = camera->GetWorldDirection();
    StartPositionInterpolation(eye);
    StartLookAtInterpolation(ZrVec3(eye.m_fX + direction.m_fX, eye.m_fY + direction.m_fY, eye.m_fZ + direction.m_fZ));
    ZrSceneObject* focal = FindFocalTarget();
    ZrSceneGraphNode* node = focal ? focal->GetSceneGraphRoot() : nullptr;
    if (!node)
        return;
    ZrGroundOrbitCameraController* orbit = FindGroundOrbit();
    if (!orbit) {
        ZR_LOG_WARNING("%s", "ZrBuildingZoomCameraController: can't find a ZrGroundOrbitCameraController instance. I "
                             "can't continue the activation...this is acceptable only if the game is shutting down!");
        return;
    }
    const ZrVec3 f = node->GetLocalTranslation();
    const ZrVec3 lookAt = orbit->FocalToLookAt(f);
    const ZrVec3 from = node->GetLocalRotation().GetRow(0);
    const f32 zoom = node->GetLocalScale();
    const f32 g = orbit->GetGroundDistanceForZoom(zoom);
    const f32 h = orbit->GetHeightAboveFocal(orbit->GetHeightForZoom(zoom));
    StartPositionInterpolation(ZrVec3(f.m_fX + from.m_fX * g, f.m_fY + from.m_fY * g, f.m_fZ + from.m_fZ * g + h));
    StartLookAtInterpolation(lookAt);
}

// Blending from the current position each update closes a growing share of what remains: an ease-out that reaches
// the target at the total time.
void ZrBuildingZoomCameraController::ComputePosition(f32, ZrVec3& out)
{
    const ZrCamera* camera = GetCamera();
    const ZrVec3 eye = camera ? camera->GetTranslation() : m_vPositionTarget;
    out = ZoomLerp(eye, m_vPositionTarget, ZoomClamp01(m_fPositionElapsed / m_fTotalPositionTime));
}

void ZrBuildingZoomCameraController::ComputeLookAt(f32, ZrVec3& out)
{
    const ZrCamera* camera = GetCamera();
    if (!camera) {
        out = m_vLookAtTarget;
        return;
    }
    const f32 t = ZoomClamp01(m_fLookAtElapsed / m_fTotalLookAtTime);
    const ZrVec3 eye = camera->GetTranslation();
    const ZrVec3 b(m_vLookAtTarget.m_fX - eye.m_fX, m_vLookAtTarget.m_fY - eye.m_fY, m_vLookAtTarget.m_fZ - eye.m_fZ);
    const ZrVec3 direction = camera->GetWorldDirection();
    const f32 r = b.Length();
    const ZrVec3 a(direction.m_fX * r, direction.m_fY * r, direction.m_fZ * r);
    const ZrVec3 blend = ZoomLerp(a, b, t);
    out = ZrVec3(eye.m_fX + blend.m_fX, eye.m_fY + blend.m_fY, eye.m_fZ + blend.m_fZ);
}
