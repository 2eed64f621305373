// ZrFxMovieDef/ZrFxMovieView tests of templates, initial sets, created and removed nodes and the kind hooks.
#include "platform/flash/ZrFxMovieDef.h"
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"
#include "platform/flash/ZrFxTestDriver.h"
#include "tests/ZrFxMovieFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The test kind: method 1 [name, skin] creates a child from the skin's template, 2 [] removes the first child; it
// takes the wheel and the Up key and replaces its click by event 7 and its drawn text by "[" shown "]".
class ZrFxSandboxKind : public ZrFxNodeKind
{
public:
    ZrFxSandboxKind() : ZrFxNodeKind("Sandbox") {}
    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        if (code == 1 && count == 2 && args[0].GetType() == ZrFxValue::TYPE_STRING &&
            args[1].GetType() == ZrFxValue::TYPE_STRING) {
            ZrFxMovieDef::Template from = view.GetMovieDef()->ResolveTemplate(args[1].GetString(), "Label");
            m_iCreated = view.CreateNode(static_cast<i32>(node), args[0].GetString(), from, 5, 6);
            return true;
        }
        if (code == 2 && !view.GetNode(node).m_aChildren.empty()) {
            view.RemoveNode(view.GetNode(node).m_aChildren.front());
            return true;
        }
        return false;
    }
    bool OnWheel(ZrFxMovieView& view, u32 node, f32 delta) override
    {
        view.SendNodeEvent(node, 9, {ZrFxValue::Number(delta)});
        return true;
    }
    bool OnKey(ZrFxMovieView& view, u32 node, u32 key, u8) override
    {
        if (key != 38)
            return false;
        view.SendNodeEvent(node, 8);
        return true;
    }
    bool OnClick(ZrFxMovieView& view, u32 node, bool) override
    {
        view.SendNodeEvent(node, 7);
        return true;
    }
    bool GetDrawnText(const ZrFxMovieView&, u32, const std::string& shown, std::string& out) const override
    {
        out = "[" + shown + "]";
        return true;
    }
    i32 m_iCreated = -1;
};
ZrFxSandboxKind s_kSandbox;

const char* const THEME = R"(<movie width="1" height="1" fps="1">
  <style name="Row" fill="#102030"/>
  <style name="Bar" fill="#405060"/>
  <template name="RowBar" kind="ListSelection" style="Row" h="28"/>
  <template name="Thumb" kind="Shape" style="Bar" w="10" h="20"/>
</movie>)";

TEST_F(ZrFxMovieTest, TemplatesComeFromTheThemeAndTheMovieAndResolveByName)
{
    m_pOpener->AddFile("Flash/Theme.gfx", THEME);
    ZrFxMovieView* view = Open("Templated", R"(<movie width="200" height="100" fps="30" theme="Theme">
        <style name="Wide" fill="#708090"/>
        <template name="Thumb" kind="Shape" style="Wide" w="30" h="40"/>
        <node name="A" kind="Widget" w="10" h="10"/></movie>)");
    ASSERT_NE(view, nullptr);
    const ZrFxMovieDef& def = *view->GetMovieDef();
    ASSERT_EQ(def.GetTemplates().size(), 3u);
    const struct
    {
        const char* name;
        const char* kind;
        const char* style; // "" for none
        f32 w, h;
    } cases[] = {
        {"RowBar", "ListSelection", "Row", 0, 28},  // the theme's
        {"Thumb", "Shape", "Wide", 30, 40},         // the movie's own wins
        {"ZrGuiLabel", "Label", "", 0, 0},          // a class name gives its kind
        {"ZrGuiRocket", "Button", "", 0, 0},        // not a kind: the default kind
        {"Wide", "Button", "Wide", 0, 0},           // no template: the default kind with the style of the name
        {"Nothing", "Button", "", 0, 0},
    };
    for (const auto& c : cases) {
        ZrFxMovieDef::Template t = def.ResolveTemplate(c.name, "Button");
        EXPECT_EQ(t.m_strKind, c.kind) << c.name;
        EXPECT_EQ(t.m_iStyle, *c.style ? def.FindStyle(c.style) : -1) << c.name;
        EXPECT_EQ(t.m_fWidth, c.w) << c.name;
        EXPECT_EQ(t.m_fHeight, c.h) << c.name;
    }
    EXPECT_TRUE(m_pLog->m_aLines.empty());
}

