// Player icon, header and menu widget tests: the player icon's children, frames and refusals; the header's title,
// items and indices; crumbs; the animation relays; the colour palette text, kit text, slot cards and club items.
#include "gui/ZrGuiPlayerIcon.h"

#include "core/ZrLogger.h"
#include "gui/ZrGuiBreadcrumbLabel.h"
#include "gui/ZrGuiClubInfoItem.h"
#include "gui/ZrGuiColorPicker.h"
#include "gui/ZrGuiHeader.h"
#include "gui/ZrGuiLoadButton.h"
#include "gui/ZrGuiMainMenuSubWindowManager.h"
#include "gui/ZrGuiWishListAnimationManager.h"
#include "tests/ZrGuiScriptedFixture.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const char* const PLAYER_ICON_ATTRIBUTES =
    R"(maximum="6" dropDownType="orders" elementClass="ZrGuiLabel" scrollBar="Bar" skinPrefix="Row")";

struct MenuCalls
{
    std::vector<std::string> m_aCalls;
    static void On(void* self, ZrGuiWidget* widget, i32 value)
    {
        static_cast<MenuCalls*>(self)->m_aCalls.push_back(std::string(widget->GetName().CStr()) + " " +
                                                      std::to_string(value));
    }
    ZrGuiHandler Handler() { return ZrGuiHandler{this, &On}; }
};

class GuiMenuWidgetsTest : public ZrGuiScriptedFixture
{
protected:
    void SetUp() override
    {
        ZrGuiScriptedFixture::SetUp();
        WriteMovie("ZrGuiMenus", {Scripted("P"), Scripted("Tactic"), Scripted("Head"), Scripted("One"),
                                  Scripted("Two"), Scripted("Typed"), Scripted("Untyped"), Scripted("Path"),
                                  Scripted("Wish"), Scripted("Sub"), Scripted("Pic"), Scripted("Palette"),
                                  Scripted("Slot"), Scripted("Kit"), Scripted("Logo"), Scripted("Info"),
                                  Scripted("Map"), Scripted("Slow")});
    }
};
} // namespace

TEST_F(GuiMenuWidgetsTest, APlayerIconBuildsItsDropdownAndMultiIconOnce)
{
    m_kMovie = Load(Layout("ZrGuiMenus", std::string(R"(<object class="ZrGuiPlayerIcon" name="P" )") +
                                             PLAYER_ICON_ATTRIBUTES +
                                             R"( framesPerIcon="3" startingIcon="2" pitchClip="Pitch" draggable="true"/>)"));
    ASSERT_TRUE(m_kMovie);
    auto* icon = Find<ZrGuiPlayerIcon>("P");
    ASSERT_NE(icon->GetDropdown(), nullptr);
    EXPECT_STREQ(icon->GetDropdown()->GetName().CStr(), "PDropdown");
    EXPECT_STREQ(icon->GetMultiIcon()->GetName().CStr(), "PMultiIcon");
    EXPECT_EQ(icon->GetChildCount(), 2u);
    EXPECT_TRUE(icon->IsDraggable());
    EXPECT_EQ(TakeMethods("P"), (std::vector<std::string>{"513 [\"PDropdown\", \"orders\"]", "514 [\"PMultiIcon\"]",
                                                          "512 [6]", "516 [\"Pitch\", true]"}));
    Reannounce(icon, u"P");
    EXPECT_EQ(icon->GetChildCount(), 2u);
    EXPECT_TRUE(TakeMethods("P").empty());
    MenuCalls calls;
    EXPECT_FALSE(Listens("P", 513));
    icon->AddClickHandler(calls.Handler(), 0xFFFFFFFFu);
    icon->AddDragEndHandler(calls.Handler(), 0xFFFFFFFFu);
    // The movie sends a click and a drag's end only while the game listens.
    EXPECT_TRUE(Listens("P", 512));
    EXPECT_TRUE(Listens("P", 513));
    Event(icon, 512);
    EXPECT_FLOAT_EQ(icon->GetDropX(), 0.5f);
    Event(icon, 513, {Num(0.25f), Num(0.8f)});
    EXPECT_EQ(calls.m_aCalls, (std::vector<std::string>{"P 0", "P 0"}));
    EXPECT_FLOAT_EQ(icon->GetDropX(), 0.25f);
    EXPECT_FLOAT_EQ(icon->GetDropY(), 0.8f);
    // A drag's end without its place keeps the last one.
    Event(icon, 513);
    EXPECT_FLOAT_EQ(icon->GetDropX(), 0.25f);
    icon->PlaceAt(0.1f, 0.9f);
    EXPECT_EQ(TakeMethods("P"), (std::vector<std::string>{"517 [0.100000001, 0.899999976]"}));
    icon->RemoveDragEndHandler(calls.Handler());
    EXPECT_FALSE(Listens("P", 513));
}

