// Video player tests over the generated fixtures, without the worker thread: opening and its refusals, the picture
// area of odd sizes, the length scan, rewinding and seeking, and the playback step driven tick by tick (the paused
// video, the muted start, the stalled sound, speed, the frame shown one conversion late).
#include "media/video/ZrVideoOggPlayer.h"

#include "app/ZrDynamicTexture.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "media/audio/ZrAudioDynamicSound.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "scene/ZrUpdateContext.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::string Fixture(const char* name)
{
    return std::string(BTV_VIDEO_DIR) + "/" + name + ".ogv";
}

ZrPath PathOf(const std::string& file)
{
    ZrString16 text;
    text.FromUtf8(file.c_str());
    return ZrPath(text);
}

class VideoPlayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        ASSERT_TRUE(ZrStartAudioForTests(BTV_AUDIO_DIR, &m_kClock));
        m_pRenderer = new EnRecordingRenderer(64, 64);
        m_spRenderer = m_pRenderer;
    }
    void TearDown() override
    {
        m_kPlayers.clear();
        m_spRenderer = nullptr;
        ZrStopAudioForTests();
    }
    // Null when the file does not open.
    ZrVideoOggPlayer* Open(const std::string& file)
    {
        auto player = std::make_unique<ZrVideoOggPlayer>();
        if (!player->Open(PathOf(file)))
            return nullptr;
        m_kPlayers.push_back(std::move(player));
        return m_kPlayers.back().get();
    }
    void Step(ZrVideoOggPlayer* player, f32 dt, u32 count = 1)
    {
        for (u32 i = 0; i < count; ++i) {
            m_kContext.SetUpdateTimeDelta(dt);
            player->Update(m_kContext);
        }
    }
    // The texture's pixel at (x, y) as 32 bits.
    static u32 TexturePixel(ZrVideoOggPlayer* player, u32 x, u32 y)
    {
        i32 pitch = 0;
        const u8* pixels = static_cast<const u8*>(player->GetTexture()->Lock(pitch));
        u32 value = 0;
        if (pixels)
            std::memcpy(&value, pixels + static_cast<size_t>(y) * pitch + x * 4, 4);
        player->GetTexture()->Unlock();
        return value;
    }
    // What a device reset leaves in a texture of the default pool.
    static void WipeTexture(ZrVideoOggPlayer* player)
    {
        i32 pitch = 0;
        u8* pixels = static_cast<u8*>(player->GetTexture()->Lock(pitch));
        if (pixels)
            std::memset(pixels, 0, static_cast<size_t>(pitch) * player->GetVideoInfo().m_uHeight);
        player->GetTexture()->Unlock();
    }

    // The scene framework, started first, owns the engine: the scope then stops nothing the framework's end uses.
    struct FrameworkStart
    {
        FrameworkStart() { ZrTestStartSceneFramework(); }
    } m_kFramework;
    EnTestEngineScope m_kEngine;
    ZrAudioTestClock m_kClock;
    EnRecordingRenderer* m_pRenderer = nullptr;
    EnPointer<EnRecordingRenderer> m_spRenderer;
    ZrUpdateContext m_kContext;
    std::vector<std::unique_ptr<ZrVideoOggPlayer>> m_kPlayers;
};
} // namespace

TEST_F(VideoPlayerTest, OpeningRefusesWhatCannotPlayWithItsMessage)
{
    const struct
    {
        const char* m_pFile;
        bool m_bOpens;
        const char* m_pMessage; // null: nothing at error level
    } cases[] = {
        {"vorbis_only", false, "does not contain a video"},
        {"corrupt_header", false, "has a corrupt header"},
        {"three_channels", false, nullptr},
        {"missing_file", false, "Cannot load file: "},
        {"theora_only", true, nullptr},
        {"seek10", true, nullptr},
        {"tiny", true, nullptr},
    };
    for (const auto& row : cases) {
        const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        const std::string file = Fixture(row.m_pFile);
        ZrVideoOggPlayer* player = Open(file);
        EXPECT_EQ(player != nullptr, row.m_bOpens) << row.m_pFile;
        const std::string logged = ZrTestLogTextAfter(ZrLogger::ERROR, before);
        if (row.m_pMessage) {
            EXPECT_EQ(ZrTestCountIn(logged, row.m_pMessage), 1u) << row.m_pFile << ": " << logged;
            EXPECT_EQ(ZrTestCountIn(logged, std::string(row.m_pFile) + ".ogv"), 1u) << row.m_pFile << ": " << logged;
        } else {
            EXPECT_EQ(logged, "") << row.m_pFile;
        }
    }
    std::ifstream tiny(Fixture("tiny"), std::ios::binary | std::ios::ate);
    EXPECT_LT(static_cast<u64>(tiny.tellg()), 4096u);
}

