// Audio manager tests: set-up over stand-in drivers and forced results, the file callbacks and stream names,
// projects and categories, events and instances on a hand-moved clock, fades and attached parameters, and the
// generated projects that the game's sound documents name.
#include "media/audio/ZrDesignerEventManager.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "io/ZrMemStream.h"
#include "media/audio/ZrAudioModule.h"
#include "media/audio/ZrDesignerEvent.h"
#include "media/audio/ZrDesignerEventCategory.h"
#include "media/audio/ZrDesignerEventGroup.h"
#include "media/audio/ZrDesignerEventModifier.h"
#include "media/audio/ZrDesignerEventProject.h"
#include "platform/ZrPlatformProcess.h"
#include "platform/sound/ZrSoundEventSystem.h"
#include "platform/sound/ZrSoundProjectReader.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestFileBytes.h"
#include "tests/ZrWaveCapture.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace
{
using ZrSound::TestHooks::Driver;
using Manager = ZrDesignerEventManager;

class AudioTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        ZrLibraryModule::Start(ZrAudioModule::Get());
        ZrSound::TestHooks::ClearResults();
        ZrSetAudioFolderForTests(BTV_AUDIO_DIR);
        ZrSettings::SetStringValue("ZR_AUDIO_SPEAKERS_CHANNEL", ZrSettings::RIGHTS_CONFIG, ZrConstString8("DEVICE"));
        ZrSettings::SetStringValue("ZR_AUDIO_DEVICE_NAME", ZrSettings::RIGHTS_CONFIG, ZrConstString8(""));
        Manager::CreateInstance();
        m_pAudio = Manager::Get();
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override { ZrStopAudioForTests(); }

    // Starts silent on the hand-moved clock.
    void StartSilent()
    {
        ASSERT_TRUE(ZrStartAudioForTests(BTV_AUDIO_DIR, &m_kClock));
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void Step(f64 seconds)
    {
        m_kClock.m_dNow += seconds;
        m_kContext.SetUpdateTime(static_cast<f32>(m_kClock.m_dNow));
        m_pAudio->Update(m_kContext);
    }
    ZrDesignerEvent* TestEvent(const char* name)
    {
        ZrDesignerEventProject* project = m_pAudio->GetProject(ZrConstString8("Test"));
        return project ? project->GetEvent(ZrConstString8("G\\Sub"), ZrConstString8(name)) : nullptr;
    }
    u32 Logged(u32 level, const char* text) const { return ZrTestCountLogAfter(level, m_uMark, text); }

    Manager* m_pAudio = nullptr;
    ZrAudioTestClock m_kClock;
    ZrUpdateContext m_kContext;
    u32 m_uMark = 0;
};

const Driver kDrivers[] = {{"USB Speakers", 0, ZrSound::SPEAKERMODE_STEREO},
                           {"Speakers 2", 0, ZrSound::SPEAKERMODE_5POINT1},
                           {"SigmaTel", ZrSound::CAPS_HARDWARE_EMULATED, ZrSound::SPEAKERMODE_QUAD}};
} // namespace

//-----------------------------------------------------------------------------
// Set-up
//-----------------------------------------------------------------------------

TEST_F(AudioTest, SpeakerSettingsAndDeviceNamesChooseTheDriverAndMode)
{
    const struct
    {
        const char* m_pSpeakers;
        const char* m_pDeviceName;
        i32 m_iDevice;
        i32 m_iDriver;
        Manager::ESpeakerMode m_eMode;
        const char* m_pLogged;
    } rows[] = {
        {"stereo", "", -1, 0, Manager::SPEAKER_MODE_STEREO, nullptr},
        {"3", "", -1, 0, Manager::SPEAKER_MODE_STEREO,
         "Unsupported audio channels settings 3, defaulting to system channels settings\n"},
        {"DEVICE", "Speakers", -1, 1, Manager::SPEAKER_MODE_5POINT1, nullptr},
        {"DEVICE", "Speakers", 7, 1, Manager::SPEAKER_MODE_5POINT1, nullptr},
        {"DEVICE", "Headphones", 9, 0, Manager::SPEAKER_MODE_STEREO, "Audio device with name Headphones not found\n"},
        {"DEVICE", "", 2, 2, Manager::SPEAKER_MODE_QUAD, "Audio device SigmaTel has acceleration slider set to off\n"},
    };
    ZrSound::TestHooks::SetDrivers(kDrivers, 3);
    for (const auto& row : rows) {
        ZrSettings::SetStringValue("ZR_AUDIO_SPEAKERS_CHANNEL", ZrSettings::RIGHTS_CONFIG,
                                   ZrConstString8(row.m_pSpeakers));
        ZrSettings::SetStringValue("ZR_AUDIO_DEVICE_NAME", ZrSettings::RIGHTS_CONFIG,
                                   ZrConstString8(row.m_pDeviceName));
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ASSERT_TRUE(m_pAudio->Initialize(row.m_iDevice, Manager::SPEAKER_MODE_FROM_SETTINGS)) << row.m_pSpeakers;
        EXPECT_EQ(m_pAudio->GetDeviceIndex(), row.m_iDriver) << row.m_pDeviceName;
        EXPECT_EQ(m_pAudio->GetSpeakerMode(), row.m_eMode) << row.m_pSpeakers;
        EXPECT_EQ(m_pAudio->GetDeviceCount(true), 3);
        if (row.m_pLogged) {
            EXPECT_GE(ZrTestCountLogAfter(ZrLogger::WARNING, mark, row.m_pLogged) +
                          ZrTestCountLogAfter(ZrLogger::ERROR, mark, row.m_pLogged),
                      1u)
                << row.m_pLogged;
        }
        const ZrSound::TestHooks::Settings settings = ZrSound::TestHooks::GetSettings(m_pAudio->GetLowLevelSystem());
        EXPECT_EQ(settings.m_iDspBufferCount, row.m_iDriver == 2 ? 10 : 4);
        // Only the device named exactly "SigmaTel" gets the floating-point mixer at 48000.
        EXPECT_EQ(settings.m_iSoftwareRate, 48000);
        m_pAudio->Shutdown();
    }
}

