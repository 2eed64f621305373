// EnMaterialNodeGraph text tests: a whole vertex program written byte for byte and passed through the syntax gate,
// the graphs that give no text, and the gate's refusals.
#include "engine/material/EnMaterialNode.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrShaderGate.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class EnMaterialNodeGraphTextTest : public testing::Test
{
protected:
    EnMaterialNodeGraphTextTest()
    {
        m_kTargets.Add("vs_3_0");
        m_kTargets.Add("ps_3_0");
    }

    EnMaterialFragmentNode* Fragment(const char* pcName, const char* pcDescription, const char* pcBody)
    {
        EnMaterialFragmentNode* pk = new EnMaterialFragmentNode;
        pk->SetType("Vertex/Pixel");
        pk->SetName(pcName);
        pk->SetDescription(pcDescription);
        EnMaterialCodeBlock* pkBlock = new EnMaterialCodeBlock;
        pkBlock->SetLanguage("hlsl/Cg");
        pkBlock->SetPlatform("D3D10/DX9");
        pkBlock->SetTarget("vs_1_1/vs_3_0/ps_3_0");
        pkBlock->SetText(pcBody);
        pk->AddCodeBlock(pkBlock);
        return pk;
    }

    EnTestEngineScope m_kEngine;
    EnPtrArray<const char> m_kTargets;
};

EnMaterialResource* In(EnMaterialNode* pk, const char* pcType, const char* pcVariable, const char* pcSemantic = nullptr)
{
    return pk->AddInputResource(pcType, pcSemantic, nullptr, pcVariable);
}

EnMaterialResource* Out(EnMaterialNode* pk, const char* pcType, const char* pcVariable, const char* pcSemantic = nullptr)
{
    return pk->AddOutputResource(pcType, pcSemantic, nullptr, pcVariable);
}

const char EXPECTED[] = R"(/*
Shader description:
Test vertex program
*/

//---------------------------------------------------------------------------
// Types:
#if defined(DIRECT3D)
#define BONEMATRIX_TYPE float4x3
#else
#define BONEMATRIX_TYPE float3x4
#endif
//---------------------------------------------------------------------------

//---------------------------------------------------------------------------
// Constant variables:
//---------------------------------------------------------------------------

float4 g_Colors[4];
float4 g_FogDensity;
//---------------------------------------------------------------------------
// Functions:
//---------------------------------------------------------------------------

/*
This fragment blends the base
    with a colour.
*/

void Blend(float4 Base,
    float4 Colors[4],
    float Scale,
    out float4 Result)
{
    Result = Base * Colors[1] * Scale;
}
//---------------------------------------------------------------------------

void Finish(float3 Color,
    float Fog,
    float4 Tint,
    out float4 Final)
{
    Final = float4(Color * Fog, 1.0) * Tint;
}
//---------------------------------------------------------------------------
//---------------------------------------------------------------------------
// Input:
//---------------------------------------------------------------------------

struct Input
{
    float4 Position : POSITION0;
    float2 UV0 : TEXCOORD0;
    float2 UV1 : TEXCOORD1;
    float4 Wind : TEXCOORD2;
    float4 Tangent : TANGENT0;

};

//---------------------------------------------------------------------------
// Output:
//---------------------------------------------------------------------------

struct Output
{
    float4 Pos : POSITION0;
    float2 UV0 : TEXCOORD0;
    float2 UV1 : TEXCOORD1;
    float4 Shade : TEXCOORD2;
    float4 Color : COLOR0;

};

//---------------------------------------------------------------------------
// Main():
//---------------------------------------------------------------------------

Output Main(Input In)
{
    Output Out;
	// Function call #0
    float4 Result_CallOut0;
    Blend(In.Position, g_Colors, float(1.0), Result_CallOut0);

	// Function call #1
    float4 Result_CallOut1;
    Blend(Result_CallOut0, g_Colors, g_FogDensity, Result_CallOut1);

	// Function call #2
    Finish(Result_CallOut1, Result_CallOut1, float4(0.5, 0.5, 0.5, 1.0), 
        Out.Pos);

    Out.UV0 = In.UV0;
    Out.UV1 = In.UV1;
    Out.Color = float4(0.5, 0.5, 0.5, 1.0);
    Out.Shade = g_FogDensity;
    return Out;
}

)";
} // namespace

