// Generated-world season tests: every league of the small world starts its season through its bundled script, with
// its squads entered in its group, and is simulated day by day until its round is complete; the table, the scores,
// the statistics rows and the season history then agree.
#include "data/ZrDataQuery.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerDataVolatile.h"
#include "data/ZrPlayerReactionSet.h"
#include "data/ZrSquadDataVolatile.h"
#include "data/ZrUserPlayerData.h"
#include "data/ZrSquadGroupData.h"
#include "data/ZrCalendarMatchData.h"
#include "data/ZrDataServiceHolder.h"
#include "data/ZrFormationData.h"
#include "season/ZrDivision.h"
#include "season/ZrSimulationTimer.h"
#include "season/simulation/ZrMatchSimulatorSettings.h"
#include "season/simulation/ZrMatchSimulator.h"
#include "tests/ZrTestGeneratedWorld.h"

#include <map>
#include <set>

namespace
{
using WorldSeasonTest = ZrTestGeneratedWorld;
using SeasonMatches = ZrCalendarMatchesDataTable;

ZrPath SeasonScript(const ZrDivisionData& division)
{
    ZrString16 text;
    text.FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Simulation/");
    ZrPath path(text);
    path.AppendText(ZrDivisionsDataTable::GetScriptName(division.GetRecord()));
    return path;
}
} // namespace

TEST_F(WorldSeasonTest, EveryLeagueOfTheSmallWorldPlaysItsSeason)
{
    ZrRandomizer::SeedAll();
    ZrWorldDescription description;
    LoadWorld("World/Small.xml", &description);
    ASSERT_FALSE(HasFatalFailure());
    constexpr u32 YEAR = 2013;
    ZrDataTable* divisions = ZrDivisionsDataTable::GetBound();
    u32 leagues = 0;
    for (u32 i = 0; i < divisions->GetRowCount(); ++i) {
        const ZrDbRowRef row = divisions->GetRowAt(i);
        if (row.IsEmpty() || ZrDivisionsDataTable::GetDivisionType(row.m_uRecord) != ZrDivision::TYPE_LEAGUE)
            continue;
        ++leagues;
        const ZrDivisionData data(row.m_uRecord);
        ZrRefPtr<ZrDivision> division = new (ZrAllocator::Alloc(sizeof(ZrDivision), alignof(ZrDivision))) ZrDivision();
        division->Init(SeasonScript(data), row, false);
        ASSERT_TRUE(ZrSquadGroupData::InitForDivision(data, YEAR));
        ASSERT_TRUE(division->StartSeason(YEAR));
        ZrMatchSimulator* simulator = division->GetMatchSimulator();

        ZrDbRowVector matchRows;
        SeasonMatches::SelectByCalendar(division->GetCalendar(), &matchRows);
        std::set<u64> days;
        for (const ZrDbRowRef& m : matchRows)
            days.insert(SeasonMatches::GetDate(m.m_uRecord).m_uDate);
        ASSERT_FALSE(days.empty());
        for (u64 day : days) {
            EXPECT_FALSE(division->CheckRoundCompleted());
            simulator->SimulateMatchesOfDay(ZrDate::FromPacked(day));
        }
        EXPECT_TRUE(division->CheckRoundCompleted());

        // Scores, games per squad and the statistics rows behind each score.
        const u32 n = division->GetNumSquads();
        std::map<u32, u32> played;
        u32 decisive = 0, drawn = 0, tableGoals = 0;
        for (const ZrDbRowRef& m : matchRows) {
            const ZrCalendarMatchData match(m.m_uRecord);
            ASSERT_TRUE(match.IsPlayed());
            const u32 home = SeasonMatches::GetSquadHome(m.m_uRecord).m_uRecord;
            const u32 away = SeasonMatches::GetSquadAway(m.m_uRecord).m_uRecord;
            ++played[home];
            ++played[away];
            const u32 h = SeasonMatches::GetHomeScore(m.m_uRecord), a = SeasonMatches::GetAwayScore(m.m_uRecord);
            (h == a ? drawn : decisive) += 1;
            tableGoals += h + a;
            ZrDbRowVector stats;
            match.GetStatistics(&stats);
            u32 rowGoals[2] = {0, 0};
            for (const ZrDbRowRef& s : stats) {
                const u16 action = ZrMatchesStatisticsDataTable::GetAction(s.m_uRecord);
                if (action != ZrCalendarMatchData::ACTION_GOAL && action != ZrCalendarMatchData::ACTION_PENALTY_GOAL)
                    continue;
                ++rowGoals[ZrMatchesStatisticsDataTable::GetSquad(s.m_uRecord).m_uRecord == home ? 0 : 1];
                const ZrDbRowRef scorer = ZrMatchesStatisticsDataTable::GetPlayer(s.m_uRecord);
                // Goalkeepers never score.
                EXPECT_NE(ZrPlayerData(scorer.m_uRecord).GetFirstRole() & 3u, 0u);
            }
            EXPECT_EQ(rowGoals[0], h);
            EXPECT_EQ(rowGoals[1], a);
        }
        EXPECT_GT(tableGoals, matchRows.size()) << "about 2.6 goals a match";
        ASSERT_EQ(played.size(), n);
        for (const auto& [squad, games] : played)
            EXPECT_EQ(games, 2 * (n - 1)) << squad;

        // The table.
        std::vector<ZrSquadGroupData> chart;
        ZrDbRowVector groupRows;
        ZrDataQuery(ZrSquadsGroupsDataTable::GetBound())
            .EqualYear(ZrSquadsGroupsDataTable::COLUMN_YEAR, YEAR)
            .Select(&groupRows);
        u32 points = 0, scored = 0, taken = 0;
        for (const ZrDbRowRef& r : groupRows) {
            if (!played.count(ZrSquadsGroupsDataTable::GetSquad(r.m_uRecord).m_uRecord) ||
                ZrSquadsGroupsDataTable::GetGroup(r.m_uRecord).IsEmpty())
                continue;
            chart.emplace_back(r.m_uRecord);
            points += ZrSquadsGroupsDataTable::GetPoint(r.m_uRecord);
            scored += ZrSquadsGroupsDataTable::GetGoalsScored(r.m_uRecord);
            taken += ZrSquadsGroupsDataTable::GetGoalsTaken(r.m_uRecord);
        }
        ASSERT_EQ(chart.size(), n);
        EXPECT_EQ(points, 3 * decisive + 2 * drawn);
        EXPECT_EQ(scored, taken);
        EXPECT_EQ(scored, tableGoals);

        // The scorers' season goals add up to the table's.
        ZrDbRowVector histories;
        ZrDataQuery(ZrPlayersHistoryDataTable::GetBound())
            .Equal(1, row)
            .EqualYear(3, YEAR)
            .Select(&histories);
        u32 historyGoals = 0;
        for (const ZrDbRowRef& hrow : histories)
            historyGoals += ZrPlayersHistoryDataTable::GetTotGoals(hrow.m_uRecord);
        EXPECT_EQ(historyGoals, tableGoals);

        // Ordered: points never rise towards last place, and the places run from 1 to n.
        ASSERT_TRUE(simulator->OrderChart(division.Get(), &chart, false));
        for (u32 k = 1; k < chart.size(); ++k)
            EXPECT_LE(ZrSquadsGroupsDataTable::GetPoint(chart[k - 1].GetRecord()),
                      ZrSquadsGroupsDataTable::GetPoint(chart[k].GetRecord()));
        const ZrSquadData leader(ZrSquadsGroupsDataTable::GetSquad(chart.back().GetRecord()).m_uRecord);
        const ZrSquadData last(ZrSquadsGroupsDataTable::GetSquad(chart.front().GetRecord()).m_uRecord);
        EXPECT_EQ(simulator->GetSquadPosition(division.Get(), leader), 1);
        EXPECT_EQ(simulator->GetSquadPosition(division.Get(), last), n);
    }
    EXPECT_GT(leagues, 0u);
}

