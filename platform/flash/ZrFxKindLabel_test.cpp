// ZrFxKindLabel tests: the text kinds' case, maximum width, auto scroll with its rests, colour, timeline end, the
// text area's lines and the skill label's arrows.
#include "platform/flash/ZrFxKindLabel.h"
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxTestDriver.h"
#include "tests/ZrFxMovieFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const char* const LABELS = R"(<movie width="400" height="200" fps="10">
  <style name="T" text="#FFFFFF" size="16"/>
  <node name="Wide" kind="Label" x="10" y="10" w="100" h="20" style="T"
        text="A heading far wider than its hundred pixels"/>
  <node name="Short" kind="Label" x="10" y="40" w="300" h="20" style="T" text="Short"/>
  <node name="Anim" kind="Label" x="10" y="70" w="100" h="20" style="T" text="Go" frames="3" loop="false"/>
  <node name="Area" kind="TextArea" x="10" y="100" w="90" h="80" style="T" text="one two three four five six"/>
  <node name="Skill" kind="SkillLabel" x="200" y="100" w="60" h="20" style="T" text="-2"/>
</movie>)";

struct TextItem
{
    std::string m_strText;
    f32 m_fX, m_fY;
    u32 m_uColor;
};

class ZrFxKindLabelTest : public ZrFxMovieTest
{
protected:
    void SetUp() override
    {
        m_pView = Open("Labels", LABELS);
        ASSERT_NE(m_pView, nullptr);
        m_pDriver = std::make_unique<ZrFxTestDriver>(m_pView);
        m_pView->Advance(0.0f);
        m_pDriver->TakeCalls();
    }
    void Set(f64 id, u32 code, const ZrFxValue& value)
    {
        ASSERT_TRUE(Call(m_pView, "ZrWidgetComPrpS", {N(id), N(code), value}));
    }
    std::vector<TextItem> Texts()
    {
        m_pView->Display();
        std::vector<TextItem> out;
        for (const ZrFxDrawItem& item : m_pView->GetLastDrawList().m_aItems)
            if (item.m_eKind == ZrFxDrawItem::KIND_TEXT)
                out.push_back({item.GetText(), item.m_fX, item.m_fY, item.m_uColor});
        return out;
    }
    TextItem Text(const std::string& prefix)
    {
        for (const TextItem& t : Texts())
            if (t.m_strText.rfind(prefix, 0) == 0)
                return t;
        ADD_FAILURE() << "no text " << prefix;
        return {};
    }
    // The clip pushed just before the first text that starts with the prefix.
    f32 ClipWidth(const std::string& prefix)
    {
        m_pView->Display();
        const auto& items = m_pView->GetLastDrawList().m_aItems;
        for (size_t i = 1; i < items.size(); ++i)
            if (items[i].m_eKind == ZrFxDrawItem::KIND_TEXT && items[i].GetText().rfind(prefix, 0) == 0 &&
                items[i - 1].m_eKind == ZrFxDrawItem::KIND_CLIP_PUSH)
                return items[i - 1].m_fWidth;
        return -1;
    }

    ZrFxMovieView* m_pView = nullptr;
    std::unique_ptr<ZrFxTestDriver> m_pDriver;
};

TEST(ZrFxForcedCaseTest, ModesChangeLettersOnly)
{
    const struct
    {
        const char* text;
        const char* mode;
        const char* expected;
    } cases[] = {
        {"Man. United 2-1", "upper", "MAN. UNITED 2-1"},
        {"Man. United 2-1", "lower", "man. united 2-1"},
        {"the LEAGUE cup-final", "title", "The League Cup-Final"},
        {"\xC3\xA9lan \xC3\x9F", "upper", "\xC3\x89LAN \xC3\x9F"}, // é to É; ß has no single upper letter
        {"\xC3\x89LAN", "lower", "\xC3\xA9lan"},
        {"Mixed Case", "UPPER", "Mixed Case"}, // modes are exact words
        {"Mixed Case", "", "Mixed Case"},
        {"\xC3\x97\xC3\xB7", "upper", "\xC3\x97\xC3\xB7"}, // the multiplication and division signs stay
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZrFxForcedCase(c.text, c.mode), c.expected) << c.text << " / " << c.mode;
}

