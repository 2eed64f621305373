// The Shader Model 4 front end: Direct3D 10's packing of constant buffers, bind points, signatures, refused texts,
// the GLSL 330 form with its flattened buffers and combined samplers, and backwards-compatible compiles.
#include "platform/d3d9/ZrD3DXShaderCompile.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
bool Compile(const std::string& k, const char* pcProfile, ZrD3DXSM4Program& kProgram, std::string& kLog,
             u32 uFlags = 0)
{
    ZrD3DXShaderCompileOptions kOptions;
    kOptions.m_uFlags = uFlags;
    return ZrD3DXCompileShaderTextSM4(k.c_str(), u32(k.size()), "Main", pcProfile, nullptr, kOptions, kProgram, kLog);
}

const ZrD3DXSM4Variable* Find(const ZrD3DXSM4ConstantBuffer& k, const char* pcName)
{
    for (const ZrD3DXSM4Variable& v : k.m_kVariables)
        if (v.m_kName == pcName)
            return &v;
    return nullptr;
}

const char* const PIXEL = "cbuffer cbMaterial : register(b1)\n{\n    float g_A;\n    float3 g_B;\n    float2 g_C;\n"
                          "    float g_D;\n    float g_E;\n    float4x4 g_M;\n    float g_Unused;\n};\n"
                          "cbuffer cbLight\n{\n    float4 g_Light;\n};\n"
                          "Texture2D g_Diffuse;\nTexture2D g_Detail : register(t3);\nSamplerState g_Linear;\n"
                          "struct PsIn\n{\n    float4 Pos : SV_Position;\n    float2 UV : TEXCOORD0;\n"
                          "    float4 Color : COLOR1;\n};\n"
                          "float4 Main(PsIn In) : SV_Target\n{\n"
                          "    float4 c = g_Diffuse.Sample(g_Linear, In.UV) * g_Detail.Sample(g_Linear, In.UV);\n"
                          "    return c * In.Color * g_A + float4(g_B, g_C.x) * g_D * g_E + mul(g_Light, g_M);\n}\n";
} // namespace

