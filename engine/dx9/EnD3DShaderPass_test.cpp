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
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/frame/EnRectF.h"
#include "engine/main/EnFrustum.h"
#include "engine/main/EnTransform.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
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
    // A 4 x 4 texture without mipmaps, uploaded through the image converter.
    EnPointer<EnTexture> MakeTexture() const
    {
        EnPointer<EnImageConverter> spBefore = EnImageConverter::GetImageConverter();
        EnImageConverter::SetImageConverter(new EnDevImageConverter);
        EnPointer<EnPixelData> spPixels = new EnPixelData(4, 4, EnPixelFormat::RGBA32, 1, 1);
        const EnTexture::FormatPreferences kPrefs{EnTexture::LAYOUT_COLOR_32,
                                                  EnTexture::ALPHA_FORMAT_SMOOTH,
                                                  EnTexture::MIPMAP_NO};
        EnPointer<EnTexture> sp(EnSourceTexture::Create(spPixels, kPrefs));
        EnImageConverter::SetImageConverter(spBefore);
        return sp;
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

TEST_F(EnD3DShaderPassTest, TexturedStagesBindAndTransformTheirCoordinates)
{
    ASSERT_NE(nullptr, m_spRenderer);
    EnPointer<EnTexture> spTexture = MakeTexture();
    ASSERT_NE(nullptr, spTexture);
    // The camera at (1, 2, 3): its world matrix's rows are right, up, direction and the position.
    m_spRenderer->Do_SetCameraData(EnPoint3(1, 2, 3), EnPoint3(1, 0, 0), EnPoint3(0, 1, 0), EnPoint3(0, 0, 1),
                                   EnFrustum(-1, 1, 1, -1, 0.1f, 10.0f, false), EnRectF{0, 1, 1, 0});
    struct Row
    {
        u32 uFlags;
        f32 afExpected[16];
    };
    const u32 OWN = EnD3DSamplerStage::TRANSFORM_SOURCE_OWN << 28;
    const Row ROWS[] = {
        {OWN | 0, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.25f, 0.5f, 0, 1}},
        {OWN | 1, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1.25f, 2.5f, 3, 0}},
        {OWN | 3, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0.25f, 0.5f, 0, 0}},
        {OWN | 4, {0, 0, 0, 0, 0, 0.5f, 0, 0, 0.5f, 0, 0, 0, 0.5f, 0.5f, 0, 0}},
    };
    for (const Row& r : ROWS) {
        EnD3DSamplerStage* pkStage = EnD3DSamplerStage::Create();
        pkStage->SetStage(0);
        pkStage->SetTexture(spTexture);
        pkStage->SetFilterMode(2);
        pkStage->SetUseTransform(true);
        pkStage->SetTransformFlags(r.uFlags);
        pkStage->GetOwnTransform()[12] = 0.25f;
        pkStage->GetOwnTransform()[13] = 0.5f;
        ASSERT_TRUE(pkStage->Apply());
        EXPECT_NE(nullptr, Cache()->GetTexture(0));
        EXPECT_EQ(0u, Cache()->GetSamplerState(0, D3DSAMP_MIPFILTER)) << "no mipmaps: no mip filter";
        EXPECT_EQ(u32(D3DTEXF_LINEAR), Cache()->GetSamplerState(0, D3DSAMP_MINFILTER));
        D3DMATRIX kOut{};
        ASSERT_EQ(D3D_OK, Device()->GetTransform(D3DTS_TEXTURE0, &kOut));
        for (u32 i = 0; i < 16; ++i)
            EXPECT_NEAR(r.afExpected[i], (&kOut._11)[i], 1e-6f) << "kind " << (r.uFlags & 0xF) << " element " << i;
        pkStage->DecRefCount();
    }
    // Without a transform the stage's transform flags go to 0.
    Cache()->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    EnD3DSamplerStage* pkPlain = EnD3DSamplerStage::Create();
    pkPlain->SetTexture(spTexture);
    ASSERT_TRUE(pkPlain->Apply());
    EXPECT_EQ(0u, Cache()->GetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS));
    pkPlain->DecRefCount();
    // Stages from 1 on are disabled.
    EnD3DSamplerStage::DisableStages(1);
    EXPECT_EQ(u32(D3DTOP_DISABLE), Cache()->GetTextureStageState(1, D3DTSS_COLOROP));
    EXPECT_EQ(nullptr, Cache()->GetTexture(1));
}

