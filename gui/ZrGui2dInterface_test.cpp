// ZrGui2dInterface layout tests: a layout file loads as a movie whose Flash movie's nodes register its objects,
// readiness shows or hides the movie once, the alpha and properties reach the movie, movies take consecutive depths
// and the last loaded visible one is picked; refused layouts (missing, wrong top object, too many objects).
#include "gui/ZrGui2dInterface.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/gfx/EnGFxMovie.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiWidget.h"
#include "io/ZrTempFolderFixture.h"
#include "platform/flash/ZrFxMovieView.h"
#include "rtti/ZrRttiClass.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace
{
const char* const LAYOUT_MOVIE = R"(<movie width="1024" height="576" fps="30">
  <style name="Grey" fill="#808080"/>
  <node name="Panel" kind="Panel" w="1024" h="576" style="Grey">
    <node name="Ok" kind="Button" x="100" y="100" w="200" h="40" style="Grey" text="ZR_TEST_OK"/>
  </node>
</movie>)";
const char* const LAYOUT_FILE = R"(<object class="ZrGuiMovie" name="TestMovie" swf="Flash\Gui\ZrGuiTest.swf">
  <object class="ZrGuiObject" name="Panel">
    <object class="ZrGuiObject" name="Ok"/>
  </object>
</object>)";

class GuiLayoutTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        WriteMovieAndLayout("ZrGuiTest", LAYOUT_MOVIE, "Test", LAYOUT_FILE);
    }
};
} // namespace

TEST_F(GuiLayoutTest, ALayoutLoadsItsMovieWhoseNodesRegisterTheObjects)
{
    ZrRefPtr<ZrGui2dInterface> gui(new ZrGui2dInterface());
    ZrRefPtr<ZrGuiMovie> movie = gui->LoadGuiFile(ZrPath(u"Flash\\Gui\\Test.xml"));
    ASSERT_TRUE(movie);
    ASSERT_NE(movie->GetFlashMovie(), nullptr);
    EXPECT_EQ(gui->GetMovieCount(), 1u);
    EXPECT_TRUE(movie->IsActionScriptReady());
    EXPECT_TRUE(movie->GetFlashMovie()->IsVisible()) << "an interface that is not loading asynchronously shows it";
    ZrGuiObject* ok = movie->FindChildByName(ZrConstString8("Ok"), true);
    ZrGuiObject* panel = movie->FindChildByName(ZrConstString8("Panel"), false);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ok->GetParent(), panel);
    EXPECT_NE(panel->GetPrimaryGuiId(), ZrGuiObject::NO_GUI_ID);
    EXPECT_NE(ok->GetPrimaryGuiId(), ZrGuiObject::NO_GUI_ID);
    EXPECT_EQ(movie->FindByGuiId(ok->GetPrimaryGuiId()), ok);

    // A property the object sends reaches its node.
    ZrFlashValue value;
    value.SetString(ZrConstString16(u"Changed"));
    ok->SendFlashProperty(522, value);
    ZrFxNodeInfo info;
    ASSERT_TRUE(View(movie.Get())->GetNodeInfo("Panel.Ok", info));
    ASSERT_EQ(info.m_kProperties.count(522), 1u);
    EXPECT_EQ(info.m_kProperties[522].GetString(), "Changed");

    movie->SetAlpha(0.5f);
    ZrFxValue alpha;
    ASSERT_TRUE(View(movie.Get())->GetVariable(&alpha, "_root._alpha"));
    EXPECT_DOUBLE_EQ(alpha.GetNumber(), 50.0);
}

TEST_F(GuiLayoutTest, ReadinessRunsOnceAndKeepsTheMovieHiddenWhenAsked)
{
    ZrRefPtr<ZrGuiMovie> hidden(new ZrGuiMovie());
    ASSERT_TRUE(hidden->LoadMovie(ZrPath(u"Flash\\Gui\\ZrGuiTest.swf")));
    EXPECT_FALSE(hidden->GetFlashMovie()->IsVisible());
    hidden->OnActionScriptReady(false);
    EXPECT_FALSE(hidden->GetFlashMovie()->IsVisible());
    hidden->OnActionScriptReady(true);
    EXPECT_FALSE(hidden->GetFlashMovie()->IsVisible()) << "a second call changes nothing";

    ZrRefPtr<ZrGuiMovie> shown(new ZrGuiMovie());
    ASSERT_TRUE(shown->LoadMovie(ZrPath(u"Flash\\Gui\\ZrGuiTest.swf")));
    shown->OnActionScriptReady(true);
    EXPECT_TRUE(shown->GetFlashMovie()->IsVisible());
    shown->OnActionScriptReady(false);
    EXPECT_TRUE(shown->GetFlashMovie()->IsVisible());
}

