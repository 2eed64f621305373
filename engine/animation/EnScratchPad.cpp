// EnScratchPad: the accumulation of root motion: the start transform of one cycle and the accumulation step, which
// composes the evaluated root onto a base that grows by one start transform at each wrap.
#include "engine/animation/EnScratchPad.h"

#include "engine/animation/EnBSplineData.h"
#include "engine/animation/EnControllerManager.h"
#include "engine/animation/EnControllerSequence.h"
#include "engine/animation/EnEvaluator.h"
#include "engine/animation/EnMultiTargetPoseHandler.h"
#include "engine/animation/EnPoseBinding.h"
#include "engine/animation/EnPoseBuffer.h"
#include "engine/animation/EnSequenceData.h"

#include <new>

namespace
{
constexpr u16 ACCUM_CHANNEL_FLOAT = 4, ACCUM_CHANNEL_POINT3 = 8, ACCUM_CHANNEL_ROTATION = 16;
constexpr u32 ACCUM_GROUP_FLOAT = 2, ACCUM_GROUP_POINT3 = 3, ACCUM_GROUP_ROTATION = 4;

EnPoint3 AccumRotated(const EnMatrix3& m, const EnPoint3& k)
{
    return m * k;
}

// A part of a transform that is not set acts as the identity.
EnQuatTransform AccumIdentityParts(const EnQuatTransform& k)
{
    EnQuatTransform kOut = k;
    if (!k.IsTranslateValid())
        kOut.SetTranslate(EnPoint3(0.0f, 0.0f, 0.0f));
    if (!k.IsRotateValid())
        kOut.SetRotate(EnQuaternion());
    if (!k.IsScaleValid())
        kOut.SetScale(1.0f);
    return kOut;
}

const f32* ValidAccumItem(const EnPoseBuffer& k, u16 uChannelType)
{
    return static_cast<const f32*>(k.GetValidItem(EnPoseBufferHandle(uChannelType, 0)));
}

f32* AccumItem(EnPoseBuffer& k, u32 uGroup, u32 uWords, u16 uIndex)
{
    return static_cast<f32*>(k.GetItems(uGroup)) + size_t(uIndex) * uWords;
}
} // namespace

void EnScratchPad::SetAccumulation(EnEvaluator* pkEvaluator, EnEvaluatorSPData* pkTranslate,
                                   EnEvaluatorSPData* pkRotate, EnEvaluatorSPData* pkScale)
{
    m_pkAccumEvaluator = pkEvaluator;
    m_apkAccumRecords[ACCUM_TRANSLATE] = pkEvaluator ? pkTranslate : nullptr;
    m_apkAccumRecords[ACCUM_ROTATE] = pkEvaluator ? pkRotate : nullptr;
    m_apkAccumRecords[ACCUM_SCALE] = pkEvaluator ? pkScale : nullptr;
}

void EnScratchPad::ResetAccumulation()
{
    m_fLastAccumTime = -FLT_MAX;
    m_kLastAccumValue = EnQuatTransform();
}

void EnScratchPad::ComputeStartTransform(f32 fDuration, EnPoseBuffer& kBuffer)
{
    if (!m_pkAccumEvaluator)
        return;
    kBuffer.ValidateAccumDeltaItems();
    EnQuatTransform a, b;
    const EnEvaluator& e = *m_pkAccumEvaluator;
    if (EnEvaluatorSPData* pk = m_apkAccumRecords[ACCUM_TRANSLATE]) {
        EnPoint3 k;
        if (e.UpdateChannel(fDuration, ACCUM_TRANSLATE, pk, &k))
            a.SetTranslate(k);
        if (e.UpdateChannel(0.0f, ACCUM_TRANSLATE, pk, &k))
            b.SetTranslate(k);
    }
    if (EnEvaluatorSPData* pk = m_apkAccumRecords[ACCUM_ROTATE]) {
        EnQuaternion k;
        if (e.UpdateChannel(fDuration, ACCUM_ROTATE, pk, &k))
            a.SetRotate(k);
        if (e.UpdateChannel(0.0f, ACCUM_ROTATE, pk, &k))
            b.SetRotate(k);
    }
    if (EnEvaluatorSPData* pk = m_apkAccumRecords[ACCUM_SCALE]) {
        f32 f = 0.0f;
        if (e.UpdateChannel(fDuration, ACCUM_SCALE, pk, &f))
            a.SetScale(f);
        if (e.UpdateChannel(0.0f, ACCUM_SCALE, pk, &f))
            b.SetScale(f);
    }
    if (!b.IsTranslateValid()) {
        a.SetTranslate(EnPoint3(0.0f, 0.0f, 0.0f));
        b.SetTranslate(EnPoint3(0.0f, 0.0f, 0.0f));
    }
    if (!b.IsRotateValid()) {
        a.SetRotate(EnQuaternion());
        b.SetRotate(EnQuaternion());
    }
    if (!b.IsScaleValid()) {
        a.SetScale(1.0f);
        b.SetScale(1.0f);
    }
    EnQuatTransform c;
    b.Invert(c);
    if (a.IsRotateValid())
        c.SetTranslate(
            AccumRotated(a.GetRotate().ToRotation(), AccumRotated(c.GetRotate().ToRotation(), c.GetTranslate())));
    m_kStartTransform = a * c;
}

