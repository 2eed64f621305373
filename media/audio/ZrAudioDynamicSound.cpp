// ZrAudioDynamicSound: the ring of float frames over a user sound of the sound system, its channel and the state word.
#include "media/audio/ZrAudioDynamicSound.h"

#include "media/audio/ZrAudioClassIndex.h"
#include "media/audio/ZrDesignerEventCategory.h"
#include "platform/sound/ZrSoundEventSystem.h"
#include "rtti/ZrRttiClass.h"

#include <atomic>
#include <cstring>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAudioDynamicSound, "ZrAudioDynamicSound", ZrRefObject, RTTI_MODULE_AUDIO,
                             CLASS_INDEX_ZrAudioDynamicSound, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

struct ZrAudioDynamicSound::State
{
    u64 m_uWritePosition = 0;
    ZrSound::System* m_pSystem = nullptr;
    ZrSound::Sound* m_pSound = nullptr;
    ZrSound::Channel* m_pChannel = nullptr;
    u32 m_uRate = 0;
    u32 m_uFrameSize = 0;
    u32 m_uBufferSize = 0;
    void* m_pLock[2] = {nullptr, nullptr};
    u32 m_uLockLength[2] = {0, 0};
    u32 m_uStartPosition = 0;
    f32 m_fSpeed = 1.0f;
    std::atomic<u32> m_uState{STATE_PAUSED};
    ZrRefPtr<ZrDesignerEventCategory> m_kCategory;

    u32 RingFrames() const { return m_uFrameSize ? m_uBufferSize / m_uFrameSize : 0; }
    // Sets or clears bits; answers the word before.
    u32 Change(u32 set, u32 clear)
    {
        u32 before = m_uState.load();
        while (!m_uState.compare_exchange_weak(before, (before | set) & ~clear)) {
        }
        return before;
    }
};

ZrAudioDynamicSound::ZrAudioDynamicSound() : m_pState(new State()) {}

ZrAudioDynamicSound::~ZrAudioDynamicSound()
{
    Destroy();
    m_pState->m_kCategory = nullptr;
    delete m_pState;
}

ZrAudioDynamicSound* ZrAudioDynamicSound::Create(ZrSound::System* system, u32 channels, u32 rate, f32 seconds)
{
    if (!system || channels == 0 || rate == 0)
        return nullptr;
    // Unreferenced until the caller holds it, as any new object.
    ZrAudioDynamicSound* sound = new ZrAudioDynamicSound();
    State& state = *sound->m_pState;
    state.m_pSystem = system;
    state.m_uRate = rate;
    state.m_uFrameSize = channels * static_cast<u32>(sizeof(f32));
    const f64 lasting = seconds < 1.0f ? 1.0 : static_cast<f64>(seconds);
    const f64 frames = static_cast<f64>(rate) * lasting;
    // Beyond the sound system's bound the request is refused like a refused format.
    if (frames * state.m_uFrameSize > static_cast<f64>(0xFFFFFFFFu)) {
        delete sound;
        return nullptr;
    }
    state.m_uBufferSize = static_cast<u32>(frames) * state.m_uFrameSize;
    ZrSound::CreateSoundInfo info;
    info.m_uLength = state.m_uBufferSize;
    info.m_iChannels = static_cast<i32>(channels);
    info.m_iDefaultFrequency = static_cast<i32>(rate);
    info.m_iFormat = ZrSound::SOUND_FORMAT_PCMFLOAT;
    info.m_pUserData = &state;
    const u32 mode = ZrSound::SOUND_MODE_LOOP_NORMAL | ZrSound::SOUND_MODE_2D | ZrSound::SOUND_MODE_HARDWARE |
                     ZrSound::SOUND_MODE_OPENUSER | ZrSound::SOUND_MODE_OPENONLY;
    if (system->createSound(nullptr, mode, &info, &state.m_pSound) != 0 || !state.m_pSound) {
        state.m_pSound = nullptr;
        delete sound;
        return nullptr;
    }
    return sound;
}

void ZrAudioDynamicSound::ApplyCategory()
{
    State& state = *m_pState;
    if (!state.m_kCategory || !state.m_pChannel)
        return;
    ZrSound::ChannelGroup* group = nullptr;
    if (ZrSound::EventCategory* category = state.m_kCategory->GetSoundCategory())
        if (category->getChannelGroup(&group) == 0 && group)
            state.m_pChannel->setChannelGroup(group);
}

void ZrAudioDynamicSound::StartChannel()
{
    State& state = *m_pState;
    if (state.m_pChannel || !state.m_pSystem || !state.m_pSound)
        return;
    if (state.m_pSystem->playSound(ZrSound::CHANNEL_FREE, state.m_pSound, true, &state.m_pChannel) != 0 ||
        !state.m_pChannel) {
        state.m_pChannel = nullptr;
        return;
    }
    state.m_pChannel->setMute((state.m_uState.load() & STATE_MUTED) != 0);
    state.m_pChannel->setFrequency(static_cast<f32>(state.m_uRate) * state.m_fSpeed);
    state.m_pChannel->setPosition(state.m_uStartPosition, ZrSound::TIMEUNIT_PCM);
    ApplyCategory();
    state.m_pChannel->setPaused(false);
}

void ZrAudioDynamicSound::Resume()
{
    State& state = *m_pState;
    if ((state.Change(0, STATE_PAUSED) & STATE_PAUSED) == 0)
        return;
    if (state.m_pChannel)
        state.m_pChannel->setPaused(false);
    else
        StartChannel();
}

