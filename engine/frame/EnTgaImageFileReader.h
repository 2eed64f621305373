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
    static constexpr u32 INPUT_CHUNK = 1u << 16;

    // Exactly uCount bytes of the pixels through the input buffer, else false.
    bool Take(EnByteStream& kFile, u8* pDst, u32 uCount);
    bool ReadRow(EnByteStream& kFile, u8* puRow);
    void ExpandRow(const u8* puRow, u8* puDest) const;

    u8 m_auHeader[18] = {};
    u32 m_uMapFirst = 0, m_uMapLength = 0, m_uMapEntryBits = 0;
    u32 m_uWidth = 0, m_uHeight = 0, m_uDepth = 0;
    bool m_bBottomUp = false, m_bRle = false, m_bMapped = false, m_bAlpha = false;
    u32 m_uBytesPerPixel = 0;
    EnPixelFormat m_kFormat;
    std::vector<u8> m_kRow;
    std::vector<u8> m_kMap; // R, G, B, A entries
    // The run state carries over from one row to the next.
    u32 m_uRunLeft = 0;
    bool m_bRun = false;
    u8 m_auRunPixel[4] = {};
    // Packets are small: the pixels are read through this buffer rather than a stream call each.
    std::vector<u8> m_kInput;
    u32 m_uInputAt = 0, m_uInputEnd = 0;
};
