// Window, drop-down and slider tests: the window's title, bar, header and children naming at InitChildren, its
// focused child through the node, the drop-down's internal elements and its guarded selection, the slider's
// attributes and registration, and the class indices.
#include "gui/ZrGuiWindow.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiDropdownMenu.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiSlider.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const char* const WINDOW_MOVIE = R"(<movie width="640" height="480" fps="30" theme="ZrTheme">
  <node name="Club" kind="Window" x="0" y="0" w="640" h="480" style="Window">
    <node name="Side" kind="Panel" x="0" y="60" w="200" h="400">
      <node name="Deep" kind="Button" x="10" y="10" w="100" h="30" style="Button"/>
    </node>
    <node name="Go" kind="Button" x="300" y="60" w="100" h="30" style="Button"/>
    <node name="Pick" kind="DropdownMenu" x="300" y="120" w="200" h="30" style="DropdownButton"/>
    <node name="Volume" kind="Slider" x="300" y="200" w="200" h="24" style="SliderTrack"/>
    <node name="Tips" kind="Widget"/>
    <node name="Tips2" kind="Widget"/>
  </node>
</movie>)";
const char* const WINDOW_LAYOUT = R"(<object class="ZrGuiMovie" name="Club" swf="Flash\Gui\ZrGuiWindows.swf">
  <object class="ZrGuiWindow" name="Club" text="ZR_TEST_WINDOW_TITLE">
    <object class="ZrGuiPanel" name="Side">
      <object class="ZrGuiButton" name="Deep"/>
    </object>
    <object class="ZrGuiButton" name="Go"/>
    <object class="ZrGuiDropdownMenu" name="Pick" skinPrefix="RowBar" scrollBar="ScrollBar" maximum="8"
            elementClass="ZrGuiLabel" elementType="DropdownEntry" castShadow="true"/>
    <object class="ZrGuiSlider" name="Volume" maximum="100" minimum="-5" snapping="5"/>
    <object class="ZrGuiTooltipBar" name="Tips" type="First" skinType="Strip"/>
    <object class="ZrGuiTooltipBar" name="Tips2" type="Second" skinType="Strip"/>
  </object>
</object>)";

ZrFlashValue WindowNum(f32 n)
{
    ZrFlashValue v;
    v.SetNumber(n);
    return v;
}

struct WindowRecorder
{
    std::vector<std::string> m_aCalls;
    // When set, the handler raises the drop-down's 768 again while it runs.
    ZrGuiMovie* m_pReenter = nullptr;
    ZrGuiObject* m_pTarget = nullptr;
    static void OnCall(void* object, ZrGuiWidget* widget, i32 value)
    {
        auto* self = static_cast<WindowRecorder*>(object);
        self->m_aCalls.push_back(std::string(widget->GetName().CStr()) + " " + std::to_string(value));
        if (self->m_pReenter) {
            ZrFlashValue args[] = {WindowNum(static_cast<f32>(self->m_pTarget->GetPrimaryGuiId())), WindowNum(768)};
            self->m_pReenter->DispatchCall(ZrConstString16(u"2"), args, 2);
        }
    }
    ZrGuiHandler Handler() { return ZrGuiHandler{this, &OnCall}; }
};

class GuiWindowTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        WriteFile(Work() / "Flash/ZrTheme.gfx", ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/ZrTheme.gfx"));
        WriteFile(Work() / "Flash/ZrGuiWindows.gfx", WINDOW_MOVIE);
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_TEST_WINDOW_TITLE", ZrSettings::RIGHTS_LANGUAGE,
                                                 ZrConstString16(u"Club office")));
        m_kInterface = new ZrGui2dInterface();
    }
    void TearDown() override
    {
        m_kMovie = nullptr;
        m_kInterface = nullptr;
        ZrGuiLayoutFixture::TearDown();
    }
    ZrRefPtr<ZrGuiMovie> Load(const char* layout)
    {
        static u32 s_uLoads = 0;
        const std::string name = "Windows" + std::to_string(s_uLoads++);
        WriteFile(Work() / ("Flash/Gui/" + name + ".xml"), layout);
        const std::string path = "Flash\\Gui\\" + name + ".xml";
        return m_kInterface->LoadGuiFile(ZrPath(std::u16string(path.begin(), path.end()).c_str()));
    }
    template <class T> T* Find(const char* name)
    {
        T* found = ZrRttiKindCast<T>(m_kMovie->FindChildByName(ZrConstString8(name), true));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void Step() { View(m_kMovie.Get())->Advance(1.0f / 30.0f); }
    ZrFxValue Property(const char* path, u32 code)
    {
        ZrFxNodeInfo info = Node(m_kMovie.Get(), path);
        auto found = info.m_kProperties.find(code);
        return found == info.m_kProperties.end() ? ZrFxValue() : found->second;
    }

    // Input straight to the player's view, so that the game's handlers stay installed.
    void Click(const char* path)
    {
        ZrFxMovieView* view = View(m_kMovie.Get());
        f32 x = 0, y = 0;
        ASSERT_TRUE(view->GetNodeCenter(path, x, y)) << path;
        for (u32 type : {ZrFxEvent::MOUSE_MOVE, ZrFxEvent::MOUSE_DOWN, ZrFxEvent::MOUSE_UP}) {
            ZrFxEvent event;
            event.m_uType = type;
            event.m_fX = x;
            event.m_fY = y;
            view->HandleEvent(event);
        }
    }
    void Key(u32 code)
    {
        ZrFxEvent event;
        event.m_uType = ZrFxEvent::KEY_DOWN;
        event.m_uKeyCode = code;
        View(m_kMovie.Get())->HandleEvent(event);
    }

    ZrRefPtr<ZrGui2dInterface> m_kInterface;
    ZrRefPtr<ZrGuiMovie> m_kMovie;
};

