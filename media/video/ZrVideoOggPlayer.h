// ZrVideoOggPlayer: one Ogg video playing into a texture, behind a ZrVideoDynamicTexture handle. It opens and checks
// the file (a Theora picture stream, an optional Vorbis sound stream of one or two channels), finds its length by
// reading backwards from the end, rewinds and seeks by bisection over byte offsets, and steps playback on the video
// worker: the sound's played frames are the clock while the sound runs, the worker's ticks when it stalls; frames
// are converted into one of two buffers that the main thread copies into the texture. The conversion of decoded
// Y'CbCr pictures into the texture's own pixel format uses table look-ups and additions only: five coefficient
// tables from the colour settings, three channel tables from the texture's format (clamping and packing folded in),
// and a converter per bytes per pixel and chroma layout. The library calls go through platform/video.
#pragma once

#include "core/ZrMutex.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "platform/ZrTypes.h"

#include <atomic>

class EnPixelFormat;
class ZrAudioDynamicSound;
class ZrDynamicTexture;
class ZrStream;
class ZrUpdateContext;
class ZrVideoOggDecoder;

// One plane of a decoded picture, as the decoder hands it out.
struct ZrVideoPlane
{
    i32 m_iWidth = 0;
    i32 m_iHeight = 0;
    i32 m_iStride = 0;
    const u8* m_pData = nullptr;
};

// The three planes (Y, Cb, Cr) of the decoder's current picture.
struct ZrVideoPicture
{
    ZrVideoPlane m_akPlanes[3];
};

class ZrVideoOggPlayer
{
public:
    // The decoder's chroma layouts.
    enum EPixelFormat : u32
    {
        PIXEL_FORMAT_420 = 0,
        PIXEL_FORMAT_RESERVED = 1,
        PIXEL_FORMAT_422 = 2,
        PIXEL_FORMAT_444 = 3,
        PIXEL_FORMAT_COUNT = 4,
    };
    // The flags word.
    enum EFlag : u32
    {
        FLAG_PAUSED = 0x1,
        FLAG_LOOP = 0x2,
        FLAG_VIDEO_OUTPUT = 0x4,
        FLAG_AUDIO = 0x8,
        FLAG_THEORA_INFO = 0x20,
        FLAG_VORBIS_INFO = 0x40,
        FLAG_SYNC = 0x80,
        FLAG_VORBIS_STREAM = 0x100,
        FLAG_THEORA_STREAM = 0x200,
        FLAG_THEORA_HEADERS = 0x400,
        FLAG_VORBIS_HEADERS = 0x800,
        FLAG_THEORA_DECODER = 0x1000,
        FLAG_TEXTURE_CLEARED = 0x2000,
        FLAG_VORBIS_SYNTHESIS = 0x4000,
        FLAG_VORBIS_BLOCK = 0x8000,
        FLAG_POST_PROCESSING = 0x10000,
        FLAG_FINISHED = 0x20000,
        FLAG_AUDIO_CLOCK_ABANDONED = 0x40000,
        FLAG_SEEK_REQUESTED = 0x40000000,
        FLAG_SPEED_CHANGED = 0x80000000,
    };
    static constexpr u32 INITIAL_FLAGS = FLAG_PAUSED | FLAG_VIDEO_OUTPUT;
    static constexpr u32 FRACTION_BITS = 21;
    static constexpr u32 CHANNEL_ENTRIES = 2048;
    static constexpr i32 CHANNEL_OFFSET = 1024;

    struct VideoInfo
    {
        bool m_bValid = false;
        u32 m_uWidth = 0;
        u32 m_uHeight = 0;
        f32 m_fFramesPerSecond = 0.0f;
        u32 m_uPixelFormat = 0;
    };
    struct AudioInfo
    {
        bool m_bValid = false;
        u32 m_uChannels = 0;
        f32 m_fRate = 0.0f;
    };

    using Converter = void (*)(const ZrVideoOggPlayer& player, const ZrVideoPicture& picture, u8* destination);

