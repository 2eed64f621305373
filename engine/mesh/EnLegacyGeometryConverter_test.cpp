// EnLegacyGeometryConverter tests: files before and from 20.3.0.10, shapes sharing data, strips joined into one,
// lines, skin weights, colour packing by renderer, additional data formats, skinned shapes with their modifier,
// and legacy objects that cannot be converted (kept, one line, removed by the clean-up).
#include "engine/main/EnColor.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnPlainArray.h"
#include "engine/main/EnRefObject.h"
#include "engine/main/EnScreenGeometry.h"
#include "engine/main/EnTriShape.h"
#include "engine/mesh/EnLegacyGeometryConverter.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnMeshScreenElements.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "engine/sluice/EnSluiceTask.h"
#include "tests/EnLegacyGeometryFixtures.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestMeshScope.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace
{
using Converter = EnLegacyGeometryConverter;
using Element = EnDataStreamElement;

class EnLegacyGeometryConverterTest : public testing::Test
{
protected:
    EnTestMeshScope m_kMesh;
};

// Three corners of a unit triangle, with normals when asked.
template <class TData>
TData* Data(u16 uVertices = 3, bool bNormals = false)
{
    auto* pk = new TData;
    EnPoint3* pkV = EnNewPlainArray<EnPoint3>(uVertices);
    EnPoint3* pkN = bNormals ? EnNewPlainArray<EnPoint3>(uVertices) : nullptr;
    for (u32 i = 0; i < uVertices; ++i) {
        pkV[i] = EnPoint3(f32(i == 1), f32(i == 2), f32(i) * 0.25f);
        if (pkN)
            pkN[i] = EnPoint3(0, 0, 1);
    }
    pk->Replace(uVertices, pkV, pkN, nullptr, nullptr, 0);
    pk->SetBound(EnBound(EnPoint3(0.5f, 0.5f, 0.25f), 1.0f));
    return pk;
}

u16* Indices(std::initializer_list<u16> k)
{
    u16* pu = EnNewPlainArray<u16>(u32(k.size()));
    u32 i = 0;
    for (u16 u : k)
        pu[i++] = u;
    return pu;
}

EnTriShape* Shape(EnTriShapeData* pkData)
{
    auto* pk = new EnTriShape;
    pk->SetModelData(pkData);
    return pk;
}

// A shape of the data skinned by the skin data to one bone, under the root (the skin's root parent).
EnTriShape* SkinnedShape(EnTriShapeData* pkData, EnSkinData* pkSkinData, EnNode* pkRoot, EnNode* pkBone)
{
    EnPointer<EnSkinInstance> spSkin = new EnSkinInstance;
    spSkin->SetSkinData(pkSkinData);
    spSkin->SetRootParent(pkRoot);
    spSkin->SetBone(0, pkBone);
    EnTriShape* pkShape = Shape(pkData);
    pkShape->SetSkinInstance(spSkin);
    pkRoot->AttachChild(pkShape);
    return pkShape;
}

// A bone under the root and a triangle with normals skinned wholly to it, under the root too.
void AddOneBoneSkinnedTriangle(EnNode* pkRoot)
{
    EnNode* pkBone = new EnNode;
    pkRoot->AttachChild(pkBone);
    EnPointer<EnTriShapeData> spData = Data<EnTriShapeData>(3, true);
    spData->SetTriList(3, Indices({0, 1, 2}));
    EnPointer<EnSkinData> spSkinData = new EnSkinData;
    spSkinData->SetBoneCount(1);
    auto* pkWeights = EnNewPlainArray<EnSkinData::Weight>(3);
    for (u16 v = 0; v < 3; ++v)
        pkWeights[v] = {v, 1.0f};
    spSkinData->SetWeights(0, 3, pkWeights);
    SkinnedShape(spData, spSkinData, pkRoot, pkBone);
}

// The tree of the root converted as a file's only top-level object; the number of objects replaced.
u32 ConvertRoot(EnNode* pkRoot)
{
    EnRefArray<EnObject> kTops;
    kTops.Add(pkRoot);
    Converter kConverter;
    return kConverter.ConvertTree(pkRoot, kTops, 0, 0);
}

template <class T>
std::vector<T> Read(EnMesh* pkMesh, const char* pcSemantic, u32 uIndex = 0)
{
    EnDataStreamRef* pkRef = pkMesh->FindStreamBySemantic(pcSemantic, uIndex);
    EnDataStream* pk = pkRef ? pkRef->GetDataStream() : nullptr;
    if (!pk)
        return {};
    const auto* p = static_cast<const T*>(pk->Lock(5));
    std::vector<T> k(p, p + pk->GetSize() / sizeof(T));
    pk->Unlock(5);
    return k;
}

// A 20.3 file of one top-level triangle shape of one triangle and its data (the geometry record of 20.2.0.7 on:
// materials as a list, the default-material flag).
std::vector<u8> ShapeFile(u32 uVersion)
{
    EnEsfBuilder kShape;
    EnLegacyFixtures::AVPart(kShape, uVersion).U32(1).U32(0xFFFFFFFF).U32(0).U32(0).U8(1);
    EnEsfBuilder kData;
    EnLegacyFixtures::TriangleDataPart(kData, uVersion).U16(1).U32(3).U8(1).U16(0).U16(1).U16(2).U16(0);
    return EnLegacyFixtures::File(uVersion, {{"EnTriShape", kShape.m_kBytes}, {"EnTriShapeData", kData.m_kBytes}});
}
} // namespace

