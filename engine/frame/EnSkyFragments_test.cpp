// EnSkyFragments tests: both libraries in table order with their block sets, every fragment through the syntax
// gate, and what the blend, horizon-bias and path fragments compute on the OpenGL device.
#include "engine/frame/EnSkyFragments.h"
#include "engine/material/EnMaterialNode.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrShaderGate.h"
#include "tests/ZrShaderRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
class EnSkyFragmentsTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

std::string SkyText(const char* pc)
{
    return pc ? pc : "";
}

const EnMaterialFragmentNode* AsFragment(const EnMaterialNode* pk)
{
    return pk && pk->GetRTTI() == &EnMaterialFragmentNode::ms_RTTI ? static_cast<const EnMaterialFragmentNode*>(pk)
                                                                    : nullptr;
}

// A pixel program of one fragment: each named input read from the uniform "g_" + its name, the others left to
// their defaults; the chosen output is the program's only output.
std::string WriteProgram(const EnMaterialNode* pkLibraryNode, const std::vector<std::string>& kLinked,
                         const char* pcOutput, std::string& kOutputType)
{
    const EnFixedString kNone;
    EnPtrArray<const char> kTargets;
    kTargets.Add("ps_3_0");
    EnPointer<EnMaterialNodeGraph> spGraph(
        new EnMaterialNodeGraph(EnFixedString("DX9"), EnFixedString("hlsl"), &kTargets));
    auto* pkUniforms = new EnMaterialResourceProducerNode(EnFixedString("Uniforms"), EnFixedString("Uniform"));
    auto* pkOutputs = new EnMaterialResourceConsumerNode(EnFixedString("Outputs"), EnFixedString("Pixel"));
    EnMaterialNode* pkNode = pkLibraryNode->Clone();
    spGraph->AddNode(pkUniforms);
    spGraph->AddNode(pkNode);
    spGraph->AddNode(pkOutputs);
    for (u32 i = 0; i < pkNode->GetInputCount(); ++i) {
        EnMaterialResource* pkIn = pkNode->GetInputResource(i);
        const std::string kName = SkyText(pkIn->GetVariable());
        bool bLinked = false;
        for (const std::string& k : kLinked)
            bLinked |= k == kName;
        if (bLinked)
            spGraph->Connect(pkUniforms->AddOutputResource(pkIn->GetType(), kNone, kNone,
                                                           EnFixedString(("g_" + kName).c_str())),
                             pkIn);
    }
    EnMaterialResource* pkOut = pkNode->GetOutputResourceByVariableName(EnFixedString(pcOutput));
    if (!pkOut)
        return std::string();
    kOutputType = SkyText(pkOut->GetType());
    spGraph->Connect(pkOut, pkOutputs->AddInputResource(pkOut->GetType(), EnFixedString("Color"), kNone,
                                                        EnFixedString("Color")));
    EnString kText;
    EnRefArray<EnMaterialResource> kUniforms;
    return spGraph->Evaluate(kText, "Sky", 1, kUniforms) ? SkyText(kText.GetText()) : std::string();
}

std::string Widen(const std::string& kType)
{
    if (kType == "float")
        return "float4(v, 0.0, 0.0, 1.0)";
    if (kType == "float3")
        return "float4(v, 1.0)";
    return "v";
}
} // namespace

