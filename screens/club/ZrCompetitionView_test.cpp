// Competition views tests over small hand-built seasons: the league table's zones and last results, the fixtures'
// pages, a cup round's ties (both legs, penalties, away goals, scrolling, the final's trophy), the groups, the
// statistics' lists and caps, the screen's cup sub-tabs and country list.
#include "screens/club/ZrCompetitionView.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "data/ZrCalendarMatchData.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadGroupData.h"
#include "data/ZrStatusData.h"
#include "core/ZrLibraryModule.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiScrollingList.h"
#include "screens/club/ZrGuiInterfaceCompetition.h"
#include "season/ZrDivision.h"
#include "season/ZrDivisionManager.h"
#include "data/ZrDataQuery.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestCompetitions.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

namespace
{
std::string Utf8(const ZrString16& text)
{
    std::string out;
    for (const char16_t* c = text.CStr(); *c; ++c)
        out += static_cast<char>(*c);
    return out;
}

ZrDbRowRef Row(u32 record)
{
    return ZrDbRowRef::FromRecord(record);
}

class CompetitionViewTest : public ZrTestCompetitions
{
protected:
    void SetUp() override
    {
        ZrTestCompetitions::SetUp();
        m_kScreen = new ZrGuiInterfaceCompetition();
        ZrSettings::SetBoolUnsafe("ZR_GUI_COMPETITION_DISABLE_NEXT_ROUND", true);
    }
    void TearDown() override
    {
        m_kScreen = nullptr;
        ZrSettings::SetBoolUnsafe("ZR_GUI_COMPETITION_DISABLE_NEXT_ROUND", true);
        ZrTestCompetitions::TearDown();
    }

    u32 AddStanding(u32 group, u32 squad, u8 points, u32 year = 2014)
    {
        ZrDbRowRef row = m_pData->GetSquadsGroupsTable()->CreateRow();
        ZrSquadsGroupsDataTable::SetYear(row.m_uRecord, year);
        ZrSquadsGroupsDataTable::SetSquad(row.m_uRecord, Row(squad));
        ZrSquadsGroupsDataTable::SetGroup(row.m_uRecord, Row(group));
        ZrSquadsGroupsDataTable::SetPoint(row.m_uRecord, points);
        ZrSquadsGroupsDataTable::SetWin(row.m_uRecord, points / 3);
        ZrSquadsGroupsDataTable::SetDraw(row.m_uRecord, points % 3);
        ZrSquadsGroupsDataTable::SetLose(row.m_uRecord, 1);
        ZrSquadsGroupsDataTable::SetGoalsScored(row.m_uRecord, points);
        ZrSquadsGroupsDataTable::SetGoalsTaken(row.m_uRecord, 2);
        return row.m_uRecord;
    }
    u32 AddRule(u32 round, u8 promote, u8 relegate, u32 roundTo = 0)
    {
        ZrDbRowRef row = m_pData->GetCompetitionsRulesTable()->CreateRow();
        ZrCompetitionsRulesDataTable::SetRoundFrom(row.m_uRecord, Row(round));
        ZrCompetitionsRulesDataTable::SetHowManyToPromote(row.m_uRecord, promote);
        ZrCompetitionsRulesDataTable::SetHowManyToRelegate(row.m_uRecord, relegate);
        if (roundTo)
            ZrCompetitionsRulesDataTable::SetRoundTo(row.m_uRecord, Row(roundTo));
        return row.m_uRecord;
    }
    // Noon of the day after 1 August 2014, plus minutes (matches of one day in a set order).
    static ZrDate Day(u32 day, u32 minutes = 0)
    {
        ZrDate date(2014, 8, 1, 12, 0);
        date.AddDifference(ZrDateDifference(i64(day) * 86400 + i64(minutes) * 60));
        return date;
    }
    void Today(u32 day) { ZrStatusData::SetCurrentDate(Day(day)); }

