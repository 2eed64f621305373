// ZrTextureUtils tests: the block fit and its mask, the source readers, the libsquish flags, the DDS header (its
// layout's masks) and writer, the replacement pictures and the pixel-data swap.
#include "render/baking/ZrTextureUtils.h"

#include "app/ZrTexture.h"
#include "app/ZrTextureManager.h"
#include "engine/frame/EnDdsImageFileReader.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnDxtBlockDecoder.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnMemoryByteStream.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>
#include <squish.h>

#include <cstring>
#include <vector>

namespace
{
struct BlockCall
{
    std::vector<u8> m_kRgba;
    int m_iMask;
    int m_iFlags;
};
std::vector<BlockCall>* s_pCalls = nullptr;

void RecordBlock(const u8* rgba, int mask, void* block, int flags)
{
    s_pCalls->push_back({std::vector<u8>(rgba, rgba + 64), mask, flags});
    std::memset(block, 0, (flags & 1) ? 8 : 16);
}

u32 Word(const std::vector<u8>& bytes, u32 offset)
{
    u32 value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

class ZrTextureUtilsTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrTextureUtils::Create();
    }
    void TearDown() override
    {
        ZrTextureUtils::ms_pfnCompressBlock = m_pfnSaved;
        s_pCalls = nullptr;
        ZrTextureUtils::Destroy();
        ZrTempFolderFixture::TearDown();
    }
    void Record()
    {
        s_pCalls = &m_kCalls;
        ZrTextureUtils::ms_pfnCompressBlock = &RecordBlock;
    }
    // Pixel data of the format whose every pixel holds the bytes.
    static EnPointer<EnPixelData> Solid(u32 w, u32 h, const EnPixelFormat& format, std::vector<u8> pixel,
                                        u32 levels = 1, u32 faces = 1)
    {
        EnPointer<EnPixelData> data(new EnPixelData(w, h, format, levels, faces));
        u8* at = data->GetPixels(0, 0);
        for (u64 i = 0; i < data->GetTotalSize(); ++i)
            at[i] = pixel[i % pixel.size()];
        return data;
    }

    EnTestEngineScope m_kEngine;
    std::vector<BlockCall> m_kCalls;
    ZrTextureUtils::BlockCompressor m_pfnSaved = ZrTextureUtils::ms_pfnCompressBlock;
};
} // namespace

TEST_F(ZrTextureUtilsTest, ReplacementsAreSixteenSquareWithFiveLevelsOfTheirColour)
{
    const u8 expected[3][4] = {{255, 0, 0, 255}, {255, 255, 255, 0}, {178, 178, 255, 255}};
    for (u32 i = 0; i < 3; ++i) {
        EnPixelData* data = ZrTextureUtils::Get()->GetReplacementPixelData(i);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->GetWidth(0), 16u);
        EXPECT_EQ(data->GetHeight(0), 16u);
        EXPECT_EQ(data->GetNumMipmapLevels(), 5u);
        EXPECT_EQ(data->GetWidth(4), 1u);
        EXPECT_TRUE(data->GetPixelFormat() == EnPixelFormat::RGBA32);
        for (u32 l = 0; l < 5; ++l) {
            const u8* at = data->GetPixels(l, 0);
            for (u32 t = 0; t < data->GetWidth(l) * data->GetHeight(l); ++t)
                ASSERT_EQ(std::memcmp(at + 4 * t, expected[i], 4), 0) << i << " level " << l << " texel " << t;
        }
        EnPointer<EnSourceTexture> a(ZrTextureUtils::Get()->GetReplacementTexture(i));
        EnPointer<EnSourceTexture> b(ZrTextureUtils::Get()->GetReplacementTexture(i));
        ASSERT_TRUE(a && b);
        EXPECT_NE(a.Get(), b.Get());
        EXPECT_EQ(a->GetPixelData(), data);
    }
    EXPECT_EQ(ZrTextureUtils::Get()->GetReplacementTexture(3), nullptr);
}