TEST_F(EnSkyFragmentsTest, LibrariesHoldTheTablesInOrder)
{
    EnPointer<EnMaterialNodeLibrary> spSky(EnSkyFragments::CreateSkyLibrary());
    EnPointer<EnMaterialNodeLibrary> spAtmosphere(EnSkyFragments::CreateAtmosphereLibrary());
    EXPECT_EQ(spSky->GetVersion(), 1);
    EXPECT_EQ(spAtmosphere->GetVersion(), 1);
    const std::vector<std::string> SKY = {"TransformPosition",     "TransformDirection",  "DestroyDepthInformation",
                                          "CalcViewVector",        "CalcViewVector",      "SampleCubeMap",
                                          "SampleOrientedCubeMap", "BlendValueMultiply",  "BlendValueAdd",
                                          "BlendValueInterpolate", "ExtractAlphaValue",   "CalcHorizonBias"};
    const std::vector<std::string> ATMOSPHERE = {
        "SplitAtmosphericScatteringConsts", "SplitPlanetDimensions", "SplitAtmosphericScaleDepth",
        "SplitFrameData",                   "CalcPathThroughAtmosphere", "CalcAtmosphericScatteringValues",
        "CalcAtmosphericColor",             "HDRToneMapping",        "CalcOpticalDepth"};
    for (const auto& [pkLibrary, kNames] : {std::make_pair(spSky.Get(), SKY), std::make_pair(spAtmosphere.Get(),
                                                                                             ATMOSPHERE)}) {
        ASSERT_EQ(pkLibrary->GetNodeCount(), kNames.size());
        for (u32 i = 0; i < kNames.size(); ++i) {
            const EnMaterialFragmentNode* pkNode = AsFragment(pkLibrary->GetNodeAt(i));
            ASSERT_NE(pkNode, nullptr);
            EXPECT_EQ(SkyText(pkNode->GetName()), kNames[i]);
            ASSERT_EQ(pkNode->GetCodeBlockCount(), 1u) << kNames[i];
            EXPECT_STREQ(pkNode->GetCodeBlockAt(0)->GetLanguage(), "hlsl/Cg");
            EXPECT_STREQ(pkNode->GetCodeBlockAt(0)->GetPlatform(), "D3D10/DX9/Xenon/PS3");
            EXPECT_STREQ(pkNode->GetCodeBlockAt(0)->GetTarget(), "vs_1_1/ps_2_0/vs_3_0/ps_3_0/vs_4_0/ps_4_0");
        }
    }
    // The first copy of the view vector is found; the second differs only in its description.
    EXPECT_EQ(spSky->GetFragmentNode(EnFixedString("CalcViewVector"), false), spSky->GetNodeAt(3));
    EXPECT_NE(SkyText(AsFragment(spSky->GetNodeAt(3))->GetDescription()),
              SkyText(AsFragment(spSky->GetNodeAt(4))->GetDescription()));
    const EnMaterialFragmentNode* pkScattering = AsFragment(spAtmosphere->GetNodeAt(5));
    EXPECT_EQ(pkScattering->GetInputCount(), 24u);
    EXPECT_STREQ(pkScattering->GetInputResource(20)->GetType(), "int");
    EXPECT_STREQ(AsFragment(spSky->GetNodeAt(9))->GetInputResource(2)->GetDefaultValue(), "(0.5)");
}

TEST_F(EnSkyFragmentsTest, EveryFragmentPassesTheGate)
{
    EnPointer<EnMaterialNodeLibrary> spSky(EnSkyFragments::CreateSkyLibrary());
    EnPointer<EnMaterialNodeLibrary> spAtmosphere(EnSkyFragments::CreateAtmosphereLibrary());
    for (EnMaterialNodeLibrary* pkLibrary : {spSky.Get(), spAtmosphere.Get()}) {
        for (u32 n = 0; n < pkLibrary->GetNodeCount(); ++n) {
            const EnMaterialNode* pkNode = pkLibrary->GetNodeAt(n);
            std::vector<std::string> kAll;
            for (u32 i = 0; i < pkNode->GetInputCount(); ++i)
                kAll.push_back(SkyText(pkNode->GetInputResource(i)->GetVariable()));
            std::string kType;
            const std::string kText =
                WriteProgram(pkNode, kAll, SkyText(pkNode->GetOutputResource(0)->GetVariable()).c_str(), kType);
            ASSERT_FALSE(kText.empty()) << pkNode->GetName();
            EnShaderCompiler::Result kResult;
            EXPECT_TRUE(ZrShaderGate(kText.c_str(), 1, kResult)) << pkNode->GetName() << "\n"
                                                                 << kResult.m_kLog << "\n"
                                                                 << kText;
        }
    }
}

