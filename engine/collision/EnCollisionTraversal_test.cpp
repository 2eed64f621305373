// The traversal of two object trees: which test each pair of modes runs, how propagation and switch nodes steer
// the descent, the prefilter's volumes, and the collision set's pairs.
#include "engine/collision/EnCollisionTraversal.h"
#include "engine/collision/EnTriangleBoxTree.h"

#include "engine/main/EnNode.h"
#include "engine/main/EnSwitchNode.h"
#include "engine/mesh/EnMesh.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
std::vector<EnIntersectionRecord> s_kWalkCalls;
i32 s_iWalkAnswer = 0;

i32 RecordWalkCall(EnIntersectionRecord& kRecord)
{
    s_kWalkCalls.push_back(kRecord);
    return s_iWalkAnswer;
}

class EnCollisionTraversalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnCollisionSDM::Init();
        s_kWalkCalls.clear();
        s_iWalkAnswer = 0;
    }

    // An object of the data's modes at x, with a sphere of the radius unless it is 0, placed in the world.
    template <class T = EnNode>
    T* Object(f32 x, u32 eMode, u32 ePropagation, f32 fRadius = 1.0f, EnNode* pkParent = nullptr)
    {
        T* pk = new T;
        pk->SetTranslate(EnPoint3(x, 0, 0));
        if (pkParent)
            pkParent->AttachChild(pk);
        else
            m_kRoots.emplace_back(pk);
        EnCollisionData* pkData = new EnCollisionData(pk);
        pkData->SetCollisionMode(eMode);
        pkData->SetPropagationMode(ePropagation);
        pkData->SetCollideCallback(&RecordWalkCall);
        if (fRadius > 0.0f)
            pkData->SetModelABV(new EnSphereBV(EnPoint3::ZERO, fRadius));
        return pk;
    }
    static void Place(EnAVObject* pk) { pk->Update(0.0f, false); }

    // A box mesh of twelve triangles, half size h, at x; or a mesh of n + 1 vertices of a fan in the plane z = 0.
    EnMesh* BoxMesh(f32 x, f32 h, u32 eMode, u32 ePropagation)
    {
        std::vector<EnPoint3> kCorners;
        for (u32 i = 0; i < 8; ++i)
            kCorners.push_back(EnPoint3(i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h));
        const std::vector<u16> kIndices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                           2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        return MeshOf(x, kCorners, kIndices, eMode, ePropagation);
    }
    EnMesh* FanMesh(f32 x, u32 uRim, u32 eMode, u32 ePropagation)
    {
        std::vector<EnPoint3> kPoints = {EnPoint3::ZERO};
        std::vector<u16> kIndices;
        for (u32 i = 0; i < uRim; ++i) {
            const f32 a = 6.2831855f * f32(i) / f32(uRim);
            kPoints.push_back(EnPoint3(std::cos(a), std::sin(a), 0.0f));
            kIndices.insert(kIndices.end(), {0, u16(1 + i), u16(1 + (i + 1) % uRim)});
        }
        return MeshOf(x, kPoints, kIndices, eMode, ePropagation);
    }
    EnMesh* MeshOf(f32 x, const std::vector<EnPoint3>& kPoints, const std::vector<u16>& kIndices, u32 eMode,
                   u32 ePropagation)
    {
        EnMesh* pk = new EnMesh;
        m_kRoots.emplace_back(pk);
        pk->SetTranslate(EnPoint3(x, 0, 0));
        pk->AddStream("POSITION", 0, EnDataStreamElement::F_FLOAT32_3, u32(kPoints.size()), 0x11,
                      EnDataStream::USAGE_VERTEX, kPoints.data());
        pk->AddStream("INDEX", 0, EnDataStreamElement::F_UINT16_1, u32(kIndices.size()), 0x11,
                      EnDataStream::USAGE_VERTEX_INDEX, kIndices.data());
        EnCollisionData* pkData = new EnCollisionData(pk);
        pkData->SetCollisionMode(eMode);
        pkData->SetPropagationMode(ePropagation);
        pkData->SetCollideCallback(&RecordWalkCall);
        Place(pk);
        return pk;
    }

    static i32 Walk(EnAVObject* pkA, EnAVObject* pkB, f32 fTime = 0.1f, i32 iDepth = -1)
    {
        EnCollisionSetEntry kA, kB;
        kA.m_pkReported = kA.m_pkNode = pkA;
        kB.m_pkReported = kB.m_pkNode = pkB;
        kA.m_iDepthLimit = kB.m_iDepthLimit = iDepth;
        return EnCollisionTraversal::FindCollisions(fTime, kA, kB);
    }
    // The calls whose side 0 is the object (each contact is asked of both sides).
    static u32 CallsFirst(const EnAVObject* pk)
    {
        u32 u = 0;
        for (const EnIntersectionRecord& k : s_kWalkCalls)
            u += k.m_apkObject[0] == pk;
        return u;
    }

    EnTestEngineScope m_kEngine;
    std::vector<EnPointer<EnAVObject>> m_kRoots;
};
} // namespace

