// ZrVideoOggWriter: Theora and Vorbis encoding into Ogg pages, interleaved by time.
#include "platform/video/ZrVideoOggWriter.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>

namespace
{
// Fixed serial numbers: the same input gives the same file.
constexpr int THEORA_SERIAL = 0x42747601;
constexpr int VORBIS_SERIAL = 0x42747602;

struct Page
{
    std::vector<u8> m_kBytes;
    f64 m_dTime = 0.0;
    u32 m_uStream = 0;
    u64 m_uOrder = 0;
};

void Append(std::vector<Page>& pages, const ogg_page& page, f64 time, u32 stream, u64 order)
{
    Page made;
    made.m_kBytes.assign(page.header, page.header + page.header_len);
    made.m_kBytes.insert(made.m_kBytes.end(), page.body, page.body + page.body_len);
    made.m_dTime = time;
    made.m_uStream = stream;
    made.m_uOrder = order;
    pages.push_back(std::move(made));
}
} // namespace

struct ZrVideoOggWriter::State
{
    bool m_bVideo = false;
    bool m_bAudio = false;
    bool m_bBegun = false;
    bool m_bCorruptFrames = false;
    th_info m_kTheoraInfo;
    th_enc_ctx* m_pEncoder = nullptr;
    ogg_stream_state m_kTheoraStream;
    vorbis_info m_kVorbisInfo;
    vorbis_comment m_kVorbisComment;
    vorbis_dsp_state m_kDsp;
    vorbis_block m_kBlock;
    ogg_stream_state m_kVorbisStream;
    u32 m_uChannels = 0;
    u32 m_uRate = 0;
    f64 m_dTheoraTime = 0.0;
    f64 m_dVorbisTime = 0.0;
    u64 m_uOrder = 0;
    std::vector<Page> m_kHeaders;
    std::vector<Page> m_kPages;

    void DrainTheora(bool flush)
    {
        ogg_page page;
        while (flush ? ogg_stream_flush(&m_kTheoraStream, &page) : ogg_stream_pageout(&m_kTheoraStream, &page)) {
            const ogg_int64_t granule = ogg_page_granulepos(&page);
            if (granule >= 0)
                m_dTheoraTime = th_granule_time(m_pEncoder, granule);
            Append(m_kPages, page, m_dTheoraTime, 0, m_uOrder++);
        }
    }
    void DrainVorbis(bool flush)
    {
        ogg_page page;
        while (flush ? ogg_stream_flush(&m_kVorbisStream, &page) : ogg_stream_pageout(&m_kVorbisStream, &page)) {
            const ogg_int64_t granule = ogg_page_granulepos(&page);
            if (granule >= 0)
                m_dVorbisTime = static_cast<f64>(granule) / static_cast<f64>(m_uRate);
            Append(m_kPages, page, m_dVorbisTime, 1, m_uOrder++);
        }
    }
    void EncodeVorbisBlocks()
    {
        while (vorbis_analysis_blockout(&m_kDsp, &m_kBlock) == 1) {
            vorbis_analysis(&m_kBlock, nullptr);
            vorbis_bitrate_addblock(&m_kBlock);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&m_kDsp, &packet) == 1)
                ogg_stream_packetin(&m_kVorbisStream, &packet);
        }
        DrainVorbis(false);
    }
};

ZrVideoOggWriter::ZrVideoOggWriter() : m_pState(new State()) {}

ZrVideoOggWriter::~ZrVideoOggWriter()
{
    State& s = *m_pState;
    if (s.m_bVideo) {
        if (s.m_pEncoder)
            th_encode_free(s.m_pEncoder);
        ogg_stream_clear(&s.m_kTheoraStream);
        th_info_clear(&s.m_kTheoraInfo);
    }
    if (s.m_bAudio) {
        ogg_stream_clear(&s.m_kVorbisStream);
        vorbis_block_clear(&s.m_kBlock);
        vorbis_dsp_clear(&s.m_kDsp);
        vorbis_comment_clear(&s.m_kVorbisComment);
        vorbis_info_clear(&s.m_kVorbisInfo);
    }
    delete m_pState;
}

