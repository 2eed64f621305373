// EnDX9FragmentShader tests: sampler names to stage sources, the per-mesh choice of stage textures (switched-off
// projected lights and empty decal places skipped), what the fragment material fills (passes, programs, maps,
// alpha blending), and the shadow-write shader's cull modes on the recording device.
#include "engine/dx9/EnDX9FragmentShader.h"

#include "engine/dx9/EnD3DRenderCall.h"
#include "engine/dx9/EnD3DRenderStateSet.h"
#include "engine/dx9/EnD3DSamplerStage.h"
#include "engine/dx9/EnD3DShaderPass.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnProperty.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnTextureEffect.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/material/EnGPUProgram.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using F = EnDX9FragmentShader;

class EnDX9FragmentShaderTest : public testing::Test
{
protected:
    EnDX9FragmentShaderTest()
    {
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnDX9Renderer::ShutdownDirect3D();
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = p.m_uHeight = 16;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(p);
    }
    ~EnDX9FragmentShaderTest() override
    {
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
    }
    static EnPointer<EnTexture> Texture()
    {
        EnPointer<EnPixelData> spPixels(new EnPixelData(4, 4, EnPixelFormat::RGBA32, 1, 1));
        return EnPointer<EnTexture>(EnSourceTexture::Create(
            spPixels, {EnTexture::LAYOUT_COLOR_32, EnTexture::ALPHA_FORMAT_NONE, EnTexture::MIPMAP_NO}));
    }
    static EnPointer<EnD3DSamplerStage> Stage(const char* pcName, u32 n)
    {
        EnPointer<EnD3DSamplerStage> spStage(EnD3DSamplerStage::Create());
        spStage->DecRefCount();
        u32 uFlags = 0;
        u16 uSelector = 0;
        EXPECT_TRUE(F::ClassifySampler(pcName, n, uFlags, uSelector)) << pcName;
        spStage->SetSourceFlags(uFlags);
        spStage->SetEffectSelector(uSelector);
        return spStage;
    }

    EnTestEngineScope m_kEngine;
    EnPointer<EnDX9Renderer> m_spRenderer;
};
} // namespace

TEST_F(EnDX9FragmentShaderTest, SamplerNamesGiveTheirSources)
{
    const struct
    {
        const char* m_pcName;
        u32 m_uIndex;
        u32 m_uFlags;
        u16 m_uSelector;
    } CASES[] = {
        {"Base", 0, 2u << 20, 0},          {"Dark", 0, 3u << 20, 0},         {"Gloss", 0, 5u << 20, 0},
        {"Normal", 0, 8u << 20, 0},        {"Parallax", 0, 9u << 20, 0},     {"Decal", 2, (1u << 24) | 2, 0},
        {"Shader", 4, (2u << 24) | 4, 0},  {"ProjectedLight", 1, 0, 0x0901}, {"ProjectedShadow", 0, 0, 0x0A00},
        {"EnvironmentMap", 0, 0, 0x0800},  {"FogMap", 0, 0, 0x0B00},         {"PointShadow", 3, 0, 0x0C03},
        {"DirShadow", 1, 0, 0x0D01},       {"SpotShadow", 7, 0, 0x0E07},
    };
    for (const auto& k : CASES) {
        u32 uFlags = 0xFFFFFFFF;
        u16 uSelector = 0xFFFF;
        EXPECT_TRUE(F::ClassifySampler(k.m_pcName, k.m_uIndex, uFlags, uSelector)) << k.m_pcName;
        EXPECT_EQ(uFlags, k.m_uFlags) << k.m_pcName;
        EXPECT_EQ(uSelector, k.m_uSelector) << k.m_pcName;
    }
    // Other names leave the stage without a source.
    u32 uFlags = 1;
    u16 uSelector = 1;
    EXPECT_FALSE(F::ClassifySampler("GreyscaleNoise", 0, uFlags, uSelector));
    EXPECT_EQ(uFlags, 0u);
    EXPECT_EQ(uSelector, 0u);
    EXPECT_FALSE(F::ClassifySampler(nullptr, 0, uFlags, uSelector));
}

