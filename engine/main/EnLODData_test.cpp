// EnLODData tests: levels by range and by screen proportion, forced levels, world data, old screen records and
// the level-of-detail node's choice.
#include "engine/main/EnCamera.h"
#include "engine/main/EnLODData.h"
#include "engine/main/EnSwitchNode.h"
#include "tests/EnLegacyGeometryFixtures.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestCuller.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
class EnLODDataTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

// A camera at the origin looking along +x.
EnPointer<EnCamera> LODOriginCamera()
{
    EnPointer<EnCamera> sp(new EnCamera);
    sp->UpdateWorldData();
    return sp;
}

EnRangeLODData* LODRangeData(const EnPoint3& kCenter)
{
    auto* pk = new EnRangeLODData;
    pk->SetCenter(kCenter);
    pk->SetNumRanges(2);
    pk->SetRange(0, 0.0f, 10.0f);
    pk->SetRange(1, 10.0f, 50.0f);
    return pk;
}
} // namespace

TEST_F(EnLODDataTest, RangeLevelsAlongTheViewAxis)
{
    EnPointer<EnCamera> spCamera = LODOriginCamera();
    struct Case
    {
        EnPoint3 kCenter;
        i32 iLevel;
    };
    const Case CASES[] = {{{30, 5, 0}, 1}, {{60, 0, 0}, -1}, {{-5, 0, 0}, 0}};
    for (const Case& c : CASES) {
        EnPointer<EnLODNode> spNode(new EnLODNode);
        EnPointer<EnRangeLODData> sp(LODRangeData(c.kCenter));
        spNode->UpdateWorldData();
        sp->UpdateWorldData(spNode);
        EXPECT_EQ(sp->GetLODLevel(spCamera, spNode), c.iLevel) << c.kCenter.m_fX;
    }
    EnPointer<EnLODNode> spScaled(new EnLODNode);
    spScaled->SetScale(2.0f);
    spScaled->UpdateWorldData();
    EnPointer<EnRangeLODData> sp(LODRangeData(EnPoint3()));
    sp->UpdateWorldData(spScaled);
    EXPECT_EQ(sp->GetRange(1).m_fWorldNear, 20.0f);
    EXPECT_EQ(sp->GetRange(1).m_fWorldFar, 100.0f);
}

TEST_F(EnLODDataTest, ScreenLevelsByCoveredProportion)
{
    EnPointer<EnCamera> spCamera = LODOriginCamera();
    // The default frustum spans 1 in both directions, so s = 2 and p = 2 r / D.
    EnPointer<EnScreenLODData> sp(new EnScreenLODData);
    sp->SetNumProportions(2);
    sp->SetProportion(0, 0.5f);
    sp->SetProportion(1, 0.1f);
    struct Case
    {
        f32 fProportion;
        i32 iLevel;
    };
    for (const Case& c : {Case{0.2f, 1}, Case{0.05f, 2}, Case{0.7f, 0}}) {
        sp->SetWorldBound(EnBound(EnPoint3(100, 0, 0), c.fProportion * 100.0f / 2.0f));
        EXPECT_EQ(sp->GetLODLevel(spCamera, nullptr), c.iLevel) << c.fProportion;
    }
    sp->SetWorldBound(EnBound(EnPoint3(1, 0, 0), 5.0f));
    EXPECT_EQ(sp->GetLODLevel(spCamera, nullptr), 0);
}

TEST_F(EnLODDataTest, ForcedLevelsAreClamped)
{
    EnPointer<EnRangeLODData> spRange(new EnRangeLODData);
    spRange->SetNumRanges(3);
    EnPointer<EnScreenLODData> spScreen(new EnScreenLODData);
    spScreen->SetNumProportions(3);
    EXPECT_EQ(spRange->GetLODIndex(7), 2);
    EXPECT_EQ(spRange->GetLODIndex(-4), -1);
    EXPECT_EQ(spScreen->GetLODIndex(7), 3);
    EXPECT_EQ(spScreen->GetLODIndex(-4), 0);
}

TEST_F(EnLODDataTest, NodeDrawsTheChildOfTheRange)
{
    EnPointer<EnCamera> spCamera = LODOriginCamera();
    for (const auto& c : {std::pair<EnPoint3, i32>{{30, 5, 0}, 1}, std::pair<EnPoint3, i32>{{60, 0, 0}, -1}}) {
        EnPointer<EnLODNode> spNode(new EnLODNode);
        EnAVObject* apkChildren[2] = {new EnAVObject, new EnAVObject};
        for (EnAVObject* pk : apkChildren)
            spNode->AttachChild(pk);
        spNode->SetLODData(LODRangeData(c.first));
        spNode->UpdateWorldData();
        EnTestCuller kCuller;
        const std::vector<EnAVObject*> kSeen = kCuller.Run(spCamera, spNode);
        if (c.second < 0)
            EXPECT_TRUE(kSeen.empty());
        else
            EXPECT_EQ(kSeen, std::vector<EnAVObject*>{apkChildren[c.second]});
    }
}

TEST_F(EnLODDataTest, RecordsRoundTripAndOldScreenRecordsSkipABound)
{
    EnPointer<EnRangeLODData> spRange(LODRangeData(EnPoint3(1, 2, 3)));
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({spRange})));
    EXPECT_TRUE(kStream.GetObjectAt(0)->IsEqual(spRange));
    EXPECT_TRUE(EnHasViewerLine(kStream.GetObjectAt(0), "range[1] = 10   50"));

    EnStream kOld;
    ASSERT_TRUE(EnLoadObjects(kOld, EnLegacyFixtures::ScreenLODBefore20_4_0_13())) << kOld.GetLastErrorMessage();
    auto* pk = EnDynamicCast<EnScreenLODData>(kOld.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->GetBound(), EnBound(EnPoint3(1, 2, 3), 4));
    ASSERT_EQ(pk->GetNumProportions(), 2u);
    EXPECT_EQ(pk->GetProportion(1), 0.1f);
    EnStream kAgain;
    ASSERT_TRUE(EnLoadObjects(kAgain, EnSaveObjects({pk})));
    EXPECT_TRUE(kAgain.GetObjectAt(0)->IsEqual(pk));
}
