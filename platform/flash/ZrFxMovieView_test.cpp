// ZrFxMovieView tests: movie reading and its bounds, registration, the GUI protocol, keys, hit tests, focus,
// timelines, variables and the draw list with FreeType's ink.
#include "platform/flash/ZrFxFileOpener.h"
#include "platform/flash/ZrFxLoader.h"
#include "platform/flash/ZrFxMovieDef.h"
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxTestDriver.h"
#include "platform/flash/ZrFxText.h"
#include "tests/ZrFxMovieFixture.h"
#include "tests/ZrFxTestRenderer.h"

#include <algorithm>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <new>
#include <thread>

namespace
{
const char* const MENU = R"(<?xml version="1.0"?>
<!-- a menu with widgets, drawing kinds between them and a nested widget -->
<movie width="1024" height="576" fps="30" frames="4">
  <style name="Panel" fill="#336699"/>
  <node name="Menu" kind="Window" x="0" y="0" w="1024" h="576">
    <node name="Title" kind="Text" text="Menu"/>
    <node name="Frame" kind="Shape" x="10" y="10" w="100" h="100" style="Panel">
      <node name="Start" kind="Button" x="5" y="5" w="50" h="20" style="Panel"/>
    </node>
    <node name="Quit" kind="Button" x="200" y="10" w="50" h="20" style="Panel"/>
  </node>
  <node name="Logo" kind="Image" x="0" y="0" w="10" h="10"/>
</movie>)";

//-----------------------------------------------------------------------------
// reading
//-----------------------------------------------------------------------------

TEST_F(ZrFxMovieTest, HeaderComesThroughTheOpener)
{
    m_pOpener->AddFile("Flash/Menu.gfx", MENU);
    ZrFxMovieInfo info;
    ASSERT_TRUE(m_kLoader.GetMovieInfo("Flash/Menu.gfx", info));
    EXPECT_EQ(info.m_uWidth, 1024u);
    EXPECT_EQ(info.m_uHeight, 576u);
    EXPECT_EQ(info.m_fFrameRate, 30.0f);
    EXPECT_EQ(info.m_uFrameCount, 4u);
    // Read once: the definition is shared by later requests.
    ZrFxMovieDef* a = m_kLoader.CreateMovie("Flash/Menu.gfx");
    ZrFxMovieDef* b = m_kLoader.CreateMovie("Flash/Menu.gfx");
    EXPECT_EQ(a, b);
    EXPECT_EQ(m_pOpener->GetOpenCount("Flash/Menu.gfx"), 1u);
    a->Release();
    b->Release();
    EXPECT_FALSE(m_kLoader.GetMovieInfo("Flash/Missing.gfx", info));
    EXPECT_EQ(CountLog("cannot read Flash/Missing.gfx"), 1u);
}

TEST_F(ZrFxMovieTest, RefusesBadFilesWithOneLine)
{
    std::string many = "<movie width=\"100\" height=\"100\" fps=\"30\">";
    for (int i = 0; i < 5000; ++i)
        many += "<node name=\"N" + std::to_string(i) + "\" kind=\"Widget\"/>";
    many += "</movie>";
    std::string deep = "<movie width=\"100\" height=\"100\" fps=\"30\">";
    for (int i = 0; i < 40; ++i)
        deep += "<node name=\"D\" kind=\"Widget\">";
    for (int i = 0; i < 40; ++i)
        deep += "</node>";
    deep += "</movie>";
    const struct
    {
        const char* name;
        std::string xml;
        const char* reason;
    } cases[] = {
        {"ManyNodes", many, "more than 4096 nodes"},
        {"Deep", deep, "nested deeper than 32"},
        {"WidthZero", R"(<movie width="0" height="100" fps="30"/>)", "width=\"0\""},
        {"WidthHuge", R"(<movie width="100000" height="100" fps="30"/>)", "width=\"100000\""},
        {"FpsHuge", R"(<movie width="10" height="10" fps="1000"/>)", "fps=\"1000\""},
        {"UnknownKind", R"(<movie width="10" height="10" fps="30"><node name="A" kind="Rocket"/></movie>)",
         "unknown node kind \"Rocket\""},
        {"Cut", std::string(MENU).substr(0, 300), "is not a movie"},
        {"BadColour", R"(<movie width="10" height="10" fps="30"><style name="S" fill="#12345"/></movie>)",
         "is not #RRGGBB[AA]"},
        {"NotANumber", R"(<movie width="10" height="10" fps="30"><node name="A" kind="Widget" x="1e999"/></movie>)",
         "x=\"1e999\""},
        {"UnknownElement", R"(<movie width="10" height="10" fps="30"><script/></movie>)", "unknown element <script>"},
        {"UnknownStyle", R"(<movie width="10" height="10" fps="30"><node name="A" kind="Widget" style="X"/></movie>)",
         "unknown style \"X\""},
        {"NoTheme", R"(<movie width="10" height="10" fps="30" theme="Nowhere"/>)", "theme \"Nowhere\""},
        {"ThemePath", R"(<movie width="10" height="10" fps="30" theme="../x"/>)", "is not a movie name"},
        {"BadUtf8", "<movie width=\"10\" height=\"10\" fps=\"30\"><node name=\"A\" kind=\"Text\" text=\"\xC0\xAF\"/></movie>",
         "text is not UTF-8"},
        {"TextWithoutNode", R"(<movie width="10" height="10" fps="30"><function name="F" behaviour="text"/></movie>)",
         "behaviour \"text\" needs a node"},
        {"UnknownBehaviour",
         R"(<movie width="10" height="10" fps="30"><function name="F" behaviour="jump" node="A"/></movie>)",
         "is not record, goto, fscommand, text or text_color"},
        {"NoFontFile", R"(<movie width="10" height="10" fps="30"><font name="F" file="Fonts/None.ttf"/></movie>)",
         "cannot be read"},
        {"KeyPastTheNode",
         R"(<movie width="10" height="10" fps="30" frames="9"><node name="A" kind="Widget" frames="3"><key frame="5"/></node></movie>)",
         "frame=\"5\""},
        {"KeyPastTheMovie",
         R"(<movie width="10" height="10" fps="30" frames="9"><node name="A" kind="Widget" keysOnMovie="true"><key frame="12"/></node></movie>)",
         "frame=\"12\""},
    };
    for (const auto& c : cases) {
        m_pLog->m_aLines.clear();
        EXPECT_EQ(Open(c.name, c.xml), nullptr) << c.name;
        ASSERT_EQ(m_pLog->m_aLines.size(), 1u) << c.name;
        EXPECT_NE(m_pLog->m_aLines[0].find(c.reason), std::string::npos) << c.name << ": " << m_pLog->m_aLines[0];
    }
}

TEST_F(ZrFxMovieTest, ThemeStylesAreShared)
{
    m_pOpener->AddFile("Flash/Theme.gfx",
                       R"(<movie width="1" height="1" fps="1"><style name="Panel" fill="#102030"/></movie>)");
    ZrFxMovieView* view = Open("Themed", R"(<movie width="100" height="100" fps="30" theme="Theme">
        <node name="A" kind="Panel" x="1" y="2" w="3" h="4" style="Panel"/></movie>)");
    ASSERT_NE(view, nullptr);
    ZrFxTestDriver driver(view);
    EXPECT_EQ(driver.DrawList(), "RECT 1 2 3 4 #102030FF\n");
}

//-----------------------------------------------------------------------------
// registration
//-----------------------------------------------------------------------------

TEST_F(ZrFxMovieTest, FirstAdvanceRegistersWidgetsParentsFirst)
{
    ZrFxMovieView* view = Open("Menu", MENU);
    ASSERT_NE(view, nullptr);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    // The drawing kinds (Title, Frame, Logo) register nothing; Start's parent is the nearest widget, Menu.
    std::vector<std::string> expected = {"0 [1, 0, \"Menu\", \"\"]", "0 [2, 1, \"Start\", \"\"]",
                                         "0 [3, 1, \"Quit\", \"\"]"};
    EXPECT_EQ(driver.TakeCalls(), expected);
    view->Advance(0.5f);
    EXPECT_TRUE(driver.GetCalls().empty());
}

TEST_F(ZrFxMovieTest, InitFirstFrameRunsAtCreationBeforeHandlers)
{
    ZrFxMovieView* view = Open("Menu", MENU, true);
    ASSERT_NE(view, nullptr);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    EXPECT_TRUE(driver.GetCalls().empty());
    ZrFxNodeInfo info;
    ASSERT_TRUE(driver.Node("Menu.Quit", info));
    EXPECT_EQ(info.m_uGuiId, 3u);
}

//-----------------------------------------------------------------------------
// the GUI protocol
//-----------------------------------------------------------------------------

TEST_F(ZrFxMovieTest, PropertiesComeBackAsSet)
{
    ZrFxMovieView* view = Open("Menu", MENU);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    const ZrFxValue values[] = {N(3.5), S("text"), ZrFxValue::Bool(true), ZrFxValue::Array({N(1), S("x")}),
                                ZrFxValue::Null()};
    u32 code = 300;
    for (const ZrFxValue& value : values) {
        ZrFxValue result;
        EXPECT_TRUE(Call(view, "ZrWidgetComPrpS", {N(2), N(code), value}));
        EXPECT_TRUE(Call(view, "ZrWidgetComPrpG", {N(2), N(code)}, &result));
        EXPECT_EQ(result, value) << value.ToText();
        ++code;
    }
    ZrFxValue result = N(1);
    EXPECT_TRUE(Call(view, "ZrWidgetComPrpG", {N(2), N(999)}, &result));
    EXPECT_TRUE(result.IsUndefined());
    // The base keeps disabled, focussed and visible from the start.
    for (u32 base : {0u, 1u}) {
        EXPECT_TRUE(Call(view, "ZrWidgetComPrpG", {N(2), N(base)}, &result));
        EXPECT_EQ(result, ZrFxValue::Bool(false));
    }
    EXPECT_TRUE(Call(view, "ZrWidgetComPrpG", {N(2), N(5)}, &result));
    EXPECT_EQ(result, ZrFxValue::Bool(true));
    // Malformed calls are refused with a line.
    EXPECT_FALSE(Call(view, "ZrWidgetComPrpS", {N(2)}));
    EXPECT_EQ(CountLog("ZrWidgetComPrpS: bad arguments"), 1u);
    EXPECT_FALSE(Call(view, "ZrWidgetComPrpG", {N(2), N(std::nan(""))}));
    EXPECT_FALSE(Call(view, "ZrWidgetComLstn", {N(2), N(-1), ZrFxValue::Bool(true)}));
    EXPECT_FALSE(Call(view, "ZrWidgetComLstn", {N(2), N(0), S("maybe")}));
    EXPECT_EQ(m_pLog->m_aLines.size(), 4u);
}

namespace
{
// A widget without behaviour, a status indicator (its kind fills its bar) and a button.
const char* const WRITES = R"(<movie width="200" height="100" fps="30">
  <node name="Plain" kind="Widget" x="0" y="0" w="50" h="20"/>
  <node name="Bar" kind="StatusIndicator" x="0" y="40" w="100" h="10"/>
  <node name="Ok" kind="Button" x="100" y="0" w="50" h="20"/>
</movie>)";
} // namespace

// The game's property writes take the direct entry: it must leave a movie as the named call leaves it.
TEST_F(ZrFxMovieTest, TheDirectPropertyWriteDoesWhatTheNamedCallDoes)
{
    ZrFxMovieView* called = Open("Called", WRITES);
    ZrFxMovieView* direct = Open("Direct", WRITES);
    ZrFxTestDriver calledDriver(called), directDriver(direct);
    called->Advance(0.0f);
    direct->Advance(0.0f);
    ZrFxNodeInfo plain, bar, ok;
    ASSERT_TRUE(calledDriver.Node("Plain", plain) && calledDriver.Node("Bar", bar) && calledDriver.Node("Ok", ok));
    const struct
    {
        f64 m_fId;
        u32 m_uCode;
        ZrFxValue m_kValue;
    } rows[] = {{f64(plain.m_uGuiId), 300, N(2.5)},         {f64(plain.m_uGuiId), 300, N(2.5)},
                {f64(plain.m_uGuiId), 301, S("words")},     {f64(bar.m_uGuiId), 512, N(0)}, {f64(bar.m_uGuiId), 513, N(200)},
                {f64(bar.m_uGuiId), 514, N(50)},            {f64(ok.m_uGuiId), 520, S("Go")},
                {f64(ok.m_uGuiId), 0, ZrFxValue::Bool(true)}, {f64(ok.m_uGuiId), 0, ZrFxValue::Bool(false)},
                {f64(ok.m_uGuiId), 1, ZrFxValue::Bool(true)}, {f64(plain.m_uGuiId), 5, ZrFxValue::Bool(false)},
                {f64(plain.m_uGuiId), 5, ZrFxValue::Bool(false)}, {99.0, 300, N(1)},
                {4294967296.0, 300, N(1)},                  {f64(ok.m_uGuiId), 302, ZrFxValue::Array({N(1), S("x")})}};
    for (const auto& row : rows) {
        ASSERT_TRUE(Call(called, "ZrWidgetComPrpS", {N(row.m_fId), N(row.m_uCode), row.m_kValue}));
        direct->SetWidgetProperty(row.m_fId, row.m_uCode, row.m_kValue);
        for (const char* path : {"Plain", "Bar", "Bar.BarFill", "Ok"}) {
            ZrFxNodeInfo a, b;
            ASSERT_TRUE(calledDriver.Node(path, a) && directDriver.Node(path, b)) << path;
            EXPECT_EQ(a.m_kProperties, b.m_kProperties) << path << " after " << row.m_uCode;
            EXPECT_EQ(a.m_bVisible, b.m_bVisible) << path << " after " << row.m_uCode;
            EXPECT_EQ(a.m_bDisabled, b.m_bDisabled) << path << " after " << row.m_uCode;
            EXPECT_EQ(a.m_bFocused, b.m_bFocused) << path << " after " << row.m_uCode;
            EXPECT_EQ(a.m_strShownText, b.m_strShownText) << path << " after " << row.m_uCode;
            EXPECT_EQ(a.m_strState, b.m_strState) << path << " after " << row.m_uCode;
            EXPECT_EQ(a.m_fWidth, b.m_fWidth) << path << " after " << row.m_uCode;
        }
    }
    ZrFxNodeInfo fill;
    ASSERT_TRUE(directDriver.Node("Bar.BarFill", fill));
    EXPECT_FLOAT_EQ(fill.m_fWidth, 25.0f) << "50 of 0..200 fills a quarter";
    // The run of codes the indicator reads in one search: those it holds, null either side and for a gap.
    const ZrFxValue* run[5] = {};
    direct->FindProperties(static_cast<u32>(direct->FindChild(-1, "Bar")), 511, 5, run);
    EXPECT_EQ(run[0], nullptr);
    ASSERT_TRUE(run[1] && run[2] && run[3]);
    EXPECT_EQ(*run[1], N(0));
    EXPECT_EQ(*run[2], N(200));
    EXPECT_EQ(*run[3], N(50));
    EXPECT_EQ(run[4], nullptr);
    direct->FindProperties(static_cast<u32>(direct->FindChild(-1, "Plain")), 299, 3, run);
    EXPECT_TRUE(run[0] == nullptr && run[1] != nullptr && run[2] != nullptr) << "300 and 301, no 299";
    direct->FindProperties(static_cast<u32>(direct->FindChild(-1, "Plain")), 302, 2, run);
    EXPECT_TRUE(run[0] == nullptr && run[1] == nullptr);
    EXPECT_EQ(m_pLog->m_aLines.size(), 0u);
}

