// EnControllerSequence: key time from update time, the ease, blend and synchronisation states, "morph:" synchronised
// times and the time of the next text key.
#include "engine/animation/EnControllerSequence.h"

#include "engine/animation/EnControllerManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

EnControllerSequence::EnControllerSequence(EnSequenceData* pkData) : m_spSeqData(pkData)
{
    if (!pkData)
        return;
    m_spTextKeys = pkData->GetTextKeys();
    m_fDuration = pkData->GetDuration();
    m_uCycleType = pkData->GetCycleType();
    m_fFrequency = pkData->GetFrequency();
}

EnControllerSequence::~EnControllerSequence()
{
    // The pad's records name the data's evaluators: it shuts down while the data is still held.
    if (m_spScratchPad)
        m_spScratchPad->Shutdown();
    m_spScratchPad = nullptr;
}

//-----------------------------------------------------------------------------
// times
//-----------------------------------------------------------------------------

f32 EnControllerSequence::ComputeScaledTime(f32 fTime, bool bStore)
{
    f32 fDelta = fTime, fAccumulated = 0.0f;
    if (m_fLastTime != UNSET) {
        fDelta = fTime - m_fLastTime;
        fAccumulated = m_fUnboundedTime;
    }
    fAccumulated += m_fFrequency * fDelta;
    f32 fResult = fAccumulated;
    if (m_uCycleType == EnSequenceData::LOOP) {
        if (m_fDuration == 0.0f) {
            fResult = 0.0f;
        } else if (fAccumulated != m_fDuration) {
            fResult = std::fmod(fAccumulated, m_fDuration);
            if (fResult < 0.0f)
                fResult += m_fDuration;
        }
    }
    fResult = std::clamp(fResult, 0.0f, std::max(m_fDuration, 0.0f));
    if (bStore) {
        m_fUnboundedTime = fAccumulated;
        m_fLastTime = fTime;
        m_fLastScaledTime = fResult;
    }
    return fResult;
}

namespace
{
const EnTextKey* FindSameText(const EnTextKeyExtraData* pkKeys, const EnTextKey* pkLike)
{
    if (!pkKeys || !pkLike || pkLike->GetText().IsNull())
        return nullptr;
    for (u32 i = 0; i < pkKeys->GetKeyCount(); ++i) {
        const EnTextKey& k = pkKeys->GetKeys()[i];
        if (!k.GetText().IsNull() && std::strcmp(k.GetText().GetString(), pkLike->GetText().GetString()) == 0)
            return &k;
    }
    return nullptr;
}
} // namespace

f32 EnControllerSequence::FindSyncedTime(EnControllerSequence* pkOther, f32 fOtherTime)
{
    if (!pkOther || !pkOther->m_spTextKeys)
        return 0.0f;
    const f32 b = pkOther->ComputeScaledTime(fOtherTime, false);
    const EnTextKey *pkFirst = nullptr, *pkLast = nullptr, *pkPrev = nullptr, *pkNext = nullptr;
    for (u32 i = 0; i < pkOther->m_spTextKeys->GetKeyCount(); ++i) {
        const EnTextKey& k = pkOther->m_spTextKeys->GetKeys()[i];
        if (!k.IsMorph())
            continue;
        if (!pkFirst)
            pkFirst = &k;
        pkLast = &k;
        if (k.GetTime() < b)
            pkPrev = &k;
        else if (!pkNext)
            pkNext = &k;
    }
    if (!pkFirst)
        return 0.0f;
    f32 fStart = 0.0f, fSpan = 0.0f;
    bool bWrapped = false;
    if (pkNext) {
        if (pkPrev) {
            fStart = pkPrev->GetTime();
        } else {
            fStart = pkLast->GetTime() - pkOther->m_fDuration;
            pkPrev = pkLast;
        }
        fSpan = pkNext->GetTime() - fStart;
    } else {
        fStart = pkPrev->GetTime();
        fSpan = pkOther->m_fDuration + pkFirst->GetTime() - fStart;
        pkNext = pkFirst;
        bWrapped = true;
    }
    const f32 fFraction = fSpan != 0.0f ? (b - fStart) / fSpan : 0.0f;
    const EnTextKey* p = FindSameText(m_spTextKeys, pkPrev);
    const EnTextKey* n = FindSameText(m_spTextKeys, pkNext);
    f32 fFrom = 0.0f, fTo = 0.0f;
    if (p && p == n) {
        fFrom = fTo = p->GetTime();
        if (bWrapped)
            fTo += m_fDuration;
        else
            fFrom -= m_fDuration;
    } else {
        fTo = n ? n->GetTime() : 0.0f;
        fFrom = p ? p->GetTime() : 0.0f;
        if (fTo < fFrom)
            fTo += m_fDuration;
    }
    f32 fResult = fFrom + (fTo - fFrom) * fFraction;
    if (fResult < 0.0f)
        fResult += m_fDuration;
    if (fResult > m_fDuration)
        fResult -= m_fDuration;
    return fResult;
}