TEST_F(ZrTextureUtilsTest, ATwoByTwoLevelIsOneBlockWithTwelvePixelsMaskedOut)
{
    Record();
    EnPointer<EnPixelData> source = Solid(2, 2, EnPixelFormat::RGBA32, {10, 20, 30, 40});
    EnPointer<EnPixelData> out = ZrTextureUtils::CompressPixelData(source, ZrTextureUtils::COMPRESS_DXT5, 0);
    ASSERT_TRUE(out);
    ASSERT_EQ(m_kCalls.size(), 1u);
    EXPECT_EQ(m_kCalls[0].m_iMask, 0x33); // pixels (0,0), (1,0), (0,1), (1,1)
    EXPECT_EQ(out->GetSizeInBytes(0), 16u);
    EXPECT_TRUE(out->GetPixelFormat() == EnPixelFormat::DXT5);
}

TEST_F(ZrTextureUtilsTest, SourceLayoutsReadTheirBytesInTheTablesOrder)
{
    struct Case
    {
        u8 m_uBits;
        u32 m_auMasks[4];
        std::vector<u8> m_kPixel;
        u8 m_auRgba[4];
    };
    const Case cases[] = {
        {32, {0xFF0000, 0xFF00, 0xFF, 0}, {1, 2, 3, 4}, {3, 2, 1, 255}},
        {24, {0xFF0000, 0xFF00, 0xFF, 0}, {1, 2, 3}, {1, 2, 3, 255}},
        {32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {1, 2, 3, 4}, {3, 2, 1, 4}},
        {24, {0xFF, 0xFF00, 0xFF0000, 0}, {1, 2, 3}, {3, 2, 1, 255}},
        {32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {32, {0xFF00, 0xFF0000, 0xFF000000, 0xFF}, {1, 2, 3, 4}, {2, 3, 4, 1}},
    };
    Record();
    for (const Case& c : cases) {
        m_kCalls.clear();
        EnPixelFormat format =
            EnPixelFormat::CreateFromMasks(c.m_uBits, c.m_auMasks[0], c.m_auMasks[1], c.m_auMasks[2], c.m_auMasks[3]);
        if (c.m_auMasks[3] == 0xFF) {
            // Masks put alpha last; alpha in the low byte needs its channels in pixel order.
            format = EnPixelFormat::RGBA32;
            const EnPixelFormat::Channel alpha = format.m_akChannels[3];
            for (u32 i = 3; i > 0; --i)
                format.m_akChannels[i] = format.m_akChannels[i - 1];
            format.m_akChannels[0] = alpha;
        }
        ASSERT_EQ(format.GetMask(EnPixelFormat::COMP_ALPHA), c.m_auMasks[3]);
        ASSERT_EQ(format.GetMask(EnPixelFormat::COMP_RED), c.m_auMasks[0]);
        EnPointer<EnPixelData> source = Solid(4, 4, format, c.m_kPixel);
        ASSERT_TRUE(ZrTextureUtils::CompressPixelData(source, ZrTextureUtils::COMPRESS_DXT1, 1))
            << std::hex << c.m_auMasks[0];
        ASSERT_EQ(m_kCalls.size(), 1u);
        EXPECT_EQ(m_kCalls[0].m_iMask, 0xFFFF);
        for (u32 t = 0; t < 16; ++t)
            ASSERT_EQ(std::memcmp(&m_kCalls[0].m_kRgba[4 * t], c.m_auRgba, 4), 0) << std::hex << c.m_auMasks[0];
    }
}

TEST_F(ZrTextureUtilsTest, AnUnsupportedLayoutLogsItsFourMasks)
{
    const EnPixelFormat format = EnPixelFormat::CreateFromMasks(16, 0xF800, 0x7E0, 0x1F, 0);
    EnPointer<EnPixelData> source = Solid(4, 4, format, {0, 0});
    EXPECT_FALSE(ZrTextureUtils::CompressPixelData(source, ZrTextureUtils::COMPRESS_DXT1, 0));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "CompressPixelData failed: unsupported input pixel format with "
                                           "R:0000F800 G:000007E0 B:0000001F A:00000000\n"),
              1);
    EXPECT_FALSE(ZrTextureUtils::CompressPixelData(nullptr, ZrTextureUtils::COMPRESS_DXT1, 0));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "ZrTextureUtils::CompressPixelData has NULL pPixelData\n"), 1);
}

