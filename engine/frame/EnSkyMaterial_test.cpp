// EnSkyMaterial tests: descriptors from the dome's extra data and their refusals, the split, the vertex and pixel
// graphs of each mode and stage kind, and every such shader made on the recording renderer with programs that pass
// the gate.
#include "engine/frame/EnSkyMaterial.h"
#include "engine/frame/EnRenderer.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnRenderObject.h"
#include "tests/EnShadeTreeTestSupport.h"
#include "tests/EnTestFragmentShader.h"
#include "tests/EnTestMaterialScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using D = EnSkyMaterialDescriptor;

class SkinnedObject : public EnRenderObject
{
public:
    bool RequiresMaterialOption(const EnFixedString& kOption) const override
    {
        return kOption.EqualsText("TRANSFORM_SKINNED");
    }
};

class EnSkyMaterialTest : public testing::Test
{
protected:
    EnSkyMaterialTest()
        : m_spMaterial(new EnSkyMaterial(nullptr, false)), m_spObject(new EnRenderObject),
          m_spState(new EnPropertyState), m_spDescriptor(new EnMaterialDescriptor(16))
    {
    }
    bool Describe(EnDynamicEffectState* pkEffects = nullptr, EnRenderObject* pkObject = nullptr)
    {
        return m_spMaterial->GenerateDescriptor(pkObject ? pkObject : m_spObject.Get(), m_spState, pkEffects,
                                                *m_spDescriptor);
    }
    void Stage(u32 uStage, u32 uValue)
    {
        m_spObject->AddExtraData(EnSkyMaterial::MakeStageConstantName(uStage, "Configuration"),
                                 new EnIntegerExtraData(i32(uValue)));
    }
    void Value(u32 uStage, const char* pcSuffix)
    {
        m_spObject->AddExtraData(EnSkyMaterial::MakeStageConstantName(uStage, pcSuffix), new EnFloatExtraData(1.0f));
    }
    void Gradient(u32 uStage)
    {
        for (const char* pc : {"GradientExponent", "GradientHorizonBias", "GradientHorizonColor", "GradientZenithColor"})
            Value(uStage, pc);
    }
    const u32* Words() const { return m_spDescriptor->GetWords(); }

    EnTestMaterialScope m_kScope;
    EnPointer<EnSkyMaterial> m_spMaterial;
    EnPointer<EnRenderObject> m_spObject;
    EnPointer<EnPropertyState> m_spState;
    EnPointer<EnMaterialDescriptor> m_spDescriptor;
};

// The pass the split makes of two material words.
struct SkyPass
{
    EnFragmentMaterial::RenderPassDescriptor m_kPass;
    SkyPass(EnSkyMaterial* pkMaterial, u32 uWord0, u32 uWord1)
    {
        EnPointer<EnMaterialDescriptor> sp(new EnMaterialDescriptor(D::WORD_COUNT));
        sp->SetIdentifier(EnFixedString(D::IDENTIFIER));
        sp->GetWords()[0] = uWord0;
        sp->GetWords()[1] = uWord1;
        m_kPass.CreateDescriptors(1, 0, 2);
        u32 uCount = 0;
        EXPECT_EQ(pkMaterial->GenerateShaderDescArray(sp, &m_kPass, 1, uCount), 0u);
        EXPECT_EQ(uCount, 1u);
    }
};

constexpr u32 UNUSED_STAGES = 0xA0A0A0A0u;
// Word 1 with the mode and stage 4 unused.
constexpr u32 Word1(u32 uMode)
{
    return 0xA0u | (uMode << 8);
}
// A stage byte: colour source, modifier, blend mode.
constexpr u32 StageByte(u32 uSource, u32 uModifier, u32 uBlend)
{
    return uSource | (uBlend << 3) | (uModifier << 5);
}
} // namespace