TEST_F(GuiMenuWidgetsTest, APlayerIconChecksItsAttributesTwice)
{
    const struct
    {
        const char* m_pAttributes;
        const char* m_pMessage;
    } cases[] = {
        {R"(maximum="6" dropDownType="o" elementClass="ZrGuiLabel" scrollBar="Bar" skinPrefix="Row")",
         "ZrGuiPlayerIcon::Descriptor::StreamLoad() Missing 'pitchName' attribute"},
        {R"(dropDownType="o" elementClass="ZrGuiLabel" scrollBar="Bar" skinPrefix="Row" pitchClip="p")",
         "ZrGuiPlayerIcon Maximum value not specified"},
        {R"(maximum="6" dropDownType="o" elementClass="ZrGuiLabel" scrollBar="Bar" pitchClip="p")",
         "ZrGuiPlayerIcon::Descriptor::StreamLoad() Missing 'skin' attribute"},
        {R"(maximum="-6" dropDownType="o" elementClass="ZrGuiLabel" scrollBar="Bar" skinPrefix="Row" pitchClip="p")",
         "ZrGuiPlayerIcon::Descriptor::StreamLoad() Value '-6' is not valid for attribute 'maximum'"},
    };
    for (const auto& c : cases) {
        const u32 before = ZrTestCountLog(ZrLogger::WARNING, c.m_pMessage);
        EXPECT_FALSE(Load(Layout("ZrGuiMenus", std::string(R"(<object class="ZrGuiPlayerIcon" name="P" )") +
                                                   c.m_pAttributes + "/>")));
        EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, c.m_pMessage), before + 1) << c.m_pMessage;
    }
    // Without "draggable", or with another text, the default is logged and the icon is not draggable.
    const char* message = "ZrGuiPlayerIcon StreamInit: draggable parameter not set, using default (ZR_FALSE)";
    for (const char* draggable : {"", R"(draggable="maybe")"}) {
        const u32 before = ZrTestCountLog(ZrLogger::WARNING, message);
        m_kMovie = Load(Layout("ZrGuiMenus", std::string(R"(<object class="ZrGuiPlayerIcon" name="P" )") +
                                                 PLAYER_ICON_ATTRIBUTES + R"( pitchClip="Pitch" )" + draggable + "/>"));
        ASSERT_TRUE(m_kMovie) << draggable;
        EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, message), before + 1) << draggable;
        EXPECT_FALSE(Find<ZrGuiPlayerIcon>("P")->IsDraggable());
        EXPECT_EQ(TakeMethods("P").back(), "516 [\"Pitch\", false]");
    }
}

TEST_F(GuiMenuWidgetsTest, ATacticItemBuildsOneIcon)
{
    m_kMovie = Load(Layout("ZrGuiMenus", R"(<object class="ZrGuiTacticItem" name="Tactic"/>)"));
    ASSERT_TRUE(m_kMovie);
    auto* item = Find<ZrGuiTacticItem>("Tactic");
    ASSERT_NE(item->GetIcon(), nullptr);
    EXPECT_EQ(TakeMethods("Tactic"), (std::vector<std::string>{"512 [\"TacticTactic\"]"}));
}

