// EnPixelData tests: the level chain and its sizes, copies, the byte-order swap, the scene-file record of a cube with
// its round trip and damaged level tables, and a source texture that keeps its linked pixel data.
#include "engine/frame/EnPixelData.h"

#include "engine/frame/EnSourceTexture.h"
#include "tests/EnEsfBuilder.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
class EnPixelDataTest : public testing::Test
{
protected:
    void SetUp() override { EnFrameSDM::Init(); }

    EnTestEngineScope m_kEngine;
};

EnPixelFormat Rgba32()
{
    EnPixelFormat kFormat;
    kFormat.FromChannelMasks(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
    return kFormat;
}

// Overwrites the first run of the expected bytes in the file with the replacement; false when it is absent.
bool Patch(std::vector<u8>& kFile, const EnBytes& kRun, const EnBytes& kReplacement)
{
    auto it = std::search(kFile.begin(), kFile.end(), kRun.m_k.begin(), kRun.m_k.end());
    if (it == kFile.end())
        return false;
    std::copy(kReplacement.m_k.begin(), kReplacement.m_k.end(), it);
    return true;
}
} // namespace

TEST_F(EnPixelDataTest, AFullChainHalvesEachLevelDownToOnePixel)
{
    EnPointer<EnPixelData> spData(new EnPixelData(5, 3, Rgba32(), 0, 1));
    ASSERT_EQ(spData->GetNumMipmapLevels(), 3u);
    const u32 auWidths[] = {5, 2, 1};
    const u32 auHeights[] = {3, 1, 1};
    const u32 auSizes[] = {60, 8, 4};
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(spData->GetWidth(i), auWidths[i]) << i;
        EXPECT_EQ(spData->GetHeight(i), auHeights[i]) << i;
        EXPECT_EQ(spData->GetSizeInBytes(i), auSizes[i]) << i;
    }
    EXPECT_EQ(spData->GetFaceSize(), 72u);
    EXPECT_EQ(spData->GetBytesPerPixel(), 4u);
    EXPECT_EQ(spData->GetRevisionID(), 1u);
    EXPECT_EQ(spData->GetPixels(1, 0), spData->GetPixels(0, 0) + 60);
    EXPECT_EQ(spData->GetPixels(3, 0), nullptr);

    // DXT1 blocks of 8 bytes per 4 x 4 pixels, rounded up; the copy holds the same bytes.
    EnPixelFormat kDxt1;
    kDxt1.m_eFormat = EnPixelFormat::FORMAT_DXT1;
    EnPointer<EnPixelData> spBlocks(new EnPixelData(6, 4, kDxt1, 2, 1));
    EXPECT_EQ(spBlocks->GetSizeInBytes(0), 16u);
    EXPECT_EQ(spBlocks->GetSizeInBytes(1), 8u);
    EXPECT_EQ(spBlocks->GetBytesPerPixel(), 0u);
    std::fill(spBlocks->GetPixels(), spBlocks->GetPixels() + spBlocks->GetFaceSize(), u8(0x5A));
    EnPointer<EnPixelData> spCopy(new EnPixelData(*spBlocks));
    EXPECT_NE(spCopy->GetPixels(), spBlocks->GetPixels());
    EXPECT_TRUE(spCopy->IsEqual(spBlocks));
}

TEST_F(EnPixelDataTest, SwappingTheByteOrderNeedsEqualComponentWidths)
{
    EnPointer<EnPixelData> spData(new EnPixelData(1, 1, Rgba32(), 1, 1));
    const u8 auPixel[] = {1, 2, 3, 4};
    std::copy(auPixel, auPixel + 4, spData->GetPixels());
    // Four 8-bit components: no element width to swap.
    EXPECT_FALSE(spData->SwapEndianness());
    EXPECT_EQ(spData->GetPixels()[0], 1);

    EnPixelFormat kWide(EnPixelFormat::FORMAT_RGB, EnPixelFormat::COMP_RED, EnPixelFormat::REP_NORM_INT, 32);
    EnPointer<EnPixelData> spWide(new EnPixelData(1, 1, kWide, 1, 1));
    std::copy(auPixel, auPixel + 4, spWide->GetPixels());
    const u8 uFlags = spWide->GetPixelFormat().m_uFlags;
    EXPECT_TRUE(spWide->SwapEndianness());
    EXPECT_EQ(spWide->GetPixels()[0], 4);
    EXPECT_EQ(spWide->GetPixels()[3], 1);
    EXPECT_EQ(spWide->GetPixelFormat().m_uFlags, uFlags ^ 1);
}

