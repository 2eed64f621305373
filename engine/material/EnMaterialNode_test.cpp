// EnMaterialNode tests: type narrowing of links, lookups by name and variable, copies and the graph's lifetime.
#include "engine/material/EnMaterialNode.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
class EnMaterialNodeTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

// Counts its own destructions, so that a test sees which nodes a graph takes with it.
class CountedNode : public EnMaterialNode
{
public:
    explicit CountedNode(u32& uDestroyed) : m_puDestroyed(&uDestroyed) {}
    ~CountedNode() override { ++*m_puDestroyed; }

private:
    u32* m_puDestroyed;
};

EnMaterialResource* Output(EnMaterialNode* pkNode, const char* pcType, const char* pcVariable)
{
    return pkNode->AddOutputResource(pcType, nullptr, nullptr, pcVariable);
}

EnMaterialResource* Input(EnMaterialNode* pkNode, const char* pcType, const char* pcVariable)
{
    return pkNode->AddInputResource(pcType, nullptr, nullptr, pcVariable);
}
} // namespace

TEST_F(EnMaterialNodeTest, LinksAcceptOnlyTheSameTypeOrANarrowing)
{
    struct Row
    {
        const char* pcOutput;
        const char* pcInput;
        bool bConnects;
    };
    const Row ROWS[] = {
        {"float4", "float3", true},    {"float4", "float", true},    {"float3", "float2", true},
        {"float2", "float", true},     {"float3", "float4", false},  {"float", "float2", false},
        {"float4x4", "float4", false}, {"float4", "float4x4", false}, {"float4x4", "float4x4", true},
        {"Float4", "float3", false},
    };
    for (const Row& r : ROWS) {
        EnPointer<EnMaterialNodeGraph> spGraph(new EnMaterialNodeGraph("DX9", "hlsl"));
        EnMaterialNode* pkA = new EnMaterialNode;
        EnMaterialNode* pkB = new EnMaterialNode;
        spGraph->AddNode(pkA);
        spGraph->AddNode(pkB);
        EnMaterialResource* pkOut = Output(pkA, r.pcOutput, "Out");
        EnMaterialResource* pkIn = Input(pkB, r.pcInput, "In");
        EXPECT_EQ(spGraph->Connect(pkOut, pkIn), r.bConnects) << r.pcOutput << " -> " << r.pcInput;
        EXPECT_EQ(spGraph->GetLinkCount(), r.bConnects ? 1u : 0u);
        if (r.bConnects) {
            EXPECT_EQ(spGraph->GetLinkAt(0)->GetOutputNode(), pkA);
            EXPECT_EQ(spGraph->GetLinkAt(0)->GetInputNode(), pkB);
        }
    }

    // A resource no node of the graph holds, and a link without resources, are refused.
    EnPointer<EnMaterialNodeGraph> spGraph(new EnMaterialNodeGraph("DX9", "hlsl"));
    EnPointer<EnMaterialResource> spLoose(new EnMaterialResource);
    EnMaterialNode* pkA = new EnMaterialNode;
    spGraph->AddNode(pkA);
    EXPECT_FALSE(spGraph->Connect(Output(pkA, "float", "x"), spLoose));
    EXPECT_FALSE(spGraph->AddLink(new EnMaterialResourceLink(nullptr, pkA, nullptr, pkA)));
    EXPECT_FALSE(spGraph->AddLink(nullptr));
    EXPECT_EQ(spGraph->GetNodeOwningResource(spLoose), nullptr);
}

