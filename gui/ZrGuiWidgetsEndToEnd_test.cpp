// Widgets end to end on the OpenGL device offscreen, the test driver in game mode: a window titled by key holds a
// drop-down, a slider, a text input and a three-column table of 20 rows with 8 in view. Focus moves alike by the
// window's method and the Down key and is named by property 260; Enter opens the focused drop-down and a click on an
// entry reaches its handler, which finds the entry committed; the wheel over the table moves its scroll bar and the
// rows in view; a click on a row reaches the row and container handlers; typing through the input-string manager
// shows in the field and abandoning the edit restores the text. The frame shows it all.
#include "app/ZrInputStringManager.h"
#include "engine/gfx/EnGFxRenderer.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiDropdownMenu.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiListSelection.h"
#include "gui/ZrGuiScrollBar.h"
#include "gui/ZrGuiSlider.h"
#include "gui/ZrGuiTextInput.h"
#include "gui/ZrGuiWindow.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrGuiGameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const char* const OFFICE_MOVIE = R"(<movie width="1024" height="576" fps="30" theme="ZrTheme">
  <style name="Back" fill="#000040"/>
  <node name="Office" kind="Window" x="0" y="0" w="1024" h="576" style="Back">
    <node name="Pick" kind="DropdownMenu" x="40" y="80" w="300" h="32" style="DropdownButton"/>
    <node name="Volume" kind="Slider" x="40" y="160" w="300" h="24" style="SliderTrack"/>
    <node name="Nick" kind="TextInput" x="40" y="220" w="300" h="32" style="TextInput"/>
    <node name="Squad" kind="ListContainer" x="400" y="80" w="560" h="224" style="Panel">
      <node name="Names" kind="List" w="250"/>
      <node name="Ages" kind="List" x="250" w="100"/>
      <node name="Roles" kind="List" x="350" w="196"/>
    </node>
  </node>
</movie>)";
const char* const OFFICE_LAYOUT = R"(<object class="ZrGuiMovie" name="Office" swf="Flash\Gui\ZrGuiOffice.swf">
  <object class="ZrGuiWindow" name="Office" text="ZR_TEST_OFFICE_TITLE">
    <object class="ZrGuiDropdownMenu" name="Pick" skinPrefix="RowBar" scrollBar="ScrollBar" maximum="8"
            elementClass="ZrGuiLabel" elementType="DropdownEntry"/>
    <object class="ZrGuiSlider" name="Volume" maximum="100" snapping="5"/>
    <object class="ZrGuiTextInput" name="Nick"/>
    <object class="ZrGuiListContainer" name="Squad" skinPrefix="RowBar" scrollBar="ScrollBar" maximum="20">
      <object class="ZrGuiList" name="Names" elementClass="ZrGuiLabel"/>
      <object class="ZrGuiList" name="Ages" elementClass="ZrGuiLabel"/>
      <object class="ZrGuiList" name="Roles" elementClass="ZrGuiLabel"/>
    </object>
  </object>
</object>)";

class OfficeInterface : public ZrGui2dInterface
{
public:
    bool Initialise() override { return LoadGuiFile(ZrPath(u"Flash\\Gui\\Office.xml")) != nullptr; }
};

struct OfficeCalls
{
    std::vector<std::string> m_aCalls;
    ZrGuiDropdownMenu* m_pPick = nullptr;
    static void On(void* object, ZrGuiWidget* widget, i32 value)
    {
        auto* self = static_cast<OfficeCalls*>(object);
        self->m_aCalls.push_back(std::string(widget->GetName().CStr()) + " " + std::to_string(value));
        // The drop-down's handler reads the committed entry.
        if (widget == self->m_pPick)
            self->m_aCalls.push_back("selected " + std::to_string(self->m_pPick->GetSelectedIndex()));
    }
    ZrGuiHandler Handler() { return ZrGuiHandler{this, &On}; }
};