TEST_F(EnPixelDataTest, ACubeTravelsWholeAndDamagedTablesAreRefused)
{
    EnPointer<EnPixelData> spCube(new EnPixelData(5, 3, Rgba32(), 0, 6));
    for (u32 i = 0; i < spCube->GetTotalSize(); ++i)
        spCube->GetPixels()[i] = u8(i * 7);
    const std::vector<u8> kFile = EnSaveObjects({spCube});
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    EnPixelData* pkLoaded = EnDynamicCast<EnPixelData>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkLoaded);
    EXPECT_EQ(pkLoaded->GetNumFaces(), 6u);
    EXPECT_EQ(pkLoaded->GetTotalSize(), 6u * 72u);
    EXPECT_TRUE(pkLoaded->IsEqual(spCube));
    EXPECT_TRUE(EnHasViewerLine(pkLoaded, "TotalSizeInBytes = 432"));

    // Levels, bytes per pixel, then width, height and offset of each level; the face size and the face count.
    const EnBytes kLevels = EnBytes().Put(u32(3)).Put(u32(4)).Put(u32(5)).Put(u32(3));
    const EnBytes kSecond = EnBytes().Put(u32(2)).Put(u32(1)).Put(u32(60));
    const EnBytes kFaces = EnBytes().Put(u32(72)).Put(u32(6));
    const struct
    {
        const EnBytes* m_pkRun;
        EnBytes m_kReplacement;
        const char* m_pcReason;
    } akCases[] = {
        {&kLevels, EnBytes().Put(u32(17)).Put(u32(4)).Put(u32(5)).Put(u32(3)), "mipmap levels"},
        {&kSecond, EnBytes().Put(u32(2)).Put(u32(1)).Put(u32(1000)), "offset beyond the face size"},
        {&kFaces, EnBytes().Put(u32(72)).Put(u32(7)), "face count"},
        {&kFaces, EnBytes().Put(u32(72)).Put(u32(2)), "face count"},
        {&kSecond, EnBytes().Put(u32(0)).Put(u32(1)).Put(u32(60)), "level size"},
        {&kSecond, EnBytes().Put(u32(2)).Put(u32(65536)).Put(u32(60)), "level size"},
        {&kFaces, EnBytes().Put(u32(0xFFFFFF00)).Put(u32(6)), "pixel data bytes"},
        {&kSecond, EnBytes().Put(u32(3)).Put(u32(1)).Put(u32(60)), "does not halve"},
        {&kSecond, EnBytes().Put(u32(2)).Put(u32(2)).Put(u32(60)), "does not halve"},
        // The second level's 8 bytes would start 2 bytes before the third level.
        {&kSecond, EnBytes().Put(u32(2)).Put(u32(1)).Put(u32(66)), "larger than its bytes"},
    };
    for (const auto& kCase : akCases) {
        std::vector<u8> kDamaged = kFile;
        ASSERT_TRUE(Patch(kDamaged, *kCase.m_pkRun, kCase.m_kReplacement)) << kCase.m_pcReason;
        std::string kReason;
        EXPECT_NE(EnLoadError(kDamaged, &kReason), 0u) << kCase.m_pcReason;
        EXPECT_NE(kReason.find(kCase.m_pcReason), std::string::npos) << kReason;
    }
}

TEST_F(EnPixelDataTest, ASourceTextureKeepsItsLinkedPixelData)
{
    EnPointer<EnSourceTexture> spTexture(EnSourceTexture::Create("crest.dds", EnTexture::FormatPreferences()));
    EnPointer<EnPixelData> spPixels(new EnPixelData(2, 2, Rgba32(), 1, 1));
    std::fill(spPixels->GetPixels(), spPixels->GetPixels() + 16, u8(9));
    spTexture->SetLinkedData(spPixels, false);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({spTexture}))) << kStream.GetLastErrorMessage();
    EnSourceTexture* pkLoaded = EnDynamicCast<EnSourceTexture>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkLoaded);
    EXPECT_FALSE(pkLoaded->GetPersistent());
    EnPixelData* pkPixels = EnDynamicCast<EnPixelData>(pkLoaded->GetLinkedData());
    ASSERT_TRUE(pkPixels);
    EXPECT_TRUE(pkPixels->IsEqual(spPixels));
}