TEST_F(ZrTextureUtilsTest, QualityPicksTheColourFit)
{
    EXPECT_EQ(ZrTextureUtils::GetSquishFlags(ZrTextureUtils::COMPRESS_DXT5, 2), 260);
    EXPECT_EQ(ZrTextureUtils::GetSquishFlags(ZrTextureUtils::COMPRESS_DXT1, 0), squish::kDxt1 | squish::kColourRangeFit);
    Record();
    EnPointer<EnPixelData> source = Solid(8, 4, EnPixelFormat::RGBA32, {1, 2, 3, 4});
    source->GetPixels(0, 0)[0] = 9; // the two blocks differ
    ASSERT_TRUE(ZrTextureUtils::CompressPixelData(source, ZrTextureUtils::COMPRESS_DXT5, 2));
    ASSERT_EQ(m_kCalls.size(), 2u);
    EXPECT_EQ(m_kCalls[0].m_iFlags, 260);
    EXPECT_EQ(m_kCalls[1].m_iFlags, 260);
}

// Blocks A A B A in a row: a block like the one before it takes that one's bytes without a fit, any other is fitted,
// and the bytes are the fit's own.
TEST_F(ZrTextureUtilsTest, ABlockLikeTheOneBeforeItTakesItsBytesWithoutAFit)
{
    EnPointer<EnPixelData> source = Solid(16, 4, EnPixelFormat::RGBA32, {200, 40, 10, 255});
    u8* at = source->GetPixels(0, 0);
    for (u32 y = 0; y < 4; ++y)
        for (u32 x = 8; x < 12; ++x)
            at[4 * (y * 16 + x) + 2] = 250;
    for (u32 quality = 0; quality < 3; ++quality) {
        SCOPED_TRACE(quality);
        EnPointer<EnPixelData> out = ZrTextureUtils::CompressPixelData(source, ZrTextureUtils::COMPRESS_DXT5, quality);
        ASSERT_TRUE(out);
        const u8* blocks = out->GetPixels(0, 0);
        for (u32 b = 0; b < 4; ++b) {
            u8 rgba[64];
            for (u32 t = 0; t < 16; ++t)
                std::memcpy(rgba + 4 * t, at + 4 * ((t / 4) * 16 + b * 4 + t % 4), 4);
            u8 fitted[16];
            squish::CompressMasked(rgba, 0xFFFF, fitted, ZrTextureUtils::GetSquishFlags(ZrTextureUtils::COMPRESS_DXT5,
                                                                                        quality));
            EXPECT_EQ(std::memcmp(blocks + 16 * b, fitted, 16), 0) << "block " << b;
        }
    }
    Record();
    ASSERT_TRUE(ZrTextureUtils::CompressPixelData(source, ZrTextureUtils::COMPRESS_DXT1, 0));
    ASSERT_EQ(m_kCalls.size(), 3u) << "A, B and A again";
    EXPECT_EQ(m_kCalls[1].m_kRgba[2], 250);
    EXPECT_EQ(m_kCalls[2].m_kRgba[2], 10);
}

