// The sound output backends: the null one renders silence while the event system keeps its own clock, and OpenAL
// Soft's, heard through its wave writer, plays a pooled voice and a stream of queued buffers.
#include "platform/sound/ZrSoundBackend.h"

#include "platform/ZrPlatformProcess.h"
#include "platform/sound/ZrSoundEventSystem.h"
#include "tests/ZrTestFileBytes.h"
#include "tests/ZrWaveCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using namespace ZrSound;

TEST(ZrSoundBackendTest, TheNullBackendListsItsDevicesOpensAndMakesNothing)
{
    Vector_<Device> given;
    given.push_back(Device{String("First"), CAPS_NONE, SPEAKERMODE_STEREO});
    given.push_back(Device{String("Second"), CAPS_NONE, SPEAKERMODE_STEREO});
    Backend* backend = MakeNullBackend(given);
    Vector_<Device> listed;
    backend->ListDevices(listed);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1].m_strName, "Second");
    EXPECT_TRUE(backend->Open("Second", 48000));
    EXPECT_FALSE(backend->Sounds());
    const u32 buffer = backend->MakeBuffer();
    EXPECT_EQ(buffer, 0u);
    const i16 frames[4] = {1, 2, 3, 4};
    EXPECT_FALSE(backend->FillBuffer(buffer, 1, false, frames, sizeof(frames), 48000));
    EXPECT_EQ(backend->AcquireVoice(), 0u);
    EXPECT_EQ(backend->MakeStream(), 0u);
    EXPECT_EQ(backend->GetVoicesMade(), 0u);
    EXPECT_FALSE(backend->IsPlaying(0));
    backend->Close();
    delete backend;
}

f64 g_dTestClock = 0.0;
f64 TestClock(void*)
{
    return g_dTestClock;
}

// Under stand-in drivers the system opens the null backend: a user sound's channel runs on the system's clock and no
// voice is ever made.
TEST(ZrSoundBackendTest, StandInDriversPlayAUserSoundOnTheSystemsClockAndMakeNoVoice)
{
    const TestHooks::Driver driver{"Stand-in", CAPS_NONE, SPEAKERMODE_STEREO};
    TestHooks::SetDrivers(&driver, 1);
    g_dTestClock = 10.0;
    TestHooks::SetClock(TestClock, nullptr);
    EventSystem* events = nullptr;
    ASSERT_EQ(EventSystem_Create(&events), RESULT_OK);
    System* system = nullptr;
    ASSERT_EQ(events->getSystemObject(&system), RESULT_OK);
    ASSERT_EQ(events->init(16, 0, nullptr, 0), RESULT_OK);
    i32 output = -1;
    EXPECT_EQ(system->getOutput(&output), RESULT_OK);
    EXPECT_EQ(output, OUTPUT_AUTODETECT);

    CreateSoundInfo info;
    info.m_uLength = 48000 * 2 * sizeof(f32);
    info.m_iChannels = 2;
    info.m_iDefaultFrequency = 48000;
    info.m_iFormat = SOUND_FORMAT_PCMFLOAT;
    Sound* sound = nullptr;
    ASSERT_EQ(system->createSound(nullptr, SOUND_MODE_OPENUSER | SOUND_MODE_LOOP_NORMAL, &info, &sound), RESULT_OK);
    Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(CHANNEL_FREE, sound, false, &channel), RESULT_OK);
    g_dTestClock = 10.25;
    u32 position = 0;
    ASSERT_EQ(channel->getPosition(&position, TIMEUNIT_PCM), RESULT_OK);
    EXPECT_EQ(position, 12000u);
    // Past the ring's end the position wraps.
    g_dTestClock = 11.5;
    ASSERT_EQ(channel->getPosition(&position, TIMEUNIT_PCM), RESULT_OK);
    EXPECT_EQ(position, 12000u + 60000u - 48000u);
    EXPECT_EQ(TestHooks::GetSourcesMade(system), 0u);
    sound->release();
    events->release();
    TestHooks::SetClock(nullptr, nullptr);
    TestHooks::ClearDrivers();
}

const char* const kWaveChild = "BTV_TEST_SOUND_BACKEND_CHILD";

