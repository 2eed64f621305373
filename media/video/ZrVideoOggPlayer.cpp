// ZrVideoOggPlayer: opening, length, rewinding and seeking of an Ogg video; the playback step with its audio clock,
// stall check and post-processing level; the texture upload; the colour tables and the twelve converters.
//
// Sections: settings; conversion; opening; length and seeking; playback step; texture.
#include "media/video/ZrVideoOggPlayer.h"

#include "engine/dx9/EnDX9Renderer.h"

#include "app/ZrDeferredRelease.h"
#include "app/ZrDynamicTexture.h"
#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/main/EnPixelFormat.h"
#include "io/ZrFileStream.h"
#include "media/audio/ZrAudioDynamicSound.h"
#include "media/audio/ZrDesignerEventCategory.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "platform/video/ZrVideoOggDecoder.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

ZR_SETTING_FLOAT(g_fVideoOggWr, "ZR_VIDEO_OGG_WR", ZrSettings::CATEGORY_TUNABLE, 0.299f);
ZR_SETTING_FLOAT(g_fVideoOggWb, "ZR_VIDEO_OGG_WB", ZrSettings::CATEGORY_TUNABLE, 0.114f);
ZR_SETTING_FLOAT(g_fVideoOggCrMax, "ZR_VIDEO_OGG_CR_MAX", ZrSettings::CATEGORY_TUNABLE, 0.615f);
ZR_SETTING_FLOAT(g_fVideoOggCbMax, "ZR_VIDEO_OGG_CB_MAX", ZrSettings::CATEGORY_TUNABLE, 0.436f);
ZR_SETTING_UINT(g_uVideoOggBufferSize, "ZR_VIDEO_OGG_BUFFER_SIZE", ZrSettings::CATEGORY_TUNABLE, 4096);
ZR_SETTING_UINT(g_uVideoOggMaxFrameSize, "ZR_VIDEO_OGG_MAX_FRAME_SIZE", ZrSettings::CATEGORY_TUNABLE, 2304000);
ZR_SETTING_UINT(g_uVideoOggMaxAudioSize, "ZR_VIDEO_OGG_MAX_AUDIO_SIZE", ZrSettings::CATEGORY_TUNABLE, 200000);
ZR_SETTING_FLOAT(g_fVideoOggAudioBuffer, "ZR_VIDEO_OGG_AUDIO_BUFFER", ZrSettings::CATEGORY_TUNABLE, 3.0f);
ZR_SETTING_ASCII(g_strVideoAudioCategory, "ZR_VIDEO_AUDIO_DEFAULT_CATEGORY", ZrSettings::CATEGORY_TUNABLE,
                 "master\\sfx");
