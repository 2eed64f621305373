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