// The graph lists the nodes out of their order of use, so the sweeps order them.
TEST_F(EnMaterialNodeGraphTextTest, WritesAVertexProgramByteForByte)
{
    EnPointer<EnMaterialNodeGraph> spGraph(new EnMaterialNodeGraph("DX9", "hlsl", &m_kTargets));
    spGraph->SetDescription("Test vertex program");

    EnPointer<EnMaterialFragmentNode> spLibraryBlend(Fragment(
        "Blend", "This fragment blends the base\n    with a colour.", "    Result = Base * Colors[1] * Scale;"));
    In(spLibraryBlend, "float4", "Base");
    spLibraryBlend->AddInputResource("float4", nullptr, nullptr, "Colors", 4);
    In(spLibraryBlend, "float", "Scale")->SetDefaultValue("(1.0)");
    Out(spLibraryBlend, "float4", "Result");
    EnMaterialNode* pkBlend0 = spLibraryBlend->Clone();
    EnMaterialNode* pkBlend1 = spLibraryBlend->Clone();

    EnMaterialFragmentNode* pkFinish =
        Fragment("Finish", "", "    Final = float4(Color * Fog, 1.0) * Tint;");
    In(pkFinish, "float3", "Color");
    In(pkFinish, "float", "Fog");
    In(pkFinish, "float4", "Tint");
    Out(pkFinish, "float4", "Final");

    auto* pkVertexIn = new EnMaterialResourceProducerNode("VertexIn", "Vertex");
    EnMaterialResource* pkUV0 = Out(pkVertexIn, "float2", "UV0", "TexCoord");
    EnMaterialResource* pkPosition = Out(pkVertexIn, "float4", "Position", "Position");
    EnMaterialResource* pkUV1 = Out(pkVertexIn, "float2", "UV1", "TexCoord");
    Out(pkVertexIn, "float4", "Wind", "Wind");
    Out(pkVertexIn, "float4", "Tangent", "Tangent");
    auto* pkUniforms = new EnMaterialResourceProducerNode("Uniforms", "Uniform");
    EnMaterialResource* pkColors = pkUniforms->AddOutputResource("float4", nullptr, nullptr, "g_Colors", 4);
    EnMaterialResource* pkFog = Out(pkUniforms, "float4", "g_FogDensity");
    auto* pkStatics = new EnMaterialResourceProducerNode("Statics", "Static");
    EnMaterialResource* pkTint = pkStatics->AddOutputConstant("float4", "(0.5, 0.5, 0.5, 1.0)");
    auto* pkVertexOut = new EnMaterialResourceConsumerNode("VertexOut", "Vertex");
    In(pkVertexOut, "float4", "Pos", "Position");
    In(pkVertexOut, "float2", "UV0", "TexCoord");
    In(pkVertexOut, "float2", "UV1", "TexCoord");
    In(pkVertexOut, "float4", "Color", "Color");
    In(pkVertexOut, "float4", "Shade", "TexCoord");

    for (EnMaterialNode* pk : {static_cast<EnMaterialNode*>(pkFinish), static_cast<EnMaterialNode*>(pkVertexOut),
                               pkBlend1, pkBlend0, static_cast<EnMaterialNode*>(pkVertexIn),
                               static_cast<EnMaterialNode*>(pkUniforms), static_cast<EnMaterialNode*>(pkStatics)})
        spGraph->AddNode(pk);

    ASSERT_TRUE(spGraph->ConnectOutputByName("Position", pkVertexIn, pkBlend0->GetInputResource(0)));
    ASSERT_TRUE(spGraph->ConnectByName(pkColors, "Colors", pkBlend0));
    ASSERT_TRUE(spGraph->ConnectByNames("Result", pkBlend0, "Base", pkBlend1));
    ASSERT_TRUE(spGraph->ConnectByName(pkColors, "Colors", pkBlend1));
    ASSERT_TRUE(spGraph->ConnectByName(pkFog, "Scale", pkBlend1)); // float4 into float
    ASSERT_TRUE(spGraph->ConnectByNames("Result", pkBlend1, "Color", pkFinish)); // float4 into float3
    ASSERT_TRUE(spGraph->ConnectByNames("Result", pkBlend1, "Fog", pkFinish));   // and into float
    ASSERT_TRUE(spGraph->ConnectByName(pkTint, "Tint", pkFinish));
    ASSERT_TRUE(spGraph->ConnectByNames("Final", pkFinish, "Pos", pkVertexOut));
    ASSERT_TRUE(spGraph->ConnectByName(pkUV0, "UV0", pkVertexOut));
    ASSERT_TRUE(spGraph->ConnectByName(pkUV1, "UV1", pkVertexOut));
    ASSERT_TRUE(spGraph->ConnectByName(pkTint, "Color", pkVertexOut));
    ASSERT_TRUE(spGraph->ConnectByName(pkFog, "Shade", pkVertexOut));
    (void)pkPosition;

    EnString kText;
    EnRefArray<EnMaterialResource> kUniforms;
    kUniforms.Add(pkTint); // emptied first
    ASSERT_TRUE(spGraph->Evaluate(kText, "Program", 0, kUniforms));
    EXPECT_EQ(std::string(kText.GetText()), std::string(EXPECTED));
    ASSERT_EQ(kUniforms.GetCount(), 2u);
    EXPECT_EQ(kUniforms.GetAt(0), pkColors);
    EXPECT_EQ(kUniforms.GetAt(1), pkFog);

    // A second evaluation of the same graph writes the same text.
    EnString kAgain;
    ASSERT_TRUE(spGraph->Evaluate(kAgain, "Program", 0, kUniforms));
    EXPECT_EQ(std::string(kAgain.GetText()), std::string(EXPECTED));

    EnShaderCompiler::Result kResult;
    EXPECT_TRUE(ZrShaderGate(kText.GetText(), 0, kResult)) << kResult.m_kLog;
    bool bReadsColors = false;
    for (const EnShaderCompiler::Variable& v : kResult.m_kVariables)
        bReadsColors |= v.m_kName == "g_Colors";
    EXPECT_TRUE(bReadsColors);
}

