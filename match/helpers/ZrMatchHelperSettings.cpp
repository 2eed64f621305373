// ZrMatchHelperSettings: the match formulas' tunables, declared once in table order.
#include "match/helpers/ZrMatchHelperSettings.h"

#include "core/ZrSettings.h"

#define ZR_TUNABLE(variable, key, value) ZR_SETTING_FLOAT(variable, key, ZrSettings::CATEGORY_TUNABLE, value)

ZR_TUNABLE(g_fSkillMinBalancedFinishingSkill, "ZR_SKILL_MIN_BALANCED_FINISHING_SKILL", 5.0f);
ZR_TUNABLE(g_fSkillMaxBalancedFinishingSkill, "ZR_SKILL_MAX_BALANCED_FINISHING_SKILL", 95.0f);
ZR_TUNABLE(g_fSkillMinBalancedSkill, "ZR_SKILL_MIN_BALANCED_SKILL", 5.0f);
ZR_TUNABLE(g_fSkillMaxBalancedSkill, "ZR_SKILL_MAX_BALANCED_SKILL", 95.0f);
ZR_TUNABLE(g_fSkillMinBalancedAerialabilitySkill, "ZR_SKILL_MIN_BALANCED_AERIALABILITY_SKILL", 5.0f);
ZR_TUNABLE(g_fSkillMaxBalancedAerialabilitySkill, "ZR_SKILL_MAX_BALANCED_AERIALABILITY_SKILL", 95.0f);
ZR_TUNABLE(g_fSkillShottargetSucceededAngleLimit, "ZR_SKILL_SHOTTARGET_SUCCEEDED_ANGLE_LIMIT", 7.0f);
ZR_TUNABLE(g_fSkillShottargetFailAngleLimit, "ZR_SKILL_SHOTTARGET_FAIL_ANGLE_LIMIT", 35.0f);
ZR_TUNABLE(g_fSkillShottargetFailAngleMindistance, "ZR_SKILL_SHOTTARGET_FAIL_ANGLE_MINDISTANCE", 15.0f);
ZR_TUNABLE(g_fSkillShottargetFailAngleMaxdistance, "ZR_SKILL_SHOTTARGET_FAIL_ANGLE_MAXDISTANCE", 30.0f);
ZR_TUNABLE(g_fSkillHeadertargetSucceededAngleLimit, "ZR_SKILL_HEADERTARGET_SUCCEEDED_ANGLE_LIMIT", 7.0f);
ZR_TUNABLE(g_fSkillHeadertargetFailAngleLimit, "ZR_SKILL_HEADERTARGET_FAIL_ANGLE_LIMIT", 35.0f);
ZR_TUNABLE(g_fShotMinSkillValue, "ZR_SHOT_MIN_SKILL_VALUE", 0.0f);
ZR_TUNABLE(g_fShotMaxSkillValue, "ZR_SHOT_MAX_SKILL_VALUE", 10.0f);
ZR_TUNABLE(g_fHeadershotMinSkillValue, "ZR_HEADERSHOT_MIN_SKILL_VALUE", 0.0f);
ZR_TUNABLE(g_fHeadershotMaxSkillValue, "ZR_HEADERSHOT_MAX_SKILL_VALUE", 10.0f);
ZR_TUNABLE(g_fSetPiecePenaltyMinSkillValue, "ZR_SET_PIECE_PENALTY_MIN_SKILL_VALUE", 6.0f);
ZR_TUNABLE(g_fSetPiecePenaltyMaxSkillValue, "ZR_SET_PIECE_PENALTY_MAX_SKILL_VALUE", 10.0f);
ZR_TUNABLE(g_fSetPieceFreeKickMinSkillValue, "ZR_SET_PIECE_FREE_KICK_MIN_SKILL_VALUE", 0.0f);
ZR_TUNABLE(g_fSetPieceFreeKickMaxSkillValue, "ZR_SET_PIECE_FREE_KICK_MAX_SKILL_VALUE", 10.0f);
ZR_TUNABLE(g_fSetPieceCornerKickMinSkillValue, "ZR_SET_PIECE_CORNER_KICK_MIN_SKILL_VALUE", 0.0f);
ZR_TUNABLE(g_fSetPieceCornerKickMaxSkillValue, "ZR_SET_PIECE_CORNER_KICK_MAX_SKILL_VALUE", 10.0f);
ZR_TUNABLE(g_fShotTargetZ, "ZR_SHOT_TARGET_Z", 0.5f);
ZR_TUNABLE(g_fShotMiddleTargetZ, "ZR_SHOT_MIDDLE_TARGET_Z", 1.1f);
ZR_TUNABLE(g_fShotPowerTargetZ, "ZR_SHOT_POWER_TARGET_Z", 2.0f);
ZR_TUNABLE(g_fShotHeaderTargetZ, "ZR_SHOT_HEADER_TARGET_Z", 1.8f);
ZR_TUNABLE(g_fShotSkillStepToEnableGroundShot, "ZR_SHOT_SKILL_STEP_TO_ENABLE_GROUND_SHOT", 75.0f);
ZR_TUNABLE(g_fIdealTargetDistanceFromPost, "ZR_IDEAL_TARGET_DISTANCE_FROM_POST", 0.35f);
ZR_TUNABLE(g_fIdealTargetDistanceFromPostGoalkeeperNotReady, "ZR_IDEAL_TARGET_DISTANCE_FROM_POST_GOALKEEPER_NOT_READY",
           1.5f);
