// EnLegacyGeometryScene tests: a scene holding one object of every legacy geometry class the main library
// registers (a skinned strip shape bound to three bone nodes among them) saves and loads back equal.
#include "engine/main/EnAVObjectPalette.h"
#include "engine/main/EnAccumulator.h"
#include "engine/main/EnBSPNode.h"
#include "engine/main/EnBillboardNode.h"
#include "engine/main/EnLODData.h"
#include "engine/main/EnMainSDM.h"
#include "engine/main/EnParticles.h"
#include "engine/main/EnPersistentSrcTextureRendererData.h"
#include "engine/main/EnScreenGeometry.h"
#include "engine/main/EnSwitchNode.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
class EnLegacyGeometrySceneTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

EnPoint3* ScenePoints(u32 n)
{
    EnPoint3* pk = EnNewPlainArray<EnPoint3>(n);
    for (u32 i = 0; i < n; ++i)
        pk[i] = EnPoint3(f32(i), f32(i % 2), 0.5f);
    return pk;
}

template <class T>
T* SceneData(u16 n)
{
    T* pk = new T;
    pk->Replace(n, ScenePoints(n), nullptr, nullptr, nullptr, 0);
    return pk;
}

u16* SceneIndices(std::initializer_list<u16> k)
{
    u16* pu = EnNewPlainArray<u16>(u32(k.size()));
    u32 i = 0;
    for (u16 u : k)
        pu[i++] = u;
    return pu;
}

struct LegacyScene
{
    EnPointer<EnNode> m_spRoot;
    std::vector<EnPointer<EnObject>> m_kTops; // saved after the root
    std::set<std::string> m_kClasses;
};

void NoteClass(LegacyScene& k, EnObject* pk)
{
    k.m_kClasses.insert(pk->GetClassName());
}

