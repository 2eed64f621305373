// ZrSquadGroupData and ZrMatchStatisticData: a squad's standing in one group and season (SquadsGroups row) and one
// event of one player in one match (MatchesStatistics row), with the tally of a match's events per side.
#pragma once

#include "data/ZrDataWrapper.h"
#include "data/ZrThreadMemoScope.h"

#include <vector>

class ZrDivisionData;
class ZrSquadData;

class ZrSquadGroupData : public ZrDataRecordWord
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataRecordWord::ZrDataRecordWord;

    void SetPoint(u8 value) const;
    void SetWin(u8 value) const;
    void SetLose(u8 value) const;
    void SetDraw(u8 value) const;
    void SetGoalsTaken(u8 value) const;
    void SetGoalsScored(u8 value) const;
    void SetLastPerformance(f32 value) const;
    void SetAveragePerformance(f32 value) const;
    // False for a squad's season-wide row, which names no group.
    bool HasGroup() const;
    // The division of the group's round; null for a row without a group.
    ZrDivisionData GetDivision() const;

    // The row of (group, year, squad); the first when several match, a new one with zero counters when none.
    static void GetOrCreate(const ZrDbRowRef& group, u32 year, const ZrSquadData& squad, ZrSquadGroupData* out);
    // Every active squad of the division starts the year: performances reset, players healed and, when the active
    // round has one group, a row in it. A round of several groups is left to its draw. Always true.
    static bool InitForDivision(const ZrDivisionData& division, u32 year);
    // Removes the year's rows of the division's squads in the division's groups; false without a main database.
    static bool DeleteOfDivision(u32 year, const ZrDivisionData& division);
    static void AssignFromRows(const ZrDbRowVector& rows, std::vector<ZrSquadGroupData>* out);
};

// While one lives on a thread, the row ZrSquadData::GetOrCreateSquadGroup finds for a squad, season and division (or
// the squad's season-wide row) is looked up once (key: squad record << 32 | division record, 0 for none): for work
// that judges the same groups many times over (every person of the user's club) and plays no match, moves no round
// and removes no group row. A row the look-up makes is not kept: the next look-up finds it as it would.
struct ZrSquadGroupRow
{
    u32 m_uYear;
    u32 m_uRecord;
};
struct ZrSquadGroupRowsTag;
using ZrSquadGroupRowsScope = ZrThreadMemoScope<ZrSquadGroupRowsTag, u64, ZrSquadGroupRow>;

// Beside it: the user squad row ZrSquadData::GetUserSquadData finds for a squad (key: squad record) and the row
// ZrUserSquadData::GetSquadGroupData finds for a squad group row (key: 1 << 32 | squad group record), found once.
// Rows made by the look-ups are not kept.
struct ZrUserSquadRowsTag;
using ZrUserSquadRowsScope = ZrThreadMemoScope<ZrUserSquadRowsTag, u64, u32>;

class ZrMatchStatisticData : public ZrDataRecordWord
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataRecordWord::ZrDataRecordWord;

    // Sixteen counters, home then away for each pair.
    enum ECounterPair : u32
    {
        PAIR_GOALS = 1,
        PAIR_YELLOW_CARDS = 2,
        PAIR_RED_CARDS = 3,
        PAIR_INJURIES = 4,
        PAIR_SUBSTITUTIONS_IN = 5,
        PAIR_PENALTY_GOALS = 6,
        PAIR_ASSISTS = 7,
        PAIR_SHOOT_OUT = 8,
    };
    static constexpr u32 COUNTERS = 16;
    static u32 HomeCounter(ECounterPair pair) { return 2 * (pair - 1); }
    static u32 AwayCounter(ECounterPair pair) { return 2 * (pair - 1) + 1; }

    // A row for the player in his current squad; out null when the table cannot grow.
    static void Create(const ZrDbRowRef& player, const ZrDbRowRef& match, u8 time, u16 action,
                       ZrMatchStatisticData* out);
    void Delete() const;
    void SetTime(u8 time) const;
    // The first row of the match, player and action; null when none.
    static void Find(const ZrDbRowRef& match, const ZrDbRowRef& player, u16 action, ZrMatchStatisticData* out);
    // Counts the rows into the counters (the caller zeroes them) and marks the players' match state.
    static void Tally(const std::vector<ZrMatchStatisticData>& rows, const ZrSquadData& home, u8 counters[COUNTERS]);
};
