// ZrSoundOpenAlBackend: the sound backend over OpenAL Soft: device probing (silent), one context, a pool of sources
// the instances share, stream sources and the listener.
#include "platform/sound/ZrSoundBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ZrSound
{
namespace
{
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

void AlsaLines(const char* file, int line, const char* function, int, const char* format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    Log(1, "ALSA %s:%d (%s): %s\n", file ? file : "", line, function ? function : "", text);
}

// OpenAL Soft reads its log level at its first call and loads ALSA on its own: both are quietened before that.
void QuietenLibraries()
{
    static bool s_bDone = false;
    if (s_bDone)
        return;
    s_bDone = true;
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL)) {
        using SetHandler = int (*)(AlsaErrorHandler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(AlsaLines);
    }
}

class OpenAlBackend final : public Backend
{
public:
    ~OpenAlBackend() override { Close(); }

    void ListDevices(Vector_<Device>& out) override
    {
        QuietenLibraries();
        const bool all = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
        const ALCchar* names = alcGetString(nullptr, all ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER);
        for (const ALCchar* name = names; name && *name; name += std::strlen(name) + 1) {
            if (std::strlen(name) > 1023)
                continue;
            if (ALCdevice* device = alcOpenDevice(name)) {
                alcCloseDevice(device);
                out.push_back(Device{String(name), CAPS_NONE, SPEAKERMODE_STEREO});
            }
        }
    }

    bool Open(const char* name, i32 rate) override
    {
        Close();
        QuietenLibraries();
        m_pDevice = alcOpenDevice(name);
        if (!m_pDevice)
            return false;
        const ALCint attributes[] = {ALC_FREQUENCY, rate, 0};
        m_pContext = alcCreateContext(m_pDevice, attributes);
        if (!m_pContext || alcMakeContextCurrent(m_pContext) != ALC_TRUE) {
            Close();
            return false;
        }
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        alDopplerFactor(1.0f);
        m_uVoicesMade = 0;
        return true;
    }

    void Close() override
    {
        if (m_pContext) {
            for (ALuint stream : m_kStreams)
                alDeleteSources(1, &stream);
            for (ALuint voice : m_kVoices)
                alDeleteSources(1, &voice);
            for (ALuint buffer : m_kBuffers)
                alDeleteBuffers(1, &buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(m_pContext);
            m_pContext = nullptr;
        }
        m_kStreams.clear();
        m_kVoices.clear();
        m_kFreeVoices.clear();
        m_kBuffers.clear();
        if (m_pDevice) {
            alcCloseDevice(m_pDevice);
            m_pDevice = nullptr;
        }
    }

    bool Sounds() const override { return m_pContext != nullptr; }

    void SetListener(const Vector& position, const Vector& velocity, const Vector& forward,
                     const Vector& up) override
    {
        if (!m_pContext)
            return;
        alListener3f(AL_POSITION, position.x, position.y, position.z);
        alListener3f(AL_VELOCITY, velocity.x, velocity.y, velocity.z);
        const ALfloat orientation[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
        alListenerfv(AL_ORIENTATION, orientation);
    }

    void Set3DSettings(f32 doppler, f32 distanceFactor) override
    {
        if (!m_pContext)
            return;
        alDopplerFactor(doppler);
        alSpeedOfSound(343.3f * distanceFactor);
    }

    u32 MakeBuffer() override
    {
        if (!m_pContext)
            return 0;
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR)
            return 0;
        m_kBuffers.push_back(buffer);
        return buffer;
    }

    bool FillBuffer(u32 buffer, u32 channels, bool floats, const void* data, u32 bytes, u32 rate) override
    {
        if (!m_pContext || !buffer)
            return false;
        const ALenum format = floats ? (channels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32)
                                     : (channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16);
        alGetError();
        alBufferData(buffer, format, data, static_cast<ALsizei>(bytes), static_cast<ALsizei>(rate));
        return alGetError() == AL_NO_ERROR;
    }

    void DeleteBuffer(u32 buffer) override
    {
        if (!m_pContext || !Forget(m_kBuffers, buffer))
            return;
        ALuint name = buffer;
        alDeleteBuffers(1, &name);
    }

    u32 AcquireVoice() override
    {
        if (!m_pContext)
            return 0;
        if (!m_kFreeVoices.empty()) {
            const ALuint voice = m_kFreeVoices.back();
            m_kFreeVoices.pop_back();
            return voice;
        }
        alGetError();
        ALuint voice = 0;
        alGenSources(1, &voice);
        if (alGetError() != AL_NO_ERROR)
            return 0;
        m_kVoices.push_back(voice);
        ++m_uVoicesMade;
        return voice;
    }

    // Every property a voice sets goes back to OpenAL's default, so a reused source starts as a new one.
    void ReleaseVoice(u32 voice) override
    {
        if (!m_pContext || !voice)
            return;
        alSourceStop(voice);
        alSourceRewind(voice);
        alSourcei(voice, AL_BUFFER, 0);
        alSourcei(voice, AL_LOOPING, AL_FALSE);
        alSourcei(voice, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcef(voice, AL_GAIN, 1.0f);
        alSourcef(voice, AL_PITCH, 1.0f);
        alSourcef(voice, AL_ROLLOFF_FACTOR, 1.0f);
        alSourcef(voice, AL_REFERENCE_DISTANCE, 1.0f);
        alSourcef(voice, AL_MAX_DISTANCE, 3.402823466e+38f);
        alSource3f(voice, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSource3f(voice, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        m_kFreeVoices.push_back(voice);
    }

    u32 GetVoicesMade() const override { return m_uVoicesMade; }

    void StartVoice(u32 voice, const VoiceStart& start) override
    {
        if (!m_pContext || !voice)
            return;
        alSourcei(voice, AL_BUFFER, static_cast<ALint>(start.m_uBuffer));
        alSourcei(voice, AL_LOOPING, start.m_bLoop ? AL_TRUE : AL_FALSE);
        alSourcef(voice, AL_REFERENCE_DISTANCE, start.m_fMinDistance);
        alSourcef(voice, AL_MAX_DISTANCE, start.m_fMaxDistance);
        alSourcef(voice, AL_SEC_OFFSET, start.m_fOffsetSeconds);
    }

    void SetVoiceMix(u32 voice, f32 gain, f32 pitch, f32 rolloff) override
    {
        if (!m_pContext || !voice)
            return;
        alSourcef(voice, AL_GAIN, gain);
        alSourcef(voice, AL_PITCH, pitch);
        alSourcef(voice, AL_ROLLOFF_FACTOR, rolloff);
    }

    void SetVoicePlaying(u32 voice, bool playing) override
    {
        if (!m_pContext || !voice)
            return;
        if (playing)
            alSourcePlay(voice);
        else
            alSourcePause(voice);
    }

    void PlaceVoice(u32 voice, bool relative, const Vector& position, const Vector& velocity) override
    {
        if (!m_pContext || !voice)
            return;
        alSourcei(voice, AL_SOURCE_RELATIVE, relative ? AL_TRUE : AL_FALSE);
        alSource3f(voice, AL_POSITION, position.x, position.y, position.z);
        alSource3f(voice, AL_VELOCITY, velocity.x, velocity.y, velocity.z);
    }

    u32 MakeStream() override
    {
        if (!m_pContext)
            return 0;
        alGetError();
        ALuint stream = 0;
        alGenSources(1, &stream);
        if (alGetError() != AL_NO_ERROR)
            return 0;
        alSourcei(stream, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(stream, AL_POSITION, 0.0f, 0.0f, 0.0f);
        m_kStreams.push_back(stream);
        return stream;
    }

    void DeleteStream(u32 stream) override
    {
        if (!m_pContext || !Forget(m_kStreams, stream))
            return;
        ALuint name = stream;
        alSourceStop(name);
        alSourcei(name, AL_BUFFER, 0);
        alDeleteSources(1, &name);
    }

    void ClearStream(u32 stream) override
    {
        if (!m_pContext || !stream)
            return;
        alSourceStop(stream);
        alSourcei(stream, AL_BUFFER, 0);
    }

    void QueueBuffer(u32 stream, u32 buffer) override
    {
        if (!m_pContext || !stream)
            return;
        ALuint name = buffer;
        alSourceQueueBuffers(stream, 1, &name);
    }

    u32 UnqueuePlayed(u32 stream) override
    {
        if (!m_pContext || !stream)
            return 0;
        ALint processed = 0;
        alGetSourcei(stream, AL_BUFFERS_PROCESSED, &processed);
        if (processed <= 0)
            return 0;
        ALuint buffer = 0;
        alSourceUnqueueBuffers(stream, 1, &buffer);
        return buffer;
    }

    u32 GetStreamOffset(u32 stream) override
    {
        ALint offset = 0;
        if (m_pContext && stream)
            alGetSourcei(stream, AL_SAMPLE_OFFSET, &offset);
        return offset > 0 ? static_cast<u32>(offset) : 0;
    }

    bool IsPlaying(u32 voice) override
    {
        ALint state = AL_STOPPED;
        if (m_pContext && voice)
            alGetSourcei(voice, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

private:
    static bool Forget(Vector_<ALuint>& names, u32 name)
    {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) {
                names[i] = names.back();
                names.pop_back();
                return true;
            }
        return false;
    }

    ALCdevice* m_pDevice = nullptr;
    ALCcontext* m_pContext = nullptr;
    // Every source and buffer made, deleted with the context; the pool holds the released voices.
    Vector_<ALuint> m_kVoices;
    Vector_<ALuint> m_kFreeVoices;
    Vector_<ALuint> m_kStreams;
    Vector_<ALuint> m_kBuffers;
    u32 m_uVoicesMade = 0;
};
} // namespace

Backend* MakeOpenAlBackend()
{
    return new OpenAlBackend();
}
} // namespace ZrSound
