// EnBoneLODController tests: switching bones and shapes by LOD, the refusals, the update from the process-wide
// request, the stream record applied again at linking, damaged counts, and clones that name the cloned scene.
#include "engine/animation/EnAnimationSDM.h"
#include "engine/animation/EnBoneLODController.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnPlainArray.h"
#include "engine/main/EnTriShape.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "tests/EnEsfBuilder.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"
#include "tests/EnTestMeshScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// A root with four bones and three shapes; LOD k animates bone sets k.. and shows shape k with skin k.
class EnBoneLODControllerTest : public testing::Test
{
protected:
    static constexpr u32 BONES = 4;
    static constexpr u32 LODS = 3;

    EnBoneLODControllerTest()
    {
        if (!EnAnimationSDM::IsInitialized()) {
            EnAnimationSDM::Init();
            m_bStarted = true;
        }
        EnBoneLODController::SetRequestedBoneLOD(EnBoneLODController::NO_LOD);
        m_spRoot = new EnNode;
        m_spRoot->SetName(EnFixedString("Bip01"));
        for (u32 i = 0; i < BONES; ++i) {
            m_apkBones[i] = new EnNode;
            m_apkBones[i]->SetName(EnFixedString(("Bone " + std::to_string(i)).c_str()));
            m_spRoot->AttachChild(m_apkBones[i]);
        }
        for (u32 k = 0; k < LODS; ++k) {
            m_apkShapes[k] = new EnTriShape;
            m_apkShapes[k]->SetName(EnFixedString(("Shape " + std::to_string(k)).c_str()));
            m_spRoot->AttachChild(m_apkShapes[k]);
            m_aspSkins[k] = new EnSkinInstance;
        }
        m_pkController = new EnBoneLODController;
        m_pkController->SetNumberOfLODs(LODS);
        // Set 0: bones 0 and 1 (LOD 0 only); set 1: bone 2; set 2: bone 3 (every LOD).
        const EnBoneLODController::BoneSet kSet0{m_apkBones[0], m_apkBones[1]};
        const EnBoneLODController::BoneSet kSet1{m_apkBones[2]};
        const EnBoneLODController::BoneSet kSet2{m_apkBones[3]};
        m_pkController->SetBoneSet(0, &kSet0);
        m_pkController->SetBoneSet(1, &kSet1);
        m_pkController->SetBoneSet(2, &kSet2);
        for (u32 k = 0; k < LODS; ++k) {
            const EnBoneLODController::SkinSet kPairs{{m_apkShapes[k], m_aspSkins[k]}};
            m_pkController->SetSkinSet(k, &kPairs);
            m_pkController->AddShape(m_apkShapes[k]);
        }
        m_pkController->SetTarget(m_spRoot);
    }
    ~EnBoneLODControllerTest() override
    {
        EnBoneLODController::SetRequestedBoneLOD(EnBoneLODController::NO_LOD);
        m_spRoot = nullptr;
        if (m_bStarted)
            EnAnimationSDM::Shutdown();
    }

    // The selective-update flags of the bones and the visible shapes, as text ("0011 / 010").
    static std::string State(EnNode* pkRoot)
    {
        std::string k;
        for (u32 i = 0; i < BONES; ++i)
            k += pkRoot->GetAt(i)->GetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE) ? '1' : '0';
        k += " / ";
        for (u32 i = 0; i < LODS; ++i) {
            EnAVObject* pk = pkRoot->GetAt(BONES + i);
            const bool bShown = !pk->GetAppCulled();
            EXPECT_EQ(bShown, pk->GetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE)) << i;
            k += bShown ? '1' : '0';
        }
        return k;
    }

    EnTestEngineScope m_kEngine;
    bool m_bStarted = false;
    EnPointer<EnNode> m_spRoot;
    EnNode* m_apkBones[BONES] = {};
    EnTriShape* m_apkShapes[LODS] = {};
    EnPointer<EnSkinInstance> m_aspSkins[LODS];
    EnBoneLODController* m_pkController = nullptr;
};

