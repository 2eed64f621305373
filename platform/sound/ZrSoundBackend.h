// ZrSoundBackend: where the event system's sound goes. The system keeps instances, channels and their timing; a
// backend only owns the device and its objects, named by numbers (0 is none): sample buffers, voices that play one
// buffer (pooled across instances), stream voices fed by queued buffers, and the listener. OpenAL Soft's backend
// plays on a device; the null backend renders silence: it makes nothing and sounds nothing, so the system runs every
// instance and channel on its own clock. Main thread only (the system's user-sound lock guards the streams).
#pragma once

#include "platform/sound/ZrSoundMemory.h"
#include "platform/sound/ZrSoundTypes.h"

namespace ZrSound
{
// A device the backend can open: its name, capabilities and control-panel speaker mode.
struct Device
{
    String m_strName;
    u32 m_uCaps;
    i32 m_iMode;
};

// How a voice starts on a buffer: looping, its distances, and where in the buffer.
struct VoiceStart
{
    u32 m_uBuffer;
    bool m_bLoop;
    f32 m_fMinDistance;
    f32 m_fMaxDistance;
    f32 m_fOffsetSeconds;
};

class Backend : public Allocated
{
public:
    virtual ~Backend() = default;
    // Appends the devices that open (an enumerated one may have no hardware behind it).
    virtual void ListDevices(Vector_<Device>& out) = 0;
    // False when the device does not open; every object is made on the open device.
    virtual bool Open(const char* device, i32 rate) = 0;
    // Deletes every voice and buffer still held and closes the device.
    virtual void Close() = 0;
    // True while a device plays: otherwise no call below makes anything.
    virtual bool Sounds() const = 0;

    virtual void SetListener(const Vector& position, const Vector& velocity, const Vector& forward,
                             const Vector& up) = 0;
    virtual void Set3DSettings(f32 doppler, f32 distanceFactor) = 0;

    // A buffer of interleaved frames, 16-bit or float; 0 when the device refuses it.
    virtual u32 MakeBuffer() = 0;
    virtual bool FillBuffer(u32 buffer, u32 channels, bool floats, const void* data, u32 bytes, u32 rate) = 0;
    virtual void DeleteBuffer(u32 buffer) = 0;

    // A voice for a starting instance, from the pool when one is free; 0 when none can be had. A released voice
    // goes back to the pool as a new one would start.
    virtual u32 AcquireVoice() = 0;
    virtual void ReleaseVoice(u32 voice) = 0;
    // Voices made since the device opened: the pool's tests read it.
    virtual u32 GetVoicesMade() const = 0;
    // Sets the buffer, looping, distances and offset; the voice stays stopped until played.
    virtual void StartVoice(u32 voice, const VoiceStart& start) = 0;
    virtual void SetVoiceMix(u32 voice, f32 gain, f32 pitch, f32 rolloff) = 0;
    virtual void SetVoicePlaying(u32 voice, bool playing) = 0;
    // Relative voices sit on the listener (2D); others at the position, moving at the velocity.
    virtual void PlaceVoice(u32 voice, bool relative, const Vector& position, const Vector& velocity) = 0;

    // A stream voice, on the listener, outside the pool; 0 when none can be had.
    virtual u32 MakeStream() = 0;
    virtual void DeleteStream(u32 stream) = 0;
    // Stops it and empties its queue.
    virtual void ClearStream(u32 stream) = 0;
    virtual void QueueBuffer(u32 stream, u32 buffer) = 0;
    // One buffer it has played, taken off its queue; 0 when none.
    virtual u32 UnqueuePlayed(u32 stream) = 0;
    // The frame it plays within the buffers still queued.
    virtual u32 GetStreamOffset(u32 stream) = 0;
    virtual bool IsPlaying(u32 voice) = 0;
};

// OpenAL Soft's backend: probing is silent (its log and ALSA's are quietened before the first call).
Backend* MakeOpenAlBackend();
// The null backend: lists the devices it is given; opening one succeeds and sounds nothing.
Backend* MakeNullBackend(const Vector_<Device>& devices);

// The system's diagnostics to the installed sink (level 1 notes, 2 warnings, 3 errors).
void Log(i32 level, const char* format, ...);
} // namespace ZrSound
