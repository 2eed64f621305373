// ZrImpostorSet description tests: the level element read into the descriptor (slots, pass textures, slot box),
// refused elements, the slot-box points of the initialisation, a set without textures, the impostor-name property
// and a save that needs exactly one impostor name, and the link group objects join.
#include "render/postprocessing/ZrImpostorSet.h"

#include "app/ZrEntity.h"
#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "scene/ZrLinkGroup.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneNames.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace
{
class ZrImpostorSetDescriptionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
    }
    void TearDown() override { ZrXmlDocManager::GetInstance()->FlushCache(); }

    // The set named "I" loaded from its attributes and content; null with the stream's error kept on failure.
    ZrImpostorSet* Load(ZrGameStream& stream, const std::string& attributes, const std::string& content)
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        // The impostor root the set links.
        m_kFiles.Set(u"impostors.xml", "<stream><object class=\"ZrEntity\" name=\"Crowd\"/><object "
                                       "class=\"ZrImpostorSet\" name=\"I\" " +
                                           attributes + ">" + content + "</object></stream>");
        if (!stream.Load(ZrPath(u"impostors.xml"), false))
            return nullptr;
        return static_cast<ZrImpostorSet*>(stream.GetScene()->FindObjectByName(ZrString8("I")));
    }
    static ZrImpostorSet::Descriptor* DescriptorOf(ZrGameStream& stream, ZrImpostorSet* set)
    {
        return static_cast<ZrImpostorSet::Descriptor*>(stream.GetScene()->GetDescriptor(set));
    }
    // The saved element of "I"; null when the save failed.
    static ZrRefPtr<ZrXmlNode> Saved(ZrGameStream& stream)
    {
        ZrRefPtr<ZrXmlNode> saved = stream.SaveToNode();
        for (u32 i = 0; saved && i < saved->GetChildCount(); ++i) {
            ZrString16 name;
            if (saved->GetChild(i)->FindAttribute(ZrSceneNames::NAME_NAME, name) && name == ZrString16(u"I"))
                return ZrRefPtr<ZrXmlNode>(saved->GetChild(i));
        }
        return ZrRefPtr<ZrXmlNode>();
    }
    static std::string Attribute(ZrXmlNode* node, const char16_t* name)
    {
        ZrString16 value;
        if (!node || !node->FindAttribute(ZrConstString16(name), value))
            return "<none>";
        return ZrToUtf8(value).CStr();
    }

    ZrMemoryXmlFiles m_kFiles;
};

const char* const TEXTURE_AND_BOX = "<texture count=\"2\" width=\"256\" height=\"128\"/>"
                                    "<box center=\"0 0 1\" extent=\"0.5 0.25 1\"/>";
} // namespace