TEST_F(EnLegacyGeometryConverterTest, FilesBefore20_3_0_10AreConvertedLaterOnesAreNot)
{
    for (const u32 uVersion : {0x14030009u, 0x1403000Au}) {
        SCOPED_TRACE(uVersion);
        const std::vector<u8> kFile = ShapeFile(uVersion);
        EnWriteFuzzSeed(uVersion == 0x14030009 ? "legacy-shape-20.3.0.9" : "legacy-shape-20.3.0.10", kFile);
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
        EnObject* pk = kStream.GetObjectAt(0);
        if (uVersion >= Converter::FIRST_MESH_VERSION) {
            EXPECT_NE(EnDynamicCast<EnTriShape>(pk), nullptr);
            continue;
        }
        auto* pkMesh = EnDynamicCast<EnMesh>(pk);
        ASSERT_NE(pkMesh, nullptr);
        EXPECT_EQ(pkMesh->GetPrimitiveType(), u32(EnMesh::PRIMITIVE_TRIANGLES));
        EXPECT_EQ(pkMesh->GetPrimitiveCount(), 1u);
        EXPECT_EQ(Read<u16>(pkMesh, "INDEX"), (std::vector<u16>{0, 1, 2}));
        EXPECT_EQ(Read<f32>(pkMesh, "POSITION"), (std::vector<f32>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
        EXPECT_EQ(pkMesh->GetModelBound().m_kCenter, EnPoint3(0.5f, 0.5f, 0.0f));
    }
}

TEST_F(EnLegacyGeometryConverterTest, ShapesSharingDataShareTheirStaticStreams)
{
    EnPointer<EnTriShapeData> spData = Data<EnTriShapeData>();
    spData->SetTriList(3, Indices({0, 1, 2}));
    spData->SetConsistency(EnGeometryData::STATIC);
    EnPointer<EnNode> spRoot = new EnNode;
    spRoot->AttachChild(Shape(spData));
    spRoot->AttachChild(Shape(spData));
    spRoot->GetAt(1)->SetName(EnFixedString("Second"));
    EXPECT_EQ(ConvertRoot(spRoot), 2u);
    auto* pkA = EnDynamicCast<EnMesh>(spRoot->GetAt(0));
    auto* pkB = EnDynamicCast<EnMesh>(spRoot->GetAt(1));
    ASSERT_TRUE(pkA && pkB);
    EXPECT_EQ(pkB->GetName(), EnFixedString("Second"));
    for (const char* pc : {"POSITION", "INDEX"}) {
        ASSERT_NE(pkA->FindStreamBySemantic(pc, 0), nullptr) << pc;
        ASSERT_NE(pkB->FindStreamBySemantic(pc, 0), nullptr) << pc;
        EXPECT_EQ(pkA->FindStreamBySemantic(pc, 0)->GetDataStream(), pkB->FindStreamBySemantic(pc, 0)->GetDataStream())
            << pc;
    }
    EXPECT_EQ(pkB->GetPrimitiveCount(), 1u);
    // Static positions: written once, not readable, read by the GPU.
    EXPECT_EQ(pkA->FindStreamBySemantic("POSITION", 0)->GetDataStream()->GetAccessMask(),
              EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ);
}

TEST_F(EnLegacyGeometryConverterTest, StripsJoinIntoOneAndLinesPairTheirFlaggedVertices)
{
    struct Row
    {
        std::vector<u16> kLengths, kIndices, kExpected;
    };
    const Row ROWS[] = {
        {{4, 3}, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 3, 4, 4, 5, 6, 6}}, // even join: d, e; filler g
        {{3, 3}, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 2, 3, 3, 3, 4, 5}},       // odd join: c, d, d; no filler
        {{5}, {9, 8, 7, 6, 5}, {9, 8, 7, 6, 5}},
    };
    for (const Row& r : ROWS) {
        u32 L = 0;
        for (u16 u : r.kLengths)
            L += u;
        std::vector<u16> kOut(L + 3 * (r.kLengths.size() - 1), 0xEEEE);
        Converter::JoinStrips(r.kLengths.data(), u16(r.kLengths.size()), r.kIndices.data(), kOut.data(),
                              u32(kOut.size()));
        EXPECT_EQ(kOut, r.kExpected);
    }

    // Through a strip shape: one strip, type 1.
    EnPointer<EnTriStripsData> spStrips = Data<EnTriStripsData>(7);
    spStrips->SetStrips(2, Indices({4, 3}), Indices({0, 1, 2, 3, 4, 5, 6}));
    spStrips->SetTriangleCount(3);
    EnPointer<EnTriStrips> spStrip = new EnTriStrips;
    spStrip->SetModelData(spStrips);
    EnPointer<EnMesh> spMesh = new EnMesh;
    Converter kConverter;
    ASSERT_EQ(kConverter.ConvertGeometry(spStrip, spMesh), u32(Converter::CONVERTED));
    EXPECT_EQ(spMesh->GetPrimitiveType(), u32(EnMesh::PRIMITIVE_TRISTRIPS));
    EXPECT_EQ(Read<u16>(spMesh, "INDEX"), ROWS[0].kExpected);

    // Lines: flags 1, 0, 1 on three vertices give (0, 1) and (2, 0).
    EnPointer<EnLinesData> spLinesData = Data<EnLinesData>(3);
    u8* puFlags = EnNewPlainArray<u8>(3);
    puFlags[0] = 1, puFlags[1] = 0, puFlags[2] = 1;
    spLinesData->SetFlags(puFlags);
    EnPointer<EnLines> spLines = new EnLines;
    spLines->SetModelData(spLinesData);
    EnPointer<EnMesh> spLineMesh = new EnMesh;
    ASSERT_EQ(kConverter.ConvertGeometry(spLines, spLineMesh), u32(Converter::CONVERTED));
    EXPECT_EQ(spLineMesh->GetPrimitiveType(), u32(EnMesh::PRIMITIVE_LINES));
    EXPECT_EQ(Read<u16>(spLineMesh, "INDEX"), (std::vector<u16>{0, 1, 2, 0}));
}

