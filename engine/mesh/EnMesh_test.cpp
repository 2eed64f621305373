// EnMesh tests: element formats, access and lock rules, stream references and their lookups, primitive and vertex
// counts, modifier order, scene-file round trips of meshes, streams and skinning modifiers, and cloning by cloning
// behaviour.
#include "engine/main/EnMemAllocator.h"
#include "engine/main/EnNode.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestSkinStreams.h"
#include "tests/EnTestMeshScope.h"
#include "tests/EnTestRuledStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using Element = EnDataStreamElement;

class EnMeshTest : public testing::Test
{
protected:
    EnTestMeshScope m_kMesh;
};

using RuledStream = EnTestRuledStream;

class CountingModifier : public EnMeshModifier
{
public:
    explicit CountingModifier(bool bMet) : m_bMet(bMet) {}
    bool AreRequirementsMet(EnMesh*, u32) override { return m_bMet; }
    bool Attach(EnMesh*) override { return true; }
    bool Detach(EnMesh*) override { return true; }
    bool m_bMet;
};

// By value: a static handle would outlive the engine's string table, which each test shuts down.
EnFixedString Semantic(u32 uIndex)
{
    return EnFixedString(EnRenderObject::GetCommonSemantic(uIndex));
}
constexpr u32 POSITION = 1, NORMAL = 2, INDEX = 16;

// root > hip, mesh: the mesh's skin binds hip and, as a model binds a bone it cannot find, root itself. The mesh is
// held by root alone.
struct SkinnedTree
{
    EnPointer<EnNode> root;
    EnPointer<EnNode> hip;
    EnMesh* mesh;
    EnPointer<EnSkinningMeshModifier> skin;
};

SkinnedTree MakeSkinnedTree(bool bRootIsRootBoneParent)
{
    SkinnedTree tree{new EnNode, new EnNode, new EnMesh, new EnSkinningMeshModifier(2)};
    EnTestAddSkinStreams(tree.mesh);
    tree.root->AttachChild(tree.hip);
    tree.root->AttachChild(tree.mesh);
    tree.skin->SetBone(0, tree.hip);
    tree.skin->SetBone(1, tree.root);
    // An attach needs a root bone parent; root, an ancestor, is never held for it, as a bone bound to it is not.
    (void)bRootIsRootBoneParent;
    tree.skin->SetRootBoneParent(tree.root);
    return tree;
}
} // namespace

TEST_F(EnMeshTest, FormatTableAnswersByValue)
{
    EXPECT_EQ(Element::GetFormat(Element::T_FLOAT32, 3, true), 0x30437u);
    EXPECT_EQ(Element::GetFormat(Element::T_UINT8, 4, true), 0x40110u);
    EXPECT_EQ(Element::GetFormat(9, 3, false), 0u);
    EXPECT_EQ(Element::GetFormat(Element::T_FLOAT32, 5, false), 0u);
    struct Row
    {
        u32 uFormat, uSize, uComponents, uFields;
        const char* pcName;
    };
    const Row ROWS[] = {
        {0x1043B, 4, 1, 3, "F_NORMINT_11_11_10"},
        {0x30437, 12, 3, 0, "F_FLOAT32_3"},
        {0x4013C, 4, 4, 0, "F_NORMUINT8_4_BGRA"},
        {0x10215, 2, 1, 0, "F_UINT16_1"},
        {0x12345, 0, 0, 0, "CustomFormat:12345h"},
        {0x80030437, 0, 0, 0, "CustomFormat:80030437h"},
    };
    for (const Row& r : ROWS) {
        char ac[256];
        Element::FormatToString(r.uFormat, ac, sizeof ac);
        EXPECT_STREQ(ac, r.pcName);
        EXPECT_EQ(Element::SizeOfFormat(r.uFormat), r.uSize) << r.pcName;
        EXPECT_EQ(Element::GetComponentCount(r.uFormat), r.uComponents) << r.pcName;
        EXPECT_EQ(Element::GetFieldCount(r.uFormat), r.uFields) << r.pcName;
    }
}

TEST_F(EnMeshTest, AccessAndLockRules)
{
    struct Row
    {
        u8 uAccess;
        u32 uUsage;
        bool bValid;
    };
    const Row ROWS[] = {
        {0x00, EnDataStream::USAGE_VERTEX, false}, {0x09, EnDataStream::USAGE_VERTEX, false},
        {0x06, EnDataStream::USAGE_VERTEX, false}, {0x11, EnDataStream::USAGE_USER, false},
        {0x11, EnDataStream::USAGE_VERTEX, true},  {0x05, EnDataStream::USAGE_USER, true},
    };
    for (const Row& r : ROWS)
        EXPECT_EQ(EnDataStream::IsAccessRequestValid(r.uAccess, r.uUsage), r.bValid) << int(r.uAccess);

    EnPointer<RuledStream> spGpu = new RuledStream(0x10, 16);
    EXPECT_EQ(spGpu->Lock(EnDataStream::LOCK_READ), nullptr);
    EXPECT_NE(spGpu->Lock(EnDataStream::LOCK_READ | EnDataStream::LOCK_TOOL_READ), nullptr);
    spGpu->Unlock(5);
    EnPointer<RuledStream> spStatic = new RuledStream(0x52, 16);
    EXPECT_EQ(spStatic->Lock(EnDataStream::LOCK_WRITE), nullptr);
    EXPECT_NE(spStatic->Lock(EnDataStream::LOCK_WRITE | EnDataStream::LOCK_TOOL_WRITE), nullptr);
    spStatic->Unlock(10);
    EXPECT_FALSE(spStatic->IsLocked());
}

