// ZrUserSquadUtilities: the user squad's line-up for a match: the default formation filled with the squad's best
// players, and the check that every place on the pitch holds one of them.
#include "career/entities/ZrUserSquadUtilities.h"

#include "core/ZrLogger.h"
#include "data/ZrFormationData.h"
#include "data/ZrPlayerData.h"
#include "data/ZrPlayerDataVolatile.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"

void ZrUserSquadUtilities::ApplyDefaultFormation(ZrPlayerList* chosenLineUp, ZrPlayerList* chosenBench)
{
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    const ZrFormationData formation = ZrFormationData::GetDefault();
    if (user.IsNull() || formation.IsNull()) {
        ZR_LOG_ERROR("%s", "ZrUserSquadUtilities::ApplyDefaultFormation: no user squad or no default formation\n");
        return;
    }
    const ZrSquadData squad = user.GetSquad();
    ZrPlayerList lineUp, bench;
    squad.ComputeFormationRating(formation, lineUp, bench, true);
    for (u32 position = 0; position < ZrFormationData::POSITION_COUNT; ++position) {
        const bool pitch = position < ZrFormationData::PITCH_POSITIONS;
        const u32 index = pitch ? position : position - ZrFormationData::PITCH_POSITIONS;
        const ZrPlayerList& list = pitch ? lineUp : bench;
        if (index < list.size() && !list[index].IsNull())
            formation.SetPlayerOfPosition(position, list[index].GetRecord());
        else
            formation.ClearPlayerOfPosition(position);
    }
    // The line-up is the squad's best again, no longer one the user confirmed.
    formation.SetLineUpConfirmed(false);
    if (chosenLineUp)
        *chosenLineUp = lineUp;
    if (chosenBench)
        *chosenBench = bench;
}

bool ZrUserSquadUtilities::CheckUserLineup(ZrString16* message)
{
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    const ZrFormationData formation = ZrFormationData::GetDefault();
    if (user.IsNull() || formation.IsNull()) {
        if (message)
            *message = ZrString16(u"No formation");
        return false;
    }
    const u32 squad = user.GetSquad().GetRecord();
    for (u32 position = 0; position < ZrFormationData::PITCH_POSITIONS; ++position) {
        const u32 player = formation.GetPlayerOfPosition(position);
        if (!player || ZrPlayerData(player).GetSquad().GetRecord() != squad) {
            if (message)
                *message = ZrString16(u"A place on the pitch has no player of the squad");
            return false;
        }
    }
    return true;
}

bool ZrUserSquadUtilities::IsUserLineupFit()
{
    const ZrFormationData formation = ZrFormationData::GetDefault();
    if (formation.IsNull())
        return false;
    for (u32 position = 0; position < ZrFormationData::PITCH_POSITIONS; ++position) {
        const ZrPlayerData player(formation.GetPlayerOfPosition(position));
        if (player.IsNull())
            continue;
        const ZrPlayerDataVolatile* v = player.GetVolatile();
        if (player.GetInjuryDuration() != 0 || (v && !v->m_bAvailable))
            return false;
    }
    return true;
}
