// The extra-data controllers: the cached extra data of the name, the values they read and write, the pose objects
// of their value types, the floats-array controller IDs and the stream records.
#include "engine/animation/EnExtraDataControllers.h"

#include "engine/animation/EnBlendInterpolator.h"
#include "engine/animation/EnConstEvaluators.h"
#include "engine/animation/EnKeyInterpolators.h"
#include "engine/main/EnObjectNET.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cstdio>
#include <string>

//-----------------------------------------------------------------------------
// the base
//-----------------------------------------------------------------------------
void EnExtraDataController::CacheExtraData()
{
    m_spExtraData = m_pkTarget && !m_kExtraDataName.IsNull() ? m_pkTarget->GetExtraData(m_kExtraDataName) : nullptr;
}

void EnExtraDataController::SetTarget(EnObjectNET* pkTarget)
{
    m_spExtraData = nullptr;
    EnSingleInterpController::SetTarget(pkTarget);
    if (m_pkTarget)
        CacheExtraData();
}

void EnExtraDataController::PostLinkObject(EnStream& kStream)
{
    EnSingleInterpController::PostLinkObject(kStream);
    if (m_pkTarget)
        CacheExtraData();
}

bool EnExtraDataController::IsRequiredTargetType(EnObjectNET* pkTarget) const
{
    if (!pkTarget || m_kExtraDataName.IsNull())
        return false;
    for (u32 i = 0; i < pkTarget->GetExtraDataSize(); ++i)
        if (EnExtraData* pk = pkTarget->GetExtraDataAt(i); pk && pk->GetName() == m_kExtraDataName)
            return true;
    return false;
}

void EnExtraDataController::CopyMembers(EnExtraDataController* pkClone, EnCloningProcess& kProcess)
{
    EnSingleInterpController::CopyMembers(pkClone, kProcess);
    pkClone->m_kExtraDataName = m_kExtraDataName;
}

void EnExtraDataController::ProcessClone(EnCloningProcess& kProcess)
{
    EnSingleInterpController::ProcessClone(kProcess);
    auto* pkClone = static_cast<EnExtraDataController*>(kProcess.FindClone(this));
    if (pkClone && m_pkTarget && pkClone->m_pkTarget)
        pkClone->m_spExtraData = m_spExtraData ? static_cast<EnExtraData*>(kProcess.FindClone(m_spExtraData)) : nullptr;
}

void EnExtraDataController::StreamLoad(EnStream& kStream)
{
    EnSingleInterpController::StreamLoad(kStream);
    kStream.LoadFixedString(m_kExtraDataName);
}

void EnExtraDataController::StreamLink(EnStream& kStream)
{
    EnSingleInterpController::StreamLink(kStream);
}

bool EnExtraDataController::RegisterStreamables(EnStream& kStream)
{
    if (!EnSingleInterpController::RegisterStreamables(kStream))
        return false;
    kStream.RegisterFixedString(m_kExtraDataName);
    return true;
}

void EnExtraDataController::StreamSave(EnStream& kStream)
{
    EnSingleInterpController::StreamSave(kStream);
    kStream.SaveSharedString(m_kExtraDataName);
}

bool EnExtraDataController::IsEqual(EnObject* pkOther)
{
    if (!EnSingleInterpController::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnExtraDataController*>(pkOther);
    if (!m_spExtraData != !pk->m_spExtraData || (m_spExtraData && !m_spExtraData->IsEqual(pk->m_spExtraData)))
        return false;
    return m_kExtraDataName == pk->m_kExtraDataName;
}

void EnExtraDataController::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnSingleInterpController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnExtraDataController"));
    EnAppendViewerString(*pkStrings, EnViewerStringText("Extra Data Name", m_kExtraDataName.GetString()));
}

//-----------------------------------------------------------------------------
// the concrete controllers
//-----------------------------------------------------------------------------
namespace
{
// "name[index]" as the format spells it; null without a name.
void ExtraDataArrayID(EnFixedString& kID, const EnFixedString& kName, i32 iIndex)
{
    if (!kID.IsNull() || kName.IsNull())
        return;
    std::string k(std::string(kName.GetString()).size() + 15, '\0');
    std::snprintf(k.data(), k.size(), "%s[%d]", kName.GetString(), iIndex);
    kID = EnFixedString(k.c_str());
}
} // namespace