TEST_F(EnCollisionTraversalTest, PropagationDecidesWhatIsTestedAndWhereTheWalkGoes)
{
    using D = EnCollisionData;
    struct Case
    {
        u32 ePropagation;
        bool bCollided;
        bool bExpected;
    };
    for (const Case& c : {Case{D::PROPAGATE_ON_SUCCESS, true, true}, Case{D::PROPAGATE_ON_SUCCESS, false, false},
                          Case{D::PROPAGATE_ON_FAILURE, false, true}, Case{D::PROPAGATE_ON_FAILURE, true, false},
                          Case{D::PROPAGATE_ALWAYS, false, true}, Case{D::PROPAGATE_NEVER, true, false},
                          Case{7, true, false}})
        EXPECT_EQ(EnCollisionTraversal::ShouldPropagate(c.ePropagation, c.bCollided), c.bExpected) << c.ePropagation;

    // A node that tests nothing and propagates always: only its children meet the other object.
    EnNode* pkGroup = Object(0.0f, D::NOTEST, D::PROPAGATE_ALWAYS, 5.0f);
    EnNode* pkChild = Object(0.5f, D::USE_ABV, D::PROPAGATE_NEVER, 1.0f, pkGroup);
    EnNode* pkOther = Object(1.5f, D::USE_ABV, D::PROPAGATE_ALWAYS);
    Place(pkGroup);
    Place(pkOther);
    EXPECT_EQ(Walk(pkGroup, pkOther), 0);
    ASSERT_EQ(s_kWalkCalls.size(), 2u);
    for (const EnIntersectionRecord& k : s_kWalkCalls) {
        EXPECT_NE(k.m_apkObject[0], pkGroup);
        EXPECT_NE(k.m_apkObject[1], pkGroup);
        // The set member is reported for its child.
        EXPECT_TRUE(k.m_apkReported[0] == pkGroup || k.m_apkReported[1] == pkGroup);
    }
    EXPECT_EQ(CallsFirst(pkChild), 1u);

    // Only B propagates on failure: B goes first.
    s_kWalkCalls.clear();
    EnNode* pkA = Object(10.0f, D::USE_ABV, D::PROPAGATE_ALWAYS);
    EnNode* pkB = Object(11.0f, D::USE_ABV, D::PROPAGATE_ON_FAILURE);
    D::Of(pkB)->SetReportAlways(true);
    Place(pkA);
    Place(pkB);
    Walk(pkA, pkB);
    ASSERT_FALSE(s_kWalkCalls.empty());
    EXPECT_EQ(s_kWalkCalls[0].m_apkObject[0], pkB);
    EXPECT_EQ(s_kWalkCalls[0].m_apkReported[0], pkB);
}

