// Direct3D 10's compile and reflection: the byte code reflects the program's buffers, variables, bindings and
// signatures; messages, macros and includes; the container refuses what it cannot read whole.
#include "platform/d3d10/ZrD3D10.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "platform/d3d10/ZrD3D10Shader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
const char* const PIXEL = "#include \"Common.hlsl\"\n"
                          "cbuffer cbMaterial : register(b1)\n{\n    float g_A;\n    float3 g_B;\n"
                          "    float4x3 g_M;\n    float4 g_Unused;\n};\n"
                          "Texture2D g_Diffuse;\nSamplerState g_Linear : register(s2);\n"
                          "float4 Main(float4 Pos : SV_Position, float2 UV : TEXCOORD0) : SV_Target\n{\n"
                          "    return g_Diffuse.Sample(g_Linear, UV) * g_A * SCALE + float4(mul(COMMON, g_M), 1) + "
                          "g_B.xyzx;\n}\n";

class Include final : public ID3D10Include
{
public:
    HRESULT Open(D3D10_INCLUDE_TYPE type, const char* name, const void*, const void** data, UINT* bytes) override
    {
        ++m_iOpen;
        m_bSystem = type == D3D10_INCLUDE_SYSTEM;
        if (std::strcmp(name, "Common.hlsl") != 0)
            return E_FAIL;
        *data = m_kText.data();
        *bytes = UINT(m_kText.size());
        return S_OK;
    }
    HRESULT Close(const void*) override
    {
        ++m_iClose;
        return S_OK;
    }
    std::string m_kText = "#define COMMON float4(1, 2, 3, 4)\n";
    int m_iOpen = 0, m_iClose = 0;
    bool m_bSystem = true;
};

class ZrD3D10ShaderTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        EXPECT_EQ(0u, ZrD3D10LiveObjects(ZR_D3D10_OBJECT_BLOB));
        EXPECT_EQ(0u, ZrD3D10LiveObjects(ZR_D3D10_OBJECT_REFLECTION));
    }
    HRESULT Compile(const std::string& text, const char* profile, ID3D10Blob** shader, ID3D10Blob** errors)
    {
        const D3D10_SHADER_MACRO macros[] = {{"SCALE", "2.0"}, {nullptr, nullptr}};
        return D3D10CompileShader(text.c_str(), text.size(), "Material.hlsl", macros, &m_kInclude, "Main", profile,
                                  0, shader, errors);
    }
    Include m_kInclude;
};
} // namespace