TEST_F(AudioTest, AnUnsupportedChannelFormatRetriesInStereoAndASecondFailureIsReported)
{
    ZrSound::TestHooks::SetDrivers(kDrivers + 1, 1);
    ZrSettings::SetStringValue("ZR_AUDIO_SPEAKERS_CHANNEL", ZrSettings::RIGHTS_CONFIG, ZrConstString8("7.1"));
    ZrSound::TestHooks::SetResult(ZrSound::TestHooks::OP_EVENTSYSTEM_INIT, ZrSound::RESULT_ERR_OUTPUT_CREATEBUFFER);
    ASSERT_TRUE(m_pAudio->Initialize(-1, Manager::SPEAKER_MODE_FROM_SETTINGS));
    EXPECT_EQ(Logged(ZrLogger::ERROR, "Audio device Speakers 2 seems not able to support the requested channel format. "
                                      "Defaulting to stereo\n"),
              1u);
    EXPECT_EQ(m_pAudio->GetSpeakerMode(), Manager::SPEAKER_MODE_STEREO);
    m_pAudio->Shutdown();
    ZrSound::TestHooks::SetResult(ZrSound::TestHooks::OP_SYSTEM_INIT, ZrSound::RESULT_ERR_OUTPUT_INIT);
    EXPECT_FALSE(m_pAudio->Initialize(-1, Manager::SPEAKER_MODE_FROM_SETTINGS));
    EXPECT_EQ(Logged(ZrLogger::ERROR, "Unable to initialize audio device Speakers 2\n"), 1u);
    // Mended: a failed start after a shutdown reads not initialised.
    EXPECT_FALSE(m_pAudio->IsInitialized());
}

TEST_F(AudioTest, WithoutDriversStartUpStaysDownAndTheSettingsScreenRunsSilent)
{
    ZrSound::TestHooks::SetDrivers(nullptr, 0);
    EXPECT_FALSE(m_pAudio->Initialize(-1, Manager::SPEAKER_MODE_FROM_SETTINGS));
    EXPECT_EQ(Logged(ZrLogger::WARNING, "No audio devices found\n"), 1u);
    EXPECT_EQ(ZrSound::TestHooks::GetCallCount(ZrSound::TestHooks::OP_EVENTSYSTEM_INIT), 0u);
    EXPECT_FALSE(m_pAudio->IsInitialized());
    ASSERT_TRUE(m_pAudio->Initialize(0, Manager::SPEAKER_MODE_FROM_SETTINGS));
    EXPECT_TRUE(m_pAudio->IsInitialized());
    EXPECT_EQ(m_pAudio->GetSpeakerModeField(), Manager::SPEAKER_MODE_OFF);
    EXPECT_EQ(m_pAudio->GetSpeakerMode(), Manager::SPEAKER_MODE_OFF);
    EXPECT_EQ(m_pAudio->GetDeviceIndex(), -1);
}

TEST_F(AudioTest, ALowVersionOrAFailedFileSystemStopsTheStart)
{
    ZrSound::TestHooks::SetDrivers(kDrivers, 1);
    ZrSound::TestHooks::SetVersion(0x00043401);
    EXPECT_FALSE(m_pAudio->Initialize(0, Manager::SPEAKER_MODE_STEREO));
    EXPECT_EQ(Logged(ZrLogger::ERROR, "Fmod version incompatibility\n"), 1u);
    ZrSound::TestHooks::ClearResults();
    ZrSound::TestHooks::SetResult(ZrSound::TestHooks::OP_SET_FILE_SYSTEM, ZrSound::RESULT_ERR_INVALID_PARAM);
    EXPECT_FALSE(m_pAudio->Initialize(0, Manager::SPEAKER_MODE_STEREO));
    EXPECT_EQ(Logged(ZrLogger::ERROR, "Unable to initialize audio file system wrapping\n"), 1u);
    EXPECT_FALSE(m_pAudio->IsInitialized());
}

//-----------------------------------------------------------------------------
// Files
//-----------------------------------------------------------------------------

TEST_F(AudioTest, StreamsAreNamedByCounterAndFilesByPath)
{
    StartSilent();
    ZrDesignerEventStreamRegistry* registry = ZrDesignerEventStreamRegistry::Get();
    ASSERT_NE(registry, nullptr);
    std::vector<std::string> names;
    for (u32 i = 0; i < 10; ++i) {
        ZrRefPtr<ZrStream> stream(new ZrMemStream());
        names.push_back(registry->RegisterStream(stream.Get()));
    }
    EXPECT_EQ(names[0], "ZrDesignerEventManagerStream:00000001");
    EXPECT_EQ(names[9], "ZrDesignerEventManagerStream:0000000A");
    for (const std::string& name : names)
        registry->UnregisterStream(name.c_str());
    EXPECT_EQ(registry->Find(names[9].c_str()), nullptr);
}

