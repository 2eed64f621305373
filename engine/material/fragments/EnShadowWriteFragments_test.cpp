// EnShadowWriteFragments_test: the three shadow-write libraries (versions, fragments in order, their spacing, the
// values their writes compute on the OpenGL device) and the blur library's places that the standard generators fill,
// byte for byte.
#include "engine/material/fragments/EnShadowWriteFragments.h"

#include "engine/material/EnMaterialNode.h"
#include "engine/material/EnStandardMaterial.h"
#include "engine/material/EnVSMBlurMaterial.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrShaderGate.h"
#include "tests/ZrShaderRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string WriteText(const char* pc)
{
    return pc ? pc : "";
}

const EnMaterialFragmentNode* WriteFragment(const EnMaterialNode* pk)
{
    return pk && pk->GetRTTI() == &EnMaterialFragmentNode::ms_RTTI ? static_cast<const EnMaterialFragmentNode*>(pk)
                                                                    : nullptr;
}

// Equal nodes: stage, name, description, every resource field and every block, texts byte for byte.
void ExpectSameNode(const EnMaterialNode* pkA, const EnMaterialNode* pkB, const std::string& kWhere)
{
    const EnMaterialFragmentNode* a = WriteFragment(pkA);
    const EnMaterialFragmentNode* b = WriteFragment(pkB);
    ASSERT_TRUE(a && b) << kWhere;
    EXPECT_EQ(a->GetType(), b->GetType()) << kWhere;
    EXPECT_EQ(a->GetName(), b->GetName()) << kWhere;
    EXPECT_EQ(WriteText(a->GetDescription()), WriteText(b->GetDescription())) << kWhere;
    ASSERT_EQ(a->GetInputCount(), b->GetInputCount()) << kWhere;
    ASSERT_EQ(a->GetOutputCount(), b->GetOutputCount()) << kWhere;
    auto same = [&](const EnMaterialResource* x, const EnMaterialResource* y) {
        EXPECT_TRUE(x->GetType() == y->GetType() && x->GetVariable() == y->GetVariable() &&
                    x->GetSemantic() == y->GetSemantic() && x->GetLabel() == y->GetLabel() &&
                    x->GetDefaultValue() == y->GetDefaultValue() && x->GetCount() == y->GetCount())
            << kWhere << " " << WriteText(x->GetVariable());
    };
    for (u32 i = 0; i < a->GetInputCount(); ++i)
        same(a->GetInputResource(i), b->GetInputResource(i));
    for (u32 i = 0; i < a->GetOutputCount(); ++i)
        same(a->GetOutputResource(i), b->GetOutputResource(i));
    ASSERT_EQ(a->GetCodeBlockCount(), b->GetCodeBlockCount()) << kWhere;
    for (u32 i = 0; i < a->GetCodeBlockCount(); ++i) {
        const EnMaterialCodeBlock* x = a->GetCodeBlockAt(i);
        const EnMaterialCodeBlock* y = b->GetCodeBlockAt(i);
        EXPECT_TRUE(x->GetLanguage() == y->GetLanguage() && x->GetPlatform() == y->GetPlatform() &&
                    x->GetTarget() == y->GetTarget())
            << kWhere;
        EXPECT_EQ(WriteText(x->GetText()), WriteText(y->GetText())) << kWhere;
    }
}

class EnShadowWriteFragmentsTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

const char WRITE_DESCRIPTION[] = "\n    This fragment writes projected depth to all color component outputs.\n    ";
const char MOMENTS[] = "\n    float Depth = WorldPosProjected.z / WorldPosProjected.w;\n            \n"
                       "    OutputColor.x = Depth;\n    OutputColor.y = Depth * Depth;\n    OutputColor.zw = 1.0;\n    ";
} // namespace

