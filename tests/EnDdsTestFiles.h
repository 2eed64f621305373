// EnDdsTestFiles: tiny DirectDraw Surface files built in memory for the texture tests and the reader's fuzz seeds:
// uncompressed and DXT1 headers with their data, and the fields a test damages on purpose. The engine's tests cannot
// reach the game's DDS writer (a higher layer), so the few files they need are laid out here by hand.
#pragma once

#include "platform/ZrTypes.h"

#include <cstring>
#include <utility>
#include <vector>

struct EnDdsTestFile
{
    u32 m_uWidth = 4;
    u32 m_uHeight = 4;
    u32 m_uFlags = 0x1007;
    u32 m_uMipCount = 0;
    u32 m_uPfFlags = 0x41; // RGB with alpha
    u32 m_uFourCC = 0;
    u32 m_uBitCount = 32;
    u32 m_auMasks[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    u32 m_uCaps1 = 0x1000;
    u32 m_uCaps2 = 0;
    u32 m_uDataBytes = 64; // bytes after the header, each (index & 0xFF), unless m_kData holds them
    std::vector<u8> m_kData;

    static EnDdsTestFile Dxt1()
    {
        EnDdsTestFile k;
        k.m_uPfFlags = 0x4;
        k.m_uFourCC = 0x31545844; // "DXT1"
        k.m_uDataBytes = 8;
        return k;
    }

    // One level of 32-bit texels (B, G, R, A bytes), face after face; six faces make a cube map.
    static EnDdsTestFile Bgra(u32 width, u32 height, u32 faces, std::vector<u8> texels)
    {
        EnDdsTestFile k;
        k.m_uWidth = width;
        k.m_uHeight = height;
        if (faces == 6) {
            k.m_uCaps1 = 0x1008;
            k.m_uCaps2 = 0xFE00;
        }
        k.m_kData = std::move(texels);
        k.m_kData.resize(size_t(width) * height * 4 * faces);
        k.m_uDataBytes = u32(k.m_kData.size());
        return k;
    }

    // One DXT1 level of RGBA texels (sides multiples of 4): each block runs from its top-left texel's colour to its
    // bottom-right one's in 5-6-5, its sixteen indices cycling through the four palette entries.
    static EnDdsTestFile Dxt1Of(u32 width, u32 height, const u8* rgba)
    {
        EnDdsTestFile k = Dxt1();
        k.m_uWidth = width;
        k.m_uHeight = height;
        auto Pack = [](const u8* p) { return u16((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3); };
        for (u32 by = 0; by < height; by += 4)
            for (u32 bx = 0; bx < width; bx += 4) {
                const u16 c0 = Pack(rgba + (size_t(by) * width + bx) * 4);
                const u16 c1 = Pack(rgba + (size_t(by + 3) * width + bx + 3) * 4);
                const u8 block[8] = {u8(c0), u8(c0 >> 8), u8(c1), u8(c1 >> 8), 0xE4, 0x1B, 0xE4, 0x1B};
                k.m_kData.insert(k.m_kData.end(), block, block + 8);
            }
        k.m_uDataBytes = u32(k.m_kData.size());
        return k;
    }

    std::vector<u8> Build() const
    {
        std::vector<u8> bytes(128 + m_uDataBytes, 0);
        auto Put = [&bytes](u32 offset, u32 value) { std::memcpy(bytes.data() + offset, &value, 4); };
        Put(0, 0x20534444);
        Put(4, 124);
        Put(8, m_uFlags);
        Put(12, m_uHeight);
        Put(16, m_uWidth);
        Put(28, m_uMipCount);
        Put(76, 32);
        Put(80, m_uPfFlags);
        Put(84, m_uFourCC);
        Put(88, m_uBitCount);
        for (u32 i = 0; i < 4; ++i)
            Put(92 + 4 * i, m_auMasks[i]);
        Put(108, m_uCaps1);
        Put(112, m_uCaps2);
        for (u32 i = 0; i < m_uDataBytes; ++i)
            bytes[128 + i] = i < m_kData.size() ? m_kData[i] : u8(i);
        return bytes;
    }
};