TEST_F(EnMeshTest, PrimitiveCountsByType)
{
    const u32 EXPECTED[] = {4, 10, 6, 11, 3, 12, 0, 0};
    EnPointer<EnMesh> sp = new EnMesh;
    for (u32 uType = 0; uType < 8; ++uType) {
        sp->SetPrimitiveType(uType);
        EXPECT_EQ(sp->ComputePrimitiveCount(12), EXPECTED[uType]) << uType;
    }

    // The index region, else the position region, else nothing.
    EnPointer<EnMesh> spIndexed = new EnMesh;
    spIndexed->AddStream(Semantic(INDEX), 0, Element::F_UINT16_1, 36, 0x11, EnDataStream::USAGE_VERTEX_INDEX, nullptr);
    spIndexed->UpdateCachedPrimitiveCount();
    EXPECT_EQ(spIndexed->GetPrimitiveCount(), 12u);
    EnPointer<EnMesh> spStrip = new EnMesh;
    spStrip->SetPrimitiveType(EnMesh::PRIMITIVE_TRISTRIPS);
    spStrip->AddStream(Semantic(POSITION), 0, Element::F_FLOAT32_3, 10, 0x11, EnDataStream::USAGE_VERTEX, nullptr);
    EXPECT_EQ(spStrip->GetPrimitiveCount(), 8u);
    EnPointer<EnMesh> spEmpty = new EnMesh;
    EXPECT_EQ(spEmpty->GetPrimitiveCount(), 0u);
}

TEST_F(EnMeshTest, RegionsAndVertexCounts)
{
    EnPointer<EnMesh> sp = new EnMesh;
    sp->SetSubmeshCount(2);
    EnDataStreamRef* pkRef =
        sp->AddStream(Semantic(POSITION), 0, Element::F_FLOAT32_3, 150, 0x11, EnDataStream::USAGE_VERTEX, nullptr);
    pkRef->BindRegionToSubmesh(0, {0, 100});
    pkRef->BindRegionToSubmesh(1, {0, 100});
    EXPECT_EQ(sp->GetTotalVertexCount(), 100u);
    pkRef->BindRegionToSubmesh(1, {100, 50});
    EXPECT_EQ(sp->GetTotalVertexCount(), 150u);
    EXPECT_EQ(sp->GetVertexCount(1), 50u);

    // A region the stream holds twice maps to the later one; a new one is appended.
    EnDataStream* pkStream = pkRef->GetDataStream();
    pkStream->AddRegion({0, 100});
    const u32 uRegions = pkStream->GetRegionCount();
    EXPECT_EQ(pkRef->BindRegionToSubmesh(0, {0, 100}), uRegions - 1);
    EXPECT_EQ(pkRef->BindRegionToSubmesh(0, {7, 3}), uRegions);
}

TEST_F(EnMeshTest, LookupsBySemanticAndFormat)
{
    EnPointer<EnMesh> sp = new EnMesh;
    sp->AddStream(Semantic(POSITION), 0, Element::F_FLOAT16_4, 3, 0x11, EnDataStream::USAGE_VERTEX, nullptr);
    sp->AddStream(Semantic(NORMAL), 0, Element::F_FLOAT32_3, 3, 0x11, EnDataStream::USAGE_VERTEX, nullptr);
    i32 iRef = 7, iElement = 7;
    EXPECT_TRUE(sp->FindStreamAndElementBySemantic(Semantic(NORMAL), 0, iRef, iElement));
    EXPECT_EQ(iRef, 1);
    EXPECT_EQ(iElement, 0);
    EXPECT_FALSE(sp->FindStreamAndElementBySemantic(Semantic(NORMAL), 1, iRef, iElement));
    EXPECT_EQ(iRef, -1);
    EXPECT_EQ(iElement, -1);
    EXPECT_NE(sp->FindStreamBySemantic(Semantic(POSITION), 0, 0), nullptr);
    EXPECT_EQ(sp->FindStreamBySemantic(Semantic(POSITION), 0, Element::F_FLOAT32_3), nullptr);
    EXPECT_EQ(sp->FindFirstVertexStreamRef(), sp->GetStreamRefAt(0));

    // A three-field stream keeps the two names it had; null empties the list.
    EnDataStreamElementSet kSet;
    kSet.AddElement(Element::F_FLOAT32_3);
    kSet.AddElement(Element::F_FLOAT32_3);
    EnDataStreamRef kRef;
    kRef.SetDataStream(EnDataStream::CreateDataStream(kSet, 1, 0x11, EnDataStream::USAGE_VERTEX));
    kRef.BindSemanticToElementDescAt(0, Semantic(POSITION), 0);
    kRef.BindSemanticToElementDescAt(1, Semantic(NORMAL), 0);
    kSet.AddElement(Element::F_FLOAT32_2);
    kRef.SetDataStream(EnDataStream::CreateDataStream(kSet, 1, 0x11, EnDataStream::USAGE_VERTEX));
    ASSERT_EQ(kRef.GetElementDescCount(), 3u);
    EXPECT_EQ(kRef.GetSemanticAt(1).m_kName, Semantic(NORMAL));
    EXPECT_TRUE(kRef.GetSemanticAt(2).m_kName.IsNull());
    kRef.SetDataStream(nullptr);
    EXPECT_EQ(kRef.GetElementDescCount(), 0u);
}

