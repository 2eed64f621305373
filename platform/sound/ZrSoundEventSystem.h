// ZrSoundEventSystem: the project's own sound event system over OpenAL Soft. The audio layer drives it through the
// operations listed here (event system, low-level system, projects, groups, events and their instances, parameters,
// categories, channel groups), named as that layer's tables name them. Projects are ".fev" XML files read through the
// installed file callbacks; samples are WAV or Ogg Vorbis files named by the project. The output is a backend
// (ZrSoundBackend): OpenAL Soft's plays each started instance on a source of its pool; the null one (no-sound output,
// the tests' stand-in drivers) sounds nothing. Instances always run on the system's clock: lengths, finishes and
// positions exist without a device. Main thread only, except the memory and file
// callbacks, which it calls from the thread that loads.
#pragma once

#include "platform/sound/ZrSoundMemory.h"
#include "platform/sound/ZrSoundTestHooks.h"
#include "platform/sound/ZrSoundTypes.h"

namespace ZrSound
{
class Channel;
class ChannelGroup;
class Sound;
class EventCategory;
class EventGroup;
class EventParameter;
class EventProject;
class EventReverb;
class EventSystem;
struct SystemState;

i32 EventSystem_Create(EventSystem** out);

// Sends the system's and the libraries' diagnostics to the sink (level 2 warnings, 3 errors); null drops them.
void SetLogSink(LogSink sink);

class System : public Allocated
{
public:
    i32 setCallback(SystemCallback callback);
    // Every file the system opens goes through the four callbacks, read in blocks of blockAlign bytes.
    i32 setFileSystem(FileOpen open, FileClose close, FileRead read, FileSeek seek, void* asyncRead,
                      void* asyncCancel, i32 blockAlign);
    i32 getVersion(u32* version);
    // The output devices that open, probed once per system.
    i32 getNumDrivers(i32* count);
    i32 getDriverInfo(i32 id, char* name, i32 nameLength, void* guid);
    i32 getDriverCaps(i32 id, u32* caps, i32* minFrequency, i32* maxFrequency, i32* controlPanelSpeakerMode);
    i32 setOutput(i32 output);
    // OUTPUT_OPENAL once a device plays, OUTPUT_NOSOUND without one; the type set before init.
    i32 getOutput(i32* output);
    i32 setDriver(i32 driver);
    i32 getDriver(i32* driver);
    i32 setSpeakerMode(i32 mode);
    i32 getSpeakerMode(i32* mode);
    i32 setDSPBufferSize(u32 length, i32 count);
    i32 setSoftwareFormat(i32 rate, i32 format, i32 outputChannels, i32 inputChannels, i32 resampler);
    i32 init(i32 maxChannels, u32 flags, void* extraDriverData);
    i32 set3DSettings(f32 dopplerScale, f32 distanceFactor, f32 rolloffScale);
    // A looping user sound of float frames (mode SOUND_MODE_OPENUSER with SOUND_MODE_LOOP_NORMAL, 1 or 2 channels,
    // 8000 to 48000 per second, at most 64 MiB), zeroed.
    i32 createSound(const char* name, u32 mode, const CreateSoundInfo* info, Sound** sound);
    // CHANNEL_FREE only; the channel starts at frame 0, paused when asked.
    i32 playSound(i32 channelId, Sound* sound, bool paused, Channel** channel);

    SystemState* m_pState = nullptr;
};

// A looping user sound: a ring of interleaved float frames the program locks and writes. Under the no-sound output
// its channel's position runs on the system's clock; on a device the channel is a streaming source fed from the ring
// in float frames, its position the frames of the buffers played plus the source's offset. Every operation of sounds
// and channels takes the system's user-sound lock: the video worker calls them too.
class Sound : public Allocated
{
public:
    // The bytes [offset, offset + length) of the ring as two parts (the second past the wrap, else null).
    i32 lock(u32 offset, u32 length, void** first, void** second, u32* firstLength, u32* secondLength);
    i32 unlock(void* first, void* second, u32 firstLength, u32 secondLength);
    i32 getLength(u32* length, u32 unit);
    // Stops its channels and frees it.
    i32 release();

