// ZrGroundOrbitCameraController: the club grounds' camera, which orbits a focal point on the ground at a zoom distance
// around the vertical axis; user input turns, zooms and slides it with damping, and code makes it glide to an object.
// Zooming in keeps the ground under the cursor where it is; ZrGameCameraScrollingHelper scrolls it at the screen's
// edges, following the cursor through the input events manager.
#pragma once

#include "app/ZrCameraController.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"

class ZrEventMessage;
class ZrObject;
class ZrSceneObject;

// The club grounds' edge scrolling: one border threshold for both axes; subscribed to the cursor's notifications
// from construction to Unsubscribe (or destruction), so the direction follows the cursor without polling.
class ZrGameCameraScrollingHelper : public ZrCameraScrollingHelper
{
public:
    // The cursor notifications' mask of the input events manager.
    static constexpr u32 CURSOR_EVENT_MASK = 0x31;

    ZrGameCameraScrollingHelper() : ZrGameCameraScrollingHelper(0.0f) {}
    explicit ZrGameCameraScrollingHelper(f32 threshold);
    ~ZrGameCameraScrollingHelper() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void Subscribe();
    void Unsubscribe();
    bool IsSubscribed() const { return m_bSubscribed; }

private:
    static void OnCursor(void* user, ZrObject* object, const ZrVec3& point, bool hit);
    bool m_bSubscribed = false;
};

// The tuning block, in the settings' order; copied as a whole.
struct ZrGroundOrbitCameraParameters
{
    f32 m_fRotationAcceleration = 3.7f;
    f32 m_fRotationSpeedDamping = 0.85f;
    f32 m_fMaxRotationSpeed = 0.925f;
    f32 m_fZoomAccelerationModifier = 0.012f;
    f32 m_fZoomSpeedDamping = 0.9f;
    f32 m_fZoomSpeedDampingDeadZone = 0.1f;
    f32 m_fMaxZoomSpeed = 5.0f;
    f32 m_fMaxZoomDistance = 180.0f;
    f32 m_fMaxFocalPointVelocity = 55.0f;
    f32 m_fFocalPointVelocityMinZoomModifier = 110.0f;
    f32 m_fLookAtHeight = 1.2f;
    f32 m_fMinGroundDistance = 3.0f;
    f32 m_fCurvatureModifier = 50.0f;
    f32 m_fMaxCurvatureZoomDistance = 20.0f;
    f32 m_fMarginsBorderThreshold = 0.15f;
    f32 m_fMinZoomDistance = 1.0f;
    f32 m_fMinCameraHeight = 1.3f;
    f32 m_fFollowInterpolationTime = 2.0f;
    f32 m_fDefaultInterpolationZoomDistance = 20.0f;
    bool m_bContextZoomEnabled = true;
    bool m_bNoTranslationOutsideWindow = false;

    // Every value from its setting.
    static ZrGroundOrbitCameraParameters FromSettings();
};

class ZrGroundOrbitCameraController : public ZrFollowCameraController
{
public:
    enum EInputMode : i32
    {
        INPUT_NONE = 0,
        INPUT_DRAG = 1,
        INPUT_JOYPAD = 2,
        INPUT_KEYBOARD_MOUSE = 3,
    };

    ZrGroundOrbitCameraController() : ZrGroundOrbitCameraController(ZrVec3(0.0f, 0.0f, 0.0f)) {}
    explicit ZrGroundOrbitCameraController(const ZrVec3& focalPoint);
    ~ZrGroundOrbitCameraController() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    // Takes the target's position as the focal point, stops every speed and rebuilds yaw and zoom from the camera.
    void OnActivated() override;
    // Stops following, ends the edge scrolling, then saves the pose a GUI move returns to.
    void OnDeactivated() override;
    void Update(ZrUpdateContext& context) override;

    //--- script methods
    void SetZRotation(f32 radians) { m_fZRotation = radians; }
    // Not clamped until the next update.
    void SetZoomDistance(f32 distance) { m_fZoomDistance = distance; }
    void SetGroundFocalPoint(const ZrVec3& point) { m_vFocalPoint = point; }
    // The focal point the camera orbited when the pose was saved (false before any): with it, rebuilding the yaw and
    // zoom from that pose gives the same pose back.
    bool GetSavedFocalPoint(ZrVec3& point) const
    {
        point = m_vSavedFocalPoint;
        return m_bPoseSaved;
    }
    f32 GetZoomDistance() const { return m_fZoomDistance; }
    f32 GetMaxZoomDistance() const { return m_kParameters.m_fMaxZoomDistance; }

    void SetParameters(const ZrGroundOrbitCameraParameters& parameters) { m_kParameters = parameters; }
    const ZrGroundOrbitCameraParameters& GetParameters() const { return m_kParameters; }
    void SetScrollingHelper(ZrCameraScrollingHelper* helper) { m_kScrollingHelper = helper; }
    ZrCameraScrollingHelper* GetScrollingHelper() const { return m_kScrollingHelper.Get(); }
    void SetInputMode(i32 mode) { m_iInputMode = mode; }
    i32 GetInputMode() const { return m_iInputMode; }

