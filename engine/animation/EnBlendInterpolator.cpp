// EnBlendInterpolator: the entry array, priorities and normalised weights, and the six typed blends.
#include "engine/animation/EnBlendInterpolator.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace
{
constexpr f32 UNSET = -FLT_MAX;
constexpr u32 FLAGS_VERSION = EnStreamVersion(10, 1, 0, 112);
} // namespace

void EnBlendInterpolator::InterpArrayItem::Clear()
{
    m_spInterpolator = nullptr;
    m_fWeight = m_fNormalizedWeight = m_fEaseSpinner = 0.0f;
    m_cPriority = 0;
    m_fUpdateTime = UNSET;
}

EnBlendInterpolator::EnBlendInterpolator(bool bManagerControlled, f32 fWeightThreshold, u8 uArraySize)
    : m_uFlags(bManagerControlled ? MANAGER_CONTROLLED : 0), m_fWeightThreshold(fWeightThreshold)
{
    if (uArraySize) {
        m_pkInterpArray = new (std::nothrow) InterpArrayItem[uArraySize];
        m_ucArraySize = m_pkInterpArray ? uArraySize : 0;
    }
}

EnBlendInterpolator::~EnBlendInterpolator()
{
    delete[] m_pkInterpArray;
}

void EnBlendInterpolator::Dirty()
{
    m_uFlags |= WEIGHTS_DIRTY;
    m_fHighSumOfWeights = m_fNextHighSumOfWeights = m_fHighEaseSpinner = UNSET;
}

bool EnBlendInterpolator::ReallocateArrays()
{
    if (ms_ucArrayGrowBy == 0 || u32(m_ucArraySize) + ms_ucArrayGrowBy > 255)
        return false;
    const u8 uNew = u8(m_ucArraySize + ms_ucArrayGrowBy);
    InterpArrayItem* pk = new (std::nothrow) InterpArrayItem[uNew];
    if (!pk)
        return false;
    for (u8 u = 0; u < m_ucArraySize; ++u)
        pk[u] = m_pkInterpArray[u];
    delete[] m_pkInterpArray;
    m_pkInterpArray = pk;
    m_ucArraySize = uNew;
    return true;
}

u8 EnBlendInterpolator::AddInterpInfo(EnInterpolator* pkInterpolator, f32 fWeight, i8 cPriority, f32 fEaseSpinner)
{
    u8 u = 0;
    while (u < m_ucArraySize && m_pkInterpArray[u].m_spInterpolator)
        ++u;
    if (u == m_ucArraySize && !ReallocateArrays())
        return INVALID_INDEX;
    InterpArrayItem& k = m_pkInterpArray[u];
    k.m_spInterpolator = pkInterpolator;
    k.m_fWeight = fWeight;
    k.m_cPriority = cPriority;
    k.m_fEaseSpinner = fEaseSpinner;
    if (cPriority > m_cNextHighPriority) {
        if (cPriority > m_cHighPriority) {
            m_cNextHighPriority = m_cHighPriority;
            m_cHighPriority = cPriority;
        } else if (cPriority != m_cHighPriority) {
            m_cNextHighPriority = cPriority;
        }
    }
    if (m_ucInterpCount++ == 0) {
        m_ucSingleIdx = u;
        m_pkSingleInterpolator = pkInterpolator;
    } else {
        m_ucSingleIdx = INVALID_INDEX;
        m_pkSingleInterpolator = nullptr;
        m_fSingleTime = UNSET;
    }
    Dirty();
    return u;
}

void EnBlendInterpolator::ComputePriorities()
{
    m_cHighPriority = m_cNextHighPriority = -128;
    for (u8 u = 0; u < m_ucArraySize; ++u) {
        if (!m_pkInterpArray[u].m_spInterpolator)
            continue;
        const i8 c = m_pkInterpArray[u].m_cPriority;
        if (c > m_cHighPriority) {
            m_cNextHighPriority = m_cHighPriority;
            m_cHighPriority = c;
        } else if (c > m_cNextHighPriority && c != m_cHighPriority) {
            m_cNextHighPriority = c;
        }
    }
}

EnPointer<EnInterpolator> EnBlendInterpolator::RemoveInterpInfo(u8 uIndex)
{
    if (uIndex >= m_ucArraySize || !m_pkInterpArray[uIndex].m_spInterpolator)
        return nullptr;
    InterpArrayItem& k = m_pkInterpArray[uIndex];
    EnPointer<EnInterpolator> sp = k.m_spInterpolator;
    const i8 cPriority = k.m_cPriority;
    k.Clear();
    if (cPriority == m_cHighPriority || cPriority == m_cNextHighPriority)
        ComputePriorities();
    --m_ucInterpCount;
    if (m_ucInterpCount == 1) {
        u8 uSingle = INVALID_INDEX;
        if (m_ucArraySize == 2)
            uSingle = uIndex == 0 ? 1 : 0;
        else
            for (u8 u = 0; u < m_ucArraySize; ++u)
                if (m_pkInterpArray[u].m_spInterpolator)
                    uSingle = u;
        m_ucSingleIdx = uSingle;
        m_pkSingleInterpolator = m_pkInterpArray[uSingle].m_spInterpolator;
        m_fSingleTime = m_pkInterpArray[uSingle].m_fUpdateTime;
    } else if (m_ucInterpCount == 0) {
        m_ucSingleIdx = INVALID_INDEX;
        m_pkSingleInterpolator = nullptr;
        m_fSingleTime = UNSET;
    }
    Dirty();
    return sp;
}

