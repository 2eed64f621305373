// EnD3DDefaultShader tests on the recording device: the passes and stages built from texturing, effects, alpha and
// fog; the fixed-function table's refusals; and the error shader's colour, jitter and declaration.
#include "engine/dx9/EnD3DDefaultShader.h"

#include "engine/dx9/EnD3DRenderCall.h"
#include "engine/dx9/EnD3DRenderStateSet.h"
#include "engine/dx9/EnD3DSamplerStage.h"
#include "engine/dx9/EnD3DShaderPass.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnProperty.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnTextureEffect.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/material/EnSemanticAdapterTable.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnTestEngineScope.h"
#include "tests/EnTestSkinStreams.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
using TP = EnTexturingProperty;
constexpr u8 PIPELINE_ACCESS = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;

u32 StageState(EnD3DSamplerStage* pkStage, u32 uState)
{
    u32 uValue = 0xDEAD;
    bool bSaved = false;
    pkStage->GetStateBlock().GetTextureStageState(uState, uValue, bSaved);
    return uValue;
}

u32 PassState(EnD3DShaderPass* pkPass, u32 uState)
{
    EnD3DRenderStateSet* pkSet = pkPass->GetRenderStateSet(false);
    u32 uValue = 0xDEAD;
    bool bSaved = false;
    if (pkSet)
        pkSet->GetRenderState(uState, uValue, bSaved);
    return uValue;
}

class EnD3DDefaultShaderTest : public testing::Test
{
protected:
    EnD3DDefaultShaderTest()
    {
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = p.m_uHeight = 64;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(p);
        m_spState = new EnPropertyState;
        m_spMesh = new EnMesh;
        const f32 afPositions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        m_spMesh->AddStream(EnFixedString("POSITION"), 0, EnDataStreamElement::F_FLOAT32_3, 3, PIPELINE_ACCESS,
                            EnDataStream::USAGE_VERTEX, afPositions);
        m_spMesh->AddStream(EnFixedString("TEXCOORD"), 0, EnDataStreamElement::F_FLOAT32_2, 3, PIPELINE_ACCESS,
                            EnDataStream::USAGE_VERTEX, nullptr);
        m_kCall.m_pkMesh = m_spMesh;
        m_kCall.m_pkProperties = m_spState;
    }
    ~EnD3DDefaultShaderTest() override
    {
        m_kTextures.clear();
        m_spEffects = nullptr;
        m_kEffects.clear();
        m_spMesh = nullptr;
        m_spState = nullptr;
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
    }
    EnSourceTexture* Texture()
    {
        EnPointer<EnPixelData> spPixels = new EnPixelData(2, 2, EnPixelFormat::RGBA32);
        m_kTextures.emplace_back(EnSourceTexture::Create(spPixels, EnTexture::FormatPreferences()));
        m_spRenderer->PrecacheTexture(m_kTextures.back());
        return m_kTextures.back();
    }
    TP* Texturing(u32 uApply, bool bBase)
    {
        EnPointer<TP> spTexturing = new TP;
        spTexturing->SetApplyMode(uApply);
        if (bBase)
            spTexturing->SetMap(TP::BASE_INDEX, new TP::Map(Texture(), 0));
        m_spState->SetProperty(spTexturing);
        return spTexturing;
    }
    void AddProjectedLight(bool bClipped)
    {
        if (!m_spEffects)
            m_spEffects = new EnDynamicEffectState;
        EnPointer<EnTextureEffect> spEffect = new EnTextureEffect;
        spEffect->SetTextureType(EnTextureEffect::PROJECTED_LIGHT);
        spEffect->SetEffectTexture(Texture());
        spEffect->SetClippingPlaneEnable(bClipped);
        m_spEffects->AddEffect(spEffect);
        m_kEffects.push_back(spEffect);
        m_kCall.m_pkEffects = m_spEffects;
    }
    EnD3DDefaultShader* Shader() { return m_spRenderer->GetDefaultShader(); }
    void Build()
    {
        Shader()->ResetEffectCache();
        Shader()->UpdatePipeline(&m_kCall);
    }

    EnTestEngineScope m_kEngine;
    EnPointer<EnDX9Renderer> m_spRenderer;
    EnPointer<EnPropertyState> m_spState;
    EnPointer<EnMesh> m_spMesh;
    EnPointer<EnDynamicEffectState> m_spEffects;
    std::vector<EnPointer<EnTextureEffect>> m_kEffects;
    std::vector<EnPointer<EnSourceTexture>> m_kTextures;
    EnD3DRenderCall m_kCall;
};
} // namespace

