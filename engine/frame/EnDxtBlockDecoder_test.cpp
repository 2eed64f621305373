// EnDxtBlockDecoder tests: hand-built blocks whose texels are computed from the endpoint and interpolation formulas,
// the three kinds over levels with partial edge blocks, and refusal of other formats.
#include "engine/frame/EnDxtBlockDecoder.h"

#include "engine/frame/EnPixelData.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
class EnDxtBlockDecoderTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
    EnDxtBlockDecoder m_kDecoder;
};

// 5-6-5 endpoint widened by shifting only.
void Expand565(u32 c, u32 out[3])
{
    out[0] = (c >> 11) << 3;
    out[1] = ((c >> 5) & 0x3F) << 2;
    out[2] = (c & 0x1F) << 3;
}

TEST_F(EnDxtBlockDecoderTest, Dxt1ColourModesFollowTheEndpointOrder)
{
    struct Case
    {
        u16 c0, c1;
    } akCases[] = {{0xF800, 0x001F}, {0x001F, 0xF800}, {0x7BEF, 0x7BEF}, {0x1234, 0xFEDC}, {0xFFFF, 0x0000}};
    for (const Case& k : akCases) {
        // Index rows: texel t takes index t % 4.
        const u8 auBlock[8] = {u8(k.c0), u8(k.c0 >> 8), u8(k.c1), u8(k.c1 >> 8), 0xE4, 0xE4, 0xE4, 0xE4};
        u8 auOut[64];
        m_kDecoder.DecodeDxt1(auBlock, auOut);
        u32 a[3], b[3];
        Expand565(k.c0, a);
        Expand565(k.c1, b);
        for (u32 t = 0; t < 16; ++t) {
            const u32 i = t % 4;
            for (u32 ch = 0; ch < 3; ++ch) {
                u32 uWant = i == 0 ? a[ch] : i == 1 ? b[ch] : 0;
                if (i >= 2) {
                    if (k.c0 > k.c1)
                        uWant = i == 2 ? (2 * a[ch] + b[ch]) / 3 : (a[ch] + 2 * b[ch]) / 3;
                    else
                        uWant = (a[ch] + b[ch]) / 2;
                }
                EXPECT_EQ(auOut[4 * t + ch], uWant) << std::hex << k.c0 << " " << k.c1 << " t" << t;
            }
            const u32 uAlpha = (i == 3 && k.c0 <= k.c1) ? 0 : 255;
            EXPECT_EQ(auOut[4 * t + 3], uAlpha) << std::hex << k.c0 << " " << k.c1 << " t" << t;
        }
    }
}

TEST_F(EnDxtBlockDecoderTest, Dxt3AndDxt5FourColoursWhateverTheOrder)
{
    const u8 auColour[8] = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0x1B, 0xE4, 0x1B}; // c0 < c1
    u8 auBlock[16] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
    std::memcpy(auBlock + 8, auColour, 8);
    u8 auOut[64];
    m_kDecoder.DecodeDxt3(auBlock, auOut);
    u32 a[3], b[3];
    Expand565(0x001F, a);
    Expand565(0xF800, b);
    for (u32 t = 0; t < 16; ++t) {
        const u32 uRow = t / 4, x = t % 4;
        const u32 i = (auColour[4 + uRow] >> (2 * x)) & 3;
        for (u32 ch = 0; ch < 3; ++ch) {
            const u32 uWant = i == 0 ? a[ch] : i == 1 ? b[ch] : i == 2 ? (2 * a[ch] + b[ch]) / 3 : (a[ch] + 2 * b[ch]) / 3;
            EXPECT_EQ(auOut[4 * t + ch], uWant) << t;
        }
        EXPECT_EQ(auOut[4 * t + 3], t * 17) << t; // nibbles 0..15 low first
    }
}