TEST_F(EnShadowWriteFragmentsTest, TheThreeLibrariesHoldTheirFormsInOrder)
{
    EnPointer<EnMaterialNodeLibrary> spPoint(CreatePointShadowWriteLibrary());
    EnPointer<EnMaterialNodeLibrary> spSpot(CreateSpotShadowWriteLibrary());
    EnPointer<EnMaterialNodeLibrary> spDir(CreateDirectionalShadowWriteLibrary());
    const struct
    {
        EnMaterialNodeLibrary* pkLibrary;
        u16 uVersion;
        std::vector<const char*> kNames;
    } LIBRARIES[] = {
        {spPoint, 2, {"WriteDepthToColor", "TeeFloat4"}},
        {spSpot, 3, {"WriteDepthToColor", "WriteVSMDepthToColor", "TeeFloat4"}},
        {spDir, 3, {"WriteDepthToColor", "WriteVSMDepthToColor", "TeeFloat4"}},
    };
    for (const auto& l : LIBRARIES) {
        EXPECT_EQ(l.pkLibrary->GetVersion(), l.uVersion);
        ASSERT_EQ(l.pkLibrary->GetNodeCount(), l.kNames.size());
        for (u32 i = 0; i < l.kNames.size(); ++i) {
            const EnMaterialFragmentNode* pk = WriteFragment(l.pkLibrary->GetNodeAt(i));
            ASSERT_NE(pk, nullptr);
            EXPECT_STREQ(pk->GetName(), l.kNames[i]);
            EXPECT_STREQ(pk->GetType(), i + 1 == l.kNames.size() ? "Vertex/Pixel" : "Pixel");
            if (i + 1 < l.kNames.size()) {
                EXPECT_EQ(WriteText(pk->GetDescription()), WRITE_DESCRIPTION) << l.kNames[i];
            }
        }
    }

    const EnMaterialFragmentNode* pkPointWrite = WriteFragment(spPoint->GetNodeAt(0));
    EXPECT_EQ(WriteText(pkPointWrite->GetCodeBlockAt(0)->GetText()),
              "\n    float Depth = dot(WorldViewVector, WorldViewVector);\n    OutputColor.x = sqrt(Depth);\n"
              "    OutputColor.yzw = 1.0f;\n    ");
    EXPECT_EQ(WriteText(pkPointWrite->GetCodeBlockAt(1)->GetText()), "\n        OutputColor.xyzw = 1.0f;\n    ");
    EXPECT_STREQ(pkPointWrite->GetCodeBlockAt(0)->GetPlatform(), "D3D10/DX9/Xenon");
    EXPECT_STREQ(pkPointWrite->GetCodeBlockAt(1)->GetTarget(), "ps_2_0/ps_4_0");

    // The spot form opens with a line of eight blanks and ends its first statement with four; its PS3 text opens
    // with seven.
    const EnMaterialFragmentNode* pkSpotWrite = WriteFragment(spSpot->GetNodeAt(0));
    const std::string kSpot = WriteText(pkSpotWrite->GetCodeBlockAt(0)->GetText());
    const std::string kSpotHead = "\n        \n    float Depth = WorldPosProjected.z / WorldPosProjected.w;    \n";
    EXPECT_EQ(kSpot.substr(0, kSpotHead.size()), kSpotHead);
    EXPECT_NE(kSpot.find("\n    Depth += ConstDepthBias;\n    Depth += SlopeDepthBias * (abs(ddx(Depth)) + "
                         "abs(ddy(Depth)));\n"),
              std::string::npos);
    const std::string kSpotTail = "\n    OutputColor.x = Depth;\n    OutputColor.yzw = 1.0f;\n    ";
    EXPECT_EQ(kSpot.substr(kSpot.size() - kSpotTail.size()), kSpotTail);
    EXPECT_EQ(WriteText(pkSpotWrite->GetCodeBlockAt(1)->GetText()), "\n       \n        OutputColor.xyzw = 1.0f;\n    ");
    EXPECT_STREQ(pkSpotWrite->GetCodeBlockAt(1)->GetTarget(), "ps_3_0");
    ASSERT_EQ(pkSpotWrite->GetInputCount(), 3u);

    const EnMaterialFragmentNode* pkDirWrite = WriteFragment(spDir->GetNodeAt(0));
    ASSERT_EQ(pkDirWrite->GetInputCount(), 4u);
    EXPECT_STREQ(pkDirWrite->GetInputResource(1)->GetVariable(), "WorldViewVector");
    EXPECT_EQ(WriteText(pkDirWrite->GetCodeBlockAt(0)->GetText()).substr(0, 62),
              "\n    float Depth = WorldPosProjected.z / WorldPosProjected.w;\n");

    // Moments: a line of twelve blanks after the division; the spot PS3 text rescales first.
    const EnMaterialFragmentNode* pkSpotVSM = WriteFragment(spSpot->GetNodeAt(1));
    EXPECT_EQ(WriteText(pkSpotVSM->GetCodeBlockAt(0)->GetText()), MOMENTS);
    EXPECT_NE(WriteText(pkSpotVSM->GetCodeBlockAt(1)->GetText())
                  .find("\n    // Rescale Depth from (-1.0)-(1.0) to (0.0)-(1.0)\n    Depth = (Depth * 0.5) + 0.5;\n"),
              std::string::npos);
    const EnMaterialFragmentNode* pkDirVSM = WriteFragment(spDir->GetNodeAt(1));
    ASSERT_EQ(pkDirVSM->GetCodeBlockCount(), 1u);
    EXPECT_STREQ(pkDirVSM->GetCodeBlockAt(0)->GetPlatform(), "D3D10/DX9/Xenon/PS3");
    EXPECT_EQ(WriteText(pkDirVSM->GetCodeBlockAt(0)->GetText()), MOMENTS);

    // "TeeFloat4": four blanks (with the trailing blank) in the point and directional libraries, six in the spot one.
    const EnMaterialFragmentNode* pkTee4 = WriteFragment(spPoint->GetNodeAt(1));
    EXPECT_EQ(WriteText(pkTee4->GetDescription()), "\n    This fragment splits and passes through a single float4 input into "
                                              "two \n    float4 outputs.\n    ");
    EXPECT_EQ(WriteText(pkTee4->GetCodeBlockAt(0)->GetText()), "\n    Output1 = Input;\n    Output2 = Input;\n    ");
    ExpectSameNode(pkTee4, spDir->GetNodeAt(2), "directional TeeFloat4");
    const EnMaterialFragmentNode* pkTee6 = WriteFragment(spSpot->GetNodeAt(2));
    EXPECT_EQ(WriteText(pkTee6->GetDescription()), "\n      This fragment splits and passes through a single float4 input "
                                              "into two\n      float4 outputs.\n    ");
    EXPECT_EQ(WriteText(pkTee6->GetCodeBlockAt(0)->GetText()), "\n      Output1 = Input;\n      Output2 = Input;\n    ");
}