TEST_F(ZrImpostorSetDescriptionTest, TheElementLoadsItsTexturesBoxAndSlotsAndSavesThemBack)
{
    ZrGameStream stream;
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrImpostorSet* set = Load(stream, "impostor=\"Crowd\"", TEXTURE_AND_BOX);
    ASSERT_TRUE(set) << stream.GetLastErrorMessage().CStr();
    // The level linked the named object to the set, which found no scene node under it to build over.
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, "the impostor root \"ZrEntity"), 1u);
    ZrImpostorSet::Descriptor* descriptor = DescriptorOf(stream, set);
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(descriptor->Prop_GetImpostorRoot(), ZrString8("Crowd"));
    EXPECT_EQ(descriptor->Prop_GetSlotsCount(), 1u); // "slots" absent
    EXPECT_EQ(descriptor->Prop_GetTextureCount(), 2u);
    EXPECT_EQ(descriptor->Prop_GetTextureWidth(), 256u);
    EXPECT_EQ(descriptor->Prop_GetTextureHeight(), 128u);
    EXPECT_FALSE(set->GetLinkGroup());

    // Corner k from centre - extent, bit 0 adding 2 x extent on x, bit 1 on y, bit 2 on z; the origin ninth.
    const struct
    {
        u32 m_uIndex;
        f32 m_afPoint[3];
    } CORNERS[] = {{0, {-0.5f, -0.25f, 0.0f}}, {1, {0.5f, -0.25f, 0.0f}}, {2, {-0.5f, 0.25f, 0.0f}},
                   {5, {0.5f, -0.25f, 2.0f}},  {7, {0.5f, 0.25f, 2.0f}},   {8, {0.0f, 0.0f, 0.0f}}};
    for (const auto& corner : CORNERS) {
        const EnPoint3& p = set->GetSlotBoxPoints()[corner.m_uIndex];
        EXPECT_FLOAT_EQ(p.m_fX, corner.m_afPoint[0]) << corner.m_uIndex;
        EXPECT_FLOAT_EQ(p.m_fY, corner.m_afPoint[1]) << corner.m_uIndex;
        EXPECT_FLOAT_EQ(p.m_fZ, corner.m_afPoint[2]) << corner.m_uIndex;
    }

    descriptor->Prop_SetSlotsCount(5);
    ZrRefPtr<ZrXmlNode> saved = Saved(stream);
    ASSERT_TRUE(saved) << stream.GetLastErrorMessage().CStr();
    EXPECT_EQ(Attribute(saved.Get(), u"impostor"), "Crowd");
    EXPECT_EQ(Attribute(saved.Get(), u"slots"), "5");
    ZrXmlNode* texture = saved->FindChild(ZrConstString16(u"texture"));
    EXPECT_EQ(Attribute(texture, u"count"), "2");
    EXPECT_EQ(Attribute(texture, u"width"), "256");
    EXPECT_EQ(Attribute(texture, u"height"), "128");
    ZrXmlNode* box = saved->FindChild(ZrConstString16(u"box"));
    ASSERT_TRUE(box);
    EXPECT_NE(Attribute(box, u"center"), "<none>");
    EXPECT_NE(Attribute(box, u"extent"), "<none>");
    EXPECT_FALSE(saved->FindChild(ZrConstString16(u"link_group")));
}

TEST_F(ZrImpostorSetDescriptionTest, MissingOrBadPartsFailTheLoad)
{
    const struct
    {
        const char* m_pcAttributes;
        const char* m_pcContent;
    } ROWS[] = {
        {"", "<texture count=\"1\" width=\"64\" height=\"64\"/><box center=\"0 0 0\" extent=\"1 1 1\"/>"},
        {"impostor=\"Crowd\"", "<box center=\"0 0 0\" extent=\"1 1 1\"/>"},
        {"impostor=\"Crowd\"", "<texture count=\"1\" width=\"64\"/><box center=\"0 0 0\" extent=\"1 1 1\"/>"},
        {"impostor=\"Crowd\"", "<texture count=\"1\" width=\"64\" height=\"64\"/>"},
        {"impostor=\"Crowd\"", "<texture count=\"1\" width=\"64\" height=\"64\"/><box center=\"0 0 0\"/>"},
        {"impostor=\"Crowd\"", "<texture count=\"one\" width=\"64\" height=\"64\"/><box center=\"0 0 0\" "
                               "extent=\"1 1 1\"/>"},
        {"impostor=\"Crowd\" slots=\"x\"", "<texture count=\"1\" width=\"64\" height=\"64\"/><box center=\"0 0 0\" "
                                           "extent=\"1 1 1\"/>"},
        {"impostor=\"Crowd\"", "<link_group class=\"NoSuchClass\"/><texture count=\"1\" width=\"64\" "
                               "height=\"64\"/><box center=\"0 0 0\" extent=\"1 1 1\"/>"},
    };
    for (const auto& row : ROWS) {
        ZrGameStream stream;
        EXPECT_FALSE(Load(stream, row.m_pcAttributes, row.m_pcContent)) << row.m_pcAttributes << row.m_pcContent;
        EXPECT_FALSE(stream.GetLastErrorMessage().IsEmpty()) << row.m_pcContent;
    }
}

