// ZrCareerIconSettings: the settings of the players' activity, skill, state and mood icons and their filters.
// Keys that no class reads stay registered: scripts and settings files may set them.
#include "career/settings/ZrCareerIconSettings.h"

//-----------------------------------------------------------------------------
// Animation and filter icons of the player
//-----------------------------------------------------------------------------
ZR_SETTING_FLOAT(g_fAnimationStrengthFrequencyLimit, "ZR_ANIMATION_STRENGTH_FREQUENCY_LIMIT",
    ZrSettings::CATEGORY_TUNABLE, 0.3f);
ZR_SETTING_FLOAT(g_fGameFiltericonPhysicalAverageSweetspot, "ZR_GAME_FILTERICON_PHYSICAL_AVERAGE_SWEETSPOT",
    ZrSettings::CATEGORY_TUNABLE, 0.05f);
ZR_SETTING_FLOAT(g_fGameFiltericonTechnicalAverageSweetspot, "ZR_GAME_FILTERICON_TECHNICAL_AVERAGE_SWEETSPOT",
    ZrSettings::CATEGORY_TUNABLE, 0.05f);
ZR_SETTING_FLOAT(g_fGameFiltericonTacticalAverageSweetspot, "ZR_GAME_FILTERICON_TACTICAL_AVERAGE_SWEETSPOT",
    ZrSettings::CATEGORY_TUNABLE, 0.05f);
ZR_SETTING_BOOL(g_bGameFiltericonKeyskillSkipSkillsAtMaximumValue,
    "ZR_GAME_FILTERICON_KEYSKILL_SKIP_SKILLS_AT_MAXIMUM_VALUE",
    ZrSettings::CATEGORY_TUNABLE, true);
//-----------------------------------------------------------------------------
// Activity icons of the skills
//-----------------------------------------------------------------------------
ZR_SETTING_UINT(g_uGuiMiActivityCreativityIcon, "ZR_GUI_MI_ACTIVITY_CREATIVITY_ICON",
    ZrSettings::CATEGORY_TUNABLE, 24u);
ZR_SETTING_UINT(g_uGuiMiActivityDribblingIcon, "ZR_GUI_MI_ACTIVITY_DRIBBLING_ICON", ZrSettings::CATEGORY_TUNABLE, 25u);
ZR_SETTING_UINT(g_uGuiMiActivityEnergyIcon, "ZR_GUI_MI_ACTIVITY_ENERGY_ICON", ZrSettings::CATEGORY_TUNABLE, 26u);
ZR_SETTING_UINT(g_uGuiMiActivityFinishingIcon, "ZR_GUI_MI_ACTIVITY_FINISHING_ICON", ZrSettings::CATEGORY_TUNABLE, 27u);
ZR_SETTING_UINT(g_uGuiMiActivityFormationIcon, "ZR_GUI_MI_ACTIVITY_FORMATION_ICON", ZrSettings::CATEGORY_TUNABLE, 28u);
ZR_SETTING_UINT(g_uGuiMiActivityMatchIcon, "ZR_GUI_MI_ACTIVITY_MATCH_ICON", ZrSettings::CATEGORY_TUNABLE, 29u);
ZR_SETTING_UINT(g_uGuiMiActivityMentalityIcon, "ZR_GUI_MI_ACTIVITY_MENTALITY_ICON", ZrSettings::CATEGORY_TUNABLE, 30u);
ZR_SETTING_UINT(g_uGuiMiActivityNaturalFitnessIcon, "ZR_GUI_MI_ACTIVITY_NATURAL_FITNESS_ICON",
    ZrSettings::CATEGORY_TUNABLE, 31u);
ZR_SETTING_UINT(g_uGuiMiActivityPassingIcon, "ZR_GUI_MI_ACTIVITY_PASSING_ICON", ZrSettings::CATEGORY_TUNABLE, 32u);
ZR_SETTING_UINT(g_uGuiMiActivityPositioningIcon, "ZR_GUI_MI_ACTIVITY_POSITIONING_ICON",
    ZrSettings::CATEGORY_TUNABLE, 33u);