// A write that changes nothing leaves the movie clean (it is not drawn again); a text and a kind's property are
// always taken, and an id whose node went finds nothing, even right after a write to it.
TEST_F(ZrFxMovieTest, AnUnchangedWriteLeavesTheMovieCleanAndARemovedWidgetTakesNoWrite)
{
    ZrFxMovieView* view = Open("Writes", WRITES);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    ZrFxNodeInfo plain, bar, ok;
    ASSERT_TRUE(driver.Node("Plain", plain) && driver.Node("Bar", bar) && driver.Node("Ok", ok));
    view->SetWidgetProperty(plain.m_uGuiId, 300, N(4));
    view->SetWidgetProperty(bar.m_uGuiId, 514, N(1));
    const struct
    {
        u32 m_uGuiId;
        u32 m_uCode;
        ZrFxValue m_kValue;
        bool m_bDirty;
    } rows[] = {{plain.m_uGuiId, 5, ZrFxValue::Bool(true), false},  {plain.m_uGuiId, 5, ZrFxValue::Bool(false), true},
                {plain.m_uGuiId, 300, N(4), false},                 {plain.m_uGuiId, 300, N(5), true},
                {plain.m_uGuiId, 300, S("4"), true},                {plain.m_uGuiId, 301, S(""), true},
                {plain.m_uGuiId, 301, S(""), true},                 {bar.m_uGuiId, 514, N(1), true},
                {plain.m_uGuiId, 303, N(std::nan("")), true},       {plain.m_uGuiId, 303, N(std::nan("")), true}};
    for (const auto& row : rows) {
        driver.DrawList();
        ASSERT_FALSE(view->GetDirtyFlag(0));
        view->SetWidgetProperty(row.m_uGuiId, row.m_uCode, row.m_kValue);
        EXPECT_EQ(view->GetDirtyFlag(0), row.m_bDirty) << row.m_uCode << " " << row.m_kValue.ToText();
    }
    view->SetWidgetProperty(ok.m_uGuiId, 300, N(7));
    view->RemoveNode(static_cast<u32>(view->FindChild(-1, "Ok")));
    view->SetWidgetProperty(ok.m_uGuiId, 300, N(8));
    ZrFxValue result = N(1);
    EXPECT_TRUE(Call(view, "ZrWidgetComPrpG", {N(ok.m_uGuiId), N(300)}, &result));
    EXPECT_TRUE(result.IsUndefined()) << result.ToText();
}

TEST_F(ZrFxMovieTest, UnsetGuiIdChangesNothing)
{
    ZrFxMovieView* view = Open("Menu", MENU);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    driver.TakeCalls();
    EXPECT_TRUE(Call(view, "ZrWidgetComPrpS", {N(4294967296.0), N(300), N(1)}));
    EXPECT_TRUE(Call(view, "ZrWidgetComPrpS", {N(4294967296.0), N(5), ZrFxValue::Bool(false)}));
    EXPECT_TRUE(Call(view, "ZrWidgetComLstn", {N(4294967296.0), N(0), ZrFxValue::Bool(true)}));
    for (f64 id : {1.0, 2.0, 3.0}) {
        ZrFxValue result;
        EXPECT_TRUE(Call(view, "ZrWidgetComPrpG", {N(id), N(300)}, &result));
        EXPECT_TRUE(result.IsUndefined());
        EXPECT_TRUE(Call(view, "ZrWidgetComPrpG", {N(id), N(5)}, &result));
        EXPECT_EQ(result, ZrFxValue::Bool(true));
    }
    EXPECT_TRUE(driver.GetCalls().empty());
}

TEST_F(ZrFxMovieTest, ListenersGateEvents)
{
    ZrFxMovieView* view = Open("Menu", MENU);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    driver.TakeCalls();
    EXPECT_TRUE(driver.Click("Menu.Quit"));
    driver.HoverPoint(1000, 500);
    EXPECT_TRUE(driver.TakeCalls().empty());
    for (u32 code : {516u, 4u, 5u})
        EXPECT_TRUE(Call(view, "ZrWidgetComLstn", {N(3), N(code), ZrFxValue::Bool(true)}));
    EXPECT_TRUE(driver.Click("Menu.Quit"));
    driver.HoverPoint(1000, 500);
    std::vector<std::string> expected = {"2 [3, 4]", "2 [3, 516, 0]", "2 [3, 5]"};
    EXPECT_EQ(driver.TakeCalls(), expected);
    // Down on one node and up on another is no click.
    EXPECT_TRUE(driver.Press("Menu.Quit"));
    driver.Release("Menu.Frame.Start");
    EXPECT_EQ(driver.TakeCalls(), (std::vector<std::string>{"2 [3, 4]", "2 [3, 5]"}));
}

TEST_F(ZrFxMovieTest, ContentRequestGoesOnceAfterItsListener)
{
    ZrFxMovieView* view = Open("Menu", MENU);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    driver.TakeCalls();
    EXPECT_TRUE(Call(view, "ZrWidgetComLstn", {N(2), N(256), ZrFxValue::Bool(true)}));
    EXPECT_TRUE(driver.GetCalls().empty());
    view->Advance(0.0f);
    view->Advance(0.0f);
    EXPECT_EQ(driver.TakeCalls(), (std::vector<std::string>{"2 [2, 256]"}));
}

TEST_F(ZrFxMovieTest, RootFunctions)
{
    ZrFxMovieView* view = Open("Clips", R"(<movie width="100" height="100" fps="10">
      <function name="Trace" behaviour="record"/>
      <function name="Finish" behaviour="fscommand"/>
      <node name="MainClip" kind="Widget" frames="20" loop="false">
        <label frame="12" name="intro"/>
        <node name="Inner" kind="Widget" frames="5"><label frame="4" name="four"/></node>
      </node>
      <fscommand node="MainClip" on="end" command="end"/>
      <fscommand node="MainClip" on="frame:3" command="third"/>
    </movie>)");
    ASSERT_NE(view, nullptr);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    EXPECT_FALSE(Call(view, "NoSuch", {}));
    ZrFxValue result;
    EXPECT_TRUE(Call(view, "Trace", {N(1), S("two"), ZrFxValue::Bool(true)}, &result));
    EXPECT_EQ(result, ZrFxValue::Bool(true));
    EXPECT_EQ(CountLog("record Trace(1, \"two\", true)"), 1u);
    EXPECT_TRUE(Call(view, "MainClip.gotoAndPlay", {S("intro")}));
    ZrFxNodeInfo info;
    driver.Node("MainClip", info);
    EXPECT_EQ(info.m_uFrame, 12u);
    EXPECT_TRUE(info.m_bPlaying);
    EXPECT_TRUE(Call(view, "MainClip.Inner.gotoAndStop", {S("four")}));
    driver.Node("MainClip.Inner", info);
    EXPECT_EQ(info.m_uFrame, 4u);
    EXPECT_FALSE(info.m_bPlaying);
    EXPECT_FALSE(Call(view, "Nowhere.gotoAndPlay", {S("intro")}));
    EXPECT_FALSE(Call(view, "MainClip.gotoAndPlay", {S("nolabel")}));
    // The clip plays from 12 to 20 and stops: "end" comes once however long the movie runs.
    for (int i = 0; i < 40; ++i)
        view->Advance(0.1f);
    EXPECT_EQ(driver.GetFsCommands(), (std::vector<std::string>{"end"}));
    EXPECT_TRUE(Call(view, "MainClip.gotoAndPlay", {N(1)}));
    for (int i = 0; i < 3; ++i)
        view->Advance(0.1f);
    EXPECT_TRUE(Call(view, "Finish", {S("quit"), S("now")}));
    EXPECT_EQ(driver.GetFsCommands(), (std::vector<std::string>{"end", "third", "quit now"}));
}

// A text function shows its first argument in its node as given (a text-key look-alike too, a number as its text);
// a text-colour function colours its node and every text below it, and refuses what is no 24-bit colour.
TEST_F(ZrFxMovieTest, TextFunctionsSetANodesTextAndTheColourOfTheTextsBelowIt)
{
    ZrFxMovieView* view = Open("Decal", R"(<movie width="100" height="100" fps="30">
      <function name="SetName" behaviour="text" node="Top.Name"/>
      <function name="SetColours" behaviour="text_color" node="Top"/>
      <function name="Lost" behaviour="text" node="Nowhere"/>
      <node name="Top" kind="Shape" w="100" h="100">
        <node name="Name" kind="Text" w="100" h="40"/>
        <node name="Number" kind="Text" y="40" w="100" h="60" text="7"/>
      </node>
      <node name="Other" kind="Text" w="100" h="20" text="x"/>
    </movie>)");
    ASSERT_NE(view, nullptr);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    driver.TakeCalls();
    ZrFxNodeInfo info;
    for (const ZrFxValue& given : {S("ZR_LOOKS_LIKE_A_KEY"), N(10), S("")}) {
        ZrFxValue result;
        EXPECT_TRUE(Call(view, "SetName", {given}, &result));
        EXPECT_EQ(result, ZrFxValue::Bool(true));
        driver.Node("Top.Name", info);
        EXPECT_EQ(info.m_strShownText, given.GetType() == ZrFxValue::TYPE_STRING ? given.GetString() : "10");
    }
    view->Advance(0.0f);
    EXPECT_TRUE(driver.TakeCalls().empty()) << "a shown name asks for no key";
    EXPECT_FALSE(Call(view, "SetName", {}));
    EXPECT_FALSE(Call(view, "Lost", {S("a")}));

    EXPECT_TRUE(Call(view, "SetColours", {N(16711680), N(0), N(49.8)}));
    for (const char* path : {"Top.Name", "Top.Number"}) {
        driver.Node(path, info);
        EXPECT_TRUE(info.m_bTextColor) << path;
        EXPECT_EQ(info.m_uTextColor, 0xFF0000u) << path;
    }
    driver.Node("Other", info);
    EXPECT_FALSE(info.m_bTextColor);
    driver.DrawList();
    u32 red = 0;
    for (const ZrFxDrawItem& item : view->GetLastDrawList().m_aItems)
        if (item.m_eKind == ZrFxDrawItem::KIND_TEXT && item.GetText() == "7")
            red += item.m_uColor == 0xFF0000FFu;
    EXPECT_EQ(red, 1u);
    for (const ZrFxValue& bad : {N(-1), N(16777216), S("red"), N(std::nan(""))})
        EXPECT_FALSE(Call(view, "SetColours", {bad}));
    driver.Node("Top.Number", info);
    EXPECT_EQ(info.m_uTextColor, 0xFF0000u);
}

//-----------------------------------------------------------------------------
// keys
//-----------------------------------------------------------------------------

TEST_F(ZrFxMovieTest, TextKeysAskForTheirText)
{
    const struct
    {
        const char* text;
        bool answer;
        const char* asked;
        const char* shown;
    } cases[] = {
        {"ZR_TEST_KEY", true, "3 [1, 255, \"ZR_TEST_KEY\"]", "Nouvelle partie"},
        {"New game", false, nullptr, "New game"},
        {"ZR_UNANSWERED", false, "3 [1, 255, \"ZR_UNANSWERED\"]", "ZR_UNANSWERED"},
        {"ZR_lower", false, nullptr, "ZR_lower"},
    };
    for (const auto& c : cases) {
        ZrFxMovieView* view =
            Open("Key", std::string(R"(<movie width="100" height="100" fps="30"><node name="L" kind="Label" text=")") +
                            c.text + "\"/></movie>");
        ZrFxTestDriver driver(view);
        driver.m_fnOnCall = [&](ZrFxMovieView* v, const std::string& name, const std::vector<ZrFxValue>& args) {
            if (name == "3" && c.answer)
                Call(v, "ZrWidgetComPrpS", {args[0], args[1], S("Nouvelle partie")});
        };
        view->Advance(0.0f);
        std::vector<std::string> calls = driver.TakeCalls();
        ASSERT_GE(calls.size(), 1u);
        EXPECT_EQ(calls[0], "0 [1, 0, \"L\", \"\"]");
        if (c.asked)
            EXPECT_EQ(calls, (std::vector<std::string>{calls[0], c.asked})) << c.text;
        else
            EXPECT_EQ(calls.size(), 1u) << c.text;
        ZrFxNodeInfo info;
        driver.Node("L", info);
        EXPECT_EQ(info.m_strShownText, c.shown) << c.text;
        view->Advance(0.0f);
        EXPECT_TRUE(driver.GetCalls().empty()) << c.text;
        m_kLoader.GetContext()->m_kMovies.clear();
    }
}

TEST_F(ZrFxMovieTest, KindTextPropertiesTakeKeysToo)
{
    ZrFxMovieView* view = Open("Late", R"(<movie width="100" height="100" fps="30">
        <node name="L" kind="Label" text="First"/><node name="P" kind="Panel" text="Still"/></movie>)");
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    driver.TakeCalls();
    EXPECT_TRUE(Call(view, "ZrWidgetComPrpS", {N(1), N(256), S("ZR_LATE_KEY")}));
    EXPECT_TRUE(Call(view, "ZrWidgetComPrpS", {N(2), N(256), S("ZR_NOT_A_TEXT_PROPERTY")}));
    view->Advance(0.0f);
    EXPECT_EQ(driver.TakeCalls(), (std::vector<std::string>{"3 [1, 255, \"ZR_LATE_KEY\"]"}));
    ZrFxNodeInfo info;
    driver.Node("L", info);
    EXPECT_EQ(info.m_strShownText, "ZR_LATE_KEY");
    EXPECT_TRUE(Call(view, "ZrWidgetComPrpS", {N(1), N(256), S("Plain")}));
    driver.Node("L", info);
    EXPECT_EQ(info.m_strShownText, "Plain");
    driver.Node("P", info);
    EXPECT_EQ(info.m_strShownText, "Still");
}

TEST_F(ZrFxMovieTest, TextsThatAreNoWidgetsAskForTheirKeysUnderIdsOfTheirOwn)
{
    ZrFxMovieView* view = Open("Plain", R"(<movie width="100" height="100" fps="30">
        <node name="W" kind="Window"><node name="Caption" kind="Text" text="ZR_TEST_CAPTION"/>
        <node name="Ok" kind="Button" text="ZR_TEST_OK"/><node name="Line" kind="Shape" text="Plain"/></node></movie>)");
    ZrFxTestDriver driver(view);
    std::string answer = "Titre";
    driver.m_fnOnCall = [&](ZrFxMovieView* v, const std::string& name, const std::vector<ZrFxValue>& args) {
        if (name == "3")
            Call(v, "ZrWidgetComPrpS", {args[0], args[1], S((answer + " " + args[2].GetString()).c_str())});
    };
    view->Advance(0.0f);
    // The widgets keep their ids; the text asks under the top id, which no widget takes.
    EXPECT_EQ(driver.TakeCalls(), (std::vector<std::string>{"0 [1, 0, \"W\", \"\"]", "0 [2, 1, \"Ok\", \"\"]",
                                                            "3 [16777215, 255, \"ZR_TEST_CAPTION\"]",
                                                            "3 [2, 255, \"ZR_TEST_OK\"]"}));
    ZrFxNodeInfo info;
    ASSERT_TRUE(driver.Node("W.Caption", info));
    EXPECT_EQ(info.m_strShownText, "Titre ZR_TEST_CAPTION");
    ASSERT_TRUE(driver.Node("W.Line", info));
    EXPECT_EQ(info.m_strShownText, "Plain");

    // After a language change every key asks again, the text's under the same id.
    answer = "Title";
    view->RequestKeyTexts();
    view->Advance(0.0f);
    EXPECT_EQ(driver.TakeCalls(), (std::vector<std::string>{"3 [16777215, 255, \"ZR_TEST_CAPTION\"]",
                                                            "3 [2, 255, \"ZR_TEST_OK\"]"}));
    ASSERT_TRUE(driver.Node("W.Caption", info));
    EXPECT_EQ(info.m_strShownText, "Title ZR_TEST_CAPTION");
    ASSERT_TRUE(driver.Node("W.Ok", info));
    EXPECT_EQ(info.m_strShownText, "Title ZR_TEST_OK");

    // A removed text asks no more.
    view->RemoveNode(static_cast<u32>(view->FindPath("W.Caption")));
    view->RequestKeyTexts();
    view->Advance(0.0f);
    EXPECT_EQ(driver.TakeCalls(), (std::vector<std::string>{"3 [2, 255, \"ZR_TEST_OK\"]"}));
}