    // A glide to the target (its position) turning to the heading target's facing, towards the zoom.
    void StartInterpolation(ZrSceneObject* target, ZrSceneObject* heading, f32 targetZoom, f32 totalTime,
                            bool lockRotation, bool lockZoom, bool lockFocalPoint);
    // With an entity: follows it, gliding over the following time. With null: every interpolation stops.
    void SetTarget(ZrEntity* entity) override;
    bool IsInterpolationFinished() const { return m_fInterpolationTime == m_fInterpolationTotalTime; }
    bool IsInterpolating() const { return m_bInterpolateRotation || m_bInterpolateZoom || m_bInterpolateFocalPoint; }
    //--- the focus that club life asks by name (upgrade sequence, toast clicks): a glide to a scene object, turning
    // to its facing, towards the zoom distance; the locks keep user input from cancelling it. Other objects are
    // ignored.
    void FocusOnObject(ZrObject* object, f32 distance, f32 totalTime, bool locked);
    bool HasArrived() const { return IsInterpolationFinished(); }
    f32 GetInterpolationTotalTime() const { return m_fInterpolationTotalTime; }
    bool IsRunning() const { return IsInterpolating(); }
    void Stop() { SetTarget(nullptr); }
    // The followed entity's scene object, else the explicit target.
    ZrSceneObject* GetTargetSceneObject() const;

    //--- geometry
    f32 GetHeightForZoom(f32 zoom) const;
    f32 GetGroundDistanceForZoom(f32 zoom) const { return m_kParameters.m_fMinGroundDistance + zoom; }
    f32 GetHeightAboveFocal(f32 value) const { return m_kParameters.m_fMinCameraHeight + value; }
    // The camera's place relative to the focal point for the zoom and yaw.
    ZrVec3 GetOrbitOffset() const;
    ZrVec3 FocalToLookAt(const ZrVec3& focal) const;
    ZrVec3 LookAtToFocal(const ZrVec3& lookAt) const;
    // Puts the camera at the focal point plus the orbit offset.
    void ApplyPosition();
    // Aims the camera at the look-at point, without roll.
    void ApplyOrientation();

    const ZrVec3& GetFocalPoint() const { return m_vFocalPoint; }
    const ZrVec3& GetFocalVelocity() const { return m_vFocalVelocity; }
    f32 GetZRotation() const { return m_fZRotation; }
    f32 GetRotationSpeed() const { return m_fRotationSpeed; }
    f32 GetZoomSpeed() const { return m_fZoomSpeed; }
    f32 GetElevation() const { return m_fElevation; }

protected:
    // Each takes the input and moves its speed; the update applies them.
    void UpdateRotationSpeed(f32 dt);
    void UpdateZoomSpeed(f32 dt);
    void UpdateFocalVelocity(f32 dt);
    f32 GetRotationInput() const;
    f32 GetZoomInput() const;
    // (forward along the heading, sideways to the right); false without input.
    bool GetTranslationInput(f32& forward, f32& sideways) const;
    static bool IsPointerOnInterface();
    void StopInterpolations();
    // The cursor in 0..1 of the window (y from the top) and whether it is inside; false without an input manager.
    virtual bool ReadCursor(f32& x, f32& y, bool& inWindow) const;

public:
    // Where the camera's ray through the cursor meets the ground z = 0 ahead of the camera; false when it does not.
    bool GetCursorGroundPoint(ZrVec3& point) const;
    // Zooming in without a glide or a slide: the focal point moves so that p0, the ground under the cursor before
    // this update's move, stays under it.
    void ApplyContextZoom(const ZrVec3& p0);

protected:

    static void OnSettingsReloaded(void* object, const ZrEventMessage& message);

    ZrGroundOrbitCameraParameters m_kParameters;
    ZrVec3 m_vFocalPoint;
    ZrVec3 m_vSavedFocalPoint;
    bool m_bPoseSaved = false;
    ZrVec3 m_vFocalVelocity;
    ZrRefPtr<ZrCameraScrollingHelper> m_kScrollingHelper;
    ZrRefPtr<ZrSceneObject> m_kTargetObject;
    ZrRefPtr<ZrSceneObject> m_kHeadingTarget;
    f32 m_fRotationSpeed = 0.0f;
    f32 m_fZoomSpeed = 0.0f;
    f32 m_fZRotation = 0.0f;
    f32 m_fElevation = 0.0f;
    f32 m_fZoomDistance = 0.0f;
    f32 m_fTargetZoomDistance = 0.0f;
    f32 m_fInterpolationTime = 0.0f;
    f32 m_fInterpolationTotalTime = 1.0f;
    i32 m_iInputMode = INPUT_DRAG;
    bool m_bInterpolateRotation = false;
    bool m_bInterpolateZoom = false;
    bool m_bInterpolateFocalPoint = false;
    bool m_bLockRotation = false;
    bool m_bLockZoom = false;
    bool m_bLockFocalPoint = false;
    bool m_bSubscribed = false;
};