TEST_F(GuiWindowTest, TheClassesHaveTheirIndices)
{
    const struct
    {
        const char* m_pName;
        u32 m_uTypeId;
    } classes[] = {
        {"ZrGuiWindow", 0x06000900},          {"ZrGuiWindow::Descriptor", 0x06001000},
        {"ZrGuiTooltipBar", 0x06001100},      {"ZrGuiHeader", 0x06001300},
        {"ZrGuiSlider::Descriptor", 0x06002500}, {"ZrGuiSlider", 0x06002600},
        {"ZrGuiDropdownMenu::Descriptor", 0x06002C00}, {"ZrGuiDropdownMenu", 0x06002D00},
        {"ZrGuiDropdownModule", 0x06003400},
    };
    for (const auto& c : classes) {
        const ZrRttiGenericClass* found = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName(c.m_pName));
        ASSERT_NE(found, nullptr) << c.m_pName;
        EXPECT_EQ(found->GetTypeId(), c.m_uTypeId) << c.m_pName;
    }
}

TEST_F(GuiWindowTest, ChildrenAreNamedToTheWindowOnlyAtInitChildren)
{
    ZrRefPtr<ZrGuiWindow> window(new ZrGuiWindow());
    ZrRefPtr<ZrGuiButton> button(new ZrGuiButton());
    button->SetName(ZrConstString8("Yes"));
    ZrGuiWindow::Descriptor descriptor;
    descriptor.m_kChildren.push_back(ZrRefPtr<ZrGuiObject>(button.Get()));
    ASSERT_TRUE(window->StreamInit(&descriptor, nullptr));
    window->SetName(ZrConstString8("Dialog")); // the descriptor's name (none) came with the initialisation
    EXPECT_TRUE(button->GetWindowName().IsEmpty());
    EXPECT_EQ(window->GetTitleLabel(), nullptr);
    window->InitChildren();
    EXPECT_EQ(button->GetWindowName(), ZrString8("Dialog"));
}

TEST_F(GuiWindowTest, TitleBarFocusAndMenuInput)
{
    m_kMovie = Load(WINDOW_LAYOUT);
    ASSERT_TRUE(m_kMovie);
    Step();
    ZrGuiWindow* window = m_kMovie->GetWindow();
    ASSERT_NE(window, nullptr);
    // The second bar wins; the title label is made in the node's title strip and shows the localised title.
    ASSERT_NE(window->GetTooltipBar(), nullptr);
    EXPECT_EQ(window->GetTooltipBar()->GetName(), ZrString8("Tips2"));
    EXPECT_EQ(Property("Club", ZrGuiWindow::PROPERTY_TITLE), ZrFxValue::String("ZR_TEST_WINDOW_TITLE"));
    ZrGuiLabel* title = window->GetTitleLabel();
    ASSERT_NE(title, nullptr);
    EXPECT_NE(title->GetPrimaryGuiId(), ZrGuiObject::NO_GUI_ID);
    EXPECT_EQ(Node(m_kMovie.Get(), "Club.ClubTitle").m_strShownText, "Club office");
    EXPECT_EQ(Find<ZrGuiButton>("Deep")->GetWindowName(), ZrString8("Club"));
    EXPECT_EQ(Find<ZrGuiButton>("Go")->GetWindowName(), ZrString8("Club"));
    // 263 focused the first child quietly; moves and a focused grandchild come back by name.
    ZrGuiObject* focused = window->GetFocusedChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->GetName(), ZrString8("Deep"));
    window->MoveFocus(ZrGuiWindow::DIRECTION_RIGHT);
    ASSERT_NE(window->GetFocusedChild(), nullptr);
    EXPECT_EQ(window->GetFocusedChild()->GetName(), ZrString8("Go"));
    window->SetFlashPropertyString8(ZrGuiWindow::PROPERTY_FOCUSED_CHILD, ZrConstString8("Deep"));
    EXPECT_EQ(window->GetFocusedChild(), Find<ZrGuiButton>("Deep"));
    // Select clicks the focused button.
    WindowRecorder clicks;
    Find<ZrGuiButton>("Deep")->AddButtonHandler(ZrGuiButton::EVENT_CLICK, clicks.Handler());
    window->Select();
    EXPECT_EQ(clicks.m_aCalls.size(), 1u);
}

