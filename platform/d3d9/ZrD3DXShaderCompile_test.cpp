// ZrD3DXShaderCompile tests: profiles, the DX9-style texture reads, reflection of what a program reads, macros,
// refused texts (steps of what is no variable and mul() beside one-line matrices among them) and the rewrite of
// narrowing call arguments.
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

//-----------------------------------------------------------------------------
// Direct3D 9 registers and the constant table
//-----------------------------------------------------------------------------
namespace
{
const ZrD3DXShaderConstant* FindConstant(const ZrD3DXShaderCompileResult& k, const char* pcName)
{
    for (const ZrD3DXShaderConstant& c : k.m_kProgram.m_kConstants)
        if (c.m_kName == pcName)
            return &c;
    return nullptr;
}
} // namespace

TEST(ZrD3DXShaderCompileTest, RegistersAreAssignedAsDirect3D9Does)
{
    struct Expected
    {
        const char* pcName;
        u32 uSet, uIndex, uCount;
    };
    struct Case
    {
        const char* pcDeclarations;
        const char* pcUse; // a float4 expression
        u32 uFlags;
        std::vector<Expected> kTable; // in table order
    };
    const Case CASES[] = {
        {"float4 g_A; float4 g_Unused; float4 g_B;", "g_A + g_B", 0, {{"g_A", 2, 0, 1}, {"g_B", 2, 1, 1}}},
        {"float g_S; float3 g_V; float4x4 g_M;", "mul(Pos, g_M) * g_S + g_V.xyzz", 0,
         {{"g_S", 2, 0, 1}, {"g_V", 2, 1, 1}, {"g_M", 2, 2, 4}}},
        {"float4 g_A; float4 g_B : register(c7);", "g_A + g_B", 0, {{"g_A", 2, 0, 1}, {"g_B", 2, 7, 1}}},
        // The unread constant takes the register after the read ones.
        {"float4 g_Unused; float4 g_A;", "g_A", 0, {{"g_A", 2, 0, 1}}},
        {"int g_Count; bool g_Flag; float4 g_A;", "Loop(Pos)", 0,
         {{"g_Count", 1, 0, 1}, {"g_Flag", 0, 0, 1}, {"g_A", 2, 0, 1}}},
        {"row_major float4x3 g_R[2];", "float4(mul(Pos, g_R[1]), 1.0)", 0, {{"g_R", 2, 0, 8}}},
        {"float4x3 g_R[2];", "float4(mul(Pos, g_R[1]), 1.0)", 0, {{"g_R", 2, 0, 6}}},
        {"float4x3 g_R[2];", "float4(mul(Pos, g_R[1]), 1.0)", 0x8, {{"g_R", 2, 0, 8}}},
        {"#pragma pack_matrix(row_major)\nfloat4x3 g_R[2];", "float4(mul(Pos, g_R[1]), 1.0)", 0, {{"g_R", 2, 0, 8}}},
        {"sampler2D g_Unused; sampler2D g_Map;", "tex2Dlod(g_Map, Pos)", 0, {{"g_Map", 3, 0, 1}}},
    };
    for (const Case& c : CASES) {
        std::string kText = std::string(c.pcDeclarations) + "\n";
        if (std::string(c.pcUse).find("Loop") != std::string::npos)
            kText += "float4 Loop(float4 P) { float4 r = P; for (int i = 0; i < g_Count; ++i) r += g_A;"
                     " if (g_Flag) r *= 2.0; return r; }\n";
        kText += "float4 Main(float4 Pos : POSITION0) : POSITION0 { return ";
        kText += c.pcUse;
        kText += "; }\n";
        ZrD3DXShaderCompileOptions kOptions;
        kOptions.m_uFlags = c.uFlags;
        ZrD3DXShaderCompileResult k;
        ASSERT_TRUE(ZrD3DXCompileShaderText(kText.c_str(), u32(kText.size()), "Main", "vs_3_0", nullptr, kOptions, k))
            << kText << "\n" << k.m_kLog;
        ASSERT_EQ(k.m_kProgram.m_kConstants.size(), c.kTable.size()) << kText;
        for (size_t i = 0; i < c.kTable.size(); ++i) {
            const ZrD3DXShaderConstant& got = k.m_kProgram.m_kConstants[i];
            EXPECT_EQ(got.m_kName, c.kTable[i].pcName) << kText;
            EXPECT_EQ(got.m_uRegisterSet, c.kTable[i].uSet) << kText << got.m_kName;
            EXPECT_EQ(got.m_uRegisterIndex, c.kTable[i].uIndex) << kText << got.m_kName;
            EXPECT_EQ(got.m_uRegisterCount, c.kTable[i].uCount) << kText << got.m_kName;
        }
    }
}

