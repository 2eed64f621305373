// ZrBallTrajectorySettings: the declarations, in table order.
#include "match/ZrBallTrajectorySettings.h"

#include "core/ZrSettings.h"

ZR_SETTING_FLOAT(g_fBallTrajectorySimulatorMaxSimulationTime, "ZR_BALL_TRAJECTORY_SIMULATOR_MAX_SIMULATION_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 30.0f);
ZR_SETTING_BOOL(g_bCollisionDeflectionSkipIfNotShot, "ZR_COLLISION_DEFLECTION_SKIP_IF_NOT_SHOT",
                ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_BOOL(g_bCollisionDeflectionSkipIfMates, "ZR_COLLISION_DEFLECTION_SKIP_IF_MATES",
                ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_BOOL(g_bCollisionDeflectionSkipIfOutsidePenaltyBox,
                "ZR_COLLISION_DEFLECTION_SKIP_IF_OUTSIDE_PENALTY_BOX", ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_FLOAT(g_fCollisionDeflectionMinimumBallSpeed, "ZR_COLLISION_DEFLECTION_MINIMUM_BALL_SPEED",
                 ZrSettings::CATEGORY_TUNABLE, 3.0f);
ZR_SETTING_FLOAT(g_fCollisionDeflectionPowerFraction, "ZR_COLLISION_DEFLECTION_POWER_FRACTION",
                 ZrSettings::CATEGORY_TUNABLE, 0.3f);
