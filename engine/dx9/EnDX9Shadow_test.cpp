// Shadows on the Direct3D 9 renderer over the recording device: the renderer reports its shader models to the
// shadow manager, and a spot light with a generator draws its three casters (not the ground, an unaffected caster)
// into a 512 x 512 map before the scene; a static generator waits for a dirty map and a switched-off light drops
// its click.
#include "engine/dx9/EnDX9Renderer.h"

#include "engine/frame/EnShadowManager.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnNode.h"
#include "engine/mesh/EnMesh.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnTestEngineScope.h"
#include "tests/EnTestShadowManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr u8 SHADOW_MESH_ACCESS = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;

class EnDX9ShadowTest : public testing::Test
{
protected:
    EnDX9ShadowTest()
    {
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnTestRestartShadowManager();
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = p.m_uHeight = 64;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(p);
    }
    ~EnDX9ShadowTest() override
    {
        if (EnShadowManager* pk = EnShadowManager::GetShadowManager())
            if (m_spGenerator)
                pk->RemoveShadowGenerator(m_spGenerator);
        m_spGenerator = nullptr;
        m_spRoot = nullptr;
        m_spLight = nullptr;
        EnShadowManager::Shutdown();
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
    }
    EnMesh* Mesh(EnNode* pkParent, const EnPoint3& kAt)
    {
        auto* pk = new EnMesh;
        const f32 afPositions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        pk->AddStream(EnRenderObject::GetCommonSemanticName(1), 0, EnDataStreamElement::F_FLOAT32_3, 3, SHADOW_MESH_ACCESS,
                      EnDataStream::USAGE_VERTEX, afPositions);
        pk->SetSubmeshCount(1);
        pk->SetTranslate(kAt);
        pk->SetWorldBound(EnBound(kAt, 1.0f));
        pkParent->AttachChild(pk);
        return pk;
    }
    // One frame: the shadow clicks, then a scene click drawing every mesh; the draws of each target in order.
    std::vector<std::pair<u32, u32>> Frame(u32& uShadowClicks)
    {
        EnShadowManager::ClickList& kClicks = EnShadowManager::GetShadowManager()->GetShadowRenderClicks();
        uShadowClicks = kClicks.GetCount();
        EnPointer<EnDefaultClickRenderStep> spStep(new EnDefaultClickRenderStep);
        for (auto* pkPos = kClicks.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
            spStep->GetRenderClicks().AddTail(pkPos->m_pkElement);
        EnPointer<EnViewRenderClick> spScene(new EnViewRenderClick);
        EnPointer<En3DRenderView> spView(new En3DRenderView(new EnCamera));
        spView->AppendScene(m_spRoot);
        spScene->AppendView(spView);
        spScene->SetClearMode(EnRenderer::CLEAR_ALL);
        spStep->GetRenderClicks().AddTail(spScene);
        EnPointer<EnRenderFrame> spFrame(new EnRenderFrame);
        spFrame->AppendRenderStep(spStep);
        ZrD3D9ClearCalls(m_spRenderer->GetD3DDevice());
        spFrame->Draw();
        spFrame->Display();
        // (viewport width, draws) per viewport set.
        std::vector<ZrD3D9CallRecord> kCalls(ZR_D3D9_CALL_RING);
        const u32 n = ZrD3D9GetCalls(m_spRenderer->GetD3DDevice(), kCalls.data(), u32(kCalls.size()));
        std::vector<std::pair<u32, u32>> kOut;
        for (u32 i = 0; i < n; ++i) {
            if (kCalls[i].m_eCall == ZR_D3D9_CALL_SET_VIEWPORT && (kOut.empty() || kOut.back().first != kCalls[i].m_uC))
                kOut.push_back({kCalls[i].m_uC, 0});
            else if (kCalls[i].m_eCall == ZR_D3D9_CALL_DRAW && !kOut.empty())
                ++kOut.back().second;
        }
        return kOut;
    }

    EnTestEngineScope m_kEngine;
    EnPointer<EnDX9Renderer> m_spRenderer;
    EnPointer<EnNode> m_spRoot;
    EnPointer<EnSpotLight> m_spLight;
    EnPointer<EnShadowGenerator> m_spGenerator;
};
} // namespace

