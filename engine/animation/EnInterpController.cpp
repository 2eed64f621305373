// EnInterpController, EnSingleInterpController: the manager-controlled bit, the single interpolator's stream, clone,
// equality and time-range parts, and the typed bases' pose objects.
#include "engine/animation/EnInterpController.h"

#include "engine/animation/EnBlendInterpolator.h"
#include "engine/animation/EnConstEvaluators.h"
#include "engine/animation/EnKeyInterpolators.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

EnInterpController::EnInterpController()
{
    SetManagerControlled(false);
}

void EnInterpController::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnTimeController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnInterpController"));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("IsManagerControlled", IsManagerControlled()));
}

void EnSingleInterpController::CopyMembers(EnSingleInterpController* pkClone, EnCloningProcess& kProcess)
{
    EnTimeController::CopyMembers(pkClone, kProcess);
    if (m_spInterpolator)
        pkClone->m_spInterpolator = static_cast<EnInterpolator*>(m_spInterpolator->CreateSharedClone(kProcess));
}

void EnSingleInterpController::ProcessClone(EnCloningProcess& kProcess)
{
    EnInterpController::ProcessClone(kProcess);
    if (m_spInterpolator)
        m_spInterpolator->ProcessClone(kProcess);
}

void EnSingleInterpController::StreamLoad(EnStream& kStream)
{
    EnTimeController::StreamLoad(kStream);
    // A link to anything but an interpolator is no interpolator.
    m_spInterpolator = EnDynamicCast<EnInterpolator>(kStream.ReadLinkedObject());
}

void EnSingleInterpController::StreamLink(EnStream& kStream)
{
    EnTimeController::StreamLink(kStream);
}

bool EnSingleInterpController::RegisterStreamables(EnStream& kStream)
{
    if (!EnTimeController::RegisterStreamables(kStream))
        return false;
    if (m_spInterpolator)
        m_spInterpolator->RegisterStreamables(kStream);
    return true;
}

void EnSingleInterpController::StreamSave(EnStream& kStream)
{
    EnTimeController::StreamSave(kStream);
    kStream.SaveLinkID(m_spInterpolator);
}

bool EnSingleInterpController::IsEqual(EnObject* pkOther)
{
    if (!EnTimeController::IsEqual(pkOther))
        return false;
    EnInterpolator* pkTheirs = static_cast<EnSingleInterpController*>(pkOther)->m_spInterpolator;
    if (!m_spInterpolator || !pkTheirs)
        return !m_spInterpolator && !pkTheirs;
    return m_spInterpolator->IsEqual(pkTheirs);
}

void EnSingleInterpController::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnInterpController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnSingleInterpController"));
    if (m_spInterpolator)
        m_spInterpolator->GetViewerStrings(pkStrings);
}

void EnInterpController::ResetTimeExtrema()
{
    if (!IsManagerControlled())
        SetKeyTimes(0.0f, 0.0f);
}

void EnSingleInterpController::ResetTimeExtrema()
{
    if (IsManagerControlled())
        return;
    f32 fLo = 0.0f, fHi = 0.0f;
    if (m_spInterpolator)
        m_spInterpolator->GetActiveTimeRange(fLo, fHi);
    SetKeyTimes(fLo, fHi);
}

void EnSingleInterpController::GuaranteeTimeRange(f32 fStart, f32 fEnd)
{
    if (m_spInterpolator)
        m_spInterpolator->GuaranteeTimeRange(fStart, fEnd);
}

bool EnSingleInterpController::ShouldUpdate(f32 fTime)
{
    if (IsManagerControlled())
        return false;
    if (SkipUpdate(fTime) && !(m_spInterpolator && m_spInterpolator->AlwaysUpdate()))
        return false;
    return m_spInterpolator != nullptr;
}

//-----------------------------------------------------------------------------
// typed bases
//-----------------------------------------------------------------------------

void EnBoolInterpController::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnSingleInterpController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnBoolInterpController"));
}

