// ZrMatchSetup: what the game hands the 3D match before it starts: the calendar match and date, the two sides with
// their clubs, formations and line-up entries, and the referee's name.
#pragma once

#include "core/ZrDate.h"
#include "core/ZrString.h"
#include "data/ZrFormationData.h"
#include "data/ZrMatchLineUpEntry.h"
#include "data/ZrSquadData.h"
#include "rtti/ZrRefObject.h"

class ZrMatchSetup : public ZrRefObject
{
public:
    class Side : public ZrRefObject
    {
    public:
        Side() { Reset(); }

        // Club null, flag 1, the default formation (or null), no entries; word 1 is left to the match code.
        void Reset();

        u32 m_uWord1 = 0;
        ZrSquadData m_kSquad;
        u32 m_uFlag = 1;
        ZrFormationData m_kFormation;
        ZrDbVector<ZrMatchLineUpEntry> m_vEntries;
    };

    // Positions 0 to 10 start; the bench follows.
    static constexpr u32 LAST_STARTING_POSITION = 10;

    ZrMatchSetup() { Reset(); }

    // Words 1 and 4 to 0, both sides reset, mode 1; the date, the calendar match and the referee stay.
    void Reset();
    void SetDate(const ZrDate& date) { m_kDate = date; }
    // A CalendarMatches record.
    void SetMatch(u32 calendarMatch) { m_pkCalendarMatch = calendarMatch; }
    void SetMode(u32 mode) { m_uMode = mode; }
    // 0 when side 0 is off, 1 when only side 0 is on, 2 when both are.
    u32 GetPairPresenceState() const;
    // The side's formation and line-up anew from its squad's formation: the starters, then as many bench places as
    // the division of the squad's next match has (every bench position for a squad in no division). Each starter
    // records his role as his match position; a starting position without a player logs its number and is left
    // out. False without a squad or a formation.
    bool FillSideFromFormation(u32 index);
    // The side's line-up entries from the formation, one per position with a player, positions in order.
    void FillLineUp(u32 index, const ZrFormationData& formation);
    // A starter banned for the match's competition (division and year) or injured gives his place to the first
    // available substitute of his line, else to the first available one, and leaves the side's entries; an
    // unavailable substitute leaves them too. The number of starters replaced.
    u32 KeepOutUnavailable(u32 index, u32 division, u32 year);

    Side& GetSide(u32 index) { return m_akSides[index & 1]; }
    const ZrDate& GetDate() const { return m_kDate; }
    u32 GetMatch() const { return m_pkCalendarMatch; }
    u32 GetMode() const { return m_uMode; }

    // Words whose meaning lies with the match code.
    u32 m_uWord1 = 0;
    u32 m_uWord2 = 0;
    ZrDate m_kDate;
    u32 m_uWord4 = 0;
    Side m_akSides[2];
    u32 m_pkCalendarMatch = 0;
    u32 m_uMode = 1;
    ZrString16 m_strRefereeName;
};
