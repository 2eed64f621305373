// ZrCareerTrainingSettings: the settings of the training exercises and the players' training tasks.
// Keys that no class reads stay registered: scripts and settings files may set them.
#include "career/settings/ZrCareerTrainingSettings.h"

//-----------------------------------------------------------------------------
// Possession exercise
//-----------------------------------------------------------------------------
ZR_SETTING_FLOAT(g_fTrainingPossessionSecondsToWaitAfterShot, "ZR_TRAINING_POSSESSION_SECONDS_TO_WAIT_AFTER_SHOT",
    ZrSettings::CATEGORY_TUNABLE, 80.0f);
ZR_SETTING_UINT(g_uTrainingPossessionLevelLightMinAttackers, "ZR_TRAINING_POSSESSION_LEVEL_LIGHT_MIN_ATTACKERS",
    ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uTrainingPossessionLevelLightMaxAttackers, "ZR_TRAINING_POSSESSION_LEVEL_LIGHT_MAX_ATTACKERS",
    ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uTrainingPossessionLevelLightMinDefenders, "ZR_TRAINING_POSSESSION_LEVEL_LIGHT_MIN_DEFENDERS",
    ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uTrainingPossessionLevelLightMaxDefenders, "ZR_TRAINING_POSSESSION_LEVEL_LIGHT_MAX_DEFENDERS",
    ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uTrainingPossessionLevelMediumMinAttackers, "ZR_TRAINING_POSSESSION_LEVEL_MEDIUM_MIN_ATTACKERS",
    ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uTrainingPossessionLevelMediumMaxAttackers, "ZR_TRAINING_POSSESSION_LEVEL_MEDIUM_MAX_ATTACKERS",
    ZrSettings::CATEGORY_TUNABLE, 5u);
ZR_SETTING_UINT(g_uTrainingPossessionLevelMediumMinDefenders, "ZR_TRAINING_POSSESSION_LEVEL_MEDIUM_MIN_DEFENDERS",
    ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uTrainingPossessionLevelMediumMaxDefenders, "ZR_TRAINING_POSSESSION_LEVEL_MEDIUM_MAX_DEFENDERS",
    ZrSettings::CATEGORY_TUNABLE, 5u);
ZR_SETTING_UINT(g_uTrainingPossessionLevelHardMinAttackers, "ZR_TRAINING_POSSESSION_LEVEL_HARD_MIN_ATTACKERS",
    ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uTrainingPossessionLevelHardMaxAttackers, "ZR_TRAINING_POSSESSION_LEVEL_HARD_MAX_ATTACKERS",
    ZrSettings::CATEGORY_TUNABLE, 5u);
ZR_SETTING_UINT(g_uTrainingPossessionLevelHardMinDefenders, "ZR_TRAINING_POSSESSION_LEVEL_HARD_MIN_DEFENDERS",
    ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uTrainingPossessionLevelHardMaxDefenders, "ZR_TRAINING_POSSESSION_LEVEL_HARD_MAX_DEFENDERS",
    ZrSettings::CATEGORY_TUNABLE, 5u);
ZR_SETTING_FLOAT(g_fTrainingPossessionQueueDefendersFrontDist, "ZR_TRAINING_POSSESSION_QUEUE_DEFENDERS_FRONT_DIST",
    ZrSettings::CATEGORY_TUNABLE, 3.0f);
ZR_SETTING_FLOAT(g_fTrainingPossessionQueueAttackersFrontDist, "ZR_TRAINING_POSSESSION_QUEUE_ATTACKERS_FRONT_DIST",
    ZrSettings::CATEGORY_TUNABLE, -7.0f);
ZR_SETTING_FLOAT(g_fTrainingPossessionQueueGoalieFrontDist, "ZR_TRAINING_POSSESSION_QUEUE_GOALIE_FRONT_DIST",
    ZrSettings::CATEGORY_TUNABLE, 3.0f);