// Subsampled chroma makes odd offsets even and odd sides even; 4:4:4 keeps them.
TEST_F(VideoPlayerTest, PicturesOfOddSizesKeepOrEvenTheirArea)
{
    const struct
    {
        const char* m_pFile;
        u32 m_uX, m_uY, m_uWidth, m_uHeight, m_uFormat;
        bool m_bSound;
    } cases[] = {
        {"odd420", 2, 2, 320, 240, 0, false},   {"odd444", 1, 1, 321, 241, 3, false},
        {"format422", 0, 0, 64, 48, 2, false},  {"format444", 0, 0, 64, 48, 3, false},
        {"theora_only", 0, 0, 64, 48, 0, false}, {"seek10", 0, 0, 64, 48, 0, true},
    };
    for (const auto& row : cases) {
        ZrVideoOggPlayer* player = Open(Fixture(row.m_pFile));
        ASSERT_NE(player, nullptr) << row.m_pFile;
        EXPECT_EQ(player->GetPictureX(), row.m_uX) << row.m_pFile;
        EXPECT_EQ(player->GetPictureY(), row.m_uY) << row.m_pFile;
        const ZrVideoOggPlayer::VideoInfo& video = player->GetVideoInfo();
        EXPECT_TRUE(video.m_bValid);
        EXPECT_EQ(video.m_uWidth, row.m_uWidth) << row.m_pFile;
        EXPECT_EQ(video.m_uHeight, row.m_uHeight) << row.m_pFile;
        EXPECT_EQ(video.m_uPixelFormat, row.m_uFormat) << row.m_pFile;
        EXPECT_FLOAT_EQ(video.m_fFramesPerSecond, 24.0f);
        EXPECT_EQ(player->GetAudioInfo().m_bValid, row.m_bSound) << row.m_pFile;
        EXPECT_EQ(player->GetSound() != nullptr, row.m_bSound) << row.m_pFile;
        // Opened: paused, picture on, a seek to 0 asked for, the texture cleared.
        const u32 flags = player->GetFlags();
        EXPECT_TRUE(flags & ZrVideoOggPlayer::FLAG_PAUSED);
        EXPECT_TRUE(flags & ZrVideoOggPlayer::FLAG_SEEK_REQUESTED);
        EXPECT_TRUE(flags & ZrVideoOggPlayer::FLAG_TEXTURE_CLEARED);
        EXPECT_FALSE(flags & ZrVideoOggPlayer::FLAG_AUDIO);
    }
}

TEST_F(VideoPlayerTest, TheLengthIsReadFromTheLastFrameNumber)
{
    const struct
    {
        const char* m_pFile;
        i64 m_iFrames;
    } cases[] = {{"theora_only", 24}, {"seek10", 240}, {"seek10_silent", 240}, {"tiny", 2}, {"odd420", 4}};
    for (const auto& row : cases) {
        ZrVideoOggPlayer* player = Open(Fixture(row.m_pFile));
        ASSERT_NE(player, nullptr) << row.m_pFile;
        EXPECT_EQ(player->GetFrameCount(), row.m_iFrames) << row.m_pFile;
        EXPECT_FLOAT_EQ(player->GetDuration(), static_cast<f32>(row.m_iFrames) / 24.0f) << row.m_pFile;
    }
}

// Each stream of a whole file ends with a page that says so; the same file cut where its last page begins either
// does not open or, opened from its whole pages, tells that it does not end whole, so that the user can be told.
TEST_F(VideoPlayerTest, AFileCutAtAPageNeverPassesForWhole)
{
    const std::string cut = std::string(BTV_VIDEO_DIR) + "/CutAtItsLastPage.ogv";
    u32 opened = 0;
    for (const char* name : {"theora_only", "seek10", "seek10_silent", "tiny", "odd420"}) {
        ZrVideoOggPlayer* whole = Open(Fixture(name));
        ASSERT_NE(whole, nullptr) << name;
        EXPECT_TRUE(whole->EndsWhole()) << name;
        std::ifstream in(Fixture(name), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t last = bytes.rfind("OggS");
        ASSERT_NE(last, std::string::npos) << name;
        ASSERT_GT(last, 0u) << name;
        std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(last));
        if (ZrVideoOggPlayer* player = Open(cut)) {
            ++opened;
            EXPECT_FALSE(player->EndsWhole()) << name;
        }
    }
    std::remove(cut.c_str());
    EXPECT_GT(opened, 0u);
}

