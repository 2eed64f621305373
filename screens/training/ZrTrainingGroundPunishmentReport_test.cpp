// ZrTrainingGroundPunishmentReport tests: the day buttons over a month's end, the daily list matched by the whole
// date, the rule and punishment texts, the leaders and one player's counts, on a small club's database.
#include "screens/training/ZrTrainingGroundPunishmentReport.h"

#include "core/ZrLibraryModule.h"
#include "data/ZrDataTables.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiRadioButton.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiWindow.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestUserClub.h"
#include "tests/ZrTestWidgetTree.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using P = ZrTrainingGroundPunishmentReport;

std::string ReportUtf8(const ZrStringBase16& text)
{
    std::string out;
    for (const char16_t* c = text.CStr(); *c; ++c)
        out += static_cast<char>(*c);
    return out;
}

class PunishmentReportTest : public ZrTestUserClub, protected ZrTestWidgetTree
{
protected:
    void SetUp() override
    {
        ZrTestUserClub::SetUp();
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(ZrGuiModule::Get());
        u32 squad = 0;
        MakeClub(3, &squad);
        ZrPlayerList players;
        ZrSquadData(squad).GetPlayers(players);
        const char16_t* surnames[] = {u"Arnsby", u"Brelle", u"Coverdin"};
        for (u32 i = 0; i < players.size() && i < 3; ++i) {
            m_auPlayers[i] = players[i].GetRecord();
            ZrPlayersDataTable::SetSurname(m_auPlayers[i], ZrConstString16(surnames[i]));
        }
        m_kRoot = new ZrGuiWindow();
        for (u32 i = 1; i <= 7; ++i) {
            const std::string n = "0" + std::to_string(i);
            Add<ZrGuiLabel>("player" + n)->SetText(ZrConstString16(u"Nobody yet"));
            Add<ZrGuiRadioButton>("day" + n + "Button");
            Add<ZrGuiLabel>("day" + n + "TextDate");
            Add<ZrGuiLabel>("day" + n + "Text");
        }
        for (const char* kind : {"violence", "respect", "carelessness", "lateness"})
            Add<ZrGuiLabel>(std::string(kind) + "TextNumber");
        Add<ZrGuiPanel>("StatisticsPanel");
        Add<ZrGuiPanel>("DailyInfoPanel");
        Add<ZrGuiRadioButton>("HeaderLeftButton");
        Add<ZrGuiRadioButton>("HeaderRightButton");
        m_kReport.Bind(m_kRoot.Get());
    }
    void TearDown() override
    {
        m_kReport.Unbind();
        ZrTestUserClub::TearDown();
    }
    void Daily(u32 player, const ZrDate& date, u8 rule, u8 punishment)
    {
        const ZrDbRowRef row = m_pData->GetPlayerDailyViolationsTable()->CreateRow();
        using D = ZrPlayerDailyViolationsDataTable;
        D::SetPlayer(row.m_uRecord, ZrDbRowRef::FromRecord(player));
        D::SetDay(row.m_uRecord, u8(date.GetMonthDay()));
        D::SetDayIndex(row.m_uRecord, date.Date());
        D::SetViolatedRule(row.m_uRecord, rule);
        D::SetPunishment(row.m_uRecord, punishment);
    }
    // Counts: respect, violence, lateness, carelessness, all, punished.
    void Violations(u32 player, u32 respect, u32 violence, u32 lateness, u32 nocare, u32 total, u32 punished)
    {
        const ZrDbRowRef row = m_pData->GetPlayerViolationsTable()->CreateRow();
        using V = ZrPlayerViolationsDataTable;
        V::SetPlayer(row.m_uRecord, ZrDbRowRef::FromRecord(player));
        V::SetRespectOfTheTeam(row.m_uRecord, respect);
        V::SetViolentBehaviour(row.m_uRecord, violence);
        V::SetLateness(row.m_uRecord, lateness);
        V::SetNocare(row.m_uRecord, nocare);
        V::SetTotViolations(row.m_uRecord, total);
        V::SetTotPunished(row.m_uRecord, punished);
    }

    u32 m_auPlayers[3] = {};
    P m_kReport;
};
} // namespace