    // A league of n squads in one group whose table lists them in order (first = champion, 3 points a place).
    struct League
    {
        u32 m_uDivision, m_uRound, m_uGroup, m_uCalendar;
        std::vector<u32> m_aSquads;
    };
    League MakeLeague(u32 n, u8 days, u8 promote, u8 relegate)
    {
        League l;
        l.m_uDivision = AddDivision(1);
        l.m_uRound = AddRound(l.m_uDivision, days, 1.0f, true);
        ZrRoundsDataTable::SetTotMatch(l.m_uRound, u16(days * n / 2));
        ZrRoundsDataTable::SetInterfaceName(l.m_uRound, ZrString16(u"Day %1"));
        l.m_uGroup = AddGroup(l.m_uRound);
        l.m_uCalendar = AddCalendar(l.m_uDivision, 2014);
        // Without a script the chart keeps the squads' record order, last place first: the champion is made last.
        l.m_aSquads.resize(n);
        for (u32 i = n; i-- > 0;) {
            const char16_t name[] = {u'T', char16_t(u'A' + i), 0};
            l.m_aSquads[i] = AddSquad(name);
            Enter(l.m_uDivision, l.m_aSquads[i]);
        }
        for (u32 i = n; i-- > 0;)
            AddStanding(l.m_uGroup, l.m_aSquads[i], u8(3 * (n - i)));
        AddRule(l.m_uRound, promote, relegate);
        return l;
    }

    ZrRefPtr<ZrGuiInterfaceCompetition> m_kScreen;
    u32 m_uIds = 0;
};
} // namespace

TEST_F(CompetitionViewTest, LeagueTableZonesFollowPromotionRelegationAndPlayOffs)
{
    // 20 teams, P = 3, R = 3, no further round.
    std::string codes;
    for (u32 w = 0; w < 20; ++w)
        codes += std::to_string(ZrCompetitionStandingsView::ZoneCode(w, 20, 3, 3, 0, 2, 1));
    EXPECT_EQ(codes, "21100000000000000555");

    // P = 2 and a second round of two groups of 4 as pRoundTo: L = 10, codes 3, 4, 6 x 8.
    const League l = MakeLeague(20, 38, 2, 3);
    const u32 second = AddRound(l.m_uDivision, 3, 0.5f);
    for (int g = 0; g < 2; ++g)
        ZrGroupsDataTable::SetTotSquads(AddGroup(second), 4);
    ZrDbRowVector rules;
    ZrDataQuery(ZrCompetitionsRulesDataTable::GetBound())
        .Equal(ZrCompetitionsRulesDataTable::COLUMN_ROUND_FROM, Row(l.m_uRound))
        .Select(&rules);
    ASSERT_EQ(rules.size(), 1u);
    ZrCompetitionsRulesDataTable::SetRoundTo(rules[0].m_uRecord, Row(second));
    m_kScreen->SetUserSquad(Row(l.m_aSquads[4]));
    ZrCompetitionStandingsView view(m_kScreen.Get(), nullptr, Row(l.m_uDivision));
    ASSERT_EQ(view.GetRows().size(), 20u);
    codes.clear();
    for (const auto& row : view.GetRows())
        codes += std::to_string(row.m_uZone);
    EXPECT_EQ(codes, "34666666660000000555");
    EXPECT_EQ(view.GetRows()[0].m_kSquad.m_uRecord, l.m_aSquads[0]) << "the chart's last element is first";
    EXPECT_EQ(view.GetRows()[0].m_uPoints, 60u);
    EXPECT_EQ(view.GetSelectedRow(), 4) << "the user's row is selected";
    EXPECT_TRUE(view.OnRowClicked(7));
    EXPECT_EQ(m_kScreen->GetLastTeamInformation().m_uRecord, l.m_aSquads[7]);
    EXPECT_FALSE(view.OnRowClicked(20));
    EXPECT_EQ(m_kScreen->GetTeamInformationCalls(), 1u);
}

