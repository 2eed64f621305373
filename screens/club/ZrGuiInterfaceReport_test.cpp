// ZrGuiInterfaceReport tests: the president's factors on the satisfaction tab, the month's matches of the user squad
// with their icons, values and dates, a month without a match, the tab buttons and the close.
#include "screens/club/ZrGuiInterfaceReport.h"

#include "core/ZrLibraryModule.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrDataTables.h"
#include "data/ZrNonplayerData.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiButtonGroup.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiList.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiMatchResult.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiWindow.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrTestCompetitions.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string ReportUtf8(const ZrString16& text)
{
    std::string out;
    for (const char16_t* c = text.CStr(); *c; ++c)
        out += static_cast<char>(*c);
    return out;
}

class ReportTest : public ZrTestCompetitions
{
protected:
    void SetUp() override
    {
        ZrTestCompetitions::SetUp();
        ZrLibraryModule::Start(ZrGuiModule::Get());
        m_kRoot = new ZrGuiWindow();
        for (const char* name : {"LeaguePercent", "TeamPercent", "SupportersPercent", "PressPercent",
                                 "TournamentPercent", "TacticsPercent", "AchievementsPercent", "OverallTitle",
                                 "PerformancePercentage"})
            Widget<ZrGuiLabel>(name);
        for (const char* name : {"LeagueIndicator", "TeamIndicator", "SupportersIndicator", "PressIndicator",
                                 "TournamentIndicator", "TacticsIndicator", "AchievementsIndicator", "OverallIndicator"})
            Widget<ZrGuiStatusIndicator>(name);
        Widget<ZrGuiMultiIcon>("LeagueTrend");
        m_pClose = Widget<ZrGuiButton>("Close");
        m_pTabs = Widget<ZrGuiButtonGroup>("TabGroup");
        Widget<ZrGuiPanel>("MatchSatisfactionPanel");
        Widget<ZrGuiPanel>("PerformancesPanel");
        auto* container = Widget<ZrGuiListContainer>("ListContainer");
        ZrRefPtr<ZrGuiList> list(new ZrGuiList());
        list->SetName(ZrString8("Matches"));
        list->SetElementClass(ZrString8("ZrGuiMatchResult"));
        for (u32 i = 0; i < 3; ++i)
            list->AddElement();
        container->AddColumn(list.Get(), true);
        m_kReport = new ZrGuiInterfaceReport(nullptr);
        m_kReport->Bind(m_kRoot.Get());
    }
    template <class T>
    T* Widget(const char* name)
    {
        T* widget = new T();
        widget->SetName(ZrString8(name));
        m_kRoot->AddChild(widget);
        return widget;
    }
    template <class T>
    T* Get(const char* name) const
    {
        return ZrRttiKindCast<T>(m_kRoot->FindChild(ZrString8(name)));
    }
    std::string Text(const char* label) const { return ReportUtf8(Get<ZrGuiLabel>(label)->GetText()); }

    ZrRefPtr<ZrGuiWindow> m_kRoot;
    ZrGuiButton* m_pClose = nullptr;
    ZrGuiButtonGroup* m_pTabs = nullptr;
    ZrRefPtr<ZrGuiInterfaceReport> m_kReport;
};
} // namespace