TEST_F(PunishmentReportTest, TheDayButtonsCountBackOverTheMonthsEnd)
{
    struct Row
    {
        ZrDate m_kToday;
        u32 m_auDays[7]; // today first
    };
    const Row rows[] = {{ZrDate(2031, 2, 1, 9, 0), {1, 31, 30, 29, 28, 27, 26}},
                        {ZrDate(2031, 3, 3, 9, 0), {3, 2, 1, 28, 27, 26, 25}},
                        {ZrDate(2032, 3, 2, 9, 0), {2, 1, 29, 28, 27, 26, 25}},
                        {ZrDate(2031, 8, 20, 9, 0), {20, 19, 18, 17, 16, 15, 14}}};
    for (const Row& row : rows) {
        m_kReport.Fill(row.m_kToday);
        for (u32 n = 0; n < 7; ++n) {
            EXPECT_EQ(m_kReport.GetDayButton(n).m_uMonthDay, row.m_auDays[n]) << n;
            // Button 7 is today, button 1 six days back.
            EXPECT_EQ(ReportUtf8(W<ZrGuiLabel>("day0" + std::to_string(7 - n) + "Text")->GetText()),
                      std::to_string(row.m_auDays[n]));
            EXPECT_EQ(W<ZrGuiRadioButton>("day0" + std::to_string(7 - n) + "Button")->IsSelected(), n == 0);
        }
    }
    u32 colour = 0;
    ASSERT_TRUE(W<ZrGuiLabel>("day07Text")->GetGivenColor(&colour));
    EXPECT_EQ(colour, 0x00CCFFu) << "today's day in its colour";
}

TEST_F(PunishmentReportTest, TheDailyListHoldsTheChosenDaysRowsAndNotThoseOfTheSameDayOfAnotherMonth)
{
    const ZrDate today(2031, 2, 2, 9, 0);
    Daily(m_auPlayers[0], ZrDate(2031, 1, 2, 10, 0), 1, 0);  // the same day of the month before
    Daily(m_auPlayers[1], ZrDate(2031, 2, 2, 8, 0), 8, 255);
    Daily(m_auPlayers[2], ZrDate(2031, 1, 31, 8, 0), 3, 1); // combined rules
    Daily(m_auPlayers[0], ZrDate(2030, 2, 2, 8, 0), 2, 2);  // a year before
    m_kReport.Fill(today);
    ASSERT_EQ(m_kReport.GetDailyRows().size(), 1u);
    const P::DailyRow& row = m_kReport.GetDailyRows()[0];
    EXPECT_EQ(ReportUtf8(row.m_strSurname), "Brelle");
    EXPECT_EQ(row.m_uRule, 8u);
    EXPECT_STREQ(row.m_strRuleKey.CStr(), "ZR_GUI_TRAINING_GROUND_LATENESS");
    EXPECT_STREQ(row.m_strPunishmentKey.CStr(), "ZR_GUI_TRAINING_GROUND_PUNISHMENT_NONE");

    // Button 5 is two days back.
    W<ZrGuiRadioButton>("day05Button")->OnEvent(516, nullptr, 0);
    EXPECT_EQ(m_kReport.GetShownDay(), 2u);
    ASSERT_EQ(m_kReport.GetDailyRows().size(), 1u);
    EXPECT_EQ(m_kReport.GetDailyRows()[0].m_uRule, 3u) << "a combined code keeps its icon frame";
    EXPECT_TRUE(m_kReport.GetDailyRows()[0].m_strRuleKey.IsEmpty()) << "and has no rule text";
    EXPECT_STREQ(m_kReport.GetDailyRows()[0].m_strPunishmentKey.CStr(), "ZR_GUI_TRAINING_GROUND_PUNISHMENT_GRACED");
    m_kReport.FillDailyReport(1);
    EXPECT_TRUE(m_kReport.GetDailyRows().empty()) << "a day without rows";
}