TEST(ZrD3DXShaderCompileSM4Test, ConstantBuffersPackAsDirect3D10AndResourcesGetTheirRegisters)
{
    ZrD3DXSM4Program k;
    std::string kLog;
    ASSERT_TRUE(Compile(PIXEL, "ps_4_0", k, kLog)) << kLog;
    EXPECT_EQ(k.m_kSpirv.at(0), 0x07230203u);
    ASSERT_EQ(k.m_kConstantBuffers.size(), 2u);
    const ZrD3DXSM4ConstantBuffer& kMaterial = k.m_kConstantBuffers[0];
    EXPECT_EQ(kMaterial.m_kName, "cbMaterial");
    struct Case
    {
        const char* pcName;
        u32 uOffset, uSize, uClass, uRows, uColumns;
        bool bUsed;
    };
    // A float3 after a float stays in its row; a float2 after it starts the next; the matrix starts a row.
    const Case CASES[] = {{"g_A", 0, 4, 0, 1, 1, true},      {"g_B", 4, 12, 1, 1, 3, true},
                          {"g_C", 16, 8, 1, 1, 2, true},     {"g_D", 24, 4, 0, 1, 1, true},
                          {"g_E", 28, 4, 0, 1, 1, true},     {"g_M", 32, 64, 3, 4, 4, true},
                          {"g_Unused", 96, 4, 0, 1, 1, false}};
    for (const Case& c : CASES) {
        const ZrD3DXSM4Variable* pk = Find(kMaterial, c.pcName);
        ASSERT_NE(pk, nullptr) << c.pcName;
        EXPECT_EQ(pk->m_uOffset, c.uOffset) << c.pcName;
        EXPECT_EQ(pk->m_uSize, c.uSize) << c.pcName;
        EXPECT_EQ(pk->m_uClass, c.uClass) << c.pcName;
        EXPECT_EQ(pk->m_uRows, c.uRows) << c.pcName;
        EXPECT_EQ(pk->m_uColumns, c.uColumns) << c.pcName;
        EXPECT_EQ(pk->m_uType, 3u) << c.pcName;
        EXPECT_EQ(pk->m_bUsed, c.bUsed) << c.pcName;
    }
    EXPECT_EQ(kMaterial.m_uSize, 112u);
    EXPECT_EQ(k.m_kConstantBuffers[1].m_kName, "cbLight");
    EXPECT_EQ(k.m_kConstantBuffers[1].m_uSize, 16u);

    // Named registers kept, the rest numbered from the lowest free one of their kind.
    struct Bind
    {
        const char* pcName;
        u32 uType, uPoint, uDimension;
    };
    const Bind BINDS[] = {{"cbMaterial", 0, 1, 0}, {"cbLight", 0, 0, 0}, {"g_Diffuse", 2, 0, 4},
                          {"g_Detail", 2, 3, 4},   {"g_Linear", 3, 0, 0}};
    ASSERT_EQ(k.m_kResources.size(), std::size(BINDS));
    for (const Bind& b : BINDS) {
        bool bFound = false;
        for (const ZrD3DXSM4Resource& r : k.m_kResources)
            if (r.m_kName == b.pcName) {
                bFound = true;
                EXPECT_EQ(r.m_uType, b.uType) << b.pcName;
                EXPECT_EQ(r.m_uBindPoint, b.uPoint) << b.pcName;
                EXPECT_EQ(r.m_uBindCount, 1u) << b.pcName;
                EXPECT_EQ(r.m_uDimension, b.uDimension) << b.pcName;
            }
        EXPECT_TRUE(bFound) << b.pcName;
    }

    // The signature: the located inputs by register, the position a system value; one target output.
    ASSERT_EQ(k.m_kInputs.size(), 3u);
    EXPECT_EQ(k.m_kInputs[0].m_kSemantic, "TEXCOORD");
    EXPECT_EQ(k.m_kInputs[0].m_uMask, 0x3u);
    EXPECT_EQ(k.m_kInputs[1].m_kSemantic, "COLOR");
    EXPECT_EQ(k.m_kInputs[1].m_uIndex, 1u);
    EXPECT_EQ(k.m_kInputs[2].m_kSemantic, "SV_POSITION");
    EXPECT_EQ(k.m_kInputs[2].m_uSystemValue, 1u);
    ASSERT_EQ(k.m_kOutputs.size(), 1u);
    EXPECT_EQ(k.m_kOutputs[0].m_kSemantic, "SV_TARGET");
    EXPECT_EQ(k.m_kOutputs[0].m_uSystemValue, 64u);
}

TEST(ZrD3DXShaderCompileSM4Test, MatricesReportTheirMajornessAndArraysTheirRows)
{
    const std::string kText = "cbuffer cb0\n{\n    float g_F;\n    float4x3 g_Cols;\n    float4x4 g_Rows;\n"
                              "    float4 g_Five[5];\n    float2 g_Pairs[3];\n};\n"
                              "float4 Main(float4 Pos : POSITION) : SV_Position\n{\n"
                              "    return float4(mul(Pos, g_Cols), g_F) + mul(Pos, g_Rows) + g_Five[4] + "
                              "g_Pairs[2].xyxy;\n}\n";
    for (const bool bRowMajor : {false, true}) {
        ZrD3DXSM4Program k;
        std::string kLog;
        ASSERT_TRUE(Compile(kText, "vs_4_0", k, kLog, bRowMajor ? 0x8 : 0)) << kLog;
        ASSERT_EQ(k.m_kConstantBuffers.size(), 1u);
        const ZrD3DXSM4ConstantBuffer& kCb = k.m_kConstantBuffers[0];
        const ZrD3DXSM4Variable* pkCols = Find(kCb, "g_Cols");
        const ZrD3DXSM4Variable* pkRows = Find(kCb, "g_Rows");
        const ZrD3DXSM4Variable* pkFive = Find(kCb, "g_Five");
        const ZrD3DXSM4Variable* pkPairs = Find(kCb, "g_Pairs");
        ASSERT_TRUE(pkCols && pkRows && pkFive && pkPairs);
        EXPECT_EQ(pkCols->m_uOffset, 16u);
        EXPECT_EQ(pkCols->m_uRows, 4u);
        EXPECT_EQ(pkCols->m_uColumns, 3u);
        // Column-major: three rows of four words; row-major: four rows of three.
        EXPECT_EQ(pkCols->m_uClass, bRowMajor ? 2u : 3u);
        EXPECT_EQ(pkCols->m_uSize, bRowMajor ? 60u : 48u);
        EXPECT_EQ(pkRows->m_uOffset, bRowMajor ? 80u : 64u);
        EXPECT_EQ(pkFive->m_uElements, 5u);
        EXPECT_EQ(pkFive->m_uSize, 80u);
        EXPECT_EQ(pkFive->m_uOffset, pkRows->m_uOffset + 64);
        EXPECT_EQ(pkPairs->m_uElements, 3u);
        EXPECT_EQ(pkPairs->m_uSize, 40u);
        ASSERT_EQ(k.m_kInputs.size(), 1u);
        EXPECT_EQ(k.m_kInputs[0].m_kSemantic, "POSITION");
    }
}

