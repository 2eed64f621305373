// ZrClubWorldSettings: the club-life settings of the club world, the match presentation and the cameras.
// Registered once, in table order, so that every reader, script and settings file reaches the same record.
#pragma once

#include "core/ZrColor.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"

//-----------------------------------------------------------------------------
// Priorities of entities in activities
//-----------------------------------------------------------------------------
extern u32 g_uPriorityVehicle;
extern u32 g_uPriorityBallFree;
extern u32 g_uPriorityPlayerHelper;
extern u32 g_uPriorityPlayer;
extern u32 g_uPriorityBallControlled;
extern u32 g_uPriorityBallTarget;
extern u32 g_uPriorityCharacter;
extern u32 g_uPriorityObject;
//-----------------------------------------------------------------------------
// Match sounds
//-----------------------------------------------------------------------------
extern ZrConstString8 g_kGameMatchSoundPlayer;
extern ZrConstString8 g_kGameMatchTrainingSoundPlayer;
//-----------------------------------------------------------------------------
// Observer camera of the interfaces
//-----------------------------------------------------------------------------
extern bool g_bBoolInterfaceObserverCameraControllerIsPositionVibrationActive;
extern bool g_bBoolInterfaceObserverCameraControllerIsCursorTiltActive;
extern bool g_bBoolInterfaceObserverCameraControllerIsTiltVibrationActive;
extern f32 g_fFloatInterfaceObserverCameraControllerInterpolationSpeedFactor;
extern f32 g_fFloatInterfaceObserverCameraControllerDistanceFactor;
extern f32 g_fFloatInterfaceObserverCameraControllerCursorPullDeadzone;
extern f32 g_fFloatInterfaceObserverCameraControllerMaxCursorPullDistance;
extern f32 g_fFloatInterfaceObserverCameraControllerDefaultMinReactionTime;
extern f32 g_fFloatInterfaceObserverCameraControllerDefaultMaxReactionTime;
extern f32 g_fFloatInterfaceObserverCameraControllerMinXTilt;
extern f32 g_fFloatInterfaceObserverCameraControllerMinZTilt;
extern f32 g_fFloatInterfaceObserverCameraControllerMaxZTilt;
extern f32 g_fFloatInterfaceObserverCameraControllerMinVibrationDistance;
extern f32 g_fFloatInterfaceObserverCameraControllerMaxVibrationDistance;
//-----------------------------------------------------------------------------
// Match officials: match time, restarts and injury time
//-----------------------------------------------------------------------------
extern f32 g_fMatch90minuteFactor;
extern f32 g_fMatchEnergyUpdateFrequency;
extern f32 g_fGameMatchDelayEndMatchPeriodTime;
extern f32 g_fMatchPeriodEndWaitMaxSeconds;
extern f32 g_fGameMatchDelayEndPeriodTime;
extern f32 g_fGameMatchDelayMatchReportTime;
extern f32 g_fGameMatchDelayShootoutInterfaceTime;
extern f32 g_fGameMatchDelayEndMatchPenaltiesTime;
extern f32 g_fGameMatchOutofplayCornerTime;
extern f32 g_fGameMatchOutofplayGoalTime;
extern f32 g_fGameMatchOutofplayGoalkickTime;
extern f32 g_fGameMatchOutofplayThrowinTime;
extern f32 g_fGameMatchOutofplayFoulTime;
extern f32 g_fGameMatchOutofplayOffsideTime;
extern f32 g_fGameMatchOutofplayPenaltyTime;
extern f32 g_fGameMatchOutofplayMakesubTime;
extern f32 g_fGameMatchOutofplayRestartTime;
extern f32 g_fGameMatchOutofplayRestartShootoutTime;
extern f32 g_fMatchinjurytimeFirsthalfMaxseconds;
extern f32 g_fMatchinjurytimeSecondhalfMinseconds;
extern f32 g_fMatchinjurytimeSecondhalfMaxseconds;
extern f32 g_fMatchinjurytimeOvertimeMaxseconds;
// Added time for each match event reported by player code.
extern f32 g_fMatchinjurytimeAddontimeGoal;
extern f32 g_fMatchinjurytimeAddontimeFoul;
extern f32 g_fMatchinjurytimeAddontimeCard;
extern f32 g_fMatchinjurytimeAddontimeSub;
extern u32 g_uMatchaddedtimeMinInjurytimeRange;
extern u32 g_uMatchaddedtimeInjurytime;
//-----------------------------------------------------------------------------
// Slow-motion camera
//-----------------------------------------------------------------------------
extern f32 g_fFloatSlowMotionModeCameraControllerDistanceFromFocalPoint;
extern f32 g_fFloatSlowMotionModeCameraControllerXAngleFromFocalPoint;
extern f32 g_fFloatSlowMotionModeCameraControllerZAngleFromFocalPoint;
extern f32 g_fFloatSlowMotionModeCameraControllerTotalPositionInterpolationTime;
extern f32 g_fFloatSlowMotionModeCameraControllerScrollBorderThresholdModifier;
extern f32 g_fFloatSlowMotionModeCameraControllerMaxCameraPositionVelocity;
extern f32 g_fFloatSlowMotionModeCameraControllerMaxCameraPositionVelocityOverAPlayer;
extern f32 g_fFloatSlowMotionModeCameraControllerCameraPositionVelocityDamping;
extern f32 g_fFloatSlowMotionModeCameraFovFactor;
//-----------------------------------------------------------------------------
// Vehicles
//-----------------------------------------------------------------------------
extern f32 g_fGameVehicleCruiseSpeed;
extern f32 g_fGameVehicleTurnspeed;
extern f32 g_fGameVehicleCruiseSpeedBroken;
extern f32 g_fGameVehicleTurnspeedBroken;
extern f32 g_fGameVehicleMaxSpeed;
extern f32 g_fGameVehicleAcceleration;
extern f32 g_fGameVehicleDeceleration;
//-----------------------------------------------------------------------------
// Ground orbit cameras
//-----------------------------------------------------------------------------
extern f32 g_fGameGroundOrbitCameraGravityModifier;
extern f32 g_fGroundOrbitCameraMarginsModeBorderThreshold;
extern f32 g_fGroundOrbitCameraMinZoomDistance;
extern f32 g_fGroundOrbitCameraMinCameraHeight;
extern f32 g_fGroundOrbitCameraDefaultTotalTargetInterpolationTime;
extern f32 g_fGroundOrbitCameraDefaultTotalInterpolationZoomDistance;
//-----------------------------------------------------------------------------
// Match result texts
//-----------------------------------------------------------------------------
extern ZrConstString16 g_kGuiOwnGoalShort;
extern ZrConstString16 g_kGuiPenaltyGoalShort;
extern ZrConstString16 g_kGuiGoalTimeFormat;
extern ZrConstString16 g_kGuiPenaltyshootoutLetter;
extern ZrConstString16 g_kGuiFirstlegLetter;
extern ZrConstString16 g_kGuiMatchResultFirstlegHint;
extern ZrConstString16 g_kGuiMatchResultPenaltyHint;
extern ZrConstString16 g_kGuiMatchResultManofmatchFormat;
extern ZrColor g_kGuiMatchResultManofmatchColor;
//-----------------------------------------------------------------------------
// Ball
//-----------------------------------------------------------------------------
extern f32 g_fBallRadius;
extern f32 g_fBallEntityTrajSimTimeStep;
//-----------------------------------------------------------------------------
// Vehicle AI
//-----------------------------------------------------------------------------
extern f32 g_fVehicleaicomponentSlerprate;
extern f32 g_fGameVehicleaicomponentLookaheadWalk;
extern f32 g_fGameVehicleaicomponentLookbackWalk;
extern f32 g_fGameVehicleaicomponentNumSecondsToWait;
//-----------------------------------------------------------------------------
// Persons context
//-----------------------------------------------------------------------------
extern f32 g_fGameFloatPersonsContextInterpolationTime;
extern f32 g_fGameFloatPersonsContextInterpolationZoomDistance;
