// ZrBuildingZoomCameraController: flies the club-grounds camera to a building's camera focal target and frames it
// the way the ground orbit camera would; the ground orbit camera takes over again when the flight ends.
#pragma once

#include "screens/match/cameras/ZrInterpolationCameraController.h"

class ZrGroundOrbitCameraController;
class ZrObject;

class ZrBuildingZoomCameraController : public ZrTargetObjectInterpolationCameraController
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Both interpolations restart towards the current pose, then towards the frame of the target's focal point.
    void OnActivated() override;

    //--- script methods (the upgrade sequence asks them by name)
    void SetInterpolationTimes(f32 position, f32 lookAt);
    // A scene object, or an entity through its scene object; anything else clears the target.
    void SetTargetObject(ZrObject* object);
    bool IsFinished() const { return IsPositionFinished() && IsLookAtFinished(); }
    // The camera's active controller is this one.
    bool IsRunning() const;
    // The camera is farther from the focal target than its zoom distance; false without a focal target.
    bool IsCameraOutsideTargetRadius() const;

    // The level object tagged "CameraFocalTarget" with the target's label, when it is a scene object.
    ZrSceneObject* FindFocalTarget() const;

protected:
    void ComputePosition(f32 dt, ZrVec3& out) override;
    void ComputeLookAt(f32 dt, ZrVec3& out) override;
    f32 GetPositionThreshold() const override { return 0.01f; }
    f32 GetLookAtThreshold() const override { return 0.01f; }

private:
    ZrGroundOrbitCameraController* FindGroundOrbit() const;
};
