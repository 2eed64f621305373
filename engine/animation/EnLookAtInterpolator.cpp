// EnLookAtInterpolator: the look-at rule (parent frame, up vector, axis columns, roll), the sub-interpolators' time
// ranges and cuts, target names for copies, clones and the stream record.
#include "engine/animation/EnLookAtInterpolator.h"

#include "engine/main/EnAVObject.h"
#include "engine/main/EnAVObjectPalette.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cmath>

namespace
{
// Files before this version carry a transform after the name, read and dropped.
constexpr u32 LOOKAT_TRANSFORM_VERSION = EnStreamVersion(20, 4, 0, 13);
constexpr f32 NEAR_SQUARED = 0.001f;
} // namespace

EnObject* EnLookAtInterpolator::CreateObject(const char* const*, u32)
{
    return new EnLookAtInterpolator;
}

void EnLookAtInterpolator::SetLookAt(EnAVObject* pkTarget)
{
    m_pkLookAt = pkTarget;
    m_kLookAtName = EnFixedString();
}

bool EnLookAtInterpolator::ResolveLookAtTarget(EnAVObjectPalette* pkPalette)
{
    if (m_pkLookAt)
        return true;
    if (!pkPalette || m_kLookAtName.IsNull())
        return false;
    m_pkLookAt = pkPalette->GetAVObject(m_kLookAtName.GetString());
    return m_pkLookAt != nullptr;
}

bool EnLookAtInterpolator::StoreLookAtName()
{
    if (!m_pkLookAt)
        return false;
    if (m_pkLookAt->GetName().IsNull()) {
        m_kLookAtName = EnFixedString();
        return false;
    }
    m_kLookAtName = m_pkLookAt->GetName();
    m_pkLookAt = nullptr;
    return true;
}

bool EnLookAtInterpolator::LookAtFrame(u16 uFlags, const EnAVObject* pkDriven, const EnAVObject* pkLookAt,
                                       const EnPoint3& kPos, EnMatrix3& kM)
{
    kM = EnMatrix3::IDENTITY;
    const u16 uAxis = u16((uFlags & LOOKAT_AXIS_MASK) >> LOOKAT_AXIS_SHIFT);
    const EnPoint3 kP = pkLookAt->GetWorldTranslate();
    EnMatrix3 kR = EnMatrix3::IDENTITY;
    EnPoint3 kW = kPos;
    if (const EnNode* pkParent = pkDriven ? pkDriven->GetParent() : nullptr) {
        kR = pkParent->GetWorldRotate();
        kW = pkParent->GetWorldTranslate() + pkParent->GetWorldScale() * (kR * kPos);
    }
    EnPoint3 kD = kP - kW;
    if (kD.SqrLength() < NEAR_SQUARED)
        return false;
    kD.Normalize();
    const bool bVertical = (kD.m_fZ > 0.999f && kD.m_fZ < 1.001f) || (kD.m_fZ > -1.001f && kD.m_fZ < -0.999f);
    const EnPoint3 kUp0 = bVertical ? EnPoint3(0.0f, 1.0f, 0.0f) : EnPoint3(0.0f, 0.0f, 1.0f);
    EnPoint3 kU = kUp0 - kUp0.Dot(kD) * kD;
    kU.Normalize();
    if (!(uFlags & LOOKAT_FLIP))
        kD = -kD;
    const EnPoint3 kRight = kU.Cross(kD);
    if (uAxis == AXIS_X)
        kM.FromColumns(kD, kU, -kRight);
    else if (uAxis == AXIS_Y)
        kM.FromColumns(kRight, kD, -kU);
    else
        kM.FromColumns(kRight, kU, kD);
    kM = kR.TransposeTimes(kM);
    return true;
}

void EnLookAtInterpolator::ApplyRoll(EnMatrix3& kM, f32 fRoll)
{
    const f32 c = std::cos(fRoll), s = std::sin(fRoll);
    kM = kM * EnMatrix3(c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f);
}

