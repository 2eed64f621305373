// EnDdsImageFileReader tests: the header's checks and bounds as a table of damaged files, byte swapping, cube maps,
// mipmap chains, and textures that keep exactly the file's bytes.
#include "engine/frame/EnDdsImageFileReader.h"

#include "engine/frame/EnPixelData.h"
#include "engine/main/EnMemoryByteStream.h"
#include "tests/EnDdsTestFiles.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
class EnDdsImageFileReaderTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
    EnTexture::FormatPreferences m_kPrefs;
};

u32 Swap32(u32 u)
{
    return (u >> 24) | ((u >> 8) & 0xFF00) | ((u << 8) & 0xFF0000) | (u << 24);
}
} // namespace

TEST_F(EnDdsImageFileReaderTest, HeadersTheFormatRefuses)
{
    struct Row
    {
        const char* pcCase;
        void (*pfEdit)(EnDdsTestFile&);
    };
    const Row ROWS[] = {
        {"flags without the pixel format", [](EnDdsTestFile& k) { k.m_uFlags = 0x0007; }},
        {"depth flag with a depth", [](EnDdsTestFile& k) { k.m_uFlags |= 0x800000; }},
        {"width 0", [](EnDdsTestFile& k) { k.m_uWidth = 0; }},
        {"height above the bound", [](EnDdsTestFile& k) { k.m_uHeight = EnDdsImageFileReader::MAX_SIDE + 1; }},
        {"8-bit texels", [](EnDdsTestFile& k) { k.m_uBitCount = 8; }},
        {"a mask wider than the texel", [](EnDdsTestFile& k) {
             k.m_uBitCount = 16;
             k.m_auMasks[0] = 0x10000;
         }},
        {"unknown four-character code", [](EnDdsTestFile& k) {
             k.m_uPfFlags = 0x4;
             k.m_uFourCC = 0x32545844; // "DXT2"
         }},
        {"neither code nor RGB", [](EnDdsTestFile& k) { k.m_uPfFlags = 0x1; }},
        {"no usable caps", [](EnDdsTestFile& k) { k.m_uCaps1 = 0x2; }},
        {"volume", [](EnDdsTestFile& k) { k.m_uCaps2 = 0x200000; }},
        {"cube map with five faces", [](EnDdsTestFile& k) { k.m_uCaps2 = 0x200 | 0x7C00; }},
        {"more levels than the chain has", [](EnDdsTestFile& k) {
             k.m_uCaps1 = 0x401008;
             k.m_uMipCount = 4;
         }},
    };
    for (const Row& row : ROWS) {
        EnDdsTestFile kFile;
        row.pfEdit(kFile);
        // The depth case needs its depth field, which the builder leaves 0.
        std::vector<u8> bytes = kFile.Build();
        if (kFile.m_uFlags & 0x800000)
            bytes[24] = 1;
        EnDdsHeader kHeader;
        EXPECT_FALSE(EnDdsImageFileReader::ReadHeader(bytes.data(), bytes.size(), kHeader)) << row.pcCase;
        EXPECT_EQ(EnDdsImageFileReader::ReadFile(bytes.data(), bytes.size(), m_kPrefs), nullptr) << row.pcCase;
    }
    std::vector<u8> bytes = EnDdsTestFile().Build();
    EnDdsHeader kHeader;
    EXPECT_FALSE(EnDdsImageFileReader::ReadHeader(bytes.data(), 127, kHeader));
    EXPECT_FALSE(EnDdsImageFileReader::ReadHeader(nullptr, 0, kHeader));
    bytes[0] = 'X';
    EXPECT_FALSE(EnDdsImageFileReader::ReadHeader(bytes.data(), bytes.size(), kHeader));
}

