// ZrTestOtherClubPlayer: the first player of the database who plays for a club other than the given one, the player a
// test's transfer window buys; null when there is none.
#pragma once

#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"

inline ZrPlayerData ZrTestOtherClubPlayer(const ZrSquadData& club)
{
    const ZrPlayersDataTable* players = ZrDataDatabase::Instance()->GetPlayersTable();
    for (u32 row = 0; row < players->GetRowCount(); ++row) {
        if (players->GetRowAt(row).IsEmpty())
            continue;
        const ZrPlayerData candidate(players->GetRowAt(row).m_uRecord);
        const ZrSquadData from = candidate.GetSquad();
        if (!from.IsNull() && from.GetRecord() != club.GetRecord())
            return candidate;
    }
    return ZrPlayerData();
}