TEST_F(EnMeshTest, ModifiersKeepTheirEnabledBitsWhenMoved)
{
    EnPointer<EnMesh> sp = new EnMesh;
    EnPointer<CountingModifier> spA = new CountingModifier(true), spB = new CountingModifier(false),
                                spC = new CountingModifier(false);
    ASSERT_TRUE(sp->AddModifierAt(0, spA, true));
    ASSERT_TRUE(sp->AddModifierAt(1, spB, true));
    ASSERT_TRUE(sp->AddModifierAt(0, spC, false));
    EXPECT_EQ(sp->GetModifierAt(0), spC.Get());
    EXPECT_EQ(sp->GetModifierAt(1), spA.Get());
    EXPECT_EQ(sp->GetModifierAt(2), spB.Get());
    EXPECT_TRUE(sp->IsModifierEnabled(1));
    EXPECT_FALSE(sp->IsModifierEnabled(2));
    EXPECT_FALSE(sp->RemoveModifierAt(5));
    ASSERT_TRUE(sp->RemoveModifierAt(1));
    EXPECT_EQ(sp->GetModifierCount(), 2u);
    EXPECT_EQ(sp->GetModifierAt(1), spB.Get());
    EXPECT_FALSE(sp->IsModifierEnabled(1));
    EXPECT_EQ(sp->GetModifierByType(&EnMeshModifier::ms_RTTI), spC.Get());
    for (u32 i = 0; i < 5; ++i)
        EXPECT_TRUE(sp->AddModifierAt(sp->GetModifierCount(), new CountingModifier(true), true));
    EXPECT_FALSE(sp->AddModifierAt(0, spA, true));
}

// A modifier whose detach can be refused.
class StubbornModifier : public CountingModifier
{
public:
    StubbornModifier() : CountingModifier(true) {}
    bool Detach(EnMesh*) override { return m_bLetGo; }
    bool m_bLetGo = false;
};

TEST_F(EnMeshTest, ModifierCallsOnModifiersTheMeshDoesNotHoldOrHasNotEnabled)
{
    EnPointer<EnMesh> sp = new EnMesh;
    EnPointer<CountingModifier> spHeld = new CountingModifier(false), spStranger = new CountingModifier(true);
    EnPointer<StubbornModifier> spStubborn = new StubbornModifier;
    ASSERT_TRUE(sp->AddModifierAt(0, spHeld, true));
    ASSERT_TRUE(sp->AddModifierAt(1, spStubborn, true));
    EXPECT_FALSE(sp->IsModifierEnabled(0));
    EXPECT_TRUE(sp->IsModifierEnabled(1));
    EXPECT_FALSE(sp->AttachModifier(spStranger));
    EXPECT_FALSE(sp->DetachModifier(spStranger));
    EXPECT_FALSE(sp->RemoveModifier(spStranger));
    // Held but not enabled: attaching fails while its requirements fail, detaching is already done.
    EXPECT_FALSE(sp->AttachModifier(spHeld));
    EXPECT_TRUE(sp->DetachModifier(spHeld));
    spHeld->m_bMet = true;
    EXPECT_TRUE(sp->AttachModifier(spHeld));
    EXPECT_TRUE(sp->IsModifierEnabled(0));
    EXPECT_TRUE(sp->AttachModifier(spHeld)); // already enabled
    // A refused detach keeps the modifier enabled.
    EXPECT_FALSE(sp->DetachModifier(spStubborn));
    EXPECT_TRUE(sp->IsModifierEnabled(1));
    spStubborn->m_bLetGo = true;
    EXPECT_TRUE(sp->DetachModifier(spStubborn));
    EXPECT_FALSE(sp->IsModifierEnabled(1));
    EXPECT_TRUE(sp->RemoveModifier(spHeld));
    EXPECT_EQ(sp->GetModifierCount(), 1u);
    EXPECT_EQ(sp->GetModifierAt(0), spStubborn.Get());
    EXPECT_EQ(sp->GetModifierAt(1), nullptr);
    EXPECT_EQ(sp->GetModifierByType(&EnMesh::ms_RTTI), nullptr);

    // Lookups that find nothing: a null reference, a default element, a lock without data.
    sp->AddStream(Semantic(POSITION), 0, Element::F_FLOAT16_4, 3, 0x11, EnDataStream::USAGE_VERTEX, nullptr);
    EnDataStreamRef* pkRef = nullptr;
    Element kElement;
    EXPECT_TRUE(sp->FindStreamRefAndElementBySemantic(Semantic(POSITION), 0, 0, pkRef, kElement));
    EXPECT_EQ(kElement.m_uFormat, Element::F_FLOAT16_4);
    EXPECT_FALSE(sp->FindStreamRefAndElementBySemantic(Semantic(POSITION), 0, Element::F_FLOAT32_3, pkRef, kElement));
    EXPECT_EQ(pkRef, nullptr);
    EnDataStreamElementLock kMissing(sp, Semantic(NORMAL), 0, 0, EnDataStream::LOCK_READ);
    EXPECT_FALSE(kMissing.DataIsLocked());
    EXPECT_EQ(kMissing.GetDataStreamRef(), nullptr);
    EXPECT_EQ(sp->GetCount(0, Semantic(NORMAL), 0), 0u);
    EXPECT_TRUE(EnHasViewerLine(sp, "--- EnMesh ---"));
}

