// ZrTextureLayer and ZrTextureLoader tests: the layer's key, its descriptor's XML (blend names, defaults, the
// skipped "loader" attribute, a save that keeps the texts), its quad on the canvas, and a loader that loads its file
// once and then drops its descriptor.
#include "app/ZrGameStream.h"
#include "app/ZrTextureManager.h"
#include "core/ZrXmlReader.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "scene/ZrBakingCanvas.h"
#include "scene/ZrTextureLayer.h"
#include "scene/ZrTextureLoader.h"
#include "tests/EnDdsTestFiles.h"
#include "tests/ZrTextureFolderFixture.h"

#include <cstring>

namespace
{
ZrRefPtr<ZrXmlNode> Parse(const char* text)
{
    return ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text), u32(std::strlen(text)), nullptr);
}

bool LoadFrom(ZrDescriptor& descriptor, ZrGameStream& stream, const char* xml)
{
    ZrRefPtr<ZrXmlNode> node = Parse(xml);
    if (!node)
        return false;
    stream.PushLoadNode(node.Get());
    const bool loaded = descriptor.StreamLoad(stream);
    stream.PopLoadNode();
    return loaded;
}

using ZrTextureLayerTest = ZrTextureFolderFixture;
} // namespace

TEST_F(ZrTextureLayerTest, KeysAndDescriptors)
{
    ZrRefPtr<ZrDefaultTextureLayer> layer(new ZrDefaultTextureLayer);
    layer->SetColor(ZrColorAlpha(0.5f, 0.5f, 0.5f, 1.0f));
    ZrString8 key("K:");
    layer->GetKey(key);
    EXPECT_STREQ(key.CStr(), "K:127;127;127;255 src_alpha, inv_src_alpha, one, inv_src_alpha");
    layer->SetTexturePath(ZrPath(u"Textures\\grass.dds"));
    layer->SetColor(ZrColorAlpha());
    key = ZrString8();
    layer->GetKey(key);
    EXPECT_STREQ(key.CStr(), "Textures\\grass.dds 255;255;255;255 src_alpha, inv_src_alpha, one, inv_src_alpha");

    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<ZrDefaultTextureLayer::Descriptor> descriptor(new ZrDefaultTextureLayer::Descriptor);
    EXPECT_FALSE(LoadFrom(*descriptor, stream, "<layer src_func=\"bogus\"/>"));
    EXPECT_NE(std::strstr(stream.GetLastErrorMessage().CStr(), "Unknown blending function: bogus"), nullptr);

    descriptor = new ZrDefaultTextureLayer::Descriptor;
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(LoadFrom(*descriptor, stream, "<layer dst_func=\"one\" color=\"0.5 0.25 1 1\" loader=\"x\"/>"));
    EXPECT_EQ(ZrTestCountLogAfter(2, mark, "Detected a \"loader\" attribute in a <layer> node. Skipped"), 1u);
    EXPECT_EQ(descriptor->m_uLoadFlags, u32(ZrTextureManager::LT_FLUSH_END_LOAD));
    EXPECT_EQ(descriptor->m_eDstBlend, u32(ZrMaterial::BLEND_ONE));
    ZrRefPtr<ZrDefaultTextureLayer> loaded(new ZrDefaultTextureLayer);
    ASSERT_TRUE(loaded->StreamInit(descriptor.Get(), nullptr));
    EXPECT_EQ(loaded->GetLoadFlags(), u32(ZrTextureManager::LT_FLUSH_END_LOAD));
    EXPECT_EQ(loaded->GetDstBlendFunc(), ZrMaterial::BLEND_ONE);
    EXPECT_EQ(loaded->GetColor().m_fG, 0.25f);
    // A descriptor of another class is refused.
    ZrRefPtr<ZrDescriptor> plain(new ZrDescriptor);
    EXPECT_FALSE(loaded->StreamInit(plain.Get(), nullptr));

    ZrGameStream saver(nullptr, nullptr, ZrGameStream::MODE_SAVE);
    ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"layer"));
    saver.PushSaveNode(out.Get());
    ASSERT_TRUE(descriptor->StreamSave(saver));
    saver.PopSaveNode();
    ZrString16 text;
    ASSERT_TRUE(out->GetAttribute(u"color", text));
    EXPECT_STREQ(ZrToUtf8(text).CStr(), "0.5 0.25 1 1");
    ASSERT_TRUE(out->GetAttribute(u"alpha_src_func", text));
    EXPECT_STREQ(ZrToUtf8(text).CStr(), "one");
    ASSERT_TRUE(out->GetAttribute(u"load_flags", text));
    EXPECT_STREQ(ZrToUtf8(text).CStr(), "4");
}

