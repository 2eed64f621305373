// EnStandardMaterialSteps tests: the light loop's numbering and shadows (techniques, parallel splits, cube maps),
// projected maps, shading coefficients, the texture-map steps' sampling and combining, and the arithmetic steps'
// choice of fragments for absent and mismatched operands.
#include "engine/frame/EnShadowManager.h"
#include "engine/material/EnStandardMaterial.h"
#include "tests/EnShadeTreeTestSupport.h"
#include "tests/EnTestMaterialScope.h"
#include "tests/EnTestShadowManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using Resource = EnMaterialResource;

// A pixel program's context on "DX9" with its producer and consumer nodes.
class StepRig
{
public:
    StepRig()
        : m_spMaterial(new EnStandardMaterial(EnStandardMaterial::CreateNodeLibrary(), false)),
          m_kCaches(m_spMaterial, "DX9", "vs_3_0", "ps_3_0", false), m_kShade(m_kCaches.m_spPixel)
    {
        m_spMaterial->CreateShaderInputOutputNodes(Context(), EnFragmentMaterial::PROGRAM_PIXEL);
    }
    EnFragmentMaterial::Context& Context() { return m_kShade.m_kContext; }
    EnStandardMaterial& Material() { return *m_spMaterial; }
    EnMaterialNodeGraph* Graph() { return m_kShade.Graph(); }
    // A program input of that type.
    Resource* Value(const char* pcType, const char* pcName)
    {
        return Context().m_spInputs->AddOutputResource(EnFixedString(pcType), EnFixedString("TexCoord"),
                                                       EnFixedString(""), EnFixedString(pcName), 1);
    }
    u32 Count(const char* pcName) { return EnCountNodes(Graph(), pcName); }
    EnMaterialNode* Node(const char* pcName, u32 n = 0) { return EnFindNode(Graph(), pcName, n); }
    std::string Feeder(const char* pcNode, const char* pcInput, u32 n = 0)
    {
        return EnFeeder(Graph(), Node(pcNode, n), pcInput);
    }
    // The resource linked into the node's input, or null.
    Resource* Linked(const char* pcNode, const char* pcInput, u32 n = 0)
    {
        EnMaterialNode* pkNode = Node(pcNode, n);
        Resource* pkInput = pkNode ? pkNode->GetInputResourceByVariableName(EnFixedString(pcInput)) : nullptr;
        EnMaterialResourceLink* pkLink = pkInput ? Graph()->GetLinkToInput(pkInput) : nullptr;
        return pkLink ? pkLink->GetOutput() : nullptr;
    }
    std::string Name(const Resource* pkResource)
    {
        const EnMaterialNode* pkNode = pkResource ? Graph()->GetNodeOwningResource(pkResource) : nullptr;
        if (!pkNode)
            return "";
        return std::string(pkNode->GetName().GetString()) + "." + pkResource->GetVariable().GetString();
    }
    bool Lights(u32 uPoint, u32 uDirectional, u32 uSpot, u32 uMask, u32 uSlices = 1, u32 uWhich = 0,
                bool bTransitions = false, bool bSpecular = false, u32 uTechnique = EnShadowManager::STANDARD_TECHNIQUE_ID)
    {
        Resource* pkPos = Value("float4", "WorldPos");
        Resource* pkNormal = Value("float3", "WorldNormal");
        Resource* pkView = Value("float3", "WorldView");
        Resource* pkPower = Value("float4", "Power");
        m_pkAmbient = m_pkDiffuse = nullptr;
        m_pkSpecular = Value("float3", "SpecularIn");
        return Material().InsertLights(Context(), uSlices, uWhich, bTransitions, bSpecular, uPoint, uDirectional,
                                       uSpot, uMask, uTechnique, pkPos, pkNormal, pkView, pkPower, m_pkAmbient,
                                       m_pkDiffuse, m_pkSpecular);
    }

    Resource* m_pkAmbient = nullptr;
    Resource* m_pkDiffuse = nullptr;
    Resource* m_pkSpecular = nullptr;

private:
    EnPointer<EnStandardMaterial> m_spMaterial;
    EnShadeCaches m_kCaches;
    EnShadeContext m_kShade;
};

class EnStandardMaterialStepsTest : public testing::Test
{
protected:
    void SetUp() override { EnTestRestartShadowManager(); }
    void TearDown() override { EnShadowManager::Shutdown(); }

    EnTestMaterialScope m_kScope;
};

//-----------------------------------------------------------------------------
// lights and shadows
//-----------------------------------------------------------------------------

