// EnBmpImageFileReader tests: bitmaps written byte by byte: row padding, both row orders, alpha kept, colour tables
// (colours used 0), bit-field masks, and the files that are refused.
#include "engine/frame/EnBmpImageFileReader.h"

#include "engine/frame/EnPalette.h"
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnMemoryByteStream.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace EnBmpReaderTest
{
class EnBmpImageFileReaderTest : public testing::Test
{
protected:
    EnPointer<EnPixelData> Read(const std::vector<u8>& k)
    {
        EnMemoryByteStream kFile(k.data(), u32(k.size()));
        return m_kReader.ReadFile(kFile, nullptr);
    }

    EnTestEngineScope m_kEngine;
    EnBmpImageFileReader m_kReader;
};

void Put32(std::vector<u8>& k, u32 v)
{
    for (u32 i = 0; i < 4; ++i)
        k.push_back(u8(v >> (8 * i)));
}

void Put16(std::vector<u8>& k, u32 v)
{
    k.push_back(u8(v));
    k.push_back(u8(v >> 8));
}

// File and info header; the pixel data start right after the colour table unless an offset is given.
std::vector<u8> Header(i32 w, i32 h, u32 uBits, u32 uCompression = 0, u32 uColours = 0, u32 uOffset = 0,
                       u32 uInfo = 40)
{
    std::vector<u8> k;
    Put16(k, 0x4D42);
    Put32(k, 0);
    Put32(k, 0);
    Put32(k, uOffset);
    Put32(k, uInfo);
    Put32(k, u32(w));
    Put32(k, u32(h));
    Put16(k, 1);
    Put16(k, uBits);
    Put32(k, uCompression);
    for (u32 i = 0; i < 3; ++i)
        Put32(k, 0);
    Put32(k, uColours);
    Put32(k, 0);
    return k;
}

void Append(std::vector<u8>& k, std::initializer_list<u8> kBytes)
{
    k.insert(k.end(), kBytes);
}

std::vector<u8> Texels(const EnPixelData& k)
{
    return std::vector<u8>(k.GetPixels(0), k.GetPixels(0) + k.GetSizeInBytes(0));
}

TEST_F(EnBmpImageFileReaderTest, RowsPaddingOrderAndAlpha)
{
    // 24-bit 3 x 2 bottom-up: 9 bytes and 3 of padding per row.
    std::vector<u8> k = Header(3, 2, 24);
    Append(k, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0xEE, 0xEE, 0xEE});
    EnPointer<EnPixelData> sp = Read(k);
    ASSERT_TRUE(sp);
    EXPECT_TRUE(sp->GetPixelFormat() == EnPixelFormat::RGB24);
    EXPECT_EQ(Texels(*sp), (std::vector<u8>{13, 12, 11, 16, 15, 14, 19, 18, 17, 3, 2, 1, 6, 5, 4, 9, 8, 7}));

    // 24-bit 4 x 2 top-down: 12-byte rows, no padding, in one piece after an offset gap.
    std::vector<u8> kTop = Header(4, -2, 24, 0, 0, 58);
    Append(kTop, {0xDD, 0xDD, 0xDD, 0xDD});
    for (u32 i = 0; i < 24; ++i)
        kTop.push_back(u8(i));
    EnPointer<EnPixelData> spTop = Read(kTop);
    ASSERT_TRUE(spTop);
    std::vector<u8> kWant;
    for (u32 t = 0; t < 8; ++t)
        Append(kWant, {u8(3 * t + 2), u8(3 * t + 1), u8(3 * t)});
    EXPECT_EQ(Texels(*spTop), kWant);

    // 32-bit keeps the fourth byte as alpha; the standard bit fields read the same.
    for (u32 uCompression : {0u, 3u}) {
        std::vector<u8> kAlpha = Header(1, 1, 32, uCompression);
        if (uCompression == 3) {
            Put32(kAlpha, 0xFF0000);
            Put32(kAlpha, 0xFF00);
            Put32(kAlpha, 0xFF);
        }
        Append(kAlpha, {10, 20, 30, 0x7F});
        EnPointer<EnPixelData> spAlpha = Read(kAlpha);
        ASSERT_TRUE(spAlpha) << uCompression;
        EXPECT_TRUE(spAlpha->GetPixelFormat() == EnPixelFormat::RGBA32);
        EXPECT_EQ(Texels(*spAlpha), (std::vector<u8>{30, 20, 10, 0x7F})) << uCompression;
    }
}

