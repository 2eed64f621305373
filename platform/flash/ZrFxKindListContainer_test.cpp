// Table kind tests: a list container's rows, cells and scroll bar are laid out from the first row shown; the wheel,
// the bar's arrows and thumb and the keys move the bar within its range; row clicks report the row and change the
// selection; columns take and give back elements; the item above reports its clicks; the frame looks as it should.
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxTestDriver.h"
#include "tests/ZrFxMovieFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class ZrFxTableTest : public ZrFxMovieTest
{
protected:
    void SetUp() override
    {
        m_pOpener->AddFile("Flash/ZrTheme.gfx",
                           ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/ZrTheme.gfx"));
        // The table is 300 by 252: an item above of 28, then eight rows of 28; without the item, nine rows.
        m_pView = Open("Table", R"(<movie width="400" height="300" fps="30" theme="ZrTheme">
  <template name="CellShape" kind="Shape" style="Panel"/>
  <node name="Table" kind="ListContainer" x="20" y="10" w="300" h="252">
    <node name="Name" kind="List" w="150"/>
    <node name="Points" kind="List" x="150" w="100"/>
  </node>
</movie>)");
        ASSERT_NE(m_pView, nullptr);
        m_pDriver = std::make_unique<ZrFxTestDriver>(m_pView);
        m_pView->Advance(0.0f);
        m_pDriver->TakeCalls();
        m_uTable = Id("Table");
    }
    void TearDown() override { m_pDriver.reset(); }
    f64 Id(const char* path)
    {
        ZrFxNodeInfo info;
        EXPECT_TRUE(m_pDriver->Node(path, info)) << path;
        return info.m_uGuiId;
    }
    ZrFxNodeInfo Info(const char* path)
    {
        ZrFxNodeInfo info;
        EXPECT_TRUE(m_pDriver->Node(path, info)) << path;
        return info;
    }
    void Method(f64 id, u32 code, std::vector<ZrFxValue> args)
    {
        args.insert(args.begin(), {N(id), N(code)});
        EXPECT_TRUE(Call(m_pView, "ZrWidgetComMeth", args));
    }
    void Listen(f64 id, u32 code) { EXPECT_TRUE(Call(m_pView, "ZrWidgetComLstn", {N(id), N(code), ZrFxValue::Bool(true)})); }
    void Property(f64 id, u32 code, const ZrFxValue& value)
    {
        EXPECT_TRUE(Call(m_pView, "ZrWidgetComPrpS", {N(id), N(code), value}));
    }
    // Rows as the game makes them: an element in each column, then the row bar and its completion.
    void AddRows(u32 count)
    {
        for (u32 i = 0; i < count; ++i) {
            const std::string n = std::to_string(m_uRows++);
            Method(Id("Table.Name"), 768, {S(("NameE" + n).c_str()), S("ZrGuiLabel")});
            Method(Id("Table.Points"), 768, {S(("PointsE" + n).c_str()), S("ZrGuiLabel")});
            Method(m_uTable, 512, {S(("TableSe" + n).c_str()), S("RowBar")});
            Method(m_uTable, 522, {S(("TableSe" + n).c_str())});
        }
        m_pView->Advance(0.0f);
    }

    ZrFxMovieView* m_pView = nullptr;
    std::unique_ptr<ZrFxTestDriver> m_pDriver;
    f64 m_uTable = 0;
    u32 m_uRows = 0;
};
} // namespace

