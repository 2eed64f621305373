// ZrReplayTransformOptimizer: decides sample by sample whether a transform sample is worth a replay event, from up to
// three thresholds: the step's direction against the last recorded segment, the orientation's change and the
// distance from the last recorded place. Without it every sample is recorded.
#pragma once

#include "core/ZrMat3.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRefObject.h"
#include "scene/ZrTransform.h"

class ZrReplayTransformOptimizer : public ZrRefObject
{
public:
    enum : u32
    {
        THRESHOLD_DIRECTION = 1,
        THRESHOLD_ORIENTATION = 2,
        THRESHOLD_DISTANCE = 4,
    };

    ZrReplayTransformOptimizer();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Direction in radians, orientation in degrees, distance compared with squared distances.
    void SetThreshold(u32 bit, f32 value);
    // True to skip the sample; restart is set when motion starts from rest or reverses.
    bool TestTranslation(const ZrTransform& sample, bool& restart);
    bool TestRotation(const ZrTransform& sample, bool& restart);
    void ShiftTranslation(const ZrTransform& sample);
    void ShiftRotation(const ZrTransform& sample);
    void StoreLast(const ZrTransform& sample) { m_kPreviousSample = sample; }

    u32 GetFlags() const { return m_uFlags; }
    f32 GetDirectionThreshold() const { return m_fDirection; }
    f32 GetOrientationThreshold() const { return m_fOrientation; }
    f32 GetDistanceThreshold() const { return m_fDistance; }

private:
    bool DistanceSkips(const ZrTransform& sample) const;

    u32 m_uFlags = 0;
    f32 m_fDirection = 0.0f;
    f32 m_fOrientation = 0.0f;
    f32 m_fDistance = 0.0f;
    ZrTransform m_kLastRecorded;
    ZrTransform m_kPreviousRecorded;
    ZrTransform m_kPreviousSample;
    ZrVec3 m_vPreviousStep;
    ZrMat3 m_mPreviousRotationChange;
};
