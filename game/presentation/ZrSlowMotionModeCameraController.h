// ZrSlowMotionModeCameraController: the camera of the slow-motion mode: it hovers at a fixed distance and angle over
// a focal point that the player slides with the window's edges or the game pad, with damping, and its field of view
// follows the distance. The focal point stays on the pitch bounds' surface when the level has them.
#pragma once

#include "core/ZrRefPtr.h"
#include "screens/match/cameras/ZrInterpolationCameraController.h"

class ZrCameraScrollingHelper;
class ZrSceneObject;

class ZrSlowMotionModeCameraController : public ZrTargetObjectInterpolationCameraController
{
public:
    ZrSlowMotionModeCameraController();
    ~ZrSlowMotionModeCameraController() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Makes the scrolling helper, finds "CameraBigPitchBounds", then Start.
    void OnActivated() override;
    void OnDeactivated() override;
    // Places the camera over the base's end position, both interpolations finished at once.
    void Start();
    void Update(ZrUpdateContext& context) override;

    // The camera follows at its offset.
    void SetFocalPoint(const ZrVec3& point);
    const ZrVec3& GetFocalPoint() const { return m_vFocalPoint; }
    const ZrVec3& GetCameraOffset() const { return m_vCameraOffset; }
    void SetVelocity(const ZrVec3& velocity) { m_vVelocity = velocity; }
    const ZrVec3& GetVelocity() const { return m_vVelocity; }
    ZrCameraScrollingHelper* GetScrollingHelper() const { return m_kScrollingHelper.Get(); }
    ZrSceneObject* GetGroundObject() const { return m_pGroundObject; }
    // The vertical field of view for a distance from the focal point, unclamped.
    static f32 GetFieldOfView(f32 distance);

protected:
    // Linear curves from the current camera towards the targets.
    void ComputePosition(f32 dt, ZrVec3& out) override;
    void ComputeLookAt(f32 dt, ZrVec3& out) override;

private:
    void UpdateVelocity(f32 dt);
    void FollowGround();

    ZrRefPtr<ZrCameraScrollingHelper> m_kScrollingHelper;
    ZrVec3 m_vFocalPoint;
    ZrVec3 m_vCameraOffset;
    ZrVec3 m_vVelocity;
    // Not owned: a scene object of the level, which outlives its cameras' activation.
    ZrSceneObject* m_pGroundObject = nullptr;
};
