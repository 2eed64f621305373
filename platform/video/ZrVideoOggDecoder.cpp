// ZrVideoOggDecoder: the library state of one Ogg video and the libraries' steps over it.
#include "platform/video/ZrVideoOggDecoder.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <cstring>

struct ZrVideoOggDecoder::State
{
    ogg_sync_state m_kSync;
    ogg_page m_kPage;
    ogg_stream_state m_kTheoraStream;
    ogg_stream_state m_kVorbisStream;
    th_info m_kTheoraInfo;
    th_comment m_kTheoraComment;
    th_setup_info* m_pSetup = nullptr;
    th_dec_ctx* m_pDecoder = nullptr;
    vorbis_info m_kVorbisInfo;
    vorbis_comment m_kVorbisComment;
    vorbis_dsp_state m_kDsp;
    vorbis_block m_kBlock;
    ogg_packet m_kPacket;

    bool m_bTheoraInfo = false;
    bool m_bVorbisInfo = false;
    bool m_bSync = false;
    bool m_bTheoraStream = false;
    bool m_bVorbisStream = false;
    bool m_bSynthesis = false;
    bool m_bBlock = false;
    bool m_bPage = false;
    bool m_bPacket = false;
};

ZrVideoOggDecoder::ZrVideoOggDecoder() : m_pState(new State())
{
    std::memset(&m_pState->m_kPage, 0, sizeof(m_pState->m_kPage));
    std::memset(&m_pState->m_kPacket, 0, sizeof(m_pState->m_kPacket));
}

ZrVideoOggDecoder::~ZrVideoOggDecoder()
{
    State& s = *m_pState;
    if (s.m_bBlock)
        vorbis_block_clear(&s.m_kBlock);
    if (s.m_bSynthesis)
        vorbis_dsp_clear(&s.m_kDsp);
    if (s.m_pDecoder)
        th_decode_free(s.m_pDecoder);
    if (s.m_bVorbisStream)
        ogg_stream_clear(&s.m_kVorbisStream);
    if (s.m_bTheoraStream)
        ogg_stream_clear(&s.m_kTheoraStream);
    if (s.m_bSync)
        ogg_sync_clear(&s.m_kSync);
    ClearVorbisInfo();
    if (s.m_pSetup)
        th_setup_free(s.m_pSetup);
    if (s.m_bTheoraInfo) {
        th_comment_clear(&s.m_kTheoraComment);
        th_info_clear(&s.m_kTheoraInfo);
    }
    delete m_pState;
}

void ZrVideoOggDecoder::InitTheoraInfo()
{
    if (m_pState->m_bTheoraInfo)
        return;
    th_info_init(&m_pState->m_kTheoraInfo);
    th_comment_init(&m_pState->m_kTheoraComment);
    m_pState->m_bTheoraInfo = true;
}

void ZrVideoOggDecoder::InitVorbisInfo()
{
    if (m_pState->m_bVorbisInfo)
        return;
    vorbis_info_init(&m_pState->m_kVorbisInfo);
    vorbis_comment_init(&m_pState->m_kVorbisComment);
    m_pState->m_bVorbisInfo = true;
}

void ZrVideoOggDecoder::ClearVorbisInfo()
{
    if (!m_pState->m_bVorbisInfo)
        return;
    vorbis_comment_clear(&m_pState->m_kVorbisComment);
    vorbis_info_clear(&m_pState->m_kVorbisInfo);
    m_pState->m_bVorbisInfo = false;
}

void ZrVideoOggDecoder::InitSync()
{
    if (m_pState->m_bSync)
        return;
    ogg_sync_init(&m_pState->m_kSync);
    m_pState->m_bSync = true;
}

u8* ZrVideoOggDecoder::SyncBuffer(u32 size)
{
    if (!m_pState->m_bSync || size > 0x7FFFFFFFu)
        return nullptr;
    return reinterpret_cast<u8*>(ogg_sync_buffer(&m_pState->m_kSync, static_cast<long>(size)));
}

bool ZrVideoOggDecoder::SyncWrote(u32 count)
{
    return m_pState->m_bSync && ogg_sync_wrote(&m_pState->m_kSync, static_cast<long>(count)) == 0;
}

void ZrVideoOggDecoder::SyncReset()
{
    if (m_pState->m_bSync)
        ogg_sync_reset(&m_pState->m_kSync);
    m_pState->m_bPage = false;
}