TEST_F(EnDX9FragmentShaderTest, TheSecondProjectedLightSkipsSwitchedOffOnes)
{
    EnPointer<EnDynamicEffectState> spEffects(new EnDynamicEffectState);
    std::vector<EnPointer<EnTextureEffect>> kLights;
    std::vector<EnPointer<EnTexture>> kTextures;
    for (u32 i = 0; i < 3; ++i) {
        kLights.emplace_back(new EnTextureEffect);
        kTextures.push_back(Texture());
        kLights[i]->SetTextureType(EnTextureEffect::PROJECTED_LIGHT);
        kLights[i]->SetEffectTexture(kTextures[i]);
        kLights[i]->SetTextureClamp(1);
        kLights[i]->SetTextureFilter(2);
        spEffects->AddEffect(kLights[i]);
    }
    kLights[0]->SetSwitch(false);
    EnPointer<EnD3DSamplerStage> spStage = Stage("ProjectedLight", 1);
    u32 uFilter = 9, uClamp = 9, uAnisotropy = 9;
    EXPECT_EQ(F::ResolveStage(*spStage, spEffects, nullptr, uFilter, uClamp, uAnisotropy), kTextures[2].Get());
    EXPECT_EQ(uFilter, 2u);
    EXPECT_EQ(uClamp, 1u);
    // Past the switched-on ones: no texture, the defaults.
    EnPointer<EnD3DSamplerStage> spThird = Stage("ProjectedLight", 2);
    EXPECT_EQ(F::ResolveStage(*spThird, spEffects, nullptr, uFilter, uClamp, uAnisotropy), nullptr);
    EXPECT_EQ(uFilter, 0u);
    EXPECT_EQ(uClamp, 0u);
    EXPECT_EQ(uAnisotropy, 1u);
    for (EnTextureEffect* pk : kLights)
        spEffects->RemoveEffect(pk);
}

TEST_F(EnDX9FragmentShaderTest, DecalOneTakesTheSecondPresentDecalMap)
{
    EnPointer<EnTexturingProperty> spTexturing(new EnTexturingProperty);
    EnPointer<EnTexture> spBase = Texture(), spFirst = Texture(), spSecond = Texture();
    spTexturing->SetMap(EnTexturingProperty::BASE_INDEX, new EnTexturingProperty::Map(spBase, 0));
    spTexturing->SetDecalMap(0, new EnTexturingProperty::Map(spFirst, 0));
    // Decal place 1 stays empty.
    spTexturing->SetDecalMap(2, new EnTexturingProperty::Map(spSecond, 1, EnTexturingProperty::CLAMP_S_WRAP_T,
                                                             EnTexturingProperty::FILTER_TRILERP));
    EnPointer<EnPropertyState> spProperties(new EnPropertyState);
    spProperties->SetProperty(spTexturing);
    u32 uFilter = 0, uClamp = 0, uAnisotropy = 0;
    EXPECT_EQ(F::ResolveStage(*Stage("Decal", 1), nullptr, spProperties, uFilter, uClamp, uAnisotropy),
              spSecond.Get());
    EXPECT_EQ(uFilter, u32(EnTexturingProperty::FILTER_TRILERP));
    EXPECT_EQ(uClamp, u32(EnTexturingProperty::CLAMP_S_WRAP_T));
    EXPECT_EQ(F::ResolveStage(*Stage("Decal", 0), nullptr, spProperties, uFilter, uClamp, uAnisotropy),
              spFirst.Get());
    EXPECT_EQ(F::ResolveStage(*Stage("Decal", 2), nullptr, spProperties, uFilter, uClamp, uAnisotropy), nullptr);
    EXPECT_EQ(F::ResolveStage(*Stage("Base", 0), nullptr, spProperties, uFilter, uClamp, uAnisotropy),
              spBase.Get());
    EXPECT_EQ(F::ResolveStage(*Stage("Glow", 0), nullptr, spProperties, uFilter, uClamp, uAnisotropy), nullptr);
    // A shader map must be below the shader-map count.
    EXPECT_EQ(F::ResolveStage(*Stage("Shader", 0), nullptr, spProperties, uFilter, uClamp, uAnisotropy), nullptr);
}

