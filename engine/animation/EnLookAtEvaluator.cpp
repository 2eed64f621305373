// EnLookAtEvaluator: channel types from the sub-evaluators, the shared fill data holding the found objects and the
// sub-evaluators' own records and segments, the look-at fill, the conversion from an interpolator and the stream.
#include "engine/animation/EnLookAtEvaluator.h"

#include "engine/animation/EnBSplineData.h"
#include "engine/animation/EnKeyEvaluators.h"
#include "engine/animation/EnLookAtInterpolator.h"
#include "engine/animation/EnScratchPad.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnAVObjectPalette.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cfloat>
#include <new>

namespace
{
constexpr u32 LOOKAT_ALIGN = 16;
constexpr u32 LookAtAligned(u32 u)
{
    return (u + LOOKAT_ALIGN - 1) & ~(LOOKAT_ALIGN - 1);
}

// The fill data every record of one evaluator shares; each present sub-evaluator that needs a record has its fill
// data and segment after it, in sub order.
struct LookAtFillData
{
    f32 m_fLastFillTime = -FLT_MAX;
    EnPoint3 m_kTranslate{0.0f, 0.0f, 0.0f};
    f32 m_fRoll = -FLT_MAX; // -FLT_MAX: no roll
    f32 m_fScale = 1.0f;
    u16 m_uFlags = 0;
    u8 m_ucDone = 0; // 0x80 once shut down
    EnAVObject* m_pkLookAt = nullptr; // counted by hand
    EnAVObject* m_pkDriven = nullptr; // counted by hand
    EnEvaluatorSPData m_akSub[EnLookAtEvaluator::SUB_COUNT];
    bool m_abSubRecord[EnLookAtEvaluator::SUB_COUNT] = {false, false, false};
    EnBSplineBasisData* m_apkBasis[EnLookAtEvaluator::SUB_COUNT] = {nullptr, nullptr, nullptr}; // counted
};

u32 LookAtSegmentBytes(u32 uBlock)
{
    switch (uBlock) {
    case EnScratchPad::SCRATCH_BLOCK_FLOAT_CUBIC:
        return u32(sizeof(EnFloatCubicSegment));
    case EnScratchPad::SCRATCH_BLOCK_FLOAT_BSPLINE:
        return u32(sizeof(EnFloatBSplineSegment));
    case EnScratchPad::SCRATCH_BLOCK_POINT3_CUBIC:
        return u32(sizeof(EnPoint3CubicSegment));
    case EnScratchPad::SCRATCH_BLOCK_POINT3_BSPLINE:
        return u32(sizeof(EnPoint3BSplineSegment));
    default:
        return 0;
    }
}

// What a sub-evaluator's record needs; false when it needs none (posed) or is of a kind a look-at cannot hold.
bool SubRecordInfo(const EnEvaluator* pkSub, EnAVObjectPalette* pkPalette, u32& uFill, u32& uBlock,
                   EnBSplineBasisData*& pkBasis)
{
    bool bShared = false;
    uFill = 0, uBlock = 0, pkBasis = nullptr;
    return pkSub && pkSub->GetChannelScratchPadInfo(0, false, pkPalette, uFill, bShared, uBlock, pkBasis) &&
           LookAtSegmentBytes(uBlock) != 0;
}

bool NamesFound(const EnFixedString& kLookAt, const EnFixedString& kDriven, EnAVObjectPalette* pkPalette)
{
    return !kLookAt.IsNull() && !kDriven.IsNull() && pkPalette && pkPalette->GetAVObject(kLookAt.GetString()) &&
           pkPalette->GetAVObject(kDriven.GetString());
}

bool FillLookAt(f32 fTime, EnEvaluatorSPData* pkRecord)
{
    auto* f = static_cast<LookAtFillData*>(pkRecord->m_pvFillData);
    const auto* e = static_cast<const EnLookAtEvaluator*>(pkRecord->m_pkEvaluator);
    if (!f || !e || !f->m_pkLookAt || !f->m_pkDriven || !pkRecord->m_pvSegment)
        return false;
    if (fTime != f->m_fLastFillTime) {
        for (u32 i = 0; i < EnLookAtEvaluator::SUB_COUNT; ++i) {
            if (!f->m_abSubRecord[i])
                continue;
            f32 af[3] = {0.0f, 0.0f, 0.0f};
            if (!e->GetSubEvaluator(i)->UpdateChannel(fTime, 0, &f->m_akSub[i], af))
                return false;
            if (i == EnLookAtEvaluator::SUB_TRANSLATE)
                f->m_kTranslate = EnPoint3(af[0], af[1], af[2]);
            else if (i == EnLookAtEvaluator::SUB_ROLL)
                f->m_fRoll = af[0];
            else
                f->m_fScale = af[0];
        }
        if (!e->GetSubEvaluator(EnLookAtEvaluator::SUB_TRANSLATE))
            f->m_kTranslate = f->m_pkDriven->GetTranslate();
        if (!e->GetSubEvaluator(EnLookAtEvaluator::SUB_SCALE))
            f->m_fScale = f->m_pkDriven->GetScale();
        f->m_fLastFillTime = fTime;
    }
    switch (pkRecord->m_ucChannel) {
    case 0: {
        auto* s = static_cast<EnPoint3CubicSegment*>(pkRecord->m_pvSegment);
        s->m_fStartTime = fTime, s->m_fInvDeltaTime = 0.0f;
        s->m_akCoef[0] = f->m_kTranslate;
        s->m_akCoef[1] = s->m_akCoef[2] = s->m_akCoef[3] = EnPoint3(0.0f, 0.0f, 0.0f);
        break;
    }
    case 1: {
        if (((f->m_uFlags & EnLookAtInterpolator::LOOKAT_AXIS_MASK) >> EnLookAtInterpolator::LOOKAT_AXIS_SHIFT) >
            EnLookAtInterpolator::AXIS_Z)
            return false; // no axis: no rotation, the object keeps its own
        EnMatrix3 kM;
        if (EnLookAtInterpolator::LookAtFrame(f->m_uFlags, f->m_pkDriven, f->m_pkLookAt, f->m_kTranslate, kM) &&
            f->m_fRoll != -FLT_MAX)
            EnLookAtInterpolator::ApplyRoll(kM, f->m_fRoll);
        auto* s = static_cast<EnRotationSlerpSegment*>(pkRecord->m_pvSegment);
        s->m_fStartTime = fTime, s->m_fInvDeltaTime = 0.0f;
        s->m_kQuat0.FromRotation(kM);
        s->m_kQuat1 = s->m_kQuat0;
        break;
    }
    case 2: {
        auto* s = static_cast<EnFloatCubicSegment*>(pkRecord->m_pvSegment);
        s->m_fStartTime = fTime, s->m_fInvDeltaTime = 0.0f;
        s->m_afCoef[0] = f->m_fScale;
        s->m_afCoef[1] = s->m_afCoef[2] = s->m_afCoef[3] = 0.0f;
        break;
    }
    default:
        return false;
    }
    // Valid at this time only: the objects may move between updates.
    pkRecord->m_fStartTime = pkRecord->m_fEndTime = fTime;
    return true;
}
} // namespace

