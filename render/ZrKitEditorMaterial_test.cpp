// ZrKitEditorMaterial tests: the shared kit material reads the bundled node library; its pixel program samples the
// base and decal layers through the kit fragment, fed by the layers' per-object values, and passes the gate; a kit
// mesh gets sixteen zero colours and four false flags when the material is attached, loses them when it goes, and
// the setters reach them.
#include "render/ZrKitEditorMaterial.h"

#include "core/ZrColor.h"
#include "core/ZrLogger.h"
#include "engine/main/EnExtraData.h"
#include "engine/material/EnMaterialInstance.h"
#include "engine/material/EnStandardPixelProgramDescriptor.h"
#include "engine/material/EnStandardVertexProgramDescriptor.h"
#include "engine/mesh/EnMesh.h"
#include "scene/ZrMesh.h"
#include "tests/EnShadeTreeTestSupport.h"
#include "tests/EnTestFragmentShader.h"
#include "tests/EnTestMaterialScope.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrShaderGate.h"

#include <gtest/gtest.h>

#include <optional>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
std::string ReadBundled(const char* path)
{
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class ZrKitEditorMaterialTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        // After the framework: a scope made before it would stop the engine under it.
        m_kScope.emplace();
        m_kFiles.Set(u"KitEditorMaterialNodeLibrary.xml", ReadBundled("Shaders/KitEditorMaterialNodeLibrary.xml"));
        ZrEnKitEditorMaterial::Release();
    }
    void TearDown() override { ZrEnKitEditorMaterial::Release(); }

    std::optional<EnTestMaterialScope> m_kScope;
    ZrTestXmlDocumentsScope m_kDocuments;
    ZrMemoryXmlFiles m_kFiles;
};
} // namespace

TEST_F(ZrKitEditorMaterialTest, WithoutItsLibraryThereIsNoMaterialAndAttachingFails)
{
    m_kFiles.Remove(u"KitEditorMaterialNodeLibrary.xml");
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(ZrEnKitEditorMaterial::Create());
    EXPECT_EQ(ZrEnKitEditorMaterial::Get(), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Error loading material library for ZrEnKitEditorMaterial"),
              1u);
    ZrRefPtr<ZrMesh> mesh(new ZrMesh(new EnMesh, false, false));
    ZrRefPtr<ZrKitEditorMaterial> material(new ZrKitEditorMaterial);
    EXPECT_FALSE(material->SetMesh(mesh.Get()));
}

TEST_F(ZrKitEditorMaterialTest, TheBaseAndDecalLayersAreSampledThroughTheKitFragment)
{
    using V = EnStandardVertexProgramDescriptor;
    using P = EnStandardPixelProgramDescriptor;
    ASSERT_TRUE(ZrEnKitEditorMaterial::Create());
    ZrEnKitEditorMaterial* kit = ZrEnKitEditorMaterial::Get();
    ASSERT_TRUE(kit);
    EXPECT_TRUE(ZrEnKitEditorMaterial::Create()) << "a second call keeps the first";
    EXPECT_EQ(ZrEnKitEditorMaterial::Get(), kit);
    EXPECT_STREQ(kit->GetName().GetString(), "ZrEnKitEditorMaterial");
    EXPECT_GE(kit->GetNodeLibraryCount(), 2u);

    EnPointer<EnTestFragmentRenderer> renderer(new EnTestFragmentRenderer);
    EnShadeCaches caches(kit, "DX9", "vs_3_0", "ps_3_0");
    // A lit shirt with a base map and two decals.
    EnShadeState state;
    state.m_uMaps = 1u << EnStandardMaterial::MAP_BASE;
    state.m_uDecals = 2;
    state.m_uDirectional = 1;
    EnPointer<EnMaterialDescriptor> descriptor(new EnMaterialDescriptor(EnStandardMaterialDescriptor::WORD_COUNT));
    state.Write(*descriptor);
    EnFragmentMaterial::RenderPassDescriptor pass;
    pass.CreateDescriptors(V::WORD_COUNT, 0, P::WORD_COUNT);
    u32 passes = 0;
    ASSERT_EQ(kit->GenerateShaderDescArray(descriptor, &pass, 1, passes), 0u);
    ASSERT_EQ(passes, 1u);

    EnShadeContext shade(caches.m_spPixel);
    ASSERT_TRUE(kit->GeneratePixelShadeTree(shade.m_kContext, pass.m_pkPixelDesc));
    EnMaterialNodeGraph* graph = shade.Graph();
    EXPECT_EQ(EnFindNode(graph, "TextureRGBASample"), nullptr) << "no layer is sampled plainly";
    const char* layers[] = {"Base", "Decal00", "Decal01"};
    for (u32 n = 0; n < 3; ++n) {
        SCOPED_TRACE(layers[n]);
        const EnMaterialNode* sample = EnFindNode(graph, "KitTextureRGBASample", n);
        ASSERT_TRUE(sample);
        EXPECT_EQ(EnFeeder(graph, sample, "bEnable"), std::string("Uniforms.bEnable") + layers[n]);
        for (const char* channel : {"kColorR", "kColorG", "kColorB", "kColorK"}) {
            const std::string name = std::string(channel) + layers[n];
            EXPECT_EQ(EnFeeder(graph, sample, channel), "Uniforms." + name);
            const EnMaterialResource* uniform = EnFindUniform(shade.m_kContext, name.c_str());
            ASSERT_TRUE(uniform) << name;
            EXPECT_EQ(uniform->GetSource(), u32(EnMaterialResource::SOURCE_ATTRIBUTE));
            EXPECT_TRUE(uniform->GetSemantic().EqualsText("Color"));
        }
        EXPECT_EQ(EnFeeder(graph, sample, "Saturate"), "=(false)");
    }
    EXPECT_EQ(EnFindNode(graph, "KitTextureRGBASample", 3), nullptr);
    const std::string text = shade.Text();
    EnShaderCompiler::Result result;
    EXPECT_TRUE(ZrShaderGate(text.c_str(), 1, result)) << result.m_kLog << text;
}