#define EN_IMPLEMENT_EXTRA_DATA_CONTROLLER(className, valueType, constEvaluator, poseInterpolator, blend, query)   \
    EnObject* className::CreateObject(const char* const*, u32) { return new className; }                            \
    EnEvaluator* className::CreatePoseEvaluator(u16) { return new constEvaluator(GetTargetValue()); }              \
    EnInterpolator* className::CreatePoseInterpolator(u16) { return new poseInterpolator(GetTargetValue()); }      \
    void className::SynchronizePoseInterpolator(EnInterpolator* pkInterpolator, u16)                               \
    {                                                                                                              \
        if (auto* pk = EnDynamicCast<poseInterpolator>(pkInterpolator))                                            \
            pk->SetPoseValue(GetTargetValue());                                                                    \
    }                                                                                                              \
    EnBlendInterpolator* className::CreateBlendInterpolator(u16, bool bManagerControlled, f32 fWeightThreshold,    \
                                                            u8 uArraySize) const                                   \
    {                                                                                                              \
        return new blend(bManagerControlled, fWeightThreshold, uArraySize);                                        \
    }                                                                                                              \
    bool className::InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16) const                           \
    {                                                                                                              \
        return pkInterpolator && pkInterpolator->query();                                                          \
    }                                                                                                              \
    void className::Update(f32 fTime)                                                                              \
    {                                                                                                              \
        if (!ShouldUpdate(fTime))                                                                                  \
            return;                                                                                                \
        valueType kValue{};                                                                                        \
        if (m_spInterpolator->Update(m_fLastScaledTime, m_pkTarget, kValue))                                       \
            UpdateValue(m_fLastScaledTime, kValue, 0);                                                             \
    }

EN_IMPLEMENT_EXTRA_DATA_CONTROLLER(EnFloatExtraDataController, f32, EnConstFloatEvaluator, EnFloatInterpolator,
                                   EnBlendFloatInterpolator, IsFloatValueSupported)
EN_IMPLEMENT_EXTRA_DATA_CONTROLLER(EnFloatsExtraDataController, f32, EnConstFloatEvaluator, EnFloatInterpolator,
                                   EnBlendFloatInterpolator, IsFloatValueSupported)
EN_IMPLEMENT_EXTRA_DATA_CONTROLLER(EnFloatsExtraDataPoint3Controller, EnPoint3, EnConstPoint3Evaluator,
                                   EnPoint3Interpolator, EnBlendPoint3Interpolator, IsPoint3ValueSupported)
EN_IMPLEMENT_EXTRA_DATA_CONTROLLER(EnColorExtraDataController, EnColorA, EnConstColorEvaluator, EnColorInterpolator,
                                   EnBlendColorInterpolator, IsColorValueSupported)
#undef EN_IMPLEMENT_EXTRA_DATA_CONTROLLER

EnObject* EnFloatExtraDataController::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnFloatExtraDataController;
    CopyMembers(pk, kProcess);
    return pk;
}

void EnFloatExtraDataController::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnExtraDataController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnFloatExtraDataController"));
}

f32 EnFloatExtraDataController::GetTargetValue() const
{
    auto* pk = EnDynamicCast<EnFloatExtraData>(m_spExtraData.Get());
    return pk ? pk->GetValue() : 0.0f;
}

bool EnFloatExtraDataController::UpdateValue(f32, f32 fValue, u16)
{
    if (auto* pk = EnDynamicCast<EnFloatExtraData>(m_spExtraData.Get()))
        pk->SetValue(fValue);
    return true;
}

EnObject* EnColorExtraDataController::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnColorExtraDataController;
    CopyMembers(pk, kProcess);
    return pk;
}

void EnColorExtraDataController::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnExtraDataController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnColorExtraDataController"));
}

EnColorA EnColorExtraDataController::GetTargetValue() const
{
    auto* pk = EnDynamicCast<EnColorExtraData>(m_spExtraData.Get());
    return pk ? pk->GetValue() : EnColorA(0.0f, 0.0f, 0.0f, 0.0f);
}

bool EnColorExtraDataController::UpdateValue(f32, const EnColorA& kValue, u16)
{
    if (auto* pk = EnDynamicCast<EnColorExtraData>(m_spExtraData.Get()))
        pk->SetValue(kValue);
    return true;
}

