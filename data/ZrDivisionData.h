// ZrDivisionData: a Divisions row, one competition of the world: its calendars, rounds and groups, the squads
// entered, the standings of a year, the current season's schedule and the arithmetic of match days and rounds.
#pragma once

#include "core/ZrDate.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "data/ZrCalendarData.h"
#include "data/ZrDataWrapper.h"
#include "data/ZrRowWrappers.h"
#include "db/ZrDbRowRef.h"
#include "db/ZrDbTable.h"

#include <vector>

class ZrSquadData;
class ZrSquadGroupData;

class ZrDivisionData : public ZrDataRecordWord
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataRecordWord::ZrDataRecordWord;

    enum EType : u8
    {
        TYPE_MATCH = 0,
        TYPE_LEAGUE = 1,
        TYPE_NATIONAL_CUP = 2,
        TYPE_EUROPEAN_CUP = 3,
    };
    // Answered by the day arithmetic for a round that is not the division's.
    static constexpr u8 ROUND_NOT_FOUND = 128;
    // A UserSquadsDivisions record made here has no end-of-season result yet.
    static constexpr u16 NO_END_OF_SEASON_RESULT = 11;

    // Orders one group's SquadsGroups records as its league chart; installed by the season logic. Without it the
    // records keep their order.
    using ChartOrder = void (*)(std::vector<ZrSquadGroupData>* records, const void* functor, u32 flag);
    static void SetChartOrder(ChartOrder order) { s_pChartOrder = order; }

    //--- calendars, rounds and groups
    ZrCalendarData GetCalendarOfYear(u32 year) const;
    // The calendar of the highest year.
    ZrCalendarData GetCurrentCalendar() const;
    // By objective importance, highest first.
    void GetRounds(std::vector<ZrRoundData>* out) const;
    ZrDbRowRef GetActiveRound() const;
    // The first round in table order and its first group; null rows when missing.
    void GetFirstRoundAndGroup(ZrDbRowRef* round, ZrDbRowRef* group) const;
    // 0 without a round.
    u8 GetFirstRoundStartWeek() const;
    u16 GetTotalFixtures() const;
    // The round holding the match day and the day within it; a round of 0 days stops the walk (day 0); null past
    // the last round (day 0).
    ZrDbRowRef GetRoundOfDay(u8 day, u8* dayInRound) const;
    u8 GetDayInRound(const ZrDbRowRef& round, u8 day) const;
    u8 GetRoundFirstDay(const ZrDbRowRef& round) const;
    void SetNation(const ZrDbRowRef& nation) const;

    //--- squads and standings
    // The squads of the active DivisionsSquads rows, last row first; appended.
    static void CollectFilteredRows(const ZrDivisionData& division, std::vector<ZrSquadData>* out);
    // The active squads by descending rating (criterion 0, cached, available players); ties in no set order.
    void GetSquadsByRating(std::vector<ZrSquadData>* out) const;
    // Every squad of any DivisionsSquads row, once, in the order of the Squads table.
    static void GetAllDivisionSquads(std::vector<ZrSquadData>* out);
    // The group's (or, without one, the active round's groups') records of the year; cleared first.
    static void GetSquadGroups(const ZrDbRowRef& group, const ZrDivisionData& division, u32 year,
                               std::vector<ZrSquadGroupData>* out);
    // The first group's chart of the year, first place first; nothing without a round or group.
    void GetChartSquads(u32 year, std::vector<ZrSquadData>* out, const void* functor) const;
    void GetPlayerHistories(std::vector<ZrPlayerHistoryData>* out, u32 year) const;
    // The user squad's record of the division, made (no end-of-season result yet) when missing.
    ZrDbRowRef GetUserSquadDivisionRecord() const;

    //--- schedule of the current calendar
    void GetFirstMatchDate(ZrDate* out) const;
    void GetLastMatchDate(ZrDate* out) const;
    ZrCalendarMatchData GetLastMatch() const;
    bool GetCurrentMatchDay(u8* day) const;
    bool GetLastMatchUntil(const ZrDate& date, u8* day, ZrCalendarMatchData* match) const;
    void GetLastMatchUntilToday(u8* day, ZrCalendarMatchData* match) const;
    bool GetLastPlayedMatch(const ZrSquadData& squad, ZrDate* date, u8* day, bool* home,
                            ZrCalendarMatchData* match) const;
    bool FindLastPlayedMatch(const ZrSquadData& squad, ZrDate* date, u8* day, bool* home,
                             ZrCalendarMatchData* match) const;
    bool GetNextMatchFrom(const ZrSquadData& squad, const ZrDate& from, u8* day, bool* home, ZrDate* date,
                          ZrCalendarMatchData* match) const;
    bool GetNextMatch(const ZrSquadData& squad, u8* day, bool* home, ZrDate* date, ZrCalendarMatchData* match) const;
    bool FindNextMatch(const ZrSquadData& squad, u8* day, bool* home, ZrDate* date, ZrCalendarMatchData* match) const;
    // Every match at the current calendar's last date is played (also when there is none).
    bool IsSeasonFinished() const;
    // Every match of the current calendar is played (also when there is none).
    bool IsCalendarPlayed() const;
    // The Groups rows of a round, in table order; empty for a null round.
    static void GetGroupsOfRound(const ZrDbRowRef& round, ZrDbRowVector* groups);
    // The Cups rows whose strLabel is the label, in table order.
    static void GetCupsByLabel(const ZrStringBase8& label, ZrDbRowVector* cups);
    // The slot of a Cups row in its table; -1 for a null row.
    static i32 GetCupRowIndex(const ZrDbRowRef& cup);

private:
    static ChartOrder s_pChartOrder;
};
