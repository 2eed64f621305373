// EnSequenceData: evaluators, text keys and playing parameters of a sequence, streamed in the newest layout, read
// in the older ones and converted after linking; text-key look-ups and the "morph:" synchronisation test.
#include "engine/animation/EnSequenceData.h"

#include "engine/animation/EnAnimationSDM.h"
#include "engine/animation/EnScratchPad.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cstring>

EnSequenceData::InterpolatorConverter EnSequenceData::ms_pfnConverter = &EnSequenceData::ConvertOlderInterpolator;

namespace
{
constexpr u32 NO_PALETTE_OFFSET = 0xFFFFFFFFu;
} // namespace

EnObject* EnSequenceData::CreateObject(const char* const*, u32)
{
    return new EnSequenceData;
}

EnSequenceData::~EnSequenceData() = default;

EnPointer<EnEvaluator> EnSequenceData::ConvertInterpolator(EnInterpolator* pkInterpolator,
                                                           const EnEvaluator::IDTag& kTag, bool bCollapse)
{
    if (!pkInterpolator || !ms_pfnConverter)
        return nullptr;
    return ms_pfnConverter(pkInterpolator, kTag, bCollapse);
}

//-----------------------------------------------------------------------------
// evaluators
//-----------------------------------------------------------------------------

void EnSequenceData::SetEvaluatorArraySize(u32 n)
{
    m_kEvaluators.resize(n);
    if (m_uEvaluatorCount > n)
        m_uEvaluatorCount = n;
}

void EnSequenceData::SetEvaluatorAt(u32 i, EnEvaluator* pk)
{
    if (i < m_kEvaluators.size())
        m_kEvaluators[i] = pk;
}

void EnSequenceData::AddEvaluator(EnEvaluator* pk)
{
    if (m_uEvaluatorCount == m_kEvaluators.size())
        m_kEvaluators.resize(m_uEvaluatorCount + 1);
    m_kEvaluators[m_uEvaluatorCount++] = pk;
}

EnPointer<EnEvaluator> EnSequenceData::RemoveEvaluatorAt(u32 i)
{
    if (i >= m_uEvaluatorCount)
        return nullptr;
    EnPointer<EnEvaluator> sp = m_kEvaluators[i];
    for (u32 j = i + 1; j < m_uEvaluatorCount; ++j)
        m_kEvaluators[j - 1] = m_kEvaluators[j];
    m_kEvaluators[--m_uEvaluatorCount] = nullptr;
    return sp;
}

u32 EnSequenceData::Category(const EnEvaluator* pk)
{
    const u8 uFlags = pk->GetFlags();
    if (uFlags & EnEvaluator::EVAL_FLAG_REFERENCED)
        return 7;
    if (uFlags & EnEvaluator::EVAL_FLAG_TRANSFORM) {
        const bool bEmpty = !pk->GetChannelType(0) && !pk->GetChannelType(1) && !pk->GetChannelType(2);
        return bEmpty ? 8 : 6;
    }
    switch (pk->GetChannelType(0) & ~EnEvaluator::EVAL_CHANNEL_POSED) {
    case EnEvaluator::EVAL_CHANNEL_NONE:
        return 7;
    case EnEvaluator::EVAL_CHANNEL_COLOR:
        return 1;
    case EnEvaluator::EVAL_CHANNEL_BOOL:
        return 2;
    case EnEvaluator::EVAL_CHANNEL_FLOAT:
        return 3;
    case EnEvaluator::EVAL_CHANNEL_POINT3:
        return 4;
    default:
        return 5;
    }
}

void EnSequenceData::SortEvaluators()
{
    if (m_uEvaluatorCount < 2)
        return;
    std::vector<EnPointer<EnEvaluator>> kSorted;
    kSorted.reserve(m_kEvaluators.size());
    for (u32 uCategory = 1; uCategory <= 8; ++uCategory)
        for (u32 i = 0; i < m_uEvaluatorCount; ++i)
            if (m_kEvaluators[i] && Category(m_kEvaluators[i]) == uCategory)
                kSorted.push_back(m_kEvaluators[i]);
    m_uEvaluatorCount = u32(kSorted.size());
    kSorted.resize(m_kEvaluators.size());
    m_kEvaluators.swap(kSorted);
}

//-----------------------------------------------------------------------------
// text keys
//-----------------------------------------------------------------------------

f32 EnSequenceData::GetTextKeyTime(const EnFixedString& kName) const
{
    if (kName.IsNull())
        return INVALID_TIME;
    const EnPointer<EnTextKeyExactFilter> spFilter = new EnTextKeyExactFilter(kName);
    return GetKeyTimeByFilter(spFilter);
}

