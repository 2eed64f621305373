// The particle controllers: binding to a named force or emitter, the float and bool update paths, the driven
// settings, the birth-rate emission and the reset on a wrap.
#include "engine/particle/EnPSControllers.h"

#include "engine/animation/EnBlendInterpolator.h"
#include "engine/animation/EnConstEvaluators.h"
#include "engine/animation/EnKeyInterpolators.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"
#include "engine/particle/EnPSEmitter.h"
#include "engine/particle/EnPSForce.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/particle/EnPSSimulator.h"
#include "engine/particle/EnPSSimulatorStep.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>

namespace
{
constexpr f32 CTLR_LOWEST = -3.4028235e38f;

EnPSParticleSystem* CtlrSystemOf(EnObjectNET* pkTarget)
{
    return EnDynamicCast<EnPSParticleSystem>(pkTarget);
}

// The key-based interpolator behind an interpolator: itself, or a blend's single contributing child.
template <class KEYED>
KEYED* CtlrKeyed(EnInterpolator* pk)
{
    if (auto* pkKeyed = EnDynamicCast<KEYED>(pk))
        return pkKeyed;
    if (auto* pkBlend = EnDynamicCast<EnBlendInterpolator>(pk))
        if (pkBlend->GetSingleIdx() != EnBlendInterpolator::INVALID_INDEX)
            return EnDynamicCast<KEYED>(pkBlend->GetInterpolator(pkBlend->GetSingleIdx()));
    return nullptr;
}

// The bool keys of an interpolator, read with their stride.
struct CtlrBoolKeys
{
    const u8* m_pu = nullptr;
    u32 m_uCount = 0;
    u8 m_uStride = 0;

    explicit CtlrBoolKeys(const EnBoolInterpolator* pk)
    {
        u32 eType = 0;
        m_pu = reinterpret_cast<const u8*>(pk->GetKeys(m_uCount, eType, m_uStride));
        if (!m_pu || m_uStride < sizeof(EnBoolKey))
            m_uCount = 0;
    }
    const EnBoolKey& At(u32 i) const { return *reinterpret_cast<const EnBoolKey*>(m_pu + size_t(i) * m_uStride); }
    f32 Time(u32 i) const { return At(i).m_fTime; }
    bool On(u32 i) const { return At(i).m_uValue != 0; }
    // The value of the key in force at the time (the first key's before it).
    bool StepAt(f32 t) const
    {
        u32 uAt = 0;
        for (u32 i = 0; i < m_uCount && Time(i) <= t; ++i)
            uAt = i;
        return On(uAt);
    }
};

f32 CtlrRateAt(EnFloatInterpolator* pk, f32 t, EnObjectNET* pkTarget)
{
    f32 f = 0.0f;
    return pk->Update(t, pkTarget, f) ? f : 0.0f;
}
} // namespace

//-----------------------------------------------------------------------------
// force controllers
//-----------------------------------------------------------------------------

void EnPSForceCtlr::SetForceName(const EnFixedString& k)
{
    m_kForceName = k;
    m_pkForce = m_pkTarget ? FindForceIn(m_pkTarget, m_kForceName) : nullptr;
}

EnPSForce* EnPSForceCtlr::FindForceIn(EnObjectNET* pkTarget, const EnFixedString& kName)
{
    EnPSParticleSystem* pkSystem = CtlrSystemOf(pkTarget);
    if (!pkSystem || !pkSystem->GetSimulator() || !kName.GetString())
        return nullptr;
    EnPSSimulator* pkSim = pkSystem->GetSimulator();
    for (u32 i = 0; i < pkSim->GetStepCount(); ++i)
        if (auto* pkStep = EnDynamicCast<EnPSSimulatorForcesStep>(pkSim->GetStepAt(i)))
            return pkStep->FindForce(kName);
    return nullptr;
}

void EnPSForceCtlr::SetTarget(EnObjectNET* pkTarget)
{
    m_pkForce = nullptr;
    EnSingleInterpController::SetTarget(pkTarget);
    if (m_pkTarget)
        m_pkForce = FindForceIn(m_pkTarget, m_kForceName);
}

void EnPSForceCtlr::PostLinkObject(EnStream& kStream)
{
    EnSingleInterpController::PostLinkObject(kStream);
    if (m_pkTarget)
        m_pkForce = FindForceIn(m_pkTarget, m_kForceName);
}

void EnPSForceCtlr::CopyMembers(EnPSForceCtlr* pkClone, EnCloningProcess& kProcess)
{
    EnSingleInterpController::CopyMembers(pkClone, kProcess);
    pkClone->m_kForceName = m_kForceName;
    pkClone->m_pkForce = nullptr;
}

