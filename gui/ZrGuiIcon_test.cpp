// Panel and icon tests: panels cascade disabling and visibility to their direct child widgets and pass window names
// down; icons build once both parts are given; multi-icons show frames by their frames per icon, starting icons by
// number or setting, and again on later announcements and requests; label icons resolve their keys; the classes of
// the widget library have their fixed indices.
#include "gui/ZrGuiIcon.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "core/ZrSettings.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiCompetitionsItem.h"
#include "gui/ZrGuiList.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiListSelection.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiScrollBar.h"
#include "gui/ZrGuiScrollingList.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// A node that records its methods and announces itself under the movie at frame 1.
std::string IconScripted(const char* name)
{
    return std::string(R"(<node name=")") + name + R"(" kind="Scripted"><send frame="1" call="0"><arg self="1"/>)" +
           R"(<arg number="0"/><arg string=")" + name + R"("/><arg string=""/></send></node>)";
}

ZrFlashValue IconNum(f32 n)
{
    ZrFlashValue v;
    v.SetNumber(n);
    return v;
}

ZrFlashValue IconText(const char16_t* t)
{
    ZrFlashValue v;
    v.SetString(ZrConstString16(t));
    return v;
}

class GuiIconTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_EMPTY", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"-")));
        ASSERT_TRUE(ZrSettings::SetUint("ZR_TEST_START_ICON", ZrSettings::RIGHTS_CONFIG, 5));
        std::string movie = R"(<movie width="640" height="360" fps="30">)";
        for (const char* name : {"Frames", "Plain", "FromSetting", "Caption", "OnlyText", "OnlyIcon", "Both", "Item",
                                 "Shown", "Cased", "Outer", "Leaf", "Inner", "Deep", "Box", "Hidden"})
            movie += IconScripted(name);
        movie += "</movie>";
        WriteFile(Work() / "Flash/ZrGuiIcons.gfx", movie.c_str());
        m_kInterface = new ZrGui2dInterface();
        m_kMovie = Load(R"(<object class="ZrGuiMovie" name="Icons" swf="Flash\Gui\ZrGuiIcons.swf">
  <object class="ZrGuiMultiIcon" name="Frames" framesPerIcon="4" startingIcon="2"/>
  <object class="ZrGuiMultiIcon" name="Plain"/>
  <object class="ZrGuiMultiIcon" name="FromSetting" startingIcon="ZR_TEST_START_ICON"/>
  <object class="ZrGuiIcon" name="OnlyText" text="ZR_TEXT_ONLY"/>
  <object class="ZrGuiIcon" name="OnlyIcon" icon="star"/>
  <object class="ZrGuiIcon" name="Both" icon="star" text="ZR_TEXT_STAR"/>
  <object class="ZrGuiCompetitionsItem" name="Item"/>
  <object class="ZrGuiLabelIcon" name="Shown"/>
  <object class="ZrGuiLabelIcon" name="Cased" text="ZR_TEST_CASED" forcedCase="upper"/>
  <object class="ZrGuiPanel" name="Outer">
    <object class="ZrGuiWidget" name="Leaf"/>
    <object class="ZrGuiPanel" name="Inner"><object class="ZrGuiButton" name="Deep"/></object>
    <object class="ZrGuiWidget" name="Box"><object class="ZrGuiWidget" name="Hidden"/></object>
  </object>
</object>)");
        ASSERT_TRUE(m_kMovie);
    }
    void TearDown() override
    {
        m_kMovie = nullptr;
        m_kInterface = nullptr;
        ZrSettings::SetString16Value("ZR_GUI_EMPTY", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        ZrGuiLayoutFixture::TearDown();
    }
    ZrRefPtr<ZrGuiMovie> Load(const char* layout)
    {
        static u32 s_uLoads = 0;
        const std::string name = "Icons" + std::to_string(s_uLoads++);
        WriteFile(Work() / ("Flash/Gui/" + name + ".xml"), layout);
        const std::string path = "Flash\\Gui\\" + name + ".xml";
        return m_kInterface->LoadGuiFile(ZrPath(std::u16string(path.begin(), path.end()).c_str()));
    }
    template <class T>
    T* Find(const char* name)
    {
        T* found = ZrRttiKindCast<T>(m_kMovie->FindChildByName(ZrConstString8(name), true));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    std::vector<std::string> TakeMethods(const char* path)
    {
        std::vector<std::string> all = Node(m_kMovie.Get(), path).m_aMethods;
        size_t& seen = m_kSeen[path];
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(seen, all.size())),
                                       all.end());
        seen = all.size();
        return fresh;
    }
    ZrFxValue Property(const char* path, u32 code)
    {
        ZrFxNodeInfo info = Node(m_kMovie.Get(), path);
        auto found = info.m_kProperties.find(code);
        return found == info.m_kProperties.end() ? ZrFxValue() : found->second;
    }
    void Event(ZrGuiObject* object, std::vector<ZrFlashValue> args)
    {
        args.insert(args.begin(), IconNum(static_cast<f32>(object->GetPrimaryGuiId())));
        m_kMovie->DispatchCall(ZrConstString16(u"2"), args.data(), static_cast<u32>(args.size()));
    }
    void Reannounce(ZrGuiObject* object, const char16_t* name)
    {
        ZrFlashValue again[] = {IconNum(static_cast<f32>(object->GetPrimaryGuiId())), IconNum(0), IconText(name),
                                IconText(u"")};
        m_kMovie->DispatchCall(ZrConstString16(u"0"), again, 4);
    }

    ZrRefPtr<ZrGui2dInterface> m_kInterface;
    ZrRefPtr<ZrGuiMovie> m_kMovie;
    std::map<std::string, size_t> m_kSeen;
};
} // namespace

