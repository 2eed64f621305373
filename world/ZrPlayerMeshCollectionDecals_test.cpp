// ZrPlayerMeshCollection::FlashDecalLayer tests: the descriptor's XML form (every attribute required, a missing name
// failing the load), the four calls the movie is told (the number cut at 1000, colours as numbers, the outline's
// alpha out of 100), the layer's identity text and a layer without a decal descriptor or a movie calling nothing.
#include "world/ZrPlayerMeshCollection.h"

#include "app/ZrGameStream.h"
#include "core/ZrColor.h"
#include "core/ZrXmlNode.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestDescriptorLoad.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Layer = ZrPlayerMeshCollection::FlashDecalLayer;

class PlayerDecalLayerTest : public testing::Test
{
protected:
    void SetUp() override { ZrStartSceneForTests(); }
    static std::string Whole(const std::string& without = std::string())
    {
        std::string text;
        const char* const attributes[][2] = {
            {"swf", "Flash\\ZrDecals.swf"},        {"shirt_number", "10"},
            {"text_color_top", "1 0 0 1"},         {"outline_color_top", "0 0 0 0.5"},
            {"text_color_bottom", "0 0 1 1"},      {"outline_color_bottom", "1 1 1 0.25"},
            {"player_name", "Vardenne"},
        };
        for (const auto& attribute : attributes)
            if (without != attribute[0])
                text += std::string(attribute[0]) + "=\"" + attribute[1] + "\" ";
        return text;
    }
};
} // namespace