void ZrAudioDynamicSound::Pause()
{
    State& state = *m_pState;
    if ((state.Change(STATE_PAUSED, 0) & STATE_PAUSED) == 0 && state.m_pChannel)
        state.m_pChannel->setPaused(true);
}

void ZrAudioDynamicSound::SetMuted(bool muted)
{
    State& state = *m_pState;
    const u32 before = muted ? state.Change(STATE_MUTED, 0) : state.Change(0, STATE_MUTED);
    if (((before & STATE_MUTED) != 0) != muted && state.m_pChannel)
        state.m_pChannel->setMute(muted);
}

void ZrAudioDynamicSound::SetSpeed(f32 speed)
{
    State& state = *m_pState;
    if (speed == state.m_fSpeed)
        return;
    state.m_fSpeed = speed;
    if (state.m_pChannel)
        state.m_pChannel->setFrequency(static_cast<f32>(state.m_uRate) * speed);
}

bool ZrAudioDynamicSound::Lock(u64 first, u32 count, f32** samples, u32* frames)
{
    State& state = *m_pState;
    if (samples)
        *samples = nullptr;
    if (frames)
        *frames = 0;
    if (!state.m_pSound || count == 0 || state.m_uBufferSize == 0)
        return count == 0;
    const u32 offset = static_cast<u32>((first * state.m_uFrameSize) % state.m_uBufferSize);
    u64 bytes = static_cast<u64>(state.m_uFrameSize) * count;
    // No wrap-around in one lock: the caller locks again at the ring's start.
    if (offset + bytes > state.m_uBufferSize)
        bytes = state.m_uBufferSize - offset;
    if (state.m_pSound->lock(offset, static_cast<u32>(bytes), &state.m_pLock[0], &state.m_pLock[1],
                             &state.m_uLockLength[0], &state.m_uLockLength[1]) != 0)
        return false;
    const u32 got = state.m_uLockLength[0] / state.m_uFrameSize;
    if (samples)
        *samples = static_cast<f32*>(state.m_pLock[0]);
    if (frames)
        *frames = got;
    state.m_uWritePosition = first + got;
    return true;
}

bool ZrAudioDynamicSound::Unlock()
{
    State& state = *m_pState;
    if (!state.m_pSound)
        return false;
    return state.m_pSound->unlock(state.m_pLock[0], state.m_pLock[1], state.m_uLockLength[0],
                                  state.m_uLockLength[1]) == 0;
}

void ZrAudioDynamicSound::Seek(u64 frame)
{
    State& state = *m_pState;
    state.m_uWritePosition = frame;
    const u32 ring = state.RingFrames();
    const u32 ringFrame = ring ? static_cast<u32>(frame % ring) : 0;
    if (state.m_pSound && state.m_pChannel) {
        if ((state.Change(STATE_PAUSED, 0) & STATE_PAUSED) == 0)
            state.m_pChannel->setPaused(true);
        state.m_pChannel->setPosition(ringFrame, ZrSound::TIMEUNIT_PCM);
        void* parts[2] = {nullptr, nullptr};
        u32 lengths[2] = {0, 0};
        if (state.m_pSound->lock(0, state.m_uBufferSize, &parts[0], &parts[1], &lengths[0], &lengths[1]) == 0) {
            for (u32 i = 0; i < 2; ++i)
                if (parts[i])
                    std::memset(parts[i], 0, lengths[i]);
            state.m_pSound->unlock(parts[0], parts[1], lengths[0], lengths[1]);
        }
        return;
    }
    state.m_uStartPosition = ringFrame;
}

u64 ZrAudioDynamicSound::GetPlayPosition() const
{
    const State& state = *m_pState;
    u32 play = state.m_uStartPosition;
    if (state.m_pChannel && state.m_pChannel->getPosition(&play, ZrSound::TIMEUNIT_PCM) != 0)
        return 0;
    const u64 ring = state.RingFrames();
    if (ring == 0)
        return 0;
    const u64 written = state.m_uWritePosition;
    u64 base = written - written % ring;
    // The cursor is still in the lap before the write position's.
    if (written % ring < play) {
        if (base < ring)
            return 0;
        base -= ring;
    }
    return base + play;
}

void ZrAudioDynamicSound::SetCategory(ZrDesignerEventCategory* category)
{
    if (m_pState->m_kCategory.Get() == category)
        return;
    m_pState->m_kCategory = category;
    ApplyCategory();
}

void ZrAudioDynamicSound::Destroy()
{
    State& state = *m_pState;
    if (state.m_pChannel) {
        state.m_pChannel->stop();
        state.m_pChannel = nullptr;
    }
    if (state.m_pSound) {
        state.m_pSound->release();
        state.m_pSound = nullptr;
    }
    state.m_pChannel = nullptr;
    state.m_pSystem = nullptr;
}

bool ZrAudioDynamicSound::IsPaused() const
{
    return (m_pState->m_uState.load() & STATE_PAUSED) != 0;
}

bool ZrAudioDynamicSound::IsMuted() const
{
    return (m_pState->m_uState.load() & STATE_MUTED) != 0;
}

f32 ZrAudioDynamicSound::GetSpeed() const
{
    return m_pState->m_fSpeed;
}

u32 ZrAudioDynamicSound::GetRingFrames() const
{
    return m_pState->RingFrames();
}

u64 ZrAudioDynamicSound::GetWritePosition() const
{
    return m_pState->m_uWritePosition;
}

bool ZrAudioDynamicSound::HasChannel() const
{
    return m_pState->m_pChannel != nullptr;
}

void* ZrAudioDynamicSound::GetChannelForTests() const
{
    return m_pState->m_pChannel;
}
