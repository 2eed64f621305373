// ZrUserSquadUtilities: two squad-wide operations: bringing the user squad's database state up to date when a club
// or match level loads (with the players' starting vices once per career), and the players' energy after a match.
#pragma once

#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "data/ZrSquadData.h"
#include "rtti/ZrRttiObject.h"

class ZrLevel;

// The match energy settings, shared with the match formulas.
extern f32 g_fEnergyLost45Min;
extern f32 g_fEnergyLost45Max;
extern f32 g_fEnergyLost45MinGoalkeeper;
extern f32 g_fEnergyLost45MaxGoalkeeper;
extern f32 g_fEnergyInMatchMinimumValue;
extern f32 g_fEnergyRecoverFirstHalfMin;
extern f32 g_fEnergyRecoverFirstHalfMax;
extern f32 g_fEnergyRecoverSecondHalfMin;
extern f32 g_fEnergyRecoverSecondHalfMax;

class ZrUserSquadUtilities : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // A full load sets the squad up, and gives the starting vices when the career's database initialisation flag
    // (the level's simulation component's "m_bDatabaseInit") is not yet set; then sets it.
    static void LoadUserSquad(ZrLevel* level, bool full);
    // The same with the flag given; LoadUserSquad passes the simulation component's, or null without one (no
    // starting vices are given then, since nothing would remember them).
    static void LoadUserSquadWithFlag(ZrLevel* level, bool full, bool* databaseInit);
    static void UpdateEnergyAfterMatch();
    static void ApplyViceRelationBiases();

    // The energy of a player after a match: losses per half, recoveries at the breaks and after the match.
    static f32 ComputeEnergyAfterMatch(f32 energy, f32 stamina, f32 integrity, u32 minutes, bool goalkeeper);
    // The match's line-up of the user's squad: the default formation takes the squad's best eleven and seven, which
    // are also handed back (when asked) in position order.
    static void ApplyDefaultFormation(ZrPlayerList* lineUp = nullptr, ZrPlayerList* bench = nullptr);
    // Every pitch position of the default formation holds a player of the user's squad; false with the reason in
    // message (when given) otherwise.
    static bool CheckUserLineup(ZrString16* message);
    // No pitch position of the default formation holds a player who is injured or unavailable (the facts the squad's
    // best-eleven choice leaves players out by; a ban shows once a match preparation has marked him unavailable).
    static bool IsUserLineupFit();

    // The level's simulation component's "m_bDatabaseInit", found by its reflected field; null without one.
    static bool* FindDatabaseInitFlag(ZrLevel* level);
};
