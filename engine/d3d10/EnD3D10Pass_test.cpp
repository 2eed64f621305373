// EnD3D10Pass and EnD3D10Shader tests: texture slots by semantic and their limit, the bind-point tables of a pixel
// program (a texture the pass lacks binds none), programs bound and their constant buffers filled (the shader-wide
// maps' too), the walk over the passes and the primitive types drawn, the passes' blending, the shadow-write
// shader's cull flip, on the recording device.
#include "engine/d3d10/EnD3D10Pass.h"

#include "engine/d3d10/EnD3D10DeviceState.h"
#include "engine/d3d10/EnD3D10FragmentShader.h"
#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/d3d10/EnD3D10ShaderProgram.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "tests/EnShaderTablesScope.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrTestD3D10Library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

namespace
{
const char* const PASS_VERTEX = "row_major float4x4 WorldViewProj;\n"
                           "float4 main(float3 Pos : POSITION) : SV_Position\n"
                           "{ return mul(float4(Pos, 1), WorldViewProj); }\n";
const char* const PIXEL = "Texture2D tBase; SamplerState sBase;\nTexture2D tMissing; SamplerState sMissing;\n"
                          "float4 main(float4 Pos : SV_Position) : SV_Target\n"
                          "{ return tBase.Sample(sBase, Pos.xy) + tMissing.Sample(sMissing, Pos.yx); }\n";

class EnD3D10PassTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrD3D10ResetHooks();
        m_kLibrary.Start();
        ASSERT_TRUE(EnD3D10Renderer::Create(EnD3D10Renderer::CreationParameters(), m_spRenderer));
        m_kTables.emplace(); // after the renderer, whose shader factory it finds
    }
    void TearDown() override
    {
        m_kTables.reset();
        m_spRenderer.Release();
        m_kLibrary.Stop();
        ZrD3D10ResetHooks();
        for (u32 k = 0; k < ZR_D3D10_OBJECT_KIND_COUNT; ++k)
            EXPECT_EQ(0u, ZrD3D10LiveObjects(EZrD3D10ObjectKind(k))) << "kind " << k;
    }
    std::vector<ZrD3D10CallRecord> Calls(EZrD3D10Call eCall) const
    {
        std::vector<ZrD3D10CallRecord> kAll(ZR_D3D10_CALL_RING), kOut;
        kAll.resize(ZrD3D10GetCalls(m_spRenderer->GetD3DDevice(), kAll.data(), ZR_D3D10_CALL_RING));
        for (const ZrD3D10CallRecord& k : kAll)
            if (k.m_eCall == eCall)
                kOut.push_back(k);
        return kOut;
    }
    EnTestEngineScope m_kEngine;
    ZrTestD3D10Library m_kLibrary;
    EnPointer<EnD3D10Renderer> m_spRenderer;
    std::optional<EnShaderTablesScope> m_kTables;
};
} // namespace

TEST_F(EnD3D10PassTest, TexturesTakeSlotsBySemanticUpToSixteen)
{
    EnPointer<EnD3D10Pass> spPass = new EnD3D10Pass();
    u32 uSlot = 99;
    ASSERT_TRUE(spPass->AddTexture(uSlot, "Base", "tBase", 0));
    EXPECT_EQ(0u, uSlot);
    EXPECT_EQ(EnD3D10Pass::MAP_CODE_STANDARD, spPass->GetMapCode(0));
    ASSERT_TRUE(spPass->AddTexture(uSlot, "decal", "tDecal", 2));
    EXPECT_EQ(EnD3D10Pass::MAP_CODE_DECAL + 2, spPass->GetMapCode(1)) << "the decal's number from the index";
    ASSERT_TRUE(spPass->AddTexture(uSlot, "ProjectedLight", "tLight", 1));
    EXPECT_EQ(0x0901u, spPass->GetObjectCode(2));
    EXPECT_EQ(0u, spPass->GetMapCode(2));
    ASSERT_TRUE(spPass->AddTexture(uSlot, "NoSuchSemantic", "tOther", 0));
    EXPECT_EQ(0u, spPass->GetMapCode(3));
    EXPECT_EQ(0u, spPass->GetObjectCode(3));
    EXPECT_STREQ("tOther", spPass->GetTextureName(3).GetString());
    for (u32 i = 4; i < 16; ++i)
        ASSERT_TRUE(spPass->AddTexture(uSlot, "Base", "t", 0)) << i;
    EXPECT_EQ(15u, uSlot);
    EXPECT_FALSE(spPass->AddTexture(uSlot, "Base", "tSeventeenth", 0));
    EXPECT_EQ(EnD3D10Pass::NO_SLOT, uSlot) << "the 17th outputs -1";
    EXPECT_EQ(16u, spPass->GetTextureCount());
}