TEST_F(AudioTest, MissingAndUnsafeSampleFilesAreRefused)
{
    StartSilent();
    ZrDesignerEvent* missing = TestEvent("missing");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->CreateInstance(), nullptr);
    EXPECT_GE(Logged(ZrLogger::ERROR, "Audio file "), 1u);
    EXPECT_GE(Logged(ZrLogger::ERROR, "NotWritten.wav not found\n"), 1u);
    // Names climbing out of the data or absolute are refused before any file opens.
    const char* refused[] = {"..\\secret.wav", "a\\..\\..\\b.wav", "/etc/passwd", "\\root.wav", "C:\\x.wav"};
    for (const char* name : refused) {
        ZrSound::ProjectData data;
        std::string text = std::string("<eventproject format=\"ZREV\" version=\"1\"><wavebank name=\"b\"><sample "
                                       "name=\"s\" file=\"") + name + "\"/></wavebank></eventproject>";
        const char* error = nullptr;
        EXPECT_EQ(ZrSound::ReadProject(text.data(), u32(text.size()), data, &error), ZrSound::RESULT_ERR_FILE_BAD)
            << name;
    }
}

TEST_F(AudioTest, AShortReadAtTheEndAnswersEndOfFile)
{
    StartSilent();
    ZrDesignerEventStreamRegistry* registry = ZrDesignerEventStreamRegistry::Get();
    ZrRefPtr<ZrMemStream> stream(new ZrMemStream());
    stream->Write("abcdef", 6);
    const std::string name = registry->RegisterStream(stream.Get());
    // The project loader goes through the same callbacks: a registered stream that is no project is refused.
    ZrSound::EventProject* project = nullptr;
    EXPECT_EQ(m_pAudio->GetEventSystem()->load(name.c_str(), nullptr, &project), ZrSound::RESULT_ERR_FILE_BAD);
    // The read callback itself: a read that meets the end with fewer bytes than asked answers 22, the bytes it got
    // delivered; a read that ends exactly at the end is whole.
    const ZrSound::TestHooks::FileSystem files = ZrSound::TestHooks::GetFileSystem(m_pAudio->GetLowLevelSystem());
    ASSERT_NE(files.m_pOpen, nullptr);
    u32 size = 0;
    void* handle = nullptr;
    void* user = nullptr;
    ASSERT_EQ(files.m_pOpen(name.c_str(), 0, &size, &handle, &user), ZrSound::RESULT_OK);
    EXPECT_EQ(size, 6u);
    const struct
    {
        u32 m_uSeek;
        u32 m_uAsk;
        i32 m_iResult;
        u32 m_uGot;
    } reads[] = {{0, 2048, ZrSound::RESULT_ERR_FILE_EOF, 6}, {2, 3, ZrSound::RESULT_OK, 3},
                 {3, 3, ZrSound::RESULT_OK, 3},          {4, 4, ZrSound::RESULT_ERR_FILE_EOF, 2},
                 {6, 1, ZrSound::RESULT_ERR_FILE_EOF, 0}};
    for (const auto& row : reads) {
        char buffer[2048] = {};
        u32 got = 99;
        ASSERT_EQ(files.m_pSeek(handle, row.m_uSeek, user), ZrSound::RESULT_OK);
        EXPECT_EQ(files.m_pRead(handle, buffer, row.m_uAsk, &got, user), row.m_iResult) << row.m_uSeek;
        EXPECT_EQ(got, row.m_uGot) << row.m_uSeek;
        EXPECT_EQ(std::string(buffer, got), std::string("abcdef").substr(row.m_uSeek, got));
    }
    EXPECT_EQ(files.m_pClose(handle, user), ZrSound::RESULT_OK);
    registry->UnregisterStream(name.c_str());
    EXPECT_EQ(m_pAudio->GetEventSystem()->load(name.c_str(), nullptr, &project), ZrSound::RESULT_ERR_FILE_NOTFOUND);
}

//-----------------------------------------------------------------------------
// Projects and categories
//-----------------------------------------------------------------------------

TEST_F(AudioTest, ProjectsLoadOnceAndGroupsFollowPaths)
{
    StartSilent();
    ZrDesignerEventProject* project = m_pAudio->GetProject(ZrConstString8("Test"));
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(m_pAudio->GetProject(ZrConstString8("Test")), project);
    EXPECT_EQ(m_pAudio->LoadProject(ZrConstString16(u"Test.fev")), project);
    EXPECT_EQ(Logged(ZrLogger::WARNING, "Event project already loaded: "), 1u);
    EXPECT_EQ(project->GetGroup(ZrConstString8("G\\")), project->GetGroup(ZrConstString8("G")));
    ZrDesignerEventGroup* sub = project->GetGroup(ZrConstString8("G\\Sub"));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetName(), ZrConstString8("Sub"));
    EXPECT_EQ(project->GetGroup(ZrConstString8("Nope")), nullptr);
    EXPECT_EQ(Logged(ZrLogger::ERROR, "Event Group does not exist : Nope\n"), 1u);
    EXPECT_EQ(m_pAudio->GetProject(ZrConstString8("Absent")), nullptr);
    EXPECT_EQ(Logged(ZrLogger::ERROR, "Event project does not exist : Absent\n"), 1u);
    EXPECT_TRUE(m_pAudio->UnloadProject(ZrConstString8("Test")));
    EXPECT_FALSE(m_pAudio->UnloadProject(ZrConstString8("Test")));
}

