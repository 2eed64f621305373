// ZrDivision tests: the day distribution, week arithmetic, half rounds written as matches and the refused script
// calls, forbidden matches, and whole seasons built by the bundled competition scripts.
#include "season/ZrDivision.h"

#include "data/ZrSquadGroupData.h"
#include "data/ZrCalendarMatchData.h"
#include "rtti/ZrScriptManager.h"
#include "season/simulation/ZrMatchSimulator.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestCompetitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace
{
using Matches = ZrCalendarMatchesDataTable;

ZrPath BundledScript(const char* name)
{
    ZrString16 text;
    text.FromUtf8((std::string(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Simulation/") + name).c_str());
    return ZrPath(text);
}
} // namespace

class DivisionTest : public ZrTestCompetitions
{
protected:
    // A division of the type with n squads entered, one round of n(n - 1) matches over 2(n - 1) days from week
    // 32 and one group; the division's script is the bundled one of that name.
    ZrDivision* MakeDivision(u32 n, u8 type = ZrDivision::TYPE_LEAGUE, const char* script = "League.lua")
    {
        u32 division = AddDivision(type);
        ZrDivisionsDataTable::SetTotSquads(division, u8(n));
        ZrDivisionsDataTable::SetLabel(division, ZrString8("TEST_LEAGUE"));
        u32 round = AddRound(division, u8(n > 1 ? 2 * (n - 1) : 0), 1.0f, true);
        ZrRoundsDataTable::SetTotMatch(round, u16(n * (n - 1)));
        ZrRoundsDataTable::SetStartWeek(round, 32);
        m_uGroup = AddGroup(round);
        ZrGroupsDataTable::SetTotSquads(m_uGroup, u8(n));
        m_vSquads.clear();
        for (u32 i = 0; i < n; ++i) {
            std::u16string name = u"Squad " + std::u16string(1, char16_t(u'A' + i));
            u32 squad = AddSquad(name.c_str());
            Enter(division, squad);
            m_vSquads.push_back(squad);
        }
        m_kDivision = new (ZrAllocator::Alloc(sizeof(ZrDivision), alignof(ZrDivision))) ZrDivision();
        m_kDivision->Init(BundledScript(script), ZrDbRowRef::FromRecord(division), false);
        return m_kDivision.Get();
    }
    void TearDown() override
    {
        m_kDivision = nullptr;
        ZrTestCompetitions::TearDown();
    }
    std::vector<u32> CalendarMatches(const ZrDivision& division) const
    {
        ZrDbRowVector rows;
        Matches::SelectByCalendar(division.GetCalendar(), &rows);
        std::vector<u32> records;
        for (const ZrDbRowRef& r : rows)
            records.push_back(r.m_uRecord);
        return records;
    }

    ZrRefPtr<ZrDivision> m_kDivision;
    std::vector<u32> m_vSquads;
    u32 m_uGroup = 0;
};

TEST(DivisionDays, DistributionSumsAndDraws)
{
    ZrRandomizer::SeedAll();
    ZrDivision division;
    division.SetDistribution(1, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(division.m_vCumulativeDayWeights, (std::vector<f32>{1, 1, 1, 1, 1, 1, 2}));
    std::map<u32, u32> counts;
    for (int i = 0; i < 4000; ++i)
        ++counts[division.GetRandomDay()];
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_NEAR(counts[0] / 4000.0, 0.5, 0.03);
    EXPECT_NEAR(counts[6] / 4000.0, 0.5, 0.03);

    division.SetDistribution(0, 0, 0, 0, 0, 0, 0);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(division.GetRandomDay(), 6u);
    ZrDivision fresh;
    EXPECT_EQ(fresh.GetRandomDay(), 6u);
}

TEST(DivisionDays, WeekArithmetic)
{
    ZrLogger::Create();
    struct Case
    {
        ZrDate m_kFrom;
        i32 m_iWeekDay;
        ZrDate m_kTo;
    };
    // 2013-08-03 is a Saturday.
    const Case cases[] = {
        {ZrDate(2013, 8, 3, 15), ZrDate::SATURDAY, ZrDate(2013, 8, 3, 15)},
        {ZrDate(2013, 8, 3, 15), ZrDate::SUNDAY, ZrDate(2013, 8, 4, 15)},
        {ZrDate(2013, 8, 3, 15), ZrDate::FRIDAY, ZrDate(2013, 8, 9, 15)},
        {ZrDate(2013, 12, 30), ZrDate::SATURDAY, ZrDate(2014, 1, 4)},
        {ZrDate(2013, 8, 3), 7, ZrDate(2013, 8, 3)}, // refused
    };
    for (const Case& c : cases) {
        ZrDate date = c.m_kFrom;
        ZrDivision::AdvanceToWeekDay(&date, c.m_iWeekDay);
        EXPECT_EQ(date, c.m_kTo) << c.m_kFrom.GetMonthDay() << "/" << c.m_kFrom.GetMonth() << " to "
                                 << c.m_iWeekDay;
    }
    ZrDate date(2013, 12, 28, 15);
    ZrDivision::AdvanceOneWeek(&date);
    EXPECT_EQ(date, ZrDate(2014, 1, 4, 15));
}

TEST_F(DivisionTest, HalfRoundsBecomeMatchesWithTheirLegs)
{
    ZrDivision* division = MakeDivision(4);
    ASSERT_TRUE(division->StartSeason(2013)); // a calendar to write into
    const u32 before = u32(CalendarMatches(*division).size());
    division->InitSeason();
    ZrScheduleList* first = division->GetFirstHalfRound();
    ASSERT_EQ(first->GetSize(), 6u);
    division->SetSecondHalfRound(*first);
    division->SetFourthHalfRound(*first);
    std::vector<ZrSquadData> active;
    ZrDivisionData::CollectFilteredRows(division->m_kDivisionData, &active);

    struct Case
    {
        u32 m_uHalf;
        bool m_bSwapped;
    };
    const Case cases[] = {{0, false}, {1, true}, {3, false}};
    const ZrDate date(2013, 9, 7, 15);
    for (const Case& c : cases) {
        division->ComputeSeasonDay(5 + c.m_uHalf, 2, 4, date, c.m_uHalf);
        const ZrScheduleList& list = division->m_akHalfRounds[c.m_uHalf];
        for (u32 i = 2; i < 4; ++i) {
            const ZrScheduleObject& e = list.m_vEntries[i];
            const ZrScheduleObject& original = first->m_vEntries[i];
            u32 row = e.m_kMatch.m_uRecord;
            ASSERT_NE(row, 0u) << c.m_uHalf;
            u32 home = c.m_bSwapped ? original.m_uAwayIndex : original.m_uHomeIndex;
            u32 away = c.m_bSwapped ? original.m_uHomeIndex : original.m_uAwayIndex;
            EXPECT_EQ(Matches::GetSquadHome(row).m_uRecord, active[home].GetRecord());
            EXPECT_EQ(Matches::GetSquadAway(row).m_uRecord, active[away].GetRecord());
            EXPECT_EQ(Matches::GetLeg(row), c.m_uHalf + 1);
            EXPECT_EQ(Matches::GetDay(row), 5 + c.m_uHalf);
            EXPECT_EQ(Matches::GetDate(row), date);
            EXPECT_EQ(Matches::GetGroup(row).m_uRecord, m_uGroup);
            EXPECT_FALSE(Matches::GetCouldGoToExtraTime(row));
        }
    }
    EXPECT_EQ(CalendarMatches(*division).size(), before + 6);
}

TEST_F(DivisionTest, ScriptCallsOutsideTheListOrTheSquadsWriteNothing)
{
    ZrDivision* division = MakeDivision(4);
    ASSERT_TRUE(division->StartSeason(2013));
    const size_t before = CalendarMatches(*division).size();
    division->InitSeason();
    ZrScheduleList* first = division->GetFirstHalfRound();
    const ZrDate date(2013, 9, 7);
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    division->ComputeSeasonDay(1, 0, 2, date, 4);  // no fifth half round
    division->ComputeSeasonDay(1, 4, 7, date, 0);  // past the six entries
    division->ComputeSeasonDay(1, 0, 2, date, 2);  // the third half round is empty
    first->m_vEntries[1].m_uAwayIndex = 4;          // a team beyond the four squads
    division->ComputeSeasonDay(1, 0, 2, date, 0);
    division->ComputeSeasonDay(1, 3, 3, date, 0);  // empty range: nothing, silently
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "ComputeSeasonDay"), 4u);
    EXPECT_EQ(CalendarMatches(*division).size(), before);
    EXPECT_EQ(first->m_vEntries[0].m_kMatch.m_uRecord, 0u);
}

TEST_F(DivisionTest, ForbiddenMatchesNeedBothNames)
{
    ZrDivision* division = MakeDivision(6);
    division->AddForbiddenMatches(ZrString8("Squad B"), ZrString8("Nobody"));
    EXPECT_TRUE(division->GetFirstHalfRound()->m_vForbiddenPairs.empty());
    division->AddForbiddenMatches(ZrString8("Squad E"), ZrString8("Squad B"));
    std::vector<ZrSquadData> active;
    ZrDivisionData::CollectFilteredRows(division->m_kDivisionData, &active);
    ASSERT_EQ(division->GetFirstHalfRound()->m_vForbiddenPairs.size(), 1u);
    auto pair = division->GetFirstHalfRound()->m_vForbiddenPairs[0];
    EXPECT_EQ(active[pair.first].GetRecord(), m_vSquads[4]);
    EXPECT_EQ(active[pair.second].GetRecord(), m_vSquads[1]);
}

TEST_F(DivisionTest, TheLeagueScriptBuildsADoubleRoundRobin)
{
    for (u32 n : {4u, 5u, 20u}) {
        ZrDivision* division = MakeDivision(n);
        ASSERT_TRUE(division->StartSeason(2013)) << n;
        EXPECT_EQ(division->m_uiYear, 2013);
        EXPECT_FALSE(division->m_bIsFinished);
        std::vector<u32> matches = CalendarMatches(*division);
        ASSERT_EQ(matches.size(), n * (n - 1)) << n;
        std::map<u32, u32> played, home;
        std::set<std::pair<u32, u32>> fixtures;
        std::map<u32, std::set<u32>> squadsOfDay;
        std::set<u64> dates;
        for (u32 m : matches) {
            u32 h = Matches::GetSquadHome(m).m_uRecord, a = Matches::GetSquadAway(m).m_uRecord;
            ++played[h];
            ++played[a];
            ++home[h];
            fixtures.insert({h, a});
            EXPECT_TRUE(squadsOfDay[Matches::GetDay(m)].insert(h).second);
            EXPECT_TRUE(squadsOfDay[Matches::GetDay(m)].insert(a).second);
            EXPECT_EQ(Matches::GetDate(m).GetWeekDay(), ZrDate::SATURDAY);
            EXPECT_EQ(Matches::GetDate(m).GetYear() >= 2013, true);
            dates.insert(Matches::GetDate(m).m_uDate);
        }
        EXPECT_EQ(fixtures.size(), n * (n - 1)) << "every pairing once each way";
        for (u32 s : m_vSquads) {
            EXPECT_EQ(played[s], 2 * (n - 1)) << n;
            EXPECT_EQ(home[s], n - 1) << n;
        }
        const u32 days = n % 2 ? 2 * n : 2 * (n - 1);
        EXPECT_EQ(squadsOfDay.size(), days) << n;
        EXPECT_EQ(dates.size(), days) << "one Saturday a match day";
        EXPECT_EQ(ZrDate::FromPacked(*dates.begin()), ZrDate(2013, 8, 10, 15)) << "week 32's Saturday";
    }
}

TEST_F(DivisionTest, AFailedScriptCallKeepsTheYearAndLeavesNoCalendar)
{
    ZrDivision* division = MakeDivision(4, ZrDivision::TYPE_LEAGUE, "NoSuchScript.lua");
    const u32 calendars = m_pData->GetCalendarsTable()->GetLiveRowCount();
    EXPECT_FALSE(division->StartSeason(2013));
    EXPECT_EQ(division->m_uiYear, 0);
    EXPECT_EQ(m_pData->GetCalendarsTable()->GetLiveRowCount(), calendars);

    ZrDivision* league = MakeDivision(4);
    ASSERT_TRUE(league->StartSeason(2013));
    // Starting the same year again replaces the season rather than adding a second calendar.
    ASSERT_TRUE(league->StartSeason(2013));
    EXPECT_EQ(CalendarMatches(*league).size(), 12u);
    EXPECT_EQ(league->m_kDivisionData.GetCalendarOfYear(2013).GetRecord(), league->GetCalendar().m_uRecord);
}

// A script that keeps its division in a global holds it, and the division holds the script's state: releasing the
// script closes that state, so the division can go (LeakSanitizer reports it and its lists otherwise).
TEST_F(DivisionTest, AScriptKeepingItsDivisionLetsItGoWhenTheScriptIsReleased)
{
    const std::string folder = ::testing::TempDir() + "btv_division_keep";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/Keep.lua") << "function Calc(y, d) Keep = d Also = {d, d} end\n";
    ZrString16 path;
    path.FromUtf8((folder + "/Keep.lua").c_str());
    ZrDivision* division = MakeDivision(4);
    division->Init(ZrPath(path), division->m_kDivisionData.GetRow(), false);
    for (u32 year : {2013u, 2014u}) {
        ASSERT_TRUE(division->StartSeason(year));
        EXPECT_GT(division->GetRefCount(), 1) << "the script's globals hold the division";
    }
    division->ReleaseScript();
    ZrScriptManager::Get()->DestroyAllDeferred();
    EXPECT_EQ(division->GetRefCount(), 1);
    std::filesystem::remove_all(folder);
}

TEST_F(DivisionTest, RoundsCompleteWhenEveryMatchIsPlayed)
{
    ZrDivision* gameOver = MakeDivision(4, ZrDivision::TYPE_GAME_OVER);
    EXPECT_TRUE(gameOver->CheckRoundCompleted());
    EXPECT_TRUE(gameOver->m_bIsFinished);
    EXPECT_FALSE(gameOver->CheckRoundCompleted());

    ZrDivision* league = MakeDivision(4);
    ASSERT_TRUE(league->StartSeason(2013));
    EXPECT_FALSE(league->CheckRoundCompleted());
    for (u32 m : CalendarMatches(*league)) {
        Matches::SetHomeScore(m, 1);
        Matches::SetAwayScore(m, 0);
    }
    EXPECT_TRUE(league->CheckRoundCompleted());
    EXPECT_TRUE(league->m_bIsFinished);
}

// A match played in 3D goes into the career through the simulated match's writers: its events' rows, the players'
// history, bans, the table and the score; the user's recording then finds it played and leaves it as it is.
TEST_F(DivisionTest, AMatchPlayedIn3DIsWrittenAsASimulatedOneAndThenOnlyRecorded)
{
    using C = ZrCalendarMatchData;
    using Stats = ZrMatchesStatisticsDataTable;
    ZrDivision* division = MakeDivision(4);
    ASSERT_TRUE(division->StartSeason(2013));
    ZrMatchSimulator* simulator = division->GetMatchSimulator();
    ASSERT_NE(simulator, nullptr);
    const std::vector<u32> matches = CalendarMatches(*division);
    ASSERT_GE(matches.size(), 2u);
    const u32 divisionRecord = division->m_kDivisionData.GetRecord();
    std::map<u32, u32> standingOf; // squad to its SquadsGroups row
    for (u32 squad : m_vSquads) {
        ZrDbRowRef row = m_pData->GetSquadsGroupsTable()->CreateRow();
        ZrSquadsGroupsDataTable::SetYear(row.m_uRecord, 2013);
        ZrSquadsGroupsDataTable::SetSquad(row.m_uRecord, ZrDbRowRef::FromRecord(squad));
        ZrSquadsGroupsDataTable::SetGroup(row.m_uRecord, ZrDbRowRef::FromRecord(m_uGroup));
        standingOf[squad] = row.m_uRecord;
    }
    struct Case
    {
        u32 m_uHome, m_uAway;
        bool m_bShootout;
        u32 m_uHomeShootout, m_uAwayShootout;
        u8 m_uHomePoints, m_uAwayPoints;
    };
    const Case cases[] = {{2, 0, false, 0, 0, 3, 0}, {1, 1, true, 4, 3, 3, 0}, {1, 1, false, 0, 0, 1, 1}};
    u32 id = 100;
    for (size_t i = 0; i < std::size(cases) && i < matches.size(); ++i) {
        const Case& c = cases[i];
        const u32 m = matches[i];
        const u32 home = Matches::GetSquadHome(m).m_uRecord, away = Matches::GetSquadAway(m).m_uRecord;
        const u32 h1 = AddSquadPlayer(home, ++id), h2 = AddSquadPlayer(home, ++id), h3 = AddSquadPlayer(home, ++id);
        const u32 a1 = AddSquadPlayer(away, ++id), a2 = AddSquadPlayer(away, ++id);
        ZrMatchSimulator::PlayedMatch played;
        played.m_uRecord = m;
        played.m_uHomeScore = c.m_uHome;
        played.m_uAwayScore = c.m_uAway;
        played.m_bShootout = c.m_bShootout;
        played.m_uHomeShootout = c.m_uHomeShootout;
        played.m_uAwayShootout = c.m_uAwayShootout;
        played.m_avStarters[0] = {h1, h2};
        played.m_avBench[0] = {h3};
        played.m_avStarters[1] = {a1, a2};
        played.m_vEvents = {{h1, 12, C::ACTION_GOAL},           {h2, 12, C::ACTION_ASSIST},
                            {a1, 30, C::ACTION_YELLOW_CARD},    {h1, 70, C::ACTION_SUBSTITUTED_OUT},
                            {h3, 70, C::ACTION_SUBSTITUTED_IN}, {a2, 80, C::ACTION_RED_CARD}};
        if (c.m_uHome == 2)
            played.m_vEvents.push_back({h2, 85, C::ACTION_GOAL});
        if (c.m_uAway == 1)
            played.m_vEvents.push_back({a1, 60, C::ACTION_PENALTY_GOAL});
        // One player of each side banned for two match days of the competition, neither of them in the match.
        const ZrPlayerData homeBanned(AddSquadPlayer(home, ++id)), awayBanned(AddSquadPlayer(away, ++id));
        homeBanned.SetHistoryDaysToSkip(2, divisionRecord, 2013);
        awayBanned.SetHistoryDaysToSkip(2, divisionRecord, 2013);
        const u32 homeBefore = ZrSquadsGroupsDataTable::GetPoint(standingOf[home]);
        const u32 awayBefore = ZrSquadsGroupsDataTable::GetPoint(standingOf[away]);
        ASSERT_TRUE(simulator->SaveMatchResult(played)) << "case " << i;

        EXPECT_EQ(Matches::GetHomeScore(m), c.m_uHome) << "case " << i;
        EXPECT_EQ(Matches::GetAwayScore(m), c.m_uAway) << "case " << i;
        EXPECT_EQ(Matches::GetHomePenalty(m), c.m_uHomeShootout) << "case " << i;
        EXPECT_EQ(Matches::GetAwayPenalty(m), c.m_uAwayShootout) << "case " << i;
        EXPECT_EQ(ZrSquadsGroupsDataTable::GetPoint(standingOf[home]), homeBefore + c.m_uHomePoints) << "case " << i;
        EXPECT_EQ(ZrSquadsGroupsDataTable::GetPoint(standingOf[away]), awayBefore + c.m_uAwayPoints) << "case " << i;

        // The rows, in the order written: line-ups, then the events, a dismissal followed by its ban.
        ZrDbRowVector rows;
        ZrCalendarMatchData(m).GetStatistics(&rows);
        std::vector<std::pair<u32, u32>> actions; // (player, action)
        for (const ZrDbRowRef& row : rows)
            actions.emplace_back(Stats::GetPlayer(row.m_uRecord).m_uRecord, Stats::GetAction(row.m_uRecord));
        std::vector<std::pair<u32, u32>> expected = {{h1, C::ACTION_STARTER}, {h2, C::ACTION_STARTER},
                                                     {h3, C::ACTION_BENCH},   {a1, C::ACTION_STARTER},
                                                     {a2, C::ACTION_STARTER}};
        for (const auto& event : played.m_vEvents) {
            expected.emplace_back(event.m_uPlayer, event.m_uAction);
            if (event.m_uAction == C::ACTION_RED_CARD)
                expected.emplace_back(event.m_uPlayer, C::ACTION_SUSPENSION);
        }
        std::sort(actions.begin(), actions.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(actions, expected) << "case " << i;

        // The history: goals, assists, cards, appearances and minutes from the on and off times.
        const ZrPlayerData p1(h1), p2(h2), p3(h3), q1(a1), q2(a2);
        const u32 d = divisionRecord, y = 2013;
        EXPECT_EQ(p1.GetHistoryGoals(d, y), 1u);
        EXPECT_EQ(p2.GetHistoryGoals(d, y), c.m_uHome == 2 ? 1u : 0u);
        EXPECT_EQ(p2.GetHistoryAssists(d, y), 1u);
        EXPECT_EQ(q1.GetHistoryYellowCards(d, y), 1u);
        EXPECT_EQ(q2.GetHistoryRedCards(d, y), 1u);
        EXPECT_EQ(p1.GetHistoryMinutes(d, y), 70u);
        EXPECT_EQ(p2.GetHistoryMinutes(d, y), 90u);
        EXPECT_EQ(p3.GetHistoryMinutes(d, y), 20u);
        EXPECT_EQ(q2.GetHistoryMinutes(d, y), 80u);
        EXPECT_EQ(p3.GetHistoryCaps(d, y), 1u);
        EXPECT_EQ(q1.GetHistoryGoals(d, y), c.m_uAway);
        // Each side served one match day of its bans; the dismissal's ban, given after, is served from the next.
        EXPECT_EQ(homeBanned.GetHistoryDaysToSkip(d, y), 1u) << "case " << i;
        EXPECT_EQ(awayBanned.GetHistoryDaysToSkip(d, y), 1u) << "case " << i;
        u32 suspension = 0;
        for (const ZrDbRowRef& row : rows)
            if (Stats::GetAction(row.m_uRecord) == C::ACTION_SUSPENSION)
                suspension = Stats::GetTime(row.m_uRecord);
        EXPECT_GT(suspension, 0u) << "case " << i;
        EXPECT_EQ(q2.GetHistoryDaysToSkip(d, y), suspension) << "case " << i;

        // Played: a second write is refused, and the user's recording leaves the rows and the score.
        u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(simulator->SaveMatchResult(played));
        EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, mark), "is already played"), 1u);
        ZrMatchSimulator::UserMatchSummary summary;
        summary.m_kMatch = ZrDbRowRef::FromRecord(m);
        summary.m_kHome = ZrSquadData(home);
        summary.m_kAway = ZrSquadData(away);
        EXPECT_TRUE(simulator->ProcessUserMatch(summary, true));
        ZrDbRowVector after;
        ZrCalendarMatchData(m).GetStatistics(&after);
        EXPECT_EQ(after.size(), rows.size()) << "case " << i;
        EXPECT_EQ(homeBanned.GetHistoryDaysToSkip(d, y), 1u) << "served once, case " << i;
        EXPECT_EQ(awayBanned.GetHistoryDaysToSkip(d, y), 1u) << "served once, case " << i;
        EXPECT_EQ(Matches::GetHomeScore(m), c.m_uHome) << "case " << i;
        EXPECT_EQ(ZrSquadsGroupsDataTable::GetPoint(standingOf[home]), homeBefore + c.m_uHomePoints) << "case " << i;
    }
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrMatchSimulator::PlayedMatch stranger;
    stranger.m_uRecord = AddMatch(AddCalendar(AddDivision(1), 2013), ZrDate(2013, 9, 1), 1, m_vSquads[0], m_vSquads[1]);
    EXPECT_FALSE(simulator->SaveMatchResult(stranger));
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, mark), "not of this division's season"), 1u);
}