TEST_F(GuiWindowTest, DropdownBuildsItsElementsAndGuardsItsSelection)
{
    m_kMovie = Load(WINDOW_LAYOUT);
    ASSERT_TRUE(m_kMovie);
    Step();
    auto* pick = Find<ZrGuiDropdownMenu>("Pick");
    ASSERT_NE(pick->GetInnerList(), nullptr);
    ASSERT_NE(pick->GetButtonElement(), nullptr);
    EXPECT_EQ(pick->GetInnerList()->GetName(), ZrString8("PickDropdownList"));
    EXPECT_EQ(pick->GetButtonElement()->GetName(), ZrString8("PickButtonElement"));
    EXPECT_NE(pick->GetInnerList()->GetPrimaryGuiId(), ZrGuiObject::NO_GUI_ID);
    EXPECT_NE(pick->GetButtonElement()->GetPrimaryGuiId(), ZrGuiObject::NO_GUI_ID);
    EXPECT_EQ(Property("Club.Pick", ZrGuiDropdownMenu::PROPERTY_OPEN), ZrFxValue::Bool(false));
    for (const char16_t* text : {u"Left", u"Centre", u"Right"}) {
        u32 row = 0;
        ASSERT_TRUE(pick->AddRow(row));
        Step();
        ZrGuiWidget* cell = pick->GetCellWidget(0, row);
        ASSERT_NE(cell, nullptr);
        ZrRttiKindCast<ZrGuiLabel>(cell)->SetText(ZrConstString16(text));
    }
    Step();
    // The program's own selection reaches the node and no handler.
    WindowRecorder chosen;
    pick->AddSelectionHandler(chosen.Handler());
    pick->SetSelectedIndex(3);
    EXPECT_EQ(Property("Club.Pick", ZrGuiDropdownMenu::PROPERTY_SELECTED), ZrFxValue::Number(3));
    EXPECT_TRUE(chosen.m_aCalls.empty());
    // A chosen entry: committed to the button, the list closed, the handlers called once; a 768 raised while they
    // run is ignored.
    chosen.m_pReenter = m_kMovie.Get();
    chosen.m_pTarget = pick;
    Click("Club.Pick.PickButtonElement");
    EXPECT_EQ(Property("Club.Pick", ZrGuiDropdownMenu::PROPERTY_OPEN), ZrFxValue::Bool(true));
    Click("Club.Pick.PickPopup.PickDropdownList.PickDropdownListE1");
    EXPECT_EQ(chosen.m_aCalls, std::vector<std::string>{"Pick 0"});
    EXPECT_EQ(pick->GetSelectedIndex(), 1);
    EXPECT_EQ(Property("Club.Pick", ZrGuiDropdownMenu::PROPERTY_OPEN), ZrFxValue::Bool(false));
    EXPECT_EQ(Node(m_kMovie.Get(), "Club.Pick.PickButtonElement").m_strShownText, "Centre");
    EXPECT_TRUE(pick->IsNotifying());
    // Clearing empties the button and the rows.
    pick->Clear();
    Step();
    EXPECT_EQ(Node(m_kMovie.Get(), "Club.Pick.PickButtonElement").m_strShownText, "");
    EXPECT_EQ(pick->GetSize(), 0);
}

TEST_F(GuiWindowTest, DropdownWithoutElementClassFailsTheLayout)
{
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Load(R"(<object class="ZrGuiMovie" name="Club" swf="Flash\Gui\ZrGuiWindows.swf">
  <object class="ZrGuiDropdownMenu" name="Pick" skinPrefix="RowBar" scrollBar="ScrollBar" maximum="8"/></object>)"));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "ZrGuiDropdownMenu elementClass tag not specified"), 1u);
}