TEST_F(EnMeshTest, MeshAndStreamsSurviveASaveAndLoad)
{
    const f32 POSITIONS[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const u16 INDICES[] = {0, 1, 2};
    EnPointer<EnMesh> sp = new EnMesh;
    sp->SetModelBound(EnBound(EnPoint3(0.5f, 0.5f, 0.0f), 1.0f));
    sp->AddStream(Semantic(POSITION), 0, Element::F_FLOAT32_3, 3, 0x11, EnDataStream::USAGE_VERTEX, POSITIONS);
    sp->AddStream(Semantic(INDEX), 0, Element::F_UINT16_1, 3, 0x11, EnDataStream::USAGE_VERTEX_INDEX, INDICES);
    // Two fields, and a stream that is not written.
    EnDataStreamElementSet kSet;
    kSet.AddElement(Element::F_FLOAT32_3);
    kSet.AddElement(Element::F_NORMUINT8_4);
    EnDataStreamRef* pkPair = sp->AddStreamRef(EnDataStream::CreateDataStream(kSet, 2, 0x51, 1), Semantic(NORMAL), 0);
    EnDataStreamRef* pkHidden =
        sp->AddStream(Semantic(5), 0, Element::F_FLOAT32_2, 3, 0x11, EnDataStream::USAGE_VERTEX, nullptr);
    pkHidden->GetDataStream()->SetStreamable(false);

    const std::vector<u8> kFile = EnSaveObjects({sp});
    ASSERT_FALSE(kFile.empty());
    EXPECT_TRUE(EnContainsBytes(kFile, EnBytes().Text("EnDataStream\x01" "1\x01" "17")));
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pkLoaded = EnDynamicCast<EnMesh>(kStream.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetStreamRefCount(), 3u);
    EXPECT_EQ(pkLoaded->GetModelBound(), sp->GetModelBound());
    EXPECT_EQ(pkLoaded->GetPrimitiveCount(), 1u);
    const EnDataStream* pkLoadedPair = pkLoaded->GetStreamRefAt(2)->GetDataStream();
    ASSERT_NE(pkLoadedPair, nullptr);
    EXPECT_EQ(pkLoadedPair->GetStride(), 16u);
    EXPECT_EQ(pkLoadedPair->GetElements().GetAt(1).m_uOffset, 12u);
    EXPECT_EQ(pkPair->GetDataStream()->GetAccessMask(), 0x51);
    EXPECT_EQ(pkLoadedPair->GetAccessMask(), 0x11);

    EnDataStreamElementLock kLock(pkLoaded, Semantic(POSITION), 0, Element::F_FLOAT32_3, EnDataStream::LOCK_READ);
    ASSERT_TRUE(kLock.DataIsLocked());
    u32 uStride = 0;
    const u8* pu = kLock.ElementAt(0, uStride);
    ASSERT_NE(pu, nullptr);
    f32 af[9];
    for (u32 i = 0; i < 3; ++i)
        std::memcpy(&af[3 * i], pu + i * uStride, 12);
    EXPECT_EQ(std::memcmp(af, POSITIONS, sizeof af), 0);
    EXPECT_TRUE(EnHasViewerLine(pkLoaded, "Primitive Type = PRIMITIVE_TRIANGLES"));
}

// A stream of mixed fields (floats, bytes, half floats) reads back byte for byte from a file of either byte order: the
// machine's order copies the elements whole, the other swaps each field on its own.
TEST_F(EnMeshTest, AStreamOfMixedFieldsReadsTheSameFromEitherByteOrder)
{
    EnDataStreamElementSet kSet;
    kSet.AddElement(Element::F_FLOAT32_3);
    kSet.AddElement(Element::F_NORMUINT8_4);
    kSet.AddElement(Element::F_FLOAT16_4);
    constexpr u32 COUNT = 5;
    EnPointer<EnMesh> sp = new EnMesh;
    EnDataStreamRef* pkRef = sp->AddStreamRef(EnDataStream::CreateDataStream(kSet, COUNT, 0x11, 1), Semantic(NORMAL), 0);
    EnDataStream* pkSource = pkRef->GetDataStream();
    ASSERT_EQ(pkSource->GetStride(), 24u);
    std::vector<u8> kBytes(pkSource->GetSize());
    for (u32 e = 0; e < COUNT; ++e) {
        const f32 af[3] = {1.5f * e, -2.25f, 1e6f + e};
        const u8 au[4] = {u8(e), 0x80, 0xFF, u8(0x10 + e)};
        const u16 auHalf[4] = {u16(0x3C00 + e), 0xBC00, 0x7BFF, u16(0x0400 + e)};
        std::memcpy(&kBytes[e * 24], af, 12);
        std::memcpy(&kBytes[e * 24 + 12], au, 4);
        std::memcpy(&kBytes[e * 24 + 16], auHalf, 8);
    }
    void* pvTo = pkSource->Lock(EnDataStream::LOCK_WRITE | EnDataStream::LOCK_TOOL_WRITE);
    ASSERT_NE(pvTo, nullptr);
    std::memcpy(pvTo, kBytes.data(), kBytes.size());
    pkSource->Unlock(EnDataStream::LOCK_WRITE | EnDataStream::LOCK_TOOL_WRITE);

    for (const bool bLittle : {true, false}) {
        SCOPED_TRACE(bLittle ? "little-endian file" : "big-endian file");
        EnStream kSaver;
        kSaver.SetSaveLittleEndian(bLittle);
        kSaver.AddTopObject(sp);
        u8* pu = nullptr;
        u32 uSize = 0;
        ASSERT_TRUE(kSaver.SaveToMemory(pu, uSize));
        const std::vector<u8> kFile(pu, pu + uSize);
        EnMemFree(pu);
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
        auto* pkLoaded = EnDynamicCast<EnMesh>(kStream.GetObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr);
        EnDataStream* pkStream = pkLoaded->GetStreamRefAt(0)->GetDataStream();
        ASSERT_NE(pkStream, nullptr);
        ASSERT_EQ(pkStream->GetSize(), kBytes.size());
        const void* pvFrom = pkStream->Lock(EnDataStream::LOCK_READ | EnDataStream::LOCK_TOOL_READ);
        ASSERT_NE(pvFrom, nullptr);
        EXPECT_EQ(std::memcmp(pvFrom, kBytes.data(), kBytes.size()), 0);
        pkStream->Unlock(EnDataStream::LOCK_READ | EnDataStream::LOCK_TOOL_READ);
        // Cut inside the elements, the file fails instead of leaving the stream half read.
        EXPECT_NE(EnLoadError(std::vector<u8>(kFile.begin(), kFile.end() - 40)), 0u);
    }
}

// A stream record damaged in its size or in a field's format fails the load with its reason. A format whose low byte
// names a table entry but whose size and count are another's (the float triple's bits around the first packed
// format's index) would load as that entry: a stream of another stride than its data, positions nothing can read.
TEST_F(EnMeshTest, DamagedStreamRecordsFailTheLoad)
{
    EnPointer<EnMesh> sp = new EnMesh;
    const f32 POSITIONS[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    sp->AddStream(Semantic(POSITION), 0, Element::F_FLOAT32_3, 3, 0x11, EnDataStream::USAGE_VERTEX, POSITIONS);
    const std::vector<u8> kWhole = EnSaveObjects({sp});
    ASSERT_EQ(EnLoadError(kWhole), 0u);
    // The stream's size, cloning behaviour, region count; then its one region, its field count and its format.
    EnBytes kRecord;
    kRecord.Put(u32(36)).Put(u32(0)).Put(u32(1)).Put(u32(0)).Put(u32(3)).Put(u32(1)).Put(Element::F_FLOAT32_3);
    const auto kAt = std::search(kWhole.begin(), kWhole.end(), kRecord.m_k.begin(), kRecord.m_k.end());
    ASSERT_NE(kAt, kWhole.end());
    const size_t uRecord = size_t(kAt - kWhole.begin());
    struct Row
    {
        size_t uOffset;
        u32 uValue;
        const char* pcReason;
    };
    const Row ROWS[] = {
        {0, 0x7FFFFFF8, "data stream data larger than the data"},
        {24, 0x30439, "data stream field of unknown format 30439h"},
        {24, 0x12345, "data stream field of unknown format 12345h"},
        {24, 0x80030437, "data stream field of unknown format 80030437h"},
    };
    for (const Row& r : ROWS) {
        SCOPED_TRACE(r.pcReason);
        std::vector<u8> kFile = kWhole;
        std::memcpy(&kFile[uRecord + r.uOffset], &r.uValue, 4);
        std::string strReason;
        EXPECT_NE(EnLoadError(kFile, &strReason), 0u);
        EXPECT_NE(strReason.find(r.pcReason), std::string::npos) << strReason;
    }
}

TEST_F(EnMeshTest, ClonesShareOrCopyStreamsByCloningBehaviour)
{
    const f32 POSITIONS[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    EnPointer<EnMesh> sp = new EnMesh;
    EnDataStream* pkShared =
        sp->AddStream(Semantic(POSITION), 0, Element::F_FLOAT32_3, 3, 0x11, EnDataStream::USAGE_VERTEX, POSITIONS)
            ->GetDataStream();
    EnDataStream* pkCopied =
        sp->AddStream(Semantic(NORMAL), 0, Element::F_FLOAT32_3, 3, 0x15, EnDataStream::USAGE_VERTEX, POSITIONS)
            ->GetDataStream();
    ASSERT_EQ(pkShared->GetCloningBehavior(), EnDataStream::CLONE_SHARE);
    ASSERT_EQ(pkCopied->GetCloningBehavior(), EnDataStream::CLONE_COPY);

    EnCloningProcess kProcess;
    EnPointer<EnObject> spClone = sp->CloneWithProcess(kProcess);
    auto* pkClone = EnDynamicCast<EnMesh>(spClone.Get());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_EQ(pkClone->GetStreamRefAt(0)->GetDataStream(), pkShared);
    EnDataStream* pkNew = pkClone->GetStreamRefAt(1)->GetDataStream();
    ASSERT_NE(pkNew, pkCopied);
    EXPECT_TRUE(pkNew->IsEqual(pkCopied));
    EXPECT_EQ(pkCopied->CreateClone(kProcess), pkNew);
    EXPECT_EQ(std::memcmp(pkNew->Lock(5), POSITIONS, sizeof POSITIONS), 0);
    pkNew->Unlock(5);
    EXPECT_TRUE(pkClone->IsEqual(sp));
}

TEST_F(EnMeshTest, SkinningModifiersSurviveASaveAndLoadWithTheirSkeleton)
{
    // A skeleton Kit > Hip > Knee, and a mesh under Kit skinned to Hip and Knee.
    EnPointer<EnNode> kit = new EnNode;
    kit->SetName(EnFixedString("Kit"));
    EnNode* hip = new EnNode;
    hip->SetName(EnFixedString("Hip"));
    EnNode* knee = new EnNode;
    knee->SetName(EnFixedString("Knee"));
    kit->AttachChild(hip);
    hip->AttachChild(knee);
    EnMesh* mesh = new EnMesh;
    EnTestAddSkinStreams(mesh);
    kit->AttachChild(mesh);

    struct Row
    {
        const char* m_pName;
        u32 m_uBones;
        bool m_bBounds;
    };
    const Row rows[] = {{"no bones", 0, false}, {"two bones", 2, false}, {"two bones with bounds", 2, true}};
    u32 sizes[3] = {};
    for (u32 r = 0; r < 3; ++r) {
        const Row& row = rows[r];
        SCOPED_TRACE(row.m_pName);
        EnPointer<EnSkinningMeshModifier> skin = new EnSkinningMeshModifier(row.m_uBones);
        EXPECT_EQ(skin->GetSkinFlags(), 0u);
        skin->SetSkinFlags(EnSkinningMeshModifier::SOFTWARE_SKINNING);
        skin->SetRootBoneParent(kit);
        EnTransform toSkin;
        toSkin.m_kTranslate = EnPoint3(0.0f, 0.0f, -1.0f);
        toSkin.m_fScale = 2.0f;
        skin->SetRootParentToSkin(toSkin);
        EnNode* bones[2] = {hip, knee};
        for (u32 i = 0; i < row.m_uBones; ++i) {
            skin->SetBone(i, bones[i]);
            EnTransform toBone;
            toBone.m_kTranslate = EnPoint3(f32(i), 1.0f, 0.0f);
            skin->SetSkinToBone(i, toBone);
        }
        if (row.m_bBounds) {
            skin->EnableBoundRecompute();
            skin->SetBoneBound(1, EnBound(EnPoint3(0.0f, 1.0f, 0.0f), 0.5f));
        }
        skin->AddSubmitSyncPoint(EnMeshModifier::SYNC_POST_UPDATE);
        EXPECT_EQ(skin->AddSubmitSyncPoint(EnMeshModifier::SYNC_POST_UPDATE), 0u);
        skin->AddCompleteSyncPoint(EnMeshModifier::SYNC_RENDER);
        ASSERT_TRUE(mesh->AddModifierAt(0, skin, false));

        const std::vector<u8> file = EnSaveObjects({kit});
        sizes[r] = u32(file.size());
        EnStream stream;
        ASSERT_TRUE(EnLoadObjects(stream, file)) << stream.GetLastErrorMessage();
        EnNode* loaded = EnDynamicCast<EnNode>(stream.GetObjectAt(0));
        ASSERT_TRUE(loaded);
        EnMesh* loadedMesh = EnDynamicCast<EnMesh>(loaded->GetAt(1));
        ASSERT_TRUE(loadedMesh);
        auto* loadedSkin = EnDynamicCast<EnSkinningMeshModifier>(loadedMesh->GetModifierAt(0));
        ASSERT_TRUE(loadedSkin);
        // The links land on the loaded skeleton, never on the saved one; a complete skeleton attaches after the link.
        EXPECT_EQ(loadedSkin->GetRootBoneParent(), loaded);
        ASSERT_EQ(loadedSkin->GetBoneCount(), row.m_uBones);
        if (row.m_uBones == 2) {
            EXPECT_EQ(loadedSkin->GetBone(0), loaded->GetAt(0));
            EXPECT_EQ(loadedSkin->GetBone(1), static_cast<EnNode*>(loaded->GetAt(0))->GetAt(0));
            EXPECT_EQ(loadedSkin->GetSkinToBone(1).m_kTranslate, EnPoint3(1.0f, 1.0f, 0.0f));
        }
        // A skin of no bones is refused by a mesh whose vertices name bone 0.
        EXPECT_EQ(loadedMesh->IsModifierEnabled(0), row.m_uBones != 0);
        EXPECT_EQ(loadedSkin->GetRootParentToSkin(), toSkin);
        EXPECT_EQ(loadedSkin->GetSkinFlags(), skin->GetSkinFlags());
        // Attached in software mode, the skin adds its visibility points to the loaded ones.
        const std::vector<u16> submit = row.m_uBones != 0 ? std::vector<u16>{EnMeshModifier::SYNC_POST_UPDATE,
                                                                              EnMeshModifier::SYNC_VISIBLE}
                                                          : std::vector<u16>{EnMeshModifier::SYNC_POST_UPDATE};
        const std::vector<u16> complete = row.m_uBones != 0 ? std::vector<u16>{EnMeshModifier::SYNC_RENDER,
                                                                                EnMeshModifier::SYNC_VISIBLE}
                                                            : std::vector<u16>{EnMeshModifier::SYNC_RENDER};
        EXPECT_EQ(loadedSkin->GetSubmitSyncPoints(), submit);
        EXPECT_EQ(loadedSkin->GetCompleteSyncPoints(), complete);
        EXPECT_EQ(loadedSkin->GetBoneBound(1) != nullptr, row.m_bBounds);
        if (row.m_bBounds) {
            EXPECT_EQ(*loadedSkin->GetBoneBound(1), EnBound(EnPoint3(0.0f, 1.0f, 0.0f), 0.5f));
        }
        // Equality asks that this one's points are all the other's: the loaded skin adds its visibility points.
        EXPECT_TRUE(kit->IsEqual(loaded));
        EXPECT_TRUE(skin->IsEqual(loadedSkin));
        ASSERT_TRUE(mesh->RemoveModifierAt(0));
    }
    // Each bone adds its link and transform; bounds add a centre and radius each, only with the flag.
    EXPECT_EQ(sizes[1] - sizes[0], 2u * (4 + 13 * 4));
    EXPECT_EQ(sizes[2] - sizes[1], 2u * 16);

    // A bone count beyond the bytes left fails the load instead of allocating for it.
    EnPointer<EnSkinningMeshModifier> skin = new EnSkinningMeshModifier(1);
    skin->SetBone(0, hip);
    skin->SetRootBoneParent(kit);
    EnTransform marked;
    marked.m_fScale = 3.0f;
    skin->SetRootParentToSkin(marked);
    ASSERT_TRUE(mesh->AddModifierAt(0, skin, false));
    std::vector<u8> file = EnSaveObjects({kit});
    // The transform's scale, then the count.
    EnBytes count;
    count.Put(3.0f).Put(u32(1));
    auto at = std::search(file.begin(), file.end(), count.m_k.begin(), count.m_k.end());
    ASSERT_NE(at, file.end());
    const u32 huge = 0x10000000;
    std::memcpy(&*at + 4, &huge, 4);
    EXPECT_NE(EnLoadError(file), 0u);
}

TEST_F(EnMeshTest, ASkinBoundToAnAncestorOfItsMeshDoesNotKeepTheTreeAlive)
{
    // A model binds a bone it cannot find to its root, which holds the mesh: a counted hold would close a cycle.
    SkinnedTree tree = MakeSkinnedTree(false);
    auto& [root, hip, mesh, skin] = tree;
    ASSERT_TRUE(mesh->AddModifierAt(0, skin, true));
    ASSERT_TRUE(mesh->IsModifierEnabled(0));
    EXPECT_EQ(skin->GetBone(1), root.Get());
    EXPECT_EQ(root->GetRefCount(), 1u);
    // A bone beside the mesh stays held: its parent, this test and the skin.
    EXPECT_EQ(hip->GetRefCount(), 3u);

    root = nullptr;
    EXPECT_EQ(skin->GetRefCount(), 1u) << "the mesh went with its tree";
    EXPECT_EQ(hip->GetRefCount(), 2u) << "this test and the skin";
}

TEST_F(EnMeshTest, AnUncountedBoneThatGoesWhileTheSkinStaysReadsAsNone)
{
    // root > mesh, skinned to a bone beside the mesh and to root itself, which is also the root bone parent; the
    // mesh is then taken away from root, which goes while the mesh and its skin stay.
    SkinnedTree tree = MakeSkinnedTree(true);
    auto& [root, hip, heldByRoot, skin] = tree;
    EnPointer<EnMesh> mesh = heldByRoot;
    ASSERT_TRUE(mesh->AddModifierAt(0, skin, true));
    EXPECT_EQ(root->GetRefCount(), 1u) << "neither the bone nor the root bone parent holds an ancestor";

    root->DetachChild(mesh);
    EXPECT_EQ(skin->GetBone(1), nullptr) << "no longer an ancestor of the mesh, so no longer trusted";
    root = nullptr;
    EXPECT_EQ(skin->GetBone(0), hip.Get());
    EXPECT_EQ(skin->GetBone(1), nullptr);
    EXPECT_EQ(skin->GetRootBoneParent(), nullptr);
    EXPECT_FALSE(skin->AreRequirementsMet(mesh));

    // The record links what is there and nothing that has gone.
    const std::vector<u8> file = EnSaveObjects({mesh, hip});
    EnStream stream;
    ASSERT_TRUE(EnLoadObjects(stream, file)) << stream.GetLastErrorMessage();
    auto* loadedMesh = EnDynamicCast<EnMesh>(stream.GetObjectAt(0));
    ASSERT_TRUE(loadedMesh);
    auto* loadedSkin = EnDynamicCast<EnSkinningMeshModifier>(loadedMesh->GetModifierAt(0));
    ASSERT_TRUE(loadedSkin);
    ASSERT_EQ(loadedSkin->GetBoneCount(), 2u);
    EXPECT_NE(loadedSkin->GetBone(0), nullptr);
    EXPECT_EQ(loadedSkin->GetBone(1), nullptr);
    EXPECT_EQ(loadedSkin->GetRootBoneParent(), nullptr);
}

TEST_F(EnMeshTest, ASkinLetGoByItsMeshHoldsWhatIsStillThere)
{
    EnPointer<EnNode> root = new EnNode;
    EnMesh* mesh = new EnMesh;
    root->AttachChild(mesh);
    EnPointer<EnSkinningMeshModifier> skin = new EnSkinningMeshModifier(1);
    skin->SetBone(0, root);
    ASSERT_TRUE(mesh->AddModifierAt(0, skin, true));
    EXPECT_EQ(root->GetRefCount(), 1u);

    // Out of the mesh's list, the skin no longer closes a cycle: it holds its bone, which stays its bone.
    ASSERT_TRUE(mesh->RemoveModifier(skin));
    EXPECT_EQ(root->GetRefCount(), 2u);
    EXPECT_EQ(skin->GetBone(0), root.Get());
    ASSERT_TRUE(mesh->AddModifierAt(0, skin, true));
    EXPECT_EQ(root->GetRefCount(), 1u);

    // A mesh that goes with its tree lets the skin go with nothing: the tree has gone.
    root = nullptr;
    EXPECT_EQ(skin->GetRefCount(), 1u);
    EXPECT_EQ(skin->GetBone(0), nullptr);

    // A tree that nothing owns yet is held by the skin alone; dropping that last hold would take the tree, the
    // mesh and the skin down while the mesh attaches it.
    EnNode* floating = new EnNode;
    EnMesh* floatingMesh = new EnMesh;
    floating->AttachChild(floatingMesh);
    EnTestAddSkinStreams(floatingMesh);
    EnSkinningMeshModifier* floatingSkin = new EnSkinningMeshModifier(1);
    floatingSkin->SetBone(0, floating);
    floatingSkin->SetRootBoneParent(floating);
    ASSERT_TRUE(floatingMesh->AddModifierAt(0, floatingSkin, true));
    EXPECT_EQ(floatingSkin->GetBone(0), floating);
    EXPECT_EQ(floating->GetRefCount(), 1u);
    // Once something owns the tree, attaching again drops the hold, and the tree goes with its owner.
    EnPointer<EnNode> owner = floating;
    ASSERT_TRUE(floatingMesh->DetachModifier(floatingSkin));
    ASSERT_TRUE(floatingMesh->AttachModifier(floatingSkin));
    EXPECT_EQ(floating->GetRefCount(), 1u);
    EnPointer<EnSkinningMeshModifier> keep = floatingSkin;
    owner = nullptr;
    EXPECT_EQ(keep->GetRefCount(), 1u) << "the tree went with its owner";
}

// A damaged file can name the mesh as its own skin's bone (found by fuzzing): a hold would close a cycle, so the
// mesh, its clones and a loaded copy would never go.
TEST_F(EnMeshTest, AMeshNamedAsItsOwnBoneGoesWithItsTreeItsClonesAndItsLoad)
{
    const auto Tree = [] {
        SkinnedTree tree = MakeSkinnedTree(true);
        tree.skin->SetBone(0, tree.mesh);
        EXPECT_TRUE(tree.mesh->AddModifierAt(0, tree.skin, true));
        EXPECT_EQ(tree.skin->GetBone(0), tree.mesh);
        EXPECT_EQ(tree.mesh->GetRefCount(), 1u) << "its parent alone";
        return tree;
    };
    // The file of such a tree; a first load also fills what the stream keeps for every later one.
    std::vector<u8> file;
    {
        SkinnedTree tree = Tree();
        file = EnSaveObjects({tree.root});
        EnStream stream;
        ASSERT_TRUE(EnLoadObjects(stream, file)) << stream.GetLastErrorMessage();
    }
    const u32 before = EnRefObject::GetTotalObjectCount();
    {
        SkinnedTree tree = Tree();
        auto& [root, hip, mesh, skin] = tree;
        (void)hip;
        EnPointer<EnObject> copy = root->Clone();
        auto* copyRoot = EnDynamicCast<EnNode>(copy.Get());
        ASSERT_TRUE(copyRoot);
        auto* copyMesh = EnDynamicCast<EnMesh>(copyRoot->GetAt(1));
        ASSERT_TRUE(copyMesh);
        auto* copySkin = EnDynamicCast<EnSkinningMeshModifier>(copyMesh->GetModifierAt(0));
        ASSERT_TRUE(copySkin);
        EXPECT_EQ(copySkin->GetBone(0), copyMesh) << "the clone names its own mesh";
        EXPECT_EQ(copyMesh->GetRefCount(), 1u);
        EnPointer<EnObject> meshCopy = mesh->Clone();
        EXPECT_EQ(meshCopy->GetRefCount(), 1u);
        // Let go by its mesh, the skin forgets it: the mesh may be going.
        ASSERT_TRUE(mesh->RemoveModifier(skin));
        EXPECT_EQ(skin->GetBone(0), nullptr);
        EXPECT_EQ(skin->GetBone(1), root.Get());
    }
    EXPECT_EQ(EnRefObject::GetTotalObjectCount(), before) << "the tree and its clones went whole";
    {
        EnStream stream;
        ASSERT_TRUE(EnLoadObjects(stream, file)) << stream.GetLastErrorMessage();
        auto* loadedRoot = EnDynamicCast<EnNode>(stream.GetObjectAt(0));
        ASSERT_TRUE(loadedRoot);
        auto* loadedMesh = EnDynamicCast<EnMesh>(loadedRoot->GetAt(1));
        ASSERT_TRUE(loadedMesh);
        EXPECT_EQ(loadedMesh->GetRefCount(), 1u);
        EnPointer<EnObject> copy = loadedRoot->Clone();
    }
    EXPECT_EQ(EnRefObject::GetTotalObjectCount(), before) << "the loaded tree and its clone went whole";
}

TEST_F(EnMeshTest, ACloneOfASkinnedTreeIsWholeAndBoundToItsOwnTree)
{
    // A model's root stands in for a missing bone: the cloned skin binds the cloned root, which nothing owns until
    // the clone is handed back, and must neither hold it (a cycle) nor take it down.
    SkinnedTree tree = MakeSkinnedTree(true);
    auto& [root, hip, mesh, skin] = tree;
    ASSERT_TRUE(mesh->AddModifierAt(0, skin, true));

    const u32 before = EnRefObject::GetTotalObjectCount();
    EnPointer<EnObject> copy = root->Clone();
    auto* copyRoot = EnDynamicCast<EnNode>(copy.Get());
    ASSERT_TRUE(copyRoot);
    EXPECT_EQ(copyRoot->GetRefCount(), 1u);
    auto* copyMesh = EnDynamicCast<EnMesh>(copyRoot->GetAt(1));
    ASSERT_TRUE(copyMesh);
    auto* copySkin = EnDynamicCast<EnSkinningMeshModifier>(copyMesh->GetModifierAt(0));
    ASSERT_TRUE(copySkin);
    EXPECT_NE(copySkin, skin.Get());
    EXPECT_TRUE(copyMesh->IsModifierEnabled(0));
    EXPECT_EQ(copySkin->GetBone(0), copyRoot->GetAt(0));
    EXPECT_EQ(copySkin->GetBone(1), copyRoot);
    EXPECT_EQ(copySkin->GetRootBoneParent(), copyRoot);
    EXPECT_TRUE(copyRoot->IsEqual(root));

    copy = nullptr;
    EXPECT_EQ(EnRefObject::GetTotalObjectCount(), before) << "the clone's tree went whole";
    EXPECT_EQ(skin->GetBone(1), root.Get());
}