TEST_F(CompetitionViewTest, LastResultsAreOldestFirstAndPadded)
{
    const League l = MakeLeague(4, 6, 1, 1);
    const u32 a = l.m_aSquads[0], b = l.m_aSquads[1], c = l.m_aSquads[2];
    AddMatch(l.m_uCalendar, Day(1), 1, a, b, u8(2), u8(0)); // a won at home
    AddMatch(l.m_uCalendar, Day(8), 2, c, a, u8(1), u8(1)); // drawn away
    AddMatch(l.m_uCalendar, Day(15), 3, b, a);              // not played
    const std::vector<u32> last = ZrCompetitionView::LastResults(Row(l.m_uDivision), Row(a), 5, 5);
    EXPECT_EQ(last, (std::vector<u32>{1, 2, 0, 0, 0}));
    AddMatch(l.m_uCalendar, Day(22), 4, a, c, u8(0), u8(3)); // lost at home
    AddMatch(l.m_uCalendar, Day(29), 5, b, c, u8(0), u8(1)); // c won away
    EXPECT_EQ(ZrCompetitionView::LastResults(Row(l.m_uDivision), Row(a), 5, 5), (std::vector<u32>{1, 2, 3, 0, 0}));
    EXPECT_EQ(ZrCompetitionView::LastResults(Row(l.m_uDivision), Row(c), 5, 5), (std::vector<u32>{2, 1, 1, 0, 0}));
}

TEST_F(CompetitionViewTest, FixturesPagesFollowTheSettingAndTheUsersMatchComesFirst)
{
    const League l = MakeLeague(4, 38, 1, 1);
    for (u8 d = 1; d <= 38; ++d) {
        const bool played = d <= 5;
        AddMatch(l.m_uCalendar, Day(7 * d), d, l.m_aSquads[0], l.m_aSquads[1], played ? std::optional<u8>(1) : std::nullopt,
                 played ? std::optional<u8>(0) : std::nullopt);
        AddMatch(l.m_uCalendar, Day(7 * d, 60), d, l.m_aSquads[2], l.m_aSquads[3],
                 played ? std::optional<u8>(2) : std::nullopt, played ? std::optional<u8>(2) : std::nullopt);
    }
    // Before the season: page 1.
    Today(0);
    m_kScreen->SetUserSquad(Row(l.m_aSquads[3]));
    ZrSettings::SetBoolUnsafe("ZR_GUI_COMPETITION_DISABLE_NEXT_ROUND", false);
    {
        ZrCompetitionFixturesView view(m_kScreen.Get(), nullptr, Row(l.m_uDivision));
        EXPECT_EQ(view.GetPage(), 1);
        EXPECT_EQ(view.GetLastPage(), 38);
        EXPECT_FALSE(view.IsLeftEnabled());
        for (int i = 0; i < 40; ++i)
            view.StepRight();
        EXPECT_EQ(view.GetPage(), 38);
        EXPECT_FALSE(view.IsRightEnabled()) << "disabled on the last page";
        EXPECT_EQ(Utf8(view.GetStepperText()), "Day 38");
    }
    // After five match days: the current day, the user's match first with its real score.
    Today(7 * 5 + 1);
    ZrCompetitionFixturesView view(m_kScreen.Get(), nullptr, Row(l.m_uDivision));
    EXPECT_EQ(view.GetPage(), 5);
    ASSERT_EQ(view.GetPageMatches().size(), 2u);
    EXPECT_EQ(view.GetUserRow(), 1);
    EXPECT_EQ(ZrCalendarMatchesDataTable::GetSquadAway(view.GetPageMatches()[0].GetRecord()).m_uRecord,
              l.m_aSquads[3]);
    EXPECT_EQ(Utf8(view.GetPageScores()[0]), "2 - 2");
    EXPECT_EQ(view.MatchOfRow(1).GetRecord(), view.GetPageMatches()[1].GetRecord());
    view.StepRight();
    EXPECT_EQ(Utf8(view.GetPageScores()[0]), " - ") << "unplayed";
}

TEST_F(CompetitionViewTest, APlayOffIsOnePageShowingItsCupViewAndTheSettingStopsAtTheActiveRound)
{
    League l = MakeLeague(4, 38, 1, 1);
    const u32 playOff = AddRound(l.m_uDivision, 2, 0.5f);
    ZrRoundsDataTable::SetTotMatch(playOff, 4); // two ties over two legs
    ZrRoundsDataTable::SetInterfaceName(playOff, ZrString16(u"Play-off%1"));
    ZrCompetitionFixturesView on(m_kScreen.Get(), nullptr, Row(l.m_uDivision));
    EXPECT_EQ(on.GetLastPage(), 38) << "the active regular season's last page";
    ZrSettings::SetBoolUnsafe("ZR_GUI_COMPETITION_DISABLE_NEXT_ROUND", false);
    // A round of no fixtures between them has no pages and no view: skipped with one line.
    AddRound(l.m_uDivision, 0, 0.7f);
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrCompetitionFixturesView off(m_kScreen.Get(), nullptr, Row(l.m_uDivision));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "has no fixtures; skipped\n"), 1u);
    EXPECT_EQ(off.GetLastPage(), 39) << "both legs share one page";
    for (int i = 0; i < 40; ++i)
        off.StepRight();
    ASSERT_NE(off.GetShownCupView(), nullptr);
    EXPECT_EQ(off.GetShownCupView()->GetSuffix(), ZrString8("Semi"));
    EXPECT_TRUE(off.IsListDisabled());
    EXPECT_EQ(Utf8(off.GetStepperText()), "Play-off0");
}

