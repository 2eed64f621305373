// ZrDivisionData: a Divisions row, one competition of the world: its calendars, rounds and groups, the squads
// entered, the standings of a year, the current season's schedule and the arithmetic of match days and rounds.
#include "data/ZrDivisionData.h"

#include "data/ZrDataQuery.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "data/ZrSquadGroupData.h"
#include "data/ZrStatusData.h"

#include <algorithm>
#include <map>
#include <set>

ZR_DATA_DEFINE_VALUE_CLASS(ZrDivisionData, "ZrDivisionData", 30, 0, nullptr)

ZrDivisionData::ChartOrder ZrDivisionData::s_pChartOrder = nullptr;

namespace
{
// Rows of a table that names squads, in the order of the Squads table (squads are never added or removed, so a
// save and load keep it) rather than the order of an index's entries, which follows the history of the process:
// fixtures and draws come out the same after a reload.
template <class SquadOf> void SortRowsBySquad(ZrDbRowVector* rows, SquadOf squadOf)
{
    if (rows->size() < 2)
        return;
    std::vector<std::pair<i32, ZrDbRowRef>> keyed;
    keyed.reserve(rows->size());
    for (const ZrDbRowRef& row : *rows)
        keyed.emplace_back(ZrDataTable::GetRecordIndex(squadOf(row.m_uRecord)), row);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        (*rows)[i] = keyed[i].second;
}
} // namespace

namespace
{
using Matches = ZrCalendarMatchesDataTable;
constexpr u32 CALENDAR_YEAR = 0, CALENDAR_DIVISION = 1;
constexpr u32 ROUND_DIVISION = 4, ROUND_ACTIVE = 6, ROUND_IMPORTANCE = 7;
constexpr u32 GROUP_ROUND = 2;
constexpr u32 SQUADS_GROUPS_YEAR = 0, SQUADS_GROUPS_GROUP = 2;
constexpr u32 HISTORY_DIVISION = 1, HISTORY_YEAR = 3;

// The current calendar's matches by date.
void CurrentMatches(const ZrDivisionData& division, ZrDbRowVector* rows)
{
    division.GetCurrentCalendar().GetMatchRows(rows);
}

// Home first: a match concerns the squad when either side is it.
bool Concerns(u32 match, u32 squad, bool* home)
{
    if (Matches::GetSquadHome(match).m_uRecord == squad) {
        *home = true;
        return true;
    }
    *home = false;
    return Matches::GetSquadAway(match).m_uRecord == squad;
}

// The squad's matches of the division's current calendar in the rows' order; kept while both scopes are open.
const std::vector<ZrCalendarSquadMatch>& SquadMatches(const ZrDivisionData& division, u32 squad,
                                                      std::vector<ZrCalendarSquadMatch>* local)
{
    const ZrCalendarData calendar = division.GetCurrentCalendar();
    const u64 key = u64(calendar.GetRecord()) << 32 | squad;
    const bool scoped = !calendar.IsNull() && ZrCalendarRowsScope::IsOpen();
    if (scoped) {
        if (const std::vector<ZrCalendarSquadMatch>* kept = ZrCalendarSquadMatchesScope::Find(key))
            return *kept;
    }
    ZrDbRowVector rows;
    calendar.GetMatchRows(&rows);
    local->clear();
    for (const ZrDbRowRef& row : rows) {
        bool atHome = false;
        if (Concerns(row.m_uRecord, squad, &atHome))
            local->push_back(ZrCalendarSquadMatch{row.m_uRecord, atHome});
    }
    if (scoped) {
        if (const std::vector<ZrCalendarSquadMatch>* kept = ZrCalendarSquadMatchesScope::Keep(key, *local))
            return *kept;
    }
    return *local;
}

void GroupsOf(const ZrDbRowRef& round, ZrDbRowVector* groups)
{
    groups->clear();
    if (!round.IsEmpty())
        ZrDataQuery(ZrGroupsDataTable::GetBound()).Equal(GROUP_ROUND, round).Select(groups);
}
} // namespace

//-----------------------------------------------------------------------------
// Calendars, rounds and groups
//-----------------------------------------------------------------------------

