// The volumes' stream form through a saved collision data: round trips of every class and the legacy sphere record.
#include "engine/collision/EnCollisionData.h"
#include "engine/main/EnNode.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace
{
class EnBoundingVolumeStreamTest : public ::testing::Test
{
protected:
    void SetUp() override { EnCollisionSDM::Init(); }

    // The model volume a node's collision data carries after the bytes load, or null.
    static std::unique_ptr<EnBoundingVolume> Loaded(const std::vector<u8>& kBytes)
    {
        EnStream kStream;
        if (!EnLoadObjects(kStream, kBytes) || kStream.GetObjectCount() == 0)
            return nullptr;
        EnCollisionData* pkData = EnCollisionData::Of(static_cast<EnAVObject*>(kStream.GetObjectAt(0)));
        return std::unique_ptr<EnBoundingVolume>(pkData ? pkData->ReleaseModelABV() : nullptr);
    }
    static std::vector<u8> Saved(EnBoundingVolume* pkVolume)
    {
        EnPointer<EnNode> spNode(new EnNode);
        (new EnCollisionData(spNode))->SetModelABV(pkVolume);
        return EnSaveObjects({spNode});
    }

    EnTestEngineScope m_kEngine;
};
} // namespace

TEST_F(EnBoundingVolumeStreamTest, EveryClassLoadsBackEqual)
{
    EnBoxBV* pkBox = new EnBoxBV;
    pkBox->m_kCenter = EnPoint3(1.5f, -2.0f, 0.25f);
    pkBox->m_afExtent[1] = 0.1f;
    EnCapsuleBV* pkCapsule = new EnCapsuleBV;
    pkCapsule->m_kAxis = EnPoint3(0.0f, 1.0f, 0.0f);
    pkCapsule->m_fExtent = 3.0f;
    pkCapsule->UpdateSegment();
    EnHalfSpaceBV* pkHalfSpace = new EnHalfSpaceBV;
    pkHalfSpace->m_kPlane = EnPlane(EnPoint3(0.0f, 2.0f, 0.0f), 4.0f);
    EnUnionBV* pkInner = new EnUnionBV;
    pkInner->AddBoundingVolume(new EnSphereBV(EnPoint3(7.0f, 8.0f, 9.0f), 0.5f));
    EnUnionBV* pkUnion = new EnUnionBV;
    pkUnion->AddBoundingVolume(new EnSphereBV(EnPoint3(1.0f, 2.0f, 3.0f), 4.0f));
    pkUnion->AddBoundingVolume(pkInner);
    pkUnion->AddBoundingVolume(pkCapsule->Clone());
    for (EnBoundingVolume* pk : std::initializer_list<EnBoundingVolume*>{
             new EnSphereBV(EnPoint3(1.0f, 2.0f, 3.0f), 4.0f), pkBox, pkCapsule, pkHalfSpace, pkUnion}) {
        std::unique_ptr<EnBoundingVolume> pkCopy(pk->Clone());
        const i32 iType = pk->Type();
        // A half-space's clone re-normalises; compare with the saved values instead.
        const std::vector<u8> kBytes = Saved(pk);
        EnWriteFuzzSeed(("volume_" + std::to_string(iType) + ".esf").c_str(), kBytes);
        std::unique_ptr<EnBoundingVolume> pkLoaded = Loaded(kBytes);
        ASSERT_TRUE(pkLoaded) << iType;
        if (iType == EnBoundingVolume::TYPE_HALFSPACE)
            EXPECT_EQ(static_cast<EnHalfSpaceBV*>(pkLoaded.get())->m_kPlane,
                      EnPlane(EnPoint3(0.0f, 2.0f, 0.0f), 4.0f))
                << "loading does not re-normalise";
        else
            EXPECT_TRUE(pkLoaded->IsEqual(pkCopy.get())) << iType;
    }
    // A default box saves 1, then centre, axes and extents.
    const std::vector<u8> kBytes = Saved(new EnBoxBV);
    EnBytes kRun;
    kRun.Put(i32(1));
    for (f32 f : {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f})
        kRun.Put(f);
    EXPECT_TRUE(EnContainsBytes(kBytes, kRun));
}

