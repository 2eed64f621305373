// EnPathEvaluator: channel types, the shared fill data (a path interpolator of the same curves for the arc-length
// table and frame, the percentage search hint and the last pose), the fill, the conversion and the stream record.
#include "engine/animation/EnPathEvaluator.h"

#include "engine/animation/EnAnimationKey.h"
#include "engine/animation/EnKeyEvaluators.h"
#include "engine/animation/EnPathInterpolator.h"
#include "engine/animation/EnScratchPad.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cfloat>
#include <new>

using PathKey = EnAnimationKey;

namespace
{
struct PathFillData
{
    EnPathInterpolator* m_pkMath = nullptr; // counted by hand
    u32 m_uiLastPctIdx = 0;
    f32 m_fLastTime = -FLT_MAX;
    EnPoint3 m_kPosition{0.0f, 0.0f, 0.0f};
    EnQuaternion m_kRotation{1.0f, 0.0f, 0.0f, 0.0f};
    u8 m_ucDone = 0; // 0x80 once shut down
};

bool FillPath(f32 fTime, EnEvaluatorSPData* pkRecord)
{
    auto* f = static_cast<PathFillData*>(pkRecord->m_pvFillData);
    if (!f || !f->m_pkMath || !pkRecord->m_pvSegment)
        return false;
    EnPathInterpolator& m = *f->m_pkMath;
    EnFloatData* pkPct = m.GetPctData();
    if (fTime != f->m_fLastTime) {
        if (!pkPct || pkPct->GetNumKeys() == 0)
            return false;
        f32 p = PathKey::ValueAt(fTime, pkPct->GetKeys(), pkPct->GetKeyType(), pkPct->GetNumKeys(), f->m_uiLastPctIdx,
                                 pkPct->GetKeySize());
        if (!m.PoseAtPercentage(EnPathInterpolator::WrapPercentage(p), f->m_kPosition, f->m_kRotation))
            return false;
        f->m_fLastTime = fTime;
    }
    if (pkRecord->m_ucChannel == 0) {
        auto* s = static_cast<EnPoint3CubicSegment*>(pkRecord->m_pvSegment);
        s->m_fStartTime = fTime, s->m_fInvDeltaTime = 0.0f;
        s->m_akCoef[0] = f->m_kPosition;
        s->m_akCoef[1] = s->m_akCoef[2] = s->m_akCoef[3] = EnPoint3(0.0f, 0.0f, 0.0f);
    } else {
        auto* s = static_cast<EnRotationSlerpSegment*>(pkRecord->m_pvSegment);
        s->m_fStartTime = fTime, s->m_fInvDeltaTime = 0.0f;
        s->m_kQuat0 = s->m_kQuat1 = f->m_kRotation;
    }
    // Every new time is computed afresh.
    pkRecord->m_fStartTime = pkRecord->m_fEndTime = fTime;
    return true;
}
} // namespace

EnObject* EnPathEvaluator::CreateObject(const char* const*, u32)
{
    return new EnPathEvaluator;
}

EnPathEvaluator::EnPathEvaluator() : m_uFlags(EnPathInterpolator::FLAG_BUILD_TABLE | EnPathInterpolator::FLAG_OPEN)
{
    SetEvalChannelTypes();
}

EnPathEvaluator::EnPathEvaluator(EnPosData* pkPath, EnFloatData* pkPercentage)
    : m_uFlags(EnPathInterpolator::FLAG_BUILD_TABLE | EnPathInterpolator::FLAG_OPEN), m_spPathData(pkPath),
      m_spPctData(pkPercentage)
{
    SetEvalChannelTypes();
}

void EnPathEvaluator::SetEvalChannelTypes()
{
    const bool bKeys = m_spPathData && m_spPathData->GetNumKeys() && m_spPctData && m_spPctData->GetNumKeys();
    SetChannelType(0, bKeys ? EVAL_CHANNEL_POINT3 : EVAL_CHANNEL_NONE);
    SetChannelType(1, bKeys && (m_uFlags & EnPathInterpolator::FLAG_FOLLOW) ? EVAL_CHANNEL_ROTATION
                                                                              : EVAL_CHANNEL_NONE);
    SetChannelType(2, EVAL_CHANNEL_NONE);
    SetFlags(u8(GetFlags() | EVAL_FLAG_TRANSFORM | EVAL_FLAG_SHUTDOWN));
}

EnPointer<EnPathInterpolator> EnPathEvaluator::MakeMath() const
{
    EnPointer<EnPathInterpolator> sp = new EnPathInterpolator(m_spPathData, m_spPctData);
    sp->SetFlags(m_uFlags);
    sp->SetBank(m_iBankDir, m_fMaxBankAngle);
    sp->SetSmoothing(m_fSmoothing);
    sp->SetFollowAxis(m_uFollowAxis);
    if (m_uFlags & EnPathInterpolator::FLAG_CONSTANT_VELOCITY)
        sp->BuildArcLengthTable();
    return sp;
}