TEST_F(GuiIconTest, TheClassesHaveTheirIndicesAndOneDescriptorByNameAndById)
{
    const struct
    {
        const char* m_pName;
        const ZrRttiGenericClass* m_pClass;
        u32 m_uTypeId;
    } classes[] = {
        {"ZrGuiIcon", ZrGuiIcon::GetStaticRtti(), 0x06001200},
        {"ZrGuiIcon::Descriptor", ZrGuiIcon::Descriptor::GetStaticRtti(), 0x06001800},
        {"ZrGuiList", ZrGuiList::GetStaticRtti(), 0x06001A00},
        {"ZrGuiList::Descriptor", ZrGuiList::Descriptor::GetStaticRtti(), 0x06001B00},
        {"ZrGuiListElement", ZrGuiListElement::GetStaticRtti(), 0x06001D00},
        {"ZrGuiListContainer::Descriptor", ZrGuiListContainer::Descriptor::GetStaticRtti(), 0x06001F00},
        {"ZrGuiListContainer", ZrGuiListContainer::GetStaticRtti(), 0x06002000},
        {"ZrGuiListSelection", ZrGuiListSelection::GetStaticRtti(), 0x06002100},
        {"ZrGuiMultiIcon", ZrGuiMultiIcon::GetStaticRtti(), 0x06002300},
        {"ZrGuiMultiIcon::Descriptor", ZrGuiMultiIcon::Descriptor::GetStaticRtti(), 0x06002400},
        {"ZrGuiScrollBar", ZrGuiScrollBar::GetStaticRtti(), 0x06002900},
        {"ZrGuiPanel", ZrGuiPanel::GetStaticRtti(), 0x06003700},
        {"ZrGuiLabelIcon::Descriptor", ZrGuiLabelIcon::Descriptor::GetStaticRtti(), 0x06005D00},
        {"ZrGuiLabelIcon", ZrGuiLabelIcon::GetStaticRtti(), 0x06005E00},
        {"ZrGuiCompetitionsItem", ZrGuiCompetitionsItem::GetStaticRtti(), 0x06006400},
        {"ZrGuiColorStatic", ZrGuiColorStatic::GetStaticRtti(), 0x06008000},
        {"ZrGuiColorStatic::Descriptor", ZrGuiColorStatic::Descriptor::GetStaticRtti(), 0x06008100},
        {"ZrGuiKitIcon", ZrGuiKitIcon::GetStaticRtti(), 0x06008700},
        {"ZrGuiScrollingList", ZrGuiScrollingList::GetStaticRtti(), 0x06009100},
        {"ZrGuiScrollingList::Descriptor", ZrGuiScrollingList::Descriptor::GetStaticRtti(), 0x06009200},
    };
    for (const auto& c : classes) {
        EXPECT_EQ(ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName(c.m_pName)), c.m_pClass) << c.m_pName;
        EXPECT_EQ(c.m_pClass->GetTypeId(), c.m_uTypeId) << c.m_pName;
        EXPECT_EQ(ZrRttiClass::AsClass(ZrRttiManager::GetRttiById(c.m_uTypeId)), c.m_pClass) << c.m_pName;
    }
    EXPECT_TRUE(ZrRttiClass::IsKindOf(ZrGuiKitIcon::GetStaticRtti(), ZrGuiRadioButton::GetStaticRtti()));
    ZrGuiColorStatic::Descriptor colour;
    EXPECT_EQ(colour.m_kColor.GetR(), 1.0f);
    EXPECT_EQ(colour.m_kColor.GetB(), 1.0f);
}

