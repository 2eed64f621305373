// EnD3DProgramCreator tests: programs from HLSL text and files (with includes), precompiled code with and without a
// constant table, assembly with its flag mask, the reported failures, and the re-creation after a lost device.
#include "engine/dx9/EnD3DProgramCreator.h"
#include "engine/dx9/EnD3DProgramFactory.h"
#include "engine/dx9/EnDX9ProgramCache.h"

#include "engine/dx9/EnDX9Renderer.h"
#include "engine/main/EnFile.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "platform/d3d9/ZrD3DXShaderCompile.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_kErrors;
u32 RecordError(const char* pcMessage, u32, bool)
{
    g_kErrors.push_back(pcMessage);
    return 0;
}

const char* const VERTEX = "float4x4 g_World; float4 g_Unused;\n"
                           "float4 Main(float4 p : POSITION) : POSITION { return mul(p, g_World); }\n";

class EnD3DProgramCreatorTest : public testing::Test
{
protected:
    EnD3DProgramCreatorTest()
    {
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnDX9Renderer::ShutdownDirect3D();
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = 16;
        p.m_uHeight = 16;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(p);
        EnD3DProgramCreator::SetRenderer(m_spRenderer);
        EnD3DProgramFactory::Create();
        m_pkFactory = new EnShaderFactory();
        m_pkFactory->IncRefCount();
        EnShaderFactory::SetInstance(m_pkFactory);
        EnShaderFactory::SetErrorCallback(RecordError);
        g_kErrors.clear();
    }
    ~EnD3DProgramCreatorTest() override
    {
        EnShaderFactory::SetErrorCallback(nullptr);
        m_pkFactory->DecRefCount();
        EnD3DProgramFactory::Destroy();
        EnD3DProgramCreator::SetRenderer(nullptr);
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
    }
    EnTestEngineScope m_kEngine;
    EnPointer<EnDX9Renderer> m_spRenderer;
    EnShaderFactory* m_pkFactory = nullptr;
};
} // namespace

TEST_F(EnD3DProgramCreatorTest, HLSLFromBufferAndItsTable)
{
    ASSERT_NE(nullptr, m_spRenderer);
    EnD3DVertexShader* pk = EnD3DProgramCreatorHLSL::Get().CreateVertexShaderFromBuffer(
        VERTEX, u32(std::strlen(VERTEX)), "World", "Main", nullptr, nullptr, 7, true);
    ASSERT_NE(nullptr, pk) << (g_kErrors.empty() ? "" : g_kErrors[0]);
    EXPECT_STREQ("World", pk->GetName());
    EXPECT_EQ(nullptr, pk->GetProgramFileName());
    EXPECT_EQ(7u, pk->GetUsage());
    EXPECT_NE(nullptr, pk->GetVertexShader());
    EXPECT_EQ(&EnD3DProgramCreatorHLSL::Get(), pk->GetCreator());
    EnD3DHLSLVertexShader* pkHLSL = dynamic_cast<EnD3DHLSLVertexShader*>(pk);
    ASSERT_NE(nullptr, pkHLSL);
    EXPECT_STREQ("vs_3_0", pkHLSL->GetShaderTarget()) << "the device's highest profile";
    EXPECT_EQ(1u, pk->GetVariableCount());
    EXPECT_STREQ("g_World", pk->GetVariableName(0));
    EXPECT_EQ(nullptr, pk->GetVariableName(1));

    // A lost device drops the object and the table; the reset makes both again from the kept code.
    pk->HandleDeviceLost();
    EXPECT_EQ(nullptr, pk->GetVertexShader());
    EXPECT_EQ(0u, pk->GetVariableCount());
    EXPECT_TRUE(pk->HandleDeviceReset());
    EXPECT_NE(nullptr, pk->GetVertexShader());
    EXPECT_EQ(1u, pk->GetVariableCount());
    pk->DecRefCount();
    EXPECT_TRUE(g_kErrors.empty());

    EXPECT_EQ(nullptr, EnD3DProgramCreatorHLSL::Get().CreatePixelShaderFromBuffer(
                           "float4 Main() : COLOR0 { return 1 1; }", 36, "Bad", "Main", "ps_2_0", true));
    ASSERT_EQ(1u, g_kErrors.size());
    EXPECT_EQ(0u, g_kErrors[0].find("Failed to assemble shader Main from memory\nError: ")) << g_kErrors[0];
    g_kErrors.clear();
    EXPECT_EQ(nullptr, EnD3DProgramCreatorHLSL::Get().CreatePixelShaderFromBuffer(nullptr, 0, "X", "Main", nullptr, true));
    ASSERT_EQ(1u, g_kErrors.size());
    EXPECT_EQ("Invalid shader buffer\n", g_kErrors[0]);
}

