// ZrOtherSubsystemSettings: settings of the press conference, club life, pass calculation, training punishment and
// club-world agent components, declared here until their readers land beside them.
#pragma once

#include "core/ZrTypes.h"

extern f32 g_fFloatInterfacePressConferenceCameraControllerMaxCursorPullDistanceInPressmode;
extern f32 g_fMeetTheManagerCameraLerp;
extern bool g_bGameDisableInstantFeedbackIcon;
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
extern bool g_bGameDisableAgentsBackgroundLoading;
extern f32 g_fGameFloatMinTemperatureForWarmDress;
extern bool g_bGameDisablePathfinding;
extern f32 g_fTimeOfDayLineForcedValue;
extern f32 g_fVehicleFadeHigh;
