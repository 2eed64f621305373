// ZrPlayerStateProvider: what the data model asks of the game about one user player (vices, punishments, energy
// thresholds), as an interface the game implements.
#pragma once

#include "core/ZrArray.h"
#include "data/ZrGameStateProvider.h"

class ZrUserPlayerData;

// Slot order is kept as the data model's callers know it.
class ZrPlayerStateProvider : public ZrDataService
{
public:
    // The code of the player's vice with the lowest value (0 without an entity), its value and its trend.
    virtual u32 GetWeakestVice(ZrUserPlayerData* player, i32* value, f32* trend) = 0;
    virtual u32 GetStrongestVice(ZrUserPlayerData* player, i32* value, f32* trend) = 0;
    // The punishments director holds an entry for the player.
    virtual bool HasPunishmentEntry(ZrUserPlayerData* player) = 0;
    // The punishments director holds a running punishment for the player.
    virtual bool IsPunished(ZrUserPlayerData* player) = 0;
    // The other punished user players: guilty ones (bad-behaviour type not 0) and innocent ones.
    virtual void ListPunishedTeammates(ZrUserPlayerData* player, ZrArray<ZrUserPlayerData*>* guilty,
                                       ZrArray<ZrUserPlayerData*>* innocent) = 0;
    // The high and the low energy threshold, each x 100; false and both 0 without their source.
    virtual bool GetEnergyThresholds(f32* high, f32* low) = 0;
};