TEST_F(EnD3DProgramCreatorTest, PrecompiledCodeAndAssembly)
{
    ASSERT_NE(nullptr, m_spRenderer);
    ID3DXBuffer* code = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCompileShader(VERTEX, UINT(std::strlen(VERTEX)), nullptr, nullptr, "Main", "vs_2_0", 0, &code,
                                        nullptr, nullptr));
    // Code that carries a table makes an HLSL program that names its variables.
    EnD3DVertexShader* pk = EnD3DProgramCreatorObj::Get().CreateVertexShaderFromBuffer(
        code->GetBufferPointer(), code->GetBufferSize(), "Compiled", nullptr, nullptr, nullptr, 0, true);
    ASSERT_NE(nullptr, pk);
    EXPECT_NE(nullptr, dynamic_cast<EnD3DHLSLVertexShader*>(pk));
    EXPECT_STREQ("g_World", pk->GetVariableName(0));
    pk->DecRefCount();
    // Bytes without an end token are refused before any reader runs past them.
    std::vector<u32> junk(16, 0x12345678u);
    junk[0] = 0xFFFE0300u;
    EXPECT_EQ(nullptr, EnD3DProgramCreatorObj::Get().CreateVertexShaderFromBuffer(junk.data(), u32(junk.size() * 4),
                                                                                  "Junk", nullptr, nullptr, nullptr, 0,
                                                                                  true));
    ASSERT_EQ(1u, g_kErrors.size());
    EXPECT_EQ("Invalid shader buffer\n", g_kErrors[0]);
    code->Release();

    // Assembly keeps only the debug and skip-validation flags.
    EnD3DProgramCreatorAsm::Get().SetShaderCreationFlags(0xFFFFFFFFu);
    const char* assembly = "vs_2_0\nmov oPos, v0\n";
    pk = EnD3DProgramCreatorAsm::Get().CreateVertexShaderFromBuffer(assembly, u32(std::strlen(assembly)), "Asm",
                                                                    nullptr, nullptr, nullptr, 0, true);
    ASSERT_NE(nullptr, pk);
    EXPECT_EQ(nullptr, dynamic_cast<EnD3DHLSLVertexShader*>(pk));
    ZrD3DXShaderProgram program;
    ASSERT_TRUE(ZrD3DXReadShaderBlob(reinterpret_cast<const u32*>(pk->GetCode()), pk->GetCodeSize() / 4, program));
    EXPECT_EQ(3u, program.m_uFlags);
    pk->DecRefCount();
    EnD3DProgramCreatorAsm::Get().SetShaderCreationFlags(0);
}

TEST_F(EnD3DProgramCreatorTest, HLSLFromFileWithIncludes)
{
    ASSERT_NE(nullptr, m_spRenderer);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "btv_program_creator_test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Common.hlsl") << "float4 g_Tint;\n";
    std::ofstream(dir / "Tint.hlsl") << "#include \"Common.hlsl\"\nfloat4 main() : COLOR0 { return g_Tint; }\n";
    std::ofstream(dir / "Escape.hlsl") << "#include \"../Common.hlsl\"\nfloat4 main() : COLOR0 { return 1; }\n";
    const std::string path = (dir / "Tint.hlsl").string();
    EnD3DPixelShader* pk = EnD3DProgramCreatorHLSL::Get().CreatePixelShaderFromFile(path.c_str(), "Tint", nullptr,
                                                                                   "ps_2_0", true);
    ASSERT_NE(nullptr, pk) << (g_kErrors.empty() ? "" : g_kErrors[0]);
    EXPECT_STREQ(path.c_str(), pk->GetProgramFileName());
    EXPECT_STREQ("main", dynamic_cast<EnD3DHLSLPixelShader*>(pk)->GetEntryPoint());
    EXPECT_STREQ("g_Tint", pk->GetVariableName(0));
    pk->DecRefCount();

    const std::string escape = (dir / "Escape.hlsl").string();
    EXPECT_EQ(nullptr, EnD3DProgramCreatorHLSL::Get().CreatePixelShaderFromFile(escape.c_str(), "Escape", nullptr,
                                                                               "ps_2_0", true));
    ASSERT_GE(g_kErrors.size(), 2u);
    EXPECT_EQ(0u, g_kErrors[0].find("Refused shader include ../Common.hlsl")) << g_kErrors[0];
    EXPECT_EQ(0u, g_kErrors.back().find("Failed to compile shader main in file ")) << g_kErrors.back();
    g_kErrors.clear();
    const std::string missing = (dir / "Missing.hlsl").string();
    EXPECT_EQ(nullptr, EnD3DProgramCreatorHLSL::Get().CreatePixelShaderFromFile(missing.c_str(), "M", nullptr, nullptr,
                                                                               true));
    ASSERT_EQ(1u, g_kErrors.size());
    EXPECT_EQ("Failed to find shader program file " + missing + "\n", g_kErrors[0]);
    std::filesystem::remove_all(dir);
}

