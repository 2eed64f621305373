// EnTgaImageFileReader: reads Targa files (true colour, grey and colour-mapped, plain or run-length encoded) into
// RGB24, RGBA32 or palettised pixel data; the per-file state lives in the reader under its lock.
#pragma once

#include "engine/frame/EnImageFileReader.h"

#include <vector>

class EnTgaImageFileReader : public EnImageFileReader
{
public:
    // Colour-map first index plus length must stay below this.
    static constexpr u32 MAX_MAP_END = 0x3FFF;

    bool CanReadFile(const char* pcExtension) const override;
    EnPixelData* ReadFile(EnByteStream& kFile, EnPixelData* pkReuse) override;
    bool ReadHeader(EnByteStream& kFile, u32& uWidth, u32& uHeight, EnPixelFormat& kFormat, bool& bMipmapped,
                    u32& uFaces) override;

private:
    // The pixel bytes in one span [pBegin, pEnd): borrowed from a memory stream, else read at once into the input
    // buffer; at most uMost bytes, fewer when the file ends first.
    void LoadPixelBytes(EnByteStream& kFile, u64 uMost, const u8*& pBegin, const u8*& pEnd);
    // The decoder for the header's depth and kind; false when the pixel bytes end first.
    bool Decode(const u8*& p, const u8* pEnd, u8* puPixels, size_t uPitch) const;

    u8 m_auHeader[18] = {};
    u32 m_uMapFirst = 0, m_uMapLength = 0, m_uMapEntryBits = 0;
    u32 m_uWidth = 0, m_uHeight = 0, m_uDepth = 0;
    bool m_bBottomUp = false, m_bRle = false, m_bMapped = false, m_bAlpha = false;
    u32 m_uBytesPerPixel = 0;
    EnPixelFormat m_kFormat;
    std::vector<u8> m_kMap; // R, G, B, A entries
    std::vector<u8> m_kInput;
};