ZrCalendarData ZrDivisionData::GetCalendarOfYear(u32 year) const
{
    if (!m_pkRecord)
        return ZrCalendarData();
    return ZrCalendarData(ZrDataQuery(ZrCalendarsDataTable::GetBound())
                              .Equal(CALENDAR_DIVISION, GetRow())
                              .EqualYear(CALENDAR_YEAR, year)
                              .First()
                              .m_uRecord);
}

ZrCalendarData ZrDivisionData::GetCurrentCalendar() const
{
    if (!m_pkRecord)
        return ZrCalendarData();
    return ZrCalendarData(ZrDataQuery(ZrCalendarsDataTable::GetBound())
                              .Equal(CALENDAR_DIVISION, GetRow())
                              .OrderBy(CALENDAR_YEAR, true)
                              .First()
                              .m_uRecord);
}

void ZrDivisionData::GetRounds(std::vector<ZrRoundData>* out) const
{
    ZrDbRowVector rows;
    if (m_pkRecord)
        ZrDataQuery(ZrRoundsDataTable::GetBound())
            .Equal(ROUND_DIVISION, GetRow())
            .OrderBy(ROUND_IMPORTANCE, true)
            .Select(&rows);
    AssignWrappersFromRows<ZrRoundData>(rows, *out);
}

ZrDbRowRef ZrDivisionData::GetActiveRound() const
{
    if (!m_pkRecord)
        return {0, 0};
    return ZrDataQuery(ZrRoundsDataTable::GetBound())
        .Equal(ROUND_DIVISION, GetRow())
        .EqualUint(ROUND_ACTIVE, 1)
        .First();
}

void ZrDivisionData::GetFirstRoundAndGroup(ZrDbRowRef* round, ZrDbRowRef* group) const
{
    *round = m_pkRecord ? ZrDataQuery(ZrRoundsDataTable::GetBound()).Equal(ROUND_DIVISION, GetRow()).First()
                        : ZrDbRowRef{0, 0};
    ZrDbRowVector groups;
    GroupsOf(*round, &groups);
    *group = groups.empty() ? ZrDbRowRef{0, 0} : groups[0];
}

u8 ZrDivisionData::GetFirstRoundStartWeek() const
{
    ZrDbRowRef round, group;
    GetFirstRoundAndGroup(&round, &group);
    return round.IsEmpty() ? 0 : ZrRoundsDataTable::GetStartWeek(round.m_uRecord);
}

u16 ZrDivisionData::GetTotalFixtures() const
{
    std::vector<ZrRoundData> rounds;
    GetRounds(&rounds);
    u16 total = 0;
    for (const ZrRoundData& r : rounds)
        total = static_cast<u16>(total + ZrRoundsDataTable::GetTotFixtures(r.GetRecord()));
    return total;
}

ZrDbRowRef ZrDivisionData::GetRoundOfDay(u8 day, u8* dayInRound) const
{
    std::vector<ZrRoundData> rounds;
    GetRounds(&rounds);
    u32 first = 1;
    for (const ZrRoundData& r : rounds) {
        u32 n = ZrRoundsDataTable::GetTotFixtures(r.GetRecord());
        if (day < first + n) {
            *dayInRound = static_cast<u8>(day - first);
            return r.GetRow();
        }
        if (n == 0) {
            *dayInRound = 0;
            return r.GetRow();
        }
        first += n;
    }
    *dayInRound = 0;
    return {0, 0};
}

u8 ZrDivisionData::GetDayInRound(const ZrDbRowRef& round, u8 day) const
{
    std::vector<ZrRoundData> rounds;
    GetRounds(&rounds);
    u32 before = 0;
    for (const ZrRoundData& r : rounds) {
        if (r.GetRecord() == round.m_uRecord)
            return static_cast<u8>(day - before);
        before += ZrRoundsDataTable::GetTotFixtures(r.GetRecord());
    }
    return ROUND_NOT_FOUND;
}

u8 ZrDivisionData::GetRoundFirstDay(const ZrDbRowRef& round) const
{
    std::vector<ZrRoundData> rounds;
    GetRounds(&rounds);
    u32 before = 0;
    for (const ZrRoundData& r : rounds) {
        if (r.GetRecord() == round.m_uRecord)
            return static_cast<u8>(1 + before);
        before += ZrRoundsDataTable::GetTotFixtures(r.GetRecord());
    }
    return ROUND_NOT_FOUND;
}