TEST_F(EnD3DShaderPassTest, DisablingStagesReachesEveryStageAChangeEnabledAndSendsNothingTwice)
{
    ASSERT_NE(nullptr, m_spRenderer);
    const u32 uStages = Cache()->GetStageCount();
    ASSERT_GE(uStages, 4u);
    IDirect3DTexture9* pkTexture = nullptr;
    ASSERT_EQ(D3D_OK, Device()->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pkTexture, nullptr));
    // What last enabled a stage high up, made through the cache as every state change is.
    const struct
    {
        const char* m_pcName;
        std::function<void()> m_kEnable;
    } kRows[] = {
        {"a colour operation", [&] { Cache()->SetTextureStageState(3, D3DTSS_COLOROP, D3DTOP_MODULATE); }},
        {"an alpha operation", [&] { Cache()->SetTextureStageState(uStages - 1, D3DTSS_ALPHAOP, D3DTOP_ADD); }},
        {"a texture transform",
         [&] { Cache()->SetTextureStageState(2, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2); }},
        {"a stage's texture", [&] { Cache()->SetTexture(uStages - 1, pkTexture); }},
        {"a sampler's texture above the stages", [&] { Cache()->SetTexture(Cache()->GetSamplerCount() - 1, pkTexture); }},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.m_pcName);
        EnD3DSamplerStage::DisableStages(1);
        row.m_kEnable();
        EnD3DSamplerStage::DisableStages(1);
        for (u32 s = 1; s < uStages; ++s) {
            EXPECT_EQ(u32(D3DTOP_DISABLE), Cache()->GetTextureStageState(s, D3DTSS_COLOROP)) << s;
            EXPECT_EQ(u32(D3DTOP_DISABLE), Cache()->GetTextureStageState(s, D3DTSS_ALPHAOP)) << s;
            EXPECT_EQ(0u, Cache()->GetTextureStageState(s, D3DTSS_TEXTURETRANSFORMFLAGS)) << s;
        }
        for (u32 s = 1; s < Cache()->GetSamplerCount(); ++s)
            EXPECT_EQ(nullptr, Cache()->GetTexture(s)) << s;
        ZrD3D9ClearCalls(Device());
        EnD3DSamplerStage::DisableStages(1);
        EXPECT_TRUE(Calls(ZR_D3D9_CALL_SET_STAGE_STATE).empty());
        EXPECT_TRUE(Calls(ZR_D3D9_CALL_SET_TEXTURE).empty());
    }
    Cache()->ForgetTexture(pkTexture);
    pkTexture->Release();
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

//-----------------------------------------------------------------------------
// On the OpenGL device
//-----------------------------------------------------------------------------

#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnLight.h"
#include "platform/ZrPlatformWindow.h"

#include <cstdlib>

namespace
{
bool Near(u32 a, u32 b)
{
    return (a > b ? a - b : b - a) <= 2;
}
} // namespace