    // Paused, picture on, sound off; the coefficient tables from the settings of this moment.
    ZrVideoOggPlayer();
    ~ZrVideoOggPlayer();
    ZrVideoOggPlayer(const ZrVideoOggPlayer&) = delete;
    ZrVideoOggPlayer& operator=(const ZrVideoOggPlayer&) = delete;

    // Opens and checks the file, makes texture, sound and buffers, and asks for a seek to 0. False (the reason
    // logged, or nothing logged for the library's own refusals) when it cannot be played.
    bool Open(const ZrPath& path);
    // Opens a stream already made (the fuzz target's memory bytes); the same checks as Open.
    bool OpenStream(ZrStream* stream, const char* name);
    // One refill of the Ogg sync buffer; false at the end of the file or on a read error.
    bool ReadData();
    bool ScanDuration();
    bool Rewind();
    bool Seek(f32 seconds);

    // The playback step (video worker).
    void Update(ZrUpdateContext& context);
    // The texture update (main thread): the newest finished frame into the texture.
    void UpdateTexture();
    // Clears the texture once per seek.
    void ClearTexture();
    // The renderer's device-reset notification (main thread; data is the player): nothing before the reset; after
    // it, a paused or finished video that showed a frame copies that frame into the texture again (a playing one
    // gets its next frame anyway). Always succeeds. Registered with the renderer once it has the notification list.
    static bool OnDeviceReset(bool beforeReset, void* data);
    void ReuploadAfterReset(bool beforeReset);

    // Handle operations (any thread).
    void Play() { m_uFlags.fetch_and(~FLAG_PAUSED); }
    void SetLoop(bool loop)
    {
        if (loop)
            m_uFlags.fetch_or(FLAG_LOOP);
        else
            m_uFlags.fetch_and(~FLAG_LOOP);
    }
    void SetSpeed(f32 speed);
    void EnableVideo() { m_uFlags.fetch_or(FLAG_VIDEO_OUTPUT); }
    void EnableAudio() { m_uFlags.fetch_or(FLAG_AUDIO); }
    bool IsFinished() const { return (m_uFlags.load() & FLAG_FINISHED) != 0; }
    bool IsPaused() const { return (m_uFlags.load() & FLAG_PAUSED) != 0; }
    u32 GetFlags() const { return m_uFlags.load(); }
    const VideoInfo& GetVideoInfo() const { return m_kVideoInfo; }
    const AudioInfo& GetAudioInfo() const { return m_kAudioInfo; }
    ZrDynamicTexture* GetTexture() const { return m_kTexture.Get(); }
    ZrAudioDynamicSound* GetSound() const { return m_kSound.Get(); }

    f32 GetClock() const { return m_fClock; }
    f32 GetDuration() const { return m_fDuration; }
    i64 GetFrameCount() const { return m_iFrameCount; }
    // False when a stream of the file (its picture or its sound) lacks its last page: a file cut short plays up to
    // the cut.
    bool EndsWhole() const { return m_bEndsWhole; }
    f32 GetNewestFrameTime() const { return m_fNewestFrameTime; }
    u64 GetAudioSamplesWritten() const { return m_uAudioSamplesWritten; }
    i32 GetFrameCounter() const { return m_iFrameCounter.load(); }
    i32 GetLastUploaded() const { return m_iLastUploaded.load(); }
    i32 GetPostProcessingLevel() const { return m_iPostProcessing; }
    i32 GetMaxPostProcessingLevel() const { return m_iMaxPostProcessing; }
    // The converted frame in buffer index (0 or 1), row bytes x height.
    const u8* GetFrameBuffer(u32 index) const { return m_apFrameBuffers[index & 1]; }
    u32 GetRowBytes() const { return m_uRowBytes; }

