// EnStandardMaterialTrees tests: shaders for a table of render states on both platforms, whose programs pass the
// gate and keep the interpolator contract; the vertex tree's outputs, inputs and uniforms; the pixel tree's texture
// stage, lighting combination, fog and alpha test; the environment map of a normal-mapped object.
#include "engine/frame/EnShadowManager.h"
#include "engine/material/EnStandardMaterial.h"
#include "engine/material/EnStandardMaterialDescriptor.h"
#include "engine/material/EnStandardPixelProgramDescriptor.h"
#include "engine/material/EnStandardVertexProgramDescriptor.h"
#include "tests/EnShadeTreeTestSupport.h"
#include "tests/EnTestFragmentShader.h"
#include "tests/EnTestMaterialScope.h"
#include "tests/ZrShaderGate.h"
#include "tests/EnTestShadowManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using M = EnStandardMaterialDescriptor;
using V = EnStandardVertexProgramDescriptor;
using P = EnStandardPixelProgramDescriptor;

struct Platform
{
    const char* m_pcPlatform;
    const char* m_pcVertex;
    const char* m_pcPixel;
};
const Platform PLATFORMS[] = {{"DX9", "vs_3_0", "ps_2_0"}, {"DX9", "vs_3_0", "ps_3_0"}, {"D3D10", "vs_4_0", "ps_4_0"}};

class EnStandardMaterialTreesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnTestRestartShadowManager();
        EnShadowManager* pkShadows = EnShadowManager::GetShadowManager();
        pkShadows->SetActiveShadowTechnique(1, pkShadows->GetKnownShadowTechnique(EnShadowManager::PCF_TECHNIQUE_ID));
        pkShadows->SetActiveShadowTechnique(2, pkShadows->GetKnownShadowTechnique(EnShadowManager::VSM_TECHNIQUE_ID));
    }
    void TearDown() override { EnShadowManager::Shutdown(); }

    EnTestMaterialScope m_kScope;
};

// What the interpolator contract asks of one pass.
void CheckContract(const std::string& kState, const Platform& kPlatform, EnTestFragmentShader* pkShader,
                   const EnShadeCaches& kCaches)
{
    ASSERT_EQ(pkShader->m_kPasses.size(), 1u);
    const auto* pkVertex = static_cast<const EnTestProgram*>(pkShader->m_kPasses[0].m_aspPrograms[0].Get());
    const auto* pkPixel = static_cast<const EnTestProgram*>(pkShader->m_kPasses[0].m_aspPrograms[1].Get());
    ASSERT_TRUE(pkVertex && pkPixel);
    const std::string& kVertexText = pkVertex->GetText();
    const std::string& kPixelText = pkPixel->GetText();

    // Pixel inputs are vertex outputs at least as wide.
    const std::vector<EnProgramMember> kOutputs = EnStructMembers(kVertexText, "Output");
    ASSERT_FALSE(kOutputs.empty()) << kState;
    EXPECT_EQ(kOutputs[0].m_kVariable, "PosProjected") << kState;
    EXPECT_FALSE(EnStructMembers(kPixelText, "Input").empty()) << kState;
    EXPECT_FALSE(EnStructMembers(kVertexText, "Input").empty()) << kState;
    for (const EnProgramMember& kInput : EnStructMembers(kPixelText, "Input")) {
        bool bFound = false;
        for (const EnProgramMember& kOutput : kOutputs)
            if (kOutput.m_kSemantic == kInput.m_kSemantic) {
                bFound = true;
                EXPECT_GE(EnTypeWidth(kOutput.m_kType), EnTypeWidth(kInput.m_kType))
                    << kState << ": " << kInput.m_kVariable << " from " << kOutput.m_kVariable;
            }
        EXPECT_TRUE(bFound) << kState << " on " << kPlatform.m_pcPixel << ": pixel input " << kInput.m_kVariable
                            << " : " << kInput.m_kSemantic << " has no vertex output";
    }

    // Vertex inputs are entries of the declaration.
    const EnSemanticAdapterTable& kTable = pkShader->GetSemanticAdapterTable();
    for (const EnProgramMember& kInput : EnStructMembers(kVertexText, "Input")) {
        bool bFound = false;
        for (u32 e = 0; e < kTable.GetEntryCount() && !bFound; ++e) {
            const EnSemanticAdapterTable::Entry& kEntry = kTable.GetEntry(e);
            if (kEntry.m_kRendererSemantic.IsNull())
                continue;
            const std::string kName = std::string(kEntry.m_kRendererSemantic.GetString()) +
                                      std::to_string(unsigned(kEntry.m_uRendererIndex));
            bFound = kName == kInput.m_kSemantic;
        }
        EXPECT_TRUE(bFound) << kState << ": vertex input " << kInput.m_kVariable << " : " << kInput.m_kSemantic
                            << " is not declared";
    }

    // Every declared constant is in the program's uniform list, in text order, and the map took it.
    for (u32 uType = 0; uType < 2; ++uType) {
        const std::string& kText = uType == 0 ? kVertexText : kPixelText;
        const EnGateProgramCache* pkCache = uType == 0 ? kCaches.m_spVertex : kCaches.m_spPixel;
        const EnGateProgramCache::Program* pkRecord = nullptr;
        for (const EnGateProgramCache::Program& kProgram : pkCache->m_kPrograms)
            if (kProgram.m_kText == kText)
                pkRecord = &kProgram;
        ASSERT_TRUE(pkRecord) << kState;
        EXPECT_EQ(EnDeclaredUniforms(kText), pkRecord->m_kUniforms) << kState;
        const EnTestConstantMap* pkMap = pkShader->m_kPasses[0].m_aspMaps[uType];
        ASSERT_TRUE(pkMap) << kState;
        for (const std::string& kUniform : pkRecord->m_kUniforms) {
            bool bMapped = false;
            for (const EnTestConstantMap::Entry& kEntry : pkMap->m_kEntries)
                bMapped |= kEntry.m_kVariable == kUniform;
            for (const EnTestFragmentShader::Sampler& kSampler : pkShader->m_kPasses[0].m_kSamplers)
                bMapped |= kSampler.m_kVariable == kUniform;
            EXPECT_TRUE(bMapped) << kState << ": " << kUniform << " is not in the constant map";
        }
    }
}

