// ZrBallTrajectorySettings: the ball trajectory prediction's longest simulated time;
// declared once, overridable from the settings files.
#pragma once

#include "platform/ZrTypes.h"

extern f32 g_fBallTrajectorySimulatorMaxSimulationTime;
