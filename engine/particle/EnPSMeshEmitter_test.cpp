// EnPSMeshEmitter tests: starts at vertices, triangle centres and edges of unskinned meshes, the picking of
// primitives and meshes, normals as the start direction, the usability test, and the record saved, reloaded,
// compared and cloned.
#include "engine/particle/EnPSMeshEmitter.h"

#include "engine/main/EnMatrix3.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderObject.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/particle/EnParticleRandom.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestSkinStreams.h"
#include "tests/EnTestParticleScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
constexpr u32 SEMANTIC_POSITION = 1, SEMANTIC_NORMAL = 2, SEMANTIC_INDEX = 16;

EnFixedString Semantic(u32 u)
{
    return EnFixedString(EnRenderObject::GetCommonSemantic(u));
}

// A mesh of the primitive type with the positions (and normals and 16-bit indices when given).
EnMesh* MakeMesh(u32 uType, const std::vector<EnPoint3>& kPositions, const std::vector<u16>& kIndices = {},
                 const std::vector<EnPoint3>& kNormals = {})
{
    auto* pk = new EnMesh;
    pk->SetPrimitiveType(uType);
    pk->AddStream(Semantic(SEMANTIC_POSITION), 0, EnDataStreamElement::F_FLOAT32_3, u32(kPositions.size()), 0x11,
                  EnDataStream::USAGE_VERTEX, kPositions.data());
    if (!kNormals.empty())
        pk->AddStream(Semantic(SEMANTIC_NORMAL), 0, EnDataStreamElement::F_FLOAT32_3, u32(kNormals.size()), 0x11,
                      EnDataStream::USAGE_VERTEX, kNormals.data());
    if (!kIndices.empty())
        pk->AddStream(Semantic(SEMANTIC_INDEX), 0, EnDataStreamElement::F_UINT16_1, u32(kIndices.size()), 0x11,
                      EnDataStream::USAGE_VERTEX_INDEX, kIndices.data());
    return pk;
}

// The first seed from 1 whose generator passes the test.
u32 SeedWhere(const std::function<bool(EnParticleRandom&)>& fn)
{
    for (u32 s = 1;; ++s) {
        EnParticleRandom k(s);
        if (fn(k))
            return s;
    }
}

class EnPSMeshEmitterTest : public testing::Test
{
protected:
    // The start the emitter gives from the base velocity (0, 0, 1), the mesh's space being the particles'.
    EnPoint3 Start(EnPSMeshEmitter& k, EnPoint3* pkVelocity = nullptr, bool* pbMade = nullptr)
    {
        EnPoint3 p(-99.0f, -99.0f, -99.0f), v(0.0f, 0.0f, 1.0f);
        const bool bMade = k.ComputeParticleStart(nullptr, p, v);
        if (pbMade)
            *pbMade = bMade;
        if (pkVelocity)
            *pkVelocity = v;
        return p;
    }
    static void ExpectNear(const EnPoint3& a, const EnPoint3& b, const char* pcWhat)
    {
        EXPECT_NEAR(a.m_fX, b.m_fX, 1e-6f) << pcWhat;
        EXPECT_NEAR(a.m_fY, b.m_fY, 1e-6f) << pcWhat;
        EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-6f) << pcWhat;
    }
    EnTestParticleScope m_kScope;
};

