// EnD3DXEffectFile tests on the recording device: technique sets by shader name with implementation slots, the best
// implementation and its fall-back, techniques that do not validate, the skinning form, parameters kept only when
// used, shader descriptions, and a file parsed without a device and bound later.
#include "engine/dx9/EnD3DXEffectFile.h"

#include "engine/dx9/EnD3DXEffectShader.h"
#include "engine/dx9/EnD3DXEffectStateManager.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/main/EnShaderAttributeDesc.h"
#include "engine/material/shader/EnShaderConstantMap.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class EnD3DXEffectFileTest : public testing::Test
{
protected:
    EnD3DXEffectFileTest()
    {
        if (EnShaderConstantMap::GetPredefinedMappingCount() == 0) {
            EnShaderConstantMap::CreatePredefinedMappings();
            m_bOwnTables = true;
        }
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
    }
    ~EnD3DXEffectFileTest() override
    {
        m_pkFile.reset();
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
        if (m_bOwnTables)
            EnShaderConstantMap::DestroyPredefinedMappings();
    }
    void MakeRenderer(u32 eCaps = ZR_D3D9_CAPS_SM3)
    {
        ZrD3D9GetHooks().m_eCapsProfile = eCaps;
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = p.m_uHeight = 32;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(p);
        ASSERT_NE(nullptr, m_spRenderer.Get());
    }
    // A file holding the text's effect, made on the device (or only compiled).
    EnD3DXEffectFile* Load(const std::string& kText, bool bOnDevice = true)
    {
        m_pkFile = std::make_unique<EnD3DXEffectFile>();
        m_pkFile->SetPath("Test.fx");
        ID3DXBaseEffect* pkEffect = Make(kText, bOnDevice);
        EXPECT_NE(nullptr, pkEffect);
        if (!pkEffect)
            return nullptr;
        EXPECT_TRUE(m_pkFile->SetEffect(pkEffect, bOnDevice ? m_spRenderer->GetD3DDevice() : nullptr));
        return m_pkFile.get();
    }
    ID3DXBaseEffect* Make(const std::string& kText, bool bOnDevice)
    {
        ID3DXBuffer* pkErrors = nullptr;
        ID3DXBaseEffect* pkOut = nullptr;
        HRESULT hr;
        if (bOnDevice) {
            ID3DXEffect* pk = nullptr;
            hr = D3DXCreateEffect(m_spRenderer->GetD3DDevice(), kText.data(), UINT(kText.size()), nullptr, nullptr, 0,
                                  nullptr, &pk, &pkErrors);
            pkOut = pk;
        } else {
            ID3DXEffectCompiler* pk = nullptr;
            hr = D3DXCreateEffectCompiler(kText.data(), UINT(kText.size()), nullptr, nullptr, 0, &pk, &pkErrors);
            pkOut = pk;
        }
        EXPECT_EQ(D3D_OK, hr) << (pkErrors ? static_cast<const char*>(pkErrors->GetBufferPointer()) : "");
        if (pkErrors)
            pkErrors->Release();
        return pkOut;
    }

    EnTestEngineScope m_kEngine;
    EnPointer<EnDX9Renderer> m_spRenderer;
    std::unique_ptr<EnD3DXEffectFile> m_pkFile;
    bool m_bOwnTables = false;
};

const char* const TWO_IMPLEMENTATIONS = R"(
float4x4 WVP : WORLDVIEWPROJECTION;
float4 Tint < string uiwidget = "color"; > = {1, 0, 0, 1};
float Unused;
float4 VsMain(float4 p : POSITION) : POSITION { return mul(p, WVP); }
float4 PsTint() : COLOR0 { return Tint; }
float4 PsWhite() : COLOR0 { return float4(1, 1, 1, 1); }
technique Low < string shadername = "Foo"; int implementation = 0; string desc = "plain"; >
{
    pass P0 { VertexShader = compile vs_2_0 VsMain(); PixelShader = compile ps_2_0 PsTint(); }
}
technique High < string shadername = "Foo"; int implementation = 2; >
{
    pass P0 { VertexShader = compile vs_3_0 VsMain(); PixelShader = compile ps_3_0 PsWhite(); }
    pass P1 { PixelShader = compile ps_2_0 PsWhite(); }
}
technique Bare { }
)";
} // namespace

