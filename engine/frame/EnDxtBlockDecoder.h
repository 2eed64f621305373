// EnDxtBlockDecoder: decompresses DXT1, DXT3 and DXT5 pixel data into RGBA32, block by block; endpoints take the top
// bits of each byte (no bit replication).
#pragma once

#include "platform/ZrTypes.h"

class EnPixelData;

class EnDxtBlockDecoder
{
public:
    EnDxtBlockDecoder();

    // New RGBA32 pixel data with the source's size, levels and faces; null for any other source kind or when the
    // source has no storage.
    EnPixelData* Decompress(const EnPixelData& kSource);

    // One compressed block (8 bytes for DXT1, 16 for DXT3 and DXT5) into 16 RGBA texels in row order.
    void DecodeDxt1(const u8* pBlock, u8 auOut[64]) const;
    void DecodeDxt3(const u8* pBlock, u8 auOut[64]) const;
    void DecodeDxt5(const u8* pBlock, u8 auOut[64]) const;

private:
    static void Endpoints(const u8* pBlock, u8 auC0[3], u8 auC1[3]);
    static void FourColour(const u8* pBlock, u8 auOut[64]);
    void ExplicitAlpha(const u8* pBlock, u8 auOut[64]) const;
    static void InterpolatedAlpha(const u8* pBlock, u8 auOut[64]);

    // Entry b: the expansions (17 times the nibble) of b's low and high nibble.
    u8 m_auNibbles[256][2];
};
