// EnBmpImageFileReader: reads uncompressed Windows bitmaps of 4, 8, 24 and 32 bits into palettised, RGB24 or RGBA32
// pixel data; the per-file state lives in the reader under its lock.
#pragma once

#include "engine/frame/EnImageFileReader.h"

class EnBmpImageFileReader : public EnImageFileReader
{
public:
    static constexpr u32 MAGIC = 0x4D42; // "BM"
    static constexpr u32 FILE_HEADER_SIZE = 14;
    static constexpr u32 INFO_HEADER_SIZE = 40;

    bool CanReadFile(const char* pcExtension) const override;
    EnPixelData* ReadFile(EnByteStream& kFile, EnPixelData* pkReuse) override;
    bool ReadHeader(EnByteStream& kFile, u32& uWidth, u32& uHeight, EnPixelFormat& kFormat, bool& bMipmapped,
                    u32& uFaces) override;

private:
    EnPixelFormat m_kFormat;
    u32 m_uWidth = 0, m_uHeight = 0, m_uBits = 0, m_uColoursUsed = 0, m_uDataOffset = 0;
    // Bytes of the file consumed by the header, the masks of bit-field files included.
    u32 m_uHeaderBytes = 0;
    bool m_bBottomUp = false;
};