// Waits for what the device reports, never a fixed time; false past a generous limit.
template <typename Done>
bool WaitFor(Done done)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The child: a 0.3 s tone on a pooled voice, then 0.3 s of the same tone in three queued float buffers of a stream.
int PlayThroughTheWaveWriter()
{
    Backend* backend = MakeOpenAlBackend();
    Vector_<Device> devices;
    backend->ListDevices(devices);
    if (devices.empty() || !backend->Open(devices[0].m_strName.c_str(), 48000))
        return 2;
    const u32 rate = 48000, frames = rate * 3 / 10;
    std::vector<i16> tone(frames);
    for (u32 i = 0; i < frames; ++i)
        tone[i] = static_cast<i16>(16000.0 * std::sin(6.283185307 * 440.0 * i / rate));
    const u32 buffer = backend->MakeBuffer();
    if (!buffer || !backend->FillBuffer(buffer, 1, false, tone.data(), frames * sizeof(i16), rate))
        return 3;
    const Vector origin{0.0f, 0.0f, 0.0f};
    const u32 voice = backend->AcquireVoice();
    backend->StartVoice(voice, VoiceStart{buffer, false, 1.0f, 100.0f, 0.0f});
    backend->SetVoiceMix(voice, 1.0f, 1.0f, 1.0f);
    backend->PlaceVoice(voice, true, origin, origin);
    backend->SetVoicePlaying(voice, true);
    if (!WaitFor([&] { return !backend->IsPlaying(voice); }))
        return 4;
    backend->ReleaseVoice(voice);
    // The pool gives the released voice back rather than making one.
    if (backend->AcquireVoice() != voice || backend->GetVoicesMade() != 1)
        return 5;
    backend->ReleaseVoice(voice);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));

    const u32 stream = backend->MakeStream();
    if (!stream)
        return 6;
    for (u32 part = 0; part < 3; ++part) {
        std::vector<f32> stereo(frames / 3 * 2);
        for (u32 i = 0; i < frames / 3; ++i)
            stereo[2 * i] = stereo[2 * i + 1] = tone[part * frames / 3 + i] / 32768.0f;
        const u32 queued = backend->MakeBuffer();
        if (!queued ||
            !backend->FillBuffer(queued, 2, true, stereo.data(), static_cast<u32>(stereo.size() * sizeof(f32)), rate))
            return 7;
        backend->QueueBuffer(stream, queued);
    }
    backend->SetVoicePlaying(stream, true);
    u32 played = 0;
    if (!WaitFor([&] {
            while (backend->UnqueuePlayed(stream))
                ++played;
            return played == 3;
        }))
        return 8;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    backend->Close();
    delete backend;
    return 0;
}

TEST(ZrSoundBackendTest, OpenAlSoftsWaveWriterHearsAPooledVoiceAndAStreamOfQueuedBuffers)
{
    if (std::getenv(kWaveChild))
        std::exit(PlayThroughTheWaveWriter());
    char folderName[] = "/tmp/btv_backend_XXXXXX";
    ASSERT_NE(mkdtemp(folderName), nullptr);
    const std::string folder = folderName;
    const std::string wave = folder + "/backend.wav";
    const std::string config = ZrWriteWaveWriterConfig(folder, wave);
    const testing::TestInfo* self = testing::UnitTest::GetInstance()->current_test_info();
    i32 exitCode = -1;
    f64 cpu = 0.0;
    ASSERT_TRUE(ZrPlatformRunProcess(
        {"/proc/self/exe", std::string("--gtest_filter=") + self->test_suite_name() + "." + self->name()}, nullptr,
        {"ALSOFT_CONF=" + config, std::string(kWaveChild) + "=1"}, (folder + "/child.txt").c_str(), &exitCode, &cpu));
    ASSERT_EQ(exitCode, 0) << ZrTestReadFileBytes(folder + "/child.txt");
    ZrWaveCapture capture;
    ASSERT_TRUE(ZrReadFloatWave(wave, capture));
    ASSERT_EQ(capture.m_uChannels, 2u);
    const std::vector<ZrWaveBurst> bursts = ZrFindWaveBursts(capture, 0.05f, 0.1);
    ASSERT_EQ(bursts.size(), 2u);
    for (const ZrWaveBurst& burst : bursts) {
        EXPECT_NEAR(burst.m_dEnd - burst.m_dStart, 0.3, 0.03);
        EXPECT_GT(burst.m_fPeak, 0.2f);
        EXPECT_LT(burst.m_fPeak, 0.6f);
    }
    EXPECT_GT(bursts[1].m_dStart - bursts[0].m_dEnd, 0.2);
    std::filesystem::remove_all(folder);
}
} // namespace
