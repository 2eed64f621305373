// ZrMatchLineUpEntry: one occupied position of a side's formation as the 3D match reads it: the player and five small
// numbers derived from the position's role and place.
#include "data/ZrMatchLineUpEntry.h"

#include "data/ZrFormationData.h"

bool ZrMatchLineUpEntry::FromPosition(const ZrFormationData& formation, u32 position, ZrMatchLineUpEntry* out)
{
    u32 player = formation.GetPlayerOfPosition(position);
    if (!player)
        return false;
    *out = ZrMatchLineUpEntry(player, formation.GetPlayerPosition(position), formation.GetPositionSide(position),
                              formation.GetPlayerLine(position), formation.GetTacticAdjust(position),
                              static_cast<i32>(formation.GetRoleOfPosition(position)));
    return true;
}