TEST_F(EnD3D10PassTest, APixelProgramsTextureThePassLacksBindsNoView)
{
    EnD3D10PixelShader* pkPixel = nullptr;
    ASSERT_TRUE(EnD3D10ShaderProgramFactory::CreatePixelShaderFromText(PIXEL, "Two.psh", nullptr, nullptr, nullptr,
                                                                       nullptr, 0, "Two", pkPixel));
    EnPointer<EnD3D10Pass> spPass = new EnD3D10Pass();
    ASSERT_TRUE(spPass->SetProgram(pkPixel));
    u32 uSlot = 0;
    ASSERT_TRUE(spPass->AddTexture(uSlot, "Dark", "Unused", 0));
    ASSERT_TRUE(spPass->AddTexture(uSlot, "Base", "tBase", 0));
    spPass->BuildRemapTables();
    // Bind points in the order the program declares them: tBase 0, tMissing 1; sBase 0, sMissing 1.
    EXPECT_EQ(1u, spPass->GetTextureRemap(0));
    EXPECT_EQ(EnD3D10Pass::NO_REMAP, spPass->GetTextureRemap(1)) << "the pass has no tMissing";
    EXPECT_EQ(EnD3D10Pass::NO_REMAP, spPass->GetSamplerRemap(0)) << "nor a sampler named sBase";
    EXPECT_EQ(2u, spPass->GetSamplerRemap(2)) << "bind points no sampler uses keep their own slot";

    ZrD3D10ClearCalls(m_spRenderer->GetD3DDevice());
    spPass->SetupTextures(m_spRenderer->GetDeviceState());
    const std::vector<ZrD3D10CallRecord> kSets = Calls(ZR_D3D10_CALL_SET_SHADER_RESOURCES);
    ASSERT_FALSE(kSets.empty());
    EXPECT_EQ(1u, kSets[0].m_uA) << "the pixel stage";
    EXPECT_EQ(0u, kSets[0].m_uB);
    EXPECT_EQ(16u, kSets[0].m_uC) << "all 16 slots, the lacking one null";
    pkPixel->DecRefCount();
}

