// EnShadowWriteMaterial tests: names, versions, records and library order of the three materials, their creation by
// the shadow manager (which the material library's start makes), the shared descriptor of casters alike in depth, the pass, the declaration limits, and shaders
// on both platforms whose programs pass the gate with the write fragment of each technique.
#include "engine/material/EnShadowWriteMaterial.h"

#include "engine/frame/EnShadowManager.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/material/EnMaterialSDM.h"
#include "engine/material/EnStandardMaterialDescriptor.h"
#include "engine/material/EnStandardPixelProgramDescriptor.h"
#include "engine/material/EnStandardVertexProgramDescriptor.h"
#include "engine/material/fragments/EnShadowWriteFragments.h"
#include "tests/EnShadeTreeTestSupport.h"
#include "tests/EnTestFragmentShader.h"
#include "tests/EnTestMaterialScope.h"
#include "tests/EnTestShadowManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{
using M = EnStandardMaterialDescriptor;
using V = EnStandardVertexProgramDescriptor;
using P = EnStandardPixelProgramDescriptor;

class CasterGeometry : public EnRenderObject
{
public:
    bool RequiresMaterialOption(const EnFixedString& k) const override
    {
        return (m_bSkinned && k.EqualsText("TRANSFORM_SKINNED")) || (m_bInstanced && k.EqualsText("TRANSFORM_INSTANCED"));
    }
    bool ContainsData(const EnFixedString& k, u32 uIndex) const override
    {
        return !k.IsNull() && m_kStreams.count({k.GetString(), uIndex}) != 0;
    }
    bool ContainsAnyData(const EnFixedString& k) const override
    {
        for (const auto& s : m_kStreams)
            if (!k.IsNull() && s.first == k.GetString())
                return true;
        return false;
    }
    CasterGeometry& With(const char* pc, u32 uIndex = 0)
    {
        m_kStreams.insert({pc, uIndex});
        return *this;
    }
    std::set<std::pair<std::string, u32>> m_kStreams;
    bool m_bSkinned = false;
    bool m_bInstanced = false;
};

struct Kind
{
    const char* m_pcName;
    u32 m_uVertex, m_uPixel;
    u32 m_uLightKind;
    std::function<EnShadowWriteMaterial*()> m_kMake;
};

const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> KINDS = {
        {"EnPointShadowWriteMat", 7, 5, EnShadowTechnique::LIGHT_POINT,
         [] { return new EnPointShadowWriteMaterial(CreatePointShadowWriteLibrary(), false); }},
        {"EnSpotShadowWriteMat", 7, 6, EnShadowTechnique::LIGHT_SPOT,
         [] { return new EnSpotShadowWriteMaterial(CreateSpotShadowWriteLibrary(), false); }},
        {"EnDirShadowWriteMat", 6, 4, EnShadowTechnique::LIGHT_DIRECTIONAL,
         [] { return new EnDirectionalShadowWriteMaterial(CreateDirectionalShadowWriteLibrary(), false); }},
    };
    return KINDS;
}

class EnShadowWriteMaterialTest : public testing::Test
{
protected:
    void SetUp() override { EnTestRestartShadowManager(); }
    void TearDown() override { EnShadowManager::Shutdown(); }
    EnTestMaterialScope m_kScope;
};