TEST_F(EnLegacyGeometryConverterTest, WeightsColoursAndAdditionalFormats)
{
    // Vertex 0: five bones 0.5, 0.25, 0.125, 0.0625, 0.0625 keep the first four over 0.9375; vertex 1: no bone.
    EnPointer<EnSkinData> spSkin = new EnSkinData;
    spSkin->SetBoneCount(5);
    const f32 W[5] = {0.5f, 0.25f, 0.125f, 0.0625f, 0.0625f};
    for (u32 b = 0; b < 5; ++b) {
        auto* pk = EnNewPlainArray<EnSkinData::Weight>(1);
        pk[0] = {0, W[b]};
        spSkin->SetWeights(b, 1, pk);
    }
    f32 afWeights[8];
    i16 aiIndices[8];
    Converter::ComputeSkinWeights(spSkin, 2, afWeights, aiIndices);
    for (u32 s = 0; s < 4; ++s) {
        EXPECT_EQ(aiIndices[s], i16(s));
        EXPECT_EQ(afWeights[s], W[s] / 0.9375f) << s;
    }
    EXPECT_EQ(afWeights[4], 1.0f);
    EXPECT_EQ(aiIndices[4], 0);
    EXPECT_EQ(afWeights[5] + afWeights[6] + afWeights[7], 0.0f);

    // (1, 0.5, 0, 1): Direct3D 9 rounds 127.5 to 128 in BGRA, others truncate to 127 in RGBA.
    const EnColorA kColor(1.0f, 0.5f, 0.0f, 1.0f);
    EXPECT_EQ(Converter::PackColor(kColor, 2), 0xFFFF8000u);
    EXPECT_EQ(Converter::PackColor(kColor, 3), 0xFF007FFFu);
    EXPECT_EQ(Converter::PackColor(kColor, 5), 0xFF007FFFu);
    EXPECT_EQ(Converter::PackColor(EnColorA(2.0f, -1.0f, 0.0f, 1.0f), 3), 0xFF0000FFu) << "saturated";
    const f32 fNan = std::numeric_limits<f32>::quiet_NaN();
    EXPECT_EQ(Converter::PackColor(EnColorA(fNan, 1.0f, -fNan, 1.0f), 3), 0xFF00FF00u) << "a NaN packs as 0";

    struct Row
    {
        u32 uType, uFormat;
    };
    const Row ROWS[] = {
        {0, Element::F_UINT32_1},                                   // AGD_ENTYPE_INVALID
        {9, Element::F_UINT32_1},                                   // AGD_ENTYPE_ULONG1
        {10, Element::GetFormat(Element::T_UINT32, 2, false)},      // AGD_ENTYPE_ULONG2
        {3, Element::F_FLOAT32_3},                                  // AGD_ENTYPE_FLOAT3
        {30, Element::F_FLOAT32_2},                                 // AGD_ENTYPE_BLEND2
        {5, Element::GetFormat(Element::T_INT32, 1, false)},        // AGD_ENTYPE_LONG1
        {16, Element::GetFormat(Element::T_INT16, 4, false)},       // AGD_ENTYPE_SHORT4
        {17, Element::GetFormat(Element::T_UINT16, 1, false)},      // AGD_ENTYPE_USHORT1
        {22, Element::GetFormat(Element::T_INT8, 2, false)},        // AGD_ENTYPE_BYTE2
        {28, Element::GetFormat(Element::T_UINT8, 4, false)},       // AGD_ENTYPE_UBYTE4
        {33, Element::F_UINT32_1},                                  // AGD_ENTYPE_COUNT
    };
    for (const Row& r : ROWS)
        EXPECT_EQ(Converter::GetAdditionalFormat(r.uType), r.uFormat) << r.uType;

    // A colour stream without a renderer is RGBA.
    EnPointer<EnTriShapeData> spData = Data<EnTriShapeData>();
    EnColorA* pkColors = EnNewPlainArray<EnColorA>(3);
    for (u32 i = 0; i < 3; ++i)
        pkColors[i] = kColor;
    spData->Replace(3, EnNewPlainArray<EnPoint3>(3), nullptr, pkColors, nullptr, 0);
    spData->SetTriList(3, Indices({0, 1, 2}));
    EnPointer<EnTriShape> spShape = Shape(spData);
    EnPointer<EnMesh> spMesh = new EnMesh;
    Converter kConverter;
    ASSERT_EQ(kConverter.ConvertGeometry(spShape, spMesh), u32(Converter::CONVERTED));
    ASSERT_NE(spMesh->FindStreamBySemantic("COLOR", 0, Element::F_NORMUINT8_4), nullptr);
    EXPECT_EQ(Read<u32>(spMesh, "COLOR"), (std::vector<u32>(3, 0xFF007FFFu)));
}