TEST_F(GuiLayoutTest, AMovieLoadedByAHiddenInterfaceStaysHiddenUntilTheInterfaceShows)
{
    // An owner hides an in-game menu before it loads its windows: they must not show over the game.
    ZrRefPtr<ZrGui2dInterface> gui(new ZrGui2dInterface());
    gui->SetVisible(false);
    ZrRefPtr<ZrGuiMovie> movie = gui->LoadGuiFile(ZrPath(u"Flash\\Gui\\Test.xml"));
    ASSERT_TRUE(movie);
    EXPECT_FALSE(movie->GetFlashMovie()->IsVisible());
    gui->SetVisible(true);
    EXPECT_TRUE(movie->GetFlashMovie()->IsVisible());
}

TEST_F(GuiLayoutTest, MoviesTakeConsecutiveDepthsAndTheLastLoadedVisibleOneIsPicked)
{
    ZrRefPtr<ZrGui2dInterface> gui(new ZrGui2dInterface());
    ZrRefPtr<ZrGuiMovie> first = gui->LoadGuiFile(ZrPath(u"Flash\\Gui\\Test.xml"));
    ZrRefPtr<ZrGuiMovie> second = gui->LoadGuiFile(ZrPath(u"Flash\\Gui\\Test.xml"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(gui->SetDepth(3000), 3002);
    EXPECT_EQ(static_cast<ZrFlashOverlayMovie*>(first->GetFlashMovie())->GetDepth(), 3000);
    EXPECT_EQ(static_cast<ZrFlashOverlayMovie*>(second->GetFlashMovie())->GetDepth(), 3001);
    for (ZrGuiMovie* movie : {first.Get(), second.Get()})
        movie->GetFlashMovie()->SetViewport(0, 0, 1024, 576, 0.0f, 0, 1024, 576, 1.0f);
    ASSERT_TRUE(gui->HitTest(150, 120, nullptr, true));
    gui->RefreshPicking();
    EXPECT_EQ(second->GetFlashMovie()->GetBridgeMovie()->m_spInput, nullptr) << "no router given yet";
    second->GetFlashMovie()->SetVisible(false);
    ASSERT_TRUE(gui->HitTest(150, 120, nullptr, true));
    // Pausing reaches every movie, once.
    gui->SetPaused(true);
    EXPECT_TRUE(first->GetFlashMovie()->IsPaused());
    EXPECT_TRUE(second->GetFlashMovie()->IsPaused());
}

// The four placements on a 1920 x 1080 screen laid out for 576 virtual units, over the 1024 x 576 test movie.
TEST_F(GuiLayoutTest, ThePlacementsPutTheMovieWhereTheInterfaceSays)
{
    ZrRefPtr<ZrGui2dInterface> gui(new ZrGui2dInterface());
    ZrRefPtr<ZrGuiMovie> movie = gui->LoadGuiFile(ZrPath(u"Flash\\Gui\\Test.xml"));
    ASSERT_TRUE(movie);
    gui->SetScreen(1920, 1080, 1.0f);
    gui->SetLayoutHeight(576.0f);
    using A = ZrGui2dInterface;
    enum EPlace { ALIGNED, AT, FULL_SCREEN, SIZE };
    struct Case
    {
        const char* m_pName;
        EPlace m_ePlace;
        u8 m_uFlags;
        f32 m_fScale, m_fX, m_fY;
        i32 m_iLeft, m_iTop, m_iWidth, m_iHeight, m_iScaleMode;
    };
    const u8 bottomCentre = A::ALIGN_BOTTOM | A::ALIGN_CENTRE, rightMiddle = A::ALIGN_RIGHT | A::ALIGN_MIDDLE;
    const i32 showAll = ZrFxMovieView::SCALE_SHOW_ALL, noBorder = ZrFxMovieView::SCALE_NO_BORDER;
    const Case cases[] = {
        {"bottom centre, whole", ALIGNED, bottomCentre, 1.0f, 0.0f, 0.0f, 0, 0, 1920, 1080, showAll},
        {"bottom centre, half", ALIGNED, bottomCentre, 0.5f, 0.0f, 0.0f, 480, 540, 960, 540, showAll},
        {"right middle, offset by screen heights", ALIGNED, rightMiddle, 0.5f, 0.25f, -0.125f, 1230, 135, 960, 540,
         showAll},
        {"at a pixel, a quarter", AT, 0, 0.25f, 100.0f, 50.0f, 100, 50, 480, 270, showAll},
        {"full screen", FULL_SCREEN, 0, 0.0f, 0.0f, 0.0f, 0, 0, 1920, 1080, noBorder},
        {"a size", SIZE, 0, 0.0f, 640.0f, 360.0f, 0, 0, 640, 360, showAll},
    };
    for (const Case& c : cases) {
        switch (c.m_ePlace) {
        case ALIGNED: movie->SetViewportAligned(gui.Get(), c.m_uFlags, c.m_fScale, c.m_fX, c.m_fY); break;
        case AT: movie->SetViewportAt(gui.Get(), i32(c.m_fX), i32(c.m_fY), c.m_fScale); break;
        case FULL_SCREEN: movie->SetViewportFullScreen(gui.Get()); break;
        case SIZE: movie->SetViewportSize(i32(c.m_fX), i32(c.m_fY)); break;
        }
        i32 x = -1, y = -1, w = -1, h = -1, bufferWidth = 0, bufferHeight = 0;
        f32 alpha = 1.0f;
        u32 flags = 0;
        movie->GetFlashMovie()->GetViewport(x, y, w, h, alpha, flags, bufferWidth, bufferHeight);
        EXPECT_EQ(x, c.m_iLeft) << c.m_pName;
        EXPECT_EQ(y, c.m_iTop) << c.m_pName;
        EXPECT_EQ(w, c.m_iWidth) << c.m_pName;
        EXPECT_EQ(h, c.m_iHeight) << c.m_pName;
        EXPECT_EQ(View(movie.Get())->GetViewScaleMode(), c.m_iScaleMode) << c.m_pName;
    }
}

// The view's user pointer is set once; a second one is refused with its line, null clears it.
TEST_F(GuiLayoutTest, TheMoviesUserDataIsSetOnceUntilCleared)
{
    ZrRefPtr<ZrGui2dInterface> gui(new ZrGui2dInterface());
    ZrRefPtr<ZrGuiMovie> movie = gui->LoadGuiFile(ZrPath(u"Flash\\Gui\\Test.xml"));
    ASSERT_TRUE(movie);
    int first = 0, second = 0;
    movie->SetUserData(&first);
    EXPECT_EQ(View(movie.Get())->GetUserData(), &first);
    const char* const refusal = "ZrGui3dInterface: trying to set the user data of a movie but the user data wasn't empty";
    const u32 before = ZrTestCountLog(ZrLogger::ERROR, refusal);
    movie->SetUserData(&second);
    EXPECT_EQ(movie->GetUserData(), &first);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, refusal), before + 1);
    movie->SetUserData(nullptr);
    EXPECT_EQ(movie->GetUserData(), nullptr);
    movie->SetUserData(&second);
    EXPECT_EQ(movie->GetUserData(), &second);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, refusal), before + 1);
    movie->SetUserData(nullptr);
}