ZR_SETTING_UINT(g_uGuiMiActivityPressingIcon, "ZR_GUI_MI_ACTIVITY_PRESSING_ICON", ZrSettings::CATEGORY_TUNABLE, 34u);
ZR_SETTING_UINT(g_uGuiMiActivityPunishmentsIcon, "ZR_GUI_MI_ACTIVITY_PUNISHMENTS_ICON",
    ZrSettings::CATEGORY_TUNABLE, 35u);
ZR_SETTING_UINT(g_uGuiMiActivitySetPiecesIcon, "ZR_GUI_MI_ACTIVITY_SET_PIECES_ICON", ZrSettings::CATEGORY_TUNABLE, 36u);
ZR_SETTING_UINT(g_uGuiMiActivitySpeedLadderIcon, "ZR_GUI_MI_ACTIVITY_SPEED_LADDER_ICON",
    ZrSettings::CATEGORY_TUNABLE, 37u);
ZR_SETTING_UINT(g_uGuiMiActivityStaminaIcon, "ZR_GUI_MI_ACTIVITY_STAMINA_ICON", ZrSettings::CATEGORY_TUNABLE, 38u);
ZR_SETTING_UINT(g_uGuiMiActivityStrengthIcon, "ZR_GUI_MI_ACTIVITY_STRENGTH_ICON", ZrSettings::CATEGORY_TUNABLE, 39u);
ZR_SETTING_UINT(g_uGuiMiActivityTacklingIcon, "ZR_GUI_MI_ACTIVITY_TACKLING_ICON", ZrSettings::CATEGORY_TUNABLE, 40u);
ZR_SETTING_UINT(g_uGuiMiActivityTeamWorkIcon, "ZR_GUI_MI_ACTIVITY_TEAM_WORK_ICON", ZrSettings::CATEGORY_TUNABLE, 41u);
ZR_SETTING_UINT(g_uGuiMiActivityDeterminationIcon, "ZR_GUI_MI_ACTIVITY_DETERMINATION_ICON",
    ZrSettings::CATEGORY_TUNABLE, 42u);
ZR_SETTING_UINT(g_uGuiMiActivityMarkingIcon, "ZR_GUI_MI_ACTIVITY_MARKING_ICON", ZrSettings::CATEGORY_TUNABLE, 43u);
ZR_SETTING_UINT(g_uGuiMiActivityLeadershipIcon, "ZR_GUI_MI_ACTIVITY_LEADERSHIP_ICON",
    ZrSettings::CATEGORY_TUNABLE, 44u);
ZR_SETTING_UINT(g_uGuiMiActivityTacticsIcon, "ZR_GUI_MI_ACTIVITY_TACTICS_ICON", ZrSettings::CATEGORY_TUNABLE, 45u);
//-----------------------------------------------------------------------------
// Reasons why a player cannot be dropped, and state icons
//-----------------------------------------------------------------------------
ZR_SETTING_UINT(g_uGuiMiActivityNotDroppableBecauseInjured, "ZR_GUI_MI_ACTIVITY_NOT_DROPPABLE_BECAUSE_INJURED",
    ZrSettings::CATEGORY_TUNABLE, 45u);
ZR_SETTING_UINT(g_uGuiMiActivityNotDroppableBecauseInjuryRequired,
    "ZR_GUI_MI_ACTIVITY_NOT_DROPPABLE_BECAUSE_INJURY_REQUIRED",
    ZrSettings::CATEGORY_TUNABLE, 46u);
ZR_SETTING_UINT(g_uGuiMiActivityNotDroppableBecauseWrongRole, "ZR_GUI_MI_ACTIVITY_NOT_DROPPABLE_BECAUSE_WRONG_ROLE",
    ZrSettings::CATEGORY_TUNABLE, 47u);
