// EnPersistentSrcTextureRendererData tests: the pixel block's layout, the record's size, cube faces, old files
// without the second size, equality over the first face and damaged level tables.
#include "engine/main/EnPersistentSrcTextureRendererData.h"
#include "tests/EnLegacyGeometryFixtures.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
class EnPersistentSrcTextureRendererDataTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

// Levels of a square texture of the side, each a quarter of the one before, in one or more faces.
EnPersistentSrcTextureRendererData* MipChain(u32 uSide, u32 uLevels, u32 uFaces, u32 uBytesPerPixel)
{
    auto* pk = new EnPersistentSrcTextureRendererData;
    u32 uFaceSize = 0;
    for (u32 l = 0, s = uSide; l < uLevels; ++l, s = s > 1 ? s / 2 : 1)
        uFaceSize += s * s * uBytesPerPixel;
    pk->AllocateData(uLevels, uFaces, uFaceSize);
    pk->SetBytesPerPixel(uBytesPerPixel);
    u32 uOffset = 0;
    for (u32 l = 0, s = uSide; l < uLevels; ++l, s = s > 1 ? s / 2 : 1) {
        pk->GetWidths()[l] = pk->GetHeights()[l] = s;
        pk->GetOffsets()[l] = uOffset;
        uOffset += s * s * uBytesPerPixel;
    }
    pk->GetOffsets()[uLevels] = uFaceSize;
    pk->SetSecondSize(uFaceSize);
    for (u32 i = 0; i < uFaceSize * uFaces; ++i)
        pk->GetPixels()[i] = u8(i * 13);
    return pk;
}
} // namespace

TEST_F(EnPersistentSrcTextureRendererDataTest, BlockAndRecordSizes)
{
    EnPointer<EnPersistentSrcTextureRendererData> sp(MipChain(64, 7, 1, 4));
    EXPECT_EQ(sp->GetFaceSize(), 21844u);
    EXPECT_EQ(sp->GetAllocatedSize(), 21844u + 88u);
    // The object's record: pixel format, palette link, then 108 bytes of fields and the pixels.
    EnStream kSave;
    const std::vector<u8> kFile = EnSaveObjects({sp});
    EnBytes kFields;
    kFields.Put(u32(0xFFFFFFFF)).Put(u32(7)).Put(u32(4)).Put(u32(64)).Put(u32(64)).Put(u32(0));
    EXPECT_TRUE(EnContainsBytes(kFile, kFields));
    EnBytes kTail;
    kTail.Put(u32(21844)).Put(u32(21844)).Put(u32(1)).Put(u32(0)).Put(u8(0)).Put(u8(13));
    EXPECT_TRUE(EnContainsBytes(kFile, kTail));
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    EXPECT_TRUE(kStream.GetObjectAt(0)->IsEqual(sp));

    // Six faces of ten bytes: each face's share is rounded up to 12.
    EnPointer<EnPersistentSrcTextureRendererData> spCube(new EnPersistentSrcTextureRendererData);
    spCube->AllocateData(1, 6, 10);
    EXPECT_EQ(spCube->GetAllocatedSize(), 6u * 12 + 12 + 4);
}