ZR_SETTING_FLOAT(g_fTrainingPossessionQueueDefendersSideDist, "ZR_TRAINING_POSSESSION_QUEUE_DEFENDERS_SIDE_DIST",
    ZrSettings::CATEGORY_TUNABLE, -9.0f);
ZR_SETTING_FLOAT(g_fTrainingPossessionQueueAttackersSideDist, "ZR_TRAINING_POSSESSION_QUEUE_ATTACKERS_SIDE_DIST",
    ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(g_fTrainingPossessionQueueGoalieSideDist, "ZR_TRAINING_POSSESSION_QUEUE_GOALIE_SIDE_DIST",
    ZrSettings::CATEGORY_TUNABLE, 9.0f);
ZR_SETTING_FLOAT(g_fTrainingPossessionDefendersStartGoalDistance,
    "ZR_TRAINING_POSSESSION_DEFENDERS_START_GOAL_DISTANCE",
    ZrSettings::CATEGORY_TUNABLE, 13.0f);
ZR_SETTING_FLOAT(g_fTrainingPossessionAttackersStartDistance, "ZR_TRAINING_POSSESSION_ATTACKERS_START_DISTANCE",
    ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fTrainingPossessionDefendersStartPlayersDistance,
    "ZR_TRAINING_POSSESSION_DEFENDERS_START_PLAYERS_DISTANCE",
    ZrSettings::CATEGORY_TUNABLE, 8.0f);
ZR_SETTING_FLOAT(g_fTrainingPossessionAttackersStartPlayersDistance,
    "ZR_TRAINING_POSSESSION_ATTACKERS_START_PLAYERS_DISTANCE",
    ZrSettings::CATEGORY_TUNABLE, 8.0f);
ZR_SETTING_BOOL(g_bTrainingPossessionUseFixedScenario, "ZR_TRAINING_POSSESSION_USE_FIXED_SCENARIO",
    ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_ASCII(g_kTrainingPossessionFixedScenario, "ZR_TRAINING_POSSESSION_FIXED_SCENARIO",
    ZrSettings::CATEGORY_TUNABLE, "");
//-----------------------------------------------------------------------------
// Passing exercise
//-----------------------------------------------------------------------------
ZR_SETTING_FLOAT(g_fTrainingPassingPassPower, "ZR_TRAINING_PASSING_PASS_POWER", ZrSettings::CATEGORY_TUNABLE, 0.9f);
ZR_SETTING_FLOAT(g_fTrainingPassingMinSkillValue, "ZR_TRAINING_PASSING_MIN_SKILL_VALUE",
    ZrSettings::CATEGORY_TUNABLE, 9.0f);
ZR_SETTING_FLOAT(g_fTrainingPassingMaxSkillValue, "ZR_TRAINING_PASSING_MAX_SKILL_VALUE",
    ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_FLOAT(g_fTrainingPassingMinBalancedskillValue, "ZR_TRAINING_PASSING_MIN_BALANCEDSKILL_VALUE",
    ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(g_fTrainingPassingMaxBalancedskillValue, "ZR_TRAINING_PASSING_MAX_BALANCEDSKILL_VALUE",
    ZrSettings::CATEGORY_TUNABLE, 95.0f);
ZR_SETTING_FLOAT(g_fTrainingPassingSucceededAngle, "ZR_TRAINING_PASSING_SUCCEEDED_ANGLE",
    ZrSettings::CATEGORY_TUNABLE, 7.0f);
ZR_SETTING_FLOAT(g_fTrainingPassingFailedAngle, "ZR_TRAINING_PASSING_FAILED_ANGLE",
    ZrSettings::CATEGORY_TUNABLE, 35.0f);
ZR_SETTING_FLOAT(g_fTrainingPassingPairPlayersDist, "ZR_TRAINING_PASSING_PAIR_PLAYERS_DIST",
    ZrSettings::CATEGORY_TUNABLE, 12.0f);
ZR_SETTING_FLOAT(g_fTrainingPassingPairSideDist, "ZR_TRAINING_PASSING_PAIR_SIDE_DIST",
    ZrSettings::CATEGORY_TUNABLE, 4.0f);
ZR_SETTING_FLOAT(g_fTrainingPassingHighPassHigh, "ZR_TRAINING_PASSING_HIGH_PASS_HIGH",
    ZrSettings::CATEGORY_TUNABLE, 2.3f);
ZR_SETTING_FLOAT(g_fTrainingPassingMidLevelPassTargetDistance, "ZR_TRAINING_PASSING_MID_LEVEL_PASS_TARGET_DISTANCE",
    ZrSettings::CATEGORY_TUNABLE, 18.0f);
ZR_SETTING_FLOAT(g_fTrainingPassingHardLevelCircusRadius, "ZR_TRAINING_PASSING_HARD_LEVEL_CIRCUS_RADIUS",
    ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_FLOAT(g_fTrainingPassingHardLevelInnerCircusRadius, "ZR_TRAINING_PASSING_HARD_LEVEL_INNER_CIRCUS_RADIUS",
    ZrSettings::CATEGORY_TUNABLE, 2.5f);
ZR_SETTING_UINT(g_uTrainingPassingHardLevelMinPlayers, "ZR_TRAINING_PASSING_HARD_LEVEL_MIN_PLAYERS",
    ZrSettings::CATEGORY_TUNABLE, 4u);
ZR_SETTING_UINT(g_uTrainingPassingMinPlayers, "ZR_TRAINING_PASSING_MIN_PLAYERS", ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_FLOAT(g_fTrainingPassingMinTimeToShiftPairs, "ZR_TRAINING_PASSING_MIN_TIME_TO_SHIFT_PAIRS",
    ZrSettings::CATEGORY_TUNABLE, 20.0f);
//-----------------------------------------------------------------------------
// Shots exercise
//-----------------------------------------------------------------------------
ZR_SETTING_UCS2(g_kTrainingShotsCoachModelPath, "ZR_TRAINING_SHOTS_COACH_MODEL_PATH",
    ZrSettings::CATEGORY_TUNABLE, u"Character\\Npcs\\TechnicalCoach.xml");
ZR_SETTING_FLOAT(g_fTrainingShotsSecondsToWaitAfterShot, "ZR_TRAINING_SHOTS_SECONDS_TO_WAIT_AFTER_SHOT",
    ZrSettings::CATEGORY_TUNABLE, 80.0f);
ZR_SETTING_FLOAT(g_fTrainingShotsQueuePlayerDist, "ZR_TRAINING_SHOTS_QUEUE_PLAYER_DIST",
    ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fTrainingShotsQueueGoalieDist, "ZR_TRAINING_SHOTS_QUEUE_GOALIE_DIST",
    ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_FLOAT(g_fTrainingShotsFirstPoleDistance, "ZR_TRAINING_SHOTS_FIRST_POLE_DISTANCE",
    ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fTrainingShotsCoachPositionX, "ZR_TRAINING_SHOTS_COACH_POSITION_X",
    ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(g_fTrainingShotsCoachPositionY, "ZR_TRAINING_SHOTS_COACH_POSITION_Y",
    ZrSettings::CATEGORY_TUNABLE, 5.0f);
//-----------------------------------------------------------------------------
// Machine-controlled exercise
//-----------------------------------------------------------------------------
ZR_SETTING_BOOL(g_bGroundOrbitCameraDisableGroudFocalPointTranslationWhenCursorIsNotInWindow,
    "ZR_GROUND_ORBIT_CAMERA_DISABLE_GROUD_FOCAL_POINT_TRANSLATION_WHEN_CURSOR_IS_NOT_IN_WINDOW",
    ZrSettings::CATEGORY_TUNABLE, false);
//-----------------------------------------------------------------------------
// Players' training tasks and tactics lesson
//-----------------------------------------------------------------------------
ZR_SETTING_FLOAT(g_fShotsHardPolesNumber, "ZR_SHOTS_HARD_POLES_NUMBER", ZrSettings::CATEGORY_TUNABLE, 3.0f);
ZR_SETTING_FLOAT(g_fShotsExerciseOffset, "ZR_SHOTS_EXERCISE_OFFSET", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_UINT(g_uPlayerCriticalFailureLimit, "ZR_PLAYER_CRITICAL_FAILURE_LIMIT", ZrSettings::CATEGORY_TUNABLE, 99u);
ZR_SETTING_FLOAT(g_fPlayerCornerBaseDelay, "ZR_PLAYER_CORNER_BASE_DELAY", ZrSettings::CATEGORY_TUNABLE, 0.2f);
ZR_SETTING_FLOAT(g_fTrainingTargetErrorDifference, "ZR_TRAINING_TARGET_ERROR_DIFFERENCE",
    ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_FLOAT(g_fTrainingWrongShotZ, "ZR_TRAINING_WRONG_SHOT_Z", ZrSettings::CATEGORY_TUNABLE, 50.0f);
ZR_SETTING_FLOAT(g_fTrainingDeflectionPower, "ZR_TRAINING_DEFLECTION_POWER", ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fPassingExerciseCallBallSqrDistance, "ZR_PASSING_EXERCISE_CALL_BALL_SQR_DISTANCE",
    ZrSettings::CATEGORY_TUNABLE, 9.0f);
ZR_SETTING_FLOAT(g_fPlayerCornerBestTargetHigh, "ZR_PLAYER_CORNER_BEST_TARGET_HIGH",
    ZrSettings::CATEGORY_TUNABLE, 1.9f);
ZR_SETTING_FLOAT(g_fPlayerShotsSuccessfulPassRatio, "ZR_PLAYER_SHOTS_SUCCESSFUL_PASS_RATIO",
    ZrSettings::CATEGORY_TUNABLE, 0.85f);
ZR_SETTING_FLOAT(g_fShotsExercisePostsDist, "ZR_SHOTS_EXERCISE_POSTS_DIST", ZrSettings::CATEGORY_TUNABLE, 1.5f);
ZR_SETTING_FLOAT(g_fPlayerPossessionCloseAreaGoalDistance, "ZR_PLAYER_POSSESSION_CLOSE_AREA_GOAL_DISTANCE",
    ZrSettings::CATEGORY_TUNABLE, 16.0f);
ZR_SETTING_FLOAT(g_fPlayerPossessionChipPassDistanceLimit, "ZR_PLAYER_POSSESSION_CHIP_PASS_DISTANCE_LIMIT",
    ZrSettings::CATEGORY_TUNABLE, 6.0f);
ZR_SETTING_FLOAT(g_fPlayerPossessionChipPassMinHigh, "ZR_PLAYER_POSSESSION_CHIP_PASS_MIN_HIGH",
    ZrSettings::CATEGORY_TUNABLE, 2.5f);
ZR_SETTING_FLOAT(g_fPlayerPossessionMoveInLineBallCarrierOffset,
    "ZR_PLAYER_POSSESSION_MOVE_IN_LINE_BALL_CARRIER_OFFSET",
    ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fPlayerPossessionPassBallPlayerOffset, "ZR_PLAYER_POSSESSION_PASS_BALL_PLAYER_OFFSET",
    ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fPlayerPossessionSuccessfulPassRatio, "ZR_PLAYER_POSSESSION_SUCCESSFUL_PASS_RATIO",
    ZrSettings::CATEGORY_TUNABLE, 0.75f);
ZR_SETTING_FLOAT(g_fPlayerPossessionSuccessfulCrossRatio, "ZR_PLAYER_POSSESSION_SUCCESSFUL_CROSS_RATIO",
    ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fPlayerPossessionFailedPassRatio, "ZR_PLAYER_POSSESSION_FAILED_PASS_RATIO",
    ZrSettings::CATEGORY_TUNABLE, 1.5f);
ZR_SETTING_FLOAT(g_fPlayerPossessionDiffTimeConsiderPassValid, "ZR_PLAYER_POSSESSION_DIFF_TIME_CONSIDER_PASS_VALID",
    ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fPlayerPossessionPressingGoalLineMaxDistanceLimit,
    "ZR_PLAYER_POSSESSION_PRESSING_GOAL_LINE_MAX_DISTANCE_LIMIT",
    ZrSettings::CATEGORY_TUNABLE, 25.0f);
ZR_SETTING_FLOAT(g_fPlayerPossessionPressingBallCarrierMinDistanceLimit,
    "ZR_PLAYER_POSSESSION_PRESSING_BALL_CARRIER_MIN_DISTANCE_LIMIT",
    ZrSettings::CATEGORY_TUNABLE, 3.0f);
ZR_SETTING_FLOAT(g_fPlayerPossessionPressingBallCarrierMinDistanceLimitToSlowDown,
    "ZR_PLAYER_POSSESSION_PRESSING_BALL_CARRIER_MIN_DISTANCE_LIMIT_TO_SLOW_DOWN",
    ZrSettings::CATEGORY_TUNABLE, 6.0f);
ZR_SETTING_FLOAT(g_fPlayerPossessionSqrDistanceOffset, "ZR_PLAYER_POSSESSION_SQR_DISTANCE_OFFSET",
    ZrSettings::CATEGORY_TUNABLE, 1.5f);
ZR_SETTING_FLOAT(g_fPlayerPossessionBaseMovementDelay, "ZR_PLAYER_POSSESSION_BASE_MOVEMENT_DELAY",
    ZrSettings::CATEGORY_TUNABLE, 0.2f);
ZR_SETTING_UCS2(g_kTrainingTacticCoachModelPath, "ZR_TRAINING_TACTIC_COACH_MODEL_PATH",
    ZrSettings::CATEGORY_TUNABLE, u"Character\\Npcs\\AssistantManager.xml");
ZR_SETTING_FLOAT(g_fTrainingTacticCoachDist, "ZR_TRAINING_TACTIC_COACH_DIST", ZrSettings::CATEGORY_TUNABLE, 0.0f);
//-----------------------------------------------------------------------------
// Free-kicks exercise
//-----------------------------------------------------------------------------
ZR_SETTING_FLOAT(g_fTrainingFreeKickSecondsToWaitAfterShot, "ZR_TRAINING_FREE_KICK_SECONDS_TO_WAIT_AFTER_SHOT",
    ZrSettings::CATEGORY_TUNABLE, 80.0f);
ZR_SETTING_FLOAT(g_fTrainingFreeKickQueueDirectionDist, "ZR_TRAINING_FREE_KICK_QUEUE_DIRECTION_DIST",
    ZrSettings::CATEGORY_TUNABLE, 3.0f);
ZR_SETTING_FLOAT(g_fTrainingFreeKickQueuePlayerDist, "ZR_TRAINING_FREE_KICK_QUEUE_PLAYER_DIST",
    ZrSettings::CATEGORY_TUNABLE, 4.0f);
ZR_SETTING_FLOAT(g_fTrainingFreeKickPenaltyQueueDirectionDist, "ZR_TRAINING_FREE_KICK_PENALTY_QUEUE_DIRECTION_DIST",
    ZrSettings::CATEGORY_TUNABLE, 3.0f);
ZR_SETTING_FLOAT(g_fTrainingFreeKickPenaltyQueuePlayerDist, "ZR_TRAINING_FREE_KICK_PENALTY_QUEUE_PLAYER_DIST",
    ZrSettings::CATEGORY_TUNABLE, 4.0f);
ZR_SETTING_FLOAT(g_fTrainingFreeKickQueueGoalieDist, "ZR_TRAINING_FREE_KICK_QUEUE_GOALIE_DIST",
    ZrSettings::CATEGORY_TUNABLE, 9.0f);