void EnPSForceCtlr::ProcessClone(EnCloningProcess& kProcess)
{
    EnSingleInterpController::ProcessClone(kProcess);
    auto* pkClone = EnDynamicCast<EnPSForceCtlr>(kProcess.FindClone(this));
    if (!pkClone || pkClone == this)
        return;
    auto* pkForce = m_pkForce ? EnDynamicCast<EnPSForce>(kProcess.FindClone(m_pkForce)) : nullptr;
    pkClone->m_pkForce = pkForce ? pkForce : m_pkForce;
}

bool EnPSForceCtlr::IsRequiredTargetType(EnObjectNET* pkTarget) const
{
    return CtlrSystemOf(pkTarget) != nullptr;
}

bool EnPSForceCtlr::AcceptsTarget(EnObjectNET* pkTarget) const
{
    if (!CtlrSystemOf(pkTarget) || !m_kForceName.GetString() || !m_pkTarget)
        return false;
    EnPSForce* pk = FindForceIn(pkTarget, m_kForceName);
    return pk && AcceptsForce(pk);
}

void EnPSForceCtlr::StreamLoad(EnStream& kStream)
{
    EnSingleInterpController::StreamLoad(kStream);
    kStream.LoadSharedString(m_kForceName);
}

void EnPSForceCtlr::StreamLink(EnStream& kStream)
{
    EnSingleInterpController::StreamLink(kStream);
}

bool EnPSForceCtlr::RegisterStreamables(EnStream& kStream)
{
    if (!EnSingleInterpController::RegisterStreamables(kStream))
        return false;
    kStream.RegisterFixedString(m_kForceName);
    return true;
}

void EnPSForceCtlr::StreamSave(EnStream& kStream)
{
    EnSingleInterpController::StreamSave(kStream);
    kStream.SaveSharedString(m_kForceName);
}

bool EnPSForceCtlr::IsEqual(EnObject* pkOther)
{
    return EnSingleInterpController::IsEqual(pkOther) &&
           static_cast<EnPSForceCtlr*>(pkOther)->m_kForceName == m_kForceName;
}

void EnPSForceCtlr::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnSingleInterpController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSForceCtlr"));
    EnAppendViewerString(*pkStrings, EnViewerStringText("Force Name", m_kForceName.GetString()));
}

void EnPSForceFloatCtlr::Update(f32 fTime)
{
    if (!ShouldUpdate(fTime))
        return;
    f32 f = 0.0f;
    if (m_spInterpolator->Update(m_fLastScaledTime, m_pkTarget, f))
        SetTargetFloat(f);
}

bool EnPSForceFloatCtlr::UpdateValue(f32, f32 fValue, u16)
{
    SetTargetFloat(fValue);
    return true;
}

EnEvaluator* EnPSForceFloatCtlr::CreatePoseEvaluator(u16)
{
    return new EnConstFloatEvaluator(GetTargetFloat());
}

EnInterpolator* EnPSForceFloatCtlr::CreatePoseInterpolator(u16)
{
    return new EnFloatInterpolator(GetTargetFloat());
}

void EnPSForceFloatCtlr::SynchronizePoseInterpolator(EnInterpolator* pkInterpolator, u16)
{
    if (auto* pk = EnDynamicCast<EnFloatInterpolator>(pkInterpolator))
        pk->SetPoseValue(GetTargetFloat());
}

EnBlendInterpolator* EnPSForceFloatCtlr::CreateBlendInterpolator(u16, bool bManagerControlled, f32 fWeightThreshold,
                                                                 u8 uArraySize) const
{
    return new EnBlendFloatInterpolator(bManagerControlled, fWeightThreshold, uArraySize);
}

bool EnPSForceFloatCtlr::InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16) const
{
    return pkInterpolator && pkInterpolator->IsFloatValueSupported();
}

void EnPSForceFloatCtlr::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnPSForceCtlr::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSForceFloatCtlr"));
}

void EnPSForceBoolCtlr::Update(f32 fTime)
{
    if (!ShouldUpdate(fTime))
        return;
    bool b = false;
    if (m_spInterpolator->Update(m_fLastScaledTime, m_pkTarget, b))
        SetTargetBool(b);
}

bool EnPSForceBoolCtlr::UpdateValue(f32, bool bValue, u16)
{
    SetTargetBool(bValue);
    return true;
}

EnEvaluator* EnPSForceBoolCtlr::CreatePoseEvaluator(u16)
{
    return new EnConstBoolEvaluator(GetTargetBool() ? 1.0f : 0.0f);
}

EnInterpolator* EnPSForceBoolCtlr::CreatePoseInterpolator(u16)
{
    return new EnBoolInterpolator(GetTargetBool());
}

void EnPSForceBoolCtlr::SynchronizePoseInterpolator(EnInterpolator* pkInterpolator, u16)
{
    if (auto* pk = EnDynamicCast<EnBoolInterpolator>(pkInterpolator))
        pk->SetPoseValue(GetTargetBool());
}

