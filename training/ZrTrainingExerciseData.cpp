// ZrTrainingExerciseData: the exercise data's instance.
#include "training/ZrTrainingExerciseData.h"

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
