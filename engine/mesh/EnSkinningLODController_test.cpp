// Skinning LOD controller tests: the bone LOD by position in the bone list, the switch (only the LOD's meshes shown,
// only its first bones updated, the same LOD again or one past the records changing nothing), and the record, which
// applies LOD 0 when linked and clones onto cloned bones.
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestMeshScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct EnSkinningLODControllerTest : ::testing::Test
{
    EnTestMeshScope m_kScope;
    EnPointer<EnNode> m_spRoot = new EnNode;
    std::vector<EnNode*> m_kBones;
    std::vector<EnMesh*> m_kMeshes;

    EnSkinningLODControllerTest()
    {
        for (u32 i = 0; i < 10; ++i) {
            m_kBones.push_back(new EnNode);
            m_spRoot->AttachChild(m_kBones.back());
        }
        for (u32 i = 0; i < 3; ++i) {
            m_kMeshes.push_back(new EnMesh);
            m_spRoot->AttachChild(m_kMeshes.back());
        }
    }
    // Three LODs of 10, 6 and 3 bones: LOD 0 shows meshes 0 and 1, LOD 1 mesh 2, LOD 2 mesh 2.
    EnSkinningLODController* Make()
    {
        auto* pk = new EnSkinningLODController;
        pk->SetTarget(m_spRoot);
        const u32 BONES[3] = {10, 6, 3};
        for (u32 k = 0; k < 3; ++k)
            pk->SetLODInfo(k, BONES[k], 2);
        EXPECT_TRUE(pk->AddMeshToLOD(0, m_kMeshes[0]));
        EXPECT_TRUE(pk->AddMeshToLOD(0, m_kMeshes[1]));
        EXPECT_TRUE(pk->AddMeshToLOD(1, m_kMeshes[2]));
        EXPECT_TRUE(pk->AddMeshToLOD(2, m_kMeshes[2]));
        EXPECT_FALSE(pk->AddMeshToLOD(3, m_kMeshes[2])) << "no record";
        EXPECT_FALSE(pk->AddMeshToLOD(0, nullptr));
        std::vector<EnAVObject*> kBones(m_kBones.begin(), m_kBones.end());
        pk->SetBones(u32(kBones.size()), kBones.data());
        return pk;
    }
    std::vector<bool> Shown() const
    {
        std::vector<bool> k;
        for (EnMesh* pk : m_kMeshes)
            k.push_back(!pk->GetAppCulled() && pk->GetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE));
        return k;
    }
    u32 UpdatedBones() const
    {
        u32 n = 0;
        for (EnNode* pk : m_kBones)
            n += pk->GetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE);
        return n;
    }
};
} // namespace

TEST_F(EnSkinningLODControllerTest, EachBonesLODIsTheCoarsestThatStillAnimatesIt)
{
    EnSkinningLODController* pk = Make();
    EXPECT_EQ(pk->GetMeshCount(), 3u) << "a mesh of two LODs is listed once";
    EXPECT_EQ(pk->GetBoneLOD(m_kBones[7]), 0u);
    EXPECT_EQ(pk->GetBoneLOD(m_kBones[4]), 1u);
    EXPECT_EQ(pk->GetBoneLOD(m_kBones[2]), 2u);
    EXPECT_EQ(pk->GetBoneLOD(m_spRoot), 2u) << "not listed: the coarsest";
    EnPointer<EnSkinningLODController> spOne = new EnSkinningLODController;
    spOne->SetLODInfo(0, 10, 0);
    std::vector<EnAVObject*> kBones(m_kBones.begin(), m_kBones.end());
    spOne->SetBones(u32(kBones.size()), kBones.data());
    EXPECT_EQ(spOne->GetBoneLOD(m_kBones[9]), 0u);
    EXPECT_EQ(spOne->GetBoneLOD(m_kBones[0]), 0u);
    // Without records a request only becomes the LOD the controller manager reads.
    EnPointer<EnSkinningLODController> spBare = new EnSkinningLODController;
    spBare->SetBoneLOD(2);
    spBare->Update(0.0f);
    EXPECT_EQ(spBare->GetCurrentBoneLOD(), 2u);
}

TEST_F(EnSkinningLODControllerTest, ALODShowsOnlyItsMeshesAndUpdatesOnlyItsFirstBones)
{
    EnSkinningLODController* pk = Make();
    pk->ResetLOD();
    EXPECT_EQ(pk->GetCurrentBoneLOD(), 0u);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(UpdatedBones(), 10u);
    pk->SetBoneLOD(1);
    EXPECT_EQ(pk->GetCurrentBoneLOD(), 0u) << "taken at the next update";
    pk->Update(0.0f);
    EXPECT_EQ(pk->GetCurrentBoneLOD(), 1u);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(UpdatedBones(), 6u);
    for (u32 i = 0; i < 6; ++i)
        EXPECT_TRUE(m_kBones[i]->GetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE)) << i;
    // The same LOD again, and one past the records, change no flag.
    m_kMeshes[0]->SetAppCulled(false);
    pk->Update(1.0f);
    pk->SetBoneLOD(3);
    pk->Update(2.0f);
    EXPECT_EQ(pk->GetCurrentBoneLOD(), 1u);
    EXPECT_FALSE(m_kMeshes[0]->GetAppCulled());
    EXPECT_TRUE(pk->HasRequiredTargetType());
}