void EnBlendInterpolator::SetWeight(u8 u, f32 f)
{
    if (u < m_ucArraySize)
        m_pkInterpArray[u].m_fWeight = f, Dirty();
}
void EnBlendInterpolator::SetPriority(u8 u, i8 c)
{
    if (u < m_ucArraySize) {
        m_pkInterpArray[u].m_cPriority = c;
        ComputePriorities();
        Dirty();
    }
}
void EnBlendInterpolator::SetEaseSpinner(u8 u, f32 f)
{
    if (u < m_ucArraySize)
        m_pkInterpArray[u].m_fEaseSpinner = f, Dirty();
}
void EnBlendInterpolator::SetUpdateTime(u8 u, f32 f)
{
    if (u < m_ucArraySize)
        m_pkInterpArray[u].m_fUpdateTime = f;
    if (u == m_ucSingleIdx)
        m_fSingleTime = f;
}
void EnBlendInterpolator::SetOnlyUseHighestWeight(bool b)
{
    m_uFlags = u8(b ? m_uFlags | ONLY_HIGHEST : m_uFlags & ~ONLY_HIGHEST);
    Dirty();
}

void EnBlendInterpolator::ComputeNormalizedWeights()
{
    if (!(m_uFlags & WEIGHTS_DIRTY))
        return;
    m_uFlags &= u8(~WEIGHTS_DIRTY);
    if (m_ucInterpCount == 1) {
        m_pkInterpArray[m_ucSingleIdx].m_fNormalizedWeight = 1.0f;
        return;
    }
    if (m_ucInterpCount == 2) {
        InterpArrayItem* apk[2] = {nullptr, nullptr};
        for (u8 u = 0, n = 0; u < m_ucArraySize && n < 2; ++u)
            if (m_pkInterpArray[u].m_spInterpolator)
                apk[n++] = &m_pkInterpArray[u];
        InterpArrayItem &P = *apk[0], &Q = *apk[1];
        const f32 p = P.m_fWeight * P.m_fEaseSpinner, q = Q.m_fWeight * Q.m_fEaseSpinner;
        if (p == 0.0f && q == 0.0f) {
            P.m_fNormalizedWeight = Q.m_fNormalizedWeight = 0.0f;
            return;
        }
        if (P.m_cPriority > Q.m_cPriority) {
            if (P.m_fEaseSpinner == 1.0f) {
                P.m_fNormalizedWeight = 1.0f, Q.m_fNormalizedWeight = 0.0f;
            } else {
                const f32 D = p * P.m_fEaseSpinner + q * (1.0f - P.m_fEaseSpinner);
                P.m_fNormalizedWeight = p * P.m_fEaseSpinner / D;
                Q.m_fNormalizedWeight = q * (1.0f - P.m_fEaseSpinner) / D;
            }
        } else if (Q.m_cPriority > P.m_cPriority) {
            if (Q.m_fEaseSpinner == 1.0f) {
                P.m_fNormalizedWeight = 0.0f, Q.m_fNormalizedWeight = 1.0f;
            } else {
                const f32 D = p * (1.0f - Q.m_fEaseSpinner) + q * Q.m_fEaseSpinner;
                P.m_fNormalizedWeight = p * (1.0f - Q.m_fEaseSpinner) / D;
                Q.m_fNormalizedWeight = q * Q.m_fEaseSpinner / D;
            }
        } else {
            P.m_fNormalizedWeight = p / (p + q);
            Q.m_fNormalizedWeight = q / (p + q);
        }
        if (m_uFlags & ONLY_HIGHEST) {
            const bool bP = P.m_fNormalizedWeight >= Q.m_fNormalizedWeight;
            P.m_fNormalizedWeight = bP ? 1.0f : 0.0f;
            Q.m_fNormalizedWeight = bP ? 0.0f : 1.0f;
        } else if (m_fWeightThreshold > 0.0f) {
            if (P.m_fNormalizedWeight < m_fWeightThreshold)
                P.m_fNormalizedWeight = 0.0f, Q.m_fNormalizedWeight = 1.0f;
            if (Q.m_fNormalizedWeight < m_fWeightThreshold)
                Q.m_fNormalizedWeight = 0.0f, P.m_fNormalizedWeight = 1.0f;
        }
        return;
    }
    if (m_ucInterpCount < 3)
        return;
    if (m_fHighSumOfWeights == UNSET) {
        m_fHighSumOfWeights = m_fNextHighSumOfWeights = 0.0f;
        m_fHighEaseSpinner = 0.0f;
        for (u8 u = 0; u < m_ucArraySize; ++u) {
            const InterpArrayItem& k = m_pkInterpArray[u];
            if (!k.m_spInterpolator)
                continue;
            if (k.m_cPriority == m_cHighPriority) {
                m_fHighSumOfWeights += k.m_fWeight * k.m_fEaseSpinner;
                m_fHighEaseSpinner = k.m_fEaseSpinner > m_fHighEaseSpinner ? k.m_fEaseSpinner : m_fHighEaseSpinner;
            } else if (k.m_cPriority == m_cNextHighPriority) {
                m_fNextHighSumOfWeights += k.m_fWeight * k.m_fEaseSpinner;
            }
        }
    }
    const f32 E = m_fHighEaseSpinner;
    const f32 D = m_fNextHighSumOfWeights * (1.0f - E) + E * m_fHighSumOfWeights;
    const f32 K = D > 0.0f ? 1.0f / D : 0.0f;
    f32 fSum = 0.0f;
    for (u8 u = 0; u < m_ucArraySize; ++u) {
        InterpArrayItem& k = m_pkInterpArray[u];
        if (!k.m_spInterpolator)
            continue;
        if (k.m_cPriority == m_cHighPriority)
            k.m_fNormalizedWeight = k.m_fEaseSpinner * k.m_fWeight * E * K;
        else if (k.m_cPriority == m_cNextHighPriority)
            k.m_fNormalizedWeight = (1.0f - E) * k.m_fWeight * k.m_fEaseSpinner * K;
        else
            k.m_fNormalizedWeight = 0.0f;
        if (m_fWeightThreshold > 0.0f && k.m_fNormalizedWeight < m_fWeightThreshold)
            k.m_fNormalizedWeight = 0.0f;
        fSum += k.m_fNormalizedWeight;
    }
    if (m_fWeightThreshold > 0.0f && fSum != 1.0f) {
        const f32 fScale = fSum != 0.0f ? 1.0f / fSum : 0.0f;
        for (u8 u = 0; u < m_ucArraySize; ++u)
            m_pkInterpArray[u].m_fNormalizedWeight *= fScale;
    }
    if (m_uFlags & ONLY_HIGHEST) {
        const u8 uBest = GetHighestWeightedIndex();
        for (u8 u = 0; u < m_ucArraySize; ++u)
            if (m_pkInterpArray[u].m_spInterpolator)
                m_pkInterpArray[u].m_fNormalizedWeight = u == uBest ? 1.0f : 0.0f;
    }
}

