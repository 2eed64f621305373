// EnMorphData tests: targets of files with names by table and inline with legacy weights, the flag byte, viewer
// lines, equality of counts and flag, and counts the file cannot hold.
#include "engine/animation/EnAnimationSDM.h"
#include "engine/animation/EnMorphData.h"
#include "tests/EnLegacyGeometryFixtures.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class EnMorphDataTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

// Two targets of two vertices: target t's vertex v is (t, v, 0.5); names by table index or inline.
std::vector<u8> MorphFile(u32 uVersion, u8 uFlag, u32 uTargets = 2)
{
    EnEsfBuilder b;
    b.U32(uTargets).U32(2).U8(uFlag);
    const bool bTable = uVersion > 0x14010000;
    const bool bWeights = uVersion >= 0x0A010068 && uVersion < 0x14010003;
    for (u32 t = 0; t < 2; ++t) {
        if (bTable)
            b.U32(t);
        else
            b.Sized(t ? "Smile" : "Blink");
        if (bWeights)
            b.F32(0.25f * f32(t + 1));
        for (u32 v = 0; v < 2; ++v)
            b.F32(f32(t)).F32(f32(v)).F32(0.5f);
    }
    return EnLegacyFixtures::File(uVersion, {{"EnMorphData", b.m_kBytes}}, {"Blink", "Smile"});
}
} // namespace

TEST_F(EnMorphDataTest, TargetsLoadWithNamesVerticesAndLegacyWeights)
{
    struct Row
    {
        u32 uVersion;
        f32 fWeight1; // the second target's legacy weight (0 where the file has none)
    };
    const Row ROWS[] = {{0x14060000, 0.0f}, {0x14010003, 0.0f}, {0x14000005, 0.5f}, {0x0A010072, 0.5f}};
    for (const Row& r : ROWS) {
        SCOPED_TRACE(r.uVersion);
        const std::vector<u8> kFile = MorphFile(r.uVersion, 1);
        if (r.uVersion == 0x14060000)
            EnWriteFuzzSeed("morph-data-two-targets", kFile);
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
        auto* pk = EnDynamicCast<EnMorphData>(kStream.GetObjectAt(0));
        ASSERT_NE(pk, nullptr);
        ASSERT_EQ(pk->GetNumTargets(), 2u);
        EXPECT_EQ(pk->GetNumVertsPerTarget(), 2u);
        EXPECT_TRUE(pk->GetTargetFlag());
        EXPECT_STREQ(pk->GetTarget(0)->m_kName.GetString(), "Blink");
        EXPECT_STREQ(pk->GetTarget(1)->m_kName.GetString(), "Smile");
        EXPECT_EQ(pk->GetTarget(1)->m_fLegacyWeight, r.fWeight1);
        EXPECT_EQ(pk->GetTarget(1)->m_kVertices[1], EnPoint3(1.0f, 1.0f, 0.5f));
        EXPECT_EQ(pk->GetTarget(2), nullptr);
        for (const char* pc : {"--- EnMorphData ---", "m_uiNumTargets = 2", "m_uiNumVertsPerTarget = 2",
                               "--- MorphTargets ---", "m_pcName = Smile"})
            EXPECT_TRUE(EnHasViewerLine(pk, pc)) << pc;
    }

    // Only a byte of 1 sets the flag; equality compares counts and flag.
    EnStream kTwo, kOne;
    ASSERT_TRUE(EnLoadObjects(kTwo, MorphFile(0x14060000, 2)));
    ASSERT_TRUE(EnLoadObjects(kOne, MorphFile(0x14060000, 1)));
    auto* pkTwo = EnDynamicCast<EnMorphData>(kTwo.GetObjectAt(0));
    auto* pkOne = EnDynamicCast<EnMorphData>(kOne.GetObjectAt(0));
    ASSERT_TRUE(pkTwo && pkOne);
    EXPECT_FALSE(pkTwo->GetTargetFlag());
    EXPECT_FALSE(pkOne->IsEqual(pkTwo));
    pkTwo->SetTargetFlag(true);
    EXPECT_TRUE(pkOne->IsEqual(pkTwo));
    // A key data object is never copied by cloning.
    EnCloningProcess kProcess;
    EXPECT_EQ(pkOne->CreateClone(kProcess), pkOne);
}

TEST_F(EnMorphDataTest, ATargetCountTheFileCannotHoldFailsTheLoad)
{
    EXPECT_NE(EnLoadError(MorphFile(0x14060000, 1, 0x10000000)), 0u);
    const std::vector<u8> kFile = MorphFile(0x14060000, 1);
    for (size_t n = 0; n + 1 < kFile.size(); n += 5)
        EXPECT_NE(EnLoadError(std::vector<u8>(kFile.begin(), kFile.begin() + std::ptrdiff_t(n))), 0u) << n;
}
