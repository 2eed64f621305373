// ZrAutoOrbitCameraController: the orbit's placement driven by constant speeds.
#include "game/presentation/ZrAutoOrbitCameraController.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrUpdateContext.h"

#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAutoOrbitCameraController, "ZrAutoOrbitCameraController", ZrGroundOrbitCameraController,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrAutoOrbitCameraController, 6, nullptr)

ZrAutoOrbitCameraController::ZrAutoOrbitCameraController(const ZrVec3& focalPoint, f32 rotationSpeed,
                                                         f32 zoomDistance)
    : ZrGroundOrbitCameraController(focalPoint)
{
    m_fRotationSpeed = rotationSpeed;
    m_fZoomDistance = zoomDistance;
}

void ZrAutoOrbitCameraController::Update(ZrUpdateContext& context)
{
    m_fZRotation += m_fRotationSpeed * context.GetUpdateTimeDelta();
    m_fZoomDistance += m_fZoomSpeed;
    // The camera basis B (rows (0,0,1), (1,0,0), (0,1,0)) times Rz(yaw), applied to the velocity.
    const f32 c = std::cos(m_fZRotation), s = std::sin(m_fZRotation);
    const ZrVec3& v = m_vFocalVelocity;
    m_vFocalPoint = ZrVec3(m_vFocalPoint.m_fX + v.m_fZ, m_vFocalPoint.m_fY + c * v.m_fX + s * v.m_fY,
                           m_vFocalPoint.m_fZ - s * v.m_fX + c * v.m_fY);
    ApplyPosition();
    ApplyOrientation();
}