u8 EnBlendInterpolator::GetHighestWeightedIndex() const
{
    if (m_ucInterpCount == 1)
        return m_ucSingleIdx;
    u8 uBest = INVALID_INDEX;
    f32 fBest = 0.0f;
    for (u8 u = 0; u < m_ucArraySize; ++u)
        if (m_pkInterpArray[u].m_spInterpolator && m_pkInterpArray[u].m_fNormalizedWeight > fBest)
            fBest = m_pkInterpArray[u].m_fNormalizedWeight, uBest = u;
    return uBest;
}

bool EnBlendInterpolator::SingleTime(f32 fTime, f32& fAt) const
{
    fAt = GetManagerControlled() ? m_fSingleTime : fTime;
    return fAt != UNSET && m_pkSingleInterpolator;
}

void EnBlendInterpolator::Collapse()
{
    if (m_ucInterpCount == 1 && m_pkSingleInterpolator) {
        m_pkSingleInterpolator->Collapse();
        return;
    }
    for (u8 u = 0; u < m_ucArraySize; ++u)
        if (m_pkInterpArray[u].m_spInterpolator)
            m_pkInterpArray[u].m_spInterpolator->Collapse();
}

void EnBlendInterpolator::GuaranteeTimeRange(f32 fStart, f32 fEnd)
{
    if (m_ucInterpCount == 1 && m_pkSingleInterpolator) {
        m_pkSingleInterpolator->GuaranteeTimeRange(fStart, fEnd);
        return;
    }
    for (u8 u = 0; u < m_ucArraySize; ++u)
        if (m_pkInterpArray[u].m_spInterpolator)
            m_pkInterpArray[u].m_spInterpolator->GuaranteeTimeRange(fStart, fEnd);
}