TEST_F(EnD3D10PassTest, AShadersPassesBindTheirProgramsAndConstants)
{
    EnPointer<EnD3D10Shader> spShader = new EnD3D10Shader();
    EXPECT_EQ(0u, spShader->FirstPass());
    EXPECT_EQ(nullptr, spShader->GetCurrentPass());
    u32 uPass = 9;
    ASSERT_TRUE(spShader->AppendRenderPass(uPass));
    EXPECT_EQ(0u, uPass);
    ASSERT_TRUE(spShader->AppendRenderPass(uPass));
    EXPECT_EQ(1u, uPass);

    EnD3D10VertexShader* pkVertex = nullptr;
    ASSERT_TRUE(EnD3D10ShaderProgramFactory::CreateVertexShaderFromText(PASS_VERTEX, "Pass.vsh", nullptr, nullptr, nullptr,
                                                                        nullptr, 0, "PassVS", pkVertex));
    u32 uType = 99;
    ASSERT_TRUE(spShader->SetGPUProgram(0, pkVertex, uType));
    EXPECT_EQ(u32(EnGPUProgram::PROGRAM_VERTEX), uType);
    EXPECT_FALSE(spShader->SetGPUProgram(2, pkVertex, uType)) << "no such pass";
    auto* pkMap = static_cast<EnD3D10ShaderConstantMap*>(
        spShader->GetShaderConstantMap(0, EnGPUProgram::PROGRAM_VERTEX, 0));
    ASSERT_NE(nullptr, pkMap);
    EXPECT_EQ(pkMap, spShader->GetShaderConstantMap(0, EnGPUProgram::PROGRAM_VERTEX, 0)) << "made once";
    EXPECT_EQ(nullptr, spShader->GetShaderConstantMap(5, EnGPUProgram::PROGRAM_VERTEX, 0));
    ASSERT_EQ(0u, pkMap->AddPredefinedEntry("WorldViewProj", 0, EnD3D10ShaderConstantMap::NO_REGISTER,
                                            "WorldViewProj"));

    // The walk: two passes, then none.
    EXPECT_EQ(2u, spShader->FirstPass());
    EnD3D10Pass* pkFirst = spShader->GetCurrentPass();
    ASSERT_EQ(spShader->GetPass(0), pkFirst);
    ZrD3D10ClearCalls(m_spRenderer->GetD3DDevice());
    pkFirst->SetupShaderPrograms(m_spRenderer->GetD3DDevice());
    const std::vector<ZrD3D10CallRecord> kShaders = Calls(ZR_D3D10_CALL_SET_SHADER);
    ASSERT_EQ(3u, kShaders.size());
    EXPECT_EQ(1u, kShaders[0].m_uB) << "the vertex program";
    EXPECT_EQ(0u, kShaders[1].m_uB) << "no geometry program";
    EXPECT_EQ(0u, kShaders[2].m_uB) << "no pixel program";

    EnD3D10GeometryContext kContext;
    kContext.m_aafProjection[0][0] = 0.5f;
    EnD3D10ShaderConstantBufferSet kSet;
    EXPECT_EQ(0u, pkFirst->SetupShaderConstants(kContext, kSet));
    EXPECT_EQ(0u, pkMap->GetBufferSlot()) << "linked to the program's \"$Globals\"";
    ASSERT_NE(nullptr, pkMap->GetConstantBuffer());
    EXPECT_EQ(pkMap->GetConstantBuffer(), kSet.Get(EnD3D10ShaderConstantBufferSet::STAGE_VERTEX, 0));
    f32 af[4];
    std::memcpy(af, pkMap->GetImage(), 16);
    EXPECT_EQ(0.5f, af[0]);

    EXPECT_EQ(1u, spShader->NextPass());
    EXPECT_EQ(spShader->GetPass(1), spShader->GetCurrentPass());
    EXPECT_EQ(0u, spShader->NextPass()) << "after the last";
    EXPECT_EQ(nullptr, spShader->GetCurrentPass());
    EXPECT_EQ(0u, spShader->NextPass());
    pkVertex->DecRefCount();
}