TEST_F(GuiMenuWidgetsTest, AHeaderBuildsItsTitleAndNumbersItsItems)
{
    m_kMovie = Load(Layout("ZrGuiMenus", R"(<object class="ZrGuiWidget" name="Win"><object class="ZrGuiHeader" name="Head" icon="cup" text="ZR_TEST_TITLE" textIcon="shield">
          <object class="ZrGuiHeaderItem" name="One" text="ZR_TEST_ONE" icon="ignored"/>
          <object class="ZrGuiWidget" name="Untyped"/>
          <object class="ZrGuiHeaderItem" name="Two" icon="gear" hint="ZR_TEST_HINT"/>
          <object class="ZrGuiWidget" name="Typed" type="clock"/>
        </object></object>)"));
    ASSERT_TRUE(m_kMovie);
    auto* header = Find<ZrGuiHeader>("Head");
    ASSERT_NE(header->GetTitle(), nullptr);
    EXPECT_STREQ(header->GetTitle()->GetName().CStr(), "HeadTitle");
    EXPECT_STREQ(header->GetTitle()->GetText().CStr(), "ZR_TEST_TITLE");
    EXPECT_EQ(header->GetItemCount(), 4u);
    // The text wins over the text icon; the untyped widget is skipped but takes index 1.
    EXPECT_EQ(TakeMethods("Head"),
              (std::vector<std::string>{"258 [\"HeadTitle\", \"Win\"]", "256 [\"One\", 0]", "256 [\"Two\", 2]",
                                        "259 [\"Typed\", \"clock\", 3]"}));
    EXPECT_EQ(TakeMethods("One"), (std::vector<std::string>{"512 [\"ZR_TEST_ONE\"]"}));
    EXPECT_EQ(Property("One", ZrGuiHeaderItem::PROPERTY_TEXT), ZrFxValue::String("ZR_TEST_ONE"));
    auto* two = Find<ZrGuiHeaderItem>("Two");
    ASSERT_NE(two->GetIconButton(), nullptr);
    EXPECT_EQ(TakeMethods("Two"), (std::vector<std::string>{"513 [\"gear\", \"TwoIcon\"]"}));
    EXPECT_EQ(Find<ZrGuiHeaderItem>("One")->GetIconButton(), nullptr);
    Reannounce(header, u"Head");
    EXPECT_TRUE(TakeMethods("Head").empty());
    header->BindToParent();
    EXPECT_EQ(TakeMethods("Head"), (std::vector<std::string>{"257 [\"Win\"]"}));
}

TEST_F(GuiMenuWidgetsTest, AHeaderWithoutIconBuildsNothingAndWithoutTextFails)
{
    m_kMovie = Load(Layout("ZrGuiMenus", R"(<object class="ZrGuiHeader" name="Head" textIcon="shield">
          <object class="ZrGuiHeaderItem" name="One" text="ZR_TEST_ONE"/></object>)"));
    ASSERT_TRUE(m_kMovie);
    EXPECT_EQ(Find<ZrGuiHeader>("Head")->GetTitle(), nullptr);
    EXPECT_TRUE(TakeMethods("Head").empty());
    EXPECT_TRUE(TakeMethods("One").empty());
    const struct
    {
        const char* m_pObject;
        const char* m_pMessage;
    } cases[] = {{R"(<object class="ZrGuiHeader" name="Head" icon="cup"/>)", "ZrGuiHeader No text nor icon specified"},
                 {R"(<object class="ZrGuiHeaderItem" name="One"/>)", "ZrGuiHeaderItem icon tag not specified"}};
    for (const auto& c : cases) {
        const u32 before = ZrTestCountLog(ZrLogger::WARNING, c.m_pMessage);
        EXPECT_FALSE(Load(Layout("ZrGuiMenus", c.m_pObject)));
        EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, c.m_pMessage), before + 1) << c.m_pMessage;
    }
    // With a text icon only: 257 [text icon, icon, title + "TitleIcon", title + "Icon"].
    m_kMovie = Load(Layout("ZrGuiMenus", R"(<object class="ZrGuiHeader" name="Head" icon="cup" textIcon="shield"/>)"));
    ASSERT_TRUE(m_kMovie);
    EXPECT_EQ(Find<ZrGuiHeader>("Head")->GetTitle()->GetText(), ZrString8(""));
}

