// ZrSoundTestHooks: what the sound tests set and read: stand-in drivers and forced results, and the clock the event
// system's instances run on. The system reads them through the inner part below.
#pragma once

#include "platform/sound/ZrSoundMemory.h"
#include "platform/sound/ZrSoundTypes.h"

namespace ZrSound
{
class System;
struct Device;

// Test hooks: stand-in drivers and forced results, and the clock instances run on.
namespace TestHooks
{
enum EOperation : u32
{
    OP_EVENTSYSTEM_CREATE,
    OP_GET_SYSTEM_OBJECT,
    OP_SET_CALLBACK,
    OP_SET_FILE_SYSTEM,
    OP_GET_VERSION,
    OP_GET_NUM_DRIVERS,
    OP_GET_DRIVER_INFO,
    OP_GET_DRIVER_CAPS,
    OP_SET_OUTPUT,
    OP_SET_DRIVER,
    OP_SET_SPEAKER_MODE,
    OP_SET_DSP_BUFFER_SIZE,
    OP_SET_SOFTWARE_FORMAT,
    OP_EVENTSYSTEM_INIT,
    OP_SYSTEM_INIT,
    OP_SET_3D_SETTINGS,
    OP_COUNT,
};

struct Driver
{
    const char* m_pName;
    u32 m_uCaps;
    i32 m_iControlPanelMode;
};

// Replaces the probed devices of systems created later by these (copied); they play on the clock, not a device.
void SetDrivers(const Driver* drivers, u32 count);
void ClearDrivers();
// Every later call of the operation answers the result (RESULT_OK clears it).
void SetResult(EOperation operation, i32 result);
void SetVersion(u32 version);
// Forgets forced results and the version, zeroes the call counts.
void ClearResults();
u32 GetCallCount(EOperation operation);
// Seconds for the instances' timing; null restores the monotonic clock.
void SetClock(f64 (*clock)(void* user), void* user);
// The system's last settings, for tests: the driver and speaker mode init used, the DSP buffer and software rate.
struct Settings
{
    i32 m_iDriver;
    i32 m_iSpeakerMode;
    u32 m_uDspBufferLength;
    i32 m_iDspBufferCount;
    i32 m_iSoftwareRate;
    bool m_bInitialized;
};
Settings GetSettings(System* system);
// The four file callbacks the system reads through, as installed; all null before setFileSystem.
struct FileSystem
{
    FileOpen m_pOpen;
    FileClose m_pClose;
    FileRead m_pRead;
    FileSeek m_pSeek;
};
FileSystem GetFileSystem(System* system);
// OpenAL sources the system has made: instances take ended instances' sources before making one.
u32 GetSourcesMade(System* system);
} // namespace TestHooks

// What the event system reads of the hooks.
namespace HookedState
{
// Counts the call and answers its forced result (0 when none).
i32 Forced(TestHooks::EOperation operation);
// The stand-in drivers when a test set them.
bool GetStandInDevices(Vector_<Device>& out);
u32 GetVersion();
// Seconds on the installed clock, else the monotonic one.
f64 Now();
} // namespace HookedState
} // namespace ZrSound
