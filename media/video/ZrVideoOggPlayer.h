// ZrVideoOggPlayer: one Ogg video playing into a texture. This part holds the conversion of decoded Y'CbCr pictures
// into the texture's own pixel format by table look-ups and additions only: five coefficient tables built at
// construction from the colour settings, three channel tables built from the texture's pixel format (clamping and
// packing folded in), and a converter per bytes per pixel and chroma layout. Opening, decoding and playback come
// with the Ogg decoder behind platform/video. The converter runs on the video worker under its buffer's mutex.
#pragma once

#include "core/ZrTypes.h"
#include "rtti/ZrRefObject.h"

class EnPixelFormat;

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

class ZrVideoOggPlayer : public ZrRefObject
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
    static constexpr u32 FRACTION_BITS = 21;
    static constexpr u32 CHANNEL_ENTRIES = 2048;
    static constexpr i32 CHANNEL_OFFSET = 1024;

    using Converter = void (*)(const ZrVideoOggPlayer& player, const ZrVideoPicture& picture, u8* destination);

    // The coefficient tables from the settings of this moment.
    ZrVideoOggPlayer();
    ~ZrVideoOggPlayer() override;

    void BuildCoefficientTables();
    // The channel tables of the texture's format and the converter for its bytes per pixel (1 to 4) and the
    // decoder's layout; false (no converter) for a size or layout outside the table.
    bool BuildChannelTables(const EnPixelFormat& format, u32 pixelFormat);
    // The picture area (offsets and size) the converter reads; the offsets are even for subsampled layouts.
    void SetPictureArea(u32 x, u32 y, u32 width, u32 height);
    // Writes height rows of width pixels, packed, into the destination; nothing without a converter.
    void Convert(const ZrVideoPicture& picture, u8* destination) const;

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
    Converter m_pConverter = nullptr;
    u32 m_uPictureX = 0;
    u32 m_uPictureY = 0;
    u32 m_uPictureWidth = 0;
    u32 m_uPictureHeight = 0;
};
