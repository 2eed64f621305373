// ZrMatchSimulator: decides the matches of a division that are not played in 3D and orders its league tables.
#pragma once

#include "core/ZrDate.h"
#include "data/ZrDivisionData.h"
#include "data/ZrSquadData.h"
#include "db/ZrWeightedPicker.h"
#include "db/ZrPoissonDistribution.h"
#include "rtti/ZrRefObject.h"

#include <vector>

class ZrCalendarMatchData;
class ZrDivision;
class ZrSimulationTimer;
class ZrSquadGroupData;

class ZrMatchSimulator : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Result codes of a match and of CompareScores.
    enum EResult : u32
    {
        RESULT_HOME_WIN = 0,
        RESULT_AWAY_WIN = 1,
        RESULT_DRAW = 2,
    };

    // An event of the current match that concerns the user's club, replayed after the match.
    struct UserEvent
    {
        ZrDbRowRef m_kPlayer;
        u8 m_bUserSquad;
        u32 m_eAction;
        u8 m_uMinute;
    };

    ZrMatchSimulator() : ZrMatchSimulator(nullptr, false) {}
    ZrMatchSimulator(ZrDivision* division, bool simulateUserMatches);

    void Enable() { m_bEnabled = true; }
    // The owning division's row; null without a division.
    ZrDivisionData GetDivisionData() const;

    // Goals and penalty goals of both sides: recorded counts in, new counts out of DrawGoalCounts.
    struct GoalCounts
    {
        u32 m_uHomeGoals;
        u32 m_uAwayGoals;
        u32 m_uHomePenalties;
        u32 m_uAwayPenalties;
    };

    static EResult CompareScores(u32 home, u32 away);
    // A result code drawn from the base rates shifted by the strength difference x.
    static EResult DrawOutcome(f32 x);
    // Recorded penalty goals plus a draw, kept to the cap; the recorded count when no draw fits.
    u32 DrawPenaltyGoalCount(u32 recorded);
    // The new goals of both sides for the result (which a run of failed redraws may change), around the mean and
    // the strength difference d.
    void DrawGoalCounts(EResult* result, f32 mean, GoalCounts* counts, f32 d);
    // Whether a level cup tie goes on to extra time; a second leg decided on away goals sets the result instead.
    static bool NeedsExtraTime(const ZrDbRowRef& match, u32 home, u32 away, EResult* result);

    // Orders the chart (SquadsGroups rows) from last place to first by the rules the division script's
    // "OrderChart" adds; perMatch puts points per match first. False, the chart as it was, for an empty chart or a
    // failed script call.
    // Statistic codes the simulator reports to the game-state provider for matches of the user's squad.
    enum EStatistic : u32
    {
        STAT_SEASON_MATCHES_PLAYED = 0,
        STAT_SCORED_GOALS,
        STAT_SEASON_MATCHES_WITH_COMMANDS,
        STAT_CLEAN_SHEETS,
        STAT_SEASON_VICTORIES,
        STAT_LEAGUE_VICTORIES,
        STAT_LEAGUE_CONSECUTIVE_VICTORIES,
        STAT_SEASON_LEAGUE_DEFEATS,
    };

    // Weight kinds of SelectionWeight.
    enum EWeight : u32
    {
        WEIGHT_SCORER = 0,
        WEIGHT_CARD = 1,
        WEIGHT_SUBSTITUTION = 2,
        WEIGHT_PENALTY_TAKER = 3,
    };

    using Picker = ZrWeightedPicker<ZrPlayerData>;

    // One side of the match being simulated: its lists, the counts of its recorded rows and its pickers.
    struct Side
    {
        ZrSquadData m_kSquad;
        ZrPlayerList m_vPitch;
        ZrPlayerList m_vBench;
        u32 m_uGoals = 0;
        u32 m_uPenalties = 0;
        u32 m_uBookings = 0;
        u32 m_uRedCards = 0;
        u32 m_uInjuries = 0;
        u32 m_uSubstitutions = 0;
        u32 m_uShootoutMisses = 0;
        Picker m_kScorers;
        Picker m_kPenaltyTakers;
        Picker m_kCards;
        std::vector<std::pair<u8, ZrPlayerData>> m_vGoalList; // (minute, scorer) of the current pass
        u32 Total() const { return m_uGoals + m_uPenalties; }
    };
    // The match being simulated.
    struct Match
    {
        u32 m_uRecord = 0; // CalendarMatches
        u32 m_uDivision = 0;
        u32 m_uYear = 0;
        u8 m_uStart = 0;
        u32 m_uEnd = 0;
        bool m_bFailed = false; // a goal found no scorer or minute
        Side m_kHome;
        Side m_kAway;
        ZrSimulationTimer* m_pPool = nullptr;
    };

    // What the club's simulation knows of a user's match when it records it.
    struct UserMatchSummary
    {
        ZrDbRowRef m_kMatch{0, 0}; // CalendarMatches
        ZrSquadData m_kHome;
        ZrSquadData m_kAway;
        ZrDate m_kDate;
        u8 m_uDay = 0;
        // Positions of the two squads in the division's squad list; NO_POSITION when absent.
        u32 m_uHomeIndex = NO_POSITION;
        u32 m_uAwayIndex = NO_POSITION;
    };
    static constexpr u32 NO_POSITION = 0xFFFFFFFFu;
    // A user's match: an unplayed one is simulated from minute 0 as any other match; one already played (in 3D) is
    // only recorded. The flag is the caller's: false when the user skipped the match. False for a match that is not
    // of this simulator's division.
    bool ProcessUserMatch(const UserMatchSummary& summary, bool flag);

    // A match played in 3D as the match screen reports it: the score, the shoot-out, the line-ups (Players records)
    // and the events in match order, each a Players record, a minute and a ZrCalendarMatchData::ACTION_* code
    // (goals, own goals, penalty goals, assists, cards, injuries, substitutions).
    struct PlayedMatch
    {
        struct Event
        {
            u32 m_uPlayer;
            u8 m_uMinute;
            u16 m_uAction;
        };
        u32 m_uRecord = 0; // CalendarMatches
        u32 m_uHomeScore = 0;
        u32 m_uAwayScore = 0;
        bool m_bShootout = false;
        u32 m_uHomeShootout = 0;
        u32 m_uAwayShootout = 0;
        // A player's role in the line-up (the starters' position roles; 0 unknown) and his match rating from 1 to
        // 10 (0: none given).
        struct Rating
        {
            u32 m_uPlayer = 0;
            i32 m_iRole = 0;
            f32 m_fRating = 0.0f;
        };
        u8 m_uEnd = 90; // the last minute played
        std::vector<u32> m_avStarters[2];
        std::vector<u32> m_avBench[2];
        std::vector<Event> m_vEvents;
        std::vector<Rating> m_vRatings;
    };
    // Writes a match played in 3D through the rows the simulated match writes (MatchesStatistics, PlayersHistory,
    // bans, injuries, SquadsGroups, the match's scores); ProcessUserMatch then finds it played. Both sides' bans are
    // served one match day first. False, nothing written, for a match not of this division's season or one already
    // played. Of a friendly only the score is kept.
    bool SaveMatchResult(const PlayedMatch& played);

    // Plays every unplayed match of the latest calendar dated strictly before the date, forced.
    void SimulateMatchesBefore(const ZrDate& date);
    // Plays the day's unplayed matches (not forced), then stores the date as the current one.
    void SimulateMatchesOfDay(const ZrDate& date);
    // Plays one match from the start minute; false when nothing was done.
    bool SimulateMatch(const ZrCalendarMatchData& match, u8 start, bool force);

    static f32 SelectionWeight(u32 kind, const ZrPlayerData& player);
    static void BuildPicker(const ZrPlayerList& players, u32 kind, Picker* picker);
    f32 ComputeStrengthDifference(const ZrPlayerList& home, const ZrPlayerList& away) const;
    // Places count goals of the side; count becomes the number placed, and failed is set when one was not.
    void PlaceGoals(Match& match, Side& side, u32* count, bool penalty);
    void PlaceAssists(Match& match, Side& side, u32 count);
    // Injuries, bookings and dismissals of step 11; false when "CalcYellowCard" failed.
    void PlaceInjuries(Match& match, u32 count, Picker& picker);
    // Replaces the side's injured players, then makes up to count substitutions from its substitution picker;
    // the players who came on are appended to cameOn.
    void MakeSubstitutions(Match& match, Side& side, ZrPlayerList bench, Picker& picker, u32 count,
                           ZrPlayerList* cameOn);
    bool PlaceBookings(Match& match, u32 count, Picker& picker, std::vector<ZrPlayerData>* booked);
    // The bookings' rating bonus and, by the division script's "CalcYellowCard", their bans; false when the call failed.
    bool ApplyBookings(const Match& match, const std::vector<ZrPlayerData>& booked);
    // A dismissal's ban row.
    void BanForRedCard(const Match& match, const ZrPlayerData& player);
    void PlaceDismissals(Match& match, Side& side, u32 count);
    // Shoot-out goals written into the match row from the recorded misses; true when the home side wins.
    static bool SimulatePenaltyShootout(u32 match, u32 homeMisses, u32 awayMisses);
    void RatePlayers(const Match& match, const ZrPlayerList& players, u32 own, u32 against, f32 weight) const;
    void WriteMatchResult(u32 match, u32 home, u32 away, EResult result);
    void ReplayUserEvents();
    // Splits the recorded rows of the squad into players on the pitch and the bench.
    static void SplitLineUp(const ZrDbRowVector& rows, const ZrSquadData& squad, ZrPlayerList* pitch,
                            ZrPlayerList* bench);

    // Adds delta to a history counter, wrapping at its width.
    void AddHistory(const Match& match, const ZrPlayerData& player, u32 column, i32 delta) const;
    // A MatchesStatistics row; rows other than bookings only when every simulated match keeps them or the user's
    // squad plays.
    void Record(const Match& match, const ZrPlayerData& player, u8 time, u16 action) const;
    void RecordUserEvent(const ZrPlayerData& player, u8 user, u32 action, u8 minute);

    bool OrderChart(ZrDivision* division, std::vector<ZrSquadGroupData>* chart, bool perMatch) const;
    // The data model's chart ordering: the division (a ZrDivision, or null for a passing one built from the
    // records' group) orders the records through its script; flag puts points per match first.
    static void OrderChartOfDivision(std::vector<ZrSquadGroupData>* records, const void* division, u32 flag);
    // The squad's place (1 = first) in its group of the division's season; 0 when unknown.
    u8 GetSquadPosition(ZrDivision* division, const ZrSquadData& squad) const;

    std::vector<UserEvent> m_vUserEvents;
    ZrPoissonDistribution m_kPoisson;
    ZrDivision* m_pkDivision;
    bool m_bEnabled;
    bool m_bSimulateUserMatches;
    bool m_bUserMatch;
    bool m_bExtraTime;
};