TEST_F(ZrFxMovieTest, RefusesBadTemplatesAndSetsWithOneLine)
{
    const struct
    {
        const char* name;
        const char* body;
        const char* reason;
    } cases[] = {
        {"TemplateKind", R"(<template name="T" kind="Rocket"/>)", "unknown template kind \"Rocket\""},
        {"TemplateScripted", R"(<template name="T" kind="Scripted"/>)", "unknown template kind \"Scripted\""},
        {"TemplateStyle", R"(<template name="T" kind="Label" style="None"/>)", "unknown style \"None\""},
        {"TemplateNoName", R"(<template kind="Label"/>)", "<template> needs name"},
        {"TemplateSize", R"(<template name="T" kind="Label" w="-1"/>)", "w=\"-1\""},
        {"TemplateAttribute", R"(<template name="T" kind="Label" colour="red"/>)", "unknown attribute colour"},
        {"SetNoValue", R"(<node name="A" kind="Window"><set code="261"/></node>)", "<set> needs value"},
        {"SetNoCode", R"(<node name="A" kind="Window"><set value="1"/></node>)", "<set> needs code"},
        {"SetCodeHuge", R"(<node name="A" kind="Window"><set code="16777216" value="1"/></node>)",
         "code=\"16777216\""},
        {"SetCodeFraction", R"(<node name="A" kind="Window"><set code="2.5" value="1"/></node>)",
         "code is not a whole number"},
        {"SetType", R"(<node name="A" kind="Window"><set code="1" value="1" type="float"/></node>)",
         "type \"float\""},
        {"SetNotANumber", R"(<node name="A" kind="Window"><set code="1" value="x" type="number"/></node>)",
         "is not a number"},
        {"SetNotABool", R"(<node name="A" kind="Window"><set code="1" value="yes" type="bool"/></node>)",
         "neither true nor false"},
        {"SetChildren", R"(<node name="A" kind="Window"><set code="1" value="1"><set code="2" value="1"/></set></node>)",
         "<set> holds nothing"},
    };
    for (const auto& c : cases) {
        m_pLog->m_aLines.clear();
        std::string xml = std::string(R"(<movie width="10" height="10" fps="30">)") + c.body + "</movie>";
        EXPECT_EQ(Open(c.name, xml), nullptr) << c.name;
        ASSERT_EQ(m_pLog->m_aLines.size(), 1u) << c.name;
        EXPECT_NE(m_pLog->m_aLines[0].find(c.reason), std::string::npos) << c.name << ": " << m_pLog->m_aLines[0];
    }
    std::string many = R"(<movie width="10" height="10" fps="30"><node name="A" kind="Window">)";
    for (int i = 0; i < 257; ++i)
        many += "<set code=\"" + std::to_string(i + 300) + "\" value=\"1\"/>";
    m_pLog->m_aLines.clear();
    EXPECT_EQ(Open("ManySets", many + "</node></movie>"), nullptr);
    ASSERT_EQ(m_pLog->m_aLines.size(), 1u);
    EXPECT_NE(m_pLog->m_aLines[0].find("more than 256 sets"), std::string::npos);
}