TEST(ZrD3DXShaderCompileTest, TableCarriesShapesAndDefaults)
{
    const std::string kText = "float4x3 g_M; float2 g_V = float2(0.5, -2.0); float g_S;\n"
                              "float4 Main(float4 Pos : POSITION0) : POSITION0"
                              " { return float4(mul(Pos, g_M), g_S) + g_V.xyxy; }\n";
    ZrD3DXShaderCompileResult k;
    ASSERT_TRUE(Compile(kText, "vs_2_0", k)) << k.m_kLog;
    const ZrD3DXShaderConstant* pkM = FindConstant(k, "g_M");
    const ZrD3DXShaderConstant* pkV = FindConstant(k, "g_V");
    const ZrD3DXShaderConstant* pkS = FindConstant(k, "g_S");
    ASSERT_TRUE(pkM && pkV && pkS);
    EXPECT_EQ(pkM->m_uClass, 3u); // matrix columns
    EXPECT_EQ(pkM->m_uRows, 4u);
    EXPECT_EQ(pkM->m_uColumns, 3u);
    EXPECT_EQ(pkM->m_uRegisterCount, 3u);
    EXPECT_EQ(pkV->m_uClass, 1u);
    EXPECT_EQ(pkV->m_uColumns, 2u);
    EXPECT_EQ(pkV->m_kDefault, (std::vector<float>{0.5f, -2.0f}));
    EXPECT_EQ(pkS->m_uClass, 0u);
    EXPECT_EQ(pkS->m_uRegisterIndex, 4u);
}

TEST(ZrD3DXShaderCompileTest, LimitsAndErrorsFail)
{
    std::string kText;
    std::string kSum = "float4(0, 0, 0, 0)";
    for (int i = 0; i < 40; ++i) {
        kText += "float4 g_C" + std::to_string(i) + ";\n";
        kSum += " + g_C" + std::to_string(i);
    }
    kText += "float4 Main() : COLOR0 { return " + kSum + "; }\n";
    ZrD3DXShaderCompileResult k;
    EXPECT_TRUE(Compile(kText, "ps_3_0", k)) << k.m_kLog;
    EXPECT_FALSE(Compile(kText, "ps_2_0", k));
    EXPECT_NE(k.m_kLog.find("ps_2_0"), std::string::npos) << k.m_kLog;
    EXPECT_FALSE(Compile("float4 Main() : COLOR0 { return float4(1, 1, 1 1); }\n", "ps_2_0", k));
    EXPECT_NE(k.m_kLog.find("ERROR"), std::string::npos) << k.m_kLog;
}

TEST(ZrD3DXShaderCompileTest, StepsOfWhatIsNoVariableFailAndStepsOfVariablesCompile)
{
    const struct
    {
        const char* m_pcText;
        bool m_bCompiles;
    } CASES[] = {
        {"static const float k[2] = {1++, 2};\nfloat4 Main() : COLOR0 { return k[0]; }\n", false},
        {"float4 Main() : COLOR0 { return sin(1++); }\n", false},
        {"float g;\nfloat4 Main() : COLOR0 { return g++; }\n", false},
        {"float4 Main() : COLOR0 { return h--; }\n", false},
        {"float F() { return 1; }\nfloat4 Main() : COLOR0 { return F()++; }\n", false},
        {"float4 Main() : COLOR0 { float a = 1; return a++--; }\n", false},
        {"static const float k[2] = {1, 2};\nfloat4 Main() : COLOR0 { float s = 0; for (int i = 0; i < 2; i++) "
         "{ s += k[i]; } return s; }\n",
         true},
        {"float4 Main() : COLOR0 { float a = 1; float2 v = {a++, a--}; if (a > 0) ++a; return v.x + sin(a++); }\n",
         true},
        {"float4 Main() : COLOR0 { float2 v = 0; v.x++; float a[2] = {0, 0}; a[1]--; return v.x + a[1]; }\n", true},
        {"float4 Main() : COLOR0 { return sin(1) ++(2); }\n", false},
        {"float4 Main() : COLOR0 { int2 n = {_ _++, 1}; return n.x; }\n", false},
        {"float4 Main() : COLOR0 { float a = 1; return (float)a++ + a; }\n", true},
        {"float4 Main() : COLOR0 { int i = 0; return ++i; }\n", true},
        {"float4 Main() : COLOR0 { float a = 1; if (a > 0) --a; while (a < 3) ++a; return a; }\n", true},
        {"float4 Main() : COLOR0 { float a = 1; return (float)++a; }\n", true},
    };
    for (const auto& c : CASES) {
        ZrD3DXShaderCompileResult k;
        EXPECT_EQ(c.m_bCompiles, Compile(c.m_pcText, "ps_3_0", k)) << c.m_pcText << k.m_kLog;
        if (!c.m_bCompiles)
            EXPECT_NE(k.m_kLog.find("error"), std::string::npos) << k.m_kLog;
    }
}