// A shader of one pass whose programs read a predefined matrix, a constant, a global and a light's colour through
// their constant maps: the quad lands where the world matrix puts it, in the colour the constants give.
TEST(EnD3DShaderPassGLTest, ConstantsThroughMapsAndPassReachTheScreen)
{
    EnTestEngineScope kEngine;
    ZrD3D9ResetHooks();
    EnDX9Renderer::ShutdownDirect3D();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_TRUE(ZrPlatformVideoStart());
    ASSERT_TRUE(ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("gl")));
    ASSERT_EQ(ZR_D3D9_DEVICE_GL, EnDX9Renderer::ChooseDevice());
    ZrPlatformWindow* pkWindow = ZrPlatformCreateWindow("passes", 0, 0, 64, 64);
    ZrPlatformSetOpenGLWindows(false);
    ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("auto"));
    ASSERT_NE(nullptr, pkWindow);
    EnDX9Renderer::CreationParameters p;
    p.m_uWidth = 64;
    p.m_uHeight = 64;
    p.m_pkDeviceWindow = pkWindow;
    p.m_pkFocusWindow = pkWindow;
    p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
    EnPointer<EnDX9Renderer> spRenderer = EnDX9Renderer::Create(p);
    ASSERT_NE(nullptr, spRenderer);
    EnShaderFactory* pkFactory = new EnShaderFactory();
    pkFactory->IncRefCount();
    EnShaderFactory::SetInstance(pkFactory);
    const bool bOwnTables = EnShaderConstantMap::GetPredefinedMappingCount() == 0;
    if (bOwnTables)
        EnShaderConstantMap::CreatePredefinedMappings();

    {
        const char* const pcVertex = "float4x4 g_World;\n"
                                     "float4 Main(float4 p : POSITION) : POSITION { return mul(p, g_World); }\n";
        const char* const pcPixel = "float4 g_Tint; float4 g_Sun; float4 g_Light;\n"
                                    "float4 Main() : COLOR0 { return g_Tint * g_Sun + g_Light; }\n";
        EnPointer<EnD3DVertexShader> spVertex = EnD3DProgramCreatorHLSL::Get().CreateVertexShaderFromBuffer(
            pcVertex, u32(std::strlen(pcVertex)), "GLPassV", "Main", "vs_3_0", nullptr, 0, true);
        EnPointer<EnD3DPixelShader> spPixel = EnD3DProgramCreatorHLSL::Get().CreatePixelShaderFromBuffer(
            pcPixel, u32(std::strlen(pcPixel)), "GLPassP", "Main", "ps_3_0", true);
        ASSERT_NE(nullptr, spVertex);
        ASSERT_NE(nullptr, spPixel);
        spVertex->DecRefCount();
        spPixel->DecRefCount();

        // The vertex map: the world matrix (a half-size quad, moved right by a quarter of the screen).
        EnPointer<EnD3DShaderConstantMap> spVertexMap = new EnD3DShaderConstantMap(0);
        ASSERT_EQ(0u, spVertexMap->AddPredefinedEntry("World", 0, 0, "g_World"));
        // The pixel map: a constant, a global and the diffuse colour of the first directional light, dimmed.
        EnPointer<EnD3DShaderConstantMap> spPixelMap = new EnD3DShaderConstantMap(1);
        const f32 afTint[4] = {0.5f, 1.0f, 0.25f, 1.0f}, afSun[4] = {0.8f, 0.4f, 1.0f, 1.0f};
        ASSERT_EQ(0u, spPixelMap->AddConstantEntry("g_Tint", 0, 0, 0, 0, nullptr, 16, 4, afTint, true));
        ASSERT_TRUE(EnShaderFactory::RegisterGlobalConstant(EnFixedString("g_Sun"), 7, 16, afSun));
        ASSERT_EQ(0u, spPixelMap->AddGlobalEntry("g_Sun", 7, 0, 0, 0, nullptr, 16, 16,
                                                 EnShaderFactory::GetGlobalConstantEntry(EnFixedString("g_Sun"))->GetData(),
                                                 false));
        EnShaderFactory::ReleaseGlobalConstant(EnFixedString("g_Sun"));
        ASSERT_EQ(0u, spPixelMap->AddObjectEntry("Diffuse", 0, "g_Light", 0,
                                                 EnShaderConstantMap::OBJECT_DIRECTIONAL_LIGHT, 1));

        EnPointer<EnD3DShader> spShader = new EnD3DShader();
        ASSERT_TRUE(spShader->Initialize());
        EnD3DShaderPass* pkPass = EnD3DShaderPass::CreateNewPass();
        pkPass->SetVertexProgram(spVertex);
        pkPass->SetPixelProgram(spPixel);
        pkPass->SetVertexConstantMap(spVertexMap);
        pkPass->SetPixelConstantMap(spPixelMap);
        pkPass->GetRenderStateSet(true)->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE, true);
        pkPass->GetRenderStateSet(true)->SetRenderState(D3DRS_ZENABLE, 0, true);
        spShader->AddPass(pkPass);
        pkPass->DecRefCount();

        EnPointer<EnDirectionalLight> spLight = new EnDirectionalLight();
        spLight->SetDiffuseColor(EnColor(0.2f, 0.1f, 0.3f));
        spLight->SetDimmer(0.5f);
        EnPointer<EnDynamicEffectState> spEffects = new EnDynamicEffectState();
        spEffects->AddEffect(spLight);
        EnTransform kWorld;
        kWorld.m_fScale = 0.5f;
        kWorld.m_kTranslate = EnPoint3(0.5f, 0.0f, 0.0f);
        EnD3DRenderCall kCall;
        kCall.m_pkWorld = &kWorld;
        kCall.m_pkEffects = spEffects;

        const D3DVERTEXELEMENT9 akElements[] = {
            {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END()};
        IDirect3DDevice9* pkDevice = spRenderer->GetD3DDevice();
        IDirect3DVertexDeclaration9* pkDeclaration = nullptr;
        ASSERT_EQ(D3D_OK, pkDevice->CreateVertexDeclaration(akElements, &pkDeclaration));
        const f32 afQuad[4][3] = {{-1, -1, 0.5f}, {1, -1, 0.5f}, {-1, 1, 0.5f}, {1, 1, 0.5f}};

        spRenderer->SetBackgroundColor(EnColor(0.0f, 0.0f, 0.0f));
        ASSERT_TRUE(spRenderer->BeginFrame());
        ASSERT_TRUE(spRenderer->BeginUsingRenderTargetGroup(spRenderer->GetDefaultRenderTargetGroup(),
                                                            EnRenderer::CLEAR_ALL));
        EnDX9RenderStateCache* pkCache = spRenderer->GetRenderStateCache();
        const u32 uCullBefore = pkCache->GetRenderState(D3DRS_CULLMODE);
        ASSERT_EQ(0u, spShader->PreProcessPipeline(&kCall));
        pkCache->SetVertexDeclaration(pkDeclaration);
        for (u32 uLeft = spShader->FirstPass(); uLeft; uLeft = spShader->NextPass()) {
            spShader->SetupRenderingPass(&kCall);
            spShader->SetupTransformations(&kCall);
            spShader->SetupShaderPrograms(&kCall);
            pkCache->CommitShaderConstants();
            EXPECT_EQ(D3D_OK, pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, afQuad, sizeof(afQuad[0])));
            spShader->PostRenderSubmesh(&kCall);
            spShader->PostRender(&kCall);
        }
        spShader->PostProcessPipeline(&kCall);
        EXPECT_EQ(uCullBefore, pkCache->GetRenderState(D3DRS_CULLMODE)) << "the pass put its saved states back";

        EnPointer<EnPixelData> spShot(spRenderer->TakeScreenShot(nullptr, nullptr));
        ASSERT_TRUE(spShot);
        auto Screen = [&](u32 x, u32 y, u32 c) { return u32(spShot->GetPixels()[(y * 64 + x) * 4 + (2 - c)]); };
        // Tint x sun + dimmed light: (0.4 + 0.1, 0.4 + 0.05, 0.25 + 0.15).
        const u32 auInside[3] = {u32(0.5f * 255 + 0.5f), u32(0.45f * 255 + 0.5f), u32(0.4f * 255 + 0.5f)};
        u32 uWrong = 0;
        // The quad spans x 32..63 (its centre at clip x 0.5) and y 16..47.
        for (u32 y = 18; y < 46; y += 3)
            for (u32 x = 34; x < 62; x += 3)
                for (u32 c = 0; c < 3; ++c)
                    uWrong += !Near(Screen(x, y, c), auInside[c]);
        for (u32 y = 2; y < 62; y += 6)
            for (u32 x = 2; x < 30; x += 6)
                for (u32 c = 0; c < 3; ++c)
                    uWrong += Screen(x, y, c) != 0;
        for (u32 x = 34; x < 62; x += 6)
            for (u32 c = 0; c < 3; ++c)
                uWrong += (Screen(x, 4, c) != 0) + (Screen(x, 60, c) != 0);
        EXPECT_EQ(0u, uWrong) << "centre " << Screen(48, 32, 0) << " " << Screen(48, 32, 1) << " "
                              << Screen(48, 32, 2);
        if (const char* pcDir = std::getenv("BTV_DX9_SHOT_DIR")) {
            const std::string kPath = std::string(pcDir) + "/pass_constants_gl.png";
            EXPECT_TRUE(spRenderer->SaveScreenShot(kPath.c_str(), 1));
        }
        ASSERT_TRUE(spRenderer->EndUsingRenderTargetGroup());
        ASSERT_TRUE(spRenderer->EndFrame());
        pkCache->ForgetVertexDeclaration(pkDeclaration);
        pkDeclaration->Release();
    }

    if (bOwnTables)
        EnShaderConstantMap::DestroyPredefinedMappings();
    EnShaderFactory::SetInstance(nullptr);
    pkFactory->DecRefCount();
    spRenderer = nullptr;
    EnDX9Renderer::ShutdownDirect3D();
    ZrPlatformDestroyWindow(pkWindow);
    ZrPlatformVideoStop();
    ZrD3D9ResetHooks();
}