EnBlendInterpolator* EnPSForceBoolCtlr::CreateBlendInterpolator(u16, bool bManagerControlled, f32 fWeightThreshold,
                                                                u8 uArraySize) const
{
    return new EnBlendBoolInterpolator(bManagerControlled, fWeightThreshold, uArraySize);
}

bool EnPSForceBoolCtlr::InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16) const
{
    return pkInterpolator && pkInterpolator->IsBoolValueSupported();
}

void EnPSForceBoolCtlr::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnPSForceCtlr::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSForceBoolCtlr"));
}

//-----------------------------------------------------------------------------
// emitter controllers
//-----------------------------------------------------------------------------

void EnPSEmitterCtlr::SetEmitterName(const EnFixedString& k)
{
    m_kEmitterName = k;
    Resolve();
}

void EnPSEmitterCtlr::Resolve()
{
    m_pkEmitter = nullptr;
    u32 uIndex = 0;
    if (EnPSParticleSystem* pkSystem = CtlrSystemOf(m_pkTarget); pkSystem && m_kEmitterName.GetString())
        m_pkEmitter = pkSystem->FindEmitterByName(m_kEmitterName, uIndex);
}

void EnPSEmitterCtlr::SetTarget(EnObjectNET* pkTarget)
{
    m_pkEmitter = nullptr;
    EnSingleInterpController::SetTarget(pkTarget);
    Resolve();
}

void EnPSEmitterCtlr::PostLinkObject(EnStream& kStream)
{
    EnSingleInterpController::PostLinkObject(kStream);
    if (m_pkTarget)
        Resolve();
}

void EnPSEmitterCtlr::CopyMembers(EnPSEmitterCtlr* pkClone, EnCloningProcess& kProcess)
{
    EnSingleInterpController::CopyMembers(pkClone, kProcess);
    pkClone->m_kEmitterName = m_kEmitterName;
    pkClone->m_pkEmitter = nullptr;
}

void EnPSEmitterCtlr::ProcessClone(EnCloningProcess& kProcess)
{
    EnSingleInterpController::ProcessClone(kProcess);
    auto* pkClone = EnDynamicCast<EnPSEmitterCtlr>(kProcess.FindClone(this));
    if (!pkClone || pkClone == this)
        return;
    auto* pkEmitter = m_pkEmitter ? EnDynamicCast<EnPSEmitter>(kProcess.FindClone(m_pkEmitter)) : nullptr;
    pkClone->m_pkEmitter = pkEmitter ? pkEmitter : m_pkEmitter;
}

bool EnPSEmitterCtlr::IsRequiredTargetType(EnObjectNET* pkTarget) const
{
    return CtlrSystemOf(pkTarget) != nullptr;
}

bool EnPSEmitterCtlr::AcceptsTarget(EnObjectNET* pkTarget) const
{
    EnPSParticleSystem* pkSystem = CtlrSystemOf(pkTarget);
    if (!pkSystem || !m_kEmitterName.GetString() || !m_pkTarget)
        return false;
    u32 uIndex = 0;
    return pkSystem->FindEmitterByName(m_kEmitterName, uIndex) != nullptr;
}

void EnPSEmitterCtlr::StreamLoad(EnStream& kStream)
{
    EnSingleInterpController::StreamLoad(kStream);
    kStream.LoadSharedString(m_kEmitterName);
}

void EnPSEmitterCtlr::StreamLink(EnStream& kStream)
{
    EnSingleInterpController::StreamLink(kStream);
}

bool EnPSEmitterCtlr::RegisterStreamables(EnStream& kStream)
{
    if (!EnSingleInterpController::RegisterStreamables(kStream))
        return false;
    kStream.RegisterFixedString(m_kEmitterName);
    return true;
}

void EnPSEmitterCtlr::StreamSave(EnStream& kStream)
{
    EnSingleInterpController::StreamSave(kStream);
    kStream.SaveSharedString(m_kEmitterName);
}

bool EnPSEmitterCtlr::IsEqual(EnObject* pkOther)
{
    return EnSingleInterpController::IsEqual(pkOther) &&
           static_cast<EnPSEmitterCtlr*>(pkOther)->m_kEmitterName == m_kEmitterName;
}

void EnPSEmitterCtlr::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnSingleInterpController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSEmitterCtlr"));
    EnAppendViewerString(*pkStrings, EnViewerStringText("Emitter Name", m_kEmitterName.GetString()));
}

void EnPSEmitterFloatCtlr::Update(f32 fTime)
{
    if (!ShouldUpdate(fTime))
        return;
    f32 f = 0.0f;
    if (m_spInterpolator->Update(m_fLastScaledTime, m_pkTarget, f))
        SetTargetFloat(f);
}