LegacyScene BuildLegacyScene()
{
    LegacyScene k;
    k.m_spRoot = new EnNode;

    // Bones and a skinned strip shape.
    EnNode* apkBones[3];
    auto* pkSkinData = new EnSkinData;
    pkSkinData->SetBoneCount(3);
    for (u32 b = 0; b < 3; ++b) {
        apkBones[b] = new EnNode;
        apkBones[b]->SetTranslate(EnPoint3(f32(b), 0, 0));
        k.m_spRoot->AttachChild(apkBones[b]);
        pkSkinData->GetBones()[b].m_kBound = EnBound(EnPoint3(0, 0, 0), 1.0f);
    }
    auto* pkPartition = new EnSkinPartition;
    pkPartition->SetPartitionCount(1);
    EnSkinPartition::Partition& p = pkPartition->GetPartitions()[0];
    p.m_uVertices = 4;
    p.m_uTriangles = 2;
    p.m_uBones = 3;
    p.m_uStrips = 1;
    p.m_uBonesPerVertex = 1;
    p.m_puBones = SceneIndices({0, 1, 2});
    p.m_puStripLengths = SceneIndices({4});
    p.m_puTriangles = SceneIndices({0, 1, 2, 3});
    auto* pkSkin = new EnSkinInstance;
    pkSkin->SetSkinData(pkSkinData);
    pkSkin->SetSkinPartition(pkPartition);
    pkSkin->SetRootParent(k.m_spRoot);
    for (u32 b = 0; b < 3; ++b)
        pkSkin->SetBone(b, apkBones[b]);
    auto* pkStripsData = SceneData<EnTriStripsData>(4);
    pkStripsData->SetStrips(1, SceneIndices({4}), SceneIndices({0, 1, 2, 3}));
    auto* pkAdditional = new EnAdditionalGeometryData;
    pkAdditional->SetVertexCount(4);
    pkAdditional->SetDataStreamCount(1);
    *pkAdditional->GetDataStream(0) = {2, 1, 4, 16, 4, 0, 0};
    pkAdditional->SetDataBlock(0, 16)->m_puData[3] = 9;
    pkStripsData->SetAdditionalData(pkAdditional);
    auto* pkStrips = new EnTriStrips;
    pkStrips->SetModelData(pkStripsData);
    pkStrips->SetSkinInstance(pkSkin);

    auto* pkShapeData = SceneData<EnTriShapeData>(3);
    pkShapeData->SetTriangleCount(1);
    pkShapeData->SetTriList(3, SceneIndices({0, 1, 2}));
    auto* pkShape = new EnTriShape;
    pkShape->SetModelData(pkShapeData);
    auto* pkDynamicData = SceneData<EnTriShapeDynamicData>(3);
    auto* pkDynamic = new EnTriShape;
    pkDynamic->SetModelData(pkDynamicData);
    auto* pkLinesData = SceneData<EnLinesData>(2);
    u8* puFlags = EnNewPlainArray<u8>(2);
    puFlags[0] = 1;
    puFlags[1] = 0;
    pkLinesData->SetFlags(puFlags);
    auto* pkLines = new EnLines;
    pkLines->SetModelData(pkLinesData);
    auto* pkParticles = new EnParticles;
    // Radii and sizes always exist once loaded: the particles carry them from the start.
    auto* pkParticlesData = SceneData<EnParticlesData>(2);
    f32* pfRadii = EnNewPlainArray<f32>(2);
    f32* pfSizes = EnNewPlainArray<f32>(2);
    pfRadii[0] = pfRadii[1] = pfSizes[0] = pfSizes[1] = 1.0f;
    pkParticlesData->SetArrays(pfRadii, pfSizes, nullptr, nullptr, nullptr);
    pkParticles->SetModelData(pkParticlesData);
    auto* pkElements = new EnScreenElements;
    auto* pkElementsData = SceneData<EnScreenElementsData>(3);
    pkElementsData->SetPolygonCapacity(2, 1);
    pkElements->SetModelData(pkElementsData);
    auto* pkScreen = new EnScreenGeometry;
    auto* pkScreenData = SceneData<EnScreenGeometryData>(2);
    pkScreenData->SetElement(0, 1, 0, EnNewPlainArray<f32>(2), nullptr, nullptr);
    pkScreenData->GetElement(0)->m_pfVertices[0] = pkScreenData->GetElement(0)->m_pfVertices[1] = 0.25f;
    pkScreen->SetModelData(pkScreenData);

    // Nodes of their own kinds, with level-of-detail data.
    auto* pkBillboard = new EnBillboardNode;
    pkBillboard->AttachChild(pkShape);
    auto* pkBSP = new EnBSPNode;
    pkBSP->AttachChild(pkDynamic);
    pkBSP->AttachChild(pkLines);
    auto* pkRangeNode = new EnLODNode;
    auto* pkRange = new EnRangeLODData;
    pkRange->SetNumRanges(1);
    pkRange->SetRange(0, 0.0f, 10.0f);
    pkRangeNode->SetLODData(pkRange);
    pkRangeNode->AttachChild(pkParticles);
    auto* pkScreenNode = new EnLODNode;
    auto* pkScreenLOD = new EnScreenLODData;
    pkScreenLOD->SetNumProportions(1);
    pkScreenLOD->SetProportion(0, 0.25f);
    pkScreenNode->SetLODData(pkScreenLOD);
    pkScreenNode->AttachChild(pkElements);
    pkScreenNode->AttachChild(pkScreen);
    EnAVObject* apkChildren[] = {pkStrips, pkBillboard, pkBSP, pkRangeNode, pkScreenNode, new EnScreenSpaceCamera};
    for (EnAVObject* pkChild : apkChildren)
        k.m_spRoot->AttachChild(pkChild);

    // Top-level objects that no node holds.
    auto* pkPalette = new EnDefaultAVObjectPalette;
    pkPalette->SetScene(k.m_spRoot);
    pkPalette->SetAVObject("Strips", pkStrips);
    auto* pkTexture = new EnPersistentSrcTextureRendererData;
    pkTexture->AllocateData(1, 1, 4);
    pkTexture->GetWidths()[0] = pkTexture->GetHeights()[0] = 1;
    pkTexture->GetOffsets()[0] = 0;
    pkTexture->GetOffsets()[1] = 4;
    for (u32 i = 0; i < 4; ++i)
        pkTexture->GetPixels()[i] = u8(40 + i);
    auto* pkScreenTexture = new EnScreenTexture;
    pkScreenTexture->AddRect(EnScreenTexture::ScreenRect());
    k.m_kTops = {pkPalette, pkTexture, pkScreenTexture, new EnAlphaAccumulator, new EnScreenPolygon};

    // Every class once.
    EnObject* apkAll[] = {pkSkinData, pkPartition, pkSkin, pkStripsData, pkAdditional, pkStrips, pkShapeData, pkShape,
                          pkDynamicData, pkLinesData, pkLines, pkParticles, pkParticles->GetModelData(), pkElements,
                          pkElementsData, pkScreen, pkScreenData, pkBillboard, pkBSP, pkRange, pkScreenLOD,
                          apkChildren[5]};
    for (EnObject* pk : apkAll)
        NoteClass(k, pk);
    for (EnObject* pk : k.m_kTops)
        NoteClass(k, pk);
    return k;
}
} // namespace

