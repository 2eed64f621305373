// ZrTacticsTestWorld: the data-model fixture of the tactical editor's tests: one squad of twenty players of known
// roles, skills and leadership, and its current formation with the first eighteen of them in its slots.
#pragma once

#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "data/ZrFormationData.h"
#include "data/ZrPlayerDataVolatile.h"
#include "data/ZrSquadData.h"
#include "tests/ZrTestDataWorld.h"
#include "tests/ZrTestSimulationConfig.h"

#include <vector>

class ZrTacticsTestWorld : public ZrTestDataWorld
{
protected:
    using P = ZrPlayersDataTable;
    using S = ZrSquadsDataTable;
    using F = ZrFormationsSettingsDataTable;

    // Slot roles of the fixture's 4-4-2 (Places442) and the players' first roles: 0 and 18 keepers, 1-4 and 19
    // defenders, 5-8 midfielders, 9-10 forwards; the bench 11-17 follows the bench places' roles.
    static constexpr u32 PLAYERS = 20;

    void SetUp() override
    {
        ZrTestDataWorld::SetUp();
        ASSERT_TRUE(ZrTestLoadSimulationConfig());
        m_uSquad = m_pData->GetSquadsTable()->CreateRow().m_uRecord;
        S::SetDataValidated(m_uSquad, 1);
        const std::vector<ZrTestPlace> places = Places442();
        for (u32 i = 0; i < PLAYERS; ++i) {
            const u32 role = i < places.size() ? places[i].m_uRole : (i == 18 ? 64u : 65u);
            m_vPlayers.push_back(AddSquadPlayer(m_uSquad, role, i8(40 + i)));
        }
        m_kCurrent = AddTactic(2, u"Stock current", 18);
        S::SetCurrentFormationId(m_uSquad, F::GetFormationId(m_kCurrent.GetRecord()));
    }

    // A player of the squad, every skill at the value, leadership at the value too.
    u32 AddSquadPlayer(u32 squad, u32 role, i8 value)
    {
        const u32 player = AddPlayer(++m_uIds);
        for (u32 k = 0; k < 16; ++k)
            ZrDataTable::WriteUint(P::GetBound()->GetColumn(19 + k), player, u64(u8(value)));
        P::SetFirstRole(player, i8(role));
        P::SetLeadership(player, value);
        if (squad)
            P::SetSquad(player, ZrDbRowRef::FromRecord(squad));
        return player;
    }

    // A 4-4-2 of the type with the first filled players of the fixture in slots 0 onwards.
    ZrFormationData AddTactic(i8 type, const char16_t* name, u32 filled, u8 onField = 11)
    {
        ZrFormationData tactic = AddFormation(type, Places442(), name);
        F::SetTotPlayersOnField(tactic.GetRecord(), onField);
        for (u32 slot = 0; slot < filled && slot < m_vPlayers.size(); ++slot)
            tactic.SetPlayerOfPosition(slot, m_vPlayers[slot]);
        return tactic;
    }

    ZrSquadData Squad() const { return ZrSquadData(m_uSquad); }
    static void SetText(const char* key, const char16_t* text)
    {
        ZrSettings::SetString16Value(key, ZrSettings::RIGHTS_MASK, ZrString16(text));
    }
    // A division of the squad with a calendar, allowing the given substitutions.
    u32 AddDivision(u8 substitutions)
    {
        const u32 division = m_pData->GetDivisionsTable()->CreateRow().m_uRecord;
        ZrDivisionsDataTable::SetTotSubstitution(division, substitutions);
        const u32 link = m_pData->GetDivisionsSquadsTable()->CreateRow().m_uRecord;
        ZrDivisionsSquadsDataTable::SetSquad(link, ZrDbRowRef::FromRecord(m_uSquad));
        ZrDivisionsSquadsDataTable::SetDivision(link, ZrDbRowRef::FromRecord(division));
        ZrDivisionsSquadsDataTable::SetActive(link, true);
        const u32 calendar = m_pData->GetCalendarsTable()->CreateRow().m_uRecord;
        ZrCalendarsDataTable::SetDivision(calendar, ZrDbRowRef::FromRecord(division));
        return division;
    }
    static void SetMayPlay(u32 player, bool mayPlay)
    {
        if (ZrPlayerDataVolatile* v = ZrPlayerData(player).GetVolatile())
            v->SetAvailable(mayPlay);
    }

    u32 m_uSquad = 0;
    u32 m_uIds = 0;
    std::vector<u32> m_vPlayers;
    ZrFormationData m_kCurrent;
};
