// ZrTrainingExerciseSettings: the declarations, in table order.
#include "training/ZrTrainingExerciseSettings.h"

#include "core/ZrSettings.h"

ZR_SETTING_FLOAT(g_fTrainingPatternQueueDist, "ZR_TRAINING_PATTERN_QUEUE_DIST", ZrSettings::CATEGORY_TUNABLE, 6.3f);
ZR_SETTING_FLOAT(g_fPatternExercisesLateralExit, "ZR_PATTERN_EXERCISES_LATERAL_EXIT",
                 ZrSettings::CATEGORY_TUNABLE, 3.0f);
ZR_SETTING_UCS2(g_kTrainingPossessionPath, "ZR_TRAINING_POSSESSION_PATH",
                ZrSettings::CATEGORY_TUNABLE, u"Scripts\\Gameplay\\TrainingExercises\\TrainingPossessionScenarios.xml");
ZR_SETTING_UCS2(g_kTrainingDataPath, "ZR_TRAINING_DATA_PATH",
                ZrSettings::CATEGORY_TUNABLE, u"Scripts\\Gameplay\\TrainingExercises\\TrainingInfo.xml");
ZR_SETTING_UCS2(g_kTrainingEligibilityRulesPath, "ZR_TRAININGEXERCISEMANGER_TRAINING_EXERCISES_ELIGIBILITY_RULES_PATH",
                ZrSettings::CATEGORY_TUNABLE,
                u"Scripts\\Gameplay\\TrainingExercises\\TrainingExercisesEligibilityRules.xml");

