// The GUI manager's keyboard routing: the front-most shown 2D interface whose movie has a widget that takes the focus
// gets the keys: the arrows move the focus through its window's buttons by their places, Enter presses the focused
// one; an interface in front takes the keys while it shows, and one without such a widget never does. A pad alone
// walks the same road. Keys another reader withholds press nothing.
#include "gui/ZrGui2dInterface.h"

#include "engine/gfx/EnGFxInputHandler.h"
#include "engine/gfx/EnGFxMovie.h"
#include "engine/main/EnInputDevice.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGui3dInterface.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiCursorInterface.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrGuiHeldInput.h"
#include "tests/ZrGuiLayoutFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr u32 KEY_RETURN = ZrGuiHeldKeyboard::KEY_RETURN;
constexpr u32 KEY_SPACE = ZrGuiHeldKeyboard::KEY_SPACE;
constexpr u32 KEY_UP = ZrGuiHeldKeyboard::KEY_UP;
constexpr u32 KEY_DOWN = ZrGuiHeldKeyboard::KEY_DOWN;

const char* const MENU_MOVIE = R"(<movie width="1024" height="576" fps="30">
  <style name="Key" fill="#404040"/>
  <node name="Menu" kind="Window" w="1024" h="576">
    <node name="First" kind="Button" x="100" y="100" w="200" h="40" style="Key"/>
    <node name="Second" kind="Button" x="100" y="160" w="200" h="40" style="Key"/>
    <node name="Third" kind="Button" x="100" y="220" w="200" h="40" style="Key"/>
  </node>
</movie>)";
const char* const MENU_LAYOUT = R"(<object class="ZrGuiMovie" name="Keys" swf="Flash\Gui\ZrGuiKeys.swf">
  <object class="ZrGuiWindow" name="Menu">
    <object class="ZrGuiButton" name="First"/>
    <object class="ZrGuiButton" name="Second"/>
    <object class="ZrGuiButton" name="Third"/>
  </object>
</object>)";
// A picture without anything to focus.
const char* const BANNER_MOVIE = R"(<movie width="1024" height="576" fps="30">
  <style name="Key" fill="#404040"/>
  <node name="Banner" kind="Panel" w="1024" h="100" style="Key"/>
</movie>)";
const char* const BANNER_LAYOUT = R"(<object class="ZrGuiMovie" name="Banner" swf="Flash\Gui\ZrGuiBanner.swf">
  <object class="ZrGuiObject" name="Banner"/>
</object>)";

class LayoutInterface : public ZrGui2dInterface
{
public:
    explicit LayoutInterface(const char16_t* layout) : m_kLayout(layout) {}
    bool Initialise() override { return LoadGuiFile(m_kLayout) != nullptr; }
    bool GivesKeysWay() const override { return m_bGivesWay; }
    bool m_bGivesWay = false;

private:
    ZrPath m_kLayout;
};

using HeldKeyboard = ZrGuiHeldKeyboard;
using HeldPad = ZrGuiHeldPad;

struct Clicks
{
    std::vector<std::string> m_aNames;
    static void On(void* object, ZrGuiWidget* widget, i32)
    {
        static_cast<Clicks*>(object)->m_aNames.push_back(widget->GetName().CStr());
    }
};

class GuiKeyboardRoutingTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        WriteMovieAndLayout("ZrGuiKeys", MENU_MOVIE, "Keys", MENU_LAYOUT);
        WriteMovieAndLayout("ZrGuiBanner", BANNER_MOVIE, "Banner", BANNER_LAYOUT);
        ZrGuiManager::Destroy();
        ASSERT_TRUE(ZrGuiManager::Create());
        m_kKeyboard = new HeldKeyboard();
        m_kSystem = new ZrGuiHeldInputSystem();
        m_kSystem->SetKeyboard(m_kKeyboard.Get());
        ZrGuiManager::Get()->GetOverlayInputRouter()->SetInputSystem(m_kSystem.Get(), 0, 0);
    }
    void TearDown() override
    {
        ZrGuiManager::Destroy();
        m_kSystem = nullptr;
        m_kKeyboard = nullptr;
        ZrGuiLayoutFixture::TearDown();
    }
    // A menu interface, open and completed, whose three buttons report their clicks.
    ZrRefPtr<LayoutInterface> OpenMenu(bool givesWay = false)
    {
        ZrRefPtr<LayoutInterface> gui(new LayoutInterface(u"Flash\\Gui\\Keys.xml"));
        gui->m_bGivesWay = givesWay;
        ZrGuiManager::Get()->OpenInterface(gui.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        EXPECT_EQ(gui->GetStatus(), ZrGuiInterface::COMPLETED);
        for (const char* name : {"First", "Second", "Third"})
            if (ZrGuiButton* button = ZrRttiKindCast<ZrGuiButton>(Movie(gui.Get())->FindChildByName(ZrConstString8(name), true)))
                button->EnableEventHandler(ZrGuiHandler{&m_kClicks, &Clicks::On}, true);
        return gui;
    }
    static ZrGuiMovie* Movie(ZrGui2dInterface* gui) { return gui->GetMovie(ZrLabel8("Keys")); }
    // One key pressed for a frame and let go the next, the GUI manager stepping each frame.
    void Press(u32 key)
    {
        for (bool down : {true, false}) {
            m_kKeyboard->Set(key, down);
            ZrGuiManager::Get()->UpdateStep(0.04f);
            m_kKeyboard->StorePreviousState();
        }
    }
    // The focused one of the three buttons, "" for none.
    static std::string Focused(ZrGui2dInterface* gui)
    {
        for (const char* name : {"First", "Second", "Third"})
            if (Node(Movie(gui), (std::string("Menu.") + name).c_str()).m_bFocused)
                return name;
        return "";
    }

    EnPointer<HeldKeyboard> m_kKeyboard;
    EnPointer<ZrGuiHeldInputSystem> m_kSystem;
    Clicks m_kClicks;
};
} // namespace

TEST_F(GuiKeyboardRoutingTest, ArrowsMoveTheFocusThroughTheMenuAndEnterPressesTheFocusedButton)
{
    ZrRefPtr<LayoutInterface> menu = OpenMenu();
    ASSERT_NE(Movie(menu.Get()), nullptr);
    // The window's first button holds the quiet focus it took as the window came up.
    EXPECT_EQ(Focused(menu.Get()), "First");
    // Each step: a key, then the focused button and the clicks so far.
    const struct
    {
        u32 m_uKey;
        const char* m_pFocused;
        std::vector<std::string> m_aClicks;
    } steps[] = {{KEY_DOWN, "Second", {}},
                 {KEY_DOWN, "Third", {}},
                 {KEY_DOWN, "Third", {}},
                 {KEY_UP, "Second", {}},
                 {KEY_RETURN, "Second", {"Second"}},
                 {KEY_UP, "First", {"Second"}},
                 {KEY_RETURN, "First", {"Second", "First"}}};
    for (const auto& step : steps) {
        Press(step.m_uKey);
        EXPECT_EQ(Focused(menu.Get()), step.m_pFocused) << step.m_uKey;
        EXPECT_EQ(m_kClicks.m_aNames, step.m_aClicks) << step.m_uKey;
    }
    // A held key moves once.
    m_kKeyboard->Set(KEY_DOWN, true);
    for (u32 i = 0; i < 3; ++i) {
        ZrGuiManager::Get()->UpdateStep(0.04f);
        m_kKeyboard->StorePreviousState();
    }
    m_kKeyboard->Set(KEY_DOWN, false);
    ZrGuiManager::Get()->UpdateStep(0.04f);
    EXPECT_EQ(Focused(menu.Get()), "Second");
}

// An overlay in front that gives the keys way (the match HUD over the commands bar) leaves them to the menu behind it
// while that one shows a widget to focus, and takes them itself once none does.
TEST_F(GuiKeyboardRoutingTest, AnInterfaceThatGivesTheKeysWayLeavesThemToTheOneBehindWhileItTakesThem)
{
    ZrRefPtr<LayoutInterface> back = OpenMenu();
    ZrRefPtr<LayoutInterface> front = OpenMenu(true);
    EXPECT_EQ(ZrGuiManager::Get()->RouteKeyboard(), Movie(back.Get())->GetFlashMovie());
    Press(KEY_DOWN);
    Press(KEY_RETURN);
    EXPECT_EQ(Focused(back.Get()), "Second");
    EXPECT_EQ(Focused(front.Get()), "First");
    EXPECT_EQ(m_kClicks.m_aNames, (std::vector<std::string>{"Second"}));
    // The menu behind hidden: the front one takes them.
    back->SetVisible(false);
    Press(KEY_DOWN);
    EXPECT_EQ(Focused(front.Get()), "Second");
    // A third in front that keeps the keys takes them over both.
    back->SetVisible(true);
    ZrRefPtr<LayoutInterface> top = OpenMenu();
    EXPECT_EQ(ZrGuiManager::Get()->RouteKeyboard(), Movie(top.Get())->GetFlashMovie());
}

