// EnDdsImageFileReader: reads the header of a DirectDraw Surface file (block-compressed, floating-point and
// uncompressed RGB images, with mipmaps and cube maps) from bytes in memory, every field bounded, and makes a source
// texture that keeps the image's bytes undecoded.
#pragma once

#include "engine/frame/EnSourceTexture.h"

struct EnDdsHeader
{
    EnSourceTexture::Shape m_kShape; // the file's format: the bytes as stored
    EnPixelFormat m_kOutputFormat;   // what a converter makes of them
    bool m_bMipmapped = false;
    bool m_bByteSwapped = false;
    u32 m_uFourCC = 0;
    u32 m_uBitCount = 0;
    u32 m_auMasks[4] = {}; // red, green, blue, alpha
};

class EnDdsImageFileReader
{
public:
    static constexpr u32 MAGIC = 0x20534444; // "DDS "
    static constexpr u32 HEADER_SIZE = 124;
    static constexpr u32 DATA_OFFSET = 128;
    // Sides above this are refused, so sizes never overflow.
    static constexpr u32 MAX_SIDE = 16384;

    // Whether the name ends with ".dds", any case.
    static bool CanReadFile(const char* pcFileName);
    // False, and the header unchanged in part, for anything the format refuses or the bytes cannot hold.
    static bool ReadHeader(const u8* pData, u64 uSize, EnDdsHeader& kHeader);
    // A texture with the file's bytes, or null when the header is refused or the data are shorter than it says.
    static EnSourceTexture* ReadFile(const u8* pData, u64 uSize, const EnTexture::FormatPreferences& kPrefs);
};