ZR_TUNABLE(g_fShotBasePower, "ZR_SHOT_BASE_POWER", 1.1f);
ZR_TUNABLE(g_fShotHeaderBasePower, "ZR_SHOT_HEADER_BASE_POWER", 1.0f);
ZR_TUNABLE(g_fShotHighLimitToForcePower, "ZR_SHOT_HIGH_LIMIT_TO_FORCE_POWER", 2.7f);
ZR_TUNABLE(g_fShotDistanceToConsiderTargetReallyClose, "ZR_SHOT_DISTANCE_TO_CONSIDER_TARGET_REALLY_CLOSE", 1.5f);
ZR_TUNABLE(g_fShotReallyCloseDistancePowerModifier, "ZR_SHOT_REALLY_CLOSE_DISTANCE_POWER_MODIFIER", 1.2f);
ZR_TUNABLE(g_fShotHeaderMinDistanceToTarget, "ZR_SHOT_HEADER_MIN_DISTANCE_TO_TARGET", 6.0f);
ZR_TUNABLE(g_fShotHeaderStandingMaxDistanceToTarget, "ZR_SHOT_HEADER_STANDING_MAX_DISTANCE_TO_TARGET", 10.0f);
ZR_TUNABLE(g_fShotHeaderJumpingMaxDistanceToTarget, "ZR_SHOT_HEADER_JUMPING_MAX_DISTANCE_TO_TARGET", 14.0f);
ZR_TUNABLE(g_fShotHeaderTargetTrajectoryHighAboveTarget, "ZR_SHOT_HEADER_TARGET_TRAJECTORY_HIGH_ABOVE_TARGET", 0.3f);
ZR_TUNABLE(g_fShotMinDistanceGoalkeeperGoalToChip, "ZR_SHOT_MIN_DISTANCE_GOALKEEPER_GOAL_TO_CHIP", 6.0f);
ZR_TUNABLE(g_fShotMinDistanceGoalkeeperPlayerToChip, "ZR_SHOT_MIN_DISTANCE_GOALKEEPER_PLAYER_TO_CHIP", 7.0f);
ZR_TUNABLE(g_fShotMaxDistanceSmotheringGoalkeeperPlayerToChip,
           "ZR_SHOT_MAX_DISTANCE_SMOTHERING_GOALKEEPER_PLAYER_TO_CHIP",
           3.0f);
ZR_TUNABLE(g_fShotHighChipGoalkeeper, "ZR_SHOT_HIGH_CHIP_GOALKEEPER", 3.0f);
ZR_TUNABLE(g_fShotHighChipGoalkeeperOnSmother, "ZR_SHOT_HIGH_CHIP_GOALKEEPER_ON_SMOTHER", 1.5f);
ZR_TUNABLE(g_fShotChipChanceDecreaseOffset, "ZR_SHOT_CHIP_CHANCE_DECREASE_OFFSET", 20.0f);
ZR_TUNABLE(g_fShotDifficultyGoalkeeperNotInGoal, "ZR_SHOT_DIFFICULTY_GOALKEEPER_NOT_IN_GOAL", 75.0f);
ZR_TUNABLE(g_fShotDifficultyManOn, "ZR_SHOT_DIFFICULTY_MAN_ON", 50.0f);
ZR_TUNABLE(g_fShotDifficultyManOnInPenaltyArea, "ZR_SHOT_DIFFICULTY_MAN_ON_IN_PENALTY_AREA", 25.0f);
ZR_TUNABLE(g_fShotDifficultyManOnAttackgoal, "ZR_SHOT_DIFFICULTY_MAN_ON_ATTACKGOAL", 30.0f);
ZR_TUNABLE(g_fShotDifficultyManOnInPenaltyAreaAttackgoal, "ZR_SHOT_DIFFICULTY_MAN_ON_IN_PENALTY_AREA_ATTACKGOAL",
           15.0f);
