// EnPixelFormat: the layout of an image's pixels (format kind, bits per pixel, up to four channels), shared by pixel
// data, textures, image readers and renderers; its standard records, comparison under a mask and stream form.
#pragma once

#include "platform/ZrTypes.h"

class EnStream;

class EnPixelFormat
{
public:
    enum EFormat : u32
    {
        FORMAT_RGB = 0,
        FORMAT_RGBA = 1,
        FORMAT_PAL = 2,
        FORMAT_PALALPHA = 3,
        FORMAT_DXT1 = 4,
        FORMAT_DXT3 = 5,
        FORMAT_DXT5 = 6,
        FORMAT_BUMP = 8,
        FORMAT_BUMPLUMA = 9,
        FORMAT_RENDERERSPECIFIC = 10, // a renderer's layout without an engine equivalent
        FORMAT_ONE_CHANNEL = 11,
        FORMAT_TWO_CHANNEL = 12,
        FORMAT_FOUR_CHANNEL = 14,
        FORMAT_DEPTH_STENCIL = 15,
        FORMAT_UNKNOWN = 16, // the combination was not recognised
        FORMAT_BUMPLUMA_PLATFORM = 17,
    };
    enum EComponent : u32
    {
        COMP_RED = 0,
        COMP_GREEN = 1,
        COMP_BLUE = 2,
        COMP_ALPHA = 3,
        COMP_COMPRESSED = 4,
        COMP_OFFSET_U = 5,
        COMP_OFFSET_V = 6,
        COMP_OFFSET_W = 7,
        COMP_OFFSET_Q = 8,
        COMP_LUMA = 9,
        COMP_PADDING = 14, // bits present but unused
        COMP_INTENSITY = 15,
        COMP_INDEX = 16,
        COMP_DEPTH = 17,
        COMP_STENCIL = 18,
        COMP_EMPTY = 19,
    };
    enum ERepresentation : u32
    {
        REP_NORM_INT = 0,
        REP_HALF = 1,
        REP_FLOAT = 2,
        REP_INDEX = 3,
        REP_COMPRESSED = 4,
        REP_UNKNOWN = 5,
        REP_INT = 6,
    };
    // Bits of the comparison mask of Matches.
    enum : u32
    {
        TEST_LAYOUT = 0x01, // flag bits 1 to 7, bits per pixel and the four channels
        TEST_EXTRA = 0x02,
        TEST_FLAG0 = 0x04,
        TEST_TILING = 0x08,
        TEST_HINT = 0x10,   // equal, or either is NO_HINT
        TEST_FORMAT = 0x20,
    };
    static constexpr i32 NO_HINT = -1;
    static constexpr u32 MAX_CHANNELS = 4;

    struct Channel
    {
        u32 m_uMeaning = COMP_EMPTY;
        u32 m_uConvention = REP_UNKNOWN;
        u8 m_uBits = 0;
        u8 m_uSigned = 0;

        bool operator==(const Channel& k) const
        {
            return m_uMeaning == k.m_uMeaning && m_uConvention == k.m_uConvention && m_uBits == k.m_uBits &&
                   m_uSigned == k.m_uSigned;
        }
    };

    // An 8-bit palette-index format.
    EnPixelFormat();
    // One channel of the given meaning and convention; bits per pixel and channel-0 bits are the bits given.
    EnPixelFormat(u32 eFormat, u32 uMeaning, u32 uConvention, u8 uBits);

    void Define(u8 uFlags, u8 uBitsPerPixel, u8 uExtra, u32 eFormat, u32 uTiling, i32 iHint, u32 uExtraData,
                const Channel akChannels[MAX_CHANNELS]);
    // A listed combination copies its standard record; any other sets FORMAT_UNKNOWN and keeps the channels.
    void FromMasks(u32 eFormat, u8 uBitsPerPixel, u32 uRed, u32 uGreen, u32 uBlue, u32 uAlpha);
    // Channels in ascending mask order (alpha last), each as wide as its mask has bits.
    void FromChannelMasks(u8 uBitsPerPixel, u32 uRed, u32 uGreen, u32 uBlue, u32 uAlpha);

    // False for an empty channel (or an index past the last).
    bool GetChannel(u32 uIndex, u32& uMeaning, u32& uConvention, u8& uBits, bool& bSigned) const;
    // The index of the first empty channel (4 when none is).
    u32 GetChannelCount() const;
    bool Matches(const EnPixelFormat& k, u32 uMask) const;
    // Kind, the whole flags byte, tiling, bits per pixel, hint (unless equal or either is NO_HINT) and the four
    // channels; neither the sRGB byte nor the extra data take part.
    bool operator!=(const EnPixelFormat& k) const;
    bool operator==(const EnPixelFormat& k) const { return !(*this != k); }

    // Little-endian, RGBA when the alpha mask is non-zero else RGB; channels in ascending mask order, alpha last.
    static EnPixelFormat CreateFromMasks(u8 uBitsPerPixel, u32 uRed, u32 uGreen, u32 uBlue, u32 uAlpha);
    // Of the first channel of that meaning within the pixel (byte order applied); 0 when the format lacks it.
    u32 GetMask(u32 uComponent) const;
    u32 GetShift(u32 uComponent) const;
    u32 GetBits(u32 uComponent) const;
    bool IsLittleEndian() const { return (m_uFlags & 1) != 0; }

    // 0 when either side is 0, else the larger count of halvings to 1, plus one.
    static u32 GetNumMipmapLevels(u32 uWidth, u32 uHeight);

    // The process-wide formats: little-endian unless _BE; channels from the lowest bits.
    static const EnPixelFormat PAL4, PALA4, PAL8, PALA8, RGBA32, RGB24, RGBA5551, BGRA5551, BGRA4443, BUMP16,
        BUMPLUMA32, BUMPLUMA32_PLATFORM, DXT1, DXT3, DXT5, RGBA32F, RGBA16F, RG32F, RG16F, R32F, R16F, RGBA32F_BE,
        RGBA16F_BE, R32F_BE, RG16F_BE, RG32F_BE, R16F_BE, RGBA32_BE, RGBA5551_BE, BGRA5551_BE, BGR565_BE,
        BGRA4444_BE, BGRA4443_BE, BGR565, BGR24, BGRA4444, BGRA32, ARGB32, BGRX32, L8, I8, A8, I8A8, I4, I4A4;
    // Every one of them, for tables and tests.
    static const EnPixelFormat* const* GetStaticFormats(u32& uCount);

    // The stream form inside another object's data: masks up to 10.2.0.2, the record after. Older layouts (up to
    // 10.4.0.2 with masks, the signed byte from 20.3.0.4) differ only for files older than any this project
    // writes; this reader keeps the boundaries its scene files were written with.
    void LoadBinary(EnStream& kStream);
    void SaveBinary(EnStream& kStream) const;

    u8 m_uFlags = 1;
    u8 m_uBitsPerPixel = 8;
    u8 m_uExtra = 0;
    u32 m_eFormat = FORMAT_PAL;
    u32 m_uTiling = 0;
    i32 m_iRendererHint = NO_HINT;
    u32 m_uExtraData = 0;
    Channel m_akChannels[MAX_CHANNELS];
};