TEST_F(EnBoneLODControllerTest, EachLODAnimatesItsSetsOnwardsAndShowsItsShapesWithTheirSkins)
{
    const struct
    {
        i32 m_iLOD;
        bool m_bDone;
        const char* m_pcState;
    } STEPS[] = {
        {0, true, "1111 / 100"},  {1, true, "0011 / 010"},  {1, false, "0011 / 010"}, {2, true, "0001 / 001"},
        {3, false, "0001 / 001"}, {-2, false, "0001 / 001"}, {1, true, "0011 / 010"}, {-1, true, "0000 / 000"},
        {-1, false, "0000 / 000"},
    };
    for (const auto& k : STEPS) {
        EXPECT_EQ(m_pkController->SetLOD(k.m_iLOD), k.m_bDone) << k.m_iLOD;
        EXPECT_EQ(State(m_spRoot), k.m_pcState) << k.m_iLOD;
        if (k.m_iLOD >= 0 && k.m_bDone) {
            EXPECT_EQ(m_pkController->GetLOD(), k.m_iLOD);
            EXPECT_EQ(m_apkShapes[k.m_iLOD]->GetSkinInstance(), m_aspSkins[k.m_iLOD]);
        }
    }
    EXPECT_EQ(m_pkController->GetLOD(), EnBoneLODController::NO_LOD);

    // Without LODs nothing is ever applied.
    EnPointer<EnBoneLODController> spEmpty(new EnBoneLODController);
    EXPECT_FALSE(spEmpty->SetLOD(0));
    EXPECT_FALSE(spEmpty->SetLOD(-1));
}

TEST_F(EnBoneLODControllerTest, TheUpdateFollowsTheProcessWideRequestClampedToTheCoarsestLOD)
{
    const struct
    {
        i32 m_iRequest;
        i32 m_iLOD;
    } STEPS[] = {{-1, -1}, {1, 1}, {7, 2}, {0, 0}, {3, 2}, {-1, 2}};
    for (const auto& k : STEPS) {
        EnBoneLODController::SetRequestedBoneLOD(k.m_iRequest);
        m_pkController->Update(0.0f);
        EXPECT_EQ(m_pkController->GetLOD(), k.m_iLOD) << k.m_iRequest;
    }
    EXPECT_EQ(State(m_spRoot), "0001 / 001");
    EXPECT_TRUE(m_pkController->HasRequiredTargetType());
}

TEST_F(EnBoneLODControllerTest, ALoadedControllerAppliesItsStoredLODWhenLinked)
{
    ASSERT_TRUE(m_pkController->SetLOD(1));
    // A null set is saved as an empty one.
    m_pkController->SetSkinSet(LODS, nullptr);
    // Flags that disagree with the stored LOD: the link shows LOD 1 again.
    for (EnTriShape* pk : m_apkShapes)
        pk->SetAppCulled(false);
    const std::vector<u8> kFile = EnSaveObjects({m_spRoot});
    ASSERT_FALSE(kFile.empty());
    EnWriteFuzzSeed("bone-lod-controller", kFile);
    // LOD, LOD count, three bone sets of 2, 1, 1 bones.
    EnBytes kHead;
    kHead.Put(i32(1)).Put(u32(LODS)).Put(u32(3)).Put(u32(2));
    ASSERT_TRUE(EnContainsBytes(kFile, kHead));

    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pkRoot = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkRoot);
    auto* pkLoaded = EnDynamicCast<EnBoneLODController>(pkRoot->GetControllers());
    ASSERT_TRUE(pkLoaded);
    EXPECT_EQ(pkLoaded->GetTarget(), pkRoot);
    EXPECT_EQ(pkLoaded->GetLOD(), 1);
    EXPECT_EQ(State(pkRoot), "0011 / 010");
    ASSERT_EQ(pkLoaded->GetBoneSetCount(), 3u);
    EXPECT_EQ(pkLoaded->GetBoneSet(0)->at(1), pkRoot->GetAt(1));
    ASSERT_EQ(pkLoaded->GetSkinSetCount(), LODS + 1);
    ASSERT_TRUE(pkLoaded->GetSkinSet(LODS));
    EXPECT_TRUE(pkLoaded->GetSkinSet(LODS)->empty());
    EXPECT_EQ(static_cast<EnGeometry*>(pkRoot->GetAt(BONES + 1))->GetSkinInstance(),
              pkLoaded->GetSkinSet(1)->at(0).m_spSkin);
    EXPECT_EQ(pkLoaded->GetShapeAt(2), pkRoot->GetAt(BONES + 2));
    EXPECT_TRUE(EnHasViewerLine(pkLoaded, "m_iLOD = 1"));
    EXPECT_TRUE(EnHasViewerLine(pkLoaded, "m_uiNumLODs = 3"));

    // Equal to the original (its shapes' flags shown again) but for the null set, which loaded as an empty one.
    ASSERT_TRUE(m_pkController->SetLOD(-1));
    ASSERT_TRUE(m_pkController->SetLOD(1));
    EXPECT_FALSE(pkLoaded->IsEqual(m_pkController));
    const EnBoneLODController::SkinSet kEmpty;
    m_pkController->SetSkinSet(LODS, &kEmpty);
    EXPECT_TRUE(pkLoaded->IsEqual(m_pkController));
}

