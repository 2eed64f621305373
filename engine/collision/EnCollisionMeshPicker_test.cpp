// The mesh picker: rays against every triangle of a mesh, what each hit record receives, and the triangle tree's
// pick against the same triangles.
#include "engine/collision/EnCollisionData.h"
#include "engine/collision/EnCollisionMeshPicker.h"
#include "engine/collision/EnTriangleBoxTree.h"
#include "engine/main/EnMatrix3.h"
#include "engine/main/EnNode.h"
#include "engine/mesh/EnMesh.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
struct MeshSpec
{
    std::vector<EnPoint3> kPositions;
    std::vector<u32> kIndices; // none: the positions in order
    u32 uFormat = EnDataStreamElement::F_UINT16_1;
    u32 uPrimitive = EnMesh::PRIMITIVE_TRIANGLES;
    std::vector<f32> kNormals, kTexture, kColors;
};

class EnCollisionMeshPickerTest : public ::testing::Test
{
protected:
    void SetUp() override { EnCollisionSDM::Init(); }

    static EnPointer<EnMesh> Make(const MeshSpec& k)
    {
        EnPointer<EnMesh> sp = new EnMesh;
        sp->SetName("Dugout roof");
        sp->SetPrimitiveType(k.uPrimitive);
        const u32 uCount = u32(k.kPositions.size());
        sp->AddStream("POSITION", 0, EnDataStreamElement::F_FLOAT32_3, uCount, 0x11, EnDataStream::USAGE_VERTEX,
                      k.kPositions.data());
        if (!k.kNormals.empty())
            sp->AddStream("NORMAL", 0, EnDataStreamElement::F_FLOAT32_3, uCount, 0x11, EnDataStream::USAGE_VERTEX,
                          k.kNormals.data());
        if (!k.kTexture.empty())
            sp->AddStream("TEXCOORD", 0, EnDataStreamElement::F_FLOAT32_2, uCount, 0x11,
                          EnDataStream::USAGE_VERTEX, k.kTexture.data());
        if (!k.kColors.empty())
            sp->AddStream("COLOR", 0, EnDataStreamElement::F_FLOAT32_4, uCount, 0x11, EnDataStream::USAGE_VERTEX,
                          k.kColors.data());
        if (!k.kIndices.empty()) {
            if (k.uFormat == EnDataStreamElement::F_UINT32_1) {
                sp->AddStream("INDEX", 0, k.uFormat, u32(k.kIndices.size()), 0x11,
                              EnDataStream::USAGE_VERTEX_INDEX, k.kIndices.data());
            } else {
                std::vector<u16> kShort(k.kIndices.begin(), k.kIndices.end());
                sp->AddStream("INDEX", 0, k.uFormat, u32(kShort.size()), 0x11, EnDataStream::USAGE_VERTEX_INDEX,
                              kShort.data());
            }
        }
        return sp;
    }

    // Two triangles in the plane z = 0 side by side: (0,0)(1,0)(0,1) and (1,0)(1,1)(0,1), facing +z.
    static MeshSpec Square()
    {
        MeshSpec k;
        k.kPositions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        k.kIndices = {0, 1, 2, 1, 3, 2};
        return k;
    }

    // A ray from above down onto (x, y).
    static bool PickDown(EnMesh* pkMesh, EnPick& kPick, f32 x, f32 y)
    {
        return EnCollisionMeshPicker::GetInstalled()->PickObject(EnPoint3(x, y, 5.0f), EnPoint3(0, 0, -1), kPick,
                                                                 pkMesh);
    }

    EnTestEngineScope m_kEngine;
};
} // namespace

