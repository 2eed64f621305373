// EnD3D10ShaderProgram tests: programs by name, compilers by extension, directories, compile errors through the
// shader factory, reflection's buffer names, re-creation and the stream-output stride, on the recording device.
#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/d3d10/EnD3D10ShaderProgram.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrTestD3D10Library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
std::string g_kReported;
u32 Record(const char* pcMessage, u32, bool)
{
    g_kReported = pcMessage;
    return 0;
}

const char* const PIXEL_RED = "cbuffer cbMaterial { float4 g_Color; };\ncbuffer cbScale { float g_Scale; };\n"
                              "float4 main() : SV_Target { return g_Color * g_Scale; }\n";
const char* const PIXEL_BLUE = "float4 main() : SV_Target { return float4(0, 0, 1, 1); }\n";
const char* const VERTEX = "float4 main(float4 Pos : POSITION) : SV_Position { return Pos; }\n";
const char* const GEOMETRY = "struct V { float4 Pos : SV_Position; };\n"
                             "[maxvertexcount(3)] void main(triangle V In[3], inout TriangleStream<V> Out)\n"
                             "{\n    for (int i = 0; i < 3; ++i) Out.Append(In[i]);\n}\n";

class EnD3D10ShaderProgramTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrD3D10ResetHooks();
        m_kLibrary.Start();
        ASSERT_TRUE(EnD3D10Renderer::Create(EnD3D10Renderer::CreationParameters(), m_spRenderer));
        m_pkShaderFactory = new EnShaderFactory();
        m_pkShaderFactory->IncRefCount();
        EnShaderFactory::SetInstance(m_pkShaderFactory);
        EnShaderFactory::SetErrorCallback(Record);
        g_kReported.clear();
    }
    void TearDown() override
    {
        if (EnShaderFactory::GetInstance() == m_pkShaderFactory)
            EnShaderFactory::SetInstance(nullptr);
        m_pkShaderFactory->DecRefCount();
        m_spRenderer.Release();
        m_kLibrary.Stop();
        ZrD3D10ResetHooks();
        for (u32 k = 0; k < ZR_D3D10_OBJECT_KIND_COUNT; ++k)
            EXPECT_EQ(0u, ZrD3D10LiveObjects(EZrD3D10ObjectKind(k))) << "kind " << k;
    }
    EnTestEngineScope m_kEngine;
    ZrTestD3D10Library m_kLibrary;
    EnPointer<EnD3D10Renderer> m_spRenderer;
    EnShaderFactory* m_pkShaderFactory = nullptr;
};
} // namespace

TEST_F(EnD3D10ShaderProgramTest, ProgramsAreKeptByKindAndNameAndReflectTheirBuffers)
{
    EnD3D10PixelShader* pkRed = nullptr;
    ASSERT_TRUE(EnD3D10ShaderProgramFactory::CreatePixelShaderFromText(PIXEL_RED, "Shaders\\Red.hlsl", nullptr,
                                                                       nullptr, nullptr, nullptr, 0, "Tint", pkRed));
    ASSERT_NE(nullptr, pkRed);
    EXPECT_STREQ("Tint", pkRed->GetName());
    EXPECT_TRUE(pkRed->IsReady());
    ASSERT_EQ(2u, pkRed->GetConstantBufferCount());
    EXPECT_STREQ("cbMaterial", pkRed->GetConstantBufferName(0));
    EXPECT_STREQ("cbScale", pkRed->GetConstantBufferName(1));
    EXPECT_EQ(nullptr, pkRed->GetConstantBufferName(2));
    EXPECT_EQ(2u, pkRed->GetVariableCount());
    EXPECT_STREQ("g_Scale", pkRed->GetVariableName(1));

    // The same name returns the existing program, whatever the text.
    EnD3D10PixelShader* pkAgain = nullptr;
    ASSERT_TRUE(EnD3D10ShaderProgramFactory::CreatePixelShaderFromText(PIXEL_BLUE, "Other.psh", nullptr, nullptr,
                                                                       nullptr, nullptr, 0, "Tint", pkAgain));
    EXPECT_EQ(pkRed, pkAgain);
    EXPECT_EQ(1u, EnD3D10ShaderProgramFactory::GetProgramCount(EnGPUProgram::PROGRAM_PIXEL));
    // Another kind keeps its own names.
    EnD3D10VertexShader* pkVertex = nullptr;
    ASSERT_TRUE(EnD3D10ShaderProgramFactory::CreateVertexShaderFromText(VERTEX, "Tint.VSH", nullptr, nullptr, nullptr,
                                                                        nullptr, 0, "Tint", pkVertex));
    EXPECT_EQ(EnGPUProgram::PROGRAM_VERTEX, pkVertex->GetProgramType());

    // A program whose Direct3D object went is made again from its byte code.
    pkRed->ReleaseShaderObject();
    EXPECT_TRUE(pkRed->IsReady());
    EXPECT_TRUE(pkRed->HasShaderObject());
    for (EnD3D10ShaderProgram* p : {static_cast<EnD3D10ShaderProgram*>(pkRed), static_cast<EnD3D10ShaderProgram*>(pkAgain),
                                    static_cast<EnD3D10ShaderProgram*>(pkVertex)})
        p->DecRefCount();
}

