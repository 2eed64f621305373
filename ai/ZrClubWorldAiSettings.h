// ZrClubWorldAiSettings: the club-world agents' settings: people collisions, gomap switches, ownership, sneezing,
// the agent entity and the path finder utility;
// declared once, overridable from the settings files.
#pragma once

#include "core/ZrTypes.h"

extern f32 g_fGamePeopleCylinderDiameterSquared;
extern f32 g_fGameMainToIdleGomapSwitchFlexibility;
extern f32 g_fGameIdleToMainGomapSwitchFlexibility;
extern bool g_bGameDisableIdleGomapOfInvisibleAgents;
extern bool g_bGameObjectownershipDrawOnlyVolatile;
extern f32 g_fLightIllSneezeTime;
extern f32 g_fHardIllSneezeTime;
extern f32 g_fPathfiderUtlityNavmeshTreshold;
extern f32 g_fEmittanceMaxValue;
extern u32 g_uOpaqueObjectsRenderPriorityDifference;
