// Competition and club information screens over a generated world's running season: after five match days the
// league table, the fixtures page, the statistics and a clicked club's squad show the season's own data; after the
// whole season every cup tie shows its winner and how it was decided.
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrXmlConditionalFilter.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrDataQuery.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadGroupData.h"
#include "data/ZrStatusData.h"
#include "screens/club/ZrCompetitionView.h"
#include "screens/club/ZrGuiInterfaceClubInfo.h"
#include "screens/club/ZrGuiInterfaceCompetition.h"
#include "season/ZrDivisionManager.h"
#include "season/simulation/ZrMatchSimulator.h"
#include "tests/ZrTestGeneratedWorld.h"

#include <set>
#include <string>

namespace
{
class CompetitionScreensWorldTest : public ZrTestGeneratedWorld
{
protected:
    void SetUp() override
    {
        ZrTestGeneratedWorld::SetUp();
        m_kManager = new (ZrAllocator::Alloc(sizeof(ZrDivisionManager), alignof(ZrDivisionManager)))
            ZrDivisionManager();
        ZrString16 folder;
        folder.FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Simulation/");
        m_kManager->SetScriptFolder(ZrPath(folder));
        // The rounds' names are the language's texts, as the game reads them.
        ZrString16 language;
        language.FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Settings/Language/Competitions.xml");
        // The file holds both languages under conditions, filtered as the game filters it.
        ZrXmlDocManager* manager = ZrXmlDocManager::GetInstance();
        ASSERT_NE(manager, nullptr);
        ZrXmlCoreAppFilter::AddCoreConditions(manager->GetFilter());
        manager->SetFilterEnabled(true);
        ASSERT_TRUE(ZrSettingsLoader::Load(ZrPath(language), ZrSettings::RIGHTS_LANGUAGE));
        ZrRandomizer::SeedAll();
        ZrWorldDescription description;
        LoadWorld("World/Small.xml", &description);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(m_kManager->StartSeason(2013));
        for (u32 i = 0; i < m_kManager->GetDivisionCount() && m_kLeague.IsEmpty(); ++i)
                if (ZrDivisionsDataTable::GetDivisionType(m_kManager->GetDivisionAt(i)->m_kDivisionData.GetRecord()) == 1)
                    m_kLeague = m_kManager->GetDivisionAt(i)->m_kDivisionData.GetRow();
        ASSERT_FALSE(m_kLeague.IsEmpty());
    }
    void TearDown() override
    {
        m_kScreen = nullptr;
        m_kManager = nullptr;
        ZrTestGeneratedWorld::TearDown();
    }

    // Plays day by day, as the club's simulation does, until the predicate holds or the limit; the game date
    // follows.
    template <class Done>
    void Play(const ZrDate& limit, const Done& done)
    {
        const ZrDateDifference oneDay(86400);
        while (m_kDay < limit && !done()) {
            m_kManager->SimulationStep(m_kDay);
            ZrDate next = m_kDay;
            next.AddDifference(oneDay);
            m_kManager->SimulateMatchesBefore(next);
            m_kManager->ApplyRulesOfCompletedRounds();
            m_kDay = next;
            ZrStatusData::SetCurrentDate(m_kDay);
        }
    }
    u8 MatchDay(const ZrDbRowRef& division) const
    {
        u8 day = 0;
        ZrDivisionData(division.m_uRecord).GetCurrentMatchDay(&day);
        return day;
    }
    ZrGuiInterfaceCompetition& Screen(const ZrDbRowRef& user)
    {
        m_kScreen = new ZrGuiInterfaceCompetition();
        m_kScreen->SetDivisionManager(m_kManager.Get());
        m_kScreen->SetUserSquad(user);
        return *m_kScreen;
    }

    ZrRefPtr<ZrDivisionManager> m_kManager;
    ZrRefPtr<ZrGuiInterfaceCompetition> m_kScreen;
    ZrDbRowRef m_kLeague{0, 0};
    ZrDate m_kDay{2013, 7, 1};
};
} // namespace

