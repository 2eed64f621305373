// Older controller tests: the geometry morph controller's items in the newer and the older layouts, and the
// multi-target transform controller's target list read only from 20.5.0.0 and older; each followed by an object
// whose fields show that every link and byte was consumed.
#include "engine/animation/EnGeomMorpherController.h"
#include "engine/animation/EnKeyInterpolators.h"
#include "engine/animation/EnMorphWeightsController.h"
#include "engine/animation/EnPropertyControllers.h"
#include "engine/animation/EnTransformController.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnPlainArray.h"
#include "engine/main/EnTriShape.h"
#include "engine/mesh/EnLegacyGeometryConverter.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnMorphMeshModifier.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "tests/EnLegacyGeometryFixtures.h"
#include "tests/EnEsfBuilder.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class EnOlderControllerTest : public testing::Test
{
protected:
    // The time controller's fields: the next controller (object 1 or none), the flags, a frequency, phase 0, keys
    // [0, 1], no target.
    static void TimePart(EnEsfBuilder& b, f32 fFrequency, u32 uNext = 0xFFFFFFFF)
    {
        b.U32(uNext).U16(0x0048).F32(fFrequency).F32(0.0f).F32(0.0f).F32(1.0f).U32(0xFFFFFFFF);
    }
    // A transform controller of frequency 2 without an interpolator.
    static std::vector<u8> Transform()
    {
        EnEsfBuilder b;
        TimePart(b, 2.0f);
        b.U32(0xFFFFFFFF);
        return b.m_kBytes;
    }
    EnTestEngineScope m_kEngine;
};
} // namespace

TEST_F(EnOlderControllerTest, AMorphControllersItemsComeFromItsLinksOrFromItsMorphData)
{
    EnEsfBuilder kNew;
    TimePart(kNew, 1.0f, 1);
    kNew.U16(5).U32(0xFFFFFFFF).U8(1).U32(2).U32(2).F32(0.25f).U32(0xFFFFFFFF).F32(0.75f);
    EnEsfBuilder kFloat;
    kFloat.F32(0.5f).U32(0xFFFFFFFF);
    const std::vector<u8> kFile = EnEsfBuilder::File(
        0x14060000, {{"EnGeomMorpherController", kNew.m_kBytes}, {"EnTransformController", Transform()},
                     {"EnFloatInterpolator", kFloat.m_kBytes}});
    EnWriteFuzzSeed("geom-morpher-controller-20.6.0.0", kFile);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pk = EnDynamicCast<EnGeomMorpherController>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pk);
    EXPECT_EQ(pk->GetMorpherFlags(), 5u);
    EXPECT_TRUE(pk->GetAlwaysUpdate());
    ASSERT_EQ(pk->GetItemCount(), 2u);
    EXPECT_TRUE(EnDynamicCast<EnFloatInterpolator>(pk->GetItem(0)->m_spInterpolator.Get()));
    EXPECT_EQ(pk->GetItem(0)->m_fWeight, 0.25f);
    EXPECT_EQ(pk->GetItem(1)->m_spInterpolator, nullptr);
    EXPECT_EQ(pk->GetItem(1)->m_fWeight, 0.75f);
    EXPECT_EQ(pk->GetInterpolatorCount(), 0u) << "no morph data";
    EXPECT_EQ(pk->GetInterpolatorIndex(EnFixedString("MT 0")), EnInterpController::INVALID_INDEX);
    EnCloningProcess kProcess;
    EXPECT_EQ(pk->CreateClone(kProcess), pk);
    EXPECT_EQ(pk->CreatePoseInterpolator(0), nullptr);
    auto* pkNext = EnDynamicCast<EnTransformController>(pk->GetNext());
    ASSERT_TRUE(pkNext);
    EXPECT_EQ(pkNext->GetFrequency(), 2.0f);
    // Saved, it loads back equal: its record is written in the newest layout.
    const std::vector<u8> kSaved = EnSaveObjects({pk});
    EnStream kReloaded;
    ASSERT_TRUE(EnLoadObjects(kReloaded, kSaved)) << kReloaded.GetLastErrorMessage();
    ASSERT_TRUE(EnDynamicCast<EnGeomMorpherController>(kReloaded.GetObjectAt(0)));
    EXPECT_TRUE(kReloaded.GetObjectAt(0)->IsEqual(pk));

    // Up to 20.1.0.2 a list of links only; the items are rebuilt from the morph targets (none here).
    EnEsfBuilder kOld;
    TimePart(kOld, 1.0f, 1);
    kOld.U16(0).U32(0xFFFFFFFF).U8(0).U32(2).U32(2).U32(0xFFFFFFFF);
    EnEsfBuilder kOldFloat;
    kOldFloat.F32(0.5f).U32(0xFFFFFFFF);
    const std::vector<u8> kOldFile = EnEsfBuilder::File(
        0x14010002, {{"EnGeomMorpherController", kOld.m_kBytes}, {"EnTransformController", Transform()},
                     {"EnFloatInterpolator", kOldFloat.m_kBytes}});
    EnWriteFuzzSeed("geom-morpher-controller-20.1.0.2", kOldFile);
    EnStream kOldStream;
    ASSERT_TRUE(EnLoadObjects(kOldStream, kOldFile)) << kOldStream.GetLastErrorMessage();
    auto* pkOld = EnDynamicCast<EnGeomMorpherController>(kOldStream.GetObjectAt(0));
    ASSERT_TRUE(pkOld);
    EXPECT_EQ(pkOld->GetItemCount(), 0u);
    auto* pkOldNext = EnDynamicCast<EnTransformController>(pkOld->GetNext());
    ASSERT_TRUE(pkOldNext);
    EXPECT_EQ(pkOldNext->GetFrequency(), 2.0f);
}

