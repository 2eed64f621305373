// Panel, icon and scrolling-list kind tests: panels play labels, icons build their buttons and label their own
// label node, multi-icons show frames (of their image strips too) and place symbols, label icons force their case,
// scrolling lists lay out (giving a text that would be cut its room), select, scroll and report rows, and a stacking
// panel keeps its shown buttons in one column.
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxRenderer.h"
#include "platform/flash/ZrFxTestDriver.h"
#include "tests/ZrFxMovieFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
class ZrFxIconKindTest : public ZrFxMovieTest
{
protected:
    void SetUp() override
    {
        m_pOpener->AddFile("Flash/ZrTheme.gfx",
                           ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/ZrTheme.gfx"));
        m_pView = Open("Icons", R"(<movie width="400" height="300" fps="30" theme="ZrTheme">
  <template name="Star" kind="Shape" style="CheckMark" w="6" h="6"/>
  <node name="Box" kind="Panel" w="100" h="100" frames="10" loop="false"><label frame="4" name="intro"/>
    <node name="Inner" kind="Panel" x="10" y="10" w="50" h="50"><node name="Spot" kind="Panel" w="20" h="10"/></node>
  </node>
  <node name="Badge" kind="Icon" x="120" w="40" h="40"><node name="BadgeLabel" kind="Text" y="40" w="40" h="20"
    style="Body"/></node>
  <node name="Crest" kind="MultiIcon" x="200" w="40" h="40" frames="40" loop="false"/>
  <node name="Caption" kind="LabelIcon" y="150" w="200" h="20" style="Body"/>
  <node name="Table" kind="ScrollingList" x="200" y="200" w="180" h="84"/>
  <node name="Field" kind="Shape" x="300" y="100" w="80" h="40"><node name="Marker" kind="MultiIcon" w="10" h="10"/></node>
</movie>)");
        ASSERT_NE(m_pView, nullptr);
        m_pDriver = std::make_unique<ZrFxTestDriver>(m_pView);
        m_pView->Advance(0.0f);
        m_pDriver->TakeCalls();
    }
    void TearDown() override { m_pDriver.reset(); }
    ZrFxNodeInfo Info(const char* path)
    {
        ZrFxNodeInfo info;
        EXPECT_TRUE(m_pDriver->Node(path, info)) << path;
        return info;
    }
    f64 Id(const char* path) { return Info(path).m_uGuiId; }
    void Method(const char* path, u32 code, std::vector<ZrFxValue> args)
    {
        args.insert(args.begin(), {N(Id(path)), N(code)});
        EXPECT_TRUE(Call(m_pView, "ZrWidgetComMeth", args));
    }
    void Property(const char* path, u32 code, const ZrFxValue& value)
    {
        EXPECT_TRUE(Call(m_pView, "ZrWidgetComPrpS", {N(Id(path)), N(code), value}));
    }
    void Listen(const char* path, u32 code)
    {
        EXPECT_TRUE(Call(m_pView, "ZrWidgetComLstn", {N(Id(path)), N(code), ZrFxValue::Bool(true)}));
    }

    ZrFxMovieView* m_pView = nullptr;
    std::unique_ptr<ZrFxTestDriver> m_pDriver;
};
} // namespace

TEST_F(ZrFxIconKindTest, APanelCentresItselfAtFractionsOfAnEnclosingPanel)
{
    // Box at the stage origin (100 x 100), Inner at (10, 10): Spot's centre at (25, 75) of Box is Inner's (15, 65).
    Method("Box.Inner.Spot", 258, {N(0.25), N(0.75), S("Box")});
    ZrFxNodeInfo spot = Info("Box.Inner.Spot");
    EXPECT_FLOAT_EQ(spot.m_fX, 15.0f);
    EXPECT_FLOAT_EQ(spot.m_fY, 70.0f);
    Method("Box.Inner.Spot", 258, {N(0.5), N(0.5), S("Inner")});
    spot = Info("Box.Inner.Spot");
    EXPECT_FLOAT_EQ(spot.m_fX, 25.0f);
    EXPECT_FLOAT_EQ(spot.m_fY, 30.0f);
    // Outside 0..1, or a panel that does not enclose it: it stays, with one line each.
    Method("Box.Inner.Spot", 258, {N(1.5), N(0.5), S("Box")});
    Method("Box.Inner.Spot", 258, {N(0.5), N(0.5), S("Badge")});
    EXPECT_FLOAT_EQ(Info("Box.Inner.Spot").m_fX, 25.0f);
    EXPECT_EQ(CountLog("panel \"Spot\": no place"), 1u);
    EXPECT_EQ(CountLog("panel \"Spot\": no enclosing panel Badge"), 1u);
}

