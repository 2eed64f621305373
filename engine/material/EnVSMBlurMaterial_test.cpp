// EnVSMBlurMaterial tests: the node library it builds from the fragment texts: version, order, resources with their
// defaults and counts, the two blur axes through the node model and the skinning fragment's two code blocks; the
// kernel's weights, the descriptor and its one pass, and gated programs for both axes and transforms.
#include "engine/material/EnVSMBlurMaterial.h"

#include "engine/frame/EnShadowManager.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/material/EnMaterialDescriptor.h"
#include "tests/EnShadeTreeTestSupport.h"
#include "tests/EnTestEngineScope.h"
#include "tests/EnTestFragmentShader.h"
#include "tests/EnTestMaterialScope.h"
#include "tests/EnTestShadowManager.h"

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

namespace
{
using BD = EnVSMBlurMaterialDescriptor;

class BlurQuad : public EnRenderObject
{
public:
    bool RequiresMaterialOption(const EnFixedString& k) const override
    {
        return m_bSkinned && k.EqualsText("TRANSFORM_SKINNED");
    }
    bool m_bSkinned = false;
};

class EnVSMBlurMaterialShaderTest : public testing::Test
{
protected:
    void SetUp() override { EnTestRestartShadowManager(); }
    void TearDown() override { EnShadowManager::Shutdown(); }
    static EnVSMBlurMaterial* Make() { return new EnVSMBlurMaterial(EnVSMBlurMaterial::CreateNodeLibrary(), false); }
    static EnPointer<EnMaterialDescriptor> Describe(EnVSMBlurMaterial* pk, BlurQuad& kQuad, EnPropertyState* pkState)
    {
        EnPointer<EnMaterialDescriptor> sp(new EnMaterialDescriptor(EnFragmentMaterial::DESCRIPTOR_BUFFER_WORDS));
        return pk->GenerateDescriptor(&kQuad, pkState, nullptr, *sp) ? sp : nullptr;
    }
    EnTestMaterialScope m_kScope;
};
} // namespace

// The taps of a kernel of N: from N / 2 texels before the pixel, weights 2, then changing by 4 towards the middle,
// over N squared; an odd N loses its last tap, N = 1 has none.
TEST(EnVSMBlurKernelTest, TheKernelWeighsItsTapsAsTheFragmentsDo)
{
    struct Case
    {
        u32 m_uKernel;
        std::vector<f32> m_kOffsets, m_kWeights;
    };
    const Case cases[] = {
        {4, {-2.0f, -1.0f, 0.0f, 1.0f}, {2.0f / 16, 6.0f / 16, 6.0f / 16, 2.0f / 16}},
        {3, {-1.5f, -0.5f}, {2.0f / 9, 6.0f / 9}},
        {2, {-1.0f, 0.0f}, {2.0f / 4, 2.0f / 4}},
        {1, {}, {}},
        {6, {-3.0f, -2.0f, -1.0f, 0.0f, 1.0f, 2.0f},
         {2.0f / 36, 6.0f / 36, 10.0f / 36, 10.0f / 36, 6.0f / 36, 2.0f / 36}},
    };
    for (const Case& c : cases) {
        f32 afOffsets[16] = {}, afWeights[16] = {};
        ASSERT_EQ(EnVSMBlurMaterial::GetKernelTaps(c.m_uKernel, afOffsets, afWeights, 16), c.m_kOffsets.size())
            << c.m_uKernel;
        for (size_t i = 0; i < c.m_kOffsets.size(); ++i) {
            EXPECT_FLOAT_EQ(afOffsets[i], c.m_kOffsets[i]) << c.m_uKernel << " tap " << i;
            EXPECT_FLOAT_EQ(afWeights[i], c.m_kWeights[i]) << c.m_uKernel << " tap " << i;
        }
    }
}