TEST_F(DivisionTest, AFriendlyPlayedIn3DKeepsOnlyItsScore)
{
    ZrDivision* division = MakeDivision(2, ZrDivision::TYPE_FRIENDLY);
    ASSERT_TRUE(division->StartSeason(2013));
    const std::vector<u32> matches = CalendarMatches(*division);
    ASSERT_FALSE(matches.empty());
    const u32 m = matches.front();
    const u32 home = Matches::GetSquadHome(m).m_uRecord;
    const u32 scorer = AddSquadPlayer(home, 7);
    ZrMatchSimulator::PlayedMatch played;
    played.m_uRecord = m;
    played.m_uHomeScore = 1;
    played.m_avStarters[0] = {scorer};
    played.m_vEvents = {{scorer, 5, ZrCalendarMatchData::ACTION_GOAL}};
    ASSERT_TRUE(division->GetMatchSimulator()->SaveMatchResult(played));
    EXPECT_TRUE(ZrCalendarMatchData(m).IsPlayed());
    EXPECT_EQ(Matches::GetHomeScore(m), 1u);
    EXPECT_EQ(Matches::GetAwayScore(m), 0u);
    ZrDbRowVector rows;
    ZrCalendarMatchData(m).GetStatistics(&rows);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(ZrPlayerData(scorer).GetHistoryGoals(division->m_kDivisionData.GetRecord(), 2013), 0u);
}

