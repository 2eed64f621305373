// EnDdsImageFileWriter tests: files written from pixel data (mip chains, cube maps, DXT1/3/5 and uncompressed) read
// back through the DDS reader; block contents are checked through the engine's own decoder, which widens 5- and
// 6-bit endpoints without bit replication, so colours come back within 8 of what was written.
#include "engine/frame/EnDdsImageFileWriter.h"

#include "engine/frame/EnDdsImageFileReader.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnMemoryByteStream.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cstring>

namespace EnDdsWriterTest
{
class EnDdsImageFileWriterTest : public testing::Test
{
protected:
    EnPointer<EnPixelData> Read(const std::vector<u8>& k)
    {
        EnMemoryByteStream kFile(k.data(), u32(k.size()));
        return m_kReader.ReadFile(kFile, nullptr);
    }

    EnTestEngineScope m_kEngine;
    EnDdsImageFileReader m_kReader;
};

// RGBA32 of one colour.
EnPixelData* Solid(u32 w, u32 h, u32 uLevels, u32 uFaces, const u8 auColour[4])
{
    EnPixelData* pk = new EnPixelData(w, h, EnPixelFormat::RGBA32, uLevels, uFaces);
    for (u32 f = 0; f < pk->GetNumFaces(); ++f)
        for (u32 l = 0; l < pk->GetNumMipmapLevels(); ++l)
            for (u32 t = 0; t < pk->GetWidth(l) * pk->GetHeight(l); ++t)
                std::memcpy(pk->GetPixels(l, f) + 4 * t, auColour, 4);
    return pk;
}

TEST_F(EnDdsImageFileWriterTest, BlockFormatsChainsAndCubesReadBack)
{
    const u8 auColour[4] = {0xF8, 0x40, 0x08, 0x80};
    const struct
    {
        u32 uStored;
        u32 eFormat;
        u32 uLevels, uFaces;
        u8 uAlpha; // what the decoder gives back
    } akCases[] = {
        {EnDdsImageFileWriter::STORED_DXT1, EnPixelFormat::FORMAT_DXT1, 1, 1, 255},
        {EnDdsImageFileWriter::STORED_DXT1, EnPixelFormat::FORMAT_DXT1, 0, 1, 255},
        {EnDdsImageFileWriter::STORED_DXT3, EnPixelFormat::FORMAT_DXT3, 0, 6, 0x88},
        {EnDdsImageFileWriter::STORED_DXT5, EnPixelFormat::FORMAT_DXT5, 0, 1, 0x80},
    };
    EnPointer<EnDevImageConverter> spConverter(new EnDevImageConverter);
    for (const auto& k : akCases) {
        EnPointer<EnPixelData> spImage(Solid(64, 64, k.uLevels, k.uFaces, auColour));
        const std::vector<u8> kFile = EnDdsImageFileWriter::Build(*spImage, k.uStored);
        ASSERT_FALSE(kFile.empty());
        EnPointer<EnPixelData> spRead(Read(kFile));
        ASSERT_TRUE(spRead) << k.uStored;
        EXPECT_EQ(spRead->GetPixelFormat().m_eFormat, k.eFormat);
        EXPECT_EQ(spRead->GetNumMipmapLevels(), k.uLevels ? k.uLevels : 7u);
        EXPECT_EQ(spRead->GetNumFaces(), k.uFaces);
        EXPECT_EQ(spRead->GetWidth(0), 64u);
        EnPointer<EnPixelData> spRgba(spConverter->ConvertPixelData(*spRead, EnPixelFormat::RGBA32, nullptr, false));
        ASSERT_TRUE(spRgba);
        const u32 uLast = spRgba->GetNumMipmapLevels() - 1;
        for (const u8* p : {spRgba->GetPixels(0, 0), spRgba->GetPixels(uLast, k.uFaces - 1)}) {
            for (u32 c = 0; c < 3; ++c)
                EXPECT_NEAR(p[c], auColour[c], 8) << k.uStored << " channel " << c;
            // DXT3 keeps the alpha's top nibble, which the decoder widens by 17.
            EXPECT_EQ(p[3], k.uAlpha) << k.uStored;
        }
    }
}

TEST_F(EnDdsImageFileWriterTest, UncompressedKeepsEveryTexelAndBadInputIsRefused)
{
    EnPointer<EnPixelData> spImage(new EnPixelData(4, 2, EnPixelFormat::RGBA32, 0, 1));
    for (u32 i = 0; i < spImage->GetFaceSize(); ++i)
        spImage->GetPixels(0)[i] = u8(i * 7);
    const std::vector<u8> kFile = EnDdsImageFileWriter::Build(*spImage, EnDdsImageFileWriter::STORED_BGRA32);
    EnPointer<EnPixelData> spRead(Read(kFile));
    ASSERT_TRUE(spRead);
    EXPECT_EQ(spRead->GetPixelFormat(), EnPixelFormat::RGBA32);
    ASSERT_EQ(spRead->GetNumMipmapLevels(), 3u);
    EXPECT_EQ(0, std::memcmp(spRead->GetStorageBlock(), spImage->GetStorageBlock(), spImage->GetFaceSize()));

    EnPointer<EnPixelData> spRgb(new EnPixelData(4, 4, EnPixelFormat::RGB24, 1, 1));
    EXPECT_TRUE(EnDdsImageFileWriter::Build(*spRgb, EnDdsImageFileWriter::STORED_DXT1).empty());
    EXPECT_TRUE(EnDdsImageFileWriter::Build(*spImage, 9).empty());
}
} // namespace EnDdsWriterTest