TEST(ZrD3DXShaderCompileSM4Test, RefusedTextsAndProfilesSayWhy)
{
    struct Case
    {
        const char* pcText;
        const char* pcProfile;
        const char* pcLog;
    };
    const Case CASES[] = {
        {"float4 Main() : SV_Target { return 1; }", "ps_3_0", "ps_3_0"},
        {"float4 Main() : SV_Target { return 1; }", "ps_5_0", "ps_5_0"},
        {"float4 Main() : SV_Target { return g_Missing; }", "ps_4_0", "g_Missing"},
        {"", "ps_4_0", "empty"},
    };
    for (const Case& c : CASES) {
        ZrD3DXSM4Program k;
        std::string kLog;
        EXPECT_FALSE(Compile(c.pcText, c.pcProfile, k, kLog)) << c.pcText;
        EXPECT_NE(kLog.find(c.pcLog), std::string::npos) << kLog;
        EXPECT_TRUE(k.m_kSpirv.empty());
    }
    EXPECT_TRUE(ZrD3DXIsSM4Profile("VS_4_1"));
    EXPECT_FALSE(ZrD3DXIsSM4Profile("vs_4_2"));
    EXPECT_FALSE(ZrD3DXIsSM4Profile(nullptr));
}

TEST(ZrD3DXShaderCompileSM4Test, TheGlslFormFlattensBuffersAndCombinesSamplers)
{
    ZrD3DXSM4Program kPixel, kVertex;
    std::string kLog;
    ASSERT_TRUE(Compile(PIXEL, "ps_4_0", kPixel, kLog)) << kLog;
    const std::string kVs = "cbuffer cb0 { float4x4 g_ViewProj; };\n"
                            "struct VsOut { float4 Pos : SV_Position; float4 Color : COLOR1; float2 UV : TEXCOORD0; };\n"
                            "VsOut Main(float3 Pos : POSITION, float2 UV : TEXCOORD0, float4 Color : COLOR0)\n{\n"
                            "    VsOut o;\n    o.Pos = mul(float4(Pos, 1), g_ViewProj);\n    o.Color = Color;\n"
                            "    o.UV = UV;\n    return o;\n}\n";
    ASSERT_TRUE(Compile(kVs, "vs_4_0", kVertex, kLog)) << kLog;
    ZrD3DXGlslStageSM4 kPs, kVsStage;
    std::string kError;
    ASSERT_TRUE(ZrD3DXTranslateSM4ToGlsl(kPixel, kPs, kError)) << kError;
    ASSERT_TRUE(ZrD3DXTranslateSM4ToGlsl(kVertex, kVsStage, kError)) << kError;
    ASSERT_EQ(kPs.m_kConstantBuffers.size(), 2u);
    EXPECT_EQ(kPs.m_kConstantBuffers[0].m_kName, "ZrPsCb1");
    EXPECT_EQ(kPs.m_kConstantBuffers[0].m_uRegisters, 7u);
    EXPECT_NE(kPs.m_kStage.m_kBody.find("uniform vec4 ZrPsCb1[7];"), std::string::npos) << kPs.m_kStage.m_kBody;
    EXPECT_NE(kPs.m_kStage.m_kBody.find("uniform vec4 ZrPsCb0[1];"), std::string::npos) << kPs.m_kStage.m_kBody;
    ASSERT_EQ(kPs.m_kTextureSamplers.size(), 2u);
    EXPECT_EQ(kPs.m_kTextureSamplers[0].m_kName, "ZrPsTex0S0");
    EXPECT_EQ(kPs.m_kTextureSamplers[1].m_kName, "ZrPsTex3S0");
    EXPECT_EQ(kPs.m_kTextureSamplers[1].m_uTexture, 3u);
    EXPECT_NE(kPs.m_kStage.m_kBody.find("uniform sampler2D ZrPsTex3S0;"), std::string::npos);
    EXPECT_TRUE(kPs.m_kStage.m_bWritesColor0);
    ASSERT_EQ(kVsStage.m_kStage.m_kAttributes.size(), 3u);
    EXPECT_EQ(kVsStage.m_kStage.m_kVaryings.size(), 2u);
    std::string kVsText, kPsText;
    ZrD3DXLinkGlslSM4(kVsStage, kPs, kVsText, kPsText);
    EXPECT_NE(kVsText.find("out vec4 ZV_COLOR1;"), std::string::npos) << kVsText;
    EXPECT_NE(kPsText.find("in vec4 ZV_TEXCOORD0;"), std::string::npos) << kPsText;
    EXPECT_EQ(kVsText.find("ZrHalfPixel"), std::string::npos);
}

