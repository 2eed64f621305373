// ZrCareerTrainingSettings: the settings of the training exercises and the players' training tasks.
// Registered once, in table order, so that every reader, script and settings file reaches the same record.
#pragma once

#include "core/ZrColor.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"

//-----------------------------------------------------------------------------
// Possession exercise
//-----------------------------------------------------------------------------
extern f32 g_fTrainingPossessionSecondsToWaitAfterShot;
extern u32 g_uTrainingPossessionLevelLightMinAttackers;
extern u32 g_uTrainingPossessionLevelLightMaxAttackers;
extern u32 g_uTrainingPossessionLevelLightMinDefenders;
extern u32 g_uTrainingPossessionLevelLightMaxDefenders;
extern u32 g_uTrainingPossessionLevelMediumMinAttackers;
extern u32 g_uTrainingPossessionLevelMediumMaxAttackers;
extern u32 g_uTrainingPossessionLevelMediumMinDefenders;
extern u32 g_uTrainingPossessionLevelMediumMaxDefenders;
extern u32 g_uTrainingPossessionLevelHardMinAttackers;
extern u32 g_uTrainingPossessionLevelHardMaxAttackers;
extern u32 g_uTrainingPossessionLevelHardMinDefenders;
extern u32 g_uTrainingPossessionLevelHardMaxDefenders;
extern f32 g_fTrainingPossessionQueueDefendersFrontDist;
extern f32 g_fTrainingPossessionQueueAttackersFrontDist;
extern f32 g_fTrainingPossessionQueueGoalieFrontDist;
extern f32 g_fTrainingPossessionQueueDefendersSideDist;
extern f32 g_fTrainingPossessionQueueAttackersSideDist;
extern f32 g_fTrainingPossessionQueueGoalieSideDist;
extern f32 g_fTrainingPossessionDefendersStartGoalDistance;
extern f32 g_fTrainingPossessionAttackersStartDistance;
extern f32 g_fTrainingPossessionDefendersStartPlayersDistance;
extern f32 g_fTrainingPossessionAttackersStartPlayersDistance;
extern bool g_bTrainingPossessionUseFixedScenario;
extern ZrConstString8 g_kTrainingPossessionFixedScenario;
//-----------------------------------------------------------------------------
// Passing exercise
//-----------------------------------------------------------------------------
extern f32 g_fTrainingPassingPassPower;
extern f32 g_fTrainingPassingMinSkillValue;
extern f32 g_fTrainingPassingMaxSkillValue;
extern f32 g_fTrainingPassingMinBalancedskillValue;
extern f32 g_fTrainingPassingMaxBalancedskillValue;
extern f32 g_fTrainingPassingSucceededAngle;
extern f32 g_fTrainingPassingFailedAngle;
extern f32 g_fTrainingPassingPairPlayersDist;
extern f32 g_fTrainingPassingPairSideDist;
extern f32 g_fTrainingPassingHighPassHigh;
extern f32 g_fTrainingPassingMidLevelPassTargetDistance;
extern f32 g_fTrainingPassingHardLevelCircusRadius;
extern f32 g_fTrainingPassingHardLevelInnerCircusRadius;
extern u32 g_uTrainingPassingHardLevelMinPlayers;
extern u32 g_uTrainingPassingMinPlayers;
extern f32 g_fTrainingPassingMinTimeToShiftPairs;
//-----------------------------------------------------------------------------
// Shots exercise
//-----------------------------------------------------------------------------
extern ZrConstString16 g_kTrainingShotsCoachModelPath;
extern f32 g_fTrainingShotsSecondsToWaitAfterShot;
extern f32 g_fTrainingShotsQueuePlayerDist;
extern f32 g_fTrainingShotsQueueGoalieDist;
extern f32 g_fTrainingShotsFirstPoleDistance;
extern f32 g_fTrainingShotsCoachPositionX;
extern f32 g_fTrainingShotsCoachPositionY;
//-----------------------------------------------------------------------------
// Machine-controlled exercise
//-----------------------------------------------------------------------------
extern bool g_bGroundOrbitCameraDisableGroudFocalPointTranslationWhenCursorIsNotInWindow;
//-----------------------------------------------------------------------------
// Players' training tasks and tactics lesson
//-----------------------------------------------------------------------------
extern f32 g_fShotsHardPolesNumber;
extern f32 g_fShotsExerciseOffset;
extern u32 g_uPlayerCriticalFailureLimit;
extern f32 g_fPlayerCornerBaseDelay;
extern f32 g_fTrainingTargetErrorDifference;
extern f32 g_fTrainingWrongShotZ;
extern f32 g_fTrainingDeflectionPower;
extern f32 g_fPassingExerciseCallBallSqrDistance;
extern f32 g_fPlayerCornerBestTargetHigh;
extern f32 g_fPlayerShotsSuccessfulPassRatio;
extern f32 g_fShotsExercisePostsDist;
extern f32 g_fPlayerPossessionCloseAreaGoalDistance;
extern f32 g_fPlayerPossessionChipPassDistanceLimit;
extern f32 g_fPlayerPossessionChipPassMinHigh;
extern f32 g_fPlayerPossessionMoveInLineBallCarrierOffset;
extern f32 g_fPlayerPossessionPassBallPlayerOffset;
extern f32 g_fPlayerPossessionSuccessfulPassRatio;
extern f32 g_fPlayerPossessionSuccessfulCrossRatio;
extern f32 g_fPlayerPossessionFailedPassRatio;
extern f32 g_fPlayerPossessionDiffTimeConsiderPassValid;
extern f32 g_fPlayerPossessionPressingGoalLineMaxDistanceLimit;
extern f32 g_fPlayerPossessionPressingBallCarrierMinDistanceLimit;
extern f32 g_fPlayerPossessionPressingBallCarrierMinDistanceLimitToSlowDown;
extern f32 g_fPlayerPossessionSqrDistanceOffset;
extern f32 g_fPlayerPossessionBaseMovementDelay;
extern ZrConstString16 g_kTrainingTacticCoachModelPath;
extern f32 g_fTrainingTacticCoachDist;
//-----------------------------------------------------------------------------
// Free-kicks exercise
//-----------------------------------------------------------------------------
extern f32 g_fTrainingFreeKickSecondsToWaitAfterShot;
extern f32 g_fTrainingFreeKickQueueDirectionDist;
extern f32 g_fTrainingFreeKickQueuePlayerDist;
extern f32 g_fTrainingFreeKickPenaltyQueueDirectionDist;
extern f32 g_fTrainingFreeKickPenaltyQueuePlayerDist;
extern f32 g_fTrainingFreeKickQueueGoalieDist;