TEST_F(EnOlderControllerTest, AMultiTargetControllerReadsItsTargetListOnlyUpTo20500)
{
    const struct
    {
        u32 m_uVersion;
        bool m_bList;
    } CASES[] = {{0x14050000, true}, {0x14050001, false}};
    for (const auto& c : CASES) {
        EnEsfBuilder b;
        TimePart(b, 1.0f, 1);
        if (c.m_bList)
            b.U16(2).U32(1).U32(0xFFFFFFFF);
        const std::vector<u8> kFile = EnEsfBuilder::File(
            c.m_uVersion, {{"EnMultiTargetTransformController", b.m_kBytes}, {"EnTransformController", Transform()}});
        if (c.m_bList)
            EnWriteFuzzSeed("multi-target-controller-20.5.0.0", kFile);
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << std::hex << c.m_uVersion << " " << kStream.GetLastErrorMessage();
        auto* pk = EnDynamicCast<EnMultiTargetTransformController>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pk);
        EXPECT_EQ(pk->GetInterpolatorCount(), 0u);
        EXPECT_EQ(pk->GetInterpolatorIndex(EnFixedString("x")), EnInterpController::INVALID_INDEX);
        EXPECT_FALSE(pk->UpdateValue(0.0f, 1.0f, 0));
        auto* pkNext = EnDynamicCast<EnTransformController>(pk->GetNext());
        ASSERT_TRUE(pkNext) << std::hex << c.m_uVersion;
        EXPECT_EQ(pkNext->GetFrequency(), 2.0f) << std::hex << c.m_uVersion;
    }
}