#define EN_IMPLEMENT_FLOATS_STREAM(className)                                                                      \
    EnObject* className::CreateClone(EnCloningProcess& kProcess)                                                   \
    {                                                                                                              \
        auto* pk = new className;                                                                                  \
        CopyMembers(pk, kProcess);                                                                                 \
        pk->m_iFloatsExtraDataIndex = m_iFloatsExtraDataIndex;                                                     \
        return pk;                                                                                                 \
    }                                                                                                              \
    const char* className::GetCtlrID()                                                                             \
    {                                                                                                              \
        ExtraDataArrayID(m_kCtlrID, m_kExtraDataName, m_iFloatsExtraDataIndex);                                    \
        return m_kCtlrID.GetString();                                                                              \
    }                                                                                                              \
    void className::StreamLoad(EnStream& kStream)                                                                  \
    {                                                                                                              \
        EnExtraDataController::StreamLoad(kStream);                                                                \
        kStream.Read(m_iFloatsExtraDataIndex);                                                                     \
    }                                                                                                              \
    void className::StreamLink(EnStream& kStream) { EnExtraDataController::StreamLink(kStream); }                  \
    bool className::RegisterStreamables(EnStream& kStream) { return EnExtraDataController::RegisterStreamables(kStream); } \
    void className::StreamSave(EnStream& kStream)                                                                  \
    {                                                                                                              \
        EnExtraDataController::StreamSave(kStream);                                                                \
        kStream.Write(m_iFloatsExtraDataIndex);                                                                    \
    }                                                                                                              \
    bool className::IsEqual(EnObject* pkOther)                                                                     \
    {                                                                                                              \
        return EnExtraDataController::IsEqual(pkOther) &&                                                          \
               static_cast<className*>(pkOther)->m_iFloatsExtraDataIndex == m_iFloatsExtraDataIndex;               \
    }                                                                                                              \
    void className::GetViewerStrings(EnViewerStringArray* pkStrings)                                               \
    {                                                                                                              \
        EnExtraDataController::GetViewerStrings(pkStrings);                                                        \
        EnAppendViewerString(*pkStrings, EnViewerTitleString(#className));                                         \
        EnAppendViewerString(*pkStrings, EnViewerStringInt("m_iFloatsExtraDataIndex", m_iFloatsExtraDataIndex));   \
    }

EN_IMPLEMENT_FLOATS_STREAM(EnFloatsExtraDataController)
EN_IMPLEMENT_FLOATS_STREAM(EnFloatsExtraDataPoint3Controller)
#undef EN_IMPLEMENT_FLOATS_STREAM

namespace
{
// The element at an index, 0 outside the array; a write outside it is ignored.
f32 FloatsElement(EnExtraData* pkData, i64 iIndex)
{
    auto* pk = EnDynamicCast<EnFloatsExtraData>(pkData);
    return pk && iIndex >= 0 && iIndex < i64(pk->GetSize()) ? pk->GetValue(u32(iIndex)) : 0.0f;
}

void SetFloatsElement(EnExtraData* pkData, i64 iIndex, f32 f)
{
    auto* pk = EnDynamicCast<EnFloatsExtraData>(pkData);
    if (pk && iIndex >= 0 && iIndex < i64(pk->GetSize()))
        pk->SetValue(u32(iIndex), f);
}
} // namespace

f32 EnFloatsExtraDataController::GetTargetValue() const
{
    return FloatsElement(m_spExtraData, m_iFloatsExtraDataIndex);
}

bool EnFloatsExtraDataController::UpdateValue(f32, f32 fValue, u16)
{
    SetFloatsElement(m_spExtraData, m_iFloatsExtraDataIndex, fValue);
    return true;
}

EnPoint3 EnFloatsExtraDataPoint3Controller::GetTargetValue() const
{
    const i64 i = m_iFloatsExtraDataIndex;
    return EnPoint3(FloatsElement(m_spExtraData, i), FloatsElement(m_spExtraData, i + 1),
                    FloatsElement(m_spExtraData, i + 2));
}

bool EnFloatsExtraDataPoint3Controller::UpdateValue(f32, const EnPoint3& kValue, u16)
{
    const i64 i = m_iFloatsExtraDataIndex;
    SetFloatsElement(m_spExtraData, i, kValue.m_fX);
    SetFloatsElement(m_spExtraData, i + 1, kValue.m_fY);
    SetFloatsElement(m_spExtraData, i + 2, kValue.m_fZ);
    return true;
}