TEST_F(EnD3DDefaultShaderTest, TheRendererMakesTheDefaultShaderAndItsFallbackMaterial)
{
    ASSERT_NE(nullptr, m_spRenderer);
    ASSERT_NE(nullptr, Shader());
    EXPECT_STREQ("DX9 Fixed Function Pipeline", Shader()->GetName().GetString());
    EXPECT_TRUE(Shader()->GetBestImplementation());
    EXPECT_TRUE(Shader()->IsInitialized());
    ASSERT_NE(nullptr, m_spRenderer->GetFallbackDefaultMaterial());
    m_spRenderer->UseFallbackDefaultMaterial();
    EXPECT_EQ(m_spRenderer->GetFallbackDefaultMaterial(), m_spRenderer->GetDefaultMaterial());
    ASSERT_NE(nullptr, m_spRenderer->GetErrorShader());
    EXPECT_STREQ("EnDX9ErrorShader", m_spRenderer->GetErrorShader()->GetName().GetString());
}

TEST_F(EnD3DDefaultShaderTest, OneStagePipelinesOfTheBaseMapAndTheDiffuseColour)
{
    const struct
    {
        const char* m_pcName;
        u32 m_uApply;
        bool m_bBase;
        u32 m_uColorOp, m_uColorArg1, m_uColorArg2, m_uAlphaOp;
        bool m_bTexture;
    } kRows[] = {
        {"base modulate: texture x diffuse", 2, true, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE,
         true},
        {"base replace: the texture alone", 0, true, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT,
         D3DTOP_SELECTARG1, true},
        {"no base map: the diffuse colour", 2, false, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT,
         D3DTOP_SELECTARG1, false},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.m_pcName);
        Texturing(row.m_uApply, row.m_bBase);
        Build();
        ASSERT_EQ(1u, Shader()->GetPassCount());
        EnD3DShaderPass* pkPass = Shader()->GetPass(0);
        ASSERT_EQ(1u, pkPass->GetStageCount());
        EnD3DSamplerStage* pkStage = pkPass->GetStage(0);
        EXPECT_EQ(row.m_bTexture, pkStage->GetTexture() != nullptr);
        EXPECT_EQ(row.m_uColorOp, StageState(pkStage, D3DTSS_COLOROP));
        EXPECT_EQ(row.m_uColorArg1, StageState(pkStage, D3DTSS_COLORARG1));
        EXPECT_EQ(row.m_uColorArg2, StageState(pkStage, D3DTSS_COLORARG2));
        EXPECT_EQ(row.m_uAlphaOp, StageState(pkStage, D3DTSS_ALPHAOP));
    }
}