class DivisionSeasonEndTest : public DivisionTest
{
protected:
    // A played league season of four squads whose table reads A 9, B 6, C 3, D 0 points.
    ZrDivision* PlayedLeague(u8 type = ZrDivision::TYPE_LEAGUE)
    {
        ZrDivision* division = MakeDivision(4, type);
        EXPECT_TRUE(division->StartSeason(2013));
        for (u32 m : CalendarMatches(*division)) {
            Matches::SetHomeScore(m, 1);
            Matches::SetAwayScore(m, 0);
            m_uLastMatch = m;
        }
        const u8 points[] = {9, 6, 3, 0};
        for (u32 i = 0; i < 4; ++i) {
            ZrDbRowRef row = m_pData->GetSquadsGroupsTable()->CreateRow();
            ZrSquadsGroupsDataTable::SetYear(row.m_uRecord, 2013);
            ZrSquadsGroupsDataTable::SetSquad(row.m_uRecord, ZrDbRowRef::FromRecord(m_vSquads[i]));
            ZrSquadsGroupsDataTable::SetGroup(row.m_uRecord, ZrDbRowRef::FromRecord(m_uGroup));
            ZrSquadsGroupsDataTable::SetPoint(row.m_uRecord, points[i]);
            ZrSquadsGroupsDataTable::SetWin(row.m_uRecord, points[i] / 3);
            ZrSquadsGroupsDataTable::SetLose(row.m_uRecord, 3 - points[i] / 3);
        }
        return division;
    }
    // A rule of the league's group: two promoted, one relegated into a division of the given type.
    void AddRule(bool promotionGroup, u8 relegatedInto)
    {
        ZrDbRowRef rule = m_pData->GetCompetitionsRulesTable()->CreateRow();
        ZrCompetitionsRulesDataTable::SetGroupFrom(rule.m_uRecord, ZrDbRowRef::FromRecord(m_uGroup));
        ZrCompetitionsRulesDataTable::SetHowManyToPromote(rule.m_uRecord, 2);
        ZrCompetitionsRulesDataTable::SetHowManyToRelegate(rule.m_uRecord, 1);
        if (promotionGroup)
            ZrCompetitionsRulesDataTable::SetGroupPromotion(rule.m_uRecord, ZrDbRowRef::FromRecord(AddGroup(0)));
        u32 lower = AddDivision(relegatedInto);
        ZrCompetitionsRulesDataTable::SetGroupRelegate(rule.m_uRecord,
                                                       ZrDbRowRef::FromRecord(AddGroup(AddRound(lower, 2, 1.0f))));
    }
    u32 Result(ZrDivision* division, u32 squadIndex, bool* over, u32 match = 0)
    {
        u32 result = 99;
        *over = division->ComputeEndOfSeasonResult(ZrSquadData(m_vSquads[squadIndex]),
                                                   ZrCalendarMatchData(match ? match : m_uLastMatch), &result);
        return result;
    }
    u32 m_uLastMatch = 0;
};