void ZrDivisionData::SetNation(const ZrDbRowRef& nation) const
{
    if (m_pkRecord)
        ZrDivisionsDataTable::SetNation(m_pkRecord, nation);
}

//-----------------------------------------------------------------------------
// Squads and standings
//-----------------------------------------------------------------------------

void ZrDivisionData::CollectFilteredRows(const ZrDivisionData& division, std::vector<ZrSquadData>* out)
{
    if (division.IsNull())
        return;
    ZrDbRowVector rows;
    ZrDivisionsSquadsDataTable::SelectByDivision(division.GetRow(), &rows);
    SortRowsBySquad(&rows, [](u32 row) { return ZrDivisionsSquadsDataTable::GetSquad(row).m_uRecord; });
    for (size_t i = rows.size(); i-- > 0;)
        if (ZrDivisionsSquadsDataTable::GetActive(rows[i].m_uRecord))
            out->push_back(ZrSquadData(ZrDivisionsSquadsDataTable::GetSquad(rows[i].m_uRecord).m_uRecord));
}

void ZrDivisionData::GetSquadsByRating(std::vector<ZrSquadData>* out) const
{
    out->clear();
    CollectFilteredRows(*this, out);
    ZrSquadData::SortByRating(*out);
}

void ZrDivisionData::GetAllDivisionSquads(std::vector<ZrSquadData>* out)
{
    const ZrDataTable* table = ZrDivisionsSquadsDataTable::GetBound();
    if (!table)
        return;
    // By the squad's place in its table, which a save and load keep, not by its record, which a load renumbers.
    std::map<i32, u32> squads;
    for (u32 slot = 0, n = table->GetRowCount(); slot < n; ++slot) {
        ZrDbRowRef row = table->GetRowAt(slot);
        const u32 squad = row.IsEmpty() ? 0 : ZrDivisionsSquadsDataTable::GetSquad(row.m_uRecord).m_uRecord;
        if (squad)
            squads.emplace(ZrDataTable::GetRecordIndex(squad), squad);
    }
    for (const auto& [index, squad] : squads)
        out->push_back(ZrSquadData(squad));
}

void ZrDivisionData::GetSquadGroups(const ZrDbRowRef& group, const ZrDivisionData& division, u32 year,
                                    std::vector<ZrSquadGroupData>* out)
{
    out->clear();
    ZrDbRowVector groups;
    if (!group.IsEmpty())
        groups.push_back(group);
    else
        GroupsOf(division.GetActiveRound(), &groups);
    for (const ZrDbRowRef& g : groups) {
        ZrDbRowVector rows;
        ZrDataQuery(ZrSquadsGroupsDataTable::GetBound())
            .Equal(SQUADS_GROUPS_GROUP, g)
            .EqualYear(SQUADS_GROUPS_YEAR, year)
            .Select(&rows);
        SortRowsBySquad(&rows, [](u32 row) { return ZrSquadsGroupsDataTable::GetSquad(row).m_uRecord; });
        for (const ZrDbRowRef& row : rows)
            out->push_back(ZrSquadGroupData(row.m_uRecord));
    }
}

void ZrDivisionData::GetChartSquads(u32 year, std::vector<ZrSquadData>* out, const void* functor) const
{
    std::vector<ZrRoundData> rounds;
    GetRounds(&rounds);
    if (rounds.empty())
        return;
    ZrDbRowVector groups;
    GroupsOf(rounds[0].GetRow(), &groups);
    if (groups.empty())
        return;
    std::vector<ZrSquadGroupData> records;
    GetSquadGroups(groups[0], *this, year, &records);
    if (s_pChartOrder)
        s_pChartOrder(&records, functor, 0);
    // The chart leaves the best-placed record last.
    for (size_t i = records.size(); i-- > 0;)
        out->push_back(ZrSquadData(ZrSquadsGroupsDataTable::GetSquad(records[i].GetRecord()).m_uRecord));
}

