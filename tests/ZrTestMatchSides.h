// ZrTestMatchSides: a match activity on "BigPitch" with its two teams, each the other's opponent, side 0 attacking
// towards +x (its opponents' goal at x = 52.5), for the players' task tests.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrTeamComponent.h"
#include "platform/ZrTypes.h"

// False when a team does not attach.
inline bool ZrTestMakeMatchSides(ZrRefPtr<ZrMatchActivity>& match, ZrRefPtr<ZrTeamComponent> (&teams)[2])
{
    match = new ZrMatchActivity();
    for (u32 side = 0; side < 2; ++side) {
        teams[side] = new ZrTeamComponent(side);
        if (!match->AttachComponent(teams[side].Get()))
            return false;
    }
    teams[0]->SetOpponent(teams[1].Get());
    teams[1]->SetOpponent(teams[0].Get());
    teams[0]->SetupEnds(ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), true);
    teams[1]->SetupEnds(ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-1.0f, 0.0f, 0.0f), false);
    match->SetPitchId(ZrLabel8("BigPitch"));
    return true;
}