void EnScratchPad::UpdateAccumulation(f32 fTime, f32 fKeyTime, i16 sLOD, EnPoseBuffer& kBuffer)
{
    if (!m_pkAccumEvaluator)
        return;
    // The evaluated root: each part from item 0 where its record is fine enough for the LOD.
    bool abOutput[3] = {false, false, false};
    EnQuatTransform v;
    v.SetTranslate(EnPoint3(0.0f, 0.0f, 0.0f));
    v.SetRotate(EnQuaternion());
    v.SetScale(1.0f);
    // A buffer without the two accumulation items of a type gets nothing of it.
    const auto Takes = [&](u32 uPart, u32 uGroup) {
        return m_apkAccumRecords[uPart] && m_apkAccumRecords[uPart]->m_sLOD >= sLOD && kBuffer.GetCount(uGroup) >= 2;
    };
    if (Takes(ACCUM_TRANSLATE, ACCUM_GROUP_POINT3))
        if (const auto* pf = ValidAccumItem(kBuffer, ACCUM_CHANNEL_POINT3)) {
            v.SetTranslate(EnPoint3(pf[0], pf[1], pf[2]));
            abOutput[ACCUM_TRANSLATE] = true;
        }
    if (Takes(ACCUM_ROTATE, ACCUM_GROUP_ROTATION))
        if (const auto* pf = ValidAccumItem(kBuffer, ACCUM_CHANNEL_ROTATION)) {
            v.SetRotate(EnQuaternion(pf[0], pf[1], pf[2], pf[3]));
            abOutput[ACCUM_ROTATE] = true;
        }
    if (Takes(ACCUM_SCALE, ACCUM_GROUP_FLOAT))
        if (const auto* pf = ValidAccumItem(kBuffer, ACCUM_CHANNEL_FLOAT)) {
            v.SetScale(*pf);
            abOutput[ACCUM_SCALE] = true;
        }

    if (m_fLastAccumTime == -FLT_MAX) {
        // The first accumulated value is the identity.
        EnQuatTransform x;
        v.Invert(x);
        m_kBaseRotation = x.GetRotate().ToRotation();
        x.SetTranslate(AccumRotated(m_kBaseRotation, x.GetTranslate()));
        m_kBaseTransform = x;
    } else if (m_fLastAccumTime > fKeyTime) {
        // The key time went back: one more cycle's displacement.
        EnQuatTransform y = AccumIdentityParts(m_kStartTransform);
        y.SetTranslate(AccumRotated(m_kBaseRotation, y.GetTranslate()));
        m_kBaseTransform = m_kBaseTransform * y;
        m_kBaseRotation = m_kBaseTransform.GetRotate().ToRotation();
    }
    v.SetTranslate(AccumRotated(m_kBaseRotation, v.GetTranslate()));
    v = m_kBaseTransform * v;
    if (m_kLastAccumValue.IsAllInvalid())
        m_kLastAccumValue = v;

    // The delta in the last accumulated value's frame.
    EnQuatTransform d;
    m_kLastAccumValue.Invert(d);
    const bool bRotated = d.IsRotateValid();
    d = d * v;
    if (bRotated)
        d.SetTranslate(
            AccumRotated(EnQuaternion::Conjugate(m_kLastAccumValue.GetRotate()).ToRotation(), d.GetTranslate()));

    const bool bRepeat = fTime == m_fLastUpdateTime;
    if (abOutput[ACCUM_TRANSLATE] && v.IsTranslateValid() && d.IsTranslateValid()) {
        f32* pf0 = AccumItem(kBuffer, ACCUM_GROUP_POINT3, 3, 0);
        f32* pf1 = AccumItem(kBuffer, ACCUM_GROUP_POINT3, 3, 1);
        EnPoint3 kDelta = d.GetTranslate();
        if (bRepeat)
            kDelta = kDelta + EnPoint3(pf1[0], pf1[1], pf1[2]);
        const EnPoint3& t = v.GetTranslate();
        pf0[0] = t.m_fX, pf0[1] = t.m_fY, pf0[2] = t.m_fZ;
        pf1[0] = kDelta.m_fX, pf1[1] = kDelta.m_fY, pf1[2] = kDelta.m_fZ;
        kBuffer.SetValid(EnPoseBufferHandle(ACCUM_CHANNEL_POINT3, 1), true);
    }
    if (abOutput[ACCUM_ROTATE] && v.IsRotateValid() && d.IsRotateValid()) {
        f32* pf0 = AccumItem(kBuffer, ACCUM_GROUP_ROTATION, 4, 0);
        f32* pf1 = AccumItem(kBuffer, ACCUM_GROUP_ROTATION, 4, 1);
        EnQuaternion kDelta = d.GetRotate();
        if (bRepeat)
            kDelta = EnQuaternion::Multiply(EnQuaternion(pf1[0], pf1[1], pf1[2], pf1[3]), kDelta);
        const EnQuaternion& r = v.GetRotate();
        pf0[0] = r.m_fW, pf0[1] = r.m_fX, pf0[2] = r.m_fY, pf0[3] = r.m_fZ;
        pf1[0] = kDelta.m_fW, pf1[1] = kDelta.m_fX, pf1[2] = kDelta.m_fY, pf1[3] = kDelta.m_fZ;
        kBuffer.SetValid(EnPoseBufferHandle(ACCUM_CHANNEL_ROTATION, 1), true);
    }
    if (abOutput[ACCUM_SCALE] && v.IsScaleValid() && d.IsScaleValid()) {
        f32* pf0 = AccumItem(kBuffer, ACCUM_GROUP_FLOAT, 1, 0);
        f32* pf1 = AccumItem(kBuffer, ACCUM_GROUP_FLOAT, 1, 1);
        *pf1 = bRepeat ? *pf1 * d.GetScale() : d.GetScale();
        *pf0 = v.GetScale();
        kBuffer.SetValid(EnPoseBufferHandle(ACCUM_CHANNEL_FLOAT, 1), true);
    }
    m_fLastAccumTime = fKeyTime;
    m_kLastAccumValue = v;
}