TEST_F(ZrFxIconKindTest, PanelsPlayLabelsAndIconsBuildTheirParts)
{
    Method("Box", 259, {S("intro")});
    EXPECT_EQ(Info("Box").m_uFrame, 4u);
    EXPECT_TRUE(Info("Box").m_bPlaying);
    Method("Box", 259, {S("nowhere")});
    EXPECT_EQ(CountLog("panel \"Box\" has no frame \"nowhere\""), 1u);
    // The icon's button covers it; its own label node shows the key's text once the game answers it.
    Method("Badge", 256, {S("DropdownButton"), S("ZR_TEXT_BADGE"), S("BadgeIcon"), S("BadgeLabel")});
    const ZrFxNodeInfo button = Info("Badge.BadgeIcon");
    EXPECT_EQ(button.m_strKind, "Button");
    EXPECT_FLOAT_EQ(button.m_fWidth, 40);
    m_pView->Advance(0.0f);
    EXPECT_EQ(Info("Badge.BadgeLabel").m_strShownText, "ZR_TEXT_BADGE");
    Property("Badge", 257, S("Champions"));
    EXPECT_EQ(Info("Badge.BadgeLabel").m_strShownText, "Champions");
    // The multi-icon's frame is its strip's frame; placed symbols take their template.
    Method("Crest", 256, {N(12)});
    EXPECT_EQ(Info("Crest").m_uFrame, 13u);
    Method("Crest", 258, {N(5), N(7), S("Star")});
    const ZrFxNodeInfo star = Info("Crest.Star0");
    EXPECT_FLOAT_EQ(star.m_fX, 205);
    EXPECT_FLOAT_EQ(star.m_fWidth, 6);
}

// A multi-icon whose symbol names a node around it stands centred at those fractions of it (a position on a small
// pitch), each call moving the same icon; outside 0..1 it stays, with one line.
TEST_F(ZrFxIconKindTest, AMultiIconCentresItselfAtFractionsOfTheEnclosingNodeItsSymbolNames)
{
    Method("Field.Marker", 258, {N(0.25), N(0.5), S("Field")});
    EXPECT_FLOAT_EQ(Info("Field.Marker").m_fX, 300 + 20 - 5);
    EXPECT_FLOAT_EQ(Info("Field.Marker").m_fY, 100 + 20 - 5);
    Method("Field.Marker", 258, {N(1), N(0), S("Field")});
    EXPECT_FLOAT_EQ(Info("Field.Marker").m_fX, 300 + 80 - 5);
    EXPECT_FLOAT_EQ(Info("Field.Marker").m_fY, 100 - 5);
    Method("Field.Marker", 258, {N(-0.5), N(0), S("Field")});
    EXPECT_FLOAT_EQ(Info("Field.Marker").m_fX, 375);
    EXPECT_EQ(CountLog("multi-icon \"Marker\": no place"), 1u);
    EXPECT_LT(m_pView->FindPath("Field.Marker.Field0"), 0) << "no template made";
}

TEST_F(ZrFxIconKindTest, LabelIconsDrawTheirCase)
{
    Property("Caption", 259, S("upper"));
    Property("Caption", 256, S("First Division"));
    m_pView->Display();
    EXPECT_NE(m_pDriver->DrawList().find("FIRST DIVISION"), std::string::npos) << m_pDriver->DrawList();
}

