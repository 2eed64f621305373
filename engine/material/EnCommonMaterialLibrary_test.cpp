// EnCommonMaterialLibrary tests: creation by exact name, the three descriptions and their shared position, the
// texture blend's weights and its pass split, the wireframe material's two shaders, and the additive light maps'
// place behind the base map; every generated program passes the gate.
#include "engine/material/EnCommonMaterialLibrary.h"

#include "engine/frame/EnShadowManager.h"
#include "engine/material/AdditiveLightMapsMaterial.h"
#include "engine/material/EnFlatWireframeMaterial.h"
#include "engine/material/EnStandardMaterialDescriptor.h"
#include "engine/material/EnStandardPixelProgramDescriptor.h"
#include "engine/material/EnStandardVertexProgramDescriptor.h"
#include "engine/material/TextureBlendMaterial.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "tests/EnShadeTreeTestSupport.h"
#include "tests/EnTestFragmentShader.h"
#include "tests/EnTestMaterialScope.h"
#include "tests/EnTestShadowManager.h"
#include "tests/EnTestSkinStreams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using M = EnStandardMaterialDescriptor;
using V = EnStandardVertexProgramDescriptor;
using P = EnStandardPixelProgramDescriptor;

class EnCommonMaterialLibraryTest : public testing::Test
{
protected:
    void SetUp() override { EnTestRestartShadowManager(); }
    void TearDown() override { EnShadowManager::Shutdown(); }
    EnTestMaterialScope m_kScope;
};

TEST_F(EnCommonMaterialLibraryTest, MaterialsAreMadeByTheirExactNames)
{
    EnCommonMaterialLibrary* pkLibrary = EnCommonMaterialLibrary::GetInstance();
    ASSERT_NE(pkLibrary, nullptr);
    EXPECT_STREQ(pkLibrary->GetName().GetString(), "EnCommonMaterialLibrary");
    EXPECT_EQ(pkLibrary->GetMaterialCount(), 3u);
    EXPECT_STREQ(pkLibrary->GetMaterialName(1), "TextureBlendMaterial");
    EXPECT_EQ(pkLibrary->GetMaterialName(3), nullptr);

    EnPointer<EnMaterial> spBlend(pkLibrary->GetMaterial("TextureBlendMaterial"));
    ASSERT_NE(spBlend, nullptr);
    EXPECT_EQ(spBlend->GetRTTI(), &TextureBlendMaterial::ms_RTTI);
    EXPECT_TRUE(spBlend->GetRTTI()->IsKindOf(&EnStandardMaterial::ms_RTTI));
    EXPECT_EQ(EnMaterial::GetMaterial(EnFixedString("TextureBlendMaterial")), spBlend.Get());
    auto* pkBlend = static_cast<TextureBlendMaterial*>(spBlend.Get());
    EXPECT_EQ(pkBlend->GetProgramVersion(0) >> 16, 0x1B01u);
    EXPECT_EQ(pkBlend->GetProgramVersion(2) >> 16, 1u);
    EXPECT_EQ(pkBlend->GetProgramVersion(1) >> 16, 0x2201u);
    EXPECT_EQ(pkBlend->GetNodeLibraryCount(), 1u);
    const EnFragmentMaterial::ShaderFallbackFunction BLEND_LIST[] = {
        &TextureBlendMaterial::SplitBlendMapPasses, &EnStandardMaterial::MovePixelLightsToNewPass,
        &EnStandardMaterial::SplitVertexLightsFallback, &EnStandardMaterial::DropParallaxMapFallback,
        &EnStandardMaterial::DropParallaxThenSplitPixelLightsFallback};
    ASSERT_EQ(pkBlend->GetFallbackFunctionCount(), 5u);
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(pkBlend->GetFallbackFunction(i), BLEND_LIST[i]) << i;
    pkBlend->AddDefaultFallbacks();
    EXPECT_EQ(pkBlend->GetFallbackFunctionCount(), 10u);

    EXPECT_EQ(pkLibrary->GetMaterial("textureblendmaterial"), nullptr);
    EXPECT_EQ(pkLibrary->GetMaterial("Rock"), nullptr);
    EXPECT_EQ(pkLibrary->GetMaterial(nullptr), nullptr);

    EnPointer<EnMaterial> spWire(pkLibrary->GetMaterial("EnFlatWireframeMaterial"));
    ASSERT_NE(spWire, nullptr);
    EXPECT_EQ(spWire->GetRTTI(), &EnFlatWireframeMaterial::ms_RTTI);
    EXPECT_FALSE(spWire->GetRTTI()->IsKindOf(&EnFragmentMaterial::ms_RTTI));
    EnPointer<EnMaterial> spAdditive(pkLibrary->GetMaterial("AdditiveLightMapsMaterial"));
    ASSERT_NE(spAdditive, nullptr);
    EXPECT_EQ(spAdditive->GetRTTI(), &AdditiveLightMapsMaterial::ms_RTTI);
    EXPECT_EQ(static_cast<EnFragmentMaterial*>(spAdditive.Get())->GetFallbackFunctionCount(), 12u);
    // The registry's search finds the library's materials too.
    EXPECT_EQ(EnMaterialLibrary::CreateMaterial("AdditiveLightMapsMaterial"), spAdditive.Get());
}