TEST_F(EnLegacyGeometryConverterTest, ASkinnedShapeBecomesASoftwareSkinnedMesh)
{
    EnPointer<EnNode> spRoot = new EnNode;
    AddOneBoneSkinnedTriangle(spRoot);
    ASSERT_EQ(ConvertRoot(spRoot), 1u);
    auto* pkMesh = EnDynamicCast<EnMesh>(spRoot->GetAt(1));
    ASSERT_NE(pkMesh, nullptr);
    for (const char* pc : {"POSITION", "POSITION_BP", "NORMAL", "NORMAL_BP"})
        EXPECT_NE(pkMesh->FindStreamBySemantic(pc, 0, Element::F_FLOAT32_3), nullptr) << pc;
    EXPECT_NE(pkMesh->FindStreamBySemantic("BLENDWEIGHT", 0, Element::F_FLOAT32_4), nullptr);
    EXPECT_NE(pkMesh->FindStreamBySemantic("BLENDINDICES", 0, Element::GetFormat(Element::T_INT16, 4, false)),
              nullptr);
    EXPECT_EQ(Read<f32>(pkMesh, "BLENDWEIGHT"), (std::vector<f32>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
    ASSERT_EQ(pkMesh->GetModifierCount(), 1u);
    auto* pkModifier = EnDynamicCast<EnSkinningMeshModifier>(pkMesh->GetModifierAt(0));
    ASSERT_NE(pkModifier, nullptr);
    EXPECT_TRUE(pkModifier->IsSoftware());
    EXPECT_EQ(pkModifier->GetBoneCount(), 1u);
    EXPECT_TRUE(pkMesh->IsModifierEnabled(0)) << "its streams meet the software requirements";
}

// The skin names the root as its bones' parent: once the mesh takes the shape's place under it, the root is the
// mesh's ancestor and the modifier no longer holds it, so the tree goes with its last outside reference.
TEST_F(EnLegacyGeometryConverterTest, AConvertedSkinnedTreeGoesWithItsLastReference)
{
    // The task pool makes its first block of tasks at the first request; they live on with the engine.
    EnPointer<EnSluiceTask> spWarm = EnSluiceTask::Create(1, 1);
    ASSERT_NE(spWarm, nullptr);
    spWarm = nullptr;
    const u32 uBefore = EnRefObject::GetTotalObjectCount();
    {
        EnPointer<EnNode> spRoot = new EnNode;
        AddOneBoneSkinnedTriangle(spRoot);
        ASSERT_EQ(ConvertRoot(spRoot), 1u);
        auto* pkMesh = EnDynamicCast<EnMesh>(spRoot->GetAt(1));
        ASSERT_NE(pkMesh, nullptr);
        auto* pkModifier = EnDynamicCast<EnSkinningMeshModifier>(pkMesh->GetModifierAt(0));
        ASSERT_NE(pkModifier, nullptr);
        EXPECT_EQ(pkModifier->GetRootBoneParent(), spRoot.Get());
        EXPECT_EQ(spRoot->GetRefCount(), 1u) << "only the outside reference holds the root";
    }
    EXPECT_EQ(EnRefObject::GetTotalObjectCount(), uBefore);
}

TEST_F(EnLegacyGeometryConverterTest, WhatCannotBeConvertedStaysUntilTheCleanUp)
{
    EnPointer<EnNode> spRoot = new EnNode;
    spRoot->AttachChild(new EnTriShape); // no data
    EnPointer<EnTriShapeData> spData = Data<EnTriShapeData>();
    EnTriShape* pkSkinned = Shape(spData);
    pkSkinned->SetSkinInstance(new EnSkinInstance); // a skin without skin data
    spRoot->AttachChild(pkSkinned);
    const u32 uWarnings = ZrTestCountLog(ZrLogger::WARNING, "is not converted");
    EXPECT_EQ(ConvertRoot(spRoot), 0u);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "is not converted"), uWarnings + 2);
    EXPECT_NE(EnDynamicCast<EnTriShape>(spRoot->GetAt(0)), nullptr);
    EXPECT_NE(EnDynamicCast<EnTriShape>(spRoot->GetAt(1)), nullptr);
    Converter::RemoveLegacyGeometry(spRoot);
    EXPECT_EQ(spRoot->GetAt(0), nullptr);
    EXPECT_EQ(spRoot->GetAt(1), nullptr);
}

