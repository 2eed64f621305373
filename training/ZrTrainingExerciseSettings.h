// ZrTrainingExerciseSettings: the training exercises' settings: pattern queues, the possession scenarios, the
// exercise data file, the definitions and the eligibility file, the training rounds, the exercise manager's and the
// save-shots punishment's tunables, and the labels of the training messages and exercise levels;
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
// The training rounds, the exercise manager and the save-shots punishment.
extern u32 g_uTrainingInjuryConfirmationPercentage;
extern bool g_bInjuryDetectionEveryRound;
extern f32 g_fExerciseDistanceToConsiderReadyInQueue;
extern f32 g_fExerciseBoxSideLength;
extern f32 g_fExerciseBoxFrontLength;
extern f32 g_fExerciseSmallPitchBoxFrontLength;
extern f32 g_fExerciseSmallPitchBoxSideLength;
extern ZrConstString16 g_kPunishmentChickenModelPath;
extern ZrConstString16 g_kTrainingExerciseDefinitionsPath;
extern ZrConstString16 g_kTrainingExerciseDefinitionsTutorialPath;
extern bool g_bGameAddInitialPassingExercise;
extern bool g_bTrainingPunishmentsDeletePlacedExercisesOnNewPhase;
extern ZrConstString16 g_kPunishmentSaveShotsPath;
extern f32 g_fPunishmentSaveShotsQueueDist;
extern u32 g_uPunishmentSaveShotsShotsToChangeKeeper;
extern f32 g_fPunishmentSaveShotsShotPower;
extern f32 g_fPunishmentSaveShotsBurstShotPower;
extern f32 g_fPunishmentSaveShotsShotSaveZ;
extern f32 g_fPunishmentSaveShotsShotCleanZ;
extern f32 g_fPunishmentSaveShotsShotDodgeZ;
extern f32 g_fPunishmentSaveShotsShotParryZ;
extern f32 g_fPunishmentSaveShotsShotBurstZ;
extern f32 g_fPunishmentSaveShotsSqrCollisionDistance;
extern f32 g_fPunishmentSaveShotsTimeOffset;
extern f32 g_fPunishmentSaveShotsBiggestObjectSize;
extern u32 g_uPunishmentSaveShotsBurstProbabilityPercentage;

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