//-----------------------------------------------------------------------------
// blocks, records and the evaluation pass
//-----------------------------------------------------------------------------

namespace
{
// Every piece of the block starts pointer-aligned.
constexpr u32 Aligned(u32 u)
{
    return (u + 7u) & ~7u;
}

// The pose buffer's type group of a segment block.
u32 GroupOfBlock(u32 uBlock)
{
    switch (uBlock) {
    case EnScratchPad::SCRATCH_BLOCK_COLOR_LINEAR:
    case EnScratchPad::SCRATCH_BLOCK_COLOR_BSPLINE:
        return 0;
    case EnScratchPad::SCRATCH_BLOCK_BOOL:
        return 1;
    case EnScratchPad::SCRATCH_BLOCK_FLOAT_CUBIC:
    case EnScratchPad::SCRATCH_BLOCK_FLOAT_BSPLINE:
        return 2;
    case EnScratchPad::SCRATCH_BLOCK_POINT3_CUBIC:
    case EnScratchPad::SCRATCH_BLOCK_POINT3_BSPLINE:
        return 3;
    default:
        return 4;
    }
}

// What one channel asked for in the counting pass.
struct ChannelAnswer
{
    bool m_bRecord = false;
    u32 m_uFillSize = 0;
    bool m_bShared = false;
    u32 m_uBlock = 0;
    EnBSplineBasisData* m_pkBasis = nullptr;
};

u32 ChannelCount(const EnEvaluator& e)
{
    return (e.GetFlags() & EnEvaluator::EVAL_FLAG_TRANSFORM) ? 3 : 1;
}

bool ChannelExists(const EnEvaluator& e, u32 c)
{
    return e.GetChannelType(c) != 0 || (e.GetFlags() & EnEvaluator::EVAL_FLAG_REFERENCED);
}

f32 Weight(const EnBSplineBasisData* pk, u32 i)
{
    return pk ? const_cast<EnBSplineBasisData*>(pk)->GetBasis().GetValue(i) : 0.0f;
}
} // namespace

u16 EnScratchPad::ItemSize(u32 uBlock)
{
    static const u16 SIZES[SCRATCH_BLOCK_COUNT] = {0,
                                                   u16(Aligned(sizeof(EnEvaluatorSPData))),
                                                   u16(Aligned(sizeof(EnBSplineBasisData*))),
                                                   u16(Aligned(sizeof(EnColorLinearSegment))),
                                                   u16(Aligned(sizeof(EnColorBSplineSegment))),
                                                   u16(Aligned(sizeof(EnBoolSegment))),
                                                   u16(Aligned(sizeof(EnFloatCubicSegment))),
                                                   u16(Aligned(sizeof(EnFloatBSplineSegment))),
                                                   u16(Aligned(sizeof(EnPoint3CubicSegment))),
                                                   u16(Aligned(sizeof(EnPoint3BSplineSegment))),
                                                   u16(Aligned(sizeof(EnRotationSlerpSegment))),
                                                   u16(Aligned(sizeof(EnRotationSquadSegment))),
                                                   u16(Aligned(sizeof(EnRotationBSplineSegment)))};
    return uBlock < SCRATCH_BLOCK_COUNT ? SIZES[uBlock] : 0;
}