TEST_F(ReportTest, ThePresidentsFactorsFillTheSevenRatingsInFactorOrder)
{
    const u32 person = m_pData->GetUserPersonsTable()->CreateRow().m_uRecord;
    using P = ZrUserPersonsDataTable;
    P::SetSatisfactionFactorOverallResults(person, 0.09f);
    P::SetSatisfactionFactorPlayersHandling(person, 0.235f);
    P::SetSatisfactionFactorSupporterHandling(person, 0.33f);
    P::SetSatisfactionFactorPressHandling(person, 0.77f);
    P::SetSatisfactionFactorPresidentHandling(person, 0.17f);
    P::SetSatisfactionFactorTactics(person, 1.0f);
    P::SetSatisfactionFactorAchievements(person, 0.53f);
    const u32 president = m_pData->GetNonplayersTable()->CreateRow().m_uRecord;
    ZrNonplayersDataTable::SetType(president, ZrNonplayerData::NONPLAYER_PRESIDENT);
    ZrNonplayersDataTable::SetUserPerson(president, ZrDbRowRef::FromRecord(person));

    f32 factors[ZrGuiInterfaceReport::FACTOR_COUNT];
    ASSERT_TRUE(ZrGuiInterfaceReport::ReadPresidentFactors(factors));
    m_kReport->WriteSatisfaction(factors);
    EXPECT_EQ(Text("LeaguePercent"), "9%");
    EXPECT_EQ(Text("TeamPercent"), "23%");
    EXPECT_EQ(Text("SupportersPercent"), "33%");
    EXPECT_EQ(Text("PressPercent"), "77%");
    EXPECT_EQ(Text("TournamentPercent"), "17%") << "the board's factor";
    EXPECT_EQ(Text("TacticsPercent"), "100%");
    EXPECT_EQ(Text("AchievementsPercent"), "52%") << "0.53 in single precision is just below: cut toward zero";
    auto* tactics = Get<ZrGuiStatusIndicator>("TacticsIndicator");
    EXPECT_EQ(tactics->GetValue(), tactics->GetMaximum());
    EXPECT_EQ(Get<ZrGuiMultiIcon>("LeagueTrend")->GetCurrentIcon(), 2) << "results below 0.5: minus";
    factors[0] = 0.5f;
    m_kReport->WriteSatisfaction(factors);
    EXPECT_EQ(Get<ZrGuiMultiIcon>("LeagueTrend")->GetCurrentIcon(), 1);
}

TEST_F(ReportTest, TheMonthsMatchesShowTheirResultsDatesAndMean)
{
    const u32 league = AddDivision(1);
    ZrDivisionsDataTable::SetName(league, ZrString16(u"Premier Test"));
    const u32 calendar = AddCalendar(league, 2013);
    const u32 user = AddSquad(u"Riverside"), other = AddSquad(u"Eastmere");
    AddMatch(calendar, ZrDate(2013, 3, 12), 2, other, user, 1, 1);  // drawn
    AddMatch(calendar, ZrDate(2013, 3, 5), 1, user, other, 2, 0);   // won, earlier
    AddMatch(calendar, ZrDate(2013, 3, 19), 3, user, other, 0, 3);  // lost
    AddMatch(calendar, ZrDate(2013, 3, 26), 4, user, other);        // not played yet
    AddMatch(calendar, ZrDate(2013, 4, 2), 5, user, other, 1, 0);   // next month
    AddMatch(calendar, ZrDate(2013, 3, 6), 1, other, other, 1, 0);  // not the user's
    const auto matches = ZrGuiInterfaceReport::CollectMonthMatches(ZrDbRowRef::FromRecord(user), ZrDate(2013, 3, 20).Date());
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(ReportUtf8(matches[0].m_strHome), "Riverside");
    EXPECT_EQ(matches[0].m_uHomeScore, 2u);
    m_kReport->WriteMatches(matches);
    const auto& rows = m_kReport->GetRowsShown();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].m_uIcon, 1u);
    EXPECT_EQ(rows[1].m_uIcon, 2u);
    EXPECT_EQ(rows[2].m_uIcon, 3u);
    EXPECT_EQ(ReportUtf8(rows[0].m_strDate), "5/3/2013 Premier Test");
    EXPECT_FLOAT_EQ(rows[1].m_fValue, 0.5f);
    EXPECT_EQ(Text("PerformancePercentage"), "50%");
    EXPECT_TRUE(Get<ZrGuiStatusIndicator>("OverallIndicator")->IsVisible());

    // A match without a row adds nothing.
    auto four = matches;
    four.push_back(matches[0]);
    m_kReport->WriteMatches(four);
    EXPECT_EQ(m_kReport->GetRowsShown().size(), 3u);
    EXPECT_EQ(Text("PerformancePercentage"), "50%");
}

TEST_F(ReportTest, PadBClosesTheReport)
{
    ASSERT_EQ(m_pClose->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 1u);
    m_kReport->OnPadB(true);
    EXPECT_EQ(m_pClose->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 0u) << "closed";
}