TEST_F(GuiLayoutTest, RefusedLayoutsLogAndGiveNull)
{
    ZrRefPtr<ZrGui2dInterface> gui(new ZrGui2dInterface());
    u32 before = ZrTestCountLog(ZrLogger::ERROR, "Error loading gui file: ");
    EXPECT_FALSE(gui->LoadGuiFile(ZrPath(u"Flash\\Gui\\Missing.xml")));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Error loading gui file: "), before + 1);

    WriteFile(Work() / "Flash/Gui/NotAMovie.xml", R"(<object class="ZrGuiObject" name="Loose"/>)");
    before = ZrTestCountLog(ZrLogger::ERROR, "Error loading gui file: Invalid top object");
    EXPECT_FALSE(gui->LoadGuiFile(ZrPath(u"Flash\\Gui\\NotAMovie.xml")));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Error loading gui file: Invalid top object"), before + 1);

    std::string big = R"(<object class="ZrGuiMovie" swf="Flash\Gui\ZrGuiTest.swf">)";
    for (u32 i = 0; i < ZrGuiObject::Descriptor::MAX_OBJECTS; ++i)
        big += "<object class=\"ZrGuiObject\"/>";
    WriteFile(Work() / "Flash/Gui/Big.xml", big + "</object>");
    EXPECT_FALSE(gui->LoadGuiFile(ZrPath(u"Flash\\Gui\\Big.xml")));

    std::string deep;
    for (u32 i = 0; i <= ZrGuiObject::Descriptor::MAX_DEPTH; ++i)
        deep += "<object class=\"ZrGuiObject\">";
    for (u32 i = 0; i <= ZrGuiObject::Descriptor::MAX_DEPTH; ++i)
        deep += "</object>";
    WriteFile(Work() / "Flash/Gui/Deep.xml", R"(<object class="ZrGuiMovie" swf="Flash\Gui\ZrGuiTest.swf">)" + deep +
                                                 "</object>");
    EXPECT_FALSE(gui->LoadGuiFile(ZrPath(u"Flash\\Gui\\Deep.xml")));

    WriteFile(Work() / "Flash/Gui/NoSwf.xml", R"(<object class="ZrGuiMovie" swf="Flash\Gui\Nothing.swf"/>)");
    before = ZrTestCountLog(ZrLogger::ERROR, "ZrGuiMovie Cannot create the overlay movie");
    EXPECT_FALSE(gui->LoadGuiFile(ZrPath(u"Flash\\Gui\\NoSwf.xml")));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "ZrGuiMovie Cannot create the overlay movie"), before + 1);
    EXPECT_EQ(gui->GetMovieCount(), 0u);
}