bool EnPSEmitterFloatCtlr::UpdateValue(f32, f32 fValue, u16)
{
    SetTargetFloat(fValue);
    return true;
}

EnEvaluator* EnPSEmitterFloatCtlr::CreatePoseEvaluator(u16)
{
    return new EnConstFloatEvaluator(GetTargetFloat());
}

EnInterpolator* EnPSEmitterFloatCtlr::CreatePoseInterpolator(u16)
{
    return new EnFloatInterpolator(GetTargetFloat());
}

void EnPSEmitterFloatCtlr::SynchronizePoseInterpolator(EnInterpolator* pkInterpolator, u16)
{
    if (auto* pk = EnDynamicCast<EnFloatInterpolator>(pkInterpolator))
        pk->SetPoseValue(GetTargetFloat());
}

EnBlendInterpolator* EnPSEmitterFloatCtlr::CreateBlendInterpolator(u16, bool bManagerControlled,
                                                                   f32 fWeightThreshold, u8 uArraySize) const
{
    return new EnBlendFloatInterpolator(bManagerControlled, fWeightThreshold, uArraySize);
}

bool EnPSEmitterFloatCtlr::InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16) const
{
    return pkInterpolator && pkInterpolator->IsFloatValueSupported();
}

void EnPSEmitterFloatCtlr::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnPSEmitterCtlr::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSEmitterFloatCtlr"));
}

//-----------------------------------------------------------------------------
// the concrete controllers: an unresolved target, or a force of another class, changes nothing
//-----------------------------------------------------------------------------