TEST_F(GuiKeyboardRoutingTest, TheFrontInterfaceTakesTheKeysWhileItShowsAndOneWithoutFocusNever)
{
    ZrRefPtr<LayoutInterface> back = OpenMenu();
    ZrRefPtr<LayoutInterface> front = OpenMenu();
    EXPECT_EQ(ZrGuiManager::Get()->RouteKeyboard(), Movie(front.Get())->GetFlashMovie());
    Press(KEY_DOWN);
    EXPECT_EQ(Focused(front.Get()), "Second");
    EXPECT_EQ(Focused(back.Get()), "First");

    // Hidden, the front one gives the keys back.
    front->SetVisible(false);
    Press(KEY_DOWN);
    EXPECT_EQ(Focused(back.Get()), "Second");
    EXPECT_EQ(Focused(front.Get()), "Second") << "the hidden menu keeps its focus";
    Press(KEY_UP);
    Press(KEY_RETURN);
    ASSERT_EQ(m_kClicks.m_aNames.size(), 1u);
    EXPECT_EQ(m_kClicks.m_aNames[0], "First");

    // A banner in front has nothing to focus: the keys pass it by.
    ZrRefPtr<LayoutInterface> banner(new LayoutInterface(u"Flash\\Gui\\Banner.xml"));
    ZrGuiManager::Get()->OpenInterface(banner.Get());
    ZrGuiManager::Get()->UpdateStep(0.04f);
    ASSERT_EQ(banner->GetStatus(), ZrGuiInterface::COMPLETED);
    EXPECT_EQ(ZrGuiManager::Get()->RouteKeyboard(), Movie(back.Get())->GetFlashMovie());
    Press(KEY_DOWN);
    EXPECT_EQ(Focused(back.Get()), "Second");

    // A paused interface takes no keys; with none left nothing does.
    back->SetPaused(true);
    EXPECT_EQ(ZrGuiManager::Get()->RouteKeyboard(), nullptr);
    Press(KEY_DOWN);
    EXPECT_EQ(Focused(back.Get()), "Second");
}

// A management screen of the 3D world shown in front moves its own focus by the keys: the menu behind it (the HUD
// under the screen) neither moves its focus nor presses a button until the screen is hidden again.
TEST_F(GuiKeyboardRoutingTest, AShown3dScreenInFrontKeepsTheKeysFromTheMenuBehindIt)
{
    ZrRefPtr<LayoutInterface> menu = OpenMenu();
    ZrRefPtr<ZrGui3dInterface> screen(new ZrGui3dInterface());
    ZrGuiManager::Get()->OpenInterface(screen.Get());
    ZrGuiManager::Get()->UpdateStep(0.04f);
    ASSERT_EQ(screen->GetStatus(), ZrGuiInterface::COMPLETED);
    const struct
    {
        bool m_bShown, m_bPaused;
        const char* m_pFocused;
        size_t m_uClicks;
    } cases[] = {{true, false, "First", 0}, {false, false, "Second", 1}, {true, true, "Third", 2}};
    for (const auto& c : cases) {
        screen->SetVisible(c.m_bShown);
        screen->SetPaused(c.m_bPaused);
        const bool takes = !c.m_bShown || c.m_bPaused;
        EXPECT_EQ(ZrGuiManager::Get()->RouteKeyboard(), takes ? Movie(menu.Get())->GetFlashMovie() : nullptr)
            << c.m_bShown << c.m_bPaused;
        Press(KEY_DOWN);
        Press(KEY_RETURN);
        EXPECT_EQ(Focused(menu.Get()), c.m_pFocused) << c.m_bShown << c.m_bPaused;
        EXPECT_EQ(m_kClicks.m_aNames.size(), c.m_uClicks) << c.m_bShown << c.m_bPaused;
    }
}