// Bytes without a Theora page in the last 200 KiB: the scan gives up and the file does not open, silently.
TEST_F(VideoPlayerTest, NoFrameNumberInTheLastTwoHundredKibibytesFailsTheScan)
{
    std::ifstream in(Fixture("theora_only"), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    const std::string padded = std::string(BTV_VIDEO_DIR) + "/NoFrameNumberAtTheEnd.ogv";
    for (const size_t padding : {size_t(190000), size_t(210000)}) {
        std::vector<char> file = bytes;
        file.resize(bytes.size() + padding, 'x');
        std::ofstream(padded, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
        const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrVideoOggPlayer* player = Open(padded);
        EXPECT_EQ(player != nullptr, padding < 204800 - 4096) << padding;
        EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, before), "");
    }
    std::remove(padded.c_str());
}

TEST_F(VideoPlayerTest, SeekingNearTheStartRewindsAndPastTheEndAimsAtTheLastFrame)
{
    for (const char* name : {"seek10_silent", "seek10", "tiny"}) {
        ZrVideoOggPlayer* player = Open(Fixture(name));
        ASSERT_NE(player, nullptr);
        // Within the first two frames: a rewind (the newest frame time becomes -1, the clock 0).
        ASSERT_TRUE(player->Seek(1.5f / 24.0f)) << name;
        EXPECT_EQ(player->GetClock(), 0.0f) << name;
        EXPECT_EQ(player->GetNewestFrameTime(), -1.0f) << name;
        EXPECT_EQ(player->GetAudioSamplesWritten(), 0u) << name;
        if (player->GetFrameCount() < 10)
            continue;
        // Past the end is the last frame: the same place as a seek to it.
        const bool toLast = player->Seek(239.5f / 24.0f);
        const f32 lastClock = player->GetClock();
        EXPECT_EQ(player->Seek(100.0f), toLast) << name;
        EXPECT_EQ(player->GetClock(), lastClock) << name;
        // The middle lands on a key frame after the bisection point; the frame converted next carries the number
        // the clock gives (luma 16 + frame on the left half).
        player->Play();
        Step(player, 0.001f);
        ASSERT_TRUE(player->Seek(5.0f)) << name;
        const f32 clock = player->GetClock();
        EXPECT_GT(clock, 4.0f) << name;
        EXPECT_LT(clock, 10.0f) << name;
        if (player->GetSound()) {
            // The sound restarts at the picture's time, its next samples from the packet there.
            EXPECT_NEAR(static_cast<f64>(player->GetAudioSamplesWritten()), clock * 22050.0, 22050.0) << name;
        } else {
            const i32 before = player->GetFrameCounter();
            Step(player, 0.001f);
            ASSERT_EQ(player->GetFrameCounter(), before + 1) << name;
            const u8* frame = player->GetFrameBuffer(static_cast<u32>(player->GetFrameCounter()));
            EXPECT_NEAR(frame[0], 16.0f + clock * 24.0f, 3.0f) << name;
        }
    }
}

TEST_F(VideoPlayerTest, AnOpenedVideoNotPlayedShowsZeroAndOnlyPausesItsSound)
{
    ZrVideoOggPlayer* player = Open(Fixture("seek10"));
    ASSERT_NE(player, nullptr);
    ZrAudioDynamicSound* sound = player->GetSound();
    ASSERT_NE(sound, nullptr);
    Step(player, 1.0f / 24.0f, 5);
    player->UpdateTexture();
    EXPECT_TRUE(sound->IsPaused());
    EXPECT_EQ(sound->GetWritePosition(), 0u);
    EXPECT_FALSE(sound->HasChannel());
    EXPECT_EQ(player->GetFrameCounter(), 0);
    EXPECT_EQ(TexturePixel(player, 10, 10), 0u);
    EXPECT_EQ(TexturePixel(player, 63, 47), 0u);
    EXPECT_TRUE(player->GetFlags() & ZrVideoOggPlayer::FLAG_SEEK_REQUESTED);
}