TEST_F(EnMaterialNodeTest, LookupsByNameAndVariable)
{
    EnPointer<EnMaterialNodeLibrary> spLibrary(new EnMaterialNodeLibrary(4));
    EnMaterialFragmentNode* pkFirst = new EnMaterialFragmentNode;
    pkFirst->SetName("TransformNormal");
    EnMaterialFragmentNode* pkSecond = new EnMaterialFragmentNode;
    pkSecond->SetName("TransformNormal");
    spLibrary->AddNode(pkFirst);
    spLibrary->AddNode(pkSecond);
    EXPECT_EQ(spLibrary->GetFragmentNode("TransformNormal", false), pkFirst);
    for (bool bCopy : {false, true}) {
        EXPECT_EQ(spLibrary->GetFragmentNode("Missing", bCopy), nullptr) << bCopy;
        EXPECT_EQ(spLibrary->GetFragmentNode(EnFixedString(), bCopy), nullptr) << bCopy;
    }
    EnPointer<EnMaterialNode> spCopy(spLibrary->GetFragmentNode("TransformNormal", true));
    ASSERT_NE(spCopy.Get(), nullptr);
    EXPECT_NE(spCopy.Get(), pkFirst);
    EXPECT_EQ(spCopy->GetRTTI(), &EnMaterialFragmentNode::ms_RTTI);

    EnMaterialResource* pkThere = Output(pkFirst, "float3", "Normal");
    EXPECT_EQ(pkFirst->AddOutputResource("float4", "Position", nullptr, "Normal"), pkThere);
    EXPECT_EQ(pkFirst->GetOutputCount(), 1u);
    EnMaterialResource* pkInput = Input(pkFirst, "float3", "Normal");
    EXPECT_EQ(pkFirst->GetInputResourceByVariableName("Normal"), pkInput);
    EXPECT_EQ(pkFirst->GetInputResourceByVariableName("Other"), nullptr);
    EnMaterialResource* pkConstant = pkFirst->AddOutputConstant("float3", "(0.0, 0.0, 0.0)");
    EXPECT_EQ(pkConstant->GetSource(), u32(EnMaterialResource::SOURCE_CONSTANT));
    EXPECT_TRUE(pkConstant->GetVariable().IsNull());
    EXPECT_TRUE(pkFirst->ContainsResource(pkConstant));
    EXPECT_FALSE(pkFirst->ContainsInputResource(pkConstant));
}

TEST_F(EnMaterialNodeTest, CopiesShareBlocksAndCloneResources)
{
    EnPointer<EnMaterialFragmentNode> spNode(new EnMaterialFragmentNode);
    spNode->SetType("Vertex/Pixel");
    spNode->SetName("SplitRGBA");
    spNode->SetDescription("Splits a colour.");
    EnMaterialResource* pkIn = Input(spNode, "float4", "Color");
    pkIn->SetDefaultValue("(0.0, 0.0, 0.0, 1.0)");
    pkIn->SetCount(2);
    EnMaterialCodeBlock* pkBlock = new EnMaterialCodeBlock;
    pkBlock->SetLanguage("hlsl/Cg");
    pkBlock->SetText("Alpha = Color.a;");
    spNode->AddCodeBlock(pkBlock);

    EnPointer<EnMaterialNode> spClone(spNode->Clone());
    auto* pkClone = static_cast<EnMaterialFragmentNode*>(spClone.Get());
    EXPECT_EQ(pkClone->GetName(), spNode->GetName());
    EXPECT_EQ(pkClone->GetType(), spNode->GetType());
    EXPECT_STREQ(pkClone->GetDescription(), "Splits a colour.");
    ASSERT_EQ(pkClone->GetCodeBlockCount(), 1u);
    EXPECT_EQ(pkClone->GetCodeBlockAt(0), pkBlock);
    ASSERT_EQ(pkClone->GetInputCount(), 1u);
    EnMaterialResource* pkCopied = pkClone->GetInputResource(0);
    EXPECT_NE(pkCopied, pkIn);
    EXPECT_EQ(pkCopied->GetDefaultValue(), pkIn->GetDefaultValue());
    EXPECT_EQ(pkCopied->GetCount(), 2u);
    EXPECT_STREQ(pkBlock->GetText(), "Alpha = Color.a;");

    EnPointer<EnMaterialResourceProducerNode> spProducer(new EnMaterialResourceProducerNode("Input", "Vertex"));
    EnPointer<EnMaterialNode> spPlain(spProducer->Clone());
    EXPECT_EQ(spPlain->GetRTTI(), &EnMaterialNode::ms_RTTI);
    EXPECT_EQ(spPlain->GetName(), spProducer->GetName());
}

TEST_F(EnMaterialNodeTest, DestroyingAGraphTakesNodesHeldOnlyByLinks)
{
    u32 uDestroyed = 0;
    EnPointer<EnMaterialNode> spKept(new CountedNode(uDestroyed));
    {
        EnPointer<EnMaterialNodeGraph> spGraph(new EnMaterialNodeGraph("DX9", "hlsl"));
        EnMaterialNode* pkLinkedOnly = new CountedNode(uDestroyed);
        spGraph->AddNode(pkLinkedOnly);
        spGraph->AddNode(spKept);
        EXPECT_TRUE(spGraph->Connect(Output(pkLinkedOnly, "float4", "a"), Input(spKept, "float3", "b")));
        // Emptying the node array leaves the node to the link alone.
        EnPointer<EnMaterialResourceLink> spLink(spGraph->GetLinkAt(0));
        spGraph->Reset();
        EXPECT_EQ(uDestroyed, 0u);
        spGraph->AddLink(spLink);
        spLink = nullptr;
        EXPECT_EQ(uDestroyed, 0u);
    }
    EXPECT_EQ(uDestroyed, 1u);
    spKept = nullptr;
    EXPECT_EQ(uDestroyed, 2u);
}