namespace
{
// The fragment alone in a DX9 pixel program: every input fed by a uniform "g_" + variable, its colour the program's.
std::string WriteProgram(const EnMaterialNode* pkLibraryNode)
{
    const EnFixedString kNone;
    EnPtrArray<const char> kTargets;
    kTargets.Add("ps_2_0");
    EnPointer<EnMaterialNodeGraph> spGraph(new EnMaterialNodeGraph(EnFixedString("DX9"), EnFixedString("hlsl"), &kTargets));
    auto* pkUniforms = new EnMaterialResourceProducerNode(EnFixedString("Uniforms"), EnFixedString("Uniform"));
    auto* pkOutputs = new EnMaterialResourceConsumerNode(EnFixedString("Outputs"), EnFixedString("Pixel"));
    EnMaterialNode* pkNode = pkLibraryNode->Clone();
    spGraph->AddNode(pkUniforms);
    spGraph->AddNode(pkNode);
    spGraph->AddNode(pkOutputs);
    for (u32 i = 0; i < pkNode->GetInputCount(); ++i) {
        EnMaterialResource* pkIn = pkNode->GetInputResource(i);
        spGraph->Connect(pkUniforms->AddOutputResource(
                             pkIn->GetType(), kNone, kNone,
                             EnFixedString((std::string("g_") + WriteText(pkIn->GetVariable())).c_str())),
                         pkIn);
    }
    spGraph->Connect(pkNode->GetOutputResource(0), pkOutputs->AddInputResource(EnFixedString("float4"),
                                                                                EnFixedString("Color"), kNone,
                                                                                EnFixedString("Color")));
    EnString kText;
    EnRefArray<EnMaterialResource> kUniforms;
    return spGraph->Evaluate(kText, "Write", 1, kUniforms) ? WriteText(kText.GetText()) : std::string();
}
} // namespace

TEST_F(EnShadowWriteFragmentsTest, TheDirect3DBlocksPassTheGate)
{
    for (EnMaterialNodeLibrary* pkRaw :
         {CreatePointShadowWriteLibrary(), CreateSpotShadowWriteLibrary(), CreateDirectionalShadowWriteLibrary()}) {
        EnPointer<EnMaterialNodeLibrary> spLibrary(pkRaw);
        for (u32 n = 0; n < spLibrary->GetNodeCount(); ++n) {
            const std::string kText = WriteProgram(spLibrary->GetNodeAt(n));
            ASSERT_FALSE(kText.empty()) << spLibrary->GetNodeAt(n)->GetName();
            EnShaderCompiler::Result kResult;
            EXPECT_TRUE(ZrShaderGate(kText.c_str(), 1, kResult)) << spLibrary->GetNodeAt(n)->GetName() << "\n"
                                                                  << kResult.m_kLog;
        }
    }
}

