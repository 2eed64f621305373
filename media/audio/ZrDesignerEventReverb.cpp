// ZrDesignerEventReverb: the reflected class of the reverb zone, its preset and its two state bits.
#include "media/audio/ZrDesignerEventReverb.h"

#include "media/audio/ZrAudioClassIndex.h"
#include "platform/sound/ZrSoundEventSystem.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerEventReverb, "ZrDesignerEventReverb", ZrAudioObject, RTTI_MODULE_AUDIO,
                             CLASS_INDEX_ZrDesignerEventReverb, 6, nullptr)

ZrDesignerEventReverbProperties ZrDesignerEventReverbProperties::From(const ZrDesignerEventReverbProperties& other)
{
    ZrDesignerEventReverbProperties out = other;
    out.m_uFlags = other.m_uFlags & FLAGS_MASK;
    return out;
}

ZrDesignerEventReverb::ZrDesignerEventReverb() = default;

ZrDesignerEventReverb::~ZrDesignerEventReverb()
{
    if (m_pReverb) {
        m_pReverb->setUserData(nullptr);
        m_pReverb->release();
        m_pReverb = nullptr;
    }
}

void ZrDesignerEventReverb::ApplyActive()
{
    if (m_pReverb)
        m_pReverb->setActive((m_uState & (STATE_ENABLED | STATE_SECOND_CONDITION)) ==
                             (STATE_ENABLED | STATE_SECOND_CONDITION));
}

void ZrDesignerEventReverb::SetPaused(bool paused)
{
    m_uState = paused ? (m_uState & ~STATE_ENABLED) : (m_uState | STATE_ENABLED);
    ApplyActive();
}

void ZrDesignerEventReverb::SetReverb(ZrSound::EventReverb* reverb)
{
    if (m_pReverb && m_pReverb != reverb) {
        m_pReverb->setUserData(nullptr);
        m_pReverb->release();
    }
    m_pReverb = reverb;
    if (m_pReverb)
        m_pReverb->setUserData(this);
}

void ZrDesignerEventReverb::SetSecondCondition(bool on)
{
    m_uState = on ? (m_uState | STATE_SECOND_CONDITION) : (m_uState & ~STATE_SECOND_CONDITION);
    ApplyActive();
}