TEST_F(GuiIconTest, MultiIconsShowFramesByTheirFramesPerIcon)
{
    // The starting icons at the first registration (2 × 4, the setting's 5 × 10), then again for the content
    // request that listener 256 makes; without "startingIcon" only the request, at icon 0.
    EXPECT_EQ(TakeMethods("Frames"), (std::vector<std::string>{"256 [8]", "256 [8]"}));
    EXPECT_EQ(TakeMethods("FromSetting"), (std::vector<std::string>{"256 [50]", "256 [50]"}));
    EXPECT_EQ(TakeMethods("Plain"), (std::vector<std::string>{"256 [0]"}));
    ZrGuiMultiIcon* frames = Find<ZrGuiMultiIcon>("Frames");
    ZrGuiMultiIcon* plain = Find<ZrGuiMultiIcon>("Plain");
    frames->SetIcon(3);
    plain->SetIcon(3);
    EXPECT_EQ(TakeMethods("Frames"), (std::vector<std::string>{"256 [12]"}));
    EXPECT_EQ(TakeMethods("Plain"), (std::vector<std::string>{"256 [30]"}));
    // Announced again: the current icon, not the starting one; a request shows it too.
    Reannounce(frames, u"Frames");
    EXPECT_EQ(TakeMethods("Frames"), (std::vector<std::string>{"256 [12]"}));
    Event(frames, {IconNum(256)});
    EXPECT_EQ(TakeMethods("Frames"), (std::vector<std::string>{"256 [12]"}));
    // No icon: a request sends nothing.
    frames->SetIcon(ZrGuiMultiIcon::NO_ICON);
    TakeMethods("Frames");
    Event(frames, {IconNum(256)});
    EXPECT_TRUE(TakeMethods("Frames").empty());
    frames->SetIconAt(1.5f, 2, ZrConstString8("marker"));
    EXPECT_EQ(TakeMethods("Frames"), (std::vector<std::string>{"258 [1.5, 2, \"marker\"]"}));
    EXPECT_TRUE(Node(m_kMovie.Get(), "Frames").m_kListeners.count(256));
    const u32 before = ZrTestCountLog(ZrLogger::WARNING, "ZrGuiMultiIcon::OnEvent: Unhandled event id 0x00000101");
    Event(frames, {IconNum(257)});
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "ZrGuiMultiIcon::OnEvent: Unhandled event id 0x00000101"), before + 1);
}