TEST_F(CompetitionViewTest, CupTiesShowBothLegsTheirDecisionsAndScroll)
{
    const u32 cup = AddDivision(2);
    const u32 round = AddRound(cup, 2, 1.0f, true);
    ZrRoundsDataTable::SetTotMatch(round, 32);
    const u32 calendar = AddCalendar(cup, 2014);
    std::vector<u32> squads;
    for (u32 i = 0; i < 32; ++i)
        squads.push_back(AddSquad(i == 0 ? u"Home" : i == 1 ? u"Away" : u"Other"));
    std::vector<u32> first, second;
    for (u32 t = 0; t < 16; ++t) {
        const u32 h = squads[2 * t], a = squads[2 * t + 1];
        first.push_back(AddMatch(calendar, Day(1, t), 1, h, a, u8(1), u8(0)));
        second.push_back(AddMatch(calendar, Day(8, t), 2, a, h, u8(t == 1 ? 1 : 2), u8(t == 1 ? 0 : t == 2 ? 1 : 0)));
        ZrCalendarMatchesDataTable::SetOtherLeg(first.back(), Row(second.back()));
        ZrCalendarMatchesDataTable::SetOtherLeg(second.back(), Row(first.back()));
    }
    // Tie 1: 1-0 and 1-0 away: level, then penalties 4-2 for the first leg's away side.
    ZrCalendarMatchesDataTable::SetHomePenalty(second[1], 4);
    ZrCalendarMatchesDataTable::SetAwayPenalty(second[1], 2);
    // Tie 2: 1-0 then 2-1: level on aggregate, first leg's home side through on away goals.
    m_kScreen->SetUserSquad(Row(squads[5])); // tie 2
    std::unique_ptr<ZrCompetitionCupRoundView> view(ZrCompetitionCupRoundView::CreateCupRoundView(m_kScreen.Get(), 2, 16, Row(round)));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetSuffix(), ZrString8(""));
    EXPECT_EQ(view->GetSlotCount(), 8u);
    EXPECT_EQ(view->GetScrollRange(), 8u);
    view->Refresh();
    const auto& slots = view->GetSlots();
    ASSERT_EQ(slots.size(), 8u);
    // Slot 0 is the user's tie (2), shown in second-leg order: team 1 the second leg's home side.
    EXPECT_EQ(slots[0].m_kShown.GetRecord(), second[2]);
    EXPECT_EQ(Utf8(slots[0].m_strScore1), "2");
    EXPECT_EQ(Utf8(slots[0].m_strScore2), "1");
    EXPECT_EQ(Utf8(slots[0].m_strFirstLeg1), "0") << "team 1 played the first leg away";
    EXPECT_EQ(Utf8(slots[0].m_strFirstLeg2), "1");
    EXPECT_EQ(slots[0].m_uMark, 1u) << "away goals";
    EXPECT_EQ(slots[0].m_uThrough, 2u) << "the first leg's home side, now team 2, went through";
    EXPECT_TRUE(view->IsMyTeamButtonShown());
    EXPECT_EQ(view->GetMyTeamMatch().GetRecord(), second[2]);
    // Then ties 0, 1, 3 ...: tie 1 on penalties for the second leg's home side.
    EXPECT_EQ(slots[1].m_kShown.GetRecord(), second[0]);
    EXPECT_EQ(slots[1].m_uMark, 0u);
    EXPECT_EQ(slots[2].m_kShown.GetRecord(), second[1]);
    EXPECT_EQ(slots[2].m_uMark, 2u) << "penalties";
    EXPECT_EQ(slots[2].m_uThrough, 1u);
    EXPECT_EQ(slots[3].m_kShown.GetRecord(), second[3]);
    // Scrolled: no user slot first, no my-team button.
    view->SetScrollPosition(8);
    EXPECT_EQ(view->GetSlots()[0].m_kShown.GetRecord(), second[8]);
    EXPECT_FALSE(view->IsMyTeamButtonShown());
    view->SetScrollPosition(20);
    EXPECT_EQ(view->GetScrollPosition(), 8);
}

