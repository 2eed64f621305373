// Club settings, identifiers and game events tests: every key of the two club-life tables is registered once with
// its type, category and default; labels, texts and trigger names keep their texts; the 92 game events register once,
// in table order, and are the objects scripts find by key.
#include "career/settings/ZrCareerIds.h"
#include "club/settings/ZrClubIds.h"
#include "club/settings/ZrClubManagerSettings.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "core/ZrSettingsLoader.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrTestIdsTable.h"
#include "tests/ZrTestSettingsTable.h"
#include "tests/ZrTestSystemStart.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace
{
const ZrTestSettingRow WORLD[] = {
    {"ZR_PRIORITY_VEHICLE", ZrSettings::TYPE_UINT, 1, 100.0, nullptr},
    {"ZR_PRIORITY_BALL_FREE", ZrSettings::TYPE_UINT, 1, 500.0, nullptr},
    {"ZR_PRIORITY_PLAYER_HELPER", ZrSettings::TYPE_UINT, 1, 750.0, nullptr},
    {"ZR_PRIORITY_PLAYER", ZrSettings::TYPE_UINT, 1, 1000.0, nullptr},
    {"ZR_PRIORITY_BALL_CONTROLLED", ZrSettings::TYPE_UINT, 1, 1500.0, nullptr},
    {"ZR_PRIORITY_BALL_TARGET", ZrSettings::TYPE_UINT, 1, 2000.0, nullptr},
    {"ZR_PRIORITY_CHARACTER", ZrSettings::TYPE_UINT, 1, 2000.0, nullptr},
    {"ZR_PRIORITY_OBJECT", ZrSettings::TYPE_UINT, 1, 3000.0, nullptr},
    {"ZR_GAME_MATCH_SOUND_PLAYER", ZrSettings::TYPE_ASCII, 1, 0.0, u"LEVEL_MATCH"},
    {"ZR_GAME_MATCH_TRAINING_SOUND_PLAYER", ZrSettings::TYPE_ASCII, 1, 0.0, u"LEVEL_TRAINING"},
    {"ZR_BOOL_INTERFACE_OBSERVER_CAMERA_CONTROLLER_IS_POSITION_VIBRATION_ACTIVE", ZrSettings::TYPE_BOOL, 1, 1.0,
     nullptr},
    {"ZR_BOOL_INTERFACE_OBSERVER_CAMERA_CONTROLLER_IS_CURSOR_TILT_ACTIVE", ZrSettings::TYPE_BOOL, 1, 1.0, nullptr},
    {"ZR_BOOL_INTERFACE_OBSERVER_CAMERA_CONTROLLER_IS_TILT_VIBRATION_ACTIVE", ZrSettings::TYPE_BOOL, 1, 1.0, nullptr},
    {"ZR_FLOAT_INTERFACE_OBSERVER_CAMERA_CONTROLLER_INTERPOLATION_SPEED_FACTOR", ZrSettings::TYPE_FLOAT, 1, 0.5,
     nullptr},
    {"ZR_FLOAT_INTERFACE_OBSERVER_CAMERA_CONTROLLER_DISTANCE_FACTOR", ZrSettings::TYPE_FLOAT, 1, 0.006, nullptr},
    {"ZR_FLOAT_INTERFACE_OBSERVER_CAMERA_CONTROLLER_CURSOR_PULL_DEADZONE", ZrSettings::TYPE_FLOAT, 1, 0.03, nullptr},
    {"ZR_FLOAT_INTERFACE_OBSERVER_CAMERA_CONTROLLER_MAX_CURSOR_PULL_DISTANCE", ZrSettings::TYPE_FLOAT, 1, 0.018,
     nullptr},
    {"ZR_FLOAT_INTERFACE_PRESS_CONFERENCE_CAMERA_CONTROLLER_MAX_CURSOR_PULL_DISTANCE_IN_PRESSMODE", ZrSettings::TYPE_FLOAT,
     1, 80.0, nullptr},
    {"ZR_FLOAT_INTERFACE_OBSERVER_CAMERA_CONTROLLER_DEFAULT_MIN_REACTION_TIME", ZrSettings::TYPE_FLOAT, 1, 1.0,
     nullptr},
    {"ZR_FLOAT_INTERFACE_OBSERVER_CAMERA_CONTROLLER_DEFAULT_MAX_REACTION_TIME", ZrSettings::TYPE_FLOAT, 1, 2.0,
     nullptr},
    {"ZR_FLOAT_INTERFACE_OBSERVER_CAMERA_CONTROLLER_MIN_X_TILT", ZrSettings::TYPE_FLOAT, 1, 2.5, nullptr},
    {"ZR_FLOAT_INTERFACE_OBSERVER_CAMERA_CONTROLLER_MIN_Z_TILT", ZrSettings::TYPE_FLOAT, 1, 0.01, nullptr},
    {"ZR_FLOAT_INTERFACE_OBSERVER_CAMERA_CONTROLLER_MAX_Z_TILT", ZrSettings::TYPE_FLOAT, 1, 0.01, nullptr},
    {"ZR_FLOAT_INTERFACE_OBSERVER_CAMERA_CONTROLLER_MIN_VIBRATION_DISTANCE", ZrSettings::TYPE_FLOAT, 1, 1.0, nullptr},
    {"ZR_FLOAT_INTERFACE_OBSERVER_CAMERA_CONTROLLER_MAX_VIBRATION_DISTANCE", ZrSettings::TYPE_FLOAT, 1, 2.0, nullptr},
    {"ZR_MATCH_90MINUTE_FACTOR", ZrSettings::TYPE_FLOAT, 1, 10.0, nullptr},
    {"ZR_MATCH_ENERGY_UPDATE_FREQUENCY", ZrSettings::TYPE_FLOAT, 1, 2.0, nullptr},
    {"ZR_GAME_MATCH_DELAY_END_MATCH_PERIOD_TIME", ZrSettings::TYPE_FLOAT, 1, 1.0, nullptr},
    {"ZR_GAME_MATCH_DELAY_END_PERIOD_TIME", ZrSettings::TYPE_FLOAT, 1, 3.0, nullptr},
    {"ZR_GAME_MATCH_DELAY_MATCH_REPORT_TIME", ZrSettings::TYPE_FLOAT, 1, 1.666, nullptr},
    {"ZR_GAME_MATCH_DELAY_SHOOTOUT_INTERFACE_TIME", ZrSettings::TYPE_FLOAT, 1, 2.0, nullptr},
    {"ZR_GAME_MATCH_DELAY_END_MATCH_PENALTIES_TIME", ZrSettings::TYPE_FLOAT, 1, 0.166, nullptr},
    {"ZR_GAME_MATCH_OUTOFPLAY_CORNER_TIME", ZrSettings::TYPE_FLOAT, 1, 0.666, nullptr},
    {"ZR_GAME_MATCH_OUTOFPLAY_GOAL_TIME", ZrSettings::TYPE_FLOAT, 1, 2.75, nullptr},
    {"ZR_GAME_MATCH_OUTOFPLAY_GOALKICK_TIME", ZrSettings::TYPE_FLOAT, 1, 1.333, nullptr},
    {"ZR_GAME_MATCH_OUTOFPLAY_THROWIN_TIME", ZrSettings::TYPE_FLOAT, 1, 1.333, nullptr},
    {"ZR_GAME_MATCH_OUTOFPLAY_FOUL_TIME", ZrSettings::TYPE_FLOAT, 1, 1.333, nullptr},
    {"ZR_GAME_MATCH_OUTOFPLAY_OFFSIDE_TIME", ZrSettings::TYPE_FLOAT, 1, 1.333, nullptr},
    {"ZR_GAME_MATCH_OUTOFPLAY_PENALTY_TIME", ZrSettings::TYPE_FLOAT, 1, 4.4, nullptr},
    {"ZR_GAME_MATCH_OUTOFPLAY_MAKESUB_TIME", ZrSettings::TYPE_FLOAT, 1, 0.5, nullptr},
    {"ZR_GAME_MATCH_OUTOFPLAY_RESTART_TIME", ZrSettings::TYPE_FLOAT, 1, 1.0, nullptr},
    {"ZR_GAME_MATCH_OUTOFPLAY_RESTART_SHOOTOUT_TIME", ZrSettings::TYPE_FLOAT, 1, 4.0, nullptr},
    {"ZR_MATCHINJURYTIME_FIRSTHALF_MAXSECONDS", ZrSettings::TYPE_FLOAT, 1, 120.0, nullptr},
    {"ZR_MATCHINJURYTIME_SECONDHALF_MINSECONDS", ZrSettings::TYPE_FLOAT, 1, 120.0, nullptr},
    {"ZR_MATCHINJURYTIME_SECONDHALF_MAXSECONDS", ZrSettings::TYPE_FLOAT, 1, 360.0, nullptr},
    {"ZR_MATCHINJURYTIME_OVERTIME_MAXSECONDS", ZrSettings::TYPE_FLOAT, 1, 120.0, nullptr},
    {"ZR_MATCHINJURYTIME_ADDONTIME_GOAL", ZrSettings::TYPE_FLOAT, 1, 40.0, nullptr},
    {"ZR_MATCHINJURYTIME_ADDONTIME_FOUL", ZrSettings::TYPE_FLOAT, 1, 20.0, nullptr},
    {"ZR_MATCHINJURYTIME_ADDONTIME_CARD", ZrSettings::TYPE_FLOAT, 1, 40.0, nullptr},
    {"ZR_MATCHINJURYTIME_ADDONTIME_SUB", ZrSettings::TYPE_FLOAT, 1, 40.0, nullptr},
    {"ZR_MATCHADDEDTIME_MIN_INJURYTIME_RANGE", ZrSettings::TYPE_UINT, 1, 3.0, nullptr},
    {"ZR_MATCHADDEDTIME_INJURYTIME", ZrSettings::TYPE_UINT, 1, 6.0, nullptr},
    {"ZR_FLOAT_SLOW_MOTION_MODE_CAMERA_CONTROLLER_DISTANCE_FROM_FOCAL_POINT", ZrSettings::TYPE_FLOAT, 1, 10.0, nullptr},
    {"ZR_FLOAT_SLOW_MOTION_MODE_CAMERA_CONTROLLER_X_ANGLE_FROM_FOCAL_POINT", ZrSettings::TYPE_FLOAT, 1, 45.0, nullptr},
    {"ZR_FLOAT_SLOW_MOTION_MODE_CAMERA_CONTROLLER_Z_ANGLE_FROM_FOCAL_POINT", ZrSettings::TYPE_FLOAT, 1, 190.0, nullptr},
    {"ZR_FLOAT_SLOW_MOTION_MODE_CAMERA_CONTROLLER_TOTAL_POSITION_INTERPOLATION_TIME", ZrSettings::TYPE_FLOAT, 1, 4.0,
     nullptr},
    {"ZR_FLOAT_SLOW_MOTION_MODE_CAMERA_CONTROLLER_SCROLL_BORDER_THRESHOLD_MODIFIER", ZrSettings::TYPE_FLOAT, 1, 0.015,
     nullptr},
    {"ZR_FLOAT_SLOW_MOTION_MODE_CAMERA_CONTROLLER_MAX_CAMERA_POSITION_VELOCITY", ZrSettings::TYPE_FLOAT, 1, 1.5,
     nullptr},
    {"ZR_FLOAT_SLOW_MOTION_MODE_CAMERA_CONTROLLER_MAX_CAMERA_POSITION_VELOCITY_OVER_A_PLAYER", ZrSettings::TYPE_FLOAT,
     1, 0.3, nullptr},
    {"ZR_FLOAT_SLOW_MOTION_MODE_CAMERA_CONTROLLER_CAMERA_POSITION_VELOCITY_DAMPING", ZrSettings::TYPE_FLOAT, 1, 0.82,
     nullptr},
    {"ZR_FLOAT_SLOW_MOTION_MODE_CAMERA_FOV_FACTOR", ZrSettings::TYPE_FLOAT, 1, 0.43, nullptr},
    {"ZR_GAME_VEHICLE_CRUISE_SPEED", ZrSettings::TYPE_FLOAT, 1, 10.0, nullptr},
    {"ZR_GAME_VEHICLE_TURNSPEED", ZrSettings::TYPE_FLOAT, 1, 5.0, nullptr},
    {"ZR_GAME_VEHICLE_CRUISE_SPEED_BROKEN", ZrSettings::TYPE_FLOAT, 1, 3.0, nullptr},
    {"ZR_GAME_VEHICLE_TURNSPEED_BROKEN", ZrSettings::TYPE_FLOAT, 1, 1.0, nullptr},
    {"ZR_GAME_VEHICLE_MAX_SPEED", ZrSettings::TYPE_FLOAT, 1, 40.0, nullptr},
    {"ZR_GAME_VEHICLE_ACCELERATION", ZrSettings::TYPE_FLOAT, 1, 1.0, nullptr},
    {"ZR_GAME_VEHICLE_DECELERATION", ZrSettings::TYPE_FLOAT, 1, 2.0, nullptr},
    {"ZR_GAME_GROUND_ORBIT_CAMERA_GRAVITY_MODIFIER", ZrSettings::TYPE_FLOAT, 1, 0.1, nullptr},
    {"ZR_GROUND_ORBIT_CAMERA_MARGINS_MODE_BORDER_THRESHOLD", ZrSettings::TYPE_FLOAT, 1, 0.15, nullptr},
    {"ZR_GROUND_ORBIT_CAMERA_MIN_ZOOM_DISTANCE", ZrSettings::TYPE_FLOAT, 1, 1.0, nullptr},
    {"ZR_GROUND_ORBIT_CAMERA_MIN_CAMERA_HEIGHT", ZrSettings::TYPE_FLOAT, 1, 1.3, nullptr},
    {"ZR_GROUND_ORBIT_CAMERA_DEFAULT_TOTAL_TARGET_INTERPOLATION_TIME", ZrSettings::TYPE_FLOAT, 1, 2.0, nullptr},
    {"ZR_GROUND_ORBIT_CAMERA_DEFAULT_TOTAL_INTERPOLATION_ZOOM_DISTANCE", ZrSettings::TYPE_FLOAT, 1, 20.0, nullptr},
    {"ZR_GUI_OWN_GOAL_SHORT", ZrSettings::TYPE_UCS2, 8, 0.0, u"(o)"},
    {"ZR_GUI_PENALTY_GOAL_SHORT", ZrSettings::TYPE_UCS2, 8, 0.0, u"(P)"},
    {"ZR_GUI_GOAL_TIME_FORMAT", ZrSettings::TYPE_UCS2, 8, 0.0, u"%1'%2"},
    {"ZR_GUI_PENALTYSHOOTOUT_LETTER", ZrSettings::TYPE_UCS2, 8, 0.0, u"P"},
    {"ZR_GUI_FIRSTLEG_LETTER", ZrSettings::TYPE_UCS2, 8, 0.0, u"O"},
    {"ZR_GUI_MATCH_RESULT_FIRSTLEG_HINT", ZrSettings::TYPE_UCS2, 8, 0.0, u"First leg result"},
    {"ZR_GUI_MATCH_RESULT_PENALTY_HINT", ZrSettings::TYPE_UCS2, 8, 0.0, u"Penalty shootout result"},
    {"ZR_GUI_MATCH_RESULT_MANOFMATCH_FORMAT", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_GUI_MATCH_RESULT_MANOFMATCH_COLOR", ZrSettings::TYPE_RGB, 1, 1.0, nullptr},
    {"ZR_BALL_RADIUS", ZrSettings::TYPE_FLOAT, 1, 0.126, nullptr},
    {"ZR_BALL_ENTITY_TRAJ_SIM_TIME_STEP", ZrSettings::TYPE_FLOAT, 1, 0.016666668, nullptr},
    {"VEHICLEAICOMPONENT_SLERPRATE", ZrSettings::TYPE_FLOAT, 1, 2.5, nullptr},
    {"ZR_GAME_VEHICLEAICOMPONENT_LOOKAHEAD_WALK", ZrSettings::TYPE_FLOAT, 1, 36.0, nullptr},
    {"ZR_GAME_VEHICLEAICOMPONENT_LOOKBACK_WALK", ZrSettings::TYPE_FLOAT, 1, 36.0, nullptr},
    {"ZR_GAME_VEHICLEAICOMPONENT_NUM_SECONDS_TO_WAIT", ZrSettings::TYPE_FLOAT, 1, 0.75, nullptr},
    {"ZR_GAME_FLOAT_PERSONS_CONTEXT_INTERPOLATION_TIME", ZrSettings::TYPE_FLOAT, 1, 2.0, nullptr},
    {"ZR_GAME_FLOAT_PERSONS_CONTEXT_INTERPOLATION_ZOOM_DISTANCE", ZrSettings::TYPE_FLOAT, 1, 30.0, nullptr},
};
const ZrTestSettingRow MANAGERS[] = {
    {"ZR_GAME_ENVIRONMENT_UPGRADE_DEFINITIONS_PATH", ZrSettings::TYPE_UCS2, 1, 0.0,
     u"Scripts\\Gameplay\\EnvironmentUpgrade\\EnvironmentUpgradeDefinitions.xml"},
    {"ZR_GAME_ENVIRONMENT_UPGRADE_DEFINITIONS_TUTORIAL_PATH", ZrSettings::TYPE_UCS2, 1, 0.0,
     u"Scripts\\Gameplay\\EnvironmentUpgrade\\EnvironmentUpgradeDefinitionsTut.xml"},
    {"ZR_GAME_TUTORIALTIPS_FOLDER", ZrSettings::TYPE_UCS2, 1, 0.0, u"Scripts/TutorialTips"},
    {"ZR_GAME_TUTORIALTIPMANAGER_UPDATE_GAME_SECONDS", ZrSettings::TYPE_UINT, 1, 300.0, nullptr},
    {"ZR_GAME_TUTORIALTIPMANAGER_UPDATE_GAME_SECONDS_MATCH", ZrSettings::TYPE_UINT, 1, 10.0, nullptr},
    {"ZR_GAME_TUTORIALTIPMANAGER_UPDATE_TIPS_MIN_DELTA_TIME_SECONDS", ZrSettings::TYPE_UINT, 1, 600.0, nullptr},
    {"ZR_GAME_SEASONTIPS_FIRSTSEASON_FIRSTDIVISION_AVOID_RELEGATION", ZrSettings::TYPE_ASCII, 1, 0.0,
     u"FirstSeasonFirstDivisionAvoidRelegation"},
    {"ZR_GAME_SEASONTIPS_FIRSTSEASON_FIRSTDIVISION_UNTROUBLED_SAFE", ZrSettings::TYPE_ASCII, 1, 0.0,
     u"FirstSeasonFirstDivisionUntroubledSafe"},
    {"ZR_GAME_SEASONTIPS_FIRSTSEASON_FIRSTDIVISION_FIRST_HALF", ZrSettings::TYPE_ASCII, 1, 0.0,
     u"FirstSeasonFirstDivisionFirstHalf"},
    {"ZR_GAME_SEASONTIPS_FIRSTSEASON_FIRSTDIVISION_CUP_QUALIFICATION", ZrSettings::TYPE_ASCII, 1, 0.0,
     u"FirstSeasonFirstDivisionCupQualification"},
    {"ZR_GAME_SEASONTIPS_FIRSTSEASON_FIRSTDIVISION_WIN_TITLE", ZrSettings::TYPE_ASCII, 1, 0.0,
     u"FirstSeasonFirstDivisionWinTitle"},
    {"ZR_GAME_SEASONTIPS_FIRSTSEASON_SECONDDIVISION_AVOID_RELEGATION", ZrSettings::TYPE_ASCII, 1, 0.0,
     u"FirstSeasonSecondDivisionAvoidRelegation"},
    {"ZR_GAME_SEASONTIPS_FIRSTSEASON_SECONDDIVISION_UNTROUBLED_SAFE", ZrSettings::TYPE_ASCII, 1, 0.0,
     u"FirstSeasonSecondDivisionUntroubledSafe"},
    {"ZR_GAME_SEASONTIPS_FIRSTSEASON_SECONDDIVISION_FIRST_HALF", ZrSettings::TYPE_ASCII, 1, 0.0,
     u"FirstSeasonSecondDivisionFirstHalf"},
    {"ZR_GAME_SEASONTIPS_FIRSTSEASON_SECONDDIVISION_CUP_QUALIFICATION", ZrSettings::TYPE_ASCII, 1, 0.0,
     u"FirstSeasonSecondDivisionCupQualification"},
    {"ZR_GAME_SEASONTIPS_FIRSTSEASON_SECONDDIVISION_WIN_TITLE", ZrSettings::TYPE_ASCII, 1, 0.0,
     u"FirstSeasonSecondDivisionWinTitle"},
    {"ZR_GAME_SEASONTIPS_GENERICSEASON_FIRSTDIVISION_AVOID_RELEGATION", ZrSettings::TYPE_ASCII, 1, 0.0,
     u"GenericSeasonFirstDivisionAvoidRelegation"},
    {"ZR_GAME_SEASONTIPS_GENERICSEASON_FIRSTDIVISION_UNTROUBLED_SAFE", ZrSettings::TYPE_ASCII, 1, 0.0,
     u"GenericSeasonFirstDivisionUntroubledSafe"},
    {"ZR_GAME_SEASONTIPS_GENERICSEASON_FIRSTDIVISION_FIRST_HALF", ZrSettings::TYPE_ASCII, 1, 0.0,
     u"GenericSeasonFirstDivisionFirstHalf"},
    {"ZR_GAME_SEASONTIPS_GENERICSEASON_FIRSTDIVISION_CUP_QUALIFICATION", ZrSettings::TYPE_ASCII, 1, 0.0,
     u"GenericSeasonFirstDivisionCupQualification"},
    {"ZR_GAME_SEASONTIPS_GENERICSEASON_FIRSTDIVISION_WIN_TITLE", ZrSettings::TYPE_ASCII, 1, 0.0,
     u"GenericSeasonFirstDivisionWinTitle"},
    {"ZR_GAME_SEASONTIPS_GENERICSEASON_SECONDDIVISION_AVOID_RELEGATION", ZrSettings::TYPE_ASCII, 1, 0.0,
     u"GenericSeasonSecondDivisionAvoidRelegation"},
    {"ZR_GAME_SEASONTIPS_GENERICSEASON_SECONDDIVISION_UNTROUBLED_SAFE", ZrSettings::TYPE_ASCII, 1, 0.0,
     u"GenericSeasonSecondDivisionUntroubledSafe"},
    {"ZR_GAME_SEASONTIPS_GENERICSEASON_SECONDDIVISION_FIRST_HALF", ZrSettings::TYPE_ASCII, 1, 0.0,
     u"GenericSeasonSecondDivisionFirstHalf"},
    {"ZR_GAME_SEASONTIPS_GENERICSEASON_SECONDDIVISION_CUP_QUALIFICATION", ZrSettings::TYPE_ASCII, 1, 0.0,
     u"GenericSeasonSecondDivisionCupQualification"},
    {"ZR_GAME_SEASONTIPS_GENERICSEASON_SECONDDIVISION_WIN_TITLE", ZrSettings::TYPE_ASCII, 1, 0.0,
     u"GenericSeasonSecondDivisionWinTitle"},
    {"ZR_AUDIO_TUTORIALTIP_SOUND_ENABLED", ZrSettings::TYPE_BOOL, 1, 1.0, nullptr},
    {"ZR_AUDIO_TUTORIALTIP_SOUND_PROJECT", ZrSettings::TYPE_UCS2, 1, 0.0, u"btv-tutorial"},
    {"ZR_TIMED_TUTORIALS", ZrSettings::TYPE_BOOL, 3, 1.0, nullptr},
    {"ZR_GAME_DISABLE_TOASTS", ZrSettings::TYPE_BOOL, 1, 0.0, nullptr},
    {"ZR_GAME_TOAST_FADE_TIME", ZrSettings::TYPE_FLOAT, 1, 2.5, nullptr},
    {"ZR_GAME_TOAST_ONSCREEN_TIME", ZrSettings::TYPE_FLOAT, 1, 86400.0, nullptr},
    {"ZR_GAME_USER_SQUAD_UPDATE_TEAM_DYNAMICS_RATE", ZrSettings::TYPE_FLOAT, 1, 0.5, nullptr},
    {"ZR_SIMULATION_UPDATEPLAYERMOOD_TIMESTEP", ZrSettings::TYPE_FLOAT, 1, 0.05, nullptr},
    {"ZR_GAME_TRAITS_DISCOVERY_PROBABILITY", ZrSettings::TYPE_FLOAT, 1, 0.1, nullptr},
    {"ZR_PLAYER_TRAIT_WARM_HEARTED", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_SEDUCER", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_APPRECIATIVE", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DOMINANT", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_FRIENDLY", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_OUTGOING", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_SOPHISTICATED", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_FITNESS_BUFF", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_MISER", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_FIDGETY", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_FOCUSED", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_TEETOTAL", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_COLD_HEARTED", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_SHY", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_UNGRATEFUL", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_RESERVED", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_UNFRIENDLY", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_QUIET", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_GOURMET", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_GREEDY", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_MONEY_BURNER", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_CON_MAN", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_WINE_STEWARD", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_BOOZER", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_VICES_TOTAL", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_WARM_HEARTED", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_SEDUCER", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_APPRECIATIVE", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_DOMINANT", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_FRIENDLY", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_OUTGOING", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_SOPHISTICATED", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_FITNESS_BUFF", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_MISER", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_FIDGETY", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_FOCUSED", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_TEETOTAL", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_COLD_HEARTED", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_SHY", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_UNGRATEFUL", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_RESERVED", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_UNFRIENDLY", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_QUIET", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_GOURMET", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_GREEDY", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_MONEY_BURNER", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_CON_MAN", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_WINE_STEWARD", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_BOOZER", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_VICES_TOTAL", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_DESC_UNDISCOVERED", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_PLAYER_TRAIT_BACK_COMPATIBILITY_ALERT", ZrSettings::TYPE_UCS2, 8, 0.0, u""},
    {"ZR_GAME_TRAITS_DEBUG_PLAYER_NAME", ZrSettings::TYPE_ASCII, 1, 0.0, u""},
    {"ZR_GAME_TRAITS_DEBUG_PLAYER_TRAIT_ONE", ZrSettings::TYPE_UINT, 1, 0.0, nullptr},
    {"ZR_GAME_TRAITS_DEBUG_PLAYER_TRAIT_TWO", ZrSettings::TYPE_UINT, 1, 0.0, nullptr},
    {"ZR_GAME_TRAITS_DEBUG_PLAYER_TRAIT_THREE", ZrSettings::TYPE_UINT, 1, 0.0, nullptr},
    {"ZR_ACTIVITYMOODDIRECTOR_UPDATE_SECONDS", ZrSettings::TYPE_UINT, 1, 400.0, nullptr},
    {"ZR_ACTIVITYMOODDIRECTOR_INCREASE_PER_HOUR", ZrSettings::TYPE_FLOAT, 1, 0.25, nullptr},
    {"ZR_ACTIVITYMOODDIRECTOR_SHOW_ICON_STEP", ZrSettings::TYPE_FLOAT, 1, 0.025, nullptr},
    {"ZR_SIMULATION_COMPONENT_TRANSFER_MARKET_SCRIPT", ZrSettings::TYPE_UCS2, 1, 0.0,
     u".\\Scripts\\TransferMarket\\PlayerAging.lua"},
    {"ZR_GAME_PHASECONTROLLER_TRANSFERMARKET_DONE", ZrSettings::TYPE_UCS2, 1, 0.0, u"TransferMarketDone"},
    {"ZR_SIMULATION_DISABLE_SIMULATION_OF_NON_USER_MATCHES", ZrSettings::TYPE_BOOL, 1, 0.0, nullptr},
    {"ZR_SIMULATION_DISABLE_TANSFER_MARKET", ZrSettings::TYPE_BOOL, 1, 0.0, nullptr},
    {"ZR_SIMULATION_DISABLE_FIRST_TANSFER_MARKET", ZrSettings::TYPE_BOOL, 1, 1.0, nullptr},
    {"ZR_SIMULATION_STARTING_FIXTURE", ZrSettings::TYPE_INT, 1, 1.0, nullptr},
    {"ZR_GAME_CHALLENGE_DEFINITION_ARGUMENTS_SEPARATOR", ZrSettings::TYPE_UINT, 1, 59.0, nullptr},
    {"ZR_GUI_MI_ACTIVITY_FILTER_ROLE_GOALKEEPERS", ZrSettings::TYPE_UINT, 1, 49.0, nullptr},
    {"ZR_GUI_MI_ACTIVITY_FILTER_ROLE_DEFENDERS", ZrSettings::TYPE_UINT, 1, 50.0, nullptr},
    {"ZR_GUI_MI_ACTIVITY_FILTER_ROLE_MIDFIELDERS", ZrSettings::TYPE_UINT, 1, 51.0, nullptr},
    {"ZR_GUI_MI_ACTIVITY_FILTER_ROLE_ATTACKERS", ZrSettings::TYPE_UINT, 1, 52.0, nullptr},
    {"ZR_GUI_MI_ACTIVITY_FILTER_TEAM_ALL", ZrSettings::TYPE_UINT, 1, 1.0, nullptr},
    {"ZR_GUI_MI_ACTIVITY_FILTER_TEAM_ELEVEN", ZrSettings::TYPE_UINT, 1, 2.0, nullptr},
    {"ZR_GUI_MI_ACTIVITY_FILTER_TEAM_SUBSTITUTES", ZrSettings::TYPE_UINT, 1, 3.0, nullptr},
    {"ZR_GUI_MI_ACTIVITY_FILTER_TEAM_RESERVE", ZrSettings::TYPE_UINT, 1, 4.0, nullptr},
    {"ZR_GAME_BOOL_ENVIRONMENT_UPGRADE_DEACTIVATE_INTERFACE", ZrSettings::TYPE_BOOL, 1, 0.0, nullptr},
    {"ZR_GAME_DEBUG_UPGRADE_BRANCH", ZrSettings::TYPE_UCS2, 1, 0.0, u"GOALS_UPGRADE_BRANCH"},
    {"ZR_GAME_FLOAT_ENVIRONMENT_UPGRADE_TOTAL_TARGET_INTERPOLATION_TIME", ZrSettings::TYPE_FLOAT, 1, 10.0, nullptr},
    {"ZR_FLOAT_WAIT_PERFORM_UPGRADE_TIME", ZrSettings::TYPE_FLOAT, 1, 10.0, nullptr},
    {"ZR_GAME_FLOAT_TOAST_INTERPOLATION_TIME", ZrSettings::TYPE_FLOAT, 1, 4.0, nullptr},
    {"ZR_FLOAT_WAIT_STARTUP_UPGRADE_TIME", ZrSettings::TYPE_FLOAT, 1, 1.0, nullptr},
};

const char* const EVENTS[] = {
    "ZR_GAME_AGENT_PLACE_CHANGED",
    "ZR_GAME_ALL_TRAINING_EXERCISES_DELETED_AND_UNASSIGNED",
    "ZR_GAME_BUILDING_ACTIVITY_AVAILABLE",
    "ZR_GAME_BUILDING_STATE_CHANGED_EVENT",
    "ZR_GAME_BUILDING_SWITCH_ACTIVITY",
    "ZR_GAME_CLEAR_SKIP_PHASE_BUTTON_STATE",
    "ZR_GAME_CLEAR_TRAINING_TIPS_INTERFACE",
    "ZR_GAME_CLOSE_BUILDING_REQUEST",
    "ZR_GAME_CURSOR_NUMBER_REMOVAL",
    "ZR_GAME_CURSOR_NUMBER_REQUEST",
    "ZR_GAME_CURSOR_LEFT_CONTEXT_SET",
    "ZR_GAME_CURSOR_RIGHT_CONTEXT_SET",
    "ZR_GAME_CURSOR_CONTEXT_REMOVAL",
    "ZR_GAME_DRAG_AND_DROP_ENTITIES_DROPPED",
    "ZR_GAME_DRAG_AND_DROP_ENTITIES_SELECTED",
    "ZR_GAME_DRAG_AND_DROP_ENTITY_SELECTED",
    "ZR_GAME_END_OF_MATCH",
    "ZR_GAME_END_OF_MATCH_DAY",
    "ZR_GAME_END_OF_PLAYGROUND_DAY",
    "ZR_GAME_START_OF_NEW_SEASON",
    "ZR_GAME_ENTITY_LOADED",
    "ZR_GAME_ENVIRONMENT_OBJECT_INITIALISED",
    "ZR_GAME_ENVIRONMENT_OBJECT_UPGRADED",
    "ZR_GAME_GAMEDIRECTOR_INTIALISED",
    "ZR_GAME_HIGHLIGHT_EFFECT_REMOVAL",
    "ZR_GAME_HIGHLIGHT_EFFECT_REQUEST",
    "ZR_GAME_MATCH_DISPLAY_REPORT",
    "ZR_GAME_MATCH_FADE_IN",
    "ZR_GAME_MATCH_FADE_OUT",
    "ZR_GAME_MATCH_TRANSITION",
    "ZR_GAME_MATCH_FULLTIME",
    "ZR_GAME_MATCH_HALFTIME",
    "ZR_GAME_MATCH_OPTIONS_SWITCH",
    "ZR_GAME_MATCH_SKIP",
    "ZR_GAME_MATCH_STARTUP_TACTICAL_EDITOR",
    "ZR_GAME_TACTICAL_CHANGES_CONFIRMED",
    "ZR_GAME_OPEN_BUILDING_REQUEST",
    "ZR_GAME_RIGHT_CLICK_ON_WORLD_ICON",
    "ZR_GAME_PERSON_ASSIGNED_TO_EXERCISE",
    "ZR_GAME_PERSON_DROPPED_ON_EMPTY_POSITION",
    "ZR_GAME_PERSON_ENDED_EXERCISE",
    "ZR_GAME_PERSON_SELECTED_FOR_DRAGGING",
    "ZR_GAME_PERSON_STARTED_EXERCISE",
    "ZR_GAME_PERSON_UNASSIGNED_FROM_EXERCISE",
    "ZR_GAME_PLAYGROUND_SKIP",
    "ZR_GAME_PHASE_SKIP",
    "ZR_GAME_PHASE_SKIP_FADEIN_COMPLETED",
    "ZR_GAME_PHASE_SKIP_FADEOUT_COMPLETED",
    "ZR_GAME_PLAYERS_LOADED",
    "ZR_GAME_POST_PHASE_SKIP",
    "ZR_GAME_REMOVE_COLLISION_ON_NAVMESH",
    "ZR_GAME_REQUEST_COLLISION_ON_NAVMESH",
    "ZR_GAME_REQUEST_DIALOGUE_END",
    "ZR_GAME_REQUEST_DIALOGUE_START",
    "ZR_GAME_RETURN_TO_MAIN_MENU",
    "ZR_GAME_SELECTION_AREA_EFFECT_REQUEST",
    "ZR_GAME_SHOW_TUTORIALTIP",
    "ZR_GAME_SINGLE_PLAYER_LOADED",
    "ZR_GAME_STADIUM_LOCKERS_REQUEST_TEAM_DIALOGUE_END",
    "ZR_GAME_STADIUM_LOCKERS_REQUEST_TEAM_DIALOGUE_START",
    "ZR_GAME_START_OF_MATCH_DAY",
    "ZR_GAME_START_OF_PLAYGROUND_DAY",
    "ZR_GAME_TOAST_APPEARED",
    "ZR_GAME_TRAINING_EXERCISE_CREATED",
    "ZR_GAME_TRAINING_EXERCISE_DELETED",
    "ZR_GAME_TRAINING_EXERCISE_AVAILABLE",
    "ZR_GAME_UPDATE_TRAINING_TIPS_INTERFACE",
    "ZR_GAME_SCREEN_FADEIN_COMPLETED",
    "ZR_GAME_SCREEN_FADEOUT_COMPLETED",
    "ZR_GAME_MATCH_PLAYER_POSITIONS_RELOADED",
    "ZR_GAME_MATCH_REPLAY_START",
    "ZR_GAME_MATCH_REPLAY_STOP",
    "ZR_GAME_MATCH_USER_COMMAND_ON",
    "ZR_GAME_MATCH_USER_COMMAND_OFF",
    "ZR_GAME_WORLD_ICONS_REBUILD_COMPLETED",
    "ZR_GAME_CHALLENGE_AWARDED",
    "ZR_GAME_PRESENTATION_PREV_PLAYER",
    "ZR_GAME_PRESENTATION_NEXT_PLAYER",
    "ZR_GAME_PRESENTATION_SLIDE_SHOW",
    "ZR_GAME_PRESENTATION_START",
    "ZR_GAME_PRESENTATION_EXIT",
    "ZR_GAME_MATCH_RESULT_SHOWN",
    "ZR_GAME_WIN_EUROPEAN_CUP",
    "ZR_GAME_PRESENTATION_VOICEOVER",
    "ZR_GAME_MATCH_SHOOTOUT",
    "ZR_GAME_RETURN_MAINMENU",
    "ZR_GAME_LAUNCH_MATCHSCREEN",
    "ZR_GAME_CONTINUE_GAME",
    "ZR_GAME_LAUNCH_NEW_PLAYERS_PRESENTATION",
    "ZR_GAME_LAUNCH_NEWGAME",
    "ZR_GAME_EVENT_PLAYERS_SELECTION_CHANGE",
    "ZR_LOCKERS_SCENE_COMPLETE",
};


class ClubEventsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSystem({});
        m_bOwnEvents = ZrEventsManager::Instance() == nullptr;
        ZrEventsManager::Create();
    }
    void TearDown() override
    {
        if (m_bOwnEvents)
            ZrEventsManager::Destroy();
    }
    static void Record(void* object, const ZrEventMessage& message)
    {
        static_cast<std::vector<std::string>*>(object)->push_back(message.GetEventId()->GetLabel());
    }

    bool m_bOwnEvents = false;
};
} // namespace