TEST_F(AudioTest, CategoriesGetTheirStartVolumesAtTheTopOnly)
{
    ZrSettings::SetFloat("ZR_AUDIO_SFX_VOLUME", ZrSettings::RIGHTS_CONFIG, 0.25f);
    StartSilent();
    ASSERT_NE(m_pAudio->GetProject(ZrConstString8("Test")), nullptr);
    // The project's events asked for their categories by name ("sfx"), which made the top-level record; the path
    // makes "master" and its child, neither with a start volume of its own.
    ZrDesignerEventCategory* child = m_pAudio->GetCategory(ZrConstString8("master\\sfx"));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetName(), ZrConstString8("sfx"));
    ZrDesignerEventCategory* master = m_pAudio->GetCategory(ZrConstString8("master"));
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(child->GetParent(), master);
    EXPECT_FLOAT_EQ(master->GetVolume(), 1.0f);
    ZrDesignerEventCategory* top = m_pAudio->GetCategory(ZrConstString8("sfx"));
    ASSERT_NE(top, nullptr);
    EXPECT_NE(top, child);
    EXPECT_EQ(top->GetParent(), nullptr);
    EXPECT_FLOAT_EQ(top->GetVolume(), 0.25f);
    top->SetVolumeLock(true);
    top->SetVolume(0.75f);
    top->SetPaused(true);
    EXPECT_FLOAT_EQ(top->GetVolume(), 0.25f);
    EXPECT_TRUE(top->IsPaused());
    EXPECT_EQ(m_pAudio->GetCategory(ZrConstString8("nothing")), nullptr);
    ZrSettings::SetFloat("ZR_AUDIO_SFX_VOLUME", ZrSettings::RIGHTS_CONFIG, 1.0f);
}

TEST_F(AudioTest, AProjectOfAnotherVersionEndsTheProcess)
{
    StartSilent();
    EXPECT_EXIT(
        {
            m_pAudio->GetProject(ZrConstString8("BadVersion"));
            std::exit(0);
        },
        testing::ExitedWithCode(1), "");
}

//-----------------------------------------------------------------------------
// Events and instances
//-----------------------------------------------------------------------------

TEST_F(AudioTest, AChangeToACategoryAboveAPlayingInstanceReachesItsNextUpdate)
{
    StartSilent();
    ZrDesignerEvent* event = TestEvent("oneshot");
    ZrDesignerEventCategory* master = m_pAudio->GetCategory(ZrConstString8("master"));
    ASSERT_NE(event, nullptr);
    ASSERT_NE(master, nullptr);
    // Each instance is mixed once before the change, so a mix of its category chain kept from then would be stale.
    const struct
    {
        const char* m_pcName;
        std::function<void()> m_kChange, m_kUndo;
        f64 m_dRun;
        bool m_bEnds;
    } kRows[] = {
        {"the root paused", [&] { master->SetPaused(true); }, [&] { master->SetPaused(false); }, 1.0, false},
        {"the root at twice the pitch", [&] { master->SetPitch(2.0f); }, [&] { master->SetPitch(1.0f); }, 0.26, true},
        {"the root muted, time runs on", [&] { master->SetMute(true); }, [&] { master->SetMute(false); }, 0.6, true},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.m_pcName);
        ASSERT_NE(event->PlayInstance(), nullptr);
        Step(0.01);
        row.m_kChange();
        Step(row.m_dRun);
        EXPECT_EQ(event->GetAnonymousCount(), row.m_bEnds ? 0u : 1u);
        row.m_kUndo();
        Step(1.0);
        EXPECT_EQ(event->GetAnonymousCount(), 0u);
    }
}

TEST_F(AudioTest, AnAnonymousInstanceLeavesWhenItEndsAndItsEventFreesOneUpdateLater)
{
    StartSilent();
    ZrDesignerEvent* event = TestEvent("oneshot");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetInfo(false).m_iLengthMs, 500);
    ZrRefPtr<ZrDesignerEventInstance> instance = event->PlayInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(event->GetAnonymousCount(), 1u);
    Step(0.499);
    EXPECT_EQ(event->GetAnonymousCount(), 1u);
    Step(0.001);
    EXPECT_EQ(event->GetAnonymousCount(), 0u);
    // The finish came inside the sound system's update; the updatables of that same update freed the data.
    EXPECT_FALSE(event->IsReleasePending());
    EXPECT_TRUE(m_pAudio->IsUpdatable(event));
    Step(0.01);
    EXPECT_FALSE(m_pAudio->IsUpdatable(event));

    // An immediate stop ends an instance outside the update: a new instance before the next update cancels the
    // pending release.
    ZrRefPtr<ZrDesignerEventInstance> first = event->PlayInstance();
    first->Stop();
    EXPECT_TRUE(event->IsReleasePending());
    ZrRefPtr<ZrDesignerEventInstance> second = event->PlayInstance();
    Step(0.01);
    EXPECT_FALSE(event->IsReleasePending());
    EXPECT_EQ(event->GetAnonymousCount(), 1u);
}