TEST_F(PunishmentReportTest, RuleAndPunishmentCodesNameTheirTexts)
{
    const std::pair<u32, const char*> rules[] = {{1, "ZR_GUI_TRAINING_GROUND_VIOLENCE"},
                                                 {2, "ZR_GUI_TRAINING_GROUND_RESPECT"},
                                                 {4, "ZR_GUI_TRAINING_GROUND_CARELESSNESS"},
                                                 {8, "ZR_GUI_TRAINING_GROUND_LATENESS"},
                                                 {0, ""}, {3, ""}, {5, ""}, {6, ""}, {7, ""}, {16, ""}};
    for (const auto& [code, key] : rules)
        EXPECT_STREQ(P::RuleTextKey(code), key) << code;
    const std::pair<u32, const char*> punishments[] = {{0, "ZR_GUI_TRAINING_GROUND_PUNISHMENT_RIGHT"},
                                                       {1, "ZR_GUI_TRAINING_GROUND_PUNISHMENT_GRACED"},
                                                       {2, "ZR_GUI_TRAINING_GROUND_PUNISHMENT_OVERPUNISHED"},
                                                       {255, "ZR_GUI_TRAINING_GROUND_PUNISHMENT_NONE"},
                                                       {3, ""}, {254, ""}};
    for (const auto& [code, key] : punishments)
        EXPECT_STREQ(P::PunishmentTextKey(code), key) << code;
}

TEST_F(PunishmentReportTest, WithoutViolationsTheLeadersKeepTheLayoutsTextsAndTheCountsAreZero)
{
    m_kReport.Fill(ZrDate(2031, 8, 20, 9, 0));
    for (u32 i = 1; i <= 7; ++i)
        EXPECT_EQ(ReportUtf8(W<ZrGuiLabel>("player0" + std::to_string(i))->GetText()), "Nobody yet") << i;
    ASSERT_EQ(m_kReport.GetSquadPlayers().size(), 3u);
    for (u32 k = 0; k < P::COUNT_KINDS; ++k)
        EXPECT_EQ(m_kReport.GetCount(k), 0u);
    EXPECT_EQ(ReportUtf8(W<ZrGuiLabel>("violenceTextNumber")->GetText()), "0");
}

TEST_F(PunishmentReportTest, TheLeadersAreTheFirstRecordsOfTheirColumnsOrderAndTheCountsThePlayersOwn)
{
    //          respect violence lateness nocare total punished
    Violations(m_auPlayers[0], 1, 4, 0, 2, 7, 1);
    Violations(m_auPlayers[1], 3, 0, 5, 2, 10, 4);
    Violations(m_auPlayers[2], 0, 1, 0, 0, 1, 4);
    m_kReport.Fill(ZrDate(2031, 8, 20, 9, 0));
    // Fewest, punished (a tie: the first), most, violence, lateness, carelessness (a tie), respect.
    const char* leaders[] = {"Coverdin", "Brelle", "Brelle", "Arnsby", "Brelle", "Arnsby", "Brelle"};
    for (u32 i = 0; i < 7; ++i)
        EXPECT_EQ(ReportUtf8(W<ZrGuiLabel>("player0" + std::to_string(i + 1))->GetText()), leaders[i]) << i;
    // The first player's counts: violence, respect, carelessness, lateness.
    const u32 first[] = {4, 1, 2, 0};
    for (u32 k = 0; k < P::COUNT_KINDS; ++k)
        EXPECT_EQ(m_kReport.GetCount(k), first[k]) << k;
    EXPECT_EQ(ReportUtf8(W<ZrGuiLabel>("violenceTextNumber")->GetText()), "4");
    m_kReport.ShowPlayerViolations(m_auPlayers[1]);
    EXPECT_EQ(m_kReport.GetCount(3), 5u);
    EXPECT_EQ(ReportUtf8(W<ZrGuiLabel>("latenessTextNumber")->GetText()), "5");
}

TEST_F(PunishmentReportTest, TheHeaderButtonsSwitchTheViews)
{
    W<ZrGuiRadioButton>("HeaderRightButton")->OnEvent(516, nullptr, 0);
    EXPECT_FALSE(m_kReport.IsDailyInfoShown());
    EXPECT_TRUE(W<ZrGuiPanel>("StatisticsPanel")->IsVisible());
    EXPECT_FALSE(W<ZrGuiPanel>("DailyInfoPanel")->IsVisible());
    W<ZrGuiRadioButton>("HeaderLeftButton")->OnEvent(516, nullptr, 0);
    EXPECT_TRUE(m_kReport.IsDailyInfoShown());
    EXPECT_TRUE(W<ZrGuiPanel>("DailyInfoPanel")->IsVisible());
    m_kReport.Unbind();
    EXPECT_EQ(W<ZrGuiRadioButton>("day01Button")->GetHandlers().GetCount(516), 0u);
}