void EnScratchPad::InitItemSizes()
{
    for (u32 i = 0; i < SCRATCH_BLOCK_COUNT; ++i)
        m_ausItemSizes[i] = ItemSize(i);
}

void EnScratchPad::CountBlocks(const EnSequenceData& kData, const char* pcAccumName, EnAVObjectPalette* pkPalette,
                               BlockCounts& k)
{
    k = BlockCounts();
    for (u32 i = 0; i < kData.GetEvaluatorCount(); ++i) {
        const EnEvaluator* pe = kData.GetEvaluatorAt(i);
        if (!pe)
            continue;
        const bool bForced = (pe->GetFlags() & EnEvaluator::EVAL_FLAG_TRANSFORM) && pcAccumName &&
                             pe->GetIDTag().GetString(0).GetString() == pcAccumName;
        bool bSharedReserved = false;
        for (u32 c = 0; c < ChannelCount(*pe); ++c) {
            if (!ChannelExists(*pe, c))
                continue;
            ChannelAnswer a;
            if (!pe->GetChannelScratchPadInfo(c, bForced, pkPalette, a.m_uFillSize, a.m_bShared, a.m_uBlock,
                                              a.m_pkBasis) ||
                a.m_uBlock < SCRATCH_BLOCK_COLOR_LINEAR || a.m_uBlock >= SCRATCH_BLOCK_COUNT)
                continue;
            ++k.m_auCounts[SCRATCH_BLOCK_RECORDS];
            ++k.m_auCounts[a.m_uBlock];
            if (a.m_uFillSize && !(a.m_bShared && bSharedReserved))
                k.m_uFillBytes += Aligned(a.m_uFillSize);
            bSharedReserved |= a.m_bShared && a.m_uFillSize;
            if (a.m_pkBasis) {
                bool bSeen = false;
                for (EnBSplineBasisData* pk : k.m_kBases)
                    bSeen |= pk == a.m_pkBasis;
                if (!bSeen)
                    k.m_kBases.push_back(a.m_pkBasis);
            }
        }
    }
    k.m_auCounts[SCRATCH_BLOCK_BASIS_DATA] = u32(k.m_kBases.size());
}

u32 EnScratchPad::LayoutSize(const BlockCounts& k, u32* puOffsets)
{
    u32 uOffset = Aligned(k.m_uFillBytes);
    for (u32 b = SCRATCH_BLOCK_RECORDS; b < SCRATCH_BLOCK_COUNT; ++b) {
        if (puOffsets)
            puOffsets[b] = uOffset;
        uOffset += Aligned(k.m_auCounts[b] * ItemSize(b));
    }
    return uOffset;
}

EnScratchPad::EnScratchPad(EnControllerSequence* pkSequence)
{
    InitItemSizes();
    Init(pkSequence);
}

EnScratchPad::~EnScratchPad()
{
    Shutdown();
}

EnEvaluatorSPData* EnScratchPad::GetRecord(u32 i) const
{
    if (i >= m_ausBlockCounts[SCRATCH_BLOCK_RECORDS])
        return nullptr;
    return reinterpret_cast<EnEvaluatorSPData*>(static_cast<u8*>(m_apvBlocks[SCRATCH_BLOCK_RECORDS]) +
                                                size_t(i) * m_ausItemSizes[SCRATCH_BLOCK_RECORDS]);
}

void EnScratchPad::Reinit(EnControllerSequence* pkSequence)
{
    Shutdown();
    m_fLastUpdateTime = -FLT_MAX;
    m_sLastLOD = -2;
    ResetAccumulation();
    Init(pkSequence);
}

void EnScratchPad::Shutdown()
{
    for (u32 i = 0; i < m_ausBlockCounts[SCRATCH_BLOCK_RECORDS]; ++i) {
        EnEvaluatorSPData* pk = GetRecord(i);
        if (pk->m_pkEvaluator && (pk->m_pkEvaluator->GetFlags() & EnEvaluator::EVAL_FLAG_SHUTDOWN))
            pk->m_pkEvaluator->ShutdownChannelScratchPadData(pk->m_ucChannel, pk);
        pk->~EnEvaluatorSPData();
    }
    auto** ppkBasis = static_cast<EnBSplineBasisData**>(m_apvBlocks[SCRATCH_BLOCK_BASIS_DATA]);
    for (u32 i = 0; ppkBasis && i < m_ausBlockCounts[SCRATCH_BLOCK_BASIS_DATA]; ++i)
        if (ppkBasis[i])
            ppkBasis[i]->DecRefCount();
    for (u32 i = 0; i < SCRATCH_BLOCK_COUNT; ++i) {
        m_apvBlocks[i] = nullptr;
        m_ausBlockCounts[i] = 0;
    }
    SetAccumulation(nullptr, nullptr, nullptr, nullptr);
    m_pkSequence = nullptr;
}