TEST_F(CompetitionViewTest, AFirstLegAloneShowsItsScoreAndAFinalWithoutOneCupRowHasNoTrophy)
{
    const u32 cup = AddDivision(2);
    ZrDivisionsDataTable::SetLabel(cup, ZrString8("CUP_A"));
    const u32 final = AddRound(cup, 1, 1.0f, true);
    ZrRoundsDataTable::SetTotMatch(final, 1);
    const u32 calendar = AddCalendar(cup, 2014);
    const u32 a = AddSquad(u"Alder"), b = AddSquad(u"Birch");
    AddMatch(calendar, Day(1), 1, a, b, u8(0), u8(2));
    std::unique_ptr<ZrCompetitionCupRoundView> none(ZrCompetitionCupRoundView::CreateCupRoundView(m_kScreen.Get(), 1, 1, Row(final)));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetSuffix(), ZrString8("Finals"));
    EXPECT_EQ(none->GetTrophyIcon(), -1) << "no Cups row";
    for (int i = 0; i < 2; ++i)
        ZrCupsDataTable::SetLabel(m_pData->GetCupsTable()->CreateRow().m_uRecord, ZrString8("CUP_A"));
    std::unique_ptr<ZrCompetitionCupRoundView> two(ZrCompetitionCupRoundView::CreateCupRoundView(m_kScreen.Get(), 1, 1, Row(final)));
    EXPECT_EQ(two->GetTrophyIcon(), -1) << "two Cups rows";
    two->Refresh();
    EXPECT_EQ(Utf8(two->GetWinner()), "Birch");
    EXPECT_EQ(Utf8(two->GetSlots()[0].m_strScore1), "0");
    EXPECT_EQ(Utf8(two->GetSlots()[0].m_strScore2), "2");
    EXPECT_EQ(two->GetSlots()[0].m_uThrough, 2u);
    EXPECT_EQ(ZrCompetitionCupRoundView::CreateCupRoundView(m_kScreen.Get(), 1, 3, Row(final)), nullptr) << "no layout for 3";
}

TEST_F(CompetitionViewTest, GroupsScrollToTheLastThreeAndMarkTheUsersRow)
{
    const u32 cup = AddDivision(3);
    const u32 round = AddRound(cup, 6, 1.0f, true);
    const u32 calendar = AddCalendar(cup, 2014);
    std::vector<u32> groups;
    u32 user = 0, rival = 0;
    for (u32 g = 0; g < 16; ++g) {
        groups.push_back(AddGroup(round));
        for (u32 s = 0; s < 3; ++s) {
            const u32 squad = AddSquad(u"Team");
            AddStanding(groups.back(), squad, u8(3 - s));
            if (g == 14 && s == 0)
                user = squad;
            if (g == 14 && s == 1)
                rival = squad;
        }
    }
    AddMatch(calendar, Day(1), 1, user, rival, u8(2), u8(0));
    AddMatch(calendar, Day(8), 2, rival, user, u8(1), u8(1));
    m_kScreen->SetUserSquad(Row(user));
    ZrCompetitionGroupsView view(m_kScreen.Get(), nullptr, Row(round));
    view.SetScrollPosition(13);
    EXPECT_EQ(Utf8(view.GetGroupLabel(0)), "Group num14");
    EXPECT_EQ(Utf8(view.GetGroupLabel(2)), "Group num16");
    // Group 15 (slot 1): its records were made first place first, so the chart's element 2 leads.
    const auto* lines = view.GetLines();
    const auto& leader = lines[3];
    EXPECT_EQ(leader.m_uPosition, 1u);
    const auto& mine = lines[5];
    EXPECT_EQ(mine.m_kSquad.m_uRecord, user);
    EXPECT_TRUE(mine.m_bMine);
    EXPECT_FALSE(leader.m_bMine);
    EXPECT_EQ(std::vector<u32>(mine.m_auResults, mine.m_auResults + 4), (std::vector<u32>{1, 2, 0, 0}));
}