void EnBlendInterpolator::StreamLoad(EnStream& kStream)
{
    EnInterpolator::StreamLoad(kStream);
    if (kStream.GetFileVersion() >= FLAGS_VERSION) {
        kStream.Read(m_uFlags);
        m_uFlags &= u8(~WEIGHTS_DIRTY);
    }
    u8 uSize = 0;
    kStream.Read(uSize);
    delete[] m_pkInterpArray;
    m_pkInterpArray = uSize ? new (std::nothrow) InterpArrayItem[uSize] : nullptr;
    m_ucArraySize = m_pkInterpArray ? uSize : 0;
    kStream.Read(m_fWeightThreshold);
    if (GetManagerControlled())
        return;
    kStream.Read(m_ucInterpCount);
    kStream.Read(m_ucSingleIdx);
    kStream.Read(m_cHighPriority);
    kStream.Read(m_cNextHighPriority);
    kStream.Read(m_fSingleTime);
    kStream.Read(m_fHighSumOfWeights);
    kStream.Read(m_fNextHighSumOfWeights);
    kStream.Read(m_fHighEaseSpinner);
    u8 uNonNull = 0;
    for (u8 u = 0; u < uSize; ++u) {
        EnInterpolator* pk = EnDynamicCast<EnInterpolator>(kStream.ReadLinkedObject());
        f32 fWeight = 0, fNormalized = 0, fEase = 0;
        i8 cPriority = 0;
        kStream.Read(fWeight);
        kStream.Read(fNormalized);
        kStream.Read(cPriority);
        kStream.Read(fEase);
        if (u < m_ucArraySize) {
            InterpArrayItem& k = m_pkInterpArray[u];
            k.m_spInterpolator = pk, k.m_fWeight = fWeight, k.m_fNormalizedWeight = fNormalized;
            k.m_cPriority = cPriority, k.m_fEaseSpinner = fEase;
            uNonNull += pk ? 1 : 0;
        }
    }
    m_pkSingleInterpolator = EnDynamicCast<EnInterpolator>(kStream.ReadLinkedObject());
    // The counts a file states are checked against its entries: the updates index by them.
    if (m_ucInterpCount != uNonNull || (m_ucSingleIdx != INVALID_INDEX && m_ucSingleIdx >= m_ucArraySize) ||
        (m_ucInterpCount == 1 && (m_ucSingleIdx == INVALID_INDEX || !m_pkInterpArray[m_ucSingleIdx].m_spInterpolator))) {
        kStream.SetDamaged("a blend interpolator's counts do not match its entries");
        m_ucInterpCount = 0, m_ucSingleIdx = INVALID_INDEX, m_pkSingleInterpolator = nullptr;
        return;
    }
    if (m_ucInterpCount == 1)
        m_pkSingleInterpolator = m_pkInterpArray[m_ucSingleIdx].m_spInterpolator;
    else
        m_pkSingleInterpolator = nullptr;
    Dirty();
}

void EnBlendInterpolator::StreamLink(EnStream& kStream)
{
    EnInterpolator::StreamLink(kStream);
    // A child chain of blend interpolators that comes back here would be updated, compared and cloned without end
    // (and never freed). Each blend is walked once.
    std::vector<const EnBlendInterpolator*> kSeen;
    std::vector<const EnBlendInterpolator*> kToWalk{this};
    while (!kToWalk.empty()) {
        const EnBlendInterpolator* pk = kToWalk.back();
        kToWalk.pop_back();
        for (u8 u = 0; u < pk->m_ucArraySize; ++u) {
            const auto* pkChild = EnDynamicCast<EnBlendInterpolator>(pk->m_pkInterpArray[u].m_spInterpolator.Get());
            if (!pkChild)
                continue;
            if (pkChild == this) {
                kStream.SetDamaged("a blend interpolator's children lead back to itself");
                for (u8 i = 0; i < m_ucArraySize; ++i)
                    m_pkInterpArray[i].m_spInterpolator = nullptr;
                m_ucInterpCount = 0, m_ucSingleIdx = INVALID_INDEX, m_pkSingleInterpolator = nullptr;
                return;
            }
            if (std::find(kSeen.begin(), kSeen.end(), pkChild) == kSeen.end()) {
                kSeen.push_back(pkChild);
                kToWalk.push_back(pkChild);
            }
        }
    }
}

bool EnBlendInterpolator::RegisterStreamables(EnStream& kStream)
{
    if (!EnInterpolator::RegisterStreamables(kStream))
        return false;
    if (!GetManagerControlled())
        for (u8 u = 0; u < m_ucArraySize; ++u)
            if (m_pkInterpArray[u].m_spInterpolator)
                m_pkInterpArray[u].m_spInterpolator->RegisterStreamables(kStream);
    return true;
}

void EnBlendInterpolator::StreamSave(EnStream& kStream)
{
    EnInterpolator::StreamSave(kStream);
    kStream.Write(u8(m_uFlags & ~WEIGHTS_DIRTY));
    kStream.Write(m_ucArraySize);
    kStream.Write(m_fWeightThreshold);
    if (GetManagerControlled())
        return;
    kStream.Write(m_ucInterpCount);
    kStream.Write(m_ucSingleIdx);
    kStream.Write(m_cHighPriority);
    kStream.Write(m_cNextHighPriority);
    kStream.Write(m_fSingleTime);
    kStream.Write(m_fHighSumOfWeights);
    kStream.Write(m_fNextHighSumOfWeights);
    kStream.Write(m_fHighEaseSpinner);
    for (u8 u = 0; u < m_ucArraySize; ++u) {
        const InterpArrayItem& k = m_pkInterpArray[u];
        kStream.SaveLinkID(k.m_spInterpolator);
        kStream.Write(k.m_fWeight);
        kStream.Write(k.m_fNormalizedWeight);
        kStream.Write(k.m_cPriority);
        kStream.Write(k.m_fEaseSpinner);
    }
    kStream.SaveLinkID(m_pkSingleInterpolator);
}