// Play with the audio bit clear: the sound is fed and started, but muted; enabling audio unmutes it.
TEST_F(VideoPlayerTest, PlayWithoutTheAudioBitFeedsAndStartsTheSoundMuted)
{
    ZrVideoOggPlayer* player = Open(Fixture("seek10"));
    ASSERT_NE(player, nullptr);
    ZrAudioDynamicSound* sound = player->GetSound();
    ASSERT_NE(sound, nullptr);
    player->Play();
    Step(player, 1.0f / 24.0f);
    EXPECT_FALSE(sound->IsPaused());
    EXPECT_TRUE(sound->IsMuted());
    EXPECT_TRUE(sound->HasChannel());
    // Half a second ahead of the clock at least.
    EXPECT_GT(player->GetAudioSamplesWritten(), 11025u);
    EXPECT_EQ(player->GetFrameCounter(), 1);
    player->EnableAudio();
    m_kClock.m_dNow += 0.5;
    Step(player, 1.0f / 24.0f);
    EXPECT_FALSE(sound->IsMuted());
    EXPECT_GT(player->GetClock(), 0.4f);
}

// A sound that stands still for more than 1 s of checked ticks is given up once; time then runs on the ticks.
TEST_F(VideoPlayerTest, AStalledSoundIsGivenUpOnceAndTheClockRunsOnTheTicks)
{
    ZrVideoOggPlayer* player = Open(Fixture("seek10"));
    ASSERT_NE(player, nullptr);
    player->EnableAudio();
    player->Play();
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    const char* message = "Video seems freezed waiting for audio. Let's disable audio";
    // Ticks too short or too long are not checked: no stall however long the sound stands.
    Step(player, 0.005f, 300);
    Step(player, 0.3f, 1);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, message), 0u);
    // 0.05 s ticks of a clock that does not move: given up after more than 1 s.
    Step(player, 0.05f, 19);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, message), 0u);
    Step(player, 0.05f, 3);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, message), 1u);
    const u32 flags = player->GetFlags();
    EXPECT_TRUE(flags & ZrVideoOggPlayer::FLAG_AUDIO_CLOCK_ABANDONED);
    EXPECT_FALSE(flags & ZrVideoOggPlayer::FLAG_AUDIO);
    EXPECT_TRUE(player->GetSound()->IsMuted());
    const f32 clock = player->GetClock();
    Step(player, 0.05f, 30);
    EXPECT_NEAR(player->GetClock(), clock + 1.5f, 1e-3f);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, message), 1u);
}

TEST_F(VideoPlayerTest, SpeedTwoWithoutSoundRunsTheClockTwiceAsFast)
{
    ZrVideoOggPlayer* player = Open(Fixture("seek10_silent"));
    ASSERT_NE(player, nullptr);
    player->SetSpeed(2.0f);
    player->Play();
    Step(player, 0.1f);
    EXPECT_NEAR(player->GetClock(), 0.2f, 1e-6f);
    Step(player, 0.1f, 4);
    EXPECT_NEAR(player->GetClock(), 1.0f, 1e-5f);
    EXPECT_FALSE(player->GetFlags() & ZrVideoOggPlayer::FLAG_SPEED_CHANGED);
    // The frame converted is the first after the clock: luma 16 + frame number.
    player->UpdateTexture();
    player->UpdateTexture();
    const u8* frame = player->GetFrameBuffer(static_cast<u32>(player->GetFrameCounter()));
    ASSERT_NE(frame, nullptr);
    EXPECT_NEAR(frame[0], 16 + 24, 3);
}

// Played from its start with the clock read mid-frame, every frame shows once at its own time: frame k (luma 16 + k
// on the left) at the k-th step. The opening rewind once numbered the key frame -1 (the headers read again carry
// granule 0), so it was passed over and each later frame came one step early.
TEST_F(VideoPlayerTest, FromItsStartEveryFrameShowsOnceAtItsOwnTime)
{
    ZrVideoOggPlayer* player = Open(Fixture("seek10_silent"));
    ASSERT_NE(player, nullptr);
    const i64 count = player->GetFrameCount();
    ASSERT_EQ(count, 240);
    player->Play();
    std::vector<i32> lumas;
    for (i32 step = 0; !player->IsFinished() && step < 300; ++step) {
        const i32 before = player->GetFrameCounter();
        Step(player, step == 0 ? 0.5f / 24.0f : 1.0f / 24.0f);
        if (player->IsFinished())
            break;
        ASSERT_EQ(player->GetFrameCounter(), before + 1) << step;
        lumas.push_back(player->GetFrameBuffer(static_cast<u32>(player->GetFrameCounter()))[0]);
    }
    EXPECT_TRUE(player->IsFinished());
    EXPECT_EQ(player->GetFrameCounter(), count);
    ASSERT_EQ(lumas.size(), static_cast<size_t>(count));
    for (size_t k = 0; k < lumas.size(); k += 40)
        EXPECT_NEAR(lumas[k], 16 + static_cast<i32>(k), 1) << k;
}

