// ZrOtherSubsystemSettings: settings of the pass calculation, the training punishment, the mobile AI, the time of
// day and the vehicles, declared here until their readers land beside them.
#pragma once

#include "platform/ZrTypes.h"

extern bool g_bMatchDebugPassLinesShow;
extern f32 g_fGameMatchKickPowerLimit;
extern f32 g_fGameMatchOnballDoclosepassFactor;
extern f32 g_fGameMatchOnballMustdoclosepassFactor;
extern f32 g_fGameMatchOnballDoswitchpassFactor;
extern f32 g_fGameMatchOnballDobackpassFactor;
extern f32 g_fGameMatchOnballDocounterpassFactor;
extern f32 g_fGameMatchOnballDolongpassFactor;
extern u32 g_uPunishmentChickenMaxPlayers;
extern f32 g_fPunishmentChickenPlayerMinSqrDistance;
extern f32 g_fPunishmentChickenPlayerSqrDistanceLimitToStartMoving;
extern f32 g_fPunishmentChickenTimeBetweenIdle;
extern f32 g_fPunishmentChickenPlayerTimeExhausted;
extern bool g_bGameDisablePathfinding;
extern f32 g_fTimeOfDayLineForcedValue;
extern f32 g_fVehicleFadeHigh;
