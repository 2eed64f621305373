// ZrTestUserClub: a competitions fixture that also makes a user's club: a squad whose players have Persons rows of
// the squad, and the UserSquads row that names it, for the tests of the user's club.
#pragma once

#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "rtti/ZrEventsManager.h"
#include "tests/ZrTestCompetitions.h"

class ZrTestUserClub : public ZrTestCompetitions
{
protected:
    // A player of the squad with a person of the squad.
    u32 AddClubPlayer(u32 squad, u32 playerId)
    {
        const u32 player = AddSquadPlayer(squad, playerId);
        const ZrDbRowRef person = m_pData->GetPersonsTable()->CreateRow();
        ZrPersonsDataTable::SetSquad(person.m_uRecord, ZrDbRowRef::FromRecord(squad));
        ZrPlayersDataTable::SetPerson(player, person);
        return player;
    }
    // A squad of n such players, made the user's club.
    ZrUserSquadData MakeClub(u32 n, u32* squadOut = nullptr)
    {
        const u32 squad = AddSquad(u"Varnholm");
        for (u32 i = 0; i < n; ++i)
            AddClubPlayer(squad, 100 + i);
        const ZrDbRowRef user = m_pData->GetUserSquadsTable()->CreateRow();
        ZrUserSquadsDataTable::SetSquad(user.m_uRecord, ZrDbRowRef::FromRecord(squad));
        if (squadOut)
            *squadOut = squad;
        return ZrUserSquadData(user.m_uRecord);
    }
    u32 Rows(ZrDataTable* table) const { return table->GetLiveRowCount(); }
};

// The events manager for a test, made when none runs and destroyed again at the end.
class ZrTestEventsScope
{
public:
    ZrTestEventsScope() : m_bMade(ZrEventsManager::Instance() == nullptr)
    {
        if (m_bMade)
            ZrEventsManager::Create();
        // Messages of earlier tests are not this test's.
        ZrEventsManager::Instance()->DispatchQueuedMessages();
    }
    ~ZrTestEventsScope()
    {
        if (m_bMade)
            ZrEventsManager::Destroy();
    }
    ZrTestEventsScope(const ZrTestEventsScope&) = delete;
    ZrTestEventsScope& operator=(const ZrTestEventsScope&) = delete;
    u32 Queued() const { return ZrEventsManager::Instance()->GetQueuedCount(); }

private:
    bool m_bMade;
};
