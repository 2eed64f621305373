// ZrBallTrajectorySettings: the declarations, in table order.
#include "match/ZrBallTrajectorySettings.h"

#include "core/ZrSettings.h"

ZR_SETTING_FLOAT(g_fBallTrajectorySimulatorMaxSimulationTime, "ZR_BALL_TRAJECTORY_SIMULATOR_MAX_SIMULATION_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 30.0f);