void EnScratchPad::Init(EnControllerSequence* pkSequence)
{
    if (m_pkSequence || m_ausBlockCounts[SCRATCH_BLOCK_RECORDS])
        Shutdown();
    m_pkSequence = pkSequence;
    EnControllerManager* pkManager = pkSequence ? pkSequence->GetOwner() : nullptr;
    EnSequenceData* pkData = pkSequence ? pkSequence->GetSequenceData() : nullptr;
    EnPoseBuffer* pkBuffer = pkSequence ? pkSequence->GetPoseBuffer() : nullptr;
    EnPoseBinding* pkBinding = pkManager ? pkManager->GetPoseBinding() : nullptr;
    if (!pkData || !pkBuffer || !pkBinding)
        return;
    EnAVObjectPalette* pkPalette = pkManager->GetObjectPalette();
    const EnFixedString& kAccumName = pkBinding->GetAccumRootName();
    const auto IsAccum = [&](const EnEvaluator& e) {
        return (e.GetFlags() & EnEvaluator::EVAL_FLAG_TRANSFORM) && kAccumName.GetString() &&
               e.GetIDTag().GetString(0).GetString() == kAccumName.GetString();
    };

    // Counting pass: records, segments per block, fill bytes (shared fill data once per evaluator) and the
    // distinct basis data; then the layout: fill data, records, basis copies, then the segment blocks in order.
    BlockCounts kCounts;
    CountBlocks(*pkData, kAccumName.GetString(), pkPalette, kCounts);
    const u32* auCounts = kCounts.m_auCounts;
    const u32 uFillBytes = kCounts.m_uFillBytes;
    const std::vector<EnBSplineBasisData*>& kBases = kCounts.m_kBases;
    const u32 uEvaluators = pkData->GetEvaluatorCount();
    u32 auOffsets[SCRATCH_BLOCK_COUNT] = {};
    const u32 uOffset = LayoutSize(kCounts, auOffsets);
    if (GetMemoryCapacity() < uOffset)
        m_kMemory.assign((uOffset + 7) / 8, 0);
    u8* pu = reinterpret_cast<u8*>(m_kMemory.data());
    for (u32 b = 0; b < SCRATCH_BLOCK_COUNT; ++b) {
        m_apvBlocks[b] = pu ? pu + auOffsets[b] : nullptr;
        m_ausBlockCounts[b] = 0;
    }
    auto** ppkBasis = static_cast<EnBSplineBasisData**>(m_apvBlocks[SCRATCH_BLOCK_BASIS_DATA]);
    for (u32 i = 0; i < kBases.size(); ++i) {
        // A copy of its own: the record's weights follow this sequence's time only.
        auto* pkCopy = static_cast<EnBSplineBasisData*>(kBases[i]->Clone());
        if (pkCopy)
            pkCopy->IncRefCount();
        ppkBasis[i] = pkCopy;
    }
    m_ausBlockCounts[SCRATCH_BLOCK_BASIS_DATA] = u16(kBases.size());

    // Assignment pass.
    pkBuffer->GrowToBinding(true, true);
    u32 uFillUsed = 0;
    EnEvaluatorSPData* apkAccum[3] = {nullptr, nullptr, nullptr};
    EnEvaluator* pkAccumEvaluator = nullptr;
    for (u32 i = 0; i < uEvaluators; ++i) {
        EnEvaluator* pe = pkData->GetEvaluatorAt(i);
        if (!pe)
            continue;
        const EnPoseBinding::BindInfo* pkInfo = pkBinding->GetBindInfo(pe->GetIDTag());
        if (!pkInfo)
            continue;
        const bool bAccum = IsAccum(*pe);
        const bool bReferenced = (pe->GetFlags() & EnEvaluator::EVAL_FLAG_REFERENCED) != 0;
        const bool bAlways = (pe->GetFlags() & EnEvaluator::EVAL_FLAG_ALWAYS_UPDATE) || bAccum;
        if (bAccum)
            pkAccumEvaluator = pe;
        // Each channel's answer first: a referenced item names the records its channels are about to get.
        ChannelAnswer aAnswers[3];
        EnEvaluatorSPData* apkRecords[3] = {nullptr, nullptr, nullptr};
        u32 uNext = m_ausBlockCounts[SCRATCH_BLOCK_RECORDS];
        for (u32 c = 0; c < ChannelCount(*pe); ++c) {
            ChannelAnswer& a = aAnswers[c];
            if (!ChannelExists(*pe, c))
                continue;
            a.m_bRecord = pe->GetChannelScratchPadInfo(c, bAccum, pkPalette, a.m_uFillSize, a.m_bShared,
                                                       a.m_uBlock, a.m_pkBasis) &&
                          a.m_uBlock >= SCRATCH_BLOCK_COLOR_LINEAR && a.m_uBlock < SCRATCH_BLOCK_COUNT &&
                          m_ausBlockCounts[a.m_uBlock] < auCounts[a.m_uBlock] && uNext < auCounts[1];
            if (a.m_bRecord)
                apkRecords[c] = reinterpret_cast<EnEvaluatorSPData*>(static_cast<u8*>(m_apvBlocks[1]) +
                                                                     size_t(uNext++) * m_ausItemSizes[1]);
        }
        void* pvShared = nullptr;
        for (u32 c = 0; c < ChannelCount(*pe); ++c) {
            if (!ChannelExists(*pe, c))
                continue;
            const u16 uType = pe->GetPoseChannelType(c);
            if (uType == EnEvaluator::POSE_CHANNEL_INVALID)
                continue;
            const EnPoseBufferHandle kHandle = pkInfo->GetPBHandle(uType);
            if (kHandle.GetChannelType() != uType)
                continue;
            if (pkBuffer->GetValidItem(kHandle) == nullptr) {
                const u32 uGroup = EnPoseBinding::TypeGroup(uType);
                if (uGroup >= EnPoseBuffer::TYPE_COUNT || kHandle.GetChannelIndex() >= pkBuffer->GetCount(uGroup))
                    continue;
                pkBuffer->SetValid(kHandle, true);
            }
            const bool bPosed = !bAlways && (bReferenced || pe->IsChannelPosed(c));
            const ChannelAnswer& a = aAnswers[c];
            if (bPosed) {
                void* pvItem = pkBuffer->GetValidItem(kHandle);
                if (bReferenced && uType == EnEvaluator::POSE_CHANNEL_REFERENCED) {
                    auto* pkItem = static_cast<EnPoseBuffer::ReferencedItem*>(pvItem);
                    pkItem->m_apvPointers[0] = pkSequence;
                    pkItem->m_apvPointers[1] = pe;
                    for (u32 k = 0; k < 3; ++k)
                        pkItem->m_apvPointers[2 + k] = apkRecords[k];
                } else if (pvItem) {
                    pe->GetChannelPosedValue(c, pvItem);
                }
            }
            if (!a.m_bRecord)
                continue;
            EnEvaluatorSPData* pkRecord = new (apkRecords[c]) EnEvaluatorSPData;
            ++m_ausBlockCounts[SCRATCH_BLOCK_RECORDS];
            pkRecord->m_pkEvaluator = pe;
            pkRecord->m_sLOD = bReferenced ? i16(-2) : pkInfo->m_sLOD;
            pkRecord->m_ucChannel = u8(c);
            pkRecord->m_ucFlags = bAlways ? EnEvaluatorSPData::FLAG_ALWAYS_UPDATE : 0;
            bool bInitShared = true;
            if (a.m_uFillSize) {
                if (a.m_bShared && pvShared) {
                    pkRecord->m_pvFillData = pvShared;
                    bInitShared = false;
                } else if (uFillUsed + Aligned(a.m_uFillSize) <= Aligned(uFillBytes)) {
                    pkRecord->m_pvFillData = static_cast<u8*>(m_apvBlocks[0]) + uFillUsed;
                    uFillUsed += Aligned(a.m_uFillSize);
                    if (a.m_bShared)
                        pvShared = pkRecord->m_pvFillData;
                }
            }
            pkRecord->m_pvSegment = static_cast<u8*>(m_apvBlocks[a.m_uBlock]) +
                                    size_t(m_ausBlockCounts[a.m_uBlock]++) * m_ausItemSizes[a.m_uBlock];
            if (bAccum)
                apkAccum[c] = pkRecord;
            EnBSplineBasisData* pkCopy = ppkBasis && m_ausBlockCounts[SCRATCH_BLOCK_BASIS_DATA] ? ppkBasis[0] : nullptr;
            for (u32 k = 0; a.m_pkBasis && k < kBases.size(); ++k)
                if (kBases[k] == a.m_pkBasis)
                    pkCopy = ppkBasis[k];
            pe->InitChannelScratchPadData(c, pkRecord, pkCopy, bInitShared, pkPalette, kHandle);
        }
    }
    if (pkAccumEvaluator) {
        SetAccumulation(pkAccumEvaluator, apkAccum[0], apkAccum[1], apkAccum[2]);
        ComputeStartTransform(pkSequence->GetDuration(), *pkBuffer);
    }
}

