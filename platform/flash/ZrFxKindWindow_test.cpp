// Window, drop-down and slider kind tests: focus by property 260 and methods 260 to 263 with keys alike, the
// drop-down's button, open list on top, entry clicks, keys and clearing, and the slider's range, snapping, track,
// drag and keys.
#include "platform/flash/ZrFxKindDropdown.h"
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxTestDriver.h"
#include "tests/ZrFxMovieFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const char* const FORM = R"(<movie width="400" height="400" fps="30">
  <style name="F" fill="#202020" over="#404040" text="#FFFFFF"/>
  <style name="Entry" fill="#30303000" over="#505050" text="#FFFFFF"/>
  <style name="Pop" fill="#101010"/>
  <template name="Entry" kind="Button" style="Entry" h="20"/>
  <template name="DropdownList" kind="Shape" style="Pop"/>
  <template name="SliderThumb" kind="Shape" style="F" w="10"/>
  <node name="Form" kind="Window" x="0" y="0" w="400" h="400">
    <set code="261" value="true"/>
    <node name="Pick" kind="DropdownMenu" x="10" y="50" w="200" h="30" style="F"/>
    <node name="Volume" kind="Slider" x="10" y="200" w="110" h="20" style="F"/>
    <node name="Ok" kind="Button" x="10" y="250" w="100" h="30" style="F"/>
    <node name="Under" kind="Button" x="10" y="90" w="200" h="40" style="F" focusable="false"/>
  </node>
</movie>)";

class ZrFxKindFormTest : public ZrFxMovieTest
{
protected:
    void SetUp() override
    {
        m_pView = Open("Form", FORM);
        ASSERT_NE(m_pView, nullptr);
        m_pDriver = std::make_unique<ZrFxTestDriver>(m_pView);
        m_pView->Advance(0.0f);
        m_pDriver->TakeCalls();
    }
    f64 Id(const char* path)
    {
        ZrFxNodeInfo info;
        EXPECT_TRUE(m_pDriver->Node(path, info)) << path;
        return info.m_uGuiId;
    }
    ZrFxValue Get(const char* path, u32 code)
    {
        ZrFxValue out;
        EXPECT_TRUE(Call(m_pView, "ZrWidgetComPrpG", {N(Id(path)), N(code)}, &out));
        return out;
    }
    void Method(const char* path, u32 code, std::vector<ZrFxValue> args = {})
    {
        args.insert(args.begin(), {N(Id(path)), N(code)});
        ASSERT_TRUE(Call(m_pView, "ZrWidgetComMeth", args));
    }
    void Listen(const char* path, u32 code)
    {
        ASSERT_TRUE(Call(m_pView, "ZrWidgetComLstn", {N(Id(path)), N(code), ZrFxValue::Bool(true)}));
    }
    bool Focused(const char* path)
    {
        ZrFxNodeInfo info;
        return m_pDriver->Node(path, info) && info.m_bFocused;
    }
    // A drop-down of three entries with a row bar each, as the game's drop-down builds it.
    void FillDropdown()
    {
        Method("Form.Pick", 516, {S("PickDropdownList"), S("List")});
        Method("Form.Pick", 769, {S("PickButtonElement"), S("Entry"), S("Entry"), ZrFxValue::Bool(false)});
        m_pView->Advance(0.0f);
        for (int i = 0; i < 3; ++i) {
            Method("Form.Pick.PickPopup.PickDropdownList", 768, {S(("PickDropdownListE" + std::to_string(i)).c_str()),
                                                                 S("Entry")});
            m_pView->Advance(0.0f);
            const std::string entry = "Form.Pick.PickPopup.PickDropdownList.PickDropdownListE" + std::to_string(i);
            ASSERT_TRUE(Call(m_pView, "ZrWidgetComPrpS",
                             {N(Id(entry.c_str())), N(520), S(("Choice " + std::to_string(i)).c_str())}));
        }
        m_pView->Advance(0.0f);
        m_pDriver->TakeCalls();
    }

    ZrFxMovieView* m_pView = nullptr;
    std::unique_ptr<ZrFxTestDriver> m_pDriver;
};