TEST_F(ZrFxTableTest, RowsAndCellsStackBelowTheItemAboveFromTheFirstRowShown)
{
    Method(m_uTable, 518, {S("TableScrollBar"), S("ScrollBar")});
    Method(m_uTable, 520, {S("Club")});
    Method(m_uTable, 516, {S("Name"), S("List")});
    Method(m_uTable, 516, {S("Points"), S("List")});
    AddRows(20);
    // Created widgets are announced at the next advance, under the container.
    const std::vector<std::string> calls = m_pDriver->TakeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().rfind("0 [", 0), 0u);
    const ZrFxNodeInfo row3 = Info("Table.TableSe3");
    EXPECT_EQ(row3.m_strKind, "ListSelection");
    EXPECT_FLOAT_EQ(row3.m_fY, 10 + 28 + 3 * 28);
    EXPECT_FLOAT_EQ(row3.m_fX, 20);
    EXPECT_FLOAT_EQ(row3.m_fWidth, 300 - 14);
    EXPECT_FLOAT_EQ(row3.m_fHeight, 28);
    EXPECT_TRUE(row3.m_bVisible);
    EXPECT_FALSE(Info("Table.TableSe8").m_bVisible);
    const ZrFxNodeInfo cell = Info("Table.Points.PointsE3");
    EXPECT_EQ(cell.m_strKind, "Label");
    EXPECT_FLOAT_EQ(cell.m_fY, row3.m_fY);
    EXPECT_FLOAT_EQ(cell.m_fX, 20 + 150);
    EXPECT_FLOAT_EQ(cell.m_fWidth, 100);
    const ZrFxNodeInfo bar = Info("Table.TableScrollBar");
    EXPECT_FLOAT_EQ(bar.m_fX, 20 + 300 - 14);
    EXPECT_FLOAT_EQ(bar.m_fY, 10 + 28);
    EXPECT_EQ(Info("Table.TableItemAbove").m_strShownText, "Club");
    // The first row shown: row 1 at the top, rows 1 to 8 visible.
    Property(m_uTable, 516, N(1));
    EXPECT_FLOAT_EQ(Info("Table.TableSe1").m_fY, 10 + 28);
    EXPECT_FALSE(Info("Table.TableSe0").m_bVisible);
    EXPECT_TRUE(Info("Table.TableSe8").m_bVisible);
    EXPECT_FALSE(Info("Table.Name.NameE9").m_bVisible);
    // Beyond the last page the first row stops at the last full page.
    Property(m_uTable, 516, N(50));
    EXPECT_TRUE(Info("Table.TableSe19").m_bVisible);
    EXPECT_FLOAT_EQ(Info("Table.TableSe12").m_fY, 10 + 28);
}

TEST_F(ZrFxTableTest, TheWheelTheArrowsAndTheThumbMoveTheBarWithinItsRange)
{
    Method(m_uTable, 518, {S("TableScrollBar"), S("ScrollBar")});
    Method(m_uTable, 516, {S("Name"), S("List")});
    AddRows(11);
    const f64 bar = Id("Table.TableScrollBar");
    Listen(bar, 512);
    m_pDriver->TakeCalls();
    // Towards the user: one row down; eleven rows of which nine show leave two positions.
    EXPECT_TRUE(m_pDriver->Wheel("Table.TableSe2", -1.0f));
    EXPECT_EQ(m_pDriver->TakeCalls(), (std::vector<std::string>{"2 [" + std::to_string(static_cast<u32>(bar)) + ", 512, 1]"}));
    m_pDriver->Wheel("Table.TableSe2", -1.0f);
    m_pDriver->Wheel("Table.TableSe2", -1.0f);
    EXPECT_EQ(m_pDriver->TakeCalls().size(), 1u); // stops at 2
    EXPECT_TRUE(m_pDriver->Click("Table.TableScrollBar.TableScrollBarUp"));
    EXPECT_EQ(m_pDriver->TakeCalls(), (std::vector<std::string>{"2 [" + std::to_string(static_cast<u32>(bar)) + ", 512, 1]"}));
    // The game's position moves the thumb and reports nothing.
    Method(bar, 513, {N(0)});
    const ZrFxNodeInfo top = Info("Table.TableScrollBar.TableScrollBarThumb");
    EXPECT_TRUE(top.m_bVisible);
    EXPECT_TRUE(m_pDriver->TakeCalls().empty());
    // Dragging the thumb to the bottom: the last position.
    EXPECT_TRUE(m_pDriver->Drag("Table.TableScrollBar.TableScrollBarThumb", "Table.TableScrollBar.TableScrollBarDown"));
    const std::vector<std::string> dragged = m_pDriver->TakeCalls();
    ASSERT_FALSE(dragged.empty());
    EXPECT_EQ(dragged.back(), "2 [" + std::to_string(static_cast<u32>(bar)) + ", 512, 2]");
    EXPECT_GT(Info("Table.TableScrollBar.TableScrollBarThumb").m_fY, top.m_fY);
}