TEST_F(EnCommonMaterialLibraryTest, TheThreeDescriptionsAndTheirSharedPosition)
{
    EnCommonMaterialLibrary* pkLibrary = EnCommonMaterialLibrary::GetInstance();
    const EnMaterialDesc* apk[3] = {pkLibrary->GetFirstDescription(), pkLibrary->GetNextDescription(),
                                    pkLibrary->GetNextDescription()};
    EXPECT_EQ(pkLibrary->GetNextDescription(), nullptr);
    EXPECT_EQ(pkLibrary->GetNextDescription(), nullptr);
    const char* const NAMES[] = {"EnFlatWireframeMaterial", "TextureBlendMaterial", "AdditiveLightMapsMaterial"};
    const char* const HELP_STARTS[] = {"Material that renders in wireframe with no lighting.",
                                       "Adds the ability to blend 4 textures(BlendMap0 - BlendMap3) by a 5th",
                                       "Material that adds the capability of additive projected light maps"};
    for (u32 i = 0; i < 3; ++i) {
        ASSERT_NE(apk[i], nullptr) << i;
        EXPECT_STREQ(apk[i]->GetName().GetString(), NAMES[i]);
        EXPECT_EQ(std::string(apk[i]->GetHelpText()).rfind(HELP_STARTS[i], 0), 0u) << apk[i]->GetHelpText();
        EXPECT_TRUE(apk[i]->GetFlag());
        EXPECT_EQ(apk[i]->GetBonesPerPartition(), 30u);
    }
    EXPECT_STREQ(apk[1]->GetHelpText(),
                 "Adds the ability to blend 4 textures(BlendMap0 - BlendMap3) by a 5th texture(ControlMap). The RGBA "
                 "values of the control map define the weights for the BlendMaps. (R = BlendMap0, G = BlendMap1, B = "
                 "BlendMap2, A = BlendMap3).");
    EXPECT_EQ(apk[1]->GetNBTMethod(), 0x3000u);
    EXPECT_EQ(apk[1]->GetNBTSourceUV(), 0xFFFF);
    ASSERT_EQ(apk[1]->GetAttributeCount(), 5u);
    const char* const SLOTS[] = {"BlendMap0", "BlendMap1", "BlendMap2", "BlendMap3", "ControlMap"};
    for (u32 i = 0; i < 5; ++i) {
        const EnShaderAttributeDesc* pk = apk[1]->GetAttribute(i);
        EXPECT_STREQ(pk->GetName(), SLOTS[i]);
        EXPECT_EQ(pk->GetType(), u32(EnShaderAttributeDesc::TYPE_TEXTURE));
        EXPECT_EQ(pk->GetTextureSlot(), i);
        EXPECT_EQ(pk->GetTextureMapName(), nullptr);
        EXPECT_EQ(pk->GetFlags() & EnShaderAttributeDesc::FLAG_SECONDARY, 0u);
    }
    EXPECT_EQ(apk[0]->GetAttributeCount(), 0u);
    // The first description starts the walk again.
    EXPECT_EQ(pkLibrary->GetFirstDescription(), apk[0]);
    EXPECT_EQ(pkLibrary->GetNextDescription(), apk[1]);
}