TEST_F(AudioTest, NamedInstancesHaveUniqueNamesAndPlayAgainAfterFinishing)
{
    StartSilent();
    ZrDesignerEvent* event = TestEvent("oneshot");
    ZrDesignerEvent* other = TestEvent("loop");
    ASSERT_TRUE(event && other);
    ZrRefPtr<ZrDesignerEventInstance> a = event->CreateUniqueNamedInstance(true);
    ZrRefPtr<ZrDesignerEventInstance> b = other->CreateUniqueNamedInstance(false);
    ZrRefPtr<ZrDesignerEventInstance> c = event->CreateUniqueNamedInstance(true);
    // Numbered across all events of the process: three in a row.
    const u32 first = static_cast<u32>(std::stoul(a->GetName().CStr()));
    EXPECT_EQ(std::stoul(b->GetName().CStr()), first + 1);
    EXPECT_EQ(std::stoul(c->GetName().CStr()), first + 2);
    EXPECT_FALSE(b->HasHandle());
    EXPECT_EQ(event->CreateNamedInstance(a->GetName(), true), a);
    EXPECT_EQ(Logged(ZrLogger::WARNING, "Event instance already playing : "), 1u);

    ASSERT_TRUE(a->Start());
    Step(0.6);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(a->HasHandle());
    EXPECT_EQ(event->FindNamed(a->GetName()), a.Get());
    ASSERT_TRUE(a->AcquireHandle());
    EXPECT_TRUE(a->Start());
    EXPECT_TRUE(a->IsPlaying());
}

TEST_F(AudioTest, ASecondStartOfASinglePlaybackEventStealsTheFirst)
{
    StartSilent();
    ZrDesignerEvent* event = TestEvent("maxone");
    ASSERT_NE(event, nullptr);
    ZrRefPtr<ZrDesignerEventInstance> first = event->CreateUniqueNamedInstance(true);
    ZrRefPtr<ZrDesignerEventInstance> second = event->CreateUniqueNamedInstance(true);
    ASSERT_TRUE(first->Start());
    ASSERT_TRUE(second->Start());
    EXPECT_FALSE(first->HasHandle());
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    // Anonymous instances are stolen too and leave their event.
    ZrRefPtr<ZrDesignerEventInstance> third = event->PlayInstance();
    ZrRefPtr<ZrDesignerEventInstance> fourth = event->PlayInstance();
    EXPECT_EQ(event->GetAnonymousCount(), 1u);
    EXPECT_EQ(event->CountPlayingInstances(), 1u);
}

TEST_F(AudioTest, DestroyingAnEventEndsStartedAndNeverStartedInstances)
{
    StartSilent();
    ZrDesignerEvent* event = TestEvent("oneshot");
    ASSERT_NE(event, nullptr);
    ZrRefPtr<ZrDesignerEventInstance> started = event->PlayInstance();
    ZrRefPtr<ZrDesignerEventInstance> idle = event->CreateInstance();
    ZrRefPtr<ZrDesignerEventInstance> named = event->CreateUniqueNamedInstance(true);
    EXPECT_EQ(event->GetAnonymousCount(), 2u);
    // Unloading the project destroys its groups and events.
    EXPECT_TRUE(m_pAudio->UnloadProject(ZrConstString8("Test")));
    EXPECT_FALSE(started->HasHandle());
    EXPECT_FALSE(named->HasHandle());
}

//-----------------------------------------------------------------------------
// Fades and parameters
//-----------------------------------------------------------------------------

namespace
{
// Moves the timer's start back, as if the milliseconds had passed.
void Age(ZrIntervalTimer& timer, u32 milliseconds)
{
    timer.m_uStart -= static_cast<u64>(milliseconds * static_cast<f64>(ZrPerfTimer::GetCountsPerMillisecond()));
}
} // namespace

TEST_F(AudioTest, VolumeFadesEndExactlyAtTheirEndValues)
{
    StartSilent();
    ZrDesignerEvent* event = TestEvent("loop");
    ASSERT_NE(event, nullptr);
    ZrRefPtr<ZrDesignerEventInstance> instance = event->PlayInstance();
    ZrDesignerEventModifier* modifier = event->CreateModifier();
    ASSERT_NE(modifier, nullptr);
    modifier->FadeVolumeIn(1000, 1.0f);
    // Half the interval has passed.
    ZrIntervalTimer& timer = *modifier->GetVolumeFade().m_kTimer;
    Age(timer, 500);
    Step(0.01);
    f32 volume = 0.0f;
    instance->GetHandle()->getVolume(&volume);
    EXPECT_NEAR(volume, 0.5f, 0.01f);
    Age(timer, 600);
    Step(0.01);
    instance->GetHandle()->getVolume(&volume);
    EXPECT_EQ(volume, 1.0f);
    EXPECT_TRUE(modifier->IsIdle());
    modifier->FadeVolumeOut(200, 1.0f);
    Age(*modifier->GetVolumeFade().m_kTimer, 300);
    Step(0.01);
    instance->GetHandle()->getVolume(&volume);
    EXPECT_EQ(volume, 0.0f);
}

namespace
{
u32 s_uFunctionCalls = 0;
f32 CountedValue(u32 a, u32, u32)
{
    ++s_uFunctionCalls;
    return static_cast<f32>(a);
}
} // namespace

