// ZrSoundSampleWriter: the RIFF header of PCM 16 files and the Vorbis encoder loop.
#include "platform/sound/ZrSoundSampleWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstring>

namespace ZrSound
{
namespace
{
// The file is sized once and written in place: its size is known before the first byte.
u8* Put32(u8* at, u32 value)
{
    for (u32 i = 0; i < 4; ++i)
        *at++ = static_cast<u8>(value >> (8 * i));
    return at;
}

u8* Put16(u8* at, u16 value)
{
    *at++ = static_cast<u8>(value);
    *at++ = static_cast<u8>(value >> 8);
    return at;
}

u8* PutTag(u8* at, const char* tag)
{
    std::memcpy(at, tag, 4);
    return at + 4;
}

void Append(std::vector<u8>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
} // namespace

std::vector<u8> WriteWav(const std::vector<i16>& pcm, u32 channels, u32 rate)
{
    const u32 bytes = static_cast<u32>(pcm.size() * 2);
    std::vector<u8> out(44 + size_t(bytes));
    u8* at = PutTag(out.data(), "RIFF");
    at = Put32(at, 36 + bytes);
    at = PutTag(at, "WAVE");
    at = PutTag(at, "fmt ");
    at = Put32(at, 16);
    at = Put16(at, 1);
    at = Put16(at, static_cast<u16>(channels));
    at = Put32(at, rate);
    at = Put32(at, rate * channels * 2);
    at = Put16(at, static_cast<u16>(channels * 2));
    at = Put16(at, 16);
    at = PutTag(at, "data");
    at = Put32(at, bytes);
    for (i16 sample : pcm)
        at = Put16(at, static_cast<u16>(sample));
    return out;
}

bool WriteOgg(const std::vector<i16>& pcm, u32 channels, u32 rate, std::vector<u8>& out)
{
    out.clear();
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, static_cast<long>(channels), static_cast<long>(rate), 0.4f) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x5A524556);
    ogg_packet header;
    ogg_packet commentPacket;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        Append(out, page);
    const size_t frames = pcm.size() / channels;
    size_t done = 0;
    bool ended = false;
    while (!ended) {
        const size_t chunk = frames - done < 1024 ? frames - done : 1024;
        if (chunk == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
            for (size_t i = 0; i < chunk; ++i)
                for (u32 c = 0; c < channels; ++c)
                    buffer[c][i] = pcm[(done + i) * channels + c] / 32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
            done += chunk;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    Append(out, page);
                    if (ogg_page_eos(&page))
                        ended = true;
                }
            }
        }
        if (chunk == 0 && !ended) {
            while (ogg_stream_flush(&stream, &page) != 0)
                Append(out, page);
            ended = true;
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}
} // namespace ZrSound