TEST_F(EnSkyMaterialTest, AMeshWithoutExtraDataHasNoAtmosphereAndFiveUnusedStages)
{
    ASSERT_TRUE(Describe());
    EXPECT_STREQ(m_spDescriptor->GetIdentifier(), "EnSkyMaterialDescriptor");
    EXPECT_EQ(Words()[0], UNUSED_STAGES);
    EXPECT_EQ(Words()[1], 0xA0u);
    SkyPass k(m_spMaterial, Words()[0], Words()[1]);
    EXPECT_EQ(k.m_kPass.m_pkVertexDesc->GetWords()[0], 0u);
    EXPECT_STREQ(k.m_kPass.m_pkVertexDesc->GetIdentifier(), "EnSkyMaterialVertexDescriptor");
    EXPECT_STREQ(k.m_kPass.m_pkPixelDesc->GetIdentifier(), "EnSkyMaterialPixelDescriptor");
    EXPECT_EQ(k.m_kPass.m_pkPixelDesc->GetWords()[0], UNUSED_STAGES);
    EXPECT_EQ(k.m_kPass.m_pkPixelDesc->GetWords()[1], 0xA0u);
    EXPECT_EQ(std::string(EnSkyMaterial::GetDescriptorText(2).GetText()), "ATMOSPHERE_CALC_MODE = 2");
}

TEST_F(EnSkyMaterialTest, AStageConfigurationSplitsAndRequiresItsValues)
{
    Stage(2, 0x20103);
    EXPECT_FALSE(Describe());
    u32 uSource = 9, uModifier = 9, uBlend = 9;
    ASSERT_TRUE(EnSkyMaterial::GetStageConfiguration(m_spObject, 2, uSource, uModifier, uBlend));
    EXPECT_EQ(uSource, 2u);
    EXPECT_EQ(uModifier, 1u);
    EXPECT_EQ(uBlend, 3u);
    Gradient(2);
    ASSERT_TRUE(Describe());
    EXPECT_EQ(D::GetColorSource(Words(), 2), 2u);
    EXPECT_EQ(D::GetModifier(Words(), 2), 1u);
    EXPECT_EQ(D::GetBlendMode(Words(), 2), 3u);
    EXPECT_FALSE(EnSkyMaterial::GetStageConfiguration(m_spObject, 1, uSource, uModifier, uBlend));
    EXPECT_EQ(uSource, 2u);
}

TEST_F(EnSkyMaterialTest, StageRequirementsAndRefusals)
{
    const struct
    {
        const char* pcCase;
        u32 uStage;
        u32 uConfiguration;
        std::vector<const char*> kValues;
        bool bAccepted;
    } ROWS[] = {
        {"stage 4 oriented cube map", 4, 0x40503, {}, true},
        {"stage 4 oriented cube map, used", 4, 0x40103, {}, true},
        {"fog colour with the state's fog", 1, 0x30101, {}, true},
        {"modifier constant without its value", 0, 0x30302, {}, false},
        {"modifier constant", 0, 0x30302, {"ModifierConstant"}, true},
        {"horizon bias without its bias", 0, 0x30402, {"ModifierExponent"}, false},
        {"horizon bias", 0, 0x30402, {"ModifierExponent", "ModifierHorizonBias"}, true},
        {"cube map without a texturing property", 3, 0x10103, {}, false},
        {"colour source beyond its field", 0, 0x80103, {}, false},
        {"blend mode beyond its field", 0, 0x30104, {}, false},
    };
    for (const auto& k : ROWS) {
        m_spObject = new EnRenderObject;
        Stage(k.uStage, k.uConfiguration);
        for (const char* pc : k.kValues)
            Value(k.uStage, pc);
        EXPECT_EQ(Describe(), k.bAccepted) << k.pcCase;
        if (k.bAccepted) {
            EXPECT_EQ(D::GetColorSource(Words(), k.uStage), (k.uConfiguration >> 16) & 7u) << k.pcCase;
        }
    }
}

TEST_F(EnSkyMaterialTest, AnAtmosphereNeedsADirectionalLightInTheEffectState)
{
    EnSkyMaterial::SetAtmosphericCalculationMode(m_spObject, 1);
    EnPointer<EnPointLight> spPoint(new EnPointLight);
    EnPointer<EnDirectionalLight> spSun(new EnDirectionalLight);
    EnPointer<EnDynamicEffectState> spPoints(new EnDynamicEffectState);
    spPoints->AddEffect(spPoint);
    EXPECT_FALSE(Describe(spPoints));
    EXPECT_TRUE(Describe(nullptr));
    EXPECT_EQ(D::GetMode(Words()), 1u);
    EnPointer<EnDynamicEffectState> spBoth(new EnDynamicEffectState);
    spBoth->AddEffect(spPoint);
    spBoth->AddEffect(spSun);
    EXPECT_TRUE(Describe(spBoth));
    // The mode is written in place; mode 3 is none.
    EnSkyMaterial::SetAtmosphericCalculationMode(m_spObject, 2);
    EXPECT_EQ(m_spObject->GetExtraDataSize(), 1u);
    EXPECT_TRUE(Describe(spBoth));
    EXPECT_EQ(D::GetMode(Words()), 2u);
    EnSkyMaterial::SetAtmosphericCalculationMode(m_spObject, 3);
    EXPECT_FALSE(Describe(spBoth));
}