TEST_F(EnCollisionTraversalTest, ASwitchNodeWithoutDataVisitsOnlyItsActiveChild)
{
    using D = EnCollisionData;
    EnSwitchNode* pkSwitch = new EnSwitchNode;
    m_kRoots.emplace_back(pkSwitch);
    EnNode* pkFirst = Object(0.0f, D::USE_ABV, D::PROPAGATE_NEVER, 1.0f, pkSwitch);
    EnNode* pkSecond = Object(0.0f, D::USE_ABV, D::PROPAGATE_NEVER, 1.0f, pkSwitch);
    EnNode* pkOther = Object(1.0f, D::USE_ABV, D::PROPAGATE_NEVER);
    Place(pkSwitch);
    Place(pkOther);
    for (i32 iIndex : {1, 0, 2}) {
        s_kWalkCalls.clear();
        pkSwitch->SetIndex(iIndex);
        Walk(pkSwitch, pkOther);
        EXPECT_EQ(CallsFirst(pkFirst), iIndex == 0 ? 1u : 0u) << iIndex;
        EXPECT_EQ(CallsFirst(pkSecond), iIndex == 1 ? 1u : 0u) << iIndex;
    }
}

TEST_F(EnCollisionTraversalTest, ACallbackAnsweringOneStopsTheWholeWalk)
{
    using D = EnCollisionData;
    EnNode* pkGroup = new EnNode;
    m_kRoots.emplace_back(pkGroup);
    for (u32 i = 0; i < 3; ++i)
        Object(0.0f, D::USE_ABV, D::PROPAGATE_NEVER, 1.0f, pkGroup);
    EnNode* pkOther = Object(0.5f, D::USE_ABV, D::PROPAGATE_NEVER);
    Place(pkGroup);
    Place(pkOther);
    EXPECT_EQ(Walk(pkGroup, pkOther), 0);
    EXPECT_EQ(s_kWalkCalls.size(), 6u);
    s_kWalkCalls.clear();
    s_iWalkAnswer = 1;
    EXPECT_EQ(Walk(pkGroup, pkOther), 1);
    // Both sides are asked about the first contact; nothing after it.
    EXPECT_EQ(s_kWalkCalls.size(), 2u);
}

TEST_F(EnCollisionTraversalTest, ABoxPairThatTheBoxTestRejectsReachesNoCallback)
{
    using D = EnCollisionData;
    // Boxes passing each other diagonally: they overlap along x early and along y late, never on both at once.
    EnNode* pkA = Object(0.0f, D::USE_ABV, D::PROPAGATE_NEVER, 0.0f);
    EnNode* pkB = Object(0.0f, D::USE_ABV, D::PROPAGATE_NEVER, 0.0f);
    auto Box = [](const EnPoint3& kCentre) {
        EnBoxBV* pk = new EnBoxBV;
        EnOrientedBox k = pk->GetBox();
        k.m_kCenter = kCentre;
        for (u32 i = 0; i < 3; ++i) {
            k.m_akAxis[i] = EnPoint3::ZERO;
            k.m_afExtent[i] = 0.5f;
        }
        k.m_akAxis[0].m_fX = k.m_akAxis[1].m_fY = k.m_akAxis[2].m_fZ = 1.0f;
        pk->SetBox(k);
        return pk;
    };
    D::Of(pkA)->SetModelABV(Box(EnPoint3(0, 0, 0)));
    D::Of(pkB)->SetModelABV(Box(EnPoint3(0.5f, 3.0f, 0)));
    Place(pkA);
    Place(pkB);
    const EnPoint3 kVelocityB(4.0f, -4.0f, 0.0f);
    D::Of(pkB)->SetWorldVelocity(kVelocityB);
    // What the two routines say of the pair over one second.
    f32 fTime = 0.0f;
    EnPoint3 kPoint, kNA, kNB;
    ASSERT_FALSE(EnBoundingVolume::Test(1.0f, D::Of(pkA)->GetWorldABV(), EnPoint3::ZERO, D::Of(pkB)->GetWorldABV(),
                                        kVelocityB));
    const bool bFindSays = EnBoundingVolume::Find(1.0f, D::Of(pkA)->GetWorldABV(), EnPoint3::ZERO,
                                                  D::Of(pkB)->GetWorldABV(), kVelocityB, fTime, kPoint, true, kNA,
                                                  kNB);
    // The find alone, taking the latest entry time, calls it a contact.
    EXPECT_TRUE(bFindSays);
    EXPECT_EQ(Walk(pkA, pkB, 1.0f), 0);
    EXPECT_TRUE(s_kWalkCalls.empty());
}

