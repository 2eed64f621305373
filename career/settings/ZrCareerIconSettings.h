// ZrCareerIconSettings: the settings of the players' activity, skill, state and mood icons and their filters.
// Registered once, in table order, so that every reader, script and settings file reaches the same record.
#pragma once

#include "core/ZrColor.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"

//-----------------------------------------------------------------------------
// Animation and filter icons of the player
//-----------------------------------------------------------------------------
extern f32 g_fAnimationStrengthFrequencyLimit;
extern f32 g_fGameFiltericonPhysicalAverageSweetspot;
extern f32 g_fGameFiltericonTechnicalAverageSweetspot;
extern f32 g_fGameFiltericonTacticalAverageSweetspot;
extern bool g_bGameFiltericonKeyskillSkipSkillsAtMaximumValue;
//-----------------------------------------------------------------------------
// Activity icons of the skills
//-----------------------------------------------------------------------------
extern u32 g_uGuiMiActivityCreativityIcon;
extern u32 g_uGuiMiActivityDribblingIcon;
extern u32 g_uGuiMiActivityEnergyIcon;
extern u32 g_uGuiMiActivityFinishingIcon;
extern u32 g_uGuiMiActivityFormationIcon;
extern u32 g_uGuiMiActivityMatchIcon;
extern u32 g_uGuiMiActivityMentalityIcon;
extern u32 g_uGuiMiActivityNaturalFitnessIcon;
extern u32 g_uGuiMiActivityPassingIcon;
extern u32 g_uGuiMiActivityPositioningIcon;
extern u32 g_uGuiMiActivityPressingIcon;
extern u32 g_uGuiMiActivityPunishmentsIcon;
extern u32 g_uGuiMiActivitySetPiecesIcon;
extern u32 g_uGuiMiActivitySpeedLadderIcon;
extern u32 g_uGuiMiActivityStaminaIcon;
extern u32 g_uGuiMiActivityStrengthIcon;
extern u32 g_uGuiMiActivityTacklingIcon;
extern u32 g_uGuiMiActivityTeamWorkIcon;
extern u32 g_uGuiMiActivityDeterminationIcon;
extern u32 g_uGuiMiActivityMarkingIcon;
extern u32 g_uGuiMiActivityLeadershipIcon;
extern u32 g_uGuiMiActivityTacticsIcon;
//-----------------------------------------------------------------------------
// Reasons why a player cannot be dropped, and state icons
//-----------------------------------------------------------------------------
extern u32 g_uGuiMiActivityNotDroppableBecauseInjured;
extern u32 g_uGuiMiActivityNotDroppableBecauseInjuryRequired;
extern u32 g_uGuiMiActivityNotDroppableBecauseWrongRole;
extern u32 g_uGuiMiActivityNotDroppableBecauseWrongRoleGoalkeepers;
extern u32 g_uGuiMiActivityNotDroppableBecauseWrongRoleDefenders;
extern u32 g_uGuiMiActivityNotDroppableBecauseWrongRoleMidfielders;
extern u32 g_uGuiMiActivityNotDroppableBecauseWrongRoleAttackers;
extern u32 g_uGuiMiActivityNotDroppableBecauseNoEnergy;
extern u32 g_uGuiMiActivityNotDroppableBecauseMaxEnergy;
extern u32 g_uGuiMiActivityNotDroppableBecauseNoMatchingVice;
extern u32 g_uGuiMiActivityEnergyLowIcon;
extern u32 g_uGuiMiActivityEnergyMidIcon;
extern u32 g_uGuiMiActivityEnergyHighIcon;
extern u32 g_uGuiMiActivityInjuryHealthyIcon;
extern u32 g_uGuiMiActivityInjuryLowIcon;
extern u32 g_uGuiMiActivityInjuryMidIcon;
extern u32 g_uGuiMiActivityInjuryHighIcon;
extern u32 g_uGuiMiActivityPhysicalBiggerthanaverageIcon;
extern u32 g_uGuiMiActivityPhysicalAverageIcon;
extern u32 g_uGuiMiActivityPhysicalLessthanaverageIcon;
extern u32 g_uGuiMiActivityTacticalBiggerthanaverageIcon;
extern u32 g_uGuiMiActivityTacticalAverageIcon;
extern u32 g_uGuiMiActivityTacticalLessthanaverageIcon;
extern u32 g_uGuiMiActivityTechnicalBiggerthanaverageIcon;
extern u32 g_uGuiMiActivityTechnicalAverageIcon;
extern u32 g_uGuiMiActivityTechnicalLessthanaverageIcon;
extern u32 g_uGuiMiActivityFilterIssueGreenIcon;
extern u32 g_uGuiMiActivityFilterIssueYellowIcon;
extern u32 g_uGuiMiActivityFilterIssueRedIcon;
extern u32 g_uGuiMiActivityFilterIssueNoneIcon;
//-----------------------------------------------------------------------------
// Training and average-skill filters
//-----------------------------------------------------------------------------
extern u32 g_uGuiMiActivityTrainingMaxValue;
extern u32 g_uGuiMiActivityFilterAvgMinTactical;
extern u32 g_uGuiMiActivityFilterAvgMinTechnical;
extern u32 g_uGuiMiActivityFilterAvgMinPhysical;
extern u32 g_uGuiMiActivityFilterAvgMaxTactical;
extern u32 g_uGuiMiActivityFilterAvgMaxTechnical;
extern u32 g_uGuiMiActivityFilterAvgMaxPhysical;
//-----------------------------------------------------------------------------
// Mood icons and tactical editor list
//-----------------------------------------------------------------------------
extern u32 g_uGuiMiActivityFilterWhatsonmymindNothing;
extern u32 g_uGuiMiActivityMoodDepressed;
extern u32 g_uGuiMiActivityMoodSad;
extern u32 g_uGuiMiActivityMoodUnmotivated;
extern u32 g_uGuiMiActivityMoodNeutral;
extern u32 g_uGuiMiActivityMoodSerene;
extern u32 g_uGuiMiActivityMoodHappy;
extern u32 g_uGuiMiActivityMoodEnthusiastic;
extern ZrConstString8 g_kGuiMiTacticalEditorPlayersListNotSelected;
extern ZrConstString8 g_kGuiMiTacticalEditorPlayersListMainSelected;
extern ZrConstString8 g_kGuiMiTacticalEditorPlayersListSecondarySelected;