// Direct3D 10 buffers mix ints, bools and floats; a flattened bank is of one type, so the ints (and the bools,
// held as uints) are read through their bits.
TEST(ZrD3DXShaderCompileSM4Test, BuffersMixingIntsAndFloatsFlattenWithTheIntsReadThroughTheirBits)
{
    const std::string kPs = "cbuffer cbSky : register(b2)\n{\n    float4 g_Colour;\n    uint g_uSamples;\n"
                            "    float g_Scale;\n    int2 g_Pair;\n    float g_Values[2];\n    uint g_Counts[2];\n"
                            "    float3x3 g_M;\n    bool g_Flag;\n};\n"
                            "float4 Main(float4 Pos : SV_Position) : SV_Target\n{\n    float4 c = 0;\n"
                            "    for (uint i = 0; i < g_uSamples; ++i)\n        c += g_Colour * g_Scale;\n"
                            "    c = g_Flag ? c : -c;\n"
                            "    return c + float4(g_Pair, g_Counts[g_Pair.x], g_Values[1]) + mul(c.xyz, g_M).xyzz;\n}\n";
    ZrD3DXSM4Program kProgram;
    std::string kLog;
    ASSERT_TRUE(Compile(kPs, "ps_4_0", kProgram, kLog)) << kLog;
    // The reflection keeps the members' own types.
    ASSERT_EQ(kProgram.m_kConstantBuffers.size(), 1u);
    const ZrD3DXSM4Variable* pkSamples = Find(kProgram.m_kConstantBuffers[0], "g_uSamples");
    const ZrD3DXSM4Variable* pkPair = Find(kProgram.m_kConstantBuffers[0], "g_Pair");
    ASSERT_TRUE(pkSamples && pkPair);
    EXPECT_EQ(pkSamples->m_uType, 19u);
    EXPECT_EQ(pkSamples->m_uOffset, 16u);
    EXPECT_EQ(pkPair->m_uType, 2u);
    EXPECT_EQ(pkPair->m_uOffset, 24u);
    ZrD3DXGlslStageSM4 kStage;
    std::string kError;
    ASSERT_TRUE(ZrD3DXTranslateSM4ToGlsl(kProgram, kStage, kError)) << kError;
    ASSERT_EQ(kStage.m_kConstantBuffers.size(), 1u);
    EXPECT_EQ(kStage.m_kConstantBuffers[0].m_kName, "ZrPsCb2");
    const std::string& k = kStage.m_kStage.m_kBody;
    EXPECT_NE(k.find("uniform vec4 ZrPsCb2["), std::string::npos) << k;
    EXPECT_NE(k.find("floatBitsToUint("), std::string::npos) << k;
    EXPECT_NE(k.find("floatBitsToInt("), std::string::npos) << k;
    // g_uSamples at 16 is register 1's x, g_Pair at 24 its z and w.
    EXPECT_NE(k.find("floatBitsToUint(ZrPsCb2[1].x)"), std::string::npos) << k;
}

