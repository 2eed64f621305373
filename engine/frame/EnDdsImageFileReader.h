// EnDdsImageFileReader: reads DirectDraw Surface files (block-compressed, floating-point and uncompressed RGB
// images, with mipmaps and cube maps), every field bounded: as an image file reader it decodes them into pixel
// data; from bytes in memory it makes a source texture that keeps the image's bytes undecoded.
#pragma once

#include "engine/frame/EnImageFileReader.h"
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

// Keeps no state between calls, so it takes no lock.
class EnDdsImageFileReader : public EnImageFileReader
{
public:
    static constexpr u32 MAGIC = 0x20534444; // "DDS "
    static constexpr u32 HEADER_SIZE = 124;
    static constexpr u32 DATA_OFFSET = 128;
    // Sides above this are refused, so sizes never overflow.
    static constexpr u32 MAX_SIDE = 16384;

    // The most bytes one file's image may hold.
    static constexpr u64 MAX_IMAGE_BYTES = u64(1) << 31;

    // Whether the name ends with ".dds", any case.
    static bool IsDdsFileName(const char* pcFileName);
    // False, and the header unchanged in part, for anything the format refuses or the bytes cannot hold.
    static bool ReadHeader(const u8* pData, u64 uSize, EnDdsHeader& kHeader);
    // A texture with the file's bytes, or null when the header is refused or the data are shorter than it says.
    static EnSourceTexture* ReadFile(const u8* pData, u64 uSize, const EnTexture::FormatPreferences& kPrefs);

    bool CanReadFile(const char* pcExtension) const override;
    // RGB data become RGB24 or RGBA32, each channel widened by bit replication; channels wider than 8 bits are
    // refused. Byte-swapped files have their 16- and 32-bit texels and float components swapped as well.
    EnPixelData* ReadFile(EnByteStream& kFile, EnPixelData* pkReuse) override;
    bool ReadHeader(EnByteStream& kFile, u32& uWidth, u32& uHeight, EnPixelFormat& kFormat, bool& bMipmapped,
                    u32& uFaces) override;

    // An n-bit value (1 to 8) widened to 8 bits by repeating it from its top bit down.
    static u8 Replicate(u32 uValue, u32 uBits);

private:
    bool ReadDecodableHeader(EnByteStream& kFile, EnDdsHeader& kHeader);
};
