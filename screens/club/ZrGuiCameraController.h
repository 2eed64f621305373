// ZrGuiCameraController: the camera controller of the club screens' interfaces: it moves the camera to a point
// looking at another (or back to its own camera point) and tells its listeners when the move ends.
// ZrInterfacePressConferenceCameraController: the press room's controller, which the press conference drives.
// Until the camera flights land, a move is recorded and ends when the level's update (or a test) finishes it.
#pragma once

#include "app/ZrCameraController.h"
#include "core/ZrDelegateList.h"

class ZrGuiCameraController : public ZrCameraController
{
public:
    // flag: the construction argument of its owners (the dialogue cameras pass true).
    explicit ZrGuiCameraController(bool flag = false) : m_bFlag(flag) {}
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // fov in radians.
    void StartMoveLookAt(const ZrVec3& position, const ZrVec3& lookAt, f32 fov);
    // Back to the camera point it started from.
    void StartMoveToCameraPoint();
    // The move ends: the arrival delegates (Function0) run.
    void FinishMove();

    bool IsMoving() const { return m_bMoving; }
    bool IsMovingBack() const { return m_bMovingBack; }
    const ZrVec3& GetTargetPosition() const { return m_vPosition; }
    const ZrVec3& GetTargetLookAt() const { return m_vLookAt; }
    f32 GetTargetFov() const { return m_fFov; }
    bool GetFlag() const { return m_bFlag; }
    u32 GetMoveCount() const { return m_uMoves; }

    ZrDelegateList m_kMoveEndedDelegates;

private:
    ZrVec3 m_vPosition{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vLookAt{0.0f, 0.0f, 0.0f};
    f32 m_fFov = 0.0f;
    u32 m_uMoves = 0;
    bool m_bFlag;
    bool m_bMoving = false;
    bool m_bMovingBack = false;
};

class ZrInterfacePressConferenceCameraController : public ZrGuiCameraController
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
