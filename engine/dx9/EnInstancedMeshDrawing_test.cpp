// Instanced drawing tests: a lit box instanced over three hardware-instance nodes, one outside the view, culled per
// instance on the task pool. On the OpenGL device (offscreen, 1280 x 720) the two visible copies show in the box's
// lit colour and the culled one's place the clear colour; on the recording device the frame is one instanced draw
// of the submesh with 2 instances; a loaded instanced scene keeps its instancing only on a device that instances.
#include "engine/main/EnCamera.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnStream.h"
#include "engine/mesh/EnInstancingMeshModifier.h"
#include "engine/mesh/EnInstancingUtilities.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnMeshCullingProcess.h"
#include "engine/mesh/EnMeshHWInstance.h"
#include "tests/EnMeshDrawingTest.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnStreamRoundTrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
namespace U = EnInstancingUtilities;
using Element = EnDataStreamElement;

constexpr f32 AMBIENT = 0.2f;
constexpr f32 SUN = 0.6f;
const EnColor BOX(0.8f, 0.4f, 0.2f);
// Two copies stand 10 m before the camera; the third lies in the line of sight but beyond the far plane (100 m).
const EnPoint3 PLACES[3] = {EnPoint3(-2.0f, 0.0f, 0.0f), EnPoint3(2.0f, 0.0f, 0.0f), EnPoint3(6.0f, 150.0f, 2.0f)};

// Direct3D 9's lit colour of a face whose ambient is its diffuse, without specular: (global ambient + N.L x sun) x
// diffuse, the global ambient reaching the device as an 8-bit colour.
f32 Lit(f32 fDiffuse, f32 fNDotL)
{
    const f32 fAmbient = std::floor(AMBIENT * 255.0f) / 255.0f;
    return std::min(1.0f, fDiffuse * (fAmbient + std::max(fNDotL, 0.0f) * SUN));
}

struct InstancedBoxes
{
    EnPointer<EnNode> m_spRoot = new EnNode;
    EnPointer<EnCamera> m_spCamera = new EnCamera;
    EnMesh* m_pkMesh = nullptr;
    EnInstancingMeshModifier* m_pkModifier = nullptr;
};

