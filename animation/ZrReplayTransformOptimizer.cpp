// ZrReplayTransformOptimizer: the direction, orientation and distance tests of a transform sample.
#include "animation/ZrReplayTransformOptimizer.h"

#include "core/ZrQuaternion.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrSceneClassIndex.h"

#include <algorithm>
#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrReplayTransformOptimizer, "ZrReplayTransformOptimizer", ZrRefObject,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrReplayTransformOptimizer, 6, nullptr)

namespace
{
constexpr f32 SAMPLE_EPSILON = 1.1920929e-07f;

ZrVec3 SampleDifference(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX - b.m_fX, a.m_fY - b.m_fY, a.m_fZ - b.m_fZ);
}

bool IsSampleStepZero(const ZrVec3& v)
{
    return std::fabs(v.m_fX) < SAMPLE_EPSILON && std::fabs(v.m_fY) < SAMPLE_EPSILON && std::fabs(v.m_fZ) < SAMPLE_EPSILON;
}
} // namespace

ZrReplayTransformOptimizer::ZrReplayTransformOptimizer()
    : m_kLastRecorded(ZrTransform::Zero()), m_kPreviousRecorded(ZrTransform::Zero()),
      m_kPreviousSample(ZrTransform::Zero()), m_vPreviousStep(0.0f, 0.0f, 0.0f),
      m_mPreviousRotationChange(ZrMat3::IDENTITY)
{
}

void ZrReplayTransformOptimizer::SetThreshold(u32 bit, f32 value)
{
    m_uFlags |= bit;
    if (bit == THRESHOLD_DIRECTION)
        m_fDirection = value;
    else if (bit == THRESHOLD_ORIENTATION)
        m_fOrientation = value;
    else if (bit == THRESHOLD_DISTANCE)
        m_fDistance = value;
}

bool ZrReplayTransformOptimizer::DistanceSkips(const ZrTransform& sample) const
{
    if (!(m_uFlags & THRESHOLD_DISTANCE))
        return true;
    if (m_fDistance > 0.0f)
        return SampleDifference(sample.m_vTranslation, m_kLastRecorded.m_vTranslation).SquaredLength() < m_fDistance;
    return m_fDistance < 0.0f;
}

bool ZrReplayTransformOptimizer::TestTranslation(const ZrTransform& sample, bool& restart)
{
    const ZrVec3 a = SampleDifference(sample.m_vTranslation, m_kPreviousSample.m_vTranslation);
    bool skip = true;
    if (IsSampleStepZero(m_vPreviousStep) && !IsSampleStepZero(a))
        restart = true;
    bool decided = false;
    if (m_uFlags & THRESHOLD_DIRECTION) {
        if (m_fDirection == 0.0f) {
            skip = false;
            decided = true;
        } else if (m_fDirection > 0.0f && !m_kLastRecorded.IsZero() && !m_kPreviousRecorded.IsZero()) {
            ZrVec3 v = SampleDifference(m_kLastRecorded.m_vTranslation, m_kPreviousRecorded.m_vTranslation);
            if (v.IsZero()) {
                skip = false;
                decided = true;
            } else {
                v.Unitize();
                ZrVec3 w = a;
                w.Unitize();
                const f32 c = v.Dot(w);
                if (c < 0.0f) {
                    restart = true;
                    skip = false;
                    decided = true;
                } else if (c > 0.0f && std::cos(m_fDirection) <= c) {
                    skip = false;
                    decided = true;
                }
            }
        }
    }
    if (!decided)
        skip = DistanceSkips(sample);
    m_vPreviousStep = a;
    return skip;
}

bool ZrReplayTransformOptimizer::TestRotation(const ZrTransform& sample, bool& restart)
{
    ZrMat3 change = sample.m_mRotation;
    change -= m_kPreviousSample.m_mRotation;
    bool skip = true;
    if (m_mPreviousRotationChange.IsEqual(ZrMat3::ZERO) && !change.IsEqual(ZrMat3::ZERO))
        restart = true;
    if (m_uFlags & THRESHOLD_ORIENTATION) {
        if (m_fOrientation > 0.0f) {
            const ZrQuaternion q0 = ZrQuaternion::FromMatrix(m_kLastRecorded.m_mRotation);
            const ZrQuaternion q1 = ZrQuaternion::FromMatrix(sample.m_mRotation);
            const f32 c = q0.Dot(q1);
            if (c < 0.0f) {
                skip = false;
            } else {
                // Half the rotation angle between the two orientations.
                const f32 angle = std::acos(std::clamp(c, -1.0f, 1.0f)) * 180.0f / 3.1415927f;
                skip = angle < m_fOrientation;
            }
        } else if (m_fOrientation == 0.0f) {
            skip = false;
        }
    }
    m_mPreviousRotationChange = change;
    return skip;
}

void ZrReplayTransformOptimizer::ShiftTranslation(const ZrTransform& sample)
{
    m_kPreviousRecorded.m_vTranslation = m_kLastRecorded.m_vTranslation;
    m_kLastRecorded.m_vTranslation = sample.m_vTranslation;
}

void ZrReplayTransformOptimizer::ShiftRotation(const ZrTransform& sample)
{
    m_kPreviousRecorded.m_mRotation = m_kLastRecorded.m_mRotation;
    m_kLastRecorded.m_mRotation = sample.m_mRotation;
}
