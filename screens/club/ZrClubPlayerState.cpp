// ZrClubPlayerState: the game's answers to the data model's questions about one user player: vices from his
// columns with their trends, punishments and the energy thresholds, from sources the club installs.
#include "screens/club/ZrClubPlayerState.h"

#include "data/ZrDataTables.h"
#include "data/ZrUserPlayerData.h"

u32 ZrClubPlayerState::FindVice(ZrUserPlayerData* player, bool strongest, i32* value, f32* trend)
{
    *value = 0;
    *trend = 0.0f;
    const u32 record = player ? player->GetRecord() : 0;
    if (!record || !ZrUserPlayersDataTable::GetBound())
        return 0;
    using T = ZrUserPlayersDataTable;
    const f32 values[VICE_COUNT] = {T::GetViceFood(record),     T::GetViceAlcohol(record),  T::GetViceSex(record),
                                    T::GetViceParty(record),    T::GetViceGambling(record), T::GetViceEgo(record)};
    u32 best = 0;
    for (u32 i = 1; i < VICE_COUNT; ++i) {
        if (strongest ? values[i] > values[best] : values[i] < values[best])
            best = i;
    }
    const u32 code = best + 1;
    *value = static_cast<i32>(values[best]);
    *trend = m_pTrends ? m_pTrends->GetTrend(*player, code) : 0.0f;
    return code;
}

u32 ZrClubPlayerState::GetWeakestVice(ZrUserPlayerData* player, i32* value, f32* trend)
{
    return FindVice(player, false, value, trend);
}

u32 ZrClubPlayerState::GetStrongestVice(ZrUserPlayerData* player, i32* value, f32* trend)
{
    return FindVice(player, true, value, trend);
}

bool ZrClubPlayerState::HasPunishmentEntry(ZrUserPlayerData* player)
{
    return player && player->GetRecord() && m_pPunishments && m_pPunishments->HasEntry(*player);
}

bool ZrClubPlayerState::IsPunished(ZrUserPlayerData* player)
{
    return player && m_pPunishments && m_pPunishments->IsPunished(*player);
}

void ZrClubPlayerState::ListPunishedTeammates(ZrUserPlayerData* player, ZrArray<ZrUserPlayerData*>* guilty,
                                              ZrArray<ZrUserPlayerData*>* innocent)
{
    if (!m_pPunishments)
        return;
    ZrArray<ZrUserPlayerData*> all;
    m_pPunishments->ListUserPlayers(&all);
    for (u32 i = 0; i < all.Count(); ++i) {
        ZrUserPlayerData* mate = all[i];
        if (!mate || (player && mate->GetRecord() == player->GetRecord()) || !m_pPunishments->IsPunished(*mate))
            continue;
        if (mate->GetBadBehavior().m_eType != 0)
            guilty->PushBack(mate);
        else
            innocent->PushBack(mate);
    }
}

bool ZrClubPlayerState::GetEnergyThresholds(f32* high, f32* low)
{
    // Zeroed without a source, so that a caller never reads what it happened to hold.
    if (!m_pEnergy) {
        *high = 0.0f;
        *low = 0.0f;
        return false;
    }
    *high = m_pEnergy->GetHighThreshold() * 100.0f;
    *low = m_pEnergy->GetLowThreshold() * 100.0f;
    return true;
}