namespace
{
using Action = ZrCalendarMatchData::EAction;

// A game-state provider that records what the simulator reports.
class RecordingGameState : public ZrGameStateProvider
{
public:
    bool IsMatchDay() override { return true; }
    bool IsPlaygroundDay() override { return false; }
    void SetTimeSource(ZrGameTimeSource*) override {}
    void SetWeatherSource(ZrWeatherSource*) override {}
    void SetMatchSource(ZrMatchSource*) override {}
    void SetReportTarget(ZrReportTarget*) override {}
    ZrDate* GetCurrentDate(ZrDate* out) override { return out; }
    f32 GetGameTime() override { return 0.0f; }
    i32 GetSeasonYear() override { return 2013; }
    u32 GetWeatherKind() override { return 0; }
    f32 GetTemperature() override { return 20.0f; }
    f32 GetMatchClock() override { return m_fClock; }
    void SetMatchClock(f32 seconds) override { m_fClock = seconds; }
    void SetMatchPlayed() override { m_bPlayed = true; }
    bool IsMatchPlayed() override { return m_bPlayed; }
    bool IsMatchInProgress() override { return m_bPlayed; }
    void Reset() override {}
    bool IsActive() override { return false; }
    void Report(u32 code, f32 value) override { m_kStats[code] += value; }
    void ReportValue(u32 code) override { m_kStats[code] = 0.0f; }