TEST_F(EnD3DDefaultShaderTest, ADrawWithTheInputsOfTheLastBuildKeepsItsPassesAndAnyChangeBuildsAgain)
{
    TP* pkTexturing = Texturing(2, true);
    Build();
    ASSERT_EQ(1u, Shader()->GetPassCount());
    EnD3DShaderPass* pkKept = Shader()->GetPass(0);
    u32 uBuilds = Shader()->GetPipelineBuildCount();
    Shader()->UpdatePipeline(&m_kCall);
    EXPECT_EQ(uBuilds, Shader()->GetPipelineBuildCount());
    EXPECT_EQ(pkKept, Shader()->GetPass(0));

    EnPointer<EnAlphaProperty> spAlpha = new EnAlphaProperty;
    EnPointer<EnFogProperty> spFog = new EnFogProperty;
    // Each change is made in place, as the game does, and must reach the next draw's stages.
    const struct
    {
        const char* m_pcName;
        std::function<void()> m_kChange;
        std::function<void(EnD3DSamplerStage*)> m_kCheck;
    } kRows[] = {
        {"another base texture in the same map",
         [&] { pkTexturing->GetMap(TP::BASE_INDEX)->SetTexture(Texture()); },
         [&](EnD3DSamplerStage* pkStage) { EXPECT_EQ(m_kTextures.back().Get(), pkStage->GetTexture()); }},
        {"the apply mode",
         [&] { pkTexturing->SetApplyMode(0); },
         [&](EnD3DSamplerStage* pkStage) { EXPECT_EQ(u32(D3DTOP_SELECTARG1), StageState(pkStage, D3DTSS_COLOROP)); }},
        {"the base map's clamp mode",
         [&] { pkTexturing->GetMap(TP::BASE_INDEX)->m_uFlags = u16(TP::Map::DEFAULT_FLAGS & ~0x3000u); },
         [&](EnD3DSamplerStage* pkStage) {
             u32 uAddress = 0;
             bool bSaved = false;
             pkStage->GetStateBlock().GetSamplerState(EnD3DSamplerStage::SLOT_ADDRESSU, uAddress, bSaved);
             EXPECT_EQ(EnDX9Renderer::GetClampAddress(0, 0), uAddress);
         }},
        {"a texture transform",
         [&] {
             auto* pkTransform = new TP::TextureTransform;
             pkTransform->m_afScale[0] = 2.0f;
             pkTexturing->SetBaseTextureTransform(pkTransform);
         },
         [&](EnD3DSamplerStage* pkStage) {
             EXPECT_EQ(u32(D3DTTFF_COUNT2), StageState(pkStage, D3DTSS_TEXTURETRANSFORMFLAGS));
             EXPECT_EQ(2.0f, pkStage->GetOwnTransform()[0]);
         }},
        {"the transform's scale",
         [&] { pkTexturing->GetMap(TP::BASE_INDEX)->m_pkTransform->SetScale(3.0f, 1.0f); },
         [&](EnD3DSamplerStage* pkStage) { EXPECT_EQ(3.0f, pkStage->GetOwnTransform()[0]); }},
        {"alpha testing",
         [&] {
             spAlpha->SetFlags(u16(spAlpha->GetFlags() | 0x200));
             m_spState->SetProperty(spAlpha);
         },
         [&](EnD3DSamplerStage*) {}},
        {"fog",
         [&] {
             spFog->SetFog(true);
             m_spState->SetProperty(spFog);
         },
         [&](EnD3DSamplerStage*) {}},
        {"the frame's start", [&] { Shader()->ResetEffectCache(); }, [&](EnD3DSamplerStage*) {}},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.m_pcName);
        row.m_kChange();
        Shader()->UpdatePipeline(&m_kCall);
        EXPECT_EQ(uBuilds + 1, Shader()->GetPipelineBuildCount());
        ASSERT_LE(1u, Shader()->GetPassCount());
        ASSERT_LE(1u, Shader()->GetPass(0)->GetStageCount());
        row.m_kCheck(Shader()->GetPass(0)->GetStage(0));
        uBuilds = Shader()->GetPipelineBuildCount();
        Shader()->UpdatePipeline(&m_kCall);
        EXPECT_EQ(uBuilds, Shader()->GetPipelineBuildCount());
    }

    // Texture effects place stages by the camera: every draw builds.
    AddProjectedLight(false);
    Shader()->UpdatePipeline(&m_kCall);
    Shader()->UpdatePipeline(&m_kCall);
    EXPECT_EQ(uBuilds + 2, Shader()->GetPipelineBuildCount());
}

TEST_F(EnD3DDefaultShaderTest, TwoClippedLightsAndABaseMapMakeThreePassesTheLastMultiplying)
{
    Texturing(2, true);
    AddProjectedLight(true);
    AddProjectedLight(true);
    Build();
    ASSERT_EQ(3u, Shader()->GetPassCount());
    // Each clipped light is its effect stage and its clip stage.
    EXPECT_EQ(2u, Shader()->GetPass(0)->GetStageCount());
    EXPECT_EQ(2u, Shader()->GetPass(1)->GetStageCount());
    EXPECT_EQ(u32(D3DBLEND_ONE), PassState(Shader()->GetPass(1), D3DRS_SRCBLEND));
    EXPECT_EQ(u32(D3DBLEND_ONE), PassState(Shader()->GetPass(1), D3DRS_DESTBLEND));
    EnD3DShaderPass* pkLast = Shader()->GetPass(2);
    EXPECT_EQ(u32(D3DBLEND_ZERO), PassState(pkLast, D3DRS_SRCBLEND));
    EXPECT_EQ(u32(D3DBLEND_SRCCOLOR), PassState(pkLast, D3DRS_DESTBLEND));
    ASSERT_EQ(1u, pkLast->GetStageCount());
    EXPECT_EQ(u32(D3DTOP_MODULATE), StageState(pkLast->GetStage(0), D3DTSS_COLOROP));
    EXPECT_EQ(u32(D3DTA_DIFFUSE), StageState(pkLast->GetStage(0), D3DTSS_COLORARG2));
}

