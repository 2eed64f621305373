// EnDdsImageFileReader tests: the header's checks and bounds as a table of damaged files, byte swapping, cube maps,
// mipmap chains, and textures that keep exactly the file's bytes.
#include "engine/frame/EnDdsImageFileReader.h"
#include "tests/EnDdsTestFiles.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(std::memcmp(spPlain->GetPixelData(), kPlain.data() + 128, 64), 0);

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
    EXPECT_TRUE(EnDdsImageFileReader::CanReadFile("Textures\\Grass.DDS"));
    EXPECT_FALSE(EnDdsImageFileReader::CanReadFile("grass.esf"));
}