EnObject* EnLookAtEvaluator::CreateObject(const char* const*, u32)
{
    return new EnLookAtEvaluator;
}

EnLookAtEvaluator::EnLookAtEvaluator()
{
    SetEvalChannelTypes();
}

void EnLookAtEvaluator::SetEvalChannelTypes()
{
    const auto TypeOf = [this](u32 uSub, u8 uType) -> u8 {
        const EnEvaluator* pk = m_aspSub[uSub];
        if (!pk || pk->GetChannelType(0) == EVAL_CHANNEL_NONE)
            return EVAL_CHANNEL_NONE;
        return u8(uType | (pk->IsChannelPosed(0) ? EVAL_CHANNEL_POSED : 0));
    };
    SetChannelType(0, TypeOf(SUB_TRANSLATE, EVAL_CHANNEL_POINT3));
    SetChannelType(1, EVAL_CHANNEL_ROTATION);
    SetChannelType(2, TypeOf(SUB_SCALE, EVAL_CHANNEL_FLOAT));
    SetFlags(u8(GetFlags() | EVAL_FLAG_TRANSFORM | EVAL_FLAG_ALWAYS_UPDATE | EVAL_FLAG_SHUTDOWN));
}

void EnLookAtEvaluator::SetTranslateEvaluator(EnEvaluator* pk)
{
    m_aspSub[SUB_TRANSLATE] = pk;
    SetEvalChannelTypes();
}

void EnLookAtEvaluator::SetScaleEvaluator(EnEvaluator* pk)
{
    m_aspSub[SUB_SCALE] = pk;
    SetEvalChannelTypes();
}