// The welcome repeats its pictures by empty packets: a repeated picture is kept or copied, not converted again, and
// every shown buffer holds what converting the decoder's picture gives.
TEST_F(VideoPlayerTest, ARepeatedPictureIsNotConvertedAgainAndEveryShownFrameIsTheDecodersPicture)
{
    ZrVideoOggPlayer* player = Open(BTV_GAMEDATA_BUILD_DIR "/Videos/welcome.ogv");
    ASSERT_NE(player, nullptr);
    player->Play();
    std::vector<u8> expected(static_cast<size_t>(player->GetRowBytes()) * player->GetPictureHeight());
    u32 mismatches = 0;
    for (i32 step = 0; !player->IsFinished() && step < 200; ++step) {
        const i32 before = player->GetFrameCounter();
        // The sound's clock read mid-frame, as in the player's benchmark.
        m_kClock.m_dNow += step == 1 ? 1.5 / 24.0 : 1.0 / 24.0;
        Step(player, 1.0f / 24.0f);
        if (player->GetFrameCounter() == before)
            continue;
        ASSERT_TRUE(player->ConvertCurrentPicture(expected.data()));
        const u8* shown = player->GetFrameBuffer(static_cast<u32>(player->GetFrameCounter()));
        mismatches += std::memcmp(shown, expected.data(), expected.size()) != 0;
    }
    EXPECT_TRUE(player->IsFinished());
    EXPECT_EQ(player->GetFrameCounter(), player->GetFrameCount());
    EXPECT_EQ(mismatches, 0u);
    EXPECT_GE(player->GetConversionCount(), 1u);
    EXPECT_LT(player->GetConversionCount(), static_cast<u64>(player->GetFrameCount()) / 2);
}

// Counters 0 and 1 after a seek keep the texture cleared; the second converted frame shows the first.
TEST_F(VideoPlayerTest, AfterASeekTheFirstFrameShowsOnlyWithTheSecond)
{
    ZrVideoOggPlayer* player = Open(Fixture("theora_only"));
    ASSERT_NE(player, nullptr);
    player->Play();
    Step(player, 0.001f);
    EXPECT_EQ(player->GetFrameCounter(), 1);
    player->UpdateTexture();
    EXPECT_EQ(TexturePixel(player, 4, 4), 0u);
    EXPECT_EQ(player->GetLastUploaded(), -1);
    Step(player, 1.0f / 24.0f);
    EXPECT_EQ(player->GetFrameCounter(), 2);
    player->UpdateTexture();
    EXPECT_EQ(player->GetLastUploaded(), 2);
    // The first bar: Y' 235 with neutral chroma is grey 235 in every channel.
    const u32 pixel = TexturePixel(player, 4, 24);
    EXPECT_NEAR(static_cast<i32>(pixel & 0xFF), 235, 8);
    EXPECT_NEAR(static_cast<i32>((pixel >> 8) & 0xFF), 235, 8);
    EXPECT_NEAR(static_cast<i32>((pixel >> 16) & 0xFF), 235, 8);
    // Played out without loop: finished, and finished stays.
    Step(player, 0.1f, 20);
    EXPECT_TRUE(player->IsFinished());
    Step(player, 0.1f, 2);
    EXPECT_TRUE(player->IsFinished());
}

TEST_F(VideoPlayerTest, ALoopingVideoSeeksToTheStartAtItsEnd)
{
    ZrVideoOggPlayer* player = Open(Fixture("theora_only"));
    ASSERT_NE(player, nullptr);
    player->SetLoop(true);
    player->Play();
    Step(player, 0.1f, 12);
    EXPECT_FALSE(player->IsFinished());
    // At the end a seek to 0 is asked for and done by the next step, which starts the counters again.
    EXPECT_LT(player->GetClock(), 1.0f);
    EXPECT_LE(player->GetFrameCounter(), 10);
}

