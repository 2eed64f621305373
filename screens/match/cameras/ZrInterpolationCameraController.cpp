// ZrInterpolationCameraController: the two interpolations' progress, start, advance and snapping.
#include "screens/match/cameras/ZrInterpolationCameraController.h"

#include "app/ZrCamera.h"
#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrUpdateContext.h"

// Abstract: no create functions.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInterpolationCameraController, "ZrInterpolationCameraController", ZrCameraController,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrInterpolationCameraController, 7, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTargetObjectInterpolationCameraController,
                             "ZrTargetObjectInterpolationCameraController", ZrInterpolationCameraController,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTargetObjectInterpolationCameraController, 7, nullptr)

namespace
{
// A total time of 0 or below, or a progress that is not a number, counts as done: a tunable written as 0 would
// otherwise pass not-a-number on to the camera.
f32 InterpolationProgress(f32 elapsed, f32 total)
{
    if (!(total > 0.0f))
        return 1.0f;
    const f32 value = elapsed / total;
    if (!(value <= 1.0f))
        return 1.0f;
    if (value < 0.0f)
        return 0.0f;
    return value;
}

f32 InterpolationSquaredDistance(const ZrVec3& a, const ZrVec3& b)
{
    const ZrVec3 d(a.m_fX - b.m_fX, a.m_fY - b.m_fY, a.m_fZ - b.m_fZ);
    return d.SquaredLength();
}
} // namespace

ZrInterpolationCameraController::ZrInterpolationCameraController()
    : m_vPositionStart(0.0f, 0.0f, 0.0f),
      m_vLookAtStart(0.0f, 0.0f, 0.0f),
      m_vPositionTarget(0.0f, 0.0f, 0.0f),
      m_vLookAtTarget(0.0f, 0.0f, 0.0f)
{
}

f32 ZrInterpolationCameraController::GetPositionProgress() const
{
    return InterpolationProgress(m_fPositionElapsed, m_fTotalPositionTime);
}

f32 ZrInterpolationCameraController::GetLookAtProgress() const
{
    return InterpolationProgress(m_fLookAtElapsed, m_fTotalLookAtTime);
}

void ZrInterpolationCameraController::StartPositionInterpolation(const ZrVec3& target)
{
    if (ZrCamera* camera = GetCamera())
        m_vPositionStart = camera->GetTranslation();
    m_vPositionTarget = target;
    m_bPositionFinished = false;
    m_fPositionElapsed = 0.0f;
}

void ZrInterpolationCameraController::StartLookAtInterpolation(const ZrVec3& target)
{
    if (ZrCamera* camera = GetCamera()) {
        const ZrVec3 eye = camera->GetTranslation();
        const ZrVec3 direction = camera->GetWorldDirection();
        m_vLookAtStart = ZrVec3(eye.m_fX + direction.m_fX, eye.m_fY + direction.m_fY, eye.m_fZ + direction.m_fZ);
    }
    m_vLookAtTarget = target;
    m_bLookAtFinished = false;
    m_fLookAtElapsed = 0.0f;
}

void ZrInterpolationCameraController::AdvancePosition(f32 dt)
{
    if (m_bPositionFinished)
        return;
    m_fPositionElapsed += dt;
    ZrVec3 p(0.0f, 0.0f, 0.0f);
    ComputePosition(dt, p);
    const f32 threshold = GetPositionThreshold();
    if (!(InterpolationSquaredDistance(p, m_vPositionTarget) > threshold * threshold)) {
        p = m_vPositionTarget;
        m_bPositionFinished = true;
    }
    ApplyPosition(p);
}

void ZrInterpolationCameraController::AdvanceLookAt(f32 dt)
{
    if (m_bLookAtFinished)
        return;
    m_fLookAtElapsed += dt;
    ZrVec3 q(0.0f, 0.0f, 0.0f);
    ComputeLookAt(dt, q);
    const f32 threshold = GetLookAtThreshold();
    if (!(InterpolationSquaredDistance(q, m_vLookAtTarget) > threshold * threshold) && m_bPositionFinished)
        m_bLookAtFinished = true;
    if (ZrCamera* camera = GetCamera())
        camera->LookAt(q);
}

void ZrInterpolationCameraController::ApplyPosition(const ZrVec3& position)
{
    if (ZrCamera* camera = GetCamera())
        camera->SetTranslation(position);
}

void ZrInterpolationCameraController::Update(ZrUpdateContext& context)
{
    AdvancePosition(context.GetUpdateTimeDelta());
    AdvanceLookAt(context.GetUpdateTimeDelta());
}
