// ZrInterpolationCameraController: the camera controllers that move a camera smoothly towards a target position and
// turn it smoothly towards a target look-at point; ZrTargetObjectInterpolationCameraController adds a followed object.
// The match cameras and the club grounds' interface cameras derive from them and give the two curves.
#pragma once

#include "app/ZrCameraController.h"
#include "core/ZrVec3.h"

class ZrSceneObject;

class ZrInterpolationCameraController : public ZrCameraController
{
public:
    ZrInterpolationCameraController();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Advances the position, then the look-at.
    void Update(ZrUpdateContext& context) override;

    // Elapsed over total time, clamped to [0, 1]; a total time of 0 or below, or not a number, gives 1.
    f32 GetPositionProgress() const;
    f32 GetLookAtProgress() const;
    // From the camera's current translation.
    void StartPositionInterpolation(const ZrVec3& target);
    // From the point one unit ahead of the camera.
    void StartLookAtInterpolation(const ZrVec3& target);
    void AdvancePosition(f32 dt);
    // The look-at is not finished while the position still moves.
    void AdvanceLookAt(f32 dt);

    bool IsPositionFinished() const { return m_bPositionFinished; }
    bool IsLookAtFinished() const { return m_bLookAtFinished; }
    const ZrVec3& GetPositionTarget() const { return m_vPositionTarget; }
    const ZrVec3& GetLookAtTarget() const { return m_vLookAtTarget; }

protected:
    // The curves of the derived controllers.
    virtual void ComputePosition(f32 dt, ZrVec3& out) = 0;
    virtual void ComputeLookAt(f32 dt, ZrVec3& out) = 0;
    // Sets the camera's translation.
    virtual void ApplyPosition(const ZrVec3& position);
    // Snapping distances: a computed point this near its target is the target.
    virtual f32 GetPositionThreshold() const { return 0.0f; }
    virtual f32 GetLookAtThreshold() const { return 0.0f; }

    bool m_bPositionFinished = true;
    bool m_bLookAtFinished = true;
    f32 m_fPositionElapsed = 0.0f;
    f32 m_fLookAtElapsed = 0.0f;
    f32 m_fTotalPositionTime = 0.0f;
    f32 m_fTotalLookAtTime = 0.0f;
    ZrVec3 m_vPositionStart;
    ZrVec3 m_vLookAtStart;
    ZrVec3 m_vPositionTarget;
    ZrVec3 m_vLookAtTarget;
};

class ZrTargetObjectInterpolationCameraController : public ZrInterpolationCameraController
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Not owned, never released here.
    void SetTarget(ZrSceneObject* target) { m_pTarget = target; }
    ZrSceneObject* GetTarget() const { return m_pTarget; }

protected:
    ZrSceneObject* m_pTarget = nullptr;
};