TEST_F(EnDdsImageFileReaderTest, UncompressedAndDxt1TexturesKeepTheFilesBytes)
{
    const std::vector<u8> kPlain = EnDdsTestFile().Build();
    EnDdsHeader kHeader;
    ASSERT_TRUE(EnDdsImageFileReader::ReadHeader(kPlain.data(), kPlain.size(), kHeader));
    EXPECT_EQ(kHeader.m_kShape.m_uWidth, 4u);
    EXPECT_EQ(kHeader.m_kShape.m_uLevels, 1u);
    EXPECT_EQ(kHeader.m_kShape.m_uFaces, 1u);
    EXPECT_EQ(kHeader.m_kShape.m_kFormat.m_uBitsPerPixel, 32);
    EXPECT_EQ(kHeader.m_kOutputFormat.m_eFormat, u32(EnPixelFormat::FORMAT_RGBA));
    EXPECT_FALSE(kHeader.m_bByteSwapped);

    EnPointer<EnSourceTexture> spPlain(EnDdsImageFileReader::ReadFile(kPlain.data(), kPlain.size(), m_kPrefs));
    ASSERT_NE(spPlain, nullptr);
    EXPECT_EQ(spPlain->GetWidth(), 4u);
    EXPECT_EQ(spPlain->GetPixelDataSize(), 64u);
    ASSERT_TRUE(spPlain->GetPixelData());
    EXPECT_EQ(std::memcmp(spPlain->GetPixelData()->GetPixels(0), kPlain.data() + 128, 64), 0);

    const std::vector<u8> kDxt = EnDdsTestFile::Dxt1().Build();
    EnPointer<EnSourceTexture> spDxt(EnDdsImageFileReader::ReadFile(kDxt.data(), kDxt.size(), m_kPrefs));
    ASSERT_NE(spDxt, nullptr);
    EXPECT_EQ(spDxt->GetPixelFormat().m_eFormat, u32(EnPixelFormat::FORMAT_DXT1));
    EXPECT_EQ(spDxt->GetPixelDataSize(), 8u);

    // One byte short of the data the header promises.
    EXPECT_EQ(EnDdsImageFileReader::ReadFile(kDxt.data(), kDxt.size() - 1, m_kPrefs), nullptr);
    // 16-bit texels without alpha come out as 24-bit colour.
    EnDdsTestFile k565;
    k565.m_uPfFlags = 0x40;
    k565.m_uBitCount = 16;
    k565.m_auMasks[0] = 0xF800;
    k565.m_auMasks[1] = 0x07E0;
    k565.m_auMasks[2] = 0x001F;
    k565.m_uDataBytes = 32;
    const std::vector<u8> k565Bytes = k565.Build();
    ASSERT_TRUE(EnDdsImageFileReader::ReadHeader(k565Bytes.data(), k565Bytes.size(), kHeader));
    EXPECT_EQ(kHeader.m_kOutputFormat.m_uBitsPerPixel, 24);
}

TEST_F(EnDdsImageFileReaderTest, SwappedFilesCubeMapsAndMipmapChains)
{
    std::vector<u8> bytes = EnDdsTestFile().Build();
    for (u32 uOffset = 0; uOffset < 128; uOffset += 4) {
        u32 u;
        std::memcpy(&u, bytes.data() + uOffset, 4);
        u = Swap32(u);
        std::memcpy(bytes.data() + uOffset, &u, 4);
    }
    EnDdsHeader kHeader;
    ASSERT_TRUE(EnDdsImageFileReader::ReadHeader(bytes.data(), bytes.size(), kHeader));
    EXPECT_TRUE(kHeader.m_bByteSwapped);
    EXPECT_EQ(kHeader.m_kShape.m_uHeight, 4u);

    EnDdsTestFile kCube;
    kCube.m_uCaps1 = 0x1008;
    kCube.m_uCaps2 = 0x200 | 0xFC00;
    kCube.m_uDataBytes = 6 * 64;
    const std::vector<u8> kCubeBytes = kCube.Build();
    EnPointer<EnSourceTexture> spCube(EnDdsImageFileReader::ReadFile(kCubeBytes.data(), kCubeBytes.size(), m_kPrefs));
    ASSERT_NE(spCube, nullptr);
    EXPECT_EQ(spCube->GetShape().m_uFaces, 6u);

    struct Row
    {
        u32 uCaps1, uMipCount, uLevels;
    };
    const Row ROWS[] = {{0x1008, 1, 1}, {0x401008, 9, 9}, {0x401008, 0, 9}, {0x400000, 9, 1}};
    for (const Row& row : ROWS) {
        EnDdsTestFile kFile = EnDdsTestFile::Dxt1();
        kFile.m_uWidth = kFile.m_uHeight = 256;
        kFile.m_uCaps1 = row.uCaps1;
        kFile.m_uMipCount = row.uMipCount;
        kFile.m_uDataBytes = 65536;
        const std::vector<u8> kBytes = kFile.Build();
        ASSERT_TRUE(EnDdsImageFileReader::ReadHeader(kBytes.data(), kBytes.size(), kHeader)) << row.uCaps1;
        EXPECT_EQ(kHeader.m_kShape.m_uLevels, row.uLevels) << row.uCaps1 << " " << row.uMipCount;
        EnPointer<EnSourceTexture> sp(EnDdsImageFileReader::ReadFile(kBytes.data(), kBytes.size(), m_kPrefs));
        EXPECT_NE(sp, nullptr);
    }
    EXPECT_TRUE(EnDdsImageFileReader::IsDdsFileName("Textures\\Grass.DDS"));
    EXPECT_FALSE(EnDdsImageFileReader::IsDdsFileName("grass.esf"));
}

