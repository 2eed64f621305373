// EnD3DShaderPass tests: render-state sets and their restore, stage-state blocks, sampler stages, pass limits and
// pooling, program binding, and the shader base's pass protocol on the recording device.
#include "engine/dx9/EnD3DShaderPass.h"

#include "engine/dx9/EnD3DProgramCreator.h"
#include "engine/dx9/EnD3DRenderCall.h"
#include "engine/dx9/EnD3DRenderStateSet.h"
#include "engine/dx9/EnD3DSamplerStage.h"
#include "engine/dx9/EnD3DShader.h"
#include "engine/dx9/EnD3DShaderConstantMap.h"
#include "engine/dx9/EnD3DShaderProgram.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnTransform.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
class EnD3DShaderPassTest : public testing::Test
{
protected:
    explicit EnD3DShaderPassTest(u32 eCaps = ZR_D3D9_CAPS_SM3)
    {
        ZrD3D9ResetHooks();
        ZrD3D9GetHooks().m_eCapsProfile = eCaps;
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnDX9Renderer::ShutdownDirect3D();
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = 16;
        p.m_uHeight = 16;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(p);
        m_pkFactory = new EnShaderFactory();
        m_pkFactory->IncRefCount();
        EnShaderFactory::SetInstance(m_pkFactory);
    }
    ~EnD3DShaderPassTest() override
    {
        EnShaderFactory::SetInstance(nullptr);
        m_pkFactory->DecRefCount();
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
    }
    IDirect3DDevice9* Device() const { return m_spRenderer->GetD3DDevice(); }
    EnDX9RenderStateCache* Cache() const { return m_spRenderer->GetRenderStateCache(); }
    // The recorded calls of a kind since the last clear.
    std::vector<ZrD3D9CallRecord> Calls(u32 eCall) const
    {
        std::vector<ZrD3D9CallRecord> k(ZR_D3D9_CALL_RING), kOut;
        k.resize(ZrD3D9GetCalls(Device(), k.data(), u32(k.size())));
        for (const ZrD3D9CallRecord& r : k)
            if (r.m_eCall == eCall)
                kOut.push_back(r);
        return kOut;
    }
    EnPointer<EnTexture> MakeTexture() const
    {
        EnPointer<EnPixelData> spPixels = new EnPixelData(4, 4, EnPixelFormat::RGBA32, 1, 1);
        return EnPointer<EnTexture>(EnSourceTexture::Create(spPixels, EnTexture::ms_kDefaultPreferences));
    }

    EnTestEngineScope m_kEngine;
    EnPointer<EnDX9Renderer> m_spRenderer;
    EnShaderFactory* m_pkFactory = nullptr;
};

class EnD3DShaderPassPlainFiltersTest : public EnD3DShaderPassTest
{
protected:
    EnD3DShaderPassPlainFiltersTest() : EnD3DShaderPassTest(ZR_D3D9_CAPS_PLAIN_FILTERS) {}
};
} // namespace

TEST_F(EnD3DShaderPassTest, RenderStateSetsKeepOneNodePerStateAndRestoreSavedOnes)
{
    ASSERT_NE(nullptr, m_spRenderer);
    EnD3DRenderStateSet* pkSet = EnD3DRenderStateSet::Create();
    pkSet->SetRenderState(D3DRS_ZENABLE, 0, true);
    pkSet->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE, false);
    pkSet->SetRenderState(D3DRS_ZENABLE, 0, false);
    EXPECT_EQ(0u, pkSet->GetSavedStates().m_uCount);
    ASSERT_EQ(2u, pkSet->GetPlainStates().m_uCount);
    EXPECT_EQ(u32(D3DRS_ZENABLE), pkSet->GetPlainStates().m_pkHead->m_uState) << "moved to the head";
    u32 uValue = 7;
    bool bSaved = true;
    EXPECT_TRUE(pkSet->GetRenderState(D3DRS_ZENABLE, uValue, bSaved));
    EXPECT_EQ(0u, uValue);
    EXPECT_FALSE(bSaved);
    pkSet->RemoveRenderState(D3DRS_ZENABLE);
    EXPECT_FALSE(pkSet->GetRenderState(D3DRS_ZENABLE, uValue, bSaved));

    // Saved states go back to the device value before Apply; plain ones stay.
    Cache()->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    Cache()->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    pkSet->SetRenderState(D3DRS_ALPHABLENDENABLE, 1, true);
    pkSet->Apply();
    EXPECT_EQ(1u, Cache()->GetRenderState(D3DRS_ALPHABLENDENABLE));
    EXPECT_EQ(u32(D3DCULL_NONE), Cache()->GetRenderState(D3DRS_CULLMODE));
    ZrD3D9ClearCalls(Device());
    pkSet->Restore();
    EXPECT_EQ(0u, Cache()->GetRenderState(D3DRS_ALPHABLENDENABLE));
    EXPECT_EQ(u32(D3DCULL_NONE), Cache()->GetRenderState(D3DRS_CULLMODE));
    const auto kCalls = Calls(ZR_D3D9_CALL_SET_RENDER_STATE);
    ASSERT_EQ(1u, kCalls.size());
    EXPECT_EQ(u32(D3DRS_ALPHABLENDENABLE), kCalls[0].m_uA);
    // A second Apply with nothing changed sends only what differs.
    pkSet->Apply();
    ZrD3D9ClearCalls(Device());
    pkSet->Apply();
    EXPECT_TRUE(Calls(ZR_D3D9_CALL_SET_RENDER_STATE).empty());
    EnD3DRenderStateSet::Release(pkSet);
}