bool EnBlendInterpolator::IsEqual(EnObject* pkOther)
{
    if (!EnInterpolator::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnBlendInterpolator*>(pkOther);
    if (m_ucArraySize != pk->m_ucArraySize)
        return false;
    for (u8 u = 0; u < m_ucArraySize; ++u) {
        const InterpArrayItem &a = m_pkInterpArray[u], &b = pk->m_pkInterpArray[u];
        if (!a.m_spInterpolator != !b.m_spInterpolator ||
            (a.m_spInterpolator && !a.m_spInterpolator->IsEqual(b.m_spInterpolator)) || a.m_fWeight != b.m_fWeight ||
            a.m_fNormalizedWeight != b.m_fNormalizedWeight || a.m_cPriority != b.m_cPriority ||
            a.m_fEaseSpinner != b.m_fEaseSpinner)
            return false;
    }
    const bool bSameSingle = m_pkSingleInterpolator == pk->m_pkSingleInterpolator ||
                             (m_pkSingleInterpolator && pk->m_pkSingleInterpolator &&
                              m_pkSingleInterpolator->IsEqual(pk->m_pkSingleInterpolator));
    return u8(m_uFlags & ~WEIGHTS_DIRTY) == u8(pk->m_uFlags & ~WEIGHTS_DIRTY) &&
           m_fWeightThreshold == pk->m_fWeightThreshold && m_ucInterpCount == pk->m_ucInterpCount &&
           m_ucSingleIdx == pk->m_ucSingleIdx && bSameSingle && m_fSingleTime == pk->m_fSingleTime &&
           m_cHighPriority == pk->m_cHighPriority && m_cNextHighPriority == pk->m_cNextHighPriority;
}

void EnBlendInterpolator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnInterpolator::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnBlendInterpolator"));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("ManagerControlled", GetManagerControlled()));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("m_bOnlyUseHighestWeight", (m_uFlags & ONLY_HIGHEST) != 0));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_ucArraySize", m_ucArraySize));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_ucInterpCount", m_ucInterpCount));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_ucSingleIdx", m_ucSingleIdx));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fWeightThreshold", m_fWeightThreshold));
}

void EnBlendInterpolator::CopyBlendMembers(EnBlendInterpolator& k, EnCloningProcess& kProcess)
{
    EnObject::CopyMembers(&k, kProcess);
    k.m_uFlags = u8(m_uFlags | WEIGHTS_DIRTY);
    k.m_ucArraySize = m_ucArraySize;
    k.m_pkInterpArray = m_ucArraySize ? new (std::nothrow) InterpArrayItem[m_ucArraySize] : nullptr;
    if (!k.m_pkInterpArray)
        k.m_ucArraySize = 0;
    k.m_fWeightThreshold = m_fWeightThreshold;
    if (GetManagerControlled() || !k.m_pkInterpArray)
        return;
    for (u8 u = 0; u < m_ucArraySize; ++u) {
        const InterpArrayItem& s = m_pkInterpArray[u];
        InterpArrayItem& d = k.m_pkInterpArray[u];
        d = s;
        d.m_spInterpolator = s.m_spInterpolator
                                 ? static_cast<EnInterpolator*>(s.m_spInterpolator->CreateClone(kProcess))
                                 : nullptr;
    }
    k.m_ucInterpCount = m_ucInterpCount;
    k.m_ucSingleIdx = m_ucSingleIdx;
    k.m_fSingleTime = m_fSingleTime;
    k.m_cHighPriority = m_cHighPriority;
    k.m_cNextHighPriority = m_cNextHighPriority;
    k.m_pkSingleInterpolator = m_ucSingleIdx < k.m_ucArraySize ? k.m_pkInterpArray[m_ucSingleIdx].m_spInterpolator.Get()
                                                                : nullptr;
}

void EnBlendInterpolator::ProcessClone(EnCloningProcess& kProcess)
{
    EnInterpolator::ProcessClone(kProcess);
    for (u8 u = 0; u < m_ucArraySize; ++u)
        if (m_pkInterpArray[u].m_spInterpolator)
            m_pkInterpArray[u].m_spInterpolator->ProcessClone(kProcess);
}

//-----------------------------------------------------------------------------
// The six blends
//-----------------------------------------------------------------------------
#define EN_IMPLEMENT_BLEND_CLASS(className)                                                                        \
    EnObject* className::CreateObject(const char* const*, u32) { return new className; }                           \
    EnObject* className::CreateClone(EnCloningProcess& kProcess)                                                   \
    {                                                                                                              \
        auto* pk = new className;                                                                                  \
        CopyBlendMembers(*pk, kProcess);                                                                           \
        CopyValue(*pk);                                                                                            \
        return pk;                                                                                                 \
    }                                                                                                              \
    void className::StreamLoad(EnStream& kStream)                                                                  \
    {                                                                                                              \
        EnBlendInterpolator::StreamLoad(kStream);                                                                  \
        LoadValue(kStream);                                                                                        \
    }                                                                                                              \
    void className::StreamSave(EnStream& kStream)                                                                  \
    {                                                                                                              \
        EnBlendInterpolator::StreamSave(kStream);                                                                  \
        SaveValue(kStream);                                                                                        \
    }                                                                                                              \
    bool className::IsEqual(EnObject* pkOther)                                                                     \
    {                                                                                                              \
        return EnBlendInterpolator::IsEqual(pkOther) && EqualValue(*static_cast<className*>(pkOther));             \
    }