EnEvaluator* EnBoolInterpController::CreatePoseEvaluator(u16)
{
    return new EnConstBoolEvaluator(GetTargetValue() ? 1.0f : 0.0f);
}

EnInterpolator* EnBoolInterpController::CreatePoseInterpolator(u16)
{
    return new EnBoolInterpolator(GetTargetValue());
}

void EnBoolInterpController::SynchronizePoseInterpolator(EnInterpolator* pkInterpolator, u16)
{
    if (auto* pk = EnDynamicCast<EnBoolInterpolator>(pkInterpolator))
        pk->SetPoseValue(GetTargetValue());
}

EnBlendInterpolator* EnBoolInterpController::CreateBlendInterpolator(u16, bool bManagerControlled,
                                                                     f32 fWeightThreshold, u8 uArraySize) const
{
    return new EnBlendBoolInterpolator(bManagerControlled, fWeightThreshold, uArraySize);
}

bool EnBoolInterpController::InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16) const
{
    return pkInterpolator && pkInterpolator->IsBoolValueSupported();
}

void EnFloatInterpController::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnSingleInterpController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnFloatInterpController"));
}

EnEvaluator* EnFloatInterpController::CreatePoseEvaluator(u16)
{
    return new EnConstFloatEvaluator(GetTargetValue());
}

EnInterpolator* EnFloatInterpController::CreatePoseInterpolator(u16)
{
    return new EnFloatInterpolator(GetTargetValue());
}

void EnFloatInterpController::SynchronizePoseInterpolator(EnInterpolator* pkInterpolator, u16)
{
    if (auto* pk = EnDynamicCast<EnFloatInterpolator>(pkInterpolator))
        pk->SetPoseValue(GetTargetValue());
}

EnBlendInterpolator* EnFloatInterpController::CreateBlendInterpolator(u16, bool bManagerControlled,
                                                                      f32 fWeightThreshold, u8 uArraySize) const
{
    return new EnBlendFloatInterpolator(bManagerControlled, fWeightThreshold, uArraySize);
}

bool EnFloatInterpController::InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16) const
{
    return pkInterpolator && pkInterpolator->IsFloatValueSupported();
}

void EnFloatInterpController::UpdateFromInterpolator(f32 fTime)
{
    if (!ShouldUpdate(fTime))
        return;
    f32 f = 0.0f;
    if (m_spInterpolator->Update(m_fLastScaledTime, m_pkTarget, f))
        UpdateValue(m_fLastScaledTime, f, 0);
}

void EnPoint3InterpController::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnSingleInterpController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPoint3InterpController"));
}

EnEvaluator* EnPoint3InterpController::CreatePoseEvaluator(u16)
{
    return new EnConstPoint3Evaluator(GetTargetValue());
}

EnInterpolator* EnPoint3InterpController::CreatePoseInterpolator(u16)
{
    return new EnPoint3Interpolator(GetTargetValue());
}

void EnPoint3InterpController::SynchronizePoseInterpolator(EnInterpolator* pkInterpolator, u16)
{
    if (auto* pk = EnDynamicCast<EnPoint3Interpolator>(pkInterpolator))
        pk->SetPoseValue(GetTargetValue());
}

EnBlendInterpolator* EnPoint3InterpController::CreateBlendInterpolator(u16, bool bManagerControlled,
                                                                       f32 fWeightThreshold, u8 uArraySize) const
{
    return new EnBlendPoint3Interpolator(bManagerControlled, fWeightThreshold, uArraySize);
}

bool EnPoint3InterpController::InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16) const
{
    return pkInterpolator && pkInterpolator->IsPoint3ValueSupported();
}

void EnPoint3InterpController::UpdateFromInterpolator(f32 fTime)
{
    if (!ShouldUpdate(fTime))
        return;
    EnPoint3 k;
    if (m_spInterpolator->Update(m_fLastScaledTime, m_pkTarget, k))
        UpdateValue(m_fLastScaledTime, k, 0);
}
