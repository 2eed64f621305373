// ZrTrainingExerciseSettings: the training exercises' settings: pattern queues, the possession scenarios, the
// exercise data file and the eligibility file, and the labels of the training messages and exercise levels;
// declared once, overridable from the settings files.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"

extern f32 g_fTrainingPatternQueueDist;
extern f32 g_fPatternExercisesLateralExit;
extern ZrConstString16 g_kTrainingPossessionPath;
extern ZrConstString16 g_kTrainingDataPath;
extern ZrConstString16 g_kTrainingEligibilityRulesPath;

//-----------------------------------------------------------------------------
// labels ("Goalkeeping" is the career ids', career/settings/ZrCareerIds.h)
//-----------------------------------------------------------------------------
// Training activity messages and the possession exercise's roles
extern const ZrLabel8 g_kLabelChangedForTraining; // "ChangedForTraining"
extern const ZrLabel8 g_kLabelCircuitEventExerciseDone; // "CircuitEventExerciseDone"
extern const ZrLabel8 g_kLabelAttack; // "Attack"
extern const ZrLabel8 g_kLabelDefend; // "Defend"
extern const ZrLabel8 g_kLabelFree; // "Free"

// The label of an exercise level 0 (light) to 3 (super); the empty label for any other level.
ZrLabel8 GetExerciseLevelLabel(u32 level);
