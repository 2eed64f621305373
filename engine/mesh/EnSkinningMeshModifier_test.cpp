// EnSkinningMeshModifier tests: the modifier contract and the mesh's sync-point passes, the update and culling
// processes, attaching in both modes, bone matrices, the software kernels through the task pool (0 and 2 workers),
// stream requirements per renderer id, the record and viewer lines, single vertices and the mended faults.
#include "engine/main/EnNode.h"
#include "engine/main/EnShaderInfo.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnMeshCullingProcess.h"
#include "engine/mesh/EnMeshUpdateProcess.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "engine/sluice/EnSluiceTaskGroupMap.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestMeshScope.h"
#include "tests/EnTestSluiceScope.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace EnSkinningMeshModifierTests
{
namespace
{
using Element = EnDataStreamElement;
using Skin = EnSkinningMeshModifier;
using Modifier = EnMeshModifier;

enum : u32
{
    POSITION = 1,
    NORMAL = 2,
    BINORMAL = 3,
    TANGENT = 4,
    BLENDWEIGHT = 6,
    BLENDINDICES = 7,
    BONE_PALETTE = 18,
    POSITION_BP = 20,
    NORMAL_BP = 21,
    BINORMAL_BP = 22,
    TANGENT_BP = 23,
};

EnFixedString Semantic(u32 u)
{
    return EnFixedString(EnRenderObject::GetCommonSemantic(u));
}

const u32 UINT8_4 = Element::GetFormat(Element::T_UINT8, 4, false);
const u32 INT16_4 = Element::GetFormat(Element::T_INT16, 4, false);
const u32 UINT16_4 = Element::GetFormat(Element::T_UINT16, 4, false);
const u32 FLOAT16_3 = Element::GetFormat(Element::T_FLOAT16, 3, false);

// Records the calls the mesh makes.
class TestModifier : public EnMeshModifier
{
public:
    explicit TestModifier(bool bMet = true) : m_bMet(bMet) {}
    bool AreRequirementsMet(EnMesh*, u32 uId) override
    {
        m_uRendererId = uId;
        return m_bMet;
    }
    bool Attach(EnMesh*) override { return true; }
    bool Detach(EnMesh*) override { return true; }
    bool SubmitTasks(EnMesh*, EnSyncPair& k, EnSluiceTaskGroupMap*) override
    {
        m_kCalls.push_back("submit " + std::string(EnSluiceGetSyncPointName(k.m_uSubmit)) + " " +
                           EnSluiceGetSyncPointName(k.m_uComplete) + (k.m_pvProcess ? " process" : ""));
        return false;
    }
    bool CompleteTasks(EnMesh*, EnSyncPair& k) override
    {
        m_kCalls.push_back("complete " + std::string(EnSluiceGetSyncPointName(k.m_uSubmit)) + " " +
                           EnSluiceGetSyncPointName(k.m_uComplete));
        return true;
    }
    bool m_bMet;
    u32 m_uRendererId = 0;
    std::vector<std::string> m_kCalls;
};

struct SkinOptions
{
    bool m_bSoftware = true;
    u32 m_uWeights = Element::F_FLOAT32_3;
    u32 m_uIndices = UINT8_4;
    bool m_bPalette = true;
    bool m_bNormals = true;       // NORMAL and NORMAL_BP
    bool m_bBindNormalOnly = false; // NORMAL_BP without NORMAL
    u32 m_uBindNormalFormat = Element::F_FLOAT32_3;
    bool m_bFrames = false;       // BINORMAL and TANGENT sets
    bool m_bPositions = true;     // the POSITION output
    u8 m_uPositionAccess = 0x15;
    u8 m_uBindAccess = 0x11;
    u16 m_uSwappedPalette = 0;    // palette {1, 0} instead of {0, 1}
    u8 m_uBadIndex = 0;           // vertex 3's first index instead of its own, when set
};

// root > bone 0, bone 1, mesh: four vertices, 0 on bone 0, 1 and 3 on bone 1, 2 halfway between them.
struct Skinned
{
    EnPointer<EnNode> m_spRoot;
    EnNode* m_apkBones[2];
    EnMesh* m_pkMesh;
    EnPointer<Skin> m_spSkin;
};

void PutWeights(std::vector<u8>& k, u32 uFormat, f32 w0, f32 w1, f32 w2)
{
    auto Put = [&k](const void* pv, size_t n) {
        k.insert(k.end(), static_cast<const u8*>(pv), static_cast<const u8*>(pv) + n);
    };
    if (uFormat == Element::F_FLOAT16_4 || uFormat == FLOAT16_3) {
        const u16 au[4] = {EnFloatToHalf(w0), EnFloatToHalf(w1), EnFloatToHalf(w2), EnFloatToHalf(0.0f)};
        Put(au, uFormat == FLOAT16_3 ? 6 : 8);
    } else {
        const f32 af[4] = {w0, w1, w2, 0.0f};
        Put(af, uFormat == Element::F_FLOAT32_4 ? 16 : 12);
    }
}

Skinned MakeSkinned(const SkinOptions& o = SkinOptions())
{
    Skinned k{new EnNode, {new EnNode, new EnNode}, new EnMesh, new Skin(2)};
    k.m_spRoot->AttachChild(k.m_apkBones[0]);
    k.m_spRoot->AttachChild(k.m_apkBones[1]);
    k.m_spRoot->AttachChild(k.m_pkMesh);
    k.m_apkBones[0]->SetName(EnFixedString("Hip"));
    k.m_spSkin->SetBone(0, k.m_apkBones[0]);
    k.m_spSkin->SetBone(1, k.m_apkBones[1]);
    k.m_spSkin->SetRootBoneParent(k.m_spRoot);
    k.m_spSkin->SetSkinFlags(o.m_bSoftware ? Skin::SOFTWARE_SKINNING : 0);
    EnMesh* m = k.m_pkMesh;
    const f32 POSITIONS[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0};
    const f32 NORMALS[12] = {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0};
    const u8 uGpu = o.m_bSoftware ? 0x11 : o.m_uBindAccess;
    if (o.m_bPositions)
        m->AddStream(Semantic(POSITION), 0, Element::F_FLOAT32_3, 4, o.m_uPositionAccess, EnDataStream::USAGE_VERTEX,
                     POSITIONS);
    m->AddStream(Semantic(POSITION_BP), 0, Element::F_FLOAT32_3, 4, o.m_bSoftware ? o.m_uBindAccess : uGpu,
                 EnDataStream::USAGE_VERTEX, POSITIONS);
    auto AddFrame = [&](u32 uOut, u32 uBind, u32 uFormat, bool bOut) {
        if (bOut)
            m->AddStream(Semantic(uOut), 0, Element::F_FLOAT32_3, 4, o.m_uPositionAccess, EnDataStream::USAGE_VERTEX,
                         NORMALS);
        if (uFormat == Element::F_FLOAT16_4) {
            std::vector<u16> kHalves;
            for (u32 v = 0; v < 4; ++v)
                kHalves.insert(kHalves.end(), {0x3C00, 0, 0, 0x3C00});
            m->AddStream(Semantic(uBind), 0, uFormat, 4, uGpu, EnDataStream::USAGE_VERTEX, kHalves.data());
        } else {
            m->AddStream(Semantic(uBind), 0, uFormat, 4, uGpu, EnDataStream::USAGE_VERTEX, NORMALS);
        }
    };
    if (o.m_bNormals || o.m_bBindNormalOnly)
        AddFrame(NORMAL, NORMAL_BP, o.m_uBindNormalFormat, !o.m_bBindNormalOnly);
    if (o.m_bFrames) {
        AddFrame(BINORMAL, BINORMAL_BP, Element::F_FLOAT32_3, true);
        AddFrame(TANGENT, TANGENT_BP, Element::F_FLOAT32_3, true);
    }
    std::vector<u8> kWeights;
    PutWeights(kWeights, o.m_uWeights, 1, 0, 0);
    PutWeights(kWeights, o.m_uWeights, 1, 0, 0);
    PutWeights(kWeights, o.m_uWeights, 0.5f, 0.5f, 0);
    PutWeights(kWeights, o.m_uWeights, 1, 0, 0);
    m->AddStream(Semantic(BLENDWEIGHT), 0, o.m_uWeights, 4, uGpu, EnDataStream::USAGE_VERTEX, kWeights.data());
    // Palette entries are the vertex indices when the palette is swapped.
    const u8 a = o.m_uSwappedPalette ? 1 : 0, b = o.m_uSwappedPalette ? 0 : 1;
    const u8 INDICES[16] = {a, 0, 0, 0, b, 0, 0, 0, a, b, a, a, o.m_uBadIndex ? o.m_uBadIndex : b, 0, 0, 0};
    if (o.m_uIndices == UINT8_4) {
        m->AddStream(Semantic(BLENDINDICES), 0, UINT8_4, 4, uGpu, EnDataStream::USAGE_VERTEX, INDICES);
    } else {
        u16 au[16];
        for (u32 i = 0; i < 16; ++i)
            au[i] = INDICES[i];
        m->AddStream(Semantic(BLENDINDICES), 0, o.m_uIndices, 4, uGpu, EnDataStream::USAGE_VERTEX, au);
    }
    if (o.m_bPalette) {
        const u16 PALETTE[2] = {u16(o.m_uSwappedPalette ? 1 : 0), u16(o.m_uSwappedPalette ? 0 : 1)};
        m->AddStream(Semantic(BONE_PALETTE), 0, Element::F_UINT16_1, 2, 0x03, EnDataStream::USAGE_USER, PALETTE);
    }
    k.m_spRoot->Update(0.0f);
    return k;
}

// Turns bone 1 a quarter turn about z.
void TurnBone(Skinned& k)
{
    EnMatrix3 kTurn;
    kTurn.MakeZRotation(1.5707963705062866f);
    k.m_apkBones[1]->SetRotate(kTurn);
}

// A frame: update at the time, the mesh found visible, the culling pass's end, drawing's completion.
void RunFrame(Skinned& k, f32 fTime, EnMeshCullingProcess& kCulling)
{
    k.m_spRoot->Update(fTime);
    k.m_pkMesh->OnVisible(kCulling);
    kCulling.PostProcess();
    EnSyncPair kRender{Modifier::SYNC_ANY, Modifier::SYNC_RENDER, nullptr};
    k.m_pkMesh->CompleteModifiers(kRender);
}

std::vector<f32> ReadFloats(EnMesh* pkMesh, u32 uSemantic)
{
    EnDataStreamElementLock kLock(pkMesh, Semantic(uSemantic), 0, Element::F_FLOAT32_3, EnDataStream::LOCK_READ);
    u32 uStride = 0;
    const u8* pu = kLock.ElementAt(0, uStride);
    std::vector<f32> k(size_t(kLock.GetCount(0)) * 3);
    for (u32 v = 0; pu && v < kLock.GetCount(0); ++v)
        std::memcpy(&k[size_t(v) * 3], pu + size_t(v) * uStride, 12);
    return k;
}

class EnSkinningMeshModifierTest : public testing::Test
{
protected:
    EnSkinningMeshModifierTest() { EXPECT_TRUE(EnTestSluiceScope::Scheduler()->SetWorkerCount(2)); }
    EnTestSluiceScope m_kSluice;
    EnTestMeshScope m_kMesh;
    EnCullingProcess::VisibleArray m_kVisible;
};

//-----------------------------------------------------------------------------
// the contract
//-----------------------------------------------------------------------------

TEST_F(EnSkinningMeshModifierTest, SyncPointListsAnswerAsTheContractSays)
{
    TestModifier k;
    EXPECT_FALSE(k.HasSubmitSyncPoint(Modifier::SYNC_ANY)) << "an empty list";
    EXPECT_EQ(k.AddSubmitSyncPoint(Modifier::SYNC_VISIBLE), 0u);
    EXPECT_EQ(k.AddSubmitSyncPoint(Modifier::SYNC_POST_UPDATE), 1u);
    EXPECT_EQ(k.AddSubmitSyncPoint(Modifier::SYNC_VISIBLE), 0u) << "present: its index, nothing added";
    EXPECT_TRUE(k.HasSubmitSyncPoint(Modifier::SYNC_ANY));
    EXPECT_FALSE(k.HasSubmitSyncPoint(Modifier::SYNC_RENDER));
    k.AddCompleteSyncPoint(Modifier::SYNC_RENDER);
    k.AddCompleteSyncPoint(Modifier::SYNC_VISIBLE);
    k.RemoveCompleteSyncPoint(Modifier::SYNC_POST_UPDATE);
    EXPECT_EQ(k.GetCompleteSyncPoints().size(), 2u) << "absent: nothing";
    k.RemoveCompleteSyncPoint(Modifier::SYNC_RENDER);
    EXPECT_EQ(k.GetCompleteSyncPoints(), std::vector<u16>{Modifier::SYNC_VISIBLE}) << "the last moved in its place";
    EXPECT_EQ(k.GetSubmitSyncPoints().size(), 2u) << "the submit list untouched";

    // Equality: this one's points must all be the other's.
    TestModifier kEmpty;
    EXPECT_TRUE(kEmpty.IsEqual(&k));
    EXPECT_FALSE(k.IsEqual(&kEmpty));
    EXPECT_TRUE(k.IsEqual(&k));
    bool bSelective = true, bTransforms = true, bRigid = false;
    k.ContributeUpdateFlags(bSelective, bTransforms, bRigid);
    EXPECT_FALSE(bSelective);
    EXPECT_FALSE(bTransforms);
    EXPECT_TRUE(bRigid);

    EnViewerStringArray kLines;
    k.GetViewerStrings(&kLines);
    std::vector<std::string> kTexts;
    for (u32 i = 0; i < kLines.GetSize(); ++i)
        if (kLines.GetAt(i))
            kTexts.push_back(kLines.GetAt(i));
    EnFreeViewerStrings(kLines);
    ASSERT_GE(kTexts.size(), 4u);
    EXPECT_EQ(kTexts[kTexts.size() - 4], "--- EnMeshModifier ---");
    EXPECT_EQ(kTexts[kTexts.size() - 3], "Submit Sync = SyncVisible");
    EXPECT_EQ(kTexts[kTexts.size() - 1], "Complete Sync = SyncVisible");
}

TEST_F(EnSkinningMeshModifierTest, TheMeshDrivesItsModifiersAtItsPasses)
{
    Skinned k = MakeSkinned();
    EnPointer<TestModifier> spTest = new TestModifier;
    spTest->AddSubmitSyncPoint(Modifier::SYNC_POST_UPDATE);
    spTest->AddSubmitSyncPoint(Modifier::SYNC_VISIBLE);
    spTest->AddCompleteSyncPoint(Modifier::SYNC_VISIBLE);
    spTest->AddCompleteSyncPoint(Modifier::SYNC_UPDATE);
    EnPointer<TestModifier> spUnmet = new TestModifier(false);
    spUnmet->AddSubmitSyncPoint(Modifier::SYNC_POST_UPDATE);
    spUnmet->AddCompleteSyncPoint(Modifier::SYNC_UPDATE);
    ASSERT_TRUE(k.m_pkMesh->AddModifierAt(0, k.m_spSkin, true));
    ASSERT_TRUE(k.m_pkMesh->AddModifierAt(1, spTest, true));
    ASSERT_TRUE(k.m_pkMesh->AddModifierAt(2, spUnmet, true));
    EXPECT_EQ(spTest->m_uRendererId, 5u) << "no renderer";
    EXPECT_TRUE(k.m_pkMesh->IsModifierEnabled(0));
    EXPECT_FALSE(k.m_pkMesh->IsModifierEnabled(2)) << "held, not attached";

    // The update: complete before the controllers, submit after; the hook waits for every group.
    TurnBone(k);
    EnSluiceTaskGroupMap kMap(64, 1, 3);
    EnPointer<EnMeshUpdateProcess> spProcess = new EnMeshUpdateProcess(&kMap);
    EXPECT_FALSE(spProcess->OwnsManager());
    spProcess->SetTime(1.0f);
    k.m_spRoot->UpdateWithProcess(*spProcess);
    EXPECT_EQ(spTest->m_kCalls, (std::vector<std::string>{"complete SyncAny SyncUpdate",
                                                          "submit SyncPostUpdate SyncAny process"}));
    EXPECT_TRUE(spUnmet->m_kCalls.empty()) << "never submitted or completed";
    EXPECT_TRUE(k.m_spSkin->HasBoneMatrixBatch());
    EnSluiceTaskGroupMap::Group* pkGroup =
        kMap.GetGroup(EnSluiceMakeGroupKey(Modifier::SYNC_POST_UPDATE, Modifier::SYNC_VISIBLE));
    EXPECT_FALSE(pkGroup->m_pkHeld);
    EXPECT_FALSE(pkGroup->m_pkImmediate);
    EXPECT_EQ(pkGroup->m_kHeldBatches.GetCount(), 0u) << "the hook submitted and waited for the bone matrices";
    const EnBoneMatrix kExpected = EnBoneMatrix::FromTransform(
        (k.m_spSkin->ComputeWorldToSkin() * k.m_apkBones[1]->GetWorldTransform()) * k.m_spSkin->GetSkinToBone(1));
    EXPECT_EQ(k.m_spSkin->GetBoneMatrices()[1], kExpected);

    // Visibility: complete, then submit into the culling process's map.
    spTest->m_kCalls.clear();
    EnMeshCullingProcess kCulling(&m_kVisible);
    EXPECT_TRUE(kCulling.OwnsManager());
    k.m_pkMesh->OnVisible(kCulling);
    EXPECT_EQ(m_kVisible.GetSize(), 1u);
    EXPECT_EQ(spTest->m_kCalls, (std::vector<std::string>{"complete SyncAny SyncVisible",
                                                          "submit SyncVisible SyncAny process"}));
    EXPECT_FALSE(k.m_spSkin->HasBoneMatrixBatch());
    EXPECT_TRUE(k.m_spSkin->HasSkinningBatch());
    kCulling.PostProcess();
    EnSyncPair kRender{Modifier::SYNC_ANY, Modifier::SYNC_RENDER, nullptr};
    k.m_pkMesh->CompleteModifiers(kRender);
    EXPECT_FALSE(k.m_spSkin->HasSkinningBatch());
    const std::vector<f32> kPositions = ReadFloats(k.m_pkMesh, POSITION);
    const EnPoint3 kTurned = k.m_apkBones[1]->GetWorldTransform().m_kRotate * EnPoint3(0, 1, 0);
    EXPECT_EQ(EnPoint3(kPositions[3], kPositions[4], kPositions[5]), kTurned);
    EXPECT_EQ(EnPoint3(kPositions[0], kPositions[1], kPositions[2]), EnPoint3(1, 0, 0)) << "bone 0 did not move";

    // Seven modifiers at most: the eighth fails and the seven stay.
    for (u32 i = 3; i < EnMesh::MAX_MODIFIERS; ++i)
        ASSERT_TRUE(k.m_pkMesh->AddModifierAt(i, new TestModifier, true));
    EXPECT_FALSE(k.m_pkMesh->AddModifierAt(0, new TestModifier, true));
    EXPECT_EQ(k.m_pkMesh->GetModifierCount(), 7u);
    EXPECT_EQ(k.m_pkMesh->GetModifierAt(0), k.m_spSkin.Get());

    // Material options: the first enabled modifier that answers; the flags: a skin makes the mesh selective.
    EXPECT_FALSE(k.m_pkMesh->RequiresMaterialOption(
        EnShaderTables::GetMaterialOptionName(MATERIAL_OPTION_TRANSFORM_SKINNED)))
        << "software skinning";
    bool bSelective = false, bRigid = true;
    k.m_pkMesh->SetSelectiveUpdateFlags(bSelective, false, bRigid);
    EXPECT_TRUE(bSelective);
    EXPECT_FALSE(bRigid);
}

TEST_F(EnSkinningMeshModifierTest, ProcessesFinishTheirGroupsEvenWhenNothingWasSubmitted)
{
    // A batch held in the caller's map before the update: the finish step submits it though no mesh submitted.
    EnSluiceTaskGroupMap kMap(64, 1, 3);
    EnPointer<EnSluiceTask> spTask = EnSluiceTask::Create(0, 0);
    ASSERT_TRUE(spTask);
    EnSluiceBatch* pkBatch = kMap.AddTask(spTask, EnSluiceMakeGroupKey(Modifier::SYNC_UPDATE, Modifier::SYNC_RENDER),
                                          true);
    ASSERT_TRUE(pkBatch);
    EXPECT_EQ(pkBatch->GetState(), u32(EnSluiceBatch::STATE_IDLE));
    EnPointer<EnNode> spNode = new EnNode;
    EnPointer<EnMeshUpdateProcess> spProcess = new EnMeshUpdateProcess(&kMap);
    spNode->UpdateWithProcess(*spProcess);
    EXPECT_EQ(pkBatch->GetState(), u32(EnSluiceBatch::STATE_COMPLETE));
    pkBatch->Release();

    // A wait on a batch still held in its group submits the group first.
    EnSluiceBatch* pkHeld = kMap.AddTask(spTask, EnSluiceMakeGroupKey(Modifier::SYNC_POST_UPDATE, Modifier::SYNC_VISIBLE),
                                         true);
    kMap.SubmitGroups(EnSluiceMakeGroupKey(Modifier::SYNC_POST_UPDATE, 0), 0xFFFF0000u);
    EXPECT_EQ(pkHeld->GetState(), u32(EnSluiceBatch::STATE_IDLE)) << "below the threshold: still held";
    EXPECT_TRUE(EnSluiceScheduler::Get()->Wait(pkHeld, EnSluiceScheduler::WAIT_FOREVER));
    EXPECT_EQ(pkHeld->GetState(), u32(EnSluiceBatch::STATE_COMPLETE));
    pkHeld->Release();

    // The default update process after start-up submits; a process of its own owns its map.
    auto* pkDefault = EnAVObject::GetDefaultUpdateProcess();
    ASSERT_TRUE(pkDefault && pkDefault->GetRTTI()->IsKindOf(&EnMeshUpdateProcess::ms_RTTI));
    EXPECT_TRUE(static_cast<EnMeshUpdateProcess*>(pkDefault)->GetSubmitModifiers());
    EnPointer<EnMeshUpdateProcess> spOwn = new EnMeshUpdateProcess;
    EXPECT_TRUE(spOwn->OwnsManager());
    EXPECT_TRUE(spOwn->GetWorkflowManager());
    // After the library's shutdown there is no default process; a start-up installs one again.
    EnMeshSDM::Shutdown();
    EXPECT_EQ(EnAVObject::GetDefaultUpdateProcess(), nullptr);
    EnMeshSDM::Init();
    EXPECT_TRUE(EnAVObject::GetDefaultUpdateProcess());
}

//-----------------------------------------------------------------------------
// the skinning modifier
//-----------------------------------------------------------------------------

TEST_F(EnSkinningMeshModifierTest, SubmissionsFollowTheUpdateTimeAndTheMode)
{
    for (bool bSoftware : {true, false}) {
        SCOPED_TRACE(bSoftware ? "software" : "hardware");
        SkinOptions o;
        o.m_bSoftware = bSoftware;
        Skinned k = MakeSkinned(o);
        Skin* pk = k.m_spSkin;
        ASSERT_TRUE(k.m_pkMesh->AddModifierAt(0, pk, true));
        EnSluiceTaskGroupMap kMap(64, 1, 3);
        EnPointer<EnMeshUpdateProcess> spProcess = new EnMeshUpdateProcess(&kMap);
        EnSyncPair kPost{Modifier::SYNC_POST_UPDATE, Modifier::SYNC_ANY, spProcess.Get()};
        EnSyncPair kVisible{Modifier::SYNC_VISIBLE, Modifier::SYNC_ANY, nullptr};
        EXPECT_FALSE(pk->SubmitTasks(k.m_pkMesh, kVisible, &kMap)) << "no bone matrices submitted";
        spProcess->SetTime(-1.0f);
        EXPECT_FALSE(pk->SubmitTasks(k.m_pkMesh, kPost, &kMap)) << "the time of no submission";
        spProcess->SetTime(0.0f);
        EXPECT_TRUE(pk->SubmitTasks(k.m_pkMesh, kPost, &kMap));
        EXPECT_FALSE(pk->SubmitTasks(k.m_pkMesh, kPost, &kMap)) << "the same time again";
        EXPECT_TRUE(pk->IsSkinningPending());
        // In hardware mode the matrices complete at SyncRender: a visibility completion does not wait.
        EnSyncPair kAtVisible{Modifier::SYNC_ANY, Modifier::SYNC_VISIBLE, nullptr};
        pk->CompleteTasks(k.m_pkMesh, kAtVisible);
        EXPECT_EQ(pk->HasBoneMatrixBatch(), !bSoftware);
        EXPECT_EQ(pk->SubmitTasks(k.m_pkMesh, kVisible, &kMap), bSoftware);
        EXPECT_FALSE(pk->SubmitTasks(k.m_pkMesh, kVisible, &kMap)) << "one skinning task per bone-matrix submission";
        EnSyncPair kAll{Modifier::SYNC_ANY, Modifier::SYNC_ANY, nullptr};
        pk->CompleteTasks(k.m_pkMesh, kAll);
        EXPECT_FALSE(pk->HasBoneMatrixBatch());
        EXPECT_FALSE(pk->HasSkinningBatch());

        bool bValue = bSoftware;
        EXPECT_TRUE(pk->QueryMaterialOption(EnShaderTables::GetMaterialOptionName(MATERIAL_OPTION_TRANSFORM_SKINNED),
                                            bValue));
        EXPECT_EQ(bValue, !bSoftware);
        bValue = true;
        EXPECT_FALSE(pk->QueryMaterialOption(EnFixedString("SOME_OTHER_OPTION"), bValue));
        EXPECT_TRUE(bValue) << "left alone";
        EXPECT_EQ(k.m_pkMesh->RequiresMaterialOption(
                      EnShaderTables::GetMaterialOptionName(MATERIAL_OPTION_TRANSFORM_SKINNED)),
                  !bSoftware);
    }
}

TEST_F(EnSkinningMeshModifierTest, KernelsAndKeysFollowTheMeshStreams)
{
    struct Row
    {
        const char* m_pcName;
        SkinOptions m_kOptions;
        const char* m_pcKernel;
        u32 m_uNormalField;
    };
    SkinOptions kPN, kP, kPNBT, kBindOnly;
    kP.m_bNormals = false;
    kPNBT.m_bFrames = true;
    kBindOnly.m_bNormals = false;
    kBindOnly.m_bBindNormalOnly = true;
    kBindOnly.m_uBindNormalFormat = Element::F_FLOAT16_4;
    const Row ROWS[] = {
        {"normals without tangents", kPN, "EnSkinningKernelPN32", 0x800},
        {"no bind normals: the 12-byte value", kP, "EnSkinningKernelP", 0x800},
        {"normals, binormals and tangents", kPNBT, "EnSkinningKernelPNBT32", 0x800},
        {"an 8-byte bind normal and no normal output", kBindOnly, "EnSkinningKernelP", 0x400},
    };
    for (const Row& r : ROWS) {
        SCOPED_TRACE(r.m_pcName);
        Skinned k = MakeSkinned(r.m_kOptions);
        ASSERT_TRUE(k.m_pkMesh->AddModifierAt(0, k.m_spSkin, true));
        ASSERT_TRUE(k.m_pkMesh->IsModifierEnabled(0));
        ASSERT_TRUE(k.m_spSkin->GetSkinningKernel());
        EXPECT_STREQ(k.m_spSkin->GetSkinningKernel()->GetName().GetString(), r.m_pcKernel);
        EXPECT_EQ(k.m_spSkin->GetKernelKey() & 0xE00, r.m_uNormalField);
        // Every such mesh is skinned: the positions follow the turned bone.
        TurnBone(k);
        EnMeshCullingProcess kCulling(&m_kVisible);
        RunFrame(k, 1.0f, kCulling);
        const std::vector<f32> kPositions = ReadFloats(k.m_pkMesh, POSITION);
        const EnPoint3 kTurned = k.m_apkBones[1]->GetWorldTransform().m_kRotate * EnPoint3(0, 1, 0);
        EXPECT_EQ(EnPoint3(kPositions[3], kPositions[4], kPositions[5]), kTurned);
        if (r.m_kOptions.m_bNormals) {
            const std::vector<f32> kNormals = ReadFloats(k.m_pkMesh, NORMAL);
            const EnPoint3 kNormal = k.m_apkBones[1]->GetWorldTransform().m_kRotate * EnPoint3(1, 0, 0);
            EXPECT_NEAR(kNormals[3], kNormal.m_fX, 1e-6f);
            EXPECT_NEAR(kNormals[4], kNormal.m_fY, 1e-6f);
        }
    }
}

TEST_F(EnSkinningMeshModifierTest, EveryFrameSkinsItsOwnPose)
{
    for (bool bSoftware : {true, false}) {
        SCOPED_TRACE(bSoftware ? "software" : "hardware");
        SkinOptions o;
        o.m_bSoftware = bSoftware;
        Skinned k = MakeSkinned(o);
        ASSERT_TRUE(k.m_pkMesh->AddModifierAt(0, k.m_spSkin, true));
        EnMeshCullingProcess kCulling(&m_kVisible);
        for (u32 uFrame = 0; uFrame < 4; ++uFrame) {
            EnMatrix3 kTurn;
            kTurn.MakeZRotation(0.25f * f32(uFrame));
            k.m_apkBones[1]->SetRotate(kTurn);
            RunFrame(k, 1.0f + f32(uFrame), kCulling);
            const EnPoint3 kExpected = k.m_apkBones[1]->GetWorldTransform().m_kRotate * EnPoint3(0, 1, 0);
            const EnPoint3 kGot = bSoftware ? [&] {
                const std::vector<f32> kPositions = ReadFloats(k.m_pkMesh, POSITION);
                return EnPoint3(kPositions[3], kPositions[4], kPositions[5]);
            }()
                                            : k.m_spSkin->GetBoneMatrices()[1].TransformPoint(EnPoint3(0, 1, 0));
            EXPECT_EQ(kGot, kExpected) << "frame " << uFrame;
        }
    }
}

TEST_F(EnSkinningMeshModifierTest, BoneMatricesOfBothModes)
{
    // Software: a bone in its bind pose gives the identity.
    SkinOptions o;
    Skinned k = MakeSkinned(o);
    EnTransform kToSkin;
    kToSkin.m_kTranslate = EnPoint3(0.0f, 0.0f, 2.0f);
    k.m_spSkin->SetRootParentToSkin(kToSkin);
    EnTransform kRoot;
    kRoot.m_kTranslate = EnPoint3(3.0f, 0.0f, 0.0f);
    k.m_spRoot->SetLocalTransform(kRoot);
    EnTransform kSkinToBone;
    kSkinToBone.m_kTranslate = EnPoint3(0.0f, -1.0f, 0.0f);
    k.m_spSkin->SetSkinToBone(1, kSkinToBone);
    // Bone world = root world · inverse (root-parent-to-skin) · inverse (skin-to-bone), as a local transform.
    k.m_apkBones[1]->SetLocalTransform(kToSkin.Invert() * kSkinToBone.Invert());
    ASSERT_TRUE(k.m_pkMesh->AddModifierAt(0, k.m_spSkin, true));
    EnMeshCullingProcess kCulling(&m_kVisible);
    RunFrame(k, 1.0f, kCulling);
    EXPECT_EQ(k.m_spSkin->GetBoneMatrices()[1], EnBoneMatrix::Identity());

    // Hardware: the matrices carry a bind-pose vertex to world, the mesh's world transform included.
    SkinOptions h;
    h.m_bSoftware = false;
    Skinned w = MakeSkinned(h);
    EnTransform kMesh;
    kMesh.m_kTranslate = EnPoint3(0.0f, 5.0f, 0.0f);
    w.m_pkMesh->SetLocalTransform(kMesh);
    TurnBone(w);
    ASSERT_TRUE(w.m_pkMesh->AddModifierAt(0, w.m_spSkin, true));
    RunFrame(w, 1.0f, kCulling);
    const EnPoint3 kWorld = w.m_spSkin->GetBoneMatrices()[1].TransformPoint(EnPoint3(0, 1, 0));
    const EnPoint3 kExpected = kMesh.m_kTranslate + w.m_apkBones[1]->GetWorldTransform().m_kRotate * EnPoint3(0, 1, 0);
    EXPECT_NEAR(kWorld.m_fX, kExpected.m_fX, 1e-6f);
    EXPECT_NEAR(kWorld.m_fY, kExpected.m_fY, 1e-6f);
    EXPECT_NEAR(kWorld.m_fZ, kExpected.m_fZ, 1e-6f);

    // A block of no elements writes nothing.
    EnCalculateBoneMatricesKernel kKernel;
    EnBoneMatrixFixedInput kFixed;
    kFixed.m_uSoftware = 1;
    EnTransform kBone;
    const EnTransform* pkBone = &kBone;
    EnBoneMatrix kOut{};
    kOut.m_afRow[0][0] = 7.0f;
    EnSluiceBlock kBlock;
    kBlock.SetRanges(3, 1, false);
    kBlock.GetRange(0) = {reinterpret_cast<u8*>(&kFixed), 0, 1, sizeof kFixed};
    kBlock.GetRange(1) = {reinterpret_cast<u8*>(&pkBone), 0, 0, sizeof(void*)};
    kBlock.GetRange(2) = {reinterpret_cast<u8*>(&kBone), 0, 0, sizeof kBone};
    kBlock.GetRange(3) = {reinterpret_cast<u8*>(&kOut), 0, 0, sizeof kOut};
    kKernel.Execute(kBlock);
    EXPECT_EQ(kOut.m_afRow[0][0], 7.0f);
    // The software flag byte changes no matrix.
    kBlock.GetRange(1).m_uCount = kBlock.GetRange(2).m_uCount = kBlock.GetRange(3).m_uCount = 1;
    kKernel.Execute(kBlock);
    const EnBoneMatrix kWithFlag = kOut;
    kFixed.m_uSoftware = 0;
    kKernel.Execute(kBlock);
    EXPECT_EQ(kOut, kWithFlag);
}

TEST_F(EnSkinningMeshModifierTest, LayoutsOfWeightsIndicesAndPalettesSkinAlike)
{
    struct Row
    {
        const char* m_pcName;
        u32 m_uWeights;
        u32 m_uIndices;
        bool m_bPalette;
    };
    const Row ROWS[] = {
        {"32-bit weights, 8-bit indices, palette", Element::F_FLOAT32_3, UINT8_4, true},
        {"16-bit weights, 16-bit indices", Element::F_FLOAT16_4, INT16_4, false},
        {"four 32-bit weights, 8-bit indices", Element::F_FLOAT32_4, UINT8_4, false},
        {"16-bit weights, 8-bit indices, palette", Element::F_FLOAT16_4, UINT8_4, true},
    };
    std::vector<f32> kFirst;
    for (const Row& r : ROWS) {
        SCOPED_TRACE(r.m_pcName);
        SkinOptions o;
        o.m_uWeights = r.m_uWeights;
        o.m_uIndices = r.m_uIndices;
        o.m_bPalette = r.m_bPalette;
        Skinned k = MakeSkinned(o);
        TurnBone(k);
        ASSERT_TRUE(k.m_pkMesh->AddModifierAt(0, k.m_spSkin, true));
        ASSERT_TRUE(k.m_pkMesh->IsModifierEnabled(0));
        EnMeshCullingProcess kCulling(&m_kVisible);
        RunFrame(k, 1.0f, kCulling);
        const std::vector<f32> kPositions = ReadFloats(k.m_pkMesh, POSITION);
        if (kFirst.empty())
            kFirst = kPositions;
        EXPECT_EQ(kPositions, kFirst);
    }
}

TEST_F(EnSkinningMeshModifierTest, SkinningIsTheSameWithNoWorkersAndWithTwo)
{
    auto Run = [this](u32 uWorkers) {
        EXPECT_TRUE(EnTestSluiceScope::Scheduler()->SetWorkerCount(uWorkers));
        std::vector<Skinned> kMeshes;
        for (u32 i = 0; i < 32; ++i) {
            SkinOptions o;
            o.m_bFrames = (i % 2) != 0;
            o.m_uWeights = (i % 3) ? Element::F_FLOAT32_3 : Element::F_FLOAT16_4;
            kMeshes.push_back(MakeSkinned(o));
            EnMatrix3 kTurn;
            kTurn.MakeRotation(0.1f * f32(i), 0.6f, 0.0f, 0.8f);
            kMeshes.back().m_apkBones[1]->SetRotate(kTurn);
            EXPECT_TRUE(kMeshes.back().m_pkMesh->AddModifierAt(0, kMeshes.back().m_spSkin, true));
        }
        EnMeshCullingProcess kCulling(&m_kVisible);
        for (Skinned& k : kMeshes)
            k.m_spRoot->Update(1.0f);
        for (Skinned& k : kMeshes)
            k.m_pkMesh->OnVisible(kCulling);
        kCulling.PostProcess();
        std::vector<f32> kAll;
        for (Skinned& k : kMeshes) {
            EnSyncPair kRender{Modifier::SYNC_ANY, Modifier::SYNC_RENDER, nullptr};
            k.m_pkMesh->CompleteModifiers(kRender);
            for (u32 s : {POSITION, NORMAL}) {
                const std::vector<f32> kValues = ReadFloats(k.m_pkMesh, s);
                kAll.insert(kAll.end(), kValues.begin(), kValues.end());
            }
        }
        return kAll;
    };
    const std::vector<f32> kSerial = Run(0);
    const std::vector<f32> kParallel = Run(2);
    ASSERT_EQ(kSerial.size(), kParallel.size());
    EXPECT_EQ(std::memcmp(kSerial.data(), kParallel.data(), kSerial.size() * sizeof(f32)), 0);
}

//-----------------------------------------------------------------------------
// requirements
//-----------------------------------------------------------------------------

TEST_F(EnSkinningMeshModifierTest, RequirementsPerModeAndRenderer)
{
    struct Row
    {
        const char* m_pcName;
        SkinOptions m_kOptions;
        bool m_bMet;
    };
    SkinOptions kSoft, kStatic, kMutable, kHard, kNoGpu, kNoPalette, kWide, kWideHard, kUnsigned, kUnsignedHard;
    kStatic.m_uPositionAccess = 0x13;
    kMutable.m_uPositionAccess = 0x15;
    kHard.m_bSoftware = false;
    kNoGpu = kHard;
    kNoGpu.m_uBindAccess = 0x03;
    kNoPalette = kHard;
    kNoPalette.m_bPalette = false;
    kWide.m_uIndices = INT16_4;
    kWideHard = kHard;
    kWideHard.m_uIndices = INT16_4;
    kUnsigned.m_uIndices = UINT16_4;
    kUnsignedHard = kHard;
    kUnsignedHard.m_uIndices = UINT16_4;
    const Row ROWS[] = {
        {"software", kSoft, true},
        {"positions written only statically", kStatic, false},
        {"positions written mutably", kMutable, true},
        {"hardware", kHard, true},
        {"hardware without GPU-read bind positions", kNoGpu, false},
        {"hardware without a palette", kNoPalette, false},
        {"16-bit signed indices in software", kWide, true},
        {"16-bit signed indices in hardware", kWideHard, true},
        {"16-bit unsigned indices in software", kUnsigned, false},
        {"16-bit unsigned indices in hardware", kUnsignedHard, false},
    };
    for (u32 uId : {2u, 3u, 5u})
        for (const Row& r : ROWS) {
            SCOPED_TRACE(testing::Message() << r.m_pcName << ", renderer " << uId);
            Skinned k = MakeSkinned(r.m_kOptions);
            EXPECT_EQ(k.m_spSkin->AreRequirementsMet(k.m_pkMesh, uId), r.m_bMet);
        }

    // Interleaved positions and normals fail the software layout test.
    Skinned k = MakeSkinned(kSoft);
    EnDataStreamElementSet kSet;
    kSet.AddElement(Element::F_FLOAT32_3);
    kSet.AddElement(Element::F_FLOAT32_3);
    EnPointer<EnDataStream> spBoth = EnDataStream::CreateDataStream(kSet, 4, 0x15, EnDataStream::USAGE_VERTEX, true);
    ASSERT_TRUE(spBoth);
    EnMesh* pkMesh = k.m_pkMesh;
    for (u32 s : {POSITION, NORMAL}) {
        i32 iRef = -1, iElement = -1;
        ASSERT_TRUE(pkMesh->FindStreamAndElementBySemantic(Semantic(s), 0, iRef, iElement));
    }
    EnMesh kInterleaved;
    for (u32 i = 0; i < pkMesh->GetStreamRefCount(); ++i) {
        const EnFixedString& kName = pkMesh->GetStreamRefAt(i)->GetSemanticAt(0).m_kName;
        if (kName != Semantic(POSITION) && kName != Semantic(NORMAL))
            kInterleaved.AddStreamRefCopy(pkMesh->GetStreamRefAt(i));
    }
    EnDataStreamRef* pkRef = kInterleaved.AddStreamRef(spBoth, Semantic(POSITION), 0);
    pkRef->BindSemanticToElementDescAt(1, Semantic(NORMAL), 0);
    EXPECT_FALSE(k.m_spSkin->AreRequirementsMet(&kInterleaved, 2));
}

TEST_F(EnSkinningMeshModifierTest, RequirementSetsHoldTheirRecords)
{
    struct Row
    {
        bool m_bSoftware;
        u32 m_uId;
        std::vector<u32> m_kSizes;
    };
    const Row ROWS[] = {
        {true, 2, {10, 6, 4}}, {true, 3, {10, 6, 4}}, {true, 5, {10, 6, 4}},
        {false, 2, {7, 5, 4}}, {false, 5, {7, 5, 4}},
    };
    for (const Row& r : ROWS) {
        SCOPED_TRACE(testing::Message() << (r.m_bSoftware ? "software" : "hardware") << ", renderer " << r.m_uId);
        EnPointer<Skin> spSkin = new Skin(2);
        spSkin->SetSkinFlags(r.m_bSoftware ? Skin::SOFTWARE_SKINNING : 0);
        EnStreamRequirementSets kSets(r.m_uId);
        spSkin->CollectRequirements(kSets);
        ASSERT_EQ(kSets.GetSetCount(), r.m_kSizes.size());
        for (u32 s = 0; s < kSets.GetSetCount(); ++s)
            EXPECT_EQ(kSets.GetRequirementCount(s), r.m_kSizes[s]) << "set " << s;
        if (r.m_bSoftware) {
            // Streams 1 to 10, each record in a stream of its own.
            std::vector<u32> kIds;
            for (u32 i = 0; i < 10; ++i)
                kIds.push_back(kSets.GetRequirement(0, i)->m_uStreamId);
            std::sort(kIds.begin(), kIds.end());
            EXPECT_EQ(kIds, (std::vector<u32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
            // Shared, not copied.
            EXPECT_EQ(kSets.GetRequirement(0, 0), kSets.GetRequirement(2, 0));
        }
    }
    EnStreamRequirementSets kSets(2);
    EXPECT_EQ(kSets.AddRequirement(0, Semantic(POSITION), 0, 0, 1, 1, 0x18, Element::F_FLOAT32_3),
              EnStreamRequirementSets::NONE_INDEX);
}

// Ids 1 and 4 come only from a system override: 1 adds 16-bit three-component floats to the geometry and weight
// lists, 4 narrows the software lists (no 16-bit floats or indices, byte weights) and adds the compressed sets.
TEST_F(EnSkinningMeshModifierTest, TheOverrideIdsWidenOrNarrowTheFormatLists)
{
    const u32 FLOAT16_4 = Element::F_FLOAT16_4, NORMUINT8_4 = Element::F_NORMUINT8_4;
    struct Row
    {
        const char* m_pcName;
        bool m_bSoftware;
        u32 m_uWeights, m_uIndices, m_uBindNormal;
        bool m_bId1, m_bId2, m_bId4;
    };
    const u32 F32_3 = Element::F_FLOAT32_3;
    const Row ROWS[] = {
        {"plain", true, F32_3, UINT8_4, F32_3, true, true, true},
        {"16-bit signed indices", true, F32_3, INT16_4, F32_3, true, true, false},
        {"four half weights", true, FLOAT16_4, UINT8_4, F32_3, true, true, false},
        {"three half weights", true, FLOAT16_3, UINT8_4, F32_3, true, false, false},
        {"byte weights", true, NORMUINT8_4, UINT8_4, F32_3, false, false, true},
        {"four half bind normals", true, F32_3, UINT8_4, FLOAT16_4, true, true, false},
        {"three half bind normals", true, F32_3, UINT8_4, FLOAT16_3, true, false, false},
        {"hardware", false, F32_3, UINT8_4, F32_3, true, true, true},
        {"hardware, 16-bit signed indices", false, F32_3, INT16_4, F32_3, true, true, true},
        {"hardware, three half weights", false, FLOAT16_3, UINT8_4, F32_3, true, false, false},
        {"hardware, four half bind normals", false, F32_3, UINT8_4, FLOAT16_4, true, true, true},
        {"hardware, three half bind normals", false, F32_3, UINT8_4, FLOAT16_3, true, false, false},
    };
    for (const Row& r : ROWS) {
        SkinOptions o;
        o.m_bSoftware = r.m_bSoftware;
        o.m_uWeights = r.m_uWeights;
        o.m_uIndices = r.m_uIndices;
        o.m_uBindNormalFormat = r.m_uBindNormal;
        Skinned k = MakeSkinned(o);
        for (const auto& [uId, bMet] : {std::pair{1u, r.m_bId1}, std::pair{2u, r.m_bId2}, std::pair{4u, r.m_bId4}})
            EXPECT_EQ(k.m_spSkin->AreRequirementsMet(k.m_pkMesh, uId), bMet) << r.m_pcName << ", renderer " << uId;
    }

    // The sets: id 4 adds the full and normals compressed sets (empty in hardware mode).
    struct Sets
    {
        bool m_bSoftware;
        u32 m_uId;
        std::vector<u32> m_kSizes;
    };
    const Sets SETS[] = {
        {true, 1, {10, 6, 4}}, {true, 4, {10, 10, 6, 6, 4}}, {false, 1, {7, 5, 4}}, {false, 4, {7, 0, 5, 0, 4}},
    };
    for (const Sets& r : SETS) {
        SCOPED_TRACE(testing::Message() << (r.m_bSoftware ? "software" : "hardware") << ", renderer " << r.m_uId);
        EnPointer<Skin> spSkin = new Skin(2);
        spSkin->SetSkinFlags(r.m_bSoftware ? Skin::SOFTWARE_SKINNING : 0);
        EnStreamRequirementSets kSets(r.m_uId);
        spSkin->CollectRequirements(kSets);
        ASSERT_EQ(kSets.GetSetCount(), r.m_kSizes.size());
        for (u32 s = 0; s < kSets.GetSetCount(); ++s)
            EXPECT_EQ(kSets.GetRequirementCount(s), r.m_kSizes[s]) << "set " << s;
    }

    // Id 4, software: the full set's records, then the compressed set's own normal-like records.
    EnPointer<Skin> spSkin = new Skin(2);
    spSkin->SetSkinFlags(Skin::SOFTWARE_SKINNING);
    EnStreamRequirementSets kSets(4);
    spSkin->CollectRequirements(kSets);
    struct Record
    {
        u32 m_uSet, m_uAt, m_uSemantic, m_uStream;
        u8 m_uAccess;
        std::vector<u32> m_kFormats;
    };
    const u32 NORMINT16_3 = Element::GetFormat(Element::T_INT16, 3, true);
    const Record RECORDS[] = {
        {0, 0, POSITION, 1, 0x18, {F32_3}},
        {0, 1, POSITION_BP, 2, 0x03, {F32_3}},
        {0, 2, NORMAL, 1, 0x18, {F32_3}},
        {0, 7, TANGENT_BP, 2, 0x03, {F32_3}},
        {0, 8, BLENDWEIGHT, 9, 0x03, {F32_3, NORMUINT8_4}},
        {0, 9, BLENDINDICES, 10, 0x03, {UINT8_4}},
        {1, 2, NORMAL, 3, 0x18, {NORMINT16_3}},
        {1, 3, NORMAL_BP, 4, 0x03, {NORMINT16_3}},
        {1, 4, BINORMAL, 3, 0x18, {NORMINT16_3}},
        {1, 7, TANGENT_BP, 4, 0x03, {NORMINT16_3}},
        {3, 2, NORMAL, 3, 0x18, {NORMINT16_3}},
        {3, 3, NORMAL_BP, 4, 0x03, {NORMINT16_3}},
    };
    for (const Record& r : RECORDS) {
        const EnStreamRequirement* pk = kSets.GetRequirement(r.m_uSet, r.m_uAt);
        ASSERT_NE(pk, nullptr) << r.m_uSet << " " << r.m_uAt;
        EXPECT_EQ(pk->m_kSemantic, Semantic(r.m_uSemantic)) << r.m_uSet << " " << r.m_uAt;
        EXPECT_EQ(pk->m_uStreamId, r.m_uStream) << r.m_uSet << " " << r.m_uAt;
        EXPECT_EQ(pk->m_uAccess, r.m_uAccess) << r.m_uSet << " " << r.m_uAt;
        EXPECT_EQ(pk->m_kFormats, r.m_kFormats) << r.m_uSet << " " << r.m_uAt;
    }
    // Shared records are one object in every set; the compressed normals are their own.
    EXPECT_EQ(kSets.GetRequirement(0, 0), kSets.GetRequirement(1, 0));
    EXPECT_EQ(kSets.GetRequirement(0, 8), kSets.GetRequirement(4, 2));
    EXPECT_EQ(kSets.GetRequirement(1, 2), kSets.GetRequirement(3, 2));
    EXPECT_NE(kSets.GetRequirement(0, 2), kSets.GetRequirement(1, 2));

    // Id 1: the widest lists.
    EnStreamRequirementSets kWide(1);
    spSkin->CollectRequirements(kWide);
    EXPECT_EQ(kWide.GetRequirement(0, 0)->m_kFormats, (std::vector<u32>{F32_3, FLOAT16_4, FLOAT16_3}));
    EXPECT_EQ(kWide.GetRequirement(0, 8)->m_kFormats, (std::vector<u32>{F32_3, Element::F_FLOAT32_4, FLOAT16_4, FLOAT16_3}));
    EXPECT_EQ(kWide.GetRequirement(0, 9)->m_kFormats, (std::vector<u32>{UINT8_4, INT16_4}));
    spSkin->SetSkinFlags(0);
    EnStreamRequirementSets kHard(1);
    spSkin->CollectRequirements(kHard);
    EXPECT_EQ(kHard.GetRequirement(0, 0)->m_kFormats, (std::vector<u32>{F32_3, FLOAT16_4, FLOAT16_3}));
    EXPECT_EQ(kHard.GetRequirement(0, 5)->m_kFormats,
              (std::vector<u32>{UINT8_4, Element::F_NORMUINT8_4_BGRA, INT16_4}));
}

//-----------------------------------------------------------------------------
// record, viewer, equality
//-----------------------------------------------------------------------------

TEST_F(EnSkinningMeshModifierTest, RecordViewerLinesAndEquality)
{
    // Sizes: with flag bit 1 clear no bounds; with no bones only flags, root link, transform and count.
    auto Size = [](Skin* pk) {
        const std::vector<u8> kWith = EnSaveObjects({pk});
        return kWith.size();
    };
    EnPointer<Skin> spNone = new Skin(0), spTwo = new Skin(2), spBounds = new Skin(2);
    spBounds->EnableBoundRecompute();
    EXPECT_EQ(Size(spTwo) - Size(spNone), 2u * (4 + 52)) << "a link and a transform a bone";
    EXPECT_EQ(Size(spBounds) - Size(spTwo), 2u * 16) << "a bound a bone with flag bit 1 only";

    EnPointer<Skin> spMany = new Skin(13);
    Skin& kMany = *spMany;
    EnPointer<EnNode> spRoot = new EnNode;
    std::vector<EnPointer<EnNode>> kBones;
    for (u32 i = 0; i < 13; ++i) {
        kBones.push_back(new EnNode);
        spRoot->AttachChild(kBones.back());
        if (i == 7)
            kBones.back()->SetName(EnFixedString("Knee"));
        kMany.SetBone(i, kBones.back());
    }
    kMany.SetRootBoneParent(spRoot);
    EnViewerStringArray kLines;
    kMany.GetViewerStrings(&kLines);
    std::vector<std::string> kTexts;
    for (u32 i = 0; i < kLines.GetSize(); ++i)
        if (kLines.GetAt(i))
            kTexts.push_back(kLines.GetAt(i));
    EnFreeViewerStrings(kLines);
    auto Has = [&kTexts](const std::string& s) { return std::find(kTexts.begin(), kTexts.end(), s) != kTexts.end(); };
    EXPECT_TRUE(Has("--- EnSkinningMeshModifier ---"));
    EXPECT_TRUE(Has("Software Skinned = false"));
    EXPECT_TRUE(Has("Bone Count = 13"));
    EXPECT_TRUE(Has("    7 = Knee"));
    EXPECT_TRUE(Has("   12 = <noname>"));
    EXPECT_TRUE(Has("Root Bone Parent = NULL")) << "a parent without a name";

    // Bones right under their root bone parents compare by place, whatever their skin-to-bone transforms.
    EnPointer<Skin> spOther = new Skin(13);
    Skin& kOther = *spOther;
    for (u32 i = 0; i < 13; ++i) {
        kOther.SetBone(i, kBones[i]);
        EnTransform k;
        k.m_kTranslate = EnPoint3(f32(i), 0.0f, 0.0f);
        kOther.SetSkinToBone(i, k);
    }
    kOther.SetRootBoneParent(spRoot);
    EXPECT_TRUE(kMany.IsEqual(&kOther));
}

TEST_F(EnSkinningMeshModifierTest, SkinnedMeshesSurviveASaveAndLoadInBothModes)
{
    struct Row
    {
        const char* m_pcName;
        bool m_bSoftware;
        bool m_bBounds;
    };
    const Row ROWS[] = {
        {"skinned-software-bounds-palette", true, true},
        {"skinned-hardware-palette", false, false},
    };
    for (const Row& r : ROWS) {
        SCOPED_TRACE(r.m_pcName);
        SkinOptions o;
        o.m_bSoftware = r.m_bSoftware;
        o.m_bFrames = r.m_bSoftware;
        Skinned k = MakeSkinned(o);
        if (r.m_bBounds) {
            k.m_spSkin->EnableBoundRecompute();
            k.m_spSkin->SetBoneBound(0, EnBound(EnPoint3(0, 0, 0), 1.0f));
            k.m_spSkin->SetBoneBound(1, EnBound(EnPoint3(0, 1, 0), 0.5f));
        }
        ASSERT_TRUE(k.m_pkMesh->AddModifierAt(0, k.m_spSkin, true));
        const std::vector<u8> kFile = EnSaveObjects({k.m_spRoot});
        // The bytes of these files seed the scene-file reader's fuzz target.
        EnWriteFuzzSeed(r.m_pcName, kFile);
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
        auto* pkRoot = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pkRoot);
        auto* pkMesh = EnDynamicCast<EnMesh>(pkRoot->GetAt(2));
        ASSERT_TRUE(pkMesh);
        EXPECT_TRUE(pkMesh->IsModifierEnabled(0)) << "attached after the link";
        auto* pkSkin = EnDynamicCast<Skin>(pkMesh->GetModifierAt(0));
        ASSERT_TRUE(pkSkin);
        EXPECT_EQ(pkSkin->GetSkinFlags(), k.m_spSkin->GetSkinFlags());
        EXPECT_EQ(pkSkin->GetKernelKey(), k.m_spSkin->GetKernelKey());
        EXPECT_TRUE(k.m_spRoot->IsEqual(pkRoot));
    }
}

//-----------------------------------------------------------------------------
// single vertices
//-----------------------------------------------------------------------------

TEST_F(EnSkinningMeshModifierTest, SingleVerticesMatchTheKernels)
{
    struct Row
    {
        const char* m_pcName;
        bool m_bSoftware;
        bool m_bPalette;
        u16 m_uSwapped;
    };
    const Row ROWS[] = {
        {"software, palette", true, true, 0},
        {"hardware, palette", false, true, 0},
        {"hardware, swapped palette", false, true, 1},
        {"software, no palette", true, false, 0},
    };
    for (const Row& r : ROWS) {
        SCOPED_TRACE(r.m_pcName);
        SkinOptions o;
        o.m_bSoftware = r.m_bSoftware;
        o.m_bPalette = r.m_bPalette;
        o.m_uSwappedPalette = r.m_uSwapped;
        Skinned k = MakeSkinned(o);
        TurnBone(k);
        k.m_spRoot->Update(0.5f);
        EnPoint3 kPosition(9, 9, 9), kNormal(9, 9, 9);
        k.m_spSkin->ComputeSkinnedVertex(kPosition, kNormal, k.m_pkMesh, 0, 1);
        EXPECT_EQ(kPosition, EnPoint3(9, 9, 9)) << "never attached: key 0 writes nothing";
        ASSERT_TRUE(k.m_pkMesh->AddModifierAt(0, k.m_spSkin, true));
        const EnMatrix3& kTurn = k.m_apkBones[1]->GetWorldTransform().m_kRotate;
        // Vertex 1 names vertex index 1 (or 0 through the swapped palette): bone 1 either way.
        k.m_spSkin->ComputeSkinnedVertex(kPosition, kNormal, k.m_pkMesh, 0, 1);
        EXPECT_EQ(kPosition, kTurn * EnPoint3(0, 1, 0));
        EXPECT_NEAR(kNormal.m_fY, (kTurn * EnPoint3(1, 0, 0)).m_fY, 1e-6f);
        // Vertex 2: weights (0.5, 0.5, 0) give w3 = 0; halfway between its bones.
        k.m_spSkin->ComputeSkinnedVertex(kPosition, kNormal, k.m_pkMesh, 0, 2);
        EXPECT_EQ(kPosition, EnPoint3(0, 0, 1));
    }
    // Weights in a layout no key names: nothing written.
    SkinOptions o;
    o.m_uWeights = FLOAT16_3;
    Skinned k = MakeSkinned(o);
    EnSkinningMeshModifier* pk = k.m_spSkin;
    k.m_pkMesh->AddModifierAt(0, pk, true);
    EnPoint3 kPosition(9, 9, 9), kNormal(9, 9, 9);
    pk->ComputeSkinnedVertex(kPosition, kNormal, k.m_pkMesh, 0, 1);
    EXPECT_EQ(kPosition, EnPoint3(9, 9, 9));
}

//-----------------------------------------------------------------------------
// mended faults
//-----------------------------------------------------------------------------

TEST_F(EnSkinningMeshModifierTest, AFailedAttachLeavesTheDetachedState)
{
    // Software mode without the POSITION output: the skinning task cannot be set up.
    SkinOptions o;
    o.m_bPositions = false;
    Skinned k = MakeSkinned(o);
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_FALSE(k.m_spSkin->Attach(k.m_pkMesh));
        EXPECT_FALSE(k.m_spSkin->IsAttached());
        EXPECT_EQ(k.m_spSkin->GetSkinningKernel(), nullptr);
        EXPECT_EQ(k.m_spSkin->GetBoneMatrixCount(), 0u);
        EXPECT_TRUE(k.m_spSkin->GetSubmitSyncPoints().empty());
        EXPECT_TRUE(k.m_spSkin->GetCompleteSyncPoints().empty());
    }
    // Once the mesh has its positions, the same modifier attaches and skins.
    const f32 POSITIONS[12] = {};
    k.m_pkMesh->AddStream(Semantic(POSITION), 0, Element::F_FLOAT32_3, 4, 0x15, EnDataStream::USAGE_VERTEX, POSITIONS);
    EXPECT_TRUE(k.m_pkMesh->AddModifierAt(0, k.m_spSkin, true));
    EXPECT_TRUE(k.m_pkMesh->IsModifierEnabled(0));
    TurnBone(k);
    EnMeshCullingProcess kCulling(&m_kVisible);
    RunFrame(k, 1.0f, kCulling);
    const std::vector<f32> kPositions = ReadFloats(k.m_pkMesh, POSITION);
    EXPECT_EQ(EnPoint3(kPositions[3], kPositions[4], kPositions[5]),
              k.m_apkBones[1]->GetWorldTransform().m_kRotate * EnPoint3(0, 1, 0));
}

TEST_F(EnSkinningMeshModifierTest, ABlendIndexPastTheBonesRefusesTheSkin)
{
    struct Row
    {
        const char* m_pcName;
        bool m_bPalette;
        u8 m_uIndex;
        const char* m_pcLine;
    };
    const Row ROWS[] = {
        {"past the bones", false, 2, "names bone 2 of 2"},
        {"past the palette", true, 2, "names palette entry 2 of 2"},
    };
    for (const Row& r : ROWS) {
        SCOPED_TRACE(r.m_pcName);
        SkinOptions o;
        o.m_bPalette = r.m_bPalette;
        o.m_uBadIndex = r.m_uIndex;
        Skinned k = MakeSkinned(o);
        const u32 uBefore = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ASSERT_TRUE(k.m_pkMesh->AddModifierAt(0, k.m_spSkin, true));
        EXPECT_FALSE(k.m_pkMesh->IsModifierEnabled(0)) << "stays unskinned";
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, uBefore, r.m_pcLine), 1u);
    }
}

