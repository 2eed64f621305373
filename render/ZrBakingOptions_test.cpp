// ZrBakingOptions tests: the descriptor's attributes and their errors, the write-back, the effective size and the
// options taking the descriptor's data.
#include "render/ZrBakingOptions.h"

#include "app/ZrGameStream.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlReader.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
class ZrBakingOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override { ZrTestStartSceneFramework(); }
    void TearDown() override { ZrSettings::SetUintUnsafe("ZR_BAKER_SKIPPED_MIPMAPS", 0); }

    bool Load(ZrBakingOptions::Descriptor& descriptor, const char* xml)
    {
        ZrRefPtr<ZrXmlNode> node =
            ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml), u32(std::strlen(xml)), nullptr);
        if (!node)
            return false;
        m_kStream.PushLoadNode(node.Get());
        const bool loaded = descriptor.StreamLoad(m_kStream);
        m_kStream.PopLoadNode();
        return loaded;
    }
    std::string Error() const { return m_kStream.GetLastErrorMessage().CStr(); }
    static std::string Attribute(ZrXmlNode* node, const char16_t* name)
    {
        ZrString16 text;
        return node->GetAttribute(name, text) ? ZrToUtf8(text).CStr() : "<none>";
    }
    static ZrRefPtr<ZrXmlNode> Save(ZrBakingOptions::Descriptor& descriptor)
    {
        ZrGameStream saver(nullptr, nullptr, ZrGameStream::MODE_SAVE);
        ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"baker"));
        saver.PushSaveNode(out.Get());
        EXPECT_TRUE(descriptor.StreamSave(saver));
        saver.PopSaveNode();
        return out;
    }

    ZrGameStream m_kStream{nullptr, nullptr, ZrGameStream::MODE_LOAD};
};
} // namespace

TEST_F(ZrBakingOptionsTest, DefaultsAreADxt1cWhiteSquareThatExports)
{
    ZrBakingOptions options;
    EXPECT_EQ(options.GetRequestedWidth(), 1u);
    EXPECT_EQ(options.GetWidth(), 4u);
    EXPECT_EQ(options.GetFormat(), ZrBakingOptions::FORMAT_DXT1C);
    EXPECT_EQ(options.GetQuality(), ZrBakingOptions::QUALITY_DEFAULT);
    EXPECT_EQ(options.GetBackgroundColor().GetA(), 1.0f);
    EXPECT_FALSE(options.HasBorderColor());
    EXPECT_TRUE(options.IsExportEnabled());
    EXPECT_FALSE(options.HasAlpha());
    const bool alpha[] = {true, false, false, true, true, true};
    for (u32 f = 0; f < 6; ++f)
        EXPECT_EQ(ZrBakingOptions::HasAlpha(ZrBakingOptions::Format(f)), alpha[f]) << f;
    options.SetBorderColor(0, 1, 0, 1);
    EXPECT_TRUE(options.HasBorderColor());
    options.ClearBorderColor();
    EXPECT_FALSE(options.HasBorderColor());
    EXPECT_EQ(options.GetBorderColor().GetG(), 1.0f);
}

TEST_F(ZrBakingOptionsTest, SizesMustBePowersOfTwoWithinTheLimits)
{
    struct Case
    {
        const char* m_pXml;
        bool m_bLoads;
        const char* m_pError;
    };
    const Case cases[] = {
        {"<b width=\"512\" height=\"1024\"/>", true, ""},
        {"<b width=\"0\" height=\"4\"/>", true, ""},
        {"<b width=\"1000\" height=\"512\"/>", false, "The size of the baked texture must be a power of 2"},
        {"<b width=\"2048\" height=\"512\"/>", false,
         "The baked texture must not be greater than 1024x1024 pixels. Was 2048x512"},
        {"<b height=\"512\"/>", false, "width"},
        {"<b width=\"64\" height=\"64\" format=\"DXT5\"/>", false, "Unknown texture format: DXT5"},
        {"<b width=\"64\" height=\"64\" quality=\"best\"/>", false, "Unknown value of attribute \"quality\": \"best\""},
        {"<b width=\"64\" height=\"64\" bkcolor=\"red\"/>", false, "bkcolor"},
    };
    for (const Case& c : cases) {
        ZrRefPtr<ZrBakingOptions::Descriptor> descriptor(new ZrBakingOptions::Descriptor);
        EXPECT_EQ(Load(*descriptor, c.m_pXml), c.m_bLoads) << c.m_pXml;
        if (!c.m_bLoads) {
            EXPECT_NE(Error().find(c.m_pError), std::string::npos) << c.m_pXml << ": " << Error();
        }
    }
}