// Files of 20.5.0.0 and older lose their multi-target controllers after the load, in the whole subtree (a node's
// and its child's), and keep every other controller; 20.5.0.1 keeps them.
TEST_F(EnOlderControllerTest, AMultiTargetControllerLeavesItsObjectInFilesUpTo20500)
{
    for (u32 uVersion : {0x14050000u, 0x14050001u}) {
        SCOPED_TRACE(std::to_string(uVersion));
        const bool bOld = uVersion == 0x14050000u;
        const auto Node = [&](u32 uController, std::vector<u32> kChildren) {
            EnEsfBuilder b;
            b.U32(0xFFFFFFFF).U32(0).U32(uController).Spatial().U32(0).U32(0xFFFFFFFF).U32(u32(kChildren.size()));
            for (u32 u : kChildren)
                b.U32(u);
            return b.U32(0).m_kBytes;
        };
        const auto Time = [](EnEsfBuilder& b, u32 uNext, u32 uTarget) {
            b.U32(uNext).U16(0x0048).F32(1.0f).F32(0.0f).F32(0.0f).F32(1.0f).U32(uTarget);
        };
        const auto MultiTarget = [&](u32 uNext, u32 uTarget) {
            EnEsfBuilder b;
            Time(b, uNext, uTarget);
            if (bOld)
                b.U16(0);
            return b.m_kBytes;
        };
        EnEsfBuilder kTransform;
        Time(kTransform, 0xFFFFFFFF, 0);
        kTransform.U32(0xFFFFFFFF);
        const std::vector<u8> kFile = EnEsfBuilder::File(
            uVersion, {{"EnNode", Node(1, {3})},
                       {"EnMultiTargetTransformController", MultiTarget(2, 0)},
                       {"EnTransformController", kTransform.m_kBytes},
                       {"EnNode", Node(4, {})},
                       {"EnMultiTargetTransformController", MultiTarget(0xFFFFFFFF, 3)}});
        if (bOld)
            EnWriteFuzzSeed("multi-target-controllers-removed-20.5.0.0", kFile);
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
        auto* pkNode = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pkNode);
        auto* pkChild = EnDynamicCast<EnNode>(pkNode->GetAt(0));
        ASSERT_TRUE(pkChild);
        EnTimeController* pkFirst = pkNode->GetControllers();
        ASSERT_TRUE(pkFirst);
        if (bOld) {
            EXPECT_TRUE(EnDynamicCast<EnTransformController>(pkFirst));
            EXPECT_EQ(pkFirst->GetNext(), nullptr);
            EXPECT_EQ(pkChild->GetControllers(), nullptr);
        } else {
            EXPECT_TRUE(EnDynamicCast<EnMultiTargetTransformController>(pkFirst));
            EXPECT_TRUE(EnDynamicCast<EnTransformController>(pkFirst->GetNext()));
            EXPECT_TRUE(EnDynamicCast<EnMultiTargetTransformController>(pkChild->GetControllers()));
        }
    }
}