namespace
{
void Read4(EnStream& s, f32& a, f32& b, f32& c, f32& d) { s.Read(a), s.Read(b), s.Read(c), s.Read(d); }
void Write4(EnStream& s, f32 a, f32 b, f32 c, f32 d) { s.Write(a), s.Write(b), s.Write(c), s.Write(d); }
const EnQuaternion INVALID_Q(UNSET, UNSET, UNSET, UNSET);
const EnPoint3 INVALID_P(UNSET, UNSET, UNSET);
const EnColorA INVALID_C(UNSET, UNSET, UNSET, UNSET);
} // namespace

EN_IMPLEMENT_BLEND_CLASS(EnBlendTransformInterpolator)
EN_IMPLEMENT_BLEND_CLASS(EnBlendQuaternionInterpolator)
EN_IMPLEMENT_BLEND_CLASS(EnBlendPoint3Interpolator)
EN_IMPLEMENT_BLEND_CLASS(EnBlendFloatInterpolator)
EN_IMPLEMENT_BLEND_CLASS(EnBlendColorInterpolator)
EN_IMPLEMENT_BLEND_CLASS(EnBlendBoolInterpolator)

// A transform blend stores no value.
void EnBlendTransformInterpolator::CopyValue(EnBlendTransformInterpolator&) const {}
void EnBlendTransformInterpolator::LoadValue(EnStream&) {}
void EnBlendTransformInterpolator::SaveValue(EnStream&) const {}
bool EnBlendTransformInterpolator::EqualValue(const EnBlendTransformInterpolator&) const
{
    return true;
}

void EnBlendQuaternionInterpolator::CopyValue(EnBlendQuaternionInterpolator& k) const
{
    k.m_kQuaternionValue = m_kQuaternionValue;
}
void EnBlendQuaternionInterpolator::LoadValue(EnStream& s)
{
    Read4(s, m_kQuaternionValue.m_fW, m_kQuaternionValue.m_fX, m_kQuaternionValue.m_fY, m_kQuaternionValue.m_fZ);
}
void EnBlendQuaternionInterpolator::SaveValue(EnStream& s) const
{
    Write4(s, m_kQuaternionValue.m_fW, m_kQuaternionValue.m_fX, m_kQuaternionValue.m_fY, m_kQuaternionValue.m_fZ);
}
bool EnBlendQuaternionInterpolator::EqualValue(const EnBlendQuaternionInterpolator& k) const
{
    return k.m_kQuaternionValue == m_kQuaternionValue;
}

void EnBlendPoint3Interpolator::CopyValue(EnBlendPoint3Interpolator& k) const
{
    k.m_kPoint3Value = m_kPoint3Value;
    k.m_bValidValue = m_bValidValue;
}
void EnBlendPoint3Interpolator::LoadValue(EnStream& s)
{
    s.Read(m_kPoint3Value.m_fX), s.Read(m_kPoint3Value.m_fY), s.Read(m_kPoint3Value.m_fZ);
    m_bValidValue = !(m_kPoint3Value == INVALID_P);
}
void EnBlendPoint3Interpolator::SaveValue(EnStream& s) const
{
    s.Write(m_kPoint3Value.m_fX), s.Write(m_kPoint3Value.m_fY), s.Write(m_kPoint3Value.m_fZ);
}
bool EnBlendPoint3Interpolator::EqualValue(const EnBlendPoint3Interpolator& k) const
{
    return k.m_kPoint3Value == m_kPoint3Value;
}

void EnBlendFloatInterpolator::CopyValue(EnBlendFloatInterpolator& k) const
{
    k.m_fFloatValue = m_fFloatValue;
}
void EnBlendFloatInterpolator::LoadValue(EnStream& s)
{
    s.Read(m_fFloatValue);
}
void EnBlendFloatInterpolator::SaveValue(EnStream& s) const
{
    s.Write(m_fFloatValue);
}
bool EnBlendFloatInterpolator::EqualValue(const EnBlendFloatInterpolator& k) const
{
    return k.m_fFloatValue == m_fFloatValue;
}

void EnBlendColorInterpolator::CopyValue(EnBlendColorInterpolator& k) const
{
    k.m_kColorValue = m_kColorValue;
    k.m_bValidValue = m_bValidValue;
}
void EnBlendColorInterpolator::LoadValue(EnStream& s)
{
    Read4(s, m_kColorValue.m_fR, m_kColorValue.m_fG, m_kColorValue.m_fB, m_kColorValue.m_fA);
    m_bValidValue = !(m_kColorValue == INVALID_C);
}
void EnBlendColorInterpolator::SaveValue(EnStream& s) const
{
    Write4(s, m_kColorValue.m_fR, m_kColorValue.m_fG, m_kColorValue.m_fB, m_kColorValue.m_fA);
}
bool EnBlendColorInterpolator::EqualValue(const EnBlendColorInterpolator& k) const
{
    return k.m_kColorValue == m_kColorValue;
}

