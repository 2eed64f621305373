#include "world/ZrSequencePlayer.h"

#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrEngineControllerSequence.h"

#include <vector>

ZrSequencePlayer::ZrSequencePlayer(ZrEngineControllerManager* controllers, ZrNewSequenceManager* sequences)
    : m_spControllers(controllers), m_pSequences(sequences)
{
}

ZrSequencePlayer::~ZrSequencePlayer() = default;

ZrLabel8 ZrSequencePlayer::GetTargetLabel() const
{
    return m_pPending ? m_pPending->m_kOut : ZrLabel8();
}

f32 ZrSequencePlayer::ActiveTime() const
{
    return m_spActive ? m_spActive->GetCurrentTime() : 0.0f;
}

bool ZrSequencePlayer::Play(ZrLabel8 label, f32 weight, bool stopOthers)
{
    if (!m_spControllers || !m_pSequences)
        return false;
    const ZrNewSequenceManager::SequenceEntry* entry = m_pSequences->GetSequenceEntry(label);
    ZrEngineSequenceData* data = m_pSequences->GetSequenceData(label);
    if (!entry || !data)
        return false;
    if (stopOthers)
        m_spControllers->DeactivateAll(0.0f);
    if (!m_spControllers->AddSequenceData(data))
        return false;
    ZrEngineControllerSequence* sequence = m_spControllers->ActivateSequence(
        data, entry->m_iPriority, weight, 0.0f, entry->m_fFrequency, entry->m_fStartTime);
    if (!sequence)
        return false;
    m_spActive = sequence;
    if (label.m_uValue != m_kCurrent.m_uValue) {
        m_pPending = nullptr;
        m_fFrequency = ENTRY_FREQUENCY;
    } else {
        m_pLoop = nullptr;
    }
    m_kCurrent = label;
    FindLoop();
    return true;
}

void ZrSequencePlayer::FindLoop()
{
    const ZrNewSequenceManager::SequenceEntry* entry = m_pSequences->GetSequenceEntry(m_kCurrent);
    if (!entry || !entry->m_bCyclic)
        return;
    if (const Transition* loop = ChooseTransition(m_kCurrent, m_kCurrent, ActiveTime(), true))
        m_pLoop = loop;
}

f32 ZrSequencePlayer::InTagTime(const Transition& transition) const
{
    const ZrEngineSequenceData* data = m_pSequences->GetSequenceData(transition.m_kIn);
    if (!data)
        return 0.0f;
    const f32 time = data->GetTextKeyTime(transition.m_strInTag.CStr());
    // Without that key the transition waits for the end of the sequence.
    return time == ZrEngineControllerSequence::UNSET_TIME ? data->GetLength() : time;
}

const ZrSequencePlayer::Transition* ZrSequencePlayer::ChooseTransition(ZrLabel8 from, ZrLabel8 to, f32 t,
                                                                       bool cyclic) const
{
    std::vector<const Transition*> found;
    m_pSequences->FindTransitions(from, to, found);
    const Transition* ahead = nullptr;
    const Transition* first = nullptr;
    f32 aheadEnd = 0.0f, firstEnd = 0.0f;
    for (const Transition* transition : found) {
        const f32 end = InTagTime(*transition) - transition->m_fMinDuration;
        if (end > t && (!ahead || end < aheadEnd))
            ahead = transition, aheadEnd = end;
        if (!first || end < firstEnd)
            first = transition, firstEnd = end;
    }
    if (ahead)
        return ahead;
    // A cyclic sequence's choice wraps around to its next cycle.
    return cyclic ? first : nullptr;
}

bool ZrSequencePlayer::SetTargetSequence(ZrLabel8 label, f32 frequency)
{
    if (!m_spActive)
        return Play(label, 1.0f, false);
    const ZrNewSequenceManager::SequenceEntry* entry = m_pSequences->GetSequenceEntry(m_kCurrent);
    const Transition* transition = ChooseTransition(m_kCurrent, label, ActiveTime(), entry && entry->m_bCyclic);
    if (!transition)
        return false;
    m_pPending = transition;
    m_fFrequency = frequency;
    return true;
}

