// Dynamic sound tests: the ring's size, locks clipped at the ring's end, the play position before and after the
// channel exists, switches that reach the channel only when they change, and the position running on the sound
// system's clock under the no-sound output.
#include "media/audio/ZrAudioDynamicSound.h"

#include "media/audio/ZrDesignerEventCategory.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "platform/sound/ZrSoundEventSystem.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class DynamicSoundTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        ASSERT_TRUE(ZrStartAudioForTests(BTV_AUDIO_DIR, &m_kClock));
        m_pAudio = ZrDesignerEventManager::Get();
    }
    void TearDown() override { ZrStopAudioForTests(); }
    static ZrSound::Channel* ChannelOf(const ZrAudioDynamicSound* sound)
    {
        return static_cast<ZrSound::Channel*>(sound->GetChannelForTests());
    }

    ZrAudioTestClock m_kClock;
    ZrDesignerEventManager* m_pAudio = nullptr;
};
} // namespace

TEST_F(DynamicSoundTest, TheRingHoldsAtLeastOneSecondAndBadRequestsAreRefused)
{
    const struct
    {
        u32 m_uRate;
        u32 m_uChannels;
        f32 m_fSeconds;
        u32 m_uFrames; // 0: refused
    } cases[] = {
        {22050, 1, 0.5f, 22050}, {22050, 2, 2.5f, 55125}, {44100, 2, 1.0f, 44100},
        {0, 2, 1.0f, 0},         {22050, 0, 1.0f, 0},     {22050, 3, 1.0f, 0},
    };
    for (const auto& row : cases) {
        ZrRefPtr<ZrAudioDynamicSound> sound(m_pAudio->CreateDynamicSound(row.m_uRate, row.m_uChannels, row.m_fSeconds));
        if (!row.m_uFrames) {
            EXPECT_FALSE(sound) << row.m_uRate << " " << row.m_uChannels;
            continue;
        }
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->GetRingFrames(), row.m_uFrames);
        EXPECT_TRUE(sound->IsPaused());
        m_pAudio->ReleaseDynamicSound(sound.Get());
    }
    EXPECT_EQ(ZrAudioDynamicSound::Create(nullptr, 2, 44100, 1.0f), nullptr);
}

// A lock near the ring's end gives fewer frames than asked; the next, at the new write position, starts at the
// ring's start. A count of 0 answers true and no frames.
TEST_F(DynamicSoundTest, ALockNearTheEndIsClippedAndTheNextStartsAtTheRingsStart)
{
    ZrRefPtr<ZrAudioDynamicSound> sound(m_pAudio->CreateDynamicSound(8000, 2, 1.0f));
    ASSERT_TRUE(sound);
    f32* samples = nullptr;
    u32 frames = 0;
    ASSERT_TRUE(sound->Lock(7900, 300, &samples, &frames));
    EXPECT_EQ(frames, 100u);
    ASSERT_NE(samples, nullptr);
    samples[0] = 0.5f;
    EXPECT_TRUE(sound->Unlock());
    EXPECT_EQ(sound->GetWritePosition(), 8000u);
    f32* again = nullptr;
    ASSERT_TRUE(sound->Lock(sound->GetWritePosition(), 200, &again, &frames));
    EXPECT_EQ(frames, 200u);
    EXPECT_EQ(again + 7900 * 2, samples);
    EXPECT_TRUE(sound->Unlock());
    EXPECT_TRUE(sound->Lock(0, 0, &samples, &frames));
    EXPECT_EQ(frames, 0u);
    EXPECT_EQ(samples, nullptr);
    sound->Destroy();
    EXPECT_FALSE(sound->Lock(0, 10, &samples, &frames));
    EXPECT_FALSE(sound->Unlock());
}

// Before a channel exists the play position is the seek frame; pause, mute and speed reach the channel only when
// they change; the position then runs on the system's clock at rate x speed.
TEST_F(DynamicSoundTest, SwitchesReachTheChannelOnceAndThePositionFollowsTheClock)
{
    ZrRefPtr<ZrAudioDynamicSound> sound(m_pAudio->CreateDynamicSound(8000, 1, 1.0f));
    ASSERT_TRUE(sound);
    sound->Seek(12000);
    EXPECT_EQ(sound->GetPlayPosition(), 12000u);
    sound->SetSpeed(1.0f);
    sound->SetMuted(true);
    EXPECT_FALSE(sound->HasChannel());
    sound->Resume();
    ZrSound::Channel* channel = ChannelOf(sound.Get());
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->m_bMute);
    EXPECT_FALSE(channel->m_bPaused);
    EXPECT_FLOAT_EQ(channel->m_fFrequency, 8000.0f);
    const u32 mutes = channel->m_uMuteCalls, pauses = channel->m_uPauseCalls;
    sound->SetMuted(true);
    EXPECT_EQ(channel->m_uMuteCalls, mutes);
    sound->Pause();
    sound->Pause();
    EXPECT_EQ(channel->m_uPauseCalls, pauses + 1);
    sound->Resume();
    EXPECT_EQ(channel->m_uPauseCalls, pauses + 2);
    // A quarter second at speed 2 runs 4000 frames from the ring's frame 4000.
    sound->SetSpeed(2.0f);
    EXPECT_FLOAT_EQ(channel->m_fFrequency, 16000.0f);
    f32* samples = nullptr;
    u32 frames = 0;
    ASSERT_TRUE(sound->Lock(12000, 4000, &samples, &frames));
    sound->Unlock();
    m_kClock.m_dNow += 0.25;
    EXPECT_EQ(sound->GetPlayPosition(), 16000u);
    // A paused category holds the channel's position.
    ASSERT_NE(m_pAudio->GetProject(ZrConstString8("Test")), nullptr);
    ZrDesignerEventCategory* sfx = m_pAudio->GetCategory(ZrConstString8("master\\sfx"));
    ASSERT_NE(sfx, nullptr);
    sound->SetCategory(sfx);
    sfx->SetPaused(true);
    m_kClock.m_dNow += 0.25;
    EXPECT_EQ(sound->GetPlayPosition(), 16000u);
    sfx->SetPaused(false);
    // A seek with a channel pauses at the ring frame of the seek over a silent ring.
    sound->Seek(8100);
    EXPECT_TRUE(sound->IsPaused());
    EXPECT_TRUE(channel->m_bPaused);
    EXPECT_EQ(sound->GetPlayPosition(), 8100u);
    m_pAudio->ReleaseAllDynamicSounds();
    EXPECT_FALSE(sound->HasChannel());
}