TEST_F(EnStandardMaterialTreesTest, EveryStateOfTheTableGetsAShaderWhoseProgramsPassTheGateAndMatch)
{
    const std::vector<EnShadeState> kStates = EnShadeStateTable();
    for (const Platform& kPlatform : PLATFORMS) {
        EnPointer<EnTestFragmentRenderer> spRenderer(new EnTestFragmentRenderer);
        for (const EnShadeState& kState : kStates) {
            EnPointer<EnStandardMaterial> spMaterial(new EnStandardMaterial(EnStandardMaterial::CreateNodeLibrary(),
                                                                            false));
            EnShadeCaches kCaches(spMaterial, kPlatform.m_pcPlatform, kPlatform.m_pcVertex, kPlatform.m_pcPixel);
            EnPointer<EnMaterialDescriptor> spDescriptor(new EnMaterialDescriptor(M::WORD_COUNT));
            kState.Write(*spDescriptor);
            const std::string kName = std::string(kState.m_pcName) + " on " + kPlatform.m_pcPixel;
            EnShader* pkShader = spMaterial->GetShader(spDescriptor);
            if (kState.m_bBeyondPs20 && std::string(kPlatform.m_pcPixel) == "ps_2_0") {
                // Refused for its registers only; the text itself passes the gate.
                EXPECT_EQ(pkShader, nullptr) << kName;
                bool bRefused = false;
                for (const EnGateProgramCache::Program& kProgram : kCaches.m_spPixel->m_kPrograms) {
                    if (kProgram.m_bCompiled)
                        continue;
                    bRefused = true;
                    EXPECT_NE(kProgram.m_kLog.find("beyond the 32 registers of ps_2_0"), std::string::npos)
                        << kName << "\n" << kProgram.m_kLog;
                    EnShaderCompiler::Result kResult;
                    EXPECT_TRUE(ZrShaderGate(kProgram.m_kText.c_str(), 1, kResult)) << kName << kResult.m_kLog;
                }
                EXPECT_TRUE(bRefused) << kName;
                continue;
            }
            if (!pkShader) {
                std::string kLog;
                for (const auto* pkCache : {kCaches.m_spVertex.Get(), kCaches.m_spPixel.Get()})
                    for (const EnGateProgramCache::Program& kProgram : pkCache->m_kPrograms)
                        if (!kProgram.m_bCompiled)
                            kLog += kProgram.m_kLog.substr(0, 400) + "\n" + kProgram.m_kText + "\n";
                ADD_FAILURE() << kName << ": no shader\n" << kLog;
                continue;
            }
            CheckContract(kName, kPlatform, static_cast<EnTestFragmentShader*>(pkShader), kCaches);
        }
    }
}
} // namespace