TEST_F(GuiMenuWidgetsTest, CrumbsPushAndPopAlsoOnAnEmptyPath)
{
    m_kMovie = Load(Layout("ZrGuiMenus", R"(<object class="ZrGuiBreadcrumbLabel" name="Path"/>)"));
    ASSERT_TRUE(m_kMovie);
    auto* path = Find<ZrGuiBreadcrumbLabel>("Path");
    path->PopCrumb();
    path->PushCrumb(ZrConstString16(u"Club"));
    path->PushCrumb(ZrConstString16(u"Squad"));
    path->PopCrumb();
    EXPECT_EQ(TakeMethods("Path"), (std::vector<std::string>{"257 []", "256 [\"Club\"]", "256 [\"Squad\"]", "257 []"}));
}

TEST_F(GuiMenuWidgetsTest, TheAnimationRelaysPassTheirEvents)
{
    m_kMovie = Load(Layout("ZrGuiMenus", R"(<object class="ZrGuiWishListAnimationManager" name="Wish"/>
        <object class="ZrGuiMainMenuSubWindowManager" name="Sub"/>
        <object class="ZrGuiHUDPlayerPicAnimationManager" name="Pic"/>
        <object class="ZrGuiSlowMotionAnimationManager" name="Slow"/>)"));
    ASSERT_TRUE(m_kMovie);
    auto* wish = Find<ZrGuiWishListAnimationManager>("Wish");
    EXPECT_TRUE(Listens("Wish", 512));
    EXPECT_TRUE(Listens("Wish", 513));
    // 513 without handlers is silent; 514 is logged.
    const u32 warnings = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    Event(wish, 513);
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, warnings), "");
    const char* unhandled = "ZrGuiWishListAnimationManager::OnEvent: Unhandled event id 0x00000202";
    const u32 before = ZrTestCountLog(ZrLogger::WARNING, unhandled);
    Event(wish, 514);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, unhandled), before + 1);
    MenuCalls calls;
    wish->AddStartedHandler(calls.Handler());
    wish->AddEndedHandler(calls.Handler());
    Event(wish, 512);
    Event(wish, 513);
    EXPECT_EQ(calls.m_aCalls, (std::vector<std::string>{"Wish 0", "Wish 0"}));
    EXPECT_EQ(TakeMethods("Wish"), (std::vector<std::string>{"512 [false, true, true, true]"}));

    // Without handlers the sub-window manager listens to neither event; a handler switches its listener on.
    auto* sub = Find<ZrGuiMainMenuSubWindowManager>("Sub");
    EXPECT_FALSE(Listens("Sub", 256));
    EXPECT_FALSE(Listens("Sub", 257));
    calls.m_aCalls.clear();
    sub->AddSecondHandler(calls.Handler());
    EXPECT_TRUE(Listens("Sub", 257));
    EXPECT_FALSE(Listens("Sub", 256));
    Event(sub, 257);
    sub->Start();
    sub->SetIndex(4);
    EXPECT_EQ(calls.m_aCalls, (std::vector<std::string>{"Sub 0"}));
    EXPECT_EQ(TakeMethods("Sub"), (std::vector<std::string>{"256 [0]", "257 [4]"}));

    auto* pic = Find<ZrGuiHUDPlayerPicAnimationManager>("Pic");
    EXPECT_FALSE(Listens("Pic", 256));
    pic->AddEventHandler(calls.Handler());
    Reannounce(pic, u"Pic");
    EXPECT_TRUE(Listens("Pic", 256));
    calls.m_aCalls.clear();
    Event(pic, 256);
    EXPECT_EQ(calls.m_aCalls, (std::vector<std::string>{"Pic 0"}));
}