TEST_F(EnBoneLODControllerTest, CountsTheFileCannotHoldFailTheLoad)
{
    ASSERT_TRUE(m_pkController->SetLOD(0));
    const std::vector<u8> kFile = EnSaveObjects({m_spRoot});
    EnBytes kHead;
    kHead.Put(i32(0)).Put(u32(LODS)).Put(u32(3)).Put(u32(2));
    const auto at = std::search(kFile.begin(), kFile.end(), kHead.m_k.begin(), kHead.m_k.end());
    ASSERT_NE(at, kFile.end());
    const size_t uBoneSets = size_t(at - kFile.begin()) + 8;
    // Bone sets of 2, 1, 1 ids, then the skin-set count, the first pair count.
    const size_t uSkinSets = uBoneSets + 4 + (1 + 2) * 4 + (1 + 1) * 4 * 2;
    const size_t uPairs = uSkinSets + 4;
    const struct
    {
        size_t m_uOffset;
        u32 m_uValue;
        const char* m_pcWhat;
    } CASES[] = {
        {uBoneSets, 0x10000, "bone sets past 16 bits"},     {uBoneSets, 0xFFFF, "bone sets past the data"},
        {uBoneSets + 4, 0x4000000, "bones past the data"}, {uSkinSets, 0x10000, "skin sets past 16 bits"},
        {uSkinSets, 0xFFFF, "skin sets past the data"},    {uPairs, 0x1000000, "pairs past the data"},
    };
    {
        u32 u = 0;
        std::memcpy(&u, &kFile[uPairs], 4);
        ASSERT_EQ(u, 1u) << "the pair count is where the test expects it";
    }
    for (const auto& k : CASES) {
        std::vector<u8> kBad = kFile;
        std::memcpy(&kBad[k.m_uOffset], &k.m_uValue, 4);
        EXPECT_NE(EnLoadError(kBad), 0u) << k.m_pcWhat;
    }
}

TEST_F(EnBoneLODControllerTest, AClonesSetsNameTheClonedSceneAndItsPairsGetClonedSkins)
{
    ASSERT_TRUE(m_pkController->SetLOD(2));
    EnPointer<EnNode> spClone(static_cast<EnNode*>(m_spRoot->Clone()));
    ASSERT_TRUE(spClone);
    auto* pkClone = EnDynamicCast<EnBoneLODController>(spClone->GetControllers());
    ASSERT_TRUE(pkClone);
    ASSERT_NE(pkClone, m_pkController);
    EXPECT_EQ(pkClone->GetLOD(), 2);
    EXPECT_EQ(pkClone->GetNumberOfLODs(), LODS);
    ASSERT_EQ(pkClone->GetBoneSetCount(), 3u);
    for (u32 k = 0; k < 3; ++k)
        for (EnNode* pk : *pkClone->GetBoneSet(k))
            EXPECT_EQ(pk->GetParent(), spClone.Get()) << k;
    for (u32 k = 0; k < LODS; ++k) {
        const EnBoneLODController::SkinPair& kPair = pkClone->GetSkinSet(k)->at(0);
        EXPECT_EQ(kPair.m_pkGeometry, spClone->GetAt(BONES + k));
        ASSERT_TRUE(kPair.m_spSkin);
        EXPECT_NE(kPair.m_spSkin, m_aspSkins[k]);
        EXPECT_EQ(pkClone->GetShapeAt(k), spClone->GetAt(BONES + k));
    }
    // The clone shows its LOD on its own scene; the original's stays as it was.
    EXPECT_EQ(State(spClone), "0001 / 001");
    EXPECT_EQ(static_cast<EnGeometry*>(spClone->GetAt(BONES + 2))->GetSkinInstance(),
              pkClone->GetSkinSet(2)->at(0).m_spSkin);
    EXPECT_TRUE(pkClone->SetLOD(0));
    EXPECT_EQ(State(spClone), "1111 / 100");
    EXPECT_EQ(State(m_spRoot), "0001 / 001");
}

