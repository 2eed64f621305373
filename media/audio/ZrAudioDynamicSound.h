// ZrAudioDynamicSound: a looping sound of 32-bit float frames that the program writes itself (a video's decoded
// sound track) into a ring buffer ahead of the play cursor. Least form: the sound system makes no user-written
// sounds yet, so Create answers null; the operations keep their flags and answer empty.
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
    ~ZrAudioDynamicSound() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Null without a system, with no channels or rate, or when the system cannot make the sound.
    static ZrAudioDynamicSound* Create(ZrSound::System* system, u32 channels, u32 rate, f32 seconds);

    void Resume();
    void Pause();
    void SetMuted(bool muted);
    void SetSpeed(f32 speed);
    // The ring's part for frames [first, first + count): false while no sound exists.
    bool Lock(u64 first, u32 count, f32** samples, u32* frames);
    bool Unlock();
    void Seek(u64 frame);
    u64 GetPlayPosition() const;
    void SetCategory(ZrDesignerEventCategory* category);
    void Destroy();

    bool IsPaused() const;
    bool IsMuted() const;

private:
    ZrAudioDynamicSound();

    struct State;
    State* m_pState;
};