TEST_F(ZrTextureLayerTest, LayersDrawQuadsAndLoadersLoadOnce)
{
    const std::vector<u8> dds = EnDdsTestFile().Build();
    WriteFile(Work() / "Textures" / "grass.dds", std::string(dds.begin(), dds.end()));
    EnPointer<EnRecordingRenderer> renderer(new EnRecordingRenderer(32, 32));
    ASSERT_TRUE(ZrBakingCanvas::CreateInstance());
    ZrBakingCanvas* canvas = ZrBakingCanvas::GetInstance();

    ZrRefPtr<ZrDefaultTextureLayer> layer(new ZrDefaultTextureLayer);
    ASSERT_TRUE(canvas->Begin());
    EXPECT_TRUE(layer->Draw(canvas, 0, 0, 1, 1)); // no path: a plain quad
    const EnRecordingRenderer::Record& plain = renderer->GetRecord(renderer->GetRecordCount() - 1);
    EXPECT_EQ(plain.m_uValue, 2u);
    EXPECT_EQ(plain.m_pkTexture, nullptr);
    layer->SetTexturePath(ZrPath(u"Textures\\grass"));
    layer->LoadResources(nullptr);
    ASSERT_NE(layer->GetLoadedTexture(), nullptr);
    EXPECT_TRUE(layer->Draw(canvas, 0, 0, 1, 1));
    EXPECT_EQ(renderer->GetRecord(renderer->GetRecordCount() - 1).m_pkTexture, layer->GetLoadedTexture()->GetEnTexture());
    EXPECT_TRUE(canvas->End());
    ZrBakingCanvas::DestroyInstance();

    ZrRefPtr<ZrDefaultTextureLoader::Descriptor> descriptor(new ZrDefaultTextureLoader::Descriptor);
    descriptor->Prop_SetTexturePath(ZrPath(u"Textures\\grass"));
    ZrRefPtr<ZrDefaultTextureLoader> loader(new ZrDefaultTextureLoader);
    ASSERT_TRUE(loader->StreamInit(descriptor.Get(), nullptr));
    ZrRefPtr<ZrTexture> first = loader->GenerateTexture(nullptr);
    ASSERT_TRUE(first);
    EXPECT_EQ(loader->GetDescriptor(), nullptr);
    EXPECT_EQ(loader->GenerateTexture(nullptr).Get(), first.Get());

    ZrRefPtr<ZrDefaultTextureLoader::Descriptor> missing(new ZrDefaultTextureLoader::Descriptor);
    missing->Prop_SetTexturePath(ZrPath(u"Textures\\sand"));
    ZrRefPtr<ZrDefaultTextureLoader> failing(new ZrDefaultTextureLoader);
    ASSERT_TRUE(failing->StreamInit(missing.Get(), nullptr));
    EXPECT_FALSE(failing->GenerateTexture(nullptr));
    EXPECT_EQ(CountLogged(3, "Cannot load a texture in Textures\\sand\n"), 1);
    EXPECT_STREQ(failing->GetSourceName().CStr(), "Textures\\sand");
}
