// Converted legacy geometry drawn on the OpenGL device (offscreen, 1280 x 720): a skinned legacy quad converted to
// a software-skinned mesh follows its raised bone, and its twin written to and read from a file of the current
// version draws the same picture within 2/255.
#include "engine/main/EnCamera.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnPlainArray.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnSkinInstance.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnTriShape.h"
#include "engine/mesh/EnLegacyGeometryConverter.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnMeshCullingProcess.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "tests/EnMeshDrawingTest.h"
#include "tests/EnStreamRoundTrip.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
constexpr f32 RAISE = 0.5f;

// A legacy 0.4 m quad in the plane y = 0 skinned wholly to one bone under the root, glowing orange; converted.
EnPointer<EnNode> ConvertedQuad(EnNode*& pkBone)
{
    EnPointer<EnNode> spRoot = new EnNode;
    pkBone = new EnNode;
    spRoot->AttachChild(pkBone);
    auto* pkData = new EnTriShapeData;
    EnPoint3* pkV = EnNewPlainArray<EnPoint3>(4);
    EnPoint3* pkN = EnNewPlainArray<EnPoint3>(4);
    for (u32 v = 0; v < 4; ++v) {
        pkV[v] = EnPoint3((v & 1) ? 0.2f : -0.2f, 0.0f, (v & 2) ? 0.2f : -0.2f);
        pkN[v] = EnPoint3(0.0f, -1.0f, 0.0f);
    }
    pkData->Replace(4, pkV, pkN, nullptr, nullptr, 0);
    pkData->SetBound(EnBound(EnPoint3(0.0f, 0.0f, 0.0f), 0.3f));
    u16* puList = EnNewPlainArray<u16>(12);
    const u16 LIST[12] = {0, 1, 3, 0, 3, 2, 0, 3, 1, 0, 2, 3}; // both faces
    for (u32 i = 0; i < 12; ++i)
        puList[i] = LIST[i];
    pkData->SetTriList(12, puList);
    EnPointer<EnSkinData> spSkinData = new EnSkinData;
    spSkinData->SetBoneCount(1);
    auto* pkWeights = EnNewPlainArray<EnSkinData::Weight>(4);
    for (u16 v = 0; v < 4; ++v)
        pkWeights[v] = {v, 1.0f};
    spSkinData->SetWeights(0, 4, pkWeights);
    // The bone's bound holds the quad: the skinned mesh's bound is made of its bones' bounds.
    spSkinData->GetBones()[0].m_kBound = EnBound(EnPoint3(0.0f, 0.0f, 0.0f), 0.3f);
    EnPointer<EnSkinInstance> spSkin = new EnSkinInstance;
    spSkin->SetSkinData(spSkinData);
    spSkin->SetRootParent(spRoot);
    spSkin->SetBone(0, pkBone);
    auto* pkShape = new EnTriShape;
    pkShape->SetModelData(pkData);
    pkShape->SetSkinInstance(spSkin);
    auto* pkMaterial = new EnMaterialProperty;
    pkMaterial->SetAmbientColor(EnColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetDiffuseColor(EnColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetSpecularColor(EnColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetEmittance(EnColor(1.0f, 0.5f, 0.0f));
    pkShape->AddProperty(pkMaterial);
    spRoot->AttachChild(pkShape);
    EnRefArray<EnObject> kTops;
    kTops.Add(spRoot);
    EnLegacyGeometryConverter kConverter;
    if (kConverter.ConvertTree(spRoot, kTops, 0, 0) != 1)
        return nullptr;
    return spRoot;
}

class EnLegacySkinnedDrawingTest : public EnMeshDrawingTest
{
protected:
    // The scene with its bone raised, updated and drawn from 5 m back along -y.
    EnPointer<EnPixelData> Draw(EnNode* pkRoot, EnNode* pkBone, const char* pcShot)
    {
        pkBone->SetTranslate(EnPoint3(0.0f, 0.0f, RAISE));
        pkRoot->Update(0.0f);
        pkRoot->UpdateProperties();
        pkRoot->UpdateEffects();
        m_spCamera->SetTranslate(EnPoint3(0.0f, -5.0f, 0.0f));
        EnMatrix3 kLook; // looking along +y, z up
        kLook.FromColumns(EnPoint3(0.0f, 1.0f, 0.0f), EnPoint3(0.0f, 0.0f, 1.0f), EnPoint3(1.0f, 0.0f, 0.0f));
        m_spCamera->SetRotate(kLook);
        m_spCamera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.28125f, -0.28125f, 1.0f, 100.0f, false));
        m_spCamera->Update(0.0f);
        EnPointer<En3DRenderView> spView(new En3DRenderView(m_spCamera, new EnMeshCullingProcess(nullptr)));
        spView->AppendScene(pkRoot);
        return DrawView(spView, EnColorA(0.0f, 0.0f, 0.25f, 1.0f), pcShot);
    }
    EnPointer<EnCamera> m_spCamera = new EnCamera;
};

TEST_F(EnLegacySkinnedDrawingTest, AConvertedSkinnedQuadFollowsItsBoneAndDrawsLikeItsCurrentVersionTwin)
{
    if (!m_kOffscreen.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    EnNode* pkBone = nullptr;
    EnPointer<EnNode> spRoot = ConvertedQuad(pkBone);
    ASSERT_NE(spRoot.Get(), nullptr);
    auto* pkMesh = EnDynamicCast<EnMesh>(spRoot->GetAt(1));
    ASSERT_NE(pkMesh, nullptr);
    ASSERT_NE(EnDynamicCast<EnSkinningMeshModifier>(pkMesh->GetModifierAt(0)), nullptr);
    ASSERT_TRUE(pkMesh->IsModifierEnabled(0));
    // The twin: the converted scene in a file of the current version, read back (no conversion runs on it).
    const std::vector<u8> kFile = EnSaveObjects({spRoot});
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    EnPointer<EnNode> spTwin = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
    ASSERT_NE(spTwin.Get(), nullptr);
    auto* pkTwinBone = EnDynamicCast<EnNode>(spTwin->GetAt(0));
    ASSERT_NE(pkTwinBone, nullptr);
    ASSERT_NE(EnDynamicCast<EnMesh>(spTwin->GetAt(1)), nullptr);

    EnPointer<EnPixelData> spConverted = Draw(spRoot, pkBone, "legacy_skinned_quad_converted.png");
    ASSERT_NE(spConverted.Get(), nullptr);
    struct Probe
    {
        EnPoint3 kAt;
        u8 auRgb[3];
    };
    const Probe PROBES[] = {
        {EnPoint3(0.0f, 0.0f, RAISE), {255, 128, 0}}, // the raised place: the quad
        {EnPoint3(0.0f, 0.0f, 0.0f), {0, 0, 64}},     // its bind place: the clear colour
    };
    for (const Probe& p : PROBES) {
        f32 fX = 0.0f, fY = 0.0f;
        ASSERT_TRUE(m_kOffscreen.Project(p.kAt, fX, fY));
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(m_kOffscreen.Channel(spConverted, u32(fX), u32(fY), c), p.auRgb[c], 2)
                << p.kAt.m_fZ << " channel " << c;
    }
    EnPointer<EnPixelData> spTwinShot = Draw(spTwin, pkTwinBone, "legacy_skinned_quad_twin.png");
    ASSERT_NE(spTwinShot.Get(), nullptr);
    u32 uFar = 0;
    for (u32 y = 0; y < HEIGHT; ++y)
        for (u32 x = 0; x < WIDTH; ++x)
            for (u32 c = 0; c < 3; ++c)
                uFar += std::abs(i32(m_kOffscreen.Channel(spConverted, x, y, c)) -
                                 i32(m_kOffscreen.Channel(spTwinShot, x, y, c))) > 2;
    EXPECT_EQ(uFar, 0u) << "channels differing by more than 2/255";
}
} // namespace