TEST(ClubSettingsTest, EveryKeyIsRegisteredOnceWithItsTypeCategoryAndDefault)
{
    ZrTestCheckSettingsTable(WORLD);
    ZrTestCheckSettingsTable(MANAGERS);
    EXPECT_TRUE(g_bSimulationDisableFirstTansferMarket);
    EXPECT_EQ(g_iSimulationStartingFixture, 1);
    EXPECT_TRUE(std::u16string(g_kAudioTutorialtipSoundProject.CStr()) == u"btv-tutorial");
}

TEST(ClubSettingsTest, ASettingsFileChangesOnlyTheKeyItNames)
{
    ZrTestStartSystem({});
    ZrMemoryXmlFiles files;
    files.Set(u"goal.xml", "<config><parameters>"
                           "<symbol name=\"ZR_GUI_GOAL_TIME_FORMAT\" type=\"ucs2\">%1+%2 min</symbol>"
                           "</parameters></config>");
    const ZrConstString16 before = g_kGuiGoalTimeFormat;
    EXPECT_TRUE(std::u16string(before.CStr(), before.Length()) == u"%1'%2");
    EXPECT_TRUE(std::u16string(ZrString16(before).Arg(90u).Arg(3u).CStr()) == u"90'3");

    ASSERT_TRUE(ZrSettingsLoader::Load(ZrPath(u"goal.xml"), ZrSettings::RIGHTS_LANGUAGE));
    ZrStringBase16 after;
    ASSERT_TRUE(ZrSettings::GetValue64("ZR_GUI_GOAL_TIME_FORMAT", ZrSettings::RIGHTS_LANGUAGE, &after));
    EXPECT_TRUE(std::u16string(ZrString16(after).Arg(45u).Arg(2u).CStr()) == u"45+2 min");
    // The neighbours keep their defaults.
    ZrTestCheckSettingsTable(WORLD, "ZR_GUI_GOAL_TIME_FORMAT");
    ZrSettings::SetString16Value("ZR_GUI_GOAL_TIME_FORMAT", ZrSettings::RIGHTS_LANGUAGE, before);
}

