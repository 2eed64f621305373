// ZrClubWorldSettings: the club-life settings of the club world, the match presentation and the cameras.
// Keys that no class reads stay registered: scripts and settings files may set them.
#include "club/settings/ZrClubWorldSettings.h"

//-----------------------------------------------------------------------------
// Priorities of entities in activities
//-----------------------------------------------------------------------------
ZR_SETTING_UINT(g_uPriorityVehicle, "ZR_PRIORITY_VEHICLE", ZrSettings::CATEGORY_TUNABLE, 100u);
ZR_SETTING_UINT(g_uPriorityBallFree, "ZR_PRIORITY_BALL_FREE", ZrSettings::CATEGORY_TUNABLE, 500u);
ZR_SETTING_UINT(g_uPriorityPlayerHelper, "ZR_PRIORITY_PLAYER_HELPER", ZrSettings::CATEGORY_TUNABLE, 750u);
ZR_SETTING_UINT(g_uPriorityPlayer, "ZR_PRIORITY_PLAYER", ZrSettings::CATEGORY_TUNABLE, 1000u);
ZR_SETTING_UINT(g_uPriorityBallControlled, "ZR_PRIORITY_BALL_CONTROLLED", ZrSettings::CATEGORY_TUNABLE, 1500u);
ZR_SETTING_UINT(g_uPriorityBallTarget, "ZR_PRIORITY_BALL_TARGET", ZrSettings::CATEGORY_TUNABLE, 2000u);
ZR_SETTING_UINT(g_uPriorityCharacter, "ZR_PRIORITY_CHARACTER", ZrSettings::CATEGORY_TUNABLE, 2000u);
ZR_SETTING_UINT(g_uPriorityObject, "ZR_PRIORITY_OBJECT", ZrSettings::CATEGORY_TUNABLE, 3000u);
//-----------------------------------------------------------------------------
// Match sounds
//-----------------------------------------------------------------------------
ZR_SETTING_ASCII(g_kGameMatchSoundPlayer, "ZR_GAME_MATCH_SOUND_PLAYER", ZrSettings::CATEGORY_TUNABLE, "LEVEL_MATCH");
ZR_SETTING_ASCII(g_kGameMatchTrainingSoundPlayer, "ZR_GAME_MATCH_TRAINING_SOUND_PLAYER",
    ZrSettings::CATEGORY_TUNABLE, "LEVEL_TRAINING");