void ZrSequencePlayer::SetFrequency(f32 frequency)
{
    if (!m_spActive || !m_pSequences)
        return;
    ZrEngineSequenceData* data = m_pSequences->GetSequenceData(m_kCurrent);
    if (!data)
        return;
    ZrEngineControllerSequence* sequence = m_spControllers->BlendFromSequenceWrapper(
        m_spActive.Get(), data, BLEND_SECONDS, m_spActive->GetCurrentTime(), 1.0f, 1.0f, frequency, -1.0f,
        m_spActive->GetPriority());
    if (sequence)
        m_spActive = sequence;
}

bool ZrSequencePlayer::Start(const Transition& transition, f32 t, f32 c, f32 blend, f32 offset, bool loop)
{
    const ZrNewSequenceManager::SequenceEntry* target = m_pSequences->GetSequenceEntry(transition.m_kOut);
    ZrEngineSequenceData* data = m_pSequences->GetSequenceData(transition.m_kOut);
    if (!target || !data || !m_spControllers->AddSequenceData(data))
        return false;
    f32 frequency = m_fFrequency;
    if (loop || frequency == KEEP_FREQUENCY)
        frequency = m_spActive->GetFrequency();
    else if (frequency == ENTRY_FREQUENCY)
        frequency = target->m_fFrequency;
    if (blend < 0.0f)
        blend = frequency > 0.0f ? (c - t) / frequency : c - t;
    f32 outTag = data->GetTextKeyTime(transition.m_strOutTag.CStr());
    if (outTag == ZrEngineControllerSequence::UNSET_TIME)
        outTag = 0.0f;
    const f32 start = outTag - (c - t) + offset;
    ZrEngineControllerSequence* sequence = m_spControllers->BlendFromSequenceWrapper(
        m_spActive.Get(), data, blend, start, 1.0f, 1.0f, frequency, -1.0f, target->m_iPriority);
    if (!sequence)
        return false;
    m_spActive = sequence;
    if (!loop) {
        m_kCurrent = transition.m_kOut;
        m_pPending = nullptr;
    }
    FindLoop();
    return true;
}

void ZrSequencePlayer::Update()
{
    if (!m_spActive || !m_pSequences)
        return;
    const f32 t = m_spActive->GetLastScaledTime();
    if (t == ZrEngineControllerSequence::UNSET_TIME)
        return;
    const f32 last = m_fLastTime;
    const ZrNewSequenceManager::SequenceEntry* entry = m_pSequences->GetSequenceEntry(m_kCurrent);
    const bool cyclic = entry && entry->m_bCyclic;
    const Transition* transition = m_pPending;
    bool loop = false;
    if (cyclic && m_pLoop) {
        if (!m_pPending) {
            transition = m_pLoop, loop = true;
        } else {
            // A pending window that ended after it had begun waits for the next cycle.
            const f32 c = InTagTime(*m_pPending);
            if (t > c - m_pPending->m_fMinDuration && c - m_pPending->m_fMaxDuration <= last)
                transition = m_pLoop, loop = true;
        }
    }
    if (transition) {
        const f32 c = InTagTime(*transition);
        const f32 windowStart = c - transition->m_fMaxDuration;
        const f32 windowEnd = c - transition->m_fMinDuration;
        if (t > windowStart && t < windowEnd) {
            Start(*transition, t, c, -1.0f, 0.0f, loop);
        } else if (t >= windowEnd && last < windowStart) {
            // The window passed within one update: start now, late.
            if (t < c) {
                Start(*transition, t, c, -1.0f, 0.0f, loop);
            } else {
                f32 frequency = m_spActive->GetFrequency();
                if (frequency <= 0.0f)
                    frequency = 1.0f;
                Start(*transition, t, c, BLEND_SECONDS / frequency, t - c, loop);
            }
        }
    } else if (t >= m_spActive->GetLength()) {
        Play(ZrLabel8(FALLBACK_SEQUENCE), 1.0f, true);
    }
    m_fLastTime = t;
}