TEST(ClubIdsTest, LabelsTextsTriggerNamesAndTaskStatesKeepTheirTexts)
{
    const ZrTestLabelRow labels[] = {
        {&g_kLabelFar, "far"},
        {&g_kLabelCameraBigPitchBounds, "CameraBigPitchBounds"},
        {&g_kLabelPostDataAttachment, "PostDataAttachment"},
        {&g_kLabelPersonConext, "PersonConext"},
        {&g_kLabelDiagnost, "DIAGNOST"},
        {&g_kLabelDiagnostill, "DIAGNOSTILL"},
        {&g_kLabelPhysioexercise, "PHYSIOEXERCISE"},
        {&g_kLabelPhysioexerciselegprepare, "PHYSIOEXERCISELEGPREPARE"},
        {&g_kLabelPhysiomassage, "PHYSIOMASSAGE"},
        {&g_kLabelPhysiomassagewithplayerlying, "PHYSIOMASSAGEWITHPLAYERLYING"},
        {&g_kLabelSitonphysiobed, "SITONPHYSIOBED"},
        {&g_kLabelIll, "ill"},
        {&g_kLabelArm, "arm"},
        {&g_kLabelLeg, "leg"},
        {&g_kLabelHead, "head"},
        {&g_kLabelBack, "back"},
        {&g_kLabelLeg1, "leg_1"},
        {&g_kLabelLeg2, "leg_2"},
        {&g_kLabelBack1, "back_1"},
        {&g_kLabelBack2, "back_2"},
        {&g_kLabelCallplayer, "CALLPLAYER"},
        {&g_kLabelCalmdownplayer, "CALMDOWNPLAYER"},
        {&g_kLabelStopplayer, "STOPPLAYER"},
        {&g_kLabelDivideplayer, "DIVIDEPLAYER"},
        {&g_kLabelPositiveanswer, "POSITIVEANSWER"},
        {&g_kLabelNegativeanswer, "NEGATIVEANSWER"},
    };
    const ZrTestText8Row texts8[] = {
        {&g_kText8Engine, "engine"},
    };
    const ZrTestText16Row texts16[] = {
        {&g_kText16TutorialTip, u"TutorialTip"},
        {&g_kText16WorldIconId, u"WorldIconId"},
        {&g_kText16Text, u"Text"},
        {&g_kText16TexturePath, u"TexturePath"},
        {&g_kText16VideoPath, u"VideoPath"},
        {&g_kText16VideoLooped, u"VideoLooped"},
        {&g_kText16Event, u"Event"},
        {&g_kText16Day, u"Day"},
        {&g_kText16MatchDay, u"MatchDay"},
        {&g_kText16EntityToGoToOnCloseLabel, u"EntityToGoToOnCloseLabel"},
        {&g_kText16InterfaceToOpenOnClose, u"InterfaceToOpenOnClose"},
        {&g_kText16ObjectToGoToOnClose, u"ObjectToGoToOnClose"},
        {&g_kText16Hour, u"Hour"},
        {&g_kText16Minute, u"Minute"},
        {&g_kText16Topic, u"Topic"},
        {&g_kText16Description, u"Description"},
        {&g_kText16Page, u"Page"},
        {&g_kText16Sound, u"Sound"},
        {&g_kText16Label, u"Label"},
        {&g_kText16Entity, u"Entity"},
        {&g_kText16Director, u"Director"},
        {&g_kText16Component, u"Component"},
        {&g_kText16Manager, u"Manager"},
        {&g_kText16ScheduledEventList, u"ScheduledEventList"},
        {&g_kText16ScheduledEventListName, u"ScheduledEventListName"},
        {&g_kText16Startup, u"Startup"},
        {&g_kText16DailyCheck, u"DailyCheck"},
        {&g_kText16GeneratedEvents, u"GeneratedEvents"},
        {&g_kText16ScheduledEvent, u"ScheduledEvent"},
        {&g_kText16GeneratedEvent, u"GeneratedEvent"},
        {&g_kText16ScheduledEventName, u"ScheduledEventName"},
        {&g_kText16CalendarVisible, u"CalendarVisible"},
        {&g_kText16ScheduledEventType, u"ScheduledEventType"},
        {&g_kText16ScheduledEventUserFriendlyName, u"ScheduledEventUserFriendlyName"},
        {&g_kText16EventGroup, u"EventGroup"},
        {&g_kText16SingleEvent, u"SingleEvent"},
        {&g_kText16TargetType, u"TargetType"},
        {&g_kText16TargetName, u"TargetName"},
        {&g_kText16TargetGroup, u"TargetGroup"},
        {&g_kText16ScriptName, u"ScriptName"},
        {&g_kText16ScriptFunction, u"ScriptFunction"},
        {&g_kText16TriggerDate, u"TriggerDate"},
        {&g_kText16TriggerDateDifference, u"TriggerDateDifference"},
        {&g_kText16Year, u"Year"},
        {&g_kText16Month, u"Month"},
        {&g_kText16CalenderDate, u"CalenderDate"},
        {&g_kText16Second, u"Second"},
        {&g_kText16Asterisk, u"*"},
        {&g_kText16TriggerLifeTime, u"TriggerLifeTime"},
        {&g_kText16AdditionalAllowedTime, u"AdditionalAllowedTime"},
        {&g_kText16RetryTimeDelay, u"RetryTimeDelay"},
        {&g_kText16ModifierOnActivate, u"ModifierOnActivate"},
        {&g_kText16Category, u"Category"},
        {&g_kText16MoodCategory, u"MoodCategory"},
        {&g_kText16ViceCategory, u"ViceCategory"},
        {&g_kText16MinSecondsToActivityEnd, u"MinSecondsToActivityEnd"},
        {&g_kText16Activity, u"Activity"},
        {&g_kText16Type, u"Type"},
        {&g_kText16EventTendencyMin, u"EventTendencyMin"},
        {&g_kText16EventTendencyMax, u"EventTendencyMax"},
        {&g_kText16Priority, u"Priority"},
        {&g_kText16EventGoodness, u"EventGoodness"},
        {&g_kText16TriggerProbabilityThreshold, u"TriggerProbabilityThreshold"},
        {&g_kText16Good, u"Good"},
        {&g_kText16Bad, u"Bad"},
        {&g_kText16EventModifiers, u"EventModifiers"},
        {&g_kText16CategoryModifiers, u"CategoryModifiers"},
        {&g_kText16TriggerCategory, u"TriggerCategory"},
        {&g_kText16ViceMin, u"ViceMin"},
        {&g_kText16ViceMax, u"ViceMax"},
        {&g_kText16Vice, u"Vice"},
        {&g_kText16Id, u"Id"},
        {&g_kText16Name, u"Name"},
        {&g_kText16Icon, u"Icon"},
        {&g_kText16BlockFastForward, u"BlockFastForward"},
        {&g_kText16Value, u"value"},
        {&g_kText16Function, u"Function"},
        {&g_kText16PlayerJustBought, u"PlayerJustBought"},
        {&g_kText16AirDensity, u"air_density"},
        {&g_kText16AirFriction, u"air_friction"},
        {&g_kText16Coefficient, u"coefficient"},
        {&g_kText16Enabled, u"enabled"},
        {&g_kText16DragCoefficient, u"drag_coefficient"},
        {&g_kText16RollFriction, u"roll_friction"},
    };
    const ZrTestTriggerRow triggers[] = {
        {&g_kTriggerEnvironmentUpgradeManagerTriggerLevelUp, "ENVIRONMENT_UPGRADE_MANAGER_TRIGGER_LEVEL_UP"},
        {&g_kTriggerEnvironmentUpgradeManagerTriggerUpgradeLevelUp,
         "ENVIRONMENT_UPGRADE_MANAGER_TRIGGER_UPGRADE_LEVEL_UP"},
    };
    const ZrTestTaskRow tasks[] = {
        {TASK_STATES_PHYSIO_DOC_AI,
         std::size(TASK_STATES_PHYSIO_DOC_AI),
         {"diagnosting a ill", "diagnosting arm injury", "diagnosting leg injury", "diagnosting head injury",
          "diagnosting back injury", "helping in physio leg exercise", "helping in physio arm exercise",
          "helping in physio leg exercise", "helping in physio arm exercise", "massaging arm", "massaging leg1",
          "massaging leg2", "massaging back1", "massaging back2"}},
        {TASK_STATES_FORTH_OFF_TASK,
         std::size(TASK_STATES_FORTH_OFF_TASK),
         {"default task", "sub required", "show board", "drop board", "show minutes"}},
    };
    ZrTestCheckIds(labels, texts8, texts16, triggers, tasks);
    // The scheduled events' wildcard is one character, not an empty text.
    EXPECT_EQ(g_kText16Asterisk.Length(), 1u);
    // Declared by both the career and the club-life code: one label each.
    EXPECT_EQ(g_kLabelCollidable.m_uValue, ZrTestNameHash("Collidable"));
    EXPECT_EQ(g_kLabelGroundHeight.m_uValue, ZrTestNameHash("GroundHeight"));
}