TEST_F(ZrFxKindFormTest, WindowFocusByPropertyMethodsAndKeysAlike)
{
    EXPECT_EQ(Get("Form", 261), ZrFxValue::Bool(true)); // the initial set is kept
    EXPECT_EQ(Get("Form", 260), S(""));
    // 263: the first child, quietly (not drawn in the over colour).
    Method("Form", 263);
    EXPECT_TRUE(Focused("Form.Pick"));
    EXPECT_EQ(m_pDriver->DrawList().find("RECT 10 50 200 30 #404040FF"), std::string::npos);
    EXPECT_EQ(Get("Form", 260), S("Pick"));
    // 260 [2] and the Down key move alike, and then the focus is drawn.
    Method("Form", 260, {N(2)});
    EXPECT_TRUE(Focused("Form.Volume"));
    EXPECT_NE(m_pDriver->DrawList().find("RECT 10 200 110 20 #404040FF"), std::string::npos);
    EXPECT_TRUE(m_pDriver->Key(40));
    EXPECT_TRUE(Focused("Form.Ok"));
    EXPECT_EQ(Get("Form", 260), S("Ok"));
    Method("Form", 260, {N(1)});
    EXPECT_TRUE(Focused("Form.Volume"));
    // A name written to 260 moves the focus there; a name of no focusable child changes nothing, with a line.
    ASSERT_TRUE(Call(m_pView, "ZrWidgetComPrpS", {N(Id("Form")), N(260), S("Ok")}));
    EXPECT_TRUE(Focused("Form.Ok"));
    m_pLog->m_aLines.clear();
    ASSERT_TRUE(Call(m_pView, "ZrWidgetComPrpS", {N(Id("Form")), N(260), S("Under")}));
    EXPECT_TRUE(Focused("Form.Ok"));
    EXPECT_EQ(CountLog("no focusable child \"Under\""), 1u);
    Method("Form", 260, {N(7)});
    EXPECT_EQ(CountLog("method 260 takes a direction"), 1u);
    // 261 and Enter click the focused child.
    Listen("Form.Ok", 516);
    m_pDriver->TakeCalls();
    Method("Form", 261);
    EXPECT_TRUE(m_pDriver->Key(13));
    std::vector<std::string> clicks;
    for (const std::string& call : m_pDriver->TakeCalls())
        if (call.find(", 516, 0]") != std::string::npos)
            clicks.push_back(call);
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(ZrFxKindFormTest, DropdownOpensOnTopAndReportsTheChosenEntry)
{
    FillDropdown();
    Listen("Form.Pick", 768);
    m_pDriver->TakeCalls();
    ZrFxNodeInfo info;
    ASSERT_TRUE(m_pDriver->Node("Form.Pick.PickPopup", info));
    EXPECT_FALSE(info.m_bVisible);
    // A click on the button opens it; the list lies under the button, over the button below the drop-down.
    EXPECT_TRUE(m_pDriver->Click("Form.Pick.PickButtonElement"));
    EXPECT_EQ(Get("Form.Pick", 768), ZrFxValue::Bool(true));
    ASSERT_TRUE(m_pDriver->Node("Form.Pick.PickPopup.PickDropdownList.PickDropdownListE2", info));
    EXPECT_TRUE(info.m_bVisible);
    EXPECT_EQ(info.m_fY, 50.0f + 30 + 2 * 20);
    const std::string lines = m_pDriver->DrawList();
    EXPECT_GT(lines.find("\"Choice 2\""), lines.find("RECT 10 90 200 40")) << lines;
    // Entry 2, over "Under": the drop-down takes it.
    m_pDriver->TakeCalls();
    EXPECT_TRUE(m_pDriver->Click("Form.Pick.PickPopup.PickDropdownList.PickDropdownListE2"));
    EXPECT_EQ(m_pDriver->TakeCalls().back(), "2 [" + std::to_string(static_cast<int>(Id("Form.Pick"))) + ", 768]");
    EXPECT_EQ(Get("Form.Pick", 769), N(2));
    EXPECT_EQ(Get("Form.Pick", 515), N(2));
    EXPECT_EQ(Get("Form.Pick", 768), ZrFxValue::Bool(false));
    ASSERT_TRUE(m_pDriver->Node("Form.Pick.PickButtonElement", info));
    EXPECT_EQ(info.m_strShownText, "Choice 2");
    // The game's own writes: 769 shows the entry and sends nothing; 770 likewise; 771 clears the button.
    ASSERT_TRUE(Call(m_pView, "ZrWidgetComPrpS", {N(Id("Form.Pick")), N(769), N(0)}));
    ASSERT_TRUE(m_pDriver->Node("Form.Pick.PickButtonElement", info));
    EXPECT_EQ(info.m_strShownText, "Choice 0");
    Method("Form.Pick", 770, {N(1)});
    ASSERT_TRUE(m_pDriver->Node("Form.Pick.PickButtonElement", info));
    EXPECT_EQ(info.m_strShownText, "Choice 1");
    EXPECT_TRUE(m_pDriver->TakeCalls().empty());
    m_pLog->m_aLines.clear();
    Method("Form.Pick", 770, {N(9)});
    EXPECT_EQ(CountLog("no entry 9"), 1u);
    Method("Form.Pick", 771);
    ASSERT_TRUE(m_pDriver->Node("Form.Pick.PickButtonElement", info));
    EXPECT_EQ(info.m_strShownText, "");
}

TEST_F(ZrFxKindFormTest, DropdownKeysWindowCancelAndMethodOpen)
{
    FillDropdown();
    Listen("Form.Pick", 768);
    Method("Form", 263);
    m_pDriver->TakeCalls();
    // Enter on the focused drop-down opens it; Down twice and Enter choose entry 1 (the first Down highlights 0).
    EXPECT_TRUE(m_pDriver->Key(13));
    EXPECT_TRUE(ZrFxDropdown::IsOpen(*m_pView, static_cast<u32>(m_pView->FindPath("Form.Pick"))));
    EXPECT_TRUE(m_pDriver->Key(40));
    EXPECT_TRUE(m_pDriver->Key(40));
    EXPECT_TRUE(Focused("Form.Pick")); // the open list keeps the keys
    EXPECT_TRUE(m_pDriver->Key(13));
    EXPECT_EQ(Get("Form.Pick", 769), N(1));
    EXPECT_EQ(m_pDriver->TakeCalls().size(), 1u);
    // Closed, Down moves the focus on.
    EXPECT_TRUE(m_pDriver->Key(40));
    EXPECT_TRUE(Focused("Form.Volume"));
    // Method 768 opens; the window's 262 closes every open drop-down inside it.
    Method("Form.Pick", 768, {ZrFxValue::Bool(true)});
    EXPECT_EQ(Get("Form.Pick", 768), ZrFxValue::Bool(true));
    Method("Form", 262);
    EXPECT_EQ(Get("Form.Pick", 768), ZrFxValue::Bool(false));
    EXPECT_TRUE(m_pDriver->TakeCalls().empty());
}

TEST_F(ZrFxKindFormTest, SliderMovesByItsStepWithinItsRange)
{
    const f64 slider = Id("Form.Volume");
    auto set = [&](u32 code, const ZrFxValue& v) {
        ASSERT_TRUE(Call(m_pView, "ZrWidgetComPrpS", {N(slider), N(code), v}));
    };
    // As the game's slider registers: live, maximum, minimum, step, snapping.
    set(512, ZrFxValue::Bool(false));
    set(514, N(100));
    set(513, N(-5));
    set(517, N(5));
    set(516, ZrFxValue::Bool(true));
    EXPECT_EQ(Get("Form.Volume", 515), N(0)); // in range and on a step from -5 as it was
    set(515, N(50));
    Listen("Form.Volume", 512);
    m_pDriver->TakeCalls();
    const std::string changed = "2 [" + std::to_string(static_cast<int>(slider)) + ", 512]";
    // Keys: a step each way, reported at once; up and down stay with the window.
    ASSERT_TRUE(Call(m_pView, "ZrWidgetComPrpS", {N(slider), N(1), ZrFxValue::Bool(true)}));
    m_pDriver->TakeCalls();
    EXPECT_TRUE(m_pDriver->Key(39));
    EXPECT_EQ(Get("Form.Volume", 515), N(55));
    EXPECT_EQ(m_pDriver->TakeCalls(), std::vector<std::string>{changed});
    EXPECT_TRUE(m_pDriver->Key(37));
    EXPECT_TRUE(m_pDriver->Key(37));
    EXPECT_EQ(Get("Form.Volume", 515), N(45));
    m_pDriver->TakeCalls();
    auto mouse = [&](u32 type, f32 x, f32 y) {
        ZrFxEvent event;
        event.m_uType = type;
        event.m_fX = x;
        event.m_fY = y;
        m_pView->HandleEvent(event);
    };
    // The track left of the thumb: one step down, reported once.
    ZrFxNodeInfo thumb;
    ASSERT_TRUE(m_pDriver->Node("Form.Volume.VolumeThumb", thumb));
    EXPECT_NEAR(thumb.m_fX, 10 + (45.0 + 5) / 105 * 100, 0.01);
    mouse(ZrFxEvent::MOUSE_MOVE, 12, 210);
    mouse(ZrFxEvent::MOUSE_DOWN, 12, 210);
    mouse(ZrFxEvent::MOUSE_UP, 12, 210);
    EXPECT_EQ(Get("Form.Volume", 515), N(40));
    EXPECT_EQ(m_pDriver->TakeCalls(), std::vector<std::string>{changed});
    // Dragging the thumb far right: not live, so one report at the release, at the maximum.
    ASSERT_TRUE(m_pDriver->Node("Form.Volume.VolumeThumb", thumb));
    const f32 grab = thumb.m_fX + thumb.m_fWidth / 2;
    mouse(ZrFxEvent::MOUSE_MOVE, grab, 210);
    mouse(ZrFxEvent::MOUSE_DOWN, grab, 210);
    mouse(ZrFxEvent::MOUSE_MOVE, grab + 30, 210);
    mouse(ZrFxEvent::MOUSE_MOVE, 390, 210);
    EXPECT_EQ(Get("Form.Volume", 515), N(100));
    EXPECT_TRUE(m_pDriver->TakeCalls().empty());
    mouse(ZrFxEvent::MOUSE_UP, 390, 210);
    EXPECT_EQ(m_pDriver->TakeCalls(), std::vector<std::string>{changed});
    // Live: each change while dragging reports.
    set(512, ZrFxValue::Bool(true));
    ASSERT_TRUE(m_pDriver->Node("Form.Volume.VolumeThumb", thumb));
    mouse(ZrFxEvent::MOUSE_DOWN, thumb.m_fX + 5, 210);
    mouse(ZrFxEvent::MOUSE_MOVE, thumb.m_fX + 5 - 50, 210);
    EXPECT_EQ(m_pDriver->TakeCalls(), std::vector<std::string>{changed});
    mouse(ZrFxEvent::MOUSE_UP, thumb.m_fX + 5 - 50, 210);
    EXPECT_TRUE(m_pDriver->TakeCalls().empty());
    // The game's own writes stay in range and on a step, unreported.
    set(515, N(1000));
    EXPECT_EQ(Get("Form.Volume", 515), N(100));
    set(515, N(12));
    EXPECT_EQ(Get("Form.Volume", 515), N(10));
    EXPECT_TRUE(m_pDriver->TakeCalls().empty());
}
} // namespace