// An older file's geometry morph controller on a mesh (the mesh library made the mesh from the file's geometry)
// becomes a morph modifier with one target stream per target, the weights stream of the items' weights and the
// normal-sharing streams, and a weights controller with the same interpolators, names and timing; 20.3.0.10 keeps it.
TEST_F(EnOlderControllerTest, AnOlderGeometryMorphControllerBecomesAMorphModifierAndAWeightsController)
{
    for (u32 uVersion : {0x14030009u, 0x1403000Au}) {
        SCOPED_TRACE(std::to_string(uVersion));
        EnEsfBuilder kMorpher;
        TimePart(kMorpher, 2.0f);
        // Normal sharing on, morph data 1, not always updated, two items: none at 0.25, the interpolator at 0.75.
        kMorpher.U16(1).U32(1).U8(0).U32(2).U32(0xFFFFFFFF).F32(0.25f).U32(2).F32(0.75f);
        EnEsfBuilder kData;
        kData.U32(2).U32(4).U8(1);
        for (u32 t = 0; t < 2; ++t) {
            kData.U32(t);
            for (u32 v = 0; v < 4; ++v)
                kData.F32(f32(v & 1)).F32(0.0f).F32(t ? 0.5f : f32(v >> 1));
        }
        EnEsfBuilder kFloat;
        kFloat.F32(0.5f).U32(0xFFFFFFFF);
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, EnLegacyFixtures::File(uVersion, {{"EnGeomMorpherController", kMorpher.m_kBytes},
                                                                            {"EnMorphData", kData.m_kBytes},
                                                                            {"EnFloatInterpolator", kFloat.m_kBytes}},
                                                                  {"Base", "Raise"})))
            << kStream.GetLastErrorMessage();
        EnPointer<EnGeomMorpherController> spOld = EnDynamicCast<EnGeomMorpherController>(kStream.GetObjectAt(0));
        ASSERT_TRUE(spOld);
        // The mesh as the geometry's conversion leaves it: positions, normals all alike, the controller.
        EnPointer<EnMesh> spMesh = new EnMesh;
        const f32 POSITIONS[12] = {0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 1};
        const f32 NORMALS[12] = {0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0};
        spMesh->AddStream(EnFixedString("POSITION"), 0, EnDataStreamElement::F_FLOAT32_3, 4, 0x15,
                          EnDataStream::USAGE_VERTEX, POSITIONS, true);
        spMesh->AddStream(EnFixedString("NORMAL"), 0, EnDataStreamElement::F_FLOAT32_3, 4, 0x15,
                          EnDataStream::USAGE_VERTEX, NORMALS, true);
        spMesh->PrependController(spOld);
        EnRefArray<EnObject> kTops;
        kTops.Add(spMesh);
        EnMorphWeightsController::ConvertLoadCallback(kStream, kTops);
        if (uVersion == 0x1403000Au) {
            EXPECT_EQ(spMesh->GetControllers(), spOld.Get()) << "meshes of this version hold their morphs";
            continue;
        }
        auto* pkNew = EnDynamicCast<EnMorphWeightsController>(spMesh->GetControllers());
        ASSERT_TRUE(pkNew);
        EXPECT_EQ(pkNew->GetNext(), nullptr) << "the older controller left the chain";
        EXPECT_EQ(pkNew->GetTarget(), spMesh.Get());
        EXPECT_EQ(pkNew->GetTargetCount(), 2u);
        EXPECT_EQ(pkNew->GetFrequency(), 2.0f);
        EXPECT_EQ(pkNew->GetInterpolator(0), nullptr);
        EXPECT_TRUE(EnDynamicCast<EnFloatInterpolator>(pkNew->GetInterpolator(1)));
        EXPECT_STREQ(pkNew->GetInterpolatorID(1), "Raise");
        auto* pkModifier = EnDynamicCast<EnMorphMeshModifier>(spMesh->GetModifierAt(0));
        ASSERT_TRUE(pkModifier);
        EXPECT_EQ(pkModifier->GetTargetCount(), 2u);
        EXPECT_EQ(pkModifier->GetFlags() & 0x0F, EnMorphMeshModifier::RELATIVE_TARGETS |
                                                     EnMorphMeshModifier::NEEDS_UPDATE |
                                                     EnMorphMeshModifier::UPDATE_NORMALS);
        for (u32 t = 0; t < 2; ++t)
            EXPECT_TRUE(spMesh->FindStreamBySemantic(EnFixedString("MORPH_POSITION"), t)) << t;
        EXPECT_TRUE(spMesh->FindStreamBySemantic(EnFixedString("NORMALSHAREINDEX"), 0));
        EnDataStream* pkWeights = pkNew->GetWeightsStream();
        ASSERT_TRUE(pkWeights);
        const auto* pf = static_cast<const f32*>(pkWeights->Lock(EnDataStream::LOCK_READ));
        ASSERT_TRUE(pf);
        EXPECT_EQ(pf[0], 0.25f);
        EXPECT_EQ(pf[1], 0.75f);
        pkWeights->Unlock(EnDataStream::LOCK_READ);
    }
}