// Older files: a bone LOD controller of three LODs (coarsest set last) becomes a skinning LOD controller over the
// meshes its geometry converts to; 20.3.0.10 keeps it.
class EnBoneLODConversionTest : public testing::Test
{
protected:
    static constexpr u32 BONES = 4;

    EnBoneLODConversionTest()
    {
        if (!EnAnimationSDM::IsInitialized()) {
            EnAnimationSDM::Init();
            m_bStarted = true;
        }
    }
    ~EnBoneLODConversionTest() override
    {
        if (m_bStarted)
            EnAnimationSDM::Shutdown();
    }

    // A node of the controller link and the children links (the time part's layout of every version here).
    static std::vector<u8> Node(u32 uController, const std::vector<u32>& kChildren)
    {
        EnEsfBuilder b;
        b.U32(0xFFFFFFFF).U32(0).U32(uController).Spatial().U32(0).U32(0xFFFFFFFF).U32(u32(kChildren.size()));
        for (u32 u : kChildren)
            b.U32(u);
        return b.U32(0).m_kBytes;
    }
    // A stream that read a file of the version: the callbacks read its version.
    static void LoadVersion(EnStream& kStream, u32 uVersion)
    {
        ASSERT_TRUE(EnLoadObjects(kStream, EnEsfBuilder::File(uVersion, {{"EnNode", Node(0xFFFFFFFF, {})}})))
            << kStream.GetLastErrorMessage();
    }
    // A triangle shape under the root skinned to bone 0 by the skin, with positions and normals.
    EnTriShape* Shape(EnSkinInstance* pkSkin)
    {
        auto* pkData = new EnTriShapeData;
        EnPoint3* pkV = EnNewPlainArray<EnPoint3>(3);
        EnPoint3* pkN = EnNewPlainArray<EnPoint3>(3);
        for (u32 i = 0; i < 3; ++i) {
            pkV[i] = EnPoint3(f32(i == 1), f32(i == 2), 0.0f);
            pkN[i] = EnPoint3(0.0f, 0.0f, 1.0f);
        }
        pkData->Replace(3, pkV, pkN, nullptr, nullptr, 0);
        pkData->SetBound(EnBound(EnPoint3(0.5f, 0.5f, 0.0f), 1.0f));
        u16* puIndices = EnNewPlainArray<u16>(3);
        for (u16 i = 0; i < 3; ++i)
            puIndices[i] = i;
        pkData->SetTriList(3, puIndices);
        auto* pkShape = new EnTriShape;
        pkShape->SetModelData(pkData);
        pkShape->SetSkinInstance(pkSkin);
        m_spRoot->AttachChild(pkShape);
        return pkShape;
    }
    EnSkinInstance* Skin()
    {
        EnPointer<EnSkinData> spData = new EnSkinData;
        spData->SetBoneCount(1);
        auto* pkWeights = EnNewPlainArray<EnSkinData::Weight>(3);
        for (u16 v = 0; v < 3; ++v)
            pkWeights[v] = {v, 1.0f};
        spData->SetWeights(0, 3, pkWeights);
        auto* pk = new EnSkinInstance;
        pk->SetSkinData(spData);
        pk->SetRootParent(m_spRoot);
        pk->SetBone(0, m_apkBones[0]);
        return pk;
    }
    // Bones 0-3 under "Bip01"; sets: LOD 0 bones 0 and 1, LOD 1 bone 2 and bone 3 again, LOD 2 bones 3 and 2.
    // Shape A shows at LODs 0 and 1 (a shared geometry), shape B at LOD 2.
    void Build()
    {
        m_spRoot = new EnNode;
        m_spRoot->SetName(EnFixedString("Bip01"));
        for (u32 i = 0; i < BONES; ++i) {
            m_apkBones[i] = new EnNode;
            m_spRoot->AttachChild(m_apkBones[i]);
        }
        m_apkSkins[0] = Skin();
        m_apkSkins[1] = Skin();
        m_apkSkins[2] = Skin();
        EnPointer<EnSkinInstance> spA = Skin(), spB = Skin();
        m_pkA = Shape(spA);
        m_pkB = Shape(spB);
        m_pkController = new EnBoneLODController;
        m_pkController->SetNumberOfLODs(3);
        const EnBoneLODController::BoneSet kSets[3] = {
            {m_apkBones[0], m_apkBones[1]}, {m_apkBones[2], m_apkBones[3]}, {m_apkBones[3], m_apkBones[2]}};
        for (u32 k = 0; k < 3; ++k)
            m_pkController->SetBoneSet(k, &kSets[k]);
        const EnBoneLODController::SkinSet kPairs[3] = {
            {{m_pkA, m_apkSkins[0]}}, {{m_pkA, m_apkSkins[1]}}, {{m_pkB, m_apkSkins[2]}}};
        for (u32 k = 0; k < 3; ++k)
            m_pkController->SetSkinSet(k, &kPairs[k]);
        m_pkController->AddShape(m_pkA);
        m_pkController->AddShape(m_pkB);
        m_pkController->SetTarget(m_spRoot);
    }

