// End to end on the OpenGL device offscreen: a layout with a button and a button group opens in a 2D interface through
// the GUI manager; the test driver in game mode places the mouse, and the input events manager's pick, the overlay
// router's cursor handler and the Flash manager's passes carry the pointer and the click to the button's handlers;
// the frame shows the button with its caption and the group's default selection.
#include "gui/ZrGuiButton.h"

#include "app/ZrGameInputState.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrRendererManager.h"
#include "core/ZrSettings.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnPixelData.h"
#include "engine/gfx/EnGFxRenderer.h"
#include "engine/main/EnInputSystem.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiButtonGroup.h"
#include "gui/ZrGuiManager.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "platform/flash/ZrFxTestDriver.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrGuiGameFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
ZR_SETTING_UCS2(s_kTestOk, "ZR_TEST_OK", ZrSettings::CATEGORY_LOCALISED, u"OK");

const char* const CLICK_MOVIE = R"(<movie width="1024" height="576" fps="30">
  <style name="Back" fill="#000040"/>
  <style name="Key" fill="#404040" over="#0000C0" down="#C00000" text="#FFFFFFFF" size="24" font="$Body" align="center"/>
  <style name="Choice" fill="#404040" selected="#00C000"/>
  <node name="Screen" kind="Shape" w="1024" h="576" style="Back"/>
  <node name="Ok" kind="Button" x="100" y="100" w="200" h="60" style="Key"/>
  <node name="Tones" kind="ButtonGroup" x="100" y="300" w="660" h="60">
    <node name="Calm" kind="Button" w="200" h="60" style="Choice"/>
    <node name="Firm" kind="Button" x="230" w="200" h="60" style="Choice"/>
    <node name="Angry" kind="Button" x="460" w="200" h="60" style="Choice"/>
  </node>
</movie>)";
const char* const CLICK_LAYOUT = R"(<object class="ZrGuiMovie" name="Click" swf="Flash\Gui\ZrGuiClick.swf">
  <object class="ZrGuiButton" name="Ok" text="ZR_TEST_OK"/>
  <object class="ZrGuiButtonGroup" name="Tones">
    <object class="ZrGuiButton" name="Calm"/>
    <object class="ZrGuiButton" name="Firm"/>
    <object class="ZrGuiButton" name="Angry"/>
  </object>
</object>)";

class ClickInterface : public ZrGui2dInterface
{
public:
    bool Initialise() override { return LoadGuiFile(ZrPath(u"Flash\\Gui\\Click.xml")) != nullptr; }
};

struct Calls
{
    std::vector<std::string> m_aCalls;
    std::vector<std::string> m_aSounds;
    static void On(void* object, ZrGuiWidget* widget, i32 value)
    {
        static_cast<Calls*>(object)->m_aCalls.push_back(std::string(widget->GetName().CStr()) + " " +
                                                        std::to_string(value));
    }
    static void OnOver(void* object, ZrGuiWidget* widget, i32) { On(object, widget, -4); }
    static void OnState(void* object, ZrGuiWidget* widget, i32 state) { On(object, widget, 1000 + state); }
};
Calls* s_pCalls = nullptr;
void RecordClickSound(const ZrStringBase8& name)
{
    s_pCalls->m_aSounds.push_back(ZrString8(name).CStr());
}

class GuiButtonClickTest : public ZrGuiGameFixture
{
protected:
    void SetUp() override
    {
        ZrGuiGameFixture::SetUp();
        WriteMovieAndLayout("ZrGuiClick", CLICK_MOVIE, "Click", CLICK_LAYOUT);
        ZrSettings::SetStringValue("ZR_GUI_DEFAULT_BUTTON_CLICK", ZrSettings::RIGHTS_CONFIG, ZrConstString8("ui_click"));
        s_pCalls = &m_kCalls;
        ZrGuiObject::SetSoundPlayer(&RecordClickSound);
    }
    void TearDown() override
    {
        ZrGuiObject::SetSoundPlayer(nullptr);
        ZrSettings::SetStringValue("ZR_GUI_DEFAULT_BUTTON_CLICK", ZrSettings::RIGHTS_CONFIG, ZrConstString8(""));
        ZrGuiGameFixture::TearDown();
    }

    Calls m_kCalls;
};
} // namespace