TEST_F(EnBmpImageFileReaderTest, ColourTables)
{
    // 8-bit, colours used 0: a full table of 256 quads, entries R, G, B, 255.
    std::vector<u8> k = Header(2, 1, 8);
    for (u32 i = 0; i < 256; ++i)
        Append(k, {u8(i), u8(255 - i), 7, 0});
    Append(k, {5, 250, 0, 0});
    EnPointer<EnPixelData> sp = Read(k);
    ASSERT_TRUE(sp);
    EXPECT_TRUE(sp->GetPixelFormat() == EnPixelFormat::PAL8);
    EXPECT_EQ(Texels(*sp), (std::vector<u8>{5, 250}));
    auto* pk = EnDynamicCast<EnPalette>(sp->GetPalette());
    ASSERT_TRUE(pk);
    ASSERT_EQ(pk->GetNumEntries(), 256u);
    EXPECT_FALSE(pk->GetHasAlpha());
    EXPECT_EQ(std::vector<u8>(pk->GetEntries() + 20, pk->GetEntries() + 24), (std::vector<u8>{7, 250, 5, 255}));

    // 4-bit 4 x 1 with 2 colours: two bytes padded to 4; the rest of the palette opaque black.
    std::vector<u8> kFour = Header(4, 1, 4, 0, 2);
    Append(kFour, {1, 2, 3, 0, 4, 5, 6, 0, 0x10, 0x01, 0, 0});
    EnPointer<EnPixelData> spFour = Read(kFour);
    ASSERT_TRUE(spFour);
    EXPECT_TRUE(spFour->GetPixelFormat() == EnPixelFormat::PAL4);
    EXPECT_EQ(Texels(*spFour), (std::vector<u8>{0x10, 0x01}));
    auto* pkFour = EnDynamicCast<EnPalette>(spFour->GetPalette());
    ASSERT_TRUE(pkFour);
    ASSERT_EQ(pkFour->GetNumEntries(), 256u);
    EXPECT_EQ(std::vector<u8>(pkFour->GetEntries(), pkFour->GetEntries() + 12),
              (std::vector<u8>{3, 2, 1, 255, 6, 5, 4, 255, 0, 0, 0, 255}));
}

TEST_F(EnBmpImageFileReaderTest, RefusedFiles)
{
    auto kWith = [](std::vector<u8> k, size_t uBytes) {
        k.resize(k.size() + uBytes, 0);
        return k;
    };
    std::vector<u8> kMagic = kWith(Header(1, 1, 24), 4);
    kMagic[0] = 'M';
    std::vector<u8> kMasks = Header(1, 1, 32, 3);
    Put32(kMasks, 0xFF);
    Put32(kMasks, 0xFF00);
    Put32(kMasks, 0xFF0000);
    kMasks.resize(kMasks.size() + 4);
    const struct
    {
        const char* pcName;
        std::vector<u8> kFile;
    } akCases[] = {
        {"magic", kMagic},
        {"run-length", kWith(Header(1, 1, 8, 1, 1), 8)},
        {"run-length 4", kWith(Header(2, 1, 4, 2, 1), 8)},
        {"png inside", kWith(Header(1, 1, 24, 5), 4)},
        {"reversed bit fields", kMasks},
        {"bit fields on 24 bits", kWith(Header(1, 1, 24, 3), 16)},
        {"info header 12", kWith(Header(1, 1, 24, 0, 0, 0, 12), 4)},
        {"16 bits", kWith(Header(1, 1, 16), 4)},
        {"4-bit odd width", kWith(Header(3, 1, 4, 0, 16), 64 + 4)},
        {"8-bit 257 colours", kWith(Header(1, 1, 8, 0, 257), 257 * 4 + 4)},
        {"4-bit 17 colours", kWith(Header(2, 1, 4, 0, 17), 17 * 4 + 4)},
        {"width 0", kWith(Header(0, 1, 24), 4)},
        {"height 0", kWith(Header(1, 0, 24), 4)},
        {"height -2^31", kWith(Header(1, INT32_MIN, 24), 4)},
        {"width 16385", kWith(Header(16385, 1, 8, 0, 1), 4 + 16388)},
        {"short pixels", kWith(Header(3, 2, 24), 9 + 3 + 8)},
        {"short table", kWith(Header(1, 1, 8), 100)},
        {"short header", std::vector<u8>(53, 0)},
        {"16384 squared in 58 bytes", kWith(Header(16384, 16384, 32), 4)},
    };
    for (const auto& k : akCases)
        EXPECT_FALSE(Read(k.kFile)) << k.pcName;
}
} // namespace EnBmpReaderTest