TEST_F(EnD3DDefaultShaderTest, FogOverSeveralPassesFogsEachTowardsBlackAndAddsAColourPass)
{
    Texturing(2, true);
    AddProjectedLight(true);
    AddProjectedLight(true);
    EnPointer<EnFogProperty> spFog = new EnFogProperty;
    spFog->SetFog(true);
    m_spState->SetProperty(spFog);
    Build();
    // Two clipped lights and the lit base, then the fog colour.
    ASSERT_EQ(4u, Shader()->GetPassCount());
    // The light passes fog towards black; the base pass only multiplies what they left (ZERO, SRCCOLOR).
    EXPECT_EQ(1u, PassState(Shader()->GetPass(0), D3DRS_FOGENABLE));
    EXPECT_EQ(0xFF000000u, PassState(Shader()->GetPass(0), D3DRS_FOGCOLOR));
    EXPECT_EQ(1u, PassState(Shader()->GetPass(1), D3DRS_FOGENABLE));
    EXPECT_EQ(0u, PassState(Shader()->GetPass(2), D3DRS_FOGENABLE));
    EnD3DShaderPass* pkFogPass = Shader()->GetPass(3);
    EXPECT_EQ(1u, PassState(pkFogPass, D3DRS_FOGENABLE));
    EXPECT_EQ(0xFF000000u, PassState(pkFogPass, D3DRS_TEXTUREFACTOR));
    EXPECT_EQ(u32(D3DTA_TFACTOR), StageState(pkFogPass->GetStage(0), D3DTSS_COLORARG1));
    EXPECT_EQ(u32(D3DBLEND_ONE), PassState(pkFogPass, D3DRS_DESTBLEND));
    // Fog with a single pass changes nothing.
    m_kCall.m_pkEffects = nullptr;
    Build();
    EXPECT_EQ(1u, Shader()->GetPassCount());
    EXPECT_EQ(0xDEADu, PassState(Shader()->GetPass(0), D3DRS_FOGENABLE));
}

TEST_F(EnD3DDefaultShaderTest, FewerStagesThanTexturesDropWhatNeverFits)
{
    // The pass loop never ended on such devices; the item that does not fit an empty pass now goes.
    const u32 uStages = EnD3DShaderPass::GetMaxSimultaneousStages();
    const u32 uTextures = EnD3DShaderPass::GetMaxSimultaneousTextures();
    EnD3DShaderPass::SetMaxSimultaneousStages(1);
    EnD3DShaderPass::SetMaxSimultaneousTextures(4);
    // Alpha testing keeps one stage of every pass for the base alpha: a one-stage pass has no room left.
    EnPointer<EnAlphaProperty> spAlpha = new EnAlphaProperty;
    spAlpha->SetFlags(u16(spAlpha->GetFlags() | 0x200));
    m_spState->SetProperty(spAlpha);
    Texturing(2, true);
    AddProjectedLight(true);
    AddProjectedLight(true);
    const u32 uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    Build();
    EXPECT_GE(Shader()->GetPassCount(), 1u);
    EXPECT_EQ(1u, ZrTestCountLogAfter(ZrLogger::WARNING, uMark, "does not fit an empty pass"));
    EnD3DShaderPass::SetMaxSimultaneousStages(uStages);
    EnD3DShaderPass::SetMaxSimultaneousTextures(uTextures);
}