TEST_F(GuiMenuWidgetsTest, PalettesKitsSlotsAndItemsReachTheirNodes)
{
    m_kMovie = Load(Layout("ZrGuiMenus", R"(<object class="ZrGuiColorPicker" name="Palette"/>
        <object class="ZrGuiLoadButton" name="Slot"/><object class="ZrGuiRadioKitIconButton" name="Kit"/>
        <object class="ZrGuiRadioLogoButton" name="Logo"/><object class="ZrGuiClubInfoItem" name="Info"/>
        <object class="ZrGuiMap" name="Map"/>)"));
    ASSERT_TRUE(m_kMovie);
    auto* palette = Find<ZrGuiColorPicker>("Palette");
    const std::vector<ZrColorAlpha> colours = {ZrColorAlpha(1, 0, 0, 1), ZrColorAlpha(0, 0, 1, 0.5f),
                                               ZrColorAlpha(1, 1, 1, 0)};
    palette->SetPalette({});
    palette->SetPalette(colours);
    palette->SetSelectedIndex(1);
    EXPECT_EQ(TakeMethods("Palette"), (std::vector<std::string>{"516 [\"0xFF0000,0xFF,-1\"]", "515 [1]"}));
    MenuCalls calls;
    palette->AddColorHandler(calls.Handler());
    Event(palette, 518, {Num(2.9f)});
    EXPECT_EQ(calls.m_aCalls, (std::vector<std::string>{"Palette 2"}));

    u8 kit[64] = {};
    EXPECT_EQ(ZrGuiRadioKitIconButton::KitText(kit), ZrString16((u"0x" + std::u16string(128, u'0')).c_str()));
    auto* kitButton = Find<ZrGuiRadioKitIconButton>("Kit");
    kit[0] = 0xAB;
    EXPECT_TRUE(kitButton->SetKit(3, kit, 64));
    EXPECT_FALSE(kitButton->SetKit(3, kit, 63));
    kitButton->Refresh();
    const std::vector<std::string> kitCalls = TakeMethods("Kit");
    ASSERT_EQ(kitCalls.size(), 2u);
    EXPECT_EQ(kitCalls[0].substr(0, 14), "520 [3, \"0xAB0");
    EXPECT_EQ(kitCalls[1], "521 [false, true]");

    u8 logo[48] = {};
    logo[46] = 0x12;
    auto* slot = Find<ZrGuiLoadButton>("Slot");
    ZrString16 texts[7] = {ZrString16(u"Club"), ZrString16(u"1"), ZrString16(u"2"), ZrString16(u"3"),
                           ZrString16(u"4"),    ZrString16(u"5"), ZrString16(std::u16string(300, u'x').c_str())};
    EXPECT_FALSE(slot->SetSlotInfo(logo, 40, texts, true));
    EXPECT_TRUE(slot->SetSlotInfo(logo, 48, texts, true));
    slot->Clear();
    const std::vector<std::string> slotCalls = TakeMethods("Slot");
    ASSERT_EQ(slotCalls.size(), 2u);
    EXPECT_NE(slotCalls[0].find("[1, 2]], \"Club\", \"1\""), std::string::npos) << slotCalls[0];
    EXPECT_NE(slotCalls[0].find(std::string(256, 'x') + "\", true]]"), std::string::npos);
    EXPECT_EQ(slotCalls[1], "769 []");
    auto* logoButton = Find<ZrGuiRadioLogoButton>("Logo");
    EXPECT_TRUE(logoButton->SetLogo(logo, 48));
    EXPECT_FALSE(logoButton->SetLogo(nullptr, 48));
    EXPECT_EQ(TakeMethods("Logo").size(), 1u);

    auto* info = Find<ZrGuiClubInfoItem>("Info");
    EXPECT_EQ(TakeMethods("Info"),
              (std::vector<std::string>{"512 [\"InfoComp1\"]", "513 [\"InfoComp2\"]", "514 [\"InfoComp3\"]"}));
    ASSERT_NE(info->GetIndicator(), nullptr);
    EXPECT_EQ(info->GetChildCount(), 3u);
    Find<ZrGuiMap>("Map")->SetMarker(10, 20.5f, ZrConstString16(u"Home"));
    EXPECT_EQ(TakeMethods("Map"), (std::vector<std::string>{"256 [10, 20.5, \"Home\"]"}));
}
