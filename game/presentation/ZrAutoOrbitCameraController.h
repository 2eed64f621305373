// ZrAutoOrbitCameraController: the main menu's background camera: it circles slowly around a point, with no input,
// no damping and no limit.
#pragma once

#include "screens/club/ZrGroundOrbitCameraController.h"

class ZrAutoOrbitCameraController : public ZrGroundOrbitCameraController
{
public:
    ZrAutoOrbitCameraController() = default;
    ZrAutoOrbitCameraController(const ZrVec3& focalPoint, f32 rotationSpeed, f32 zoomDistance);
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The yaw turns by the rotation speed per second of frame time; zoom and focal point move once per update.
    void Update(ZrUpdateContext& context) override;

    void SetRotationSpeed(f32 speed) { m_fRotationSpeed = speed; }
    void SetZoomSpeed(f32 speed) { m_fZoomSpeed = speed; }
    // In the orbit frame: x up, y along the heading, z across it.
    void SetFocalVelocity(const ZrVec3& velocity) { m_vFocalVelocity = velocity; }
};
