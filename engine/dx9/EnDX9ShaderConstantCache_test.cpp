// EnDX9ShaderConstantCache and EnD3DHLSLIncludeHandler tests: banks with their capacities and written ranges, the
// commit of only what changed; include files from the program's directory, refused names and short reads.
#include "engine/dx9/EnD3DHLSLIncludeHandler.h"
#include "engine/dx9/EnDX9ShaderConstantCache.h"

#include "engine/material/shader/EnShaderFactory.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnTestMaterialScope.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
std::vector<ZrD3D9CallRecord> ConstantCalls(IDirect3DDevice9* device)
{
    std::vector<ZrD3D9CallRecord> all(ZR_D3D9_CALL_RING), out;
    all.resize(ZrD3D9GetCalls(device, all.data(), u32(all.size())));
    for (const ZrD3D9CallRecord& r : all)
        if (r.m_eCall == ZR_D3D9_CALL_SET_CONSTANTS)
            out.push_back(r);
    return out;
}

IDirect3DDevice9* MakeRecordingDevice(IDirect3D9** d3d)
{
    ZrD3D9ResetHooks();
    *d3d = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 8;
    p.BackBufferHeight = 8;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = 1;
    IDirect3DDevice9* device = nullptr;
    (*d3d)->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device);
    return device;
}
} // namespace

