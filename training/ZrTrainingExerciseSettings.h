// ZrTrainingExerciseSettings: the training exercises' settings: pattern queues, the possession scenarios and the
// exercise data file;
// declared once, overridable from the settings files.
#pragma once

#include "core/ZrString.h"
#include "core/ZrTypes.h"

extern f32 g_fTrainingPatternQueueDist;
extern f32 g_fPatternExercisesLateralExit;
extern ZrConstString16 g_kTrainingPossessionPath;
extern ZrConstString16 g_kTrainingDataPath;