// A texture-blend shader for these custom maps (bit per map 0-4, each reading set 0), with gated caches.
struct BlendRun
{
    EnPointer<EnTestFragmentRenderer> m_spRenderer{new EnTestFragmentRenderer};
    EnPointer<TextureBlendMaterial> m_spMaterial{new TextureBlendMaterial(false)};
    EnShadeCaches m_kCaches{m_spMaterial, "DX9", "vs_3_0", "ps_3_0"};

    EnTestFragmentShader* Run(u32 uCustom, u32 uPoint = 1)
    {
        EnShadeState kState;
        kState.m_uMaps = EnShadeState::BASE | (uCustom << 8);
        kState.m_uPoint = uPoint;
        kState.m_bForcePerPixel = true;
        kState.m_bSpecular = true;
        EnPointer<EnMaterialDescriptor> spDescriptor(new EnMaterialDescriptor(M::WORD_COUNT));
        kState.Write(*spDescriptor);
        return static_cast<EnTestFragmentShader*>(m_spMaterial->GetShader(spDescriptor));
    }
    static std::string PixelText(const EnTestFragmentShader* pk, u32 uPass = 0)
    {
        return static_cast<const EnTestProgram*>(pk->m_kPasses[uPass].m_aspPrograms[1].Get())->GetText();
    }
    static u32 Count(const std::string& kText, const std::string& kWhat)
    {
        u32 u = 0;
        for (size_t at = kText.find(kWhat); at != std::string::npos; at = kText.find(kWhat, at + 1))
            ++u;
        return u;
    }
    void ExpectGated()
    {
        for (const EnGateProgramCache* pkCache : {m_kCaches.m_spVertex.Get(), m_kCaches.m_spPixel.Get()})
            for (const EnGateProgramCache::Program& k : pkCache->m_kPrograms)
                EXPECT_TRUE(k.m_bCompiled) << k.m_kLog << "\n" << k.m_kText;
    }
};

TEST_F(EnCommonMaterialLibraryTest, BlendMapsAreWeightedByTheControlMapOrByAQuarter)
{
    BlendRun kRun;
    // Three blend maps, no control map: each weighted by a quarter.
    EnTestFragmentShader* pk = kRun.Run(0x7);
    ASSERT_NE(pk, nullptr);
    std::string kText = BlendRun::PixelText(pk);
    EXPECT_EQ(BlendRun::Count(kText, "MultiplyAddFloat3("), 4u) << "three calls and the definition";
    EXPECT_EQ(BlendRun::Count(kText, "(0.25, 0.25, 0.25)"), 3u) << kText;
    EXPECT_EQ(BlendRun::Count(kText, "SplitRGBA("), 0u);
    EXPECT_EQ(pk->m_kPasses[0].m_kSamplers.size(), 4u);

    // Two blend maps with the control map: red and green weight them.
    pk = kRun.Run(0x3 | 0x10);
    ASSERT_NE(pk, nullptr);
    kText = BlendRun::PixelText(pk);
    EXPECT_EQ(BlendRun::Count(kText, "SplitRGBA("), 2u);
    EXPECT_EQ(BlendRun::Count(kText, "(0.25, 0.25, 0.25)"), 0u);
    EXPECT_EQ(BlendRun::Count(kText, "MultiplyAddFloat3("), 3u);

    // The control map alone: the sum stays black and multiplies the colour.
    pk = kRun.Run(0x10);
    ASSERT_NE(pk, nullptr);
    kText = BlendRun::PixelText(pk);
    EXPECT_EQ(BlendRun::Count(kText, "MultiplyAddFloat3("), 0u);
    EXPECT_NE(kText.find("(0.0, 0.0, 0.0)"), std::string::npos) << kText;
    kRun.ExpectGated();
}