TEST_F(AudioTest, AttachedParametersFollowTheirSourcesAndFunctions)
{
    StartSilent();
    ZrDesignerEvent* event = TestEvent("param");
    ASSERT_NE(event, nullptr);
    ZrDesignerEventParameter* rpm = event->GetParameter(ZrConstString8("rpm"));
    ASSERT_NE(rpm, nullptr);
    EXPECT_FLOAT_EQ(rpm->GetMaximum(), 10.0f);
    EXPECT_EQ(event->GetParameter(ZrConstString8("speed")), nullptr);
    EXPECT_EQ(Logged(ZrLogger::WARNING, "Event Parameter speed does not exists.\n"), 1u);
    ZrRefPtr<ZrDesignerEventInstance> instance = event->PlayInstance();
    ZrSound::EventParameter* sound = nullptr;
    ASSERT_EQ(instance->GetHandle()->getParameterByIndex(0, &sound), 0);

    f32 source = 0.5f;
    ZrAttachedParameterConfig fraction;
    fraction.m_uValueMode = ZrAttachedParameterConfig::VALUE_MODE_FRACTION;
    fraction.m_pValueSource = &source;
    ZrAttachedParameter bySource(rpm, fraction);
    bySource.Apply(instance.Get(), false);
    f32 value = 0.0f;
    sound->getValue(&value);
    EXPECT_FLOAT_EQ(value, 5.0f);

    ZrAttachedParameterConfig once;
    once.m_pValueFunction = CountedValue;
    once.m_auArguments[0] = 3;
    ZrAttachedParameter byFunction(rpm, once);
    s_uFunctionCalls = 0;
    byFunction.Apply(instance.Get(), true);
    byFunction.Apply(instance.Get(), false);
    byFunction.Apply(instance.Get(), false);
    EXPECT_EQ(s_uFunctionCalls, 1u);
    sound->getValue(&value);
    EXPECT_FLOAT_EQ(value, 3.0f);
}

// After the start, a parameter with only a value source takes the source's value in every update; other sources and
// functions keep their rules (a configuration holds sources or functions); another handle is looked up again.
TEST_F(AudioTest, AttachedParametersKeepTheirRulesAfterTheStart)
{
    StartSilent();
    ZrDesignerEvent* event = TestEvent("param");
    ASSERT_NE(event, nullptr);
    ZrDesignerEventParameter* rpm = event->GetParameter(ZrConstString8("rpm"));
    ASSERT_NE(rpm, nullptr);
    ZrRefPtr<ZrDesignerEventInstance> first = event->PlayInstance();
    ZrRefPtr<ZrDesignerEventInstance> second = event->PlayInstance();
    ASSERT_TRUE(first && second);
    ASSERT_NE(first->GetHandleSerial(), second->GetHandleSerial());
    auto valueOf = [](ZrDesignerEventInstance* instance) {
        ZrSound::EventParameter* sound = nullptr;
        f32 value = -1.0f;
        if (instance->GetHandle()->getParameterByIndex(0, &sound) == 0)
            sound->getValue(&value);
        return value;
    };
    constexpr f32 UNCHANGED = -2.0f;
    f32 source = 0.2f;
    f32 velocity = 0.0f;
    const struct
    {
        const char* m_pcName;
        u32 m_uMode;
        bool m_bSource;
        bool m_bVelocity;
        bool m_bFunction;
        bool m_bContinuous;
        f32 m_fFirst;         // after one first and two later applications, the source at 0.4 from the second on
        u32 m_uFunctionCalls; // over those three
        f32 m_fSecond;        // after one later application to another handle, the source at 0.1
    } CASES[] = {
        {"plain source", ZrAttachedParameterConfig::VALUE_MODE_PLAIN, true, false, false, false, 0.4f, 0, 0.1f},
        {"fraction of the range", ZrAttachedParameterConfig::VALUE_MODE_FRACTION, true, false, false, false, 4.0f, 0,
         1.0f},
        {"value and velocity sources", ZrAttachedParameterConfig::VALUE_MODE_PLAIN, true, true, false, false, 0.4f, 0,
         0.1f},
        {"function at the start only", ZrAttachedParameterConfig::VALUE_MODE_PLAIN, false, false, true, false, 3.0f, 1,
         UNCHANGED},
        {"continuous function", ZrAttachedParameterConfig::VALUE_MODE_PLAIN, false, false, true, true, 3.0f, 3, 3.0f},
    };
    for (const auto& c : CASES) {
        ZrAttachedParameterConfig config;
        config.m_uValueMode = c.m_uMode;
        config.m_pValueSource = c.m_bSource ? &source : nullptr;
        config.m_pVelocitySource = c.m_bVelocity ? &velocity : nullptr;
        config.m_pValueFunction = c.m_bFunction ? CountedValue : nullptr;
        config.m_auArguments[0] = 3;
        config.m_bContinuous = c.m_bContinuous;
        ZrAttachedParameter attached(rpm, config);
        s_uFunctionCalls = 0;
        source = 0.2f;
        attached.Apply(first.Get(), true);
        source = 0.4f;
        attached.Apply(first.Get(), false);
        attached.Apply(first.Get(), false);
        EXPECT_FLOAT_EQ(valueOf(first.Get()), c.m_fFirst) << c.m_pcName;
        EXPECT_EQ(s_uFunctionCalls, c.m_uFunctionCalls) << c.m_pcName;
        // Another handle: its own parameter takes the value, the first one's stays.
        source = 0.1f;
        const f32 before = valueOf(second.Get());
        attached.Apply(second.Get(), false);
        EXPECT_FLOAT_EQ(valueOf(second.Get()), c.m_fSecond == UNCHANGED ? before : c.m_fSecond) << c.m_pcName;
        EXPECT_FLOAT_EQ(valueOf(first.Get()), c.m_fFirst) << c.m_pcName;
    }
}

//-----------------------------------------------------------------------------
// Updatables
//-----------------------------------------------------------------------------

namespace
{
// Appends a new updatable from inside its first Update, as a finished callback does.
struct Appender : public ZrAudioUpdatable
{
    void Update(ZrUpdateContext&) override
    {
        ++m_uCalls;
        if (m_pSpawn && m_uCalls == 1)
            ZrDesignerEventManager::Get()->AddUpdatable(m_pSpawn);
        if (m_pRemove && m_uCalls == 1)
            ZrDesignerEventManager::Get()->RemoveUpdatable(m_pRemove);
    }
    u32 m_uCalls = 0;
    ZrAudioUpdatable* m_pSpawn = nullptr;
    ZrAudioUpdatable* m_pRemove = nullptr;
};
} // namespace