    SystemState* m_pState = nullptr;
    Vector_<u8> m_kData;
    u32 m_uChannels = 0;
    u32 m_uRate = 0;
    void* m_pUserData = nullptr;
    bool m_bLocked = false;
};

class Channel : public Allocated
{
public:
    i32 setPaused(bool paused);
    i32 getPaused(bool* paused);
    i32 setMute(bool mute);
    i32 getMute(bool* mute);
    i32 setFrequency(f32 frequency);
    i32 getFrequency(f32* frequency);
    i32 setPosition(u32 position, u32 unit);
    i32 getPosition(u32* position, u32 unit);
    i32 setChannelGroup(ChannelGroup* group);
    i32 getChannelGroup(ChannelGroup** group);
    // Ends the channel; its handle stays valid and answers invalid-handle afterwards.
    i32 stop();

    SystemState* m_pState = nullptr;
    Sound* m_pSound = nullptr;
    bool m_bPlaying = false;
    bool m_bPaused = false;
    bool m_bMute = false;
    f32 m_fFrequency = 0.0f;
    f64 m_dPosition = 0.0;
    f64 m_dLastClock = 0.0;
    ChannelGroup* m_pGroup = nullptr;
    // On a device: the streaming source, its buffers, the ring frame the next buffer starts at, the frame the
    // source started from and the frames of the buffers it has played since.
    static constexpr u32 STREAM_BUFFERS = 4;
    u32 m_uSource = 0;
    u32 m_auBuffers[STREAM_BUFFERS] = {};
    u32 m_uBufferFrames = 0;
    u32 m_uFeedFrame = 0;
    u32 m_uStartFrame = 0;
    u64 m_uPlayedFrames = 0;
    // Queued while paused: filled again from the ring when playback starts, since the ring is written meanwhile.
    bool m_bStreamFresh = false;
    // What the tests read: how often each switch reached the channel.
    u32 m_uPauseCalls = 0;
    u32 m_uMuteCalls = 0;
    u32 m_uFrequencyCalls = 0;
};

class EventSystem : public Allocated
{
public:
    i32 getSystemObject(System** out);
    i32 init(i32 maxChannels, u32 flags, void* extraDriverData, u32 eventFlags);
    // The folder (ending with a separator) the projects' sample files are named in, as the open callback takes it.
    i32 setMediaPath(const char* path);
    i32 load(const char* name, const void* loadInfo, EventProject** project);
    // A category by name: a top-level one first, else the first of that name anywhere in the tree.
    i32 getCategory(const char* name, EventCategory** category);
    i32 set3DListenerAttributes(i32 listener, const Vector* position, const Vector* velocity, const Vector* forward,
                                const Vector* up);
    i32 get3DListenerAttributes(i32 listener, Vector* position, Vector* velocity, Vector* forward, Vector* up);
    // Advances the instances by the clock, sends the finished callbacks, follows the categories.
    i32 update();
    // Releases every project.
    i32 unload();
    i32 release();
    // A reverb zone, inactive; the system's release frees those still held.
    i32 createReverb(EventReverb** reverb);

    SystemState* m_pState = nullptr;
};

// A reverb zone of the event system. The output applies no reverb yet: the zone keeps its switch and user data.
class EventReverb : public Allocated
{
public:
    i32 setActive(bool active);
    i32 getActive(bool* active);
    i32 setUserData(void* data);
    i32 getUserData(void** data);
    i32 release();

    SystemState* m_pState = nullptr;
    bool m_bActive = false;
    void* m_pUserData = nullptr;
    u32 m_uSetActiveCalls = 0;
};

class EventProject : public Allocated
{
public:
    i32 release();
    i32 getInfo(i32* index, char** name);
    i32 getNumGroups(i32* count);
    i32 getGroupByIndex(i32 index, bool cacheEvents, EventGroup** group);
    i32 getGroup(const char* name, bool cacheEvents, EventGroup** group);
    i32 stopAllEvents(bool immediate);
    i32 setUserData(void* data);
    i32 getUserData(void** data);

    struct ProjectState* m_pState = nullptr;
};

class EventGroup : public Allocated
{
public:
    i32 getInfo(i32* index, char** name);
    i32 getNumGroups(i32* count);
    i32 getGroupByIndex(i32 index, bool cacheEvents, EventGroup** group);
    i32 getGroup(const char* name, bool cacheEvents, EventGroup** group);
    i32 getNumEvents(i32* count);
    // EVENT_INFOONLY gives the event's one query handle; EVENT_DEFAULT a new playable instance (its samples loaded).
    i32 getEventByIndex(i32 index, u32 mode, Event** event);
    i32 getEvent(const char* name, u32 mode, Event** event);
    // Frees the sample data of one event (null: every event of the group and below) that no instance plays.
    i32 freeEventData(Event* event, bool waitUntilReady);
    i32 setUserData(void* data);

