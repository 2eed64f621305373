// EnTgaImageFileReader tests: Targa files written byte by byte: orientations, depths, grey and colour-mapped images
// (with padded palettes and clamped indices), a run crossing a row end, and the files that are refused.
#include "engine/frame/EnTgaImageFileReader.h"

#include "engine/frame/EnPalette.h"
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnMemoryByteStream.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace EnTgaReaderTest
{
class EnTgaImageFileReaderTest : public testing::Test
{
protected:
    EnPointer<EnPixelData> Read(const std::vector<u8>& k, EnPixelData* pkReuse = nullptr)
    {
        EnMemoryByteStream kFile(k.data(), u32(k.size()));
        return m_kReader.ReadFile(kFile, pkReuse);
    }

    EnTestEngineScope m_kEngine;
    EnTgaImageFileReader m_kReader;
};

std::vector<u8> Header(u8 uType, u32 w, u32 h, u8 uDepth, u8 uDescriptor, u8 uMapType = 0, u32 uFirst = 0,
                       u32 uLength = 0, u8 uEntryBits = 0, u8 uIdLength = 0)
{
    std::vector<u8> k = {uIdLength, uMapType, uType, u8(uFirst), u8(uFirst >> 8), u8(uLength), u8(uLength >> 8),
                         uEntryBits, 0, 0, 0, 0, u8(w), u8(w >> 8), u8(h), u8(h >> 8), uDepth, uDescriptor};
    for (u32 i = 0; i < uIdLength; ++i)
        k.push_back(0xAA);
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

TEST_F(EnTgaImageFileReaderTest, TrueColourAndGreyDepthsAndOrientations)
{
    struct Case
    {
        const char* pcName;
        std::vector<u8> kFile;
        const EnPixelFormat* pkFormat;
        std::vector<u8> kTexels;
    };
    auto kFile = [](u8 uType, u8 uDepth, u8 uDesc, std::initializer_list<u8> kPixels) {
        std::vector<u8> k = Header(uType, 2, 2, uDepth, uDesc, 0, 0, 0, 0, 3);
        Append(k, kPixels);
        return k;
    };
    const Case akCases[] = {
        {"24 top-down", kFile(2, 24, 0x20, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), &EnPixelFormat::RGB24,
         {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        {"24 bottom-up", kFile(2, 24, 0x00, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), &EnPixelFormat::RGB24,
         {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}},
        {"32 keeps alpha", kFile(2, 32, 0x28, {1, 2, 3, 0x40, 4, 5, 6, 0, 7, 8, 9, 0xFF, 10, 11, 12, 1}),
         &EnPixelFormat::RGBA32, {3, 2, 1, 0x40, 6, 5, 4, 0, 9, 8, 7, 0xFF, 12, 11, 10, 1}},
        // A1R5G5B5: red, green, blue, white with the alpha bit either way.
        {"16 bits", kFile(2, 16, 0x20, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F}), &EnPixelFormat::RGB24,
         {0xF8, 0, 0, 0, 0xF8, 0, 0, 0, 0xF8, 0xF8, 0xF8, 0xF8}},
        {"grey", kFile(3, 8, 0x20, {0x10, 0x20, 0x30, 0x40}), &EnPixelFormat::RGB24,
         {0x10, 0x10, 0x10, 0x20, 0x20, 0x20, 0x30, 0x30, 0x30, 0x40, 0x40, 0x40}},
    };
    for (const Case& k : akCases) {
        EnPointer<EnPixelData> sp = Read(k.kFile);
        ASSERT_TRUE(sp) << k.pcName;
        EXPECT_TRUE(sp->GetPixelFormat() == *k.pkFormat) << k.pcName;
        EXPECT_EQ(sp->GetWidth(), 2u);
        EXPECT_EQ(Texels(*sp), k.kTexels) << k.pcName;
    }
}

TEST_F(EnTgaImageFileReaderTest, RunCarriesOverTheRowEnd)
{
    // 3 x 2 top-down: two raw pixels, a run of 3 from row 0's last pixel into row 1, one raw pixel.
    std::vector<u8> k = Header(10, 3, 2, 24, 0x20);
    Append(k, {0x01, 1, 2, 3, 4, 5, 6, 0x82, 7, 8, 9, 0x00, 10, 11, 12});
    EnPointer<EnPixelData> sp = Read(k);
    ASSERT_TRUE(sp);
    EXPECT_EQ(Texels(*sp), (std::vector<u8>{3, 2, 1, 6, 5, 4, 9, 8, 7, 9, 8, 7, 9, 8, 7, 12, 11, 10}));
    // The same run state must not leak into the next file.
    EnPointer<EnPixelData> spAgain = Read(k);
    ASSERT_TRUE(spAgain);
    EXPECT_EQ(Texels(*spAgain), Texels(*sp));
}

TEST_F(EnTgaImageFileReaderTest, ColourMapsBecomePalettes)
{
    // 8-bit indices into a 3-entry map from first index 1: palette padded to 256, index 0 clamps to entry 0.
    std::vector<u8> k = Header(1, 2, 2, 8, 0x20, 1, 1, 3, 24);
    Append(k, {0x10, 0x20, 0x30, 0x11, 0x21, 0x31, 0x12, 0x22, 0x32});
    Append(k, {1, 2, 3, 0});
    EnPointer<EnPixelData> sp = Read(k);
    ASSERT_TRUE(sp);
    EXPECT_TRUE(sp->GetPixelFormat() == EnPixelFormat::PAL8);
    EXPECT_EQ(Texels(*sp), (std::vector<u8>{0, 1, 2, 0}));
    auto* pkPalette = EnDynamicCast<EnPalette>(sp->GetPalette());
    ASSERT_TRUE(pkPalette);
    ASSERT_EQ(pkPalette->GetNumEntries(), 256u);
    EXPECT_FALSE(pkPalette->GetHasAlpha());
    const u8* pu = pkPalette->GetEntries();
    EXPECT_EQ(std::vector<u8>(pu, pu + 12), (std::vector<u8>{0x30, 0x20, 0x10, 255, 0x31, 0x21, 0x11, 255, 0x32, 0x22,
                                                            0x12, 255}));
    EXPECT_EQ(std::vector<u8>(pu + 12, pu + 16), (std::vector<u8>{0, 0, 0, 255}));

    // A 16-entry 32-bit map at depth 4: PALA4 with a 16-entry palette.
    std::vector<u8> kFour = Header(1, 2, 1, 4, 0x20, 1, 0, 16, 32);
    for (u32 i = 0; i < 16; ++i)
        Append(kFour, {u8(i), u8(i + 1), u8(i + 2), u8(i * 16)});
    Append(kFour, {0x3C});
    EnPointer<EnPixelData> spFour = Read(kFour);
    ASSERT_TRUE(spFour);
    EXPECT_TRUE(spFour->GetPixelFormat() == EnPixelFormat::PALA4);
    EXPECT_EQ(Texels(*spFour), (std::vector<u8>{0x3C}));
    auto* pkFour = EnDynamicCast<EnPalette>(spFour->GetPalette());
    ASSERT_TRUE(pkFour);
    EXPECT_EQ(pkFour->GetNumEntries(), 16u);
    EXPECT_TRUE(pkFour->GetHasAlpha());
    EXPECT_EQ(pkFour->GetEntries()[4 * 15 + 3], 240);

    // An 8-bit image with a 16-entry map cannot be 4-bit data.
    std::vector<u8> kEight = Header(1, 2, 1, 8, 0x20, 1, 0, 16, 24);
    kEight.resize(kEight.size() + 48, 7);
    Append(kEight, {15, 3});
    EnPointer<EnPixelData> spEight = Read(kEight);
    ASSERT_TRUE(spEight);
    EXPECT_TRUE(spEight->GetPixelFormat() == EnPixelFormat::PAL8);
    EXPECT_EQ(Texels(*spEight), (std::vector<u8>{15, 3}));
}

TEST_F(EnTgaImageFileReaderTest, RefusedFiles)
{
    auto kWith = [](std::vector<u8> k, size_t uBytes) {
        k.resize(k.size() + uBytes, 0);
        return k;
    };
    const struct
    {
        const char* pcName;
        std::vector<u8> kFile;
    } akCases[] = {
        {"type 5", kWith(Header(5, 2, 2, 24, 0), 12)},
        {"width 0", kWith(Header(2, 0, 2, 24, 0), 12)},
        {"width 16385", kWith(Header(2, 16385, 1, 8, 0), 16385)},
        {"depth 12", kWith(Header(2, 2, 2, 12, 0), 12)},
        {"mapped depth 16", kWith(Header(1, 2, 2, 16, 0, 1, 0, 4, 24), 12 + 8)},
        {"mapped depth 4 with 8 entries", kWith(Header(1, 2, 2, 4, 0, 1, 0, 8, 24), 24 + 2)},
        {"mapped depth 4 of odd width", kWith(Header(1, 3, 2, 4, 0, 1, 0, 16, 24), 48 + 4)},
        {"mapped without a map", kWith(Header(1, 2, 2, 8, 0), 4)},
        {"map past 0x3FFF", kWith(Header(1, 2, 2, 8, 0, 1, 0x3F00, 0x100, 8), 0x100 + 4)},
        {"map entry bits 12", kWith(Header(1, 2, 2, 8, 0, 1, 0, 4, 12), 8 + 4)},
        {"short pixels", kWith(Header(2, 2, 2, 24, 0), 11)},
        {"short header", std::vector<u8>(17, 0)},
        // Refused before the pixels are allocated: the file cannot hold the rows its header promises.
        {"16384 squared raw in 20 bytes", kWith(Header(2, 16384, 16384, 32, 0), 2)},
        {"16384 squared RLE in 20 bytes", kWith(Header(10, 16384, 16384, 32, 0), 2)},
        {"short run pixel", [] { std::vector<u8> k = Header(10, 2, 2, 24, 0); Append(k, {0x83, 1, 2}); return k; }()},
        {"run short of the rows", [] { std::vector<u8> k = Header(10, 2, 2, 24, 0); Append(k, {0x82, 1, 2, 3}); return k; }()},
    };
    for (const auto& k : akCases)
        EXPECT_FALSE(Read(k.kFile)) << k.pcName;
}

// Seeded run-length files against a pixel-by-pixel decode written here: widths around the 16-pixel blocks of the
// fast path, packets of 1 to 128 pixels (mostly short, runs across row ends), both orientations, read fresh and
// into reused data; every shortened copy is refused.
TEST_F(EnTgaImageFileReaderTest, RunLengthFilesMatchAPixelByPixelDecode)
{
    std::mt19937 kRandom(80);
    auto check = [&](u32 uDepth, u32 w, u32 h, u8 uDesc) {
        const u32 uBytes = uDepth / 8;
        std::vector<u8> kFile = Header(10, w, h, u8(uDepth), uDesc);
        std::vector<u8> kPixels; // file order, as R, G, B[, A]
        for (u32 uLeft = w * h; uLeft;) {
            // Packets end with the image, so every byte is needed.
            const u32 n = std::min<u32>(uLeft, kRandom() % 4 ? 1 + kRandom() % 16 : 17 + kRandom() % 112);
            uLeft -= n;
            const bool bRun = kRandom() % 2;
            kFile.push_back(u8((bRun ? 0x80 : 0) | (n - 1)));
            u8 auPixel[4];
            for (u32 i = 0; i < n; ++i) {
                if (i == 0 || !bRun) {
                    for (u32 b = 0; b < uBytes; ++b)
                        auPixel[b] = u8(kRandom());
                    kFile.insert(kFile.end(), auPixel, auPixel + uBytes);
                }
                const u8 auOut[4] = {auPixel[2], auPixel[1], auPixel[0], auPixel[3]};
                kPixels.insert(kPixels.end(), auOut, auOut + uBytes);
            }
        }
        std::vector<u8> kExpected(size_t(w) * h * uBytes);
        for (u32 r = 0; r < h; ++r)
            std::copy_n(kPixels.begin() + size_t(r) * w * uBytes, size_t(w) * uBytes,
                        kExpected.begin() + size_t(uDesc & 0x20 ? r : h - 1 - r) * w * uBytes);
        const std::string kName = std::to_string(uDepth) + " bits " + std::to_string(w) + " x " + std::to_string(h) +
                                  (uDesc & 0x20 ? " top-down" : " bottom-up");
        EnPointer<EnPixelData> sp = Read(kFile);
        ASSERT_TRUE(sp) << kName;
        EXPECT_EQ(Texels(*sp), kExpected) << kName;
        // Into reused data full of another file's texels.
        std::fill_n(sp->GetPixels(0), sp->GetSizeInBytes(0), u8(0x5A));
        EnPointer<EnPixelData> spAgain = Read(kFile, sp);
        ASSERT_EQ(spAgain.Get(), sp.Get()) << kName;
        EXPECT_EQ(Texels(*spAgain), kExpected) << kName;
        for (size_t uCut : {size_t(1), size_t(2), size_t(5), size_t(17), size_t(64), size_t(65)})
            if (uCut < kFile.size() - 18) {
                EXPECT_FALSE(Read(std::vector<u8>(kFile.begin(), kFile.end() - uCut))) << kName << " less " << uCut;
            }
    };
    // Four files of each shape.
    for (u32 uRound = 0; uRound < 4; ++uRound)
        for (u32 uDepth : {24u, 32u})
            for (u32 w : {1u, 4u, 15u, 16u, 17u, 31u, 33u, 70u, 100u})
                for (u32 h : {1u, 3u, 8u})
                    for (u8 uDesc : {u8(0x00), u8(0x20)})
                        check(uDepth, w, h, uDesc);
}

TEST_F(EnTgaImageFileReaderTest, HeaderReportsAndMatchingDataIsReused)
{
    std::vector<u8> k = Header(2, 2, 1, 32, 0x20);
    Append(k, {1, 2, 3, 4, 5, 6, 7, 8});
    EnMemoryByteStream kFile(k.data(), u32(k.size()));
    u32 w = 0, h = 0, uFaces = 0;
    EnPixelFormat kFormat;
    bool bMip = true;
    ASSERT_TRUE(m_kReader.ReadHeader(kFile, w, h, kFormat, bMip, uFaces));
    EXPECT_EQ(w, 2u);
    EXPECT_EQ(h, 1u);
    EXPECT_TRUE(kFormat == EnPixelFormat::RGBA32);
    EXPECT_FALSE(bMip);
    EXPECT_EQ(uFaces, 1u);
    EXPECT_TRUE(m_kReader.CanReadFile(".TGA") && m_kReader.CanReadFile(".targa") && !m_kReader.CanReadFile(".bmp"));

    EnPointer<EnPixelData> spReuse(new EnPixelData(2, 1, EnPixelFormat::RGBA32, 1, 1));
    EnPointer<EnPixelData> sp = Read(k, spReuse);
    EXPECT_EQ(sp.Get(), spReuse.Get());
    EnPointer<EnPixelData> spOther(new EnPixelData(2, 1, EnPixelFormat::RGB24, 1, 1));
    EnPointer<EnPixelData> spNew = Read(k, spOther);
    ASSERT_TRUE(spNew);
    EXPECT_NE(spNew.Get(), spOther.Get());
}
} // namespace EnTgaReaderTest
