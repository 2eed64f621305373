// ZrSoundSampleReader: the RIFF chunk walk of WAV files and the Ogg Vorbis decode over a memory reader.
#include "platform/sound/ZrSoundSampleReader.h"

#include <vorbis/vorbisfile.h>

#include <cstring>

namespace ZrSound
{
namespace
{
u32 Read32(const u8* p)
{
    return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
           static_cast<u32>(p[3]) << 24;
}

u16 Read16(const u8* p)
{
    return static_cast<u16>(p[0] | p[1] << 8);
}

i32 Refuse(const char** error, const char* reason)
{
    *error = reason;
    return RESULT_ERR_FORMAT;
}

struct MemoryReader
{
    const u8* m_pBytes;
    size_t m_uLength;
    size_t m_uAt;
};

size_t OggRead(void* buffer, size_t size, size_t count, void* source)
{
    MemoryReader* reader = static_cast<MemoryReader*>(source);
    if (size == 0)
        return 0;
    size_t items = (reader->m_uLength - reader->m_uAt) / size;
    if (items > count)
        items = count;
    std::memcpy(buffer, reader->m_pBytes + reader->m_uAt, items * size);
    reader->m_uAt += items * size;
    return items;
}

int OggSeek(void* source, ogg_int64_t offset, int whence)
{
    MemoryReader* reader = static_cast<MemoryReader*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(reader->m_uAt)
                                                                     : static_cast<ogg_int64_t>(reader->m_uLength);
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(reader->m_uLength))
        return -1;
    reader->m_uAt = static_cast<size_t>(target);
    return 0;
}

long OggTell(void* source)
{
    return static_cast<long>(static_cast<MemoryReader*>(source)->m_uAt);
}
} // namespace

i32 ReadWav(const u8* bytes, u32 length, SampleData& out, const char** error)
{
    out = SampleData();
    if (!bytes || length < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return Refuse(error, "not a RIFF WAVE file");
    u32 at = 12;
    bool haveFormat = false;
    u32 channels = 0;
    u32 rate = 0;
    while (at + 8 <= length) {
        const u32 size = Read32(bytes + at + 4);
        const u8* body = bytes + at + 8;
        const u32 available = length - at - 8;
        if (std::memcmp(bytes + at, "fmt ", 4) == 0) {
            if (size < 16 || size > available)
                return Refuse(error, "short format chunk");
            if (Read16(body) != 1 || Read16(body + 14) != 16)
                return Refuse(error, "only 16-bit PCM is read");
            channels = Read16(body + 2);
            rate = Read32(body + 4);
            if (channels < 1 || channels > 2)
                return Refuse(error, "channels must be 1 or 2");
            if (rate < MIN_RATE || rate > MAX_RATE)
                return Refuse(error, "rate outside 8000-48000");
            if (Read16(body + 12) != channels * 2)
                return Refuse(error, "block alignment does not match");
            haveFormat = true;
        } else if (std::memcmp(bytes + at, "data", 4) == 0) {
            if (!haveFormat)
                return Refuse(error, "data before format");
            if (size > available)
                return Refuse(error, "data chunk runs past the file");
            const u32 frames = size / (channels * 2);
            if (frames == 0 || frames > MAX_FRAMES)
                return Refuse(error, "no frames or too many");
            out.m_kPcm.resize(static_cast<size_t>(frames) * channels);
            for (size_t i = 0; i < out.m_kPcm.size(); ++i)
                out.m_kPcm[i] = static_cast<i16>(Read16(body + i * 2));
            out.m_uChannels = channels;
            out.m_uRate = rate;
            out.m_uFrames = frames;
            return RESULT_OK;
        }
        if (size > available)
            return Refuse(error, "chunk runs past the file");
        at += 8 + size + (size & 1);
    }
    return Refuse(error, "no data chunk");
}

i32 ReadOgg(const u8* bytes, u32 length, SampleData& out, const char** error)
{
    out = SampleData();
    if (!bytes || length < 4)
        return Refuse(error, "not an Ogg file");
    MemoryReader reader{bytes, length, 0};
    const ov_callbacks callbacks = {OggRead, OggSeek, nullptr, OggTell};
    OggVorbis_File file;
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0)
        return Refuse(error, "not an Ogg Vorbis stream");
    const vorbis_info* info = ov_info(&file, -1);
    i32 result = RESULT_OK;
    if (!info || info->channels < 1 || info->channels > 2)
        result = Refuse(error, "channels must be 1 or 2");
    else if (info->rate < static_cast<long>(MIN_RATE) || info->rate > static_cast<long>(MAX_RATE))
        result = Refuse(error, "rate outside 8000-48000");
    if (result == RESULT_OK) {
        const u32 channels = static_cast<u32>(info->channels);
        // The total a stream claims is not trusted: decoding stops at the frame cap and at the bytes present.
        char buffer[8192];
        int section = 0;
        for (;;) {
            const long got = ov_read(&file, buffer, sizeof(buffer), 0, 2, 1, &section);
            if (got == 0)
                break;
            if (got < 0) {
                if (got == OV_HOLE)
                    continue;
                result = Refuse(error, "damaged Vorbis data");
                break;
            }
            const vorbis_info* now = ov_info(&file, section);
            if (!now || static_cast<u32>(now->channels) != channels || now->rate != info->rate) {
                result = Refuse(error, "the stream changes its format");
                break;
            }
            const size_t samples = static_cast<size_t>(got) / 2;
            if ((out.m_kPcm.size() + samples) / channels > MAX_FRAMES) {
                result = Refuse(error, "too many frames");
                break;
            }
            const size_t start = out.m_kPcm.size();
            out.m_kPcm.resize(start + samples);
            std::memcpy(out.m_kPcm.data() + start, buffer, samples * 2);
        }
        if (result == RESULT_OK) {
            out.m_uChannels = channels;
            out.m_uRate = static_cast<u32>(info->rate);
            out.m_uFrames = static_cast<u32>(out.m_kPcm.size() / channels);
            out.m_kPcm.resize(static_cast<size_t>(out.m_uFrames) * channels);
            if (out.m_uFrames == 0)
                result = Refuse(error, "no frames");
        }
    }
    ov_clear(&file);
    if (result != RESULT_OK)
        out = SampleData();
    return result;
}
} // namespace ZrSound
