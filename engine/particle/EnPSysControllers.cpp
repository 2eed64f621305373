// The older particle controllers: their records, streams, clones and equality.
#include "engine/particle/EnPSysControllers.h"

#include "engine/animation/EnInterpolator.h"
#include "engine/animation/EnKeyInterpolators.h"
#include "engine/main/EnObjectNET.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"
#include "engine/particle/EnPSysSystem.h"

#include <cctype>

namespace
{
bool IsOlderSystem(const EnObjectNET* pkTarget)
{
    return pkTarget && EnObject::IsKindOf(&EnParticleSystem::ms_RTTI, const_cast<EnObjectNET*>(pkTarget));
}
} // namespace

//-----------------------------------------------------------------------------
// EnPSysModifierCtlr
//-----------------------------------------------------------------------------

bool EnPSysModifierCtlr::IsRequiredTargetType(EnObjectNET* pkTarget) const
{
    return IsOlderSystem(pkTarget);
}

void EnPSysModifierCtlr::CopyModifierCtlrMembers(EnPSysModifierCtlr* pkClone, EnCloningProcess& kProcess)
{
    EnSingleInterpController::CopyMembers(pkClone, kProcess);
    pkClone->m_kModifierName = m_kModifierName;
}

void EnPSysModifierCtlr::StreamLoad(EnStream& kStream)
{
    EnSingleInterpController::StreamLoad(kStream);
    kStream.LoadFixedString(m_kModifierName);
}

void EnPSysModifierCtlr::StreamLink(EnStream& kStream)
{
    EnSingleInterpController::StreamLink(kStream);
}

bool EnPSysModifierCtlr::RegisterStreamables(EnStream& kStream)
{
    if (!EnSingleInterpController::RegisterStreamables(kStream))
        return false;
    kStream.RegisterFixedString(m_kModifierName);
    return true;
}

void EnPSysModifierCtlr::StreamSave(EnStream& kStream)
{
    EnSingleInterpController::StreamSave(kStream);
    kStream.SaveSharedString(m_kModifierName);
}

bool EnPSysModifierCtlr::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSysModifierCtlr>(pkOther);
    return pk && EnSingleInterpController::IsEqual(pkOther) && pk->m_kModifierName == m_kModifierName;
}

void EnPSysModifierCtlr::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnSingleInterpController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString(GetRTTI()->GetName()));
    EnAppendViewerString(*pkStrings, EnViewerStringText("Modifier Name", m_kModifierName.GetString()));
}

bool EnPSysModifierFloatCtlr::InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16 uIndex) const
{
    return uIndex == 0 && EnDynamicCast<EnFloatInterpolator>(pkInterpolator) != nullptr;
}

bool EnPSysModifierBoolCtlr::InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16 uIndex) const
{
    return uIndex == 0 && EnDynamicCast<EnBoolInterpolator>(pkInterpolator) != nullptr;
}

#define EN_IMPLEMENT_PSYS_CTLR(className)                                                                          \
    EnObject* className::CreateObject(const char* const*, u32)                                                     \
    {                                                                                                              \
        return new className;                                                                                      \
    }                                                                                                              \
    EnObject* className::CreateClone(EnCloningProcess& kProcess)                                                   \
    {                                                                                                              \
        auto* pk = new className;                                                                                  \
        CopyModifierCtlrMembers(pk, kProcess);                                                                     \
        return pk;                                                                                                 \
    }