TEST_F(EnD3DXEffectFileTest, ImplementationsFillTheirSlotsAndRequestsFallBackToTheBest)
{
    MakeRenderer();
    EnD3DXEffectFile* pkFile = Load(TWO_IMPLEMENTATIONS);
    ASSERT_NE(nullptr, pkFile);
    EXPECT_TRUE(pkFile->IsParsed());
    EXPECT_EQ(2u, pkFile->GetTechniqueSetCount()) << "Foo and Bare";
    EnD3DXEffectTechniqueSet* pkSet = pkFile->GetTechniqueSet("Foo");
    ASSERT_NE(nullptr, pkSet);
    EXPECT_EQ(3u, pkSet->GetSize());
    EXPECT_EQ(2u, pkSet->GetCount());
    EXPECT_EQ(nullptr, pkSet->GetTechnique(1));
    ASSERT_NE(nullptr, pkFile->GetTechniqueSet("Bare")) << "a technique without a shader name names its set";
    EXPECT_EQ(0u, pkFile->GetTechniqueSet("Bare")->GetTechnique(0)->GetPassCount());

    // Parameters no technique uses are not kept; each technique lists those it reads.
    EXPECT_EQ(2u, pkFile->GetParameterCount());
    EXPECT_EQ(2u, pkSet->GetTechnique(0)->GetParameters().size());
    EXPECT_EQ(1u, pkSet->GetTechnique(2)->GetParameters().size());
    EXPECT_TRUE(pkSet->GetTechnique(2)->PassHasVertexShader(0));
    EXPECT_FALSE(pkSet->GetTechnique(2)->PassHasVertexShader(1));
    EXPECT_TRUE(pkSet->GetTechnique(2)->PassHasPixelShader(1));
    EXPECT_FALSE(pkSet->GetTechnique(2)->PassHasVertexShader(9));

    EXPECT_EQ(nullptr, pkSet->GetBestTechnique());
    for (u32 uRequest : {1u, 7u}) {
        EnD3DXEffectShader* pkShader = pkSet->GetShader(m_spRenderer, uRequest);
        ASSERT_NE(nullptr, pkShader) << uRequest;
        EXPECT_EQ(pkSet->GetTechnique(0), pkSet->GetBestTechnique()) << "the first that validates, in index order";
        EXPECT_EQ(pkShader, pkSet->GetTechnique(0)->PeekShader());
        EXPECT_TRUE(pkShader->GetBestImplementation());
        EXPECT_STREQ("Foo", pkShader->GetName().GetString());
        EXPECT_EQ(0u, pkShader->GetImplementation());
    }
    EnD3DXEffectShader* pkHigh = pkSet->GetShader(m_spRenderer, 2);
    ASSERT_NE(nullptr, pkHigh);
    EXPECT_EQ(2u, pkHigh->GetImplementation());
    EXPECT_FALSE(pkHigh->GetBestImplementation());
    EXPECT_NE(nullptr, EnD3DXEffectStateManager::PeekInstance()) << "validated effects route their states";

    // The set's description merges its implementations and lists the file's attributes.
    EnShaderTechniquesInfo* pkDesc = pkSet->GetShaderDesc(pkFile->GetAttributeTable());
    ASSERT_NE(nullptr, pkDesc);
    EXPECT_STREQ("Foo", pkDesc->GetName());
    EXPECT_STREQ("plain", pkDesc->GetDescription());
    EXPECT_EQ(2u, pkDesc->GetTechniqueCount());
    EXPECT_EQ(0xFFFF0200u, pkDesc->GetMinimum(EFFECT_RANGE_PIXEL));
    EXPECT_EQ(0xFFFF0300u, pkDesc->GetMaximum(EFFECT_RANGE_PIXEL));
    EXPECT_EQ(0xFFFE0300u, pkDesc->GetMaximum(EFFECT_RANGE_VERTEX));
    EXPECT_TRUE(pkDesc->HasFlag(EnShaderInfo::FLAG_BIT1));
    EXPECT_TRUE(pkDesc->HasFlag(EnShaderInfo::FLAG_BIT3));
    // Every attribute the file published, also one no technique reads (the parameter itself is not kept).
    ASSERT_EQ(2u, pkDesc->GetAttributes().GetCount());
    EXPECT_STREQ("Tint", pkDesc->GetAttributes().GetHeadPos()->m_pkElement->GetName());
    EXPECT_EQ(u32(EnShaderAttributeDesc::TYPE_COLOR), pkDesc->GetAttributes().GetHeadPos()->m_pkElement->GetType());
    EXPECT_NE(nullptr, pkDesc->GetTechniqueInfo(2));
    EXPECT_EQ(nullptr, pkDesc->GetTechniqueInfo(1));
    EXPECT_EQ(pkDesc, pkSet->GetShaderDesc(pkFile->GetAttributeTable())) << "built once";
}

TEST_F(EnD3DXEffectFileTest, ATechniqueThatDoesNotValidateGivesNoShaderAndNoBest)
{
    MakeRenderer(ZR_D3D9_CAPS_PS14);
    EnD3DXEffectFile* pkFile = Load(R"(
float4 VsMain(float4 p : POSITION) : POSITION { return p; }
float4 PsWhite() : COLOR0 { return float4(1, 1, 1, 1); }
technique Only < string shadername = "Needs3"; >
{
    pass P0 { VertexShader = compile vs_3_0 VsMain(); PixelShader = compile ps_3_0 PsWhite(); }
}
)");
    ASSERT_NE(nullptr, pkFile);
    EnD3DXEffectTechniqueSet* pkSet = pkFile->GetTechniqueSet("Needs3");
    ASSERT_NE(nullptr, pkSet);
    EXPECT_EQ(nullptr, pkSet->GetShader(m_spRenderer, 0));
    EXPECT_EQ(nullptr, pkSet->GetBestShader(m_spRenderer));
    EXPECT_EQ(nullptr, pkSet->GetBestTechnique());
}

