// Text input and check box kind tests: the program's text, password bullets, the dimmed default key, the caret
// while editing, clicks and drags as caret and selection events; the check box's toggle, reports, mark and text.
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxTestDriver.h"
#include "tests/ZrFxMovieFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const char* const INPUTS = R"(<movie width="400" height="200" fps="30">
  <style name="F" fill="#101010" text="#FFFFFFFF"/>
  <style name="Mark" fill="#00FF00"/>
  <template name="CheckMark" kind="Shape" style="Mark"/>
  <node name="Name" kind="TextInput" x="10" y="10" w="200" h="30" style="F"/>
  <node name="Agree" kind="CheckBox" x="10" y="100" w="200" h="20" style="F"/>
</movie>)";

class ZrFxKindInputTest : public ZrFxMovieTest
{
protected:
    void SetUp() override
    {
        m_pView = Open("Inputs", INPUTS);
        ASSERT_NE(m_pView, nullptr);
        m_pDriver = std::make_unique<ZrFxTestDriver>(m_pView);
        m_pView->Advance(0.0f);
        m_pDriver->TakeCalls();
    }
    void Set(f64 id, u32 code, const ZrFxValue& value)
    {
        ASSERT_TRUE(Call(m_pView, "ZrWidgetComPrpS", {N(id), N(code), value}));
    }
    void Listen(f64 id, u32 code) { ASSERT_TRUE(Call(m_pView, "ZrWidgetComLstn", {N(id), N(code), ZrFxValue::Bool(true)})); }
    const ZrFxDrawItem* TextItem()
    {
        m_pView->Display();
        for (const ZrFxDrawItem& item : m_pView->GetLastDrawList().m_aItems)
            if (item.m_eKind == ZrFxDrawItem::KIND_TEXT && item.m_fY < 50)
                return &item;
        return nullptr;
    }
    void Mouse(u32 type, f32 x, f32 y)
    {
        ZrFxEvent event;
        event.m_uType = type;
        event.m_fX = x;
        event.m_fY = y;
        m_pView->HandleEvent(event);
    }

    ZrFxMovieView* m_pView = nullptr;
    std::unique_ptr<ZrFxTestDriver> m_pDriver;
};

TEST_F(ZrFxKindInputTest, TextInputShowsTheProgramsTextBulletsOrADimmedDefault)
{
    // A default key asks for its text and shows it dimmed while the value is empty.
    Set(1, 262, S("ZR_TEST_DEFAULT"));
    m_pView->Advance(0.0f);
    EXPECT_EQ(m_pDriver->TakeCalls(), std::vector<std::string>{"3 [1, 255, \"ZR_TEST_DEFAULT\"]"});
    Set(1, 255, S("Your name"));
    const ZrFxDrawItem* item = TextItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetText(), "Your name");
    EXPECT_EQ(item->m_uColor & 0xFF, 0x80u);
    // The value shows at full strength; as a password one bullet per character.
    Set(1, 256, S("Ab\xC3\xA9"));
    item = TextItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetText(), "Ab\xC3\xA9");
    EXPECT_EQ(item->m_uColor & 0xFF, 0xFFu);
    EXPECT_GE(item->m_fX, 14.0f); // inside the frame
    Set(1, 260, ZrFxValue::Bool(true));
    item = TextItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetText(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
}

TEST_F(ZrFxKindInputTest, CaretWhileEditingAndPointerEvents)
{
    Set(1, 256, S("Abcdef"));
    Set(1, 258, N(2));
    ZrFxNodeInfo caret;
    ASSERT_TRUE(m_pDriver->Node("Name.NameCaret", caret));
    EXPECT_FALSE(caret.m_bVisible); // not editing: the program listens to no caret event
    Listen(1, 257);
    Listen(1, 258);
    ASSERT_TRUE(m_pDriver->Node("Name.NameCaret", caret));
    EXPECT_TRUE(caret.m_bVisible);
    const f32 two = m_pView->MeasureNodeText(0, "Ab");
    EXPECT_NEAR(caret.m_fX, 10 + 4 + two, 0.01);
    // A click just right of "Ab" sends 257 [2]; dragging to the end sends 258 [2, 6] once per change.
    m_pDriver->TakeCalls();
    const f32 x = 10 + 4 + two + 0.5f;
    Mouse(ZrFxEvent::MOUSE_MOVE, x, 25);
    Mouse(ZrFxEvent::MOUSE_DOWN, x, 25);
    Mouse(ZrFxEvent::MOUSE_MOVE, 205, 25);
    Mouse(ZrFxEvent::MOUSE_MOVE, 206, 25);
    Mouse(ZrFxEvent::MOUSE_UP, 206, 25);
    EXPECT_EQ(m_pDriver->TakeCalls(), (std::vector<std::string>{"2 [1, 257, 2]", "2 [1, 258, 2, 6]"}));
    // Characters are the program's to type.
    Set(1, 1, ZrFxValue::Bool(true));
    EXPECT_FALSE(m_pDriver->Type("x"));
}

TEST_F(ZrFxKindInputTest, CheckBoxTogglesReportsAndMarks)
{
    for (u32 code : {512u, 513u, 516u})
        Listen(2, code);
    Set(2, 518, S("I agree"));
    Set(2, 519, S("upper"));
    m_pDriver->TakeCalls();
    ZrFxNodeInfo mark;
    ASSERT_TRUE(m_pDriver->Node("Agree.AgreeMark", mark));
    EXPECT_FALSE(mark.m_bVisible);
    EXPECT_TRUE(m_pDriver->Click("Agree"));
    EXPECT_EQ(m_pDriver->TakeCalls(),
              (std::vector<std::string>{"2 [2, 513, \"over\"]", "2 [2, 513, \"down\"]", "2 [2, 513, \"release\"]",
                                        "2 [2, 512, true]", "2 [2, 516, 0]"}));
    ASSERT_TRUE(m_pDriver->Node("Agree.AgreeMark", mark));
    EXPECT_TRUE(mark.m_bVisible);
    ZrFxValue checked;
    ASSERT_TRUE(Call(m_pView, "ZrWidgetComPrpG", {N(2), N(513)}, &checked));
    EXPECT_EQ(checked, ZrFxValue::Bool(true));
    const std::string lines = m_pDriver->DrawList();
    EXPECT_NE(lines.find("TEXT \"I AGREE\""), std::string::npos) << lines;
    // Keys click it too; the game's own write sends nothing and moves the mark.
    ASSERT_TRUE(Call(m_pView, "ZrWidgetComPrpS", {N(2), N(1), ZrFxValue::Bool(true)}));
    m_pDriver->TakeCalls();
    EXPECT_TRUE(m_pDriver->Key(32));
    std::vector<std::string> calls = m_pDriver->TakeCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "2 [2, 512, false]");
    Set(2, 513, ZrFxValue::Bool(true));
    EXPECT_TRUE(m_pDriver->TakeCalls().empty());
    ASSERT_TRUE(m_pDriver->Node("Agree.AgreeMark", mark));
    EXPECT_TRUE(mark.m_bVisible);
}
} // namespace