TEST_F(EnSkyMaterialTest, SkinnedMeshesAreRefusedAndForeignDescriptorsAreNotSplit)
{
    EnPointer<SkinnedObject> spSkinned(new SkinnedObject);
    EnSkyMaterial::SetAtmosphericCalculationMode(spSkinned, 1);
    EXPECT_FALSE(Describe(nullptr, spSkinned));
    EXPECT_FALSE(m_spMaterial->GenerateDescriptor(m_spObject, nullptr, nullptr, *m_spDescriptor));

    EnPointer<EnMaterialDescriptor> spForeign(new EnMaterialDescriptor(2));
    spForeign->SetIdentifier(EnFixedString("EnStandardMaterialDescriptor"));
    EnFragmentMaterial::RenderPassDescriptor kPass;
    kPass.CreateDescriptors(1, 0, 2);
    u32 uCount = 7;
    EXPECT_EQ(m_spMaterial->GenerateShaderDescArray(spForeign, &kPass, 1, uCount), 8u);
    EXPECT_EQ(uCount, 0u);
}

TEST_F(EnSkyMaterialTest, TheSplitPassesTheNormalForTheStagesThatReadIt)
{
    const struct
    {
        u32 uStageByte;
        bool bNormal;
    } ROWS[] = {{StageByte(1, 1, 1), true}, {StageByte(2, 1, 3), true}, {StageByte(4, 1, 1), true},
                {StageByte(3, 1, 1), false}, {StageByte(3, 4, 1), true}, {StageByte(3, 2, 2), false}};
    for (const auto& k : ROWS) {
        SkyPass kPass(m_spMaterial, 0xA0A0A000u | k.uStageByte, Word1(1));
        EXPECT_EQ(kPass.m_kPass.m_pkVertexDesc->GetWords()[0], 1u | (k.bNormal ? 4u : 0u)) << k.uStageByte;
    }
}

namespace
{
// A material with gated caches, a pass from two words and each graph in its own context.
class SkyRig
{
public:
    SkyRig(u32 uWord0, u32 uWord1)
        : m_spMaterial(new EnSkyMaterial(nullptr, false)), m_kCaches(m_spMaterial, "DX9", "vs_3_0", "ps_3_0", false),
          m_kPass(m_spMaterial, uWord0, uWord1)
    {
    }
    bool Vertex()
    {
        m_spContext.reset(new EnShadeContext(m_kCaches.m_spVertex));
        return m_spMaterial->GenerateVertexShadeTree(m_spContext->m_kContext, m_kPass.m_kPass.m_pkVertexDesc);
    }
    bool Pixel()
    {
        m_spContext.reset(new EnShadeContext(m_kCaches.m_spPixel));
        return m_spMaterial->GeneratePixelShadeTree(m_spContext->m_kContext, m_kPass.m_kPass.m_pkPixelDesc);
    }
    EnMaterialNodeGraph* Graph() { return m_spContext->Graph(); }
    u32 Count(const char* pc) { return EnCountNodes(Graph(), pc); }
    std::string Feeder(const char* pcNode, const char* pcInput, u32 n = 0)
    {
        return EnFeeder(Graph(), EnFindNode(Graph(), pcNode, n), pcInput);
    }
    std::vector<std::string> Names(bool bOutputs)
    {
        std::vector<std::string> k;
        EnMaterialNode* pkNode = bOutputs ? static_cast<EnMaterialNode*>(m_spContext->m_kContext.m_spOutputs)
                                          : m_spContext->m_kContext.m_spInputs;
        const u32 uCount = bOutputs ? pkNode->GetInputCount() : pkNode->GetOutputCount();
        for (u32 i = 0; i < uCount; ++i)
            k.push_back((bOutputs ? pkNode->GetInputResource(i) : pkNode->GetOutputResource(i))->GetVariable().GetString());
        return k;
    }
    u32 Uniforms(const char* pcVariable)
    {
        u32 u = 0;
        const EnMaterialNode* pk = m_spContext->m_kContext.m_spUniforms;
        for (u32 i = 0; i < pk->GetOutputCount(); ++i)
            u += pk->GetOutputResource(i)->GetVariable().EqualsText(pcVariable) ? 1 : 0;
        return u;
    }