TEST_F(EnD3DShaderPassTest, StageBlocksIgnoreStatesPastTheirTables)
{
    EnD3DStageStateBlock kBlock;
    kBlock.SetTextureStageState(33, 1, false);
    kBlock.SetSamplerState(14, 1, false);
    EXPECT_EQ(0u, kBlock.GetTextureStageStateCount(EnD3DStageStateBlock::LIST_PLAIN));
    EXPECT_EQ(0u, kBlock.GetSamplerStateCount(EnD3DStageStateBlock::LIST_PLAIN));
    kBlock.SetTextureStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, true);
    kBlock.SetTextureStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
    EXPECT_EQ(1u, kBlock.GetTextureStageStateCount(EnD3DStageStateBlock::LIST_PLAIN));
    EXPECT_EQ(0u, kBlock.GetTextureStageStateCount(EnD3DStageStateBlock::LIST_SAVED));
    EXPECT_EQ(u32(D3DSAMP_ADDRESSU), EnD3DStageStateBlock::SamplerStateOfSlot(0));
    EXPECT_EQ(0u, EnD3DStageStateBlock::SamplerStateOfSlot(13));
}

TEST_F(EnD3DShaderPassTest, StagesWithoutTexturesApplyOnlyTheirStates)
{
    ASSERT_NE(nullptr, m_spRenderer);
    EnD3DSamplerStage* pkStage = EnD3DSamplerStage::Create();
    pkStage->SetStage(1);
    pkStage->GetStateBlock().SetTextureStageState(D3DTSS_COLOROP, D3DTOP_ADD, false);
    pkStage->SetClampMode(1);
    pkStage->SetUseTransform(true);
    ZrD3D9ClearCalls(Device());
    EXPECT_TRUE(pkStage->Apply());
    EXPECT_EQ(u32(D3DTOP_ADD), Cache()->GetTextureStageState(1, D3DTSS_COLOROP));
    EXPECT_EQ(u32(D3DTADDRESS_CLAMP), Cache()->GetSamplerState(1, D3DSAMP_ADDRESSU));
    EXPECT_EQ(u32(D3DTADDRESS_WRAP), Cache()->GetSamplerState(1, D3DSAMP_ADDRESSV));
    EXPECT_EQ(1u, Cache()->GetTextureStageState(1, D3DTSS_TEXCOORDINDEX));
    EXPECT_TRUE(Calls(ZR_D3D9_CALL_SET_TEXTURE).empty());
    EXPECT_TRUE(Calls(ZR_D3D9_CALL_SET_TRANSFORM).empty());
    // Back to the pool cleared.
    pkStage->DecRefCount();
    EnD3DSamplerStage* pkAgain = EnD3DSamplerStage::Create();
    EXPECT_EQ(pkStage, pkAgain) << "the pool hands the stage out again";
    EXPECT_EQ(0u, pkAgain->GetStateBlock().GetTextureStageStateCount(EnD3DStageStateBlock::LIST_PLAIN));
    EXPECT_EQ(0u, pkAgain->GetStage());
    pkAgain->DecRefCount();
}

