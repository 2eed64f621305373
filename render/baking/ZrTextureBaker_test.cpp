// ZrTextureBaker tests: the hand-written bake descriptions read through the object stream (options, a layered
// baker, a loader holding its baker), written back, and the descriptions it refuses.
#include "render/baking/ZrTextureBaker.h"

#include "app/ZrGameStream.h"
#include "core/ZrXmlDocManager.h"
#include "render/baking/ZrBakedTextureLoader.h"
#include "scene/ZrScene.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
class ZrTextureBakerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
    void TearDown() override { ZrXmlDocManager::GetInstance()->FlushCache(); }

    static std::string ReadData(const char* name)
    {
        std::ifstream file(std::string(BTV_TESTDATA_DIR) + "/" + name, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    template <class T>
    static T* Find(ZrScene* scene, const char* name)
    {
        for (const ZrRefPtr<ZrObject>& object : scene->GetModuleElements())
            if (object->GetName() == ZrString8(name) && ZrRttiClass::IsKindOf(object->GetRtti(), T::GetStaticRtti()))
                return static_cast<T*>(object.Get());
        return nullptr;
    }
};
} // namespace

TEST_F(ZrTextureBakerTest, TheHandWrittenDescriptionsLoad)
{
    ZrMemoryXmlFiles files;
    files.Set(u"bakes.xml", ReadData("ZrBakeDescriptions.xml"));
    ZrGameStream stream;
    ASSERT_TRUE(stream.Load(ZrPath(u"bakes.xml"), false)) << stream.GetLastErrorMessage().CStr();
    ZrScene* scene = stream.GetScene();

    ZrBakingOptions* options = Find<ZrBakingOptions>(scene, "Portrait options");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->GetWidth(), 128u);
    EXPECT_EQ(options->GetHeight(), 256u);
    EXPECT_EQ(options->GetFormat(), ZrBakingOptions::FORMAT_DXT5);
    EXPECT_EQ(options->GetQuality(), ZrBakingOptions::QUALITY_HIGHEST);
    EXPECT_EQ(options->GetBackgroundColor().GetA(), 0.0f);

    ZrTextureBaker* baker = Find<ZrTextureBaker>(scene, "Kit baker");
    ASSERT_NE(baker, nullptr);
    ASSERT_EQ(baker->GetLayerCount(), 2u);
    EXPECT_TRUE(baker->HasBorderColor());
    const ZrDefaultTextureLayer* mask = static_cast<const ZrDefaultTextureLayer*>(baker->GetLayer(1));
    EXPECT_STREQ(ZrToUtf8(mask->GetTexturePath()).CStr(), "Textures\\Mask");
    EXPECT_EQ(mask->GetColor().GetB(), 1.0f);
    EXPECT_EQ(mask->GetColor().GetR(), 0.0f);

    ZrBakedTextureLoader* loader = Find<ZrBakedTextureLoader>(scene, "Kit loader");
    ASSERT_NE(loader, nullptr);
    auto* descriptor = dynamic_cast<ZrBakedTextureLoader::Descriptor*>(loader->GetDescriptor());
    ASSERT_NE(descriptor, nullptr);
    ASSERT_NE(descriptor->Prop_GetBaker(), nullptr);
    EXPECT_EQ(descriptor->Prop_GetBaker()->GetWidth(), 32u);
    EXPECT_EQ(descriptor->Prop_GetBaker()->GetFormat(), ZrBakingOptions::FORMAT_DXT1A);
    EXPECT_EQ(descriptor->Prop_GetBaker()->GetLayerCount(), 1u);

    // Written back: the baker's layers as "layer" children.
    ZrRefPtr<ZrXmlNode> saved = stream.SaveToNode();
    ASSERT_TRUE(saved);
    u32 index = 0, layers = 0;
    while (ZrXmlNode* object = saved->FindChild(ZrConstString16(u"object"), &index)) {
        u32 at = 0;
        while (object->FindChild(ZrConstString16(u"layer"), &at))
            ++layers;
    }
    EXPECT_EQ(layers, 3u);
    scene->Clear();
}

TEST_F(ZrTextureBakerTest, RefusedDescriptionsFailTheirLoad)
{
    const char* documents[] = {
        "<stream><object class=\"ZrTextureBaker\" name=\"W\" width=\"4096\" height=\"64\"/></stream>",
        "<stream><object class=\"ZrBakedTextureLoader\" name=\"N\"/></stream>",
        "<stream><object class=\"ZrBakedTextureLoader\" name=\"C\" baker_class=\"ZrDefaultTextureLayer\" width=\"8\" "
        "height=\"8\"/></stream>",
        "<stream><object class=\"ZrTextureBaker\" name=\"L\" width=\"8\" height=\"8\"><layer class=\"ZrCamera\"/>"
        "</object></stream>",
    };
    for (const char* document : documents) {
        ZrMemoryXmlFiles files;
        files.Set(u"bad.xml", document);
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrGameStream stream;
        EXPECT_FALSE(stream.Load(ZrPath(u"bad.xml"), false)) << document;
        EXPECT_EQ(stream.GetMode(), ZrGameStream::MODE_IDLE);
        stream.GetScene()->Clear();
    }
}