TEST_F(GuiWindowTest, SliderAttributesAndRegistration)
{
    const struct
    {
        const char* attributes;
        bool loads;
        i32 minimum, maximum;
        const char* refusal;
    } cases[] = {
        {R"(maximum="100" minimum="-5")", true, -5, 100, nullptr},
        {R"(maximum="100")", true, 0, 100, nullptr},
        {R"()", true, 0, 10, nullptr},
        {R"(maximum="2147483648")", false, 0, 0, "The 'maximum' attribute doesn't contain a valid number"},
        {R"(maximum="-2147483648")", true, 0, -2147483647 - 1, nullptr},
        {R"(maximum="5" minimum="x")", false, 0, 0, "The 'minimum' attribute doesn't contain a valid number"},
        {R"(minimum="3")", false, 0, 0, "The attribute 'minimum' has been specified while the 'maximum' has not"},
        {R"(snapping="0")", false, 0, 0, "The 'snapping' attribute cannot be 0"},
        {R"(snapping="-1")", false, 0, 0, "The 'snapping' attribute doesn't contain a valid number"},
    };
    for (const auto& c : cases) {
        const std::string layout =
            std::string(R"(<object class="ZrGuiMovie" name="Club" swf="Flash\Gui\ZrGuiWindows.swf">
  <object class="ZrGuiWindow" name="Club"><object class="ZrGuiSlider" name="Volume" )") +
            c.attributes + "/></object></object>";
        const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        m_kMovie = Load(layout.c_str());
        EXPECT_EQ(static_cast<bool>(m_kMovie), c.loads) << c.attributes;
        if (!c.loads) {
            EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, c.refusal), 1u) << c.attributes;
            continue;
        }
        if (!m_kMovie)
            continue;
        auto* slider = Find<ZrGuiSlider>("Volume");
        EXPECT_EQ(slider->GetMinimum(), c.minimum) << c.attributes;
        EXPECT_EQ(slider->GetMaximum(), c.maximum) << c.attributes;
        // No "snapping": 516 false and step 1.
        EXPECT_EQ(Property("Club.Volume", ZrGuiSlider::PROPERTY_SNAPPING_GIVEN), ZrFxValue::Bool(false));
        EXPECT_EQ(Property("Club.Volume", ZrGuiSlider::PROPERTY_SNAPPING_STEP), ZrFxValue::Number(1));
        EXPECT_EQ(Property("Club.Volume", ZrGuiSlider::PROPERTY_MAXIMUM), ZrFxValue::Number(c.maximum));
    }
    // A change the node reports reaches the value handlers; the value reads back.
    m_kMovie = Load(WINDOW_LAYOUT);
    ASSERT_TRUE(m_kMovie);
    auto* slider = Find<ZrGuiSlider>("Volume");
    WindowRecorder values;
    slider->AddValueHandler(values.Handler());
    EXPECT_EQ(Property("Club.Volume", ZrGuiSlider::PROPERTY_SNAPPING_GIVEN), ZrFxValue::Bool(true));
    slider->SetValue(40);
    m_kMovie->GetWindow()->SetFlashPropertyString8(ZrGuiWindow::PROPERTY_FOCUSED_CHILD, ZrConstString8("Volume"));
    Key(39);
    EXPECT_EQ(slider->GetValue(), 45);
    EXPECT_EQ(values.m_aCalls, std::vector<std::string>{"Volume 0"});
}
} // namespace

namespace
{
TEST_F(GuiWindowTest, TheMoviesWindowIsItsFirstDirectWindowChild)
{
    ZrRefPtr<ZrGuiMovie> movie(new ZrGuiMovie());
    ZrRefPtr<ZrGuiPanel> panel(new ZrGuiPanel());
    ZrRefPtr<ZrGuiWindow> deep(new ZrGuiWindow());
    ZrRefPtr<ZrGuiWindow> window(new ZrGuiWindow());
    panel->AddChild(deep.Get());
    movie->AddChild(panel.Get());
    EXPECT_EQ(movie->GetWindow(), nullptr); // a window nested deeper is not found
    EXPECT_EQ(movie->InitWindow(), nullptr);
    movie->AddChild(window.Get());
    EXPECT_EQ(movie->GetWindow(), window.Get());
    EXPECT_EQ(movie->InitWindow(), window.Get());
    movie->RemoveAllChildren();
}
} // namespace