void EnLookAtInterpolator::Invalidate(EnQuatTransform& kValue)
{
    m_kTransformValue = EnQuatTransform();
    kValue = m_kTransformValue;
}

bool EnLookAtInterpolator::Update(f32 fTime, EnObjectNET* pkTarget, EnQuatTransform& kValue)
{
    if (!m_pkLookAt) {
        Invalidate(kValue);
        return false;
    }
    const u16 uAxis = GetAxis();
    if (uAxis > AXIS_Z) {
        // The axis value 3 names no axis: no rotation, and the object keeps its own.
        Invalidate(kValue);
        return false;
    }
    auto* pkDriven = EnDynamicCast<EnAVObject>(static_cast<EnObject*>(pkTarget));
    EnPoint3 kPos = pkDriven ? pkDriven->GetTranslate() : EnPoint3(0.0f, 0.0f, 0.0f);
    if (EnInterpolator* pk = m_aspSub[SUB_TRANSLATE]) {
        EnPoint3 k;
        if (!pk->Update(fTime, pkTarget, k)) {
            Invalidate(kValue);
            return false;
        }
        m_kTransformValue.SetTranslate(k);
        kPos = k;
    }
    EnMatrix3 kM = EnMatrix3::IDENTITY;
    if (LookAtFrame(m_uFlags, pkDriven, m_pkLookAt, kPos, kM)) {
        if (EnInterpolator* pk = m_aspSub[SUB_ROLL]) {
            f32 fRoll = 0.0f;
            if (!pk->Update(fTime, pkTarget, fRoll)) {
                Invalidate(kValue);
                return false;
            }
            ApplyRoll(kM, fRoll);
        }
    }
    EnQuaternion kQ;
    kQ.FromRotation(kM);
    m_kTransformValue.SetRotate(kQ);
    if (EnInterpolator* pk = m_aspSub[SUB_SCALE]) {
        f32 fScale = 0.0f;
        if (!pk->Update(fTime, pkTarget, fScale)) {
            Invalidate(kValue);
            return false;
        }
        m_kTransformValue.SetScale(fScale);
    }
    kValue = m_kTransformValue;
    if (!kValue.IsTranslateValid() && !kValue.IsRotateValid() && !kValue.IsScaleValid())
        return false;
    m_fLastTime = fTime;
    return true;
}

void EnLookAtInterpolator::Collapse()
{
    for (auto& sp : m_aspSub)
        if (sp)
            sp->Collapse();
}

void EnLookAtInterpolator::GetActiveTimeRange(f32& fBegin, f32& fEnd) const
{
    fBegin = FLT_MAX, fEnd = -FLT_MAX;
    bool bChanged = false;
    for (const auto& sp : m_aspSub) {
        if (!sp)
            continue;
        f32 b = 0.0f, e = 0.0f;
        sp->GetActiveTimeRange(b, e);
        if (b == e)
            continue;
        fBegin = b < fBegin ? b : fBegin;
        fEnd = e > fEnd ? e : fEnd;
        bChanged = true;
    }
    if (!bChanged)
        fBegin = fEnd = 0.0f;
}

void EnLookAtInterpolator::GuaranteeTimeRange(f32 fStart, f32 fEnd)
{
    for (auto& sp : m_aspSub)
        if (sp)
            sp->GuaranteeTimeRange(fStart, fEnd);
}

EnPointer<EnInterpolator> EnLookAtInterpolator::GetSequenceInterpolator(f32 fStart, f32 fEnd)
{
    EnPointer<EnInterpolator> sp = EnInterpolator::GetSequenceInterpolator(fStart, fEnd);
    auto* pk = EnDynamicCast<EnLookAtInterpolator>(sp.Get());
    if (!pk)
        return sp;
    // The copy is seen through its clone: the target it names is this interpolator's.
    pk->m_pkLookAt = m_pkLookAt;
    pk->m_kLookAtName = m_kLookAtName;
    pk->StoreLookAtName();
    for (auto& spSub : pk->m_aspSub)
        if (spSub)
            spSub = spSub->GetSequenceInterpolator(fStart, fEnd);
    return sp;
}