    std::map<u32, f32> m_kStats;
    f32 m_fClock = 0.0f;
    bool m_bPlayed = false;
};

// The services a user's match reports to: the holders (made when none exist), a recording game state and, when asked,
// the reaction set; put back as they were at the end of the scope, also when an assertion ends the test early.
class UserMatchServices
{
public:
    explicit UserMatchServices(bool reactions)
    {
        m_bOwnHolders = ZrDataServiceHolder::GetGameStateHolder() == nullptr;
        if (m_bOwnHolders)
            ZrDataServiceHolder::CreateHolders();
        m_pState = new RecordingGameState();
        m_bInstalled = ZrDataServiceHolder::InstallGameState(m_pState);
        m_bOwnReactions = reactions && ZrPlayerReactionSet::Instance() == nullptr;
        if (m_bOwnReactions)
            ZrPlayerReactionSet::CreateInstance();
    }
    ~UserMatchServices()
    {
        if (m_bOwnReactions)
            ZrPlayerReactionSet::DestroyInstance();
        ZrDataServiceHolder::GetGameStateHolder()->Install(nullptr);
        if (m_bOwnHolders)
            ZrDataServiceHolder::DestroyHolders();
    }
    RecordingGameState* m_pState = nullptr;
    bool m_bInstalled = false;

private:
    bool m_bOwnHolders = false;
    bool m_bOwnReactions = false;
};

// Sets a tunable for the life of the object.
template <class T>
struct ScopedSetting
{
    ScopedSetting(T* setting, T value) : m_pSetting(setting), m_kOld(*setting) { *setting = value; }
    ~ScopedSetting() { *m_pSetting = m_kOld; }
    T* m_pSetting;
    T m_kOld;
};

struct StatRow
{
    u16 m_uAction;
    u8 m_uTime;
    u32 m_uPlayer;
    u32 m_uSquad;
};

class WorldMatchTest : public ZrTestGeneratedWorld
{
protected:
    // The small world with its first league's 2013 season started; m_uHome and m_uAway play its first match.
    void StartLeague()
    {
        ZrRandomizer::SeedAll();
        LoadWorld("World/Small.xml", &m_kDescription);
        ASSERT_FALSE(HasFatalFailure());
        ZrDataTable* divisions = ZrDivisionsDataTable::GetBound();
        for (u32 i = 0; i < divisions->GetRowCount() && m_kDivision.Get() == nullptr; ++i) {
            const ZrDbRowRef row = divisions->GetRowAt(i);
            if (row.IsEmpty() || ZrDivisionsDataTable::GetDivisionType(row.m_uRecord) != ZrDivision::TYPE_LEAGUE)
                continue;
            m_kDivision = new (ZrAllocator::Alloc(sizeof(ZrDivision), alignof(ZrDivision))) ZrDivision();
            m_kDivision->Init(SeasonScript(ZrDivisionData(row.m_uRecord)), row, false);
            ASSERT_TRUE(ZrSquadGroupData::InitForDivision(ZrDivisionData(row.m_uRecord), 2013));
            ASSERT_TRUE(m_kDivision->StartSeason(2013));
        }
        ASSERT_NE(m_kDivision.Get(), nullptr);
        SeasonMatches::SelectByCalendar(m_kDivision->GetCalendar(), &m_vMatches);
        ASSERT_FALSE(m_vMatches.empty());
        m_uHome = SeasonMatches::GetSquadHome(m_vMatches[0].m_uRecord).m_uRecord;
        m_uAway = SeasonMatches::GetSquadAway(m_vMatches[0].m_uRecord).m_uRecord;
    }
    void TearDown() override
    {
        m_kDivision = nullptr;
        ZrTestGeneratedWorld::TearDown();
    }
    ZrMatchSimulator* Simulator() { return m_kDivision->GetMatchSimulator(); }
    // A new match of the two squads in the league's calendar and group; a cup single when cup is set.
    u32 NewMatch(bool cup = false)
    {
        const u32 first = m_vMatches[0].m_uRecord;
        const ZrDbRowRef row = ZrDataDatabase::Instance()->GetCalendarMatchesTable()->CreateRow();
        SeasonMatches::SetCalendar(row.m_uRecord, SeasonMatches::GetCalendar(first));
        SeasonMatches::SetGroup(row.m_uRecord, SeasonMatches::GetGroup(first));
        SeasonMatches::SetDate(row.m_uRecord, SeasonMatches::GetDate(first));
        SeasonMatches::SetSquadHome(row.m_uRecord, ZrDbRowRef::FromRecord(m_uHome));
        SeasonMatches::SetSquadAway(row.m_uRecord, ZrDbRowRef::FromRecord(m_uAway));
        if (cup) {
            SeasonMatches::SetCouldGoToExtraTime(row.m_uRecord, true);
            SeasonMatches::SetOtherLeg(row.m_uRecord, row);
        }
        return row.m_uRecord;
    }
    static std::vector<StatRow> Rows(u32 match)
    {
        ZrDbRowVector rows;
        ZrCalendarMatchData(match).GetStatistics(&rows);
        std::vector<StatRow> out;
        for (const ZrDbRowRef& r : rows)
            out.push_back({ZrMatchesStatisticsDataTable::GetAction(r.m_uRecord),
                           ZrMatchesStatisticsDataTable::GetTime(r.m_uRecord),
                           ZrMatchesStatisticsDataTable::GetPlayer(r.m_uRecord).m_uRecord,
                           ZrMatchesStatisticsDataTable::GetSquad(r.m_uRecord).m_uRecord});
        return out;
    }
    // The match's line-up and bench rows, written as the squads' logic writes them before a match.
    void LineUps(u32 match)
    {
        for (u32 squad : {m_uHome, m_uAway}) {
            const ZrSquadData s(squad);
            s.PrepareForMatch(m_kDivision->m_kDivisionData.GetRecord(), 2013);
            ZrFormationData formation = s.GetCurrentFormation();
            ZrPlayerList lineUp, bench;
            ASSERT_TRUE(s.PrepareMatchLineUp(match, &formation, lineUp, bench));
        }
    }
    void AddRow(u32 match, u32 squad, u16 action, u8 minute)
    {
        ZrPlayerList players;
        ZrSquadData(squad).GetPlayers(players);
        ZrMatchStatisticData row;
        ZrMatchStatisticData::Create(players.back().GetRow(), ZrDbRowRef::FromRecord(match), minute, action, &row);
    }

    ZrWorldDescription m_kDescription;
    ZrRefPtr<ZrDivision> m_kDivision;
    ZrDbRowVector m_vMatches;
    u32 m_uHome = 0;
    u32 m_uAway = 0;
};
} // namespace