TEST_F(GuiIconTest, StartingIconsAndFramesRefuseWhatIsNoNumberOrSetting)
{
    const struct
    {
        const char* m_pAttributes;
        const char* m_pMessage;
    } cases[] = {
        {R"(startingIcon="ZR_TEST_NO_SUCH_SETTING")",
         "ZrGuiMultiIcon::Descriptor::StreamLoad() Value 'ZR_TEST_NO_SUCH_SETTING' is not valid for attribute "
         "'startingIcon'"},
        // A text setting is no icon number.
        {R"(startingIcon="ZR_GUI_EMPTY")",
         "ZrGuiMultiIcon::Descriptor::StreamLoad() Value 'ZR_GUI_EMPTY' is not valid for attribute 'startingIcon'"},
        {R"(framesPerIcon="-4")",
         "ZrGuiMultiIcon::Descriptor::StreamLoad() Value '-4' is not valid for attribute 'framesPerIcon'"},
        {R"(framesPerIcon="4294967296")",
         "ZrGuiMultiIcon::Descriptor::StreamLoad() Value '4294967296' is not valid for attribute 'framesPerIcon'"},
    };
    for (const auto& c : cases) {
        const std::string layout =
            std::string(R"(<object class="ZrGuiMovie" name="Bad" swf="Flash\Gui\ZrGuiIcons.swf">)") +
            R"(<object class="ZrGuiMultiIcon" name="Plain" )" + c.m_pAttributes + "/></object>";
        const u32 before = ZrTestCountLog(ZrLogger::WARNING, c.m_pMessage);
        EXPECT_FALSE(Load(layout.c_str())) << c.m_pAttributes;
        EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, c.m_pMessage), before + 1) << c.m_pMessage;
    }
}

TEST_F(GuiIconTest, IconsAreBuiltOnlyWithTextAndIcon)
{
    ZrGuiIcon* onlyText = Find<ZrGuiIcon>("OnlyText");
    ZrGuiIcon* onlyIcon = Find<ZrGuiIcon>("OnlyIcon");
    ZrGuiIcon* both = Find<ZrGuiIcon>("Both");
    EXPECT_FALSE(onlyText->BuildIfComplete());
    EXPECT_FALSE(onlyIcon->BuildIfComplete());
    EXPECT_EQ(onlyText->GetChildCount(), 0u);
    EXPECT_EQ(onlyIcon->GetChildCount(), 0u);
    EXPECT_TRUE(TakeMethods("OnlyText").empty());
    ASSERT_TRUE(both->BuildIfComplete());
    ASSERT_NE(both->GetIconButton(), nullptr);
    EXPECT_STREQ(both->GetIconButton()->GetName().CStr(), "BothIcon");
    EXPECT_EQ(both->GetIconButton()->GetParent(), both);
    EXPECT_EQ(TakeMethods("Both"),
              (std::vector<std::string>{"256 [\"star\", \"ZR_TEXT_STAR\", \"BothIcon\", \"BothLabel\"]"}));
    EXPECT_EQ(Property("Both", ZrGuiIcon::PROPERTY_TEXT), ZrFxValue::String("ZR_TEXT_STAR"));
    // Built once: a second call makes no second button.
    EXPECT_TRUE(both->BuildIfComplete());
    EXPECT_EQ(both->GetChildCount(), 1u);
    EXPECT_TRUE(TakeMethods("Both").empty());
}

TEST_F(GuiIconTest, ACompetitionsItemKeepsOneIcon)
{
    ZrGuiCompetitionsItem* item = Find<ZrGuiCompetitionsItem>("Item");
    ASSERT_NE(item->GetIcon(), nullptr);
    EXPECT_STREQ(item->GetIcon()->GetName().CStr(), "ItemComp");
    EXPECT_EQ(item->GetIcon()->GetFramesPerIcon(), 10u);
    EXPECT_EQ(TakeMethods("Item"), (std::vector<std::string>{"512 [\"ItemComp\"]"}));
    Reannounce(item, u"Item");
    EXPECT_EQ(item->GetChildCount(), 1u);
    EXPECT_TRUE(TakeMethods("Item").empty());
}

