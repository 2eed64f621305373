// ZrBallTrajectorySettings: the ball trajectory prediction's longest simulated time and the deflections of the ball
// off players' bodies; declared once, overridable from the settings files.
#pragma once

#include "platform/ZrTypes.h"

extern f32 g_fBallTrajectorySimulatorMaxSimulationTime;
// Deflections skipped for balls that are not shots, for a pass between team mates, for players outside both boxes.
extern bool g_bCollisionDeflectionSkipIfNotShot;
extern bool g_bCollisionDeflectionSkipIfMates;
extern bool g_bCollisionDeflectionSkipIfOutsidePenaltyBox;
// The speed a ball at rest is deflected with, and the part of its speed a deflected ball keeps.
extern f32 g_fCollisionDeflectionMinimumBallSpeed;
extern f32 g_fCollisionDeflectionPowerFraction;
