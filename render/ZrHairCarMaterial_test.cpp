// ZrHairMaterial and ZrCarMaterial tests: hair's passes are the standard ones three times over with each third's
// states at its first pass, its base map brightened twice over; the car's environment sample goes through the
// attenuation fragment fed by the world vectors and the mesh's contribution, its passes carry those vectors, and its
// descriptor reads the contribution in percent, at most 1.
#include "render/ZrCarMaterial.h"
#include "render/ZrHairMaterial.h"

#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/main/EnExtraData.h"
#include "engine/material/EnMaterialInstance.h"
#include "engine/material/EnStandardPixelProgramDescriptor.h"
#include "engine/material/EnStandardVertexProgramDescriptor.h"
#include "engine/mesh/EnMesh.h"
#include "scene/ZrMesh.h"
#include "tests/EnShadeTreeTestSupport.h"
#include "tests/EnTestFragmentShader.h"
#include "tests/EnTestMaterialScope.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrShaderGate.h"

#include <gtest/gtest.h>

#include <optional>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
using V = EnStandardVertexProgramDescriptor;
using P = EnStandardPixelProgramDescriptor;

std::string ReadBundledLibrary(const char* path)
{
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class ZrHairCarMaterialTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        // After the framework: a scope made before it would stop the engine under it.
        m_kScope.emplace();
        m_kFiles.Set(u"CarMaterialNodeLibrary.xml", ReadBundledLibrary("Shaders/CarMaterialNodeLibrary.xml"));
    }
    void TearDown() override
    {
        ZrEnHairMaterial::Release();
        ZrEnCarMaterial::Release();
    }

    // A lit, base-mapped object's descriptor with the given extras.
    static EnPointer<EnMaterialDescriptor> Describe(EnShadeState& state)
    {
        state.m_uMaps |= 1u << EnStandardMaterial::MAP_BASE;
        state.m_uDirectional = 1;
        EnPointer<EnMaterialDescriptor> descriptor(
            new EnMaterialDescriptor(EnStandardMaterialDescriptor::WORD_COUNT));
        state.Write(*descriptor);
        return descriptor;
    }

    std::optional<EnTestMaterialScope> m_kScope;
    ZrTestXmlDocumentsScope m_kDocuments;
    ZrMemoryXmlFiles m_kFiles;
};
} // namespace

TEST_F(ZrHairCarMaterialTest, HairDrawsItsPassesThreeTimesWithTheStatesOfEachThird)
{
    // Which pass switches to which third, for one and for two standard passes.
    const struct
    {
        u32 m_uStandard;
        i32 m_aiSets[6];
    } rows[] = {{1, {0, 1, 2, -1, -1, -1}}, {2, {0, -1, 1, -1, 2, -1}}};
    for (const auto& row : rows)
        for (u32 pass = 0; pass < 6; ++pass)
            EXPECT_EQ(ZrDX9HairShader::GetStateSet(pass, row.m_uStandard), row.m_aiSets[pass])
                << row.m_uStandard << " standard passes, pass " << pass;
    const u32 expected[3][6] = {{1, 3, 255, 1, 1, 2}, {1, 2, 255, 3, 0, 2}, {1, 2, 255, 2, 0, 2}};
    for (u32 third = 0; third < 3; ++third) {
        u32 states[6];
        ZrDX9HairShader::GetStates(third, states);
        for (u32 i = 0; i < 6; ++i)
            EXPECT_EQ(states[i], expected[third][i]) << "third " << third << " state " << i;
    }

    ASSERT_TRUE(ZrEnHairMaterial::Create());
    ZrEnHairMaterial* hair = ZrEnHairMaterial::Get();
    EnShadeState state;
    EnPointer<EnMaterialDescriptor> descriptor = Describe(state);
    EnFragmentMaterial::RenderPassDescriptor passes[3];
    for (auto& pass : passes)
        pass.CreateDescriptors(V::WORD_COUNT, 0, P::WORD_COUNT);
    u32 count = 0;
    EXPECT_EQ(hair->GenerateShaderDescArray(descriptor, passes, 2, count), ZrEnHairMaterial::ERROR_NO_ROOM);
    ASSERT_EQ(hair->GenerateShaderDescArray(descriptor, passes, 3, count), 0u);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(hair->GetStandardPassCount(), 1u);
    for (u32 i = 1; i < 3; ++i)
        for (u32 w = 0; w < P::WORD_COUNT; ++w)
            EXPECT_EQ(passes[i].m_pkPixelDesc->GetWords()[w], passes[0].m_pkPixelDesc->GetWords()[w]);

    // The base map's colour is scaled by 2.0 before it joins the colour so far; the program passes the gate.
    EnPointer<EnTestFragmentRenderer> renderer(new EnTestFragmentRenderer);
    EnShadeCaches caches(hair, "DX9", "vs_3_0", "ps_3_0");
    EnShadeContext shade(caches.m_spPixel);
    ASSERT_TRUE(hair->GeneratePixelShadeTree(shade.m_kContext, passes[0].m_pkPixelDesc));
    const EnMaterialNode* scale = EnFindNode(shade.Graph(), "ScaleFloat3");
    ASSERT_TRUE(scale) << shade.Text();
    EXPECT_NE(shade.Text().find("2.0"), std::string::npos);
    EnShaderCompiler::Result result;
    EXPECT_TRUE(ZrShaderGate(shade.Text().c_str(), 1, result)) << result.m_kLog << shade.Text();
}