TEST_F(EnMaterialNodeGraphTextTest, GraphsThatGiveNoText)
{
    EnRefArray<EnMaterialResource> kUniforms;
    EnPointer<EnMaterialResource> spKept(new EnMaterialResource);
    kUniforms.Add(spKept);
    EnString kText("stale");

    // Nodes without links: no text, and the caller's list as it was.
    EnPointer<EnMaterialNodeGraph> spGraph(new EnMaterialNodeGraph("DX9", "hlsl", &m_kTargets));
    auto* pkUniforms = new EnMaterialResourceProducerNode("Uniforms", "Uniform");
    Out(pkUniforms, "float4", "g_Color");
    spGraph->AddNode(pkUniforms);
    spGraph->AddNode(Fragment("Copy", "", "    B = A;"));
    EXPECT_FALSE(spGraph->Evaluate(kText, "Program", 1, kUniforms));
    EXPECT_TRUE(kText.IsEmpty());
    ASSERT_EQ(kUniforms.GetCount(), 1u);
    EXPECT_EQ(kUniforms.GetAt(0), spKept);

    // Two fragments feeding each other never become ready.
    EnPointer<EnMaterialNodeGraph> spCycle(new EnMaterialNodeGraph("DX9", "hlsl", &m_kTargets));
    EnMaterialFragmentNode* pkA = Fragment("A", "", "    B = A;");
    EnMaterialFragmentNode* pkB = Fragment("B", "", "    B = A;");
    for (EnMaterialFragmentNode* pk : {pkA, pkB}) {
        In(pk, "float4", "A");
        Out(pk, "float4", "B");
        spCycle->AddNode(pk);
    }
    ASSERT_TRUE(spCycle->ConnectByNames("B", pkA, "A", pkB));
    ASSERT_TRUE(spCycle->ConnectByNames("B", pkB, "A", pkA));
    kText = "stale";
    EXPECT_FALSE(spCycle->Evaluate(kText, "Program", 1, kUniforms));
    EXPECT_TRUE(kText.IsEmpty());

    // A link from a node the graph does not hold waits forever too.
    EnPointer<EnMaterialNodeGraph> spOutside(new EnMaterialNodeGraph("DX9", "hlsl", &m_kTargets));
    EnPointer<EnMaterialNode> spStranger(new EnMaterialResourceProducerNode("Stranger", "Vertex"));
    EnMaterialFragmentNode* pkReader = Fragment("Reader", "", "    B = A;");
    In(pkReader, "float4", "A");
    Out(pkReader, "float4", "B");
    spOutside->AddNode(pkReader);
    Out(spStranger, "float4", "Value");
    ASSERT_TRUE(spOutside->ConnectByNames("Value", spStranger, "A", pkReader));
    kText = "stale";
    EXPECT_FALSE(spOutside->Evaluate(kText, "Program", 1, kUniforms));
    EXPECT_TRUE(kText.IsEmpty());

    // A fragment without a block for the graph's platform.
    EnPointer<EnMaterialNodeGraph> spNoBlock(new EnMaterialNodeGraph("Xenon", "hlsl", &m_kTargets));
    auto* pkSource = new EnMaterialResourceProducerNode("VertexIn", "Vertex");
    Out(pkSource, "float4", "Value");
    EnMaterialFragmentNode* pkUser = Fragment("User", "", "    B = A;");
    In(pkUser, "float4", "A");
    Out(pkUser, "float4", "B");
    spNoBlock->AddNode(pkSource);
    spNoBlock->AddNode(pkUser);
    ASSERT_TRUE(spNoBlock->ConnectByNames("Value", pkSource, "A", pkUser));
    kText = "stale";
    EXPECT_FALSE(spNoBlock->Evaluate(kText, "Program", 1, kUniforms));
    EXPECT_TRUE(kText.IsEmpty());
    EXPECT_EQ(kUniforms.GetCount(), 0u);
}