TEST_F(EnD3DShaderPassPlainFiltersTest, AnisotropicFilteringFallsBackToLinear)
{
    ASSERT_NE(nullptr, m_spRenderer);
    EnD3DSamplerStage* pkStage = EnD3DSamplerStage::Create();
    pkStage->SetFilterMode(6);
    u32 uValue = 0;
    bool bSaved = false;
    ASSERT_TRUE(pkStage->GetStateBlock().GetSamplerState(EnD3DSamplerStage::SLOT_MINFILTER, uValue, bSaved));
    EXPECT_EQ(u32(D3DTEXF_LINEAR), uValue);
    ASSERT_TRUE(pkStage->GetStateBlock().GetSamplerState(EnD3DSamplerStage::SLOT_MAGFILTER, uValue, bSaved));
    EXPECT_EQ(u32(D3DTEXF_LINEAR), uValue);
    pkStage->DecRefCount();
}

TEST_F(EnD3DShaderPassTest, PassLimitsAndPooling)
{
    ASSERT_NE(nullptr, m_spRenderer);
    const u32 uStages = EnD3DShaderPass::GetMaxSimultaneousStages();
    const u32 uTextures = EnD3DShaderPass::GetMaxSimultaneousTextures();
    EnD3DShaderPass::SetMaxSimultaneousStages(2);
    EnD3DShaderPass::SetMaxSimultaneousTextures(2);
    EnPointer<EnTexture> spTexture = MakeTexture();
    ASSERT_NE(nullptr, spTexture);

    EnD3DShaderPass* pkPass = EnD3DShaderPass::CreateNewPass();
    EnD3DSamplerStage* pkStage = EnD3DSamplerStage::Create();
    pkStage->SetTexture(spTexture);
    ASSERT_TRUE(pkPass->CanAddStages(1, 1));
    EXPECT_EQ(0u, pkPass->SetStage(pkPass->GetNextStage(), pkStage));
    pkStage->DecRefCount();
    EXPECT_EQ(1u, pkPass->GetTextureCount());
    ASSERT_TRUE(pkPass->CanAddStages(1, 1)) << "one more textured stage fits";
    pkStage = EnD3DSamplerStage::Create();
    pkStage->SetTexture(spTexture);
    EXPECT_EQ(0u, pkPass->SetStage(pkPass->GetNextStage(), pkStage));
    pkStage->DecRefCount();
    EXPECT_FALSE(pkPass->CanAddStages(1, 1)) << "no third";
    EXPECT_FALSE(pkPass->CanAddStages(0, 1));
    EXPECT_EQ(1u, pkPass->SetStage(EnD3DShaderPass::GetMaxSamplers(), nullptr));
    EXPECT_EQ(2u, pkPass->GetNextStage());

    // The last reference puts the pass back; the next pass is the same memory.
    const u32 uFree = EnD3DShaderPass::GetFreePassCount();
    pkPass->DecRefCount();
    EXPECT_EQ(uFree + 1, EnD3DShaderPass::GetFreePassCount());
    EnD3DShaderPass* pkNext = EnD3DShaderPass::CreateNewPass();
    EXPECT_EQ(pkPass, pkNext);
    EXPECT_EQ(0u, pkNext->GetStageCount());
    EXPECT_EQ(nullptr, pkNext->GetStage(0));
    pkNext->DecRefCount();
    EnD3DShaderPass::SetMaxSimultaneousStages(uStages);
    EnD3DShaderPass::SetMaxSimultaneousTextures(uTextures);
}

