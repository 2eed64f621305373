// ZrSoundTypes: the numbers, records and callback shapes of the project's own sound event system (platform/sound):
// results, output types, speaker modes, capability bits, event states, callback types and properties keep the values
// the audio layer was written against, so its tables of results and modes read the same.
#pragma once

#include "platform/ZrTypes.h"

namespace ZrSound
{
// Results of every operation; 0 is success.
enum EResult : i32
{
    RESULT_OK = 0,
    RESULT_ERR_FILE_BAD = 19,
    RESULT_ERR_FILE_COULDNOTSEEK = 20,
    RESULT_ERR_FILE_EOF = 22,
    RESULT_ERR_FILE_NOTFOUND = 23,
    RESULT_ERR_FORMAT = 25,
    RESULT_ERR_INITIALIZED = 33,
    RESULT_ERR_INVALID_HANDLE = 36,
    RESULT_ERR_INVALID_PARAM = 37,
    RESULT_ERR_MEMORY = 44,
    RESULT_ERR_OUTPUT_CREATEBUFFER = 58,
    RESULT_ERR_OUTPUT_INIT = 60,
    RESULT_ERR_EVENT_FAILED = 66,
    RESULT_ERR_EVENT_NOTFOUND = 74,
    RESULT_ERR_EVENT_MAXSTREAMS = 75,
    RESULT_ERR_UNINITIALIZED = 81,
    RESULT_ERR_VERSION = 84,
};

constexpr u32 VERSION = 0x00043402;

enum EOutputType : i32
{
    OUTPUT_AUTODETECT = 0,
    OUTPUT_UNKNOWN = 1,
    OUTPUT_NOSOUND = 2,
    OUTPUT_WAVWRITER = 3,
    OUTPUT_NOSOUND_NRT = 4,
    OUTPUT_OPENAL = 5,
};

enum ESpeakerMode : i32
{
    SPEAKERMODE_RAW = 0,
    SPEAKERMODE_MONO = 1,
    SPEAKERMODE_STEREO = 2,
    SPEAKERMODE_QUAD = 3,
    SPEAKERMODE_SURROUND = 4,
    SPEAKERMODE_5POINT1 = 5,
    SPEAKERMODE_7POINT1 = 6,
    SPEAKERMODE_PROLOGIC = 7,
};

// Capability bits 0x1 to 0x2000; 0x2 is a device whose hardware acceleration the user turned off.
enum ECaps : u32
{
    CAPS_NONE = 0,
    CAPS_HARDWARE = 0x1,
    CAPS_HARDWARE_EMULATED = 0x2,
    CAPS_OUTPUT_MULTICHANNEL = 0x4,
    CAPS_ALL = 0x3FFF,
};

enum EEventState : u32
{
    EVENT_STATE_READY = 0x01,
    EVENT_STATE_LOADING = 0x02,
    EVENT_STATE_ERROR = 0x04,
    EVENT_STATE_PLAYING = 0x08,
    EVENT_STATE_CHANNELSACTIVE = 0x10,
    EVENT_STATE_INFOONLY = 0x20,
};

enum EEventMode : u32
{
    EVENT_DEFAULT = 0x00,
    EVENT_INFOONLY = 0x20,
};

enum EEventCallbackType : u32
{
    EVENT_CALLBACK_STOLEN = 3,
    EVENT_CALLBACK_EVENTFINISHED = 4,
};

enum ESystemCallbackType : u32
{
    SYSTEM_CALLBACK_DEVICELISTCHANGED = 0,
};

// Event properties by index: 14 the mode (8 2D, 16 3D), 39 the start offset in seconds.
enum EEventProperty : i32
{
    EVENT_PROPERTY_MODE = 14,
    EVENT_PROPERTY_START_OFFSET = 39,
};

enum EEventModeValue : i32
{
    MODE_2D = 8,
    MODE_3D = 16,
};

enum EPitchUnits : i32
{
    PITCHUNITS_RAW = 0,
};

// User sounds: the program writes the samples itself.
enum ESoundMode : u32
{
    SOUND_MODE_LOOP_NORMAL = 0x2,
    SOUND_MODE_2D = 0x8,
    SOUND_MODE_HARDWARE = 0x20,
    SOUND_MODE_OPENUSER = 0x400,
    SOUND_MODE_OPENONLY = 0x2000,
};

enum ESoundFormat : i32
{
    SOUND_FORMAT_PCMFLOAT = 5,
};

enum ETimeUnit : u32
{
    TIMEUNIT_PCM = 2,
};

constexpr i32 CHANNEL_FREE = -1;

// What a user sound is made of: its byte length, channels (1 or 2), rate and sample format.
struct CreateSoundInfo
{
    u32 m_uLength = 0;
    i32 m_iChannels = 0;
    i32 m_iDefaultFrequency = 0;
    i32 m_iFormat = 0;
    void* m_pUserData = nullptr;
};

struct Vector
{
    f32 x;
    f32 y;
    f32 z;
};

// One wave bank an event uses, and the figures the system keeps of it.
struct WaveBankInfo
{
    char name[256];
    i32 streamrefcnt;
    i32 samplerefcnt;
    i32 numstreams;
    i32 maxstreams;
    i32 streamsinuse;
    u32 streammemory;
    u32 samplememory;
    i32 type; // 0 samples only, 1 holds streams
};

struct EventInfo
{
    i32 memoryused;
    i32 positionms;
    i32 lengthms; // -1: never ends
    i32 channelsplaying;
    i32 instancesactive;
    i32 maxwavebanks;
    WaveBankInfo* wavebankinfo; // filled for up to maxwavebanks entries when not null
    i32 projectid;
    u32 systemid;
    f32 audibility;
};

using MemoryAlloc = void* (*)(u32 size, u32 type);
using MemoryRealloc = void* (*)(void* pointer, u32 size, u32 type);
using MemoryFree = void (*)(void* pointer, u32 type);

// The four file callbacks; the handle is whatever open gave.
using FileOpen = i32 (*)(const char* name, i32 unicode, u32* fileSize, void** handle, void** userData);
using FileClose = i32 (*)(void* handle, void* userData);
using FileRead = i32 (*)(void* handle, void* buffer, u32 size, u32* bytesRead, void* userData);
using FileSeek = i32 (*)(void* handle, u32 position, void* userData);

class Event;
class System;
using EventCallback = i32 (*)(Event* event, u32 type, void* param1, void* param2, void* userData);
using SystemCallback = i32 (*)(System* system, u32 type, void* data1, void* data2);
// Where log lines of the system and the libraries under it go; null drops them.
using LogSink = void (*)(i32 level, const char* text);
} // namespace ZrSound