TEST_F(EnD3DProgramCreatorTest, FactoryDirectoriesProgramsAndCreators)
{
    ASSERT_NE(nullptr, m_spRenderer);
    EnD3DProgramFactory::AddProgramDirectory("shaders/Common");
    EnD3DProgramFactory::AddProgramDirectory("SHADERS\\common");
    ASSERT_EQ(1u, EnD3DProgramFactory::GetProgramDirectoryCount());
    EXPECT_STREQ("shaders\\Common", EnD3DProgramFactory::GetProgramDirectory(0));
    EnD3DProgramFactory::RemoveAllProgramDirectories();

    // The directory added last is searched first and the search stops at the first hit.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "btv_program_factory_test";
    std::filesystem::create_directories(root / "a");
    std::filesystem::create_directories(root / "b");
    std::ofstream(root / "a" / "P.hlsl") << "a";
    std::ofstream(root / "b" / "P.hlsl") << "b";
    EnD3DProgramFactory::AddProgramDirectory((root / "a").string().c_str());
    EnD3DProgramFactory::AddProgramDirectory((root / "b").string().c_str());
    char path[260];
    ASSERT_TRUE(EnD3DProgramFactory::ResolveProgramFile("P.hlsl", path, sizeof(path)));
    EXPECT_NE(std::string::npos, std::string(path).find("b\\P.hlsl")) << path;
    g_kErrors.clear();
    EXPECT_FALSE(EnD3DProgramFactory::ResolveProgramFile("Q.hlsl", path, sizeof(path)));
    EXPECT_EQ(2u, g_kErrors.size()) << "one report per directory";
    std::filesystem::remove_all(root);
    EnD3DProgramFactory::RemoveAllProgramDirectories();

    EXPECT_FALSE(EnD3DProgramFactory::RegisterCreator(".hlsl", &EnD3DProgramCreatorHLSL::Get()));
    ASSERT_TRUE(EnD3DProgramFactory::RegisterCreator("hlsl", &EnD3DProgramCreatorHLSL::Get()));
    EXPECT_EQ(&EnD3DProgramCreatorHLSL::Get(), EnD3DProgramFactory::FindCreatorForFile("X.HLSL"));
    EXPECT_EQ(&EnD3DProgramCreatorHLSL::Get(), EnD3DProgramFactory::FindCreatorForFile("hlsl"));
    // The library's start-up registered the precompiled-code creator; other extensions find none.
    EXPECT_EQ(&EnD3DProgramCreatorObj::Get(), EnD3DProgramFactory::FindCreatorForFile("X.vso"));
    EXPECT_EQ(nullptr, EnD3DProgramFactory::FindCreatorForFile("X.txt"));

    // The same name twice gives the first program without compiling again; it leaves the map when destroyed.
    EnD3DVertexShader* first = EnD3DProgramFactory::CreateVertexProgramFromBuffer(
        VERTEX, u32(std::strlen(VERTEX)), "M.hlsl", "M", "Main", "vs_3_0", nullptr, 0, true);
    ASSERT_NE(nullptr, first);
    EnD3DVertexShader* second = EnD3DProgramFactory::CreateVertexProgramFromBuffer(
        "not even HLSL", 13, "M.hlsl", "M", "Main", "vs_3_0", nullptr, 0, true);
    EXPECT_EQ(first, second);
    second->DecRefCount();
    EXPECT_EQ(first, EnD3DProgramFactory::FindVertexProgram("M"));
    first->HandleDeviceLost();
    EXPECT_TRUE(EnD3DProgramFactory::ResetVertexProgram(first));
    EXPECT_NE(nullptr, first->GetVertexShader());
    first->DecRefCount();
    EXPECT_EQ(nullptr, EnD3DProgramFactory::FindVertexProgram("M"));
    EnD3DProgramFactory::UnregisterCreator(&EnD3DProgramCreatorHLSL::Get());
    EXPECT_EQ(nullptr, EnD3DProgramFactory::FindCreatorForFile("X.hlsl"));
    EnD3DProgramFactory::DestroyCreatorRegistry();
}

