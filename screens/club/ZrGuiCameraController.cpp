// ZrGuiCameraController: recorded camera moves and their arrival.
#include "screens/club/ZrGuiCameraController.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

namespace
{
constexpr u16 CONTROLLER_FLAGS = ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiCameraController, "ZrGuiCameraController", ZrCameraController, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiCameraController, CONTROLLER_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInterfacePressConferenceCameraController, "ZrInterfacePressConferenceCameraController",
                             ZrGuiCameraController, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrInterfacePressConferenceCameraController, CONTROLLER_FLAGS, nullptr)

void ZrGuiCameraController::StartMoveLookAt(const ZrVec3& position, const ZrVec3& lookAt, f32 fov)
{
    m_vPosition = position;
    m_vLookAt = lookAt;
    m_fFov = fov;
    m_bMoving = true;
    m_bMovingBack = false;
    ++m_uMoves;
}

void ZrGuiCameraController::StartMoveToCameraPoint()
{
    m_bMoving = true;
    m_bMovingBack = true;
    ++m_uMoves;
}

void ZrGuiCameraController::FinishMove()
{
    if (!m_bMoving)
        return;
    m_bMoving = false;
    m_kMoveEndedDelegates.Invoke0();
}
