// ZrScreenSpaceCameraController: the descriptor.
#include "screens/club/ZrScreenSpaceCameraController.h"

#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrScreenSpaceCameraController, "ZrScreenSpaceCameraController", ZrFollowCameraController,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrScreenSpaceCameraController, 6, nullptr)

ZrScreenSpaceCameraController::ZrScreenSpaceCameraController() = default;

ZrScreenSpaceCameraController::~ZrScreenSpaceCameraController() = default;