i32 ZrVideoOggDecoder::SyncPageOut()
{
    if (!m_pState->m_bSync)
        return 0;
    const int result = ogg_sync_pageout(&m_pState->m_kSync, &m_pState->m_kPage);
    m_pState->m_bPage = result == 1;
    return result;
}

i64 ZrVideoOggDecoder::SyncPageSeek()
{
    if (!m_pState->m_bSync)
        return 0;
    const long result = ogg_sync_pageseek(&m_pState->m_kSync, &m_pState->m_kPage);
    m_pState->m_bPage = result > 0;
    return result;
}

bool ZrVideoOggDecoder::PageIsBos() const
{
    return m_pState->m_bPage && ogg_page_bos(&m_pState->m_kPage) != 0;
}

bool ZrVideoOggDecoder::PageIsEos() const
{
    return m_pState->m_bPage && ogg_page_eos(&m_pState->m_kPage) != 0;
}

i32 ZrVideoOggDecoder::PageSerial() const
{
    return m_pState->m_bPage ? ogg_page_serialno(&m_pState->m_kPage) : 0;
}

i64 ZrVideoOggDecoder::PageGranule() const
{
    return m_pState->m_bPage ? ogg_page_granulepos(&m_pState->m_kPage) : -1;
}

bool ZrVideoOggDecoder::PageIsTheora() const
{
    return m_pState->m_bPage && m_pState->m_bTheoraStream &&
           ogg_page_serialno(&m_pState->m_kPage) == m_pState->m_kTheoraStream.serialno;
}

ZrVideoOggDecoder::EProbe ZrVideoOggDecoder::ProbeStream(bool wantTheora, bool wantVorbis)
{
    State& s = *m_pState;
    if (!s.m_bPage)
        return PROBE_FAILED;
    ogg_stream_state test;
    if (ogg_stream_init(&test, ogg_page_serialno(&s.m_kPage)) != 0)
        return PROBE_FAILED;
    ogg_packet packet;
    if (ogg_stream_pagein(&test, &s.m_kPage) != 0 || ogg_stream_packetout(&test, &packet) != 1) {
        ogg_stream_clear(&test);
        return PROBE_FAILED;
    }
    if (wantTheora && s.m_bTheoraInfo &&
        th_decode_headerin(&s.m_kTheoraInfo, &s.m_kTheoraComment, &s.m_pSetup, &packet) >= 0) {
        // The stream state moves over whole, as the libraries' own examples copy it.
        std::memcpy(&s.m_kTheoraStream, &test, sizeof(test));
        s.m_bTheoraStream = true;
        return PROBE_THEORA;
    }
    if (wantVorbis && s.m_bVorbisInfo &&
        vorbis_synthesis_headerin(&s.m_kVorbisInfo, &s.m_kVorbisComment, &packet) >= 0) {
        std::memcpy(&s.m_kVorbisStream, &test, sizeof(test));
        s.m_bVorbisStream = true;
        return PROBE_VORBIS;
    }
    ogg_stream_clear(&test);
    return PROBE_OTHER;
}

void ZrVideoOggDecoder::FeedPage(bool vorbis, bool theora)
{
    State& s = *m_pState;
    if (!s.m_bPage)
        return;
    if (vorbis && s.m_bVorbisStream)
        ogg_stream_pagein(&s.m_kVorbisStream, &s.m_kPage);
    if (theora && s.m_bTheoraStream)
        ogg_stream_pagein(&s.m_kTheoraStream, &s.m_kPage);
}

ZrVideoOggDecoder::EHeader ZrVideoOggDecoder::TheoraHeaderStep()
{
    State& s = *m_pState;
    if (!s.m_bTheoraStream)
        return HEADER_NO_PACKET;
    ogg_packet packet;
    int peek;
    while ((peek = ogg_stream_packetpeek(&s.m_kTheoraStream, &packet)) < 0) {
    }
    if (peek == 0)
        return HEADER_NO_PACKET;
    const int result = th_decode_headerin(&s.m_kTheoraInfo, &s.m_kTheoraComment, &s.m_pSetup, &packet);
    if (result == 0)
        return HEADER_DONE;
    ogg_stream_packetout(&s.m_kTheoraStream, nullptr);
    return result > 0 ? HEADER_CONSUMED : HEADER_CORRUPT;
}