TEST_F(EnMaterialNodeTest, CodeBlocksFollowTheOrderOfAcceptedTargets)
{
    EnPointer<EnMaterialFragmentNode> spNode(new EnMaterialFragmentNode);
    const char* const BLOCKS[][3] = {{"hlsl/Cg", "D3D10/DX9", "vs_1_1/ps_2_0"}, {"HLSL", "dx9", "ps_3_0"}};
    for (const auto& k : BLOCKS) {
        EnMaterialCodeBlock* pk = new EnMaterialCodeBlock;
        pk->SetLanguage(k[0]);
        pk->SetPlatform(k[1]);
        pk->SetTarget(k[2]);
        spNode->AddCodeBlock(pk);
    }
    EnPtrArray<const char> kTargets;
    kTargets.Add("ps_3_0");
    kTargets.Add("ps_2_0");
    EXPECT_EQ(spNode->GetCodeBlock("hlsl", "DX9", &kTargets), spNode->GetCodeBlockAt(1));
    EnPtrArray<const char> kOlder;
    kOlder.Add("PS_2_0");
    EXPECT_EQ(spNode->GetCodeBlock("hlsl", "DX9", &kOlder), spNode->GetCodeBlockAt(0));
    EXPECT_EQ(spNode->GetCodeBlock("", "DX9", &kTargets), nullptr);
    EXPECT_EQ(spNode->GetCodeBlock("hlsl", "Xenon", &kTargets), nullptr);
    EXPECT_EQ(spNode->GetCodeBlock("hlsl", "DX9", nullptr), nullptr);
}

TEST_F(EnMaterialNodeTest, LookupsByNameAndByLinkOrder)
{
    EnPointer<EnMaterialNodeGraph> spGraph(new EnMaterialNodeGraph("DX9", "hlsl"));
    EnMaterialNode* apk[3];
    for (EnMaterialNode*& pk : apk) {
        pk = new EnMaterialNode;
        pk->SetName("Light");
        spGraph->AddNode(pk);
    }
    apk[1]->SetName("Fog");
    EXPECT_EQ(spGraph->GetNodeByName("Light", 0), apk[0]);
    EXPECT_EQ(spGraph->GetNodeByName("Light", 1), apk[2]);
    EXPECT_EQ(spGraph->GetNodeByName("Light", 2), nullptr);
    EXPECT_EQ(spGraph->GetNodeByName("Fog"), apk[1]);
    EXPECT_EQ(spGraph->GetNodeByName("Sky"), nullptr);

    EnMaterialResource* pkOut = Output(apk[0], "float4", "Color");
    EnMaterialResource* pkIn1 = Input(apk[1], "float4", "A");
    EnMaterialResource* pkIn2 = Input(apk[2], "float3", "B");
    ASSERT_TRUE(spGraph->Connect(pkOut, pkIn1));
    ASSERT_TRUE(spGraph->Connect(pkOut, pkIn2));
    ASSERT_TRUE(spGraph->Connect(pkOut, pkIn1));
    EXPECT_EQ(spGraph->GetLinkFromOutput(pkOut, 1), spGraph->GetLinkAt(1));
    EXPECT_EQ(spGraph->GetLinkFromOutput(pkOut, 3), nullptr);
    EXPECT_EQ(spGraph->GetLinkToInput(pkIn1, 1), spGraph->GetLinkAt(2));
    EXPECT_EQ(spGraph->GetLinkToInput(pkIn2, 1), nullptr);

    spGraph->GetLinkAt(0)->SetVariable("kept");
    spGraph->SetVariableOfInputLinks(pkIn1, "In.A", false);
    EXPECT_STREQ(spGraph->GetLinkAt(0)->GetVariable(), "kept");
    EXPECT_STREQ(spGraph->GetLinkAt(2)->GetVariable(), "In.A");
    EXPECT_TRUE(spGraph->GetLinkAt(1)->GetVariable().IsNull());
    spGraph->SetVariableOfOutputLinks(pkOut, "Out.Color", true);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_STREQ(spGraph->GetLinkAt(i)->GetVariable(), "Out.Color");
    EXPECT_STREQ(spGraph->GetResourceVariable(pkIn2, true).GetText(), "Out.Color");
}

