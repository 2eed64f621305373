// ZrMatchPresentationSettings: one declaration per key, with its default.
#include "screens/match/declarations/ZrMatchPresentationSettings.h"

#include "core/ZrSettings.h"

ZR_SETTING_BOOL(g_bBoolMatchCameraRadarShow, "ZR_BOOL_MATCH_CAMERA_RADAR_SHOW", ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_FLOAT(g_fFloatMatchPenaltyCameraResetDelay, "ZR_FLOAT_MATCH_PENALTY_CAMERA_RESET_DELAY",
                 ZrSettings::CATEGORY_TUNABLE, 1.6f);
ZR_SETTING_FLOAT(g_fFloatMatchCelebrationCameraActivationDelay, "ZR_FLOAT_MATCH_CELEBRATION_CAMERA_ACTIVATION_DELAY",
                 ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fFloatMatchCameraControllerMarginScreenPercentage,
                 "ZR_FLOAT_MATCH_CAMERA_CONTROLLER_MARGIN_SCREEN_PERCENTAGE", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fFloatMatchCameraControllerMaxFocalPointSpeed,
                 "ZR_FLOAT_MATCH_CAMERA_CONTROLLER_MAX_FOCAL_POINT_SPEED", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fFloatMatchCameraControllerTotalFocalPointDecelerationTime,
                 "ZR_FLOAT_MATCH_CAMERA_CONTROLLER_TOTAL_FOCAL_POINT_DECELERATION_TIME", ZrSettings::CATEGORY_TUNABLE,
                 1.0f);
ZR_SETTING_FLOAT(g_fFloatMatchCameraControllerMaxFieldOfViewSpeed,
                 "ZR_FLOAT_MATCH_CAMERA_CONTROLLER_MAX_FIELD_OF_VIEW_SPEED", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_BOOL(g_bBoolMatchCameraControllerIsPositionInterpolationActive,
                "ZR_BOOL_MATCH_CAMERA_CONTROLLER_IS_POSITION_INTERPOLATION_ACTIVE", ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_BOOL(g_bBoolMatchCameraControllerIsLookAtPointInterpolationActive,
                "ZR_BOOL_MATCH_CAMERA_CONTROLLER_IS_LOOK_AT_POINT_INTERPOLATION_ACTIVE", ZrSettings::CATEGORY_TUNABLE,
                true);
ZR_SETTING_BOOL(g_bBoolMatchCameraControllerIsFieldOfViewInterpolationActive,
                "ZR_BOOL_MATCH_CAMERA_CONTROLLER_IS_FIELD_OF_VIEW_INTERPOLATION_ACTIVE", ZrSettings::CATEGORY_TUNABLE,
                true);
ZR_SETTING_FLOAT(g_fFloatMatchCameraControllerTotalPositionInterpolationTime,
                 "ZR_FLOAT_MATCH_CAMERA_CONTROLLER_TOTAL_POSITION_INTERPOLATION_TIME", ZrSettings::CATEGORY_TUNABLE,
                 1.0f);
ZR_SETTING_FLOAT(g_fFloatMatchCameraControllerTotalLookAtPointInterpolationTime,
                 "ZR_FLOAT_MATCH_CAMERA_CONTROLLER_TOTAL_LOOK_AT_POINT_INTERPOLATION_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fFloatMatchCameraControllerMinFov, "ZR_FLOAT_MATCH_CAMERA_CONTROLLER_MIN_FOV",
                 ZrSettings::CATEGORY_TUNABLE, 14.5f);
ZR_SETTING_FLOAT(g_fFloatMatchCameraControllerMaxFov, "ZR_FLOAT_MATCH_CAMERA_CONTROLLER_MAX_FOV",
                 ZrSettings::CATEGORY_TUNABLE, 34.5f);
ZR_SETTING_FLOAT(g_fFloatMatchCameraControllerInitialFov, "ZR_FLOAT_MATCH_CAMERA_CONTROLLER_INITIAL_FOV",
                 ZrSettings::CATEGORY_TUNABLE, 34.5f);
ZR_SETTING_FLOAT(g_fFloatMatchCameraControllerCameraGroundHeightToPitchWidthPercentage,
                 "ZR_FLOAT_MATCH_CAMERA_CONTROLLER_CAMERA_GROUND_HEIGHT_TO_PITCH_WIDTH_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fFloatMatchCameraControllerCameraGroundDistanceToPitchWidthPercentage,
                 "ZR_FLOAT_MATCH_CAMERA_CONTROLLER_CAMERA_GROUND_DISTANCE_TO_PITCH_WIDTH_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 1.5f);
ZR_SETTING_FLOAT(g_fFloatMatchCameraControllerCameraRailLengthToPitchLengthPercentage,
                 "ZR_FLOAT_MATCH_CAMERA_CONTROLLER_CAMERA_RAIL_LENGTH_TO_PITCH_LENGTH_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 0.6f);
ZR_SETTING_ASCII(g_kGameMatchCommand1, "ZR_GAME_MATCH_COMMAND_1", ZrSettings::CATEGORY_TUNABLE,
                 "ZR_MATCHCOMMAND_OFFSIDE");
ZR_SETTING_ASCII(g_kGameMatchCommand2, "ZR_GAME_MATCH_COMMAND_2", ZrSettings::CATEGORY_TUNABLE,
                 "ZR_MATCHCOMMAND_DEFENDQUICKLY");
ZR_SETTING_ASCII(g_kGameMatchCommand3, "ZR_GAME_MATCH_COMMAND_3", ZrSettings::CATEGORY_TUNABLE, "ZR_MATCHCOMMAND_MARK");
ZR_SETTING_ASCII(g_kGameMatchCommand4, "ZR_GAME_MATCH_COMMAND_4", ZrSettings::CATEGORY_TUNABLE,
                 "ZR_MATCHCOMMAND_TACKLE");
ZR_SETTING_ASCII(g_kGameMatchCommand5, "ZR_GAME_MATCH_COMMAND_5", ZrSettings::CATEGORY_TUNABLE, "ZR_MATCHCOMMAND_RUN");
ZR_SETTING_ASCII(g_kGameMatchCommand6, "ZR_GAME_MATCH_COMMAND_6", ZrSettings::CATEGORY_TUNABLE, "ZR_MATCHCOMMAND_PASS");
ZR_SETTING_ASCII(g_kGameMatchCommand7, "ZR_GAME_MATCH_COMMAND_7", ZrSettings::CATEGORY_TUNABLE,
                 "ZR_MATCHCOMMAND_ATTACKGOAL");
ZR_SETTING_ASCII(g_kGameMatchCommand8, "ZR_GAME_MATCH_COMMAND_8", ZrSettings::CATEGORY_TUNABLE,
                 "ZR_MATCHCOMMAND_SHOOTARROW");
ZR_SETTING_ASCII(g_kGameMatchCommandCtxGoalL, "ZR_GAME_MATCH_COMMAND_CTX_GOAL_L", ZrSettings::CATEGORY_TUNABLE,
                 "ZR_MATCHCOMMAND_SHOOTARROW");
ZR_SETTING_ASCII(g_kGameMatchCommandCtxGoalR, "ZR_GAME_MATCH_COMMAND_CTX_GOAL_R", ZrSettings::CATEGORY_TUNABLE,
                 "ZR_MATCHCOMMAND_ATTACKGOAL");
ZR_SETTING_ASCII(g_kGameMatchCommandCtxSpaceL, "ZR_GAME_MATCH_COMMAND_CTX_SPACE_L", ZrSettings::CATEGORY_TUNABLE,
                 "ZR_MATCHCOMMAND_PASS");
ZR_SETTING_ASCII(g_kGameMatchCommandCtxSpaceR, "ZR_GAME_MATCH_COMMAND_CTX_SPACE_R", ZrSettings::CATEGORY_TUNABLE,
                 "ZR_MATCHCOMMAND_RUN");
ZR_SETTING_ASCII(g_kGameMatchCommandCtxOpponentL, "ZR_GAME_MATCH_COMMAND_CTX_OPPONENT_L", ZrSettings::CATEGORY_TUNABLE,
                 "ZR_MATCHCOMMAND_TACKLE");
ZR_SETTING_ASCII(g_kGameMatchCommandCtxOpponentR, "ZR_GAME_MATCH_COMMAND_CTX_OPPONENT_R", ZrSettings::CATEGORY_TUNABLE,
                 "ZR_MATCHCOMMAND_MARK");
ZR_SETTING_BOOL(g_bGameMatchCommandsRequireFullCharge, "ZR_GAME_MATCH_COMMANDS_REQUIRE_FULL_CHARGE",
                ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_BOOL(g_bGameMatchCommandsDumbButtons, "ZR_GAME_MATCH_COMMANDS_DUMB_BUTTONS", ZrSettings::CATEGORY_TUNABLE,
                true);
ZR_SETTING_FLOAT(g_fMatchHudCommandsScale, "ZR_MATCH_HUD_COMMANDS_SCALE", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fMatchHudCommandsRelPositionY, "ZR_MATCH_HUD_COMMANDS_REL_POSITION_Y", ZrSettings::CATEGORY_TUNABLE,
                 -0.05f);
ZR_SETTING_RGB(g_kGameMatchCommandsSpotColorAssigned, "ZR_GAME_MATCH_COMMANDS_SPOT_COLOR_ASSIGNED",
               ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_RGB(g_kGameMatchCommandsSpotColorSelected, "ZR_GAME_MATCH_COMMANDS_SPOT_COLOR_SELECTED",
               ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_RGB(g_kGameMatchCommandsSpotColorExecuting, "ZR_GAME_MATCH_COMMANDS_SPOT_COLOR_EXECUTING",
               ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_RGB(g_kGameMatchCommandsSpotColorRemove, "ZR_GAME_MATCH_COMMANDS_SPOT_COLOR_REMOVE",
               ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_RGB(g_kGameMatchCommandsSpotColorHover, "ZR_GAME_MATCH_COMMANDS_SPOT_COLOR_HOVER",
               ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_UCS2(g_kGuiMatchPlayersReportTitle, "ZR_GUI_MATCH_PLAYERS_REPORT_TITLE", ZrSettings::CATEGORY_LOCALISED,
                u"");
ZR_SETTING_UCS2(g_kGuiMatchInjurytimereplaceVarnetime, "ZR_GUI_MATCH_INJURYTIMEREPLACE_VARNETIME",
                ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UINT(g_uMatchHudMoodChangePanelNumSlots, "ZR_MATCH_HUD_MOOD_CHANGE_PANEL_NUM_SLOTS",
                ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_FLOAT(g_fMatchHudScoreScale, "ZR_MATCH_HUD_SCORE_SCALE", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fMatchHudInfoScale, "ZR_MATCH_HUD_INFO_SCALE", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fMatchHudRatingsScale, "ZR_MATCH_HUD_RATINGS_SCALE", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fMatchHudEventsScale, "ZR_MATCH_HUD_EVENTS_SCALE", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fMatchHudBallcarrierScale, "ZR_MATCH_HUD_BALLCARRIER_SCALE", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fMatchHudBallcarrierRelPositionY, "ZR_MATCH_HUD_BALLCARRIER_REL_POSITION_Y",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(g_fMatchHudEventsRelPositionY, "ZR_MATCH_HUD_EVENTS_REL_POSITION_Y", ZrSettings::CATEGORY_TUNABLE,
                 0.1f);
ZR_SETTING_FLOAT(g_fMatchHudMoodScale, "ZR_MATCH_HUD_MOOD_SCALE", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fMatchHudMoodRelPositionY, "ZR_MATCH_HUD_MOOD_REL_POSITION_Y", ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_FLOAT(g_fGuiInterfaceTacticalEditorMaximumAttachDistance,
                 "ZR_GUI_INTERFACE_TACTICAL_EDITOR_MAXIMUM_ATTACH_DISTANCE", ZrSettings::CATEGORY_TUNABLE, 3.0f);
ZR_SETTING_FLOAT(g_fGameTacticalEditorMinMovementDistance, "ZR_GAME_TACTICAL_EDITOR_MIN_MOVEMENT_DISTANCE",
                 ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fGameTacticalEditorMaxMovementDistance, "ZR_GAME_TACTICAL_EDITOR_MAX_MOVEMENT_DISTANCE",
                 ZrSettings::CATEGORY_TUNABLE, 50.0f);
ZR_SETTING_FLOAT(g_fGameTacticalEditorCameraFov, "ZR_GAME_TACTICAL_EDITOR_CAMERA_FOV", ZrSettings::CATEGORY_TUNABLE,
                 0.602139f);
ZR_SETTING_FLOAT(g_fGameTacticalEditorPlayersSwapRadius, "ZR_GAME_TACTICAL_EDITOR_PLAYERS_SWAP_RADIUS",
                 ZrSettings::CATEGORY_TUNABLE, 4.0f);
ZR_SETTING_FLOAT(g_fGameTacticalEditorPlayersBlockRadius, "ZR_GAME_TACTICAL_EDITOR_PLAYERS_BLOCK_RADIUS",
                 ZrSettings::CATEGORY_TUNABLE, 13.2f);
ZR_SETTING_FLOAT(g_fGameTacticalEditorPlayersFixedObjectBlockRadius,
                 "ZR_GAME_TACTICAL_EDITOR_PLAYERS_FIXED_OBJECT_BLOCK_RADIUS", ZrSettings::CATEGORY_TUNABLE, 8.5f);
ZR_SETTING_RGB(g_kGameMovableObjectValidColor, "ZR_GAME_MOVABLE_OBJECT_VALID_COLOR", ZrSettings::CATEGORY_TUNABLE, 1.0f,
               1.0f, 1.0f);
ZR_SETTING_RGB(g_kGameMovableObjectBlockedColor, "ZR_GAME_MOVABLE_OBJECT_BLOCKED_COLOR", ZrSettings::CATEGORY_TUNABLE,
               1.0f, 1.0f, 1.0f);
ZR_SETTING_RGB(g_kGameMovableObjectSwapColor, "ZR_GAME_MOVABLE_OBJECT_SWAP_COLOR", ZrSettings::CATEGORY_TUNABLE, 1.0f,
               1.0f, 1.0f);
ZR_SETTING_INT(g_iGameTacticalEditorNumberNewSlot, "ZR_GAME_TACTICAL_EDITOR_NUMBER_NEW_SLOT",
               ZrSettings::CATEGORY_TUNABLE, 1);
ZR_SETTING_RGB(g_kColourBenchPlayers, "ZR_COLOUR_BENCH_PLAYERS", ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_RGB(g_kColourTeamPlayers, "ZR_COLOUR_TEAM_PLAYERS", ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_RGB(g_kColourOtherPlayers, "ZR_COLOUR_OTHER_PLAYERS", ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_RGB(g_kGameTacticalEditorTacticColor, "ZR_GAME_TACTICAL_EDITOR_TACTIC_COLOR", ZrSettings::CATEGORY_TUNABLE,
               1.0f, 1.0f, 1.0f);
ZR_SETTING_RGB(g_kGameTacticalEditorCurrentTacticColor, "ZR_GAME_TACTICAL_EDITOR_CURRENT_TACTIC_COLOR",
               ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_RGB(g_kGameMovableObjectMainSelectedColor, "ZR_GAME_MOVABLE_OBJECT_MAIN_SELECTED_COLOR",
               ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_RGB(g_kGameMovableObjectSecondarySelectedColor, "ZR_GAME_MOVABLE_OBJECT_SECONDARY_SELECTED_COLOR",
               ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_RGB(g_kGameTacticalEditorBetterAttributeColor, "ZR_GAME_TACTICAL_EDITOR_BETTER_ATTRIBUTE_COLOR",
               ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_RGB(g_kGameTacticalEditorEvenAttributeColor, "ZR_GAME_TACTICAL_EDITOR_EVEN_ATTRIBUTE_COLOR",
               ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_RGB(g_kGameTacticalEditorWorseAttributeColor, "ZR_GAME_TACTICAL_EDITOR_WORSE_ATTRIBUTE_COLOR",
               ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_VEC3(g_kGameTacticalEditorPlayerOptionsPanelOffset, "ZR_GAME_TACTICAL_EDITOR_PLAYER_OPTIONS_PANEL_OFFSET",
                ZrSettings::CATEGORY_TUNABLE, 0.0f, 0.0f, 0.0f);
ZR_SETTING_FLOAT(g_fGameTacticalEditorPlayerOptionsPanelScale, "ZR_GAME_TACTICAL_EDITOR_PLAYER_OPTIONS_PANEL_SCALE",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_UCS2(g_kGuiTacticalEditorWarningOverwrite, "ZR_GUI_TACTICAL_EDITOR_WARNING_OVERWRITE",
                ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGuiTacticalEditorWarningDelete, "ZR_GUI_TACTICAL_EDITOR_WARNING_DELETE",
                ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGuiTacticalEditorUnableToSaveDueIncompleteFormation,
                "ZR_GUI_TACTICAL_EDITOR_UNABLE_TO_SAVE_DUE_INCOMPLETE_FORMATION", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGuiTacticalEditorSubMade, "ZR_GUI_TACTICAL_EDITOR_SUB_MADE", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGuiTacticalEditorFormationErrorInjuredGoalkeeper,
                "ZR_GUI_TACTICAL_EDITOR_FORMATION_ERROR_INJURED_GOALKEEPER", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGuiTacticalEditorFormationErrorSentoffGoalkeeper,
                "ZR_GUI_TACTICAL_EDITOR_FORMATION_ERROR_SENTOFF_GOALKEEPER", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGuiTacticalEditorFormationErrorUnavailablePlayers,
                "ZR_GUI_TACTICAL_EDITOR_FORMATION_ERROR_UNAVAILABLE_PLAYERS", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_FLOAT(g_fGuiGame2dPlayerStatsMovieScale, "ZR_GUI_GAME_2D_PLAYER_STATS_MOVIE_SCALE",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fGuiGame2dPlayerStatsMoodSubpanelFirstThresholds,
                 "ZR_GUI_GAME_2D_PLAYER_STATS_MOOD_SUBPANEL_FIRST_THRESHOLDS", ZrSettings::CATEGORY_TUNABLE, 0.25f);
ZR_SETTING_FLOAT(g_fGuiGame2dPlayerStatsMoodSubpanelSecondThresholds,
                 "ZR_GUI_GAME_2D_PLAYER_STATS_MOOD_SUBPANEL_SECOND_THRESHOLDS", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fGuiGame2dPlayerStatsMoodSubpanelThirdThresholds,
                 "ZR_GUI_GAME_2D_PLAYER_STATS_MOOD_SUBPANEL_THIRD_THRESHOLDS", ZrSettings::CATEGORY_TUNABLE, 0.75f);
ZR_SETTING_UCS2(g_kGuiBoughtInWinterMarket, "ZR_GUI_BOUGHT_IN_WINTER_MARKET", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGuiBoughtInSummerMarket, "ZR_GUI_BOUGHT_IN_SUMMER_MARKET", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGuiPlayerstatsPotentialValueHintText, "ZR_GUI_PLAYERSTATS_POTENTIAL_VALUE_HINT_TEXT",
                ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGuiPlayerstatsPotentialHintIncText, "ZR_GUI_PLAYERSTATS_POTENTIAL_HINT_INC_TEXT",
                ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGuiPlayerstatsPotentialHintDecText, "ZR_GUI_PLAYERSTATS_POTENTIAL_HINT_DEC_TEXT",
                ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGuiPlayerstatsPotentialHintMaxText, "ZR_GUI_PLAYERSTATS_POTENTIAL_HINT_MAX_TEXT",
                ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGuiPlayerstatsEffectiveValueHintText, "ZR_GUI_PLAYERSTATS_EFFECTIVE_VALUE_HINT_TEXT",
                ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGuiMatchMoodfactFoul, "ZR_GUI_MATCH_MOODFACT_FOUL", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGuiMatchMoodfactYellowcard, "ZR_GUI_MATCH_MOODFACT_YELLOWCARD", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGuiMatchMoodfactRedcard, "ZR_GUI_MATCH_MOODFACT_REDCARD", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGuiMatchMoodfactShot, "ZR_GUI_MATCH_MOODFACT_SHOT", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGuiMatchMoodfactGoal, "ZR_GUI_MATCH_MOODFACT_GOAL", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGuiMatchMoodfactOwngoal, "ZR_GUI_MATCH_MOODFACT_OWNGOAL", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGuiMatchMoodfactAssist, "ZR_GUI_MATCH_MOODFACT_ASSIST", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGuiMatchMoodfactPenaltyCaused, "ZR_GUI_MATCH_MOODFACT_PENALTY_CAUSED",
                ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGuiMatchMoodfactPenaltyMissed, "ZR_GUI_MATCH_MOODFACT_PENALTY_MISSED",
                ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGuiMatchMoodfactPenaltySaved, "ZR_GUI_MATCH_MOODFACT_PENALTY_SAVED", ZrSettings::CATEGORY_LOCALISED,
                u"");
ZR_SETTING_FLOAT(g_fMatchHudMoodChangePanelEventTtl, "ZR_MATCH_HUD_MOOD_CHANGE_PANEL_EVENT_TTL",
                 ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_RGB(g_kGameMatchCommandsSpotColorEligible, "ZR_GAME_MATCH_COMMANDS_SPOT_COLOR_ELIGIBLE",
               ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_FLOAT(g_fGamePlayersCommandsProximityToCameraScreenHeightPercentageDistance,
                 "ZR_GAME_PLAYERS_COMMANDS_PROXIMITY_TO_CAMERA_SCREEN_HEIGHT_PERCENTAGE_DISTANCE",
                 ZrSettings::CATEGORY_TUNABLE, 160000.0f);
ZR_SETTING_FLOAT(g_fGameTacticalEditorAttackZoneAlphaOver, "ZR_GAME_TACTICAL_EDITOR_ATTACK_ZONE_ALPHA_OVER",
                 ZrSettings::CATEGORY_TUNABLE, 0.2f);
ZR_SETTING_FLOAT(g_fGameTacticalEditorAttackZoneAlphaSelected, "ZR_GAME_TACTICAL_EDITOR_ATTACK_ZONE_ALPHA_SELECTED",
                 ZrSettings::CATEGORY_TUNABLE, 0.2f);
ZR_SETTING_FLOAT(g_fGameTacticalEditorAttackZoneAlphaNotSelected,
                 "ZR_GAME_TACTICAL_EDITOR_ATTACK_ZONE_ALPHA_NOT_SELECTED", ZrSettings::CATEGORY_TUNABLE, 0.07f);
ZR_SETTING_FLOAT(g_fGameTacticalEditorPlayerStatsOffsetX, "ZR_GAME_TACTICAL_EDITOR_PLAYER_STATS_OFFSET_X",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fGameTacticalEditorPlayerStatsOffsetY, "ZR_GAME_TACTICAL_EDITOR_PLAYER_STATS_OFFSET_Y",
                 ZrSettings::CATEGORY_TUNABLE, 0.4f);
ZR_SETTING_FLOAT(g_fGameTacticalEditorPlayerStatsOffsetZ, "ZR_GAME_TACTICAL_EDITOR_PLAYER_STATS_OFFSET_Z",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_VEC3(g_kGameTacticalEditorPlayerInfoOffset, "ZR_GAME_TACTICAL_EDITOR_PLAYER_INFO_OFFSET",
                ZrSettings::CATEGORY_TUNABLE, 0.0f, 0.0f, 0.0f);
ZR_SETTING_BOOL(g_bGameTacticalEditorDebugInformationEnabled, "ZR_GAME_TACTICAL_EDITOR_DEBUG_INFORMATION_ENABLED",
                ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_RGB(g_kGuiPlayerstatsSkillColor, "ZR_GUI_PLAYERSTATS_SKILL_COLOR", ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f,
               1.0f);
ZR_SETTING_RGB(g_kGuiPlayerstatsSkillIncColor, "ZR_GUI_PLAYERSTATS_SKILL_INC_COLOR", ZrSettings::CATEGORY_TUNABLE, 1.0f,
               1.0f, 1.0f);
ZR_SETTING_RGB(g_kGuiPlayerstatsSkillDecColor, "ZR_GUI_PLAYERSTATS_SKILL_DEC_COLOR", ZrSettings::CATEGORY_TUNABLE, 1.0f,
               1.0f, 1.0f);
ZR_SETTING_RGB(g_kGuiPlayerstatsSkillMaxColor, "ZR_GUI_PLAYERSTATS_SKILL_MAX_COLOR", ZrSettings::CATEGORY_TUNABLE, 1.0f,
               1.0f, 1.0f);
ZR_SETTING_RGB(g_kGuiPlayerstatsKeySkillColor, "ZR_GUI_PLAYERSTATS_KEY_SKILL_COLOR", ZrSettings::CATEGORY_TUNABLE, 1.0f,
               1.0f, 1.0f);
ZR_SETTING_UCS2(g_kGuiPlayerstatsKeySkill, "ZR_GUI_PLAYERSTATS_KEY_SKILL", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGuiPlayerstatsPotentialHintText, "ZR_GUI_PLAYERSTATS_POTENTIAL_HINT_TEXT",
                ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGuiPlayerstatsEffectiveValueWithVariationHintText,
                "ZR_GUI_PLAYERSTATS_EFFECTIVE_VALUE_WITH_VARIATION_HINT_TEXT", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UINT(g_uGuiPlayerstats2dUpdateSeconds, "ZR_GUI_PLAYERSTATS2D_UPDATE_SECONDS", ZrSettings::CATEGORY_TUNABLE,
                100u);
ZR_SETTING_FLOAT(g_fGuiInterfacePlayerStatsHeight, "ZR_GUI_INTERFACE_PLAYER_STATS_HEIGHT", ZrSettings::CATEGORY_TUNABLE,
                 3.0f);
ZR_SETTING_FLOAT(g_fGuiInterfacePlayerStatsCameraPosDistance, "ZR_GUI_INTERFACE_PLAYER_STATS_CAMERA_POS_DISTANCE",
                 ZrSettings::CATEGORY_TUNABLE, 4.0f);
ZR_SETTING_FLOAT(g_fGuiInterfacePlayerStatsCameraTargetDistance, "ZR_GUI_INTERFACE_PLAYER_STATS_CAMERA_TARGET_DISTANCE",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_BOOL(g_bGuiAlwaysShowTraits, "ZR_GUI_ALWAYS_SHOW_TRAITS", ZrSettings::CATEGORY_TUNABLE, true);