EnPointer<EnEvaluator> EnLookAtEvaluator::FromInterpolator(EnLookAtInterpolator* pkInterpolator,
                                                           const EnFixedString& kDrivenName, bool bCollapse)
{
    if (!pkInterpolator)
        return nullptr;
    EnPointer<EnEvaluator> aspSub[SUB_COUNT];
    for (u32 i = 0; i < SUB_COUNT; ++i) {
        EnInterpolator* pkSub = pkInterpolator->GetSubInterpolator(i);
        if (!pkSub)
            continue;
        aspSub[i] = EnSequenceData::ConvertOlderInterpolator(pkSub, EnEvaluator::IDTag(), bCollapse);
        if (!aspSub[i])
            return nullptr;
    }
    EnPointer<EnLookAtEvaluator> sp = new EnLookAtEvaluator;
    sp->m_aspSub[SUB_ROLL] = aspSub[SUB_ROLL];
    sp->m_aspSub[SUB_TRANSLATE] = aspSub[SUB_TRANSLATE];
    sp->m_aspSub[SUB_SCALE] = aspSub[SUB_SCALE];
    sp->m_uFlags = u16(pkInterpolator->GetFlags() &
                       (EnLookAtInterpolator::LOOKAT_FLIP | EnLookAtInterpolator::LOOKAT_AXIS_MASK));
    sp->m_kLookAtObjectName = pkInterpolator->GetLookAtName();
    // A bound copy names its target through the pointer.
    if (sp->m_kLookAtObjectName.IsNull() && pkInterpolator->GetLookAt())
        sp->m_kLookAtObjectName = pkInterpolator->GetLookAt()->GetName();
    sp->m_kDrivenObjectName = kDrivenName;
    sp->SetEvalChannelTypes();
    return EnPointer<EnEvaluator>(sp.Get());
}

void EnLookAtEvaluator::Collapse()
{
    for (auto& sp : m_aspSub)
        if (sp)
            sp->Collapse();
    SetEvalChannelTypes();
}

bool EnLookAtEvaluator::GetChannelPosedValue(u32 c, void* pv) const
{
    if (!pv || (c != 0 && c != 2) || !IsChannelPosed(c))
        return false;
    const EnEvaluator* pk = m_aspSub[c == 0 ? SUB_TRANSLATE : SUB_SCALE];
    return pk && pk->GetChannelPosedValue(0, pv);
}

bool EnLookAtEvaluator::UpdateChannel(f32 fTime, u32 c, EnEvaluatorSPData* pkRecord, void* pv) const
{
    return c <= 2 && EnKeyEvaluation::UpdateChannel(GetChannelType(c), fTime, pkRecord, static_cast<f32*>(pv));
}

bool EnLookAtEvaluator::GetChannelScratchPadInfo(u32 c, bool bForce, EnAVObjectPalette* pkPalette, u32& uFillSize,
                                                 bool& bShared, u32& uBlock, EnBSplineBasisData*& pkBasis) const
{
    if (c > 2 || GetChannelType(c) == EVAL_CHANNEL_NONE)
        return false;
    if (IsChannelPosed(c) && !bForce && !(GetFlags() & EVAL_FLAG_ALWAYS_UPDATE))
        return false;
    if (!NamesFound(m_kLookAtObjectName, m_kDrivenObjectName, pkPalette))
        return false;
    uFillSize = LookAtAligned(sizeof(LookAtFillData));
    for (const auto& sp : m_aspSub) {
        u32 uSubFill = 0, uSubBlock = 0;
        EnBSplineBasisData* pkSubBasis = nullptr;
        if (SubRecordInfo(sp, pkPalette, uSubFill, uSubBlock, pkSubBasis))
            uFillSize += LookAtAligned(uSubFill) + LookAtAligned(LookAtSegmentBytes(uSubBlock));
    }
    bShared = true;
    uBlock = c == 0   ? EnScratchPad::SCRATCH_BLOCK_POINT3_CUBIC
             : c == 1 ? EnScratchPad::SCRATCH_BLOCK_ROTATION_SLERP
                      : EnScratchPad::SCRATCH_BLOCK_FLOAT_CUBIC;
    pkBasis = nullptr;
    return true;
}

