// ZrVideoOggWriter: writes an Ogg file of one Theora picture stream and an optional Vorbis sound stream through
// libtheoraenc and libvorbisenc, for the tool that makes the project's videos at build time. Serial numbers and
// everything else are fixed, so the same frames and samples give the same bytes. Pages of the two streams are
// interleaved by their end times, headers first, as players expect.
#pragma once

#include "platform/ZrTypes.h"

#include <vector>

class ZrVideoOggWriter
{
public:
    struct Video
    {
        // Frame sides are rounded up to multiples of 16; the picture lies inside at its offsets.
        u32 m_uPictureWidth = 0;
        u32 m_uPictureHeight = 0;
        u32 m_uPictureX = 0;
        u32 m_uPictureY = 0;
        // 0 4:2:0, 2 4:2:2, 3 4:4:4.
        u32 m_uPixelFormat = 0;
        u32 m_uFpsNumerator = 24;
        u32 m_uFpsDenominator = 1;
        // 0 to 63.
        i32 m_iQuality = 48;
        u32 m_uKeyFrameInterval = 64;
        // Every key frame's reserved header bits are set, so decoders refuse the frame; the pages keep their frame
        // numbers (with key frames only, a fixture of a picture stream that shows nothing).
        bool m_bCorruptFrames = false;
    };
    struct Audio
    {
        u32 m_uChannels = 1;
        u32 m_uRate = 22050;
        f32 m_fQuality = 0.2f;
    };

    ZrVideoOggWriter();
    ~ZrVideoOggWriter();
    ZrVideoOggWriter(const ZrVideoOggWriter&) = delete;
    ZrVideoOggWriter& operator=(const ZrVideoOggWriter&) = delete;

    // Either stream may be absent (null), not both. With corruptComment the second Theora header (the comment)
    // claims a vendor text longer than the packet. False when a library refuses the format.
    bool Begin(const Video* video, const Audio* audio, bool corruptComment);
    u32 GetFrameWidth() const { return m_uFrameWidth; }
    u32 GetFrameHeight() const { return m_uFrameHeight; }
    // One picture of frame size: three planes (chroma subsampled by the pixel format) with their strides.
    bool WriteFrame(const u8* const planes[3], const i32 strides[3], bool last);
    // Interleaved frames; an empty call with last set ends the sound stream.
    bool WriteAudio(const f32* samples, u32 frames, bool last);
    // The file's bytes; the writer is spent afterwards.
    bool Finish(std::vector<u8>& bytes);

private:
    struct State;
    State* m_pState;
    u32 m_uFrameWidth = 0;
    u32 m_uFrameHeight = 0;
};