f32 EnSequenceData::GetKeyTimeByFilter(const EnTextKeyFilter* pkFilter) const
{
    if (!pkFilter || !m_spTextKeys)
        return INVALID_TIME;
    const EnTextKey* pk = m_spTextKeys->GetKeys();
    for (u32 i = 0; i < m_spTextKeys->GetKeyCount(); ++i)
        if (pkFilter->Matches(pk[i].GetText()))
            return pk[i].GetTime();
    return INVALID_TIME;
}

namespace
{
bool SequenceHasSameText(const EnTextKeyExtraData& kKeys, const char* pcText)
{
    for (u32 i = 0; i < kKeys.GetKeyCount(); ++i) {
        const EnFixedString& k = kKeys.GetKeys()[i].GetText();
        if (!k.IsNull() && std::strcmp(k.GetString(), pcText) == 0)
            return true;
    }
    return false;
}

// Every "morph:" key of the first set has its text in the second; false when the first has none.
bool SequenceMorphKeysIn(const EnTextKeyExtraData& kFrom, const EnTextKeyExtraData& kIn)
{
    bool bAny = false;
    for (u32 i = 0; i < kFrom.GetKeyCount(); ++i) {
        const EnFixedString& k = kFrom.GetKeys()[i].GetText();
        if (!kFrom.GetKeys()[i].IsMorph())
            continue;
        if (!SequenceHasSameText(kIn, k.GetString()))
            return false;
        bAny = true;
    }
    return bAny;
}
} // namespace

bool EnSequenceData::CanSyncTo(const EnTextKeyExtraData* pkOther) const
{
    if (!pkOther || !m_spTextKeys)
        return false;
    return SequenceMorphKeysIn(*pkOther, *m_spTextKeys) && SequenceMorphKeysIn(*m_spTextKeys, *pkOther);
}

//-----------------------------------------------------------------------------
// state listeners
//-----------------------------------------------------------------------------

void EnSequenceData::AddStateListener(EnSequenceStateListener* pkListener, EnControllerManager* pkManager)
{
    if (m_uListenerCount == m_kListeners.size())
        SetStateListenerCapacity(m_uListenerCount + 3);
    m_kListeners[m_uListenerCount++] = {pkListener, pkManager};
}

void EnSequenceData::SetStateListenerCapacity(u32 n)
{
    if (n < m_uListenerCount)
        m_uListenerCount = n;
    m_kListeners.resize(n, StateListener{nullptr, nullptr});
}

void EnSequenceData::RemoveStateListener(EnSequenceStateListener* pkListener, EnControllerManager* pkManager)
{
    for (u32 i = 0; i < m_uListenerCount;) {
        const StateListener& k = m_kListeners[i];
        if (k.m_pkManager == pkManager && (!pkListener || k.m_pkListener == pkListener)) {
            // The last pair takes the removed one's place and is tested in turn.
            m_kListeners[i] = m_kListeners[--m_uListenerCount];
            m_kListeners[m_uListenerCount] = {nullptr, nullptr};
        } else {
            ++i;
        }
    }
}

//-----------------------------------------------------------------------------
// cloning
//-----------------------------------------------------------------------------

EnObject* EnSequenceData::CreateClone(EnCloningProcess& kProcess)
{
    auto* pkClone = new EnSequenceData;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

void EnSequenceData::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnObject::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnSequenceData*>(pkClone);
    pk->m_kName = m_kName;
    pk->m_kEvaluators.assign(m_kEvaluators.size(), nullptr);
    for (u32 i = 0; i < m_uEvaluatorCount; ++i)
        if (m_kEvaluators[i])
            pk->m_kEvaluators[i] = static_cast<EnEvaluator*>(m_kEvaluators[i]->CreateSharedClone(kProcess));
    pk->m_uEvaluatorCount = m_uEvaluatorCount;
    // Text keys are shared, not cloned.
    pk->m_spTextKeys = m_spTextKeys;
    pk->m_fDuration = m_fDuration;
    pk->m_uCycleType = m_uCycleType;
    pk->m_fFrequency = m_fFrequency;
    pk->m_kAccumRootName = m_kAccumRootName;
    pk->m_uFlags = m_uFlags;
}

void EnSequenceData::ProcessClone(EnCloningProcess& kProcess)
{
    EnObject::ProcessClone(kProcess);
    if (!kProcess.FindClone(this))
        return;
    for (u32 i = 0; i < m_uEvaluatorCount; ++i)
        if (m_kEvaluators[i])
            m_kEvaluators[i]->ProcessClone(kProcess);
}

//-----------------------------------------------------------------------------
// engine files
//-----------------------------------------------------------------------------

