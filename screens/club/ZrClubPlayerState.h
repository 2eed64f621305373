// ZrClubPlayerState: the game's answers to the data model's questions about one user player: vices from his
// columns with their trends, punishments and the energy thresholds, from sources the club installs.
#pragma once

#include "data/ZrPlayerStateProvider.h"

// The punishments director's view of the user squad.
class ZrPunishmentSource
{
public:
    virtual ~ZrPunishmentSource() = default;
    virtual bool HasEntry(const ZrUserPlayerData& player) = 0;
    virtual bool IsPunished(const ZrUserPlayerData& player) = 0;
    // The user players of the squad, the asking one included.
    virtual void ListUserPlayers(ZrArray<ZrUserPlayerData*>* out) = 0;
};

// The trend of a vice (code 1 FOOD .. 6 EGO) of a player.
class ZrViceTrendSource
{
public:
    virtual ~ZrViceTrendSource() = default;
    virtual f32 GetTrend(const ZrUserPlayerData& player, u32 vice) = 0;
};

class ZrEnergyThresholdSource
{
public:
    virtual ~ZrEnergyThresholdSource() = default;
    // Fractions 0 .. 1.
    virtual f32 GetHighThreshold() = 0;
    virtual f32 GetLowThreshold() = 0;
};

class ZrClubPlayerState : public ZrPlayerStateProvider
{
public:
    static constexpr u32 VICE_COUNT = 6;

    // Vice codes 1 .. 6 in column order; 0 for a player without a Players row.
    u32 GetWeakestVice(ZrUserPlayerData* player, i32* value, f32* trend) override;
    u32 GetStrongestVice(ZrUserPlayerData* player, i32* value, f32* trend) override;
    bool HasPunishmentEntry(ZrUserPlayerData* player) override;
    bool IsPunished(ZrUserPlayerData* player) override;
    void ListPunishedTeammates(ZrUserPlayerData* player, ZrArray<ZrUserPlayerData*>* guilty,
                               ZrArray<ZrUserPlayerData*>* innocent) override;
    bool GetEnergyThresholds(f32* high, f32* low) override;

    void SetPunishmentSource(ZrPunishmentSource* source) { m_pPunishments = source; }
    void SetViceTrendSource(ZrViceTrendSource* source) { m_pTrends = source; }
    void SetEnergyThresholdSource(ZrEnergyThresholdSource* source) { m_pEnergy = source; }

private:
    u32 FindVice(ZrUserPlayerData* player, bool strongest, i32* value, f32* trend);

    ZrPunishmentSource* m_pPunishments = nullptr;
    ZrViceTrendSource* m_pTrends = nullptr;
    ZrEnergyThresholdSource* m_pEnergy = nullptr;
};
