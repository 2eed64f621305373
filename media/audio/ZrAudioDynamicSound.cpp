// ZrAudioDynamicSound: the state record and the operations of the least form.
#include "media/audio/ZrAudioDynamicSound.h"

#include "media/audio/ZrAudioClassIndex.h"
#include "media/audio/ZrDesignerEventCategory.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAudioDynamicSound, "ZrAudioDynamicSound", ZrRefObject, RTTI_MODULE_AUDIO,
                             CLASS_INDEX_ZrAudioDynamicSound, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

namespace
{
constexpr u32 STATE_PAUSED = 0x1;
constexpr u32 STATE_MUTED = 0x2;
} // namespace

struct ZrAudioDynamicSound::State
{
    u64 m_uWritePosition = 0;
    f32 m_fSpeed = 1.0f;
    u32 m_uState = STATE_PAUSED;
    ZrRefPtr<ZrDesignerEventCategory> m_kCategory;
};

ZrAudioDynamicSound::ZrAudioDynamicSound() : m_pState(new State())
{
}

ZrAudioDynamicSound::~ZrAudioDynamicSound()
{
    Destroy();
    delete m_pState;
}

ZrAudioDynamicSound* ZrAudioDynamicSound::Create(ZrSound::System* system, u32 channels, u32 rate, f32)
{
    // The sound system has no sounds the program writes itself: every request is refused, as a refused format.
    (void)system;
    (void)channels;
    (void)rate;
    return nullptr;
}

void ZrAudioDynamicSound::Resume()
{
    m_pState->m_uState &= ~STATE_PAUSED;
}

void ZrAudioDynamicSound::Pause()
{
    m_pState->m_uState |= STATE_PAUSED;
}

void ZrAudioDynamicSound::SetMuted(bool muted)
{
    m_pState->m_uState = muted ? (m_pState->m_uState | STATE_MUTED) : (m_pState->m_uState & ~STATE_MUTED);
}

void ZrAudioDynamicSound::SetSpeed(f32 speed)
{
    m_pState->m_fSpeed = speed;
}

bool ZrAudioDynamicSound::Lock(u64, u32, f32** samples, u32* frames)
{
    if (samples)
        *samples = nullptr;
    if (frames)
        *frames = 0;
    return false;
}

bool ZrAudioDynamicSound::Unlock()
{
    return false;
}

void ZrAudioDynamicSound::Seek(u64 frame)
{
    m_pState->m_uWritePosition = frame;
    m_pState->m_uState |= STATE_PAUSED;
}

u64 ZrAudioDynamicSound::GetPlayPosition() const
{
    return 0;
}

void ZrAudioDynamicSound::SetCategory(ZrDesignerEventCategory* category)
{
    m_pState->m_kCategory = category;
}

void ZrAudioDynamicSound::Destroy()
{
    m_pState->m_kCategory = nullptr;
}

bool ZrAudioDynamicSound::IsPaused() const
{
    return (m_pState->m_uState & STATE_PAUSED) != 0;
}

bool ZrAudioDynamicSound::IsMuted() const
{
    return (m_pState->m_uState & STATE_MUTED) != 0;
}