ZR_SETTING_UINT(g_uGuiMiActivityNotDroppableBecauseWrongRoleGoalkeepers,
    "ZR_GUI_MI_ACTIVITY_NOT_DROPPABLE_BECAUSE_WRONG_ROLE_GOALKEEPERS",
    ZrSettings::CATEGORY_TUNABLE, 53u);
ZR_SETTING_UINT(g_uGuiMiActivityNotDroppableBecauseWrongRoleDefenders,
    "ZR_GUI_MI_ACTIVITY_NOT_DROPPABLE_BECAUSE_WRONG_ROLE_DEFENDERS",
    ZrSettings::CATEGORY_TUNABLE, 53u);
ZR_SETTING_UINT(g_uGuiMiActivityNotDroppableBecauseWrongRoleMidfielders,
    "ZR_GUI_MI_ACTIVITY_NOT_DROPPABLE_BECAUSE_WRONG_ROLE_MIDFIELDERS",
    ZrSettings::CATEGORY_TUNABLE, 54u);
ZR_SETTING_UINT(g_uGuiMiActivityNotDroppableBecauseWrongRoleAttackers,
    "ZR_GUI_MI_ACTIVITY_NOT_DROPPABLE_BECAUSE_WRONG_ROLE_ATTACKERS",
    ZrSettings::CATEGORY_TUNABLE, 55u);
ZR_SETTING_UINT(g_uGuiMiActivityNotDroppableBecauseNoEnergy, "ZR_GUI_MI_ACTIVITY_NOT_DROPPABLE_BECAUSE_NO_ENERGY",
    ZrSettings::CATEGORY_TUNABLE, 48u);
ZR_SETTING_UINT(g_uGuiMiActivityNotDroppableBecauseMaxEnergy, "ZR_GUI_MI_ACTIVITY_NOT_DROPPABLE_BECAUSE_MAX_ENERGY",
    ZrSettings::CATEGORY_TUNABLE, 49u);
ZR_SETTING_UINT(g_uGuiMiActivityNotDroppableBecauseNoMatchingVice,
    "ZR_GUI_MI_ACTIVITY_NOT_DROPPABLE_BECAUSE_NO_MATCHING_VICE",
    ZrSettings::CATEGORY_TUNABLE, 50u);
ZR_SETTING_UINT(g_uGuiMiActivityEnergyLowIcon, "ZR_GUI_MI_ACTIVITY_ENERGY_LOW_ICON", ZrSettings::CATEGORY_TUNABLE, 50u);
ZR_SETTING_UINT(g_uGuiMiActivityEnergyMidIcon, "ZR_GUI_MI_ACTIVITY_ENERGY_MID_ICON", ZrSettings::CATEGORY_TUNABLE, 26u);
ZR_SETTING_UINT(g_uGuiMiActivityEnergyHighIcon, "ZR_GUI_MI_ACTIVITY_ENERGY_HIGH_ICON",
    ZrSettings::CATEGORY_TUNABLE, 51u);
ZR_SETTING_UINT(g_uGuiMiActivityInjuryHealthyIcon, "ZR_GUI_MI_ACTIVITY_INJURY_HEALTHY_ICON",
    ZrSettings::CATEGORY_TUNABLE, 48u);
ZR_SETTING_UINT(g_uGuiMiActivityInjuryLowIcon, "ZR_GUI_MI_ACTIVITY_INJURY_LOW_ICON", ZrSettings::CATEGORY_TUNABLE, 50u);
ZR_SETTING_UINT(g_uGuiMiActivityInjuryMidIcon, "ZR_GUI_MI_ACTIVITY_INJURY_MID_ICON", ZrSettings::CATEGORY_TUNABLE, 51u);
ZR_SETTING_UINT(g_uGuiMiActivityInjuryHighIcon, "ZR_GUI_MI_ACTIVITY_INJURY_HIGH_ICON",
    ZrSettings::CATEGORY_TUNABLE, 47u);
ZR_SETTING_UINT(g_uGuiMiActivityPhysicalBiggerthanaverageIcon, "ZR_GUI_MI_ACTIVITY_PHYSICAL_BIGGERTHANAVERAGE_ICON",
    ZrSettings::CATEGORY_TUNABLE, 39u);