TEST_F(ZrD3D10ShaderTest, CompiledCodeReflectsBuffersBindingsAndSignatures)
{
    ID3D10Blob* shader = nullptr;
    ID3D10Blob* errors = nullptr;
    ASSERT_EQ(S_OK, Compile(PIXEL, "ps_4_0", &shader, &errors))
        << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
    if (errors)
        errors->Release();
    EXPECT_EQ(1, m_kInclude.m_iOpen);
    EXPECT_EQ(1, m_kInclude.m_iClose);
    EXPECT_FALSE(m_kInclude.m_bSystem);
    ID3D10ShaderReflection* reflection = nullptr;
    ASSERT_EQ(S_OK, D3D10ReflectShader(shader->GetBufferPointer(), shader->GetBufferSize(), &reflection));
    D3D10_SHADER_DESC desc;
    ASSERT_EQ(S_OK, reflection->GetDesc(&desc));
    EXPECT_EQ(0x00000040u, desc.Version); // a pixel program of 4.0
    EXPECT_EQ(1u, desc.ConstantBuffers);
    EXPECT_EQ(3u, desc.BoundResources);
    EXPECT_EQ(2u, desc.InputParameters);
    EXPECT_EQ(1u, desc.OutputParameters);

    ID3D10ShaderReflectionConstantBuffer* cb = reflection->GetConstantBufferByName("cbMaterial");
    D3D10_SHADER_BUFFER_DESC cbDesc;
    ASSERT_EQ(S_OK, cb->GetDesc(&cbDesc));
    EXPECT_STREQ("cbMaterial", cbDesc.Name);
    EXPECT_EQ(4u, cbDesc.Variables);
    EXPECT_EQ(80u, cbDesc.Size);
    EXPECT_EQ(cb, reflection->GetConstantBufferByIndex(0));
    struct Case
    {
        const char* name;
        UINT offset, size, flags;
        D3D10_SHADER_VARIABLE_CLASS kind;
        UINT rows, columns;
    };
    const Case cases[] = {{"g_A", 0, 4, D3D10_SVF_USED, D3D10_SVC_SCALAR, 1, 1},
                          {"g_B", 4, 12, D3D10_SVF_USED, D3D10_SVC_VECTOR, 1, 3},
                          {"g_M", 16, 48, D3D10_SVF_USED, D3D10_SVC_MATRIX_COLUMNS, 4, 3},
                          {"g_Unused", 64, 16, 0, D3D10_SVC_VECTOR, 1, 4}};
    for (const Case& c : cases)
    {
        ID3D10ShaderReflectionVariable* v = cb->GetVariableByName(c.name);
        D3D10_SHADER_VARIABLE_DESC vDesc;
        ASSERT_EQ(S_OK, v->GetDesc(&vDesc)) << c.name;
        EXPECT_EQ(c.offset, vDesc.StartOffset) << c.name;
        EXPECT_EQ(c.size, vDesc.Size) << c.name;
        EXPECT_EQ(c.flags, vDesc.uFlags) << c.name;
        D3D10_SHADER_TYPE_DESC tDesc;
        ASSERT_EQ(S_OK, v->GetType()->GetDesc(&tDesc)) << c.name;
        EXPECT_EQ(c.kind, tDesc.Class) << c.name;
        EXPECT_EQ(D3D10_SVT_FLOAT, tDesc.Type) << c.name;
        EXPECT_EQ(c.rows, tDesc.Rows) << c.name;
        EXPECT_EQ(c.columns, tDesc.Columns) << c.name;
    }
    // What the program lacks answers with objects whose descriptions fail.
    D3D10_SHADER_VARIABLE_DESC none;
    EXPECT_EQ(E_FAIL, cb->GetVariableByName("g_Missing")->GetDesc(&none));
    EXPECT_EQ(E_FAIL, cb->GetVariableByIndex(4)->GetDesc(&none));
    EXPECT_EQ(E_FAIL, reflection->GetConstantBufferByIndex(1)->GetDesc(&cbDesc));
    EXPECT_EQ(E_FAIL, reflection->GetConstantBufferByName("cbOther")->GetVariableByIndex(0)->GetDesc(&none));

    struct Bind
    {
        const char* name;
        D3D10_SHADER_INPUT_TYPE type;
        UINT point;
    };
    const Bind binds[] = {{"cbMaterial", D3D10_SIT_CBUFFER, 1}, {"g_Diffuse", D3D10_SIT_TEXTURE, 0},
                          {"g_Linear", D3D10_SIT_SAMPLER, 2}};
    for (UINT i = 0; i < 3; ++i)
    {
        D3D10_SHADER_INPUT_BIND_DESC b;
        ASSERT_EQ(S_OK, reflection->GetResourceBindingDesc(i, &b));
        EXPECT_STREQ(binds[i].name, b.Name);
        EXPECT_EQ(binds[i].type, b.Type);
        EXPECT_EQ(binds[i].point, b.BindPoint);
        EXPECT_EQ(1u, b.BindCount);
    }
    D3D10_SHADER_INPUT_BIND_DESC b;
    EXPECT_EQ(E_INVALIDARG, reflection->GetResourceBindingDesc(3, &b));
    D3D10_SIGNATURE_PARAMETER_DESC p;
    ASSERT_EQ(S_OK, reflection->GetInputParameterDesc(0, &p));
    EXPECT_STREQ("TEXCOORD", p.SemanticName);
    EXPECT_EQ(0x3, p.Mask);
    ASSERT_EQ(S_OK, reflection->GetInputParameterDesc(1, &p));
    EXPECT_EQ(D3D10_NAME_POSITION, p.SystemValueType);
    ASSERT_EQ(S_OK, reflection->GetOutputParameterDesc(0, &p));
    EXPECT_EQ(D3D10_NAME_TARGET, p.SystemValueType);
    EXPECT_EQ(E_INVALIDARG, reflection->GetOutputParameterDesc(1, &p));
    reflection->Release();
    shader->Release();
}