//-----------------------------------------------------------------------------
// The widget base through a real movie
//-----------------------------------------------------------------------------
namespace
{
const char* const WIDGET_MOVIE = R"(<movie width="1024" height="576" fps="30">
  <style name="Grey" fill="#808080"/>
  <node name="Hidden" kind="Widget" w="100" h="100" style="Grey"/>
  <node name="Upper" kind="Widget" x="100" w="100" h="100" style="Grey"/>
  <node name="Zero" kind="Widget" x="200" w="100" h="100" style="Grey"/>
  <node name="Sound" kind="Scripted" w="10" h="10">
    <send frame="1" call="0"><arg self="true"/><arg number="0"/><arg string="Sound"/><arg string=""/></send>
  </node>
</movie>)";
const char* const WIDGET_LAYOUT = R"(<object class="ZrGuiMovie" swf="Flash\Gui\ZrGuiWidgets.swf">
  <object class="ZrGuiWidget" name="Hidden" visible="false"/>
  <object class="ZrGuiWidget" name="Upper" visible="FALSE"/>
  <object class="ZrGuiWidget" name="Zero" visible="0" type="Row" rightmostType="Edge"/>
  <object class="ZrGuiWidget" name="Sound" soundConfig="Sounds.xml"/>
</object>)";
const char* const SOUNDS = R"(<SoundConfigUI>
  <Sounddef eventID="over" soundID="ui_over"/>
  <Other eventID="x" soundID="y"/>
  <Sounddef eventID="missing"/>
  <Sounddef eventID="click" soundID="ui_click"/>
</SoundConfigUI>)";
} // namespace