// A 1 m box of 24 vertices (a normal per face) with one submesh, instanced with per-instance culling over 8 slots,
// three nodes at PLACES, a grey ambient light and a white sun shining along +y, the camera 10 m back along -y.
void MakeBoxes(InstancedBoxes& k)
{
    EnPointer<EnMesh> spMesh = new EnMesh;
    std::vector<f32> kPositions, kNormals;
    std::vector<u16> kIndices;
    for (u32 uAxis = 0; uAxis < 3; ++uAxis)
        for (f32 fSide : {-1.0f, 1.0f}) {
            const u32 u = (uAxis + 1) % 3, v = (uAxis + 2) % 3;
            const u16 uFirst = u16(kPositions.size() / 3);
            for (u32 c = 0; c < 4; ++c) {
                f32 af[3] = {};
                af[uAxis] = 0.5f * fSide;
                af[u] = (c & 1) ? 0.5f : -0.5f;
                af[v] = (c & 2) ? 0.5f : -0.5f;
                kPositions.insert(kPositions.end(), af, af + 3);
                f32 afN[3] = {};
                afN[uAxis] = fSide;
                kNormals.insert(kNormals.end(), afN, afN + 3);
            }
            // Both windings: the test does not depend on the culling mode.
            for (u16 i : {0, 1, 3, 0, 3, 2, 0, 3, 1, 0, 2, 3})
                kIndices.push_back(u16(uFirst + i));
        }
    const u8 STATIC = EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_GPU_READ;
    spMesh->AddStream("POSITION", 0, Element::F_FLOAT32_3, 24, STATIC, EnDataStream::USAGE_VERTEX, kPositions.data());
    spMesh->AddStream("NORMAL", 0, Element::F_FLOAT32_3, 24, STATIC, EnDataStream::USAGE_VERTEX, kNormals.data());
    spMesh->AddStream("INDEX", 0, Element::F_UINT16_1, u32(kIndices.size()), STATIC,
                      EnDataStream::USAGE_VERTEX_INDEX, kIndices.data());
    spMesh->SetModelBound(EnBound(EnPoint3(0.0f, 0.0f, 0.0f), 0.9f));
    spMesh->SetInstancingEnabled(true);
    // The source slots the nodes' transforms are written to; the visible stream is made by the modifier.
    constexpr u32 SLOTS = 8;
    EnDataStreamElementSet kRows;
    for (u32 r = 0; r < 3; ++r)
        kRows.AddElement(Element::F_FLOAT32_4);
    EnDataStreamRef* pkSource =
        spMesh->AddStreamRef(new EnToolDataStream(kRows, SLOTS, 0x05, EnDataStream::USAGE_USER), "TRANSFORMS", 0, true);
    pkSource->BindSemanticToElementDescAt(1, "TRANSFORMS", 1);
    pkSource->BindSemanticToElementDescAt(2, "TRANSFORMS", 2);
    spMesh->SetSourceTransformsRef(pkSource);
    U::BindTransformRegions(spMesh, "TRANSFORMS", 1, SLOTS, SLOTS);

    auto* pkMaterial = new EnMaterialProperty;
    pkMaterial->SetDiffuseColor(BOX);
    pkMaterial->SetAmbientColor(BOX);
    pkMaterial->SetSpecularColor(EnColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetEmittance(EnColor(0.0f, 0.0f, 0.0f));
    spMesh->AddProperty(pkMaterial);

    k.m_pkMesh = spMesh;
    k.m_spRoot->AttachChild(spMesh);
    EnPointer<EnInstancingMeshModifier> spModifier = new EnInstancingMeshModifier;
    k.m_pkModifier = spModifier;
    spModifier->SetPerInstanceCulling(true);
    spModifier->SetTargetMesh(spMesh);
    ASSERT_TRUE(spMesh->AddModifierAt(0, spModifier, true));
    ASSERT_TRUE(spMesh->IsModifierEnabled(0));
    U::SetActiveInstanceCount(spMesh, 0);
    for (const EnPoint3& p : PLACES) {
        auto* pkNode = new EnMeshHWInstance;
        pkNode->SetTranslate(p);
        k.m_spRoot->AttachChild(pkNode);
        spModifier->AddInstance(pkNode);
    }
    ASSERT_EQ(U::GetActiveInstanceCount(spMesh), 3u);

    EnPointer<EnAmbientLight> spAmbient = new EnAmbientLight;
    spAmbient->SetAmbientColor(EnColor(AMBIENT, AMBIENT, AMBIENT));
    spAmbient->SetDiffuseColor(EnColor(0.0f, 0.0f, 0.0f));
    spAmbient->SetSpecularColor(EnColor(0.0f, 0.0f, 0.0f));
    k.m_spRoot->AttachChild(spAmbient);
    spAmbient->AttachAffectedNode(k.m_spRoot);
    EnPointer<EnDirectionalLight> spSun = new EnDirectionalLight;
    EnMatrix3 kSun; // travelling along +y
    kSun.FromColumns(EnPoint3(0.0f, 1.0f, 0.0f), EnPoint3(1.0f, 0.0f, 0.0f), EnPoint3(0.0f, 0.0f, -1.0f));
    spSun->SetRotate(kSun);
    spSun->SetAmbientColor(EnColor(0.0f, 0.0f, 0.0f));
    spSun->SetDiffuseColor(EnColor(SUN, SUN, SUN));
    spSun->SetSpecularColor(EnColor(0.0f, 0.0f, 0.0f));
    k.m_spRoot->AttachChild(spSun);
    spSun->AttachAffectedNode(k.m_spRoot);

    k.m_spCamera->SetTranslate(EnPoint3(0.0f, -10.0f, 0.0f));
    EnMatrix3 kLook; // looking along +y, z up
    kLook.FromColumns(EnPoint3(0.0f, 1.0f, 0.0f), EnPoint3(0.0f, 0.0f, 1.0f), EnPoint3(1.0f, 0.0f, 0.0f));
    k.m_spCamera->SetRotate(kLook);
    k.m_spCamera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.28125f, -0.28125f, 1.0f, 100.0f, false));
    k.m_spRoot->AttachChild(k.m_spCamera);
    // The slots are written at the update after the nodes' own (the mesh updates before its sibling nodes).
    k.m_spRoot->Update(0.0f);
    k.m_spRoot->Update(0.04f);
    k.m_spRoot->UpdateProperties();
    k.m_spRoot->UpdateEffects();
}