// A level of one colour (a recorded bake) fits each block shape once, and every block holds the bytes its own fit
// gives: whole blocks, the right and bottom edges and the corner, on each level of a chain.
TEST_F(ZrTextureUtilsTest, ALevelOfOneColourFitsEachBlockShapeOnce)
{
    EnPointer<EnPixelData> source = Solid(10, 6, EnPixelFormat::BGRA32, {30, 160, 220, 128}, 2);
    for (ZrTextureUtils::ECompressFormat format : {ZrTextureUtils::COMPRESS_DXT1, ZrTextureUtils::COMPRESS_DXT5}) {
        SCOPED_TRACE(format);
        const int flags = ZrTextureUtils::GetSquishFlags(format, 2);
        const u32 blockBytes = format == ZrTextureUtils::COMPRESS_DXT1 ? 8 : 16;
        EnPointer<EnPixelData> out = ZrTextureUtils::CompressPixelData(source, format, 2);
        ASSERT_TRUE(out);
        for (u32 level = 0; level < 2; ++level) {
            const u32 w = source->GetWidth(level), h = source->GetHeight(level);
            const u8* blocks = out->GetPixels(level, 0);
            for (u32 by = 0; by < h; by += 4)
                for (u32 bx = 0; bx < w; bx += 4, blocks += blockBytes) {
                    u8 rgba[64] = {};
                    int mask = 0;
                    for (u32 t = 0; t < 16; ++t)
                        if (bx + t % 4 < w && by + t / 4 < h) {
                            const u8 pixel[4] = {220, 160, 30, 128};
                            std::memcpy(rgba + 4 * t, pixel, 4);
                            mask |= 1 << t;
                        }
                    u8 fitted[16];
                    squish::CompressMasked(rgba, mask, fitted, flags);
                    EXPECT_EQ(std::memcmp(blocks, fitted, blockBytes), 0) << "level " << level << " block " << bx
                                                                          << "," << by;
                }
        }
    }
    Record();
    ASSERT_TRUE(ZrTextureUtils::CompressPixelData(source, ZrTextureUtils::COMPRESS_DXT1, 0));
    ASSERT_EQ(m_kCalls.size(), 6u) << "four shapes of 10 x 6, two of 5 x 3";
    EXPECT_EQ(m_kCalls[0].m_iMask, 0xFFFF);
    EXPECT_EQ(m_kCalls[1].m_iMask, 0x3333) << "two columns at the right edge";
    EXPECT_EQ(m_kCalls[2].m_iMask, 0x00FF) << "two rows at the bottom";
    EXPECT_EQ(m_kCalls[3].m_iMask, 0x0033);
    EXPECT_EQ(m_kCalls[4].m_iMask, 0x0FFF);
    EXPECT_EQ(m_kCalls[5].m_iMask, 0x0111);
    EXPECT_EQ(m_kCalls[0].m_kRgba[0], 220);
    EXPECT_EQ(m_kCalls[0].m_kRgba[3], 128);
}

TEST_F(ZrTextureUtilsTest, CompressedLevelsDecodeToTheirColours)
{
    // Left half red, right half blue, 8 x 8 with its chain, through libsquish and back.
    EnPointer<EnPixelData> source(new EnPixelData(8, 8, EnPixelFormat::RGBA32, 4, 1));
    for (u32 l = 0; l < 4; ++l) {
        u8* at = source->GetPixels(l, 0);
        const u32 w = source->GetWidth(l), h = source->GetHeight(l);
        for (u32 y = 0; y < h; ++y)
            for (u32 x = 0; x < w; ++x) {
                const u8 texel[4] = {u8(x < w / 2 || w == 1 ? 255 : 0), 0, u8(x < w / 2 || w == 1 ? 0 : 255), 255};
                std::memcpy(at + 4 * (y * w + x), texel, 4);
            }
    }
    EnPointer<EnPixelData> out = ZrTextureUtils::CompressPixelData(source, ZrTextureUtils::COMPRESS_DXT1, 1);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->GetNumMipmapLevels(), 4u);
    EnDxtBlockDecoder decoder;
    EnPointer<EnPixelData> back(decoder.Decompress(*out));
    ASSERT_TRUE(back);
    const u8* level0 = back->GetPixels(0, 0);
    EXPECT_EQ(level0[4 * (3 * 8 + 1) + 0], 248); // red's top five bits
    EXPECT_EQ(level0[4 * (3 * 8 + 1) + 2], 0);
    EXPECT_EQ(level0[4 * (3 * 8 + 6) + 0], 0);
    EXPECT_EQ(level0[4 * (3 * 8 + 6) + 2], 248);
}