// An older screen-element object becomes a screen-element mesh with the legacy capacities, steps and handles.
TEST_F(EnLegacyGeometryConverterTest, ScreenElementsKeepTheirCapacitiesStepsAndHandles)
{
    EnPointer<EnScreenElementsData> spData = Data<EnScreenElementsData>(4);
    spData->SetTriList(6, Indices({0, 1, 2, 0, 2, 3}));
    spData->SetPolygonCapacity(5, 0);
    EnPointer<EnScreenElements> spLegacy = new EnScreenElements;
    spLegacy->SetModelData(spData);
    EnPointer<EnNode> spRoot = new EnNode;
    spRoot->AttachChild(spLegacy);
    ASSERT_EQ(ConvertRoot(spRoot), 1u);
    auto* pkMesh = EnDynamicCast<EnMeshScreenElements>(spRoot->GetAt(0));
    ASSERT_NE(pkMesh, nullptr);
    EXPECT_EQ(pkMesh->GetMaxPolygonCount(), 5u);
    EXPECT_EQ(pkMesh->GetPolygonCount(), 0u);
    EXPECT_FALSE(pkMesh->IsValid(0)) << "every handle free";
    EXPECT_FALSE(pkMesh->IsValid(5));
    EXPECT_EQ(pkMesh->GetPrimitiveCount(), 2u);
    EXPECT_EQ(Read<u16>(pkMesh, "INDEX"), (std::vector<u16>{0, 1, 2, 0, 2, 3}));
}