    EnTestMeshScope m_kMesh;
    bool m_bStarted = false;
    EnPointer<EnNode> m_spRoot;
    EnNode* m_apkBones[BONES] = {};
    EnSkinInstance* m_apkSkins[3] = {};
    EnTriShape* m_pkA = nullptr;
    EnTriShape* m_pkB = nullptr;
    EnBoneLODController* m_pkController = nullptr;
};

TEST_F(EnBoneLODConversionTest, A20309BoneLODControllerBecomesASkinningLODControllerOverConvertedMeshes)
{
    for (const u32 uVersion : {0x14030009u, 0x1403000Au}) {
        SCOPED_TRACE(uVersion);
        Build();
        EnPointer<EnBoneLODController> spOld(m_pkController);
        EnStream kStream;
        LoadVersion(kStream, uVersion);
        EnRefArray<EnObject> kTops;
        kTops.Add(m_spRoot);
        EnBoneLODController::ConvertLoadCallback(kStream, kTops);
        if (uVersion == 0x1403000Au) {
            EXPECT_EQ(m_spRoot->GetControllers(), spOld.Get()) << "this version keeps its bone LOD controllers";
            EXPECT_EQ(m_spRoot->GetAt(BONES), m_pkA);
            continue;
        }
        auto* pkNew = EnDynamicCast<EnSkinningLODController>(m_spRoot->GetControllers());
        ASSERT_TRUE(pkNew);
        EXPECT_EQ(pkNew->GetNext(), nullptr) << "the bone LOD controller left the chain";
        EXPECT_EQ(pkNew->GetTarget(), m_spRoot.Get());
        EXPECT_EQ(spOld->GetTarget(), nullptr);
        EXPECT_EQ(spOld->GetBoneSetCount(), 0u) << "the removed controller names nothing any more";

        // The coarsest set's bones first, each once; counts do not increase from LOD 0 to LOD 2.
        ASSERT_EQ(pkNew->GetNumberOfLODs(), 3u);
        ASSERT_EQ(pkNew->GetBoneCount(), 4u);
        const EnNode* ORDER[4] = {m_apkBones[3], m_apkBones[2], m_apkBones[0], m_apkBones[1]};
        for (u32 i = 0; i < 4; ++i)
            EXPECT_EQ(pkNew->GetBone(i), ORDER[i]) << i;
        EXPECT_EQ(pkNew->GetLODBoneCount(0), 4u);
        EXPECT_EQ(pkNew->GetLODBoneCount(1), 2u);
        EXPECT_EQ(pkNew->GetLODBoneCount(2), 2u);
        EXPECT_EQ(pkNew->GetBoneLOD(m_apkBones[0]), 0u);
        EXPECT_EQ(pkNew->GetBoneLOD(m_apkBones[3]), 2u);

        // Shape A's second use is a clone attached beside it; every geometry became a skinned mesh in its place.
        ASSERT_EQ(m_spRoot->GetArrayCount(), BONES + 3);
        EnMesh* apkMeshes[3] = {};
        for (u32 i = 0; i < 3; ++i) {
            apkMeshes[i] = EnDynamicCast<EnMesh>(m_spRoot->GetAt(BONES + i));
            ASSERT_TRUE(apkMeshes[i]) << i;
            EXPECT_TRUE(apkMeshes[i]->GetModifierByType(&EnClassRecords::EnSkinningMeshModifier)) << i;
        }
        ASSERT_EQ(pkNew->GetMeshCount(), 3u);
        // LOD 0 shows shape A's mesh, LOD 1 the clone's, LOD 2 shape B's.
        const EnMesh* LODMESH[3] = {apkMeshes[0], apkMeshes[2], apkMeshes[1]};
        for (u32 k = 0; k < 3; ++k) {
            const std::vector<u32>* pkIndices = pkNew->GetLODMeshIndices(k);
            ASSERT_TRUE(pkIndices && pkIndices->size() == 1) << k;
            EXPECT_EQ(pkNew->GetMesh(pkIndices->at(0)), LODMESH[k]) << k;
        }

        // LOD 0 applied: its mesh shown, the others culled, every bone updated.
        EXPECT_EQ(pkNew->GetCurrentBoneLOD(), 0u);
        EXPECT_FALSE(apkMeshes[0]->GetAppCulled());
        EXPECT_TRUE(apkMeshes[1]->GetAppCulled());
        EXPECT_TRUE(apkMeshes[2]->GetAppCulled());
        for (EnNode* pk : m_apkBones)
            EXPECT_TRUE(pk->GetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE));
        pkNew->SetBoneLOD(2);
        pkNew->Update(0.0f);
        EXPECT_FALSE(apkMeshes[1]->GetAppCulled());
        EXPECT_TRUE(apkMeshes[0]->GetAppCulled());
        EXPECT_FALSE(m_apkBones[0]->GetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE));
        EXPECT_TRUE(m_apkBones[3]->GetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE));
    }
}