TEST_F(ZrBakingOptionsTest, AttributesReadAndWriteBack)
{
    ZrRefPtr<ZrBakingOptions::Descriptor> descriptor(new ZrBakingOptions::Descriptor);
    ASSERT_TRUE(Load(*descriptor, "<b width=\"64\" height=\"32\"/>"));
    EXPECT_EQ(descriptor->m_kData.m_eFormat, ZrBakingOptions::FORMAT_DXT1C);
    EXPECT_FALSE(descriptor->m_kData.m_bHasBorderColor);
    ZrRefPtr<ZrXmlNode> out = Save(*descriptor);
    EXPECT_EQ(Attribute(out.Get(), u"format"), "dxt1c");
    EXPECT_EQ(Attribute(out.Get(), u"width"), "64");
    EXPECT_EQ(Attribute(out.Get(), u"height"), "32");
    EXPECT_NE(Attribute(out.Get(), u"bkcolor"), "<none>");
    EXPECT_EQ(Attribute(out.Get(), u"border_color"), "<none>");
    EXPECT_EQ(Attribute(out.Get(), u"quality"), "<none>");

    const char* names[] = {"rgb", "rgba", "dxt1c", "dxt1a", "dxt3", "dxt5"};
    const ZrBakingOptions::Format formats[] = {ZrBakingOptions::FORMAT_RGB,   ZrBakingOptions::FORMAT_RGBA,
                                               ZrBakingOptions::FORMAT_DXT1C, ZrBakingOptions::FORMAT_DXT1A,
                                               ZrBakingOptions::FORMAT_DXT3,  ZrBakingOptions::FORMAT_DXT5};
    for (u32 i = 0; i < 6; ++i) {
        const std::string xml = std::string("<b width=\"8\" height=\"8\" format=\"") + names[i] + "\"/>";
        ASSERT_TRUE(Load(*descriptor, xml.c_str())) << names[i];
        EXPECT_EQ(descriptor->m_kData.m_eFormat, formats[i]);
        EXPECT_EQ(Attribute(Save(*descriptor).Get(), u"format"), names[i]);
    }

    ASSERT_TRUE(Load(*descriptor, "<b width=\"8\" height=\"8\" quality=\"default\"/>"));
    EXPECT_EQ(Attribute(Save(*descriptor).Get(), u"quality"), "<none>");
    ASSERT_TRUE(Load(*descriptor, "<b width=\"8\" height=\"8\" quality=\"highest\" bkcolor=\"0 0 0 0\" "
                                  "border_color=\"0 1 0 1\"/>"));
    EXPECT_EQ(descriptor->m_kData.m_eQuality, ZrBakingOptions::QUALITY_HIGHEST);
    EXPECT_TRUE(descriptor->m_kData.m_bHasBorderColor);
    EXPECT_EQ(descriptor->m_kData.m_kBackgroundColor.GetA(), 0.0f);
    out = Save(*descriptor);
    EXPECT_EQ(Attribute(out.Get(), u"quality"), "highest");
    EXPECT_EQ(Attribute(out.Get(), u"border_color"), "0 1 0 1");

    ZrRefPtr<ZrBakingOptions> options(new ZrBakingOptions);
    options->SetExportEnabled(false);
    ASSERT_TRUE(options->StreamInit(descriptor.Get(), nullptr));
    EXPECT_EQ(options->GetQuality(), ZrBakingOptions::QUALITY_HIGHEST);
    EXPECT_EQ(options->GetWidth(), 8u);
    EXPECT_TRUE(options->HasBorderColor());
    // The export flag is not authored: the descriptor's default comes with the data.
    EXPECT_TRUE(options->IsExportEnabled());
}

TEST_F(ZrBakingOptionsTest, SkippedMipmapsShrinkTheEffectiveSizeToAtLeastFour)
{
    ZrSettings::SetUintUnsafe("ZR_BAKER_SKIPPED_MIPMAPS", 2);
    ZrBakingOptions options;
    options.SetSize(64, 8);
    EXPECT_EQ(options.GetWidth(), 16u);
    EXPECT_EQ(options.GetHeight(), 4u);
    options.SetSize(8, 8);
    EXPECT_EQ(options.GetWidth(), 4u);
    EXPECT_EQ(options.GetHeight(), 4u);
    EXPECT_EQ(options.GetRequestedWidth(), 8u);
}