TEST_F(EnBoundingVolumeStreamTest, TheLegacyRecordLoadsAsASphereAndAnUnknownCodeAsNothing)
{
    // A union of one default box (72 bytes) is rewritten in place as a union of three records of the same length.
    EnUnionBV* pkUnion = new EnUnionBV;
    pkUnion->AddBoundingVolume(new EnBoxBV);
    std::vector<u8> kBytes = Saved(pkUnion);
    EnBytes kSaved;
    kSaved.Put(i32(4)).Put(u32(1)).Put(i32(1));
    auto kAt = std::search(kBytes.begin(), kBytes.end(), kSaved.m_k.begin(), kSaved.m_k.end());
    ASSERT_NE(kAt, kBytes.end());
    EnBytes kRewritten;
    kRewritten.Put(i32(4)).Put(u32(3));
    // The legacy record: three points and three floats; the first point is the centre, the third float the radius.
    kRewritten.Put(i32(3)).Put(11.0f).Put(22.0f).Put(33.0f);
    for (f32 f : {5.0f, 5.0f, 5.0f, 6.0f, 6.0f, 6.0f, 7.0f, 8.0f, 44.0f})
        kRewritten.Put(f);
    kRewritten.Put(i32(4)).Put(u32(0)); // an empty union
    kRewritten.Put(i32(6));             // an unknown code: nothing, after its four bytes
    ASSERT_EQ(kRewritten.m_k.size(), 72u);
    std::copy(kRewritten.m_k.begin(), kRewritten.m_k.end(), kAt);

    EnWriteFuzzSeed("volume_legacy_union.esf", kBytes);
    std::unique_ptr<EnBoundingVolume> pkLoaded = Loaded(kBytes);
    ASSERT_TRUE(pkLoaded);
    ASSERT_EQ(pkLoaded->Type(), EnBoundingVolume::TYPE_UNION);
    const EnUnionBV& kLoaded = static_cast<const EnUnionBV&>(*pkLoaded);
    ASSERT_EQ(kLoaded.GetSize(), 2u);
    EnSphereBV kExpected(EnPoint3(11.0f, 22.0f, 33.0f), 44.0f);
    EXPECT_TRUE(kLoaded.GetBoundingVolume(0)->IsEqual(&kExpected));
    EXPECT_EQ(kLoaded.GetBoundingVolume(1)->Type(), EnBoundingVolume::TYPE_UNION);
}

TEST_F(EnBoundingVolumeStreamTest, UnionsNestSixteenDeepAndNoDeeper)
{
    auto Nested = [](u32 uLevels) {
        EnBoundingVolume* pk = new EnSphereBV(EnPoint3(1.0f, 2.0f, 3.0f), 0.5f);
        for (u32 i = 0; i < uLevels; ++i) {
            EnUnionBV* pkUnion = new EnUnionBV;
            pkUnion->AddBoundingVolume(pk);
            pk = pkUnion;
        }
        return pk;
    };
    std::unique_ptr<EnBoundingVolume> pkLoaded = Loaded(Saved(Nested(16)));
    ASSERT_TRUE(pkLoaded);
    std::unique_ptr<EnBoundingVolume> pkExpected(Nested(16));
    EXPECT_TRUE(pkLoaded->IsEqual(pkExpected.get()));

    const std::vector<u8> kDeep = Saved(Nested(17));
    EnWriteFuzzSeed("volume_union_17_deep.esf", kDeep);
    EnStream kStream;
    EXPECT_FALSE(EnLoadObjects(kStream, kDeep));
    EXPECT_EQ(kStream.GetLastError(), u32(EnStream::ERROR_DAMAGED));
    EXPECT_NE(std::string(kStream.GetLastErrorMessage()).find("union nested deeper than 16 levels"),
              std::string::npos)
        << kStream.GetLastErrorMessage();

    // A child count the bytes left cannot hold fails the load instead of looping.
    EnUnionBV* pkUnion = new EnUnionBV;
    pkUnion->AddBoundingVolume(new EnSphereBV);
    std::vector<u8> kBytes = Saved(pkUnion);
    EnBytes kCount;
    kCount.Put(i32(4)).Put(u32(1)).Put(i32(0));
    auto kAt = std::search(kBytes.begin(), kBytes.end(), kCount.m_k.begin(), kCount.m_k.end());
    ASSERT_NE(kAt, kBytes.end());
    EnBytes kHuge;
    kHuge.Put(i32(4)).Put(u32(0x40000000));
    std::copy(kHuge.m_k.begin(), kHuge.m_k.end(), kAt);
    EnWriteFuzzSeed("volume_union_huge_count.esf", kBytes);
    EnStream kHugeStream;
    EXPECT_FALSE(EnLoadObjects(kHugeStream, kBytes));
    EXPECT_EQ(kHugeStream.GetLastError(), u32(EnStream::ERROR_DAMAGED));
}