#define EN_IMPLEMENT_PS_VALUE_CTLR(className, baseName)                                                            \
    EnObject* className::CreateObject(const char* const*, u32) { return new className; }                           \
    EnObject* className::CreateClone(EnCloningProcess& kProcess)                                                   \
    {                                                                                                              \
        auto* pk = new className;                                                                                  \
        CopyMembers(pk, kProcess);                                                                                 \
        return pk;                                                                                                 \
    }                                                                                                              \
    void className::GetViewerStrings(EnViewerStringArray* pkStrings)                                               \
    {                                                                                                              \
        baseName::GetViewerStrings(pkStrings);                                                                     \
        EnAppendViewerString(*pkStrings, EnViewerTitleString(#className));                                         \
    }

#define EN_IMPLEMENT_PS_FORCE_FLOAT_CTLR(className, forceClass, getExpr, setStmt)                                  \
    EN_IMPLEMENT_PS_VALUE_CTLR(className, EnPSForceFloatCtlr)                                                      \
    bool className::AcceptsForce(EnPSForce* pkForce) const { return EnDynamicCast<forceClass>(pkForce) != nullptr; } \
    f32 className::GetTargetFloat() const                                                                          \
    {                                                                                                              \
        auto* pk = EnDynamicCast<forceClass>(m_pkForce);                                                           \
        return pk ? (getExpr) : 0.0f;                                                                              \
    }                                                                                                              \
    void className::SetTargetFloat(f32 f)                                                                          \
    {                                                                                                              \
        if (auto* pk = EnDynamicCast<forceClass>(m_pkForce))                                                       \
            setStmt;                                                                                               \
    }

EN_IMPLEMENT_PS_FORCE_FLOAT_CTLR(EnPSGravityStrengthCtlr, EnPSGravityForce, pk->m_kData.m_fStrength,
                                 pk->m_kData.m_fStrength = f)
EN_IMPLEMENT_PS_FORCE_FLOAT_CTLR(EnPSFieldMagnitudeCtlr, EnPSFieldForce, pk->Field().m_fMagnitude,
                                 pk->Field().m_fMagnitude = f)
EN_IMPLEMENT_PS_FORCE_FLOAT_CTLR(EnPSFieldAttenuationCtlr, EnPSFieldForce, pk->Field().m_fAttenuation,
                                 pk->Field().m_fAttenuation = f)
EN_IMPLEMENT_PS_FORCE_FLOAT_CTLR(EnPSFieldMaxDistanceCtlr, EnPSFieldForce, pk->Field().m_fMaxDistance,
                                 pk->SetMaxDistance(f))
EN_IMPLEMENT_PS_FORCE_FLOAT_CTLR(EnPSAirFieldAirFrictionCtlr, EnPSAirFieldForce, pk->m_kData.m_fAirFriction,
                                 pk->SetAirFriction(f))
EN_IMPLEMENT_PS_FORCE_FLOAT_CTLR(EnPSAirFieldInheritedVelocityCtlr, EnPSAirFieldForce,
                                 pk->m_kData.m_fInheritedVelocity, pk->SetInheritedVelocity(f))
EN_IMPLEMENT_PS_FORCE_FLOAT_CTLR(EnPSAirFieldSpreadCtlr, EnPSAirFieldForce, pk->m_kData.m_fSpread,
                                 pk->SetSpread(f))

EN_IMPLEMENT_PS_VALUE_CTLR(EnPSForceActiveCtlr, EnPSForceBoolCtlr)

bool EnPSForceActiveCtlr::AcceptsForce(EnPSForce* pkForce) const
{
    return pkForce != nullptr;
}

bool EnPSForceActiveCtlr::GetTargetBool() const
{
    return m_pkForce && m_pkForce->GetActive();
}

void EnPSForceActiveCtlr::SetTargetBool(bool b)
{
    if (m_pkForce && m_pkForce->GetActive() != b)
        m_pkForce->SetActive(b);
}

#define EN_IMPLEMENT_PS_EMITTER_FLOAT_CTLR(className, member)                                                      \
    EN_IMPLEMENT_PS_VALUE_CTLR(className, EnPSEmitterFloatCtlr)                                                    \
    f32 className::GetTargetFloat() const { return m_pkEmitter ? m_pkEmitter->member : 0.0f; }                     \
    void className::SetTargetFloat(f32 f)                                                                          \
    {                                                                                                              \
        if (m_pkEmitter)                                                                                           \
            m_pkEmitter->member = f;                                                                               \
    }

EN_IMPLEMENT_PS_EMITTER_FLOAT_CTLR(EnPSEmitterSpeedCtlr, m_fSpeed)
EN_IMPLEMENT_PS_EMITTER_FLOAT_CTLR(EnPSEmitterRadiusCtlr, m_fRadius)
EN_IMPLEMENT_PS_EMITTER_FLOAT_CTLR(EnPSEmitterLifeSpanCtlr, m_fLifeSpan)
EN_IMPLEMENT_PS_EMITTER_FLOAT_CTLR(EnPSEmitterDeclinationCtlr, m_fDeclination)
EN_IMPLEMENT_PS_EMITTER_FLOAT_CTLR(EnPSEmitterDeclinationVarCtlr, m_fDeclinationVar)
EN_IMPLEMENT_PS_EMITTER_FLOAT_CTLR(EnPSEmitterPlanarAngleCtlr, m_fPlanarAngle)
EN_IMPLEMENT_PS_EMITTER_FLOAT_CTLR(EnPSEmitterPlanarAngleVarCtlr, m_fPlanarAngleVar)
EN_IMPLEMENT_PS_EMITTER_FLOAT_CTLR(EnPSEmitterRotAngleCtlr, m_fRotAngle)
EN_IMPLEMENT_PS_EMITTER_FLOAT_CTLR(EnPSEmitterRotAngleVarCtlr, m_fRotAngleVar)
EN_IMPLEMENT_PS_EMITTER_FLOAT_CTLR(EnPSEmitterRotSpeedCtlr, m_fRotSpeed)
EN_IMPLEMENT_PS_EMITTER_FLOAT_CTLR(EnPSEmitterRotSpeedVarCtlr, m_fRotSpeedVar)

#undef EN_IMPLEMENT_PS_EMITTER_FLOAT_CTLR
#undef EN_IMPLEMENT_PS_FORCE_FLOAT_CTLR
#undef EN_IMPLEMENT_PS_VALUE_CTLR

//-----------------------------------------------------------------------------
// emit-particles controller
//-----------------------------------------------------------------------------

EnObject* EnPSEmitParticlesCtlr::CreateObject(const char* const*, u32)
{
    return new EnPSEmitParticlesCtlr;
}

EnObject* EnPSEmitParticlesCtlr::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPSEmitParticlesCtlr;
    CopyMembers(pk, kProcess);
    if (m_spActive)
        pk->m_spActive = static_cast<EnInterpolator*>(m_spActive->CreateSharedClone(kProcess));
    return pk;
}

void EnPSEmitParticlesCtlr::ProcessClone(EnCloningProcess& kProcess)
{
    EnPSEmitterCtlr::ProcessClone(kProcess);
    if (m_spActive)
        m_spActive->ProcessClone(kProcess);
}

void EnPSEmitParticlesCtlr::EmitForSpan(f32 fE, f32 fN, f32 fL, f32 fS0, f32 fS1, f32 fB)
{
    EnPSParticleSystem* pkSystem = CtlrSystemOf(m_pkTarget);
    if (!pkSystem || !m_pkEmitter)
        return;
    if (!(fB > 0.0f) || !(fS1 > fS0) || !(fN > fS0) || !(fL < fS1))
        return;
    const f32 t = std::min(fS1, fN) - fS0;
    const f32 u = fS0 <= fL ? fL - fS0 : 0.0f;
    // Counts in 64 bits: a huge rate or span asks for no more than the system can hold (the rest would be dropped).
    const f64 fFirst = std::trunc(f64(fB * u));
    const f64 fAll = std::trunc(f64(fB * t));
    const f64 fRoom = f64(pkSystem->GetMaxNumParticles());
    const u32 uCount = fAll > fFirst ? u32(std::min(fAll - fFirst, fRoom)) : 0u;
    const f32 fInv = 1.0f / fB;
    m_kAges.clear();
    for (u32 k = 1; k <= uCount; ++k)
        m_kAges.push_back(t - (f32(fFirst) + f32(k)) * fInv);
    m_pkEmitter->EmitParticles(pkSystem, fE, uCount, m_kAges.empty() ? nullptr : m_kAges.data());
}

void EnPSEmitParticlesCtlr::Start(f32 fTime)
{
    m_fLastEmission = CTLR_LOWEST;
    EnPSEmitterCtlr::Start(fTime);
}

void EnPSEmitParticlesCtlr::Stop()
{
    m_fLastEmission = CTLR_LOWEST;
    EnPSEmitterCtlr::Stop();
}

void EnPSEmitParticlesCtlr::Update(f32 fTime)
{
    if (m_fLastTime != -FLT_MAX && fTime < m_fLastTime)
        m_fLastEmission = CTLR_LOWEST;
    if (!m_pkTarget || !m_pkEmitter || IsManagerControlled())
        return;
    if (SkipUpdate(fTime))
        return;
    if (!(m_uFlags & FLAG_COMPARE_SCALED))
        m_fLastScaledTime = ComputeScaledTime(fTime);
    EmitFromInterpolators();
}

void EnPSEmitParticlesCtlr::EmitFromInterpolators()
{
    if (!m_spInterpolator || !m_spActive)
        return;
    const f32 fTau = m_fLastScaledTime;
    EnFloatInterpolator* pkRate = CtlrKeyed<EnFloatInterpolator>(m_spInterpolator);
    EnBoolInterpolator* pkActive = CtlrKeyed<EnBoolInterpolator>(m_spActive);
    if (!pkRate || !pkActive)
        return;
    m_pkLastBirthRate = pkRate;
    const CtlrBoolKeys kKeys(pkActive);
    const bool bActivePosed = pkActive->GetChannelPosed(0);
    if (kKeys.m_uCount == 0 && !bActivePosed)
        return;
    EnPSParticleSystem* pkSystem = CtlrSystemOf(m_pkTarget);
    const f32 fP = pkSystem->GetLastUpdateTime() == CTLR_LOWEST ? fTau : pkSystem->GetLastUpdateTime();

    if (bActivePosed) {
        if (m_fLastEmission == CTLR_LOWEST)
            m_fLastEmission = fTau;
        bool bOn = false;
        if (!pkActive->Update(0.0f, m_pkTarget, bOn) || !bOn)
            return;
        f32 fPrev = m_fLastEmission;
        m_fLastEmission = fTau;
        if (pkRate->GetChannelPosed(0)) {
            f32 fDelta = fTau - fPrev;
            if (fTau < fPrev)
                fPrev = 0.0f, fDelta = fTau;
            EmitForSpan(fP + fDelta, fTau, fPrev, 0.0f, fTau, CtlrRateAt(pkRate, 0.0f, m_pkTarget));
            return;
        }
        f32 fK0 = 0.0f, fK1 = 0.0f;
        pkRate->GetActiveTimeRange(fK0, fK1);
        if (pkRate->GetKeyCount(0) == 0)
            return;
        f32 fExtra = 0.0f;
        if (fTau < fPrev) {
            fExtra = fK1 - fPrev;
            EmitForSpan(fP + fExtra, fK1, fPrev, fK0, fK1,
                        CtlrRateAt(pkRate, fPrev + (fK1 - fPrev) * 0.5f, m_pkTarget));
            fPrev = fK0;
        }
        const f32 fDelta = fTau - fPrev;
        EmitForSpan(fP + fDelta + fExtra, fTau, fPrev, fK0, fTau,
                    CtlrRateAt(pkRate, fPrev + fDelta * 0.5f, m_pkTarget));
        return;
    }

    const u32 n = kKeys.m_uCount;
    const bool bOn = kKeys.StepAt(fTau);
    if (m_fLastEmission == CTLR_LOWEST) {
        m_fLastEmission = fTau;
        m_bLastActive = bOn;
        return;
    }
    f32 fPrev = m_fLastEmission;
    bool bPrevOn = m_bLastActive;
    m_fLastEmission = fTau;
    m_bLastActive = bOn;
    // Each pass handles one run of on-keys; a pass per key and one for the wrap bound the loop.
    for (u32 uPass = 0; uPass < 2 * n + 2; ++uPass) {
        const bool bWrapped = fPrev > fTau;
        u32 a = n;
        if (bPrevOn) {
            a = 0;
            for (u32 i = 0; i < n; ++i)
                if (!kKeys.On(i) && kKeys.Time(i) <= fPrev)
                    a = i + 1;
            if (a >= n)
                return;
        } else {
            for (u32 i = 0; i < n && a == n; ++i)
                if (kKeys.On(i) && kKeys.Time(i) > fPrev && (bWrapped || kKeys.Time(i) <= fTau))
                    a = i;
            if (a == n) {
                if (!bWrapped)
                    return;
                for (u32 i = 0; i < n && a == n; ++i)
                    if (kKeys.On(i) && kKeys.Time(i) < fTau)
                        a = i;
                if (a == n)
                    return;
            }
        }
        u32 e = n - 1;
        for (u32 i = a; i < n; ++i)
            if (!kKeys.On(i)) {
                e = i;
                break;
            }
        const f32 fS0 = kKeys.Time(a), fS1 = kKeys.Time(e);
        f32 fN = fTau, fL = fPrev, fS1w = fS1, fB = 0.0f;
        if (bWrapped && fPrev < fS1) {
            fN = kKeys.Time(n - 1);
            fB = CtlrRateAt(pkRate, fS0 + (fS1 - fS0) * 0.5f, m_pkTarget);
        } else if (bWrapped) {
            fL = kKeys.Time(0);
            fS1w = std::min(fTau, fS1);
            fB = CtlrRateAt(pkRate, fS0 + (fS1w - fS0) * 0.5f, m_pkTarget);
        } else if (fTau > fS1) {
            fN = fS1;
            fB = CtlrRateAt(pkRate, fS0 + (fS1 - fS0) * 0.5f, m_pkTarget);
        } else {
            fB = CtlrRateAt(pkRate, fTau, m_pkTarget);
        }
        f32 fE = fP + fTau - fPrev;
        if (bWrapped)
            fE += m_fHiKeyTime - m_fLoKeyTime;
        EmitForSpan(fE, fN, fL, fS0, fS1w, fB);
        if (fTau <= fS1)
            return;
        fPrev = fN;
        bPrevOn = kKeys.StepAt(fN);
    }
}

const char* EnPSEmitParticlesCtlr::GetInterpolatorID(u16 uIndex) const
{
    return uIndex == 0 ? "BirthRate" : uIndex == 1 ? "EmitterActive" : nullptr;
}

u16 EnPSEmitParticlesCtlr::GetInterpolatorIndex(const EnFixedString& kID) const
{
    const char* pc = kID.GetString();
    if (!pc)
        return INVALID_INDEX;
    auto fnSame = [pc](const char* pcName) {
        size_t i = 0;
        for (; pc[i] && pcName[i]; ++i)
            if (std::tolower(u8(pc[i])) != std::tolower(u8(pcName[i])))
                return false;
        return pc[i] == pcName[i];
    };
    return fnSame("BirthRate") ? 0 : fnSame("EmitterActive") ? 1 : INVALID_INDEX;
}

EnInterpolator* EnPSEmitParticlesCtlr::GetInterpolator(u16 uIndex) const
{
    return uIndex == 0 ? m_spInterpolator.Get() : uIndex == 1 ? m_spActive.Get() : nullptr;
}

void EnPSEmitParticlesCtlr::SetInterpolator(EnInterpolator* pkInterpolator, u16 uIndex)
{
    if (uIndex == 0)
        m_spInterpolator = pkInterpolator;
    else if (uIndex == 1)
        m_spActive = pkInterpolator;
}

void EnPSEmitParticlesCtlr::ResetTimeExtrema()
{
    if (IsManagerControlled())
        return;
    f32 fLo = 0.0f, fHi = 0.0f;
    if (m_spInterpolator)
        m_spInterpolator->GetActiveTimeRange(fLo, fHi);
    if (m_spActive) {
        f32 fLo2 = 0.0f, fHi2 = 0.0f;
        m_spActive->GetActiveTimeRange(fLo2, fHi2);
        fLo = std::min(fLo, fLo2);
        fHi = std::max(fHi, fHi2);
    }
    SetKeyTimes(fLo, fHi);
}

void EnPSEmitParticlesCtlr::GuaranteeTimeRange(f32 fStart, f32 fEnd)
{
    if (m_spInterpolator)
        m_spInterpolator->GuaranteeTimeRange(fStart, fEnd);
    if (m_spActive)
        m_spActive->GuaranteeTimeRange(fStart, fEnd);
}

EnEvaluator* EnPSEmitParticlesCtlr::CreatePoseEvaluator(u16 uIndex)
{
    if (uIndex == 0)
        return new EnConstFloatEvaluator(0.0f);
    return uIndex == 1 ? new EnConstBoolEvaluator(0.0f) : nullptr;
}

EnInterpolator* EnPSEmitParticlesCtlr::CreatePoseInterpolator(u16 uIndex)
{
    if (uIndex == 0)
        return new EnFloatInterpolator(0.0f);
    return uIndex == 1 ? new EnBoolInterpolator(false) : nullptr;
}

EnBlendInterpolator* EnPSEmitParticlesCtlr::CreateBlendInterpolator(u16 uIndex, bool bManagerControlled,
                                                                    f32 fWeightThreshold, u8 uArraySize) const
{
    if (uIndex == 0)
        return new EnBlendFloatInterpolator(bManagerControlled, fWeightThreshold, uArraySize);
    if (uIndex == 1)
        return new EnBlendBoolInterpolator(bManagerControlled, fWeightThreshold, uArraySize);
    return nullptr;
}

bool EnPSEmitParticlesCtlr::InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16 uIndex) const
{
    if (uIndex == 0)
        return EnDynamicCast<EnFloatInterpolator>(pkInterpolator) ||
               EnDynamicCast<EnBlendFloatInterpolator>(pkInterpolator);
    if (uIndex == 1)
        return EnDynamicCast<EnBoolInterpolator>(pkInterpolator) ||
               EnDynamicCast<EnBlendBoolInterpolator>(pkInterpolator);
    return false;
}