// SPIR-V read back from a cache file is checked before SPIRV-Cross reads it: an id past the bound, a bound past the
// module's words or an id of the wrong kind is refused with a reason.
TEST(ZrD3DXShaderCompileSM4Test, MalformedSpirvIsRefusedBeforeItIsTranslatedOrReflected)
{
    ZrD3DXSM4Program kGood;
    std::string kLog;
    ASSERT_TRUE(Compile(PIXEL, "ps_4_0", kGood, kLog)) << kLog;
    u32 uType = 0; // the first OpTypeFloat's result id
    for (size_t at = 5; at < kGood.m_kSpirv.size(); at += kGood.m_kSpirv[at] >> 16)
        if ((kGood.m_kSpirv[at] & 0xFFFF) == 22 && !uType)
            uType = kGood.m_kSpirv[at + 1];
    ASSERT_NE(uType, 0u);
    struct Case
    {
        const char* pcWhat;
        u32 uWord, uValue;
    };
    const Case CASES[] = {{"a bound of 2", 3, 2}, {"a bound of 2^30", 3, 1u << 30}};
    for (const Case& c : CASES) {
        ZrD3DXSM4Program k = kGood;
        k.m_kSpirv[c.uWord] = c.uValue;
        ZrD3DXGlslStageSM4 kStage;
        std::string kError;
        EXPECT_FALSE(ZrD3DXTranslateSM4ToGlsl(k, kStage, kError)) << c.pcWhat;
        EXPECT_NE(kError.find("malformed SPIR-V"), std::string::npos) << c.pcWhat << ": " << kError;
        EXPECT_FALSE(ZrD3DXReflectSM4(k, kError)) << c.pcWhat;
    }
    // A float type used as a value: the validator refuses it.
    ZrD3DXSM4Program k = kGood;
    bool bChanged = false;
    for (size_t at = 5; at < k.m_kSpirv.size() && !bChanged; at += k.m_kSpirv[at] >> 16)
        if ((k.m_kSpirv[at] & 0xFFFF) == 129 /* OpFAdd */ || (k.m_kSpirv[at] & 0xFFFF) == 133 /* OpFMul */) {
            k.m_kSpirv[at + 3] = uType;
            bChanged = true;
        }
    ASSERT_TRUE(bChanged);
    ZrD3DXGlslStageSM4 kStage;
    std::string kError;
    EXPECT_FALSE(ZrD3DXTranslateSM4ToGlsl(k, kStage, kError));
    EXPECT_NE(kError.find("malformed SPIR-V"), std::string::npos) << kError;
    ZrD3DXGlslStageSM4 kFine;
    EXPECT_TRUE(ZrD3DXTranslateSM4ToGlsl(kGood, kFine, kError)) << kError;
}

TEST(ZrD3DXShaderCompileSM4Test, TexturesAndSamplersWithoutRegistersTakeOneEachOfTheirKind)
{
    const std::string kText = "Texture2D g_A;\nTexture2D g_B : register(t0);\nTexture2D g_C;\n"
                              "SamplerState g_S;\nSamplerState g_T : register(s0);\n"
                              "float4 Main(float4 Pos : SV_Position) : SV_Target\n{\n"
                              "    return g_A.Sample(g_S, Pos.xy) + g_B.Sample(g_T, Pos.xy) + g_C.Sample(g_S, Pos.yx);\n}\n";
    ZrD3DXSM4Program k;
    std::string kLog;
    ASSERT_TRUE(Compile(kText, "ps_4_0", k, kLog)) << kLog;
    struct Bind
    {
        const char* pcName;
        u32 uType, uPoint;
    };
    // The named registers first, the others the lowest free ones of their kind in the order they are declared.
    const Bind BINDS[] = {{"g_A", 2, 1}, {"g_B", 2, 0}, {"g_C", 2, 2}, {"g_S", 3, 1}, {"g_T", 3, 0}};
    ASSERT_EQ(k.m_kResources.size(), std::size(BINDS));
    for (const Bind& b : BINDS) {
        bool bFound = false;
        for (const ZrD3DXSM4Resource& r : k.m_kResources)
            if (r.m_kName == b.pcName) {
                bFound = true;
                EXPECT_EQ(r.m_uType, b.uType) << b.pcName;
                EXPECT_EQ(r.m_uBindPoint, b.uPoint) << b.pcName;
            }
        EXPECT_TRUE(bFound) << b.pcName;
    }
}