f32 EnControllerSequence::GetTimeOfNextKey(const EnTextKeyFilter* pkFilter, f32 fTime)
{
    if (!pkFilter || !m_spTextKeys || m_spTextKeys->GetKeyCount() == 0)
        return UNSET;
    const f32 e = ComputeScaledTime(m_fOffset + fTime, false);
    const EnTextKey* pkTarget = nullptr;
    const EnTextKey* pkWrap = nullptr;
    for (u32 i = 0; i < m_spTextKeys->GetKeyCount() && !pkTarget; ++i) {
        const EnTextKey& k = m_spTextKeys->GetKeys()[i];
        if (!pkFilter->Matches(k.GetText()))
            continue;
        if (k.GetTime() >= e)
            pkTarget = &k;
        else if (!pkWrap && m_uCycleType == EnSequenceData::LOOP)
            pkWrap = &k;
    }
    const bool bWrapped = !pkTarget && pkWrap;
    if (bWrapped)
        pkTarget = pkWrap;
    if (!pkTarget)
        return UNSET;
    f32 fTarget = pkTarget->GetTime();
    if (m_spPartner) {
        EnControllerSequence* pkRoot = m_spPartner;
        // The chain was checked at activation: it ends.
        while (pkRoot->m_spPartner)
            pkRoot = pkRoot->m_spPartner;
        const f32 h = pkRoot->FindSyncedTime(this, fTarget / m_fFrequency);
        f32 d = h - pkRoot->ComputeScaledTime(fTime + pkRoot->m_fOffset, false);
        if (d < 0.0f)
            d += pkRoot->m_fDuration;
        return fTime + d / pkRoot->m_fFrequency;
    }
    if (bWrapped)
        fTarget += m_fDuration;
    return (fTarget - e) / m_fFrequency + fTime;
}

bool EnControllerSequence::CanSyncTo(const EnControllerSequence* pkOther) const
{
    return pkOther && m_spSeqData && m_spTextKeys && m_spSeqData->CanSyncTo(pkOther->m_spTextKeys);
}

//-----------------------------------------------------------------------------
// states
//-----------------------------------------------------------------------------

void EnControllerSequence::Notify()
{
    // A listener may remove itself while told.
    const std::vector<EnSequenceStateListener*> kListeners = m_kListeners;
    for (EnSequenceStateListener* pk : kListeners)
        if (pk)
            pk->OnStateChanged(this, m_eState);
}

void EnControllerSequence::AddStateListener(EnSequenceStateListener* pkListener)
{
    if (pkListener && std::find(m_kListeners.begin(), m_kListeners.end(), pkListener) == m_kListeners.end())
        m_kListeners.push_back(pkListener);
}

void EnControllerSequence::RemoveStateListener(EnSequenceStateListener* pkListener)
{
    m_kListeners.erase(std::remove(m_kListeners.begin(), m_kListeners.end(), pkListener), m_kListeners.end());
}