TEST_F(EnCommonMaterialLibraryTest, TheBlendSplitGivesEachBlendMapItsPass)
{
    EnPointer<TextureBlendMaterial> spMaterial(new TextureBlendMaterial(false));
    EnFragmentMaterial::RenderPassDescriptor akPasses[10];
    auto Cut = [&](u32 uCustom) {
        EnShadeState kState;
        kState.m_uMaps = EnShadeState::BASE | EnShadeState::GLOW | (uCustom << 8);
        kState.m_uPoint = 1;
        kState.m_bForcePerPixel = true;
        kState.m_bSpecular = true;
        kState.m_auSets[1] = 1; // glow reads set 1
        EnPointer<EnMaterialDescriptor> sp(new EnMaterialDescriptor(M::WORD_COUNT));
        kState.Write(*sp);
        u32 uCount = 0;
        spMaterial->GenerateShaderDescArray(sp, akPasses, 10, uCount);
        return std::make_pair(sp, uCount);
    };
    auto [spOne, uOne] = Cut(0x1 | 0x10);
    u32 uData = 0;
    EXPECT_FALSE(TextureBlendMaterial::SplitBlendMapPasses(spOne, 1, 0, akPasses, 10, uOne, uData));
    EXPECT_EQ(uOne, 1u);

    auto [spThree, uThree] = Cut(0x2 | 0x4 | 0x8 | 0x10);
    ASSERT_EQ(uThree, 1u);
    EXPECT_FALSE(TextureBlendMaterial::SplitBlendMapPasses(spThree, 1, 0, akPasses, 2, uThree, uData)) << "no room";
    ASSERT_TRUE(TextureBlendMaterial::SplitBlendMapPasses(spThree, 1, 0, akPasses, 10, uThree, uData));
    EXPECT_EQ(uThree, 3u);
    for (u32 i = 0; i < 3; ++i) {
        const P kP(*akPasses[i].m_pkPixelDesc);
        const V kV(*akPasses[i].m_pkVertexDesc);
        for (u32 b = 0; b < 4; ++b)
            EXPECT_EQ(EnStandardMaterial::HasMapKind(EnStandardMaterial::MAP_CUSTOM00 + b, kP), b == i + 1)
                << "pass " << i << " blend map " << b;
        EXPECT_TRUE(EnStandardMaterial::HasMapKind(EnStandardMaterial::MAP_CUSTOM04, kP)) << i;
        // Without BlendMap0 every pass is stripped, the failing one as well.
        EXPECT_EQ(kP.Get(P::SPECULAR), 0u) << i;
        EXPECT_EQ(kP.Get(P::APPLYAMBIENT), 0u) << i;
        EXPECT_EQ(kP.Get(P::GLOWMAPCOUNT), 0u) << i;
        EXPECT_EQ(kV.Get(V::SPECULAR), 0u) << i;
        EXPECT_EQ(kP.Get(P::POINTLIGHTCOUNT), 1u) << i;
        EXPECT_EQ(kV.Get(V::OUTPUTUVCOUNT), 1u) << "the glow's output went with it";
        if (i > 0) {
            EXPECT_EQ(akPasses[i].m_bAlphaOverride, 1);
            EXPECT_EQ(akPasses[i].m_bUsePreviousSrcBlend, 1);
            EXPECT_EQ(akPasses[i].m_uSrcBlend, 0u);
            EXPECT_EQ(akPasses[i].m_uDestBlend, 0u);
        }
    }

    // With BlendMap0 its pass keeps the full lighting.
    auto [spFirst, uFirst] = Cut(0x1 | 0x2);
    ASSERT_TRUE(TextureBlendMaterial::SplitBlendMapPasses(spFirst, 1, 0, akPasses, 10, uFirst, uData));
    EXPECT_EQ(uFirst, 2u);
    EXPECT_EQ(P(*akPasses[0].m_pkPixelDesc).Get(P::SPECULAR), 1u);
    EXPECT_EQ(P(*akPasses[0].m_pkPixelDesc).Get(P::APPLYAMBIENT), 1u);
    EXPECT_EQ(P(*akPasses[0].m_pkPixelDesc).Get(P::GLOWMAPCOUNT), 1u);
    EXPECT_EQ(P(*akPasses[1].m_pkPixelDesc).Get(P::SPECULAR), 0u);
}