TEST_F(EnPSMeshEmitterTest, ATriangleCentreIsTheMeanOfItsCorners)
{
    EnPointer<EnMesh> spMesh =
        MakeMesh(EnMesh::PRIMITIVE_TRIANGLES, {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, {0, 1, 2}, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    EnPSMeshEmitter k;
    ASSERT_TRUE(k.AddMesh(spMesh));
    k.m_uEmitPoint = EnPSMeshEmitter::EMIT_AT_TRIANGLE_CENTRE;
    k.m_fSpeed = 2.0f;
    EnPoint3 v;
    ExpectNear(Start(k, &v), EnPoint3(1.0f, 1.0f, 0.0f), "centre");
    ExpectNear(v, EnPoint3(0.0f, 0.0f, 1.0f), "the mean normal with the base speed");
    // On the area: every start lies in the triangle.
    k.m_uEmitPoint = EnPSMeshEmitter::EMIT_ON_TRIANGLE;
    for (u32 i = 0; i < 50; ++i) {
        const EnPoint3 p = Start(k);
        EXPECT_GE(p.m_fX, -1e-6f);
        EXPECT_GE(p.m_fY, -1e-6f);
        EXPECT_LE(p.m_fX + p.m_fY, 3.0f + 1e-5f);
    }
}

TEST_F(EnPSMeshEmitterTest, AStripsOddPrimitiveSwapsItsFirstTwoIndices)
{
    EnPointer<EnMesh> spMesh = MakeMesh(EnMesh::PRIMITIVE_TRISTRIPS, {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {4, 4, 0}}, {0, 1, 2, 3});
    EnPSMeshEmitter k;
    ASSERT_TRUE(k.AddMesh(spMesh));
    k.m_uEmitPoint = EnPSMeshEmitter::EMIT_AT_EDGE_MIDPOINT;
    // Primitive 1 (u ≥ 0.5 of two) and the third edge (i0, i2): (2, 1, 3) gives the middle of vertices 2 and 3.
    EnParticleRandom::Library().Seed(SeedWhere([](EnParticleRandom& r) { return r.Unit() >= 0.5f && r.Next() % 3 == 2; }));
    ExpectNear(Start(k), EnPoint3(2.0f, 3.0f, 0.0f), "unswapped it would be the middle of 1 and 3");
}

TEST_F(EnPSMeshEmitterTest, DegenerateTrianglesAreSkippedUpToSixTries)
{
    std::vector<u16> kIndices;
    for (u32 i = 0; i < 5; ++i)
        kIndices.insert(kIndices.end(), {0, 0, 1});
    kIndices.insert(kIndices.end(), {0, 1, 2});
    EnPointer<EnMesh> spMesh = MakeMesh(EnMesh::PRIMITIVE_TRIANGLES, {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, kIndices);
    EnPSMeshEmitter k;
    ASSERT_TRUE(k.AddMesh(spMesh));
    k.m_uEmitPoint = EnPSMeshEmitter::EMIT_AT_TRIANGLE_CENTRE;
    EnParticleRandom::Library().Seed(SeedWhere([](EnParticleRandom& r) { return r.Unit() * 6.0f < 1.0f; }));
    ExpectNear(Start(k), EnPoint3(1.0f, 1.0f, 0.0f), "five degenerate in a row: the sixth");
}

TEST_F(EnPSMeshEmitterTest, TheMeshAndTheVertexArePickedByTheDrawsAndAnUnknownPointStartsAtAVertex)
{
    EnPointer<EnMesh> spFirst = MakeMesh(EnMesh::PRIMITIVE_POINTS, {{1, 0, 0}});
    EnPointer<EnMesh> spSecond = MakeMesh(EnMesh::PRIMITIVE_POINTS, {{0, 5, 0}, {0, 7, 0}}, {}, {{0, 1, 0}, {0, 1, 0}});
    EnPSMeshEmitter k;
    ASSERT_TRUE(k.AddMesh(spFirst));
    ASSERT_TRUE(k.AddMesh(spSecond));
    k.m_fSpeed = 3.0f;
    EnParticleRandom::Library().Seed(SeedWhere([](EnParticleRandom& r) { return r.Next() == 32767 && r.Unit() >= 0.5f; }));
    EnPoint3 v;
    ExpectNear(Start(k, &v), EnPoint3(0.0f, 7.0f, 0.0f), "rand() 32767 picks the second mesh, then its last vertex");
    ExpectNear(v, EnPoint3(0.0f, 1.0f, 0.0f), "its normal with the base speed");
    // Without indices every point reads a vertex, and so does a point beyond the last setting (mend).
    for (u32 uPoint : {u32(EnPSMeshEmitter::EMIT_ON_EDGE), 7u}) {
        k.m_uEmitPoint = uPoint;
        bool bMade = false;
        const EnPoint3 p = Start(k, nullptr, &bMade);
        EXPECT_TRUE(bMade) << uPoint;
        EXPECT_TRUE(p == EnPoint3(1, 0, 0) || p == EnPoint3(0, 5, 0) || p == EnPoint3(0, 7, 0)) << uPoint;
    }
    EnPSMeshEmitter kEmpty;
    bool bMade = true;
    Start(kEmpty, nullptr, &bMade);
    EXPECT_FALSE(bMade) << "no meshes: the particle is dropped";
}

TEST_F(EnPSMeshEmitterTest, AddMeshTakesOnlyTrianglesStripsAndPointsWithPositions)
{
    EnPSMeshEmitter k;
    const struct
    {
        u32 m_uType;
        bool m_bPositions;
        bool m_bTaken;
    } CASES[] = {{EnMesh::PRIMITIVE_TRIANGLES, true, true},  {EnMesh::PRIMITIVE_TRISTRIPS, true, true},
                 {EnMesh::PRIMITIVE_POINTS, true, true},     {EnMesh::PRIMITIVE_LINES, true, false},
                 {EnMesh::PRIMITIVE_LINESTRIPS, true, false}, {EnMesh::PRIMITIVE_QUADS, true, false},
                 {EnMesh::PRIMITIVE_TRIANGLES, false, false}};
    std::vector<EnPointer<EnMesh>> kKeep;
    u32 uTaken = 0;
    for (const auto& c : CASES) {
        EnMesh* pk = c.m_bPositions ? MakeMesh(c.m_uType, {{0, 0, 0}}) : new EnMesh;
        pk->SetPrimitiveType(c.m_uType);
        kKeep.push_back(pk);
        EXPECT_EQ(k.AddMesh(pk), c.m_bTaken) << c.m_uType;
        uTaken += c.m_bTaken ? 1 : 0;
    }
    EXPECT_FALSE(k.AddMesh(nullptr));
    EXPECT_EQ(k.GetMeshCount(), uTaken);
}

TEST_F(EnPSMeshEmitterTest, EmittedParticlesStartOnTheMeshInTheSystemsSpace)
{
    EnPointer<EnNode> spRoot = new EnNode;
    EnPointer<EnMesh> spMesh = MakeMesh(EnMesh::PRIMITIVE_POINTS, {{1, 2, 3}});
    spMesh->SetTranslate(EnPoint3(10.0f, 0.0f, 0.0f));
    EnPointer<EnPSParticleSystem> spSystem = EnPSParticleSystem::Create(8, true, false, true, false, false, true);
    spRoot->AttachChild(spMesh);
    spRoot->AttachChild(spSystem);
    spRoot->Update(0.0f);
    auto* pk = new EnPSMeshEmitter;
    pk->m_kName = "Skin";
    ASSERT_TRUE(pk->AddMesh(spMesh));
    spSystem->AddEmitter(pk);
    ASSERT_EQ(pk->EmitParticles(spSystem, 0.0f, 2, nullptr), 2u);
    for (u32 i = 0; i < 2; ++i) {
        const f32* p = spSystem->GetPositions() + 3 * i;
        EXPECT_EQ(EnPoint3(p[0], p[1], p[2]), EnPoint3(11.0f, 2.0f, 3.0f)) << i;
    }
}

// Started on a skinned mesh, particles follow its bone: the deformed vertex comes from the skinning modifier.
TEST_F(EnPSMeshEmitterTest, ParticlesOnASkinnedMeshFollowItsBone)
{
    EnPointer<EnNode> spRoot = new EnNode;
    EnPointer<EnMesh> spMesh = new EnMesh;
    EnTestAddSkinStreams(spMesh, 3, 1);
    std::vector<EnPointer<EnNode>> kNodes;
    EnPointer<EnSkinningMeshModifier> spSkin = EnTestMakeSkin(1, kNodes);
    spRoot->AttachChild(spMesh);
    spRoot->AttachChild(kNodes[1]);
    kNodes[1]->AttachChild(kNodes[0]);
    spRoot->Update(0.0f);
    ASSERT_TRUE(spMesh->AddModifierAt(0, spSkin, true));
    EnPSMeshEmitter k;
    ASSERT_TRUE(k.AddMesh(spMesh));
    const u32 uSeed = SeedWhere([](EnParticleRandom& r) { return r.Unit() * 3.0f >= 2.0f; }); // vertex 2
    EnParticleRandom::Library().Seed(uSeed);
    ExpectNear(Start(k), EnPoint3(2.0f, 0.0f, 0.0f), "the bind pose");
    EnMatrix3 kTurn;
    kTurn.MakeZRotation(1.5707963705062866f);
    kNodes[0]->SetRotate(kTurn);
    spRoot->Update(0.5f);
    EnParticleRandom::Library().Seed(uSeed);
    const EnPoint3 p = Start(k);
    const EnPoint3 kWanted = kNodes[0]->GetWorldTransform().m_kRotate * EnPoint3(2.0f, 0.0f, 0.0f);
    EXPECT_GT(kWanted.SqrLength(), 3.9f);
    EXPECT_LT(std::abs(kWanted.m_fX), 1e-5f) << "a quarter turn";
    EXPECT_NEAR(p.m_fX, kWanted.m_fX, 1e-5f) << "turned with the bone";
    EXPECT_NEAR(p.m_fY, kWanted.m_fY, 1e-5f) << "turned with the bone";
}

// A skinned mesh of two submeshes, each with its own vertices and its own palette's bone: a particle starts on a
// vertex of the submesh the draw picks, deformed through that submesh's palette, so only those on the second
// submesh follow the second bone.
TEST_F(EnPSMeshEmitterTest, ParticlesOnASkinnedMeshOfTwoSubmeshesFollowTheirSubmeshsBone)
{
    EnPointer<EnNode> spRoot = new EnNode;
    EnPointer<EnMesh> spMesh = new EnMesh;
    EnTestAddSkinStreams(spMesh, 4, 2); // vertices at x = 0, 1, 2, 3, each on its palette's first entry
    spMesh->SetSubmeshCount(2);
    // Submesh 0: vertices 0 and 1, palette entry 0 (bone 0); submesh 1: vertices 2 and 3, palette entry 1 (bone 1).
    for (u32 uSemantic : {1u, 20u, 6u, 7u, 18u}) {
        EnDataStreamRef* pkRef = spMesh->FindStreamBySemantic(Semantic(uSemantic), 0);
        ASSERT_NE(pkRef, nullptr) << uSemantic;
        const u32 uHalf = uSemantic == 18 ? 1u : 2u;
        pkRef->GetDataStream()->GetRegions().clear();
        pkRef->GetDataStream()->AddRegion({0, uHalf});
        pkRef->GetDataStream()->AddRegion({uHalf, uHalf});
        pkRef->SetRegionIndexForSubmesh(0, 0);
        pkRef->SetRegionIndexForSubmesh(1, 1);
    }
    std::vector<EnPointer<EnNode>> kNodes;
    EnPointer<EnSkinningMeshModifier> spSkin = EnTestMakeSkin(2, kNodes);
    spRoot->AttachChild(spMesh);
    spRoot->AttachChild(kNodes[2]);
    kNodes[2]->AttachChild(kNodes[0]);
    kNodes[2]->AttachChild(kNodes[1]);
    spRoot->Update(0.0f);
    ASSERT_TRUE(spMesh->AddModifierAt(0, spSkin, true));
    EnPSMeshEmitter k;
    ASSERT_TRUE(k.AddMesh(spMesh));
    constexpr u32 COUNT = 64;
    std::vector<EnPoint3> kBefore, kAfter;
    EnParticleRandom::Library().Seed(5);
    for (u32 i = 0; i < COUNT; ++i)
        kBefore.push_back(Start(k));
    EnMatrix3 kTurn;
    kTurn.MakeZRotation(1.5707963705062866f);
    kNodes[1]->SetRotate(kTurn);
    spRoot->Update(0.5f);
    EnParticleRandom::Library().Seed(5);
    for (u32 i = 0; i < COUNT; ++i)
        kAfter.push_back(Start(k));
    const EnMatrix3 kBone = kNodes[1]->GetWorldTransform().m_kRotate;
    u32 auOn[4] = {0, 0, 0, 0};
    for (u32 i = 0; i < COUNT; ++i) {
        const EnPoint3& p = kBefore[i];
        const u32 v = u32(std::lround(p.m_fX));
        ASSERT_LT(v, 4u) << i;
        ExpectNear(p, EnPoint3(f32(v), 0.0f, 0.0f), "a bind-pose vertex");
        ++auOn[v];
        ExpectNear(kAfter[i], v < 2 ? p : kBone * p, v < 2 ? "the first submesh stays" : "the second turns");
    }
    for (u32 v = 0; v < 4; ++v)
        EXPECT_GT(auOn[v], 0u) << "every vertex of both submeshes is reached: " << v;
}

TEST_F(EnPSMeshEmitterTest, TheRecordIsSavedReloadedComparedAndCloned)
{
    EnPointer<EnNode> spRoot = new EnNode;
    EnPointer<EnMesh> spMesh = MakeMesh(EnMesh::PRIMITIVE_TRIANGLES, {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, {0, 1, 2});
    EnPointer<EnPSParticleSystem> spSystem = EnPSParticleSystem::Create(8, true, false, true, false, false, true);
    spRoot->AttachChild(spMesh);
    spRoot->AttachChild(spSystem);
    auto* pk = new EnPSMeshEmitter;
    pk->m_kName = "Skin";
    pk->m_kEmitAxis = EnPoint3(0.0f, 1.0f, 0.0f);
    pk->m_uEmitPoint = EnPSMeshEmitter::EMIT_ON_EDGE;
    pk->m_uEmitVelocity = EnPSMeshEmitter::VELOCITY_ALONG_AXIS;
    ASSERT_TRUE(pk->AddMesh(spMesh));
    spSystem->AddEmitter(pk);

    const std::vector<u8> kFile = EnSaveObjects({spRoot});
    EnWriteFuzzSeed("particles_mesh_emitter.esf", kFile);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pkRoot = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    auto* pkSystem = EnDynamicCast<EnPSParticleSystem>(pkRoot->GetAt(1));
    ASSERT_NE(pkSystem, nullptr);
    auto* pkLoaded = EnDynamicCast<EnPSMeshEmitter>(pkSystem->GetEmitterAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->IsEqual(pk));
    ASSERT_EQ(pkLoaded->GetMeshCount(), 1u);
    EXPECT_EQ(pkLoaded->GetMeshAt(0), pkRoot->GetAt(0)) << "the link resolves to the loaded mesh";
    EXPECT_EQ(pkLoaded->m_uEmitPoint, u32(EnPSMeshEmitter::EMIT_ON_EDGE));
    pkLoaded->m_kEmitAxis = EnPoint3(0.0f, 0.0f, 1.0f);
    EXPECT_FALSE(pkLoaded->IsEqual(pk));
    EXPECT_TRUE(EnHasViewerLine(pk, "Mesh Emitter Count = 1"));

    // A clone of the root points its emitter at the cloned mesh; a clone of the system alone keeps the mesh.
    EnPointer<EnObject> spClone = spRoot->Clone();
    auto* pkCloneRoot = EnDynamicCast<EnNode>(spClone.Get());
    ASSERT_NE(pkCloneRoot, nullptr);
    auto* pkCloneSystem = EnDynamicCast<EnPSParticleSystem>(pkCloneRoot->GetAt(1));
    ASSERT_NE(pkCloneSystem, nullptr);
    auto* pkCloned = EnDynamicCast<EnPSMeshEmitter>(pkCloneSystem->GetEmitterAt(0));
    ASSERT_NE(pkCloned, nullptr);
    EXPECT_TRUE(pkCloned->IsEqual(pk));
    EXPECT_EQ(pkCloned->GetMeshAt(0), pkCloneRoot->GetAt(0));
    EnPointer<EnObject> spSystemClone = spSystem->Clone();
    auto* pkAlone = EnDynamicCast<EnPSMeshEmitter>(static_cast<EnPSParticleSystem*>(spSystemClone.Get())->GetEmitterAt(0));
    ASSERT_NE(pkAlone, nullptr);
    EXPECT_EQ(pkAlone->GetMeshAt(0), spMesh.Get());
}

TEST_F(EnPSMeshEmitterTest, AMeshCountBeyondTheDataFailsTheLoad)
{
    EnPointer<EnPSMeshEmitter> sp = new EnPSMeshEmitter;
    std::vector<u8> kFile = EnSaveObjects({sp});
    // The mesh count sits after the base's two flags and before the axis: make it huge.
    const EnBytes kCount = EnBytes().Put(u8(0)).Put(u8(1)).Put(u32(0)).Put(1.0f).Put(0.0f).Put(0.0f);
    auto it = std::search(kFile.begin(), kFile.end(), kCount.m_k.begin(), kCount.m_k.end());
    ASSERT_NE(it, kFile.end());
    const u32 uHuge = 0x40000000u;
    std::memcpy(&*(it + 2), &uHuge, 4);
    EXPECT_EQ(EnLoadError(kFile), u32(EnStream::ERROR_DAMAGED));
}
} // namespace