TEST_F(ZrKitEditorMaterialTest, AttachingGivesTheMeshItsLayerValuesAndTheSharedMaterial)
{
    ASSERT_TRUE(ZrEnKitEditorMaterial::Create());
    EnPointer<EnMesh> object(new EnMesh);
    ZrRefPtr<ZrMesh> mesh(new ZrMesh(object, false, false));
    ZrRefPtr<ZrKitEditorMaterial> material(new ZrKitEditorMaterial);
    EXPECT_FALSE(material->SetLayerColor(ZrKitEditorMaterial::LAYER_BASE, ZrKitEditorMaterial::CHANNEL_R,
                                         ZrColorAlpha(1, 0, 0, 1)))
        << "no mesh yet";
    ASSERT_TRUE(mesh->SetMaterial(material.Get()));
    EXPECT_EQ(object->GetExtraDataSize(), 20u);
    for (u32 layer = 0; layer < ZrKitEditorMaterial::LAYER_COUNT; ++layer) {
        const std::string name = ZrKitEditorMaterial::GetLayerName(layer);
        for (u32 c = 0; c < ZrKitEditorMaterial::CHANNEL_COUNT; ++c) {
            auto* values = EnDynamicCast<EnFloatsExtraData>(
                object->GetExtraData(EnFixedString((ZrKitEditorMaterial::GetChannelName(c) + name).c_str())));
            ASSERT_TRUE(values) << name << c;
            ASSERT_EQ(values->GetSize(), 4u);
            for (u32 i = 0; i < 4; ++i)
                EXPECT_EQ(values->GetValue(i), 0.0f);
        }
        auto* flag = EnDynamicCast<EnBooleanExtraData>(object->GetExtraData(EnFixedString(("bEnable" + name).c_str())));
        ASSERT_TRUE(flag) << name;
        EXPECT_FALSE(flag->GetValue());
    }
    EXPECT_EQ(EnMaterialInstanceList::GetActiveMaterial(object), ZrEnKitEditorMaterial::Get());

    // The setters write the values the shader reads; a layer or channel past the four is refused.
    ASSERT_TRUE(material->SetLayerColor(ZrKitEditorMaterial::LAYER_DECAL01, ZrKitEditorMaterial::CHANNEL_K,
                                        ZrColorAlpha(0.25f, 0.5f, 0.75f, 1.0f)));
    auto* values = EnDynamicCast<EnFloatsExtraData>(object->GetExtraData(EnFixedString("kColorKDecal01")));
    ASSERT_TRUE(values);
    EXPECT_EQ(values->GetValue(0), 0.25f);
    EXPECT_EQ(values->GetValue(2), 0.75f);
    EXPECT_EQ(values->GetValue(3), 1.0f);
    ASSERT_TRUE(material->SetLayerEnabled(ZrKitEditorMaterial::LAYER_DECAL02, true));
    EXPECT_TRUE(material->IsLayerEnabled(ZrKitEditorMaterial::LAYER_DECAL02));
    EXPECT_TRUE(EnDynamicCast<EnBooleanExtraData>(object->GetExtraData(EnFixedString("bEnableDecal02")))->GetValue());
    EXPECT_FALSE(material->SetLayerEnabled(ZrKitEditorMaterial::LAYER_COUNT, true));
    EXPECT_FALSE(material->SetLayerColor(0, ZrKitEditorMaterial::CHANNEL_COUNT, ZrColorAlpha()));

    // Map numbers of the material name the layers.
    EXPECT_EQ(ZrKitEditorMaterial::GetLayerOfMap(ZrMaterial::BASE_MAP), u32(ZrKitEditorMaterial::LAYER_BASE));
    EXPECT_EQ(ZrKitEditorMaterial::GetLayerOfMap(ZrMaterial::DECAL1_MAP), u32(ZrKitEditorMaterial::LAYER_DECAL01));
    EXPECT_EQ(ZrKitEditorMaterial::GetLayerOfMap(ZrMaterial::GLOW_MAP), u32(ZrKitEditorMaterial::LAYER_COUNT));

    // Detached, the mesh carries none of them.
    ASSERT_TRUE(material->SetMesh(nullptr));
    EXPECT_EQ(object->GetExtraDataSize(), 0u);
    EXPECT_FALSE(material->IsLayerEnabled(ZrKitEditorMaterial::LAYER_DECAL02));
}