TEST_F(EnCollisionTraversalTest, ThePrefilterMakesBoxesForMeshesOfMoreThan25VerticesAndSpheresFromBounds)
{
    using D = EnCollisionData;
    // 25 vertices: no model box, so the prefilter lets even a far pair through to the triangles.
    EnMesh* pkSmall = FanMesh(0.0f, 24, D::USE_OBB, D::PROPAGATE_NEVER);
    EnNode* pkFar = Object(100.0f, D::USE_ABV, D::PROPAGATE_NEVER);
    Place(pkFar);
    EXPECT_EQ(EnCollisionTraversal::Prefilter(0.1f, pkSmall, pkFar, D::USE_OBB | D::USE_ABV), 1);
    EXPECT_EQ(D::Of(pkSmall)->GetModelABV(), nullptr);
    // 26 vertices get a box, and the far pair is refused.
    EnMesh* pkLarge = FanMesh(0.0f, 25, D::USE_OBB, D::PROPAGATE_NEVER);
    EXPECT_EQ(EnCollisionTraversal::Prefilter(0.1f, pkLarge, pkFar, D::USE_OBB | D::USE_ABV), 0);
    EXPECT_NE(D::Of(pkLarge)->GetModelABV(), nullptr);
    // A near sphere meets the small fan's triangles through the volume-against-triangles test.
    EnNode* pkNear = Object(0.0f, D::USE_ABV, D::PROPAGATE_NEVER, 0.5f);
    pkNear->SetTranslate(EnPoint3(0.3f, 0.2f, 0.4f));
    Place(pkNear);
    Walk(pkSmall, pkNear);
    ASSERT_FALSE(s_kWalkCalls.empty());
    EXPECT_EQ(s_kWalkCalls[0].m_apkObject[0], pkSmall);
    EXPECT_NE(s_kWalkCalls[0].m_appkTriangle[0], nullptr);
    EXPECT_EQ(s_kWalkCalls[0].m_appkTriangle[1], nullptr);

    // USE_ENBOUND against USE_TRI: the bound becomes a sphere in the object's model space first.
    s_kWalkCalls.clear();
    EnNode* pkBound = Object(0.0f, D::USE_ENBOUND, D::PROPAGATE_NEVER, 0.0f);
    pkBound->SetTranslate(EnPoint3(2.0f, 0.0f, 0.0f));
    pkBound->SetScale(2.0f);
    Place(pkBound);
    pkBound->SetWorldBound(EnBound(EnPoint3(0.4f, 0.0f, 0.5f), 0.6f));
    D::Of(pkSmall)->SetCollisionMode(D::USE_TRI);
    Walk(pkSmall, pkBound);
    const EnBoundingVolume* pkSphere = D::Of(pkBound)->GetModelABV();
    ASSERT_NE(pkSphere, nullptr);
    ASSERT_EQ(pkSphere->Type(), EnBoundingVolume::TYPE_SPHERE);
    const EnSphereBV& kSphere = *static_cast<const EnSphereBV*>(pkSphere);
    EXPECT_NEAR(kSphere.m_kCenter.m_fX, -0.8f, 1e-6f);
    EXPECT_NEAR(kSphere.m_kCenter.m_fZ, 0.25f, 1e-6f);
    EXPECT_NEAR(kSphere.m_fRadius, 0.3f, 1e-6f);
    // The sphere at (0.4, 0, 0.5) of radius 0.6 reaches the fan's plane.
    EXPECT_FALSE(s_kWalkCalls.empty());
}