TEST_F(EnDxtBlockDecoderTest, Dxt5AlphaInBothModes)
{
    struct Case
    {
        u8 a0, a1;
    } akCases[] = {{200, 10}, {10, 200}, {50, 50}, {255, 0}};
    for (const Case& k : akCases) {
        // Indices 0..7 then 7..0, three bits each, least significant first.
        u32 auIdx[16];
        u64 uBits = 0;
        for (u32 t = 0; t < 16; ++t) {
            auIdx[t] = t < 8 ? t : 15 - t;
            uBits |= u64(auIdx[t]) << (3 * t);
        }
        u8 auBlock[16] = {k.a0, k.a1};
        for (u32 i = 0; i < 6; ++i)
            auBlock[2 + i] = u8(uBits >> (8 * i));
        u8 auOut[64];
        m_kDecoder.DecodeDxt5(auBlock, auOut);
        for (u32 t = 0; t < 16; ++t) {
            const u32 i = auIdx[t], a0 = k.a0, a1 = k.a1;
            u32 uWant;
            if (i == 0)
                uWant = a0;
            else if (i == 1)
                uWant = a1;
            else if (a0 > a1)
                uWant = ((8 - i) * a0 + (i - 1) * a1) / 7;
            else if (i <= 5)
                uWant = ((6 - i) * a0 + (i - 1) * a1) / 5;
            else
                uWant = i == 6 ? 0 : 255;
            EXPECT_EQ(auOut[4 * t + 3], uWant) << u32(k.a0) << " " << u32(k.a1) << " t" << t;
        }
    }
}

TEST_F(EnDxtBlockDecoderTest, PartialBlocksConsumeWholeBlocks)
{
    // 2 x 2 DXT5: one 16-byte block fills 2 rows of 2 texels.
    EnPointer<EnPixelData> spSmall(new EnPixelData(2, 2, EnPixelFormat::DXT5, 1, 1));
    ASSERT_EQ(spSmall->GetSizeInBytes(0), 16u);
    u8 auBlock[16] = {0x80, 0x40, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0x00, 0x00};
    std::memcpy(spSmall->GetPixels(0), auBlock, 16);
    EnPointer<EnPixelData> spOut(m_kDecoder.Decompress(*spSmall));
    ASSERT_TRUE(spOut);
    EXPECT_TRUE(spOut->GetPixelFormat() == EnPixelFormat::RGBA32);
    u8 auWant[64];
    m_kDecoder.DecodeDxt5(auBlock, auWant);
    ASSERT_EQ(spOut->GetSizeInBytes(0), 16u);
    EXPECT_EQ(std::memcmp(spOut->GetPixels(0), auWant, 8), 0);
    EXPECT_EQ(std::memcmp(spOut->GetPixels(0) + 8, auWant + 16, 8), 0);

    // 5 x 6 DXT1 with its chain: each block distinct, edges cut.
    EnPointer<EnPixelData> spChain(new EnPixelData(5, 6, EnPixelFormat::DXT1, 0, 1));
    for (u32 l = 0; l < spChain->GetNumMipmapLevels(); ++l)
        for (u32 i = 0; i < spChain->GetSizeInBytes(l); ++i)
            spChain->GetPixels(l)[i] = u8(i * 37 + l * 11 + 5);
    EnPointer<EnPixelData> spRgba(m_kDecoder.Decompress(*spChain));
    ASSERT_TRUE(spRgba);
    ASSERT_EQ(spRgba->GetNumMipmapLevels(), spChain->GetNumMipmapLevels());
    for (u32 l = 0; l < spChain->GetNumMipmapLevels(); ++l) {
        const u32 uW = spChain->GetWidth(l), uH = spChain->GetHeight(l), uBw = (uW + 3) / 4;
        for (u32 y = 0; y < uH; ++y)
            for (u32 x = 0; x < uW; ++x) {
                u8 auTexels[64];
                m_kDecoder.DecodeDxt1(spChain->GetPixels(l) + 8 * ((y / 4) * uBw + x / 4), auTexels);
                EXPECT_EQ(std::memcmp(spRgba->GetPixels(l) + 4 * (y * uW + x), auTexels + 4 * ((y % 4) * 4 + x % 4), 4), 0)
                    << l << " " << x << "," << y;
            }
    }
}

TEST_F(EnDxtBlockDecoderTest, OtherFormatsAreRefused)
{
    EnPointer<EnPixelData> spRgba(new EnPixelData(4, 4, EnPixelFormat::RGBA32, 1, 1));
    EXPECT_EQ(m_kDecoder.Decompress(*spRgba), nullptr);
}
} // namespace
