// ZrMaterial::Descriptor tests: the XML readers and their failures as a table, the bits each child sets, a save and
// reload that keeps every flagged value (the apply mode alone included), and a material initialised from a
// description whose base map loads a DDS file.
#include "app/ZrGameStream.h"
#include "app/ZrTextureManager.h"
#include "core/ZrXmlReader.h"
#include "engine/main/EnNode.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrScene.h"
#include "scene/ZrTextureLoader.h"
#include "tests/EnDdsTestFiles.h"
#include "tests/ZrTextureFolderFixture.h"

#include <cstring>

namespace
{
using D = ZrMaterial::Descriptor;

ZrRefPtr<D> Load(ZrGameStream& stream, const char* xml)
{
    ZrRefPtr<ZrXmlNode> node =
        ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml), u32(std::strlen(xml)), nullptr);
    if (!node)
        return ZrRefPtr<D>();
    ZrRefPtr<D> descriptor(new D);
    stream.PushLoadNode(node.Get());
    const bool loaded = descriptor->StreamLoad(stream);
    stream.PopLoadNode();
    return loaded ? descriptor : ZrRefPtr<D>();
}

ZrRefPtr<ZrXmlNode> Save(D& descriptor)
{
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_SAVE);
    ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"material"));
    stream.PushSaveNode(out.Get());
    const bool saved = descriptor.StreamSave(stream);
    stream.PopSaveNode();
    return saved ? out : ZrRefPtr<ZrXmlNode>();
}

using ZrMaterialDescriptorTest = ZrTextureFolderFixture;
} // namespace

TEST_F(ZrMaterialDescriptorTest, ReadersSetTheirBitsOrFailWithTheirMessage)
{
    struct Row
    {
        const char* pcXml;
        u32 uFlags;       // expected change flags on success
        u64 uMapMask;     // expected map change mask on success
        const char* pcError; // null when the load succeeds
    };
    const Row ROWS[] = {
        {"<m><alpha blend=\"true\"/></m>", 0x80, 0, nullptr},
        {"<m><textures><decal clamp_mode=\"wrap_s_wrap_t\"/></textures></m>", 0, ZrMaterial::MapBit(8, 1), nullptr},
        {"<m><textures apply_mode=\"decal\"><base filter_mode=\"bilerp\" uv_set=\"1\"/></textures></m>", 0x2000,
         ZrMaterial::MapBit(0, 2) | ZrMaterial::MapBit(0, 3), nullptr},
        {"<m force_per_pixel_lighting=\"true\"><zbuffer write=\"false\" test_func=\"greater\"/>"
         "<specular shineness=\"3\"/><diffuse color=\"1 0 0\"/></m>",
         0x20000 | 0x8000 | 0x10000 | 0x20 | 0x4, 0, nullptr},
        {"<m><unknown/><ambient color=\"0 1 0\"/></m>", 0x1, 0, nullptr},
        {"<m><textures><base clamp_mode=\"wrap_s_wrap_t\"/><base max_aniso=\"4\"/></textures></m>", 0, 0,
         "Found a multiple declaration of the base map"},
        {"<m><textures><shiny/></textures></m>", 0, 0, "Found an unexpected <shiny> node when parsing textures"},
        {"<m><alpha test_ref=\"256\"/></m>", 0, 0, "Cannot convert the attribute \"test_ref\" into a ZrUint8: 256"},
        {"<m><alpha value=\"1.5\"/></m>", 0, 0, "The value of the attribute \"value\" is out of range"},
        {"<m><alpha src_func=\"two\"/></m>", 0, 0, "Unknown blending function: two"},
        {"<m><alpha test_func=\"sometimes\"/></m>", 0, 0, "Unknown testing function: sometimes"},
        {"<m><textures apply_mode=\"mix\"/></m>", 0, 0, "Unknown texture apply mode: mix"},
        {"<m><textures><glow clamp_mode=\"tight\"/></textures></m>", 0, 0, "Unknown texture clamp mode: tight"},
        {"<m><textures><glow filter_mode=\"soft\"/></textures></m>", 0, 0, "Unknown texture filter mode: soft"},
    };
    for (const Row& row : ROWS) {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        ZrRefPtr<D> descriptor = Load(stream, row.pcXml);
        if (!row.pcError) {
            ASSERT_TRUE(descriptor) << row.pcXml << ": " << stream.GetLastErrorMessage().CStr();
            EXPECT_EQ(descriptor->m_uChangeFlags, row.uFlags) << row.pcXml;
            EXPECT_EQ(descriptor->m_uMapChangeMask, row.uMapMask) << row.pcXml;
        } else {
            EXPECT_FALSE(descriptor) << row.pcXml;
            EXPECT_NE(std::strstr(stream.GetLastErrorMessage().CStr(), row.pcError), nullptr)
                << row.pcXml << ": " << stream.GetLastErrorMessage().CStr();
        }
    }
}