TEST_F(ZrFxMovieTest, AnEmptyTextFromTheGameKeepsTheMoviesTextUntilTheGameGaveARealOne)
{
    const struct
    {
        const char* movieText;
        std::vector<const char*> written;
        const char* shown;
    } cases[] = {
        {"ZR_TEST_KEY", {""}, "Resolved"},
        {"ZR_TEST_KEY", {"ZR_GUI_EMPTY"}, "Resolved"},
        {"ZR_TEST_KEY", {"", "ZR_GUI_EMPTY", ""}, "Resolved"},
        {"Plain", {""}, "Plain"},
        {"ZR_TEST_KEY", {"Real", ""}, ""},
        {"ZR_TEST_KEY", {"Real"}, "Real"},
        {"", {"ZR_GUI_EMPTY"}, "Resolved"},
        {"", {""}, ""},
    };
    for (const auto& c : cases) {
        ZrFxMovieView* view = Open("Empty", std::string(R"(<movie width="100" height="100" fps="30"><node name="L" )") +
                                                R"(kind="Label" text=")" + c.movieText + "\"/></movie>");
        ZrFxTestDriver driver(view);
        driver.m_fnOnCall = [&](ZrFxMovieView* v, const std::string& name, const std::vector<ZrFxValue>& args) {
            if (name == "3")
                Call(v, "ZrWidgetComPrpS", {args[0], args[1], S("Resolved")});
        };
        view->Advance(0.0f);
        for (const char* text : c.written) {
            EXPECT_TRUE(Call(view, "ZrWidgetComPrpS", {N(1), N(256), S(text)}));
            view->Advance(0.0f);
        }
        ZrFxNodeInfo info;
        driver.Node("L", info);
        EXPECT_EQ(info.m_strShownText, c.shown) << c.movieText << " then " << c.written.back();
        m_kLoader.GetContext()->m_kMovies.clear();
    }
}

//-----------------------------------------------------------------------------
// hit tests
//-----------------------------------------------------------------------------

TEST_F(ZrFxMovieTest, HitTestsMapTheViewport)
{
    const char* xml = R"(<movie width="1024" height="576" fps="30">
      <style name="Fill" fill="#FF0000"/>
      <node name="Corner" kind="Panel" x="0" y="0" w="100" h="100" style="Fill"/>
      <node name="Hidden" kind="Panel" x="300" y="0" w="100" h="100" style="Fill" visible="false"/>
      <node name="Empty" kind="Panel" x="600" y="0" w="100" h="100"/>
    </movie>)";
    const struct
    {
        i32 mode;
        f32 x, y;
        bool hit;
    } cases[] = {
        // 1024 x 576 shown whole on 1920 x 1200: scale 1.875, 60 pixels of border above and below.
        {ZrFxMovieView::SCALE_SHOW_ALL, 10, 30, false},
        {ZrFxMovieView::SCALE_SHOW_ALL, 10, 70, true},
        {ZrFxMovieView::SCALE_SHOW_ALL, 185, 245, true},
        {ZrFxMovieView::SCALE_SHOW_ALL, 190, 245, false},
        {ZrFxMovieView::SCALE_SHOW_ALL, 300 * 1.875f + 10, 100, false}, // the invisible twin
        {ZrFxMovieView::SCALE_SHOW_ALL, 600 * 1.875f + 10, 100, false}, // draws nothing
        {ZrFxMovieView::SCALE_SHOW_ALL, 1500, 900, false},             // the empty stage
        // Filling 1920 x 1200: scale 1200 / 576, the stage cut left and right by 106.67 pixels.
        {ZrFxMovieView::SCALE_NO_BORDER, 50, 5, true},
        {ZrFxMovieView::SCALE_NO_BORDER, 150, 50, false},
        {ZrFxMovieView::SCALE_NO_BORDER, 100, 205, true},
        {ZrFxMovieView::SCALE_NO_BORDER, 100, 210, false},
    };
    ZrFxMovieView* view = Open("Hits", xml, false, 1920, 1200);
    ASSERT_NE(view, nullptr);
    for (const auto& c : cases) {
        view->SetViewScaleMode(c.mode);
        EXPECT_EQ(view->HitTest(c.x, c.y), c.hit) << c.mode << " " << c.x << "," << c.y;
    }
}

// A turned node draws its subtree turned clockwise about its centre and is hit where it lies once turned.
TEST_F(ZrFxMovieTest, TurnedNodesDrawAndHitTurnedAboutTheirCentres)
{
    ZrFxMovieView* view = Open("Turn", R"(<movie width="400" height="300" fps="30">
      <style name="Fill" fill="#FF0000"/><style name="Tip" fill="#00FF00"/>
      <node name="Bar" kind="Panel" x="100" y="100" w="200" h="40" style="Fill">
        <node name="Tip" kind="Panel" x="0" y="0" w="20" h="40" style="Tip"/>
      </node>
    </movie>)",
                               false, 400, 300);
    ASSERT_NE(view, nullptr);
    const i32 bar = view->FindPath("Bar");
    ASSERT_GE(bar, 0);
    // Upright first: the bar's left end is hit, the space above its centre is not.
    EXPECT_TRUE(view->HitTest(110, 120));
    EXPECT_FALSE(view->HitTest(200, 40));
    view->SetNodeRotation(static_cast<u32>(bar), 90);
    view->Display();
    EXPECT_EQ(view->GetLastDrawList().ToLines(),
              "RECT 100 100 200 40 #FF0000FF rot=90\nRECT 100 100 20 40 #00FF00FF rot=90\n");
    // A quarter turn about (200, 120): the bar stands from y 20 to 220, its left end (the tip) on top.
    EXPECT_TRUE(view->HitTest(200, 40));
    EXPECT_FALSE(view->HitTest(110, 120));
    const ZrFxDrawItem& tip = view->GetLastDrawList().m_aItems[1];
    ZrFxCorner corners[ZR_FX_MAX_CORNERS];
    ASSERT_EQ(ZrFxTransformAndClip(tip, tip.m_fX, tip.m_fY, tip.m_fX + tip.m_fWidth, tip.m_fY + tip.m_fHeight, 0, 0, 1,
                                   1, -1e9f, -1e9f, 1e9f, 1e9f, corners),
              4u);
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_GE(corners[i].m_fX, 180 - 1e-3f);
        EXPECT_LE(corners[i].m_fX, 220 + 1e-3f);
        EXPECT_GE(corners[i].m_fY, 20 - 1e-3f);
        EXPECT_LE(corners[i].m_fY, 40 + 1e-3f);
    }
    // A whole turn, or a turn that is no number, draws upright.
    view->SetNodeRotation(static_cast<u32>(bar), 360);
    view->SetNodeRotation(static_cast<u32>(bar), NAN);
    view->Display();
    EXPECT_EQ(view->GetLastDrawList().ToLines(), "RECT 100 100 200 40 #FF0000FF\nRECT 100 100 20 40 #00FF00FF\n");
}

// A movie that did not change hands its last list over again; each change that shows builds it afresh.
TEST_F(ZrFxMovieTest, AnUnchangedMovieHandsOverItsLastListAndEveryChangeBuildsItAfresh)
{
    ZrFxMovieView* view = Open("Reuse", R"(<movie width="400" height="300" fps="30">
      <style name="Fill" fill="#FF0000"/>
      <node name="Box" kind="Panel" x="10" y="20" w="100" h="50" style="Fill"/>
    </movie>)",
                               false, 400, 300);
    ASSERT_NE(view, nullptr);
    const i32 box = view->FindPath("Box");
    ASSERT_GE(box, 0);
    const u32 node = static_cast<u32>(box);
    view->Advance(0);
    view->Display();
    const u32 first = view->GetDrawListBuilds();
    EXPECT_EQ(view->GetLastDrawList().ToLines(), "RECT 10 20 100 50 #FF0000FF\n");
    // Displays, advances and writes that change nothing build nothing.
    view->Display();
    view->Advance(0.5f);
    view->SetNodeVisible(node, true);
    view->Display();
    EXPECT_EQ(view->GetDrawListBuilds(), first);
    EXPECT_EQ(view->GetLastDrawList().ToLines(), "RECT 10 20 100 50 #FF0000FF\n");
    const f32 flat[16] = {2.0f / 8000.0f, 0, 0, 0, 0, -2.0f / 6000.0f, 0, 0, 0, 0, 1, 0, -1, 1, 0.5f, 1};
    ZrFxViewport wide;
    wide.m_iWidth = wide.m_iBufferWidth = 800;
    wide.m_iHeight = wide.m_iBufferHeight = 600;
    const struct
    {
        const char* m_pChange;
        std::function<void()> m_kApply;
        const char* m_pLines;
    } rows[] = {
        {"fill", [&] { view->SetNodeFill(node, true, 0x00FF00FF); }, "RECT 10 20 100 50 #00FF00FF\n"},
        {"hidden", [&] { view->SetNodeVisible(node, false); }, ""},
        {"shown", [&] { view->SetNodeVisible(node, true); }, "RECT 10 20 100 50 #00FF00FF\n"},
        {"turned", [&] { view->SetNodeRotation(node, 90); }, "RECT 10 20 100 50 #00FF00FF rot=90\n"},
        {"viewport", [&] { view->SetViewport(wide); }, "RECT 20 40 200 100 #00FF00FF rot=90\n"},
        {"3D view", [&] { view->SetView3D(flat); }, "RECT 10 20 100 50 #00FF00FF rot=90\n"},
    };
    u32 builds = first;
    for (const auto& row : rows) {
        row.m_kApply();
        view->Display();
        EXPECT_EQ(view->GetDrawListBuilds(), ++builds) << row.m_pChange;
        EXPECT_EQ(view->GetLastDrawList().ToLines(), row.m_pLines) << row.m_pChange;
        view->Display();
        EXPECT_EQ(view->GetDrawListBuilds(), builds) << row.m_pChange;
    }
    // The same 3D view again moves nothing.
    view->SetView3D(flat);
    view->Display();
    EXPECT_EQ(view->GetDrawListBuilds(), builds);
}

// A turned rectangle cut to an upright clip: its corners in order, the texture coordinates cut alike.
TEST(ZrFxTurnedQuadTest, TurnedRectanglesAreCutToTheClip)
{
    ZrFxDrawItem item;
    item.Rotate(45, 50, 50);
    const struct
    {
        f32 m_afClip[4];
        u32 m_uCorners;
    } cases[] = {
        {{-1e9f, -1e9f, 1e9f, 1e9f}, 4}, // a diamond, whole
        {{10, 10, 90, 90}, 8},           // its four points cut off
        {{60, 0, 100, 100}, 3},          // its right point: a triangle
        {{0, 0, 10, 10}, 0},             // outside it
    };
    for (const auto& c : cases) {
        ZrFxCorner corners[ZR_FX_MAX_CORNERS];
        const u32 count = ZrFxTransformAndClip(item, 20, 20, 80, 80, 0, 0, 1, 1, c.m_afClip[0], c.m_afClip[1],
                                               c.m_afClip[2], c.m_afClip[3], corners);
        EXPECT_EQ(count, c.m_uCorners) << c.m_afClip[0] << "," << c.m_afClip[1];
        for (u32 i = 0; i < count; ++i) {
            EXPECT_GE(corners[i].m_fX, c.m_afClip[0] - 1e-3f);
            EXPECT_LE(corners[i].m_fX, c.m_afClip[2] + 1e-3f);
            // The texture coordinates follow the rectangle: the point turned back lies at 20 + 60 (u, v).
            const f32 dx = corners[i].m_fX - 50, dy = corners[i].m_fY - 50;
            const f32 back = 0.70710678f;
            EXPECT_NEAR(50 + back * (dx + dy), 20 + 60 * corners[i].m_fU, 1e-2f);
            EXPECT_NEAR(50 + back * (dy - dx), 20 + 60 * corners[i].m_fV, 1e-2f);
        }
    }
}

// A movie on a plane of the scene: its draw list stays in stage pixels with the stage-to-clip transform beside it,
// and a screen point goes back through view × projection onto the plane z = 0 (twips).
TEST_F(ZrFxMovieTest, ThreeDViewsDrawAndHitThroughTheirProjection)
{
    ZrFxMovieView* view = Open("Plane", R"(<movie width="400" height="300" fps="30">
      <style name="Fill" fill="#FF0000"/>
      <node name="Corner" kind="Panel" x="0" y="0" w="100" h="100" style="Fill"/>
    </movie>)",
                               false, 800, 600);
    ASSERT_NE(view, nullptr);
    // The stage's 8000 x 6000 twips straight onto the whole viewport, depth 0.5 on the plane.
    const f32 flat[16] = {2.0f / 8000.0f, 0, 0, 0, 0, -2.0f / 6000.0f, 0, 0, 0, 0, 1, 0, -1, 1, 0.5f, 1};
    const f32 identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    view->SetView3D(flat);
    view->SetPerspective3D(identity);
    ASSERT_TRUE(view->Is3D());
    f32 x = 0, y = 0;
    ASSERT_TRUE(view->UnprojectToStage(200.0f, 150.0f, x, y));
    EXPECT_NEAR(x, 100.0f, 1e-3);
    EXPECT_NEAR(y, 75.0f, 1e-3);
    EXPECT_TRUE(view->HitTest(190.0f, 190.0f));
    EXPECT_FALSE(view->HitTest(210.0f, 150.0f));
    view->Display();
    const ZrFxDrawList& list = view->GetLastDrawList();
    EXPECT_TRUE(list.m_b3D);
    EXPECT_FALSE(list.m_bDepthTest);
    EXPECT_EQ(list.ToLines(), "RECT 0 0 100 100 #FF0000FF\n");
    f32 px = 0, py = 0, depth = 0, w = 0;
    ASSERT_TRUE(list.Project(100.0f, 75.0f, 800.0f, 600.0f, px, py, depth, w));
    EXPECT_NEAR(px, 200.0f, 1e-3);
    EXPECT_NEAR(py, 150.0f, 1e-3);
    EXPECT_NEAR(depth, 0.5f, 1e-6);
    EXPECT_NEAR(w, 1.0f, 1e-6);
    // The viewport's option 0x10 asks for the depth test.
    ZrFxViewport viewport;
    view->GetViewport(viewport);
    viewport.m_uFlags |= ZrFxViewport::FLAG_16;
    view->SetViewport(viewport);
    view->Display();
    EXPECT_TRUE(view->GetLastDrawList().m_bDepthTest);

    // Seen by a camera: the plane 10 units (twips / 100) in front, perspective with w = z.
    const f32 place[16] = {0.01f, 0, 0, 0, 0, -0.01f, 0, 0, 0, 0, 1, 0, -40, 30, 10, 1};
    const f32 perspective[16] = {0.25f, 0, 0, 0, 0, 1.0f / 3.0f, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0};
    view->SetView3D(place);
    view->SetPerspective3D(perspective);
    // Stage (100, 75), twips (2000, 1500): camera (-20, 15, 10), clip (-5, 5, 9, 10), ndc (-0.5, 0.5).
    px = 200.0f;
    py = 150.0f;
    ASSERT_TRUE(view->UnprojectToStage(px, py, x, y));
    EXPECT_NEAR(x, 100.0f, 0.05);
    EXPECT_NEAR(y, 75.0f, 0.05);
    // A singular pair is no hit.
    const f32 zero[16] = {};
    view->SetPerspective3D(zero);
    EXPECT_FALSE(view->UnprojectToStage(px, py, x, y));
    EXPECT_FALSE(view->HitTest(10.0f, 10.0f));
    // Behind the eye (w not above 0) a corner projects nowhere.
    ZrFxDrawList behind;
    behind.m_b3D = true;
    behind.m_afToClip[15] = -1.0f;
    EXPECT_FALSE(behind.Project(0.0f, 0.0f, 800.0f, 600.0f, px, py, depth, w));
}