// With a skinning level-of-detail controller on the skeleton, shapes sharing data get streams of their own.
TEST_F(EnLegacyGeometryConverterTest, ASkinningLODControllerKeepsSharedDataApart)
{
    for (const bool bLod : {false, true}) {
        SCOPED_TRACE(bLod);
        EnPointer<EnNode> spRoot = new EnNode;
        EnNode* pkBone = new EnNode;
        spRoot->AttachChild(pkBone);
        if (bLod)
            spRoot->PrependController(new EnSkinningLODController);
        EnPointer<EnTriShapeData> spData = Data<EnTriShapeData>();
        spData->SetTriList(3, Indices({0, 1, 2}));
        spData->SetConsistency(EnGeometryData::STATIC);
        EnPointer<EnSkinData> spSkinData = new EnSkinData;
        spSkinData->SetBoneCount(1);
        for (u32 s = 0; s < 2; ++s)
            SkinnedShape(spData, spSkinData, spRoot, pkBone);
        ASSERT_EQ(ConvertRoot(spRoot), 2u);
        auto* pkA = EnDynamicCast<EnMesh>(spRoot->GetAt(1));
        auto* pkB = EnDynamicCast<EnMesh>(spRoot->GetAt(2));
        ASSERT_TRUE(pkA && pkB);
        const EnDataStream* pkBindA = pkA->FindStreamBySemantic("POSITION_BP", 0)->GetDataStream();
        const EnDataStream* pkBindB = pkB->FindStreamBySemantic("POSITION_BP", 0)->GetDataStream();
        EXPECT_EQ(pkBindA == pkBindB, !bLod);
        EXPECT_EQ(pkB->GetModifierCount(), 1u) << "each keeps its skin";
    }
}

