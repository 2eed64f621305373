// EnVSMBlurMaterial tests: the node library it builds from the fragment texts: version, order, resources with their
// defaults and counts, the two blur axes through the node model and the skinning fragment's two code blocks.
#include "engine/material/EnVSMBlurMaterial.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class EnVSMBlurMaterialTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

EnMaterialFragmentNode* AsBlurFragment(EnMaterialNode* pk)
{
    return pk && pk->GetRTTI() == &EnMaterialFragmentNode::ms_RTTI ? static_cast<EnMaterialFragmentNode*>(pk) : nullptr;
}

// Null handles read as empty texts, as the fragment texts write them.
std::string BlurText(const char* pc)
{
    return pc ? pc : "";
}

void ExpectBlurResource(const EnMaterialResource* pk, const EnFragmentResourceText& k, const char* pcWhere)
{
    ASSERT_NE(pk, nullptr) << pcWhere;
    EXPECT_EQ(BlurText(pk->GetType()), BlurText(k.m_pcType)) << pcWhere;
    EXPECT_EQ(BlurText(pk->GetVariable()), BlurText(k.m_pcVariable)) << pcWhere;
    EXPECT_EQ(BlurText(pk->GetSemantic()), BlurText(k.m_pcSemantic)) << pcWhere;
    EXPECT_EQ(BlurText(pk->GetLabel()), BlurText(k.m_pcLabel)) << pcWhere;
    EXPECT_EQ(BlurText(pk->GetDefaultValue()), BlurText(k.m_pcDefault)) << pcWhere;
    EXPECT_EQ(pk->GetCount(), k.m_uCount) << pcWhere;
}
} // namespace

TEST_F(EnVSMBlurMaterialTest, LibraryHoldsTheOwnFragmentsInOrder)
{
    EnPointer<EnMaterialNodeLibrary> spLibrary(EnVSMBlurMaterial::CreateNodeLibrary());
    ASSERT_NE(spLibrary.Get(), nullptr);
    EXPECT_EQ(spLibrary->GetVersion(), 2);
    ASSERT_EQ(spLibrary->GetNodeCount(), EnVSMBlurFragments::NODE_COUNT);
    for (u32 i = 0; i < EnVSMBlurFragments::NODE_COUNT; ++i) {
        const char* pcName = EnVSMBlurFragments::GetNodeName(i);
        // The shared places hold the standard library's nodes (compared in the standard library's tests).
        EXPECT_STREQ(spLibrary->GetNodeAt(i)->GetName(), pcName);
        if (EnVSMBlurFragments::IsShared(i))
            continue;
        const EnFragmentText& kText = *EnVSMBlurFragments::Find(pcName);
        auto* pkNode = AsBlurFragment(spLibrary->GetNodeAt(i));
        ASSERT_NE(pkNode, nullptr) << pcName;
        EXPECT_STREQ(pkNode->GetName(), pcName);
        EXPECT_EQ(spLibrary->GetFragmentNode(pcName, false), pkNode);
        EXPECT_STREQ(pkNode->GetType(), kText.m_pcNodeType) << pcName;
        EXPECT_STREQ(pkNode->GetDescription(), kText.m_pcDescription) << pcName;
        ASSERT_EQ(pkNode->GetInputCount(), kText.m_uInputs) << pcName;
        ASSERT_EQ(pkNode->GetOutputCount(), kText.m_uOutputs) << pcName;
        for (u32 r = 0; r < kText.m_uInputs; ++r)
            ExpectBlurResource(pkNode->GetInputResource(r), kText.m_akInputs[r], pcName);
        for (u32 r = 0; r < kText.m_uOutputs; ++r)
            ExpectBlurResource(pkNode->GetOutputResource(r), kText.m_akOutputs[r], pcName);
        ASSERT_EQ(pkNode->GetCodeBlockCount(), kText.m_uCode) << pcName;
        for (u32 c = 0; c < kText.m_uCode; ++c) {
            const EnMaterialCodeBlock* pkBlock = pkNode->GetCodeBlockAt(c);
            EXPECT_STREQ(pkBlock->GetLanguage(), kText.m_akCode[c].m_pcLanguage) << pcName;
            EXPECT_STREQ(pkBlock->GetPlatform(), kText.m_akCode[c].m_pcPlatforms) << pcName;
            EXPECT_STREQ(pkBlock->GetTarget(), kText.m_akCode[c].m_pcTargets) << pcName;
            EXPECT_STREQ(pkBlock->GetText(), kText.m_akCode[c].m_pcText) << pcName;
        }
    }
    // Each call builds a library of its own.
    EnPointer<EnMaterialNodeLibrary> spOther(EnVSMBlurMaterial::CreateNodeLibrary());
    EXPECT_NE(spOther->GetNodeAt(0), spLibrary->GetNodeAt(0));
}

