// EnDX9Renderer shader-library tests: the merged D3DX macro list, the program caches a fragment material gets by
// the device's profiles, and the hook that points the library's statics at the renderer.
#include "engine/dx9/EnDX9Renderer.h"

#include "engine/dx9/EnD3DProgramCreator.h"
#include "engine/dx9/EnD3DProgramFactory.h"
#include "engine/dx9/EnD3DRenderStateSet.h"
#include "engine/dx9/EnD3DShaderPass.h"
#include "engine/dx9/EnDX9ProgramCache.h"
#include "engine/material/EnFragmentMaterial.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnTestMaterialScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
class CacheMaterial : public EnFragmentMaterial
{
public:
    explicit CacheMaterial(const char* pcName) : EnFragmentMaterial(nullptr, EnFixedString(pcName), 2, 0, 3, false) {}
};

class EnDX9RendererShadersTest : public testing::Test
{
protected:
    void Make(u32 eCaps)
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
    }
    ~EnDX9RendererShadersTest() override
    {
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
    }
    // The list up to its null entry, as "name=definition".
    static std::vector<std::string> Texts(const D3DXMACRO* pk)
    {
        std::vector<std::string> k;
        for (; pk && pk->Name; ++pk)
            k.push_back(std::string(pk->Name) + "=" + (pk->Definition ? pk->Definition : "(null)"));
        return k;
    }

    EnTestMaterialScope m_kMaterials;
    EnPointer<EnDX9Renderer> m_spRenderer;
};
} // namespace

TEST_F(EnDX9RendererShadersTest, MacrosMergeGlobalTypedAndExtra)
{
    Make(ZR_D3D9_CAPS_SM3);
    ASSERT_NE(nullptr, m_spRenderer);
    const D3DXMACRO akExtra[] = {{"EXTRA", "2"}, {"", "skipped"}, {"GLOBAL", "3"}, {nullptr, nullptr}};
    // Without macros of its own the renderer hands the caller's array back.
    EXPECT_EQ(akExtra, m_spRenderer->GetD3DXMacros("hlsl", akExtra));
    EXPECT_EQ(nullptr, m_spRenderer->GetD3DXMacros("hlsl", nullptr));

    m_spRenderer->GetGlobalShaderMacroSettings()->AddMacro(EnFixedString("GLOBAL"), EnFixedString("1"));
    const D3DXMACRO akOne[] = {{"EXTRA", "2"}, {nullptr, nullptr}};
    const D3DXMACRO* pkMerged = m_spRenderer->GetD3DXMacros("hlsl", akOne);
    ASSERT_NE(akOne, pkMerged);
    std::vector<std::string> k = Texts(pkMerged);
    ASSERT_EQ(2u, k.size());
    EXPECT_NE(k.end(), std::find(k.begin(), k.end(), "GLOBAL=1"));
    EXPECT_NE(k.end(), std::find(k.begin(), k.end(), "EXTRA=2"));

    // The extra array overrides by name; an empty name is skipped and a null definition ends the list.
    m_spRenderer->GetShaderMacroSettings("hlsl", true)->AddMacro(EnFixedString("DIRECT3D"), EnFixedString("1"));
    const D3DXMACRO akCut[] = {{"GLOBAL", "3"}, {"", "x"}, {"LATE", nullptr}, {"NEVER", "1"}, {nullptr, nullptr}};
    k = Texts(m_spRenderer->GetD3DXMacros("hlsl", akCut));
    ASSERT_EQ(2u, k.size());
    EXPECT_NE(k.end(), std::find(k.begin(), k.end(), "GLOBAL=3"));
    EXPECT_NE(k.end(), std::find(k.begin(), k.end(), "DIRECT3D=1"));
    k = Texts(m_spRenderer->GetD3DXMacros("vsh", nullptr));
    ASSERT_EQ(1u, k.size()) << "another file type has only the global macro";
    EXPECT_EQ("GLOBAL=1", k[0]);
}

TEST_F(EnDX9RendererShadersTest, ProgramCachesFollowTheDeviceProfiles)
{
    struct Row
    {
        u32 eCaps;
        const char* pcVertexFile;
        const char* pcPixelFile;
    };
    const Row ROWS[] = {
        {ZR_D3D9_CAPS_SM3, "M_vs_3_0_DX9.cache", "M_ps_3_0_DX9.cache"},
        {ZR_D3D9_CAPS_PS14, "M_vs_1_1_DX9.cache", "M_ps_1_4_DX9.cache"},
    };
    for (const Row& r : ROWS) {
        Make(r.eCaps);
        ASSERT_NE(nullptr, m_spRenderer);
        EnPointer<CacheMaterial> spMaterial = new CacheMaterial("M");
        // The flag bytes: auto-write, write sources, load, locked.
        m_spRenderer->SetupProgramCache(spMaterial, 0x01000001u, nullptr);
        EnGPUProgramCache* pkVertex = spMaterial->GetProgramCache(EnGPUProgram::PROGRAM_VERTEX);
        EnGPUProgramCache* pkPixel = spMaterial->GetProgramCache(EnGPUProgram::PROGRAM_PIXEL);
        ASSERT_NE(nullptr, pkVertex);
        ASSERT_NE(nullptr, pkPixel);
        EXPECT_STREQ(r.pcVertexFile, pkVertex->GetFileName().GetString());
        EXPECT_STREQ(r.pcPixelFile, pkPixel->GetFileName().GetString());
        EXPECT_TRUE(pkVertex->GetAutoWrite());
        EXPECT_EQ(spMaterial->GetProgramVersion(EnGPUProgram::PROGRAM_PIXEL), pkPixel->GetVersion());
        spMaterial->SetProgramCache(nullptr, EnGPUProgram::PROGRAM_VERTEX);
        spMaterial->SetProgramCache(nullptr, EnGPUProgram::PROGRAM_PIXEL);
        spMaterial = nullptr;
        m_spRenderer = nullptr;
    }
}

TEST_F(EnDX9RendererShadersTest, TheHookFollowsTheRenderer)
{
    Make(ZR_D3D9_CAPS_SM3);
    ASSERT_NE(nullptr, m_spRenderer);
    EXPECT_EQ(m_spRenderer.Get(), EnDX9Renderer::GetShaderLibraryRenderer());
    EXPECT_EQ(m_spRenderer.Get(), EnD3DProgramCreator::GetRenderer());
    EXPECT_NE(nullptr, EnD3DProgramFactory::GetInstance());
    EXPECT_EQ(m_spRenderer->GetRenderStateCache(), EnD3DShaderPass::GetRenderStateCache());
    EXPECT_EQ(m_spRenderer->GetDeviceCaps().MaxTextureBlendStages, EnD3DShaderPass::GetMaxSimultaneousStages());
    m_spRenderer = nullptr;
    EXPECT_EQ(nullptr, EnDX9Renderer::GetShaderLibraryRenderer());
    EXPECT_EQ(nullptr, EnD3DProgramCreator::GetRenderer());
    EXPECT_EQ(nullptr, EnD3DProgramFactory::GetInstance());
    EXPECT_EQ(nullptr, EnD3DRenderStateSet::GetRenderStateCache());
}