TEST_F(ZrD3D10ShaderTest, FailedCompilesGiveTheirMessagesAndNoCode)
{
    struct Case
    {
        std::string text;
        const char* profile;
        const char* message;
    };
    const Case cases[] = {{PIXEL, "ps_3_0", "ps_3_0"},
                          {"float4 Main() : SV_Target { return g_Missing; }", "ps_4_0", "g_Missing"},
                          {"#include \"Absent.hlsl\"\nfloat4 Main() : SV_Target { return 1; }", "ps_4_0", "Absent"}};
    for (const Case& c : cases)
    {
        ID3D10Blob* shader = reinterpret_cast<ID3D10Blob*>(&m_kInclude);
        ID3D10Blob* errors = nullptr;
        EXPECT_EQ(E_FAIL, Compile(c.text, c.profile, &shader, &errors)) << c.message;
        EXPECT_EQ(nullptr, shader);
        ASSERT_NE(nullptr, errors) << c.message;
        const std::string log = static_cast<const char*>(errors->GetBufferPointer());
        EXPECT_EQ(0u, log.find("Material.hlsl: ")) << log;
        EXPECT_NE(std::string::npos, log.find(c.message)) << log;
        errors->Release();
    }
    EXPECT_EQ(E_INVALIDARG, Compile(PIXEL, "ps_4_0", nullptr, nullptr));
}

TEST_F(ZrD3D10ShaderTest, TheContainerIsReadOnlyWholeAndOfItsOwnVersion)
{
    ZrD3DXSM4Program program;
    std::string log;
    const std::string text =
        std::string("#define SCALE 2\n#define COMMON float4(1, 2, 3, 4)\n") + std::strchr(PIXEL, '\n');
    ASSERT_TRUE(ZrD3DXCompileShaderTextSM4(text.c_str(), u32(text.size()), "Main", "ps_4_0", nullptr,
                                           ZrD3DXShaderCompileOptions(), program, log))
        << log;
    const std::vector<u8> bytes = ZrD3D10WriteShaderBlob(program);
    ZrD3DXSM4Program back;
    ASSERT_TRUE(ZrD3D10ReadShaderBlob(bytes.data(), bytes.size(), back));
    EXPECT_EQ(program.m_kSpirv, back.m_kSpirv);
    EXPECT_EQ(ZrD3D10WriteShaderBlob(back), bytes);
    // Every cut falls short somewhere.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(ZrD3D10ReadShaderBlob(bytes.data(), length, back)) << length;
    struct Case
    {
        size_t at;
        u32 value;
    };
    // Another version; a profile longer than the bound; a SPIR-V count past the end.
    const Case cases[] = {{4, ZR_D3D10_SHADER_BLOB_VERSION + 1}, {8, ZR_D3D10_SHADER_MAX_STRING + 1},
                          {8 + 4 + 6 + 4, 0x40000000u}};
    for (const Case& c : cases)
    {
        std::vector<u8> bad = bytes;
        std::memcpy(&bad[c.at], &c.value, 4);
        EXPECT_FALSE(ZrD3D10ReadShaderBlob(bad.data(), bad.size(), back)) << c.at;
        EXPECT_TRUE(back.m_kSpirv.empty());
    }
    ID3D10ShaderReflection* reflection = reinterpret_cast<ID3D10ShaderReflection*>(&back);
    EXPECT_EQ(E_INVALIDARG, D3D10ReflectShader(bytes.data(), 7, &reflection));
    EXPECT_EQ(nullptr, reflection);
}