// A pad alone: its directions move the focus as the arrows do and A presses as Enter does, in the front menu only
// (the menu behind, shown too, keeps its focus).
TEST_F(GuiKeyboardRoutingTest, APadAloneMovesTheFrontMenusFocusAndPressesItsButtons)
{
    EnPointer<HeldPad> pad(new HeldPad());
    m_kSystem->SetPad(pad.Get());
    ZrRefPtr<LayoutInterface> back = OpenMenu();
    ZrRefPtr<LayoutInterface> front = OpenMenu();
    const struct
    {
        u32 m_uButton;
        const char* m_pFocused;
        std::vector<std::string> m_aClicks;
    } steps[] = {{EnInputGamePad::LDOWN, "Second", {}},
                 {EnInputGamePad::LDOWN, "Third", {}},
                 {EnInputGamePad::LUP, "Second", {}},
                 {EnInputGamePad::RDOWN, "Second", {"Second"}}};
    for (const auto& step : steps) {
        for (bool down : {true, false}) {
            pad->Set(step.m_uButton, down);
            ZrGuiManager::Get()->UpdateStep(0.04f);
            pad->StorePreviousState();
        }
        EXPECT_EQ(Focused(front.Get()), step.m_pFocused) << step.m_uButton;
        EXPECT_EQ(m_kClicks.m_aNames, step.m_aClicks) << step.m_uButton;
        EXPECT_EQ(Focused(back.Get()), "First") << step.m_uButton;
    }
    m_kSystem->SetPad(nullptr);
}

// Keys and pad buttons another reader of the frame takes (the hand on a training mini-game) press no focused button:
// a press begun while they are withheld reaches the menu neither going down nor, after the withholding ended, coming
// up; the keys not withheld still move and press; once given back they press again.
TEST_F(GuiKeyboardRoutingTest, KeysAnotherReaderWithholdsNeverPressTheFocusedButtonTheOthersStillDo)
{
    EnPointer<HeldPad> pad(new HeldPad());
    m_kSystem->SetPad(pad.Get());
    ZrRefPtr<LayoutInterface> menu = OpenMenu();
    EnGFxInputHandler* handler = ZrGuiManager::Get()->GetOverlayInputRouter()->GetHandler();
    ASSERT_NE(handler, nullptr);
    handler->SetWithheld({KEY_SPACE}, {EnInputGamePad::RDOWN});
    const auto step = [&] {
        ZrGuiManager::Get()->UpdateStep(0.04f);
        m_kKeyboard->StorePreviousState();
        pad->StorePreviousState();
    };
    // Space and the pad's A withheld; Enter and the arrows are the menu's.
    for (bool down : {true, false}) {
        m_kKeyboard->Set(KEY_SPACE, down);
        pad->Set(EnInputGamePad::RDOWN, down);
        step();
    }
    EXPECT_TRUE(m_kClicks.m_aNames.empty());
    Press(KEY_DOWN);
    EXPECT_EQ(Focused(menu.Get()), "Second");
    Press(KEY_RETURN);
    EXPECT_EQ(m_kClicks.m_aNames, std::vector<std::string>{"Second"});
    // Pressed while withheld, let go after: the release is withheld too.
    m_kKeyboard->Set(KEY_SPACE, true);
    pad->Set(EnInputGamePad::RDOWN, true);
    step();
    handler->SetWithheld({}, {});
    m_kKeyboard->Set(KEY_SPACE, false);
    pad->Set(EnInputGamePad::RDOWN, false);
    step();
    EXPECT_EQ(m_kClicks.m_aNames, std::vector<std::string>{"Second"});
    // Given back: Space and the pad's A press the focused button again.
    Press(KEY_SPACE);
    EXPECT_EQ(m_kClicks.m_aNames, (std::vector<std::string>{"Second", "Second"}));
    for (bool down : {true, false}) {
        pad->Set(EnInputGamePad::RDOWN, down);
        step();
    }
    EXPECT_EQ(m_kClicks.m_aNames, (std::vector<std::string>{"Second", "Second", "Second"}));
    // A press the menu saw keeps its release when the withholding starts while it is held.
    m_kKeyboard->Set(KEY_RETURN, true);
    step();
    handler->SetWithheld({KEY_RETURN}, {});
    m_kKeyboard->Set(KEY_RETURN, false);
    step();
    EXPECT_EQ(m_kClicks.m_aNames.size(), 4u) << "the press went down before the withholding, its release follows";
    handler->SetWithheld({}, {});
    m_kSystem->SetPad(nullptr);
}