TEST_F(CompetitionScreensWorldTest, AfterFiveMatchDaysTheScreensShowTheSeason)
{
    // Until every match of the fifth day is played (a day's matches may spread over a weekend).
    const ZrCalendarData calendar = ZrDivisionData(m_kLeague.m_uRecord).GetCurrentCalendar();
    Play(ZrDate(2014, 7, 1), [&] {
        ZrCalendarData::Matches day;
        calendar.GetMatchesOfDay(5, &day);
        for (const ZrCalendarMatchData& match : day)
            if (!match.IsPlayed())
                return false;
        return !day.empty();
    });
    ASSERT_EQ(MatchDay(m_kLeague), 5);
    ZrDivision* live = m_kManager->FindDivision(m_kLeague);
    ASSERT_NE(live, nullptr);

    // The table the season engine orders, best placed last.
    std::vector<ZrRoundData> rounds;
    ZrDivisionData(m_kLeague.m_uRecord).GetRounds(&rounds);
    ZrDbRowVector groups;
    ZrDivisionData::GetGroupsOfRound(rounds[0].GetRow(), &groups);
    std::vector<ZrSquadGroupData> chart;
    ZrDivisionData::GetSquadGroups(groups[0], ZrDivisionData(m_kLeague.m_uRecord), live->m_uiYear, &chart);
    ASSERT_TRUE(live->GetMatchSimulator()->OrderChart(live, &chart, false));
    ASSERT_GE(chart.size(), 4u);
    const ZrDbRowRef user = ZrSquadsGroupsDataTable::GetSquad(chart[1].GetRecord());

    ZrGuiInterfaceCompetition& screen = Screen(user);
    screen.SelectCountry(ZrDivisionsDataTable::GetNation(m_kLeague.m_uRecord));
    ASSERT_FALSE(screen.GetCompetitionList().empty());
    EXPECT_EQ(ZrDivisionsDataTable::GetDivisionType(screen.GetCompetitionList().front().m_uRecord), 1) << "by type";
    screen.SelectCompetition(m_kLeague);
    auto* standings = static_cast<ZrCompetitionStandingsView*>(screen.GetView(ZrGuiInterfaceCompetition::TAB_STANDINGS));
    ASSERT_NE(standings, nullptr);
    const auto& rows = standings->GetRows();
    ASSERT_EQ(rows.size(), chart.size());
    u32 played = 0;
    for (size_t w = 0; w < rows.size(); ++w) {
        const u32 record = chart[chart.size() - 1 - w].GetRecord();
        EXPECT_EQ(rows[w].m_kSquad.m_uRecord, ZrSquadsGroupsDataTable::GetSquad(record).m_uRecord) << w;
        EXPECT_EQ(rows[w].m_uPoints, ZrSquadsGroupsDataTable::GetPoint(record)) << w;
        EXPECT_EQ(rows[w].m_uPoints, 3 * rows[w].m_uWin + rows[w].m_uDraw) << w;
        played += rows[w].m_uPlayed;
        // The last five: each played match of the squad counted, none beyond what it played.
        u32 shown = 0;
        for (u32 r : rows[w].m_auLastFive)
            shown += r != 0;
        EXPECT_EQ(shown, std::min(5u, rows[w].m_uPlayed)) << w;
    }
    EXPECT_EQ(played, 5u * u32(rows.size())) << "every club played five days (one match a day in a round robin)";
    for (size_t w = 1; w < rows.size(); ++w)
        EXPECT_GE(rows[w - 1].m_uPoints, rows[w].m_uPoints) << "the script orders by points first";
    EXPECT_EQ(standings->GetSelectedRow(), i32(rows.size()) - 2) << "the user's row";

    // The fixtures page is today's match day with the user's match first and its real score.
    auto* fixtures = static_cast<ZrCompetitionFixturesView*>(screen.GetView(ZrGuiInterfaceCompetition::TAB_FIXTURES));
    ASSERT_NE(fixtures, nullptr);
    EXPECT_EQ(fixtures->GetPage(), 5);
    EXPECT_EQ(std::string(ZrToUtf8(fixtures->GetStepperText()).CStr()), "Match day 5") << "the stepper numbers the page";
    ASSERT_FALSE(fixtures->GetPageMatches().empty());
    const ZrCalendarMatchData first = fixtures->GetPageMatches()[0];
    ASSERT_TRUE(first.IsPlayed());
    const u32 m = first.GetRecord();
    EXPECT_TRUE(ZrCalendarMatchesDataTable::GetSquadHome(m) == user || ZrCalendarMatchesDataTable::GetSquadAway(m) == user);
    EXPECT_EQ(ZrCalendarMatchesDataTable::GetDay(m), 5);
    const std::string score = std::to_string(ZrCalendarMatchesDataTable::GetHomeScore(m)) + " - " +
                              std::to_string(ZrCalendarMatchesDataTable::GetAwayScore(m));
    ZrString16 expected;
    expected.FromUtf8(score.c_str());
    EXPECT_TRUE(fixtures->GetPageScores()[0] == expected);
    EXPECT_EQ(fixtures->GetPageMatches().size(), rows.size() / 2);

    // The statistics: scorers by goals from the season's history rows.
    auto* statistics =
        static_cast<ZrCompetitionStatisticsView*>(screen.GetView(ZrGuiInterfaceCompetition::TAB_STATISTICS));
    ASSERT_NE(statistics, nullptr);
    ZrDbRowVector history;
    ZrDataQuery(ZrPlayersHistoryDataTable::GetBound())
        .Equal(ZrPlayersHistoryDataTable::COLUMN_DIVISION, m_kLeague)
        .EqualYear(ZrPlayersHistoryDataTable::COLUMN_YEAR, live->m_uiYear)
        .Select(&history);
    u32 scorers = 0, goals = 0;
    for (const ZrDbRowRef& h : history) {
        scorers += ZrPlayersHistoryDataTable::GetTotGoals(h.m_uRecord) != 0;
        goals += ZrPlayersHistoryDataTable::GetTotGoals(h.m_uRecord);
    }
    const auto& scorerRows = statistics->GetRows(ZrCompetitionStatisticsView::CATEGORY_GOALS);
    ASSERT_EQ(scorerRows.size(), scorers);
    ASSERT_GT(goals, 0u);
    u32 listed = 0, previous = 1000;
    for (const auto& row : scorerRows) {
        u32 value = 0;
        for (const char16_t* c = row.m_strValue.CStr(); *c; ++c)
            value = value * 10 + u32(*c - u'0');
        EXPECT_LE(value, previous);
        previous = value;
        listed += value;
    }
    EXPECT_EQ(listed, goals);
    for (u32 index : statistics->GetUserRows(ZrCompetitionStatisticsView::CATEGORY_GOALS))
        EXPECT_EQ(scorerRows[index].m_kSquad, user);

    // A click on a club's row shows that club's players.
    ASSERT_TRUE(standings->OnRowClicked(0));
    const ZrDbRowRef clicked = screen.GetLastTeamInformation();
    EXPECT_EQ(clicked, rows[0].m_kSquad);
    ZrRefPtr<ZrGuiInterfaceClubInfo> info(new ZrGuiInterfaceClubInfo(nullptr, user));
    info->Prepare();
    info->SetSquad(clicked);
    ZrDbRowVector players;
    ZrDataQuery(ZrPlayersDataTable::GetBound()).Equal(ZrPlayersDataTable::COLUMN_SQUAD, clicked).Select(&players);
    ASSERT_FALSE(players.empty());
    ASSERT_EQ(info->GetPlayers().size(), players.size());
    for (size_t i = 1; i < info->GetPlayers().size(); ++i)
        EXPECT_LE(info->GetPlayers()[i - 1].GetShirtNumber(), info->GetPlayers()[i].GetShirtNumber());
    for (const ZrPlayerData& p : info->GetPlayers())
        EXPECT_EQ(ZrPlayersDataTable::GetSquad(p.GetRecord()), clicked);
}