TEST_F(EnD3D10ShaderProgramTest, CompilersGoByExtensionAndFailuresAreReported)
{
    EnD3D10HLSLProgramCreator* pkHlsl = EnD3D10ShaderProgramFactory::FindCompiler("a.hlsl");
    ASSERT_NE(nullptr, pkHlsl);
    struct Case
    {
        const char* pcFile;
        bool bFound;
    };
    const Case CASES[] = {{"Shaders\\Water.PSH", true}, {"c:/x.y/Water.GsH", true}, {"Water.vsh", true},
                          {"Water", false},             {"dir.psh\\Water", false},  {"Water.fx", false}};
    for (const Case& c : CASES)
        EXPECT_EQ(c.bFound ? pkHlsl : nullptr, EnD3D10ShaderProgramFactory::FindCompiler(c.pcFile)) << c.pcFile;
    EXPECT_FALSE(EnD3D10ShaderProgramFactory::RegisterCompiler(".psh", pkHlsl));
    EXPECT_FALSE(EnD3D10ShaderProgramFactory::RegisterCompiler(nullptr, pkHlsl));
    EXPECT_TRUE(EnD3D10ShaderProgramFactory::RegisterCompiler("FX", pkHlsl));
    EXPECT_EQ(pkHlsl, EnD3D10ShaderProgramFactory::FindCompiler("Water.fx"));

    // No compiler for the extension, or no text: nothing made.
    EnD3D10PixelShader* pkOut = nullptr;
    EXPECT_FALSE(EnD3D10ShaderProgramFactory::CreatePixelShaderFromText(PIXEL_BLUE, "Water.txt", nullptr, nullptr,
                                                                        nullptr, nullptr, 0, "Water", pkOut));
    EXPECT_FALSE(EnD3D10ShaderProgramFactory::CreatePixelShaderFromText(nullptr, "Water.psh", nullptr, nullptr,
                                                                        nullptr, nullptr, 0, "Water", pkOut));
    EXPECT_TRUE(g_kReported.empty());
    // A compile error reaches the shader factory with the entry point, the file and the compiler's message.
    EXPECT_FALSE(EnD3D10ShaderProgramFactory::CreatePixelShaderFromText(
        "float4 main() : SV_Target { return g_Missing; }", "Water.psh", nullptr, nullptr, nullptr, nullptr, 0, "Water",
        pkOut));
    EXPECT_EQ(nullptr, pkOut);
    EXPECT_EQ(0u, g_kReported.find("Failed to compile pixel shader main in file Water.psh\nError: ")) << g_kReported;
    EXPECT_NE(std::string::npos, g_kReported.find("g_Missing")) << g_kReported;
    EXPECT_EQ(0u, EnD3D10ShaderProgramFactory::GetProgramCount(EnGPUProgram::PROGRAM_PIXEL));
    EnD3D10ShaderProgramFactory::UnregisterCompiler(pkHlsl);
    EXPECT_EQ(nullptr, EnD3D10ShaderProgramFactory::FindCompiler("Water.fx"));
    EXPECT_EQ(nullptr, EnD3D10ShaderProgramFactory::FindCompiler("Water.hlsl"));
}

TEST_F(EnD3D10ShaderProgramTest, DirectoriesAreKeptOnceWithBackslashes)
{
    EXPECT_TRUE(EnD3D10ShaderProgramFactory::AddProgramDirectory("Data/Shaders/D3D10"));
    EXPECT_TRUE(EnD3D10ShaderProgramFactory::AddProgramDirectory("DATA\\shaders\\d3d10"));
    EXPECT_TRUE(EnD3D10ShaderProgramFactory::AddProgramDirectory("Data/Other"));
    ASSERT_EQ(2u, EnD3D10ShaderProgramFactory::GetProgramDirectoryCount());
    EXPECT_STREQ("Data\\Shaders\\D3D10", EnD3D10ShaderProgramFactory::GetProgramDirectory(0));
    EXPECT_FALSE(EnD3D10ShaderProgramFactory::AddProgramDirectory(std::string(260, 'a').c_str()));
    EXPECT_TRUE(EnD3D10ShaderProgramFactory::RemoveProgramDirectory("data/shaders/D3D10"));
    ASSERT_EQ(1u, EnD3D10ShaderProgramFactory::GetProgramDirectoryCount());
    EXPECT_STREQ("Data\\Other", EnD3D10ShaderProgramFactory::GetProgramDirectory(0));
    EXPECT_TRUE(EnD3D10ShaderProgramFactory::RemoveAllProgramDirectories());
    EXPECT_EQ(0u, EnD3D10ShaderProgramFactory::GetProgramDirectoryCount());
}