TEST_F(ZrFxIconKindTest, ScrollingListsLayOutSelectScrollAndReportRows)
{
    ZrFxValue kinds = ZrFxValue::Array({N(2), N(3), N(5)});
    Property("Table", 521, kinds);
    ZrFxValue rows = ZrFxValue::Array();
    for (int i = 0; i < 5; ++i)
        rows.GetArray().push_back(ZrFxValue::Array({S(("Club " + std::to_string(i)).c_str()), N(i), N(0.5)}));
    Property("Table", 520, rows);
    // Three rows of 28 show; a cell per position, the gauge half its column.
    EXPECT_EQ(Info("Table.TableR1E0").m_strShownText, "Club 1");
    EXPECT_FLOAT_EQ(Info("Table.TableR1E0").m_fY, 200 + 28);
    EXPECT_TRUE(Info("Table.TableR2").m_bVisible);
    EXPECT_FALSE(Info("Table.TableR3").m_bVisible);
    EXPECT_FLOAT_EQ(Info("Table.TableR0E2").m_fWidth, 30);
    EXPECT_EQ(Info("Table.TableR0E1").m_strKind, "Shape");
    Listen("Table", 516);
    Listen("Table", 517);
    m_pDriver->TakeCalls();
    const std::string id = std::to_string(static_cast<u32>(Id("Table")));
    EXPECT_TRUE(m_pDriver->Click("Table.TableR2E0"));
    EXPECT_EQ(m_pDriver->TakeCalls(), (std::vector<std::string>{"2 [" + id + ", 517]", "2 [" + id + ", 516, 2]"}));
    // Selecting a row below the page brings it into view; the wheel scrolls back.
    Method("Table", 514, {N(4)});
    EXPECT_TRUE(Info("Table.TableR4").m_bVisible);
    EXPECT_EQ(Info("Table.TableR4").m_kProperties[513], ZrFxValue::Bool(true));
    EXPECT_FALSE(Info("Table.TableR1").m_bVisible);
    EXPECT_TRUE(m_pDriver->Wheel("Table.TableR3", 1.0f));
    EXPECT_TRUE(Info("Table.TableR1").m_bVisible);
    Method("Table", 512, {ZrFxValue::Array({N(1), ZrFxValue::Bool(true)})});
    EXPECT_EQ(Info("Table.TableR1").m_kProperties[513], ZrFxValue::Bool(true));
    Method("Table", 515, {});
    EXPECT_EQ(Info("Table.TableR1").m_kProperties[513], ZrFxValue::Bool(false));
    // Fewer rows: the nodes stay for the next content, hidden.
    Property("Table", 520, ZrFxValue::Array({ZrFxValue::Array({S("Only")})}));
    EXPECT_EQ(Info("Table.TableR0E0").m_strShownText, "Only");
    EXPECT_FALSE(Info("Table.TableR1").m_bVisible);
}

TEST_F(ZrFxIconKindTest, AScrollingListGivesATextThatWouldBeCutItsRoomAndKeepsItsColumnsApart)
{
    // A table row: position, crest, a long club name, three numbers; 180 px share out to 30 a column.
    Property("Table", 521, ZrFxValue::Array({N(2), N(3), N(2), N(2), N(2), N(2)}));
    const std::string name = "Northwick Athletic Reserves";
    ZrFxValue rows = ZrFxValue::Array();
    for (int i = 0; i < 3; ++i)
        rows.GetArray().push_back(ZrFxValue::Array({S(std::to_string(i + 1).c_str()), N(0),
                                                    S(i == 1 ? name.c_str() : "Cole"), N(i), N(10), N(3 * i)}));
    Property("Table", 520, rows);
    const f32 needed = m_pView->MeasureNodeText(static_cast<u32>(m_pView->FindPath("Table.TableR1E2")), name);
    ASSERT_GT(needed, 30.0f);
    f32 right = 200.0f;
    for (u32 k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const ZrFxNodeInfo cell = Info(("Table.TableR1E" + std::to_string(k)).c_str());
        // Each cell starts where the one before it ends, and the row stays inside the list.
        EXPECT_GE(cell.m_fX + 0.01f, right);
        right = cell.m_fX + cell.m_fWidth;
        EXPECT_LE(right, 380.0f + 0.01f);
    }
    // Too narrow for the whole name: the name's column takes the most, the crest keeps its square.
    const ZrFxNodeInfo club = Info("Table.TableR1E2");
    EXPECT_GT(club.m_fWidth, 30.0f);
    EXPECT_GT(club.m_fWidth, 3 * Info("Table.TableR1E3").m_fWidth);
    EXPECT_FLOAT_EQ(Info("Table.TableR1E1").m_fWidth, 20.0f);
    // Short texts again: equal columns (the text 6 px inside its column of 30 from 260).
    rows = ZrFxValue::Array({ZrFxValue::Array({S("1"), N(0), S("A"), N(1), N(2), N(3)})});
    Property("Table", 520, rows);
    EXPECT_FLOAT_EQ(Info("Table.TableR0E2").m_fX, 266.0f);
    EXPECT_FLOAT_EQ(Info("Table.TableR0E2").m_fWidth, 24.0f);
}