TEST_F(ZrImpostorSetDescriptionTest, ASetWithoutTexturesFailsItsInitialisationNamingItself)
{
    ZrGameStream stream;
    EXPECT_FALSE(Load(stream, "impostor=\"Crowd\"",
                      "<texture count=\"0\" width=\"64\" height=\"64\"/><box center=\"0 0 0\" extent=\"1 1 1\"/>"));
    const std::string error = stream.GetLastErrorMessage().CStr();
    // The component's debug name: its class, its number and its name.
    EXPECT_TRUE(std::regex_search(error, std::regex("No textures available for \"ZrImpostorSet-[0-9]+ \\(I\\)\"")))
        << error;
}

TEST_F(ZrImpostorSetDescriptionTest, TheImpostorNamePropertyAppendsAndRemovesAndASaveNeedsExactlyOne)
{
    ZrGameStream stream;
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrImpostorSet* set = Load(stream, "impostor=\"Crowd\"", TEXTURE_AND_BOX);
    ASSERT_TRUE(set) << stream.GetLastErrorMessage().CStr();
    // The level linked the named object to the set, which found no scene node under it to build over.
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, "the impostor root \"ZrEntity"), 1u);
    ZrImpostorSet::Descriptor* descriptor = DescriptorOf(stream, set);
    descriptor->Prop_SetImpostorRoot(ZrString8("Stand"));
    EXPECT_EQ(descriptor->Prop_GetImpostorRoot(), ZrString8("Crowd"));
    EXPECT_FALSE(Saved(stream));
    EXPECT_NE(std::string(stream.GetLastErrorMessage().CStr())
                  .find("Impostor set does not have exactly one impostor linked, it has 2"),
              std::string::npos)
        << stream.GetLastErrorMessage().CStr();
    // An empty name removes the first.
    descriptor->Prop_SetImpostorRoot(ZrString8());
    EXPECT_EQ(descriptor->Prop_GetImpostorRoot(), ZrString8("Stand"));
    ASSERT_TRUE(Saved(stream)) << stream.GetLastErrorMessage().CStr();
    descriptor->Prop_SetImpostorRoot(ZrString8());
    EXPECT_TRUE(descriptor->Prop_GetImpostorRoot().IsEmpty());
    descriptor->Prop_SetImpostorRoot(ZrString8());
    EXPECT_FALSE(Saved(stream));
    EXPECT_NE(std::string(stream.GetLastErrorMessage().CStr()).find("it has 0"), std::string::npos);
}

// The element's link group is loaded as an object; objects handed to the set join it, and a set without one takes
// nothing.
TEST_F(ZrImpostorSetDescriptionTest, ObjectsJoinTheLinkGroupOfTheElementAndASetWithoutOneIgnoresThem)
{
    ZrGameStream stream;
    ZrImpostorSet* set =
        Load(stream, "impostor=\"Crowd\"", std::string("<link_group class=\"ZrLinkGroup\"/>") + TEXTURE_AND_BOX);
    ASSERT_TRUE(set) << stream.GetLastErrorMessage().CStr();
    auto* group = dynamic_cast<ZrLinkGroup*>(set->GetLinkGroup());
    ASSERT_NE(group, nullptr);
    ZrRefPtr<ZrEntity> spectator(new ZrEntity());
    set->AddToLinkGroup(spectator.Get());
    set->AddToLinkGroup(nullptr);
    const auto members = group->GetImpl()->GetMembers();
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0], static_cast<ZrRttiVirtualObject*>(spectator.Get()));
    ZrRefPtr<ZrXmlNode> saved = Saved(stream);
    ASSERT_TRUE(saved) << stream.GetLastErrorMessage().CStr();
    EXPECT_TRUE(saved->FindChild(ZrConstString16(u"link_group")));

    ZrGameStream plain;
    ZrImpostorSet* without = Load(plain, "impostor=\"Crowd\"", TEXTURE_AND_BOX);
    ASSERT_TRUE(without);
    without->AddToLinkGroup(spectator.Get());
    EXPECT_EQ(without->GetLinkGroup(), nullptr);
}