ZR_TUNABLE(g_fShotDifficultyAssistPassAvailable, "ZR_SHOT_DIFFICULTY_ASSIST_PASS_AVAILABLE", 50.0f);
ZR_TUNABLE(g_fShotDifficultyNoAssistPassAvailable, "ZR_SHOT_DIFFICULTY_NO_ASSIST_PASS_AVAILABLE", 50.0f);
ZR_TUNABLE(g_fShotDifficultyNoFacingGoal, "ZR_SHOT_DIFFICULTY_NO_FACING_GOAL", 50.0f);
ZR_TUNABLE(g_fShotDifficultyClearOnGoal, "ZR_SHOT_DIFFICULTY_CLEAR_ON_GOAL", 50.0f);
ZR_TUNABLE(g_fShotByHeadPenaltyBoxReducingOffset, "ZR_SHOT_BY_HEAD_PENALTY_BOX_REDUCING_OFFSET", -1.5f);
ZR_TUNABLE(g_fShotDifficultyZoneLength, "ZR_SHOT_DIFFICULTY_ZONE_LENGTH", 9.0f);
ZR_TUNABLE(g_fShotDifficultyDifficultyLvl1, "ZR_SHOT_DIFFICULTY_DIFFICULTY_LVL_1", 0.0f);
ZR_TUNABLE(g_fShotDifficultyDifficultyLvl2, "ZR_SHOT_DIFFICULTY_DIFFICULTY_LVL_2", 66.0f);
ZR_TUNABLE(g_fShotDifficultyDifficultyLvl3, "ZR_SHOT_DIFFICULTY_DIFFICULTY_LVL_3", 125.0f);
ZR_TUNABLE(g_fShotDifficultyDifficultyLvl4, "ZR_SHOT_DIFFICULTY_DIFFICULTY_LVL_4", 200.0f);
ZR_TUNABLE(g_fShotDifficultySharpConeDistanceFromGoalLine, "ZR_SHOT_DIFFICULTY_SHARP_CONE_DISTANCE_FROM_GOAL_LINE",
           1.5f);
ZR_TUNABLE(g_fSetPiecePenaltyTargetZ, "ZR_SET_PIECE_PENALTY_TARGET_Z", 0.5f);
ZR_TUNABLE(g_fPenaltyBaseShotPower, "ZR_PENALTY_BASE_SHOT_POWER", 1.0f);
ZR_TUNABLE(g_fPenaltyRunUpShortAngle, "ZR_PENALTY_RUN_UP_SHORT_ANGLE", 45.0f);
ZR_TUNABLE(g_fPenaltyRunUpMidAngle, "ZR_PENALTY_RUN_UP_MID_ANGLE", 30.0f);
ZR_TUNABLE(g_fPenaltyRunUpLongAngle, "ZR_PENALTY_RUN_UP_LONG_ANGLE", 20.0f);
ZR_TUNABLE(g_fFreeKickRunUpShortAngleRightFoot, "ZR_FREE_KICK_RUN_UP_SHORT_ANGLE_RIGHT_FOOT", 60.0f);
ZR_TUNABLE(g_fFreeKickRunUpMidAngleRightFoot, "ZR_FREE_KICK_RUN_UP_MID_ANGLE_RIGHT_FOOT", 45.0f);
ZR_TUNABLE(g_fFreeKickRunUpLongAngleRightFoot, "ZR_FREE_KICK_RUN_UP_LONG_ANGLE_RIGHT_FOOT", 20.0f);
ZR_TUNABLE(g_fFreeKickRunUpShortAngleWrongFoot, "ZR_FREE_KICK_RUN_UP_SHORT_ANGLE_WRONG_FOOT", 45.0f);
ZR_TUNABLE(g_fFreeKickRunUpMidAngleWrongFoot, "ZR_FREE_KICK_RUN_UP_MID_ANGLE_WRONG_FOOT", 20.0f);
ZR_TUNABLE(g_fFreeKickRunUpLongAngleWrongFoot, "ZR_FREE_KICK_RUN_UP_LONG_ANGLE_WRONG_FOOT", 10.0f);
ZR_TUNABLE(g_fCornerRunUpAngleRightFoot, "ZR_CORNER_RUN_UP_ANGLE_RIGHT_FOOT", 10.0f);
ZR_TUNABLE(g_fCornerRunUpAngleWrongFoot, "ZR_CORNER_RUN_UP_ANGLE_WRONG_FOOT", 45.0f);
ZR_TUNABLE(g_fGoalkickBallForwardDistance, "ZR_GOALKICK_BALL_FORWARD_DISTANCE", 5.834f);
ZR_TUNABLE(g_fGoalkickBallSideDistance, "ZR_GOALKICK_BALL_SIDE_DISTANCE", 4.341f);
ZR_TUNABLE(g_fPlayerRunupDistShort, "ZR_PLAYER_RUNUP_DIST_SHORT", 1.75f);
ZR_TUNABLE(g_fPlayerRunupDistMid, "ZR_PLAYER_RUNUP_DIST_MID", 4.65f);
ZR_TUNABLE(g_fPlayerRunupDistLong, "ZR_PLAYER_RUNUP_DIST_LONG", 5.5f);
ZR_TUNABLE(g_fSetPieceFreeKickTargetZ, "ZR_SET_PIECE_FREE_KICK_TARGET_Z", 2.0f);
ZR_TUNABLE(g_fSetPieceFreeKickTargetTrajectoryMinHigh, "ZR_SET_PIECE_FREE_KICK_TARGET_TRAJECTORY_MIN_HIGH", 1.85f);
ZR_TUNABLE(g_fSetPieceFreeKickTargetTrajectoryHighAboveTarget,
           "ZR_SET_PIECE_FREE_KICK_TARGET_TRAJECTORY_HIGH_ABOVE_TARGET",
           0.3f);