    EnPointer<EnSkyMaterial> m_spMaterial;
    EnShadeCaches m_kCaches;
    SkyPass m_kPass;
    std::unique_ptr<EnShadeContext> m_spContext;
};
using Strings = std::vector<std::string>;
} // namespace

TEST_F(EnSkyMaterialTest, WithoutAtmosphereOrStagesThePixelIsTheStaticBlack)
{
    SkyRig k(UNUSED_STAGES, 0xA0u);
    ASSERT_TRUE(k.Pixel());
    EXPECT_EQ(k.Feeder("PixelOut", "Color0"), "=(0, 0, 0, 1)");
    EXPECT_EQ(k.Names(false), Strings{"WorldProjPos"});
    ASSERT_TRUE(k.Vertex());
    EXPECT_EQ(k.Names(true), Strings{"WorldProj"});
    EXPECT_EQ(k.Count("TransformPosition"), 2u);
    EXPECT_EQ(k.Feeder("VertexOut", "WorldProj"), "DestroyDepthInformation.posProjectedOut");
}

TEST_F(EnSkyMaterialTest, PerVertexScatteringSplitsTheWorkBetweenThePrograms)
{
    SkyRig k(UNUSED_STAGES, Word1(1));
    ASSERT_TRUE(k.Vertex());
    for (const auto& [pcName, uCount] : std::vector<std::pair<const char*, u32>>{
             {"TransformPosition", 2}, {"CalcViewVector", 1}, {"SplitFrameData", 1}, {"SplitAtmosphericScaleDepth", 1},
             {"SplitPlanetDimensions", 1}, {"SplitAtmosphericScatteringConsts", 1}, {"CalcPathThroughAtmosphere", 1},
             {"CalcAtmosphericScatteringValues", 1}, {"DestroyDepthInformation", 1}, {"CalcAtmosphericColor", 0}})
        EXPECT_EQ(k.Count(pcName), uCount) << pcName;
    EXPECT_EQ(k.Names(true), (Strings{"WorldProj", "WorldView", "RayleighScattering", "MieScattering"}));
    EXPECT_EQ(k.Feeder("CalcAtmosphericScatteringValues", "SunDirection"), "Uniforms.g_DirWorldDirection0");
    EXPECT_EQ(k.Feeder("CalcAtmosphericScatteringValues", "fKrESun"), "SplitAtmosphericScatteringConsts.fKrESun");
    ASSERT_TRUE(k.Pixel());
    for (const auto& [pcName, uCount] : std::vector<std::pair<const char*, u32>>{
             {"SplitFrameData", 1}, {"SplitAtmosphericScaleDepth", 1}, {"CalcAtmosphericColor", 1},
             {"HDRToneMapping", 1}, {"SplitPlanetDimensions", 0}, {"CalcAtmosphericScatteringValues", 0}})
        EXPECT_EQ(k.Count(pcName), uCount) << pcName;
    EXPECT_EQ(k.Names(false), (Strings{"WorldProjPos", "WorldView", "RayleighScattering", "MieScattering"}));
    EXPECT_EQ(k.Feeder("CalcAtmosphericColor", "RayleighRGBScattering"), "PixelIn.RayleighScattering");
    EXPECT_EQ(k.Feeder("PixelOut", "Color0"), "HDRToneMapping.outColor");
}