void EnScratchPad::Update(f32 fTime, f32 fKeyTime, i16 sLOD, EnPoseBuffer& kBuffer)
{
    const u32 uRecords = m_ausBlockCounts[SCRATCH_BLOCK_RECORDS];
    if (fTime == m_fLastUpdateTime && sLOD == m_sLastLOD) {
        kBuffer.GrowToBinding(true, true);
        EnControllerManager* pkManager = m_pkSequence ? m_pkSequence->GetOwner() : nullptr;
        const EnMultiTargetPoseHandler* pkHandler = pkManager ? pkManager->GetPoseHandler() : nullptr;
        for (u32 i = 0; !(pkHandler && pkHandler->GetLastTime() == fTime) && i < uRecords; ++i) {
            EnEvaluatorSPData* pk = GetRecord(i);
            if (!(pk->m_ucFlags & EnEvaluatorSPData::FLAG_ALWAYS_UPDATE) || pk->m_sLOD < sLOD || !pk->m_pkEvaluator)
                continue;
            const auto* pkHeader = static_cast<const EnSegmentHeader*>(pk->m_pvSegment);
            const u16 uType = pk->m_pkEvaluator->GetPoseChannelType(pk->m_ucChannel);
            void* pvItem = pkHeader ? kBuffer.GetValidItem(EnPoseBufferHandle(uType, pkHeader->m_usOutputIndex))
                                    : nullptr;
            if (pvItem)
                pk->m_pkEvaluator->UpdateChannel(fKeyTime, pk->m_ucChannel, pk, pvItem);
        }
        if (!(pkHandler && pkHandler->GetLastTime() == fTime))
            UpdateAccumulation(fTime, fKeyTime, sLOD, kBuffer);
    } else {
        for (u32 i = 0; i < uRecords; ++i) {
            EnEvaluatorSPData* pk = GetRecord(i);
            if (pk->m_sLOD < sLOD || !pk->m_pfnFill)
                continue;
            const bool bStepEnd = (pk->m_ucFlags & EnEvaluatorSPData::FLAG_STEP) && fKeyTime == pk->m_fEndTime;
            if (fKeyTime > pk->m_fEndTime || bStepEnd || fKeyTime < pk->m_fStartTime)
                pk->m_pfnFill(fKeyTime, pk);
        }
        EvaluationPass(fKeyTime, sLOD, kBuffer);
        UpdateAccumulation(fTime, fKeyTime, sLOD, kBuffer);
    }
    m_sLastLOD = sLOD;
    m_fLastUpdateTime = fTime;
}

