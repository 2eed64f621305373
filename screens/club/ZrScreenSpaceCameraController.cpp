// ZrScreenSpaceCameraController: the smoothers' cubic and the placement through the viewport and frustum.
#include "screens/club/ZrScreenSpaceCameraController.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrUpdateContext.h"

#include <cmath>

ZR_SETTING_FLOAT(g_fScreenSpaceCameraControllerTransitionSpeed, "ZR_SCREEN_SPACE_CAMERA_CONTROLLER_TRANSITION_SPEED",
                 ZrSettings::CATEGORY_TUNABLE, 2.0f);

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrScreenSpaceCameraController, "ZrScreenSpaceCameraController", ZrFollowCameraController,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrScreenSpaceCameraController, 6, nullptr)

namespace
{
// 2^-23: the changes and crossings below it count as none.
constexpr f32 SMOOTHER_EPSILON = 1.1920929e-7f;
} // namespace

void ZrScreenSpaceCameraController::Smoother::SetTarget(f32 x, f32 t)
{
    if (std::fabs(m_fTarget - x) < SMOOTHER_EPSILON)
        return;
    m_bActive = true;
    m_fTarget = x;
    const f32 diff = x - m_fCurrent;
    const f32 v = m_fVelocity;
    if (t <= 0.0f) {
        Snap();
        return;
    }
    // The coefficients of the cubic that meets the target at rest after t, stepped as acceleration and jerk: the
    // value overshoots the cubic a little and snaps to the target as it crosses it, shortly before t.
    m_fAcceleration = (3.0f * diff - 2.0f * t * v) / (t * t);
    m_fJerk = (t * v - 2.0f * diff) / (t * t * t);
}

bool ZrScreenSpaceCameraController::Smoother::Step(f32 dt)
{
    if (!m_bActive)
        return false;
    m_fAcceleration += m_fJerk * dt;
    m_fVelocity += m_fAcceleration * dt;
    const f32 delta = m_fVelocity * dt;
    const f32 before = m_fCurrent - m_fTarget;
    if (before * (before + delta) < SMOOTHER_EPSILON) {
        m_fCurrent = m_fTarget;
        m_fVelocity = 0.0f;
        m_fAcceleration = 0.0f;
        m_bActive = false;
    } else {
        m_fCurrent += delta;
    }
    return true;
}

void ZrScreenSpaceCameraController::Smoother::Snap()
{
    m_fCurrent = m_fTarget;
    m_fVelocity = 0.0f;
    m_fAcceleration = 0.0f;
    m_fJerk = 0.0f;
    m_bActive = true;
}

ZrScreenSpaceCameraController::ZrScreenSpaceCameraController()
    : m_aSmoothers{Smoother(0.5f), Smoother(0.5f), Smoother(1.0f), Smoother(1.0f), Smoother(1.0f), Smoother(1.0f)}
{
}

ZrScreenSpaceCameraController::~ZrScreenSpaceCameraController() = default;

f32 ZrScreenSpaceCameraController::GetTransitionTime()
{
    return g_fScreenSpaceCameraControllerTransitionSpeed;
}

void ZrScreenSpaceCameraController::SetScreenPosition(f32 x, f32 y)
{
    m_aSmoothers[SMOOTHER_SCREEN_X].SetTarget(x, GetTransitionTime());
    m_aSmoothers[SMOOTHER_SCREEN_Y].SetTarget(y, GetTransitionTime());
}

void ZrScreenSpaceCameraController::SetScale(f32 size)
{
    m_aSmoothers[SMOOTHER_SIZE].SetTarget(size, GetTransitionTime());
}

void ZrScreenSpaceCameraController::SetOrientation(const ZrMat3& orientation)
{
    m_kOrientation = orientation;
    f32 a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    orientation.ToEulerXYZ(a1, a2, a3);
    m_aSmoothers[SMOOTHER_ANGLE_1].SetTarget(a1, GetTransitionTime());
    m_aSmoothers[SMOOTHER_ANGLE_2].SetTarget(a2, GetTransitionTime());
    m_aSmoothers[SMOOTHER_ANGLE_3].SetTarget(a3, GetTransitionTime());
}