TEST_F(AudioTest, UpdatablesAddedDuringTheWalkAreNeitherSkippedNorRepeated)
{
    StartSilent();
    ZrRefPtr<Appender> a(new Appender());
    ZrRefPtr<Appender> b(new Appender());
    ZrRefPtr<Appender> spawned(new Appender());
    a->m_pSpawn = spawned.Get();
    m_pAudio->AddUpdatable(a.Get());
    m_pAudio->AddUpdatable(b.Get());
    Step(0.01);
    EXPECT_EQ(a->m_uCalls, 1u);
    EXPECT_EQ(b->m_uCalls, 1u);
    EXPECT_EQ(spawned->m_uCalls, 1u);
    m_pAudio->AddUpdatable(b.Get());
    EXPECT_EQ(Logged(ZrLogger::WARNING, "This updatable object is already added.\n"), 1u);
    m_pAudio->RemoveUpdatableLater(b.Get());
    m_pAudio->AddUpdatable(b.Get());
    Step(0.01);
    EXPECT_EQ(b->m_uCalls, 2u);
    m_pAudio->RemoveUpdatableLater(b.Get());
    Step(0.01);
    EXPECT_EQ(b->m_uCalls, 2u);
}

// A removal inside the walk, of the running object itself or of one before it, shifts no later object past the
// walk; the last reference of a removed object goes after the walk.
TEST_F(AudioTest, UpdatablesRemovedDuringTheWalkSkipNoOther)
{
    StartSilent();
    ZrRefPtr<Appender> first(new Appender());
    ZrRefPtr<Appender> self(new Appender());
    ZrRefPtr<Appender> after(new Appender());
    self->m_pRemove = first.Get();
    m_pAudio->AddUpdatable(first.Get());
    m_pAudio->AddUpdatable(self.Get());
    m_pAudio->AddUpdatable(after.Get());
    Step(0.01);
    EXPECT_EQ(after->m_uCalls, 1u);
    EXPECT_EQ(m_pAudio->GetUpdatableCount(), 2u);
    EXPECT_FALSE(m_pAudio->IsUpdatable(first.Get()));
    // The running object removes itself, holding no reference of its own.
    Appender* lone = new Appender();
    lone->m_pRemove = lone;
    m_pAudio->AddUpdatable(lone);
    Step(0.01);
    EXPECT_EQ(after->m_uCalls, 2u);
    EXPECT_EQ(m_pAudio->GetUpdatableCount(), 2u);
    Step(0.01);
    EXPECT_EQ(first->m_uCalls, 1u);
    EXPECT_EQ(after->m_uCalls, 3u);
}

// An updatable waiting for a turn is reached only in that turn's updates, one in ten; its turn stays with it while
// slots before it go; every turn again reaches it in each update; an unknown updatable changes nothing.
TEST_F(AudioTest, UpdatablesWaitingForATurnAreReachedOnlyInIt)
{
    StartSilent();
    ZrRefPtr<Appender> first(new Appender());
    ZrRefPtr<Appender> waiting(new Appender());
    ZrRefPtr<Appender> every(new Appender());
    m_pAudio->AddUpdatable(first.Get());
    m_pAudio->AddUpdatable(waiting.Get());
    m_pAudio->AddUpdatable(every.Get());
    const u32 turn = (ZrDesignerEventManager::GetUpdateTurn() + 3) % 10;
    m_pAudio->SetUpdatableTurn(waiting.Get(), turn);
    ZrRefPtr<Appender> stranger(new Appender());
    m_pAudio->SetUpdatableTurn(stranger.Get(), turn);
    EXPECT_FALSE(m_pAudio->IsUpdatable(stranger.Get()));
    std::vector<u32> reachedIn;
    for (u32 i = 0; i < 20; ++i) {
        const u32 now = ZrDesignerEventManager::GetUpdateTurn();
        const u32 calls = waiting->m_uCalls;
        if (i == 5)
            m_pAudio->RemoveUpdatable(first.Get());
        Step(0.01);
        if (waiting->m_uCalls != calls)
            reachedIn.push_back(now);
    }
    EXPECT_EQ(reachedIn, (std::vector<u32>{turn, turn}));
    EXPECT_EQ(every->m_uCalls, 20u);
    EXPECT_EQ(stranger->m_uCalls, 0u);
    m_pAudio->SetUpdatableTurn(waiting.Get(), ZrDesignerEventManager::EVERY_TURN);
    Step(0.01);
    Step(0.01);
    EXPECT_EQ(waiting->m_uCalls, 4u);
}

//-----------------------------------------------------------------------------
// The game's sound documents
//-----------------------------------------------------------------------------

