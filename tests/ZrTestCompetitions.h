// ZrTestCompetitions: a data-model fixture that builds divisions, rounds, groups, entered squads, calendars and
// matches row by row, for the tests of divisions, calendars, squad groups and match data.
#pragma once

#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "tests/ZrTestDataWorld.h"

#include <optional>

class ZrTestCompetitions : public ZrTestDataWorld
{
protected:
    u32 AddDivision(u8 type = 1)
    {
        ZrDbRowRef row = m_pData->GetDivisionsTable()->CreateRow();
        ZrDivisionsDataTable::SetDivisionType(row.m_uRecord, type);
        return row.m_uRecord;
    }
    u32 AddRound(u32 division, u8 fixtures, f32 importance, bool active = false)
    {
        ZrDbRowRef row = m_pData->GetRoundsTable()->CreateRow();
        ZrRoundsDataTable::SetDivision(row.m_uRecord, ZrDbRowRef::FromRecord(division));
        ZrRoundsDataTable::SetTotFixtures(row.m_uRecord, fixtures);
        ZrRoundsDataTable::SetObjectiveImportance(row.m_uRecord, importance);
        ZrRoundsDataTable::SetActiveRound(row.m_uRecord, active);
        return row.m_uRecord;
    }
    u32 AddGroup(u32 round)
    {
        ZrDbRowRef row = m_pData->GetGroupsTable()->CreateRow();
        ZrGroupsDataTable::SetRound(row.m_uRecord, ZrDbRowRef::FromRecord(round));
        return row.m_uRecord;
    }
    u32 AddSquad(const char16_t* name = u"Varnholm")
    {
        ZrDbRowRef row = m_pData->GetSquadsTable()->CreateRow();
        ZrSquadsDataTable::SetName(row.m_uRecord, ZrString16(name));
        return row.m_uRecord;
    }
    void Enter(u32 division, u32 squad, bool active = true)
    {
        ZrDbRowRef row = m_pData->GetDivisionsSquadsTable()->CreateRow();
        ZrDivisionsSquadsDataTable::SetSquad(row.m_uRecord, ZrDbRowRef::FromRecord(squad));
        ZrDivisionsSquadsDataTable::SetDivision(row.m_uRecord, ZrDbRowRef::FromRecord(division));
        ZrDivisionsSquadsDataTable::SetActive(row.m_uRecord, active);
    }
    u32 AddCalendar(u32 division, u32 year)
    {
        ZrDbRowRef row = m_pData->GetCalendarsTable()->CreateRow();
        ZrCalendarsDataTable::SetYear(row.m_uRecord, year);
        ZrCalendarsDataTable::SetDivision(row.m_uRecord, ZrDbRowRef::FromRecord(division));
        return row.m_uRecord;
    }
    // A match; its scores stay null (unplayed) unless given.
    u32 AddMatch(u32 calendar, const ZrDate& date, u8 day, u32 home, u32 away, std::optional<u8> homeScore = {},
                 std::optional<u8> awayScore = {})
    {
        ZrDbRowRef row = m_pData->GetCalendarMatchesTable()->CreateRow();
        ZrCalendarMatchesDataTable::SetCalendar(row.m_uRecord, ZrDbRowRef::FromRecord(calendar));
        ZrCalendarMatchesDataTable::SetDate(row.m_uRecord, date);
        ZrCalendarMatchesDataTable::SetDay(row.m_uRecord, day);
        ZrCalendarMatchesDataTable::SetSquadHome(row.m_uRecord, ZrDbRowRef::FromRecord(home));
        ZrCalendarMatchesDataTable::SetSquadAway(row.m_uRecord, ZrDbRowRef::FromRecord(away));
        if (homeScore)
            ZrCalendarMatchesDataTable::SetHomeScore(row.m_uRecord, *homeScore);
        if (awayScore)
            ZrCalendarMatchesDataTable::SetAwayScore(row.m_uRecord, *awayScore);
        return row.m_uRecord;
    }
    u32 AddSquadPlayer(u32 squad, u32 playerId)
    {
        u32 player = AddPlayer(playerId);
        ZrPlayersDataTable::SetSquad(player, ZrDbRowRef::FromRecord(squad));
        return player;
    }
    u32 AddStatistic(u32 match, u32 player, u32 squad, u16 action, u8 time)
    {
        ZrDbRowRef row = m_pData->GetMatchesStatisticsTable()->CreateRow();
        ZrMatchesStatisticsDataTable::SetCalendarMatch(row.m_uRecord, ZrDbRowRef::FromRecord(match));
        ZrMatchesStatisticsDataTable::SetPlayer(row.m_uRecord, ZrDbRowRef::FromRecord(player));
        ZrMatchesStatisticsDataTable::SetSquad(row.m_uRecord, ZrDbRowRef::FromRecord(squad));
        ZrMatchesStatisticsDataTable::SetAction(row.m_uRecord, action);
        ZrMatchesStatisticsDataTable::SetTime(row.m_uRecord, time);
        return row.m_uRecord;
    }
};

template <class Wrapper>
std::vector<u32> ZrTestRecords(const std::vector<Wrapper>& values)
{
    std::vector<u32> records;
    for (const Wrapper& v : values)
        records.push_back(v.GetRecord());
    return records;
}