TEST_F(ZrFxTableTest, RowClicksReportTheRowAndChangeTheSelection)
{
    Method(m_uTable, 516, {S("Name"), S("List")});
    AddRows(5);
    const f64 row = Id("Table.TableSe3");
    for (u32 code : {523u, 516u})
        Listen(m_uTable, code);
    Listen(row, 516);
    m_pDriver->TakeCalls();
    const std::string table = std::to_string(static_cast<u32>(m_uTable));
    // A click on a cell of the row is the row's: the bar lies over its cells.
    EXPECT_TRUE(m_pDriver->Click("Table.Name.NameE3"));
    EXPECT_EQ(m_pDriver->TakeCalls(),
              (std::vector<std::string>{"2 [" + std::to_string(static_cast<u32>(row)) + ", 516, 3]",
                                        "2 [" + table + ", 523, 3]", "2 [" + table + ", 516, 3]"}));
    EXPECT_EQ(Info("Table").m_kProperties[515], N(3));
    EXPECT_EQ(Info("Table.TableSe3").m_kProperties[513], ZrFxValue::Bool(true));
    // The same row again changes no selection.
    m_pDriver->Click("Table.TableSe3");
    EXPECT_EQ(m_pDriver->TakeCalls().size(), 2u);
    // The game's highlight and reset.
    Method(m_uTable, 517, {ZrFxValue::Bool(true), N(1)});
    EXPECT_EQ(Info("Table.TableSe1").m_kProperties[513], ZrFxValue::Bool(true));
    Method(m_uTable, 521, {});
    EXPECT_EQ(Info("Table.TableSe3").m_kProperties[513], ZrFxValue::Bool(false));
}

TEST_F(ZrFxTableTest, RemovalMovesLaterRowsAndCellsUp)
{
    Method(m_uTable, 516, {S("Name"), S("List")});
    AddRows(4);
    Method(Id("Table.Name"), 769, {N(1)});
    Method(m_uTable, 513, {N(1)});
    m_pView->Advance(0.0f);
    ZrFxNodeInfo gone;
    EXPECT_FALSE(m_pDriver->Node("Table.TableSe1", gone));
    EXPECT_FLOAT_EQ(Info("Table.TableSe2").m_fY, 10 + 1 * 28);
    EXPECT_FLOAT_EQ(Info("Table.Name.NameE2").m_fY, 10 + 1 * 28);
    // The withdrawn widgets were told to the game.
    const std::vector<std::string> calls = m_pDriver->TakeCalls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("1 [", 0) == 0; }),
              2);
    Method(Id("Table.Name"), 771, {});
    Method(m_uTable, 515, {});
    EXPECT_FALSE(m_pDriver->Node("Table.TableSe0", gone));
    EXPECT_FALSE(m_pDriver->Node("Table.Name.NameE0", gone));
    // Bad arguments change nothing.
    Method(m_uTable, 513, {N(7)});
    Method(m_uTable, 513, {S("x")});
    Method(m_uTable, 516, {S("NoSuchColumn"), S("List")});
    EXPECT_EQ(CountLog("no column list \"NoSuchColumn\" to bind"), 1u);
}

TEST_F(ZrFxTableTest, TheItemAboveReportsItsClicks)
{
    Method(m_uTable, 520, {S("Club")});
    Listen(m_uTable, 520);
    m_pDriver->TakeCalls();
    EXPECT_TRUE(m_pDriver->Click("Table.TableItemAbove"));
    EXPECT_EQ(m_pDriver->TakeCalls(),
              (std::vector<std::string>{"2 [" + std::to_string(static_cast<u32>(m_uTable)) + ", 520]"}));
}