TEST_F(ZrTextureUtilsTest, DdsHeaderFollowsTheLayout)
{
    EnPointer<EnPixelData> cube = Solid(8, 8, EnPixelFormat::DXT1, {7}, 1, 6);
    const std::vector<u8> dds = ZrTextureUtils::BuildDds(*cube);
    ASSERT_EQ(dds.size(), 128u + 6 * 32);
    EXPECT_EQ(Word(dds, 0), 0x20534444u);
    EXPECT_EQ(Word(dds, 4), 124u);
    EXPECT_EQ(Word(dds, 8), 0x21007u);
    EXPECT_EQ(Word(dds, 12), 8u);
    EXPECT_EQ(Word(dds, 16), 8u);
    EXPECT_EQ(Word(dds, 28), 1u);
    EXPECT_EQ(Word(dds, 80), 4u);
    EXPECT_EQ(std::memcmp(&dds[84], "DXT1", 4), 0);
    EXPECT_EQ(Word(dds, 88), 0u);
    EXPECT_EQ(Word(dds, 108), 0x401008u);
    EXPECT_EQ(Word(dds, 112), 0xFE00u);

    EnPointer<EnPixelData> rgba = Solid(4, 2, EnPixelFormat::RGBA32, {1, 2, 3, 4}, 3, 1);
    const std::vector<u8> plain = ZrTextureUtils::BuildDds(*rgba);
    ASSERT_EQ(plain.size(), 128u + (8 + 2 + 1) * 4);
    EXPECT_EQ(Word(plain, 28), 3u);
    EXPECT_EQ(Word(plain, 80), 0x41u);
    EXPECT_EQ(Word(plain, 84), 0u);
    EXPECT_EQ(Word(plain, 88), 32u);
    EXPECT_EQ(Word(plain, 92), 0xFFu);
    EXPECT_EQ(Word(plain, 104), 0xFF000000u);
    EXPECT_EQ(Word(plain, 108), 0x401008u);
    EXPECT_EQ(Word(plain, 112), 0u);
}

// The written files are what every generator and bake leaves on disk: the engine's DDS reader takes them back in
// their format, size, levels and faces, with the colours written (blocks within 8 through the engine's decoder,
// which widens 5- and 6-bit endpoints without bit replication; uncompressed texels exactly).
TEST_F(ZrTextureUtilsTest, WrittenFilesReadBackThroughTheDdsReader)
{
    const std::vector<u8> colour = {0xF8, 0x40, 0x08, 0x80};
    const struct
    {
        ZrTextureUtils::ECompressFormat eFormat;
        u32 uRead;
        u32 uLevels, uFaces;
        u8 uAlpha; // what the decoder gives back
    } cases[] = {
        {ZrTextureUtils::COMPRESS_DXT1, EnPixelFormat::FORMAT_DXT1, 1, 1, 255},
        {ZrTextureUtils::COMPRESS_DXT1, EnPixelFormat::FORMAT_DXT1, 0, 1, 255},
        {ZrTextureUtils::COMPRESS_DXT3, EnPixelFormat::FORMAT_DXT3, 0, 6, 0x88},
        {ZrTextureUtils::COMPRESS_DXT5, EnPixelFormat::FORMAT_DXT5, 0, 1, 0x80},
        {ZrTextureUtils::COMPRESS_RGBA, EnPixelFormat::FORMAT_RGBA, 0, 6, 0x80},
    };
    EnDdsImageFileReader reader;
    EnPointer<EnDevImageConverter> converter(new EnDevImageConverter);
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "format " << k.eFormat << ", faces " << k.uFaces);
        EnPointer<EnPixelData> source = Solid(64, 64, EnPixelFormat::RGBA32, colour, k.uLevels, k.uFaces);
        EnPointer<EnPixelData> stored = ZrTextureUtils::CompressPixelData(source, k.eFormat, 0);
        ASSERT_TRUE(stored);
        ASSERT_TRUE(ZrTextureUtils::SaveTexture(ZrPath(u"written.dds"), stored));
        const std::string file = ReadFile(Work() / "written.dds");
        EnMemoryByteStream stream(reinterpret_cast<const u8*>(file.data()), u32(file.size()));
        EnPointer<EnPixelData> read(reader.ReadFile(stream, nullptr));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetPixelFormat().m_eFormat, k.uRead);
        EXPECT_EQ(read->GetNumMipmapLevels(), k.uLevels ? k.uLevels : 7u);
        EXPECT_EQ(read->GetNumFaces(), k.uFaces);
        EXPECT_EQ(read->GetWidth(0), 64u);
        if (k.eFormat == ZrTextureUtils::COMPRESS_RGBA) {
            ASSERT_EQ(read->GetTotalSize(), source->GetTotalSize());
            EXPECT_EQ(std::memcmp(read->GetStorageBlock(), source->GetStorageBlock(), source->GetTotalSize()), 0);
            continue;
        }
        EnPointer<EnPixelData> rgba(converter->ConvertPixelData(*read, EnPixelFormat::RGBA32, nullptr, false));
        ASSERT_TRUE(rgba);
        const u32 last = rgba->GetNumMipmapLevels() - 1;
        for (const u8* p : {rgba->GetPixels(0, 0), rgba->GetPixels(last, k.uFaces - 1)}) {
            for (u32 c = 0; c < 3; ++c)
                EXPECT_NEAR(p[c], colour[c], 8) << "channel " << c;
            // DXT3 keeps the alpha's top nibble, which the decoder widens by 17.
            EXPECT_EQ(p[3], k.uAlpha);
        }
    }
}

