// ZrPhaseDirector: the user's calendar match of a date, written into a match description with its referee, for the
// match screen. The referees are shuffled by the shuffle generator, so a career replays the same choice.
#include "game/flow/ZrPhaseDirector.h"

#include "app/ZrGameTimer.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrMatchSetup.h"
#include "data/ZrUserSquadData.h"

#include <vector>

namespace
{
using Matches = ZrCalendarMatchesDataTable;

// Step 8 of the day's match: the referees the division allows, shuffled; the first fits (for a continental cup, the
// first of another nation than both squads').
ZrString16 ChooseReferee(const ZrDbRowRef& division, const ZrSquadData& home, const ZrSquadData& away)
{
    ZrRefereesDataTable* table = ZrRefereesDataTable::GetBound();
    if (!table)
        return ZrString16();
    const u8 type = division.IsEmpty() ? 0xFF : ZrDivisionsDataTable::GetDivisionType(division.m_uRecord);
    ZrDbRowVector rows;
    if (type == 1) {
        ZrRefereesDataTable::SelectByDivision(division, &rows);
    } else if (type == 0 || type == 2) {
        ZrRefereesDataTable::SelectByNationality(ZrDivisionsDataTable::GetNation(division.m_uRecord), &rows);
    } else {
        for (u32 slot = 0; slot < table->GetRowCount(); ++slot) {
            const ZrDbRowRef row = table->GetRowAt(slot);
            if (!row.IsEmpty())
                rows.push_back(row);
        }
    }
    if (rows.empty())
        return ZrString16();
    std::vector<ZrDbRowRef> candidates(rows.begin(), rows.end());
    ZrShuffleRandom::Shuffle(candidates.data(), u32(candidates.size()));
    ZrDbRowRef chosen = candidates.front();
    if (type == 3) {
        const u32 homeNation = home.IsNull() ? 0 : ZrSquadsDataTable::GetNation(home.GetRecord()).m_uRecord;
        const u32 awayNation = away.IsNull() ? 0 : ZrSquadsDataTable::GetNation(away.GetRecord()).m_uRecord;
        for (const ZrDbRowRef& row : candidates) {
            const u32 nation = ZrRefereesDataTable::GetNationality(row.m_uRecord).m_uRecord;
            if (nation != homeNation && nation != awayNation) {
                chosen = row;
                break;
            }
        }
    }
    ZrString16 name = ZrRefereesDataTable::GetFirstName(chosen.m_uRecord);
    name.AppendChar(u' ');
    name.Append(ZrRefereesDataTable::GetSurname(chosen.m_uRecord).CStr());
    return name;
}
} // namespace

bool ZrPhaseDirector::FindUserMatchForDate(const ZrDate& date, ZrMatchSetup* setup)
{
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    ZrGameTimer* timer = GetGameTimer();
    if (!setup || user.IsNull() || !Matches::GetBound())
        return false;
    const ZrSquadData squad = user.GetSquad();
    const i32 season = timer ? timer->GetSeasonYear() : i32(date.GetYear());
    ZrDivisionData division;
    const bool hasDivision = squad.GetDivisionOfNextMatch(&division);
    ZrDbRowVector matches;
    user.GetSeasonMatches(u32(season < 0 ? 0 : season), &matches);
    for (const ZrDbRowRef& row : matches) {
        const u32 record = row.m_uRecord;
        const ZrDbRowRef calendar = Matches::GetCalendar(record);
        if (!Matches::GetDate(record).IsSameDay(date) || calendar.IsEmpty())
            continue;
        const ZrDbRowRef matchDivision = ZrCalendarsDataTable::GetDivision(calendar.m_uRecord);
        if (hasDivision && matchDivision.m_uRecord != division.GetRecord())
            continue;
        const ZrSquadData home(Matches::GetSquadHome(record).m_uRecord);
        const ZrSquadData away(Matches::GetSquadAway(record).m_uRecord);
        const bool userHome = home.GetRecord() == squad.GetRecord();
        if (!userHome && away.GetRecord() != squad.GetRecord())
            continue;
        setup->Reset();
        setup->SetMatch(record);
        setup->SetDate(Matches::GetDate(record));
        ZrMatchSetup::Side& user = setup->GetSide(userHome ? 0 : 1);
        ZrMatchSetup::Side& other = setup->GetSide(userHome ? 1 : 0);
        user.m_kSquad = squad;
        user.m_uFlag = 0;
        other.m_kSquad = userHome ? away : home;
        other.m_uFlag = 1;
        setup->m_strRefereeName = ChooseReferee(matchDivision, home, away);
        return true;
    }
    ZR_LOG_ERROR("%s", "Unable to find a match for the given date!\n");
    return false;
}