TEST_F(EnCollisionTraversalTest, MeshesMeetThroughTheirTreesOrTheirTrianglesByMode)
{
    using D = EnCollisionData;
    // Two overlapping boxes of twelve triangles that never propagate.
    EnMesh* pkA = BoxMesh(0.0f, 0.5f, D::USE_OBB, D::PROPAGATE_NEVER);
    EnMesh* pkB = BoxMesh(0.8f, 0.5f, D::USE_OBB, D::PROPAGATE_NEVER);
    // Depth 0: the root boxes decide, one contact of the two trees.
    EXPECT_EQ(Walk(pkA, pkB, 0.1f, 0), 0);
    // Both sides are asked (the tree exchanges the reported objects only).
    ASSERT_EQ(s_kWalkCalls.size(), 2u);
    EXPECT_EQ(s_kWalkCalls[1].m_apkReported[0], pkB);
    EXPECT_EQ(s_kWalkCalls[0].m_appkTriangle[0], nullptr);
    ASSERT_NE(D::Of(pkA)->GetTriangleTree(), nullptr);
    // Down to the triangles: contacts name triangles of both.
    s_kWalkCalls.clear();
    Walk(pkA, pkB);
    ASSERT_FALSE(s_kWalkCalls.empty());
    EXPECT_NE(s_kWalkCalls[0].m_appkTriangle[0], nullptr);
    EXPECT_NE(s_kWalkCalls[0].m_appkTriangle[1], nullptr);
    // Triangles against triangles find the same kind of contacts without trees.
    EnMesh* pkC = BoxMesh(0.0f, 0.5f, D::USE_TRI, D::PROPAGATE_NEVER);
    EnMesh* pkD = BoxMesh(0.8f, 0.5f, D::USE_TRI, D::PROPAGATE_NEVER);
    s_kWalkCalls.clear();
    Walk(pkC, pkD);
    EXPECT_GT(CallsFirst(pkC), 0u);
    EXPECT_EQ(D::Of(pkC)->GetTriangleTree(), nullptr);
    // Apart: nothing.
    s_kWalkCalls.clear();
    EnMesh* pkFar = BoxMesh(5.0f, 0.5f, D::USE_TRI, D::PROPAGATE_NEVER);
    Walk(pkC, pkFar);
    Walk(pkA, BoxMesh(5.0f, 0.5f, D::USE_OBB, D::PROPAGATE_NEVER));
    EXPECT_TRUE(s_kWalkCalls.empty());
}