ZR_TUNABLE(g_fSetPieceBaseShotPower, "ZR_SET_PIECE_BASE_SHOT_POWER", 1.1f);
ZR_TUNABLE(g_fSetPieceCornerKickTargetTrajectoryMinHigh, "ZR_SET_PIECE_CORNER_KICK_TARGET_TRAJECTORY_MIN_HIGH", 2.6f);
ZR_TUNABLE(g_fSetPieceCornerKickTargetTrajectoryHighAboveTarget,
           "ZR_SET_PIECE_CORNER_KICK_TARGET_TRAJECTORY_HIGH_ABOVE_TARGET",
           0.3f);
ZR_TUNABLE(g_fSetPieceCornerKickIdealTargetZ, "ZR_SET_PIECE_CORNER_KICK_IDEAL_TARGET_Z", 2.3f);
ZR_TUNABLE(g_fSetPieceCornerKickIdealTargetGoalDistance, "ZR_SET_PIECE_CORNER_KICK_IDEAL_TARGET_GOAL_DISTANCE", 7.5f);
ZR_TUNABLE(g_fSetPieceCornerKickIdealTargetSideDistance, "ZR_SET_PIECE_CORNER_KICK_IDEAL_TARGET_SIDE_DISTANCE", 3.0f);
ZR_TUNABLE(g_fFreeKickOkToShotDistanceLimit, "ZR_FREE_KICK_OK_TO_SHOT_DISTANCE_LIMIT", 30.0f);
ZR_TUNABLE(g_fFreeKickOkToShotIfStrongEnoughDistanceLimit, "ZR_FREE_KICK_OK_TO_SHOT_IF_STRONG_ENOUGH_DISTANCE_LIMIT",
           40.0f);