namespace
{
// A window with a list the keys may enter, a plain list they pass by, and a button under both.
const char* const ROLES = R"(<movie width="400" height="400" fps="30">
  <style name="F" fill="#202020" over="#404040" text="#FFFFFF"/>
  <style name="RowBar" fill="#10101000" selected="#52B788FF"/>
  <node name="Pick" kind="Window" x="0" y="0" w="400" h="400">
    <node name="Top" kind="Button" x="10" y="10" w="100" h="30" style="F"/>
    <node name="Roles" kind="ScrollingList" x="10" y="50" w="180" h="84" focusable="true"/>
    <node name="Plain" kind="ScrollingList" x="200" y="50" w="180" h="84"/>
    <node name="Ok" kind="Button" x="10" y="300" w="100" h="30" style="F"/>
  </node>
</movie>)";

class ZrFxKindListKeysTest : public ZrFxKindFormTest
{
protected:
    void SetUp() override
    {
        m_pView = Open("Roles", ROLES);
        ASSERT_NE(m_pView, nullptr);
        m_pDriver = std::make_unique<ZrFxTestDriver>(m_pView);
        m_pView->Advance(0.0f);
        for (const char* list : {"Pick.Roles", "Pick.Plain"}) {
            ASSERT_TRUE(Call(m_pView, "ZrWidgetComPrpS", {N(Id(list)), N(521), ZrFxValue::Array({N(2)})}));
            ZrFxValue rows = ZrFxValue::Array();
            for (int i = 0; i < 5; ++i)
                rows.GetArray().push_back(ZrFxValue::Array({S(("Role " + std::to_string(i)).c_str())}));
            ASSERT_TRUE(Call(m_pView, "ZrWidgetComPrpS", {N(Id(list)), N(520), rows}));
        }
        Listen("Pick.Roles", 516);
        m_pView->Advance(0.0f);
        m_pDriver->TakeCalls();
    }
    // The rows the keys mark, by their selected property.
    std::string Marked()
    {
        std::string out;
        for (int i = 0; i < 5; ++i) {
            ZrFxNodeInfo info;
            const std::string path = "Pick.Roles.RolesR" + std::to_string(i);
            if (m_pDriver->Node(path.c_str(), info) && info.m_kProperties[513] == ZrFxValue::Bool(true))
                out += std::to_string(i);
        }
        return out;
    }
};