TEST_F(ZrFxMovieTest, AspectViewportFindsOneNodeForClickAndHitTest)
{
    ZrFxMovieView* view = Open("Aspect", R"(<movie width="800" height="450" fps="30">
      <style name="Fill" fill="#00FF00"/>
      <node name="Target" kind="Button" x="200" y="100" w="100" h="50" style="Fill"/>
      <node name="Other" kind="Button" x="310" y="100" w="100" h="50" style="Fill"/>
    </movie>)");
    // Pixels (100, 0, 800, 450) at aspect 1.25, as the game's movie hands them: record units times 1.25.
    ZrFxViewport viewport;
    viewport.m_iBufferWidth = 1600;
    viewport.m_iBufferHeight = 900;
    viewport.m_iLeft = 125;
    viewport.m_iWidth = 1000;
    viewport.m_iHeight = 450;
    viewport.m_fAspectRatio = 0.8f;
    view->SetViewport(viewport);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    EXPECT_TRUE(Call(view, "ZrWidgetComLstn", {N(1), N(516), ZrFxValue::Bool(true)}));
    EXPECT_TRUE(Call(view, "ZrWidgetComLstn", {N(2), N(516), ZrFxValue::Bool(true)}));
    driver.TakeCalls();
    // Screen pixel (395, 125) lies 5 pixels inside Target's right edge: 295 pixels into the viewport.
    f32 x = 295 * 1.25f, y = 125;
    EXPECT_TRUE(view->HitTest(x, y));
    ZrFxEvent event;
    event.m_fX = x;
    event.m_fY = y;
    for (u32 type : {ZrFxEvent::MOUSE_MOVE, ZrFxEvent::MOUSE_DOWN, ZrFxEvent::MOUSE_UP}) {
        event.m_uType = type;
        view->HandleEvent(event);
    }
    EXPECT_EQ(driver.TakeCalls(), (std::vector<std::string>{"2 [1, 516, 0]"}));
    std::string lines = driver.DrawList();
    EXPECT_NE(lines.find("RECT 300 100 100 50 #00FF00FF"), std::string::npos) << lines;
}

// A person pressing an icon button presses the button, its made icon being part of it; on a plane of the scene the
// press lands where the plane's projection puts it, as the hit test finds it (the flat stage mapping would put this
// pixel 50 units right of the button).
TEST_F(ZrFxMovieTest, APressOnAnIconButtonsIconClicksTheButtonFlatAndOnAPlane)
{
    const char* const xml = R"(<movie width="400" height="300" fps="30">
      <style name="Fill" fill="#00FF00"/>
      <image name="Whole" w="100" h="100"/>
      <template name="GoIcon" kind="MultiIcon" image="Whole"/>
      <node name="Go" kind="IconButton" x="200" y="150" w="100" h="100" style="Fill"/>
    </movie>)";
    // The plane 10 units before a camera with w = z; stage (250, 200) is twips (5000, 4000), camera (30, -10, 10),
    // clip (7.5, -3.33, 9, 10): pixel (700, 400) of 800 x 600.
    const f32 place[16] = {0.01f, 0, 0, 0, 0, -0.01f, 0, 0, 0, 0, 1, 0, -20, 30, 10, 1};
    const f32 perspective[16] = {0.25f, 0, 0, 0, 0, 1.0f / 3.0f, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0};
    const struct
    {
        bool m_bPlane;
        f32 m_fX, m_fY;
    } cases[] = {{false, 500.0f, 400.0f}, {true, 700.0f, 400.0f}};
    u32 index = 0;
    for (const auto& c : cases) {
        ZrFxMovieView* view = Open("IconPress" + std::to_string(index++), xml, false, 800, 600);
        ASSERT_NE(view, nullptr);
        if (c.m_bPlane) {
            view->SetView3D(place);
            view->SetPerspective3D(perspective);
            f32 sx = 0, sy = 0;
            ASSERT_TRUE(view->UnprojectToStage(c.m_fX, c.m_fY, sx, sy));
            EXPECT_NEAR(sx, 250.0f, 0.05f);
            EXPECT_NEAR(sy, 200.0f, 0.05f);
        }
        ZrFxTestDriver driver(view);
        view->Advance(0.0f);
        ZrFxNodeInfo go;
        ASSERT_TRUE(driver.Node("Go", go));
        EXPECT_TRUE(Call(view, "ZrWidgetComMeth", {N(go.m_uGuiId), N(768), S("GoImage"), S("GoIcon")}));
        ZrFxNodeInfo icon;
        ASSERT_TRUE(driver.Node("Go.GoImage", icon)) << "the button made its icon";
        for (u32 code : {514u, 516u})
            EXPECT_TRUE(Call(view, "ZrWidgetComLstn", {N(go.m_uGuiId), N(code), ZrFxValue::Bool(true)}));
        driver.TakeCalls();
        EXPECT_TRUE(view->HitTest(c.m_fX, c.m_fY)) << c.m_bPlane;
        ZrFxEvent event;
        event.m_fX = c.m_fX;
        event.m_fY = c.m_fY;
        for (u32 type : {ZrFxEvent::MOUSE_MOVE, ZrFxEvent::MOUSE_DOWN, ZrFxEvent::MOUSE_UP}) {
            event.m_uType = type;
            view->HandleEvent(event);
        }
        const std::string id = std::to_string(go.m_uGuiId);
        EXPECT_EQ(driver.TakeCalls(), (std::vector<std::string>{"2 [" + id + ", 514, 0]", "2 [" + id + ", 516, 0]"}))
            << (c.m_bPlane ? "on the plane" : "flat");
    }
}

//-----------------------------------------------------------------------------
// focus
//-----------------------------------------------------------------------------

TEST_F(ZrFxMovieTest, ArrowsAndTabMoveFocus)
{
    std::string xml = R"(<movie width="800" height="600" fps="30"><style name="F" fill="#FFFFFF"/>)";
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            xml += "<node name=\"B" + std::to_string(row) + std::to_string(col) + "\" kind=\"Button\" x=\"" +
                   std::to_string(100 + col * 200) + "\" y=\"" + std::to_string(100 + row * 150) +
                   "\" w=\"100\" h=\"50\" style=\"F\"/>";
    xml += "</movie>";
    ZrFxMovieView* view = Open("Grid", xml);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    for (int id = 1; id <= 9; ++id)
        for (u32 code : {2u, 3u})
            Call(view, "ZrWidgetComLstn", {N(id), N(code), ZrFxValue::Bool(true)});
    const struct
    {
        const char* from;
        u32 key;
        u8 special;
        const char* to;
    } cases[] = {
        {"B11", 37, 0, "B10"}, {"B11", 38, 0, "B01"}, {"B11", 39, 0, "B12"}, {"B11", 40, 0, "B21"},
        {"B12", 39, 0, "B12"}, {"B02", 38, 0, "B02"}, {"B11", 9, 0, "B12"}, {"B22", 9, 0, "B00"},
        {"B10", 9, ZrFxEvent::SPECIAL_SHIFT, "B02"}, {"B00", 39, 0, "B01"},
    };
    auto idOf = [&](const char* path) {
        ZrFxNodeInfo info;
        driver.Node(path, info);
        return info.m_uGuiId;
    };
    for (const auto& c : cases) {
        Call(view, "ZrWidgetComPrpS", {N(idOf(c.from)), N(1), ZrFxValue::Bool(true)});
        driver.TakeCalls();
        bool moved = driver.Key(c.key, c.special);
        ZrFxNodeInfo info;
        driver.Node(c.to, info);
        EXPECT_TRUE(info.m_bFocused) << c.from << " key " << c.key;
        EXPECT_EQ(moved, std::string(c.from) != c.to);
        if (moved) {
            std::vector<std::string> expected = {"2 [" + std::to_string(idOf(c.from)) + ", 3]",
                                                 "2 [" + std::to_string(idOf(c.to)) + ", 2]"};
            EXPECT_EQ(driver.TakeCalls(), expected) << c.from << " key " << c.key;
        } else {
            EXPECT_TRUE(driver.TakeCalls().empty());
        }
    }
    // Disabled nodes are passed over (none is left to the right); Enter activates the focused node.
    Call(view, "ZrWidgetComPrpS", {N(idOf("B11")), N(1), ZrFxValue::Bool(true)});
    for (const char* right : {"B02", "B12", "B22"})
        Call(view, "ZrWidgetComPrpS", {N(idOf(right)), N(0), ZrFxValue::Bool(true)});
    Call(view, "ZrWidgetComLstn", {N(idOf("B11")), N(516), ZrFxValue::Bool(true)});
    driver.TakeCalls();
    EXPECT_FALSE(driver.Key(39));
    EXPECT_TRUE(driver.Key(13));
    EXPECT_EQ(driver.TakeCalls(), (std::vector<std::string>{"2 [5, 516, 0]"}));
}

//-----------------------------------------------------------------------------
// variables
//-----------------------------------------------------------------------------

TEST_F(ZrFxMovieTest, VariablesAndFrames)
{
    ZrFxMovieView* view = Open("Vars", R"(<movie width="100" height="100" fps="10" frames="8">
      <label frame="5" name="middle"/></movie>)");
    EXPECT_TRUE(view->SetVariable("_root.EnViewportWidth", N(640), ZrFxMovieView::SET_STRING));
    ZrFxValue value;
    EXPECT_TRUE(view->GetVariable(&value, "_root.EnViewportWidth"));
    EXPECT_EQ(value, S("640"));
    EXPECT_TRUE(view->SetVariable("_root.Count", N(3)));
    EXPECT_TRUE(view->GetVariable(&value, "_root.Count"));
    EXPECT_EQ(value, N(3));
    EXPECT_FALSE(view->GetVariable(&value, "_root.None"));
    EXPECT_TRUE(value.IsUndefined());
    EXPECT_FALSE(view->SetVariable("_root._alpha", S("half")));
    EXPECT_TRUE(view->GotoLabeledFrame("middle"));
    EXPECT_EQ(view->GetCurrentFrame(), 4u);
    EXPECT_FALSE(view->GotoLabeledFrame("none"));
    view->SetPlayState(ZrFxMovieView::PLAY_STOPPED);
    view->Advance(0.0f);
    view->Advance(1.0f);
    EXPECT_EQ(view->GetCurrentFrame(), 4u);
    view->SetPlayState(ZrFxMovieView::PLAY_PLAYING);
    view->Advance(0.1f);
    EXPECT_EQ(view->GetCurrentFrame(), 5u);
    view->GotoFrame(0);
    EXPECT_EQ(view->GetCurrentFrame(), 0u);
    ZrFxValue array;
    view->CreateArray(&array);
    EXPECT_TRUE(view->SetArraySize(array, 2));
    EXPECT_TRUE(view->SetElement(array, 1, S("b")));
    EXPECT_FALSE(view->SetElement(array, 2, S("c")));
    EXPECT_TRUE(view->GetElement(array, 1, &value));
    EXPECT_EQ(value, S("b"));
}

TEST_F(ZrFxMovieTest, KeysMoveNodesLinearly)
{
    ZrFxMovieView* view = Open("Keys", R"(<movie width="100" height="100" fps="10">
      <node name="Slide" kind="Widget" frames="5" loop="false">
        <key frame="1" x="0" y="0" alpha="0"/><key frame="5" x="40" y="20" alpha="100"/>
      </node></movie>)");
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    for (int i = 0; i < 2; ++i)
        view->Advance(0.1f);
    ZrFxNodeInfo info;
    driver.Node("Slide", info);
    EXPECT_EQ(info.m_uFrame, 3u);
    EXPECT_FLOAT_EQ(info.m_fX, 20.0f);
    EXPECT_FLOAT_EQ(info.m_fY, 10.0f);
}

// A node whose keys follow the movie's timeline moves with the movie's frames and labels, not its own.
TEST_F(ZrFxMovieTest, KeysOnTheMovieFollowItsFramesAndLabels)
{
    ZrFxMovieView* view = Open("MovieKeys", R"(<movie width="100" height="100" fps="10" frames="10">
      <label frame="1" name="in"/><label frame="6" name="out"/>
      <node name="List" kind="Widget" x="4" y="8" keysOnMovie="true">
        <key frame="1" x="100" y="8"/><key frame="5" x="4" y="8"/><key frame="6" x="4" y="8"/>
        <key frame="10" x="100" y="8"/>
      </node></movie>)");
    ASSERT_NE(view, nullptr);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    ZrFxNodeInfo info;
    driver.Node("List", info);
    EXPECT_FLOAT_EQ(info.m_fX, 100.0f) << "out at the first frame";
    const struct
    {
        const char* m_pLabel;
        u32 m_uSteps;
        f32 m_fX;
    } rows[] = {{"in", 2, 52.0f}, {"in", 4, 4.0f}, {"out", 2, 52.0f}, {"out", 4, 100.0f}};
    for (const auto& row : rows) {
        ASSERT_TRUE(view->GotoLabeledFrame(row.m_pLabel, 0));
        view->SetPlayState(ZrFxMovieView::PLAY_PLAYING);
        for (u32 i = 0; i < row.m_uSteps; ++i)
            view->Advance(0.1f);
        driver.Node("List", info);
        EXPECT_FLOAT_EQ(info.m_fX, row.m_fX) << row.m_pLabel << " " << row.m_uSteps;
        EXPECT_FLOAT_EQ(info.m_fY, 8.0f);
    }
}

TEST_F(ZrFxMovieTest, ScriptedNodesSendAnyCall)
{
    ZrFxMovieView* view = Open("Scripted", R"(<movie width="100" height="100" fps="10">
      <node name="Host" kind="Widget"/>
      <node name="Script" kind="Scripted" frames="3">
        <send frame="1" call="0"><arg self="1"/><arg number="0"/><arg string="Host"/></send>
        <send frame="2" call="4"><arg bool="true"/></send>
      </node></movie>)");
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    view->Advance(0.1f);
    EXPECT_EQ(driver.TakeCalls(),
              (std::vector<std::string>{"0 [1, 0, \"Host\", \"\"]", "0 [2, 0, \"Host\"]", "4 [true]"}));
    EXPECT_TRUE(Call(view, "ZrWidgetComMeth", {N(2), N(7), S("a")}));
    ZrFxNodeInfo info;
    driver.Node("Script", info);
    EXPECT_EQ(info.m_aMethods, (std::vector<std::string>{"7 [\"a\"]"}));
}