TEST_F(ReportTest, AMonthWithoutAMatchShowsZeroWithTheBarHidden)
{
    m_kReport->WriteMatches({});
    EXPECT_EQ(Text("PerformancePercentage"), "0%");
    EXPECT_FLOAT_EQ(m_kReport->GetOverall(), 0.0f);
    EXPECT_FALSE(Get<ZrGuiStatusIndicator>("OverallIndicator")->IsVisible());
    EXPECT_TRUE(ZrGuiInterfaceReport::CollectMonthMatches(ZrDbRowRef{0, 0}, 0).empty());
    EXPECT_EQ(ReportUtf8(ZrGuiInterfaceReport::DateText(ZrDate(2013, 12, 31).Date(), ZrString16(u"Cup"))),
              "31/12/2013 Cup");
}

TEST_F(ReportTest, TabButtonsSwitchThePanelsAndAnyOtherNameKeepsThem)
{
    ZrRefPtr<ZrGuiButton> left(new ZrGuiButton()), right(new ZrGuiButton()), other(new ZrGuiButton());
    left->SetName(ZrString8("LeftTabButton"));
    right->SetName(ZrString8("RightTabButton"));
    other->SetName(ZrString8("MiddleTabButton"));
    auto* satisfaction = Get<ZrGuiPanel>("MatchSatisfactionPanel");
    auto* performances = Get<ZrGuiPanel>("PerformancesPanel");
    m_kReport->OnTabChanged(m_pTabs, right.Get());
    EXPECT_FALSE(satisfaction->IsVisible());
    EXPECT_TRUE(performances->IsVisible());
    Get<ZrGuiLabel>("OverallTitle")->SetTextId(ZrString8("ZR_OTHER"));
    m_kReport->OnTabChanged(m_pTabs, other.Get());
    EXPECT_FALSE(satisfaction->IsVisible());
    EXPECT_TRUE(performances->IsVisible());
    EXPECT_STREQ(Get<ZrGuiLabel>("OverallTitle")->GetTextKey().CStr(), "ZR_GUI_MARKET_ROLE");
    m_kReport->OnTabChanged(m_pTabs, left.Get());
    EXPECT_TRUE(satisfaction->IsVisible());
    EXPECT_FALSE(performances->IsVisible());

    EXPECT_EQ(m_pClose->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 1u);
    EXPECT_EQ(m_pTabs->GetChoiceHandlerCount(), 1u);
    m_kReport->SetPaused(true);
    m_kReport->OnPadB(true);
    EXPECT_EQ(m_pClose->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 1u) << "paused: PAD_B does nothing";
    m_kReport->SetPaused(false);
    m_kReport->OnPadB(false);
    EXPECT_EQ(m_pClose->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 1u);
    ZrFlashValue value;
    m_pClose->OnEvent(ZrGuiButton::EVENT_CLICK, &value, 1);
    EXPECT_EQ(m_pClose->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 0u) << "closed: handlers removed";
    EXPECT_EQ(m_pTabs->GetChoiceHandlerCount(), 0u);
}

namespace
{
// The bundled language files loaded as the game loads them, in a working folder of their own.
class ReportLanguageTest : public ZrGuiLayoutFixture
{
protected:
    void TearDown() override
    {
        ZrSettings::SetStringValue("ZR_CORE_LANGUAGE", ZrSettings::RIGHTS_USER, ZrConstString8("EN"));
        ZrGuiLayoutFixture::TearDown();
    }
};
} // namespace

TEST_F(ReportLanguageTest, TheOverallTitleReadsItsTextInBothLanguages)
{
    const struct
    {
        const char* m_pLanguage;
        const char* m_pTitle;
    } cases[] = {{"EN", "Overall performance"}, {"FR", "Performance globale"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(ZrSettings::SetStringValue("ZR_CORE_LANGUAGE", ZrSettings::RIGHTS_USER, ZrConstString8(c.m_pLanguage)));
        LoadLanguageTexts();
        ZrRefPtr<ZrGuiWindow> root(new ZrGuiWindow());
        ZrGuiLabel* title = new ZrGuiLabel();
        title->SetName(ZrString8("OverallTitle"));
        root->AddChild(title);
        ZrRefPtr<ZrGuiInterfaceReport> report(new ZrGuiInterfaceReport(nullptr));
        report->Bind(root.Get());
        ZrRefPtr<ZrGuiButton> right(new ZrGuiButton());
        right->SetName(ZrString8("RightTabButton"));
        report->OnTabChanged(nullptr, right.Get());
        EXPECT_EQ(ReportUtf8(title->GetText()), c.m_pTitle) << c.m_pLanguage;
    }
}