TEST_F(EnShadowWriteMaterialTest, NamesVersionsRecordsAndLibraryOrder)
{
    for (const Kind& k : Kinds()) {
        EnPointer<EnShadowWriteMaterial> sp(k.m_kMake());
        EXPECT_STREQ(sp->GetName().GetString(), k.m_pcName);
        EXPECT_EQ(sp->GetProgramVersion(0) >> 16, k.m_uVertex) << k.m_pcName;
        EXPECT_EQ(sp->GetProgramVersion(2) >> 16, 0u) << k.m_pcName;
        EXPECT_EQ(sp->GetProgramVersion(1) >> 16, k.m_uPixel) << k.m_pcName;
        EXPECT_TRUE(sp->GetRTTI()->IsKindOf(&EnFragmentMaterial::ms_RTTI)) << k.m_pcName;
        EXPECT_FALSE(sp->GetRTTI()->IsKindOf(&EnStandardMaterial::ms_RTTI)) << k.m_pcName;
        EXPECT_EQ(sp->GetLightKind(), k.m_uLightKind);
        ASSERT_EQ(sp->GetNodeLibraryCount(), 2u);
        EXPECT_EQ(sp->GetNodeLibrary(0)->GetNodeCount(), k.m_uLightKind == EnShadowTechnique::LIGHT_POINT ? 2u : 3u);
        EXPECT_GT(sp->GetNodeLibrary(1)->GetNodeCount(), 70u);
        EXPECT_EQ(sp->GetFallbackFunctionCount(), 0u);
    }
    // The spot material finds its own six-blank "TeeFloat4" before the standard library's.
    EnPointer<EnShadowWriteMaterial> spSpot(Kinds()[1].m_kMake());
    EnPointer<EnShadowWriteMaterial> spPoint(Kinds()[0].m_kMake());
    EnPointer<EnMaterialNode> spSpotTee(spSpot->GetFragmentNode(EnFixedString("TeeFloat4")));
    EnPointer<EnMaterialNode> spPointTee(spPoint->GetFragmentNode(EnFixedString("TeeFloat4")));
    ASSERT_TRUE(spSpotTee && spPointTee);
    EXPECT_NE(std::string(static_cast<EnMaterialFragmentNode*>(spSpotTee.Get())->GetDescription()),
              std::string(static_cast<EnMaterialFragmentNode*>(spPointTee.Get())->GetDescription()));
}

TEST_F(EnShadowWriteMaterialTest, TheShadowManagerMakesTheThreeOnceAndKeepsRegisteredOnes)
{
    EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    for (const Kind& k : Kinds()) {
        EnMaterial* pkMaterial = EnMaterial::GetMaterial(EnFixedString(k.m_pcName));
        ASSERT_NE(pkMaterial, nullptr) << k.m_pcName;
        EXPECT_EQ(pkManager->GetShadowWriteMaterial(k.m_uLightKind), pkMaterial);
        auto* pkWriter = static_cast<EnShadowWriteMaterial*>(pkMaterial);
        EXPECT_EQ(pkWriter->GetProgramCache(0), nullptr) << "auto-create off";
        EXPECT_EQ(pkWriter->GetFallbackFunctionCount(), 0u);
    }
    EXPECT_EQ(pkManager->GetShadowWriteMaterial(3), nullptr);
    EnShadowManager::Shutdown();
    for (const Kind& k : Kinds())
        EXPECT_EQ(EnMaterial::GetMaterial(EnFixedString(k.m_pcName)), nullptr) << "released at the stop";

    // A material registered under the name before the start is the one the manager takes.
    EnPointer<EnShadowWriteMaterial> spMine(Kinds()[1].m_kMake());
    EnTestRestartShadowManager();
    EXPECT_EQ(EnShadowManager::GetShadowManager()->GetShadowWriteMaterial(EnShadowTechnique::LIGHT_SPOT),
              spMine.Get());
    EXPECT_EQ(EnMaterial::GetMaterial(EnFixedString("EnSpotShadowWriteMat")), spMine.Get());
}

TEST(EnShadowWriteMaterialStartTest, TheMaterialLibrarysStartMakesTheManagerWithItsWriteMaterials)
{
    EnTestMaterialScope kScope;
    EnMaterialSDM::Shutdown();
    EXPECT_EQ(EnShadowManager::GetShadowManager(), nullptr);
    EnMaterialSDM::Init();
    const EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    ASSERT_NE(pkManager, nullptr);
    ASSERT_NE(pkManager->GetActiveShadowClickGenerator(), nullptr);
    EXPECT_STREQ(pkManager->GetActiveShadowClickGenerator()->GetName().GetString(), "EnDefaultShadowClickGenerator");
    EXPECT_NE(pkManager->GetKnownShadowTechnique(EnShadowManager::VSM_TECHNIQUE_ID), nullptr);
    for (const Kind& k : Kinds()) {
        EnMaterial* pkMaterial = EnMaterial::GetMaterial(EnFixedString(k.m_pcName));
        EXPECT_NE(pkMaterial, nullptr) << k.m_pcName;
        EXPECT_EQ(pkManager->GetShadowWriteMaterial(k.m_uLightKind), pkMaterial) << k.m_pcName;
    }
    EnMaterialSDM::Shutdown();
    EXPECT_EQ(EnShadowManager::GetShadowManager(), nullptr);
    EnMaterialSDM::Init();
}