ZR_TUNABLE(g_fFreeKickMinStrengthToShootFromOver30, "ZR_FREE_KICK_MIN_STRENGTH_TO_SHOOT_FROM_OVER_30", 75.0f);
ZR_TUNABLE(g_fPenaltyKickMinimumChanceToDiveRightSide, "ZR_PENALTY_KICK_MINIMUM_CHANCE_TO_DIVE_RIGHT_SIDE", 10.0f);
ZR_TUNABLE(g_fGoalkeeperPositioiningFreeKickSideStep, "ZR_GOALKEEPER_POSITIOINING_FREE_KICK_SIDE_STEP", 0.7f);
ZR_TUNABLE(g_fGoalkeeperPositioiningForwardOffset, "ZR_GOALKEEPER_POSITIOINING_FORWARD_OFFSET", 5.0f);
ZR_TUNABLE(g_fGoalkeeperPositioiningCornerForwardOffset, "ZR_GOALKEEPER_POSITIOINING_CORNER_FORWARD_OFFSET", 0.7f);
ZR_TUNABLE(g_fGoalkeeperPositioiningCornerFarOffset, "ZR_GOALKEEPER_POSITIOINING_CORNER_FAR_OFFSET", 0.7f);
ZR_TUNABLE(g_fGoalkeeperBaseActionDelayCloseShot, "ZR_GOALKEEPER_BASE_ACTION_DELAY_CLOSE_SHOT", 0.0f);
ZR_TUNABLE(g_fGoalkeeperBaseActionDelayBallVisible, "ZR_GOALKEEPER_BASE_ACTION_DELAY_BALL_VISIBLE", 0.2f);
ZR_TUNABLE(g_fGoalkeeperBaseActionDelayBallNotVisible, "ZR_GOALKEEPER_BASE_ACTION_DELAY_BALL_NOT_VISIBLE", 0.4f);
ZR_TUNABLE(g_fGoalkeepingMinSkillValue, "ZR_GOALKEEPING_MIN_SKILL_VALUE", 0.0f);
ZR_TUNABLE(g_fGoalkeepingMaxSkillValue, "ZR_GOALKEEPING_MAX_SKILL_VALUE", 10.0f);
ZR_TUNABLE(g_fMinBallSpeedToCatchIt, "ZR_MIN_BALL_SPEED_TO_CATCH_IT", 10.0f);
ZR_TUNABLE(g_fMaxBallSpeedToCatchIt, "ZR_MAX_BALL_SPEED_TO_CATCH_IT", 25.0f);
ZR_TUNABLE(g_fGoalkeepingMinSkillValueToCatchBallFromCross, "ZR_GOALKEEPING_MIN_SKILL_VALUE_TO_CATCH_BALL_FROM_CROSS",
           70.0f);
ZR_TUNABLE(g_fDefendersbackupControlpointsDistance, "ZR_DEFENDERSBACKUP_CONTROLPOINTS_DISTANCE", 3.0f);
ZR_TUNABLE(g_fDefendersbackupDistancecheckRadius, "ZR_DEFENDERSBACKUP_DISTANCECHECK_RADIUS", 3.0f);
ZR_TUNABLE(g_fClearongoalmatePercentageforwardMin, "ZR_CLEARONGOALMATE_PERCENTAGEFORWARD_MIN", 80.0f);
ZR_TUNABLE(g_fClearongoalmateDistanceMax, "ZR_CLEARONGOALMATE_DISTANCE_MAX", 15.0f);
ZR_TUNABLE(g_fClearongoalmateConevertexdisplacementAttackingthird,
           "ZR_CLEARONGOALMATE_CONEVERTEXDISPLACEMENT_ATTACKINGTHIRD",
           -3.0f);
ZR_TUNABLE(g_fClearongoalmateConevertexdisplacementAttackingbox,
           "ZR_CLEARONGOALMATE_CONEVERTEXDISPLACEMENT_ATTACKINGBOX",
           -1.5f);
ZR_TUNABLE(g_fMatchDefendquicklyDefensivelinePercentdropback, "ZR_MATCH_DEFENDQUICKLY_DEFENSIVELINE_PERCENTDROPBACK",
           0.6f);
ZR_TUNABLE(g_fMatchDefendquicklyDefensivelineMindistancefromgoaltodefend,
           "ZR_MATCH_DEFENDQUICKLY_DEFENSIVELINE_MINDISTANCEFROMGOALTODEFEND",
           15.0f);
ZR_TUNABLE(g_fMatchDefendquicklyMidfieldlinePercentdropback, "ZR_MATCH_DEFENDQUICKLY_MIDFIELDLINE_PERCENTDROPBACK",
           0.6f);
ZR_TUNABLE(g_fMatchDefendquicklyMidfieldlineMindistancefromdefence,
           "ZR_MATCH_DEFENDQUICKLY_MIDFIELDLINE_MINDISTANCEFROMDEFENCE",
           15.0f);
ZR_TUNABLE(g_fMatchDefendquicklyAttacklinePercentdropback, "ZR_MATCH_DEFENDQUICKLY_ATTACKLINE_PERCENTDROPBACK", 0.5f);
ZR_TUNABLE(g_fMatchDefendquicklyAttacklineMindistancefrommidfield,
           "ZR_MATCH_DEFENDQUICKLY_ATTACKLINE_MINDISTANCEFROMMIDFIELD",
           20.0f);

// Read here before the person movement code that shares it lands.
ZR_TUNABLE(g_fGoalieTranslationOffset, "ZR_GOALIE_TRANSLATION_OFFSET", 0.3f);