// Generated programs compile into the cache file; a fresh locked cache serves them from the file alone.
TEST_F(EnD3DProgramCreatorTest, ProgramCacheFilesRoundTrip)
{
    ASSERT_NE(nullptr, m_spRenderer);
    ASSERT_TRUE(EnD3DProgramFactory::RegisterCreator("hlsl", &EnD3DProgramCreatorHLSL::Get()));
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "btv_dx9_program_cache_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    EXPECT_EQ((std::vector<std::string>{"vs_3_0", "vs_2_a", "vs_2_0", "vs_1_1"}),
              EnDX9ProgramCache::CompatibleProfiles(EnGPUProgram::PROGRAM_VERTEX, "VS_3_0"));
    EXPECT_TRUE(EnDX9ProgramCache::CompatibleProfiles(EnGPUProgram::PROGRAM_VERTEX, "ps_2_0").empty());
    EXPECT_EQ("a_b_c", EnDX9ProgramCache::SafeName("a/b\\c"));
    EXPECT_EQ("___x", EnDX9ProgramCache::SafeName("../x"));
    const u32 shaders = ZrD3D9LiveObjects(ZR_D3D9_OBJECT_SHADER);
    {
        EnPointer<EnDX9ProgramCache> spCache =
            new EnDX9ProgramCache(3, dir.string().c_str(), EnGPUProgram::PROGRAM_VERTEX, "vs_3_0", "M", true, false,
                                  false, false);
        EXPECT_STREQ("M_vs_3_0_DX9.cache", spCache->GetFileName().GetString());
        EnGPUProgramCache::UniformArray kUniforms;
        EnGPUProgram* pk = spCache->GenerateProgram("P1", VERTEX, kUniforms);
        ASSERT_NE(nullptr, pk) << (g_kErrors.empty() ? "" : g_kErrors[0]);
        EXPECT_STREQ("g_World", pk->GetVariableName(0));
        EXPECT_EQ(nullptr, spCache->GenerateProgram("P2", "float4 Main() : POSITION { return 1 1; }", kUniforms));
        EXPECT_EQ(1u, spCache->GetFailureCount());
        EXPECT_TRUE(spCache->Save());
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "M_vs_3_0_DX9.cache"));
    {
        // Locked: nothing compiles, so what it serves came from the file.
        EnPointer<EnDX9ProgramCache> spCache =
            new EnDX9ProgramCache(3, dir.string().c_str(), EnGPUProgram::PROGRAM_VERTEX, "vs_3_0", "M", false, false,
                                  true, true);
        EnGPUProgramCache::UniformArray kUniforms;
        bool bFailed = false;
        EnGPUProgram* pk = spCache->FindCachedProgram("P1", kUniforms, bFailed);
        ASSERT_NE(nullptr, pk);
        EXPECT_NE(nullptr, dynamic_cast<EnD3DHLSLVertexShader*>(pk));
        EXPECT_STREQ("g_World", pk->GetVariableName(0));
        spCache->FindCachedProgram("P2", kUniforms, bFailed);
        EXPECT_TRUE(bFailed);
    }
    {
        // Entries of another class fail; skipping consumes the code without making anything.
        const std::string path = (dir / "entry.bin").string();
        EnFile* pkOut = EnFile::Create(path.c_str(), EnFile::WRITE_ONLY, 4096);
        ASSERT_TRUE(pkOut && pkOut->IsGood());
        EnGPUProgramCache::WriteString(pkOut, "EnD3DPixelShader");
        EnGPUProgramCache::WriteU32(pkOut, 4);
        EnGPUProgramCache::WriteU32(pkOut, 0);
        EnGPUProgramCache::WriteString(pkOut, "EnD3DHLSLPixelShader");
        EnGPUProgramCache::WriteU32(pkOut, 8);
        EnGPUProgramCache::WriteU32(pkOut, 1);
        EnGPUProgramCache::WriteU32(pkOut, 2);
        EnGPUProgramCache::WriteString(pkOut, "EnD3DHLSLPixelShader");
        EnGPUProgramCache::WriteU32(pkOut, 1000); // more than the file holds
        delete pkOut;
        EnPointer<EnDX9ProgramCache> spCache = new EnDX9ProgramCache(
            3, dir.string().c_str(), EnGPUProgram::PROGRAM_PIXEL, "ps_2_b", "M", false, false, false, false);
        EnFile* pkIn = EnFile::Create(path.c_str(), EnFile::READ_ONLY, 4096);
        ASSERT_TRUE(pkIn && pkIn->IsGood());
        EnPointer<EnGPUProgram> spProgram;
        EXPECT_FALSE(spCache->ReadProgramData(pkIn, "X", spProgram, false));
        pkIn->Seek(0, EnFile::SEEK_FROM_START);
        char acSkip[64];
        EnGPUProgramCache::ReadString(pkIn, acSkip, sizeof(acSkip));
        u32 uSkip = 0;
        EnGPUProgramCache::ReadU32(pkIn, uSkip);
        pkIn->Seek(i64(uSkip), EnFile::SEEK_FROM_CURRENT);
        EXPECT_TRUE(spCache->ReadProgramData(pkIn, "X", spProgram, true));
        EXPECT_EQ(nullptr, spProgram);
        EXPECT_FALSE(spCache->ReadProgramData(pkIn, "X", spProgram, false)) << "a size beyond the file";
        delete pkIn;
    }
    EXPECT_EQ(shaders, ZrD3D9LiveObjects(ZR_D3D9_OBJECT_SHADER));
    std::filesystem::remove_all(dir);
    EnD3DProgramFactory::DestroyCreatorRegistry();
}