void ZrDivisionData::GetPlayerHistories(std::vector<ZrPlayerHistoryData>* out, u32 year) const
{
    ZrDbRowVector rows;
    if (m_pkRecord)
        ZrDataQuery(ZrPlayersHistoryDataTable::GetBound())
            .Equal(HISTORY_DIVISION, GetRow())
            .EqualYear(HISTORY_YEAR, year)
            .Select(&rows);
    AssignWrappersFromRows<ZrPlayerHistoryData>(rows, *out);
}

ZrDbRowRef ZrDivisionData::GetUserSquadDivisionRecord() const
{
    ZrUserSquadsDivisionsDataTable* table = ZrUserSquadsDivisionsDataTable::GetBound();
    if (!table || !m_pkRecord)
        return {0, 0};
    ZrDbRowVector rows;
    ZrUserSquadsDivisionsDataTable::SelectByDivision(GetRow(), &rows);
    if (!rows.empty())
        return rows[0];
    ZrDbRowRef row = table->CreateRow();
    if (row.IsEmpty())
        return row;
    ZrUserSquadsDivisionsDataTable::SetUserSquad(row.m_uRecord, ZrUserSquadData::GetCurrent().GetRow());
    ZrUserSquadsDivisionsDataTable::SetDivision(row.m_uRecord, GetRow());
    ZrUserSquadsDivisionsDataTable::SetEndOfSeasonResult(row.m_uRecord, NO_END_OF_SEASON_RESULT);
    return row;
}

//-----------------------------------------------------------------------------
// Schedule of the current calendar
//-----------------------------------------------------------------------------

void ZrDivisionData::GetFirstMatchDate(ZrDate* out) const
{
    ZrDbRowVector rows;
    CurrentMatches(*this, &rows);
    if (!rows.empty())
        *out = Matches::GetDate(rows.front().m_uRecord);
}

void ZrDivisionData::GetLastMatchDate(ZrDate* out) const
{
    ZrDbRowVector rows;
    CurrentMatches(*this, &rows);
    if (!rows.empty())
        *out = Matches::GetDate(rows.back().m_uRecord);
}

ZrCalendarMatchData ZrDivisionData::GetLastMatch() const
{
    ZrDbRowVector rows;
    CurrentMatches(*this, &rows);
    return rows.empty() ? ZrCalendarMatchData() : ZrCalendarMatchData(rows.back().m_uRecord);
}

bool ZrDivisionData::GetLastMatchUntil(const ZrDate& date, u8* day, ZrCalendarMatchData* match) const
{
    ZrDbRowVector rows;
    CurrentMatches(*this, &rows);
    u32 year = date.GetYear(), yearDay = date.GetYearDay();
    for (size_t i = rows.size(); i-- > 0;) {
        ZrDate when = Matches::GetDate(rows[i].m_uRecord);
        if (when.GetYear() < year || (when.GetYear() == year && when.GetYearDay() <= yearDay)) {
            *day = Matches::GetDay(rows[i].m_uRecord);
            if (match)
                *match = ZrCalendarMatchData(rows[i].m_uRecord);
            return true;
        }
    }
    *day = 0;
    return false;
}

bool ZrDivisionData::GetCurrentMatchDay(u8* day) const
{
    ZrDate today;
    if (!ZrStatusData::GetCurrentDate(&today)) {
        *day = 0;
        return false;
    }
    return GetLastMatchUntil(today, day, nullptr);
}

void ZrDivisionData::GetLastMatchUntilToday(u8* day, ZrCalendarMatchData* match) const
{
    ZrDate today;
    if (!ZrStatusData::GetCurrentDate(&today)) {
        *day = 0;
        return;
    }
    GetLastMatchUntil(today, day, match);
}

bool ZrDivisionData::GetLastPlayedMatch(const ZrSquadData& squad, ZrDate* date, u8* day, bool* home,
                                        ZrCalendarMatchData* match) const
{
    *day = 0;
    *home = false;
    std::vector<ZrCalendarSquadMatch> local;
    const std::vector<ZrCalendarSquadMatch>& own = SquadMatches(*this, squad.GetRecord(), &local);
    u32 candidate = 0;
    bool candidateHome = false;
    for (const ZrCalendarSquadMatch& row : own) {
        if (!ZrCalendarMatchData(row.m_uRecord).IsPlayed())
            break;
        candidate = row.m_uRecord;
        candidateHome = row.m_bHome;
    }
    if (!candidate)
        return false;
    *day = Matches::GetDay(candidate);
    *home = candidateHome;
    *date = Matches::GetDate(candidate);
    *match = ZrCalendarMatchData(candidate);
    return true;
}

