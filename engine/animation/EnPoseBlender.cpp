// EnPoseBlender: the shares of each item in the sequences' flag words, the validity-pattern memo, and the sums of
// colours, floats, points and hemisphere-aligned quaternions into the result buffer.
#include "engine/animation/EnPoseBlender.h"

#include "engine/animation/EnControllerSequence.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr u32 BLEND_VALID = EnPoseBuffer::VALID_FLAG;
constexpr u32 BLEND_VALID_EXCLUDED = EnPoseBuffer::VALID_FLAG | EnPoseBlender::EXCLUDED;
constexpr u32 BLEND_WORDS[5] = {4, 1, 1, 3, 4};
constexpr u32 BLEND_MAX_PATTERNS = 16;
} // namespace

void EnPoseBlender::Init(EnControllerManager* pkManager, EnPoseBinding* pkBinding)
{
    m_pkManager = pkManager;
    m_spBinding = pkBinding;
    m_spResult = pkBinding ? new EnPoseBuffer(pkBinding) : nullptr;
    if (pkBinding && pkBinding->GetNumTotalItems())
        BuildItemLODs();
}

void EnPoseBlender::BuildItemLODs()
{
    const u16 uItems = m_spBinding->GetNumTotalItems();
    m_kItemLODs.assign(uItems, 0);
    const u16* pusIndex = m_spBinding->GetBindInfoIndexList();
    for (u16 i = 0; i < uItems; ++i)
        m_kItemLODs[i] = pusIndex[i] < m_spBinding->GetNumBindInfos() ? m_spBinding->GetBindInfos()[pusIndex[i]].m_sLOD
                                                                      : i16(0);
}

u32 EnPoseBlender::ComputeItemWeights(u32 uCount)
{
    enum : u8
    {
        TOP,
        SECOND
    };
    u32 auConsidered[MAX_SEQUENCES];
    u8 auLevel[MAX_SEQUENCES];
    u32 uConsidered = 0, uExamined = uCount;
    bool bFirst = true, bSecond = false;
    i32 iTop = 0, iSecond = 0;
    f32 e = 0.0f, fTopSum = 0.0f, fSecondSum = 0.0f;
    u32 uTopCount = 0, uSecondCount = 0;
    for (u32 i = 0; i < uCount; ++i) {
        Record& r = m_kRecords[i];
        if (!(*r.m_puFlag & BLEND_VALID))
            continue;
        if (bFirst) {
            bFirst = false;
            iTop = r.m_iPriority;
            e = r.m_fEase;
            uTopCount = 1;
            fTopSum = r.m_fWeight;
            auLevel[uConsidered] = TOP;
        } else if (r.m_iPriority == iTop) {
            ++uTopCount;
            fTopSum += r.m_fWeight;
            auLevel[uConsidered] = TOP;
        } else if (e >= 1.0f || (bSecond && r.m_iPriority < iSecond)) {
            // Everything from here on is hidden by the levels above.
            for (u32 j = i; j < uCount; ++j)
                if (*m_kRecords[j].m_puFlag & BLEND_VALID)
                    *m_kRecords[j].m_puFlag = BLEND_VALID_EXCLUDED;
            uExamined = i;
            break;
        } else {
            bSecond = true;
            iSecond = r.m_iPriority;
            ++uSecondCount;
            fSecondSum += r.m_fWeight;
            auLevel[uConsidered] = SECOND;
        }
        *r.m_puFlag = BLEND_VALID;
        auConsidered[uConsidered++] = i;
    }
    f32 fSecondFactor = 0.0f;
    if (fSecondSum > 0.0f)
        fSecondFactor = (1.0f - e) / fSecondSum;
    else if (bSecond)
        fSecondFactor = (1.0f - e) / f32(uSecondCount);
    else
        e = 1.0f;
    const f32 fTopFactor = fTopSum > 0.0f ? e / fTopSum : e / f32(uTopCount);
    u32 uRemaining = ONE;
    for (u32 c = 0; c < uConsidered; ++c) {
        Record& r = m_kRecords[auConsidered[c]];
        const bool bTop = auLevel[c] == TOP;
        const f32 fFactor = bTop ? fTopFactor : fSecondFactor;
        const f32 fSum = bTop ? fTopSum : fSecondSum;
        u32 uShare = uRemaining;
        if (c + 1 < uConsidered) {
            const f32 f = (fSum > 0.0f ? r.m_fWeight * fFactor : fFactor) * f32(ONE);
            // Outside input may make the factor anything: a share is never negative nor above what is left.
            const u32 u = f > 0.0f ? (f < f32(ONE) ? u32(f) : ONE) : 0u;
            uShare = u < uRemaining ? u : uRemaining;
        }
        uRemaining -= uShare;
        if (uShare == 0) {
            *r.m_puFlag = BLEND_VALID_EXCLUDED;
        } else {
            *r.m_puFlag = BLEND_VALID | uShare;
            r.m_bUsed = true;
        }
    }
    return uExamined;
}

