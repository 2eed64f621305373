// EnTransformController: the update that writes the valid parts of an interpolated transform into the target.
#include "engine/animation/EnTransformController.h"

#include "engine/animation/EnBlendInterpolator.h"
#include "engine/animation/EnConstEvaluators.h"
#include "engine/animation/EnKeyInterpolators.h"

#include "engine/main/EnAVObject.h"
#include "engine/main/EnViewerStrings.h"

#include <cmath>

EnObject* EnTransformController::CreateObject(const char* const*, u32)
{
    return new EnTransformController;
}

EnObject* EnTransformController::CreateClone(EnCloningProcess& kProcess)
{
    auto* pkClone = new EnTransformController;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

void EnTransformController::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnSingleInterpController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnTransformController"));
}

void EnTransformController::Update(f32 fTime)
{
    if (IsManagerControlled())
        return;
    if (SkipUpdate(fTime) && !(m_spInterpolator && m_spInterpolator->AlwaysUpdate()))
        return;
    auto* pkTarget = EnDynamicCast<EnAVObject>(m_pkTarget);
    if (!m_spInterpolator || !pkTarget)
        return;
    EnQuatTransform kValue;
    if (!m_spInterpolator->Update(m_fLastScaledTime, pkTarget, kValue))
        return;
    if (kValue.IsTranslateValid())
        pkTarget->SetTranslate(kValue.GetTranslate());
    if (kValue.IsRotateValid())
        pkTarget->SetRotate(kValue.GetRotate().ToRotation());
    if (kValue.IsScaleValid())
        pkTarget->SetScale(std::fabs(kValue.GetScale()));
}

bool EnTransformController::InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16) const
{
    return pkInterpolator && pkInterpolator->IsTransformValueSupported();
}

bool EnTransformController::IsRequiredTargetType(EnObjectNET* pkTarget) const
{
    return EnDynamicCast<EnAVObject>(pkTarget) != nullptr;
}

namespace
{
// The target's local transform; every part invalid without a scene-graph target.
EnQuatTransform TransformControllerTargetValue(EnObjectNET* pkTarget)
{
    EnQuatTransform k;
    if (auto* pk = EnDynamicCast<EnAVObject>(pkTarget)) {
        EnQuaternion q;
        q.FromRotation(pk->GetRotate());
        k.SetTranslate(pk->GetTranslate());
        k.SetRotate(q);
        k.SetScale(pk->GetScale());
    }
    return k;
}
} // namespace

EnEvaluator* EnTransformController::CreatePoseEvaluator(u16)
{
    return new EnConstTransformEvaluator(TransformControllerTargetValue(m_pkTarget));
}

EnInterpolator* EnTransformController::CreatePoseInterpolator(u16)
{
    return new EnTransformInterpolator(TransformControllerTargetValue(m_pkTarget));
}

void EnTransformController::SynchronizePoseInterpolator(EnInterpolator* pkInterpolator, u16)
{
    if (auto* pk = EnDynamicCast<EnTransformInterpolator>(pkInterpolator))
        pk->SetPoseValue(TransformControllerTargetValue(m_pkTarget));
}

EnBlendInterpolator* EnTransformController::CreateBlendInterpolator(u16, bool bManagerControlled,
                                                                    f32 fWeightThreshold, u8 uArraySize) const
{
    return new EnBlendTransformInterpolator(bManagerControlled, fWeightThreshold, uArraySize);
}