bool EnControllerSequence::Activate(i32 iPriority, f32 fWeight, f32 fEaseInTime,
                                    EnControllerSequence* pkTimeSyncPartner, f32 fStartTime, bool bBlendIn,
                                    bool bNotify)
{
    if (m_eState != INACTIVE)
        return false;
    m_spPartner = nullptr;
    if (m_spSeqData)
        m_spTextKeys = m_spSeqData->GetTextKeys();
    if (pkTimeSyncPartner) {
        // Partners are set only here, so every chain ends.
        for (EnControllerSequence* pk = pkTimeSyncPartner; pk; pk = pk->m_spPartner)
            if (pk == this)
                return false;
        if (!CanSyncTo(pkTimeSyncPartner))
            return false;
        m_spPartner = pkTimeSyncPartner;
    }
    SetWeight(fWeight);
    m_iPriority = iPriority;
    if (fEaseInTime > 0.0f) {
        m_fEaseStart = UNSET;
        m_fEaseEnd = fEaseInTime;
        m_eState = bBlendIn ? TRANSDEST : EASINGIN;
    } else {
        m_eState = ANIMATING;
    }
    if (fStartTime != UNSET) {
        m_fOffset = UNSET;
        m_fStartFrame = fStartTime / m_fFrequency;
    }
    m_fLastTime = UNSET;
    if (bNotify)
        Notify();
    return true;
}

bool EnControllerSequence::Deactivate(f32 fEaseOutTime, bool bAsTransition, bool bHoldCurrentFrame, bool bNotify)
{
    if (m_eState == INACTIVE)
        return false;
    m_bHoldStartFrame = false;
    if (fEaseOutTime > 0.0f) {
        if (bAsTransition) {
            m_eState = TRANSSOURCE;
            if (bHoldCurrentFrame) {
                m_bHoldStartFrame = true;
                if (m_fStartFrame == UNSET)
                    m_fStartFrame = m_fLastScaledTime == UNSET ? 0.0f : m_fLastScaledTime / m_fFrequency;
            }
        } else {
            m_eState = EASINGOUT;
        }
        m_fEaseStart = UNSET;
        m_fEaseEnd = fEaseOutTime;
    } else {
        // A later activation continues where this one stopped.
        if (m_fLastTime != UNSET && m_fOffset != UNSET && m_fUnboundedTime != UNSET)
            m_fOffset += m_fUnboundedTime / m_fFrequency - m_fLastTime;
        m_eState = INACTIVE;
        m_spPartner = nullptr;
        m_fStartFrame = UNSET;
    }
    if (bNotify) {
        Notify();
        if (m_eState == INACTIVE)
            m_kListeners.clear();
    }
    return true;
}

void EnControllerSequence::RestartPlaying(i32 iPriority, f32 fWeight)
{
    m_spPartner = nullptr;
    m_iPriority = iPriority;
    SetWeight(fWeight);
    m_eState = ANIMATING;
    m_fLastTime = UNSET;
}