// At the end of a looping video whose clock still stands at 0 the video finishes instead of asking for its start
// again and again; with time passed the same end loops. Every picture packet of the fixture fails to decode, so one
// step reads the whole file and shows nothing.
TEST_F(VideoPlayerTest, ALoopingVideoWhoseClockIsZeroFinishesAtItsEnd)
{
    const struct
    {
        f32 m_fDelta;
        bool m_bFinished;
    } rows[] = {{0.0f, true}, {1.0f / 24.0f, false}};
    for (const auto& row : rows) {
        ZrVideoOggPlayer* player = Open(Fixture("corrupt_frames"));
        ASSERT_NE(player, nullptr);
        player->SetLoop(true);
        player->Play();
        Step(player, row.m_fDelta);
        EXPECT_EQ(player->IsFinished(), row.m_bFinished) << row.m_fDelta;
        EXPECT_EQ((player->GetFlags() & ZrVideoOggPlayer::FLAG_SEEK_REQUESTED) != 0, !row.m_bFinished)
            << row.m_fDelta;
        EXPECT_EQ(player->GetFrameCounter(), 0);
    }
}

// After a device reset a finished video copies the frame it showed into the wiped texture again; before the reset,
// while it plays, and when it never showed a frame, nothing is copied.
TEST_F(VideoPlayerTest, AStillVideoCopiesItsShownFrameAgainAfterADeviceReset)
{
    ZrVideoOggPlayer* never = Open(Fixture("theora_only"));
    ASSERT_NE(never, nullptr);
    Step(never, 0.04f);
    WipeTexture(never);
    EXPECT_TRUE(ZrVideoOggPlayer::OnDeviceReset(false, never));
    EXPECT_EQ(TexturePixel(never, 4, 24), 0u);

    ZrVideoOggPlayer* player = Open(Fixture("theora_only"));
    ASSERT_NE(player, nullptr);
    player->Play();
    Step(player, 0.001f);
    Step(player, 1.0f / 24.0f);
    player->UpdateTexture();
    ASSERT_EQ(player->GetLastUploaded(), 2);
    const u32 shown = TexturePixel(player, 4, 24);
    EXPECT_NEAR(static_cast<i32>(shown & 0xFF), 235, 8);

    WipeTexture(player);
    player->ReuploadAfterReset(false);
    EXPECT_EQ(TexturePixel(player, 4, 24), 0u) << "a playing video waits for its next frame";
    Step(player, 0.1f, 20);
    ASSERT_TRUE(player->IsFinished());
    EXPECT_TRUE(ZrVideoOggPlayer::OnDeviceReset(true, player));
    EXPECT_EQ(TexturePixel(player, 4, 24), 0u) << "nothing before the reset";
    EXPECT_TRUE(ZrVideoOggPlayer::OnDeviceReset(false, player));
    // Every frame of the fixture shows the same bars.
    EXPECT_NEAR(static_cast<i32>(TexturePixel(player, 4, 24) & 0xFF), static_cast<i32>(shown & 0xFF), 2);
    EXPECT_TRUE(ZrVideoOggPlayer::OnDeviceReset(false, nullptr));
}

// On the Direct3D 9 renderer a player is told of resets from its construction to its destruction only: resets
// before and after a destroyed player run without calling it.
TEST(VideoPlayerResetTest, APlayerHearsTheRenderersResetsWhileItLives)
{
    ZrTestStartSceneFramework();
    EnTestEngineScope engine;
    ZrD3D9ResetHooks();
    ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
    EnDX9Renderer::ShutdownDirect3D();
    EnDX9Renderer::CreationParameters parameters;
    parameters.m_uWidth = parameters.m_uHeight = 16;
    parameters.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
    EnPointer<EnDX9Renderer> renderer = EnDX9Renderer::Create(parameters);
    ASSERT_TRUE(renderer);
    {
        std::unique_ptr<ZrVideoOggPlayer> player(new ZrVideoOggPlayer());
        EXPECT_TRUE(renderer->ResetDevice());
        std::unique_ptr<ZrVideoOggPlayer> second(new ZrVideoOggPlayer());
        player.reset();
        EXPECT_TRUE(renderer->ResetDevice()) << "the destroyed player's function is gone";
    }
    EXPECT_TRUE(renderer->ResetDevice());
    renderer = nullptr;
    EnDX9Renderer::ShutdownDirect3D();
    ZrD3D9ResetHooks();
}