TEST_F(ZrFxKindListKeysTest, AFocusableListTakesUpDownAndEnterAndLetsTheFocusOnPastItsEnds)
{
    const std::string id = std::to_string(static_cast<u32>(Id("Pick.Roles")));
    Method("Pick", 263);
    EXPECT_TRUE(Focused("Pick.Top"));
    // Down from the button: the list takes the focus (the plain list beside it never does) and marks its first row.
    EXPECT_TRUE(m_pDriver->Key(40));
    EXPECT_TRUE(Focused("Pick.Roles"));
    EXPECT_EQ(Marked(), "");
    m_pView->Advance(0.0f);
    EXPECT_EQ(Marked(), "0");
    // The arrow key and the window's method 260 alike go along the rows; the fourth comes into view.
    EXPECT_TRUE(m_pDriver->Key(40));
    Method("Pick", 260, {N(2)});
    Method("Pick", 260, {N(2)});
    EXPECT_TRUE(Focused("Pick.Roles"));
    EXPECT_EQ(Marked(), "3");
    ZrFxNodeInfo fourth;
    ASSERT_TRUE(m_pDriver->Node("Pick.Roles.RolesR3", fourth));
    EXPECT_TRUE(fourth.m_bVisible);
    EXPECT_TRUE(m_pDriver->Key(38));
    EXPECT_EQ(Marked(), "2");
    // Enter and the window's 261 send the marked row's click, as the pointer's.
    EXPECT_TRUE(m_pDriver->Key(13));
    Method("Pick", 261);
    EXPECT_EQ(m_pDriver->TakeCalls(),
              (std::vector<std::string>{"2 [" + id + ", 516, 2]", "2 [" + id + ", 516, 2]"}));
    // Past the last row the focus moves on down; the mark goes with it.
    for (int i = 0; i < 3; ++i)
        Method("Pick", 260, {N(2)});
    EXPECT_TRUE(Focused("Pick.Ok"));
    m_pView->Advance(0.0f);
    EXPECT_EQ(Marked(), "");
    // Back up: the first row again; Up past it goes to the button above.
    Method("Pick", 260, {N(1)});
    EXPECT_TRUE(Focused("Pick.Roles"));
    m_pView->Advance(0.0f);
    EXPECT_EQ(Marked(), "0");
    EXPECT_TRUE(m_pDriver->Key(38));
    EXPECT_TRUE(Focused("Pick.Top"));
    // A pointer click on a row is unchanged; a disabled list is passed by.
    EXPECT_TRUE(m_pDriver->Click("Pick.Roles.RolesR1E0"));
    EXPECT_EQ(m_pDriver->TakeCalls().back(), "2 [" + id + ", 516, 1]");
    ASSERT_TRUE(Call(m_pView, "ZrWidgetComPrpS", {N(Id("Pick.Roles")), N(0), ZrFxValue::Bool(true)}));
    Method("Pick", 263);
    EXPECT_TRUE(m_pDriver->Key(40));
    EXPECT_TRUE(Focused("Pick.Ok"));
}
} // namespace
