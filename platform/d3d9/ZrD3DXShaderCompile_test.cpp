// ZrD3DXShaderCompile tests: profiles, the DX9-style texture reads, reflection of what a program reads, macros,
// refused texts and the rewrite of narrowing call arguments.
#include "platform/d3d9/ZrD3DXShaderCompile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
bool Compile(const std::string& k, const char* pcProfile, ZrD3DXShaderCompileResult& kResult,
             const ZrD3DXShaderMacro* pkMacros = nullptr)
{
    return ZrD3DXCompileShaderText(k.c_str(), u32(k.size()), "Main", pcProfile, pkMacros, kResult);
}

const ZrD3DXShaderVariable* Find(const ZrD3DXShaderCompileResult& k, const char* pcName)
{
    for (const ZrD3DXShaderVariable& v : k.m_kVariables)
        if (v.m_kName == pcName)
            return &v;
    return nullptr;
}
} // namespace

TEST(ZrD3DXShaderCompileTest, ProfilesNameTheProgramType)
{
    struct Case
    {
        const char* pcProfile;
        u32 uType;
    };
    const Case CASES[] = {{"vs_1_1", ZR_D3DX_PROGRAM_VERTEX}, {"VS_3_0", ZR_D3DX_PROGRAM_VERTEX},
                          {"ps_2_0", ZR_D3DX_PROGRAM_PIXEL},  {"gs_4_0", ZR_D3DX_PROGRAM_GEOMETRY},
                          {"fx_2_0", ZR_D3DX_PROGRAM_UNKNOWN}, {"vs", ZR_D3DX_PROGRAM_UNKNOWN},
                          {nullptr, ZR_D3DX_PROGRAM_UNKNOWN}};
    for (const Case& c : CASES)
        EXPECT_EQ(ZrD3DXProgramTypeOfProfile(c.pcProfile), c.uType) << (c.pcProfile ? c.pcProfile : "null");
    ZrD3DXShaderCompileResult k;
    EXPECT_FALSE(Compile("float4 Main() : COLOR0 { return 1; }", "tx_1_0", k));
    EXPECT_NE(k.m_kLog.find("tx_1_0"), std::string::npos);
    EXPECT_FALSE(ZrD3DXCompileShaderText(nullptr, 0, "Main", "ps_2_0", nullptr, k));
}

// Each texture read of the DX9 syntax compiles in a pixel program and its sampler is reported as read.
TEST(ZrD3DXShaderCompileTest, DX9TextureReadsCompile)
{
    const char* const READS[] = {
        "tex2D(g_Map, In.UV.xy)",           "texCUBE(g_Cube, In.UV.xyz)", "tex2Dproj(g_Map, In.UV)",
        "tex2Dlod(g_Map, In.UV)",           "tex2Dbias(g_Map, In.UV)",
    };
    for (const char* pcRead : READS) {
        std::string kText = "sampler2D g_Map;\nsamplerCUBE g_Cube;\nfloat4 g_Unused;\n"
                            "struct Input { float4 UV : TEXCOORD0; };\n"
                            "float4 Main(Input In) : COLOR0\n{\n    float4 c = ";
        kText += pcRead;
        kText += ";\n    clip(c.a - 0.5);\n    return c;\n}\n";
        ZrD3DXShaderCompileResult k;
        ASSERT_TRUE(Compile(kText, "ps_3_0", k)) << pcRead << "\n" << k.m_kLog;
        EXPECT_FALSE(k.m_kSpirv.empty());
        EXPECT_EQ(k.m_kSpirv[0], 0x07230203u); // the SPIR-V magic
        const bool bCube = std::strncmp(pcRead, "texCUBE", 7) == 0;
        const ZrD3DXShaderVariable* pk = Find(k, bCube ? "g_Cube" : "g_Map");
        ASSERT_NE(pk, nullptr) << pcRead;
        EXPECT_TRUE(pk->m_bSampler);
        EXPECT_EQ(Find(k, "g_Unused"), nullptr) << "an unread constant is not reported";
    }
}