bool EnPoseBlender::Blend(EnControllerSequence* const* ppkSequences, u32 uCount, u16 usLOD, EnPoseBuffer*& pkResult,
                          EnControllerSequence*& pkControlling)
{
    pkResult = nullptr;
    pkControlling = nullptr;
    if (!m_spBinding || !ppkSequences)
        return false;
    if (uCount > MAX_SEQUENCES)
        uCount = MAX_SEQUENCES;
    const u16 uItems = m_spBinding->GetNumTotalItems();
    if (m_kItemLODs.size() != uItems)
        BuildItemLODs();
    m_kRecords.clear();
    for (u32 i = 0; i < uCount; ++i) {
        EnControllerSequence* pk = ppkSequences[i];
        EnPoseBuffer* pkBuffer = pk ? pk->GetPoseBuffer() : nullptr;
        // A sequence without a buffer as large as the binding has nothing to give.
        if (!pkBuffer || pkBuffer->GetNumTotalItems() < uItems)
            continue;
        m_kRecords.push_back({pkBuffer, pkBuffer->GetFlags(), false, pk->GetPriority(),
                              pk->GetEaseSpinner() * pk->GetTransitionSpinner() * pk->GetWeight(), pk->GetEaseSpinner(),
                              pk});
    }
    uCount = u32(m_kRecords.size());
    m_kPatterns.clear();
    for (u16 uItem = 0; uItem < uItems; ++uItem) {
        if (m_kItemLODs[uItem] < i16(usLOD)) {
            for (Record& r : m_kRecords)
                if (*r.m_puFlag & BLEND_VALID)
                    *r.m_puFlag = BLEND_VALID_EXCLUDED;
        } else {
            u32 m = 0;
            for (u32 i = 0; i < uCount; ++i)
                if (*m_kRecords[i].m_puFlag & BLEND_VALID)
                    m |= 1u << (uCount - 1 - i);
            const Pattern* pkHit = nullptr;
            for (const Pattern& p : m_kPatterns)
                if ((m & p.m_uMask) == p.m_uKey) {
                    pkHit = &p;
                    break;
                }
            if (pkHit) {
                for (u32 i = 0; i < uCount; ++i)
                    if (*m_kRecords[i].m_puFlag & BLEND_VALID) {
                        *m_kRecords[i].m_puFlag = pkHit->m_auWords[i];
                        if ((pkHit->m_auWords[i] & BLEND_VALID_EXCLUDED) == BLEND_VALID)
                            m_kRecords[i].m_bUsed = true;
                    }
            } else {
                const u32 uExamined = ComputeItemWeights(uCount);
                if (m_kPatterns.size() < BLEND_MAX_PATTERNS) {
                    Pattern p{};
                    for (u32 i = 0; i < uExamined; ++i)
                        p.m_uMask |= 1u << (uCount - 1 - i);
                    p.m_uKey = m & p.m_uMask;
                    for (u32 i = 0; i < uCount; ++i)
                        p.m_auWords[i] = i < uExamined ? *m_kRecords[i].m_puFlag : BLEND_VALID_EXCLUDED;
                    m_kPatterns.push_back(p);
                }
            }
        }
        for (Record& r : m_kRecords)
            ++r.m_puFlag;
    }
    std::vector<u32> kUsed;
    for (u32 i = 0; i < uCount; ++i)
        if (m_kRecords[i].m_bUsed)
            kUsed.push_back(i);
    if (kUsed.empty())
        return false;
    if (kUsed.size() == 1) {
        pkResult = m_kRecords[kUsed[0]].m_pkBuffer;
        pkControlling = m_kRecords[kUsed[0]].m_pkSequence;
        return true;
    }
    FillResult(kUsed);
    pkResult = m_spResult;
    return true;
}

