// ZrMatchManagerSettings: one declaration per key, with its default.
#include "match/ZrMatchManagerSettings.h"

#include "core/ZrSettings.h"

ZR_SETTING_BOOL(g_bMakeBothTeamsPlayUserFormation, "ZR_MAKE_BOTH_TEAMS_PLAY_USER_FORMATION",
                ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_UINT(g_uMatchTimeEarlyTacticalSub, "ZR_MATCH_TIME_EARLY_TACTICAL_SUB", ZrSettings::CATEGORY_TUNABLE, 3300u);
ZR_SETTING_UINT(g_uMatchTimeFirstNormalTacticalSub, "ZR_MATCH_TIME_FIRST_NORMAL_TACTICAL_SUB",
                ZrSettings::CATEGORY_TUNABLE, 3600u);
ZR_SETTING_UINT(g_uMatchTimeSecondNormalTacticalSub, "ZR_MATCH_TIME_SECOND_NORMAL_TACTICAL_SUB",
                ZrSettings::CATEGORY_TUNABLE, 4200u);
ZR_SETTING_UINT(g_uMatchTimeThirdNormalTacticalSub, "ZR_MATCH_TIME_THIRD_NORMAL_TACTICAL_SUB",
                ZrSettings::CATEGORY_TUNABLE, 4800u);
ZR_SETTING_UINT(g_uMatchLastTimeForSubstitution, "ZR_MATCH_LAST_TIME_FOR_SUBSTITUTION", ZrSettings::CATEGORY_TUNABLE,
                5280u);
ZR_SETTING_UINT(g_uMatchMaxDifferenceBetweenLines, "ZR_MATCH_MAX_DIFFERENCE_BETWEEN_LINES",
                ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uMatchMaxDefenders, "ZR_MATCH_MAX_DEFENDERS", ZrSettings::CATEGORY_TUNABLE, 5u);
ZR_SETTING_UINT(g_uMatchMaxAttackers, "ZR_MATCH_MAX_ATTACKERS", ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uMatchMinDefenders, "ZR_MATCH_MIN_DEFENDERS", ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_FLOAT(g_fMatchTeam10YardsRuleDistance, "ZR_MATCH_TEAM_10YARDSRULE_DISTANCE", ZrSettings::CATEGORY_TUNABLE,
                 9.15f);
ZR_SETTING_FLOAT(g_fMatchTeamThrowInReceiverDistance, "ZR_MATCH_TEAM_THROWINRECEIVER_DISTANCE",
                 ZrSettings::CATEGORY_TUNABLE, 15.0f);
ZR_SETTING_FLOAT(g_fPositionHighToConsiderPointVisible, "ZR_POSITION_HIGH_TO_CONSIDER_POINT_VISIBLE",
                 ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_UINT(g_uMatchTeamMaxControlPlayerCount, "ZR_MATCH_TEAM_MAX_CONTROL_PLAYER_COUNT",
                ZrSettings::CATEGORY_TUNABLE, 4u);
ZR_SETTING_FLOAT(g_fMatchTeamControlPlayerLastKickerIncreaseRatio,
                 "ZR_MATCH_TEAM_CONTROL_PLAYER_LAST_KICKER_INCREASE_RATIO", ZrSettings::CATEGORY_TUNABLE, 1.2f);
ZR_SETTING_FLOAT(g_fMatchTeamControlPlayerTimeImportanceRatio, "ZR_MATCH_TEAM_CONTROL_PLAYER_TIME_IMPORTANCE_RATIO",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fMatchTeamControlPlayerDistanceImportanceRatio,
                 "ZR_MATCH_TEAM_CONTROL_PLAYER_DISTANCE_IMPORTANCE_RATIO", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fMatchTeamControlPlayerBusyPlayerOffset, "ZR_MATCH_TEAM_CONTROL_PLAYER_BUSY_PLAYER_OFFSET",
                 ZrSettings::CATEGORY_TUNABLE, 0.25f);
ZR_SETTING_FLOAT(g_fGameMatchBallKickedReactionTime, "ZR_GAME_MATCH_BALLKICKEDREACTIONTIME",
                 ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_FLOAT(g_fMatchMinEnergyLevel, "ZR_MATCH_MIN_ENERGY_LEVEL", ZrSettings::CATEGORY_TUNABLE, 30.0f);
ZR_SETTING_FLOAT(g_fMatchAttHeadingVsMidPassingThreshold, "ZR_MATCH_ATT_HEADING_VS_MID_PASSING_THRESHOLD",
                 ZrSettings::CATEGORY_TUNABLE, 0.03f);
ZR_SETTING_FLOAT(g_fMatchMidPassingVsAttHeadingThreshold, "ZR_MATCH_MID_PASSING_VS_ATT_HEADING_THRESHOLD",
                 ZrSettings::CATEGORY_TUNABLE, 0.02f);
ZR_SETTING_FLOAT(g_fMatchMidPassingSimilarToAttHeadingThreshold,
                 "ZR_MATCH_MID_PASSING_SIMILAR_TO_ATT_HEADING_THRESHOLD", ZrSettings::CATEGORY_TUNABLE, 0.07f);
ZR_SETTING_FLOAT(g_fMatchMidPassingVsAverageTechnicalThresholdForShortPassing,
                 "ZR_MATCH_MID_PASSING_VS_AVERAGE_TECHNICAL_THRESHOLD_FOR_SHORT_PASSING", ZrSettings::CATEGORY_TUNABLE,
                 0.15f);
ZR_SETTING_FLOAT(g_fMatchMidPassingVsAverageTechnicalThresholdForLongPassing,
                 "ZR_MATCH_MID_PASSING_VS_AVERAGE_TECHNICAL_THRESHOLD_FOR_LONG_PASSING", ZrSettings::CATEGORY_TUNABLE,
                 0.08f);
ZR_SETTING_FLOAT(g_fMatchMidPassingVsAverageTechnicalThresholdForDirectPassing,
                 "ZR_MATCH_MID_PASSING_VS_AVERAGE_TECHNICAL_THRESHOLD_FOR_DIRECT_PASSING", ZrSettings::CATEGORY_TUNABLE,
                 0.13f);
ZR_SETTING_FLOAT(g_fMatchWideMidDribblingVsCentralMidDribblingThreshold,
                 "ZR_MATCH_WIDE_MID_DRIBBLING_VS_CENTRAL_MID_DRIBBLING_THRESHOLD", ZrSettings::CATEGORY_TUNABLE, 0.05f);
ZR_SETTING_FLOAT(g_fMatchCentralMidDribblingVsWideMidDribblingThreshold,
                 "ZR_MATCH_CENTRAL_MID_DRIBBLING_VS_WIDE_MID_DRIBBLING_THRESHOLD", ZrSettings::CATEGORY_TUNABLE, 0.05f);
ZR_SETTING_UINT(g_uMatchMinMidPlayersForShortPassing, "ZR_MATCH_MIN_MID_PLAYERS_FOR_SHORT_PASSING",
                ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uMatchMaxMidPlayersForLongPassing, "ZR_MATCH_MAX_MID_PLAYERS_FOR_LONG_PASSING",
                ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uMatchMinAttPlayersForDirectPassing, "ZR_MATCH_MIN_ATT_PLAYERS_FOR_DIRECT_PASSING",
                ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_BOOL(g_bGameWriteMatchActionToOutput, "ZR_GAME_WRITE_MATCH_ACTION_TO_OUTPUT", ZrSettings::CATEGORY_TUNABLE,
                false);
ZR_SETTING_BOOL(g_bGameLastPenaltyTimeTracked, "ZR_GAME_LAST_PENALTY_TIME_TRACKED", ZrSettings::CATEGORY_TUNABLE,
                false);
ZR_SETTING_UCS2(g_kGameSkillsModifiersPath, "ZR_GAME_SKILLS_MODIFIERS_PATH", ZrSettings::CATEGORY_TUNABLE,
                u"Scripts/Match/SkillsModifiers.xml");
ZR_SETTING_UINT(g_uGameMatchTeamInfoFirstHalfBaseUpdate, "ZR_GAME_MATCH_TEAM_INFO_FIRST_HALF_BASE_UPDATE",
                ZrSettings::CATEGORY_TUNABLE, 5u);
ZR_SETTING_UINT(g_uGameMatchTeamInfoSecondHalfBaseUpdate, "ZR_GAME_MATCH_TEAM_INFO_SECOND_HALF_BASE_UPDATE",
                ZrSettings::CATEGORY_TUNABLE, 5u);
ZR_SETTING_UINT(g_uGameMatchTeamInfoFirstHalfExtraTimeBaseUpdate,
                "ZR_GAME_MATCH_TEAM_INFO_FIRST_HALF_EXTRA_TIME_BASE_UPDATE", ZrSettings::CATEGORY_TUNABLE, 5u);
ZR_SETTING_UINT(g_uGameMatchTeamInfoSecondHalfExtraTimeBaseUpdate,
                "ZR_GAME_MATCH_TEAM_INFO_SECOND_HALF_EXTRA_TIME_BASE_UPDATE", ZrSettings::CATEGORY_TUNABLE, 5u);
ZR_SETTING_UINT(g_uGameMatchTeamInfoFirstHalfIncreasedUpdate, "ZR_GAME_MATCH_TEAM_INFO_FIRST_HALF_INCREASED_UPDATE",
                ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uGameMatchTeamInfoSecondHalfIncreasedUpdate, "ZR_GAME_MATCH_TEAM_INFO_SECOND_HALF_INCREASED_UPDATE",
                ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uGameMatchTeamInfoFirstHalfExtraTimeIncreasedUpdate,
                "ZR_GAME_MATCH_TEAM_INFO_FIRST_HALF_EXTRA_TIME_INCREASED_UPDATE", ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGameMatchTeamInfoSecondHalfExtraTimeIncreasedUpdate,
                "ZR_GAME_MATCH_TEAM_INFO_SECOND_HALF_EXTRA_TIME_INCREASED_UPDATE", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGameMatchTeamInfoFirstHalfIncreasedStartTime,
                "ZR_GAME_MATCH_TEAM_INFO_FIRST_HALF_INCREASED_START_TIME", ZrSettings::CATEGORY_TUNABLE, 38u);
ZR_SETTING_UINT(g_uGameMatchTeamInfoSecondHalfIncreasedStartTime,
                "ZR_GAME_MATCH_TEAM_INFO_SECOND_HALF_INCREASED_START_TIME", ZrSettings::CATEGORY_TUNABLE, 80u);
ZR_SETTING_UINT(g_uGameMatchTeamInfoFirstHalfExtraTimeStartTime,
                "ZR_GAME_MATCH_TEAM_INFO_FIRST_HALF_EXTRA_TIME_START_TIME", ZrSettings::CATEGORY_TUNABLE, 98u);
ZR_SETTING_UINT(g_uGameMatchTeamInfoSecondHalfExtraTimeStartTime,
                "ZR_GAME_MATCH_TEAM_INFO_SECOND_HALF_EXTRA_TIME_START_TIME", ZrSettings::CATEGORY_TUNABLE, 114u);
ZR_SETTING_FLOAT(g_fGameMatchHeadSevereMeanInjuryTime, "ZR_GAME_MATCH_HEAD_SEVERE_MEAN_INJURY_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 4.0f);
ZR_SETTING_FLOAT(g_fGameMatchHeadHurtMeanInjuryTime, "ZR_GAME_MATCH_HEAD_HURT_MEAN_INJURY_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fGameMatchBodySevereMeanInjuryTime, "ZR_GAME_MATCH_BODY_SEVERE_MEAN_INJURY_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 3.0f);
ZR_SETTING_FLOAT(g_fGameMatchBodyHurtMeanInjuryTime, "ZR_GAME_MATCH_BODY_HURT_MEAN_INJURY_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fGameMatchLegSevereMeanInjuryTime, "ZR_GAME_MATCH_LEG_SEVERE_MEAN_INJURY_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 7.0f);
ZR_SETTING_FLOAT(g_fGameMatchLegHurtMeanInjuryTime, "ZR_GAME_MATCH_LEG_HURT_MEAN_INJURY_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 3.0f);
ZR_SETTING_FLOAT(g_fSimulationKitclashRefereeGoalkeeperImportance,
                 "ZR_SIMULATION_KITCLASH_REFEREE_GOALKEEPER_IMPORTANCE", ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_UCS2(g_kRefereeKitFile, "ZR_REFEREE_KIT_FILE", ZrSettings::CATEGORY_TUNABLE,
                u"Character\\Man\\Common\\Common\\XML\\Referee\\Referee_Kit%1.xml");
ZR_SETTING_UCS2(g_kAssistantKitFile, "ZR_ASSISTANT_KIT_FILE", ZrSettings::CATEGORY_TUNABLE,
                u"Character\\Man\\Common\\Common\\XML\\Referee\\Assistant%1_Kit%2.xml");
ZR_SETTING_BOOL(g_bGamePlayerRatingShowCalculationInTrace, "ZR_GAME_PLAYER_RATING_SHOW_CALCULATION_IN_TRACE",
                ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_FLOAT(g_fGamePlayerRatingMatchTimePlayedMultiplier, "ZR_GAME_PLAYER_RATING_MATCH_TIME_PLAYED_MULTIPLIER",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fGamePlayerRatingPlayerTotalStatScoreMultiplier,
                 "ZR_GAME_PLAYER_RATING_PLAYER_TOTAL_STAT_SCORE_MULTIPLIER", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fGamePlayerRatingPlayerExpectationMultiplier, "ZR_GAME_PLAYER_RATING_PLAYER_EXPECTATION_MULTIPLIER",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fGamePlayerRatingGeneralMultiplier, "ZR_GAME_PLAYER_RATING_GENERAL_MULTIPLIER",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fMatchSlowMotionBarPercentageMinimum, "ZR_MATCH_SLOW_MOTION_BAR_PERCENTAGE_MINIMUM",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_BOOL(g_bMatchSlowMotionEffectOn, "ZR_MATCH_SLOW_MOTION_EFFECT_ON", ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_FLOAT(g_fMatchSlowMotionEffectOnValue, "ZR_MATCH_SLOW_MOTION_EFFECT_ON_VALUE", ZrSettings::CATEGORY_TUNABLE,
                 1.0f);
ZR_SETTING_FLOAT(g_fGameMatchSupportersKickoffReaction, "ZR_GAME_MATCH_SUPPORTERS_KICKOFF_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_ASCII(g_kGameMatchSupportersKickoffSounds, "ZR_GAME_MATCH_SUPPORTERS_KICKOFF_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_APPLAUSE;CROWD_CHANT");
ZR_SETTING_FLOAT(g_fGameMatchSupportersHalftimeReaction, "ZR_GAME_MATCH_SUPPORTERS_HALFTIME_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_ASCII(g_kGameMatchSupportersHalftimeSounds, "ZR_GAME_MATCH_SUPPORTERS_HALFTIME_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_APPLAUSE");
ZR_SETTING_FLOAT(g_fGameMatchSupportersFulltimeWinHomeReaction, "ZR_GAME_MATCH_SUPPORTERS_FULLTIME_WIN_HOME_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_ASCII(g_kGameMatchSupportersFulltimeWinHomeSounds, "ZR_GAME_MATCH_SUPPORTERS_FULLTIME_WIN_HOME_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_APPLAUSE;CROWD_CHANT");
ZR_SETTING_FLOAT(g_fGameMatchSupportersFulltimeWinTrashingHomeReaction,
                 "ZR_GAME_MATCH_SUPPORTERS_FULLTIME_WIN_TRASHING_HOME_REACTION", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_ASCII(g_kGameMatchSupportersFulltimeWinTrashingHomeSounds,
                 "ZR_GAME_MATCH_SUPPORTERS_FULLTIME_WIN_TRASHING_HOME_SOUNDS", ZrSettings::CATEGORY_TUNABLE,
                 "CROWD_APPLAUSE;CROWD_CHANT;CROWD_BOOM;CROWD_OLE");
ZR_SETTING_FLOAT(g_fGameMatchSupportersFulltimeWinAwayReaction, "ZR_GAME_MATCH_SUPPORTERS_FULLTIME_WIN_AWAY_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, -0.5f);
ZR_SETTING_ASCII(g_kGameMatchSupportersFulltimeWinAwaySounds, "ZR_GAME_MATCH_SUPPORTERS_FULLTIME_WIN_AWAY_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_APPLAUSE;CROWD_WHISTLES");
ZR_SETTING_FLOAT(g_fGameMatchSupportersFulltimeWinTrashingAwayReaction,
                 "ZR_GAME_MATCH_SUPPORTERS_FULLTIME_WIN_TRASHING_AWAY_REACTION", ZrSettings::CATEGORY_TUNABLE, -1.0f);
ZR_SETTING_ASCII(g_kGameMatchSupportersFulltimeWinTrashingAwaySounds,
                 "ZR_GAME_MATCH_SUPPORTERS_FULLTIME_WIN_TRASHING_AWAY_SOUNDS", ZrSettings::CATEGORY_TUNABLE,
                 "CROWD_APPLAUSE;CROWD_WHISTLES;CROWD_BOO");
ZR_SETTING_FLOAT(g_fGameMatchSupportersFulltimeDrawReaction, "ZR_GAME_MATCH_SUPPORTERS_FULLTIME_DRAW_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_ASCII(g_kGameMatchSupportersFulltimeDrawSounds, "ZR_GAME_MATCH_SUPPORTERS_FULLTIME_DRAW_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_APPLAUSE");
ZR_SETTING_FLOAT(g_fGameMatchSupportersShotReaction, "ZR_GAME_MATCH_SUPPORTERS_SHOT_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_ASCII(g_kGameMatchSupportersShotSounds, "ZR_GAME_MATCH_SUPPORTERS_SHOT_SOUNDS", ZrSettings::CATEGORY_TUNABLE,
                 "CROWD_OOH");
ZR_SETTING_FLOAT(g_fGameMatchSupportersCrossReaction, "ZR_GAME_MATCH_SUPPORTERS_CROSS_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_ASCII(g_kGameMatchSupportersCrossSounds, "ZR_GAME_MATCH_SUPPORTERS_CROSS_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_BUZZ");
ZR_SETTING_FLOAT(g_fGameMatchSupportersClearanceHomeReaction, "ZR_GAME_MATCH_SUPPORTERS_CLEARANCE_HOME_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_ASCII(g_kGameMatchSupportersClearanceHomeSounds, "ZR_GAME_MATCH_SUPPORTERS_CLEARANCE_HOME_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_OOH;CROWD_APPLAUSE");
ZR_SETTING_FLOAT(g_fGameMatchSupportersClearanceAwayReaction, "ZR_GAME_MATCH_SUPPORTERS_CLEARANCE_AWAY_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_ASCII(g_kGameMatchSupportersClearanceAwaySounds, "ZR_GAME_MATCH_SUPPORTERS_CLEARANCE_AWAY_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_OOH");
ZR_SETTING_FLOAT(g_fGameMatchSupportersEasyshotmissedHomeReaction,
                 "ZR_GAME_MATCH_SUPPORTERS_EASYSHOTMISSED_HOME_REACTION", ZrSettings::CATEGORY_TUNABLE, -0.1f);
ZR_SETTING_ASCII(g_kGameMatchSupportersEasyshotmissedHomeSounds, "ZR_GAME_MATCH_SUPPORTERS_EASYSHOTMISSED_HOME_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_OOH;CROWD_NOO");
ZR_SETTING_FLOAT(g_fGameMatchSupportersEasyshotmissedAwayReaction,
                 "ZR_GAME_MATCH_SUPPORTERS_EASYSHOTMISSED_AWAY_REACTION", ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_ASCII(g_kGameMatchSupportersEasyshotmissedAwaySounds, "ZR_GAME_MATCH_SUPPORTERS_EASYSHOTMISSED_AWAY_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_OOH;CROWD_CHANT");
ZR_SETTING_FLOAT(g_fGameMatchSupportersSavecatchHomeReaction, "ZR_GAME_MATCH_SUPPORTERS_SAVECATCH_HOME_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_ASCII(g_kGameMatchSupportersSavecatchHomeSounds, "ZR_GAME_MATCH_SUPPORTERS_SAVECATCH_HOME_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_APPLAUSE");
ZR_SETTING_FLOAT(g_fGameMatchSupportersSavecatchAwayReaction, "ZR_GAME_MATCH_SUPPORTERS_SAVECATCH_AWAY_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, -0.1f);
ZR_SETTING_ASCII(g_kGameMatchSupportersSavecatchAwaySounds, "ZR_GAME_MATCH_SUPPORTERS_SAVECATCH_AWAY_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_OOH");
ZR_SETTING_FLOAT(g_fGameMatchSupportersSaveconnectedHomeReaction,
                 "ZR_GAME_MATCH_SUPPORTERS_SAVECONNECTED_HOME_REACTION", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_ASCII(g_kGameMatchSupportersSaveconnectedHomeSounds, "ZR_GAME_MATCH_SUPPORTERS_SAVECONNECTED_HOME_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_OOH;CROWD_APPLAUSE");
ZR_SETTING_FLOAT(g_fGameMatchSupportersSaveconnectedAwayReaction,
                 "ZR_GAME_MATCH_SUPPORTERS_SAVECONNECTED_AWAY_REACTION", ZrSettings::CATEGORY_TUNABLE, -0.1f);
ZR_SETTING_ASCII(g_kGameMatchSupportersSaveconnectedAwaySounds, "ZR_GAME_MATCH_SUPPORTERS_SAVECONNECTED_AWAY_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_OOH;CROWD_BUZZ");
ZR_SETTING_FLOAT(g_fGameMatchSupportersPostHomeReaction, "ZR_GAME_MATCH_SUPPORTERS_POST_HOME_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_ASCII(g_kGameMatchSupportersPostHomeSounds, "ZR_GAME_MATCH_SUPPORTERS_POST_HOME_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_NOO");
ZR_SETTING_FLOAT(g_fGameMatchSupportersPostAwayReaction, "ZR_GAME_MATCH_SUPPORTERS_POST_AWAY_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_ASCII(g_kGameMatchSupportersPostAwaySounds, "ZR_GAME_MATCH_SUPPORTERS_POST_AWAY_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_OOH");
ZR_SETTING_FLOAT(g_fGameMatchSupportersTackleFailHomeReaction, "ZR_GAME_MATCH_SUPPORTERS_TACKLE_FAIL_HOME_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_ASCII(g_kGameMatchSupportersTackleFailHomeSounds, "ZR_GAME_MATCH_SUPPORTERS_TACKLE_FAIL_HOME_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_NO");
ZR_SETTING_FLOAT(g_fGameMatchSupportersTackleSuccessHomeReaction,
                 "ZR_GAME_MATCH_SUPPORTERS_TACKLE_SUCCESS_HOME_REACTION", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_ASCII(g_kGameMatchSupportersTackleSuccessHomeSounds, "ZR_GAME_MATCH_SUPPORTERS_TACKLE_SUCCESS_HOME_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_APPLAUSE");
ZR_SETTING_FLOAT(g_fGameMatchSupportersTackleFailAwayReaction, "ZR_GAME_MATCH_SUPPORTERS_TACKLE_FAIL_AWAY_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_ASCII(g_kGameMatchSupportersTackleFailAwaySounds, "ZR_GAME_MATCH_SUPPORTERS_TACKLE_FAIL_AWAY_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_OLE");
ZR_SETTING_FLOAT(g_fGameMatchSupportersTackleSuccessAwayReaction,
                 "ZR_GAME_MATCH_SUPPORTERS_TACKLE_SUCCESS_AWAY_REACTION", ZrSettings::CATEGORY_TUNABLE, -0.1f);
ZR_SETTING_ASCII(g_kGameMatchSupportersTackleSuccessAwaySounds, "ZR_GAME_MATCH_SUPPORTERS_TACKLE_SUCCESS_AWAY_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_WHISTLES");
ZR_SETTING_FLOAT(g_fGameMatchSupportersFoulHomeReaction, "ZR_GAME_MATCH_SUPPORTERS_FOUL_HOME_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_ASCII(g_kGameMatchSupportersFoulHomeSounds, "ZR_GAME_MATCH_SUPPORTERS_FOUL_HOME_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_FLOAT(g_fGameMatchSupportersFoulAwayReaction, "ZR_GAME_MATCH_SUPPORTERS_FOUL_AWAY_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, -0.5f);
ZR_SETTING_ASCII(g_kGameMatchSupportersFoulAwaySounds, "ZR_GAME_MATCH_SUPPORTERS_FOUL_AWAY_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_WHISTLES");
ZR_SETTING_FLOAT(g_fGameMatchSupportersPenaltyHomeReaction, "ZR_GAME_MATCH_SUPPORTERS_PENALTY_HOME_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_ASCII(g_kGameMatchSupportersPenaltyHomeSounds, "ZR_GAME_MATCH_SUPPORTERS_PENALTY_HOME_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_OOH;CROWD_APPLAUSE");
ZR_SETTING_FLOAT(g_fGameMatchSupportersPenaltyAwayReaction, "ZR_GAME_MATCH_SUPPORTERS_PENALTY_AWAY_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, -1.0f);
ZR_SETTING_ASCII(g_kGameMatchSupportersPenaltyAwaySounds, "ZR_GAME_MATCH_SUPPORTERS_PENALTY_AWAY_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_OOH;CROWD_WHISTLES;CROWD_BOO");
ZR_SETTING_FLOAT(g_fGameMatchSupportersRunupfreekickPassHomeReaction,
                 "ZR_GAME_MATCH_SUPPORTERS_RUNUPFREEKICK_PASS_HOME_REACTION", ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_ASCII(g_kGameMatchSupportersRunupfreekickPassHomeSounds,
                 "ZR_GAME_MATCH_SUPPORTERS_RUNUPFREEKICK_PASS_HOME_SOUNDS", ZrSettings::CATEGORY_TUNABLE, "CROWD_BUZZ");
ZR_SETTING_FLOAT(g_fGameMatchSupportersRunupfreekickShotHomeReaction,
                 "ZR_GAME_MATCH_SUPPORTERS_RUNUPFREEKICK_SHOT_HOME_REACTION", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_ASCII(g_kGameMatchSupportersRunupfreekickShotHomeSounds,
                 "ZR_GAME_MATCH_SUPPORTERS_RUNUPFREEKICK_SHOT_HOME_SOUNDS", ZrSettings::CATEGORY_TUNABLE,
                 "CROWD_BUZZ;CROWD_CHANT");
ZR_SETTING_FLOAT(g_fGameMatchSupportersRunupfreekickPassAwayReaction,
                 "ZR_GAME_MATCH_SUPPORTERS_RUNUPFREEKICK_PASS_AWAY_REACTION", ZrSettings::CATEGORY_TUNABLE, -0.1f);
ZR_SETTING_ASCII(g_kGameMatchSupportersRunupfreekickPassAwaySounds,
                 "ZR_GAME_MATCH_SUPPORTERS_RUNUPFREEKICK_PASS_AWAY_SOUNDS", ZrSettings::CATEGORY_TUNABLE, "CROWD_BUZZ");
ZR_SETTING_FLOAT(g_fGameMatchSupportersRunupfreekickShotAwayReaction,
                 "ZR_GAME_MATCH_SUPPORTERS_RUNUPFREEKICK_SHOT_AWAY_REACTION", ZrSettings::CATEGORY_TUNABLE, -0.5f);
ZR_SETTING_ASCII(g_kGameMatchSupportersRunupfreekickShotAwaySounds,
                 "ZR_GAME_MATCH_SUPPORTERS_RUNUPFREEKICK_SHOT_AWAY_SOUNDS", ZrSettings::CATEGORY_TUNABLE,
                 "CROWD_BUZZ;CROWD_WHISTLES");
ZR_SETTING_FLOAT(g_fGameMatchSupportersRunuppenaltyHomeReaction, "ZR_GAME_MATCH_SUPPORTERS_RUNUPPENALTY_HOME_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_ASCII(g_kGameMatchSupportersRunuppenaltyHomeSounds, "ZR_GAME_MATCH_SUPPORTERS_RUNUPPENALTY_HOME_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_BUZZ;CROWD_CHANT");
ZR_SETTING_FLOAT(g_fGameMatchSupportersRunuppenaltyAwayReaction, "ZR_GAME_MATCH_SUPPORTERS_RUNUPPENALTY_AWAY_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, -0.5f);
ZR_SETTING_ASCII(g_kGameMatchSupportersRunuppenaltyAwaySounds, "ZR_GAME_MATCH_SUPPORTERS_RUNUPPENALTY_AWAY_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_BUZZ;CROWD_WHISTLES;CROWD_BOO");
ZR_SETTING_FLOAT(g_fGameMatchSupportersRunupgoalkickReaction, "ZR_GAME_MATCH_SUPPORTERS_RUNUPGOALKICK_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_ASCII(g_kGameMatchSupportersRunupgoalkickSounds, "ZR_GAME_MATCH_SUPPORTERS_RUNUPGOALKICK_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_BUZZ");
ZR_SETTING_FLOAT(g_fGameMatchSupportersGoalkickReaction, "ZR_GAME_MATCH_SUPPORTERS_GOALKICK_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_ASCII(g_kGameMatchSupportersGoalkickSounds, "ZR_GAME_MATCH_SUPPORTERS_GOALKICK_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_OLE");
ZR_SETTING_FLOAT(g_fGameMatchSupportersBookingYellowHomeReaction,
                 "ZR_GAME_MATCH_SUPPORTERS_BOOKING_YELLOW_HOME_REACTION", ZrSettings::CATEGORY_TUNABLE, -0.5f);
ZR_SETTING_ASCII(g_kGameMatchSupportersBookingYellowHomeSounds, "ZR_GAME_MATCH_SUPPORTERS_BOOKING_YELLOW_HOME_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_WHISTLES");
ZR_SETTING_FLOAT(g_fGameMatchSupportersBookingYellowAwayReaction,
                 "ZR_GAME_MATCH_SUPPORTERS_BOOKING_YELLOW_AWAY_REACTION", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_ASCII(g_kGameMatchSupportersBookingYellowAwaySounds, "ZR_GAME_MATCH_SUPPORTERS_BOOKING_YELLOW_AWAY_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_APPLAUSE");
ZR_SETTING_FLOAT(g_fGameMatchSupportersBookingRedHomeReaction, "ZR_GAME_MATCH_SUPPORTERS_BOOKING_RED_HOME_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, -0.5f);
ZR_SETTING_ASCII(g_kGameMatchSupportersBookingRedHomeSounds, "ZR_GAME_MATCH_SUPPORTERS_BOOKING_RED_HOME_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_WHISTLES;CROWD_BOO");
ZR_SETTING_FLOAT(g_fGameMatchSupportersBookingRedAwayReaction, "ZR_GAME_MATCH_SUPPORTERS_BOOKING_RED_AWAY_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_ASCII(g_kGameMatchSupportersBookingRedAwaySounds, "ZR_GAME_MATCH_SUPPORTERS_BOOKING_RED_AWAY_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_APPLAUSE;CROWD_WHISTLES;CROWD_BOO");
ZR_SETTING_FLOAT(g_fGameMatchSupportersOffsideHomeReaction, "ZR_GAME_MATCH_SUPPORTERS_OFFSIDE_HOME_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_ASCII(g_kGameMatchSupportersOffsideHomeSounds, "ZR_GAME_MATCH_SUPPORTERS_OFFSIDE_HOME_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_FLOAT(g_fGameMatchSupportersOffsideChanceHomeReaction,
                 "ZR_GAME_MATCH_SUPPORTERS_OFFSIDE_CHANCE_HOME_REACTION", ZrSettings::CATEGORY_TUNABLE, -0.5f);
ZR_SETTING_ASCII(g_kGameMatchSupportersOffsideChanceHomeSounds, "ZR_GAME_MATCH_SUPPORTERS_OFFSIDE_CHANCE_HOME_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_OOH;CROWD_BOO");
ZR_SETTING_FLOAT(g_fGameMatchSupportersOffsideAwayReaction, "ZR_GAME_MATCH_SUPPORTERS_OFFSIDE_AWAY_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_ASCII(g_kGameMatchSupportersOffsideAwaySounds, "ZR_GAME_MATCH_SUPPORTERS_OFFSIDE_AWAY_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_FLOAT(g_fGameMatchSupportersOffsideChanceAwayReaction,
                 "ZR_GAME_MATCH_SUPPORTERS_OFFSIDE_CHANCE_AWAY_REACTION", ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_ASCII(g_kGameMatchSupportersOffsideChanceAwaySounds, "ZR_GAME_MATCH_SUPPORTERS_OFFSIDE_CHANCE_AWAY_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_OOH");
ZR_SETTING_FLOAT(g_fGameMatchSupportersCornerHomeReaction, "ZR_GAME_MATCH_SUPPORTERS_CORNER_HOME_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_ASCII(g_kGameMatchSupportersCornerHomeSounds, "ZR_GAME_MATCH_SUPPORTERS_CORNER_HOME_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_CHANT;CROWD_BUZZ;CROWD_APPLAUSE");
ZR_SETTING_FLOAT(g_fGameMatchSupportersCornerAwayReaction, "ZR_GAME_MATCH_SUPPORTERS_CORNER_AWAY_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, -0.5f);
ZR_SETTING_ASCII(g_kGameMatchSupportersCornerAwaySounds, "ZR_GAME_MATCH_SUPPORTERS_CORNER_AWAY_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_CHANT;CROWD_BUZZ;CROWD_WHISTLES");
ZR_SETTING_FLOAT(g_fGameMatchSupportersForwardlongpassReaction, "ZR_GAME_MATCH_SUPPORTERS_FORWARDLONGPASS_REACTION",
                 ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_ASCII(g_kGameMatchSupportersForwardlongpassSounds, "ZR_GAME_MATCH_SUPPORTERS_FORWARDLONGPASS_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_BUZZ");
ZR_SETTING_FLOAT(g_fGameMatchSupportersForwardlongpassSuccessHomeReaction,
                 "ZR_GAME_MATCH_SUPPORTERS_FORWARDLONGPASS_SUCCESS_HOME_REACTION", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_ASCII(g_kGameMatchSupportersForwardlongpassSuccessHomeSounds,
                 "ZR_GAME_MATCH_SUPPORTERS_FORWARDLONGPASS_SUCCESS_HOME_SOUNDS", ZrSettings::CATEGORY_TUNABLE,
                 "CROWD_OOH");
ZR_SETTING_FLOAT(g_fGameMatchSupportersForwardlongpassSuccessAwayReaction,
                 "ZR_GAME_MATCH_SUPPORTERS_FORWARDLONGPASS_SUCCESS_AWAY_REACTION", ZrSettings::CATEGORY_TUNABLE, -0.5f);
ZR_SETTING_ASCII(g_kGameMatchSupportersForwardlongpassSuccessAwaySounds,
                 "ZR_GAME_MATCH_SUPPORTERS_FORWARDLONGPASS_SUCCESS_AWAY_SOUNDS", ZrSettings::CATEGORY_TUNABLE,
                 "CROWD_WHISTLES");
ZR_SETTING_UINT(g_uGameMatchSupportersFulltimeTrashingThreshold, "ZR_GAME_MATCH_SUPPORTERS_FULLTIME_TRASHING_THRESHOLD",
                ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_FLOAT(g_fGameMatchSupportersGoalReactionGoaldifferenceWeight,
                 "ZR_GAME_MATCH_SUPPORTERS_GOAL_REACTION_GOALDIFFERENCE_WEIGHT", ZrSettings::CATEGORY_TUNABLE, 0.45f);
ZR_SETTING_FLOAT(g_fGameMatchSupportersGoalReactionMomentWeight, "ZR_GAME_MATCH_SUPPORTERS_GOAL_REACTION_MOMENT_WEIGHT",
                 ZrSettings::CATEGORY_TUNABLE, 0.25f);
ZR_SETTING_FLOAT(g_fGameMatchSupportersGoalReactionScorerloveWeight,
                 "ZR_GAME_MATCH_SUPPORTERS_GOAL_REACTION_SCORERLOVE_WEIGHT", ZrSettings::CATEGORY_TUNABLE, 0.15f);
ZR_SETTING_FLOAT(g_fGameMatchSupportersGoalReactionExpectationWeight,
                 "ZR_GAME_MATCH_SUPPORTERS_GOAL_REACTION_EXPECTATION_WEIGHT", ZrSettings::CATEGORY_TUNABLE, 0.075f);
ZR_SETTING_FLOAT(g_fGameMatchSupportersGoalReactionImportanceWeight,
                 "ZR_GAME_MATCH_SUPPORTERS_GOAL_REACTION_IMPORTANCE_WEIGHT", ZrSettings::CATEGORY_TUNABLE, 0.05f);
ZR_SETTING_FLOAT(g_fGameMatchSupportersGoalReactionContextWeight,
                 "ZR_GAME_MATCH_SUPPORTERS_GOAL_REACTION_CONTEXT_WEIGHT", ZrSettings::CATEGORY_TUNABLE, 0.025f);
ZR_SETTING_FLOAT(g_fGameMatchSupportersGoalDifference0Weight, "ZR_GAME_MATCH_SUPPORTERS_GOAL_DIFFERENCE_0_WEIGHT",
                 ZrSettings::CATEGORY_TUNABLE, 0.9333f);
ZR_SETTING_FLOAT(g_fGameMatchSupportersGoalDifference1Weight, "ZR_GAME_MATCH_SUPPORTERS_GOAL_DIFFERENCE_1_WEIGHT",
                 ZrSettings::CATEGORY_TUNABLE, 0.8f);
ZR_SETTING_FLOAT(g_fGameMatchSupportersGoalDifference2Weight, "ZR_GAME_MATCH_SUPPORTERS_GOAL_DIFFERENCE_2_WEIGHT",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fGameMatchSupportersGoalDifference3Weight, "ZR_GAME_MATCH_SUPPORTERS_GOAL_DIFFERENCE_3_WEIGHT",
                 ZrSettings::CATEGORY_TUNABLE, 0.3333f);
ZR_SETTING_FLOAT(g_fGameMatchSupportersGoalDifference4Weight, "ZR_GAME_MATCH_SUPPORTERS_GOAL_DIFFERENCE_4_WEIGHT",
                 ZrSettings::CATEGORY_TUNABLE, 0.1333f);
ZR_SETTING_FLOAT(g_fGameMatchSupportersGoalMoment0Weight, "ZR_GAME_MATCH_SUPPORTERS_GOAL_MOMENT_0_WEIGHT",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fGameMatchSupportersGoalMoment1Weight, "ZR_GAME_MATCH_SUPPORTERS_GOAL_MOMENT_1_WEIGHT",
                 ZrSettings::CATEGORY_TUNABLE, 0.6666f);
ZR_SETTING_FLOAT(g_fGameMatchSupportersGoalMoment2Weight, "ZR_GAME_MATCH_SUPPORTERS_GOAL_MOMENT_2_WEIGHT",
                 ZrSettings::CATEGORY_TUNABLE, 0.38f);
ZR_SETTING_FLOAT(g_fGameMatchSupportersGoalMoment3Weight, "ZR_GAME_MATCH_SUPPORTERS_GOAL_MOMENT_3_WEIGHT",
                 ZrSettings::CATEGORY_TUNABLE, 0.19f);
ZR_SETTING_FLOAT(g_fGameMatchSupportersGoalLowReactionThreshold, "ZR_GAME_MATCH_SUPPORTERS_GOAL_LOW_REACTION_THRESHOLD",
                 ZrSettings::CATEGORY_TUNABLE, 0.25f);
ZR_SETTING_FLOAT(g_fGameMatchSupportersGoalHighReactionThreshold,
                 "ZR_GAME_MATCH_SUPPORTERS_GOAL_HIGH_REACTION_THRESHOLD", ZrSettings::CATEGORY_TUNABLE, 0.75f);
ZR_SETTING_ASCII(g_kGameMatchSupportersGoalHomeLowSounds, "ZR_GAME_MATCH_SUPPORTERS_GOAL_HOME_LOW_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_GOAL;CROWD_APPLAUSE");
ZR_SETTING_ASCII(g_kGameMatchSupportersGoalHomeMidSounds, "ZR_GAME_MATCH_SUPPORTERS_GOAL_HOME_MID_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_GOAL;CROWD_APPLAUSE;CROWD_CHANT");
ZR_SETTING_ASCII(g_kGameMatchSupportersGoalHomeHighSounds, "ZR_GAME_MATCH_SUPPORTERS_GOAL_HOME_HIGH_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_GOAL;CROWD_APPLAUSE;CROWD_CHANT;CROWD_BOOM");
ZR_SETTING_ASCII(g_kGameMatchSupportersGoalAwayLowSounds, "ZR_GAME_MATCH_SUPPORTERS_GOAL_AWAY_LOW_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_GOAL;CROWD_NOO");
ZR_SETTING_ASCII(g_kGameMatchSupportersGoalAwayMidSounds, "ZR_GAME_MATCH_SUPPORTERS_GOAL_AWAY_MID_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_GOAL;CROWD_NOO;CROWD_WHISTLES");
ZR_SETTING_ASCII(g_kGameMatchSupportersGoalAwayHighSounds, "ZR_GAME_MATCH_SUPPORTERS_GOAL_AWAY_HIGH_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_GOAL;CROWD_NOO;CROWD_WHISTLES;CROWD_BOO");
ZR_SETTING_FLOAT(g_fGameMatchSupportersSubonHighReactionThreshold,
                 "ZR_GAME_MATCH_SUPPORTERS_SUBON_HIGH_REACTION_THRESHOLD", ZrSettings::CATEGORY_TUNABLE, 0.65f);
ZR_SETTING_ASCII(g_kGameMatchSupportersSubonHomeSounds, "ZR_GAME_MATCH_SUPPORTERS_SUBON_HOME_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_APPLAUSE");
ZR_SETTING_ASCII(g_kGameMatchSupportersSubonHomeHighSounds, "ZR_GAME_MATCH_SUPPORTERS_SUBON_HOME_HIGH_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_APPLAUSE;CROWD_OLE");
ZR_SETTING_ASCII(g_kGameMatchSupportersSubonAwaySounds, "ZR_GAME_MATCH_SUPPORTERS_SUBON_AWAY_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_WHISTLES");
ZR_SETTING_ASCII(g_kGameMatchSupportersSubonAwayHighSounds, "ZR_GAME_MATCH_SUPPORTERS_SUBON_AWAY_HIGH_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_WHISTLES;CROWD_BUZZ");
ZR_SETTING_FLOAT(g_fGameMatchSupportersSuboffReactionSupportersloveWeight,
                 "ZR_GAME_MATCH_SUPPORTERS_SUBOFF_REACTION_SUPPORTERSLOVE_WEIGHT", ZrSettings::CATEGORY_TUNABLE, 0.8f);
ZR_SETTING_FLOAT(g_fGameMatchSupportersSubiffReactionPlayerratingsWeight,
                 "ZR_GAME_MATCH_SUPPORTERS_SUBIFF_REACTION_PLAYERRATINGS_WEIGHT", ZrSettings::CATEGORY_TUNABLE, 0.2f);
ZR_SETTING_FLOAT(g_fGameMatchSupportersSuboffHighReactionThreshold,
                 "ZR_GAME_MATCH_SUPPORTERS_SUBOFF_HIGH_REACTION_THRESHOLD", ZrSettings::CATEGORY_TUNABLE, 0.65f);
ZR_SETTING_ASCII(g_kGameMatchSupportersSuboffHomeSounds, "ZR_GAME_MATCH_SUPPORTERS_SUBOFF_HOME_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_APPLAUSE");
ZR_SETTING_ASCII(g_kGameMatchSupportersSuboffHomeHighSounds, "ZR_GAME_MATCH_SUPPORTERS_SUBOFF_HOME_HIGH_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_APPLAUSE;CROWD_CHANT");
ZR_SETTING_ASCII(g_kGameMatchSupportersSuboffAwaySounds, "ZR_GAME_MATCH_SUPPORTERS_SUBOFF_AWAY_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_WHISTLES");
ZR_SETTING_ASCII(g_kGameMatchSupportersSuboffAwayHighSounds, "ZR_GAME_MATCH_SUPPORTERS_SUBOFF_AWAY_HIGH_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_WHISTLES;CROWD_BOO");
ZR_SETTING_FLOAT(g_fGameMatchSupportersForwardlongpassDistance, "ZR_GAME_MATCH_SUPPORTERS_FORWARDLONGPASS_DISTANCE",
                 ZrSettings::CATEGORY_TUNABLE, 20.0f);
ZR_SETTING_ASCII(g_kGameMatchSupportersAttackingSounds, "ZR_GAME_MATCH_SUPPORTERS_ATTACKING_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_BUZZ");
ZR_SETTING_ASCII(g_kGameMatchSupportersAttackingInboxSounds, "ZR_GAME_MATCH_SUPPORTERS_ATTACKING_INBOX_SOUNDS",
                 ZrSettings::CATEGORY_TUNABLE, "CROWD_BUZZ");
ZR_SETTING_FLOAT(g_fPitchUtilsBigPitchThirdDistance, "ZR_PITCH_UTILS_BIG_PITCH_THIRD_DISTANCE",
                 ZrSettings::CATEGORY_TUNABLE, 25.0f);
ZR_SETTING_FLOAT(g_fPitchUtilsBigPitchStadiumOffset, "ZR_PITCH_UTILS_BIG_PITCH_STADIUM_OFFSET",
                 ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_FLOAT(g_fPitchUtilsSmallPitchStadiumOffset, "ZR_PITCH_UTILS_SMALL_PITCH_STADIUM_OFFSET",
                 ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(g_fPitchUtilsBallRadius, "ZR_PITCH_UTILS_BALL_RADIUS", ZrSettings::CATEGORY_TUNABLE, 0.13f);
ZR_SETTING_FLOAT(g_fPitchUtilsLinehalfwidthPlusBallradius, "ZR_PITCH_UTILS_LINEHALFWIDTH_PLUS_BALLRADIUS",
                 ZrSettings::CATEGORY_TUNABLE, 0.18f);
ZR_SETTING_FLOAT(g_fPitchUtilsCornerXOffset, "ZR_PITCH_UTILS_CORNER_X_OFFSET", ZrSettings::CATEGORY_TUNABLE, 0.25f);
ZR_SETTING_FLOAT(g_fPitchUtilsCornerYOffset, "ZR_PITCH_UTILS_CORNER_Y_OFFSET", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fPitchUtilsThrowInXOffset, "ZR_PITCH_UTILS_THROW_IN_X_OFFSET", ZrSettings::CATEGORY_TUNABLE, 2.5f);
ZR_SETTING_FLOAT(g_fPitchUtilsThrowInYOffset, "ZR_PITCH_UTILS_THROW_IN_Y_OFFSET", ZrSettings::CATEGORY_TUNABLE, 1.5f);
ZR_SETTING_FLOAT(g_fPitchUtilsFreeKickOnPitchOffset, "ZR_PITCH_UTILS_FREE_KICK_ON_PITCH_OFFSET",
                 ZrSettings::CATEGORY_TUNABLE, -2.0f);
ZR_SETTING_FLOAT(g_fPitchUtilsGoalDepth, "ZR_PITCH_UTILS_GOAL_DEPTH", ZrSettings::CATEGORY_TUNABLE, 2.3f);
ZR_SETTING_FLOAT(g_fMatchUpdatesPerSecond, "ZR_MATCH_UPDATES_PER_SECOND", ZrSettings::CATEGORY_TUNABLE, 25.0f);
