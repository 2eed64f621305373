// EnInterpController, EnSingleInterpController: the manager-controlled bit and the single interpolator's stream,
// clone and equality parts.
#include "engine/animation/EnInterpController.h"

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