TEST_F(GuiIconTest, LabelIconsResolveTheirKeysAndSendThemAgain)
{
    ZrSettings::SetString16Value("ZR_TEST_CASED", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"Cup"));
    // Without "text": the empty key's text.
    EXPECT_EQ(Property("Shown", ZrGuiLabelIcon::PROPERTY_TEXT), ZrFxValue::String("-"));
    EXPECT_EQ(Property("Shown", ZrGuiLabelIcon::PROPERTY_FORCED_CASE), ZrFxValue());
    ZrGuiLabelIcon* cased = Find<ZrGuiLabelIcon>("Cased");
    // The key was resolved at the first registration, before the setting had its text.
    EXPECT_EQ(Property("Cased", ZrGuiLabelIcon::PROPERTY_TEXT), ZrFxValue::String(""));
    EXPECT_EQ(Property("Cased", ZrGuiLabelIcon::PROPERTY_FORCED_CASE), ZrFxValue::String("upper"));
    cased->SetTextKey(ZrConstString8("ZR_TEST_CASED"));
    EXPECT_EQ(Property("Cased", ZrGuiLabelIcon::PROPERTY_TEXT), ZrFxValue::String("Cup"));
    // A later registration and a request send the shown text, not the key's newest text.
    ZrSettings::SetString16Value("ZR_TEST_CASED", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"Shield"));
    cased->SetPropertyString(ZrGuiLabelIcon::PROPERTY_TEXT, ZrConstString16(u"x"));
    Reannounce(cased, u"Cased");
    EXPECT_EQ(Property("Cased", ZrGuiLabelIcon::PROPERTY_TEXT), ZrFxValue::String("Cup"));
    cased->SetPropertyString(ZrGuiLabelIcon::PROPERTY_TEXT, ZrConstString16(u"x"));
    Event(cased, {IconNum(256)});
    EXPECT_EQ(Property("Cased", ZrGuiLabelIcon::PROPERTY_TEXT), ZrFxValue::String("Cup"));
}

TEST_F(GuiIconTest, PanelsCascadeToTheirDirectChildWidgets)
{
    ZrGuiPanel* outer = Find<ZrGuiPanel>("Outer");
    outer->SetVisible(false);
    // Direct children and the inner panel's own children; a plain widget passes nothing on.
    for (const char* path : {"Outer", "Leaf", "Inner", "Deep", "Box"})
        EXPECT_FALSE(Node(m_kMovie.Get(), path).m_bVisible) << path;
    EXPECT_TRUE(Node(m_kMovie.Get(), "Hidden").m_bVisible);
    outer->SetVisible(true);
    EXPECT_TRUE(Node(m_kMovie.Get(), "Deep").m_bVisible);
    outer->SetDisabled(true);
    for (const char* path : {"Outer", "Leaf", "Inner", "Deep", "Box"})
        EXPECT_TRUE(Node(m_kMovie.Get(), path).m_bDisabled) << path;
    EXPECT_FALSE(Node(m_kMovie.Get(), "Hidden").m_bDisabled);
    outer->PlayLabel(ZrConstString16(u"intro"));
    EXPECT_EQ(TakeMethods("Outer"), (std::vector<std::string>{"259 [\"intro\"]"}));
    // The window's name reaches the selectable widgets through the inner panel; a panel read as hidden hides
    // its child widgets.
    outer->SetFlashPropertyBool(ZrGuiWidget::PROPERTY_VISIBLE, false);
    outer->PropagateWindowName(ZrConstString8("Win"));
    EXPECT_STREQ(Find<ZrGuiButton>("Deep")->GetWindowName().CStr(), "Win");
    EXPECT_EQ(TakeMethods("Deep"), (std::vector<std::string>{"256 [\"Win\"]"}));
    EXPECT_FALSE(outer->IsVisible());
    EXPECT_FALSE(Node(m_kMovie.Get(), "Leaf").m_bVisible);
}