ZrVideoOggDecoder::EHeader ZrVideoOggDecoder::VorbisHeaderStep()
{
    State& s = *m_pState;
    if (!s.m_bVorbisStream)
        return HEADER_NO_PACKET;
    ogg_packet packet;
    int peek;
    while ((peek = ogg_stream_packetpeek(&s.m_kVorbisStream, &packet)) < 0) {
    }
    if (peek == 0)
        return HEADER_NO_PACKET;
    if (vorbis_synthesis_headerin(&s.m_kVorbisInfo, &s.m_kVorbisComment, &packet) != 0)
        return HEADER_DONE;
    ogg_stream_packetout(&s.m_kVorbisStream, nullptr);
    return HEADER_CONSUMED;
}

bool ZrVideoOggDecoder::AllocTheoraDecoder()
{
    State& s = *m_pState;
    if (!s.m_pDecoder && s.m_bTheoraInfo)
        s.m_pDecoder = th_decode_alloc(&s.m_kTheoraInfo, s.m_pSetup);
    return s.m_pDecoder != nullptr;
}

bool ZrVideoOggDecoder::InitVorbisSynthesis()
{
    State& s = *m_pState;
    if (!s.m_bSynthesis && s.m_bVorbisInfo && vorbis_synthesis_init(&s.m_kDsp, &s.m_kVorbisInfo) == 0)
        s.m_bSynthesis = true;
    return s.m_bSynthesis;
}

bool ZrVideoOggDecoder::InitVorbisBlock()
{
    State& s = *m_pState;
    if (!s.m_bBlock && s.m_bSynthesis && vorbis_block_init(&s.m_kDsp, &s.m_kBlock) == 0)
        s.m_bBlock = true;
    return s.m_bBlock;
}

u32 ZrVideoOggDecoder::GetPictureWidth() const { return m_pState->m_kTheoraInfo.pic_width; }
u32 ZrVideoOggDecoder::GetPictureHeight() const { return m_pState->m_kTheoraInfo.pic_height; }
u32 ZrVideoOggDecoder::GetPictureX() const { return m_pState->m_kTheoraInfo.pic_x; }
u32 ZrVideoOggDecoder::GetPictureY() const { return m_pState->m_kTheoraInfo.pic_y; }
u32 ZrVideoOggDecoder::GetPixelFormat() const { return static_cast<u32>(m_pState->m_kTheoraInfo.pixel_fmt); }
u32 ZrVideoOggDecoder::GetFpsNumerator() const { return m_pState->m_kTheoraInfo.fps_numerator; }
u32 ZrVideoOggDecoder::GetFpsDenominator() const { return m_pState->m_kTheoraInfo.fps_denominator; }

i32 ZrVideoOggDecoder::GetChannels() const
{
    return m_pState->m_bVorbisInfo ? m_pState->m_kVorbisInfo.channels : 0;
}

i64 ZrVideoOggDecoder::GetRate() const
{
    return m_pState->m_bVorbisInfo ? m_pState->m_kVorbisInfo.rate : 0;
}

i32 ZrVideoOggDecoder::GetMaxPostProcessingLevel()
{
    int level = 0;
    if (!m_pState->m_pDecoder ||
        th_decode_ctl(m_pState->m_pDecoder, TH_DECCTL_GET_PPLEVEL_MAX, &level, sizeof(level)) != 0)
        return 0;
    return level;
}

void ZrVideoOggDecoder::SetPostProcessingLevel(i32 level)
{
    int value = level;
    if (m_pState->m_pDecoder)
        th_decode_ctl(m_pState->m_pDecoder, TH_DECCTL_SET_PPLEVEL, &value, sizeof(value));
}

void ZrVideoOggDecoder::SetGranulePosition(i64 granule)
{
    ogg_int64_t value = granule;
    if (m_pState->m_pDecoder)
        th_decode_ctl(m_pState->m_pDecoder, TH_DECCTL_SET_GRANPOS, &value, sizeof(value));
    m_iGranule = granule;
}

i64 ZrVideoOggDecoder::FirstFrameGranule() const
{
    const th_info& info = m_pState->m_kTheoraInfo;
    const bool fromOne = info.version_major > 3 || (info.version_major == 3 && (info.version_minor > 2 ||
                                                    (info.version_minor == 2 && info.version_subminor >= 1)));
    const i32 shift = info.keyframe_granule_shift;
    return fromOne && shift >= 0 && shift < 32 ? static_cast<i64>(1) << shift : 0;
}

