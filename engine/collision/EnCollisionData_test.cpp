// Collision data: reports to the collide callbacks, the world volume and vertices, equality, the stream record
// without a volume and the viewer lines.
#include "engine/collision/EnCollisionData.h"
#include "engine/collision/EnTriangleBoxTree.h"
#include "engine/mesh/EnMesh.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
i32 s_aiAnswer[2] = {};
std::vector<EnAVObject*> s_kCalled;
EnAVObject* s_pkSideA = nullptr;

// Answers by the side it is called for: side 0's record starts with A's reported object.
i32 Callback(EnIntersectionRecord& kRecord)
{
    s_kCalled.push_back(kRecord.m_apkObject[0]);
    return kRecord.m_apkReported[0] == s_pkSideA ? s_aiAnswer[0] : s_aiAnswer[1];
}

class EnCollisionDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnCollisionSDM::Init();
        s_kCalled.clear();
    }

    EnTestEngineScope m_kEngine;
};
} // namespace

TEST_F(EnCollisionDataTest, ReportsRunTheCallbacksOfBothSidesAndCombineTheirAnswers)
{
    EnPointer<EnNode> spA = new EnNode;
    EnPointer<EnNode> spB = new EnNode;
    s_pkSideA = spA;
    EnCollisionData* pkA = new EnCollisionData(spA);
    EnCollisionData* pkB = new EnCollisionData(spB);
    pkA->SetCollideCallback(&Callback);
    pkB->SetCollideCallback(&Callback);
    EnIntersectionRecord kRecord;
    // Side 0 is A: reported A, object A; side 1 reported B, object B (the callback answers by side).
    kRecord.m_apkReported[0] = spA;
    kRecord.m_apkReported[1] = spB;
    kRecord.m_apkObject[0] = spA;
    kRecord.m_apkObject[1] = spB;
    kRecord.m_akNormal[0] = EnPoint3(1, 0, 0);
    kRecord.m_akNormal[1] = EnPoint3(-1, 0, 0);
    struct Case
    {
        i32 iAnswer0, iAnswer1;
        u32 eMode0, eMode1;
        bool bAlways;
        i32 iResult;
        size_t uCalls;
    };
    const Case akCases[] = {
        {1, 1, EnCollisionData::PROPAGATE_ON_SUCCESS, EnCollisionData::PROPAGATE_NEVER, false, 0, 0},
        {1, 1, EnCollisionData::PROPAGATE_ALWAYS, EnCollisionData::PROPAGATE_ON_FAILURE, false, 0, 0},
        {1, 0, EnCollisionData::PROPAGATE_ON_SUCCESS, EnCollisionData::PROPAGATE_NEVER, true, 1, 2},
        {0, 0, EnCollisionData::PROPAGATE_ALWAYS, EnCollisionData::PROPAGATE_NEVER, false, 0, 2},
        {1, 0, EnCollisionData::PROPAGATE_ALWAYS, EnCollisionData::PROPAGATE_NEVER, false, 1, 2},
        {2, 0, EnCollisionData::PROPAGATE_ALWAYS, EnCollisionData::PROPAGATE_NEVER, false, 2, 2},
        {2, 1, EnCollisionData::PROPAGATE_ALWAYS, EnCollisionData::PROPAGATE_NEVER, false, 1, 2},
    };
    for (const Case& k : akCases) {
        s_aiAnswer[0] = k.iAnswer0;
        s_aiAnswer[1] = k.iAnswer1;
        s_kCalled.clear();
        pkA->SetReportAlways(k.bAlways);
        EXPECT_EQ(pkA->ReportIntersection(kRecord, k.eMode0, k.eMode1), k.iResult);
        ASSERT_EQ(s_kCalled.size(), k.uCalls);
        if (k.uCalls == 2) {
            EXPECT_EQ(s_kCalled[0], spA.Get()) << "side 0 first";
            EXPECT_EQ(s_kCalled[1], spB.Get()) << "then side 1 on the exchanged record";
        }
        // The record is given back as it came.
        EXPECT_EQ(kRecord.m_apkObject[0], spA.Get());
        EXPECT_EQ(kRecord.m_akNormal[0], EnPoint3(1, 0, 0));
    }
    // Without a callback of its own a shape's side uses its reported object's: B's part has data without one.
    EnPointer<EnNode> spPart = new EnNode;
    new EnCollisionData(spPart);
    kRecord.m_apkObject[1] = spPart;
    s_aiAnswer[0] = 0;
    s_aiAnswer[1] = 2;
    s_kCalled.clear();
    EXPECT_EQ(pkA->ReportIntersection(kRecord, EnCollisionData::PROPAGATE_NEVER, EnCollisionData::PROPAGATE_NEVER), 2);
    EXPECT_EQ(s_kCalled.size(), 2u);
}