EnPointer<EnEvaluator> EnPathEvaluator::FromInterpolator(EnPathInterpolator* pk)
{
    if (!pk || !pk->GetPathData() || !pk->GetPctData())
        return nullptr;
    EnPointer<EnPathEvaluator> sp = new EnPathEvaluator(pk->GetPathData(), pk->GetPctData());
    constexpr u16 COPIED = EnPathInterpolator::FLAG_CURVE_NORMAL | EnPathInterpolator::FLAG_BANK |
                           EnPathInterpolator::FLAG_CONSTANT_VELOCITY | EnPathInterpolator::FLAG_FOLLOW |
                           EnPathInterpolator::FLAG_FLIP;
    sp->m_uFlags = u16((sp->m_uFlags & ~COPIED) | (pk->GetFlags() & COPIED));
    sp->m_iBankDir = pk->GetBankDirection();
    sp->m_fMaxBankAngle = pk->GetMaxBankAngle();
    sp->m_fSmoothing = pk->GetSmoothing();
    sp->m_uFollowAxis = pk->GetFollowAxis();
    sp->SetEvalChannelTypes();
    return EnPointer<EnEvaluator>(sp.Get());
}

bool EnPathEvaluator::UpdateChannel(f32 fTime, u32 c, EnEvaluatorSPData* pkRecord, void* pv) const
{
    return c <= 1 && EnKeyEvaluation::UpdateChannel(GetChannelType(c), fTime, pkRecord, static_cast<f32*>(pv));
}

bool EnPathEvaluator::GetChannelScratchPadInfo(u32 c, bool bForce, EnAVObjectPalette*, u32& uFillSize, bool& bShared,
                                               u32& uBlock, EnBSplineBasisData*& pkBasis) const
{
    if (c > 1 || GetChannelType(c) == EVAL_CHANNEL_NONE)
        return false;
    if (IsChannelPosed(c) && !bForce && !(GetFlags() & EVAL_FLAG_ALWAYS_UPDATE))
        return false;
    uFillSize = u32(sizeof(PathFillData));
    bShared = true;
    uBlock = c == 0 ? EnScratchPad::SCRATCH_BLOCK_POINT3_CUBIC : EnScratchPad::SCRATCH_BLOCK_ROTATION_SLERP;
    pkBasis = nullptr;
    return true;
}

bool EnPathEvaluator::InitChannelScratchPadData(u32 c, EnEvaluatorSPData* pkRecord, EnBSplineBasisData*,
                                                bool bInitShared, EnAVObjectPalette*, EnPoseBufferHandle kHandle) const
{
    if (c > 1 || !pkRecord || !pkRecord->m_pvFillData || !pkRecord->m_pvSegment ||
        GetChannelType(c) == EVAL_CHANNEL_NONE)
        return false;
    pkRecord->m_pfnFill = &FillPath;
    if (bInitShared) {
        auto* f = new (pkRecord->m_pvFillData) PathFillData;
        EnPointer<EnPathInterpolator> sp = MakeMath();
        f->m_pkMath = sp;
        f->m_pkMath->IncRefCount();
    }
    auto* h = static_cast<EnSegmentHeader*>(pkRecord->m_pvSegment);
    h->m_sLOD = pkRecord->m_sLOD;
    h->m_usOutputIndex = (GetFlags() & EVAL_FLAG_REFERENCED) ? 0xFFFF : kHandle.GetChannelIndex();
    pkRecord->m_fStartTime = FLT_MAX;
    pkRecord->m_fEndTime = -FLT_MAX;
    return true;
}

void EnPathEvaluator::ShutdownChannelScratchPadData(u32, EnEvaluatorSPData* pkRecord) const
{
    auto* f = pkRecord ? static_cast<PathFillData*>(pkRecord->m_pvFillData) : nullptr;
    if (!f || (f->m_ucDone & 0x80) || pkRecord->m_pfnFill != &FillPath)
        return;
    f->m_ucDone |= 0x80;
    if (f->m_pkMath)
        f->m_pkMath->DecRefCount();
    f->m_pkMath = nullptr;
}

void EnPathEvaluator::GetActiveTimeRange(f32& fBegin, f32& fEnd) const
{
    fBegin = fEnd = 0.0f;
    const u32 n = m_spPctData ? m_spPctData->GetNumKeys() : 0;
    if (n == 0)
        return;
    const u8* pu = reinterpret_cast<const u8*>(m_spPctData->GetKeys());
    fBegin = reinterpret_cast<const EnFloatKey*>(pu)->m_fTime;
    fEnd = reinterpret_cast<const EnFloatKey*>(pu + size_t(n - 1) * m_spPctData->GetKeySize())->m_fTime;
}

void EnPathEvaluator::GuaranteeTimeRange(f32 fStart, f32 fEnd)
{
    if (m_spPctData)
        m_spPctData->GuaranteeKeys(fStart, fEnd);
}

