// ZrInputScript tests: the lines a scripted session may hold, each bad line's one log line, and the bounds of the
// reader's outside input.
#include "app/ZrInputScript.h"

#include "app/ZrInputManager.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestSystemStart.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class ZrInputScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSystem({RTTI_MODULE_ENGINE});
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    u32 Errors(const std::string& text) const { return ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, text); }
    static u32 Key(const char* name) { return ZrInputManager::FindKeyCode(ZrConstString8(name)); }
    u32 m_uMark = 0;
};
} // namespace

TEST_F(ZrInputScriptTest, GoodLinesGiveTheirActions)
{
    using S = ZrInputScript;
    const struct
    {
        const char* m_pLine;
        bool m_bAction;
        S::EAction m_eAction;
        f32 m_fDelay;
        const char* m_pMovie;
        const char* m_pWidget;
        const char* m_pKey;
        const char* m_pText;
    } rows[] = {
        {"", false, S::ACTION_WAIT, 0.0f, "", "", nullptr, ""},
        {"   \t ", false, S::ACTION_WAIT, 0.0f, "", "", nullptr, ""},
        {"# click A/B", false, S::ACTION_WAIT, 0.0f, "", "", nullptr, ""},
        {"click StartMainMenu/NewGameBtn", true, S::ACTION_CLICK, 0.0f, "StartMainMenu", "NewGameBtn", nullptr, ""},
        {"  +2.5 click ZrGuiMarket/Panel.buyButton \r", true, S::ACTION_CLICK, 2.5f, "ZrGuiMarket",
         "Panel.buyButton", nullptr, ""},
        {"wait-for GuiHUDPhaseControl/PlayBtn", true, S::ACTION_WAIT_FOR, 0.0f, "GuiHUDPhaseControl", "PlayBtn",
         nullptr, ""},
        {"dismiss WideTutorialMessage/Cancel", true, S::ACTION_DISMISS, 0.0f, "WideTutorialMessage", "Cancel", nullptr,
         ""},
        {"key RETURN", true, S::ACTION_KEY, 0.0f, "", "", "KEY_RETURN", ""},
        {"+1 key KEY_ESCAPE", true, S::ACTION_KEY, 1.0f, "", "", "KEY_ESCAPE", ""},
        {"key-until-day N", true, S::ACTION_KEY_UNTIL_DAY, 0.0f, "", "", "KEY_N", ""},
        {"type Ann Example", true, S::ACTION_TYPE, 0.0f, "", "", nullptr, "Ann Example"},
        {"type J\xC3\xBCrgen \xE2\x82\xAC", true, S::ACTION_TYPE, 0.0f, "", "", nullptr, "J\xC3\xBCrgen \xE2\x82\xAC"},
        // A stamped wait waits both.
        {"+1 wait 0.25", true, S::ACTION_WAIT, 1.25f, "", "", nullptr, ""},
        {"wait 3600", true, S::ACTION_WAIT, 3600.0f, "", "", nullptr, ""},
        {"wait-day", true, S::ACTION_WAIT_DAY, 0.0f, "", "", nullptr, ""},
        {"+10 quit", true, S::ACTION_QUIT, 10.0f, "", "", nullptr, ""},
    };
    for (const auto& row : rows) {
        S::Step step;
        bool action = true;
        const std::string line = row.m_pLine;
        EXPECT_EQ(S::ParseLine(line.data(), u32(line.size()), &step, &action), "") << line;
        EXPECT_EQ(action, row.m_bAction) << line;
        if (!row.m_bAction)
            continue;
        EXPECT_EQ(step.m_eAction, row.m_eAction) << line;
        EXPECT_FLOAT_EQ(step.m_fDelay, row.m_fDelay) << line;
        EXPECT_EQ(step.m_strMovie, row.m_pMovie) << line;
        EXPECT_EQ(step.m_strWidget, row.m_pWidget) << line;
        EXPECT_EQ(step.m_uKey, row.m_pKey ? Key(row.m_pKey) : 0u) << line;
        EXPECT_EQ(step.m_strText, row.m_pText) << line;
    }
    EXPECT_NE(Key("KEY_N"), 0u);
    EXPECT_EQ(Key("KEY_NOPE"), 0u);
}