bool EnLookAtEvaluator::InitChannelScratchPadData(u32 c, EnEvaluatorSPData* pkRecord, EnBSplineBasisData*,
                                                  bool bInitShared, EnAVObjectPalette* pkPalette,
                                                  EnPoseBufferHandle kHandle) const
{
    if (c > 2 || !pkRecord || !pkRecord->m_pvFillData || !pkRecord->m_pvSegment ||
        !NamesFound(m_kLookAtObjectName, m_kDrivenObjectName, pkPalette))
        return false;
    pkRecord->m_pfnFill = &FillLookAt;
    auto* f = static_cast<LookAtFillData*>(pkRecord->m_pvFillData);
    if (bInitShared) {
        f = new (pkRecord->m_pvFillData) LookAtFillData;
        f->m_uFlags = m_uFlags;
        f->m_pkLookAt = pkPalette->GetAVObject(m_kLookAtObjectName.GetString());
        f->m_pkDriven = pkPalette->GetAVObject(m_kDrivenObjectName.GetString());
        f->m_pkLookAt->IncRefCount();
        f->m_pkDriven->IncRefCount();
        f->m_kTranslate = f->m_pkDriven->GetTranslate();
        f->m_fScale = f->m_pkDriven->GetScale();
        u8* pu = static_cast<u8*>(pkRecord->m_pvFillData) + LookAtAligned(sizeof(LookAtFillData));
        for (u32 i = 0; i < SUB_COUNT; ++i) {
            EnEvaluator* pkSub = m_aspSub[i];
            u32 uSubFill = 0, uSubBlock = 0;
            EnBSplineBasisData* pkSubBasis = nullptr;
            if (!SubRecordInfo(pkSub, pkPalette, uSubFill, uSubBlock, pkSubBasis))
                continue;
            EnEvaluatorSPData& r = f->m_akSub[i];
            r.m_pkEvaluator = pkSub;
            r.m_sLOD = pkRecord->m_sLOD;
            r.m_ucChannel = 0;
            r.m_pvFillData = uSubFill ? pu : nullptr;
            pu += LookAtAligned(uSubFill);
            r.m_pvSegment = new (pu) u8[LookAtSegmentBytes(uSubBlock)]();
            pu += LookAtAligned(LookAtSegmentBytes(uSubBlock));
            if (pkSubBasis) {
                // Its own copy: the weights follow this sequence's time only.
                f->m_apkBasis[i] = static_cast<EnBSplineBasisData*>(pkSubBasis->Clone());
                if (f->m_apkBasis[i])
                    f->m_apkBasis[i]->IncRefCount();
            }
            f->m_abSubRecord[i] =
                pkSub->InitChannelScratchPadData(0, &r, f->m_apkBasis[i], true, pkPalette, EnPoseBufferHandle());
        }
        f32 af[3] = {0.0f, 0.0f, 0.0f};
        if (m_aspSub[SUB_TRANSLATE] && m_aspSub[SUB_TRANSLATE]->IsChannelPosed(0) &&
            m_aspSub[SUB_TRANSLATE]->GetChannelPosedValue(0, af))
            f->m_kTranslate = EnPoint3(af[0], af[1], af[2]);
        if (m_aspSub[SUB_ROLL] && m_aspSub[SUB_ROLL]->IsChannelPosed(0) &&
            m_aspSub[SUB_ROLL]->GetChannelPosedValue(0, af))
            f->m_fRoll = af[0];
        if (m_aspSub[SUB_SCALE] && m_aspSub[SUB_SCALE]->IsChannelPosed(0) &&
            m_aspSub[SUB_SCALE]->GetChannelPosedValue(0, af))
            f->m_fScale = af[0];
    }
    const u8 uType = GetChannelType(c);
    if (uType & EVAL_CHANNEL_POSED) {
        // A posed position or scale never changes: written once, never refilled.
        f32 af[3] = {f->m_kTranslate.m_fX, f->m_kTranslate.m_fY, f->m_kTranslate.m_fZ};
        if (c == 2)
            af[0] = f->m_fScale;
        EnKeyEvaluation::InitConstantSegment(uType, pkRecord, af, kHandle, false);
        return true;
    }
    auto* h = static_cast<EnSegmentHeader*>(pkRecord->m_pvSegment);
    h->m_sLOD = pkRecord->m_sLOD;
    h->m_usOutputIndex = kHandle.GetChannelIndex();
    pkRecord->m_fStartTime = FLT_MAX;
    pkRecord->m_fEndTime = -FLT_MAX;
    return true;
}

void EnLookAtEvaluator::ShutdownChannelScratchPadData(u32, EnEvaluatorSPData* pkRecord) const
{
    auto* f = pkRecord ? static_cast<LookAtFillData*>(pkRecord->m_pvFillData) : nullptr;
    if (!f || (f->m_ucDone & 0x80) || pkRecord->m_pfnFill != &FillLookAt)
        return;
    f->m_ucDone |= 0x80;
    for (u32 i = 0; i < SUB_COUNT; ++i) {
        EnEvaluator* pkSub = f->m_akSub[i].m_pkEvaluator;
        if (pkSub && (pkSub->GetFlags() & EVAL_FLAG_SHUTDOWN))
            pkSub->ShutdownChannelScratchPadData(0, &f->m_akSub[i]);
        f->m_akSub[i].~EnEvaluatorSPData();
        if (f->m_apkBasis[i])
            f->m_apkBasis[i]->DecRefCount();
        f->m_apkBasis[i] = nullptr;
    }
    if (f->m_pkLookAt)
        f->m_pkLookAt->DecRefCount();
    if (f->m_pkDriven)
        f->m_pkDriven->DecRefCount();
    f->m_pkLookAt = f->m_pkDriven = nullptr;
}