ZR_SETTING_UINT(g_uGuiMiActivityPhysicalAverageIcon, "ZR_GUI_MI_ACTIVITY_PHYSICAL_AVERAGE_ICON",
    ZrSettings::CATEGORY_TUNABLE, 39u);
ZR_SETTING_UINT(g_uGuiMiActivityPhysicalLessthanaverageIcon, "ZR_GUI_MI_ACTIVITY_PHYSICAL_LESSTHANAVERAGE_ICON",
    ZrSettings::CATEGORY_TUNABLE, 39u);
ZR_SETTING_UINT(g_uGuiMiActivityTacticalBiggerthanaverageIcon, "ZR_GUI_MI_ACTIVITY_TACTICAL_BIGGERTHANAVERAGE_ICON",
    ZrSettings::CATEGORY_TUNABLE, 45u);
ZR_SETTING_UINT(g_uGuiMiActivityTacticalAverageIcon, "ZR_GUI_MI_ACTIVITY_TACTICAL_AVERAGE_ICON",
    ZrSettings::CATEGORY_TUNABLE, 45u);
ZR_SETTING_UINT(g_uGuiMiActivityTacticalLessthanaverageIcon, "ZR_GUI_MI_ACTIVITY_TACTICAL_LESSTHANAVERAGE_ICON",
    ZrSettings::CATEGORY_TUNABLE, 45u);
ZR_SETTING_UINT(g_uGuiMiActivityTechnicalBiggerthanaverageIcon, "ZR_GUI_MI_ACTIVITY_TECHNICAL_BIGGERTHANAVERAGE_ICON",
    ZrSettings::CATEGORY_TUNABLE, 43u);
ZR_SETTING_UINT(g_uGuiMiActivityTechnicalAverageIcon, "ZR_GUI_MI_ACTIVITY_TECHNICAL_AVERAGE_ICON",
    ZrSettings::CATEGORY_TUNABLE, 43u);
ZR_SETTING_UINT(g_uGuiMiActivityTechnicalLessthanaverageIcon, "ZR_GUI_MI_ACTIVITY_TECHNICAL_LESSTHANAVERAGE_ICON",
    ZrSettings::CATEGORY_TUNABLE, 43u);
ZR_SETTING_UINT(g_uGuiMiActivityFilterIssueGreenIcon, "ZR_GUI_MI_ACTIVITY_FILTER_ISSUE_GREEN_ICON",
    ZrSettings::CATEGORY_TUNABLE, 44u);
ZR_SETTING_UINT(g_uGuiMiActivityFilterIssueYellowIcon, "ZR_GUI_MI_ACTIVITY_FILTER_ISSUE_YELLOW_ICON",
    ZrSettings::CATEGORY_TUNABLE, 44u);
ZR_SETTING_UINT(g_uGuiMiActivityFilterIssueRedIcon, "ZR_GUI_MI_ACTIVITY_FILTER_ISSUE_RED_ICON",
    ZrSettings::CATEGORY_TUNABLE, 44u);
ZR_SETTING_UINT(g_uGuiMiActivityFilterIssueNoneIcon, "ZR_GUI_MI_ACTIVITY_FILTER_ISSUE_NONE_ICON",
    ZrSettings::CATEGORY_TUNABLE, 0u);
//-----------------------------------------------------------------------------
// Training and average-skill filters
//-----------------------------------------------------------------------------
ZR_SETTING_UINT(g_uGuiMiActivityTrainingMaxValue, "ZR_GUI_MI_ACTIVITY_TRAINING_MAX_VALUE",
    ZrSettings::CATEGORY_TUNABLE, 107u);
ZR_SETTING_UINT(g_uGuiMiActivityFilterAvgMinTactical, "ZR_GUI_MI_ACTIVITY_FILTER_AVG_MIN_TACTICAL",
    ZrSettings::CATEGORY_TUNABLE, 27u);