// The writes computed on the OpenGL device, their inputs set as uniforms: the distance of a point light's caster,
// z / w unbiased for the spot and directional forms, and the variance moments.
TEST_F(EnShadowWriteFragmentsTest, TheWritesComputeOnTheOpenGLDevice)
{
    ZrShaderRun kRun;
    if (!kRun.Open()) {
        if (kRun.NoContext())
            GTEST_SKIP() << "no OpenGL context: " << kRun.Why();
        FAIL() << kRun.Why();
    }
    enum ELibrary { POINT, SPOT, DIRECTIONAL };
    const struct
    {
        ELibrary eLibrary;
        u32 uNode;
        std::vector<ZrShaderRun::Uniform> kUniforms;
        float afExpected[4];
    } CASES[] = {
        {POINT, 0, {{"g_WorldViewVector", {3, 0, 4, 0}}}, {5, 1, 1, 1}},
        {POINT, 0, {{"g_WorldViewVector", {0, -5, 0, 0}}}, {5, 1, 1, 1}},
        {SPOT, 0, {{"g_WorldPosProjected", {0, 0, 1, 2}}}, {0.5f, 1, 1, 1}},
        {SPOT, 0, {{"g_WorldPosProjected", {0, 0, 1, 2}}, {"g_ConstDepthBias", {0.125f, 0, 0, 0}}}, {0.625f, 1, 1, 1}},
        {SPOT, 1, {{"g_WorldPosProjected", {0, 0, 1, 2}}}, {0.5f, 0.25f, 1, 1}},
        {DIRECTIONAL, 0, {{"g_WorldPosProjected", {0, 0, 3, 4}}, {"g_WorldViewVector", {1, 0, 0, 0}}}, {0.75f, 1, 1, 1}},
        {DIRECTIONAL, 1, {{"g_WorldPosProjected", {0, 0, 1, 2}}, {"g_WorldViewVector", {1, 0, 0, 0}}},
         {0.5f, 0.25f, 1, 1}},
    };
    const char* const VERTEX = "float4 Main(float4 Pos : POSITION) : POSITION { return Pos; }\n";
    for (const auto& c : CASES) {
        EnPointer<EnMaterialNodeLibrary> spLibrary(c.eLibrary == POINT  ? CreatePointShadowWriteLibrary()
                                                   : c.eLibrary == SPOT ? CreateSpotShadowWriteLibrary()
                                                                        : CreateDirectionalShadowWriteLibrary());
        const EnMaterialNode* pkNode = spLibrary->GetNodeAt(c.uNode);
        const std::string kWhere = std::to_string(c.eLibrary) + " " + WriteText(pkNode->GetName());
        const std::string kText = WriteProgram(pkNode) + "\nfloat4 Run(float4 Unread : TEXCOORD0) : COLOR0\n{\n"
                                                         "    Input In;\n    return Main(In).Color;\n}\n";
        float afOut[4] = {};
        ASSERT_TRUE(kRun.Run(VERTEX, "Main", kText, "Run", afOut, c.kUniforms)) << kWhere << "\n"
                                                                                << kRun.Why() << "\n"
                                                                                << kText;
        for (u32 i = 0; i < 4; ++i)
            EXPECT_EQ(afOut[i], c.afExpected[i]) << kWhere << " component " << i;
    }
}

TEST_F(EnShadowWriteFragmentsTest, TheBlurLibrarySharesTheStandardGeneratorsByteForByte)
{
    EnPointer<EnMaterialNodeLibrary> spBlur(EnVSMBlurMaterial::CreateNodeLibrary());
    EnPointer<EnMaterialNodeLibrary> spStandard(EnStandardMaterial::CreateNodeLibrary());
    EnPointer<EnMaterialNodeLibrary> spPoint(CreatePointShadowWriteLibrary());
    ASSERT_EQ(spBlur->GetNodeCount(), 44u);
    for (const char* pcName :
         {"TransformPosition", "TexTransformApply", "NormalizeFloat4", "NormalizeFloat2", "FloatToFloat3",
          "FloatToFloat4", "CalculateViewVector", "ProjectTextureCoordinates", "LerpFloat2", "LerpFloat",
          "NormalizeFloat3", "MultiplyAddFloat3", "Float4ToFloat", "Float3ToFloat"})
        ExpectSameNode(spBlur->GetFragmentNode(EnFixedString(pcName), false),
                       spStandard->GetFragmentNode(EnFixedString(pcName), false), pcName);
    ExpectSameNode(spBlur->GetFragmentNode(EnFixedString("TeeFloat4"), false), spPoint->GetNodeAt(1), "TeeFloat4");
    // A name in both libraries that neither shares stays the blur library's own: float4 blend weights there.
    const EnMaterialNode* pkBlurSkin = spBlur->GetFragmentNode(EnFixedString("TransformSkinnedPosition"), false);
    const EnMaterialNode* pkSkin = spStandard->GetFragmentNode(EnFixedString("TransformSkinnedPosition"), false);
    EXPECT_STREQ(pkBlurSkin->GetInputResource(2)->GetType(), "float4");
    EXPECT_STREQ(pkSkin->GetInputResource(2)->GetType(), "float3");
}