void EnSequenceData::LoadBlocks(EnStream& kStream, bool bLegacy, bool bPaletteOffsets)
{
    u32 uBlocks = 0, uIgnored = 0;
    kStream.Read(uBlocks);
    kStream.Read(uIgnored);
    // Interpolator link and tag; older files add the controller link, and the palette's files a link before
    // the offsets.
    const u64 uBlockBytes = 4 + 20 + (bLegacy ? 4 : 0) + (bPaletteOffsets ? 4 : 0);
    if (kStream.HasFailed() || !kStream.CheckRoom(u64(uBlocks) * uBlockBytes, "sequence block count"))
        return;
    m_pkLegacy = std::make_unique<LegacyRecord>();
    LegacyRecord& k = *m_pkLegacy;
    k.m_bConvert = true;
    k.m_kInterpolators.resize(uBlocks);
    k.m_kTags.resize(uBlocks);
    if (bPaletteOffsets)
        k.m_kOffsets.resize(u64(uBlocks) * 5, NO_PALETTE_OFFSET);
    for (u32 i = 0; i < uBlocks && !kStream.HasFailed(); ++i) {
        // A link to anything but an interpolator is no interpolator.
        k.m_kInterpolators[i] = EnDynamicCast<EnInterpolator>(kStream.ReadLinkedObject());
        if (bLegacy)
            kStream.Read(uIgnored); // the controller the block drove
        if (bPaletteOffsets) {
            kStream.Read(uIgnored);
            kStream.ReadArray(&k.m_kOffsets[u64(i) * 5], 5);
        } else {
            k.m_kTags[i].Load(kStream);
        }
    }
}

void EnSequenceData::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    const u32 uVersion = kStream.GetFileVersion();
    m_kEvaluators.clear();
    m_uEvaluatorCount = 0;
    m_pkLegacy.reset();
    if (uVersion > EnStreamVersion(20, 5, 0, 0)) {
        kStream.LoadSharedString(m_kName);
        if (uVersion == EnStreamVersion(20, 5, 0, 1)) {
            LoadBlocks(kStream, false, false);
        } else {
            u32 uCount = 0;
            kStream.Read(uCount);
            if (kStream.HasFailed() || !kStream.CheckRoom(u64(uCount) * 4, "sequence evaluator count"))
                return;
            m_kEvaluators.resize(uCount);
            for (u32 i = 0; i < uCount; ++i)
                m_kEvaluators[i] = EnDynamicCast<EnEvaluator>(kStream.ReadLinkedObject());
            m_uEvaluatorCount = uCount;
        }
        kStream.ReadLinkID();
        kStream.Read(m_fDuration);
        kStream.Read(m_uCycleType);
        kStream.Read(m_fFrequency);
        kStream.LoadSharedString(m_kAccumRootName);
        kStream.Read(m_uFlags);
        if (uVersion < EnStreamVersion(20, 5, 0, 2))
            m_uFlags &= ~u32(FLAG_CLEARED_BEFORE_20_5_0_2);
        return;
    }

    // Older files: interpolators with their controlled blocks, begin and end times, a palette of names.
    const bool bInline = uVersion <= EnStreamVersion(20, 1, 0, 0);
    kStream.LoadFixedString(m_kName);
    LoadBlocks(kStream, true, bInline);
    u32 uIgnored = 0;
    kStream.Read(uIgnored);
    kStream.ReadLinkID();
    kStream.Read(m_uCycleType);
    kStream.Read(m_fFrequency);
    if (uVersion < EnStreamVersion(10, 3, 0, 1))
        kStream.Read(uIgnored);
    f32 fBegin = 0.0f, fEnd = 0.0f;
    kStream.Read(fBegin);
    kStream.Read(fEnd);
    m_fDuration = fEnd - fBegin;
    kStream.ReadLinkID();
    kStream.LoadFixedString(m_kAccumRootName);
    m_uFlags = 0;
    if (uVersion > EnStreamVersion(20, 3, 0, 7))
        kStream.Read(m_uFlags);
    m_uFlags &= ~u32(FLAG_CLEARED_BEFORE_20_5_0_2);
    if (uVersion >= EnStreamVersion(10, 1, 0, 113) && bInline)
        m_spStringPalette = EnDynamicCast<EnStringPalette>(kStream.ReadLinkedObject());
}

void EnSequenceData::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
    m_spTextKeys = EnDynamicCast<EnTextKeyExtraData>(kStream.ResolveLinkID());
    if (kStream.GetFileVersion() < EnStreamVersion(20, 5, 0, 1))
        (void)kStream.ResolveLinkID();
}