TEST_F(EnDX9ShadowTest, ASpotLightsShadowClickDrawsItsCastersBeforeTheScene)
{
    ASSERT_NE(m_spRenderer, nullptr);
    EnShadowManager* pkShadows = EnShadowManager::GetShadowManager();
    ASSERT_TRUE(pkShadows->GetRendererShadowSupport());
    m_spRoot = new EnNode;
    for (u32 i = 0; i < 3; ++i)
        Mesh(m_spRoot, EnPoint3(f32(i) * 2.0f, 0.0f, 0.0f));
    EnPointer<EnNode> spGroundNode(new EnNode);
    EnMesh* pkGround = Mesh(spGroundNode, EnPoint3(0.0f, 0.0f, -2.0f));
    m_spRoot->AttachChild(spGroundNode);
    m_spLight = new EnSpotLight;
    m_spLight->SetSpotAngle(40.0f);
    m_spLight->SetTranslate(EnPoint3(0.0f, 0.0f, 10.0f));
    m_spLight->UpdateWorldData();
    m_spLight->AttachAffectedNode(m_spRoot);
    m_spGenerator = new EnShadowGenerator(m_spLight);
    m_spGenerator->SetSizeHint(512);
    m_spGenerator->AttachUnaffectedCasterNode(spGroundNode);
    ASSERT_TRUE(pkShadows->AddShadowGenerator(m_spGenerator));
    m_spRoot->UpdateEffects();
    // The ground receives: its effect state holds the light and through it the generator.
    ASSERT_NE(pkGround->GetEffectState(), nullptr);
    ASSERT_NE(pkGround->GetEffectState()->GetLightList(), nullptr);
    EXPECT_EQ(pkGround->GetEffectState()->GetLightList()->m_pkEffect, m_spLight.Get());
    EXPECT_EQ(EnShadowGenerator::GetFromEffect(m_spLight), m_spGenerator.Get());
    EXPECT_EQ(m_spLight->GetEffectType(), 7);

    u32 uClicks = 0;
    const std::vector<std::pair<u32, u32>> kTargets = Frame(uClicks);
    EXPECT_EQ(uClicks, 1u);
    // The 512 map with the three casters first, then the 64 back buffer with all four meshes.
    ASSERT_GE(kTargets.size(), 2u);
    EXPECT_EQ(kTargets[0], (std::pair<u32, u32>{512, 3}));
    EXPECT_EQ(kTargets.back(), (std::pair<u32, u32>{64, 4}));
    ASSERT_EQ(m_spGenerator->GetShadowMapCount(), 1u);
    EXPECT_EQ(m_spGenerator->GetShadowMap(0)->GetTexture()->GetWidth(), 512u);

    // A static generator's click stays out until a map is marked dirty.
    m_spGenerator->SetStatic(true);
    Frame(uClicks);
    EXPECT_EQ(uClicks, 0u);
    m_spGenerator->MarkShadowMapsDirty();
    EXPECT_EQ(Frame(uClicks).front(), (std::pair<u32, u32>{512, 3}));
    EXPECT_EQ(uClicks, 1u);
    m_spGenerator->SetStatic(false);
    // Switching the light off removes the click the next frame.
    m_spLight->SetSwitch(false);
    Frame(uClicks);
    EXPECT_EQ(uClicks, 0u);
    m_spLight->DetachAffectedNode(m_spRoot);
}

TEST_F(EnDX9ShadowTest, TheRendererReportsItsShaderModelsAtCreation)
{
    ASSERT_NE(m_spRenderer, nullptr);
    // The recording device offers shader model 3.
    EXPECT_TRUE(EnShadowManager::GetShadowManager()->GetRendererShadowSupport());
    EnShadowManager::GetShadowManager()->SetShadowsEnabled(false, false);
    EnShadowManager::GetShadowManager()->SetShadowsEnabled(true, false);
    EXPECT_TRUE(EnShadowManager::GetShadowManager()->GetActive());
}
