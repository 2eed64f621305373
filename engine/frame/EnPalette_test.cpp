// EnPalette tests: equality over flag and entries, assignment resizing, the process-wide list, the scene-file record
// (a round trip, an empty palette that still reaches the renderer, a damaged count).
#include "engine/frame/EnPalette.h"

#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "engine/frame/EnSourceTexture.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
class EnPaletteTest : public testing::Test
{
protected:
    void SetUp() override { EnFrameSDM::Init(); }

    EnTestEngineScope m_kEngine;
};

const u8 kEntries[8] = {1, 2, 3, 4, 5, 6, 7, 8};

TEST_F(EnPaletteTest, EqualityNeedsFlagCountAndEveryEntry)
{
    EnPointer<EnPalette> spA(new EnPalette(false, 2, kEntries));
    EnPointer<EnPalette> spSame(new EnPalette(false, 2, kEntries));
    EnPointer<EnPalette> spAlpha(new EnPalette(true, 2, kEntries));
    u8 auLast[8] = {1, 2, 3, 4, 5, 6, 7, 9};
    EnPointer<EnPalette> spLast(new EnPalette(false, 2, auLast));
    EnPointer<EnPalette> spShort(new EnPalette(false, 1, kEntries));
    EXPECT_TRUE(spA->IsEqual(spSame));
    EXPECT_FALSE(spA->IsEqual(spAlpha));
    EXPECT_FALSE(spA->IsEqual(spLast));
    EXPECT_FALSE(spA->IsEqual(spShort));
}

TEST_F(EnPaletteTest, AssignmentResizesOnlyForAnotherCount)
{
    EnPointer<EnPalette> spA(new EnPalette(true, 2, kEntries));
    EnPointer<EnPalette> spB(new EnPalette(false, 1, kEntries + 4));
    spB->MarkAsChanged();
    *spB = *spA;
    EXPECT_EQ(spB->GetNumEntries(), 2u);
    EXPECT_TRUE(spB->GetHasAlpha());
    EXPECT_EQ(spB->GetRevisionID(), 1u);
    EXPECT_TRUE(spB->IsEqual(spA));
    u8* puKept = spB->GetEntries();
    *spB = *spA;
    EXPECT_EQ(spB->GetEntries(), puKept);
}

TEST_F(EnPaletteTest, ListKeepsOrderAndEmptiesWhenTheLastGoes)
{
    EnPalette* pkBefore = EnPalette::GetListTail();
    {
        EnPointer<EnPalette> spA(new EnPalette);
        EnPointer<EnPalette> spB(new EnPalette);
        EXPECT_EQ(EnPalette::GetListTail(), spB.Get());
        EXPECT_EQ(spA->GetListNext(), spB.Get());
        spA = nullptr;
        EXPECT_EQ(EnPalette::GetListTail(), spB.Get());
    }
    EXPECT_EQ(EnPalette::GetListTail(), pkBefore);
    if (!pkBefore) {
        EXPECT_EQ(EnPalette::GetListHead(), nullptr);
    }
}

TEST_F(EnPaletteTest, RecordRoundTripsAndEmptyPaletteReachesTheRenderer)
{
    EnPointer<EnRecordingRenderer> spRenderer(new EnRecordingRenderer(8, 8));
    EnPointer<EnPalette> spFull(new EnPalette(true, 2, kEntries));
    EXPECT_EQ(spRenderer->GetPaletteDataCalls(), 1u);
    EnPointer<EnPalette> spEmpty(new EnPalette(false, 0, nullptr));
    const std::vector<u8> kFile = EnSaveObjects({spFull, spEmpty});
    ASSERT_FALSE(kFile.empty());
    EXPECT_TRUE(EnContainsBytes(kFile, EnBytes().Put(u8(1)).Put(u32(2)).Put(u32(0x04030201)).Put(u32(0x08070605))));

    const u32 uCallsBefore = spRenderer->GetPaletteDataCalls();
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile));
    ASSERT_EQ(kStream.GetObjectCount(), 2u);
    EXPECT_TRUE(spFull->IsEqual(kStream.GetObjectAt(0)));
    auto* pkEmpty = EnDynamicCast<EnPalette>(kStream.GetObjectAt(1));
    ASSERT_TRUE(pkEmpty);
    EXPECT_EQ(pkEmpty->GetNumEntries(), 0u);
    EXPECT_EQ(pkEmpty->GetEntries(), nullptr);
    EXPECT_EQ(spRenderer->GetPaletteDataCalls(), uCallsBefore + 2);
    EXPECT_EQ(spRenderer->GetLastPalette(), pkEmpty);
}

TEST_F(EnPaletteTest, DamagedCountIsRefused)
{
    EnPointer<EnPalette> spFull(new EnPalette(true, 2, kEntries));
    std::vector<u8> kFile = EnSaveObjects({spFull});
    const EnBytes kCount = EnBytes().Put(u8(1)).Put(u32(2));
    auto it = std::search(kFile.begin(), kFile.end(), kCount.m_k.begin(), kCount.m_k.end());
    ASSERT_NE(it, kFile.end());
    it[1] = 0xFF;
    it[4] = 0x7F; // a count far beyond the bytes left
    EXPECT_NE(EnLoadError(kFile), 0u);
}
} // namespace
