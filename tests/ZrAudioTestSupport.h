// ZrAudioTestSupport: starts the audio module and manager for tests on the no-sound output (no stand-in drivers: device 0 runs
// silent and initialised) over a folder of generated projects, and a clock the tests move by hand.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "media/audio/ZrAudioModule.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "platform/sound/ZrSoundEventSystem.h"

struct ZrAudioTestClock
{
    static f64 Read(void* user) { return static_cast<ZrAudioTestClock*>(user)->m_dNow; }
    f64 m_dNow = 0.0;
};

// The folder of the projects, absolute and ending with a separator, as ZR_AUDIO_FMOD_FILES_PATH.
inline void ZrSetAudioFolderForTests(const char* folder)
{
    ZrString16 text;
    text.FromUtf8(folder);
    ZrPath path(text);
    path.EnsureTrailingSeparator();
    ZrSettings::SetString16Value("ZR_AUDIO_FMOD_FILES_PATH", ZrSettings::RIGHTS_CONFIG, path.ToString16());
}

// Null clock: the monotonic one.
inline bool ZrStartAudioForTests(const char* folder, ZrAudioTestClock* clock = nullptr)
{
    ZrSound::TestHooks::SetDrivers(nullptr, 0);
    ZrSound::TestHooks::SetClock(clock ? &ZrAudioTestClock::Read : nullptr, clock);
    ZrSetAudioFolderForTests(folder);
    // The audio classes register with their module (the players' configurations are read by class name).
    ZrLibraryModule::Start(ZrAudioModule::Get());
    ZrDesignerEventManager::CreateInstance();
    return ZrDesignerEventManager::Get()->Initialize(0, ZrDesignerEventManager::SPEAKER_MODE_FROM_SETTINGS);
}

inline void ZrStopAudioForTests()
{
    if (ZrDesignerEventManager* audio = ZrDesignerEventManager::Get())
        audio->Shutdown();
    ZrSound::TestHooks::ClearDrivers();
    ZrSound::TestHooks::ClearResults();
    ZrSound::TestHooks::SetClock(nullptr, nullptr);
}