    struct GroupState* m_pGroup = nullptr;
    struct ProjectState* m_pProject = nullptr;
    void* m_pUserData = nullptr;
};

class Event : public Allocated
{
public:
    i32 getInfo(i32* index, char** name, EventInfo* info);
    i32 getNumParameters(i32* count);
    i32 getParameterByIndex(i32 index, EventParameter** parameter);
    i32 getParameter(const char* name, EventParameter** parameter);
    // Property 14 (an i32: 8 2D, 16 3D) and 39 (an f32: the start offset in seconds); thisInstance false writes the
    // event's own value, which later instances take.
    i32 setPropertyByIndex(i32 index, const void* value, bool thisInstance);
    i32 getPropertyByIndex(i32 index, void* value, bool thisInstance);
    i32 setCallback(EventCallback callback, void* userData);
    i32 start();
    // Sends the finished callback when it was playing.
    i32 stop(bool immediate);
    // Stops without a callback and frees the handle.
    i32 release(bool freeEventData, bool waitUntilReady);
    i32 getState(u32* state);
    i32 setVolume(f32 volume);
    i32 getVolume(f32* volume);
    i32 setPitch(f32 pitch, i32 units);
    i32 setPaused(bool paused);
    i32 getPaused(bool* paused);
    i32 set3DAttributes(const Vector* position, const Vector* velocity, const Vector* orientation);
    i32 get3DAttributes(Vector* position, Vector* velocity, Vector* orientation);
    i32 getCategory(EventCategory** category);
    i32 setUserData(void* data);
    i32 getUserData(void** data);

    struct InstanceState* m_pState = nullptr;
};

class EventParameter : public Allocated
{
public:
    i32 getInfo(i32* index, char** name);
    i32 getRange(f32* minimum, f32* maximum);
    i32 setValue(f32 value);
    i32 getValue(f32* value);
    i32 setVelocity(f32 velocity);
    i32 getVelocity(f32* velocity);
    i32 setSeekSpeed(f32 speed);
    i32 getSeekSpeed(f32* speed);
    i32 setUserData(void* data);

    u32 m_uIndex = 0;
    const struct ProjectParameter* m_pDefinition = nullptr;
    // The definition's range, copied: a value set every update clamps without reading the project.
    f32 m_fMin = 0.0f;
    f32 m_fMax = 0.0f;
    f32 m_fValue = 0.0f;
    f32 m_fVelocity = 0.0f;
    f32 m_fSeekSpeed = 0.0f;
    void* m_pUserData = nullptr;
};

class EventCategory : public Allocated
{
public:
    i32 getInfo(i32* index, char** name);
    i32 getCategory(const char* name, EventCategory** category);
    i32 getCategoryByIndex(i32 index, EventCategory** category);
    i32 getNumCategories(i32* count);
    i32 setVolume(f32 volume);
    i32 getVolume(f32* volume);
    i32 setPitch(f32 pitch, i32 units);
    i32 getPitch(f32* pitch);
    i32 setPaused(bool paused);
    i32 getPaused(bool* paused);
    i32 setMute(bool mute);
    i32 getMute(bool* mute);
    i32 getChannelGroup(ChannelGroup** group);
    i32 setUserData(void* data);

    String m_strName;
    EventCategory* m_pParent = nullptr;
    Vector_<EventCategory*> m_kChildren;
    ChannelGroup* m_pChannelGroup = nullptr;
    i32 m_iIndex = 0;
    f32 m_fVolume = 1.0f;
    f32 m_fPitch = 1.0f;
    bool m_bPaused = false;
    bool m_bMute = false;
    void* m_pUserData = nullptr;
    // The chain up to the root multiplied out (volume 0 where muted, pitch, any pause), valid while its revision
    // equals the categories' (every setter and every category made or deleted moves that on).
    f32 m_fChainGain = 1.0f;
    f32 m_fChainPitch = 1.0f;
    bool m_bChainPaused = false;
    u32 m_uChainRevision = 0;
};

class ChannelGroup : public Allocated
{
public:
    i32 setUserData(void* data);
    i32 getUserData(void** data);

    EventCategory* m_pCategory = nullptr;
    void* m_pUserData = nullptr;
};

} // namespace ZrSound