TEST(EnDX9ShaderConstantCacheTest, BanksKeepWrittenRangesAndCommitOnlyChanges)
{
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = MakeRecordingDevice(&d3d);
    ASSERT_NE(nullptr, device);
    EnDX9ShaderConstantCache cache(256, 224);
    const f32 two[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(cache.SetVertexShaderConstantF(10, two, 2));
    EXPECT_TRUE(cache.SetVertexShaderConstantF(4, two, 1));
    // Beyond the bank: nothing written.
    EXPECT_FALSE(cache.SetPixelShaderConstantF(223, two, 2));
    EXPECT_FALSE(cache.IsDirty(EnDX9ShaderConstantCache::BANK_PIXEL_FLOAT));
    const BOOL flags[2] = {1, 0};
    EXPECT_TRUE(cache.SetPixelShaderConstantB(15, flags, 1));
    EXPECT_FALSE(cache.SetPixelShaderConstantB(15, flags, 2));
    EXPECT_EQ(5.0f, *static_cast<const f32*>(cache.GetRegister(EnDX9ShaderConstantCache::BANK_VERTEX_FLOAT, 11)));

    ZrD3D9ClearCalls(device);
    cache.Commit(device);
    std::vector<ZrD3D9CallRecord> calls = ConstantCalls(device);
    ASSERT_EQ(2u, calls.size());
    // The vertex floats go as one range from the lowest to the highest register written.
    EXPECT_EQ(0u, calls[0].m_uA);
    EXPECT_EQ(4u, calls[0].m_uB);
    EXPECT_EQ(8u, calls[0].m_uC);
    EXPECT_EQ(5u, calls[1].m_uA);
    EXPECT_EQ(15u, calls[1].m_uB);
    EXPECT_EQ(1u, calls[1].m_uC);
    // A second commit without writes calls nothing.
    ZrD3D9ClearCalls(device);
    cache.Commit(device);
    EXPECT_TRUE(ConstantCalls(device).empty());
    // Writes of what the device holds mark nothing; one changed register of a run sends the run.
    EXPECT_TRUE(cache.SetVertexShaderConstantF(10, two, 2));
    EXPECT_TRUE(cache.SetPixelShaderConstantB(15, flags, 1));
    EXPECT_FALSE(cache.IsDirty(EnDX9ShaderConstantCache::BANK_VERTEX_FLOAT));
    EXPECT_FALSE(cache.IsDirty(EnDX9ShaderConstantCache::BANK_PIXEL_BOOL));
    const f32 changed[8] = {1, 2, 3, 4, 5, 6, 7, 9};
    EXPECT_TRUE(cache.SetVertexShaderConstantF(10, changed, 2));
    EXPECT_TRUE(cache.IsDirty(EnDX9ShaderConstantCache::BANK_VERTEX_FLOAT));
    cache.Commit(device);
    // Zeros into registers the device was never sent go, though the cache starts at zero; the registers inside a
    // sent range were sent with it.
    const f32 zeros[4] = {};
    EXPECT_TRUE(cache.SetVertexShaderConstantF(20, zeros, 1));
    EXPECT_TRUE(cache.IsDirty(EnDX9ShaderConstantCache::BANK_VERTEX_FLOAT));
    cache.Commit(device);
    EXPECT_TRUE(cache.SetVertexShaderConstantF(7, zeros, 1));
    EXPECT_FALSE(cache.IsDirty(EnDX9ShaderConstantCache::BANK_VERTEX_FLOAT));
    // After a reset everything written so far goes again.
    ZrD3D9ClearCalls(device);
    cache.MarkAllDirty();
    cache.Commit(device);
    calls = ConstantCalls(device);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(0u, calls[0].m_uB);
    EXPECT_EQ(21u, calls[0].m_uC);
    device->Release();
    d3d->Release();
}

namespace
{
std::vector<std::string> g_kIncludeErrors;
u32 RecordIncludeError(const char* pcMessage, u32, bool)
{
    g_kIncludeErrors.push_back(pcMessage);
    return 0;
}
} // namespace

TEST(EnD3DHLSLIncludeHandlerTest, ReadsBelowTheDirectoryAndRefusesTheRest)
{
    EnTestMaterialScope scope;
    EnShaderFactory* factory = new EnShaderFactory();
    factory->IncRefCount();
    EnShaderFactory::SetInstance(factory);
    EnShaderFactory::SetErrorCallback(RecordIncludeError);
    g_kIncludeErrors.clear();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "btv_include_handler_test";
    std::filesystem::create_directories(dir / "sub");
    std::ofstream(dir / "sub" / "common.hlsl") << "#define SCALE 2.0\n";
    const std::string prefix = dir.string() + "/";
    EnD3DHLSLIncludeHandler handler(prefix.c_str(), "Main.hlsl", true);

    const void* data = nullptr;
    UINT bytes = 0;
    ASSERT_EQ(D3D_OK, handler.Open(D3DXINC_LOCAL, "sub/common.hlsl", nullptr, &data, &bytes));
    EXPECT_EQ(std::string("#define SCALE 2.0\n"), std::string(static_cast<const char*>(data), bytes));
    EXPECT_EQ(1u, handler.GetOpenCount());
    EXPECT_EQ(D3D_OK, handler.Close(data));
    EXPECT_EQ(0u, handler.GetOpenCount());
    EXPECT_TRUE(g_kIncludeErrors.empty());

    struct Case
    {
        const char* pcName;
        const char* pcMessageStart;
    };
    const Case CASES[] = {
        {"../secret.hlsl", "Refused shader include"}, {"sub/../../x.hlsl", "Refused shader include"},
        {"/etc/passwd", "Refused shader include"},     {"C:\\x.hlsl", "Refused shader include"},
        {"\\share\\x.hlsl", "Refused shader include"}, {"missing.hlsl", "Unable to access to shader file"},
    };
    for (const Case& c : CASES) {
        g_kIncludeErrors.clear();
        EXPECT_EQ(E_FAIL, handler.Open(D3DXINC_LOCAL, c.pcName, nullptr, &data, &bytes)) << c.pcName;
        EXPECT_EQ(nullptr, data);
        ASSERT_EQ(1u, g_kIncludeErrors.size()) << c.pcName;
        EXPECT_EQ(0u, g_kIncludeErrors[0].find(c.pcMessageStart)) << g_kIncludeErrors[0];
    }
    EXPECT_TRUE(EnD3DHLSLIncludeHandler::IsSafeName("a..b/c.hlsl"));
    EXPECT_FALSE(EnD3DHLSLIncludeHandler::IsSafeName(".."));
    EXPECT_EQ(0u, handler.GetOpenCount());

    // The compiler reads includes through the handler.
    const char* text = "#include \"sub/common.hlsl\"\nfloat4 Main(float4 p : POSITION) : POSITION { return p * SCALE; }\n";
    ID3DXBuffer* code = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCompileShader(text, UINT(std::strlen(text)), nullptr, &handler, "Main", "vs_2_0", 0, &code,
                                        nullptr, nullptr));
    code->Release();
    EXPECT_EQ(0u, handler.GetOpenCount());
    std::filesystem::remove_all(dir);
    EnShaderFactory::SetErrorCallback(nullptr);
    factory->DecRefCount();
}