TEST_F(DivisionSeasonEndTest, TheScriptOrdersTheTableAndPlacesSquads)
{
    ZrDivision* division = PlayedLeague();
    ZrMatchSimulator* simulator = division->GetMatchSimulator();
    ASSERT_NE(simulator, nullptr);
    const u32 places[] = {1, 2, 3, 4};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(simulator->GetSquadPosition(division, ZrSquadData(m_vSquads[i])), places[i]);
    EXPECT_EQ(simulator->GetSquadPosition(division, ZrSquadData(AddSquad())), 0);

    // A script without "OrderChart" leaves the chart as it was.
    std::vector<ZrSquadGroupData> chart;
    ZrDivisionData::GetSquadGroups(ZrDbRowRef::FromRecord(m_uGroup), division->m_kDivisionData, 2013, &chart);
    const u32 leader = m_vSquads[0];
    ZrRefPtr<ZrDivision> keep = division;
    ZrDivision* silent = MakeDivision(4, ZrDivision::TYPE_LEAGUE, "NoSuchScript.lua");
    ASSERT_EQ(chart.size(), 4u);
    const std::vector<ZrSquadGroupData> before = chart;
    EXPECT_FALSE(silent->GetMatchSimulator()->OrderChart(silent, &chart, true));
    EXPECT_EQ(ZrTestRecords(chart), ZrTestRecords(before));
    EXPECT_TRUE(division->GetMatchSimulator()->OrderChart(division, &chart, false));
    EXPECT_EQ(ZrSquadsGroupsDataTable::GetSquad(chart.back().GetRecord()).m_uRecord, leader);
}