// A shader-wide constant map is filled and bound for the program of its stage in every pass, beside the pass's own
// map; a stage without a program in the pass gets none; a map of another kind, none or no such stage is refused.
TEST_F(EnD3D10PassTest, AShadersWideConstantMapsReachTheProgramsOfTheirStageInEveryPass)
{
    const char* const pcVertex = "cbuffer Shared { float4 g_Tint; };\n"
                                 "row_major float4x4 WorldViewProj;\n"
                                 "float4 main(float3 Pos : POSITION) : SV_Position\n"
                                 "{ return mul(float4(Pos, 1), WorldViewProj) + g_Tint; }\n";
    EnPointer<EnD3D10Shader> spShader = new EnD3D10Shader();
    u32 uPass = 0;
    ASSERT_TRUE(spShader->AppendRenderPass(uPass));
    ASSERT_TRUE(spShader->AppendRenderPass(uPass));
    EnD3D10VertexShader* pkVertex = nullptr;
    ASSERT_TRUE(EnD3D10ShaderProgramFactory::CreateVertexShaderFromText(pcVertex, "Wide.vsh", nullptr, nullptr,
                                                                        nullptr, nullptr, 0, "WideVS", pkVertex));
    u32 uType = 0;
    for (u32 p = 0; p < 2; ++p) {
        ASSERT_TRUE(spShader->SetGPUProgram(p, pkVertex, uType));
        auto* pkOwn = static_cast<EnD3D10ShaderConstantMap*>(
            spShader->GetShaderConstantMap(p, EnGPUProgram::PROGRAM_VERTEX, 0));
        ASSERT_NE(nullptr, pkOwn);
        ASSERT_EQ(0u, pkOwn->AddPredefinedEntry("WorldViewProj", 0, EnD3D10ShaderConstantMap::NO_REGISTER,
                                                "WorldViewProj"));
    }
    EnPointer<EnD3D10ShaderConstantMap> spWide = new EnD3D10ShaderConstantMap(EnGPUProgram::PROGRAM_VERTEX, "Shared");
    const f32 afTint[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    ASSERT_EQ(0u, spWide->AddEntry("Tint", 1u << 28, 0, 0, 1, "g_Tint", 16, 16, afTint, true));
    EnPointer<EnD3D10ShaderConstantMap> spPixelWide = new EnD3D10ShaderConstantMap(EnGPUProgram::PROGRAM_PIXEL, nullptr);
    ASSERT_EQ(0u, spPixelWide->AddEntry("Tint", 1u << 28, 0, 0, 1, "g_Tint", 16, 16, afTint, true));
    EXPECT_FALSE(spShader->AddShaderWideConstantMap(EnD3D10Pass::STAGE_VERTEX, spPixelWide)) << "another kind";
    EXPECT_FALSE(spShader->AddShaderWideConstantMap(EnD3D10Pass::STAGE_VERTEX, nullptr));
    EXPECT_FALSE(spShader->AddShaderWideConstantMap(EnD3D10Pass::STAGE_COUNT, spWide));
    ASSERT_TRUE(spShader->AddShaderWideConstantMap(EnD3D10Pass::STAGE_VERTEX, spWide));
    ASSERT_TRUE(spShader->AddShaderWideConstantMap(EnD3D10Pass::STAGE_PIXEL, spPixelWide));
    EXPECT_EQ(1u, spShader->GetShaderWideConstantMapCount(EnD3D10Pass::STAGE_VERTEX));
    EXPECT_EQ(spWide.Get(), spShader->GetShaderWideConstantMap(EnD3D10Pass::STAGE_VERTEX, 0));
    EXPECT_EQ(nullptr, spShader->GetShaderWideConstantMap(EnD3D10Pass::STAGE_VERTEX, 1));
    u32 uShared = EnD3D10ShaderConstantBufferSet::SLOTS;
    for (u32 i = 0; i < pkVertex->GetConstantBufferCount(); ++i)
        if (std::strcmp(pkVertex->GetConstantBufferName(i), "Shared") == 0)
            uShared = i;
    ASSERT_LT(uShared, EnD3D10ShaderConstantBufferSet::SLOTS) << "the program reads the buffer";

    ASSERT_EQ(2u, spShader->FirstPass());
    for (u32 p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        EnD3D10RenderCall kCall;
        kCall.m_kContext.m_aafProjection[0][0] = 0.5f;
        EXPECT_EQ(0u, spShader->SetupShaderPrograms(&kCall));
        EXPECT_EQ(uShared, spWide->GetBufferSlot());
        ASSERT_NE(nullptr, spWide->GetConstantBuffer());
        EXPECT_EQ(spWide->GetConstantBuffer(), kCall.m_kConstants.Get(EnD3D10ShaderConstantBufferSet::STAGE_VERTEX,
                                                                       uShared));
        f32 af[4] = {};
        std::memcpy(af, spWide->GetImage(), 16);
        EXPECT_EQ(0.75f, af[2]) << "the shader-wide value";
        auto* pkOwn = static_cast<EnD3D10ShaderConstantMap*>(
            spShader->GetShaderConstantMap(p, EnGPUProgram::PROGRAM_VERTEX, 0));
        EXPECT_EQ(pkOwn->GetConstantBuffer(),
                  kCall.m_kConstants.Get(EnD3D10ShaderConstantBufferSet::STAGE_VERTEX, pkOwn->GetBufferSlot()))
            << "the pass's own map beside it";
        EXPECT_NE(uShared, pkOwn->GetBufferSlot());
        for (u32 i = 0; i < EnD3D10ShaderConstantBufferSet::SLOTS; ++i)
            EXPECT_EQ(nullptr, kCall.m_kConstants.Get(EnD3D10ShaderConstantBufferSet::STAGE_PIXEL, i))
                << "no pixel program in the pass";
        spShader->NextPass();
    }
    EXPECT_EQ(nullptr, spPixelWide->GetConstantBuffer()) << "never filled";
    pkVertex->DecRefCount();
}

TEST_F(EnD3D10PassTest, OnlyTheKnownPrimitiveTypesAreDrawn)
{
    struct Row
    {
        u32 uType;
        bool bAdjacency;
        bool bDrawn;
        u32 uTopology;
    };
    const Row ROWS[] = {{0, false, true, 4}, {1, false, true, 5}, {2, false, true, 2}, {3, false, true, 3},
                        {5, false, true, 1}, {0, true, true, 12}, {1, true, true, 13}, {2, true, true, 10},
                        {3, true, true, 11}, {4, false, false, 0}, {6, false, false, 0}};
    for (const Row& r : ROWS) {
        D3D10_PRIMITIVE_TOPOLOGY e = D3D10_PRIMITIVE_TOPOLOGY_UNDEFINED;
        EXPECT_EQ(r.bDrawn, EnD3D10Shader::GetTopology(r.uType, r.bAdjacency, e)) << r.uType;
        if (r.bDrawn) {
            EXPECT_EQ(r.uTopology, u32(e)) << r.uType;
        }
    }
}

// A pass's blending: on with ADD and the codes' blends, a pass keeping the source blend takes the previous pass's and
// its own destination, a first pass keeping it leaves the field unset, off turns the 8 targets' blending off.
TEST_F(EnD3D10PassTest, AlphaOverridesSetEachPassesBlendingAndKeepThePreviousPassesSource)
{
    EnPointer<EnD3D10Shader> spShader = new EnD3D10Shader();
    u32 uPass = 0;
    for (u32 i = 0; i < 3; ++i)
        ASSERT_TRUE(spShader->AppendRenderPass(uPass));
    using M = EnD3D10RenderStateManager;
    ASSERT_TRUE(spShader->SetAlphaOverride(0, true, false, 6, false, 7));
    ASSERT_TRUE(spShader->SetAlphaOverride(1, true, true, 0, false, 1));
    ASSERT_TRUE(spShader->SetAlphaOverride(2, false, false, 6, false, 7));
    EXPECT_FALSE(spShader->SetAlphaOverride(3, true, false, 6, false, 7)) << "no fourth pass";
    D3D10_BLEND eBlend = D3D10_BLEND_ZERO;
    D3D10_BLEND_DESC kDesc{};
    const EnD3D10RenderStateGroup* pkFirst = spShader->GetPass(0)->GetRenderStateGroup(false);
    const EnD3D10RenderStateGroup* pkSecond = spShader->GetPass(1)->GetRenderStateGroup(false);
    const EnD3D10RenderStateGroup* pkThird = spShader->GetPass(2)->GetRenderStateGroup(false);
    ASSERT_TRUE(pkFirst && pkSecond && pkThird);
    ASSERT_TRUE(pkFirst->GetSrcBlend(eBlend));
    EXPECT_EQ(M::ConvertEnBlendToD3D10Blend(6), eBlend);
    ASSERT_TRUE(pkFirst->GetDestBlend(eBlend));
    EXPECT_EQ(M::ConvertEnBlendToD3D10Blend(7), eBlend);
    pkFirst->GetBlendDesc(kDesc);
    EXPECT_EQ(D3D10_BLEND_OP_ADD, kDesc.BlendOp);
    for (u32 i = 0; i < 8; ++i)
        EXPECT_TRUE(kDesc.BlendEnable[i]) << i;
    ASSERT_TRUE(pkSecond->GetSrcBlend(eBlend));
    EXPECT_EQ(M::ConvertEnBlendToD3D10Blend(6), eBlend) << "the first pass's source";
    ASSERT_TRUE(pkSecond->GetDestBlend(eBlend));
    EXPECT_EQ(M::ConvertEnBlendToD3D10Blend(1), eBlend) << "its own destination";
    EXPECT_NE(M::ConvertEnBlendToD3D10Blend(1), M::ConvertEnBlendToD3D10Blend(7));
    pkThird->GetBlendDesc(kDesc);
    for (u32 i = 0; i < 8; ++i)
        EXPECT_FALSE(kDesc.BlendEnable[i]) << i;
    EXPECT_FALSE(pkThird->GetSrcBlend(eBlend));

    EnPointer<EnD3D10Shader> spAlone = new EnD3D10Shader();
    ASSERT_TRUE(spAlone->AppendRenderPass(uPass));
    ASSERT_TRUE(spAlone->SetAlphaOverride(0, true, true, 6, false, 7));
    EXPECT_FALSE(spAlone->GetPass(0)->GetRenderStateGroup(false)->GetSrcBlend(eBlend)) << "nothing to keep";
}

// The shadow-write shader swaps the working cull mode front <-> back after the base's states while the renderer's
// shadow cull flip is on (it is after start-up); no culling stays; with the flip off nothing is swapped.
TEST_F(EnD3D10PassTest, TheShadowWriteShaderSwapsTheCullModeWhileTheShadowCullFlipIsOn)
{
    EnPointer<EnShader> spShader(m_spRenderer->CreateShadowWriteShader(nullptr));
    ASSERT_TRUE(spShader && spShader->GetRTTI()->IsKindOf(&EnD3D10ShadowWriteShader::ms_RTTI));
    EXPECT_EQ(0xFFFFFFFFu, spShader->PreProcessPipeline(nullptr)) << "not initialised: skipped";
    spShader->Initialize();
    EnD3D10RenderStateManager* pkStates = m_spRenderer->GetRenderStateManager();
    ASSERT_TRUE(pkStates);
    ASSERT_TRUE(EnD3D10ShadowWriteShader::GetCullFlip());
    const auto cullAfter = [&](D3D10_CULL_MODE eBefore) {
        D3D10_RASTERIZER_DESC kDesc = pkStates->GetRasterizerDesc();
        kDesc.CullMode = eBefore;
        pkStates->SetRasterizerFields(kDesc, 0x2);
        EXPECT_EQ(0u, spShader->PreProcessPipeline(nullptr));
        return pkStates->GetRasterizerDesc().CullMode;
    };
    EXPECT_EQ(D3D10_CULL_FRONT, cullAfter(D3D10_CULL_BACK));
    EXPECT_EQ(D3D10_CULL_BACK, cullAfter(D3D10_CULL_FRONT));
    EXPECT_EQ(D3D10_CULL_NONE, cullAfter(D3D10_CULL_NONE));
    m_spRenderer->SetRenderBackfacesForShadows(false);
    EXPECT_EQ(D3D10_CULL_BACK, cullAfter(D3D10_CULL_BACK));
    m_spRenderer->SetRenderBackfacesForShadows(true);
    EXPECT_EQ(D3D10_CULL_FRONT, cullAfter(D3D10_CULL_BACK));
}