TEST_F(EnSkinningMeshModifierTest, ADetachBetweenSubmissionAndTheHookRunsClean)
{
    for (bool bSoftware : {true, false}) {
        SkinOptions o;
        o.m_bSoftware = bSoftware;
        Skinned k = MakeSkinned(o);
        ASSERT_TRUE(k.m_pkMesh->AddModifierAt(0, k.m_spSkin, true));
        EnSluiceTaskGroupMap kMap(64, 1, 3);
        EnPointer<EnMeshUpdateProcess> spProcess = new EnMeshUpdateProcess(&kMap);
        spProcess->SetTime(2.0f);
        // The downward pass alone: the bone matrices are submitted and held in their group.
        k.m_pkMesh->UpdateDownwardPass(*spProcess);
        ASSERT_TRUE(k.m_spSkin->HasBoneMatrixBatch());
        ASSERT_TRUE(k.m_pkMesh->DetachModifier(k.m_spSkin));
        EXPECT_FALSE(k.m_spSkin->HasBoneMatrixBatch()) << "completed before its kernel went";
        spProcess->PostUpdate(k.m_spRoot);
        // Removed and destroyed while a batch is held: the same.
        ASSERT_TRUE(k.m_pkMesh->AttachModifier(k.m_spSkin));
        spProcess->SetTime(3.0f);
        k.m_pkMesh->UpdateDownwardPass(*spProcess);
        ASSERT_TRUE(k.m_pkMesh->RemoveModifier(k.m_spSkin));
        k.m_spSkin = nullptr;
        spProcess->PostUpdate(k.m_spRoot);
    }
}
} // namespace
} // namespace EnSkinningMeshModifierTests