TEST_F(ClubEventsTest, TheGameEventsRegisterOnceInTableOrder)
{
    u32 first = ZrEventId::GetCount();
    for (u32 i = 0; i < ZrEventId::GetCount(); ++i)
        if (std::strcmp(ZrEventId::GetAt(i)->GetLabel(), EVENTS[0]) == 0) {
            first = i;
            break;
        }
    ASSERT_LT(first + std::size(EVENTS), ZrEventId::GetCount() + 1);
    for (u32 i = 0; i < std::size(EVENTS); ++i)
        EXPECT_STREQ(ZrEventId::GetAt(first + i)->GetLabel(), EVENTS[i]);
    for (const char* key : EVENTS) {
        u32 records = 0;
        for (u32 i = 0; i < ZrEventId::GetCount(); ++i)
            records += std::strcmp(ZrEventId::GetAt(i)->GetLabel(), key) == 0;
        EXPECT_EQ(records, 1u) << key;
    }
    // The four day events kept their objects.
    EXPECT_EQ(ZrEventsManager::Instance()->GetEventIdByLabel("ZR_GAME_END_OF_MATCH_DAY"), &g_kEventGameEndOfMatchDay);
}

TEST_F(ClubEventsTest, AScriptLookupGivesTheObjectSubscribersUse)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    EXPECT_EQ(events->GetEventIdByLabel("ZR_GAME_SHOW_TUTORIALTIP"), &g_kEventGameShowTutorialtip);
    std::vector<std::string> seen;
    events->Subscribe(&g_kEventGameShowTutorialtip, ZrEventDelegate{&seen, &Record});
    events->ApplyPendingSubscriptions();
    events->PostMessage(ZrEventMessage(events->GetEventIdByLabel("ZR_GAME_SHOW_TUTORIALTIP"), nullptr));
    // Nobody listens to this one: it is dropped at dispatch.
    events->PostMessage(ZrEventMessage(&g_kEventGameAgentPlaceChanged, nullptr));
    events->DispatchQueuedMessages();
    EXPECT_EQ(seen, std::vector<std::string>{"ZR_GAME_SHOW_TUTORIALTIP"});
    EXPECT_EQ(events->GetQueuedCount(), 0u);
    events->Unsubscribe(&g_kEventGameShowTutorialtip, ZrEventDelegate{&seen, &Record});
    events->ApplyPendingSubscriptions();
}