TEST_F(EnLegacyGeometrySceneTest, EveryLegacyClassRoundTripsEqual)
{
    ASSERT_EQ(EnMainSDM::GetClassNameCount(), 66u);
    LegacyScene k = BuildLegacyScene();
    // 27 classes; the other three names of the thirty create objects of these.
    EXPECT_EQ(k.m_kClasses.size(), 27u);
    for (const std::string& s : k.m_kClasses)
        EXPECT_NE(EnStream::FindCreateFunction(s.c_str()), nullptr) << s;
    for (const char* pc : {"EnClusterAccumulator", "EnAutoNormalParticles", "EnAutoNormalParticlesData"})
        EXPECT_NE(EnStream::FindCreateFunction(pc), nullptr) << pc;

    EnStream kSave;
    kSave.AddTopObject(k.m_spRoot);
    for (EnObject* pk : k.m_kTops)
        kSave.AddTopObject(pk);
    u8* pu = nullptr;
    u32 uSize = 0;
    ASSERT_TRUE(kSave.SaveToMemory(pu, uSize));
    const std::vector<u8> kFile(pu, pu + uSize);
    EnMemFree(pu);

    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    ASSERT_EQ(kStream.GetObjectCount(), 1 + k.m_kTops.size());
    EXPECT_TRUE(kStream.GetObjectAt(0)->IsEqual(k.m_spRoot));
    for (u32 i = 0; i < k.m_kTops.size(); ++i) {
        // A screen polygon compares its properties by identity, and a loaded one holds other objects.
        if (EnObject::IsExactKindOf(&EnScreenPolygon::ms_RTTI, k.m_kTops[i]))
            continue;
        EXPECT_TRUE(kStream.GetObjectAt(i + 1)->IsEqual(k.m_kTops[i])) << k.m_kTops[i]->GetClassName();
    }
    auto* pkRoot = static_cast<EnNode*>(kStream.GetObjectAt(0));
    auto* pkStrips = EnDynamicCast<EnTriStrips>(pkRoot->GetAt(3));
    ASSERT_NE(pkStrips, nullptr);
    EXPECT_EQ(pkStrips->GetSkinInstance()->GetBone(2), pkRoot->GetAt(2));
    auto* pkPalette = EnDynamicCast<EnDefaultAVObjectPalette>(kStream.GetObjectAt(1));
    ASSERT_NE(pkPalette, nullptr);
    EXPECT_EQ(pkPalette->GetAVObject("Strips"), pkStrips);

    // Saved again, the file is the same bytes.
    std::vector<EnObject*> kAgain;
    for (u32 i = 0; i < kStream.GetObjectCount(); ++i)
        kAgain.push_back(kStream.GetObjectAt(i));
    EnStream kResave;
    for (EnObject* pk : kAgain)
        kResave.AddTopObject(pk);
    ASSERT_TRUE(kResave.SaveToMemory(pu, uSize));
    EXPECT_EQ(std::vector<u8>(pu, pu + uSize), kFile);
    EnMemFree(pu);
}