//-----------------------------------------------------------------------------
// drawing
//-----------------------------------------------------------------------------

struct ZrFxInk
{
    i32 m_iLeft, m_iRight, m_iAscender, m_iDescender;
};

// The ink of a text by FreeType alone: hinted advances in whole pixels, kerning, bitmap extents.
ZrFxInk MeasureInk(const std::string& font, u32 pixels, const std::u32string& text)
{
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face;
    std::string bytes = ReadFile(font);
    FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()), static_cast<FT_Long>(bytes.size()), 0,
                       &face);
    FT_Set_Pixel_Sizes(face, 0, pixels);
    ZrFxInk ink{INT_MAX, INT_MIN, static_cast<i32>(face->size->metrics.ascender / 64),
                static_cast<i32>(face->size->metrics.descender / 64)};
    i32 pen = 0;
    FT_UInt previous = 0;
    for (char32_t c : text) {
        FT_UInt index = FT_Get_Char_Index(face, c);
        if (previous) {
            FT_Vector delta;
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &delta);
            pen += static_cast<i32>((delta.x + 32) >> 6);
        }
        FT_Load_Glyph(face, index, FT_LOAD_DEFAULT);
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
        if (face->glyph->bitmap.width) {
            ink.m_iLeft = std::min(ink.m_iLeft, pen + face->glyph->bitmap_left);
            ink.m_iRight = std::max(ink.m_iRight, pen + face->glyph->bitmap_left +
                                                      static_cast<i32>(face->glyph->bitmap.width));
        }
        pen += static_cast<i32>((face->glyph->advance.x + 32) >> 6);
        previous = index;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ink;
}

const char* const SCREEN = R"(<movie width="640" height="360" fps="30">
  <style name="Panel" fill="#336699"/>
  <style name="Body" text="#FFFFFFFF" size="16"/>
  <image name="Logo" w="64" h="64" src="ClubLogo"/>
  <node name="Panel" kind="Panel" x="10" y="20" w="200" h="100" style="Panel">
    <node name="Caption" kind="Text" x="10" y="10" w="180" h="40" style="Body" text="New game"/>
  </node>
  <node name="Badge" kind="Image" x="300" y="20" w="64" h="64" image="Logo"/>
</movie>)";

TEST_F(ZrFxMovieTest, DisplayDrawsRectanglesImagesAndText)
{
    ZrFxMovieView* view = Open("Screen", SCREEN);
    ASSERT_NE(view, nullptr);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    std::string lines = driver.DrawList();
    ZrFxInk ink = MeasureInk(FontPath("DejaVuSans.ttf"), 16, U"New game");
    // Left aligned at the caption's left (20), centred in its 40 pixels below y 30.
    i32 baseline = 30 + static_cast<i32>(std::floor((40 - (ink.m_iAscender - ink.m_iDescender)) / 2.0 + ink.m_iAscender));
    char text[128];
    std::snprintf(text, sizeof text, "TEXT \"New game\" 20 %d 16px ink=%d..%d\n", baseline, 20 + ink.m_iLeft,
                  20 + ink.m_iRight);
    EXPECT_EQ(lines, std::string("RECT 10 20 200 100 #336699FF\n") + text + "IMAGE Logo 300 20 64 64\n");
    // The renderer got the list, and the atlas it holds has ink.
    EXPECT_EQ(m_pRenderer->m_strLastLines, lines);
    ASSERT_EQ(m_pRenderer->m_aTextures.size(), 1u);
    const ZrFxTestTexture* atlas = m_pRenderer->m_aTextures[0];
    u32 inked = 0;
    for (u8 p : atlas->m_aPixels)
        inked += p > 128;
    EXPECT_GT(inked, 50u);
    // The same list again uploads nothing new.
    driver.DrawList();
    EXPECT_EQ(atlas->m_uUploads, 1u);
    // The glyph quads sit inside the ink span.
    const ZrFxDrawList& list = view->GetLastDrawList();
    for (const ZrFxGlyphQuad& quad : list.m_aGlyphs) {
        EXPECT_GE(quad.m_fX, 20 + ink.m_iLeft - 1);
        EXPECT_LE(quad.m_fX + quad.m_fWidth, 20 + ink.m_iRight + 1);
    }
}

// The list every consumer draws: vertices, 16-bit indices and commands. Shapes sample the atlas's white texels, so a
// panel and the text on it share one command although the text has its own clip; an image has a command of its
// own, and a shape after it a new one. Clipped glyphs are cut in the vertices, texture coordinates alike.
TEST_F(ZrFxMovieTest, TheDrawListIsVerticesIndicesAndMergedCommands)
{
    ZrFxMovieView* view = Open("Merged", R"(<movie width="640" height="360" fps="30">
  <style name="Panel" fill="#336699"/>
  <style name="Body" text="#FFFFFFFF" size="16"/>
  <image name="Logo" w="64" h="64" src="ClubLogo"/>
  <node name="Panel" kind="Panel" x="10" y="20" w="200" h="100" style="Panel">
    <node name="Caption" kind="Text" x="10" y="10" w="180" h="40" style="Body" text="New game"/>
    <node name="Cut" kind="Text" x="10" y="60" w="30" h="30" style="Body" text="Wanderers"/>
  </node>
  <node name="Badge" kind="Image" x="300" y="20" w="64" h="64" image="Logo"/>
  <node name="After" kind="Panel" x="400" y="20" w="20" h="20" style="Panel"/>
</movie>)");
    ASSERT_NE(view, nullptr);
    auto logo = ZrFxPtr<ZrFxTestTexture>::Adopt(new ZrFxTestTexture(64, 64));
    ASSERT_TRUE(view->SetImage("Logo", logo.Get()));
    view->Advance(0.0f);
    view->Display();
    const ZrFxDrawList& list = view->GetLastDrawList();
    ASSERT_EQ(list.m_aCommands.size(), 3u);
    const ZrFxTexture* atlas = m_pRenderer->m_aTextures.at(0);
    const ZrFxDrawCommand& first = list.m_aCommands[0];
    EXPECT_EQ(first.m_pTexture, atlas);
    EXPECT_FALSE(first.m_bImage);
    // "New game" whole (7 inked glyphs), of "Wanderers" only what its 30 pixels show.
    EXPECT_LT(first.m_uGlyphs, list.m_aGlyphs.size());
    EXPECT_GE(first.m_uGlyphs, 8u);
    EXPECT_EQ(first.m_uShapes, first.m_uGlyphs + 1);
    EXPECT_EQ(list.m_aCommands[1].m_pTexture, logo.Get());
    EXPECT_TRUE(list.m_aCommands[1].m_bImage);
    EXPECT_EQ(list.m_aCommands[1].m_uShapes, 1u);
    EXPECT_EQ(list.m_aCommands[2].m_pTexture, atlas);
    EXPECT_EQ(list.m_aCommands[2].m_uShapes, 1u);
    u32 vertices = 0, indices = 0;
    for (const ZrFxDrawCommand& command : list.m_aCommands) {
        EXPECT_EQ(command.m_uFirstVertex, vertices);
        EXPECT_EQ(command.m_uFirstIndex, indices);
        EXPECT_EQ(command.m_uIndexCount, 6 * command.m_uShapes) << "upright quads only";
        for (u32 i = 0; i < command.m_uIndexCount; ++i)
            EXPECT_LT(list.m_aIndices[command.m_uFirstIndex + i], command.m_uVertexCount);
        vertices += command.m_uVertexCount;
        indices += command.m_uIndexCount;
    }
    EXPECT_EQ(vertices, list.m_aVertices.size());
    EXPECT_EQ(indices, list.m_aIndices.size());
    // The panel: its corners and the white texels' coordinates.
    const ZrFxVertex& corner = list.m_aVertices[0];
    EXPECT_EQ(corner.m_fX, 10.0f);
    EXPECT_EQ(corner.m_fY, 20.0f);
    EXPECT_EQ(corner.m_uColor, 0x336699FFu);
    EXPECT_EQ(corner.m_fU, ZrFxTextEngine::WHITE_U);
    EXPECT_EQ(corner.m_fV, ZrFxTextEngine::WHITE_V);
    EXPECT_EQ(list.m_aVertices[2].m_fX, 210.0f);
    EXPECT_EQ(list.m_aVertices[2].m_fY, 120.0f);
    // Every texel a linear filter reads around the white coordinates is full coverage.
    const ZrFxTestTexture* pixels = m_pRenderer->m_aTextures[0];
    for (u32 y = 0; y < ZrFxTextEngine::WHITE_SIZE; ++y)
        for (u32 x = 0; x < ZrFxTextEngine::WHITE_SIZE; ++x)
            EXPECT_EQ(pixels->m_aPixels[y * ZrFxTextEngine::ATLAS_SIZE + x], 255) << x << "," << y;
    // The cut run's glyphs end at its clip (x 20 + 30), their atlas coordinates cut alike.
    f32 right = 0;
    for (u32 v = 4; v < first.m_uVertexCount; ++v)
        if (list.m_aVertices[v].m_fY > 80)
            right = std::max(right, list.m_aVertices[v].m_fX);
    EXPECT_EQ(right, 50.0f);
}

// A steady frame's text run hands the same text to the list as the frame before (no copy); a changed text is a new
// one. A glyph added to the atlas sends only its rectangle to the atlas's texture.
TEST_F(ZrFxMovieTest, ATextRunSharesItsTextAndANewGlyphUploadsOnlyItsRectangle)
{
    ZrFxMovieView* view = Open("Screen", SCREEN);
    ASSERT_NE(view, nullptr);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    driver.DrawList();
    auto text = [&]() -> const ZrFxDrawItem& {
        for (const ZrFxDrawItem& item : view->GetLastDrawList().m_aItems)
            if (item.m_eKind == ZrFxDrawItem::KIND_TEXT)
                return item;
        static const ZrFxDrawItem s_kNone;
        return s_kNone;
    };
    const std::string* shared = text().m_spText.get();
    ASSERT_NE(shared, nullptr);
    driver.DrawList();
    EXPECT_EQ(text().m_spText.get(), shared) << "the same text, not a copy";
    const ZrFxTestTexture* atlas = m_pRenderer->m_aTextures.at(0);
    EXPECT_EQ(atlas->m_uUploads, 1u);
    EXPECT_TRUE(atlas->m_aParts.empty());

    const i32 caption = view->FindPath("Panel.Caption");
    ASSERT_GE(caption, 0);
    view->SetNodeText(static_cast<u32>(caption), "New gameQ");
    driver.DrawList();
    EXPECT_EQ(text().GetText(), "New gameQ");
    EXPECT_NE(text().m_spText.get(), shared);
    ASSERT_EQ(atlas->m_aParts.size(), 1u) << "only the new glyph's part";
    const ZrFxTestTexture::Part& part = atlas->m_aParts[0];
    EXPECT_GT(part.m_uX1, part.m_uX0);
    EXPECT_LE(part.m_uX1 - part.m_uX0, 20u);
    EXPECT_LE(part.m_uY1 - part.m_uY0, 24u);
    EXPECT_EQ(atlas->m_uUploads, 2u);
    // The part holds the glyph's ink and the texture now holds the engine's atlas whole.
    u32 inked = 0;
    for (u32 y = part.m_uY0; y < part.m_uY1; ++y)
        for (u32 x = part.m_uX0; x < part.m_uX1; ++x)
            inked += atlas->m_aPixels[y * ZrFxTextEngine::ATLAS_SIZE + x] > 128;
    EXPECT_GT(inked, 5u);

    // A wrapped text keeps its lines while nothing changes, and lays them out again when its text does.
    view->SetNodeTextLayout(static_cast<u32>(caption), 0, 0, true);
    view->SetNodeText(static_cast<u32>(caption), "New game today");
    const std::string lines = driver.DrawList();
    EXPECT_NE(lines.find("TEXT \"New game today\""), std::string::npos) << lines;
    const std::string* wrapped = text().m_spText.get();
    EXPECT_EQ(driver.DrawList(), lines);
    EXPECT_EQ(text().m_spText.get(), wrapped);
    view->SetNodeText(static_cast<u32>(caption), "Old game today");
    EXPECT_NE(driver.DrawList().find("TEXT \"Old game today\""), std::string::npos);
}

// A centred text that fits stands in its box's middle; one wider than its box starts at the box's left, cut at its end
// only (centred, it lost both ends: "3reberg Albic").
TEST_F(ZrFxMovieTest, ACentredTextWiderThanItsBoxStartsAtTheBoxsLeft)
{
    ZrFxMovieView* view = Open("Narrow", R"(<movie width="640" height="360" fps="30">
  <style name="Centred" text="#FFFFFFFF" size="16" align="center"/>
  <node name="Fits" kind="Text" x="100" y="10" w="300" h="40" style="Centred" text="Amiara"/>
  <node name="Wide" kind="Text" x="100" y="60" w="60" h="40" style="Centred" text="Ameberg Albion Wanderers"/>
</movie>)");
    ASSERT_NE(view, nullptr);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    driver.DrawList();
    const ZrFxDrawList& list = view->GetLastDrawList();
    f32 fitsLeft = 1e9f, wideLeft = 1e9f;
    for (const ZrFxGlyphQuad& quad : list.m_aGlyphs)
        (quad.m_fY < 50 ? fitsLeft : wideLeft) = std::min(quad.m_fY < 50 ? fitsLeft : wideLeft, quad.m_fX);
    const ZrFxInk ink = MeasureInk(FontPath("DejaVuSans.ttf"), 16, U"Amiara");
    EXPECT_NEAR(fitsLeft, 100 + (300 - (ink.m_iRight - ink.m_iLeft)) / 2.0f, 3.0f) << "centred";
    EXPECT_GE(wideLeft, 100.0f - 1) << "the wide text's beginning is not cut";
    EXPECT_LT(wideLeft, 104.0f);
}

// A style with a fitting size ("fit") shrinks a text wider than its box, a pixel at a time, until it fits or reaches
// that size: a long club name then shows whole (it was cut in its button); a text that fits keeps the style's size,
// and one still too wide at the fitting size stays at it.
TEST_F(ZrFxMovieTest, AStyleWithAFittingSizeShrinksATextUntilItFitsItsBox)
{
    ZrFxMovieView* view = Open("Fitting", R"(<movie width="640" height="360" fps="30">
  <style name="Club" text="#FFFFFFFF" size="16" fit="12" align="center"/>
  <node name="Short" kind="Text" x="10" y="10" w="300" h="30" style="Club" text="Amiara"/>
  <node name="Long" kind="Text" x="10" y="60" w="140" h="30" style="Club" text="Campoverde Pioneers"/>
  <node name="Longest" kind="Text" x="10" y="110" w="40" h="30" style="Club" text="Campoverde Pioneers"/>
</movie>)");
    ASSERT_NE(view, nullptr);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    driver.DrawList();
    std::vector<u32> sizes;
    std::vector<f32> widths;
    for (const ZrFxDrawItem& item : view->GetLastDrawList().m_aItems)
        if (item.m_eKind == ZrFxDrawItem::KIND_TEXT) {
            sizes.push_back(item.m_uPixelSize);
            widths.push_back(item.m_fWidth);
        }
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[0], 16u) << "a text that fits keeps its size";
    EXPECT_LT(sizes[1], 16u);
    EXPECT_GE(sizes[1], 12u);
    EXPECT_LE(widths[1], 140.0f) << "the long name fits its box";
    EXPECT_EQ(sizes[2], 12u) << "no smaller than the fitting size";
}