namespace EnDdsDecodeTest
{
EnPointer<EnPixelData> Decode(const std::vector<u8>& k)
{
    EnDdsImageFileReader kReader;
    EnMemoryByteStream kFile(k.data(), u32(k.size()));
    return kReader.ReadFile(kFile, nullptr);
}

std::vector<u8> WithData(const EnDdsTestFile& kHeader, std::initializer_list<u8> kData)
{
    std::vector<u8> k = kHeader.Build();
    k.resize(128);
    k.insert(k.end(), kData);
    return k;
}

EnDdsTestFile Rgb(u32 uBits, u32 r, u32 g, u32 b, u32 a, u32 uWidth)
{
    EnDdsTestFile k;
    k.m_uWidth = uWidth;
    k.m_uHeight = 1;
    k.m_uBitCount = uBits;
    k.m_auMasks[0] = r;
    k.m_auMasks[1] = g;
    k.m_auMasks[2] = b;
    k.m_auMasks[3] = a;
    k.m_uPfFlags = a ? 0x41 : 0x40;
    return k;
}

std::vector<u8> Texels(const EnPixelData& k, u32 uLevel = 0, u32 uFace = 0)
{
    return std::vector<u8>(k.GetPixels(uLevel, uFace), k.GetPixels(uLevel, uFace) + k.GetSizeInBytes(uLevel));
}
} // namespace EnDdsDecodeTest

TEST_F(EnDdsImageFileReaderTest, ReplicationFillsTheByteFromTheTopBit)
{
    const struct
    {
        u32 uValue, uBits, uWant;
    } akCases[] = {{0x16, 5, 0xB5}, {0x5, 3, 0xB6}, {1, 1, 0xFF}, {0, 1, 0}, {0x1F, 5, 0xFF}, {0x3F, 6, 0xFF},
                   {0x20, 6, 0x82}, {0xA5, 8, 0xA5}, {0x9, 4, 0x99}};
    for (const auto& k : akCases)
        EXPECT_EQ(EnDdsImageFileReader::Replicate(k.uValue, k.uBits), k.uWant) << k.uValue << "/" << k.uBits;
}