ZR_SETTING_FLOAT(g_fVideoOggAudioPreload, "ZR_VIDEO_OGG_AUDIO_PRELOAD", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fVideoOggStallMinTick, "ZR_VIDEO_OGG_AUDIO_ERROR_DETECT_MIN_UPDATE_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 0.01f);
ZR_SETTING_FLOAT(g_fVideoOggStallMaxTick, "ZR_VIDEO_OGG_AUDIO_ERROR_DETECT_MAX_UPDATE_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 0.25f);
ZR_SETTING_FLOAT(g_fVideoOggStallFactor, "ZR_VIDEO_OGG_AUDIO_ERROR_DETECT_FACTOR", ZrSettings::CATEGORY_TUNABLE,
                 0.01f);
ZR_SETTING_FLOAT(g_fVideoOggStallDelay, "ZR_VIDEO_OGG_AUDIO_ERROR_DETECT_DELAY", ZrSettings::CATEGORY_TUNABLE, 1.0f);

namespace
{
constexpr f64 ONE = static_cast<f64>(1u << ZrVideoOggPlayer::FRACTION_BITS);

i32 Multiplier(f32 ratio)
{
    // Truncated toward zero, as a cast does.
    return static_cast<i32>(static_cast<f64>(ratio) * ONE);
}

void BuildChannel(u32* table, const EnPixelFormat& format, u32 component)
{
    const i32 shift = static_cast<i32>(format.GetShift(component));
    const i32 bits = static_cast<i32>(format.GetBits(component));
    const u32 mask = format.GetMask(component);
    const i32 s = 29 - shift - bits;
    for (i32 i = 0; i < static_cast<i32>(ZrVideoOggPlayer::CHANNEL_ENTRIES); ++i) {
        const i32 v = i - ZrVideoOggPlayer::CHANNEL_OFFSET;
        const u32 x = static_cast<u32>(v < 0 ? 0 : v > 255 ? 255 : v) << ZrVideoOggPlayer::FRACTION_BITS;
        const u32 placed = s > 0 ? (s >= 32 ? 0u : x >> s) : (-s >= 32 ? 0u : x << -s);
        table[i] = placed & mask;
    }
}

template <u32 BYTES>
inline void Store(u8* out, u32 pixel)
{
    if constexpr (BYTES == 1) {
        out[0] = static_cast<u8>(pixel);
    } else if constexpr (BYTES == 2) {
        const u16 low = static_cast<u16>(pixel);
        __builtin_memcpy(out, &low, 2);
    } else if constexpr (BYTES == 3) {
        out[0] = static_cast<u8>(pixel);
        out[1] = static_cast<u8>(pixel >> 8);
        out[2] = static_cast<u8>(pixel >> 16);
    } else {
        __builtin_memcpy(out, &pixel, 4);
    }
}

struct Chroma
{
    i32 m_iRed;
    i32 m_iGreen;
    i32 m_iBlue;
};

inline Chroma ChromaOf(const ZrVideoOggPlayer& p, u8 cb, u8 cr)
{
    return Chroma{p.m_aiRedFromCr[cr], p.m_aiGreenFromCb[cb] + p.m_aiGreenFromCr[cr], p.m_aiBlueFromCb[cb]};
}

inline u32 Pixel(const ZrVideoOggPlayer& p, u8 luma, const Chroma& c)
{
    const i32 y = p.m_aiLuma[luma];
    constexpr i32 O = ZrVideoOggPlayer::CHANNEL_OFFSET;
    constexpr u32 F = ZrVideoOggPlayer::FRACTION_BITS;
    return p.m_auRed[((y + c.m_iRed) >> F) + O] | p.m_auGreen[((y + c.m_iGreen) >> F) + O] |
           p.m_auBlue[((y + c.m_iBlue) >> F) + O];
}

// One family: chroma shared by HORIZONTAL x VERTICAL pixels (2 x 2 for 4:2:0, 2 x 1 for 4:2:2, 1 x 1 for 4:4:4).
template <u32 BYTES, u32 HORIZONTAL, u32 VERTICAL>
void ConvertFamily(const ZrVideoOggPlayer& p, const ZrVideoPicture& picture, u8* destination)
{
    const ZrVideoPlane& yPlane = picture.m_akPlanes[0];
    const ZrVideoPlane& cbPlane = picture.m_akPlanes[1];
    const ZrVideoPlane& crPlane = picture.m_akPlanes[2];
    const u32 width = p.GetPictureWidth(), height = p.GetPictureHeight();
    const u32 x = p.GetPictureX(), y = p.GetPictureY();
    const u8* luma = yPlane.m_pData + static_cast<std::ptrdiff_t>(y) * yPlane.m_iStride + x;
    const std::ptrdiff_t chromaOffset = static_cast<std::ptrdiff_t>(y / VERTICAL) * cbPlane.m_iStride + x / HORIZONTAL;
    const u8* cb = cbPlane.m_pData + chromaOffset;
    const u8* cr = crPlane.m_pData + static_cast<std::ptrdiff_t>(y / VERTICAL) * crPlane.m_iStride + x / HORIZONTAL;
    const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>(width) * BYTES;
    for (u32 row = 0; row + VERTICAL <= height; row += VERTICAL) {
        u8* out = destination + static_cast<std::ptrdiff_t>(row) * rowBytes;
        for (u32 column = 0; column + HORIZONTAL <= width; column += HORIZONTAL) {
            const u32 chroma = column / HORIZONTAL;
            const Chroma c = ChromaOf(p, cb[chroma], cr[chroma]);
            for (u32 dy = 0; dy < VERTICAL; ++dy)
                for (u32 dx = 0; dx < HORIZONTAL; ++dx)
                    Store<BYTES>(out + dy * rowBytes + (column + dx) * BYTES,
                                 Pixel(p, luma[static_cast<std::ptrdiff_t>(dy) * yPlane.m_iStride + column + dx], c));
        }
        luma += static_cast<std::ptrdiff_t>(VERTICAL) * yPlane.m_iStride;
        cb += cbPlane.m_iStride;
        cr += crPlane.m_iStride;
    }
}

void ConvertNothing(const ZrVideoOggPlayer&, const ZrVideoPicture&, u8*) {}

// Rows: 1 to 4 bytes per pixel; columns: the decoder's layouts 4:2:0, reserved, 4:2:2, 4:4:4.
const ZrVideoOggPlayer::Converter CONVERTERS[4][ZrVideoOggPlayer::PIXEL_FORMAT_COUNT] = {
    {&ConvertFamily<1, 2, 2>, &ConvertNothing, &ConvertFamily<1, 2, 1>, &ConvertFamily<1, 1, 1>},
    {&ConvertFamily<2, 2, 2>, &ConvertNothing, &ConvertFamily<2, 2, 1>, &ConvertFamily<2, 1, 1>},
    {&ConvertFamily<3, 2, 2>, &ConvertNothing, &ConvertFamily<3, 2, 1>, &ConvertFamily<3, 1, 1>},
    {&ConvertFamily<4, 2, 2>, &ConvertNothing, &ConvertFamily<4, 2, 1>, &ConvertFamily<4, 1, 1>},
};
} // namespace

namespace
{
// The live players that a device reset tells; one function per renderer serves them all. A player's last reference
// may drop on the video worker, so the list is locked while a reset walks it and while a player leaves it.
std::mutex s_kResetLock;
std::vector<ZrVideoOggPlayer*> s_kResetPlayers;

bool ResetPlayers(bool beforeReset, void*)
{
    std::lock_guard<std::mutex> lock(s_kResetLock);
    for (ZrVideoOggPlayer* player : s_kResetPlayers)
        ZrVideoOggPlayer::OnDeviceReset(beforeReset, player);
    return true;
}
} // namespace

ZrVideoOggPlayer::ZrVideoOggPlayer() : m_pDecoder(new ZrVideoOggDecoder())
{
    // A still frame's texture loses its image at a device reset; the player copies it again after it.
    {
        std::lock_guard<std::mutex> lock(s_kResetLock);
        s_kResetPlayers.push_back(this);
        EnDX9Renderer* renderer = EnDX9Renderer::GetDX9Renderer();
        if (renderer && !renderer->HasResetNotificationFunc(&ResetPlayers, nullptr))
            renderer->AddResetNotificationFunc(&ResetPlayers, nullptr);
    }
    BuildCoefficientTables();
    for (u32 i = 0; i < CHANNEL_ENTRIES; ++i)
        m_auRed[i] = m_auGreen[i] = m_auBlue[i] = 0;
}

void ZrVideoOggPlayer::BuildCoefficientTables()
{
    // Single precision for the ratios, as the settings are.
    const f32 wr = g_fVideoOggWr, wb = g_fVideoOggWb;
    const f32 kr = (1.0f - wr) / g_fVideoOggCrMax;
    const f32 kb = (1.0f - wb) / g_fVideoOggCbMax;
    const f32 wg = 1.0f - wr - wb;
    const f32 greenFromCb = -(wb * kb / wg);
    const f32 greenFromCr = -(wr * kr / wg);
    const i32 mY = 1 << FRACTION_BITS;
    const i32 mRCr = Multiplier(kr), mGCb = Multiplier(greenFromCb), mGCr = Multiplier(greenFromCr);
    const i32 mBCb = Multiplier(kb);
    for (i32 k = 0; k < 256; ++k) {
        m_aiLuma[k] = mY * k;
        m_aiRedFromCr[k] = mRCr * (k - 128);
        m_aiGreenFromCb[k] = mGCb * (k - 128);
        m_aiGreenFromCr[k] = mGCr * (k - 128);
        m_aiBlueFromCb[k] = mBCb * (k - 128);
    }
}

bool ZrVideoOggPlayer::BuildChannelTables(const EnPixelFormat& format, u32 pixelFormat)
{
    BuildChannel(m_auRed, format, EnPixelFormat::COMP_RED);
    BuildChannel(m_auGreen, format, EnPixelFormat::COMP_GREEN);
    BuildChannel(m_auBlue, format, EnPixelFormat::COMP_BLUE);
    const u32 bytes = (static_cast<u32>(format.m_uBitsPerPixel) + 7) / 8;
    m_pConverter = bytes >= 1 && bytes <= 4 && pixelFormat < PIXEL_FORMAT_COUNT ? CONVERTERS[bytes - 1][pixelFormat]
                                                                                : nullptr;
    return m_pConverter != nullptr;
}

void ZrVideoOggPlayer::SetPictureArea(u32 x, u32 y, u32 width, u32 height)
{
    m_uPictureX = x;
    m_uPictureY = y;
    m_uPictureWidth = width;
    m_uPictureHeight = height;
}

void ZrVideoOggPlayer::Convert(const ZrVideoPicture& picture, u8* destination) const
{
    if (m_pConverter && destination && picture.m_akPlanes[0].m_pData && picture.m_akPlanes[1].m_pData &&
        picture.m_akPlanes[2].m_pData)
        m_pConverter(*this, picture, destination);
}

bool ZrVideoOggPlayer::ConvertCurrentPicture(u8* destination)
{
    ZrVideoOggDecoder::Plane planes[3];
    if (!m_pDecoder->GetPicture(planes))
        return false;
    ZrVideoPicture picture;
    for (u32 i = 0; i < 3; ++i)
        picture.m_akPlanes[i] = ZrVideoPlane{planes[i].m_iWidth, planes[i].m_iHeight, planes[i].m_iStride,
                                             planes[i].m_pData};
    // The picture area lies inside the decoded frame: the decoder's planes are never read past.
    const ZrVideoPlane& luma = picture.m_akPlanes[0];
    if (static_cast<u64>(m_uPictureX) + m_uPictureWidth > static_cast<u64>(luma.m_iWidth) ||
        static_cast<u64>(m_uPictureY) + m_uPictureHeight > static_cast<u64>(luma.m_iHeight))
        return false;
    if (!m_pConverter || !destination || !picture.m_akPlanes[0].m_pData || !picture.m_akPlanes[1].m_pData ||
        !picture.m_akPlanes[2].m_pData)
        return false;
    Convert(picture, destination);
    return true;
}

//-----------------------------------------------------------------------------
// Opening
//-----------------------------------------------------------------------------

namespace
{
// A sound's ring is given back to the manager that made it.
void ReleaseSound(ZrRefPtr<ZrAudioDynamicSound>& sound)
{
    if (!sound)
        return;
    if (ZrDesignerEventManager* audio = ZrDesignerEventManager::Get())
        audio->ReleaseDynamicSound(sound.Get());
    else
        sound->Destroy();
    sound = nullptr;
}
} // namespace

ZrVideoOggPlayer::~ZrVideoOggPlayer()
{
    {
        std::lock_guard<std::mutex> lock(s_kResetLock);
        s_kResetPlayers.erase(std::remove(s_kResetPlayers.begin(), s_kResetPlayers.end(), this), s_kResetPlayers.end());
    }
    ReleaseSound(m_kSound);
    for (u8*& buffer : m_apFrameBuffers) {
        ZrAllocator::Free(buffer);
        buffer = nullptr;
    }
    delete m_pDecoder;
    m_pDecoder = nullptr;
    // The last reference may drop on the video worker: the engine texture then dies on the main thread.
    if (m_kTexture && m_kTexture->GetTexture() && !ZrDeferredRelease::CanReleaseNow())
        if (ZrDeferredRelease* release = ZrDeferredRelease::Instance())
            release->Defer(m_kTexture->GetTexture());
    m_kTexture = nullptr;
    m_kStream = nullptr;
}

u32 ZrVideoOggPlayer::ChangeFlags(u32 set, u32 clear)
{
    u32 before = m_uFlags.load();
    while (!m_uFlags.compare_exchange_weak(before, (before | set) & ~clear)) {
    }
    return before;
}

void ZrVideoOggPlayer::SetSpeed(f32 speed)
{
    if (speed == m_fSpeed.load())
        return;
    m_fSpeed.store(speed);
    m_uFlags.fetch_or(FLAG_SPEED_CHANGED);
}

bool ZrVideoOggPlayer::ReadData()
{
    // The refill is bounded, whatever the setting says.
    const u32 size = g_uVideoOggBufferSize < 256 ? 256 : g_uVideoOggBufferSize > (1u << 20) ? (1u << 20)
                                                                                             : g_uVideoOggBufferSize;
    u8* buffer = m_pDecoder->SyncBuffer(size);
    if (!buffer || !m_kStream)
        return false;
    const u64 read = m_kStream->Read(buffer, size);
    if (!m_kStream->IsSuccess() || read > size)
        return false;
    if (!m_pDecoder->SyncWrote(static_cast<u32>(read)))
        return false;
    return read > 0;
}

bool ZrVideoOggPlayer::NextPage()
{
    for (;;) {
        const i32 result = m_pDecoder->SyncPageOut();
        if (result > 0)
            return true;
        if (result == 0 && !ReadData())
            return false;
    }
}

bool ZrVideoOggPlayer::Open(const ZrPath& path)
{
    ZrRefPtr<ZrFileStream> file(new ZrFileStream(path, ZrFileStream::READ_ONLY));
    const ZrString8 name = ZrToUtf8(path);
    if (!file->IsSuccess() || !file->IsOpened()) {
        ZR_LOG_ERROR("Cannot load file: %s\n", name.CStr());
        return false;
    }
    m_kStream = file.Get();
    return OpenOn(name.CStr());
}

bool ZrVideoOggPlayer::OpenStream(ZrStream* stream, const char* name)
{
    if (!stream || !stream->IsSuccess()) {
        ZR_LOG_ERROR("Cannot load file: %s\n", name ? name : "");
        return false;
    }
    m_kStream = stream;
    return OpenOn(name ? name : "");
}

bool ZrVideoOggPlayer::OpenOn(const char* name)
{
    ZrVideoOggDecoder& d = *m_pDecoder;
    d.InitTheoraInfo();
    ChangeFlags(FLAG_THEORA_INFO, 0);
    d.InitVorbisInfo();
    ChangeFlags(FLAG_VORBIS_INFO, 0);
    d.InitSync();
    ChangeFlags(FLAG_SYNC, 0);

    // The streams: beginning-of-stream pages until the first other page.
    bool theora = false, vorbis = false;
    for (;;) {
        if (!NextPage())
            return false;
        if (!d.PageIsBos()) {
            d.FeedPage(vorbis, theora);
            break;
        }
        const ZrVideoOggDecoder::EProbe probe = d.ProbeStream(!theora, !vorbis);
        if (probe == ZrVideoOggDecoder::PROBE_FAILED)
            return false;
        if (probe == ZrVideoOggDecoder::PROBE_THEORA) {
            theora = true;
            ChangeFlags(FLAG_THEORA_STREAM, 0);
        } else if (probe == ZrVideoOggDecoder::PROBE_VORBIS) {
            vorbis = true;
            ChangeFlags(FLAG_VORBIS_STREAM, 0);
        }
    }
    if (!theora) {
        ZR_LOG_ERROR("%s does not contain a video\n", name);
        return false;
    }
    if (!vorbis) {
        ChangeFlags(0, FLAG_VORBIS_INFO);
        d.ClearVorbisInfo();
    }

    // The headers of both streams.
    bool theoraDone = false, vorbisDone = !vorbis;
    while (!theoraDone || !vorbisDone) {
        while (!theoraDone) {
            const ZrVideoOggDecoder::EHeader step = d.TheoraHeaderStep();
            if (step == ZrVideoOggDecoder::HEADER_NO_PACKET)
                break;
            if (step == ZrVideoOggDecoder::HEADER_CORRUPT) {
                ZR_LOG_ERROR("%s has a corrupt header\n", name);
                return false;
            }
            if (step == ZrVideoOggDecoder::HEADER_DONE) {
                theoraDone = true;
                ChangeFlags(FLAG_THEORA_HEADERS, 0);
            }
        }
        while (!vorbisDone) {
            const ZrVideoOggDecoder::EHeader step = d.VorbisHeaderStep();
            if (step == ZrVideoOggDecoder::HEADER_NO_PACKET)
                break;
            if (step == ZrVideoOggDecoder::HEADER_DONE) {
                vorbisDone = true;
                ChangeFlags(FLAG_VORBIS_HEADERS, 0);
            }
        }
        if (theoraDone && vorbisDone)
            break;
        if (!NextPage())
            return false;
        d.FeedPage(vorbis, theora);
    }

    if (!d.AllocTheoraDecoder())
        return false;
    ChangeFlags(FLAG_THEORA_DECODER, 0);
    // A frame rate of 0 would divide by zero in every time the player computes.
    if (d.GetFpsNumerator() == 0 || d.GetFpsDenominator() == 0) {
        ZR_LOG_ERROR("Unsupported video format\n");
        return false;
    }
    if (!ScanDuration())
        return false;

    if (vorbis) {
        if (!d.InitVorbisSynthesis())
            return false;
        ChangeFlags(FLAG_VORBIS_SYNTHESIS, 0);
        if (!d.InitVorbisBlock())
            return false;
        ChangeFlags(FLAG_VORBIS_BLOCK, 0);
        const i32 channels = d.GetChannels();
        const i64 rate = d.GetRate();
        ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
        if (!audio || rate <= 0 || channels <= 0 || channels > 2)
            return false;
        if (static_cast<u64>(channels) * static_cast<u64>(rate) > g_uVideoOggMaxAudioSize) {
            ZR_LOG_ERROR("Audio resolution too big\n");
            return false;
        }
        m_uChannels = static_cast<u32>(channels);
        m_uRate = static_cast<u32>(rate);
        m_kSound = audio->CreateDynamicSound(m_uRate, m_uChannels, g_fVideoOggAudioBuffer);
        if (!m_kSound)
            ZR_LOG_WARNING("%s", "Unsupported audio format\n");
        if (ZrDesignerEventCategory* category = audio->GetCategory(g_strVideoAudioCategory))
            if (m_kSound)
                m_kSound->SetCategory(category);
        m_kAudioInfo = AudioInfo{true, m_uChannels, static_cast<f32>(m_uRate)};
    } else {
        m_kAudioInfo = AudioInfo{};
    }

    // The picture: subsampled chroma needs even offsets and sides.
    u32 width = d.GetPictureWidth(), height = d.GetPictureHeight();
    if (static_cast<u64>(width) * height > g_uVideoOggMaxFrameSize) {
        ZR_LOG_ERROR("Video resolution too big\n");
        return false;
    }
    const u32 format = d.GetPixelFormat();
    if (format > PIXEL_FORMAT_444) {
        ZR_LOG_ERROR("Unsupported video format\n");
        return false;
    }
    u32 x = d.GetPictureX(), y = d.GetPictureY();
    if (format == PIXEL_FORMAT_420 || format == PIXEL_FORMAT_422) {
        if (x & 1) {
            ++x;
            width = width ? width - 1 : 0;
        }
        width &= ~1u;
    }
    if (format == PIXEL_FORMAT_420) {
        if (y & 1) {
            ++y;
            height = height ? height - 1 : 0;
        }
        height &= ~1u;
    }
    SetPictureArea(x, y, width, height);
    m_kVideoInfo = VideoInfo{true, width, height,
                             static_cast<f32>(d.GetFpsNumerator()) / static_cast<f32>(d.GetFpsDenominator()), format};

    m_iMaxPostProcessing = d.GetMaxPostProcessingLevel();
    m_iPostProcessing = m_iMaxPostProcessing;
    d.SetPostProcessingLevel(m_iPostProcessing);
    ChangeFlags(FLAG_POST_PROCESSING, 0);

    m_kTexture = new ZrDynamicTexture(width, height);
    const EnPixelFormat* pixels = m_kTexture->GetPixelFormat();
    const u32 bits = pixels ? pixels->m_uBitsPerPixel : 0;
    if (bits == 0 || bits % 8 != 0 || bits > 32) {
        ZR_LOG_ERROR("Unsupported pixel format\n");
        return false;
    }
    m_uBytesPerPixel = bits / 8;
    m_uRowBytes = m_uBytesPerPixel * width;
    BuildChannelTables(*pixels, format);
    ClearTexture();

    const u64 frameBytes = static_cast<u64>(m_uRowBytes) * height;
    for (u8*& buffer : m_apFrameBuffers) {
        buffer = static_cast<u8*>(ZrAllocator::Alloc(frameBytes ? frameBytes : 1, 16));
        std::memset(buffer, 0, frameBytes);
    }
    m_fSeekTarget.store(0.0f);
    ChangeFlags(FLAG_SEEK_REQUESTED, 0);
    return true;
}

void ZrVideoOggPlayer::ClearTexture()
{
    if ((m_uFlags.load() & FLAG_TEXTURE_CLEARED) || !m_kTexture)
        return;
    i32 pitch = 0;
    u8* pixels = static_cast<u8*>(m_kTexture->Lock(pitch));
    if (!pixels)
        return;
    const u32 rows = m_kTexture->GetTexture()->GetHeight();
    if (pitch > 0)
        std::memset(pixels, 0, static_cast<size_t>(rows) * static_cast<size_t>(pitch));
    m_kTexture->Unlock();
    ChangeFlags(FLAG_TEXTURE_CLEARED, 0);
}

//-----------------------------------------------------------------------------
// Length and seeking
//-----------------------------------------------------------------------------

namespace
{
constexpr i64 SCAN_STEP = 4096;
constexpr i64 SCAN_LIMIT = 204800;
} // namespace

bool ZrVideoOggPlayer::ScanDuration()
{
    ZrVideoOggDecoder& d = *m_pDecoder;
    i64 count = -1;
    i64 back = 0;
    const i64 size = static_cast<i64>(m_kStream->GetSize());
    for (;;) {
        back -= SCAN_STEP;
        // A file shorter than the step is read from its start.
        const bool fromStart = size + back <= 0;
        const i64 at = fromStart ? 0 : size + back;
        if (!m_kStream->IsSuccess() || !m_kStream->Seek(at, ZrStream::SEEK_ORIGIN_BEGIN))
            return false;
        d.SyncReset();
        bool ended = false;
        // Each stream of a whole file ends with a page that says so; one cut short lacks it.
        bool theoraEnds = false, otherEnds = false;
        for (;;) {
            const i64 skipped = d.SyncPageSeek();
            if (skipped > 0)
                break;
            if (skipped == 0 && !ReadData()) {
                ended = true;
                break;
            }
        }
        if (!ended) {
            // The page found by the seek is read as the first of the pages to the end.
            bool first = true;
            for (;;) {
                if (!first && !NextPage())
                    break;
                first = false;
                if (d.PageIsEos())
                    (d.PageIsTheora() ? theoraEnds : otherEnds) = true;
                if (!d.PageIsTheora())
                    continue;
                const i64 granule = d.PageGranule();
                if (granule >= 0) {
                    const i64 frame = d.GranuleFrame(granule);
                    if (frame >= 0)
                        count = frame + 1;
                } else if (count >= 0) {
                    ++count;
                }
            }
        }
        if (count >= 0) {
            m_bEndsWhole = theoraEnds && (otherEnds || !(m_uFlags.load() & FLAG_VORBIS_STREAM));
            break;
        }
        if (fromStart || back <= -SCAN_LIMIT)
            return false;
    }
    if (!m_kStream->Seek(0, ZrStream::SEEK_ORIGIN_BEGIN))
        return false;
    d.SyncReset();
    m_iFrameCount = count;
    const u64 ticks = static_cast<u64>(count) * d.GetFpsDenominator();
    m_fDuration = static_cast<f32>(ticks) / static_cast<f32>(d.GetFpsNumerator());
    return true;
}

bool ZrVideoOggPlayer::Rewind()
{
    if (!m_kStream || !m_kStream->IsSuccess() || !m_kStream->Seek(0, ZrStream::SEEK_ORIGIN_BEGIN))
        return false;
    const u32 flags = m_uFlags.load();
    m_pDecoder->SyncReset();
    if (flags & FLAG_THEORA_STREAM) {
        m_pDecoder->ResetTheoraStream();
        // Granule 0 would number the first frame -1: its time 0 is never ahead of the clock, so it was passed over.
        m_pDecoder->SetGranulePosition(m_pDecoder->FirstFrameGranule());
    }
    if (flags & FLAG_VORBIS_STREAM)
        m_pDecoder->ResetVorbisStream();
    m_fClock = 0.0f;
    m_fNewestFrameTime = -1.0f;
    if (m_kSound) {
        m_uAudioSamplesWritten = 0;
        m_kSound->Seek(0);
    }
    return true;
}

i64 ZrVideoOggPlayer::FindTheoraGranule()
{
    ZrVideoOggDecoder& d = *m_pDecoder;
    d.SyncReset();
    for (;;) {
        const i64 skipped = d.SyncPageSeek();
        if (skipped > 0)
            break;
        if (skipped == 0 && !ReadData())
            return -1;
    }
    for (bool first = true;; first = false) {
        if (!first && !NextPage())
            return -1;
        if (!d.PageIsTheora())
            continue;
        const i64 granule = d.PageGranule();
        if (granule >= 0 && d.GranuleFrame(granule) >= 0)
            return granule;
    }
}

bool ZrVideoOggPlayer::Seek(f32 seconds)
{
    if (!m_kStream || !m_kStream->IsSuccess())
        return false;
    ZrVideoOggDecoder& d = *m_pDecoder;
    if (m_fDuration <= 0.0f || m_iFrameCount <= 0)
        return Rewind();
    i64 target = static_cast<i64>(static_cast<f64>(m_iFrameCount) * seconds / m_fDuration) - 1;
    if (target < 0)
        return Rewind();
    if (target >= m_iFrameCount)
        target = m_iFrameCount - 1;
    if (target <= 0)
        return Rewind();

    // Bisection over byte offsets; a file shorter than the step is searched from its start alone.
    const i64 size = static_cast<i64>(m_kStream->GetSize());
    i64 lo = 0, hi = size - SCAN_STEP;
    i64 remembered = -1;
    if (hi < 2) {
        if (!m_kStream->Seek(0, ZrStream::SEEK_ORIGIN_BEGIN))
            return false;
        remembered = FindTheoraGranule();
    }
    while (lo + 1 < hi) {
        const i64 mid = (lo + hi) / 2;
        if (!m_kStream->IsSuccess() || !m_kStream->Seek(mid, ZrStream::SEEK_ORIGIN_BEGIN))
            return false;
        const i64 granule = FindTheoraGranule();
        if (granule < 0) {
                    hi = mid;
            continue;
        }
        remembered = granule;
        const i64 frame = d.GranuleFrame(granule);
        if (frame < target)
            lo = mid;
        else if (frame > target)
            hi = mid;
        else
            lo = hi = mid;
    }
    if (remembered < 0)
        return false;

    const u32 flags = m_uFlags.load();
    const bool hasTheora = (flags & FLAG_THEORA_STREAM) != 0, hasVorbis = (flags & FLAG_VORBIS_STREAM) != 0;
    if (hasTheora) {
        d.ResetTheoraStream();
        d.SetGranulePosition(remembered);
    }
    if (hasVorbis)
        d.ResetVorbisStream();
    bool videoDone = !hasTheora, audioDone = !hasVorbis;
    f64 videoTime = -1.0;
    for (;;) {
        while (!videoDone) {
            const i32 result = d.TheoraPacketOut();
            if (result < 0)
                continue;
            if (result == 0)
                break;
            if (d.DecodeTheoraPacket() < 0)
                continue;
            videoTime = d.GranuleTime(d.GetGranulePosition());
            if (d.PacketIsKeyFrame() && audioDone) {
                m_fClock = static_cast<f32>(videoTime);
                m_fNewestFrameTime = -1.0f;
                if (m_kSound)
                    m_kSound->Seek(static_cast<u64>(static_cast<f64>(m_uRate) * videoTime));
                videoDone = true;
            }
        }
        if (hasVorbis && videoTime >= 0.0 && !audioDone) {
            const i64 limit = static_cast<i64>(static_cast<f64>(m_uRate) * videoTime);
            for (;;) {
                const i32 result = d.VorbisPacketPeek();
                if (result < 0) {
                    d.VorbisPacketSkip();
                    continue;
                }
                if (result == 0)
                    break;
                const i64 granule = d.PacketGranule();
                if (granule > limit)
                    break;
                if (granule >= 0) {
                    m_uAudioSamplesWritten = static_cast<u64>(granule);
                    audioDone = true;
                }
                d.VorbisPacketSkip();
            }
        }
        if (videoDone && audioDone)
            return true;
        if (!NextPage())
            return false;
        d.FeedPage(hasVorbis, hasTheora);
    }
}

//-----------------------------------------------------------------------------
// Playback step
//-----------------------------------------------------------------------------

void ZrVideoOggPlayer::WriteSound(const f32* const* pcm, u32 frames)
{
    u32 remaining = frames, done = 0;
    while (remaining > 0) {
        f32* samples = nullptr;
        u32 granted = 0;
        if (!m_kSound->Lock(m_uAudioSamplesWritten, remaining, &samples, &granted))
            return;
        if (samples)
            for (u32 f = 0; f < granted; ++f)
                for (u32 c = 0; c < m_uChannels; ++c)
                    samples[f * m_uChannels + c] = pcm ? pcm[c][done + f] : 0.0f;
        m_kSound->Unlock();
        // A ring that grants nothing would hold the step for ever.
        if (granted == 0)
            return;
        m_uAudioSamplesWritten += granted;
        remaining -= granted;
        done += granted;
    }
}

void ZrVideoOggPlayer::Update(ZrUpdateContext& context)
{
    const f32 dt = context.GetUpdateTimeDelta();
    u32 f = m_uFlags.load();
    ZrAudioDynamicSound* sound = m_kSound.Get();
    if (f & (FLAG_PAUSED | FLAG_FINISHED)) {
        if (sound)
            sound->Pause();
        return;
    }
    const f32 speed = m_fSpeed.load();
    if (f & FLAG_SPEED_CHANGED) {
        if (sound)
            sound->SetSpeed(speed);
        ChangeFlags(0, FLAG_SPEED_CHANGED);
    }
    if (f & FLAG_SEEK_REQUESTED) {
        const f32 target = m_fSeekTarget.load();
        if (!Seek(target))
            ZR_LOG_ERROR("Unable to seek to %f s\n", static_cast<f64>(target));
        ChangeFlags(0, FLAG_SEEK_REQUESTED | FLAG_TEXTURE_CLEARED);
        m_iFrameCounter.store(0);
        m_fPreviousAudioClock = 0.0f;
        m_fStallTime = 0.0f;
        m_iLastUploaded.store(-1);
    }

    // The clock: the sound's played frames while the sound runs.
    if (!sound || (f & FLAG_AUDIO_CLOCK_ABANDONED)) {
        m_fClock += dt * speed;
    } else {
        m_fClock = static_cast<f32>(sound->GetPlayPosition()) / static_cast<f32>(m_uRate);
        if (g_fVideoOggStallMinTick < dt && dt < g_fVideoOggStallMaxTick &&
            m_fClock - m_fPreviousAudioClock < speed * dt * g_fVideoOggStallFactor) {
            m_fStallTime += dt;
            if (m_fStallTime > g_fVideoOggStallDelay) {
                ZR_LOG_ERROR("Video seems freezed waiting for audio. Let's disable audio\n");
                f = ChangeFlags(FLAG_AUDIO_CLOCK_ABANDONED, FLAG_AUDIO) & ~FLAG_AUDIO;
            }
        } else {
            m_fStallTime = 0.0f;
        }
        m_fPreviousAudioClock = m_fClock;
    }

    // Frame timing and quality: ahead raises the post-processing level, late lowers it.
    ZrVideoOggDecoder& d = *m_pDecoder;
    const bool hasTheora = (f & FLAG_THEORA_STREAM) != 0;
    bool videoDone = !hasTheora;
    const bool output = (f & FLAG_VIDEO_OUTPUT) != 0;
    if (m_fClock < m_fNewestFrameTime && hasTheora) {
        videoDone = true;
        if (output && m_iPostProcessing < m_iMaxPostProcessing)
            d.SetPostProcessingLevel(++m_iPostProcessing);
    }
    if (((f & FLAG_POST_PROCESSING) != 0) != output) {
        if (output) {
            d.SetPostProcessingLevel(m_iPostProcessing);
            ChangeFlags(FLAG_POST_PROCESSING, 0);
        } else {
            d.SetPostProcessingLevel(0);
            ChangeFlags(0, FLAG_POST_PROCESSING);
        }
    }

    const f64 wanted = (static_cast<f64>(m_fClock) + g_fVideoOggAudioPreload) * m_uRate;
    const u64 target = wanted > 0.0 ? static_cast<u64>(wanted) : 0;
    // Sound written up to the target needs no more: read as "below", a clock that stood still for one tick (a
    // device mixes in periods) would read on to the end of the file and finish the video early.
    bool audioDone = !sound || target <= m_uAudioSamplesWritten;
    bool newFrame = false, audioWritten = false, endOfFile = false;
    for (;;) {
        while (!videoDone) {
            const i32 result = d.TheoraPacketOut();
            if (result < 0)
                continue;
            if (result == 0)
                break;
            if (d.PacketIsHeader())
                continue;
            const i64 granule = d.PacketGranule();
            if (granule >= 0)
                d.SetGranulePosition(granule);
            const i32 decoded = d.DecodeTheoraPacket();
            if (decoded < 0)
                continue;
            if (decoded != ZrVideoOggDecoder::DUPLICATE_FRAME)
                ++m_uPictureSerial;
            m_fNewestFrameTime = static_cast<f32>(d.GranuleTime(d.GetGranulePosition()));
           
            if (m_fClock < m_fNewestFrameTime) {
                videoDone = true;
                newFrame = output;
                break;
            }
            if (output && m_iPostProcessing > 0)
                d.SetPostProcessingLevel(--m_iPostProcessing);
        }
        while (!audioDone) {
            const i32 result = d.VorbisPacketOut();
            if (result < 0)
                continue;
            if (result == 0) {
                if (endOfFile && m_uAudioSamplesWritten < target) {
                    const u64 missing = target - m_uAudioSamplesWritten;
                    WriteSound(nullptr, missing > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<u32>(missing));
                    audioDone = audioWritten = true;
                }
                break;
            }
            if (d.SynthesizeVorbisPacket() != 0)
                continue;
            f32** pcm = nullptr;
            for (i32 n; (n = d.VorbisPcmOut(&pcm)) > 0;) {
                WriteSound(pcm, static_cast<u32>(n));
                if (d.VorbisRead(n) != 0)
                    break;
            }
            if (m_uAudioSamplesWritten >= target) {
                audioDone = audioWritten = true;
                break;
            }
        }
        if (videoDone && audioDone)
            break;
        if (endOfFile) {
            if ((f & FLAG_LOOP) && m_fClock > 0.0f) {
                m_fSeekTarget.store(0.0f);
                ChangeFlags(FLAG_SEEK_REQUESTED, 0);
            } else {
                ChangeFlags(FLAG_FINISHED, 0);
            }
            return;
        }
        for (;;) {
            const i32 result = d.SyncPageOut();
            if (result < 0)
                continue;
            if (result > 0) {
                d.FeedPage((f & FLAG_VORBIS_STREAM) && sound, hasTheora);
                break;
            }
            if (!ReadData())
                endOfFile = true;
            break;
        }
    }

   
    if (newFrame) {
        const i32 n = m_iFrameCounter.fetch_add(1) + 1;
        const u32 index = static_cast<u32>(n) & 1;
        ZrMutex& mutex = m_akFrameMutexes[index];
        mutex.Lock();
        // Only this step writes the buffers: the other one is read here without its lock.
        if (m_auBufferSerials[index] != m_uPictureSerial || m_uPictureSerial == 0) {
            const u64 bytes = static_cast<u64>(m_uRowBytes) * m_uPictureHeight;
            if (m_uPictureSerial != 0 && m_auBufferSerials[index ^ 1] == m_uPictureSerial) {
                std::memcpy(m_apFrameBuffers[index], m_apFrameBuffers[index ^ 1], bytes);
                m_auBufferSerials[index] = m_uPictureSerial;
            } else if (ConvertCurrentPicture(m_apFrameBuffers[index])) {
                ++m_uConversions;
                m_auBufferSerials[index] = m_uPictureSerial;
            }
        }
        mutex.Unlock();
    }
    if (audioWritten && sound) {
        sound->SetMuted((f & FLAG_AUDIO) == 0);
        sound->Resume();
    }
}

//-----------------------------------------------------------------------------
// Texture
//-----------------------------------------------------------------------------

void ZrVideoOggPlayer::CopyFrame(u32 index)
{
    if (!m_kTexture || !m_apFrameBuffers[index & 1])
        return;
    ZrMutex& mutex = m_akFrameMutexes[index & 1];
    mutex.Lock();
    i32 pitch = 0;
    u8* pixels = static_cast<u8*>(m_kTexture->Lock(pitch));
    if (pixels) {
        const u8* source = m_apFrameBuffers[index & 1];
        const u32 rows = m_uPictureHeight;
        const u32 copy = pitch > 0 && static_cast<u32>(pitch) < m_uRowBytes ? static_cast<u32>(pitch) : m_uRowBytes;
        for (u32 row = 0; row < rows; ++row)
            std::memcpy(pixels + static_cast<size_t>(row) * static_cast<size_t>(pitch),
                        source + static_cast<size_t>(row) * m_uRowBytes, copy);
        m_kTexture->Unlock();
    }
    mutex.Unlock();
}

bool ZrVideoOggPlayer::OnDeviceReset(bool beforeReset, void* data)
{
    if (data)
        static_cast<ZrVideoOggPlayer*>(data)->ReuploadAfterReset(beforeReset);
    return true;
}

void ZrVideoOggPlayer::ReuploadAfterReset(bool beforeReset)
{
    if (beforeReset || (m_uFlags.load() & (FLAG_PAUSED | FLAG_FINISHED)) == 0)
        return;
    const i32 shown = m_iLastUploaded.load();
    if (shown > 1)
        CopyFrame(static_cast<u32>(shown - 1));
}

void ZrVideoOggPlayer::UpdateTexture()
{
    const i32 n = m_iFrameCounter.load();
    if (n == m_iLastUploaded.load())
        return;
    if (n <= 1) {
        ClearTexture();
        return;
    }
    m_iLastUploaded.store(n);
    CopyFrame(static_cast<u32>(n - 1));
}