// A style's indent keeps a one-line text that many stage pixels off its box's ends (a drop-down's choice stood against
// its left border): a left-aligned text starts, and a right-aligned one ends, the indent further in, and its clip
// leaves the indent free; a movie drawn at twice its stage indents twice as far.
TEST_F(ZrFxMovieTest, AStylesIndentKeepsItsTextOffTheBoxsEnds)
{
    ZrFxMovieView* view = Open("Indented", R"(<movie width="320" height="180" fps="30">
  <style name="Flush" text="#FFFFFFFF" size="16" align="left"/>
  <style name="Inset" text="#FFFFFFFF" size="16" align="left" indent="8"/>
  <style name="InsetRight" text="#FFFFFFFF" size="16" align="right" indent="8"/>
  <style name="FlushRight" text="#FFFFFFFF" size="16" align="right"/>
  <node name="A" kind="Text" x="10" y="10" w="200" h="30" style="Flush" text="Amiara"/>
  <node name="B" kind="Text" x="10" y="50" w="200" h="30" style="Inset" text="Amiara"/>
  <node name="C" kind="Text" x="10" y="90" w="200" h="30" style="FlushRight" text="Amiara"/>
  <node name="D" kind="Text" x="10" y="130" w="200" h="30" style="InsetRight" text="Amiara"/>
</movie>)");
    ASSERT_NE(view, nullptr);
    for (const f32 scale : {1.0f, 2.0f}) {
        ZrFxViewport viewport;
        view->GetViewport(viewport);
        viewport.m_iBufferWidth = viewport.m_iWidth = static_cast<i32>(320 * scale);
        viewport.m_iBufferHeight = viewport.m_iHeight = static_cast<i32>(180 * scale);
        view->SetViewport(viewport);
        ZrFxTestDriver driver(view);
        view->Advance(0.0f);
        driver.DrawList();
        const ZrFxDrawList& list = view->GetLastDrawList();
        // Each row's leftmost and rightmost glyph edges and its clip's left end, by the row's top.
        f32 left[4] = {1e9f, 1e9f, 1e9f, 1e9f}, right[4] = {-1e9f, -1e9f, -1e9f, -1e9f}, clip[4] = {0, 0, 0, 0};
        for (const ZrFxGlyphQuad& quad : list.m_aGlyphs) {
            const int row = std::clamp(static_cast<int>(quad.m_fY / scale - 10) / 40, 0, 3);
            left[row] = std::min(left[row], quad.m_fX);
            right[row] = std::max(right[row], quad.m_fX + quad.m_fWidth);
        }
        for (const ZrFxDrawItem& item : list.m_aItems)
            if (item.m_eKind == ZrFxDrawItem::KIND_CLIP_PUSH)
                clip[std::clamp(static_cast<int>(item.m_fY / scale - 10) / 40, 0, 3)] = item.m_fX;
        EXPECT_NEAR(left[1] - left[0], 8 * scale, 1.0f) << "scale " << scale;
        EXPECT_NEAR(right[2] - right[3], 8 * scale, 1.0f) << "scale " << scale;
        EXPECT_NEAR(clip[1] - clip[0], 8 * scale, 0.01f) << "scale " << scale;
    }
}

// A movie drawn larger than its stage puts rows at fractions of a pixel (22 stage pixels are 27.5 at 1.25): every
// glyph still stands on a whole pixel row and column, or a one-pixel hyphen samples its atlas row's edge and is lost
// on every other row ("1 2" read as twelve).
TEST_F(ZrFxMovieTest, GlyphsStandOnWholePixelsOnEveryRowOfAScaledMovie)
{
    std::string movie = R"(<movie width="1024" height="576" fps="30">
  <style name="Score" text="#FFFFFFFF" size="14" align="center"/>)";
    for (int row = 0; row < 8; ++row)
        movie += "<node name=\"Row" + std::to_string(row) + "\" kind=\"Text\" x=\"100\" y=\"" +
                 std::to_string(40 + 22 * row) + "\" w=\"61\" h=\"22\" style=\"Score\" text=\"1 - 2\"/>";
    movie += "</movie>";
    ZrFxMovieView* view = Open("Scores", movie);
    ASSERT_NE(view, nullptr);
    ZrFxViewport viewport;
    view->GetViewport(viewport);
    viewport.m_iBufferWidth = viewport.m_iWidth = 1280;
    viewport.m_iBufferHeight = viewport.m_iHeight = 720;
    view->SetViewport(viewport);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    driver.DrawList();
    const ZrFxDrawList& list = view->GetLastDrawList();
    ASSERT_GE(list.m_aGlyphs.size(), 8u * 3u);
    bool fractionalRow = false;
    for (const ZrFxDrawItem& item : list.m_aItems)
        if (item.m_eKind == ZrFxDrawItem::KIND_CLIP_PUSH)
            fractionalRow |= item.m_fY != std::floor(item.m_fY);
    EXPECT_TRUE(fractionalRow) << "the case needs rows at fractions of a pixel";
    for (const ZrFxGlyphQuad& quad : list.m_aGlyphs) {
        EXPECT_EQ(quad.m_fY, std::floor(quad.m_fY)) << "glyph at x " << quad.m_fX;
        EXPECT_EQ(quad.m_fX, std::floor(quad.m_fX)) << "glyph at y " << quad.m_fY;
    }
}

// The keys' focus draws a ring over the focused control and what it holds (a button its picture covers showed no
// change when focused); a quiet focus draws none, and neither does a node without the focus.
TEST_F(ZrFxMovieTest, TheKeysFocusDrawsARingOverTheControl)
{
    ZrFxMovieView* view = Open("Ringed", R"(<movie width="640" height="360" fps="30">
  <style name="FocusRing" fill="#F2C94C"/>
  <image name="Logo" w="64" h="64" src="ClubLogo"/>
  <node name="Pictured" kind="Button" x="100" y="50" w="64" h="64">
    <node name="Picture" kind="Image" x="0" y="0" w="64" h="64" image="Logo"/>
  </node>
  <node name="Other" kind="Button" x="300" y="50" w="64" h="64"/>
</movie>)");
    ASSERT_NE(view, nullptr);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    auto rings = [&] {
        const std::string lines = driver.DrawList();
        u32 count = 0;
        for (size_t at = lines.find("#F2C94CFF"); at != std::string::npos; at = lines.find("#F2C94CFF", at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(rings(), 0u) << "no focus, no ring";
    view->FocusNode(view->FindPath("Pictured"), true);
    const std::string lines = driver.DrawList();
    EXPECT_NE(lines.find("RECT 100 50 64 3 #F2C94CFF"), std::string::npos) << lines;
    EXPECT_LT(lines.find("IMAGE Logo"), lines.find("RECT 100 50 64 3 #F2C94CFF")) << "over the picture";
    EXPECT_EQ(rings(), 4u) << "four edges";
    view->FocusNode(view->FindPath("Other"), false, true);
    EXPECT_EQ(rings(), 0u) << "a quiet focus shows none";
}

// A page asks for its first control's focus (method 1026 on the page's node) as it opens: at the next advance the
// first control of the page that takes the focus holds it. For a person at the mouse it is quiet (no ring, no lit
// button) and the first arrow or Enter only shows it, pressing nothing; once a key was the last input, the next
// page's first focus is drawn at once and Enter presses it. A click makes the mouse the last input again. A page
// whose first control is a text field gets none (the field would start its entry and take Escape).
TEST_F(ZrFxMovieTest, APageOpensWithTheFocusOnItsFirstControl)
{
    ZrFxMovieView* view = Open("Pages", R"(<movie width="640" height="360" fps="30">
  <style name="FocusRing" fill="#F2C94C"/>
  <node name="Column" kind="Panel" x="0" y="0" w="100" h="300">
    <node name="Hidden" kind="Button" x="10" y="10" w="80" h="30" visible="false"/>
    <node name="First" kind="Button" x="10" y="50" w="80" h="30"/>
    <node name="Second" kind="Button" x="10" y="90" w="80" h="30"/>
  </node>
  <node name="Page" kind="Panel" x="200" y="0" w="200" h="300">
    <node name="Field" kind="TextInput" x="10" y="10" w="180" h="30"/>
    <node name="After" kind="Button" x="10" y="50" w="80" h="30"/>
  </node>
  <node name="Outside" kind="Button" x="500" y="10" w="80" h="30"/>
</movie>)");
    ASSERT_NE(view, nullptr);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    auto ask = [&](const char* scope) {
        EXPECT_TRUE(Call(view, "ZrWidgetComMeth", {N(view->GetGuiId(view->FindPath(scope))), N(1026)}));
        view->Advance(0.0f);
    };
    auto ringed = [&] { return driver.DrawList().find("#F2C94CFF") != std::string::npos; };
    const i32 first = view->FindPath("Column.First"), second = view->FindPath("Column.Second");
    ASSERT_GE(first, 0);
    ask("Column");
    EXPECT_EQ(view->GetFocusNode(), first) << "the first shown control of the column";
    EXPECT_FALSE(ringed()) << "quiet for the mouse";
    const std::string click = "2 [" + std::to_string(view->GetGuiId(first)) + ", 516, 0]";
    auto clicked = [&] {
        const std::vector<std::string> calls = driver.TakeCalls();
        return std::find(calls.begin(), calls.end(), click) != calls.end();
    };
    EXPECT_TRUE(Call(view, "ZrWidgetComLstn", {N(view->GetGuiId(first)), N(516), ZrFxValue::Bool(true)}));
    driver.TakeCalls();
    EXPECT_TRUE(driver.Key(13));
    EXPECT_FALSE(clicked()) << "the first Enter pressed nothing";
    EXPECT_TRUE(ringed()) << "the first Enter shows the focus";
    EXPECT_EQ(view->GetFocusNode(), first);
    EXPECT_TRUE(driver.Key(40));
    EXPECT_EQ(view->GetFocusNode(), second) << "then the arrows move it";
    // The keys were the last input: the focus asked again lands drawn, and a focus inside the scope stays.
    ask("Column");
    EXPECT_EQ(view->GetFocusNode(), second) << "a focus inside stays";
    view->FocusNode(view->FindPath("Outside"), false);
    ask("Column");
    EXPECT_EQ(view->GetFocusNode(), first);
    EXPECT_TRUE(ringed()) << "drawn at once after keys";
    EXPECT_TRUE(driver.Key(13));
    EXPECT_TRUE(clicked()) << "and Enter presses it";
    // A page whose first control is a text field: no focus is given.
    view->FocusNode(-1, false);
    ask("Page");
    EXPECT_EQ(view->GetFocusNode(), -1);
    // A click: the mouse again, quiet.
    ZrFxEvent down;
    down.m_uType = ZrFxEvent::MOUSE_DOWN;
    down.m_fX = 620;
    down.m_fY = 350;
    view->HandleEvent(down);
    view->FocusNode(-1, false);
    ask("Column");
    EXPECT_EQ(view->GetFocusNode(), first);
    EXPECT_FALSE(ringed()) << "quiet after a click";
}

TEST_F(ZrFxMovieTest, RootAlphaHalvesEveryAlpha)
{
    ZrFxMovieView* view = Open("Screen", SCREEN);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    driver.DrawList();
    std::vector<ZrFxDrawItem> before = view->GetLastDrawList().m_aItems;
    EXPECT_TRUE(view->SetVariable("_root._alpha", N(50)));
    driver.DrawList();
    const std::vector<ZrFxDrawItem>& after = view->GetLastDrawList().m_aItems;
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i].m_eKind >= ZrFxDrawItem::KIND_CLIP_PUSH)
            continue;
        EXPECT_EQ(after[i].m_uColor & 0xFF, static_cast<u32>(std::lround((before[i].m_uColor & 0xFF) / 2.0)));
        EXPECT_EQ(after[i].m_uColor >> 8, before[i].m_uColor >> 8);
    }
    EXPECT_TRUE(view->SetVariable("_root._visible", ZrFxValue::Bool(false)));
    EXPECT_EQ(driver.DrawList(), "");
    EXPECT_FALSE(view->HitTest(20, 30));
}

TEST_F(ZrFxMovieTest, FontMapAndLibraryChooseTheFace)
{
    m_pOpener->AddFile("Flash/Fonts.gfx", R"(<movie width="1" height="1" fps="1">
        <font name="Heading" file="Fonts/DejaVuSans-Bold.ttf" style="bold"/></movie>)");
    ZrFxMovieDef* fonts = m_kLoader.CreateMovie("Flash/Fonts.gfx");
    ASSERT_NE(fonts, nullptr);
    auto library = ZrFxPtr<ZrFxFontLib>::Adopt(new ZrFxFontLib);
    library->AddFontsFrom(fonts);
    fonts->Release();
    auto map = ZrFxPtr<ZrFxFontMap>::Adopt(new ZrFxFontMap);
    map->MapFont("$Title", "Heading", ZrFxFontMap::STYLE_BOLD, 1.5f);
    m_kLoader.SetState(FX_STATE_FONT_LIB, library.Get());
    m_kLoader.SetState(FX_STATE_FONT_MAP, map.Get());
    ZrFxMovieView* view = Open("Title", R"(<movie width="400" height="100" fps="30">
        <style name="T" font="$Title" size="20" align="right"/>
        <node name="A" kind="Text" x="0" y="0" w="400" h="100" style="T" text="Squad"/></movie>)");
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    driver.DrawList();
    const ZrFxDrawItem& item = view->GetLastDrawList().m_aItems[1];
    ASSERT_EQ(item.m_eKind, ZrFxDrawItem::KIND_TEXT);
    EXPECT_EQ(item.m_uPixelSize, 30u);
    ZrFxInk ink = MeasureInk(FontPath("DejaVuSans-Bold.ttf"), 30, U"Squad");
    EXPECT_EQ(item.m_iInkX1 - item.m_iInkX0, ink.m_iRight - ink.m_iLeft);
    EXPECT_EQ(static_cast<i32>(item.m_fX + item.m_fWidth), 400); // right aligned
}

TEST_F(ZrFxMovieTest, ConcurrentLoadsShareOneDefinition)
{
    m_pOpener->AddFile("Flash/Menu.gfx", MENU);
    ZrFxMovieDef* defs[4] = {};
    // The memory opener is not thread-safe by itself: the loader's mutex serialises its use.
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] { defs[i] = m_kLoader.CreateMovie("Flash/Menu.gfx"); });
    for (std::thread& t : threads)
        t.join();
    for (ZrFxMovieDef* def : defs) {
        EXPECT_EQ(def, defs[0]);
        def->Release();
    }
    EXPECT_EQ(m_pOpener->GetOpenCount("Flash/Menu.gfx"), 1u);
}
} // namespace