// Each connect-by-name form adds nothing when a name, a node or a resource is missing.
TEST_F(EnMaterialNodeTest, ConnectByNameFormsNeedBothSides)
{
    EnPointer<EnMaterialNodeGraph> spGraph(new EnMaterialNodeGraph("DX9", "hlsl"));
    EnMaterialNode* pkA = new EnMaterialNode;
    EnMaterialNode* pkB = new EnMaterialNode;
    spGraph->AddNode(pkA);
    spGraph->AddNode(pkB);
    EnMaterialResource* pkOut = Output(pkA, "float4", "Color");
    EnMaterialResource* pkIn = Input(pkB, "float4", "Tint");
    EnPointer<EnMaterialNode> spOutside(new EnMaterialNode);
    EnMaterialResource* pkStray = Output(spOutside, "float4", "Stray");

    EXPECT_FALSE(spGraph->ConnectByNames("Colour", pkA, "Tint", pkB));
    EXPECT_FALSE(spGraph->ConnectByNames("Color", pkA, "Tin", pkB));
    EXPECT_FALSE(spGraph->ConnectByNames("Color", nullptr, "Tint", pkB));
    EXPECT_FALSE(spGraph->ConnectByNames("Color", pkA, "Tint", nullptr));
    EXPECT_FALSE(spGraph->ConnectByName(nullptr, "Tint", pkB));
    EXPECT_FALSE(spGraph->ConnectByName(pkOut, "Missing", pkB));
    EXPECT_FALSE(spGraph->ConnectByName(pkStray, "Tint", pkB)); // no node of the graph holds it
    EXPECT_FALSE(spGraph->ConnectByName(pkOut, "Tint", nullptr));
    EXPECT_FALSE(spGraph->ConnectOutputByName("Missing", pkA, pkIn));
    EXPECT_FALSE(spGraph->ConnectOutputByName("Color", pkA, nullptr));
    EXPECT_FALSE(spGraph->ConnectOutputByName("Color", nullptr, pkIn));
    EXPECT_FALSE(spGraph->ConnectOutputByName("Color", pkA, Input(spOutside, "float4", "Elsewhere")));
    EXPECT_EQ(spGraph->GetLinkCount(), 0u);

    EXPECT_TRUE(spGraph->ConnectByNames("Color", pkA, "Tint", pkB));
    EXPECT_TRUE(spGraph->ConnectByName(pkOut, "Tint", pkB));
    EXPECT_TRUE(spGraph->ConnectOutputByName("Color", pkA, pkIn));
    ASSERT_EQ(spGraph->GetLinkCount(), 3u);
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(spGraph->GetLinkAt(i)->GetOutputNode(), pkA);
        EXPECT_EQ(spGraph->GetLinkAt(i)->GetInputNode(), pkB);
    }
}

TEST_F(EnMaterialNodeTest, ProducerCloneIsAPlainNodeAndSemanticTables)
{
    EnPointer<EnMaterialResourceProducerNode> spProducer(new EnMaterialResourceProducerNode("Uniforms", "Uniform"));
    Output(spProducer, "float4", "g_Color");
    EnPointer<EnMaterialNode> spClone(spProducer->Clone());
    EXPECT_EQ(spClone->GetRTTI(), &EnMaterialNode::ms_RTTI);
    EXPECT_STREQ(spClone->GetName(), "Uniforms");
    EXPECT_EQ(spClone->GetOutputCount(), 1u);

    EnPointer<EnMaterialNodeGraph> spGraph(new EnMaterialNodeGraph("DX9", "hlsl"));
    struct Row
    {
        const char* pcSemantic;
        const char* pcHLSL;
        u32 uCode;
    };
    const Row ROWS[] = {{"Position", "POSITION", 0}, {"BlendIndices", "BLENDINDICES", 2}, {"TexCoord", "TEXCOORD", 5},
                        {"Tangent", "TANGENT", 6},   {"Color", "COLOR", 10},               {"Sample", "SAMPLE", 13},
                        {"texcoord", "TEXCOORD", 6}, {"WorldPos", "TEXCOORD", 6},          {nullptr, "TEXCOORD", 6}};
    for (const Row& r : ROWS) {
        EXPECT_STREQ(spGraph->GetHLSLSemantic(r.pcSemantic), r.pcHLSL);
        EXPECT_EQ(spGraph->GetSemanticIndex(r.pcSemantic), r.uCode);
    }
    EXPECT_EQ(spGraph->GetLastSemanticIndex(), 13u);
}