TEST_F(EnSkyMaterialTest, PerPixelScatteringLeavesTheVertexProgramTheViewVector)
{
    SkyRig k(UNUSED_STAGES, Word1(2));
    ASSERT_TRUE(k.Vertex());
    EXPECT_EQ(k.Count("CalcAtmosphericScatteringValues"), 0u);
    EXPECT_EQ(k.Count("SplitFrameData"), 0u);
    EXPECT_EQ(k.Names(true), (Strings{"WorldProj", "WorldView"}));
    ASSERT_TRUE(k.Pixel());
    for (const char* pcName : {"SplitFrameData", "SplitAtmosphericScaleDepth", "SplitPlanetDimensions",
                               "SplitAtmosphericScatteringConsts", "CalcPathThroughAtmosphere",
                               "CalcAtmosphericScatteringValues", "CalcAtmosphericColor", "HDRToneMapping"})
        EXPECT_EQ(k.Count(pcName), 1u) << pcName;
    EXPECT_EQ(k.Uniforms("g_DirWorldDirection0"), 1u);
    EXPECT_EQ(k.Feeder("CalcAtmosphericColor", "SunDirection"), "Uniforms.g_DirWorldDirection0");
    EXPECT_EQ(k.Feeder("CalcPathThroughAtmosphere", "WorldView"), "PixelIn.WorldView");
}

TEST_F(EnSkyMaterialTest, AGradientStageInterpolatesTheAtmosphereByHalf)
{
    SkyRig k(0xA0A0A000u | StageByte(2, 1, 3), Word1(1));
    ASSERT_TRUE(k.Pixel());
    // The gradient's own interpolation, then the stage's blend.
    ASSERT_EQ(k.Count("BlendValueInterpolate"), 2u);
    EXPECT_EQ(k.Feeder("BlendValueInterpolate", "ValueA", 1), "HDRToneMapping.outColor");
    EXPECT_EQ(k.Feeder("BlendValueInterpolate", "ValueB", 1), "BlendValueInterpolate.OutValue");
    EXPECT_EQ(k.Feeder("BlendValueInterpolate", "Modifier", 1), "");
    EXPECT_STREQ(EnFindNode(k.Graph(), "BlendValueInterpolate", 1)
                     ->GetInputResourceByVariableName(EnFixedString("Modifier"))
                     ->GetDefaultValue(),
                 "(0.5)");
    EXPECT_EQ(k.Feeder("BlendValueInterpolate", "ValueA", 0), "Uniforms.g_Stage0GradientHorizonColor");
    EXPECT_EQ(k.Feeder("BlendValueInterpolate", "Modifier", 0), "CalcHorizonBias.OutValue");
    EXPECT_EQ(k.Feeder("CalcHorizonBias", "Normal"), "PixelIn.Normal");
    EXPECT_EQ(k.Feeder("PixelOut", "Color0"), "BlendValueInterpolate.OutValue");
}

TEST_F(EnSkyMaterialTest, StagesReadingTheNormalMakeTheVertexProgramOutputIt)
{
    for (u32 uSource : {2u, 4u}) {
        SkyRig k(0xA0A0A000u | StageByte(uSource, 1, 1), 0xA0u);
        ASSERT_TRUE(k.Vertex());
        EXPECT_EQ(k.Names(true), (Strings{"WorldProj", "Normal"})) << uSource;
        EXPECT_EQ(k.Feeder("VertexOut", "Normal"), "TransformDirection.TransformDir");
        ASSERT_TRUE(k.Pixel());
        EXPECT_EQ(k.Names(false), (Strings{"WorldProjPos", "Normal"})) << uSource;
    }
    // A stage blend left to a hook that has none gives no pixel graph.
    SkyRig kCustom(0xA0A0A000u | StageByte(3, 1, 0), 0xA0u);
    EXPECT_FALSE(kCustom.Pixel());
}

