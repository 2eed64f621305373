// ZrTrainingExerciseData: the exercise data's instance.
#include "training/ZrTrainingExerciseData.h"

#include "career/managers/ZrInjuryManager.h"

// An exercise's body parts are matched against an injury's category bit for bit.
static_assert(u32(ZrTrainingExerciseData::INTERNAL) == ZrInjuryManager::CATEGORY_INTERNAL &&
              u32(ZrTrainingExerciseData::UPPER_BODY) == ZrInjuryManager::CATEGORY_UPPER_BODY &&
              u32(ZrTrainingExerciseData::FOOT) == ZrInjuryManager::CATEGORY_FOOT &&
              u32(ZrTrainingExerciseData::ARM) == ZrInjuryManager::CATEGORY_ARM &&
              u32(ZrTrainingExerciseData::HEAD) == ZrInjuryManager::CATEGORY_HEAD &&
              u32(ZrTrainingExerciseData::NECK) == ZrInjuryManager::CATEGORY_NECK &&
              u32(ZrTrainingExerciseData::HAND) == ZrInjuryManager::CATEGORY_HAND &&
              u32(ZrTrainingExerciseData::LEG) == ZrInjuryManager::CATEGORY_LEG);

namespace
{
ZrTrainingExerciseData* s_pExercises = nullptr;
}

ZrTrainingExerciseData* ZrTrainingExerciseData::CreateInstance()
{
    if (s_pExercises)
        return nullptr;
    s_pExercises = new ZrTrainingExerciseData();
    return s_pExercises;
}

void ZrTrainingExerciseData::DestroyInstance()
{
    delete s_pExercises;
    s_pExercises = nullptr;
}

ZrTrainingExerciseData* ZrTrainingExerciseData::Instance()
{
    return s_pExercises;
}