void ZrScreenSpaceCameraController::Snap()
{
    ++m_uSnaps;
    for (Smoother& smoother : m_aSmoothers)
        smoother.Snap();
}

ZrMat3 ZrScreenSpaceCameraController::FromEulerAngles(f32 a1, f32 a2, f32 a3)
{
    const f32 c1 = std::cos(a1), s1 = std::sin(a1);
    const f32 c2 = std::cos(a2), s2 = std::sin(a2);
    const f32 c3 = std::cos(a3), s3 = std::sin(a3);
    ZrMat3 r;
    const f32 values[9] = {c3 * c2,
                           s3 * c2,
                           -s2,
                           s1 * s2 * c3 - s3 * c1,
                           c3 * c1 + s1 * s3 * s2,
                           c2 * s1,
                           s3 * s1 + s2 * c3 * c1,
                           c1 * s3 * s2 - c3 * s1,
                           c2 * c1};
    for (u32 i = 0; i < 9; ++i)
        r[i] = values[i];
    return r;
}

void ZrScreenSpaceCameraController::Update(ZrUpdateContext& context)
{
    Step(context.GetUpdateTimeDelta());
}

void ZrScreenSpaceCameraController::Place()
{
    ZrCamera* camera = GetCamera();
    if (!camera)
        return;
    const f32 left = camera->GetViewportLeft(), right = camera->GetViewportRight();
    const f32 top = camera->GetViewportTop(), bottom = camera->GetViewportBottom();
    const EnFrustum frustum = camera->GetFrustum();
    const f32 w = right - left, h = bottom - top;
    if (w == 0.0f || h == 0.0f)
        return; // an empty viewport frames nothing
    const f32 distance = std::sqrt(std::fabs(w * h)) * m_aSmoothers[SMOOTHER_SIZE].m_fCurrent;
    const f32 sx = m_aSmoothers[SMOOTHER_SCREEN_X].m_fCurrent, sy = m_aSmoothers[SMOOTHER_SCREEN_Y].m_fCurrent;
    const f32 x = ((sx - left) / w * 2.0f - 1.0f) * frustum.m_fRight;
    const f32 y = (1.0f - 2.0f * ((1.0f - sy) - top) / h) * frustum.m_fTop;
    const ZrMat3 r = FromEulerAngles(m_aSmoothers[SMOOTHER_ANGLE_1].m_fCurrent,
                                     m_aSmoothers[SMOOTHER_ANGLE_2].m_fCurrent,
                                     m_aSmoothers[SMOOTHER_ANGLE_3].m_fCurrent);
    auto column = [&r](u32 k) { return ZrVec3(r[k], r[3 + k], r[6 + k]); };
    const ZrVec3 up = column(1), side = column(2), view = column(0);
    ZrVec3 offset(-up.m_fX * y - side.m_fX * x, -up.m_fY * y - side.m_fY * x, -up.m_fZ * y - side.m_fZ * x);
    if (!frustum.m_bOrtho) {
        const ZrVec3 away(offset.m_fX - view.m_fX, offset.m_fY - view.m_fY, offset.m_fZ - view.m_fZ);
        const f32 length = std::sqrt(away.SquaredLength());
        offset = length > 0.0f ? ZrVec3(away.m_fX / length * distance, away.m_fY / length * distance,
                                        away.m_fZ / length * distance)
                               : ZrVec3(0.0f, 0.0f, 0.0f);
    }
    m_vOffset = offset;
    camera->SetRotation(r);
}

void ZrScreenSpaceCameraController::Step(f32 dt)
{
    bool changed = m_bRefresh;
    m_bRefresh = false;
    for (Smoother& smoother : m_aSmoothers)
        changed = smoother.Step(dt) || changed;
    if (changed)
        Place();
    if (ZrCamera* camera = GetCamera()) {
        const ZrVec3 at = m_kTarget ? m_kTarget->GetTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
        camera->SetTranslation(ZrVec3(at.m_fX + m_vOffset.m_fX, at.m_fY + m_vOffset.m_fY, at.m_fZ + m_vOffset.m_fZ));
    }
}
