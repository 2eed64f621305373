// ZrAudioDynamicSound: a looping sound of 32-bit float frames that the program writes itself (a video's decoded
// sound track) into a ring buffer ahead of the play cursor, played on one channel of the sound system that can be
// paused, muted, sped up, moved and put into a category. The video worker and the main thread both call it: only
// the state word is shared, changed by compare-and-swap so that pause, resume and mute touch the channel once.
#pragma once

#include "core/ZrRefPtr.h"
#include "rtti/ZrRefObject.h"

namespace ZrSound
{
class System;
} // namespace ZrSound

class ZrDesignerEventCategory;

class ZrAudioDynamicSound : public ZrRefObject
{
public:
    static constexpr u32 STATE_PAUSED = 0x1;
    static constexpr u32 STATE_MUTED = 0x2;

    ~ZrAudioDynamicSound() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // A ring of trunc(rate x max(seconds, 1)) frames, paused; null without a system, with no channels or rate, or
    // when the system refuses the sound.
    static ZrAudioDynamicSound* Create(ZrSound::System* system, u32 channels, u32 rate, f32 seconds);

    // Clears the paused bit; if it was set, resumes the channel or starts one.
    void Resume();
    // Sets the paused bit; if it was clear, pauses the channel.
    void Pause();
    // Only a change of the bit reaches the channel.
    void SetMuted(bool muted);
    // The channel's frequency becomes rate x speed; an unchanged speed does nothing.
    void SetSpeed(f32 speed);
    // The ring's part for frames from first, at most count and never past the ring's end; true with a count of 0.
    // The caller writes interleaved floats, then unlocks.
    bool Lock(u64 first, u32 count, f32** samples, u32* frames);
    bool Unlock();
    // Writing restarts at the frame; with a channel the sound pauses there over a silent ring until resumed.
    void Seek(u64 frame);
    // The absolute frame being played, from the channel's ring position and the write position.
    u64 GetPlayPosition() const;
    void SetCategory(ZrDesignerEventCategory* category);
    void Destroy();

    bool IsPaused() const;
    bool IsMuted() const;
    f32 GetSpeed() const;
    u32 GetRingFrames() const;
    u64 GetWritePosition() const;
    bool HasChannel() const;
    // The channel, for the tests' counters; null until started.
    void* GetChannelForTests() const;

private:
    ZrAudioDynamicSound();
    void StartChannel();
    void ApplyCategory();

    struct State;
    State* m_pState;
};