void EnControllerSequence::Update(f32 fTime, u16 usLOD, bool bEvaluate)
{
    if (m_eState == INACTIVE)
        return;
    if (m_fOffset == UNSET)
        m_fOffset = -fTime;
    if (m_fStartFrame != UNSET && !m_bHoldStartFrame) {
        m_fOffset += m_fStartFrame;
        m_fStartFrame = UNSET;
    }
    if (m_fEaseStart == UNSET) {
        m_fEaseStart = fTime;
        m_fEaseEnd += fTime;
    }
    m_fEaseSpinner = m_fTransSpinner = 1.0f;
    const f32 fSpan = m_fEaseEnd - m_fEaseStart;
    switch (m_eState) {
    case EASINGIN:
        if (fTime < m_fEaseEnd)
            m_fEaseSpinner = (fTime - m_fEaseStart) / fSpan;
        else
            m_eState = ANIMATING;
        break;
    case EASINGOUT:
        if (fTime < m_fEaseEnd) {
            m_fEaseSpinner = (m_fEaseEnd - fTime) / fSpan;
        } else {
            Deactivate(0.0f, false, false, true);
            return;
        }
        break;
    case MORPHSOURCE:
        if (m_spPartner)
            m_spPartner->m_fOffset =
                m_spPartner->FindSyncedTime(this, fTime + m_fOffset) / m_spPartner->m_fFrequency - fTime;
        m_eState = TRANSSOURCE;
        [[fallthrough]];
    case TRANSSOURCE:
        if (fTime >= m_fEaseEnd) {
            Deactivate(0.0f, false, false, true);
            return;
        }
        m_fTransSpinner = (m_fEaseEnd - fTime) / fSpan;
        break;
    case TRANSDEST:
        if (fTime < m_fEaseEnd) {
            m_fTransSpinner = (fTime - m_fEaseStart) / fSpan;
        } else {
            m_eState = ANIMATING;
            if (m_fStartFrame != UNSET) {
                m_bHoldStartFrame = false;
                m_fOffset = m_fStartFrame - fTime;
                m_fStartFrame = UNSET;
            }
        }
        break;
    default:
        break;
    }
    if (!bEvaluate)
        return;
    f32 t = fTime + m_fOffset;
    if (m_fStartFrame != UNSET) {
        t = m_fStartFrame;
    } else if (m_spPartner) {
        if (m_spPartner->m_fOffset + fTime != m_spPartner->m_fLastTime)
            m_spPartner->Update(fTime, usLOD, false);
        t = FindSyncedTime(m_spPartner, fTime + m_spPartner->m_fOffset) / m_fFrequency;
    }
    const f32 fKeyTime = ComputeScaledTime(t, true);
    // The channels' values at the key time come through the scratch pad into the pose buffer.
    if (m_spScratchPad && m_spPoseBuffer)
        m_spScratchPad->Update(fTime, fKeyTime, i16(usLOD), *m_spPoseBuffer);
}

EnControllerSequence* EnControllerSequence::StartBlend(EnSequenceData* pkDestination, f32 fDuration,
                                                       f32 fDestStartTime, i32 iPriority, f32 fSourceWeight,
                                                       f32 fDestWeight, EnControllerSequence* pkDestTimeSync,
                                                       f32 fDestFrequency)
{
    if (!m_pkOwner)
        return nullptr;
    EnPointer<EnControllerSequence> spNew =
        m_pkOwner->ActivateSequence(pkDestination, iPriority, fDestWeight, fDuration, pkDestTimeSync, fDestFrequency,
                                    fDestStartTime, true, true);
    if (!spNew)
        return nullptr;
    Deactivate(0.0f, false, false, false);
    if (m_eState != INACTIVE) {
        spNew->Deactivate(0.0f, false, false, true);
        return nullptr;
    }
    RestartPlaying(iPriority, fSourceWeight);
    Deactivate(fDuration, true, true, true);
    return spNew;
}

EnControllerSequence* EnControllerSequence::StartMorph(EnSequenceData* pkDestination, f32 fDuration, i32 iPriority,
                                                       f32 fSourceWeight, f32 fDestWeight, f32 fDestFrequency)
{
    if (!m_pkOwner)
        return nullptr;
    EnPointer<EnControllerSequence> spNew = m_pkOwner->ActivateSequence(
        pkDestination, iPriority, fDestWeight, fDuration, nullptr, fDestFrequency, 0.0f, true, false);
    if (!spNew)
        return nullptr;
    Deactivate(0.0f, false, false, false);
    if (!Activate(iPriority, fSourceWeight, fDuration, spNew, UNSET, true, true)) {
        spNew->Deactivate(0.0f, false, false, true);
        return nullptr;
    }
    m_eState = MORPHSOURCE;
    return spNew;
}

void EnControllerSequence::ResetForPool()
{
    m_kListeners.clear();
    if (m_spScratchPad)
        m_spScratchPad->Shutdown();
    m_spPartner = nullptr;
    m_spTextKeys = nullptr;
}
