// ZrTrainingExerciseData: the exercise records (skills changed, energy cost, injury risk, indoor flag) of every
// training exercise, by type, level and version. Its least form: the game module creates it at start and destroys it
// at exit; until the exercise files are read it holds no exercise.
#pragma once

#include "platform/ZrTypes.h"

class ZrTrainingExerciseData
{
public:
    // Creates the data when there are none and returns them; null (nothing changed) when they exist.
    static ZrTrainingExerciseData* CreateInstance();
    static void DestroyInstance();
    static ZrTrainingExerciseData* Instance();

    bool IsLoaded() const { return false; }
};