EnPointer<En3DRenderView> SceneView(const InstancedBoxes& k)
{
    EnPointer<En3DRenderView> spView(new En3DRenderView(k.m_spCamera, new EnMeshCullingProcess(nullptr)));
    spView->AppendScene(k.m_spRoot);
    return spView;
}

class EnInstancedMeshDrawingTest : public EnMeshDrawingTest
{
protected:
    void TearDown() override
    {
        m_kBoxes = InstancedBoxes();
        DropRecording();
        EnMeshDrawingTest::TearDown();
    }
    // A recording device of the caps profile (shader model 3 instances, pixel shader 1.4 with vertex shader 1.1
    // does not).
    bool MakeRecording(u32 eProfile)
    {
        DropRecording();
        ZrD3D9GetHooks().m_eCapsProfile = eProfile;
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = WIDTH;
        p.m_uHeight = HEIGHT;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRecording = EnDX9Renderer::Create(p);
        return m_spRecording != nullptr;
    }
    void DropRecording()
    {
        if (!m_spRecording)
            return;
        m_spRecording = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
    }
    // The draws of one frame of the view on the recording device.
    std::vector<ZrD3D9CallRecord> RecordDraws(EnRenderView* pkView)
    {
        EnPointer<EnViewRenderClick> spClick(new EnViewRenderClick);
        spClick->AppendView(pkView);
        spClick->SetClearMode(EnRenderer::CLEAR_ALL);
        EnPointer<EnDefaultClickRenderStep> spStep(new EnDefaultClickRenderStep);
        spStep->GetRenderClicks().AddTail(spClick);
        EnPointer<EnRenderFrame> spFrame(new EnRenderFrame);
        spFrame->AppendRenderStep(spStep);
        ZrD3D9ClearCalls(m_spRecording->GetD3DDevice());
        spFrame->Draw();
        spFrame->Display();
        std::vector<ZrD3D9CallRecord> kCalls(ZR_D3D9_CALL_RING);
        kCalls.resize(ZrD3D9GetCalls(m_spRecording->GetD3DDevice(), kCalls.data(), u32(kCalls.size())));
        std::erase_if(kCalls, [](const ZrD3D9CallRecord& r) { return r.m_eCall != ZR_D3D9_CALL_DRAW; });
        return kCalls;
    }
    InstancedBoxes m_kBoxes;
    EnPointer<EnDX9Renderer> m_spRecording;
};

TEST_F(EnInstancedMeshDrawingTest, TwoOfThreeCopiesShowInTheLitColourAndTheCulledOneIsNotDrawn)
{
    ASSERT_TRUE(EnTestSluiceScope::Scheduler()->SetWorkerCount(2));
    if (!m_kOffscreen.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    ASSERT_TRUE(m_kOffscreen.Get()->GetFlags() & EnDX9Renderer::CAPS_HARDWAREINSTANCING);
    MakeBoxes(m_kBoxes);
    ASSERT_FALSE(HasFatalFailure());
    EnPointer<EnPixelData> spShot =
        DrawView(SceneView(m_kBoxes), EnColorA(0.0f, 0.0f, 0.25f, 1.0f), "instanced_boxes_two_of_three.png");
    ASSERT_NE(spShot.Get(), nullptr);
    EXPECT_EQ(U::GetVisibleInstanceCount(m_kBoxes.m_pkMesh), 2u);

    // The front faces look at the camera (normal -y) and take the sun fully.
    const u8 LIT[3] = {u8(std::lround(255.0f * Lit(BOX.m_fR, 1.0f))), u8(std::lround(255.0f * Lit(BOX.m_fG, 1.0f))),
                       u8(std::lround(255.0f * Lit(BOX.m_fB, 1.0f)))};
    const u8 CLEAR[3] = {0, 0, 64};
    for (u32 i = 0; i < 2; ++i) {
        f32 fX = 0.0f, fY = 0.0f;
        ASSERT_TRUE(m_kOffscreen.Project(PLACES[i] - EnPoint3(0.0f, 0.5f, 0.0f), fX, fY));
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(m_kOffscreen.Channel(spShot, u32(fX), u32(fY), c), LIT[c], 3)
                << "copy " << i << " channel " << c << " at " << fX << ", " << fY;
    }
    // The culled copy's place, between the copies and beside them: the clear colour.
    for (const EnPoint3& p : {PLACES[2], EnPoint3(0.0f, 0.0f, 0.0f), EnPoint3(4.5f, 0.0f, 0.0f)}) {
        f32 fX = 0.0f, fY = 0.0f;
        ASSERT_TRUE(m_kOffscreen.Project(p, fX, fY));
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(m_kOffscreen.Channel(spShot, u32(fX), u32(fY), c), CLEAR[c], 1) << p.m_fX << " channel " << c;
    }
}
} // namespace

