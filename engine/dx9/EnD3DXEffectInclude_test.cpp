// EnD3DXEffectInclude tests: includes read from the effect's directory, refused names, unreadable files failing
// (never a success with no data), and an effect compiled with an include through it.
#include "engine/dx9/EnD3DXEffectInclude.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_kEffectIncludeErrors;
u32 RecordEffectIncludeError(const char* pcMessage, u32, bool)
{
    g_kEffectIncludeErrors.push_back(pcMessage);
    return 0;
}

class EnD3DXEffectIncludeTest : public testing::Test
{
protected:
    EnD3DXEffectIncludeTest()
    {
        m_kDir = std::filesystem::temp_directory_path() /
                 ("btv_effect_include_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_kDir);
        std::filesystem::create_directories(m_kDir / "Post" / "inc");
        std::ofstream(m_kDir / "Post" / "inc" / "Common.fxh") << "float4 Tint;\n";
        std::ofstream(m_kDir / "Post" / "inc" / "Empty.fxh");
        std::ofstream(m_kDir / "Secret.txt") << "outside\n";
        EnShaderFactory::SetErrorCallback(RecordEffectIncludeError);
        g_kEffectIncludeErrors.clear();
    }
    ~EnD3DXEffectIncludeTest() override
    {
        EnShaderFactory::SetErrorCallback(nullptr);
        std::filesystem::remove_all(m_kDir);
    }
    EnTestEngineScope m_kEngine;
    std::filesystem::path m_kDir;
};
} // namespace

TEST_F(EnD3DXEffectIncludeTest, ReadsBelowTheEffectsDirectoryAndRefusesTheRest)
{
    EnD3DXEffectInclude include;
    include.SetBaseDirectory((m_kDir / "Post" / "Tint.fx").string().c_str());
    EXPECT_EQ((m_kDir / "Post").string() + "/", include.GetBaseDirectory());
    const void* data = nullptr;
    UINT bytes = 0;
    ASSERT_EQ(S_OK, include.Open(D3DXINC_LOCAL, "inc/Common.fxh", nullptr, &data, &bytes));
    EXPECT_EQ("float4 Tint;\n", std::string(static_cast<const char*>(data), bytes));
    EXPECT_EQ(1u, include.GetOpenCount());
    EXPECT_EQ(S_OK, include.Close(data));
    EXPECT_EQ(0u, include.GetOpenCount());
    ASSERT_EQ(S_OK, include.Open(D3DXINC_LOCAL, "inc/Empty.fxh", nullptr, &data, &bytes)) << "empty is readable";
    EXPECT_EQ(0u, bytes);
    include.Close(data);

    const struct
    {
        const char* m_pcName;
        const char* m_pcError;
    } REFUSED[] = {
        {"../Secret.txt", "Refused effect include ../Secret.txt"},
        {"inc/../../Secret.txt", "Refused effect include"},
        {"/etc/hostname", "Refused effect include"},
        {"C:\\Windows\\win.ini", "Refused effect include"},
        {"", "Refused effect include"},
        {"inc/Missing.fxh", "Unable to read effect include"},
        {"inc", "Unable to read effect include"},
    };
    for (const auto& r : REFUSED) {
        g_kEffectIncludeErrors.clear();
        data = reinterpret_cast<const void*>(1);
        bytes = 7;
        EXPECT_EQ(E_FAIL, include.Open(D3DXINC_LOCAL, r.m_pcName, nullptr, &data, &bytes)) << r.m_pcName;
        EXPECT_EQ(nullptr, data);
        EXPECT_EQ(0u, bytes);
        ASSERT_EQ(1u, g_kEffectIncludeErrors.size()) << r.m_pcName;
        EXPECT_NE(std::string::npos, g_kEffectIncludeErrors[0].find(r.m_pcError)) << g_kEffectIncludeErrors[0];
    }
    EXPECT_EQ(0u, include.GetOpenCount());
}

TEST_F(EnD3DXEffectIncludeTest, AnEffectCompilesWithItsInclude)
{
    ZrD3D9ResetHooks();
    ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
    EnDX9Renderer::CreationParameters p;
    p.m_uWidth = p.m_uHeight = 16;
    p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
    EnPointer<EnDX9Renderer> renderer = EnDX9Renderer::Create(p);
    ASSERT_NE(nullptr, renderer.Get());
    EnD3DXEffectInclude include;
    include.SetBaseDirectory((m_kDir / "Post" / "Tint.fx").string().c_str());
    for (const char* header : {"inc/Common.fxh", "inc/Missing.fxh"}) {
        const std::string text = std::string("#include \"") + header +
                                 "\"\nfloat4 Ps() : COLOR0 { return Tint; }\n"
                                 "technique T { pass P { PixelShader = compile ps_2_0 Ps(); } }\n";
        ID3DXEffect* effect = nullptr;
        ID3DXBuffer* errors = nullptr;
        const HRESULT hr = D3DXCreateEffect(renderer->GetD3DDevice(), text.data(), UINT(text.size()), nullptr,
                                            &include, 0, nullptr, &effect, &errors);
        if (std::string(header) == "inc/Common.fxh") {
            EXPECT_EQ(D3D_OK, hr);
            ASSERT_NE(nullptr, effect);
            EXPECT_NE(nullptr, effect->GetParameterByName(nullptr, "Tint")) << "included files declare parameters";
            effect->Release();
        } else {
            EXPECT_TRUE(FAILED(hr));
            EXPECT_EQ(nullptr, effect);
        }
        if (errors)
            errors->Release();
    }
    EXPECT_EQ(0u, include.GetOpenCount());
    renderer = nullptr;
    EnDX9Renderer::ShutdownDirect3D();
    ZrD3D9ResetHooks();
}