TEST_F(ZrFxKindLabelTest, CaseChangesTheDrawnTextNotTheProperty)
{
    Set(2, 259, S("upper"));
    EXPECT_EQ(Text("SHORT").m_strText, "SHORT");
    Set(2, 259, S("sideways"));
    EXPECT_EQ(Text("Short").m_strText, "Short");
    Set(2, 256, S("new words here"));
    Set(2, 259, S("title"));
    EXPECT_EQ(Text("New").m_strText, "New Words Here");
    ZrFxNodeInfo info;
    ASSERT_TRUE(m_pDriver->Node("Short", info));
    EXPECT_EQ(info.m_strShownText, "new words here");
}

TEST_F(ZrFxKindLabelTest, MaximumWidthClipsTheText)
{
    EXPECT_EQ(ClipWidth("Short"), 300.0f);
    Set(2, 260, N(50));
    EXPECT_EQ(ClipWidth("Short"), 50.0f);
    Set(2, 260, N(0)); // 0: the node's own width
    EXPECT_EQ(ClipWidth("Short"), 300.0f);
}

TEST_F(ZrFxKindLabelTest, AutoScrollRunsToTheEndAndBackWithRests)
{
    const f32 start = Text("A heading").m_fX;
    EXPECT_EQ(start, 10.0f);
    // Off, nothing moves however long.
    m_pView->Advance(5.0f);
    EXPECT_EQ(Text("A heading").m_fX, start);
    Set(1, 261, N(100)); // px/s
    Set(1, 262, N(500)); // ms at each end
    Set(1, 263, ZrFxValue::Bool(true));
    const f32 width = m_pView->MeasureNodeText(0, "A heading far wider than its hundred pixels");
    const f32 excess = width - 100;
    ASSERT_GT(excess, 100.0f);
    m_pView->Advance(0.4f); // resting at the start
    EXPECT_EQ(Text("A heading").m_fX, start);
    m_pView->Advance(0.35f); // 0.25 s forward
    EXPECT_NEAR(Text("A heading").m_fX, start - 25, 1.0f);
    m_pView->Advance((excess - 25) / 100.0f); // at the end: resting
    EXPECT_NEAR(Text("A heading").m_fX, start - excess, 1.0f);
    m_pView->Advance(0.3f);
    EXPECT_NEAR(Text("A heading").m_fX, start - excess, 1.0f);
    m_pView->Advance(0.3f); // 0.1 s back
    EXPECT_NEAR(Text("A heading").m_fX, start - excess + 10, 1.0f);
    m_pView->Advance(excess / 100.0f + 0.1f); // home again
    EXPECT_NEAR(Text("A heading").m_fX, start, 1.0f);
    // A text that fits never moves.
    Set(2, 263, ZrFxValue::Bool(true));
    m_pView->Advance(3.0f);
    EXPECT_EQ(Text("Short").m_fX, 10.0f);
    // Switched off, the text is back at its start at once.
    Set(1, 263, ZrFxValue::Bool(false));
    m_pView->Advance(0.1f);
    EXPECT_EQ(Text("A heading").m_fX, start);
}