TEST_F(EnInstancedMeshDrawingTest, TheRecordingDeviceDrawsTheSubmeshOnceWithTwoInstances)
{
    ASSERT_TRUE(MakeRecording(ZR_D3D9_CAPS_SM3));
    ASSERT_TRUE(m_spRecording->GetFlags() & EnDX9Renderer::CAPS_HARDWAREINSTANCING);
    MakeBoxes(m_kBoxes);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<ZrD3D9CallRecord> kDraws = RecordDraws(SceneView(m_kBoxes));
    ASSERT_EQ(kDraws.size(), 1u) << "one draw for the one submesh";
    EXPECT_EQ(kDraws[0].m_uB, 24u) << "the box's twelve triangles, both windings";
    EXPECT_EQ(kDraws[0].m_uC, 1u) << "indexed";
    EXPECT_EQ(kDraws[0].m_kStates.m_uStreamFrequency0, D3DSTREAMSOURCE_INDEXEDDATA | 2u) << "two instances";
    EXPECT_EQ(U::GetVisibleInstanceCount(m_kBoxes.m_pkMesh), 2u);
}

TEST_F(EnInstancedMeshDrawingTest, ALoadedInstancedSceneKeepsItsInstancingOnlyOnADeviceThatInstances)
{
    MakeBoxes(m_kBoxes);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<u8> kFile = EnSaveObjects({m_kBoxes.m_spRoot});
    struct Case
    {
        u32 m_eProfile;
        bool m_bInstances;
    };
    for (const Case c : {Case{ZR_D3D9_CAPS_SM3, true}, Case{ZR_D3D9_CAPS_PS14, false}}) {
        ASSERT_TRUE(MakeRecording(c.m_eProfile));
        EXPECT_EQ((m_spRecording->GetFlags() & EnDX9Renderer::CAPS_HARDWAREINSTANCING) != 0, c.m_bInstances);
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
        auto* pkRoot = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
        ASSERT_NE(pkRoot, nullptr);
        auto* pkMesh = EnDynamicCast<EnMesh>(pkRoot->GetAt(0));
        ASSERT_NE(pkMesh, nullptr);
        EXPECT_EQ(pkMesh->GetInstancingEnabled(), c.m_bInstances) << c.m_eProfile;
        EXPECT_EQ(pkMesh->GetModifierByType(&EnInstancingMeshModifier::ms_RTTI) != nullptr, c.m_bInstances);
        EXPECT_EQ(pkMesh->FindStreamBySemantic("TRANSFORMS", 0) != nullptr, c.m_bInstances);
        if (c.m_bInstances) {
            EXPECT_EQ(U::GetActiveInstanceCount(pkMesh), 3u);
            pkRoot->Update(0.0f);
            pkRoot->Update(0.04f);
            pkRoot->UpdateProperties();
            pkRoot->UpdateEffects();
            InstancedBoxes kLoaded;
            kLoaded.m_spRoot = pkRoot;
            kLoaded.m_spCamera = m_kBoxes.m_spCamera;
            const std::vector<ZrD3D9CallRecord> kDraws = RecordDraws(SceneView(kLoaded));
            ASSERT_EQ(kDraws.size(), 1u);
            EXPECT_EQ(kDraws[0].m_kStates.m_uStreamFrequency0, D3DSTREAMSOURCE_INDEXEDDATA | 2u);
        }
    }
}