TEST_F(ZrFxIconKindTest, AScrollingListsTextIsItsHeaderRowOverItsColumns)
{
    ZrFxMovieView* view = Open("Titled", R"(<movie width="400" height="300" fps="30" theme="ZrTheme">
  <node name="Table" kind="ScrollingList" x="20" y="10" w="240" h="140" text="#|Club|Pld|Pts|Form"/>
</movie>)");
    ASSERT_NE(view, nullptr);
    // The fixture's helpers drive this movie.
    m_pView = view;
    m_pDriver = std::make_unique<ZrFxTestDriver>(view);
    ZrFxTestDriver& driver = *m_pDriver;
    view->Advance(0.0f);
    // Position, club, two numbers, then three frame cells (the last results) under one title.
    Property("Table", 521, ZrFxValue::Array({N(2), N(2), N(2), N(2), N(4), N(4), N(4)}));
    ZrFxValue rows = ZrFxValue::Array();
    for (int i = 0; i < 6; ++i)
        rows.GetArray().push_back(ZrFxValue::Array({S(std::to_string(i + 1).c_str()), S("Riverside"), N(3), N(9 - i),
                                                    N(0), N(1), N(2)}));
    Property("Table", 520, rows);
    ZrFxNodeInfo title, cell, form, firstRow;
    for (const auto& [k, text] : {std::pair{0, "#"}, std::pair{1, "Club"}, std::pair{2, "Pld"}, std::pair{3, "Pts"}}) {
        ASSERT_TRUE(driver.Node(("Table.TableH" + std::to_string(k)).c_str(), title)) << k;
        ASSERT_TRUE(driver.Node(("Table.TableR0E" + std::to_string(k)).c_str(), cell)) << k;
        EXPECT_EQ(title.m_strShownText, text);
        EXPECT_FLOAT_EQ(title.m_fX, cell.m_fX) << "over its column";
        EXPECT_FLOAT_EQ(title.m_fY, 10.0f) << "at the list's top";
        EXPECT_GE(cell.m_fY, title.m_fY + title.m_fHeight) << "the rows below it";
    }
    ASSERT_TRUE(driver.Node("Table.TableH4", form));
    ASSERT_TRUE(driver.Node("Table.TableR0E6", cell));
    EXPECT_NEAR(form.m_fX + form.m_fWidth, 260.0f, 0.01f) << "the last title spans its untitled columns";
    ZrFxNodeInfo none;
    EXPECT_FALSE(driver.Node("Table.TableH5", none));
    // The list's own text is not drawn as one run; four rows show below the title (140 high, 28 a row).
    EXPECT_EQ(driver.DrawList().find("#|Club"), std::string::npos);
    ASSERT_TRUE(driver.Node("Table.TableR3", firstRow));
    EXPECT_TRUE(firstRow.m_bVisible);
    ASSERT_TRUE(driver.Node("Table.TableR4", firstRow));
    EXPECT_FALSE(firstRow.m_bVisible);
}

TEST_F(ZrFxIconKindTest, AStackingPanelKeepsItsShownButtonsInOneColumnAndGrowsToHoldThem)
{
    ZrFxMovieView* view = Open("Column", R"(<movie width="300" height="400" fps="30" theme="ZrTheme">
  <node name="Column" kind="Panel" x="10" y="20" w="200" h="100" stack="8">
    <node name="Mark" kind="Panel" w="1" h="1"/>
    <node name="One" kind="Button" x="16" y="16" w="160" h="40" style="Button"/>
    <node name="Two" kind="Button" x="16" y="64" w="160" h="40" style="Button" visible="false"/>
    <node name="Three" kind="Button" x="16" y="64" w="160" h="40" style="Button"/>
    <node name="Four" kind="Button" x="16" y="112" w="160" h="30" style="Button"/>
  </node>
</movie>)");
    ASSERT_NE(view, nullptr);
    ZrFxTestDriver driver(view);
    const auto top = [&](const char* path) {
        ZrFxNodeInfo info;
        EXPECT_TRUE(driver.Node(path, info)) << path;
        return info;
    };
    const auto show = [&](const char* path, bool shown) {
        EXPECT_TRUE(Call(view, "ZrWidgetComPrpS", {N(top(path).m_uGuiId), N(5), ZrFxValue::Bool(shown)}));
        view->Advance(0.0f);
    };
    const struct
    {
        bool m_bTwo, m_bFour;
        std::vector<std::pair<const char*, f32>> m_aTops; // stage tops of the shown buttons
        f32 m_fHeight; // the panel grown to its last shown button and the first one's margin
    } cases[] = {
        {false, true, {{"Column.One", 36}, {"Column.Three", 84}, {"Column.Four", 132}}, 158},
        {true, true, {{"Column.One", 36}, {"Column.Two", 84}, {"Column.Three", 132}, {"Column.Four", 180}}, 206},
        {true, false, {{"Column.One", 36}, {"Column.Two", 84}, {"Column.Three", 132}}, 168},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m_bTwo << c.m_bFour);
        show("Column.Two", c.m_bTwo);
        show("Column.Four", c.m_bFour);
        for (const auto& [path, y] : c.m_aTops)
            EXPECT_FLOAT_EQ(top(path).m_fY, y) << path;
        EXPECT_FLOAT_EQ(top("Column").m_fHeight, c.m_fHeight);
    }
    // The panel's other children stay where they are.
    EXPECT_FLOAT_EQ(top("Column.Mark").m_fY, 20.0f);
}