TEST_F(WorldMatchTest, ManySeededMatchesKeepTheirRules)
{
    StartLeague();
    ASSERT_FALSE(HasFatalFailure());
    ScopedSetting<u32> iterations(&g_uSimMaxIteration, 1000);
    u32 results[3] = {0, 0, 0};
    u32 substitutions = 0;
    for (u32 i = 0; i < 300; ++i) {
        const u32 match = NewMatch();
        ASSERT_TRUE(Simulator()->SimulateMatch(ZrCalendarMatchData(match), 0, false));
        const u32 h = SeasonMatches::GetHomeScore(match), a = SeasonMatches::GetAwayScore(match);
        ++results[ZrMatchSimulator::CompareScores(h, a)];
        if (h == a)
            EXPECT_LE(h, 3u);
        else
            EXPECT_LE(h + a, 7u);
        u32 goals[2] = {0, 0}, bookings = 0;
        const std::vector<StatRow> rows = Rows(match);
        // Substitutions come in pairs at one minute, and a substitute's goals come after his entry.
        std::map<u32, u8> entries;
        std::map<u8, i32> pairs;
        for (const StatRow& row : rows) {
            if (row.m_uAction == ZrCalendarMatchData::ACTION_SUBSTITUTED_IN) {
                entries[row.m_uPlayer] = row.m_uTime;
                ++pairs[row.m_uTime];
                ++substitutions;
            } else if (row.m_uAction == ZrCalendarMatchData::ACTION_SUBSTITUTED_OUT) {
                --pairs[row.m_uTime];
            }
        }
        for (const auto& [minute, balance] : pairs)
            EXPECT_EQ(balance, 0) << u32(minute);
        for (const StatRow& row : rows) {
            if (entries.count(row.m_uPlayer) && row.m_uAction == ZrCalendarMatchData::ACTION_GOAL) {
                EXPECT_GT(row.m_uTime, entries[row.m_uPlayer]);
            }
        }
        for (const StatRow& row : rows) {
            switch (row.m_uAction) {
            case ZrCalendarMatchData::ACTION_GOAL:
            case ZrCalendarMatchData::ACTION_PENALTY_GOAL:
                ++goals[row.m_uSquad == m_uHome ? 0 : 1];
                EXPECT_NE(ZrPlayerData(row.m_uPlayer).GetFirstRole() & 3u, 0u) << "a goalkeeper scored";
                EXPECT_TRUE(row.m_uTime >= 1 && row.m_uTime <= 90) << u32(row.m_uTime);
                break;
            case ZrCalendarMatchData::ACTION_YELLOW_CARD:
                ++bookings;
                EXPECT_GE(row.m_uTime, 26);
                break;
            case ZrCalendarMatchData::ACTION_RED_CARD:
                EXPECT_GE(row.m_uTime, 26);
                EXPECT_LE(row.m_uTime, 85);
                break;
            case ZrCalendarMatchData::ACTION_RATING:
                EXPECT_EQ(row.m_uTime % 5, 0);
                EXPECT_TRUE(row.m_uTime >= 10 && row.m_uTime <= 100) << u32(row.m_uTime);
                break;
            default:
                break;
            }
        }
        EXPECT_EQ(goals[0], h);
        EXPECT_EQ(goals[1], a);
        EXPECT_LE(bookings, 3u);
    }
    // Every result happens, and squads use their benches.
    for (u32 r : results)
        EXPECT_GT(r, 0u);
    EXPECT_GT(substitutions, 300u);
}

TEST_F(WorldMatchTest, ALevelCupSingleGoesToExtraTimeAndAShootOut)
{
    StartLeague();
    ASSERT_FALSE(HasFatalFailure());
    u32 level = 0, extraTimeEvents = 0;
    for (u32 i = 0; i < 200; ++i) {
        const u32 match = NewMatch(true);
        ASSERT_TRUE(Simulator()->SimulateMatch(ZrCalendarMatchData(match), 0, false));
        const u32 h = SeasonMatches::GetHomeScore(match), a = SeasonMatches::GetAwayScore(match);
        const u32 hp = SeasonMatches::GetHomePenalty(match), ap = SeasonMatches::GetAwayPenalty(match);
        for (const StatRow& row : Rows(match)) {
            if (row.m_uAction == ZrCalendarMatchData::ACTION_GOAL || row.m_uAction == ZrCalendarMatchData::ACTION_PENALTY_GOAL) {
                EXPECT_LE(row.m_uTime, 120);
                extraTimeEvents += row.m_uTime > 90;
            }
        }
        if (h != a) {
            EXPECT_EQ(hp + ap, 0u) << h << "-" << a;
            continue;
        }
        ++level;
        EXPECT_NE(hp, ap);
        EXPECT_LE(std::max(hp, ap), 6u);
        EXPECT_LE(std::max(hp, ap) - std::min(hp, ap), 3u);
        EXPECT_EQ(ZrCalendarMatchData(match).GetResult(), hp > ap ? ZrCalendarMatchData::RESULT_HOME_WIN_PENALTIES
                                                                  : ZrCalendarMatchData::RESULT_AWAY_WIN_PENALTIES);
    }
    EXPECT_GT(level, 0u);
    EXPECT_GT(extraTimeEvents, 0u) << "extra time places goals in minutes 91-120";
}