bool ZrDivisionData::FindLastPlayedMatch(const ZrSquadData& squad, ZrDate* date, u8* day, bool* home,
                                         ZrCalendarMatchData* match) const
{
    ZrDate today;
    if (!ZrStatusData::GetCurrentDate(&today)) {
        *day = 0;
        *home = false;
        return false;
    }
    return GetLastPlayedMatch(squad, date, day, home, match);
}

bool ZrDivisionData::GetNextMatchFrom(const ZrSquadData& squad, const ZrDate& from, u8* day, bool* home,
                                      ZrDate* date, ZrCalendarMatchData* match) const
{
    *day = 0;
    *home = false;
    ZrDbRowVector rows;
    CurrentMatches(*this, &rows);
    for (const ZrDbRowRef& row : rows) {
        ZrDate when = Matches::GetDate(row.m_uRecord);
        bool atHome = false;
        if (ZrCalendarMatchData(row.m_uRecord).IsPlayed() || when.m_uDate < from.m_uDate ||
            !Concerns(row.m_uRecord, squad.GetRecord(), &atHome))
            continue;
        *day = Matches::GetDay(row.m_uRecord);
        *home = atHome;
        *date = when;
        *match = ZrCalendarMatchData(row.m_uRecord);
        return true;
    }
    return false;
}

bool ZrDivisionData::GetNextMatch(const ZrSquadData& squad, u8* day, bool* home, ZrDate* date,
                                  ZrCalendarMatchData* match) const
{
    return GetNextMatchFrom(squad, ZrDate(), day, home, date, match);
}

bool ZrDivisionData::FindNextMatch(const ZrSquadData& squad, u8* day, bool* home, ZrDate* date,
                                   ZrCalendarMatchData* match) const
{
    ZrDate today;
    if (!ZrStatusData::GetCurrentDate(&today)) {
        *day = 0;
        *home = false;
        return false;
    }
    return GetNextMatch(squad, day, home, date, match);
}

bool ZrDivisionData::IsSeasonFinished() const
{
    ZrDate last;
    GetLastMatchDate(&last);
    ZrCalendarData::Matches matches;
    GetCurrentCalendar().GetMatchesAtDate(last, &matches);
    return std::all_of(matches.begin(), matches.end(), [](const ZrCalendarMatchData& m) { return m.IsPlayed(); });
}

bool ZrDivisionData::IsCalendarPlayed() const
{
    // Asked for every division on every day: the matches unsorted, as the answer does not depend on their order.
    ZrDbRowVector rows;
    const ZrCalendarData calendar = GetCurrentCalendar();
    if (!calendar.IsNull())
        Matches::SelectByCalendar(calendar.GetRow(), &rows);
    return std::all_of(rows.begin(), rows.end(),
                       [](const ZrDbRowRef& row) { return ZrCalendarMatchData(row.m_uRecord).IsPlayed(); });
}

void ZrDivisionData::GetGroupsOfRound(const ZrDbRowRef& round, ZrDbRowVector* groups)
{
    GroupsOf(round, groups);
}

void ZrDivisionData::GetCupsByLabel(const ZrStringBase8& label, ZrDbRowVector* cups)
{
    cups->clear();
    ZrDataTable* table = ZrCupsDataTable::GetBound();
    for (u32 i = 0; table && i < table->GetRowCount(); ++i) {
        const ZrDbRowRef cup = table->GetRowAt(i);
        if (!cup.IsEmpty() && ZrCupsDataTable::GetLabel(cup.m_uRecord) == label)
            cups->push_back(cup);
    }
}

i32 ZrDivisionData::GetCupRowIndex(const ZrDbRowRef& cup)
{
    return cup.IsEmpty() ? -1 : ZrDataTable::GetRecordIndex(cup.m_uRecord);
}