TEST_F(EnCollisionMeshPickerTest, TheRayTriangleTestHitsEdgesAndBackFacesOnlyWithoutCulling)
{
    const EnPoint3 kV0(0, 0, 0), kV1(1, 0, 0), kV2(0, 1, 0);
    EnPoint3 kPoint;
    f32 fT = 0, fU = 0, fV = 0;
    // On the edge V0-V2 (u = 0).
    EXPECT_TRUE(EnRayTriangleIntersect(EnPoint3(0, 0.5f, 2), EnPoint3(0, 0, -1), kV0, kV1, kV2, true, kPoint, fT,
                                       fU, fV));
    EXPECT_FLOAT_EQ(fU, 0.0f);
    EXPECT_FLOAT_EQ(fV, 0.5f);
    EXPECT_FLOAT_EQ(fT, 2.0f);
    // From below the triangle faces away: culled, else hit with positive t, u, v.
    EXPECT_FALSE(EnRayTriangleIntersect(EnPoint3(0.25f, 0.25f, -3), EnPoint3(0, 0, 1), kV0, kV1, kV2, true, kPoint,
                                        fT, fU, fV));
    ASSERT_TRUE(EnRayTriangleIntersect(EnPoint3(0.25f, 0.25f, -3), EnPoint3(0, 0, 1), kV0, kV1, kV2, false, kPoint,
                                       fT, fU, fV));
    EXPECT_FLOAT_EQ(fT, 3.0f);
    EXPECT_FLOAT_EQ(fU, 0.25f);
    EXPECT_FLOAT_EQ(fV, 0.25f);
    EXPECT_NEAR(kPoint.m_fZ, 0.0f, 1e-6f);
    // Behind the origin, outside, and parallel: misses.
    EXPECT_FALSE(EnRayTriangleIntersect(EnPoint3(0.25f, 0.25f, 2), EnPoint3(0, 0, 1), kV0, kV1, kV2, false, kPoint,
                                        fT, fU, fV));
    EXPECT_FALSE(EnRayTriangleIntersect(EnPoint3(0.8f, 0.8f, 2), EnPoint3(0, 0, -1), kV0, kV1, kV2, false, kPoint,
                                        fT, fU, fV));
    EXPECT_FALSE(EnRayTriangleIntersect(EnPoint3(0.2f, 0.2f, 0), EnPoint3(1, 0, 0), kV0, kV1, kV2, false, kPoint,
                                        fT, fU, fV));
}

TEST_F(EnCollisionMeshPickerTest, AHitRecordGetsItsTriangleAndWhatTheRequestAsksFor)
{
    MeshSpec k = Square();
    k.kNormals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    k.kTexture = {0, 0, 1, 0, 0, 1, 1, 1};
    k.kColors = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 0};
    EnPointer<EnMesh> spMesh = Make(k);
    EnPick kPick;
    kPick.m_bReturnTexture = kPick.m_bReturnColor = true;
    ASSERT_TRUE(PickDown(spMesh, kPick, 0.25f, 0.5f));
    ASSERT_EQ(kPick.GetHitCount(), 1u);
    const EnPickHit& kHit = *kPick.GetHit(0);
    EXPECT_EQ(kHit.m_spObject.Get(), spMesh.Get());
    EXPECT_EQ(kHit.m_iTriangle, 0);
    EXPECT_EQ(kHit.m_iSubmesh, 0);
    EXPECT_EQ((std::vector<i32>(kHit.m_aiVertex, kHit.m_aiVertex + 3)), (std::vector<i32>{0, 1, 2}));
    EXPECT_FLOAT_EQ(kHit.m_fDistance, 5.0f);
    EXPECT_FLOAT_EQ(kHit.m_kPoint.m_fX, 0.25f);
    EXPECT_FLOAT_EQ(kHit.m_kPoint.m_fY, 0.5f);
    // Weights 0.25, 0.25, 0.5 of the three vertices.
    EXPECT_FLOAT_EQ(kHit.m_afTexture[0], 0.25f);
    EXPECT_FLOAT_EQ(kHit.m_afTexture[1], 0.5f);
    EXPECT_FLOAT_EQ(kHit.m_afColor[0], 0.25f);
    EXPECT_FLOAT_EQ(kHit.m_afColor[1], 0.25f);
    EXPECT_FLOAT_EQ(kHit.m_afColor[2], 0.5f);
    EXPECT_FLOAT_EQ(kHit.m_afColor[3], 1.0f);
    EXPECT_FLOAT_EQ(kHit.m_kNormal.m_fZ, 1.0f);

    // The second triangle: its number, and without texture or colour asked the defaults.
    kPick.ClearResults();
    kPick.m_bReturnTexture = kPick.m_bReturnColor = false;
    ASSERT_TRUE(PickDown(spMesh, kPick, 0.75f, 0.75f));
    EXPECT_EQ(kPick.GetHit(0)->m_iTriangle, 1);
    EXPECT_EQ(kPick.GetHit(0)->m_afTexture[0], 0.0f);
    EXPECT_EQ(kPick.GetHit(0)->m_afColor[0], 1.0f);
    // The record was reused, not made again.
    EXPECT_EQ(kPick.GetRecordCount(), 1u);
}