TEST_F(WorldMatchTest, ResumedMatchesKeepWhatWasPlayed)
{
    StartLeague();
    ASSERT_FALSE(HasFatalFailure());
    // From minute 60: new events only after it, and a third of the goal mean (the redraws that make the score
    // fit its drawn result and the penalty goals keep the ratio above 1/3).
    u32 goals = 0, kickOffGoals = 0;
    constexpr u32 MATCHES = 200;
    for (u32 i = 0; i < MATCHES; ++i) {
        const u32 match = NewMatch();
        LineUps(match);
        const size_t before = Rows(match).size();
        ASSERT_TRUE(Simulator()->SimulateMatch(ZrCalendarMatchData(match), 60, true));
        const std::vector<StatRow> rows = Rows(match);
        for (size_t k = before; k < rows.size(); ++k) {
            const u16 action = rows[k].m_uAction;
            if (action != ZrCalendarMatchData::ACTION_SUSPENSION && action != ZrCalendarMatchData::ACTION_RATING) {
                EXPECT_GT(rows[k].m_uTime, 60) << action;
            }
        }
        goals += SeasonMatches::GetHomeScore(match) + SeasonMatches::GetAwayScore(match);
        const u32 kickOff = NewMatch();
        ASSERT_TRUE(Simulator()->SimulateMatch(ZrCalendarMatchData(kickOff), 0, true));
        kickOffGoals += SeasonMatches::GetHomeScore(kickOff) + SeasonMatches::GetAwayScore(kickOff);
    }
    EXPECT_LT(f32(goals), 0.55f * f32(kickOffGoals)) << goals << " against " << kickOffGoals;
    EXPECT_GT(f32(goals), 0.25f * f32(kickOffGoals)) << goals << " against " << kickOffGoals;

    // From minute 120 a level cup single only finishes: no new event, a decided shoot-out.
    const u32 cup = NewMatch(true);
    LineUps(cup);
    AddRow(cup, m_uHome, ZrCalendarMatchData::ACTION_GOAL, 30);
    AddRow(cup, m_uAway, ZrCalendarMatchData::ACTION_GOAL, 100);
    const size_t before = Rows(cup).size();
    ASSERT_TRUE(Simulator()->SimulateMatch(ZrCalendarMatchData(cup), 120, true));
    EXPECT_EQ(Rows(cup).size(), before);
    EXPECT_EQ(SeasonMatches::GetHomeScore(cup), 1);
    EXPECT_EQ(SeasonMatches::GetAwayScore(cup), 1);
    EXPECT_NE(SeasonMatches::GetHomePenalty(cup), SeasonMatches::GetAwayPenalty(cup));

    // A second leg at minute 90 that levels the aggregate with more away goals for the visitors of the first leg
    // is decided without extra time.
    const u32 firstLeg = NewMatch(true), secondLeg = NewMatch(true);
    SeasonMatches::SetSquadHome(firstLeg, ZrDbRowRef::FromRecord(m_uAway));
    SeasonMatches::SetSquadAway(firstLeg, ZrDbRowRef::FromRecord(m_uHome));
    SeasonMatches::SetHomeScore(firstLeg, 2);
    SeasonMatches::SetAwayScore(firstLeg, 1);
    SeasonMatches::SetLeg(firstLeg, 1);
    SeasonMatches::SetOtherLeg(firstLeg, ZrDbRowRef::FromRecord(secondLeg));
    SeasonMatches::SetLeg(secondLeg, 2);
    SeasonMatches::SetOtherLeg(secondLeg, ZrDbRowRef::FromRecord(firstLeg));
    LineUps(secondLeg);
    AddRow(secondLeg, m_uHome, ZrCalendarMatchData::ACTION_GOAL, 20);
    const size_t legRows = Rows(secondLeg).size();
    ASSERT_TRUE(Simulator()->SimulateMatch(ZrCalendarMatchData(secondLeg), 90, true));
    EXPECT_EQ(Rows(secondLeg).size(), legRows);
    EXPECT_EQ(SeasonMatches::GetHomeScore(secondLeg), 1);
    EXPECT_EQ(SeasonMatches::GetAwayScore(secondLeg), 0);
    EXPECT_EQ(SeasonMatches::GetHomePenalty(secondLeg) + SeasonMatches::GetAwayPenalty(secondLeg), 0);
}

TEST_F(WorldMatchTest, TheUsersMatchWaitsForItsDayAndReportsItsStatistics)
{
    StartLeague();
    ASSERT_FALSE(HasFatalFailure());
    UserMatchServices services(false);
    ASSERT_TRUE(services.m_bInstalled);
    RecordingGameState* state = services.m_pState;

    ZrSquadData(m_uHome).GetUserSquadData();
    ASSERT_TRUE(ZrSquadData(m_uHome).IsUserSquad());
    const ZrDate day = SeasonMatches::GetDate(m_vMatches[0].m_uRecord);
    Simulator()->SimulateMatchesOfDay(day);
    u32 userMatch = 0;
    for (const ZrDbRowRef& m : m_vMatches) {
        if (!SeasonMatches::GetDate(m.m_uRecord).IsSameDay(day))
            continue;
        const bool user = SeasonMatches::GetSquadHome(m.m_uRecord).m_uRecord == m_uHome ||
                          SeasonMatches::GetSquadAway(m.m_uRecord).m_uRecord == m_uHome;
        if (user)
            userMatch = m.m_uRecord;
        EXPECT_EQ(ZrCalendarMatchData(m.m_uRecord).IsPlayed(), !user);
    }
    ASSERT_NE(userMatch, 0u);
    ZrDate later = day;
    ZrDivision::AdvanceOneWeek(&later);
    Simulator()->SimulateMatchesBefore(later);
    EXPECT_TRUE(ZrCalendarMatchData(userMatch).IsPlayed());
    EXPECT_TRUE(state->m_bPlayed);

    // A 2-0 league win of the user's squad, then a defeat.
    using Sim = ZrMatchSimulator;
    state->m_kStats.clear();
    Simulator()->WriteMatchResult(NewMatch(), 2, 0, Sim::RESULT_HOME_WIN);
    const std::map<u32, f32> win = {{Sim::STAT_SEASON_MATCHES_PLAYED, 1.0f},     {Sim::STAT_SCORED_GOALS, 2.0f},
                                    {Sim::STAT_CLEAN_SHEETS, 1.0f},              {Sim::STAT_SEASON_VICTORIES, 1.0f},
                                    {Sim::STAT_LEAGUE_VICTORIES, 1.0f},          {Sim::STAT_LEAGUE_CONSECUTIVE_VICTORIES, 1.0f}};
    EXPECT_EQ(state->m_kStats, win);
    Simulator()->WriteMatchResult(NewMatch(), 0, 1, Sim::RESULT_AWAY_WIN);
    EXPECT_EQ(state->m_kStats[Sim::STAT_LEAGUE_CONSECUTIVE_VICTORIES], 0.0f);
    EXPECT_EQ(state->m_kStats[Sim::STAT_SEASON_LEAGUE_DEFEATS], 1.0f);
    EXPECT_EQ(state->m_kStats[Sim::STAT_SEASON_MATCHES_PLAYED], 2.0f);
}

