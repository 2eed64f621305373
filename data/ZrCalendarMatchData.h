// ZrCalendarMatchData: a CalendarMatches row: whether the match was played, who won it over two legs and penalties,
// and the reports its MatchesStatistics rows give (goals, substitutions, line-ups, minutes played).
#pragma once

#include "data/ZrDataWrapper.h"

#include <vector>

class ZrSquadData;

class ZrCalendarMatchData : public ZrDataRecordWord
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataRecordWord::ZrDataRecordWord;

    enum EResult : u32
    {
        RESULT_NOT_PLAYED = 0,
        RESULT_DRAW = 1,
        RESULT_HOME_WIN = 2,
        RESULT_AWAY_WIN = 3,
        RESULT_HOME_WIN_AWAY_GOALS = 4,
        RESULT_AWAY_WIN_AWAY_GOALS = 5,
        RESULT_HOME_WIN_PENALTIES = 6,
        RESULT_AWAY_WIN_PENALTIES = 7,
    };

    // The actions of MatchesStatistics rows.
    enum EAction : u16
    {
        ACTION_GOAL = 0,
        ACTION_OWN_GOAL = 1,
        ACTION_YELLOW_CARD = 2,
        ACTION_RED_CARD = 3,
        ACTION_ASSIST = 4,
        ACTION_PENALTY_GOAL = 5,
        ACTION_INJURY = 6,
        ACTION_SUSPENSION = 7,
        ACTION_STARTER = 8,
        ACTION_BENCH = 9,
        ACTION_SUBSTITUTED_OUT = 10,
        ACTION_SUBSTITUTED_IN = 11,
        ACTION_RATING = 12,
        ACTION_SHOOT_OUT = 13,
    };

    static constexpr u8 FULL_MATCH_MINUTES = 96;
    // A substitute who came on after the full match's minutes (extra time) counts this many.
    static constexpr u8 EXTRA_TIME_MINUTES = 15;
    static constexpr u32 GOALKEEPER_POSITION = 64;

    struct Goal
    {
        u8 m_bPenalty;
        u8 m_uMinute;
        ZrDbRowRef m_kAssistant; // the scorer when there is no assist
        ZrDbRowRef m_kScorer;
    };
    struct Substitution
    {
        u8 m_uMinute;
        ZrDbRowRef m_kPlayerOut;
        ZrDbRowRef m_kPlayerIn;
        f32 m_fRatingIn;
    };
    struct LineupEntry
    {
        ZrDbRowRef m_kPlayer;
        f32 m_fRating;
    };

    // Both scores hold a value; false for a null match.
    bool IsPlayed() const;
    // This match's date is later than the other's (packed dates compared whole); false when either is null.
    bool IsLaterThan(const ZrCalendarMatchData& other) const;
    EResult GetResult() const;
    // The away squad for results 3, 5 and 7, the home squad otherwise (also unplayed and drawn).
    ZrSquadData GetWinner() const;
    ZrSquadData GetLoser() const;
    // Statistics rows of the match by minute, then action.
    void GetStatistics(ZrDbRowVector* out) const;
    void GetGoals(std::vector<Goal>* out) const;
    // The k-th "in" with the k-th "out"; an "in" without its "out" is not listed.
    static void GetSubstitutions(const ZrDbRowVector& statistics, std::vector<Substitution>* out);
    // Starters and bench of the squad, in statistics order.
    void GetSquadPlayers(const ZrDbRowRef& squad, ZrDbRowVector* out) const;
    // The squad's starters: the goalkeeper, then by line, second and third position field.
    static void GetLineup(const ZrDbRowRef& squad, const ZrDbRowVector& statistics, std::vector<LineupEntry>* out);
    static void GetMinutesPlayed(const std::vector<LineupEntry>& lineup, u8* minutes, f32* rating,
                                 const std::vector<Substitution>& substitutions, const ZrDbRowRef& player);
    // Deletes the calendar's matches with their statistics; false without the tables or for a null calendar.
    static bool DeleteCalendarMatches(const ZrDbRowRef& calendar);

    // Clears out and appends one value per row, in order.
    static void FromRecords(const ZrDbRowVector& rows, std::vector<ZrCalendarMatchData>* out);
};