TEST_F(EnCollisionMeshPickerTest, NormalsComeFromTheVerticesOnlyWhenAskedAndPresentElseFromTheFace)
{
    MeshSpec k = Square();
    // Tilted vertex normals that would show if used.
    k.kNormals = {1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1};
    EnPointer<EnMesh> spWith = Make(k);
    EnPointer<EnMesh> spWithout = Make(Square());
    struct Case
    {
        EnMesh* pkMesh;
        bool bVertexNormals;
        bool bNormal;
        EnPoint3 kExpected;
    };
    const f32 h = 0.70710677f;
    for (const Case& c : {Case{spWith, true, true, EnPoint3(h, 0, h)}, Case{spWith, false, true, EnPoint3(0, 0, 1)},
                          Case{spWithout, true, true, EnPoint3(0, 0, 1)},
                          Case{spWith, true, false, EnPoint3(0, 0, 0)}}) {
        EnPick kPick;
        kPick.m_bUseVertexNormals = c.bVertexNormals;
        kPick.m_bReturnNormal = c.bNormal;
        ASSERT_TRUE(PickDown(c.pkMesh, kPick, 0.25f, 0.25f));
        const EnPoint3& n = kPick.GetHit(0)->m_kNormal;
        EXPECT_NEAR(n.m_fX, c.kExpected.m_fX, 1e-6f) << c.bVertexNormals << c.bNormal;
        EXPECT_NEAR(n.m_fY, c.kExpected.m_fY, 1e-6f);
        EXPECT_NEAR(n.m_fZ, c.kExpected.m_fZ, 1e-6f);
    }
}

TEST_F(EnCollisionMeshPickerTest, TheWorldTransformPlacesTheRayAndTheHitsInEitherSpace)
{
    EnPointer<EnMesh> spMesh = Make(Square());
    EnMatrix3 kTurn;
    kTurn.MakeZRotation(1.5707964f);
    EnTransform kWorld;
    kWorld.m_kRotate = kTurn;
    kWorld.m_kTranslate = EnPoint3(10, 0, 1);
    kWorld.m_fScale = 2.0f;
    spMesh->SetWorldTransform(kWorld);
    // Model (0.25, 0.5) on the turned, doubled and moved square.
    const EnPoint3 kWorldPoint = kWorld.TransformPoint(EnPoint3(0.25f, 0.5f, 0.0f));
    for (u32 eSpace : {u32(EnPick::WORLD_COORDINATES), u32(EnPick::MODEL_COORDINATES)}) {
        EnPick kPick;
        kPick.m_eCoordinates = eSpace;
        ASSERT_TRUE(EnPickMesh(kWorldPoint + EnPoint3(0, 0, 4), EnPoint3(0, 0, -1), kPick, spMesh));
        const EnPickHit& kHit = *kPick.GetHit(0);
        // The distance is along the world ray.
        EXPECT_NEAR(kHit.m_fDistance, 4.0f, 1e-5f);
        const EnPoint3 kExpected = eSpace == EnPick::WORLD_COORDINATES ? kWorldPoint : EnPoint3(0.25f, 0.5f, 0.0f);
        EXPECT_NEAR(kHit.m_kPoint.m_fX, kExpected.m_fX, 1e-5f) << eSpace;
        EXPECT_NEAR(kHit.m_kPoint.m_fY, kExpected.m_fY, 1e-5f) << eSpace;
        EXPECT_NEAR(kHit.m_kPoint.m_fZ, kExpected.m_fZ, 1e-5f) << eSpace;
        EXPECT_NEAR(kHit.m_kNormal.m_fZ, 1.0f, 1e-6f);
    }
}