TEST(ZrD3DXShaderCompileTest, MulBesideAMatrixOfOneRowOrColumnIsRefused)
{
    const struct
    {
        const char* m_pcText;
        bool m_bCompiles;
    } CASES[] = {
        {"float4x1 M;\nfloat4 Main(float2 p : TEXCOORD0) : COLOR0 { return mul(p, M); }\n", false},
        {"float1x3 M;\nfloat4 Main(float2 p : TEXCOORD0) : COLOR0 { return mul(M, p); }\n", false},
        {"matrix<float, 4, 1> M;\nfloat4 Main(float2 p : TEXCOORD0) : COLOR0 { return mul(p, M); }\n", false},
        {"float4x1 M;\nfloat4 Main(float2 p : TEXCOORD0) : COLOR0 { return M._m00 + p.x; }\n", true},
        {"float4x4 M;\nfloat4 Main(float3 p : TEXCOORD0) : COLOR0 { return mul(p, M); }\n", true},
        {"float2x2 M;\nfloat4 Main(float2 p : TEXCOORD0) : COLOR0 { return mul(p, M).xyxy; }\n", true},
    };
    for (const auto& c : CASES) {
        ZrD3DXShaderCompileResult k;
        EXPECT_EQ(c.m_bCompiles, Compile(c.m_pcText, "ps_3_0", k)) << c.m_pcText << k.m_kLog;
        if (!c.m_bCompiles)
            EXPECT_NE(k.m_kLog.find("mul() beside a matrix of one row or one column"), std::string::npos) << k.m_kLog;
    }
}

TEST(ZrD3DXShaderCompileTest, IncludesAndInterfaceSemantics)
{
    const std::string kText = "#include \"common.h\"\n"
                              "struct Out { float4 Pos : POSITION; float2 UV : TEXCOORD0; float4 C : COLOR0; };\n"
                              "Out Main(float4 Pos : POSITION0, float2 UV : TEXCOORD1, float4 C : COLOR)\n"
                              "{ Out o; o.Pos = Pos * SCALE; o.UV = UV; o.C = C; return o; }\n";
    ZrD3DXShaderCompileOptions kOptions;
    std::vector<std::string> kAsked;
    kOptions.m_kInclude = [&](bool, const char* pcName, std::string& kOut) {
        kAsked.push_back(pcName);
        kOut = "#define SCALE 2.0\n";
        return true;
    };
    ZrD3DXShaderCompileResult k;
    ASSERT_TRUE(ZrD3DXCompileShaderText(kText.c_str(), u32(kText.size()), "Main", "vs_3_0", nullptr, kOptions, k))
        << k.m_kLog;
    ASSERT_FALSE(kAsked.empty());
    EXPECT_EQ(kAsked[0], "common.h");
    ASSERT_EQ(k.m_kProgram.m_kInputs.size(), 3u);
    EXPECT_EQ(k.m_kProgram.m_kInputs[0].m_uUsage, 0u);
    EXPECT_EQ(k.m_kProgram.m_kInputs[1].m_uUsage, 5u);
    EXPECT_EQ(k.m_kProgram.m_kInputs[1].m_uUsageIndex, 1u);
    EXPECT_EQ(k.m_kProgram.m_kInputs[2].m_uUsage, 10u);
    ASSERT_EQ(k.m_kProgram.m_kOutputs.size(), 3u);
    EXPECT_EQ(k.m_kProgram.m_kOutputs[1].m_uComponents, 2u);
    // Without the include the text does not compile.
    EXPECT_FALSE(Compile(kText, "vs_3_0", k));

    ZrD3DXGlslStage kStage;
    std::string kError;
    ZrD3DXShaderCompileResult kVertex;
    ASSERT_TRUE(ZrD3DXCompileShaderText(kText.c_str(), u32(kText.size()), "Main", "vs_3_0", nullptr, kOptions, kVertex));
    ASSERT_TRUE(ZrD3DXTranslateToGlsl(kVertex.m_kProgram, kStage, kError)) << kError;
    EXPECT_NE(kStage.m_kBody.find("gl_Position"), std::string::npos) << kStage.m_kBody;
    ASSERT_EQ(kStage.m_kVaryings.size(), 2u) << kStage.m_kBody;
    EXPECT_EQ(kStage.m_kAttributes.size(), 3u);
}