void EnPSEmitParticlesCtlr::StreamLoad(EnStream& kStream)
{
    EnPSEmitterCtlr::StreamLoad(kStream);
    m_spActive = EnDynamicCast<EnInterpolator>(kStream.ReadLinkedObject());
}

void EnPSEmitParticlesCtlr::StreamLink(EnStream& kStream)
{
    EnPSEmitterCtlr::StreamLink(kStream);
}

bool EnPSEmitParticlesCtlr::RegisterStreamables(EnStream& kStream)
{
    if (!EnPSEmitterCtlr::RegisterStreamables(kStream))
        return false;
    if (m_spActive)
        m_spActive->RegisterStreamables(kStream);
    return true;
}

void EnPSEmitParticlesCtlr::StreamSave(EnStream& kStream)
{
    EnPSEmitterCtlr::StreamSave(kStream);
    kStream.SaveLinkID(m_spActive);
}

bool EnPSEmitParticlesCtlr::IsEqual(EnObject* pkOther)
{
    if (!EnPSEmitterCtlr::IsEqual(pkOther))
        return false;
    EnInterpolator* pkTheirs = static_cast<EnPSEmitParticlesCtlr*>(pkOther)->m_spActive;
    if (!m_spActive || !pkTheirs)
        return !m_spActive && !pkTheirs;
    return m_spActive->IsEqual(pkTheirs);
}