TEST_F(EnCollisionMeshPickerTest, WalksStopAtTheFirstHitUnlessAllAreWantedAndSkipWhatCannotBePicked)
{
    // Two stacked copies of the square: a ray down crosses both.
    MeshSpec kStack;
    kStack.kPositions = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    kStack.kIndices = {};
    EnPointer<EnMesh> spStack = Make(kStack);
    for (bool bAll : {false, true}) {
        EnPick kPick;
        kPick.m_bFindAll = bAll;
        ASSERT_TRUE(PickDown(spStack, kPick, 0.2f, 0.2f));
        ASSERT_EQ(kPick.GetHitCount(), bAll ? 2u : 1u);
        // Walking order: the first triangle is the upper one.
        EXPECT_FLOAT_EQ(kPick.GetHit(0)->m_fDistance, 4.0f);
        EXPECT_EQ(kPick.GetHit(kPick.GetHitCount() - 1)->m_iTriangle, bAll ? 1 : 0);
    }

    // A strip of four: the second triangle has its first two vertices exchanged; 32-bit indices.
    MeshSpec kStrip = Square();
    kStrip.uPrimitive = EnMesh::PRIMITIVE_TRISTRIPS;
    kStrip.kIndices = {0, 1, 2, 3};
    kStrip.uFormat = EnDataStreamElement::F_UINT32_1;
    EnPick kStripPick;
    // Triangle (2, 1, 3) faces down in this strip's layout: no culling.
    kStripPick.m_bCullBackFaces = false;
    ASSERT_TRUE(PickDown(Make(kStrip), kStripPick, 0.75f, 0.75f));
    EXPECT_EQ(kStripPick.GetHit(0)->m_iTriangle, 1);
    EXPECT_EQ((std::vector<i32>(kStripPick.GetHit(0)->m_aiVertex, kStripPick.GetHit(0)->m_aiVertex + 3)),
              (std::vector<i32>{2, 1, 3}));

    // Lines are not picked, nor a region of two indices, nor 8-bit indices, nor a mesh without positions.
    MeshSpec kLines = Square();
    kLines.uPrimitive = EnMesh::PRIMITIVE_LINES;
    MeshSpec kShort = Square();
    kShort.kIndices = {0, 1};
    MeshSpec kBytes = Square();
    kBytes.uFormat = 0x10115;
    std::vector<EnPointer<EnMesh>> kNone = {Make(kLines), Make(kShort)};
    {
        EnPointer<EnMesh> sp = new EnMesh;
        // The stream copies a whole element a value (four bytes), so the source holds that much.
        const std::vector<u8> kIndices = {0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};
        sp->AddStream("POSITION", 0, EnDataStreamElement::F_FLOAT32_3, 4, 0x11, EnDataStream::USAGE_VERTEX,
                      Square().kPositions.data());
        sp->AddStream("INDEX", 0, 0x10115, 3, 0x11, EnDataStream::USAGE_VERTEX_INDEX, kIndices.data());
        kNone.push_back(sp);
    }
    kNone.push_back(new EnMesh);
    for (size_t i = 0; i < kNone.size(); ++i) {
        EnPick kPick;
        EXPECT_FALSE(PickDown(kNone[i], kPick, 0.25f, 0.25f)) << i;
        EXPECT_EQ(kPick.GetHitCount(), 0u) << i;
    }
    // Only meshes are picked.
    EnPointer<EnNode> spNode = new EnNode;
    EnPick kPick;
    EXPECT_FALSE(EnCollisionMeshPicker::GetInstalled()->PickObject(EnPoint3(0, 0, 5), EnPoint3(0, 0, -1), kPick,
                                                                   spNode));
}

TEST_F(EnCollisionMeshPickerTest, ATriangleNamingAVertexPastItsSubmeshIsSkippedWithOneWarningPerMesh)
{
    MeshSpec k = Square();
    k.kIndices = {0, 1, 9, 1, 3, 2};
    EnPointer<EnMesh> spMesh = Make(k);
    const u32 uBefore = ZrTestCountLog(ZrLogger::WARNING, "\"Dugout roof\" has 1 triangles naming a vertex past");
    for (u32 i = 0; i < 3; ++i) {
        EnPick kPick;
        kPick.m_bFindAll = true;
        EXPECT_FALSE(PickDown(spMesh, kPick, 0.25f, 0.25f));
        ASSERT_TRUE(PickDown(spMesh, kPick, 0.75f, 0.75f));
        EXPECT_EQ(kPick.GetHit(0)->m_iTriangle, 1);
    }
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "\"Dugout roof\" has 1 triangles naming a vertex past"), uBefore + 1);
}