TEST_F(GuiButtonClickTest, AClickOnTheButtonRunsItsClickSetOnceAndTheFrameShowsItsCaption)
{
    ZrGuiManager* manager = ZrGuiManager::Get();
    ZrRefPtr<ClickInterface> gui(new ClickInterface());
    manager->OpenInterface(gui.Get());
    EXPECT_FALSE(manager->IsOpenQueueEmpty());
    manager->UpdateStep(0.04f);
    ASSERT_EQ(gui->GetStatus(), ZrGuiInterface::COMPLETED);
    EXPECT_EQ(gui->GetDepth(), 3000);
    ASSERT_EQ(ZrInputEventsManager::Instance()->GetGuiCount(), 1u);
    EXPECT_EQ(ZrInputEventsManager::Instance()->GetGui(0), gui.Get());
    ZrGuiMovie* movie = gui->GetMovie(ZrLabel8("Click"));
    ASSERT_NE(movie, nullptr);
    ZrGuiButton* ok = ZrRttiKindCast<ZrGuiButton>(movie->FindChildByName(ZrConstString8("Ok"), false));
    ASSERT_NE(ok, nullptr);
    ok->EnableEventHandler(ZrGuiHandler{&m_kCalls, &Calls::On}, true);
    ok->AddPointerOverHandler(ZrGuiHandler{&m_kCalls, &Calls::OnOver}, 0xFFFFFFFFu);
    EXPECT_STREQ(ok->GetEventSound(ZrGuiObject::SOUND_SLOT_CLICK).CStr(), "ui_click");

    ZrFxTestDriver driver(View(movie), Game());
    EXPECT_TRUE(driver.Hover("Ok"));
    EXPECT_TRUE(driver.Click("Ok"));
    // Pointer over (4), then one click (516 [0]); nothing listens to 513, 514 or 517.
    EXPECT_EQ(m_kCalls.m_aCalls, (std::vector<std::string>{"Ok -4", "Ok 0"}));
    EXPECT_EQ(m_kCalls.m_aSounds, (std::vector<std::string>{"ui_click"}));
    EXPECT_EQ(Node(movie, "Ok").m_strState, "release");
    EXPECT_EQ(Node(movie, "Ok").m_strShownText, "OK") << "the caption key came back through the setting request";

    // Under the game-input mask 0x40 the click set (mask 959) does not run; the click sound still plays.
    ASSERT_TRUE(ZrGameInputState::Create());
    ZrGameInputState::Layer* layer = ZrGameInputState::Instance()->PushLayer(0x40);
    EXPECT_TRUE(driver.Click("Ok"));
    ZrGameInputState::Instance()->RemoveLayer(layer);
    EXPECT_EQ(m_kCalls.m_aCalls.size(), 2u);
    EXPECT_EQ(m_kCalls.m_aSounds.size(), 2u);

    // A listened visual state reaches its list.
    ok->AddButtonHandler(ZrGuiButton::EVENT_STATE, ZrGuiHandler{&m_kCalls, &Calls::OnState});
    m_kCalls.m_aCalls.clear();
    driver.HoverPoint(900, 500);
    EXPECT_TRUE(driver.Hover("Ok"));
    EXPECT_EQ(m_kCalls.m_aCalls, (std::vector<std::string>{"Ok 1004", "Ok -4", "Ok 1001"}));

    // The frame: the hovered button in its over colour with "OK" inside it, the group's first button selected.
    EnPointer<EnPixelData> picture = Frame("gui_button_click.png");
    ASSERT_NE(picture.Get(), nullptr);
    const ZrFxDrawList& list =
        static_cast<EnGFxPlayerRenderer*>(ZrFlashManager::Get()->GetBridge()->GetRenderer()->GetPlayerRenderer())
            ->GetLastList();
    const ZrFxDrawItem* caption = nullptr;
    for (const ZrFxDrawItem& item : list.m_aItems)
        if (item.m_eKind == ZrFxDrawItem::KIND_TEXT)
            caption = &item;
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetText(), "OK");
    EXPECT_GT(caption->m_iInkX0, 100);
    EXPECT_LT(caption->m_iInkX1, 300);
    EXPECT_GT(caption->m_fY, 100.0f);
    EXPECT_LT(caption->m_fY, 160.0f);
    EXPECT_TRUE(PixelIs(picture.Get(), 105, 105, 0x0000C0)) << "Ok, hovered";
    EXPECT_TRUE(PixelIs(picture.Get(), 50, 50, 0x000040)) << "the screen";
    EXPECT_TRUE(PixelIs(picture.Get(), 110, 320, 0x00C000)) << "Calm, the group's default";
    EXPECT_TRUE(PixelIs(picture.Get(), 340, 320, 0x404040)) << "Firm";
    EXPECT_TRUE(PixelIs(picture.Get(), 570, 320, 0x404040)) << "Angry";
    // White ink of the caption lies inside Ok's rectangle only.
    u32 white = 0, strayWhite = 0;
    for (u32 y = 90; y < 170; ++y)
        for (u32 x = 90; x < 310; ++x) {
            const u8* p = picture->GetPixels() + (y * WIDTH + x) * 4;
            if (p[0] > 200 && p[1] > 200 && p[2] > 200)
                (x >= 100 && x < 300 && y >= 100 && y < 160 ? white : strayWhite) += 1;
        }
    EXPECT_GT(white, 40u);
    EXPECT_EQ(strayWhite, 0u);

    // A click on the group's second button: the group reports it and the movie selects it alone.
    ZrGuiButtonGroup* tones = ZrRttiKindCast<ZrGuiButtonGroup>(movie->FindChildByName(ZrConstString8("Tones"), false));
    ASSERT_NE(tones, nullptr);
    std::vector<std::string> chosen;
    tones->AddChoiceHandler(ZrGuiGroupHandler{&chosen, [](void* object, ZrGuiButtonGroup*, ZrGuiButton* button) {
                                                  static_cast<std::vector<std::string>*>(object)->push_back(
                                                      button ? button->GetName().CStr() : "null");
                                              }});
    EXPECT_TRUE(driver.Click("Tones.Firm"));
    driver.HoverPoint(900, 500);
    EXPECT_EQ(chosen, (std::vector<std::string>{"Firm"}));
    picture = Frame("gui_button_group.png");
    EXPECT_TRUE(PixelIs(picture.Get(), 110, 320, 0x404040)) << "Calm";
    EXPECT_TRUE(PixelIs(picture.Get(), 340, 320, 0x00C000)) << "Firm, chosen";
    EXPECT_TRUE(PixelIs(picture.Get(), 105, 105, 0x404040)) << "Ok, no longer hovered";
}
