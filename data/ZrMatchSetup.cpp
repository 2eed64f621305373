// ZrMatchSetup: what the game hands the 3D match before it starts: the calendar match and date, the two sides with
// their clubs, formations and line-up entries, and the referee's name.
#include "data/ZrMatchSetup.h"

#include "core/ZrLogger.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrPlayerData.h"
#include "data/ZrPlayerDataVolatile.h"

#include <cstddef>

void ZrMatchSetup::Side::Reset()
{
    m_uWord1 = 0;
    m_kSquad = ZrSquadData();
    m_uFlag = 1;
    m_kFormation = ZrFormationData::GetDefault();
    m_vEntries.clear();
}

void ZrMatchSetup::Reset()
{
    m_uWord1 = 0;
    m_uWord4 = 0;
    for (Side& side : m_akSides)
        side.Reset();
    m_uMode = 1;
}

u32 ZrMatchSetup::GetPairPresenceState() const
{
    if (m_akSides[0].m_uFlag == 0)
        return 0;
    return m_akSides[1].m_uFlag == 0 ? 1 : 2;
}

bool ZrMatchSetup::FillSideFromFormation(u32 index)
{
    Side& side = GetSide(index);
    if (side.m_kSquad.IsNull())
        return false;
    const ZrFormationData formation = side.m_kSquad.GetCurrentFormation();
    if (formation.IsNull())
        return false;
    side.m_kFormation = formation;
    side.m_vEntries.clear();

    u32 count = ZrFormationsSettingsDataTable::GetTotPlayersOnField(formation.GetRecord());
    ZrDivisionData division;
    side.m_kSquad.GetDivisionOfNextMatch(&division);
    // Stored counts are outside input: never past the formation's positions.
    count += division.IsNull() ? ZrFormationData::POSITION_COUNT : ZrDivisionsDataTable::GetTotBench(division.GetRecord());
    if (count > ZrFormationData::POSITION_COUNT)
        count = ZrFormationData::POSITION_COUNT;
    for (u32 position = 0; position < count; ++position) {
        ZrMatchLineUpEntry entry(0, 0, 0, 0, 0, 0);
        if (!ZrMatchLineUpEntry::FromPosition(formation, position, &entry)) {
            if (position <= LAST_STARTING_POSITION)
                ZR_LOG_ERROR("The formation is missing a player on the pitch (%d).\n", i32(position));
            continue;
        }
        if (position <= LAST_STARTING_POSITION) {
            if (ZrPlayerDataVolatile* data = ZrPlayerData(entry.m_pkPlayer).GetVolatile())
                data->m_eMatchRole = entry.m_iRole;
        }
        side.m_vEntries.push_back(entry);
    }
    return true;
}

void ZrMatchSetup::FillLineUp(u32 index, const ZrFormationData& formation)
{
    Side& side = GetSide(index);
    side.m_vEntries.clear();
    if (formation.IsNull())
        return;
    for (u32 position = 0; position < ZrFormationData::POSITION_COUNT; ++position) {
        ZrMatchLineUpEntry entry(0, 0, 0, 0, 0, 0);
        if (ZrMatchLineUpEntry::FromPosition(formation, position, &entry))
            side.m_vEntries.push_back(entry);
    }
}

u32 ZrMatchSetup::KeepOutUnavailable(u32 index, u32 division, u32 year)
{
    auto& entries = GetSide(index).m_vEntries;
    const auto unavailable = [division, year](u32 record) {
        const ZrPlayerData player(record);
        return !player.IsNull() && (player.GetHistoryDaysToSkip(division, year) > 0 || player.GetInjuryDuration() != 0);
    };
    const size_t starters = entries.size() < LAST_STARTING_POSITION + 1 ? entries.size() : LAST_STARTING_POSITION + 1;
    u32 replaced = 0;
    for (size_t i = 0; i < starters; ++i) {
        if (!unavailable(entries[i].m_pkPlayer))
            continue;
        size_t chosen = entries.size();
        for (size_t j = starters; j < entries.size(); ++j) {
            if (unavailable(entries[j].m_pkPlayer))
                continue;
            if (chosen == entries.size())
                chosen = j;
            if (entries[j].m_iLine == entries[i].m_iLine) {
                chosen = j;
                break;
            }
        }
        if (chosen == entries.size()) {
            ZR_LOG_WARNING("No available substitute for the unavailable starter %u\n", entries[i].m_pkPlayer);
            continue;
        }
        entries[i].m_pkPlayer = entries[chosen].m_pkPlayer;
        if (ZrPlayerDataVolatile* data = ZrPlayerData(entries[i].m_pkPlayer).GetVolatile())
            data->m_eMatchRole = entries[i].m_iRole;
        entries.erase(entries.begin() + std::ptrdiff_t(chosen));
        ++replaced;
    }
    for (size_t j = entries.size(); j > starters; --j)
        if (unavailable(entries[j - 1].m_pkPlayer))
            entries.erase(entries.begin() + std::ptrdiff_t(j - 1));
    return replaced;
}