TEST_F(WorldMatchTest, TheUsersEventsMoveTheScoreAndTheLineUpsReactions)
{
    StartLeague();
    ASSERT_FALSE(HasFatalFailure());
    UserMatchServices services(true);
    ASSERT_TRUE(services.m_bInstalled);
    RecordingGameState* state = services.m_pState;
    ScopedSetting<f32> goals(&g_fSimAverageGoalsTeam, 2.5f);

    const ZrSquadData user(m_uHome);
    user.GetUserSquadData();
    ZrPlayerList players;
    user.GetPlayers(players);
    for (const ZrPlayerData& p : players)
        p.GetUserPlayerData();
    ZrSquadDataVolatile* volatileData = user.GetVolatileData();
    ASSERT_NE(volatileData, nullptr);

    u32 decisive = 0, scorersSeen = 0;
    for (u32 i = 0; i < 20; ++i) {
        for (const ZrPlayerData& p : players)
            ZrUserPlayerData(p.GetUserPlayerRecord()).GetState()->m_iLastFactCode = 0;
        volatileData->m_iMatchResult = 0;
        const u32 match = NewMatch();
        ASSERT_TRUE(Simulator()->SimulateMatch(ZrCalendarMatchData(match), 0, true));
        const i32 h = SeasonMatches::GetHomeScore(match), a = SeasonMatches::GetAwayScore(match);
        decisive += h != a;
        // The running goal difference ends at the final score, and its band follows each goal.
        EXPECT_EQ(volatileData->m_iMatchResult, h - a) << i;
        const i32 d = h - a;
        if (h + a > 0) {
            EXPECT_EQ(volatileData->m_eResultClass, d >= 3 ? 0 : d >= 1 ? 1 : d == 0 ? 2 : d >= -2 ? 3 : 4) << i;
        }
        // Every user scorer still on the pitch had a fact recorded for him.
        for (const StatRow& row : Rows(match)) {
            if (row.m_uSquad != m_uHome || row.m_uAction != ZrCalendarMatchData::ACTION_GOAL ||
                ZrPlayerData(row.m_uPlayer).GetVolatile()->m_eMatchRole == 0)
                continue;
            ++scorersSeen;
            EXPECT_NE(ZrPlayerData(row.m_uPlayer).GetUserPlayerData().GetState()->m_iLastFactCode, 0) << i;
        }
    }
    EXPECT_GT(decisive, 0u);
    EXPECT_GT(scorersSeen, 0u);
    EXPECT_TRUE(state->m_bPlayed);
}