TEST_F(ZrFxIconKindTest, AScrollingListReportsTheRowUnderThePointer)
{
    Property("Table", 521, ZrFxValue::Array({N(2)}));
    ZrFxValue rows = ZrFxValue::Array();
    for (int i = 0; i < 3; ++i)
        rows.GetArray().push_back(ZrFxValue::Array({S(("Club " + std::to_string(i)).c_str())}));
    Property("Table", 520, rows);
    Listen("Table", 514);
    Listen("Table", 515);
    m_pDriver->TakeCalls();
    const std::string id = std::to_string(static_cast<u32>(Id("Table")));
    // Onto row 0, across to row 2 (out of 0 first), within row 2 (nothing), off the list (out of 2).
    EXPECT_TRUE(m_pDriver->Hover("Table.TableR0"));
    EXPECT_TRUE(m_pDriver->Hover("Table.TableR2E0"));
    EXPECT_TRUE(m_pDriver->Hover("Table.TableR2"));
    m_pDriver->HoverPoint(1, 299);
    EXPECT_EQ(m_pDriver->TakeCalls(),
              (std::vector<std::string>{"2 [" + id + ", 514, 0]", "2 [" + id + ", 515, 0]", "2 [" + id + ", 514, 2]",
                                        "2 [" + id + ", 515, 2]"}));
}

TEST_F(ZrFxIconKindTest, AMultiIconWithAStripImageDrawsTheFrameItShowsAndAMadeIconTakesItsTemplatesStrip)
{
    ZrFxMovieView* view = Open("Strips", R"(<movie width="200" height="100" fps="30" theme="ZrTheme">
  <image name="Strip" w="400" h="100" frames="4" src="Flash\Strips\Test"/>
  <image name="Whole" w="100" h="100"/>
  <template name="StripIcon" kind="MultiIcon" image="Strip"/>
  <node name="Icon" kind="MultiIcon" w="100" h="100" image="Strip"/>
  <node name="Plain" kind="MultiIcon" x="100" w="50" h="50" image="Whole"/>
  <node name="Button" kind="IconButton" y="50" w="50" h="50" style="Button"/>
</movie>)");
    ASSERT_NE(view, nullptr);
    ZrFxTestDriver driver(view);
    view->Advance(0.0f);
    const auto id = [&](const char* path) {
        ZrFxNodeInfo info;
        EXPECT_TRUE(driver.Node(path, info)) << path;
        return N(info.m_uGuiId);
    };
    const auto lines = [&]() {
        view->Display();
        return m_pRenderer->m_strLastLines;
    };
    // Frame n draws the n-th quarter of the strip; one past the strip keeps the frame drawn; a plain image is whole.
    const struct
    {
        f64 m_dFrame;
        const char* m_pLine;
    } rows[] = {{0, "IMAGE Strip 0 0 100 100 u=0..250\n"},
                {2, "IMAGE Strip 0 0 100 100 u=500..750\n"},
                {3, "IMAGE Strip 0 0 100 100 u=750..1000\n"},
                {4, "IMAGE Strip 0 0 100 100 u=750..1000\n"},
                {1, "IMAGE Strip 0 0 100 100 u=250..500\n"}};
    for (const auto& row : rows) {
        EXPECT_TRUE(Call(view, "ZrWidgetComMeth", {id("Icon"), N(256), N(row.m_dFrame)}));
        const std::string drawn = lines();
        EXPECT_NE(drawn.find(row.m_pLine), std::string::npos) << row.m_dFrame << ":\n" << drawn;
        EXPECT_NE(drawn.find("IMAGE Whole 100 0 50 50\n"), std::string::npos) << drawn;
    }
    // An icon button's icon made from the template shows the template's strip.
    EXPECT_TRUE(Call(view, "ZrWidgetComMeth", {id("Button"), N(768), S("ButtonIcon"), S("StripIcon")}));
    EXPECT_TRUE(Call(view, "ZrWidgetComMeth", {id("Button.ButtonIcon"), N(256), N(2)}));
    EXPECT_NE(lines().find("IMAGE Strip 0 50 50 50 u=500..750\n"), std::string::npos) << lines();

    // A template naming an image the movie does not hold, or a strip of no frames, is refused.
    const char* const refused[] = {
        R"(<movie width="10" height="10"><template name="T" kind="MultiIcon" image="None"/></movie>)",
        R"(<movie width="10" height="10"><image name="S" w="4" h="4" frames="0"/></movie>)"};
    for (u32 i = 0; i < 2; ++i)
        EXPECT_EQ(Open("Refused" + std::to_string(i), refused[i]), nullptr) << refused[i];
}

