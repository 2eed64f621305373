// ZrCareerPlayerSettings: settings of the user's player entities and their data components (animation frequencies,
// filter icons, visible mood changes) and the training-day lengths the managers share.
#pragma once

#include "core/ZrSettings.h"

//-----------------------------------------------------------------------------
// Animation frequencies: mid value and limit of each skill that changes an animation's pace
//-----------------------------------------------------------------------------
extern f32 g_fHandlingMidValue;
extern f32 g_fAnimationHandlingFrequencyLimit;
extern f32 g_fDribblingMidValue;
extern f32 g_fAnimationDribblingFrequencyLimit;
extern f32 g_fIntegrityMidValue;
extern f32 g_fAnimationIntegrityFrequencyLimit;
extern f32 g_fAerialabilityMidValue;
extern f32 g_fAnimationAerialabilityFrequencyLimit;
extern f32 g_fStrengthMidValue;
extern f32 g_fSpeedMidValue;
//-----------------------------------------------------------------------------
// Filter icons
//-----------------------------------------------------------------------------
extern f32 g_fFiltericonEnergyThresholdHigh;
extern f32 g_fFiltericonEnergyThresholdMedium;
extern f32 g_fFiltericonEnergyThresholdLow;
//-----------------------------------------------------------------------------
// Mood changes
//-----------------------------------------------------------------------------
extern f32 g_fMoodchangeVisibleLimitSoft;
extern f32 g_fMoodchangeVisibleLimitHeavy;
extern bool g_bMarkmanagerShowIssueRelativeToasts;
//-----------------------------------------------------------------------------
// Training day
//-----------------------------------------------------------------------------
extern f32 g_fPlayerMaxTrainingMinutesXDay;
extern f32 g_fTrainingLoopExercisesRoundUpdate;
//-----------------------------------------------------------------------------
// Skill icons not registered with the other icons
//-----------------------------------------------------------------------------
extern u32 g_uGuiMiActivityAerialSkillsIcon;
extern u32 g_uGuiMiActivityGoalkeepingCoachIcon;
