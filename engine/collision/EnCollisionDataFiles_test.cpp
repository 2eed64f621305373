// Scene files holding collision data: meshes whose data test their trees or their triangles, an older file whose
// modes are plain numbers, and a mesh whose indices name vertices it lacks. The same bytes are fuzz seeds of the
// scene-file reader (written when BTV_FUZZ_SEED_DIR is set).
#include "engine/collision/EnCollisionMeshPicker.h"
#include "engine/collision/EnCollisionTraversal.h"
#include "engine/collision/EnTriangleBoxTree.h"

#include "engine/main/EnNode.h"
#include "engine/mesh/EnMesh.h"
#include "tests/EnEsfBuilder.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class EnCollisionDataFilesTest : public ::testing::Test
{
protected:
    void SetUp() override { EnCollisionSDM::Init(); }

    // A box mesh of twelve triangles (the indices given, or the box's) with data of the mode and a volume.
    static std::vector<u8> MeshFile(const char* pcName, u32 eMode, EnBoundingVolume* pkVolume,
                                    std::vector<u16> kIndices = {})
    {
        std::vector<EnPoint3> kCorners;
        for (u32 i = 0; i < 8; ++i)
            kCorners.push_back(EnPoint3(i & 1 ? 0.25f : -0.25f, i & 2 ? 0.25f : -0.25f, i & 4 ? 0.25f : -0.25f));
        if (kIndices.empty())
            kIndices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                        2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        EnPointer<EnMesh> spMesh = new EnMesh;
        spMesh->SetName(pcName);
        spMesh->AddStream("POSITION", 0, EnDataStreamElement::F_FLOAT32_3, 8, 0x11, EnDataStream::USAGE_VERTEX,
                          kCorners.data());
        spMesh->AddStream("INDEX", 0, EnDataStreamElement::F_UINT16_1, u32(kIndices.size()), 0x11,
                          EnDataStream::USAGE_VERTEX_INDEX, kIndices.data());
        EnCollisionData* pkData = new EnCollisionData(spMesh);
        pkData->SetCollisionMode(eMode);
        pkData->SetPropagationMode(EnCollisionData::PROPAGATE_NEVER);
        pkData->SetModelABV(pkVolume);
        return EnSaveObjects({spMesh});
    }

    // A 20.2.0.7 node and its child, whose data store the plain mode numbers 2 and 3.
    static std::vector<u8> OldModesFile()
    {
        const u32 V = 0x14020007;
        EnEsfBuilder kRoot, kRootData, kChild, kChildData;
        kRoot.NamedPart(V).Spatial().U32(0).U32(1).U32(1).U32(2).U32(0);
        kRootData.U32(0).U32(EnCollisionData::PROPAGATE_ALWAYS).U32(2).U8(1).U32(0);
        kRootData.F32(0.0f).F32(0.0f).F32(0.0f).F32(1.5f);
        kChild.NamedPart(V).Spatial().U32(0).U32(3).U32(0).U32(0);
        kChildData.U32(2).U32(EnCollisionData::PROPAGATE_NEVER).U32(3).U8(0);
        return EnEsfBuilder::File(V, {{"EnNode", kRoot.m_kBytes},
                                      {"EnCollisionData", kRootData.m_kBytes},
                                      {"EnNode", kChild.m_kBytes},
                                      {"EnCollisionData", kChildData.m_kBytes}});
    }

    EnTestEngineScope m_kEngine;
};
} // namespace