TEST_F(ZrMaterialDescriptorTest, SaveAndReloadKeepEveryFlaggedValue)
{
    const char* XML = "<m force_per_pixel_lighting=\"true\"><textures apply_mode=\"replace\"/>"
                      "<alpha value=\"0.25\" src_func=\"one\" test_ref=\"12\"/><zbuffer test=\"false\"/>"
                      "<emittance color=\"0.5 0.5 0\"/></m>";
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<D> first = Load(stream, XML);
    ASSERT_TRUE(first) << stream.GetLastErrorMessage().CStr();
    EXPECT_EQ(first->m_uMapChangeMask, 0u);
    ZrRefPtr<ZrXmlNode> saved = Save(*first);
    ASSERT_TRUE(saved);
    // The apply mode has no map beside it and still gets its element.
    ZrXmlNode* textures = saved->FindChild(ZrConstString16(u"textures"));
    ASSERT_NE(textures, nullptr);
    EXPECT_EQ(textures->GetChildCount(), 0u);

    ZrGameStream again(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<D> second(new D);
    again.PushLoadNode(saved.Get());
    ASSERT_TRUE(second->StreamLoad(again)) << again.GetLastErrorMessage().CStr();
    again.PopLoadNode();
    EXPECT_EQ(second->m_uChangeFlags, first->m_uChangeFlags);
    EXPECT_EQ(second->m_eApplyMode, u32(ZrMaterial::APPLY_REPLACE));
    EXPECT_EQ(second->m_fAlpha, 0.25f);
    EXPECT_EQ(second->m_eSrcBlend, u32(ZrMaterial::BLEND_ONE));
    EXPECT_EQ(second->m_uAlphaTestRef, 12);
    EXPECT_FALSE(second->m_bZTest);
    EXPECT_EQ(second->m_kEmittance.m_fR, 0.5f);

    // Without "apply_mode" the flag stays clear and the mode is the default.
    ZrRefPtr<D> plain = Load(stream, "<m><textures><base clamp_mode=\"clamp_s_wrap_t\"/></textures></m>");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->m_uChangeFlags & ZrMaterial::CHANGE_APPLY_MODE, 0u);
    EXPECT_EQ(plain->m_eApplyMode, u32(ZrMaterial::APPLY_MODULATE));
}

TEST_F(ZrMaterialDescriptorTest, AMaterialTakesOnlyTheDescribedValues)
{
    const std::vector<u8> dds = EnDdsTestFile::Dxt1().Build();
    WriteFile(Work() / "Textures" / "grass.dds", std::string(dds.begin(), dds.end()));
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<D> descriptor =
        Load(stream, "<m><alpha blend=\"true\"/><textures><base texture=\"Textures\\grass\" max_aniso=\"4\"/>"
                     "</textures></m>");
    ASSERT_TRUE(descriptor) << stream.GetLastErrorMessage().CStr();
    // The loader nested in the material is still bare when the scene reaches the material: the material
    // initialises it from the scene.
    ZrTextureLoader* loader = descriptor->m_akMaps[ZrMaterial::BASE_MAP].m_kLoader.Get();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->GetDescriptor(), nullptr);
    ZrRefPtr<ZrMaterial> material(new ZrMaterial);
    ASSERT_TRUE(material->StreamInit(descriptor.Get(), stream.GetScene())) << stream.GetScene()->GetErrorText().CStr();
    ZrErrorContext context;
    EXPECT_EQ(material->GetChangeFlags(), 0x80u);
    ASSERT_TRUE(material->GetTexture(ZrMaterial::BASE_MAP));
    EXPECT_EQ(material->GetTexture(ZrMaterial::BASE_MAP)->GetWidth(), 4u);
    u32 anisotropy = 0;
    EXPECT_TRUE(material->GetTextureMaxAnisotropy(ZrMaterial::BASE_MAP, anisotropy));
    EXPECT_EQ(anisotropy, 4u);

    // Bound, only the blending bit of the object's own alpha property changes.
    EnPointer<EnNode> node(new EnNode);
    EnPointer<EnAlphaProperty> fileAlpha(new EnAlphaProperty);
    fileAlpha->SetFlags(0x0C2);
    node->AddProperty(fileAlpha);
    ASSERT_TRUE(material->BindEngineObject(node));
    EXPECT_EQ(static_cast<EnAlphaProperty*>(node->GetProperty(EnProperty::ALPHA))->GetFlags(), 0x0C3);

    // A loader without a file fails the initialisation with its message.
    ZrRefPtr<D> missing = Load(stream, "<m><textures><glow texture=\"Textures\\none\"/></textures></m>");
    ASSERT_TRUE(missing);
    loader = missing->m_akMaps[ZrMaterial::GLOW_MAP].m_kLoader.Get();
    ASSERT_TRUE(loader->StreamInit(stream.GetScene()->GetDescriptor(loader), nullptr));
    ZrRefPtr<ZrMaterial> failing(new ZrMaterial);
    EXPECT_FALSE(failing->StreamInit(missing.Get(), &context));
    EXPECT_NE(std::strstr(context.GetErrorText().CStr(), "ZrDefaultTextureLoader cannot generate a texture:\nTextures\\none"),
              nullptr)
        << context.GetErrorText().CStr();
    // A descriptor of another class is refused.
    ZrRefPtr<ZrDescriptor> plain(new ZrDescriptor);
    EXPECT_FALSE(failing->StreamInit(plain.Get(), &context));
}
