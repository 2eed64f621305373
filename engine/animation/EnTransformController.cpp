// EnTransformController: the update that writes the valid parts of an interpolated transform into the target.
#include "engine/animation/EnTransformController.h"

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

bool EnTransformController::InterpolatorIsCorrectType(EnInterpolator* pkInterpolator) const
{
    return pkInterpolator && pkInterpolator->IsTransformValueSupported();
}

bool EnTransformController::IsRequiredTargetType(EnObjectNET* pkTarget) const
{
    return EnDynamicCast<EnAVObject>(pkTarget) != nullptr;
}