TEST_F(DivisionSeasonEndTest, LeagueResultsByPlaceAndRule)
{
    struct Case
    {
        bool m_bPromotionGroup;
        u8 m_uRelegatedInto;
        u32 m_auResults[4]; // places 1..4
    };
    const Case cases[] = {
        {false, 1, {ZrDivision::USER_WON_PREMIER_LEAGUE, ZrDivision::USER_PROMOTED_TO_EURO_CUP, ZrDivision::NO_CHANGES,
                    ZrDivision::USER_RELEGATED_TO_LEAGUE}},
        {true, 4, {ZrDivision::USER_PROMOTED_TO_LEAGUE, ZrDivision::USER_PROMOTED_TO_LEAGUE, ZrDivision::NO_CHANGES,
                   ZrDivision::GAME_OVER}},
    };
    for (const Case& c : cases) {
        ZrDivision* division = PlayedLeague();
        AddRule(c.m_bPromotionGroup, c.m_uRelegatedInto);
        for (u32 i = 0; i < 4; ++i) {
            bool over = false;
            EXPECT_EQ(Result(division, i, &over), c.m_auResults[i]) << "place " << i + 1;
            EXPECT_TRUE(over);
        }
    }
    // Before the last round the leader of a league with a promotion group has won it.
    ZrDivision* division = PlayedLeague();
    AddRule(true, 1);
    AddRound(division->m_kDivisionData.GetRecord(), 2, 0.5f);
    bool over = false;
    EXPECT_EQ(Result(division, 0, &over), ZrDivision::USER_WON_SECOND_LEAGUE);
    EXPECT_EQ(Result(division, 1, &over), ZrDivision::USER_PROMOTED_TO_LEAGUE);
}

