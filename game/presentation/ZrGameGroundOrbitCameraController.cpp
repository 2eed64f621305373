// ZrGameGroundOrbitCameraController: ground following with the gravity modifier and the minimum camera height.
#include "game/presentation/ZrGameGroundOrbitCameraController.h"

#include "app/ZrCamera.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <algorithm>

// The grounds' area the focal point stays in (unbounded by default): edge scrolling once slid it off the grounds
// until only the sky stood in view.
ZR_SETTING_FLOAT(g_fGroundOrbitFocalMinX, "ZR_GAME_GROUND_ORBIT_CAMERA_FOCAL_POINT_MIN_X", ZrSettings::CATEGORY_TUNABLE,
                 -1e9f);
ZR_SETTING_FLOAT(g_fGroundOrbitFocalMaxX, "ZR_GAME_GROUND_ORBIT_CAMERA_FOCAL_POINT_MAX_X", ZrSettings::CATEGORY_TUNABLE,
                 1e9f);
ZR_SETTING_FLOAT(g_fGroundOrbitFocalMinY, "ZR_GAME_GROUND_ORBIT_CAMERA_FOCAL_POINT_MIN_Y", ZrSettings::CATEGORY_TUNABLE,
                 -1e9f);
ZR_SETTING_FLOAT(g_fGroundOrbitFocalMaxY, "ZR_GAME_GROUND_ORBIT_CAMERA_FOCAL_POINT_MAX_Y", ZrSettings::CATEGORY_TUNABLE,
                 1e9f);

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGameGroundOrbitCameraController, "ZrGameGroundOrbitCameraController",
                             ZrGroundOrbitCameraController, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGameGroundOrbitCameraController, 6, nullptr)

void ZrGameGroundOrbitCameraController::OnActivated()
{
    ZrGroundOrbitCameraController::OnActivated();
    // The club grounds' helper follows the cursor's notifications; a plain helper never learns where the cursor is.
    SetScrollingHelper(ZrRefPtr<ZrCameraScrollingHelper>(
                           new ZrGameCameraScrollingHelper(
                               ZrSettings::GetFloatUnsafe("ZR_GROUND_ORBIT_CAMERA_MARGINS_MODE_BORDER_THRESHOLD")))
                           .Get());
}

f32 ZrGameGroundOrbitCameraController::GetGroundHeight(f32, f32) const
{
    return 0.0f;
}

void ZrGameGroundOrbitCameraController::Update(ZrUpdateContext& context)
{
    ZrGroundOrbitCameraController::Update(context);
    // Inside the grounds' area; a maximum below its minimum counts as the minimum.
    m_vFocalPoint.m_fX = std::clamp(m_vFocalPoint.m_fX, g_fGroundOrbitFocalMinX,
                                    std::max(g_fGroundOrbitFocalMinX, g_fGroundOrbitFocalMaxX));
    m_vFocalPoint.m_fY = std::clamp(m_vFocalPoint.m_fY, g_fGroundOrbitFocalMinY,
                                    std::max(g_fGroundOrbitFocalMinY, g_fGroundOrbitFocalMaxY));
    const f32 gravity = ZrSettings::GetFloatUnsafe("ZR_GAME_GROUND_ORBIT_CAMERA_GRAVITY_MODIFIER");
    const f32 minHeight = ZrSettings::GetFloatUnsafe("ZR_GROUND_ORBIT_CAMERA_MIN_CAMERA_HEIGHT");
    const f32 ground = GetGroundHeight(m_vFocalPoint.m_fX, m_vFocalPoint.m_fY);
    // Above the ground the focal point sinks by a share of the gap each update; below it, it snaps up.
    if (m_vFocalPoint.m_fZ > ground)
        m_vFocalPoint.m_fZ -= gravity * (m_vFocalPoint.m_fZ - ground);
    else
        m_vFocalPoint.m_fZ = ground;
    ZrCamera* camera = GetCamera();
    if (!camera)
        return;
    const ZrVec3 offset = GetOrbitOffset();
    ZrVec3 eye(m_vFocalPoint.m_fX + offset.m_fX, m_vFocalPoint.m_fY + offset.m_fY, m_vFocalPoint.m_fZ + offset.m_fZ);
    const f32 under = GetGroundHeight(eye.m_fX, eye.m_fY);
    if (eye.m_fZ - under < minHeight) {
        eye.m_fZ = under + minHeight;
        m_vFocalPoint = ZrVec3(eye.m_fX - offset.m_fX, eye.m_fY - offset.m_fY, eye.m_fZ - offset.m_fZ);
    }
    camera->SetTranslation(eye);
    ApplyOrientation();
}