TEST_F(CompetitionScreensWorldTest, AfterTheSeasonEveryCupTieShowsItsWinnerAndHowItWasDecided)
{
    ZrDbRowRef cup{0, 0};
    for (u32 i = 0; i < m_kManager->GetDivisionCount() && cup.IsEmpty(); ++i)
        if (ZrDivisionsDataTable::GetDivisionType(m_kManager->GetDivisionAt(i)->m_kDivisionData.GetRecord()) == 2)
            cup = m_kManager->GetDivisionAt(i)->m_kDivisionData.GetRow();
    ASSERT_FALSE(cup.IsEmpty());
    ZrDivision* live = m_kManager->FindDivision(cup);
    Play(ZrDate(2014, 7, 1), [&] { return live->m_bIsFinished; });
    ASSERT_TRUE(live->m_bIsFinished);

    ZrGuiInterfaceCompetition& screen = Screen(ZrDbRowRef{0, 0});
    ZrSettings::SetBoolUnsafe("ZR_GUI_COMPETITION_DISABLE_NEXT_ROUND", false);
    screen.SelectCompetition(cup);
    ZrSettings::SetBoolUnsafe("ZR_GUI_COMPETITION_DISABLE_NEXT_ROUND", true);
    u32 ties = 0;
    for (u32 i = 0; i < ZrGuiInterfaceCompetition::SUB_TAB_COUNT; ++i) {
        ZrCompetitionCupRoundView* view = screen.GetRoundView(i);
        if (!view)
            continue;
        // A stage's name, with no number to fill.
        EXPECT_FALSE(screen.GetSubTabText(i).IsEmpty()) << i;
        const std::string caption = ZrToUtf8(screen.GetSubTabText(i)).CStr();
        EXPECT_EQ(caption.find('0'), std::string::npos) << caption;
        for (i32 position = 0; position <= i32(view->GetScrollRange()); position += i32(view->GetSlotCount())) {
            view->SetScrollPosition(position);
            view->Refresh();
            for (const auto& slot : view->GetSlots()) {
                if (!slot.m_bUsed)
                    continue;
                ++ties;
                // The shown match is the tie's last leg; its first leg's result is the tie's.
                const u32 shown = slot.m_kShown.GetRecord();
                const ZrDbRowRef other = ZrCalendarMatchesDataTable::GetOtherLeg(shown);
                const bool secondLeg = !other.IsEmpty() && other.m_uRecord != shown &&
                                       ZrRoundsDataTable::GetTotFixtures(view->GetRound().m_uRecord) == 2;
                const ZrCalendarMatchData firstLeg(secondLeg ? other.m_uRecord : shown);
                const u32 result = firstLeg.GetResult();
                ASSERT_NE(result, 0u) << "every tie decided";
                const ZrString16 winner = firstLeg.GetWinner().GetName();
                EXPECT_TRUE((slot.m_uThrough == 1 ? slot.m_strTeam1 : slot.m_strTeam2) == winner);
                EXPECT_EQ(slot.m_uMark, result >= 6 ? 2u : result >= 4 ? 1u : 0u);
                EXPECT_FALSE(slot.m_strScore1.IsEmpty());
            }
        }
    }
    EXPECT_GE(ties, 3u);
}