// Bit 12 (backwards compatibility) reads Direct3D 9's texts: a sampler2D passed to a function and read by tex2D is a
// texture and a sampler of its name in register 0, paired in GLSL as "ZrPsTex0S0"; a vertex output "POSITION0" is
// the position. Without the bit the vertex output "POSITION0" stays an ordinary output.
TEST(ZrD3DXShaderCompileSM4Test, BackwardsCompatibleCompilesReadDirect3D9SamplersAndPosition)
{
    const std::string kPs = "sampler2D Base;\n"
                            "void Sample(float2 UV, sampler2D S, out float4 C) { C = tex2D(S, UV); }\n"
                            "struct PsIn { float4 Pos : POSITION0; float2 UV : TEXCOORD1; };\n"
                            "float4 Main(PsIn In) : COLOR0 { float4 c; Sample(In.UV, Base, c); return c; }\n";
    const std::string kVs = "float4x4 g_World;\n"
                            "struct VsOut { float4 Pos : POSITION0; float2 UV : TEXCOORD1; };\n"
                            "VsOut Main(float3 Pos : POSITION0, float2 UV : TEXCOORD0)\n{\n"
                            "    VsOut o;\n    o.Pos = mul(float4(Pos, 1), g_World);\n    o.UV = UV;\n    return o;\n}\n";
    ZrD3DXSM4Program kPixel, kVertex;
    std::string kLog;
    ASSERT_TRUE(Compile(kPs, "ps_4_0", kPixel, kLog, 0x1000)) << kLog;
    ASSERT_TRUE(Compile(kVs, "vs_4_0", kVertex, kLog, 0x1000)) << kLog;
    ASSERT_EQ(kPixel.m_kResources.size(), 2u);
    EXPECT_EQ(kPixel.m_kResources[0].m_kName, "Base");
    EXPECT_EQ(kPixel.m_kResources[0].m_uType, 2u);
    EXPECT_EQ(kPixel.m_kResources[0].m_uBindPoint, 0u);
    EXPECT_EQ(kPixel.m_kResources[1].m_kName, "Base");
    EXPECT_EQ(kPixel.m_kResources[1].m_uType, 3u);
    EXPECT_EQ(kPixel.m_kResources[1].m_uBindPoint, 0u);
    u32 uPositions = 0;
    for (const ZrD3DXSM4Parameter& k : kVertex.m_kOutputs)
        uPositions += k.m_kSemantic == "POSITION" && k.m_uSystemValue == 1 ? 1 : 0;
    EXPECT_EQ(uPositions, 1u);

    ZrD3DXGlslStageSM4 kPsStage, kVsStage;
    std::string kError;
    ASSERT_TRUE(ZrD3DXTranslateSM4ToGlsl(kPixel, kPsStage, kError)) << kError;
    ASSERT_TRUE(ZrD3DXTranslateSM4ToGlsl(kVertex, kVsStage, kError)) << kError;
    ASSERT_EQ(kPsStage.m_kTextureSamplers.size(), 1u);
    EXPECT_EQ(kPsStage.m_kTextureSamplers[0].m_kName, "ZrPsTex0S0");
    EXPECT_EQ(kPsStage.m_kTextureSamplers[0].m_uDimension, 2u);
    EXPECT_NE(kPsStage.m_kStage.m_kBody.find("uniform sampler2D ZrPsTex0S0;"), std::string::npos)
        << kPsStage.m_kStage.m_kBody;
    EXPECT_NE(kVsStage.m_kStage.m_kBody.find("gl_Position ="), std::string::npos) << kVsStage.m_kStage.m_kBody;

    ZrD3DXSM4Program kPlain;
    if (Compile(kVs, "vs_4_0", kPlain, kLog)) {
        for (const ZrD3DXSM4Parameter& k : kPlain.m_kOutputs)
            EXPECT_EQ(k.m_uSystemValue, 0u) << k.m_kSemantic;
    }
}