TEST_F(AudioTest, EverySoundTheGameNamesResolves)
{
    StartSilent();
    const std::regex entry("project=\"([^\"]+)\"\\s+group=\"([^\"]+)\"\\s+event=\"([^\"]+)\"");
    std::set<std::string> seen;
    for (const char* folder : {"/Audio/SoundDefs/Gui", "/Audio/SoundDefs/Level"}) {
        const std::string path = std::string(BTV_GAMEDATA_SOURCE_DIR) + folder;
        DIR* dir = opendir(path.c_str());
        ASSERT_NE(dir, nullptr) << path;
        while (dirent* file = readdir(dir)) {
            const std::string name = file->d_name;
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".xml") != 0)
                continue;
            std::ifstream in(path + "/" + name);
            std::stringstream text;
            text << in.rdbuf();
            const std::string body = text.str();
            for (std::sregex_iterator it(body.begin(), body.end(), entry), end; it != end; ++it) {
                seen.insert((*it)[0]);
                ZrDesignerEventProject* project = m_pAudio->GetProject(ZrString8((*it)[1].str().c_str()));
                ASSERT_NE(project, nullptr) << (*it)[0];
                EXPECT_NE(project->GetEvent(ZrString8((*it)[2].str().c_str()), ZrString8((*it)[3].str().c_str())),
                          nullptr)
                    << (*it)[0];
            }
        }
        closedir(dir);
    }
    EXPECT_GE(seen.size(), 8u);
    ZrDesignerEventProject* tutorial = m_pAudio->GetProject(ZrConstString8("btv-tutorial"));
    ASSERT_NE(tutorial, nullptr);
    EXPECT_NE(tutorial->GetGroup(ZrConstString8("tutorial")), nullptr);
}

//-----------------------------------------------------------------------------
// End to end through OpenAL Soft's wave writer
//-----------------------------------------------------------------------------

namespace
{
// OpenAL Soft reads its configuration once per process: the render runs in a fresh run of this binary.
const char* const kWaveChild = "BTV_TEST_WAVE_CHILD";

// Real time, as the writer mixes: the manager updated about every 10 ms until the seconds have passed on the clock
// (a loaded machine sleeps longer than asked).
void PlayFor(Manager* audio, ZrUpdateContext& context, f64 seconds)
{
    const auto start = std::chrono::steady_clock::now();
    const f32 base = context.GetUpdateTime();
    for (f64 passed = 0.0; passed < seconds;) {
        usleep(10000);
        passed = std::chrono::duration<f64>(std::chrono::steady_clock::now() - start).count();
        context.SetUpdateTime(base + static_cast<f32>(passed));
        audio->Update(context);
    }
}
} // namespace

// The 500 ms click three times, 0.8 s apart: at category volume 1.0, at 0.5, then with its category paused; the
// three share one OpenAL source.
TEST_F(AudioTest, OnTheWaveWriterAClickFollowsItsCategoryVolumeAndAPausedCategorySilencesIt)
{
    if (std::getenv(kWaveChild)) {
        ZrSound::TestHooks::ClearDrivers();
        ASSERT_TRUE(m_pAudio->Initialize(-1, Manager::SPEAKER_MODE_STEREO));
        i32 output = 0;
        m_pAudio->GetLowLevelSystem()->getOutput(&output);
        ASSERT_EQ(output, ZrSound::OUTPUT_OPENAL);
        ZrDesignerEvent* click = TestEvent("oneshot");
        ZrDesignerEventCategory* sfx = m_pAudio->GetCategory(ZrConstString8("master\\sfx"));
        ASSERT_NE(click, nullptr);
        ASSERT_NE(sfx, nullptr);
        PlayFor(m_pAudio, m_kContext, 0.3);
        ASSERT_NE(click->PlayInstance(), nullptr);
        PlayFor(m_pAudio, m_kContext, 0.8);
        // The later clicks start after the first ended: they take its source from the pool.
        const u32 made = ZrSound::TestHooks::GetSourcesMade(m_pAudio->GetLowLevelSystem());
        EXPECT_GE(made, 1u);
        sfx->SetVolume(0.5f);
        ASSERT_NE(click->PlayInstance(), nullptr);
        PlayFor(m_pAudio, m_kContext, 0.8);
        sfx->SetVolume(1.0f);
        sfx->SetPaused(true);
        ASSERT_NE(click->PlayInstance(), nullptr);
        PlayFor(m_pAudio, m_kContext, 0.8);
        EXPECT_EQ(made, ZrSound::TestHooks::GetSourcesMade(m_pAudio->GetLowLevelSystem()));
        // Closing the device completes the file.
        m_pAudio->Shutdown();
        return;
    }
    char folderName[] = "/tmp/btv_wave_XXXXXX";
    ASSERT_NE(mkdtemp(folderName), nullptr);
    const std::string folder = folderName;
    const std::string wave = folder + "/clicks.wav";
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
    EXPECT_EQ(capture.m_uChannels, 2u);
    ASSERT_GT(capture.m_uRate, 0u);
    const std::vector<ZrWaveBurst> bursts = ZrFindWaveBursts(capture, 0.01f, 0.2);
    ASSERT_EQ(bursts.size(), 2u);
    // The file runs past the paused click's stretch, which stayed silent.
    EXPECT_GT(f64(capture.m_kSamples.size() / 2) / capture.m_uRate, bursts[1].m_dStart + 1.3);
    EXPECT_GT(bursts[0].m_fPeak, 0.1f);
    EXPECT_NEAR(bursts[1].m_fPeak / bursts[0].m_fPeak, 0.5, 0.025);
    for (const ZrWaveBurst& burst : bursts)
        EXPECT_NEAR(burst.m_dEnd - burst.m_dStart, 0.5, 0.05);
    // Two clicks, the second started 0.8 s after the first on the test's clock and the writer's.
    EXPECT_GT(bursts[1].m_dStart - bursts[0].m_dStart, 0.75);
    EXPECT_LT(bursts[1].m_dStart - bursts[0].m_dStart, 1.1);
    std::filesystem::remove_all(folder);
}