f64 ZrVideoOggDecoder::GranuleTime(i64 granule) const
{
    return m_pState->m_pDecoder ? th_granule_time(m_pState->m_pDecoder, granule) : -1.0;
}

i64 ZrVideoOggDecoder::GranuleFrame(i64 granule) const
{
    return m_pState->m_pDecoder ? th_granule_frame(m_pState->m_pDecoder, granule) : -1;
}

void ZrVideoOggDecoder::ResetTheoraStream()
{
    if (m_pState->m_bTheoraStream)
        ogg_stream_reset(&m_pState->m_kTheoraStream);
}

void ZrVideoOggDecoder::ResetVorbisStream()
{
    if (m_pState->m_bVorbisStream)
        ogg_stream_reset(&m_pState->m_kVorbisStream);
}

i32 ZrVideoOggDecoder::TheoraPacketOut()
{
    State& s = *m_pState;
    if (!s.m_bTheoraStream)
        return 0;
    const int result = ogg_stream_packetout(&s.m_kTheoraStream, &s.m_kPacket);
    s.m_bPacket = result == 1;
    return result;
}

i64 ZrVideoOggDecoder::PacketGranule() const
{
    return m_pState->m_bPacket ? m_pState->m_kPacket.granulepos : -1;
}

bool ZrVideoOggDecoder::PacketIsHeader() const
{
    return m_pState->m_bPacket && th_packet_isheader(&m_pState->m_kPacket) != 0;
}

bool ZrVideoOggDecoder::PacketIsKeyFrame() const
{
    return m_pState->m_bPacket && th_packet_iskeyframe(&m_pState->m_kPacket) > 0;
}

static_assert(ZrVideoOggDecoder::DUPLICATE_FRAME == TH_DUPFRAME, "the duplicate-frame answer is libtheora's");

i32 ZrVideoOggDecoder::DecodeTheoraPacket()
{
    State& s = *m_pState;
    if (!s.m_pDecoder || !s.m_bPacket)
        return TH_EFAULT;
    ogg_int64_t granule = m_iGranule;
    const int result = th_decode_packetin(s.m_pDecoder, &s.m_kPacket, &granule);
    if (result >= 0)
        m_iGranule = granule;
    return result;
}

bool ZrVideoOggDecoder::GetPicture(Plane planes[3])
{
    th_ycbcr_buffer buffer;
    if (!m_pState->m_pDecoder || th_decode_ycbcr_out(m_pState->m_pDecoder, buffer) != 0)
        return false;
    for (u32 i = 0; i < 3; ++i)
        planes[i] = Plane{buffer[i].width, buffer[i].height, buffer[i].stride, buffer[i].data};
    return true;
}

i32 ZrVideoOggDecoder::VorbisPacketPeek()
{
    State& s = *m_pState;
    if (!s.m_bVorbisStream)
        return 0;
    const int result = ogg_stream_packetpeek(&s.m_kVorbisStream, &s.m_kPacket);
    s.m_bPacket = result == 1;
    return result;
}

void ZrVideoOggDecoder::VorbisPacketSkip()
{
    if (m_pState->m_bVorbisStream)
        ogg_stream_packetout(&m_pState->m_kVorbisStream, nullptr);
    m_pState->m_bPacket = false;
}

i32 ZrVideoOggDecoder::VorbisPacketOut()
{
    State& s = *m_pState;
    if (!s.m_bVorbisStream)
        return 0;
    const int result = ogg_stream_packetout(&s.m_kVorbisStream, &s.m_kPacket);
    s.m_bPacket = result == 1;
    return result;
}

i32 ZrVideoOggDecoder::SynthesizeVorbisPacket()
{
    State& s = *m_pState;
    if (!s.m_bBlock || !s.m_bPacket)
        return -1;
    const int result = vorbis_synthesis(&s.m_kBlock, &s.m_kPacket);
    if (result != 0)
        return result;
    return vorbis_synthesis_blockin(&s.m_kDsp, &s.m_kBlock);
}

i32 ZrVideoOggDecoder::VorbisPcmOut(f32*** pcm)
{
    if (!m_pState->m_bSynthesis)
        return 0;
    return vorbis_synthesis_pcmout(&m_pState->m_kDsp, pcm);
}

i32 ZrVideoOggDecoder::VorbisRead(i32 frames)
{
    if (!m_pState->m_bSynthesis)
        return -1;
    return vorbis_synthesis_read(&m_pState->m_kDsp, frames);
}