TEST_F(PlayerDecalLayerTest, EveryAttributeIsReadAndSavedAndAMissingOneFailsTheLoad)
{
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<Layer::Descriptor> d = ZrTestLoadDescriptor<Layer::Descriptor>(stream, Whole());
    ASSERT_TRUE(d) << stream.GetLastErrorMessage().CStr();
    EXPECT_EQ(d->m_uShirtNumber, 10u);
    EXPECT_EQ(std::string(ZrToUtf8(d->m_strPlayerName).CStr()), "Vardenne");
    EXPECT_FLOAT_EQ(d->m_kOutlineTop.m_fA, 0.5f);
    EXPECT_FLOAT_EQ(d->m_kTextBottom.m_fB, 1.0f);

    ZrGameStream saving(nullptr, nullptr, ZrGameStream::MODE_SAVE);
    ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"layer"));
    saving.PushSaveNode(out.Get());
    ASSERT_TRUE(d->StreamSave(saving));
    saving.PopSaveNode();
    ZrGameStream again(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    again.PushLoadNode(out.Get());
    ZrRefPtr<Layer::Descriptor> reloaded(new Layer::Descriptor);
    ASSERT_TRUE(reloaded->StreamLoad(again)) << again.GetLastErrorMessage().CStr();
    again.PopLoadNode();
    Layer a, b;
    a.SetDescriptor(d.Get());
    b.SetDescriptor(reloaded.Get());
    ZrString8 keyA, keyB;
    a.GetKey(keyA);
    b.GetKey(keyB);
    EXPECT_STREQ(keyA.CStr(), keyB.CStr());

    for (const char* missing : {"shirt_number", "text_color_top", "outline_color_top", "text_color_bottom",
                                "outline_color_bottom", "player_name"}) {
        ZrGameStream failing(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        EXPECT_FALSE(ZrTestLoadDescriptor<Layer::Descriptor>(failing, Whole(missing))) << missing;
    }
    ZrGameStream bad(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    std::string text = Whole("text_color_top") + "text_color_top=\"red\"";
    EXPECT_FALSE(ZrTestLoadDescriptor<Layer::Descriptor>(bad, text));
    EXPECT_NE(std::string(bad.GetLastErrorMessage().CStr()).find("Wrong format in color attribute"), std::string::npos)
        << bad.GetLastErrorMessage().CStr();
}

namespace
{
// A descriptor saved into a fresh element and loaded again from it.
ZrRefPtr<Layer::Descriptor> SavedAndReloaded(Layer::Descriptor& descriptor)
{
    ZrGameStream saving(nullptr, nullptr, ZrGameStream::MODE_SAVE);
    ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"layer"));
    saving.PushSaveNode(out.Get());
    EXPECT_TRUE(descriptor.StreamSave(saving));
    saving.PopSaveNode();
    ZrGameStream again(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    again.PushLoadNode(out.Get());
    ZrRefPtr<Layer::Descriptor> reloaded(new Layer::Descriptor);
    EXPECT_TRUE(reloaded->StreamLoad(again)) << again.GetLastErrorMessage().CStr();
    again.PopLoadNode();
    return reloaded;
}

std::string KeyOf(Layer::Descriptor* descriptor)
{
    Layer layer;
    layer.SetDescriptor(descriptor);
    ZrString8 key;
    layer.GetKey(key);
    return key.CStr();
}
} // namespace

TEST_F(PlayerDecalLayerTest, ColoursKeepTheirBytesThroughASaveAndAColourSetSinceIsSavedAsSet)
{
    // Whole bytes in hexadecimal or by commas: written as decimals, they came back a byte short.
    for (const char* colour : {"1041", "10204080", "16, 32, 64, 255", "0.5 0.25 0.125 1"}) {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        ZrRefPtr<Layer::Descriptor> d = ZrTestLoadDescriptor<Layer::Descriptor>(
            stream, Whole("text_color_top") + "text_color_top=\"" + colour + "\"");
        ASSERT_TRUE(d) << colour << ": " << stream.GetLastErrorMessage().CStr();
        ZrRefPtr<Layer::Descriptor> reloaded = SavedAndReloaded(*d);
        EXPECT_EQ(KeyOf(d.Get()), KeyOf(reloaded.Get())) << colour;
    }
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<Layer::Descriptor> d = ZrTestLoadDescriptor<Layer::Descriptor>(stream, Whole());
    ASSERT_TRUE(d);
    d->SetColorsTop(ZrColorAlpha(0.0f, 1.0f, 0.0f, 1.0f), d->m_kOutlineTop);
    ZrRefPtr<Layer::Descriptor> reloaded = SavedAndReloaded(*d);
    EXPECT_FLOAT_EQ(reloaded->m_kTextTop.m_fR, 0.0f) << "the text read earlier no longer holds";
    EXPECT_FLOAT_EQ(reloaded->m_kTextTop.m_fG, 1.0f);
    EXPECT_EQ(KeyOf(d.Get()), KeyOf(reloaded.Get()));
}

TEST_F(PlayerDecalLayerTest, TheMovieIsToldTheNumberTheNameAndTheColoursAsNumbers)
{
    Layer::Descriptor d;
    d.SetShirtNumber(999);
    d.SetPlayerName(ZrString16(u"Orlan"));
    d.SetColorsTop(ZrColorAlpha(1, 0, 0, 1), ZrColorAlpha(0, 0, 0, 0.5f));
    d.SetColorsBottom(ZrColorAlpha(0.999f, 0.5f, 0.25f, 1), ZrColorAlpha(0, 1, 0, 0));
    std::vector<Layer::Call> calls = Layer::BuildCalls(d);
    ASSERT_EQ(calls.size(), 4u);
    const char* const names[] = {"ZrDecalSetNumber", "ZrDecalSetName", "ZrDecalSetTopColors", "ZrDecalSetBottomColors"};
    const size_t counts[] = {1, 1, 3, 3};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_STREQ(calls[i].m_pFunction, names[i]);
        EXPECT_EQ(calls[i].m_kArguments.size(), counts[i]) << names[i];
    }
    EXPECT_EQ(std::string(ZrToUtf8(calls[0].m_kArguments[0].GetString()).CStr()), "999");
    EXPECT_EQ(std::string(ZrToUtf8(calls[1].m_kArguments[0].GetString()).CStr()), "Orlan");
    EXPECT_EQ(calls[2].m_kArguments[0].GetNumber(), 16711680.0f);
    EXPECT_EQ(calls[2].m_kArguments[1].GetNumber(), 0.0f);
    // The alpha byte 127 (0.5 x 255 truncated) out of 100, its fraction kept.
    EXPECT_NEAR(calls[2].m_kArguments[2].GetNumber(), 127.0f / 2.55f, 1e-4f);
    EXPECT_NEAR(calls[2].m_kArguments[2].GetNumber(), 49.8f, 0.01f);
    // 0.999 gives 254; 0.5 gives 127; 0.25 gives 63.
    EXPECT_EQ(calls[3].m_kArguments[0].GetNumber(), f32(254 * 65536 + 127 * 256 + 63));
    EXPECT_EQ(calls[3].m_kArguments[1].GetNumber(), f32(255 * 256));
    EXPECT_EQ(calls[3].m_kArguments[2].GetNumber(), 0.0f);

    d.SetShirtNumber(1000);
    EXPECT_TRUE(Layer::BuildCalls(d)[0].m_kArguments[0].GetString().IsEmpty()) << "no number from 1000 on";
    d.SetShirtNumber(0);
    EXPECT_EQ(std::string(ZrToUtf8(Layer::BuildCalls(d)[0].m_kArguments[0].GetString()).CStr()), "0");
}

TEST_F(PlayerDecalLayerTest, TheIdentityTextNamesNumberNameAndColoursAndABareLayerCallsNothing)
{
    ZrRefPtr<Layer::Descriptor> d(new Layer::Descriptor);
    d->SetSwfPath(ZrPath(u"Flash\\ZrDecals.swf"));
    d->SetShirtNumber(7);
    d->SetPlayerName(ZrString16(u"ABC"));
    ZrRefPtr<Layer> layer(new Layer);
    layer->SetDescriptor(d.Get());
    ZrString8 key;
    layer->GetKey(key);
    EXPECT_STREQ(key.CStr(), "Flash\\ZrDecals.swf 7 ABC(text top=255, 255, 255, 255; outline top=255, 255, 255, 255; "
                             "text bottom=255, 255, 255, 255; outline bottom=255, 255, 255, 255)");
    // Without a movie, and without a decal descriptor, nothing is called.
    EXPECT_FALSE(layer->ApplyToMovie(nullptr));
    ZrRefPtr<Layer> bare(new Layer);
    EXPECT_FALSE(bare->ApplyToMovie(nullptr));
    ZrString8 bareKey;
    bare->GetKey(bareKey);
    EXPECT_STREQ(bareKey.CStr(), "");
}