    void BuildCoefficientTables();
    // The channel tables of the texture's format and the converter for its bytes per pixel (1 to 4) and the
    // decoder's layout; false (no converter) for a size or layout outside the table.
    bool BuildChannelTables(const EnPixelFormat& format, u32 pixelFormat);
    // The picture area (offsets and size) the converter reads; the offsets are even for subsampled layouts.
    void SetPictureArea(u32 x, u32 y, u32 width, u32 height);
    // Writes height rows of width pixels, packed, into the destination; nothing without a converter.
    void Convert(const ZrVideoPicture& picture, u8* destination) const;
    // Converts the decoder's current picture; false (nothing written) when the decoder has none.
    bool ConvertCurrentPicture(u8* destination);
    // How many pictures the step converted; a repeated picture is copied or kept, not converted again.
    u64 GetConversionCount() const { return m_uConversions; }

    u32 GetPictureX() const { return m_uPictureX; }
    u32 GetPictureY() const { return m_uPictureY; }
    u32 GetPictureWidth() const { return m_uPictureWidth; }
    u32 GetPictureHeight() const { return m_uPictureHeight; }
    Converter GetConverter() const { return m_pConverter; }

    // Coefficient tables indexed by a sample byte (fixed point, 21 fraction bits).
    i32 m_aiLuma[256];
    i32 m_aiRedFromCr[256];
    i32 m_aiGreenFromCb[256];
    i32 m_aiGreenFromCr[256];
    i32 m_aiBlueFromCb[256];
    // Channel tables: entry 1024 + v holds clamp(v, 0, 255) in the texture's bits of the component.
    u32 m_auRed[CHANNEL_ENTRIES];
    u32 m_auGreen[CHANNEL_ENTRIES];
    u32 m_auBlue[CHANNEL_ENTRIES];

private:
    bool OpenOn(const char* name);
    // Sets or clears bits atomically; answers the word before.
    u32 ChangeFlags(u32 set, u32 clear);
    // The next page (refilling from the file); false at the end of the file.
    bool NextPage();
    // Reads pages from a page boundary on until a Theora page with a frame number; -1 at the end of the file.
    i64 FindTheoraGranule();
    void WriteSound(const f32* const* pcm, u32 frames);
    void CopyFrame(u32 index);

    std::atomic<u32> m_uFlags{INITIAL_FLAGS};
    // Written by handle operations before their flag bit is set.
    std::atomic<f32> m_fSpeed{1.0f};
    std::atomic<f32> m_fSeekTarget{0.0f};
    f32 m_fClock = 0.0f;
    f32 m_fPreviousAudioClock = 0.0f;
    f32 m_fStallTime = 0.0f;
    f32 m_fDuration = 0.0f;
    i64 m_iFrameCount = 0;
    bool m_bEndsWhole = false;
    f32 m_fNewestFrameTime = 0.0f;
    u64 m_uAudioSamplesWritten = 0;
    ZrRefPtr<ZrStream> m_kStream;
    ZrRefPtr<ZrDynamicTexture> m_kTexture;
    ZrRefPtr<ZrAudioDynamicSound> m_kSound;
    Converter m_pConverter = nullptr;
    u32 m_uPictureX = 0;
    u32 m_uPictureY = 0;
    u32 m_uPictureWidth = 0;
    u32 m_uPictureHeight = 0;
    i32 m_iMaxPostProcessing = 0;
    i32 m_iPostProcessing = 0;
    u32 m_uBytesPerPixel = 0;
    u32 m_uRowBytes = 0;
    u32 m_uChannels = 0;
    u32 m_uRate = 0;
    std::atomic<i32> m_iFrameCounter{0};
    std::atomic<i32> m_iLastUploaded{-1};
    u8* m_apFrameBuffers[2] = {nullptr, nullptr};
    // Which decoded picture each buffer holds (0: none). Pictures are numbered as decoded; a duplicate-frame packet
    // (an empty one) keeps the number, so a buffer already holding the picture keeps it.
    u64 m_uPictureSerial = 0;
    u64 m_auBufferSerials[2] = {0, 0};
    u64 m_uConversions = 0;
    ZrMutex m_akFrameMutexes[2];
    ZrVideoOggDecoder* m_pDecoder = nullptr;
    VideoInfo m_kVideoInfo;
    AudioInfo m_kAudioInfo;
};