void EnPoseBlender::FillResult(const std::vector<u32>& kUsed)
{
    EnPoseBuffer& kOut = *m_spResult;
    if (!kOut.GrowToBinding(false, false))
        kOut.InvalidateAllItems();
    for (u32 g = 0; g < EnPoseBuffer::TYPE_COUNT; ++g) {
        const u16 uStart = kOut.GetStart(g);
        for (u16 uIndex = 0; uIndex < kOut.GetCount(g); ++uIndex) {
            f32 afSum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            bool bAny = false;
            const EnPoseBuffer* pkBest = nullptr;
            f32 fBest = 0.0f;
            for (u32 i : kUsed) {
                const Record& r = m_kRecords[i];
                const u32 uWord = r.m_pkBuffer->GetFlags()[uStart + uIndex];
                if ((uWord & BLEND_VALID_EXCLUDED) != BLEND_VALID)
                    continue;
                const f32 w = f32(uWord & SHARE_MASK) * (1.0f / f32(ONE));
                if (g == 5) {
                    if (w > fBest) {
                        fBest = w;
                        pkBest = r.m_pkBuffer;
                    }
                    continue;
                }
                const f32* pf = static_cast<const f32*>(r.m_pkBuffer->GetItems(g)) + size_t(uIndex) * BLEND_WORDS[g];
                f32 fSign = 1.0f;
                // Each quaternion joins the running sum on its hemisphere.
                if (g == 4 && bAny &&
                    afSum[0] * pf[0] + afSum[1] * pf[1] + afSum[2] * pf[2] + afSum[3] * pf[3] < 0.0f)
                    fSign = -1.0f;
                for (u32 c = 0; c < BLEND_WORDS[g]; ++c)
                    afSum[c] += fSign * w * pf[c];
                bAny = true;
            }
            const EnPoseBufferHandle kHandle(u16(1u << g), uIndex);
            if (g == 5) {
                if (!pkBest)
                    continue;
                const auto* pkFrom = static_cast<const EnPoseBuffer::ReferencedItem*>(pkBest->GetItems(5)) + uIndex;
                static_cast<EnPoseBuffer::ReferencedItem*>(kOut.GetItems(5))[uIndex] = *pkFrom;
                kOut.SetValid(kHandle, true);
                continue;
            }
            if (!bAny)
                continue;
            if (g == 4) {
                const f32 fLength =
                    std::sqrt(afSum[0] * afSum[0] + afSum[1] * afSum[1] + afSum[2] * afSum[2] + afSum[3] * afSum[3]);
                if (fLength > 0.0f)
                    for (f32& f : afSum)
                        f /= fLength;
            }
            f32* pfOut = static_cast<f32*>(kOut.GetItems(g)) + size_t(uIndex) * BLEND_WORDS[g];
            std::memcpy(pfOut, afSum, BLEND_WORDS[g] * 4);
            kOut.SetValid(kHandle, true);
        }
    }
}