// An uncompressed file names its layout's masks, so a bake read back blue first keeps its red red.
TEST_F(ZrTextureUtilsTest, UncompressedFilesNameTheirLayoutsMasksAndReadBackInTheirColours)
{
    struct Row
    {
        const EnPixelFormat* m_pFormat;
        u32 m_uFlags;
        u32 m_auMasks[4];
        std::vector<u8> m_kPixel;
    };
    const Row rows[] = {
        {&EnPixelFormat::RGBA32, 0x41, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, {200, 100, 10, 128}},
        {&EnPixelFormat::BGRA32, 0x41, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {10, 100, 200, 128}},
        {&EnPixelFormat::RGB24, 0x40, {0xFF, 0xFF00, 0xFF0000, 0}, {200, 100, 10}},
        {&EnPixelFormat::BGR24, 0x40, {0xFF0000, 0xFF00, 0xFF, 0}, {10, 100, 200}},
    };
    EnDdsImageFileReader reader;
    EnPointer<EnDevImageConverter> converter(new EnDevImageConverter);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << u32(row.m_pFormat->m_uBitsPerPixel) << " bits, red mask "
                                        << row.m_auMasks[0]);
        EnPointer<EnPixelData> source = Solid(4, 4, *row.m_pFormat, row.m_kPixel, 0, 1);
        const std::vector<u8> dds = ZrTextureUtils::BuildDds(*source);
        ASSERT_EQ(dds.size(), 128u + source->GetTotalSize());
        EXPECT_EQ(Word(dds, 80), row.m_uFlags);
        EXPECT_EQ(Word(dds, 88), u32(row.m_pFormat->m_uBitsPerPixel));
        for (u32 c = 0; c < 4; ++c)
            EXPECT_EQ(Word(dds, 92 + 4 * c), row.m_auMasks[c]) << "channel " << c;
        EnMemoryByteStream stream(dds.data(), u32(dds.size()));
        EnPointer<EnPixelData> read(reader.ReadFile(stream, nullptr));
        ASSERT_TRUE(read);
        EnPointer<EnPixelData> rgba(converter->ConvertPixelData(*read, EnPixelFormat::RGBA32, nullptr, false));
        ASSERT_TRUE(rgba);
        EXPECT_EQ(read->GetNumMipmapLevels(), 3u);
        for (const u8* p : {rgba->GetPixels(0, 0), rgba->GetPixels(2, 0)}) {
            EXPECT_EQ(p[0], 200);
            EXPECT_EQ(p[1], 100);
            EXPECT_EQ(p[2], 10);
            EXPECT_EQ(p[3], row.m_uFlags == 0x41 ? 128 : 255);
        }
    }
}