void EnBlendBoolInterpolator::CopyValue(EnBlendBoolInterpolator& k) const
{
    k.m_bBoolValue = m_bBoolValue;
}
void EnBlendBoolInterpolator::LoadValue(EnStream& s)
{
    s.Read(m_bBoolValue);
}
void EnBlendBoolInterpolator::SaveValue(EnStream& s) const
{
    s.Write(m_bBoolValue);
}
bool EnBlendBoolInterpolator::EqualValue(const EnBlendBoolInterpolator& k) const
{
    return k.m_bBoolValue == m_bBoolValue;
}

#undef EN_IMPLEMENT_BLEND_CLASS

// Count 1: the single child; 2 or more: the weighted blend; none: no value. The last time is the asked one.
#define EN_BLEND_UPDATE(className, valueType, invalidValue, storeValue)                                            \
    bool className::Update(f32 fTime, EnObjectNET* pkTarget, valueType& kValue)                                    \
    {                                                                                                              \
        m_fLastTime = fTime;                                                                                       \
        bool bResult = false;                                                                                      \
        if (m_ucInterpCount == 1) {                                                                                \
            f32 fAt = 0.0f;                                                                                        \
            bResult = SingleTime(fTime, fAt) && m_pkSingleInterpolator->Update(fAt, pkTarget, kValue);             \
            if (!bResult)                                                                                          \
                kValue = invalidValue;                                                                             \
        } else if (m_ucInterpCount >= 2) {                                                                         \
            ComputeNormalizedWeights();                                                                            \
            bResult = Blended(fTime, pkTarget, kValue);                                                            \
        }                                                                                                          \
        storeValue;                                                                                                \
        return bResult;                                                                                            \
    }

EN_BLEND_UPDATE(EnBlendTransformInterpolator, EnQuatTransform, EnQuatTransform(), (void)0)
EN_BLEND_UPDATE(EnBlendQuaternionInterpolator, EnQuaternion, INVALID_Q,
                m_kQuaternionValue = bResult ? kValue : INVALID_Q)
EN_BLEND_UPDATE(EnBlendPoint3Interpolator, EnPoint3, INVALID_P,
                (m_kPoint3Value = bResult ? kValue : INVALID_P, m_bValidValue = bResult))
EN_BLEND_UPDATE(EnBlendFloatInterpolator, f32, UNSET, m_fFloatValue = bResult ? kValue : UNSET)
EN_BLEND_UPDATE(EnBlendColorInterpolator, EnColorA, INVALID_C,
                (m_kColorValue = bResult ? kValue : INVALID_C, m_bValidValue = bResult))
EN_BLEND_UPDATE(EnBlendBoolInterpolator, bool, false, m_bBoolValue = bResult ? (kValue ? 1 : 0) : 2)

#undef EN_BLEND_UPDATE

bool EnBlendTransformInterpolator::Blended(f32 fTime, EnObjectNET* pkTarget, EnQuatTransform& kOut)
{
    EnPoint3 kT(0, 0, 0);
    EnQuaternion kR(0, 0, 0, 0);
    f32 fS = 0.0f, fNoT = 0.0f, fNoS = 0.0f;
    bool bT = false, bR = false, bS = false;
    for (u8 u = 0; u < m_ucArraySize; ++u) {
        const InterpArrayItem& k = m_pkInterpArray[u];
        if (!k.m_spInterpolator || !(k.m_fNormalizedWeight > 0.0f))
            continue;
        const f32 w = k.m_fNormalizedWeight;
        const f32 fAt = GetManagerControlled() ? k.m_fUpdateTime : fTime;
        EnQuatTransform v;
        const bool bGot = fAt != UNSET && k.m_spInterpolator->Update(fAt, pkTarget, v);
        if (bGot && v.IsTranslateValid())
            kT += v.GetTranslate() * w, bT = true;
        else
            fNoT += w;
        if (bGot && v.IsScaleValid())
            fS += v.GetScale() * w, bS = true;
        else
            fNoS += w;
        if (bGot && v.IsRotateValid()) {
            EnQuaternion q = v.GetRotate();
            if (bR && kR.m_fW * q.m_fW + kR.m_fX * q.m_fX + kR.m_fY * q.m_fY + kR.m_fZ * q.m_fZ < 0.0f)
                q = EnQuaternion::Negate(q);
            kR = kR.Add(q.Scale(w));
            bR = true;
        }
    }
    kOut = EnQuatTransform();
    if (bT)
        kOut.SetTranslate(kT / (1.0f - fNoT));
    if (bS)
        kOut.SetScale(fS / (1.0f - fNoS));
    if (bR) {
        kR.Normalize();
        kOut.SetRotate(kR);
    }
    return bT || bR || bS;
}

bool EnBlendQuaternionInterpolator::Blended(f32 fTime, EnObjectNET* pkTarget, EnQuaternion& kOut)
{
    EnQuaternion R(0, 0, 0, 0);
    f32 W = 0.0f;
    bool bAny = false;
    Blend(fTime, [&](EnInterpolator& k, f32 fAt, f32 w) {
        EnQuaternion q;
        if (!k.Update(fAt, pkTarget, q))
            return false;
        if (W > 0.0f && R.m_fW * q.m_fW + R.m_fX * q.m_fX + R.m_fY * q.m_fY + R.m_fZ * q.m_fZ < 0.0f)
            q = EnQuaternion::Negate(q);
        R = R.Scale(W).Add(q.Scale(w));
        R.Normalize();
        W += w;
        bAny = true;
        return true;
    });
    kOut = bAny ? R : INVALID_Q;
    return bAny;
}