class GuiWidgetsEndToEndTest : public ZrGuiGameFixture
{
protected:
    void SetUp() override
    {
        ZrGuiGameFixture::SetUp();
        WriteFile(Work() / "Flash/ZrTheme.gfx", ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/ZrTheme.gfx"));
        WriteMovieAndLayout("ZrGuiOffice", OFFICE_MOVIE, "Office", OFFICE_LAYOUT);
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_TEST_OFFICE_TITLE", ZrSettings::RIGHTS_LANGUAGE,
                                                 ZrConstString16(u"Club office")));
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_EMPTY", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"")));
        ASSERT_TRUE(ZrGameInputState::Create());
        ASSERT_TRUE(ZrInputStringManager::Create());
    }
    void TearDown() override
    {
        ZrInputStringManager::Destroy();
        ZrGuiGameFixture::TearDown();
    }
    template <class T> T* Find(ZrGuiMovie* movie, const char* name)
    {
        T* found = ZrRttiKindCast<T>(movie->FindChildByName(ZrConstString8(name), true));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static bool Shown(ZrGuiMovie* movie, const std::string& path)
    {
        ZrFxNodeInfo info;
        return View(movie)->GetNodeInfo(path.c_str(), info) && info.m_bVisible;
    }
};
} // namespace

TEST_F(GuiWidgetsEndToEndTest, AWindowOfWidgetsAnswersFocusKeysClicksTheWheelAndTyping)
{
    ZrGuiManager* manager = ZrGuiManager::Get();
    ZrRefPtr<OfficeInterface> gui(new OfficeInterface());
    manager->OpenInterface(gui.Get());
    manager->UpdateStep(0.04f);
    ASSERT_EQ(gui->GetStatus(), ZrGuiInterface::COMPLETED);
    ZrGuiMovie* movie = gui->GetMovie(ZrLabel8("Office"));
    ASSERT_NE(movie, nullptr);
    ZrFxTestDriver driver(View(movie), Game());
    Pass();
    ZrGuiWindow* window = movie->GetWindow();
    ASSERT_NE(window, nullptr);
    auto* pick = Find<ZrGuiDropdownMenu>(movie, "Pick");
    auto* squad = Find<ZrGuiListContainer>(movie, "Squad");
    auto* nick = Find<ZrGuiTextInput>(movie, "Nick");
    ASSERT_TRUE(pick && squad && nick);
    // The title by key, in the window's title strip.
    EXPECT_EQ(Node(movie, "Office.OfficeTitle").m_strShownText, "Club office");

    // The drop-down's three entries and the table's 20 rows of three cells.
    const char16_t* const formations[] = {u"4-4-2", u"4-3-3", u"3-5-2"};
    for (const char16_t* formation : formations) {
        u32 row = 0;
        ASSERT_TRUE(pick->AddRow(row));
        ZrRttiKindCast<ZrGuiLabel>(pick->GetCellWidget(0, row))->SetText(ZrConstString16(formation));
    }
    squad->SetRowCount(20);
    for (u32 r = 0; r < 20; ++r)
        for (u32 c = 0; c < 3; ++c) {
            const std::string text = (c == 0 ? "Player " : c == 1 ? "Age " : "Role ") + std::to_string(r);
            ZrRttiKindCast<ZrGuiLabel>(squad->GetCellWidget(c, r))->SetText(ZrString16(std::u16string(text.begin(), text.end()).c_str()));
        }
    Pass();
    Pass();
    EXPECT_TRUE(Shown(movie, "Office.Squad.SquadSe7"));
    EXPECT_FALSE(Shown(movie, "Office.Squad.SquadSe8"));
    EXPECT_EQ(Node(movie, "Office.Squad.Roles.RolesE7").m_strShownText, "Role 7");

    // Focus: first the drop-down (quietly); the window's 260 [2] and the Down key move it alike.
    ASSERT_NE(window->GetFocusedChild(), nullptr);
    EXPECT_EQ(window->GetFocusedChild()->GetName(), ZrString8("Pick"));
    window->MoveFocus(ZrGuiWindow::DIRECTION_DOWN);
    EXPECT_EQ(window->GetFocusedChild()->GetName(), ZrString8("Volume"));
    window->SetFlashPropertyString8(ZrGuiWindow::PROPERTY_FOCUSED_CHILD, ZrConstString8("Pick"));
    EXPECT_TRUE(driver.Key(40));
    EXPECT_EQ(window->GetFocusedChild()->GetName(), ZrString8("Volume"));
    EXPECT_TRUE(driver.Key(40));
    EXPECT_EQ(window->GetFocusedChild()->GetName(), ZrString8("Nick"));
    EXPECT_TRUE(driver.Key(38));
    EXPECT_TRUE(driver.Key(38));
    EXPECT_EQ(window->GetFocusedChild()->GetName(), ZrString8("Pick"));

    // Enter opens the focused drop-down; a click on entry 2 reaches the handler, which finds it committed.
    OfficeCalls calls;
    calls.m_pPick = pick;
    pick->AddSelectionHandler(calls.Handler());
    EXPECT_TRUE(driver.Key(13));
    EXPECT_EQ(Node(movie, "Office.Pick").m_kProperties[ZrGuiDropdownMenu::PROPERTY_OPEN], ZrFxValue::Bool(true));
    EXPECT_TRUE(Shown(movie, "Office.Pick.PickPopup.PickDropdownList.PickDropdownListE2"));
    {
        // The open list lies over the slider below the drop-down.
        EnPointer<EnPixelData> open = Frame("gui_widgets_dropdown_open.png");
        EXPECT_TRUE(PixelIs(open.Get(), 330, 175, 0x16202A)) << "the open list over the slider's track";
        EXPECT_TRUE(PixelIs(open.Get(), 330, 205, 0x000040)) << "below the list";
    }
    EXPECT_TRUE(driver.Click("Office.Pick.PickPopup.PickDropdownList.PickDropdownListE2"));
    EXPECT_EQ(calls.m_aCalls, (std::vector<std::string>{"Pick 0", "selected 2"}));
    EXPECT_EQ(Node(movie, "Office.Pick.PickButtonElement").m_strShownText, "3-5-2");
    EXPECT_FALSE(Shown(movie, "Office.Pick.PickPopup"));

    // The wheel over the table: the bar reports position 1 and the table shows rows 1 to 8.
    calls.m_aCalls.clear();
    ASSERT_NE(squad->GetScrollBar(), nullptr);
    squad->GetScrollBar()->AddPositionHandler(calls.Handler());
    EXPECT_TRUE(driver.Wheel("Office.Squad.SquadSe4", -1.0f));
    EXPECT_EQ(calls.m_aCalls, (std::vector<std::string>{"SquadScrollBar 1"}));
    Pass();
    EXPECT_FALSE(Shown(movie, "Office.Squad.SquadSe0"));
    EXPECT_TRUE(Shown(movie, "Office.Squad.SquadSe1"));
    EXPECT_TRUE(Shown(movie, "Office.Squad.SquadSe8"));
    EXPECT_FALSE(Shown(movie, "Office.Squad.SquadSe9"));
    EXPECT_TRUE(Shown(movie, "Office.Squad.Names.NamesE8"));

    // A click on row 3: the row handlers with (row, 3), then 523 [3] at the container's handlers.
    calls.m_aCalls.clear();
    squad->AddRowEventHandler(calls.Handler());
    squad->AddContainerHandler(ZrGuiListContainer::EVENT_ROW_CLICK, calls.Handler());
    EXPECT_TRUE(driver.Click("Office.Squad.SquadSe3"));
    EXPECT_EQ(calls.m_aCalls, (std::vector<std::string>{"SquadSe3 3", "Squad 3"}));

    // Typing "Ab" through the input-string manager shows in the field; abandoning the edit restores the text.
    nick->BeginEdit(0);
    ZrInputStringManager* text = ZrInputStringManager::Instance();
    text->OnCharacter(u'A', 1);
    text->OnCharacter(u'b', 1);
    EXPECT_EQ(Node(movie, "Office.Nick").m_kProperties[ZrGuiTextInput::PROPERTY_INPUT_TEXT], ZrFxValue::String("Ab"));
    Pass();
    EnPointer<EnPixelData> picture = Frame("gui_widgets_office.png");
    ASSERT_NE(picture.Get(), nullptr);
    const ZrFxDrawList& list =
        static_cast<EnGFxPlayerRenderer*>(ZrFlashManager::Get()->GetBridge()->GetRenderer()->GetPlayerRenderer())
            ->GetLastList();
    std::vector<std::string> texts;
    for (const ZrFxDrawItem& item : list.m_aItems)
        if (item.m_eKind == ZrFxDrawItem::KIND_TEXT)
            texts.push_back(item.GetText());
    for (const char* expected : {"Club office", "3-5-2", "Ab", "Player 1", "Role 8"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Player 0"), texts.end()) << "scrolled out";
    // The window's back, the drop-down's button and the input's field in their theme colours.
    EXPECT_TRUE(PixelIs(picture.Get(), 20, 400, 0x000040)) << "the window";
    EXPECT_TRUE(PixelIs(picture.Get(), 330, 84, 0x26323E)) << "the drop-down's button";
    EXPECT_TRUE(PixelIs(picture.Get(), 330, 225, 0x0E141A)) << "the text input";
    nick->EndEdit(false);
    EXPECT_EQ(nick->GetCurrentText(), ZrString16(u""));
    EXPECT_FALSE(text->IsActive());
}

// A colour given to a table's new cell at once, before its node is made, shows once the node is there; so does a
// colour given again later.
TEST_F(GuiWidgetsEndToEndTest, AColourGivenToANewCellBeforeItsNodeExistsIsShown)
{
    ZrGuiManager* manager = ZrGuiManager::Get();
    ZrRefPtr<OfficeInterface> gui(new OfficeInterface());
    manager->OpenInterface(gui.Get());
    manager->UpdateStep(0.04f);
    ASSERT_EQ(gui->GetStatus(), ZrGuiInterface::COMPLETED);
    ZrGuiMovie* movie = gui->GetMovie(ZrLabel8("Office"));
    ASSERT_NE(movie, nullptr);
    auto* squad = Find<ZrGuiListContainer>(movie, "Squad");
    ASSERT_NE(squad, nullptr);
    squad->SetRowCount(2);
    for (u32 r = 0; r < 2; ++r) {
        auto* cell = ZrRttiKindCast<ZrGuiLabel>(squad->GetCellWidget(0, r));
        ASSERT_NE(cell, nullptr);
        cell->SetText(ZrConstString16(u"Player"));
        cell->SetColor(r == 0 ? ZrColor(1.0f, 0.0f, 0.0f) : ZrColor(0.0f, 0.0f, 1.0f));
    }
    Pass();
    Pass();
    EXPECT_EQ(Node(movie, "Office.Squad.Names.NamesE0").m_uTextColor, 0xFF0000u);
    EXPECT_EQ(Node(movie, "Office.Squad.Names.NamesE1").m_uTextColor, 0x0000FFu);
    ZrRttiKindCast<ZrGuiLabel>(squad->GetCellWidget(0, 0))->SetColor(ZrColor(0.0f, 1.0f, 0.0f));
    Pass();
    EXPECT_EQ(Node(movie, "Office.Squad.Names.NamesE0").m_uTextColor, 0x00FF00u);
    manager->CloseInterface(gui.Get());
    manager->UpdateStep(0.04f);
}