TEST_F(ZrFxKindLabelTest, ColourMethodAndTimelineEnd)
{
    ASSERT_TRUE(Call(m_pView, "ZrWidgetComMeth", {N(2), N(256), N(16744192)}));
    EXPECT_EQ(Text("Short").m_uColor, 0xFF7F00FFu);
    m_pLog->m_aLines.clear();
    ASSERT_TRUE(Call(m_pView, "ZrWidgetComMeth", {N(2), N(256), S("red")}));
    EXPECT_EQ(CountLog("Label method 256 takes one colour"), 1u);
    EXPECT_EQ(Text("Short").m_uColor, 0xFF7F00FFu);
    // The three-frame timeline plays from its start; its end sends 257 once.
    ASSERT_TRUE(Call(m_pView, "ZrWidgetComLstn", {N(3), N(257), ZrFxValue::Bool(true)}));
    ASSERT_TRUE(Call(m_pView, "ZrWidgetComMeth", {N(3), N(258)}));
    m_pView->Advance(0.1f);
    EXPECT_TRUE(m_pDriver->TakeCalls().empty());
    for (int i = 0; i < 4; ++i)
        m_pView->Advance(0.1f);
    EXPECT_EQ(m_pDriver->TakeCalls(), std::vector<std::string>{"2 [3, 257]"});
    // A node without a timeline ends at the next advance.
    ASSERT_TRUE(Call(m_pView, "ZrWidgetComLstn", {N(2), N(257), ZrFxValue::Bool(true)}));
    ASSERT_TRUE(Call(m_pView, "ZrWidgetComMeth", {N(2), N(258)}));
    m_pView->Advance(0.1f);
    m_pView->Advance(0.1f);
    EXPECT_EQ(m_pDriver->TakeCalls(), std::vector<std::string>{"2 [2, 257]"});
}

TEST_F(ZrFxKindLabelTest, TextAreaWrapsWordsIntoLines)
{
    std::vector<TextItem> lines;
    for (const TextItem& t : Texts())
        if (t.m_fY > 100 && t.m_fX < 150)
            lines.push_back(t);
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        joined += (i ? " " : "") + lines[i].m_strText;
        EXPECT_LE(m_pView->MeasureNodeText(3, lines[i].m_strText), 90.0f) << lines[i].m_strText;
        if (i) {
            EXPECT_GT(lines[i].m_fY, lines[i - 1].m_fY);
        }
    }
    EXPECT_EQ(joined, "one two three four five six");
}

TEST_F(ZrFxKindLabelTest, SkillLabelShowsAnArrowByTheSign)
{
    const struct
    {
        const char* text;
        const char* shown;
    } cases[] = {{"-2", "\xE2\x96\xBC"}, {"+3", "\xE2\x96\xB2"}, {"4", "\xE2\x96\xB2"}, {"0", ""}, {"x", ""}};
    ASSERT_TRUE(Call(m_pView, "ZrWidgetComMeth", {N(5), N(514), S("upDownArrow")}));
    for (const auto& c : cases) {
        Set(5, 256, S(c.text));
        std::string drawn = "(none)";
        for (const TextItem& t : Texts())
            if (t.m_fX >= 200)
                drawn = t.m_strText;
        EXPECT_EQ(drawn, *c.shown ? c.shown : "(none)") << c.text;
    }
    ASSERT_TRUE(Call(m_pView, "ZrWidgetComMeth", {N(5), N(513), N(0)}));
    EXPECT_EQ(Text("x").m_strText, "x");
    m_pLog->m_aLines.clear();
    ASSERT_TRUE(Call(m_pView, "ZrWidgetComMeth", {N(5), N(514), S("stars")}));
    EXPECT_EQ(CountLog("SkillLabel method 514"), 1u);
}
} // namespace

// The text a label shows, written again, leaves the movie clean (neither laid out nor drawn anew); a changed text,
// or a key (whose text is asked for again), does not; the drawn text follows each change.
TEST_F(ZrFxKindLabelTest, TheTextALabelShowsWrittenAgainLeavesTheMovieClean)
{
    const struct
    {
        const char* m_pText;
        bool m_bDirty;
    } rows[] = {{"07", true}, {"07", false}, {"08", true}, {"08", false}, {"ZR_TEST_KEY", true},
                {"ZR_TEST_KEY", true}, {"08", true}, {"", true}, {"", false}};
    for (const auto& row : rows) {
        m_pDriver->DrawList();
        ASSERT_FALSE(m_pView->GetDirtyFlag(0));
        Set(2, 256, S(row.m_pText));
        EXPECT_EQ(m_pView->GetDirtyFlag(0), row.m_bDirty) << "\"" << row.m_pText << "\"";
    }
    Set(2, 256, S("09"));
    EXPECT_EQ(Text("09").m_strText, "09");
    Set(2, 256, S("09"));
    EXPECT_EQ(Text("09").m_strText, "09");
}