// Object type and index of the light position each "Light" node reads.
std::vector<std::pair<u32, u32>> LightBindings(StepRig& kRig)
{
    std::vector<std::pair<u32, u32>> k;
    for (u32 n = 0; n < kRig.Count("Light"); ++n) {
        const Resource* pkPos = kRig.Linked("Light", "LightPos", n);
        k.push_back(pkPos ? std::make_pair(pkPos->GetObjectType(), pkPos->GetExtraData()) : std::make_pair(0u, 99u));
    }
    return k;
}

using LightList = std::vector<std::pair<u32, u32>>;

TEST_F(EnStandardMaterialStepsTest, WithoutAShadowManagerEveryLightIsUnshadowedAndNumberedPerKind)
{
    EnShadowManager::Shutdown();
    StepRig kRig;
    ASSERT_TRUE(kRig.Lights(3, 2, 1, 0xFF));
    EXPECT_EQ(LightBindings(kRig), (LightList{{2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {4, 0}}));
    EXPECT_EQ(kRig.Count("ShadowMap") + kRig.Count("ShadowCubeMap") + kRig.Count("SpotShadowMap"), 0u);
    // Each light chains onto the one before.
    EXPECT_EQ(kRig.Feeder("Light", "DiffuseAccum", 0), "");
    EXPECT_EQ(kRig.Feeder("Light", "DiffuseAccum", 1), "Light.DiffuseAccumOut");
    EXPECT_EQ(kRig.Name(kRig.m_pkDiffuse), "Light.DiffuseAccumOut");
    EXPECT_EQ(kRig.Feeder("Light", "LightType", 0), "=(1)");
    EXPECT_EQ(kRig.Feeder("Light", "LightType", 3), "=(0)");
    EXPECT_EQ(kRig.Feeder("Light", "LightType", 5), "=(2)");
}

TEST_F(EnStandardMaterialStepsTest, ShadowedAndUnshadowedLightsOfAKindAreNumberedApart)
{
    {
        StepRig kRig;
        ASSERT_TRUE(kRig.Lights(2, 0, 0, 0x2));
        EXPECT_EQ(LightBindings(kRig), (LightList{{2, 0}, {5, 0}}));
        EXPECT_EQ(kRig.Feeder("Light", "Shadow", 0), "");
        EXPECT_EQ(kRig.Feeder("Light", "Shadow", 1), "ShadowCubeMap.ShadowOut");
    }
    {
        // The first shadowed spot light is number 0 of its own row whatever came before it.
        StepRig kRig;
        ASSERT_TRUE(kRig.Lights(0, 0, 3, 0x2));
        EXPECT_EQ(LightBindings(kRig), (LightList{{4, 0}, {7, 0}, {4, 1}}));
        const Resource* pkPos = kRig.Linked("Light", "LightPos", 1);
        ASSERT_TRUE(pkPos);
        EXPECT_EQ(std::string(pkPos->GetVariable().GetString()).rfind("g_ShadowSpot", 0), 0u);
        EXPECT_EQ(kRig.Feeder("SpotShadowMap", "LightDirection"), "Uniforms.g_ShadowSpotWorldDirection0");
        EXPECT_EQ(kRig.Feeder("SpotShadowMap", "ShadowMap"), "Uniforms.SpotShadow");
    }
}

TEST_F(EnStandardMaterialStepsTest, OnlyTheChosenDirectionalLightGetsTheParallelSplits)
{
    StepRig kRig;
    // Three point lights, then directional lights 3 and 4; light 4 is the split one.
    ASSERT_TRUE(kRig.Lights(3, 2, 0, 0x18, 4, 4));
    EXPECT_EQ(kRig.Count("ShadowMap"), 2u);
    EXPECT_EQ(kRig.Count("PSSMChooseSlice"), 1u);
    EXPECT_EQ(kRig.Count("PSSMTransform"), 1u);
    EXPECT_EQ(kRig.Feeder("ShadowMap", "WorldToLightProjMat", 0), "Uniforms.g_ShadowDirWorldToShadowMapMatrix0");
    EXPECT_EQ(kRig.Feeder("ShadowMap", "WorldToLightProjMat", 1), "PSSMTransform.WorldToLightProjMat");
    EXPECT_EQ(kRig.Feeder("ShadowMap", "ShadowMapViewport", 1), "PSSMTransform.ShadowMapViewport");
    EXPECT_EQ(LightBindings(kRig), (LightList{{2, 0}, {2, 1}, {2, 2}, {6, 0}, {6, 1}}));
}

TEST_F(EnStandardMaterialStepsTest, SliceCountsShapeTheSplitChoice)
{
    const struct
    {
        u32 m_uSlices;
        bool m_bTransitions;
        u32 m_uChoose;
        u32 m_uChooseArray;
        u32 m_uAdds;
        const char* m_pcDistance;
    } akRows[] = {{4, false, 1, 0, 0, "PSSMCamDistance"},
                  {4, true, 1, 0, 0, "PSSMCamDistanceWithTransition"},
                  {8, false, 0, 2, 1, "PSSMCamDistance"},
                  {8, true, 0, 2, 1, "PSSMCamDistanceWithTransition"}};
    for (const auto& kRow : akRows) {
        StepRig kRig;
        ASSERT_TRUE(kRig.Lights(0, 1, 0, 0x1, kRow.m_uSlices, 0, kRow.m_bTransitions));
        const u32 uGroups = kRow.m_uSlices / 4;
        EXPECT_EQ(kRig.Count("PSSMChooseSlice"), kRow.m_uChoose) << kRow.m_uSlices;
        EXPECT_EQ(kRig.Count("PSSMChooseSliceArray"), kRow.m_uChooseArray) << kRow.m_uSlices;
        EXPECT_EQ(kRig.Count("AddFloat"), kRow.m_uAdds) << kRow.m_uSlices;
        ASSERT_EQ(kRig.Count(kRow.m_pcDistance), 1u) << kRow.m_uSlices;
        const char* pcChoose = uGroups > 1 ? "PSSMChooseSliceArray" : "PSSMChooseSlice";
        const Resource* pkDistances = kRig.Linked(pcChoose, "SplitDistances");
        ASSERT_TRUE(pkDistances);
        EXPECT_EQ(pkDistances->GetCount(), uGroups);
        EXPECT_EQ(kRig.Node(pcChoose)->GetInputResourceByVariableName(EnFixedString("SplitDistances"))->GetCount(),
                  uGroups);
        for (const char* pcInput : {"SplitMatrices", "ShadowMapViewports"}) {
            const Resource* pkUniform = kRig.Linked("PSSMTransform", pcInput);
            ASSERT_TRUE(pkUniform) << pcInput;
            EXPECT_EQ(pkUniform->GetCount(), kRow.m_uSlices) << pcInput;
        }
        EXPECT_EQ(kRig.Feeder(pcChoose, "CamDistance"), std::string(kRow.m_pcDistance) + ".CamDistance");
        if (uGroups > 1) {
            EXPECT_EQ(kRig.Feeder(pcChoose, "SplitDistancesIndex", 0), "=(0)");
            EXPECT_EQ(kRig.Feeder(pcChoose, "SplitDistancesIndex", 1), "=(1)");
            EXPECT_EQ(kRig.Feeder("AddFloat", "V1"), "PSSMChooseSliceArray.SliceToUse");
            EXPECT_EQ(kRig.Feeder("PSSMTransform", "SliceToUse"), "AddFloat.Output");
        } else {
            EXPECT_EQ(kRig.Feeder("PSSMTransform", "SliceToUse"), "PSSMChooseSlice.SliceToUse");
        }
        if (kRow.m_bTransitions) {
            const Resource* pkNoise = kRig.Linked(kRow.m_pcDistance, "TransitionNoise");
            ASSERT_TRUE(pkNoise);
            EXPECT_TRUE(pkNoise->GetVariable().EqualsText("GreyscaleNoise"));
            EXPECT_TRUE(pkNoise->GetType().EqualsText("sampler2D"));
        }
    }
}

TEST_F(EnStandardMaterialStepsTest, TechniquesChooseTheReadFragmentAndACubeMapForPointLights)
{
    const struct
    {
        u16 m_uTechnique;
        const char* m_pcDirectional;
        const char* m_pcSpot;
    } akRows[] = {{EnShadowManager::STANDARD_TECHNIQUE_ID, "ShadowMap", "SpotShadowMap"},
                  {EnShadowManager::PCF_TECHNIQUE_ID, "PCFShadowMap", "SpotPCFShadowMap"},
                  {EnShadowManager::VSM_TECHNIQUE_ID, "VSMShadowMap", "SpotVSMShadowMap"}};
    for (const auto& kRow : akRows) {
        StepRig kRig;
        ASSERT_TRUE(kRig.Lights(1, 1, 1, 0x7, 1, 0, false, false, kRow.m_uTechnique));
        EXPECT_EQ(kRig.Count(kRow.m_pcDirectional), 1u);
        EXPECT_EQ(kRig.Count(kRow.m_pcSpot), 1u);
        ASSERT_EQ(kRig.Count("ShadowCubeMap"), 1u);
        const Resource* pkSampler = kRig.Linked("ShadowCubeMap", "ShadowMap");
        ASSERT_TRUE(pkSampler);
        EXPECT_TRUE(pkSampler->GetType().EqualsText("samplerCUBE"));
        EXPECT_TRUE(pkSampler->GetVariable().EqualsText("PointShadow"));
        EXPECT_EQ(kRig.Feeder("ShadowCubeMap", "WorldToLightProjMat"), "");
        EXPECT_EQ(kRig.Feeder(kRow.m_pcDirectional, "ShadowMap"), "Uniforms.DirShadow");
    }
    // A technique the manager does not know fails the step.
    StepRig kRig;
    EXPECT_FALSE(kRig.Lights(1, 0, 0, 0x1, 1, 0, false, false, 9));
}

TEST_F(EnStandardMaterialStepsTest, WithoutSpecularNoLightReadsTheSpecularValues)
{
    for (bool bSpecular : {false, true}) {
        StepRig kRig;
        ASSERT_TRUE(kRig.Lights(1, 1, 1, 0, 1, 0, false, bSpecular));
        for (u32 n = 0; n < 3; ++n)
            for (const char* pcInput : {"SpecularAccum", "WorldViewVector", "SpecularPower"})
                EXPECT_EQ(kRig.Feeder("Light", pcInput, n).empty(), !bSpecular)
                    << pcInput << n << bSpecular;
        EXPECT_EQ(kRig.Feeder("Light", "SpecularEnable"), bSpecular ? "=(true)" : "=(false)");
        // The specular sum stays as it came without specular.
        EXPECT_EQ(kRig.Name(kRig.m_pkSpecular), bSpecular ? "Light.SpecularAccumOut" : "PixelIn.SpecularIn");
    }
}

TEST_F(EnStandardMaterialStepsTest, ProjectedMapsScaleByTheirClipAndShadowsInvertIt)
{
    StepRig kRig;
    Resource* pkPos = kRig.Value("float4", "WorldPos");
    Resource* pkAccum = nullptr;
    ASSERT_TRUE(kRig.Material().InsertProjectedLightMap(kRig.Context(), kRig.Value("float4", "UVSet0"), 0, false, true,
                                                        pkPos, pkAccum, nullptr));
    ASSERT_TRUE(kRig.Material().InsertProjectedLightMap(kRig.Context(), kRig.Value("float4", "UVSet1"), 1, true, false,
                                                        pkPos, pkAccum, nullptr));
    // Only the clipped map is scaled, then the two samples add.
    ASSERT_EQ(kRig.Count("ScaleFloat3"), 1u);
    EXPECT_EQ(kRig.Feeder("ScaleFloat3", "Scale"), "ClippingPlaneTest.Scalar");
    EXPECT_EQ(kRig.Feeder("ScaleFloat3", "V1"), "TextureRGBSample.ColorOut");
    EXPECT_EQ(kRig.Feeder("ClippingPlaneTest", "InvertClip"), "");
    EXPECT_EQ(kRig.Feeder("ClippingPlaneTest", "WorldClipPlane"), "Uniforms.g_ProjLightMapWorldClippingPlane0");
    EXPECT_EQ(kRig.Feeder("AddFloat3", "V1"), "ScaleFloat3.Output");
    EXPECT_EQ(kRig.Feeder("AddFloat3", "V2"), "TextureRGBProjectSample.ColorOut");
    EXPECT_EQ(kRig.Name(pkAccum), "AddFloat3.Output");

    ASSERT_TRUE(kRig.Material().InsertProjectedShadowMap(kRig.Context(), kRig.Value("float4", "UVSet2"), 0, false,
                                                         true, pkPos, pkAccum, nullptr));
    EXPECT_EQ(kRig.Feeder("ClippingPlaneTest", "InvertClip", 1), "=(true)");
    EXPECT_EQ(kRig.Feeder("MultiplyScalarSatAddFloat3", "V1"), "AddFloat3.Output");
    EXPECT_EQ(kRig.Feeder("MultiplyScalarSatAddFloat3", "V2"), "TextureRGBSample.ColorOut");
    EXPECT_EQ(kRig.Feeder("MultiplyScalarSatAddFloat3", "Scalar"), "ClippingPlaneTest.Scalar");
    EXPECT_EQ(kRig.Feeder("TextureRGBSample", "Sampler", 1), "Uniforms.ProjectedShadow");
}

TEST_F(EnStandardMaterialStepsTest, ShadingCoefficientsWithoutColoursUseWhiteAndBlack)
{
    StepRig kRig;
    Resource *pkDiffuse = nullptr, *pkSpecular = nullptr;
    ASSERT_TRUE(kRig.Material().InsertShadingCoefficients(kRig.Context(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                                          nullptr, nullptr, pkDiffuse, pkSpecular));
    for (const char* pcInput : {"MatDiffuse", "MatSpecular", "MatAmbient"})
        EXPECT_EQ(kRig.Feeder("ComputeShadingCoefficients", pcInput), "=(1.0, 1.0, 1.0)") << pcInput;
    EXPECT_EQ(kRig.Feeder("ComputeShadingCoefficients", "MatEmissive"), "=(0.0, 0.0, 0.0)");
    EXPECT_EQ(kRig.Feeder("ComputeShadingCoefficients", "LightDiffuseAccum"), "");
    EXPECT_EQ(kRig.Feeder("ComputeShadingCoefficients", "Saturate"), "=(false)");
    EXPECT_EQ(kRig.Name(pkDiffuse), "ComputeShadingCoefficients.Diffuse");
    EXPECT_EQ(kRig.Name(pkSpecular), "ComputeShadingCoefficients.Specular");
}

//-----------------------------------------------------------------------------
// texture maps
//-----------------------------------------------------------------------------

TEST_F(EnStandardMaterialStepsTest, TheFirstMapIntoNoColourBecomesTheColour)
{
    StepRig kRig;
    Resource *pkColor = nullptr, *pkOpacity = nullptr;
    ASSERT_TRUE(kRig.Material().InsertBaseMap(kRig.Context(), kRig.Value("float2", "UVSet0"), pkColor, pkOpacity, false));
    EXPECT_EQ(kRig.Count("MultiplyFloat3") + kRig.Count("MultiplyFloat"), 0u);
    EXPECT_EQ(kRig.Name(pkColor), "SplitColorAndOpacity.Color");
    EXPECT_EQ(kRig.Name(pkOpacity), "SplitColorAndOpacity.Opacity");
    EXPECT_EQ(kRig.Feeder("TextureRGBASample", "Saturate"), "=(false)");
    EXPECT_EQ(kRig.Feeder("TextureRGBASample", "Sampler"), "Uniforms.Base");
}

TEST_F(EnStandardMaterialStepsTest, AnAlphaOnlyBaseMapChangesOnlyTheOpacity)
{
    StepRig kRig;
    Resource* pkColor = kRig.Value("float3", "Colour");
    Resource* pkOpacity = kRig.Value("float", "Opacity");
    Resource* const pkColorBefore = pkColor;
    ASSERT_TRUE(kRig.Material().InsertBaseMap(kRig.Context(), kRig.Value("float2", "UVSet0"), pkColor, pkOpacity, true));
    EXPECT_EQ(pkColor, pkColorBefore);
    EXPECT_EQ(kRig.Count("MultiplyFloat3"), 0u);
    EXPECT_EQ(kRig.Name(pkOpacity), "MultiplyFloat.Output");
    EXPECT_EQ(kRig.Feeder("MultiplyFloat", "V1"), "PixelIn.Opacity");
    EXPECT_EQ(kRig.Feeder("MultiplyFloat", "V2"), "SplitColorAndOpacity.Opacity");
}

TEST_F(EnStandardMaterialStepsTest, EachMapCombinesByItsRule)
{
    using Step = bool (*)(StepRig&, Resource*, Resource*&);
    const struct
    {
        const char* m_pcMap;
        Step m_pfnStep;
        const char* m_pcCombine;
        const char* m_pcSample;
        const char* m_pcSampler;
    } akRows[] = {
        {"base", [](StepRig& r, Resource* c, Resource*& v) {
             Resource* o = nullptr;
             return r.Material().InsertBaseMap(r.Context(), c, v, o, false);
         }, "MultiplyFloat3", "TextureRGBASample", "Base"},
        {"dark", [](StepRig& r, Resource* c, Resource*& v) { return r.Material().InsertDarkMap(r.Context(), c, v, nullptr); },
         "AddFloat3", "TextureRGBSample", "Dark"},
        {"glow", [](StepRig& r, Resource* c, Resource*& v) { return r.Material().InsertGlowMap(r.Context(), c, v, nullptr); },
         "AddFloat3", "TextureRGBSample", "Glow"},
        {"gloss", [](StepRig& r, Resource* c, Resource*& v) { return r.Material().InsertGlossMap(r.Context(), c, v); },
         "MultiplyFloat3", "TextureRGBSample", "Gloss"},
        {"decal", [](StepRig& r, Resource* c, Resource*& v) {
             return r.Material().InsertDecalMap(r.Context(), c, 1, v, nullptr);
         }, "LerpFloat3", "TextureRGBASample", "Decal1"},
    };
    for (const auto& kRow : akRows) {
        StepRig kRig;
        Resource* pkValue = kRig.Value("float3", "Running");
        ASSERT_TRUE(kRow.m_pfnStep(kRig, kRig.Value("float2", "UVSet0"), pkValue)) << kRow.m_pcMap;
        ASSERT_EQ(kRig.Count(kRow.m_pcCombine), 1u) << kRow.m_pcMap;
        EXPECT_EQ(kRig.Feeder(kRow.m_pcCombine, "V1"), "PixelIn.Running") << kRow.m_pcMap;
        EXPECT_EQ(kRig.Name(pkValue), std::string(kRow.m_pcCombine) + ".Output") << kRow.m_pcMap;
        EXPECT_EQ(kRig.Feeder(kRow.m_pcSample, "Saturate"), "=(false)") << kRow.m_pcMap;
        EXPECT_EQ(kRig.Feeder(kRow.m_pcSample, "Sampler"), std::string("Uniforms.") + kRow.m_pcSampler)
            << kRow.m_pcMap;
    }
    // A decal lerps by its own alpha.
    StepRig kRig;
    Resource* pkValue = kRig.Value("float3", "Running");
    ASSERT_TRUE(kRig.Material().InsertDecalMap(kRig.Context(), kRig.Value("float2", "UVSet0"), 0, pkValue, nullptr));
    EXPECT_EQ(kRig.Feeder("LerpFloat3", "LerpAmount"), "SplitColorAndOpacity.Opacity");
    EXPECT_EQ(kRig.Feeder("LerpFloat3", "V2"), "SplitColorAndOpacity.Color");
}

TEST_F(EnStandardMaterialStepsTest, TheDetailSampleIsDoubledBeforeItMultiplies)
{
    StepRig kRig;
    Resource* pkValue = kRig.Value("float3", "Running");
    ASSERT_TRUE(kRig.Material().InsertDetailMap(kRig.Context(), kRig.Value("float2", "UVSet0"), pkValue, nullptr));
    EXPECT_EQ(kRig.Feeder("ScaleFloat3", "Scale"), "=(2.0)");
    EXPECT_TRUE(kRig.Linked("ScaleFloat3", "Scale")->GetType().EqualsText("float"));
    EXPECT_EQ(kRig.Feeder("ScaleFloat3", "V1"), "TextureRGBSample.ColorOut");
    EXPECT_EQ(kRig.Feeder("MultiplyFloat3", "V2"), "ScaleFloat3.Output");
}

TEST_F(EnStandardMaterialStepsTest, EnvironmentTypesChooseTheSamplerAndABumpOffsetMovesTheCoordinate)
{
    const struct
    {
        u32 m_uType;
        const char* m_pcSample;
        const char* m_pcSampler;
    } akRows[] = {{1, "TextureRGBSample", "sampler2D"},
                  {2, "TextureRGBProjectSample", "sampler2D"},
                  {3, "TextureRGBSample", "sampler2D"},
                  {4, "TextureRGBCubeSample", "samplerCUBE"},
                  {5, "TextureRGBCubeSample", "samplerCUBE"}};
    for (const auto& kRow : akRows) {
        for (bool bBump : {false, true}) {
            StepRig kRig;
            Resource* pkSpecular = kRig.Value("float3", "Specular");
            Resource* pkBump = bBump ? kRig.Value("float2", "Bump") : nullptr;
            ASSERT_TRUE(kRig.Material().InsertEnvironmentMap(kRig.Context(), kRow.m_uType,
                                                             kRig.Value("float4", "UVSet1"), nullptr, pkSpecular, pkBump,
                                                             nullptr));
            const Resource* pkSampler = EnFindUniform(kRig.Context(), "EnvironmentMap");
            ASSERT_TRUE(pkSampler) << kRow.m_uType;
            EXPECT_TRUE(pkSampler->GetType().EqualsText(kRow.m_pcSampler)) << kRow.m_uType;
            EXPECT_EQ(kRig.Count("OffsetUVFloat4"), bBump ? 1u : 0u);
            EXPECT_EQ(kRig.Feeder(kRow.m_pcSample, "TexCoord"),
                      bBump ? "OffsetUVFloat4.TexCoordOut" : "PixelIn.UVSet1")
                << kRow.m_uType;
            EXPECT_EQ(kRig.Name(pkSpecular), "AddFloat3.Output");
        }
    }
}

//-----------------------------------------------------------------------------
// arithmetic
//-----------------------------------------------------------------------------

TEST_F(EnStandardMaterialStepsTest, AbsentAndMismatchedOperandsPassThroughOrFail)
{
    StepRig kRig;
    EnStandardMaterial& m = kRig.Material();
    EnFragmentMaterial::Context& c = kRig.Context();
    Resource* pkFloat = kRig.Value("float", "F");
    Resource* pkFloat2 = kRig.Value("float2", "F2");
    Resource* pkFloat3 = kRig.Value("float3", "F3");
    Resource* pkFloat4 = kRig.Value("float4", "F4");
    const u32 uNodes = kRig.Graph()->GetNodeCount();
    Resource* pkResult = nullptr;

    EXPECT_TRUE(m.InsertAdd(c, pkFloat3, pkFloat4, pkResult));
    EXPECT_EQ(pkResult, pkFloat3);
    EXPECT_TRUE(m.InsertMultiply(c, nullptr, pkFloat2, pkResult));
    EXPECT_EQ(pkResult, pkFloat2);
    EXPECT_FALSE(m.InsertMultiply(c, nullptr, nullptr, pkResult));
    EXPECT_FALSE(m.InsertScale(c, pkFloat4, pkFloat2, pkResult));
    EXPECT_FALSE(m.InsertLerp(c, pkFloat3, nullptr, pkFloat, pkResult));
    EXPECT_FALSE(m.InsertSplitRGBA(c, pkFloat3, pkResult, pkResult, pkResult, pkResult));
    EXPECT_FALSE(m.InsertNormalize(c, pkFloat));
    EXPECT_EQ(kRig.Graph()->GetNodeCount(), uNodes);

    pkResult = nullptr;
    ASSERT_TRUE(m.InsertScale(c, pkFloat, pkFloat, pkResult));
    EXPECT_EQ(kRig.Feeder("MultiplyFloat", "V2"), "PixelIn.F");
    EXPECT_EQ(kRig.Name(pkResult), "MultiplyFloat.Output");
    ASSERT_TRUE(m.InsertScale(c, pkFloat4, pkFloat, pkResult));
    EXPECT_EQ(kRig.Feeder("ScaleFloat4", "Scale"), "PixelIn.F");
}

TEST_F(EnStandardMaterialStepsTest, ConversionsInsertAFragmentOnlyWhereTheGraphCannotLink)
{
    StepRig kRig;
    EnStandardMaterial& m = kRig.Material();
    EnFragmentMaterial::Context& c = kRig.Context();
    Resource* pkResult = nullptr;
    ASSERT_TRUE(m.InsertMultiplyAdd(c, kRig.Value("float", "Weight"), kRig.Value("float4", "Colour"),
                                    kRig.Value("float3", "Base"), pkResult));
    EXPECT_EQ(kRig.Feeder("MultiplyAddFloat3", "V1"), "FloatToFloat3.Output");
    EXPECT_EQ(kRig.Feeder("FloatToFloat3", "Input"), "PixelIn.Weight");
    EXPECT_EQ(kRig.Feeder("MultiplyAddFloat3", "V2"), "PixelIn.Colour");
    EXPECT_EQ(kRig.Feeder("MultiplyAddFloat3", "V3"), "PixelIn.Base");
    EXPECT_EQ(kRig.Count("FloatToFloat3"), 1u);
    EXPECT_FALSE(m.InsertConversion(c, nullptr, kRig.Node("MultiplyAddFloat3")->GetInputResource(0)));
}
} // namespace

namespace
{
//-----------------------------------------------------------------------------
// geometry
//-----------------------------------------------------------------------------

TEST_F(EnStandardMaterialStepsTest, GeometryStepsLeaveWhatTheyDoNotBuild)
{
    StepRig kRig;
    EnStandardMaterial& m = kRig.Material();
    EnFragmentMaterial::Context& c = kRig.Context();
    Resource* pkPos = kRig.Value("float4", "WorldPos");
    Resource* pkNormal = kRig.Value("float3", "WorldNormal");

    // No normal: nothing, and true; kinds past 2 fail.
    Resource *pkN = pkNormal, *pkB = pkNormal, *pkT = pkNormal;
    EXPECT_TRUE(m.InsertNormalTransform(c, 0, nullptr, pkN, pkB, pkT));
    EXPECT_TRUE(!pkN && !pkB && !pkT);
    EXPECT_FALSE(m.InsertNormalTransform(c, 3, nullptr, pkN, pkB, pkT));

    // Without the view flag the view position stays as it was.
    Resource* pkProj = nullptr;
    Resource* pkView = pkNormal;
    ASSERT_TRUE(m.InsertProjection(c, false, pkPos, pkProj, pkView));
    EXPECT_EQ(pkView, pkNormal);
    EXPECT_EQ(kRig.Name(pkProj), "ProjectPositionWorldToProj.ProjPos");
    EXPECT_EQ(kRig.Feeder("ProjectPositionWorldToProj", "ViewProjection"), "Uniforms.g_ViewProj");

    // Projection type 0 or object type 0 gives no coordinate and succeeds; types past 5 fail.
    Resource* pkCoord = pkPos;
    EXPECT_TRUE(m.InsertProjectedTexCoords(c, pkPos, pkNormal, nullptr, 8, 0, 0, pkCoord));
    EXPECT_EQ(pkCoord, nullptr);
    EXPECT_TRUE(m.InsertProjectedTexCoords(c, pkPos, pkNormal, nullptr, 0, 1, 0, pkCoord));
    EXPECT_EQ(pkCoord, nullptr);
    EXPECT_FALSE(m.InsertProjectedTexCoords(c, pkPos, pkNormal, nullptr, 8, 6, 0, pkCoord));
    EXPECT_EQ(kRig.Count("ProjectTextureCoordinates"), 0u);

    // No environment map and no projected maps: the array is untouched.
    Resource* apkCoords[12] = {};
    u32 uCount = 2;
    EXPECT_TRUE(m.InsertDynamicEffectTexCoords(c, apkCoords, 12, pkPos, pkNormal, nullptr, 0, 0, 0, 0, 0, uCount));
    EXPECT_EQ(uCount, 2u);
    EXPECT_EQ(apkCoords[2], nullptr);
    // Two projected light maps, the second perspective: parallel then perspective projections, instances 0 and 1.
    EXPECT_TRUE(m.InsertDynamicEffectTexCoords(c, apkCoords, 12, pkPos, pkNormal, nullptr, 0, 2, 0x2, 0, 0, uCount));
    EXPECT_EQ(uCount, 4u);
    EXPECT_EQ(kRig.Feeder("ProjectTextureCoordinates", "TexTransform", 1),
              "Uniforms.g_ProjectedLightMapWorldProjectionTransform");
}

TEST_F(EnStandardMaterialStepsTest, MaterialColoursFollowTheColourSource)
{
    const struct
    {
        u32 m_uMode;
        u32 m_uLighting;
        bool m_bVertexColors;
        const char* m_pcSplit; // what the split reads
    } akRows[] = {{0, 1, false, "Uniforms.g_MaterialDiffuse"},
                  {0, 0, false, "Uniforms.g_MaterialEmissive"},
                  {1, 1, true, "Uniforms.g_MaterialDiffuse"},
                  {1, 0, true, "PixelIn.VertexColors"},
                  {2, 1, true, "PixelIn.VertexColors"},
                  {2, 0, false, "Uniforms.g_MaterialEmissive"}};
    for (const auto& kRow : akRows) {
        StepRig kRig;
        Resource *pkDiffuse, *pkSpecular, *pkPower, *pkAmbient, *pkEmissive, *pkOpacity;
        ASSERT_TRUE(kRig.Material().InsertMaterialColors(kRig.Context(), true, kRow.m_uMode, kRow.m_uLighting,
                                                         pkDiffuse, pkSpecular, pkPower, pkAmbient, pkEmissive,
                                                         pkOpacity));
        const bool bColors = kRig.Context().m_spInputs->GetOutputResourceByVariableName(
                                 EnFixedString("VertexColors")) != nullptr;
        EXPECT_EQ(bColors, kRow.m_bVertexColors) << kRow.m_uMode << kRow.m_uLighting;
        EXPECT_EQ(kRig.Feeder("SplitColorAndOpacity", "ColorAndOpacity"), kRow.m_pcSplit)
            << kRow.m_uMode << kRow.m_uLighting;
        EXPECT_EQ(kRig.Name(pkOpacity), "SplitColorAndOpacity.Opacity");
        EXPECT_EQ(kRig.Name(pkSpecular), "Uniforms.g_MaterialSpecular");
        EXPECT_EQ(kRig.Name(pkPower), "Uniforms.g_MaterialPower");
    }
}

TEST_F(EnStandardMaterialStepsTest, AMissingFragmentFailsTheTree)
{
    EnPointer<EnStandardMaterial> spMaterial(new EnStandardMaterial(new EnMaterialNodeLibrary(1), false));
    EnShadeCaches kCaches(spMaterial, "DX9", "vs_3_0", "ps_3_0", false);
    EnFragmentMaterial::RenderPassDescriptor kPass;
    kPass.CreateDescriptors(4, 0, 5);
    EnShadeContext kVertex(kCaches.m_spVertex);
    EXPECT_FALSE(spMaterial->GenerateVertexShadeTree(kVertex.m_kContext, kPass.m_pkVertexDesc));
    EnShadeContext kPixel(kCaches.m_spPixel);
    EXPECT_FALSE(spMaterial->GeneratePixelShadeTree(kPixel.m_kContext, kPass.m_pkPixelDesc));
    // A descriptor of too few words builds nothing.
    EnGPUProgramDescriptor kShort(2);
    EXPECT_FALSE(spMaterial->GenerateVertexShadeTree(kVertex.m_kContext, &kShort));
    EXPECT_FALSE(spMaterial->GeneratePixelShadeTree(kPixel.m_kContext, nullptr));
}
} // namespace