TEST_F(EnD3DDefaultShaderTest, TheFixedFunctionTableRefusesGapsAndTooManyBones)
{
    const u32 uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    // POSITION at 0 and NORMAL at 16 of one stream: 4 bytes between them.
    EnPointer<EnMesh> spGap = new EnMesh;
    EnDataStreamElementSet kSet;
    kSet.AddElement(EnDataStreamElement::F_FLOAT32_3);
    kSet.AddElement(EnDataStreamElement::GetFormat(EnDataStreamElement::T_FLOAT32, 1, false));
    kSet.AddElement(EnDataStreamElement::F_FLOAT32_3);
    EnDataStream* pkStream = EnDataStream::CreateDataStream(kSet, 3, PIPELINE_ACCESS, EnDataStream::USAGE_VERTEX);
    EnDataStreamRef* pkRef = spGap->AddStreamRef(pkStream, EnFixedString("POSITION"), 0);
    pkRef->BindSemanticToElementDescAt(2, EnFixedString("NORMAL"), 0);
    EnSemanticAdapterTable kTable;
    EXPECT_FALSE(EnD3DDefaultShader::CreateSemanticAdapterTable(spGap, kTable));
    EXPECT_EQ(1u, ZrTestCountLogAfter(ZrLogger::WARNING, uMark,
                                      "Expected to find datastream element with offset 12 but found 16."));

    // A skinned sub-mesh of 5 palette bones.
    EnPointer<EnMesh> spSkinned = new EnMesh;
    spSkinned->AddStream(EnFixedString("POSITION_BP"), 0, EnDataStreamElement::F_FLOAT32_3, 3, PIPELINE_ACCESS,
                         EnDataStream::USAGE_VERTEX, nullptr);
    const u16 auPalette[5] = {0, 1, 2, 3, 4};
    EnDataStreamRef* pkPalette = spSkinned->AddStream(
        EnFixedString("BONE_PALETTE"), 0, EnDataStreamElement::F_UINT16_1, 5,
        EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_CPU_WRITE_STATIC, EnDataStream::USAGE_USER, auPalette,
        true);
    pkPalette->BindRegionToSubmesh(0, {0, 5});
    // Only an attached skin answers the option: bones, a root bone parent, weights and indices.
    spSkinned->AddStream(EnFixedString("BLENDWEIGHT"), 0, EnDataStreamElement::F_FLOAT32_3, 3, PIPELINE_ACCESS,
                         EnDataStream::USAGE_VERTEX, nullptr);
    const u8 auIndices[12] = {};
    spSkinned->AddStream(EnFixedString("BLENDINDICES"), 0,
                         EnDataStreamElement::GetFormat(EnDataStreamElement::T_UINT8, 4, false), 3, PIPELINE_ACCESS,
                         EnDataStream::USAGE_VERTEX, auIndices);
    std::vector<EnPointer<EnNode>> kBones;
    EnPointer<EnSkinningMeshModifier> spSkin = EnTestMakeSkin(5, kBones);
    spSkinned->AddModifierAt(0, spSkin, true);
    ASSERT_TRUE(spSkinned->RequiresMaterialOption(EnFixedString("TRANSFORM_SKINNED")));
    EXPECT_FALSE(EnD3DDefaultShader::CreateSemanticAdapterTable(spSkinned, kTable));
    EXPECT_EQ(1u, ZrTestCountLogAfter(ZrLogger::WARNING, uMark, "Submesh 0 requires more than 4 bones"));

    // A plain mesh: its inputs in stream order, colours and coordinates included.
    EXPECT_TRUE(EnD3DDefaultShader::CreateSemanticAdapterTable(m_spMesh, kTable));
    ASSERT_EQ(2u, kTable.GetFilledCount());
    EXPECT_STREQ("POSITION", kTable.GetEntry(0).m_kRendererSemantic.GetString());
    EXPECT_STREQ("TEXCOORD", kTable.GetEntry(1).m_kRendererSemantic.GetString());
    EXPECT_EQ(2u, kTable.GetEntry(1).m_uComponentCount);
}

TEST_F(EnD3DDefaultShaderTest, TheErrorShaderDrawsANewOpaqueColourEachTimeWithAPositionOnlyTable)
{
    EnShader* pkError = m_spRenderer->GetErrorShader();
    ASSERT_NE(nullptr, pkError);
    auto* pkShader = static_cast<EnDX9ErrorShader*>(pkError);
    ASSERT_EQ(1u, pkError->GetSemanticAdapterTable().GetFilledCount());
    EXPECT_STREQ("POSITION", pkError->GetSemanticAdapterTable().GetEntry(0).m_kRendererSemantic.GetString());
    std::srand(7);
    pkShader->UpdatePipeline(&m_kCall);
    const u32 uFirst = pkShader->GetLastColor();
    pkShader->UpdatePipeline(&m_kCall);
    EXPECT_NE(uFirst, pkShader->GetLastColor());
    EXPECT_EQ(0xFF000000u, pkShader->GetLastColor() & 0xFF000000u);
    ASSERT_EQ(1u, pkShader->GetPassCount());
    EXPECT_EQ(pkShader->GetLastColor(), PassState(pkShader->GetPass(0), D3DRS_TEXTUREFACTOR));
    EXPECT_EQ(u32(D3DTA_TFACTOR), StageState(pkShader->GetPass(0)->GetStage(0), D3DTSS_COLORARG1));
}