TEST_F(EnVSMBlurMaterialShaderTest, TheDescriptorNamesTheAxisTheTransformAndTheKernel)
{
    EnPointer<EnVSMBlurMaterial> sp(Make());
    BlurQuad kQuad;
    EXPECT_EQ(Describe(sp, kQuad, nullptr), nullptr);

    // Without a texturing property the pass is horizontal and the base map has no transform.
    EnPointer<EnPropertyState> spPlain(new EnPropertyState);
    EnPointer<EnMaterialDescriptor> spPlainWords = Describe(sp, kQuad, spPlain);
    ASSERT_NE(spPlainWords, nullptr);
    const u32* pu = spPlainWords->GetWords();
    EXPECT_STREQ(spPlainWords->GetIdentifier().GetString(), BD::IDENTIFIER);
    EXPECT_FALSE(BD::IsVertical(pu));
    EXPECT_FALSE(BD::HasBaseTransform(pu));
    EXPECT_EQ(BD::GetTransform(pu), BD::TRANSFORM_RIGID);
    EXPECT_EQ(BD::GetKernelField(pu), 3u) << "the technique's default kernel of 4";

    // The second pass modulates a transformed map; a skinned quad; the technique's kernel.
    EnPointer<EnObject> spTexture(new EnNode);
    EnPointer<EnPropertyState> spSecond(new EnPropertyState);
    auto* pkTexturing = new EnTexturingProperty;
    pkTexturing->SetApplyMode(2);
    auto* pkBase = new EnTexturingProperty::Map(spTexture, 0);
    pkBase->m_pkTransform = new EnTexturingProperty::TextureTransform;
    pkTexturing->SetMap(EnTexturingProperty::BASE_INDEX, pkBase);
    spSecond->SetProperty(pkTexturing);
    kQuad.m_bSkinned = true;
    auto* pkTechnique = static_cast<EnVSMShadowTechnique*>(
        EnShadowManager::GetShadowManager()->GetKnownShadowTechnique(EnFixedString("EnVSMShadowTechnique")));
    ASSERT_NE(pkTechnique, nullptr);
    pkTechnique->SetBlurSetting(7);
    EnPointer<EnMaterialDescriptor> spSecondWords = Describe(sp, kQuad, spSecond);
    ASSERT_NE(spSecondWords, nullptr);
    pu = spSecondWords->GetWords();
    EXPECT_TRUE(BD::IsVertical(pu));
    EXPECT_TRUE(BD::HasBaseTransform(pu));
    EXPECT_EQ(BD::GetTransform(pu), BD::TRANSFORM_SKINNED);
    EXPECT_EQ(BD::GetKernelField(pu), 6u);
}

TEST_F(EnVSMBlurMaterialShaderTest, OnePassCarriesTheFieldsToItsPrograms)
{
    EnPointer<EnVSMBlurMaterial> sp(Make());
    EnFragmentMaterial::RenderPassDescriptor akPasses[2];
    u32 uCount = 0;
    EnPointer<EnMaterialDescriptor> spOther(new EnMaterialDescriptor(EnFragmentMaterial::DESCRIPTOR_BUFFER_WORDS));
    spOther->SetIdentifier(EnFixedString("EnStandardMaterialDescriptor"));
    EXPECT_EQ(sp->GenerateShaderDescArray(spOther, akPasses, 2, uCount), EnFragmentMaterial::ERROR_WRONG_DESCRIPTOR);
    EXPECT_EQ(uCount, 0u);
    EXPECT_EQ(akPasses[0].m_pkPixelDesc, nullptr) << "the passes are not touched";

    EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    pkManager->SetActiveShadowTechnique(0, pkManager->GetKnownShadowTechnique(EnShadowManager::VSM_TECHNIQUE_ID));
    EnPointer<EnMaterialDescriptor> spDescriptor(new EnMaterialDescriptor(EnFragmentMaterial::DESCRIPTOR_BUFFER_WORDS));
    spDescriptor->SetIdentifier(EnFixedString(BD::IDENTIFIER));
    u32* pu = spDescriptor->GetWords();
    pu[0] = BD::TRANSFORM_SKINNED | (1u << 9);
    pu[1] = 3u << 4;
    pu[2] = 1u << 11;
    ASSERT_EQ(sp->GenerateShaderDescArray(spDescriptor, akPasses, 2, uCount), 0u);
    ASSERT_EQ(uCount, 1u);
    const EnFragmentMaterial::RenderPassDescriptor& k = akPasses[0];
    EXPECT_EQ(k.m_uRenderStateFlag, 1);
    EXPECT_EQ(k.m_bAlphaOverride, 1);
    EXPECT_EQ(k.m_bAlphaBlend, 0);
    EXPECT_EQ(k.m_bResetObjectOffsets, 1);
    EXPECT_STREQ(k.m_pkVertexDesc->GetIdentifier().GetString(), BD::VERTEX_IDENTIFIER);
    EXPECT_STREQ(k.m_pkPixelDesc->GetIdentifier().GetString(), BD::PIXEL_IDENTIFIER);
    const u32* puVertex = k.m_pkVertexDesc->GetWords();
    const u32* puPixel = k.m_pkPixelDesc->GetWords();
    EXPECT_EQ(BD::GetVertexTransform(puVertex), BD::TRANSFORM_SKINNED);
    EXPECT_TRUE(BD::VertexHasBaseTransform(puVertex));
    EXPECT_TRUE(BD::PixelIsVertical(puPixel));
    EXPECT_EQ(BD::GetPixelKernelSize(puPixel), 4u);
    EXPECT_EQ(BD::GetPixelTechniqueID(puPixel), u32(EnShadowManager::VSM_TECHNIQUE_ID));
}