TEST(ZrD3DXShaderCompileTest, ReflectionGivesRegistersAndArrays)
{
    const std::string kText = "float4x4 g_World;\nfloat4 g_Colors[4];\nfloat g_Scale;\n"
                              "float4 Main(float4 Pos : POSITION0) : POSITION0\n"
                              "{\n    return mul(Pos, g_World) * g_Colors[2] * g_Scale;\n}\n";
    ZrD3DXShaderCompileResult k;
    ASSERT_TRUE(Compile(kText, "vs_2_0", k)) << k.m_kLog;
    const ZrD3DXShaderVariable* pkWorld = Find(k, "g_World");
    const ZrD3DXShaderVariable* pkColors = Find(k, "g_Colors");
    const ZrD3DXShaderVariable* pkScale = Find(k, "g_Scale");
    ASSERT_TRUE(pkWorld && pkColors && pkScale);
    EXPECT_EQ(pkWorld->m_uRegister, 0u);
    EXPECT_EQ(pkColors->m_uRegister, 4u);
    EXPECT_EQ(pkColors->m_uArraySize, 4u);
    EXPECT_EQ(pkScale->m_uRegister, 8u);
    EXPECT_FALSE(pkScale->m_bSampler);
}

TEST(ZrD3DXShaderCompileTest, MacrosAreDefinedAndErrorsReachTheLog)
{
    const std::string kText = "#if defined(DIRECT3D)\n#define VALUE_TYPE float4\n#endif\n"
                              "VALUE_TYPE Main(float4 Pos : POSITION0) : POSITION0 { return Pos * SCALE; }\n";
    const ZrD3DXShaderMacro MACROS[] = {{"DIRECT3D", nullptr}, {"SCALE", "2.0"}, {nullptr, nullptr}};
    ZrD3DXShaderCompileResult k;
    EXPECT_TRUE(Compile(kText, "vs_1_1", k, MACROS)) << k.m_kLog;
    EXPECT_FALSE(Compile(kText, "vs_1_1", k));
    EXPECT_FALSE(k.m_kLog.empty());
    EXPECT_TRUE(k.m_kSpirv.empty());
    // No entry point of the asked name.
    EXPECT_FALSE(ZrD3DXCompileShaderText(kText.c_str(), u32(kText.size()), "Other", "vs_1_1", MACROS, k));
}

// The two D3DX readings glslang refuses are rewritten; what glslang accepts stays as written.
TEST(ZrD3DXShaderCompileTest, NarrowingArgumentsAreRewritten)
{
    struct Case
    {
        const char* pcCall;
        const char* pcExpected;
    };
    const Case CASES[] = {
        {"Fog(g_Density, In.Pos, Out.Fog);", "Fog(g_Density.x, In.Pos, Out.Fog);"},
        {"Fog(In.Pos.zw, In.Pos, Out.Fog);", "Fog(In.Pos.zw.x, In.Pos, Out.Fog);"},
        {"Fog(float2(1.0, 2.0), In.Pos, Out.Fog);", "Fog((float2(1.0, 2.0)).x, In.Pos, Out.Fog);"},
        {"Fog(In.Pos.x, In.Pos, Out.Fog);", "Fog(In.Pos.x, In.Pos, Out.Fog);"},
        {"Wide(In.Pos, Out.Fog);", "{ float4 zr_CallArg0; Wide(In.Pos, zr_CallArg0); Out.Fog = zr_CallArg0.x; }"},
        {"Wide(In.Pos,\n        Out.Color);", "Wide(In.Pos,\n        Out.Color);"},
        {"Wide(In.Pos, Out.Full);", "Wide(In.Pos, Out.Full);"},
        // Blanks, line breaks and comments around the arguments stay where they were.
        {"Fog( g_Density /* d */ ,In.Pos,\n Out.Fog );", "Fog( g_Density.x /* d */ ,In.Pos,\n Out.Fog );"},
        {"Wide(In.Pos, Out.Fog) \n;", "{ float4 zr_CallArg0; Wide(In.Pos, zr_CallArg0) \n; Out.Fog = zr_CallArg0.x; }"},
    };
    const std::string kHead = "float4 g_Density;\n"
                              "struct Input { float4 Pos : POSITION0; };\n"
                              "struct Output { float4 Full : POSITION0; float Fog : TEXCOORD0; float3 Color : TEXCOORD1; };\n"
                              "void Fog(float Density, float4 Pos, out float F) { F = Density * Pos.z; }\n"
                              "void Wide(float4 A, out float4 B) { B = A; }\n"
                              "Output Main(Input In)\n{\n    Output Out;\n    Out.Full = In.Pos;\n"
                              "    Out.Fog = 0.0;\n    Out.Color = In.Pos.xyz;\n    ";
    const std::string kTail = "\n    return Out;\n}\n";
    for (const Case& c : CASES) {
        const std::string kText = kHead + c.pcCall + kTail;
        EXPECT_EQ(ZrD3DXRewriteCallArguments(kText.c_str(), u32(kText.size())), kHead + c.pcExpected + kTail);
        ZrD3DXShaderCompileResult k;
        EXPECT_TRUE(Compile(kText, "vs_3_0", k)) << c.pcCall << "\n" << k.m_kLog;
    }
}