TEST_F(EnPersistentSrcTextureRendererDataTest, OldFilesAndEquality)
{
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnLegacyFixtures::TextureData20_1_0_3())) << kStream.GetLastErrorMessage();
    auto* pk = EnDynamicCast<EnPersistentSrcTextureRendererData>(kStream.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->GetSecondSize(), 16u);
    EXPECT_EQ(pk->GetFaceSize(), 16u);
    EXPECT_EQ(pk->GetPixels()[15], 15);
    EXPECT_TRUE(EnHasViewerLine(pk, "TargetPlatform = EN_DX9"));
    EnStream kAgain;
    ASSERT_TRUE(EnLoadObjects(kAgain, EnSaveObjects({pk})));
    EXPECT_TRUE(kAgain.GetObjectAt(0)->IsEqual(pk));

    // Only the first face is compared.
    EnPointer<EnPersistentSrcTextureRendererData> spA(MipChain(2, 1, 2, 1));
    EnPointer<EnPersistentSrcTextureRendererData> spB(MipChain(2, 1, 2, 1));
    spB->GetPixels()[5] ^= 0xFF;
    EXPECT_TRUE(spA->IsEqual(spB));
    spB->GetPixels()[1] ^= 0xFF;
    EXPECT_FALSE(spA->IsEqual(spB));
    // A record of levels but no faces holds no pixels: its face size is compared, nothing is read beyond its tables.
    EnPointer<EnPersistentSrcTextureRendererData> spNoFaces(MipChain(64, 7, 0, 4));
    EnPointer<EnPersistentSrcTextureRendererData> spNoFacesToo(MipChain(64, 7, 0, 4));
    EXPECT_TRUE(spNoFaces->IsEqual(spNoFacesToo));
    EXPECT_TRUE(spNoFaces->IsEqual(spNoFaces));
    spNoFacesToo->GetOffsets()[7] = 4;
    EXPECT_FALSE(spNoFaces->IsEqual(spNoFacesToo));
    spA->SetTargetPlatform(9);
    EXPECT_TRUE(EnHasViewerLine(spA, "TargetPlatform = UNKNOWN!"));
}

TEST_F(EnPersistentSrcTextureRendererDataTest, DamagedLevelTablesFail)
{
    const std::vector<u8> kGood = EnLegacyFixtures::TextureData20_1_0_3();
    // Two levels, 4 by 4 at 0 and 2 by 2 at 64, in 80 bytes.
    EnPointer<EnPersistentSrcTextureRendererData> spChain(MipChain(4, 2, 1, 4));
    const std::vector<u8> kChain = EnSaveObjects({spChain});
    struct Case
    {
        const char* pcWhat;
        const std::vector<u8>* pkFile;
        EnBytes kFrom, kTo;
    };
    // The level count (1) and the level offset (0) of the fixture's record; the chain's first level.
    const Case CASES[] = {
        {"more levels than the data holds", &kGood, EnBytes().Put(u32(1)).Put(u32(4)).Put(u32(2)),
         EnBytes().Put(u32(0x00100000)).Put(u32(4)).Put(u32(2))},
        {"offset beyond the face size", &kGood, EnBytes().Put(u32(2)).Put(u32(2)).Put(u32(0)).Put(u32(16)),
         EnBytes().Put(u32(2)).Put(u32(2)).Put(u32(17)).Put(u32(16))},
        {"offset below the one before", &kChain, EnBytes().Put(u32(4)).Put(u32(4)).Put(u32(0)).Put(u32(2)),
         EnBytes().Put(u32(4)).Put(u32(4)).Put(u32(70)).Put(u32(2))},
    };
    for (const Case& c : CASES) {
        std::vector<u8> k = *c.pkFile;
        auto it = std::search(k.begin(), k.end(), c.kFrom.m_k.begin(), c.kFrom.m_k.end());
        ASSERT_NE(it, k.end()) << c.pcWhat;
        std::copy(c.kTo.m_k.begin(), c.kTo.m_k.end(), it);
        std::string kReason;
        EXPECT_EQ(EnLoadError(k, &kReason), u32(EnStream::ERROR_DAMAGED)) << c.pcWhat << ": " << kReason;
    }
}

TEST_F(EnPersistentSrcTextureRendererDataTest, PaletteLinkToItselfIsDropped)
{
    EnPointer<EnPersistentSrcTextureRendererData> sp(MipChain(4, 1, 1, 4));
    std::vector<u8> k = EnSaveObjects({sp});
    // The palette link (null) followed by the level count and bytes per pixel: point it at object 0, itself.
    const EnBytes kFrom = EnBytes().Put(u32(0xFFFFFFFF)).Put(u32(1)).Put(u32(4));
    auto it = std::search(k.begin(), k.end(), kFrom.m_k.begin(), kFrom.m_k.end());
    ASSERT_NE(it, k.end());
    const EnBytes kTo = EnBytes().Put(u32(0));
    std::copy(kTo.m_k.begin(), kTo.m_k.end(), it);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, k)) << kStream.GetLastErrorMessage();
    auto* pk = EnDynamicCast<EnPersistentSrcTextureRendererData>(kStream.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->GetPalette(), nullptr);
    EXPECT_TRUE(pk->IsEqual(pk));
}