TEST_F(DivisionSeasonEndTest, CupsFriendliesAndUnplayedSeasons)
{
    struct Case
    {
        u8 m_uType;
        bool m_bWon;
        u32 m_uResult;
    };
    const Case cases[] = {
        {2, true, ZrDivision::USER_WON_CUP},           {2, false, ZrDivision::USER_EXIT_FROM_CUP},
        {0, true, ZrDivision::USER_WON_FRIENDLY_MATCH}, {0, false, ZrDivision::USER_LOST_FRIENDLY_MATCH},
    };
    for (const Case& c : cases) {
        ZrDivision* division = PlayedLeague(c.m_uType);
        const u32 home = Matches::GetSquadHome(m_uLastMatch).m_uRecord; // every match is a home win
        const u32 away = Matches::GetSquadAway(m_uLastMatch).m_uRecord;
        u32 result = 99;
        bool over = division->ComputeEndOfSeasonResult(ZrSquadData(c.m_bWon ? home : away),
                                                       ZrCalendarMatchData(m_uLastMatch), &result);
        EXPECT_EQ(result, c.m_uResult) << int(c.m_uType) << " won " << c.m_bWon;
        EXPECT_TRUE(over);
    }
    ZrDivision* division = PlayedLeague();
    Matches::SetHomeScore(m_uLastMatch, 0);
    ZrCalendarMatchesDataTable::WriteNull(ZrCalendarMatchesDataTable::GetColumn5(), m_uLastMatch);
    bool over = true;
    EXPECT_EQ(Result(division, 0, &over), ZrDivision::NO_CHANGES);
    EXPECT_FALSE(over);
}