bool EnBlendPoint3Interpolator::Blended(f32 fTime, EnObjectNET* pkTarget, EnPoint3& kOut)
{
    EnPoint3 kSum(0, 0, 0);
    bool bAny = false;
    const f32 fTotal = Blend(fTime, [&](EnInterpolator& k, f32 fAt, f32 w) {
        EnPoint3 v;
        if (!k.Update(fAt, pkTarget, v))
            return false;
        kSum += v * w, bAny = true;
        return true;
    });
    kOut = bAny ? kSum / fTotal : INVALID_P;
    return bAny;
}

bool EnBlendFloatInterpolator::Blended(f32 fTime, EnObjectNET* pkTarget, f32& fOut)
{
    f32 fSum = 0.0f;
    bool bAny = false;
    const f32 fTotal = Blend(fTime, [&](EnInterpolator& k, f32 fAt, f32 w) {
        f32 v = 0.0f;
        if (!k.Update(fAt, pkTarget, v))
            return false;
        fSum += v * w, bAny = true;
        return true;
    });
    fOut = bAny ? fSum / fTotal : UNSET;
    return bAny;
}

bool EnBlendColorInterpolator::Blended(f32 fTime, EnObjectNET* pkTarget, EnColorA& kOut)
{
    EnColorA kSum(0, 0, 0, 0);
    bool bAny = false;
    const f32 fTotal = Blend(fTime, [&](EnInterpolator& k, f32 fAt, f32 w) {
        EnColorA v;
        if (!k.Update(fAt, pkTarget, v))
            return false;
        kSum = EnColorA(kSum.m_fR + v.m_fR * w, kSum.m_fG + v.m_fG * w, kSum.m_fB + v.m_fB * w, kSum.m_fA + v.m_fA * w);
        bAny = true;
        return true;
    });
    kOut = bAny ? EnColorA(kSum.m_fR / fTotal, kSum.m_fG / fTotal, kSum.m_fB / fTotal, kSum.m_fA / fTotal) : INVALID_C;
    return bAny;
}

bool EnBlendBoolInterpolator::Blended(f32 fTime, EnObjectNET* pkTarget, bool& bOut)
{
    f32 fSum = 0.0f;
    bool bAny = false;
    const f32 fTotal = Blend(fTime, [&](EnInterpolator& k, f32 fAt, f32 w) {
        bool v = false;
        if (!k.Update(fAt, pkTarget, v))
            return false;
        fSum += v ? w : 0.0f, bAny = true;
        return true;
    });
    bOut = bAny && fSum / fTotal >= 0.5f;
    return bAny;
}

void EnBlendTransformInterpolator::GetViewerStrings(EnViewerStringArray* pk)
{
    EnBlendInterpolator::GetViewerStrings(pk);
    EnAppendViewerString(*pk, EnViewerTitleString("EnBlendTransformInterpolator"));
}
void EnBlendQuaternionInterpolator::GetViewerStrings(EnViewerStringArray* pk)
{
    EnBlendInterpolator::GetViewerStrings(pk);
    EnAppendViewerString(*pk, EnViewerTitleString("EnBlendQuaternionInterpolator"));
    EnAppendViewerString(*pk, EnViewerStringFloat("m_kQuaternionValue", m_kQuaternionValue.m_fW));
}
void EnBlendPoint3Interpolator::GetViewerStrings(EnViewerStringArray* pk)
{
    EnBlendInterpolator::GetViewerStrings(pk);
    EnAppendViewerString(*pk, EnViewerTitleString("EnBlendPoint3Interpolator"));
    EnAppendViewerString(*pk, EnViewerStringPoint3("m_kPoint3Value", m_kPoint3Value));
}
void EnBlendFloatInterpolator::GetViewerStrings(EnViewerStringArray* pk)
{
    EnBlendInterpolator::GetViewerStrings(pk);
    EnAppendViewerString(*pk, EnViewerTitleString("EnBlendFloatInterpolator"));
    EnAppendViewerString(*pk, EnViewerStringFloat("m_fFloatValue", m_fFloatValue));
}
void EnBlendColorInterpolator::GetViewerStrings(EnViewerStringArray* pk)
{
    EnBlendInterpolator::GetViewerStrings(pk);
    EnAppendViewerString(*pk, EnViewerTitleString("EnBlendColorInterpolator"));
    EnAppendViewerString(*pk, EnViewerStringColorA("m_kColorValue", m_kColorValue));
}
void EnBlendBoolInterpolator::GetViewerStrings(EnViewerStringArray* pk)
{
    EnBlendInterpolator::GetViewerStrings(pk);
    EnAppendViewerString(*pk, EnViewerTitleString("EnBlendBoolInterpolator"));
    EnAppendViewerString(*pk, EnViewerStringUChar("m_bBoolValue", m_bBoolValue));
}