namespace
{
// The attributes a descriptor writes into a fresh element, as "name=value" in the element's order.
std::string SavedAttributes(ZrDescriptor& descriptor)
{
    ZrGameStream stream;
    ZrRefPtr<ZrXmlNode> node = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"object"));
    stream.PushSaveNode(node.Get());
    EXPECT_TRUE(descriptor.StreamSave(stream));
    stream.PopSaveNode();
    std::string out;
    for (const char16_t* name : {u"elementHint", u"fillEveryLine", u"autoSelect", u"alwaysSelected", u"skinPrefix",
                                 u"scrollBar", u"itemAbove", u"maximum", u"clickSound", u"overSound", u"scrollSound",
                                 u"alignement", u"offsetX", u"widthPercent", u"elementClass", u"elementType",
                                 u"aboveSelection", u"scaleItems", u"text", u"icon", u"forcedCase", u"framesPerIcon",
                                 u"startingIcon"}) {
        ZrString16 value;
        if (node->GetAttribute(name, value)) {
            ZrString8 name8, value8;
            name8.FromString16(ZrConstString16(name));
            value8.FromString16(value);
            out += std::string(out.empty() ? "" : " ") + name8.CStr() + "=" + value8.CStr();
        }
    }
    return out;
}
} // namespace

TEST_F(GuiIconTest, DescriptorsWriteBackOnlyTheAttributesGiven)
{
    ZrGuiListContainer::Descriptor container;
    container.m_uContainerFlags = ZrGuiListContainer::Descriptor::GIVEN_SKIN |
                                  ZrGuiListContainer::Descriptor::GIVEN_SCROLL_BAR |
                                  ZrGuiListContainer::Descriptor::GIVEN_MAXIMUM |
                                  ZrGuiListContainer::Descriptor::GIVEN_AUTO_SELECT;
    container.m_strSkin = ZrString8("Row");
    container.m_strScrollBar = ZrString8("Bar");
    container.m_uMaximum = 16;
    container.m_bAutoSelect = true;
    container.m_strItemAbove = ZrString8("not given");
    ZrGuiList::Descriptor list;
    list.m_uListFlags = ZrGuiList::Descriptor::GIVEN_ALIGNMENT | ZrGuiList::Descriptor::GIVEN_OFFSET_X |
                        ZrGuiList::Descriptor::GIVEN_ELEMENT_CLASS | ZrGuiList::Descriptor::GIVEN_SCALE_ITEMS;
    list.m_iAlignment = ZrGuiList::ALIGN_CENTRE;
    list.m_iOffsetX = -7;
    list.m_strElementClass = ZrString8("ZrGuiLabel");
    ZrGuiMultiIcon::Descriptor multi;
    multi.m_uMultiFlags = ZrGuiMultiIcon::Descriptor::GIVEN_STARTING_ICON;
    multi.m_uStartingIcon = 4;
    ZrGuiLabelIcon::Descriptor label;
    label.m_uLabelFlags = ZrGuiLabelIcon::LABEL_ICON_FORCED_CASE;
    label.m_strForcedCase = ZrString8("upper");
    ZrGuiIcon::Descriptor icon;
    icon.m_uIconFlags = ZrGuiIcon::ICON_TEXT | ZrGuiIcon::ICON_ICON;
    icon.m_strText = ZrString8("ZR_T");
    icon.m_strIcon = ZrString8("star");
    ZrGuiColorStatic::Descriptor colour;
    const struct
    {
        ZrDescriptor* m_pDescriptor;
        const char* m_pExpected;
    } cases[] = {
        {&container, "autoSelect=true skinPrefix=Row scrollBar=Bar maximum=16"},
        // Alignment is written as its word, the scaling as its value; an unset width stays out.
        {&list, "alignement=centre offsetX=-7 elementClass=ZrGuiLabel scaleItems=false"},
        {&multi, "startingIcon=4"},
        {&label, "forcedCase=upper"},
        {&icon, "text=ZR_T icon=star"},
        {&colour, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SavedAttributes(*c.m_pDescriptor), c.m_pExpected);
}