namespace
{
TEST_F(ZrFxMovieTest, BundledThemeServesMovies)
{
    m_pOpener->AddFile("Flash/ZrTheme.gfx", ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/ZrTheme.gfx"));
    ZrFxMovieView* view = Open("Front", R"(<movie width="400" height="200" fps="30" theme="ZrTheme">
        <node name="Go" kind="Button" x="10" y="10" w="100" h="40" style="Button" text="Play"/></movie>)");
    ASSERT_NE(view, nullptr);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    std::string lines = driver.DrawList();
    EXPECT_EQ(lines.rfind("RECT 10 10 100 40 #2D6A4FFF\n", 0), 0u) << lines;
    driver.Hover("Go");
    lines = driver.DrawList();
    EXPECT_EQ(lines.rfind("RECT 10 10 100 40 #40916CFF\n", 0), 0u) << lines;
    EXPECT_TRUE(m_pLog->m_aLines.empty());
}
} // namespace

namespace
{
TEST_F(ZrFxMovieTest, WheelTypingImagesAndMouseSwitch)
{
    ZrFxMovieView* view = Open("Input", R"(<movie width="400" height="300" fps="30">
      <style name="F" fill="#202020"/>
      <image name="Crest" w="32" h="48" src="Crest"/>
      <node name="List" kind="ScrollingList" x="0" y="0" w="200" h="200">
        <node name="Row" kind="ListElement" x="0" y="0" w="200" h="20" style="F"/>
      </node>
      <node name="Name" kind="TextInput" x="220" y="0" w="150" h="30" style="F"/>
      <node name="Badge" kind="Image" x="220" y="100" w="32" h="48" image="Crest"/>
    </movie>)");
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    EXPECT_TRUE(driver.Wheel("List.Row", 3.0f));
    ZrFxNodeInfo info;
    driver.Node("List", info);
    EXPECT_EQ(info.m_fScroll, 3.0f);
    EXPECT_FALSE(driver.Wheel("Name", 1.0f)); // nothing scrolls there
    // The program does an input's typing (its input-string manager): characters stay unhandled, even focused,
    // and the field shows what the program writes.
    EXPECT_FALSE(driver.Type("x"));
    driver.Node("Name", info);
    Call(view, "ZrWidgetComPrpS", {N(info.m_uGuiId), N(1), ZrFxValue::Bool(true)});
    EXPECT_FALSE(driver.Type("Zo\u00EB"));
    Call(view, "ZrWidgetComPrpS", {N(info.m_uGuiId), N(256), S("Zo\u00EB")});
    EXPECT_NE(driver.DrawList().find("TEXT \"Zo\u00EB\""), std::string::npos);
    // Exported images and their bindings.
    ZrFxResourceInfo resource;
    ASSERT_TRUE(view->GetMovieDef()->GetResourceInfo("Crest", resource));
    EXPECT_EQ(resource.m_uType, 256u);
    EXPECT_EQ(resource.m_uWidth, 32u);
    EXPECT_EQ(resource.m_uHeight, 48u);
    EXPECT_FALSE(view->GetMovieDef()->GetResourceInfo("Badge", resource));
    ZrFxTestTexture texture(32, 48);
    EXPECT_FALSE(view->SetImage("Badge", &texture));
    EXPECT_TRUE(view->SetImage("Crest", &texture));
    driver.DrawList();
    const ZrFxDrawItem* image = nullptr;
    for (const ZrFxDrawItem& item : view->GetLastDrawList().m_aItems)
        if (item.m_eKind == ZrFxDrawItem::KIND_IMAGE)
            image = &item;
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->m_pTexture, &texture);
    EXPECT_EQ(image->m_strSource, "Crest");
    EXPECT_TRUE(view->SetImage("Crest", nullptr));
    // With the mouse switched off, pointer events go unhandled.
    view->SetMouseSupport(false);
    EXPECT_FALSE(driver.Click("List.Row"));
    // The dirty query: set by changes, cleared by drawing, never by asking with 0.
    driver.DrawList();
    EXPECT_FALSE(view->GetDirtyFlag(0));
    view->Advance(0.0f);
    EXPECT_TRUE(view->GetDirtyFlag(0));
    EXPECT_TRUE(view->GetDirtyFlag(0));
}

TEST_F(ZrFxMovieTest, ItalicWithoutAFaceIsSlanted)
{
    auto map = ZrFxPtr<ZrFxFontMap>::Adopt(new ZrFxFontMap);
    map->MapFont("$Quote", "Body", ZrFxFontMap::STYLE_ITALIC);
    m_kLoader.SetState(FX_STATE_FONT_MAP, map.Get());
    ZrFxMovieView* view = Open("Quote", R"(<movie width="400" height="100" fps="30">
        <style name="Q" font="$Quote" size="24"/><style name="U" size="24"/>
        <node name="A" kind="Text" w="400" h="50" style="Q" text="lll"/>
        <node name="B" kind="Text" y="50" w="400" h="50" style="U" text="lll"/></movie>)");
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    driver.DrawList();
    std::vector<const ZrFxDrawItem*> runs;
    for (const ZrFxDrawItem& item : view->GetLastDrawList().m_aItems)
        if (item.m_eKind == ZrFxDrawItem::KIND_TEXT)
            runs.push_back(&item);
    ASSERT_EQ(runs.size(), 2u);
    // Sheared glyphs reach further right than upright ones.
    EXPECT_GT(runs[0]->m_iInkX1 - runs[0]->m_iInkX0, runs[1]->m_iInkX1 - runs[1]->m_iInkX0);
}
} // namespace

namespace
{
TEST_F(ZrFxMovieTest, FocusStaysInItsWindow)
{
    ZrFxMovieView* view = Open("Scopes", R"(<movie width="800" height="600" fps="30">
      <style name="F" fill="#FFFFFF"/>
      <node name="Outside" kind="Button" x="0" y="0" w="50" h="50" style="F"/>
      <node name="Dialog" kind="Window" x="200" y="200" w="400" h="200">
        <node name="Yes" kind="Button" x="10" y="10" w="50" h="50" style="F"/>
        <node name="Hidden" kind="Button" x="80" y="10" w="50" h="50" style="F" visible="false"/>
        <node name="No" kind="Button" x="150" y="10" w="50" h="50" style="F"/>
      </node>
    </movie>)");
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    ZrFxNodeInfo info;
    driver.Node("Dialog.Yes", info);
    Call(view, "ZrWidgetComPrpS", {N(info.m_uGuiId), N(1), ZrFxValue::Bool(true)});
    const char* const order[] = {"Dialog.No", "Dialog.Yes", "Dialog.No"};
    for (const char* expected : order) {
        EXPECT_TRUE(driver.Key(9));
        driver.Node(expected, info);
        EXPECT_TRUE(info.m_bFocused) << expected;
    }
    EXPECT_FALSE(driver.Key(38)); // Outside lies up and left, but beyond the window
    driver.Node("Dialog.No", info);
    EXPECT_TRUE(info.m_bFocused);
}
} // namespace

//-----------------------------------------------------------------------------
// button kinds
//-----------------------------------------------------------------------------

namespace
{
const char* const BUTTONS = R"(<movie width="800" height="600" fps="30">
  <style name="B" fill="#202020" over="#404040" down="#606060" selected="#00FF00" text="#FFFFFFFF"/>
  <node name="Ok" kind="Button" x="10" y="10" w="100" h="40" style="B" text="ok"/>
  <node name="A" kind="RadioButton" x="10" y="100" w="100" h="40" style="B"/>
  <node name="B" kind="RadioButton" x="120" y="100" w="100" h="40" style="B"/>
  <node name="Group" kind="ButtonGroup" x="0" y="200" w="800" h="100">
    <node name="G1" kind="Button" x="10" y="10" w="100" h="40" style="B"/>
    <node name="G2" kind="Button" x="120" y="10" w="100" h="40" style="B"/>
  </node>
</movie>)";

TEST_F(ZrFxMovieTest, ButtonKindsReportTheirStatesPressesAndClicks)
{
    ZrFxMovieView* view = Open("Buttons", BUTTONS);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    driver.TakeCalls();
    ZrFxNodeInfo info;
    driver.Node("Ok", info);
    const u32 ok = info.m_uGuiId;
    EXPECT_EQ(info.m_strState, "up");
    // Nothing is sent without listeners; then each listened code, 515, 518 and 519 never.
    EXPECT_TRUE(driver.Click("Ok"));
    EXPECT_TRUE(driver.TakeCalls().empty());
    for (u32 code = 512; code <= 519; ++code)
        Call(view, "ZrWidgetComLstn", {N(ok), N(code), ZrFxValue::Bool(true)});
    driver.HoverPoint(700, 500);
    const std::string id = std::to_string(ok);
    EXPECT_EQ(driver.TakeCalls(), (std::vector<std::string>{"2 [" + id + ", 513, \"out\"]"}));
    EXPECT_TRUE(driver.Hover("Ok"));
    EXPECT_TRUE(driver.Press("Ok"));
    EXPECT_TRUE(driver.Release("Ok"));
    const std::vector<std::string> click = {"2 [" + id + ", 513, \"over\"]", "2 [" + id + ", 517]",
                                            "2 [" + id + ", 513, \"down\"]", "2 [" + id + ", 514, 0]",
                                            "2 [" + id + ", 513, \"release\"]", "2 [" + id + ", 516, 0]"};
    EXPECT_EQ(driver.TakeCalls(), click);
    // Pressed inside and released outside is no click: the button goes out, then up.
    EXPECT_TRUE(driver.Press("Ok"));
    driver.Release("A");
    EXPECT_EQ(driver.TakeCalls(), (std::vector<std::string>{"2 [" + id + ", 513, \"down\"]", "2 [" + id +
                                                            ", 514, 0]", "2 [" + id + ", 513, \"out\"]",
                                                            "2 [" + id + ", 513, \"up\"]"}));
    // Enter on the focused button plays the keyboard labels and clicks.
    Call(view, "ZrWidgetComPrpS", {N(ok), N(1), ZrFxValue::Bool(true)});
    EXPECT_TRUE(driver.Key(13));
    EXPECT_EQ(driver.TakeCalls(), (std::vector<std::string>{"2 [" + id + ", 513, \"selecting\"]",
                                                            "2 [" + id + ", 513, \"kb_down\"]",
                                                            "2 [" + id + ", 513, \"kb_release\"]",
                                                            "2 [" + id + ", 516, 0]"}));
    // Disabled: its label, no events at all, not even on keys; enabled again it is up.
    Call(view, "ZrWidgetComPrpS", {N(ok), N(0), ZrFxValue::Bool(true)});
    driver.Node("Ok", info);
    EXPECT_EQ(info.m_strState, "disabled");
    driver.Click("Ok");
    driver.HoverPoint(700, 500);
    EXPECT_TRUE(driver.TakeCalls().empty());
    Call(view, "ZrWidgetComPrpS", {N(ok), N(0), ZrFxValue::Bool(false)});
    EXPECT_EQ(driver.TakeCalls(), (std::vector<std::string>{"2 [" + id + ", 513, \"up\"]"}));
    // Window name and text colour methods, the forced case on the drawn text, 257 and 258 kept.
    Call(view, "ZrWidgetComMeth", {N(ok), N(256), S("MainWindow")});
    Call(view, "ZrWidgetComMeth", {N(ok), N(512), N(0xFF8000)});
    Call(view, "ZrWidgetComPrpS", {N(ok), N(522), S("upper")});
    Call(view, "ZrWidgetComPrpS", {N(ok), N(257), ZrFxValue::Bool(true)});
    driver.Node("Ok", info);
    EXPECT_EQ(info.m_strWindow, "MainWindow");
    EXPECT_TRUE(info.m_bTextColor);
    EXPECT_EQ(info.m_uTextColor, 0xFF8000u);
    EXPECT_EQ(info.m_kProperties[257], ZrFxValue::Bool(true));
    driver.DrawList();
    const ZrFxDrawItem* text = nullptr;
    for (const ZrFxDrawItem& item : view->GetLastDrawList().m_aItems)
        if (item.m_eKind == ZrFxDrawItem::KIND_TEXT)
            text = &item;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "OK");
    EXPECT_EQ(text->m_uColor, 0xFF8000FFu);
}

TEST_F(ZrFxMovieTest, RadioButtonsAndGroupsSelectOneAtATime)
{
    ZrFxMovieView* view = Open("Groups", BUTTONS);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    auto idOf = [&](const char* path) {
        ZrFxNodeInfo info;
        driver.Node(path, info);
        return info.m_uGuiId;
    };
    auto id = [&](const char* path) { return std::to_string(idOf(path)); };
    for (const char* path : {"A", "B", "Group", "Group.G1", "Group.G2"})
        for (u32 code : {256u, 512u})
            Call(view, "ZrWidgetComLstn", {N(idOf(path)), N(code), ZrFxValue::Bool(true)});
    for (const char* path : {"A", "B"}) {
        Call(view, "ZrWidgetComPrpS", {N(idOf(path)), N(514), S("Tone")});
        Call(view, "ZrWidgetComLstn", {N(idOf(path)), N(516), ZrFxValue::Bool(true)});
    }
    // The game's own writes send nothing back.
    Call(view, "ZrWidgetComPrpS", {N(idOf("A")), N(513), ZrFxValue::Bool(true)});
    Call(view, "ZrWidgetComPrpS", {N(idOf("Group.G1")), N(513), ZrFxValue::Bool(true)});
    driver.TakeCalls();
    EXPECT_TRUE(driver.Click("B"));
    // The click is reported after the selection moved, so that its handlers read the new choice.
    EXPECT_EQ(driver.TakeCalls(), (std::vector<std::string>{"2 [" + id("A") + ", 512, false]",
                                                            "2 [" + id("B") + ", 512, true]",
                                                            "2 [" + id("B") + ", 516, 0]"}));
    EXPECT_TRUE(driver.Click("B")) << "a selected radio button stays selected";
    EXPECT_EQ(driver.TakeCalls(), (std::vector<std::string>{"2 [" + id("B") + ", 516, 0]"}));
    EXPECT_TRUE(driver.Click("Group.G2"));
    EXPECT_EQ(driver.TakeCalls(), (std::vector<std::string>{"2 [" + id("Group.G1") + ", 512, false]",
                                                            "2 [" + id("Group.G2") + ", 512, true]",
                                                            "2 [" + id("Group") + ", 256, " + id("Group.G2") + "]"}));
    // The selected colour is drawn for the chosen one (the pointer away, as hovering draws over it).
    driver.HoverPoint(700, 550);
    std::string lines = driver.DrawList();
    EXPECT_NE(lines.find("RECT 120 210 100 40 #00FF00FF"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("RECT 10 210 100 40 #00FF00FF"), std::string::npos) << lines;
}
} // namespace

namespace
{
// Counts what it hands out and takes back, over the C++ heap.
class ZrFxCountingAllocator : public ZrFxSysAllocator
{
public:
    void* Alloc(size_t size, size_t alignment) override
    {
        ++m_uAllocs;
        m_uInUse += size;
        return ::operator new(size, std::align_val_t(alignment));
    }
    void Free(void* pointer, size_t size) override
    {
        ++m_uFrees;
        m_uInUse -= size;
        ::operator delete(pointer, std::align_val_t(16));
    }
    u32 m_uAllocs = 0, m_uFrees = 0;
    size_t m_uInUse = 0;
};

class ZrFxCachingState : public ZrFxState
{
public:
    explicit ZrFxCachingState(u32 kind) : m_uKind(kind) {}
    u32 GetStateKind() const override { return m_uKind; }
    void ReleaseCachedMemory() override { ++m_uReleases; }
    u32 m_uKind;
    u32 m_uReleases = 0;
};

// Each counted object goes back to the allocator that made it, whichever is installed when it goes.
TEST(ZrFxSysAllocatorTest, ObjectsReturnToTheAllocatorThatMadeThem)
{
    ZrFxCountingAllocator first, second;
    ASSERT_EQ(ZrFxGetSysAllocator(), nullptr);
    ZrFxSetSysAllocator(&first);
    auto* a = new ZrFxCachingState(16);
    EXPECT_EQ(first.m_uAllocs, 1u);
    EXPECT_GE(first.m_uInUse, sizeof(ZrFxCachingState));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % alignof(ZrFxCachingState), 0u);
    ZrFxSetSysAllocator(&second);
    auto* b = new ZrFxCachingState(18);
    ZrFxSetSysAllocator(nullptr);
    auto* c = new ZrFxCachingState(16); // the C++ heap
    a->Release();
    b->Release();
    c->Release();
    EXPECT_EQ(first.m_uFrees, 1u);
    EXPECT_EQ(first.m_uInUse, 0u);
    EXPECT_EQ(second.m_uAllocs, 1u);
    EXPECT_EQ(second.m_uFrees, 1u);
    EXPECT_EQ(second.m_uInUse, 0u);
}