TEST_F(ZrFxMovieTest, SetsGiveInitialProperties)
{
    ZrFxMovieView* view = Open("Sets", R"(<movie width="200" height="100" fps="30">
        <node name="W" kind="Window" w="200" h="100">
          <set code="261" value="true"/>
          <set code="300" value="-12.5"/>
          <set code="301" value="12" type="string"/>
          <set code="302" value="some words"/>
          <set code="303" value="1"/>
          <set code="303" value="2"/>
          <node name="L" kind="Label" w="50" h="20"><set code="256" value="ZR_TITLE"/><set code="5" value="false"/></node>
          <node name="B" kind="Button" w="50" h="20"><set code="0" value="true"/></node>
        </node></movie>)");
    ASSERT_NE(view, nullptr);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    std::vector<std::string> calls = driver.TakeCalls();
    ASSERT_EQ(calls.size(), 4u);
    // The label's text is a key: it asks for its text as any key does.
    EXPECT_EQ(calls[3], "3 [2, 255, \"ZR_TITLE\"]");
    const struct
    {
        f64 id, code;
        ZrFxValue value;
    } cases[] = {
        {1, 261, ZrFxValue::Bool(true)},        {1, 300, ZrFxValue::Number(-12.5)},
        {1, 301, ZrFxValue::String("12")},      {1, 302, ZrFxValue::String("some words")},
        {1, 303, ZrFxValue::Number(2)},         {2, 5, ZrFxValue::Bool(false)},
        {3, 0, ZrFxValue::Bool(true)},          {1, 262, ZrFxValue()},
    };
    for (const auto& c : cases) {
        ZrFxValue got;
        ASSERT_TRUE(Call(view, "ZrWidgetComPrpG", {N(c.id), N(c.code)}, &got));
        EXPECT_EQ(got, c.value) << c.id << "/" << c.code;
    }
    ZrFxNodeInfo info;
    ASSERT_TRUE(driver.Node("W.B", info));
    EXPECT_EQ(info.m_strState, "disabled");
    ASSERT_TRUE(driver.Node("W.L", info));
    EXPECT_FALSE(info.m_bVisible);
}

TEST_F(ZrFxMovieTest, KindsCreateAnnounceAndRemoveNodes)
{
    m_pOpener->AddFile("Flash/Theme.gfx", THEME);
    ZrFxMovieView* view = Open("Created", R"(<movie width="200" height="100" fps="30" theme="Theme">
        <node name="Box" kind="Sandbox" x="10" y="20" w="100" h="60"/></movie>)");
    ASSERT_NE(view, nullptr);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    EXPECT_EQ(driver.TakeCalls(), std::vector<std::string>{"0 [1, 0, \"Box\", \"\"]"});
    ASSERT_TRUE(Call(view, "ZrWidgetComMeth", {N(1), N(1), S("BoxSe0"), S("RowBar")}));
    const i32 row = s_kSandbox.m_iCreated;
    ASSERT_GE(row, 0);
    // Announced at the next advance, not inside the game's call.
    EXPECT_TRUE(driver.TakeCalls().empty());
    view->Advance(0.0f);
    EXPECT_EQ(driver.TakeCalls(), std::vector<std::string>{"0 [2, 1, \"BoxSe0\", \"\"]"});
    ZrFxNodeInfo info;
    ASSERT_TRUE(driver.Node("Box.BoxSe0", info));
    EXPECT_EQ(info.m_strKind, "ListSelection");
    EXPECT_EQ(info.m_uGuiId, 2u);
    EXPECT_EQ(info.m_fX, 15.0f);
    EXPECT_EQ(info.m_fY, 26.0f);
    EXPECT_EQ(info.m_fHeight, 28.0f);
    EXPECT_NE(driver.DrawList().find("RECT 15 26 0 28 #102030FF"), std::string::npos);
    // The same name answers the node that exists; a shape of a template never registers.
    ASSERT_TRUE(Call(view, "ZrWidgetComMeth", {N(1), N(1), S("BoxSe0"), S("RowBar")}));
    EXPECT_EQ(s_kSandbox.m_iCreated, row);
    ASSERT_TRUE(Call(view, "ZrWidgetComMeth", {N(1), N(1), S("Thumb"), S("Thumb")}));
    view->Advance(0.0f);
    EXPECT_TRUE(driver.TakeCalls().empty());
    // Removed: withdrawn at the next advance, addressed no more, drawn no more.
    ASSERT_TRUE(Call(view, "ZrWidgetComMeth", {N(1), N(2)}));
    EXPECT_TRUE(view->IsRemoved(static_cast<u32>(row)));
    EXPECT_FALSE(driver.Node("Box.BoxSe0", info));
    view->Advance(0.0f);
    EXPECT_EQ(driver.TakeCalls(), std::vector<std::string>{"1 [2]"});
    ASSERT_TRUE(Call(view, "ZrWidgetComPrpS", {N(2), N(513), ZrFxValue::Bool(true)}));
    EXPECT_EQ(driver.DrawList().find("#102030FF"), std::string::npos);
    // A new node of the old name is a new node with a new id.
    ASSERT_TRUE(Call(view, "ZrWidgetComMeth", {N(1), N(1), S("BoxSe0"), S("ZrGuiLabel")}));
    view->Advance(0.0f);
    EXPECT_EQ(driver.TakeCalls(), std::vector<std::string>{"0 [3, 1, \"BoxSe0\", \"\"]"});
    ASSERT_TRUE(driver.Node("Box.BoxSe0", info));
    EXPECT_EQ(info.m_strKind, "Label");
    // Bad names are refused with one line.
    m_pLog->m_aLines.clear();
    ASSERT_TRUE(Call(view, "ZrWidgetComMeth", {N(1), N(1), S("a.b"), S("RowBar")}));
    EXPECT_EQ(s_kSandbox.m_iCreated, -1);
    EXPECT_EQ(CountLog("\"a.b\" is no node name"), 1u);
}