TEST_F(GuiLayoutTest, WidgetsTakeTheirLayoutsVisibilityAndSoundsAtRegistration)
{
    WriteFile(Work() / "Flash/ZrGuiWidgets.gfx", WIDGET_MOVIE);
    WriteFile(Work() / "Flash/Gui/Widgets.xml", WIDGET_LAYOUT);
    WriteFile(Work() / "Sounds.xml", SOUNDS);
    ZrRefPtr<ZrGui2dInterface> gui(new ZrGui2dInterface());
    ZrRefPtr<ZrGuiMovie> movie = gui->LoadGuiFile(ZrPath(u"Flash\\Gui\\Widgets.xml"));
    ASSERT_TRUE(movie);
    auto widget = [&](const char* name) {
        return ZrRttiKindCast<ZrGuiWidget>(movie->FindChildByName(ZrConstString8(name), false));
    };
    auto node = [&](const char* name) {
        ZrFxNodeInfo info;
        EXPECT_TRUE(View(movie.Get())->GetNodeInfo(name, info)) << name;
        return info;
    };
    ASSERT_TRUE(widget("Hidden") && widget("Upper") && widget("Zero") && widget("Sound"));
    EXPECT_TRUE(widget("Hidden")->IsHiddenByLayout());
    EXPECT_TRUE(node("Hidden").m_bDisabled);
    EXPECT_FALSE(node("Hidden").m_bVisible);
    // "FALSE" and "0" are no booleans: no flag, nothing hidden.
    EXPECT_EQ(widget("Upper")->GetAttributeFlags() & ZrGuiWidget::ATTRIBUTE_VISIBLE, 0u);
    EXPECT_EQ(widget("Zero")->GetAttributeFlags(), ZrGuiWidget::ATTRIBUTE_TYPE | ZrGuiWidget::ATTRIBUTE_RIGHTMOST_TYPE);
    EXPECT_STREQ(widget("Zero")->GetType().CStr(), "Row");
    EXPECT_TRUE(node("Upper").m_bVisible);
    EXPECT_FALSE(node("Upper").m_bDisabled);
    EXPECT_EQ(node("Sound").m_aMethods,
              (std::vector<std::string>{"1024 []", "1025 [\"over\", \"ui_over\"]", "1025 [\"click\", \"ui_click\"]"}));

    // Registered again: hidden and disabled again.
    widget("Hidden")->SetDisabled(false);
    widget("Hidden")->SetVisible(true);
    EXPECT_TRUE(node("Hidden").m_bVisible);
    widget("Hidden")->OnRegisterInternal();
    EXPECT_FALSE(node("Hidden").m_bVisible);
    EXPECT_TRUE(node("Hidden").m_bDisabled);

    // The parent's visibility hides without touching the widget's own flag.
    ZrGuiWidget* upper = widget("Upper");
    upper->ApplyParentVisibility(false);
    EXPECT_FALSE(node("Upper").m_bVisible);
    EXPECT_TRUE(upper->IsVisible());
    upper->ApplyParentVisibility(true);
    EXPECT_TRUE(node("Upper").m_bVisible);
    upper->SetVisible(false);
    upper->ApplyParentVisibility(true);
    EXPECT_FALSE(node("Upper").m_bVisible);

    // Codes of the subclasses' bands pass silently; the base logs what it does not handle.
    const struct
    {
        u32 m_uCode;
        bool m_bLogged;
    } codes[] = {{256, false}, {0x2FF, false}, {4, false}, {5, false}, {6, true}, {0x10000, true}};
    for (const auto& c : codes) {
        char text[64];
        std::snprintf(text, sizeof text, "Unhandled event id 0x%08x", c.m_uCode);
        const u32 before = ZrTestCountLog(ZrLogger::WARNING, text);
        upper->OnEvent(c.m_uCode, nullptr, 0);
        EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, text), before + (c.m_bLogged ? 1u : 0u)) << c.m_uCode;
    }
}

TEST_F(GuiLayoutTest, CallsBeforeTheMovieIsReadyAreDropped)
{
    ZrRefPtr<ZrGuiMovie> movie(new ZrGuiMovie());
    ASSERT_TRUE(movie->LoadMovie(ZrPath(u"Flash\\Gui\\ZrGuiTest.swf")));
    ZrRefPtr<ZrGuiWidget> ok(new ZrGuiWidget());
    ok->SetName(ZrString8("Ok"));
    ZrRefPtr<ZrGuiWidget> panel(new ZrGuiWidget());
    panel->SetName(ZrString8("Panel"));
    panel->AddChild(ok.Get());
    movie->AddChild(panel.Get());
    ok->SetFlashPropertyInt(600, 7);
    bool disabled = true;
    ok->GetFlashPropertyBool(disabled, ZrGuiWidget::PROPERTY_DISABLED);
    EXPECT_FALSE(disabled) << "nothing asked: false";
    movie->OnActionScriptReady(true);
    ok->SetFlashPropertyInt(600, 7);
    i32 value = 0;
    ok->GetFlashPropertyInt(value, 600);
    EXPECT_EQ(value, 7);
    ZrFxNodeInfo info;
    ASSERT_TRUE(View(movie.Get())->GetNodeInfo("Panel.Ok", info));
    EXPECT_EQ(info.m_kProperties.count(600), 1u);
}