void EnScratchPad::EvaluationPass(f32 fKeyTime, i16 sLOD, EnPoseBuffer& kBuffer)
{
    kBuffer.GrowToBinding(true, true);
    ++m_uEvaluationPasses;
    for (u32 b = SCRATCH_BLOCK_COLOR_LINEAR; b < SCRATCH_BLOCK_COUNT; ++b) {
        const u32 uGroup = GroupOfBlock(b);
        const u32 uWords = uGroup == 0 || uGroup == 4 ? 4 : uGroup == 3 ? 3 : 1;
        f32* pfItems = static_cast<f32*>(kBuffer.GetItems(uGroup));
        const u16 uItems = kBuffer.GetCount(uGroup);
        const u8* pu = static_cast<const u8*>(m_apvBlocks[b]);
        for (u32 i = 0; pu && i < m_ausBlockCounts[b]; ++i) {
            const auto* pkHeader = reinterpret_cast<const EnSegmentHeader*>(pu + size_t(i) * m_ausItemSizes[b]);
            if (pkHeader->m_sLOD < sLOD || pkHeader->m_usOutputIndex >= uItems)
                continue;
            f32* pf = pfItems + size_t(pkHeader->m_usOutputIndex) * uWords;
            switch (b) {
            case SCRATCH_BLOCK_COLOR_LINEAR: {
                const auto& s = *static_cast<const EnColorLinearSegment*>(pkHeader);
                const f32 u = (fKeyTime - s.m_fStartTime) * s.m_fInvDeltaTime;
                pf[0] = s.m_kValue0.m_fR + u * s.m_kOutTangent0.m_fR;
                pf[1] = s.m_kValue0.m_fG + u * s.m_kOutTangent0.m_fG;
                pf[2] = s.m_kValue0.m_fB + u * s.m_kOutTangent0.m_fB;
                pf[3] = s.m_kValue0.m_fA + u * s.m_kOutTangent0.m_fA;
                break;
            }
            case SCRATCH_BLOCK_COLOR_BSPLINE: {
                const auto& s = *static_cast<const EnColorBSplineSegment*>(pkHeader);
                pf[0] = pf[1] = pf[2] = pf[3] = 0.0f;
                for (u32 k = 0; k < 4; ++k) {
                    const f32 w = Weight(s.m_pkBasisData, k);
                    pf[0] += w * s.m_akSource[k].m_fR, pf[1] += w * s.m_akSource[k].m_fG;
                    pf[2] += w * s.m_akSource[k].m_fB, pf[3] += w * s.m_akSource[k].m_fA;
                }
                break;
            }
            case SCRATCH_BLOCK_BOOL:
                pf[0] = static_cast<const EnBoolSegment*>(pkHeader)->m_fValue0;
                break;
            case SCRATCH_BLOCK_FLOAT_CUBIC: {
                const auto& s = *static_cast<const EnFloatCubicSegment*>(pkHeader);
                const f32 u = (fKeyTime - s.m_fStartTime) * s.m_fInvDeltaTime;
                pf[0] = s.m_afCoef[0] + u * (s.m_afCoef[1] + u * (s.m_afCoef[2] + u * s.m_afCoef[3]));
                break;
            }
            case SCRATCH_BLOCK_FLOAT_BSPLINE: {
                const auto& s = *static_cast<const EnFloatBSplineSegment*>(pkHeader);
                pf[0] = 0.0f;
                for (u32 k = 0; k < 4; ++k)
                    pf[0] += Weight(s.m_pkBasisData, k) * s.m_afSource[k];
                break;
            }
            case SCRATCH_BLOCK_POINT3_CUBIC: {
                const auto& s = *static_cast<const EnPoint3CubicSegment*>(pkHeader);
                const f32 u = (fKeyTime - s.m_fStartTime) * s.m_fInvDeltaTime;
                const EnPoint3* a = s.m_akCoef;
                pf[0] = a[0].m_fX + u * (a[1].m_fX + u * (a[2].m_fX + u * a[3].m_fX));
                pf[1] = a[0].m_fY + u * (a[1].m_fY + u * (a[2].m_fY + u * a[3].m_fY));
                pf[2] = a[0].m_fZ + u * (a[1].m_fZ + u * (a[2].m_fZ + u * a[3].m_fZ));
                break;
            }
            case SCRATCH_BLOCK_POINT3_BSPLINE: {
                const auto& s = *static_cast<const EnPoint3BSplineSegment*>(pkHeader);
                pf[0] = pf[1] = pf[2] = 0.0f;
                for (u32 k = 0; k < 4; ++k) {
                    const f32 w = Weight(s.m_pkBasisData, k);
                    pf[0] += w * s.m_akSource[k].m_fX, pf[1] += w * s.m_akSource[k].m_fY;
                    pf[2] += w * s.m_akSource[k].m_fZ;
                }
                break;
            }
            case SCRATCH_BLOCK_ROTATION_SLERP:
            case SCRATCH_BLOCK_ROTATION_SQUAD: {
                const auto& s = *static_cast<const EnRotationSlerpSegment*>(pkHeader);
                const f32 u = (fKeyTime - s.m_fStartTime) * s.m_fInvDeltaTime;
                EnQuaternion q = s.m_kQuat0;
                if (b == SCRATCH_BLOCK_ROTATION_SQUAD) {
                    const auto& r = static_cast<const EnRotationSquadSegment&>(s);
                    q = EnQuaternion::Squad(u, s.m_kQuat0, r.m_kOutQuat0, r.m_kInQuat1, s.m_kQuat1);
                } else if (u != 0.0f) {
                    q = EnQuaternion::Slerp(u, s.m_kQuat0, s.m_kQuat1);
                }
                pf[0] = q.m_fW, pf[1] = q.m_fX, pf[2] = q.m_fY, pf[3] = q.m_fZ;
                break;
            }
            default: {
                const auto& s = *static_cast<const EnRotationBSplineSegment*>(pkHeader);
                EnQuaternion q(0.0f, 0.0f, 0.0f, 0.0f);
                for (u32 k = 0; k < 4; ++k) {
                    const f32 w = Weight(s.m_pkBasisData, k);
                    q.m_fW += w * s.m_akSource[k].m_fW, q.m_fX += w * s.m_akSource[k].m_fX;
                    q.m_fY += w * s.m_akSource[k].m_fY, q.m_fZ += w * s.m_akSource[k].m_fZ;
                }
                EnQuaternion::FastNormalize(q);
                pf[0] = q.m_fW, pf[1] = q.m_fX, pf[2] = q.m_fY, pf[3] = q.m_fZ;
                break;
            }
            }
        }
    }
}