bool ZrVideoOggWriter::Begin(const Video* video, const Audio* audio, bool corruptComment)
{
    State& s = *m_pState;
    if (s.m_bBegun || (!video && !audio))
        return false;
    s.m_bBegun = true;
    if (video) {
        th_info_init(&s.m_kTheoraInfo);
        s.m_bVideo = true;
        s.m_bCorruptFrames = video->m_bCorruptFrames;
        ogg_stream_init(&s.m_kTheoraStream, THEORA_SERIAL);
        m_uFrameWidth = (video->m_uPictureX + video->m_uPictureWidth + 15) & ~15u;
        m_uFrameHeight = (video->m_uPictureY + video->m_uPictureHeight + 15) & ~15u;
        th_info& info = s.m_kTheoraInfo;
        info.frame_width = m_uFrameWidth;
        info.frame_height = m_uFrameHeight;
        info.pic_width = video->m_uPictureWidth;
        info.pic_height = video->m_uPictureHeight;
        info.pic_x = video->m_uPictureX;
        info.pic_y = video->m_uPictureY;
        info.colorspace = TH_CS_UNSPECIFIED;
        info.pixel_fmt = static_cast<th_pixel_fmt>(video->m_uPixelFormat);
        info.target_bitrate = 0;
        info.quality = video->m_iQuality;
        info.fps_numerator = video->m_uFpsNumerator;
        info.fps_denominator = video->m_uFpsDenominator;
        info.aspect_numerator = 1;
        info.aspect_denominator = 1;
        u32 shift = 0;
        while ((1u << (shift + 1)) <= video->m_uKeyFrameInterval && shift < 30)
            ++shift;
        info.keyframe_granule_shift = static_cast<int>(shift);
        s.m_pEncoder = th_encode_alloc(&info);
        if (!s.m_pEncoder)
            return false;
        ogg_uint32_t interval = video->m_uKeyFrameInterval;
        th_encode_ctl(s.m_pEncoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &interval, sizeof(interval));
    }
    if (audio) {
        vorbis_info_init(&s.m_kVorbisInfo);
        vorbis_comment_init(&s.m_kVorbisComment);
        if (vorbis_encode_init_vbr(&s.m_kVorbisInfo, static_cast<long>(audio->m_uChannels),
                                   static_cast<long>(audio->m_uRate), audio->m_fQuality) != 0) {
            vorbis_comment_clear(&s.m_kVorbisComment);
            vorbis_info_clear(&s.m_kVorbisInfo);
            return false;
        }
        vorbis_analysis_init(&s.m_kDsp, &s.m_kVorbisInfo);
        vorbis_block_init(&s.m_kDsp, &s.m_kBlock);
        ogg_stream_init(&s.m_kVorbisStream, VORBIS_SERIAL);
        s.m_bAudio = true;
        s.m_uChannels = audio->m_uChannels;
        s.m_uRate = audio->m_uRate;
    }

    // Headers: each stream's first page alone (Theora's first), then the rest of the headers.
    std::vector<ogg_packet> theoraHeaders;
    std::vector<std::vector<u8>> theoraBytes;
    if (s.m_bVideo) {
        th_comment comment;
        th_comment_init(&comment);
        ogg_packet packet;
        while (th_encode_flushheader(s.m_pEncoder, &comment, &packet) > 0) {
            theoraBytes.emplace_back(packet.packet, packet.packet + packet.bytes);
            theoraHeaders.push_back(packet);
        }
        th_comment_clear(&comment);
        if (theoraHeaders.size() != 3)
            return false;
        // The comment header: "\x81theora", then the vendor length, little-endian.
        if (corruptComment && theoraBytes[1].size() >= 11) {
            theoraBytes[1][7] = 0xFF;
            theoraBytes[1][8] = 0xFF;
            theoraBytes[1][9] = 0xFF;
            theoraBytes[1][10] = 0x7F;
        }
        for (size_t i = 0; i < theoraHeaders.size(); ++i) {
            theoraHeaders[i].packet = theoraBytes[i].data();
            theoraHeaders[i].bytes = static_cast<long>(theoraBytes[i].size());
        }
    }
    ogg_packet vorbisHeaders[3];
    if (s.m_bAudio)
        vorbis_analysis_headerout(&s.m_kDsp, &s.m_kVorbisComment, &vorbisHeaders[0], &vorbisHeaders[1],
                                  &vorbisHeaders[2]);
    ogg_page page;
    if (s.m_bVideo) {
        ogg_stream_packetin(&s.m_kTheoraStream, &theoraHeaders[0]);
        while (ogg_stream_flush(&s.m_kTheoraStream, &page))
            Append(s.m_kHeaders, page, 0.0, 0, s.m_uOrder++);
    }
    if (s.m_bAudio) {
        ogg_stream_packetin(&s.m_kVorbisStream, &vorbisHeaders[0]);
        while (ogg_stream_flush(&s.m_kVorbisStream, &page))
            Append(s.m_kHeaders, page, 0.0, 1, s.m_uOrder++);
    }
    if (s.m_bVideo) {
        ogg_stream_packetin(&s.m_kTheoraStream, &theoraHeaders[1]);
        ogg_stream_packetin(&s.m_kTheoraStream, &theoraHeaders[2]);
        while (ogg_stream_flush(&s.m_kTheoraStream, &page))
            Append(s.m_kHeaders, page, 0.0, 0, s.m_uOrder++);
    }
    if (s.m_bAudio) {
        ogg_stream_packetin(&s.m_kVorbisStream, &vorbisHeaders[1]);
        ogg_stream_packetin(&s.m_kVorbisStream, &vorbisHeaders[2]);
        while (ogg_stream_flush(&s.m_kVorbisStream, &page))
            Append(s.m_kHeaders, page, 0.0, 1, s.m_uOrder++);
    }
    return true;
}