ZR_SETTING_UINT(g_uGuiMiActivityFilterAvgMinTechnical, "ZR_GUI_MI_ACTIVITY_FILTER_AVG_MIN_TECHNICAL",
    ZrSettings::CATEGORY_TUNABLE, 28u);
ZR_SETTING_UINT(g_uGuiMiActivityFilterAvgMinPhysical, "ZR_GUI_MI_ACTIVITY_FILTER_AVG_MIN_PHYSICAL",
    ZrSettings::CATEGORY_TUNABLE, 29u);
ZR_SETTING_UINT(g_uGuiMiActivityFilterAvgMaxTactical, "ZR_GUI_MI_ACTIVITY_FILTER_AVG_MAX_TACTICAL",
    ZrSettings::CATEGORY_TUNABLE, 27u);
ZR_SETTING_UINT(g_uGuiMiActivityFilterAvgMaxTechnical, "ZR_GUI_MI_ACTIVITY_FILTER_AVG_MAX_TECHNICAL",
    ZrSettings::CATEGORY_TUNABLE, 28u);
ZR_SETTING_UINT(g_uGuiMiActivityFilterAvgMaxPhysical, "ZR_GUI_MI_ACTIVITY_FILTER_AVG_MAX_PHYSICAL",
    ZrSettings::CATEGORY_TUNABLE, 29u);
//-----------------------------------------------------------------------------
// Mood icons and tactical editor list
//-----------------------------------------------------------------------------
ZR_SETTING_UINT(g_uGuiMiActivityFilterWhatsonmymindNothing, "ZR_GUI_MI_ACTIVITY_FILTER_WHATSONMYMIND_NOTHING",
    ZrSettings::CATEGORY_TUNABLE, 0u);
ZR_SETTING_UINT(g_uGuiMiActivityMoodDepressed, "ZR_GUI_MI_ACTIVITY_MOOD_DEPRESSED", ZrSettings::CATEGORY_TUNABLE, 108u);
ZR_SETTING_UINT(g_uGuiMiActivityMoodSad, "ZR_GUI_MI_ACTIVITY_MOOD_SAD", ZrSettings::CATEGORY_TUNABLE, 109u);
ZR_SETTING_UINT(g_uGuiMiActivityMoodUnmotivated, "ZR_GUI_MI_ACTIVITY_MOOD_UNMOTIVATED",
    ZrSettings::CATEGORY_TUNABLE, 110u);
ZR_SETTING_UINT(g_uGuiMiActivityMoodNeutral, "ZR_GUI_MI_ACTIVITY_MOOD_NEUTRAL", ZrSettings::CATEGORY_TUNABLE, 111u);
ZR_SETTING_UINT(g_uGuiMiActivityMoodSerene, "ZR_GUI_MI_ACTIVITY_MOOD_SERENE", ZrSettings::CATEGORY_TUNABLE, 112u);
ZR_SETTING_UINT(g_uGuiMiActivityMoodHappy, "ZR_GUI_MI_ACTIVITY_MOOD_HAPPY", ZrSettings::CATEGORY_TUNABLE, 113u);
ZR_SETTING_UINT(g_uGuiMiActivityMoodEnthusiastic, "ZR_GUI_MI_ACTIVITY_MOOD_ENTHUSIASTIC",
    ZrSettings::CATEGORY_TUNABLE, 114u);
ZR_SETTING_ASCII(g_kGuiMiTacticalEditorPlayersListNotSelected, "ZR_GUI_MI_TACTICAL_EDITOR_PLAYERS_LIST_NOT_SELECTED",
    ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_ASCII(g_kGuiMiTacticalEditorPlayersListMainSelected, "ZR_GUI_MI_TACTICAL_EDITOR_PLAYERS_LIST_MAIN_SELECTED",
    ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_ASCII(g_kGuiMiTacticalEditorPlayersListSecondarySelected,
    "ZR_GUI_MI_TACTICAL_EDITOR_PLAYERS_LIST_SECONDARY_SELECTED",
    ZrSettings::CATEGORY_TUNABLE, "");
