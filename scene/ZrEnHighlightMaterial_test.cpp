// ZrEnHighlightMaterial tests: over the standard material, with the bundled node library, the pixel program carries
// "AddHighlight" between the final colour and the output, fed by the normalised world vectors and the four
// per-object constants, and the shader's programs pass the gate.
#include "scene/ZrEnHighlightMaterial.h"

#include "engine/material/EnStandardMaterial.h"
#include "engine/material/EnStandardPixelProgramDescriptor.h"
#include "engine/material/EnStandardVertexProgramDescriptor.h"
#include "render/ZrMaterialNodeLibraryLoader.h"
#include "scene/ZrEngineUtils.h"
#include "tests/EnShadeTreeTestSupport.h"
#include "tests/EnTestFragmentShader.h"
#include "tests/EnTestMaterialScope.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrShaderGate.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
std::string ReadBundledHighlightLibrary(const char* pcPath)
{
    std::ifstream kFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + pcPath, std::ios::binary);
    std::ostringstream kText;
    kText << kFile.rdbuf();
    return kText.str();
}

class ZrEnHighlightMaterialTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrEngineUtils::StartMaterials();
        m_kFiles.Set(u"HighlightMaterialNodeLibrary.xml", ReadBundledHighlightLibrary("Shaders/HighlightMaterialNodeLibrary.xml"));
        ZrEngineUtils::SetHighlightNodeLibrary(nullptr);
        ZrEngineUtils::SetNodeLibraryLoader(&ZrLoadMaterialNodeLibraryFile);
    }
    void TearDown() override
    {
        ZrEngineUtils::StopMaterials();
        ZrEngineUtils::SetNodeLibraryLoader(nullptr);
    }

    EnTestMaterialScope m_kScope;
    ZrTestXmlDocumentsScope m_kDocuments;
    ZrMemoryXmlFiles m_kFiles;
};

TEST_F(ZrEnHighlightMaterialTest, OverTheStandardMaterialTheHighlightSitsBetweenTheFinalColourAndTheOutput)
{
    using V = EnStandardVertexProgramDescriptor;
    using P = EnStandardPixelProgramDescriptor;
    EnPointer<EnTestFragmentRenderer> spRenderer(new EnTestFragmentRenderer);
    EnPointer<EnStandardMaterial> spBase(new EnStandardMaterial(EnStandardMaterial::CreateNodeLibrary(), false));
    EnShadeCaches kBaseCaches(spBase, "DX9", "vs_3_0", "ps_3_0");
    ZrEnHighlightMaterial* pkHighlight = ZrEngineUtils::GetHighlightMaterial(spBase);
    ASSERT_TRUE(pkHighlight);
    EnShadeCaches kCaches(pkHighlight, "DX9", "vs_3_0", "ps_3_0");

    // A lit building with a base map, lit per vertex: nothing of its own brings the world vectors to the pixels.
    EnShadeState kState;
    kState.m_uMaps = 1u << 1;
    kState.m_uDirectional = 1;
    EnPointer<EnMaterialDescriptor> spDescriptor(new EnMaterialDescriptor(EnStandardMaterialDescriptor::WORD_COUNT));
    kState.Write(*spDescriptor);
    EnFragmentMaterial::RenderPassDescriptor kPass;
    kPass.CreateDescriptors(V::WORD_COUNT, 0, P::WORD_COUNT);
    u32 uPasses = 0;
    ASSERT_EQ(pkHighlight->GenerateShaderDescArray(spDescriptor, &kPass, 1, uPasses), 0u);
    ASSERT_EQ(uPasses, 1u);
    EXPECT_EQ(kPass.m_pkVertexDesc->GetWords()[0] & 0x18u, 0x18u);
    EXPECT_EQ(kPass.m_pkPixelDesc->GetWords()[0] & 0x14u, 0x14u);

    EnShadeContext kShade(kCaches.m_spPixel);
    ASSERT_TRUE(pkHighlight->GeneratePixelShadeTree(kShade.m_kContext, kPass.m_pkPixelDesc));
    EnMaterialNodeGraph* pkGraph = kShade.Graph();
    EnMaterialNode* pkAdd = EnFindNode(pkGraph, "AddHighlight");
    ASSERT_TRUE(pkAdd);
    EXPECT_EQ(EnFeeder(pkGraph, kShade.m_kContext.m_spOutputs, "Color0"), "AddHighlight.ColorOut");
    EXPECT_EQ(EnFeeder(pkGraph, pkAdd, "ColorIn"), "CompositeFinalRGBAColor.OutputColor");
    for (const char* pcInput : {"NormalWS", "ViewWS"}) {
        EXPECT_EQ(EnFeeder(pkGraph, pkAdd, pcInput), "NormalizeFloat3.VectorOut") << pcInput;
    }
    const struct
    {
        const char* m_pcInput;
        const char* m_pcUniform;
    } akConstants[] = {{"BaseColor", "g_kHighlightColor"},
                       {"Exponent", "g_kHighlightExp"},
                       {"GlowColor", "g_kGlowColor"},
                       {"GlowAmount", "g_kGlowFactor"}};
    for (const auto& kConstant : akConstants) {
        EXPECT_EQ(EnFeeder(pkGraph, pkAdd, kConstant.m_pcInput), std::string("Uniforms.") + kConstant.m_pcUniform);
        const EnMaterialResource* pkUniform = EnFindUniform(kShade.m_kContext, kConstant.m_pcUniform);
        ASSERT_TRUE(pkUniform) << kConstant.m_pcUniform;
        EXPECT_EQ(pkUniform->GetSource(), 4u);
    }
    // The normalised vectors are those of the pixel inputs.
    const EnMaterialNode* pkNormalize = nullptr;
    for (u32 n = 0; (pkNormalize = EnFindNode(pkGraph, "NormalizeFloat3", n)) != nullptr; ++n) {
        const std::string kFrom = EnFeeder(pkGraph, pkNormalize, "VectorIn");
        EXPECT_TRUE(kFrom == "PixelIn.WorldNormal" || kFrom == "PixelIn.WorldView") << kFrom;
    }
    const std::string kText = kShade.Text();
    EnShaderCompiler::Result kResult;
    EXPECT_TRUE(ZrShaderGate(kText.c_str(), 1, kResult)) << kResult.m_kLog << kText;

    // The whole shader: both programs through the gate.
    EnShader* pkShader = pkHighlight->GetShader(spDescriptor);
    ASSERT_TRUE(pkShader);
    const auto* pkTest = static_cast<EnTestFragmentShader*>(pkShader);
    ASSERT_EQ(pkTest->m_kPasses.size(), 1u);
    const auto* pkPixel = static_cast<const EnTestProgram*>(pkTest->m_kPasses[0].m_aspPrograms[1].Get());
    ASSERT_TRUE(pkPixel);
    EXPECT_NE(pkPixel->GetText().find("    AddHighlight("), std::string::npos);
}
} // namespace
