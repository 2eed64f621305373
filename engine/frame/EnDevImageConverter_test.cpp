// EnDevImageConverter tests: format pairs as a table of one-texel conversions computed from the channel formulas,
// palettes (padded, alpha forced), level ranges and the pairs that are refused.
#include "engine/frame/EnDevImageConverter.h"

#include "engine/frame/EnPalette.h"
#include "engine/frame/EnPixelData.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace EnDevImageConverterTest
{
class EnDevImageConverterTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

std::vector<u8> Convert(const EnPixelFormat& kTo, const EnPixelFormat& kFrom, std::vector<u8> kTexels, u32 w,
                        EnObject* pkPalette = nullptr, EnPointer<EnPixelData>* pspOut = nullptr)
{
    EnPointer<EnPixelData> spS(new EnPixelData(w, 1, kFrom, 1, 1));
    std::memcpy(spS->GetPixels(0), kTexels.data(), kTexels.size());
    spS->SetPalette(pkPalette);
    EnPointer<EnPixelData> spD(new EnPixelData(w, 1, kTo, 1, 1));
    if (!EnDevImageConverter::ConvertPixelDataFormat(*spD, *spS, -1))
        return {};
    if (pspOut)
        *pspOut = spD;
    return std::vector<u8>(spD->GetPixels(0), spD->GetPixels(0) + spD->GetSizeInBytes(0));
}

TEST_F(EnDevImageConverterTest, ChannelTransfers)
{
    EnPixelFormat kBgr24;
    kBgr24.FromMasks(EnPixelFormat::FORMAT_RGB, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    const struct
    {
        const char* pcName;
        const EnPixelFormat &kTo, &kFrom;
        std::vector<u8> kIn, kOut;
    } akCases[] = {
        {"RGB24 to red-high 24", kBgr24, EnPixelFormat::RGB24, {1, 2, 3, 4, 5, 6}, {3, 2, 1, 6, 5, 4}},
        {"RGB24 to itself", EnPixelFormat::RGB24, EnPixelFormat::RGB24, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
        {"RGB24 to RGBA32", EnPixelFormat::RGBA32, EnPixelFormat::RGB24, {1, 2, 3}, {1, 2, 3, 255}},
        {"RGBA32 to BGRA32", EnPixelFormat::BGRA32, EnPixelFormat::RGBA32, {1, 2, 3, 4}, {3, 2, 1, 4}},
        {"RGBA32 to RGB24", EnPixelFormat::RGB24, EnPixelFormat::RGBA32, {1, 2, 3, 4}, {1, 2, 3}},
        // 565 high byte first: R 0xF8 -> 0xF800.
        {"RGB24 to BGR565_BE", EnPixelFormat::BGR565_BE, EnPixelFormat::RGB24, {0xF8, 0x04, 0x08}, {0xF8, 0x21}},
        // One-bit alpha 0x80 into a 3-bit alpha becomes 0xE0 (all three bits).
        // (Big-endian: the alpha bits lie in the first byte, bits 4 to 6.)
        {"RGBA5551 to BGRA4443_BE", EnPixelFormat::BGRA4443_BE, EnPixelFormat::RGBA5551, {0x00, 0x80}, {0x70, 0x00}},
        {"RGBA5551 to RGBA32", EnPixelFormat::RGBA32, EnPixelFormat::RGBA5551, {0x1F, 0x80}, {0xF8, 0, 0, 0x80}},
        {"BGR565 to RGB24", EnPixelFormat::RGB24, EnPixelFormat::BGR565, {0x1F, 0x00}, {0, 0, 0xF8}},
    };
    // The 3-bit alpha reads back as 0xE0 through the format's own mask.
    const std::vector<u8> k4443 = Convert(EnPixelFormat::BGRA4443_BE, EnPixelFormat::RGBA5551, {0x00, 0x80}, 1);
    ASSERT_EQ(k4443.size(), 2u);
    const u32 uMask = EnPixelFormat::BGRA4443_BE.GetMask(EnPixelFormat::COMP_ALPHA);
    const u32 uShift = EnPixelFormat::BGRA4443_BE.GetShift(EnPixelFormat::COMP_ALPHA);
    EXPECT_EQ((((k4443[0] | (k4443[1] << 8)) & uMask) >> uShift) << 5, 0xE0u);
    for (const auto& k : akCases)
        EXPECT_EQ(Convert(k.kTo, k.kFrom, k.kIn, u32(k.kIn.size() / (k.kFrom.m_uBitsPerPixel / 8))), k.kOut)
            << k.pcName;
}

// Each destination channel's byte from the source's, 255 for a channel the source lacks, 0 where no channel lies;
// a format to itself is a copy.
std::vector<u8> ExpectedEightBitTexels(const EnPixelFormat& kTo, const EnPixelFormat& kFrom, const std::vector<u8>& kIn)
{
    if (kTo == kFrom)
        return kIn;
    const EnChannelMasks kD(kTo), kS(kFrom);
    const u32 uDBytes = kTo.m_uBitsPerPixel / 8, uSBytes = kFrom.m_uBitsPerPixel / 8;
    std::vector<u8> kOut;
    for (size_t t = 0; t * uSBytes < kIn.size(); ++t) {
        u32 uIn = 0, uOut = 0;
        for (u32 b = 0; b < uSBytes; ++b)
            uIn |= u32(kIn[t * uSBytes + b]) << (8 * b);
        for (u32 c = 0; c < 4; ++c)
            if (kD.m_auMask[c])
                uOut |= (kS.m_auMask[c] ? (uIn & kS.m_auMask[c]) >> kS.m_auShift[c] : 0xFFu) << kD.m_auShift[c];
        for (u32 b = 0; b < uDBytes; ++b)
            kOut.push_back(u8(uOut >> (8 * b)));
    }
    return kOut;
}

TEST_F(EnDevImageConverterTest, EightBitChannelsMoveAsTheirFormulasSayBetweenEveryPairOfLayouts)
{
    EnPixelFormat kBgr24;
    kBgr24.FromMasks(EnPixelFormat::FORMAT_RGB, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    // Red high, no alpha: the top byte belongs to no channel.
    const EnPixelFormat kXrgb32 = EnPixelFormat::CreateFromMasks(32, 0xFF0000, 0xFF00, 0xFF, 0);
    const EnPixelFormat* apkFormats[] = {&EnPixelFormat::RGBA32, &EnPixelFormat::BGRA32, &EnPixelFormat::RGB24,
                                         &kBgr24, &kXrgb32};
    // Seven texels of distinct bytes: no byte can stand in for another.
    std::vector<u8> kBytes(7 * 4);
    for (size_t i = 0; i < kBytes.size(); ++i)
        kBytes[i] = u8(17 + 9 * i);
    for (const EnPixelFormat* pkFrom : apkFormats)
        for (const EnPixelFormat* pkTo : apkFormats) {
            const std::vector<u8> kIn(kBytes.begin(), kBytes.begin() + 7 * (pkFrom->m_uBitsPerPixel / 8));
            EXPECT_EQ(Convert(*pkTo, *pkFrom, kIn, 7), ExpectedEightBitTexels(*pkTo, *pkFrom, kIn))
                << pkFrom->m_uBitsPerPixel << " bits " << EnChannelMasks(*pkFrom).m_auMask[0] << " to "
                << pkTo->m_uBitsPerPixel << " bits " << EnChannelMasks(*pkTo).m_auMask[0];
        }
}

TEST_F(EnDevImageConverterTest, PalettesAreLookedUpPaddedAndCopied)
{
    const u8 auEntries[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    // Index 5 lies past the two entries: opaque black.
    EXPECT_EQ(Convert(EnPixelFormat::RGBA32, EnPixelFormat::PALA8, {1, 5}, 2, new EnPalette(true, 2, auEntries)),
              (std::vector<u8>{50, 60, 70, 80, 0, 0, 0, 255}));
    EXPECT_EQ(Convert(EnPixelFormat::RGBA32, EnPixelFormat::PAL8, {0}, 1, new EnPalette(false, 2, auEntries)),
              (std::vector<u8>{10, 20, 30, 255}));
    EXPECT_EQ(Convert(EnPixelFormat::RGB24, EnPixelFormat::PAL4, {0x10}, 2, new EnPalette(false, 2, auEntries)),
              (std::vector<u8>{50, 60, 70, 10, 20, 30}));
    EnPointer<EnPixelData> spOut;
    EXPECT_EQ(Convert(EnPixelFormat::PALA8, EnPixelFormat::PAL8, {1, 0}, 2, new EnPalette(false, 2, auEntries), &spOut),
              (std::vector<u8>{1, 0}));
    auto* pk = EnDynamicCast<EnPalette>(spOut->GetPalette());
    ASSERT_TRUE(pk);
    EXPECT_TRUE(pk->GetHasAlpha());
    ASSERT_EQ(pk->GetNumEntries(), 256u);
    for (u32 i = 0; i < 256; ++i)
        EXPECT_EQ(pk->GetEntries()[4 * i + 3], 255) << i;
    // Without its palette a palettised source converts to nothing.
    EXPECT_TRUE(Convert(EnPixelFormat::RGBA32, EnPixelFormat::PAL8, {0}, 1).empty());
}

TEST_F(EnDevImageConverterTest, RefusedPairsAndLevelRanges)
{
    EXPECT_TRUE(Convert(EnPixelFormat::DXT1, EnPixelFormat::RGBA32, std::vector<u8>(64), 4).empty());
    // A 24-bit destination needs green in the middle byte.
    EnPixelFormat kOdd24;
    kOdd24.FromMasks(EnPixelFormat::FORMAT_RGB, 24, 0xFF00, 0xFF, 0xFF0000, 0);
    EXPECT_TRUE(Convert(kOdd24, EnPixelFormat::RGBA32, {1, 2, 3, 4}, 1).empty());
    EXPECT_TRUE(Convert(EnPixelFormat::BUMP16, EnPixelFormat::RGBA32, {1, 2, 3, 4}, 1).empty());

    EnPointer<EnPixelData> spS(new EnPixelData(4, 4, EnPixelFormat::RGBA32, 0, 1));
    EnPointer<EnPixelData> spOne(new EnPixelData(4, 4, EnPixelFormat::RGB24, 1, 1));
    EnPointer<EnPixelData> spAll(new EnPixelData(4, 4, EnPixelFormat::RGB24, 0, 1));
    EnPointer<EnPixelData> spOther(new EnPixelData(4, 2, EnPixelFormat::RGB24, 1, 1));
    std::memset(spS->GetPixels(0), 7, spS->GetFaceSize());
    EXPECT_FALSE(EnDevImageConverter::ConvertPixelDataFormat(*spOne, *spS, -1));
    EXPECT_TRUE(EnDevImageConverter::ConvertPixelDataFormat(*spOne, *spS, 0));
    EXPECT_FALSE(EnDevImageConverter::ConvertPixelDataFormat(*spOne, *spS, 1));
    EXPECT_TRUE(EnDevImageConverter::ConvertPixelDataFormat(*spAll, *spS, -1));
    EXPECT_EQ(spAll->GetPixels(2)[2], 7);
    EXPECT_FALSE(EnDevImageConverter::ConvertPixelDataFormat(*spOther, *spS, 0));
}
} // namespace EnDevImageConverterTest