TEST_F(EnShadowWriteMaterialTest, CastersAlikeInDepthShareOneDescriptor)
{
    EnPointer<EnShadowWriteMaterial> sp(Kinds()[2].m_kMake());
    EnPointer<EnObject> spTexture(new EnNode);
    auto Describe = [&](CasterGeometry& kGeometry, EnPropertyState* pkState, EnDynamicEffectState* pkEffects) {
        EnPointer<EnMaterialDescriptor> spDescriptor(new EnMaterialDescriptor(EnFragmentMaterial::DESCRIPTOR_BUFFER_WORDS));
        EXPECT_TRUE(sp->GenerateDescriptor(&kGeometry, pkState, pkEffects, *spDescriptor));
        return std::vector<u32>(spDescriptor->GetWords(), spDescriptor->GetWords() + spDescriptor->GetWordCount());
    };
    CasterGeometry kPlain;
    EnPointer<EnPropertyState> spPlain(new EnPropertyState);
    const std::vector<u32> kReference = Describe(kPlain, spPlain, nullptr);

    // Normals, colours, a normal map, fog and lights change nothing.
    CasterGeometry kRich;
    kRich.With("NORMAL").With("BINORMAL").With("TANGENT").With("COLOR").With("TEXCOORD");
    EnPointer<EnPropertyState> spRich(new EnPropertyState);
    auto* pkTexturing = new EnTexturingProperty;
    pkTexturing->SetApplyMode(2);
    pkTexturing->SetMap(EnTexturingProperty::BASE_INDEX, new EnTexturingProperty::Map(spTexture, 0));
    pkTexturing->SetMap(EnTexturingProperty::NORMAL_INDEX, new EnTexturingProperty::Map(spTexture, 0));
    spRich->SetProperty(pkTexturing);
    auto* pkFog = new EnFogProperty;
    pkFog->SetFog(true);
    spRich->SetProperty(pkFog);
    auto* pkColors = new EnVertexColorProperty;
    pkColors->SetSourceMode(2);
    spRich->SetProperty(pkColors);
    EnPointer<EnDynamicEffectState> spEffects(new EnDynamicEffectState);
    EnPointer<EnPointLight> spLight(new EnPointLight);
    spEffects->AddEffect(spLight);
    EXPECT_EQ(Describe(kRich, spRich, spEffects), kReference);

    // Alpha testing with the base map does change it.
    auto* pkAlpha = new EnAlphaProperty;
    pkAlpha->SetFlags(u16(0x200 | (4 << 10)));
    spRich->SetProperty(pkAlpha);
    const std::vector<u32> kTested = Describe(kRich, spRich, spEffects);
    EXPECT_NE(kTested, kReference);
    EnPointer<EnMaterialDescriptor> spWords(new EnMaterialDescriptor(EnFragmentMaterial::DESCRIPTOR_BUFFER_WORDS));
    std::copy(kTested.begin(), kTested.end(), spWords->GetWords());
    const M kM(*spWords);
    EXPECT_EQ(kM.Get(M::ALPHATEST), 1u);
    EXPECT_EQ(kM.Get(M::BASEMAPCOUNT), 1u);
    EXPECT_EQ(kM.Get(M::NORMALMAPCOUNT), 0u);
    EXPECT_EQ(kM.Get(M::INPUTUVCOUNT), 1u);
    EXPECT_EQ(kM.Get(M::POINTLIGHTCOUNT), 0u);
    EXPECT_EQ(kM.Get(M::FOGTYPE), 0u);

    EnPointer<EnMaterialDescriptor> spAny(new EnMaterialDescriptor(EnFragmentMaterial::DESCRIPTOR_BUFFER_WORDS));
    EXPECT_FALSE(sp->GenerateDescriptor(&kPlain, nullptr, nullptr, *spAny));
}