TEST_F(EnDdsImageFileReaderTest, UncompressedTexelsDecode)
{
    using namespace EnDdsDecodeTest;
    const struct
    {
        const char* pcName;
        std::vector<u8> kFile;
        const EnPixelFormat* pkFormat;
        std::vector<u8> kTexels;
    } akCases[] = {
        {"A1R5G5B5", WithData(Rgb(16, 0x7C00, 0x3E0, 0x1F, 0x8000, 2), {0x00, 0xFC, 0x1F, 0x00}),
         &EnPixelFormat::RGBA32, {255, 0, 0, 255, 0, 0, 255, 0}},
        {"R5G6B5", WithData(Rgb(16, 0xF800, 0x7E0, 0x1F, 0, 2), {0xFF, 0xFF, 0x10, 0x84}), &EnPixelFormat::RGB24,
         {255, 255, 255, 0x84, 0x82, 0x84}},
        {"X8R8G8B8", WithData(Rgb(32, 0xFF0000, 0xFF00, 0xFF, 0, 1), {1, 2, 3, 4}), &EnPixelFormat::RGBA32,
         {3, 2, 1, 255}},
        {"A8R8G8B8", WithData(Rgb(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 1), {1, 2, 3, 4}),
         &EnPixelFormat::RGBA32, {3, 2, 1, 4}},
        {"R8G8B8 red high", WithData(Rgb(24, 0xFF0000, 0xFF00, 0xFF, 0, 2), {1, 2, 3, 4, 5, 6}),
         &EnPixelFormat::RGB24, {3, 2, 1, 6, 5, 4}},
        {"R8G8B8 red low", WithData(Rgb(24, 0xFF, 0xFF00, 0xFF0000, 0, 2), {1, 2, 3, 4, 5, 6}),
         &EnPixelFormat::RGB24, {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& k : akCases) {
        EnPointer<EnPixelData> sp = Decode(k.kFile);
        ASSERT_TRUE(sp) << k.pcName;
        EXPECT_TRUE(sp->GetPixelFormat() == *k.pkFormat) << k.pcName;
        EXPECT_EQ(Texels(*sp), k.kTexels) << k.pcName;
    }
}

TEST_F(EnDdsImageFileReaderTest, ByteSwappedFileDecodesAlike)
{
    using namespace EnDdsDecodeTest;
    const std::vector<u8> kPlain = WithData(Rgb(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 2), {1, 2, 3, 4, 5, 6, 7, 8});
    std::vector<u8> kSwapped = kPlain;
    for (size_t i = 0; i + 4 <= kSwapped.size(); i += 4) {
        u32 u;
        std::memcpy(&u, kSwapped.data() + i, 4);
        u = Swap32(u);
        std::memcpy(kSwapped.data() + i, &u, 4);
    }
    ASSERT_EQ(std::string(kSwapped.begin(), kSwapped.begin() + 4), " SDD"); // the magic read byte-swapped
    EnPointer<EnPixelData> spPlain = Decode(kPlain);
    EnPointer<EnPixelData> spSwapped = Decode(kSwapped);
    ASSERT_TRUE(spPlain && spSwapped);
    EXPECT_EQ(Texels(*spSwapped), Texels(*spPlain));
    EXPECT_EQ(Texels(*spPlain), (std::vector<u8>{3, 2, 1, 4, 7, 6, 5, 8}));
}

TEST_F(EnDdsImageFileReaderTest, FacesLevelsAndRefusals)
{
    using namespace EnDdsDecodeTest;
    // A DXT1 cube of six 4 x 4 faces is read face by face.
    EnDdsTestFile kCube = EnDdsTestFile::Dxt1();
    kCube.m_uCaps2 = 0x200 | 0xFC00;
    kCube.m_uDataBytes = 48;
    EnPointer<EnPixelData> spCube = Decode(kCube.Build());
    ASSERT_TRUE(spCube);
    ASSERT_EQ(spCube->GetNumFaces(), 6u);
    EXPECT_TRUE(spCube->GetPixelFormat() == EnPixelFormat::DXT1 ||
                spCube->GetPixelFormat().m_eFormat == EnPixelFormat::FORMAT_DXT1);
    for (u32 f = 0; f < 6; ++f) {
        std::vector<u8> kWant;
        for (u32 i = 0; i < 8; ++i)
            kWant.push_back(u8(8 * f + i));
        EXPECT_EQ(Texels(*spCube, 0, f), kWant) << f;
    }
    kCube.m_uCaps2 = 0x200 | 0x7C00;
    EXPECT_FALSE(Decode(kCube.Build()));

    // Caps 0x1008 with a count of 1 gives one level; 0x401008 with 3 on 4 x 4 gives three.
    EnDdsTestFile kOne = Rgb(32, 0xFF0000, 0xFF00, 0xFF, 0, 4);
    kOne.m_uHeight = 4;
    kOne.m_uCaps1 = 0x1008;
    kOne.m_uMipCount = 1;
    kOne.m_uDataBytes = 64;
    EnPointer<EnPixelData> spOne = Decode(kOne.Build());
    ASSERT_TRUE(spOne);
    EXPECT_EQ(spOne->GetNumMipmapLevels(), 1u);
    EnDdsTestFile kChain = kOne;
    kChain.m_uCaps1 = 0x401008;
    kChain.m_uMipCount = 3;
    kChain.m_uDataBytes = 64 + 16 + 4;
    EnPointer<EnPixelData> spChain = Decode(kChain.Build());
    ASSERT_TRUE(spChain);
    ASSERT_EQ(spChain->GetNumMipmapLevels(), 3u);
    // Level 2 (1 x 1) is the last texel of the data: bytes 80..83, B, G, R, X.
    EXPECT_EQ(Texels(*spChain, 2), (std::vector<u8>{82, 81, 80, 255}));
    kChain.m_uDataBytes -= 1;
    EXPECT_FALSE(Decode(kChain.Build()));

    // Ten-bit channels are not widened.
    EXPECT_FALSE(Decode(WithData(Rgb(32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000, 1), {1, 2, 3, 4})));
    EnDdsImageFileReader kReader;
    EXPECT_TRUE(kReader.CanReadFile(".DDS"));
    EXPECT_FALSE(kReader.CanReadFile(".tga"));
}