// End to end: a 20.3.0.9 file of a triangle shape carrying a geometry morph controller loads as a mesh (the mesh
// library's conversion) whose morph modifier, target streams, weights and weights controller come from the morph
// controller; the geometry and the older controller are gone. 20.3.0.10 would hold meshes already.
TEST_F(EnOlderControllerTest, AnOlderFilesMorphedShapeLoadsAsAMorphedMesh)
{
    const u32 V = 0x14030009;
    // 0: the shape (controller 2, data 1, no skin, no materials); 1: its three vertices.
    EnEsfBuilder kShape;
    kShape.U32(0xFFFFFFFF).U32(0).U32(2).Spatial().U32(0).U32(0xFFFFFFFF);
    kShape.U32(1).U32(0xFFFFFFFF).U32(0).U32(0).U8(1);
    EnEsfBuilder kData;
    EnLegacyFixtures::TriangleDataPart(kData, V).U16(1).U32(3).U8(1).U16(0).U16(1).U16(2).U16(0);
    // 2: the morph controller on the shape: no normal sharing, morph data 3, two items (none at 0.25, the
    // interpolator 4 at 0.75).
    EnEsfBuilder kMorpher;
    kMorpher.U32(0xFFFFFFFF).U16(0x0048).F32(2.0f).F32(0.0f).F32(0.0f).F32(1.0f).U32(0);
    kMorpher.U16(0).U32(3).U8(0).U32(2).U32(0xFFFFFFFF).F32(0.25f).U32(4).F32(0.75f);
    // 3: two targets of three vertices, the first the base: the triangle, and the same corners raised by 0.5.
    EnEsfBuilder kMorph;
    kMorph.U32(2).U32(3).U8(1);
    const f32 CORNERS[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    for (u32 t = 0; t < 2; ++t) {
        kMorph.U32(t);
        for (u32 v = 0; v < 3; ++v)
            kMorph.F32(t ? 0.0f : CORNERS[3 * v]).F32(t ? 0.0f : CORNERS[3 * v + 1]).F32(t ? 0.5f : 0.0f);
    }
    EnEsfBuilder kFloat;
    kFloat.F32(0.5f).U32(0xFFFFFFFF);
    const std::vector<u8> kFile = EnLegacyFixtures::File(V, {{"EnTriShape", kShape.m_kBytes},
                                                             {"EnTriShapeData", kData.m_kBytes},
                                                             {"EnGeomMorpherController", kMorpher.m_kBytes},
                                                             {"EnMorphData", kMorph.m_kBytes},
                                                             {"EnFloatInterpolator", kFloat.m_kBytes}},
                                                         {"Base", "Raise"});
    EnWriteFuzzSeed("morphed-shape-20.3.0.9", kFile);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pkMesh = EnDynamicCast<EnMesh>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkMesh) << "the shape became a mesh";
    auto* pkNew = EnDynamicCast<EnMorphWeightsController>(pkMesh->GetControllers());
    ASSERT_TRUE(pkNew);
    EXPECT_EQ(pkNew->GetNext(), nullptr) << "no geometry morph controller is left";
    EXPECT_EQ(pkNew->GetTarget(), pkMesh);
    EXPECT_EQ(pkNew->GetFrequency(), 2.0f);
    ASSERT_EQ(pkNew->GetTargetCount(), 2u);
    EXPECT_TRUE(EnDynamicCast<EnFloatInterpolator>(pkNew->GetInterpolator(1)));
    EXPECT_STREQ(pkNew->GetInterpolatorID(1), "Raise");
    auto* pkModifier = EnDynamicCast<EnMorphMeshModifier>(pkMesh->GetModifierAt(0));
    ASSERT_TRUE(pkModifier);
    EXPECT_EQ(pkModifier->GetTargetCount(), 2u);
    // The first target is the base; no normals to share (the modifier's first run may already have taken the
    // changed weights).
    EXPECT_EQ(pkModifier->GetFlags() & (EnMorphMeshModifier::RELATIVE_TARGETS | EnMorphMeshModifier::UPDATE_NORMALS),
              EnMorphMeshModifier::RELATIVE_TARGETS);
    EXPECT_TRUE(pkMesh->IsModifierEnabled(0)) << "attached on the mesh";
    // The raised target's stream holds the file's offsets.
    EnDataStreamRef* pkRef = pkMesh->FindStreamBySemantic(EnFixedString("MORPH_POSITION"), 1);
    ASSERT_TRUE(pkRef && pkRef->GetDataStream());
    const auto* pfRaise = static_cast<const f32*>(pkRef->GetDataStream()->Lock(EnDataStream::LOCK_READ));
    ASSERT_TRUE(pfRaise);
    for (u32 v = 0; v < 3; ++v)
        EXPECT_EQ(pfRaise[3 * v + 2], 0.5f) << v;
    pkRef->GetDataStream()->Unlock(EnDataStream::LOCK_READ);
    EnDataStream* pkWeights = pkNew->GetWeightsStream();
    ASSERT_TRUE(pkWeights);
    const auto* pf = static_cast<const f32*>(pkWeights->Lock(EnDataStream::LOCK_READ));
    ASSERT_TRUE(pf);
    EXPECT_EQ(pf[0], 0.25f);
    EXPECT_EQ(pf[1], 0.75f);
    pkWeights->Unlock(EnDataStream::LOCK_READ);
}