// A shadow-write descriptor: transform, alpha test, base map reading set 0, technique slot 0.
EnPointer<EnMaterialDescriptor> WriteDescriptor(u32 uTransform, bool bAlphaTest, bool bBase, u32 uSets = 1)
{
    EnPointer<EnMaterialDescriptor> sp(new EnMaterialDescriptor(M::WORD_COUNT));
    sp->SetIdentifier(EnFixedString(M::IDENTIFIER));
    M kM(*sp);
    kM.Set(M::TRANSFORM, uTransform);
    kM.Set(M::ALPHATEST, bAlphaTest);
    kM.Set(M::APPLYMODE, 1);
    if (bBase) {
        kM.Set(M::BASEMAPCOUNT, 1);
        kM.SetMapUsage(0, 0, false);
        kM.Set(M::INPUTUVCOUNT, uSets);
    }
    return sp;
}

TEST_F(EnShadowWriteMaterialTest, OnePassOfTheFieldsThatMatter)
{
    EnPointer<EnShadowWriteMaterial> sp(Kinds()[1].m_kMake());
    EnFragmentMaterial::RenderPassDescriptor akPasses[2];
    u32 uCount = 7;
    EnPointer<EnMaterialDescriptor> spOther(new EnMaterialDescriptor(M::WORD_COUNT));
    spOther->SetIdentifier(EnFixedString("EnShadowWriteDescriptor"));
    EXPECT_EQ(sp->GenerateShaderDescArray(spOther, akPasses, 2, uCount), EnFragmentMaterial::ERROR_WRONG_DESCRIPTOR);
    EXPECT_EQ(uCount, 0u);

    EnShadowManager::GetShadowManager()->SetActiveShadowTechnique(
        0, EnShadowManager::GetShadowManager()->GetKnownShadowTechnique(EnShadowManager::VSM_TECHNIQUE_ID));
    EnPointer<EnMaterialDescriptor> spDescriptor = WriteDescriptor(1, true, true);
    ASSERT_EQ(sp->GenerateShaderDescArray(spDescriptor, akPasses, 2, uCount), 0u);
    EXPECT_EQ(uCount, 1u);
    const EnFragmentMaterial::RenderPassDescriptor& k = akPasses[0];
    EXPECT_EQ(k.m_uRenderStateFlag, 1);
    EXPECT_EQ(k.m_bAlphaOverride, 1);
    EXPECT_EQ(k.m_bAlphaBlend, 0);
    EXPECT_EQ(k.m_bResetObjectOffsets, 1);
    const P kP(*k.m_pkPixelDesc);
    const V kV(*k.m_pkVertexDesc);
    EXPECT_EQ(kP.Get(P::SHADOWTECHNIQUE), u32(EnShadowManager::VSM_TECHNIQUE_ID));
    EXPECT_EQ(kP.Get(P::ALPHATEST), 1u);
    EXPECT_EQ(kP.Get(P::BASEMAPCOUNT), 1u);
    EXPECT_EQ(kV.Get(V::TRANSFORM), 1u);
    EXPECT_EQ(kV.Get(V::OUTPUTUVCOUNT), 1u);
    EXPECT_EQ(kP.Get(P::POINTLIGHTCOUNT), 0u);
}

TEST_F(EnShadowWriteMaterialTest, AnInstancedCasterTakesFiveCoordinateSetsNotSix)
{
    EnPointer<EnShadowWriteMaterial> sp(Kinds()[0].m_kMake());
    for (u32 uSets : {5u, 6u}) {
        EnPointer<EnMaterialDescriptor> spDescriptor = WriteDescriptor(3, true, true, uSets);
        EnPointer<EnTestFragmentShader> spShader(new EnTestFragmentShader(spDescriptor));
        EXPECT_EQ(sp->InitializeShader(spShader, spDescriptor, nullptr, 0), uSets == 5) << uSets;
    }
}