void EnSequenceData::PostLinkObject(EnStream& kStream)
{
    EnObject::PostLinkObject(kStream);
    if (!m_pkLegacy)
        return;
    std::unique_ptr<LegacyRecord> pkLegacy = std::move(m_pkLegacy);
    const EnPointer<EnStringPalette> spPalette = m_spStringPalette;
    m_spStringPalette = nullptr;
    LegacyRecord& k = *pkLegacy;
    const u32 uBlocks = u32(k.m_kInterpolators.size());
    if (!k.m_kOffsets.empty())
        for (u32 i = 0; i < uBlocks; ++i) {
            EnFixedString akNames[5];
            for (u32 j = 0; j < 5; ++j) {
                const u32 uOffset = k.m_kOffsets[u64(i) * 5 + j];
                if (uOffset == NO_PALETTE_OFFSET)
                    continue;
                const char* pcText = spPalette ? spPalette->GetTextAt(uOffset) : nullptr;
                if (!pcText) {
                    kStream.SetDamaged("sequence name offset outside its string palette");
                    return;
                }
                akNames[j] = pcText;
            }
            k.m_kTags[i] = EnEvaluator::IDTag(akNames[0], akNames[1], akNames[2], akNames[3], akNames[4]);
        }
    if (uBlocks == 0)
        return;
    m_kEvaluators.assign(uBlocks, nullptr);
    m_uEvaluatorCount = 0;
    for (u32 i = 0; i < uBlocks; ++i) {
        if (!k.m_kInterpolators[i])
            continue;
        const EnEvaluator::IDTag& kOld = k.m_kTags[i];
        // Built afresh so that its buckets are computed.
        const EnEvaluator::IDTag kTag(kOld.GetString(0), kOld.GetString(1), kOld.GetString(2), kOld.GetString(3),
                                      kOld.GetString(4));
        if (EnPointer<EnEvaluator> sp = ConvertInterpolator(k.m_kInterpolators[i], kTag, true))
            m_kEvaluators[m_uEvaluatorCount++] = sp;
    }
    SortEvaluators();
}

bool EnSequenceData::RegisterStreamables(EnStream& kStream)
{
    if (!EnObject::RegisterStreamables(kStream))
        return false;
    for (u32 i = 0; i < m_uEvaluatorCount; ++i)
        if (m_kEvaluators[i])
            m_kEvaluators[i]->RegisterStreamables(kStream);
    if (m_spTextKeys)
        m_spTextKeys->RegisterStreamables(kStream);
    kStream.RegisterName(m_kName);
    kStream.RegisterName(m_kAccumRootName);
    return true;
}

void EnSequenceData::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.SaveSharedString(m_kName);
    kStream.Write(m_uEvaluatorCount);
    for (u32 i = 0; i < m_uEvaluatorCount; ++i)
        kStream.SaveLinkID(m_kEvaluators[i]);
    kStream.SaveLinkID(m_spTextKeys);
    kStream.Write(m_fDuration);
    kStream.Write(m_uCycleType);
    kStream.Write(m_fFrequency);
    kStream.SaveSharedString(m_kAccumRootName);
    kStream.Write(m_uFlags);
}

bool EnSequenceData::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnSequenceData*>(pkOther);
    if (m_kName != pk->m_kName || m_uEvaluatorCount != pk->m_uEvaluatorCount)
        return false;
    for (u32 i = 0; i < m_uEvaluatorCount; ++i) {
        EnEvaluator* a = m_kEvaluators[i];
        EnEvaluator* b = pk->m_kEvaluators[i];
        if (a ? !a->IsEqual(b) : b != nullptr)
            return false;
    }
    if (!m_spTextKeys != !pk->m_spTextKeys || (m_spTextKeys && !m_spTextKeys->IsEqual(pk->m_spTextKeys)))
        return false;
    return m_fDuration == pk->m_fDuration && m_uCycleType == pk->m_uCycleType && m_fFrequency == pk->m_fFrequency &&
           m_kAccumRootName == pk->m_kAccumRootName && m_uFlags == pk->m_uFlags;
}

void EnSequenceData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnSequenceData"));
    EnAppendViewerString(*pkStrings, EnViewerStringText("m_kName", m_kName));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiNumEvaluators", m_uEvaluatorCount));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fDuration", m_fDuration));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_eCycleType", m_uCycleType));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fFrequency", m_fFrequency));
    EnAppendViewerString(*pkStrings, EnViewerStringText("m_kAccumRootName", m_kAccumRootName));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uFlags", m_uFlags));
}

u32 EnSequenceData::GetScratchPadBufferSize(bool bCumulative, EnAVObjectPalette* pkPalette, u32& uBasisCount) const
{
    EnScratchPad::BlockCounts kCounts;
    EnScratchPad::CountBlocks(*this, bCumulative ? m_kAccumRootName.GetString() : nullptr, pkPalette, kCounts);
    uBasisCount = u32(kCounts.m_kBases.size());
    return EnScratchPad::LayoutSize(kCounts);
}