TEST_F(EnBoundingVolumeStreamTest, ViewerStringsNameEachClassAndAUnionsChildren)
{
    EnUnionBV kUnion;
    kUnion.AddBoundingVolume(new EnSphereBV(EnPoint3(1.0f, 2.0f, 3.0f), 1.239f));
    kUnion.AddBoundingVolume(new EnBoxBV);
    kUnion.AddBoundingVolume(new EnCapsuleBV);
    kUnion.AddBoundingVolume(new EnHalfSpaceBV);
    EnViewerStringArray kStrings;
    kUnion.AddViewerStrings("Bound", kStrings);
    std::vector<std::string> kLines;
    for (u32 i = 0; i < kStrings.GetSize(); ++i)
        kLines.push_back(kStrings.GetAt(i));
    EnFreeViewerStrings(kStrings);
    const std::vector<std::string> kExpected = {
        "Bound = UNION_BV",           "   child 0 = SPHERE_BV", "     center = (1,2,3)",
        "     radius = 1.23",          "   child 1 = BOX_BV",    "   child 2 = CAPSULE_BV",
        "   child 3 = HALFSPACE_BV"};
    EXPECT_EQ(kLines, kExpected);
}

TEST_F(EnBoundingVolumeStreamTest, CopiesTakeTheOthersValuesAndAUnionHoldsAMemberOnce)
{
    EnHalfSpaceBV kLong;
    kLong.m_kPlane = EnPlane(EnPoint3(0.0f, 2.0f, 0.0f), 4.0f);
    EnHalfSpaceBV kCopy;
    kCopy.Copy(&kLong);
    EXPECT_EQ(kCopy.m_kPlane, EnPlane(EnPoint3(0.0f, 1.0f, 0.0f), 2.0f)) << "copying re-normalises";

    EnCapsuleBV kCapsule;
    kCapsule.m_kAxis = EnPoint3(0.0f, 0.0f, 1.0f);
    kCapsule.SetExtent(4.0f);
    EnCapsuleBV kCapsuleCopy;
    kCapsuleCopy.Copy(&kCapsule);
    EXPECT_TRUE(kCapsuleCopy.IsEqual(&kCapsule));

    EnUnionBV kUnion;
    EnSphereBV* pkSphere = new EnSphereBV(EnPoint3(1.0f, 0.0f, 0.0f), 2.0f);
    kUnion.AddBoundingVolume(pkSphere);
    // Mended: the same member added twice was deleted twice with the union.
    kUnion.AddBoundingVolume(pkSphere);
    kUnion.AddBoundingVolume(nullptr);
    kUnion.AddBoundingVolume(kCapsule.Clone());
    EXPECT_EQ(kUnion.GetSize(), 2u);
    EnUnionBV kUnionCopy;
    kUnionCopy.AddBoundingVolume(new EnBoxBV);
    kUnionCopy.Copy(&kUnion);
    EXPECT_TRUE(kUnionCopy.IsEqual(&kUnion));
    EXPECT_NE(kUnionCopy.GetBoundingVolume(0), kUnion.GetBoundingVolume(0)) << "members of its own";
    kUnionCopy.Copy(&kCapsule);
    EXPECT_EQ(kUnionCopy.GetSize(), 2u) << "a union copies from unions only";
}
