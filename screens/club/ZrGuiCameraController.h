// ZrGuiCameraController: the camera controller of the club screens' interfaces: it flies the camera over a set
// duration to a point looking at another (or back to where it came from); once arrived it tells its listeners on
// every update while it keeps the camera, and hands the camera on (forward moves) or back (return moves).
#pragma once

#include "app/ZrCameraController.h"
#include "core/ZrDelegateList.h"
#include "core/ZrQuaternion.h"
#include "core/ZrRefPtr.h"

class ZrGuiCameraController : public ZrCameraController
{
public:
    // returnTo: the controller a return move hands the camera back to (not owned; may be null). findHandOver: on
    // activation without a hand-over controller, the camera's interface observer takes that role.
    explicit ZrGuiCameraController(ZrCameraController* returnTo = nullptr, bool findHandOver = false);
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // A forward move from the camera's current pose to position, looking at lookAt; fov in radians, 0 keeps it.
    void StartMoveLookAt(const ZrVec3& lookAt, const ZrVec3& position, f32 fov);
    // The return move: back to the return-to controller's saved pose, else to where the last move started; makes
    // this controller the camera's active one.
    void StartMoveToCameraPoint();
    // Replaces the running move's look-at point and destination.
    void SetTarget(const ZrVec3& lookAt, const ZrVec3& position);
    // Right after this controller took the camera from previous: an interpolation controller's pose becomes the
    // start, and the orbit controller returned to looks at that point again; the buildings context's focus is kept.
    void TakeOverFrom(ZrCameraController* previous);
    ZrObject* GetFocusObject() const { return m_kFocusObject.Get(); }
    // Overwrites the pose a later return move without return-to controller goes back to.
    void SetStartPose(const ZrVec3& position, const ZrVec3& lookAt, f32 fov);

    // Advances the running move by the update's time step; arrived, the listeners hear of it on every update.
    void Update(ZrUpdateContext& context) override;
    // Takes the camera's pose as the start; finds the hand-over observer when asked to.
    void OnActivated() override;
    // A move cut short still leaves the target field of view.
    void OnDeactivated() override;

    void SetDuration(f32 seconds) { m_fDuration = seconds; }
    f32 GetDuration() const { return m_fDuration; }
    f32 GetProgress() const { return m_fProgress; }
    bool IsMoveFinished() const { return m_fProgress >= 1.0f; }
    // Not owned: controllers of the same camera.
    void SetReturnToController(ZrCameraController* controller) { m_pReturnTo = controller; }
    void SetHandOverController(ZrCameraController* controller) { m_pHandOver = controller; }
    ZrCameraController* GetHandOverController() const { return m_pHandOver; }
    ZrCameraController* GetReturnToController() const { return m_pReturnTo; }
    const ZrVec3& GetStartPosition() const { return m_vStartPosition; }
    const ZrVec3& GetStartDirection() const { return m_vStartDirection; }

    bool IsMoving() const { return m_bMoving; }
    bool IsMovingBack() const { return m_bMovingBack; }
    const ZrVec3& GetTargetPosition() const { return m_vTargetPosition; }
    const ZrVec3& GetTargetLookAt() const { return m_vLookAt; }
    f32 GetTargetFov() const { return m_fTargetFov; }
    bool GetFlag() const { return m_bFindHandOver; }
    u32 GetMoveCount() const { return m_uMoves; }

    // ArrivalHandler delegates, called with the target position on every update after arrival.
    using ArrivalHandler = void (*)(void* object, const ZrVec3& target);
    ZrDelegateList ArrivalDelegates;
    static ZrDelegate MakeArrivalDelegate(void* object, ArrivalHandler handler)
    {
        ZrDelegate delegate(object, static_cast<ZrDelegate::Function0>(nullptr));
        delegate.m_pFunction = reinterpret_cast<ZrDelegate::AnyFunction>(handler);
        return delegate;
    }

private:
    // The camera's pose and field of view at s in [0, 1] of the move.
    void ApplyPose(f32 s);
    // Listeners, then the hand-back (return) or hand-over (forward).
    void Arrive();
    void TakeStartFromCamera();
    // The target rotation of a camera at position looking at lookAt, on the short side of the start.
    void AimAt(const ZrVec3& position, const ZrVec3& lookAt);

    ZrQuaternion m_qStart{1.0f, 0.0f, 0.0f, 0.0f};
    ZrQuaternion m_qTarget{1.0f, 0.0f, 0.0f, 0.0f};
    ZrVec3 m_vTargetPosition{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vStartPosition{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vLookAt{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vStartDirection{1.0f, 0.0f, 0.0f};
    f32 m_fDuration;
    // Idle is finished: an activated controller that never moved leaves the camera alone.
    f32 m_fProgress = 1.0f;
    f32 m_fTargetFov = 0.0f;
    f32 m_fStartFov = 0.0f;
    ZrCameraController* m_pReturnTo = nullptr;
    ZrCameraController* m_pHandOver = nullptr;
    ZrRefPtr<ZrObject> m_kFocusObject;
    u32 m_uMoves = 0;
    bool m_bFindHandOver;
    bool m_bMoving = false;
    bool m_bMovingBack = false;
};