// A morphed shape whose skin is partitioned becomes a mesh holding each partition's vertices in turn: each target
// stream holds the target's vertices through the partitions' vertex maps, one region per partition.
TEST_F(EnOlderControllerTest, AMorphedShapeWithSkinPartitionsGetsItsTargetsByPartition)
{
    // The morph controller of the first test's file: two targets of four vertices, z = vertex >> 1 or 0.5.
    EnEsfBuilder kMorpher;
    TimePart(kMorpher, 2.0f);
    kMorpher.U16(0).U32(1).U8(0).U32(2).U32(0xFFFFFFFF).F32(0.25f).U32(2).F32(0.75f);
    EnEsfBuilder kData;
    kData.U32(2).U32(4).U8(1);
    for (u32 t = 0; t < 2; ++t) {
        kData.U32(t);
        for (u32 v = 0; v < 4; ++v)
            kData.F32(f32(v)).F32(0.0f).F32(t ? 0.5f : 0.0f);
    }
    EnEsfBuilder kFloat;
    kFloat.F32(0.5f).U32(0xFFFFFFFF);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnLegacyFixtures::File(0x14030009, {{"EnGeomMorpherController", kMorpher.m_kBytes},
                                                                         {"EnMorphData", kData.m_kBytes},
                                                                         {"EnFloatInterpolator", kFloat.m_kBytes}},
                                                              {"Base", "Raise"})))
        << kStream.GetLastErrorMessage();
    EnPointer<EnGeomMorpherController> spOld = EnDynamicCast<EnGeomMorpherController>(kStream.GetObjectAt(0));
    ASSERT_TRUE(spOld);

    // root > four bones and a shape of four vertices skinned in two partitions: vertices 0, 1, 2 and 2, 3, 1.
    EnPointer<EnNode> spRoot = new EnNode;
    EnNode* apkBones[4];
    for (EnNode*& pk : apkBones) {
        pk = new EnNode;
        spRoot->AttachChild(pk);
    }
    auto* pkShapeData = new EnTriShapeData;
    EnPoint3* pkV = EnNewPlainArray<EnPoint3>(4);
    for (u32 i = 0; i < 4; ++i)
        pkV[i] = EnPoint3(f32(i), 0.0f, 0.0f);
    pkShapeData->Replace(4, pkV, nullptr, nullptr, nullptr, 0);
    pkShapeData->SetBound(EnBound(EnPoint3(1.5f, 0.0f, 0.0f), 2.0f));
    EnPointer<EnSkinData> spSkinData = new EnSkinData;
    spSkinData->SetBoneCount(4);
    EnPointer<EnSkinPartition> spPartition = new EnSkinPartition;
    spPartition->SetPartitionCount(2);
    const u16 MAPS[2][3] = {{0, 1, 2}, {2, 3, 1}};
    for (u32 p = 0; p < 2; ++p) {
        EnSkinPartition::Partition& k = spPartition->GetPartitions()[p];
        k.m_uVertices = 3;
        k.m_uTriangles = 1;
        k.m_uBones = 4;
        k.m_uBonesPerVertex = 4;
        k.m_puVertexMap = EnNewPlainArray<u16>(3);
        k.m_puTriangles = EnNewPlainArray<u16>(3);
        for (u16 i = 0; i < 3; ++i) {
            k.m_puVertexMap[i] = MAPS[p][i];
            k.m_puTriangles[i] = i;
        }
        k.m_puBones = EnNewPlainArray<u16>(4);
        for (u16 b = 0; b < 4; ++b)
            k.m_puBones[b] = b;
        k.m_pfWeights = EnNewPlainArray<f32>(12);
        k.m_puBonePalette = EnNewPlainArray<u8>(12);
        for (u32 i = 0; i < 12; ++i) {
            k.m_pfWeights[i] = 0.25f;
            k.m_puBonePalette[i] = u8(i % 4);
        }
    }
    EnPointer<EnSkinInstance> spSkin = new EnSkinInstance;
    spSkin->SetSkinData(spSkinData);
    spSkin->SetSkinPartition(spPartition);
    spSkin->SetRootParent(spRoot);
    for (u32 b = 0; b < 4; ++b)
        spSkin->SetBone(b, apkBones[b]);
    auto* pkShape = new EnTriShape;
    pkShape->SetModelData(pkShapeData);
    pkShape->SetSkinInstance(spSkin);
    spRoot->AttachChild(pkShape);
    spOld->SetTarget(pkShape);

    // The load's steps: the geometry becomes a mesh, then its morph controller a modifier and a weights controller.
    EnRefArray<EnObject> kTops;
    kTops.Add(spRoot);
    EnLegacyGeometryConverter::ConvertLoadedObjects(kStream, kTops);
    auto* pkMesh = EnDynamicCast<EnMesh>(spRoot->GetAt(4));
    ASSERT_TRUE(pkMesh);
    ASSERT_EQ(pkMesh->GetSubmeshCount(), 2u);
    EnMorphWeightsController::ConvertLoadCallback(kStream, kTops);
    EXPECT_TRUE(EnDynamicCast<EnMorphWeightsController>(pkMesh->GetControllers()));
    for (u32 t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        EnDataStreamRef* pkRef = pkMesh->FindStreamBySemantic(EnFixedString("MORPH_POSITION_BP"), t);
        ASSERT_TRUE(pkRef && pkRef->GetDataStream());
        ASSERT_EQ(pkRef->GetDataStream()->GetSize(), 6u * sizeof(EnPoint3)) << "three vertices per partition";
        const auto* pf = static_cast<const f32*>(pkRef->GetDataStream()->Lock(EnDataStream::LOCK_READ));
        ASSERT_TRUE(pf);
        const u32 ORDER[6] = {0, 1, 2, 2, 3, 1};
        for (u32 v = 0; v < 6; ++v) {
            EXPECT_EQ(pf[3 * v], f32(ORDER[v])) << v;
            EXPECT_EQ(pf[3 * v + 2], t ? 0.5f : 0.0f) << v;
        }
        pkRef->GetDataStream()->Unlock(EnDataStream::LOCK_READ);
        for (u32 p = 0; p < 2; ++p) {
            const EnDataStream::Region* pkRegion = pkRef->GetRegionForSubmesh(p);
            ASSERT_TRUE(pkRegion) << p;
            EXPECT_EQ(pkRegion->m_uStart, 3 * p) << p;
            EXPECT_EQ(pkRegion->m_uCount, 3u) << p;
        }
    }
    // The load's clean-up lets the replaced geometry go.
    EnLegacyGeometryConverter::RemoveLegacyGeometryOfFile(kStream, kTops);
    EXPECT_EQ(EnLegacyGeometryConverter::FindReplacedGeometry(kStream, pkMesh), nullptr);
}