namespace
{
// One material with caches of a platform, a pass cut from a render state and a context for either program.
class ShadeRig
{
public:
    explicit ShadeRig(const char* pcPlatform = "DX9", const char* pcVertex = "vs_3_0", const char* pcPixel = "ps_3_0")
        : m_spMaterial(new EnStandardMaterial(EnStandardMaterial::CreateNodeLibrary(), false)),
          m_kCaches(m_spMaterial, pcPlatform, pcVertex, pcPixel, false)
    {
        m_kPass.CreateDescriptors(V::WORD_COUNT, 0, P::WORD_COUNT);
    }
    // The pass the cut makes of the state.
    void Cut(const EnShadeState& kState)
    {
        EnPointer<EnMaterialDescriptor> spDescriptor(new EnMaterialDescriptor(M::WORD_COUNT));
        kState.Write(*spDescriptor);
        u32 uPasses = 0;
        ASSERT_EQ(m_spMaterial->GenerateShaderDescArray(spDescriptor, &m_kPass, 1, uPasses), 0u);
    }
    bool Vertex()
    {
        m_spContext.reset(new EnShadeContext(m_kCaches.m_spVertex));
        return m_spMaterial->GenerateVertexShadeTree(Context(), m_kPass.m_pkVertexDesc);
    }
    bool Pixel()
    {
        m_spContext.reset(new EnShadeContext(m_kCaches.m_spPixel));
        return m_spMaterial->GeneratePixelShadeTree(Context(), m_kPass.m_pkPixelDesc);
    }
    EnFragmentMaterial::Context& Context() { return m_spContext->m_kContext; }
    EnMaterialNodeGraph* Graph() { return m_spContext->Graph(); }
    V VertexFields() { return V(*m_kPass.m_pkVertexDesc); }
    P PixelFields() { return P(*m_kPass.m_pkPixelDesc); }
    u32 Count(const char* pcName) { return EnCountNodes(Graph(), pcName); }
    EnMaterialNode* Node(const char* pcName, u32 n = 0) { return EnFindNode(Graph(), pcName, n); }
    std::string Feeder(const char* pcNode, const char* pcInput, u32 n = 0)
    {
        return EnFeeder(Graph(), Node(pcNode, n), pcInput);
    }
    // Variables of the program's outputs (vertex) or inputs (pixel), in declaration order.
    std::vector<std::string> Outputs()
    {
        std::vector<std::string> k;
        for (u32 i = 0; i < Context().m_spOutputs->GetInputCount(); ++i)
            k.push_back(Context().m_spOutputs->GetInputResource(i)->GetVariable().GetString());
        return k;
    }
    std::vector<std::string> Inputs()
    {
        std::vector<std::string> k;
        for (u32 i = 0; i < Context().m_spInputs->GetOutputCount(); ++i)
            k.push_back(Context().m_spInputs->GetOutputResource(i)->GetVariable().GetString());
        return k;
    }