// A factory that knows the two wireframe shaders and records what it is asked.
class WireframeFactory : public EnShaderFactory
{
public:
    EnShader* RetrieveShader(const char* pcName, u32 uImplementation, bool bReport) override
    {
        m_kAsked.push_back(std::string(pcName ? pcName : "") + "/" + std::to_string(i32(uImplementation)) +
                           (bReport ? "/report" : ""));
        if (!m_bKnows || !pcName)
            return nullptr;
        return std::string(pcName) == "FlatWireframeSkinned" ? m_spSkinned.Get()
               : std::string(pcName) == "FlatWireframe"      ? m_spRigid.Get()
                                                             : nullptr;
    }
    EnPointer<EnShader> m_spSkinned{new EnShader};
    EnPointer<EnShader> m_spRigid{new EnShader};
    std::vector<std::string> m_kAsked;
    bool m_bKnows = true;
};

TEST_F(EnCommonMaterialLibraryTest, TheWireframeMaterialKeepsASkinnedAndARigidShader)
{
    EnPointer<EnFlatWireframeMaterial> spMaterial(new EnFlatWireframeMaterial);
    EnPointer<EnMesh> spRigid(new EnMesh);
    EnPointer<EnMesh> spSkinned(new EnMesh);
    // Skinned while its skin is attached: bones, a root bone parent and the skin's streams.
    std::vector<EnPointer<EnNode>> kBones;
    EnPointer<EnSkinningMeshModifier> spSkin = EnTestMakeSkin(4, kBones);
    EnTestAddSkinStreams(spSkinned, 3, 4);
    ASSERT_TRUE(spSkinned->AddModifierAt(0, spSkin, true));
    ASSERT_TRUE(spSkinned->IsModifierEnabled(0));
    // No factory: nothing, and asked again later.
    EXPECT_EQ(spMaterial->GetCurrentShader(spRigid, nullptr, nullptr, nullptr), nullptr);

    WireframeFactory* pkFactory = new WireframeFactory;
    EnPointer<EnShaderFactory> spFactory = pkFactory;
    EnShaderFactory::SetInstance(pkFactory);
    pkFactory->m_bKnows = false;
    EXPECT_EQ(spMaterial->GetCurrentShader(spRigid, nullptr, nullptr, nullptr), nullptr);
    pkFactory->m_bKnows = true;
    EnShader* pkRigid = spMaterial->GetCurrentShader(spRigid, nullptr, nullptr, nullptr);
    EnShader* pkSkinned = spMaterial->GetCurrentShader(spSkinned, nullptr, nullptr, nullptr);
    EXPECT_EQ(pkRigid, pkFactory->m_spRigid.Get());
    EXPECT_EQ(pkSkinned, pkFactory->m_spSkinned.Get());
    EXPECT_EQ(spMaterial->GetCurrentShader(spSkinned, nullptr, nullptr, nullptr), pkSkinned);
    EXPECT_EQ(spMaterial->GetCurrentShader(nullptr, nullptr, nullptr, nullptr), pkRigid);
    EXPECT_EQ(pkFactory->m_kAsked, (std::vector<std::string>{"FlatWireframe/-1/report", "FlatWireframe/-1/report",
                                                             "FlatWireframeSkinned/-1/report"}));
    EXPECT_TRUE(spMaterial->IsShaderCurrent(pkRigid, spSkinned, nullptr, nullptr, nullptr));
    EXPECT_TRUE(spMaterial->IsShaderCurrent(pkSkinned, spRigid, nullptr, nullptr, nullptr));
    EnPointer<EnShader> spOther(new EnShader);
    EXPECT_FALSE(spMaterial->IsShaderCurrent(spOther, spRigid, nullptr, nullptr, nullptr));
    EXPECT_FALSE(spMaterial->IsShaderCurrent(nullptr, spRigid, nullptr, nullptr, nullptr));
    spMaterial->UnloadShaders();
    EXPECT_FALSE(spMaterial->IsShaderCurrent(pkRigid, spRigid, nullptr, nullptr, nullptr));
    EnShaderFactory::SetInstance(nullptr);
}