// clang-format off
ZR_SETTING_UINT(g_uTrainingInjuryConfirmationPercentage, "ZR_TRAINING_INJURY_CONFIRMATION_PERCENTAGE", ZrSettings::CATEGORY_TUNABLE, 33u);
ZR_SETTING_BOOL(g_bInjuryDetectionEveryRound, "ZR_INJURY_DETECTION_EVERY_ROUND", ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_FLOAT(g_fExerciseDistanceToConsiderReadyInQueue, "ZR_EXERCISE_DISTANCE_TO_CONSIDER_READY_IN_QUEUE", ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fExerciseBoxSideLength, "ZR_EXERCISE_BOX_SIDE_LENGTH", ZrSettings::CATEGORY_TUNABLE, 23.0f);
ZR_SETTING_FLOAT(g_fExerciseBoxFrontLength, "ZR_EXERCISE_BOX_FRONT_LENGTH", ZrSettings::CATEGORY_TUNABLE, 28.0f);
ZR_SETTING_FLOAT(g_fExerciseSmallPitchBoxFrontLength, "ZR_EXERCISE_SMALL_PITCH_BOX_FRONT_LENGTH",
                 ZrSettings::CATEGORY_TUNABLE, 26.0f);
ZR_SETTING_FLOAT(g_fExerciseSmallPitchBoxSideLength, "ZR_EXERCISE_SMALL_PITCH_BOX_SIDE_LENGTH",
                 ZrSettings::CATEGORY_TUNABLE, 21.0f);
ZR_SETTING_UCS2(g_kPunishmentChickenModelPath, "ZR_PUNISHMENT_CHICKEN_MODEL_PATH", ZrSettings::CATEGORY_TUNABLE,
                u"Character\\Chicken\\XML\\Chicken.xml");
ZR_SETTING_UCS2(g_kTrainingExerciseDefinitionsPath, "ZR_TRAININGEXERCISEMANGER_TRAINING_EXERCISE_DEFINITIONS_PATH", ZrSettings::CATEGORY_TUNABLE, u"Scripts\\Gameplay\\TrainingExercises\\TrainingExerciseDefinitions.xml");
ZR_SETTING_UCS2(g_kTrainingExerciseDefinitionsTutorialPath, "ZR_TRAININGEXERCISEMANGER_TRAINING_EXERCISE_DEFINITIONS_TUTORIAL_PATH", ZrSettings::CATEGORY_TUNABLE, u"Scripts\\Gameplay\\TrainingExercises\\TrainingExerciseDefinitionsTutorial.xml");
ZR_SETTING_BOOL(g_bGameAddInitialPassingExercise, "ZR_GAME_ADD_INITIAL_PASSING_EXERCISE", ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_BOOL(g_bTrainingPunishmentsDeletePlacedExercisesOnNewPhase, "ZR_TRAINING_PUNISHMENTS_DELETE_PLACED_EXERCISES_ON_NEW_PHASE", ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_UCS2(g_kPunishmentSaveShotsPath, "ZR_PUNISHMENT_SAVE_SHOTS_PATH", ZrSettings::CATEGORY_TUNABLE, u"Scripts\\Gameplay\\TrainingExercises\\PunishmentSaveShotsObjectsToThrow.xml");
ZR_SETTING_FLOAT(g_fPunishmentSaveShotsQueueDist, "ZR_PUNISHMENT_SAVE_SHOTS_QUEUE_DIST", ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_UINT(g_uPunishmentSaveShotsShotsToChangeKeeper, "ZR_PUNISHMENT_SAVE_SHOTS_SHOTS_TO_CHANGE_KEEPER", ZrSettings::CATEGORY_TUNABLE, 5u);
ZR_SETTING_FLOAT(g_fPunishmentSaveShotsShotPower, "ZR_PUNISHMENT_SAVE_SHOTS_SHOT_POWER", ZrSettings::CATEGORY_TUNABLE, 0.7f);
ZR_SETTING_FLOAT(g_fPunishmentSaveShotsBurstShotPower, "ZR_PUNISHMENT_SAVE_SHOTS_BURST_SHOT_POWER", ZrSettings::CATEGORY_TUNABLE, 0.7f);
ZR_SETTING_FLOAT(g_fPunishmentSaveShotsShotSaveZ, "ZR_PUNISHMENT_SAVE_SHOTS_SHOT_SAVE_Z", ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fPunishmentSaveShotsShotCleanZ, "ZR_PUNISHMENT_SAVE_SHOTS_SHOT_CLEAN_Z", ZrSettings::CATEGORY_TUNABLE, 2.6f);
ZR_SETTING_FLOAT(g_fPunishmentSaveShotsShotDodgeZ, "ZR_PUNISHMENT_SAVE_SHOTS_SHOT_DODGE_Z", ZrSettings::CATEGORY_TUNABLE, 2.6f);
ZR_SETTING_FLOAT(g_fPunishmentSaveShotsShotParryZ, "ZR_PUNISHMENT_SAVE_SHOTS_SHOT_PARRY_Z", ZrSettings::CATEGORY_TUNABLE, 2.3f);
ZR_SETTING_FLOAT(g_fPunishmentSaveShotsShotBurstZ, "ZR_PUNISHMENT_SAVE_SHOTS_SHOT_BURST_Z", ZrSettings::CATEGORY_TUNABLE, 2.3f);
ZR_SETTING_FLOAT(g_fPunishmentSaveShotsSqrCollisionDistance, "ZR_PUNISHMENT_SAVE_SHOTS_SQR_COLLISION_DISTANCE", ZrSettings::CATEGORY_TUNABLE, 0.75f);
ZR_SETTING_FLOAT(g_fPunishmentSaveShotsTimeOffset, "ZR_PUNISHMENT_SAVE_SHOTS_TIME_OFFSET", ZrSettings::CATEGORY_TUNABLE, 25.0f);
ZR_SETTING_FLOAT(g_fPunishmentSaveShotsBiggestObjectSize, "ZR_PUNISHMENT_SAVE_SHOTS_BIGGEST_OBJECT_SIZE", ZrSettings::CATEGORY_TUNABLE, 0.7f);
ZR_SETTING_UINT(g_uPunishmentSaveShotsBurstProbabilityPercentage, "ZR_PUNISHMENT_SAVE_SHOTS_BURST_PROBABILITY_PERCENTAGE", ZrSettings::CATEGORY_TUNABLE, 10u);
// clang-format on

const ZrLabel8 g_kLabelChangedForTraining("ChangedForTraining");
const ZrLabel8 g_kLabelCircuitEventExerciseDone("CircuitEventExerciseDone");
const ZrLabel8 g_kLabelAttack("Attack");
const ZrLabel8 g_kLabelDefend("Defend");
const ZrLabel8 g_kLabelFree("Free");

namespace
{
const ZrLabel8 EXERCISE_LEVELS[4] = {ZrLabel8("EXERCISE_LEVEL_LIGHT"), ZrLabel8("EXERCISE_LEVEL_MEDIUM"),
                                     ZrLabel8("EXERCISE_LEVEL_HARD"), ZrLabel8("EXERCISE_LEVEL_SUPER")};
} // namespace

ZrLabel8 GetExerciseLevelLabel(u32 level)
{
    return level < 4 ? EXERCISE_LEVELS[level] : ZrLabel8();
}
