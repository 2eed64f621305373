// ZrCalendarData: a Calendars row, one division's fixture list for one season year; answers its matches in date
// order, by match day, by date, and a squad's played ones.
#include "data/ZrCalendarData.h"

#include "data/ZrDataQuery.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"

ZR_DATA_DEFINE_VALUE_CLASS(ZrCalendarData, "ZrCalendarData", 24, 0, nullptr)

namespace
{
using Table = ZrCalendarMatchesDataTable;
constexpr u32 MATCH_CALENDAR = 0, MATCH_DATE = 1, MATCH_DAY = 2;

// The calendar's matches by ascending date: the query every operation starts from.
ZrDataQuery MatchesOf(u32 calendar)
{
    ZrDataQuery query(Table::GetBound());
    query.Equal(MATCH_CALENDAR, ZrDbRowRef::FromRecord(calendar)).OrderBy(MATCH_DATE, false);
    return query;
}

// The home side decides when it is the squad; the away side only otherwise.
bool Concerns(u32 match, u32 squad)
{
    return Table::GetSquadHome(match).m_uRecord == squad || Table::GetSquadAway(match).m_uRecord == squad;
}

} // namespace

void ZrCalendarData::GetMatchRows(ZrDbRowVector* out) const
{
    out->clear();
    if (!m_pkRecord)
        return;
    if (const ZrDbRowVector* kept = ZrCalendarRowsScope::Find(m_pkRecord)) {
        *out = *kept;
        return;
    }
    MatchesOf(m_pkRecord).Select(out);
    ZrCalendarRowsScope::Keep(m_pkRecord, *out);
}

void ZrCalendarData::GetMatches(Matches* out) const
{
    ZrDbRowVector rows;
    GetMatchRows(&rows);
    ZrCalendarMatchData::FromRecords(rows, out);
}

void ZrCalendarData::GetUserMatchesOfMonth(u32 month, Matches* out) const
{
    GetSquadMatchesOfMonth(ZrUserSquadData::GetCurrent().GetSquad().GetRow(), month, out);
}

void ZrCalendarData::GetSquadMatchesOfMonth(const ZrDbRowRef& squad, u32 month, Matches* out) const
{
    if (squad.IsEmpty())
        return;
    ZrDbRowVector rows;
    GetMatchRows(&rows);
    for (const ZrDbRowRef& row : rows) {
        ZrCalendarMatchData match(row.m_uRecord);
        if (match.IsPlayed() && Concerns(row.m_uRecord, squad.m_uRecord) &&
            static_cast<u32>(Table::GetDate(row.m_uRecord).GetMonth()) == month)
            out->push_back(match);
    }
}

void ZrCalendarData::GetLastPlayedMatches(const ZrSquadData& squad, u32 count, Matches* out) const
{
    ZrDbRowVector rows;
    GetMatchRows(&rows);
    u32 appended = 0;
    for (size_t i = rows.size(); i-- > 0 && appended < count;) {
        ZrCalendarMatchData match(rows[i].m_uRecord);
        if (match.IsPlayed() && Concerns(rows[i].m_uRecord, squad.GetRecord())) {
            out->push_back(match);
            ++appended;
        }
    }
}

void ZrCalendarData::GetMatchesOfDay(u32 day, Matches* out) const
{
    ZrDbRowVector rows;
    if (m_pkRecord)
        MatchesOf(m_pkRecord).EqualUint(MATCH_DAY, day).Select(&rows);
    ZrCalendarMatchData::FromRecords(rows, out);
}

void ZrCalendarData::GetMatchesAtDate(const ZrDate& date, Matches* out) const
{
    ZrDbRowVector rows;
    if (m_pkRecord)
        MatchesOf(m_pkRecord).EqualDate(MATCH_DATE, date).Select(&rows);
    ZrCalendarMatchData::FromRecords(rows, out);
}