TEST_F(EnCollisionDataTest, TheWorldVolumeFollowsTheObjectAndEqualityComparesOnlyTheVolumesClass)
{
    EnPointer<EnNode> spNode = new EnNode;
    EnTransform kWorld;
    kWorld.m_kTranslate = EnPoint3(1, 2, 3);
    kWorld.m_fScale = 2.0f;
    spNode->SetWorldTransform(kWorld);
    EnCollisionData* pkData = new EnCollisionData(spNode);
    pkData->SetModelABV(new EnSphereBV(EnPoint3::ZERO, 1.5f));
    ASSERT_NE(pkData->GetWorldABV(), nullptr);
    EnSphereBV kExpected(EnPoint3(1, 2, 3), 3.0f);
    EXPECT_TRUE(pkData->GetWorldABV()->IsEqual(&kExpected));

    // Pinned by the written rule: the volumes' values are not compared, only their classes.
    EnPointer<EnCollisionData> spOther = new EnCollisionData;
    spOther->SetModelABV(new EnSphereBV(EnPoint3::ZERO, 9.0f));
    EXPECT_TRUE(pkData->IsEqual(spOther));
    spOther->SetModelABV(new EnBoxBV);
    EXPECT_FALSE(pkData->IsEqual(spOther));
    spOther->SetModelABV(nullptr);
    EXPECT_FALSE(pkData->IsEqual(spOther));
}

TEST_F(EnCollisionDataTest, ADataWithoutAVolumeSavesOneZeroByteAndLoadsWithoutVolumes)
{
    EnPointer<EnNode> spNode = new EnNode;
    EnCollisionData* pkData = new EnCollisionData(spNode);
    pkData->SetPropagationMode(EnCollisionData::PROPAGATE_NEVER);
    pkData->SetCollisionMode(EnCollisionData::USE_TRI);
    const std::vector<u8> kBytes = EnSaveObjects({spNode});
    EnBytes kRecord;
    kRecord.Put(u32(EnCollisionData::PROPAGATE_NEVER)).Put(u32(EnCollisionData::USE_TRI)).Put(u8(0));
    EXPECT_TRUE(EnContainsBytes(kBytes, kRecord));
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kBytes)) << kStream.GetLastErrorMessage();
    EnCollisionData* pkLoaded = EnCollisionData::Of(static_cast<EnAVObject*>(kStream.GetObjectAt(0)));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetModelABV(), nullptr);
    EXPECT_EQ(pkLoaded->GetWorldABV(), nullptr);
    EXPECT_EQ(pkLoaded->GetCollisionMode(), u32(EnCollisionData::USE_TRI));
    EXPECT_EQ(pkLoaded->GetPropagationMode(), u32(EnCollisionData::PROPAGATE_NEVER));
}

TEST_F(EnCollisionDataTest, WorldVerticesFollowTheMeshAndAMeshTooLargeForTheirCountGetsNone)
{
    const f32 afPositions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    EnPointer<EnMesh> spMesh = new EnMesh;
    spMesh->AddStream("POSITION", 0, EnDataStreamElement::F_FLOAT32_3, 4, 0x11, EnDataStream::USAGE_VERTEX,
                      afPositions);
    EnTransform kWorld;
    kWorld.m_kTranslate = EnPoint3(10, 0, 0);
    kWorld.m_fScale = 2.0f;
    spMesh->SetWorldTransform(kWorld);
    EnCollisionData* pkData = new EnCollisionData(spMesh);
    pkData->CreateWorldVertices();
    ASSERT_EQ(pkData->GetWorldVertexCount(), 4u);
    EXPECT_EQ(pkData->GetTriangleCount(), 1u) << "four positions without indices make one listed triangle";
    EXPECT_TRUE(pkData->GetWorldVerticesDirty());
    pkData->UpdateWorldVertices();
    EXPECT_FALSE(pkData->GetWorldVerticesDirty());
    EXPECT_EQ(pkData->GetWorldVertices()[3], EnPoint3(12, 2, 0));
    pkData->UpdateWorldData();
    EXPECT_TRUE(pkData->GetWorldVerticesDirty()) << "every world update marks them";

    // Mended: the 16-bit count overran the array of a mesh of 65,536 vertices.
    std::vector<f32> kMany(3 * 65536, 0.5f);
    EnPointer<EnMesh> spLarge = new EnMesh;
    spLarge->SetName("Stand roof");
    spLarge->AddStream("POSITION", 0, EnDataStreamElement::F_FLOAT32_3, 65536, 0x11, EnDataStream::USAGE_VERTEX,
                       kMany.data());
    EnCollisionData* pkLarge = new EnCollisionData(spLarge);
    const u32 uWarnings = ZrTestCountLog(ZrLogger::WARNING, "\"Stand roof\" has 65536 vertices");
    pkLarge->CreateWorldVertices();
    EXPECT_EQ(pkLarge->GetWorldVertices(), nullptr);
    EXPECT_EQ(pkLarge->GetWorldVertexCount(), 0u);
    pkLarge->CreateTriangleTree(1);
    EXPECT_EQ(pkLarge->GetTriangleTree(), nullptr);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "\"Stand roof\" has 65536 vertices"), uWarnings + 1);
}