TEST_F(ZrFxMovieTest, KindsTakeWheelKeysClicksAndText)
{
    ZrFxMovieView* view = Open("Hooks", R"(<movie width="200" height="100" fps="30">
        <style name="S" fill="#FFFFFF"/>
        <node name="Box" kind="Sandbox" x="10" y="20" w="100" h="60" style="S" focusable="true" text="in">
          <node name="Go" kind="Button" x="5" y="5" w="20" h="20" style="S"/>
        </node></movie>)");
    ASSERT_NE(view, nullptr);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    for (u32 code : {7u, 8u, 9u, 516u})
        for (f64 id : {1.0, 2.0})
            ASSERT_TRUE(Call(view, "ZrWidgetComLstn", {N(id), N(code), ZrFxValue::Bool(true)}));
    driver.TakeCalls();
    // The wheel over the button inside goes up to the kind.
    driver.Wheel("Box.Go", 3);
    EXPECT_EQ(driver.TakeCalls(), std::vector<std::string>{"2 [1, 9, 3]"});
    // Keys go to the focused node's ancestors' kinds first.
    ASSERT_TRUE(Call(view, "ZrWidgetComPrpS", {N(2), N(1), ZrFxValue::Bool(true)}));
    driver.TakeCalls();
    driver.Key(38);
    EXPECT_EQ(driver.TakeCalls(), std::vector<std::string>{"2 [1, 8]"});
    // A click on the kind's own area is its own; the button inside keeps its click.
    driver.Click("Box");
    EXPECT_EQ(driver.TakeCalls().back(), "2 [1, 7]");
    driver.Click("Box.Go");
    EXPECT_EQ(driver.TakeCalls().back(), "2 [2, 516, 0]");
    EXPECT_NE(driver.DrawList().find("\"[in]\""), std::string::npos) << driver.DrawList();
}

TEST_F(ZrFxMovieTest, BundledThemeHoldsTheWidgetTemplates)
{
    m_pOpener->AddFile("Flash/ZrTheme.gfx", ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/ZrTheme.gfx"));
    ZrFxMovieView* view = Open("Front", R"(<movie width="400" height="200" fps="30" theme="ZrTheme"/>)");
    ASSERT_NE(view, nullptr);
    const ZrFxMovieDef& def = *view->GetMovieDef();
    const struct
    {
        const char* name;
        const char* kind;
    } cases[] = {
        {"WindowTitle", "Label"},     {"RowBar", "ListSelection"},  {"ListLabel", "Label"},
        {"ZrGuiLabel", "Label"},      {"ScrollBar", "ScrollBar"},   {"ScrollThumb", "Shape"},
        {"DropdownButton", "Button"}, {"DropdownEntry", "Label"},   {"DropdownList", "Shape"},
        {"Slider", "Slider"},         {"SliderThumb", "Shape"},     {"TextInput", "TextInput"},
        {"Caret", "Shape"},           {"CheckBox", "CheckBox"},     {"CheckMark", "Shape"},
    };
    for (const auto& c : cases) {
        const ZrFxMovieDef::Template* t = def.FindTemplate(c.name);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->m_strKind, c.kind) << c.name;
        EXPECT_GE(t->m_iStyle, 0) << c.name;
    }
    EXPECT_TRUE(m_pLog->m_aLines.empty());
}
} // namespace