// A frame cell draws its frame as a flat colour of its own (a table's zones 0 to 6, a match's results 0 to 3), each
// apart from the others; a value that is no frame keeps the cell's style.
TEST_F(ZrFxIconKindTest, AScrollingListsFrameCellsDrawEachFrameInAColourOfItsOwn)
{
    Property("Table", 521, ZrFxValue::Array({N(4)}));
    auto fills = [&](const ZrFxValue& value) {
        Property("Table", 520, ZrFxValue::Array({ZrFxValue::Array({value})}));
        std::set<std::string> found;
        const std::string list = m_pDriver->DrawList();
        for (size_t at = list.find("RECT "); at != std::string::npos; at = list.find("RECT ", at + 1))
            found.insert(list.substr(list.find('#', at), 9));
        return found;
    };
    const std::set<std::string> plain = fills(S("no frame"));
    std::set<std::string> seen;
    for (int frame = 0; frame <= 6; ++frame) {
        SCOPED_TRACE(frame);
        const std::set<std::string> drawn = fills(N(frame));
        std::vector<std::string> added;
        for (const std::string& colour : drawn)
            if (!plain.count(colour))
                added.push_back(colour);
        ASSERT_EQ(added.size(), 1u) << "one colour of its own";
        EXPECT_TRUE(seen.insert(added[0]).second) << added[0] << " already drawn by another frame";
    }
    EXPECT_EQ(fills(N(-1)), plain);
    EXPECT_EQ(fills(N(4000)), plain);
}

// A crest cell shows the crest's field (its first colour); a value that is no crest keeps the cell's style. The
// texts stand off their columns' left edges, the first off the list's.
TEST_F(ZrFxIconKindTest, AScrollingListsCrestCellShowsTheCrestsFieldAndItsTextsStandOffTheEdge)
{
    Property("Table", 521, ZrFxValue::Array({N(2), N(3)}));
    auto crest = [](std::vector<ZrFxValue> colours) {
        return ZrFxValue::Array({ZrFxValue::Array(std::move(colours)), ZrFxValue::Array({N(1)}), ZrFxValue::Array({})});
    };
    const struct
    {
        ZrFxValue m_kValue;
        const char* m_szDrawn; // the swatch's colour, or null: the style's
    } cases[] = {
        {crest({N(0.0), N(0.5), N(1.0), N(1.0), N(0.0), N(0.0)}), "#0080FFFF"},
        {crest({N(2.0), N(-1.0), N(0.2)}), "#FF0033FF"},
        {crest({N(0.5), N(0.5)}), nullptr},
        {crest({N(0.5), S("red"), N(0.5)}), nullptr},
        {S("no crest"), nullptr},
    };
    Property("Table", 520, ZrFxValue::Array({ZrFxValue::Array({S("Riverside"), S("none")})}));
    const std::string plain = m_pDriver->DrawList();
    for (const auto& c : cases) {
        Property("Table", 520, ZrFxValue::Array({ZrFxValue::Array({S("Riverside"), c.m_kValue})}));
        const std::string list = m_pDriver->DrawList();
        if (c.m_szDrawn)
            EXPECT_NE(list.find(std::string(c.m_szDrawn)), std::string::npos) << c.m_szDrawn << "\n" << list;
        else
            EXPECT_EQ(list, plain);
    }
    ZrFxNodeInfo text;
    ASSERT_TRUE(m_pDriver->Node("Table.TableR0E0", text));
    EXPECT_FLOAT_EQ(text.m_fX, 206.0f) << "6 px inside the list's left edge";
}