// A partitioned skin becomes a hardware skin: each partition a submesh of its own vertices (taken through its
// vertex map), its triangles, its first three weights, its bone-list positions and its palette.
TEST_F(EnLegacyGeometryConverterTest, PartitionsBecomeSubmeshesOfAHardwareSkin)
{
    EnPointer<EnNode> spRoot = new EnNode;
    EnNode* apkBones[4];
    for (EnNode*& pk : apkBones) {
        pk = new EnNode;
        spRoot->AttachChild(pk);
    }
    EnPointer<EnTriShapeData> spData = Data<EnTriShapeData>(4);
    EnPointer<EnSkinData> spSkinData = new EnSkinData;
    spSkinData->SetBoneCount(4);
    EnPointer<EnSkinPartition> spPartition = new EnSkinPartition;
    spPartition->SetPartitionCount(2);
    const u16 MAPS[2][3] = {{0, 1, 2}, {2, 3, 1}};
    const u16 BONES[2][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}};
    for (u32 p = 0; p < 2; ++p) {
        EnSkinPartition::Partition& k = spPartition->GetPartitions()[p];
        k.m_uVertices = 3;
        k.m_uTriangles = 1;
        k.m_uBones = 4;
        k.m_uBonesPerVertex = 4;
        k.m_puVertexMap = Indices({MAPS[p][0], MAPS[p][1], MAPS[p][2]});
        k.m_puTriangles = Indices({0, 2, 1});
        k.m_puBones = Indices({BONES[p][0], BONES[p][1], BONES[p][2], BONES[p][3]});
        k.m_pfWeights = EnNewPlainArray<f32>(12);
        k.m_puBonePalette = EnNewPlainArray<u8>(12);
        for (u32 i = 0; i < 12; ++i) {
            k.m_pfWeights[i] = 0.1f * f32(i + 1);
            k.m_puBonePalette[i] = u8((i + p) % 4);
        }
    }
    EnTriShape* pkShape = SkinnedShape(spData, spSkinData, spRoot, apkBones[0]);
    pkShape->GetSkinInstance()->SetSkinPartition(spPartition);
    for (u32 b = 1; b < 4; ++b)
        pkShape->GetSkinInstance()->SetBone(b, apkBones[b]);
    ASSERT_EQ(ConvertRoot(spRoot), 1u);
    auto* pkMesh = EnDynamicCast<EnMesh>(spRoot->GetAt(4));
    ASSERT_NE(pkMesh, nullptr);
    EXPECT_EQ(pkMesh->GetSubmeshCount(), 2u);
    EXPECT_EQ(pkMesh->GetPrimitiveType(), u32(EnMesh::PRIMITIVE_TRIANGLES));
    EXPECT_EQ(pkMesh->FindStreamBySemantic("POSITION", 0), nullptr) << "the GPU skins the bind pose";
    // Bind positions by the vertex maps: partition 0 is vertices 0, 1, 2, partition 1 vertices 2, 3, 1.
    const std::vector<f32> kBind = Read<f32>(pkMesh, "POSITION_BP");
    ASSERT_EQ(kBind.size(), 18u);
    const u32 ORDER[6] = {0, 1, 2, 2, 3, 1};
    for (u32 v = 0; v < 6; ++v)
        EXPECT_EQ(kBind[v * 3 + 2], 0.25f * f32(ORDER[v])) << v;
    EXPECT_EQ(Read<u16>(pkMesh, "INDEX"), (std::vector<u16>{0, 2, 1, 0, 2, 1}));
    EXPECT_EQ(Read<u16>(pkMesh, "BONE_PALETTE"), (std::vector<u16>{0, 1, 2, 3, 3, 2, 1, 0}));
    const std::vector<f32> kWeights = Read<f32>(pkMesh, "BLENDWEIGHT");
    ASSERT_EQ(kWeights.size(), 18u);
    EXPECT_EQ(kWeights[3], 0.1f * 5.0f) << "the second vertex's first weight";
    const std::vector<u8> kIndices = Read<u8>(pkMesh, "BLENDINDICES");
    ASSERT_EQ(kIndices.size(), 24u);
    EXPECT_EQ(kIndices[12], 1u) << "partition 1's first position";
    for (const char* pc : {"INDEX", "POSITION_BP", "BLENDWEIGHT"}) {
        const EnDataStreamRef* pkRef = pkMesh->FindStreamBySemantic(pc, 0);
        ASSERT_NE(pkRef, nullptr) << pc;
        EXPECT_EQ(pkRef->GetRegionForSubmesh(1)->m_uStart, 3u) << pc;
        EXPECT_EQ(pkRef->GetRegionForSubmesh(1)->m_uCount, 3u) << pc;
    }
    EXPECT_EQ(pkMesh->FindStreamBySemantic("BONE_PALETTE", 0)->GetRegionForSubmesh(1)->m_uStart, 4u);
    auto* pkSkin = EnDynamicCast<EnSkinningMeshModifier>(pkMesh->GetModifierAt(0));
    ASSERT_NE(pkSkin, nullptr);
    EXPECT_FALSE(pkSkin->IsSoftware());
    EXPECT_TRUE(pkMesh->IsModifierEnabled(0)) << "its streams meet the hardware requirements";
}
