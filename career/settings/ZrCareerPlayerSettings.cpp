// ZrCareerPlayerSettings: registration of the player entity's and data component's settings.
#include "career/settings/ZrCareerPlayerSettings.h"

#define ZR_TUNABLE_FLOAT(variable, key, value) ZR_SETTING_FLOAT(variable, key, ZrSettings::CATEGORY_TUNABLE, value)
//-----------------------------------------------------------------------------
// Animation frequencies
//-----------------------------------------------------------------------------
ZR_TUNABLE_FLOAT(g_fHandlingMidValue, "ZR_HANDLING_MID_VALUE", 0.5f);
ZR_TUNABLE_FLOAT(g_fAnimationHandlingFrequencyLimit, "ZR_ANIMATION_HANDLING_FREQUENCY_LIMIT", 0.3f);
ZR_TUNABLE_FLOAT(g_fDribblingMidValue, "ZR_DRIBBLING_MID_VALUE", 0.5f);
ZR_TUNABLE_FLOAT(g_fAnimationDribblingFrequencyLimit, "ZR_ANIMATION_DRIBBLING_FREQUENCY_LIMIT", 0.3f);
ZR_TUNABLE_FLOAT(g_fIntegrityMidValue, "ZR_INTEGRITY_MID_VALUE", 0.5f);
ZR_TUNABLE_FLOAT(g_fAnimationIntegrityFrequencyLimit, "ZR_ANIMATION_INTEGRITY_FREQUENCY_LIMIT", 0.3f);
ZR_TUNABLE_FLOAT(g_fAerialabilityMidValue, "ZR_AERIALABILITY_MID_VALUE", 0.5f);
ZR_TUNABLE_FLOAT(g_fAnimationAerialabilityFrequencyLimit, "ZR_ANIMATION_AERIALABILITY_FREQUENCY_LIMIT", 0.3f);
ZR_TUNABLE_FLOAT(g_fStrengthMidValue, "ZR_STRENGTH_MID_VALUE", 0.5f);
ZR_TUNABLE_FLOAT(g_fSpeedMidValue, "ZR_SPEED_MID_VALUE", 0.5f);
//-----------------------------------------------------------------------------
// Filter icons
//-----------------------------------------------------------------------------
ZR_TUNABLE_FLOAT(g_fFiltericonEnergyThresholdHigh, "ZR_FILTERICON_ENERGY_THRESHOLD_HIGH", 75.0f);
ZR_TUNABLE_FLOAT(g_fFiltericonEnergyThresholdMedium, "ZR_FILTERICON_ENERGY_THRESHOLD_MEDIUM", 50.0f);
ZR_TUNABLE_FLOAT(g_fFiltericonEnergyThresholdLow, "ZR_FILTERICON_ENERGY_THRESHOLD_LOW", 25.0f);
//-----------------------------------------------------------------------------
// Mood changes
//-----------------------------------------------------------------------------
ZR_TUNABLE_FLOAT(g_fMoodchangeVisibleLimitSoft, "ZR_MOODCHANGE_VISIBLE_LIMIT_SOFT", 0.02f);
ZR_TUNABLE_FLOAT(g_fMoodchangeVisibleLimitHeavy, "ZR_MOODCHANGE_VISIBLE_LIMIT_HEAVY", 0.3f);
ZR_SETTING_BOOL(g_bMarkmanagerShowIssueRelativeToasts, "ZR_MARKMANAGER_SHOW_ISSUE_RELATIVE_TOASTS",
    ZrSettings::CATEGORY_TUNABLE, false);
//-----------------------------------------------------------------------------
// Training day
//-----------------------------------------------------------------------------
ZR_TUNABLE_FLOAT(g_fPlayerMaxTrainingMinutesXDay, "ZR_PLAYER_MAX_TRAINING_MINUTES_X_DAY", 120.0f);
ZR_TUNABLE_FLOAT(g_fTrainingLoopExercisesRoundUpdate, "ZR_TRAINING_LOOP_EXERCISES_ROUND_UPDATE", 200.0f);
//-----------------------------------------------------------------------------
// Skill icons not registered with the other icons
//-----------------------------------------------------------------------------
ZR_SETTING_UINT(g_uGuiMiActivityAerialSkillsIcon, "ZR_GUI_MI_ACTIVITY_AERIAL_SKILLS_ICON", ZrSettings::CATEGORY_TUNABLE,
    21u);
ZR_SETTING_UINT(g_uGuiMiActivityGoalkeepingCoachIcon, "ZR_GUI_MI_ACTIVITY_GOALKEEPING_COACH_ICON",
    ZrSettings::CATEGORY_TUNABLE, 13u);
ZR_SETTING_BOOL(g_bGameDisableInstantFeedbackIcon, "ZR_GAME_DISABLE_INSTANT_FEEDBACK_ICON",
                ZrSettings::CATEGORY_TUNABLE, false);