// Between screens the definitions no instance uses go and are read again on the next request; one still shown
// stays, and the caching states are asked to let go.
TEST_F(ZrFxMovieTest, ReleasingCachedMoviesDropsOnlyUnusedDefinitions)
{
    const std::string kPanel = R"(<movie width="10" height="10" fps="1"><node name="P" kind="Shape" w="10" h="10"/></movie>)";
    m_pOpener->AddFile("Flash/Unused.gfx", kPanel);
    ZrFxMovieDef* def = m_kLoader.CreateMovie("Flash/Unused.gfx");
    ASSERT_NE(def, nullptr);
    def->Release(); // only the cache holds it now
    ZrFxMovieView* shown = Open("Shown", kPanel);
    ASSERT_NE(shown, nullptr);
    auto caching16 = ZrFxPtr<ZrFxCachingState>::Adopt(new ZrFxCachingState(16));
    auto caching18 = ZrFxPtr<ZrFxCachingState>::Adopt(new ZrFxCachingState(18));
    auto other = ZrFxPtr<ZrFxCachingState>::Adopt(new ZrFxCachingState(17));
    m_kLoader.SetState(16, caching16.Get());
    m_kLoader.SetState(18, caching18.Get());
    m_kLoader.SetState(17, other.Get());
    const u32 uOpens = m_pOpener->GetOpenCount("Flash/Unused.gfx");
    const u32 uShownOpens = m_pOpener->GetOpenCount("Flash/Shown.gfx");
    EXPECT_EQ(m_kLoader.ReleaseCachedMovies(), 1u);
    EXPECT_EQ(caching16->m_uReleases, 1u);
    EXPECT_EQ(caching18->m_uReleases, 1u);
    EXPECT_EQ(other->m_uReleases, 0u);
    EXPECT_EQ(m_kLoader.ReleaseCachedMovies(), 0u);
    def = m_kLoader.CreateMovie("Flash/Unused.gfx");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(m_pOpener->GetOpenCount("Flash/Unused.gfx"), uOpens + 1);
    def->Release();
    ZrFxMovieDef* again = m_kLoader.CreateMovie("Flash/Shown.gfx");
    EXPECT_EQ(again, shown->GetMovieDef());
    EXPECT_EQ(m_pOpener->GetOpenCount("Flash/Shown.gfx"), uShownOpens);
    again->Release();
    shown->Advance(0.0f);
    m_kLoader.SetState(16, nullptr);
    m_kLoader.SetState(17, nullptr);
    m_kLoader.SetState(18, nullptr);
}
} // namespace

//-----------------------------------------------------------------------------
// the owner's lock
//-----------------------------------------------------------------------------

// Every entry into the view takes its owner's lock before its own, and gives both back: while another thread holds
// the owner's lock, a call into the view waits for it (the view's callbacks reach the owner, which locks itself, so
// the two locks are always taken in one order). Cleared, the view takes only its own.
TEST_F(ZrFxMovieTest, EveryEntryTakesTheOwnersLockFirst)
{
    ZrFxMovieView* view = Open("Menu", MENU);
    ASSERT_NE(view, nullptr);
    struct Owner
    {
        std::recursive_mutex m_kMutex;
        std::atomic<i32> m_iLocks{0}, m_iUnlocks{0};
    } owner;
    ZrFxMovieView::OwnerLock lock;
    lock.m_pfnLock = [](void* o) {
        static_cast<Owner*>(o)->m_kMutex.lock();
        ++static_cast<Owner*>(o)->m_iLocks;
    };
    lock.m_pfnUnlock = [](void* o) {
        ++static_cast<Owner*>(o)->m_iUnlocks;
        static_cast<Owner*>(o)->m_kMutex.unlock();
    };
    lock.m_pContext = &owner;
    view->SetOwnerLock(lock);
    view->Advance(0.0f);
    EXPECT_GT(owner.m_iLocks.load(), 0);
    EXPECT_EQ(owner.m_iLocks.load(), owner.m_iUnlocks.load());

    std::atomic<bool> done{false};
    owner.m_kMutex.lock();
    std::thread caller([&] {
        ZrFxViewport viewport;
        view->GetViewport(viewport);
        done.store(true);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(done.load()) << "the call went in past the owner's lock";
    owner.m_kMutex.unlock();
    caller.join();
    EXPECT_TRUE(done.load());

    view->SetOwnerLock(ZrFxMovieView::OwnerLock());
    const i32 locks = owner.m_iLocks.load();
    view->Advance(0.1f);
    EXPECT_EQ(owner.m_iLocks.load(), locks);
}

// The movie's own writes hold the owner's lock already: a method call and a property write straight to the view act
// as the named calls do and take nothing more of the owner (a call with no arguments, an id of no node, more
// arguments than the call takes: refused with one line). A change of owner waits while another thread holds the old
// owner's lock, so no such write is inside the view when its lock changes.
TEST_F(ZrFxMovieTest, WritesUnderTheOwnersLockActAsTheNamedCallsAndTheOwnerChangesOnlyBetweenThem)
{
    ZrFxMovieView* view = Open("Scripted", R"(<movie width="100" height="100" fps="10">
      <node name="Script" kind="Scripted" frames="3"/></movie>)");
    ASSERT_NE(view, nullptr);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    const u32 id = view->GetGuiId(static_cast<u32>(view->FindPath("Script")));
    ASSERT_NE(id, 0u);
    struct Owner
    {
        std::recursive_mutex m_kMutex;
        std::atomic<i32> m_iLocks{0};
    } owner;
    ZrFxMovieView::OwnerLock lock;
    lock.m_pfnLock = [](void* o) {
        static_cast<Owner*>(o)->m_kMutex.lock();
        ++static_cast<Owner*>(o)->m_iLocks;
    };
    lock.m_pfnUnlock = [](void* o) { static_cast<Owner*>(o)->m_kMutex.unlock(); };
    lock.m_pContext = &owner;
    view->SetOwnerLock(lock);

    owner.m_kMutex.lock();
    const i32 locks = owner.m_iLocks.load();
    const ZrFxValue args[] = {S("a"), N(3)};
    EXPECT_TRUE(view->CallWidgetMethodOwnerHeld(id, 7, args, 2));
    EXPECT_TRUE(view->CallWidgetMethodOwnerHeld(id, 8, nullptr, 0));
    EXPECT_TRUE(view->CallWidgetMethodOwnerHeld(9999, 9, args, 1));
    view->SetWidgetPropertyOwnerHeld(id, 300, N(5));
    EXPECT_EQ(owner.m_iLocks.load(), locks);
    owner.m_kMutex.unlock();
    EXPECT_TRUE(Call(view, "ZrWidgetComMeth", {N(id), N(7), S("a"), N(3)}));
    ZrFxNodeInfo info;
    driver.Node("Script", info);
    EXPECT_EQ(info.m_aMethods, (std::vector<std::string>{"7 [\"a\", 3]", "8 []", "7 [\"a\", 3]"}));
    EXPECT_EQ(info.m_kProperties[300], N(5));
    EXPECT_TRUE(m_pLog->m_aLines.empty());
    const ZrFxValue nine[9] = {};
    EXPECT_FALSE(view->CallWidgetMethodOwnerHeld(id, 7, nine, 9));
    ASSERT_EQ(m_pLog->m_aLines.size(), 1u);
    EXPECT_NE(m_pLog->m_aLines[0].find("bad arguments"), std::string::npos) << m_pLog->m_aLines[0];

    std::atomic<bool> changed{false};
    owner.m_kMutex.lock();
    std::thread changer([&] {
        view->SetOwnerLock(ZrFxMovieView::OwnerLock());
        changed.store(true);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(changed.load()) << "the owner changed while its lock was held";
    owner.m_kMutex.unlock();
    changer.join();
    EXPECT_TRUE(changed.load());
    // Without an owner the same write takes the view's own lock and still arrives.
    EXPECT_TRUE(view->CallWidgetMethodOwnerHeld(id, 10, nullptr, 0));
    driver.Node("Script", info);
    EXPECT_EQ(info.m_aMethods.back(), "10 []");
}

// A 3D list whose target size is known gives a glyph of a plane facing the target that projects thinner than a pixel
// the whole pixel holding its middle that way (a one-pixel hyphen seen at 0.68 falls between the pixel centres
// otherwise), its texture whole on it; a glyph a pixel or more keeps its projected corners (its ink stays where it
// was), and so do a side the clip cut, a pixel whose centre the clip leaves out, a plane sheared against the target,
// a shape and a list without the target's size. Stage (x, y) lands at (OX + S x, OY + S y).
TEST(ZrFxDrawListTest, AGlyphOfAFacingPlaneThinnerThanAPixelCoversTheWholePixel)
{
    constexpr f32 W = 1000.0f, H = 500.0f, S = 0.68f, OX = 37.3f, OY = 21.7f;
    constexpr f32 OPEN = 1e9f;
    struct Case
    {
        const char* m_pName;
        ZrFxGlyphQuad m_kGlyph;
        f32 m_afClip[4]; // x0 y0 x1 y1, stage pixels
        f32 m_fShear;
        bool m_bSized;
        f32 m_afExpected[4]; // left top right bottom on the target; NAN: as projected
    };
    // A hyphen 5 x 1 stage pixels at stage row 275: 105.30 .. 108.70 by 208.70 .. 209.38, no pixel centre inside.
    const ZrFxGlyphQuad hyphen{100.0f, 275.0f, 5.0f, 1.0f, 0.1f, 0.2f, 0.3f, 0.4f};
    const f32 P = NAN;
    const Case cases[] = {
        {"a hyphen takes its row's whole pixel", hyphen, {-OPEN, -OPEN, OPEN, OPEN}, 0.0f, true, {P, 209, P, 210}},
        {"inside its clip", hyphen, {90, 270, 120, 290}, 0.0f, true, {P, 209, P, 210}},
        {"a bar one stage pixel wide its column's", {100.0f, 275.0f, 1.0f, 8.0f, 0, 0, 1, 1},
         {-OPEN, -OPEN, OPEN, OPEN}, 0.0f, true, {105, P, 106, P}},
        {"a letter keeps its corners", {100.0f, 270.0f, 8.0f, 10.0f, 0, 0, 1, 1}, {-OPEN, -OPEN, OPEN, OPEN}, 0.0f,
         true, {P, P, P, P}},
        {"a side the clip cut", hyphen, {90, 270, 120, 275.5f}, 0.0f, true, {P, P, P, P}},
        // The clip's bottom at stage 276 is the target's 209.38: pixel 209's centre lies outside it.
        {"a pixel whose centre the clip leaves out", hyphen, {90, 270, 120, 276}, 0.0f, true, {P, P, P, P}},
        {"a sheared plane", hyphen, {-OPEN, -OPEN, OPEN, OPEN}, 0.5f, true, {P, P, P, P}},
        {"a list without its target's size", hyphen, {-OPEN, -OPEN, OPEN, OPEN}, 0.0f, false, {P, P, P, P}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pName);
        ZrFxDrawList list;
        list.m_b3D = true;
        f32* m = list.m_afToClip;
        m[0] = 2.0f * S / W, m[4] = 2.0f * S * c.m_fShear / W, m[12] = 2.0f * OX / W - 1.0f;
        m[5] = -2.0f * S / H, m[13] = 1.0f - 2.0f * OY / H;
        if (c.m_bSized)
            list.m_fTargetWidth = W, list.m_fTargetHeight = H;
        ZrFxDrawItem clip;
        clip.m_eKind = ZrFxDrawItem::KIND_CLIP_PUSH;
        clip.m_fX = c.m_afClip[0], clip.m_fY = c.m_afClip[1];
        clip.m_fWidth = c.m_afClip[2] - c.m_afClip[0], clip.m_fHeight = c.m_afClip[3] - c.m_afClip[1];
        list.m_aItems.push_back(clip);
        ZrFxDrawItem text;
        text.m_eKind = ZrFxDrawItem::KIND_TEXT;
        text.m_uGlyphCount = 1;
        list.m_aItems.push_back(text);
        ZrFxDrawItem pop;
        pop.m_eKind = ZrFxDrawItem::KIND_CLIP_POP;
        list.m_aItems.push_back(pop);
        // A shape as thin as the hyphen keeps its corners whatever the glyphs do.
        ZrFxDrawItem rect;
        rect.m_fX = 100, rect.m_fY = 275, rect.m_fWidth = 5, rect.m_fHeight = 1;
        list.m_aItems.push_back(rect);
        list.m_aGlyphs.push_back(c.m_kGlyph);
        list.Prepare(nullptr, 0.0f, 0.0f);
        ASSERT_EQ(list.m_aVertices.size(), 8u);
        // The corners as cut by the clip, through the projection.
        const ZrFxGlyphQuad& g = c.m_kGlyph;
        const f32 x0 = std::max(g.m_fX, c.m_afClip[0]), x1 = std::min(g.m_fX + g.m_fWidth, c.m_afClip[2]);
        const f32 y0 = std::max(g.m_fY, c.m_afClip[1]), y1 = std::min(g.m_fY + g.m_fHeight, c.m_afClip[3]);
        const f32 projected[4] = {OX + S * (x0 + c.m_fShear * y0), OY + S * y0, OX + S * (x1 + c.m_fShear * y0),
                                  OY + S * y1};
        f32 expected[4];
        for (u32 i = 0; i < 4; ++i)
            expected[i] = std::isnan(c.m_afExpected[i]) ? projected[i] : c.m_afExpected[i];
        const ZrFxVertex* v = list.m_aVertices.data();
        EXPECT_NEAR(v[0].m_fX * W, expected[0], 1e-2f);
        EXPECT_NEAR(v[0].m_fY * H, expected[1], 1e-2f);
        EXPECT_NEAR(v[1].m_fX * W, expected[2], 1e-2f);
        EXPECT_NEAR(v[2].m_fY * H, expected[3], 1e-2f);
        EXPECT_NEAR(v[3].m_fY * H, expected[3], 1e-2f);
        EXPECT_FLOAT_EQ(v[1].m_fY, v[0].m_fY);
        EXPECT_NEAR(v[0].m_fRhw, 1.0f, 1e-6f);
        // The texture stays on the glyph's corners.
        if (c.m_afClip[1] <= g.m_fY && c.m_afClip[3] >= g.m_fY + g.m_fHeight) {
            EXPECT_FLOAT_EQ(v[0].m_fU, g.m_fU0);
            EXPECT_FLOAT_EQ(v[0].m_fV, g.m_fV0);
            EXPECT_FLOAT_EQ(v[2].m_fU, g.m_fU1);
            EXPECT_FLOAT_EQ(v[2].m_fV, g.m_fV1);
        }
        EXPECT_NEAR(v[4].m_fY * H, OY + S * 275.0f, 1e-2f) << "the shape";
        EXPECT_NEAR(v[7].m_fY * H, OY + S * 276.0f, 1e-2f) << "the shape";
    }
}