TEST_F(EnDX9FragmentShaderTest, WhatTheMaterialFillsPassesProgramsMapsAndBlending)
{
    ASSERT_NE(m_spRenderer, nullptr);
    EnPointer<EnShader> spShader(m_spRenderer->CreateFragmentShader(nullptr));
    ASSERT_NE(spShader, nullptr);
    auto* pkShader = static_cast<F*>(spShader.Get());
    EXPECT_TRUE(pkShader->AcceptsGeneratedPrograms());
    EXPECT_TRUE(pkShader->IsGeneratedShader());
    EXPECT_NE(pkShader->GetShaderInstanceDescriptor(), nullptr);
    u32 uPass = 9;
    ASSERT_TRUE(pkShader->AppendRenderPass(uPass));
    EXPECT_EQ(uPass, 0u);
    ASSERT_TRUE(pkShader->AppendRenderPass(uPass));
    EXPECT_EQ(uPass, 1u);
    EXPECT_EQ(pkShader->GetPassCount(), 2u);

    // Alpha blending keeping the source factor leaves it out of the pass's state set.
    ASSERT_TRUE(pkShader->SetAlphaOverride(0, true, true, 6, false, 7));
    EnD3DRenderStateSet* pkSet = pkShader->GetPass(0)->GetRenderStateSet(false);
    ASSERT_NE(pkSet, nullptr);
    u32 uValue = 0;
    bool bSaved = false;
    EXPECT_TRUE(pkSet->GetRenderState(D3DRS_ALPHABLENDENABLE, uValue, bSaved));
    EXPECT_EQ(uValue, 1u);
    EXPECT_FALSE(pkSet->GetRenderState(D3DRS_SRCBLEND, uValue, bSaved));
    EXPECT_TRUE(pkSet->GetRenderState(D3DRS_DESTBLEND, uValue, bSaved));
    EXPECT_EQ(uValue, EnDX9RenderStateCache::GetAlphaBlendFactor(7));
    // Without keeping, the factor is the cache's Direct3D value; switched off, only the enable state.
    ASSERT_TRUE(pkShader->SetAlphaOverride(1, true, false, 6, true, 7));
    pkSet = pkShader->GetPass(1)->GetRenderStateSet(false);
    EXPECT_TRUE(pkSet->GetRenderState(D3DRS_SRCBLEND, uValue, bSaved));
    EXPECT_EQ(uValue, EnDX9RenderStateCache::GetAlphaBlendFactor(6));
    EXPECT_FALSE(pkSet->GetRenderState(D3DRS_DESTBLEND, uValue, bSaved));
    EXPECT_FALSE(pkShader->SetAlphaOverride(2, true, false, 6, false, 7));

    // Maps by program kind; programs of another renderer kind are refused.
    EXPECT_NE(pkShader->GetShaderConstantMap(0, EnGPUProgram::PROGRAM_VERTEX, 0), nullptr);
    EXPECT_EQ(pkShader->GetShaderConstantMap(0, EnGPUProgram::PROGRAM_VERTEX, 0),
              pkShader->GetShaderConstantMap(0, EnGPUProgram::PROGRAM_VERTEX, 0));
    EXPECT_NE(pkShader->GetShaderConstantMap(0, EnGPUProgram::PROGRAM_PIXEL, 0), nullptr);
    EXPECT_EQ(pkShader->GetShaderConstantMap(0, EnGPUProgram::PROGRAM_GEOMETRY, 0), nullptr);
    EXPECT_EQ(pkShader->GetShaderConstantMap(5, EnGPUProgram::PROGRAM_VERTEX, 0), nullptr);
    EnPointer<EnGPUProgram> spForeign(new EnGPUProgram(EnGPUProgram::PROGRAM_VERTEX));
    u32 uType = 9;
    EXPECT_FALSE(pkShader->SetGPUProgram(0, spForeign, uType));
    EXPECT_FALSE(pkShader->SetGPUProgram(7, spForeign, uType));

    // Samplers take the pass's next stage numbers.
    u32 uSampler = 9;
    ASSERT_TRUE(pkShader->AppendTextureSampler(0, uSampler, "Base", "Base", 0));
    EXPECT_EQ(uSampler, 0u);
    ASSERT_TRUE(pkShader->AppendTextureSampler(0, uSampler, "Decal", "Decal1", 1));
    EXPECT_EQ(uSampler, 1u);
    EXPECT_EQ(pkShader->GetPass(0)->GetStage(1)->GetSourceFlags(), (1u << 24) | 1u);
    EXPECT_FALSE(pkShader->AppendTextureSampler(3, uSampler, "Base", "Base", 0));
}

TEST_F(EnDX9FragmentShaderTest, TheShadowWriteShaderCullsByDrawModeAndMirroring)
{
    const u32 NONE = D3DCULL_NONE, CW = D3DCULL_CW, CCW = D3DCULL_CCW;
    const u32 TABLE[4][2] = {{CCW, CW}, {CCW, CW}, {CW, CCW}, {NONE, NONE}};
    for (u32 uMode = 0; uMode < 4; ++uMode)
        for (u32 uSwap = 0; uSwap < 2; ++uSwap)
            EXPECT_EQ(EnDX9ShadowWriteShader::GetCullMode(uMode, uSwap != 0), TABLE[uMode][uSwap]) << uMode;

    ASSERT_NE(m_spRenderer, nullptr);
    EnPointer<EnShader> spShader(m_spRenderer->CreateShadowWriteShader(nullptr));
    ASSERT_TRUE(spShader->Initialize());
    EnPointer<EnStencilProperty> spStencil(new EnStencilProperty);
    spStencil->SetFlags(u16((spStencil->GetFlags() & ~0x0C00) | (EnStencilProperty::DRAW_BOTH << 10)));
    EnPointer<EnPropertyState> spProperties(new EnPropertyState);
    spProperties->SetProperty(spStencil);
    EnD3DRenderCall kCall;
    kCall.m_pkProperties = spProperties;
    EnDX9RenderStateCache* pkCache = m_spRenderer->GetRenderStateCache();
    // A mesh drawing both faces culls nothing.
    EXPECT_EQ(spShader->PreProcessPipeline(&kCall), 0u);
    EXPECT_EQ(pkCache->GetRenderState(D3DRS_CULLMODE), NONE);
    // Clockwise faces, mirrored: counter-clockwise ones are culled.
    spStencil->SetFlags(u16((spStencil->GetFlags() & ~0x0C00) | (EnStencilProperty::DRAW_CW << 10)));
    pkCache->SetLeftRightSwap(1);
    spShader->PreProcessPipeline(&kCall);
    EXPECT_EQ(pkCache->GetRenderState(D3DRS_CULLMODE), CCW);
    // With the override off the cull mode is left alone.
    EnDX9ShadowWriteShader::SetCullOverride(false);
    spStencil->SetFlags(u16((spStencil->GetFlags() & ~0x0C00) | (EnStencilProperty::DRAW_BOTH << 10)));
    spShader->PreProcessPipeline(&kCall);
    EXPECT_EQ(pkCache->GetRenderState(D3DRS_CULLMODE), CCW);
    EnDX9ShadowWriteShader::SetCullOverride(true);
    pkCache->SetLeftRightSwap(0);
}