// Unlinked modifiers take their defaults; the horizon bias at the zenith and the horizon; the path lengths of the
// default atmosphere looking up and level.
TEST_F(EnSkyFragmentsTest, FragmentsComputeOnTheOpenGLDevice)
{
    ZrShaderRun kRun;
    if (!kRun.Open()) {
        if (kRun.NoContext())
            GTEST_SKIP() << "no OpenGL context: " << kRun.Why();
        FAIL() << kRun.Why();
    }
    const f32 PI = 3.1415927f;
    const std::vector<ZrShaderRun::Uniform> ATMOSPHERE = {
        {"g_RA", {10.25f, 0, 0, 0}}, {"g_RA2", {105.0625f, 0, 0, 0}}, {"g_RE", {10.0f, 0, 0, 0}},
        {"g_RE2", {100.0f, 0, 0, 0}}, {"g_upVector", {0, 0, 1, 0}}};
    auto with = [&](std::vector<ZrShaderRun::Uniform> k, const ZrShaderRun::Uniform& kView) {
        k.push_back(kView);
        return k;
    };
    const struct
    {
        bool bSky;
        const char* pcName;
        std::vector<std::string> kLinked;
        const char* pcOutput;
        std::vector<ZrShaderRun::Uniform> kUniforms;
        float afExpected[4];
    } CASES[] = {
        {true, "BlendValueInterpolate", {"ValueA", "ValueB"}, "OutValue",
         {{"g_ValueA", {0, 0, 0, 0}}, {"g_ValueB", {1, 2, 4, 8}}}, {0.5f, 1, 2, 4}},
        {true, "BlendValueMultiply", {"ValueA", "ValueB"}, "OutValue",
         {{"g_ValueA", {1, 2, 3, 4}}, {"g_ValueB", {2, 2, 2, 2}}}, {2, 4, 6, 8}},
        {true, "BlendValueAdd", {"ValueA", "ValueB"}, "OutValue",
         {{"g_ValueA", {1, 2, 3, 4}}, {"g_ValueB", {2, 2, 2, 2}}}, {3, 4, 5, 6}},
        {true, "BlendValueInterpolate", {"ValueA", "ValueB", "Modifier"}, "OutValue",
         {{"g_ValueA", {0, 0, 0, 0}}, {"g_ValueB", {1, 2, 4, 8}}, {"g_Modifier", {0.25f, 0, 0, 0}}},
         {0.25f, 0.5f, 1, 2}},
        {true, "CalcHorizonBias", {"Normal", "UpVector", "Exponent", "HorizonBias"}, "OutValue",
         {{"g_Normal", {0, 0, -1, 0}}, {"g_UpVector", {0, 0, 1, 0}}, {"g_Exponent", {2, 0, 0, 0}},
          {"g_HorizonBias", {0.25f, 0, 0, 0}}},
         {PI / 2 * 0.75f, PI / 2 * 0.75f, PI / 2 * 0.75f, PI / 2 * 0.75f}},
        {true, "CalcHorizonBias", {"Normal", "UpVector", "Exponent", "HorizonBias"}, "OutValue",
         {{"g_Normal", {-1, 0, 0, 0}}, {"g_UpVector", {0, 0, 1, 0}}, {"g_Exponent", {2, 0, 0, 0}},
          {"g_HorizonBias", {0.25f, 0, 0, 0}}},
         {0.25f, 0.25f, 0.25f, 0.25f}},
        {false, "CalcPathThroughAtmosphere", {"WorldView", "upVector", "RA", "RA2", "RE", "RE2"}, "fFar",
         with(ATMOSPHERE, {"g_WorldView", {0, 0, 1, 0}}), {0.25f, 0, 0, 1}},
        {false, "CalcPathThroughAtmosphere", {"WorldView", "upVector", "RA", "RA2", "RE", "RE2"}, "fFar",
         with(ATMOSPHERE, {"g_WorldView", {1, 0, 0, 0}}), {2.25f, 0, 0, 1}},
        {false, "CalcPathThroughAtmosphere", {"WorldView", "upVector", "RA", "RA2", "RE", "RE2"}, "CameraPos",
         with(ATMOSPHERE, {"g_WorldView", {1, 0, 0, 0}}), {0, 0, 10, 1}},
    };
    EnPointer<EnMaterialNodeLibrary> spSky(EnSkyFragments::CreateSkyLibrary());
    EnPointer<EnMaterialNodeLibrary> spAtmosphere(EnSkyFragments::CreateAtmosphereLibrary());
    const char* const VERTEX = "float4 Main(float4 Pos : POSITION) : POSITION { return Pos; }\n";
    for (const auto& c : CASES) {
        const EnMaterialNode* pkNode =
            (c.bSky ? spSky : spAtmosphere)->GetFragmentNode(EnFixedString(c.pcName), false);
        ASSERT_NE(pkNode, nullptr) << c.pcName;
        std::string kType;
        const std::string kProgram = WriteProgram(pkNode, c.kLinked, c.pcOutput, kType);
        const std::string kText = kProgram + "\nfloat4 Run(float4 Unread : TEXCOORD0) : COLOR0\n{\n"
                                             "    Input In;\n    " + kType + " v = Main(In).Color;\n    return " +
                                  Widen(kType) + ";\n}\n";
        float afOut[4] = {};
        ASSERT_TRUE(kRun.Run(VERTEX, "Main", kText, "Run", afOut, c.kUniforms)) << c.pcName << "\n"
                                                                                << kRun.Why() << "\n"
                                                                                << kText;
        for (u32 i = 0; i < 4; ++i)
            EXPECT_NEAR(afOut[i], c.afExpected[i], 1e-5f) << c.pcName << " " << c.pcOutput << " component " << i;
    }
}
