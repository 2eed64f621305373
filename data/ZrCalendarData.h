// ZrCalendarData: a Calendars row, one division's fixture list for one season year; answers its matches in date
// order, by match day, by date, and a squad's played ones.
#pragma once

#include "core/ZrDate.h"
#include "data/ZrCalendarMatchData.h"
#include "data/ZrDataWrapper.h"
#include "data/ZrThreadMemoScope.h"

#include <vector>

class ZrSquadData;

class ZrCalendarData : public ZrDataRecordWord
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataRecordWord::ZrDataRecordWord;
    using Matches = std::vector<ZrCalendarMatchData>;

    // The calendar's matches by date (cleared first).
    void GetMatches(Matches* out) const;
    void GetMatchRows(ZrDbRowVector* out) const;
    // Played matches of the user's squad in the month (1-12), by date; appended.
    void GetUserMatchesOfMonth(u32 month, Matches* out) const;
    // The same for any squad.
    void GetSquadMatchesOfMonth(const ZrDbRowRef& squad, u32 month, Matches* out) const;
    // Up to count played matches of the squad, newest first; appended.
    void GetLastPlayedMatches(const ZrSquadData& squad, u32 count, Matches* out) const;
    // Cleared first.
    void GetMatchesOfDay(u32 day, Matches* out) const;
    // Matches at exactly that date and time of day; cleared first.
    void GetMatchesAtDate(const ZrDate& date, Matches* out) const;
};

// While one lives on a thread, each calendar's match rows are looked up once: for work that reads results and dates
// many times over (every person of a squad judging the last match) but adds, removes and moves no match. Scopes
// nest; the outermost one holds the rows.
struct ZrCalendarRowsTag;
using ZrCalendarRowsScope = ZrThreadMemoScope<ZrCalendarRowsTag, u32, ZrDbRowVector>;

// Beside a rows scope: each squad's own matches of a calendar, in the rows' order with the side it plays, looked up
// once (key: calendar record << 32 | squad record), so that every person judging the squad's last match walks only
// its matches. Results are still read from the rows: a match played inside the scope counts.
struct ZrCalendarSquadMatch
{
    u32 m_uRecord;
    bool m_bHome;
};
struct ZrCalendarSquadMatchesTag;
using ZrCalendarSquadMatchesScope =
    ZrThreadMemoScope<ZrCalendarSquadMatchesTag, u64, std::vector<ZrCalendarSquadMatch>>;