TEST_F(ZrInputScriptTest, PlacesOfTheLevelAreAPointANameOrANameWithAnOffset)
{
    using S = ZrInputScript;
    const struct
    {
        const char* m_pLine;
        S::EAction m_eAction;
        const char* m_pPlace;
        f32 m_afPoint[3];
    } rows[] = {
        {"click-at 12 -3.5 0", S::ACTION_CLICK_AT, "", {12.0f, -3.5f, 0.0f}},
        {"+2 click-at UserPlayer14", S::ACTION_CLICK_AT, "UserPlayer14", {0.0f, 0.0f, 0.0f}},
        {"click-at UserPlayer14 0 0 1", S::ACTION_CLICK_AT, "UserPlayer14", {0.0f, 0.0f, 1.0f}},
        {"click-at SuperDefuseBombExercise_Id*/TrainingExerciseHotSpot01", S::ACTION_CLICK_AT,
         "SuperDefuseBombExercise_Id*/TrainingExerciseHotSpot01", {0.0f, 0.0f, 0.0f}},
        {"point-at BombDiffuse01 -0.25 0 0", S::ACTION_POINT_AT, "BombDiffuse01", {-0.25f, 0.0f, 0.0f}},
        {"point-at -100000 100000 0", S::ACTION_POINT_AT, "", {-100000.0f, 100000.0f, 0.0f}},
    };
    for (const auto& row : rows) {
        S::Step step;
        bool action = false;
        const std::string line = row.m_pLine;
        ASSERT_EQ(S::ParseLine(line.data(), u32(line.size()), &step, &action), "") << line;
        EXPECT_TRUE(action) << line;
        EXPECT_EQ(step.m_eAction, row.m_eAction) << line;
        EXPECT_EQ(step.m_strPlace, row.m_pPlace) << line;
        for (u32 i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(step.m_afPlace[i], row.m_afPoint[i]) << line << " " << i;
    }
}

TEST_F(ZrInputScriptTest, BadLinesSayWhy)
{
    const struct
    {
        std::string m_strLine;
        const char* m_pReason;
    } rows[] = {
        {"jump A/B", "unknown action \"jump\""},
        {"click", "click needs <movie>/<widget>"},
        {"click NewGameBtn", "click needs <movie>/<widget>"},
        {"click /NewGameBtn", "click needs <movie>/<widget>"},
        {"click Menu/", "click needs <movie>/<widget>"},
        {"click Menu.gfx/Btn", "is not a file's name"},
        {"click Flash/Menu/Btn", "is not a node's name or path"},
        {"click Menu/New Game", "is not a node's name or path"},
        {"wait-for Menu", "wait-for needs <movie>/<widget>"},
        {"key", "key needs one key's name"},
        {"key A B", "key needs one key's name"},
        {"key HYPER", "no key is named \"HYPER\""},
        {"key-until-day", "key-until-day needs one key's name"},
        {"type", "type needs a text"},
        {"type a\tb", "not UTF-8 without control characters"},
        {"type \xC3", "not UTF-8 without control characters"},
        {"type \xC0\xAF", "not UTF-8 without control characters"},
        {"type \xED\xA0\x80", "not UTF-8 without control characters"},
        {"wait", "wait needs <seconds>"},
        {"wait -1", "wait needs <seconds>"},
        {"wait 1e3", "wait needs <seconds>"},
        {"wait 3600.5", "wait needs <seconds>"},
        {"wait 1.2.3", "wait needs <seconds>"},
        {"wait .", "wait needs <seconds>"},
        {"+x click A/B", "is not +<seconds>"},
        {"+", "is not +<seconds>"},
        {"+2", "a stamp without an action"},
        {"quit now", "quit takes nothing after it"},
        {"wait-day 2", "wait-day takes nothing after it"},
        {"click-at", "click-at needs <x> <y> <z>, <name> or <name> <dx> <dy> <dz>"},
        {"click-at 1 2", "click-at needs <x> <y> <z>"},
        {"point-at A 1 2", "\"A\" is not metres"},
        {"click-at A 1 2 3 4", "click-at needs <x> <y> <z>"},
        {"click-at 1 2 x", "\"x\" is not metres up to 100000"},
        {"click-at 1 2 100000.5", "is not metres"},
        {"click-at 1 --2 3", "is not metres"},
        {"click-at A 1 2 1e3", "is not metres"},
        {"click-at 7Player", "is not an entity's name"},
        {"click-at A/B/C", "is not an entity's name"},
        {"click-at A/", "is not an entity's name"},
        {"click-at *A", "is not an entity's name"},
        {"click-at A*B", "is not an entity's name"},
        {"click-at Menu/New.Game!", "is not an entity's name"},
        {std::string("click A/B\0", 10), "holds a zero byte"},
        {"wait 1" + std::string(ZrInputScript::MAX_LINE, ' '), "longer than"},
    };
    for (const auto& row : rows) {
        ZrInputScript::Step step;
        bool action = true;
        const std::string reason =
            ZrInputScript::ParseLine(row.m_strLine.data(), u32(row.m_strLine.size()), &step, &action);
        EXPECT_NE(reason.find(row.m_pReason), std::string::npos) << row.m_strLine << " -> " << reason;
        EXPECT_FALSE(action) << row.m_strLine;
    }
}

TEST_F(ZrInputScriptTest, EveryBadLineGetsOneLogLineAndNothingIsKept)
{
    const std::string text = "click Menu/Start\n"
                             "key HYPER\r\n"
                             "\n"
                             "wait 1\n"
                             "jump\n"
                             "+1 quit";
    ZrInputScript script;
    EXPECT_FALSE(script.Parse(text.data(), u32(text.size()), "session.txt"));
    EXPECT_TRUE(script.GetSteps().empty());
    EXPECT_EQ(Errors("Input script session.txt line 2: no key is named \"HYPER\""), 1u);
    EXPECT_EQ(Errors("Input script session.txt line 5: unknown action \"jump\""), 1u);
    EXPECT_EQ(Errors("Input script session.txt line"), 2u);
}

TEST_F(ZrInputScriptTest, AGoodScriptKeepsItsStepsWithTheirLines)
{
    const std::string text = "# a session\nclick Menu/Start\n\n+2 key-until-day N\nquit\n";
    ZrInputScript script;
    ASSERT_TRUE(script.Parse(text.data(), u32(text.size()), "session.txt"));
    ASSERT_EQ(script.GetSteps().size(), 3u);
    EXPECT_EQ(script.GetSteps()[0].m_uLine, 2u);
    EXPECT_EQ(script.GetSteps()[1].m_uLine, 4u);
    EXPECT_EQ(script.GetSteps()[1].m_eAction, ZrInputScript::ACTION_KEY_UNTIL_DAY);
    EXPECT_EQ(script.GetSteps()[2].m_uLine, 5u);
    EXPECT_EQ(Errors("Input script"), 0u);
}

TEST_F(ZrInputScriptTest, BoundsOfTheInput)
{
    ZrInputScript script;
    const std::string comments = "# nothing to do\n\n";
    EXPECT_FALSE(script.Parse(comments.data(), u32(comments.size()), "empty.txt"));
    EXPECT_EQ(Errors("Input script empty.txt: no action"), 1u);

    std::string many;
    for (u32 i = 0; i <= ZrInputScript::MAX_STEPS; ++i)
        many += "wait 1\n";
    EXPECT_FALSE(script.Parse(many.data(), u32(many.size()), "many.txt"));
    EXPECT_EQ(Errors("more than 4096 actions"), 1u);
    EXPECT_TRUE(script.GetSteps().empty());

    EXPECT_FALSE(script.Load(u"/nonexistent/folder/session.txt"));
    EXPECT_EQ(Errors("Input script /nonexistent/folder/session.txt: cannot be opened"), 1u);
}