void EnLookAtEvaluator::GetActiveTimeRange(f32& fBegin, f32& fEnd) const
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

void EnLookAtEvaluator::GuaranteeTimeRange(f32 fStart, f32 fEnd)
{
    for (auto& sp : m_aspSub)
        if (sp)
            sp->GuaranteeTimeRange(fStart, fEnd);
}

EnPointer<EnEvaluator> EnLookAtEvaluator::GetSequenceEvaluator(f32 fStart, f32 fEnd)
{
    EnPointer<EnEvaluator> sp = EnEvaluator::GetSequenceEvaluator(fStart, fEnd);
    if (auto* pk = EnDynamicCast<EnLookAtEvaluator>(sp.Get())) {
        for (auto& spSub : pk->m_aspSub)
            if (spSub)
                spSub = spSub->GetSequenceEvaluator(fStart, fEnd);
        pk->SetEvalChannelTypes();
    }
    return sp;
}

EnObject* EnLookAtEvaluator::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnLookAtEvaluator;
    CopyEvaluatorMembers(*pk, kProcess);
    pk->m_uFlags = u16(m_uFlags & (EnLookAtInterpolator::LOOKAT_FLIP | EnLookAtInterpolator::LOOKAT_AXIS_MASK));
    pk->m_kLookAtObjectName = m_kLookAtObjectName;
    pk->m_kDrivenObjectName = m_kDrivenObjectName;
    for (u32 i = 0; i < SUB_COUNT; ++i)
        if (m_aspSub[i])
            pk->m_aspSub[i] = static_cast<EnEvaluator*>(m_aspSub[i]->CreateClone(kProcess));
    return pk;
}

void EnLookAtEvaluator::StreamLoad(EnStream& kStream)
{
    EnEvaluator::StreamLoad(kStream);
    kStream.Read(m_uFlags);
    kStream.LoadFixedString(m_kLookAtObjectName);
    kStream.LoadFixedString(m_kDrivenObjectName);
    for (auto& sp : m_aspSub)
        sp = EnDynamicCast<EnEvaluator>(kStream.ReadLinkedObject());
}

void EnLookAtEvaluator::StreamLink(EnStream& kStream)
{
    EnEvaluator::StreamLink(kStream);
}

bool EnLookAtEvaluator::RegisterStreamables(EnStream& kStream)
{
    if (!EnEvaluator::RegisterStreamables(kStream))
        return false;
    for (auto& sp : m_aspSub)
        if (sp)
            sp->RegisterStreamables(kStream);
    kStream.RegisterName(m_kLookAtObjectName);
    kStream.RegisterName(m_kDrivenObjectName);
    return true;
}

void EnLookAtEvaluator::StreamSave(EnStream& kStream)
{
    EnEvaluator::StreamSave(kStream);
    kStream.Write(m_uFlags);
    kStream.SaveSharedString(m_kLookAtObjectName);
    kStream.SaveSharedString(m_kDrivenObjectName);
    for (auto& sp : m_aspSub)
        kStream.SaveLinkID(sp);
}

bool EnLookAtEvaluator::IsEqual(EnObject* pkOther)
{
    if (!EnEvaluator::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnLookAtEvaluator*>(pkOther);
    if (m_uFlags != pk->m_uFlags || m_kLookAtObjectName != pk->m_kLookAtObjectName ||
        m_kDrivenObjectName != pk->m_kDrivenObjectName)
        return false;
    for (u32 i = 0; i < SUB_COUNT; ++i) {
        if (!m_aspSub[i] != !pk->m_aspSub[i])
            return false;
        if (m_aspSub[i] && !m_aspSub[i]->IsEqual(pk->m_aspSub[i]))
            return false;
    }
    return true;
}

void EnLookAtEvaluator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnEvaluator::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnLookAtEvaluator"));
    EnAppendViewerString(*pkStrings, EnViewerStringText("m_kLookAtObjectName", m_kLookAtObjectName.GetString()));
    EnAppendViewerString(*pkStrings, EnViewerStringText("m_kDrivenObjectName", m_kDrivenObjectName.GetString()));
    for (auto& sp : m_aspSub)
        if (sp)
            sp->GetViewerStrings(pkStrings);
}