EN_IMPLEMENT_PSYS_CTLR(EnPSysAirFieldAirFrictionCtlr)
EN_IMPLEMENT_PSYS_CTLR(EnPSysAirFieldInheritVelocityCtlr)
EN_IMPLEMENT_PSYS_CTLR(EnPSysAirFieldSpreadCtlr)
EN_IMPLEMENT_PSYS_CTLR(EnPSysEmitterDeclinationCtlr)
EN_IMPLEMENT_PSYS_CTLR(EnPSysEmitterDeclinationVarCtlr)
EN_IMPLEMENT_PSYS_CTLR(EnPSysEmitterInitialRadiusCtlr)
EN_IMPLEMENT_PSYS_CTLR(EnPSysEmitterLifeSpanCtlr)
EN_IMPLEMENT_PSYS_CTLR(EnPSysEmitterPlanarAngleCtlr)
EN_IMPLEMENT_PSYS_CTLR(EnPSysEmitterPlanarAngleVarCtlr)
EN_IMPLEMENT_PSYS_CTLR(EnPSysEmitterSpeedCtlr)
EN_IMPLEMENT_PSYS_CTLR(EnPSysFieldAttenuationCtlr)
EN_IMPLEMENT_PSYS_CTLR(EnPSysFieldMagnitudeCtlr)
EN_IMPLEMENT_PSYS_CTLR(EnPSysFieldMaxDistanceCtlr)
EN_IMPLEMENT_PSYS_CTLR(EnPSysGravityStrengthCtlr)
EN_IMPLEMENT_PSYS_CTLR(EnPSysInitialRotAngleCtlr)
EN_IMPLEMENT_PSYS_CTLR(EnPSysInitialRotAngleVarCtlr)
EN_IMPLEMENT_PSYS_CTLR(EnPSysInitialRotSpeedCtlr)
EN_IMPLEMENT_PSYS_CTLR(EnPSysInitialRotSpeedVarCtlr)
EN_IMPLEMENT_PSYS_CTLR(EnPSysModifierActiveCtlr)

//-----------------------------------------------------------------------------
// EnPSysEmitterCtlr
//-----------------------------------------------------------------------------

EnObject* EnPSysEmitterCtlr::CreateObject(const char* const*, u32)
{
    return new EnPSysEmitterCtlr;
}

EnObject* EnPSysEmitterCtlr::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPSysEmitterCtlr;
    CopyModifierCtlrMembers(pk, kProcess);
    if (m_spVisibility)
        pk->m_spVisibility = static_cast<EnInterpolator*>(m_spVisibility->CreateSharedClone(kProcess));
    return pk;
}

void EnPSysEmitterCtlr::ProcessClone(EnCloningProcess& kProcess)
{
    EnPSysModifierCtlr::ProcessClone(kProcess);
    if (m_spVisibility)
        m_spVisibility->ProcessClone(kProcess);
}

u16 EnPSysEmitterCtlr::GetInterpolatorIndex(const EnFixedString& kID) const
{
    const char* pc = kID.GetString();
    auto fnSame = [pc](const char* pcName) {
        size_t i = 0;
        for (; pc[i] && pcName[i]; ++i)
            if (std::tolower(u8(pc[i])) != std::tolower(u8(pcName[i])))
                return false;
        return pc[i] == pcName[i];
    };
    return !pc ? INVALID_INDEX : fnSame("BirthRate") ? 0 : fnSame("EmitterActive") ? 1 : INVALID_INDEX;
}

EnInterpolator* EnPSysEmitterCtlr::GetInterpolator(u16 uIndex) const
{
    return uIndex == 0 ? m_spInterpolator.Get() : uIndex == 1 ? m_spVisibility.Get() : nullptr;
}

void EnPSysEmitterCtlr::SetInterpolator(EnInterpolator* pkInterpolator, u16 uIndex)
{
    if (uIndex == 0)
        m_spInterpolator = pkInterpolator;
    else if (uIndex == 1)
        m_spVisibility = pkInterpolator;
}

bool EnPSysEmitterCtlr::InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16 uIndex) const
{
    return uIndex == 0   ? EnDynamicCast<EnFloatInterpolator>(pkInterpolator) != nullptr
           : uIndex == 1 ? EnDynamicCast<EnBoolInterpolator>(pkInterpolator) != nullptr
                         : false;
}

void EnPSysEmitterCtlr::StreamLoad(EnStream& kStream)
{
    EnPSysModifierCtlr::StreamLoad(kStream);
    EnObject* pk = kStream.ReadLinkedObject();
    m_spVisibility = EnDynamicCast<EnInterpolator>(pk);
}

void EnPSysEmitterCtlr::StreamLink(EnStream& kStream)
{
    EnPSysModifierCtlr::StreamLink(kStream);
}