EnObject* EnLookAtInterpolator::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnLookAtInterpolator;
    EnObject::CopyMembers(pk, kProcess);
    pk->m_fLastTime = m_fLastTime;
    pk->m_uFlags = u16(m_uFlags & (LOOKAT_FLIP | LOOKAT_AXIS_MASK));
    pk->SetLookAt(m_pkLookAt);
    pk->m_kTransformValue = m_kTransformValue;
    for (u32 i = 0; i < SUB_COUNT; ++i)
        if (m_aspSub[i])
            pk->m_aspSub[i] = static_cast<EnInterpolator*>(m_aspSub[i]->CreateClone(kProcess));
    return pk;
}

void EnLookAtInterpolator::ProcessClone(EnCloningProcess& kProcess)
{
    EnInterpolator::ProcessClone(kProcess);
    auto* pkClone = static_cast<EnLookAtInterpolator*>(kProcess.FindClone(this));
    if (!pkClone || !m_pkLookAt)
        return;
    if (EnObject* pkTargetClone = kProcess.FindClone(m_pkLookAt))
        pkClone->m_pkLookAt = static_cast<EnAVObject*>(pkTargetClone);
}

void EnLookAtInterpolator::StreamLoad(EnStream& kStream)
{
    EnInterpolator::StreamLoad(kStream);
    kStream.Read(m_uFlags);
    m_pkLookAt = EnDynamicCast<EnAVObject>(kStream.ReadLinkedObject());
    kStream.LoadFixedString(m_kLookAtName);
    if (kStream.GetFileVersion() < LOOKAT_TRANSFORM_VERSION) {
        f32 af[8];
        for (f32& f : af)
            kStream.Read(f);
    }
    for (auto& sp : m_aspSub)
        sp = EnDynamicCast<EnInterpolator>(kStream.ReadLinkedObject());
}

void EnLookAtInterpolator::StreamLink(EnStream& kStream)
{
    EnInterpolator::StreamLink(kStream);
}

bool EnLookAtInterpolator::RegisterStreamables(EnStream& kStream)
{
    if (!EnInterpolator::RegisterStreamables(kStream))
        return false;
    for (auto& sp : m_aspSub)
        if (sp)
            sp->RegisterStreamables(kStream);
    kStream.RegisterName(m_kLookAtName);
    return true;
}

void EnLookAtInterpolator::StreamSave(EnStream& kStream)
{
    EnInterpolator::StreamSave(kStream);
    kStream.Write(m_uFlags);
    kStream.SaveLinkID(m_pkLookAt);
    kStream.SaveSharedString(m_kLookAtName);
    for (auto& sp : m_aspSub)
        kStream.SaveLinkID(sp);
}

bool EnLookAtInterpolator::IsEqual(EnObject* pkOther)
{
    if (!EnInterpolator::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnLookAtInterpolator*>(pkOther);
    if (m_uFlags != pk->m_uFlags || !m_pkLookAt != !pk->m_pkLookAt)
        return false;
    if (m_pkLookAt && !m_pkLookAt->IsEqual(pk->m_pkLookAt))
        return false;
    for (u32 i = 0; i < SUB_COUNT; ++i) {
        if (!m_aspSub[i] != !pk->m_aspSub[i])
            return false;
        if (m_aspSub[i] && !m_aspSub[i]->IsEqual(pk->m_aspSub[i]))
            return false;
    }
    return true;
}

void EnLookAtInterpolator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnInterpolator::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnLookAtInterpolator"));
    EnAppendViewerString(*pkStrings, EnViewerStringPointer("m_pkLookAt", m_pkLookAt));
    EnAppendViewerString(*pkStrings, EnViewerStringPoint3("m_kTranslate", m_kTransformValue.GetTranslate()));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_kRotate", m_kTransformValue.GetRotate().m_fW));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fScale", m_kTransformValue.GetScale()));
    for (auto& sp : m_aspSub)
        if (sp)
            sp->GetViewerStrings(pkStrings);
}