TEST_F(ZrFxTableTest, ThePointerOnAndOffRowsReportsTheRows)
{
    Method(m_uTable, 516, {S("Name"), S("List")});
    AddRows(3);
    for (u32 code : {517u, 521u, 522u})
        Listen(m_uTable, code);
    m_pDriver->TakeCalls();
    const std::string table = "2 [" + std::to_string(static_cast<u32>(m_uTable)) + ", ";
    m_pDriver->Hover("Table.TableSe0");
    m_pDriver->Hover("Table.TableSe1");
    EXPECT_EQ(m_pDriver->TakeCalls(), (std::vector<std::string>{table + "517]", table + "521, 0]", table + "522, 0]",
                                                                table + "521, 1]"}));
    // Off the table: the row's out at the next advance, and 517 again on the way back.
    m_pDriver->HoverPoint(390, 290);
    m_pView->Advance(0.0f);
    m_pDriver->Hover("Table.TableSe2");
    const std::vector<std::string> calls = m_pDriver->TakeCalls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
              (std::vector<std::string>{table + "522, 1]", table + "517]", table + "521, 2]"}));
}

TEST_F(ZrFxTableTest, AColumnsListTypeMakesUntypedElementsAndItsAlignmentPlacesLabels)
{
    Method(m_uTable, 516, {S("Name"), S("CellShape")});
    Method(m_uTable, 516, {S("Points"), S("NoSuchTemplate")});
    Property(Id("Table.Points"), 768, N(1));
    Method(Id("Table.Name"), 768, {S("NameE0"), S("")});
    Method(Id("Table.Points"), 768, {S("PointsE0"), S("")});
    Method(Id("Table.Points"), 768, {S("PointsE1"), S("ZrGuiLabel")});
    // The list type's template; a list type without one leaves the label.
    EXPECT_EQ(Info("Table.Name.NameE0").m_strKind, "Shape");
    EXPECT_EQ(Info("Table.Points.PointsE0").m_strKind, "Label");
    // A centred column's labels draw their text in the middle of the cell.
    Property(Id("Table.Points.PointsE1"), 256, S("Mid"));
    m_pView->Display();
    const std::string list = m_pDriver->DrawList();
    const size_t at = list.find("TEXT \"Mid\" ");
    ASSERT_NE(at, std::string::npos) << list;
    const f64 x = std::stod(list.substr(at + 11));
    EXPECT_GT(x, 20 + 150 + 30) << list;
    EXPECT_LT(x, 20 + 150 + 60) << list;
}

// A row template that takes the focus: the arrows walk the rows and Enter clicks the focused one as the pointer does;
// a template's focusable that is neither true nor false refuses the movie.
TEST_F(ZrFxTableTest, RowsOfAFocusableTemplateAreWalkedByTheArrowsAndClickedByEnter)
{
    m_pDriver.reset();
    m_pView = Open("Keyed", R"(<movie width="400" height="300" fps="30" theme="ZrTheme">
  <template name="RowBar" kind="ListSelection" style="RowBar" h="28" focusable="true"/>
  <node name="Table" kind="ListContainer" x="20" y="10" w="300" h="252">
    <node name="Name" kind="List" w="150"/>
    <node name="Points" kind="List" x="150" w="100"/>
  </node>
</movie>)");
    ASSERT_NE(m_pView, nullptr);
    m_pDriver = std::make_unique<ZrFxTestDriver>(m_pView);
    m_pView->Advance(0.0f);
    m_pDriver->TakeCalls();
    m_uTable = Id("Table");
    AddRows(3);
    Listen(m_uTable, 523);
    m_pDriver->TakeCalls();
    const auto focused = [this] {
        const i32 f = m_pView->GetFocusNode();
        return f >= 0 ? m_pView->GetNode(u32(f)).m_strName : std::string();
    };
    for (u32 step = 0; step < 4 && focused() != "TableSe1"; ++step)
        EXPECT_TRUE(m_pDriver->Key(40));
    ASSERT_EQ(focused(), "TableSe1");
    m_pDriver->TakeCalls();
    EXPECT_TRUE(m_pDriver->Key(13));
    const std::string table = std::to_string(static_cast<u32>(m_uTable));
    const std::vector<std::string> calls = m_pDriver->TakeCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "2 [" + table + ", 523, 1]"), calls.end());

    m_pDriver.reset();
    EXPECT_EQ(Open("Refused", R"(<movie width="400" height="300" fps="30">
  <template name="RowBar" kind="ListSelection" h="28" focusable="maybe"/>
</movie>)"),
              nullptr);
    m_pView = nullptr;
}