bool EnPSysEmitterCtlr::RegisterStreamables(EnStream& kStream)
{
    // The interpolator is read at once when loading: it is registered first.
    if (m_spVisibility)
        m_spVisibility->RegisterStreamables(kStream);
    return EnPSysModifierCtlr::RegisterStreamables(kStream);
}

void EnPSysEmitterCtlr::StreamSave(EnStream& kStream)
{
    EnPSysModifierCtlr::StreamSave(kStream);
    kStream.SaveLinkID(m_spVisibility);
}

bool EnPSysEmitterCtlr::IsEqual(EnObject* pkOther)
{
    if (!EnPSysModifierCtlr::IsEqual(pkOther))
        return false;
    EnInterpolator* pkTheirs = static_cast<EnPSysEmitterCtlr*>(pkOther)->m_spVisibility;
    if (!m_spVisibility || !pkTheirs)
        return !m_spVisibility && !pkTheirs;
    return m_spVisibility->IsEqual(pkTheirs);
}

void EnPSysEmitterCtlr::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnPSysModifierCtlr::GetViewerStrings(pkStrings);
}

//-----------------------------------------------------------------------------
// reset on loop, update
//-----------------------------------------------------------------------------

#define EN_IMPLEMENT_PSYS_TIME_CTLR(className)                                                                     \
    EnObject* className::CreateObject(const char* const*, u32)                                                     \
    {                                                                                                              \
        return new className;                                                                                      \
    }                                                                                                              \
    EnObject* className::CreateClone(EnCloningProcess& kProcess)                                                   \
    {                                                                                                              \
        auto* pk = new className;                                                                                  \
        EnTimeController::CopyMembers(pk, kProcess);                                                               \
        return pk;                                                                                                 \
    }                                                                                                              \
    bool className::HasRequiredTargetType() const                                                                  \
    {                                                                                                              \
        return IsOlderSystem(m_pkTarget);                                                                          \
    }                                                                                                              \
    void className::StreamLoad(EnStream& kStream)                                                                  \
    {                                                                                                              \
        EnTimeController::StreamLoad(kStream);                                                                     \
    }                                                                                                              \
    void className::StreamLink(EnStream& kStream)                                                                  \
    {                                                                                                              \
        EnTimeController::StreamLink(kStream);                                                                     \
    }                                                                                                              \
    bool className::RegisterStreamables(EnStream& kStream)                                                         \
    {                                                                                                              \
        return EnTimeController::RegisterStreamables(kStream);                                                     \
    }                                                                                                              \
    void className::StreamSave(EnStream& kStream)                                                                  \
    {                                                                                                              \
        EnTimeController::StreamSave(kStream);                                                                     \
    }                                                                                                              \
    bool className::IsEqual(EnObject* pkOther)                                                                     \
    {                                                                                                              \
        return EnTimeController::IsEqual(pkOther);                                                                 \
    }                                                                                                              \
    void className::GetViewerStrings(EnViewerStringArray* pkStrings)                                               \
    {                                                                                                              \
        EnTimeController::GetViewerStrings(pkStrings);                                                             \
        EnAppendViewerString(*pkStrings, EnViewerTitleString(#className));                                         \
    }

EN_IMPLEMENT_PSYS_TIME_CTLR(EnPSysResetOnLoopCtlr)
EN_IMPLEMENT_PSYS_TIME_CTLR(EnPSysUpdateCtlr)

void EnPSysUpdateCtlr::SetTarget(EnObjectNET* pkTarget)
{
    EnTimeController::SetTarget(pkTarget);
    if (!pkTarget || pkTarget->GetControllers() != this || !GetNext())
        return;
    // From the head to the end of the chain: it runs after every other controller of the object.
    EnPointer<EnTimeController> spSelf = this;
    pkTarget->SetControllers(GetNext());
    SetNext(nullptr);
    EnTimeController* pkLast = pkTarget->GetControllers();
    while (pkLast->GetNext())
        pkLast = pkLast->GetNext();
    pkLast->SetNext(this);
}
