// ZrDesignerEventReverb: a reverb zone of the sound system that scripts switch on and off through the audio object's
// mute and pause. Least form: it keeps the two states it is given; the sound system has no reverb yet.
#pragma once

#include "media/audio/ZrAudioObject.h"

class ZrDesignerEventReverb : public ZrAudioObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void SetMuted(bool muted) override { m_bMuted = muted; }
    void SetPaused(bool paused) override { m_bPaused = paused; }
    bool IsMuted() const override { return m_bMuted; }
    bool IsPaused() const override { return m_bPaused; }

private:
    bool m_bMuted = false;
    bool m_bPaused = false;
};