void EnPSEmitParticlesCtlr::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnPSEmitterCtlr::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSEmitParticlesCtlr"));
    EnAppendViewerString(*pkStrings, EnViewerStringPointer("Emitter Active Interpolator", m_spActive.Get()));
}

//-----------------------------------------------------------------------------
// reset on loop
//-----------------------------------------------------------------------------

EnObject* EnPSResetOnLoopCtlr::CreateObject(const char* const*, u32)
{
    return new EnPSResetOnLoopCtlr;
}

EnObject* EnPSResetOnLoopCtlr::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPSResetOnLoopCtlr;
    EnTimeController::CopyMembers(pk, kProcess);
    return pk;
}

bool EnPSResetOnLoopCtlr::HasRequiredTargetType() const
{
    return CtlrSystemOf(m_pkTarget) != nullptr;
}

void EnPSResetOnLoopCtlr::Update(f32 fTime)
{
    SetCycleType(LOOP);
    EnPSParticleSystem* pkSystem = CtlrSystemOf(m_pkTarget);
    if (!pkSystem || SkipUpdate(fTime))
        return;
    if (!(m_uFlags & FLAG_COMPARE_SCALED))
        m_fLastScaledTime = ComputeScaledTime(fTime);
    const f32 fNow = m_fLastScaledTime;
    if (m_fLastScaled == CTLR_LOWEST)
        m_fLastScaled = fNow;
    if (fNow < m_fLastScaled)
        pkSystem->ResetParticles();
    m_fLastScaled = fNow;
}

void EnPSResetOnLoopCtlr::StreamLoad(EnStream& kStream)
{
    EnTimeController::StreamLoad(kStream);
}

void EnPSResetOnLoopCtlr::StreamLink(EnStream& kStream)
{
    EnTimeController::StreamLink(kStream);
}

bool EnPSResetOnLoopCtlr::RegisterStreamables(EnStream& kStream)
{
    return EnTimeController::RegisterStreamables(kStream);
}

void EnPSResetOnLoopCtlr::StreamSave(EnStream& kStream)
{
    EnTimeController::StreamSave(kStream);
}

bool EnPSResetOnLoopCtlr::IsEqual(EnObject* pkOther)
{
    return EnTimeController::IsEqual(pkOther);
}

void EnPSResetOnLoopCtlr::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnTimeController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSResetOnLoopCtlr"));
}