TEST_F(EnCollisionDataFilesTest, MeshesWithTreeAndTriangleDataLoadAndMeetThemselvesSafely)
{
    struct Case
    {
        const char* pcSeed;
        u32 eMode;
        EnBoundingVolume* pkVolume;
        std::vector<u16> kIndices;
        u32 uSkipped;
    };
    std::vector<Case> kCases;
    kCases.push_back({"collision-data-mesh-use-obb", EnCollisionData::USE_OBB, new EnSphereBV(EnPoint3::ZERO, 0.5f), {}, 0});
    kCases.push_back({"collision-data-mesh-use-tri", EnCollisionData::USE_TRI, nullptr, {}, 0});
    // Two triangles name vertices 9 and 40 of a mesh of eight.
    kCases.push_back({"collision-data-mesh-damaged-indices", EnCollisionData::USE_TRI, nullptr,
                      {0, 2, 1, 1, 2, 9, 4, 5, 6, 40, 7, 6}, 2});
    for (Case& c : kCases) {
        const std::vector<u8> kFile = MeshFile(c.pcSeed, c.eMode, c.pkVolume, c.kIndices);
        EnWriteFuzzSeed(c.pcSeed, kFile);
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << c.pcSeed << ": " << kStream.GetLastErrorMessage();
        EnMesh* pkMesh = EnDynamicCast<EnMesh>(kStream.GetObjectAt(0));
        ASSERT_NE(pkMesh, nullptr) << c.pcSeed;
        pkMesh->Update(0.0f, false);
        EnCollisionData* pkData = EnCollisionData::Of(pkMesh);
        ASSERT_NE(pkData, nullptr) << c.pcSeed;
        EXPECT_EQ(pkData->GetCollisionMode(), c.eMode) << c.pcSeed;
        EXPECT_EQ(pkData->GetModelABV() != nullptr, c.pkVolume != nullptr) << c.pcSeed;

        const std::string kWarning = std::string("\"") + c.pcSeed + "\" has " + std::to_string(c.uSkipped) +
                                     " triangles naming a vertex past";
        const u32 uBefore = ZrTestCountLog(ZrLogger::WARNING, kWarning);
        // The mesh against a clone of itself a little apart, by its own mode; then picked through its tree.
        EnPointer<EnMesh> spCopy = static_cast<EnMesh*>(pkMesh->Clone());
        spCopy->SetTranslate(EnPoint3(0.3f, 0.0f, 0.0f));
        spCopy->Update(0.0f, false);
        ASSERT_NE(EnCollisionData::Of(spCopy), nullptr);
        EnCollisionSetEntry kA, kB;
        kA.m_pkReported = kA.m_pkNode = pkMesh;
        kB.m_pkReported = kB.m_pkNode = spCopy;
        EXPECT_EQ(EnCollisionTraversal::FindCollisions(0.1f, kA, kB), 0) << c.pcSeed;
        pkData->CreateTriangleTree(1);
        ASSERT_NE(pkData->GetTriangleTree(), nullptr) << c.pcSeed;
        EnPick kPick;
        kPick.m_bFindAll = true;
        bool bFound = false;
        pkData->GetTriangleTree()->FindPickHits(EnPoint3(0.1f, 0.05f, 3.0f), EnPoint3(0, 0, -1), kPick, bFound,
                                                pkMesh);
        EnPick kWalk;
        kWalk.m_bFindAll = true;
        kWalk.m_bCullBackFaces = false;
        EnPickMesh(EnPoint3(0.1f, 0.05f, 3.0f), EnPoint3(0, 0, -1), kWalk, pkMesh);
        // The box's top and bottom (without culling); the damaged mesh lost both triangles there.
        EXPECT_EQ(kWalk.GetHitCount(), c.uSkipped ? 0u : 2u) << c.pcSeed;
        EXPECT_EQ(kPick.GetHitCount(), c.uSkipped ? 0u : 1u) << c.pcSeed;
        // The damaged meshes warned; walked and picked again, they stay silent.
        const u32 uAfter = ZrTestCountLog(ZrLogger::WARNING, kWarning);
        EXPECT_EQ(uAfter > uBefore, c.uSkipped != 0) << c.pcSeed;
        EXPECT_EQ(EnCollisionTraversal::FindCollisions(0.1f, kA, kB), 0) << c.pcSeed;
        EnPickMesh(EnPoint3(0.1f, 0.05f, 3.0f), EnPoint3(0, 0, -1), kWalk, pkMesh);
        EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, kWarning), uAfter) << c.pcSeed;
    }
}

TEST_F(EnCollisionDataFilesTest, AnOlderFilesPlainModeNumbersAreConverted)
{
    const std::vector<u8> kFile = OldModesFile();
    EnWriteFuzzSeed("collision-data-20.2.0.7-plain-modes", kFile);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    EnNode* pkRoot = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    EnCollisionData* pkRootData = EnCollisionData::Of(pkRoot);
    ASSERT_NE(pkRootData, nullptr);
    // 2 was the volume's mode, 3 no test.
    EXPECT_EQ(pkRootData->GetCollisionMode(), u32(EnCollisionData::USE_ABV));
    ASSERT_NE(pkRootData->GetModelABV(), nullptr);
    EXPECT_EQ(pkRootData->GetModelABV()->Type(), EnBoundingVolume::TYPE_SPHERE);
    ASSERT_EQ(pkRoot->GetArrayCount(), 1u);
    EnCollisionData* pkChildData = EnCollisionData::Of(pkRoot->GetAt(0));
    ASSERT_NE(pkChildData, nullptr);
    EXPECT_EQ(pkChildData->GetCollisionMode(), u32(EnCollisionData::NOTEST));
    EXPECT_EQ(pkChildData->GetPropagationMode(), u32(EnCollisionData::PROPAGATE_NEVER));
}