TEST_F(EnSkinningLODControllerTest, ALoadedControllerAppliesLODZeroAndAClonePointsAtClonedBones)
{
    EnSkinningLODController* pk = Make();
    pk->SetBoneLOD(2);
    pk->Update(0.0f);
    ASSERT_EQ(pk->GetCurrentBoneLOD(), 2u);
    const bool bRegistered = EnStream::FindCreateFunction("EnSkinningLODController") != nullptr;
    if (!bRegistered)
        EnStream::RegisterCreateFunction("EnSkinningLODController", &EnSkinningLODController::CreateObject);
    const std::vector<u8> kFile = EnSaveObjects({m_spRoot});
    EnWriteFuzzSeed("skinning-lod-controller", kFile);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pkRoot = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkRoot);
    auto* pkLoaded = EnDynamicCast<EnSkinningLODController>(pkRoot->GetControllers());
    ASSERT_TRUE(pkLoaded);
    EXPECT_EQ(pkLoaded->GetCurrentBoneLOD(), 0u) << "LOD 0 applied at linking, whatever the file stored";
    EXPECT_FALSE(pkLoaded->GetMesh(0)->GetAppCulled());
    EXPECT_TRUE(pkLoaded->GetMesh(2)->GetAppCulled());
    EXPECT_EQ(pkLoaded->GetBoneCount(), 10u);
    EXPECT_EQ(pkLoaded->GetBone(3)->GetParent(), pkRoot);
    EXPECT_EQ(pkLoaded->GetLODBoneCount(1), 6u);
    ASSERT_EQ(pkLoaded->GetNumberOfLODs(), 3u);
    EXPECT_EQ(*pkLoaded->GetLODMeshIndices(0), (std::vector<u32>{0, 1}));

    EnPointer<EnNode> spClone = static_cast<EnNode*>(m_spRoot->Clone());
    auto* pkClone = EnDynamicCast<EnSkinningLODController>(spClone->GetControllers());
    ASSERT_TRUE(pkClone);
    EXPECT_EQ(pkClone->GetBone(0)->GetParent(), spClone.Get()) << "the clone's bones are the cloned bones";
    EXPECT_EQ(pkClone->GetMesh(1)->GetParent(), spClone.Get());
    EXPECT_EQ(pkClone->GetLODBoneCount(2), 3u);
    if (!bRegistered)
        EnStream::UnregisterCreateFunction("EnSkinningLODController");
}

// A skeleton's root is usually a bone of the controller that sits on it: held, it would hold the tree that holds the
// controller, and neither the tree, its clone nor a loaded copy would ever go.
TEST(EnSkinningLODControllerTreeTest, ItsTargetAsABoneNeitherKeepsTheTreeAliveNorOutlivesIt)
{
    EnTestMeshScope kScope;
    const auto Tree = [] {
        EnPointer<EnNode> spRoot = new EnNode;
        auto* pkBone = new EnNode;
        spRoot->AttachChild(pkBone);
        auto* pk = new EnSkinningLODController;
        pk->SetTarget(spRoot);
        pk->SetLODInfo(0, 2, 0);
        pk->SetLODInfo(1, 1, 0);
        EnAVObject* apkBones[2] = {spRoot, pkBone};
        pk->SetBones(2, apkBones);
        return spRoot;
    };
    // The animation library registers the class; this library's tests stand in for it.
    const bool bRegistered = EnStream::FindCreateFunction("EnSkinningLODController") != nullptr;
    if (!bRegistered)
        EnStream::RegisterCreateFunction("EnSkinningLODController", &EnSkinningLODController::CreateObject);
    std::vector<u8> kFile;
    {
        EnPointer<EnNode> spRoot = Tree();
        kFile = EnSaveObjects({spRoot});
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    }
    const u32 uBefore = EnRefObject::GetTotalObjectCount();
    {
        EnPointer<EnNode> spRoot = Tree();
        EXPECT_EQ(spRoot->GetRefCount(), 1u);
        auto* pk = EnDynamicCast<EnSkinningLODController>(spRoot->GetControllers());
        ASSERT_TRUE(pk);
        EXPECT_EQ(pk->GetBone(0), spRoot.Get());
        pk->SetBoneLOD(1);
        pk->Update(0.0f);
        EXPECT_TRUE(spRoot->GetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE));
        EXPECT_FALSE(spRoot->GetAt(0)->GetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE));
        EnPointer<EnObject> spCopy = spRoot->Clone();
        auto* pkCopy = EnDynamicCast<EnNode>(spCopy.Get());
        ASSERT_TRUE(pkCopy);
        EXPECT_EQ(pkCopy->GetRefCount(), 1u);
        auto* pkCopied = EnDynamicCast<EnSkinningLODController>(pkCopy->GetControllers());
        ASSERT_TRUE(pkCopied);
        EXPECT_EQ(pkCopied->GetBone(0), pkCopy) << "the clone's root";
    }
    EXPECT_EQ(EnRefObject::GetTotalObjectCount(), uBefore) << "the tree and its clone went whole";
    {
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
        auto* pkRoot = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pkRoot);
        EXPECT_EQ(pkRoot->GetRefCount(), 1u);
        auto* pk = EnDynamicCast<EnSkinningLODController>(pkRoot->GetControllers());
        ASSERT_TRUE(pk);
        EXPECT_EQ(pk->GetBone(0), pkRoot);
    }
    EXPECT_EQ(EnRefObject::GetTotalObjectCount(), uBefore) << "the loaded tree went whole";
    if (!bRegistered)
        EnStream::UnregisterCreateFunction("EnSkinningLODController");
}