// High-level programs see DIRECT3D defined, beside the renderer's own macros: the generated shaders' type block takes
// Direct3D's float4x3 bone matrices by it, whose rows are what a skinning program builds its float4 rows from.
TEST_F(EnD3DProgramCreatorTest, HighLevelProgramsSeeDirect3DDefined)
{
    ASSERT_NE(nullptr, m_spRenderer);
    const char* const skin =
        "#if defined(DIRECT3D)\n#define BONEMATRIX_TYPE float4x3\n#else\n#define BONEMATRIX_TYPE float3x4\n#endif\n"
        "BONEMATRIX_TYPE g_Bones[2];\n"
        "float4 Main(float4 p : POSITION, int4 i : BLENDINDICES) : POSITION\n"
        "{ BONEMATRIX_TYPE b = g_Bones[i.x]; float4 row = float4(b[0], GLOBAL_W); return p + row; }\n";
    struct Case
    {
        bool m_bGlobal;
    };
    for (const Case& c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.m_bGlobal ? "with a global macro" : "alone");
        g_kErrors.clear();
        m_spRenderer->GetGlobalShaderMacroSettings()->RemoveAllMacros();
        if (c.m_bGlobal)
            m_spRenderer->GetGlobalShaderMacroSettings()->AddMacro(EnFixedString("GLOBAL_W"), EnFixedString("0.5"));
        const std::string text = std::string(c.m_bGlobal ? "" : "#define GLOBAL_W 1.0\n") + skin;
        EnD3DVertexShader* pk = EnD3DProgramCreatorHLSL::Get().CreateVertexShaderFromBuffer(
            text.c_str(), u32(text.size()), "Skin", "Main", "vs_3_0", nullptr, 0, true);
        EXPECT_NE(nullptr, pk) << (g_kErrors.empty() ? "" : g_kErrors[0]);
        if (pk)
            pk->DecRefCount();
    }
    m_spRenderer->GetGlobalShaderMacroSettings()->RemoveAllMacros();
}