namespace
{
// Sets the three bits a key frame's header reserves (after the data flag, the frame type and its one to three
// quantiser indices), which decoders refuse as a feature they do not implement; a data packet still reads as no
// header, so the file opens.
void DamageKeyFrame(std::vector<u8>& packet)
{
    auto bit = [&](size_t n) { return (packet[n / 8] & (0x80u >> (n % 8))) != 0; };
    if (bit(0) || bit(1))
        return;
    // Bit 8 and, after a second index, bit 15 say whether another index follows; a third has no such bit.
    size_t at = 9;
    if (bit(8))
        at = bit(15) ? 22 : 16;
    for (size_t n = at; n < at + 3 && n / 8 < packet.size(); ++n)
        packet[n / 8] = static_cast<u8>(packet[n / 8] | (0x80u >> (n % 8)));
}
} // namespace

bool ZrVideoOggWriter::WriteFrame(const u8* const planes[3], const i32 strides[3], bool last)
{
    State& s = *m_pState;
    if (!s.m_bVideo || !s.m_pEncoder)
        return false;
    const u32 format = static_cast<u32>(s.m_kTheoraInfo.pixel_fmt);
    const u32 chromaWidth = format == TH_PF_444 ? m_uFrameWidth : m_uFrameWidth / 2;
    const u32 chromaHeight = format == TH_PF_420 ? m_uFrameHeight / 2 : m_uFrameHeight;
    th_ycbcr_buffer buffer;
    for (u32 i = 0; i < 3; ++i) {
        buffer[i].width = static_cast<int>(i == 0 ? m_uFrameWidth : chromaWidth);
        buffer[i].height = static_cast<int>(i == 0 ? m_uFrameHeight : chromaHeight);
        buffer[i].stride = strides[i];
        buffer[i].data = const_cast<unsigned char*>(planes[i]);
    }
    if (th_encode_ycbcr_in(s.m_pEncoder, buffer) != 0)
        return false;
    ogg_packet packet;
    while (th_encode_packetout(s.m_pEncoder, last ? 1 : 0, &packet) > 0) {
        // The stream copies the packet's bytes, so the damaged copy may go after the call.
        std::vector<u8> damaged;
        if (s.m_bCorruptFrames && packet.bytes > 3) {
            damaged.assign(packet.packet, packet.packet + packet.bytes);
            DamageKeyFrame(damaged);
            packet.packet = damaged.data();
        }
        ogg_stream_packetin(&s.m_kTheoraStream, &packet);
    }
    s.DrainTheora(false);
    return true;
}

bool ZrVideoOggWriter::WriteAudio(const f32* samples, u32 frames, bool last)
{
    State& s = *m_pState;
    if (!s.m_bAudio)
        return false;
    if (frames > 0) {
        float** buffer = vorbis_analysis_buffer(&s.m_kDsp, static_cast<int>(frames));
        for (u32 f = 0; f < frames; ++f)
            for (u32 c = 0; c < s.m_uChannels; ++c)
                buffer[c][f] = samples[f * s.m_uChannels + c];
        vorbis_analysis_wrote(&s.m_kDsp, static_cast<int>(frames));
        s.EncodeVorbisBlocks();
    }
    if (last) {
        vorbis_analysis_wrote(&s.m_kDsp, 0);
        s.EncodeVorbisBlocks();
    }
    return true;
}

bool ZrVideoOggWriter::Finish(std::vector<u8>& bytes)
{
    State& s = *m_pState;
    if (!s.m_bBegun)
        return false;
    if (s.m_bVideo)
        s.DrainTheora(true);
    if (s.m_bAudio)
        s.DrainVorbis(true);
    std::stable_sort(s.m_kPages.begin(), s.m_kPages.end(), [](const Page& a, const Page& b) {
        if (a.m_dTime != b.m_dTime)
            return a.m_dTime < b.m_dTime;
        if (a.m_uStream != b.m_uStream)
            return a.m_uStream < b.m_uStream;
        return a.m_uOrder < b.m_uOrder;
    });
    bytes.clear();
    for (const Page& page : s.m_kHeaders)
        bytes.insert(bytes.end(), page.m_kBytes.begin(), page.m_kBytes.end());
    for (const Page& page : s.m_kPages)
        bytes.insert(bytes.end(), page.m_kBytes.begin(), page.m_kBytes.end());
    s.m_kHeaders.clear();
    s.m_kPages.clear();
    return true;
}
