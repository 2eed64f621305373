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
