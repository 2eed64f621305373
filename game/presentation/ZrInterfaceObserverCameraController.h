// ZrInterfaceObserverCameraController: the camera of the club grounds' interface screens: it looks at a fixed point
// from a fixed eye, with a slow random hand-held drift of its position and tilt and a pull of the view towards the
// mouse cursor. The vibration timer and reaction time live in the base's position elapsed and total times, the
// cursor-pull target in its look-at target.
#pragma once

#include "core/ZrRandomizer.h"
#include "screens/match/cameras/ZrInterpolationCameraController.h"

class ZrObject;

class ZrInterfaceObserverCameraController : public ZrInterpolationCameraController
{
public:
    ZrInterfaceObserverCameraController();
    ~ZrInterfaceObserverCameraController() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The base's, then Start; the cursor handler listens to the cursor moves.
    void OnActivated() override;
    void OnDeactivated() override;
    // Arms the interpolations towards eye and look-at; the first update then draws a vibration step at once.
    void Start();
    void Update(ZrUpdateContext& context) override;

    void SetEyePosition(const ZrVec3& eye) { m_vEye = eye; }
    void SetLookAtPoint(const ZrVec3& lookAt) { m_vLookAt = lookAt; }
    // The cursor in 0..1 of the window: moves the pull target when the cursor leaves the dead zone.
    void OnCursor(f32 x, f32 y);

    const ZrVec3& GetViewVector() const { return m_vViewVector; }
    const ZrVec3& GetPullTarget() const { return m_vLookAtTarget; }
    const ZrVec3& GetPositionOffset() const { return m_vPositionOffset; }
    const ZrVec3& GetPositionOffsetTarget() const { return m_vPositionTarget; }
    const ZrVec3& GetTiltTarget() const { return m_vTiltTarget; }
    f32 GetReactionTime() const { return m_fTotalPositionTime; }
    f32 GetTimer() const { return m_fPositionElapsed; }
    f32 GetDistanceScale() const { return m_fDistanceScale; }
    // Vibration steps drawn since Start.
    u32 GetVibrationSteps() const { return m_uVibrationSteps; }
    // How far the cursor may pull the look-at point, before the distance scale.
    virtual f32 GetMaxCursorPullDistance() const;

protected:
    // The update places the camera itself: the curves keep the camera where it is.
    void ComputePosition(f32 dt, ZrVec3& out) override;
    void ComputeLookAt(f32 dt, ZrVec3& out) override;

private:
    static void OnCursorMoved(void* self, ZrObject* object, const ZrVec3& point, bool flag);
    void DrawVibrationStep();
    // A uniform draw in [0, 1).
    f32 Draw();

    ZrVec3 m_vEye;
    ZrVec3 m_vLookAt;
    ZrVec3 m_vViewVector;
    ZrVec3 m_vTiltOffset;
    ZrVec3 m_vTiltTarget;
    ZrVec3 m_vPositionOffset;
    f32 m_fTurnAngle = 0.0f;
    f32 m_fDistanceScale = 1.0f;
    ZrRandUint m_kRandom;
    u32 m_uVibrationSteps = 0;
    bool m_bSubscribed = false;
};

// The press room's camera: the observer whose cursor may pull the view as far as the press mode allows.
class ZrInterfacePressConferenceCameraController : public ZrInterfaceObserverCameraController
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    f32 GetMaxCursorPullDistance() const override;
};