//-----------------------------------------------------------------------------
// Observer camera of the interfaces
//-----------------------------------------------------------------------------
ZR_SETTING_BOOL(g_bBoolInterfaceObserverCameraControllerIsPositionVibrationActive,
    "ZR_BOOL_INTERFACE_OBSERVER_CAMERA_CONTROLLER_IS_POSITION_VIBRATION_ACTIVE",
    ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_BOOL(g_bBoolInterfaceObserverCameraControllerIsCursorTiltActive,
    "ZR_BOOL_INTERFACE_OBSERVER_CAMERA_CONTROLLER_IS_CURSOR_TILT_ACTIVE",
    ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_BOOL(g_bBoolInterfaceObserverCameraControllerIsTiltVibrationActive,
    "ZR_BOOL_INTERFACE_OBSERVER_CAMERA_CONTROLLER_IS_TILT_VIBRATION_ACTIVE",
    ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_FLOAT(g_fFloatInterfaceObserverCameraControllerInterpolationSpeedFactor,
    "ZR_FLOAT_INTERFACE_OBSERVER_CAMERA_CONTROLLER_INTERPOLATION_SPEED_FACTOR",
    ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fFloatInterfaceObserverCameraControllerDistanceFactor,
    "ZR_FLOAT_INTERFACE_OBSERVER_CAMERA_CONTROLLER_DISTANCE_FACTOR",
    ZrSettings::CATEGORY_TUNABLE, 0.006f);
ZR_SETTING_FLOAT(g_fFloatInterfaceObserverCameraControllerCursorPullDeadzone,
    "ZR_FLOAT_INTERFACE_OBSERVER_CAMERA_CONTROLLER_CURSOR_PULL_DEADZONE",
    ZrSettings::CATEGORY_TUNABLE, 0.03f);
ZR_SETTING_FLOAT(g_fFloatInterfaceObserverCameraControllerMaxCursorPullDistance,
    "ZR_FLOAT_INTERFACE_OBSERVER_CAMERA_CONTROLLER_MAX_CURSOR_PULL_DISTANCE",
    ZrSettings::CATEGORY_TUNABLE, 0.018f);
ZR_SETTING_FLOAT(g_fFloatInterfaceObserverCameraControllerDefaultMinReactionTime,
    "ZR_FLOAT_INTERFACE_OBSERVER_CAMERA_CONTROLLER_DEFAULT_MIN_REACTION_TIME",
    ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fFloatInterfaceObserverCameraControllerDefaultMaxReactionTime,
    "ZR_FLOAT_INTERFACE_OBSERVER_CAMERA_CONTROLLER_DEFAULT_MAX_REACTION_TIME",
    ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fFloatInterfaceObserverCameraControllerMinXTilt,
    "ZR_FLOAT_INTERFACE_OBSERVER_CAMERA_CONTROLLER_MIN_X_TILT",
    ZrSettings::CATEGORY_TUNABLE, 2.5f);
ZR_SETTING_FLOAT(g_fFloatInterfaceObserverCameraControllerMinZTilt,
    "ZR_FLOAT_INTERFACE_OBSERVER_CAMERA_CONTROLLER_MIN_Z_TILT",
    ZrSettings::CATEGORY_TUNABLE, 0.01f);
ZR_SETTING_FLOAT(g_fFloatInterfaceObserverCameraControllerMaxZTilt,
    "ZR_FLOAT_INTERFACE_OBSERVER_CAMERA_CONTROLLER_MAX_Z_TILT",
    ZrSettings::CATEGORY_TUNABLE, 0.01f);
ZR_SETTING_FLOAT(g_fFloatInterfaceObserverCameraControllerMinVibrationDistance,
    "ZR_FLOAT_INTERFACE_OBSERVER_CAMERA_CONTROLLER_MIN_VIBRATION_DISTANCE",
    ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fFloatInterfaceObserverCameraControllerMaxVibrationDistance,
    "ZR_FLOAT_INTERFACE_OBSERVER_CAMERA_CONTROLLER_MAX_VIBRATION_DISTANCE",
    ZrSettings::CATEGORY_TUNABLE, 2.0f);
//-----------------------------------------------------------------------------
// Match officials: match time, restarts and injury time
//-----------------------------------------------------------------------------
ZR_SETTING_FLOAT(g_fMatch90minuteFactor, "ZR_MATCH_90MINUTE_FACTOR", ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_FLOAT(g_fMatchEnergyUpdateFrequency, "ZR_MATCH_ENERGY_UPDATE_FREQUENCY", ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fGameMatchDelayEndMatchPeriodTime, "ZR_GAME_MATCH_DELAY_END_MATCH_PERIOD_TIME",
    ZrSettings::CATEGORY_TUNABLE, 1.0f);
// Match-clock seconds past the added time after which the whistle no longer waits for the ball to leave an attack.
ZR_SETTING_FLOAT(g_fMatchPeriodEndWaitMaxSeconds, "ZR_MATCH_PERIOD_END_WAIT_MAX_SECONDS",
    ZrSettings::CATEGORY_TUNABLE, 60.0f);
ZR_SETTING_FLOAT(g_fGameMatchDelayEndPeriodTime, "ZR_GAME_MATCH_DELAY_END_PERIOD_TIME",
    ZrSettings::CATEGORY_TUNABLE, 3.0f);
ZR_SETTING_FLOAT(g_fGameMatchDelayMatchReportTime, "ZR_GAME_MATCH_DELAY_MATCH_REPORT_TIME",
    ZrSettings::CATEGORY_TUNABLE, 1.666f);
ZR_SETTING_FLOAT(g_fGameMatchDelayShootoutInterfaceTime, "ZR_GAME_MATCH_DELAY_SHOOTOUT_INTERFACE_TIME",
    ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fGameMatchDelayEndMatchPenaltiesTime, "ZR_GAME_MATCH_DELAY_END_MATCH_PENALTIES_TIME",
    ZrSettings::CATEGORY_TUNABLE, 0.166f);
ZR_SETTING_FLOAT(g_fGameMatchOutofplayCornerTime, "ZR_GAME_MATCH_OUTOFPLAY_CORNER_TIME",
    ZrSettings::CATEGORY_TUNABLE, 0.666f);
ZR_SETTING_FLOAT(g_fGameMatchOutofplayGoalTime, "ZR_GAME_MATCH_OUTOFPLAY_GOAL_TIME",
    ZrSettings::CATEGORY_TUNABLE, 2.75f);
ZR_SETTING_FLOAT(g_fGameMatchOutofplayGoalkickTime, "ZR_GAME_MATCH_OUTOFPLAY_GOALKICK_TIME",
    ZrSettings::CATEGORY_TUNABLE, 1.333f);
ZR_SETTING_FLOAT(g_fGameMatchOutofplayThrowinTime, "ZR_GAME_MATCH_OUTOFPLAY_THROWIN_TIME",
    ZrSettings::CATEGORY_TUNABLE, 1.333f);
ZR_SETTING_FLOAT(g_fGameMatchOutofplayFoulTime, "ZR_GAME_MATCH_OUTOFPLAY_FOUL_TIME",
    ZrSettings::CATEGORY_TUNABLE, 1.333f);
ZR_SETTING_FLOAT(g_fGameMatchOutofplayOffsideTime, "ZR_GAME_MATCH_OUTOFPLAY_OFFSIDE_TIME",
    ZrSettings::CATEGORY_TUNABLE, 1.333f);
ZR_SETTING_FLOAT(g_fGameMatchOutofplayPenaltyTime, "ZR_GAME_MATCH_OUTOFPLAY_PENALTY_TIME",
    ZrSettings::CATEGORY_TUNABLE, 4.4f);
ZR_SETTING_FLOAT(g_fGameMatchOutofplayMakesubTime, "ZR_GAME_MATCH_OUTOFPLAY_MAKESUB_TIME",
    ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fGameMatchOutofplayRestartTime, "ZR_GAME_MATCH_OUTOFPLAY_RESTART_TIME",
    ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fGameMatchOutofplayRestartShootoutTime, "ZR_GAME_MATCH_OUTOFPLAY_RESTART_SHOOTOUT_TIME",
    ZrSettings::CATEGORY_TUNABLE, 4.0f);
ZR_SETTING_FLOAT(g_fMatchinjurytimeFirsthalfMaxseconds, "ZR_MATCHINJURYTIME_FIRSTHALF_MAXSECONDS",
    ZrSettings::CATEGORY_TUNABLE, 120.0f);
ZR_SETTING_FLOAT(g_fMatchinjurytimeSecondhalfMinseconds, "ZR_MATCHINJURYTIME_SECONDHALF_MINSECONDS",
    ZrSettings::CATEGORY_TUNABLE, 120.0f);
ZR_SETTING_FLOAT(g_fMatchinjurytimeSecondhalfMaxseconds, "ZR_MATCHINJURYTIME_SECONDHALF_MAXSECONDS",
    ZrSettings::CATEGORY_TUNABLE, 360.0f);
ZR_SETTING_FLOAT(g_fMatchinjurytimeOvertimeMaxseconds, "ZR_MATCHINJURYTIME_OVERTIME_MAXSECONDS",
    ZrSettings::CATEGORY_TUNABLE, 120.0f);
ZR_SETTING_FLOAT(g_fMatchinjurytimeAddontimeGoal, "ZR_MATCHINJURYTIME_ADDONTIME_GOAL",
    ZrSettings::CATEGORY_TUNABLE, 40.0f);
ZR_SETTING_FLOAT(g_fMatchinjurytimeAddontimeFoul, "ZR_MATCHINJURYTIME_ADDONTIME_FOUL",
    ZrSettings::CATEGORY_TUNABLE, 20.0f);
ZR_SETTING_FLOAT(g_fMatchinjurytimeAddontimeCard, "ZR_MATCHINJURYTIME_ADDONTIME_CARD",
    ZrSettings::CATEGORY_TUNABLE, 40.0f);
ZR_SETTING_FLOAT(g_fMatchinjurytimeAddontimeSub, "ZR_MATCHINJURYTIME_ADDONTIME_SUB",
    ZrSettings::CATEGORY_TUNABLE, 40.0f);
ZR_SETTING_UINT(g_uMatchaddedtimeMinInjurytimeRange, "ZR_MATCHADDEDTIME_MIN_INJURYTIME_RANGE",
    ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uMatchaddedtimeInjurytime, "ZR_MATCHADDEDTIME_INJURYTIME", ZrSettings::CATEGORY_TUNABLE, 6u);
//-----------------------------------------------------------------------------
// Slow-motion camera
//-----------------------------------------------------------------------------
ZR_SETTING_FLOAT(g_fFloatSlowMotionModeCameraControllerDistanceFromFocalPoint,
    "ZR_FLOAT_SLOW_MOTION_MODE_CAMERA_CONTROLLER_DISTANCE_FROM_FOCAL_POINT",
    ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_FLOAT(g_fFloatSlowMotionModeCameraControllerXAngleFromFocalPoint,
    "ZR_FLOAT_SLOW_MOTION_MODE_CAMERA_CONTROLLER_X_ANGLE_FROM_FOCAL_POINT",
    ZrSettings::CATEGORY_TUNABLE, 45.0f);
ZR_SETTING_FLOAT(g_fFloatSlowMotionModeCameraControllerZAngleFromFocalPoint,
    "ZR_FLOAT_SLOW_MOTION_MODE_CAMERA_CONTROLLER_Z_ANGLE_FROM_FOCAL_POINT",
    ZrSettings::CATEGORY_TUNABLE, 190.0f);
ZR_SETTING_FLOAT(g_fFloatSlowMotionModeCameraControllerTotalPositionInterpolationTime,
    "ZR_FLOAT_SLOW_MOTION_MODE_CAMERA_CONTROLLER_TOTAL_POSITION_INTERPOLATION_TIME",
    ZrSettings::CATEGORY_TUNABLE, 4.0f);
ZR_SETTING_FLOAT(g_fFloatSlowMotionModeCameraControllerScrollBorderThresholdModifier,
    "ZR_FLOAT_SLOW_MOTION_MODE_CAMERA_CONTROLLER_SCROLL_BORDER_THRESHOLD_MODIFIER",
    ZrSettings::CATEGORY_TUNABLE, 0.015f);
ZR_SETTING_FLOAT(g_fFloatSlowMotionModeCameraControllerMaxCameraPositionVelocity,
    "ZR_FLOAT_SLOW_MOTION_MODE_CAMERA_CONTROLLER_MAX_CAMERA_POSITION_VELOCITY",
    ZrSettings::CATEGORY_TUNABLE, 1.5f);
ZR_SETTING_FLOAT(g_fFloatSlowMotionModeCameraControllerMaxCameraPositionVelocityOverAPlayer,
    "ZR_FLOAT_SLOW_MOTION_MODE_CAMERA_CONTROLLER_MAX_CAMERA_POSITION_VELOCITY_OVER_A_PLAYER",
    ZrSettings::CATEGORY_TUNABLE, 0.3f);
ZR_SETTING_FLOAT(g_fFloatSlowMotionModeCameraControllerCameraPositionVelocityDamping,
    "ZR_FLOAT_SLOW_MOTION_MODE_CAMERA_CONTROLLER_CAMERA_POSITION_VELOCITY_DAMPING",
    ZrSettings::CATEGORY_TUNABLE, 0.82f);
ZR_SETTING_FLOAT(g_fFloatSlowMotionModeCameraFovFactor, "ZR_FLOAT_SLOW_MOTION_MODE_CAMERA_FOV_FACTOR",
    ZrSettings::CATEGORY_TUNABLE, 0.43f);
//-----------------------------------------------------------------------------
// Vehicles
//-----------------------------------------------------------------------------
ZR_SETTING_FLOAT(g_fGameVehicleCruiseSpeed, "ZR_GAME_VEHICLE_CRUISE_SPEED", ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_FLOAT(g_fGameVehicleTurnspeed, "ZR_GAME_VEHICLE_TURNSPEED", ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(g_fGameVehicleCruiseSpeedBroken, "ZR_GAME_VEHICLE_CRUISE_SPEED_BROKEN",
    ZrSettings::CATEGORY_TUNABLE, 3.0f);
ZR_SETTING_FLOAT(g_fGameVehicleTurnspeedBroken, "ZR_GAME_VEHICLE_TURNSPEED_BROKEN", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fGameVehicleMaxSpeed, "ZR_GAME_VEHICLE_MAX_SPEED", ZrSettings::CATEGORY_TUNABLE, 40.0f);
ZR_SETTING_FLOAT(g_fGameVehicleAcceleration, "ZR_GAME_VEHICLE_ACCELERATION", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fGameVehicleDeceleration, "ZR_GAME_VEHICLE_DECELERATION", ZrSettings::CATEGORY_TUNABLE, 2.0f);
//-----------------------------------------------------------------------------
// Ground orbit cameras
//-----------------------------------------------------------------------------
ZR_SETTING_FLOAT(g_fGameGroundOrbitCameraGravityModifier, "ZR_GAME_GROUND_ORBIT_CAMERA_GRAVITY_MODIFIER",
    ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_FLOAT(g_fGroundOrbitCameraMarginsModeBorderThreshold, "ZR_GROUND_ORBIT_CAMERA_MARGINS_MODE_BORDER_THRESHOLD",
    ZrSettings::CATEGORY_TUNABLE, 0.15f);
ZR_SETTING_FLOAT(g_fGroundOrbitCameraMinZoomDistance, "ZR_GROUND_ORBIT_CAMERA_MIN_ZOOM_DISTANCE",
    ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fGroundOrbitCameraMinCameraHeight, "ZR_GROUND_ORBIT_CAMERA_MIN_CAMERA_HEIGHT",
    ZrSettings::CATEGORY_TUNABLE, 1.3f);
ZR_SETTING_FLOAT(g_fGroundOrbitCameraDefaultTotalTargetInterpolationTime,
    "ZR_GROUND_ORBIT_CAMERA_DEFAULT_TOTAL_TARGET_INTERPOLATION_TIME",
    ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fGroundOrbitCameraDefaultTotalInterpolationZoomDistance,
    "ZR_GROUND_ORBIT_CAMERA_DEFAULT_TOTAL_INTERPOLATION_ZOOM_DISTANCE",
    ZrSettings::CATEGORY_TUNABLE, 20.0f);
//-----------------------------------------------------------------------------
// Match result texts
//-----------------------------------------------------------------------------
ZR_SETTING_UCS2(g_kGuiOwnGoalShort, "ZR_GUI_OWN_GOAL_SHORT", ZrSettings::CATEGORY_LOCALISED, u"(o)");
ZR_SETTING_UCS2(g_kGuiPenaltyGoalShort, "ZR_GUI_PENALTY_GOAL_SHORT", ZrSettings::CATEGORY_LOCALISED, u"(P)");
ZR_SETTING_UCS2(g_kGuiGoalTimeFormat, "ZR_GUI_GOAL_TIME_FORMAT", ZrSettings::CATEGORY_LOCALISED, u"%1'%2");
ZR_SETTING_UCS2(g_kGuiPenaltyshootoutLetter, "ZR_GUI_PENALTYSHOOTOUT_LETTER", ZrSettings::CATEGORY_LOCALISED, u"P");
ZR_SETTING_UCS2(g_kGuiFirstlegLetter, "ZR_GUI_FIRSTLEG_LETTER", ZrSettings::CATEGORY_LOCALISED, u"O");
ZR_SETTING_UCS2(g_kGuiMatchResultFirstlegHint, "ZR_GUI_MATCH_RESULT_FIRSTLEG_HINT",
    ZrSettings::CATEGORY_LOCALISED, u"First leg result");
ZR_SETTING_UCS2(g_kGuiMatchResultPenaltyHint, "ZR_GUI_MATCH_RESULT_PENALTY_HINT",
    ZrSettings::CATEGORY_LOCALISED, u"Penalty shootout result");
ZR_SETTING_UCS2(g_kGuiMatchResultManofmatchFormat, "ZR_GUI_MATCH_RESULT_MANOFMATCH_FORMAT",
    ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_RGB(g_kGuiMatchResultManofmatchColor, "ZR_GUI_MATCH_RESULT_MANOFMATCH_COLOR",
    ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
//-----------------------------------------------------------------------------
// Ball
//-----------------------------------------------------------------------------
ZR_SETTING_FLOAT(g_fBallRadius, "ZR_BALL_RADIUS", ZrSettings::CATEGORY_TUNABLE, 0.126f);
ZR_SETTING_FLOAT(g_fBallEntityTrajSimTimeStep, "ZR_BALL_ENTITY_TRAJ_SIM_TIME_STEP",
    ZrSettings::CATEGORY_TUNABLE, 0.016666668f);
//-----------------------------------------------------------------------------
// Vehicle AI
//-----------------------------------------------------------------------------
ZR_SETTING_FLOAT(g_fVehicleaicomponentSlerprate, "VEHICLEAICOMPONENT_SLERPRATE", ZrSettings::CATEGORY_TUNABLE, 2.5f);
ZR_SETTING_FLOAT(g_fGameVehicleaicomponentLookaheadWalk, "ZR_GAME_VEHICLEAICOMPONENT_LOOKAHEAD_WALK",
    ZrSettings::CATEGORY_TUNABLE, 36.0f);
ZR_SETTING_FLOAT(g_fGameVehicleaicomponentLookbackWalk, "ZR_GAME_VEHICLEAICOMPONENT_LOOKBACK_WALK",
    ZrSettings::CATEGORY_TUNABLE, 36.0f);
ZR_SETTING_FLOAT(g_fGameVehicleaicomponentNumSecondsToWait, "ZR_GAME_VEHICLEAICOMPONENT_NUM_SECONDS_TO_WAIT",
    ZrSettings::CATEGORY_TUNABLE, 0.75f);
//-----------------------------------------------------------------------------
// Persons context
//-----------------------------------------------------------------------------
ZR_SETTING_FLOAT(g_fGameFloatPersonsContextInterpolationTime, "ZR_GAME_FLOAT_PERSONS_CONTEXT_INTERPOLATION_TIME",
    ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fGameFloatPersonsContextInterpolationZoomDistance,
    "ZR_GAME_FLOAT_PERSONS_CONTEXT_INTERPOLATION_ZOOM_DISTANCE",
    ZrSettings::CATEGORY_TUNABLE, 30.0f);