TEST_F(EnPixelDataTest, TheStorageBlockHoldsTheFacesThenTheThreeTables)
{
    EnPixelFormat k16(EnPixelFormat::FORMAT_RGB, EnPixelFormat::COMP_RED, EnPixelFormat::REP_NORM_INT, 16);
    struct Row
    {
        u32 m_uWidth, m_uHeight, m_uLevels, m_uFaces;
        EnPixelFormat m_kFormat;
        u32 m_uFaceSize, m_uWidths, m_uHeights, m_uOffsets;
    };
    const Row rows[] = {
        {5, 3, 0, 1, Rgba32(), 72, 72, 84, 96},
        {1, 1, 1, 6, k16, 2, 24, 28, 32},
    };
    for (const Row& row : rows) {
        EnPointer<EnPixelData> sp(new EnPixelData(row.m_uWidth, row.m_uHeight, row.m_kFormat, row.m_uLevels,
                                                  row.m_uFaces));
        const u8* block = sp->GetStorageBlock();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(sp->GetFaceSize(), row.m_uFaceSize);
        EXPECT_EQ(reinterpret_cast<const u8*>(sp->GetWidthTable()) - block, row.m_uWidths);
        EXPECT_EQ(reinterpret_cast<const u8*>(sp->GetHeightTable()) - block, row.m_uHeights);
        EXPECT_EQ(reinterpret_cast<const u8*>(sp->GetOffsetTable()) - block, row.m_uOffsets);
        for (u32 f = 0; f < row.m_uFaces; ++f)
            EXPECT_EQ(sp->GetPixels(0, f) - block, f * row.m_uFaceSize);
        EXPECT_EQ(sp->GetOffsetTable()[sp->GetNumMipmapLevels()], row.m_uFaceSize);
        sp->FreeStorage();
        sp->FreeStorage();
        EXPECT_EQ(sp->GetStorageBlock(), nullptr);
        EXPECT_EQ(sp->GetWidthTable(), nullptr);
        EXPECT_EQ(sp->GetHeightTable(), nullptr);
        EXPECT_EQ(sp->GetOffsetTable(), nullptr);
    }
}

TEST_F(EnPixelDataTest, LevelSizesOfSmallAndBlockCompressedFormats)
{
    const struct
    {
        const EnPixelFormat* m_pkFormat;
        u32 m_uSide;
        u32 m_uSize;
    } rows[] = {
        {&EnPixelFormat::PAL4, 1, 0}, {&EnPixelFormat::PAL4, 4, 8}, {&EnPixelFormat::DXT1, 6, 32},
        {&EnPixelFormat::DXT5, 6, 64}, {&EnPixelFormat::DXT3, 1, 16}, {&EnPixelFormat::RGBA16F, 2, 32},
    };
    for (const auto& row : rows) {
        EnPointer<EnPixelData> sp(new EnPixelData(row.m_uSide, row.m_uSide, *row.m_pkFormat, 1, 1));
        EXPECT_EQ(sp->GetSizeInBytes(0), row.m_uSize) << row.m_uSide;
    }
}

TEST_F(EnPixelDataTest, SwappingAHalfFloatImageTwiceRestoresBytesAndFlag)
{
    EnPointer<EnPixelData> sp(new EnPixelData(3, 2, EnPixelFormat::RGBA16F, 0, 1));
    const u64 total = sp->GetTotalSize();
    for (u64 i = 0; i < total; ++i)
        sp->GetPixels()[i] = u8(i * 13 + 1);
    EnPointer<EnPixelData> original(new EnPixelData(*sp));
    ASSERT_TRUE(sp->SwapEndianness());
    EXPECT_EQ(sp->GetPixels()[0], original->GetPixels()[1]);
    EXPECT_FALSE(sp->IsEqual(original));
    ASSERT_TRUE(sp->SwapEndianness());
    EXPECT_TRUE(sp->IsEqual(original));
    EXPECT_TRUE(sp->GetPixelFormat().IsLittleEndian());
}

TEST_F(EnPixelDataTest, AFileOfTenThreeZeroFiveHasOneFace)
{
    EnEsfBuilder body;
    // The record form without the sRGB byte: kind, bits, hint, extra data, flags, tiling, four channels.
    body.U32(EnPixelFormat::FORMAT_RGBA).U8(32).U32(0xFFFFFFFF).U32(0).U8(1).U32(0);
    for (u32 c = 0; c < 4; ++c)
        body.U32(c).U32(EnPixelFormat::REP_NORM_INT).U8(8).U8(0);
    body.U32(0xFFFFFFFF).U32(1).U32(4).U32(1).U32(1).U32(0).U32(4);
    body.U8(1).U8(2).U8(3).U8(4);
    EnStream stream;
    ASSERT_TRUE(EnLoadObjects(stream, EnEsfBuilder::File(EnStreamVersion(10, 3, 0, 5), {{"EnPixelData", body.m_kBytes}})))
        << stream.GetLastErrorMessage();
    EnPixelData* loaded = EnDynamicCast<EnPixelData>(stream.GetObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetNumFaces(), 1u);
    EXPECT_EQ(loaded->GetPixels()[3], 4);
    EXPECT_TRUE(loaded->GetPixelFormat() == EnPixelFormat::RGBA32);
}
