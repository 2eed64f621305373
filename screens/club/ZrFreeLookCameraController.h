// ZrFreeLookCameraController: a free camera moved with the movement keys and turned with the mouse, or turned by
// pushing the cursor against the screen's side margins; it also glides to a pose and back, an ease-out that ends at
// a fixed progress short of the target, and then hands the camera back to the controller it was made for.
#pragma once

#include "app/ZrCameraController.h"
#include "core/ZrVec3.h"

class ZrFreeLookCameraController : public ZrCameraController
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // What one update reads of the input triggers.
    struct Input
    {
        bool m_bForward = false;  // "MOVE_UP" or "MOVE_FORWARD"
        bool m_bBackward = false; // "MOVE_DOWN" or "MOVE_BACKWARD"
        bool m_bLeft = false;     // "MOVE_LEFT" or "STRAFE_LEFT"
        bool m_bRight = false;    // "MOVE_RIGHT" or "STRAFE_RIGHT"
        bool m_bRotating = false; // "CAMERA_ROTATING"
        f32 m_fAxisX = 0.0f;      // "CAMERA_ROTATION_AXIS_X"
        f32 m_fAxisY = 0.0f;      // "CAMERA_ROTATION_AXIS_Y"
        bool m_bJoypad = false;
        f32 m_fCursorX = 0.0f;         // pixels
        f32 m_fJoypadRotation = 0.0f;  // "CAMERA_ROTATION"
    };

    ZrFreeLookCameraController() : ZrFreeLookCameraController(nullptr) {}
    // returnTo gets the camera back after a return glide; not owned (both are components of one camera).
    explicit ZrFreeLookCameraController(ZrCameraController* returnTo);
    ~ZrFreeLookCameraController() override;

    void SetTarget(const ZrVec3& lookAt, const ZrVec3& position);
    void SetStartPose(const ZrVec3& position, const ZrVec3& direction);
    // The return-to controller's camera pose becomes the start pose.
    void CaptureStartPose();
    void StartReturn();
    void StopGlide();
    void SetMarginsMode(bool on) { m_bMarginsMode = on; }
    // The margins from a screen size (pixels).
    void SetScreenSize(f32 width, f32 height);

    bool OnTargetAttach() override;
    void OnActivated() override;
    void Update(ZrUpdateContext& context) override;
    void Step(f32 dt, const Input& input);
    static Input ReadInput();

    bool IsGliding() const { return m_bGliding; }
    bool IsReturning() const { return m_bReturning; }
    f32 GetProgress() const { return m_fProgress; }
    f32 GetMarginWidth() const { return m_fMarginWidth; }
    f32 GetInnerHalfWidth() const { return m_fInnerHalfWidth; }
    const ZrVec3& GetStartPosition() const { return m_vStartPosition; }
    const ZrVec3& GetStartDirection() const { return m_vStartDirection; }

private:
    ZrCameraController* m_pReturnTo;
    ZrVec3 m_vTargetPosition{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vTargetLookAt{0.0f, 1.0f, 0.0f};
    ZrVec3 m_vStartPosition{0.0f, 1.0f, 0.0f};
    ZrVec3 m_vStartDirection{0.0f, 1.0f, 0.0f};
    f32 m_fMarginWidth = 0.0f;
    f32 m_fMarginHeight = 0.0f;
    f32 m_fInnerHalfWidth = 0.0f;
    f32 m_fInnerHalfHeight = 0.0f;
    f32 m_fScreenWidth = 0.0f;
    f32 m_fScreenHeight = 0.0f;
    bool m_bMarginsMode = false;
    f32 m_fProgress = 0.0f;
    bool m_bGliding = false;
    bool m_bReturning = false;
};