// A chain whose next links lead back to a controller would be cloned and updated without end: the load fails.
TEST_F(EnOlderControllerTest, AControllerChainThatLoopsFailsTheLoad)
{
    for (u32 uLast : {0u, 1u}) {
        EnEsfBuilder kFirst, kSecond;
        TimePart(kFirst, 1.0f, 1);
        kFirst.U32(0xFFFFFFFF);
        TimePart(kSecond, 2.0f, uLast); // back to the first, or to itself
        kSecond.U32(0xFFFFFFFF);
        const std::vector<u8> kFile = EnEsfBuilder::File(
            0x14060000, {{"EnTransformController", kFirst.m_kBytes}, {"EnAlphaController", kSecond.m_kBytes}});
        if (uLast == 0)
            EnWriteFuzzSeed("controller-chain-loop", kFile);
        std::string kReason;
        EXPECT_NE(EnLoadError(kFile, &kReason), 0u) << uLast;
        EXPECT_NE(kReason.find("controller chain"), std::string::npos) << kReason;
    }
    // A chain without a loop still loads.
    EnEsfBuilder kFirst, kSecond;
    TimePart(kFirst, 1.0f, 1);
    kFirst.U32(0xFFFFFFFF);
    TimePart(kSecond, 2.0f);
    kSecond.U32(0xFFFFFFFF);
    EXPECT_EQ(EnLoadError(EnEsfBuilder::File(0x14060000, {{"EnTransformController", kFirst.m_kBytes},
                                                          {"EnAlphaController", kSecond.m_kBytes}})),
              0u);
}