TEST_F(ZrHairCarMaterialTest, TheCarsEnvironmentReflectionIsAttenuatedByItsContribution)
{
    ASSERT_TRUE(ZrEnCarMaterial::Create());
    ZrEnCarMaterial* car = ZrEnCarMaterial::Get();
    EnShadeState state;
    state.m_uEnvironment = 4; // a cube map
    state.m_uMaps = 0;
    EnPointer<EnMaterialDescriptor> descriptor = Describe(state);
    EnFragmentMaterial::RenderPassDescriptor pass;
    pass.CreateDescriptors(V::WORD_COUNT, 0, P::WORD_COUNT);
    u32 count = 0;
    ASSERT_EQ(car->GenerateShaderDescArray(descriptor, &pass, 1, count), 0u);
    EXPECT_EQ(pass.m_pkVertexDesc->GetWords()[0] & 0x18u, 0x18u);
    EXPECT_EQ(pass.m_pkPixelDesc->GetWords()[0] & 0x10u, 0x10u);

    EnPointer<EnTestFragmentRenderer> renderer(new EnTestFragmentRenderer);
    EnShadeCaches caches(car, "DX9", "vs_3_0", "ps_3_0");
    EnShadeContext shade(caches.m_spPixel);
    ASSERT_TRUE(car->GeneratePixelShadeTree(shade.m_kContext, pass.m_pkPixelDesc));
    EnMaterialNodeGraph* graph = shade.Graph();
    const EnMaterialNode* attenuation = EnFindNode(graph, "ApplyEnvAttenuation");
    ASSERT_TRUE(attenuation) << shade.Text();
    EXPECT_EQ(EnFeeder(graph, attenuation, "EnvMapColor"), "TextureRGBCubeSample.ColorOut");
    EXPECT_EQ(EnFeeder(graph, attenuation, "contrib"), "Uniforms.contrib");
    EXPECT_EQ(EnFeeder(graph, attenuation, "ViewWS"), "NormalizeFloat3.VectorOut");
    EnShaderCompiler::Result result;
    EXPECT_TRUE(ZrShaderGate(shade.Text().c_str(), 1, result)) << result.m_kLog << shade.Text();

    // The descriptor's percent, capped at 1, becomes the mesh's "contrib".
    const struct
    {
        const char* m_pcXml;
        f32 m_fContribution;
    } rows[] = {{"<m min_env_contrib=\"150\"/>", 1.0f}, {"<m min_env_contrib=\"40\"/>", 0.4f}, {"<m/>", 0.0f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_pcXml);
        ZrRefPtr<ZrXmlNode> node = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(row.m_pcXml),
                                                          u32(std::strlen(row.m_pcXml)), nullptr);
        ASSERT_TRUE(node);
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        ZrRefPtr<ZrCarMaterial::Descriptor> own(new ZrCarMaterial::Descriptor);
        stream.PushLoadNode(node.Get());
        ASSERT_TRUE(own->StreamLoad(stream));
        stream.PopLoadNode();
        ZrRefPtr<ZrCarMaterial> material(new ZrCarMaterial);
        ASSERT_TRUE(material->StreamInit(own.Get(), nullptr));
        EXPECT_FLOAT_EQ(material->GetEnvContrib(), row.m_fContribution);
        EnPointer<EnMesh> object(new EnMesh);
        ZrRefPtr<ZrMesh> mesh(new ZrMesh(object, false, false));
        ASSERT_TRUE(mesh->SetMaterial(material.Get()));
        auto* value = EnDynamicCast<EnFloatExtraData>(object->GetExtraData(EnFixedString("contrib")));
        ASSERT_TRUE(value);
        EXPECT_FLOAT_EQ(value->GetValue(), row.m_fContribution);
        EXPECT_EQ(EnMaterialInstanceList::GetActiveMaterial(object), car);
        ASSERT_TRUE(material->SetMesh(nullptr));
        EXPECT_EQ(object->GetExtraData(EnFixedString("contrib")), nullptr);
    }
}