// Both axes, rigid and skinned, with and without the map's transform: one pass whose programs pass the gate, the
// pixel program sampling "Base" along its axis with the kernel, the skinned one declaring two inputs more.
TEST_F(EnVSMBlurMaterialShaderTest, EveryQuadGetsOneGatedShaderBlurringAlongItsAxis)
{
    EnPointer<EnTestFragmentRenderer> spRenderer(new EnTestFragmentRenderer);
    EnPointer<EnVSMBlurMaterial> sp(Make());
    EnShadeCaches kCaches(sp, "DX9", "vs_3_0", "ps_3_0");
    for (u32 uTransform : {BD::TRANSFORM_RIGID, BD::TRANSFORM_SKINNED})
        for (bool bVertical : {false, true})
            for (bool bTransform : {false, true}) {
                const std::string kName = "transform " + std::to_string(uTransform) +
                                          (bVertical ? " vertical" : " horizontal") + (bTransform ? " transformed" : "");
                EnPointer<EnMaterialDescriptor> spDescriptor(
                    new EnMaterialDescriptor(EnFragmentMaterial::DESCRIPTOR_BUFFER_WORDS));
                spDescriptor->SetIdentifier(EnFixedString(BD::IDENTIFIER));
                u32* pu = spDescriptor->GetWords();
                pu[0] = uTransform | (bVertical ? 1u << 9 : 0u);
                pu[1] = 4u << 4;
                pu[2] = bTransform ? 1u << 11 : 0u;
                auto* pkShader = static_cast<EnTestFragmentShader*>(sp->GetShader(spDescriptor));
                ASSERT_NE(pkShader, nullptr)
                    << kName << "\n"
                    << (kCaches.m_spVertex->m_kPrograms.empty() ? "" : kCaches.m_spVertex->m_kPrograms.back().m_kText);
                ASSERT_EQ(pkShader->m_kPasses.size(), 1u) << kName;
                EXPECT_EQ(pkShader->m_kPasses[0].m_kSamplers.size(), 1u) << kName;
                const auto* pkPixel = static_cast<const EnTestProgram*>(pkShader->m_kPasses[0].m_aspPrograms[1].Get());
                const auto* pkVertex = static_cast<const EnTestProgram*>(pkShader->m_kPasses[0].m_aspPrograms[0].Get());
                ASSERT_TRUE(pkPixel && pkVertex) << kName;
                EXPECT_NE(pkPixel->GetText().find(bVertical ? "MapSize.y" : "MapSize.x"), std::string::npos) << kName;
                EXPECT_NE(pkPixel->GetText().find("(5.0)"), std::string::npos) << kName;
                EXPECT_EQ(pkVertex->GetText().find("g_TexTransformBase") != std::string::npos, bTransform) << kName;
                EXPECT_EQ(pkVertex->GetText().find("g_SkinBoneMatrix3") != std::string::npos,
                          uTransform == BD::TRANSFORM_SKINNED)
                    << kName;
            }
    for (const EnGateProgramCache* pkCache : {kCaches.m_spVertex.Get(), kCaches.m_spPixel.Get()})
        for (const EnGateProgramCache::Program& kProgram : pkCache->m_kPrograms)
            EXPECT_TRUE(kProgram.m_bCompiled) << kProgram.m_kLog << kProgram.m_kText;
}