TEST_F(EnCommonMaterialLibraryTest, AdditiveLightMapsComeAfterTheBaseMap)
{
    EnPointer<EnTestFragmentRenderer> spRenderer(new EnTestFragmentRenderer);
    EnShadeState kState;
    kState.m_uMaps = EnShadeState::BASE;
    kState.m_uDirectional = 1;
    kState.m_uProjLights = 1;
    kState.m_uProjLightTypes = 0x1;
    EnPointer<EnMaterialDescriptor> spDescriptor(new EnMaterialDescriptor(M::WORD_COUNT));
    kState.Write(*spDescriptor);
    auto MainBody = [&](EnStandardMaterial* pkMaterial, EnShadeCaches& kCaches) {
        auto* pk = static_cast<EnTestFragmentShader*>(pkMaterial->GetShader(spDescriptor));
        EXPECT_NE(pk, nullptr);
        if (!pk)
            return std::string();
        for (const EnGateProgramCache::Program& k : kCaches.m_spPixel->m_kPrograms)
            EXPECT_TRUE(k.m_bCompiled) << k.m_kLog << "\n" << k.m_kText;
        const std::string kText = BlendRun::PixelText(pk);
        return kText.substr(kText.find("Output Main("));
    };
    EnPointer<AdditiveLightMapsMaterial> spAdditive(new AdditiveLightMapsMaterial(false));
    EnShadeCaches kAdditiveCaches(spAdditive, "DX9", "vs_3_0", "ps_3_0");
    const std::string kAdditive = MainBody(spAdditive, kAdditiveCaches);
    EnPointer<EnStandardMaterial> spStandard(new EnStandardMaterial(EnStandardMaterial::CreateNodeLibrary(), false));
    EnShadeCaches kStandardCaches(spStandard, "DX9", "vs_3_0", "ps_3_0");
    const std::string kStandard = MainBody(spStandard, kStandardCaches);
    ASSERT_NE(kAdditive.find(", Base,"), std::string::npos) << kAdditive;
    ASSERT_NE(kAdditive.find(", ProjectedLight,"), std::string::npos) << kAdditive;
    EXPECT_LT(kAdditive.find(", Base,"), kAdditive.find(", ProjectedLight,")) << kAdditive;
    EXPECT_GT(kStandard.find(", Base,"), kStandard.find(", ProjectedLight,")) << kStandard;
    // Added to the base colour here, modulated by it in the standard material.
    EXPECT_NE(kAdditive.find("    AddFloat3("), std::string::npos) << kAdditive;
    EXPECT_EQ(kStandard.find("    AddFloat3("), std::string::npos) << kStandard;
}
} // namespace