TEST_F(WorldMatchTest, EachUserEventReachesTheLineUpPlayersItConcerns)
{
    StartLeague();
    ASSERT_FALSE(HasFatalFailure());
    UserMatchServices services(true);
    ASSERT_TRUE(services.m_bInstalled);
    RecordingGameState* state = services.m_pState;

    const ZrSquadData user(m_uHome);
    user.GetUserSquadData();
    ZrPlayerList players, opponents;
    user.GetPlayers(players);
    ZrSquadData(m_uAway).GetPlayers(opponents);
    ASSERT_GE(players.size(), 3u);
    // Two line-up players in squad order; the third is a user player off the pitch.
    for (u32 i = 0; i < players.size(); ++i) {
        players[i].GetUserPlayerData();
        players[i].GetVolatile()->m_eMatchRole = i < 2 ? 1 : 0;
    }
    ZrSquadDataVolatile* volatileData = user.GetVolatileData();
    using C = ZrCalendarMatchData;
    enum { FIRST, SECOND, BENCHED, OPPONENT };
    struct Case
    {
        u32 m_eAction;
        u8 m_bUser;
        u32 m_uWho;
        i32 m_aiFacts[3]; // last fact code of the first, second and benched player
        i32 m_iGoals;
    } cases[] = {
        {C::ACTION_GOAL, 1, SECOND, {0, 5, 0}, 1},         {C::ACTION_GOAL, 0, OPPONENT, {0, 0, 0}, -1},
        {C::ACTION_YELLOW_CARD, 1, SECOND, {0, 2, 0}, 0},  {C::ACTION_YELLOW_CARD, 0, OPPONENT, {0, 0, 0}, 0},
        {C::ACTION_RED_CARD, 1, SECOND, {0, 3, 0}, 0},     {C::ACTION_ASSIST, 1, SECOND, {0, 7, 0}, 0},
        {C::ACTION_ASSIST, 1, BENCHED, {0, 0, 0}, 0},
        // Only the first line-up player reacts to a penalty: the scorer when he is, else as awarded.
        {C::ACTION_PENALTY_GOAL, 1, FIRST, {5, 0, 0}, 1}, {C::ACTION_PENALTY_GOAL, 1, SECOND, {0, 0, 0}, 1},
        {C::ACTION_PENALTY_GOAL, 0, OPPONENT, {0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        for (u32 i = 0; i < 3; ++i)
            players[i].GetUserPlayerData().GetState()->m_iLastFactCode = 0;
        volatileData->m_iMatchResult = 1;
        const ZrPlayerData& who = c.m_uWho == OPPONENT ? opponents[0] : players[c.m_uWho];
        // A later event listed first: the replay sorts by minute, so the clock ends at the later one.
        Simulator()->m_vUserEvents = {{who.GetRow(), c.m_bUser, c.m_eAction, 70},
                                      {opponents[1].GetRow(), 0, C::ACTION_STARTER, 10}};
        Simulator()->ReplayUserEvents();
        for (u32 i = 0; i < 3; ++i)
            EXPECT_EQ(players[i].GetUserPlayerData().GetState()->m_iLastFactCode, c.m_aiFacts[i])
                << c.m_eAction << " by " << c.m_uWho << ", player " << i;
        EXPECT_EQ(volatileData->m_iMatchResult, 1 + c.m_iGoals) << c.m_eAction;
        EXPECT_EQ(state->m_fClock, 70.0f * 60.0f) << c.m_eAction;
    }
    EXPECT_TRUE(state->m_bPlayed);
}

TEST_F(WorldMatchTest, WithoutTheSaveSettingOnlyBookingsAreWritten)
{
    StartLeague();
    ASSERT_FALSE(HasFatalFailure());
    ScopedSetting<bool> save(&g_bSimSaveDataForAllSimulatedMatches, false);
    ScopedSetting<f32> bookings(&g_fSimAverageYellowCards, 30.0f);
    const ZrSquadGroupData table(ZrSquadsGroupsDataTable::GetBound()->GetRowAt(0).m_uRecord);
    u32 before = 0;
    ZrDbRowVector standings;
    ZrDataQuery(ZrSquadsGroupsDataTable::GetBound()).EqualYear(ZrSquadsGroupsDataTable::COLUMN_YEAR, 2013).Select(&standings);
    for (const ZrDbRowRef& r : standings)
        before += ZrSquadsGroupsDataTable::GetWin(r.m_uRecord) + ZrSquadsGroupsDataTable::GetDraw(r.m_uRecord);
    const u32 match = NewMatch();
    ASSERT_TRUE(Simulator()->SimulateMatch(ZrCalendarMatchData(match), 0, false));
    u32 booked = 0;
    for (const StatRow& row : Rows(match)) {
        EXPECT_TRUE(row.m_uAction == ZrCalendarMatchData::ACTION_YELLOW_CARD ||
                    row.m_uAction == ZrCalendarMatchData::ACTION_STARTER ||
                    row.m_uAction == ZrCalendarMatchData::ACTION_BENCH)
            << row.m_uAction;
        booked += row.m_uAction == ZrCalendarMatchData::ACTION_YELLOW_CARD;
    }
    EXPECT_GT(booked, 0u);
    EXPECT_TRUE(ZrCalendarMatchData(match).IsPlayed());
    u32 after = 0;
    for (const ZrDbRowRef& r : standings)
        after += ZrSquadsGroupsDataTable::GetWin(r.m_uRecord) + ZrSquadsGroupsDataTable::GetDraw(r.m_uRecord);
    EXPECT_GE(after, before + 1) << "the standings were written";
    // The starters' minutes reached their history.
    ZrPlayerList players;
    ZrSquadData(m_uHome).GetPlayers(players);
    u32 minutes = 0;
    for (const ZrPlayerData& p : players)
        minutes += p.GetHistoryMinutes(m_kDivision->m_kDivisionData.GetRecord(), 2013);
    EXPECT_GE(minutes, 11u * 90u - 200u);
    (void)table;
}

TEST_F(WorldMatchTest, SecondBookingsGoalsWithoutAMinuteAndAMissingBookingRule)
{
    StartLeague();
    ASSERT_FALSE(HasFatalFailure());
    const u32 match = NewMatch();
    LineUps(match);
    ZrPlayerList players;
    ZrSquadData(m_uHome).GetPlayers(players);
    ZrPlayerData striker;
    for (const ZrPlayerData& p : players)
        if ((p.GetFirstRole() & 3u) == ZrSquadData::LINE_ATTACKER)
            striker = p;
    ASSERT_FALSE(striker.IsNull());
    ZrPlayerDataVolatile& v = *striker.GetVolatile();
    v.m_uEntryMinute = 0;
    v.m_uExitMinute = 90;
    v.m_eCardState = 0;
    v.m_uFlags = 0;
    const u32 division = m_kDivision->m_kDivisionData.GetRecord();

    ZrSimulationTimer pool;
    ZrMatchSimulator::Match m;
    m.m_uRecord = match;
    m.m_uDivision = division;
    m.m_uYear = 2013;
    m.m_uEnd = 90;
    m.m_pPool = &pool;
    m.m_kHome.m_kSquad = ZrSquadData(m_uHome);
    m.m_kHome.m_vPitch = {striker};

    // Two bookings of one player: sent off at the second one's minute, neither counts towards a ban.
    ZrMatchSimulator::Picker picker;
    picker.Add(striker, 1.0f);
    std::vector<ZrPlayerData> booked;
    EXPECT_TRUE(Simulator()->PlaceBookings(m, 2, picker, &booked));
    std::vector<u8> minutes;
    for (const StatRow& row : Rows(match))
        if (row.m_uAction == ZrCalendarMatchData::ACTION_YELLOW_CARD && row.m_uPlayer == striker.GetRecord())
            minutes.push_back(row.m_uTime);
    ASSERT_EQ(minutes.size(), 2u);
    EXPECT_EQ(v.m_eCardState, 2);
    EXPECT_EQ(v.m_uExitMinute, std::max(minutes[0], minutes[1]));
    EXPECT_EQ(striker.GetHistoryYellowCards(division, 2013), 0u);

    // A goal that finds no free minute is not placed and not counted to its scorer.
    ZrSimulationTimer full;
    u32 all[ZrSimulationTimer::MASK_WORDS] = {~0u, ~0u, ~0u, ~0u};
    full.TakeMinutes(all);
    m.m_pPool = &full;
    v.m_eCardState = 0;
    v.m_uExitMinute = 90;
    ZrMatchSimulator::BuildPicker(m.m_kHome.m_vPitch, ZrMatchSimulator::WEIGHT_SCORER, &m.m_kHome.m_kScorers);
    const u32 goalsBefore = striker.GetHistoryGoals(division, 2013);
    u32 count = 2;
    Simulator()->PlaceGoals(m, m.m_kHome, &count, false);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(m.m_bFailed);
    EXPECT_EQ(striker.GetHistoryGoals(division, 2013), goalsBefore);

    // Without "CalcYellowCard" the bookings pass ends; the booking placed stays.
    ZrRefPtr<ZrDivision> silent = new (ZrAllocator::Alloc(sizeof(ZrDivision), alignof(ZrDivision))) ZrDivision();
    ZrString16 path;
    path.FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Simulation/NoSuchScript.lua");
    silent->Init(ZrPath(path), m_kDivision->m_kDivisionData.GetRow(), false);
    m.m_pPool = &pool;
    v.m_eCardState = 0;
    std::vector<ZrPlayerData> again;
    EXPECT_FALSE(silent->GetMatchSimulator()->PlaceBookings(m, 1, picker, &again));
    EXPECT_EQ(again.size(), 1u);
}

TEST_F(WorldMatchTest, BansCountDownMatchByMatch)
{
    StartLeague();
    ASSERT_FALSE(HasFatalFailure());
    const u32 division = m_kDivision->m_kDivisionData.GetRecord();
    ZrPlayerList players;
    ZrSquadData(m_uHome).GetPlayers(players);
    const ZrPlayerData banned = players.front();
    banned.SetHistoryDaysToSkip(2, division, 2013);
    for (u32 left : {1u, 0u}) {
        ASSERT_TRUE(Simulator()->SimulateMatch(ZrCalendarMatchData(NewMatch()), 0, true));
        // Bans drawn in the match itself come on top; this one only counts down.
        if (banned.GetVolatile()->m_eCardState == 0)
            EXPECT_EQ(banned.GetHistoryDaysToSkip(division, 2013), left);
        else
            break;
    }
}

TEST_F(WorldMatchTest, AResumedMatchWeighsTheRecordedRatingByItsShare)
{
    StartLeague();
    ASSERT_FALSE(HasFatalFailure());
    for (u32 i = 0; i < 20; ++i) {
        const u32 match = NewMatch();
        LineUps(match);
        std::vector<u32> starters;
        for (const StatRow& row : Rows(match))
            if (row.m_uAction == ZrCalendarMatchData::ACTION_STARTER && row.m_uSquad == m_uHome)
                starters.push_back(row.m_uPlayer);
        ASSERT_GE(starters.size(), 2u);
        // Two thirds of 10.0 or of 1.0, and a third of a simulated rating that stays within 0 and 11.
        ZrMatchStatisticData high, low;
        ZrMatchStatisticData::Create(ZrDbRowRef::FromRecord(starters[0]), ZrDbRowRef::FromRecord(match), 100,
                                     ZrCalendarMatchData::ACTION_RATING, &high);
        ZrMatchStatisticData::Create(ZrDbRowRef::FromRecord(starters[1]), ZrDbRowRef::FromRecord(match), 10,
                                     ZrCalendarMatchData::ACTION_RATING, &low);
        ASSERT_TRUE(Simulator()->SimulateMatch(ZrCalendarMatchData(match), 60, true));
        EXPECT_GE(ZrMatchesStatisticsDataTable::GetTime(high.GetRecord()), 70);
        EXPECT_LE(ZrMatchesStatisticsDataTable::GetTime(low.GetRecord()), 50);
        u32 ratings = 0;
        for (const StatRow& row : Rows(match))
            ratings += row.m_uAction == ZrCalendarMatchData::ACTION_RATING &&
                       (row.m_uPlayer == starters[0] || row.m_uPlayer == starters[1]);
        EXPECT_EQ(ratings, 2u) << "the recorded rows are updated, not doubled";
    }
}