// A controller without a node target or without bone sets is not converted, and still leaves the chain.
TEST_F(EnBoneLODConversionTest, AControllerWithoutBoneSetsOnlyLeavesTheChain)
{
    m_spRoot = new EnNode;
    m_spRoot->PrependController(new EnBoneLODController);
    EnStream kStream;
    LoadVersion(kStream, 0x14030009u);
    EnRefArray<EnObject> kTops;
    kTops.Add(nullptr);
    kTops.Add(m_spRoot);
    EnBoneLODController::ConvertLoadCallback(kStream, kTops);
    EXPECT_EQ(m_spRoot->GetControllers(), nullptr);
}

// Through the stream: the callback is registered, and a 20.3.0.9 file's controller over bones (no geometry) loads as
// a skinning LOD controller of those bones; a 20.3.0.10 file keeps it.
TEST_F(EnBoneLODConversionTest, AnOlderFilesBoneLODControllerLoadsAsASkinningLODController)
{
    for (const u32 uVersion : {0x14030009u, 0x1403000Au}) {
        SCOPED_TRACE(uVersion);
        // Root (0, controller 1) with bones 2 and 3; LOD 0 animates bone 2, LOD 1 (the coarsest) bone 3.
        EnEsfBuilder kLod;
        kLod.U32(0xFFFFFFFF).U16(0x0048).F32(1.0f).F32(0.0f).F32(0.0f).F32(1.0f).U32(0);
        kLod.U32(0).U32(2).U32(2).U32(1).U32(2).U32(1).U32(3).U32(0).U32(0);
        const std::vector<u8> kFile =
            EnEsfBuilder::File(uVersion, {{"EnNode", Node(1, {2, 3})},
                                          {"EnBoneLODController", kLod.m_kBytes},
                                          {"EnNode", Node(0xFFFFFFFF, {})},
                                          {"EnNode", Node(0xFFFFFFFF, {})}});
        if (uVersion == 0x14030009u)
            EnWriteFuzzSeed("bone-lod-controller-converted-20.3.0.9", kFile);
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
        auto* pkRoot = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pkRoot);
        EnTimeController* pk = pkRoot->GetControllers();
        ASSERT_TRUE(pk);
        EXPECT_EQ(pk->GetNext(), nullptr);
        if (uVersion == 0x1403000Au) {
            EXPECT_TRUE(EnDynamicCast<EnBoneLODController>(pk));
            continue;
        }
        auto* pkNew = EnDynamicCast<EnSkinningLODController>(pk);
        ASSERT_TRUE(pkNew);
        ASSERT_EQ(pkNew->GetBoneCount(), 2u);
        EXPECT_EQ(pkNew->GetBone(0), pkRoot->GetAt(1)) << "the coarsest set's bone first";
        EXPECT_EQ(pkNew->GetBone(1), pkRoot->GetAt(0));
        EXPECT_EQ(pkNew->GetLODBoneCount(0), 2u);
        EXPECT_EQ(pkNew->GetLODBoneCount(1), 1u);
        EXPECT_EQ(pkNew->GetCurrentBoneLOD(), 0u);
    }
}
} // namespace