// Every mode with each stage kind: a shader on the recording renderer whose programs pass the gate.
TEST_F(EnSkyMaterialTest, EveryModeAndStageKindCompilesOnTheRecordingRenderer)
{
    std::vector<std::pair<std::string, u32>> kStages = {
        {"no stage", 0xA0u},
        {"cube map, multiply", StageByte(1, 1, 1)},
        {"gradient, interpolate", StageByte(2, 1, 3)},
        {"fog, add with alpha", StageByte(3, 2, 2)},
        {"oriented cube map, constant", StageByte(4, 3, 3)},
        {"fog, horizon bias", StageByte(3, 4, 3)},
    };
    EnPointer<EnTestFragmentRenderer> spRenderer(new EnTestFragmentRenderer);
    for (u32 uMode = 0; uMode < 3; ++uMode) {
        for (const auto& [kName, uByte] : kStages) {
            for (u32 uStage : {0u, 4u}) {
                EnPointer<EnSkyMaterial> spMaterial(new EnSkyMaterial(nullptr, false));
                EnShadeCaches kCaches(spMaterial, "DX9", "vs_3_0", "ps_3_0");
                EnPointer<EnMaterialDescriptor> spDescriptor(new EnMaterialDescriptor(D::WORD_COUNT));
                spDescriptor->SetIdentifier(EnFixedString(D::IDENTIFIER));
                spDescriptor->GetWords()[0] = UNUSED_STAGES;
                spDescriptor->GetWords()[1] = Word1(uMode);
                D::SetStage(spDescriptor->GetWords(), uStage, uByte & 7u, (uByte >> 5) & 7u, (uByte >> 3) & 3u);
                const std::string kCase = kName + " in stage " + std::to_string(uStage) + ", mode " +
                                          std::to_string(uMode);
                EnShader* pkShader = spMaterial->GetShader(spDescriptor);
                if (!pkShader) {
                    std::string kLog;
                    for (const auto* pkCache : {kCaches.m_spVertex.Get(), kCaches.m_spPixel.Get()})
                        for (const EnGateProgramCache::Program& kProgram : pkCache->m_kPrograms)
                            if (!kProgram.m_bCompiled)
                                kLog += kProgram.m_kLog.substr(0, 600) + "\n" + kProgram.m_kText + "\n";
                    ADD_FAILURE() << kCase << ": no shader\n" << kLog;
                    continue;
                }
                auto* pkTest = static_cast<EnTestFragmentShader*>(pkShader);
                ASSERT_EQ(pkTest->m_kPasses.size(), 1u) << kCase;
                EXPECT_TRUE(pkTest->m_kPasses[0].m_aspPrograms[0] && pkTest->m_kPasses[0].m_aspPrograms[1]) << kCase;
                EXPECT_EQ(pkTest->m_uRenderStateFlag, 1u) << kCase;
                // The declaration: position and normal, three floats each.
                EXPECT_GE(pkTest->GetSemanticAdapterTable().GetEntryCount(), 2u) << kCase;
                const bool bCube = (uByte & 7u) == 1 || (uByte & 7u) == 4;
                EXPECT_EQ(pkTest->m_kPasses[0].m_kSamplers.size(), bCube ? 1u : 0u) << kCase;
                if (bCube) {
                    EXPECT_EQ(pkTest->m_kPasses[0].m_kSamplers[0].m_uObjectIndex, uStage) << kCase;
                }
            }
        }
    }
}

TEST_F(EnSkyMaterialTest, MadeBeforeAnyRendererItTakesTheFirstRenderersCachesAndMakesItsShader)
{
    // The grounds' sky made while no renderer ran (a level loaded headless first) still draws once one runs.
    ASSERT_EQ(EnRenderer::GetRenderer(), nullptr);
    EnPointer<EnSkyMaterial> spMaterial(new EnSkyMaterial(nullptr, true, EnFixedString("EarlySkyMaterial")));
    EXPECT_EQ(spMaterial->GetProgramCache(EnFragmentMaterial::PROGRAM_VERTEX), nullptr);
    EnPointer<EnTestFragmentRenderer> spRenderer(new EnTestFragmentRenderer);
    EXPECT_GE(EnFragmentMaterial::CreateMissingProgramCaches(spRenderer), 1u);
    ASSERT_NE(spMaterial->GetProgramCache(EnFragmentMaterial::PROGRAM_VERTEX), nullptr);
    ASSERT_NE(spMaterial->GetProgramCache(EnFragmentMaterial::PROGRAM_PIXEL), nullptr);
    EnPointer<EnMaterialDescriptor> spDescriptor(new EnMaterialDescriptor(D::WORD_COUNT));
    spDescriptor->SetIdentifier(EnFixedString(D::IDENTIFIER));
    spDescriptor->GetWords()[0] = UNUSED_STAGES;
    spDescriptor->GetWords()[1] = Word1(0);
    EXPECT_NE(spMaterial->GetShader(spDescriptor), nullptr);
}
