// The generated collision fixtures: a 2,000-triangle sphere testing its triangles and a box testing its tree, a
// strip's triangles, a mesh of 8-bit indices the walk refuses, and a switch node whose inactive child is not tested.
#include "engine/collision/EnCollisionData.h"
#include "engine/collision/EnCollisionTraversal.h"
#include "engine/collision/EnTriangleBoxTree.h"
#include "engine/collision/EnTriangleWalk.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnSwitchNode.h"
#include "engine/mesh/EnMesh.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tools/ZrToolFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::vector<EnIntersectionRecord> s_kCalls;

i32 Record(EnIntersectionRecord& kRecord)
{
    s_kCalls.push_back(kRecord);
    return 0;
}

class Collector : public EnTriangleVisitor
{
public:
    bool VisitTriangle(u32 i0, u32 i1, u32 i2) override
    {
        m_kTriangles.push_back({i0, i1, i2});
        return true;
    }
    std::vector<std::array<u32, 3>> m_kTriangles;
};

u32 LeavesOf(const EnTriangleBoxTreeNode* pkNode)
{
    if (!pkNode)
        return 0;
    return pkNode->IsLeaf() ? 1 : LeavesOf(pkNode->GetChild0()) + LeavesOf(pkNode->GetChild1());
}

class ZrEsfCollisionFixturesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        s_kCalls.clear();
        m_pkStream = std::make_unique<EnStream>();
        EnStream& kStream = *m_pkStream;
        std::string kFile;
        ASSERT_TRUE(ZrToolReadFile(BTV_ESF_DIR "/Collision.esf", &kFile));
        ASSERT_TRUE(EnLoadObjects(kStream, std::vector<u8>(kFile.begin(), kFile.end())))
            << kStream.GetLastErrorMessage();
        ASSERT_EQ(kStream.GetObjectCount(), 3u);
        for (u32 i = 0; i < 3; ++i)
            if (EnNode* pk = EnDynamicCast<EnNode>(kStream.GetObjectAt(i)))
                pk->Update(0.0f, false);
    }
    EnAVObject* Find(u32 uTop, const char* pcName) const
    {
        EnAVObject* pk = EnDynamicCast<EnAVObject>(m_pkStream->GetObjectAt(uTop));
        return pk ? pk->GetObjectByName(EnFixedString(pcName)) : nullptr;
    }

    // Made once the engine runs.
    std::unique_ptr<EnStream> m_pkStream;
};
} // namespace

TEST_F(ZrEsfCollisionFixturesTest, MeshesCarryTheirModesTreesAndTriangleWalks)
{
    // The sphere tests its triangles, the box its tree; neither propagates.
    struct Row
    {
        const char* pcName;
        u32 eMode;
        u32 uTriangles;
    };
    for (const Row& k : {Row{"Ball", EnCollisionData::USE_TRI, 2000}, Row{"Crate", EnCollisionData::USE_OBB, 12}}) {
        EnMesh* pkMesh = EnDynamicCast<EnMesh>(Find(0, k.pcName));
        ASSERT_TRUE(pkMesh) << k.pcName;
        EnCollisionData* pkData = EnCollisionData::Of(pkMesh);
        ASSERT_TRUE(pkData) << k.pcName;
        EXPECT_EQ(pkData->GetCollisionMode(), k.eMode) << k.pcName;
        EXPECT_EQ(pkData->GetPropagationMode(), u32(EnCollisionData::PROPAGATE_NEVER)) << k.pcName;
        Collector kWalk;
        EXPECT_TRUE(EnCollisionForEachMeshTriangle(pkMesh, kWalk, true));
        EXPECT_EQ(kWalk.m_kTriangles.size(), k.uTriangles) << k.pcName;
        pkData->CreateTriangleTree(1);
        ASSERT_TRUE(pkData->GetTriangleTree()) << k.pcName;
        EXPECT_EQ(LeavesOf(pkData->GetTriangleTree()->m_pkRoot), k.uTriangles) << k.pcName;
    }

    // A strip of five indices: three triangles, the second with its first two vertices exchanged.
    EnMesh* pkRibbon = EnDynamicCast<EnMesh>(Find(0, "Ribbon"));
    ASSERT_TRUE(pkRibbon);
    EXPECT_EQ(pkRibbon->GetPrimitiveType(), u32(EnMesh::PRIMITIVE_TRISTRIPS));
    Collector kStrip;
    EXPECT_TRUE(EnCollisionForEachMeshTriangle(pkRibbon, kStrip, true));
    EXPECT_EQ(kStrip.m_kTriangles, (std::vector<std::array<u32, 3>>{{0, 1, 2}, {2, 1, 3}, {2, 3, 4}}));

    // Eight-bit indices are not walked: no triangles and no tree.
    EnMesh* pkTiny = EnDynamicCast<EnMesh>(Find(0, "Tiny"));
    ASSERT_TRUE(pkTiny);
    Collector kNone;
    EXPECT_FALSE(EnCollisionForEachMeshTriangle(pkTiny, kNone, true));
    EXPECT_TRUE(kNone.m_kTriangles.empty());
    ASSERT_TRUE(EnCollisionData::Of(pkTiny));
    EnCollisionData::Of(pkTiny)->CreateTriangleTree(1);
    EXPECT_EQ(EnCollisionData::Of(pkTiny)->GetTriangleTree(), nullptr);
}

TEST_F(ZrEsfCollisionFixturesTest, ASwitchNodeWithoutDataTestsItsActiveChildOnly)
{
    EnSwitchNode* pkSwitch = EnDynamicCast<EnSwitchNode>(m_pkStream->GetObjectAt(1));
    ASSERT_TRUE(pkSwitch);
    EXPECT_EQ(EnCollisionData::Of(pkSwitch), nullptr);
    EXPECT_EQ(pkSwitch->GetIndex(), 1);
    EnAVObject* pkProbe = EnDynamicCast<EnAVObject>(m_pkStream->GetObjectAt(2));
    ASSERT_TRUE(pkProbe && EnCollisionData::Of(pkProbe));
    EnCollisionData::Of(pkProbe)->SetCollideCallback(&Record);
    EnAVObject* apkChildren[2] = {pkSwitch->GetObjectByName(EnFixedString("First")),
                                  pkSwitch->GetObjectByName(EnFixedString("Second"))};
    ASSERT_TRUE(apkChildren[0] && apkChildren[1]);

    for (i32 iIndex : {1, 0}) {
        pkSwitch->SetIndex(iIndex);
        s_kCalls.clear();
        EnCollisionSetEntry kA, kB;
        kA.m_pkReported = kA.m_pkNode = pkProbe;
        kB.m_pkReported = kB.m_pkNode = pkSwitch;
        EnCollisionTraversal::FindCollisions(0.1f, kA, kB);
        ASSERT_FALSE(s_kCalls.empty()) << iIndex;
        for (const EnIntersectionRecord& k : s_kCalls)
            EXPECT_EQ(k.m_apkObject[1], apkChildren[iIndex]) << iIndex;
    }
}