TEST_F(EnVSMBlurMaterialTest, BlurNodesShareResourcesAndDifferInTheAxis)
{
    EnPointer<EnMaterialNodeLibrary> spLibrary(EnVSMBlurMaterial::CreateNodeLibrary());
    EnPointer<EnMaterialNode> spHorz(spLibrary->GetFragmentNode("HorzBlurSample", true));
    EnPointer<EnMaterialNode> spVert(spLibrary->GetFragmentNode("VertBlurSample", true));
    auto* pkHorz = AsBlurFragment(spHorz);
    auto* pkVert = AsBlurFragment(spVert);
    ASSERT_TRUE(pkHorz && pkVert);
    ASSERT_EQ(pkHorz->GetInputCount(), 5u);
    ASSERT_EQ(pkHorz->GetInputCount(), pkVert->GetInputCount());
    ASSERT_EQ(pkHorz->GetOutputCount(), pkVert->GetOutputCount());
    // Interned texts: equal resources hold the same handles.
    for (u32 i = 0; i < pkHorz->GetInputCount(); ++i) {
        const EnMaterialResource* a = pkHorz->GetInputResource(i);
        const EnMaterialResource* b = pkVert->GetInputResource(i);
        EXPECT_TRUE(a->GetType() == b->GetType() && a->GetVariable() == b->GetVariable() &&
                    a->GetSemantic() == b->GetSemantic() && a->GetDefaultValue() == b->GetDefaultValue())
            << i;
    }
    EXPECT_STREQ(pkHorz->GetInputResource(2)->GetDefaultValue(), "(false)");

    EnPtrArray<const char> kTargets;
    kTargets.Add("ps_4_0");
    const EnMaterialCodeBlock* pkHorzCode = pkHorz->GetCodeBlock("hlsl/Cg", "DX9", &kTargets);
    const EnMaterialCodeBlock* pkVertCode = pkVert->GetCodeBlock("hlsl/Cg", "DX9", &kTargets);
    ASSERT_TRUE(pkHorzCode && pkVertCode);
    std::string kText = pkHorzCode->GetText();
    for (const char* pcFrom : {"MapSize.x", "vTexCoord.x"})
        for (size_t at = kText.find(pcFrom); at != std::string::npos; at = kText.find(pcFrom, at + 1))
            kText[at + std::string(pcFrom).size() - 1] = 'y';
    EXPECT_NE(std::string(pkHorzCode->GetText()), kText);
    EXPECT_EQ(kText, pkVertCode->GetText());
}

TEST_F(EnVSMBlurMaterialTest, SkinningHasOneBlockPerPlatformFamily)
{
    EnPointer<EnMaterialNodeLibrary> spLibrary(EnVSMBlurMaterial::CreateNodeLibrary());
    auto* pkNode = AsBlurFragment(spLibrary->GetFragmentNode("TransformSkinnedPosition", false));
    ASSERT_NE(pkNode, nullptr);
    EXPECT_EQ(pkNode->GetInputResource(3)->GetCount(), 30u);
    EXPECT_STREQ(pkNode->GetInputResource(3)->GetType(), "BONEMATRIX_TYPE");
    EnPtrArray<const char> kTargets;
    kTargets.Add("vs_1_1");
    EXPECT_EQ(pkNode->GetCodeBlock("Cg", "PS3", &kTargets), pkNode->GetCodeBlockAt(1));
    EXPECT_EQ(pkNode->GetCodeBlock("hlsl", "DX9", &kTargets), pkNode->GetCodeBlockAt(0));
    EXPECT_EQ(pkNode->GetCodeBlock("hlsl", "PS3", &kTargets), nullptr);
}
