// ZrVideoOggPlayer: the colour tables and the twelve converters of decoded pictures into texture pixels.
#include "media/video/ZrVideoOggPlayer.h"

#include "core/ZrSettings.h"
#include "engine/main/EnPixelFormat.h"

ZR_SETTING_FLOAT(g_fVideoOggWr, "ZR_VIDEO_OGG_WR", ZrSettings::CATEGORY_TUNABLE, 0.299f);
ZR_SETTING_FLOAT(g_fVideoOggWb, "ZR_VIDEO_OGG_WB", ZrSettings::CATEGORY_TUNABLE, 0.114f);
ZR_SETTING_FLOAT(g_fVideoOggCrMax, "ZR_VIDEO_OGG_CR_MAX", ZrSettings::CATEGORY_TUNABLE, 0.615f);
ZR_SETTING_FLOAT(g_fVideoOggCbMax, "ZR_VIDEO_OGG_CB_MAX", ZrSettings::CATEGORY_TUNABLE, 0.436f);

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

ZrVideoOggPlayer::ZrVideoOggPlayer()
{
    BuildCoefficientTables();
    for (u32 i = 0; i < CHANNEL_ENTRIES; ++i)
        m_auRed[i] = m_auGreen[i] = m_auBlue[i] = 0;
}

ZrVideoOggPlayer::~ZrVideoOggPlayer() = default;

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