TEST_F(EnCollisionTraversalTest, TheSetGivesMeshesTreeDataAndWalksEachPairOnce)
{
    using D = EnCollisionData;
    EnNode* pkGroup = new EnNode;
    m_kRoots.emplace_back(pkGroup);
    EnMesh* pkMesh = new EnMesh;
    pkGroup->AttachChild(pkMesh);
    EnMesh* pkKept = new EnMesh;
    pkGroup->AttachChild(pkKept);
    EnCollisionData* pkKeptData = new EnCollisionData(pkKept);
    pkKeptData->SetCollisionMode(D::USE_TRI);
    EnCollisionCreateMeshCollisionData(pkGroup, D::USE_OBB);
    ASSERT_NE(D::Of(pkMesh), nullptr);
    EXPECT_EQ(D::Of(pkMesh)->GetCollisionMode(), u32(D::USE_OBB));
    EXPECT_EQ(D::Of(pkMesh)->GetPropagationMode(), u32(D::PROPAGATE_NEVER));
    EXPECT_EQ(D::Of(pkKept), pkKeptData);
    EXPECT_EQ(pkKeptData->GetCollisionMode(), u32(D::USE_TRI));
    EXPECT_EQ(D::Of(pkGroup), nullptr);

    // Three overlapping spheres: two active, one passive; passive ones are never paired.
    EnNode* pkA = Object(0.0f, D::USE_ABV, D::PROPAGATE_NEVER);
    EnNode* pkB = Object(0.5f, D::USE_ABV, D::PROPAGATE_NEVER);
    EnNode* pkC = Object(1.0f, D::USE_ABV, D::PROPAGATE_NEVER);
    EnNode* pkD = Object(1.0f, D::USE_ABV, D::PROPAGATE_NEVER);
    EnNode* pkSilent = Object(0.2f, D::NOTEST, D::PROPAGATE_NEVER);
    for (EnNode* pk : {pkA, pkB, pkC, pkD, pkSilent})
        Place(pk);
    EnCollisionSet kSet;
    kSet.AddActive(pkA);
    kSet.AddActive(pkB, false, 3, 2);
    kSet.AddActive(pkSilent);
    kSet.AddPassive(pkC);
    kSet.AddPassive(pkD);
    EXPECT_EQ(kSet.GetActive(1).m_iDepthLimit, 3);
    EXPECT_EQ(kSet.GetActive(1).m_iSplitThreshold, 2);
    EXPECT_EQ(kSet.GetActive(1).m_iKind, 2);
    kSet.FindCollisions(0.1f);
    // A-B, A-C, A-D, B-C, B-D: each asked of both sides.
    EXPECT_EQ(s_kWalkCalls.size(), 10u);
    EXPECT_EQ(CallsFirst(pkA), 3u);
    EXPECT_EQ(CallsFirst(pkSilent), 0u);
    // The first of three removed: the former third takes its place.
    kSet.RemoveActive(pkA);
    EXPECT_EQ(kSet.GetActive(0).m_pkNode, pkSilent);
    EXPECT_EQ(kSet.GetActiveCount(), 2u);
}

TEST_F(EnCollisionTraversalTest, AClonedMeshsDataBuildsItsOwnTreeOverItsOwnVertices)
{
    using D = EnCollisionData;
    EnMesh* pkMesh = BoxMesh(0.0f, 0.5f, D::USE_OBB, D::PROPAGATE_NEVER);
    D::Of(pkMesh)->CreateTriangleTree(1);
    ASSERT_NE(D::Of(pkMesh)->GetTriangleTree(), nullptr);
    EnPointer<EnMesh> spClone = static_cast<EnMesh*>(pkMesh->Clone());
    D* pkCloneData = D::Of(spClone);
    ASSERT_NE(pkCloneData, nullptr);
    ASSERT_NE(pkCloneData->GetTriangleTree(), nullptr);
    EXPECT_NE(pkCloneData->GetTriangleTree(), D::Of(pkMesh)->GetTriangleTree());
    // Its leaves point into its own world vertices.
    const EnTriangleBoxTreeNode* pkNode = pkCloneData->GetTriangleTree()->m_pkRoot;
    while (pkNode && !pkNode->IsLeaf())
        pkNode = pkNode->GetChild0();
    ASSERT_NE(pkNode, nullptr);
    const EnPoint3* pkVertex = static_cast<const EnTriangleBoxTreeLeaf*>(pkNode)->GetVertices()[0];
    EXPECT_GE(pkVertex, pkCloneData->GetWorldVertices());
    EXPECT_LT(pkVertex, pkCloneData->GetWorldVertices() + pkCloneData->GetWorldVertexCount());
    // Data without a tree clones without one.
    EnMesh* pkPlain = BoxMesh(3.0f, 0.5f, D::USE_TRI, D::PROPAGATE_NEVER);
    EnPointer<EnMesh> spPlainClone = static_cast<EnMesh*>(pkPlain->Clone());
    ASSERT_NE(D::Of(spPlainClone), nullptr);
    EXPECT_EQ(D::Of(spPlainClone)->GetTriangleTree(), nullptr);
}