TEST_F(CompetitionViewTest, AGroupStageDaysMatchesFollowTheirGroupsOrderFromTheSecondGroup)
{
    const u32 cup = AddDivision(3);
    const u32 round = AddRound(cup, 6, 1.0f, true);
    const u32 calendar = AddCalendar(cup, 2014);
    const u32 g0 = AddGroup(round), g1 = AddGroup(round), g2 = AddGroup(round);
    const u32 a = AddSquad(u"Ash"), b = AddSquad(u"Birch");
    auto match = [&](u32 group) {
        const u32 m = AddMatch(calendar, Day(1), 1, a, b);
        if (group)
            ZrCalendarMatchesDataTable::SetGroup(m, Row(group));
        return ZrCalendarMatchData(m);
    };
    const ZrCalendarMatchData first = match(g0), second = match(g1), third = match(g2), none = match(0);
    const struct
    {
        const ZrCalendarMatchData* m_pA;
        const ZrCalendarMatchData* m_pB;
        bool m_bLess;
    } cases[] = {
        {&second, &third, true},
        {&third, &second, false},
        {&first, &second, true},
        {&second, &second, false},
        // The first group and no group both count as 0.
        {&first, &none, false},
        {&none, &first, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ZrCompetitionCupRoundView::CompareMatchGroups(*cases[i].m_pA, *cases[i].m_pB), cases[i].m_bLess)
            << i;
}

TEST_F(CompetitionViewTest, StatisticsListsAndTheirCaps)
{
    EXPECT_EQ(ZrCompetitionStatisticsView::MinimumCaps(30, 50), 15);
    EXPECT_EQ(ZrCompetitionStatisticsView::MinimumCaps(0, 50), 0);
    EXPECT_EQ(ZrCompetitionStatisticsView::MinimumCaps(200, 200), u8(400 & 0xFF));
    const League l = MakeLeague(2, 2, 1, 1);
    using H = ZrPlayersHistoryDataTable;
    auto history = [&](u32 squad, u8 goals, u8 assists, u8 caps, f32 rating) {
        const u32 p = AddSquadPlayer(squad, ++m_uIds);
        const u32 h = m_pData->GetPlayersHistoryTable()->CreateRow().m_uRecord;
        H::SetPlayer(h, Row(p));
        H::SetSquad(h, Row(squad));
        H::SetDivision(h, Row(l.m_uDivision));
        H::SetYear(h, 2014);
        H::SetTotGoals(h, goals);
        H::SetTotAssists(h, assists);
        H::SetTotCaps(h, caps);
        H::SetRating(h, rating);
        return p;
    };
    history(l.m_aSquads[0], 0, 2, 0, 1.2f);
    history(l.m_aSquads[1], 0, 0, 0, 0.9f);
    m_kScreen->SetUserSquad(Row(l.m_aSquads[0]));
    Today(0);
    ZrCompetitionStatisticsView view(m_kScreen.Get(), nullptr);
    view.Refresh(Row(l.m_uDivision));
    EXPECT_TRUE(view.GetRows(0).empty()) << "no goals";
    EXPECT_TRUE(view.AreStepsEnabled()) << "the assists list has a row";
    ASSERT_EQ(view.GetRows(1).size(), 1u);
    EXPECT_EQ(view.GetUserRows(1), (std::vector<u32>{0}));
    ASSERT_EQ(view.GetRows(2).size(), 1u) << "0 caps needed before the first day, a rating above 1.0 still";
    EXPECT_EQ(Utf8(view.GetRows(2)[0].m_strValue), "1.20");
    view.StepLeft();
    EXPECT_EQ(view.GetCategory(), 2u);
    view.StepRight();
    EXPECT_EQ(view.GetCategory(), 0u);
    ZrCompetitionStatisticsView empty(m_kScreen.Get(), nullptr);
    empty.Refresh(ZrDbRowRef{0, 0});
    EXPECT_FALSE(empty.AreStepsEnabled());

    // On its panel: an empty category says so over its list, a listed one hides the text. The widgets' kinds are
    // the GUI module's, started as the game starts it.
    ZrLibraryModule::Start(ZrGuiModule::Get());
    ZrRefPtr<ZrGuiPanel> panel(new ZrGuiPanel());
    auto* list = new ZrGuiScrollingList();
    list->SetName(ZrString8("StatisticsScrollingList"));
    panel->AddChild(list);
    auto* none = new ZrGuiLabel();
    none->SetName(ZrString8("StatisticsEmptyLabel"));
    panel->AddChild(none);
    ZrCompetitionStatisticsView shown(m_kScreen.Get(), panel.Get());
    shown.Refresh(Row(l.m_uDivision));
    EXPECT_TRUE(none->IsVisible()) << "no goals";
    EXPECT_EQ(Utf8(none->GetText()), "No goals scored yet");
    shown.StepRight();
    EXPECT_FALSE(none->IsVisible()) << "the assists list has a row";
}

TEST_F(CompetitionViewTest, CupSubTabsSkipEmptyRoundsAndLeaveStandings)
{
    const u32 cup = AddDivision(2);
    const char16_t* names[] = {u"R1%1", u"R2%1", u"R3%1", u"R4%1", u"R5%1"};
    const u16 matches[] = {16, 8, 4, 2, 1};
    for (u32 r = 0; r < 5; ++r) {
        const u32 round = AddRound(cup, 1, 1.0f - 0.1f * f32(r), r == 0);
        ZrRoundsDataTable::SetTotMatch(round, matches[r]);
        ZrRoundsDataTable::SetInterfaceName(round, ZrString16(names[r]));
    }
    const u32 empty = AddRound(cup, 0, 0.05f);
    (void)empty;
    m_kScreen->SetTab(ZrGuiInterfaceCompetition::TAB_STANDINGS);
    m_kScreen->BuildCompetitionViews(Row(cup));
    EXPECT_NE(WarningsSinceStart().find("has no fixtures"), std::string::npos) << "the empty round is skipped with its line";
    EXPECT_EQ(m_kScreen->GetTab(), ZrGuiInterfaceCompetition::TAB_FIXTURES) << "no group stage";
    EXPECT_FALSE(m_kScreen->IsStandingsTabEnabled());
    EXPECT_EQ(Utf8(m_kScreen->GetSubTabText(0)), "R10");
    EXPECT_TRUE(m_kScreen->IsSubTabEnabled(0));
    EXPECT_FALSE(m_kScreen->IsSubTabEnabled(1)) << "later rounds locked";
    EXPECT_TRUE(m_kScreen->GetSubTabText(5).IsEmpty()) << "five rounds blank the sixth";
    EXPECT_FALSE(m_kScreen->IsSubTabEnabled(5));
    ASSERT_NE(m_kScreen->GetRoundView(0), nullptr);
    EXPECT_EQ(m_kScreen->GetRoundView(0)->GetSuffix(), ZrString8(""));
    EXPECT_EQ(m_kScreen->GetRoundView(4)->GetSuffix(), ZrString8("Finals"));
    EXPECT_EQ(m_kScreen->GetRoundView(5), nullptr);
    EXPECT_TRUE(m_kScreen->IsSubTabPanelShown());
    EXPECT_TRUE(m_kScreen->GetRoundView(0)->IsVisible());
}

TEST_F(CompetitionViewTest, CompetitionIconsAndTrophies)
{
    const u32 nation = m_pData->GetNationsTable()->CreateRow().m_uRecord;
    ZrNationsDataTable::SetGuiMultiIconIndex(nation, 4);
    const u32 top = AddDivision(1), second = AddDivision(1), cup = AddDivision(2), world = AddDivision(3);
    for (u32 d : {top, second, cup, world})
        ZrDivisionsDataTable::SetNation(d, Row(nation));
    ZrDivisionsDataTable::SetObjectiveImportance(top, 1.0f);
    ZrDivisionsDataTable::SetObjectiveImportance(second, 0.99f);
    EXPECT_EQ(ZrGuiInterfaceCompetition::GetCompetitionIconIndex(Row(top)), 13u);
    EXPECT_EQ(ZrGuiInterfaceCompetition::GetCompetitionIconIndex(Row(second)), 12u);
    EXPECT_EQ(ZrGuiInterfaceCompetition::GetCompetitionIconIndex(Row(cup)), 11u);
    EXPECT_EQ(ZrGuiInterfaceCompetition::GetTrophyIconIndex(Row(cup)), 1);
    EXPECT_EQ(ZrGuiInterfaceCompetition::GetTrophyIconIndex(Row(world)), 1);
    EXPECT_EQ(ZrGuiInterfaceCompetition::GetTrophyIconIndex(Row(top)), 5);
}

TEST_F(CompetitionViewTest, CountriesListInternationalOnlyNationsLastAndShowingAgainKeepsTheChoice)
{
    auto nation = [&](const char16_t* name) {
        const u32 n = m_pData->GetNationsTable()->CreateRow().m_uRecord;
        ZrNationsDataTable::SetName(n, ZrString16(name));
        return n;
    };
    const u32 world = nation(u"Allworld"), zed = nation(u"Zedland"), bel = nation(u"Belmark");
    ZrRefPtr<ZrDivisionManager> manager(
        new (ZrAllocator::Alloc(sizeof(ZrDivisionManager), alignof(ZrDivisionManager))) ZrDivisionManager());
    std::vector<u32> leagues;
    auto hold = [&](u32 n, u8 type) {
        const u32 d = AddDivision(type);
        ZrDivisionsDataTable::SetNation(d, Row(n));
        ZrDivisionsDataTable::SetGameDivision(d, 1);
        ZrRefPtr<ZrDivision> division(new (ZrAllocator::Alloc(sizeof(ZrDivision), alignof(ZrDivision))) ZrDivision());
        division->m_kDivisionData = ZrDivisionData(d);
        manager->m_kDivisions.push_back(division);
        return d;
    };
    hold(world, 3);
    const u32 zedLeague = hold(zed, 1), zedCup = hold(zed, 2);
    hold(bel, 1);
    hold(zed, 1);
    std::vector<ZrDbRowRef> countries;
    ZrGuiInterfaceCompetition::GetCountries(manager.Get(), &countries);
    ASSERT_EQ(countries.size(), 3u);
    EXPECT_EQ(countries[0].m_uRecord, bel);
    EXPECT_EQ(countries[1].m_uRecord, zed);
    EXPECT_EQ(countries[2].m_uRecord, world) << "international only: last, though first by name";

    const u32 squad = AddSquad(u"Zed United");
    ZrSquadsDataTable::SetNation(squad, Row(zed));
    m_kScreen->SetDivisionManager(manager.Get());
    m_kScreen->SetUserSquad(Row(squad));
    m_kScreen->SetVisible(true);
    EXPECT_EQ(m_kScreen->GetSelectedCountry().m_uRecord, zed) << "the squad's own nation without a last match";
    ASSERT_EQ(m_kScreen->GetCompetitionList().size(), 3u);
    EXPECT_EQ(m_kScreen->GetCompetitionList()[2].m_uRecord, zedCup) << "by type";
    EXPECT_EQ(m_kScreen->GetSelectedCompetition().m_uRecord, zedLeague);
    ASSERT_NE(m_kScreen->GetView(ZrGuiInterfaceCompetition::TAB_STANDINGS), nullptr);
    m_kScreen->SetTab(ZrGuiInterfaceCompetition::TAB_STATISTICS);
    const ZrCompetitionView* standings = m_kScreen->GetView(ZrGuiInterfaceCompetition::TAB_STANDINGS);
    m_kScreen->SetVisible(false);
    m_kScreen->SetVisible(true);
    EXPECT_EQ(m_kScreen->GetTab(), ZrGuiInterfaceCompetition::TAB_STATISTICS);
    EXPECT_EQ(m_kScreen->GetSelectedCompetition().m_uRecord, zedLeague);
    EXPECT_EQ(m_kScreen->GetView(ZrGuiInterfaceCompetition::TAB_STANDINGS), standings) << "not rebuilt";
    EXPECT_TRUE(m_kScreen->GetView(ZrGuiInterfaceCompetition::TAB_STATISTICS)->IsVisible());
    m_kScreen = nullptr;
}