TEST_F(ZrTextureUtilsTest, SaveTextureChoosesByExtensionIgnoringCase)
{
    EnPointer<EnPixelData> data = Solid(4, 4, EnPixelFormat::DXT5, {9});
    ASSERT_TRUE(ZrTextureUtils::SaveTexture(ZrPath(u"baked.DDS"), data));
    const std::string bytes = ReadFile(Work() / "baked.DDS");
    ASSERT_EQ(bytes.size(), 128u + 16);
    EXPECT_EQ(bytes.substr(84, 4), "DXT5");
    EXPECT_FALSE(std::filesystem::exists(Work() / "baked.DDS.tmp"));

    EXPECT_FALSE(ZrTextureUtils::SaveTexture(ZrPath(u"baked.png"), data));
    EXPECT_FALSE(std::filesystem::exists(Work() / "baked.png"));
    EXPECT_FALSE(ZrTextureUtils::SaveTexture(ZrPath(u"noextension"), data));
    EXPECT_FALSE(ZrTextureUtils::SaveTexture(ZrPath(u"missing/folder/x.dds"), data));
    EXPECT_FALSE(std::filesystem::exists(Work() / "missing"));
}

TEST_F(ZrTextureUtilsTest, SaveTextureWritesAnEngineSceneFile)
{
    EnPointer<EnPixelData> data = Solid(4, 4, EnPixelFormat::RGBA32, {1, 2, 3, 4});
    ASSERT_TRUE(ZrTextureUtils::SaveTexture(ZrPath(u"baked.esf"), data));
    const std::string bytes = ReadFile(Work() / "baked.esf");
    EXPECT_GT(bytes.size(), 64u);
    EXPECT_NE(bytes.find("EnPixelData"), std::string::npos);
}

TEST_F(ZrTextureUtilsTest, SetTexturePixelDataSwapsThePicture)
{
    EnPointer<EnSourceTexture> placeholder(ZrTextureUtils::Get()->GetReplacementTexture(1));
    ZrRefPtr<ZrTexture> texture = ZrTexture::FromEnTexture(placeholder, 64);
    ASSERT_TRUE(texture);
    EnPointer<EnPixelData> data = Solid(4, 4, EnPixelFormat::DXT1, {3});
    ZrTextureUtils::SetTexturePixelData(texture.Get(), data);
    EXPECT_EQ(placeholder->GetPixelData(), data.Get());
    EXPECT_EQ(EnSourceTexture::ms_kLock.GetDepth(), 0u);
    // The shared replacement stays as it was.
    EXPECT_EQ(ZrTextureUtils::Get()->GetReplacementPixelData(1)->GetWidth(0), 16u);
    ZrTextureUtils::SetTexturePixelData(nullptr, data);
    ZrTextureUtils::SetTexturePixelData(texture.Get(), nullptr);
    EXPECT_EQ(placeholder->GetPixelData(), data.Get());
}

TEST_F(ZrTextureUtilsTest, UncompressedTargetsReorderTheReadBackBytes)
{
    EnPointer<EnPixelData> bgra = Solid(4, 4, EnPixelFormat::BGRA32, {1, 2, 3, 4}, 3, 1);
    EnPointer<EnPixelData> rgba = ZrTextureUtils::CompressPixelData(bgra, ZrTextureUtils::COMPRESS_RGBA, 0);
    ASSERT_TRUE(rgba);
    EXPECT_TRUE(rgba->GetPixelFormat() == EnPixelFormat::RGBA32);
    EXPECT_EQ(rgba->GetNumMipmapLevels(), 3u);
    const u8 expected[4] = {3, 2, 1, 4};
    EXPECT_EQ(std::memcmp(rgba->GetPixels(2, 0), expected, 4), 0);
    EnPointer<EnPixelData> rgb = ZrTextureUtils::CompressPixelData(bgra, ZrTextureUtils::COMPRESS_RGB, 0);
    ASSERT_TRUE(rgb);
    EXPECT_TRUE(rgb->GetPixelFormat() == EnPixelFormat::RGB24);
    EXPECT_EQ(std::memcmp(rgb->GetPixels(0, 0) + 3 * 5, expected, 3), 0);
}
