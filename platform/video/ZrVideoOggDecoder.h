// ZrVideoOggDecoder: the program's one door to libogg, libtheora's decoder and libvorbis's synthesis. It holds the
// library state of one Ogg video (sync state and current page, the Theora and Vorbis stream states, infos, comments,
// setup, decoder, DSP state and block, the current packet) and exposes the library steps the video player is made of,
// in the libraries' own result conventions, so the player above reads as the libraries' calls do. Not thread-safe:
// one player's worker or its opener uses it at a time. The libraries allocate from the C heap.
#pragma once

#include "platform/ZrTypes.h"

class ZrVideoOggDecoder
{
public:
    // One plane of the decoder's current picture.
    struct Plane
    {
        i32 m_iWidth = 0;
        i32 m_iHeight = 0;
        i32 m_iStride = 0;
        const u8* m_pData = nullptr;
    };

    // What a beginning-of-stream page turned out to start.
    enum EProbe : i32
    {
        PROBE_FAILED = -1,
        PROBE_OTHER = 0,
        PROBE_THEORA = 1,
        PROBE_VORBIS = 2,
    };

    // A header step's answer.
    enum EHeader : i32
    {
        HEADER_CORRUPT = -1,
        HEADER_NO_PACKET = 0,
        HEADER_CONSUMED = 1,
        HEADER_DONE = 2,
    };

    ZrVideoOggDecoder();
    // Clears whatever was initialised, in the libraries' order.
    ~ZrVideoOggDecoder();
    ZrVideoOggDecoder(const ZrVideoOggDecoder&) = delete;
    ZrVideoOggDecoder& operator=(const ZrVideoOggDecoder&) = delete;

    // Theora and Vorbis info and comment, and the sync state.
    void InitTheoraInfo();
    void InitVorbisInfo();
    void ClearVorbisInfo();
    void InitSync();

    // Sync state: a buffer of size bytes to fill (null when refused), the bytes that arrived, a reset.
    u8* SyncBuffer(u32 size);
    bool SyncWrote(u32 count);
    void SyncReset();
    // ogg_sync_pageout into the current page: 1 a page, 0 more data needed, negative a gap.
    i32 SyncPageOut();
    // ogg_sync_pageseek into the current page: positive a page of that many bytes, 0 more data, negative skipped.
    i64 SyncPageSeek();

    bool PageIsBos() const;
    // The page ends its logical stream: a whole file's last page does.
    bool PageIsEos() const;
    i32 PageSerial() const;
    i64 PageGranule() const;
    bool PageIsTheora() const;

    // A beginning-of-stream page: its first packet tried as a Theora header (when want Theora), then as a Vorbis
    // header (when want Vorbis); the stream state is kept for the first kind that accepts it.
    EProbe ProbeStream(bool wantTheora, bool wantVorbis);
    // Feeds the current page to the Vorbis stream, then to the Theora stream (each when asked and found).
    void FeedPage(bool vorbis, bool theora);

    // One step of the header loops (peek, then consume unless the first data packet).
    EHeader TheoraHeaderStep();
    EHeader VorbisHeaderStep();

    bool AllocTheoraDecoder();
    bool InitVorbisSynthesis();
    bool InitVorbisBlock();

    // The Theora info.
    u32 GetPictureWidth() const;
    u32 GetPictureHeight() const;
    u32 GetPictureX() const;
    u32 GetPictureY() const;
    u32 GetPixelFormat() const;
    u32 GetFpsNumerator() const;
    u32 GetFpsDenominator() const;
    // The Vorbis info.
    i32 GetChannels() const;
    i64 GetRate() const;

    // th_decode_ctl requests 1 (maximum post-processing level), 3 (set level) and 5 (granule position).
    i32 GetMaxPostProcessingLevel();
    void SetPostProcessingLevel(i32 level);
    // The granule given sets the number of the next frame decoded (libtheora's request 5).
    void SetGranulePosition(i64 granule);
    i64 GetGranulePosition() const { return m_iGranule; }
    // The first frame's granule: 0 for streams older than 3.2.1, whose frames count from granule 0, else a key frame
    // numbered 1.
    i64 FirstFrameGranule() const;
    f64 GranuleTime(i64 granule) const;
    i64 GranuleFrame(i64 granule) const;

    void ResetTheoraStream();
    void ResetVorbisStream();

    // Theora packets into the current packet: 1 a packet, 0 none, negative a gap.
    i32 TheoraPacketOut();
    i64 PacketGranule() const;
    // A header packet (a rewind reads the headers again): no frame, and its granule 0 numbers none.
    bool PacketIsHeader() const;
    bool PacketIsKeyFrame() const;
    // th_decode_packetin of the current packet; the decoder's granule position follows. DUPLICATE_FRAME: the
    // packet repeats the picture before it (an empty packet), which stays the decoder's picture.
    static constexpr i32 DUPLICATE_FRAME = 1;
    i32 DecodeTheoraPacket();
    // The current picture; false when the decoder refuses.
    bool GetPicture(Plane planes[3]);

    // Vorbis packets: peek into the current packet, consume without a record, take into the current packet.
    i32 VorbisPacketPeek();
    void VorbisPacketSkip();
    i32 VorbisPacketOut();
    // vorbis_synthesis then vorbis_synthesis_blockin of the current packet; 0 on success.
    i32 SynthesizeVorbisPacket();
    // Frames ready, with one float pointer per channel; vorbis_synthesis_read consumes them (0 on success).
    i32 VorbisPcmOut(f32*** pcm);
    i32 VorbisRead(i32 frames);

private:
    struct State;
    State* m_pState;
    i64 m_iGranule = 0;
};