// The five coordinate generators: the coordinate source and transform flags of each, and the stage's own matrix,
// camera space (here the identity) into the effect's projection (M transposed, its translation on row 3, the camera
// position through M only for the world projections).
TEST_F(EnDX9FragmentShaderTest, EachCoordinateGeneratorSetsItsSourceFlagsAndMatrix)
{
    const struct
    {
        u32 m_uType;
        u32 m_uSource;
        u32 m_uFlags;
    } rows[] = {
        {EnTextureEffect::WORLD_PARALLEL, D3DTSS_TCI_CAMERASPACEPOSITION, D3DTTFF_COUNT2},
        {EnTextureEffect::WORLD_PERSPECTIVE, D3DTSS_TCI_CAMERASPACEPOSITION,
         EnDX9Renderer::GetProjectedTransformFlags() ? EnDX9Renderer::GetProjectedTransformFlags() : D3DTTFF_COUNT2},
        {EnTextureEffect::SPHERE_MAP, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, D3DTTFF_COUNT2},
        {EnTextureEffect::SPECULAR_CUBE_MAP, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, D3DTTFF_COUNT3},
        {EnTextureEffect::DIFFUSE_CUBE_MAP, D3DTSS_TCI_CAMERASPACENORMAL, D3DTTFF_COUNT3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_uType);
        EnPointer<EnTextureEffect> spEffect(new EnTextureEffect);
        spEffect->SetTextureCoordGen(EnTextureEffect::ECoordGenType(row.m_uType));
        spEffect->SetModelProjectionMatrix(EnMatrix3(1, 2, 3, 4, 5, 6, 7, 8, 9));
        spEffect->SetModelProjectionTranslation(EnPoint3(0.5f, 0.25f, 0.125f));
        EnPointer<EnD3DSamplerStage> spStage = Stage("ProjectedLight", 0);
        spStage->GetStateBlock().SetTextureStageState(D3DTSS_TEXCOORDINDEX, 2, false);
        ASSERT_TRUE(F::GenerateTextureCoordinates(*spEffect, *spStage, false, nullptr));
        u32 uIndex = 0, uFlags = 0;
        bool bSave = true;
        ASSERT_TRUE(spStage->GetStateBlock().GetTextureStageState(D3DTSS_TEXCOORDINDEX, uIndex, bSave));
        EXPECT_EQ(uIndex, row.m_uSource | 2u);
        EXPECT_FALSE(bSave);
        ASSERT_TRUE(spStage->GetStateBlock().GetTextureStageState(D3DTSS_TEXTURETRANSFORMFLAGS, uFlags, bSave));
        EXPECT_EQ(uFlags, row.m_uFlags);
        EXPECT_TRUE(spStage->GetUseTransform());
        const f32* R = spStage->GetOwnTransform();
        // Row i, column j of the 3x3 part is M[j][i].
        EXPECT_EQ(R[0 * 4 + 1], 4.0f);
        EXPECT_EQ(R[1 * 4 + 0], 2.0f);
        EXPECT_EQ(R[2 * 4 + 2], 9.0f);
        EXPECT_EQ(R[3 * 4 + 0], 0.5f);
        EXPECT_EQ(R[3 * 4 + 2], 0.125f);
        for (u32 i = 0; i < 4; ++i)
            EXPECT_EQ(R[i * 4 + 3], 0.0f);
    }
    EnPointer<EnTextureEffect> spOther(new EnTextureEffect);
    spOther->SetTextureCoordGen(EnTextureEffect::ECoordGenType(5));
    EnPointer<EnD3DSamplerStage> spStage = Stage("ProjectedLight", 0);
    EXPECT_FALSE(F::GenerateTextureCoordinates(*spOther, *spStage, false, nullptr));
}