TEST_F(EnCollisionMeshPickerTest, TheSlotHoldsOneHandlerFromStartUpToShutdown)
{
    EnCollisionMeshPicker* pkFirst = EnCollisionMeshPicker::GetInstalled();
    ASSERT_NE(pkFirst, nullptr);
    EnCollisionMeshPicker::Install();
    EXPECT_NE(EnCollisionMeshPicker::GetInstalled(), nullptr);
    EXPECT_EQ(EnCollisionMeshPicker::GetInstalled()->GetRefCount(), 1u);
    EnCollisionSDM::Shutdown();
    EXPECT_EQ(EnCollisionMeshPicker::GetInstalled(), nullptr);
    EnCollisionSDM::Init();
    EXPECT_NE(EnCollisionMeshPicker::GetInstalled(), nullptr);
}

TEST_F(EnCollisionMeshPickerTest, TheTreesPickFindsTheSameHitsAsTheWalkOverEveryTriangle)
{
    // A folded grid of shared vertices, turned and moved; rays from random points above it.
    std::mt19937 kRandom(139);
    std::uniform_real_distribution<f32> kUnit(0.0f, 1.0f);
    MeshSpec k;
    const u32 uSide = 12;
    for (u32 y = 0; y <= uSide; ++y)
        for (u32 x = 0; x <= uSide; ++x)
            k.kPositions.push_back(EnPoint3(f32(x), f32(y), 0.6f * kUnit(kRandom)));
    k.kIndices.clear();
    for (u32 y = 0; y < uSide; ++y)
        for (u32 x = 0; x < uSide; ++x) {
            const u32 a = y * (uSide + 1) + x, b = a + 1, c = a + uSide + 1, d = c + 1;
            for (u32 u : {a, b, d, a, d, c})
                k.kIndices.push_back(u);
        }
    EnPointer<EnMesh> spMesh = Make(k);
    EnMatrix3 kTurn;
    kTurn.MakeZRotation(0.4f);
    EnTransform kWorld;
    kWorld.m_kRotate = kTurn;
    kWorld.m_kTranslate = EnPoint3(3, -2, 1);
    kWorld.m_fScale = 1.5f;
    spMesh->SetWorldTransform(kWorld);
    EnCollisionData* pkData = new EnCollisionData(spMesh);
    pkData->CreateTriangleTree(1);
    EnTriangleBoxTree* pkTree = pkData->GetTriangleTree();
    ASSERT_NE(pkTree, nullptr);
    // The leaves hold world vertices; the boxes are placed by the mesh.
    pkTree->SetWorldTransform(kWorld);

    u32 uHits = 0;
    for (u32 uRay = 0; uRay < 200; ++uRay) {
        const EnPoint3 kModel(uSide * kUnit(kRandom), uSide * kUnit(kRandom), 3.0f);
        const EnPoint3 kOrigin = kWorld.TransformPoint(kModel);
        EnPoint3 kDirection = kWorld.m_kRotate * EnPoint3(0.3f * kUnit(kRandom) - 0.15f, 0.2f, -1.0f);
        kDirection.Normalize();
        EnPick kWalk, kTree;
        kWalk.m_bFindAll = true;
        EnPickMesh(kOrigin, kDirection, kWalk, spMesh);
        bool bFound = false;
        EXPECT_EQ(pkTree->FindPickHits(kOrigin, kDirection, kTree, bFound, spMesh), 0);
        ASSERT_EQ(kTree.GetHitCount(), kWalk.GetHitCount()) << uRay;
        auto Distances = [](const EnPick& kPick) {
            std::vector<f32> k;
            for (u32 i = 0; i < kPick.GetHitCount(); ++i)
                k.push_back(kPick.GetHit(i)->m_fDistance);
            std::sort(k.begin(), k.end());
            return k;
        };
        const std::vector<f32> kA = Distances(kWalk), kB = Distances(kTree);
        for (size_t i = 0; i < kA.size(); ++i)
            EXPECT_NEAR(kA[i], kB[i], 1e-4f) << uRay;
        uHits += kWalk.GetHitCount();
    }
    // Most rays land on the grid.
    EXPECT_GT(uHits, 100u);
}