TEST_F(EnD3D10ShaderProgramTest, AStreamOutputEntryToAnotherSlotMakesTheStrideZero)
{
    ID3D10Blob* pkCode = nullptr;
    ID3D10Blob* pkErrors = nullptr;
    ASSERT_EQ(S_OK, D3DX10CompileFromMemory(GEOMETRY, std::strlen(GEOMETRY), "Split.gsh", nullptr, nullptr, "main",
                                            "gs_4_0", 0, 0, nullptr, &pkCode, &pkErrors, nullptr))
        << (pkErrors ? static_cast<const char*>(pkErrors->GetBufferPointer()) : "");
    if (pkErrors)
        pkErrors->Release();
    const D3D10_SO_DECLARATION_ENTRY entries[] = {{"SV_POSITION", 0, 0, 4, 0}, {"SV_POSITION", 0, 0, 4, 1}};
    struct Case
    {
        u32 uCount;
        u32 uStride;
        u32 uKept;
    };
    // One slot keeps the stride given; a second slot forces it to 0.
    const Case CASES[] = {{1, 16, 16}, {2, 16, 0}};
    for (const Case& c : CASES) {
        const std::string kName = "Split" + std::to_string(c.uCount);
        EnD3D10GeometryShader* pkOut = nullptr;
        ASSERT_TRUE(EnD3D10ShaderProgramFactory::CreateGeometryShaderFromByteCode(
            pkCode, "Split.gsh", entries, c.uCount, c.uStride, kName.c_str(), pkOut));
        EXPECT_EQ(c.uCount, pkOut->GetStreamOutputEntryCount());
        EXPECT_EQ(c.uKept, pkOut->GetStreamOutputStride());
        EXPECT_STREQ("SV_POSITION", pkOut->GetStreamOutputEntries()[0].SemanticName);
        pkOut->DecRefCount();
    }
    // The declaration's own setter keeps nothing for a zero stride.
    EnD3D10GeometryShader* pkPlain = nullptr;
    ASSERT_TRUE(EnD3D10ShaderProgramFactory::CreateGeometryShaderFromByteCode(pkCode, "Split.gsh", nullptr, 0, 0,
                                                                              "Plain", pkPlain));
    pkPlain->SetStreamOutputDeclaration(entries, 1, 0);
    EXPECT_EQ(0u, pkPlain->GetStreamOutputEntryCount());
    pkPlain->SetStreamOutputDeclaration(entries, 1, 20);
    EXPECT_EQ(20u, pkPlain->GetStreamOutputStride());
    pkPlain->DecRefCount();
    pkCode->Release();
}

// Every program compiled for this renderer sees DIRECT3D defined, as on Direct3D 9: the generated shaders' type block
// picks Direct3D's layout of the bone matrices by it (the other layout's rows do not fit their skinning code).
TEST_F(EnD3D10ShaderProgramTest, ProgramsSeeDirect3DDefinedBesideTheCallersMacros)
{
    const char* const SKINNED = "#if defined(DIRECT3D)\n#define BONEMATRIX_TYPE float4x3\n#else\n"
                                "#define BONEMATRIX_TYPE float3x4\n#endif\nBONEMATRIX_TYPE g_Bone;\n"
                                "float4 main(float4 Pos : POSITION) : SV_Position\n"
                                "{\n    return float4(g_Bone[0], SCALE) * Pos;\n}\n";
    const D3D10_SHADER_MACRO MACROS[] = {{"SCALE", "2.0f"}, {nullptr, nullptr}};
    EnD3D10VertexShader* pkVertex = nullptr;
    ASSERT_TRUE(EnD3D10ShaderProgramFactory::CreateVertexShaderFromText(SKINNED, "Skinned.vsh", MACROS, nullptr,
                                                                        nullptr, nullptr, 0, "Skinned", pkVertex))
        << g_kReported;
    EXPECT_TRUE(g_kReported.empty()) << g_kReported;
    pkVertex->DecRefCount();
}

// A renderer that goes takes its device's shader objects from every program, and the factory forgets its programs'
// names (a later renderer's materials number theirs afresh); a program still held is made again from its byte code
// on the next renderer's device when it is drawn.
TEST_F(EnD3D10ShaderProgramTest, AGoingRendererTakesItsShaderObjectsFromThePrograms)
{
    EnD3D10VertexShader* pkVertex = nullptr;
    ASSERT_TRUE(EnD3D10ShaderProgramFactory::CreateVertexShaderFromText(VERTEX, "Kept.vsh", nullptr, nullptr, nullptr,
                                                                        nullptr, 0, "Kept", pkVertex));
    ASSERT_TRUE(pkVertex->HasShaderObject());
    m_spRenderer.Release();
    EXPECT_FALSE(pkVertex->HasShaderObject());
    EXPECT_EQ(0u, EnD3D10ShaderProgramFactory::GetProgramCount(EnGPUProgram::PROGRAM_VERTEX));
    EXPECT_EQ(0u, ZrD3D10LiveObjects(ZR_D3D10_OBJECT_SHADER)) << "the first device's shader went";
    ASSERT_TRUE(EnD3D10Renderer::Create(EnD3D10Renderer::CreationParameters(), m_spRenderer));
    EXPECT_TRUE(pkVertex->IsReady());
    EXPECT_TRUE(pkVertex->HasShaderObject());
    pkVertex->DecRefCount();
}