EnPointer<EnEvaluator> EnPathEvaluator::GetSequenceEvaluator(f32 fStart, f32 fEnd)
{
    EnPointer<EnEvaluator> sp = EnEvaluator::GetSequenceEvaluator(fStart, fEnd);
    if (auto* pk = EnDynamicCast<EnPathEvaluator>(sp.Get()); pk && m_spPctData)
        pk->SetPctData(m_spPctData->GetSegmentData(fStart, fEnd));
    return sp;
}

u32 EnPathEvaluator::GetKeyCount(u16 c) const
{
    return c == 0 ? (m_spPathData ? m_spPathData->GetNumKeys() : 0)
                  : c == 1 && m_spPctData ? m_spPctData->GetNumKeys() : 0;
}
u32 EnPathEvaluator::GetKeyType(u16 c) const
{
    return c == 0 ? (m_spPathData ? m_spPathData->GetKeyType() : 0)
                  : c == 1 && m_spPctData ? m_spPctData->GetKeyType() : 0;
}
u32 EnPathEvaluator::GetKeyContent(u16 c) const
{
    return c == 0 ? PathKey::POINT3_KEY : c == 1 ? PathKey::FLOAT_KEY : EnKeyBasedInterpolator::NO_CONTENT;
}
void* EnPathEvaluator::GetKeyArray(u16 c) const
{
    return c == 0 ? (m_spPathData ? static_cast<void*>(m_spPathData->GetKeys()) : nullptr)
                  : c == 1 && m_spPctData ? static_cast<void*>(m_spPctData->GetKeys()) : nullptr;
}
u8 EnPathEvaluator::GetKeyStride(u16 c) const
{
    return c == 0 ? (m_spPathData ? m_spPathData->GetKeySize() : 0)
                  : c == 1 && m_spPctData ? m_spPctData->GetKeySize() : 0;
}

EnObject* EnPathEvaluator::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPathEvaluator;
    CopyEvaluatorMembers(*pk, kProcess);
    pk->m_uFlags = m_uFlags, pk->m_iBankDir = m_iBankDir, pk->m_fMaxBankAngle = m_fMaxBankAngle;
    pk->m_fSmoothing = m_fSmoothing, pk->m_uFollowAxis = m_uFollowAxis;
    if (m_spPathData)
        pk->m_spPathData = static_cast<EnPosData*>(m_spPathData->CreateClone(kProcess));
    if (m_spPctData)
        pk->m_spPctData = static_cast<EnFloatData*>(m_spPctData->CreateClone(kProcess));
    return pk;
}

void EnPathEvaluator::StreamLoad(EnStream& kStream)
{
    EnKeyBasedEvaluator::StreamLoad(kStream);
    kStream.Read(m_uFlags);
    kStream.Read(m_iBankDir);
    kStream.Read(m_fMaxBankAngle);
    kStream.Read(m_fSmoothing);
    kStream.Read(m_uFollowAxis);
    m_spPathData = EnDynamicCast<EnPosData>(kStream.ReadLinkedObject());
    m_spPctData = EnDynamicCast<EnFloatData>(kStream.ReadLinkedObject());
}

void EnPathEvaluator::StreamLink(EnStream& kStream)
{
    EnKeyBasedEvaluator::StreamLink(kStream);
}

bool EnPathEvaluator::RegisterStreamables(EnStream& kStream)
{
    if (!EnKeyBasedEvaluator::RegisterStreamables(kStream))
        return false;
    if (m_spPathData)
        m_spPathData->RegisterStreamables(kStream);
    if (m_spPctData)
        m_spPctData->RegisterStreamables(kStream);
    return true;
}

void EnPathEvaluator::StreamSave(EnStream& kStream)
{
    EnKeyBasedEvaluator::StreamSave(kStream);
    kStream.Write(m_uFlags);
    kStream.Write(m_iBankDir);
    kStream.Write(m_fMaxBankAngle);
    kStream.Write(m_fSmoothing);
    kStream.Write(m_uFollowAxis);
    kStream.SaveLinkID(m_spPathData);
    kStream.SaveLinkID(m_spPctData);
}

bool EnPathEvaluator::IsEqual(EnObject* pkOther)
{
    if (!EnKeyBasedEvaluator::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnPathEvaluator*>(pkOther);
    if (!m_spPathData != !pk->m_spPathData || (m_spPathData && !m_spPathData->IsEqual(pk->m_spPathData)))
        return false;
    if (!m_spPctData != !pk->m_spPctData || (m_spPctData && !m_spPctData->IsEqual(pk->m_spPctData)))
        return false;
    return (m_uFlags & EnPathInterpolator::FLAG_MASK) == (pk->m_uFlags & EnPathInterpolator::FLAG_MASK) &&
           m_iBankDir == pk->m_iBankDir && m_fMaxBankAngle == pk->m_fMaxBankAngle &&
           m_fSmoothing == pk->m_fSmoothing && m_uFollowAxis == pk->m_uFollowAxis;
}

void EnPathEvaluator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnKeyBasedEvaluator::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPathEvaluator"));
}