TEST_F(EnCollisionDataTest, ViewerLinesNameTheModesTheVolumeAndTheVelocities)
{
    EnPointer<EnNode> spNode = new EnNode;
    EnCollisionData* pkData = new EnCollisionData(spNode);
    pkData->SetCollisionMode(EnCollisionData::USE_OBB);
    pkData->SetPropagationMode(7);
    pkData->SetModelABV(new EnBoxBV);
    EnViewerStringArray kStrings;
    pkData->GetViewerStrings(&kStrings);
    std::vector<std::string> kLines;
    for (u32 i = 0; i < kStrings.GetSize(); ++i)
        kLines.push_back(kStrings.GetAt(i));
    EnFreeViewerStrings(kStrings);
    for (const char* pc : {"m_ePropagationMode = UNKNOWN!!!", "m_eCollisionMode = USE_OBB",
                           "m_pkModelABV->Type = BOX_BV", "m_kWorldVelocity = (0,0,0)"})
        EXPECT_NE(std::find(kLines.begin(), kLines.end(), pc), kLines.end()) << pc;
}

TEST_F(EnCollisionDataTest, MeshesGetTriangleTreesOverTheirWorldVerticesAndMeetThroughThem)
{
    // Two triangles of four positions each (the fourth unused) without indices: one listed triangle per mesh.
    const f32 afFloor[] = {-5, -5, 0, 5, -5, 0, 0, 5, 0, 9, 9, 9};
    const f32 afShard[] = {0, 0, 0, 0.5f, 0, 1, 0, 0.5f, 1, 9, 9, 9};
    EnPointer<EnMesh> spFloor = new EnMesh;
    spFloor->AddStream("POSITION", 0, EnDataStreamElement::F_FLOAT32_3, 4, 0x11, EnDataStream::USAGE_VERTEX,
                       afFloor);
    EnPointer<EnMesh> spShard = new EnMesh;
    spShard->AddStream("POSITION", 0, EnDataStreamElement::F_FLOAT32_3, 4, 0x11, EnDataStream::USAGE_VERTEX,
                       afShard);
    EnTransform kLifted;
    kLifted.m_kTranslate = EnPoint3(0, 0, 1);
    spShard->SetWorldTransform(kLifted);
    EnCollisionData* pkFloor = new EnCollisionData(spFloor);
    EnCollisionData* pkShard = new EnCollisionData(spShard);
    s_pkSideA = spFloor;
    pkFloor->SetCollideCallback(&Callback);
    pkFloor->CreateTriangleTree(1);
    pkShard->CreateTriangleTree(1);
    ASSERT_NE(pkFloor->GetTriangleTree(), nullptr);
    ASSERT_NE(pkShard->GetTriangleTree(), nullptr);
    EXPECT_TRUE(pkShard->GetTriangleTree()->m_pkRoot->IsLeaf());
    EXPECT_EQ(pkShard->GetWorldVertices()[0], EnPoint3(0, 0, 1)) << "the leaves point at the world vertices";

    // Falling by 4 over half a unit: the lowest vertex lands at 0.25.
    bool bFound = false;
    EXPECT_EQ(pkFloor->FindTriangleTreeContacts(0.5f, pkShard, spFloor, spShard, spShard, -1, -1, bFound), 0);
    EXPECT_FALSE(bFound);
    pkShard->SetWorldVelocity(EnPoint3(0, 0, -4));
    EXPECT_EQ(pkFloor->FindTriangleTreeContacts(0.5f, pkShard, spFloor, spShard, spShard, -1, -1, bFound), 0);
    EXPECT_TRUE(bFound);
    ASSERT_EQ(s_kCalled.size(), 1u);

    // No vertices, no tree.
    EnPointer<EnNode> spNode = new EnNode;
    EnCollisionData* pkNode = new EnCollisionData(spNode);
    pkNode->CreateTriangleTree(1);
    EXPECT_EQ(pkNode->GetTriangleTree(), nullptr);
    EXPECT_EQ(EnCollisionData::BuildTriangleTree(spFloor, nullptr, 1), nullptr);
}