    EnPointer<EnStandardMaterial> m_spMaterial;
    EnShadeCaches m_kCaches;
    EnFragmentMaterial::RenderPassDescriptor m_kPass;
    std::unique_ptr<EnShadeContext> m_spContext;
};

using Strings = std::vector<std::string>;

TEST_F(EnStandardMaterialTreesTest, AVertexDescriptorWithOnlyATransformOutputsTheProjectedPosition)
{
    const struct
    {
        u32 m_uTransform;
        bool m_bBuilt;
    } akRows[] = {{0, true}, {1, true}, {2, false}, {3, true}};
    for (const auto& kRow : akRows) {
        ShadeRig kRig;
        V kV = kRig.VertexFields();
        kV.Set(V::TRANSFORM, kRow.m_uTransform);
        ASSERT_EQ(kRig.Vertex(), kRow.m_bBuilt) << kRow.m_uTransform;
        if (!kRow.m_bBuilt)
            continue;
        EXPECT_EQ(kRig.Outputs(), Strings{"PosProjected"}) << kRow.m_uTransform;
        EnMaterialResource* pkPosition = kRig.Context().m_spInputs->GetOutputResource(0);
        EXPECT_TRUE(pkPosition->GetVariable().EqualsText("Position"));
        EXPECT_TRUE(pkPosition->GetSemantic().EqualsText("Position"));
        EXPECT_TRUE(pkPosition->GetLabel().EqualsText("Local"));
        // The graph heads the text with the descriptor's text form.
        const std::string kText = kRig.m_spContext->Text();
        EXPECT_EQ(kText.find(std::string("/*\nShader description:\n") + kV.ToString().GetText()), 0u);
        EnShaderCompiler::Result kResult;
        EXPECT_TRUE(ZrShaderGate(kText.c_str(), 0, kResult)) << kResult.m_kLog;
    }
}

TEST_F(EnStandardMaterialTreesTest, ASkinnedObjectBindsOnePaletteOfThirtyBones)
{
    ShadeRig kRig;
    kRig.VertexFields().Set(V::TRANSFORM, 1);
    ASSERT_TRUE(kRig.Vertex());
    u32 uPalettes = 0;
    EnMaterialNode* pkUniforms = kRig.Context().m_spUniforms;
    for (u32 i = 0; i < pkUniforms->GetOutputCount(); ++i)
        if (pkUniforms->GetOutputResource(i)->GetSemantic().EqualsText("SkinBoneMatrix3")) {
            ++uPalettes;
            EXPECT_EQ(pkUniforms->GetOutputResource(i)->GetCount(), 30u);
        }
    EXPECT_EQ(uPalettes, 1u);
    EXPECT_EQ(kRig.Feeder("TransformSkinnedPosition", "Bones"), "Uniforms.g_SkinBoneMatrix3");
    EXPECT_EQ(kRig.Feeder("TransformSkinnedPosition", "BlendIndices"), "VertexIn.BlendIndices");
}

TEST_F(EnStandardMaterialTreesTest, ReflectingEnvironmentTypesComputeTheViewVectorWithoutViewOutputs)
{
    for (u32 uType = 0; uType <= 5; ++uType) {
        ShadeRig kRig;
        V kV = kRig.VertexFields();
        kV.Set(V::NORMAL, 1);
        kV.Set(V::ENVMAPTYPE, uType);
        ASSERT_TRUE(kRig.Vertex()) << uType;
        const bool bReflects = uType == 3 || uType == 5;
        EXPECT_EQ(kRig.Count("CalculateViewVector"), bReflects ? 1u : 0u) << uType;
        EXPECT_EQ(kRig.Count("WorldReflect"), bReflects ? 1u : 0u) << uType;
        if (bReflects) {
            EXPECT_EQ(kRig.Feeder("WorldReflect", "NormalizeNormal"), "=(true)");
        }
        // Every type but 0 gives the environment coordinate; type 3 normalises the reflection first.
        EXPECT_EQ(kRig.Count("ProjectTextureCoordinates"), uType != 0 ? 1u : 0u) << uType;
        EXPECT_EQ(kRig.Outputs().size(), uType != 0 ? 2u : 1u) << uType;
    }
}

TEST_F(EnStandardMaterialTreesTest, OutputsOfOneSetShareAnInputAndATransformedOutputHasItsOwnTransform)
{
    ShadeRig kRig;
    V kV = kRig.VertexFields();
    kV.Set(V::OUTPUTUVCOUNT, 3);
    kV.SetOutputSource(0, 3, false);
    kV.SetOutputSource(1, 3, false);
    kV.SetOutputSource(2, 3, true);
    ASSERT_TRUE(kRig.Vertex());
    EXPECT_EQ(kRig.Inputs(), (Strings{"Position", "UVSet0"}));
    ASSERT_EQ(kRig.Count("TexTransformApply"), 1u);
    EXPECT_EQ(kRig.Feeder("TexTransformApply", "TexCoord"), "VertexIn.UVSet0");
    EXPECT_EQ(kRig.Feeder("TexTransformApply", "TexTransform"), "Uniforms.UVSet2_TexTransform");
    EnMaterialResource* pkTransform = EnFindUniform(kRig.Context(), "UVSet2_TexTransform");
    ASSERT_TRUE(pkTransform);
    EXPECT_EQ(pkTransform->GetSource(), u32(EnMaterialResource::SOURCE_PREDEFINED));
    EXPECT_TRUE(pkTransform->GetType().EqualsText("float4x4"));
    // One untransformed set, then the transformed output.
    EXPECT_EQ(pkTransform->GetExtraData(), 1u);
    EXPECT_EQ(kRig.Outputs(), (Strings{"PosProjected", "UVSet0", "UVSet1"}));
}

TEST_F(EnStandardMaterialTreesTest, FogTypesBindTheirTypeAndRange)
{
    const struct
    {
        u32 m_uFog;
        const char* m_pcType;
        const char* m_pcRange;
    } akRows[] = {{1, "=(3)", "=(false)"}, {2, "=(3)", "=(true)"}, {3, "=(0)", "=(false)"}};
    for (const auto& kRow : akRows) {
        ShadeRig kRig;
        kRig.VertexFields().Set(V::FOGTYPE, kRow.m_uFog);
        ASSERT_TRUE(kRig.Vertex());
        EXPECT_EQ(kRig.Feeder("CalculateFog", "FogType"), kRow.m_pcType) << kRow.m_uFog;
        EXPECT_EQ(kRig.Feeder("CalculateFog", "FogRange"), kRow.m_pcRange) << kRow.m_uFog;
        EXPECT_EQ(kRig.Feeder("CalculateFog", "ViewPosition"), "ProjectPositionWorldToViewToProj.ViewPos");
        EXPECT_EQ(kRig.Feeder("CalculateFog", "FogDensity"), "Uniforms.g_FogDensity");
        EXPECT_EQ(kRig.Outputs().back(), "FogOut");
        // The float4 density reaches the float parameter through the compiler's D3DX rewrite.
        EnShaderCompiler::Result kResult;
        EXPECT_TRUE(ZrShaderGate(kRig.m_spContext->Text().c_str(), 0, kResult)) << kResult.m_kLog;
    }
}

TEST_F(EnStandardMaterialTreesTest, VertexLightingAddsOutputsOnlyWhenItLights)
{
    const struct
    {
        u32 m_uLights;
        bool m_bOnly;
        u32 m_uLightingMode;
        u32 m_uLightNodes;
        Strings m_kOutputs;
    } akRows[] = {
        {0, false, 1, 0, {"PosProjected"}},
        {2, false, 1, 2, {"PosProjected", "DiffuseAccum", "AmbientAccum"}},
        {2, false, 0, 0, {"PosProjected"}},
        {2, true, 1, 2, {"PosProjected", "DiffuseAccum"}},
        {2, true, 0, 0, {"PosProjected", "DiffuseAccum"}},
        {0, true, 1, 0, {"PosProjected", "DiffuseAccum"}},
    };
    for (const auto& kRow : akRows) {
        ShadeRig kRig;
        V kV = kRig.VertexFields();
        kV.Set(V::NORMAL, 1);
        kV.Set(V::APPLYMODE, 1);
        kV.Set(V::POINTLIGHTCOUNT, kRow.m_uLights);
        kV.Set(V::VERTEXLIGHTSONLY, kRow.m_bOnly);
        kV.Set(V::LIGHTINGMODE, kRow.m_uLightingMode);
        ASSERT_TRUE(kRig.Vertex());
        EXPECT_EQ(kRig.Count("Light"), kRow.m_uLightNodes) << kRow.m_uLights << kRow.m_bOnly;
        EXPECT_EQ(kRig.Outputs(), kRow.m_kOutputs) << kRow.m_uLights << kRow.m_bOnly << kRow.m_uLightingMode;
    }
}

// The pixel program reads the vertex colours whenever it shades them itself; the vertex program hands them over in
// every such case (a textured, vertex-coloured mesh under per-pixel lights read an unwritten interpolator: black).
TEST_F(EnStandardMaterialTreesTest, VertexColoursReachThePixelProgramWheneverItShadesThem)
{
    const struct
    {
        u32 m_uApply;
        u32 m_uLights;
        bool m_bOnly;
        u32 m_uColorMode;
        u32 m_uLightingMode;
        bool m_bPassed;
    } akRows[] = {
        {0, 0, false, 1, 1, true},  {0, 0, false, 2, 0, false}, {1, 0, false, 1, 1, true},
        {1, 2, false, 2, 1, true},  {1, 2, true, 1, 1, false},  {1, 0, false, 0, 1, false},
        {1, 0, false, 2, 0, false}, {1, 0, true, 2, 1, false},
    };
    for (const auto& kRow : akRows) {
        ShadeRig kRig;
        V kV = kRig.VertexFields();
        kV.Set(V::NORMAL, 1);
        kV.Set(V::VERTEXCOLORS, 1);
        kV.Set(V::APPLYMODE, kRow.m_uApply);
        kV.Set(V::POINTLIGHTCOUNT, kRow.m_uLights);
        kV.Set(V::VERTEXLIGHTSONLY, kRow.m_bOnly);
        kV.Set(V::AMBDIFFEMISSIVE, kRow.m_uColorMode);
        kV.Set(V::LIGHTINGMODE, kRow.m_uLightingMode);
        ASSERT_TRUE(kRig.Vertex());
        const Strings kOutputs = kRig.Outputs();
        EXPECT_EQ(std::find(kOutputs.begin(), kOutputs.end(), "VertexColors") != kOutputs.end(), kRow.m_bPassed)
            << kRow.m_uApply << kRow.m_uLights << kRow.m_bOnly << kRow.m_uColorMode << kRow.m_uLightingMode;
    }
}

TEST_F(EnStandardMaterialTreesTest, AnUnlitPixelWithoutMapsIsTheWhiteConstant)
{
    ShadeRig kRig;
    ASSERT_TRUE(kRig.Pixel());
    EXPECT_EQ(kRig.Feeder("CompositeFinalRGBColor", "DiffuseColor"), "=(1.0f, 1.0f, 1.0f)");
    EXPECT_EQ(kRig.Feeder("CompositeFinalRGBAColor", "FinalOpacity"), "");
    EXPECT_EQ(kRig.Outputs(), Strings{"Color0"});
    EnShaderCompiler::Result kResult;
    EXPECT_TRUE(ZrShaderGate(kRig.m_spContext->Text().c_str(), 1, kResult)) << kResult.m_kLog;
}

TEST_F(EnStandardMaterialTreesTest, VertexLightingWithoutPixelLightsMultipliesTheInterpolatedColour)
{
    ShadeRig kRig;
    EnShadeState kState;
    kState.m_uMaps = EnShadeState::BASE;
    kState.m_uPoint = 2;
    kRig.Cut(kState);
    ASSERT_TRUE(kRig.Pixel());
    EXPECT_EQ(kRig.Count("ComputeShadingCoefficients"), 0u);
    EXPECT_EQ(kRig.Feeder("SplitColorAndOpacity", "ColorAndOpacity"), "PixelIn.DiffuseAccum");
    ASSERT_EQ(kRig.Count("MultiplyFloat3"), 1u);
    EXPECT_EQ(kRig.Feeder("MultiplyFloat3", "V1"), "SplitColorAndOpacity.Color");
    // The base sample's colour, split from its alpha by the second split.
    EXPECT_EQ(kRig.Feeder("MultiplyFloat3", "V2"), "SplitColorAndOpacity.Color");
    EXPECT_EQ(kRig.Feeder("SplitColorAndOpacity", "ColorAndOpacity", 1), "TextureRGBASample.ColorOut");
    EXPECT_EQ(kRig.Feeder("CompositeFinalRGBColor", "DiffuseColor"), "MultiplyFloat3.Output");
}

TEST_F(EnStandardMaterialTreesTest, AParallaxMapMovesTheCoordinateOfEveryLaterMapOfItsSet)
{
    ShadeRig kRig;
    EnShadeState kState;
    kState.m_uNormal = 2;
    kState.m_uMaps = EnShadeState::PARALLAX | EnShadeState::BASE | EnShadeState::DETAIL | EnShadeState::GLOSS;
    kState.m_auSets[0] = 0; // parallax
    kState.m_auSets[1] = 0; // base
    kState.m_auSets[2] = 1; // detail
    kState.m_auSets[3] = 0; // gloss
    kRig.Cut(kState);
    ASSERT_TRUE(kRig.Pixel());
    EXPECT_EQ(kRig.Feeder("CalculateParallaxOffset", "TexCoord"), "PixelIn.UVSet0");
    EXPECT_EQ(kRig.Feeder("CalculateParallaxOffset", "TangentSpaceEyeVec"), "NormalizeFloat3.VectorOut");
    EXPECT_EQ(kRig.Feeder("TextureRGBSample", "TexCoord", 0), "PixelIn.UVSet0"); // the height
    EXPECT_EQ(kRig.Feeder("TextureRGBASample", "TexCoord"), "CalculateParallaxOffset.ParallaxOffsetUV");
    EXPECT_EQ(kRig.Feeder("TextureRGBSample", "TexCoord", 1), "PixelIn.UVSet1");
    EXPECT_EQ(kRig.Feeder("TextureRGBSample", "TexCoord", 2), "CalculateParallaxOffset.ParallaxOffsetUV");
}

TEST_F(EnStandardMaterialTreesTest, TheEnvironmentReflectsPerPixelOnlyAfterANormalMap)
{
    for (bool bNormalMap : {false, true}) {
        ShadeRig kRig;
        EnShadeState kState;
        kState.m_uNormal = 2;
        kState.m_uMaps = EnShadeState::BASE | (bNormalMap ? EnShadeState::NORMALMAP : 0);
        kState.m_uEnvironment = 3;
        kRig.Cut(kState);
        ASSERT_TRUE(kRig.Pixel()) << bNormalMap;
        EXPECT_EQ(kRig.Count("WorldReflect"), bNormalMap ? 1u : 0u);
        if (bNormalMap) {
            EXPECT_EQ(kRig.Feeder("WorldReflect", "WorldNrm"), "CalculateNormalFromColor.WorldNormalOut");
            EXPECT_EQ(kRig.Feeder("WorldReflect", "NormalizeNormal"), "=(false)");
            EXPECT_EQ(kRig.Feeder("TextureRGBSample", "TexCoord"), "ProjectTextureCoordinates.TexCoordOut");
        } else {
            EXPECT_EQ(kRig.Feeder("TextureRGBSample", "TexCoord"), "PixelIn.UVSet1");
        }
    }
}

TEST_F(EnStandardMaterialTreesTest, PixelFogAndAlphaTestFollowThePlatformAndProfile)
{
    const struct
    {
        const char* m_pcPlatform;
        const char* m_pcPixel;
        u32 m_uFogNodes;
        u32 m_uAlphaTestNodes;
    } akRows[] = {{"DX9", "ps_2_0", 0, 0}, {"DX9", "ps_3_0", 1, 0}, {"D3D10", "ps_4_0", 1, 1}};
    for (const auto& kRow : akRows) {
        ShadeRig kRig(kRow.m_pcPlatform, "vs_3_0", kRow.m_pcPixel);
        EnShadeState kState;
        kState.m_uMaps = EnShadeState::BASE;
        kState.m_uFog = 1;
        kState.m_bAlphaTest = true;
        kRig.Cut(kState);
        ASSERT_TRUE(kRig.Pixel());
        EXPECT_EQ(kRig.Count("ApplyFog"), kRow.m_uFogNodes) << kRow.m_pcPixel;
        EXPECT_EQ(kRig.Count("ApplyAlphaTest"), kRow.m_uAlphaTestNodes) << kRow.m_pcPixel;
        if (kRow.m_uFogNodes) {
            EXPECT_EQ(kRig.Feeder("ApplyFog", "FogAmount"), "PixelIn.FogDepth");
            EXPECT_EQ(kRig.Feeder("CompositeFinalRGBAColor", "FinalColor"), "ApplyFog.FoggedColor");
        }
        // The material's opacity times the base map's alpha is tested and written.
        EXPECT_EQ(kRig.Feeder("CompositeFinalRGBAColor", "FinalOpacity"), "MultiplyFloat.Output");
        if (kRow.m_uAlphaTestNodes) {
            EXPECT_EQ(kRig.Feeder("ApplyAlphaTest", "AlphaTestValue"), "MultiplyFloat.Output");
        }
    }
}
} // namespace