TEST_F(EnD3DXEffectFileTest, TheFirstUsedBonePaletteOfThePartitionDecidesTheSkinningForm)
{
    MakeRenderer();
    struct Row
    {
        u32 m_uBonesPerPartition;
        const char* m_pcSemantic;
        u32 m_uRows;
        bool m_bWorldSpace;
    };
    const Row ROWS[] = {
        {30, "SkinBoneMatrix3", 4, false}, // 20 bones are too few for a partition of 30
        {20, "SkinBoneMatrix3", 3, false},
        {20, "BoneMatrix3", 3, true},
        {16, "BoneMatrix4", 4, true},
        {0, "SkinBoneMatrix3", 4, false},
    };
    for (const Row& r : ROWS) {
        const std::string kText = std::string("float4x4 Bones[20] : ") + r.m_pcSemantic + R"(;
float4 VsMain(float4 p : POSITION, int4 i : BLENDINDICES) : POSITION { return mul(p, Bones[i.x]); }
technique Skinned < string shadername = "Skin"; int bonesperpartition = )" +
                                  std::to_string(r.m_uBonesPerPartition) + R"(; >
{
    pass P0 { VertexShader = compile vs_2_0 VsMain(); }
}
)";
        EnD3DXEffectFile* pkFile = Load(kText);
        ASSERT_NE(nullptr, pkFile) << r.m_pcSemantic;
        EnD3DXEffectShader* pkShader = pkFile->GetTechniqueSet("Skin")->GetShader(m_spRenderer, 0);
        ASSERT_NE(nullptr, pkShader) << r.m_pcSemantic;
        EXPECT_EQ(r.m_uRows, pkShader->GetBoneMatrixRows()) << r.m_uBonesPerPartition << " " << r.m_pcSemantic;
        EXPECT_EQ(r.m_bWorldSpace, pkShader->GetWorldSpaceBones()) << r.m_uBonesPerPartition << " " << r.m_pcSemantic;
    }
}

TEST_F(EnD3DXEffectFileTest, AFileParsedWithoutADeviceIsBoundLaterWithoutParsingAgain)
{
    MakeRenderer();
    EnD3DXEffectFile* pkFile = Load(TWO_IMPLEMENTATIONS, false);
    ASSERT_NE(nullptr, pkFile);
    EXPECT_FALSE(pkFile->IsCreatedOnDevice());
    EnD3DXEffectTechniqueSet* pkSet = pkFile->GetTechniqueSet("Foo");
    ASSERT_NE(nullptr, pkSet);
    EXPECT_EQ(nullptr, pkSet->GetTechnique(0)->GetHandle());
    EXPECT_EQ(nullptr, pkSet->GetShader(m_spRenderer, 0)) << "no handle without a device";
    // A compiled-only effect cannot tell use: every parameter counts.
    EXPECT_EQ(3u, pkFile->GetParameterCount());
    EnD3DXEffectParameter* pkFirst = pkFile->GetParameter(0);

    ID3DXBaseEffect* pkEffect = Make(TWO_IMPLEMENTATIONS, true);
    ASSERT_NE(nullptr, pkEffect);
    EXPECT_TRUE(pkFile->SetEffect(pkEffect, m_spRenderer->GetD3DDevice()));
    EXPECT_TRUE(pkFile->IsCreatedOnDevice());
    EXPECT_EQ(pkFirst, pkFile->GetParameter(0)) << "not parsed again";
    EXPECT_EQ(3u, pkFile->GetParameterCount());
    EXPECT_NE(nullptr, pkSet->GetTechnique(0)->GetHandle());
    EXPECT_NE(nullptr, pkFirst->GetHandle());
    EXPECT_NE(nullptr, pkSet->GetShader(m_spRenderer, 0));
    EXPECT_FALSE(pkFile->SetEffect(pkEffect, m_spRenderer->GetD3DDevice())) << "the held object again";

    // Releasing keeps the parsed content and clears the handles; the shader stays, without its device objects.
    EnD3DXEffectShader* pkShader = pkSet->GetTechnique(0)->PeekShader();
    pkFile->ReleaseEffect();
    EXPECT_EQ(nullptr, pkFile->GetEffect());
    EXPECT_EQ(nullptr, pkSet->GetTechnique(0)->GetHandle());
    EXPECT_EQ(pkShader, pkSet->GetTechnique(0)->PeekShader());
    EXPECT_EQ(nullptr, pkShader->GetEffectInterface());
    EXPECT_EQ(2u, pkFile->GetTechniqueSetCount());
}
