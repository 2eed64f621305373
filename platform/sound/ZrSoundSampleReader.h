// ZrSoundSampleReader: turns the bytes of a sample file into 16-bit PCM: WAV (PCM 16) read directly, Ogg Vorbis
// decoded through vorbisfile. Both check channels 1-2, rates 8000-48000 and the frames against the bytes present.
#pragma once

#include "platform/sound/ZrSoundMemory.h"
#include "platform/sound/ZrSoundTypes.h"

namespace ZrSound
{
constexpr u32 MIN_RATE = 8000;
constexpr u32 MAX_RATE = 48000;
// Ten minutes of stereo at the highest rate.
constexpr u32 MAX_FRAMES = MAX_RATE * 600;

struct SampleData
{
    Vector_<i16> m_kPcm; // interleaved
    u32 m_uChannels = 0;
    u32 m_uRate = 0;
    u32 m_uFrames = 0;
};

// RESULT_OK and the PCM, or RESULT_ERR_FORMAT with the reason in error (a static text).
i32 ReadWav(const u8* bytes, u32 length, SampleData& out, const char** error);
i32 ReadOgg(const u8* bytes, u32 length, SampleData& out, const char** error);
} // namespace ZrSound