// A pixel program that the writer would make of an incomplete or badly named graph is refused with glslang's words.
TEST_F(EnMaterialNodeGraphTextTest, GateRefusesWhatTheCompilerRefuses)
{
    const std::string kHead = "sampler2D g_Base;\nstruct Input\n{\n    float2 UV : TEXCOORD0;\n};\n"
                              "struct Output\n{\n    float4 Color : COLOR0;\n};\n";
    struct Case
    {
        const char* pcBody;
        const char* pcMessage;
    };
    const Case CASES[] = {
        {"void Sample(float2 UV, out float4 C)\n{\n    C = tex2D(g_Base, UV) * g_Missing;\n}\n"
         "Output Main(Input In)\n{\n    Output Out;\n    Sample(In.UV, Out.Color);\n    return Out;\n}\n",
         "'g_Missing' : unknown variable"},
        {"void Sample(float2 UV, float4 Tint, out float4 C)\n{\n    C = tex2D(g_Base, UV) * Tint;\n}\n"
         "Output Main(Input In)\n{\n    Output Out;\n    Sample(In.UV, , Out.Color);\n    return Out;\n}\n",
         "'function call arguments' : Expected"},
        {"void 9thOrder(float2 UV, out float4 C)\n{\n    C = tex2D(g_Base, UV);\n}\n"
         "Output Main(Input In)\n{\n    Output Out;\n    9thOrder(In.UV, Out.Color);\n    return Out;\n}\n",
         "';' : Expected"},
    };
    for (const Case& c : CASES) {
        EnShaderCompiler::Result kResult;
        EXPECT_FALSE(ZrShaderGate((kHead + c.pcBody).c_str(), 1, kResult)) << c.pcBody;
        EXPECT_NE(kResult.m_kLog.find(c.pcMessage), std::string::npos) << kResult.m_kLog;
        EXPECT_NE(kResult.m_kLog.find("ERROR"), std::string::npos) << kResult.m_kLog;
    }
    // The same text with the name declared passes.
    EnShaderCompiler::Result kResult;
    EXPECT_TRUE(ZrShaderGate((kHead + "float4 g_Missing;\n" + CASES[0].pcBody).c_str(), 1, kResult)) << kResult.m_kLog;
}

// An input neither linked nor defaulted is written as an empty argument; the gate refuses the text.
TEST_F(EnMaterialNodeGraphTextTest, AnUnfedInputIsAnEmptyArgumentTheGateRefuses)
{
    EnPointer<EnMaterialNodeGraph> spGraph(new EnMaterialNodeGraph("DX9", "hlsl", &m_kTargets));
    auto* pkIn = new EnMaterialResourceProducerNode("VertexIn", "Vertex");
    EnMaterialResource* pkPosition = Out(pkIn, "float4", "Position", "Position");
    EnMaterialFragmentNode* pkScale = Fragment("Scale", "", "    Result = Value * Factor;");
    In(pkScale, "float4", "Value");
    In(pkScale, "float4", "Factor");
    Out(pkScale, "float4", "Result");
    auto* pkOut = new EnMaterialResourceConsumerNode("VertexOut", "Vertex");
    In(pkOut, "float4", "Position", "Position");
    spGraph->AddNode(pkIn);
    spGraph->AddNode(pkScale);
    spGraph->AddNode(pkOut);
    ASSERT_TRUE(spGraph->ConnectByName(pkPosition, "Value", pkScale));
    ASSERT_TRUE(spGraph->ConnectByNames("Result", pkScale, "Position", pkOut));
    EnString kText;
    EnRefArray<EnMaterialResource> kUniforms;
    ASSERT_TRUE(spGraph->Evaluate(kText, "Program", 0, kUniforms));
    EXPECT_NE(std::string(kText.GetText()).find("    Scale(In.Position, , Out.Position);\n"), std::string::npos);
    EnShaderCompiler::Result kResult;
    EXPECT_FALSE(ZrShaderGate(kText.GetText(), 0, kResult));
    EXPECT_NE(kResult.m_kLog.find("'function call arguments' : Expected"), std::string::npos) << kResult.m_kLog;

    // With a default the argument is the inline constant and the text compiles.
    pkScale->GetInputResource(1)->SetDefaultValue("(2.0, 2.0, 2.0, 1.0)");
    ASSERT_TRUE(spGraph->Evaluate(kText, "Program", 0, kUniforms));
    EXPECT_NE(std::string(kText.GetText()).find("Scale(In.Position, float4(2.0, 2.0, 2.0, 1.0), Out.Position);"),
              std::string::npos);
    EXPECT_TRUE(ZrShaderGate(kText.GetText(), 0, kResult)) << kResult.m_kLog;
}