TEST_F(EnD3DShaderPassTest, PassesBindProgramsOrTheDeclaration)
{
    ASSERT_NE(nullptr, m_spRenderer);
    const char* const pcSource = "float4 Main(float4 p : POSITION) : POSITION { return p; }\n";
    EnD3DVertexShader* pkProgram = EnD3DProgramCreatorHLSL::Get().CreateVertexShaderFromBuffer(
        pcSource, u32(std::strlen(pcSource)), "Pass", "Main", "vs_3_0", nullptr, 0, true);
    ASSERT_NE(nullptr, pkProgram);
    EnD3DShaderPass* pkWith = EnD3DShaderPass::CreateNewPass();
    pkWith->SetVertexProgram(pkProgram);
    pkProgram->DecRefCount();
    EnD3DShaderPass* pkWithout = EnD3DShaderPass::CreateNewPass();

    const D3DVERTEXELEMENT9 akElements[] = {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
                                            D3DDECL_END()};
    IDirect3DVertexDeclaration9* pkDeclaration = nullptr;
    ASSERT_EQ(D3D_OK, Device()->CreateVertexDeclaration(akElements, &pkDeclaration));
    EnD3DRenderCall kCall;
    kCall.m_pkDeclaration = pkDeclaration;
    EXPECT_EQ(0u, pkWith->SetupShaderPrograms(&kCall));
    EXPECT_EQ(pkProgram->GetVertexShader(), Cache()->GetVertexShader());
    EXPECT_EQ(0u, pkWithout->SetupShaderPrograms(&kCall));
    EXPECT_EQ(nullptr, Cache()->GetVertexShader());
    EXPECT_TRUE(Cache()->IsVertexDeclarationSet());
    EXPECT_EQ(pkDeclaration, Cache()->GetVertexDeclaration());
    pkWith->DecRefCount();
    pkWithout->DecRefCount();
    Cache()->ForgetVertexDeclaration(pkDeclaration);
    pkDeclaration->Release();
}

TEST_F(EnD3DShaderPassTest, ShaderProtocolOverPasses)
{
    ASSERT_NE(nullptr, m_spRenderer);
    EnPointer<EnD3DShader> spShader = new EnD3DShader();
    EXPECT_EQ(EnD3DShader::SKIP_MESH, spShader->PreProcessPipeline(nullptr)) << "uninitialised";
    ASSERT_TRUE(spShader->Initialize());
    EXPECT_EQ(0u, spShader->FirstPass()) << "no passes";
    EXPECT_TRUE(spShader->AllPassesUseVertexPrograms());
    EXPECT_FALSE(spShader->AnyPassUsesVertexPrograms());

    // Two passes, each saving a state; the model transform is set on the first pass only.
    for (u32 i = 0; i < 2; ++i) {
        EnD3DShaderPass* pkPass = EnD3DShaderPass::CreateNewPass();
        pkPass->GetRenderStateSet(true)->SetRenderState(D3DRS_ZWRITEENABLE, 1, true);
        spShader->AddPass(pkPass);
        pkPass->DecRefCount();
    }
    Cache()->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    EnTransform kWorld;
    kWorld.m_kTranslate = EnPoint3(4.0f, 5.0f, 6.0f);
    EnD3DRenderCall kCall;
    kCall.m_pkWorld = &kWorld;
    ZrD3D9ClearCalls(Device());
    EXPECT_EQ(0u, spShader->PreProcessPipeline(&kCall));
    u32 uLeft = spShader->FirstPass();
    EXPECT_EQ(2u, uLeft);
    u32 uPasses = 0;
    while (uLeft) {
        spShader->SetupRenderingPass(&kCall);
        EXPECT_EQ(1u, Cache()->GetRenderState(D3DRS_ZWRITEENABLE));
        spShader->SetupTransformations(&kCall);
        spShader->SetupShaderPrograms(&kCall);
        spShader->PostRender(&kCall);
        ++uPasses;
        uLeft = spShader->NextPass();
        EXPECT_EQ(0u, Cache()->GetRenderState(D3DRS_ZWRITEENABLE)) << "the pass put its saved state back";
    }
    spShader->PostProcessPipeline(&kCall);
    EXPECT_EQ(2u, uPasses);
    const auto kTransforms = Calls(ZR_D3D9_CALL_SET_TRANSFORM);
    ASSERT_EQ(1u, kTransforms.size());
    EXPECT_EQ(u32(D3DTS_WORLD), kTransforms[0].m_uA);
    EXPECT_EQ(4.0f, m_spRenderer->GetWorldMatrix()._41);

    // A device loss leaves it uninitialised; the reset restores it while a renderer is set.
    spShader->HandleDeviceLost();
    EXPECT_FALSE(spShader->IsInitialized());
    spShader->HandleDeviceReset();
    EXPECT_TRUE(spShader->IsInitialized());
    spShader->SetD3DRenderer(nullptr);
    spShader->HandleDeviceLost();
    spShader->HandleDeviceReset();
    EXPECT_FALSE(spShader->IsInitialized());
    spShader->RemoveAllPasses();
    EXPECT_EQ(0u, spShader->GetPassCount());
}