// What each caster's programs hold, on every platform and technique.
TEST_F(EnShadowWriteMaterialTest, EveryCasterGetsOneGatedShaderWithItsWriteFragment)
{
    struct Platform
    {
        const char* m_pcPlatform;
        const char* m_pcVertex;
        const char* m_pcPixel;
    } PLATFORMS[] = {{"DX9", "vs_3_0", "ps_2_0"}, {"DX9", "vs_3_0", "ps_3_0"}, {"D3D10", "vs_4_0", "ps_4_0"}};
    EnPointer<EnTestFragmentRenderer> spRenderer(new EnTestFragmentRenderer);
    EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    for (const Platform& kPlatform : PLATFORMS)
        for (u16 uTechnique : {EnShadowManager::STANDARD_TECHNIQUE_ID, EnShadowManager::PCF_TECHNIQUE_ID,
                               EnShadowManager::VSM_TECHNIQUE_ID}) {
            pkManager->SetActiveShadowTechnique(0, pkManager->GetKnownShadowTechnique(uTechnique));
            for (const Kind& k : Kinds()) {
                EnPointer<EnShadowWriteMaterial> sp(k.m_kMake());
                EnShadeCaches kCaches(sp, kPlatform.m_pcPlatform, kPlatform.m_pcVertex, kPlatform.m_pcPixel);
                for (u32 uTransform : {0u, 1u, 3u})
                    for (u32 uCase = 0; uCase < 3; ++uCase) {
                        // 0: no alpha test, base map; 1: alpha test with base map; 2: alpha test, no base map.
                        const bool bTest = uCase != 0, bBase = uCase != 2;
                        const std::string kName = std::string(k.m_pcName) + " " + kPlatform.m_pcPixel + " technique " +
                                                  std::to_string(uTechnique) + " transform " +
                                                  std::to_string(uTransform) + " case " + std::to_string(uCase);
                        EnPointer<EnMaterialDescriptor> spDescriptor = WriteDescriptor(uTransform, bTest, bBase);
                        auto* pkShader = static_cast<EnTestFragmentShader*>(sp->GetShader(spDescriptor));
                        ASSERT_NE(pkShader, nullptr) << kName;
                        ASSERT_EQ(pkShader->m_kPasses.size(), 1u) << kName;
                        const bool bSamples = bTest && bBase;
                        EXPECT_EQ(pkShader->m_kPasses[0].m_kSamplers.size(), bSamples ? 1u : 0u) << kName;
                        const auto* pkPixelProgram =
                            static_cast<const EnTestProgram*>(pkShader->m_kPasses[0].m_aspPrograms[1].Get());
                        const auto* pkVertexProgram =
                            static_cast<const EnTestProgram*>(pkShader->m_kPasses[0].m_aspPrograms[0].Get());
                        ASSERT_TRUE(pkPixelProgram && pkVertexProgram) << kName;
                        struct
                        {
                            const std::string& m_kText;
                        } kPixel{pkPixelProgram->GetText()};
                        EXPECT_EQ(kPixel.m_kText.find("ApplyAlphaTest") != std::string::npos, bSamples) << kName;
                        const bool bVSMWrite = uTechnique == EnShadowManager::VSM_TECHNIQUE_ID &&
                                               k.m_uLightKind != EnShadowTechnique::LIGHT_POINT;
                        EXPECT_NE(kPixel.m_kText.find(bVSMWrite ? "WriteVSMDepthToColor" : "WriteDepthToColor"),
                                  std::string::npos)
                            << kName;
                        const std::vector<EnProgramMember> kInputs = EnStructMembers(kPixel.m_kText, "Input");
                        std::set<std::string> kNames;
                        for (const EnProgramMember& kMember : kInputs)
                            kNames.insert(kMember.m_kVariable);
                        EXPECT_EQ(kNames.count("WorldViewVector"), k.m_uLightKind != EnShadowTechnique::LIGHT_SPOT)
                            << kName;
                        EXPECT_EQ(kNames.count("WorldPosProjected"), k.m_uLightKind != EnShadowTechnique::LIGHT_POINT)
                            << kName;
                        // Every pixel input has a vertex output of its semantic.
                        const std::vector<EnProgramMember> kOutputs =
                            EnStructMembers(pkVertexProgram->GetText(), "Output");
                        for (const EnProgramMember& kInput : kInputs) {
                            bool bFound = false;
                            for (const EnProgramMember& kOutput : kOutputs)
                                bFound |= kOutput.m_kSemantic == kInput.m_kSemantic;
                            EXPECT_TRUE(bFound) << kName << ": " << kInput.m_kVariable;
                        }
                    }
                // Every program the material asked for passed the gate.
                for (const EnGateProgramCache* pkCache : {kCaches.m_spVertex.Get(), kCaches.m_spPixel.Get()})
                    for (const EnGateProgramCache::Program& kProgram : pkCache->m_kPrograms)
                        EXPECT_TRUE(kProgram.m_bCompiled) << k.m_pcName << "\n" << kProgram.m_kLog << kProgram.m_kText;
            }
        }
}
} // namespace
