// EnDdsTestFiles: tiny DirectDraw Surface files built in memory for the texture tests and the reader's fuzz seeds:
// uncompressed and DXT1 headers with their data, and the fields a test damages on purpose.
#pragma once

#include "core/ZrTypes.h"

#include <cstring>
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
    u32 m_uDataBytes = 64; // bytes after the header, each (index & 0xFF)

    static EnDdsTestFile Dxt1()
    {
        EnDdsTestFile k;
        k.m_uPfFlags = 0x4;
        k.m_uFourCC = 0x31545844; // "DXT1"
        k.m_uDataBytes = 8;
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
            bytes[128 + i] = u8(i);
        return bytes;
    }
};
